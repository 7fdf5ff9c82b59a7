#pragma once

// The overview tests' fixture: the report fixture's database of imported hands, the
// report pages the program installs, a page made in a button bar as the main window
// makes it, and waits for a control's population.
#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

namespace ReportsTest
{
class OverviewFixture : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame->SetSize(1300, 950);
        m_previousMaker = WindowMain::services().createPage;
        ResultsPages::install();
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
    }
    void TearDown() override
    {
        if (frame)
            WindowMain::services().createPage = m_previousMaker;
        Filter::setGlobalFilter("Cash", Filter());
        Filter::setGlobalFilter("Tournament", Filter());
        ReportsFixture::TearDown();
    }
    template <typename P = wpReportPage>
    P* makePage(const wxString& kind, const wxString& title)
    {
        WindowPage* made = WindowMain::services().createPage(kind, bar);
        EXPECT_NE(made, nullptr);
        bar->addPage(title, made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        frame->Layout();
        GuiFixture::pumpEvents(100);
        return dynamic_cast<P*>(made);
    }
    static rptReportBase* entry(wpReportPage* page, const wxString& name)
    {
        for (const wpReportPage::report_entry_t& e : page->getReports())
            if (e.name == name)
                return e.report;
        return nullptr;
    }
    // Pumps until the control has been populated and nothing more is pending.
    static bool filled(vnQueryCtrlBase* control, int timeoutMs = 30000)
    {
        return GuiFixture::pumpUntil(
            [&] {
                return control->hasData() && control->isLoaded() && !control->isLoadPending() &&
                       !control->isRetrievePending();
            },
            timeoutMs);
    }
    // Pumps until a started load has run to its end.
    static bool settled(vnQueryCtrlBase* control, int timeoutMs = 30000)
    {
        return GuiFixture::pumpUntil(
            [&] { return control->isLoaded() && !control->isLoadPending() && !control->isRetrievePending(); },
            timeoutMs);
    }
    // The text form of a report's local filter of that name (empty when it has none).
    static std::string localFilter(vnQueryReport* report, const wxString& name)
    {
        const Array<wxString>& names = report->getLocalFilterNames();
        for (int i = 0; i < names.getCount(); ++i)
            if (names[i] == name)
                return ImportStarsRun::utf8(report->getLocalFilters()[i].getFilterNames());
        return std::string();
    }
    static bool hasLocalFilter(vnQueryReport* report, const wxString& name)
    {
        const Array<wxString>& names = report->getLocalFilterNames();
        for (int i = 0; i < names.getCount(); ++i)
            if (names[i] == name)
                return true;
        return false;
    }
    // A double click on a row of a grid, as the user makes it.
    static void doubleClick(vnQueryReport* report, int row)
    {
        report->grid->setActiveRow(row, true, false, true);
        report->grid->simMouseDoubleClick(row);
        GuiFixture::pumpEvents(50);
    }

    vnButtonBar* bar = nullptr;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
};
} // namespace ReportsTest
