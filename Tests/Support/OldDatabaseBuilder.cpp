/*
 * Takes a PostgreSQL database at the newest listed schema version back through older ones, one
 * version at a time, and renders schemas as text that can be compared. Each step builds its SQL,
 * partly from the columns found in the live tables, and runs it in a transaction together with the
 * new version number. The steps depend on each other: a later one expects the names, types and
 * columns that the earlier ones left, so they must run from newest to oldest. The schema text is
 * sorted and free of internal numbering, so two databases with different histories can still
 * compare equal.
 */
#include "Support/OldDatabaseBuilder.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace
{
using Rows = std::vector<std::vector<std::string>>;

// Runs one string of SQL, which may hold several statements; the server stops at the first that
// fails, and only the last result comes back. On failure error is set and rows is left untouched;
// on success error is left untouched. A NULL arrives in rows as an empty string, so callers cannot
// tell the two apart.
bool run(PGconn* connection, const std::string& sql, std::string& error, Rows* rows = nullptr)
{
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        error = PQresultErrorMessage(result);
    else if (rows)
    {
        rows->clear();
        for (int r = 0; r < PQntuples(result); ++r)
        {
            std::vector<std::string> row;
            for (int c = 0; c < PQnfields(result); ++c)
                row.push_back(PQgetisnull(result, r, c) ? "" : PQgetvalue(result, r, c));
            rows->push_back(row);
        }
    }
    // The cells were copied into strings above, because PQgetvalue points into the result that is
    // freed here.
    PQclear(result);
    return ok;
}

// A column as read from the catalog. The definition is everything that follows the name in CREATE
// TABLE, so it can be pasted behind a quoted name.
struct Column
{
    std::string name;
    std::string definition;
};

// The table's columns in order with their full definitions.
bool columns(PGconn* connection, const std::string& table, std::vector<Column>& out, std::string& error)
{
    // The regclass cast raises an error for a table that does not exist, so a wrong name gives
    // false here instead of an empty list. Dropped columns keep their catalog row in PostgreSQL
    // and have to be filtered out.
    Rows rows;
    if (!run(connection,
             "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
             "COALESCE(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a LEFT JOIN pg_attrdef d ON "
             "d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE a.attrelid = 'public." +
                 table + "'::regclass AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
             error, &rows))
        return false;
    out.clear();
    for (const auto& row : rows)
    {
        // Builds, for example, "numeric(11,2) DEFAULT 0 NOT NULL" from the type, the default
        // expression and the flag, which libpq delivers as the text "t" or "f".
        std::string definition = row[1];
        if (!row[3].empty())
            definition += " DEFAULT " + row[3];
        if (row[2] == "t")
            definition += " NOT NULL";
        out.push_back({row[0], definition});
    }
    return true;
}

// For table x and names a, b this gives "ALTER TABLE x DROP COLUMN a, DROP COLUMN b;". Names go in
// as they are, so a caller with names that need quotes must add them, and the list must not be
// empty, or the statement is incomplete.
std::string dropColumns(const std::string& table, const std::vector<std::string>& names)
{
    std::string sql = "ALTER TABLE " + table;
    for (size_t i = 0; i < names.size(); ++i)
        sql += (i ? ", " : " ") + std::string("DROP COLUMN ") + names[i];
    return sql + ";";
}

// Same shape as dropColumns, with one ALTER COLUMN ... TYPE per pair. PostgreSQL rounds stored
// values to a smaller scale but raises an error when one no longer fits: numeric(7,2) ends at
// 99999.99. Such a row makes the whole undo step fail.
std::string types(const std::string& table, const std::vector<std::pair<std::string, std::string>>& columns)
{
    std::string sql = "ALTER TABLE " + table;
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : " ") + std::string("ALTER COLUMN ") + columns[i].first + " TYPE " + columns[i].second;
    return sql + ";";
}

