// The server configuration tuner: the line edits, reading and writing the file, the
// backups and the order of stop and start (through a stand-in tool), the failure paths,
// and a real private cluster tuned, restarted and reverted through the real tool.
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/datetime.h>
#include <wx/filefn.h>

#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Database/LogCapture.h"
#include "Database/PostgresService.h"
#include "Database/PostgresTuner.h"
#include "Database/SystemHelper.h"
#include "Support/TestSupport.h"

namespace
{
// The buffer from utf8_str() is a temporary that ends with the return statement, so its bytes are
// copied into a std::string before the caller sees them.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Turns the tuner's lines into a standard vector, so that EXPECT_EQ can compare a whole file at
// once and print both sides when they differ.
std::vector<std::string> lines(const Array<wxString>& array)
{
    std::vector<std::string> out;
    for (const wxString& line : array)
        out.push_back(utf8(line));
    return out;
}

// The reverse of lines(). The items are read as UTF-8, whatever the locale of the machine.
Array<wxString> array(const std::vector<std::string>& items)
{
    Array<wxString> out;
    for (const std::string& item : items)
        out.add(wxString::FromUTF8(item));
    return out;
}

// The end of the note expected above a changed line. The version is spelled out again in the
// expected "# Added by" texts, so these places have to change together.
const std::string kBy = " by Velvane 4.18.14";
} // namespace

TEST(PostgresTunerLines, ModifyConfig)
{
    // Each row gives a file before and after one call. A changed setting takes two lines, the note
    // with the old value and then the active line, so one line in gives two lines out; an appended
    // setting takes one line with its note at the end.
    const struct
    {
        // Printed when a row fails, as the loop itself does not tell which row it was at.
        const char* what;
        std::vector<std::string> before;
        const char* key;
        const char* value;
        std::vector<std::string> after;
    } cases[] = {
        {"active line keeps its tabs and comment",
         {"max_connections = 100\t\t\t# (change requires restart)"},
         "max_connections",
         "20",
         {"# Modified 'max_connections' from '100' to '20'" + kBy, "max_connections = 20\t\t\t# (change requires restart)"}},
        {"commented line becomes active",
         {"#wal_level = replica\t\t\t# minimal, replica, or logical"},
         "wal_level",
         "minimal",
         {"# Modified 'wal_level' from 'replica' to 'minimal'" + kBy, "wal_level = minimal\t\t\t# minimal, replica, or logical"}},
        {"already set: untouched, but a commented line of another value is still activated",
         {"huge_pages = off", "#huge_pages = try"},
         "huge_pages",
         "off",
         {"huge_pages = off", "# Modified 'huge_pages' from 'try' to 'off'" + kBy, "huge_pages = off"}},
        {"already set and nothing else: not added",
         {"random_page_cost = 1.1"},
         "random_page_cost",
         "1.1",
         {"random_page_cost = 1.1"}},
        {"absent key is appended",
         {"port = 5432"},
         "max_wal_senders",
         "0",
         {"port = 5432", "max_wal_senders = 0 # Added by Velvane 4.18.14"}},
        {"lines that do not take part: '=' right after the key, blank after '#', a longer key, no value",
         {"max_wal_size=1GB", "# max_wal_size = 1GB", "max_wal_size_x = 1GB", "max_wal_size = ", "max_wal_size"},
         "max_wal_size",
         "2GB",
         {"max_wal_size=1GB", "# max_wal_size = 1GB", "max_wal_size_x = 1GB", "max_wal_size = ", "max_wal_size",
          "max_wal_size = 2GB # Added by Velvane 4.18.14"}},
        {"every matching line ends with the value",
         {"#min_wal_size = 80MB", "min_wal_size = 1GB"},
         "min_wal_size",
         "100MB",
         {"# Modified 'min_wal_size' from '80MB' to '100MB'" + kBy, "min_wal_size = 100MB",
          "# Modified 'min_wal_size' from '1GB' to '100MB'" + kBy, "min_wal_size = 100MB"}},
        {"a key that contains the old value keeps its name",
         {"max_wal_senders = max"},
         "max_wal_senders",
         "0",
         {"# Modified 'max_wal_senders' from 'max' to '0'" + kBy, "max_wal_senders = 0"}},
    };
    for (const auto& c : cases)
    {
        // A new tuner for each row, so no lines are carried over from the row before. The lines
        // are put in directly, and no file is involved.
        PostgresTuner tuner;
        tuner.m_lines = array(c.before);
        tuner.modifyConfig(c.key, c.value);
        // Comparing the full list also checks the order: the note stands directly above its
        // setting, and an added setting comes after the last line.
        EXPECT_EQ(lines(tuner.m_lines), c.after) << c.what;
    }
}

