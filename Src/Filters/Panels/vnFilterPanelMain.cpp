/*
 * Shows one filter as a list of entries and keeps the buttons around it in step with that list.
 * The constructor builds the layout, creates the entry panel inside the scroll container and
 * connects two of its signals: a changed selection ends in selected, a changed entry count in
 * countChanged. Button handlers pass their work on to the entry panel or to the quick filter
 * dialogs. Filters enter through addFilter, whether from the host, from addFilterParts or from a
 * loaded quick filter, and leave through getFilter, which reads the entry panel's current state.
 */
#include "Filters/Panels/vnFilterPanelMain.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/wupdlock.h>

#include "Core/MessageBox.h"
#include "Filters/FilterManager.h"
#include "Filters/Panels/vnFilterEntry.h"
#include "Filters/Panels/vnFilterEntryPanel.h"
#include "Filters/Panels/wdQuickFiltersEdit.h"
#include "Filters/Panels/wdQuickFiltersSave.h"
#include "Gui/Controls/vnScrollContainer.h"

namespace
{
enum
{
    // The event table, the constructor and enable all look buttons up by these numbers, so they
    // must stay distinct among the children of this panel.
    ID_ADD_FILTER = 9270,
    ID_CLEAR_ALL = 9271,
    ID_AND = 9272,
    ID_OR = 9273,
    ID_NOT = 9274,
    ID_UNGROUP = 9275,
    ID_QUICK_SAVE = 9276,
    ID_QUICK_EDIT = 9277,
};

// Counts the conditions of the whole tree by recursion, since a group may hold none itself and
// still have some further down. A group with 2 filters of its own and two children holding 1 and 3
// gives 6; a result of 0 means that nothing in the tree filters anything.
int entryCount(const Filter::group& group)
{
    int count = group.filters.getCount();
    for (const Filter::group& child : group.groups)
        count += entryCount(child);
    return count;
}

// FindWindow searches nested children too, so this also reaches buttons that sit inside a static
// box. An id without a window is passed over.
void enable(wxWindow* parent, int id, bool on)
{
    if (wxWindow* button = parent->FindWindow(id))
        button->Enable(on);
}
} // namespace

wxBEGIN_EVENT_TABLE(vnFilterPanelMain, wxPanel)
    EVT_BUTTON(ID_ADD_FILTER, vnFilterPanelMain::btnAddFilter)
    EVT_BUTTON(ID_CLEAR_ALL, vnFilterPanelMain::btnClearAll)
    EVT_BUTTON(ID_AND, vnFilterPanelMain::btnSelectedAnd)
    EVT_BUTTON(ID_OR, vnFilterPanelMain::btnSelectedOr)
    EVT_BUTTON(ID_NOT, vnFilterPanelMain::btnSelectedNot)
    EVT_BUTTON(ID_UNGROUP, vnFilterPanelMain::btnSelectedUngroup)
    EVT_BUTTON(ID_QUICK_SAVE, vnFilterPanelMain::btnQuickFilterSave)
    EVT_BUTTON(ID_QUICK_EDIT, vnFilterPanelMain::btnQuickFilterEdit)
wxEND_EVENT_TABLE()

