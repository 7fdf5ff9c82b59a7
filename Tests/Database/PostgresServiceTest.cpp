// The local server registry: reading the registry file, packed versions, the running test
// by the server's own lock file, server control through the tool (a stand-in, and the real tool with
// a real cluster).

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Platform/Authorize.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "LogCapture.h"
#include "Support/TestSupport.h"

namespace
{
// Points the registry (for us and for the tool) and the socket folder at a temporary
// folder, and everything back afterwards.
class PostgresServiceRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VN_POSTGRES_REGISTRY", m_dir.file("postgres-reg.ini").utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::setSocketFolder(m_dir.path());
    }
    void TearDown() override
    {
        unsetenv("VN_POSTGRES_REGISTRY");
        PostgresService::setSocketFolder(wxString());
        PostgresService::load();
    }
    void registry(const std::string& text)
    {
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("postgres-reg.ini"), text));
    }

    TestSupport::TempDir m_dir;
};
}

TEST(PostgresServiceVersion, PacksAndPrints)
{
    const struct
    {
        const char* text;
        int packed;
        const char* full;
        const char* shortText;
    } cases[] = {
        {"9.6.24-1", (9 << 16) | (6 << 8) | 24, "9.6.24", "9.6"},
        {"12.5", (12 << 16) | (5 << 8), "12.5.0", "12.5"},
        {"10", 10 << 16, "10.0.0", "10.0"},
        {"15.14-0+deb12u1", (15 << 16) | (14 << 8), "15.14.0", "15.14"},
        {"16-2", (16 << 16) | (2 << 8), "16.2.0", "16.2"},
        {"15beta1", 0, "0.0.0", "0.0"},
        {"x.7.y", 7 << 8, "0.7.0", "0.7"},
    };
    for (const auto& c : cases)
    {
        PostgresService service;
        service.setVersion(c.text);
        EXPECT_EQ(service.m_version, c.packed) << c.text;
        EXPECT_EQ(service.getVersionString(), c.full) << c.text;
        EXPECT_EQ(service.getVersionStringShort(), c.shortText) << c.text;
    }
}

TEST_F(PostgresServiceRegistry, ReadsInstallationsInFileOrder)
{
    registry("[PostgreSQL/9.6]\n"
             "Version=9.6.24-1\n"
             "InstallationDirectory=/Library/PostgreSQL/9.6/\n"
             "DataDirectory=/Library/PostgreSQL/9.6/data//\n"
             "ServiceID=postgresql-9.6\n"
             "Port=5432\n"
             "[PostgreSQL/broken]\n"
             "InstallationDirectory=/nowhere\n"
             "Port=1\n"
             "[PostgreSQL/15]\n"
             "Version=15.4\n"
             "InstallationDirectory=/opt/$HOME pg\n"
             "Port=5432\n"
             "[PostgreSQL/odd]\n"
             "Version=16\n"
             "Port=not a number\n"
             "[PostgreSQL/wide]\n"
             "Version=17.0\n"
             "Port=70000\n"
             "[Other/1]\n"
             "Version=1.0\n");
    LogCapture log;
    PostgresService::load();
    ASSERT_EQ(PostgresService::getPostgresServiceCount(), 4);

    const PostgresService first = PostgresService::getPostgresService(0);
    EXPECT_EQ(first.getVersionString(), "9.6.24");
    EXPECT_TRUE(first.m_is64Bit);
    EXPECT_EQ(first.m_installationDirectory, "/Library/PostgreSQL/9.6");
    EXPECT_EQ(first.m_dataDirectory, "/Library/PostgreSQL/9.6/data/");
    EXPECT_EQ(first.m_serviceId, "postgresql-9.6");
    EXPECT_EQ(first.m_port, 5432);

    const PostgresService second = PostgresService::getPostgresService(1);
    EXPECT_EQ(second.m_installationDirectory, "/opt/$HOME pg");
    EXPECT_EQ(second.m_dataDirectory, "");
    EXPECT_EQ(PostgresService::getPostgresService(2).m_port, 0);
    EXPECT_EQ(PostgresService::getPostgresService(3).m_port, static_cast<uint16_t>(70000));

    // Two on one port: the first in file order.
    EXPECT_EQ(PostgresService::getPostgresServiceIdxByPort(5432), 0);
    EXPECT_EQ(PostgresService::getPostgresServiceByPort(5432).m_installationDirectory, "/Library/PostgreSQL/9.6");
    EXPECT_EQ(PostgresService::getPostgresServiceIdxByPort(6543), -1);
    const PostgresService none = PostgresService::getPostgresServiceByPort(6543);
    EXPECT_EQ(none.m_version, -1);
    EXPECT_TRUE(none.m_installationDirectory.empty() && none.m_dataDirectory.empty() && none.m_serviceId.empty());

    EXPECT_EQ(log.texts("PostgresService"),
              (std::vector<std::string>{"Postgres 9.6.24-1 installed at /Library/PostgreSQL/9.6",
                                        "Postgres 15.4 installed at /opt/$HOME pg",
                                        "Postgres 16 installed at ", "Postgres 17.0 installed at "}));

    // A load without the file empties the list.
    ASSERT_EQ(unlink(m_dir.file("postgres-reg.ini").utf8_str()), 0);
    PostgresService::load();
    EXPECT_EQ(PostgresService::getPostgresServiceCount(), 0);
}