// The money columns of a player statistics table back to their width before 400017.
bool narrowStatistics(PGconn* connection, const std::string& table, const std::string& blinds, std::string& sql,
                      std::string& error)
{
    // The list comes from the live table, so it holds just what the newer steps have left. The
    // amt_straddle and amt_payout columns are already gone by then, while the effective stack
    // columns are still there and are narrowed too.
    std::vector<Column> present;
    if (!columns(connection, table, present, error))
        return false;
    std::vector<std::pair<std::string, std::string>> list;
    for (const Column& column : present)
    {
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        // The percentage column is left out because it is not money; step 400017 drops it from the
        // tournament table.
        if (column.name.rfind("amt_", 0) != 0 || column.name == "amt_expected_won_icm_pct")
            continue;
        // The blinds type differs by caller: cash passes numeric(7,2), while tournaments pass
        // numeric(11,2), the same width as the other columns.
        const bool small = column.name == "amt_blind" || column.name == "amt_ante";
        list.push_back({column.name, small ? blinds : "numeric(11,2)"});
    }
    sql = types(table, list);
    return true;
}

// The detail columns split back out of a player statistics table into its detail table.
bool splitDetail(PGconn* connection, const std::string& kind, std::string& sql, std::string& error)
{
    const std::string s = kind + "_hand_player_statistics";
    const std::string d = kind + "_hand_player_detail";
    std::vector<Column> present;
    if (!columns(connection, s, present, error))
        return false;
    // The split goes by column order: seat and everything behind it moves to the detail table,
    // everything before it stays. Columns that newer versions added must therefore be dropped by
    // their own undo steps first, as 400025 and 400011 do, or they could end up in the detail
    // table.
    auto seat = std::find_if(present.begin(), present.end(), [](const Column& c) { return c.name == "seat"; });
    if (seat == present.end())
    {
        error = s + " has no detail columns";
        return false;
    }
    // The three key columns stay in the statistics table as well and link the two, so they are
    // written out here and not found by the loop. Both strings must grow in the same order,
    // because the INSERT below matches columns by position.
    std::string definitions = "id_player integer NOT NULL, id_hand integer NOT NULL, id_gametype smallint NOT NULL";
    std::string names = "id_player, id_hand, id_gametype";
    std::vector<std::string> detail;
    for (auto it = seat; it != present.end(); ++it)
    {
        definitions += ", \"" + it->name + "\" " + it->definition;
        names += ", \"" + it->name + "\"";
        detail.push_back("\"" + it->name + "\"");
    }
    sql = "CREATE TABLE " + d + " (" + definitions + ");";
    // The rows have to be copied before dropColumns removes the source columns. The names are
    // quoted throughout, so a column whose name is an SQL keyword works too.
    sql += "INSERT INTO " + d + " SELECT " + names + " FROM " + s + ";";
    sql += "ALTER TABLE ONLY " + d + " ADD CONSTRAINT " + d + "_primary_key PRIMARY KEY (id_player, id_hand);";
    sql += dropColumns(s, detail);
    if (kind == "cash")
    {
        // There is no IF EXISTS here, so each index must be present under exactly this name. Step
        // 400021 restores the spelling of idx1 and step 400007 creates idx8, both of which run
        // earlier on the way down.
        for (const char* name : {"chps:idx1-id_hand", "chps:idx2-id_player", "chps:idx3-id_gametype",
                                 "chps:idx4-id_limit", "chps:idx5-id_session", "chps:idx6-position",
                                 "chps:idx7-date_played", "chps:idx8-date_played_utc"})
            sql += "DROP INDEX \"" + std::string(name) + "\";";
        // The indexed columns must stand before seat, since those behind it have just been dropped
        // from this table.
        sql += "CREATE INDEX \"ohps:idx1-id_hand\" ON " + s + " USING btree (id_hand);"
               "CREATE INDEX \"ohps:idx2-id_player\" ON " + s + " USING btree (id_player);"
               "CREATE INDEX \"ohps:idx3-id_limit\" ON " + s + " USING btree (id_limit);"
               "CREATE INDEX \"ohps:idx4-date_played\" ON " + s + " USING btree (date_played);"
               "CREATE INDEX \"ohps:idx5-id_session\" ON " + s + " USING btree (id_session);"
               "CREATE INDEX \"ohps:idx6-position\" ON " + s + " USING btree (\"position\");";
    }
    else
    {
        for (const char* name : {"thps:idx1-id_hand", "thps:idx2-id_player", "thps:idx3-id_gametype",
                                 "thps:idx4-id_tourney", "thps:idx5-position", "thps:idx6-date_played",
                                 "thps:idx7-date_played_utc"})
            sql += "DROP INDEX \"" + std::string(name) + "\";";
        sql += "CREATE INDEX \"tohps:idx1-id_hand\" ON " + s + " USING btree (id_hand);"
               "CREATE INDEX \"tohps:idx2-id_player\" ON " + s + " USING btree (id_player);"
               "CREATE INDEX \"tohps:idx3-id_blinds\" ON " + s + " USING btree (id_blinds);"
               "CREATE INDEX \"tohps:idx4-date_played\" ON " + s + " USING btree (date_played);"
               "CREATE INDEX \"tohps:idx5-position\" ON " + s + " USING btree (\"position\");";
    }
    return true;
}

