/*
 * Edits the groups of one HUD profile on pages that share a single working list, m_groups, made of
 * deep copies. loadProfile fills that list from the layout manager, the editor's and panels'
 * signals bring changes back into it through storeSelected, and saveProfile writes it into the
 * manager's profile. A row number in the group list is also the index into m_groups, so groups
 * that belong to another page are hidden rows, not missing ones. After construction init must run
 * before the page is used, because it creates the controls that the other methods reach for.
 * m_refreshing keeps row changes made by the code from being taken for the user's.
 */
#include "Gui/HudEditor/hepPlayerGroups.h"

#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/FileDialogs.h"
#include "Core/FontManager.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/HudEditor/hepPopups.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorConfig.h"
#include "Gui/HudEditor/vnGroupEditorDisplay.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "Gui/HudEditor/vnGroupEditorList.h"

// Static, so that table and popup pages see the same groups in the same order. Whoever adds,
// removes or renames an entry has to refresh the other pages as well.
Array<LayoutManager::group_info> hepPlayerGroups::m_groups;
bool hepPlayerGroups::m_needsSave = false;
// The pages now alive: the constructor enters each one and the destructor takes it out, so loops
// over this array never meet a destroyed page.
Array<hepPlayerGroups*> g_playerGroups;

wxBEGIN_EVENT_TABLE(hepPlayerGroups, wxPanel)
    EVT_BUTTON(hepPlayerGroups::ID_NEW, hepPlayerGroups::btnNew)
    EVT_BUTTON(hepPlayerGroups::ID_DELETE, hepPlayerGroups::btnDelete)
    EVT_BUTTON(hepPlayerGroups::ID_DRIVE, hepPlayerGroups::btnDrive)
    EVT_MENU(hepPlayerGroups::ID_MENU_IMPORT, hepPlayerGroups::menuGroupImport)
    EVT_MENU(hepPlayerGroups::ID_MENU_EXPORT, hepPlayerGroups::menuGroupExport)
wxEND_EVENT_TABLE()

namespace
{
void errorBox(wxWindow* parent, const wxString& message, const wxString& caption)
{
    wxMessageBoxVN3(message, caption, wxOK | wxICON_ERROR, parent, false, 0, 0, wxString(), wxString(), wxString(),
                    wxString());
}

bool isPopupType(int showType)
{
    return showType == LayoutManager::SHOW_POPUP || showType == LayoutManager::SHOW_TABLE_POPUP;
}

// A deep copy: a copied group shares its item list otherwise.
LayoutManager::group_info deepCopy(const LayoutManager::group_info& source)
{
    LayoutManager::group_info copy = source;
    // A new Array is assigned before anything is added, because the copy still shares the source's
    // list at this point and adding would reach the source.
    copy.items = Array<LayoutManager::group_item_info>();
    for (const LayoutManager::group_item_info& item : source.items)
    {
        LayoutManager::group_item_info itemCopy = item;
        // The same sharing one level down: each item needs its own condition list as well.
        itemCopy.condFormat = Array<LayoutManager::cond_fmt>();
        for (const LayoutManager::cond_fmt& condition : item.condFormat)
            itemCopy.condFormat.add(condition);
        copy.items.add(itemCopy);
    }
    return copy;
}

wxString safeFileName(const wxString& name)
{
    wxString out = name;
    const wxString forbidden = wxFileName::GetForbiddenChars();
    for (wxUniChar c : forbidden)
        out.Replace(wxString(c), "_");
    // Replaced whether or not the platform's list names it, since a slash would split the file
    // name into directories: "A/B" becomes "A_B".
    out.Replace("/", "_");
    return out;
}
} // namespace

// The page is registered here, before its controls exist. As refreshAll visits every registered
// page, init has to run on a new page before any page refreshes.
hepPlayerGroups::hepPlayerGroups(wxWindow* parent, LayoutManager* layouts, bool popupMode)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL)
    , m_layouts(layouts)
    , m_popupMode(popupMode)
{
    g_playerGroups.add(this);
    m_needsSave = false;
}

