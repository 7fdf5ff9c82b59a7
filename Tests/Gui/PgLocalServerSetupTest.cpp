// The local PostgreSQL server of this platform: a cluster of the distribution's programs
// in the user's Data folder. A first run on an empty user folder makes the cluster,
// starts it and creates the first database on it; a second run finds the same server in
// the registry and starts it again.

#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/utils.h>

#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "Gui/App.h"
#include "Gui/LocalServerSetup.h"
#include "LocalServerTestSupport.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// The registry of the test's own user folder, for this process and the root tool.
class ScopedRegistry
{
public:
    ScopedRegistry()
    {
        m_had = wxGetEnv("VN_POSTGRES_REGISTRY", &m_saved);
        wxUnsetEnv("VN_POSTGRES_REGISTRY");
        App::setDefaultServerRegistry();
    }
    ~ScopedRegistry()
    {
        PostgresService::setRegistryPath(wxString());
        if (m_had)
            wxSetEnv("VN_POSTGRES_REGISTRY", m_saved);
        else
            wxUnsetEnv("VN_POSTGRES_REGISTRY");
        PostgresService::load();
    }

private:
    bool m_had = false;
    wxString m_saved;
};

bool connects(int port, const char* database)
{
    const std::string info = "host=localhost port=" + std::to_string(port) + " dbname='" + database +
                             "' user=postgres password=" + LocalServerSetup::setupPassword().ToStdString() +
                             " connect_timeout=10";
    PGconn* connection = PQconnectdb(info.c_str());
    const bool ok = PQstatus(connection) == CONNECTION_OK;
    PQfinish(connection);
    return ok;
}
}

TEST(LocalServerSetupText, VersionOfTheServerForm)
{
    const struct
    {
        const char* number;
        const char* shown;
    } cases[] = {{"12.4", "12"}, {"9.6.2", "9.6"}, {"15.20", "15"}, {"", "9.0"}, {"9", "9.0"}, {"8.4", "8.4"}};
    for (const auto& c : cases)
        EXPECT_EQ(LocalServerSetup::versionForForm(c.number), c.shown) << c.number;
}

TEST(LocalServerSetupText, SetupPasswordIsASettingWithTheBuiltInDefault)
{
    TestSupport::LoggedUserFolder user;
    EXPECT_EQ(LocalServerSetup::setupPassword(), "wilmox");
    LocalServerSetup::setupPassword("an0ther secret");
    EXPECT_EQ(LocalServerSetup::setupPassword(), "an0ther secret");
    // Kept scrambled in the settings file.
    EXPECT_EQ(TestSupport::readFile(Options::getDefaultConfigFile()).find("an0ther"), std::string::npos);
    LocalServerSetup::setupPassword(wxString());
    EXPECT_EQ(LocalServerSetup::setupPassword(), "wilmox");
}

TEST(LocalServerSetupText, LocalServerNames)
{
    for (const char* name : {"", "localhost", "127.0.0.1", "::1", "/tmp", "/var/run/postgresql"})
        EXPECT_TRUE(LocalServerSetup::isLocalServer(name)) << name;
    for (const char* name : {"db.example.com", "10.0.0.2", "local"})
        EXPECT_FALSE(LocalServerSetup::isLocalServer(name)) << name;
}

TEST(LocalServerSetupPorts, SkipsRegisteredAndBusyPorts)
{
    TestSupport::LoggedUserFolder user;
    ScopedRegistry registry;
    // A port somebody listens on.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int busy = ntohs(address.sin_port);
    EXPECT_TRUE(LocalServerSetup::portInUse(busy));
    EXPECT_NE(LocalServerSetup::choosePort(busy), busy);
    close(fd);

    // A port a registered installation uses, although nothing listens on it now.
    int free = busy + 1;
    while (LocalServerSetup::portInUse(free))
        ++free;
    ASSERT_TRUE(TestSupport::writeFile(PostgresService::registryPath(),
                                       "[PostgreSQL/postgresql-15-" + std::to_string(free) +
                                           "]\nVersion=15.4\nInstallationDirectory=/nowhere\n"
                                           "DataDirectory=/nowhere/data\nServiceID=postgresql-15\nPort=" +
                                           std::to_string(free) + "\n"));
    EXPECT_GT(LocalServerSetup::choosePort(free), free);
}

TEST(LocalServerSetupPorts, InstallationsMadeAsTheUserAreRegisteredAsTheToolRegistersThem)
{
    TestSupport::LoggedUserFolder user;
    ScopedRegistry registry;
    ASSERT_TRUE(TestSupport::writeFile(PostgresService::registryPath(),
                                       "[PostgreSQL/postgresql-14-5433]\nVersion=14.2\nInstallationDirectory=/old\n"
                                       "DataDirectory=/old/data\nServiceID=postgresql-14\nPort=5433\n"));
    LocalServerSetup::registerInstallation("15.20", "15", "/home/u/Velvane 4/Data/PostgreSQL", 5434);
    PostgresService::load();
    ASSERT_EQ(PostgresService::getPostgresServiceCount(), 2);
    const PostgresService made = PostgresService::getPostgresServiceByPort(5434);
    EXPECT_EQ(made.getVersionString(), "15.20.0");
    EXPECT_EQ(made.m_installationDirectory, "/home/u/Velvane 4/Data/PostgreSQL");
    EXPECT_EQ(made.m_dataDirectory, "/home/u/Velvane 4/Data/PostgreSQL/data");
    EXPECT_EQ(made.m_serviceId, "postgresql-15");
    EXPECT_EQ(PostgresService::getPostgresServiceByPort(5433).m_installationDirectory, "/old");
}

