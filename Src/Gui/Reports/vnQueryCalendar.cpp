/*
 * Shows one month of play in a calendar, with up to two statistic values per day. createQuery
 * registers a temporary report for the month the calendar shows; the base class runs it and calls
 * prePopulate, populate and postPopulate in that order. populate runs on a pool thread and only
 * fills text arrays, and postPopulate copies them into the calendar on the GUI thread if
 * m_hasTexts says that the rows were read to their end. A new month or a new choice of statistics
 * registers the report again before loading. The dialog class makes that choice, and its chooser
 * and modal run can each be replaced by a function.
 */
#include "Gui/Reports/vnQueryCalendar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Time.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Gui/Reports/vnQueryGraphBase.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"

namespace
{
const char kSettingsGroup[] = "CalendarStats";

// Holds the function set by setStatChooser; while it is empty, choose falls back to
// selectorChooser. The reference lets the setter assign to the one static object, which is
// constructed on first use.
wdCalendarConfig::StatChooserFn& chooserHook()
{
    static wdCalendarConfig::StatChooserFn fn;
    return fn;
}

wdCalendarConfig::RunFn& runnerHook()
{
    static wdCalendarConfig::RunFn fn;
    return fn;
}

// The statistic chooser on one section, single choice.
bool selectorChooser(wxWindow* parent, const wxString& section, const Array<wxString>& extra, wxString& chosen)
{
    wdHudStatSelector dialog(parent, section, nullptr, false, false, extra);
    // The chosen text is written only after OK, so a cancelled dialog leaves the caller's value as
    // it was.
    if (wdHudStatSelector::run(dialog) != wxID_OK)
        return false;
    chosen = dialog.m_stat;
    return true;
}
}

// The game type is set in the initializer list because settingsKey builds the keys of the stored
// choice from it. With nothing stored both statistics start out empty.
vnQueryCalendar::vnQueryCalendar(wxWindow* parent, int id, const wxString& name, const wxString& gameType)
    : vnQueryCtrlBase(parent, id, name)
    , m_gameType(gameType)
{
    m_calendar = new vnCalendar(this, -1, true);
    m_slots.addSlot(m_calendar->sigMonthChanged.connect(new Slot_2_MemFunc<vnQueryCalendar, wxDateTime::Month, int>(
        &m_calendar->sigMonthChanged, this, &vnQueryCalendar::monthChanged)));
    m_slots.addSlot(m_calendar->sigConfigure.connect(
        new Slot_0_MemFunc<vnQueryCalendar>(&m_calendar->sigConfigure, this, &vnQueryCalendar::configRequested)));
    setMainControl(m_calendar);
    m_primaryStat = GuiOptions::getString(kSettingsGroup, settingsKey("Primary"), wxString());
    m_secondaryStat = GuiOptions::getString(kSettingsGroup, settingsKey("Secondary"), wxString());
}

vnQueryCalendar::~vnQueryCalendar()
{
    // The base destructor's own wait would come too late: a running populate writes m_primaryTexts
    // and m_secondaryTexts, and these members are destroyed before the base destructor starts.
    beingDestroyed();
}

// Joins control name, game type and role, so a control named "cal" for "Cash" keeps its first
// statistic under "cal.Cash.Primary". Renaming a control therefore loses the stored choice.
wxString vnQueryCalendar::settingsKey(const char* which) const
{
    return getControlName() + "." + m_gameType + "." + which;
}

wxString vnQueryCalendar::getDefinitionName() const
{
    return vnQueryGraphBase::temporaryName("vnQueryCalendar", this);
}

// Both bounds are inclusive and pass through datefix_toutc, the counterpart of the datefix_fromutc
// that createQuery applies to the day column. Changing only one side would move hands near
// midnight into the wrong month.
wxString vnQueryCalendar::monthFilter() const
{
    const wxDateTime start(1, m_calendar->getMonth(), m_calendar->getYear(), 0, 0, 0);
    wxDateTime end = start;
    // The end is the last second of the month: for February 2024 the range runs from the 1st at
    // 00:00:00 to the 29th at 23:59:59. Adding a month before taking off the second spares any
    // table of month lengths.
    end.Add(wxDateSpan::Month());
    end.Subtract(wxTimeSpan::Second());
    const wxString field = m_gameType == "Cash" ? "cash_hand_player_statistics.date_played" : "tourney_summary.date_start";
    return "(" + field + " >= datefix_toutc['" + wxFormatDateTime(start, "datetimes") + "'] AND " + field +
           " <= datefix_toutc['" + wxFormatDateTime(end, "datetimes") + "'])";
}

