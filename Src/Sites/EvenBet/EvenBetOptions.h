#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The settings of any EvenBet site, addressed by site id, in the group "Site." + the site
// name the registry gives for the id:
// - "HandHistoryDirectory": the folders, each followed by ";"; "-" once the user emptied
//   the list. Absent or empty: the folders are detected from the client's preferences
//   ("Library/Preferences/com.<key>.plist" below the client's home folder, value
//   "HandsHistoryDir"), where <key> is the member "key" of the site's install data in
//   Sites.json with "." made "-" and "/" made ".".
// - "Preferred.%d": the preferred seat of a table size; empty for none.
// Seat centre points come from Sites.json, else from built-in sets.
//
// No state: every call reads the settings, Sites.json and the preferences afresh. Any thread.
class EvenBetOptions
{
public:
    static wxString siteName(int site);
    static int preferredSeat(int site, int size);
    // Seat 0 clears the preference (written as the empty text).
    static void preferredSeat(int site, int size, int seat);
    static Array<wxString> handHistoryDirectories(int site);
    static void handHistoryDirectories(const Array<wxString>& dirs, int site);
    // The folder the client is set to write to, when it exists; the flag changes nothing.
    static Array<wxString> detectHandHistoryDirectories(bool flag, int site);
    // The string value of the key in a property list (XML, binary or the old text form)
    // whose top level is a dictionary; empty in every other case.
    static wxString readSitePreference(const wxString& path, const wxString& key);
    static Array<wxPoint> centerPoints(int site, int size, const wxString& name);
    // The built-in "x,y|..." text of a table size.
    static wxString builtInCenterPoints(int size);

    // Makes the shared EvenBet table finder read these options (done once at start, when
    // the first EvenBet site is made).
    static void installFinderOptions();
};
