// The other tracker's statistic names in this program's names: the conversion table of a
// small hand-written file, the QM rules against the catalogue, and the shipped table
// against the shipped catalogue.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Core/FileFunctions.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Hud/Hm2StatConversion.h"
#include "LayoutFixtures.h"

namespace
{
// Converts names through a small fixture table and through the shipped one, and compares the
// results as exact strings. The fixture tests work on the process-wide catalogue: SetUp installs
// two sections without statistics, addStat puts in what a case needs, and TearDown leaves empty
// sets behind. The test of the shipped table instead links that table into its own folders, loads
// a separate catalogue, and looks up there the statistic that each table line names.
Array<StatManager::st_section> sections(bool any)
{
    Array<StatManager::st_section> set;
    if (any)
        for (const char* name : {"Cash Player", "Tournament Player"})
        {
            StatManager::st_section section;
            section.m_name = section.m_name2 = name;
            set.add(section);
        }
    return set;
}

class LayoutExchangeHm2 : public ::testing::Test
{
protected:
    void SetUp() override { StatManager::inst()->installSets(sections(true), sections(true), sections(true)); }
    void TearDown() override { StatManager::inst()->installSets(sections(false), sections(false), sections(false)); }

    // The name is what counts here, so the value is the constant "1" and no column has to be added
    // first.
    void addStat(const char* section, const char* name)
    {
        StatManager::inst()->addStat(section, name, "", "", name, "1", "", "", 40, 0, 0);
    }

    TestSupport::LoggedUserFolder folder;
    // Declared after folder, so the log folder is in place before the table is read. Each test
    // reads the fixture file anew.
    const Hm2StatConversion table{wxString(VN_SOURCE_DIR) + "/Tests/Hud/Fixtures/StatConversion.dat"};
};
} // namespace

TEST_F(LayoutExchangeHm2, TheTableMapsItsSourceNamesTheEarlierLineFirst)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"HM_A", "VPIP\tPOS:[BTN]"}, // the position suffix after a tab; the later line loses
        {"HM_B", "VPIP\tPOS:[BTN]"},
        {"HM_C", "PFR"},
        {"hm_c", "PFR"},             // the second look ignores case
        {"HM_D", "HM_D"},            // four fields: ignored
        {"HM_G", "Fold to Steal"},   // empty fields between tabs are skipped
        {"HM_H", "Fold to Steal"},
        {"Unknown", "Unknown"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(table.convert("Cash Player", row.name), row.expected);
    }
    const std::vector<wxString> lines = folder.logged("LayoutManager");
    // "Unknown" is the last row of the table above, so its message has to be the last line logged.
    // A new row that also logs belongs before it.
    EXPECT_EQ(lines.back(), "Was not able to find HM3 mapping for stat 'Unknown'");
}

TEST_F(LayoutExchangeHm2, QmNamesAreTriedRuleByRuleInTheProfilesOwnCategory)
{
    // Each row gives the single statistic that exists, the section it is in, and the name that the
    // conversion must then find.
    const struct
    {
        const char* stat;
        const char* section;
        const char* expected;
    } cases[] = {
        {"QM.threebet_percent.Stat", "Cash Player", "QM.threebet_percent.Stat"},
        {"QM.threebet_%.Stat", "Cash Player", "QM.threebet_%.Stat"},
        {"QM.3bet_%.Stat", "Cash Player", "QM.3bet_%.Stat"},
        {"QM.3bet %.Stat", "Cash Player", "QM.3bet %.Stat"},
        {"QM.3bet %.Stat", "Tournament Player", "QM.threebet_percent"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.stat) + " in " + row.section);
        // Starts again from sections without statistics; otherwise a spelling added by an earlier
        // row would be found first.
        StatManager::inst()->installSets(sections(true), sections(true), sections(true));
        addStat(row.section, row.stat);
        // The question is the same for each row: the rules go from "percent" to "%", from "three"
        // to "3" and from the underscore to a blank. In the last row the statistic exists just for
        // tournaments, so a cash conversion returns the name unchanged.
        EXPECT_EQ(table.convert("Cash Player", "QM.threebet_percent"), row.expected);
    }
    const std::vector<wxString> lines = folder.logged("LayoutManager");
    // The message names the last spelling tried, not the name that was asked for.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Could not map QM stat: QM.3bet %.Stat"), lines.end());
}

TEST(LayoutExchangeHm2Shipped, TheShippedTableNamesStatisticsOfTheShippedCatalogue)
{
    LayoutFixtures::Folders folders;
    folders.linkShippedCatalogue();
    const std::string source = std::string(VN_SOURCE_DIR) + "/Data/StatConversion.dat";
    const std::string target = std::string((folders.appFolder() + "/Data/StatConversion.dat").utf8_str());
    // Puts the shipped table into the test's application folder, ahead of the convertHm2Stat calls
    // at the end.
    ASSERT_EQ(symlink(source.c_str(), target.c_str()), 0);
    StatManager catalogue("shipped");
    catalogue.loadStats();
    const wxString text = wxReadFile(wxString::FromUTF8(source));
    int lines = 0;
    for (const wxString& line : wxTokenize(text, "\r\n", false))
    {
        // Three fields are required because the conversion ignores a line with four, and such a
        // line would have no effect in the program.
        const Array<wxString> fields = wxTokenize(line, "\t", false);
        ASSERT_EQ(fields.getCount(), 3) << line;
        // The first field may carry a suffix after a bar, which is not part of the statistic's
        // name. Without a bar BeforeFirst returns the whole field.
        const wxString stat = fields[0].BeforeFirst('|');
        // A table line names no section, so its statistic has to exist for both kinds.
        EXPECT_TRUE(catalogue.hasStat("Cash Player", stat)) << stat;
        EXPECT_TRUE(catalogue.hasStat("Tournament Player", stat)) << stat;
        ++lines;
    }
    // Keeps the test from passing on an empty or unreadable table, for which the loop would check
    // nothing.
    EXPECT_GE(lines, 5);
    EXPECT_EQ(convertHm2Stat("Cash Player", "VP$IP"), "VPIP");
    EXPECT_EQ(convertHm2Stat("Cash Player", "VP$IP Button"), "VPIP\tPOS:[BTN]");
    EXPECT_EQ(convertHm2Stat("Cash Player", "fold to flop cbet"), "Fold to F CBet");
}