hepPlayerGroups::~hepPlayerGroups()
{
    // The child controls are destroyed later, by the base class, so the slots are cut first and no
    // late signal reaches a half-destroyed page.
    m_slots.disconnectAll();
    // Counts down because removeAt shifts the entries behind the removed one.
    for (int i = g_playerGroups.getCount() - 1; i >= 0; --i)
        if (g_playerGroups[i] == this)
            g_playerGroups.removeAt(i);
}

void hepPlayerGroups::init()
{
    // The resizers nest: vert puts topGroups above bottom, topGroups holds topSettings (group list
    // and config) beside topSetItems (item list and properties), and bottom holds the editor
    // beside the scrolled preview. Each is created as a child of the one it sits in, and the
    // windows are assigned once they all exist.
    auto* vert = new vnResizer(this, wxID_ANY, wxVERTICAL, 0, "GroupsVert");
    auto* topGroups = new vnResizer(vert, wxID_ANY, wxHORIZONTAL, 0, "GroupsTopGroups");
    auto* topSettings = new vnResizer(topGroups, wxID_ANY, wxHORIZONTAL, 0, "GroupsTopSettings");
    auto* topSetItems = new vnResizer(topGroups, wxID_ANY, wxHORIZONTAL, 0, "GroupsTopSetItems");
    auto* bottom = new vnResizer(vert, wxID_ANY, wxHORIZONTAL, 0, "GroupsBottom");

    auto* listPanel = new wxPanel(topSettings);
    newButton = new wxButton(listPanel, ID_NEW, "New Group");
    deleteButton = new wxButton(listPanel, ID_DELETE, "Delete");
    driveButton = new vnImageButton(listPanel, ID_DRIVE, BitmapManager::inst().getBitmap("Icons/drive.png"), false);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(newButton, 0, wxRIGHT, 3);
    buttons->Add(deleteButton, 0, wxRIGHT, 3);
    buttons->Add(driveButton, 0, wxALIGN_CENTER_VERTICAL);
    groupList = new vnReportCtrl(listPanel, "RPT-HudEditorGroups");
    groupList->addColumn("Group", wxString(), 100, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                         vnReportCtrl::ALIGN_LEFT, true);
    groupList->allowRowHighlight(true);
    auto* listSizer = new wxBoxSizer(wxVERTICAL);
    listSizer->Add(buttons, 0, wxALL, 3);
    listSizer->Add(groupList, 1, wxEXPAND);
    listPanel->SetSizer(listSizer);

    config = new vnGroupEditorConfig(topSettings, wxID_ANY, m_popupMode);
    itemList = new vnGroupEditorList(topSetItems, wxID_ANY);
    itemProperties = new vnGroupEditorItemProperties(topSetItems);
    editor = new vnGroupEditor(bottom, wxID_ANY);
    auto* scroll = new wxScrolledWindow(bottom, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxHSCROLL | wxVSCROLL, "HudEditorGroups");
    scroll->SetScrollRate(10, 10);
    preview = new vnGroupEditorDisplay(scroll, wxID_ANY, editor, "PlayerGroupEditorDisplay");
    auto* scrollSizer = new wxBoxSizer(wxVERTICAL);
    scrollSizer->Add(preview, 1, wxEXPAND);
    scroll->SetSizer(scrollSizer);

    topSettings->setWindow1(listPanel);
    topSettings->setWindow2(config);
    topSettings->setSashPosPercent(40);
    topSetItems->setWindow1(itemList);
    topSetItems->setWindow2(itemProperties);
    topSetItems->setSashPosPercent(30);
    topGroups->setWindow1(topSettings);
    topGroups->setWindow2(topSetItems);
    topGroups->setSashPosPercent(55);
    bottom->setWindow1(editor);
    bottom->setWindow2(scroll);
    bottom->setSashPosPercent(60);
    vert->setWindow1(topGroups);
    vert->setWindow2(bottom);
    vert->setSashPosPercent(45);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(vert, 1, wxEXPAND);
    SetSizer(sizer);

    // The editor works with these four panels, so it gets them before the signals are connected
    // and the first refresh runs.
    editor->setList(itemList);
    editor->setConfig(config);
    editor->setDisplay(preview);
    editor->setPropertyEditor(itemProperties);

    // Every connection is recorded in m_slots, which is what lets the destructor cut them all with
    // one call.
    m_slots.addSlot(groupList->sigRowChanged.connect(
        new Slot_1_MemFunc<hepPlayerGroups, int>(&groupList->sigRowChanged, this, &hepPlayerGroups::rptRowChanged)));
    m_slots.addSlot(editor->sigChanged.connect(
        new Slot_0_MemFunc<hepPlayerGroups>(&editor->sigChanged, this, &hepPlayerGroups::grpChanged)));
    m_slots.addSlot(editor->sigNeedsSave.connect(
        new Slot_0_MemFunc<hepPlayerGroups>(&editor->sigNeedsSave, this, &hepPlayerGroups::grpNeedsSave)));
    m_slots.addSlot(itemProperties->sigItemChanged.connect(new Slot_1_MemFunc<hepPlayerGroups, const wxString&>(
        &itemProperties->sigItemChanged, this, &hepPlayerGroups::propItemChanged)));
    m_slots.addSlot(config->sigChanged.connect(
        new Slot_0_MemFunc<hepPlayerGroups>(&config->sigChanged, this, &hepPlayerGroups::cfgChanged)));
    // This signal passes the name by reference, so the handler can change it and the sender gets
    // back the name really used.
    m_slots.addSlot(config->sigName.connect(new Slot_1_MemFunc<hepPlayerGroups, wxString&>(
        &config->sigName, this, &hepPlayerGroups::makeGroupStringSafeSig)));
    refreshList();
    checkEnabledState();
}

