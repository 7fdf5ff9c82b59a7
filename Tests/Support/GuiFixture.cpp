/*
 * Starts the wx toolkit at most once per process and drives its event loop by hand, so a test can
 * open windows without wxWidgets taking over main. Both setup hooks lead to the same start, whose
 * outcome is kept in two flags: one says it was tried, the other that it worked. Without a working
 * display the tests are skipped and pumping returns at once.
 */
#include "Support/GuiFixture.h"

#include <chrono>
#include <cstdlib>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/wx.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

bool g_started = false;
bool g_available = false;

void startToolkit()
{
    if (g_started)
        return;
    // Set before the attempt, so a failed start is not repeated for the next test.
    g_started = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    // The final 0 keeps a GDK_BACKEND already in the environment.
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new TestApp);
    static int argc = 1;
    static char arg0[] = "vntest";
    static char* argv[] = {arg0, nullptr};
    if (!wxEntryStart(argc, argv))
        return;
    // Toolkit messages go to standard error, never to a modal box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit())
        return;
    g_available = true;
    std::atexit([] {
        // Close whatever windows a test left open before the toolkit goes.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        GuiFixture::pumpEvents(10);
    });
}
}

void GuiFixture::SetUpTestSuite()
{
    startToolkit();
}

bool GuiFixture::available()
{
    return g_available;
}

void GuiFixture::SetUp()
{
    startToolkit();
    if (!g_available)
        GTEST_SKIP() << "no display (DISPLAY is not set or cannot be opened)";
}

void GuiFixture::pumpEvents(int ms)
{
    if (!g_available)
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoop> own;
    // A nested call reuses the running loop; otherwise a temporary one is active for this call
    // only.
    if (!active)
    {
        own = std::make_unique<wxEventLoop>();
        wxEventLoopBase::SetActive(own.get());
        active = own.get();
    }
    // Runs at least one pass, even when ms is 0.
    do
    {
        while (active->Pending())
            active->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (!active->Pending())
            wxMilliSleep(1);
    } while (std::chrono::steady_clock::now() < end);
    if (own)
        wxEventLoopBase::SetActive(nullptr);
}

bool GuiFixture::pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < end)
        pumpEvents(10);
    return done();
}
