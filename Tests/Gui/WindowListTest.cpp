// The window list on the X server: entries of test windows made on a connection of the
// test's own (as another program's windows would be), the program's own frame, windows
// that go away, and the App Nap switch.
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "Core/Platform/WindowList.h"
#include "Support/GuiFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Windows of "another program": a display connection of their own.
class ForeignWindows
{
public:
    // A null name means the display from the environment. On failure the pointer stays null, and
    // the other methods may be used only if ok() is true.
    ForeignWindows() { m_display = XOpenDisplay(nullptr); }
    // Closing the connection also makes the server destroy windows that a failed test left behind.
    ~ForeignWindows()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool ok() const { return m_display != nullptr; }

    // The code under test does not ask over this connection, and the server keeps no order between
    // connections. XSync waits until the window exists before its id is handed out; the setters
    // and destroy do the same.
    Window create(int x, int y, unsigned width, unsigned height, bool map = true)
    {
        const Window root = DefaultRootWindow(m_display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True; // placed exactly where asked, whatever manages windows
        const Window w = XCreateWindow(m_display, root, x, y, width, height, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect, &attributes);
        if (map)
            XMapWindow(m_display, w);
        XSync(m_display, False);
        return w;
    }

    // The property has 8-bit items, so the length is the number of bytes and not of characters,
    // without a terminating zero.
    void setNetName(Window w, const std::string& utf8)
    {
        XChangeProperty(m_display, w, XInternAtom(m_display, "_NET_WM_NAME", False),
                        XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
        XSync(m_display, False);
    }

    // XStoreName sets the older WM_NAME property as a STRING, whose encoding is Latin-1.
    void setLegacyName(Window w, const char* latin1)
    {
        XStoreName(m_display, w, latin1);
        XSync(m_display, False);
    }

    void setOwner(Window w, long pid, const char* name, const char* className)
    {
        // Xlib expects items of format 32 as an array of long, even where long has 64 bits. A
        // 32-bit variable here would make it read past the value.
        const unsigned long value = static_cast<unsigned long>(pid);
        XChangeProperty(m_display, w, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
        XClassHint hint {};
        // XClassHint wants pointers to non-const characters, so the names are copied into local
        // strings. They need to live only until XSetClassHint returns.
        std::string n = name;
        std::string c = className;
        hint.res_name = n.data();
        hint.res_class = c.data();
        XSetClassHint(m_display, w, &hint);
        XSync(m_display, False);
    }

    void destroy(Window w)
    {
        XDestroyWindow(m_display, w);
        XSync(m_display, False);
    }

private:
    Display* m_display = nullptr;
};

class GuiWindowList : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The connection was opened when the fixture was constructed, before SetUp, so its success
        // can be checked here.
        if (!m_windows.ok())
            GTEST_SKIP() << "no X display";
    }

    ForeignWindows m_windows;
};
}

TEST_F(GuiWindowList, AForeignWindowsTitleAndBoundsAreReadBack)
{
    const Window table = m_windows.create(40, 50, 320, 200);
    // The bytes C3 9C are the UTF-8 form of U+00DC. The literal is split after them because "be"
    // would otherwise be read as more hex digits of the escape.
    m_windows.setNetName(table, "  Table \xC3\x9C" "ber 1 - No Limit ");
    m_windows.setLegacyName(table, "ignored while the UTF-8 name is set");
    m_windows.setOwner(table, 4242, "table", "PokerClient");

    EXPECT_TRUE(vnxWindowIsValid(table));
    // The title comes back without the outer spaces, while the name in the entry below keeps them.
    EXPECT_EQ(vnxWindowTitle(table), wxString::FromUTF8("Table \xC3\x9C" "ber 1 - No Limit"));
    const std::unique_ptr<vnxWindowDescription> entry = vnxWindowGetDict(table);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, table);
    EXPECT_TRUE(entry->hasName);
    EXPECT_EQ(entry->name, wxString::FromUTF8("  Table \xC3\x9C" "ber 1 - No Limit ")); // as stored
    EXPECT_TRUE(vnxWindowIsVisible(entry.get()));
    EXPECT_EQ(vnxWindowRect(entry.get()), wxRect(40, 50, 320, 200));
    EXPECT_EQ(entry->ownerPid, 4242);
    // The class part of the hint is reported as the owner, not the instance name "table".
    EXPECT_EQ(entry->ownerName, "PokerClient");

    // A window known only by its old-style Latin-1 name, not mapped.
    const Window hidden = m_windows.create(5, 6, 70, 80, false);
    m_windows.setLegacyName(hidden, "  Caf\xE9 Lobby\t");
    // The Latin-1 byte E9 becomes C3 A9 in UTF-8, and the leading spaces and the trailing tab are
    // cut.
    EXPECT_EQ(vnxWindowTitle(hidden), wxString::FromUTF8("Caf\xC3\xA9 Lobby"));
    const std::unique_ptr<vnxWindowDescription> hiddenEntry = vnxWindowGetDict(hidden);
    ASSERT_TRUE(hiddenEntry);
    EXPECT_FALSE(vnxWindowIsVisible(hiddenEntry.get()));
    EXPECT_EQ(vnxWindowRect(hiddenEntry.get()), wxRect(5, 6, 70, 80));
    // setOwner was not called for this window, so the pid is 0 and the owner name empty.
    EXPECT_EQ(hiddenEntry->ownerPid, 0);
    EXPECT_EQ(hiddenEntry->ownerName, "");

    // Without any name.
    const Window nameless = m_windows.create(0, 0, 10, 10);
    EXPECT_TRUE(vnxWindowIsValid(nameless));
    EXPECT_EQ(vnxWindowTitle(nameless), "");
    EXPECT_FALSE(vnxWindowGetDict(nameless)->hasName);

    // The list must also hold the unmapped and the nameless window. Only membership is checked,
    // since other windows may be on the display.
    const std::vector<vnxWindowId> ids = vnxWindowListIds();
    for (Window w : {table, hidden, nameless})
        EXPECT_NE(std::find(ids.begin(), ids.end(), w), ids.end()) << w;

    m_windows.destroy(table);
    m_windows.destroy(hidden);
    m_windows.destroy(nameless);
}

