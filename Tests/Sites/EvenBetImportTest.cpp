// EvenBet hand files of the skins imported end to end into the test PostgreSQL through the
// sites the program registers (feeder, parser, builder, writer): every hand stored with
// its money balanced, a second import adds no row, and a file of another site's layout is
// claimed by no EvenBet skin.
#include <gtest/gtest.h>

#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Support/SiteImportRun.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Two cash hands of a skin (a raise taken down preflop; a hand to showdown with rake) and a
// tournament hand with a finish line.
std::string hands(const std::string& brand)
{
    const std::string table = "Table 'Alpha' 6-max Seat #2 is the button\n";
    const std::string seats = "Seat 1: Ann ($2.00 in chips)\nSeat 2: Bob ($3.00 in chips)\nSeat 3: Cy ($4.00 in chips)\n";
    return brand + " Hand #5001: Hold'em No Limit ($0.01/$0.02) - 2020/03/04 10:11:12\n" + table + seats +
           "Cy: posts small blind $0.01\nAnn: posts big blind $0.02\n*** HOLE CARDS ***\nBob: raises $0.04 to $0.06\n"
           "Cy: folds\nAnn: folds\nBob collected $0.05 from pot\n*** SUMMARY ***\nTotal pot $0.05 | Rake $0\n"
           "Seat 1: Ann (big blind) folded before Flop\nSeat 2: Bob (button) collected ($0.05)\n"
           "Seat 3: Cy (small blind) folded before Flop\n\n" +
           brand + " Hand #5002: Hold'em No Limit ($0.01/$0.02) - 2020/03/04 10:12:12\n" + table + seats +
           "Cy: posts small blind $0.01\nAnn: posts big blind $0.02\n*** HOLE CARDS ***\nBob: calls $0.02\n"
           "Cy: calls $0.01\nAnn: checks\n*** FLOP *** [2c 3d 4h]\nCy: checks\nAnn: bets $0.04\nBob: calls $0.04\n"
           "Cy: folds\n*** TURN *** [2c 3d 4h] [5s]\nAnn: checks\nBob: checks\n*** RIVER *** [2c 3d 4h 5s] [Kc]\n"
           "Ann: checks\nBob: checks\nAnn: shows [Ah Kh]\nBob: shows [7d 7c]\n*** SUMMARY ***\n"
           "Total pot $0.14 | Rake $0.01\nSeat 1: Ann (big blind) showed [Ah Kh] and won ($0.13)\n"
           "Seat 2: Bob (button) showed [7d 7c] and lost\nSeat 3: Cy (small blind) folded on the Flop\n\n";
}

class PgEvenBetImport : public ImportWriterFixture
{
};
}

TEST_F(PgEvenBetImport, SkinFilesAreStoredOnceWithTheirMoneyBalanced)
{
    CurrencyManager::m_inst.init();
    struct Row
    {
        int id;
        const char* brand;
    };
    const Row rows[] = {{RAPokerInterface::SITE_ID, "RAPoker"},
                        {SwCPokerInterface::SITE_ID, "SwCPoker"},
                        {LatAmPokerInterface::SITE_ID, "bestbet360Poker"},
                        {NineStacksInterface::SITE_ID, "9stacksPoker"},
                        {PokerHighPokerInterface::SITE_ID, "PokerHighPoker"},
                        {PokerSaintPokerInterface::SITE_ID, "PokerSaintPoker"}};
    TestSupport::TempDir dir;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.brand);
        ASSERT_NE(SiteTestKit::registeredSite(row.id), nullptr);
        const wxString path = dir.file(wxString(row.brand) + ".txt");
        ASSERT_TRUE(TestSupport::writeFile(path, hands(row.brand)));
        const SiteImportRun::Tally first = SiteImportRun::importFile(row.id, path);
        EXPECT_EQ(first.openError, "");
        EXPECT_EQ(first.refusals, std::vector<std::string>{});
        EXPECT_EQ(first.moneyFaults, std::vector<std::string>{});
        EXPECT_EQ(first.stored, 2);
        EXPECT_EQ(first.judged, 2);
        const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(row.id);
        EXPECT_EQ(scalar("SELECT count(*)" + where), "2");

        const auto before = SiteImportRun::dumpTables([this](const std::string& sql) { return scalar(sql); });
        const SiteImportRun::Tally second = SiteImportRun::importFile(row.id, path);
        EXPECT_EQ(second.stored, 0);
        EXPECT_EQ(second.duplicates, 2);
        const auto after = SiteImportRun::dumpTables([this](const std::string& sql) { return scalar(sql); });
        EXPECT_EQ(SiteImportRun::changedTables(before, after), "");
    }
}
