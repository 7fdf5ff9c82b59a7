// The database conversions on the test server: small Hand2Note databases made from the
// script Tests/Gui/Convert/h2n.sql and filled with real PokerStars hands of the corpus,
// converted through the conversion worker into the tracker database "Main" by the real
// manual import. Also the list of a server's databases with their kinds, the first-run
// probe, the conversion page, the shared worker's notes, its failures (a source that does
// not open, an import that refuses to start, too little free space) and the file names
// and pages the Hand2Note export writes.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Setup/ConvertDatabaseList.h"
#include "Gui/Setup/ConvertH2N.h"
#include "Gui/Setup/ConvertHM.h"
#include "Gui/Setup/ConvertVN3.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Setup/vnConvertDatabasePage.h"
#include "Gui/Setup/vnConvertDbThruHH.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ImportStatus.h"
#include "Import/LookupServices.h"
#include "Notes/NotesManager.h"
#include "MessageDialogDriver.h"
#include "SetupTestKit.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/GuiFixture.h"

using SetupTestKit::SignalRecord;

namespace
{
const char* const kCash = "fpdb/cash/Stars/Flop/NLHE-2max-USD-0.25-0.50-201005.Hitnrun.txt";
const char* const kTourney = "fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt";
const char* const kSummary = "fpdb/summaries/Stars/NLHE-4max-MTT-USD-2-201305.shootout.txt";
constexpr int kStars = PokerStarsHandHistory::SITE_ID;
const std::string kMark = "\xEF\xBB\xBF";

std::string withoutMark(std::string text)
{
    if (text.rfind(kMark, 0) == 0)
        text = text.substr(3);
    return text;
}

std::string trimmed(const std::string& text)
{
    size_t end = text.find_last_not_of(" \r\n\t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The hands of a PokerStars file, each from its first line to the last non-blank one.
std::vector<std::string> splitHands(const std::string& file)
{
    const std::string text = withoutMark(file);
    std::vector<size_t> starts;
    size_t at = 0;
    while (at < text.size())
    {
        if (text.compare(at, 17, "PokerStars Game #") == 0 || text.compare(at, 17, "PokerStars Hand #") == 0)
            starts.push_back(at);
        const size_t next = text.find('\n', at);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    std::vector<std::string> hands;
    for (size_t i = 0; i < starts.size(); ++i)
    {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        hands.push_back(trimmed(text.substr(starts[i], end - starts[i])));
    }
    return hands;
}

// A database of another tracker on the test server, made from a script of Tests/Gui/Convert.
class SourceDatabase
{
public:
    SourceDatabase(const std::string& name, const std::string& script)
        : m_name(name)
    {
        PGconn* admin = PQconnectdb(PgFixture::conninfo("postgres").c_str());
        PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS \"" + name + "\";").c_str()));
        PGresult* made = PQexec(admin, ("CREATE DATABASE \"" + name + "\";").c_str());
        EXPECT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQerrorMessage(admin);
        PQclear(made);
        PQfinish(admin);
        m_conn = PQconnectdb(PgFixture::conninfo(name).c_str());
        EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
        exec(TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Tests/Gui/Convert/" + wxString::FromUTF8(script)));
    }
    ~SourceDatabase()
    {
        PQfinish(m_conn);
        PGconn* admin = PQconnectdb(PgFixture::conninfo("postgres").c_str());
        PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS \"" + m_name + "\";").c_str()));
        PQfinish(admin);
    }
    const std::string& name() const { return m_name; }
    wxString wxName() const { return wxString::FromUTF8(m_name); }

    void exec(const std::string& sql, const std::vector<std::string>& values = {})
    {
        std::vector<const char*> params;
        for (const std::string& value : values)
            params.push_back(value.c_str());
        // A script of several statements goes without parameters.
        PGresult* result = params.empty() ? PQexec(m_conn, sql.c_str())
                                          : PQexecParams(m_conn, sql.c_str(), static_cast<int>(params.size()),
                                                         nullptr, params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(m_conn);
        PQclear(result);
    }
    // `count` copies of the hand text for the room, played one second apart after the
    // rows already there.
    void addHands(int room, int count, const std::string& text)
    {
        exec("INSERT INTO handhistory (room_id, date_played, hh) SELECT $1::int, timestamp '2020-01-01' + "
             "(g + (SELECT count(*) FROM handhistory)) * interval '1 second', $3 FROM generate_series(1, $2::int) g;",
             {std::to_string(room), std::to_string(count), text});
    }
    // The previous major version: `count` hands of the site in the table group (stem).
    void addVN3Hands(const std::string& stem, int site, int count, const std::string& text, long long number = 1000)
    {
        exec("INSERT INTO " + stem + "_hand_summary (id_site, id_table, hand_no) SELECT $1::int, 1, ($2::bigint + g + "
             "(SELECT count(*) FROM " + stem + "_hand_summary))::text FROM generate_series(1, $3::int) g;",
             {std::to_string(site), std::to_string(number), std::to_string(count)});
        exec("INSERT INTO " + stem + "_hand_histories (id_hand, history) SELECT id_hand, $1 FROM " + stem +
                 "_hand_summary WHERE id_hand NOT IN (SELECT id_hand FROM " + stem + "_hand_histories);",
             {text});
    }
    // Holdem Manager 1: `count` hands of the site and game type with the same text.
    void addHM1Hands(int site, int gametype, int count, const std::string& text)
    {
        exec("INSERT INTO pokerhands (site_id, gametype_id, table_id, gamenumber) SELECT $1::int, $2::int, 1, "
             "g + (SELECT count(*) FROM pokerhands) FROM generate_series(1, $3::int) g;",
             {std::to_string(site), std::to_string(gametype), std::to_string(count)});
        exec("INSERT INTO handhistories (pokerhand_id, handhistory) SELECT pokerhand_id, $1 FROM pokerhands WHERE "
             "pokerhand_id NOT IN (SELECT pokerhand_id FROM handhistories);",
             {text});
    }
    // Holdem Manager 2: one hand of the site and game type.
    void addHM2Hand(int site, int gametype, const std::string& number, const std::string& text)
    {
        exec("INSERT INTO handhistories (pokersite_id, gametype_id, gamenumber, handhistory) VALUES ($1::int, "
             "$2::int, $3::bigint, $4);",
             {std::to_string(site), std::to_string(gametype), number, text});
    }
    void addSummary(int id, int room, const std::string& text)
    {
        exec("INSERT INTO tournament_summaries (id, room_id, tournament_id, summary) VALUES ($1::int, $2::int, $1::int, "
             "$3);",
             {std::to_string(id), std::to_string(room), text});
    }

private:
    std::string m_name;
    PGconn* m_conn = nullptr;
};

// A converter as the program makes it, with the files and notes of each export read back
// before the worker imports and removes them.
template <typename Converter>
class Recorded : public Converter
{
public:
    using note_info = vnSetupItemConvertDbThruHH::note_info;
    Recorded()
        : Converter(false)
    {
    }
    void extractHandFiles(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                          Array<wxString>& handFiles, Array<wxString>& summaryFiles, Array<note_info>& notes,
                          int& totalHands, int& totalSummaries) override
    {
        const int before = handFiles.getCount();
        const int notesBefore = notes.getCount();
        const int summaryBefore = summaryFiles.getCount();
        Converter::extractHandFiles(database, connection, folder, handFiles, summaryFiles, notes, totalHands,
                                    totalSummaries);
        exportFolder = folder;
        for (int i = before; i < handFiles.getCount(); ++i)
        {
            names.push_back(wxFileName(handFiles[i]).GetFullName().utf8_string());
            paths.push_back(handFiles[i].utf8_string());
            contents[names.back()] = TestSupport::readFile(handFiles[i]);
        }
        for (int i = summaryBefore; i < summaryFiles.getCount(); ++i)
        {
            summaryNames.push_back(wxFileName(summaryFiles[i]).GetFullName().utf8_string());
            contents[summaryNames.back()] = TestSupport::readFile(summaryFiles[i]);
        }
        for (int i = notesBefore; i < notes.getCount(); ++i)
            noteRecords.push_back((notes[i].type + "|" + notes[i].key + "|" + notes[i].text).utf8_string());
    }
    std::vector<std::string> names;
    std::vector<std::string> paths;
    std::map<std::string, std::string> contents;
    std::vector<std::string> noteRecords;
    std::vector<std::string> summaryNames;
    wxString exportFolder;
};
using RecordedH2N = Recorded<vnSetupItemConvertH2N>;
using RecordedHM = Recorded<vnSetupItemConvertHM>;
using RecordedVN3 = Recorded<vnSetupItemConvertVN3>;

