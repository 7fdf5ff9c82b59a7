#pragma once

#include "Core/Signals.h"
#include "Gui/Reports/wpReportPage.h"

class cbiReportNew;
class cbiReportSettings;
class rptCustomReport;
class wdReportEditorWizard;

// "My Reports": the page on which the user builds reports of their own for one page
// section ("Cash" or "Tournament"). It shows the custom report's live preview and puts
// the report list and the report settings into its control bar; the settings item
// holds the definition being edited, the custom report stores it. GUI thread only.
class wpReportEditor : public wpReportPage
{
public:
    wpReportEditor(wxWindow* parent, int id, const wxString& pageSection);
    ~wpReportEditor() override;

    bool canClose(wxString& message, wxString& caption) override;
    void createReports(wxWindow* parent) override;
    void controlBarAfterReportOptions(vnControlBar* bar) override;

    // Opens a stored report; true when it was opened (false: the user cancelled the save
    // prompt, or it is the report being edited).
    bool loadReport(const wxString& section, const wxString& name, bool force);
    void loadReport(const wxString& section, const wxString& name) { loadReport(section, name, false); }
    void saveReport(const wxString& section, const wxString& name, bool fromPrompt);
    void saveReport(const wxString& section, const wxString& name) { saveReport(section, name, false); }
    void removeReport(const wxString& section, const wxString& name);
    void newReport();
    void reportChanged();
    bool checkSave();

    // "New Report {1}" with the first number free in the section being edited.
    wxString proposeName() const;
    // The statistics and sort direction of a new report of that type and grouping; none
    // for a grouping that has no defaults.
    static void defaultStats(const wxString& type, const wxString& groupBy, bool cash, bool common,
                             Array<wxString>& stats, wxString& direction);
    // Fills the settings item with the defaults of a new report of the wizard's choice.
    void applyWizard(const wdReportEditorWizard& wizard);

    const wxString& getPageSection() const { return m_pageSection; }
    const wxString& getEditedSection() const { return m_section; }
    const wxString& getEditedName() const { return m_name; }
    cbiReportNew* getReportList() const { return m_list; }
    cbiReportSettings* getSettings() const { return m_settings; }
    rptCustomReport* getCustomReport() const { return m_report; }

private:
    wxString m_pageSection;
    wxString m_section;
    wxString m_name;
    cbiReportNew* m_list = nullptr;
    cbiReportSettings* m_settings = nullptr;
    rptCustomReport* m_report = nullptr;
    SlotContainer m_slots;
};

namespace ReportEditor
{
// Makes the main window build the "My Reports" pages in place of their empty stand-ins
// (chaining to the page maker installed before) and every report grid's "Configure
// Report" open the column dialog. At start, before the main window exists.
void install();
} // namespace ReportEditor
