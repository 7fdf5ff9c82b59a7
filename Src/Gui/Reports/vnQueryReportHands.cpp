/*
 * Shows a list of hands in a report grid and lets the user open, replay, tag, annotate, filter and
 * export them. The data index of a row carries site, hand number and kind, which prvGetHandInfos
 * turns into a vnHandSelection for the hooks, the functions installed through setHooks. The filter
 * choices live in GuiOptions and are shared: a change writes the option and emits
 * sm_signalOptionsChanged, on which the lists with a built option bar refresh their controls and
 * reload. adjustFilters turns those choices into query conditions. Export groups the selected
 * hands by site and writes one file per site.
 */
#include "Gui/Reports/vnQueryReportHands.h"

#include <cstdio>
#include <memory>
#include <set>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/BitmapManager.h"
#include "Core/BusyCursor.h"
#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnComboCheckBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/HandHistoryExport.h"

// This only decides whether buildHandsMenu offers the Open Hand History entry; exportHistories
// does not test it.
bool vnQueryReportHands::allowStandardizedJson = true;
// One signal serves all lists, because the options behind it are stored once under kGroup and not
// per list.
Signal_0 vnQueryReportHands::sm_signalOptionsChanged;
// When set, cmbHands calls this in place of the modal dialog; it fills text and returns 5100 for
// OK, like the dialog's button.
std::function<int(wxString& text)> vnQueryReportHands::sm_handsDialogAnswer;

namespace
{
const wxString kGroup = "QueryReportHands";
const wxString kComponent = "vnQueryReportHands";
const wxString kExportKey = "QueryReportHandsExportHH";

// A function-local static is built on first use, so setHooks may be called at any point of
// start-up, even from another file's static initialiser.
vnQueryReportHands::Hooks& hookStore()
{
    static vnQueryReportHands::Hooks hooks;
    return hooks;
}

// 1 opens the hand details and 2 the replayer; with another stored value a double-click does
// nothing. The option is read anew at each use, so a change needs no signal.
int doubleClick()
{
    return GuiOptions::getInteger(kGroup, "DoubleClick", 1);
}
// A count above 0 limits the query; 0 and below set no limit. Lists without the option bar take
// the count from here, the others from the entry selected in m_cmbHands.
int handsCount()
{
    return GuiOptions::getInteger(kGroup, "ShowHandsCount", 100);
}
// 0 means that the user has no count of their own; the menu and the combobox then leave that entry
// out.
int userHands()
{
    return GuiOptions::getInteger(kGroup, "UserShowHands", 0);
}
bool markedOnly()
{
    return GuiOptions::getBoolean(kGroup, "ShowMarkedHandsOnly", false);
}
// The names are stored as one string with a tab after each, as cmbTags writes it: tags A and B are
// kept as A, tab, B, tab.
Array<wxString> showTags()
{
    Array<wxString> names;
    const wxStringArray pieces = wxTokenize(GuiOptions::getString(kGroup, "ShowTags", wxString()), "\t", false);
    for (int i = 0; i < pieces.getCount(); ++i)
        names.add(pieces[i]);
    return names;
}

// Every write of a shared option tells all lists with an option bar.
void writeCount(int count)
{
    // The option has to be written before the emit, since the receivers read it back through
    // handsCount.
    GuiOptions::setInteger(kGroup, "ShowHandsCount", count);
    vnQueryReportHands::sm_signalOptionsChanged.emit();
}

wxString userEntryText(int n)
{
    return wxFormatNumber(n, 0, true);
}

wxString plural(int n, const char* many, const char* one)
{
    return n > 1 ? many : one;
}

void showBox(const wxString& message, const wxString& caption, int icon, wxWindow* parent)
{
    wxMessageBoxVN3(message, caption, wxOK | icon, parent, false, wxOK, 0, wxString(), wxString(), wxString(),
                    wxString());
}
} // namespace

// The popup menu's entries and the option bar's controls reach their handlers through this table,
// so a new id needs a line here as well as in buildHandsMenu or buildOptionBar.
wxBEGIN_EVENT_TABLE(vnQueryReportHands, vnQueryReport)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, vnQueryReportHands::rptActivated)
    EVT_MENU(vnQueryReportHands::ID_MENU_VIEW_DETAILS, vnQueryReportHands::menuViewDetails)
    EVT_MENU(vnQueryReportHands::ID_MENU_REPLAY, vnQueryReportHands::menuReplay)
    EVT_MENU(vnQueryReportHands::ID_MENU_REPLAY_ALL, vnQueryReportHands::menuReplayAll)
    EVT_MENU(vnQueryReportHands::ID_MENU_RECORD, vnQueryReportHands::menuRecord)
    EVT_MENU(vnQueryReportHands::ID_MENU_EXPORT_HISTORIES, vnQueryReportHands::menuExportHistories)
    EVT_MENU(vnQueryReportHands::ID_MENU_EXPORT_HISTORIES_JSON, vnQueryReportHands::menuExportHistoriesJSON)
    EVT_MENU(vnQueryReportHands::ID_MENU_DCLICK_DETAILS, vnQueryReportHands::menuDoubleClickDetails)
    EVT_MENU(vnQueryReportHands::ID_MENU_DCLICK_REPLAY, vnQueryReportHands::menuDoubleClickReplay)
    EVT_MENU(vnQueryReportHands::ID_MENU_NOTE, vnQueryReportHands::menuNote)
    EVT_MENU(vnQueryReportHands::ID_MENU_SHOW_100, vnQueryReportHands::menuShow100)
    EVT_MENU(vnQueryReportHands::ID_MENU_SHOW_500, vnQueryReportHands::menuShow500)
    EVT_MENU(vnQueryReportHands::ID_MENU_SHOW_1000, vnQueryReportHands::menuShow1000)
    EVT_MENU(vnQueryReportHands::ID_MENU_SHOW_USER, vnQueryReportHands::menuShowUser)
    EVT_MENU(vnQueryReportHands::ID_MENU_SHOW_ALL, vnQueryReportHands::menuShowAll)
    EVT_COMBOBOX(vnQueryReportHands::ID_CMB_TAGS, vnQueryReportHands::cmbTags)
    EVT_COMBOBOX(vnQueryReportHands::ID_CMB_HANDS, vnQueryReportHands::cmbHands)
    EVT_CHECKBOX(vnQueryReportHands::ID_CHK_MARKED, vnQueryReportHands::chkMarked)
