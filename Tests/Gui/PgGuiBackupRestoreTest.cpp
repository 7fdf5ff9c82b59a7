// The backup and restore dialog against a real database of the test server with the real
// client programs: a backup of the database list's row, the restore of that archive over
// the changed database, the add-on app events around it, and the refusal at the start
// when the client programs cannot be found.
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupDatabases.h"
#include "Backup/BackupValidation.h"
#include "Core/ApiAppManager.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "DatabaseDialogsKit.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Database/wdBackupRestore.h"
#include "Gui/Database/wdDatabaseEdit.h"
#include "Core/CoreHooks.h"
#include "Gui/WindowMain.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteImportRun.h"
#include "Support/TestSupport.h"

using namespace DatabaseDialogsKit;

namespace
{
// Root of the installation, without the bin folder: SetUp adds "/bin/psql" to look for the
// programs, and registry() writes it as the InstallationDirectory.
const char* const clientFolder = "/usr/lib/postgresql/15";

// Each test works on its own copy of the program database with a two-row probe table, listed as
// entry 0 under the name "Main". The archive and the registry file live in the fixture's temporary
// folder. Tests start the dialog through run() or press(), then compare its status text, the
// recorded message boxes and the table contents read by rowsOf().
class PgGuiBackupRestore : public DialogTest
{
protected:
    void SetUp() override
    {
        // A skip in the base class returns from the base SetUp alone, so IsSkipped() has to be
        // asked here before the rest goes on.
        DialogTest::SetUp();
        if (IsSkipped())
            return;
        // This check stands before m_database gets its name. After a skip the name is still empty,
        // and TearDown then leaves the send hook, the environment and the server alone.
        if (!wxFileExists(wxString(clientFolder) + "/bin/psql"))
            GTEST_SKIP() << "no PostgreSQL 15 client programs";
        // The process id keeps test processes that share one server from using the same database
        // name.
        m_database = "vnt_bkpdlg_" + std::to_string(::getpid());
        ASSERT_TRUE(copyProgramDatabase(m_database));
        ASSERT_TRUE(execOn(m_database, "CREATE TABLE backup_probe (id serial, note text)"));
        ASSERT_TRUE(execOn(m_database, "INSERT INTO backup_probe (note) VALUES ('kept'), ('also kept')"));
        // Entry 0 is what the dialog lists as its row 0, shown as "Main (" and more text. The
        // tests read the connection values of the same entry back with
        // DatabaseOptions::postgres...(0).
        writeEntry(0, "Main", m_database);
        m_registry = m_dir.file("postgres-reg.ini");
        registry(true);
        // The call hands back the hook that was installed before, and TearDown puts it back. The
        // lambda holds this, so it must not stay installed once the fixture is gone.
        m_previousSend = vnApiAppManager::inst()->setSendHook([this](const wxString& message) {
            m_events.push_back(utf8(message));
        });
        // The tests open the backup dialog without a path, so this default decides where the
        // archive is written. The restore dialogs get the same path as an argument.
        wdBackupRestore::defaultTarget() = m_dir.file("Backup.zip");
    }

    void TearDown() override
    {
        // The default target is shared by all dialogs, so it is cleared even when SetUp stopped
        // early.
        wdBackupRestore::defaultTarget().clear();
        if (!m_database.empty())
        {
            vnApiAppManager::inst()->setSendHook(m_previousSend);
            unsetenv("VN_POSTGRES_REGISTRY");
            // Loading again after the variable is unset replaces the installation list that came
            // from the test's registry file.
            PostgresService::load();
            dropDatabase(m_database);
        }
        DialogTest::TearDown();
    }

    // The local installation on the test server's port, or none.
    void registry(bool withInstallation)
    {
        // Without an installation the file is written empty, which is how the refusal test takes
        // the client programs away after SetUp had provided them.
        const std::string text = withInstallation ? "[PostgreSQL/15]\nVersion=15.4\nInstallationDirectory=" +
                                                        std::string(clientFolder) + "\nDataDirectory=/nowhere\nPort=" +
                                                        std::to_string(PgFixture::port()) + "\n"
                                                  : std::string();
        ASSERT_TRUE(TestSupport::writeFile(m_registry, text));
        // The variable must name the file before load() runs below, since load() is what takes the
        // new content over.
        setenv("VN_POSTGRES_REGISTRY", m_registry.utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::load();
    }

    // Sends the click straight to the dialog's event handler and returns when the handler has
    // returned. The button's own enabled state plays no part in this, so tests ask for that state
    // separately through startButton().
    static void press(wdBackupRestore& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog.GetEventHandler()->ProcessEvent(click);
    }

    // Runs the dialog's start button and waits for the run to end.
    static wxString run(wdBackupRestore& dialog)
    {
        press(dialog, wdBackupRestore::ID_START);
        // The run goes on after the click is handled, so events are pumped until running() turns
        // false. EXPECT is used because an ASSERT cannot return from a function that yields a
        // value.
        EXPECT_TRUE(pumpUntil([&]() { return !dialog.running(); }, 120000));
        // Events still queued when the run ends are handled here, before the status text is read.
        pumpEvents(200);
        return dialog.statusView()->GetValue();
    }

    // Leaves only the named optional-file group checked.
    static void onlyGroup(wdBackupRestore& dialog, const wxString& caption)
    {
        // Every group box is found by its label and set to whether it is the named one. An empty
        // caption matches none and so clears all five. SetValue sends no event, so estimates and
        // button states that follow events are not refreshed by this.
        for (const char* name : {"User Data Files", "User Config Files", "Custom Themes", "Processed Hands",
                                 "Velvane Config File"})
        {
            // The cast gives null both when no window has this label and when the window found is
            // not a check box.
            auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByLabel(name, &dialog));
            ASSERT_NE(box, nullptr) << name;
            box->SetValue(caption == name);
        }
    }