// A popup group with a popupDesc is listed on neither kind of page: the popup page wants popupDesc
// empty, the table page refuses popup types. groupImport sends such groups to popupsPage instead.
bool hepPlayerGroups::showsGroup(const LayoutManager::group_info& group) const
{
    if (m_popupMode)
        return isPopupType(group.showType) && group.popupDesc.empty();
    return !isPopupType(group.showType);
}

void hepPlayerGroups::refreshAll()
{
    for (hepPlayerGroups* page : g_playerGroups)
        page->refreshList();
}

void hepPlayerGroups::loadProfile(const wxString& name, bool reload)
{
    // Dropped before the panels are cleared: without a valid selection the change handlers return
    // before storing, so the clearing can't write blanks into a group.
    m_selected = -1;
    config->clear();
    editor->clear();
    // Makes rptRowChanged ignore the deactivation.
    m_refreshing = true;
    groupList->setActiveRow(-1, false, false, false);
    m_refreshing = false;
    m_profile = name;
    // The profile name's prefix picks the statistics section; a name that doesn't start with
    // "Cash", in exactly this case, counts as a tournament profile.
    editor->statSection = name.StartsWith("Cash") ? "Cash" : "Tournament";
    // Without reload the page shows the shared m_groups as it stands, which spares a further page
    // from reading the profile again.
    if (reload)
    {
        Array<LayoutManager::group_info> groups;
        // The lock covers the whole copying, since the profile pointer leads into the manager's
        // data. An unknown profile gives an empty list, not an error.
        m_layouts->lock();
        if (LayoutManager::profile_info* profile = m_layouts->findProfileInfo(name))
            for (const LayoutManager::group_info& group : profile->groups)
                groups.add(deepCopy(group));
        m_layouts->unlock();
        m_groups = groups;
    }
    refreshList();
    if (m_groups.getCount() > 0)
        groupList->setActiveRow(0, true, false, true);
    checkEnabledState();
}

// Writes the editor's content into the selected group of the working list. The range test makes
// the call harmless when nothing is selected, so callers needn't check.
void hepPlayerGroups::storeSelected()
{
    if (m_selected >= 0 && m_selected < m_groups.getCount())
        editor->saveInto(m_groups[m_selected]);
}

