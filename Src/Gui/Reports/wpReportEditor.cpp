/*
 * Edits user-defined reports by keeping three parts in step: the report list, the settings item
 * that holds the definition being edited, and the custom report that previews and stores it.
 * Signals from the two bar items lead to the load, save, remove and new-report methods here. Each
 * of these updates the settings item first or passes it to the custom report, and reportChanged
 * then refreshes the preview. Opening another report, starting a new one and closing the page
 * first pass through checkSave, which relies on the settings item's changedFlag. createReports
 * must have run before these actions, since they use m_report.
 */
#include "Gui/Reports/wpReportEditor.h"

#include <wx/settings.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/ReportEditorDialogs.h"
#include "Gui/Reports/cbiReportEditor.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptCustomReport.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportConfig.h"
#include "Gui/Reports/wdReportEditorWizard.h"
#include "Gui/WindowMain.h"

wpReportEditor::wpReportEditor(wxWindow* parent, int id, const wxString& pageSection)
    : wpReportPage("WP-ReportEditor", parent, pageSection, id, Array<wxString>(), true)
    , m_pageSection(pageSection)
{
}

wpReportEditor::~wpReportEditor()
{
    // The slots hold a pointer to this page. They are cut while the page is still whole, so that
    // no signal from a bar item can call into it during the rest of its destruction.
    m_slots.disconnectAll();
}

bool wpReportEditor::canClose(wxString&, wxString&)
{
    // Both text parameters stay unfilled because checkSave shows its own prompt; only Cancel there
    // keeps the page open.
    return checkSave();
}

void wpReportEditor::createReports(wxWindow* parent)
{
    // Unlike reports made on demand, this one is built at once, because the handlers of the bar
    // items work on m_report directly. Its query controls are then registered with the page as
    // well.
    m_report = new rptCustomReport(parent, m_pageSection);
    m_report->createReports();
    addReport("Custom Report", m_report, wxString());
    for (vnQueryCtrlBase* control : m_report->getQueryControls())
        addQuery(control);
}

void wpReportEditor::controlBarAfterReportOptions(vnControlBar* bar)
{
    // The page has a single report, so there is no name to choose between.
    getReportOptions()->hideReportNames(true);
    m_list = new cbiReportNew(bar->itemArea, m_pageSection);
    bar->addControl(m_list);
    m_slots.addSlot(m_list->sigNewReport.connect(
        new Slot_0_MemFunc<wpReportEditor>(&m_list->sigNewReport, this, &wpReportEditor::newReport)));
    // loadReport and saveReport are overloaded, so the cast picks the two-argument form that fits
    // the signal. That form passes false for the third argument: a choice in the list is never
    // forced, and a save from the settings item counts as not coming from the prompt.
    m_slots.addSlot(m_list->sigReportChosen.connect(
        new Slot_2_MemFunc<wpReportEditor, const wxString&, const wxString&>(
            &m_list->sigReportChosen, this, static_cast<void (wpReportEditor::*)(const wxString&, const wxString&)>(
                                                &wpReportEditor::loadReport))));
    m_settings = new cbiReportSettings(bar->itemArea, this, m_pageSection);
    bar->addControl(m_settings);
    m_slots.addSlot(m_settings->sigChanged.connect(
        new Slot_0_MemFunc<wpReportEditor>(&m_settings->sigChanged, this, &wpReportEditor::reportChanged)));
    m_slots.addSlot(m_settings->sigSave.connect(new Slot_2_MemFunc<wpReportEditor, const wxString&, const wxString&>(
        &m_settings->sigSave, this,
        static_cast<void (wpReportEditor::*)(const wxString&, const wxString&)>(&wpReportEditor::saveReport))));
    m_slots.addSlot(m_settings->sigRemove.connect(new Slot_2_MemFunc<wpReportEditor, const wxString&, const wxString&>(
        &m_settings->sigRemove, this, &wpReportEditor::removeReport)));
    // Nothing is being edited yet; loadReport or applyWizard enables the item.
    m_settings->enable(false);
}

bool wpReportEditor::loadReport(const wxString& section, const wxString& name, bool force)
{
    // A forced load skips both the save prompt and the test for the report already being edited,
    // so it can also reload that report.
    if (!force)
    {
        if (!checkSave())
        {
            // The user has already picked another entry in the list, so after Cancel the list is
            // set back to the report still being edited.
            m_list->reloadList(m_section, m_name, false);
            return false;
        }
        if (section == m_section && name == m_name)
            return false;
    }
    logMessage("wpReportEditor", "Opening report: " + section + "/" + name);
    m_section = section;
    m_name = name;
    m_settings->enable(true);
    m_settings->reportSection = section;
    m_settings->getStatList()->changeSection(section);
    // ChangeValue, unlike SetValue, sends no text event, so filling the box is not taken for
    // typing by the user.
    m_settings->getNameBox()->ChangeValue(name);
    m_settings->changedFlag = false;
    m_report->load(section, name, m_settings);
    reportChanged();
    m_settings->Refresh();
    return true;
}

