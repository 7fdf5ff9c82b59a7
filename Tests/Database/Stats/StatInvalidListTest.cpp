// The invalid-statistics list: "InvalidStatistics.vn4" read from the user folder, and
// the listed statistics checked again against the definitions just read.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Settings/Options.h"
#include "Database/LogCapture.h"
#include "Database/Stats/StatManager.h"
#include "Support/TestSupport.h"

namespace
{
using Invalid = StatManager::st_invalid;

std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Expressions stand in the file as Base64, whose alphabet has neither tab nor line break, so an
// expression cannot split its own line.
std::string b64(const char* utf8)
{
    return u(vnxBase64Encode(Buffer(wxString::FromUTF8(utf8))));
}

// Makes one text of a list. An entry without any content shows as "[||]", which keeps it apart
// from an empty list, shown as "".
std::string entries(const Array<Invalid>& list)
{
    std::string out;
    for (const Invalid& entry : list)
        out += "[" + u(entry.m_section) + "|" + u(entry.m_name) + "|" + u(entry.m_expr) + "]";
    return out;
}

class StatInvalidList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Array<StatManager::st_section> set;
        StatManager::st_section section;
        section.m_name = section.m_name2 = "Cash Player";
        set.add(section);
        // The section has to exist in the sets before the columns are added to it. The two columns
        // then let the expressions in the tests refer to known names.
        m_stats.installSets(set, set, set);
        m_stats.addColumn("Cash Player", "cnt_hands", "sum(1)", false, "", "", 3, StatManager::FLAG_BUILTIN);
        m_stats.addColumn("Cash Player", "cnt_vpip", "sum(2)", false, "", "", 3, StatManager::FLAG_BUILTIN);
    }
    wxString path() const { return Options::getUserDataDirectory() + "/InvalidStatistics.vn4"; }
    // Compares whole lines including the component in brackets, so the expected texts carry that
    // prefix.
    bool logged(const std::string& line) const
    {
        const std::vector<std::string> lines = m_log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    LogCapture m_log; // also the user folder
    // Declared after m_log, so the log capture and the user folder are in place before the
    // catalogue is constructed and until it is destroyed.
    StatManager m_stats{"Invalid"};
};
} // namespace