    // A backup of the database and the main settings file, whose restore needs a restart.
    void backupWithSettings()
    {
        // The archive can carry the settings file only if it exists in the user folder, and the
        // tests that build on this archive depend on its being there.
        ASSERT_TRUE(wxFileExists(Options::getUserDirectory() + "/Config/Velvane.cfg"));
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
        dialog.Show();
        dialog.databaseList()->Check(0, true);
        onlyGroup(dialog, "Velvane Config File");
        const wxString status = run(dialog);
        ASSERT_TRUE(status.EndsWith("Backup Complete.\n")) << utf8(status);
    }

    // Makes a fingerprint of a table: the row count, a colon and the MD5 of all rows as text.
    // Sorting the rows by their text makes the result independent of their physical order, so two
    // untouched probe rows give the same "2:..." before a backup and after a restore. A failed
    // query gives "failed"; an empty table gives an empty string, because string_agg over no rows
    // is null.
    std::string rowsOf(const std::string& table)
    {
        PGconn* c = PQconnectdb(PgFixture::conninfo(m_database).c_str());
        PGresult* r = PQexec(c, ("SELECT count(*) || ':' || md5(string_agg(t::text, '|' ORDER BY t::text)) FROM " +
                                 table + " t")
                                    .c_str());
        // The value is copied into a string here because PQclear frees the memory PQgetvalue
        // points into.
        const std::string value = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "failed";
        PQclear(r);
        PQfinish(c);
        return value;
    }

    TestSupport::TempDir m_dir;
    wxString m_registry;
    // An empty name also tells TearDown that SetUp did not get as far as changing anything.
    // rowsOf() connects to whatever name is stored here.
    std::string m_database;
    // The add-on app messages in the order they were sent. googletest makes a new fixture for each
    // test, so the list starts empty.
    std::vector<std::string> m_events;
    vnApiAppManager::SendFn m_previousSend;
};

// Fingerprints taken before the backup are compared with those after the restore, with a change to
// the probe table in between.
TEST_F(PgGuiBackupRestore, BackupThenRestoreOverTheChangedDatabase)
{
    const std::string before = rowsOf("backup_probe");
    // The settings table came with the copied program database, so it shows that more than the
    // probe table survives the round trip.
    const std::string settingsBefore = rowsOf("settings");
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
        dialog.Show();
        // Fatal, because the lines below read row 0.
        ASSERT_EQ(dialog.databaseList()->GetCount(), 1u);
        EXPECT_TRUE(dialog.databaseList()->GetString(0).StartsWith("Main (")) << utf8(dialog.databaseList()->GetString(0));
        dialog.databaseList()->Check(0, true);
        const wxString status = run(dialog);
        EXPECT_TRUE(status.StartsWith("Checking disk space needed for backup...")) << utf8(status);
        EXPECT_TRUE(status.Contains("Database: Main...Success.\n")) << utf8(status);
        // The order in the text matters: the finished archive is validated before the backup is
        // called complete.
        EXPECT_TRUE(status.EndsWith("Archive Validation Success.\nBackup Complete.\n")) << utf8(status);
        EXPECT_TRUE(dialog.startButton()->IsEnabled());
    }
    ASSERT_TRUE(wxFileExists(m_dir.file("Backup.zip")));

    ASSERT_TRUE(execOn(m_database, "INSERT INTO backup_probe (note) VALUES ('after the backup')"));
    // With the third row the count goes from 2 to 3. This makes sure that the equality after the
    // restore comes from the restore and not from an unchanged table.
    EXPECT_NE(rowsOf("backup_probe"), before);
    // Answers are looked up by the caption of the message box, so this one Yes serves every
    // question titled "Restore".
    m_boxes->answers["Restore"] = wxYES;
    // The user files of this folder stay as they are.
    m_boxes->answers["Restore Optional File"] = wxNO;
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
        dialog.Show();
        ASSERT_EQ(dialog.databaseList()->GetCount(), 1u);
        EXPECT_TRUE(dialog.databaseList()->GetString(0).StartsWith("Main (")) << utf8(dialog.databaseList()->GetString(0));
        // No group is unchecked in this restore, so the optional files of the archive come up and
        // GuiSettings.cfg is asked about and skipped.
        const wxString status = run(dialog);
        EXPECT_TRUE(status.StartsWith("Checking disk space needed for restore...")) << utf8(status);
        EXPECT_TRUE(status.Contains("Validating TOC...Success\n")) << utf8(status);
        EXPECT_TRUE(status.EndsWith("Restore Complete\n")) << utf8(status);
        EXPECT_TRUE(status.Contains("GuiSettings.cfg...Skipped\n")) << utf8(status);
        EXPECT_TRUE(wasShown("Restore Optional File: Do you want to restore this file: GuiSettings.cfg")) << describe();
        // The recorded boxes are matched as caption, colon, space and message. The line break
        // after "Restore: " belongs to the message itself.
        EXPECT_TRUE(wasShown("Restore: \nDatabase: " + m_database + ".\n\nA database with this name already exists."))
            << describe();
    }
    EXPECT_EQ(rowsOf("backup_probe"), before);
    EXPECT_EQ(rowsOf("settings"), settingsBefore);
    const std::vector<std::string> expected = {"database_restore_begin", "sleep_begin", "sleep_end",
                                               "database_restore_complete"};
    // The list was not cleared after the backup, so the exact comparison also shows that the
    // backup sent no events of its own. The program's sleep lies inside the restore's begin and
    // complete.
    EXPECT_EQ(m_events, expected);
}

