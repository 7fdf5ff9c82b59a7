#pragma once

#include <memory>

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnTextCtrl;
class wxComboBox;

// The tree of the statistic pickers. Items are ordered by their lower-case texts; while a
// sort prefix is set, texts that begin with it come first.
class wxTreeCtrlOverride : public wxTreeCtrl
{
    wxDECLARE_DYNAMIC_CLASS(wxTreeCtrlOverride);

public:
    wxTreeCtrlOverride();
    wxTreeCtrlOverride(wxWindow* parent, wxWindowID id);

    void setSortPrefix(const wxString& prefix);
    const wxString& getSortPrefix() const { return m_sortPrefix; }
    // Sorts the item's children and, depth first, every subtree below them.
    void sortRecursive(const wxTreeItemId& item);

    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    wxString m_sortPrefix;
};

// The statistic's name carried by each statistic item of the tree; group items carry none.
class wxTreeItemDataString : public wxTreeItemData
{
public:
    explicit wxTreeItemDataString(const wxString& text)
        : m_text(text)
    {
    }
    const wxString& getString() const { return m_text; }

private:
    wxString m_text;
};

// The panel from which the user picks statistics of one section: "All Stats" with every
// listed statistic, then one group per category (nested at " - " and "/"), with an
// optional search box, section box and hint below. Activating a statistic emits
// sigStatSelected. The tree rebuilds when the definitions change (on the GUI thread), on
// a section change and 500 ms after the last keystroke or section-box choice.
// GUI thread only.
class vnStatList : public wxPanel
{
    wxDECLARE_CLASS(vnStatList);
    wxDECLARE_EVENT_TABLE();

public:
    // Style bits of the constructor.
    enum
    {
        STYLE_SEARCH = 2,
        STYLE_SECTION_BOX = 4,
        STYLE_ESSENTIAL = 8,
        STYLE_HINT = 16,
    };
    enum
    {
        ID_TREE = 11700,
        ID_SEARCH,
        ID_SECTION_BOX,
        ID_FILTER_TIMER,
    };
    static constexpr int FILTER_DELAY_MS = 500;

    vnStatList(wxWindow* parent, wxWindowID id, const wxString& section, bool allowGrouped, int style,
               const Array<wxString>& excluded, const Array<wxString>& extra, bool percentageOnly);
    ~vnStatList() override;

    void init(int style);
    // Rebuilds the tree.
    void populate();
    // Rebuilds for another section; the same section changes nothing.
    void changeSection(const wxString& section);
    // Slot of the definitions' change signal: rebuilds only on the GUI thread.
    void statsChanged();
    // The selected statistic; empty when nothing or a group is selected.
    wxString getSelectedStat() const;
    // Appends a statistic item to the top-level group of that name (nothing when there is
    // none) and sorts that group.
    void insertTreeItem(const wxString& group, const wxString& stat);

    // (panel, section, statistic name)
    Signal_3<vnStatList*, const wxString&, const wxString&> sigStatSelected;

    // Replaces the filter timer (the panel takes it and becomes its owner), so that a
    // driven timer can stand for the toolkit's clock.
    void setFilterTimer(wxTimer* timer);
    wxTimer* getFilterTimer() const { return m_filterTimer.get(); }

    wxTreeCtrlOverride* getTree() const { return m_tree; }
    vnTextCtrl* getSearch() const { return m_search; }
    wxComboBox* getSectionBox() const { return m_sectionBox; }
    const wxString& getSection() const { return m_section; }
    // The "All Stats" group; invalid while the tree holds none.
    wxTreeItemId getAllStatsItem() const { return m_allStats; }
    // How many times the tree was rebuilt.
    int getPopulateCount() const { return m_populateCount; }

    void treeTooltip(wxTreeEvent& event);
    void treeItemActivated(wxTreeEvent& event);
    void txtChanged(wxCommandEvent& event);
    void cmbChanged(wxCommandEvent& event);
    void tmrFilterWait(wxTimerEvent& event);

private:
    bool statPassesFilter(const wxString& name, const wxString& search, int entry) const;
    void appendStat(const wxTreeItemId& parent, const wxString& name, bool custom);
    void restartFilterTimer();

    wxString m_section;
    wxTreeCtrlOverride* m_tree = nullptr;
    bool m_allowGrouped = true;
    bool m_percentageOnly = false;
    wxTreeItemId m_allStats;
    vnTextCtrl* m_search = nullptr;
    wxComboBox* m_sectionBox = nullptr;
    std::unique_ptr<wxTimer> m_filterTimer;
    Array<wxString> m_excluded;
    Array<wxString> m_extra;
    Slot m_statsChangedSlot;
    int m_populateCount = 0;
};
