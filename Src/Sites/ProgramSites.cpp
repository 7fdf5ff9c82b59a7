#include "Sites/ProgramSites.h"

#include <mutex>

#include <wx/string.h>

#include "Core/Log.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/Enet/EnetInterface.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Everest/EverestInterface.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Party/PartyInterface.h"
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
        {"NineStacksInterface", nullptr},
        {"OldAPInterface", nullptr},
        {"Adda52Interface", &make<Adda52Interface>},
        {"AllinInterface", nullptr},
        {"BarriereInterface", nullptr},
        {"BetclicInterface", nullptr},
        {"BetfairInterface", nullptr},
        {"BetRiversInterface", nullptr},
        {"BingoInterface", nullptr},
        {"BodogInterface", nullptr},
        {"CereusInterface", nullptr},
        {"ChicoInterface", &make<ChicoInterface>},
        {"ClubGGInterface", nullptr},
        {"CoinPokerInterface", nullptr},
        {"CopInterface", nullptr},
        {"CryptologicInterface", nullptr},
        {"EnetInterface", &make<EnetInterface>},
        {"EverestInterface", &make<EverestInterface>},
        {"EverleafInterface", nullptr},
        {"FishPokerInterface", nullptr},
        {"FullTiltInterface", nullptr},
        {"GGPokerInterface", &GGPokerInterface::create},
        {"BossInterface", &make<BossInterface>},
        {"PokerMasterInterface", nullptr},
        {"CakeInterface", &make<CakeInterface>},
        {"IDNInterface", nullptr},
        {"BovadaInterface", nullptr},
        {"EntractionInterface", &make<EntractionInterface>},
        {"iPokerInterface", &make<iPokerInterface>},
        {"LatAmPokerInterface", nullptr},
        {"MergeInterface", &make<MergeInterface>},
        {"MicroGamingInterface", nullptr},
        {"OnGameInterface", nullptr},
        {"PartyInterface", &make<PartyInterface>},
        {"MGInterface", &make<MGInterface>},
        {"PKRInterface", nullptr},
        {"PokerNowClubInterface", nullptr},
        {"Poker2UInterface", nullptr},
        {"PokerBaaziInterface", &make<PokerBaaziInterface>},
        {"PokerBrosInterface", nullptr},
        {"PokerCommunityInterface", nullptr},
        {"PokerHighPokerInterface", nullptr},
        {"PokerKingAsiaInterface", nullptr},
        {"PokerPlanetsInterface", nullptr},
        {"Pokerrr2Interface", nullptr},
        {"PokerSaintPokerInterface", nullptr},
        {"PokerStarsInterface", &make<PokerStarsInterface>},
        {"PokerStarsIndiaInterface", &make<PokerStarsIndiaInterface>},
        {"PokertimeInterface", nullptr},
        {"PokerWorldInterface", nullptr},
        {"PokioInterface", nullptr},
        {"PPPokerInterface", nullptr},
        {"RAPokerInterface", nullptr},
        {"RealPokerInterface", nullptr},
        {"RedDragonInterface", nullptr},
        {"RunItOnceInterface", &make<RunItOnceInterface>},
        {"SpartanInterface", &make<SpartanInterface>},
        {"SupremaPokerInterface", nullptr},
        {"SvenskaSpelInterface", nullptr},
        {"SwCPokerInterface", nullptr},
        {"TribecaInterface", nullptr},
        {"OldUBInterface", nullptr},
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
