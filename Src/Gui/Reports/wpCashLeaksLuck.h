#pragma once

// The cash "Gapscope" page: the leak analysis ("Leaks Analysis") and the overall luck bell
// curve ("Overall Luck Bell Curve"), each built the first time it is chosen.

#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/wpReportPage.h"

class vnQueryBellCurveGraph;

// The report that hosts the luck control; its control follows the page's filters.
class rptBellCurveGraph : public rptReportBase
{
public:
    rptBellCurveGraph(wxWindow* parent, const wxString& gameType, int id, const wxString& name);

    void postProcess() override {}
    void createReports() override;

    vnQueryBellCurveGraph* getControl() const { return m_control; }

private:
    wxString m_gameType;
    vnQueryBellCurveGraph* m_control = nullptr;
};

class wpCashLeaksLuck : public wpReportPage
{
public:
    wpCashLeaksLuck(wxWindow* parent, int id);
    ~wpCashLeaksLuck() override;

    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createBellCurveOverall(wxWindow* parent);
};

namespace LeaksLuckPage
{
// Makes the main window build the Gapscope page in place of its empty stand-in, chaining
// to the page maker installed before. At start, before the main window exists.
void install();
} // namespace LeaksLuckPage