TEST_F(PgGuiBackupRestore, StartRefusedWithoutTheClientPrograms)
{
    registry(false);
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    dialog.databaseList()->Check(0, true);
    // A refused start has no run to wait for, so press() is used in place of run(), and a short
    // pump lets the status line arrive.
    press(dialog, wdBackupRestore::ID_START);
    pumpEvents(100);
    EXPECT_FALSE(dialog.running());
    EXPECT_EQ(dialog.statusView()->GetValue(), "Could not find Postgres utility\n");
    EXPECT_FALSE(wxFileExists(m_dir.file("Backup.zip")));
}
// With the settings file in the selection the user is asked twice: before the work whether a later
// restart is acceptable, and at the end to restart by hand.
TEST_F(PgGuiBackupRestore, ARestoreThatNeedsARestartSaysSoAndCloses)
{
    backupWithSettings();
    m_boxes->answers["Restore"] = wxYES;
    m_boxes->answers["Restore Optional File"] = wxYES;
    m_boxes->answers["Restore Complete"] = wxOK;
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    dialog.Show();
    onlyGroup(dialog, "Velvane Config File");
    const wxString status = run(dialog);
    EXPECT_TRUE(status.Contains("Velvane must to be restarted for all changes to take effect.\n")) << utf8(status);
    EXPECT_TRUE(wasShown("Restore: Velvane may require a restart upon completion of restore. Are you sure you want "
                         "to continue?"))
        << describe();
    EXPECT_TRUE(wasShown("Restore Complete: Restore Complete. Please manually restart for restore changes to take "
                         "effect."))
        << describe();
    // OK to the last box records the wish for a restart and closes the dialog. The dialog is a
    // local object, so its state can still be read after that.
    EXPECT_TRUE(dialog.restartRequested());
    EXPECT_FALSE(dialog.IsShown());
}

// The archive's table of contents and the restore's files are unpacked in folders of
// their own: names made beforehand in the temporary folder (by another user, or another
// copy of the program) are not used, and nothing is left behind.
TEST_F(PgGuiBackupRestore, ARestoreUnpacksInFoldersOfItsOwnAndLeavesNoneBehind)
{
    // The backup runs before TMPDIR is changed, so the folder listed at the end has seen the
    // restore alone.
    backupWithSettings();
    const wxString temp = m_dir.file("tmp");
    ASSERT_TRUE(wxFileName::Mkdir(temp, 0700, wxPATH_MKDIR_FULL));
    // Both names are taken by plain files. A restore that wanted to use one of them as its folder
    // would fail there, and the status checks below would show it.
    for (const wxString& taken : {wxString("vn4restore-toc"), wxString::Format("vn4restore-%lu", wxGetProcessId())})
        ASSERT_TRUE(TestSupport::writeFile(temp + "/" + taken, "not a folder"));
    const char* before = std::getenv("TMPDIR");
    // The text is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // that pointer serves merely to tell whether the variable was set at all.
    const std::string previous = before ? before : "";
    setenv("TMPDIR", temp.utf8_str(), 1);
    m_boxes->answers["Restore"] = wxYES;
    m_boxes->answers["Restore Optional File"] = wxYES;
    m_boxes->answers["Restore Complete"] = wxOK;
    // Declared outside the block so that the text outlives the dialog. The dialog is destroyed
    // before the folder is listed, so what its destructor removes is gone by then.
    wxString status;
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
        dialog.Show();
        onlyGroup(dialog, "Velvane Config File");
        status = run(dialog);
    }
    // An unset variable and an empty one are different states, so the variable is removed if it
    // was not there before.
    if (before)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_FALSE(status.Contains("Archive Validation Error")) << utf8(status);
    EXPECT_TRUE(status.Contains("Restore Complete")) << utf8(status);
    wxArrayString left;
    // The flags let the walk enter subfolders and hidden names, so a file left inside a leftover
    // folder raises the count above 2.
    wxDir::GetAllFiles(temp, &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 2u) << "only the two files made before";
}

TEST_F(PgGuiBackupRestore, ErrorsAtTheEndCanBeReviewedWithoutARestart)
{
    backupWithSettings();
    m_boxes->answers["Restore"] = wxYES;
    m_boxes->answers["Restore Optional File"] = wxYES;
    // Cancel at the final box means staying in the dialog to read the errors. The restart test
    // answers the same caption with OK and sees the dialog close.
    m_boxes->answers["Restore Complete"] = wxCANCEL;
    // Another session on the database: it cannot be replaced, and the restore reports that.
    PGconn* holder = PQconnectdb(PgFixture::conninfo(m_database).c_str());
    // The open session is what makes the restore fail: PostgreSQL does not drop or rename a
    // database that others are connected to.
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    dialog.Show();
    onlyGroup(dialog, "Velvane Config File");
    const wxString status = run(dialog);
    // The session is closed as soon as the run is over, since it would also keep TearDown from
    // dropping the database.
    PQfinish(holder);
    EXPECT_TRUE(status.Lower().Contains("error")) << utf8(status);
    EXPECT_TRUE(wasShown("Restore Complete: Restore Complete but errors were detected.\n\nCancel to review errors. "
                         "Please select OK and then manually restart Velvane to complete restore."))
        << describe();
    // Cancel leaves both results of the OK path undone: no restart is requested and the dialog
    // stays visible.
    EXPECT_FALSE(dialog.restartRequested());
    EXPECT_TRUE(dialog.IsShown());
}