bool hepPlayerGroups::saveProfile(wxString& error)
{
    // No profile loaded means nothing to write, which counts as success.
    if (m_profile.empty())
        return true;
    // Other pages may hold edits that are still only in their editors, so each page stores its own
    // before m_groups is written out.
    for (hepPlayerGroups* page : g_playerGroups)
        page->storeSelected();
    refreshAll();

    // Held until the table layouts are settled as well. Unlocking is manual, so a new early return
    // has to unlock first, as the two below do.
    m_layouts->lock();
    // The profile is rewritten in place: it is never removed first, so a failure loses
    // nothing of what the working copy holds.
    LayoutManager::profile_info* profile = m_layouts->findProfileInfo(m_profile);
    if (!profile)
    {
        // Creates a profile the manager doesn't know yet. addProfile only reports success, hence
        // the second lookup for the pointer.
        if (!m_layouts->addProfile(m_profile, error))
        {
            m_layouts->unlock();
            return false;
        }
        profile = m_layouts->findProfileInfo(m_profile);
        if (!profile)
        {
            m_layouts->unlock();
            error = "Unable to locate profile: " + m_profile;
            return false;
        }
    }
    profile->groups = Array<LayoutManager::group_info>();
    for (const LayoutManager::group_info& group : m_groups)
    {
        // Groups and items are passed by profile and group name, not by pointer, so names within
        // m_groups have to be unique; makeGroupStringSafe and the numbering in groupImport see to
        // that.
        m_layouts->addGroup(m_profile, group.name, group.type, group.separator, group.separatorColor, group.padding,
                            group.showType, group.popupGroup, group.filters, group.transBack, group.colorBack,
                            group.translucency, group.displayFlags, group.popupDesc, group.status);
        for (const LayoutManager::group_item_info& item : group.items)
        {
            // The working copy keeps only the font's description, while addGroupItem takes a real
            // font, so it is looked up from those fields.
            const wxFont font = FontManager::inst().getFont(item.font.pointSize, item.font.family, item.font.style,
                                                            item.font.weight, item.font.underlined,
                                                            item.font.faceName);
            // A separate list, so that the manager's item doesn't share its conditions with the
            // working copy.
            Array<LayoutManager::cond_fmt> conditions;
            for (const LayoutManager::cond_fmt& condition : item.condFormat)
                conditions.add(condition);
            m_layouts->addGroupItem(m_profile, group.name, item.name, item.type, font, item.colorFore,
                                    item.colorBack, item.decimals, item.prefix, item.prefixColor, item.suffix,
                                    item.suffixColor, item.align, item.popup, item.percent, item.maxOpps,
                                    item.minOpps, item.transBack, item.positionType, item.gridSpan, conditions,
                                    item.hasPosition, item.numBetsInPot);
        }
    }
    // The live manager's table layouts replace the working copy's, which would drop the
    // layouts of profiles only the working copy has (duplicated, renamed or imported in
    // the editor): those are kept aside and put back.
    std::vector<std::pair<wxString, Array<LayoutManager::layout_info>>> ownLayouts;
    LayoutManager* live = LayoutManager::inst();
    // When the page edits the live manager itself, there is no second set of layouts and nothing
    // has to be kept aside.
    if (live != m_layouts)
        for (const wxString& name : m_layouts->getProfiles())
            if (!live->hasProfile(name))
            {
                // The layouts are copied by exporting the profile to memory and importing it into
                // scratch objects, so the profile itself stays untouched.
                wxMemoryOutputStream out;
                wxString ignored;
                if (!m_layouts->exportProfile(name, out, ignored, false))
                    continue;
                const size_t size = out.GetSize();
                // wxMemoryInputStream reads this buffer without copying it, so the vector has to
                // outlive the stream.
                std::vector<char> bytes(size);
                out.CopyTo(bytes.data(), size);
                wxMemoryInputStream in(bytes.data(), size);
                LayoutManager::profile_info scratch;
                Array<LayoutManager::layout_info> layouts;
                // Read back under a name no profile has: only the layouts are wanted.
                const wxString unused = name + " \x01layouts";
                if (m_layouts->importProfile(in, unused, ignored, scratch, layouts) && layouts.getCount() > 0)
                    ownLayouts.emplace_back(name, layouts);
            }
    // Has to stay between the two loops: before the first one the layouts to keep would already be
    // gone, after the second one it would drop them again.
    m_layouts->loadGroupLocationsFromStatic();
    for (const auto& [name, layouts] : ownLayouts)
        for (const LayoutManager::layout_info& layout : layouts)
            if (LayoutManager::layout_info* target = m_layouts->findLayoutInfo(name, layout.name, true))
            {
                target->menuIcon = layout.menuIcon;
                target->cards = layout.cards;
                target->groupLocations = layout.groupLocations;
            }
    m_layouts->unlock();
    return true;
}

