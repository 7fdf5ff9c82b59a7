#include "Sites/ProgramSites.h"

#include <mutex>

#include <wx/string.h>

#include "Core/Log.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Barriere/BarriereInterface.h"
#include "Sites/Betfair/BetfairInterface.h"
#include "Sites/Bodog/BodogInterface.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Cereus/CereusInterface.h"
#include "Sites/Closed/ClosedInterfaces.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/Enet/EnetInterface.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Everest/EverestInterface.h"
#include "Sites/OnGame/OnGameInterface.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/PKR/PKRInterface.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/PokerStars/PokerStarsIndiaInterface.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/RunItOnce/RunItOnceInterface.h"
#include "Sites/Standardized/StandardizedInterface.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winning/TruePokerInterface.h"

namespace
{
// Every site interface in registry order with the factory of the interface this build has
// (null for the sites it lacks). A site that arrives fills in its row.
struct SiteRow
{
    const char* name;
    SiteInterface* (*make)();
};

template <typename Site>
SiteInterface* make()
{
    return new Site;
}

const std::vector<SiteRow>& siteTable()
{
    static const std::vector<SiteRow> rows = {
        {"PacificInterface", &make<PacificInterface>},
        {"NineStacksInterface", &make<NineStacksInterface>},
        {"OldAPInterface", &make<OldAPInterface>},
        {"Adda52Interface", &make<Adda52Interface>},
        {"AllinInterface", nullptr},
        {"BarriereInterface", &make<BarriereInterface>},
        {"BetclicInterface", nullptr},
        {"BetfairInterface", &make<BetfairInterface>},
        {"BetRiversInterface", nullptr},
        {"BingoInterface", nullptr},
        {"BodogInterface", &make<BodogInterface>},
        {"CereusInterface", &make<CereusInterface>},
        {"ChicoInterface", &make<ChicoInterface>},
        {"ClubGGInterface", nullptr},
        {"CoinPokerInterface", nullptr},
        {"CopInterface", nullptr},
        {"CryptologicInterface", &make<CryptologicInterface>},
        {"EnetInterface", &make<EnetInterface>},
        {"EverestInterface", &make<EverestInterface>},
        {"EverleafInterface", &make<EverleafInterface>},
        {"FishPokerInterface", nullptr},
        {"FullTiltInterface", nullptr},
        {"GGPokerInterface", &GGPokerInterface::create},
        {"BossInterface", &make<BossInterface>},
        {"PokerMasterInterface", nullptr},
        {"CakeInterface", &make<CakeInterface>},
        {"IDNInterface", nullptr},
        {"BovadaInterface", &make<BovadaInterface>},
        {"EntractionInterface", &make<EntractionInterface>},
        {"iPokerInterface", &make<iPokerInterface>},
        {"LatAmPokerInterface", &make<LatAmPokerInterface>},
        {"MergeInterface", &make<MergeInterface>},
        {"MicroGamingInterface", nullptr},
        {"OnGameInterface", &make<OnGameInterface>},
        {"PartyInterface", &make<PartyInterface>},
        {"MGInterface", &make<MGInterface>},
        {"PKRInterface", &make<PKRInterface>},
        {"PokerNowClubInterface", nullptr},
        {"Poker2UInterface", nullptr},
        {"PokerBaaziInterface", &make<PokerBaaziInterface>},
        {"PokerBrosInterface", nullptr},
        {"PokerCommunityInterface", nullptr},
        {"PokerHighPokerInterface", &make<PokerHighPokerInterface>},
        {"PokerKingAsiaInterface", nullptr},
        {"PokerPlanetsInterface", nullptr},
        {"Pokerrr2Interface", nullptr},
        {"PokerSaintPokerInterface", &make<PokerSaintPokerInterface>},
        {"PokerStarsInterface", &make<PokerStarsInterface>},
        {"PokerStarsIndiaInterface", &make<PokerStarsIndiaInterface>},
        {"PokertimeInterface", nullptr},
        {"PokerWorldInterface", nullptr},
        {"PokioInterface", nullptr},
        {"PPPokerInterface", nullptr},
        {"RAPokerInterface", &make<RAPokerInterface>},
        {"RealPokerInterface", nullptr},
        {"RedDragonInterface", nullptr},
        {"RunItOnceInterface", &make<RunItOnceInterface>},
        {"SpartanInterface", &make<SpartanInterface>},
        {"SupremaPokerInterface", nullptr},
        {"SvenskaSpelInterface", nullptr},
        {"SwCPokerInterface", &make<SwCPokerInterface>},
        {"TribecaInterface", &make<TribecaInterface>},
        {"OldUBInterface", &make<OldUBInterface>},
        {"UPokerInterface", nullptr},
        {"VbetInterface", &make<VbetInterface>},
        {"WePokerInterface", nullptr},
        {"WePokerPlusInterface", nullptr},
        {"WinamaxInterface", &make<WinamaxInterface>},
        {"TruePokerInterface", &make<TruePokerInterface>},
        {"XPokerInterface", nullptr},
        {"StandardizedInterface", &make<StandardizedInterface>},
    };
    return rows;
}
}

const std::vector<const char*>& ProgramSites::interfaceNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const SiteRow& row : siteTable())
            out.push_back(row.name);
        return out;
    }();
    return names;
}

void ProgramSites::registerAll()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const SiteRow& row : siteTable())
        {
            if (row.make)
                SiteInterfaceManager::sm_inst.addInterface(row.make());
            else
                logMessage("WindowSplash", wxString(row.name) + " not available");
        }
    });
}
