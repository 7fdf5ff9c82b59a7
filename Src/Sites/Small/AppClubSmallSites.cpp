/*
 * Gives three small sites their interfaces on top of the app-club reader. The base class makes the
 * parser and the importer from the id and name its constructor received, while a macro writes out
 * the members that must differ by class. The folder functions hold no state and go straight to
 * EliteHudOptions, keyed by the site name.
 */
#include "Sites/Small/AppClubSmallSites.h"

#include "Sites/AppClubs/EliteHudAutoImporter.h"
#include "Sites/AppClubs/EliteHudHandHistory.h"

AppClubSmallSite::AppClubSmallSite(int siteId, const wxString& abbreviation, const wxString& siteName)
    : EliteHudInterface(siteId, abbreviation, siteName)
{
}

SmartPointer<HandHistory> AppClubSmallSite::getHandHistory()
{
    // The name goes in twice, and id and name come from the getters, so one body serves each site:
    // a PokerWorldInterface gives 8000 and "PokerWorld".
    HandHistory* parser = new EliteHudHandHistory(getSiteID(), getSiteName(), getSiteName());
    return SmartPointer<HandHistory>(parser);
}

SmartPointer<AutoImporter> AppClubSmallSite::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new EliteHudAutoImporter(this));
}

// SITE_ID is a static constant, so it can be passed to the base constructor before the object is
// built. handHistoryDirectories names both a reader and a writer; the return type of the function
// around it picks the overload, without arguments or taking folders.
#define VN_APP_CLUB_SMALL_SITE(Class, Abbreviation, Name)                                                         \
    Class::Class() : AppClubSmallSite(SITE_ID, Abbreviation, Name)                                               \
    {                                                                                                            \
    }                                                                                                            \
    EliteHudInterface::DirectoriesReader Class::autoDetectFunction()                                             \
    {                                                                                                            \
        return &Class::handHistoryDirectories;                                                                   \
    }                                                                                                            \
    EliteHudInterface::DirectoriesWriter Class::directoriesChangedFunction()                                     \
    {                                                                                                            \
        return &Class::handHistoryDirectories;                                                                   \
    }                                                                                                            \
    Array<wxString> Class::handHistoryDirectories()                                                              \
    {                                                                                                            \
        return EliteHudOptions::handHistoryDirectories(Name);                                                    \
    }                                                                                                            \
    void Class::handHistoryDirectories(Array<wxString> folders)                                                  \
    {                                                                                                            \
        EliteHudOptions::handHistoryDirectories(folders, Name);                                                  \
    }

// The name is also the key of the stored folders, so changing its spelling, such as the four r's
// that end "Pokerrrr", would look up another folder list.
VN_APP_CLUB_SMALL_SITE(Poker2UInterface, "P2U", "Poker2U")
VN_APP_CLUB_SMALL_SITE(Pokerrr2Interface, "PRR", "Pokerrrr")
VN_APP_CLUB_SMALL_SITE(PokerWorldInterface, "PWD", "PokerWorld")

#undef VN_APP_CLUB_SMALL_SITE