const std::vector<std::string> kDonk = {"flg_f_donk", "flg_f_donk_opp", "flg_f_donk_def_opp", "enum_f_donk_action"};
// Step 400011 uses this list twice: it drops the columns from the player tables and adds them to
// the hand summaries.
const std::vector<std::string> kEffectiveStacks = {"amt_p_effective_stack", "amt_f_effective_stack",
                                                   "amt_t_effective_stack", "amt_r_effective_stack"};

// The inverse of the step named after version: SQL that turns the schema (and the rows
// the step changes) of the version the step writes back into that of version.
bool inverse(PGconn* connection, int version, std::string& sql, std::string& error)
{
    // An empty string with a true result means there is no schema work; undoTo then only changes
    // the version number. Nothing is executed here apart from catalog queries.
    sql.clear();
    switch (version)
    {
    case 400029:
        sql = "DROP TABLE cash__icon; DROP TABLE tourney__icon;";
        return true;
    case 400027:
        // IF EXISTS lets the step pass on a database that lacks some of these indexes.
        for (const char* name : {"plr:idx1-site_name", "plr:idx2-id_player_alias", "tos:idx3-site_tourney_no",
                                 "ctss:idx1-player_table", "ctss:idx2-id_limit", "chpc:idx1-id_hand",
                                 "thpc:idx1-id_hand", "tor:idx1-id_tourney", "nt:idx1-id_x", "nta:idx1-id_player",
                                 "tg:idx1-id_x", "settings:idx1-setting_name"})
            sql += "DROP INDEX IF EXISTS \"" + std::string(name) + "\";";
        sql += "INSERT INTO settings VALUES ('cache_functions_version', '1');";
        return true;
    case 400025:
        // The two index renames at the end give the names that step 400024 expects and turns back,
        // so these two steps cannot swap places.
        sql = dropColumns("cash_hand_player_statistics", kDonk) + dropColumns("tourney_hand_player_statistics", kDonk) +
              "ALTER TABLE tourney_summary DROP COLUMN amt_starting_stack;"
              "ALTER TABLE tourney_hand_player_statistics RENAME CONSTRAINT "
              "temp_tourney_hand_player_statistics_primary_key TO tourney_hand_player_statistics_primary_key;"
              "ALTER INDEX \"tos:idx1-date_start\" RENAME TO \"tos2:idx1 - date_start\";"
              "ALTER INDEX \"tos:idx2-id_site\" RENAME TO \"tos2:idx2 - id_site\";";
        return true;
    case 400024:
        sql = "ALTER TABLE tourney_summary DROP COLUMN amt_bounty_val;"
              "ALTER INDEX \"tos2:idx1 - date_start\" RENAME TO \"tos:idx1-date_start\";"
              "ALTER INDEX \"tos2:idx2 - id_site\" RENAME TO \"tos:idx2-id_site\";";
        return true;
    case 400023:
        // The cash statistics column goes to four decimals here and to eight in step 400022.
        // Digits rounded away by this step do not come back; the next one only pads with zeros.
        sql = "ALTER TABLE cash_hand_player_statistics DROP COLUMN amt_straddle, ALTER COLUMN val_curr_conv TYPE "
              "numeric(12,4);";
        return true;
    case 400022:
        for (const char* table : {"cash_hand_player_statistics", "cash_table_session_summary", "tourney_summary"})
            sql += "ALTER TABLE " + std::string(table) + " ALTER COLUMN val_curr_conv TYPE numeric(12,8);";
        return true;
    case 400021:
        sql = dropColumns("cash_hand_player_statistics", {"amt_payout", "amt_payout_fee"}) +
              "ALTER INDEX \"chps:idx1 - id_hand\" RENAME TO \"chps:idx1-id_hand\";";
        return true;
    case 400020:
        sql = "ALTER TABLE player DROP COLUMN flg_anonymous;";
        return true;
    case 400019:
        // PostgreSQL does not allow RENAME COLUMN to be combined with other changes in one ALTER
        // TABLE, hence two statements, the second using the new name.
        sql = "ALTER TABLE tourney_results RENAME COLUMN val_bounty TO cnt_bounty;"
              "ALTER TABLE tourney_results ALTER COLUMN cnt_bounty TYPE integer;";
        return true;
    case 400018:
        // Each update frees the name that the next one writes, so the order matters. Run the other
        // way round, MP+2 would become MP+1, then both would become MP, and all three would end as
        // UTG+2. Rows for other table sizes are not touched.
        sql = "UPDATE lookup_positions SET description='UTG+2' WHERE description='MP' AND cnt_players=9;"
              "UPDATE lookup_positions SET description='MP' WHERE description='MP+1' AND cnt_players=9;"
              "UPDATE lookup_positions SET description='MP+1' WHERE description='MP+2' AND cnt_players=9;";
        return true;
    case 400017:
    {
        std::string cash;
        std::string tourney;
        // Both calls read the schema as it is before this step, because the SQL collected here is
        // run only after inverse returns.
        if (!narrowStatistics(connection, "cash_hand_player_statistics", "numeric(7,2)", cash, error) ||
            !narrowStatistics(connection, "tourney_hand_player_statistics", "numeric(11,2)", tourney, error))
            return false;
        sql = cash + tourney;
        sql += types("cash_hand_summary", {{"amt_pot", "numeric(11,2)"}, {"amt_rake", "numeric(11,2)"},
                                           {"amt_mgr", "numeric(11,2)"}, {"amt_pot_p", "numeric(11,2)"},
                                           {"amt_pot_f", "numeric(11,2)"}, {"amt_pot_t", "numeric(11,2)"},
                                           {"amt_pot_r", "numeric(11,2)"}});
        sql += types("cash_limit", {{"amt_bb", "numeric(7,2)"}, {"amt_sb", "numeric(7,2)"}});
        sql += types("cash_table_session_summary",
                     {{"amt_pot", "numeric(11,2)"}, {"amt_won", "numeric(11,2)"}, {"amt_rake", "numeric(11,2)"},
                      {"amt_rake_contributed", "numeric(11,2)"}, {"amt_rake_contributed_weighted", "numeric(11,2)"},
                      {"amt_mgr", "numeric(11,2)"}});
        sql += types("tourney_hand_summary", {{"amt_pot", "numeric(11,2)"}, {"amt_pot_p", "numeric(11,2)"},
                                              {"amt_pot_f", "numeric(11,2)"}, {"amt_pot_t", "numeric(11,2)"},
                                              {"amt_pot_r", "numeric(11,2)"}});
        sql += types("tourney_blinds", {{"amt_sb", "numeric(11,2)"}, {"amt_bb", "numeric(11,2)"}});
        // These widths are tight: numeric(5,2) for amt_fee holds at most 999.99, and a larger
        // stored fee fails the step.
        sql += types("tourney_summary", {{"amt_buyin", "numeric(7,2)"}, {"amt_fee", "numeric(5,2)"},
                                         {"amt_rebuy", "numeric(7,2)"}, {"amt_addon", "numeric(7,2)"},
                                         {"amt_bounty", "numeric(7,2)"}});
        sql += types("tourney_results", {{"amt_won", "numeric(11,2)"}, {"amt_won_adj", "numeric(11,2)"}});
        sql += types("notes_auto", {{"cnt_times", "smallint"}});
        sql += dropColumns("tourney_hand_player_statistics", {"amt_expected_won_icm_pct"});
        sql += dropColumns("cash_hand_summary", {"amt_jackpot_fee", "amt_short_stack"});
        sql += dropColumns("tourney_hand_summary", {"amt_short_stack"});
        sql += dropColumns("tourney_summary", {"date_rebuy_period_over", "amt_prize_pool"});
        return true;
    }
    case 400011:
        // The stack values are not carried over: the hand summaries get the columns back filled
        // with the default 0, whatever the player rows held.
        sql = dropColumns("cash_hand_player_statistics", kEffectiveStacks) +
              dropColumns("tourney_hand_player_statistics", kEffectiveStacks) +
              "ALTER TABLE tourney_hand_player_statistics ALTER COLUMN cnt_players_lookup_position TYPE integer, "
              "ALTER COLUMN cnt_players_lookup_position SET DEFAULT 0;";
        for (const char* table : {"cash_hand_summary", "tourney_hand_summary"})
            for (const std::string& column : kEffectiveStacks)
                sql += "ALTER TABLE " + std::string(table) + " ADD COLUMN " + column + " numeric(11,2) DEFAULT 0;";
        return true;
    case 400007:
        // Each constraint is dropped before it is added again, because the name has to be free.
        // The same goes for chps:idx4-id_limit, which keeps its name but gains id_player as a
        // second column.
        sql = "ALTER TABLE cash_hand_summary DROP CONSTRAINT cash_hand_summary_primary_key;"
              "ALTER TABLE cash_hand_summary ADD CONSTRAINT cash_hand_summary_primary_key PRIMARY KEY (id_hand, "
              "id_gametype);"
              "ALTER TABLE cash_hand_summary DROP CONSTRAINT \"ohs-unique_hand_no\";"
              "ALTER TABLE cash_hand_summary ADD CONSTRAINT \"ohs-unique_hand_no\" UNIQUE (id_site, hand_no);"
              "DROP INDEX \"chs:idx3-id_winner\";"
              "CREATE INDEX \"ohs:idx3-hand_no\" ON cash_hand_summary USING btree (hand_no);"
              "DROP INDEX \"chps:idx4-id_limit\";"
              "CREATE INDEX \"chps:idx4-id_limit\" ON cash_hand_player_statistics USING btree (id_limit, id_player);"
              "CREATE INDEX \"chps:idx8-date_played_utc\" ON cash_hand_player_statistics USING btree "
              "(timezone('UTC'::text, date_played));";
        return true;
    case 400005:
    {
        std::string cash;
        std::string tourney;
        // Both splits are worked out before either is run, so a missing seat column in one table
        // leaves the other unchanged too.
        if (!splitDetail(connection, "cash", cash, error) || !splitDetail(connection, "tourney", tourney, error))
            return false;
        sql = cash + tourney;
        return true;
    }
    case 400004:
        // In the player tables this column must stand before seat, or step 400005 would already
        // have moved it to the detail table and the drop would fail.
        for (const char* table : {"cash_hand_summary", "cash_hand_player_statistics", "tourney_hand_summary",
                                  "tourney_hand_player_statistics"})
            sql += dropColumns(table, {"cnt_players_lookup_position"});
        return true;
    case 400003:
        sql = "ALTER TABLE tourney_results DROP COLUMN amt_won_adj;";
        return true;
    case 400002:
        // A second narrowing for amt_rake and amt_mgr, which step 400017 left at numeric(11,2).
        // The two re-added hand number columns have no default, so they are NULL in existing rows.
        sql = "ALTER TABLE cash_hand_summary ALTER COLUMN amt_rake TYPE numeric(7,2), ALTER COLUMN amt_mgr TYPE "
              "numeric(7,2);"
              "ALTER TABLE tourney_summary ALTER COLUMN tourney_no TYPE character varying(24), ALTER COLUMN "
              "tourney_no_target TYPE character varying(24), ADD COLUMN hand_no_start bigint, ADD COLUMN "
              "hand_no_end bigint;";
        return true;
    default:
        // Steps that change rows only (or nothing but the version) leave the schema as it is.
        return true;
    }
}
} // namespace

