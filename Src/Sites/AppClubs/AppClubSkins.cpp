/*
 * Holds the constant table of app-based clubs and generates, from two macros, the bodies of each
 * club's interface, importer and parser class. The generated members carry no data of their own:
 * they pass their compile-time SITE_ID to row(), take the names or flag they need from the table,
 * and leave the work to the EliteHud base classes. The few places where one club behaves
 * differently are tests on SITE_ID inside the macro bodies, so a club not named there gets the
 * common behaviour. The lookup functions of AppClubs give other code read access to the same
 * table.
 */
#include "Sites/AppClubs/AppClubSkins.h"

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/TableFinders.h"

namespace
{
// The columns follow the field order of AppClubs::Club, and because five neighbouring columns are
// strings, a swapped pair still compiles. The names may differ within a row: the club with id 2900
// is stored and looked up as "PokerMaster" but shown as "HHPoker", and id 4000 has the site name
// "PokerTime" but the importer prefix "Pokertime". Lookups go by id, so they don't depend on the
// row order, but callers walking clubs() see it. The rows are built from constants alone, so they
// are ready before any constructor runs.
const AppClubs::Club kClubs[] = {
    {4500, "AI", "Allin", "Allin", "Allin", "Allin", false},
    {4300, "BGO", "Bingo", "Bingo", "Bingo", "Bingo", true},
    {6400, "COP", "COP", "COP", "COP", "Cop", true},
    {4200, "FP", "FishPoker", "FishPoker", "FishPoker", "FishPoker", true},
    {4600, "IDN", "IDN", "IDN", "IDN", "IDN", false},
    {4700, "PBR", "PokerBros", "PokerBros", "PokerBros", "PokerBros", true},
    {4100, "PCM", "PokerCommunity", "PokerCommunity", "PokerCommunity", "PokerCommunity", false},
    {3700, "PKA", "PokerKingAsia", "PokerKing Asia", "PokerKing Asia", "PokerKingAsia", true},
    {2900, "PM", "PokerMaster", "HHPoker", "HHPoker", "PokerMaster", true},
    {4000, "PTM", "PokerTime", "PokerTime", "PokerTime", "Pokertime", true},
    {6500, "PKI", "Pokio", "Pokio", "Pokio", "Pokio", true},
    {3500, "PPP", "PPPoker", "PPPoker", "PPPoker/KKPoker", "PPPoker", true},
    {4400, "RLP", "RealPoker", "RealPoker", "RealPoker", "RealPoker", false},
    {3600, "RD", "RedDragon", "RedDragon", "RedDragon", "RedDragon", true},
    {7200, "SUP", "SupremaPoker", "SupremaPoker", "SupremaPoker", "SupremaPoker", true},
    {3900, "UP", "UPoker", "UPoker", "UPoker", "UPoker", true},
    {3800, "WEP", "WePoker", "WePoker", "WePoker", "WePoker", true},
    {7300, "WPP", "WePokerPlus", "WePokerPlus", "WePokerPlus", "WePokerPlus", false},
    {6600, "XPK", "XPoker", "X-Poker", "X-Poker", "XPoker", true},
};

// Dereferences the lookup without a check, so it may be called only with an id that has a row. The
// macro bodies below meet this because they pass the SITE_ID of a generated interface, and each of
// those ids is in kClubs. Code that holds an arbitrary id has to use AppClubs::club and test for
// null instead.
const AppClubs::Club& row(int siteId)
{
    return *AppClubs::club(siteId);
}

// Feeder flags: UTF-8 detection, and for XPoker also lone carriage returns removed.
constexpr uint32_t kUtf8 = 1;
// A separate bit from kUtf8, so the two can be combined: XPoker's feeder gets 1 | 0x40000 =
// 0x40001, the feeders of the other clubs get 1.
constexpr uint32_t kLoneCarriageReturns = 0x40000;
}

// Returns the address of the first row. The array has static storage, so the pointer stays valid
// while the program runs and must not be freed. There is no end marker; clubCount() gives the
// bound.
const AppClubs::Club* AppClubs::clubs()
{
    return kClubs;
}

