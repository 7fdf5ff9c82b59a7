/*
 * Lets the user edit the list of statistics of one report and stores or undoes the edit when the
 * dialog ends. The constructor reads the current, excluded and default lists from StatManager,
 * keeps the opening list in m_opening and hands the lists to a vnStatConfig panel, whose signals
 * call back for removals and restored defaults. postProcess settles the result from the return
 * code, so that code must be set before it runs.
 */
#include "Gui/Reports/vnQueryReportConfig.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnStatConfig.h"
#include "Gui/Reports/ReportEditorDialogs.h"

bool vnQueryReportConfig::open(wxWindow* report, const wxString& caption, const wxString& section,
                               const wxString& reportName)
{
    auto* dialog = new vnQueryReportConfig(report, caption, section, reportName);
    int code = 0;
    if (ReportEditorDialogs::hasRunner())
    {
        // Without the modal loop the end of the dialog is run here.
        code = ReportEditorDialogs::run(*dialog);
        // postProcess decides by GetReturnCode, so the runner's answer has to be stored first;
        // with the calls swapped an OK would not be seen.
        dialog->SetReturnCode(code);
        dialog->postProcess();
    }
    else
        code = dialog->ShowModal();
    dialog->Destroy();
    return code == wxID_OK;
}

vnQueryReportConfig::vnQueryReportConfig(wxWindow* report, const wxString& caption, const wxString& section,
                                         const wxString& reportName)
    : WindowDialog(report, caption.empty() ? wxString("Configure Report") : "Configure Report - " + caption, true,
                   false, false, true, false, false)
    , m_section(section)
    , m_report(reportName)
{
    StatManager* stats = StatManager::inst();
    const Array<wxString> current = stats->getReportStats(section, reportName, true, false);
    const Array<wxString> excluded = stats->getReportExcludedStats(section);
    const Array<wxString> defaults = stats->getReportStats(section, reportName, false, false);
    // postProcess writes this list back after any end but OK, so it is taken before the panel can
    // change anything.
    m_opening = ReportEditorDialogs::copyOf(current);

    vnStatConfig::Config config;
    config.columnName = "Report Stats";
    config.columnTooltip = "Statistics displayed in the report";
    config.sashPercent = 0;
    m_config = new vnStatConfig(this, wxID_ANY, section, ReportEditorDialogs::copyOf(current), excluded, defaults,
                                &config);
    m_slots.addSlot(m_config->sigAllowStatRemoval.connect(
        new Slot_2_MemFunc<vnQueryReportConfig, const wxString&, bool&>(&m_config->sigAllowStatRemoval, this,
                                                                         &vnQueryReportConfig::allowStatRemoval)));
    m_slots.addSlot(m_config->sigDefaultsRestored.connect(new Slot_0_MemFunc<vnQueryReportConfig>(
        &m_config->sigDefaultsRestored, this, &vnQueryReportConfig::defaultsRestored)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_config, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    SetSize(900, 400);
    Centre(wxBOTH);
}

vnQueryReportConfig::~vnQueryReportConfig()
{
    // The panel is a child window and outlives this body, so its signals still exist when the
    // slots are cut here.
    m_slots.disconnectAll();
}

void vnQueryReportConfig::allowStatRemoval(const wxString& name, bool& allow)
{
    // allow keeps the value the caller gave it unless the user answers No for a group-by column.
    if (!StatManager::inst()->hasGroupByColumn(m_section, name))
        return;
    if (ReportEditorDialogs::message(
            "Removing this stat may cause the report to function incorrectly. Are you sure you want to remove it?",
            "Confirm Remove", wxYES | wxNO | wxICON_QUESTION, this) == wxNO)
        allow = false;
}

void vnQueryReportConfig::defaultsRestored()
{
    // This reaches StatManager at once, while the dialog is still open; postProcess then sets a
    // list again on either path.
    StatManager::inst()->remReportOverrideStats(m_section, m_report);
}

void vnQueryReportConfig::postProcess()
{
    StatManager* stats = StatManager::inst();
    if (GetReturnCode() == wxID_OK)
    {
        stats->setReportOverrideStats(m_section, m_report, m_config->getCurrentStats());
        stats->saveStats();
        // The key joins section and report with a slash: "Cash" and "Results" give "Cash/Results".
        QueryManager::inst()->clearQuery(m_section + "/" + m_report);
    }
    else
        stats->setReportOverrideStats(m_section, m_report, m_opening);
    WindowDialog::postProcess();
}