TEST_F(PgGuiBackupRestore, NoToTheRestartQuestionStartsNothing)
{
    backupWithSettings();
    m_boxes->answers["Restore"] = wxNO;
    // The taken name is skipped; the restart question gets No.
    const CoreHooks::MessageDialogFn previous =
        CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) {
            // The replacement hook adds each request to the same list the kit uses, so wasShown()
            // and describe() keep working.
            m_boxes->asked.push_back(request);
            // Two questions share the caption "Restore", so they are told apart by their message.
            // Cancel is the Skip button of the taken-name question; the restart question gets No.
            return request.message.Contains("already exists") ? wxCANCEL : wxNO;
        });
    m_events.clear();
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    dialog.Show();
    press(dialog, wdBackupRestore::ID_START);
    pumpEvents(100);
    EXPECT_FALSE(dialog.running());
    EXPECT_TRUE(wasShown("Restore: Velvane may require a restart upon completion of restore. Are you sure you want "
                         "to continue?"))
        << describe();
    // Not even "database_restore_begin" was sent, so the No takes effect before the add-on apps
    // are told of a restore.
    EXPECT_TRUE(m_events.empty());
    // The hook refers to objects of this test, so the earlier one is put back before the test
    // returns.
    CoreHooks::setMessageDialog(previous);
}
TEST_F(PgGuiBackupRestore, TheLiveDumpSizeIsRewrittenUntilTheNextStatusLine)
{
    // Values at the unit borders: 1048575 bytes are 1023.999 KB and are cut to 1023, one byte more
    // is shown as 1.00 MB, and 1073741824 bytes are 1.00 GB.
    const struct
    {
        off_t bytes;
        const char* text;
    } sizes[] = {{1048575, ", File size: 1023 KB"}, {1048576, ", File size: 1.00 MB"},
                 {1073741824, ", File size: 1.00 GB"}};
    const wxString dump = m_dir.file("DB0.backup");
    for (const auto& size : sizes)
    {
        ASSERT_TRUE(TestSupport::writeFile(dump, ""));
        // Truncating to a larger size extends the file without writing its content, so the
        // gigabyte case stays quick.
        ASSERT_EQ(::truncate(dump.utf8_str(), size.bytes), 0);
        EXPECT_EQ(wdBackupRestore::dumpSizeText(dump), size.text);
    }
    // A dump file that does not exist yet gives no text at all rather than a size of zero.
    EXPECT_EQ(wdBackupRestore::dumpSizeText(m_dir.file("missing.backup")), "");

    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    // No run is started: queueStatus() holds the text and drainStatus() puts it in the view, so
    // the test decides when each line appears.
    dialog.queueStatus("Database: Main");
    dialog.drainStatus();
    dialog.showLiveSize(", File size: 1023 KB");
    // The second size takes the place of the first, so the line keeps one size however often it is
    // refreshed.
    dialog.showLiveSize(", File size: 1.00 MB");
    EXPECT_EQ(dialog.statusView()->GetValue(), "Database: Main, File size: 1.00 MB");
    // Ordinary status text is added behind the last size shown, which then stays in the line for
    // good.
    dialog.queueStatus("...Success.\n");
    dialog.drainStatus();
    EXPECT_EQ(dialog.statusView()->GetValue(), "Database: Main, File size: 1.00 MB...Success.\n");
}
TEST_F(PgGuiBackupRestore, AnEmptyPasswordIsAskedForBeforeTheDump)
{
    // The stored password of entry 0 is emptied, so the run has to ask for one before it can
    // connect.
    DatabaseOptions::postgresPassword(0, "");
    const wdBackupRestore::PasswordPrompt previous = wdBackupRestore::passwordPrompt();
    for (const bool entered : {true, false})
    {
        SCOPED_TRACE(entered ? "entered" : "cancelled");
        // The first round leaves an archive behind. Without removing it, the second round's check
        // that no archive exists would fail.
        wxRemoveFile(m_dir.file("Backup.zip"));
        int asked = 0;
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
        // Set after the dialog is made, because the prompt compares its parent with that dialog.
        // It is replaced in each round, since it refers to the locals of that round.
        wdBackupRestore::passwordPrompt() = [&](wxWindow* parent, wxString& password) {
            ++asked;
            EXPECT_EQ(parent, &dialog);
            // The password is filled in for both rounds, so the return value alone tells an
            // entered password from a cancelled prompt.
            password = wx(PgFixture::password());
            return entered;
        };
        dialog.Show();
        dialog.databaseList()->Check(0, true);
        onlyGroup(dialog, "");
        const wxString status = run(dialog);
        EXPECT_EQ(asked, 1);
        if (entered)
        {
            EXPECT_TRUE(status.Contains("Database: Main...Success.\n")) << utf8(status);
            EXPECT_TRUE(wxFileExists(m_dir.file("Backup.zip")));
        }
        else
        {
            EXPECT_TRUE(status.Contains("Reason: no password was entered")) << utf8(status);
            EXPECT_FALSE(status.Contains("Backup Complete.")) << utf8(status);
            EXPECT_FALSE(wxFileExists(m_dir.file("Backup.zip")));
        }
    }
    // The last prompt refers to locals of a finished round, so it must be replaced before another
    // dialog can call it.
    wdBackupRestore::passwordPrompt() = previous;
}
TEST_F(PgGuiBackupRestore, TheCaptionAndTheEstimatesFollowTheCheckedRows)
{
    wxString error;
    // The last argument chooses the form of the size: false gives plain bytes that can be parsed,
    // true gives text for display, as the progress size test uses it.
    const wxString bytes = PostgresConnection::getSize(wx(m_database), DatabaseOptions::postgresServer(0),
                                                       DatabaseOptions::postgresPort(0), DatabaseOptions::postgresUser(0),
                                                       DatabaseOptions::postgresPassword(0), error, false);
    double size = 0;
    // Parsed by the rules of the C locale, so the decimal sign of the user's language has no
    // influence.
    ASSERT_TRUE(bytes.ToCDouble(&size)) << utf8(error);
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    onlyGroup(dialog, "");
    press(dialog, wdBackupRestore::ID_UNCHECK_ALL);
    EXPECT_EQ(dialog.databasesCaption(), "0 of 1 Databases");
    EXPECT_EQ(dialog.estimateText(), "Est. Archive Size: 0 MB");
    EXPECT_EQ(dialog.temporaryEstimateText(), "Est. TEMPDIR Space Required: 0 MB");
    // A click on the row's box.
    dialog.databaseList()->Check(0, true);
    // Check() changes the box without sending an event. The dialog's counts follow the event, so
    // it is built by hand with the row number as its integer.
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, dialog.databaseList()->GetId());
    toggled.SetInt(0);
    toggled.SetEventObject(dialog.databaseList());
    dialog.databaseList()->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_EQ(dialog.databasesCaption(), "1 of 1 Databases");
    // The archive is estimated at five percent of the database size and the temporary space at the
    // full size: 100 MB give "5 MB" here and "100 MB" below.
    EXPECT_EQ(dialog.estimateText(), wxString::Format("Est. Archive Size: %.0f MB", size * 0.05 / 1048576.0));
    EXPECT_EQ(dialog.temporaryEstimateText(), wxString::Format("Est. TEMPDIR Space Required: %.0f MB", size / 1048576.0));

    // The restore of that archive: twice the dump for an archive of this version.
    const wxString status = run(dialog);
    ASSERT_TRUE(status.EndsWith("Backup Complete.\n")) << utf8(status);
    BackupArchive archive(m_dir.file("Backup.zip"), Options::getUserDirectory());
    // The dump of the first backed up database is stored under this name in the archive, and its
    // size there is the base of the restore estimate.
    const double dump = static_cast<double>(archive.fileSizeFromBackup("Databases/DB0.backup"));
    ASSERT_GT(dump, 0);
    wdBackupRestore restore(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    EXPECT_EQ(restore.databasesCaption(), "1 of 1 Databases");
    // A dump of 10 MB gives "20 MB*". The rows of a restore start out checked, so no click is
    // needed to get the estimate.
    EXPECT_EQ(restore.estimateText(), wxString::Format("Est. Space Required: %.0f MB*", dump * 2.0 / 1048576.0));
    press(restore, wdBackupRestore::ID_UNCHECK_ALL);
    EXPECT_EQ(restore.databasesCaption(), "0 of 1 Databases");
}

