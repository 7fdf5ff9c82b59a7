/*
 * Gives tests a known database, hooks that record their calls, and short helpers that insert rows.
 * SetUp writes three database entries, makes one active, swaps in the recording hooks and opens
 * m_connection; TearDown takes these back before the fixture is destroyed. A test fills the tables
 * with the row helpers, runs an operation, then compares the recorded calls and the table contents
 * read through ints or snapshot. Setting m_merge or a failure flag, or calling failOn, makes a
 * chosen step of that operation fail.
 */
#pragma once

// A tracker database for the data-maintenance tests: the suite's database emptied and
// loaded from the shipped schema script before each test, configured as the active
// database "Main", with a pooled connection to it and the maintenance hooks recorded.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/LogCapture.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

// SetUp can return early with m_connection still empty, so a derived SetUp has to check IsSkipped
// and HasFatalFailure after calling this one before it inserts rows or uses the connection.
class DataMaintenanceFixture : public PgFixture
{
protected:
    static ConnectionManager& manager() { return *ConnectionManager::inst(); }

    // The buffer from utf8_str is a temporary, so the text is copied into the string before the
    // full expression ends. The copy stops at the first zero character.
    static std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

    // Copies the ids in their given order, duplicates included, so an expected list has to match
    // the order as well as the content.
    static std::vector<int> items(const Array<int>& array)
    {
        std::vector<int> out;
        for (int id : array)
            out.push_back(id);
        return out;
    }

    static Array<int> array(std::initializer_list<int> ids)
    {
        Array<int> out;
        for (int id : ids)
            out.add(id);
        return out;
    }