// Newest first, which undoTo relies on: the first entry is the version it starts from, and the
// rest are undone in this order. The numbers have gaps, for example between 400010 and 400007.
std::vector<int> OldDatabaseBuilder::versions()
{
    return {400030, 400029, 400028, 400027, 400026, 400025, 400024, 400023, 400022, 400021, 400020, 400019,
            400018, 400017, 400016, 400015, 400014, 400013, 400012, 400011, 400010, 400007,
            400005, 400004, 400003, 400002, 400001};
}

// Expects a database at the first listed version. For version 400025 it undoes 400029, 400028,
// 400027, 400026 and 400025, then stops at 400024. A version that is not listed stops at the next
// newer one, so 400006 ends at 400007; one at or above the first entry changes nothing and returns
// true.
bool OldDatabaseBuilder::undoTo(PGconn* connection, int version, std::string& error,
                                const std::function<void(int version)>& reached)
{
    for (int step : versions())
    {
        if (step == versions().front())
            continue;
        if (step < version)
            break;
        std::string sql;
        std::string reason;
        // The chain stops at the first failure, so reason holds the error that caused it.
        // PostgreSQL can roll back schema changes, so the tables and the version number change
        // together or not at all. The settings row must exist already, as an UPDATE that matches
        // no row still counts as success.
        bool ok = run(connection, "BEGIN;", reason) && inverse(connection, step, sql, reason) &&
                  (sql.empty() || run(connection, sql, reason)) &&
                  run(connection,
                      "UPDATE settings SET setting_value='" + std::to_string(step) +
                          "' WHERE setting_name='dbversion-vn4';",
                      reason) &&
                  run(connection, "COMMIT;", reason);
        if (!ok)
        {
            // The rollback gets its own error string so that reason survives. Steps committed
            // earlier stay, leaving the database at the last version reached.
            std::string ignored;
            run(connection, "ROLLBACK;", ignored);
            error = "undo of " + std::to_string(step) + ": " + reason;
            return false;
        }
        // Called after the commit, so the callback sees the finished version, from another
        // connection too.
        if (reached)
            reached(step);
    }
    return true;
}

