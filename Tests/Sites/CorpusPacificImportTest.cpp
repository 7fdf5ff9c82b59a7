// The 888 corpus through the site the program registers: every cash and tournament hand
// file of the brands the client writes ("Cassava", "888poker", "888.ro", "888poker.ca-on"),
// and every tournament summary, read with the shipped content file "888.cfg".
#include <gtest/gtest.h>

#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteCorpusImport.h"

namespace
{
// The shipped brand list, as the content updater installs it at start.
class PacificContentFile : public testing::Environment
{
public:
    void SetUp() override { PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg"); }
};

const testing::Environment* const g_content = testing::AddGlobalTestEnvironment(new PacificContentFile);

SiteCorpus pacificHands()
{
    return SiteCorpus{"Pacific",
                      PacificHandHistory::SITE_ID,
                      {"fpdb/cash/PacificPoker/Flop", "fpdb/tour/PacificPoker/Flop"},
                      {"***** Cassava Hand History for Game", "***** 888poker Hand History for Game",
                       "***** 888.ro Hand History for Game", "***** 888poker.ca-on Hand History for Game",
                       "***** 888poker Snap Poker Hand History for Game"},
                      {// The Swedish and the Polish clients write card names of their own ("Knh", "8Pik",
                       // and "Dd" for the queen, which only the builder finds wrong).
                       {"Swedish", ""},
                       {"non.english.post.both", "Unable to locate player cards"},
                       // The Dutch client writes "H" (heer) for the king.
                       {"dutch", "Invalid down cards"},
                       // An observer's copy with a garbled flop card ("Kns").
                       {"observed.hand", "Invalid flop line encountered: "},
                       // The big blind folds before posting: the hand was cancelled.
                       {"cancelled.hand", "Big Blind not posted"},
                       // Every seat without a name.
                       {"blank.player.names", "Duplicate player"},
                       // The anonymised copies lost the date of the hand.
                       {"space.delimiter", "Invalid date specified in hand history"},
                       {"BLAST", "Invalid date specified in hand history"},
                       // Nobody collects the pot.
                       {"no.pot.awarded", "Encountered unexpected end of hand history."},
                       // The winner collects less than he put in: the builder takes more rake
                       // than a winner's profit for a mistake.
                       {"rake.greater.than.25.pct", "Invalid pot size[3]"},
                       // The client's collect line is short of the all-in pot.
                       {"all.in.blind.bad.pot", "Invalid pot size/winnings"}},
                      {}};
}

}

INSTANTIATE_TEST_SUITE_P(CorpusPacific, CorpusSiteImport, testing::Values(pacificHands()), SiteCorpus::testName);

namespace
{
class CorpusPacificSummaries : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CurrencyManager::m_inst.init();
    }
};
}

// Every summary file read by the parser gives its tournament, buy-in, rebuy and add-on
// prices and the hero's place and winnings.
TEST_F(CorpusPacificSummaries, EverySummaryFileGivesItsTournamentBuyInAndPlace)
{
    struct Case
    {
        const char* file;
        std::vector<const char*> events;
    };
    const Case cases[] = {
        {"NLHE-FREE-MTT-$75Freeroll20120217-Summary.txt",
         {"onTnySumBegin('36216773', false, false, false, true, false)", "onTnySumBuyin('$0', '$0', false)",
          "onTnySumPlace('Hero', 71, 0.3, false, 0, false)", "onTnySumEnd()"}},
        {"NLHE-MTT-EUR-0.01-201206.freeroll.buyin.summary.txt",
         {"onTnySumBegin('38955860', false, false, false, true, false)",
          "onTnySumBuyin('\xe2\x82\xac" "0.01', '', false)", "onTnySumPlace('Hero', 93, 1.2, false, 0, false)"}},
        {"NLHE-USD-MTT-3-201111.real.money.txt",
         {"onTnySumBuyin('$3', '$0.30', false)", "onTnySumPlayerCount(315)",
          "onTnySumPlace('Hero', 46, 0, false, 0, false)"}},
        {"NLHE-USD-MTT-3.15-201111.rebuys.addons.txt",
         {"onTnySumBuyin('$3.15', '$0.35', false)", "onTnySumRebuy(3.15)", "onTnySumAddon(3.15)",
          "onTnySumRebuys('Hero', 1, 3.15, 0, false)", "onTnySumAddons('Hero', 1, 3.15, 0)",
          "onTnySumPlace('Hero', 59, 0, false, 0, false)"}},
        {"NLHE-USD-MTT-5-201111.cashed.txt",
         {"onTnySumBuyin('$5', '$0.50', false)", "onTnySumPlace('Hero', 7, 50.8, false, 0, false)"}},
    };
    const wxString folder = TestSupport::corpusDir() + "/fpdb/summaries/PacificPoker/";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        PacificHandHistory parser;
        const wxString path = folder + c.file;
        const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
        ASSERT_TRUE(parser.supportsHistory(c.file, text));
        ParseEventRecorder recorder(parser);
        wxString error;
        ASSERT_TRUE(feedFile(parser, path, error)) << error.utf8_string();
        const wxString all = recorder.text();
        for (const char* expected : c.events)
            EXPECT_TRUE(all.Contains(wxString::FromUTF8(expected))) << expected << "\n" << all.utf8_string();
        EXPECT_TRUE(recorder.eventsNamed("onError").empty()) << all.utf8_string();
    }
}

