#pragma once

// What the suites of the database dialogs share: the dialogs run modally inside the code
// under test, so the test acts on them from the event loop (a posted call that waits for
// the dialog to be shown); message boxes are answered by caption and recorded; the
// databases of the test server that the suites make.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/PgFixture.h"
#include "WindowMainFixture.h"

namespace DatabaseDialogsKit
{
using WindowMainFixture::utf8;

inline wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// Runs the statement on a database of the test server; false (and a failure) when it
// fails, unless quiet.
inline bool execOn(const std::string& database, const std::string& sql, bool quiet = false)
{
    PGconn* c = PQconnectdb(PgFixture::conninfo(database).c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok)
    {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok && !quiet)
            ADD_FAILURE() << sql << ": " << PQerrorMessage(c);
        PQclear(r);
    }
    else if (!quiet)
    {
        ADD_FAILURE() << "no connection to " << database << ": " << PQerrorMessage(c);
    }
    PQfinish(c);
    return ok;
}

inline bool databaseExists(const std::string& name)
{
    PGconn* c = PQconnectdb(PgFixture::conninfo("postgres").c_str());
    const char* values[] = {name.c_str()};
    PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, values, nullptr,
                               nullptr, 0);
    const bool found = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    PQclear(r);
    PQfinish(c);
    return found;
}

inline std::string sqlName(const std::string& name)
{
    std::string result = "\"";
    for (char c : name)
        result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

inline void dropDatabase(const std::string& name)
{
    execOn("postgres", "DROP DATABASE IF EXISTS " + sqlName(name) + " WITH (FORCE)", true);
}

// The test server as the program names it over TCP.
inline wxString tcpServer()
{
    return "localhost";
}

inline void writeEntry(int index, const wxString& name, const std::string& database,
                       const wxString& server = tcpServer(), const wxString& password = wx(PgFixture::password()))
{
    DatabaseOptions::name(index, name);
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, wx(database));
    DatabaseOptions::postgresServer(index, server);
    DatabaseOptions::postgresPort(index, PgFixture::port());
    DatabaseOptions::postgresUser(index, wx(PgFixture::user()));
    DatabaseOptions::postgresPassword(index, password);
}

inline void defaultsToTestServer()
{
    DatabaseOptions::defaultPostgresServer(tcpServer());
    DatabaseOptions::defaultPostgresPort(PgFixture::port());
    DatabaseOptions::defaultPostgresUser(wx(PgFixture::user()));
    DatabaseOptions::defaultPostgresPassword(wx(PgFixture::password()));
}

// Calls the script on the first shown modal dialog of type T, from the event loop, once
// it is there (for up to 30 s).
template <typename T>
void whenShown(std::function<void(T&)> script, int attempts = 3000)
{
    wxTheApp->CallAfter([script, attempts]() {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<T*>(window);
            if (dialog && dialog->IsShown() && dialog->IsModal())
            {
                script(*dialog);
                return;
            }
        }
        if (attempts <= 0)
        {
            ADD_FAILURE() << "the dialog did not show";
            return;
        }
        wxMilliSleep(10);
        whenShown<T>(script, attempts - 1);
    });
}

// Runs the dialog modally with the script acting on it; the script must end it.
template <typename T>
int runModal(T& dialog, std::function<void(T&)> script)
{
    whenShown<T>(script);
    return dialog.ShowModal();
}

inline wxTextCtrl* field(wxWindow* dialog, const char* name)
{
    auto* control = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, dialog));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

inline void setField(wxWindow* dialog, const char* name, const wxString& value)
{
    if (wxTextCtrl* control = field(dialog, name))
        control->ChangeValue(value);
}

inline void click(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(event);
}

// A user folder, message boxes answered by caption, and a fixture database server for
// each test.
class DialogTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (!PgFixture::serverConfigured())
            GTEST_SKIP() << "needs the test database server";
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_boxes = std::make_unique<WindowMainFixture::AnsweredBoxes>();
        defaultsToTestServer();
    }
    void TearDown() override
    {
        ConnectionManager::inst()->clearConnections(true);
        m_boxes.reset();
        m_user.reset();
    }

    // The boxes shown, as "caption: message".
    std::vector<std::string> shown() const
    {
        std::vector<std::string> result;
        for (const auto& request : m_boxes->asked)
            result.push_back(utf8(request.caption) + ": " + utf8(request.message));
        return result;
    }
    bool wasShown(const std::string& captionAndMessage) const
    {
        for (const std::string& box : shown())
        {
            if (box == captionAndMessage)
                return true;
        }
        return false;
    }
    std::string describe() const { return m_boxes->describe(); }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    std::unique_ptr<WindowMainFixture::AnsweredBoxes> m_boxes;
};

// A database of the program's schema, made once per test program and copied for the
// suites that need more.
inline const std::string& programDatabase()
{
    static std::string name;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        const std::string wanted = "vnt_dbdlg_" + std::to_string(::getpid());
        const wxString previous = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        wxString error;
        if (PostgresConnection::createDatabase(wx(wanted), wx(PgFixture::host()), PgFixture::port(),
                                               wx(PgFixture::user()), wx(PgFixture::password()), error))
            name = wanted;
        else
            ADD_FAILURE() << "cannot create the database: " << utf8(error);
        Options::setAppDirectory(previous);
    }
    return name;
}

// A copy of the program's database under another name.
inline bool copyProgramDatabase(const std::string& name)
{
    dropDatabase(name);
    return !programDatabase().empty() &&
           execOn("postgres", "CREATE DATABASE " + sqlName(name) + " TEMPLATE " + sqlName(programDatabase()));
}
} // namespace DatabaseDialogsKit
