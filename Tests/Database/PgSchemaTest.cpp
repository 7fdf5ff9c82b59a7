// The shipped database scripts against the real server: the functions script and the
// schema script make a complete version-400030 database whose positionally filled tables
// match SchemaColumns column by column, whose lookups hold what their readers expect,
// and which takes the writer's COPY rows and the positional INSERTs of the other
// subsystems as those write them; the 400028 migration file runs inside a transaction.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Database/SchemaColumns.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Reads from the source tree whose path was compiled in, not from an installed copy. Callers take
// an empty text to mean that the file is missing.
std::string shipped(const std::string& name)
{
    return TestSupport::readFile(wxString(VN_SOURCE_DIR "/Data/Schemas/") + wxString::FromUTF8(name));
}

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again. "from" must not be empty: an empty word is found at each position and the
// loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The script as database creation runs it: the day-start placeholder becomes the offset
// negated, the user placeholder the owner's name.
std::string prepared(const std::string& name, int dayStartOffset, const std::string& owner)
{
    std::string text = shipped(name);
    // An offset of 5 is written as "-5", the value that vn_day_start_offset() returns later; 0 is
    // written as "0" without a sign.
    text = replaceAll(text, "{opt:day-start-offset}", std::to_string(-dayStartOffset));
    return replaceAll(text, "{postgresuser}", owner);
}
}

// Rebuilds the public schema from both scripts for each test, so a test may insert, drop or delete
// without cleaning up the tables for the next one. Things outside the schema, such as roles, are
// not covered by this.
class PgSchema : public PgFixture
{
protected:
    // The day-start test works out its expected days and weeks from this hour, so changing it
    // means changing those values too.
    static constexpr int kDayStart = 5;

    void SetUp() override
    {
        PgFixture::SetUp();
        // Stops when the base set-up has skipped or failed, since gtest itself does not leave this
        // function for that reason.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("SET client_min_messages = warning");
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        const std::string functions = prepared("functions.schema.postgres.sql", kDayStart, user());
        const std::string schema = prepared("schema.postgres.sql", kDayStart, user());
        // Checked before running anything, because an empty script would create no tables and the
        // tests would then fail far from the cause.
        ASSERT_FALSE(functions.empty()) << "the functions script is missing";
        ASSERT_FALSE(schema.empty()) << "the schema script is missing";
        exec(functions);
        exec(schema);
    }


    // Returns the first column of the result in row order. An SQL null arrives as an empty string,
    // as libpq delivers it. A failed statement is reported without ending the test and gives an
    // empty list.
    std::vector<std::string> column(const std::string& sql)
    {
        PGresult* r = PQexec(conn(), sql.c_str());
        std::vector<std::string> out;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
        else
        {
            for (int row = 0; row < PQntuples(r); ++row)
                out.push_back(PQgetvalue(r, row, 0));
        }
        PQclear(r);
        return out;
    }

