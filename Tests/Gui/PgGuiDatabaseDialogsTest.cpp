// The server form, the creation, edit and picker dialogs of the configured databases,
// run modally against real databases of the test server.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/DatabaseDialogSupport.h"
#include "Gui/Database/wdDatabaseEdit.h"
#include "Gui/Database/wdDatabasePostgres.h"
#include "Gui/Database/wdDatabasePostgresPicker.h"
#include "Gui/Database/wdDatabasePostgresSetup.h"
#include "DatabaseDialogsKit.h"

using namespace DatabaseDialogsKit;

namespace
{
std::string g_vn4;     // a database of the program's schema
std::string g_vn3;     // one with the tables of the previous major version
std::string g_unknown; // an empty database
// Set as the last step of the suite's set-up. A failure on the way leaves it false, and SetUp then
// skips the tests.
bool g_ready = false;

// The server form's buttons.
constexpr int kAccept = 6000;
constexpr int kCancel = 6001;

// Names the form type for runModal, so tests can pass a plain lambda. Returns the code the form
// was ended with.
int runForm(wdDatabasePostgresSetup& form, std::function<void(wdDatabasePostgresSetup&)> script)
{
    return runModal<wdDatabasePostgresSetup>(form, script);
}

// Ends a dialog that the script left open, so that the test goes on.
template <typename T>
void endIfOpen(T& dialog, int code)
{
    // EndModal() may only be called on a dialog that is running modally. The caller picks the
    // code; with 99 a test can tell that the form did not close by itself.
    if (dialog.IsModal())
        dialog.EndModal(code);
}
} // namespace

// Runs the dialogs against three databases made once for the suite: one with the program's schema,
// one with tables of the earlier version and an empty one. Tests share these databases and do not
// change them, while the configuration entries are written by each test as it needs them.
class PgGuiDatabaseDialogs : public DialogTest
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        if (!GuiFixture::available() || !PgFixture::serverConfigured())
            return;
        // The process id in the names keeps two test runs on the same server from using each
        // other's databases.
        const std::string base = "vnt_dbdlgs_" + std::to_string(::getpid());
        g_vn4 = base + "_vn4";
        g_vn3 = base + "_vn3";
        g_unknown = base + "_unknown";
        if (!copyProgramDatabase(g_vn4))
            return;
        // Process ids come round again, so a database left by a broken run could have the same
        // name and make CREATE DATABASE fail.
        dropDatabase(g_vn3);
        dropDatabase(g_unknown);
        // A PostgreSQL connection works on one database, so the databases are created through
        // "postgres" and the tables through a second connection to the new one. The tables have
        // just an id column, since their names are enough for the picker to list the database as
        // VN3.
        if (!execOn("postgres", "CREATE DATABASE " + sqlName(g_vn3)) ||
            !execOn(g_vn3, "CREATE TABLE holdem_hand_summary (id int); CREATE TABLE holdem_hand_player_statistics "
                           "(id int); CREATE TABLE lookup_hole_cards (id int)") ||
            !execOn("postgres", "CREATE DATABASE " + sqlName(g_unknown)))
            return;
        g_ready = true;
    }
    static void TearDownTestSuite()
    {
        // PostgreSQL refuses to drop a database that still has sessions, so the program's
        // connections are closed first.
        ConnectionManager::inst()->clearConnections(true);
        for (const std::string& name : {g_vn4, g_vn3, g_unknown, programDatabase()})
        {
            // The names are still empty when the suite's set-up returned before it chose them.
            if (!name.empty())
                dropDatabase(name);
        }
        g_ready = false;
    }

protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked again here.
        if (IsSkipped())
            return;
        if (!g_ready)
            GTEST_SKIP() << "the suite's databases could not be made";
    }
};

// ---- The server form ----

