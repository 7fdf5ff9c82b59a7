/*
 * Rebuilds the test database before each test, points the program's shared connection and
 * statistic managers at it, and gives tests helpers to open the editor window and read its
 * sections and grids. Boxes and FileDialogs take over the program-wide dialog hooks while they
 * live and put the previous ones back at the end. A test therefore queues its answers before the
 * action that asks, and checks the recorded requests afterwards. Because the managers outlive a
 * test, tear-down has to reset them as well as close the window.
 */
#pragma once
// The statistic editor on the display against a database of the test server with the
// shipped schema, the shipped statistic catalogue as the program's data, a user folder of
// the test's own, and the message boxes and file dialogs answered by the test.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/StatEditor/StatEditorCommands.h"
#include "Gui/StatEditor/StatEditorServices.h"
#include "Gui/StatEditor/wfCustomStats.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace StatEditorTesting
{
inline std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Answers the boxes in turn (OK once the list is used up) and records them.
class Boxes
{
public:
    // The hook is installed while m_previous is initialised, so the members it uses, asked and
    // m_answers, must be declared before it. With one answer queued, the first box gets that
    // answer and the second gets OK.
    explicit Boxes(std::deque<int> answers = {})
        : m_answers(std::move(answers))
        , m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            asked.push_back(request);
            if (m_answers.empty())
                return static_cast<int>(wxOK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }))
    {
    }
    // Puts back the hook found at construction, so nested objects must end in reverse order of
    // their creation.
    ~Boxes() { CoreHooks::setMessageDialog(m_previous); }
    // The installed hook holds this object's address, and a copy would restore the previous hook a
    // second time.
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    // Replaces whatever answers are left; it does not add to them.
    void answer(std::deque<int> answers) { m_answers = std::move(answers); }
    std::string captions() const
    {
        std::string out;
        for (const auto& box : asked)
            out += u(box.caption) + ";";
        return out;
    }
    std::string last() const { return asked.empty() ? std::string() : u(asked.back().message); }
    std::vector<CoreHooks::MessageDialogRequest> asked;

private:
    std::deque<int> m_answers;
    CoreHooks::MessageDialogFn m_previous;
};

// Answers the file dialogs with the given paths (Cancel when empty) and records them.
class FileDialogs
{
public:
    // Each dialog uses up one queued list of paths. With nothing queued it is cancelled and paths
    // stays as it came, but the request is recorded either way.
    FileDialogs()
        : m_previous(vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            requests.push_back(request);
            if (m_paths.empty())
                return static_cast<int>(wxID_CANCEL);
            for (const wxString& path : m_paths.front())
                paths.Add(path);
            m_paths.pop_front();
            return static_cast<int>(wxID_OK);
        }))
    {
    }
    ~FileDialogs() { vnxSetFileDialogFactory(m_previous); }
    // Adds one more dialog's answer behind those waiting. An empty list still counts as an answer:
    // OK with no path.
    void answer(std::vector<wxString> paths) { m_paths.push_back(std::move(paths)); }
    std::vector<FileDialogRequest> requests;

private:
    std::deque<std::vector<wxString>> m_paths;
    FileDialogFactory m_previous;
};

class PgGuiStatEditorBase : public GuiFixture
{
public:
    // Hides the base class's static function of the same name, so both suites' set-ups have to be
    // called here by name.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        PgFixture::SetUpTestSuite();
        // The menu's commands, as the program installs them at start.
        StatEditorServices::install();
    }
    static void TearDownTestSuite() { PgFixture::TearDownTestSuite(); }

protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base set-up only returns from that function, so it has to be checked here.
        // Leaving early keeps m_conn null, which TearDown relies on.
        if (IsSkipped())
            return;
        if (!PgFixture::serverConfigured())
            GTEST_SKIP() << "no test PostgreSQL server";
        m_conn = PQconnectdb(PgFixture::conninfo().c_str());
        ASSERT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
        // Wipes all that earlier tests left in these schemas, so the configured database must be
        // one that can be lost. The raised message level keeps the notices of the cascades quiet.
        exec("SET client_min_messages = warning; DROP SCHEMA IF EXISTS pph CASCADE; DROP SCHEMA public CASCADE; "
             "CREATE SCHEMA public");
        std::string script = TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/functions.schema.postgres.sql");
        // The placeholders are filled in before the server sees the script: the day offset in the
        // functions alone, the user name in functions and schema together.
        script = wxReplace(wxString::FromUTF8(script), "{opt:day-start-offset}", "0").utf8_string();
        script += TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/schema.postgres.sql");
        exec(wxReplace(wxString::FromUTF8(script), "{postgresuser}", wxString::FromUTF8(PgFixture::user()))
                 .utf8_string());

        // Remembered for TearDown. The source directory has to be set before loadStats, so that
        // the shipped catalogue is the one loaded.
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        DatabaseOptions::name(0, "Main");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(PgFixture::databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(PgFixture::host()));
        DatabaseOptions::postgresPort(0, PgFixture::port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(PgFixture::user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(PgFixture::password()));
        // The name must equal the one given to slot 0 above, and the slot is filled in first so
        // that the active name has settings behind it.
        ConnectionManager::inst()->setActiveDatabaseName("Main");
        StatManager::inst()->loadStats();
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window, so events are pumped to let
        // it happen while the database is still there.
        if (wfCustomStats* window = wfCustomStats::instance())
        {
            window->Destroy();
            pumpEvents(100);
        }
        // Null when the set-up was skipped, and then there is nothing to undo. Otherwise the
        // catalogue is reloaded last, after the application directory is back, so the shared
        // manager does not keep this test's definitions.
        if (m_conn)
        {
            ConnectionManager::inst()->clearConnections(true);
            ConnectionManager::inst()->setActiveDatabaseName(wxString());
            Options::setAppDirectory(m_previousApp);
            PQfinish(m_conn);
            StatManager::inst()->loadStats();
        }
    }

    // Several statements may be passed at once: PQexec stops at the first that fails and returns
    // only the last result. A failure is reported but does not end the test.
    void exec(const std::string& sql)
    {
        PGresult* result = PQexec(m_conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(m_conn);
        PQclear(result);
    }

    // The window as the menu command opens it.
    wfCustomStats* openWindow()
    {
        // The hook is filled by the install call in SetUpTestSuite.
        EXPECT_TRUE(static_cast<bool>(StatEditorCommands::hooks().showWindow));
        StatEditorCommands::hooks().showWindow();
        pumpEvents(200);
        return wfCustomStats::instance();
    }

    // The section item of the window for game type, section type and item type.
    static vnCustomStatSectionItem* item(wfCustomStats* window, const wxString& game, const wxString& section,
                                         const wxString& kind)
    {
        // Returns the first item for which all three texts are equal, or null, which the caller
        // has to check.
        for (vnCustomStatSectionItem* found : window->getSectionItems())
            if (found->getGameType() == game && found->getSectionType() == section && found->getItemType() == kind)
                return found;
        return nullptr;
    }

    // Compares the sort data of column 0 and gives -1 when no row has that name.
    static int rowOf(vnReportCtrl* grid, const wxString& name)
    {
        for (int row = 0; row < grid->getRowCount(); ++row)
            if (grid->getSortDataIndex(row, 0) == name)
                return row;
        return -1;
    }

    // Gives "-" when no row is active, so a test can compare the result without a check of its
    // own.
    static std::string activeName(vnReportCtrl* grid)
    {
        const int row = grid->getActiveRow();
        return row < 0 ? std::string("-") : u(grid->getSortDataIndex(row, 0));
    }

    static wxString userFile(const char* name) { return Options::getUserDataDirectory() + "/" + name; }

    TestSupport::LoggedUserFolder m_user;
    PGconn* m_conn = nullptr;
    wxString m_previousApp;
};
} // namespace StatEditorTesting