// Must run again whenever the month or a statistic changes, because both are fixed in the
// registered report. It only registers and selects the query; the caller has to load or reload
// afterwards.
void vnQueryCalendar::createQuery()
{
    const wxString section = getStatsSection();
    const wxString name = getDefinitionName();
    const bool cash = m_gameType == "Cash";
    const wxString date = cash ? "cash_hand_player_statistics.date_played" : "tourney_summary.date_start";
    StatManager* manager = StatManager::inst();
    manager->addColumn(section, "__cal__date_played_grp", "dateextract_date[datefix_fromutc[" + date + "]]", true,
                       "count", wxString(), 7, StatManager::FLAG_TEMPORARY);
    manager->addColumn(section, "__cal__date_played_filt", "datefix_fromutc[" + date + "]", true, "count", wxString(),
                       7, StatManager::FLAG_TEMPORARY);
    manager->addStat(section, "__cal__date_played", wxString(), wxString(), wxString(), "__cal__date_played_grp",
                     wxString(), wxString(), 0, 0, StatManager::FLAG_TEMPORARY);

    // The order here is the column order populate relies on: 0 is the day, 1 the primary statistic
    // and 2 the secondary one, which is left out when none is chosen.
    Array<wxString> stats;
    stats.add("__cal__date_played");
    stats.add(m_primaryStat);
    if (!m_secondaryStat.empty())
        stats.add(m_secondaryStat);
    // A statistic that is not found is only logged; the report is registered all the same.
    for (const wxString& stat : stats)
        if (!manager->getStat(section, stat))
            logMessage("vnQueryCalendar::createQuery", "Stat missing: [" + section + "] " + stat);
    Array<wxString> filters;
    filters.add(monthFilter());
    Array<StatManager::st_override> overrides;
    StatManager::st_override order;
    order.m_type = "orderby";
    order.m_value = "__cal__date_played_grp=asc;";
    overrides.add(order);
    // The report name stays the same for the life of the control, so the previous month's report
    // is removed before the new one is added, and the query of that name is cleared before it is
    // selected again.
    manager->remReport(section, name);
    manager->addReport(section, name, wxString(), stats, filters, true, Array<StatManager::st_orderby>(), overrides,
                       false, wxString(), false, true, 0, 0);
    const wxString queryName = section + "/" + name;
    QueryManager::inst()->clearQuery(queryName);
    wxString error;
    setQuery(queryName, error, false);
}

// The arguments are not needed, since monthFilter asks the calendar itself. The load gets an empty
// filter because the month limit is already part of the report.
void vnQueryCalendar::monthChanged(wxDateTime::Month, int)
{
    createQuery();
    wxString error;
    Filter none;
    load(Array<wxString>(), none, error, false, false);
}

void vnQueryCalendar::resetControl(bool)
{
    m_calendar->clear();
}

void vnQueryCalendar::setEmptyText(wxString text)
{
    m_calendar->setEmptyText(text);
}

wxString vnQueryCalendar::getEmptyText()
{
    return m_calendar->getEmptyText();
}

// Runs before the pool task starts, so the arrays can be reset here without a lock. Clearing
// m_hasTexts keeps postPopulate from filling in days after a population that failed or was
// cancelled.
void vnQueryCalendar::prePopulate()
{
    m_calendar->clear();
    m_primaryTexts = Array<wxString>();
    m_secondaryTexts = Array<wxString>();
    m_hasTexts = false;
}

// Works on local arrays and hands them to the members only after the last row, so a cancelled run
// leaves no half-filled month behind. It must not touch the calendar window, as it runs off the
// GUI thread.
void vnQueryCalendar::populate(Array<SmartPointer<Query>> queries)
{
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        (new vnQueryEmptyTextError(this, "Query does not have a result set."))->ready();
        return;
    }
    Query& query = *queries[0];
    Array<wxString> primary;
    Array<wxString> secondary;
    // Every month gets 31 entries, whatever its length, so postPopulate can write all day slots
    // and days without play receive an empty text.
    for (int i = 0; i < 31; ++i)
    {
        primary.add(wxString());
        secondary.add(wxString());
    }
    // Day and primary statistic make two columns; a third one exists only when a secondary
    // statistic was chosen.
    const bool withSecondary = query.getDisplayColCount() > 2;
    while (query.next())
    {
        if (shouldCancelPopulate())
        {
            query.reset();
            return;
        }
        wxString date = query.getFormatted(0, -1);
        const wxString first = query.getFormatted(1, -1);
        const wxString second = withSecondary ? query.getFormatted(2, -1) : wxString();
        // Any time part is cut off before a fixed time is added, so the parser gets the same form
        // with or without one. Rows whose date does not parse are skipped.
        if (date.Contains(" "))
            date = date.BeforeFirst(' ');
        const wxDateTime day = Time::LegacyParseDate(date + " 00:00:01", false);
        if (!day.IsValid())
            continue;
        const int d = day.GetDay();
        if (d < 1 || d > 31)
            continue;
        // Days count from 1 and the arrays from 0, so the 5th goes to index 4. The row order does
        // not matter here, and a second row for the same day would replace the first.
        primary[d - 1] = first;
        secondary[d - 1] = second;
    }
    m_primaryTexts = primary;
    m_secondaryTexts = secondary;
    m_hasTexts = true;
}

