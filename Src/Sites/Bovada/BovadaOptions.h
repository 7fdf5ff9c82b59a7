#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The settings of the Ignition site (group "Site.Ignition"): its hand-history folders, the
// hand grabber's folder, whether the grabber add-on is installed, the seat centre points
// and the preferred seats. No state of its own: every call reads the settings anew.
class BovadaOptions
{
public:
    static const char* const GROUP;
    // The name under which the add-on host knows the hand grabber.
    static const char* const GRABBER_APP;

    // The user folder's "HandHistory/Ignition" when that folder exists, else empty.
    static wxString detectIgnitionGrabberDirectory();
    // The hand grabber's folder alone when it exists, else nothing.
    static Array<wxString> detectHandHistoryDirectories();
    // The configured folders; detected ones when none are configured; none for "-".
    static Array<wxString> handHistoryDirectories();
    // Stores the folders, each followed by ";"; an empty list as "-".
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Forgets the configured list: the next read detects again.
    static void handHistoryDirectoriesReset();
    // The site has no client program to launch: both texts stay as they are.
    static void getExecutable(wxString& path, wxString& name);
    // Whether the add-on host has the hand grabber app (see setInstalledQuery).
    static bool isInstalled();
    // Whether the hand grabber's folder exists.
    static bool isSavingHands();
    static Array<wxPoint> centerPoints(int seats);
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);

    // The question put to the add-on host: is an app of this name installed? The host
    // installs its answer at start; until then no app counts as installed.
    using AppQuery = bool (*)(const wxString& appName);
    static AppQuery setInstalledQuery(AppQuery query);
};