    // The server's message for the statement, empty when it succeeded.
    std::string failure(const std::string& sql)
    {
        // For a text with several statements PQexec stops at the first error and returns that
        // result, so a whole script can be checked with one call.
        PGresult* r = PQexec(conn(), sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        // The message belongs to the result, so it has to be copied into the string before PQclear
        // frees it.
        std::string out = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(r);
        PQclear(r);
        return out;
    }

    // Sends rows with "COPY table FROM STDIN;", as the import writer does; the server's
    // message, empty on success.
    std::string copy(const std::string& table, const std::string& data)
    {
        PGresult* r = PQexec(conn(), ("COPY " + table + " FROM STDIN;").c_str());
        // The server must first agree to take data. If it refuses, for instance because the table
        // does not exist, its message is returned and no row is sent.
        const bool started = PQresultStatus(r) == PGRES_COPY_IN;
        std::string out = started ? "" : PQresultErrorMessage(r);
        PQclear(r);
        if (!started)
            return out;
        PQputCopyData(conn(), data.data(), static_cast<int>(data.size()));
        // A null message ends the copy normally; a text here would make the server abandon it.
        PQputCopyEnd(conn(), nullptr);
        // Errors in the rows only show up here, after the end of the data. libpq also wants
        // results read until it returns null before the connection can take the next command.
        while ((r = PQgetResult(conn())) != nullptr)
        {
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                out += PQresultErrorMessage(r);
            PQclear(r);
        }
        return out;
    }

    // "n-1|n-2|...|0"
    static std::string descending(int count)
    {
        std::string out;
        // A count of 3 gives "2|1|0"; 0 or less gives an empty text. The separator is left out
        // only before the first number.
        for (int seat = count - 1; seat >= 0; --seat)
            out += (out.empty() ? "" : "|") + std::to_string(seat);
        return out;
    }

    // Sorted by ordinal position, the order that COPY and INSERT without a column list go by. The
    // table name is put into the literal as it is, so it must not contain a quote.
    std::vector<std::string> databaseColumns(const std::string& table)
    {
        return column("SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' AND "
                      "table_name = '" +
                      table + "' ORDER BY ordinal_position");
    }
};

TEST_F(PgSchema, PositionalTablesHaveExactlyTheFixedColumnsInOrder)
{
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(SchemaColumns::tables().empty());
    for (const SchemaColumns::Table& table : SchemaColumns::tables())
    {
        // Converts the fixed names to strings so that text is compared and not pointers. Comparing
        // the vectors covers names, number and order at once.
        const std::vector<std::string> expected(table.columns.begin(), table.columns.end());
        EXPECT_EQ(databaseColumns(table.name), expected) << table.name;
    }
}

// Sets three sources against each other: the numbers written here, the lists in SchemaColumns and
// the tables on the server. Only "player" has a gap between its two numbers, nine columns for
// eight written values.
TEST_F(PgSchema, ColumnCountsAreThoseTheWritersRelyOn)
{
    // columns in the table, values the positional statements write
    const std::map<std::string, std::pair<int, int>> counts = {
        {"cash_hand_player_statistics", {247, 247}}, {"tourney_hand_player_statistics", {242, 242}},
        {"cash_hand_summary", {43, 43}},             {"tourney_hand_summary", {41, 41}},
        {"cash_table_session_summary", {24, 24}},    {"cash_limit", {14, 14}},
        {"tourney_blinds", {13, 13}},                {"tourney_summary", {26, 26}},
        {"tourney_results", {14, 14}},               {"tourney_table_type", {6, 6}},
        {"notes", {9, 9}},                           {"player", {9, 8}},
        {"notes_auto", {11, 11}},                    {"lookup_sites", {3, 3}},
        {"lookup_actions", {2, 2}},                  {"lookup_suits_omaha", {2, 2}},
        {"settings", {2, 2}},
    };
    for (const auto& [name, count] : counts)
    {
        // The pointer is asserted because the checks after it read through it; a name that is not
        // listed gives null.
        const SchemaColumns::Table* table = SchemaColumns::find(name);
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(static_cast<int>(table->columns.size()), count.first) << name;
        EXPECT_EQ(table->written, count.second) << name;
        EXPECT_EQ(static_cast<int>(databaseColumns(name).size()), count.first) << name;
    }
    EXPECT_EQ(SchemaColumns::find("no_such_table"), nullptr);
    // Positions count from 0, so 8 is the ninth and last column of "player", the one that a
    // statement with eight values does not reach.
    EXPECT_EQ(SchemaColumns::indexOf("player", "flg_anonymous"), 8);
    EXPECT_EQ(SchemaColumns::indexOf("cash_hand_player_statistics", "amt_straddle"), 62);
    EXPECT_EQ(SchemaColumns::indexOf("cash_hand_player_statistics", "no_such_column"), -1);
    // The combination row's named columns stand where the writer's row puts them.
    EXPECT_EQ(SchemaColumns::indexOf("cash_hand_player_combinations", "flg_f_threeoak"), 6);
    // Rows are filled by position, so neighbouring columns of the same type could swap places and
    // still load. Fixed positions early, midway and late in the row catch such a shift.
    EXPECT_EQ(SchemaColumns::indexOf("cash_hand_player_combinations", "flg_t_straight"), 35);
    EXPECT_EQ(SchemaColumns::indexOf("tourney_hand_player_combinations", "flg_r_flush"), 62);
}

// Every table the script makes is found by the rule the statistics code uses to list
// the tables without a database: the text after each "\nCREATE TABLE " up to "(".
TEST_F(PgSchema, ScriptTableNamesReadWithoutADatabaseAreTheCreatedTables)
{
    // Reads the script with its placeholders still in place, because the rule under test works on
    // the file as shipped.
    const std::string script = shipped("schema.postgres.sql");
    std::set<std::string> fromScript;
    // The line break in the marker limits the search to statements at the start of a line. A
    // mention in a comment or an indented statement is not counted, nor would one on the very
    // first line of the file be.
    const std::string marker = "\nCREATE TABLE ";
    for (size_t at = script.find(marker); at != std::string::npos; at = script.find(marker, at + 1))
    {
        const size_t start = at + marker.size();
        const size_t open = script.find('(', start);
        // Without a bracket the length of the name could not be worked out, so the test stops
        // here.
        ASSERT_NE(open, std::string::npos);
        std::string name = script.substr(start, open - start);
        // "\nCREATE TABLE player (" first gives "player " with the blank before the bracket; this
        // cuts the blanks at the end. For a name of blanks only, npos + 1 is 0 and the whole text
        // goes.
        name.erase(name.find_last_not_of(' ') + 1);
        fromScript.insert(name);
    }
    const std::vector<std::string> created =
        column("SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1");
    // The set and the query both deliver sorted names, so the order of the statements in the
    // script does not matter.
    EXPECT_EQ(std::vector<std::string>(fromScript.begin(), fromScript.end()), created);
    // The ownership test further down expects the same number, so a new table in the script means
    // changing both.
    EXPECT_EQ(created.size(), 32u);
}

TEST_F(PgSchema, ColumnTypesThatTheStatementsDependOn)
{
    struct Case
    {
        const char* table;
        const char* column;
        const char* type; // data type, precision and scale as the catalogue has them
    };
    const Case cases[] = {
        {"cash_hand_player_statistics", "val_curr_conv", "numeric,12,8"},
        {"cash_table_session_summary", "val_curr_conv", "numeric,12,4"},
        {"tourney_summary", "val_curr_conv", "numeric,12,4"},
        {"cash_hand_player_statistics", "amt_blind", "numeric,11,2"},
        {"cash_hand_player_statistics", "amt_won", "numeric,14,2"},
        {"cash_hand_player_statistics", "val_p_raise_facing_pct", "numeric,11,2"},
        {"cash_hand_player_statistics", "val_equity", "numeric,6,5"},
        {"tourney_hand_player_statistics", "amt_expected_won_icm_pct", "numeric,6,5"},
        {"cash_hand_player_statistics", "val_f_bet_aggressor_pos", "smallint,16,0"},
        {"cash_hand_player_statistics", "id_action_p", "integer,32,0"},
        {"cash_hand_summary", "amt_jackpot_fee", "numeric,11,2"},
        {"cash_limit", "amt_bb", "numeric,11,2"},
        {"tourney_blinds", "amt_bb", "numeric,14,2"},
        {"tourney_results", "val_bounty", "numeric,12,8"},
        {"tourney_summary", "amt_starting_stack", "integer,32,0"},
        {"notes_auto", "cnt_times", "integer,32,0"},
    };
    // rows() joins columns with a comma, so "numeric,12,8" means 12 digits in all, 8 of them after
    // the point. For whole-number types the catalogue gives the precision in bits: a smallint
    // shows 16, an integer 32.
    for (const Case& c : cases)
    {
        EXPECT_EQ(rows(std::string("SELECT data_type, numeric_precision, numeric_scale FROM information_schema.columns "
                                   "WHERE table_name = '") +
                       c.table + "' AND column_name = '" + c.column + "'"),
                  c.type)
            << c.table << "." << c.column;
    }
    // A single-character column: it takes codes such as "N", and a longer code would be refused.
    EXPECT_EQ(rows("SELECT data_type, character_maximum_length FROM information_schema.columns WHERE table_name = "
                   "'cash_hand_player_statistics' AND column_name = 'enum_folded'"),
              "character,1");
    // The column comments of both statistics tables.
    for (const char* table : {"cash_hand_player_statistics", "tourney_hand_player_statistics"})
    {
        // The descriptions contain commas themselves, so the joined text can only be compared as a
        // whole. Sorting by attnum gives table order, whatever the order of the names in the IN
        // list.
        EXPECT_EQ(rows(std::string("SELECT attname, col_description(attrelid, attnum) FROM pg_attribute WHERE attrelid = "
                                   "'") +
                       table +
                       "'::regclass AND attname IN ('enum_allin', 'enum_face_allin_action', 'enum_r_4bet_action') "
                       "ORDER BY attnum"),
                  "enum_allin,Poss Values: P, F, T, R, N|enum_face_allin_action,Poss Values: F, C, R, N|"
                  "enum_r_4bet_action,(R)aise, (C)all, (F)old")
            << table;
    }
}

TEST_F(PgSchema, KeysIndexesAndClusteringHaveTheirNames)
{
    const std::vector<std::pair<std::string, std::string>> indexes = {
        {"cash_hand_summary", "cash_hand_summary_primary_key"},
        {"cash_hand_summary", "ohs-unique_hand_no"},
        {"cash_hand_summary", "ohs:idx1-date_played"},
        {"cash_hand_summary", "ohs:idx2-id_limit"},
        {"cash_hand_summary", "chs:idx3-id_winner"},
        {"cash_hand_player_statistics", "cash_hand_player_statistics_primary_key"},
        {"cash_hand_player_statistics", "chps:idx1 - id_hand"},
        {"cash_hand_player_statistics", "chps:idx2-id_player"},
        {"cash_hand_player_statistics", "chps:idx3-id_gametype"},
        {"cash_hand_player_statistics", "chps:idx4-id_limit"},
        {"cash_hand_player_statistics", "chps:idx5-id_session"},
        {"cash_hand_player_statistics", "chps:idx6-position"},
        {"cash_hand_player_statistics", "chps:idx7-date_played"},
        {"tourney_hand_summary", "tourney_hand_summary_primary_key"},
        {"tourney_hand_summary", "tohs-unique_hand_no"},
        {"tourney_hand_summary", "tohs:idx1-date_played"},
        {"tourney_hand_summary", "tohs:idx2-id_blinds"},
        {"tourney_hand_summary", "tohs:idx3-hand_no"},
        {"tourney_hand_player_statistics", "temp_tourney_hand_player_statistics_primary_key"},
        {"tourney_hand_player_statistics", "thps:idx1-id_hand"},
        {"tourney_hand_player_statistics", "thps:idx2-id_player"},
        {"tourney_hand_player_statistics", "thps:idx3-id_gametype"},
        {"tourney_hand_player_statistics", "thps:idx4-id_tourney"},
        {"tourney_hand_player_statistics", "thps:idx5-position"},
        {"tourney_hand_player_statistics", "thps:idx6-date_played"},
        {"tourney_hand_player_statistics", "thps:idx7-date_played_utc"},
        {"tourney_summary", "tourney_summary_primary_key"},
        {"tourney_summary", "tos:idx1-date_start"},
        {"tourney_summary", "tos:idx2-id_site"},
        {"tourney_results", "tor:idx2-id_player"},
        {"cash_table_session_summary", "cash_table_session_summary_primary_key"},
    };
    // Looks from the index name to its table, so a missing index and one on the wrong table both
    // fail. The names are compared as text here and need no double quotes in spite of their colons
    // and blanks.
    for (const auto& [table, index] : indexes)
        EXPECT_EQ(scalar("SELECT tablename FROM pg_indexes WHERE indexname = '" + index + "'"), table) << index;

    const std::map<std::string, std::string> clustered = {
        {"cash_hand_player_statistics", "chps:idx2-id_player"},
        {"tourney_hand_player_statistics", "thps:idx2-id_player"},
        {"cash_hand_summary", "cash_hand_summary_primary_key"},
        {"tourney_hand_summary", "tourney_hand_summary_primary_key"},
        {"tourney_summary", "tourney_summary_primary_key"},
        {"tourney_results", "tor:idx2-id_player"},
        {"cash_table_session_summary", "cash_table_session_summary_primary_key"},
    };
    // PostgreSQL remembers one index per table for clustering, and CLUSTER without an index name
    // uses it. The test checks this mark only, not how the rows are stored.
    for (const auto& [table, index] : clustered)
    {
        EXPECT_EQ(scalar("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE "
                         "i.indisclustered AND i.indrelid = '" +
                         table + "'::regclass"),
                  index)
            << table;
    }
    // Double quotes are needed inside the literal because regclass reads it as an identifier, and
    // this one contains a colon and a minus sign. The whole definition is compared since an index
    // on an expression only serves queries that use the same expression.
    EXPECT_EQ(scalar("SELECT pg_get_indexdef('\"thps:idx7-date_played_utc\"'::regclass)"),
              "CREATE INDEX \"thps:idx7-date_played_utc\" ON public.tourney_hand_player_statistics USING btree "
              "(timezone('UTC'::text, date_played))");
}

TEST_F(PgSchema, VersionSettingIsTheCurrentSchema)
{
    // Selecting the whole table also shows that this is the only row a new database has in it.
    EXPECT_EQ(rows("SELECT * FROM settings"), "dbversion-vn4,400030");
}

// Rows as the import writer prints them, one per COPY table, every column in table
// order: the tables take them, in the text form the writer uses for each kind of column.
TEST_F(PgSchema, WriterCopyRowsLoadIntoEveryCopyTable)
{
    // Picks a value by column name, and the order of the tests matters: exact names come before
    // their prefixes. Were val_equity to reach the val_ rule, it would get "12.50", which does not
    // fit numeric(6,5) with its single digit before the point.
    auto value = [](const std::string& table, const std::string& name) -> std::string {
        // The text form of COPY writes null as a backslash and N. The other amt_ columns get a
        // number.
        if (name == "amt_expected_won_icm_pct")
            return "\\N";
        if (name == "hand_no")
            return "1234567890";
        // COPY receives a backslash followed by t or n and turns the pair into a tab or line
        // break. A real tab here would end the column, and a real line break the row.
        if (name == "history")
            return "PokerStars Hand #1:\\tline\\nnext line";
        // COPY text has no quoting, so for this one table the apostrophes are part of the value
        // that the server's date input has to read. The check of date_played below shows which
        // time was stored.
        if (name.rfind("date_", 0) == 0)
            return table == "tourney_hand_summary" ? "'2024/01/10 12:00:00'" : "2024/01/10 12:00:00";
        if (name.rfind("flg_", 0) == 0)
            return "t";
        // One letter, because enum columns such as enum_folded hold a single character.
        if (name.rfind("enum_", 0) == 0)
            return "N";
        // The combination rows print every count and value with "%d".
        if (table.find("_combinations") != std::string::npos)
            return "7";
        if (name.rfind("str_", 0) == 0)
            return "0123456789";
        if (name == "val_equity")
            return "0.51234";
        // Eight decimals use the full scale of the column in the cash statistics table,
        // numeric(12,8).
        if (name == "val_curr_conv")
            return "1.23456789";
        // Position and hole-card columns hold whole numbers; val_f_bet_aggressor_pos, for example,
        // is a smallint and would refuse "12.50". They get -1, which also shows that a negative
        // number is taken.
        if (name.rfind("amt_", 0) == 0 || name.rfind("val_", 0) == 0)
            return name.find("_pos") != std::string::npos || name.find("hole_cards") != std::string::npos ? "-1"
                                                                                                         : "12.50";
        return "7";
    };
    // The rows are built from the SchemaColumns lists rather than from the catalogue, so a list
    // that no longer fits its table makes the load fail.
    for (const char* name : {"cash_hand_summary", "cash_hand_player_statistics", "cash_hand_player_combinations",
                             "cash_hand_histories", "tourney_hand_summary", "tourney_hand_player_statistics",
                             "tourney_hand_player_combinations", "tourney_hand_histories"})
    {
        const SchemaColumns::Table* table = SchemaColumns::find(name);
        ASSERT_NE(table, nullptr) << name;
        std::string row;
        // The empty row serves as the sign for "no tab yet". That works because value() returns
        // some text for any name; an empty first value would lose its tab and shift the row.
        for (const char* columnName : table->columns)
            row += (row.empty() ? "" : "\t") + value(name, columnName);
        EXPECT_EQ(copy(name, row + "\n"), "") << name;
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM ") + name), "1") << name;
    }
    // Reads the stored values back, as a load without an error does not prove that the quoted date
    // was understood correctly.
    EXPECT_EQ(scalar("SELECT date_played FROM tourney_hand_summary"), "2024-01-10 12:00:00");
    EXPECT_EQ(scalar("SELECT history FROM cash_hand_histories"), "PokerStars Hand #1:\tline\nnext line");
    // rows() shows null as "-", so the first value confirms that the null marker was not stored as
    // text. The second has kept all five decimals.
    EXPECT_EQ(rows("SELECT amt_expected_won_icm_pct, val_equity FROM tourney_hand_player_statistics"), "-,0.51234");

    // A row short of one column is refused, so a layout that drifts from the table
    // cannot load silently.
    const SchemaColumns::Table* summary = SchemaColumns::find("cash_hand_summary");
    std::string shortRow;
    // Leaves out the last column. Writing i + 1 < size() avoids size() - 1, which would wrap to a
    // huge number for an empty list.
    for (size_t i = 0; i + 1 < summary->columns.size(); ++i)
        shortRow += (shortRow.empty() ? "" : "\t") + value("cash_hand_summary", summary->columns[i]);
    EXPECT_NE(copy("cash_hand_summary", shortRow + "\n"), "");
}

// The positional INSERTs of the subsystems that fill these tables, in the forms they send.
TEST_F(PgSchema, PositionalInsertsOfTheOtherSubsystemsAreAccepted)
{
    // C++ turns each double backslash into one, so the server sees E'Table \'A\'' and stores Table
    // 'A'. The order counts for "notes", where each new id is worked out from the rows already
    // there.
    const char* const statements[] = {
        "INSERT INTO cash_limit VALUES (1, E'NL25 FAST (6 max)', 1, 'USD', 0.10, 0.25, 't', 't', 'f', 'f', 'f', 't', "
        "'f', 0);",
        "INSERT INTO tourney_blinds VALUES (1, E'50/100', 1, 50.00, 100.00, 't', 't', 'f', 'f', 'f', 'f', 'f', 0);",
        "INSERT INTO cash_table VALUES (1, E'Table \\'A\\'');",
        "INSERT INTO tourney_table VALUES (1, E'Table 1');",
        "INSERT INTO cash_table_session_summary VALUES(1, 1, 100, 1, 1, 1, 1, '2024/01/10 12:00:00', "
        "'2024/01/10 12:30:00', 31, 3, 21.00, 9.00, 0.50, 0.50, 0.50, 0.17, 2, 1, 12, 4, 'f', 'f', 1.00000000);",
        "INSERT INTO tourney_summary VALUES (1, 1, 100, 0, 0, '123456', '2024/01/10 12:00:00', '2024/01/10 14:00:00', "
        "'2024/01/10 12:00:00', 10.00, 1.00, 1000.00, 1500, 'summary', '', 9, false, false, 0, 'USD', 1.0000, 0.00, "
        "0.00, 0.00, 0.00, 40);",
        "INSERT INTO tourney_results VALUES (1, 1, 100, 1, 1, '2024/01/10 12:00:00', '2024/01/10 12:00:00', 0, 0.0, 0, "
        "0, 0, false, NULL);",
        "INSERT INTO tourney_results VALUES (1, 1, 100, 2, 2, '2024/01/10 12:00:00', '2024/01/10 14:00:00', 1, 500.00, "
        "1, 1, 2.50000000, true, NULL);",
        "INSERT INTO tourney_table_type VALUES (1, '9-max Turbo', 1, 10, 'T', '');",
        "INSERT INTO lookup_tourney_type VALUES (1, 'Knockout');",
        "INSERT INTO player VALUES (1, 100, E'O\\'Brien', E'o\\'brien', 0, 'f', 'f', 't');",
        "INSERT INTO player VALUES(2,100,E'Ann',E'ann',0,'f','f');",
        "INSERT INTO notes VALUES (COALESCE((SELECT MAX(id_note)+1 FROM notes), 1), 1, 'P', false, 0, "
        "'2024/01/10 12:00:00', 3, E'<note/>', '');",
        "INSERT INTO notes VALUES (COALESCE((SELECT MAX(id_note)+1 FROM notes), 1), 5, 'H', true, 0, "
        "'2024/01/10 12:00:00', 0, E'<note/>', '');",
        "INSERT INTO notes_auto VALUES (COALESCE((SELECT MAX(id_autonote)+1 FROM notes_auto), 1), 1, "
        "'0123456789abcdef0123456789abcdef', 2, false, 1, E'Calls a lot', 1, '5;', '2024-01-10', '2024-01-10');",
        "INSERT INTO lookup_tags VALUES (1, 'H', 'Bluff', 'bluff.png');",
        "INSERT INTO tags VALUES(5,'H','t',1);",
        "INSERT INTO lookup_sites VALUES (100, 'PS', E'Poker\\'s Site');",
        "INSERT INTO lookup_actions VALUES (1, 'XF');",
        "INSERT INTO lookup_suits_omaha VALUES (1, 'xxyz');",
        "INSERT INTO settings VALUES('db-id', '0f8fad5b-d9cb-469f-a165-70867728950e');",
    };
    // Outside a transaction a refused statement does not block those after it, so one run reports
    // all that fail, each with its text.
    for (const char* statement : statements)
        EXPECT_EQ(failure(statement), "") << statement;
    // The first note finds an empty table, where MAX is null and COALESCE gives 1; the second
    // finds 1 and takes 2.
    EXPECT_EQ(scalar("SELECT string_agg(id_note::text, ',' ORDER BY id_note) FROM notes"), "1,2");
    // The last value of the row was a bare NULL, and IS NULL tells it apart from an amount of
    // zero.
    EXPECT_EQ(scalar("SELECT amt_won_adj IS NULL FROM tourney_results WHERE id_player = 2"), "t");
}

TEST_F(PgSchema, PlayerInsertOfEightValuesLeavesTheAnonymousFlagFalse)
{
    // Values fill the columns from the left. The final 't' goes into the eighth column and the
    // ninth, flg_anonymous, falls back to its default, so a false there shows that the flag was
    // not shifted by one.
    exec("INSERT INTO player VALUES (7, 100, E'Hero', E'hero', 0, 'f', 'f', 't')");
    EXPECT_EQ(rows("SELECT id_player_alias, flg_note, flg_tag, flg_anonymous FROM player"), "0,f,f,f");
}

TEST_F(PgSchema, TableTypeZeroIsNotApplicableAndSortsFirst)
{
    // The two commas at the end stand for two empty texts. A null would show as "-", so the row
    // has empty values there and not missing ones.
    EXPECT_EQ(rows("SELECT * FROM tourney_table_type"), "0,N/A,0,0,,");
    exec("INSERT INTO tourney_table_type VALUES (1, '6-max', 1, 6, '', '')");
    // With no tables given, val_tables is 0 and sorts as 0 + 2 = 2, while a single table stays at
    // 1. So "6-max" comes before "Heads-up" although 0 is less than 1; "N/A" is placed ahead of
    // both by the first sort key.
    exec("INSERT INTO tourney_table_type VALUES (2, 'Heads-up', 0, 2, '', '')");
    // The order of the lookup manager's load.
    EXPECT_EQ(column("SELECT description FROM tourney_table_type ORDER BY (CASE WHEN description = 'N/A' THEN 0 ELSE "
                     "1 END), (CASE WHEN val_tables = 1 THEN val_tables ELSE (val_tables+2) END), val_seats, val_speed, "
                     "val_flags;"),
              (std::vector<std::string>{"N/A", "6-max", "Heads-up"}));
    EXPECT_EQ(rows("SELECT * FROM lookup_tourney_type"), "0,N/A");
}

TEST_F(PgSchema, HoleCardLookupFollowsTheWritersIndexes)
{
    struct Case
    {
        int game;
        int id;
        const char* row; // hole_cards, enum_pair_type, flg_o_connector_3
    };
    // The ids follow the ranks downwards. AA is 1, then AK to A2, suited before offsuit, take 2 to
    // 25, so KK is 26. With four cards AAAA is 1, AAAK to AAA2 take 2 to 13 and AAKK is 14. At the
    // low end 3333 is 1816 and 3332, 3322, 3222 and 2222 end at 1820.
    const Case cases[] = {
        {1, 1, "AA,P,f"},      {1, 2, "AKs,N,f"},      {1, 3, "AKo,N,f"},     {1, 26, "KK,P,f"},
        {1, 168, "32o,N,f"},   {1, 169, "22,P,f"},     {2, 1, "AAAA,Q,f"},    {2, 2, "AAAK,T,f"},
        {2, 14, "AAKK,D,f"},   {3, 1820, "2222,Q,f"},  {3, 1816, "3333,Q,f"}, {2, 1817, "3332,T,f"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(rows("SELECT hole_cards, enum_pair_type, flg_o_connector_3 FROM lookup_hole_cards WHERE "
                       "id_gametype = " +
                       std::to_string(c.game) + " AND id_holecard = " + std::to_string(c.id)),
                  c.row)
            << c.game << "/" << c.id;
    }
    // Equal counts of rows and of distinct names rule out a repeated hand. The sizes follow from
    // the ranks: 13 pairs, 78 suited and 78 offsuit hands make 169, and four cards from 13 ranks
    // with repeats allowed make 1820.
    EXPECT_EQ(rows("SELECT id_gametype, count(*), min(id_holecard), max(id_holecard), count(DISTINCT hole_cards) FROM "
                   "lookup_hole_cards GROUP BY 1 ORDER BY 1"),
              "1,169,1,169,169|2,1820,1,1820,1820|3,1820,1,1820,1820");
    // Pocket pairs are the 13 hold'em hands with a pair type.
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_hole_cards WHERE id_gametype = 1 AND enum_pair_type <> 'N'"), "13");
    // Three connected ranks without a pair; a paired holding is no connector.
    EXPECT_EQ(rows("SELECT hole_cards, flg_o_connector_3 FROM lookup_hole_cards WHERE id_gametype = 2 AND hole_cards IN "
                   "('KQJ9', 'KQQJ', 'AK73', 'T987') ORDER BY id_holecard"),
              "AK73,f|KQQJ,f|KQJ9,t|T987,t");
}

TEST_F(PgSchema, HandRanksCoverEveryDescriptionOfTheHandEvaluator)
{
    // The writer looks a final hand up as group ", " details.
    const char* const hands[] = {
        "High Card, Seven",        "One Pair, Aces",       "Two Pair, Kings and Twos", "Three of a Kind, Fives",
        "Straight, Five High",     "Straight, Ace High",   "Flush, Nine High",         "Full House, Threes full of Aces",
        "Four of a Kind, Queens",  "Straight Flush, Six High", "Straight Flush, Royal Flush",
    };
    // The text has to match exactly and only once: a count of 0 means the hand has no id, and 2
    // would leave open which id is meant.
    for (const char* hand : hands)
    {
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM lookup_hand_ranks WHERE group_name || ', ' || group_details = "
                                     "'") +
                         hand + "'"),
                  "1")
            << hand;
    }
    // The query after this count keeps a row where its group differs from the row before, so a
    // group split into two stretches would be listed twice. IS DISTINCT FROM also lets the first
    // row through, where lag() is null and a plain <> would drop it.
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_hand_ranks"), "319");
    // Groups stand together in id order, so the writer's grouped load sees each once,
    // and each carries its hand-group number.
    EXPECT_EQ(rows("SELECT group_name, id_group FROM (SELECT group_name, id_group, lag(group_name) OVER (ORDER BY "
                   "id_hand_rank) AS previous, id_hand_rank FROM lookup_hand_ranks) g WHERE previous IS DISTINCT FROM "
                   "group_name ORDER BY id_hand_rank"),
              "High Card,9|One Pair,8|Two Pair,7|Three of a Kind,6|Straight,5|Flush,4|Full House,3|Four of a Kind,2|"
              "Straight Flush,1");
    // Two pairs are named with the higher rank first, as in "Kings and Twos". The reversed text
    // must be absent, so that a holding has one name only.
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_hand_ranks WHERE group_name = 'Two Pair' AND group_details = 'Twos "
                     "and Kings'"),
              "0");
}