TEST(DatabaseDialogsPasswords, BuiltInPasswordsGoOnlyToThisComputer)
{
    TestSupport::LoggedUserFolder user;
    // The typed password is tried first. The built-in ones follow only when the server is this
    // computer, by name in upper or lower case or by loopback address, and the values are to be
    // stored. "localhost.example.com" merely begins like the local name and gets none.
    const struct
    {
        const char* server;
        const char* typed;
        bool store;
        std::vector<std::string> tried;
        const char* entryPassword;
    } cases[] = {
        {"localhost", "typed", true, {"typed", "wilmox", "quinterfolds"}, "typed"},
        {"127.0.0.1", "", true, {"", "wilmox", "quinterfolds"}, "wilmox"},
        {"::1", "", false, {""}, "wilmox"},
        {"LocalHost", "x", true, {"x", "wilmox", "quinterfolds"}, "x"},
        {"db.example.com", "", true, {""}, ""},
        {"10.1.2.3", "secret", true, {"secret"}, "secret"},
        {"localhost.example.com", "", true, {""}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.server);
        std::vector<std::string> tried;
        for (const wxString& password : wdDatabasePostgresSetup::candidatePasswords(c.server, c.typed, c.store))
            tried.push_back(utf8(password));
        EXPECT_EQ(tried, c.tried);
        // passwordFor() knows nothing of storing: a typed password wins, and an empty one becomes
        // the first built-in password on this computer and stays empty for other servers. That is
        // why "::1" tries only the empty password above but still gets a built-in one here.
        EXPECT_EQ(utf8(DatabaseDialogs::passwordFor(c.server, c.typed)), c.entryPassword);
    }
    // The built-in passwords are settings.
    Options::setString("Database", "Default.Postgres.FactoryPassword", "other");
    EXPECT_EQ(utf8(DatabaseDialogs::passwordFor("localhost", "")), "other");
}

TEST_F(PgGuiDatabaseDialogs, ServerFormRefusesIncompleteFormsAndWrongPasswords)
{
    // A null port or user stands for the test server's own value. In the last case the password
    // alone is wrong, so the form is complete and fails at the connection.
    const struct
    {
        const char* server;
        const char* port;
        const char* user;
        const char* password;
        const char* box;
    } cases[] = {
        {"", "5432", "postgres", "x", "Form Incomplete: Please fill in the entire form."},
        {"localhost", "abc", "postgres", "x", "Form Incomplete: Please fill in the entire form."},
        {"localhost", "5432", "", "x", "Form Incomplete: Please fill in the entire form."},
        {"localhost", nullptr, nullptr, "wrong password",
         "Unable to Connect: Unable to connect to this database.  Please check the configuration."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.box);
        // Each case compares the full list of boxes, so those of the case before must go.
        m_boxes->asked.clear();
        wdDatabasePostgresSetup form(nullptr, false, false, "9.0", "localhost", PgFixture::port(),
                                     wx(PgFixture::user()), "");
        bool stayedOpen = false;
        const int result = runForm(form, [&](wdDatabasePostgresSetup& f) {
            setField(&f, "server", c.server);
            setField(&f, "port", c.port ? wxString(c.port) : wxString::Format("%d", PgFixture::port()));
            setField(&f, "user", c.user ? wxString(c.user) : wx(PgFixture::user()));
            setField(&f, "password", c.password);
            click(&f, kAccept);
            // Has to be read between the click and endIfOpen(), which closes the form in any case.
            stayedOpen = f.IsModal();
            endIfOpen(f, 99);
        });
        EXPECT_TRUE(stayedOpen);
        // 99 is the code from endIfOpen(), so the form did not end itself with a result of its
        // own.
        EXPECT_EQ(result, 99);
        EXPECT_EQ(shown(), std::vector<std::string>{c.box});
    }
}

TEST_F(PgGuiDatabaseDialogs, ServerFormStoresTheCandidateThatConnectedOnThisComputer)
{
    // The factory password of this installation is the test server's.
    Options::setString("Database", "Default.Postgres.FactoryPassword", wx(PgFixture::password()));
    // Emptied first, so that the values found afterwards can only come from this form.
    DatabaseOptions::defaultPostgresServer(wxString());
    DatabaseOptions::defaultPostgresPassword(wxString());
    wdDatabasePostgresSetup form(nullptr, false, true, "9.0", "localhost", PgFixture::port(), wx(PgFixture::user()),
                                 "typed wrong");
    // The typed password fails, but the form stores defaults and the server is local, so the
    // built-in candidates follow. The first of them was just set to the test server's password and
    // connects.
    const int result = runForm(form, [](wdDatabasePostgresSetup& f) { click(&f, kAccept); });
    EXPECT_EQ(result, wdDatabasePostgresSetup::resultAccepted) << describe();
    EXPECT_EQ(DatabaseOptions::defaultPostgresServer(), "localhost");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), PgFixture::port());
    // The stored default is the candidate that connected, while getPassword() on the next lines
    // still returns what was typed.
    EXPECT_EQ(utf8(DatabaseOptions::defaultPostgresPassword()), PgFixture::password());
    EXPECT_EQ(form.getPassword(), "typed wrong");

    // Without saving only the typed password is tried.
    wdDatabasePostgresSetup plain(nullptr, false, false, "9.0", "localhost", PgFixture::port(),
                                  wx(PgFixture::user()), "typed wrong");
    // The same wrong password without storing: no other candidate is tried, the form refuses and
    // stays open until the script ends it with 99.
    const int plainResult = runForm(plain, [](wdDatabasePostgresSetup& f) {
        click(&f, kAccept);
        endIfOpen(f, 99);
    });
    EXPECT_EQ(plainResult, 99);
    EXPECT_TRUE(wasShown("Unable to Connect: Unable to connect to this database.  Please check the configuration."));
}

