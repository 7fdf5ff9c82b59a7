// The column names the catalogue keeps of the cache tables, read from the server.
#include "Database/Stats/PgStatFixture.h"

namespace
{
// Flattens a list to one comma-separated string, so a single comparison checks the names, their
// number and their order. An empty list gives an empty string.
std::string joinedNames(const Array<wxString>& list)
{
    std::string out;
    for (const std::string& name : names(list))
        out += (out.empty() ? "" : ",") + name;
    return out;
}

class PgStatTableFields : public PgStatFixture
{
protected:
    // A failed connection is recorded here with the server's message but does not stop the test,
    // so the caller must assert the returned pointer before using it.
    SmartPointer<Connection> connect()
    {
        wxString error;
        SmartPointer<Connection> connection = connections().getConnectionWait("Main", error, "PgStatTableFields", true);
        EXPECT_TRUE(connection) << utf8(error);
        return connection;
    }
};
} // namespace

TEST_F(PgStatTableFields, CacheTableColumnsInColumnOrder)
{
    EXPECT_TRUE(m_stats.getDatabaseTableFields("cash_cache").isEmpty()) << "nothing before a load";
    exec("DROP TABLE IF EXISTS cash_cache");
    // The columns are not in alphabetical order: after the changes below, sorting by name would
    // put alpha and amt_won before id_player, so the expected text tells column order from name
    // order.
    exec("CREATE TABLE cash_cache (id_player integer, zeta integer, alpha text, cnt_hands integer)");
    exec("ALTER TABLE cash_cache DROP COLUMN zeta");
    exec("ALTER TABLE cash_cache ADD COLUMN amt_won numeric");
    SmartPointer<Connection> connection = connect();
    ASSERT_TRUE(connection);
    m_stats.loadDatabaseTableFields(connection);

    EXPECT_EQ("id_player,alpha,cnt_hands,amt_won", joinedNames(m_stats.getDatabaseTableFields("cash_cache")))
        << "column-number order, a dropped column left out";
    EXPECT_TRUE(m_stats.getDatabaseTableFields("CASH_CACHE").isEmpty()) << "names are compared with case";
    EXPECT_TRUE(m_stats.getDatabaseTableFields("no_such_table").isEmpty());
    const std::map<wxString, Array<wxString>> loaded = m_stats.getTableFields();
    ASSERT_EQ(1u, loaded.count("tourney_custom_cache")) << "a table the database lacks is stored, empty";
    EXPECT_TRUE(loaded.at("tourney_custom_cache").isEmpty());

    // The caller's copy is its own.
    Array<wxString> copy = m_stats.getDatabaseTableFields("cash_cache");
    copy.add("extra");
    EXPECT_EQ(4, m_stats.getDatabaseTableFields("cash_cache").getCount());
}

TEST_F(PgStatTableFields, AFailedReadKeepsTheListItHad)
{
    exec("DROP TABLE IF EXISTS cash_cache");
    exec("CREATE TABLE cash_cache (id_player integer, cnt_hands integer)");
    SmartPointer<Connection> connection = connect();
    ASSERT_TRUE(connection);
    m_stats.loadDatabaseTableFields(connection, "cash_cache");
    ASSERT_EQ("id_player,cnt_hands", joinedNames(m_stats.getDatabaseTableFields("cash_cache")));

    // The pointer stays set while its connection is closed, so the second load gets as far as
    // reading and fails there.
    connection->disconnect();
    m_stats.loadDatabaseTableFields(connection, "cash_cache");
    EXPECT_EQ("id_player,cnt_hands", joinedNames(m_stats.getDatabaseTableFields("cash_cache")));
    int failures = 0;
    // rfind with position 0 matches at the start of the line only, which leaves the server's own
    // wording after the prefix out of the comparison.
    for (const std::string& line : m_log->lines())
        if (line.rfind("[StatManager] Error: Failed to load fields for cash_cache: ", 0) == 0)
            ++failures;
    EXPECT_EQ(1, failures);
}
