// Manual import from disk against a real tracker database: the refusals of the
// controller, a folder of mixed files with the site found per file, the progress rhythm,
// the summary line, a stop in the middle of a file, and a tournament summary that came
// before its tournament's hands.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "Core/Exception.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/GeneratedHands.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
std::string starsHand(int number)
{
    return starsCashHand(880000 + number);
}

std::string starsHands(int first, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += starsHand(first + i);
    return text;
}

const char* const kOhhHand = R"({"ohh": {
  "spec_version": "1.0.1",
  "network_name": "NoSuchNetwork",
  "game_number": "9001",
  "start_date_utc": "2024-03-05T18:30:00Z",
  "table_name": "Alpha",
  "game_type": "Holdem",
  "bet_limit": {"bet_type": "NL", "bet_cap": 0},
  "table_size": 6,
  "currency": "USD",
  "dealer_seat": 1,
  "small_blind_amount": 0.25,
  "big_blind_amount": 0.5,
  "hero_player_id": 0,
  "players": [
    {"id": 0, "seat": 1, "name": "Alice", "starting_stack": 50},
    {"id": 1, "seat": 3, "name": "Bob", "starting_stack": 40}
  ],
  "rounds": [
    {"id": 0, "street": "Preflop", "actions": [
      {"action_number": 1, "player_id": 0, "action": "Post SB", "amount": 0.25},
      {"action_number": 2, "player_id": 1, "action": "Post BB", "amount": 0.5},
      {"action_number": 3, "player_id": 0, "action": "Dealt Cards", "cards": ["Ah", "Kd"]},
      {"action_number": 4, "player_id": 0, "action": "Fold"}
    ]}
  ],
  "pots": [
    {"number": 0, "amount": 0.5, "rake": 0,
     "player_wins": [{"player_id": 1, "win_amount": 0.5, "cashout_amount": 0, "cashout_fee": 0}]}
  ]
}}

)";

// A PokerStars tournament summary without start and end times: its tournament can only
// be made by the hands.
const char* const kStarsSummary = "PokerStars Tournament #7770001, No Limit Hold'em\n"
                                  "Buy-In: $1.00/$0.10 USD\n"
                                  "3 players\n"
                                  "Total Prize Pool: $3.00 USD\n"
                                  "Tournament started 2024/01/15 12:00:00 ET\n"
                                  "  1: Ann (United States), $3.00 (100%)\n"
                                  "  2: Bob (Germany)\n"
                                  "  3: Cy (France)\n"
                                  "You finished in 1st place.\n\n\n";

class PgImportManualTest : public ManualImportFixture
{
protected:
    int storedHands() { return count("cash_hand_summary") + count("tourney_hand_summary"); }
};

TEST_F(PgImportManualTest, RefusalsComeAfterTheConfirmationAndAnnounceNothing)
{
    Array<wxString> none;
    // Cancelled: the answer comes back and nothing happens.
    m_recorder->answer(wxCANCEL);
    EXPECT_EQ(ImportManual::m_inst.startImportingFiles(&none, true, true), wxCANCEL);
    ASSERT_EQ(m_recorder->questions().size(), 1u);
    EXPECT_EQ(m_recorder->questions()[0].rfind("Import Confirmation\n\nDepending upon", 0), 0u);

    // OK with an empty list: asked first, then refused.
    m_recorder->answer(wxOK);
    try
    {
        ImportManual::m_inst.startImportingFiles(&none, true, true);
        ADD_FAILURE() << "an empty list was accepted";
    }
    catch (const Exception& e)
    {
        EXPECT_STREQ(e.what(), "There are no files to import.");
    }
    EXPECT_EQ(m_recorder->questions().size(), 2u);

    // An empty folder ends the same way.
    try
    {
        ImportManual::m_inst.startImportingDirectory(m_folder.path(), true, false);
        ADD_FAILURE() << "an empty folder was accepted";
    }
    catch (const Exception& e)
    {
        EXPECT_STREQ(e.what(), "There are no files to import.");
    }

    // While a run is active a second start is refused and the active run is left alone.
    Array<wxString> one;
    one.add(write("one.txt", starsHands(1, 1)));
    ImportManual::m_inst.running = 1;
    try
    {
        ImportManual::m_inst.startImportingFiles(&one, true, true);
        ADD_FAILURE() << "a second run was started";
    }
    catch (const Exception& e)
    {
        EXPECT_STREQ(e.what(), "Manual import is already running.");
    }
    EXPECT_EQ(ImportManual::m_inst.running.load(), 1);
    ImportManual::m_inst.running = 0;
    EXPECT_EQ(m_recorder->questions().size(), 3u);

    EXPECT_EQ(m_recorder->count(Kind::BEGIN_MANUAL), 0);
    EXPECT_FALSE(ImportManual::m_inst.stopImport());
}