void hepPlayerGroups::refreshList()
{
    // Freeze and Thaw bracket the update so that the list is repainted once and not row by row; a
    // return in between would leave the page frozen.
    Freeze();
    // Restoring the active rows below would otherwise look like a user's choice and make
    // rptRowChanged reload the editor.
    m_refreshing = true;
    // Read before the possible clear below, which would lose them.
    const Array<int> active = groupList->getActiveRows();
    // Rows are rebuilt only when the number of groups has changed; after a rename the texts are
    // just overwritten in place.
    if (groupList->getRowCount() != m_groups.getCount())
    {
        groupList->clear();
        groupList->setRowCount(m_groups.getCount());
    }
    // Each group gets a row, even one this page doesn't show, which keeps row number and group
    // index equal.
    for (int i = 0; i < m_groups.getCount(); ++i)
    {
        groupList->setDataIndex(i, 0, m_groups[i].name);
        groupList->showRowID(groupList->getRowID(i), showsGroup(m_groups[i]), false);
    }
    // Rows past the end are dropped: with row 4 active and four groups left (0 to 3), nothing is
    // restored for it.
    for (int i = 0; i < active.getCount(); ++i)
        if (active[i] >= 0 && active[i] < m_groups.getCount())
            groupList->setActiveRow(active[i], false, i > 0, false);
    processPopups();
    m_refreshing = false;
    Thaw();
}

void hepPlayerGroups::rptRowChanged(int row)
{
    if (m_refreshing)
        return;
    // Pending edits go into the old group while m_selected still points at it. Once m_selected has
    // moved, storeSelected would write them over the newly chosen group.
    if (m_needsSave && m_selected >= 0 && m_selected < m_groups.getCount())
    {
        storeSelected();
        refreshAll();
    }
    // Taken over unchecked, even when negative; the users of m_selected test its range themselves.
    m_selected = row;
    if (row >= 0 && row < m_groups.getCount())
    {
        wxBusyCursor busy;
        editor->loadFrom(m_groups[row], false);
    }
    checkEnabledState();
}

void hepPlayerGroups::grpChanged()
{
    if (m_selected < 0 || m_selected >= m_groups.getCount())
        return;
    storeSelected();
    refreshAll();
}

// Only sets the mark. The edit itself stays in the editor until the row changes, another handler
// stores it or the profile is saved.
void hepPlayerGroups::grpNeedsSave()
{
    m_needsSave = true;
}

void hepPlayerGroups::propItemChanged(const wxString&)
{
    m_needsSave = true;
}

// Unlike an item property change, a settings change is stored at once, because it can alter what
// the lists show: a new showType may move the group from one page to another.
void hepPlayerGroups::cfgChanged()
{
    m_needsSave = true;
    if (m_selected < 0 || m_selected >= m_groups.getCount())
        return;
    storeSelected();
    refreshAll();
}

