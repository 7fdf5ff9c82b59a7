#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

class SiteClientRoots;
class SiteFolderList;
class SiteSeatPoints;

// The Merge network settings (group "Site.Merge" of the main settings file): the watched
// hand-history folders (detected from the skins' folders below "Library" of the client's
// home folder while never set), the seat centre points and the preferred seat per table
// size. No state of its own; any thread.
class MergeOptions
{
public:
    MergeOptions() = delete;

    static const char* const GROUP;
    // The skin folders below "<home>/Library", in the order they are searched.
    static const char* const SKIN_FOLDERS[2];
    // The reference table size of the centre points.
    static constexpr int TABLE_WIDTH = 757;
    static constexpr int TABLE_HEIGHT = 569;

    // "<home>/Library/<skin>/history" of every skin whose folder exists, without repeats.
    static Array<wxString> detectHandHistoryDirectories();
    static Array<wxString> detectHandHistoryDirectories(bool flag);
    // The stored folders; the detected ones while nothing is stored; none for "-".
    static Array<wxString> handHistoryDirectories();
    // Stores the list, each folder followed by ";"; an empty list as "-".
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Stores the empty text, so that the next read detects again.
    static void handHistoryDirectoriesReset();
    static bool isInstalled();

    // The centre of each seat at the reference size; the built-in points of 2, 4, 6, 9
    // and 10 seats when nothing or a wrong count is stored.
    static Array<wxPoint> centerPoints(int seats);
    static wxString builtInCenterPoints(int seats);
    // 0 when none.
    static int preferredSeat(int seats);
    // Seat 0 removes the setting.
    static void preferredSeat(int seats, int seat);
    // The site reports no installed client to launch: both lists stay as they are.
    static void getSkinDirectories(Array<wxString>& names, Array<wxString>& folders);

    static SiteClientRoots roots();
    static SiteFolderList folders();
    static SiteSeatPoints seatPoints();
};
