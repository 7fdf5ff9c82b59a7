/*
 * Keeps the report editor's preview in step with the page's settings item and moves definitions
 * between that item and StatManager. load() and newReport() fill the item; changed() registers it
 * under a temporary name and shows the result in one of two controls; save() stores it under its
 * real name. m_reportSection and m_reportName record which stored report the item came from, and
 * save() compares against them. createReports() must run before changed() or newReport(), since
 * both use the controls it makes.
 */
#include "Gui/Reports/rptCustomReport.h"

#include <cstdint>

#include <wx/sizer.h>
#include <wx/utils.h>

#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/ReportEditorDialogs.h"
#include "Gui/Reports/cbiReportEditor.h"

namespace
{
const char kNoQuery[] = "No query specified to query control.";

// Tests only the end of the text, so the message is recognised behind a prefix too; other text
// passes unchanged.
wxString chooseText(const wxString& text)
{
    if (text.EndsWith(kNoQuery))
        return rptCustomReport::kChooseText;
    return text;
}
} // namespace

const char* const rptCustomReport::kChooseText = "{CLR:888888}Please choose a report from the list or create a new report.";

vnQueryReportCustom::vnQueryReportCustom(wxWindow* parent, int id, const wxString& name)
    : vnQueryReport(parent, id, name)
{
}

vnQueryReportCustom::~vnQueryReportCustom() = default;

void vnQueryReportCustom::setEmptyText(wxString text)
{
    vnQueryReport::setEmptyText(chooseText(text));
}

vnQueryReportHandsCustom::vnQueryReportHandsCustom(wxWindow* parent, int id, const wxString& name, bool optionBar,
                                                   const wxString& title)
    : vnQueryReportHands(parent, id, name, optionBar, title)
{
}

vnQueryReportHandsCustom::~vnQueryReportHandsCustom() = default;

void vnQueryReportHandsCustom::setEmptyText(wxString text)
{
    vnQueryReport::setEmptyText(chooseText(text));
}

// The base class gets the parameter because m_pageSection is not yet constructed at that point;
// page section "Cash" gives the name "CustomReport-Cash".
rptCustomReport::rptCustomReport(wxWindow* parent, const wxString& pageSection)
    : rptReportBase(parent, -1, "CustomReport-" + pageSection)
    , m_pageSection(pageSection)
{
}

rptCustomReport::~rptCustomReport() = default;

wxString rptCustomReport::getTempName() const
{
    // Uses the low 32 bits of the object's address, so the name stays the same for the life of
    // this object: an address ending in 12ABCDEF gives "_wpre_tempReport_12ABCDEF". changed()
    // relies on this to replace its own earlier entry.
    return wxString::Format("_wpre_tempReport_%08X",
                            static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu));
}