TEST_F(PgGuiDatabaseDialogs, InstallFormCollectsWithoutConnecting)
{
    DatabaseOptions::defaultPostgresPassword(wxString());
    // The second argument turns the form into the installation form. There is no server to ask
    // yet, so accepting must not depend on a connection.
    wdDatabasePostgresSetup form(nullptr, true, true, "15", "localhost", 1, "postgres", "");
    EXPECT_EQ(form.GetTitle(), "Configure PostgreSQL Installation");
    EXPECT_FALSE(form.getInstallDir().empty());
    const int result = runForm(form, [](wdDatabasePostgresSetup& f) { click(&f, kAccept); });
    EXPECT_EQ(result, wdDatabasePostgresSetup::resultAccepted);
    // Port 1 answers nobody: nothing was tried. The empty field stores the factory password.
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "wilmox");
    // The built-in password goes to the stored defaults only; the form itself still reports the
    // empty field.
    EXPECT_EQ(form.getPassword(), "");
    EXPECT_TRUE(shown().empty()) << describe();
}

TEST_F(PgGuiDatabaseDialogs, CancelAsksFirstWhenStoringDefaults)
{
    // The answers are looked up by the caption of the box, so the script can change the reply
    // between two clicks on the same form.
    m_boxes->answers["Confirm Cancel"] = wxNO;
    wdDatabasePostgresSetup form(nullptr, false, true, "9.0", "localhost", 5432, "postgres", "");
    bool keptAfterNo = false;
    const int result = runForm(form, [&](wdDatabasePostgresSetup& f) {
        click(&f, kCancel);
        // Read before the second click, which does end the form.
        keptAfterNo = f.IsModal();
        m_boxes->answers["Confirm Cancel"] = wxYES;
        click(&f, kCancel);
    });
    EXPECT_TRUE(keptAfterNo);
    EXPECT_EQ(result, wdDatabasePostgresSetup::resultCancelled);
    // Both clicks asked, the refused one and the confirmed one.
    EXPECT_EQ(m_boxes->captions(), (std::vector<std::string>{"Confirm Cancel", "Confirm Cancel"}));

    // Without storing, Cancel ends at once.
    m_boxes->asked.clear();
    wdDatabasePostgresSetup plain(nullptr, false, false, "9.0", "localhost", 5432, "postgres", "");
    EXPECT_EQ(runForm(plain, [](wdDatabasePostgresSetup& f) { click(&f, kCancel); }),
              wdDatabasePostgresSetup::resultCancelled);
    EXPECT_TRUE(shown().empty());
}

