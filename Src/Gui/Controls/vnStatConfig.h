#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnImageButton;
class vnReportCtrl;
class vnResizer;
class vnStatList;
class wxButton;
class wxListEvent;

// The panel with which the user chooses the statistics of a report and puts them in
// order: a statistic tree on the left, and on the right the grid of chosen statistics
// with their descriptions, "&Restore to Default" and the arrows that move the active row.
// Activating a statistic in the tree adds it after the active row (or at the end);
// activating a grid row removes it unless a slot of sigAllowStatRemoval vetoes. Every
// change emits its signal before the grid is refilled. GUI thread only.
class vnStatConfig : public wxPanel
{
    wxDECLARE_CLASS(vnStatConfig);
    wxDECLARE_EVENT_TABLE();

public:
    struct Config
    {
        wxString columnName;
        wxString columnTooltip;
        // Sash position in percent of the width; 0 or less: 35.
        int sashPercent = 0;
    };
    enum
    {
        ID_GRID = 11720,
        ID_RESTORE,
        ID_MOVE_UP,
        ID_MOVE_DOWN,
    };

    vnStatConfig(wxWindow* parent, wxWindowID id, const wxString& section, Array<wxString> current,
                 Array<wxString> excluded, Array<wxString> defaults, const Config* config);
    ~vnStatConfig() override;

    // The chosen statistics in display order.
    Array<wxString> getCurrentStats();
    // Refills the grid from the list and makes the row active (-1: none).
    void populateUsingReport(Array<wxString> stats, int activeRow);
    // Slot of the tree's sigStatSelected.
    void statSelected(vnStatList* list, const wxString& section, const wxString& stat);

    Signal_1<const wxString&> sigStatAdded;
    Signal_1<const wxString&> sigStatRemoved;
    Signal_1<Array<wxString>> sigStatsMoved;
    Signal_0 sigDefaultsRestored;
    Signal_2<const wxString&, bool&> sigAllowStatRemoval;

    vnStatList* getStatList() const { return m_statList; }
    vnReportCtrl* getGrid() const { return m_grid; }
    vnResizer* getResizer() const { return m_resizer; }

    void btnRestore(wxCommandEvent& event);
    void btnColMvUp(wxCommandEvent& event);
    void btnColMvDn(wxCommandEvent& event);
    void lstColActivateUse(wxListEvent& event);

private:
    void move(int by);

    wxString m_section;
    Array<wxString> m_defaults;
    vnResizer* m_resizer = nullptr;
    vnStatList* m_statList = nullptr;
    vnReportCtrl* m_grid = nullptr;
    SlotContainer m_slots;
};
