/*
 * Runs the dialog that edits filter definitions and the group layout in which filters are
 * displayed. On the first page a list row is loaded into the edit box, and saved() checks the box
 * and hands it to FilterManager. On the second page a tree carries the layout as item data: the
 * group box is saved into the selected item, and saveDisplay() reads the tree back into a
 * section's layout. Choosing another row or group first passes through askSave() or
 * checkSaveDisplayGrp(), where Cancel stops the change. m_quietTree silences the tree's selection
 * handlers while code rebuilds the tree or deletes items.
 */
#include "Gui/Reports/Filters/wdEditFilters.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Filters/FilterManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/StatEditor/vnStatExpression.h"

namespace
{
// The group under which exportTo() writes and importFrom() reads; both must use the same one, or
// exported files can no longer be read.
const char* const kGroup = "Filter";
// Stands before the visible text of unprotected filters in the list, which is why the plain names
// are kept in columns of their own.
const char* const kColour = "{CLR:000099}";
const char* const kWildcard = "Filter Files (*.vn4filt)|*.vn4filt|All Files (*.*)|*.*";

// Returns the wx constant of the pressed button; callers compare it with wxYES and wxCANCEL.
int ask(wxWindow* parent, const wxString& message, const wxString& caption, int style)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void error(wxWindow* parent, const wxString& message, const wxString& caption)
{
    ask(parent, message, caption, wxOK | wxICON_ERROR);
}

// Line breaks of the file's one-line values are a backslash and the letter n. The settings
// store writes every line break of a value in that form (and a backslash as two), so the
// value is handed over with plain line feeds.
wxString encodeBreaks(const wxString& text)
{
    // Without this the carriage return of a Windows line break would stay in the value beside the
    // line feed.
    wxString out = text;
    out.Replace("\r\n", "\n");
    return out;
}

// The store reads the file's backslash-n back as a line break; one left as text (a file
// that wrote its backslashes doubled) becomes a line break too.
wxString decodeBreaks(const wxString& text)
{
    wxString out = text;
    out.Replace("\\n", "\n");
    return out;
}
// Builds a new array entry by entry, so later edits of a tree item's names do not reach the array
// they were taken from.
Array<wxString> copyNames(const Array<wxString>& names)
{
    Array<wxString> out;
    for (int i = 0; i < names.getCount(); ++i)
        out.add(names[i]);
    return out;
}

// One group of the layout tree; its sub-groups are the item's child items.
class FilterDisplayTreeItemData : public wxTreeItemData
{
public:
    // The tree control owns this object and deletes it together with its item. Just the node's own
    // values are taken here; insertNode() turns the sub-groups into child items.
    explicit FilterDisplayTreeItemData(const FilterManager::st_filter_display& node)
        : name(node.name), type(node.kind), columns(node.columns), filters(copyNames(node.filters))
    {
    }
    wxString name;
    int32_t type = 0;
    int32_t columns = 0;
    Array<wxString> filters;
};

// The cast holds because the root and every item below it are created with this data type. An
// invalid item, such as the selection of a tree without one, gives null, which callers take as "no
// group".
FilterDisplayTreeItemData* dataOf(const wxTreeCtrl* tree, const wxTreeItemId& item)
{
    return item.IsOk() ? static_cast<FilterDisplayTreeItemData*>(tree->GetItemData(item)) : nullptr;
}

// The column count as the user typed it: "3.7" is 3, "1,000" is 1000, anything else 0.
int readColumns(const wxString& text)
{
    // The part after the point is cut first, so "1,000.5" also ends as 1000. The commas are
    // dropped on a second try, when the first reading gave 0.
    wxString plain = text;
    const int point = plain.Find('.');
    if (point != wxNOT_FOUND)
        plain = plain.Left(point);
    int value = wxGetAsInt(plain, 10, 0);
    if (value == 0 && plain.Find(',') != wxNOT_FOUND)
    {
        plain.Replace(",", "");
        value = wxGetAsInt(plain, 10, 0);
    }
    return value;
}

bool isWithin(const wxTreeCtrl* tree, wxTreeItemId item, const wxTreeItemId& ancestor)
{
    // Climbs from the item towards the root. An item counts as within itself, and an invalid item
    // is within nothing; moveGroup() relies on both.
    while (item.IsOk())
    {
        if (item == ancestor)
            return true;
        item = tree->GetItemParent(item);
    }
    return false;
}
} // namespace

wxBEGIN_EVENT_TABLE(wdEditFilters, WindowDialog)
    EVT_BUTTON(wxID_OK, wdEditFilters::btnOK)
    EVT_BUTTON(wxID_CANCEL, wdEditFilters::btnCancel)
    EVT_BUTTON(wdEditFilters::ID_NEW, wdEditFilters::btnNew)
    EVT_BUTTON(wdEditFilters::ID_DUP, wdEditFilters::btnDup)
    EVT_BUTTON(wdEditFilters::ID_SAVE, wdEditFilters::btnSav)
    EVT_BUTTON(wdEditFilters::ID_REMOVE, wdEditFilters::btnRem)
    EVT_BUTTON(wdEditFilters::ID_EXPORT, wdEditFilters::btnExp)
    EVT_BUTTON(wdEditFilters::ID_IMPORT, wdEditFilters::btnImp)
    EVT_CHOICE(wdEditFilters::ID_TYPE, wdEditFilters::cmbType)
    EVT_CHOICE(wdEditFilters::ID_DISP_SECTION, wdEditFilters::cmbChange)
    EVT_TREE_SEL_CHANGING(wdEditFilters::ID_TREE, wdEditFilters::treSelChanging)
    EVT_TREE_SEL_CHANGED(wdEditFilters::ID_TREE, wdEditFilters::treSelChanged)
    EVT_TREE_BEGIN_DRAG(wdEditFilters::ID_TREE, wdEditFilters::treDragBegin)
    EVT_TREE_END_DRAG(wdEditFilters::ID_TREE, wdEditFilters::treDragEnd)
    EVT_BUTTON(wdEditFilters::ID_NEW_GRP, wdEditFilters::btnNewGrp)
    EVT_BUTTON(wdEditFilters::ID_REM_GRP, wdEditFilters::btnRemGrp)
    EVT_BUTTON(wdEditFilters::ID_SAV_GRP, wdEditFilters::btnSavGrp)
    EVT_BUTTON(wdEditFilters::ID_FILTER_ADD, wdEditFilters::btnFilterAdd)
    EVT_BUTTON(wdEditFilters::ID_FILTER_REM, wdEditFilters::btnFilterRem)
    EVT_BUTTON(wdEditFilters::ID_FILTER_UP, wdEditFilters::btnFilterMvUp)
    EVT_BUTTON(wdEditFilters::ID_FILTER_DN, wdEditFilters::btnFilterMvDn)
    EVT_BUTTON(wdEditFilters::ID_SAV_GRP_EDIT, wdEditFilters::btnSavGrpEdit)