TEST(PostgresTunerLines, ReadAndWrite)
{
    TestSupport::TempDir dir;
    PostgresTuner tuner;
    // Setting the path by hand leaves out the lookup of an installation by port, so only the file
    // handling is exercised here.
    tuner.m_configPath = dir.file("postgresql.conf");
    EXPECT_FALSE(tuner.readConfig()); // missing
    ASSERT_TRUE(TestSupport::writeFile(tuner.m_configPath, ""));
    EXPECT_FALSE(tuner.readConfig()); // empty

    // CR LF line ends, an empty line kept, no extra line after the final line feed.
    ASSERT_TRUE(TestSupport::writeFile(tuner.m_configPath, "a = 1\r\n\r\n#b = 2\r\n"));
    // A mode that a newly created file would not normally get. The check after writing can then
    // tell kept permissions from default ones.
    chmod(tuner.m_configPath.utf8_str(), 0640);
    ASSERT_TRUE(tuner.readConfig());
    EXPECT_EQ(lines(tuner.m_lines), (std::vector<std::string>{"a = 1", "", "#b = 2"}));
    // A character of two bytes in UTF-8, to show that text outside ASCII is written with the same
    // bytes.
    tuner.m_lines.add(wxString::FromUTF8("c = \xc3\xa9"));
    ASSERT_TRUE(tuner.writeConfig());
    // The CR of each line is dropped on reading and not put back: 19 bytes with CR LF ends come
    // out with plain line feeds, and the added last line gets a line feed too.
    EXPECT_EQ(TestSupport::readFile(tuner.m_configPath), "a = 1\n\n#b = 2\nc = \xc3\xa9\n");
    // The file keeps its permissions, and nothing else is left beside it.
    struct stat st;
    ASSERT_EQ(stat(tuner.m_configPath.utf8_str(), &st), 0);
    // The mask removes the file type bits from st_mode and leaves the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(wxFileExists(tuner.m_configPath + ".vntmp"));

    // Without a final line feed the last line is read all the same.
    ASSERT_TRUE(TestSupport::writeFile(tuner.m_configPath, "x = 1\ny = 2"));
    ASSERT_TRUE(tuner.readConfig());
    EXPECT_EQ(lines(tuner.m_lines), (std::vector<std::string>{"x = 1", "y = 2"}));

    // A folder that cannot take the temporary file: false, the old file unchanged.
    tuner.m_configPath = dir.file("no such folder/postgresql.conf");
    EXPECT_FALSE(tuner.writeConfig());
}