    // Fills the options slot at index. The database name is the suite's own for each entry; name,
    // server, port and login are what can differ.
    static void writeEntry(int index, const wxString& name, const wxString& server, int port, const std::string& user,
                           const std::string& password)
    {
        DatabaseOptions::name(index, name);
        DatabaseOptions::type(index, "postgres");
        DatabaseOptions::postgresDatabase(index, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(index, server);
        DatabaseOptions::postgresPort(index, port);
        DatabaseOptions::postgresUser(index, wxString::FromUTF8(user));
        DatabaseOptions::postgresPassword(index, wxString::FromUTF8(password));
    }

    void SetUp() override
    {
        PgFixture::SetUp();
        // The base may skip the test or fail. Returning before m_log exists tells TearDown that
        // nothing here needs undoing.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created before the entries, hooks and connection, because TearDown takes a non-null
        // m_log as the sign that there is state to restore.
        m_log = std::make_unique<LogCapture>();
        loadShippedSchema();
        if (HasFatalFailure())
            return;

        // "Main" and "Side" reach the same database under two names, so code that goes by name can
        // be told from code that goes by content. "Down" gives the path of a temporary directory
        // as its server, where nothing listens, for the cases without a connection.
        const wxString host = wxString::FromUTF8(PgFixture::host());
        writeEntry(0, "Main", host, PgFixture::port(), PgFixture::user(), PgFixture::password());
        writeEntry(1, "Side", host, PgFixture::port(), PgFixture::user(), PgFixture::password());
        writeEntry(2, "Down", m_noServer.path(), 5432, PgFixture::user(), PgFixture::password());
        manager().setActiveDatabaseName("Main");

        // Each setter returns the hook it replaces, kept for TearDown. The lambdas capture this,
        // so they must not stay installed once the fixture is gone.
        m_previousMerge = DataMaintenanceHooks::setCacheMergePlayers(
            [this](SmartPointer<Connection> connection, int into, int from, wxString& error) {
                // Recorded before m_merge answers, so a merge that fails is in the list too.
                // merge(into 1, from 2) is stored as {1, 2}.
                m_merges.push_back({into, from});
                return m_merge ? m_merge(connection, into, from, error) : true;
            });
        m_previousUpdate = DataMaintenanceHooks::setCacheUpdate(
            [this](SmartPointer<Connection>, bool tournament, wxString& error, Array<int> players, Array<int> weeks) {
                // The arrays are copied into vectors and stored before the failure flags are
                // looked at, so a refused update still shows which players and weeks were asked
                // for.
                m_updates.push_back({tournament, items(players), items(weeks)});
                // The flag is chosen by the kind of update: with m_failCashUpdate alone set, a
                // cash update returns false and a tournament update still succeeds.
                if (tournament ? m_failTourneyUpdate : m_failCashUpdate)
                {
                    error = "cache update failed";
                    return false;
                }
                return true;
            });
        m_previousLoad = DataMaintenanceHooks::setLoadLookups([this](SmartPointer<Connection> connection) {
            m_loads.push_back(connection ? utf8(connection->getDatabaseName()) : std::string("<none>"));
        });
        m_previousChanged =
            DataMaintenanceHooks::setLookupChanged([this](DataMaintenanceHooks::LookupChange change, int id) {
                m_changes.push_back({change, id});
            });

        wxString error;
        // Taken last, when the entries, the active name and the hooks are in place; a hook called
        // while connecting would be recorded like any other.
        m_connection = manager().getConnection("Main", error, true);
        // A non-null pointer is not proof of a connection, since it may hold an EmptyConnection.
        // Both are ruled out here, and the manager's error text is shown on failure.
        ASSERT_TRUE(m_connection && !dynamic_cast<EmptyConnection*>(m_connection.get())) << utf8(error);
    }

    void TearDown() override
    {
        if (m_log)
        {
            // The fixture gives up its own connection before the manager's connections are cleared
            // below.
            m_connection.release();
            // The previous hooks go back before the fixture dies, as the recording ones write to
            // its members.
            DataMaintenanceHooks::setCacheMergePlayers(m_previousMerge);
            DataMaintenanceHooks::setCacheUpdate(m_previousUpdate);
            DataMaintenanceHooks::setLoadLookups(m_previousLoad);
            DataMaintenanceHooks::setLookupChanged(m_previousChanged);
            manager().clearConnections(true);
            manager().setActiveDatabaseName(wxString());
            // Dropped after the connections are cleared, so the capture is still in place while
            // that runs.
            m_log.reset();
        }
        PgFixture::TearDown();
    }


    // The first column of every row of the query, as numbers, in the server's order.
    std::vector<int> ints(const std::string& sql)
    {
        // Runs on conn(), not on m_connection, so the check does not go through the connection
        // manager.
        PGresult* r = PQexec(conn(), sql.c_str());
        std::vector<int> out;
        // A failed query is reported without stopping the test, and the caller gets an empty
        // vector, the same as for a query with no rows.
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
        else
        {
            // libpq returns an empty string for NULL, which atoi turns into 0, so a NULL and a
            // stored 0 look alike here.
            for (int row = 0; row < PQntuples(r); ++row)
                out.push_back(std::atoi(PQgetvalue(r, row, 0)));
        }
        // The result belongs to the caller of PQexec and is freed on both paths; the values were
        // already converted to numbers.
        PQclear(r);
        return out;
    }

    // Every table of the schema, rows sorted: compares the whole database before and after.
    std::string snapshot()
    {
        // The list is kept by hand: a table added to the schema has to be added here, or changes
        // to it go unnoticed by the comparison.
        static const char* const tables[] = {
            "cash_hand_summary",
            "cash_hand_player_statistics",
            "cash_hand_player_combinations",
            "cash_hand_histories",
            "cash_table_session_summary",
            "cash_limit",
            "tourney_hand_summary",
            "tourney_hand_player_statistics",
            "tourney_hand_player_combinations",
            "tourney_hand_histories",
            "tourney_summary",
            "tourney_results",
            "tourney_blinds",
            "tourney_table_type",
            "player",
            "notes",
            "notes_auto",
        };
        std::string out;
        // Casting the whole row to text makes a change in any column visible. Sorting by that text
        // hides the physical row order, which PostgreSQL may change when a row is updated and
        // later put back.
        for (const char* table : tables)
            out +=
                std::string(table) + ": " + rows(std::string("SELECT t::text FROM ") + table + " t ORDER BY 1") + "\n";
        return out;
    }

    // Makes every statement of the kind on the table fail with the message while the
    // condition (on NEW or OLD) holds.
    void failOn(const std::string& table, const std::string& kind, const std::string& message,
                const std::string& condition = "true")
    {
        // A BEFORE row trigger that returns NULL silently skips the row, and NEW is not set for a
        // DELETE. Returning OLD lets deletes through when the condition is false.
        const std::string row = kind == "DELETE" ? "OLD" : "NEW";
        // The texts go into the SQL as they are: a quote in the message must be doubled, and % is
        // a placeholder to RAISE. A condition looks like "OLD.id_player = 2". The function is
        // named after the table alone, so a second failOn on the same table clashes with the
        // first.
        exec("CREATE FUNCTION fail_" + table + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " + condition +
             " THEN RAISE EXCEPTION '" + message + "'; END IF; RETURN " + row + "; END $$");
        // The trigger fires per row, so a statement that touches no row of the table still
        // succeeds.
        exec("CREATE TRIGGER fail_" + table + " BEFORE " + kind + " ON " + table +
             " FOR EACH ROW EXECUTE FUNCTION fail_" + table + "()");
    }

    // --- Rows ---
    // The inserts name the columns they give; the schema's other columns (the NOT NULL
    // ones among them get neutral values here) play no part in the maintenance
    // operations.

    void player(int id, int alias = 0)
    {
        // The names come from the id: player(7, 3) stores 'P7' and 'p7' with alias 3. An alias
        // player's target row is not created here.
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias) VALUES (" +
             std::to_string(id) + ", 100, 'P" + std::to_string(id) + "', 'p" + std::to_string(id) + "', " +
             std::to_string(alias) + ")");
    }
    void limit(int id, const std::string& currency)
    {
        exec("INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (" + std::to_string(id) +
             ", 'L" + std::to_string(id) + "', 1, '" + currency + "')");
    }
    void cashHand(int hand, int limitId, int winner)
    {
        // The hand's own date is fixed. In cashTables hand 101 has 10 January here while its
        // player rows say 20 March, so tests about dates must look at the player rows.
        exec("INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
             "date_imported, id_winner, button) VALUES (" +
             std::to_string(hand) + ", 1, 100, " + std::to_string(limitId) + ", 1, 'H" + std::to_string(hand) +
             "', '2024-01-10 12:00:00', '2024-01-10 12:00:00', " + std::to_string(winner) + ", 1)");
        exec("INSERT INTO cash_hand_histories (id_hand) VALUES (" + std::to_string(hand) + ")");
    }
    // A player's row in a cash hand, counted for `counted` (the player itself when 0).
    void cashRow(int hand, int playerId, int session, int limitId, const std::string& played, int counted = 0)
    {
        // With counted given, the two player columns differ: cashRow(100, 5, 10, 1, date, 2)
        // stores id_player 2 and id_player_real 5.
        const int id = counted ? counted : playerId;
        // cashRowSql takes the limit before the session, the reverse of cashRow. All are ints, so
        // a swap would compile.
        exec(cashRowSql(hand, id, playerId, limitId, session, played));
        // The combinations row carries just the counted player; the real one is found in the
        // statistics row alone.
        exec("INSERT INTO cash_hand_player_combinations (id_hand, id_gametype, id_player) VALUES (" +
             std::to_string(hand) + ", 1, " + std::to_string(id) + ")");
    }
    // Builds the statement without running it, so a caller can also run it in another way than
    // through exec. It adds no combinations row.
    static std::string cashRowSql(int hand, int id, int playerId, int limitId, int session, const std::string& played)
    {
        return "INSERT INTO cash_hand_player_statistics (id_hand, id_player, id_player_real, id_limit, id_session, "
               "date_played, val_curr_conv, id_gametype, id_holecard, id_final_hand, id_final_hand_lo, id_suits, "
               "holecard_1, holecard_2, holecard_3, holecard_4) VALUES (" +
               std::to_string(hand) + ", " + std::to_string(id) + ", " + std::to_string(playerId) + ", " +
               std::to_string(limitId) + ", " + std::to_string(session) + ", '" + played +
               "', NULL, 1, 0, 0, 0, 0, 0, 0, 0, 0)";
    }
    void session(int id, int playerId, int limitId, const std::string& start = "2024-01-10 11:00:00", int counted = 0)
    {
        // counted comes after start in the parameters, so a session counted for another player
        // must spell out its start time too.
        exec("INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, id_player, id_player_real, "
             "id_limit, id_table, date_start, val_curr_conv) VALUES (" +
             std::to_string(id) + ", 1, 100, " + std::to_string(counted ? counted : playerId) + ", " +
             std::to_string(playerId) + ", " + std::to_string(limitId) + ", 1, '" + start + "', NULL)");
    }
    void tourney(int id, int tableType, int winner, const std::string& currency = "USD",
                 const std::string& start = "2024-02-01 20:00:00")
    {
        exec("INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, tourney_no, "
             "amt_buyin, date_start, id_winner, currency, val_curr_conv) VALUES (" +
             std::to_string(id) + ", 1, 100, " + std::to_string(tableType) + ", 0, 'T" + std::to_string(id) +
             "', 10, '" + start + "', " + std::to_string(winner) + ", '" + currency + "', NULL)");
    }
    void tourneyHand(int hand, int tourneyId, int blinds, int winner)
    {
        // winner goes to id_winner; id_winner_lo stays 0.
        exec("INSERT INTO tourney_hand_summary (id_hand, id_gametype, id_site, id_tourney, id_blinds, id_table, hand_no, "
             "date_played, date_imported, amt_pot, id_win_hand, id_win_hand_lo, id_winner, id_winner_lo, button) "
             "VALUES (" +
             std::to_string(hand) + ", 1, 100, " + std::to_string(tourneyId) + ", " + std::to_string(blinds) +
             ", 1, 'H" + std::to_string(hand) + "', '2024-02-01 20:30:00', '2024-02-01 20:30:00', 0, 0, 0, " +
             std::to_string(winner) + ", 0, 1)");
        exec("INSERT INTO tourney_hand_histories (id_hand) VALUES (" + std::to_string(hand) + ")");
    }
    void tourneyRow(int hand, int playerId, int counted = 0)
    {
        const int id = counted ? counted : playerId;
        // Insert the hand with tourneyHand first, as the statement looks up its tournament and
        // blinds when it runs.
        exec(tourneyRowSql(hand, id, playerId));
        exec("INSERT INTO tourney_hand_player_combinations (id_hand, id_gametype, id_player) VALUES (" +
             std::to_string(hand) + ", 1, " + std::to_string(id) + ")");
    }
    // The row takes the tournament and blind level of its hand when the hand exists.
    static std::string tourneyRowSql(int hand, int id, int playerId)
    {
        // Closes both the subquery and the COALESCE opened at each use. For a hand that is not
        // there the subquery yields NULL, so the row gets tournament 0 and blinds 0 instead of
        // failing on the lookup.
        const std::string of = " FROM tourney_hand_summary WHERE id_hand = " + std::to_string(hand) + "), 0)";
        return "INSERT INTO tourney_hand_player_statistics (id_hand, id_player, id_player_real, id_tourney, id_blinds, "
               "date_played, id_gametype, id_holecard, id_final_hand, id_final_hand_lo, id_suits, holecard_1, "
               "holecard_2, holecard_3, holecard_4) VALUES (" +
               std::to_string(hand) + ", " + std::to_string(id) + ", " + std::to_string(playerId) +
               ", COALESCE((SELECT id_tourney" + of + ", COALESCE((SELECT id_blinds" + of +
               ", '2024-02-01 20:30:00', 1, 0, 0, 0, 0, 0, 0, 0, 0)";
    }
    void result(int tourneyId, int playerId, int counted = 0)
    {
        // resultSql wants the counted player before the real one: result(5, 3, 1) stores id_player
        // 1 and id_player_real 3.
        exec(resultSql(tourneyId, counted ? counted : playerId, playerId));
    }
    static std::string resultSql(int tourneyId, int id, int playerId)
    {
        return "INSERT INTO tourney_results (id_tourney, id_gametype, id_site, id_player, id_player_real) VALUES (" +
               std::to_string(tourneyId) + ", 1, 100, " + std::to_string(id) + ", " + std::to_string(playerId) + ")";
    }
    // A note on object `id` (id_x) of the kind; its own id is the next free one.
    void note(int id, const std::string& type, bool tournament)
    {
        // On an empty table MAX is NULL and so is NULL + 1, which COALESCE turns into 1. With
        // notes 1 and 4 the next is 5; gaps are not filled.
        exec("INSERT INTO notes (id_note, id_x, enum_type, flg_tournament) VALUES (COALESCE((SELECT MAX(id_note) + 1 "
             "FROM notes), 1), " +
             std::to_string(id) + ", '" + type + "', " + (tournament ? "true" : "false") + ")");
    }
    void autoNote(int playerId)
    {
        exec("INSERT INTO notes_auto (id_autonote, id_player, uuid_name) VALUES (COALESCE((SELECT MAX(id_autonote) + 1 "
             "FROM notes_auto), 1), " +
             std::to_string(playerId) + ", 'rule')");
    }
    void blinds(int id)
    {
        exec("INSERT INTO tourney_blinds (id_blinds, blinds_name, id_gametype) VALUES (" + std::to_string(id) + ", 'B" +
             std::to_string(id) + "', 1)");
    }
    // The schema's own placeholder type 0 is there already.
    void tableType(int id)
    {
        // Repeating an id keeps the row that is already there, so tests can call this without
        // checking first.
        exec("INSERT INTO tourney_table_type (id_table_type, description) VALUES (" + std::to_string(id) + ", 'Type " +
             std::to_string(id) + "') ON CONFLICT (id_table_type) DO NOTHING");
    }