TEST_F(PgGuiBackupRestore, WithoutOverwriteGroupsWithLocalFilesAreOffLimits)
{
    backupWithSettings();
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    dialog.Show();
    auto* settings = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByLabel("Velvane Config File", &dialog));
    auto* overwrite = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByLabel("Overwrite Existing Optional Files", &dialog));
    ASSERT_TRUE(settings && overwrite);
    EXPECT_TRUE(settings->GetValue());
    EXPECT_TRUE(settings->IsEnabled());
    // Setting the box sends no event, so the change is announced by hand, after the new value is
    // in place for a handler that reads the box.
    auto click = [&](bool value) {
        overwrite->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, overwrite->GetId());
        event.SetInt(value);
        event.SetEventObject(overwrite);
        overwrite->GetEventHandler()->ProcessEvent(event);
    };
    // The settings file exists here: without overwriting, its group is off.
    click(false);
    EXPECT_FALSE(settings->GetValue());
    EXPECT_FALSE(settings->IsEnabled());
    click(true);
    // Turning overwriting on again brings the check mark back as well as the enabled state.
    EXPECT_TRUE(settings->GetValue());
    EXPECT_TRUE(settings->IsEnabled());
    // A group the archive does not hold stays off either way.
    auto* themes = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByLabel("Custom Themes", &dialog));
    // backupWithSettings() stored no themes, so this box stands for a group without files in the
    // archive.
    ASSERT_NE(themes, nullptr);
    EXPECT_FALSE(themes->IsEnabled());
}
TEST_F(PgGuiBackupRestore, TheLogoBandShowsTheProgramsLogo)
{
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    ASSERT_NE(dialog.logo(), nullptr);
    const wxBitmap shown = dialog.logo()->GetBitmap();
    EXPECT_EQ(shown.GetWidth(), 207);
    EXPECT_EQ(shown.GetHeight(), 43);
    EXPECT_EQ(dialog.logo()->GetParent()->GetBackgroundColour(), *wxWHITE);
}
TEST_F(PgGuiBackupRestore, RenameRestoresIntoTheNameTheUserGives)
{
    backupWithSettings();
    // Taken after the backup and before the extra row goes in, so it describes exactly what the
    // archive holds.
    const std::string before = rowsOf("backup_probe");
    const std::string renamed = m_database + "_renamed";
    dropDatabase(renamed);
    // The first question about the taken name is answered Rename, every other Yes.
    int existing = 0;
    const CoreHooks::MessageDialogFn previous =
        CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) {
            m_boxes->asked.push_back(request);
            if (request.message.Contains("A database with this name already exists."))
            {
                EXPECT_EQ(request.yesCaption, "Overwrite");
                EXPECT_EQ(request.noCaption, "Rename");
                EXPECT_EQ(request.cancelCaption, "Skip");
                // The first question about the taken name gets No, which is Rename. A further one
                // would get Yes, which is Overwrite, so the run would end and the count would show
                // it.
                return ++existing == 1 ? wxNO : wxYES;
            }
            return request.caption == "Restore Optional File" ? wxNO : wxYES;
        });
    // The edit dialog opens in the middle of run(), so its handler has to be registered
    // beforehand. It checks the values filled in from the archive, sets the new database name and
    // saves.
    whenShown<wdDatabaseEdit>([&](wdDatabaseEdit& edit) {
        EXPECT_EQ(utf8(edit.databaseField()->GetValue()), m_database);
        EXPECT_EQ(edit.nameField()->GetValue(), "Main");
        edit.databaseField()->SetValue(wx(renamed));
        wxCommandEvent save;
        edit.btnSave(save);
    });
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
        dialog.Show();
        onlyGroup(dialog, "");
        // The extra row goes into the old database alone, so the contents tell afterwards which
        // database was written to.
        ASSERT_TRUE(execOn(m_database, "INSERT INTO backup_probe (note) VALUES ('stays in the old one')"));
        const wxString status = run(dialog);
        EXPECT_TRUE(status.EndsWith("Restore Complete\n")) << utf8(status);
    }
    CoreHooks::setMessageDialog(previous);
    // Once renamed, the new name is free: no second question.
    EXPECT_EQ(existing, 1);
    // The old database still has its extra row, so the restore did not touch it.
    EXPECT_NE(rowsOf("backup_probe"), before);
    const std::string original = m_database;
    // rowsOf() connects to m_database, so the name is swapped for one call and put back at once.
    // TearDown would otherwise drop the wrong database.
    m_database = renamed;
    EXPECT_EQ(rowsOf("backup_probe"), before);
    m_database = original;
    // TearDown knows the original name alone, so the renamed database is dropped here.
    dropDatabase(renamed);
}

