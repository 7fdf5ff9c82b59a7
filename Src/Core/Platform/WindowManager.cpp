#include "Core/Platform/WindowManager.h"

#include "Core/Log.h"
#include "Core/Platform/WindowList.h"

Array<WindowManager::window_detail> WindowManager::getWindowList()
{
    Array<window_detail> windows;
    for (const vnxWindowId id : vnxWindowListIds())
    {
        const std::unique_ptr<vnxWindowDescription> description = vnxWindowGetDict(id);
        // Gone between the list and the question: not a window any more.
        if (!description)
            continue;
        window_detail window;
        window.window_number = id;
        window.owner_name = description->ownerName;
        window.window_title = description->name;
        window.window_title.Trim(true).Trim(false);
        windows.add(window);
    }
    return windows;
}

bool WindowManager::titleMatches(const wxString& windowTitle, const wxString& title, uint32_t flags)
{
    if ((flags & MATCH_EQUALS) && windowTitle == title)
        return true;
    if ((flags & MATCH_STARTS_WITH) && windowTitle.StartsWith(title))
        return true;
    return (flags & MATCH_CONTAINS) && windowTitle.Contains(title);
}

uint32_t WindowManager::findWindow(const wxString& className, const wxString& title, uint32_t flags)
{
    uint32_t found = 0;
    for (const vnxWindowId id : vnxWindowListIds())
    {
        if (id == 0)
            continue;
        const wxString windowTitle = vnxWindowTitle(id);
        if (windowTitle.empty())
            continue;
        if (titleMatches(windowTitle, title, flags))
        {
            found = id;
            break;
        }
    }
    if (flags & MATCH_LOG)
        logMessage("WindowManager", wxString::Format("findWindow: class '%s', title '%s', flags %u: %u", className,
                                                     title, static_cast<unsigned>(flags & ~MATCH_LOG), found));
    return found;
}

bool WindowManager::isValidWindow(uint32_t windowNumber)
{
    return windowNumber != 0 && vnxWindowIsValid(windowNumber);
}
