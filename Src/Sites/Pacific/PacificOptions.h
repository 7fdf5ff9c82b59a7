#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The options of the 888 site and the two lists of its content file "888.cfg" (in the
// user's configuration folder, else the copy the program ships with): the client applications that may be installed ("Install",
// "name|application") and the brand words that open 888 hands and summaries with their
// skin numbers ("SiteConfig", "number|brand").
//
// The file is read once per process, under a once-flag, by whichever thread asks first;
// afterwards the lists are only read. A missing file shows its box once per run and leaves
// both lists empty (the parser then recognises no brand).
class PacificOptions
{
public:
    struct skin_info
    {
        wxString name;
        wxString application;
    };
    struct site_info
    {
        int number = 0;
        wxString name;
    };

    static constexpr int SITE_ID = 900;

    // The brand list, loaded on first need.
    static const Array<site_info>& getSiteInfos();
    // The client list, loaded on first need.
    static const Array<skin_info>& getSkins();
    // The brand word of the Danish client (whose card ranks are Danish letters) and the
    // Romanian brand word of the table-window search; "Brands" section of "888.cfg".
    static wxString danishBrand();
    static wxString romanianBrand();
    // Reads "888.cfg" and appends to both lists; the defaults ("Pacific Poker" /
    // "PacificPoker", 1 / "Pacific") fill a list the file left empty.
    static void loadConfig();
    // Forgets both lists and the once-flag, and reads the content file at `path` from then on
    // (empty: "888.cfg" of the configuration folder). Tests use it.
    static void resetForTests(const wxString& path = wxString());
    static wxString configFile();

    // The preferred seat of a table size: the one the user stored under "Preferred.<size>",
    // else the built-in one; 0 for none.
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
    // The client's own preferred seat for a size.
    static int builtInPreferredSeat(int seats);

    // The folders the user chose ("HandHistoryDirectories" of "Site.Pacific"), or the
    // detected ones while none is configured; "-" is a list the user emptied.
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Forgets the configured list: the next read detects again.
    static void handHistoryDirectoriesReset();
    // The "HandHistory" folder inside every installed client application, in skin order,
    // each once.
    static Array<wxString> detectHandHistoryDirectories();
    // Appends the name and application path of every installed client.
    static void getExecutables(Array<wxString>& names, Array<wxString>& paths);
    static bool isInstalled();
    // The centre of each seat (seat 1 first) on a table client area of 810 by 584; a
    // "CenterPoints.<seats>" setting replaces the built-in list.
    static Array<wxPoint> centerPoints(int seats);

    static constexpr int TABLE_WIDTH = 810;
    static constexpr int TABLE_HEIGHT = 584;
};