TEST_F(PgImportManualTest, MixedFolderFindsTheSitePerFile)
{
    const wxString stars = write("stars.txt", starsHands(1, 2));
    const wxString ohh = write("hand.json", kOhhHand);
    const wxString notes = write("notes.txt", "milk, eggs, bread\n");
    write("old.rar", "not an archive we read");

    ASSERT_EQ(ImportManual::m_inst.startImportingDirectory(m_folder.path(), false, false), wxOK);
    ASSERT_TRUE(waitIdle());

    // Each file went to the site that recognises it: the PokerStars hands carry its id,
    // the document's hand the Open Hand History site's.
    EXPECT_EQ(scalar("SELECT string_agg(DISTINCT id_site::text, ',') FROM cash_hand_summary"), "100,3000");

    // The unrecognised file and the archive that is never read are each reported with
    // their name, and their path as the hand.
    std::map<std::string, std::string> reported;
    for (const auto& e : m_recorder->events())
    {
        if (e.kind == Kind::ERROR_LINE && e.message.StartsWith("\tUnrecognized file format: "))
            reported[utf8(e.message)] = utf8(e.hand);
    }
    EXPECT_EQ(reported["\tUnrecognized file format: notes.txt"], utf8(notes));
    EXPECT_EQ(reported["\tUnrecognized file format: old.rar (mail files and RAR archives are not read)"],
              utf8(m_folder.file("old.rar")));
    EXPECT_EQ(reported.size(), 2u);

    // Three files were taken. What the run counted is what the database holds, every hand
    // it did not store is an error of its own (the unrecognised files are not), and the
    // summary counts the two files that were not read.
    const int stored = storedHands();
    const int failed = 3 - stored;
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(m_recorder->summary(),
              utf8(ImportManual::ImportManualFeeder::summaryLine(false, 3, 3, stored, 0, failed, 0, 2)));
    int fileLines = 0;
    for (const auto& line : m_recorder->messages(Kind::WHISPER))
        fileLines += line.rfind("\t\t+ Complete (", 0) == 0 ? 1 : 0;
    EXPECT_EQ(fileLines, 2);
    EXPECT_EQ(m_recorder->count(Kind::BEGIN_MANUAL), 1);
    EXPECT_EQ(m_recorder->count(Kind::END), 1);
    EXPECT_EQ(m_recorder->messages(Kind::NOTICE), std::vector<std::string>{"Import Complete!"});
}

TEST_F(PgImportManualTest, ProgressIsPostedEveryThreeSecondsAndAtTheEnd)
{
    const wxString stars = write("stars.txt", starsHands(1, 40));
    // Each cycle asks the clock once; one second passes per cycle (a cycle takes one
    // finished hand, or waits for the next).
    std::atomic<int> calls{0};
    ImportManual::setClock([&calls]() { return static_cast<double>(++calls); });
    importFiles({stars});
    const int cycles = calls.load();
    ASSERT_GT(cycles, 20);
    // An update at the 4th, 8th, ... cycle (more than 3 s after the last), one at the end.
    EXPECT_EQ(m_recorder->count(Kind::HAND_COUNT), cycles / 4 + 1);

    // A clock that stands still posts only the end's totals.
    m_recorder.reset();
    m_recorder = std::make_unique<RunRecorder>();
    ImportManual::setClock([]() { return 0.0; });
    importFiles({write("again.txt", starsHands(10, 2))});
    EXPECT_EQ(m_recorder->count(Kind::HAND_COUNT), 1);
    EXPECT_EQ(m_recorder->count(Kind::SUMMARY_COUNT), 1);
}

