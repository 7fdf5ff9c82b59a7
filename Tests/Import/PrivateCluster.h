#pragma once

// A PostgreSQL cluster of the test's own, made with initdb in a temporary folder and
// served on a port of its own, so that a test may stop, restart or starve it without
// touching the server that the other tests share. The server runs as the user
// "postgres" (initdb refuses root); the tests that use it skip without root, that user or
// the PostgreSQL 15 programs.

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "Support/TestSupport.h"

namespace ImportManualTests
{
class PrivateCluster
{
public:
    static constexpr const char* kPrograms = "/usr/lib/postgresql/15/bin";
    static constexpr const char* kUser = "vn_private";

    // Why the cluster cannot be made here, empty when it can.
    static std::string missing()
    {
        if (geteuid() != 0)
            return "needs root (the server runs as the user postgres)";
        if (!getpwnam("postgres"))
            return "needs the user postgres";
        if (access((std::string(kPrograms) + "/initdb").c_str(), X_OK) != 0)
            return "needs the PostgreSQL 15 programs";
        return std::string();
    }

    // `dataParent`: the folder that holds the data folder (a small file system, say);
    // empty for the cluster's own temporary folder. `settings`: more "-c name=value" words.
    explicit PrivateCluster(const std::string& dataParent = std::string(), const std::string& settings = std::string(),
                            const std::string& initArgs = std::string())
        : m_settings(settings)
    {
        chmod(m_dir.path().utf8_str(), 0755);
        const passwd* account = getpwnam("postgres");
        m_socket = path("socket");
        mkdir(m_socket.c_str(), 0755);
        if (account && chown(m_socket.c_str(), account->pw_uid, account->pw_gid) != 0)
            return;
        const std::string parent = dataParent.empty() ? path("pg") : dataParent;
        mkdir(parent.c_str(), 0755);
        if (account && chown(parent.c_str(), account->pw_uid, account->pw_gid) != 0)
            return;
        m_data = parent + "/data";
        m_log = path("server.log");
        for (const std::string& file : {m_log, path("initdb.log")})
        {
            std::ofstream touch(file);
            touch.close();
            if (account && chown(file.c_str(), account->pw_uid, account->pw_gid) != 0)
                return;
        }
        m_port = 47000 + static_cast<int>(getpid() % 3000);
        while (access((m_socket + "/.s.PGSQL." + std::to_string(m_port)).c_str(), F_OK) == 0 ||
               access(("/tmp/.s.PGSQL." + std::to_string(m_port)).c_str(), F_OK) == 0)
            ++m_port;
        m_ready = run(std::string(kPrograms) + "/initdb -D " + m_data + " -U " + kUser +
                      " --auth=trust -E UTF8 --locale=C.UTF-8 " + initArgs + " >" + path("initdb.log") + " 2>&1") &&
                  start();
    }
    ~PrivateCluster()
    {
        stop("immediate");
    }
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    const std::string& socketFolder() const { return m_socket; }
    const std::string& dataFolder() const { return m_data; }
    std::string path(const std::string& name) const { return std::string(m_dir.file(wxString::FromUTF8(name)).utf8_str()); }
    std::string log() const { return TestSupport::readFile(wxString::FromUTF8(m_log)); }

    bool start()
    {
        return run(std::string(kPrograms) + "/pg_ctl -D " + m_data + " -l " + m_log + " -w -t 60 -o \"-p " +
                   std::to_string(m_port) + " -k " + m_socket +
                   " -c listen_addresses='' -c fsync=off -c full_page_writes=off -c max_connections=40 " +
                   m_settings + "\" start >/dev/null 2>&1");
    }
    // mode: "fast" or "immediate".
    bool stop(const std::string& mode = "fast")
    {
        if (m_data.empty() || access((m_data + "/postmaster.pid").c_str(), F_OK) != 0)
            return true;
        return run(std::string(kPrograms) + "/pg_ctl -D " + m_data + " -m " + mode + " -w stop >/dev/null 2>&1");
    }
    bool running() const { return !m_data.empty() && access((m_data + "/postmaster.pid").c_str(), F_OK) == 0; }