// Makes a typed name unique and carries it through everything that refers to the group. The order
// counts: updatePopupReferences leaves out the group that bears the old name, so the renamed group
// must still have it during that call.
void hepPlayerGroups::makeGroupStringSafeSig(wxString& name)
{
    if (m_selected < 0 || m_selected >= m_groups.getCount())
        return;
    const wxString oldName = m_groups[m_selected].name;
    makeGroupStringSafe(name, m_selected);
    updatePopupReferences(oldName, name);
    m_groups[m_selected].name = name;
    // The editor holds its own copy of the group, which has to agree with the working list.
    editor->group.name = name;
    processPopups();
}

// Appends " Copy" until no other group has the name: with "A" and "A Copy" present, a further "A"
// ends as "A Copy Copy". The group at index is left out, so it may keep its own name. Each change
// restarts the scan, since the longer name may clash with a group already passed.
void hepPlayerGroups::makeGroupStringSafe(wxString& name, int index)
{
    bool clash = true;
    while (clash)
    {
        clash = false;
        for (int i = 0; i < m_groups.getCount(); ++i)
            if (i != index && m_groups[i].name == name)
            {
                name += " Copy";
                clash = true;
                break;
            }
    }
}

// popupGroup holds one popup reference per line. Renaming Old to New turns the line "TTL:Old",
// tab, "POP:Old" into "TTL:New", tab, "POP:New"; an empty new name removes the line, which is how
// references to a vanished group are dropped.
void hepPlayerGroups::updatePopupReferences(const wxString& oldName, const wxString& newName)
{
    bool reloadSelected = false;
    for (int g = 0; g < m_groups.getCount(); ++g)
    {
        LayoutManager::group_info& group = m_groups[g];
        if (group.popupGroup.empty() || group.name == oldName)
            continue;
        // The null escape character switches off wxSplit's default backslash escaping, so
        // backslashes in names survive.
        wxArrayString lines = wxSplit(group.popupGroup, '\n', '\0');
        // The text ends with a line feed: the last piece is empty.
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        // Runs backwards because RemoveAt shifts the later lines. Including "POP:" in the suffix
        // keeps a reference to "BigOld" from matching "Old".
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            if (lines[i].EndsWith("POP:" + oldName))
            {
                if (newName.empty())
                    lines.RemoveAt(i);
                else
                    lines[i] = "TTL:" + newName + "\tPOP:" + newName;
                if (g == m_selected)
                    reloadSelected = true;
            }
        // Puts the line feed back after every line, the last one included; with no lines left the
        // text is empty.
        wxString text;
        for (const wxString& line : lines)
            text += line + "\n";
        group.popupGroup = text;
    }
    // The editor still shows the old references when the selected group was changed, so it and the
    // settings panel are loaded again, once, after the loop.
    if (reloadSelected)
    {
        editor->group.popupGroup = m_groups[m_selected].popupGroup;
        editor->loadFrom(m_groups[m_selected], true);
        config->load(editor);
    }
}

// Offers the settings panel the popups that fit the selected group: one of type
// SHOW_TABLE_AVERAGES gets the SHOW_TABLE_POPUP groups, any other type the SHOW_POPUP groups. It
// depends on names and show types, so it runs after each refresh and rename.
void hepPlayerGroups::processPopups()
{
    if (m_selected < 0 || m_selected >= m_groups.getCount())
        return;
    const int wanted = m_groups[m_selected].showType == LayoutManager::SHOW_TABLE_AVERAGES
                           ? LayoutManager::SHOW_TABLE_POPUP
                           : LayoutManager::SHOW_POPUP;
    Array<wxString> names;
    for (const LayoutManager::group_info& group : m_groups)
        if (group.showType == wanted)
            names.add(group.name);
    config->setPopups(names);
}

