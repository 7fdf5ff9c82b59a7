// The functions that run queries of their own on the active database: real minutes over
// stored cash sessions and tournaments by player, limit, month and day, the sessions won,
// with and without a calling query, and the tag icons of a hand read on the connection of
// the owning query's last run.
#include <string>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Database/Expressions/QE_FunctionServices.h"
#include "Database/Expressions/QueryExpression.h"
#include "Database/Lookups/PgMadeDatabase.h"
#include "Database/Query/Query.h"

namespace
{
LookupManager& lookups()
{
    return LookupManager::sm_inst;
}

// A query of the given section that reads one hand id, as a report would be.
wxString reportDefinition(const char* section)
{
    return wxString("<query id='report' section='") + section +
           "'><sql><raw><![CDATA[SELECT id_hand FROM cash_hand_player_statistics WHERE id_player = {1}]]></raw>"
           "<select type=\"int\" name=\"id_hand\" summary=\"count\"/></sql><display><column title=\"Hand\" "
           "value=\"id_hand\"/></display></query>";
}
} // namespace

class PgSessionFunctions : public PgMadeDatabase
{
protected:
    void SetUp() override
    {
        PgMadeDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Player 1: a 31-minute session on two tables at once (one pair of times), a
        // 10-minute one inside it on a third table, and in February one that starts and
        // ends at once. The query's range grouping joins overlapping times into one
        // stretch, so the minutes are wall-clock minutes: 31 in January, 1 in February.
        run("Made", "INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, id_player, "
                    "id_player_real, id_limit, id_table, date_start, date_end) VALUES "
                    "(1, 1, 100, 1, 1, 7, 1, '2024-01-15 15:00:00', '2024-01-15 15:30:00'), "
                    "(2, 1, 100, 1, 1, 7, 2, '2024-01-15 15:00:00', '2024-01-15 15:30:00'), "
                    "(3, 1, 100, 1, 1, 7, 3, '2024-01-15 15:10:00', '2024-01-15 15:20:00'), "
                    "(4, 1, 100, 1, 1, 8, 1, '2024-02-01 17:00:00', '2024-02-01 17:00:00')");
        // Won: sessions 1, 3 (over two hands) and 4; lost: session 2.
        run("Made", "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, "
                    "id_holecard, id_limit, id_session, date_played, id_final_hand, id_final_hand_lo, holecard_1, "
                    "holecard_2, holecard_3, holecard_4, id_suits, amt_won) VALUES "
                    "(11, 1, 1, 1, 0, 7, 1, '2024-01-15 15:01:00', 0, 0, 0, 0, 0, 0, 0, 5), "
                    "(12, 1, 1, 1, 0, 7, 2, '2024-01-15 15:01:00', 0, 0, 0, 0, 0, 0, 0, -3), "
                    "(13, 1, 1, 1, 0, 7, 3, '2024-01-15 15:11:00', 0, 0, 0, 0, 0, 0, 0, 2), "
                    "(14, 1, 1, 1, 0, 7, 3, '2024-01-15 15:12:00', 0, 0, 0, 0, 0, 0, 0, -1), "
                    "(15, 1, 1, 1, 0, 8, 4, '2024-02-01 17:00:00', 0, 0, 0, 0, 0, 0, 0, 4)");
        run("Made", "INSERT INTO tourney_results (id_tourney, id_gametype, id_site, id_player, id_player_real, "
                    "date_start, date_end) VALUES (1, 1, 100, 1, 1, '2024-01-20 20:00:00', '2024-01-20 21:59:00')");
        activate("Made");
    }

    // Evaluates with a predicate bound to the query (or none).
    std::string eval(Query* query, const std::string& expression)
    {
        QE_Predicate predicate(query);
        const QE_Token result = predicate.evaluate(predicate.parsePredicate(wxString::FromUTF8(expression), true), -1);
        return utf8(result.text);
    }
};