// A converter of the test: writes the given hand text into one file and hands over notes.
class NoteConverter : public vnSetupItemConvertDbThruHH
{
public:
    NoteConverter()
        : vnSetupItemConvertDbThruHH(false, "Convert\nTest\nDatabase", "A test conversion.", 64, false)
    {
    }
    void extractHandFiles(const wxString&, SmartPointer<Connection>, const wxString& folder,
                          Array<wxString>& handFiles, Array<wxString>&, Array<note_info>& out, int& totalHands,
                          int&) override
    {
        const wxString path = folder + "/notes_hands.txt";
        EXPECT_TRUE(TestSupport::writeFile(path, handText));
        handFiles.add(path);
        for (const note_info& note : notes)
            out.add(note);
        totalHands += hands;
    }
    std::string handText;
    int hands = 0;
    std::vector<note_info> notes;
};

// A converter of the test whose second database waits until the test lets it go (or the
// run is cancelled); the first one writes a real hand file, raises the totals and hands
// over a note.
class HeldConverter : public vnSetupItemConvertDbThruHH
{
public:
    HeldConverter()
        : vnSetupItemConvertDbThruHH(false, "Convert\nTest\nDatabase", "A test conversion.", 64, false)
    {
    }
    void extractHandFiles(const wxString&, SmartPointer<Connection>, const wxString& folder,
                          Array<wxString>& handFiles, Array<wxString>&, Array<note_info>& notes, int& totalHands,
                          int& totalSummaries) override
    {
        if (calls++ == 0)
        {
            const wxString path = folder + "/held_hands.txt";
            EXPECT_TRUE(TestSupport::writeFile(path, handText));
            handFiles.add(path);
            notes.add(note_info{"P", "Player1\t" + wxString::Format("%d", kStars), "held note"});
            totalHands += 1234;
            totalSummaries += 2;
            return;
        }
        waiting = true;
        while (!released && !testDelete())
            wxMilliSleep(10);
        sawCancel = testDelete();
    }
    std::string handText;
    std::atomic<int> calls{0};
    std::atomic<bool> waiting{false};
    std::atomic<bool> released{false};
    std::atomic<bool> sawCancel{false};
};

class PgGuiConvertDatabase : public ImportManualTests::ManualImportFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ManualImportFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ManualImportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LookupServices::install();
        m_previousHook = ImportManual::setStatusHook(ImportManual::StatusHook());
        m_frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(20, 20), wxSize(600, 400));
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        m_receiver->setReady();
        m_status = new vnImportStatus(m_frame, wxID_ANY);
        m_frame->Show();
        // The export folder goes into the test's own temporary folder.
        const char* previous = getenv("TMPDIR");
        m_previousTmp = previous ? previous : "";
        setenv("TMPDIR", m_tmp.path().utf8_str(), 1);
        DatabaseOptions::defaultPostgresServer(wxString::FromUTF8(host()));
        DatabaseOptions::defaultPostgresPort(port());
        DatabaseOptions::defaultPostgresUser(wxString::FromUTF8(user()));
        DatabaseOptions::defaultPostgresPassword(wxString::FromUTF8(password()));
        m_hands = splitHands(TestSupport::readFile(TestSupport::corpusDir() + "/" + kCash));
        ASSERT_GE(m_hands.size(), 3u);
        m_tourney = splitHands(TestSupport::readFile(TestSupport::corpusDir() + "/" + kTourney));
        ASSERT_EQ(m_tourney.size(), 1u);
        m_summary = trimmed(withoutMark(TestSupport::readFile(TestSupport::corpusDir() + "/" + kSummary)));
        ASSERT_FALSE(m_summary.empty());
    }
    void TearDown() override
    {
        vnSetupItemConvertDbThruHH::setDiskCheck(vnSetupItemConvertDbThruHH::DiskCheckFn());
        if (m_frame)
        {
            if (m_previousTmp.empty())
                unsetenv("TMPDIR");
            else
                setenv("TMPDIR", m_previousTmp.c_str(), 1);
            EXPECT_TRUE(ImportManualTests::waitIdle());
            GuiFixture::pumpEvents(300);
            m_receiver.reset();
            m_frame->Destroy();
            GuiFixture::pumpEvents(30);
            ImportManual::setStatusHook(m_previousHook);
        }
        ManualImportFixture::TearDown();
    }

    std::string sourceName(const std::string& suffix) const { return databaseName() + "_" + suffix; }

    void configure(vnSetupItemConvertDbThruHH& item, const std::vector<std::string>& sources)
    {
        item.server = wxString::FromUTF8(host());
        item.port = port();
        item.user = wxString::FromUTF8(user());
        item.password = wxString::FromUTF8(password());
        for (const std::string& source : sources)
            item.databases.add(wxString::FromUTF8(source));
        item.importDatabase = "Main";
        item.runTourneyDetect = false;
    }
    bool runToEnd(vnSetupItemConvertDbThruHH& item)
    {
        item.start();
        const bool ended = GuiFixture::pumpUntil([&] { return item.completed(); }, 240000);
        GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
        return ended;
    }
    static bool has(const SignalRecord& record, const std::string& event)
    {
        return std::find(record.events.begin(), record.events.end(), event) != record.events.end();
    }
    static std::vector<std::string> starting(const SignalRecord& record, const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& event : record.events)
            if (event.rfind(prefix, 0) == 0)
                found.push_back(event);
        return found;
    }
    // What is left in the test's temporary folder.
    std::vector<std::string> leftInTmp() const
    {
        std::vector<std::string> found;
        wxDir dir(m_tmp.path());
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            found.push_back(name.utf8_string());
        return found;
    }
    int stored() { return std::stoi(scalar("SELECT count(*) FROM cash_hand_summary;")); }
    int summaries() { return std::stoi(scalar("SELECT count(*) FROM tourney_summary;")); }

    std::string joinedHands(const std::vector<std::string>& hands) const
    {
        std::string text = kMark;
        for (const std::string& hand : hands)
            text += hand + "\r\n\r\n";
        return text;
    }

    TestSupport::TempDir m_tmp;
    std::string m_previousTmp;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    vnImportStatus* m_status = nullptr;
    ImportManual::StatusHook m_previousHook;
    std::vector<std::string> m_hands;
    std::vector<std::string> m_tourney;
    std::string m_summary;
};
} // namespace