// Computed from the array itself, so adding or removing a row needs no change here. The division
// works only because kClubs is visible as an array; on the pointer from clubs() it would give a
// wrong count.
int AppClubs::clubCount()
{
    return static_cast<int>(sizeof(kClubs) / sizeof(kClubs[0]));
}

// Scans from the top and returns the first match, so an id used twice would hide the later row:
// 3500 is found at the twelfth row, after eleven failed comparisons. The result points into kClubs
// and is not a copy.
const AppClubs::Club* AppClubs::club(int siteId)
{
    for (const Club& c : kClubs)
        if (c.siteId == siteId)
            return &c;
    // Reached for an id that belongs to no club of this family, which lets callers use the
    // function as a membership test.
    return nullptr;
}

// Defines the constructor and destructor of one club's parser class. The class derives directly
// from EliteHudHandHistory alone, yet its constructor also initialises HandHistory: that is a
// virtual base, which C++ has the most derived class construct, ignoring what EliteHudHandHistory
// would pass to it. Both initialisers must therefore get the same id and names; leaving the first
// one out would not fall back on the arguments given to the second.
#define VN_APP_CLUB_PARSER_BODY(Club)                                                                            \
    Club##HandHistory::Club##HandHistory()                                                                       \
        : HandHistory(Club##Interface::SITE_ID, row(Club##Interface::SITE_ID).siteName,                          \
                      row(Club##Interface::SITE_ID).parserDisplayName)                                           \
        , EliteHudHandHistory(Club##Interface::SITE_ID, row(Club##Interface::SITE_ID).siteName,                  \
                              row(Club##Interface::SITE_ID).parserDisplayName)                                   \
    {                                                                                                            \
    }                                                                                                            \
    Club##HandHistory::~Club##HandHistory() = default;

// Defines one club's interface and importer. PPPoker alone prefers a seat by table size (9 seats
// give 5, 6 give 3, others 1); elsewhere it is 1. PokerMaster's importer alone narrows the masks
// to "*.txt". Open hand history needs both the row's flag and an exact match with siteName, so
// "PokerMaster" is accepted for id 2900 but its display name "HHPoker" is not. The cast in
// getConfigContainers selects the setter among the two handHistoryDirectories overloads. Importer
// members qualify SITE_ID because the interface class declares it.
#define VN_APP_CLUB_BODY(Club, Parser)                                                                           \
    Club##Interface::Club##Interface()                                                                           \
        : EliteHudInterface(SITE_ID, row(SITE_ID).abbreviation, row(SITE_ID).siteName)                           \
    {                                                                                                            \
    }                                                                                                            \
    Club##Interface::~Club##Interface() = default;                                                               \
    wxString Club##Interface::getSiteDisplayName()                                                               \
    {                                                                                                            \
        return row(SITE_ID).displayName;                                                                         \
    }                                                                                                            \
    SmartPointer<HandHistory> Club##Interface::getHandHistory()                                                  \
    {                                                                                                            \
        return SmartPointer<HandHistory>(Parser);                                                                \
    }                                                                                                            \
    SmartPointer<HandHistoryFeeder> Club##Interface::getHandHistoryFeeder()                                      \
    {                                                                                                            \
        const uint32_t flags = SITE_ID == XPokerInterface::SITE_ID ? kUtf8 | kLoneCarriageReturns : kUtf8;       \
        return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(getSiteName(), flags));                 \
    }                                                                                                            \
    bool Club##Interface::supportsOpenHandHistory(const wxString& networkName, ohh_support)                      \
    {                                                                                                            \
        return row(SITE_ID).claimsOpenHandHistory && networkName == row(SITE_ID).siteName;                       \
    }                                                                                                            \
    SmartPointer<AutoImporter> Club##Interface::getAutoImporter()                                                \
    {                                                                                                            \
        return SmartPointer<AutoImporter>(new Club##AutoImporter(this));                                         \
    }                                                                                                            \
    void Club##Interface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,                          \
                                            Array<WindowManager::window_detail>& windows,                        \
                                            Array<WindowManager::window_detail>& matched,                        \
                                            Array<TableManager::table_detail>& tables)                           \
    {                                                                                                            \
        locateEliteHudTableWindow(hand, windows, matched, tables);                                               \
    }                                                                                                            \
    Array<SmartPointer<vnSiteConfigContainer>> Club##Interface::getConfigContainers(SlotContainer& slots)        \
    {                                                                                                            \
        return folderPage(slots, &Club##Interface::handHistoryDirectories,                                       \
                          static_cast<void (*)(Array<wxString>)>(&Club##Interface::handHistoryDirectories));     \
    }                                                                                                            \
    int Club##Interface::preferredSeat(int seats)                                                                \
    {                                                                                                            \
        if (SITE_ID != PPPokerInterface::SITE_ID)                                                                \
            return 1;                                                                                            \
        return seats == 9 ? 5 : seats == 6 ? 3 : 1;                                                              \
    }                                                                                                            \
    Array<wxString> Club##Interface::handHistoryDirectories()                                                    \
    {                                                                                                            \
        return EliteHudOptions::handHistoryDirectories(row(SITE_ID).siteName);                                   \
    }                                                                                                            \
    void Club##Interface::handHistoryDirectories(Array<wxString> folders)                                        \
    {                                                                                                            \
        EliteHudOptions::handHistoryDirectories(folders, row(SITE_ID).siteName);                                 \
    }                                                                                                            \
    Club##AutoImporter::Club##AutoImporter(EliteHudInterface* site)                                              \
        : EliteHudAutoImporter(site)                                                                             \
    {                                                                                                            \
    }                                                                                                            \
    Club##AutoImporter::~Club##AutoImporter() = default;                                                         \
    SmartPointer<HandHistory> Club##AutoImporter::getHandHistory()                                               \
    {                                                                                                            \
        return SmartPointer<HandHistory>(Parser);                                                                \
    }                                                                                                            \
    wxString Club##AutoImporter::prefix()                                                                        \
    {                                                                                                            \
        return row(Club##Interface::SITE_ID).importerPrefix;                                                     \
    }                                                                                                            \
    wxString Club##AutoImporter::settingsName()                                                                  \
    {                                                                                                            \
        return row(Club##Interface::SITE_ID).siteName;                                                           \
    }                                                                                                            \
    Array<wxString> Club##AutoImporter::masks()                                                                  \
    {                                                                                                            \
        if (Club##Interface::SITE_ID != PokerMasterInterface::SITE_ID)                                           \
            return EliteHudAutoImporter::masks();                                                                \
        Array<wxString> only;                                                                                    \
        only.add("*.txt");                                                                                       \
        return only;                                                                                             \
    }

// The usual case, a club with a parser class of its own. The second argument is pasted as text
// into both getHandHistory bodies, so each call creates a new parser rather than sharing one.
// Commas in such an argument have to stay inside parentheses, or the preprocessor would split it
// into further arguments.
#define VN_APP_CLUB(Club)                                                                                        \
    VN_APP_CLUB_PARSER_BODY(Club)                                                                                \
    VN_APP_CLUB_BODY(Club, static_cast<HandHistory*>(new Club##HandHistory()))

// These expansions stand at global scope, outside the unnamed namespace, because they define
// members of classes declared globally in the header. The name given here must be the one used
// there, as it is pasted into the class names: Cop yields CopInterface, although its site name is
// "COP". XPoker uses only the second macro, having no parser class, and spells out its parser's id
// and names; these repeat its row in kClubs and must be changed together with it.
VN_APP_CLUB(Allin)
VN_APP_CLUB(Bingo)
VN_APP_CLUB(Cop)
VN_APP_CLUB(FishPoker)
VN_APP_CLUB(IDN)
VN_APP_CLUB(PokerBros)
VN_APP_CLUB(PokerCommunity)
VN_APP_CLUB(PokerKingAsia)
VN_APP_CLUB(PokerMaster)
VN_APP_CLUB(Pokertime)
VN_APP_CLUB(Pokio)
VN_APP_CLUB(PPPoker)
VN_APP_CLUB(RealPoker)
VN_APP_CLUB(RedDragon)
VN_APP_CLUB(SupremaPoker)
VN_APP_CLUB(UPoker)
VN_APP_CLUB(WePoker)
VN_APP_CLUB(WePokerPlus)
VN_APP_CLUB_BODY(XPoker, static_cast<HandHistory*>(new EliteHudHandHistory(6600, "XPoker", "X-Poker")))