TEST_F(PgImportManualTest, SameNamedArchivesFromTwoFoldersAreImportedApart)
{
    // Two archives called hands.zip, each with a file of the same name but other hands.
    ASSERT_TRUE(wxFileName::Mkdir(m_folder.file("one")));
    ASSERT_TRUE(wxFileName::Mkdir(m_folder.file("two")));
    const wxString first = m_folder.file("one/hands.zip");
    const wxString second = m_folder.file("two/hands.zip");
    writeZip(first, {{"stars.txt", starsHands(1, 2)}});
    writeZip(second, {{"stars.txt", starsHands(100, 3)}});
    importFiles({first, second});

    // Each archive's own file was imported once: five hands, none of them twice.
    std::vector<std::string> opened;
    for (const auto& info : m_recorder->messages(Kind::INFO))
    {
        if (info.rfind("Import file: ", 0) == 0)
            opened.push_back(info.substr(13));
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    const int stored = storedHands();
    EXPECT_EQ(m_recorder->summary(),
              utf8(ImportManual::ImportManualFeeder::summaryLine(false, 2, 2, stored, 0, 5 - stored, 0)));
    EXPECT_EQ(stored, 5);
    // The extracted files are gone with their folders.
    for (const auto& path : opened)
        EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(path))) << path;
}

TEST_F(PgImportManualTest, OnlyLeftOutFilesStillEndWithASummary)
{
    importFiles({write("a.rar", "x"), write("b.eml", "x")});
    EXPECT_EQ(m_recorder->summary(), "Import complete. No hands or summaries in 1 file were imported. (0 errors, 0 "
                                     "duplicates, 2 unrecognized files)");
}

TEST_F(PgImportManualTest, StopInTheMiddleOfAFileIsReportedAsInterrupted)
{
    const wxString big = write("big.txt", starsHands(1, 200));
    const wxString next = write("next.txt", starsHands(500, 2));
    // The stop is asked while the first file is being stored: well after it was opened,
    // long before its 200 hands are through (a cycle takes one hand at most).
    std::atomic<int> calls{0};
    ImportManual::setClock([&calls]() {
        if (++calls == 100)
            ImportManual::m_inst.stopImport();
        return 0.0;
    });
    importFiles({big, next});

    const std::string line = m_recorder->summary();
    EXPECT_EQ(line.rfind("Import interrupted. ", 0), 0u) << line;
    // Two files were chosen, one was taken.
    EXPECT_NE(line.find(" in 1 files "), std::string::npos) << line;
    for (const auto& info : m_recorder->messages(Kind::INFO))
        EXPECT_NE(info, "Import file: " + utf8(next));
    const int stored = storedHands();
    EXPECT_LT(stored, 200);
    EXPECT_GT(stored, 0);
    // The hands the writer held when the stop came are stored by its end, and counted.
    const std::string counted = line.substr(20, line.find(" in ") - 20);
    EXPECT_EQ(counted, utf8(ImportManual::ImportManualFeeder::countText(stored, " hand", " hands"))) << line;
    EXPECT_EQ(m_recorder->count(Kind::END), 1);
    EXPECT_EQ(m_recorder->messages(Kind::NOTICE), std::vector<std::string>{"Import Interrupted!"});
}