void rptCustomReport::createReports()
{
    m_grid = new vnQueryReportCustom(this, -1, "RPT-ReportEditor-Player");
    m_hands = new vnQueryReportHandsCustom(this, -1, "RPT-ReportEditor-Hands", true, wxString());
    m_grid->allowConfigure(false);
    m_hands->allowConfigure(false);
    addQuery(m_grid);
    addQuery(m_hands);
    // Both controls have the same weight in the sizer, but a sizer gives a hidden window no room,
    // so the visible one fills the page.
    m_hands->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    sizer->Add(m_hands, 1, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
}

void rptCustomReport::changed(cbiReportSettings* settings)
{
    const wxString section = settings->reportSection;
    const Array<wxString> stats = settings->getStats();
    const Array<wxString> filters = ReportEditorDialogs::copyOf(settings->filters);
    const bool activePlayer = settings->activePlayer;
    const Array<StatManager::st_orderby> orderBy = ReportEditorDialogs::copyOf(settings->orderBy);
    const Array<StatManager::st_override> overrides = ReportEditorDialogs::copyOf(settings->overrides);
    const bool summary = settings->summary;
    const wxString simple = settings->filterSimple;

    m_tempSection = section;
    const wxString temp = getTempName();
    // The temporary name is the same at each call within a section, so the previous query and
    // report have to go before the new definition is added.
    QueryManager::inst()->clearQuery(section + "/" + temp);
    StatManager* manager = StatManager::inst();
    manager->remReport(section, temp);
    manager->addReport(section, temp, wxString(), stats, filters, activePlayer, orderBy, overrides, summary, simple,
                       false, true, 0, 0);
    m_grid->clear();
    m_hands->clear();

    Filter filter((wxString()));
    if (!simple.empty())
        filter.load(simple);
    // Without statistics both controls stay cleared, although the temporary report is already
    // stored and m_tempSection already set.
    if (stats.isEmpty())
        return;
    // A section such as "Cash Player" goes to the grid, any other to the hand list. The casts give
    // both branches their common base type.
    const bool player = section.EndsWith(" Player");
    vnQueryReport* shown = player ? static_cast<vnQueryReport*>(m_grid) : m_hands;
    vnQueryReport* other = player ? static_cast<vnQueryReport*>(m_hands) : m_grid;
    shown->grid->resetSort();
    wxString error;
    shown->setQuery(section + "/" + temp, error, false);
    shown->load(wxString(), Array<wxString>(), filter, error, false, false);
    // The controls are swapped only when the kind of report changes. Layout() is needed because
    // showing a window does not by itself make the sizer share out the space again.
    if (!shown->IsShown())
    {
        shown->Show();
        other->Hide();
        Layout();
    }
}

void rptCustomReport::newReport(const wxString& section, cbiReportSettings* settings)
{
    // With m_reportName empty, a later save() under a non-empty name goes through the name check
    // and has no earlier report to remove.
    m_reportSection = section;
    m_reportName.clear();
    m_grid->grid->reset();
    m_hands->grid->reset();
    settings->setStats(Array<wxString>());
    settings->filters = Array<wxString>();
    settings->filterSimple.clear();
    settings->activePlayer = true;
    settings->orderBy = Array<StatManager::st_orderby>();
    settings->overrides = Array<StatManager::st_override>();
    settings->summary = true;
}

void rptCustomReport::load(const wxString& section, const wxString& name, cbiReportSettings* settings)
{
    // Fills the settings item only; the preview follows when changed() is called.
    m_reportSection = section;
    m_reportName = name;
    StatManager* manager = StatManager::inst();
    settings->setStats(manager->getReportStats(section, name, true, false));
    settings->filters = ReportEditorDialogs::copyOf(manager->getReportFilters(section, name));
    settings->filterSimple = manager->getReportFilterSimple(section, name);
    settings->activePlayer = manager->getReportActivePlayer(section, name);
    settings->orderBy = ReportEditorDialogs::copyOf(manager->getReportOrderBy(section, name));
    settings->overrides = ReportEditorDialogs::copyOf(manager->getReportOverride(section, name));
    settings->summary = manager->getReportSummary(section, name);
}

bool rptCustomReport::save(const wxString& section, const wxString& name, cbiReportSettings* settings)
{
    wxBusyCursor busy;
    StatManager* manager = StatManager::inst();
    // The remembered section and name mean an ordinary save, with no question asked. Otherwise the
    // name may belong to another report: a protected one is refused, an unprotected one is
    // replaced only after Yes. Both ways out come before anything is removed.
    if (section != m_reportSection || name != m_reportName)
    {
        if (manager->containsReport(section, name))
        {
            if (manager->getReportProtected(section, name))
            {
                ReportEditorDialogs::message(
                    "An internal report with this name already exists.\n\nPlease choose a different name.",
                    "Rename Report", wxOK | wxICON_EXCLAMATION, this);
                settings->getNameBox()->SetFocus();
                return false;
            }
            if (ReportEditorDialogs::message(
                    "A report with this name already exists.\n\nDo you want to overwrite the existing report?",
                    "Overwrite Existing Report?", wxYES | wxNO | wxICON_QUESTION, this) != wxYES)
                return false;
        }
        // Saving a stored report under another name moves it.
        if (!m_reportName.empty())
            manager->remReport(section, m_reportName);
    }
    const Array<wxString> stats = settings->getStats();
    manager->remReport(section, name);
    manager->addReport(section, name, wxString(), stats, ReportEditorDialogs::copyOf(settings->filters),
                       settings->activePlayer, ReportEditorDialogs::copyOf(settings->orderBy),
                       ReportEditorDialogs::copyOf(settings->overrides), settings->summary, settings->filterSimple,
                       false, false, 0, 0);
    manager->saveStats();
    // Remembered only after storing, so the next save under this name skips the overwrite
    // question.
    m_reportSection = section;
    m_reportName = name;
    return true;
}

bool rptCustomReport::remove(const wxString& section, const wxString& name, cbiReportSettings*)
{
    // Any answer but Yes leaves the stored report alone and returns false.
    if (ReportEditorDialogs::message("Delete " + name +
                                         "\n\nOnce deleted, a report cannot be recovered.\n\nAre you certain you "
                                         "want to delete this report?",
                                     "Delete Report?", wxYES | wxNO | wxICON_QUESTION, this) != wxYES)
        return false;
    StatManager* manager = StatManager::inst();
    manager->remReport(section, name);
    manager->saveStats();
    return true;
}
