#pragma once

#include "Core/Array.h"
#include "Gui/Controls/vnReportCtrlData.h"
#include "Database/Stats/StatManager.h"
#include "Gui/WindowDialog.h"

class vnReportCtrl;
class wxListEvent;

// "Edit Report Sorting": the ordered list of statistics by which a report's rows are
// sorted, each ascending or descending, chosen from the report's statistics. Works on
// copies; after OK the caller reads the lists back with getSorting. GUI thread only.
class wdRepEditSorting : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_ADD = 9849;
    static constexpr int ID_REMOVE = 9850;
    static constexpr int ID_UP = 9851;
    static constexpr int ID_DOWN = 9852;

    wdRepEditSorting(wxWindow* parent, const Array<wxString>& stats, const Array<StatManager::st_orderby>& orderBy);

    // Copies of the sort statistics and their directions (true: ascending).
    void getSorting(Array<wxString>& names, Array<bool_ref>& ascending) const;

    void refresh();
    void btnOK(wxCommandEvent& event);
    void btnAdd(int id);
    void btnRem(int id);
    void btnMvUp(int id);
    void btnMvDn(int id);
    void lstActivate(wxListEvent& event);
    // A double-click in the sort grid.
    void flipSelected();

    vnReportCtrl* getAvailableGrid() const { return m_available; }
    vnReportCtrl* getSortGrid() const { return m_sort; }

private:
    void move(int by);

    Array<wxString> m_stats;
    Array<wxString> m_names;
    Array<bool_ref> m_ascending;
    vnReportCtrl* m_available = nullptr;
    vnReportCtrl* m_sort = nullptr;
    SlotContainer m_slots;
};
