// A report copied from Cash to Tournament keeps the filters that the tournament section
// can run, renamed where the statistics are named differently there, checked against the
// real database.
#include "Database/Stats/PgStatFixture.h"

class PgStatConversion : public PgStatFixture
{
};

TEST_F(PgStatConversion, FiltersAreRenamedForTournamentsAndThoseThatCannotRunAreDropped)
{
    // The fixture gives the tournament section no column of its own. The statistics added to it
    // below need one that reads a tournament table, because cash tables are refused in that
    // section.
    m_stats.addColumn("Tournament Player", "cnt_t", "count(tourney_hand_summary.id_hand)", false, "", "", 3,
                      StatManager::FLAG_BUILTIN);
    for (const char* name : {"Stake", "Amount Won"})
        m_stats.addStat("Cash Player", name, "", "", "", "cnt_hands", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    for (const char* name : {"Blinds", "Chips Won"})
        m_stats.addStat("Tournament Player", name, "", "", "", "cnt_t", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    Array<wxString> stats;
    stats.add("Amount Won");
    Array<wxString> filters;
    // A name between # signs refers to a statistic, so "#Stake# > 0" becomes "#Blinds# > 0" while
    // the rest of the condition stays as it is. The third filter names no statistic and no known
    // column, so it fails its check.
    for (const char* filter : {"#Stake# > 0", "#Amount Won# > 1", "no_such_column > 1"})
        filters.add(filter);
    m_stats.addReport("Cash Player", "Winnings", "", stats, filters, true, Array<StatManager::st_orderby>(),
                      Array<StatManager::st_override>(), true, "", false, false, 0, 0);

    Array<wxString> dropped;
    wxString error;
    ASSERT_TRUE(m_stats.convertReport("Cash Player", "Winnings", dropped, error, false)) << utf8(error);
    EXPECT_EQ(names(m_stats.getReportFilters("Tournament Player", "Winnings")),
              (std::vector<std::string>{"#Blinds# > 0", "#Chips Won# > 1"}));
    EXPECT_EQ(names(m_stats.getReportStats("Tournament Player", "Winnings", false, false)),
              (std::vector<std::string>{"Chips Won"}));
    // The array stays empty although one filter was left out: a refused filter shows up in the log
    // line checked next, not here.
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_TRUE(logged("[StatManager] convertReport: Invalid filter: no_such_column > 1"));
}
