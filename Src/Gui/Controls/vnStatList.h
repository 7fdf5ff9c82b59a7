#pragma once

#include <wx/panel.h>
#include <wx/treebase.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class wxSearchCtrl;
class wxTreeCtrl;

// The statistics tree of one section with a search field above it: a group item per
// category (statistics without one under "Other"), the statistics the statistic
// definitions know inside. Activating a statistic emits signalStatSelected; group items
// emit nothing. This is the plain tree the statistic editor's own builds on; until that
// exists the display flags and lists of its constructor are kept but not acted on.
// GUI thread only.
class vnStatList : public wxPanel
{
    wxDECLARE_CLASS(vnStatList);
    wxDECLARE_EVENT_TABLE();

public:
    vnStatList(wxWindow* parent, int id, const wxString& section, bool flag, int displayFlags,
               Array<wxString> first, Array<wxString> second, bool flag2);
    ~vnStatList() override;

    // (tree, section, statistic name)
    Signal_3<vnStatList*, const wxString&, const wxString&> signalStatSelected;

    wxTreeCtrl* getTree() const { return m_tree; }
    wxSearchCtrl* getSearch() const { return m_search; }
    const wxString& getSection() const { return m_section; }
    // The item of a statistic (invalid when it is not shown).
    wxTreeItemId findStat(const wxString& name) const;

private:
    void populate();
    void treeActivated(wxTreeEvent& event);
    void searchChanged(wxCommandEvent& event);

    wxString m_section;
    wxTreeCtrl* m_tree = nullptr;
    wxSearchCtrl* m_search = nullptr;
};