    std::string conninfo(const std::string& database) const
    {
        return "host=" + m_socket + " port=" + std::to_string(m_port) + " user=" + kUser + " dbname=" + database +
               " connect_timeout=10";
    }
    // Runs SQL on the database; the error text, empty on success.
    std::string exec(const std::string& database, const std::string& sql) const
    {
        PGconn* c = PQconnectdb(conninfo(database).c_str());
        std::string error;
        if (PQstatus(c) != CONNECTION_OK)
            error = PQerrorMessage(c);
        else
        {
            PGresult* r = PQexec(c, sql.c_str());
            if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                error = PQresultErrorMessage(r);
            PQclear(r);
        }
        PQfinish(c);
        return error;
    }
    // Every row of the query: columns joined by ",", rows by "|"; "<error: ...>" on failure.
    std::string rows(const std::string& database, const std::string& sql) const
    {
        PGconn* c = PQconnectdb(conninfo(database).c_str());
        std::string out;
        if (PQstatus(c) != CONNECTION_OK)
            out = std::string("<error: ") + PQerrorMessage(c) + ">";
        else
        {
            PGresult* r = PQexec(c, sql.c_str());
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                out = std::string("<error: ") + PQresultErrorMessage(r) + ">";
            else
            {
                for (int row = 0; row < PQntuples(r); ++row)
                {
                    out += row > 0 ? "|" : "";
                    for (int column = 0; column < PQnfields(r); ++column)
                        out += (column > 0 ? "," : "") +
                               std::string(PQgetisnull(r, row, column) ? "-" : PQgetvalue(r, row, column));
                }
            }
            PQclear(r);
        }
        PQfinish(c);
        return out;
    }
    // A tracker database with the shipped schema; the error text, empty on success.
    std::string createTrackerDatabase(const std::string& name) const
    {
        std::string error = exec("postgres", "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
        if (!error.empty())
            return error;
        std::string script = TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/schema.postgres.sql");
        if (script.empty())
            return "the schema script is missing";
        const std::string placeholder = "{postgresuser}";
        for (size_t at = script.find(placeholder); at != std::string::npos;
             at = script.find(placeholder, at + std::string(kUser).size()))
            script.replace(at, placeholder.size(), kUser);
        return exec(name, "SET client_min_messages = warning;\n" + script);
    }

private:
    static bool run(const std::string& command)
    {
        return std::system(("runuser -u postgres -- sh -c '" + quoted(command) + "'").c_str()) == 0;
    }
    // The command inside single quotes.
    static std::string quoted(const std::string& command)
    {
        std::string out;
        for (char c : command)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out;
    }

    TestSupport::TempDir m_dir;
    std::string m_settings;
    std::string m_socket;
    std::string m_data;
    std::string m_log;
    int m_port = 0;
    bool m_ready = false;
};

// A small file system of its own (tmpfs) inside a folder; unmounted again at the end.
class SmallFileSystem
{
public:
    SmallFileSystem(const std::string& where, int megabytes)
        : m_where(where)
    {
        mkdir(where.c_str(), 0755);
        const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0755";
        m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!m_mounted)
            m_error = std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Bytes in use.
    unsigned long long used() const
    {
        struct statvfs info;
        if (statvfs(m_where.c_str(), &info) != 0)
            return 0;
        return static_cast<unsigned long long>(info.f_blocks - info.f_bfree) * info.f_frsize;
    }
    // Gives the file system a new size.
    bool resize(unsigned long long kilobytes)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", m_where.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            return true;
        m_error = std::strerror(errno);
        return false;
    }
    const std::string& error() const { return m_error; }

private:
    std::string m_where;
    bool m_mounted = false;
    std::string m_error;
};
} // namespace ImportManualTests