wxEND_EVENT_TABLE()

vnQueryReportHands::Hooks vnQueryReportHands::setHooks(Hooks hooks)
{
    // After the swap the parameter holds the former hooks, so the caller gets them back and can
    // reinstall them later.
    std::swap(hooks, hookStore());
    return hooks;
}

const vnQueryReportHands::Hooks& vnQueryReportHands::hooks()
{
    return hookStore();
}

// ---- Rows and selections ----------------------------------------------------------------

Array<wxString> vnHandRowFields(const wxString& value)
{
    const wxStringArray pieces = wxTokenize(value, "|", false);
    Array<wxString> fields;
    // Exactly five pieces make a row usable. In "x|3|12345|C|y" piece 1 is the site id 3, piece 2
    // the hand number and piece 3 the kind, where C is cash and anything else counts as
    // tournament. An empty result tells callers to skip the row.
    if (pieces.getCount() != 5)
        return fields;
    for (int i = 0; i < 5; ++i)
        fields.add(pieces[i]);
    return fields;
}

// Adds to hands without clearing it, so callers pass a fresh selection. The three arrays grow
// together and share one index. Rows without readable fields are left out, so the selection can be
// empty even though rows are active; callers test its size before they go on.
void prvGetHandInfos(vnReportCtrl* grid, vnHandSelection& hands, bool all)
{
    Array<int> rows;
    if (all)
    {
        for (int r = 0; r < grid->getRowCount(); ++r)
            rows.add(r);
    }
    else
        rows = grid->getActiveRows();
    for (int i = 0; i < rows.getCount(); ++i)
    {
        const Array<wxString> fields = vnHandRowFields(grid->getDataIndex(rows[i], 0));
        if (fields.isEmpty())
            continue;
        hands.handNumbers.add(fields[2]);
        hands.kinds.add(fields[3] == "C" ? "cash" : "tourney");
        hands.siteIds.add(wxGetAsInt(fields[1], 10, 0));
    }
}

// ---- The control --------------------------------------------------------------------

vnQueryReportHands::vnQueryReportHands(wxWindow* parent, int id, const wxString& name, bool optionBar,
                                       const wxString& title)
    : vnQueryReport(parent, id, name)
    , m_optionBar(optionBar)
    , m_reportName(name)
    , m_title(title)
{
    // Several rows may be highlighted at once, which replay, export and tagging of a selection
    // rely on.
    grid->allowMultiHighlight(true);
}

vnQueryReportHands::~vnQueryReportHands()
{
    // The slot on the note signal refers to this object and to that signal, so it is cut before
    // our reference to the signal goes.
    m_handSlots.disconnectAll();
    m_noteClosed.release();
}

void vnQueryReportHands::setTitle(const wxString& title)
{
    m_title = title;
    // m_lblTitle exists only after buildOptionBar, which then takes the text from m_title.
    if (!m_lblTitle)
        return;
    m_lblTitle->SetLabel(title);
    Layout();
    Refresh();
}

// Judges by the active rows, or by the first row if none is active. One tournament hand among cash
// hands is enough for true; an empty grid or rows without readable fields give false.
bool vnQueryReportHands::isTourney()
{
    Array<int> rows = grid->getActiveRows();
    if (rows.isEmpty() && grid->getRowCount() > 0)
        rows.add(0);
    for (int i = 0; i < rows.getCount(); ++i)
    {
        const Array<wxString> fields = vnHandRowFields(grid->getDataIndex(rows[i], 0));
        if (!fields.isEmpty() && fields[3] != "C")
            return true;
    }
    return false;
}

// Takes the hands ready made, unlike activate, which goes through the menu handlers and has them
// read from the grid. A hook that is not installed is only logged.
void vnQueryReportHands::openForChoice(const vnHandSelection& hands)
{
    const int choice = doubleClick();
    if (choice == 1)
    {
        if (hookStore().handDetails)
            hookStore().handDetails(hands);
        else
            logMessage(kComponent, "Hand details window not available");
    }
    else if (choice == 2)
    {
        if (hookStore().replayer)
            hookStore().replayer(hands, isTourney(), Array<wxString>());
        else
            logMessage(kComponent, "Hand replayer not available");
    }
}

// Opens a hand by its database id as a double-click would, without needing its row selected. The
// id alone does not say which table it belongs to, so the kind is judged from the grid: cash leads
// to cash_hand_summary, tourney to tourney_hand_summary.
void vnQueryReportHands::dblClickEmulate(int id)
{
    if (id < 0)
    {
        logMessage(kComponent, wxString::Format("dblClickEmulate: Invalid hand id (%d)", id));
        return;
    }
    // isTourney needs at least one row to judge by, so an empty grid is loaded first.
    if (grid->getRowCount() == 0)
    {
        wxString error;
        load(Array<wxString>(), error, true, false);
    }
    const wxString kind = isTourney() ? "tourney" : "cash";
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, kComponent, true);
    // A failed wait may show as a null pointer or as an EmptyConnection; both end the call here.
    if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
        return;
    const wxString sql =
        "SELECT hand_no, id_site FROM " + kind + "_hand_summary WHERE id_hand='" + wxString::Format("%d", id) + "';";
    logMessage(kComponent, "dblClickEmulate: " + sql);
    vnHandSelection hands;
    SmartPointer<ResultSet> rows = connection->execute(sql, error, nullptr);
    connection.release();
    if (rows && rows->next())
    {
        hands.handNumbers.add(rows->getString(0));
        hands.siteIds.add(rows->getInt(1));
        hands.kinds.add(kind);
    }
    openForChoice(hands);
}

