#pragma once

// What the tests of the real VelvaneHud4 use to work its windows: input through the X
// server's own devices, the top-level windows by title, and the notes of a notes icon.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>

#include "../OverlayTestSupport.h"

namespace OverlayTest
{
// A notes command (sub-command 54) without automatic or outside-application notes.
inline HudCommand notesCommand(uint32_t id, int site, const wxString& player, int rating, const wxString& note, bool buddy)
{
    HudCommand command = itemCommand(54, id);
    command.push(site);
    command.push(player);
    command.push(wxString());
    command.push(rating);
    command.push(note);
    command.push(buddy);
    command.push(0);
    command.push(0);
    return command;
}

// Input as the X server's own devices give it (the XTest extension), for the toolkit's
// windows, which read the input devices rather than events sent to them.
class FakeInput
{
public:
    explicit FakeInput(Display* display) : m_display(display)
    {
        m_library = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_library)
            return;
        m_motion = reinterpret_cast<Motion>(dlsym(m_library, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<Switch>(dlsym(m_library, "XTestFakeButtonEvent"));
        m_key = reinterpret_cast<Switch>(dlsym(m_library, "XTestFakeKeyEvent"));
    }
    ~FakeInput()
    {
        if (m_library)
            dlclose(m_library);
    }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool ok() const { return m_motion && m_button && m_key; }
    void click(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_button(m_display, Button1, True, 0);
        m_button(m_display, Button1, False, 0);
        XSync(m_display, False);
    }
    void key(KeySym sym)
    {
        const unsigned code = XKeysymToKeycode(m_display, sym);
        m_key(m_display, code, True, 0);
        m_key(m_display, code, False, 0);
        XSync(m_display, False);
    }
    // Types the text's letters, with Control held when asked.
    void type(const std::string& keys, bool control = false)
    {
        const unsigned ctrl = XKeysymToKeycode(m_display, XK_Control_L);
        if (control)
            m_key(m_display, ctrl, True, 0);
        for (const char key : keys)
        {
            const KeySym sym = key == '\n' ? XK_Return : static_cast<KeySym>(key);
            const unsigned code = XKeysymToKeycode(m_display, sym);
            m_key(m_display, code, True, 0);
            m_key(m_display, code, False, 0);
        }
        if (control)
            m_key(m_display, ctrl, False, 0);
        XSync(m_display, False);
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Switch = int (*)(Display*, unsigned, int, unsigned long);
    Display* m_display;
    void* m_library = nullptr;
    Motion m_motion = nullptr;
    Switch m_button = nullptr;
    Switch m_key = nullptr;
};

// The mapped top-level window of the given title, or 0.
inline Window windowNamed(const XTable& table, const wxString& title)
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
} // namespace OverlayTest
