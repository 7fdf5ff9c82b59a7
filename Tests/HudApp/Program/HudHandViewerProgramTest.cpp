// The HUD's hand viewer in the running programs: the real VelvaneHud4, started by the
// main program's HUD manager in this test program, over a poker table played by an X
// client of the test's own. The viewer is opened from the table's flag menu and its copy
// buttons are pressed with the X server's test input, as a user does; each copy travels
// back to the manager as request 14 and is put on the clipboard by the hand views the
// main program installs at start.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <wx/clipbrd.h>
#include <wx/frame.h>

#include "../OverlayTestSupport.h"
#include "Core/Buffer.h"
#include "Core/CoreHooks.h"
#include "Core/Digests.h"
#include "Core/Settings/Options.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/HandViewsServices.h"
#include "Gui/HandViews/vnHandFormatter.h"
#include "Hud/HudManager.h"
#include "HudPeerProcess.h"
#include "HudProgramProcess.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ProgramRoad.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
constexpr uint32_t kOverlay = 7;

const char* const kHand =
    "<Hand site=\"ExampleRoom\" hand_no=\"101\" type=\"Cash\" limit=\"$0.50/$1.00\" allins=\"0\">\n"
    "<Table name=\"Alpha\" type=\"Cash\"/>\n"
    "<Game limit=\"$0.50/$1.00 NL\" type=\"Holdem\" big_blind=\"1.00\"/>\n"
    "<Player name=\"Ann\" seat=\"1\" chips=\"100.00\" position=\"0\" hero=\"true\"/>\n"
    "<Player name=\"Bob\" seat=\"2\" chips=\"80.00\" position=\"8\" winner=\"true\"/>\n"
    "<Cards player=\"Ann\" cards=\"AhKd\"/>\n"
    "<Action player=\"Ann\" type=\"raise\" amount=\"3.00\"/>\n<Action player=\"Bob\" type=\"call\" amount=\"2.00\"/>\n"
    "<Winner player=\"Bob\" amount=\"6.00\" rake=\"0.30\"/>\n";

wxString handText()
{
    const std::string site = "ExampleRoom Hand #101\\nSeat 1: Ann ($100)\\nSeat 2: Bob ($80)";
    return wxString(kHand) + "<HandHistory data=\"" + vnxBase64Encode(Buffer(wxString::FromUTF8(site))) +
           "\"/>\n</Hand>";
}

wxString clipboardText()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