TEST_F(PgGuiDatabaseDialogs, ValidateDefaultParamsLeadsThroughTheFormAndRestoresOnCancel)
{
    // Working defaults: nothing asked.
    EXPECT_TRUE(wdDatabasePostgresSetup::validateDefaultParams(nullptr));
    EXPECT_TRUE(shown().empty()) << describe();

    // Wrong defaults, answered with Cancel: false, and the defaults as they were.
    DatabaseOptions::defaultPostgresPassword("wrong");
    // Cancel in this box means that the server form is not opened at all.
    m_boxes->answers["Default Parameters Error"] = wxCANCEL;
    EXPECT_FALSE(wdDatabasePostgresSetup::validateDefaultParams(nullptr));
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "wrong");
    ASSERT_EQ(m_boxes->asked.size(), 1u);
    EXPECT_EQ(m_boxes->asked[0].okCaption, "Configure Defaults");

    // Configure: the form opens pre-filled with the standard values; a first pass stores
    // other wrong values, the second is cancelled: the values found come back. Each form
    // is scripted when the box before it is answered, so that no script meets the form
    // of the pass before.
    m_boxes->asked.clear();
    // Counts how often the form was opened; the script acts differently on the first pass.
    int passes = 0;
    std::function<void(wdDatabasePostgresSetup&)> script = [&](wdDatabasePostgresSetup& f) {
        ++passes;
        // Checked on both passes: the form starts from the standard values each time, not from the
        // wrong defaults or from what the first pass stored.
        EXPECT_EQ(f.getServer(), "localhost");
        EXPECT_EQ(f.getPort(), 5432);
        EXPECT_EQ(f.getUser(), "postgres");
        if (passes == 1)
        {
            // A server that answers, with an account that is then changed.
            setField(&f, "port", wxString::Format("%d", PgFixture::port()));
            // The form accepts only an account that connects, so the right one is typed here.
            setField(&f, "user", wx(PgFixture::user()));
            setField(&f, "password", wx(PgFixture::password()));
            click(&f, kAccept);
            // Changed after the form has stored its values, so the next check of the defaults
            // fails and the error box comes a second time.
            DatabaseOptions::defaultPostgresUser("nobody_here");
        }
        else
        {
            click(&f, kCancel);
        }
        endIfOpen(f, 99);
    };
    int errorBoxes = 0;
    // This handler takes the place of the recording one, so boxes are counted here and do not
    // reach m_boxes. It refers to local variables, so the previous handler must be back before the
    // test ends.
    CoreHooks::MessageDialogFn previous =
        CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) -> int {
            if (request.caption == "Default Parameters Error")
            {
                ++errorBoxes;
                // The form opens after this box is answered, so its script has to be waiting
                // before the handler returns.
                whenShown<wdDatabasePostgresSetup>(script);
                return wxOK;
            }
            // The cancelled second pass asks for confirmation, which has to be answered with yes
            // for the form to close.
            return request.caption == "Confirm Cancel" ? wxYES : wxOK;
        });
    EXPECT_FALSE(wdDatabasePostgresSetup::validateDefaultParams(nullptr));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(errorBoxes, 2);
    // The first pass had stored the right password and then a wrong user. Cancelling the second
    // brings back both values from before the call, not those of the pass in between.
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "wrong");
    EXPECT_EQ(utf8(DatabaseOptions::defaultPostgresUser()), PgFixture::user());

    // Configured right: true with the new defaults.
    script = [](wdDatabasePostgresSetup& f) {
        setField(&f, "port", wxString::Format("%d", PgFixture::port()));
        setField(&f, "user", wx(PgFixture::user()));
        setField(&f, "password", wx(PgFixture::password()));
        click(&f, kAccept);
        endIfOpen(f, 99);
    };
    errorBoxes = 0;
    EXPECT_TRUE(wdDatabasePostgresSetup::validateDefaultParams(nullptr));
    // One box for the defaults that were still wrong; the values from the form pass the next check
    // and no second box follows.
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_EQ(utf8(DatabaseOptions::defaultPostgresPassword()), PgFixture::password());
    // The handler above must not outlive the variables it refers to.
    CoreHooks::setMessageDialog(previous);
}

// ---- The creation dialog ----

TEST(DatabaseDialogsNames, GeneratedNameOfTheTime)
{
    // wxDateTime takes the day first, then month and year. The name puts the year first and pads
    // with zeros: 5 March 2024, 9:07:03 becomes 2024_03_05_090703, so names sort by time.
    const wxDateTime at(5, wxDateTime::Mar, 2024, 9, 7, 3);
    EXPECT_EQ(wdDatabasePostgres::generatedName(at), "VN4_2024_03_05_090703");
}