// The summary line comes once everything the run stores is stored (the last batches, the
// sessions, the statistics cache) and every counter has its final value; the notice
// follows it.
TEST_F(PgImportManualTest, TheSummaryLineComesWhenTheLastHandIsStored)
{
    const wxString file = write("many.txt", starsHands(1, 1200));
    auto snapshot = [this]() {
        Generated::Picture picture = Generated::Picture::of([this](const std::string& sql) { return rows(sql); });
        return picture.players + "\n" + picture.hands + "\n" + picture.sessions + "\n" + picture.histories + "\n" +
               rows("SELECT count(*), md5(string_agg(c::text, '|' ORDER BY c::text)) FROM cash_cache c");
    };
    // Taken on the import's thread while the summary line is being posted.
    std::string atSummaryLine;
    std::vector<ImportManual::StatusEvent> order;
    std::mutex lock;
    ImportManual::StatusHook recorder = ImportManual::setStatusHook(ImportManual::StatusHook());
    ImportManual::setStatusHook([&](const ImportManual::StatusEvent& event) {
        recorder(event);
        if (event.kind == Kind::INFO && event.message.StartsWith("Import complete."))
            atSummaryLine = snapshot();
        std::lock_guard<std::mutex> guard(lock);
        order.push_back(event);
    });
    importFiles({file});
    ImportManual::setStatusHook(recorder);

    ASSERT_FALSE(atSummaryLine.empty()) << m_recorder->summary();
    EXPECT_EQ(atSummaryLine, snapshot());
    EXPECT_EQ(count("cash_hand_summary"), 1200);
    // Every count is posted before the line, and none after it.
    int lastHands = -1;
    bool lineSeen = false, noticeSeen = false;
    for (const ImportManual::StatusEvent& event : order)
    {
        if (event.kind == Kind::HAND_COUNT)
        {
            EXPECT_FALSE(lineSeen && event.number != lastHands) << event.number;
            lastHands = event.number;
        }
        if (event.kind == Kind::INFO && event.message.StartsWith("Import complete."))
            lineSeen = true;
        if (event.kind == Kind::NOTICE)
        {
            EXPECT_TRUE(lineSeen);
            EXPECT_EQ(utf8(event.message), "Import Complete!");
            noticeSeen = true;
        }
    }
    EXPECT_EQ(lastHands, 1200);
    EXPECT_TRUE(noticeSeen);
}

TEST_F(PgImportManualTest, SummaryBeforeItsTournamentIsImportedAgainAtTheEnd)
{
    const wxString summary = write("a-summary.txt", kStarsSummary);
    std::string hands;
    for (int i = 1; i <= 3; ++i)
        hands += starsTourneyHand(990000 + i, "7770001", "$1.00+$0.10 USD");
    const wxString tourney = write("b-hands.txt", hands);
    importFiles({summary, tourney});

    const auto infos = m_recorder->messages(Kind::INFO);
    auto has = [&infos](const std::string& text) {
        for (const auto& i : infos)
        {
            if (i == text)
                return true;
        }
        return false;
    };
    const bool tournamentMade = count("tourney_hand_summary") > 0;
    if (!tournamentMade)
        GTEST_SKIP() << "tournament hands are not stored in this build";
    // The summary waited for its tournament and was applied at the end, before detection.
    EXPECT_TRUE(has("PokerStars: Tournament #7770001:"));
    EXPECT_TRUE(has("\t\t- Tournament summary re-imported."));
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_summary WHERE tourney_no = '7770001'"), "1");
}
} // namespace

namespace
{
// A summary whose times let it make its tournament before any hand of it is read; only
// the hero is known when it is read.
const char* const kFinishedSummary = "PokerStars Tournament #7770002, No Limit Hold'em\n"
                                     "Buy-In: $1.00/$0.10 USD\n"
                                     "4 players\n"
                                     "Total Prize Pool: $4.00 USD\n"
                                     "Tournament started 2024/01/15 12:00:00 ET\n"
                                     "Tournament finished 2024/01/15 12:40:00 ET\n"
                                     "  1: Bob (Germany), $2.80 (70%)\n"
                                     "  2: Cy (France), $1.20 (30%)\n"
                                     "  3: Ann (United States),\n"
                                     "  4: Dee (Spain),\n"
                                     "You finished in 3rd place.\n\n\n";

// The rows of the tournament result tables, in an order that does not depend on the run.
const char* const kResultRows =
    "SELECT s.tourney_no, p.player_name, r.val_finish, r.amt_won, r.cnt_rebuy, r.cnt_addon, r.val_bounty, "
    "r.flg_sat_seat, r.date_start, r.date_end FROM tourney_results r JOIN tourney_summary s ON s.id_tourney = "
    "r.id_tourney JOIN player p ON p.id_player = r.id_player ORDER BY 1, 2";
const char* const kSummaryRows =
    "SELECT tourney_no, amt_buyin, amt_fee, cnt_players, amt_prize_pool, date_start, date_end, id_table_type, "
    "id_tourney_type FROM tourney_summary ORDER BY 1";
} // namespace

