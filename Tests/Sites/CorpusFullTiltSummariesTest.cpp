// The Full Tilt tournament summaries of the corpus through the site the program registers:
// every text summary gives its tournament (buy-in, prize pool, entrants) and its places,
// play-money and non-Hold'em/Omaha summaries are turned down with their messages, and a
// second import adds nothing.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Import/Xls.h"
#include "Import/Xls.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Support/SiteCorpusImport.h"
#include "Support/SiteImportRun.h"
#include "Support/TestSupport.h"

namespace
{
class CorpusFullTiltSummaries : public ImportWriterFixture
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

    static wxString folder() { return TestSupport::corpusDir() + "/fpdb/summaries/FTP/"; }

    static std::vector<wxString> files(const wxString& mask)
    {
        wxArrayString found;
        wxDir::GetAllFiles(folder(), &found, mask, wxDIR_FILES);
        found.Sort();
        return std::vector<wxString>(found.begin(), found.end());
    }
};
}

// Every text summary of the corpus: each gives its tournament or is turned down with its
// message, the tournaments carry their buy-ins, prize pools and entrants, the players their
// places, winnings, knockouts and satellite seats; a second import adds no row.
TEST_F(CorpusFullTiltSummaries, EverySummaryGivesItsTournamentOrIsRefused)
{
    struct Refusal
    {
        const char* file;
        const char* message;
    };
    const Refusal refusals[] = {
        {"10Game-USD-SnG-8-201404", "Only Holdem and Omaha tournaments are supported:"},
        {"27SD-USD-MTT-1-201303", "Only Holdem and Omaha tournaments are supported:"},
        {"27TD-USD-HUSnG-201101", "Only Holdem and Omaha tournaments are supported:"},
        {"3-Draw-Limit-USD-STT-2max", "Only Holdem and Omaha tournaments are supported:"},
        {"NLHE-USD-7Game-HUSnG", "Only Holdem and Omaha tournaments are supported:"},
        {"Razz-USD-SnG-2man", "Only Holdem and Omaha tournaments are supported:"},
        {"NLHE-9max-play-STT", "Play money summaries are not supported"},
        {"NLHE-play-250-MTT", "Play money summaries are not supported"},
        // Its hands are not in the corpus: the entries cannot be told apart.
        {"multi-entry", "Multi-Entry tournament summaries must be imported at the same time as hands."},
    };
    int stored = 0;
    for (const wxString& path : files("*.txt"))
    {
        const std::string name = wxFileName(path).GetFullName().utf8_string();
        SCOPED_TRACE(name);
        const SiteImportRun::Tally t = SiteImportRun::importFile(FullTiltHandHistory::SITE_ID, path);
        EXPECT_EQ(t.errors, 0) << (t.errorTexts.empty() ? std::string() : t.errorTexts[0]);
        const Refusal* refusal = nullptr;
        for (const Refusal& r : refusals)
            if (name.find(r.file) != std::string::npos)
                refusal = &r;
        if (!refusal)
        {
            EXPECT_EQ(t.summaries, 1);
            EXPECT_TRUE(t.refusals.empty()) << t.refusals[0];
            stored += t.summaries;
            continue;
        }
        EXPECT_EQ(t.summaries, 0);
        ASSERT_FALSE(t.refusals.empty());
        EXPECT_NE(t.refusals.back().find(std::string(path.utf8_string()) + ": "), std::string::npos) << t.refusals.back();
        EXPECT_NE(t.refusals.back().find(refusal->message), std::string::npos) << t.refusals.back();
    }
    EXPECT_EQ(count("tourney_summary"), stored);

    struct Tournament
    {
        const char* number;
        const char* summary; // buy-in+fee, prize pool, entrants, currency
    };
    const Tournament tournaments[] = {
        {"214976900", "2.00+0.25 18.00 9 USD"},
        // The bounty is taken out of the buy-in.
        {"123103916", "11.00+1.00 19151.00 1741 USD"},
        {"202181319", "1.00+0.15 1000.00 690 EUR"},
        // Matrix numbers carry their match.
        {"2446694470", "5.00+1.00 150.00 6 USD"},
        {"2446694474", "5.00+0.00 150.00 6 USD"},
        {"248089208", "10.00+1.00 17500.00 472 USD"},
        // Tournament money.
        {"245387176", "0.00+0.00 0.00 7500 USD"},
    };
    for (const Tournament& c : tournaments)
        EXPECT_EQ(scalar("SELECT amt_buyin || '+' || amt_fee || ' ' || amt_prize_pool || ' ' || cnt_players || ' ' || "
                         "currency FROM tourney_summary WHERE id_site = 300 AND tourney_no = '" + std::string(c.number) + "'"),
                  c.summary)
            << c.number;

    struct Result
    {
        const char* number;
        const char* player;
        const char* result; // place, winnings, satellite seat, knockouts
    };
    const Result results[] = {
        {"214976900", "Hero", "3 3.60 false 0"},
        {"214976900", "Player1", "1 9.00 false 0"},
        {"130659004", "Hero", "1 75.00 true 0"},
        {"205101700", "Hero", "1 33.00 true 0"},
        {"247044470", "Hero", "79 0.00 false 3"},
        {"248089208", "Hero", "37 61.25 false 0"},
        {"253843023", "Player3", "0 0.00 false 0"},
        {"253843023", "Hero", "4 0.00 false 0"},
    };
    for (const Result& c : results)
        EXPECT_EQ(scalar("SELECT r.val_finish || ' ' || r.amt_won || ' ' || r.flg_sat_seat || ' ' || r.val_bounty::int FROM "
                         "tourney_results r JOIN tourney_summary s ON s.id_tourney = r.id_tourney JOIN player p ON "
                         "p.id_player = r.id_player WHERE s.id_site = 300 AND s.tourney_no = '" + std::string(c.number) +
                         "' AND p.player_name = '" + c.player + "'"),
                  c.result)
            << c.number << " " << c.player;

    // The writer keeps the places of players it knows: a second pass adds the places of
    // players that later files made known, and no tournament; a third changes no row.
    for (const wxString& path : files("*.txt"))
        SiteImportRun::importFile(FullTiltHandHistory::SITE_ID, path);
    EXPECT_EQ(count("tourney_summary"), stored);
    const auto before = SiteImportRun::dumpTables([this](const std::string& q) { return scalar(q); });
    for (const wxString& path : files("*.txt"))
        SiteImportRun::importFile(FullTiltHandHistory::SITE_ID, path);
    EXPECT_EQ(SiteImportRun::dumpTables([this](const std::string& q) { return scalar(q); }), before);
}