TEST_F(PgGuiDatabaseDialogs, CreationDialogCases)
{
    writeEntry(0, "Existing", "Some_Other_DB");
    writeEntry(1, "Upper", "VNT_UPPER_CASE_DB");
    std::string vn4Mixed = g_vn4;
    // Entry 2 names the suite's database in capitals, so it is found only by a comparison that
    // ignores case.
    std::transform(vn4Mixed.begin(), vn4Mixed.end(), vn4Mixed.begin(), ::toupper);
    writeEntry(2, "Mixed", vn4Mixed);

    // A null password leaves the field as the dialog filled it. "box" is just the beginning of the
    // expected text, since a connection error goes on with the server's words. An "entry" of -1
    // means that no entry is looked at afterwards.
    const struct
    {
        const char* what;
        const char* name;
        std::string database;
        bool exists;
        const char* password;
        int result;
        std::string box;
        int entry;
        const char* entryName;
    } cases[] = {
        {"name clash", "Existing", g_vn4, false, nullptr, 5101,
         "PostgreSQL Database Error: A database with this name already exists.", -1, nullptr},
        {"empty name", "", g_vn4, false, nullptr, 5101,
         "PostgreSQL Database Error: A database with this name already exists.", -1, nullptr},
        {"not of the program", "Other", g_unknown, true, nullptr, 5101,
         "PostgreSQL Database Error: Database '" + g_unknown + "' is not a valid Velvane database.", -1, nullptr},
        {"wrong password", "Other", g_vn4, true, "nope", 5101, "PostgreSQL Database Error: Unable to connect", -1,
         nullptr},
        {"connect empty name", "", g_vn4, true, nullptr, 5101, "PostgreSQL Database Error: Please fill in the entire form.",
         -1, nullptr},
        {"connect rewrites by database ignoring case", "Renamed", g_vn4, true, nullptr, 5100,
         "PostgreSQL Database Success: PostgreSQL database '" + g_vn4 + "' successfully saved.", 2, "Renamed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_boxes->asked.clear();
        wdDatabasePostgres dialog(nullptr, -1, wxString(), wxString(), false);
        const int result = runModal<wdDatabasePostgres>(dialog, [&](wdDatabasePostgres& d) {
            setField(&d, "name", c.name);
            setField(&d, "database", wx(c.database));
            if (c.password)
                setField(&d, "password", c.password);
            // SetValue() sends no event, so the handler is called by hand below; it switches the
            // dialog between creating and connecting, which the button's caption shows.
            auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("exists", &d));
            box->SetValue(c.exists);
            wxCommandEvent toggled(wxEVT_CHECKBOX, 6001);
            d.chkExists(toggled);
            EXPECT_EQ(d.getMode(), c.exists ? "Co&nnect" : "C&reate");
            click(&d, 6000);
            // A dialog that refused is still open and is ended with 5101, the result the table
            // gives for refusals.
            endIfOpen(d, 5101);
        });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(shown().size(), 1u) << describe();
        // rfind() with position 0 looks only at the beginning, so this asks whether the text
        // starts with c.box.
        EXPECT_EQ(shown()[0].rfind(c.box, 0), 0u) << shown()[0];
        // No case adds an entry. The successful one finds the database under entry 2 and rewrites
        // that entry.
        EXPECT_EQ(DatabaseOptions::indexMax(), 3);
        if (c.entry >= 0)
        {
            EXPECT_EQ(DatabaseOptions::name(c.entry), c.entryName);
            // The entry held the name in capitals and now holds it as it was typed.
            EXPECT_EQ(utf8(DatabaseOptions::postgresDatabase(c.entry)), g_vn4);
            EXPECT_EQ(DatabaseOptions::postgresServer(c.entry), "localhost");
        }
    }
}

TEST_F(PgGuiDatabaseDialogs, CreationDialogCreatesAndAppends)
{
    const std::string made = "vnt_dbdlgs_" + std::to_string(::getpid()) + "_made";
    // A database left under this name would make the creation fail.
    dropDatabase(made);
    // The directory is a setting of the whole program, so it is kept and put back as soon as the
    // dialog has ended.
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    writeEntry(0, "First", g_vn4);
    wdDatabasePostgres dialog(nullptr, -1, wxString(), wxString(), false);
    wxString generated;
    const int result = runModal<wdDatabasePostgres>(dialog, [&](wdDatabasePostgres& d) {
        generated = field(&d, "name")->GetValue();
        // A new dialog proposes one generated name for both fields.
        EXPECT_EQ(field(&d, "database")->GetValue(), generated);
        setField(&d, "name", "first"); // differs in case only: not a clash
        setField(&d, "database", wx(made));
        setField(&d, "password", wx(PgFixture::password()));
        click(&d, 6000);
        endIfOpen(d, 5101);
    });
    Options::setAppDirectory(previous);
    EXPECT_TRUE(generated.StartsWith("VN4_")) << utf8(generated);
    // Four characters for "VN4_", ten for the date, one underscore and six for the time make 21.
    EXPECT_EQ(generated.length(), 21u);
    EXPECT_EQ(result, 5100) << describe();
    EXPECT_TRUE(wasShown("PostgreSQL Database Success: PostgreSQL database '" + made + "' successfully created."));
    // The new entry is appended after "First" and gets index 1.
    ASSERT_EQ(DatabaseOptions::indexMax(), 2);
    EXPECT_EQ(DatabaseOptions::name(1), "first");
    EXPECT_EQ(DatabaseOptions::type(1), "postgres");
    wxString error;
    // Asks the server itself, so the test does not rest on the dialog's own success message.
    EXPECT_TRUE(PostgresConnection::isVN4Database(wx(made), "localhost", PgFixture::port(), wx(PgFixture::user()),
                                                  wx(PgFixture::password()), error))
        << utf8(error);
    // The connections have to be closed before the drop, which PostgreSQL refuses while one is
    // open.
    ConnectionManager::inst()->clearConnections(true);
    dropDatabase(made);
}