wxEND_EVENT_TABLE()

std::function<void()>& wdEditFilters::bell()
{
    // One function object for the whole program, returned by reference so that it can be replaced.
    // Callers write bell()(): the first pair of parentheses fetches it, the second rings. It must
    // not be left empty, since calling an empty std::function throws.
    static std::function<void()> ring = [] { wxBell(); };
    return ring;
}

wdEditFilters* wdEditFilters::open(wxWindow* parent)
{
    auto* dialog = new wdEditFilters(parent);
    // Blocks until a button handler calls EndModal(). The dialog lives on the heap and is released
    // through Destroy(), as wxWidgets wants it for top-level windows.
    dialog->ShowModal();
    dialog->Destroy();
    return dialog;
}

wdEditFilters::wdEditFilters(wxWindow* parent)
    : WindowDialog(parent, "Configure Filters", true, false, true, true, false, false)
{
    wxBusyCursor busy;
    m_pages = new vnButtonBar(this, wxID_ANY, "BBAR-EditFilters");
    auto* filtersPage = new wxPanel(this);
    initFilters(filtersPage);
    m_pages->addPage("Filters", filtersPage);
    auto* displayPage = new wxPanel(this);
    initDisplay(displayPage);
    m_pages->addPage("Display Settings", displayPage);
    m_pages->show();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pages, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    SetSizer(top);
    WindowDialog::SetSize(900, 525);
    Centre();
    // Comes last because it reads m_section and m_name and fills m_list, all of which
    // initFilters() creates.
    refreshFilters();
}

wdEditFilters::~wdEditFilters()
{
    // The slots point at this dialog. The list is a child window that the base class destroys
    // after this body, so its signals still exist here and cannot call into a dialog that is
    // partly gone.
    m_slots.disconnectAll();
}