TEST_F(PgSchema, PositionsCoverEveryTableSize)
{
    // Per table size of the lookup (2 to 10 players): both blinds (9 small, 8 big) and
    // one row for every other seat, counted back from the button (0); the statistics
    // rows find theirs by position and the lookup player count.
    for (int players = 2; players <= 10; ++players)
    {
        // Two players give just the blinds, with no button row. Three add "|0", and six add
        // descending(4), which is "|3|2|1|0".
        const std::string expected = "9,SB,true,false|8,BB,false,true" + (players > 2 ? "|" + descending(players - 2) : "");
        // Spells out the blinds with their flags and the other seats by number only. Joined with
        // ||, a boolean becomes "true" or "false", unlike the "t" and "f" of a selected column.
        // False sorts before true, so positions 9 and 8 come first.
        EXPECT_EQ(scalar("SELECT string_agg(CASE WHEN \"position\" >= 8 THEN \"position\" || ',' || description || ',' "
                         "|| flg_sb || ',' || flg_bb ELSE \"position\"::text END, '|' ORDER BY \"position\" < 8, "
                         "\"position\" DESC) FROM lookup_positions WHERE cnt_players = " +
                         std::to_string(players)),
                  expected)
            << players;
    }
    // Eight rows for nine table sizes, 3 to 10 players: with two players there is no row at
    // position 0.
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_positions WHERE flg_btn AND \"position\" = 0"), "8");
    // At nine players absolute_position counts in the direction opposite to the plus numbers: MP+2
    // stands at 2 and plain MP at 4.
    EXPECT_EQ(rows("SELECT description, absolute_position FROM lookup_positions WHERE cnt_players = 9 AND description "
                   "LIKE 'MP%' ORDER BY absolute_position"),
              "MP+2,2|MP+1,3|MP,4");
    // Every row belongs to exactly one position class.
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_positions WHERE (flg_sb::int + flg_bb::int + flg_ep::int + "
                     "flg_mp::int + flg_co::int + flg_btn::int) <> 1"),
              "0");
}

