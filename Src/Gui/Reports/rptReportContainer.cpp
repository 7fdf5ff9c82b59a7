/*
 * Several complete reports become the pages of one button bar, and the container answers for
 * whichever of them is visible. Reports are gathered with addReport, turned into pages by
 * createReports, and then switched by the text that the options panel emits. That text is a
 * caption, so a caption is at once page title, choice entry and selection key, and two equal
 * captions could not be told apart. The bar exists only after createReports, which is why the
 * options control has to be made later.
 */
#include "Gui/Reports/rptReportContainer.h"

#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/wpReportPage.h"

// ---- rptContainerOptions ----

wxBEGIN_EVENT_TABLE(rptContainerOptions, wxPanel)
    EVT_COMBOBOX(rptContainerOptions::ID_OPTIONS, rptContainerOptions::cmbOptions)
wxEND_EVENT_TABLE()

rptContainerOptions::rptContainerOptions(wxWindow* parent, vnButtonBar* bar, const wxString& label,
                                         Array<wxString> captions)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    m_label = new wxStaticText(this, wxID_ANY, label.IsEmpty() ? wxString("Group By:") : label);
    m_choice = new vnComboBox(this, ID_OPTIONS, wxCB_DROPDOWN | wxCB_READONLY);
    for (int i = 0; i < captions.getCount(); ++i)
        m_choice->Append(captions[i]);
    // By now createReports has restored the bar's saved page, so the choice opens on the report
    // that is actually visible.
    m_choice->SetStringSelection(bar->getActivePageTitle());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(m_choice, 1, wxEXPAND | wxALL, 2);
    sizer->Add(row, 0, wxEXPAND, 0);
    SetSizer(sizer);
}

wxString rptContainerOptions::getLabel() const
{
    return m_label->GetLabel();
}

void rptContainerOptions::cmbOptions(wxCommandEvent&)
{
    optionSignal.emit(m_choice->GetStringSelection());
}

// ---- rptReportContainer ----

rptReportContainer::rptReportContainer(wxWindow* parent, int id, const wxString& name)
    : rptReportBase(parent, id, "ReportContainer-" + name)
{
}

void rptReportContainer::addReport(rptReportBase* report, const wxString& caption)
{
    // The two arrays run in parallel: captions[i] belongs to containedReports[i], so entries must
    // be added or removed in both. The report must not be null, since an empty caption reads its
    // name.
    containedReports.add(report);
    captions.add(caption.IsEmpty() ? report->getReportName() : caption);
}

void rptReportContainer::createReports()
{
    bar = new vnButtonBar(this, wxID_ANY, "BBAR-" + getReportName(), true, 0, 0x800, false, false);
    for (int i = 0; i < containedReports.getCount(); ++i)
    {
        // The bar is created just above, so a report built earlier has some other parent. A page
        // window must be a child of the bar that shows it, and the bar then also destroys it.
        if (containedReports[i]->GetParent() != bar)
            containedReports[i]->Reparent(bar);
        bar->addPage(captions[i], containedReports[i], false);
    }
    // With the buttons out of view, the options choice does the switching through selectOption.
    bar->hideButtonsFromView();
    // Settings are read after the pages are added, so that a remembered page exists when it is to
    // be selected.
    bar->loadSettings();
    bar->show();
    setPanelSizerAndControl(this, bar, 0);
    reportsCreated();
}

rptContainerOptions* rptReportContainer::createOptionsControl(cbiReportOptions* item, const wxString& label)
{
    auto* options = new rptContainerOptions(item, bar, label, captions);
    m_slots.addSlot(options->optionSignal.connect(new Slot_1_MemFunc<rptReportContainer, const wxString&>(
        &options->optionSignal, this, &rptReportContainer::selectOption)));
    return options;
}

void rptReportContainer::selectOption(const wxString& caption)
{
    bar->selectPageByTitle(caption, true);
    // The allow... answers depend on the visible report, so a switch makes the page's filter
    // controls stale. The nearest wpReportPage up the parent chain refreshes them; outside such a
    // page nothing more happens.
    for (wxWindow* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* page = dynamic_cast<wpReportPage*>(parent))
        {
            page->updateControlsState();
            return;
        }
}

const rptReportBase* rptReportContainer::shown() const
{
    // IsShown tells a window's own flag, not that of its ancestors, so the right report is found
    // even while the whole container is hidden.
    for (int i = 0; i < containedReports.getCount(); ++i)
        if (containedReports[i]->IsShown())
            return containedReports[i];
    return nullptr;
}

// Each generated method forwards the question of the same name to the visible report, and answers
// false when none is visible.
#define VN_CONTAINER_ANSWER(operation)                                                                                \
    bool rptReportContainer::operation() const                                                                         \
    {                                                                                                                  \
        const rptReportBase* report = shown();                                                                         \
        return report && report->operation();                                                                          \
    }
VN_CONTAINER_ANSWER(allowPlayerSelection)
VN_CONTAINER_ANSWER(allowFilters)
VN_CONTAINER_ANSWER(allowGameFilter)
VN_CONTAINER_ANSWER(allowDateFilter)
VN_CONTAINER_ANSWER(allowLimitFilter)
VN_CONTAINER_ANSWER(allowTourneyTypeFilter)
VN_CONTAINER_ANSWER(allowTourneyFlagsFilter)
VN_CONTAINER_ANSWER(allowTourneySpeedFilters)
VN_CONTAINER_ANSWER(allowTourneyBuyinFilter)
VN_CONTAINER_ANSWER(allowMoreFilters)
#undef VN_CONTAINER_ANSWER

void rptReportContainer::processRefresh()
{
    // Hidden reports are refreshed too, not just the visible one.
    for (int i = 0; i < containedReports.getCount(); ++i)
        containedReports[i]->processRefresh();
}

void rptReportContainer::postProcess()
{
    // The bar is null until createReports has run; there is then no page selection to save.
    if (bar)
        bar->saveSettings();
}