    // One cash table seen from three sessions, and a second table:
    //   hands 100 and 101: players 1 (session 10) and 2 (session 11);
    //   hand 102: players 2 (session 11) and 3 (session 12), player 1 sat out;
    //   hand 200 at another table: players 1 (session 20) and 4 (session 21).
    // Hands are played on 10 January, 20 and 21 March 2024 (weeks 2 and 12) and 1 May.
    void cashTables()
    {
        // The inserts go from the rows referred to towards those that refer to them: players and
        // limits, then hands, then player rows. id_table is 1 throughout, so hand 200 stands apart
        // by its limit, currency and sessions.
        for (int id : {1, 2, 3, 4})
            player(id);
        limit(1, "USD");
        limit(2, "EUR");
        cashHand(100, 1, 1);
        cashHand(101, 1, 2);
        cashHand(102, 1, 3);
        cashHand(200, 2, 1);
        cashRow(100, 1, 10, 1, "2024-01-10 12:00:00");
        cashRow(100, 2, 11, 1, "2024-01-10 12:00:00");
        cashRow(101, 1, 10, 1, "2024-03-20 12:00:00");
        cashRow(101, 2, 11, 1, "2024-03-20 12:00:00");
        cashRow(102, 2, 11, 1, "2024-03-21 12:00:00");
        cashRow(102, 3, 12, 1, "2024-03-21 12:00:00");
        cashRow(200, 1, 20, 2, "2024-05-01 12:00:00");
        cashRow(200, 4, 21, 2, "2024-05-01 12:00:00");
        // cashRow stores just a session number; these rows give the numbers 10 to 21 their
        // sessions, so player and limit must match the rows above.
        session(10, 1, 1);
        session(11, 2, 1);
        session(12, 3, 1);
        session(20, 1, 2, "2024-05-01 11:00:00");
        session(21, 4, 2, "2024-05-01 11:00:00");
    }

