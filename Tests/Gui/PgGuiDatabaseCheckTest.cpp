// The check the main window makes of each newly active database, against real
// databases of the test server made by the program itself: nothing shown for a
// current database, the function updates behind their progress window, the
// schema update of every configured database after the user's consent (with the
// backup offer), a declined update, a failed one, a configured database that
// cannot be reached, and the check that waits until the window is visible.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <wx/eventfilter.h>
#include <wx/progdlg.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/PostgresConnection.h"
#include "Gui/WindowMain.h"
#include "Gui/wdDatabaseUpdate.h"
#include "Support/PgFixture.h"
#include "WindowMainFixture.h"

using namespace WindowMainFixture;

namespace
{
const char* const kTitle = "Velvane v4.18.14";

// Prefix of the three database names. It is set just before the first database is created and
// cleared after the drop, so a non-empty value tells TearDownTestSuite that there may be something
// to drop.
std::string g_base;
// Turns true only when all three databases exist; until then SetUp skips every test.
bool g_ready = false;

// With process id 4711, 'a' gives "vnt_dbcheck_4711_a".
std::string database(char which)
{
    return g_base + "_" + which;
}

// Runs one statement on a connection of its own and closes it again, so no session of this helper
// stays behind to block the copying or dropping of a database. Failures are recorded as non-fatal
// test failures and also returned as false. The optional value receives the first column of the
// first row, or an empty string when there are no rows; on failure it is left untouched.
bool execOn(const std::string& db, const std::string& sql, std::string* value = nullptr)
{
    PGconn* c = PQconnectdb(PgFixture::conninfo(db).c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok)
    {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            ADD_FAILURE() << sql << ": " << PQerrorMessage(c);
        if (ok && value)
            *value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        // The text from PQgetvalue belongs to the result, so it has to be copied into the string
        // before this.
        PQclear(r);
    }
    else
    {
        ADD_FAILURE() << "no connection to " << db << ": " << PQerrorMessage(c);
    }
    // libpq needs this for a failed connection too, as PQconnectdb still allocates the object.
    PQfinish(c);
    return ok;
}

// Reads past the program, straight from the database, so the tests see what was really stored. A
// missing row and a failed query both give an empty string.
std::string setting(char which, const std::string& key)
{
    std::string value;
    execOn(database(which), "SELECT setting_value FROM settings WHERE setting_name = '" + key + "'", &value);
    return value;
}

// Changes an existing row only: for a key that is not in the table the UPDATE succeeds with no
// rows changed, and no failure is reported.
void setSetting(char which, const std::string& key, const std::string& value)
{
    execOn(database(which), "UPDATE settings SET setting_value = '" + value + "' WHERE setting_name = '" + key + "'");
}

// Fills the configuration slot at the given index. The name is what the program shows and the
// tests compare ("Alpha"), while db is the database's name on the server. The server is a
// parameter so that a test can point an entry at a place where nothing answers.
void writeEntry(int index, const wxString& name, const std::string& db, const wxString& server)
{
    DatabaseOptions::name(index, name);
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, wxString::FromUTF8(db));
    DatabaseOptions::postgresServer(index, server);
    DatabaseOptions::postgresPort(index, PgFixture::port());
    DatabaseOptions::postgresUser(index, wxString::FromUTF8(PgFixture::user()));
    DatabaseOptions::postgresPassword(index, wxString::FromUTF8(PgFixture::password()));
}

// Every progress window that handled an event: its title and message.
class ProgressWatch : public wxEventFilter
{
public:
    // wxWidgets keeps a plain pointer to the filter, so the destructor has to take it out again
    // before the object goes away.
    ProgressWatch() { wxEvtHandler::AddFilter(this); }
    ~ProgressWatch() override { wxEvtHandler::RemoveFilter(this); }
    // Sees events before their handlers do, which lets it notice a progress window that opens and
    // closes inside a single call of the check.
    int FilterEvent(wxEvent& event) override
    {
        if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject()))
        {
            const std::string seen = utf8(dialog->GetTitle()) + "|" + utf8(dialog->GetMessage());
            // A window handles many events with the same text, so only a change from the last
            // entry is noted. The sequence A, A, B, A is kept as A, B, A.
            if (shown.empty() || shown.back() != seen)
                shown.push_back(seen);
        }
        // Lets the event go on to its normal handling; any other result would end it here and
        // disturb the window being watched.
        return Event_Skip;
    }
    // Top-level windows are destroyed with a delay, so one already marked for deletion can still
    // be in the list and is not counted.
    static bool anyLeft()
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (dynamic_cast<wxGenericProgressDialog*>(window) && !window->IsBeingDeleted())
                return true;
        }
        return false;
    }
    // Entries have the form "title|message", in the order they were seen.
    std::vector<std::string> shown;
};
} // namespace