void vnQueryReportHands::activate()
{
    const int choice = doubleClick();
    // The menu handlers ignore their event, so a blank one will do.
    wxCommandEvent event;
    if (choice == 1)
        menuViewDetails(event);
    else if (choice == 2)
        menuReplay(event);
}

void vnQueryReportHands::rptActivated(wxListEvent&)
{
    activate();
}

void vnQueryReportHands::menuViewDetails(wxCommandEvent&)
{
    vnHandSelection hands;
    prvGetHandInfos(grid, hands, false);
    if (hands.size() == 0)
        return;
    if (hookStore().handDetails)
        hookStore().handDetails(hands);
    else
        logMessage(kComponent, "Hand details window not available");
}

void vnQueryReportHands::menuReplay(wxCommandEvent&)
{
    replayHands(false);
}

void vnQueryReportHands::menuReplayAll(wxCommandEvent&)
{
    replayHands(true);
}

void vnQueryReportHands::replayHands(bool allRows)
{
    vnHandSelection hands;
    prvGetHandInfos(grid, hands, allRows);
    if (hands.size() == 0)
        return;
    if (hookStore().replayer)
        hookStore().replayer(hands, isTourney(), Array<wxString>());
    else
        logMessage(kComponent, "Hand replayer not available");
}

void vnQueryReportHands::menuRecord(wxCommandEvent&)
{
    vnHandSelection hands;
    prvGetHandInfos(grid, hands, false);
    if (hands.size() == 0)
        return;
    // Both hooks are needed, as the check has to pass before the export starts; buildHandsMenu
    // offers the entry under the same condition.
    if (!hookStore().videoAllIsOk || !hookStore().videoExport)
    {
        logMessage(kComponent, "Video export not available");
        return;
    }
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (hookStore().videoAllIsOk(main))
        hookStore().videoExport(main, hands);
}

void vnQueryReportHands::menuExportHistories(wxCommandEvent&)
{
    exportHistories(false);
}

void vnQueryReportHands::menuExportHistoriesJSON(wxCommandEvent&)
{
    exportHistories(true);
}

void vnQueryReportHands::menuDoubleClickDetails(wxCommandEvent&)
{
    // No signal is sent: the option is read at the next activation and when the menu is next
    // built.
    GuiOptions::setInteger(kGroup, "DoubleClick", 1);
}

void vnQueryReportHands::menuDoubleClickReplay(wxCommandEvent&)
{
    GuiOptions::setInteger(kGroup, "DoubleClick", 2);
}

void vnQueryReportHands::menuNote(wxCommandEvent&)
{
    // A note belongs to one hand, so the single active row counts here, even with several
    // highlighted.
    const int row = grid->getActiveRow();
    if (row < 0)
        return;
    const Array<wxString> fields = vnHandRowFields(grid->getDataIndex(row, 0));
    if (fields.isEmpty())
        return;
    if (!hookStore().editNote)
    {
        logMessage(kComponent, "Hand notes not available");
        return;
    }
    m_noteClosed.release();
    // Each opening gets its own signal. It is connected before editNote is called, so a close
    // reported during that call is heard too.
    m_noteClosed = SmartPointer<Signal_1<bool>>(new Signal_1<bool>());
    m_handSlots.addSlot(m_noteClosed->connect(
        new Slot_1_MemFunc<vnQueryReportHands, bool>(m_noteClosed.get(), this, &vnQueryReportHands::noteWindowClosed)));
    hookStore().editNote(ConnectionManager::inst()->getActiveDatabase(), wxGetAsInt(fields[1], 10, 0), fields[2],
                         fields[3] != "C", this, m_noteClosed);
}

// ---- Quiet refresh --------------------------------------------------------------------

void vnQueryReportHands::reloadKeepingScroll()
{
    // The scroll position must be saved before the reload replaces the rows. m_restoreScroll tells
    // postPopulate to put it back and to end the quiet mode begun here; when showsPopulating is
    // false all of this is left out and the list just reloads.
    if (showsPopulating())
    {
        refreshQuietly(true);
        m_restoreScroll = true;
        grid->saveScroll();
    }
    wxString error;
    reload(error, false, false);
}

void vnQueryReportHands::tagHands(const wxString&, bool)
{
    // The tag and its state are not used, since the whole list is reloaded.
    reloadKeepingScroll();
}

void vnQueryReportHands::noteWindowClosed(bool)
{
    // These are the steps of reloadKeepingScroll, with the release of the signal placed before the
    // reload. The reload follows whatever value the signal carries.
    if (showsPopulating())
    {
        refreshQuietly(true);
        m_restoreScroll = true;
        grid->saveScroll();
    }
    // The dialog that emitted keeps its own reference to the signal.
    m_noteClosed.release();
    wxString error;
    reload(error, false, false);
}

void vnQueryReportHands::postPopulate()
{
    // The base class runs first, so the scroll position is restored after its work on the new
    // rows. m_restoreScroll is then cleared, so that an ordinary population later leaves the
    // scroll alone.
    vnQueryReport::postPopulate();
    if (m_restoreScroll)
    {
        refreshQuietly(false);
        m_restoreScroll = false;
        grid->restoreScroll();
    }
}