TEST_F(PgSchema, ActionAndSuitLookupsHoldTheEmptyPattern)
{
    // The comma with nothing behind it is an empty text stored under id 0; a null would print as
    // "-". Sites differ: their table starts without a row.
    EXPECT_EQ(rows("SELECT * FROM lookup_actions"), "0,");
    EXPECT_EQ(rows("SELECT * FROM lookup_suits_omaha"), "0,");
    EXPECT_EQ(rows("SELECT count(*) FROM lookup_sites"), "0");
}

TEST_F(PgSchema, DayStartFunctionsShiftByTheConfiguredHour)
{
    // The day starts at 5 AM; the server's session time zone is New York.
    EXPECT_EQ(scalar("SELECT vn_day_start_offset()"), "-5");
    // The times are read as UTC, and New York is five hours behind in January. 09:59 becomes
    // 04:59, before 5 AM, and counts as 9 January; 10:00 becomes 05:00 and opens the 10th. 7
    // January 2024 is a Sunday and starts week 2, but 09:00 on it is 04:00 local and still belongs
    // to Saturday in week 1. PQexec returns the last result, so the SET in front does not disturb.
    EXPECT_EQ(rows("SET TimeZone = 'America/New_York'; SELECT vn_local_time('2024-01-10 12:00:00'), "
                   "vn_day('2024-01-10 09:59:00'), vn_day('2024-01-10 10:00:00'), vn_year_week('2024-01-07 "
                   "12:00:00'), vn_year_week('2024-01-07 09:00:00')"),
              "2024-01-10 07:00:00,2024-01-09,2024-01-10,202402,202401");
    // Running the script again replaces the functions with the new hour.
    exec(prepared("functions.schema.postgres.sql", 0, user()));
    // The redefined function answers in the same session, with the tables left in place.
    EXPECT_EQ(scalar("SELECT vn_day_start_offset()"), "0");
}

