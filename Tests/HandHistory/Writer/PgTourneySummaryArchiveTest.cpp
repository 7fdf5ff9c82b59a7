// Tournament summaries imported in bulk through the registered PokerStars site: the rows the
// corpus's summary files and generated archives leave behind, compared table by table with
// the rows the writer stored before it wrote summaries in batches; a second import of the
// same files changes no row and counts every summary as a duplicate.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <wx/strconv.h>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "HandHistory/Writer/TourneySummaryArchive.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteImportRun.h"

namespace
{
using SiteImportRun::Tally;

// The digests of the tables as the writer left them when each summary's statements ran on
// their own (row count and md5 of the sorted rows); tables not named here stay empty or as
// the schema script makes them, and must not change either.
struct Expected
{
    const char* table;
    const char* digest;
};

// The opening of a file as the manual import shows it to the sites to find its reader.
wxString leadingText(const wxString& path)
{
    const std::string head = TestSupport::readFile(path).substr(0, 8192);
    wxString text = wxString::FromUTF8(head.data(), head.size());
    if (text.empty() && !head.empty())
        text = wxString(head.data(), wxCSConv("CP1252"), head.size());
    return text;
}

// One file imported in manual mode through the registered PokerStars site, as the import
// page reads it: the parser is asked whether it reads the file (which sets it up for the
// file's form, such as the archive page) before the feeder hands it the lines.
Tally importSummaries(const wxString& path)
{
    Tally tally;
    SiteInterface* site = SiteTestKit::registeredSite(PokerStarsHandHistory::SITE_ID);
    if (!site)
        return tally;
    SmartPointer<HandHistory> parser = site->getHandHistory();
    SmartPointer<HandHistoryFeeder> feeder = site->getHandHistoryFeeder();
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    EXPECT_TRUE(parser->supportsHistory(path, leadingText(path))) << SiteImportRun::utf8(path);
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SiteImportRun::ImportRun run = SiteImportRun::begin(false, builder, parser.get());
    parser->setFileName(path);
    parser->initFile(path);
    wxString error;
    if (!feeder->loadFile(path, true, error))
        tally.openError = SiteImportRun::utf8(error);
    else
    {
        while (!feeder->isComplete() && feeder->canProcessNow())
        {
            feeder->process(parser.get());
            SiteImportRun::dispatch(*run, tally);
        }
        feeder->closeFile();
    }
    SiteImportRun::finish(run, tally);
    return tally;
}

const Expected kExpected[] = {
    {"lookup_actions", "1 afeb815bc605fd021c746aeb43e62e6a"},
    {"lookup_hand_ranks", "319 d93782ae078c58c93e6c165db4f6b2b2"},
    {"lookup_hole_cards", "3809 d58192dd10d4e77fc17af0b3e54b91db"},
    {"lookup_positions", "54 0cb82dc3dcaf941c4ccaa349aa8fba98"},
    {"lookup_suits_omaha", "1 afeb815bc605fd021c746aeb43e62e6a"},
    {"lookup_tourney_type", "1 d5cf275e87244b4145224b7d9dbcf651"},
    {"player", "3285 45f03509479f1d4ad292e43283d78446"},
    {"settings", "7 7aa494f6a5d3f32082636e70e75d1159"},
    {"tourney_results", "10706 d0cf5dc1b4e7d752c012fb17dbafb128"},
    {"tourney_summary", "595 b28b542e2b115cbaab9737e4774b32ae"},
    {"tourney_table_type", "1 f35a9ebc98e16cdb99f7f1d3a05ecb71"},
};
} // namespace

class PgTourneySummaryArchiveTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_folder = TourneySummaryArchive::summaryFolder();
        if (m_folder.empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    }

    std::map<std::string, std::string> dump()
    {
        return SiteImportRun::dumpTables([this](const std::string& sql) { return scalar(sql); });
    }

    // Every summary file of the corpus, then a text archive and an archive page made of
    // them, imported one file per run as the import page reads them; the tallies summed.
    Tally importAll()
    {
        Tally sum;
        std::vector<wxString> paths = TourneySummaryArchive::summaryFiles(m_folder);
        const wxString text = m_made.file("generated-summaries.txt");
        const wxString page = m_made.file("generated-archive.htm");
        if (!wxFileExists(text))
        {
            EXPECT_TRUE(TestSupport::writeFile(text, TourneySummaryArchive::textArchive(m_folder, 300, 2000000000LL)));
            EXPECT_TRUE(TestSupport::writeFile(page, TourneySummaryArchive::archivePage(m_folder, 300, 3000000000LL)));
        }
        paths.push_back(text);
        paths.push_back(page);
        for (const wxString& path : paths)
        {
            const Tally one = importSummaries(path);
            EXPECT_TRUE(one.openError.empty()) << one.openError;
            std::printf("%s: %d summaries, %d duplicates, %d refused, %d errors\n",
                        SiteImportRun::utf8(path.AfterLast('/')).c_str(), one.summaries, one.duplicates, one.refused,
                        one.errors);
            sum.summaries += one.summaries;
            sum.duplicates += one.duplicates;
            sum.stored += one.stored;
            sum.errors += one.errors;
            for (const std::string& e : one.errorTexts)
                sum.errorTexts.push_back(SiteImportRun::utf8(path.AfterLast('/')) + ": " + e);
        }
        return sum;
    }

    wxString m_folder;
    TestSupport::TempDir m_made;
};

TEST_F(PgTourneySummaryArchiveTest, CorpusAndGeneratedArchivesStoreTheRowsOfOneStatementAtATime)
{
    const Tally first = importAll();
    std::string errors;
    for (const std::string& e : first.errorTexts)
        errors += e + "\n";
    EXPECT_EQ(first.errors, 0) << errors;
    EXPECT_EQ(first.summaries, 596);
    EXPECT_EQ(first.duplicates, 0);

    const std::map<std::string, std::string> after = dump();
    std::map<std::string, std::string> wanted;
    for (const auto& [table, digest] : after)
        wanted[table] = digest.substr(0, 2) == "0 " ? digest : "(not listed)";
    for (const Expected& e : kExpected)
        wanted[e.table] = e.digest;
    for (const auto& [table, digest] : wanted)
    {
        const auto found = after.find(table);
        EXPECT_EQ(found == after.end() ? std::string("(missing)") : found->second, digest) << table;
    }

    // The same files again. Players that later summaries stored (their own entries) are
    // known now: eight corpus summaries give them the results they could not have before,
    // as they always did, and write nothing else; every other summary is a duplicate.
    const Tally second = importAll();
    EXPECT_EQ(second.errors, 0);
    EXPECT_EQ(second.summaries, 8);
    EXPECT_EQ(second.duplicates, first.summaries - 8);
    const std::map<std::string, std::string> again = dump();
    EXPECT_EQ(SiteImportRun::changedTables(after, again),
              "tourney_results (10706 d0cf5dc1b4e7d752c012fb17dbafb128 -> 10767 898ea734020c6e1298fe6aaa60850939) ");

    // A third time nothing is new, and no row changes. Two corpus files are summaries of
    // one tournament (#406766863) told apart: each sets back what the other gave, so they
    // are written again; every other summary is a duplicate.
    const Tally third = importAll();
    EXPECT_EQ(third.errors, 0);
    EXPECT_EQ(third.summaries, 2);
    EXPECT_EQ(third.duplicates, first.summaries - 2);
    EXPECT_EQ(SiteImportRun::changedTables(again, dump()), "");
}

TEST_F(PgTourneySummaryArchiveTest, ARefusedBatchLosesNoCommittedOneAndNamesEachOfItsTournaments)
{
    // An archive page of 800 tournaments, written in batches of 500 summaries; the server
    // refuses the 601st tournament, in the second batch.
    const long long first = 5000000000LL;
    const wxString page = m_made.file("refused-archive.htm");
    ASSERT_TRUE(TestSupport::writeFile(page, TourneySummaryArchive::archivePage(m_folder, 800, first)));
    exec("CREATE FUNCTION refuse_tourney() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
         "'tournament refused'; END $$;");
    exec("CREATE TRIGGER refuse BEFORE INSERT ON tourney_summary FOR EACH ROW WHEN (NEW.tourney_no = '" +
         std::to_string(first + 600) + "') EXECUTE FUNCTION refuse_tourney();");

    const Tally tally = importSummaries(page);
    EXPECT_EQ(tally.summaries, 500);
    ASSERT_EQ(tally.errors, 300);
    // Each summary of the refused batch is named by its tournament, in order.
    for (int n = 0; n < 300; ++n)
    {
        const std::string& text = tally.errorTexts[static_cast<size_t>(n)];
        EXPECT_NE(text.find("tournament refused"), std::string::npos) << text;
        // The server's reason, not the batch's statements.
        EXPECT_LT(text.size(), 300u) << text.substr(0, 300);
        const std::string number = "(Tournament #" + std::to_string(first + 500 + n) + ")";
        EXPECT_EQ(text.substr(text.size() - number.size()), number) << text;
    }
    // The first batch is stored whole, nothing of the second.
    EXPECT_EQ(scalar("SELECT count(*) || ' ' || min(tourney_no) || ' ' || max(tourney_no) FROM tourney_summary"),
              "500 " + std::to_string(first) + " " + std::to_string(first + 499));
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_results r WHERE NOT EXISTS (SELECT 1 FROM tourney_summary t "
                     "WHERE t.id_tourney = r.id_tourney)"),
              "0");

    // Once the server takes them, the refused summaries are stored by the next import, and
    // the stored ones are duplicates.
    exec("DROP TRIGGER refuse ON tourney_summary");
    const Tally again = importSummaries(page);
    EXPECT_EQ(again.errors, 0) << (again.errorTexts.empty() ? "" : again.errorTexts[0]);
    EXPECT_EQ(again.summaries, 300);
    EXPECT_EQ(again.duplicates, 500);
    EXPECT_EQ(count("tourney_summary"), 800);
}

