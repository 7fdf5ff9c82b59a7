/*
 * Edits popup groups that are laid out as a grid of stats against table positions. The page keeps
 * a simple list, rows, with one entry per stat or horizontal line, and together with the settings
 * controls that list is the source from which the whole group is regenerated after an edit.
 * loadGroup turns a stored group into rows and control values, buildGroup turns them back into
 * cells, and populateGroupEditor shows the result and writes it into the shared
 * hepPlayerGroups::m_groups. The two conversions must agree on cell order. init creates the
 * controls, so it has to run before anything else is called.
 */
#include "Gui/HudEditor/hepPopups.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Gui/HudEditor/hepPlayerGroups.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorDisplay.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "Gui/HudEditor/vnGroupEditorList.h"
#include "Gui/WindowDialogUserInput.h"

// The text stored in popupDesc for groups made here. A non-empty popupDesc is what makes
// refreshGroupList show a group on this page, and an empty one marks a freeform group, so this
// must not become empty.
const wxString hepPopups::kDescription = "Grid: Positions";
// Index p means the same position in this table, in kPositionHeadings and in positionBoxes, so all
// three have to be reordered together. Index 2, for example, is POSITION_EP, the heading "EP" and
// the "Early" box.
const int hepPopups::kPositionCodes[6] = {LayoutManager::POSITION_SB, LayoutManager::POSITION_BB,
                                          LayoutManager::POSITION_EP, LayoutManager::POSITION_MP,
                                          LayoutManager::POSITION_CO, LayoutManager::POSITION_BTN};
const char* const hepPopups::kPositionHeadings[6] = {"SB", "BB", "EP", "MP", "CO", "BTN"};

// Checkboxes and sliders are matched with wxID_ANY because init creates them without ids of their
// own. Another checkbox or slider added to this page would therefore also end up in chkChanged or
// sldChanged.
wxBEGIN_EVENT_TABLE(hepPopups, wxPanel)
    EVT_BUTTON(hepPopups::ID_NEW, hepPopups::btnNew)
    EVT_BUTTON(hepPopups::ID_DELETE, hepPopups::btnDelete)
    EVT_BUTTON(hepPopups::ID_DRIVE, hepPopups::btnDrive)
    EVT_BUTTON(hepPopups::ID_ADD_STAT, hepPopups::btnAddStat)
    EVT_BUTTON(hepPopups::ID_ADD_HORZ, hepPopups::btnAddHorz)
    EVT_BUTTON(hepPopups::ID_CONVERT, hepPopups::btnConvert)
    EVT_BUTTON(hepPopups::ID_UP, hepPopups::btnMoveItemUp)
    EVT_BUTTON(hepPopups::ID_DOWN, hepPopups::btnMoveItemDown)
    EVT_BUTTON(hepPopups::ID_DELETE_ITEM, hepPopups::btnDeleteItem)
    EVT_MENU(hepPopups::ID_MENU_IMPORT, hepPopups::menuImport)
    EVT_MENU(hepPopups::ID_MENU_EXPORT, hepPopups::menuExport)
    EVT_TEXT(hepPopups::ID_NAME, hepPopups::txtChanged)
    EVT_CHECKBOX(wxID_ANY, hepPopups::chkChanged)
    EVT_COMMAND_SCROLL(wxID_ANY, hepPopups::sldChanged)
wxEND_EVENT_TABLE()

namespace
{
// Serves both as the stat value that marks a line row and as the name of the special cell written
// for it. buildGroup, loadGroup, populateList and rptItemRowChanged compare against it, so groups
// already stored under this name depend on the exact text.
const char* const kHorizontalLine = "Horizontal Line";

// Every cell starts from these values; the colour ranges are left alone.
void prvPopulateStat(LayoutManager::group_item_info& cell, const wxString& text)
{
    cell.name = text;
    cell.type = LayoutManager::ITEM_STAT;
    cell.font = LayoutManager::font_info();
    cell.font.faceName = "Geneva";
    cell.font.pointSize = 10;
    cell.font.family = wxFONTFAMILY_DEFAULT;
    cell.font.style = wxFONTSTYLE_NORMAL;
    cell.font.weight = 400;
    cell.font.underlined = false;
    cell.colorFore = wxColour(255, 255, 255);
    cell.colorBack = wxColour(0, 0, 0);
    cell.decimals = 0;
    cell.prefix.clear();
    cell.prefixColor = wxColour();
    cell.suffix.clear();
    cell.suffixColor = wxColour();
    cell.align = 0;
    cell.popup.clear();
    cell.percent = LayoutManager::TIMES_OPPS_NONE;
    cell.minOpps = 0;
    cell.maxOpps = 0;
    cell.transBack = true;
    cell.positionType = LayoutManager::POSITION_ALL;
    cell.hasPosition = LayoutManager::HAS_POSITION_NA;
    cell.numBetsInPot = LayoutManager::BETS_IN_POT_ANY;
    cell.gridSpan = 1;
}

// Text cells carry their text in the name behind a "_TXT:" prefix, so "SB" is stored as "_TXT:SB".
// The type is set after prvPopulateStat, which would otherwise leave the cell marked as a stat.
LayoutManager::group_item_info textCell(const wxString& text, const wxColour& colour)
{
    LayoutManager::group_item_info cell;
    prvPopulateStat(cell, "_TXT:" + text);
    cell.type = LayoutManager::ITEM_TEXT;
    cell.colorFore = colour;
    return cell;
}

// Makes the special cells that structure the grid: the horizontal line and the "New Line" that
// ends a stat row. loadGroup tells the two apart by name.
LayoutManager::group_item_info lineCell(const wxString& text)
{
    LayoutManager::group_item_info cell;
    prvPopulateStat(cell, text);
    cell.type = LayoutManager::ITEM_SPECIAL;
    return cell;
}

// Adds the ranges one by one to a new array in the same order. Used in both directions, from row
// to cell in buildGroup and from cell to row in loadGroup.
Array<LayoutManager::cond_fmt> copyRanges(const Array<LayoutManager::cond_fmt>& ranges)
{
    Array<LayoutManager::cond_fmt> out;
    for (const LayoutManager::cond_fmt& range : ranges)
        out.add(range);
    return out;
}

// Undoes the prefix of textCell by dropping its five characters, so "_TXT:BTN" gives "BTN". A name
// without the prefix is returned unchanged.
wxString cellText(const LayoutManager::group_item_info& cell)
{
    return cell.name.StartsWith("_TXT:") ? cell.name.Mid(5) : cell.name;
}

int box(const wxString& message, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, 0, 0, wxString(), wxString(), wxString(),
                           wxString());
}
} // namespace

