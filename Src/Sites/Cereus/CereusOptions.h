#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"

// The Cereus Network settings (group "Site.Cereus" of the main settings file) and what is
// known of its two client skins, Absolute Poker and UltimateBet: their hand-history
// folders below the client's home folder ("UBCom", "AbsolutePoker", "UltimateBet"), their
// applications, the skin of a table window (by the window's owning program), the seat
// centre points and the preferred seat of each skin and table size. No state of its own;
// any thread.
class CereusOptions
{
public:
    enum e_ttype
    {
        ttUltimateBet = 1,
        ttAbsolute = 2,
        ttUnknown = 3
    };
    static const char* const GROUP;
    // The reference window size of the centre points.
    static constexpr int TABLE_WIDTH = 792;
    static constexpr int TABLE_HEIGHT = 566;

    // The stored folders; detected while never stored; none for "-".
    static Array<wxString> handHistoryDirectories();
    // Each folder followed by ";"; an empty list as "-".
    static void handHistoryDirectories(Array<wxString> folders);
    // "<home>/<skin folder>/HandHistory" of each skin folder that exists.
    static Array<wxString> detectHandHistoryDirectories();
    // The skin's application when it is installed; empty otherwise.
    static wxString getExecutable(int skin);
    // The skin of a table window by its owning program: "UB" 1, "AbsolutePoker" 2, else 3.
    static int currentTableType(const WindowManager::window_detail& window);
    // "UltimateBet", "Absolute" or "Unknown".
    static wxString skinName(int skin);

    // "CenterPoints.<skin>.<layout>.<seats>"; the built-in points of 2, 6 and 9 seats
    // replace a value that is empty or of another count.
    static Array<wxPoint> centerPoints(int seats, int skin, int layout);
    static wxString builtInCenterPoints(int seats);
    // "Preferred.<skin>.<seats>"; 0 when empty.
    static int preferredSeat(int skin, int seats);
    // A seat is stored for the skin and under "Preferred.0.<seats>"; seat 0 clears the
    // skin's value only.
    static void preferredSeat(int skin, int seats, int seat);
    static void preferredSeatAbsolute(int seats, int seat);
    static void preferredSeatUltimateBet(int seats, int seat);
};
