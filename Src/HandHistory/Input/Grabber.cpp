/*
 * Wraps the window manager for the grabbers and builds the texts they log or show. Window queries
 * pass straight through, while the window list is turned into one log line per window by
 * windowLogLine. An error box is made in two stages: grabberErrorMessage picks the caption and
 * text for a code and fills in the names, then showGrabberErrorMessage turns the link markers into
 * HTML and opens the box.
 */
#include "HandHistory/Input/Grabber.h"

#include <wx/defs.h>

#include "Core/HelpLinks.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Platform/WindowManager.h"

bool Grabber::isValidWindow(unsigned int windowId)
{
    return WindowManager::isValidWindow(windowId);
}

unsigned int Grabber::findWindow(const wxString& owner, const wxString& title, unsigned int flags)
{
    return WindowManager::findWindow(owner, title, flags);
}

wxString Grabber::windowLogLine(const wxString& owner, const wxString& title)
{
    wxString line = "  [" + owner + "]: \"" + title + "\"";
    // One character above code 255 is enough to list the codes of the whole title, so that titles
    // which look alike in the log can be told apart. The title "Łódź" adds " [ 0141 00F3 0064 017A
    // ]", with the plain "d" included; "Lodz" adds nothing.
    bool wide = false;
    for (const wxUniChar c : title)
        wide = wide || c.GetValue() > 255;
    if (wide)
    {
        line += " [ ";
        for (const wxUniChar c : title)
            line += wxString::Format("%04X ", static_cast<unsigned>(c.GetValue()));
        line += "]";
    }
    return line;
}

void Grabber::logActiveWindows(const wxString& component)
{
    // The list is fetched before the heading is logged, and the loop works on that one list.
    const Array<WindowManager::window_detail> windows = WindowManager::getWindowList();
    logMessage(component, "Current Window List");
    for (const WindowManager::window_detail& window : windows)
        logMessage(component, windowLogLine(window.owner_name, window.window_title));
}

void Grabber::grabberErrorMessage(err_msg_e code, const wxString& pokerSite, const wxString& fastFold,
                                  wxString& caption, wxString& text)
{
    // Cleared first because the switch has no default: a code without a case leaves both strings
    // empty, whatever the caller passed in. A new enumerator therefore needs a case of its own.
    caption.clear();
    text.clear();
    switch (code)
    {
    case ERR_LAUNCH_FAILED:
        caption = "Failed to Launch ${fast-fold} HUD";
        text = "The ${fast-fold} HUD failed to launch and has been disabled.  To resolve:<br><br><ol><li> Make sure "
               "that Velvane.exe is running as an administrator.  With Velvane closed, right-click the Velvane 4 "
               "icon and select Run as Administrator.</li><br><li>Check that your anti-virus and/or security "
               "software has not removed required files.  Please see the {vn4-url-security}</li><br><li>"
               "{vn4-download-reinstall} while ${poker-site} is closed.</li></ol><br><br>If you continue to "
               "experience this message after going through all of the above steps, please {vn4-contact-support} "
               "for assistance.";
        break;
    case ERR_MISSING_FILE:
        caption = "${fast-fold} HUD Disabled Due to Missing File";
        text = "The ${fast-fold} HUD has been disabled because a required file is missing.  To resolve:<br><br>"
               "<ol><li>Check your anti-virus and security software configuration as described in the "
               "{vn4-url-security}</li><br><li>{vn4-download-reinstall} while ${poker-site} is closed.</li></ol>"
               "<br><br>If you continue to experience this message after going through all of the above steps, "
               "please {vn4-contact-support} for assistance.";
        break;
    case ERR_OUT_OF_DATE:
        caption = "Unable to Launch ${fast-fold} HUD";
        text = "The ${fast-fold} HUD cannot be launched due to an out of date file that is required.  To resolve, "
               "please try the following options:<br><br><ol><li>Close ${poker-site}.  Restart Velvane and then "
               "re-open ${poker-site}.</li><br><li>{vn4-download-reinstall} while ${poker-site} is not running."
               "</li></ol><br><br>If you continue to experience this message after attempting each of the above "
               "options, please {vn4-contact-support} for assistance.";
        break;
    case ERR_NO_CLIENT:
        caption = "Unable to Launch ${fast-fold} HUD";
        // This system asks no permission to read the clients' folders and windows: what is
        // left to check is the installation itself.
        text = "The ${fast-fold} HUD cannot be launched due to no poker clients being detected.  To resolve, "
               "please try the following options:<br><br><ol><li>Close ${poker-site}.  Uninstall and then "
               "reinstall ${poker-site}.</li><br><li>Check that ${poker-site} is installed for the user account "
               "that runs Velvane.</li><br></ol><br><br>If you continue to experience this message after "
               "attempting each of the above options, please {vn4-contact-support} for assistance.";
        break;
    }
    // The names go in after the switch, so the texts above need only the two ${...} placeholders.
    // With the fast-fold name "Quick", the first caption becomes "Failed to Launch Quick HUD". The
    // {vn4-...} markers are left for showGrabberErrorMessage.
    for (wxString* part : {&caption, &text})
    {
        part->Replace("${poker-site}", pokerSite);
        part->Replace("${fast-fold}", fastFold);
    }
}

void Grabber::showGrabberErrorMessage(err_msg_e code, const wxString& pokerSite, const wxString& fastFold)
{
    wxString caption;
    wxString text;
    grabberErrorMessage(code, pokerSite, fastFold, caption, text);
    // Links are replaced in the text only; a link marker put into a caption would be shown as it
    // stands.
    wxMessageBoxVN3(LinkManager::replaceLinksHTML(text), caption, wxOK | wxICON_ERROR, nullptr, false, 0, 0, "&OK",
                    "&Cancel", "&Yes", "&No");
}
