#pragma once

#include <mutex>

#include "Core/Array.h"

class WindowBase;
class WindowDialog;
class WindowFrame;
class wxTopLevelWindow;

// The registry of open panels, dialogs and frames that the main window carries (it
// derives from this class and announces itself with setMainWindow). The window bases
// sign in when they are made and out when they are destroyed; the main window walks the
// lists only when it closes, under getRegistryLock. The registry does not own the windows.
//
// Adding to an empty list makes it with room for 10; removing takes out the first equal
// entry and keeps the order of the rest; removing an unlisted pointer does nothing.
class WindowRegistry
{
public:
    WindowRegistry() = default;
    virtual ~WindowRegistry() = default;
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    void windowOpening(WindowBase* window);
    void windowClosing(WindowBase* window);
    void dialogOpening(WindowDialog* dialog);
    void dialogClosing(WindowDialog* dialog);
    void frameOpening(WindowFrame* frame);
    void frameClosing(WindowFrame* frame);

    // The lists as they are (sharing their storage; null until the first entry). Hold the
    // registry lock while walking them.
    Array<WindowBase*> getWindows();
    Array<WindowDialog*> getDialogs();
    Array<WindowFrame*> getFrames();
    // Recursive: windows that close while the lists are walked sign out on the same thread.
    std::recursive_mutex& getRegistryLock() { return m_lock; }
    // Lets go of the three lists (the main window's close); later sign-ins start new ones.
    void releaseLists();

    // The main window and its registry: set by the main window when it is made, cleared
    // (null, null) when it is destroyed. GUI thread.
    static void setMainWindow(wxTopLevelWindow* window, WindowRegistry* registry);
    // The main window, or null before it exists and after it is gone.
    static wxTopLevelWindow* getMainWindow();
    // Its registry, or null likewise.
    static WindowRegistry* getMainRegistry();

private:
    std::recursive_mutex m_lock;
    Array<WindowBase*> m_windows;
    Array<WindowDialog*> m_dialogs;
    Array<WindowFrame*> m_frames;
};