void wpReportEditor::saveReport(const wxString& section, const wxString& name, bool fromPrompt)
{
    // The name is tested before anything is stored, so a refused save leaves the stored reports
    // and changedFlag as they were.
    if (name.StartsWith("*"))
    {
        ReportEditorDialogs::message(
            "The name of your report cannot start with this character.\n\nPlease rename your report and try again.",
            "Invalid Report Name", wxOK, this);
        return;
    }
    if (!m_report->save(section, name, m_settings))
        return;
    m_settings->changedFlag = false;
    // A save from the prompt leaves the list alone, because the caller is in the middle of opening
    // another report, starting a new one or closing the page.
    if (!fromPrompt)
        m_list->reloadList(section, name, true);
}

void wpReportEditor::removeReport(const wxString& section, const wxString& name)
{
    if (!m_report->remove(section, name, m_settings))
        return;
    // Reached only when the removal succeeded. With the section empty and the settings item
    // cleared and disabled, the page is back to editing nothing, and proposeName no longer looks
    // up stored names.
    m_section.clear();
    m_settings->enable(false);
    m_settings->reportSection.clear();
    m_settings->getStatList()->changeSection(wxString());
    m_settings->getNameBox()->ChangeValue(wxString());
    m_settings->setStats(Array<wxString>());
    m_settings->changedFlag = false;
    m_settings->Refresh();
    m_report->newReport(wxString(), m_settings);
    // The deleted report leaves the list; nothing is selected.
    m_list->reloadList(wxString(), wxString(), true);
}

// Counts up from 1 until the name is free: with "New Report 1" and "New Report 2" stored in the
// section, the result is "New Report 3". With no section being edited, the first pass already
// returns "New Report 1".
wxString wpReportEditor::proposeName() const
{
    StatManager* stats = StatManager::inst();
    for (int n = 1;; ++n)
    {
        const wxString name = wxArg("New Report {1}", wxString::Format("%d", n));
        if (m_section.empty() || !stats->containsReport(m_section, name))
            return name;
    }
}

void wpReportEditor::newReport()
{
    if (!checkSave())
        return;
    auto* wizard = new wdReportEditorWizard(this, proposeName(), m_pageSection);
    const int code = ReportEditorDialogs::run(*wizard);
    if (code == wxID_CANCEL)
    {
        wizard->Destroy();
        return;
    }
    // The wizard's choices are read from the dialog object, so it may be destroyed only
    // afterwards.
    applyWizard(*wizard);
    wizard->Destroy();
}

// Appends to stats and sets direction. The first statistic added is the one applyWizard sorts by,
// so its place matters. For "All Players" with common statistics in cash the result is Player, My
// Currency Won, Hands, sorted "asc". For a grouping by "Stake" in tournaments it is Blinds, Chips
// Won, Hands, also "asc". An unknown grouping adds nothing. Bet-size groupings serve as their own
// statistic; they need two suffix tests because "2Bet Size" has no space before "Bet" and so does
// not end in " Bet Size".
void wpReportEditor::defaultStats(const wxString& type, const wxString& groupBy, bool cash, bool common, Array<wxString>& stats,
                  wxString& direction)
{
    direction = "asc";
    auto add = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            stats.add(name);
    };
    if (type == "Hand")
    {
        direction = "desc";
        stats.add("Hand #");
        // Without the common statistics a hand report keeps just "Hand #", which is still enough
        // to sort by.
        if (!common)
            return;
        add({"Marked", "Site Icon", "Date"});
        if (cash)
            add({"Stake", "My Currency Won"});
        else
            add({"Blinds", "Chips Won"});
        add({"Final Hand", "Hole Cards", "Preflop Action", "Flop Cards", "Flop Action", "Turn Card", "Turn Action",
             "River Card", "River Action", "Winner", "Winning Hand"});
        if (cash)
            add({"Game Currency Pot Size", "Game Currency Rake"});
        else
            add({"Pot Size"});
        return;
    }
    bool withCommon = true;
    if (type == "All Players" || groupBy == "Player")
        stats.add("Player");
    else if (groupBy == "Stake")
    {
        stats.add(cash ? "Stake" : "Blinds");
        direction = cash ? "desc" : "asc";
    }
    else if (groupBy == "Session")
    {
        // Sessions bring their own list of common statistics, which already has a result column,
        // so the shared pair at the end is left out.
        withCommon = false;
        direction = "desc";
        if (cash)
        {
            stats.add("Session Start");
            if (common)
                add({"Session Length", "Site Icon", "Game Type", "Stake", "Table", "Hands", "My Currency Won"});
        }
        else
        {
            stats.add("Tournament #");
            if (common)
                add({"Tournament Start", "Tournament End", "Tournament Desc", "Tournament Type", "Game Type",
                     "Net Won"});
        }
    }
    else if (groupBy == "Position")
        stats.add("Position");
    else if (groupBy == "Date")
    {
        stats.add("Date Played");
        direction = "desc";
    }
    else if (groupBy == "Facing Action Preflop")
        stats.add("Preflop Action Facing Player");
    else if (groupBy == "Players Per Hand")
        stats.add("Players Per Hand");
    else if (groupBy == "Preflop Stack Size")
        stats.add("Preflop Stack Size");
    else if (groupBy.EndsWith(" Bet Size") || groupBy.EndsWith(" 2Bet Size"))
        stats.add(groupBy);
    else
        return;
    if (withCommon && common)
    {
        stats.add(cash ? "My Currency Won" : "Chips Won");
        stats.add("Hands");
    }
}