void hepPlayerGroups::selectGroup(const wxString& name)
{
    // The group may have been added a moment ago, so its row has to be created before it can be
    // activated.
    refreshList();
    int found = -1;
    for (int i = 0; i < m_groups.getCount() && found < 0; ++i)
        if (m_groups[i].name == name)
            found = i;
    // A page that doesn't show the group stops here, which lets groupImport call this on all pages
    // and have just the fitting one come to the front.
    if (found < 0 || !showsGroup(m_groups[found]))
        return;
    groupList->setActiveRow(found, true, false, true);
    // The titles have to match those under which the pages were added to the bar.
    if (vnButtonBar* bar = vnButtonBar::getWindowButtonBar(this))
        bar->selectPageByTitle(m_popupMode ? "Popup Groups" : "Table Groups", true);
}

void hepPlayerGroups::checkEnabledState()
{
    const bool selected = m_selected >= 0 && m_selected < m_groups.getCount();
    deleteButton->Enable(selected);
    editor->Enable(selected);
    itemList->Enable(selected);
    preview->Enable(selected);
    config->Enable(selected);
    newButton->Enable(true);
}

void hepPlayerGroups::btnNew(wxCommandEvent&)
{
    // The empty entry is added first so that the new group has an index, n - 1, for the calls that
    // follow.
    m_groups.add(LayoutManager::group_info());
    const int n = m_groups.getCount();
    // While the editor is being filled with the new group, its change signals must not store that
    // content into the group selected before.
    m_selected = -1;
    // With three groups present the new one is the fourth and is called "Stat Group 4".
    wxString name = wxString::Format("Stat Group %d", n);
    // After deletions the counted name may be taken already.
    makeGroupStringSafe(name, n - 1);
    editor->makeNewGroup(name);
    editor->saveInto(m_groups[n - 1]);
    if (m_popupMode)
    {
        // On the popup page the group must have a popup type, or showsGroup would hide it right
        // away. The type is set in the list behind the editor's back, hence the reload.
        m_groups[n - 1].showType = LayoutManager::SHOW_POPUP;
        editor->loadFrom(m_groups[n - 1], true);
    }
    // Creates the new row on all pages; only then can row n - 1 be activated.
    refreshAll();
    groupList->setActiveRow(n - 1, true, false, true);
    m_needsSave = true;
}

void hepPlayerGroups::btnDelete(wxCommandEvent&)
{
    // Kept in a local because activating another row further down changes m_selected.
    const int index = m_selected;
    if (index < 0 || index >= m_groups.getCount())
        return;
    const int answer = wxMessageBoxVN3("Are you sure you want to delete group '" + m_groups[index].name +
                                           "'?\n\nOnce deleted, there is no way to recover the group.",
                                       "Confirm Delete", wxYES_NO | wxICON_WARNING, this, false, 0, 0, wxString(),
                                       wxString(), wxString(), wxString());
    if (answer != wxYES)
        return;
    m_groups.removeAt(index);
    refreshList();
    // Switched off for the row change below. m_selected still holds the deleted index, which now
    // belongs to the next group: after deleting 2 of 0 to 4, storing would write the deleted
    // group's content over the former 3. The mark is set again at the end.
    m_needsSave = false;
    if (m_groups.getCount() == 0)
    {
        m_selected = -1;
    }
    else
    {
        // Goes to the group before the deleted one: deleting 4 activates 3, deleting 1 or 0
        // activates 0.
        groupList->setActiveRow(index <= 1 ? 0 : index - 1, true, false, true);
    }
    // The shared list may still hold groups while none of them belongs on this page; then the
    // selection is dropped and the editor emptied.
    bool anyShown = false;
    for (const LayoutManager::group_info& group : m_groups)
        anyShown = anyShown || showsGroup(group);
    if (!anyShown)
    {
        m_selected = -1;
        editor->loadFrom(LayoutManager::group_info(), false);
    }
    checkEnabledState();
    m_needsSave = true;
    for (hepPlayerGroups* page : g_playerGroups)
        if (page != this)
            page->refreshList();
}

// The caller owns the menu. Export is offered only with a group selected, import always.
wxMenu* hepPlayerGroups::makeDriveMenu() const
{
    auto* menu = new wxMenu;
    if (m_selected >= 0 && m_selected < m_groups.getCount())
        menu->Append(ID_MENU_EXPORT, "Export Group");
    menu->Append(ID_MENU_IMPORT, "Import Group");
    return menu;
}