TEST_F(PgGuiBackupRestore, AFailedConnectionAsksForTheDatabaseValues)
{
    backupWithSettings();
    const std::string before = rowsOf("backup_probe");
    ASSERT_TRUE(execOn(m_database, "INSERT INTO backup_probe (note) VALUES ('after the backup')"));
    m_boxes->answers["Restore"] = wxYES;
    m_boxes->answers["Restore Optional File"] = wxNO;
    // The default server the restore options call for cannot be reached.
    DatabaseOptions::defaultPostgresPort(1);
    int shown = 0;
    // The edit dialog opens with the port that failed, 1. Saving the server's real port lets the
    // same run go on to its end.
    whenShown<wdDatabaseEdit>([&](wdDatabaseEdit& edit) {
        ++shown;
        EXPECT_EQ(edit.portField()->GetValue(), "1");
        edit.portField()->SetValue(wxString::Format("%d", PgFixture::port()));
        wxCommandEvent save;
        edit.btnSave(save);
    });
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    dialog.Show();
    onlyGroup(dialog, "");
    const wxString status = run(dialog);
    // The default port is a program-wide option and is set back before the checks.
    DatabaseOptions::defaultPostgresPort(PgFixture::port());
    // One correction is enough: the saved values are used for the rest of the run, without a
    // second dialog.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(status.EndsWith("Restore Complete\n")) << utf8(status);
    EXPECT_EQ(rowsOf("backup_probe"), before);
}
} // namespace

TEST_F(PgGuiBackupRestore, TheHeaderAndTheSpaceAvailableSayWhatTheRunWillDo)
{
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
        dialog.Show();
        EXPECT_EQ(dialog.startButton()->GetLabel(), "&Backup Now");
        const wxString header = dialog.headerText();
        EXPECT_TRUE(header.StartsWith("<html><body link='rgb(0,88,0)' bgcolor='rgb(")) << utf8(header);
        EXPECT_TRUE(header.Contains("<center>Select backup options and press \"Backup Now\". Velvane will pause "
                                    "during the backup process.</br></body></html>"))
            << utf8(header);
        ASSERT_NE(dialog.headerPanel(), nullptr);
        EXPECT_EQ(dialog.headerPanel()->GetMinSize().GetHeight(), 35);
        const wxString status = run(dialog);
        ASSERT_TRUE(status.EndsWith("Backup Complete.\n")) << utf8(status);
    }
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    EXPECT_EQ(dialog.startButton()->GetLabel(), "&Restore Now");
    EXPECT_TRUE(dialog.headerText().Contains("<center>Select options and press \"Restore Now\". Velvane will halt "
                                             "until completion, and may require a restart.</br>"))
        << utf8(dialog.headerText());
    // The free space of the volume that holds the server's data folder.
    const wxString dataPath = PostgresConnection::getDataPath();
    // The server's own data folder must be visible as a local path, otherwise its free space could
    // not be measured here.
    ASSERT_TRUE(wxDirExists(dataPath)) << utf8(dataPath);
    wxLongLong free = 0;
    ASSERT_TRUE(wxGetDiskSpace(dataPath, nullptr, &free));
    const wxString space = dialog.temporaryEstimateText();
    ASSERT_TRUE(space.StartsWith("Space Available: ")) << utf8(space);
    double shown = 0;
    // From "Space Available: 12345 MB" the part after the colon and before the last M is " 12345
    // ", which is trimmed on both sides and parsed as 12345.
    ASSERT_TRUE(space.AfterFirst(':').BeforeLast('M').Trim().Trim(false).ToCDouble(&shown)) << utf8(space);
    // Other tests write to that volume meanwhile.
    EXPECT_NEAR(shown, free.ToDouble() / 1048576.0, 512.0);
}

