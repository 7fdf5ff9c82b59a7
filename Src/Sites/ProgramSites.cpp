/*
 * Keeps one table of site names with their factory functions and serves two uses from it: a list
 * of names and a one-time registration. Registration walks the table from top to bottom, creates
 * the interface of a row and hands it to SiteInterfaceManager, or logs the name where the row has
 * no factory. The name list comes from the same walk without creating an interface, so names and
 * registration share one order. The table, the name list and the once flag are function-local
 * statics, set up on first use and kept until the program ends.
 */
#include "Sites/ProgramSites.h"

#include <mutex>

#include <wx/string.h>

#include "Core/Log.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/Barriere/BarriereInterface.h"
#include "Sites/Betfair/BetfairInterface.h"
#include "Sites/Bodog/BodogInterface.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Cereus/CereusInterface.h"
#include "Sites/Closed/ClosedInterfaces.h"
#include "Sites/CoinPoker/CoinPokerInterface.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/Enet/EnetInterface.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Everest/EverestInterface.h"
#include "Sites/FullTilt/FullTiltInterface.h"
#include "Sites/OnGame/OnGameInterface.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/MicroGaming/MicroGamingInterface.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/PKR/PKRInterface.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/PokerStars/PokerStarsIndiaInterface.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/RunItOnce/RunItOnceInterface.h"
#include "Sites/Small/PokerPlanetsInterface.h"
#include "Sites/Small/AppClubSmallSites.h"
#include "Sites/Small/SmallSiteInterfaces.h"
#include "Sites/Standardized/StandardizedInterface.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winning/TruePokerInterface.h"

