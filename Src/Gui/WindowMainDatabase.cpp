// The check of each newly active database: its schema (with the user's consent,
// in every configured database), then its live-statistics and cache functions,
// then its size.
#include <wx/progdlg.h>

#include "Core/Array.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/SmartPointer.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Gui/WindowMain.h"
#include "Gui/Database/wdBackupRestore.h"
#include "Gui/WindowMainInternal.h"

using namespace WindowMainInternal;

namespace
{
// Shows "Updating <subject>, please wait ..." while one of the function updates
// runs; the last reference takes the window away and brings the main window to
// the front.
class DatabaseUpdateProgress
{
public:
    DatabaseUpdateProgress(WindowMain* window, const wxString& subject)
        : m_window(window)
    {
        m_dialog = new wxProgressDialog("Updating Database", wxString::Format("Updating %s, please wait ...", subject),
                                        100, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        m_dialog->Update(0);
        m_dialog->Show();
    }
    ~DatabaseUpdateProgress()
    {
        m_dialog->Hide();
        delete m_dialog;
        m_window->Show(true);
        m_window->Raise();
        m_window->SetFocus();
    }
    DatabaseUpdateProgress(const DatabaseUpdateProgress&) = delete;
    DatabaseUpdateProgress& operator=(const DatabaseUpdateProgress&) = delete;

private:
    WindowMain* m_window;
    wxProgressDialog* m_dialog = nullptr;
};

// A connection that reaches its database: the manager hands out a stand-in that
// fails every statement when it could not connect, and that stand-in needs no
// update.
bool reachable(const SmartPointer<Connection>& connection)
{
    return connection && !dynamic_cast<EmptyConnection*>(connection.get());
}

SmartPointer<Connection> connect(const wxString& name, wxString& error)
{
    return ConnectionManager::inst()->getConnectionWait(name, error, "WindowMain", false);
}

const char* const kUpdateQuestion = "Velvane 4 has been updated with the latest features and improvements, a "
                                    "database update is required to ensure "
                                    "that your database(s) are compatible.\n\nVelvane will now perform the "
                                    "database update, if you have a large "
                                    "number of hands stored in your database, please be prepared for the "
                                    "update process to take a while.\n\nDo not "
                                    "interrupt Velvane during the update, it could result in database "
                                    "corruption.  Once the update has started, "
                                    "please wait until the process is complete.  "
                                    "If you have any questions about the update, our support forums on the "
                                    "Velvane web site are there to help."
                                    "\n\nStart Database Update?";

const char* const kUpdateQuestionNoEntries =
    "Your database needs to be updated.\n\nThis may take a while, depending on "
    "how large your database is.\n\nPlease "
    "do not interrupt Velvane during this process as it could result in a "
    "corrupt database.\n\nUpdate your databases "
    "now?";

const char* const kDeclined = "Velvane may not run properly with an outdated database.\n\nYou can "
                              "continue using Velvane, but if you "
                              "encounter any problems, it is highly recommended that you restart Velvane "
                              "so that the database update may run.";

const char* const kBackupOffer = "Velvane is about to run an update that will prevent you from reverting "
                                 "back to the previous version without a "
                                 "database backup.\n\nIt is strongly recommended that you backup your "
                                 "database.";
} // namespace

void WindowMain::databaseCheck()
{
    ConnectionManager* manager = ConnectionManager::inst();
    const wxString active = manager->getActiveDatabase();
    wxString error;
    SmartPointer<Connection> connection = connect(active, error);
    if (!reachable(connection))
    {
        logMessage(kComponent, "Error: Could not get database connection");
        return;
    }

    if (!manager->updatedDatabase(connection))
    {
        const wxString question = DatabaseOptions::indexMax() > 0 ? kUpdateQuestion : kUpdateQuestionNoEntries;
        if (messageBox(question, "Database Update Required", wxYES_NO | wxICON_INFORMATION, this) != wxYES)
        {
            messageBox(kDeclined, "Database Update", wxOK | wxICON_EXCLAMATION, this);
            return;
        }
        connection.release();

        if (wxMessageBoxVN3(kBackupOffer, "Run Backup?", wxOK | wxCANCEL | wxICON_QUESTION, this, false, wxOK, 0,
                            "Backup Now", "Skip", "&Yes", "&No") == wxOK)
        {
            if (services().backup)
                services().backup(this, false);
            else
                wdBackupRestore::backup(this, false);
        }

        Hide();
        // A database that cannot be reached is not updated; the update would count
        // it as done, so it is named to the user instead of passed over.
        Array<wxString> unreachable;
        for (int i = 0; i < DatabaseOptions::indexMax(); ++i)
        {
            error.clear();
            const wxString name = DatabaseOptions::name(i);
            {
                wxString probeError;
                if (!reachable(connect(name, probeError)))
                {
                    logMessage(kComponent, "Database not updated, no connection: " + name);
                    unreachable.add(name);
                    continue;
                }
            }
            if (!manager->updateDatabase(name, error, true))
            {
                messageBox("Error updating database: " + name + "\n\nError:\n" + error, "Database Update Error",
                           wxOK | wxICON_ERROR, this);
            }
        }
        Show();

        if (unreachable.getCount() > 0)
        {
            wxString names;
            for (const wxString& name : unreachable)
                names += "\n" + name;
            messageBox("These databases could not be reached and were not updated:\n" + names +
                           "\n\nThey will be offered the update again the next time they "
                           "are opened.",
                       "Database Update", wxOK | wxICON_EXCLAMATION, this);
        }

        error.clear();
        connection = connect(active, error);
        if (!reachable(connection))
            return;
        DataMaintenanceHooks::loadLookups(connection);
    }

    if (!manager->updatedLiveStats(connection))
    {
        SmartPointer<DatabaseUpdateProgress> progress(new DatabaseUpdateProgress(this, "live stats"));
        error.clear();
        if (!manager->updateLiveStats(connection, error))
            messageBox("Error updating database: " + active + "\n\nError:\n" + error, "Live Stats Update Error",
                       wxOK | wxICON_ERROR, this);
        progress.release();
    }

    if (!manager->updatedCacheFuncs(connection))
    {
        SmartPointer<DatabaseUpdateProgress> progress(new DatabaseUpdateProgress(this, "cache functions"));
        error.clear();
        if (!manager->updateCacheFuncs(connection, error))
            messageBox("Error updating database: " + active + "\n\nError:\n" + error, "Cache Update Error",
                       wxOK | wxICON_ERROR, this);
        progress.release();
    }

    logMessage(kComponent, "Database: " + active + " Size: " + manager->getSize(active));
    connection.release();
}