TEST_F(PgTourneySummaryArchiveTest, AHandAfterItsSummaryInOneRunJoinsTheStoredTournament)
{
    // The summary is gathered into a batch; the hand after it must find it stored.
    const std::string summary = "PokerStars Tournament #3500000001, No Limit Hold'em\n"
                                "Buy-In: $10.00/$1.00 USD\n3 players\nTotal Prize Pool: $30.00 USD\n"
                                "Tournament started 2024/03/05 18:50:00 ET\n"
                                "Tournament finished 2024/03/05 19:30:00 ET\n"
                                "  1: Ann (Germany), $30.00 (100%)\n  2: Cy (France),\n  3: Bob (Spain),\n\n"
                                "You finished in 1st place.\n\n\n";
    const wxString path = m_made.file("summary-then-hand.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, summary + ImportRowsTest::kTourney + "\n\n\n"));
    const Tally tally = importSummaries(path);
    EXPECT_EQ(tally.errors, 0) << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
    EXPECT_EQ(tally.summaries, 1);
    EXPECT_EQ(tally.stored, 1);
    EXPECT_EQ(rows("SELECT t.tourney_no, t.amt_buyin, t.amt_fee, t.cnt_players FROM tourney_summary t JOIN "
                   "tourney_hand_summary h ON h.id_tourney = t.id_tourney"),
              "3500000001,10.00,1.00,3");
    // The hand's players join the tournament, and the summary, read again at the end of
    // the run, gives them their places as when the hand comes first.
    EXPECT_EQ(rows("SELECT p.player_name, r.val_finish FROM tourney_results r JOIN player p ON p.id_player = "
                   "r.id_player ORDER BY p.player_name"),
              "Ann,1|Bob,3|Cy,2");
}

TEST_F(PgTourneySummaryArchiveTest, ARefusedBatchLeavesNoResultWithoutItsPlayer)
{
    // Text summaries name their players; the first batch, whose summaries first name
    // them, is refused, and later batches give the same players their results.
    const long long first = 6000000000LL;
    const wxString text = m_made.file("refused-summaries.txt");
    ASSERT_TRUE(TestSupport::writeFile(text, TourneySummaryArchive::textArchive(m_folder, 700, first)));
    exec("CREATE FUNCTION refuse_tourney() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
         "'tournament refused'; END $$;");
    exec("CREATE TRIGGER refuse BEFORE INSERT ON tourney_summary FOR EACH ROW WHEN (NEW.tourney_no = '" +
         std::to_string(first + 3) + "') EXECUTE FUNCTION refuse_tourney();");

    const Tally tally = importSummaries(text);
    EXPECT_EQ(tally.errors, 500);
    EXPECT_GT(tally.summaries, 0);
    EXPECT_EQ(count("tourney_summary"), tally.summaries);
    // Every result row names a stored player, and no player is stored twice.
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_results r WHERE NOT EXISTS (SELECT 1 FROM player p WHERE "
                     "p.id_player = r.id_player) OR NOT EXISTS (SELECT 1 FROM player p WHERE p.id_player = "
                     "r.id_player_real)"),
              "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT id_site, player_name_search FROM player GROUP BY 1, 2 HAVING "
                     "count(*) > 1) twice"),
              "0");
    EXPECT_GT(count("tourney_results"), 0);
}
