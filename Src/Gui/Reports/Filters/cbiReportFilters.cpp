/*
 * Builds the filter bar of a report section and keeps its controls in step with two global
 * filters. The simple controls edit the filter stored under quickKey(section), while the quick
 * filter list and the More Filters dialog replace the one stored under the section itself. A
 * change is stored first and then announced through the section's signal; connected bars answer by
 * reading both filters back into their controls and emitting signalFiltersChanged. Signals, the
 * buy-in monitor and the load and save flags are shared between bars. The lists are filled by a
 * call posted from the constructor, and work arriving on other threads is posted to the GUI thread
 * in the same way.
 */
#include "Gui/Reports/Filters/cbiReportFilters.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dateevt.h>
#include <wx/ffile.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "Core/FileFunctions.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Filters/Filter.h"
#include "Filters/FilterManager.h"
#include "Filters/Panels/wdMoreFilters.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/Filters/ReportFilterRules.h"
#include "Gui/Reports/Filters/TourneyBuyinMonitor.h"

using namespace ReportFilterRules;

namespace
{
const char* const kComponent = "cbiReportFilters";

// Entry 0 for "Cash", entry 1 for every other section.
Signal_0 s_signalGlobalFilterChanged[2];
// Shared by the bars of both entries; the constructor and destructor of a bar count it in and out,
// for cash bars too.
TourneyBuyinMonitor s_buyinMonitor;
// One flag per entry, so the stored filters are read by the first bar built and written by the
// first bar destroyed, until resetFileFlags clears the flags.
bool s_loaded[2] = {false, false};
bool s_saved[2] = {false, false};

int sectionEntry(const wxString& section) { return isCash(section) ? 0 : 1; }

enum
{
    RUN_POPULATE_CONTROLS,
    RUN_UPDATE_STAKES,
    RUN_UPDATE_BUYINS,
    RUN_POPULATE_FILTERS,
};

// Handlers change the Filter returned here and pass it to storeQuick; without that step the change
// would stay local.
Filter globalFilter(const wxString& key)
{
    Filter filter;
    Filter::getGlobalFilter(key, filter);
    return filter;
}

void appendAll(vnComboBox* list, std::initializer_list<const char*> items)
{
    wxArrayString texts;
    for (const char* item : items)
        texts.Add(item);
    list->Append(texts);
}
} // namespace

// The bar's hand-offs to the GUI thread; the bar withdraws those still pending when it goes.
class cbiReportFilters::BarExecutor : public GuiThreadExecutor
{
public:
    BarExecutor(cbiReportFilters* bar, int what)
        : m_bar(bar)
        , m_what(what)
    {
    }
    void execute() override
    {
        // Leaves the pending set before the work starts, so the bar's destructor does not remove
        // and delete an executor that has already been run.
        m_bar->forget(this);
        switch (m_what)
        {
        case RUN_POPULATE_CONTROLS:
            m_bar->populateFilterControls();
            break;
        case RUN_UPDATE_STAKES:
            m_bar->notifyUpdateStakes(0);
            break;
        case RUN_UPDATE_BUYINS:
            m_bar->notifyUpdateBuyins();
            break;
        // RUN_POPULATE_FILTERS ends up here, as would a new value of the enum that gets no case of
        // its own.
        default:
            m_bar->populateFilters();
            break;
        }
    }

private:
    cbiReportFilters* m_bar;
    int m_what;
};

// clang-format off
wxBEGIN_EVENT_TABLE(cbiReportFilters, vnControlBarItem)
    EVT_COMBOBOX(cbiReportFilters::ID_GAME, cbiReportFilters::cmbGame)
    EVT_COMBOBOX(cbiReportFilters::ID_DATE, cbiReportFilters::cmbDate)
    EVT_COMBOBOX(cbiReportFilters::ID_STAKE, cbiReportFilters::cmbStake)
    EVT_COMBOBOX(cbiReportFilters::ID_LIMIT, cbiReportFilters::cmbLimit)
    EVT_COMBOBOX(cbiReportFilters::ID_QUICK, cbiReportFilters::cmbQuick)
    EVT_COMBOBOX(cbiReportFilters::ID_TOURNEY_TYPE, cbiReportFilters::cmbTourneyType)
    EVT_COMBOBOX(cbiReportFilters::ID_TOURNEY_SPEED, cbiReportFilters::cmbTourneySpeed)
    EVT_COMBOBOX(cbiReportFilters::ID_TOURNEY_BUYIN, cbiReportFilters::cmbTourneyBuyin)
    EVT_CHECKLISTBOX(cbiReportFilters::ID_FLAGS, cbiReportFilters::clbTourneyFlags)
    EVT_DATE_CHANGED(wxID_ANY, cbiReportFilters::dateChange)
    EVT_BUTTON(cbiReportFilters::ID_MORE_FILTERS, cbiReportFilters::btnFilters)
    EVT_HYPERLINK(cbiReportFilters::ID_CLEAR_SIMPLE, cbiReportFilters::hlClearSimple)
    EVT_HYPERLINK(cbiReportFilters::ID_CLEAR_GLOBAL, cbiReportFilters::hlClearGlobal)