// Tuning a registered installation whose server the stand-in tool "stops" and "starts".
class PostgresTunerRun : public ::testing::Test
{
protected:
    // The registry variable, the tool and the data folder have to be in place before registry()
    // loads the installation, and the sleep function is replaced last. Most of this is state of
    // the whole process, which TearDown puts back.
    void SetUp() override
    {
        m_log = std::make_unique<LogCapture>(); // also the user folder of the backups
        setenv("VN_POSTGRES_REGISTRY", m_dir.file("postgres-reg.ini").utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::setSocketFolder(m_dir.path());
        vnxAuthorize::setTestMode(true);
        // The script looks for its files in its own folder, which is m_dir, so a case steers it by
        // creating or deleting files there. Both branches end with status 0; success or failure is
        // told by the printed result alone.
        const wxString tool = m_dir.file("Velvane4Helper");
        // Records "<action>" per call; a file "fail-<action>" makes that action fail.
        ASSERT_TRUE(TestSupport::writeFile(tool, "#!/bin/sh\n"
                                                 "dir=$(dirname \"$0\")\n"
                                                 "echo \"$2\" >> \"$dir/calls\"\n"
                                                 "if [ -e \"$dir/fail-$2\" ]; then printf 'result: 6'; else printf "
                                                 "'result: 0'; fi\n"));
        // The script is started as a program, so it needs the execute permission.
        chmod(tool.utf8_str(), 0755);
        vnxSystemHelper::setToolPath(tool);
        wxMkdir(m_dir.file("data"));
        m_config = m_dir.file("data/postgresql.conf");
        ASSERT_TRUE(TestSupport::writeFile(m_config, kOriginal));
        registry("15.4");
        // Waits are written down instead of slept, which keeps the retry case fast. The lambda
        // holds a pointer to this fixture, so the previous function must be put back before the
        // fixture is destroyed.
        m_previousSleep = PostgresTuner::setSleep([this](int ms) { m_sleeps.push_back(ms); });
    }
    void TearDown() override
    {
        PostgresTuner::setSleep(m_previousSleep);
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
        unsetenv("VN_POSTGRES_REGISTRY");
        PostgresService::setSocketFolder(wxString());
        // Loaded after the variable is gone, so that the list shared by the process no longer
        // comes from this fixture's registry file.
        PostgresService::load();
        m_log.reset();
    }
    // Writes the registry file anew with one installation on port 55432 and loads it, so a case
    // can change the version halfway: 8.2.23 is refused at once, 9.6.24 gets as far as the
    // backups, 15.4 goes all the way.
    void registry(const std::string& version)
    {
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("postgres-reg.ini"),
                                           "[PostgreSQL/t]\nVersion=" + version + "\nInstallationDirectory=" +
                                               utf8(m_dir.path()) + "\nDataDirectory=" + utf8(m_dir.file("data")) +
                                               "\nPort=55432\n"));
        PostgresService::load();
    }
    // Returns the actions since the last call and deletes the record, so each check sees only its
    // own steps. With no action since then the text is expected to be empty.
    std::string calls()
    {
        std::string text = TestSupport::readFile(m_dir.file("calls"));
        unlink(m_dir.file("calls").utf8_str());
        return text;
    }
    // The copy that revert() puts back. The port is part of the name, so servers on different
    // ports do not share one.
    wxString original() const { return Options::getUserDirectory() + "/postgresql.conf.55432.vnoriginal"; }
    // The file as it was just before the latest tuning; unlike the original, it is replaced each
    // time.
    wxString current() const { return Options::getUserTempDirectory() + "/postgresql.conf.vnbackup"; }
    // The backup beside the configuration file, named by day: 7 March 2025 gives
    // postgresql.conf.20250307.vnbackup. GetMonth() counts from 0, hence the 1 added. The day is
    // taken when this is called, so it has to be the day of the tuning.
    wxString dated() const
    {
        const wxDateTime now = wxDateTime::Now();
        return m_dir.file(wxString::Format("data/postgresql.conf.%04d%02d%02d.vnbackup", now.GetYear(),
                                           static_cast<int>(now.GetMonth()) + 1, now.GetDay()));
    }

    // One active setting, one commented out and one that tuning leaves alone. The CR LF ends
    // matter: the tuner writes plain line feeds, so a file equal to this text was either not
    // written or restored byte for byte.
    static constexpr const char* kOriginal = "max_connections = 100\r\n#wal_level = replica\t# comment\r\nport = 55432\r\n";

    TestSupport::TempDir m_dir;
    std::unique_ptr<LogCapture> m_log;
    wxString m_config;
    std::vector<int> m_sleeps;
    PostgresTuner::SleepFn m_previousSleep;
};