// The databases are shared by the whole suite, while the configuration, hooks and main window are
// set up anew for each test. The replaced hooks write short notes into one list, events, so a test
// can compare the order of backups, updates and lookup loads across the configured databases.
class GuiDatabaseCheck : public GuiFixture
{
public:
    // Three complete databases, the first made by the program, the others copies
    // of it.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        if (!GuiFixture::available() || !PgFixture::serverConfigured())
            return;
        g_base = "vnt_dbcheck_" + std::to_string(::getpid());
        // The application directory is switched only for the creation, and put back before the
        // result is looked at, so a failure restores it as well.
        const wxString previous = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        wxString error;
        const bool made = PostgresConnection::createDatabase(
            wxString::FromUTF8(database('a')), wxString::FromUTF8(PgFixture::host()), PgFixture::port(),
            wxString::FromUTF8(PgFixture::user()), wxString::FromUTF8(PgFixture::password()), error);
        Options::setAppDirectory(previous);
        if (!made)
        {
            ADD_FAILURE() << "cannot create the database: " << utf8(error);
            return;
        }
        for (char copy : {'b', 'c'})
        {
            // PostgreSQL refuses to copy a template that has other sessions, so the statement runs
            // from the "postgres" database and nothing may be connected to the first one. A
            // failure has already been reported by execOn.
            if (!execOn("postgres", "CREATE DATABASE \"" + database(copy) + "\" TEMPLATE \"" + database('a') + "\""))
                return;
        }
        g_ready = true;
    }
    static void TearDownTestSuite()
    {
        // Tests the name and not g_ready, so a setup that stopped halfway is cleaned up too; IF
        // EXISTS covers copies that were never made.
        if (g_base.empty())
            return;
        // The program's own connections go first; FORCE then ends whatever sessions are still open
        // on the database.
        ConnectionManager::inst()->clearConnections(true);
        for (char which : {'a', 'b', 'c'})
            execOn("postgres", "DROP DATABASE IF EXISTS \"" + database(which) + "\" WITH (FORCE)");
        g_base.clear();
        g_ready = false;
    }

protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before going on.
        if (IsSkipped())
            return;
        // This leaves m_user null, which TearDown takes as the sign that there is nothing to undo.
        if (!g_ready)
            GTEST_SKIP() << "needs the test database server";
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR); // the shipped scripts
        m_boxes = std::make_unique<AnsweredBoxes>();
        // The backup is replaced by a note of how it was called: "backup main" means the main
        // window was the parent and the call did not come from the menu.
        m_services = std::make_unique<ScopedServices>();
        (*m_services)->backup = [this](wxWindow* parent, bool fromMenu) {
            events.push_back(std::string("backup") + (parent == WindowMain::get() ? " main" : "") +
                             (fromMenu ? " menu" : ""));
        };

        const wxString host = wxString::FromUTF8(PgFixture::host());
        writeEntry(0, "Alpha", database('a'), host);
        writeEntry(1, "Beta", database('b'), host);
        writeEntry(2, "Gamma", database('c'), host);
        // Earlier tests leave their versions in the shared databases, so each test starts by
        // storing the values that the check takes as current.
        for (char which : {'a', 'b', 'c'})
        {
            setSetting(which, "dbversion-vn4", "400030");
            setSetting(which, "dbversion-vn4-live", "400002");
            setSetting(which, "dbversion-vn4-cachefuncs", "400003");
        }

        // The real update dialog, with a note of which database it updated.
        m_previousUpdate = ConnectionManager::setUpdateDialogHook(
            [this](SmartPointer<Connection>& connection, bool autoClose) -> wxString
            {
                const std::string name = utf8(connection->getDatabaseName());
                events.push_back("update " + name);
                // Returns before the real dialog opens, so the database keeps its old version, and
                // the text comes back as the error of the update. The note above is made in either
                // case, so a failed update still appears in updates().
                if (name == failing)
                    return "disk full";
                return wdDatabaseUpdate::open(connection, autoClose);
            });
        // The step from the version the tests store: only its frame, which writes
        // the version record inside its transaction.
        m_previousStep = PostgresConnection::setUpdateStep(
            400027, [](PostgresConnection& connection, bool&, wxString& error)
            { return connection.updateStepFrame("updateFrom400027", {}, 400028, error); });
        m_previousLookups = DataMaintenanceHooks::setLoadLookups(
            [this](SmartPointer<Connection> connection) {
                events.push_back("lookups " + (connection ? utf8(connection->getDatabaseName()) : std::string("none")));
            });

        ConnectionManager::inst()->setActiveDatabaseName("Alpha");
        m_window = new WindowMain(nullptr, kTitle);
        // As after the start: work handed to the GUI thread runs.
        m_window->getExecutorReceiver().setReady();
        m_window->Show();
        // Gives work queued by creating and showing the window a chance to run before the test
        // body starts.
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (!m_user)
            return;
        // The window goes first, while the hooks, services and message boxes it may use are still
        // in place. The hooks capture this fixture, so they must be put back before it is
        // destroyed.
        destroyMainWindow();
        ConnectionManager::setUpdateDialogHook(m_previousUpdate);
        PostgresConnection::setUpdateStep(400027, m_previousStep);
        DataMaintenanceHooks::setLoadLookups(m_previousLookups);
        ConnectionManager::inst()->clearConnections(true);
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
        m_services.reset();
        m_boxes.reset();
        Options::setAppDirectory(m_previousApp);
        m_user.reset();
    }

    // Calls the check directly instead of waiting for an activation to trigger it, then pumps
    // events for work the check has queued.
    void check(const wxString& active)
    {
        ConnectionManager::inst()->setActiveDatabaseName(active);
        m_window->databaseCheck();
        pumpEvents(50);
    }
    // Counts over the whole test, so two checks of one database give 2. A line ending in "Size:
    // error" has the same prefix and is counted as well.
    int sizeLines(const wxString& name)
    {
        int lines = 0;
        for (const wxString& line : m_user->logged("WindowMain"))
        {
            if (line.StartsWith("Database: " + name + " Size: "))
                ++lines;
        }
        return lines;
    }
    // Picks the updates out of the notes: "update Beta" gives "Beta", while "lookups Beta" and
    // "backup main" are passed over.
    std::vector<std::string> updates() const
    {
        std::vector<std::string> result;
        for (const std::string& event : events)
        {
            if (event.rfind("update ", 0) == 0)
                result.push_back(event.substr(7));
        }
        return result;
    }
    // 400027 has to match the step replaced in SetUp; from there the update must go on to 400030.
    void makeSchemasOld()
    {
        for (char which : {'a', 'b', 'c'})
            setSetting(which, "dbversion-vn4", "400027");
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    std::unique_ptr<AnsweredBoxes> m_boxes;
    std::unique_ptr<ScopedServices> m_services;
    ConnectionManager::UpdateDialogFn m_previousUpdate;
    PostgresConnection::UpdateStepFn m_previousStep;
    DataMaintenanceHooks::LoadLookupsFn m_previousLookups;
    wxString m_previousApp;
    WindowMain* m_window = nullptr;
    // Notes of the replaced hooks in call order: "backup ...", "update <name>" and "lookups
    // <name>".
    std::vector<std::string> events;
    // Name of the configured entry whose update is to fail; empty means that none does.
    std::string failing;
};

TEST_F(GuiDatabaseCheck, CurrentDatabaseShowsNothingAndLogsItsSize)
{
    ProgressWatch progress;
    check("Beta");
    EXPECT_TRUE(m_boxes->asked.empty()) << m_boxes->describe();
    EXPECT_TRUE(progress.shown.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sizeLines("Beta"), 1);
    // sizeLines would also accept a size that could not be read, so that case is ruled out here.
    for (const wxString& line : m_user->logged("WindowMain"))
        EXPECT_FALSE(line.EndsWith(" Size: error")) << utf8(line);
}