std::string OldDatabaseBuilder::schema(PGconn* connection)
{
    std::vector<std::string> lines;
    std::string error;
    Rows rows;
    // The position comes from row_number and not from attnum, because dropped columns leave gaps
    // in attnum. A table that once had an extra column thus reads the same as one that never did.
    run(connection,
        "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
        "COALESCE(pg_get_expr(d.adbin, d.adrelid), ''), row_number() OVER (PARTITION BY c.relname ORDER BY a.attnum) "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE n.nspname = 'public' AND "
        "c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped",
        error, &rows);
    for (const auto& row : rows)
    {
        std::string position = row[5];
        // Zeros pad the position to four digits, 7 becoming 0007, so that sorting as text keeps
        // column 10 behind column 9.
        position.insert(0, 4 - std::min<size_t>(4, position.size()), '0');
        lines.push_back(row[0] + " column " + position + " " + row[1] + " " + row[2] + (row[3] == "t" ? " NOT NULL" : "") +
                        (row[4].empty() ? "" : " DEFAULT " + row[4]));
    }
    run(connection, "SELECT tablename, indexname, indexdef FROM pg_indexes WHERE schemaname = 'public'", error, &rows);
    for (const auto& row : rows)
        lines.push_back(row[0] + " index " + row[1] + ": " + row[2]);
    // Constraints show only their name and kind letter, such as p or u. The columns of primary and
    // unique keys appear in the lines of the indexes behind them.
    run(connection,
        "SELECT c.relname, k.conname, k.contype FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN "
        "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public'",
        error, &rows);
    for (const auto& row : rows)
        lines.push_back(row[0] + " constraint " + row[1] + " " + row[2]);
    // The queries set no order for their rows, so sorting is what makes the text repeatable.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Compares the texts as collections of lines, regardless of order. A line is marked "- " when a
// has it more often and "+ " when b does; an empty result means the same lines in the same
// numbers.
std::string OldDatabaseBuilder::difference(const std::string& a, const std::string& b)
{
    const auto split = [](const std::string& text) {
        std::multiset<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.insert(line);
        return lines;
    };
    const std::multiset<std::string> left = split(a);
    const std::multiset<std::string> right = split(b);
    std::string out;
    // A repeated line is visited once per copy, so the find keeps it from being reported again:
    // three copies in a against one in b give a single "- " line.
    for (const std::string& line : left)
        if (right.count(line) < left.count(line) && out.find("- " + line + "\n") == std::string::npos)
            out += "- " + line + "\n";
    for (const std::string& line : right)
        if (left.count(line) < right.count(line) && out.find("+ " + line + "\n") == std::string::npos)
            out += "+ " + line + "\n";
    return out;
}