TEST_F(PgGuiConvertDatabase, AHand2NoteDatabaseArrivesThroughTheManualImportAndTheFolderGoes)
{
    SourceDatabase source(sourceName("h2n"), "h2n.sql");
    for (const std::string& hand : m_hands)
        source.addHands(2, 1, hand);
    source.addHands(2, 1, "");
    source.addSummary(42, 3, m_summary);

    RecordedH2N item;
    SignalRecord record(item);
    configure(item, {source.name()});
    ASSERT_TRUE(runToEnd(item));

    EXPECT_EQ(item.names, (std::vector<std::string>{"H2N_2_00000001.txt", "H2N_TS_3_00000042.txt"}));
    EXPECT_TRUE(item.contents["H2N_2_00000001.txt"] == joinedHands(m_hands))
        << "the mark, then each hand and a blank line";
    EXPECT_TRUE(item.contents["H2N_TS_3_00000042.txt"] == kMark + m_summary) << "the mark and the summary alone";
    const std::string all = std::to_string(m_hands.size() + 1);
    EXPECT_EQ(stored(), static_cast<int>(m_hands.size()));
    EXPECT_EQ(summaries(), 1);
    EXPECT_TRUE(has(record, "message:Extracting " + all + " hands from " + source.name() + "...:log"))
        << testing::PrintToString(record.events);
    EXPECT_TRUE(has(record, "message:Finished extracting " + all + " hands.:log"));
    EXPECT_TRUE(has(record, "warning:There were 1 hands in the database that contained invalid hand histories!"));
    EXPECT_TRUE(has(record, "message:Extracting 1 tournament summaries from " + source.name() + "...:log"));
    EXPECT_TRUE(has(record, "message:Finished extracting 1 tournament summaries.:log"));
    EXPECT_TRUE(has(record, "message:Import complete.  Cleaning up...:log"));
    EXPECT_EQ(starting(record, "message:").back(), "message:Conversion complete.:log");
    EXPECT_TRUE(starting(record, "error:").empty()) << testing::PrintToString(record.events);
    EXPECT_FALSE(wxDirExists(item.exportFolder));
    EXPECT_TRUE(item.exportFolder.StartsWith(m_tmp.path() + "/VN4Export-"));
    EXPECT_TRUE(leftInTmp().empty()) << testing::PrintToString(leftInTmp());
}

TEST_F(PgGuiConvertDatabase, Hand2NoteHandsArePagedPerRoomAndNamesRunOnAcrossDatabases)
{
    SourceDatabase first(sourceName("h2n_a"), "h2n.sql");
    first.addHands(2, 7000, m_hands[0]);
    first.addHands(5, 1000, m_hands[1]);
    first.addSummary(42, 3, m_summary);
    SourceDatabase second(sourceName("h2n_b"), "h2n.sql");
    second.addHands(2, 10, m_hands[2]);
    second.addSummary(42, 3, m_summary);

    // No room for the import: the run ends after the export, and takes its files away.
    unsigned long long asked = 0;
    vnSetupItemConvertDbThruHH::setDiskCheck([&](const wxString& database, unsigned long long required) {
        EXPECT_EQ(database, "Main");
        asked = required;
        return false;
    });
    RecordedH2N item;
    SignalRecord record(item);
    configure(item, {first.name(), second.name()});
    ASSERT_TRUE(runToEnd(item));

    EXPECT_EQ(item.names, (std::vector<std::string>{"H2N_2_00000001.txt", "H2N_2_00000002.txt", "H2N_5_00000001.txt",
                                                    "H2N_TS_3_00000042.txt", "H2N_2_00000003.txt",
                                                    "H2N_TS_3_00000042_2.txt"}));
    auto handsIn = [&](const std::string& name) {
        const std::string& text = item.contents[name];
        EXPECT_EQ(text.rfind(kMark, 0), 0u) << name;
        size_t n = 0;
        for (size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4))
            ++n;
        return n;
    };
    EXPECT_EQ(handsIn("H2N_2_00000001.txt"), 5000u);
    EXPECT_EQ(handsIn("H2N_2_00000002.txt"), 2000u);
    EXPECT_EQ(handsIn("H2N_5_00000001.txt"), 1000u);
    EXPECT_EQ(handsIn("H2N_2_00000003.txt"), 10u);
    EXPECT_TRUE(item.contents["H2N_2_00000003.txt"] == joinedHands(std::vector<std::string>(10, m_hands[2])));
    EXPECT_EQ(asked, 8010ull * 10800ull);
    EXPECT_TRUE(has(record, "message:Extracting hand 5,000 of 8,000:log")) << "the second page's first row";
    EXPECT_TRUE(has(record, "error:Postgres data directory does not have enough free space"));
    EXPECT_EQ(starting(record, "message:").back(), "message:Free space error.:log");
    EXPECT_EQ(stored(), 0) << "nothing imported";
    EXPECT_TRUE(leftInTmp().empty()) << "the exported hands do not stay behind: " << testing::PrintToString(leftInTmp());
}

TEST_F(PgGuiConvertDatabase, ASourceThatDoesNotOpenAndAnImportThatRefusesAreTheRowsErrors)
{
    {
        RecordedH2N item;
        SignalRecord record(item);
        configure(item, {sourceName("missing")});
        ASSERT_TRUE(runToEnd(item));
        const std::vector<std::string> errors = starting(record, "error:");
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(record.events);
        EXPECT_EQ(errors[0].rfind("error:Unable to connect to: " + sourceName("missing") + ".  Reason: ", 0), 0u);
        EXPECT_FALSE(has(record, "message:Conversion complete.:log"));
        EXPECT_TRUE(leftInTmp().empty());
    }
    SourceDatabase source(sourceName("h2n"), "h2n.sql");
    source.addHands(2, 1, m_hands[0]);
    RecordedH2N item;
    SignalRecord record(item);
    configure(item, {source.name()});
    ImportManual::m_inst.running.store(1);
    item.start();
    const bool ended = GuiFixture::pumpUntil([&] { return item.completed(); }, 60000);
    ImportManual::m_inst.running.store(0);
    ASSERT_TRUE(ended);
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_TRUE(has(record, "error:Manual import is already running.")) << testing::PrintToString(record.events);
    EXPECT_FALSE(has(record, "message:Conversion complete.:log"));
    EXPECT_EQ(item.names, (std::vector<std::string>{"H2N_2_00000001.txt"}));
    EXPECT_TRUE(leftInTmp().empty()) << testing::PrintToString(leftInTmp());
    EXPECT_EQ(stored(), 0);
}

TEST_F(PgGuiConvertDatabase, NotesAreStoredByKindAfterTheImport)
{
    SourceDatabase source(sourceName("notes"), "h2n.sql");
    NoteConverter item;
    SignalRecord record(item);
    item.handText = TestSupport::readFile(TestSupport::corpusDir() + "/" + kCash);
    item.hands = static_cast<int>(m_hands.size());
    const wxString site = wxString::Format("%d", kStars);
    const std::string siteName = SiteInterfaceManager::sm_inst.getNameFromID(kStars).utf8_string();
    item.notes = {
        {"P", "Player1\t" + site, "plays every hand"},
        {"H", site + "\t14732633821", "a cash hand by its plain kind"},
        {"P", "Nobody Here\t" + site, "not stored"},
        {"S", "Hero\t" + site + "\t14732633821", "session"},
        {"T", site + "\t123456", "tournament"},
        {"X", "whatever", "skipped without a word"},
    };
    configure(item, {source.name()});
    ASSERT_TRUE(runToEnd(item));
    EXPECT_EQ(stored(), item.hands);
    EXPECT_TRUE(has(record, "message:Hands imported, importing notes...:log"));

    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait("Main", error, "PgGuiConvertDatabase", true);
    ASSERT_TRUE(connection) << error.utf8_string();
    int rating = -1;
    wxString note;
    ASSERT_TRUE(NotesManager::m_inst.getPlayerNote(connection, kStars, "Player1", rating, note));
    EXPECT_NE(note.Find("plays every hand"), wxNOT_FOUND) << note.utf8_string();
    EXPECT_EQ(rating, 0);
    ASSERT_TRUE(NotesManager::m_inst.getHandNote(connection, kStars, "14732633821", false, note));
    EXPECT_NE(note.Find("a cash hand by its plain kind"), wxNOT_FOUND);
    connection.release();

    EXPECT_EQ(starting(record, "error:"),
              (std::vector<std::string>{"error:Unable to set player note for 'Nobody Here' (" + siteName + ")",
                                        "error:Unable to set session note for session containing hand "
                                        "'14732633821' for player 'Hero' (" +
                                            siteName + ")",
                                        "error:Unable to set tournament note for '123456' (" + siteName + ")"}));
    EXPECT_EQ(starting(record, "message:").back(), "message:Conversion complete.:log");
}

