/*
 * Declares, through two macros, an interface and an importer class for each club and a parser
 * class for those that have their own, then the table row type and its lookup functions. An
 * interface creates the parser, feeder and importer of its club; the importer gets a pointer to
 * that interface and supplies the prefix, settings name and file masks that the shared import code
 * asks for through virtual calls. The classes hold only the id as a constant, while names and
 * flags come from the row with that id. Both macros are undefined after use, so they don't reach
 * files that include this header.
 */
#pragma once

#include "Sites/AppClubs/EliteHudAutoImporter.h"
#include "Sites/AppClubs/EliteHudHandHistory.h"
#include "Sites/AppClubs/EliteHudInterface.h"

// The nineteen app-based poker clubs whose hands the EliteHud tool writes: each a site of
// its own (id, abbreviation, name, settings group "Site." + name) with its parser class
// (XPoker reads with EliteHudHandHistory itself), its auto-importer and the shared table
// finder. Every row of the family differs only by its constants (AppClubSkins.cpp).

// One club's site interface.
#define VN_APP_CLUB_INTERFACE(Club, Id)                                                                          \
    class Club##Interface : public EliteHudInterface                                                             \
    {                                                                                                            \
    public:                                                                                                      \
        static constexpr int SITE_ID = Id;                                                                       \
        Club##Interface();                                                                                       \
        ~Club##Interface() override;                                                                             \
        wxString getSiteDisplayName() override;                                                                  \
        SmartPointer<HandHistory> getHandHistory() override;                                                     \
        SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;                                         \
        bool supportsOpenHandHistory(const wxString& networkName, ohh_support kind) override;                    \
        SmartPointer<AutoImporter> getAutoImporter() override;                                                   \
        void locateTableWindow(const HandHistoryDatabase::hand_info& hand,                                       \
                               Array<WindowManager::window_detail>& windows,                                     \
                               Array<WindowManager::window_detail>& matched,                                     \
                               Array<TableManager::table_detail>& tables) override;                              \
        Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;           \
        int preferredSeat(int seats) override;                                                                   \
        static Array<wxString> handHistoryDirectories();                                                         \
        static void handHistoryDirectories(Array<wxString> folders);                                             \
    };                                                                                                           \
    class Club##AutoImporter : public EliteHudAutoImporter                                                       \
    {                                                                                                            \
    public:                                                                                                      \
        explicit Club##AutoImporter(EliteHudInterface* site);                                                    \
        ~Club##AutoImporter() override;                                                                          \
        SmartPointer<HandHistory> getHandHistory() override;                                                     \
                                                                                                                 \
    protected:                                                                                                   \
        wxString prefix() override;                                                                              \
        wxString settingsName() override;                                                                        \
        Array<wxString> masks() override;                                                                        \
    };

// One club's parser class.
#define VN_APP_CLUB_PARSER(Club)                                                                                 \
    class Club##HandHistory : public EliteHudHandHistory                                                         \
    {                                                                                                            \
    public:                                                                                                      \
        Club##HandHistory();                                                                                     \
        ~Club##HandHistory() override;                                                                           \
    };

// The number becomes SITE_ID and must equal the siteId of a row in the club table, since the
// generated members look up their row by it and don't test for a missing one. Being a compile-time
// constant, it can also be compared between clubs, which is how the shared bodies single out
// PPPoker, PokerMaster and XPoker. A new club needs an entry here, a row, and an expansion of the
// body macro.
VN_APP_CLUB_INTERFACE(Allin, 4500)
VN_APP_CLUB_INTERFACE(Bingo, 4300)
VN_APP_CLUB_INTERFACE(Cop, 6400)
VN_APP_CLUB_INTERFACE(FishPoker, 4200)
VN_APP_CLUB_INTERFACE(IDN, 4600)
VN_APP_CLUB_INTERFACE(PokerBros, 4700)
VN_APP_CLUB_INTERFACE(PokerCommunity, 4100)
VN_APP_CLUB_INTERFACE(PokerKingAsia, 3700)
VN_APP_CLUB_INTERFACE(PokerMaster, 2900)
VN_APP_CLUB_INTERFACE(Pokertime, 4000)
VN_APP_CLUB_INTERFACE(Pokio, 6500)
VN_APP_CLUB_INTERFACE(PPPoker, 3500)
VN_APP_CLUB_INTERFACE(RealPoker, 4400)
VN_APP_CLUB_INTERFACE(RedDragon, 3600)
VN_APP_CLUB_INTERFACE(SupremaPoker, 7200)
VN_APP_CLUB_INTERFACE(UPoker, 3900)
VN_APP_CLUB_INTERFACE(WePoker, 3800)
VN_APP_CLUB_INTERFACE(WePokerPlus, 7300)
VN_APP_CLUB_INTERFACE(XPoker, 6600)

VN_APP_CLUB_PARSER(Allin)
VN_APP_CLUB_PARSER(Bingo)
VN_APP_CLUB_PARSER(Cop)
VN_APP_CLUB_PARSER(FishPoker)
VN_APP_CLUB_PARSER(IDN)
VN_APP_CLUB_PARSER(PokerBros)
VN_APP_CLUB_PARSER(PokerCommunity)
VN_APP_CLUB_PARSER(PokerKingAsia)
VN_APP_CLUB_PARSER(PokerMaster)
VN_APP_CLUB_PARSER(Pokertime)
VN_APP_CLUB_PARSER(Pokio)
VN_APP_CLUB_PARSER(PPPoker)
VN_APP_CLUB_PARSER(RealPoker)
VN_APP_CLUB_PARSER(RedDragon)
VN_APP_CLUB_PARSER(SupremaPoker)
VN_APP_CLUB_PARSER(UPoker)
VN_APP_CLUB_PARSER(WePoker)
VN_APP_CLUB_PARSER(WePokerPlus)

#undef VN_APP_CLUB_INTERFACE
#undef VN_APP_CLUB_PARSER

namespace AppClubs
{
// One row of the family.
struct Club
{
    // The key of the row, which has to be unique because the lookup stops at the first match.
    int siteId;
    // Passed to the EliteHudInterface constructor together with siteName.
    const char* abbreviation;
    // Identifies the club in the code: the hand history folders are read and stored under it, the
    // feeder is created with it, and an open hand history's network name is compared with it.
    // Changing it would make the folders already saved under the old name no longer found.
    const char* siteName;
    // What getSiteDisplayName returns; it is not used as a key, so it can differ from siteName, as
    // "PokerKing Asia" does from "PokerKingAsia".
    const char* displayName;
    // The display name given to the club's parser class. It differs from displayName only for
    // PPPoker, whose parser is named "PPPoker/KKPoker".
    const char* parserDisplayName;
    // Starts the importer's messages. It differs from siteName only in letter case, in "Cop" and
    // "Pokertime", so it can't replace siteName for finding settings.
    const char* importerPrefix;
    // When false, supportsOpenHandHistory refuses whatever the network name is.
    bool claimsOpenHandHistory;
};
// The nineteen rows in registry order of their class names.
const Club* clubs();
// The valid indexes into clubs() run from 0 to clubCount() - 1.
int clubCount();
// Null when no row has the id, so check the result before using it.
const Club* club(int siteId);
}