void hepPlayerGroups::btnDrive(wxCommandEvent&)
{
    // PopupMenu returns only after the menu has closed, so the local owner can delete it on
    // leaving.
    std::unique_ptr<wxMenu> menu(makeDriveMenu());
    if (driveButton)
    {
        const wxRect rect = driveButton->GetRect();
        // The button's rectangle is relative to its parent, but PopupMenu wants this page's
        // coordinates, so the point goes by way of the screen. A corner at screen (106, 80) with
        // the page's origin at (90, 40) gives (16, 40).
        PopupMenu(menu.get(), driveButton->GetParent()->ClientToScreen(rect.GetBottomLeft()) -
                                  ClientToScreen(wxPoint(0, 0)));
    }
    else
    {
        PopupMenu(menu.get());
    }
}

void hepPlayerGroups::menuGroupImport(wxCommandEvent&)
{
    groupImport();
}

void hepPlayerGroups::menuGroupExport(wxCommandEvent&)
{
    if (m_selected >= 0 && m_selected < m_groups.getCount())
        groupExport(m_selected);
}

void hepPlayerGroups::groupImport()
{
    wxString path;
    if (!vnxGetFileNameImport("VN4 Hud Profile Files (*.vn4hudgroup)|*.vn4hudgroup|All Files (*.*)|*.*",
                              "HudImportExportDirectory", path, this))
        return;
    LayoutManager::group_info group;
    wxString error;
    if (!m_layouts->importGroup(path, m_profile, group, error))
    {
        errorBox(this, "Unable to import group.\n\nReason: " + error, "Unable to Import Group");
        return;
    }
    const wxString base = group.name;
    wxString name = base;
    // Numbers are appended to the imported name, not to the last attempt: with "Reg" and "Reg2"
    // taken the result is "Reg3", not "Reg23".
    for (int n = 2;; ++n)
    {
        bool taken = false;
        for (const LayoutManager::group_info& other : m_groups)
            taken = taken || other.name == name;
        if (!taken)
            break;
        name = base + wxString::Format("%d", n);
    }
    group.name = name;
    m_groups.add(group);
    // A group without popupDesc belongs to one of the list pages, and selectGroup finds out which.
    // One with popupDesc goes to the first page that has a popupsPage.
    if (group.popupDesc.empty())
    {
        for (hepPlayerGroups* page : g_playerGroups)
            page->selectGroup(name);
    }
    else
    {
        refreshAll();
        for (hepPlayerGroups* page : g_playerGroups)
            if (page->popupsPage)
            {
                page->popupsPage->selectGroup(name);
                break;
            }
    }
    m_needsSave = true;
}

void hepPlayerGroups::groupExport(int index)
{
    wxString error;
    // exportGroup reads from the layout manager, not from m_groups, so the working copy has to be
    // written there first. Exporting therefore also commits the edits to the manager in memory.
    if (!saveProfile(error))
    {
        errorBox(this, error, "Unable to Export");
        return;
    }
    if (index < 0 || index >= m_groups.getCount())
        return;
    const wxString groupName = m_groups[index].name;
    wxString path;
    // Only the suggested file name is cleaned of forbidden characters; the export below still
    // looks the group up by its real name.
    if (!vnxGetFileNameExport(safeFileName(groupName),
                              "VN4 Hud Group Files (*.vn4hudgroup)|*.vn4hudgroup|All Files (*.*)|*.*",
                              "HudImportExportDirectory", path, this))
        return;
    // Adds the extension only when none was typed: "Reg" becomes "Reg.vn4hudgroup", "Reg.txt"
    // stays as it is.
    if (wxFileName(path).GetExt().empty())
        path += ".vn4hudgroup";
    if (!m_layouts->exportGroup(m_profile, groupName, path, error))
        errorBox(this, error, "Unable to Export Group");
}
