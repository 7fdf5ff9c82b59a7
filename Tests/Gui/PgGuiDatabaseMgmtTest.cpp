// The database management dialog against real databases of the test server: its rows and
// the populator that fills them, the entry buttons, select-default mode, housekeeping
// and cache rebuilds, and the service buttons.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include "Core/Platform/Authorize.h"
#include "Core/Settings/GuiOptions.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "Gui/App.h"
#include "Gui/LocalServerSetup.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/wdDatabaseMgmt.h"
#include "Gui/Database/wdDatabasePostgres.h"
#include "Gui/WindowMain.h"
#include "Notes/NotesManager.h"
#include "DatabaseDialogsKit.h"
#include "LocalServerTestSupport.h"
#include "Support/TestSupport.h"

using namespace DatabaseDialogsKit;

namespace
{
// The three names stay empty until SetUpTestSuite() has found a configured server, and
// TearDownTestSuite() skips empty names, so a suite that never started makes no attempt to drop
// them.
std::string g_main;   // a database of the program's schema
std::string g_second; // a copy
std::string g_quoted; // a copy whose name holds a double quote
// True only if all three copies succeeded; otherwise SetUp() skips each test instead of letting it
// fail on a database that is not there.
bool g_ready = false;

// Data column numbers of the dialog's grid, as cell() takes them. They are written out because
// they have to match the grid's own column order.
enum
{
    colIndex = 0,
    colFlags = 1,
    colName = 2,
    colValid = 3,
    colSize = 4,
    colServer = 5,
};

// The order in which the populator's results arrive.
class InfoWatch : public wxEventFilter
{
public:
    // The filter sees events application-wide from this moment on, so it has to be created before
    // the dialog whose events it should record.
    InfoWatch() { wxEvtHandler::AddFilter(this); }
    // wxWidgets keeps a plain pointer to the filter, so it must be taken out before the object
    // dies.
    ~InfoWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        // The integer of this event is the grid row that the result belongs to.
        if (event.GetEventType() == databaseInfoEvent)
            order.push_back(static_cast<wxCommandEvent&>(event).GetInt());
        // Event_Skip lets normal processing go on, so the dialog still receives the result that
        // was noted here.
        return Event_Skip;
    }
    std::vector<int> order;
};

// Every progress window that handled an event: its title.
class ProgressWatch : public wxEventFilter
{
public:
    ProgressWatch() { wxEvtHandler::AddFilter(this); }
    ~ProgressWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        // The cast gives null for events without an object and for objects of other classes, so
        // only progress windows pass.
        if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject()))
        {
            const std::string seen = utf8(dialog->GetTitle()) + "|" + utf8(dialog->GetMessage());
            // Only direct repeats are dropped: A, A, B, A is recorded as A, B, A. One window whose
            // message changes therefore leaves several entries.
            if (shown.empty() || shown.back() != seen)
                shown.push_back(seen);
        }
        return Event_Skip;
    }
    std::vector<std::string> shown;
};

// Keeps the event loop running while it waits, for at most a minute. It looks at the thread's
// state only: result events may still be queued when it returns, so tests that read cells
// afterwards pump events once more.
bool finished(wdDatabaseMgmt& dialog)
{
    return GuiFixture::pumpUntil(
        [&] { return dialog.getPopulator()->getState() == ThreadInterface::Finished; }, 60000);
}

// Returns the raw cell text, including markup such as {CLR:707070} that the grid uses for grey
// rows.
wxString cell(wdDatabaseMgmt& dialog, int row, int column)
{
    return dialog.getGrid()->getDataIndex(row, column);
}

// The events are pumped so that whatever the dialog does on a selection change, such as enabling
// buttons, has happened before the test goes on.
void selectRow(wdDatabaseMgmt& dialog, int row)
{
    dialog.getGrid()->setActiveRow(row);
    GuiFixture::pumpEvents(20);
}
} // namespace

// Makes the database copies once for the whole suite, since copying is slow compared with the
// tests, and puts the process-wide services, hooks and active database back after each test.
// Entries are written by the tests themselves.
class PgGuiDatabaseMgmt : public DialogTest
{
public:
    // Hides the static method of the base class, so the base set-up has to be called by hand. The
    // early return leaves g_ready false.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        if (!GuiFixture::available() || !PgFixture::serverConfigured())
            return;
        // The process id keeps test programs that run side by side on one server apart: process
        // 4711 gets vnt_dbmgmt_4711_main and so on.
        const std::string base = "vnt_dbmgmt_" + std::to_string(::getpid());
        g_main = base + "_main";
        g_second = base + "_second";
        g_quoted = base + "_a\"b";
        // The chain stops at the first failed copy. The names are already set by then, so the
        // tear-down still tries to drop whatever was made.
        g_ready = copyProgramDatabase(g_main) && copyProgramDatabase(g_second) && copyProgramDatabase(g_quoted);
    }
    static void TearDownTestSuite()
    {
        // PostgreSQL refuses to drop a database that has open sessions, so the pooled connections
        // are closed first.
        ConnectionManager::inst()->clearConnections(true);
        // The list takes in programDatabase() as well, so that database goes together with the
        // copies.
        for (const std::string& name : {g_main, g_second, g_quoted, programDatabase()})
        {
            if (!name.empty())
                dropDatabase(name);
        }
        g_ready = false;
    }

protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A skip inside the base SetUp() only returns from that function, so it has to be asked
        // for here before going on.
        if (IsSkipped())
            return;
        if (!g_ready)
            GTEST_SKIP() << "the suite's databases could not be made";
        // Services and hooks are shared by the whole process and tests overwrite them in place,
        // hence the copies.
        m_savedServices = WindowMain::services();
        m_savedHooks = wdDatabaseMgmt::hooks();
        m_previousActive = ConnectionManager::inst()->getActiveDatabase();
    }
    void TearDown() override
    {
        // In a skipped test the saved members were never filled, and writing them back would
        // replace the real values with empty ones.
        if (!IsSkipped())
        {
            WindowMain::services() = m_savedServices;
            wdDatabaseMgmt::hooks() = m_savedHooks;
            ConnectionManager::inst()->setActiveDatabaseName(m_previousActive);
        }
        DialogTest::TearDown();
    }

    WindowMain::Services m_savedServices;
    wdDatabaseMgmt::Hooks m_savedHooks;
    wxString m_previousActive;
};

TEST_F(PgGuiDatabaseMgmt, RowsShowFlagsValidityAndSizes)
{
    writeEntry(0, "Main", g_main);
    writeEntry(1, "Second", g_second);
    // Nothing listens on port 1: the entry turns invalid.
    writeEntry(2, "Gone", "vnt_nowhere", "127.0.0.1");
    DatabaseOptions::postgresPort(2, 1);
    // Without a server-side name: never tested.
    writeEntry(3, "Unnamed", "");
    DatabaseOptions::isDefault(0, true);
    // The active entry is also the row that is selected when the dialog opens, which is why row 1
    // is expected below.
    ConnectionManager::inst()->setActiveDatabaseName("Second");

    wdDatabaseMgmt dialog(nullptr, false);
    EXPECT_EQ(dialog.GetTitle(), "Database Management");
    ASSERT_EQ(dialog.getGrid()->getRowCount(), 4);
    EXPECT_EQ(cell(dialog, 0, colFlags), "Default");
    EXPECT_EQ(cell(dialog, 1, colFlags), "Active");
    EXPECT_EQ(cell(dialog, 2, colFlags), "");
    EXPECT_EQ(dialog.getGrid()->getActiveRow(), 1);
    // Before the populator reached them every row counts as valid, without a size.
    EXPECT_EQ(cell(dialog, 3, colValid), "true");
    EXPECT_EQ(cell(dialog, 3, colSize), "{CLR:707070}N/A");
    EXPECT_TRUE(dialog.versionLabel().StartsWith("PostgreSQL v")) << utf8(dialog.versionLabel());

    ASSERT_TRUE(finished(dialog));
    // The thread has finished, but its last results may still be waiting as events; the cells
    // change only when those are handled.
    pumpEvents(100);
    EXPECT_EQ(cell(dialog, 0, colValid), "true");
    // The amount and unit depend on the server, so only the closing letter of the unit is checked.
    EXPECT_TRUE(cell(dialog, 0, colSize).EndsWith("B")) << utf8(cell(dialog, 0, colSize));
    EXPECT_EQ(cell(dialog, 2, colValid), "false");
    // An invalid row gets the grey prefix on its name, server and size alike; a valid one, like
    // row 3, shows its name bare.
    EXPECT_EQ(cell(dialog, 2, colName), "{CLR:707070}Gone");
    EXPECT_EQ(cell(dialog, 2, colServer), "{CLR:707070}127.0.0.1");
    EXPECT_EQ(cell(dialog, 2, colSize), "{CLR:707070}N/A");
    EXPECT_EQ(cell(dialog, 3, colValid), "true");
    EXPECT_EQ(cell(dialog, 3, colName), "Unnamed");

    // Both flags on one entry.
    DatabaseOptions::isDefault(0, false);
    DatabaseOptions::isDefault(1, true);
    // Changing the options does not touch the grid; the row has to be filled again to show both
    // flags.
    dialog.populateRow(1);
    EXPECT_EQ(cell(dialog, 1, colFlags), "Default/Active");

    // A result for a row that is no longer there changes nothing.
    wxCommandEvent late(databaseInfoEvent, -1);
    // Row 7 does not exist in a grid of four rows. The handler is called directly, so the outcome
    // does not depend on event timing.
    late.SetInt(7);
    late.SetString("{INVALID}");
    dialog.winInfo(late);
    EXPECT_EQ(dialog.getRowInfo().size(), 4u);
}

TEST_F(PgGuiDatabaseMgmt, PopulatorTestsThisComputerFirst)
{
    // The exact names "localhost" and "127.0.0.1" count as this computer.
    writeEntry(0, "Remote One", g_main, "LOCALHOST");
    writeEntry(1, "Local One", g_second, "localhost");
    writeEntry(2, "Remote Two", g_main, "Localhost");
    writeEntry(3, "Local Two", g_second, "127.0.0.1");
    // Comes before the dialog so that no result can arrive unrecorded.
    InfoWatch watch;
    wdDatabaseMgmt dialog(nullptr, false);
    ASSERT_TRUE(finished(dialog));
    pumpEvents(100);
    // Two passes in entry order: first rows 1 and 3 with the exact local names, then rows 0 and 2.
    // The comparison is case-sensitive, so "LOCALHOST" and "Localhost" end up in the second pass.
    EXPECT_EQ(watch.order, (std::vector<int>{1, 3, 0, 2}));
}

