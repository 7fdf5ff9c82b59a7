// The statement helpers: the texts they build, the first row and the first column they read,
// and the status texts and log lines of a statement that gives no row or fails.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Database/DataMaintenanceFixture.h"
#include "Database/Connection.h"
#include "Database/vnSQL.h"

namespace
{
// The tests hand statements to the vnSQL helpers and compare the results as UTF-8 std::string. The
// VnSQLText tests need no database, while each PgVnSQL test runs on the small table that SetUp
// creates first. The select helpers report through two channels, a returned status text that is
// empty on success and a value written through a reference argument. The tests therefore preset
// the caller's variable and check both, and the failure tests also read the log.
std::string utf8String(const wxString& text)
{
    return std::string(text.utf8_str().data());
}
}

TEST(VnSQLText, IfThenJoinsThePartsWithSingleBlanks)
{
    EXPECT_EQ(utf8String(vnSQL::ifThen("p.id_player_alias <> 0", "p.id_player_alias", "p.id_player")),
              "CASE WHEN p.id_player_alias <> 0 THEN p.id_player_alias ELSE p.id_player END");
}

TEST(VnSQLText, PrependSelectOnlyLeavesTheExactPrefixAlone)
{
    // The match is case-sensitive and includes the blank after the word: a line break in its
    // place, or the bare word, still gets a second SELECT.
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"count(*) FROM player", "SELECT count(*) FROM player"},
        {"SELECT 1", "SELECT 1"},
        {"select 1", "SELECT select 1"},
        {"SELECT\n1", "SELECT SELECT\n1"},
        {"SELECT", "SELECT SELECT"},
        {"", "SELECT "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        wxString sql = c.given;
        // Works in place, so each case runs on its own wxString copy.
        vnSQL::prependSelect(sql);
        EXPECT_EQ(utf8String(sql), c.expected);
    }
}

class PgVnSQL : public DataMaintenanceFixture
{
protected:
    void SetUp() override
    {
        DataMaintenanceFixture::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it is checked
        // here before exec needs the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE vn_items (id integer, name text)");
        // The ids are stored unsorted, and one row has a NULL name and another a NULL id, so
        // ordering and NULL reading can both be tested.
        exec("INSERT INTO vn_items VALUES (7, 'seven'), (3, 'three'), (5, NULL), (NULL, 'none')");
    }

    static std::vector<std::string> strings(const Array<wxString>& values)
    {
        std::vector<std::string> out;
        for (const wxString& value : values)
            out.push_back(utf8(value));
        return out;
    }

    // A one-element array whose content shows whether a helper replaced, emptied or left it.
    static Array<wxString> stale()
    {
        Array<wxString> values;
        values.add("stale");
        return values;
    }
};

TEST_F(PgVnSQL, SingleValuesComeFromTheFirstRow)
{
    int number = -1;
    // PostgreSQL sorts NULL first in descending order; without the IS NOT NULL condition the
    // 'none' row would come first instead of 7.
    EXPECT_EQ(utf8(vnSQL::selectInt("id FROM vn_items WHERE id IS NOT NULL ORDER BY id DESC", number, m_connection)),
              "");
    EXPECT_EQ(number, 7);

    wxString text = "old";
    EXPECT_EQ(utf8(vnSQL::selectString("SELECT name FROM vn_items WHERE id = 3", text, m_connection)), "");
    EXPECT_EQ(utf8(text), "three");

    // The prefix rule: the small-letter word is run behind a second SELECT, which fails.
    number = -1;
    EXPECT_EQ(utf8(vnSQL::selectInt("select 1", number, m_connection)), "SQL Error");
    EXPECT_EQ(number, -1);
}

TEST_F(PgVnSQL, NullReadsAsZeroAndEmptyText)
{
    // Starting at -1 proves that the 0 was written by the helper and is not left over.
    int number = -1;
    EXPECT_EQ(utf8(vnSQL::selectInt("SELECT id FROM vn_items WHERE name = 'none'", number, m_connection)), "");
    EXPECT_EQ(number, 0);
    wxString text = "old";
    EXPECT_EQ(utf8(vnSQL::selectString("SELECT name FROM vn_items WHERE id = 5", text, m_connection)), "");
    EXPECT_EQ(utf8(text), "");
}