// A multi-entry summary imported with the hands of its entries (one file, as the client's
// history folder holds them) gives one tournament per entry, each with its own place.
TEST_F(CorpusFullTiltSummaries, MultiEntrySummaryWithItsHandsGivesOneTournamentPerEntry)
{
    auto hand = [](int number, const std::string& entry, const std::string& time) {
        return "Full Tilt Poker Game #" + std::to_string(number) + ": $20 + $2 MiniFTOPS (" + entry +
               "), Table 1 - 10/20 - No Limit Hold'em - " + time + " ET - 2013/01/06\n"
               "Seat 1: Ann (1,500)\nSeat 2: Hero (1,500)\nAnn posts the small blind of 10\nHero posts the big blind of 20\n"
               "The button is in seat #1\n*** HOLE CARDS ***\nAnn folds\nUncalled bet of 10 returned to Hero\n"
               "Hero wins the pot (20)\n*** SUMMARY ***\nTotal pot 20 | Rake 0\nSeat 2: Hero (big blind) collected (20)\n\n";
    };
    const std::string text =
        hand(880001, "888001E1", "20:00:00") + hand(880002, "888001E2", "23:00:00") +
        "Full Tilt Poker Tournament Summary MiniFTOPS (888001) Hold'em No Limit (Multi-Entry)\nBuy-In: $20 + $2\n"
        "3 Entries\nTotal Prize Pool: $60\nTournament started: 2013/01/06 13:15:00 ET\n\n"
        "1: Hero, $40\n2: Ann, $20\n3: Hero\nHero finished in 1st place\n\n";
    TestSupport::TempDir dir;
    const wxString path = dir.file("FT20130106 MiniFTOPS.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, text));
    const SiteImportRun::Tally t = SiteImportRun::importFile(FullTiltHandHistory::SITE_ID, path);
    EXPECT_EQ(t.stored, 2);
    // The hands made both tournaments: the summaries complete them.
    EXPECT_EQ(t.refused, 0) << (t.refusals.empty() ? std::string() : t.refusals[0]);
    EXPECT_TRUE(t.warnings.empty()) << t.warnings[0];
    EXPECT_EQ(t.errors, 0) << (t.errorTexts.empty() ? std::string() : t.errorTexts[0]);
    EXPECT_EQ(scalar("SELECT string_agg(s.tourney_no || ' ' || r.val_finish || ' ' || r.amt_won, ', ' ORDER BY "
                     "s.tourney_no) FROM tourney_results r JOIN tourney_summary s ON s.id_tourney = r.id_tourney JOIN "
                     "player p ON p.id_player = r.id_player WHERE s.id_site = 300 AND p.player_name = 'Hero'"),
              "888001E1 3 0.00, 888001E2 1 40.00");
    const int tourneys = count("tourney_summary");
    SiteImportRun::importFile(FullTiltHandHistory::SITE_ID, path);
    EXPECT_EQ(count("tourney_summary"), tourneys);
}

// The corpus workbook read as "Get Hands From Disk" reads it: converted to "^" rows by the
// import's spreadsheet reader, then fed through the registered site. Its one tournament is
// a mixed game, which the summary reader turns down by name.
TEST_F(CorpusFullTiltSummaries, ConvertedWorkbookIsReadUnderItsColumnNames)
{
    const std::vector<wxString> workbooks = files("*.xls");
    ASSERT_FALSE(workbooks.empty());
    for (const wxString& path : workbooks)
    {
        const wxString converted = Xls::xlsToCsv(path, "^");
        ASSERT_FALSE(converted.empty()) << path.utf8_string();
        const SiteImportRun::Tally t = SiteImportRun::importFile(FullTiltHandHistory::SITE_ID, converted);
        wxRemoveFile(converted);
        EXPECT_EQ(t.errors, 0) << (t.errorTexts.empty() ? std::string() : t.errorTexts[0]);
        ASSERT_EQ(t.refusals.size(), 1u);
        EXPECT_NE(t.refusals[0].find("Only Holdem and Omaha tournaments are supported:Full Tilt Poker Tournament Summary "
                                     "$200 + $10 Heads Up Sit & Go Sit & Go (3795352) Single-HORSE"),
                  std::string::npos)
            << t.refusals[0];
    }
}