TEST_F(PgGuiDatabaseMgmt, RemoveAndDeleteAreRefusedForDatabasesInUse)
{
    writeEntry(0, "Main", g_main);
    writeEntry(1, "Second", g_second);
    ConnectionManager* manager = ConnectionManager::inst();
    manager->setActiveDatabaseName("Main");
    wdDatabaseMgmt dialog(nullptr, false);
    ASSERT_TRUE(finished(dialog));
    // The button handlers are called directly instead of through clicks, so an empty event is
    // enough and a disabled button does not get in the way.
    wxCommandEvent none;

    selectRow(dialog, 0);
    dialog.btnRemove(none);
    dialog.btnDelete(none);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Unable to Remove: You cannot remove the active database.",
                                                 "Unable to Delete: You cannot delete the active database."}));

    // Forget the first two boxes, so that the next comparison sees only the new ones.
    m_boxes->asked.clear();
    wxString error;
    // An open connection that someone holds makes the entry count as in use, although it is not
    // the active one.
    SmartPointer<Connection> held = manager->getConnection("Second", error, true);
    ASSERT_TRUE(static_cast<bool>(held)) << utf8(error);
    selectRow(dialog, 1);
    dialog.btnRemove(none);
    dialog.btnDelete(none);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Unable to Remove: You cannot remove a database that is in use!",
                                                 "Unable to Delete: You cannot delete a database that is in use!"}));
    // Gives the connection back before the test ends, so the entry no longer counts as in use.
    held = SmartPointer<Connection>();
    // Four refusals later both entries are still there.
    EXPECT_EQ(DatabaseOptions::indexMax(), 2);
}

TEST_F(PgGuiDatabaseMgmt, RemovingTheDefaultMovesItToTheFirstEntryAndDeleteDropsTheDatabase)
{
    // This test really destroys a database, so it makes one of its own; the suite's copies have to
    // last for the other tests.
    const std::string doomed = "vnt_dbmgmt_" + std::to_string(::getpid()) + "_doomed";
    ASSERT_TRUE(copyProgramDatabase(doomed));
    writeEntry(0, "Main", g_main);
    writeEntry(1, "Second", g_second);
    writeEntry(2, "Doomed", doomed);
    // The default sits on the entry that is removed first, so the flag has to find a new place.
    DatabaseOptions::isDefault(1, true);
    wdDatabaseMgmt dialog(nullptr, false);
    ASSERT_TRUE(finished(dialog));
    pumpEvents(50);
    wxCommandEvent none;

    // Declined: nothing changes.
    m_boxes->answers["Confirm Removal"] = wxNO;
    selectRow(dialog, 1);
    dialog.btnRemove(none);
    EXPECT_EQ(DatabaseOptions::indexMax(), 3);
    m_boxes->answers["Confirm Removal"] = wxYES;
    // The refusal left the selection alone, so the same row is used again.
    dialog.btnRemove(none);
    ASSERT_EQ(DatabaseOptions::indexMax(), 2);
    // The entries close up after a removal: "Doomed" moves from slot 2 to slot 1, and row 1 now
    // means a different database.
    EXPECT_EQ(DatabaseOptions::name(1), "Doomed");
    EXPECT_TRUE(DatabaseOptions::isDefault(0));
    EXPECT_EQ(cell(dialog, 0, colFlags), "Default");
    EXPECT_EQ(dialog.getRowInfo().size(), 2u);
    // Removing takes away the entry only; the database on the server stays. Deleting, below, does
    // both.
    EXPECT_TRUE(databaseExists(g_second));

    m_boxes->answers["Confirm Deletion"] = wxYES;
    selectRow(dialog, 1);
    dialog.btnDelete(none);
    EXPECT_TRUE(wasShown("Database Deleted: Database successfully deleted.")) << describe();
    EXPECT_EQ(DatabaseOptions::indexMax(), 1);
    EXPECT_EQ(dialog.getGrid()->getRowCount(), 1);
    EXPECT_FALSE(databaseExists(doomed));
    // The checks above do not stop the test, so this covers the case where the deletion failed and
    // the database is still on the server.
    dropDatabase(doomed);
}

TEST_F(PgGuiDatabaseMgmt, SetActiveIsRefusedWhileAnImportRuns)
{
    writeEntry(0, "Main", g_main);
    writeEntry(1, "Gone", "vnt_nowhere");
    // Set before the dialog is built, because the button states are read straight after
    // construction.
    WindowMain::services().manualImportRunning = [] { return true; };
    wdDatabaseMgmt dialog(nullptr, false);
    // An import runs: the buttons that would disturb it are off.
    for (int id : {6007, 6006, 6005, 6008, 6010, 6011})
        EXPECT_FALSE(dialog.button(id)->IsEnabled()) << id;
    ASSERT_TRUE(finished(dialog));
    wxCommandEvent none;
    // The invalid row comes first on purpose: although an import runs, the message is about
    // validity, so that check comes before the one for the import.
    selectRow(dialog, 1);
    dialog.btnActive(none);
    selectRow(dialog, 0);
    dialog.btnActive(none);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Unable to Change Databases: You cannot activate an invalid database",
                           "Unable to Change Databases: You cannot change the active database when an import is "
                           "running"}));
    EXPECT_NE(ConnectionManager::inst()->getActiveDatabase(), "Main");
}

