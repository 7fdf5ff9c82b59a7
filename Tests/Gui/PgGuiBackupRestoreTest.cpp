// The backup and restore dialog against a real database of the test server with the real
// client programs: a backup of the database list's row, the restore of that archive over
// the changed database, the add-on app events around it, and the refusal at the start
// when the client programs cannot be found.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupValidation.h"
#include "Core/ApiAppManager.h"
#include "Database/PostgresService.h"
#include "DatabaseDialogsKit.h"
#include "Gui/Database/wdBackupRestore.h"
#include "Gui/WindowMain.h"
#include "Support/TestSupport.h"

using namespace DatabaseDialogsKit;

namespace
{
const char* const clientFolder = "/usr/lib/postgresql/15";

class PgGuiBackupRestore : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (IsSkipped())
            return;
        if (!wxFileExists(wxString(clientFolder) + "/bin/psql"))
            GTEST_SKIP() << "no PostgreSQL 15 client programs";
        m_database = "vnt_bkpdlg_" + std::to_string(::getpid());
        ASSERT_TRUE(copyProgramDatabase(m_database));
        ASSERT_TRUE(execOn(m_database, "CREATE TABLE backup_probe (id serial, note text)"));
        ASSERT_TRUE(execOn(m_database, "INSERT INTO backup_probe (note) VALUES ('kept'), ('also kept')"));
        writeEntry(0, "Main", m_database);
        m_registry = m_dir.file("postgres-reg.ini");
        registry(true);
        m_previousSend = vnApiAppManager::inst()->setSendHook([this](const wxString& message) {
            m_events.push_back(utf8(message));
        });
        wdBackupRestore::defaultTarget() = m_dir.file("Backup.zip");
    }

    void TearDown() override
    {
        wdBackupRestore::defaultTarget().clear();
        if (!m_database.empty())
        {
            vnApiAppManager::inst()->setSendHook(m_previousSend);
            unsetenv("VN_POSTGRES_REGISTRY");
            PostgresService::load();
            dropDatabase(m_database);
        }
        DialogTest::TearDown();
    }

    // The local installation on the test server's port, or none.
    void registry(bool withInstallation)
    {
        const std::string text = withInstallation ? "[PostgreSQL/15]\nVersion=15.4\nInstallationDirectory=" +
                                                        std::string(clientFolder) + "\nDataDirectory=/nowhere\nPort=" +
                                                        std::to_string(PgFixture::port()) + "\n"
                                                  : std::string();
        ASSERT_TRUE(TestSupport::writeFile(m_registry, text));
        setenv("VN_POSTGRES_REGISTRY", m_registry.utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::load();
    }

    static void press(wdBackupRestore& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog.GetEventHandler()->ProcessEvent(click);
    }

    // Runs the dialog's start button and waits for the run to end.
    static wxString run(wdBackupRestore& dialog)
    {
        press(dialog, wdBackupRestore::ID_START);
        EXPECT_TRUE(pumpUntil([&]() { return !dialog.running(); }, 120000));
        pumpEvents(200);
        return dialog.statusView()->GetValue();
    }

    std::string rowsOf(const std::string& table)
    {
        PGconn* c = PQconnectdb(PgFixture::conninfo(m_database).c_str());
        PGresult* r = PQexec(c, ("SELECT count(*) || ':' || md5(string_agg(t::text, '|' ORDER BY t::text)) FROM " +
                                 table + " t")
                                    .c_str());
        const std::string value = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "failed";
        PQclear(r);
        PQfinish(c);
        return value;
    }

    TestSupport::TempDir m_dir;
    wxString m_registry;
    std::string m_database;
    std::vector<std::string> m_events;
    vnApiAppManager::SendFn m_previousSend;
};

TEST_F(PgGuiBackupRestore, BackupThenRestoreOverTheChangedDatabase)
{
    const std::string before = rowsOf("backup_probe");
    const std::string settingsBefore = rowsOf("settings");
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
        dialog.Show();
        ASSERT_EQ(dialog.databaseList()->GetCount(), 1u);
        EXPECT_TRUE(dialog.databaseList()->GetString(0).StartsWith("Main (")) << utf8(dialog.databaseList()->GetString(0));
        dialog.databaseList()->Check(0, true);
        const wxString status = run(dialog);
        EXPECT_TRUE(status.StartsWith("Checking disk space needed for backup...")) << utf8(status);
        EXPECT_TRUE(status.Contains("Database: Main...Success.\n")) << utf8(status);
        EXPECT_TRUE(status.EndsWith("Archive Validation Success.\nBackup Complete.\n")) << utf8(status);
        EXPECT_TRUE(dialog.startButton()->IsEnabled());
    }
    ASSERT_TRUE(wxFileExists(m_dir.file("Backup.zip")));

    ASSERT_TRUE(execOn(m_database, "INSERT INTO backup_probe (note) VALUES ('after the backup')"));
    EXPECT_NE(rowsOf("backup_probe"), before);
    m_boxes->answers["Restore"] = wxYES;
    // The user files of this folder stay as they are.
    m_boxes->answers["Restore Optional File"] = wxNO;
    {
        wdBackupRestore dialog(nullptr, wdBackupRestore::ModeRestore, true, m_dir.file("Backup.zip"));
        dialog.Show();
        ASSERT_EQ(dialog.databaseList()->GetCount(), 1u);
        EXPECT_TRUE(dialog.databaseList()->GetString(0).StartsWith("Main (")) << utf8(dialog.databaseList()->GetString(0));
        const wxString status = run(dialog);
        EXPECT_TRUE(status.StartsWith("Checking disk space needed for restore...")) << utf8(status);
        EXPECT_TRUE(status.Contains("Validating TOC...Success\n")) << utf8(status);
        EXPECT_TRUE(status.EndsWith("Restore Complete\n")) << utf8(status);
        EXPECT_TRUE(status.Contains("GuiSettings.cfg...Skipped\n")) << utf8(status);
        EXPECT_TRUE(wasShown("Restore Optional File: Do you want to restore this file: GuiSettings.cfg")) << describe();
        EXPECT_TRUE(wasShown("Restore: \nDatabase: " + m_database + ".\n\nA database with this name already exists."))
            << describe();
    }
    EXPECT_EQ(rowsOf("backup_probe"), before);
    EXPECT_EQ(rowsOf("settings"), settingsBefore);
    const std::vector<std::string> expected = {"database_restore_begin", "sleep_begin", "sleep_end",
                                               "database_restore_complete"};
    EXPECT_EQ(m_events, expected);
}

TEST_F(PgGuiBackupRestore, StartRefusedWithoutTheClientPrograms)
{
    registry(false);
    wdBackupRestore dialog(nullptr, wdBackupRestore::ModeBackup, false);
    dialog.Show();
    dialog.databaseList()->Check(0, true);
    press(dialog, wdBackupRestore::ID_START);
    pumpEvents(100);
    EXPECT_FALSE(dialog.running());
    EXPECT_EQ(dialog.statusView()->GetValue(), "Could not find Postgres utility\n");
    EXPECT_FALSE(wxFileExists(m_dir.file("Backup.zip")));
}
} // namespace
