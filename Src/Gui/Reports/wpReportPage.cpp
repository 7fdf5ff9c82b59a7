/*
 * Runs the life of a page that lists several reports and shows one of them. createRightSide()
 * builds the report area and has createReports() fill the list, loadControlBarItems() hands the
 * listed names to the selector and connects the signals, and creationComplete() picks the report
 * to open, so they must run in that order. A choice arrives in changeReport(), which swaps reports
 * inside m_sizer, while filter changes and the Refresh button go through btnRefresh(). The current
 * report is not stored but read from IsShown(), so showing or hiding a report elsewhere changes
 * what the page takes as current.
 */
#include "Gui/Reports/wpReportPage.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/Log.h"
#include "Core/Settings/GuiOptions.h"
#include "Filters/Filter.h"
#include "Players/Player.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Reports/Filters/cbiReportFilters.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

wpReportPage::wpReportPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id,
                           Array<wxString> controlBarItems, bool shared)
    : WindowPage(name, parent, id, controlBarItems, shared, true)
    , m_filterSet(filterSet)
{
}

wpReportPage::~wpReportPage()
{
    // The slots call into this page, while the player object and a reused Refresh button may
    // outlive it; a connection left open would reach a destroyed page.
    m_slots.disconnectAll();
}

void wpReportPage::addReport(const wxString& name, rptReportBase* report, const wxString& videoId)
{
    // A null report means that changeReport() has it built on its first choice. The name is the
    // key, and the search there stops at the first match, so a second entry of the same name would
    // never be shown.
    m_reports.add(report_entry_t{name, report, videoId});
}

void wpReportPage::standardReportInit(rptReportBase* report)
{
    report->createReports();
    // Read after createReports(), so that controls made there are included. A second call for the
    // same report would enter its controls in m_controls twice.
    const Array<vnQueryCtrlBase*> controls = report->getQueryControls();
    for (int i = 0; i < controls.getCount(); ++i)
        addQuery(controls[i]);
}

void wpReportPage::addQuery(vnQueryCtrlBase* control)
{
    m_controls.add(control);
    // For the set "Cash" the control gets the two filters "Cash" and "Cash Quick".
    control->addGlobalFilter(m_filterSet);
    control->addGlobalFilter(m_filterSet + " Quick");
}

wxWindow* wpReportPage::createRightSide(wxWindow* parent)
{
    const int refreshId = m_filterSet == "Cash" ? ID_REFRESH_CASH : ID_REFRESH_TOURNEY;
    vnButtonBar* bar = vnButtonBar::getWindowButtonBar(this);
    vnButtonBar* top = bar ? bar->getTopLevelButtonBar() : nullptr;
    auto* shared = top ? dynamic_cast<vnSignalButton*>(top->FindWindow(refreshId)) : nullptr;
    // A button already visible on the top-level bar is reused, and the page just adds its own slot
    // to it. Otherwise the page makes one on its own bar; with no bar at all, shared stays null
    // and nothing is connected.
    if (shared && shared->IsShownOnScreen())
        m_refresh = shared;
    else if (bar)
    {
        shared = new vnSignalButton(bar, refreshId, "Refresh", 0);
        bar->addControlToEnd(shared);
        bar->rightAlignControls(true);
        m_refresh = shared;
    }
    if (shared)
        m_slots.addSlot(shared->signalPushed.connect(
            new Slot_1_MemFunc<wpReportPage, int>(&shared->signalPushed, this, &wpReportPage::btnRefresh)));

    auto* area = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_area = area;
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_notice = new wxStaticText(area, wxID_ANY, wxString());
    wxFont italic = m_notice->GetFont();
    italic.SetStyle(wxFONTSTYLE_ITALIC);
    m_notice->SetFont(italic);
    m_notice->Hide();
    m_sizer->Add(m_notice, 0, wxALL | wxALIGN_RIGHT, 2);
    // Called here and not in the constructor, where a subclass's override would not be in effect
    // yet.
    createReports(area);
    // Reports made up front must start hidden: changeReport() adds a report to the sizer only if
    // it is not shown, so one left visible would never get its place in the layout.
    for (int i = 0; i < m_reports.getCount(); ++i)
        if (m_reports[i].report)
            m_reports[i].report->Hide();
    area->SetSizerAndFit(m_sizer);
    return area;
}

void wpReportPage::loadControlBarItems(vnControlBar* bar)
{
    Array<wxString> names;
    for (int i = 0; i < m_reports.getCount(); ++i)
        names.add(m_reports[i].name);
    m_options = new cbiReportOptions(bar->itemArea);
    m_options->setReports(names);
    m_slots.addSlot(m_options->sigReportChanged.connect(new Slot_1_MemFunc<wpReportPage, const wxString&>(
        &m_options->sigReportChanged, this, &wpReportPage::changeReport)));
    bar->addControl(m_options);
    controlBarAfterReportOptions(bar);
    m_filters = new cbiReportFilters(bar->itemArea, m_filterSet);
    m_slots.addSlot(m_filters->signalFiltersChanged.connect(new Slot_0_MemFunc<wpReportPage>(
        &m_filters->signalFiltersChanged, this, &wpReportPage::changeFilters)));
    bar->addControl(m_filters);
    // The same three steps as changeFilters(), so that the page starts in line with filters set
    // before it opened.
    btnRefresh(0);
    updateFilterNotice();
    reportsFilterChanged();
    Signal_0& changed = Player::inst()->sigChanged;
    m_slots.addSlot(changed.connect(new Slot_0_MemFunc<wpReportPage>(&changed, this, &wpReportPage::changePlayer)));
    updateControlsState();
}

