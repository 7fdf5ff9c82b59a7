/*
 * Builds the window for editing statistics, columns and variables and carries the edits from its
 * pages to the saved definitions. Button bars nest three deep: cash or tournament, players or
 * hand, then the kind of item, which gives twelve section items on one StatManager owned by the
 * window. save() moves open edits into that store, writes it out and reloads the process-wide
 * manager. The modified flag is raised by signals, while hasChanged asks an item about its open
 * form, so applying and cancelling look at both.
 */
#include "Gui/StatEditor/wfCustomStats.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/StatEditor/StatEditorSupport.h"
#include "Gui/StatEditor/vnStatEditPageColumns.h"
#include "Gui/StatEditor/vnStatEditPageStats.h"
#include "Gui/StatEditor/vnStatEditPageVariables.h"

using StatEditorSupport::box;
using StatEditorSupport::connect;

namespace
{
// The one open window or null; the constructor sets it and the destructor clears it.
wfCustomStats* g_window = nullptr;

const char* const kTopHelp = "$ - Cash\nT - Tournaments";
const char* const kTypeHelp =
    "<table border=0 cellspacing=2><tr><td><b>Players</b></td><td>For reports showing player statistics and the "
    "Hud</td></tr><tr><td><b>Hand</b></td><td>For reports showing individual hands</td></tr></table>";
const char* const kSectionHelp =
    "<table border=0 cellspacing=2><tr><td><b>Stats</b></td><td>Displayed in reports and "
    "Hud</td></tr><tr><td><b>Columns</b></td><td>Used to map database fields or SQL equations to a single name for "
    "use in stats</td></tr><tr><td><b>Variables</b></td><td>Used to share non-SQL equations among "
    "statistics</td></tr></table>";
const char* const kSaveQuestion =
    "You have made changes to one or more statistics, columns, or variables.\n\nWould you like to save your changes?";
const char* const kStatsWebPage = "https://www.velvane.com/custom/stats";

// Makes the bar's own page of that title active; the bars of pages not on show have no
// buttons yet, so the selection goes to the bar itself. False when it has no such page.
bool activate(vnButtonBar* bar, const wxString& title, bool notify)
{
    for (int i = 0; i < bar->getPageCount(); ++i)
    {
        if (bar->getPage(i).title != title)
            continue;
        // A page already active is not selected again, so no needless selection is triggered, yet
        // the result is still true.
        if (!bar->getPage(i).active)
            bar->pageSelected(bar->getPage(i).page, notify);
        return true;
    }
    return false;
}

enum
{
    ID_OK = 5100,
    ID_CANCEL = 5101,
    ID_APPLY = 5102,
};
} // namespace

// Used both as page titles and as the keys activate() searches for, so pages must be added and
// looked up with the same constants.
const char* const wfCustomStats::CASH_SYM_TITLE = "$";
const char* const wfCustomStats::TOURNEY_SYM_TITLE = "T";
const char* const wfCustomStats::PLAYERS_SECTION_TITLE = "Players";
const char* const wfCustomStats::HAND_SECTION_TITLE = "Hand";

// ---- help button -----------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnCustomStatHelpButton, wxPanel)
    EVT_BUTTON(vnCustomStatHelpButton::ID_BUTTON, vnCustomStatHelpButton::btnPressed)
wxEND_EVENT_TABLE()

vnCustomStatHelpButton::vnCustomStatHelpButton(wxWindow* parent, const wxString& help)
    : wxPanel(parent, wxID_ANY)
    , m_help(help)
{
    m_button = new vnImageButton(this, ID_BUTTON, BitmapManager::inst().getBitmap("Icons/help.png"), false);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_button, 1, 0, 0);
    SetSizerAndFit(sizer);
}

void vnCustomStatHelpButton::btnPressed(wxCommandEvent&)
{
    box(m_help, "Help", wxOK, GetParent());
}