TEST_F(PgGuiDatabaseDialogs, CreationDialogOpensInConnectForAnExistingDatabaseAndAfterThePicker)
{
    // The dialog checks at opening whether the given database exists: it starts in connect mode
    // for one that does and in create mode for one that does not.
    wdDatabasePostgres existing(nullptr, -1, "Velvane 4 Database", wx(g_vn4), false);
    EXPECT_EQ(existing.getMode(), "Co&nnect");
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("exists", &existing))->GetValue());
    wdDatabasePostgres missing(nullptr, -1, "Velvane 4 Database", "vnt_no_such_database", false);
    EXPECT_EQ(missing.getMode(), "C&reate");

    // Choosing in the picker switches to Connect.
    wdDatabasePostgres dialog(nullptr, -1, wxString(), wxString(), false);
    wxString mode;
    wxString chosen;
    runModal<wdDatabasePostgres>(dialog, [&](wdDatabasePostgres& d) {
        // Prepared before the link is followed, because hlBrowse() does not return until the
        // picker has closed.
        whenShown<wdDatabasePostgresPicker>([&](wdDatabasePostgresPicker& picker) {
            // The rows come from a loader that runs while events are handled, so the grid is
            // searched only after it has finished.
            EXPECT_TRUE(GuiFixture::pumpUntil([&] { return !picker.isLoading(); }, 60000));
            vnReportCtrl* grid = picker.getGrid();
            for (int row = 0; row < grid->getRowCount(); ++row)
            {
                // The server can hold other databases, so the row is found by name and not by
                // position.
                if (utf8(grid->getDataIndex(row, 1)) == g_vn4)
                    grid->setActiveRow(row);
            }
            click(&picker, 10531);
        });
        wxHyperlinkEvent link(&d, 6002, wxString());
        d.hlBrowse(link);
        // The picker has closed by now, so the mode and the field show what the dialog made of the
        // choice.
        mode = d.getMode();
        chosen = field(&d, "database")->GetValue();
        d.EndModal(5101);
    });
    EXPECT_EQ(mode, "Co&nnect");
    EXPECT_EQ(utf8(chosen), g_vn4);
}

// ---- The edit dialog ----