TEST_F(GuiDatabaseCheck, OldFunctionsAreUpdatedBehindTheProgressWindowWithoutAQuestion)
{
    struct Case
    {
        const char* key;
        const char* old;
        const char* current;
        const char* subject;
    };
    const Case cases[] = {
        {"dbversion-vn4-live", "400001", "400002", "live stats"},
        {"dbversion-vn4-cachefuncs", "400002", "400003", "cache functions"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subject);
        // Both databases are made old, but only the active one is checked, which shows that
        // function updates, unlike schema updates, stay with the active database.
        setSetting('a', c.key, c.old);
        setSetting('b', c.key, c.old);
        // A new watch for each case, so the list holds only this case's window.
        ProgressWatch progress;
        check("Alpha");
        EXPECT_TRUE(m_boxes->asked.empty()) << m_boxes->describe();
        EXPECT_EQ(progress.shown, std::vector<std::string>{"Updating Database|Updating " + std::string(c.subject) +
                                                           ", please wait ..."});
        EXPECT_FALSE(ProgressWatch::anyLeft());
        EXPECT_TRUE(m_window->IsShown());
        EXPECT_EQ(setting('a', c.key), c.current);
        EXPECT_EQ(setting('b', c.key), c.old) << "the other databases are left alone";
    }
    // One line from each of the two cases, as the log runs on through the test.
    EXPECT_EQ(sizeLines("Alpha"), 2);
}

TEST_F(GuiDatabaseCheck, OldSchemaIsUpdatedInEveryConfiguredDatabaseInTheirOrder)
{
    makeSchemasOld();
    m_boxes->answers["Database Update Required"] = wxYES;
    m_boxes->answers["Run Backup?"] = wxCANCEL; // "Skip"
    // The active database is the second entry, so the expected order Alpha, Beta, Gamma can only
    // come from the configuration, not from which one is active.
    check("Beta");

    // Stops the test here if a box is missing, as the boxes are read by index below.
    ASSERT_EQ(m_boxes->captions(), (std::vector<std::string>{"Database Update Required", "Run Backup?"}))
        << m_boxes->describe();
    const CoreHooks::MessageDialogRequest& question = m_boxes->asked[0];
    EXPECT_EQ(question.style, wxYES_NO | wxICON_INFORMATION);
    EXPECT_TRUE(question.message.StartsWith("Velvane 4 has been updated with the latest features"));
    EXPECT_TRUE(question.message.EndsWith("\n\nStart Database Update?"));
    const CoreHooks::MessageDialogRequest& backup = m_boxes->asked[1];
    EXPECT_EQ(backup.style, wxOK | wxCANCEL | wxICON_QUESTION);
    EXPECT_EQ(utf8(backup.okCaption), "Backup Now");
    EXPECT_EQ(utf8(backup.cancelCaption), "Skip");

    // The lookups are loaded once, for the active database, after all updates are done.
    EXPECT_EQ(events, (std::vector<std::string>{"update Alpha", "update Beta", "update Gamma", "lookups Beta"}));
    for (char which : {'a', 'b', 'c'})
        EXPECT_EQ(setting(which, "dbversion-vn4"), "400030") << which;
    EXPECT_TRUE(m_window->IsShown()) << "shown again after the updates";
    EXPECT_EQ(sizeLines("Beta"), 1);
}

TEST_F(GuiDatabaseCheck, BackupNowRunsTheBackupBeforeTheUpdate)
{
    // Only the first database is old, so Beta and Gamma must not appear among the updates although
    // the user agreed.
    setSetting('a', "dbversion-vn4", "400027");
    m_boxes->answers["Database Update Required"] = wxYES;
    m_boxes->answers["Run Backup?"] = wxOK;
    check("Alpha");
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "backup main");
    EXPECT_EQ(updates(), std::vector<std::string>{"Alpha"}) << "current databases are not updated";
}