void wpReportEditor::applyWizard(const wdReportEditorWizard& wizard)
{
    const wxString type = wizard.getReportType();
    // Every type but "Hand" shares the player section: on the cash page "Hand" gives "Cash Hand",
    // while "Player" and "All Players" both give "Cash Player".
    const wxString section = m_pageSection + (type == "Hand" ? " Hand" : " Player");
    m_section = section;
    m_settings->enable(true);
    m_settings->reportSection = section;
    m_settings->getStatList()->changeSection(section);
    m_settings->Refresh();
    vnTextCtrl* box = m_settings->getNameBox();
    box->ChangeValue(wizard.getName());
    box->SetFocus();
    box->SelectAll();
    m_settings->setStats(Array<wxString>());
    m_report->newReport(section, m_settings);
    m_list->reloadList(wxString(), wxString(), true);

    Array<wxString> stats;
    wxString direction;
    // The grouping counts only for the type "Player"; for the others an empty one is passed, so a
    // leftover choice in the wizard cannot affect the defaults.
    defaultStats(type, type == "Player" ? wizard.getReportGroupBy() : wxString(), m_pageSection == "Cash",
                 wizard.addCommonStats(), stats, direction);
    if (type == "All Players")
        m_settings->activePlayer = false;
    // A grouping without defaults leaves stats empty, and stats[0] must not be read then. The
    // report starts without statistics or an added sort order.
    if (!stats.isEmpty())
    {
        m_settings->setStats(stats);
        // For a hand report this adds "Hand #" with "desc", and the override below adds
        // "date_played=desc" under "orderby". Both lists are appended to, so they build on what
        // newReport left in the settings item.
        m_settings->orderBy.add(StatManager::st_orderby{stats[0], direction});
        if (type == "Hand")
            m_settings->overrides.add(StatManager::st_override{"orderby", "date_played=desc"});
    }
    reportChanged();
}

void wpReportEditor::reportChanged()
{
    // The preview is updated from the settings item first; the rest shows by colour whether a
    // simple filter is set: the system's grey text without one, blue with one.
    m_report->changed(m_settings);
    vnHyperlinkCtrl* link = m_settings->getFiltersLink();
    const wxColour colour = m_settings->filterSimple.empty() ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                                                             : wxColour(0, 0, 255);
    // The link has separate colours for its normal and visited states, so all are set alike;
    // otherwise a link clicked once would stop showing the filter state.
    link->SetNormalColour(colour);
    link->SetForegroundColour(colour);
    link->SetVisitedColour(colour);
    link->Refresh();
    link->Update();
}

bool wpReportEditor::checkSave()
{
    // The settings item is null until the control bar is built, and a page in that state has
    // nothing to save.
    if (!m_settings || !m_settings->changedFlag)
        return true;
    // The page may sit behind another tab when it is asked to close. It is brought to the front so
    // that the user sees which report the question is about; without a button bar the question is
    // asked anyway.
    if (!IsShownOnScreen())
    {
        vnButtonBar* bar = vnButtonBar::getWindowButtonBar(this);
        vnButtonBar* top = bar ? bar->getTopLevelButtonBar() : nullptr;
        if (top)
            top->selectPage(this);
    }
    const int answer = ReportEditorDialogs::message("You have changed this report.\n\nWould you like to save your "
                                                    "changes?",
                                                    "Save Changes?", wxYES | wxNO | wxCANCEL | wxICON_QUESTION, this);
    // Cancel is the one answer that stops the caller; after No it goes on without a save.
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        saveReport(m_settings->reportSection, m_settings->getNameBox()->GetValue(), true);
    return true;
}

void ReportEditor::install()
{
    WindowMain::Services& services = WindowMain::services();
    // Taken before the replacement, so that the new maker can pass on the kinds it does not know.
    // The part of the kind after the colon selects the page section, and one class serves both.
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpReportEditor:Cash")
            return new wpReportEditor(parent, -1, "Cash");
        if (kind == "wpReportEditor:Tournament")
            return new wpReportEditor(parent, -1, "Tournament");
        return previous ? previous(kind, parent) : nullptr;
    };
    // setHooks is called twice: the first call hands back a set of hooks, of which only configure
    // is replaced, and the second installs the set again. Installing a fresh Hooks with just
    // configure would lose the other members.
    vnQueryReport::Hooks hooks = vnQueryReport::setHooks(vnQueryReport::Hooks());
    hooks.configure = [](wxWindow* parent, const wxString& section, const wxString& report) {
        return vnQueryReportConfig::open(parent, wxString(), section, report);
    };
    vnQueryReport::setHooks(hooks);
}