TEST_F(PgSchema, ScriptsHoldOnlyTheirOwnPlaceholders)
{
    // Makes sure that the placeholders are in the files at all. If they were renamed, prepared()
    // would replace nothing and the search for the old names below would still succeed.
    EXPECT_NE(shipped("functions.schema.postgres.sql").find("{opt:day-start-offset}"), std::string::npos);
    EXPECT_NE(shipped("schema.postgres.sql").find("OWNER TO \"{postgresuser}\""), std::string::npos);
    for (const char* name : {"functions.schema.postgres.sql", "schema.postgres.sql",
                             "Migrations/400028.cache-and-import-optimizations.sql"})
    {
        // Searching for the beginning "{opt:" also finds option placeholders that prepared() does
        // not know how to fill.
        const std::string text = prepared(name, 6, user());
        EXPECT_EQ(text.find("{opt:"), std::string::npos) << name;
        EXPECT_EQ(text.find("{postgresuser}"), std::string::npos) << name;
    }
}

TEST_F(PgSchema, TablesBelongToTheConfiguredUser)
{
    // The blanks in the name only work because the script has its owner placeholder in double
    // quotes.
    const std::string owner = "vn schema owner";
    // Roles belong to the whole server and not to one database, so a run that was cut short can
    // leave this one behind and CREATE ROLE would then fail.
    exec("DROP ROLE IF EXISTS \"" + owner + "\"");
    exec("CREATE ROLE \"" + owner + "\"");
    exec("DROP SCHEMA public CASCADE");
    exec("CREATE SCHEMA public");
    // Runs the schema script alone; the functions went with the dropped schema and are not needed
    // to count the tables and their owners.
    exec(prepared("schema.postgres.sql", 0, owner));
    // Both results are fetched into strings first and compared after the clean-up, so a wrong
    // owner does not leave the role on the server.
    const std::string others =
        scalar("SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND tableowner <> '" + owner + "'");
    const std::string owned = scalar("SELECT count(*) FROM pg_tables WHERE tableowner = '" + owner + "'");
    exec("DROP SCHEMA public CASCADE");
    exec("CREATE SCHEMA public");
    // PostgreSQL refuses to drop a role that still owns something or holds rights in the database,
    // so these have to go first.
    exec("DROP OWNED BY \"" + owner + "\"");
    exec("DROP ROLE \"" + owner + "\"");
    EXPECT_EQ(others, "0");
    // The other count would be 0 for an empty schema as well; this one shows that the tables were
    // created.
    EXPECT_EQ(owned, "32");
}

