#pragma once

// One frame on the test display per test, holding one chart panel of a chosen client size,
// with the program's executor receiver bound to the frame (hover maps reach the panel
// through it as in the program), settings and log in a folder of the test's own, and
// pictures from the source tree. Mouse input is synthesised through the window system.

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Database/LogCapture.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphBase.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

template <typename Base>
class ChartPanelFixtureT : public Base
{
public:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        GuiFixture::SetUpTestSuite();
    }

protected:
    using GuiFixture_ = GuiFixture;
    static void pumpEvents(int ms = 50) { GuiFixture::pumpEvents(ms); }
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        return GuiFixture::pumpUntil(done, timeoutMs);
    }

    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        m_log = std::make_unique<LogCapture>();
        Options::setAppDirectory(VN_SOURCE_DIR);
        wxInitAllImageHandlers();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Chart", wxPoint(20, 20), wxSize(900, 650));
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        m_receiver->setReady();
    }

    void TearDown() override
    {
        if (m_frame)
        {
            m_receiver.reset();
            m_frame->Destroy();
            pumpEvents(30);
            m_frame = nullptr;
        }
        m_log.reset();
        Base::TearDown();
    }

    // Puts the panel into the frame at a client size of its own and shows it.
    template <typename T>
    T* show(T* panel, wxSize size)
    {
        panel->SetSize(size);
        panel->SetPosition(wxPoint(0, 0));
        m_frame->SetClientSize(size + wxSize(40, 40));
        m_frame->Show();
        m_frame->Raise();
        pumpEvents(80);
        panel->SetSize(size);
        return panel;
    }

    // Paints the panel now and waits for the hover map of a chart with data.
    void paint(vnGraphBase* panel, bool waitForMap = true)
    {
        panel->Refresh();
        panel->Update();
        pumpEvents(20);
        if (waitForMap)
        {
            ASSERT_TRUE(pumpUntil([panel] { return panel->hasImageMap(); }, 5000)) << "no hover map";
        }
    }

    // What the panel shows, through its export.
    wxImage picture(vnGraphBase* panel)
    {
        wxBitmap bitmap;
        wxString error;
        EXPECT_TRUE(panel->exportGraph(bitmap, error)) << error.utf8_str().data();
        return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    }

    // Keeps a picture of the panel in the test's folder (or VN_TEST_SHOTS).
    void screenshot(vnGraphBase* panel, const wxString& name)
    {
        const std::string keep = TestSupport::env("VN_TEST_SHOTS");
        const wxString folder = keep.empty() ? m_folder.path() : wxString::FromUTF8(keep);
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        wxString error;
        EXPECT_TRUE(panel->exportGraph(folder + "/" + name + ".png", error)) << error.utf8_str().data();
    }

    // Synthesised mouse input at panel coordinates.
    void moveTo(wxWindow* panel, wxPoint at)
    {
        m_mouse.MouseMove(panel->ClientToScreen(at));
        pumpEvents(30);
    }
    void press(wxWindow* panel, wxPoint at)
    {
        moveTo(panel, at);
        m_mouse.MouseDown();
        pumpEvents(30);
    }
    void release(wxWindow* panel, wxPoint at)
    {
        moveTo(panel, at);
        m_mouse.MouseUp();
        pumpEvents(30);
    }
    void drag(wxWindow* panel, wxPoint from, wxPoint to)
    {
        press(panel, from);
        moveTo(panel, wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        release(panel, to);
    }
    void click(wxWindow* panel, wxPoint at)
    {
        press(panel, at);
        release(panel, at);
    }

    // The title of the hot spot at a point of the panel ("" for none).
    static std::string spotTitle(vnGraphBase* panel, int x, int y)
    {
        ImageMapHandler* map = panel->getImageMap();
        if (!map || map->getHotSpot(x, y) == 0)
            return std::string();
        return map->getValue("title");
    }

    // The first point of a row of the panel whose hot spot's title begins with `prefix`.
    static wxPoint findSpot(vnGraphBase* panel, const std::string& prefix)
    {
        const wxRect plot = panel->getPlotArea();
        for (int y = plot.y; y < plot.y + plot.height; ++y)
            for (int x = plot.x; x < plot.x + plot.width; ++x)
                if (spotTitle(panel, x, y).rfind(prefix, 0) == 0)
                    return wxPoint(x, y);
        return wxPoint(-1, -1);
    }

    // The centre of the first hot spot whose title begins with `prefix` ((-1, -1): none).
    static wxPoint spotCentre(vnGraphBase* panel, const std::string& prefix)
    {
        const wxPoint at = findSpot(panel, prefix);
        if (at.x < 0)
            return at;
        ImageMapHandler* map = panel->getImageMap();
        map->getHotSpot(at.x, at.y);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(map->getValue("coords"), "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4)
            return wxPoint(-1, -1);
        return wxPoint((x0 + x1 - 1) / 2, (y0 + y1 - 1) / 2);
    }
    // The width of that hot spot.
    static int spotWidth(vnGraphBase* panel, const std::string& prefix)
    {
        const wxPoint at = findSpot(panel, prefix);
        if (at.x < 0)
            return 0;
        ImageMapHandler* map = panel->getImageMap();
        map->getHotSpot(at.x, at.y);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::sscanf(map->getValue("coords"), "%d,%d,%d,%d", &x0, &y0, &x1, &y1);
        return x1 - x0;
    }

    static bool isReddish(const wxImage& image, int x, int y)
    {
        return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
    }

    std::unique_ptr<LogCapture> m_log;
    TestSupport::TempDir m_folder;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    wxUIActionSimulator m_mouse;
};

using ChartPanelFixture = ChartPanelFixtureT<GuiFixture>;