void wdEditFilters::initFilters(wxWindow* page)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* existing = new wxStaticBoxSizer(wxVERTICAL, page, "Existing Filters");
    m_list = new vnReportCtrl(existing->GetStaticBox(), "EditFiltersList", ID_LIST);
    // The first two columns have no title and no width. They keep the plain section and name for
    // lookups, while the two visible columns may carry a colour mark in their text.
    m_list->addColumn(wxString(), wxString(), 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->addColumn(wxString(), wxString(), 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->addColumn("Section", wxString(), 80, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->addColumn("Filter", wxString(), 375, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->allowRowHighlight(true);
    m_list->drawGridLines(false);
    m_list->sort(COL_SECTION_KEY, true, false);
    m_list->sort(COL_NAME_KEY, true, true);
    existing->Add(m_list, 1, wxEXPAND | wxALL, 3);
    row->Add(existing, 1, wxEXPAND | wxALL, 3);

    auto* edit = new wxStaticBoxSizer(wxVERTICAL, page, "Edit Filter Info");
    // The controls are children of the static box itself, which is the parent wxWidgets recommends
    // for what lies inside a wxStaticBoxSizer.
    wxWindow* box = edit->GetStaticBox();
    auto label = [&](const wxString& text) { edit->Add(new wxStaticText(box, wxID_ANY, text), 0, wxLEFT | wxTOP, 3); };

    wxArrayString sections;
    for (int i = 0; i < FilterManager::getSections().getCount(); ++i)
        sections.Add(FilterManager::getSections()[i]);
    label("Section:");
    m_section = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, sections);
    edit->Add(m_section, 0, wxEXPAND | wxALL, 3);
    label("Name:");
    m_name = new wxTextCtrl(box, wxID_ANY);
    m_name->SetToolTip("How the column will be identified.  Format: good_column_name_format");
    edit->Add(m_name, 0, wxEXPAND | wxALL, 3);
    label("Description:");
    m_description = new wxTextCtrl(box, wxID_ANY);
    edit->Add(m_description, 0, wxEXPAND | wxALL, 3);
    // The control gets the static validate() together with this dialog as an untyped pointer. That
    // function casts it back to wdEditFilters, so exactly this type has to be passed.
    m_expression = new vnStatExpression(box, StatManager::inst(), "Expression:", wxString(), this,
                                        &wdEditFilters::validate,
                                        vnStatExpression::INSERT_DB_FIELDS | vnStatExpression::INSERT_FUNCTIONS);
    edit->Add(m_expression, 1, wxEXPAND | wxALL, 3);
    label("Type:");
    // The position in this list is the type number stored with a filter: 0, 1 and 2 in this order.
    // Reordering the entries would give stored definitions another type, and a new entry also
    // needs a wider range in setType().
    wxArrayString types;
    types.Add("Check Box");
    types.Add("Drop Down Box");
    types.Add("Button");
    m_type = new wxChoice(box, ID_TYPE, wxDefaultPosition, wxDefaultSize, types);
    m_type->SetSelection(0);
    edit->Add(m_type, 0, wxEXPAND | wxALL, 3);
    label("Type Data (separate with '|'):");
    m_typeData = new wxTextCtrl(box, wxID_ANY);
    edit->Add(m_typeData, 0, wxEXPAND | wxALL, 3);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    m_protected = new wxCheckBox(box, wxID_ANY, "&Protected");
    actions->Add(m_protected, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    actions->AddStretchSpacer();
    actions->Add(new wxButton(box, ID_NEW, "&New"), 0, wxALL, 3);
    auto* dup = new wxButton(box, ID_DUP, "&Dup");
    dup->SetToolTip("Duplicate this Filter");
    actions->Add(dup, 0, wxALL, 3);
    m_save = new wxButton(box, ID_SAVE, "&Save");
    actions->Add(m_save, 0, wxALL, 3);
    actions->Add(new wxButton(box, ID_REMOVE, "&Remove"), 0, wxALL, 3);
    edit->Add(actions, 0, wxEXPAND);
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    files->AddStretchSpacer();
    files->Add(new wxButton(box, ID_EXPORT, "&Export"), 0, wxALL, 3);
    files->Add(new wxButton(box, ID_IMPORT, "&Import"), 0, wxALL, 3);
    edit->Add(files, 0, wxEXPAND);
    row->Add(edit, 1, wxEXPAND | wxALL, 3);
    page->SetSizer(row);

    // The first handler can refuse a row change by clearing the flag it is given; the second one
    // loads the new row into the edit box. They are connected once all controls they touch exist.
    m_slots.addSlot(m_list->sigAllowRowChange.connect(new Slot_1_MemFunc<wdEditFilters, bool&>(
        &m_list->sigAllowRowChange, this, &wdEditFilters::lstChangeAllow)));
    m_slots.addSlot(m_list->sigRowChanged.connect(
        new Slot_1_MemFunc<wdEditFilters, int>(&m_list->sigRowChanged, this, &wdEditFilters::lstChange)));
}

void wdEditFilters::initDisplay(wxWindow* page)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* groups = new wxStaticBoxSizer(wxVERTICAL, page, "Filter Groups");
    wxWindow* groupsBox = groups->GetStaticBox();
    auto* sectionRow = new wxBoxSizer(wxHORIZONTAL);
    sectionRow->Add(new wxStaticText(groupsBox, wxID_ANY, "Section:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxArrayString sections;
    const Array<wxString> names = FilterManager::getSections();
    for (int i = 0; i < names.getCount(); ++i)
        sections.Add(names[i]);
    m_dispSection = new wxChoice(groupsBox, ID_DISP_SECTION, wxDefaultPosition, wxDefaultSize, sections);
    sectionRow->Add(m_dispSection, 1, wxEXPAND | wxALL, 3);
    groups->Add(sectionRow, 0, wxEXPAND);
    m_tree = new wxTreeCtrl(groupsBox, ID_TREE, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE);
    groups->Add(m_tree, 1, wxEXPAND | wxALL, 3);
    auto* groupButtons = new wxGridSizer(1, 3, 0, 0);
    groupButtons->Add(new wxButton(groupsBox, ID_NEW_GRP, "&New Group"), 0, wxEXPAND | wxALL, 3);
    groupButtons->Add(new wxButton(groupsBox, ID_REM_GRP, "&Remove Group"), 0, wxEXPAND | wxALL, 3);
    groupButtons->Add(new wxButton(groupsBox, ID_SAV_GRP, "&Save"), 0, wxEXPAND | wxALL, 3);
    groups->Add(groupButtons, 0, wxEXPAND);
    row->Add(groups, 2, wxEXPAND | wxALL, 3);

    auto* details = new wxStaticBoxSizer(wxVERTICAL, page, "Edit Group Details");
    wxWindow* box = details->GetStaticBox();
    auto label = [&](const wxString& text) { details->Add(new wxStaticText(box, wxID_ANY, text), 0, wxLEFT | wxTOP, 3); };
    label("Name:");
    m_grpName = new wxTextCtrl(box, wxID_ANY);
    details->Add(m_grpName, 0, wxEXPAND | wxALL, 3);
    label("Type:");
    // Here too the position is the stored number, the kind of a display group. treSelChanged()
    // accepts 0 to 2 and has to grow with this list.
    wxArrayString types;
    types.Add("Drop Down");
    types.Add("Static Box");
    types.Add("Horizontal");
    m_grpType = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, types);
    details->Add(m_grpType, 0, wxEXPAND | wxALL, 3);
    label("Columns:");
    m_grpColumns = new wxTextCtrl(box, wxID_ANY);
    details->Add(m_grpColumns, 0, wxEXPAND | wxALL, 3);

    auto* filters = new wxStaticBoxSizer(wxHORIZONTAL, box, "Filters");
    wxWindow* filtersBox = filters->GetStaticBox();
    m_available = new vnReportCtrl(filtersBox, "DisplayAvailableFilters");
    m_available->addColumn("Filter", wxString(), 375, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                           vnReportCtrl::ALIGN_LEFT, false);
    m_available->allowRowHighlight(true);
    m_available->drawGridLines(false);
    m_available->sort(0, true, false);
    filters->Add(m_available, 1, wxEXPAND | wxALL, 3);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    auto small = [&](int id, const wxString& text) {
        moves->Add(new wxButton(filtersBox, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL, 2);
    };
    moves->AddStretchSpacer();
    small(ID_FILTER_ADD, "-&>");
    small(ID_FILTER_REM, "&<-");
    moves->AddStretchSpacer();
    small(ID_FILTER_UP, "&Up");
    small(ID_FILTER_DN, "&Dn");
    moves->AddStretchSpacer();
    filters->Add(moves, 0, wxEXPAND);
    // This list has no sorting because its order is part of the group's data. The move buttons
    // also use the active row as an index into the names, which holds only while rows stay in the
    // order they were filled.
    m_grpFilters = new vnReportCtrl(filtersBox, "DisplayGroupFilters");
    m_grpFilters->addColumn("Filter", wxString(), 375, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_LEFT, false);
    m_grpFilters->allowRowHighlight(true);
    m_grpFilters->drawGridLines(false);
    filters->Add(m_grpFilters, 1, wxEXPAND | wxALL, 3);
    details->Add(filters, 1, wxEXPAND | wxALL, 3);
    details->Add(new wxButton(box, ID_SAV_GRP_EDIT, "Sa&ve"), 0, wxALIGN_RIGHT | wxALL, 3);
    row->Add(details, 3, wxEXPAND | wxALL, 3);
    page->SetSizer(row);

    // A section has to be chosen before resetDisplays(), which loads the layout and the available
    // filters of the selected one.
    if (m_dispSection->GetCount() > 0)
        m_dispSection->SetSelection(0);
    m_layoutChanged = false;
    m_groupListChanged = false;
    resetDisplays();
}

// Adds the node and then, by recursion, its sub-groups in their stored order, so a node with two
// sub-groups gives one item with two children. Returns the item of the node itself, which callers
// select or expand.
wxTreeItemId wdEditFilters::insertNode(const wxTreeItemId& parent, const FilterManager::st_filter_display& node)
{
    const wxTreeItemId item = m_tree->AppendItem(parent, node.name, -1, -1, new FilterDisplayTreeItemData(node));
    for (int i = 0; i < node.groups.getCount(); ++i)
        insertNode(item, node.groups[i]);
    return item;
}

// The reverse of insertNode(): copies the item's data into a node and reads the child items into
// its sub-groups, to any depth. The result is independent of the tree, so the item can be deleted
// afterwards. An invalid item gives a default node.
FilterManager::st_filter_display wdEditFilters::readItem(const wxTreeItemId& item) const
{
    FilterManager::st_filter_display node;
    const FilterDisplayTreeItemData* data = dataOf(m_tree, item);
    if (!data)
        return node;
    node.name = data->name;
    node.kind = data->type;
    node.columns = data->columns;
    node.filters = copyNames(data->filters);
    // GetFirstChild() and GetNextChild() keep their place in this cookie, so each level of the
    // recursion needs its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        node.groups.add(readItem(child));
    return node;
}

void wdEditFilters::resetDisplays()
{
    // Deleting and selecting items sends selection events. Unless they are silenced, the handlers
    // would ask about the old group in the middle of the rebuild.
    m_quietTree = true;
    if (m_tree->GetRootItem().IsOk())
        m_tree->DeleteAllItems();
    const wxString section = m_dispSection->GetStringSelection();
    FilterManager::st_filter_display top;
    FilterManager::inst()->getFilterDisplay(section, top);
    // A section without a named layout still gets a top group, so there is an item to hang new
    // groups on and for saveDisplay() to read.
    if (top.name.empty())
        top.name = "Root";
    // The tree's real root is hidden and serves as an anchor. The section's top group is its first
    // child, which is where saveDisplay() looks for it.
    const wxTreeItemId anchor = m_tree->AddRoot("Root", -1, -1, new FilterDisplayTreeItemData(top));
    insertNode(anchor, top);
    m_tree->ExpandAll();
    // The anchor is where a new group goes until the user picks one.
    if (!m_tree->GetSelection().IsOk())
        m_tree->SelectItem(anchor);
    m_quietTree = false;

    m_available->clear();
    m_available->Freeze();
    const Array<wxString> names = FilterManager::inst()->getFilters(section);
    for (int i = 0; i < names.getCount(); ++i)
    {
        m_available->addRow(i);
        m_available->setData(i, 0, names[i], names[i]);
    }
    m_available->Thaw();
    m_available->sort(0, true, false);
    m_available->setActiveRow(-1, false);
    m_available->Refresh();
}

// Reads the rows from top to bottom, so the order on screen becomes the order stored with the
// group.
Array<wxString> wdEditFilters::groupFilterNames()
{
    Array<wxString> names;
    for (int row = 0; row < m_grpFilters->getRowCount(); ++row)
        names.add(m_grpFilters->getDataIndex(row, 0));
    return names;
}

// Rebuilds the whole list from the names. "active" is the row to mark afterwards, with -1 for
// none. The caller sets m_groupListChanged, because loading a group fills the list too and is not
// an edit.
void wdEditFilters::fillGroupFilters(const Array<wxString>& names, int active)
{
    m_grpFilters->clear();
    m_grpFilters->Freeze();
    for (int i = 0; i < names.getCount(); ++i)
    {
        m_grpFilters->addRow(i);
        m_grpFilters->setData(i, 0, names[i], names[i]);
    }
    m_grpFilters->Thaw();
    m_grpFilters->setActiveRow(active, active >= 0);
    m_grpFilters->Refresh();
}

// Settles open edits of the group box and returns false when the user cancels. With no selected
// group there is nothing to compare, and the answer is true. After "No" the box keeps its text
// until another group is loaded over it.
bool wdEditFilters::checkSaveDisplayGrp()
{
    const FilterDisplayTreeItemData* data = dataOf(m_tree, m_tree->GetSelection());
    if (!data)
        return true;
    // Columns are compared as numbers, not as text: "3.7" in the box reads as 3 and equals a
    // stored 3, so no question comes up. The filter list is not compared; its buttons set
    // m_groupListChanged instead.
    if (m_grpName->GetValue() == data->name && m_grpType->GetSelection() == data->type &&
        readColumns(m_grpColumns->GetValue()) == data->columns && !m_groupListChanged)
        return true;
    const int answer = ask(this, "Save changes to this group item?", "Save Changes?", wxYES_NO | wxCANCEL);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        return saveDisplayGrp();
    return true;
}

// Writes the group box into the selected item's data and no further. The manager gets the layout
// later, when saveDisplay() reads the whole tree; m_layoutChanged records that this is still to be
// done.
bool wdEditFilters::saveDisplayGrp()
{
    const wxTreeItemId item = m_tree->GetSelection();
    FilterDisplayTreeItemData* data = dataOf(m_tree, item);
    if (!data)
        return true;
    data->name = m_grpName->GetValue();
    data->type = m_grpType->GetSelection();
    data->columns = readColumns(m_grpColumns->GetValue());
    data->filters = groupFilterNames();
    m_layoutChanged = true;
    m_groupListChanged = false;
    m_tree->SetItemText(item, data->name);
    m_tree->Refresh();
    return true;
}

// Hands the section's layout to the manager. The group box is settled first, because readItem()
// sees the item data and not the box. Returns false if the user cancels, and then nothing is
// handed over.
bool wdEditFilters::saveDisplay()
{
    if (!checkSaveDisplayGrp())
        return false;
    if (m_layoutChanged)
    {
        // Reading starts at the top group, not at the anchor, so the extra level that
        // resetDisplays() adds does not end up in the stored layout.
        wxTreeItemIdValue cookie;
        const wxTreeItemId top = m_tree->GetRootItem().IsOk()
                                     ? m_tree->GetFirstChild(m_tree->GetRootItem(), cookie)
                                     : wxTreeItemId();
        if (top.IsOk())
            FilterManager::inst()->setFilterDisplay(m_dispSection->GetStringSelection(), readItem(top));
        m_layoutChanged = false;
    }
    return true;
}

bool wdEditFilters::checkSaveDisplay()
{
    if (!m_layoutChanged)
        return true;
    // The open group is settled before the question about the section, so that its edits are part
    // of what is saved. A Cancel at either question returns false, and canClose() then keeps the
    // dialog open.
    if (!checkSaveDisplayGrp())
        return false;
    const int answer = ask(this, "Save changes to this section?", "Save Changes?", wxYES_NO | wxCANCEL);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        return saveDisplay();
    return true;
}

void wdEditFilters::cmbChange(wxCommandEvent&)
{
    resetDisplays();
}

void wdEditFilters::treSelChanging(wxTreeEvent& event)
{
    if (m_quietTree)
        return;
    // While this event runs the old group is still the selected one, so the box and the item that
    // are compared belong together. The veto keeps the old selection.
    if (!checkSaveDisplayGrp())
        event.Veto();
}

void wdEditFilters::treSelChanged(wxTreeEvent& event)
{
    if (m_quietTree)
        return;
    const FilterDisplayTreeItemData* data = dataOf(m_tree, event.GetItem());
    if (!data)
        return;
    // Whatever was in the box is replaced here; the question about it was asked in
    // treSelChanging().
    m_grpName->SetValue(data->name);
    m_grpColumns->SetValue(wxString::Format("%d", data->columns));
    if (data->type >= 0 && data->type <= 2)
        m_grpType->SetSelection(data->type);
    fillGroupFilters(data->filters, -1);
    // The list now equals the item's names again, so the mark left by edits of the group shown
    // before must go.
    m_groupListChanged = false;
}

void wdEditFilters::treDragBegin(wxTreeEvent& event)
{
    m_dragged = event.GetItem();
    // wxWidgets starts a tree drag only if the handler allows it.
    event.Allow();
}

void wdEditFilters::treDragEnd(wxTreeEvent& event)
{
    // The remembered item is cleared before the move, which deletes that item; a stale id must not
    // be left behind.
    const wxTreeItemId dragged = m_dragged;
    m_dragged = wxTreeItemId();
    moveGroup(dragged, event.GetItem());
}

void wdEditFilters::moveGroup(const wxTreeItemId& dragged, const wxTreeItemId& target)
{
    // A group cannot become a sub-group of itself or of one of its own sub-groups, and the
    // hidden anchor takes no groups beside the top one.
    if (!dragged.IsOk() || !target.IsOk() || dragged == m_tree->GetRootItem() || target == m_tree->GetRootItem() ||
        isWithin(m_tree, target, dragged))
        return;
    // The subtree is copied under the target first and the original deleted afterwards. It becomes
    // the target's last sub-group, so dropping a group on its own parent moves it to the end.
    const FilterManager::st_filter_display node = readItem(dragged);
    const wxTreeItemId moved = insertNode(target, node);
    // The selection may go with the dragged subtree; the box then stands for nothing.
    const bool selectionGoes = isWithin(m_tree, m_tree->GetSelection(), dragged);
    m_quietTree = true;
    m_tree->Delete(dragged);
    if (selectionGoes)
        m_tree->Unselect();
    m_quietTree = false;
    // The quiet flag is off again, so selecting the moved group runs the normal handlers and loads
    // it into the box.
    m_tree->ExpandAllChildren(moved);
    m_tree->SelectItem(moved);
    m_layoutChanged = true;
}

void wdEditFilters::btnNewGrp(wxCommandEvent&)
{
    // Asking before anything is inserted means that a Cancel leaves the tree as it was.
    if (!checkSaveDisplayGrp())
        return;
    const wxTreeItemId selected = m_tree->GetSelection();
    if (!selected.IsOk())
        return;
    FilterManager::st_filter_display node;
    node.name = "New Group";
    node.kind = 0;
    node.columns = 1;
    // The new group goes under the selected one as its last sub-group. Selecting it below loads it
    // into the box, ready to be named.
    const wxTreeItemId item = insertNode(selected, node);
    if (selected != m_tree->GetRootItem())
        m_tree->Expand(selected);
    m_layoutChanged = true;
    m_tree->SelectItem(item);
}

void wdEditFilters::btnRemGrp(wxCommandEvent&)
{
    const wxTreeItemId selected = m_tree->GetSelection();
    const FilterDisplayTreeItemData* data = dataOf(m_tree, selected);
    if (!data)
        return;
    // The anchor and the section's top group hold the layout together; they stay.
    const wxTreeItemId parent = m_tree->GetItemParent(selected);
    if (selected == m_tree->GetRootItem() || parent == m_tree->GetRootItem())
    {
        bell()();
        return;
    }
    if (ask(this, "Are you certain you want to remove the group '" + data->name + "'?", "Confirm Removal",
            wxYES_NO | wxICON_WARNING) != wxYES)
        return;
    {
        // Deleting the selection leaves the tree without one; nothing of the box is asked.
        m_quietTree = true;
        m_tree->Delete(selected);
        m_tree->Unselect();
        m_quietTree = false;
    }
    // The parent was fetched before the deletion, since a deleted item can no longer be asked for
    // it. Selecting it loads its data into the box, and no save question comes up because the tree
    // has no selection at that moment.
    if (parent.IsOk())
    {
        m_tree->SelectItem(parent);
        m_layoutChanged = true;
    }
}

void wdEditFilters::btnSavGrp(wxCommandEvent&)
{
    // Saves the section's whole layout to the manager, unlike btnSavGrpEdit(), which stores the
    // box in its tree item.
    saveDisplay();
}

void wdEditFilters::btnFilterAdd(wxCommandEvent&)
{
    const int active = m_available->getActiveRow();
    if (active < 0 || active >= m_available->getRowCount())
    {
        bell()();
        return;
    }
    Array<wxString> names = groupFilterNames();
    names.add(m_available->getDataIndex(active, 0));
    // The new name goes to the end and becomes the active row: added to two names it is row 2, so
    // the move buttons act on it at once.
    fillGroupFilters(names, names.getCount() - 1);
    m_groupListChanged = true;
}

void wdEditFilters::btnFilterRem(wxCommandEvent&)
{
    const int active = m_grpFilters->getActiveRow();
    if (active < 0 || active >= m_grpFilters->getRowCount())
    {
        bell()();
        return;
    }
    Array<wxString> names = groupFilterNames();
    names.removeAt(active);
    // No row is active afterwards, so a second click rings the bell instead of removing the next
    // filter.
    fillGroupFilters(names, -1);
    m_groupListChanged = true;
}

void wdEditFilters::btnFilterMvUp(wxCommandEvent&)
{
    const int active = m_grpFilters->getActiveRow();
    // The first row has nothing above it, so 0 is refused along with "no active row".
    if (active <= 0 || active >= m_grpFilters->getRowCount())
    {
        bell()();
        return;
    }
    Array<wxString> names = groupFilterNames();
    // With A, B, C and row 2 active the result is A, C, B with row 1 active. The mark follows the
    // filter, so repeated clicks carry it further up.
    std::swap(names[active - 1], names[active]);
    fillGroupFilters(names, active - 1);
    m_groupListChanged = true;
}

void wdEditFilters::btnFilterMvDn(wxCommandEvent&)
{
    const int active = m_grpFilters->getActiveRow();
    // The last row is refused as well: in a list of three, row 2 gives 2 + 1 >= 3.
    if (active < 0 || active + 1 >= m_grpFilters->getRowCount())
    {
        bell()();
        return;
    }
    Array<wxString> names = groupFilterNames();
    std::swap(names[active], names[active + 1]);
    fillGroupFilters(names, active + 1);
    m_groupListChanged = true;
}

void wdEditFilters::btnSavGrpEdit(wxCommandEvent&)
{
    // Changes just the tree item; the layout reaches the manager through saveDisplay().
    saveDisplayGrp();
}

// Rebuilds the list from the manager's definitions. The section and name in the edit box decide
// which row becomes active again, so after a save the mark is on the saved filter.
void wdEditFilters::refreshFilters()
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    FilterManager* manager = FilterManager::inst();
    m_list->clear();
    m_list->Freeze();
    int id = 0;
    int activeId = -1;
    const Array<wxString> sections = FilterManager::getSections();
    for (int s = 0; s < sections.getCount(); ++s)
    {
        const Array<wxString> names = manager->getFilters(sections[s]);
        for (int n = 0; n < names.getCount(); ++n)
        {
            // Unprotected filters get the colour mark and protected ones plain text. It goes into
            // the visible columns alone; with it in the key columns, lookups by name would no
            // longer match.
            const wxString prefix = manager->getFilterProtected(sections[s], names[n]) ? wxString() : wxString(kColour);
            m_list->addRow(id);
            m_list->setData(id, COL_SECTION_KEY, sections[s], sections[s]);
            m_list->setData(id, COL_NAME_KEY, names[n], names[n]);
            m_list->setData(id, COL_SECTION, prefix + sections[s], prefix + sections[s]);
            m_list->setData(id, COL_NAME, prefix + names[n], prefix + names[n]);
            if (sections[s] == section && names[n] == name)
                activeId = id;
            ++id;
        }
    }
    m_list->Thaw();
    m_list->sort(COL_SECTION, true, false);
    m_list->sort(COL_NAME, true, true);
    if (activeId >= 0)
    {
        // The row of the edit box's own definition; no question, nothing to show anew.
        m_list->setActiveRowID(activeId, true);
    }
    m_list->Refresh();
}

// Empties the box for a new definition and unlocks the fields that a loaded or saved one had
// locked. The chosen section stays. No list row is active afterwards, so saved() compares the new
// name with the rows of the list.
void wdEditFilters::resetFilters()
{
    m_name->SetValue(wxString());
    m_expression->setExpression(wxString());
    m_description->SetValue(wxString());
    m_typeData->SetValue(wxString());
    m_protected->SetValue(false);
    m_section->Enable(true);
    m_name->Enable(true);
    m_expression->Enable(true);
    m_description->Enable(true);
    m_protected->Enable(true);
    m_save->Enable(true);
    setType(0);
    m_name->SetFocus();
    m_list->setActiveRow(-1, false);
}

// The type to store. For a filter loaded with type 5 the choice stands at entry 0, but this
// returns 5, so changed() sees no edit and a save writes the 5 back.
int wdEditFilters::typeOf() const
{
    const int selection = m_type->GetSelection();
    // An unlisted number shows as "Check Box" and stays until another entry is chosen.
    if (selection == 0 && m_unlistedType >= 0)
        return m_unlistedType;
    return selection < 0 ? 0 : selection;
}

void wdEditFilters::setType(int type)
{
    // These bounds match the three entries of the type choice. A listed type clears the number
    // kept from an earlier filter, which typeOf() would otherwise still return for "Check Box".
    if (type >= 0 && type <= 2)
    {
        m_unlistedType = -1;
        m_type->SetSelection(type);
    }
    else
    {
        m_unlistedType = type;
        m_type->SetSelection(0);
    }
}

void wdEditFilters::selectSection(const wxString& section)
{
    // The match is case-sensitive. A section that is not in the list leaves the selection as it
    // was.
    const int index = m_section->FindString(section, true);
    if (index != wxNOT_FOUND)
        m_section->SetSelection(index);
}

// Compares the box field by field with the definition stored under its section and name. No copy
// from load time is kept, so right after a save the box counts as unchanged.
bool wdEditFilters::changed()
{
    const wxString expression = m_expression->getExpression();
    // An empty name together with an empty expression means an unused box. btnRem() empties both
    // for this reason.
    if (m_name->GetValue().empty() && expression.empty())
        return false;
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    FilterManager* manager = FilterManager::inst();
    return expression != manager->getFilterExpr(section, name) ||
           m_description->GetValue() != manager->getFilterDescription(section, name) ||
           m_protected->GetValue() != manager->getFilterProtected(section, name) ||
           typeOf() != manager->getFilterType(section, name) ||
           m_typeData->GetValue() != manager->getFilterData(section, name);
}

// True means the caller may replace the contents of the box: nothing was changed, the user gave
// the changes up, or they were saved. A failed save returns false, so the text that needs
// correcting is not lost.
bool wdEditFilters::askSave()
{
    if (!changed())
        return true;
    const int answer = ask(this, "Save changes to this filter?", "Save Changes?", wxYES_NO | wxCANCEL);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        return saved();
    return true;
}

bool wdEditFilters::validate(void* dialog)
{
    // The callback of the expression control. The user asked for a check there, so success is
    // reported as well.
    return static_cast<wdEditFilters*>(dialog)->validate(true);
}

// Checks name, expression and syntax in this order and reports the first failure. With showValid
// false a success is silent, as saved() needs it.
bool wdEditFilters::validate(bool showValid)
{
    if (m_name->GetValue().empty())
    {
        error(this, "You must enter a valid name.", "Invalid Expression");
        return false;
    }
    const wxString expression = m_expression->getExpression();
    if (expression.empty())
    {
        error(this, "You must enter an expression", "Invalid Expression");
        return false;
    }
    if (!FilterManager::inst()->validFilterExpr(m_section->GetStringSelection(), expression))
    {
        error(this, "Expression is NOT valid!", "Invalid Expression");
        return false;
    }
    if (showValid)
        ask(this, "Expression is valid.", "Valid Expression", wxOK | wxICON_INFORMATION);
    return true;
}

// Validates the box, settles name clashes and stores the definition. On false nothing has been
// stored, and the user has either seen an error or declined to overwrite.
bool wdEditFilters::saved(const wxString&)
{
    if (!validate(false))
        return false;
    const wxString section = m_section->GetStringSelection();
    if (section.empty())
    {
        // A definition without a section would be stored where no list shows it.
        error(this, "You must choose a section.", "Unable to Save");
        return false;
    }
    const wxString name = m_name->GetValue();
    const wxString expression = m_expression->getExpression();
    const wxString description = m_description->GetValue();
    const int type = typeOf();
    const wxString data = m_typeData->GetValue();
    const bool isProtected = m_protected->GetValue();
    FilterManager* manager = FilterManager::inst();

    const int active = m_list->getActiveRow();
    // If the active row has the same name, the user is saving the filter that was opened, and no
    // question is needed. The comparison uses the key column, as the visible one may start with
    // the colour mark.
    if (active < 0 || m_list->getDataIndex(active, COL_NAME_KEY) != name)
    {
        for (int row = 0; row < m_list->getRowCount(); ++row)
        {
            if (m_list->getDataIndex(row, COL_NAME_KEY) != name)
                continue;
            if (ask(this, "A filter with this name already exists.  Do you want to overwrite it?",
                    "Overwrite Existing?", wxYES_NO | wxICON_QUESTION) != wxYES)
                return false;
            // Consent to overwrite is not enough here if the stored definition is protected: the
            // box must also be marked as protected.
            if (!isProtected && manager->getFilterProtected(section, name))
            {
                error(this, "You cannot overwrite a protected filter!", "Unable to Save");
                return false;
            }
        }
    }
    manager->addFilter(section, name, description, expression, type, data, isProtected);
    // The list is built from the manager, so it can be refreshed only after addFilter(). Section
    // and name are then locked, as further edits belong to the stored definition; New and Dup
    // unlock them.
    refreshFilters();
    m_section->Enable(false);
    m_name->Enable(false);
    return true;
}

void wdEditFilters::lstChangeAllow(bool& allow)
{
    // The flag is only ever cleared, so a refusal that is already in it stays.
    if (!askSave())
        allow = false;
}

// Loads the definition of the newly active row into the box. Edits there have to be settled
// before, which lstChangeAllow() does.
void wdEditFilters::lstChange(int row)
{
    if (row < 0 || row >= m_list->getRowCount())
        return;
    const wxString section = m_list->getDataIndex(row, COL_SECTION_KEY);
    const wxString name = m_list->getDataIndex(row, COL_NAME_KEY);
    // The row already stands for what the box shows. Loading it again would overwrite what the
    // user has typed since.
    if (section == m_section->GetStringSelection() && name == m_name->GetValue())
        return;
    FilterManager* manager = FilterManager::inst();
    const bool isProtected = manager->getFilterProtected(section, name);
    selectSection(section);
    m_name->SetValue(name);
    m_expression->setExpression(manager->getFilterExpr(section, name));
    m_description->SetValue(manager->getFilterDescription(section, name));
    setType(manager->getFilterType(section, name));
    m_typeData->SetValue(manager->getFilterData(section, name));
    m_protected->SetValue(isProtected);
    // The name of a stored filter cannot be edited in place; Dup unlocks it for a copy. The
    // section is locked as well if the filter is protected.
    m_name->Enable(false);
    m_section->Enable(!isProtected);
}

void wdEditFilters::btnNew(wxCommandEvent&)
{
    if (askSave())
        resetFilters();
}

void wdEditFilters::btnDup(wxCommandEvent&)
{
    // The fields keep their contents as the starting point of the copy. Nothing is stored until
    // Save, and the copy starts unprotected even if the original is protected.
    if (!askSave())
        return;
    m_section->Enable(true);
    m_name->Enable(true);
    m_name->SetFocus();
    m_protected->SetValue(false);
}

void wdEditFilters::btnSav(wxCommandEvent&)
{
    saved();
}

void wdEditFilters::btnRem(wxCommandEvent&)
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    if (ask(this, "Are you sure you want to remove the filter '" + name + "'?", "Remove Filter?",
            wxYES_NO | wxICON_QUESTION) == wxYES)
        FilterManager::inst()->remFilter(section, name);
    // With name and expression empty, changed() returns false, so btnNew() clears the box without
    // a save question. The list is refreshed last, when the box no longer names a filter to mark.
    m_name->SetValue(wxString());
    m_expression->setExpression(wxString());
    wxCommandEvent none;
    btnNew(none);
    refreshFilters();
}

// Writes the definition that the manager holds for the section and name in the box, so edits not
// yet saved are not exported. The protected flag is not among the values written.
void wdEditFilters::exportTo(const wxString& path)
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    FilterManager* manager = FilterManager::inst();
    Options::setString(kGroup, "Section", section, path);
    Options::setString(kGroup, "Filter", name, path);
    Options::setString(kGroup, "Description", manager->getFilterDescription(section, name), path);
    Options::setString(kGroup, "Expression", encodeBreaks(manager->getFilterExpr(section, name)), path);
    Options::setInteger(kGroup, "Type", manager->getFilterType(section, name), path);
    Options::setString(kGroup, "Data", encodeBreaks(manager->getFilterData(section, name)), path);
}

void wdEditFilters::btnExp(wxCommandEvent&)
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    // An empty stored expression means there is no definition to export, for example when the box
    // holds a new filter that was never saved.
    if (FilterManager::inst()->getFilterExpr(section, name).empty())
    {
        bell()();
        return;
    }
    wxFileDialog dialog(this, "Choose File to Export", Options::getAppDirectory(), section + "-" + name + ".vn4filt",
                        kWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    exportTo(dialog.GetPath());
}

void wdEditFilters::importFrom(const wxString& path)
{
    // All values are read before the box is touched, so a file that is turned down leaves the
    // current contents alone. A missing section is the sign of a file that is no filter
    // definition.
    const wxString section = Options::getString(kGroup, "Section", wxString(), path);
    const wxString name = Options::getString(kGroup, "Filter", wxString(), path);
    const wxString description = Options::getString(kGroup, "Description", wxString(), path);
    const wxString expression = decodeBreaks(Options::getString(kGroup, "Expression", wxString(), path));
    const int type = Options::getInteger(kGroup, "Type", 0, path);
    const wxString data = decodeBreaks(Options::getString(kGroup, "Data", wxString(), path));
    if (section.empty())
    {
        error(this, "This file does not contain a valid filter definition.", "Invalid Filter");
        return;
    }
    wxCommandEvent none;
    btnNew(none);
    selectSection(section);
    m_name->SetValue(name);
    m_expression->setExpression(expression);
    m_description->SetValue(description);
    // A type number beyond the listed entries is kept by setType() and is written back on a save.
    setType(type);
    m_typeData->SetValue(data);
}

void wdEditFilters::btnImp(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Choose File to Import", Options::getAppDirectory(), wxString(), kWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    importFrom(dialog.GetPath());
}

void wdEditFilters::cmbType(wxCommandEvent&)
{
    // A choice made by the user replaces the unlisted number; from here on typeOf() returns the
    // selection. The type data field is usable for every type but "Check Box".
    m_unlistedType = -1;
    m_typeData->Enable(m_type->GetSelection() != 0);
}

// Settles the open filter first and the display layout second. Returns false if the user cancels
// or a save fails, and shows the page concerned so that the user sees what is still open.
bool wdEditFilters::canClose(wxString& message, wxString& caption)
{
    if (changed())
    {
        // The page is switched before the question, so the user can see the filter that it is
        // about.
        m_pages->selectPageByTitle("Filters", false);
        const int answer = ask(this, "Would you like to save your changes to this filter?", "Save Changes",
                               wxYES_NO | wxCANCEL | wxICON_QUESTION);
        if (answer == wxCANCEL)
            return false;
        if (answer == wxYES)
        {
            if (!saved())
            {
                // saved() has already told the user why it failed, or the user declined to
                // overwrite, so the message stays empty.
                caption = "Unable to Save Filter";
                message = wxString();
                return false;
            }
            if (!checkSaveDisplay())
            {
                m_pages->selectPageByTitle("Display Settings", false);
                return false;
            }
            // Runs after both parts have been settled, so a layout saved just above is included.
            FilterManager::inst()->saveFilters(false);
            return true;
        }
    }
    // Reached when the filter box has no changes or the user answered "No" to saving them. The
    // layout is still asked about separately.
    if (checkSaveDisplay())
        return true;
    m_pages->selectPageByTitle("Display Settings", false);
    return false;
}

void wdEditFilters::btnOK(wxCommandEvent&)
{
    wxString message;
    wxString caption;
    if (!canClose(message, caption))
        return;
    {
        // The notice disappears at the end of this block, before the dialog closes.
        wxBusyInfo info("Saving information...", this);
        FilterManager::inst()->saveFilters(false);
    }
    EndModal(wxID_OK);
}

void wdEditFilters::btnCancel(wxCommandEvent&)
{
    // Closes without calling canClose(), so this handler asks no save question.
    EndModal(wxID_CANCEL);
}