TEST_F(PgSchema, MigrationFileRunsInsideATransactionOnTheCurrentSchema)
{
    const std::string migration = prepared("Migrations/400028.cache-and-import-optimizations.sql", 5, user());
    ASSERT_FALSE(migration.empty()) << "the migration file is missing";
    // Sent as one command inside the step's transaction, as the migration step does.
    exec("BEGIN");
    // The first run meets a database that already has everything, so its statements must cope with
    // objects that exist. A command that PostgreSQL bars from transactions would be refused here
    // too. failure() does not end the test, so the ROLLBACK is reached.
    EXPECT_EQ(failure(migration), "");
    exec("ROLLBACK");

    // A database without the import indexes and the empty patterns gets them.
    exec("DROP INDEX \"plr:idx1-site_name\"");
    exec("DROP INDEX \"ctss:idx1-player_table\"");
    // Once the table is emptied, the row "0," found at the end can only have come from the
    // migration.
    exec("DELETE FROM lookup_actions");
    exec("BEGIN");
    EXPECT_EQ(failure(migration), "");
    // The effects are checked after the commit. Had a statement failed, the server would turn this
    // COMMIT into a rollback and the counts below would show it.
    exec("COMMIT");
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_indexes WHERE indexname IN ('plr:idx1-site_name', "
                     "'ctss:idx1-player_table')"),
              "2");
    EXPECT_EQ(rows("SELECT * FROM lookup_actions"), "0,");
    // Running the step for 400028 on a newer database must not set the recorded version back.
    EXPECT_EQ(rows("SELECT * FROM settings"), "dbversion-vn4,400030");
}