void putOnClipboard(const wxString& text)
{
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

// The pointer and buttons of the X server's own devices (the XTest extension): the
// toolkit's windows read the devices, not events sent to them.
class Pointer
{
public:
    explicit Pointer(Display* display) : m_display(display)
    {
        m_library = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_library)
            return;
        m_motion = reinterpret_cast<Motion>(dlsym(m_library, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<Switch>(dlsym(m_library, "XTestFakeButtonEvent"));
    }
    ~Pointer()
    {
        if (m_library)
            dlclose(m_library);
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    bool ok() const { return m_motion && m_button; }
    void click(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_button(m_display, Button1, True, 0);
        m_button(m_display, Button1, False, 0);
        XSync(m_display, False);
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Switch = int (*)(Display*, unsigned, int, unsigned long);
    Display* m_display;
    void* m_library = nullptr;
    Motion m_motion = nullptr;
    Switch m_button = nullptr;
};

// The mapped top-level window of the given title, or 0.
Window windowNamed(const XTable& table, const wxString& title)
{
    for (const Window window : table.stacking())
    {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (!XGetWindowAttributes(table.display(), window, &attributes) || attributes.map_state != IsViewable)
            continue;
        if (XFetchName(table.display(), window, &name) && name)
        {
            const bool match = wxString::FromUTF8(name) == title;
            XFree(name);
            if (match)
                return window;
        }
    }
    return 0;
}

// The centres of the text buttons in a shot of the viewer, left to right: the first row
// (from the top) that holds four button tops in the toolkit's frame colour, each as far
// down as the button's bottom edge. The top row's buttons are too narrow and its choice
// box is alone, so this is the copy row. Empty when none is found.
std::vector<wxPoint> textButtons(const ProgramRoad::Shot& shot)
{
    constexpr uint32_t kFrameTop = 0xcdc7c2, kFrameBottom = 0xbfb8b1;
    for (int row = shot.rect.y; row < shot.rect.GetBottom(); ++row)
    {
        std::vector<std::pair<int, int>> tops;
        for (int x = shot.rect.x; x < shot.rect.GetRight(); ++x)
        {
            int end = x;
            while (end < shot.rect.GetRight() && shot.at(end, row) == kFrameTop)
                ++end;
            if (end - x >= 40 && end - x <= 250)
                tops.emplace_back(x, end);
            x = end;
        }
        if (tops.size() != 4)
            continue;
        std::vector<wxPoint> centres;
        for (const auto& top : tops)
        {
            const int middle = (top.first + top.second) / 2;
            int bottom = row + 1;
            while (bottom < shot.rect.GetBottom() && shot.at(middle, bottom) != kFrameBottom)
                ++bottom;
            centres.emplace_back(middle, (row + bottom) / 2);
        }
        return centres;
    }
    return {};
}

// Leaves the shot in the test's temporary folder for a look; its path.
std::string savedPicture(const ProgramRoad::Shot& shot)
{
    static TestSupport::TempDir kept;
    const wxString path = kept.file("viewer.ppm");
    ProgramRoad::savePicture(shot, path);
    return std::string(path.utf8_str().data());
}

class GuiHudHandViewerProgram : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        receiver = std::make_unique<GuiExecutorReceiver>(frame);
        receiver->setReady();
    }
    void TearDown() override
    {
        receiver.reset();
        if (frame)
            frame->Destroy();
        pumpEvents(20);
    }
    wxFrame* frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
};
} // namespace

TEST_F(GuiHudHandViewerProgram, TheViewerShowsTheHtmlFormAndItsCopyButtonsFillTheClipboardThroughTheManager)
{
    TestSupport::LoggedUserFolder user;
    ScopedHudChannel channel;
    TestSupport::TempDir app;
    std::filesystem::create_symlink(HudProgramProcess::program(), std::string(app.file("VelvaneHud4").utf8_str()));
    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(app.path());
    const CoreHooks::MessageBoxFn previousBox =
        CoreHooks::setMessageBox([&](const wxString&, const wxString&, int) { return wxOK; });
    HudManager::resetVersionCheckForTests();
    HandViewsServices::install();

    HudManager::startup();
    // The manager's thread ends and the settings come back whatever the test found.
    struct Restore
    {
        wxString app;
        CoreHooks::MessageBoxFn box;
        ~Restore()
        {
            HudManager::shutdown(false);
            CoreHooks::setMessageBox(box);
            Options::setAppDirectory(app);
        }
    } restore{previousApp, previousBox};
    const auto pump = [] { pumpEvents(10); };
    ASSERT_TRUE(waitFor(
        [&] {
            for (const wxString& line : user.logged("HudIpcClient"))
                if (line.StartsWith("PONG: Launch:"))
                    return true;
            return false;
        },
        pump));

    HudCommand data(HUD_CMD_OPTION);
    data.push("DataDirectory");
    data.push(wxString(VN_SOURCE_DIR "/Data"));
    HudCommand played = overlayCommand(11, kOverlay);
    for (const char* text : {"101", "", "Ah Kd", "\"Bob\":$6.00:"})
        played.push(wxString(text));
    played.push(handText());
    const wxRect rect(60, 60, 640, 480);
    XTable table(rect);
    ASSERT_TRUE(table.ok());
    HudManager* manager = HudManager::inst();
    ASSERT_TRUE(manager);
    for (const HudCommand& command :
         {data, createOverlay(kOverlay, table.id(), "Default", 800, 600, 0x70), overlayCommand(2, kOverlay), played})
        manager->execute(command);
    manager->signal();

    const wxPoint icon(rect.x + rect.width / 2 - 5, rect.y + static_cast<int>(rect.height * 0.025));
    ASSERT_TRUE(waitFor([&] { return table.pixel(icon.x, icon.y) == 0xFFFFFFu; }, pump)) << "the icon's white bar";
    Pointer pointer(table.display());
    ASSERT_TRUE(pointer.ok());
    const std::vector<Window> before = table.stacking();
    pointer.click(icon.x, icon.y);
    Window menu = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Window window : table.stacking())
            {
                XWindowAttributes attributes;
                if (std::find(before.begin(), before.end(), window) == before.end() &&
                    XGetWindowAttributes(table.display(), window, &attributes) &&
                    attributes.map_state == IsViewable && attributes.width >= 50)
                    menu = window;
            }
            return menu != 0;
        },
        pump));
    pumpEvents(200);
    const wxRect menuAt = table.geometry(menu);
    pointer.click(menuAt.x + 40, menuAt.y + 16);
    Window viewer = 0;
    ASSERT_TRUE(waitFor([&] { return (viewer = windowNamed(table, "Hands for Alpha")) != 0; }, pump));
    const wxRect at = table.geometry(viewer);
    ProgramRoad::Shot shot;
    std::vector<wxPoint> buttons;
    // Found once the viewer has drawn itself.
    waitFor(
        [&] {
            shot = ProgramRoad::screenshot(table.display(), at);
            buttons = textButtons(shot);
            return buttons.size() == 4;
        },
        pump);
    ASSERT_EQ(4u, buttons.size()) << "Copy for Forum, Copy, Copy Raw, Options; see " << savedPicture(shot);

    // The page is the hand formatted as HTML: the winner's lines in the page's green, and
    // none of the site's own text rows.
    int green = 0;
    for (int y = buttons[0].y + 20; y < shot.rect.GetBottom() - 40; ++y)
        for (int x = shot.rect.x; x < shot.rect.GetRight(); ++x)
            green += shot.at(x, y) == 0x00AA00u ? 1 : 0;
    EXPECT_GT(green, 20) << "the winner's green; see " << savedPicture(shot);

    const wxString hand = handText();
    const vnHandFormatter formatter(hand, wxString());
    SmartPointer<vnHandFormatter::HandFormatter> forum(new ForumHandFormatter(wxString(), 0));
    formatter.parseUsing(forum);
    const struct
    {
        const char* button;
        wxString expected;
        const char* starts;
    } cases[] = {{"Copy for Forum", forum->getResult(), "[b]ExampleRoom - $0.50/$1.00 NL - Holdem - 2 players[/b]"},
                 {"Copy", formatter.getText(), "ExampleRoom - $0.50/$1.00 NL - Holdem - 2 players\n"},
                 {"Copy Raw", formatter.getRaw(), "ExampleRoom Hand #101\nSeat 1: Ann ($100)\nSeat 2: Bob ($80)"}};
    for (size_t i = 0; i < 3; ++i)
    {
        putOnClipboard("before");
        pointer.click(buttons[i].x, buttons[i].y);
        ASSERT_TRUE(waitFor([] { return clipboardText() != "before"; }, pump)) << cases[i].button;
        const wxString text = clipboardText();
        EXPECT_TRUE(text.StartsWith(cases[i].starts)) << cases[i].button << ": " << text.utf8_str().data();
        EXPECT_EQ(cases[i].expected, text) << cases[i].button;
    }
    // Each press travelled as request 14 with its mode and the whole hand.
    const std::vector<wxString> copies = user.logged("HudManager");
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [&](const wxString& line) {
            return line.StartsWith(wxString::Format("Received HHV Copy (%d) <Hand site=\"ExampleRoom\"", mode));
        })) << mode;

}
