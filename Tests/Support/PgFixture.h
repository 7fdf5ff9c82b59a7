#pragma once

#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>

// A fresh PostgreSQL database for each test suite on the throwaway server that the test
// command starts (VN_TEST_PGHOST, VN_TEST_PGPORT, VN_TEST_PGUSER, VN_TEST_PGPASSWORD).
// The database is created before the suite's first test and dropped after its last.
// Suites deriving from it are named "Pg..." so that ctest labels them "pg"; they are
// skipped when no test server is configured.
class PgFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Whether the test server's settings are present.
    static bool serverConfigured();
    // Connection settings as a libpq conninfo for the given database ("" = the suite's).
    static std::string conninfo(const std::string& database = "");
    // Settings of the test server.
    static std::string host();
    static int port();
    static std::string user();
    static std::string password();
    // The suite's database name.
    static const std::string& databaseName() { return s_database; }

protected:
    void SetUp() override;
    void TearDown() override;

    // A connection to the suite's database, opened for each test.
    PGconn* conn() const { return m_conn; }
    // Runs one statement and returns the first column of the first row ("" when none);
    // fails the test when the statement fails.
    std::string scalar(const std::string& sql);
    // Runs one statement that returns no rows; fails the test when it fails.
    void exec(const std::string& sql);
    // Every row of the query: columns joined by ",", rows by "|" (NULL as "-"); fails the
    // test when the query fails.
    std::string rows(const std::string& sql);
    // Replaces the suite database's tables by those of the shipped schema script (every
    // "{postgresuser}" replaced by the test user); fails the test when the script is
    // missing or refused.
    void loadShippedSchema();

private:
    static std::string s_database;
    PGconn* m_conn = nullptr;
};