// ---- section item ----------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnCustomStatSectionItem, vnStatEditPageContainer)
    EVT_COMBOBOX(vnCustomStatSectionItem::ID_SHOW, vnCustomStatSectionItem::cmbShow)
    EVT_TEXT(vnCustomStatSectionItem::ID_FILTER, vnCustomStatSectionItem::txtFilter)
wxEND_EVENT_TABLE()

vnCustomStatSectionItem::vnCustomStatSectionItem(wxWindow* parent, int id, StatManager* stats,
                                                 const wxString& gameType, const wxString& sectionType,
                                                 const wxString& itemType)
    : vnStatEditPageContainer(parent, id, stats, gameType, sectionType, itemType)
{
}

void vnCustomStatSectionItem::init(vnStatEditPage* newPage)
{
    // Must run first: the grid, the protected box and the four buttons placed below are not
    // created here.
    vnStatEditPageContainer::init(newPage);
    filterText = new vnTextCtrl(this, ID_FILTER, wxString(), 0);
    showCombo = new vnComboBox(this, ID_SHOW, wxCB_DROPDOWN | wxCB_READONLY);
    // filter() recognises the choice by words in these labels, because the positions differ:
    // "Built-In" is entry 3 for stats but entry 2 for columns and variables, which have no
    // third-party entry. Only entry 0, show all, is tested by position.
    showCombo->Append("Show All " + itemType + "s");
    showCombo->Append("Show Custom " + itemType + "s");
    if (itemType == "Stat")
        showCombo->Append("Show 3rd Party " + itemType + "s");
    showCombo->Append("Show Built-In " + itemType + "s");
    showCombo->SetSelection(0);
    showCombo->SetMinSize(wxSize(150, -1));

    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* search = new wxBoxSizer(wxHORIZONTAL);
    search->Add(new wxStaticText(this, wxID_ANY, "Search:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    search->Add(filterText, 1, wxALL, 2);
    left->Add(search, 0, wxEXPAND);
    left->Add(showCombo, 0, wxALIGN_RIGHT | wxALL, 3);

    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    if (page)
        right->Add(page, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(chkProtected, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->AddStretchSpacer(1);
    wxBoxSizer* group = new wxBoxSizer(wxHORIZONTAL);
    for (vnSignalButton* button : {btnNewItem, btnDuplicateItem, btnSaveItem, btnDeleteItem})
        group->Add(button, 1, wxALL, 3);
    buttons->Add(group, 0, wxALL, 2);
    right->Add(buttons, 0, wxEXPAND);
    right->Add(new vnHyperlinkCtrl(this, wxID_ANY, "Download New Statistics", kStatsWebPage), 0,
               wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);

    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND | wxALL, 5);
    sizer->Add(right, 2, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
}

// If the open item has edits that do not validate, the choice goes back to "Show All", so that the
// kind filter cannot hide the row being edited. The search text is still applied.
void vnCustomStatSectionItem::cmbShow(wxCommandEvent&)
{
    bool overwrite = false;
    if (page && page->hasChangedCurrentItem() && !page->validateCurrentItem(false, overwrite))
        showCombo->SetSelection(0);
    filter(filterText->GetValue());
}

void vnCustomStatSectionItem::txtFilter(wxCommandEvent&)
{
    bool overwrite = false;
    // Filtering can hide the active row and activate another one, so the list is left as it is
    // while the open item has invalid edits.
    if (page && page->hasChangedCurrentItem() && !page->validateCurrentItem(false, overwrite))
        return;
    filter(filterText->GetValue());
}

// Shows the rows that pass both the search text and the chosen kind, then makes sure that the
// active row is a visible one.
void vnCustomStatSectionItem::filter(const wxString& text)
{
    const int selected = showCombo->GetSelection();
    // Without a selection (-1) the first label is used; kind then stays NONE and rows that pass
    // the search keep their present visibility.
    const wxString kindText = showCombo->GetString(selected < 0 ? 0 : selected);
    enum Kind
    {
        NONE,
        CUSTOM,
        THIRD_PARTY,
        BUILT_IN
    } kind = NONE;
    if (kindText.Contains("Custom"))
        kind = CUSTOM;
    else if (kindText.Contains("3rd Party"))
        kind = THIRD_PARTY;
    else if (kindText.Contains("Built-In"))
        kind = BUILT_IN;
    Freeze();
    {
        // The inner braces end the lock before Thaw and recalcSize run.
        vnReportCtrlLocker lock(grid);
        const wxString lowered = text.Lower();
        for (int row = grid->getRowCount() - 1; row >= 0; --row)
        {
            const int id = grid->getRowID(row);
            if (!text.empty())
            {
                // The name is compared without regard to case, so "fold" finds "Fold". A page may
                // accept further matches through matchesFilter, which gets the text as typed.
                const bool matches = grid->getSortDataIndex(row, 0).Lower().Contains(lowered) ||
                                     (page && page->matchesFilter(grid, row, text));
                if (!matches)
                {
                    grid->showRowID(id, false, false);
                    continue;
                }
            }
            // Reached only by rows that passed the search, so both conditions must hold. With
            // "Show Custom" and the search "win", a row "win_rate" whose column 1 is "true" passes
            // the search but is hidden here.
            if (selected != 0)
            {
                bool show = grid->isShownRowID(id);
                if (kind == CUSTOM)
                    show = grid->getDataIndex(row, 1) != "true";
                else if (kind == THIRD_PARTY)
                    show = wxGetAsInt(grid->getDataIndex(row, 2), 10, 0) != 0;
                else if (kind == BUILT_IN)
                    show = grid->getDataIndex(row, 1) == "true";
                // Visibility is set by row ID, while the cells above are read by position.
                grid->showRowID(id, show, false);
            }
            else if (!grid->isShownRowID(id))
                grid->showRowID(id, true, false);
        }
        const int active = grid->getActiveRow();
        if (active >= 0 && !grid->isShownRowID(grid->getRowID(active)))
        {
            // Looks only below the hidden active row. With row 2 active and rows 1 and 4 visible,
            // row 4 is chosen; with only row 1 visible, next stays -1.
            int next = -1;
            for (int row = active + 1; row < grid->getRowCount() && next < 0; ++row)
            {
                if (grid->isShownRowID(grid->getRowID(row)))
                    next = row;
            }
            grid->setActiveRow(next, true, false, false);
        }
    }
    Thaw();
    grid->recalcSize();
}

// ---- window ----------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(wfCustomStats, WindowFrame)
    EVT_BUTTON(ID_APPLY, wfCustomStats::btnApply)
    EVT_IDLE(wfCustomStats::onIdle)
wxEND_EVENT_TABLE()

wfCustomStats* wfCustomStats::instance()
{
    // Null while no window is open, so callers must test the result.
    return g_window;
}

void wfCustomStats::show()
{
    // A second call brings the existing window to the front, restoring it if minimised, instead of
    // opening another with its own store.
    if (g_window)
    {
        if (g_window->IsIconized())
            g_window->Iconize(false);
        g_window->Raise();
        return;
    }
    // The pointer need not be kept here, as the constructor has already stored it in g_window.
    wfCustomStats* window = new wfCustomStats(nullptr);
    window->Show();
}

void wfCustomStats::importStat()
{
    vnStatEditPageStats::importStat();
}

wfCustomStats::wfCustomStats(wxWindow* parent)
    : WindowFrame("Statistics", true, false, parent, false)
{
    wxBusyCursor busy;
    g_window = this;
    // The window edits a store of its own, not StatManager::inst(), so unsaved edits do not affect
    // the rest of the program.
    statManager = new StatManager("CustomStats");
    statManager->loadStats();

    vnVideoPanel* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                           "panel");
    panel->setVideoID("235");

    typeBar = new vnButtonBar(panel, wxID_ANY, "BBAR-CustomStats-CashTrny", true, 2304, 2048, false, false);
    typeBar->addControlToEnd(new vnCustomStatHelpButton(typeBar, kTopHelp));
    // Cash must come first: showSection takes gameBars[0] for cash and gameBars[1] for
    // tournaments.
    for (const char* type : {"Cash", "Tournament"})
    {
        wxPanel* page = new wxPanel(typeBar, wxID_ANY);
        typeBar->addPage(wxString(type) == "Cash" ? CASH_SYM_TITLE : TOURNEY_SYM_TITLE, page, true);
        initType(page, type);
    }
    wxButton* ok = new wxButton(panel, ID_OK, "&OK");
    wxButton* cancel = new wxButton(panel, ID_CANCEL, "&Cancel");
    wxButton* apply = new wxButton(panel, ID_APPLY, "&Apply");
    slots.addSlot(connect(typeBar->sigPageSelected, this, &wfCustomStats::onPageActivated));
    typeBar->show();
    // Runs after both pages have been added, so the stored settings have pages to apply to.
    typeBar->loadSettings();

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(typeBar, 1, wxEXPAND | wxALL, 10);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {apply, ok, cancel})
        buttons->Add(button, 1, wxEXPAND | wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    panel->SetSizer(sizer);
    panel->makePrimaryPanelOf(this, false);
    SetSize(850, 600);
    CentreOnScreen();
}

wfCustomStats::~wfCustomStats()
{
    // Done first, so that no signal sent while the pages are being destroyed reaches a
    // half-destroyed window.
    slots.disconnectAll();
    if (g_window == this)
        g_window = nullptr;
    // The pages hold the store's pointer: they go first.
    DestroyChildren();
    delete statManager;
}

// Builds one game type: a bar with a players and a hand page, each filled by initSection.
void wfCustomStats::initType(wxWindow* panel, const wxString& gameType)
{
    vnButtonBar* bar = new vnButtonBar(panel, wxID_ANY, "BBAR-CustomStats-" + gameType, false, 8192, 2048, false,
                                       false);
    bar->addControlToEnd(new vnCustomStatHelpButton(bar, kTypeHelp));
    wxPanel* players = new wxPanel(bar, wxID_ANY);
    wxPanel* hand = new wxPanel(bar, wxID_ANY);
    bar->addPage(PLAYERS_SECTION_TITLE, players, false);
    bar->addPage(HAND_SECTION_TITLE, hand, false);
    // The section type is "Player" while the button reads "Players". Players go before hand, and
    // this order fixes the positions in sectionBars and sectionItems.
    initSection(players, gameType, "Player");
    initSection(hand, gameType, "Hand");
    bar->setMinButtonWidth(80);
    gameBars.add(bar);
    slots.addSlot(connect(bar->sigPageSelected, this, &wfCustomStats::onPageActivated));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 1, wxEXPAND);
    panel->SetSizer(sizer);
}

// Adds one bar and exactly three section items. selectPage relies on that ratio to get from an
// item's position to its bar.
void wfCustomStats::initSection(wxWindow* panel, const wxString& gameType, const wxString& sectionType)
{
    vnButtonBar* bar = new vnButtonBar(panel, wxID_ANY, "BBAR-CustomStats-" + gameType + "-" + sectionType, false,
                                       8192, 2048, false, false);
    bar->addControlToEnd(new vnCustomStatHelpButton(bar, kSectionHelp));
    // Page title and item type. A further kind also needs the divisor in selectPage and the title
    // test in onPageActivated to change.
    static const char* const kinds[][2] = {{"Stats", "Stat"}, {"Columns", "Column"}, {"Variables", "Variable"}};
    for (const auto& kind : kinds)
    {
        // The item is the parent of its edit page, so it has to exist before the page does; init
        // then receives the page and does the layout.
        vnCustomStatSectionItem* item =
            new vnCustomStatSectionItem(bar, wxID_ANY, statManager, gameType, sectionType, kind[1]);
        bar->addPage(kind[0], item, false);
        vnStatEditPage* page = nullptr;
        vnStatEditPageStats* statsPage = nullptr;
        if (wxString(kind[1]) == "Stat")
            page = statsPage = new vnStatEditPageStats(item, statManager, gameType, sectionType);
        else if (wxString(kind[1]) == "Column")
            page = new vnStatEditPageColumns(item, statManager, gameType, sectionType);
        else
            page = new vnStatEditPageVariables(item, statManager, gameType, sectionType);
        item->init(page);
        sectionItems.add(item);
        slots.addSlot(connect(item->sigPageModified, this, &wfCustomStats::onPageModified));
        // Only the stats page has the signals for converted and imported stats.
        if (statsPage)
        {
            slots.addSlot(connect(statsPage->sigStatConverted, this, &wfCustomStats::statConverted));
            slots.addSlot(connect(statsPage->sigStatImported, this, &wfCustomStats::statImported));
        }
    }
    sectionBars.add(bar);
    slots.addSlot(connect(bar->sigPageSelected, this, &wfCustomStats::onPageActivated));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 1, wxEXPAND);
    panel->SetSizer(sizer);
}

// Keeps the four section bars on the same kind: choosing "Columns" under cash players also selects
// it for cash hands and both tournament sections. The type and game bars are connected here too,
// and their titles are turned away by the test.
void wfCustomStats::onPageActivated(int, const wxString& title)
{
    if (title != "Stats" && title != "Columns" && title != "Variables")
        return;
    // notify is false because the bars' own signal leads back to this method.
    for (vnButtonBar* bar : sectionBars)
        activate(bar, title, false);
}

void wfCustomStats::onIdle(wxIdleEvent& event)
{
    // Lets the normal idle processing go on.
    event.Skip();
    if (!focusPending)
        return;
    // Cleared first, so the focus is moved once and not at every idle event. The search field is
    // chosen by what is on screen, which is known only once the window is showing.
    focusPending = false;
    for (vnCustomStatSectionItem* item : sectionItems)
    {
        if (item->IsShownOnScreen())
            item->filterText->SetFocus();
    }
}

void wfCustomStats::onPageModified(vnStatEditPage&)
{
    // Stays set until save(), even if the user later types the old values back.
    modified = true;
}

// The order matters: open forms go into the store first, then the store is written out, and last
// the process-wide manager loads what was written.
bool wfCustomStats::save()
{
    wxBusyCursor busy;
    for (vnCustomStatSectionItem* item : sectionItems)
    {
        if (item->hasChanged())
            item->saveCurrent();
    }
    typeBar->saveSettings();
    statManager->saveStats();
    statManager->saveStatsAsXml();
    modified = false;
    StatManager::inst()->loadStats();
    return true;
}

void wfCustomStats::processOkay()
{
    bool changed = modified;
    // The flag alone is not enough, since an edit may so far exist only in the controls of an
    // item.
    for (vnCustomStatSectionItem* item : sectionItems)
        changed = changed || item->hasChanged();
    if (changed)
        save();
}

void wfCustomStats::btnApply(wxCommandEvent&)
{
    processOkay();
}

bool wfCustomStats::canClose(wxString&, wxString&)
{
    // Does not hold the window open; the question about unsaved changes is asked in permitCancel.
    return true;
}

// Returns true when the window may close. Only the first changed item is shown and asked about; if
// the user answers yes, save() also takes in the other items with open edits.
bool wfCustomStats::permitCancel()
{
    int index = -1;
    for (int i = 0; i < sectionItems.getCount() && index < 0; ++i)
    {
        if (sectionItems[i]->hasChanged())
            index = i;
    }
    if (index < 0 && !modified)
        return true;
    int answer = wxCANCEL;
    bool itemSaved = true;
    if (index >= 0)
    {
        // Brings the item into view, so that the user sees what the question is about.
        selectPage(index);
        // With modified set, more than this item is unsaved, so the question names all changes;
        // otherwise empty texts are passed.
        if (modified)
            itemSaved = sectionItems[index]->confirmClose(answer, kSaveQuestion, "Save Changes?");
        else
            itemSaved = sectionItems[index]->confirmClose(answer, wxString(), wxString());
    }
    else
        answer = box(kSaveQuestion, "Save Changes?", wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    // Edits already put into this window's store are dropped with it, and the process-wide manager
    // stays as it was.
    if (answer == wxNO)
        return true;
    if (answer == wxYES)
    {
        // An item that did not validate stays on show with the user's edits; the window
        // stays open so that nothing the user asked to keep is lost.
        if (!itemSaved)
            return false;
        save();
        return true;
    }
    // Cancel, which is also the starting value of answer, keeps the window open.
    return false;
}

// Opens all three levels for one item; a position out of range is ignored.
void wfCustomStats::selectPage(int index)
{
    if (index < 0 || index >= sectionItems.getCount())
        return;
    vnCustomStatSectionItem* item = sectionItems[index];
    showSection(item->getGameType() + " " + item->getSectionType());
    const wxString& type = item->getItemType();
    // Each bar has three consecutive items: index 7 gives 7 / 3 = 2, the bar for tournament
    // players, and its item is the one for columns.
    activate(sectionBars[index / 3], type == "Stat" ? "Stats" : type == "Column" ? "Columns" : "Variables", true);
}

// Expects a key such as "Cash Player" or "Tournament Hand". What does not start with "Cash "
// counts as tournament, and what does not contain "Hand" as players. The kind bar is not touched.
void wfCustomStats::showSection(const wxString& section)
{
    const bool cash = section.StartsWith("Cash ");
    activate(typeBar, cash ? CASH_SYM_TITLE : TOURNEY_SYM_TITLE, true);
    // Both game bars must exist before they can be picked by position.
    if (gameBars.getCount() == 2)
        activate(gameBars[cash ? 0 : 1], section.Contains("Hand") ? HAND_SECTION_TITLE : PLAYERS_SECTION_TITLE, true);
}

// Reloads the items of the stat's game type in both sections, six in all: for "Cash Hand" that
// includes the cash player lists.
void wfCustomStats::statConverted(const wxString& section, const wxString& name)
{
    modified = true;
    const bool view = box("Stat successfully converted.\n\nWould you like to view the converted stat?",
                          "View Converted Stat?", wxYES_NO | wxICON_QUESTION, this) == wxYES;
    for (vnCustomStatSectionItem* item : sectionItems)
    {
        if (!section.StartsWith(item->getGameType()))
            continue;
        item->reload();
        // Comes after the reload, because the list did not yet have the new stat before it.
        if (view && item->getItemType() == "Stat")
            item->selectItem(name);
    }
    // Done last, when the lists are up to date and the stat is selected.
    if (view)
        showSection(section);
}

void wfCustomStats::statImported(const wxString& section, const wxString& name)
{
    modified = true;
    // An empty name means there is no single stat to show, so the lists are reloaded without a
    // question.
    if (name.empty())
    {
        for (vnCustomStatSectionItem* item : sectionItems)
        {
            if (!section.StartsWith(item->getGameType()))
                continue;
            item->reload();
            // A search text left in place could hide the rows just imported.
            item->filterText->Clear();
        }
        return;
    }
    const bool view = box("Stat successfully imported.\n\nWould you like to view the imported stat?",
                          "View Imported Stat?", wxYES_NO | wxICON_QUESTION, this) == wxYES;
    for (vnCustomStatSectionItem* item : sectionItems)
    {
        if (!section.StartsWith(item->getGameType()))
            continue;
        item->reload();
        if (view && item->getItemType() == "Stat")
        {
            // Cleared before the selection, so that an old search text cannot hide the row to be
            // selected.
            item->filterText->Clear();
            item->selectItem(name);
        }
    }
    if (view)
        showSection(section);
}
