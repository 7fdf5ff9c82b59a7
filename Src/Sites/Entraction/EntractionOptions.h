#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The IGT Poker Network (Entraction) settings, group "Site.Entraction" of the main settings
// file: the watched hand-history folders, the seat centre points per table size and the
// preferred seat per table size. No state of its own; any thread.
class EntractionOptions
{
public:
    static const char* const GROUP;
    // The client's table size for which the centre points are given.
    static constexpr int TABLE_WIDTH = 794;
    static constexpr int TABLE_HEIGHT = 535;

    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    // There is no detection for this site: always empty.
    static Array<wxString> detectHandHistoryDirectories();
    // The stored points, or the built-in ones (2, 6, 8, 9, 10 seats) when the stored text
    // is empty or holds another number of points than the size.
    static Array<wxPoint> centerPoints(int seats);
    static int preferredSeat(int seats);
    // Seat 0 stores the empty text.
    static void preferredSeat(int seats, int seat);
    // The built-in "x,y|..." text of a size; empty for sizes without one.
    static wxString builtInCenterPoints(int seats);
};
