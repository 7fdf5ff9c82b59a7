/*
 * Picks possible tables out of the display's window listing, finds a listed window by its title
 * and checks a record against its window later. A record from getWindowList is a snapshot: isValid
 * asks the display again and compares the present title with the stored one. A window that has
 * gone shows up as false, 0 or an empty string, so callers need no separate error path.
 */
#include "Core/Platform/WindowManager.h"

#include <wx/defs.h>

#include "Core/HelpLinks.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Platform/Authorize.h"
#include "Core/Platform/WindowList.h"
#include "Core/System.h"

bool WindowManager::isTableSize(int width, int height)
{
    // A width of exactly 324 falls under the narrow rule. Widths below 100 end here, so the
    // division below never meets zero.
    if (width > 324 ? height < 140 : (height < 225 || width < 100))
        return false;
    // The ratio tightens the limits above: 800 x 600 gives 0.75 and passes, while 400 x 140 gives
    // 0.35 and is refused. At the least narrow height, 225, a width of 204 gives about 1.103, so
    // 205 is the smallest width that can pass.
    const double ratio = static_cast<double>(height) / width;
    return ratio >= 0.4 && ratio <= 1.1;
}

Array<WindowManager::window_detail> WindowManager::getWindowList()
{
    Array<window_detail> windows;
    for (const vnxWindowTableEntry& entry : vnxWindowListEntries(isTableSize))
    {
        window_detail window;
        window.window_number = entry.id;
        window.owner_name = entry.ownerName;
        window.window_title = entry.name;
        // vnxWindowTitle trims too, and isValid compares the two for equality: left untrimmed, a
        // living window could look retitled. A title of blanks becomes empty here and is dropped
        // below.
        window.window_title.Trim(true).Trim(false);
        window.width = entry.width;
        window.height = entry.height;
        if (!window.window_title.empty())
            windows.add(window);
    }
    return windows;
}

bool WindowManager::window_detail::isValid()
{
    if (window_number == 0)
    {
        // Only this case writes the status; the checks below answer through the return value
        // alone.
        status = STATUS_INVALID_HANDLE;
        return false;
    }
    if (keep_on_retitle)
        return vnxWindowIsValid(window_number);
    // The title is asked of the window itself, which fails once the window has gone: one
    // request answers both questions (a round checks every table's window).
    if (!window_title.empty())
        return vnxWindowTitle(window_number) == window_title;
    // A vanished window gives an empty title as well, so its existence has to be asked separately.
    return vnxWindowIsValid(window_number) && vnxWindowTitle(window_number).empty();
}

wxString WindowManager::window_detail::getWindowStatus() const
{
    wxString text;
    switch (status)
    {
    case STATUS_INVALID_HANDLE:
        text = "Invalid Window Handle";
        break;
    case STATUS_NOT_A_WINDOW:
        text = "Not a Window";
        break;
    case STATUS_NOT_VISIBLE:
        text = "Not Visible";
        break;
    case STATUS_WRONG_TEXT:
        text = "Wrong Window Text";
        break;
    // Covers STATUS_VALID and any number outside the enum.
    default:
        text = "Valid";
        break;
    }
    if (!status_detail.empty())
        text += " (" + status_detail + ")";
    return text;
}

wxString WindowManager::getApplicationFile(const window_detail& window)
{
    wxString owner;
    // A window that has gone gives no entry; the empty owner is still logged and returned.
    if (const std::unique_ptr<vnxWindowDescription> description = vnxWindowGetDict(window.window_number))
        owner = description->ownerName.Strip(wxString::both);
    logMessage("WindowManager", "Window Owner: " + owner);
    return owner;
}

void WindowManager::checkHudSecurityPermission()
{
    if (!System::isCatalinaOrHigher() || System::HasSecurityPermissions(nullptr))
        return;
    const wxString text = wxString(
        "<b>Velvane HUD is currently unable to function!</b>\n\nVelvane requires Screen Recording permission for "
        "proper HUD operation.\n\nIf these permissions are enabled, be sure to toggle them off and back on again.  "
        "If they are disabled, enable them.  After doing so, be sure to <b>restart Velvane</b> so that it can use "
        "the updated permissions.\n\nFor more information please refer to our <a href=\"") +
        LinkManager::securityGuidePage + "\">Guide on macOS Security Requirements</a>.";
    if (wxMessageBoxVN3(text, "Security Permissions Issue", wxOK | wxCANCEL | wxICON_ERROR, nullptr, false, 0, 0,
                        "Open Security && Privacy", "Ignore", wxString(), wxString()) == wxOK)
        vnxAuthorize::openSystemPreferencesSecurityPrivacy();
}

// Without a match flag nothing matches. An empty title is a prefix of and contained in every
// title, so with those flags findWindow returns the first titled window.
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
    const bool logged = (flags & MATCH_LOG) != 0;
    if (logged)
        logMessage("WindowManager", wxString::Format("findWindow: className: %s, windowName: %s, flags: %08X",
                                                     className, title, static_cast<unsigned>(flags)));
    for (const vnxWindowId id : vnxWindowListIds())
    {
        if (id == 0)
            continue;
        // This title comes back trimmed, so an equality search for text with outer blanks finds
        // nothing. A window closed since the listing gives an empty title and is skipped.
        const wxString windowTitle = vnxWindowTitle(id);
        if (windowTitle.empty())
            continue;
        if (logged)
            logMessage("WindowManager", wxString::Format("findWindow: [%d] %s", static_cast<int>(id), windowTitle));
        if (titleMatches(windowTitle, title, flags))
            return id;
    }
    return 0;
}

bool WindowManager::isValidWindow(uint32_t windowNumber)
{
    return windowNumber != 0 && vnxWindowIsValid(windowNumber);
}
