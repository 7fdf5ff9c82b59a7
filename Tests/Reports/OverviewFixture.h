#pragma once

// The overview tests' fixture: the report fixture's database of imported hands, the
// report pages the program installs, a page made in a button bar as the main window
// makes it, and waits for a control's population.
#include <cstdio>
#include <vector>

#include <wx/uiaction.h>

#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

namespace ReportsTest
{
// What a chart's click and zoom signals announced, next to the slots the report connects.
class ChartRecorder
{
public:
    // `idColumn`: the id column the report gave the chart.
    ChartRecorder(vnGraphCtrl* chart, const wxString& idColumn)
    {
        Signal_1<vnGraphCtrl::click_info&>& click = chart->setClickSignal(idColumn);
        m_slots.addSlot(click.connect(
            new Slot_1_MemFunc<ChartRecorder, vnGraphCtrl::click_info&>(&click, this, &ChartRecorder::onClick)));
        Signal_1<vnGraphCtrl::zoom_info&>& zoom = chart->setZoomSignal();
        m_slots.addSlot(zoom.connect(
            new Slot_1_MemFunc<ChartRecorder, vnGraphCtrl::zoom_info&>(&zoom, this, &ChartRecorder::onZoom)));
    }
    void onClick(vnGraphCtrl::click_info& info) { clicks.push_back(info); }
    void onZoom(vnGraphCtrl::zoom_info& info) { zooms.push_back(info); }

    std::vector<vnGraphCtrl::click_info> clicks;
    std::vector<vnGraphCtrl::zoom_info> zooms;

private:
    SlotContainer m_slots;
};

// The hands the hand lists' details hook was asked to open ("hand number/site/kind"), in
// place of the details window the program installs, while it lives.
class OpenedHands
{
public:
    OpenedHands()
    {
        vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
        hooks.handDetails = [this](const vnHandSelection& hands) {
            for (int i = 0; i < hands.handNumbers.getCount(); ++i)
                opened.push_back(std::string(hands.handNumbers[i].utf8_str()) + "/" +
                                 std::to_string(hands.siteIds[i]) + "/" + std::string(hands.kinds[i].utf8_str()));
        };
        m_previous = vnQueryReportHands::setHooks(hooks);
    }
    ~OpenedHands() { vnQueryReportHands::setHooks(m_previous); }

    std::vector<std::string> opened;

private:
    vnQueryReportHands::Hooks m_previous;
};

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

    // Paints the chart and gives the centre of the hot spot of a plotted point of its first
    // series, the first from `fraction` of the plot's width on, and that point's position
    // in the plot ((-1, -1) when none).
    static wxPoint pointSpot(vnGraphCtrl* chart, double fraction, int* point)
    {
        chart->Refresh();
        chart->Update();
        if (!GuiFixture::pumpUntil([&] { return chart->hasImageMap() && !chart->hasImageMapTask(); }, 10000))
            return wxPoint(-1, -1);
        ImageMapHandler* map = chart->getImageMap();
        const wxRect plot = chart->getPlotArea();
        for (int x = plot.x + static_cast<int>(plot.width * fraction); x < plot.x + plot.width; ++x)
            for (int y = plot.y; y < plot.y + plot.height; ++y)
            {
                if (map->getHotSpot(x, y) == 0)
                    continue;
                const std::string title = map->getValue("title");
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                if (title.rfind("0\t", 0) != 0 || std::sscanf(title.c_str(), "0\t%d", point) != 1 ||
                    std::sscanf(map->getValue("coords"), "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4)
                    continue;
                return wxPoint((x0 + x1 - 1) / 2, (y0 + y1 - 1) / 2);
            }
        return wxPoint(-1, -1);
    }
    // A left click at a point of the chart, as the user makes it.
    static void clickAt(vnGraphCtrl* chart, wxPoint at)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(chart->ClientToScreen(at));
        GuiFixture::pumpEvents(30);
        mouse.MouseDown();
        GuiFixture::pumpEvents(30);
        mouse.MouseUp();
        GuiFixture::pumpEvents(50);
    }
    // A left drag across the middle of a chart's plot, from 1/5 to 3/5 of its width.
    static void dragAcross(vnGraphCtrl* chart)
    {
        chart->Refresh();
        chart->Update();
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return chart->hasImageMap(); }, 10000));
        const wxRect plot = chart->getPlotArea();
        wxUIActionSimulator mouse;
        const int y = plot.y + plot.height / 2;
        auto at = [&](int x) { return chart->ClientToScreen(wxPoint(x, y)); };
        mouse.MouseMove(at(plot.x + plot.width / 5));
        GuiFixture::pumpEvents(30);
        mouse.MouseDown();
        GuiFixture::pumpEvents(30);
        mouse.MouseMove(at(plot.x + plot.width / 3));
        GuiFixture::pumpEvents(30);
        mouse.MouseMove(at(plot.x + plot.width * 3 / 5));
        GuiFixture::pumpEvents(30);
        mouse.MouseUp();
        GuiFixture::pumpEvents(50);
    }

    vnButtonBar* bar = nullptr;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
};
} // namespace ReportsTest
