#pragma once

// The dialog in which the user chooses and orders the statistics of the personal results
// graph: in the graph kind the lines drawn over the results (at most eight), each with its
// own y axis, running sum, moving average and trails; in the information-box kind the
// statistics the graph's information box lists. The caller reads the grid's columns with
// getStats after OK. GUI thread only.

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnReportCtrl;
class vnStatList;
class vnVideoPanel;
class wxCheckBox;
class wxTextCtrl;
class wxListEvent;

class wdStatConfig : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum info_stat_e : int
    {
        info_stat_graph = 0,
        info_stat_info_box = 1,
    };

    static constexpr int ID_DEFAULTS = 6545;
    static constexpr int ID_MOVE_UP = 6546;
    static constexpr int ID_MOVE_DOWN = 6547;
    static constexpr int ID_GRID = 8874;
    static constexpr int ID_UNIQUE_Y = 8878;
    static constexpr int ID_SUM = 8879;
    static constexpr int ID_MA = 8880;
    static constexpr int ID_TRAILS = 8881;
    static constexpr int ID_UNITS = 8886;
    static constexpr int kMaxGraphStats = 8;

    static const char* const kOn;
    static const char* const kOff;

    wdStatConfig(wxWindow* parent, const wxString& section, info_stat_e kind, Array<wxString> chosen,
                 const Array<wxString>& defaults, const wxString& xAxis, const wxString& winningsIn,
                 const Array<wxString>& units, const Array<bool>& trails, const Array<bool>& sums,
                 const Array<bool>& uniqueAxes);
    ~wdStatConfig() override;

    // The texts of one column for every row, in row order.
    Array<wxString> getStats(int column);
    // The moving-average units of the option controls; 0 when off or below 1.
    int getMA();

    // The handlers, public for the tests that drive the dialog.
    void statSelected(vnStatList* list, const wxString& section, const wxString& stat);
    void lstChange(int row);
    void removeRowAt(int row);
    void moveActive(bool up);
    void useDefaults();
    void setUnitsText(const wxString& text);

    vnReportCtrl* getGrid() const { return m_grid; }
    vnStatList* getTree() const { return m_tree; }
    wxCheckBox* getEnableBox() const { return m_enable; }
    wxCheckBox* getTrailsBox() const { return m_trails; }
    wxCheckBox* getSumBox() const { return m_sum; }
    wxCheckBox* getUniqueBox() const { return m_unique; }
    wxTextCtrl* getUnitsEntry() const { return m_units; }
    bool hasDefaultsButton() const { return m_defaultsButton != nullptr; }

private:
    void btnDefaults(wxCommandEvent& event);
    void lstItemActivate(wxListEvent& event);
    void chkUniqueYAxis(wxCommandEvent& event);
    void chkSum(wxCommandEvent& event);
    void chkMA(wxCommandEvent& event);
    void chkMATrails(wxCommandEvent& event);
    void btnMoveUp(wxCommandEvent& event);
    void btnMoveDn(wxCommandEvent& event);
    void charEntry(wxCommandEvent& event);
    void setFlagCell(int column, bool on);
    void populateUsingReport(const Array<wxString>& rows, int active);

    info_stat_e m_kind;
    Array<wxString> m_defaults;
    SlotContainer m_slots;
    vnVideoPanel* m_panel = nullptr;
    vnReportCtrl* m_grid = nullptr;
    vnStatList* m_tree = nullptr;
    wxCheckBox* m_enable = nullptr;
    wxCheckBox* m_trails = nullptr;
    wxCheckBox* m_sum = nullptr;
    wxCheckBox* m_unique = nullptr;
    wxTextCtrl* m_units = nullptr;
    wxWindow* m_defaultsButton = nullptr;
};
