#pragma once

#include <functional>

#include <wx/thread.h>
#include <wx/timer.h>

#include "Core/SmartPointer.h"
#include "Database/Connection.h"
#include "Gui/WindowDialog.h"

class wxGauge;
class wxIconizeEvent;

// The modal dialog that runs a database's schema update on a worker thread while it
// tells the user to wait: a message, a pulsing bar and a Done button that becomes usable
// once the update has ended. Closing is refused while the update runs. The add-on apps
// are asked to pause for as long as the dialog exists.
class wdDatabaseUpdate : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    // The update's thread: runs the connection's update and keeps its error text.
    class Worker : public wxThread
    {
    public:
        explicit Worker(SmartPointer<Connection>& connection);
        ExitCode Entry() override;

        // The update's error text (empty for success); read it once the thread ended.
        wxString m_result;
        SmartPointer<Connection> m_connection;
    };

    // Shows the dialog modally for the connection and returns the update's error text
    // once the dialog has closed; empty means the update succeeded.
    static wxString open(SmartPointer<Connection>& connection, bool autoClose);
    // Whether an update dialog exists.
    static bool isOpen();
    // Whether the next dialog opens minimised (the user minimised the last one).
    static bool isMinimized();
    // Makes the connection manager's schema update run through this dialog.
    static void installHooks();

    // Starts the worker and the refresh timer.
    wdDatabaseUpdate(SmartPointer<Connection>& connection, bool autoClose);
    ~wdDatabaseUpdate() override;

    // Refused while the worker runs.
    bool canClose(wxString& message, wxString& caption) override;
    virtual void OnTimerRefresh(wxTimerEvent& event);
    void winMinimize(wxIconizeEvent& event);

    // The error text once the update has ended.
    const wxString& getResult() const { return m_result; }

    // How the worker thread is made ready to run; tests replace it to see a thread that
    // cannot be created. An empty function puts back Create. Returns the one replaced.
    using CreateThreadFn = std::function<wxThreadError(wxThread& thread)>;
    static CreateThreadFn setCreateThread(CreateThreadFn fn);

private:
    bool m_autoClose;
    Worker* m_worker = nullptr;
    wxTimer m_timer;
    wxGauge* m_progress = nullptr;
    SmartPointer<Connection> m_connection;
    wxString m_result;

    static bool sm_isUpdating;
    static bool sm_isMinimized;
};
