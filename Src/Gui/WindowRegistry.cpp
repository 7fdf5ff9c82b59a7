/*
 * Records which panels, dialogs and frames are open and which window is the main one. Each
 * sign-in, sign-out and list request takes the registry's recursive lock for its own duration. The
 * main window and its registry are process-wide atomics instead, so they are read without that
 * lock.
 */
#include "Gui/WindowRegistry.h"

#include <atomic>

namespace
{
std::atomic<wxTopLevelWindow*> g_mainWindow{nullptr};
std::atomic<WindowRegistry*> g_mainRegistry{nullptr};

template <typename T>
void removeFirst(Array<T*>& list, T* item)
{
    // Compares addresses and never follows them, so a window can sign out from its destructor.
    // Returning right after the removal matters, as the later entries have moved down by one.
    for (int i = 0; i < list.getCount(); ++i)
    {
        if (list[i] == item)
        {
            list.removeAt(i);
            return;
        }
    }
}
}

void WindowRegistry::windowOpening(WindowBase* window)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_windows.add(window);
}

void WindowRegistry::windowClosing(WindowBase* window)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    removeFirst(m_windows, window);
}

void WindowRegistry::dialogOpening(WindowDialog* dialog)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_dialogs.add(dialog);
}

void WindowRegistry::dialogClosing(WindowDialog* dialog)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    removeFirst(m_dialogs, dialog);
}

void WindowRegistry::frameOpening(WindowFrame* frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_frames.add(frame);
}

void WindowRegistry::frameClosing(WindowFrame* frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    removeFirst(m_frames, frame);
}

Array<WindowBase*> WindowRegistry::getWindows()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_windows;
}

Array<WindowDialog*> WindowRegistry::getDialogs()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_dialogs;
}

Array<WindowFrame*> WindowRegistry::getFrames()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_frames;
}

void WindowRegistry::releaseLists()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_windows.release();
    m_dialogs.release();
    m_frames.release();
}

void WindowRegistry::setMainWindow(wxTopLevelWindow* window, WindowRegistry* registry)
{
    // The registry goes in before the window, so during set-up a reader that sees the new window
    // also finds its registry. On clearing, the registry is the first to become null.
    g_mainRegistry.store(registry);
    g_mainWindow.store(window);
}

wxTopLevelWindow* WindowRegistry::getMainWindow()
{
    return g_mainWindow.load();
}

WindowRegistry* WindowRegistry::getMainRegistry()
{
    return g_mainRegistry.load();
}
