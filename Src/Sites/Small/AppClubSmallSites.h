#pragma once

#include "Sites/AppClubs/EliteHudInterface.h"

// Three small sites whose hands come in the app-club layout: Poker2U (7800, "P2U"),
// Pokerrrr (7900, "PRR") and PokerWorld (8000, "PWD"). Each reads with the app-club parser
// under its own id and name, imports from disk only, watches its folders with the app-club
// importer and keeps them under "Site." + its name; no table window is ever matched.
// No state of their own.
class AppClubSmallSite : public EliteHudInterface
{
public:
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;

protected:
    AppClubSmallSite(int siteId, const wxString& abbreviation, const wxString& siteName);
};

#define VN_APP_CLUB_SMALL_SITE(Class, Id)                                                                         \
    class Class : public AppClubSmallSite                                                                        \
    {                                                                                                            \
    public:                                                                                                      \
        static constexpr int SITE_ID = Id;                                                                       \
        Class();                                                                                                 \
        DirectoriesReader autoDetectFunction() override;                                                         \
        DirectoriesWriter directoriesChangedFunction() override;                                                 \
        static Array<wxString> handHistoryDirectories();                                                         \
        static void handHistoryDirectories(Array<wxString> folders);                                             \
    };

VN_APP_CLUB_SMALL_SITE(Poker2UInterface, 7800)
VN_APP_CLUB_SMALL_SITE(Pokerrr2Interface, 7900)
VN_APP_CLUB_SMALL_SITE(PokerWorldInterface, 8000)

#undef VN_APP_CLUB_SMALL_SITE