// ---- Context menu ---------------------------------------------------------------------

wxMenu* vnQueryReportHands::buildHandsMenu()
{
    // The caller owns the returned menu; submenus belong to it once appended and are deleted with
    // it. Entries that act on hands need an active row, and those whose hook is not installed are
    // left out.
    auto* menu = new wxMenu();
    buildStandardMenu(menu);
    menu->AppendSeparator();
    const Hooks& h = hookStore();
    if (grid->getActiveRow() != -1)
    {
        const Array<int> active = grid->getActiveRows();
        // This only switches the wording between one hand and several, as in "Replay Hand" and
        // "Replay Hands".
        const bool many = active.getCount() > 1;
        if (h.handDetails)
            menu->Append(ID_MENU_VIEW_DETAILS, "View Hand Details", wxString());
        if (h.replayer)
        {
            menu->Append(ID_MENU_REPLAY, many ? "Replay Hands" : "Replay Hand", wxString());
            menu->Append(ID_MENU_REPLAY_ALL, "Replay All Hands in Report", wxString());
        }
        if (h.videoAllIsOk && h.videoExport)
            menu->Append(ID_MENU_RECORD, "Export Video", wxString());
        menu->Append(ID_MENU_EXPORT_HISTORIES,
                     wxString("Export Original Hand Histor") + (many ? "ies" : "y"), wxString());
        if (allowStandardizedJson)
            menu->Append(ID_MENU_EXPORT_HISTORIES_JSON,
                         wxString("Export Open Hand Histor") + (many ? "ies" : "y (OHH)"), wxString());
        auto* dclick = new wxMenu();
        dclick->AppendCheckItem(ID_MENU_DCLICK_DETAILS, "Opens Hand Details", wxString());
        dclick->AppendCheckItem(ID_MENU_DCLICK_REPLAY, "Opens Hand Replayer", wxString());
        const int choice = doubleClick();
        // Check works only on items already appended. A stored value other than 1 or 2 leaves both
        // unchecked.
        dclick->Check(ID_MENU_DCLICK_DETAILS, choice == 1);
        dclick->Check(ID_MENU_DCLICK_REPLAY, choice == 2);
        menu->AppendSubMenu(dclick, "Configure Double-Click");
        if (h.tagMenu || h.editNote)
            menu->AppendSeparator();
        if (h.tagMenu)
        {
            Array<wxString> entries;
            for (int i = 0; i < active.getCount(); ++i)
            {
                const Array<wxString> fields = vnHandRowFields(grid->getDataIndex(active[i], 0));
                if (fields.isEmpty())
                    continue;
                // One entry is site id, hand number and kind joined by tabs, for example 3, 12345
                // and Cash.
                entries.add(fields[1] + "\t" + fields[2] + "\t" + (fields[3] == "C" ? "Cash" : "Tournament"));
            }
            // The callback captures this object, so it must not be called after the list is gone;
            // it ends in tagHands, which reloads. A null result means that no submenu is added.
            wxMenu* tags = h.tagMenu(entries, menu, [this](const wxString& tag, bool on) { tagHands(tag, on); });
            if (tags)
                menu->AppendSubMenu(tags, many ? "Tag Selected Hands" : "Tag Selected Hand");
        }
        if (h.editNote)
            menu->Append(ID_MENU_NOTE, "Edit Hand Note", wxString());
    }
    // With an option bar the combobox offers these counts, so the submenu appears only in lists
    // that have none.
    if (!m_cmbHands)
    {
        auto* show = new wxMenu();
        const int count = handsCount();
        show->AppendCheckItem(ID_MENU_SHOW_100, "Show Most Recent 100 Hands", wxString());
        show->Check(ID_MENU_SHOW_100, count == 100);
        show->AppendCheckItem(ID_MENU_SHOW_500, "Show Most Recent 500 Hands", wxString());
        show->Check(ID_MENU_SHOW_500, count == 500);
        show->AppendCheckItem(ID_MENU_SHOW_1000, "Show Most Recent 1,000 Hands", wxString());
        show->Check(ID_MENU_SHOW_1000, count == 1000);
        const int user = userHands();
        if (user >= 1)
        {
            show->AppendCheckItem(ID_MENU_SHOW_USER, "Show Most Recent " + userEntryText(user) + " Hands", wxString());
            show->Check(ID_MENU_SHOW_USER, count == user);
        }
        show->AppendCheckItem(ID_MENU_SHOW_ALL, "Show Max Hands", wxString());
        show->Check(ID_MENU_SHOW_ALL, count == -1);
        menu->AppendSubMenu(show, "Hands to Show");
    }
    return menu;
}

void vnQueryReportHands::onRightClick()
{
    wxMenu* menu = buildHandsMenu();
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    // PopupMenu returns once the menu is closed and does not take ownership, so the menu is
    // deleted here.
    delete menu;
}

void vnQueryReportHands::menuShow100(wxCommandEvent&)
{
    showCount(100);
}
void vnQueryReportHands::menuShow500(wxCommandEvent&)
{
    showCount(500);
}
void vnQueryReportHands::menuShow1000(wxCommandEvent&)
{
    showCount(1000);
}
void vnQueryReportHands::menuShowUser(wxCommandEvent&)
{
    showCount(userHands());
}
void vnQueryReportHands::menuShowAll(wxCommandEvent&)
{
    showCount(-1);
}

void vnQueryReportHands::showCount(int count)
{
    // The signal reaches only lists connected in buildOptionBar. The submenu that leads here is
    // offered in lists without the bar, so this list has to reload itself.
    writeCount(count);
    reloadReport();
}

// ---- Options and filters ----------------------------------------------------------------