// Freeze and Thaw must stay paired around the updates, so that up to 62 changed values do not each
// repaint the control.
void vnQueryCalendar::postPopulate()
{
    Freeze();
    if (m_hasTexts && m_primaryTexts.getCount() > 0)
    {
        for (int i = 0; i < 31; ++i)
        {
            m_calendar->setDayValue(i, m_primaryTexts[i]);
            m_calendar->setDayUpperValue(i, m_secondaryTexts[i]);
        }
        // Selects the current day once more now that the values are in place.
        m_calendar->selectDay(m_calendar->getSelectedDay(), true);
        m_calendar->Refresh();
    }
    Thaw();
}

// Nothing is stored or reloaded unless the dialog ends with OK. The report has to be registered
// again before the reload, as its columns name the chosen statistics.
void vnQueryCalendar::configRequested()
{
    wdCalendarConfig dialog(this, m_gameType, m_primaryStat, m_secondaryStat);
    if (wdCalendarConfig::run(dialog) != wxID_OK)
        return;
    m_primaryStat = dialog.getPrimary();
    m_secondaryStat = dialog.getSecondary();
    GuiOptions::setString(kSettingsGroup, settingsKey("Primary"), m_primaryStat);
    GuiOptions::setString(kSettingsGroup, settingsKey("Secondary"), m_secondaryStat);
    createQuery();
    wxString error;
    reload(error, false, false);
}

wxBEGIN_EVENT_TABLE(wdCalendarConfig, WindowDialog)
    EVT_BUTTON(wdCalendarConfig::ID_PRIMARY, wdCalendarConfig::btnConfigPrimary)
    EVT_BUTTON(wdCalendarConfig::ID_SECONDARY, wdCalendarConfig::btnConfigSecondary)
    EVT_BUTTON(wdCalendarConfig::ID_OK, WindowDialog::btnOkay)
    EVT_BUTTON(wdCalendarConfig::ID_CANCEL, WindowDialog::btnCancel)
wxEND_EVENT_TABLE()

wdCalendarConfig::StatChooserFn wdCalendarConfig::setStatChooser(StatChooserFn chooser)
{
    // The old function is copied out before it is overwritten, so a caller can put it back later.
    StatChooserFn previous = chooserHook();
    chooserHook() = std::move(chooser);
    return previous;
}

wdCalendarConfig::RunFn wdCalendarConfig::setRunner(RunFn runner)
{
    RunFn previous = runnerHook();
    runnerHook() = std::move(runner);
    return previous;
}

int wdCalendarConfig::run(wdCalendarConfig& dialog)
{
    if (runnerHook())
        return runnerHook()(dialog);
    return dialog.ShowModal();
}

wdCalendarConfig::wdCalendarConfig(wxWindow* parent, const wxString& gameType, const wxString& primary,
                                   const wxString& secondary)
    : WindowDialog(parent, "Configure Calendar Statistics", false, false, false, true, false, false)
    , m_gameType(gameType)
{
    auto* grid = new wxFlexGridSizer(2, 3, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Primary:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    // Read-only, so the text changes only through choose and holds either the initial value or a
    // name the chooser returned.
    m_txtPrimary = new vnTextCtrl(this, wxID_ANY, primary, wxTE_READONLY);
    grid->Add(m_txtPrimary, 1, wxALL | wxEXPAND, 3);
    grid->Add(new wxButton(this, ID_PRIMARY, "Change", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Secondary:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_txtSecondary = new vnTextCtrl(this, wxID_ANY, secondary, wxTE_READONLY);
    grid->Add(m_txtSecondary, 1, wxALL | wxEXPAND, 3);
    grid->Add(new wxButton(this, ID_SECONDARY, "Change", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL,
              3);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_OK, "OK"), 1, wxALL | wxEXPAND, 3);
    buttons->Add(new wxButton(this, ID_CANCEL, "Cancel"), 1, wxALL | wxEXPAND, 3);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(grid, 0, wxALL | wxEXPAND, 7);
    box->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 7);
    SetSizerAndFit(box);
    Centre();
}

wxString wdCalendarConfig::getPrimary() const
{
    return m_txtPrimary->GetValue();
}

wxString wdCalendarConfig::getSecondary() const
{
    return m_txtSecondary->GetValue();
}

// The field is written only for a confirmed, non-empty choice. A statistic can thus be exchanged
// here but not removed.
void wdCalendarConfig::choose(vnTextCtrl* target, bool withTournaments)
{
    Array<wxString> extra;
    if (withTournaments)
        extra.add("Tournaments");
    wxString chosen;
    const StatChooserFn& chooser = chooserHook();
    const bool ok = chooser ? chooser(this, m_gameType + " Player", extra, chosen)
                            : selectorChooser(this, m_gameType + " Player", extra, chosen);
    if (ok && !chosen.empty())
        target->SetValue(chosen);
}

void wdCalendarConfig::btnConfigPrimary(wxCommandEvent&)
{
    choose(m_txtPrimary, false);
}

void wdCalendarConfig::btnConfigSecondary(wxCommandEvent&)
{
    // Only the secondary value can offer the extra "Tournaments" entry, and only for tournament
    // play; the primary one passes false for every game type.
    choose(m_txtSecondary, m_gameType == "Tournament");
}