TEST_F(PgGuiDatabaseDialogs, EditDialogCases)
{
    const struct
    {
        const char* what;
        const char* name;
        std::string database;
        const char* server;
        const char* password;
        int result;
        std::string box;
    } cases[] = {
        {"name of another entry in other case", "OTHER", g_vn4, "localhost", nullptr, 5101,
         "Database Edit Error: A database with this name already exists in this configuration."},
        {"own name in other case", "MINE", g_vn4, "localhost", nullptr, 5100,
         "Database Edit Success: Your changes have been saved."},
        {"database of another entry on the same server", "Mine", "VNT_OTHER_DB", "localhost", nullptr, 5101,
         "Database Edit Error: A database with this PostgreSQL Database name on this server already exists in this "
         "configuration."},
        {"database of another entry, server changed too", "Mine", "VNT_OTHER_DB", "127.0.0.1", nullptr, 5101,
         "Database Edit Error: Database Test Failed:"},
        {"a database without the schema", "Mine", g_unknown, "localhost", nullptr, 5101,
         "Database Edit Error: A valid database with this name does not exist on this server."},
        {"nothing changed", "Mine", g_vn4, "localhost", nullptr, 5100, "Database Edit Success: No changes made."},
        {"wrong password", "Mine", g_vn4, "localhost", "nope", 5101, "Database Edit Error: Database Test Failed:"},
        {"empty name", "", g_vn4, "localhost", nullptr, 5101, "Database Edit Error: Please fill in the entire form."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Written again for each case, because a successful one changes entry 0.
        writeEntry(0, "Mine", g_vn4);
        writeEntry(1, "Other", "vnt_other_db");
        m_boxes->asked.clear();
        wdDatabaseEdit dialog(nullptr, 0, wxString(), wxString(), wxString());
        const int result = runModal<wdDatabaseEdit>(dialog, [&](wdDatabaseEdit& d) {
            EXPECT_EQ(d.nameField()->GetValue(), "Mine");
            d.nameField()->ChangeValue(c.name);
            d.databaseField()->ChangeValue(wx(c.database));
            d.serverField()->ChangeValue(c.server);
            // Null keeps the password that the dialog took from the entry.
            if (c.password)
                d.passwordField()->ChangeValue(c.password);
            click(&d, 10010);
            endIfOpen(d, 5101);
        });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(shown().size(), 1u) << describe();
        // Compares the beginning only, since a failed test of the database adds its reason.
        EXPECT_EQ(shown()[0].rfind(c.box, 0), 0u) << shown()[0];
        if (c.box == "Database Edit Error: Database Test Failed:")
        {
            // The reason follows at once.
            EXPECT_GT(shown()[0].size(), c.box.size());
            EXPECT_NE(shown()[0][c.box.size()], ' ');
        }
        // A refused edit must leave the entry as it was, even though the fields held other values.
        EXPECT_EQ(DatabaseOptions::name(0), result == 5100 ? wxString(c.name) : wxString("Mine"));
    }
}

TEST_F(PgGuiDatabaseDialogs, EditDialogLocksTheActiveDatabaseAndThePlainFormAcceptsAtOnce)
{
    writeEntry(0, "Mine", g_vn4);
    ConnectionManager* manager = ConnectionManager::inst();
    // The manager is shared by the whole program, so the active name is kept and put back after
    // the block.
    const wxString previous = manager->getActiveDatabase();
    // The same name as entry 0, which makes the dialog treat that entry as the active database.
    manager->setActiveDatabaseName("Mine");
    {
        wdDatabaseEdit dialog(nullptr, 0, wxString(), wxString(), wxString());
        EXPECT_EQ(dialog.serverBoxTitle(), "PostgreSQL Server Information - (Cannot Edit Active Database)");
        EXPECT_TRUE(dialog.nameField()->IsEnabled());
        // Everything that decides which database is meant is locked; the name is a label and may
        // still be changed.
        for (wxTextCtrl* locked : {dialog.databaseField(), dialog.serverField(), dialog.portField(),
                                   dialog.userField(), dialog.passwordField()})
            EXPECT_FALSE(locked->IsEnabled());
        const int result = runModal<wdDatabaseEdit>(dialog, [](wdDatabaseEdit& d) {
            d.nameField()->ChangeValue("Renamed");
            click(&d, 10010);
            endIfOpen(d, 5101);
        });
        EXPECT_EQ(result, 5100) << describe();
        EXPECT_EQ(DatabaseOptions::name(0), "Renamed");
    }
    manager->setActiveDatabaseName(previous);

    m_boxes->asked.clear();
    // With index -1 the dialog only collects values. An empty server is accepted, no box appears,
    // and the number of entries stays at one.
    wdDatabaseEdit plain(nullptr, -1, "xxx", "xxx", "Please enter\nthe parameters.");
    plain.serverField()->ChangeValue(wxString());
    EXPECT_EQ(runModal<wdDatabaseEdit>(plain, [](wdDatabaseEdit& d) { click(&d, 10010); }), 5100);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(DatabaseOptions::indexMax(), 1);
}

// ---- The picker ----

TEST_F(PgGuiDatabaseDialogs, PickerListsKindsPerFilterInReverseCatalogueOrder)
{
    writeEntry(0, "My Current One", g_vn4);
    // The server may hold databases of others, so the comparison below looks only at these three.
    const std::vector<std::string> ours{g_vn4, g_vn3, g_unknown};
    const struct
    {
        int flags;
        std::vector<std::pair<std::string, std::string>> listed; // of ours, in order: kind, name
    } cases[] = {
        {wdDatabasePostgresPicker::FLAG_VN4, {{"VN4", g_vn4}}},
        {wdDatabasePostgresPicker::FLAG_VN3, {{"VN3", g_vn3}}},
        {wdDatabasePostgresPicker::FLAG_VN2, {}},
        {wdDatabasePostgresPicker::FLAG_ALL, {{"???", g_unknown}, {"VN3", g_vn3}, {"VN4", g_vn4}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        wdDatabasePostgresPicker picker(nullptr, "localhost", PgFixture::port(), wx(PgFixture::user()),
                                        wx(PgFixture::password()), c.flags);
        // Holds right after construction, because the result of the loader arrives only when
        // events are pumped.
        EXPECT_TRUE(picker.getGrid()->getEmptyText().StartsWith("{CLR:999999}Loading"));
        // Fatal on failure: a list that is still loading says nothing about the filter.
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !picker.isLoading(); }, 120000));
        vnReportCtrl* grid = picker.getGrid();
        std::vector<std::pair<std::string, std::string>> listed;
        for (int row = 0; row < grid->getRowCount(); ++row)
        {
            // Column 1 holds the database name, column 0 its kind and column 2 the name of the
            // configuration entry that uses it.
            const std::string name = utf8(grid->getDataIndex(row, 1));
            // The server's own databases, the templates and "postgres", must not be offered under
            // any filter.
            EXPECT_NE(name.rfind("template", 0), 0u);
            EXPECT_NE(name, "postgres");
            if (std::find(ours.begin(), ours.end(), name) != ours.end())
                listed.emplace_back(utf8(grid->getDataIndex(row, 0)), name);
            // Only this database has an entry in the configuration, so it shows the entry's name
            // and the other two show nothing.
            if (name == g_vn4)
            {
                EXPECT_EQ(grid->getDataIndex(row, 2), "My Current One");
            }
            if (name == g_vn3 || name == g_unknown)
            {
                EXPECT_EQ(grid->getDataIndex(row, 2), "");
            }
        }
        EXPECT_EQ(listed, c.listed);
        // The other filters list at least one of the suite's databases, so only the search for v2
        // can come out empty, and the text names that version.
        if (grid->getRowCount() == 0)
        {
            EXPECT_EQ(grid->getEmptyText(), "No Velvane v2 databases found");
        }
        auto* ok = dynamic_cast<wxButton*>(picker.FindWindow(10531));
        // With no row there is nothing to accept, so the button must be off.
        EXPECT_EQ(ok->IsEnabled(), grid->getRowCount() > 0);
    }
}