// Runs the rebuild that propItemChanged asked for. The page may have been destroyed by then, so
// the token is tested before m_page is touched. The in-place flag keeps the rebuild from
// activating the item row again.
void hepPopups::PostPopulate::execute()
{
    if (m_alive.expired())
        return;
    m_page->inPlace = true;
    m_page->populateGroupEditor();
    m_page->inPlace = false;
}

// The token belongs to the page, and the grid is a descendant window of that page, so an expired
// token means m_grid must not be used either.
void hepPopups::GuiExecutorSetActiveRow::execute()
{
    if (m_alive.expired())
        return;
    m_grid->setActiveRow(m_row, false, false, true);
}

// The owner must not be null, as it is dereferenced here to tie the two pages together. No
// controls exist until init has run.
hepPopups::hepPopups(wxWindow* parent, hepPlayerGroups* owner)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL)
    , m_owner(owner)
{
    owner->popupsPage = this;
}

hepPopups::~hepPopups()
{
    // Disconnected first, because the child controls that emit these signals are destroyed only
    // later, in the base class destructor, when the handlers' object is already gone.
    m_slots.disconnectAll();
    // The link is cleared only while it still points at this page, so a different page that has
    // since been tied to the owner keeps its link.
    if (m_owner && m_owner->popupsPage == this)
        m_owner->popupsPage = nullptr;
    rows.release();
}