// The lists themselves, without a server.
TEST(SchemaColumnsLists, NamesAreUniqueAndTheTournamentStatisticsFollowTheCashOnes)
{
    std::set<std::string> tables;
    for (const SchemaColumns::Table& table : SchemaColumns::tables())
    {
        // insert() reports false in its second member when the name is already there, which
        // exposes a table listed twice.
        EXPECT_TRUE(tables.insert(table.name).second) << table.name;
        // A set drops repeated names, so it is smaller than the list when a column appears twice.
        std::set<std::string> names(table.columns.begin(), table.columns.end());
        EXPECT_EQ(names.size(), table.columns.size()) << table.name;
        EXPECT_GT(table.written, 0) << table.name;
        // The written values may be fewer than the columns, as the 8 of 9 for "player" are, but a
        // row with more would be refused by the server.
        EXPECT_LE(table.written, static_cast<int>(table.columns.size())) << table.name;
        // Compares addresses: find() must return the entry of the same list that tables() gives
        // out. The loop variable has to be a reference for this, since a copy would have its own
        // address.
        EXPECT_EQ(SchemaColumns::find(table.name), &table);
    }

    // The tournament statistics are the cash ones with the blind level and tournament
    // in place of limit and session, no dead-blind flags, the ICM equity in place of the
    // payout and straddle amounts, and no exchange rate.
    std::vector<std::string> expected;
    for (const char* name : SchemaColumns::find("cash_hand_player_statistics")->columns)
    {
        // As a std::string the name is compared by its text; == on two char pointers would compare
        // addresses.
        const std::string column = name;
        // Replaced columns keep their place and five are dropped: 247 cash columns less 5 make the
        // 242 of the tournament table. A new cash column is expected there too unless it is named
        // in this chain.
        if (column == "id_limit")
            expected.push_back("id_blinds");
        else if (column == "id_session")
            expected.push_back("id_tourney");
        else if (column == "amt_payout")
            expected.push_back("amt_expected_won_icm_pct");
        else if (column != "flg_blind_ds" && column != "flg_blind_db" && column != "amt_payout_fee" &&
                 column != "amt_straddle" && column != "val_curr_conv")
            expected.push_back(column);
    }
    const SchemaColumns::Table* tourney = SchemaColumns::find("tourney_hand_player_statistics");
    // The order is compared as well, so a column added to both lists but at different places
    // fails.
    EXPECT_EQ(std::vector<std::string>(tourney->columns.begin(), tourney->columns.end()), expected);

    // Both combination tables share one row layout.
    const SchemaColumns::Table* cash = SchemaColumns::find("cash_hand_player_combinations");
    const SchemaColumns::Table* tourneyCombinations = SchemaColumns::find("tourney_hand_player_combinations");
    // With both end positions given, std::equal is also false for lists of different length and
    // does not read past the shorter one. The comparison function is needed because the entries
    // are char pointers.
    EXPECT_TRUE(std::equal(cash->columns.begin(), cash->columns.end(), tourneyCombinations->columns.begin(),
                           tourneyCombinations->columns.end(),
                           [](const char* a, const char* b) { return std::string(a) == b; }));
}