TEST_F(PostgresServiceRegistry, RegistryPathChoice)
{
    EXPECT_EQ(PostgresService::registryPath(), m_dir.file("postgres-reg.ini"));
    PostgresService::setRegistryPath("/elsewhere/reg.ini");
    EXPECT_EQ(PostgresService::registryPath(), "/elsewhere/reg.ini");
    PostgresService::setRegistryPath(wxString());
    unsetenv("VN_POSTGRES_REGISTRY");
    EXPECT_EQ(PostgresService::registryPath(), "/etc/postgres-reg.ini");
}

TEST_F(PostgresServiceRegistry, RunningMeansItsOwnServerHoldsThePort)
{
    // The installation's lock file as the server writes it: pid, data folder, start
    // time, port, socket folder, listen address, shared memory key, status.
    const wxString data = m_dir.path() + "/inst/data";
    ASSERT_TRUE(wxFileName::Mkdir(data, 0700, wxPATH_MKDIR_FULL));
    const wxString socket = m_dir.file(".s.PGSQL.54329");
    const auto pidFile = [&](long pid, const wxString& folder, int port) {
        ASSERT_TRUE(TestSupport::writeFile(data + "/postmaster.pid",
                                           wxString::Format("%ld\n%s\n1700000000\n%d\n%s\n127.0.0.1\n1 2\nready\n",
                                                            pid, folder, port, m_dir.path())
                                               .utf8_string()));
    };
    const long alive = static_cast<long>(getpid());
    const struct
    {
        const char* what;
        bool socketFile;
        long pid; // 0: no lock file
        const char* folder;
        int port;
        bool running;
        bool takenByOther;
    } cases[] = {
        {"nothing on the port", false, 0, "", 54329, false, false},
        {"another server's socket, no lock file of ours", true, 0, "", 54329, false, true},
        {"our lock file and socket", true, alive, "", 54329, true, false},
        {"our lock file names another port", true, alive, "", 54330, false, true},
        {"a lock file left by a dead server", true, 999999999, "", 54329, false, true},
        {"a lock file naming another data folder", true, alive, "/elsewhere/data", 54329, false, true},
        {"our lock file but no socket yet", false, alive, "", 54329, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxRemoveFile(socket);
        wxRemoveFile(data + "/postmaster.pid");
        if (c.socketFile)
        {
            ASSERT_TRUE(TestSupport::writeFile(socket, ""));
        }
        if (c.pid)
            pidFile(c.pid, *c.folder ? wxString(c.folder) : data, c.port);
        PostgresService service;
        service.m_port = 54329;
        service.m_installationDirectory = m_dir.path() + "/inst";
        service.m_dataDirectory = data;
        EXPECT_EQ(service.isRunning(), c.running);
        EXPECT_EQ(service.isPortTakenByOther(), c.takenByOther);
    }
}

TEST_F(PostgresServiceRegistry, TheServerLogSaysWhyItStopped)
{
    PostgresService service;
    service.m_installationDirectory = m_dir.path();
    EXPECT_EQ(service.lastServerLogError(), "");
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("server.log"),
                                       "2025-01-01 10:00:00 EST [12] LOG:  starting PostgreSQL 15\n"
                                       "2025-01-01 10:00:00 EST [12] FATAL:  lock file \"/tmp/.s.PGSQL.5432.lock\" "
                                       "already exists\n"
                                       "2025-01-01 10:00:00 EST [12] LOG:  database system is shut down\n"));
    EXPECT_EQ(service.lastServerLogError(), "FATAL:  lock file \"/tmp/.s.PGSQL.5432.lock\" already exists");
}