TEST_F(PgGuiBackupRestore, TheStartButtonNeedsSomethingChecked)
{
    // The caller sets the box first, then this sends the event a real click would have sent, which
    // leads the dialog to look at its selection again.
    auto toggle = [](wxWindow* box) {
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    };
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    press(dialog, wdBackupRestore::ID_UNCHECK_ALL);
    EXPECT_FALSE(dialog.startButton()->IsEnabled());
    auto* themes = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByLabel("Custom Themes", &dialog));
    ASSERT_NE(themes, nullptr);
    themes->SetValue(true);
    toggle(themes);
    // One optional group is enough for a backup, even with no database checked.
    EXPECT_TRUE(dialog.startButton()->IsEnabled());
    themes->SetValue(false);
    toggle(themes);
    EXPECT_FALSE(dialog.startButton()->IsEnabled());
    press(dialog, wdBackupRestore::ID_CHECK_ALL);
    EXPECT_TRUE(dialog.startButton()->IsEnabled());
    EXPECT_EQ(dialog.databasesCaption(), "1 of 1 Databases");
    const wxString status = run(dialog);
    ASSERT_TRUE(status.EndsWith("Backup Complete.\n")) << utf8(status);
    // The end of a run keeps the rule: the same selection starts again.
    EXPECT_TRUE(dialog.startButton()->IsEnabled());

    wdBackupRestore restore(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
    restore.Show();
    EXPECT_TRUE(restore.startButton()->IsEnabled());
    press(restore, wdBackupRestore::ID_UNCHECK_ALL);
    EXPECT_FALSE(restore.startButton()->IsEnabled());
}

TEST_F(PgGuiBackupRestore, OverCancelThePointerIsPlainAndAHeldButtonPressesIt)
{
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    // The dialog is laid out before the button's rectangle is read, as the points below are
    // computed from it.
    pumpEvents(50);
    const wxRect cancel = dialog.FindWindow(wdBackupRestore::ID_CLOSE)->GetRect();
    const wxPoint outside(cancel.GetLeft() - 20, cancel.GetTop() - 20);
    const wxPoint inside(cancel.GetLeft() + cancel.GetWidth() / 2, cancel.GetTop() + cancel.GetHeight() / 2);
    // A pointer that was outside from the start changes nothing. The busy cursor comes with
    // leaving the button, as the third call shows.
    dialog.trackCancelHover(outside, false);
    EXPECT_FALSE(dialog.busyCursorShown());
    dialog.trackCancelHover(inside, false);
    EXPECT_TRUE(dialog.hoveringCancel());
    dialog.trackCancelHover(outside, false);
    EXPECT_FALSE(dialog.hoveringCancel());
    EXPECT_TRUE(dialog.busyCursorShown());
    // wxIsBusy() tells the state of the whole program, so it shows that the dialog's own flag and
    // the real cursor agree.
    EXPECT_TRUE(wxIsBusy());
    // The edge belongs to the button.
    dialog.trackCancelHover(cancel.GetTopLeft(), false);
    EXPECT_TRUE(dialog.hoveringCancel());
    EXPECT_FALSE(dialog.busyCursorShown());
    EXPECT_FALSE(wxIsBusy());
    // The pointer is moved out again first, because the press belongs to coming back over the
    // button and not to resting on it.
    dialog.trackCancelHover(outside, false);
    // Coming back with the left button down presses Cancel: with no run going on it closes.
    dialog.trackCancelHover(inside, true);
    EXPECT_FALSE(dialog.busyCursorShown());
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(PgGuiBackupRestore, ARestoreShowsTheSizeOfTheDatabaseItIsLoading)
{
    // The archive need not exist: nothing is run, and the dialog serves as the place where the
    // status text is built.
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("missing.zip"));
    dialog.queueStatus("Main Decompressing... Extracting...");
    dialog.drainStatus();
    const wxString before = dialog.statusView()->GetValue();
    dialog.showProgressSize();
    EXPECT_EQ(dialog.statusView()->GetValue(), before) << "no database is being loaded";
    BackupDatabaseParams target;
    target.database = wx(m_database);
    target.server = DatabaseOptions::postgresServer(0);
    target.port = DatabaseOptions::postgresPort(0);
    target.user = DatabaseOptions::postgresUser(0);
    target.password = DatabaseOptions::postgresPassword(0);
    // The dialog is given a pointer to a local object that is destroyed before it, so the pointer
    // is taken back with null further down.
    dialog.setRestoreTarget(&target);
    wxString error;
    const wxString pretty = PostgresConnection::getSize(target.database, target.server, target.port, target.user,
                                                        target.password, error, true);
    ASSERT_FALSE(pretty.empty()) << utf8(error);
    dialog.showProgressSize();
    // The second call shows that the size is rewritten in place: the text expected below holds it
    // once.
    dialog.showProgressSize();
    EXPECT_EQ(dialog.statusView()->GetValue(), before + " Database size: " + pretty);
    dialog.setRestoreTarget(nullptr);
    dialog.queueStatus("OK\n");
    dialog.drainStatus();
    // With the target taken away the call adds nothing, so the finished line ends with its "OK".
    dialog.showProgressSize();
    EXPECT_EQ(dialog.statusView()->GetValue(), before + " Database size: " + pretty + "OK\n");
}