TEST_F(PgGuiConvertDatabase, TheListShowsTheKindsOfTheServersDatabasesNewestFirst)
{
    SourceDatabase first(sourceName("h2n_a"), "h2n.sql");
    SourceDatabase second(sourceName("h2n_b"), "h2n.sql");
    SourceDatabase unknown(sourceName("plain"), "h2n.sql");
    unknown.exec("DROP TABLE heroes;");

    auto listOf = [&](int kinds, const wxString& passwordText) {
        auto* list = new vnDatabaseList(m_frame, wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()),
                                        passwordText, kinds);
        EXPECT_TRUE(GuiFixture::pumpUntil([&] { return !list->isLoading(); }, 60000));
        return list;
    };
    vnDatabaseList* list = listOf(vnDatabaseList::KIND_H2N, wxString::FromUTF8(password()));
    vnReportCtrl* report = list->getReport();
    std::vector<std::string> rows;
    // Other suites' databases may be on the server too: only this suite's are looked at.
    for (int row = 0; row < report->getRowCount(); ++row)
        if (report->getDataIndex(row, 1).StartsWith(wxString::FromUTF8(databaseName())))
            rows.push_back((report->getDataIndex(row, 0) + "," + report->getDataIndex(row, 1) + "," +
                        report->getDataIndex(row, 2))
                           .utf8_string());
    EXPECT_EQ(rows, (std::vector<std::string>{"H2N," + second.name() + "," + second.name(),
                                              "H2N," + first.name() + "," + first.name()}))
        << "the unknown database, the program's own and the catalogue databases are not listed";
    list->Destroy();

    // Other suites make databases of every kind on the same server at the same time: a
    // list finds none only for the unused kind bit 1, and shows the text of "any other" mask.
    list = listOf(1, wxString::FromUTF8(password()));
    EXPECT_EQ(list->getReport()->getRowCount(), 0);
    EXPECT_EQ(list->getReport()->getEmptyText(), "No databases found");
    list->Destroy();
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_HM1 | vnDatabaseList::KIND_HM2), "No databases found");
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_HM1), "No Holdem Manager 1 databases found");
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_HM2), "No Holdem Manager 2 databases found");
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_VN4), "No Velvane 4 databases found");
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_VN2), "No Velvane v2 databases found");
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_H2N), "No Hand2Note databases found");
    EXPECT_EQ(vnDatabaseList::emptyText(vnDatabaseList::KIND_VN3), "No Velvane 3 databases found");
    list = listOf(vnDatabaseList::KIND_H2N, "not the password");
    EXPECT_EQ(list->getReport()->getRowCount(), 0);
    EXPECT_EQ(list->getReport()->getEmptyText().rfind("{CLR:990000}Unable to login to database (", 0), 0u)
        << list->getReport()->getEmptyText().utf8_string();
    list->Destroy();

    // A second listing while the first runs restarts it; a list destroyed while its loader
    // runs stops the loader and waits for it.
    auto* busy = new vnDatabaseList(m_frame, wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()),
                                    wxString::FromUTF8(password()), vnDatabaseList::KIND_H2N);
    EXPECT_TRUE(busy->isLoading());
    EXPECT_EQ(busy->getReport()->getEmptyText().rfind("{CLR:999999}Loading", 0), 0u);
    busy->connect(wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()), wxString::FromUTF8(password()));
    EXPECT_TRUE(busy->isLoading());
    delete busy;
    busy = new vnDatabaseList(m_frame, wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()),
                              wxString::FromUTF8(password()), vnDatabaseList::KIND_H2N);
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return !busy->isLoading(); }, 60000));
    EXPECT_GE(busy->getReport()->getRowCount(), 2) << "the restarted listing shows in full";
    delete busy;

    const int kinds = vnDatabaseList::getExistingDatabaseTypes(wxString::FromUTF8(host()), port(),
                                                               wxString::FromUTF8(user()), wxString::FromUTF8(password()));
    EXPECT_EQ(kinds & (vnDatabaseList::KIND_H2N | vnDatabaseList::KIND_VN4),
              vnDatabaseList::KIND_H2N | vnDatabaseList::KIND_VN4);
    EXPECT_EQ(vnDatabaseList::getExistingDatabaseTypes(wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()),
                                                       "not the password"),
              0);
}

TEST_F(PgGuiConvertDatabase, TheFirstRunProbeIsKeptWhileItFoundSomethingAndTheItemShowsByIt)
{
    {
        // Other suites may have Hand2Note databases on the server at this moment: the
        // item shows exactly when the probe found one.
        vnSetupItemConvertH2N item(true);
        EXPECT_EQ(item.shouldDisplay(), (item.getExistingTypes() & vnDatabaseList::KIND_H2N) != 0);
        EXPECT_NE(vnSetupItemConvertDbThruHH::cachedTypes() & vnDatabaseList::KIND_VN4, 0)
            << "the program's own database was found";
    }
    EXPECT_EQ(vnSetupItemConvertDbThruHH::cachedTypes(), 0) << "a destroyed item clears the cache";
    SourceDatabase source(sourceName("h2n"), "h2n.sql");
    {
        vnSetupItemConvertH2N first(true);
        EXPECT_TRUE(first.shouldDisplay());
        // The second item takes the cached kinds: a database made now is not seen.
        SourceDatabase later(sourceName("h2n_later"), "h2n.sql");
        DatabaseOptions::defaultPostgresPassword("not the password");
        vnSetupItemConvertH2N second(true);
        EXPECT_TRUE(second.shouldDisplay()) << "the cache, not a new probe";
        EXPECT_EQ(second.getExistingTypes(), first.getExistingTypes());
    }
    {
        // Nothing found (the login fails): the next item probes again.
        vnSetupItemConvertH2N failing(true);
        EXPECT_FALSE(failing.shouldDisplay());
        EXPECT_EQ(vnSetupItemConvertDbThruHH::cachedTypes(), 0);
        DatabaseOptions::defaultPostgresPassword(wxString::FromUTF8(password()));
        vnSetupItemConvertH2N probing(true);
        EXPECT_TRUE(probing.shouldDisplay());
    }
    vnSetupItemConvertH2N notFirstRun(false);
    EXPECT_TRUE(notFirstRun.shouldDisplay());
}

