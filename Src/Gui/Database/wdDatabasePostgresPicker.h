#pragma once

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

class vnReportCtrl;
class PostgresPickerLoader;

// Lists the databases of one PostgreSQL server with their kind ("VN4", "VN3", "VN2" or
// "???") and a description, and lets the user choose one. A PostgresPickerLoader reads
// them off the GUI thread while the grid shows an animated "Loading"; the dialog polls
// it every 750 ms. Results: 4 with a chosen database, 16 cancelled. GUI thread only.
class wdDatabasePostgresPicker : public wxDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum flags_e
    {
        FLAG_VN4 = 1,
        FLAG_VN3 = 2,
        FLAG_VN2 = 3,
        FLAG_ALL = 4,
    };
    static constexpr int resultChosen = 4;
    static constexpr int resultCancelled = 16;

    wdDatabasePostgresPicker(wxWindow* parent, const wxString& server, int port, const wxString& user,
                             const wxString& password, int flags);
    ~wdDatabasePostgresPicker() override;

    // Empty unless the dialog ended with a choice.
    wxString getDatabase() const { return m_database; }
    vnReportCtrl* getGrid() const { return m_grid; }
    // Whether the loader still runs (the list is not taken over yet).
    bool isLoading() const { return static_cast<bool>(m_loader); }

    void btnApply(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event);
    void tmrRefresh(wxTimerEvent& event);
    void winClose(wxCloseEvent& event);
    void lstItemActivate(int row);

private:
    void refresh();
    void stopLoader();

    int m_flags;
    wxString m_database;
    vnReportCtrl* m_grid = nullptr;
    wxTimer m_timer;
    std::unique_ptr<PostgresPickerLoader> m_loader;
    wxButton* m_ok = nullptr;
    class Slots;
    std::unique_ptr<Slots> m_slots;
};