TEST_F(PgGuiBackupRestore, TwoImportedDatabasesComeBackRowForRow)
{
    const char* corpus = getenv("VN_CORPUS_DIR");
    if (!corpus || !*corpus)
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const wxString flop = wxString::FromUTF8(corpus) + "/fpdb/cash/Stars/Flop/";
    auto import = [&](const char* name) {
        const SiteImportRun::Tally tally =
            SiteImportRun::importFile(PokerStarsHandHistory::SITE_ID, flop + wxString::FromUTF8(name));
        // The first refusal is printed if there is one; an empty list is checked before its
        // element 0 is read.
        EXPECT_GT(tally.stored, 0) << name << " " << tally.openError
                                   << (tally.refusals.empty() ? "" : tally.refusals[0]);
        EXPECT_EQ(tally.refused, 0) << name;
    };
    auto scalarOn = [](const std::string& database) {
        // The name is captured by value because the returned function outlives the reference it
        // was made from.
        return [database](const std::string& sql) {
            PGconn* c = PQconnectdb(PgFixture::conninfo(database).c_str());
            PGresult* r = PQexec(c, sql.c_str());
            const std::string value =
                PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "failed";
            PQclear(r);
            PQfinish(c);
            return value;
        };
    };
    // The program brings a database up to date before it imports into it.
    BackupDatabaseParams mainParams;
    mainParams.database = wx(m_database);
    mainParams.server = DatabaseOptions::postgresServer(0);
    mainParams.port = DatabaseOptions::postgresPort(0);
    mainParams.user = DatabaseOptions::postgresUser(0);
    mainParams.password = DatabaseOptions::postgresPassword(0);
    wxString updateError;
    ASSERT_TRUE(backupUpdateSchema(mainParams, updateError)) << utf8(updateError);
    // Two tracker databases filled by the import, each with hands of its own.
    import("NLHE-FR-USD-0.01-0.02-201005.microgrind.txt");
    // PostgreSQL copies a template database only while no other session is connected to it, so the
    // pooled connections are closed first.
    ConnectionManager::inst()->clearConnections(true);
    const std::string second = m_database + "_2";
    // The copy is made between the two imports and before the second entry exists. The next file
    // therefore goes into the first database alone, and that is where the two differ.
    ASSERT_TRUE(execOn("postgres", "CREATE DATABASE " + DatabaseDialogsKit::sqlName(second) + " TEMPLATE " +
                                       DatabaseDialogsKit::sqlName(m_database)));
    import("NLHE-2max-USD-0.25-0.50-201005.Hitnrun.txt");
    ConnectionManager::inst()->clearConnections(true);
    writeEntry(1, "Second", second);
    const auto mainBefore = SiteImportRun::dumpTables(scalarOn(m_database));
    const auto secondBefore = SiteImportRun::dumpTables(scalarOn(second));
    // If both held the same rows, a restore that mixed them up would pass unnoticed.
    ASSERT_NE(mainBefore, secondBefore);
    ASSERT_GT(mainBefore.size(), 20u);
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
        dialog.Show();
        ASSERT_EQ(dialog.databaseList()->GetCount(), 2u);
        press(dialog, wdBackupRestore::ID_CHECK_ALL);
        onlyGroup(dialog, "");
        const wxString status = run(dialog);
        ASSERT_TRUE(status.EndsWith("Backup Complete.\n")) << utf8(status);
    }
    // Both change after the backup.
    ASSERT_TRUE(execOn(m_database, "DELETE FROM backup_probe"));
    // One database loses rows and the other gains one, so both kinds of change have to be undone.
    ASSERT_TRUE(execOn(second, "INSERT INTO backup_probe (note) VALUES ('after the backup')"));
    m_boxes->answers["Restore"] = wxYES;
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
        dialog.Show();
        ASSERT_EQ(dialog.databaseList()->GetCount(), 2u);
        onlyGroup(dialog, "");
        const wxString status = run(dialog);
        EXPECT_TRUE(status.EndsWith("Restore Complete\n")) << utf8(status);
        // The schema update runs on each restored database before it takes its name.
        int updates = 0;
        // Each search starts one character behind the last hit, so every line is counted once
        // until find() reports nothing more.
        for (size_t at = status.find(" Updating Database...OK\n"); at != wxString::npos;
             at = status.find(" Updating Database...OK\n", at + 1))
            ++updates;
        EXPECT_EQ(updates, 2) << utf8(status);
    }
    // An empty result means no table differs from the dump taken before the backup.
    EXPECT_EQ(SiteImportRun::changedTables(mainBefore, SiteImportRun::dumpTables(scalarOn(m_database))), "");
    EXPECT_EQ(SiteImportRun::changedTables(secondBefore, SiteImportRun::dumpTables(scalarOn(second))), "");
    dropDatabase(second);
}