void wpReportPage::creationComplete()
{
    const wxString active = GuiOptions::getString(GetName(), "ActiveReport", wxString());
    if (active.IsEmpty())
    {
        if (!m_reports.isEmpty())
            m_options->selectReport(m_reports[0].name, true);
        return;
    }
    for (int i = 0; i < m_reports.getCount(); ++i)
        if (m_reports[i].name == active)
        {
            m_options->selectReport(active, true);
            return;
        }
}

rptReportBase* wpReportPage::getShownReport() const
{
    for (int i = 0; i < m_reports.getCount(); ++i)
        if (m_reports[i].report && m_reports[i].report->IsShown())
            return m_reports[i].report;
    return nullptr;
}

void wpReportPage::changeReport(const wxString& name)
{
    // Must be paired with the Thaw() at the end; an early return between them would leave the page
    // frozen.
    Freeze();
    wxSize size;
    wxPoint position;
    for (int i = 0; i < m_reports.getCount(); ++i)
    {
        rptReportBase* report = m_reports[i].report;
        if (m_reports[i].name == name || !report || !report->IsShown())
            continue;
        size = report->GetSize();
        position = report->GetPosition();
        report->Hide();
        // Detaching takes the report out of the layout without destroying it, so it can be added
        // again when it is next chosen.
        m_sizer->Detach(report);
    }
    for (int i = 0; i < m_reports.getCount(); ++i)
    {
        report_entry_t& entry = m_reports[i];
        if (entry.name != name)
            continue;
        // A failed creation leaves the entry null, so the next choice tries again, and
        // "ActiveReport" keeps its former value.
        if (!entry.report)
        {
            logMessage("wpReportPage", "Creating report on demand: " + name);
            entry.report = onDemandReport(m_area, name);
            if (entry.report)
            {
                // A new window starts out shown; hiding it lets it take the same path below as a
                // report that is chosen again.
                entry.report->Hide();
                logMessage("wpReportPage", "Report successfully created.");
            }
            else
                logMessage("wpReportPage (Error)", "Unable to create report!");
        }
        if (entry.report && !entry.report->IsShown())
        {
            entry.report->Show();
            m_sizer->Add(entry.report, 1, wxEXPAND, 0);
            // Has to follow Show(), because updateControlsState() looks for the report that is
            // shown.
            updateControlsState();
            // On the first choice no report was shown before, so both values are still zero and
            // the Layout() calls below give the real geometry.
            entry.report->SetSize(size);
            entry.report->SetPosition(position);
            entry.report->SetFocus();
            GuiOptions::setString(GetName(), "ActiveReport", name);
        }
        break;
    }
    updateFilterNotice();
    if (m_area)
        m_area->Layout();
    Layout();
    Refresh();
    Thaw();
}

void wpReportPage::updateControlsState()
{
    if (!m_options)
        return;
    for (int i = 0; i < m_reports.getCount(); ++i)
        if (!m_reports[i].videoId.IsEmpty())
            m_options->setReportVideoID(m_reports[i].name, m_reports[i].videoId);
    for (int i = 0; i < m_reports.getCount(); ++i)
    {
        rptReportBase* report = m_reports[i].report;
        if (!report || !report->IsShown())
            continue;
        // m_filters is made after m_options, so it can still be null here while m_options is set.
        if (m_filters)
        {
            m_filters->allowGameFilter(report->allowGameFilter());
            m_filters->allowDateFilter(report->allowDateFilter());
            m_filters->allowLimitFilter(report->allowLimitFilter());
            m_filters->allowFilters(report->allowFilters());
            m_filters->allowMoreFilters(report->allowMoreFilters());
        }
        m_options->allowPlayerSelection(report->allowPlayerSelection());
    }
}

void wpReportPage::updateFilterNotice()
{
    if (!m_notice)
        return;
    Filter global;
    Filter::getGlobalFilter(m_filterSet, global);
    const wxString text = global.getFilterList(false);
    if (text.IsEmpty())
    {
        if (m_notice->IsShown())
        {
            m_notice->SetLabel(wxString());
            m_notice->Hide();
        }
    }
    else
    {
        // With no report shown yet, the notice appears for any filter text; a shown report can
        // veto it.
        rptReportBase* shown = getShownReport();
        if (shown && !shown->showFilterNotice())
        {
            if (m_notice->IsShown())
            {
                m_notice->SetLabel(wxString());
                m_notice->Hide();
            }
        }
        else
        {
            m_notice->SetLabel("Data on this Page is Filtered");
            m_notice->Show();
        }
    }
    m_sizer->Layout();
    Refresh();
}

void wpReportPage::btnRefresh(int)
{
    for (int i = 0; i < m_reports.getCount(); ++i)
        if (m_reports[i].report)
            m_reports[i].report->processRefresh();
    for (int i = 0; i < m_controls.getCount(); ++i)
        if (m_controls[i]->shouldRefresh())
        {
            wxString error;
            m_controls[i]->reload(error, false, true);
        }
}

void wpReportPage::changeFilters()
{
    btnRefresh(0);
    updateFilterNotice();
    reportsFilterChanged();
}

void wpReportPage::reportsFilterChanged()
{
    for (int i = 0; i < m_reports.getCount(); ++i)
        if (m_reports[i].report)
        {
            // Hidden reports are told too, since changeReport() does not repeat this call when it
            // shows them later.
            m_reports[i].report->processFilterChange();
            if (m_reports[i].report->IsShown())
                m_reports[i].report->SetFocus();
        }
}

void wpReportPage::changePlayer()
{
    if (rptReportBase* shown = getShownReport())
        shown->SetFocus();
}