// Builds the page as nested splitters: the group list beside the settings, the rows with their
// properties below, and the preview on the right. The first fill comes last, since it reads nearly
// every control and the handlers are connected by then.
void hepPopups::init()
{
    auto* horz = new vnResizer(this, wxID_ANY, wxHORIZONTAL, 0, "HudEditorPopupsHorz");
    auto* left = new vnResizer(horz, wxID_ANY, wxVERTICAL, 0, "HudEditorPopupsLeft");
    auto* topGroups = new vnResizer(left, wxID_ANY, wxHORIZONTAL, 0, "HudEditorPopupsTopGroups");

    // The group list.
    auto* listPane = new wxPanel(topGroups);
    newButton = new wxButton(listPane, ID_NEW, "New Group");
    deleteButton = new wxButton(listPane, ID_DELETE, "Delete");
    driveButton = new vnImageButton(listPane, ID_DRIVE, BitmapManager::inst().getBitmap("Icons/drive.png"), false);
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listButtons->Add(newButton, 0, wxRIGHT, 3);
    listButtons->Add(deleteButton, 0, wxRIGHT, 3);
    listButtons->Add(driveButton, 0, wxALIGN_CENTER_VERTICAL);
    groupGrid = new vnReportCtrl(listPane, "RPT-HudEditorPopupGroups");
    groupGrid->addColumn("Group", "Group", 100, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                         vnReportCtrl::ALIGN_LEFT, true);
    groupGrid->allowRowHighlight(true);
    auto* listSizer = new wxBoxSizer(wxVERTICAL);
    listSizer->Add(listButtons, 0, wxALL, 3);
    listSizer->Add(groupGrid, 1, wxEXPAND);
    listPane->SetSizer(listSizer);

    // The group settings.
    settingsPane = new wxPanel(topGroups);
    auto* form = new wxFlexGridSizer(2, 2, 5, 5);
    form->AddGrowableCol(1);
    form->Add(new wxStaticText(settingsPane, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameText = new wxTextCtrl(settingsPane, ID_NAME);
    // Never shown. It holds the single entry kDescription, and its selected string is what
    // buildGroup and btnNew write into popupDesc.
    descriptionChoice = new wxChoice(settingsPane, wxID_ANY);
    descriptionChoice->Append(kDescription);
    descriptionChoice->SetSelection(0);
    descriptionChoice->Hide();
    nameRow->Add(nameText, 1, wxEXPAND);
    nameRow->Add(descriptionChoice, 0);
    form->Add(nameRow, 1, wxEXPAND);
    form->Add(new wxStaticText(settingsPane, wxID_ANY, "Background:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);
    backgroundBox = new vnColorBox(settingsPane, wxID_ANY, wxColour(0, 0, 0));
    // The slider runs from clear to solid while the group stores translucency, so the value is
    // mirrored in both directions: slider 80 is stored as 20, and 20 is loaded back as 80.
    translucencySlider = new wxSlider(settingsPane, wxID_ANY, 50, 0, 100);
    backRow->Add(backgroundBox, 0, wxALIGN_CENTER_VERTICAL);
    backRow->AddSpacer(5);
    backRow->Add(new wxStaticText(settingsPane, wxID_ANY, "Clear"), 0, wxALIGN_CENTER_VERTICAL);
    backRow->Add(translucencySlider, 1, wxALIGN_CENTER_VERTICAL);
    backRow->Add(new wxStaticText(settingsPane, wxID_ANY, "Solid"), 0, wxALIGN_CENTER_VERTICAL);
    form->Add(backRow, 1, wxEXPAND);
    auto* positions = new wxStaticBoxSizer(wxVERTICAL, settingsPane, "Positions Settings");
    auto* positionGrid = new wxGridSizer(2, 3, 3, 3);
    // Listed in the order of kPositionCodes. Only the placement in the sizer below differs from
    // it.
    const char* const labels[6] = {"Small Blind", "Big Blind", "Early", "Middle", "Cut Off", "Button"};
    for (int i = 0; i < 6; ++i)
    {
        positionBoxes[i] = new wxCheckBox(positions->GetStaticBox(), wxID_ANY, labels[i]);
        positionBoxes[i]->SetValue(true);
    }
    // Two rows of three: SB, EP, CO over BB, MP, BTN.
    for (int i : {0, 2, 4, 1, 3, 5})
        positionGrid->Add(positionBoxes[i], 0);
    positions->Add(positionGrid, 0, wxALL, 3);
    timesChoice = new wxChoice(positions->GetStaticBox(), wxID_ANY);
    // The index of the chosen entry is cast straight to times_opps_e in buildGroup and set back
    // from the cell in loadGroup, so the order of these texts has to follow that enum.
    for (const char* text : {"Do Not Show", "Both", "Times Only", "Opportunities Only"})
        timesChoice->Append(text);
    timesChoice->SetSelection(1);
    positions->Add(timesChoice, 0, wxTOP, 10);
    auto* settingsSizer = new wxBoxSizer(wxVERTICAL);
    settingsSizer->Add(form, 0, wxEXPAND | wxALL, 3);
    settingsSizer->AddSpacer(5);
    settingsSizer->Add(positions, 0, wxEXPAND | wxALL, 3);
    settingsPane->SetSizer(settingsSizer);

    // The rows.
    auto* rowPanel = new wxPanel(left);
    auto* stats = new vnResizer(rowPanel, wxID_ANY, wxHORIZONTAL, 0, "PopupStats");
    auto* itemPane = new wxPanel(stats);
    itemGrid = new vnReportCtrl(itemPane, "RPT-HudEditorPopupStats");
    itemGrid->addColumn("Type", "Type of Item", 50, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                        vnReportCtrl::ALIGN_CENTER, false);
    itemGrid->addColumn("Item", "Item", 140, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, true);
    itemGrid->allowRowHighlight(true);
    auto imageButton = [itemPane](int id, const char* picture, const char* disabled) {
        auto* button = new vnImageButton(itemPane, id, BitmapManager::inst().getBitmap(picture), false);
        button->setImageDisabled(BitmapManager::inst().getBitmap(disabled));
        return button;
    };
    upButton = imageButton(ID_UP, "Icons/arrow_up.png", "Icons/arrow_up_dis.png");
    downButton = imageButton(ID_DOWN, "Icons/arrow_down.png", "Icons/arrow_down_dis.png");
    deleteItemButton = imageButton(ID_DELETE_ITEM, "Icons/sml_del.png", "Icons/sml_del_disabled.png");
    auto* moves = new wxBoxSizer(wxVERTICAL);
    moves->Add(upButton, 0);
    moves->Add(downButton, 0);
    moves->AddSpacer(5);
    moves->Add(deleteItemButton, 0);
    auto* itemSizer = new wxBoxSizer(wxHORIZONTAL);
    itemSizer->Add(itemGrid, 1, wxEXPAND);
    itemSizer->Add(moves, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    itemPane->SetSizer(itemSizer);
    auto* propertyPane = new wxPanel(stats);
    itemProperties = new vnGroupEditorItemProperties(propertyPane);
    auto* propertySizer = new wxBoxSizer(wxVERTICAL);
    propertySizer->Add(itemProperties, 1, wxEXPAND);
    propertySizer->Add(new wxStaticLine(propertyPane), 0, wxEXPAND);
    propertyPane->SetSizer(propertySizer);
    stats->setWindow1(itemPane);
    stats->setWindow2(propertyPane);
    stats->setSashPosPercent(50);
    addStatButton = new wxButton(rowPanel, ID_ADD_STAT, "Add Stat");
    addHorzButton = new wxButton(rowPanel, ID_ADD_HORZ, "Add Horz Line");
    convertButton = new wxButton(rowPanel, ID_CONVERT, "Convert to Freeform");
    auto* rowButtons = new wxBoxSizer(wxHORIZONTAL);
    rowButtons->Add(addStatButton, 0, wxRIGHT, 3);
    rowButtons->Add(addHorzButton, 0);
    rowButtons->AddStretchSpacer();
    rowButtons->Add(convertButton, 0);
    auto* rowSizer = new wxBoxSizer(wxVERTICAL);
    rowSizer->Add(stats, 1, wxEXPAND);
    rowSizer->Add(rowButtons, 0, wxEXPAND | wxTOP, 3);
    rowPanel->SetSizer(rowSizer);

    auto* scroll = new wxScrolledWindow(horz, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                        "HudEditorPopups");
    scroll->SetScrollRate(10, 10);
    // The editor and its list stay hidden. The page drives the editor from code to hold the
    // generated model, and the display, which is the part placed in the layout, is created with
    // that editor.
    editor = new vnGroupEditor(this, wxID_ANY);
    editor->Hide();
    editorList = new vnGroupEditorList(this, wxID_ANY);
    editorList->Hide();
    display = new vnGroupEditorDisplay(scroll, wxID_ANY, editor, "PopupGroupEditorDisplay");
    auto* scrollSizer = new wxBoxSizer(wxVERTICAL);
    scrollSizer->Add(display, 1, wxEXPAND);
    scroll->SetSizer(scrollSizer);

    topGroups->setWindow1(listPane);
    topGroups->setWindow2(settingsPane);
    topGroups->setSashPosPercent(40);
    left->setWindow1(topGroups);
    left->setWindow2(rowPanel);
    left->setSashPosPercent(30);
    horz->setWindow1(left);
    horz->setWindow2(scroll);
    horz->setSashPosPercent(30);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(horz, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);

    editor->setList(editorList);
    editor->setDisplay(display);
    editor->setPropertyEditor(itemProperties);

    // Each connection is handed to m_slots so that the destructor can drop them all at once.
    m_slots.addSlot(groupGrid->sigRowChanged.connect(
        new Slot_1_MemFunc<hepPopups, int>(&groupGrid->sigRowChanged, this, &hepPopups::rptGroupRowChanged)));
    m_slots.addSlot(itemGrid->sigRowChanged.connect(
        new Slot_1_MemFunc<hepPopups, int>(&itemGrid->sigRowChanged, this, &hepPopups::rptItemRowChanged)));
    m_slots.addSlot(backgroundBox->signalColor.connect(new Slot_1_MemFunc<hepPopups, const wxColour&>(
        &backgroundBox->signalColor, this, &hepPopups::clrChanged)));
    m_slots.addSlot(itemProperties->sigItemChanged.connect(new Slot_1_MemFunc<hepPopups, const wxString&>(
        &itemProperties->sigItemChanged, this, &hepPopups::propItemChanged)));
    refreshGroupList();
    populateGroupEditor();
    checkEnabledState();
}

// Grid row and index in m_groups are the same number, because refreshGroupList gives every group a
// row and merely hides the freeform ones. The range test yields -1 when nothing is active or when
// the grid still has more rows than the list has groups.
int hepPopups::activeGroup()
{
    const int row = groupGrid->getActiveRow();
    return row >= 0 && row < hepPlayerGroups::m_groups.getCount() ? row : -1;
}

// The same check for the item grid, whose row i stands for rows[i]. Callers treat -1 as no item
// selected.
int hepPopups::activeItem()
{
    const int row = itemGrid->getActiveRow();
    return row >= 0 && row < rows.getCount() ? row : -1;
}

// Builds the category used for stat lookups, such as "Tournament Player". The section comes from
// the owner page's editor, not from this page's, so that editor must exist; without an owner the
// result is "Cash Player".
wxString hepPopups::statCategory() const
{
    return (m_owner ? m_owner->editor->statSection : wxString("Cash")) + " Player";
}

// Recognises a percentage by the shape of its expression after trimming both ends. "(a / b) * 100"
// and "100 * (a / b)" qualify, while "a * 100" does not, because the parenthesis next to the
// factor is required.
bool hepPopups::isPercentage(const wxString& expression)
{
    wxString text = expression;
    text.Trim(true).Trim(false);
    return text.EndsWith(") * 100") || text.StartsWith("100 * (");
}

// Starts over from m_groups, dropping the rows and the contents of both grids before the list is
// filled again.
void hepPopups::load()
{
    rows = Array<popup_row_info>();
    itemGrid->clear();
    groupGrid->clear();
    // ChangeValue sends no text event, so clearing the box does not run txtChanged and rename a
    // group.
    nameText->ChangeValue(wxString());
    refreshGroupList();
    populateGroupEditor();
    checkEnabledState();
    // A profile name that begins with "Cash" selects the cash section. Any other name, or a
    // missing owner, selects the tournament section.
    editor->statSection = m_owner && m_owner->getProfile().StartsWith("Cash") ? "Cash" : "Tournament";
}

// Brings the group grid in line with m_groups while keeping the selection where it can. Rows are
// recreated only when the count has changed, so a refresh after a rename leaves them in place. The
// active rows are remembered by index, so a caller that removes a group has to clear the selection
// first.
void hepPopups::refreshGroupList()
{
    Freeze();
    const Array<int> active = groupGrid->getActiveRows();
    Array<LayoutManager::group_info>& groups = hepPlayerGroups::m_groups;
    if (groupGrid->getRowCount() != groups.getCount())
    {
        groupGrid->clear();
        groupGrid->setRowCount(groups.getCount());
    }
    for (int i = 0; i < groups.getCount(); ++i)
    {
        groupGrid->setDataIndex(i, 0, groups[i].name);
        // Freeform groups keep their row but are hidden, which is what lets a grid row be used
        // directly as an index into m_groups.
        groupGrid->showRowID(groupGrid->getRowID(i), !groups[i].popupDesc.empty(), false);
    }
    if (active.isEmpty() || groupGrid->getActiveRow() < 0)
    {
        if (groups.getCount() > 0)
            groupGrid->setActiveRow(0, true, false, false);
    }
    else
    {
        for (int i = 0; i < active.getCount(); ++i)
            groupGrid->setActiveRow(active[i], false, i > 0, false);
    }
    if (m_owner)
        m_owner->processPopups();
    Thaw();
}

// Generates the complete group from the controls and rows. With SB and BTN ticked, the header is
// Player, Total, SB, BTN and a horizontal line, and each stat row is its label, the total, the SB
// cell, the BTN cell and a "New Line". loadGroup reads cells back by this order, and
// rptItemRowChanged relies on the header taking two lines, so a change here must be matched in
// both.
LayoutManager::group_info hepPopups::buildGroup()
{
    LayoutManager::group_info group;
    group.name = nameText->GetValue();
    group.type = LayoutManager::GROUP_GRID;
    group.separatorColor = wxColour(255, 255, 255);
    group.padding = 6;
    group.showType = LayoutManager::SHOW_POPUP;
    group.transBack = false;
    group.colorBack = backgroundBox->getColor();
    group.translucency = 100 - translucencySlider->GetValue();
    group.popupDesc = descriptionChoice->GetStringSelection();
    group.displayFlags = 0;

    LayoutManager::group_item_info player;
    prvPopulateStat(player, "Player");
    player.colorFore = wxColour(0, 168, 168);
    group.items.add(player);
    group.items.add(textCell("Total", wxColour(198, 255, 198)));
    for (int p = 0; p < 6; ++p)
        if (positionBoxes[p]->GetValue())
            group.items.add(textCell(kPositionHeadings[p], wxColour(255, 255, 255)));
    // Marks the end of the header. loadGroup skips everything up to the first special cell, so
    // without this line the first stat row would be skipped as part of the header.
    group.items.add(lineCell(kHorizontalLine));

    // GetSelection is negative when nothing is chosen, which counts as entry 0, "Do Not Show".
    const int times = timesChoice->GetSelection() < 0 ? 0 : timesChoice->GetSelection();
    StatManager* stats = LayoutManager::inst()->statManager();
    for (const popup_row_info& row : rows)
    {
        if (row.stat == kHorizontalLine)
        {
            group.items.add(lineCell(kHorizontalLine));
            continue;
        }
        group.items.add(textCell(row.label, wxColour(255, 255, 255)));
        // The expression is looked up only when times are to be shown and a stat manager exists.
        // With "Times Only" chosen, entry 2, a percentage stat gets the value 2 in its cells and
        // any other stat gets 0.
        const bool percentage = times != 0 && stats && isPercentage(stats->getStatValue(statCategory(), row.stat));
        // The cells of one row differ only in colour and position; stat, decimals, colour ranges
        // and times setting are shared. That is why loadGroup can recover a row from whichever of
        // its cells it reads last.
        auto statCell = [&](const wxColour& colour, int position) {
            LayoutManager::group_item_info cell;
            prvPopulateStat(cell, row.stat);
            cell.colorFore = colour;
            cell.positionType = static_cast<LayoutManager::position_type_e>(position);
            cell.decimals = row.decimals;
            cell.condFormat = copyRanges(row.colorRanges);
            cell.percent = static_cast<LayoutManager::times_opps_e>(percentage ? times : 0);
            return cell;
        };
        // The total column has a fixed colour. The row's own statColor applies to the position
        // columns only.
        group.items.add(statCell(wxColour(198, 255, 198), LayoutManager::POSITION_ALL));
        for (int p = 0; p < 6; ++p)
            if (positionBoxes[p]->GetValue())
                group.items.add(statCell(row.statColor, kPositionCodes[p]));
        group.items.add(lineCell("New Line"));
    }
    return group;
}

// Regenerates the group, loads it into the editor and stores it over the active entry of m_groups.
// The whole entry is replaced, so a field that buildGroup does not set is not carried over from
// the old one. Name, colours, boxes and rows must be up to date before the call. With rows but no
// active group, the result is shown and not stored.
void hepPopups::populateGroupEditor()
{
    const int active = activeGroup();
    // With neither rows nor an active group there is nothing to generate, so the editor gets an
    // unnamed new group and m_groups is left untouched.
    if (rows.isEmpty() && active < 0)
    {
        editor->makeNewGroup(wxString());
        return;
    }
    LayoutManager::group_info group = buildGroup();
    editor->loadFrom(group, inPlace);
    const int item = activeItem();
    // A full load replaces the cells that the property panel was showing, so the item row is
    // activated again through an executor. In-place updates skip this and leave the selection
    // alone.
    if (!inPlace && item >= 0)
        (new GuiExecutorSetActiveRow(itemGrid, item, m_alive))->ready();
    if (active >= 0)
        hepPlayerGroups::m_groups[active] = group;
}

// Does the reverse of buildGroup: sets the controls from the active group and parses its cells
// into rows. It ends in populateGroupEditor, so merely selecting a group also writes its
// regenerated form back into m_groups.
void hepPopups::loadGroup()
{
    const int active = activeGroup();
    if (active < 0)
        return;
    const LayoutManager::group_info& group = hepPlayerGroups::m_groups[active];
    // ChangeValue is used so that loading a name is not handled as typing, which would run
    // txtChanged with the other controls still showing the previous group.
    nameText->ChangeValue(group.name);
    descriptionChoice->SetSelection(0);
    backgroundBox->setColor(group.colorBack);
    translucencySlider->SetValue(100 - group.translucency);
    rows = Array<popup_row_info>();
    itemGrid->clear();

    bool checked[6] = {false, false, false, false, false, false};
    int lastTimes = 0;
    bool anyStat = false;
    bool inBody = false;
    for (const LayoutManager::group_item_info& cell : group.items)
    {
        if (!inBody)
        {
            // Header cells are passed over, including the special cell that closes the header.
            // Headings are not needed, since the positions are recovered from the stat cells.
            inBody = cell.type == LayoutManager::ITEM_SPECIAL;
            continue;
        }
        // A text cell opens a new row and the stat cells after it fill that row in. A stat cell
        // that comes before any text cell has no row to belong to and is ignored.
        if (cell.type == LayoutManager::ITEM_TEXT)
        {
            popup_row_info row;
            row.label = cellText(cell);
            rows.add(row);
        }
        else if (cell.type == LayoutManager::ITEM_STAT && !rows.isEmpty())
        {
            popup_row_info& row = rows[rows.getCount() - 1];
            row.stat = cell.name;
            // Every stat cell of the row overwrites these values, so the last one wins. As the
            // total comes first, the colour is normally taken from a position column and not from
            // the total's fixed colour.
            row.statColor = cell.colorFore;
            row.decimals = cell.decimals;
            row.colorRanges = copyRanges(cell.condFormat);
            lastTimes = cell.percent;
            anyStat = true;
            // The total cell is marked POSITION_ALL and is not meant to tick a box; the position
            // cells tick theirs.
            for (int p = 0; p < 6; ++p)
                if (cell.positionType == kPositionCodes[p])
                    checked[p] = true;
        }
        else if (cell.type == LayoutManager::ITEM_SPECIAL && cell.name == kHorizontalLine)
        {
            popup_row_info row;
            row.stat = kHorizontalLine;
            row.label.clear();
            rows.add(row);
        }
    }
    // A group without rows says nothing about positions or times, so it gets the same defaults as
    // init: all boxes ticked and "Both".
    if (rows.isEmpty())
    {
        for (wxCheckBox* box : positionBoxes)
            box->SetValue(true);
        timesChoice->SetSelection(1);
    }
    else
    {
        for (int p = 0; p < 6; ++p)
            positionBoxes[p]->SetValue(checked[p]);
        timesChoice->SetSelection(anyStat ? lastTimes : 0);
    }
    populateList();
    populateGroupEditor();
    checkEnabledState();
}

// Fills the item grid from rows again, one grid row per entry. The grid is cleared on the way, so
// callers read activeItem beforehand and activate the wanted row afterwards.
void hepPopups::populateList()
{
    Freeze();
    itemGrid->clear();
    itemGrid->setRowCount(rows.getCount());
    for (int i = 0; i < rows.getCount(); ++i)
    {
        const bool line = rows[i].stat == kHorizontalLine;
        itemGrid->setDataIndex(i, 0, line ? "{IMG:Icons/hi_hline.png}" : "{IMG:Icons/hi_stat.png}");
        itemGrid->setDataIndex(i, 1, line ? wxString(kHorizontalLine) : rows[i].stat);
    }
    checkEnabledState();
    Thaw();
}

// Group controls need an active group, and item controls need an active item as well. Creating a
// group is possible at any time. Call it after any change to the selection or to either list.
void hepPopups::checkEnabledState()
{
    const bool group = activeGroup() >= 0;
    const bool item = group && activeItem() >= 0;
    settingsPane->Enable(group);
    itemGrid->Enable(group);
    deleteButton->Enable(group);
    addStatButton->Enable(group);
    addHorzButton->Enable(group);
    convertButton->Enable(group);
    itemProperties->Enable(item);
    upButton->Enable(item);
    downButton->Enable(item);
    deleteItemButton->Enable(item);
    newButton->Enable(true);
}

// Adds a row for the named stat below the active one, or at the end if none is active. The label
// offered is the stat's title, or its name without a stat manager. An empty answer keeps that
// label, and the row is added all the same.
void hepPopups::addStat(const wxString& name)
{
    popup_row_info row;
    row.stat = name;
    StatManager* stats = LayoutManager::inst()->statManager();
    row.label = stats ? stats->getStatTitle(statCategory(), name) : name;
    const wxString answer = vnGetTextFromUser("Label Text:", "Label Text", row.label, wxGetTopLevelParent(this));
    if (!answer.empty())
        row.label = answer;
    // Read before populateList clears the grid. With row 1 active, the new row goes in at index 2.
    const int active = activeItem();
    if (active >= 0)
        rows.insert(row, active + 1);
    else
        rows.add(row);
    populateList();
    populateGroupEditor();
    itemGrid->setActiveRow(active >= 0 ? active + 1 : 0, true, false, true);
    hepPlayerGroups::m_needsSave = true;
}

// Activates the first group with this name and brings the page to the front. If no name matches,
// the page is still shown, with the selection that refreshGroupList left.
void hepPopups::selectGroup(const wxString& name)
{
    refreshGroupList();
    for (int i = 0; i < hepPlayerGroups::m_groups.getCount(); ++i)
        if (hepPlayerGroups::m_groups[i].name == name)
        {
            groupGrid->setActiveRow(i, true, false, false);
            break;
        }
    if (vnButtonBar* bar = vnButtonBar::getWindowButtonBar(this))
        bar->selectPageByTitle("Positional Popups", true);
}

// The row argument is not used: loadGroup asks the grid for the active row and returns without
// changes if there is none.
void hepPopups::rptGroupRowChanged(int)
{
    loadGroup();
}

// Fills the property panel for the selected row. All stat cells of its generated line are selected
// together, then the panel is reduced to the values a row can hold, and a "Label" entry is added.
void hepPopups::rptItemRowChanged(int row)
{
    checkEnabledState();
    if (row < 0 || row >= rows.getCount())
        return;
    // A horizontal line has no editable values, so the panel is just emptied.
    if (rows[row].stat == kHorizontalLine)
    {
        itemProperties->grid->Clear();
        return;
    }
    // The row's line in the generated grid: the header, the line under it, then one line
    // per row.
    const size_t line = static_cast<size_t>(2 + row);
    // The generated model can have fewer lines than the row asks for, for instance when it has not
    // been rebuilt since rows changed.
    if (line >= editor->model.lines.size())
        return;
    const auto& cells = editor->model.lines[line].items;
    Freeze();
    bool first = true;
    // Starts at 1 because cell 0 is the label, which is edited through the "Label" property
    // instead. The last argument is false for the first cell and true for the following ones.
    for (size_t i = 1; i < cells.size(); ++i)
    {
        editor->itemSelected(cells[i].get(), true, !first);
        first = false;
    }
    wxPropertyGrid* grid = itemProperties->grid;
    // "Font" serves as the anchor for inserting "Label" before it, so this has to happen before
    // the loop below deletes "Font".
    if (wxPGProperty* font = grid->GetPropertyByName("Font"))
        grid->Insert(font, new wxStringProperty("Label", "Label", rows[row].label));
    // These have no field in popup_row_info. An edit to one of them would be lost when buildGroup
    // next regenerates the cells, so they are not offered.
    for (const char* name : {"Font", "Background", "Prefix", "Suffix", "Alignment (Grid Only)",
                             "Show Times/Opportunities", "Transparent Background", "Column Span (Grid Only)",
                             "Position", "Has Position"})
        if (wxPGProperty* property = grid->GetPropertyByName(name))
            grid->DeleteProperty(property);
    Thaw();
}

// A colour change leaves the grid's structure alone, so the in-place mode is enough and the
// selected item keeps its properties on show.
void hepPopups::clrChanged(const wxColour&)
{
    inPlace = true;
    populateGroupEditor();
    inPlace = false;
}

// Copies the edited property into the active row, since the cells themselves are regenerated from
// rows. The rebuild is passed to PostPopulate instead of being run inside the property panel's own
// signal.
void hepPopups::propItemChanged(const wxString& property)
{
    const int item = activeItem();
    if (item >= 0)
    {
        popup_row_info& row = rows[item];
        wxPropertyGrid* grid = itemProperties->grid;
        wxPGProperty* changed = grid->GetPropertyByName(property);
        if (property == "Label" && changed)
            row.label = changed->GetValueAsString();
        else if (property == "Foreground" && changed)
        {
            wxColour colour;
            colour << changed->GetValue();
            row.statColor = colour;
        }
        else if (property == "Decimals" && changed)
        {
            long value = 0;
            // Text that is not entirely a number counts as 0: "2" gives 2, while "2x" gives 0.
            row.decimals = changed->GetValueAsString().ToLong(&value) ? static_cast<int32_t>(value) : 0;
        }
        else if (property == "ColorRange")
            row.colorRanges = itemProperties->getColorRanges();
    }
    (new PostPopulate(this, m_alive))->ready();
    hepPlayerGroups::m_needsSave = true;
}

// Appends an empty group, lets the editor fill it with a new group's values and then activates its
// row. Rows are emptied first so that the previous group's stats are not carried into it. The
// number in the name counts freeform groups too: with two groups of any kind present, the new one
// is "Popup Group 3".
void hepPopups::btnNew(wxCommandEvent&)
{
    rows = Array<popup_row_info>();
    itemGrid->clear();
    hepPlayerGroups::m_groups.add(LayoutManager::group_info());
    const int n = hepPlayerGroups::m_groups.getCount();
    editor->makeNewGroup(wxString::Format("Popup Group %d", n));
    editor->saveInto(hepPlayerGroups::m_groups[n - 1]);
    // Set before the refresh, because a group with an empty popupDesc would be hidden from this
    // page's list.
    hepPlayerGroups::m_groups[n - 1].popupDesc = descriptionChoice->GetStringSelection();
    refreshGroupList();
    groupGrid->setActiveRow(n - 1, true, false, true);
    hepPlayerGroups::m_needsSave = true;
}

void hepPopups::btnDelete(wxCommandEvent&)
{
    const int index = activeGroup();
    if (index < 0)
        return;
    if (box("Are you sure you want to delete group '" + hepPlayerGroups::m_groups[index].name +
                "'?\n\nOnce deleted, there is no way to recover the group.",
            "Confirm Delete", wxYES_NO | wxICON_WARNING, this) != wxYES)
        return;
    rows = Array<popup_row_info>();
    itemGrid->clear();
    hepPlayerGroups::m_groups.removeAt(index);
    // refreshGroupList restores active rows by index, and after the removal the old index belongs
    // to the next group. Clearing the selection first prevents that group from being picked up by
    // accident.
    groupGrid->setActiveRow(-1, false, false, false);
    refreshGroupList();
    populateGroupEditor();
    if (hepPlayerGroups::m_groups.getCount() > 0)
        groupGrid->setActiveRow(index <= 1 ? 0 : index - 1, true, false, true);
    checkEnabledState();
    hepPlayerGroups::m_needsSave = true;
}

// Export is offered only with an active group, import in every case. The button's rectangle is
// relative to its parent, so its lower left corner goes through screen coordinates to reach this
// page's own.
void hepPopups::btnDrive(wxCommandEvent&)
{
    wxMenu menu;
    if (activeGroup() >= 0)
        menu.Append(ID_MENU_EXPORT, "Export Group");
    menu.Append(ID_MENU_IMPORT, "Import Group");
    if (driveButton)
        PopupMenu(&menu, ScreenToClient(driveButton->GetParent()->ClientToScreen(driveButton->GetRect().GetBottomLeft())));
    else
        PopupMenu(&menu);
}

// The owner page does the actual import and export, as both pages work on the same m_groups.
void hepPopups::menuImport(wxCommandEvent&)
{
    if (m_owner)
        m_owner->groupImport();
}

void hepPopups::menuExport(wxCommandEvent&)
{
    const int index = activeGroup();
    if (index >= 0 && m_owner)
        m_owner->groupExport(index);
}

// The signal and its slot are declared before the selector, so they are destroyed after it and
// remain valid for as long as the dialog can use them.
void hepPopups::btnAddStat(wxCommandEvent&)
{
    Signal_1<const wxString&> chosen;
    SlotContainer slots;
    slots.addSlot(chosen.connect(new Slot_1_MemFunc<hepPopups, const wxString&>(&chosen, this, &hepPopups::addStat)));
    wdHudStatSelector selector(this, statCategory(), &chosen, false, false, Array<wxString>());
    if (selector.ShowModal() != wxID_CANCEL && !selector.m_stat.empty())
        addStat(selector.m_stat);
}

// A line row is recognised by its stat value alone and has no label. Like a stat, it goes below
// the active row, or at the end if none is active.
void hepPopups::btnAddHorz(wxCommandEvent&)
{
    popup_row_info row;
    row.stat = kHorizontalLine;
    const int active = activeItem();
    if (active >= 0)
        rows.insert(row, active + 1);
    else
        rows.add(row);
    populateList();
    populateGroupEditor();
    hepPlayerGroups::m_needsSave = true;
}

// Turns the group into a freeform one by clearing popupDesc, then has the owner page select it.
// The cells stay as they were last generated; only the page on which they are edited changes.
void hepPopups::btnConvert(wxCommandEvent&)
{
    const int index = activeGroup();
    if (index < 0)
        return;
    if (box("Converting this popup to freeform will allow you to edit individual items in the Popup Groups "
            "page.\n\nOnce converted, the popup will not be available for edit in the Popup Editor.\n\nAre you "
            "sure you want to convert this popup?",
            "Confirm Conversion", wxYES_NO | wxICON_WARNING, this) != wxYES)
        return;
    hepPlayerGroups::m_groups[index].popupDesc.clear();
    const wxString name = hepPlayerGroups::m_groups[index].name;
    if (m_owner)
        m_owner->selectGroup(name);
    // The converted group must not stay active here: populateGroupEditor would store a regenerated
    // group over it, and buildGroup always sets popupDesc, which would undo the conversion.
    groupGrid->setActiveRow(-1, false, false, false);
    refreshGroupList();
    if (groupGrid->getRowCount() > 0)
        groupGrid->setActiveRow(0, true, false, true);
    // If the active row is not a positional popup, selection and rows are both emptied.
    // populateGroupEditor below then takes its early exit and writes nothing into m_groups.
    if (activeGroup() < 0 || hepPlayerGroups::m_groups[activeGroup()].popupDesc.empty())
    {
        groupGrid->setActiveRow(-1, false, false, false);
        rows = Array<popup_row_info>();
        editor->makeNewGroup(wxString());
    }
    populateList();
    populateGroupEditor();
    checkEnabledState();
    hepPlayerGroups::m_needsSave = true;
}

void hepPopups::btnDeleteItem(wxCommandEvent&)
{
    const int p = activeItem();
    if (p < 0)
        return;
    rows.removeAt(p);
    const int c = rows.getCount();
    populateList();
    populateGroupEditor();
    // Keeps the selection at the same index, which now holds the following row, or steps back if
    // the last row was deleted. Of three rows, deleting index 2 leaves c at 2 and selects 1, while
    // deleting index 0 selects 0. Nothing is selected once the list is empty.
    if (c > 0)
        itemGrid->setActiveRow(p == c ? p - 1 : p, true, false, true);
    hepPlayerGroups::m_needsSave = true;
}

// Does nothing for the first row or without a selection. Moving index 2 of A, B, C up gives A, C,
// B and selects index 1, so repeated clicks keep moving the same row.
void hepPopups::btnMoveItemUp(wxCommandEvent&)
{
    const int p = activeItem();
    if (p <= 0)
        return;
    // Taken as a copy, because removeAt takes the element itself out of the array.
    const popup_row_info row = rows[p];
    rows.removeAt(p);
    rows.insert(row, p - 1);
    populateList();
    populateGroupEditor();
    itemGrid->setActiveRow(p - 1, true, false, true);
    hepPlayerGroups::m_needsSave = true;
}

void hepPopups::btnMoveItemDown(wxCommandEvent&)
{
    const int p = activeItem();
    if (p < 0 || p >= rows.getCount() - 1)
        return;
    const popup_row_info row = rows[p];
    rows.removeAt(p);
    // After the removal the following row sits at p, so inserting at p + 1 puts the moved one
    // behind it: A, B, C with p = 0 becomes B, C and then B, A, C. For the second to last row this
    // index is the end of the array.
    rows.insert(row, p + 1);
    populateList();
    populateGroupEditor();
    itemGrid->setActiveRow(p + 1, true, false, true);
    hepPlayerGroups::m_needsSave = true;
}

// Renames the active group as the user types. The owner may adjust the text to make it acceptable,
// and the adjusted name is put into the box before the rebuild, because buildGroup takes the
// group's name from there.
void hepPopups::txtChanged(wxCommandEvent&)
{
    const int r = activeGroup();
    if (r < 0 || !m_owner)
        return;
    const wxString typed = nameText->GetValue();
    wxString safe = typed;
    m_owner->makeGroupStringSafe(safe, r);
    if (safe != typed)
    {
        nameText->ChangeValue(safe);
        // When the adjustment only appended something, that tail is selected so that further
        // typing replaces it. If "Abc" became "Abc2", characters 3 to 4 are selected.
        if (safe.StartsWith(typed))
            nameText->SetSelection(static_cast<long>(typed.length()), static_cast<long>(safe.length()));
    }
    // Has to come before the assignment below, since it needs the old name to find the references
    // to the group.
    m_owner->updatePopupReferences(hepPlayerGroups::m_groups[r].name, safe);
    hepPlayerGroups::m_groups[r].name = safe;
    m_owner->processPopups();
    // Only this one cell is updated, which avoids refreshing the whole list and restoring its
    // selection on each keystroke.
    groupGrid->setDataIndex(r, 0, safe);
    groupGrid->Refresh();
    inPlace = true;
    populateGroupEditor();
    inPlace = false;
}

// Ticking a position adds or removes a column, so this is a full load and not an in-place one. The
// active item is then activated again, which fills the property panel from the new cells.
void hepPopups::chkChanged(wxCommandEvent&)
{
    populateGroupEditor();
}

// Arrives repeatedly while the slider is dragged. The in-place mode keeps each step from
// activating the item row again.
void hepPopups::sldChanged(wxScrollEvent&)
{
    inPlace = true;
    populateGroupEditor();
    inPlace = false;
}