TEST_F(PostgresTunerRun, TuneTwiceThenRevert)
{
    // The one shared instance, which keeps m_error between calls and cases; the message is
    // therefore checked right after the call that sets it.
    PostgresTuner& tuner = PostgresTuner::m_inst;
    ASSERT_TRUE(tuner.tune(55432)) << utf8(tuner.m_error);
    EXPECT_EQ(calls(), "stop\nstart\n");
    const std::string tuned = TestSupport::readFile(m_config);
    // The two settings already in the file are changed where they stand, and the other seven are
    // appended in the order they are applied. The port line loses only its CR.
    EXPECT_EQ(tuned, "# Modified 'max_connections' from '100' to '20' by Velvane 4.18.14\n"
                     "max_connections = 20\n"
                     "# Modified 'wal_level' from 'replica' to 'minimal' by Velvane 4.18.14\n"
                     "wal_level = minimal\t# comment\n"
                     "port = 55432\n"
                     "checkpoint_completion_target = 0.9 # Added by Velvane 4.18.14\n"
                     "default_statistics_target = 100 # Added by Velvane 4.18.14\n"
                     "random_page_cost = 1.1 # Added by Velvane 4.18.14\n"
                     "huge_pages = off # Added by Velvane 4.18.14\n"
                     "min_wal_size = 100MB # Added by Velvane 4.18.14\n"
                     "max_wal_size = 2GB # Added by Velvane 4.18.14\n"
                     "max_wal_senders = 0 # Added by Velvane 4.18.14\n");
    EXPECT_EQ(TestSupport::readFile(original()), kOriginal);
    EXPECT_EQ(TestSupport::readFile(current()), kOriginal);
    EXPECT_EQ(TestSupport::readFile(dated()), kOriginal);
    const std::vector<std::string> log = m_log->texts("PostgresTuner");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Tuning local postgres server on port 55432");
    EXPECT_EQ(log.back(), "Tuning complete");

    // A second tuning changes nothing more, keeps the first original, and backs up the
    // tuned file.
    ASSERT_TRUE(tuner.tune(55432)) << utf8(tuner.m_error);
    // Nothing is added because each setting already has its value, and the notes of the first run
    // have a blank after '#', so they are not taken for commented settings.
    EXPECT_EQ(TestSupport::readFile(m_config), tuned);
    // If the second run replaced this copy, revert() would bring back the tuned file.
    EXPECT_EQ(TestSupport::readFile(original()), kOriginal);
    EXPECT_EQ(TestSupport::readFile(current()), tuned);
    // Throws away the stop and start of the second tuning, so that the next check sees only those
    // of the revert.
    calls();

    ASSERT_TRUE(tuner.revert(55432)) << utf8(tuner.m_error);
    EXPECT_EQ(calls(), "stop\nstart\n");
    EXPECT_EQ(TestSupport::readFile(m_config), kOriginal);
    // Reverting copies the original and does not use it up, so it can be done again.
    EXPECT_TRUE(wxFileExists(original()));
    EXPECT_EQ(m_log->texts("PostgresTuner").back(), "Reversion Complete");
}