TEST_F(PgVnSQL, NoRowAndFailureKeepTheCallersValue)
{
    int number = 42;
    wxString text = "kept";
    EXPECT_EQ(utf8(vnSQL::selectInt("SELECT id FROM vn_items WHERE id = 99", number, m_connection)), "No Results");
    EXPECT_EQ(utf8(vnSQL::selectString("SELECT name FROM vn_items WHERE id = 99", text, m_connection)),
              "No Results");
    EXPECT_EQ(number, 42);
    EXPECT_EQ(utf8(text), "kept");
    EXPECT_TRUE(m_log->has("vnSQL", "No Results"));

    EXPECT_EQ(utf8(vnSQL::selectString("SELECT name FROM no_such_table", text, m_connection)), "SQL Error");
    EXPECT_EQ(utf8(text), "kept");
}

TEST_F(PgVnSQL, ListsReplaceTheArrayButAFailureLeavesIt)
{
    Array<wxString> values = stale();
    EXPECT_EQ(utf8(vnSQL::selectStringArr("SELECT name FROM vn_items WHERE id IS NOT NULL ORDER BY id", values,
                                          m_connection)),
              "");
    // The NULL name of id 5 keeps its place as an empty text, so ids 3, 5, 7 give three elements.
    EXPECT_EQ(strings(values), (std::vector<std::string>{"three", "", "seven"}));

    values = stale();
    EXPECT_EQ(utf8(vnSQL::selectStringArr("SELECT name FROM vn_items WHERE id = 99", values, m_connection)),
              "No Results");
    // Finding no row empties the array, whereas the single-value helpers keep the caller's value.
    EXPECT_TRUE(values.isEmpty());

    values = stale();
    // The list helper's status is "SQL Err", not the "SQL Error" of the single-value helpers; code
    // comparing the text must tell them apart.
    EXPECT_EQ(utf8(vnSQL::selectStringArr("SELECT name FROM no_such_table", values, m_connection)), "SQL Err");
    EXPECT_EQ(strings(values), (std::vector<std::string>{"stale"}));
}

TEST_F(PgVnSQL, AFailedStatementWritesTheErrorAndTheStatusLine)
{
    int number = 0;
    ASSERT_EQ(utf8(vnSQL::selectInt("SELECT broken FROM no_such_table", number, m_connection)), "SQL Error");
    const std::vector<std::string> lines = m_log->lines();
    std::vector<std::string> ours;
    for (const std::string& line : lines)
    {
        // rfind from position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("[vnSQL] ", 0) == 0)
            ours.push_back(line);
    }
    // Fatal, because both elements are indexed below.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].rfind("[vnSQL] Error: SELECT broken FROM no_such_table (", 0), 0u) << ours[0];
    EXPECT_NE(ours[0].find("no_such_table"), std::string::npos);
    EXPECT_EQ(ours[0].back(), ')');
    EXPECT_EQ(ours[1], "[vnSQL] SQL Error");

    Array<wxString> values;
    vnSQL::selectStringArr("SELECT broken FROM no_such_table", values, m_connection);
    EXPECT_EQ(m_log->lines().back(), "[vnSQL] SQL Err");
}

TEST_F(PgVnSQL, ANullConnectionUsesTheActiveDatabaseAndLeavesThePointerNull)
{
    SmartPointer<Connection> none;
    SmartPointer<ResultSet> rows = vnSQL::exe("SELECT count(*) FROM vn_items", none);
    ASSERT_TRUE(rows);
    // next() moves onto the first row before a column is read.
    ASSERT_TRUE(rows->next());
    // count(*) also counts the rows holding NULL, hence 4.
    EXPECT_EQ(rows->getInt(0), 4);
    EXPECT_FALSE(none);

    wxString name;
    EXPECT_EQ(utf8(vnSQL::selectString("current_database()", name, none)), "");
    // Matching the fixture's database name shows which connection the null pointer led to.
    EXPECT_EQ(utf8(name), databaseName());
}
