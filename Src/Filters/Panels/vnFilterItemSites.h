#pragma once

#include <wx/string.h>

class vnFilterGroup;

// Groups whose choices come from the running system: the registered sites, the cash
// stakes or tournament blind levels of one game, the tournament descriptions and the hand
// tags. Each create function adds an exclusive "All" item and one plain item per value to
// a group that already holds its header, and installs a populator that writes the choice
// as one literal condition ("@..."), so no definition is needed per value. The values are
// read once, when the page is built. GUI thread only.
class vnFilterItemSites
{
public:
    static void create(vnFilterGroup* group);
};

class vnFilterItemStakesBlinds
{
public:
    // 1: the cash stakes; any other value: the tournament blind levels.
    enum type_e
    {
        TYPE_STAKES = 1,
        TYPE_BLINDS = 2,
    };
    // Only the game's limits for "Holdem", "Omaha Hi" and "Omaha Hi/Lo"; every limit for
    // another game text.
    static void create(vnFilterGroup* group, type_e kind, const wxString& game);
};

class vnFilterItemTourneyDesc
{
public:
    static void create(vnFilterGroup* group);
};

class vnFilterItemTagsHand
{
public:
    static void create(vnFilterGroup* group);
};
