#pragma once

#include <memory>

#include <wx/panel.h>
#include <wx/timer.h>

#include "Core/Signals.h"

class PostgresPickerLoader;
class vnReportCtrl;

// The databases of one PostgreSQL server with the tracker each belongs to, filtered to
// the kinds a conversion handles. A PostgresPickerLoader lists and classifies them on
// its own thread while the report shows "Loading..."; the report is filled in one pass
// when it ends, and `loaded` is emitted on the GUI thread.
class vnDatabaseList : public wxPanel
{
public:
    // The kind bits of the databases the conversions recognise.
    enum Kind
    {
        KIND_VN4 = 2,
        KIND_VN3 = 4,
        KIND_VN2 = 8,
        KIND_HM1 = 16,
        KIND_HM2 = 32,
        KIND_H2N = 64,
    };

    vnDatabaseList(wxWindow* parent, const wxString& server, int port, const wxString& user,
                   const wxString& password, int databaseTypes);
    ~vnDatabaseList() override;

    // Lists a server: any listing still running is cancelled and waited for first.
    void connect(const wxString& server, int port, const wxString& user, const wxString& password);
    // Column 0 the kind label, 1 the database name, 2 the description.
    vnReportCtrl* getReport() { return m_report; }
    // Whether a listing is still running.
    bool isLoading() const { return m_loader != nullptr; }

    // The kind mask of the databases on the server; 0 when the listing failed. Blocks
    // the caller until the listing has ended.
    static int getExistingDatabaseTypes(const wxString& server, int port, const wxString& user,
                                        const wxString& password);
    // The bit of a kind label, 0 for "???" and unknown labels.
    static int kindBit(const wxString& label);
    // The text shown when no database of the kinds was found.
    static wxString emptyText(int databaseTypes);

    Signal_0 loaded;

    // The refresh on the GUI thread (the timer's work; tests drive it directly).
    void tmrRefresh(wxTimerEvent& event);

private:
    void winClose(wxCloseEvent& event);
    void stopLoader();

    vnReportCtrl* m_report = nullptr;
    wxTimer m_timer;
    int m_databaseTypes;
    wxString m_server;
    int m_port = 0;
    wxString m_user;
    wxString m_password;
    std::unique_ptr<PostgresPickerLoader> m_loader;

    wxDECLARE_EVENT_TABLE();
};
