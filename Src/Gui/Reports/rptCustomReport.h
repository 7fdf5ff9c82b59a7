#pragma once

#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"

class cbiReportSettings;

// The grid of the report editor's preview: shows the choose-a-report text where a query
// control without a query would show its error.
class vnQueryReportCustom : public vnQueryReport
{
public:
    vnQueryReportCustom(wxWindow* parent, int id, const wxString& name);
    ~vnQueryReportCustom() override;
    void setEmptyText(wxString text) override;
};

// The hand list of the report editor's preview.
class vnQueryReportHandsCustom : public vnQueryReportHands
{
public:
    vnQueryReportHandsCustom(wxWindow* parent, int id, const wxString& name, bool optionBar, const wxString& title);
    ~vnQueryReportHandsCustom() override;
    void setEmptyText(wxString text) override;
};

// The one report of the report editor page: a live preview of the definition held by
// the page's settings item, shown by storing it as a hidden temporary report (a grid for
// player reports, a hand list for hand reports); it also loads stored definitions into
// the settings item, stores them under a name with the rules on name clashes and
// protected reports, and deletes them. GUI thread only.
class rptCustomReport : public rptReportBase
{
public:
    static const char* const kChooseText;

    rptCustomReport(wxWindow* parent, const wxString& pageSection);
    ~rptCustomReport() override;

    void createReports() override;
    void postProcess() override {}

    // Rebuilds the temporary report from the settings item and shows it.
    void changed(cbiReportSettings* settings);
    void newReport(const wxString& section, cbiReportSettings* settings);
    void load(const wxString& section, const wxString& name, cbiReportSettings* settings);
    bool save(const wxString& section, const wxString& name, cbiReportSettings* settings);
    bool remove(const wxString& section, const wxString& name, cbiReportSettings* settings);
    // The definition shown is no longer the stored report it came from (a duplicate).
    void forgetName() { m_reportName.clear(); }

    // "_wpre_tempReport_" and eight hexadecimal digits of this report.
    wxString getTempName() const;
    // The query name of the temporary report last shown.
    wxString getTempQueryName() const { return m_tempSection + "/" + getTempName(); }
    const wxString& getReportSection() const { return m_reportSection; }
    const wxString& getReportName() const { return m_reportName; }
    const wxString& getPageSection() const { return m_pageSection; }
    vnQueryReportCustom* getGrid() const { return m_grid; }
    vnQueryReportHandsCustom* getHands() const { return m_hands; }

private:
    wxString m_pageSection;
    wxString m_reportSection;
    wxString m_reportName;
    wxString m_tempSection;
    vnQueryReportCustom* m_grid = nullptr;
    vnQueryReportHandsCustom* m_hands = nullptr;
};