TEST_F(PgGuiDatabaseMgmt, StoredSizeIsUsedAndAnEmptyOneFallsBack)
{
    writeEntry(0, "Main", g_main);
    GuiOptions::setWindowSize("DatabaseManagement", 900, 520);
    {
        wdDatabaseMgmt dialog(nullptr, false);
        EXPECT_EQ(dialog.GetSize(), wxSize(900, 520));
        dialog.SetSize(870, 510);
        // Closing stores the size.
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        // Marks the event as one that may be refused, like a close request from the user.
        close.SetCanVeto(true);
        dialog.OnCloseWindow(close);
        int width = 0;
        int height = 0;
        GuiOptions::getWindowSize("DatabaseManagement", width, height);
        EXPECT_EQ(wxSize(width, height), wxSize(870, 510));
    }
    pumpEvents(50);
    // The same stored value that setWindowSize() writes, addressed by its section and key; "0,0"
    // stands for no usable size.
    GuiOptions::setString("WindowInfo", "DatabaseManagementSize", "0,0");
    wdDatabaseMgmt dialog(nullptr, false);
    // 800 wide, unless the buttons need more.
    EXPECT_EQ(dialog.GetSize().GetWidth(), std::max(800, dialog.GetMinSize().GetWidth()));
    // Shows that the 870 stored by the first dialog did not survive. This holds only while the
    // buttons need less than 870.
    EXPECT_LT(dialog.GetSize().GetWidth(), 870);
}

