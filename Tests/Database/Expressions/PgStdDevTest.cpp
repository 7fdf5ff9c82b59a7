// The standard deviation of a player's win rate over stored cash sessions, the session
// report the functions add to the statistic reports on first use, and the answers
// without a query or without a spread.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Database/Expressions/QE_FunctionsStdDev.h"
#include "Database/Expressions/QueryExpression.h"
#include "Database/Lookups/PgMadeDatabase.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"

namespace
{
// A session report over stored sessions: the rate in big blinds per 100 hands, its
// weight in hundreds of hands and the session; the summary is the player's overall rate.
const char* const kSessions =
    "<query id='sessions' section='Cash Player'><sql><raw><![CDATA[SELECT amt_won, cnt_hands, id_session FROM "
    "cash_table_session_summary WHERE id_player = {1} ORDER BY id_session]]></raw>"
    "<select type=\"float\" name=\"amt_won\" summary=\"sum\"/><select type=\"int\" name=\"cnt_hands\" "
    "summary=\"sum\"/><select type=\"int\" name=\"id_session\" summary=\"count\"/></sql>"
    "<display hassummary=\"true\"><column title=\"BB/100\" value=\"amt_won / (cnt_hands / 100)\"/>"
    "<column title=\"Hands/100\" value=\"cnt_hands / 100\"/><column title=\"Session\" value=\"id_session\"/>"
    "</display></query>";
} // namespace

class PgStdDev : public PgMadeDatabase
{
protected:
    void SetUp() override
    {
        PgMadeDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Rates 10, 20 and 30 over 100, 100 and 200 hands: 22.5 overall.
        run("Made", "INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, id_player, "
                    "id_player_real, id_limit, id_table, amt_won, cnt_hands) VALUES (1, 1, 100, 1, 1, 7, 1, 10, 100), "
                    "(2, 1, 100, 1, 1, 7, 1, 20, 100), (3, 1, 100, 1, 1, 7, 1, 60, 200), "
                    "(4, 1, 100, 2, 2, 7, 1, 5, 100)");
        activate("Made");
    }

    std::vector<QE_FunctionStdDevBase::session_value> sessionsOf(int player, double& mean)
    {
        Query sessions(kSessions);
        Array<wxString> parameters;
        parameters.add(wxString::Format("%d", player));
        wxString error;
        EXPECT_TRUE(sessions.execute(wxString("Made"), parameters, QueryFilter(), error)) << utf8(error);
        return QE_FunctionStdDevBase::collectValues(sessions, mean);
    }
};

TEST_F(PgStdDev, WeightedDeviationAroundTheOverallRate)
{
    double mean = 0.0;
    const auto values = sessionsOf(1, mean);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[2].rate, 30.0, 1e-6);
    EXPECT_NEAR(values[2].weight, 2.0, 1e-6);
    EXPECT_NEAR(mean, 22.5, 1e-6);
    double deviation = 0.0;
    ASSERT_TRUE(QE_FunctionStdDevBase::deviation(values, mean, deviation));
    // 1 x 156.25 + 1 x 6.25 + 2 x 56.25 = 275, over two.
    EXPECT_NEAR(deviation, std::sqrt(137.5), 1e-6);
    EXPECT_NEAR(deviation, 11.726, 1e-3);

    // One session has no spread.
    const auto single = sessionsOf(2, mean);
    EXPECT_EQ(single.size(), 1u);
    EXPECT_FALSE(QE_FunctionStdDevBase::deviation(single, mean, deviation));
}

TEST_F(PgStdDev, TheFirstCallAddsTheSessionReportOnce)
{
    QE_Predicate unbound(nullptr);
    const auto eval = [](QE_Predicate& predicate, const char* expression) {
        return utf8(predicate.evaluate(predicate.parsePredicate(expression, true), -1).text);
    };
    EXPECT_EQ(eval(unbound, "stddev_bb100(1)"), "true");
    EXPECT_EQ(eval(unbound, "stddev_bb100('x')"),
              "{CLR:990000}Error: Expression: Invalid parameter passed to stddev_bb100: 'x'");

    StatManager* stats = StatManager::inst();
    const wxString report = "_QueryExpression-StdDevDlr100";
    ASSERT_FALSE(stats->containsReport("Cash Player", report));
    Query bound(kSessions);
    QE_Predicate predicate(&bound);
    // Without a session report to run, the answer is the boolean true.
    EXPECT_EQ(eval(predicate, "stddev_dlr100(1)"), "true");
    if (!stats->containsReport("Cash Player", report))
        GTEST_SKIP() << "no statistic definitions with a \"Cash Player\" section to add the session report to";
    const int count = stats->getReports("Cash Player").getCount();
    eval(predicate, "stddev_dlr100(1)");
    EXPECT_EQ(stats->getReports("Cash Player").getCount(), count);
    const Array<wxString> listed = stats->getReportStats("Cash Player", report, false, false);
    ASSERT_EQ(listed.getCount(), 3);
    EXPECT_EQ(utf8(listed[0]), "$/100");
    EXPECT_EQ(utf8(listed[2]), "_SessionID");
}
