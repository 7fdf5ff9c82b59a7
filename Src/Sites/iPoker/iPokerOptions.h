#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"

// The iPoker settings of group "Site.iPoker" and the helpers around them.
class iPokerOptions
{
public:
    static const char* const GROUP;

    // Hand-history folders, ";"-separated in the settings ("-" and "-;" count as empty).
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);

    static bool autoCenterEnabled();
    static void autoCenterEnabled(bool enabled);
    static bool fastHud();
    static void fastHud(bool enabled);
    static wxString skinName();
    static void skinName(const wxString& name);

    // The zone name of the skin at that moment: the daylight name when one is set and
    // daylight-saving time applies in the standard zone then, else the standard name.
    // The setting is read once per process ("GMT" and "BST" when it gives nothing).
    static wxString skinTimeZone(const wxDateTime& when);
    // Stores "standard|daylight" and makes the next skinTimeZone read it again.
    static void skinTimeZone(const wxString& standard, const wxString& daylight);
    // Forgets the kept zone names (tests, and after the setting changed).
    static void resetSkinTimeZone();

    // "17.7.7.6" gives 17070706: each dot-separated part weighted by 100 to the power of
    // its distance from the last part; 0 for an empty text.
    static uint32_t versionAsUint32(const wxString& version);
};

// Table-name helpers shared by the parser and the feeders.
namespace iPokerCommon
{
// A fast-fold table: a name that begins with "Football " (5 seats) or "Speed ", or holds
// "Speed Poker" (6 seats). The seat count goes to `seats` when given.
bool isSpeedTable(const wxString& tableName, int* seats = nullptr);
}