TEST_F(PostgresTunerRun, RefusalsBeforeTheServerIsTouched)
{
    PostgresTuner& tuner = PostgresTuner::m_inst;
    EXPECT_FALSE(tuner.tune(55433));
    EXPECT_EQ(tuner.m_error, "No local Postgres server found installed on port 55433.");
    EXPECT_FALSE(tuner.revert(55433));
    EXPECT_EQ(tuner.m_error, "No local Postgres server found installed on port 55433.");

    // Revert before any tuning.
    EXPECT_FALSE(tuner.revert(55432));
    EXPECT_EQ(tuner.m_error, "Original configuration file not found: " + original());

    registry("8.2.23");
    EXPECT_FALSE(tuner.tune(55432));
    EXPECT_EQ(tuner.m_error, "Postgres version is too old.");
    // The version is checked before the backups, so a refused server leaves no original behind.
    EXPECT_FALSE(wxFileExists(original()));

    // 9.6: both backups are made, the file and the server are left alone.
    registry("9.6.24");
    EXPECT_FALSE(tuner.tune(55432));
    EXPECT_EQ(tuner.m_error, "Detected 0.0GB of memory.  Aborting.");
    EXPECT_EQ(TestSupport::readFile(m_config), kOriginal);
    EXPECT_TRUE(wxFileExists(original()));
    EXPECT_TRUE(wxFileExists(current()));
    // An empty record proves that the refusal came before the server was stopped.
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(m_log->texts("PostgresTuner").back(), "Error: Detected 0.0GB of memory.  Aborting.");

    registry("15.4");
    // The original exists by now, made by the 9.6 run, so the configuration file is the only thing
    // revert() lacks.
    unlink(m_config.utf8_str());
    EXPECT_FALSE(tuner.tune(55432));
    EXPECT_EQ(tuner.m_error, "Unable to locate configuration file at " + m_config);
    EXPECT_FALSE(tuner.revert(55432));
    EXPECT_EQ(tuner.m_error, "Unable to locate configuration file at " + m_config);
    // An empty file passes the check for existence and fails in readConfig(), which gives a
    // different message.
    ASSERT_TRUE(TestSupport::writeFile(m_config, ""));
    EXPECT_FALSE(tuner.tune(55432));
    EXPECT_EQ(tuner.m_error, "Unable to read the current configuration file.");
}

TEST_F(PostgresTunerRun, ServerControlFailures)
{
    PostgresTuner& tuner = PostgresTuner::m_inst;
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("fail-stop"), ""));
    EXPECT_FALSE(tuner.tune(55432));
    EXPECT_EQ(tuner.m_error, "Failed to stop the postgres service.");
    EXPECT_EQ(TestSupport::readFile(m_config), kOriginal);
    // Revert gets as far as stopping the server because the failed tuning had already made its
    // backups.
    EXPECT_FALSE(tuner.revert(55432));
    EXPECT_EQ(tuner.m_error, "Failed to stop the postgres service.");
    unlink(m_dir.file("fail-stop").utf8_str());
    calls();

    // The tuned server does not start: the previous file goes back, eleven attempts with
    // ten waits of 30 seconds, and the tuning fails.
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("fail-start"), ""));
    EXPECT_FALSE(tuner.tune(55432));
    EXPECT_EQ(tuner.m_error, "Automatic tuning failed.");
    EXPECT_EQ(TestSupport::readFile(m_config), kOriginal);
    // Twelve starts after one stop: the first with the tuned file, then eleven with the previous
    // file put back.
    EXPECT_EQ(calls(), "stop\nstart\nstart\nstart\nstart\nstart\nstart\nstart\nstart\nstart\nstart\nstart\nstart\n");
    // Ten waits lie between the eleven attempts, 300 seconds in all if they were really slept.
    EXPECT_EQ(m_sleeps, std::vector<int>(10, 30000));
    const std::vector<std::string> log = m_log->texts("PostgresTuner");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Startup failed.  Aborting.");

    // The original from the earlier runs is put back before the start is tried, so the file is
    // right even though the revert reports failure.
    EXPECT_FALSE(tuner.revert(55432));
    EXPECT_EQ(tuner.m_error, "Unable to start the postgres service.");
    EXPECT_EQ(TestSupport::readFile(m_config), kOriginal);
}