vnFilterPanelMain::vnFilterPanelMain(wxWindow* parent, int id, const wxString& section)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL)
    , m_section(section)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 3);
    top->AddStretchSpacer(1);
    top->Add(new wxButton(this, wxID_OK, "Save && Apply Filters"), 0, wxALL, 3);
    outer->Add(top, 0, wxEXPAND | wxTOP | wxBOTTOM | wxLEFT, 5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Current / Active Filters");
    // The button's parent is the static box rather than the panel, as wxWidgets advises for
    // controls inside a wxStaticBoxSizer. Its click still reaches the event table here, because
    // command events travel up through the parents.
    box->Add(new wxButton(box->GetStaticBox(), ID_ADD_FILTER, "Add Filter >"), 0, wxALIGN_RIGHT | wxALL, 3);
    m_scroll = new vnScrollContainer(box->GetStaticBox(), wxHORIZONTAL, false, wxString());
    box->Add(m_scroll, 1, wxEXPAND | wxALL, 3);
    outer->Add(box, 1, wxEXPAND | wxALL, 5);

    auto* grouping = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> groupingButtons[] = {{ID_CLEAR_ALL, "Clear All"},
                                                           {ID_AND, "'AND' Selected"},
                                                           {ID_OR, "'OR' Selected"},
                                                           {ID_NOT, "'NOT' Selected"},
                                                           {ID_UNGROUP, "Ungroup"}};
    for (const auto& [buttonId, label] : groupingButtons)
        grouping->Add(new wxButton(this, buttonId, label), 1, wxEXPAND | wxALL, 3);
    outer->Add(grouping, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);

    auto* quick = new wxBoxSizer(wxHORIZONTAL);
    quick->Add(new wxButton(this, ID_QUICK_SAVE, "Save as Quick Filter"), 0, wxALL, 3);
    quick->AddStretchSpacer(1);
    quick->Add(new wxButton(this, ID_QUICK_EDIT, "Edit Quick Filters"), 0, wxALL, 3);
    outer->Add(quick, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    SetSizer(outer);

    // The entry panel is a child of the scroll container, so m_scroll has to exist by now. Both
    // signals are connected before the panel is handed over as the scrolled control.
    m_entries = new vnFilterEntryPanel(m_scroll, section);
    m_slots.addSlot(m_entries->selectionChanged.connect(new Slot_1_MemFunc<vnFilterPanelMain, Array<vnFilterEntry*>>(
        &m_entries->selectionChanged, this, &vnFilterPanelMain::selected)));
    m_slots.addSlot(m_entries->entriesChanged.connect(
        new Slot_0_MemFunc<vnFilterPanelMain>(&m_entries->entriesChanged, this, &vnFilterPanelMain::countChanged)));
    m_scroll->setControl(m_entries);

    // No signal has reported a state yet, so both handlers are called by hand. With an empty
    // selection and an empty list, the AND, OR, NOT, Ungroup and quick save buttons start
    // disabled.
    selected(Array<vnFilterEntry*>());
    countChanged();
}

vnFilterPanelMain::~vnFilterPanelMain() = default;

void vnFilterPanelMain::addFilter(const Filter& filter)
{
    // The filter is unpacked into its group tree just to count it. An entry for an empty tree
    // would be a row that shows no condition, so such a filter is dropped here for every caller.
    Filter::group root;
    filter.getFilters(root);
    if (entryCount(root) == 0)
        return;
    m_entries->addEntry(new vnFilterEntry(m_entries, filter));
    m_entries->Layout();
    // The new entry changes the size of the list, so the list is laid out first and then given to
    // the scroll container again.
    m_scroll->setControl(m_entries);
}

void vnFilterPanelMain::getFilter(Filter& filter) const
{
    m_entries->getFilter(filter);
}

// Sets the grouping buttons from the number of selected entries: AND and OR combine at least two,
// while NOT works on exactly one. With 3 selected, AND and OR are on and NOT and Ungroup are off.
void vnFilterPanelMain::selected(Array<vnFilterEntry*> entries)
{
    const int count = entries.getCount();
    enable(this, ID_AND, count >= 2);
    enable(this, ID_OR, count >= 2);
    enable(this, ID_NOT, count == 1);
    // The count is tested first, so entries[0] is read only when it exists. An entry with fewer
    // than two filter groups has nothing to take apart.
    enable(this, ID_UNGROUP, count == 1 && entries[0]->getFilterGroupCount() >= 2);
}

// An empty list cannot be saved as a quick filter, so the button follows whether entries exist.
void vnFilterPanelMain::countChanged()
{
    enable(this, ID_QUICK_SAVE, !m_entries->getEntries().isEmpty());
}

void vnFilterPanelMain::btnAddFilter(wxCommandEvent&)
{
    addFilterRequested.emit();
}

void vnFilterPanelMain::btnClearAll(wxCommandEvent&)
{
    m_entries->removeAll();
}

void vnFilterPanelMain::btnSelectedAnd(wxCommandEvent&)
{
    m_entries->selectedProcess(Filter::GROUP_AND);
}

void vnFilterPanelMain::btnSelectedOr(wxCommandEvent&)
{
    m_entries->selectedProcess(Filter::GROUP_OR);
}

void vnFilterPanelMain::btnSelectedNot(wxCommandEvent&)
{
    m_entries->selectedProcess(Filter::GROUP_NOT);
}

void vnFilterPanelMain::btnSelectedUngroup(wxCommandEvent&)
{
    m_entries->selectedUngroup();
}

void vnFilterPanelMain::btnQuickFilterSave(wxCommandEvent&)
{
    // The name is read from the dialog before Destroy. The filter is collected only after OK, so
    // cancelling leaves the store untouched.
    auto* dialog = new wdQuickFiltersSave(this, m_section);
    if (dialog->ShowModal() == wxID_OK)
    {
        Filter filter(m_section);
        m_entries->getFilter(filter);
        FilterManager::inst()->setQuickFilter(m_section, dialog->getChosenName(), filter);
    }
    dialog->Destroy();
}

void vnFilterPanelMain::btnQuickFilterEdit(wxCommandEvent&)
{
    auto* dialog = new wdQuickFiltersEdit(this, m_section);
    const bool load = dialog->ShowModal() == wxID_OK;
    // The name is copied out of the dialog before it is destroyed, and loading starts only
    // afterwards, so the question about appending or replacing does not appear on top of the
    // editor.
    const wxString name = dialog->getFilterName();
    dialog->Destroy();
    if (load)
        loadQuickFilter(name);
}

void vnFilterPanelMain::loadQuickFilter(const wxString& name)
{
    // Holds back repainting until the function returns, so that removing the old entries and
    // adding the new ones shows as one change.
    wxWindowUpdateLocker frozen(this);
    if (!m_entries->getEntries().isEmpty())
    {
        // The box has two buttons under new labels: OK reads "Append To Existing" and Cancel reads
        // "Replace Existing". Cancel therefore clears the list here and does not stop the load.
        const int answer = wxMessageBoxVN3("How would you like to load this Quick Filter?", "Load Quick Filter",
                                           wxOK | wxCANCEL | wxICON_QUESTION, this, false, wxOK, 0,
                                           "Append To Existing", "Replace Existing", "&Yes", "&No");
        if (answer == wxCANCEL)
            m_entries->removeAll();
    }

    Filter filter(m_section);
    if (!name.empty())
        FilterManager::inst()->loadQuickFilter(m_section, name, filter);
    Filter::group root;
    filter.getFilters(root);
    // The group is collapsed before it is split, so addFilterParts decides on the simplified root
    // and not on the stored nesting.
    collapseGroup(root);
    addFilterParts(root);
}

// Every part goes through addFilter, so subgroups without conditions leave no entry. An AND root
// with three filled subgroups gives three entries, an OR root with the same three gives one, and
// an AND root with neither filters nor subgroups gives none.
void vnFilterPanelMain::addFilterParts(const Filter::group& root)
{
    // Only an AND root without entries of its own is the AND of its subgroups; splitting
    // any other root would lose its entries or its meaning.
    if (!root.filters.isEmpty() || root.type != Filter::GROUP_AND)
        addFilter(filterOfGroup(root, m_section));
    else
        for (const Filter::group& part : root.groups)
            addFilter(filterOfGroup(part, m_section));
}