TEST(LocalServerSetupPorts, FolderReachability)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(wxMkdir(dir.file("closed"), 0700));
    ASSERT_TRUE(wxMkdir(dir.file("closed/inner"), 0755));
    chmod(dir.path().utf8_str(), 0755);
    const unsigned int nobody = 65534;
    EXPECT_TRUE(LocalServerSetup::reachableBy(dir.file("open/new"), nobody, nobody));
    EXPECT_FALSE(LocalServerSetup::reachableBy(dir.file("closed/inner/x"), nobody, nobody));
    // The owner of the closed folder passes.
    struct stat info;
    ASSERT_EQ(stat(dir.file("closed").utf8_str(), &info), 0);
    EXPECT_TRUE(LocalServerSetup::reachableBy(dir.file("closed/inner/x"), info.st_uid, info.st_gid));
}

TEST(PgLocalServerSetup, FirstRunMakesTheServerAndSecondRunStartsTheSameOne)
{
    if (const char* reason = localServerUnavailable())
        GTEST_SKIP() << reason;
    const wxString programs = LocalServerSetup::serverProgramsFolder();
    const wxString tool = VN_BINARY_DIR "/Velvane4Helper";

    TestSupport::LoggedUserFolder user;
    // The server's user must be able to pass through the user folder.
    chmod(user.path().utf8_str(), 0755);
    ScopedRegistry registry;
    vnxSystemHelper::setToolPath(tool);
    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(VN_BINARY_DIR);

    ASSERT_FALSE(LocalServerSetup::serverVersionText(programs).empty());
    // Away from 5432, where the program's own first run starts looking.
    int port = LocalServerSetup::choosePort(20000 + static_cast<int>(getpid() % 20000));
    const wxString folder = LocalServerSetup::proposedInstallFolder();
    EXPECT_EQ(folder, Options::getUserDataDirectory() + "/PostgreSQL");
    const wxString password = LocalServerSetup::setupPassword();

    // Whatever happens below, no server is left running and nothing stays registered.
    struct Cleanup
    {
        int port;
        ~Cleanup()
        {
            wxString error;
            LocalServerSetup::stop(port, error);
            PostgresService::load();
            const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
            if (service.m_version >= 0)
            {
                vnxAuthorize authorize;
                authorize.request(vnxAuthorize::requestAdministrator, "test", nullptr);
                PostgresService::uninstall(service, &authorize);
            }
            vnxSystemHelper::setToolPath(wxString());
        }
    } cleanup{port};

    // First run: an empty user folder.
    PostgresService::load();
    EXPECT_EQ(PostgresService::getPostgresServiceCount(), 0);
    wxString error;
    ASSERT_TRUE(LocalServerSetup::installCluster(programs, folder, "postgres", password, port, error)) << error;
    ASSERT_TRUE(LocalServerSetup::ensureRunning(port, error)) << error;
    ASSERT_EQ(PostgresService::getPostgresServiceCount(), 1);
    const PostgresService made = PostgresService::getPostgresService(0);
    EXPECT_EQ(made.m_port, port);
    EXPECT_EQ(made.m_dataDirectory, folder + "/data");
    EXPECT_TRUE(wxFileExists(folder + "/data/PG_VERSION"));
    EXPECT_TRUE(made.isRunning());
    EXPECT_TRUE(PostgresConnection::testParams("localhost", port, "postgres", password, error)) << error;
    ASSERT_TRUE(PostgresConnection::createDatabase("VN4 DB", "localhost", port, "postgres", password, error))
        << error;
    EXPECT_TRUE(connects(port, "VN4 DB"));
    // The password went to initdb through standard input, never into a file it left.
    EXPECT_EQ(TestSupport::readFile(PostgresService::registryPath()).find(password.ToStdString()),
              std::string::npos);

    // The program ends; the server is stopped (the computer restarted).
    ASSERT_TRUE(LocalServerSetup::stop(port, error)) << error;
    EXPECT_FALSE(made.isRunning());

    // Second run: the same server is found and started; the database is still there.
    PostgresService::load();
    ASSERT_EQ(PostgresService::getPostgresServiceCount(), 1);
    EXPECT_EQ(PostgresService::getPostgresService(0).m_dataDirectory, made.m_dataDirectory);
    ASSERT_TRUE(LocalServerSetup::ensureRunning(port, error)) << error;
    EXPECT_TRUE(made.isRunning());
    EXPECT_TRUE(connects(port, "VN4 DB"));
    // Running already: nothing to do.
    EXPECT_TRUE(LocalServerSetup::ensureRunning(port, error)) << error;
    // A port no registered server uses is not started.
    EXPECT_FALSE(LocalServerSetup::ensureRunning(port + 1000 > 65535 ? 1 : port + 1000, error));
    EXPECT_TRUE(error.empty());

    Options::setAppDirectory(previousApp);
}
