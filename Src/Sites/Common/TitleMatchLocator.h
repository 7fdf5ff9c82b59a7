#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

// Finding a table's windows by their titles, for the sites whose client names a table
// window after the table: the title is cleaned, the site's search texts are tried in
// order, and a window whose cleaned title begins with a search followed by " - " or " ("
// (or equals it) shows the table. Every found window gets its own copy of the table's
// description, so that found windows and descriptions correspond by position.
//
// No state; runs on the HUD table controller's thread.
namespace TitleMatchLocator
{
// The title without carriage returns, line feeds and tabs, and without any character of
// `alsoRemove`.
wxString clean(const wxString& title, const wxString& alsoRemove = wxString());
// The list with repeated texts removed (exact comparison), the first of each kept.
Array<wxString> unique(const Array<wxString>& texts);
// Whether the cleaned title shows the search: equal, or beginning with it followed by
// " - " or " (" (case-sensitive).
bool matches(const wxString& cleanedTitle, const wxString& search);

// What the site gives of a table besides the hand's own texts.
struct Layout
{
    // A format with "%d" (seats) and then "%s" (table type), tried in order:
    // "PartyGaming - %d max - %s".
    Array<wxString> nameFormats;
    wxSize referenceSize;
    Array<wxPoint> centerPoints;
    int preferredSeat = 0;
    int seats = 0;
};

// A description of the hand's table in the layout, titled with the window's title: the
// hand's table type, game, limit text and anonymous flag.
TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, const Layout& layout,
                                    const wxString& windowTitle);

// Appends a copy of every window whose title (cleaned with `alsoRemove`) matches one of
// the searches; returns how many were appended.
int findWindows(const Array<WindowManager::window_detail>& windows, const Array<wxString>& searches,
                const wxString& alsoRemove, Array<WindowManager::window_detail>& found);

// The whole search: finds the windows, and when there are any asks `layoutFor` for the
// table's layout once and appends one description per found window (each with its own
// window's title).
void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
            const Array<wxString>& searches, const wxString& alsoRemove,
            const std::function<Layout()>& layoutFor, Array<WindowManager::window_detail>& found,
            Array<TableManager::table_detail>& tables);
}
