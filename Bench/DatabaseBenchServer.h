#pragma once

// The database the PostgreSQL benchmarks run in, on the test server named by
// VN_TEST_PGHOST, VN_TEST_PGPORT, VN_TEST_PGUSER and VN_TEST_PGPASSWORD (the settings the
// test command exports). It is created on first use and dropped when the program ends.

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/PostgresConnection.h"

namespace DatabaseBenchServer
{
// The build folder, which holds the copied data folder "Data" beside "Bench": the
// program folder the benchmarks give the options.
inline wxString buildFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string folder(path);
    folder = folder.substr(0, folder.rfind('/')); // .../Bench
    return wxString::FromUTF8(folder.substr(0, folder.rfind('/')));
}

inline std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline std::string quoted(const std::string& value)
{
    std::string out = "'";
    for (char c : value)
    {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

inline std::string conninfo(const std::string& database)
{
    const std::string host = env("VN_TEST_PGHOST").empty() ? "/tmp" : env("VN_TEST_PGHOST");
    return "host=" + quoted(host) + " port=" + quoted(env("VN_TEST_PGPORT")) + " user=" +
           quoted(env("VN_TEST_PGUSER")) + " password=" + quoted(env("VN_TEST_PGPASSWORD")) +
           " dbname=" + quoted(database);
}

// Runs the statements on the connection; false with the server's message when they fail.
inline bool run(PGconn* conn, const std::string& sql, std::string& reason)
{
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        reason = PQresultErrorMessage(result);
    PQclear(result);
    return ok;
}

inline bool adminStatement(const std::string& sql, std::string& reason)
{
    PGconn* admin = PQconnectdb(conninfo("postgres").c_str());
    bool ok = PQstatus(admin) == CONNECTION_OK;
    if (ok)
    {
        PGresult* result = PQexec(admin, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok)
            reason = PQresultErrorMessage(result);
        PQclear(result);
    }
    else
        reason = PQerrorMessage(admin);
    PQfinish(admin);
    return ok;
}

inline const std::string& databaseName()
{
    static const std::string name = "vn_bench_" + std::to_string(::getpid());
    return name;
}

// The settings' database entry 0, named `entry`, pointed at `database` of the test server.
inline void setDatabaseEntry(const wxString& entry, const std::string& database)
{
    const std::string host = env("VN_TEST_PGHOST");
    DatabaseOptions::name(0, entry);
    DatabaseOptions::type(0, "postgres");
    DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(database));
    DatabaseOptions::postgresServer(0, wxString::FromUTF8(host.empty() ? "/tmp" : host));
    DatabaseOptions::postgresPort(0, std::atoi(env("VN_TEST_PGPORT").c_str()));
    DatabaseOptions::postgresUser(0, wxString::FromUTF8(env("VN_TEST_PGUSER")));
    DatabaseOptions::postgresPassword(0, wxString::FromUTF8(env("VN_TEST_PGPASSWORD")));
}

inline void dropDatabase()
{
    std::string reason;
    adminStatement("DROP DATABASE IF EXISTS " + databaseName() + " WITH (FORCE)", reason);
}

// Creates the database once; false with the reason when there is no server to use.
inline bool ensureDatabase(std::string& reason)
{
    static int state = 0; // 0 not tried, 1 ready, 2 failed
    static std::string failure;
    if (state == 0)
    {
        if (env("VN_TEST_PGPORT").empty())
        {
            failure = "no test PostgreSQL server: start it with vn_test_env_start (Tests/Support/test-env.sh)";
            state = 2;
        }
        else if (adminStatement("CREATE DATABASE " + databaseName() + " ENCODING 'UTF8' TEMPLATE template0", failure))
        {
            std::atexit(dropDatabase);
            state = 1;
        }
        else
            state = 2;
    }
    reason = failure;
    return state == 1;
}

// Opens the connection to the benchmark database.
inline bool open(PostgresConnection& db, std::string& reason)
{
    if (!ensureDatabase(reason))
        return false;
    const std::string host = env("VN_TEST_PGHOST").empty() ? "/tmp" : env("VN_TEST_PGHOST");
    wxString error;
    if (!db.connect(databaseName(), host, std::atoi(env("VN_TEST_PGPORT").c_str()), env("VN_TEST_PGUSER"),
                    wxString::FromUTF8(env("VN_TEST_PGPASSWORD")), error))
    {
        reason = error.utf8_string();
        return false;
    }
    return true;
}
}