// Control through a stand-in tool that records its arguments and answers with "reply".
class PostgresServiceControl : public PostgresServiceRegistry
{
protected:
    void SetUp() override
    {
        PostgresServiceRegistry::SetUp();
        vnxAuthorize::setTestMode(true);
        const wxString tool = m_dir.file("Velvane4Helper");
        ASSERT_TRUE(TestSupport::writeFile(tool, "#!/bin/sh\n"
                                                 "dir=$(dirname \"$0\")\n"
                                                 "printf '%s\\0' \"$@\" > \"$dir/args\"\n"
                                                 "cat > \"$dir/stdin\"\n"
                                                 "out=$(cat \"$dir/reply\"); printf '%s' \"$out\"\n"));
        chmod(tool.utf8_str(), 0755);
        vnxSystemHelper::setToolPath(tool);
        ASSERT_TRUE(m_authorize.request(vnxAuthorize::requestAdministrator, "p", nullptr));
        m_service.m_installationDirectory = "/opt/pg 15";
        m_service.m_port = 5432;
    }
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
        PostgresServiceRegistry::TearDown();
    }
    void reply(const std::string& text) { ASSERT_TRUE(TestSupport::writeFile(m_dir.file("reply"), text)); }
    std::string args() const
    {
        std::string text = TestSupport::readFile(m_dir.file("args"));
        for (char& c : text)
            c = c == '\0' ? '|' : c;
        return text;
    }

    vnxAuthorize m_authorize;
    PostgresService m_service;
};

TEST_F(PostgresServiceControl, StartStopRestart)
{
    using Call = bool (PostgresService::*)(vnxAuthorize*) const;
    const struct
    {
        Call call;
        const char* action;
        const char* failure;
    } cases[] = {
        {&PostgresService::startService, "start", "Error: Start failed SystemHelper: Exec Denied [6]"},
        {&PostgresService::stopService, "stop", "Error: Stop failed SystemHelper: Exec Denied [6]"},
        {&PostgresService::restartService, "restart", "Error: Restart failed SystemHelper: Exec Denied [6]"},
    };
    for (const auto& c : cases)
    {
        reply("result: 0");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE((m_service.*c.call)(&m_authorize)) << c.action;
        // The server gets its second before callers look again.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(950));
        EXPECT_EQ(args(), std::string("postgres.ctl|") + c.action + "|/opt/pg 15|");

        reply("result: 6");
        LogCapture log;
        EXPECT_FALSE((m_service.*c.call)(&m_authorize)) << c.action;
        EXPECT_EQ(log.texts("PostgresService"), std::vector<std::string>{c.failure});
    }
}

TEST_F(PostgresServiceControl, InstallUpgradeVacuumUninstall)
{
    reply("result: 0");
    EXPECT_TRUE(PostgresService::install("/pg bin//initdb", "/opt/new pg/", "postgres", "pw", 5433, &m_authorize));
    EXPECT_EQ(args(), "postgres.install|/pg\\ bin/initdb|/opt/new\\ pg/|postgres|-|5433|");
    EXPECT_EQ(TestSupport::readFile(m_dir.file("stdin")), "pw");

    EXPECT_TRUE(PostgresService::uninstall(m_service, &m_authorize));
    EXPECT_EQ(args(), "postgres.uninstall|/opt/pg\\ 15|");

    PostgresService newer;
    newer.m_installationDirectory = "/opt/pg16";
    const wxString upgradeCopy = m_dir.file("upgrade copy.log");
    const wxString vacuumCopy = m_dir.file("vacuum copy.log");
    const auto mode = [](const wxString& path) {
        struct stat info;
        return ::stat(path.utf8_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    };
    // What the tool reported of the run becomes the log file, replacing an older one, and
    // only the user may read it; nothing else lands beside it.
    ASSERT_TRUE(TestSupport::writeFile(upgradeCopy, "old"));
    ASSERT_EQ(chmod(upgradeCopy.utf8_str(), 0644), 0);
    reply("Performing Consistency Checks\nresult: 0");
    EXPECT_TRUE(PostgresService::upgrade(m_service, newer, "pw2", upgradeCopy, &m_authorize));
    EXPECT_EQ(args(), "postgres.upgrade|/opt/pg 15|/opt/pg16|-|");
    EXPECT_EQ(TestSupport::readFile(m_dir.file("stdin")), "pw2");
    EXPECT_EQ(TestSupport::readFile(upgradeCopy), "Performing Consistency Checks\nresult: 0");
    EXPECT_EQ(mode(upgradeCopy), 0600);

    reply("vacuumdb: vacuuming database \"VN4 DB\"\nresult: 0");
    EXPECT_TRUE(PostgresService::vacuum(m_service, "pw3", vacuumCopy, &m_authorize));
    EXPECT_EQ(args(), "postgres.vacuum|/opt/pg 15|-|");
    EXPECT_EQ(TestSupport::readFile(vacuumCopy), "vacuumdb: vacuuming database \"VN4 DB\"\nresult: 0");
    EXPECT_EQ(mode(vacuumCopy), 0600);
    const Array<wxString> left = wxDirFiles(m_dir.path(), "*copy.log.*");
    EXPECT_EQ(left.getCount(), 0);

    // A failure copies nothing and leaves its message in the client (nothing is logged).
    reply("result: 3");
    const wxString failedCopy = m_dir.file("failed.log");
    LogCapture log;
    EXPECT_FALSE(PostgresService::upgrade(m_service, newer, "pw", failedCopy, &m_authorize));
    EXPECT_FALSE(PostgresService::install("/i", "/p/", "a", "pw", 1, &m_authorize));
    EXPECT_FALSE(wxFileExists(failedCopy));
    EXPECT_TRUE(log.texts("PostgresService").empty());
}

// ---------------------------------------------------------------------------------------
// The real tool and a real cluster.

namespace
{
std::string postgresPrograms()
{
    for (const char* folder : {"/usr/lib/postgresql/15/bin"})
    {
        if (access((std::string(folder) + "/initdb").c_str(), X_OK) == 0)
            return folder;
    }
    return std::string();
}

int freePort()
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        if (port > 0 && !wxFileExists(wxString::Format("/tmp/.s.PGSQL.%d", port)))
            return port;
    }
    return 0;
}
}

