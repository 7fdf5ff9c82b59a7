#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The options the shared table finders read of the site families whose modules are not
// in the program yet (app-club skins, EvenBet, the Advanced Poker Tools converter): the
// site's name from the lookup tables, the seat centre points of "Sites.json" (the shared
// default when it has none) and no preferred seat. Each family's module replaces its
// class when it comes.
class EliteHudOptions
{
public:
    static wxString siteName(int site);
    static Array<wxPoint> centerPoints(int site, int seats, const wxString& skin);
    static int preferredSeat(int site, int seats);
};

class EvenBetOptions
{
public:
    static wxString siteName(int site);
    static Array<wxPoint> centerPoints(int site, int seats, const wxString& skin);
    static int preferredSeat(int site, int seats);
};

class AdvancedPokerToolsOptions
{
public:
    static Array<wxPoint> centerPoints(int seats, const wxString& siteName);
    static int preferredSeat(int seats);
};