TEST_F(PgGuiDatabaseDialogs, PickerShowsTheReasonAndCancelsWhileLoading)
{
    wdDatabasePostgresPicker refused(nullptr, "localhost", PgFixture::port(), wx(PgFixture::user()), "wrong",
                                     wdDatabasePostgresPicker::FLAG_VN4);
    // A refused login also ends the loading; the grid then shows the reason in place of rows.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !refused.isLoading(); }, 60000));
    EXPECT_TRUE(refused.getGrid()->getEmptyText().StartsWith("{CLR:990000}"));
    // The colour mark "{CLR:990000}" is 12 characters long, so a longer text has a message after
    // it.
    EXPECT_GT(refused.getGrid()->getEmptyText().length(), 12u);
    EXPECT_FALSE(dynamic_cast<wxButton*>(refused.FindWindow(10531))->IsEnabled());

    // Cancel at once: the loader stops after its current connection attempt.
    wdDatabasePostgresPicker picker(nullptr, "localhost", PgFixture::port(), wx(PgFixture::user()),
                                    wx(PgFixture::password()), wdDatabasePostgresPicker::FLAG_ALL);
    // The script runs without pumping events first, so the loader is still at work when the row is
    // activated and Cancel is clicked.
    const int result = runModal<wdDatabasePostgresPicker>(picker, [](wdDatabasePostgresPicker& p) {
        EXPECT_TRUE(p.isLoading());
        // A row activated while loading does nothing.
        p.lstItemActivate(0);
        // An activated row would normally be the choice that closes the picker; while loading it
        // must stay open.
        EXPECT_TRUE(p.IsModal());
        click(&p, 10532);
    });
    EXPECT_EQ(result, wdDatabasePostgresPicker::resultCancelled);
    // The loader has ended by the time the dialog returns, so the picker can be destroyed at the
    // end of the test. No database counts as chosen.
    EXPECT_FALSE(picker.isLoading());
    EXPECT_TRUE(picker.getDatabase().empty());
}