wxEND_EVENT_TABLE()
// clang-format on

TourneyBuyinMonitor& cbiReportFilters::buyinMonitor() { return s_buyinMonitor; }

Signal_0& cbiReportFilters::sectionSignal(const wxString& section)
{
    return s_signalGlobalFilterChanged[sectionEntry(section)];
}

// Lets the next bar of either entry read the file again and the next one destroyed write it again.
void cbiReportFilters::resetFileFlags()
{
    s_loaded[0] = s_loaded[1] = false;
    s_saved[0] = s_saved[1] = false;
}

// Creates the controls and their layout but leaves the lists empty; populateFilterControls fills
// them later. The order of creation is also the tab order, so moving a control here changes
// keyboard navigation.
cbiReportFilters::cbiReportFilters(wxWindow* parent, const wxString& section)
    : vnControlBarItem(parent, -1, "Filters")
    , m_section(section)
{
    s_buyinMonitor.inc();
    logMessage(kComponent, "Loading report filters...");
    const bool tourney = !isCash(section);
    const long listStyle = wxCB_DROPDOWN | wxCB_READONLY;

    m_lblGame = new wxStaticText(this, wxID_ANY, "Game:");
    m_lblDate = new wxStaticText(this, wxID_ANY, "Date:");
    m_lblStake = new wxStaticText(this, wxID_ANY, tourney ? "Blind:" : "Stake:");
    m_lblLimit = new wxStaticText(this, wxID_ANY, "Bet Type:");
    m_cmbGame = new vnComboBox(this, ID_GAME, listStyle);
    m_cmbDate = new vnComboBox(this, ID_DATE, listStyle);
    const wxDateTime today = wxDateTime::Today();
    // Both pickers start at today and hidden; cmbDate or populateFilters shows them when the
    // chosen date entry needs one or two dates.
    m_date1 = new wxDatePickerCtrl(this, wxID_ANY, today, wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    m_date2 = new wxDatePickerCtrl(this, wxID_ANY, today, wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    m_date1->Hide();
    m_date2->Hide();
    m_cmbStake = new vnComboBox(this, ID_STAKE, listStyle);
    m_cmbLimit = new vnComboBox(this, ID_LIMIT, listStyle);
    // A cash bar does not create these controls, so code shared by both kinds of bar has to test
    // the section or the pointer first.
    if (tourney)
    {
        m_lblTourneyType = new wxStaticText(this, wxID_ANY, "Type:");
        m_lblTourneyFlags = new wxStaticText(this, wxID_ANY, "Flags:");
        m_lblTourneySpeed = new wxStaticText(this, wxID_ANY, "Speed:");
        m_lblTourneyBuyin = new wxStaticText(this, wxID_ANY, "Buyin:");
        m_cmbTourneyType = new vnComboBox(this, ID_TOURNEY_TYPE, listStyle);
        m_clbTourneyFlags = new wxCheckListBox(this, ID_FLAGS);
        m_clbTourneyFlags->SetMinSize(wxSize(-1, 75));
        m_cmbTourneySpeed = new vnComboBox(this, ID_TOURNEY_SPEED, listStyle);
        m_cmbTourneyBuyin = new vnComboBox(this, ID_TOURNEY_BUYIN, listStyle);
    }

    // Connected before the lists are filled, so a database change can reach populateFilters early;
    // m_controlsReady then keeps it from dropping filters.
    Signal_2<const wxString&, const wxString&>& database = ConnectionManager::inst()->databaseChanged();
    m_slots.addSlot(database.connect(new Slot_2_MemFunc<cbiReportFilters, const wxString&, const wxString&>(
        &database, this, &cbiReportFilters::activeDatabaseChanged)));

    auto* clearSimple = new vnHyperlinkCtrl(this, ID_CLEAR_SIMPLE, "Clear All Filters Above", wxString());
    auto* clearGlobal = new vnHyperlinkCtrl(this, ID_CLEAR_GLOBAL, "Clear Filters", wxString());
    clearSimple->Hide();
    clearGlobal->Hide();
    m_lblQuick = new wxStaticText(this, wxID_ANY, "Quick:");
    m_cmbQuick = new vnComboBox(this, ID_QUICK, listStyle);
    m_lblActive = new wxStaticText(this, wxID_ANY, "Currently Active:");
    m_lblActive->Hide();
    m_txtActive = new vnTextCtrl(this, wxID_ANY, wxString(), wxTE_MULTILINE | wxTE_READONLY);
    // Room for about four lines of text, measured by the height of a label, plus 6 pixels. With a
    // label 15 pixels high this gives 15 * 4 + 6 = 66.
    m_txtActive->SetMinSize(wxSize(-1, m_lblQuick->GetBestSize().GetHeight() * 4 + 6));
    m_txtActive->SetBackgroundColour(GetBackgroundColour());
    m_txtActive->Hide();
    auto* more = new wxButton(this, ID_MORE_FILTERS, "More Filters...");

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    const int labelFlags = wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    grid->Add(m_lblGame, 0, labelFlags, 2);
    grid->Add(m_cmbGame, 1, wxALL | wxEXPAND, 2);
    grid->Add(m_lblDate, 0, labelFlags, 2);
    grid->Add(m_cmbDate, 1, wxALL | wxEXPAND, 2);
    // The grid has two columns, so an empty cell stands where the label would be and the picker
    // lands under the date list.
    grid->AddSpacer(0);
    grid->Add(m_date1, 1, wxALL | wxEXPAND, 2);
    grid->AddSpacer(0);
    grid->Add(m_date2, 1, wxALL | wxEXPAND, 2);
    grid->Add(m_lblStake, 0, labelFlags, 2);
    grid->Add(m_cmbStake, 1, wxALL | wxEXPAND, 2);
    grid->Add(m_lblLimit, 0, labelFlags, 2);
    grid->Add(m_cmbLimit, 1, wxALL | wxEXPAND, 2);
    column->Add(grid, 0, wxEXPAND);
    if (tourney)
    {
        column->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 5);
        auto* tgrid = new wxFlexGridSizer(2, 0, 0);
        tgrid->AddGrowableCol(1);
        tgrid->Add(m_lblTourneyType, 0, labelFlags, 2);
        tgrid->Add(m_cmbTourneyType, 1, wxALL | wxEXPAND, 2);
        // Aligned to the top, unlike the other labels, because the check list beside it is several
        // rows high.
        tgrid->Add(m_lblTourneyFlags, 0, wxALL | wxALIGN_RIGHT | wxALIGN_TOP, 2);
        tgrid->Add(m_clbTourneyFlags, 1, wxALL | wxEXPAND, 2);
        tgrid->Add(m_lblTourneySpeed, 0, labelFlags, 2);
        tgrid->Add(m_cmbTourneySpeed, 1, wxALL | wxEXPAND, 2);
        tgrid->Add(m_lblTourneyBuyin, 0, labelFlags, 2);
        tgrid->Add(m_cmbTourneyBuyin, 1, wxALL | wxEXPAND, 2);
        column->Add(tgrid, 0, wxEXPAND);
    }
    column->Add(clearSimple, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
    column->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 5);
    auto* quickRow = new wxBoxSizer(wxHORIZONTAL);
    quickRow->Add(m_lblQuick, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    quickRow->Add(m_cmbQuick, 1, wxALL | wxEXPAND, 2);
    column->Add(quickRow, 0, wxEXPAND);
    column->Add(m_lblActive, 0, wxALL | wxEXPAND, 2);
    column->Add(m_txtActive, 0, wxALL | wxEXPAND, 2);
    column->Add(more, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
    column->Add(clearGlobal, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
    column->AddSpacer(5);
    outer->Add(column, 1, wxEXPAND);
    SetSizer(outer);
    Layout();

    // loadFilters may show the stored filters while the lists have no entries yet. The posted call
    // ends with populateFilters, which then selects the stored values in the filled lists.
    post(RUN_POPULATE_CONTROLS);
    loadFilters();
    logMessage(kComponent, "Loaded.");
}

cbiReportFilters::~cbiReportFilters()
{
    // Saved first, while the global filters still hold what this bar showed; only the first bar of
    // the entry to go writes the file.
    saveFilters();
    s_buyinMonitor.release();
    // Comes before the pending set is emptied, since a slot that is still connected could post
    // another executor afterwards.
    m_slots.disconnectAll();
    std::set<GuiThreadExecutor*> pending;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // The set is taken over under the lock and worked through without it, because forget needs
        // the same mutex when an executor runs.
        pending.swap(m_pending);
    }
    for (GuiThreadExecutor* executor : pending)
    {
        GuiThreadExecutor::remove(executor);
        delete executor;
    }
}

// Hands one of the RUN_ actions to the GUI thread. The notify methods call it when they find
// themselves on another thread, and the executor then calls the same method again, this time on
// the main thread.
void cbiReportFilters::post(int what)
{
    auto* executor = new BarExecutor(this, what);
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // Must come before ready(): the executor may run at once, and forget would then find
        // nothing to erase, leaving a finished executor in the set for the destructor to delete.
        m_pending.insert(executor);
    }
    // Called with the lock released, as execute begins with forget, which takes it.
    executor->ready();
}

void cbiReportFilters::forget(GuiThreadExecutor* executor)
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    m_pending.erase(executor);
}

// The parent is laid out too, because showing or hiding rows changes the height this bar needs.
void cbiReportFilters::relayout()
{
    Layout();
    if (GetParent())
        GetParent()->Layout();
    Refresh();
}

wxColour cbiReportFilters::labelColour(bool active) const
{
    return active ? activeColour() : GetForegroundColour();
}

// Pass false for emit from populateFilters: it runs in answer to the section's signal, and
// emitting there would start it again from within itself.
void cbiReportFilters::storeQuick(const Filter& quick, bool emit)
{
    Filter::setGlobalFilter(quickKey(m_section), quick);
    if (emit)
        emitSection();
}

// Reaches the connected bars of the same entry, this one included, so handlers need not update
// their own controls after storing a filter.
void cbiReportFilters::emitSection() { s_signalGlobalFilterChanged[sectionEntry(m_section)].emit(); }

// Runs once per bar, from the executor posted by the constructor. It fills a list before
// connecting the signal that renews it, and calls populateFilters when all lists have their
// entries, since that call looks stored values up in them.
void cbiReportFilters::populateFilterControls()
{
    logMessage(kComponent, "Populating report filters...");
    // From here on populateFilters may treat a stake or buy-in that is not listed as gone and
    // remove it from the filter. It is next called further down, after the lists are filled.
    m_controlsReady = true;
    appendAll(m_cmbGame, {" All Games", "Holdem", "All Omaha", "Omaha Hi", "Omaha Hi/Lo"});
    m_cmbGame->SetSelection(0);
    // The handlers work with positions, not texts: entries 5 to 7 need one date, entry 8 needs
    // two, and those below 5 need none. A new entry in between would shift these numbers in
    // cmbDate and allowDateFilter.
    appendAll(m_cmbDate, {" All Dates", "Today", "Yesterday", "This Month", "This Year", "Since Date", "Before Date",
                          "Select Date", "Between Dates"});
    m_cmbDate->SetSelection(0);
    logMessage(kComponent, "Populating report filters [1]...");
    notifyUpdateStakes(0);
    const bool tourney = !isCash(m_section);
    // Cash bars list limits and the others list blinds, so each listens to the signal of the
    // lookup it shows.
    Signal_1<int>& stakes = tourney ? LookupManager::sm_inst.m_blindsChanged : LookupManager::sm_inst.m_limitsChanged;
    m_slots.addSlot(stakes.connect(
        new Slot_1_MemFunc<cbiReportFilters, int>(&stakes, this, &cbiReportFilters::notifyUpdateStakes)));
    if (tourney)
    {
        Signal_0& buyins = s_buyinMonitor.signalBuyinsChanged;
        m_slots.addSlot(buyins.connect(
            new Slot_0_MemFunc<cbiReportFilters>(&buyins, this, &cbiReportFilters::notifyUpdateBuyins)));
    }
    logMessage(kComponent, "Populating report filters [2]...");
    appendAll(m_cmbLimit, {" All Bet Types", "No Limit", "Pot Limit", "Fixed Limit", "NL & PL"});
    m_cmbLimit->SetSelection(0);
    if (tourney)
    {
        logMessage(kComponent, "Populating report filters [3]...");
        appendAll(m_cmbTourneyType, {" All Tournament Types", "Single Table (STT)", "Multi Table (MTT)"});
        logMessage(kComponent, "Populating report filters [4]...");
        m_cmbTourneyType->SetSelection(0);
        // The words and letters are parallel arrays. The letter travels with the item as client
        // data, owned by the list, and is what the filter stores; populateFilters finds the box to
        // check by that letter.
        for (int i = 0; i < flagWords().getCount(); ++i)
            m_clbTourneyFlags->Append(flagWords()[i], new wxStringClientData(flagLetters()[i]));
        logMessage(kComponent, "Populating report filters [5]...");
        appendAll(m_cmbTourneySpeed, {" All Tournament Speeds", "Normal", "Semi-Turbo", "Turbo", "Super-Turbo",
                                      "Hyper-Turbo", "Ultra-Turbo"});
        m_cmbTourneySpeed->SetSelection(0);
        logMessage(kComponent, "Populating report filters [6]...");
        notifyUpdateBuyins();
    }
    logMessage(kComponent, "Populating report filters [7]...");
    auto& quick = FilterManager::inst()->quickFilterUpdated;
    m_slots.addSlot(quick.connect(new Slot_2_MemFunc<cbiReportFilters, const wxString&, const wxString&>(
        &quick, this, &cbiReportFilters::notifyUpdateQuickFilter)));
    logMessage(kComponent, "Populating report filters [8]...");
    populateQuickFilterList();
    logMessage(kComponent, "Populating report filters [9]...");
    populateFilters();
    logMessage(kComponent, "Populating report filters [10]...");
    // Connected last, so that this bar starts to answer section changes when its lists are
    // complete.
    Signal_0& changed = s_signalGlobalFilterChanged[sectionEntry(m_section)];
    m_slots.addSlot(
        changed.connect(new Slot_0_MemFunc<cbiReportFilters>(&changed, this, &cbiReportFilters::globalFilterChanged)));
    logMessage(kComponent, "Report filters populated.");
}

// Rebuilds the list from the lookups and selects the previous entry again by its text, as its
// position may have moved. The argument is not used, which lets direct callers pass 0.
void cbiReportFilters::notifyUpdateStakes(int)
{
    // The lookup signals can arrive on an import thread, while wxWidgets controls may be touched
    // on the main thread only.
    if (!wxThread::IsMain())
    {
        post(RUN_UPDATE_STAKES);
        return;
    }
    const wxString selected = m_cmbStake->GetSelection() >= 0
                                  ? m_cmbStake->GetString(static_cast<unsigned>(m_cmbStake->GetSelection()))
                                  : wxString();
    m_cmbStake->Clear();
    const bool cash = isCash(m_section);
    // Gives " All Stakes" for cash and " All Blinds" otherwise. It stays at position 0, which
    // cmbStake and populateFilters take to mean that no stake is chosen.
    m_cmbStake->Append(wxString(" All ") + (cash ? "Stake" : "Blind") + "s");
    m_cmbStake->SetSelection(0);
    LookupManager& lookups = LookupManager::sm_inst;
    wxArrayString names;
    const Array<int> ids = cash ? lookups.getLimits(true) : lookups.getBlinds(true);
    for (int id : ids)
        names.Add(cash ? lookups.getLimitDesc(id) : lookups.getBlindDesc(id));
    if (!names.IsEmpty())
        m_cmbStake->Append(names);
    if (!selected.IsEmpty())
    {
        // The search respects case. An entry that the new list lacks leaves the selection on the
        // first item.
        const int found = m_cmbStake->FindString(selected, true);
        if (found != wxNOT_FOUND)
            m_cmbStake->SetSelection(found);
    }
}

void cbiReportFilters::notifyUpdateBuyins()
{
    if (!wxThread::IsMain())
    {
        post(RUN_UPDATE_BUYINS);
        return;
    }
    // Cash bars have no buy-in list.
    if (!m_cmbTourneyBuyin)
        return;
    const int at = m_cmbTourneyBuyin->GetSelection();
    const wxString selected = at >= 0 ? m_cmbTourneyBuyin->GetString(static_cast<unsigned>(at)) : wxString();
    m_cmbTourneyBuyin->Clear();
    m_cmbTourneyBuyin->Append(" All Tournament Buyins");
    m_cmbTourneyBuyin->SetSelection(0);
    // The first request for a database runs its query here, on the GUI thread; later ones are
    // answered from the monitor's cache.
    const Array<wxString> buyins = s_buyinMonitor.getBuyins(ConnectionManager::inst()->getActiveDatabase());
    for (int i = 0; i < buyins.getCount(); ++i)
    {
        m_cmbTourneyBuyin->Append(buyins[i]);
        // Position 0 holds the "All" entry, so the buy-in at index 2 is item 3 of the list.
        if (buyins[i] == selected)
            m_cmbTourneyBuyin->SetSelection(i + 1);
    }
}

// Leaves the first entry selected, so a caller that wants to keep the user's choice must read it
// beforehand and select it again, as notifyUpdateQuickFilter does.
void cbiReportFilters::populateQuickFilterList()
{
    logMessage(kComponent, "Populating quick filters...");
    m_cmbQuick->Clear();
    // cmbQuick and notifyUpdateQuickFilter compare with this exact text, leading space included;
    // change all of them together.
    m_cmbQuick->Append(" No Quick Filter");
    Array<wxString> names = FilterManager::inst()->getQuickFilters(m_section);
    wxArrayString sorted;
    for (const wxString& name : names)
        sorted.Add(name);
    // The comparison respects case, so "Zoom" sorts before "alpha".
    if (sorted.GetCount() >= 2)
        sorted.Sort([](const wxString& a, const wxString& b) { return a.compare(b); });
    if (!sorted.IsEmpty())
        m_cmbQuick->Append(sorted);
    m_cmbQuick->SetSelection(0);
    logMessage(kComponent, "Quick filters populated.");
}

void cbiReportFilters::notifyUpdateQuickFilter(const wxString&, const wxString& name)
{
    // Read before the rebuild, which resets the selection.
    const int at = m_cmbQuick->GetSelection();
    const wxString selected = at >= 0 ? m_cmbQuick->GetString(static_cast<unsigned>(at)) : wxString();
    populateQuickFilterList();
    // A quick filter that was deleted or renamed is no longer known to the manager, and the list
    // then stays on its first entry.
    if (selected != " No Quick Filter" && FilterManager::inst()->hasQuickFilter(m_section, selected))
    {
        const int found = m_cmbQuick->FindString(selected, true);
        if (found != wxNOT_FOUND)
            m_cmbQuick->SetSelection(found);
    }
    // Other quick filters only change the list; a change to the selected one also concerns the
    // section's reports, so it is announced.
    if (name == selected)
        emitSection();
}

void cbiReportFilters::activeDatabaseChanged(const wxString&, const wxString&)
{
    // The lists come first because populateFilters removes a stake or buy-in it cannot find in
    // them, so they should hold the new database's entries by then.
    notifyUpdateStakes(0);
    if (!isCash(m_section))
        notifyUpdateBuyins();
    // The two notify methods move themselves to the GUI thread, but populateFilters has no such
    // check and must be posted from here.
    if (!wxThread::IsMain())
        post(RUN_POPULATE_FILTERS);
    else
        populateFilters();
}

// populateFilters goes first, as it may remove an unlisted stake or buy-in from the stored filter;
// listeners of signalFiltersChanged then read the filter that the bar shows.
void cbiReportFilters::globalFilterChanged()
{
    populateFilters();
    signalFiltersChanged.emit();
}

// Changes visibility only: a game filter already stored stays in force while its control is
// hidden. The date and limit versions work the same way.
void cbiReportFilters::allowGameFilter(bool show)
{
    m_lblGame->Show(show);
    m_cmbGame->Show(show);
    relayout();
}

void cbiReportFilters::allowDateFilter(bool show)
{
    m_lblDate->Show(show);
    m_cmbDate->Show(show);
    // Showing the date row again must also bring back the pickers that the selected entry needs:
    // one for entries 5 to 7, both for entry 8.
    if (show)
    {
        const int at = m_cmbDate->GetSelection();
        if (at >= 5 && at <= 7)
        {
            m_date1->Show();
            m_date2->Hide();
        }
        else if (at == 8)
        {
            m_date1->Show();
            m_date2->Show();
        }
    }
    else if (m_date1->IsShown())
    {
        m_date1->Hide();
        m_date2->Hide();
    }
    relayout();
}

// Covers the stake or blind row and the bet type row together.
void cbiReportFilters::allowLimitFilter(bool show)
{
    m_lblStake->Show(show);
    m_cmbStake->Show(show);
    m_lblLimit->Show(show);
    m_cmbLimit->Show(show);
    relayout();
}

void cbiReportFilters::allowFilters(bool enable)
{
    // The tournament controls are missing on cash bars, so null pointers are expected in this list
    // and skipped.
    for (wxWindow* window : std::initializer_list<wxWindow*>{
             m_lblGame, m_cmbGame, m_lblDate, m_cmbDate, m_lblStake, m_cmbStake, m_lblLimit, m_cmbLimit, m_date1,
             m_date2, m_lblTourneyType, m_lblTourneyFlags, m_lblTourneySpeed, m_lblTourneyBuyin, m_cmbTourneyType,
             m_cmbTourneySpeed, m_cmbTourneyBuyin, m_clbTourneyFlags, m_lblQuick, m_cmbQuick,
             FindWindow(ID_CLEAR_SIMPLE), FindWindow(ID_CLEAR_GLOBAL), FindWindow(ID_MORE_FILTERS)})
        if (window)
            window->Enable(enable);
    relayout();
}

// Covers the controls of the section's own filter; those of the simple filters keep their state.
void cbiReportFilters::allowMoreFilters(bool enable)
{
    for (wxWindow* window : std::initializer_list<wxWindow*>{m_lblQuick, m_cmbQuick, m_lblActive, m_txtActive,
                                                             FindWindow(ID_CLEAR_GLOBAL), FindWindow(ID_MORE_FILTERS)})
        if (window)
            window->Enable(enable);
    relayout();
}

// The pattern of the simple handlers: read the stored filter, let a rule function replace its own
// part according to the control, then store and announce the result. Starting from the stored
// filter keeps what the other controls have set.
void cbiReportFilters::cmbGame(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    applyGame(quick, m_cmbGame->GetSelection());
    storeQuick(quick, true);
}

void cbiReportFilters::cmbDate(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    const int at = m_cmbDate->GetSelection();
    m_date1->Hide();
    m_date2->Hide();
    // "This Year" (4) shows no picker, "Since Date" (5) shows the first one and "Between Dates"
    // (8) shows both.
    if (at >= 5)
        m_date1->Show();
    if (at == 8)
        m_date2->Show();
    applyDate(quick, at, m_date1->GetValue(), m_date2->GetValue());
    relayout();
    storeQuick(quick, true);
}

// Bound to any window id, so both pickers arrive here; the selected date entry goes along to tell
// the rule how to use the two values.
void cbiReportFilters::dateChange(wxDateEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    applyDateChange(quick, m_cmbDate->GetSelection(), m_date1->GetValue(), m_date2->GetValue());
    storeQuick(quick, true);
}

void cbiReportFilters::cmbStake(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    const int at = m_cmbStake->GetSelection();
    // Position 0 is the "All" entry and -1 means no selection; both pass an empty name instead of
    // the entry's text.
    applyStake(quick, m_section, at > 0 ? m_cmbStake->GetString(static_cast<unsigned>(at)) : wxString());
    storeQuick(quick, true);
}

void cbiReportFilters::cmbLimit(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    applyBetType(quick, m_section, m_cmbLimit->GetSelection());
    storeQuick(quick, true);
}

void cbiReportFilters::cmbTourneyType(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    applyTourneyType(quick, m_cmbTourneyType ? m_cmbTourneyType->GetSelection() : 0);
    storeQuick(quick, true);
}

void cbiReportFilters::cmbTourneySpeed(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    applyTourneySpeed(quick, m_cmbTourneySpeed ? m_cmbTourneySpeed->GetSelection() : 0);
    storeQuick(quick, true);
}

void cbiReportFilters::clbTourneyFlags(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    // Collects the letters of all checked boxes rather than the one just clicked, because the rule
    // function is given the whole set.
    Array<wxString> letters;
    if (m_clbTourneyFlags)
        for (unsigned i = 0; i < m_clbTourneyFlags->GetCount(); ++i)
            if (m_clbTourneyFlags->IsChecked(i))
            {
                auto* data = dynamic_cast<wxStringClientData*>(m_clbTourneyFlags->GetClientObject(i));
                if (data)
                    letters.add(data->GetData());
            }
    applyTourneyFlags(quick, letters);
    storeQuick(quick, true);
}

void cbiReportFilters::cmbTourneyBuyin(wxCommandEvent&)
{
    Filter quick = globalFilter(quickKey(m_section));
    const int at = m_cmbTourneyBuyin ? m_cmbTourneyBuyin->GetSelection() : 0;
    // As with stakes, the "All" entry is passed on as an empty text, not by its caption.
    applyTourneyBuyin(quick, at > 0 ? m_cmbTourneyBuyin->GetString(static_cast<unsigned>(at)) : wxString());
    storeQuick(quick, true);
}

void cbiReportFilters::cmbQuick(wxCommandEvent&)
{
    const int at = m_cmbQuick->GetSelection();
    const wxString name = at >= 0 ? m_cmbQuick->GetString(static_cast<unsigned>(at)) : wxString();
    // Stays empty for " No Quick Filter", so choosing that entry clears the section's filter. In
    // either case the stored filter is replaced as a whole, including what the More Filters dialog
    // had set.
    Filter filter;
    if (name != " No Quick Filter")
        FilterManager::inst()->loadQuickFilter(m_section, name, filter);
    // Stored under the section, not under quickKey, so the simple filters above keep their values.
    Filter::setGlobalFilter(m_section, filter);
    emitSection();
}

void cbiReportFilters::btnFilters(wxCommandEvent&)
{
    Filter current = globalFilter(m_section);
    wdMoreFilters dialog(this, current, m_section);
    // Leaving the dialog without OK stores nothing and announces nothing.
    if (dialog.ShowModal() != wxID_OK)
        return;
    Filter chosen;
    dialog.getFilter(chosen);
    Filter::setGlobalFilter(m_section, chosen);
    emitSection();
}

// Clears what the simple controls set and keeps the section's own filter; hlClearGlobal does the
// reverse.
void cbiReportFilters::hlClearSimple(wxHyperlinkEvent&)
{
    storeQuick(Filter(), true);
}

void cbiReportFilters::hlClearGlobal(wxHyperlinkEvent&)
{
    Filter::setGlobalFilter(m_section, Filter());
    emitSection();
}

// Brings every control in line with the two stored filters and colours the labels of those in use.
// It normally only reads, but removes a stake or buy-in that the lists do not offer, since the bar
// could not show it. Must run on the GUI thread.
void cbiReportFilters::populateFilters()
{
    logMessage(kComponent, "Populating filters...");
    Filter quick = globalFilter(quickKey(m_section));
    const bool tourney = !isCash(m_section);

    bool game = false;
    m_cmbGame->SetSelection(gameIndex(quick, game));

    const DateChoice dates = dateChoice(quick);
    m_cmbDate->SetSelection(dates.index);
    m_date1->Show(dates.showFirst);
    m_date2->Show(dates.showSecond);
    // A filter without a usable date leaves the picker at its previous value.
    if (dates.first.IsValid())
        m_date1->SetValue(dates.first);
    if (dates.second.IsValid() && dates.showSecond)
        m_date2->SetValue(dates.second);

    bool stake = false;
    const wxString stakeText = stakeName(quick, m_section, stake);
    m_cmbStake->SetSelection(0);
    if (stake)
    {
        // Only positions above 0 count as found, since 0 is the "All" entry.
        const int found = stakeText.IsEmpty() ? wxNOT_FOUND : m_cmbStake->FindString(stakeText, true);
        if (found > 0)
            m_cmbStake->SetSelection(found);
        else if (!stakeText.IsEmpty() && m_controlsReady)
        {
            // The name is not in the current list, for example after a change of database, so the
            // filter is removed and the label returns to its normal colour. This waits for
            // m_controlsReady, as an unfilled list would make a valid stored stake look unknown.
            quick.removeFilter(stakeFilterName(m_section));
            storeQuick(quick, false);
            stake = false;
        }
    }

    const int betType = betTypeIndex(quick, m_section);
    m_cmbLimit->SetSelection(betType);

    m_lblGame->SetForegroundColour(labelColour(game));
    m_lblDate->SetForegroundColour(labelColour(dates.present));
    m_lblStake->SetForegroundColour(labelColour(stake));
    m_lblLimit->SetForegroundColour(labelColour(betType != 0));
    // Gathers whether a simple filter is in use; it decides below if the link that clears them is
    // shown.
    bool any = game || dates.present || stake || betType != 0;

    if (tourney)
    {
        bool flags = false;
        const Array<wxString> letters = tourneyFlagLetters(quick, flags);
        // All boxes are cleared first, so flags that have left the filter do not stay checked.
        for (unsigned i = 0; i < m_clbTourneyFlags->GetCount(); ++i)
            m_clbTourneyFlags->Check(i, false);
        for (const wxString& letter : letters)
            for (unsigned i = 0; i < m_clbTourneyFlags->GetCount(); ++i)
            {
                auto* data = dynamic_cast<wxStringClientData*>(m_clbTourneyFlags->GetClientObject(i));
                if (data && data->GetData() == letter)
                {
                    m_clbTourneyFlags->Check(i, true);
                    break;
                }
            }
        const int type = tourneyTypeIndex(quick);
        m_cmbTourneyType->SetSelection(type);
        const int speed = tourneySpeedIndex(quick);
        m_cmbTourneySpeed->SetSelection(speed);
        bool buyin = false;
        const wxString buyinText = tourneyBuyinText(quick, buyin);
        m_cmbTourneyBuyin->SetSelection(0);
        if (buyin && !buyinText.IsEmpty())
        {
            // The first entry is copied too, which makes the index returned by findBuyin usable as
            // a position in the list without an offset.
            Array<wxString> items;
            for (unsigned i = 0; i < m_cmbTourneyBuyin->GetCount(); ++i)
                items.add(m_cmbTourneyBuyin->GetString(i));
            const int found = findBuyin(items, buyinText);
            if (found > 0)
                m_cmbTourneyBuyin->SetSelection(found);
            else if (m_controlsReady)
            {
                // Same rule as for the stake: an unlisted buy-in is removed quietly, and only
                // after the lists have been filled.
                quick.removeFilter("Tournament Buyin");
                storeQuick(quick, false);
                buyin = false;
            }
        }
        m_lblTourneyType->SetForegroundColour(labelColour(type != 0));
        m_lblTourneyFlags->SetForegroundColour(labelColour(flags));
        m_lblTourneySpeed->SetForegroundColour(labelColour(speed != 0));
        m_lblTourneyBuyin->SetForegroundColour(labelColour(buyin));
        any = any || type != 0 || flags || speed != 0 || buyin;
    }
    if (wxWindow* link = FindWindow(ID_CLEAR_SIMPLE))
        link->Show(any);

    // The second half shows the section's own filter, which the steps above have not touched.
    const Filter global = globalFilter(m_section);
    m_cmbQuick->SetSelection(0);
    m_lblQuick->SetForegroundColour(labelColour(false));
    const wxString list = global.getFilterList(false);
    wxWindow* clearGlobal = FindWindow(ID_CLEAR_GLOBAL);
    wxWindow* more = FindWindow(ID_MORE_FILTERS);
    // The readable list of filters decides whether the section counts as filtered; when it is
    // empty, the summary and its clear link are hidden.
    if (list.IsEmpty())
    {
        clearGlobal->Hide();
        more->SetForegroundColour(GetForegroundColour());
        m_lblActive->Hide();
        m_txtActive->Hide();
    }
    else
    {
        clearGlobal->Show();
        more->SetForegroundColour(activeColour());
        m_txtActive->SetValue(list);
        m_txtActive->Show();
        m_lblActive->Show();
        // The stored filter does not record which quick filter it came from, so its saved text is
        // compared with that of each quick filter. An edited filter therefore falls back to the
        // first entry, and of two quick filters with equal content the first one wins.
        const wxString saved = global.save();
        FilterManager* manager = FilterManager::inst();
        for (const wxString& name : manager->getQuickFilters(m_section))
            if (manager->getQuickFilter(m_section, name) == saved)
            {
                const int found = m_cmbQuick->FindString(name, true);
                if (found != wxNOT_FOUND)
                    m_cmbQuick->SetSelection(found);
                m_lblQuick->SetForegroundColour(activeColour());
                break;
            }
    }
    // The pickers, links and summary may have appeared or gone, so the bar is arranged again once
    // all of that is settled.
    Layout();
    Refresh();
    resized();
    logMessage(kComponent, "Filters populated.");
}

void cbiReportFilters::loadFilters()
{
    const int entry = sectionEntry(m_section);
    if (s_loaded[entry])
        return;
    // Set before reading, so a missing or undecodable file is not tried again by the next bar.
    // Later bars need no file, as the filters are global.
    s_loaded[entry] = true;
    const wxString path = activeFiltersFile(Options::getConfigDirectory(), m_section);
    const wxString content = wxFileExists(path) ? wxReadFile(path) : wxString();
    Filter section;
    Filter quick;
    // On failure both global filters stay as they are; neither is replaced by a half-read one.
    if (!decodeActiveFilters(content, section, quick))
        return;
    Filter::setGlobalFilter(m_section, section);
    Filter::setGlobalFilter(quickKey(m_section), quick);
    // Updates this bar directly instead of emitting the section's signal, so loading is not
    // reported as a change made by the user.
    populateFilters();
}

void cbiReportFilters::saveFilters()
{
    const int entry = sectionEntry(m_section);
    if (s_saved[entry])
        return;
    // Set before the file is opened, so a failed write is not repeated when the next bar of the
    // entry goes.
    s_saved[entry] = true;
    const wxString text = encodeActiveFilters(globalFilter(m_section), globalFilter(quickKey(m_section)));
    wxFFile file;
    // Mode "wb" replaces the previous content and writes line ends unchanged on Windows.
    if (!file.Open(activeFiltersFile(Options::getConfigDirectory(), m_section), "wb"))
        return;
    file.Write(text);
    file.Close();
}