TEST_F(PgGuiDatabaseMgmt, SelectDefaultModeWaitsForAValidRowAndAsksBeforeExit)
{
    writeEntry(0, "Gone", "vnt_nowhere", "127.0.0.1");
    DatabaseOptions::postgresPort(0, 1);
    writeEntry(1, "Main", g_main);
    wdDatabaseMgmt dialog(nullptr, true);
    EXPECT_EQ(dialog.GetTitle(), "Select Default Database");
    EXPECT_FALSE(dialog.button(wxID_OK)->IsShown());
    EXPECT_EQ(dialog.button(6003), nullptr);
    // The opposite of the normal mode, where untested rows count as valid: here a row is invalid
    // until the populator has reached it, so nobody can choose a database that was not tested.
    EXPECT_EQ(cell(dialog, 1, colValid), "false");
    EXPECT_EQ(cell(dialog, 1, colName), "{CLR:707070}Main");
    EXPECT_FALSE(dialog.button(6004)->IsEnabled());
    selectRow(dialog, 1);
    // Selecting the row is not enough while its test is still pending.
    EXPECT_FALSE(dialog.button(6004)->IsEnabled());
    ASSERT_TRUE(finished(dialog));
    pumpEvents(100);
    EXPECT_EQ(cell(dialog, 1, colValid), "true");
    selectRow(dialog, 0);
    EXPECT_FALSE(dialog.button(6004)->IsEnabled());
    // The button is checked after a fresh selection, going from the invalid row to the valid one.
    selectRow(dialog, 1);
    EXPECT_TRUE(dialog.button(6004)->IsEnabled());

    // Closing asks; OK keeps the dialog, Exit ends it with Cancel.
    int result = runModal<wdDatabaseMgmt>(dialog, [&](wdDatabaseMgmt& d) {
        m_boxes->answers["Action Required"] = wxOK;
        d.Close(false);
        // The first close was turned down, so the modal loop is still running and the second
        // request can be made.
        EXPECT_TRUE(d.IsModal());
        m_boxes->answers["Action Required"] = wxCANCEL;
        d.Close(false);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(m_boxes->captions(), (std::vector<std::string>{"Action Required", "Action Required"}));
    ASSERT_FALSE(m_boxes->asked.empty());
    // The box has OK and Cancel underneath; only the caption of Cancel is replaced, which is why
    // the test answers wxCANCEL to leave.
    EXPECT_EQ(m_boxes->asked[0].cancelCaption, "&Exit Velvane");
}

TEST_F(PgGuiDatabaseMgmt, SelectDefaultModeEndsWithTheChosenDefault)
{
    writeEntry(0, "Gone", "vnt_nowhere", "127.0.0.1");
    DatabaseOptions::postgresPort(0, 1);
    writeEntry(1, "Main", g_main);
    DatabaseOptions::isDefault(0, true);
    GuiOptions::setString("WindowInfo", "DatabaseManagementSize", "0,0");
    wdDatabaseMgmt dialog(nullptr, true);
    ASSERT_TRUE(finished(dialog));
    pumpEvents(100);
    const int result = runModal<wdDatabaseMgmt>(dialog, [](wdDatabaseMgmt& d) {
        wxCommandEvent none;
        selectRow(d, 0);
        d.btnDefault(none); // invalid: refused, the dialog stays
        EXPECT_TRUE(d.IsModal());
        selectRow(d, 1);
        // A valid choice sets the default and ends the modal loop by itself, with no call to
        // Close().
        d.btnDefault(none);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(shown(), std::vector<std::string>{"Unable to Change Databases: Please select from the valid databases"});
    EXPECT_FALSE(DatabaseOptions::isDefault(0));
    EXPECT_TRUE(DatabaseOptions::isDefault(1));
    // An ending with a chosen default stores no size.
    int width = -1;
    int height = -1;
    GuiOptions::getWindowSize("DatabaseManagement", width, height);
    // The variables start at -1, so 0 shows that a size was read and that it is still the "0,0"
    // written at the start.
    EXPECT_EQ(width, 0);
}

TEST_F(PgGuiDatabaseMgmt, HousekeepingRunsItsStatementsAndGoesOnAfterAFailure)
{
    writeEntry(0, "Main", g_main);
    writeEntry(1, "Quoted", g_quoted);
    wdDatabaseMgmt dialog(nullptr, false);
    ASSERT_TRUE(finished(dialog));
    wxCommandEvent none;

    selectRow(dialog, 0);
    dialog.menuHouseVacuumAnalyze(none);
    dialog.menuHouseVacuumFull(none);
    selectRow(dialog, 1);
    dialog.menuHouseReindex(none);
    std::vector<wxString> executed;
    for (const wxString& line : m_user->logged("vnDatabaseMgmtHousekeep"))
    {
        // The log also holds lines such as "SQL complete". Only statements are kept, without the
        // prefix, which is 11 characters long.
        if (line.StartsWith("Executing: "))
            executed.push_back(line.Mid(11));
    }
    wxString expectedReindex = "REINDEX DATABASE \"" + wx(g_quoted) + "\";";
    // Inside a quoted identifier a double quote is written twice, so the name part a"b must reach
    // the server as a""b.
    expectedReindex.Replace("a\"b", "a\"\"b");
    // Three menu commands give four statements, because a reindex is followed by a vacuum of its
    // own.
    EXPECT_EQ(executed, (std::vector<wxString>{"VACUUM ANALYZE;", "VACUUM FULL ANALYZE;", expectedReindex,
                                               "VACUUM ANALYZE;"}));
    EXPECT_TRUE(shown().empty()) << describe();

    // A cluster that cannot lock its table fails; the vacuum still runs.
    ASSERT_TRUE(execOn(g_main, "CREATE TABLE IF NOT EXISTS vnt_clustered (id int PRIMARY KEY); "
                               "ALTER TABLE vnt_clustered CLUSTER ON vnt_clustered_pkey"));
    // Without a timeout CLUSTER would wait for the lock forever: it is held by this same thread,
    // which cannot release it until the menu handler returns.
    ASSERT_TRUE(execOn("postgres", "ALTER DATABASE " + sqlName(g_main) + " SET lock_timeout = '200ms'"));
    // A setting made with ALTER DATABASE applies to new sessions only, so the pooled ones have to
    // go.
    ConnectionManager::inst()->clearConnections(true);
    // A connection outside the pool keeps its transaction open, and with it the exclusive lock,
    // while the dialog works.
    PGconn* locker = PQconnectdb(PgFixture::conninfo(g_main).c_str());
    PQclear(PQexec(locker, "BEGIN; LOCK TABLE vnt_clustered IN ACCESS EXCLUSIVE MODE"));
    m_boxes->asked.clear();
    selectRow(dialog, 0);
    // The log is never cleared, so the lines of this run are those beyond the present count.
    const size_t before = m_user->logged("vnDatabaseMgmtHousekeep").size();
    ProgressWatch progress;
    // CLUSTER without a table name only handles tables with an index marked for clustering, which
    // is why the test table was altered with CLUSTER ON.
    dialog.menuHouseCluster(none);
    PQclear(PQexec(locker, "ROLLBACK"));
    PQfinish(locker);
    // Later tests use the same database and must not inherit the short timeout; the sessions that
    // already have it are closed next.
    execOn("postgres", "ALTER DATABASE " + sqlName(g_main) + " RESET lock_timeout");
    ConnectionManager::inst()->clearConnections(true);
    const std::vector<wxString> lines = m_user->logged("vnDatabaseMgmtHousekeep");
    std::vector<wxString> after(lines.begin() + static_cast<long>(before), lines.end());
    // "SQL complete" is logged after a failed statement too, so the log shows the order of the
    // work and the message boxes show the failure.
    EXPECT_EQ(after, (std::vector<wxString>{"Executing: CLUSTER;", "SQL complete", "Executing: VACUUM ANALYZE;",
                                            "SQL complete"}));
    // The vacuum waits for the same lock and fails too: it did run.
    ASSERT_FALSE(m_boxes->captions().empty());
    EXPECT_EQ(m_boxes->captions()[0], "Error Executing SQL");
    EXPECT_NE(utf8(m_boxes->asked[0].message).find("lock"), std::string::npos) << describe();
    EXPECT_FALSE(progress.shown.empty());
    if (!progress.shown.empty())
    {
        EXPECT_EQ(progress.shown[0], "Clustering...|Clustering database 'Main' ...");
    }
}

TEST_F(PgGuiDatabaseMgmt, CacheRebuildsReindexVacuumAndRebuildWithProgress)
{
    writeEntry(0, "Main", g_main);
    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR); // the shipped scripts the cache functions come from
    struct Restore
    {
        wxString app;
        // A destructor does this because a failed ASSERT leaves the test function at once and
        // would skip a plain call at the end.
        ~Restore() { Options::setAppDirectory(app); }
    } restore{previousApp};
    wdDatabaseMgmt dialog(nullptr, false);
    ASSERT_TRUE(finished(dialog));
    wxCommandEvent none;
    selectRow(dialog, 0);

    // Returns one "key=value;" piece for each of the four settings, with "-" where the table has
    // no such row. It reads over connections of its own, not through the program's pool.
    const auto cacheSettings = []() {
        std::string all;
        for (const char* key : {"cache_update:cash", "cache_update:cash_custom", "cache_update:tourney",
                                "cache_update:tourney_custom"})
        {
            PGconn* c = PQconnectdb(PgFixture::conninfo(g_main).c_str());
            const char* values[] = {key};
            PGresult* r = PQexecParams(c, "SELECT setting_value FROM settings WHERE setting_name = $1", 1, nullptr,
                                       values, nullptr, nullptr, 0);
            all += std::string(key) + "=" + (PQntuples(r) ? PQgetvalue(r, 0, 0) : "-") + ";";
            PQclear(r);
            PQfinish(c);
        }
        return all;
    };

    // Declined: nothing runs.
    m_boxes->answers["Rebuild Cache?"] = wxNO;
    const size_t before = m_user->logged("vnDatabaseMgmtHousekeep").size();
    dialog.menuRebuildFull(none);
    EXPECT_EQ(m_user->logged("vnDatabaseMgmtHousekeep").size(), before);

    for (bool custom : {true, false})
    {
        SCOPED_TRACE(custom ? "custom" : "full");
        // Each round starts with an empty list, so the single caption expected below belongs to
        // this round.
        m_boxes->asked.clear();
        m_boxes->answers[custom ? "Rebuild Custom Cache?" : "Rebuild Cache?"] = wxYES;
        ProgressWatch progress;
        const size_t start = m_user->logged("vnDatabaseMgmtHousekeep").size();
        if (custom)
            dialog.menuRebuildCustom(none);
        else
            dialog.menuRebuildFull(none);
        // The question is the only box: an error in any step would have added another one.
        EXPECT_EQ(m_boxes->captions(),
                  std::vector<std::string>{custom ? "Rebuild Custom Cache?" : "Rebuild Cache?"})
            << describe();
        const std::vector<wxString> lines = m_user->logged("vnDatabaseMgmtHousekeep");
        std::vector<wxString> executed;
        for (size_t i = start; i < lines.size(); ++i)
        {
            if (lines[i].StartsWith("Executing: "))
                executed.push_back(lines[i].Mid(11));
        }
        // Both kinds of rebuild log the same three statements; the question and the progress text
        // are what tells them apart here.
        EXPECT_EQ(executed, (std::vector<wxString>{"REINDEX DATABASE \"" + wx(g_main) + "\";", "VACUUM ANALYZE;",
                                                   "VACUUM ANALYZE;"}));
        const std::string expected = custom ? "Rebuilding Custom Cache ...|Rebuilding Custom Cache for 'Main' ..."
                                            : "Rebuilding Cache ...|Rebuilding Cache for 'Main' ...";
        // Searched for anywhere in the list, because the reindex and vacuum steps may show
        // progress windows as well.
        EXPECT_NE(std::find(progress.shown.begin(), progress.shown.end(), expected), progress.shown.end());
        EXPECT_NE(cacheSettings().find("cache_update"), std::string::npos);
    }
}

TEST_F(PgGuiDatabaseMgmt, ServiceButtonsWithoutAndWithALocalInstallation)
{
    writeEntry(0, "Main", g_main);
    // A registry of the test's own: first without any installation.
    TestSupport::TempDir folder;
    const wxString registry = folder.file("postgres.ini");
    // The registry path is process-wide, and load() has to be called after every change to the
    // path or to the file behind it. The file does not exist yet, so no installation is found.
    PostgresService::setRegistryPath(registry);
    PostgresService::load();
    DatabaseOptions::defaultPostgresServer("localhost");
    {
        wdDatabaseMgmt dialog(nullptr, false);
        selectRow(dialog, 0);
        dialog.updateServiceButtons();
        // Port 0 means that there is no service the dialog could control.
        EXPECT_EQ(dialog.getServicePort(), 0);
        EXPECT_EQ(dialog.button(6010)->GetLabel(), "&Start Service");
        EXPECT_FALSE(dialog.button(6010)->IsEnabled());
        EXPECT_FALSE(dialog.button(6011)->IsEnabled());
        bool asked = false;
        // The assignment notes the call and also grants the right, so nothing but the missing
        // service can hold the handlers back.
        wdDatabaseMgmt::hooks().authorize = [&](vnxAuthorize&, const char*) { return asked = true; };
        wxCommandEvent none;
        dialog.btnStart(none); // the bell only
        dialog.btnRestart(none);
        EXPECT_FALSE(asked);
    }

    // An installation of this computer on the default port that does not run: Start is
    // offered; a refused authorisation is logged and nothing else happens.
    const int port = 1; // nothing runs there
    ASSERT_TRUE(TestSupport::writeFile(registry, "[PostgreSQL/postgresql-15-1]\nVersion=15.4\n"
                                                 "InstallationDirectory=" + utf8(folder.file("pg")) +
                                                     "\nDataDirectory=" + utf8(folder.file("pg/data")) +
                                                     "\nServiceID=postgresql-15\nPort=1\n"));
    PostgresService::load();
    // The installation is matched by port, so the default port has to be the one written to the
    // registry file.
    DatabaseOptions::defaultPostgresPort(port);
    {
        wdDatabaseMgmt dialog(nullptr, false);
        selectRow(dialog, 0);
        dialog.updateServiceButtons();
        EXPECT_EQ(dialog.getServicePort(), port);
        EXPECT_FALSE(dialog.isServiceRunning());
        EXPECT_TRUE(dialog.button(6010)->IsEnabled());
        // Restart needs a running service, whereas Start only needs a known one.
        EXPECT_FALSE(dialog.button(6011)->IsEnabled());
        std::vector<std::string> prompts;
        // Refuses each request and keeps its prompt, so both handlers stop right after asking.
        wdDatabaseMgmt::hooks().authorize = [&](vnxAuthorize&, const char* prompt) {
            prompts.emplace_back(prompt);
            return false;
        };
        wxCommandEvent none;
        dialog.btnStart(none);
        // Called although its button is disabled: the handler itself asks for the right as soon as
        // a service is known.
        dialog.btnRestart(none);
        EXPECT_EQ(prompts, (std::vector<std::string>{"Start/Stop PostgreSQL Database Service",
                                                     "Restart PostgreSQL Database Service"}));
        const std::vector<wxString> logged = m_user->logged("wdDatabaseMgmt");
        EXPECT_NE(std::find(logged.begin(), logged.end(), "Start/Stop Postgres Service not authorized"), logged.end());
        EXPECT_NE(std::find(logged.begin(), logged.end(), "Restart Postgres Service not authorized"), logged.end());
        // A refusal goes to the log only; the user, who has just declined, gets no message box.
        EXPECT_TRUE(shown().empty()) << describe();
    }

    // Another default server: no service control once a row is selected.
    DatabaseOptions::defaultPostgresServer("db.example.com");
    {
        wdDatabaseMgmt dialog(nullptr, false);
        selectRow(dialog, 0);
        dialog.updateServiceButtons();
        // The installation is still in the registry, but the default server is no longer this
        // computer, so it is not offered.
        EXPECT_EQ(dialog.getServicePort(), 0);
        EXPECT_FALSE(dialog.button(6010)->IsEnabled());
    }
    // Undo the override for later tests, since the temporary folder goes out of scope here.
    PostgresService::setRegistryPath(wxString());
    PostgresService::load();
}

// The service buttons against a local server of the test's own, made as the program's
// first run makes it and controlled through the root tool.
TEST_F(PgGuiDatabaseMgmt, ServiceButtonsStopAndStartTheLocalServer)
{
    if (const char* reason = localServerUnavailable())
        GTEST_SKIP() << reason;
    const wxString programs = LocalServerSetup::serverProgramsFolder();
    chmod(m_user->path().utf8_str(), 0755);
    wxString savedRegistry;
    // The flag tells a variable that was not set from one that was set to nothing, so that it is
    // put back only if it existed.
    const bool hadRegistry = wxGetEnv("VN_POSTGRES_REGISTRY", &savedRegistry);
    wxUnsetEnv("VN_POSTGRES_REGISTRY");
    App::setDefaultServerRegistry();
    vnxSystemHelper::setToolPath(VN_BINARY_DIR "/Velvane4Helper");
    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(VN_BINARY_DIR);
    // The process id spreads parallel runs over 20000 to 39999: for 4711, (4711 + 7919) % 20000 is
    // 12630, so 32630 is proposed. choosePort() has the last word.
    int port = LocalServerSetup::choosePort(20000 + static_cast<int>((getpid() + 7919) % 20000));
    const wxString password = LocalServerSetup::setupPassword();
    // Declared before the installation starts, so that a failed ASSERT at any later point still
    // stops and removes the server.
    struct Cleanup
    {
        int port;
        bool hadRegistry;
        wxString savedRegistry;
        wxString app;
        // The order matters: the server is stopped before it is uninstalled, and the registry is
        // read again before the look-up by port. The tool path is reset only afterwards, because
        // the uninstall is passed an authorisation that goes with the root tool.
        ~Cleanup()
        {
            wxString error;
            LocalServerSetup::stop(port, error);
            PostgresService::load();
            const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
            // A negative version means that no service was found on this port, so there is nothing
            // to uninstall.
            if (service.m_version >= 0)
            {
                // Asks directly and not through the dialog's hook, which a test may have replaced
                // with a lambda over its own locals.
                vnxAuthorize authorize;
                authorize.request(vnxAuthorize::requestAdministrator, "test", nullptr);
                PostgresService::uninstall(service, &authorize);
            }
            vnxSystemHelper::setToolPath(wxString());
            PostgresService::setRegistryPath(wxString());
            if (hadRegistry)
                wxSetEnv("VN_POSTGRES_REGISTRY", savedRegistry);
            PostgresService::load();
            Options::setAppDirectory(app);
        }
    } cleanup{port, hadRegistry, savedRegistry, previousApp};

    wxString error;
    ASSERT_TRUE(LocalServerSetup::installCluster(programs, LocalServerSetup::proposedInstallFolder(), "postgres",
                                                 password, port, error))
        << utf8(error);
    // The struct holds a copy of the port, which would otherwise still name the first proposal.
    cleanup.port = port; // the set-up may have moved it
    ASSERT_TRUE(LocalServerSetup::ensureRunning(port, error)) << utf8(error);
    PostgresService::load();
    const PostgresService server = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
    ASSERT_TRUE(server.isRunning());

    // The service buttons follow these defaults and not the selected entry, so they have to point
    // to the new server.
    DatabaseOptions::defaultPostgresServer("localhost");
    DatabaseOptions::defaultPostgresPort(port);
    DatabaseOptions::defaultPostgresUser("postgres");
    DatabaseOptions::defaultPostgresPassword(password);
    writeEntry(0, "Main", g_main);
    ConnectionManager::inst()->setActiveDatabaseName("Main");

    wdDatabaseMgmt dialog(nullptr, false);
    ASSERT_TRUE(finished(dialog));
    selectRow(dialog, 0);
    dialog.updateServiceButtons();
    EXPECT_EQ(dialog.getServicePort(), port);
    EXPECT_TRUE(dialog.isServiceRunning());
    EXPECT_EQ(dialog.button(6010)->GetLabel(), "&Stop Service");
    EXPECT_TRUE(dialog.button(6011)->IsEnabled());
    EXPECT_TRUE(dialog.versionLabel().StartsWith("PostgreSQL v15")) << utf8(dialog.versionLabel());

    // Stopping asks first; Cancel changes nothing and asks for no right.
    bool askedRight = false;
    // Notes that the right was asked for and then really requests it, because stopping and
    // starting the server needs it.
    wdDatabaseMgmt::hooks().authorize = [&](vnxAuthorize& authorize, const char* prompt) {
        askedRight = true;
        return authorize.request(vnxAuthorize::requestAdministrator, prompt, nullptr);
    };
    m_boxes->answers["PostgreSQL Service Required"] = wxCANCEL;
    wxCommandEvent none;
    // One handler does both jobs: with a running service it stops, otherwise it starts.
    dialog.btnStart(none);
    EXPECT_FALSE(askedRight);
    EXPECT_TRUE(server.isRunning());

    m_boxes->answers["PostgreSQL Service Required"] = wxOK;
    dialog.btnStart(none);
    EXPECT_TRUE(askedRight);
    // The object was fetched before the stop, yet isRunning() reports the present state, so it can
    // be used throughout.
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(dialog.isServiceRunning());
    EXPECT_EQ(dialog.button(6010)->GetLabel(), "&Start Service");
    EXPECT_FALSE(dialog.button(6011)->IsEnabled());

    // The question from stopping must be gone, because starting is expected to show no box at all.
    m_boxes->asked.clear();
    dialog.btnStart(none);
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(dialog.button(6010)->GetLabel(), "&Stop Service");
    EXPECT_TRUE(shown().empty()) << describe();
    // The active database was made active again.
    EXPECT_EQ(ConnectionManager::inst()->getActiveDatabase(), "Main");
    // A login over a new connection proves that the server accepts clients, which a running
    // process alone does not.
    EXPECT_TRUE(PostgresConnection::testParams("localhost", port, "postgres", password, error)) << utf8(error);

    dialog.btnRestart(none);
    EXPECT_TRUE(server.isRunning());
    // Failures of the service calls are logged, so the absence of such lines covers the stop, the
    // start and the restart together.
    const std::vector<wxString> logged = m_user->logged("wdDatabaseMgmt");
    for (const wxString& line : logged)
        EXPECT_FALSE(line.StartsWith("Failed to")) << utf8(line);
}

TEST_F(PgGuiDatabaseMgmt, TheNotesThreadRestsWhileTheDialogRunsAndAUserStartedOneComesBack)
{
    writeEntry(0, "Main", g_main);
    // Without active rules the thread ends at once but stays the notes manager's thread
    // until it is stopped, which is what the dialog's start and end show here.
    NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
    // Both origins go through the same steps; only the thread started by the user is expected back
    // after the dialog.
    for (const bool userStarted : {true, false})
    {
        SCOPED_TRACE(userStarted ? "started by the user" : "started by import");
        NotesManager::m_inst.startThread(userStarted);
        ASSERT_TRUE(NotesManager::m_inst.threadIsRunning());
        bool stoppedMeanwhile = false;
        // The dialog's construction already pumps events: look for it from a timer until it runs.
        struct OnDialog : wxTimer
        {
            std::function<void(wdDatabaseMgmt&)> act;
            void Notify() override
            {
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<wdDatabaseMgmt*>(window); dialog && dialog->IsModal())
                    {
                        // The timer must stop first: act pumps events, and another tick would find
                        // the same dialog and run act again.
                        Stop();
                        act(*dialog);
                        return;
                    }
            }
        } watch;
        watch.act = [&](wdDatabaseMgmt& dialog) {
            // Taken while the dialog is modal, since afterwards the thread may have been started
            // again.
            stoppedMeanwhile = !NotesManager::m_inst.threadIsRunning();
            EXPECT_TRUE(finished(dialog));
            pumpEvents(100);
            // Ends the modal loop, which lets the blocked open() call return wxID_OK.
            dialog.EndModal(wxID_OK);
        };
        // Started before open(), as nothing after that call runs until the dialog is gone.
        watch.Start(20);
        EXPECT_EQ(wxID_OK, wdDatabaseMgmt::open(nullptr, false));
        EXPECT_TRUE(stoppedMeanwhile);
        EXPECT_EQ(userStarted, NotesManager::m_inst.threadIsRunning());
        // Leaves no thread behind for the next round or for later tests.
        NotesManager::m_inst.stopThread(true);
    }
}
