#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowBase.h"

class vnQueryCtrlBase;
class wxPanel;

// The base of every report a report page shows. A report makes its query controls in
// createReports and registers those whose data follow the page's filters with addQuery;
// its flags tell the page which filter controls, and whether the player chooser, apply
// while it is shown. Its window is named "{RPT-" + name + "}". GUI thread only.
class rptReportBase : public WindowBase
{
public:
    rptReportBase(wxWindow* parent, int id, const wxString& name);
    ~rptReportBase() override;

    virtual void createReports() = 0;

    virtual bool allowPlayerSelection() const { return m_allowPlayerSelection; }
    virtual bool allowFilters() const { return m_allowFilters; }
    virtual bool allowGameFilter() const { return m_allowGameFilter; }
    virtual bool allowDateFilter() const { return m_allowDateFilter; }
    virtual bool allowLimitFilter() const { return m_allowLimitFilter; }
    virtual bool allowTourneyTypeFilter() const { return m_allowTourneyTypeFilter; }
    virtual bool allowTourneyFlagsFilter() const { return m_allowTourneyFlagsFilter; }
    virtual bool allowTourneySpeedFilters() const { return m_allowTourneySpeedFilters; }
    virtual bool allowTourneyBuyinFilter() const { return m_allowTourneyBuyinFilter; }
    virtual bool allowMoreFilters() const { return m_allowMoreFilters; }
    virtual void setAllowPlayerSelection(bool on) { m_allowPlayerSelection = on; }
    virtual void setAllowFilters(bool on) { m_allowFilters = on; }
    virtual void setAllowGameFilter(bool on) { m_allowGameFilter = on; }
    virtual void setAllowDateFilter(bool on) { m_allowDateFilter = on; }
    virtual void setAllowLimitFilter(bool on) { m_allowLimitFilter = on; }
    virtual void setAllowTourneyTypeFilter(bool on) { m_allowTourneyTypeFilter = on; }
    virtual void setAllowTourneyFlagsFilter(bool on) { m_allowTourneyFlagsFilter = on; }
    virtual void setAllowTourneySpeedFilters(bool on) { m_allowTourneySpeedFilters = on; }
    virtual void setAllowTourneyBuyinFilter(bool on) { m_allowTourneyBuyinFilter = on; }
    virtual void setAllowMoreFilters(bool on) { m_allowMoreFilters = on; }
    virtual wxString getReportName() { return m_name; }
    // The page refreshes (before its controls reload), and its filters changed.
    virtual void processRefresh() {}
    virtual void processFilterChange() {}
    // Whether the page's filter notice may show while this report is shown.
    virtual bool showFilterNotice() { return true; }
    // The last step of createReports.
    virtual void reportsCreated() {}

    void addQuery(vnQueryCtrlBase* control);
    Array<vnQueryCtrlBase*> getQueryControls() const;

    // The panel gets a vertical sizer holding only the control.
    static void setPanelSizerAndControl(wxPanel* panel, wxWindow* control, int border);
    // "@(column>='YYYY/MM/01 00:00:00' AND column<='YYYY/MM/last 23:59:59')".
    static wxString buildDateFilterMonth(int month, int year, const wxString& column);
    // The same from a row key whose last two characters (before a full stop) are the
    // month and first four the year: 202305, 2023-05, 202305.000000.
    static wxString buildDateFilterMonth(const wxString& key, const wxString& column);

protected:
    SlotContainer m_slots;

private:
    wxString m_name;
    Array<vnQueryCtrlBase*> m_controls;
    bool m_allowPlayerSelection = true;
    bool m_allowFilters = true;
    bool m_allowGameFilter = true;
    bool m_allowDateFilter = true;
    bool m_allowLimitFilter = true;
    bool m_allowTourneyTypeFilter = true;
    bool m_allowTourneyFlagsFilter = true;
    bool m_allowTourneySpeedFilters = true;
    bool m_allowTourneyBuyinFilter = true;
    bool m_allowMoreFilters = true;
};