namespace
{
// Every site interface in registry order with the factory of the interface this build has
// (null for the sites it lacks). A site that arrives fills in its row.
struct SiteRow
{
    // Points at a string literal, which lives for the whole run, so interfaceNames can pass the
    // pointer on without copying the characters.
    const char* name;
    // A plain function pointer, so a row costs nothing until it is called. Null marks a site
    // without an interface, and registerAll tests for that before the call.
    SiteInterface* (*make)();
};

// Gives each site class a function of the one type that SiteRow::make can hold. Taking the
// address, as in &make<BodogInterface>, creates no interface; the object comes into being when
// registerAll calls the function. Site needs a constructor without arguments and must convert to
// SiteInterface*.
template <typename Site>
SiteInterface* make()
{
    return new Site;
}

// Built on the first call by whichever of the two public methods runs first, and shared by both
// afterwards.
const std::vector<SiteRow>& siteTable()
{
    // The position of a row is its place both in the registry and in the name list, so moving a
    // row changes both. The compiler does not compare the name text with the class beside it; the
    // two must be kept in step by hand. GGPokerInterface brings its own create function, the other
    // rows go through make.
    static const std::vector<SiteRow> rows = {
        {"PacificInterface", &make<PacificInterface>},
        {"NineStacksInterface", &make<NineStacksInterface>},
        {"OldAPInterface", &make<OldAPInterface>},
        {"Adda52Interface", &make<Adda52Interface>},
        {"AllinInterface", &make<AllinInterface>},
        {"BarriereInterface", &make<BarriereInterface>},
        {"BetclicInterface", &make<BetclicInterface>},
        {"BetfairInterface", &make<BetfairInterface>},
        {"BetRiversInterface", &make<BetRiversInterface>},
        {"BingoInterface", &make<BingoInterface>},
        {"BodogInterface", &make<BodogInterface>},
        {"CereusInterface", &make<CereusInterface>},
        {"ChicoInterface", &make<ChicoInterface>},
        {"ClubGGInterface", &make<ClubGGInterface>},
        {"CoinPokerInterface", &make<CoinPokerInterface>},
        {"CopInterface", &make<CopInterface>},
        {"CryptologicInterface", &make<CryptologicInterface>},
        {"EnetInterface", &make<EnetInterface>},
        {"EverestInterface", &make<EverestInterface>},
        {"EverleafInterface", &make<EverleafInterface>},
        {"FishPokerInterface", &make<FishPokerInterface>},
        {"FullTiltInterface", &make<FullTiltInterface>},
        {"GGPokerInterface", &GGPokerInterface::create},
        {"BossInterface", &make<BossInterface>},
        {"PokerMasterInterface", &make<PokerMasterInterface>},
        {"CakeInterface", &make<CakeInterface>},
        {"IDNInterface", &make<IDNInterface>},
        {"BovadaInterface", &make<BovadaInterface>},
        {"EntractionInterface", &make<EntractionInterface>},
        {"iPokerInterface", &make<iPokerInterface>},
        {"LatAmPokerInterface", &make<LatAmPokerInterface>},
        {"MergeInterface", &make<MergeInterface>},
        {"MicroGamingInterface", &make<MicroGamingInterface>},
        {"OnGameInterface", &make<OnGameInterface>},
        {"PartyInterface", &make<PartyInterface>},
        {"MGInterface", &make<MGInterface>},
        {"PKRInterface", &make<PKRInterface>},
        {"PokerNowClubInterface", &make<PokerNowClubInterface>},
        {"Poker2UInterface", &make<Poker2UInterface>},
        {"PokerBaaziInterface", &make<PokerBaaziInterface>},
        {"PokerBrosInterface", &make<PokerBrosInterface>},
        {"PokerCommunityInterface", &make<PokerCommunityInterface>},
        {"PokerHighPokerInterface", &make<PokerHighPokerInterface>},
        {"PokerKingAsiaInterface", &make<PokerKingAsiaInterface>},
        {"PokerPlanetsInterface", &make<PokerPlanetsInterface>},
        {"Pokerrr2Interface", &make<Pokerrr2Interface>},
        {"PokerSaintPokerInterface", &make<PokerSaintPokerInterface>},
        {"PokerStarsInterface", &make<PokerStarsInterface>},
        {"PokerStarsIndiaInterface", &make<PokerStarsIndiaInterface>},
        {"PokertimeInterface", &make<PokertimeInterface>},
        {"PokerWorldInterface", &make<PokerWorldInterface>},
        {"PokioInterface", &make<PokioInterface>},
        {"PPPokerInterface", &make<PPPokerInterface>},
        {"RAPokerInterface", &make<RAPokerInterface>},
        {"RealPokerInterface", &make<RealPokerInterface>},
        {"RedDragonInterface", &make<RedDragonInterface>},
        {"RunItOnceInterface", &make<RunItOnceInterface>},
        {"SpartanInterface", &make<SpartanInterface>},
        {"SupremaPokerInterface", &make<SupremaPokerInterface>},
        {"SvenskaSpelInterface", &make<SvenskaSpelInterface>},
        {"SwCPokerInterface", &make<SwCPokerInterface>},
        {"TribecaInterface", &make<TribecaInterface>},
        {"OldUBInterface", &make<OldUBInterface>},
        {"UPokerInterface", &make<UPokerInterface>},
        {"VbetInterface", &make<VbetInterface>},
        {"WePokerInterface", &make<WePokerInterface>},
        {"WePokerPlusInterface", &make<WePokerPlusInterface>},
        {"WinamaxInterface", &make<WinamaxInterface>},
        {"TruePokerInterface", &make<TruePokerInterface>},
        {"XPokerInterface", &make<XPokerInterface>},
        {"StandardizedInterface", &make<StandardizedInterface>},
    };
    return rows;
}
}

const std::vector<const char*>& ProgramSites::interfaceNames()
{
    // The lambda runs on the first call, and the language makes other threads wait until the
    // vector is complete. Later calls return the same vector, so the reference stays valid for
    // callers that keep it.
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
    // A second caller waits here until the first pass is done, so it finds the registry filled. If
    // a factory threw, the flag would stay unset and the next call would begin again at the first
    // row.
    std::call_once(once, [] {
        for (const SiteRow& row : siteTable())
        {
            // A row without a factory is logged and the loop goes on, so one missing site does not
            // keep the following ones from being registered.
            if (row.make)
                SiteInterfaceManager::sm_inst.addInterface(row.make());
            else
                logMessage("WindowSplash", wxString(row.name) + " not available");
        }
    });
}