    // One call of the cache update hook, with its arrays copied so they outlive the call.
    struct Update
    {
        bool tournament;
        std::vector<int> players;
        std::vector<int> weeks;
    };
    struct Change
    {
        DataMaintenanceHooks::LookupChange change;
        int id;
    };

    // Also the mark that SetUp got past the base fixture, which TearDown relies on.
    std::unique_ptr<LogCapture> m_log;
    // A member, so the directory named by the "Down" entry lasts as long as the test.
    TestSupport::TempDir m_noServer;
    SmartPointer<Connection> m_connection;

    // What the hooks were called with, and how they answer.
    std::vector<std::pair<int, int>> m_merges;
    // Left empty, each merge succeeds. A test can set it to refuse a merge, fill in the error or
    // look at the database in the middle of the operation.
    DataMaintenanceHooks::CacheMergePlayersFn m_merge;
    std::vector<Update> m_updates;
    bool m_failCashUpdate = false;
    bool m_failTourneyUpdate = false;
    // The database name of each connection the lookups were loaded from, in call order.
    std::vector<std::string> m_loads;
    std::vector<Change> m_changes;

private:
    // What the setters returned in SetUp, held here so that TearDown can reinstall it.
    DataMaintenanceHooks::CacheMergePlayersFn m_previousMerge;
    DataMaintenanceHooks::CacheUpdateFn m_previousUpdate;
    DataMaintenanceHooks::LoadLookupsFn m_previousLoad;
    DataMaintenanceHooks::LookupChangedFn m_previousChanged;
};
