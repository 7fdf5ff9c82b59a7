/*
 * Reads and writes the site's settings, all under one option group, and finds the installed skins
 * and their hand folders. Folder lists and seat data go through small helper objects that are
 * built anew for each call from the group name and a built-in source; the simple values go
 * straight to Options. Whatever walks the skin list calls PartyCommon::loadConfig first and then
 * resolves folders or applications through SiteClientRoots.
 */
#include "Sites/Party/PartyOptions.h"

#include <wx/filefn.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"
#include "Sites/Party/PartyCommon.h"

// Part of the key of every value stored here: with another text, settings saved earlier would no
// longer be found.
const char* const PartyOptions::GROUP = "Site.Party";

SiteClientRoots PartyOptions::roots()
{
    return SiteClientRoots(GROUP);
}

SiteFolderList PartyOptions::folders()
{
    return SiteFolderList(GROUP, "HandHistoryDirectories", &PartyOptions::detectHandHistoryDirectories,
                          SiteFolderList::Rules{});
}

SiteSeatPoints PartyOptions::seatPoints()
{
    return SiteSeatPoints(GROUP, &PartyOptions::builtInCenterPoints, SiteSeatPoints::Fallback::builtInOnWrongCount);
}

Array<wxString> PartyOptions::detectHandHistoryDirectories()
{
    PartyCommon::loadConfig();
    const SiteClientRoots client = roots();
    Array<wxString> found;
    for (const PartyCommon::party_skin_info& skin : PartyCommon::skins())
    {
        // An empty folder would leave just "/HandHistory", a path that belongs to no skin.
        if (skin.folder.empty())
            continue;
        const wxString path = client.home(skin.folder + "/HandHistory");
        // Only directories that exist now are listed, in skin order; with none the result is
        // empty.
        if (wxDirExists(path))
            found.add(path);
    }
    return found;
}

Array<wxString> PartyOptions::handHistoryDirectories()
{
    return folders().read();
}

void PartyOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

void PartyOptions::handHistoryDirectoriesReset()
{
    folders().reset();
}

// Appends to both lists without clearing them. Name and path are added together, so equal indexes
// stay paired if the lists come in with equal lengths.
void PartyOptions::getExecutables(Array<wxString>& names, Array<wxString>& paths)
{
    PartyCommon::loadConfig();
    const SiteClientRoots client = roots();
    for (const PartyCommon::party_skin_info& skin : PartyCommon::skins())
        if (client.hasApplication(skin.application))
        {
            names.add(skin.name);
            paths.add(client.application(skin.application));
        }
}

// Uses the same test as getExecutables but stops at the first hit, so it is true exactly when that
// method would add something.
bool PartyOptions::isInstalled()
{
    PartyCommon::loadConfig();
    const SiteClientRoots client = roots();
    for (const PartyCommon::party_skin_info& skin : PartyCommon::skins())
        if (client.hasApplication(skin.application))
            return true;
    return false;
}

bool PartyOptions::isSavingHands()
{
    return handHistoryDirectories().getCount() > 0;
}

// One "x,y" pair per seat, separated by bars: two seats give the points 395,75 and 413,415. The
// number of pairs has to equal the seat count, and sizes outside 2 to 10 give an empty text. These
// positions are independent of PartyInterface::pictureSeatCentres, so a change to one does not
// move the other.
wxString PartyOptions::builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2: return "395,75|413,415";
    case 3: return "715,143|405,415|114,142";
    case 4: return "506,76|480,372|310,372|284,74";
    case 5: return "510,74|726,220|395,375|65,220|283,74";
    case 6: return "409,73|729,148|723,326|417,414|89,326|89,150";
    case 7: return "548,86|722,168|721,330|410,417|94,330|85,167|264,88";
    case 8: return "543,76|722,157|725,323|539,414|275,414|91,325|90,155|271,77";
    case 9: return "551,72|716,129|730,245|679,386|414,412|154,388|83,243|105,130|269,75";
    case 10: return "550,76|696,135|725,245|698,359|514,414|309,415|117,359|88,242|110,133|268,76";
    default: return wxString();
    }
}

Array<wxPoint> PartyOptions::centerPoints(int seats)
{
    return seatPoints().centerPoints(seats);
}

// With one argument the stored choice is read; the overload with two arguments writes it.
int PartyOptions::preferredSeat(int seats)
{
    return seatPoints().preferredSeat(seats);
}

void PartyOptions::preferredSeat(int seats, int seat)
{
    seatPoints().preferredSeat(seats, seat);
}

void PartyOptions::fastHud(bool on)
{
    Options::setBoolean(GROUP, "FastHud", on);
}

void PartyOptions::playMoney(bool on)
{
    Options::setBoolean(GROUP, "PlayMoney", on);
}

wxString PartyOptions::heroName()
{
    return Options::getString(GROUP, "Hero", wxString());
}

void PartyOptions::heroName(const wxString& name)
{
    Options::setString(GROUP, "Hero", name);
}

// The euro entry of CurrencyManager applies until another symbol is stored.
wxString PartyOptions::questionMarkCurrencySymbol()
{
    return Options::getString(GROUP, "QuestionMarkCurrencySymbol", CurrencyManager::sm_eur);
}

// Defined beside the options so that the active hero is always the stored name, empty when none
// was set.
wxString PartyCommon::getActiveHero()
{
    return PartyOptions::heroName();
}