void vnQueryReportHands::settingQueries()
{
    // The bar is built when queries are first set up and not in the constructor; the test of m_bar
    // keeps it from being built twice. It has to exist before the query is made, as adjustFilters
    // reads the selection in m_cmbHands.
    if (m_optionBar && !m_bar)
        buildOptionBar();
    vnQueryReport::settingQueries();
}

void vnQueryReportHands::buildOptionBar()
{
    // Freeze and Thaw must stay paired, so no early return may come between them.
    Freeze();
    const wxString database = ConnectionManager::inst()->getActiveDatabase();
    // The tags are fetched before fillTags runs, which lists m_tags and would otherwise show none.
    if (hookStore().handTags)
        m_tags = hookStore().handTags(database);

    m_bar = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The bar is a tenth darker than the button face: a colour component of 200 becomes 180.
    m_bar->SetBackgroundColour(wxColour(static_cast<unsigned char>(face.Red() * 0.9),
                                        static_cast<unsigned char>(face.Green() * 0.9),
                                        static_cast<unsigned char>(face.Blue() * 0.9)));
    m_lblTitle = new wxStaticText(m_bar, wxID_ANY, m_title);
    m_chkMarked = new wxCheckBox(m_bar, ID_CHK_MARKED, "Show Marked Hands Only");
    m_chkMarked->SetValue(markedOnly());
    const wxBitmap yellow = BitmapManager::inst().getBitmap("Icons/tag_yellow.png");
    m_cmbTags = new vnComboCheckBox(m_bar, ID_CMB_TAGS, yellow, "Tags Selected");
    m_cmbTags->setStatusBitmaps(yellow, BitmapManager::inst().getBitmap("Icons/tag_grey.png"));
    m_cmbHands = new wxComboBox(m_bar, ID_CMB_HANDS, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_DROPDOWN | wxCB_READONLY);
    // No reload yet: the population that called settingQueries follows.
    updateCmbHands();
    fillTags();
    // updateCmbHands leaves nothing selected, and adjustFilters would set no limit in that state.
    selectHandsEntry();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(5);
    row->Add(m_lblTitle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    row->AddStretchSpacer(1);
    row->Add(m_chkMarked, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    row->Add(m_cmbTags, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    row->Add(m_cmbHands, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    m_bar->SetSizer(row);
    // Position 0 puts the bar above what the base class has laid out, so that sizer must exist by
    // now.
    GetSizer()->Insert(0, m_bar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 1);
    Layout();

    // Connecting is left to the end, when the controls that the slots work on exist.
    m_handSlots.addSlot(sm_signalOptionsChanged.connect(
        new Slot_0_MemFunc<vnQueryReportHands>(&sm_signalOptionsChanged, this, &vnQueryReportHands::optionsChanged)));
    if (hookStore().tagsChanged)
    {
        // The hook may return null, and then tag changes are not followed.
        if (Signal_1<wxString const&>* changed = hookStore().tagsChanged())
            m_handSlots.addSlot(changed->connect(new Slot_1_MemFunc<vnQueryReportHands, wxString const&>(
                changed, this, &vnQueryReportHands::tagsUpdated)));
    }
    Thaw();
}

void vnQueryReportHands::updateCmbHands()
{
    if (!m_cmbHands)
        return;
    // Clear also drops the selection, so selectHandsEntry has to follow a call of this method.
    m_cmbHands->Clear();
    // The count behind an entry is kept as text in its client data, which the combobox owns and
    // deletes.
    auto add = [this](const wxString& text, const wxString& value) {
        m_cmbHands->Append(text, new wxStringClientData(value));
    };
    add("Most Recent 100 Hands", "100");
    add("Most Recent 500 Hands", "500");
    add("Most Recent 1,000 Hands", "1000");
    const int user = userHands();
    if (user > 0)
        add("* Most Recent " + userEntryText(user) + " Hands", wxString::Format("%d", user));
    // The last two values are markers, not counts: 0 makes adjustFilters leave the limit out, and
    // -1 makes cmbHands ask for a number.
    add("Max Hands", "0");
    add("<Specify Number of Hands...>", "-1");
}

void vnQueryReportHands::fillTags()
{
    if (!m_cmbTags)
        return;
    // The check marks come from the stored names and not from the old entries, so a refill keeps
    // them. A stored name without a tag in m_tags gets no entry.
    const Array<wxString> selected = showTags();
    m_cmbTags->Clear();
    for (int i = 0; i < m_tags.getCount(); ++i)
    {
        const int index = m_cmbTags->Append(m_tags[i].name);
        m_cmbTags->setBitmaps(index, m_tags[i].iconUnchecked, m_tags[i].iconChecked);
        bool checked = false;
        for (int k = 0; k < selected.getCount(); ++k)
            checked = checked || selected[k] == m_tags[i].name;
        m_cmbTags->setChecked(index, checked);
    }
    m_cmbTags->SetSelection(0);
}

void vnQueryReportHands::updateCmbTags()
{
    fillTags();
    wxString error;
    reload(error, false, false);
}

// 0 stands both for an entry that does not exist and for "Max Hands", so adjustFilters tests for
// wxNOT_FOUND itself. The cast relies on updateCmbHands attaching wxStringClientData to the
// entries.
int vnQueryReportHands::entryValue(int entry) const
{
    if (!m_cmbHands || entry < 0 || entry >= static_cast<int>(m_cmbHands->GetCount()))
        return 0;
    auto* data = static_cast<wxStringClientData*>(m_cmbHands->GetClientObject(static_cast<unsigned int>(entry)));
    return data ? wxGetAsInt(data->GetData(), 10, 0) : 0;
}

void vnQueryReportHands::selectHandsEntry()
{
    if (!m_cmbHands)
        return;
    // Values are compared and not positions, since the user's own entry shifts those behind it:
    // with UserShowHands at 250 the values run 100, 500, 1000, 250, 0, -1. A count without an
    // entry clears the selection.
    const int count = handsCount();
    for (unsigned int i = 0; i < m_cmbHands->GetCount(); ++i)
        if (entryValue(static_cast<int>(i)) == count)
        {
            m_cmbHands->SetSelection(static_cast<int>(i));
            return;
        }
    m_cmbHands->SetSelection(wxNOT_FOUND);
}

void vnQueryReportHands::optionsChanged()
{
    // Runs in each connected list, including the one whose control was used. The combobox is
    // refilled and its entry selected before reloadReport, because adjustFilters takes the count
    // from that selection.
    Freeze();
    if (m_chkMarked)
        m_chkMarked->SetValue(markedOnly());
    updateCmbTags();
    updateCmbHands();
    selectHandsEntry();
    reloadReport();
    Thaw();
}

void vnQueryReportHands::tagsUpdated(const wxString& database)
{
    // The list shows hands of the active database, so the tags of another one do not concern it.
    if (database != ConnectionManager::inst()->getActiveDatabase())
        return;
    if (!hookStore().handTags)
        return;
    // The tag manager announces every reload of a database's tags, also those that leave
    // the hand tags as they were (the first load, a player tag's change): the list is then
    // not reloaded for nothing.
    Array<vnHandTag> tags = hookStore().handTags(database);
    // Names and icons are compared position by position, so the same tags in a new order count as
    // a change.
    bool same = tags.getCount() == m_tags.getCount();
    for (int i = 0; same && i < tags.getCount(); ++i)
        same = tags[i].name == m_tags[i].name && tags[i].iconUnchecked.IsSameAs(m_tags[i].iconUnchecked) &&
               tags[i].iconChecked.IsSameAs(m_tags[i].iconChecked);
    if (same)
        return;
    // fillTags reads m_tags, so the new tags are stored first.
    m_tags = tags;
    updateCmbTags();
    Refresh();
}

void vnQueryReportHands::cmbTags(wxCommandEvent&)
{
    if (!m_cmbTags)
        return;
    const Array<wxString> checked = m_cmbTags->getSelections();
    wxString value;
    for (int i = 0; i < checked.getCount(); ++i)
        value += checked[i] + "\t";
    GuiOptions::setString(kGroup, "ShowTags", value);
    // The emit also comes back to this list, whose optionsChanged reads the names through showTags
    // and reloads; nothing more is needed here.
    sm_signalOptionsChanged.emit();
}

void vnQueryReportHands::chkMarked(wxCommandEvent&)
{
    // The stored option is flipped instead of reading the box; optionsChanged then sets the box in
    // the connected lists from it.
    GuiOptions::setBoolean(kGroup, "ShowMarkedHandsOnly", !markedOnly());
    sm_signalOptionsChanged.emit();
}

void vnQueryReportHands::cmbHands(wxCommandEvent&)
{
    if (!m_cmbHands)
        return;
    const int v = entryValue(m_cmbHands->GetSelection());
    // -1 marks the entry that asks for a number; 0 is "Max Hands" and is stored like a count.
    if (v != -1)
    {
        writeCount(v);
        return;
    }
    wxString text;
    // 5101 is the dialog's Cancel id and 5100 its OK id, see vnQueryReportHandsDialog.
    int answer = 5101;
    if (sm_handsDialogAnswer)
        answer = sm_handsDialogAnswer(text);
    else
    {
        vnQueryReportHandsDialog dialog(this, wxID_ANY);
        answer = dialog.ShowModal();
        text = dialog.getText();
    }
    if (answer == 5100)
    {
        const int n = wxGetAsInt(text, 10, 0);
        if (n == 0)
        {
            // 0 removes the user's own entry and goes back to 100 hands, the default of
            // handsCount.
            GuiOptions::setInteger(kGroup, "UserShowHands", 0);
            writeCount(100);
            return;
        }
        if (n > 0 && n != 100 && n != 500 && n != 1000)
        {
            // The user's count is stored before writeCount sends the signal: updateCmbHands builds
            // its entry from it, and selectHandsEntry then looks for that entry. For 250 both
            // options become 250 and "* Most Recent 250 Hands" is selected.
            GuiOptions::setInteger(kGroup, "UserShowHands", n);
            writeCount(n);
            return;
        }
    }
    // The unchanged choice again: every chooser shows it.
    writeCount(handsCount());
}

// Adds to the filter, in this order, the row limit, the marked-hands condition, the tag condition
// and the list's local filters. Each of the first three is left out when its option restricts
// nothing.
Filter vnQueryReportHands::adjustFilters(Filter& combined, bool tournament)
{
    Filter adjusted(combined);
    bool haveCount = true;
    int count = 0;
    if (m_cmbHands)
    {
        // A stored count without an entry leaves nothing selected, and then no limit is set.
        const int entry = m_cmbHands->GetSelection();
        if (entry == wxNOT_FOUND)
            haveCount = false;
        else
            count = entryValue(entry);
    }
    else
        count = handsCount();
    // A count of 500 gives "@limit_results_to[500]"; 0 and negative counts give no condition.
    if (haveCount && count > 0)
        adjusted.appendFilter(wxString::Format("@limit_results_to[%i]", count), Array<wxString>(), wxString());
    if (markedOnly())
        adjusted.appendFilter("@(flg_note='t' OR flg_tag='t')", Array<wxString>(), wxString());
    const Array<wxString> names = showTags();
    if (!names.isEmpty())
    {
        // The names are joined with OR, so one of the chosen tags is enough for a hand: for A and
        // B the text ends in "WHERE lookup_tags.tag=E'A' OR lookup_tags.tag=E'B'))". The
        // flg_tournament test is needed because the tags of cash and tournament hands sit in one
        // table.
        wxString condition = wxString("@id_hand in (SELECTIGNORE tags.id_x FROM tags WHERE tags.enum_type='H' AND "
                                      "tags.flg_tournament=") +
                             (tournament ? "true" : "false") +
                             " AND tags.id_tag in (SELECTIGNORE id_tag FROM lookup_tags WHERE";
        bool matched = false;
        for (int i = 0; i < names.getCount(); ++i)
        {
            bool known = false;
            for (int k = 0; k < m_tags.getCount() && !known; ++k)
                known = m_tags[k].name == names[i];
            // A name can stay in the option although the active database has no such tag; it is
            // logged and passed over.
            if (!known)
            {
                logMessage(kComponent, "Tag not found in system: " + names[i]);
                continue;
            }
            if (matched)
                condition += " OR";
            condition += " lookup_tags.tag=E'" + vnxSqlSafe(names[i]) + "'";
            matched = true;
        }
        condition += "))";
        // With no known name the text would end in an empty WHERE, so it is dropped and the tags
        // do not restrict the list.
        if (matched)
            adjusted.appendFilter(condition, Array<wxString>(), wxString());
    }
    const Array<Filter>& local = getLocalFilters();
    for (int i = 0; i < local.getCount(); ++i)
        adjusted.appendFilter(local[i]);
    return adjusted;
}

// ---- Hand-history export --------------------------------------------------------------

void vnQueryReportHands::exportHistories(bool json)
{
    // Works in three steps: fetch the stored texts, sort them into one bucket per site, write one
    // file per bucket. With tournament hands and an exportSummary hook, a second round asks for
    // another path and writes the tournament summaries by the same buckets.
    vnHandSelection hands;
    prvGetHandInfos(grid, hands, false);
    if (hands.size() == 0)
        return;
    const wxString suggested = m_reportName + (json ? " Export.ohh" : " Export.txt");
    const wxString patterns =
        json ? "Open Hand History (*.ohh)|*.ohh|Open Tournament Summary (*.ots)|*.ots|All Files (*.*)|*.*"
             : "Text File (*.txt)|*.txt|All Files (*.*)|*.*";
    wxString path;
    if (!vnxGetFileNameExport(suggested, patterns, kExportKey, path, this))
        return;

    // texts and tids must run parallel to hands, since the loops below use one index for all
    // three.
    Array<wxString> texts;
    Array<int> tids;
    wxString error;
    bool found = false;
    {
        // The block ends the busy cursor before the message box below can open.
        BusyCursor busy;
        found = HandHistoryExport::historiesAndTids(hands, texts, tids, error);
    }
    if (!found)
    {
        showBox(error, "Export Failed", wxICON_ERROR, this);
        return;
    }

    // The site buckets in the order of first appearance.
    struct bucket
    {
        int siteId = 0;
        wxString text;
        int hands = 0;
    };
    Array<bucket> buckets;
    Array<wxString> unreadable;
    bool anyTourney = false;
    {
        BusyCursor busy;
        std::vector<wxString> documents;
        std::vector<char> made;
        // All texts are converted in one call; made[i] then tells whether documents[i] can be
        // used.
        if (json)
            HandHistoryExport::standardizedAll(texts, documents, made);
        for (int i = 0; i < hands.size(); ++i)
        {
            if (hands.kinds[i] == "tourney")
                anyTourney = true;
            // For the site ids 3, 5, 3 the search stops at 0, 1 and 0, so bucket 0 ends with two
            // hands and bucket 1 with one. Reaching the end of the array means that the site is
            // new.
            int b = 0;
            while (b < buckets.getCount() && buckets[b].siteId != hands.siteIds[i])
                ++b;
            if (b == buckets.getCount())
            {
                bucket added;
                added.siteId = hands.siteIds[i];
                buckets.add(added);
            }
            if (json)
            {
                if (!made[static_cast<size_t>(i)])
                {
                    // The hand is not counted in its bucket, but its number is kept for the
                    // closing message.
                    unreadable.add(hands.handNumbers[i]);
                    continue;
                }
                buckets[b].text += documents[static_cast<size_t>(i)] + "\n\n";
            }
            else
                buckets[b].text += texts[i] + "\n\n";
            ++buckets[b].hands;
        }
    }

    const wxString handTemplate = HandHistoryExport::fileTemplate(path);
    const bool single = buckets.getCount() == 1;
    int written = 0;
    for (int b = 0; b < buckets.getCount(); ++b)
    {
        const wxString name = HandHistoryExport::fileName(handTemplate, buckets[b].siteId, single);
        bool ok = false;
        {
            BusyCursor busy;
            // Binary mode writes the line ends as they stand in the text; text mode would turn
            // each line feed into two characters on Windows.
            FILE* file = std::fopen(name.utf8_str(), "wb");
            if (file)
            {
                const wxScopedCharBuffer bytes = buckets[b].text.utf8_str();
                // The length has to be that of the UTF-8 buffer: a character outside ASCII takes
                // more than one byte, so the string's own length could be too small.
                ok = std::fwrite(bytes.data(), 1, bytes.length(), file) == bytes.length();
                // fclose stands first so that the file is closed even after a short write. Its
                // result counts too, because the last buffered bytes may fail to be written only
                // at this point.
                ok = std::fclose(file) == 0 && ok;
            }
        }
        if (!ok)
        {
            showBox("Unable to open file: " + name, "Export Failed", wxICON_ERROR, this);
            continue;
        }
        // Only hands of completely written files are counted; a failure for one site does not stop
        // the others.
        written += buckets[b].hands;
    }

    wxString notExported;
    if (!unreadable.isEmpty())
    {
        // For hands 11 and 12 the text reads "2 hands not exported, no site reads the stored text:
        // #11, #12".
        notExported = wxString::Format("\n\n%d hand%s not exported, no site reads the stored text: ",
                                       unreadable.getCount(), unreadable.getCount() > 1 ? "s" : "");
        for (int i = 0; i < unreadable.getCount(); ++i)
            notExported += (i ? ", #" : "#") + unreadable[i];
    }
    const wxString handsPart = wxString::Format("%d hand histor", written) + plural(written, "ies", "y");

    const Hooks& h = hookStore();
    if (!anyTourney || !h.exportSummary)
    {
        showBox(handsPart + " saved to disk." + notExported, "Export Complete", wxICON_INFORMATION, this);
        return;
    }

    wxString summarySuggested = suggested;
    // From "Hands Export.ohh" three hands make "Hands Export-Summaries.ots", and a single hand
    // makes "Hands Export-Summary.ots". The number of hands decides, since the tournaments have
    // not been counted yet.
    summarySuggested.Replace(json ? ".ohh" : ".txt",
                             "-Summar" + plural(hands.size(), "ies", "y") + (json ? ".ots" : ".txt"));
    wxString summaryPath;
    if (!vnxGetFileNameExport(summarySuggested, patterns, kExportKey, summaryPath, this))
        return;
    const wxString summaryTemplate = HandHistoryExport::fileTemplate(summaryPath);
    int summaries = 0;
    // The set is shared by all buckets, so a tournament with many selected hands is handled once.
    std::set<int> seen;
    {
        // The busy cursor is hidden while a message is up.
        auto busy = std::make_unique<BusyCursor>();
        auto say = [&](const wxString& message, const wxString& caption) {
            busy.reset();
            showBox(message, caption, wxICON_ERROR, this);
            busy = std::make_unique<BusyCursor>();
        };
        for (int b = 0; b < buckets.getCount(); ++b)
        {
            const wxString name = HandHistoryExport::fileName(summaryTemplate, buckets[b].siteId, single);
            FILE* file = std::fopen(name.utf8_str(), "wb");
            if (!file)
            {
                say("Unable to open file: " + name, "Export Failed");
                continue;
            }
            for (int i = 0; i < hands.size(); ++i)
            {
                // The order of the tests matters: insert comes last, so an id is marked only while
                // its own site's file is being written. Of three hands with tournament id 77 the
                // first passes and the other two are skipped; ids of 0 and below are passed over.
                if (hands.siteIds[i] != buckets[b].siteId || tids[i] <= 0 || !seen.insert(tids[i]).second)
                    continue;
                ConnectionManager* manager = ConnectionManager::inst();
                wxString connectionError;
                SmartPointer<Connection> connection =
                    manager->getConnectionWait(manager->getActiveDatabase(), connectionError, kComponent, true);
                if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
                {
                    // This path leaves the method, so the open file has to be closed by hand, and
                    // the busy cursor is ended for the box without being renewed.
                    std::fclose(file);
                    busy.reset();
                    showBox(connectionError.empty() ? wxString("No connection to the database could be made.")
                                                    : connectionError,
                            "Unable to Export Summaries", wxICON_ERROR, this);
                    return;
                }
                // The separator goes only between summaries: at position 0 nothing has been
                // written yet.
                if (std::ftell(file) > 0)
                    std::fwrite("\r\n\r\n", 1, 4, file);
                wxString summaryError;
                // A summary that fails is logged and left out of the count, and the loop goes on
                // with the next tournament.
                if (h.exportSummary(connection, tids[i], file, json, summaryError))
                    ++summaries;
                else
                    logMessage(kComponent, wxString::Format("Summary of tournament %d not written: ", tids[i]) +
                                               summaryError);
            }
            if (std::fclose(file) != 0)
                say("Unable to open file: " + name, "Export Failed");
        }
    }
    // Three hands of one tournament give "3 hand histories and 1 tournament summary saved to
    // disk."
    showBox(handsPart + wxString::Format(" and %d tournament summar", summaries) + plural(summaries, "ies", "y") +
                " saved to disk." + notExported,
            "Export Complete", wxICON_INFORMATION, this);
}

// ---- The number-of-hands dialog --------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnQueryReportHandsDialog, wxDialog);

// Asks for a number but does not check it; cmbHands interprets the text. The button ids 5100 and
// 5101 are also the modal results that cmbHands tests, so they must change together.
vnQueryReportHandsDialog::vnQueryReportHandsDialog(wxWindow* parent, int id)
    : wxDialog(parent, id, "Specify Number of Hands", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Number of hands?"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_text = new wxTextCtrl(this, wxID_ANY, wxString());
    row->Add(m_text, 1, wxEXPAND | wxALL, 3);
    top->Add(row, 0, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, 5100, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 3);
    buttons->Add(new wxButton(this, 5101, "Cancel"), 0, wxALL, 3);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 3);
    SetSizerAndFit(top);
    // The buttons do not use wxID_OK and wxID_CANCEL, so the dialog has to be told which id
    // confirms and which one the Escape key stands for.
    SetAffirmativeId(5100);
    SetEscapeId(5101);
    // The handlers end the modal loop with the button's own id, so that ShowModal returns the
    // value cmbHands expects.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(5100); }, 5100);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(5101); }, 5101);
    CentreOnParent();
}

wxString vnQueryReportHandsDialog::getText() const
{
    // The text can still be read after ShowModal returns, because the field lives until the dialog
    // is destroyed. Without a text field the result is empty.
    return m_text ? m_text->GetValue() : wxString();
}