TEST_F(PgGuiConvertDatabase, ThePageListsTheDatabasesTickedAndGivesBackTheirNames)
{
    SourceDatabase source(sourceName("h2n"), "h2n.sql");
    vnSetupItemConvertH2N item(false);
    auto* page = dynamic_cast<vnDatabaseConvert*>(item.getConfiguration(m_frame));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !page->getDatabaseList()->isLoading(); }, 60000));
    EXPECT_EQ(page->getIntroduction()->GetLabel(),
              "Velvane can take hands from your existing databases and import them.\n\nPlease choose the databases "
              "you would like to convert from the list below.\n\nNOTE: Hand2Note must be running for its database "
              "to be detected.\n");
    EXPECT_EQ(page->port, 5318) << "the Hand2Note server's port";
    EXPECT_EQ(page->getServerLine()->GetLabel(),
              "Server:  " + wxString::FromUTF8(host()) + "         Port:  5318         User:  " +
                  wxString::FromUTF8(user()));
    // The Hand2Note port is not the test server's: the list comes from the server "Change" gives.
    page->changeServer(wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()), wxString::FromUTF8(password()));
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !page->getDatabaseList()->isLoading(); }, 60000));
    EXPECT_EQ(page->getServerLine()->GetLabel(), wxString::Format("Server:  %s         Port:  %d         User:  %s",
                                                                  host(), port(), user()));
    // Other suites' databases may be listed too: only this suite's is kept ticked.
    wxCheckListBox* lines = page->getCheckList();
    int mine = -1;
    for (unsigned int i = 0; i < lines->GetCount(); ++i)
    {
        EXPECT_TRUE(lines->IsChecked(i)) << "every listed database starts ticked";
        if (lines->GetString(i) == source.wxName())
            mine = static_cast<int>(i);
        else
            lines->Check(i, false);
    }
    ASSERT_GE(mine, 0) << "a description equal to the name shows the name alone";
    Array<wxString> chosen = page->getDatabases();
    ASSERT_EQ(chosen.getCount(), 1);
    EXPECT_EQ(chosen[0], source.wxName());
    EXPECT_EQ(page->getImportDatabase(), "Main");

    SignalRecord record(item);
    item.applyConfiguration(page);
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_EQ(item.databases.getCount(), 1);
    EXPECT_EQ(item.port, port());
    EXPECT_TRUE(has(record, "message:Waiting to convert 1 database.:log")) << testing::PrintToString(record.events);
    page->Destroy();

    // The program's own databases: the description is the configured name.
    auto* own = new vnDatabaseConvert(m_frame, &item, vnDatabaseList::KIND_VN4, wxString::FromUTF8(host()), port(),
                                      wxString::FromUTF8(user()), wxString::FromUTF8(password()), true, wxString());
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !own->getDatabaseList()->isLoading(); }, 60000));
    bool found = false;
    for (unsigned int i = 0; i < own->getCheckList()->GetCount(); ++i)
        found = found || own->getCheckList()->GetString(i) == "Main\t(" + wxString::FromUTF8(databaseName()) + ")";
    EXPECT_TRUE(found);
    const Array<wxString> names = own->getDatabases();
    bool bare = false;
    for (int i = 0; i < names.getCount(); ++i)
        bare = bare || names[i] == wxString::FromUTF8(databaseName());
    EXPECT_TRUE(bare) << "getDatabases gives the bare name";
    for (unsigned int i = 0; i < own->getCheckList()->GetCount(); ++i)
        own->getCheckList()->Check(i, false);
    item.applyConfiguration(own);
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_TRUE(has(record, "message:Waiting to convert 0 databases.:log"));
    own->Destroy();
}

TEST_F(PgGuiConvertDatabase, HoldemManager1HandsArePagedPerSiteAndKindAndSiteNamesStayInTheFolder)
{
    SourceDatabase first(sourceName("hm1_a"), "hm1.sql");
    first.exec("INSERT INTO pokersites VALUES (1, 'Full Tilt'), (2, 'Stars'), (3, '../up here/x'), (4, 'Dracula'), "
               "(5, 'Foo');");
    first.addHM1Hands(1, 1, 12000, m_hands[0]);
    first.addHM1Hands(2, 1, 3000, m_hands[1]);
    first.addHM1Hands(3, 2, 1, m_tourney[0]);
    first.addHM1Hands(3, 2, 3, "");
    first.exec("INSERT INTO players VALUES (1, 'Player1', 2), (2, 'Drac', 4), (3, 'Fooer', 5);");
    first.exec("INSERT INTO hemplayernotes (player_id, note) VALUES (1, 'one'), (2, 'two'), (3, 'three');");
    SourceDatabase second(sourceName("hm1_b"), "hm1.sql");
    second.exec("INSERT INTO pokersites VALUES (7, 'Stars');");
    second.addHM1Hands(7, 1, 5, m_hands[2]);
    SourceDatabase other(sourceName("h2n"), "h2n.sql");
    other.addHands(2, 3, m_hands[0]);

    vnSetupItemConvertDbThruHH::setDiskCheck([](const wxString&, unsigned long long) { return false; });
    RecordedHM item;
    SignalRecord record(item);
    configure(item, {first.name(), other.name(), second.name()});
    ASSERT_TRUE(runToEnd(item));

    EXPECT_EQ(item.names, (std::vector<std::string>{"HM1_cash_Full_Tilt_00000001.txt", "HM1_cash_Full_Tilt_00000002.txt",
                                                    "HM1_cash_Full_Tilt_00000003.txt", "HM1_cash_Stars_00000001.txt",
                                                    "HM1_tournament____up_here_x_00000001.txt",
                                                    "HM1_cash_Stars_00000002.txt"}))
        << "a Hand2Note database gives the Holdem Manager item nothing";
    for (const std::string& path : item.paths)
        EXPECT_EQ(wxFileName(wxString::FromUTF8(path)).GetPath(), item.exportFolder) << path;
    auto handsIn = [&](const std::string& name) {
        const std::string& text = item.contents[name];
        EXPECT_EQ(text.rfind(kMark, 0), 0u) << name;
        size_t n = 0;
        for (size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4))
            ++n;
        return n;
    };
    EXPECT_EQ(handsIn("HM1_cash_Full_Tilt_00000001.txt"), 5000u);
    EXPECT_EQ(handsIn("HM1_cash_Full_Tilt_00000002.txt"), 5000u);
    EXPECT_EQ(handsIn("HM1_cash_Full_Tilt_00000003.txt"), 2000u);
    EXPECT_EQ(handsIn("HM1_cash_Stars_00000001.txt"), 3000u);
    EXPECT_TRUE(item.contents["HM1_tournament____up_here_x_00000001.txt"] == kMark + m_tourney[0] + "\r\n\r\n");
    EXPECT_TRUE(item.contents["HM1_cash_Stars_00000002.txt"] ==
                joinedHands(std::vector<std::string>(5, m_hands[2])));
    EXPECT_EQ(item.noteRecords, (std::vector<std::string>{"P|Player1\t100|one", "P|Drac\t|two", "P|Fooer\tFoo|three"}));

    EXPECT_TRUE(has(record, "message:Extracting 15,004 hands from " + first.name() + "...:log"))
        << testing::PrintToString(starting(record, "message:Extracting 1"));
    EXPECT_TRUE(has(record, "message:Extracting cash hand 5,000 of 15,000:log"));
    EXPECT_TRUE(has(record, "message:Finished extracting 15,000 cash hands.:log"));
    EXPECT_TRUE(has(record, "message:Finished extracting 4 tournament hands.:log"));
    EXPECT_FALSE(has(record, "message:Finished extracting 0 tournament hands.:log"));
    EXPECT_TRUE(has(record, "warning:There were 3 hands in the database that contained invalid hand histories!"));
    EXPECT_TRUE(has(record, "message:Extracting 3 notes from " + first.name() + "...:log"));
    EXPECT_EQ(starting(record, "message:").back(), "message:Free space error.:log");
    EXPECT_TRUE(leftInTmp().empty()) << testing::PrintToString(leftInTmp());
}

