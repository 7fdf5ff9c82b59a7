// The migration steps from version 400001 to 400028 but 400025 (PostgresUpdateStepsDonk):
// each brings a database from the version it is named after one version on, in one
// transaction that also writes the version it reaches.
#include "Database/PostgresUpdateSteps.h"

#include <functional>
#include <set>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresUpdateStepsInternal.h"

namespace PostgresUpdateSteps::detail
{
const char* const kComponent = "PostgresConnection";

// Needed for index names such as "chps:idx2-id_player", whose colon and hyphen are not allowed in
// a bare identifier. A double quote inside the name is doubled: a"b becomes "a""b".
wxString quoted(const wxString& name)
{
    wxString inside = name;
    inside.Replace("\"", "\"\"");
    return "\"" + inside + "\"";
}

// The statements already hold the placeholder between double quotes, so the name has its inner
// quotes doubled but gets none around it. The option is read only when the placeholder is present.
wxString withUser(const wxString& statement)
{
    if (statement.Find("{postgresuser}") == wxNOT_FOUND)
        return statement;
    wxString user = DatabaseOptions::defaultPostgresUser();
    user.Replace("\"", "\"\"");
    wxString text = statement;
    text.Replace("{postgresuser}", user);
    return text;
}

// Changes an existing row and does not insert one; update() has already refused a database without
// it. Steps run this in the same transaction as their changes, so the stored version and the
// schema move together.
wxString versionStatement(int target)
{
    return wxString::Format("UPDATE settings SET setting_value='%d' WHERE setting_name='dbversion-vn4';", target);
}

// Asks the catalogue for the table's real columns, in their order, so that a rebuild carries over
// what the database has instead of a list fixed in the program.
bool readColumns(PostgresConnection& connection, const wxString& table, std::vector<Column>& columns,
                 wxString& error)
{
    columns.clear();
    // format_type gives the type with its modifiers, such as numeric(11,2), ready to be put into
    // CREATE TABLE. The LEFT JOIN keeps columns that have no default, and COALESCE turns the
    // missing default into an empty string. Positive attnum values leave out the system columns.
    const wxString sql =
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
        "COALESCE(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE n.nspname = 'public' AND c.relname = E'" +
        vnxSqlSafe(table) + "' AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum;";
    SmartPointer<ResultSet> rows = connection.execute(sql, error, nullptr);
    if (!rows)
        return false;
    while (rows->next())
    {
        Column column;
        column.name = rows->getString(0);
        column.type = rows->getString(1);
        column.notNull = rows->getString(2) == "t" || rows->getBool(2);
        column.defaultValue = rows->getString(3);
        columns.push_back(column);
    }
    // An unknown table is no SQL error in this query, it just gives no rows, so the reason is
    // worded here.
    if (columns.empty())
    {
        error = "relation \"" + table + "\" does not exist";
        return false;
    }
    return true;
}

// Appends two statements: one creates the target table, one fills it from the old table. The
// INSERT names no columns, so the order of definitions and of selected values must agree exactly.
bool rebuildStatements(PostgresConnection& connection, const Rebuild& rebuild, std::vector<wxString>& statements,
                       wxString& error)
{
    std::vector<Column> columns;
    if (!readColumns(connection, rebuild.table, columns, error))
        return false;

    // Names of the added columns already placed. It keeps a column from being placed twice, ends
    // the recursion below, and shows at the end which additions found no place.
    std::set<wxString> placed;
    wxString definitions;
    wxString values;
    // The one place that extends both lists, which keeps them the same length and in the same
    // order.
    const auto add = [&](const wxString& name, const wxString& definition, const wxString& value) {
        if (!definitions.empty())
        {
            definitions += ",\n    ";
            values += ", ";
        }
        definitions += quoted(name) + " " + definition;
        values += value;
    };
    // New columns follow a present column or one another.
    std::function<void(const wxString&)> placeAfter = [&](const wxString& name) {
        // Calls itself for the column just placed, so additions can form a chain: in step 400021
        // amt_payout follows amt_expected_won, and amt_payout_fee then follows amt_payout.
        for (const AddedColumn& added : rebuild.added)
            if (added.after == name && placed.insert(added.name).second)
            {
                add(added.name, added.definition, added.value);
                placeAfter(added.name);
            }
    };
    for (const Column& column : columns)
    {
        // A redefinition replaces the whole definition. The old default and NOT NULL are not
        // carried over, so they must be part of the new text if they are to stay.
        auto redefined = rebuild.redefined.find(column.name);
        wxString definition;
        if (redefined != rebuild.redefined.end())
            definition = redefined->second;
        else
        {
            definition = column.type;
            if (!column.defaultValue.empty())
                definition += " DEFAULT " + column.defaultValue;
            if (column.notNull)
                definition += " NOT NULL";
        }
        // Without an entry in values the column is copied as it is.
        auto value = rebuild.values.find(column.name);
        add(column.name, definition, value != rebuild.values.end() ? value->second : quoted(column.name));
        placeAfter(column.name);
    }
    for (const AddedColumn& added : rebuild.added)
        if (placed.count(added.name) == 0)
        {
            // A rebuild of a table that lacks the column the new one follows: the table is
            // not in the shape this step starts from.
            error = "column \"" + added.after + "\" of relation \"" + rebuild.table + "\" does not exist";
            return false;
        }
    for (const wxString& clause : rebuild.clauses)
        definitions += ",\n    " + clause;

    statements.push_back("CREATE TABLE " + rebuild.target + " (\n    " + definitions + "\n)" +
                         (rebuild.withoutOids ? " WITH (OIDS=FALSE)" : "") + ";");
    // Columns, defaults and NOT NULL are all that comes along. Keys, indexes, column comments and
    // the owner belong to the old table and have to be made again by the caller.
    statements.push_back("INSERT INTO " + rebuild.target + " SELECT " + values + " FROM " + rebuild.table + ";");
    return true;
}

// Column comments disappear with a dropped table, so the steps that rebuild a statistics table
// issue these twelve again. They stay attached when the table is renamed afterwards.
std::vector<wxString> statisticsComments(const wxString& table)
{
    static const char* const kComments[][2] = {
        {"enum_allin", "Poss Values: P, F, T, R, N"},
        {"enum_face_allin", "Poss Values: P, F, T, R, N"},
        {"enum_face_allin_action", "Poss Values: F, C, R, N"},
        {"enum_folded", "Poss Values: P, F, T, R, N"},
        {"enum_p_3bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_p_4bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_f_3bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_f_4bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_t_3bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_t_4bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_r_3bet_action", "(R)aise, (C)all, (F)old"},
        {"enum_r_4bet_action", "(R)aise, (C)all, (F)old"},
    };
    std::vector<wxString> statements;
    for (const auto& comment : kComments)
        statements.push_back(wxString::Format("COMMENT ON COLUMN %s.%s IS '%s';", table, comment[0], comment[1]));
    return statements;
}

// Runs one step as a transaction: begin, collect the statements, execute them, write the version,
// commit. A failure before the commit is logged and rolled back, so the database stays at its old
// version and the step can run again from the start.
bool runStep(PostgresConnection& connection, const wxString& name, const BuildFn& build, int target,
             bool announce, wxString& error)
{
    const wxString errorLine = name + " Error: ";
    if (!connection.execute(connection.begin(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    std::vector<wxString> statements;
    // The builder runs inside the transaction but before any of its statements, so what it reads
    // from the catalogue is the state before this step. An empty builder is allowed and leaves the
    // version as the only change.
    if (build && !build(statements, error))
    {
        logMessage(kComponent, errorLine + error);
        connection.execute(connection.rollback());
        return false;
    }
    // Last in the list, so the version is written only after every statement of the step has
    // succeeded.
    statements.push_back(versionStatement(target));
    for (const wxString& statement : statements)
    {
        const wxString text = withUser(statement);
        // The comparison of addresses recognises the last element, the version statement, and
        // keeps it out of the announcements. It works because the loop refers to the elements and
        // does not copy them.
        if (announce && &statement != &statements.back())
            logMessage(kComponent, name + " Executing: " + text);
        if (!connection.execute(text, error, nullptr))
        {
            logMessage(kComponent, errorLine + error);
            connection.execute(connection.rollback());
            return false;
        }
    }
    // No rollback is sent here after a failed commit; update() ends the transaction if the
    // connection is still inside one.
    if (!connection.execute(connection.commit(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    return true;
}

// For steps whose statements are known beforehand. The builder refers to the caller's list, which
// is valid because the other overload calls it before returning.
bool runStep(PostgresConnection& connection, const wxString& name, const std::vector<wxString>& statements,
             int target, bool announce, wxString& error)
{
    return runStep(
        connection, name,
        [&statements](std::vector<wxString>& out, wxString&) {
            out = statements;
            return true;
        },
        target, announce, error);
}
} // namespace PostgresUpdateSteps::detail

using namespace PostgresUpdateSteps::detail;

namespace
{
using Statements = std::vector<wxString>;

void append(Statements& to, const Statements& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// The rebuilt table takes the place of the old one under its name and owner.
Statements replaceTable(const wxString& table, const wxString& temp, const char* drop = "DROP TABLE")
{
    // The order is fixed: the old table must give up its name before the new one can take it, and
    // the owner is set under the final name. DROP TABLE without CASCADE fails while something else
    // depends on the table, and the step is then rolled back.
    return {wxString(drop) + " " + table + ";", "ALTER TABLE " + temp + " RENAME TO " + table + ";",
            "ALTER TABLE public." + table + " OWNER TO \"{postgresuser}\";"};
}

// The rebuild of `rebuild.table` under temp_<table>, which then takes the old table's
// place: the shape of every step that adds columns to a table in the middle.
bool rebuildInPlace(PostgresConnection& connection, Rebuild rebuild, Statements& out, wxString& error,
                    const char* drop = "DROP TABLE")
{
    // The parameter is a copy, so setting the target does not reach the caller's object. Keys and
    // indexes are gone after the exchange; callers append theirs behind these statements.
    rebuild.target = "temp_" + rebuild.table;
    if (!rebuildStatements(connection, rebuild, out, error))
        return false;
    append(out, replaceTable(rebuild.table, rebuild.target, drop));
    return true;
}

// The constraint, and so its index, is called <table>_primary_key. The CLUSTER ON statements refer
// to it by that name.
wxString primaryKey(const wxString& table, const wxString& columns)
{
    return "ALTER TABLE ONLY " + table + " ADD CONSTRAINT " + table + "_primary_key PRIMARY KEY(" + columns + ");";
}

// Quotes the index name but takes the columns as they are, which lets a caller pass several. A
// column that needs quotes, like "position", must bring them.
wxString index(const wxString& name, const wxString& table, const wxString& columns)
{
    return "CREATE INDEX " + quoted(name) + " ON " + table + " USING btree (" + columns + ");";
}

// Marks the index as the one a later CLUSTER uses; the rows are not moved now. The index must
// exist when this statement runs, so it comes after the one that creates it.
wxString clusterOn(const wxString& table, const wxString& index)
{
    return "ALTER TABLE " + table + " CLUSTER ON " + quoted(index) + ";";
}

// The keys and indexes a cash player statistics table gets from every rebuild from
// step 400021 on.
Statements cashStatisticsTail()
{
    const wxString t = "cash_hand_player_statistics";
    // Expects the statements before it to have created and filled
    // temp_cash_hand_player_statistics. The keys and indexes come after the exchange, because
    // their names are free only once the old table is dropped.
    Statements out = replaceTable(t, "temp_" + t, "DROP table");
    append(out, statisticsComments(t));
    out.push_back(primaryKey(t, "id_player, id_hand"));
    out.push_back(index("chps:idx1 - id_hand", t, "id_hand, id_player"));
    out.push_back(index("chps:idx2-id_player", t, "id_player, id_limit"));
    out.push_back(index("chps:idx3-id_gametype", t, "id_gametype, id_limit"));
    out.push_back(index("chps:idx4-id_limit", t, "id_limit"));
    out.push_back(index("chps:idx5-id_session", t, "id_session"));
    out.push_back(index("chps:idx6-position", t, "\"position\""));
    out.push_back(index("chps:idx7-date_played", t, "date_played"));
    // The mark was lost with the old table and is set again, on the index that starts with the
    // player.
    out.push_back(clusterOn(t, "chps:idx2-id_player"));
    return out;
}

// The seven indexes of the tournament player statistics table.
Statements tourneyStatisticsIndexes()
{
    const wxString t = "tourney_hand_player_statistics";
    // The last index covers an expression, not a column: PostgreSQL can use it for a query that
    // contains the same timezone('UTC'::text, date_played).
    return {index("thps:idx1-id_hand", t, "id_hand, id_player"),
            index("thps:idx2-id_player", t, "id_player"),
            index("thps:idx3-id_gametype", t, "id_gametype"),
            index("thps:idx4-id_tourney", t, "id_tourney"),
            index("thps:idx5-position", t, "\"position\""),
            index("thps:idx6-date_played", t, "date_played"),
            "CREATE INDEX \"thps:idx7-date_played_utc\" ON " + t +
                " USING btree (timezone('UTC'::text, date_played));"};
}

// One UPDATE needs no transaction around it, so runStep is not used. The flag is set before the
// statement, which does no harm: on failure update() returns without looking at it.
bool updateFrom400001(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    rebuildCache = true;
    return static_cast<bool>(connection.execute(versionStatement(400002), error, nullptr));
}

// A conversion factor of 0 would turn every amount multiplied by it into 0; 1.0 leaves the amount
// as it is. Tournament numbers become text of at most 32 characters, and a longer one would make
// the step fail and roll back.
bool updateFrom400002(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400002",
                   {"UPDATE cash_hand_player_statistics SET val_curr_conv=1.0 WHERE val_curr_conv=0;",
                    "UPDATE cash_table_session_summary SET val_curr_conv=1.0 WHERE val_curr_conv=0;",
                    "UPDATE tourney_summary SET currency='USD' WHERE currency='';",
                    "UPDATE tourney_summary SET val_curr_conv=1.0 WHERE val_curr_conv=0;",
                    "ALTER TABLE cash_hand_summary ALTER COLUMN amt_rake TYPE numeric(11,2);",
                    "ALTER TABLE cash_hand_summary ALTER COLUMN amt_mgr TYPE numeric(11,2);",
                    "ALTER TABLE tourney_summary ALTER COLUMN tourney_no TYPE character varying(32);",
                    "ALTER TABLE tourney_summary ALTER COLUMN tourney_no_target TYPE character varying(32);",
                    "ALTER TABLE tourney_summary DROP COLUMN hand_no_start;",
                    "ALTER TABLE tourney_summary DROP COLUMN hand_no_end;"},
                   400003, false, error);
}

// Existing results get NULL, not 0, so a missing adjustment can be told from one of zero. The new
// column may stand last, so a plain ALTER does and no rebuild is needed.
bool updateFrom400003(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400003",
                   {"ALTER TABLE tourney_results ADD COLUMN amt_won_adj numeric(11,2) DEFAULT NULL;"}, 400004, false,
                   error);
}

// Gives four tables the column cnt_players_lookup_position directly behind cnt_players. PostgreSQL
// can add a column only at the end, so each table is rebuilt. Hands already stored take the value
// of cnt_players.
bool updateFrom400004(PostgresConnection& connection, bool&, wxString& error)
{
    struct Table
    {
        const char* name;
        const char* definition;
        // Whether the table has the enum columns that statisticsComments describes; for the
        // summary tables those statements would fail.
        bool statistics;
    };
    static const Table kTables[] = {
        {"cash_hand_summary", "smallint DEFAULT 0", false},
        {"cash_hand_player_statistics", "smallint", true},
        {"tourney_hand_summary", "smallint DEFAULT 0", false},
        {"tourney_hand_player_statistics", "integer DEFAULT 0", true},
    };
    return runStep(
        connection, "updateFrom400004",
        [&connection](Statements& out, wxString& error) {
            for (const Table& table : kTables)
            {
                const wxString t = table.name;
                // The braces give, in order, the column to follow, the new name, its definition
                // and the expression that fills it.
                if (!rebuildInPlace(connection,
                                    {.table = t,
                                     .added = {{"cnt_players", "cnt_players_lookup_position", table.definition,
                                                "cnt_players"}}},
                                    out, error, "DROP table"))
                    return false;
                if (table.statistics)
                    append(out, statisticsComments(t));
                // The rebuild kept no keys or indexes, so each table gets its own set here. They
                // differ on purpose: a cash hand is keyed with its game type, a tournament hand by
                // id_hand alone. The last branch is the tournament player statistics.
                if (t == "cash_hand_summary")
                {
                    out.push_back(primaryKey(t, "id_hand, id_gametype"));
                    out.push_back("ALTER TABLE ONLY " + t + " ADD CONSTRAINT \"ohs-unique_hand_no\" UNIQUE(id_site, hand_no);");
                    out.push_back(index("ohs:idx1-date_played", t, "date_played"));
                    out.push_back(index("ohs:idx2-id_limit", t, "id_limit"));
                    out.push_back(index("ohs:idx3-hand_no", t, "hand_no"));
                }
                else if (t == "cash_hand_player_statistics")
                {
                    out.push_back(primaryKey(t, "id_player, id_hand"));
                    out.push_back(index("ohps:idx1-id_hand", t, "id_hand"));
                    out.push_back(index("ohps:idx2-id_player", t, "id_player"));
                    out.push_back(index("ohps:idx3-id_limit", t, "id_limit"));
                    out.push_back(index("ohps:idx4-date_played", t, "date_played"));
                    out.push_back(index("ohps:idx5-id_session", t, "id_session"));
                    out.push_back(index("ohps:idx6-position", t, "\"position\""));
                }
                else if (t == "tourney_hand_summary")
                {
                    out.push_back(primaryKey(t, "id_hand"));
                    out.push_back("ALTER TABLE ONLY " + t + " ADD CONSTRAINT \"tohs-unique_hand_no\" UNIQUE(id_site, hand_no);");
                    out.push_back(index("tohs:idx1-date_played", t, "date_played"));
                    out.push_back(index("tohs:idx2-id_blinds", t, "id_blinds"));
                    out.push_back(index("tohs:idx3-hand_no", t, "hand_no"));
                }
                else
                {
                    out.push_back(primaryKey(t, "id_player, id_hand"));
                    out.push_back(index("tohps:idx1-id_hand", t, "id_hand"));
                    out.push_back(index("tohps:idx2-id_player", t, "id_player"));
                    out.push_back(index("tohps:idx3-id_blinds", t, "id_blinds"));
                    out.push_back(index("tohps:idx4-date_played", t, "date_played"));
                    out.push_back(index("tohps:idx5-position", t, "\"position\""));
                }
                // Comes after the branches because it refers to the primary key each of them
                // creates.
                out.push_back("ALTER TABLE " + t + " CLUSTER ON " + quoted(t + "_primary_key") + ";");
            }
            return true;
        },
        400005, false, error);
}

// One pass of step 400005: the detail table's columns join the statistics table.
bool mergeDetail(PostgresConnection& connection, const wxString& kind, wxString& error)
{
    // The same code serves both kinds: "cash" works on cash_hand_player_statistics and
    // cash_hand_player_detail.
    const wxString s = kind + "_hand_player_statistics";
    const wxString d = kind + "_hand_player_detail";
    const wxString errorLine = "updateFrom400005 Error: ";
    // Stops at the first statement that fails and logs it. The rollback is left to
    // updateFrom400005, which opened the transaction.
    const auto run = [&](const Statements& statements) {
        for (const wxString& statement : statements)
            if (!connection.execute(withUser(statement), error, nullptr))
            {
                logMessage(kComponent, errorLine + error);
                return false;
            }
        return true;
    };

    logMessage(kComponent, "updateFrom400005: Creating " + s + "_new");
    std::vector<Column> statistics;
    std::vector<Column> detail;
    if (!readColumns(connection, s, statistics, error) || !readColumns(connection, d, detail, error))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    // Both tables have these columns and the join makes them equal, so they are taken from the
    // statistics table alone. A second copy would give the new table duplicate column names.
    static const std::set<wxString> kKeys = {"id_player", "id_hand", "id_gametype"};
    wxString definitions;
    wxString select;
    // Extends the column definitions and the SELECT list together, since the INSERT below matches
    // them by position. The prefix s or d tells which table of the join the column comes from.
    const auto add = [&](const Column& column, const char* from) {
        if (!definitions.empty())
        {
            definitions += ",\n    ";
            select += ", ";
        }
        definitions += quoted(column.name) + " " + column.type;
        if (!column.defaultValue.empty())
            definitions += " DEFAULT " + column.defaultValue;
        if (column.notNull)
            definitions += " NOT NULL";
        select += wxString(from) + "." + quoted(column.name);
    };
    for (const Column& column : statistics)
        add(column, "s");
    for (const Column& column : detail)
        if (kKeys.count(column.name) == 0)
            add(column, "d");
    // The new table needs a name of its own while the old one is still being read; it is renamed
    // after the copy.
    Statements create = {"CREATE TABLE " + s + "_new (\n    " + definitions + "\n);",
                         "ALTER TABLE public." + s + "_new OWNER TO \"{postgresuser}\";"};
    append(create, statisticsComments(s + "_new"));
    if (!run(create))
        return false;

    logMessage(kComponent, "updateFrom400005: Combining " + s + " and " + d);
    // The inner join keeps a player's row only where both tables have it with the same three keys.
    // Both old tables are dropped before the rename, which frees the name of the statistics table.
    if (!run({"INSERT INTO " + s + "_new SELECT " + select + " FROM " + s + " s INNER JOIN " + d +
                  " d ON d.id_player = s.id_player AND d.id_hand = s.id_hand AND d.id_gametype = s.id_gametype;",
              "DROP TABLE " + s + ";", "DROP TABLE " + d + ";", "ALTER TABLE " + s + "_new RENAME TO " + s + ";"}))
        return false;

    logMessage(kComponent, "updateFrom400005: Indexing " + s);
    // Must follow the drop: index names are unique within a schema, and the old table held the
    // same primary key name. Building the indexes after the rows are copied is also faster than
    // keeping them up to date during the copy.
    Statements indexes = {primaryKey(s, "id_player, id_hand")};
    if (kind == "cash")
    {
        indexes.push_back(index("chps:idx1-id_hand", s, "id_hand, id_player"));
        indexes.push_back(index("chps:idx2-id_player", s, "id_player, id_limit"));
        indexes.push_back(index("chps:idx3-id_gametype", s, "id_gametype, id_limit"));
        indexes.push_back(index("chps:idx4-id_limit", s, "id_limit, id_player"));
        indexes.push_back(index("chps:idx5-id_session", s, "id_session"));
        indexes.push_back(index("chps:idx6-position", s, "\"position\""));
        indexes.push_back(index("chps:idx7-date_played", s, "date_played"));
        indexes.push_back("CREATE INDEX \"chps:idx8-date_played_utc\" ON " + s +
                          " USING btree (timezone('UTC'::text, date_played));");
    }
    else
        append(indexes, tourneyStatisticsIndexes());
    indexes.push_back("ALTER TABLE " + s + " CLUSTER ON " + quoted(s + "_primary_key") + ";");
    return run(indexes);
}

// Opens its own transaction instead of using runStep, because mergeDetail executes its statements
// as it goes. Cash and tournament tables are merged in the same transaction, so a failure in the
// second also undoes the first.
bool updateFrom400005(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    const wxString errorLine = "updateFrom400005 Error: ";
    if (!connection.execute(connection.begin(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    if (!mergeDetail(connection, "cash", error) || !mergeDetail(connection, "tourney", error))
    {
        connection.execute(connection.rollback());
        return false;
    }
    // No step is named 400006. update() skips a step only if the stored version is above it, so a
    // database stopped here goes on with 400007.
    if (!connection.execute(versionStatement(400006), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        connection.execute(connection.rollback());
        return false;
    }
    if (!connection.execute(connection.commit(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    // Set after the commit, when the merged tables are really in place.
    rebuildCache = true;
    return true;
}

// Replaces keys and indexes made by steps 400004 and 400005, so it depends on the names used
// there. It leaves version 400008, from which update() goes on with step 400010.
bool updateFrom400007(PostgresConnection& connection, bool&, wxString& error)
{
    // Sent as one text in a single call. A unique constraint that begins with hand_no can also
    // serve searches by hand number, so the separate index on that column is dropped. The index on
    // id_limit loses its second column, and being the same name, it is dropped before it is
    // created.
    const wxString text =
        "ALTER TABLE cash_hand_summary DROP CONSTRAINT cash_hand_summary_primary_key;\n"
        "ALTER TABLE cash_hand_summary ADD CONSTRAINT cash_hand_summary_primary_key PRIMARY KEY(id_hand, id_limit);\n"
        "ALTER TABLE cash_hand_summary DROP CONSTRAINT \"ohs-unique_hand_no\";\n"
        "ALTER TABLE cash_hand_summary ADD CONSTRAINT \"ohs-unique_hand_no\" UNIQUE(hand_no, id_site);\n"
        "DROP INDEX \"ohs:idx3-hand_no\";\n"
        "CREATE INDEX \"chs:idx3-id_winner\" ON cash_hand_summary USING btree (id_winner);\n"
        "DROP INDEX \"chps:idx4-id_limit\";\n"
        "CREATE INDEX \"chps:idx4-id_limit\" ON cash_hand_player_statistics USING btree (id_limit);\n"
        "ALTER TABLE cash_hand_player_statistics CLUSTER ON \"chps:idx2-id_player\";\n"
        "ALTER TABLE cash_table_session_summary CLUSTER ON cash_table_session_summary_primary_key;\n"
        "DROP INDEX \"chps:idx8-date_played_utc\"";
    return runStep(connection, "updateFrom400007", Statements{text}, 400008, false, error);
}

// Nothing in the schema changes; only the version moves on, which keeps the chain without a gap.
bool updateFrom400010(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400010", Statements{}, 400011, false, error);
}

// Moves the effective stacks from the hand summaries to the player statistics: one column per
// street, p, f, t and r, is added for each player, and the columns of the same names are dropped
// from the summaries.
bool updateFrom400011(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(
        connection, "updateFrom400011",
        [&connection](Statements& out, wxString& error) {
            Statements tail;
            for (const char* kind : {"cash", "tourney"})
            {
                const wxString t = wxString(kind) + "_hand_player_statistics";
                Rebuild rebuild;
                rebuild.table = t;
                rebuild.target = "temp_" + t;
                // The column the next one has to follow. It moves along with the loop, so
                // amt_p_effective_stack comes after flg_r_has_position, amt_f_effective_stack
                // after amt_p_effective_stack, and so on in street order.
                wxString after = "flg_r_has_position";
                for (const char* street : {"p", "f", "t", "r"})
                {
                    const wxString name = wxString::Format("amt_%s_effective_stack", street);
                    // Rows already stored get -1, while a row inserted later without a value gets
                    // the default 0. The values in the summaries are not carried over.
                    rebuild.added.push_back({after, name, "numeric(11,2) DEFAULT 0", "-1"});
                    after = name;
                }
                // Step 400004 made this column "integer DEFAULT 0" here but smallint for cash. The
                // redefinition makes both smallint and drops the default.
                if (wxString(kind) == "tourney")
                    rebuild.redefined["cnt_players_lookup_position"] = "smallint";
                if (!rebuildStatements(connection, rebuild, out, error))
                    return false;
            }
            // By now the statements that fill both temporary tables are in the list, so each old
            // table has been copied when its drop is reached.
            for (const char* kind : {"cash", "tourney"})
            {
                const wxString t = wxString(kind) + "_hand_player_statistics";
                out.push_back("DROP TABLE " + t + ";");
                out.push_back("ALTER TABLE temp_" + t + " RENAME TO " + t + ";");
            }
            const wxString c = "cash_hand_player_statistics";
            out.push_back(primaryKey(c, "id_player, id_hand"));
            out.push_back(index("chps:idx1-id_hand", c, "id_hand, id_player"));
            out.push_back(index("chps:idx2-id_player", c, "id_player, id_limit"));
            out.push_back(index("chps:idx3-id_gametype", c, "id_gametype, id_limit"));
            out.push_back(index("chps:idx4-id_limit", c, "id_limit"));
            out.push_back(index("chps:idx5-id_session", c, "id_session"));
            out.push_back(index("chps:idx6-position", c, "\"position\""));
            out.push_back(index("chps:idx7-date_played", c, "date_played"));
            out.push_back(clusterOn(c, "chps:idx2-id_player"));
            const wxString t = "tourney_hand_player_statistics";
            out.push_back(primaryKey(t, "id_player, id_hand"));
            append(out, tourneyStatisticsIndexes());
            // Tournament rows are marked for ordering by primary key, unlike the cash rows above;
            // step 400016 later moves the mark to the player index.
            out.push_back(clusterOn(t, t + "_primary_key"));
            // Two tables and four streets give eight statements.
            for (const char* table : {"cash_hand_summary", "tourney_hand_summary"})
                for (const char* street : {"p", "f", "t", "r"})
                    out.push_back(wxString::Format("ALTER TABLE %s DROP COLUMN amt_%s_effective_stack;", table, street));
            return true;
        },
        400012, false, error);
}

// The schema stays as it is; the step exists to have the statistics cache rebuilt. The flag is set
// after the version is committed, so a failed step does not ask for it.
bool updateFrom400012(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    if (!runStep(connection, "updateFrom400012", Statements{}, 400013, false, error))
        return false;
    rebuildCache = true;
    return true;
}

// The step itself; its two name helpers carry the step's name as their qualifier.
bool stepFrom400013(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    using namespace PostgresUpdateSteps::updateFrom400013;
    const wxString errorLine = "updateFrom400013 Error: ";
    struct Limit
    {
        int id;
        wxString name;
    };
    // What happens to one limit. Equal ids mean that it keeps its row and is renamed; different
    // ids mean that its hands move to the limit newId, which already has the new name.
    struct Change
    {
        int oldId;
        wxString oldName;
        int newId;
        wxString newName;
    };
    std::vector<Limit> limits;
    {
        // The limits are read into memory before the transaction begins, so every decision is made
        // before the first change.
        SmartPointer<ResultSet> rows = connection.execute("SELECT id_limit, limit_name FROM cash_limit;");
        if (!rows)
        {
            logMessage(kComponent, errorLine + error);
            return false;
        }
        while (rows->next())
            limits.push_back({rows->getInt(0), rows->getString(1)});
    }

    std::vector<Change> changes;
    for (size_t i = 0; i < limits.size(); ++i)
    {
        // Names already ending in FAST pass this test too, so they also end up in changes, even if
        // their name stays the same.
        if (!isFastLimit(limits[i].name))
            continue;
        const wxString oldName = limits[i].name;
        const wxString newName = fixFastLimit(oldName);
        int newId = limits[i].id;
        bool matched = false;
        // Looks for another limit that already has the new name. The names include those changed
        // earlier in this loop, so two limits that become equal are found as well.
        for (size_t j = 0; j < limits.size(); ++j)
            if (j != i && limits[j].name == newName)
            {
                newId = limits[j].id;
                matched = true;
                break;
            }
        // The new name is noted for the limits still to come. With "NL RUSH" as id 5 and "NL ZOOM"
        // as id 8, limit 5 becomes "NL FAST" and 8 then finds it and moves to 5. A matched limit
        // keeps its old name in the list; otherwise its partner, when its turn comes, could match
        // it and be moved back.
        if (!matched)
            limits[i].name = newName;
        changes.push_back({limits[i].id, oldName, newId, newName});
    }
    rebuildCache = !changes.empty();

    if (!connection.execute(connection.begin(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    // For failures between begin and commit: logs the reason, ends the transaction and gives the
    // false to return.
    const auto fail = [&]() {
        logMessage(kComponent, errorLine + error);
        connection.execute(connection.rollback());
        return false;
    };
    for (const Change& change : changes)
    {
        Statements statements;
        // A rename touches one row of cash_limit. A merge points the three tables that carry
        // id_limit to the surviving limit instead; the row left without hands is not deleted here
        // but is left to the purge below.
        if (change.newId == change.oldId)
            statements.push_back(wxString::Format("UPDATE cash_limit SET limit_name=E'%s' WHERE id_limit=%d;",
                                                  vnxSqlSafe(change.newName), change.oldId));
        else
            for (const char* table : {"cash_table_session_summary", "cash_hand_player_statistics", "cash_hand_summary"})
                statements.push_back(wxString::Format("UPDATE %s SET id_limit=%d WHERE id_limit=%d;", table,
                                                      change.newId, change.oldId));
        for (const wxString& statement : statements)
            if (!connection.execute(statement, error, nullptr))
                return fail();
    }
    // Without changes no limit has lost its hands, so there is nothing to purge on account of this
    // step.
    if (!changes.empty())
    {
        // The purge works on the migrating connection inside the open transaction. It takes
        // the connection as a shared pointer, but the connection belongs to whoever runs
        // the update: the share it is given here is never the last one, so the purge
        // cannot delete it.
        auto* keeper = new SmartPointer<Connection>(&connection);
        SmartPointer<Connection> borrowed = *keeper;
        const bool purged = ConnectionManager::inst()->purgeUnusedData(borrowed, error, true);
        if (!purged)
            return fail();
    }
    // Inside the same transaction as the renames and the purge, so they are all undone if this
    // fails.
    if (!connection.execute(versionStatement(400014), error, nullptr))
        return fail();
    if (!connection.execute(connection.commit(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    return true;
}

// Brings the table type descriptions to the same word that fixFastLimit gives the limit names.
// Descriptions without RUSH keep their text.
bool updateFrom400014(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400014",
                   Statements{"UPDATE tourney_table_type SET description = replace(description, 'RUSH', 'FAST')"},
                   400015, false, error);
}

// Like step 400012, changes the version and asks for a new statistics cache.
bool updateFrom400015(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    if (!runStep(connection, "updateFrom400015", Statements{}, 400016, false, error))
        return false;
    rebuildCache = true;
    return true;
}

// The first three statements choose the index for each table, and the CLUSTER statements then
// rewrite the tables in that order. CLUSTER without an index name relies on the choice made before
// it. It locks the table and can take long, so the statements are announced in the log.
bool updateFrom400016(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400016",
                   {clusterOn("tourney_hand_player_statistics", "thps:idx2-id_player"),
                    clusterOn("tourney_summary", "tourney_summary_primary_key"),
                    clusterOn("tourney_results", "tor:idx2-id_player"), "CLUSTER tourney_hand_player_statistics;",
                    "CLUSTER tourney_summary;", "CLUSTER tourney_results;"},
                   400017, true, error);
}

// "ALTER TABLE t ALTER COLUMN a TYPE x, ALTER COLUMN b TYPE y;" for the columns given.
wxString alterTypes(const wxString& table, const std::vector<std::pair<wxString, wxString>>& columns)
{
    // Puts all columns into one ALTER TABLE, which lets PostgreSQL rewrite the table once instead
    // of once per column. The list must not be empty, since a bare "ALTER TABLE t;" is no valid
    // statement.
    wxString text = "ALTER TABLE " + table;
    for (size_t i = 0; i < columns.size(); ++i)
        text += (i ? ", " : " ") + wxString("ALTER COLUMN ") + columns[i].first + " TYPE " + columns[i].second;
    return text + ";";
}

// The money columns of a player statistics table widened by step 400017: every amount,
// the blinds and antes to numeric(11,2), the rest to numeric(14,2).
bool widenStatistics(PostgresConnection& connection, const wxString& table, wxString& statement, wxString& error)
{
    std::vector<Column> columns;
    if (!readColumns(connection, table, columns, error))
        return false;
    std::vector<std::pair<wxString, wxString>> types;
    for (const Column& column : columns)
    {
        // The names come from the table itself, so every amt_ column it has is covered without a
        // list. The one exception is a percentage, not an amount of money, and keeps its own type.
        if (!column.name.StartsWith("amt_") || column.name == "amt_expected_won_icm_pct")
            continue;
        // numeric(11,2) holds up to 999,999,999.99 and numeric(14,2) up to 999,999,999,999.99.
        const bool small = column.name == "amt_blind" || column.name == "amt_ante";
        types.push_back({column.name, small ? "numeric(11,2)" : "numeric(14,2)"});
    }
    statement = alterTypes(table, types);
    return true;
}

// The statistics cache tables are rebuilt after this step in any case; only the columns
// a cache table has are widened, and a missing cache table is left alone.
bool widenCache(PostgresConnection& connection, const wxString& table, const std::vector<const char*>& names,
                Statements& out)
{
    // A table that does not exist is answered with true and no statement. The message goes to a
    // local string, so the step's own error text stays untouched.
    std::vector<Column> columns;
    wxString ignored;
    if (!readColumns(connection, table, columns, ignored))
        return true;
    std::set<wxString> present;
    for (const Column& column : columns)
        present.insert(column.name);
    std::vector<std::pair<wxString, wxString>> types;
    for (const char* name : names)
        if (present.count(name))
            types.push_back({name, "numeric(14,2)"});
    // With none of the columns present there is nothing to alter, and an empty list would give an
    // invalid statement.
    if (!types.empty())
        out.push_back(alterTypes(table, types));
    return true;
}

// Rebuilds four tables for new columns, fills the short stacks and then widens the money columns.
// All statements are only collected here and run afterwards in this order.
bool updateFrom400017(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    const bool done = runStep(
        connection, "updateFrom400017",
        [&connection](Statements& out, wxString& error) {
            out.push_back("UPDATE lookup_hole_cards SET flg_o_connector_3=false WHERE hole_cards='KQQJ';");

            // Wider money columns, from the tables as they are before the rebuilds (which
            // keep every column's definition).
            wxString cashWiden;
            wxString tourneyWiden;
            // Must be asked now: the catalogue shows the tables under their present names, and the
            // statements are appended further down, behind the rebuilds. A column added by this
            // step is therefore not in these lists.
            if (!widenStatistics(connection, "cash_hand_player_statistics", cashWiden, error) ||
                !widenStatistics(connection, "tourney_hand_player_statistics", tourneyWiden, error))
                return false;

            wxString t = "tourney_hand_player_statistics";
            // The new column is NULL for tournament hands already stored.
            if (!rebuildInPlace(connection,
                                {.table = t,
                                 .added = {{"amt_expected_won", "amt_expected_won_icm_pct",
                                            "numeric(6,5) DEFAULT NULL", "NULL"}}},
                                out, error))
                return false;
            append(out, statisticsComments(t));
            out.push_back(primaryKey(t, "id_player, id_hand"));
            append(out, tourneyStatisticsIndexes());
            // The dropped table took the mark set by step 400016 with it.
            out.push_back(clusterOn(t, "thps:idx2-id_player"));

            t = "cash_hand_summary";
            // amt_short_stack follows amt_jackpot_fee, which is itself new, so the order behind
            // amt_rake is fee first, short stack second. Both start at 0; the short stack is
            // filled by an UPDATE below.
            if (!rebuildInPlace(connection,
                                {.table = t,
                                 .added = {{"amt_rake", "amt_jackpot_fee", "numeric(11,2) DEFAULT 0", "0"},
                                           {"amt_jackpot_fee", "amt_short_stack", "numeric(11,2) DEFAULT 0", "0"}}},
                                out, error))
                return false;
            out.push_back(primaryKey(t, "id_hand, id_limit"));
            out.push_back("ALTER TABLE ONLY " + t + " ADD CONSTRAINT \"ohs-unique_hand_no\" UNIQUE(hand_no, id_site);");
            out.push_back(index("ohs:idx1-date_played", t, "date_played"));
            out.push_back(index("ohs:idx2-id_limit", t, "id_limit"));
            out.push_back(index("chs:idx3-id_winner", t, "id_winner"));
            out.push_back(clusterOn(t, t + "_primary_key"));

            t = "tourney_hand_summary";
            if (!rebuildInPlace(connection,
                                {.table = t,
                                 .added = {{"amt_pot", "amt_short_stack", "numeric(11,2) DEFAULT 0", "0"}}},
                                out, error))
                return false;
            out.push_back(primaryKey(t, "id_hand"));
            out.push_back("ALTER TABLE ONLY " + t + " ADD CONSTRAINT \"tohs-unique_hand_no\" UNIQUE(id_site, hand_no);");
            out.push_back(index("tohs:idx1-date_played", t, "date_played"));
            out.push_back(index("tohs:idx2-id_blinds", t, "id_blinds"));
            out.push_back(index("tohs:idx3-hand_no", t, "hand_no"));
            out.push_back(clusterOn(t, t + "_primary_key"));

            t = "tourney_summary";
            // For tournaments already stored the start date stands in as the end of the rebuy
            // period, and the prize pool is 0.
            if (!rebuildInPlace(connection,
                                {.table = t,
                                 .added = {{"date_end", "date_rebuy_period_over", "timestamp without time zone",
                                            "date_start"},
                                           {"amt_fee", "amt_prize_pool", "numeric(14,2) DEFAULT 0", "0"}}},
                                out, error))
                return false;
            out.push_back(primaryKey(t, "id_tourney"));
            out.push_back(index("tos:idx1-date_start", t, "date_start"));
            out.push_back(index("tos:idx2-id_site", t, "id_site"));
            out.push_back(clusterOn(t, t + "_primary_key"));

            // Takes the smallest amt_before among the hand's players: stacks of 40, 100 and 25.50
            // give 25.50. Ascending order puts NULL last, so it is chosen only if no player has a
            // value. It runs after the rebuild that creates the column.
            out.push_back("UPDATE cash_hand_summary SET amt_short_stack= (SELECT amt_before FROM "
                          "cash_hand_player_statistics WHERE id_hand=cash_hand_summary.id_hand ORDER BY amt_before "
                          "LIMIT 1);");
            // The widening of the cash statistics is joined to this text, so both are sent in one
            // call.
            out.push_back("UPDATE tourney_hand_summary SET amt_short_stack= (SELECT amt_before FROM "
                          "tourney_hand_player_statistics WHERE id_hand=tourney_hand_summary.id_hand ORDER BY "
                          "amt_before LIMIT 1);" +
                          cashWiden);
            // amt_short_stack was created above as numeric(11,2) and gets its final width here
            // together with the other amounts.
            out.push_back(alterTypes("cash_hand_summary", {{"amt_pot", "numeric(14,2)"},
                                                           {"amt_rake", "numeric(14,2)"},
                                                           {"amt_short_stack", "numeric(14,2)"},
                                                           {"amt_mgr", "numeric(14,2)"},
                                                           {"amt_pot_p", "numeric(14,2)"},
                                                           {"amt_pot_f", "numeric(14,2)"},
                                                           {"amt_pot_t", "numeric(14,2)"},
                                                           {"amt_pot_r", "numeric(14,2)"}}));
            out.push_back(alterTypes("cash_limit", {{"amt_bb", "numeric(11,2)"}, {"amt_sb", "numeric(11,2)"}}));
            out.push_back(alterTypes("cash_table_session_summary", {{"amt_pot", "numeric(14,2)"},
                                                                    {"amt_won", "numeric(14,2)"},
                                                                    {"amt_rake", "numeric(14,2)"},
                                                                    {"amt_rake_contributed", "numeric(14,2)"},
                                                                    {"amt_rake_contributed_weighted", "numeric(14,2)"},
                                                                    {"amt_mgr", "numeric(14,2)"}}));
            out.push_back(alterTypes("tourney_hand_summary", {{"amt_pot", "numeric(14,2)"},
                                                              {"amt_short_stack", "numeric(14,2)"},
                                                              {"amt_pot_p", "numeric(14,2)"},
                                                              {"amt_pot_f", "numeric(14,2)"},
                                                              {"amt_pot_t", "numeric(14,2)"},
                                                              {"amt_pot_r", "numeric(14,2)"}}));
            // Prepared before the rebuild of this table and valid after it, since the new table
            // has the same name and column definitions.
            out.push_back(tourneyWiden);
            out.push_back(alterTypes("tourney_blinds", {{"amt_sb", "numeric(14,2)"}, {"amt_bb", "numeric(14,2)"}}));
            out.push_back(alterTypes("tourney_summary", {{"amt_buyin", "numeric(14,2)"},
                                                         {"amt_fee", "numeric(11,2)"},
                                                         {"amt_rebuy", "numeric(14,2)"},
                                                         {"amt_addon", "numeric(14,2)"},
                                                         {"amt_bounty", "numeric(14,2)"}}));
            out.push_back(alterTypes("tourney_results", {{"amt_won", "numeric(14,2)"}}));
            out.push_back(alterTypes("tourney_results", {{"amt_won_adj", "numeric(14,2)"}}));
            // The result can be ignored: widenCache returns true in every case and just adds a
            // statement where there is something to widen.
            widenCache(connection, "cash_cache",
                       {"amt_bb_won", "amt_expected_won", "amt_expected_won_curr_conv", "amt_r_call", "amt_r_call_won",
                        "amt_won", "amt_won_curr_conv", "val_equity", "val_p_equity", "val_f_equity", "val_t_equity",
                        "val_r_equity", "amt_expected_bb_won", "amt_rake_attributed", "amt_rake_attributed_curr_conv",
                        "amt_rake_share", "amt_rake_share_curr_conv", "amt_rake_taken", "amt_rake_taken_curr_conv",
                        "amt_rake_weighted_contributed", "amt_rake_weighted_contributed_curr_conv"},
                       out);
            widenCache(connection, "tourney_cache",
                       {"amt_bb_won", "amt_chips_won", "amt_expected_bb_won", "amt_expected_won", "amt_r_call",
                        "amt_r_call_won", "val_equity", "val_p_equity", "val_f_equity", "val_t_equity",
                        "val_r_equity"},
                       out);
            out.push_back(alterTypes("notes_auto", {{"cnt_times", "integer"}}));
            return true;
        },
        400018, true, error);
    // Set after the commit. The caches hold values derived from the tables changed here, so they
    // are made again.
    if (done)
        rebuildCache = true;
    return done;
}

// The order of the three updates matters. MP+1 becomes MP+2 first, then MP becomes MP+1, then
// UTG+2 becomes MP, so each name is free before the next row takes it. In reverse order one row
// would pass through all three and end as MP+2. Tables of other sizes are not touched.
bool updateFrom400018(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400018",
                   {"UPDATE lookup_positions SET description='MP+2', absolute_position=2 WHERE description = 'MP+1' "
                    "AND cnt_players = 9;",
                    "UPDATE lookup_positions SET description='MP+1', absolute_position=3 WHERE description = 'MP' AND "
                    "cnt_players = 9;",
                    "UPDATE lookup_positions SET description='MP', absolute_position=4 WHERE description = 'UTG+2' "
                    "AND cnt_players = 9;"},
                   400019, true, error);
}

// A count of 3 becomes the value 3.00000000, and the column can then hold fractions of a bounty.
// numeric(12,8) leaves four digits before the point, so a value of 10000 or more would fail the
// step.
bool updateFrom400019(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400019",
                   Statements{"ALTER TABLE ONLY tourney_results ALTER COLUMN cnt_bounty TYPE numeric(12,8);ALTER TABLE "
                              "ONLY tourney_results RENAME COLUMN cnt_bounty TO val_bounty;"},
                   400020, true, error);
}

// The default also fills the existing rows, so every known player starts as not anonymous.
bool updateFrom400020(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400020",
                   Statements{"ALTER TABLE player ADD COLUMN flg_anonymous boolean DEFAULT false;"}, 400021, false,
                   error);
}

// The cash player statistics rebuilt with new columns after a present one.
bool rebuildCashStatistics(PostgresConnection& connection, const std::vector<AddedColumn>& added, bool exactConversion,
                           Statements& out, wxString& error)
{
    // The target's name is not free to choose: cashStatisticsTail renames exactly
    // temp_cash_hand_player_statistics.
    Rebuild rebuild;
    rebuild.table = "cash_hand_player_statistics";
    rebuild.target = "temp_cash_hand_player_statistics";
    rebuild.added = added;
    // The rebuilt table has the conversion factor at full precision again.
    if (exactConversion)
        rebuild.redefined["val_curr_conv"] = "numeric(12,8)";
    if (!rebuildStatements(connection, rebuild, out, error))
        return false;
    // Follows the CREATE and INSERT, since it drops the table they read from.
    append(out, cashStatisticsTail());
    return true;
}

// Inserts the two payout columns behind amt_expected_won, one after the other. Hands already
// stored get 0 in both.
bool updateFrom400021(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(
        connection, "updateFrom400021",
        [&connection](Statements& out, wxString& error) {
            return rebuildCashStatistics(connection,
                                         {{"amt_expected_won", "amt_payout", "numeric(14,2) DEFAULT 0", "0"},
                                          {"amt_payout", "amt_payout_fee", "numeric(14,2) DEFAULT 0", "0"}},
                                         false, out, error);
        },
        400022, false, error);
}

// The narrower scale rounds what is stored: 1.23456789 becomes 1.2346.
bool updateFrom400022(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(connection, "updateFrom400022",
                   {"ALTER TABLE cash_hand_player_statistics ALTER COLUMN val_curr_conv TYPE numeric(12,4);",
                    "ALTER TABLE cash_table_session_summary ALTER COLUMN val_curr_conv TYPE numeric(12,4);",
                    "ALTER TABLE tourney_summary ALTER COLUMN val_curr_conv TYPE numeric(12,4);"},
                   400023, false, error);
}

// Adds amt_straddle behind the column that step 400021 created, so it cannot run before that step.
// It also returns val_curr_conv to eight decimals; a value already rounded by step 400022 just
// gains zeros, 1.2346 becoming 1.23460000. The other two tables of that step keep four decimals.
bool updateFrom400023(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(
        connection, "updateFrom400023",
        [&connection](Statements& out, wxString& error) {
            return rebuildCashStatistics(connection,
                                         {{"amt_payout_fee", "amt_straddle", "numeric(11,2) DEFAULT 0", "0"}}, true,
                                         out, error);
        },
        400024, false, error);
}

// The new column starts as a copy of amt_bounty, so tournaments already stored have the same
// figure in both.
bool updateFrom400024(PostgresConnection& connection, bool&, wxString& error)
{
    return runStep(
        connection, "updateFrom400024",
        [&connection](Statements& out, wxString& error) {
            const wxString t = "tourney_summary";
            if (!rebuildInPlace(connection,
                                {.table = t,
                                 .added = {{"amt_bounty", "amt_bounty_val", "numeric(14,2) DEFAULT 0", "amt_bounty"}},
                                 .withoutOids = true},
                                out, error))
                return false;
            out.push_back("ALTER TABLE ONLY tourney_summary ADD CONSTRAINT tourney_summary_primary_key PRIMARY "
                          "KEY(id_tourney); ");
            // The names differ from the "tos:" indexes of step 400017, which went with the old
            // table; code that refers to these indexes must use the new spelling.
            out.push_back(index("tos2:idx1 - date_start", t, "date_start"));
            out.push_back(index("tos2:idx2 - id_site", t, "id_site"));
            return true;
        },
        400025, false, error);
}

// Moves everything stored under site 7500 to site 3400. A player or hand that exists under both
// would then appear twice, so such pairs are merged or deleted before the site number is changed.
bool updateFrom400026(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    const wxString errorLine = "updateFrom400026 Error: ";
    logMessage(kComponent, "updateFrom400026 START: ");
    const double start = Profiler::time();

    int players = 0;
    {
        SmartPointer<ResultSet> rows = connection.execute("SELECT count(*) FROM player WHERE id_site=7500;");
        if (rows && rows->next())
            players = rows->getInt(0);
    }
    // Without players of site 7500 the version is all that changes; one statement needs no
    // transaction around it, and the cache stays as it is.
    if (players <= 0)
    {
        if (!connection.execute(versionStatement(400027), error, nullptr))
        {
            logMessage(kComponent, errorLine + error);
            connection.execute(connection.rollback());
            return false;
        }
    }
    else
    {
        // Two lists read by the same index: newIds[i] is the player of site 3400 with the same
        // name as oldIds[i].
        std::vector<int> oldIds;
        std::vector<int> newIds;
        {
            SmartPointer<ResultSet> rows = connection.execute(
                "SELECT id_player FROM player p1 WHERE id_site = 7500 AND player_name in (SELECT player_name FROM "
                "player p2 WHERE id_site = 3400);");
            while (rows && rows->next())
                oldIds.push_back(rows->getInt(0));
        }
        // Every pass adds exactly one entry to newIds, also when no partner is found. Leaving one
        // out would shift the rest and send one player's hands to another.
        for (int oldId : oldIds)
        {
            SmartPointer<ResultSet> rows = connection.execute(wxString::Format(
                "SELECT id_player FROM player p1 WHERE id_site = 3400 AND player_name = (SELECT player_name FROM "
                "player p2 WHERE id_player = %d);",
                oldId));
            if (rows && rows->next())
                newIds.push_back(rows->getInt(0));
            else
            {
                logMessage(kComponent,
                           wxString::Format("updateFrom400026: Problem retrieving Chico duplicate for id_player %d",
                                            oldId));
                // Stands for "no partner"; both loops that use the pairs pass over it, so this
                // player's rows are neither moved nor deleted.
                newIds.push_back(-100);
            }
        }

        if (!connection.execute(connection.begin(), error, nullptr))
        {
            logMessage(kComponent, errorLine + error);
            return false;
        }
        Statements statements;
        // A hand imported under both sites keeps its copy of site 3400 and loses the one of 7500.
        // Otherwise the change of id_site below would give two rows the same site and hand number,
        // which the unique constraint forbids.
        for (const char* kind : {"cash", "tourney"})
        {
            const wxString summary = wxString(kind) + "_hand_summary";
            const wxString twins = "id_site = 7500 AND hand_no IN (SELECT hand_no FROM " + summary +
                                   " WHERE id_site = 3400)";
            const wxString condition = "id_hand IN (SELECT id_hand FROM " + summary + " WHERE " + twins + ")";
            // The dependent tables come first, because their condition finds the hands through the
            // summary. With the summary rows already deleted it would find none and the rows would
            // stay behind.
            for (const char* table : {"_hand_histories", "_hand_player_combinations", "_hand_player_statistics"})
                statements.push_back("DELETE FROM " + wxString(kind) + table + " WHERE " + condition + ";");
            statements.push_back("DELETE FROM " + summary + " WHERE " + twins + ";");
        }
        // An alias pointing to the partner of the same name would point to the player itself after
        // the merge, so it is reset to 0. The next statement does the same for the other
        // direction. Both need the two site numbers still apart.
        statements.push_back("UPDATE player p1 SET id_player_alias = 0 WHERE id_site = 7500 AND id_player_alias in "
                             "(SELECT id_player FROM player p2 WHERE id_site = 3400 AND p2.player_name = "
                             "p1.player_name);");
        statements.push_back("UPDATE player p1 SET id_player_alias = 0 WHERE id_site = 3400 AND id_player_alias in "
                             "(SELECT id_player FROM player p2 WHERE id_site = 7500 AND p2.player_name = "
                             "p1.player_name);");
        // Each text takes the new id first and the old id second. The notes and tags tables keep
        // their key in the general column id_x, so the condition on enum_type confines the change
        // to the entries that refer to players.
        static const char* const kMoves[] = {
            "UPDATE cash_hand_player_combinations SET id_player=%d WHERE id_player=%d;",
            "UPDATE cash_hand_player_statistics SET id_player=%d WHERE id_player=%d;",
            "UPDATE cash_hand_player_statistics SET id_player_real=%d WHERE id_player_real=%d;",
            "UPDATE cash_table_session_summary SET id_player=%d WHERE id_player=%d;",
            "UPDATE cash_table_session_summary SET id_player_real=%d WHERE id_player_real=%d;",
            "UPDATE notes SET id_x=%d WHERE id_x=%d AND enum_type='P';",
            "UPDATE notes_auto SET id_player=%d WHERE id_player=%d;",
            "UPDATE tags SET id_x=%d WHERE id_x=%d AND enum_type='P';",
            "UPDATE tourney_hand_player_combinations SET id_player=%d WHERE id_player=%d;",
            "UPDATE tourney_hand_player_statistics SET id_player=%d WHERE id_player=%d;",
            "UPDATE tourney_hand_player_statistics SET id_player_real=%d WHERE id_player_real=%d;",
            "UPDATE tourney_results SET id_player=%d WHERE id_player=%d;",
            "UPDATE tourney_results SET id_player_real=%d WHERE id_player_real=%d;",
        };
        // Thirteen updates for each pair: two pairs give 26 statements.
        for (size_t i = 0; i < oldIds.size(); ++i)
            if (newIds[i] != -100)
                for (const char* move : kMoves)
                    statements.push_back(wxString::Format(move, newIds[i], oldIds[i]));
        // Comes after all the moves, so that no row in those tables refers to the old player any
        // more when it is deleted.
        for (size_t i = 0; i < oldIds.size(); ++i)
            if (newIds[i] != -100)
                statements.push_back(wxString::Format("DELETE FROM player WHERE id_player=%d;", oldIds[i]));
        // Last of the changes, since everything above still tells the sites apart by number.
        // Players without a partner keep their id and change only the site here.
        for (const char* table : {"player", "cash_hand_summary", "cash_table_session_summary", "tourney_hand_summary",
                                  "tourney_results", "tourney_summary"})
            statements.push_back(wxString::Format("UPDATE %s SET id_site=3400 WHERE id_site=7500;", table));
        statements.push_back(versionStatement(400027));
        for (const wxString& statement : statements)
            if (!connection.execute(withUser(statement), error, nullptr))
            {
                logMessage(kComponent, errorLine + error);
                connection.execute(connection.rollback());
                return false;
            }
        if (!connection.execute(connection.commit(), error, nullptr))
        {
            logMessage(kComponent, errorLine + error);
            return false;
        }
        // Hands were deleted and moved to other players, so totals in the cache no longer fit.
        rebuildCache = true;
    }
    logMessage(kComponent,
               wxString::Format("Upgrade execution time: %.2fs : ", Profiler::time() - start) + "Fully Updated");
    logMessage(kComponent, "updateFrom400026 END: ");
    return true;
}

// Most of the work is in an SQL script shipped with the program; this function fills in its
// placeholder, runs it inside the step's transaction and decides whether the cache has to be built
// again.
bool updateFrom400027(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    const wxString errorLine = "updateFrom400027: Error: ";
    logMessage(kComponent, "updateFrom400027: BEGIN");
    const double start = Profiler::time();

    const wxString path = Options::getDataDirectory() + "/Schemas/Migrations/400028.cache-and-import-optimizations.sql";
    wxString script = wxReadFile(path);
    // Ends before the transaction starts, so nothing has to be undone. An empty file is treated
    // like a missing one.
    if (script.empty())
    {
        logMessage(kComponent, "updateFrom400027: Error: Missing File: " + path);
        return false;
    }
    // The script gets the offset with its sign reversed: 3 is written as -3.
    script.Replace("{opt:day-start-offset}", wxString::Format("%i", -GeneralOptions::dayStartOffset()));

    wxString id;
    {
        SmartPointer<ResultSet> rows =
            connection.execute("SELECT setting_value FROM settings WHERE setting_name='db-id';", error, nullptr);
        if (rows && rows->next())
            id = rows->getString(0);
    }
    if (!connection.execute(connection.begin(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    // Every failure inside the transaction ends it, so that the connection is not left in
    // an aborted transaction.
    const auto fail = [&]() {
        logMessage(kComponent, errorLine + error);
        connection.execute(connection.rollback());
        return false;
    };
    // A database that already has an id keeps it; one is created only when the setting is missing
    // or empty.
    if (id.empty() && !connection.createUUID(error))
        return fail();
    // The whole script is one call, so the first error in it fails the step.
    if (!connection.execute(script, error, nullptr))
        return fail();
    {
        // Asks, after the script has run, whether the four cache tables exist. A count other than
        // 4, or a query without a result, calls for a rebuild; otherwise the flag keeps what
        // earlier steps set.
        SmartPointer<ResultSet> rows =
            connection.execute("SELECT count(oid) FROM pg_class WHERE relname='cash_cache' OR "
                               "relname='cash_custom_cache' OR relname='tourney_cache' OR "
                               "relname='tourney_custom_cache'");
        if (!rows || !rows->next() || rows->getInt(0) != 4)
            rebuildCache = true;
    }
    if (!connection.execute("DELETE FROM settings WHERE setting_name='cache_functions_version';", error, nullptr))
        return fail();
    if (!connection.execute(versionStatement(400028), error, nullptr))
        return fail();
    if (!connection.execute(connection.commit(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    logMessage(kComponent, wxString::Format("updateFrom400027: time: %s : ", Profiler::format(Profiler::time() - start)));
    logMessage(kComponent, "updateFrom400027: END");
    return true;
}

// The statistics cache kept its amounts with two decimals, so a player's totals over the
// cache rows drifted from those over the hands. The cache tables are made again with the
// program's types, and filled again, wherever one still has an amount column of a fixed
// precision (a database whose caches are missing is rebuilt by the step before).
bool updateFrom400028(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    // Filled by the builder inside the transaction and read after runStep has returned, which is
    // why the lambda takes it by reference.
    bool rounded = false;
    const bool done = runStep(
        connection, "updateFrom400028",
        [&connection, &rounded](std::vector<wxString>&, wxString& error) {
            // A column declared as plain numeric has no precision in this view, so it is not
            // counted; one declared as numeric(14,2) is. The builder adds no statements, so the
            // version is the step's one change.
            SmartPointer<ResultSet> rows = connection.execute(
                "SELECT count(*) FROM information_schema.columns WHERE table_schema = 'public' AND table_name IN "
                "('cash_cache', 'cash_custom_cache', 'tourney_cache', 'tourney_custom_cache') AND data_type = "
                "'numeric' AND numeric_precision IS NOT NULL;",
                error, nullptr);
            if (!rows || !rows->next())
                return false;
            rounded = rows->getInt(0) > 0;
            return true;
        },
        400029, false, error);
    // Both conditions are needed: a failed step must not ask for a rebuild, and caches that are
    // already unrounded need not be made again.
    if (done && rounded)
    {
        logMessage(kComponent, "updateFrom400028: the statistics cache is rebuilt at full precision");
        rebuildCache = true;
    }
    return done;
}
// The Auto Rate rating tables, one per game kind.
bool updateFrom400029(PostgresConnection& connection, bool&, wxString& error)
{
    // The primary key allows one icon per player and filter. IF NOT EXISTS leaves a table that is
    // already there, with its rows, as it is.
    std::vector<wxString> statements;
    for (const char* table : {"cash__icon", "tourney__icon"})
    {
        statements.push_back(wxString::Format(
            "CREATE TABLE IF NOT EXISTS %s (id_player integer NOT NULL, id_filter integer NOT NULL, val_icon integer "
            "NOT NULL, CONSTRAINT %s_primary_key PRIMARY KEY (id_player, id_filter));",
            table, table));
    }
    return runStep(connection, "updateFrom400029", statements, 400030, false, error);
}
} // namespace

// Finds the words anywhere in the name, in capitals only. FAST is included, so a name that has
// been converted is still recognised.
bool PostgresUpdateSteps::updateFrom400013::isFastLimit(const wxString& name)
{
    return name.Find("RUSH") != wxNOT_FOUND || name.Find("ZOOM") != wxNOT_FOUND || name.Find("FAST") != wxNOT_FOUND;
}

// Brings the different words to one form, "<name> FAST (<suffix>)", so that limits differing only
// in the word become equal. "NL RUSH (6 max)" gives the suffix "6 max"; what remains is trimmed to
// "NL", and the result is "NL FAST (6 max)". Converting that again gives the same name.
wxString PostgresUpdateSteps::updateFrom400013::fixFastLimit(const wxString& name)
{
    wxString suffix;
    const int open = name.Find('(');
    if (open != wxNOT_FOUND)
    {
        // An opening parenthesis that is never closed gives no suffix, and the text after it stays
        // part of the name.
        const int close = name.find(')', static_cast<size_t>(open) + 1) == wxString::npos
                              ? wxNOT_FOUND
                              : static_cast<int>(name.find(')', static_cast<size_t>(open) + 1));
        if (close != wxNOT_FOUND)
            suffix = name.Mid(static_cast<size_t>(open) + 1, static_cast<size_t>(close - open - 1));
    }
    wxString text = name;
    // The part in parentheses is taken out first and put back at the end, so that FAST stands
    // before it. Without a suffix this removes just an empty pair of parentheses.
    text.Replace("(" + suffix + ")", "");
    text.Replace("RUSH", "");
    text.Replace("ZOOM", "");
    text.Replace("FAST", "");
    text.Trim(true).Trim(false);
    text += " FAST";
    if (!suffix.empty())
        text += " (" + suffix + ")";
    return text;
}

// The keys must cover every version in updateChain: update() calls what it finds without a check,
// and calling an empty function throws. Step 400013 is entered under another name because a
// namespace already has the name updateFrom400013. The map is built at the first call and shared
// from then on.
const std::map<int, PostgresConnection::UpdateStepFn>& PostgresUpdateSteps::all()
{
    static const std::map<int, PostgresConnection::UpdateStepFn> steps = {
        {400001, updateFrom400001}, {400002, updateFrom400002}, {400003, updateFrom400003},
        {400004, updateFrom400004}, {400005, updateFrom400005}, {400007, updateFrom400007},
        {400010, updateFrom400010}, {400011, updateFrom400011}, {400012, updateFrom400012},
        {400013, stepFrom400013}, {400014, updateFrom400014}, {400015, updateFrom400015},
        {400016, updateFrom400016}, {400017, updateFrom400017}, {400018, updateFrom400018},
        {400019, updateFrom400019}, {400020, updateFrom400020}, {400021, updateFrom400021},
        {400022, updateFrom400022}, {400023, updateFrom400023}, {400024, updateFrom400024},
        {400025, PostgresUpdateSteps::detail::updateFrom400025},
        {400026, updateFrom400026}, {400027, updateFrom400027}, {400028, updateFrom400028},
        {400029, updateFrom400029},
    };
    return steps;
}
