#include "Gui/wdDatabaseUpdate.h"

#include <exception>
#include <mutex>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/ApiAppManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/ConnectionManager.h"

namespace
{
const char* const kErrorComponent = "wdDatabaseUpdate (Error)";
// How often the dialog looks at the worker, in milliseconds.
constexpr int kRefreshMs = 250;

std::mutex g_createLock;
wdDatabaseUpdate::CreateThreadFn g_createThread;

wxThreadError createThread(wxThread& thread)
{
    wdDatabaseUpdate::CreateThreadFn fn;
    {
        std::lock_guard<std::mutex> lock(g_createLock);
        fn = g_createThread;
    }
    return fn ? fn(thread) : thread.Create();
}

void showFatal(const wxString& detail)
{
    wxMessageBoxVN3("An error occurred in the internal thread.\n\nException: " + detail, "Fatal Error",
                    wxOK | wxICON_ERROR, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}
} // namespace

bool wdDatabaseUpdate::sm_isUpdating = false;
bool wdDatabaseUpdate::sm_isMinimized = false;

wxBEGIN_EVENT_TABLE(wdDatabaseUpdate, WindowDialog)
    EVT_TIMER(wxID_ANY, wdDatabaseUpdate::OnTimerRefresh)
    EVT_ICONIZE(wdDatabaseUpdate::winMinimize)
wxEND_EVENT_TABLE()

wdDatabaseUpdate::Worker::Worker(SmartPointer<Connection>& connection)
    : wxThread(wxTHREAD_JOINABLE)
    , m_connection(connection)
{
}

wxThread::ExitCode wdDatabaseUpdate::Worker::Entry()
{
    _vnThreadInitialize("wdDatabaseUpdate::Worker");
    try
    {
        if (!m_connection->update(m_result))
        {
            // The caller reads an empty text as success: a failure always says so.
            if (m_result.empty())
                m_result = "The database update did not complete.";
            logMessage(kErrorComponent, m_result);
        }
    }
    catch (const std::exception& e)
    {
        m_result = wxString::FromUTF8(e.what());
        logMessage(kErrorComponent, "Exception: " + m_result);
        showFatal(m_result);
    }
    catch (...)
    {
        m_result = "Unknown exception occurred.";
        logMessage(kErrorComponent, "Unknown exception caught.");
        showFatal("Unknown");
    }
    _vnThreadShutdown("wdDatabaseUpdate::Worker");
    return nullptr;
}

wxString wdDatabaseUpdate::open(SmartPointer<Connection>& connection, bool autoClose)
{
    wdDatabaseUpdate dialog(connection, autoClose);
    dialog.ShowModal();
    return dialog.getResult();
}

bool wdDatabaseUpdate::isOpen()
{
    return sm_isUpdating;
}

bool wdDatabaseUpdate::isMinimized()
{
    return sm_isMinimized;
}

void wdDatabaseUpdate::installHooks()
{
    ConnectionManager::setUpdateDialogHook(
        [](SmartPointer<Connection>& connection, bool autoClose) { return open(connection, autoClose); });
    ConnectionManager::setIsUpdatingHook([] { return isOpen(); });
}

wdDatabaseUpdate::CreateThreadFn wdDatabaseUpdate::setCreateThread(CreateThreadFn fn)
{
    std::lock_guard<std::mutex> lock(g_createLock);
    std::swap(fn, g_createThread);
    return fn;
}

wdDatabaseUpdate::wdDatabaseUpdate(SmartPointer<Connection>& connection, bool autoClose)
    : WindowDialog(nullptr, wxString(), false, true, false, true, false, false)
    , m_autoClose(autoClose)
    , m_connection(connection)
{
    const wxString name = ConnectionManager::inst()->getDatabaseName(connection);
    const wxString message = "Velvane is updating the '" + name +
                             "' database.\n\nThis process may take a while, depending on the size of the "
                             "database.\n\nIt is best if you allow the update to complete without using other "
                             "database resources.";
    SetTitle("Updating " + name);
    m_title = "Updating " + name;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, message), 1, wxEXPAND | wxALL, 10);
    m_progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    sizer->Add(m_progress, 0, wxEXPAND | wxALL, 10);
    auto* done = new wxButton(this, wxID_OK, "&Done");
    done->Disable();
    sizer->Add(done, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Fit();
    SetSize(320, 245);
    Centre(wxBOTH);

    if (sm_isMinimized)
        Iconize(true);

    sm_isUpdating = true;
    vnApiAppManager::inst()->sleepBegin();

    m_worker = new Worker(m_connection);
    if (createThread(*m_worker) == wxTHREAD_NO_ERROR)
    {
        m_worker->Run();
    }
    else
    {
        // Never started: the first tick finds it not running and ends the dialog with
        // this reason instead of an empty (successful) result.
        m_worker->m_result = "Unable to start the database update: the worker thread could not be created.";
        logMessage(kErrorComponent, m_worker->m_result);
    }

    m_timer.SetOwner(this);
    m_timer.Start(kRefreshMs);
}

wdDatabaseUpdate::~wdDatabaseUpdate()
{
    m_timer.Stop();
    if (m_worker)
    {
        // Wait only for a thread that was started: one that could not be created has
        // nothing to join.
        if (m_worker->IsRunning() || m_worker->IsAlive())
            m_worker->Wait();
        delete m_worker;
        m_worker = nullptr;
    }
    vnApiAppManager::inst()->sleepEnd();
    sm_isUpdating = false;
}

bool wdDatabaseUpdate::canClose(wxString& message, wxString& caption)
{
    if (m_worker && m_worker->IsRunning())
    {
        message = "Please allow the database update to complete.";
        caption = "Update in Progress";
        return false;
    }
    return true;
}

void wdDatabaseUpdate::OnTimerRefresh(wxTimerEvent&)
{
    m_progress->Pulse();
    if (m_worker && m_worker->IsRunning())
        return;
    if (!m_timer.IsRunning())
        return; // a tick that was already queued when the update ended

    m_result = m_worker ? m_worker->m_result : wxString();
    m_timer.Stop();
    m_progress->SetRange(100);
    m_progress->SetValue(100);
    if (wxWindow* done = FindWindow(wxID_OK))
        done->Enable();
    wxBell();
    if (m_autoClose)
        Close(false);
}

void wdDatabaseUpdate::winMinimize(wxIconizeEvent& event)
{
    sm_isMinimized = !sm_isMinimized;
    event.Skip();
}
