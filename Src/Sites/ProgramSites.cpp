#include "Sites/ProgramSites.h"

#include <mutex>

#include <wx/string.h>

#include "Core/Log.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsIndiaInterface.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/Standardized/StandardizedInterface.h"

const std::vector<const char*>& ProgramSites::interfaceNames()
{
    static const std::vector<const char*> names = {
        "PacificInterface",        "NineStacksInterface",     "OldAPInterface",         "Adda52Interface",
        "AllinInterface",          "BarriereInterface",       "BetclicInterface",       "BetfairInterface",
        "BetRiversInterface",      "BingoInterface",          "BodogInterface",         "CereusInterface",
        "ChicoInterface",          "ClubGGInterface",         "CoinPokerInterface",     "CopInterface",
        "CryptologicInterface",    "EnetInterface",           "EverestInterface",       "EverleafInterface",
        "FishPokerInterface",      "FullTiltInterface",       "GGPokerInterface",       "BossInterface",
        "PokerMasterInterface",    "CakeInterface",           "IDNInterface",           "BovadaInterface",
        "EntractionInterface",     "iPokerInterface",         "LatAmPokerInterface",    "MergeInterface",
        "MicroGamingInterface",    "OnGameInterface",         "PartyInterface",         "MGInterface",
        "PKRInterface",            "PokerNowClubInterface",   "Poker2UInterface",       "PokerBaaziInterface",
        "PokerBrosInterface",      "PokerCommunityInterface", "PokerHighPokerInterface", "PokerKingAsiaInterface",
        "PokerPlanetsInterface",   "Pokerrr2Interface",       "PokerSaintPokerInterface", "PokerStarsInterface",
        "PokerStarsIndiaInterface", "PokertimeInterface",     "PokerWorldInterface",    "PokioInterface",
        "PPPokerInterface",        "RAPokerInterface",        "RealPokerInterface",     "RedDragonInterface",
        "RunItOnceInterface",      "SpartanInterface",        "SupremaPokerInterface",  "SvenskaSpelInterface",
        "SwCPokerInterface",       "TribecaInterface",        "OldUBInterface",         "UPokerInterface",
        "VbetInterface",           "WePokerInterface",        "WePokerPlusInterface",   "WinamaxInterface",
        "TruePokerInterface",      "XPokerInterface",         "StandardizedInterface",
    };
    return names;
}

void ProgramSites::registerAll()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* name : interfaceNames())
        {
            const wxString each(name);
            if (each == "PokerStarsInterface")
                SiteInterfaceManager::sm_inst.addInterface(new PokerStarsInterface);
            else if (each == "PokerStarsIndiaInterface")
                SiteInterfaceManager::sm_inst.addInterface(new PokerStarsIndiaInterface);
            else if (each == "StandardizedInterface")
                SiteInterfaceManager::sm_inst.addInterface(new StandardizedInterface);
            else
                logMessage("WindowSplash", each + " not available");
        }
    });
}