TEST_F(GuiDatabaseCheck, DeclinedUpdateWarnsAndEndsTheCheck)
{
    makeSchemasOld();
    // Old functions as well as an old schema: if the check went on after the refusal, this version
    // would be raised.
    setSetting('a', "dbversion-vn4-live", "400001");
    m_boxes->answers["Database Update Required"] = wxNO;
    check("Alpha");
    ASSERT_EQ(m_boxes->captions(), (std::vector<std::string>{"Database Update Required", "Database Update"}))
        << m_boxes->describe();
    EXPECT_EQ(utf8(m_boxes->asked[1].message), "Velvane may not run properly with an outdated database.\n\nYou "
                                               "can continue using Velvane, but if you "
                                               "encounter any problems, it is highly recommended that you restart "
                                               "Velvane so that the database "
                                               "update may run.");
    EXPECT_EQ(m_boxes->asked[1].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(setting('a', "dbversion-vn4"), "400027");
    EXPECT_EQ(setting('a', "dbversion-vn4-live"), "400001") << "no function checks after a refusal";
    EXPECT_EQ(sizeLines("Alpha"), 0);
}

TEST_F(GuiDatabaseCheck, FailedUpdateIsShownAndTheOthersGoOn)
{
    makeSchemasOld();
    // The failing entry is the middle one, so Gamma's new version proves that the loop goes on
    // after an error.
    failing = "Beta";
    m_boxes->answers["Database Update Required"] = wxYES;
    m_boxes->answers["Run Backup?"] = wxCANCEL;
    check("Alpha");
    EXPECT_EQ(updates(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_EQ(m_boxes->captions(),
              (std::vector<std::string>{"Database Update Required", "Run Backup?", "Database Update Error"}))
        << m_boxes->describe();
    EXPECT_EQ(utf8(m_boxes->asked[2].message), "Error updating database: Beta\n\nError:\ndisk full");
    EXPECT_EQ(m_boxes->asked[2].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(setting('b', "dbversion-vn4"), "400027");
    EXPECT_EQ(setting('c', "dbversion-vn4"), "400030");
    EXPECT_EQ(sizeLines("Alpha"), 1) << "the check goes on with the active database";
}

TEST_F(GuiDatabaseCheck, ConfiguredDatabaseThatCannotBeReachedIsNamed)
{
    // libpq takes a host that begins with a slash as a socket directory, and no server listens in
    // this new one. The object must live until the check is over.
    TestSupport::TempDir noServer;
    writeEntry(3, "Offline", "nowhere", noServer.path());
    makeSchemasOld();
    m_boxes->answers["Database Update Required"] = wxYES;
    m_boxes->answers["Run Backup?"] = wxCANCEL;
    check("Gamma");
    // The unreachable entry never gets as far as the update hook; it is only gathered for the
    // message at the end.
    EXPECT_EQ(updates(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_EQ(m_boxes->captions(),
              (std::vector<std::string>{"Database Update Required", "Run Backup?", "Database Update"}))
        << m_boxes->describe();
    EXPECT_EQ(utf8(m_boxes->asked[2].message), "These databases could not be reached and were not "
                                               "updated:\n\nOffline\n\nThey will be offered the "
                                               "update again the next time they are opened.");
    int logged = 0;
    // The comparison adds 1 for each line that matches in full.
    for (const wxString& line : m_user->logged("WindowMain"))
        logged += line == "Database not updated, no connection: Offline";
    EXPECT_EQ(logged, 1);
}

TEST_F(GuiDatabaseCheck, ActiveDatabaseThatCannotBeReachedIsOnlyLogged)
{
    TestSupport::TempDir noServer;
    writeEntry(3, "Offline", "nowhere", noServer.path());
    check("Offline");
    // An active database without a connection brings up no box, unlike an unreachable one met
    // during a schema update.
    EXPECT_TRUE(m_boxes->asked.empty()) << m_boxes->describe();
    int logged = 0;
    for (const wxString& line : m_user->logged("WindowMain"))
        logged += line == "Error: Could not get database connection";
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(sizeLines("Offline"), 0);
}

TEST_F(GuiDatabaseCheck, ActivationIsCheckedOnceTheWindowIsVisible)
{
    setSetting('c', "dbversion-vn4-live", "400001");
    m_window->Hide();
    wxString error;
    // Goes through the real activation instead of check(), because the subject here is when the
    // check gets triggered.
    ASSERT_TRUE(ConnectionManager::inst()->setActiveDatabase("Gamma", error, true)) << utf8(error);
    EXPECT_EQ(m_window->GetTitle(), wxString(kTitle) + " - Database: Gamma");
    // Leaves time for a check that wrongly runs while the window is hidden; the title has changed
    // already, but neither the size line nor the new version may appear.
    pumpEvents(200);
    EXPECT_EQ(sizeLines("Gamma"), 0);
    EXPECT_EQ(setting('c', "dbversion-vn4-live"), "400001");

    m_window->Show();
    // The check now runs from the event loop, so its size line is awaited for up to 20 seconds
    // before the version is read.
    EXPECT_TRUE(pumpUntil([&] { return sizeLines("Gamma") == 1; }, 20000));
    EXPECT_EQ(setting('c', "dbversion-vn4-live"), "400002");
}