// The first line gives the number of columns and of statistics; the column lines follow, then
// those of the statistics, each with section, name and encoded expression separated by tabs. The
// counts set the size of the lists, so a missing or incomplete line leaves an empty entry in its
// place. A first line that is not two numbers, or counts the file cannot hold, give two empty
// lists.
TEST_F(StatInvalidList, FileIsReadIntoBothLists)
{
    const std::string good1 = "Cash Player\tcnt_hands\t" + b64("sum(1)") + "\n";
    const std::string good2 = "Cash Player\tcnt_vpip\t" + b64("sum(é)") + "\n";
    const std::string stat = "Cash Player\tVPIP\t" + b64("cnt_vpip / cnt_hands") + "\n";
    const struct
    {
        const char* what;
        std::string file;
        const char* columns;
        const char* stats;
    } rows[] = {
        {"two columns and a statistic", "2, 1\n" + good1 + good2 + stat,
         "[Cash Player|cnt_hands|sum(1)][Cash Player|cnt_vpip|sum(é)]", "[Cash Player|VPIP|cnt_vpip / cnt_hands]"},
        {"the statistic's line missing", "2, 1\n" + good1 + good2, "[Cash Player|cnt_hands|sum(1)][Cash Player|cnt_vpip|sum(é)]",
         "[||]"},
        {"blank lines are no lines", "\n2, 1\n\n" + good1 + "\n" + good2 + stat,
         "[Cash Player|cnt_hands|sum(1)][Cash Player|cnt_vpip|sum(é)]", "[Cash Player|VPIP|cnt_vpip / cnt_hands]"},
        {"a line of two fields stays empty", "1, 1\nCash Player\tcnt_hands\n" + stat, "[||]",
         "[Cash Player|VPIP|cnt_vpip / cnt_hands]"},
        {"a first line without a comma", "2\n" + good1 + good2, "", ""},
        {"a first line of three parts", "1, 0, 1\n" + good1, "", ""},
        {"counts far beyond the file's lines", "2000000000, 2000000000\n" + good1 + stat, "", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Every row starts from empty lists, so no entry of the row before can pass for one that
        // was read.
        m_stats.setInvalidLists(Array<Invalid>(), Array<Invalid>());
        ASSERT_TRUE(TestSupport::writeFile(path(), row.file));
        m_stats.readInvalidStats();
        EXPECT_EQ(entries(m_stats.getInvalidColumns()), row.columns);
        EXPECT_EQ(entries(m_stats.getInvalidStats()), row.stats);
    }

    // A file without any line, or no file, keeps the lists the catalogue holds.
    for (const char* file : {static_cast<const char*>("\n\n"), static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(file ? "empty file" : "no file");
        Array<Invalid> kept;
        kept.add(Invalid{"Cash Player", "cnt_hands", "sum(1)"});
        // Filled lists this time: only then can keeping them be told from clearing them.
        m_stats.setInvalidLists(kept, kept);
        if (file)
        {
            ASSERT_TRUE(TestSupport::writeFile(path(), file));
        }
        else
            wxRemoveFile(path());
        m_stats.readInvalidStats();
        EXPECT_EQ(entries(m_stats.getInvalidColumns()), "[Cash Player|cnt_hands|sum(1)]");
        EXPECT_EQ(entries(m_stats.getInvalidStats()), "[Cash Player|cnt_hands|sum(1)]");
    }
}

TEST_F(StatInvalidList, ListedStatisticsAreCheckedAgainstTheirNewDefinitions)
{
    // The current definitions, against which the list is held below: VPIP and Same are equal to
    // their listed expressions, Fixed and Still have new ones.
    m_stats.addStat("Cash Player", "VPIP", "", "", "", "cnt_vpip + cnt_hands", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "Same", "", "", "", "cnt_hands +", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "Fixed", "", "", "", "cnt_hands * 2", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "Still", "", "", "", "nosuchfunc(cnt_hands)", "", "", 0, 0, StatManager::FLAG_BUILTIN);

    Array<Invalid> columns;
    columns.add(Invalid{"Cash Player", "cnt_hands", "sum(9)"}); // still invalid
    // The empty expression is what marks a column as repaired. It is enough to clear VPIP, whose
    // own expression is unchanged and also names "cnt_hands", a column still listed as invalid.
    columns.add(Invalid{"Cash Player", "cnt_vpip", ""});        // repaired
    Array<Invalid> stats;
    stats.add(Invalid{"Cash Player", "VPIP", "cnt_vpip + cnt_hands"}); // repaired by its column
    stats.add(Invalid{"Cash Player", "Same", "cnt_hands +"});          // unchanged
    stats.add(Invalid{"Cash Player", "Fixed", "cnt_hands *"});         // a new value that checks out
    stats.add(Invalid{"Cash Player", "Still", "cnt_hands"});           // a new value that does not
    stats.add(Invalid{"Tournament Player", "VPIP", "x"});              // another section
    m_stats.setInvalidLists(columns, stats);
    const Array<Invalid> before = m_stats.getInvalidStats();
    // Clears the changed mark that setting up the lists may have left, so the mark found after the
    // recheck comes from the recheck itself.
    m_stats.serializeInvalidStats();
    ASSERT_FALSE(m_stats.getInvalidChanged());

    m_stats.recheckInvalidStats(m_stats.getBaseSet());
    // A repaired entry keeps its place, section and old expression and loses only its name, so the
    // list still has five entries. "Still" keeps the listed expression and does not take over the
    // new one that failed. The tournament entry is untouched, as the set has no such section.
    EXPECT_EQ(entries(m_stats.getInvalidStats()),
              "[Cash Player||cnt_vpip + cnt_hands][Cash Player|Same|cnt_hands +][Cash Player||cnt_hands *]"
              "[Cash Player|Still|cnt_hands][Tournament Player|VPIP|x]");
    EXPECT_TRUE(m_stats.getInvalidChanged());
    // A list handed out earlier is not changed under its holder.
    EXPECT_EQ(u(before[0].m_name), "VPIP");
    EXPECT_TRUE(logged("[StatManager] Column change (cnt_vpip) makes stat (VPIP) valid"));
    EXPECT_TRUE(logged("[StatManager (ERROR)] Invalid statistic [Cash Player] Same expression: cnt_hands +"));
    EXPECT_TRUE(logged("[StatManager] Stat value change ('cnt_hands * 2' vs 'cnt_hands *') makes stat ([Cash "
                       "Player] Fixed) valid"));
    EXPECT_TRUE(logged("[StatManager (ERROR)] Stat expression update ('nosuchfunc(cnt_hands)' vs 'cnt_hands') did not fix "
                       "stat [Cash Player] Still"));
}