// The summaries carry no dates: a summary completes a tournament its hands brought in, and a
// summary of a tournament without hands is turned down with the writer's word. A second
// import adds nothing.
TEST_F(CorpusPacificSummaries, SummariesCompleteTheTournamentsOfTheirHands)
{
    const wxString corpus = TestSupport::corpusDir() + "/fpdb/";
    for (const char* hands : {"tour/PacificPoker/Flop/NLHE-FREE-MTT-$75Freeroll20120217.txt",
                              "tour/PacificPoker/Flop/NLHE-MTT-EUR-0.01-201206.freeroll.buyin.hands.txt"})
        EXPECT_GT(SiteImportRun::importFile(PacificHandHistory::SITE_ID, corpus + hands).stored, 0) << hands;

    struct Case
    {
        const char* file;
        const char* tourney;
        const char* result; // place, winnings; empty: turned down
    };
    const Case cases[] = {
        {"NLHE-FREE-MTT-$75Freeroll20120217-Summary.txt", "36216773", "71 0.30"},
        {"NLHE-MTT-EUR-0.01-201206.freeroll.buyin.summary.txt", "38955860", "93 1.20"},
        {"NLHE-USD-MTT-5-201111.cashed.txt", "34471039", ""},
    };
    const wxString folder = corpus + "summaries/PacificPoker/";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const SiteImportRun::Tally t = SiteImportRun::importFile(PacificHandHistory::SITE_ID, folder + c.file);
        EXPECT_EQ(t.refused, 0) << (t.refusals.empty() ? std::string() : t.refusals[0]);
        const std::string result =
            scalar("SELECT r.val_finish || ' ' || r.amt_won FROM tourney_results r JOIN tourney_summary s ON "
                   "s.id_tourney = r.id_tourney JOIN player p ON p.id_player = r.id_player WHERE s.id_site = 900 "
                   "AND s.tourney_no = '" + std::string(c.tourney) + "' AND p.player_name = 'Hero'");
        if (*c.result)
        {
            EXPECT_EQ(t.summaries, 1);
            EXPECT_EQ(t.errors, 0) << (t.errorTexts.empty() ? std::string() : t.errorTexts[0]);
            EXPECT_EQ(result, c.result);
        }
        else
        {
            ASSERT_EQ(t.errors, 1);
            EXPECT_NE(t.errorTexts[0].find("Tournament has an invalid start or end time."), std::string::npos);
            EXPECT_EQ(result, "");
        }
    }
    const int tourneys = count("tourney_summary");
    const int results = count("tourney_results");
    for (const Case& c : cases)
        SiteImportRun::importFile(PacificHandHistory::SITE_ID, folder + c.file);
    EXPECT_EQ(count("tourney_summary"), tourneys);
    EXPECT_EQ(count("tourney_results"), results);
}