TEST_F(PgSessionFunctions, RealMinutesOfCashSessions)
{
    // Month and day ranges are local times; the stored times are UTC, 5 hours ahead in
    // the test's time zone in winter.
    const struct
    {
        const char* expression;
        const char* minutes;
    } cases[] = {
        {"lookup_realminutes_player(1)", "32"},
        {"lookup_realminutes_limit(1, 7)", "31"},
        {"lookup_realminutes_limit(1, 9)", "0"},
        {"lookup_realminutes_month(1, 1, 2024)", "31"},
        {"lookup_realminutes_month(1, 2, 2024)", "1"},
        {"lookup_realminutes_month(1, 3, 2024)", "0"},
        {"lookup_realminutes_month(1, 1, 0)", "0"},
        {"lookup_realminutes_month(1, 13, 2024)", "0"},
        {"lookup_realminutes_day(1, 15, 1, 2024)", "31"},
        {"lookup_realminutes_day(1, 16, 1, 2024)", "0"},
        {"lookup_realminutes_day(1, 0, 1, 2024)", "0"},
        {"lookup_realminutes_day(1, 31, 2, 2024)", "0"},
        {"lookup_realminutes_player(2)", "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(eval(nullptr, c.expression), c.minutes);
    }
}

TEST_F(PgSessionFunctions, TheCallingQueryChoosesCashOrTournaments)
{
    Query cash(reportDefinition("Cash Player"));
    Query tournaments(reportDefinition("Tournament Player"));
    EXPECT_EQ(lookups().getRealMinutesPlayedByPlayer(&cash, 1), 32);
    EXPECT_EQ(lookups().getRealMinutesPlayedByPlayer(&tournaments, 1), 120);
    EXPECT_EQ(eval(&tournaments, "lookup_realminutes_month(1, 1, 2024)"), "120");

    const wxString definition =
        LookupManager::realMinutesDefinition("id", "Tournament Player", "{table}.id_player={1}");
    EXPECT_TRUE(definition.StartsWith("<query id='id' section='Tournament Player'><sql><raw><![CDATA[SELECT "
                                      "tr.date_start, tr.date_end FROM "));
    EXPECT_TRUE(definition.Contains("WHERE tr.id_player={1} {FILTERREQ:tourney_hand_player_statistics}"));
}

TEST_F(PgSessionFunctions, SessionsWon)
{
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_player('sessions_won', 1)"), "3");
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_limit('sessions_won', 1, 7)"), "2");
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_player('sessions_won', 2)"), "0");
    // By the local month and day of the hands (the parameters go month before year).
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_month('sessions_won', 1, 1, 2024)"), "2");
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_month('sessions_won', 1, 2, 2024)"), "1");
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_day('sessions_won', 1, 15, 1, 2024)"), "2");
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_day('sessions_won', 1, 16, 1, 2024)"), "0");
    Query cash(reportDefinition("Tournament Player"));
    EXPECT_EQ(eval(&cash, "lookup_sessioninfo_player('sessions_won', 1)"), "3");
    // Only the exact name has a query; any other reaches the user as the loader's error.
    EXPECT_EQ(eval(nullptr, "lookup_sessioninfo_player('Sessions_Won', 1)"),
              "{CLR:990000}Error: Don't know how to load query file.");
    EXPECT_THROW(lookups().getSessionInfoByPlayer("wins", nullptr, 1), Exception);
}

TEST_F(PgSessionFunctions, FailedQueriesCountAsNone)
{
    ConnectionManager::inst()->setActiveDatabaseName("Suite"); // no such tables there
    EXPECT_EQ(lookups().getRealMinutesPlayedByPlayer(nullptr, 1), -1);
    EXPECT_EQ(lookups().getSessionInfoByPlayer("sessions_won", nullptr, 1), -1);
    EXPECT_EQ(eval(nullptr, "lookup_realminutes_player(1)"), "0");
}

TEST_F(PgSessionFunctions, TagImagesOnTheConnectionOfTheQuerysLastRun)
{
    run("Made", "INSERT INTO lookup_tags (id_tag, enum_type, tag, icon) VALUES (1, 'H', 'Star', 'star.png'), "
                "(2, 'H', 'Fish', 'fish.png')");
    run("Made", "INSERT INTO tags (id_x, enum_type, flg_tournament, id_tag) VALUES (11, 'H', false, 1), "
                "(11, 'H', true, 2)");
    // The notes and tags subsystem's lookup, as it reads the tags of a hand.
    QE_FunctionServices services;
    services.handTagIcons = [](SmartPointer<Connection> connection, int hand, bool tournament, wxString& error) {
        Array<wxString> icons;
        SmartPointer<ResultSet> rows = connection->execute(
            wxString::Format("SELECT lookup_tags.icon FROM tags, lookup_tags WHERE tags.id_x=%d AND "
                             "tags.enum_type='H' AND tags.flg_tournament='%c' AND tags.id_tag=lookup_tags.id_tag;",
                             hand, tournament ? 't' : 'f'),
            error, nullptr);
        while (rows && rows->next())
            icons.add(rows->getString(0));
        return icons;
    };
    const QE_FunctionServices previous = QE_FunctionServices::set(services);

    Query report(reportDefinition("Cash Player"));
    EXPECT_EQ(eval(&report, "tag_image_list(11, false, true)"), ""); // not run yet: no connection
    Array<wxString> parameters;
    parameters.add("1");
    wxString error;
    ASSERT_TRUE(report.execute(wxString("Made"), parameters, QueryFilter(), error)) << utf8(error);
    EXPECT_EQ(eval(&report, "tag_image_list(11, false, true)"), "Tags/star.png,");
    EXPECT_EQ(eval(&report, "tag_image_list(11, true, true)"), "Tags/fish.png,");
    EXPECT_EQ(eval(&report, "tag_image_list(12, false, true)"), "");
    EXPECT_EQ(eval(&report, "tag_image_list('x', 'y', false)"), "");
    QE_FunctionServices::set(previous);
}