TEST_F(GuiWindowList, WindowsThatAreGoneOrNeverWereGiveEmptyAnswers)
{
    const Window gone = m_windows.create(10, 10, 50, 50);
    m_windows.setNetName(gone, "Soon Gone");
    ASSERT_TRUE(vnxWindowIsValid(gone));
    m_windows.destroy(gone);
    // A destroyed window, zero and an id that was not created here must all give the same empty
    // answers. The id is printed to show which one failed.
    for (vnxWindowId id : {static_cast<vnxWindowId>(gone), vnxWindowId {0}, vnxWindowId {0x1FFFFFF0}})
    {
        EXPECT_FALSE(vnxWindowIsValid(id)) << id;
        EXPECT_FALSE(vnxWindowGetDict(id)) << id;
        EXPECT_EQ(vnxWindowTitle(id), "") << id;
    }
    EXPECT_EQ(vnxWindowRect(nullptr), wxRect(0, 0, 0, 0));
    EXPECT_FALSE(vnxWindowIsVisible(nullptr));
    // The errors those requests caused did not end the program, and the toolkit still
    // works.
    pumpEvents();
}

TEST_F(GuiWindowList, TheProgramsOwnFrameAndOtherThreads)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "  Own Frame ", wxPoint(100, 120), wxSize(300, 200));
    EXPECT_EQ(NSWindowGetCGWindowID(nullptr), 0u);
    frame->Show();
    // Waits until the frame has a native window and the server knows it, as the toolkit's requests
    // may still be under way. A timeout shows up in the check of the id below.
    pumpUntil([&] { return NSWindowGetCGWindowID(frame) != 0 && vnxWindowIsValid(NSWindowGetCGWindowID(frame)); });
    const vnxWindowId id = NSWindowGetCGWindowID(frame);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(vnxWindowTitle(id), "Own Frame");
    const std::unique_ptr<vnxWindowDescription> entry = vnxWindowGetDict(id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->ownerPid, static_cast<long>(getpid()));
    // Only the size is compared, because a window manager may put the frame elsewhere than asked.
    EXPECT_EQ(vnxWindowRect(entry.get()).GetSize(), frame->GetSize());

    // The table controller asks from its own thread.
    wxString fromThread;
    bool validFromThread = false;
    std::thread worker([&] {
        fromThread = vnxWindowTitle(id);
        validFromThread = vnxWindowIsValid(id);
    });
    // The worker writes to local variables by reference, so they are read only after the join.
    worker.join();
    EXPECT_EQ(fromThread, "Own Frame");
    EXPECT_TRUE(validFromThread);

    vnNSApplicationAllowActivate(true);
    frame->Destroy();
    // Destroy is deferred, so the window lives on until events are pumped. The id is a plain
    // number and can still be asked about after the frame has gone.
    pumpUntil([&] { return !vnxWindowIsValid(id); });
    EXPECT_FALSE(vnxWindowIsValid(id));
}

TEST(AppNap, TheSwitchKeepsItsState)
{
    vnxAppNapEnable(); // nothing held: nothing happens
    EXPECT_FALSE(vnxAppNapIsDisabled());
    vnxAppNapDisable("Velvane 4 Hud");
    // Disabling does not count: after two calls with different reasons, the single enable below
    // already ends it.
    vnxAppNapDisable("another reason");
    EXPECT_TRUE(vnxAppNapIsDisabled());
    vnxAppNapEnable();
    EXPECT_FALSE(vnxAppNapIsDisabled());
}

// Outside the toolkit (as in a program that has not started it yet) nobody else handles
// the X errors of unknown windows: Xlib's default would end the process.
TEST(WindowListWithoutToolkit, UnknownWindowsAreAnsweredNotFatal)
{
    // Reaching the end of this test is part of the check, since an unhandled X error would end the
    // whole test program.
    EXPECT_FALSE(vnxWindowIsValid(0x1FFFFFF0));
    EXPECT_EQ(vnxWindowTitle(0x1FFFFFF0), "");
    EXPECT_FALSE(vnxWindowGetDict(0x1FFFFFF0));
}