TEST_F(PgGuiConvertDatabase, AHoldemManager2DatabaseArrivesWithItsPlayerAndHandNotes)
{
    SourceDatabase source(sourceName("hm2"), "hm2.sql");
    // The hands go out in the order of their numbers.
    std::vector<std::pair<long long, std::string>> numbered;
    for (const std::string& hand : m_hands)
    {
        const size_t hash = hand.find('#');
        const std::string number = hand.substr(hash + 1, hand.find(':') - hash - 1);
        source.addHM2Hand(2, 1, number, hand);
        numbered.emplace_back(std::stoll(number), hand);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> inOrder;
    for (const auto& entry : numbered)
        inOrder.push_back(entry.second);
    source.addHM2Hand(2, 2, "2667630751", m_tourney[0]);
    source.exec("INSERT INTO players VALUES (1, 'Player1', 2), (2, 'Hero', 2), (3, 'Gone', 11), (4, 'Beyond', 23);");
    source.exec("INSERT INTO player_notes (player_id, note) VALUES (1, 'loose'), (2, 'me'), (3, 'x'), (4, 'y');");
    source.exec("INSERT INTO hand_notes (pokersite_id, gamenumber, note) VALUES (2, 14732633821, 'a cash hand'), "
                "(2, 2667630751, 'a tournament hand'), (13, 1, 'x'), (-1, 2, 'y');");

    RecordedHM item;
    SignalRecord record(item);
    configure(item, {source.name()});
    ASSERT_TRUE(runToEnd(item));

    EXPECT_EQ(item.names, (std::vector<std::string>{"HM2_cash_0002_00000001.txt", "HM2_tournament_0002_00000002.txt"}));
    EXPECT_TRUE(item.contents["HM2_cash_0002_00000001.txt"] == joinedHands(inOrder));
    EXPECT_EQ(item.noteRecords,
              (std::vector<std::string>{"P|Player1\t100|loose", "P|Hero\t100|me", "H|100\t14732633821|a cash hand",
                                        "H|100\t2667630751|a tournament hand"}))
        << "site numbers 11, 13, 23 and negative ones are skipped";
    EXPECT_TRUE(has(record, "message:Extracting 8 notes from " + source.name() + "...:log"));
    EXPECT_EQ(stored(), static_cast<int>(m_hands.size()));
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_hand_summary;"), "1");

    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait("Main", error, "PgGuiConvertDatabase", true);
    ASSERT_TRUE(connection) << error.utf8_string();
    int rating = -1;
    wxString note;
    ASSERT_TRUE(NotesManager::m_inst.getPlayerNote(connection, kStars, "Player1", rating, note));
    EXPECT_NE(note.Find("loose"), wxNOT_FOUND);
    ASSERT_TRUE(NotesManager::m_inst.getHandNote(connection, kStars, "14732633821", false, note));
    EXPECT_NE(note.Find("a cash hand"), wxNOT_FOUND);
    ASSERT_TRUE(NotesManager::m_inst.getHandNote(connection, kStars, "2667630751", true, note))
        << "a hand note of a tournament hand is stored on the tournament hand";
    EXPECT_NE(note.Find("a tournament hand"), wxNOT_FOUND);
    connection.release();
    EXPECT_TRUE(starting(record, "error:").empty()) << testing::PrintToString(starting(record, "error:"));
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(PgGuiConvertDatabase, HoldemManager2PagesFollowOneAnotherAndFilesAreNumberedByTheList)
{
    SourceDatabase source(sourceName("hm2_pages"), "hm2.sql");
    source.exec("INSERT INTO handhistories (pokersite_id, gametype_id, gamenumber, handhistory) SELECT 1, 1, g % 7000, "
                "'hand ' || g FROM generate_series(1, 12000) g;");
    source.exec("INSERT INTO handhistories (pokersite_id, gametype_id, gamenumber, handhistory) SELECT 2, 1, g, "
                "'hand ' || (12000 + g) FROM generate_series(1, 3000) g;");
    vnSetupItemConvertDbThruHH::setDiskCheck([](const wxString&, unsigned long long) { return false; });
    RecordedHM item;
    SignalRecord record(item);
    configure(item, {source.name()});
    ASSERT_TRUE(runToEnd(item));
    EXPECT_EQ(item.names, (std::vector<std::string>{"HM2_cash_0001_00000001.txt", "HM2_cash_0001_00000002.txt",
                                                    "HM2_cash_0001_00000003.txt", "HM2_cash_0002_00000004.txt"}));
    // Every hand once, in the order of site, game number and id, across the pages (the game
    // numbers of site 1 repeat, so only the id tells those rows apart).
    std::vector<std::string> seen;
    for (const std::string& name : item.names)
    {
        std::string text = withoutMark(item.contents[name]);
        size_t at = 0;
        for (size_t end = text.find("\r\n\r\n"); end != std::string::npos; end = text.find("\r\n\r\n", at))
        {
            seen.push_back(text.substr(at, end - at));
            at = end + 4;
        }
    }
    ASSERT_EQ(seen.size(), 15000u);
    std::vector<std::string> expected;
    std::vector<std::pair<int, int>> site1;
    for (int g = 1; g <= 12000; ++g)
        site1.emplace_back(g % 7000, g);
    std::sort(site1.begin(), site1.end());
    for (const auto& row : site1)
        expected.push_back("hand " + std::to_string(row.second));
    for (int g = 1; g <= 3000; ++g)
        expected.push_back("hand " + std::to_string(12000 + g));
    EXPECT_TRUE(seen == expected);
    EXPECT_TRUE(has(record, "message:Finished extracting 15,000 cash hands.:log"));
}

namespace
{
size_t countOf(const std::string& text, const std::string& part);
} // namespace

TEST_F(PgGuiConvertDatabase, HoldemManager2GameNumbersStoredAsTextArePagedByOffset)
{
    SourceDatabase source(sourceName("hm2_text"), "hm2.sql");
    source.exec("ALTER TABLE handhistories ALTER COLUMN gamenumber TYPE text;");
    source.exec("INSERT INTO handhistories (pokersite_id, gametype_id, gamenumber, handhistory) SELECT 1 + g % 2, 1, "
                "g::text, 'hand ' || g FROM generate_series(1, 6000) g;");
    vnSetupItemConvertDbThruHH::setDiskCheck([](const wxString&, unsigned long long) { return false; });
    RecordedHM item;
    configure(item, {source.name()});
    ASSERT_TRUE(runToEnd(item));
    EXPECT_EQ(item.names, (std::vector<std::string>{"HM2_cash_0001_00000001.txt", "HM2_cash_0002_00000002.txt",
                                                    "HM2_cash_0002_00000003.txt"}));
    size_t hands = 0;
    for (const std::string& name : item.names)
        hands += countOf(item.contents[name], "\r\n\r\n");
    EXPECT_EQ(hands, 6000u);
}

TEST(ConvertHoldemManager, SiteNamesAndNumbersMapAsTheTrackerUsesThem)
{
    const std::vector<std::pair<wxString, wxString>> names = {
        {"Stars", "100"}, {"Full Tilt", "300"}, {"Winamax", "2200"}, {"Dracula", ""}, {"Foo", "Foo"}, {"stars", "stars"}};
    for (const auto& [name, id] : names)
        EXPECT_EQ(vnSetupItemConvertHM::hmSiteNameToId(name), id) << name;
    for (int skipped : {11, 13, 15, 20, 23, -1})
        EXPECT_EQ(vnSetupItemConvertHM::hm2SiteName(skipped), "") << skipped;
    EXPECT_EQ(vnSetupItemConvertHM::hm2SiteName(2), "Stars");
    EXPECT_EQ(vnSetupItemConvertHM::hm2SiteName(22), "Winamax");
    EXPECT_EQ(vnSetupItemConvertHM::fileNamePart("Full Tilt"), "Full_Tilt");
    EXPECT_EQ(vnSetupItemConvertHM::fileNamePart("../a/b.c"), "___a_b_c");
    EXPECT_EQ(vnSetupItemConvertHM::fileNamePart("Cake-Poker_2"), "Cake-Poker_2");
}

namespace
{
size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}
} // namespace

TEST_F(PgGuiConvertDatabase, AVelvane3DatabaseArrivesWithItsSummariesAndNotes)
{
    SourceDatabase source(sourceName("vn3"), "vn3.sql");
    for (const std::string& hand : m_hands)
    {
        const size_t hash = hand.find('#');
        source.exec("INSERT INTO holdem_hand_summary (id_site, id_table, hand_no) VALUES (100, 1, $1);",
                    {hand.substr(hash + 1, hand.find(':') - hash - 1)});
    }
    source.exec("INSERT INTO holdem_hand_histories (id_hand, history) SELECT id_hand, $1 FROM holdem_hand_summary;",
                {""});
    for (size_t i = 0; i < m_hands.size(); ++i)
        source.exec("UPDATE holdem_hand_histories SET history = $1 WHERE id_hand = $2::int;",
                    {m_hands[i], std::to_string(i + 1)});
    source.addVN3Hands("omaha", 100, 1, "");
    source.exec("INSERT INTO tourney_holdem_hand_summary (id_site, id_table, hand_no) VALUES (100, 1, '2667630751');");
    source.exec("INSERT INTO tourney_holdem_hand_histories VALUES (1, $1);", {m_tourney[0]});
    source.exec("INSERT INTO player VALUES (1, 'Hero', 100), (2, 'Player1', 100), (3, 'Villain', 100);");
    source.exec("INSERT INTO tourney_holdem_summary VALUES (7, 100, 1, 1, '2416076', '2012-09-27 05:51:02', "
                "'2012-09-27 06:10:00', 20, 1, 2);");
    source.exec("INSERT INTO tourney_holdem_results VALUES (7, 3, 2, 0, 0, 0, 0, 0, false), "
                "(7, 1, 1, 40, 0, 0, 0, 0, false);");
    source.exec("INSERT INTO holdem_hand_player_statistics VALUES (2, 2, 9), (1, 2, 9);");
    source.exec("INSERT INTO notes (id_x, enum_type, date_note, notes) VALUES "
                "(2, 'P', '2020-01-02 10:00:00', 'calls too much  '), (2, 'P', '2020-01-01 09:00:00', 'loose'), "
                "(1, 'HH', '2020-01-03 11:00:00', 'a cash hand'), (1, 'THH', '2020-01-03 12:00:00', 'a tournament hand'), "
                "(9, 'HS', '2020-01-04 08:00:00', 'a session'), (7, 'THS', '2020-01-05 08:00:00', 'a tournament'), "
                "(1, 'ZZ', '2020-01-05 08:00:00', 'unknown kind'), (99, 'P', '2020-01-05 08:00:00', 'nobody');");

    RecordedVN3 item;
    SignalRecord record(item);
    configure(item, {source.name()});
    ASSERT_TRUE(runToEnd(item));

    EXPECT_EQ(item.names, (std::vector<std::string>{"VN3_CashHoldem_0100_00000001.txt",
                                                    "VN3_TournamentHoldem_0100_00000002.txt"}))
        << "an empty history opens no file";
    // In the order of their numbers (all of one length here, so text order is number order).
    std::vector<std::string> sorted = m_hands;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return a.substr(a.find('#')) < b.substr(b.find('#'));
    });
    std::string cash;
    for (const std::string& hand : sorted)
        cash += hand + "\n\n";
    EXPECT_TRUE(item.contents["VN3_CashHoldem_0100_00000001.txt"] == cash) << "no mark, two line feeds after each hand";
    ASSERT_EQ(item.summaryNames, (std::vector<std::string>{"VN3_TourneySummary_Holdem_00000001.txt"}));
    const std::string site = LookupManager::sm_inst.getSiteName(100).utf8_string();
    EXPECT_EQ(item.contents["VN3_TourneySummary_Holdem_00000001.txt"],
              "Velvane 3 Tournament Summary\r\nSite: " + site +
                  "\r\nGame: Holdem\r\nTournament #: 2416076\r\nStarted: 2012/09/27 05:51:02\r\nFinished: "
                  "2012/09/27 06:10:00\r\nBuyin: $20.00\r\nFee: $1.00\r\nTable Type: Heads Up\r\nTourney Type: "
                  "Normal\r\nPlayers: 2\r\n\r\nPlace: 1, Player: Hero, Won: $40.00,\r\nPlace: 2, Player: Villain, "
                  "Won: $0.00,\r\n");
    EXPECT_EQ(item.noteRecords,
              (std::vector<std::string>{
                  "CH|100\t14732633821|2020/01/03 11:00: a cash hand\n",
                  "S|Player1\t100\t14732633821|2020/01/04 08:00: a session\n",
                  "P|Player1\t100|2020/01/01 09:00: loose\n2020/01/02 10:00: calls too much\n",
                  "TH|100\t2667630751|2020/01/03 12:00: a tournament hand\n",
                  "T|100\t2416076|2020/01/05 08:00: a tournament\n"}))
        << "in the order of the kinds, one record per subject with its lines in date order; unknown kinds and "
           "subjects left out";

    EXPECT_TRUE(has(record, "message:Extracting " + std::to_string(m_hands.size() + 2) + " hands from " +
                                source.name() + "...:log"))
        << testing::PrintToString(starting(record, "message:Extracting"));
    EXPECT_TRUE(has(record, "message:Finished extracting " + std::to_string(m_hands.size()) + " Holdem Cash hands.:log"));
    EXPECT_TRUE(has(record, "message:Extracting 1 tournament summaries from " + source.name() + "...:log"));
    EXPECT_TRUE(has(record, "message:Extracted 1 of 1 summaries from " + source.name() + "...:log"));
    EXPECT_TRUE(has(record, "message:Extracting 8 notes from " + source.name() + "...:log"));

    EXPECT_EQ(stored(), static_cast<int>(m_hands.size()));
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_hand_summary;"), "1");
    EXPECT_EQ(summaries(), 1) << "the summary read by the generic parser after the tournament's hand";
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait("Main", error, "PgGuiConvertDatabase", true);
    ASSERT_TRUE(connection) << error.utf8_string();
    int rating = -1;
    wxString note;
    ASSERT_TRUE(NotesManager::m_inst.getPlayerNote(connection, kStars, "Player1", rating, note));
    EXPECT_NE(note.Find("calls too much"), wxNOT_FOUND);
    ASSERT_TRUE(NotesManager::m_inst.getHandNote(connection, kStars, "2667630751", true, note));
    EXPECT_NE(note.Find("a tournament hand"), wxNOT_FOUND);
    connection.release();
    const std::string siteName = SiteInterfaceManager::sm_inst.getNameFromID(kStars).utf8_string();
    const std::vector<std::string> errors = starting(record, "error:");
    EXPECT_TRUE(has(record, "error:Unable to set session note for session containing hand '14732633821' for player "
                            "'Player1' (" + siteName + ")"))
        << testing::PrintToString(errors);
    EXPECT_TRUE(has(record, "error:Unable to set tournament note for '2416076' (" + siteName + ")"));
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(PgGuiConvertDatabase, Velvane3FilesArePagedPerSiteAndSummaryNumbersRunOnAcrossDatabases)
{
    SourceDatabase first(sourceName("vn3_a"), "vn3.sql");
    first.addVN3Hands("holdem", 100, 12000, m_hands[0]);
    first.addVN3Hands("omaha", 300, 2, m_hands[1]);
    first.addVN3Hands("omaha", 200, 2, m_hands[1]);
    first.addVN3Hands("omaha", 100, 2, m_hands[1]);
    first.exec("INSERT INTO player VALUES (1, 'Hero', 100), (2, 'Villain', 100);");
    first.exec("INSERT INTO tourney_holdem_summary VALUES (5, 100, 2, 1, '5', '2012-09-27 05:51:02', "
               "'2012-09-27 06:10:00', 1000, 100, 2), (250, 100, 2, 1, '250', NULL, NULL, 1, 0.1, 2), "
               "(1000, 100, 2, 1, '1000', NULL, NULL, 1, 0.1, 2);");
    first.exec("INSERT INTO tourney_holdem_results VALUES (5, 1, 0, -1234.5, 10, 5, 2, 1, true), "
               "(5, 2, 2, 0, 0, 0, 0, 0, false), (250, 1, 1, 2, 0, 0, 0, 0, false), (1000, 2, 1, 2, 0, 0, 0, 0, false);");
    first.exec("INSERT INTO tourney_omaha_summary VALUES (3, 100, 2, 1, '3', NULL, NULL, 1, 0, 1);");
    first.exec("INSERT INTO tourney_omaha_results VALUES (3, 1, 1, 1, 0, 0, 0, 0, false);");
    SourceDatabase second(sourceName("vn3_b"), "vn3.sql");
    second.addVN3Hands("holdem", 100, 1, m_hands[2]);
    second.exec("INSERT INTO player VALUES (1, 'Hero', 100);");
    second.exec("INSERT INTO tourney_holdem_summary VALUES (1, 100, 2, 1, '77', NULL, NULL, 1, 0, 1);");
    second.exec("INSERT INTO tourney_holdem_results VALUES (1, 1, 1, 1, 0, 0, 0, 0, false);");

    vnSetupItemConvertDbThruHH::setDiskCheck([](const wxString&, unsigned long long) { return false; });
    RecordedVN3 item;
    SignalRecord record(item);
    configure(item, {first.name(), second.name()});
    ASSERT_TRUE(runToEnd(item));

    EXPECT_EQ(item.names,
              (std::vector<std::string>{"VN3_CashHoldem_0100_00000001.txt", "VN3_CashHoldem_0100_00000002.txt",
                                        "VN3_CashHoldem_0100_00000003.txt", "VN3_CashOmaha_0100_00000004.txt",
                                        "VN3_CashOmaha_0200_00000005.txt", "VN3_CashOmaha_0300_00000006.txt",
                                        "VN3_CashHoldem_0100_00000007.txt"}));
    EXPECT_EQ(countOf(item.contents["VN3_CashHoldem_0100_00000001.txt"], "\n\n"), 5000u);
    EXPECT_EQ(countOf(item.contents["VN3_CashHoldem_0100_00000002.txt"], "\n\n"), 5000u);
    EXPECT_EQ(countOf(item.contents["VN3_CashHoldem_0100_00000003.txt"], "\n\n"), 2000u);
    EXPECT_EQ(countOf(item.contents["VN3_CashOmaha_0200_00000005.txt"], "\n\n"), 2u);
    EXPECT_EQ(item.summaryNames,
              (std::vector<std::string>{"VN3_TourneySummary_Holdem_00000001.txt", "VN3_TourneySummary_Holdem_00000002.txt",
                                        "VN3_TourneySummary_Holdem_00000003.txt", "VN3_TourneySummary_Omaha_00000004.txt",
                                        "VN3_TourneySummary_Holdem_00000005.txt"}))
        << "ids 5, 250 and 1000 across empty windows, then omaha, then the second database";
    const std::string& five = item.contents["VN3_TourneySummary_Holdem_00000001.txt"];
    EXPECT_NE(five.find("\r\n\r\nPlace: 0, Player: Hero, Won: -$1,234.50,  Rebuys: 2, Rebuys Amt: $10.00,  Addons: 1, "
                        "Addons Amt: $5.00,  Satellite: true,\r\nPlace: 2, Player: Villain, Won: $0.00,\r\n"),
              std::string::npos)
        << five;
    EXPECT_NE(five.find("Buyin: $1,000.00\r\nFee: $100.00\r\nTable Type: 9 Max\r\n"), std::string::npos) << five;
    EXPECT_TRUE(has(record, "message:Extracted 4 of 4 summaries from " + first.name() + "...:log"));
    EXPECT_TRUE(has(record, "message:Extracted 1 of 1 summaries from " + second.name() + "...:log"));
    EXPECT_TRUE(has(record, "message:Finished extracting 12,000 Holdem Cash hands.:log"));
    EXPECT_EQ(starting(record, "message:").back(), "message:Free space error.:log");
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(PgGuiConvertDatabase, TheProgressLineFollowsTheImportAndTheDetectionThrottlesItsDetails)
{
    SourceDatabase source(sourceName("held"), "h2n.sql");
    HeldConverter item;
    item.handText = TestSupport::readFile(TestSupport::corpusDir() + "/" + kCash);
    SignalRecord record(item);
    configure(item, {source.name(), source.name()});
    item.start();
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.waiting.load(); }, 60000));
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    record.events.clear();

    item.notifyHandCount(1000);
    item.notifyDuplicateCount(5);
    item.notifyTourneySummary("", "", "", 0);
    item.notifyPercentChange(40);
    item.notifyBeginTourneyDetect();
    item.notifyPercentChange(10);
    item.notifyPercentChange(21);
    item.notifyPercentChange(40);
    item.notifyPercentChange(100);
    item.notifyPercentChange(5);
    item.notifyPercentChange(26);
    item.notifyBeginDBMaint();
    item.notifyError("Error:", "  something failed ", "ignored");
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_EQ(starting(record, "message:"),
              (std::vector<std::string>{
                  "message:Imported 1,000 of 1,234 hands and 0 of 2 tournament summaries...:log",
                  "message:Imported 1,005 of 1,234 hands and 0 of 2 tournament summaries...:log",
                  "message:Imported 1,005 of 1,234 hands and 1 of 2 tournament summaries...:log",
                  "message:Tournament detection: 0%:log",
                  "message:Tournament detection: 10%:nolog",
                  "message:Tournament detection: 21%:log",
                  "message:Tournament detection: 40%:nolog",
                  "message:Tournament detection: 100%:log",
                  "message:Tournament detection: 5%:nolog",
                  "message:Tournament detection: 26%:log",
                  "message:Database maintenance please wait...:log",
              }))
        << "a lower percentage (a new pass) starts the throttle again from 0";
    EXPECT_EQ(starting(record, "error:"), (std::vector<std::string>{"error:Error:   something failed"}))
        << "the two parts joined by a blank, trimmed at both ends";

    item.released = true;
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.completed(); }, 240000));
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_EQ(stored(), static_cast<int>(m_hands.size()));
    EXPECT_TRUE(has(record, "message:Hands imported, importing notes...:log"));
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(PgGuiConvertDatabase, CancellingAsksWhileTheImportRunsAndStopsTheExportAtItsNextCheck)
{
    SourceDatabase source(sourceName("held"), "h2n.sql");
    {
        HeldConverter item;
        item.handText = TestSupport::readFile(TestSupport::corpusDir() + "/" + kCash);
        SignalRecord record(item);
        configure(item, {source.name(), source.name()});
        item.start();
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.waiting.load(); }, 60000));
        // While the manual import runs the user is asked: No keeps it, Yes stops the import
        // only, and the run then goes on with its notes and its clean-up.
        ImportManual::m_inst.running.store(1);
        {
            MessageDialogDriver::Answers answers({wxNO});
            EXPECT_EQ(item.requestCancel(), 2);
            ASSERT_EQ(answers.boxes.size(), 1u);
            EXPECT_EQ(answers.boxes[0].caption, "Confirm Cancel");
            EXPECT_EQ(answers.boxes[0].message,
                      "Velvane is not finished importing the extracted hands.\n\nCanceling now will result in only "
                      "part of the hands being transferred.\n\nAre you sure you want to cancel?");
        }
        {
            MessageDialogDriver::Answers answers({wxYES});
            EXPECT_EQ(item.requestCancel(), 1);
        }
        ImportManual::m_inst.running.store(0);
        EXPECT_FALSE(item.cancelCompleted());
        item.released = true;
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.cancelCompleted(); }, 240000));
        GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
        EXPECT_FALSE(item.sawCancel.load()) << "the worker's own stop flag is not set";
        EXPECT_TRUE(has(record, "message:Hands imported, importing notes...:log"));
        EXPECT_EQ(starting(record, "message:").back(), "message:Conversion complete.:log");
        EXPECT_TRUE(leftInTmp().empty());
    }
    // Without an import running the export stops at its next check: no import, no notes.
    HeldConverter item;
    item.handText = TestSupport::readFile(TestSupport::corpusDir() + "/" + kCash);
    SignalRecord record(item);
    configure(item, {source.name(), source.name()});
    item.start();
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.waiting.load(); }, 60000));
    const int before = stored();
    EXPECT_EQ(item.requestCancel(), 0);
    EXPECT_TRUE(item.cancelCompleted());
    EXPECT_TRUE(item.sawCancel.load());
    GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    EXPECT_FALSE(has(record, "message:Hands imported, importing notes...:log"));
    EXPECT_TRUE(has(record, "message:Import complete.  Cleaning up...:log"));
    EXPECT_EQ(stored(), before) << "nothing more imported";
    EXPECT_TRUE(leftInTmp().empty()) << "the exported files are removed";
    EXPECT_EQ(item.requestCancel(), 0) << "no worker: stopped";
}