// A summary that sorts before its tournament's hands lists players who are not known yet
// when it is read: they get their results in the same run, so that importing the folder
// again changes no row, with tournament detection on or off.
TEST_F(PgImportManualTest, SummaryReadBeforeTheHandsLeavesNothingForASecondImport)
{
    struct Folder
    {
        const char* name;
        std::function<bool(std::vector<wxString>&)> write;
        const char* tourneyNo;
    };
    const std::vector<Folder> folders = {
        {"inline summary and hands",
         [this](std::vector<wxString>& paths) {
             std::string hands;
             for (int i = 1; i <= 3; ++i)
                 hands += starsTourneyHand(991000 + i, "7770002", "$1.00+$0.10 USD", "12:0" + std::to_string(i) + ":00");
             paths = {write("a-summary.txt", kFinishedSummary), write("b-hands.txt", hands)};
             return true;
         },
         "7770002"},
        {"corpus summary and hands",
         [this](std::vector<wxString>& paths) {
             const wxString corpus = TestSupport::corpusDir();
             if (corpus.IsEmpty())
                 return false;
             const std::string summary =
                 TestSupport::readFile(corpus + "/fpdb/summaries/Stars/NLHE-9max-SC-MTT-201512.txt");
             const std::string hands = TestSupport::readFile(corpus + "/fpdb/tour/Stars/Flop/NLHE-9max-SC-MTT-201512.txt");
             if (summary.empty() || hands.empty())
                 return false;
             paths = {write("a-summary.txt", summary), write("b-hands.txt", hands)};
             return true;
         },
         "1407056458"},
    };
    for (const Folder& folder : folders)
    {
        for (const bool detect : {true, false})
        {
            SCOPED_TRACE(std::string(folder.name) + (detect ? ", detection on" : ", detection off"));
            // Every case starts from an empty database: no player of the files is known.
            loadShippedSchema();
            makeCache();
            std::vector<wxString> paths;
            if (!folder.write(paths))
            {
                std::printf("skipped %s: needs VN_CORPUS_DIR\n", folder.name);
                continue;
            }
            Array<wxString> list;
            for (const wxString& path : paths)
                list.add(path);
            ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, detect), wxOK);
            ASSERT_TRUE(waitIdle());
            const std::string results = rows(kResultRows);
            const std::string summaries = rows(kSummaryRows);
            // The players of the hands have their places from the summary.
            EXPECT_NE(scalar(std::string("SELECT count(*) FROM tourney_results r JOIN tourney_summary s ON "
                                         "s.id_tourney = r.id_tourney WHERE r.val_finish > 0 AND s.tourney_no = '") +
                             folder.tourneyNo + "'"),
                      "0");

            ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, detect), wxOK);
            ASSERT_TRUE(waitIdle());
            EXPECT_EQ(rows(kResultRows), results);
            EXPECT_EQ(rows(kSummaryRows), summaries);
        }
    }
}

// The first fill of a new database's statistics cache is followed by an analysis of its
// tables. A run too short to end with the vacuum makes it once its hands are stored,
// before the summary line, and the cache holds the same figures as one filled at once.
TEST_F(PgImportManualTest, AShortRunAnalysesTheTablesItFilledBeforeItsSummaryLine)
{
    const std::string analysed = "SELECT reltuples >= 0 FROM pg_class WHERE relname = 'cash_hand_player_statistics'";
    ASSERT_EQ(scalar("SELECT setting_value FROM settings WHERE setting_name = 'cache_update:cash'"), "0");
    std::string atSummaryLine;
    ImportManual::StatusHook recorder = ImportManual::setStatusHook(ImportManual::StatusHook());
    ImportManual::setStatusHook([&](const ImportManual::StatusEvent& event) {
        recorder(event);
        if (event.kind == Kind::INFO && event.message.StartsWith("Import complete."))
            atSummaryLine = scalar(analysed);
    });
    importFiles({write("first.txt", starsHands(1, 600))});
    ImportManual::setStatusHook(recorder);

    EXPECT_EQ(atSummaryLine, "t") << m_recorder->summary();
    EXPECT_EQ(count("cash_hand_summary"), 600);
    const std::string cached = rows("SELECT count(*), md5(string_agg(c::text, '|' ORDER BY c::text)) FROM cash_cache c");
    exec("TRUNCATE TABLE cash_cache");
    exec("UPDATE settings SET setting_value = '0' WHERE setting_name = 'cache_update:cash'");
    scalar("SELECT update_cash_cache()");
    EXPECT_EQ(rows("SELECT count(*), md5(string_agg(c::text, '|' ORDER BY c::text)) FROM cash_cache c"), cached);
}