TEST_F(PostgresServiceRegistry, InstallStartStopUninstallThroughTheRealTool)
{
    const std::string programs = postgresPrograms();
    if (geteuid() != 0 || !getpwnam("postgres") || programs.empty())
        GTEST_SKIP() << "needs root, the user postgres and the PostgreSQL 15 programs";
    vnxAuthorize::setTestMode(true);
    vnxSystemHelper::setToolPath(VN_BINARY_DIR "/Velvane4Helper");
    // The tool puts the socket in /tmp, the default socket folder.
    PostgresService::setSocketFolder(wxString());
    chmod(m_dir.path().utf8_str(), 0755);
    const int port = freePort();
    ASSERT_GT(port, 0);

    vnxAuthorize authorize;
    ASSERT_TRUE(authorize.request(vnxAuthorize::requestAdministrator, "Velvane needs to install PostgreSQL.", nullptr));
    const wxString prefix = m_dir.file("Velvane Server/");
    // A server left running by a failed check is stopped at once.
    struct StopLeftOver
    {
        std::string data;
        std::string pgCtl;
        ~StopLeftOver()
        {
            if (access((data + "/postmaster.pid").c_str(), F_OK) == 0)
            {
                const std::string command =
                    "runuser -u postgres -- '" + pgCtl + "' -D '" + data + "' -m immediate -w stop >/dev/null 2>&1";
                if (system(command.c_str()) != 0)
                    ADD_FAILURE() << "left-over server not stopped";
            }
        }
    } stopLeftOver{m_dir.file("Velvane Server/data").utf8_string(), programs + "/pg_ctl"};
    ASSERT_TRUE(PostgresService::install(wxString::FromUTF8(programs) + "/initdb", prefix, "vn_admin",
                                         "pass word \"1\"", port, &authorize));
    PostgresService::load();
    ASSERT_EQ(PostgresService::getPostgresServiceCount(), 1);
    const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
    EXPECT_EQ(service.getVersionStringShort().BeforeFirst('.'), "15");
    EXPECT_EQ(service.m_installationDirectory, m_dir.file("Velvane Server"));
    EXPECT_EQ(service.m_dataDirectory, m_dir.file("Velvane Server/data"));
    EXPECT_EQ(service.m_serviceId, "postgresql-15");

    EXPECT_FALSE(service.isRunning());
    EXPECT_TRUE(service.startService(&authorize));
    EXPECT_TRUE(service.isRunning());
    EXPECT_TRUE(service.restartService(nullptr));
    EXPECT_TRUE(service.isRunning());
    EXPECT_TRUE(service.stopService(&authorize));
    EXPECT_FALSE(service.isRunning());

    EXPECT_TRUE(PostgresService::uninstall(service, &authorize));
    EXPECT_FALSE(wxDirExists(service.m_installationDirectory));
    PostgresService::load();
    EXPECT_EQ(PostgresService::getPostgresServiceCount(), 0);

    vnxSystemHelper::setToolPath(wxString());
    vnxAuthorize::setTestMode(false);
}