// A real cluster made by the real tool: tuned, restarted, checked, reverted.
TEST(PgTunerCluster, TunesAndRevertsARealServer)
{
    const char* programs = "/usr/lib/postgresql/15/bin";
    // PostgreSQL refuses to run its server or initdb as root, so the case needs root for the setup
    // and the user postgres for the programs.
    if (geteuid() != 0 || !getpwnam("postgres") || access((std::string(programs) + "/initdb").c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root, the user postgres and the PostgreSQL 15 programs";
    LogCapture log;
    TestSupport::TempDir dir;
    // The user postgres does not own this folder but has to reach the cluster inside it.
    chmod(dir.path().utf8_str(), 0755);
    setenv("VN_POSTGRES_REGISTRY", dir.file("postgres-reg.ini").utf8_str(), 1);
    PostgresService::setRegistryPath(wxString());
    PostgresService::setSocketFolder(wxString());
    vnxAuthorize::setTestMode(true);
    vnxSystemHelper::setToolPath(VN_BINARY_DIR "/Velvane4Helper");

    int port = 0;
    // The search starts at a port taken from the process id, so that runs side by side tend to
    // begin apart: id 12345 gives 41000 + 2345 = 43345. A port of 0 means none was found.
    for (int candidate = 41000 + getpid() % 5000; candidate < 47000 && port == 0; ++candidate)
        if (!wxFileExists(wxString::Format("/tmp/.s.PGSQL.%d", candidate)))
            port = candidate;
    ASSERT_GT(port, 0);

    vnxAuthorize authorize;
    ASSERT_TRUE(authorize.request(vnxAuthorize::requestAdministrator, "Velvane needs to install PostgreSQL.", nullptr));
    // A failed ASSERT leaves the function at once, so the cleanup sits in a destructor. It is
    // declared after the folder and therefore runs before the folder goes, and it uninstalls while
    // the tool and the test mode are still set.
    struct Cleanup
    {
        wxString installation;
        ~Cleanup()
        {
            PostgresService::load();
            for (int i = 0; i < PostgresService::getPostgresServiceCount(); ++i)
                PostgresService::uninstall(PostgresService::getPostgresService(i), nullptr);
            vnxSystemHelper::setToolPath(wxString());
            vnxAuthorize::setTestMode(false);
            unsetenv("VN_POSTGRES_REGISTRY");
            PostgresService::load();
        }
    } cleanup{dir.file("Server")};
    ASSERT_TRUE(PostgresService::install(wxString(programs) + "/initdb", dir.file("Server/"), "vn_admin", "tuner pw",
                                         port, &authorize));
    PostgresService::load();
    const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
    // The lookup returns an object and not a pointer, so the port shows whether the right
    // installation was found.
    ASSERT_EQ(service.m_port, port);
    ASSERT_TRUE(service.startService(nullptr));

    // Asks the running server, not the file, for a setting. Each call opens its own connection,
    // since a restart ends earlier ones. A failure comes back as text, so the failed check prints
    // the reason.
    auto show = [&](const char* setting) {
        const std::string info = "host=/tmp port=" + std::to_string(port) +
                                 " dbname=postgres user=vn_admin password='tuner pw' connect_timeout=10";
        PGconn* c = PQconnectdb(info.c_str());
        std::string value = "<no connection: " + std::string(PQerrorMessage(c)) + ">";
        if (PQstatus(c) == CONNECTION_OK)
        {
            PGresult* r = PQexec(c, (std::string("SHOW ") + setting).c_str());
            // The text of PQgetvalue belongs to the result, so it is copied into value before
            // PQclear frees it.
            value = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "<failed>";
            PQclear(r);
        }
        // libpq needs this call even when the connection failed.
        PQfinish(c);
        return value;
    };
    // The values before tuning, without which the later checks could not show that tuning changed
    // them.
    EXPECT_EQ(show("max_connections"), "100");
    EXPECT_EQ(show("wal_level"), "replica");

    PostgresTuner& tuner = PostgresTuner::m_inst;
    ASSERT_TRUE(tuner.tune(port)) << utf8(tuner.m_error);
    EXPECT_EQ(show("max_connections"), "20");
    EXPECT_EQ(show("wal_level"), "minimal");
    // PostgreSQL does not start with wal_level minimal while max_wal_senders is above 0, so these
    // two settings have to be changed together.
    EXPECT_EQ(show("max_wal_senders"), "0");
    EXPECT_EQ(show("max_wal_size"), "2GB");

    ASSERT_TRUE(tuner.revert(port)) << utf8(tuner.m_error);
    // These values can only come from a server restarted with the restored file, as both settings
    // take effect at a start.
    EXPECT_EQ(show("max_connections"), "100");
    EXPECT_EQ(show("wal_level"), "replica");
    service.stopService(nullptr);
}
