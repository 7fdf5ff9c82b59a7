/*
 * Holds the Merge settings: history folders, preferred seats and seat centre points. Each call
 * builds a small helper object for the shared settings group and passes the work to it, so no
 * state is kept here. Folder detection looks for known skin folders and serves both the folder
 * list and the installed check.
 */
#include "Sites/Merge/MergeOptions.h"

#include <wx/filefn.h>

#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"
#include "Sites/Common/TitleMatchLocator.h"

const char* const MergeOptions::GROUP = "Site.Merge";
const char* const MergeOptions::SKIN_FOLDERS[2] = {"MergeNetworkPoker.com", "CarbonPoker"};

SiteClientRoots MergeOptions::roots()
{
    return SiteClientRoots(GROUP);
}

SiteFolderList MergeOptions::folders()
{
    // The lambda picks the detection overload that takes no argument.
    return SiteFolderList(GROUP, "HandHistoryDirectories", [] { return detectHandHistoryDirectories(); },
                          SiteFolderList::Rules{});
}

SiteSeatPoints MergeOptions::seatPoints()
{
    return SiteSeatPoints(GROUP, &MergeOptions::builtInCenterPoints, SiteSeatPoints::Fallback::builtInOnWrongCount);
}

Array<wxString> MergeOptions::detectHandHistoryDirectories()
{
    const SiteClientRoots client = roots();
    Array<wxString> found;
    for (const char* skin : SKIN_FOLDERS)
    {
        // Only the skin's own folder has to exist; "/history" is appended without a check, so a
        // skin counts as installed before its history folder is there.
        const wxString folder = client.home(wxString("Library/") + skin);
        if (wxDirExists(folder))
            found.add(folder + "/history");
    }
    return TitleMatchLocator::unique(found);
}

Array<wxString> MergeOptions::detectHandHistoryDirectories(bool)
{
    return detectHandHistoryDirectories();
}

Array<wxString> MergeOptions::handHistoryDirectories()
{
    // Duplicates are removed on reading, since the list is stored as it was given.
    return TitleMatchLocator::unique(folders().read());
}

void MergeOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

void MergeOptions::handHistoryDirectoriesReset()
{
    folders().reset();
}

bool MergeOptions::isInstalled()
{
    return detectHandHistoryDirectories().getCount() > 0;
}

wxString MergeOptions::builtInCenterPoints(int seats)
{
    // Points are "x,y" pairs split by "|", clockwise from the left or top left, measured on a
    // table of TABLE_WIDTH by TABLE_HEIGHT. Other sizes give an empty text.
    switch (seats)
    {
    case 2: return "90,265|678,265";
    case 4: return "220,75|585,75|585,410|220,410";
    case 6: return "95,268|300,95|480,95|678,268|480,425|295,425";
    case 9: return "93,211|308,100|508,101|720,211|719,329|585,437|406,437|226,436|93,328";
    case 10: return "93,265|110,165|300,95|475,95|665,165|675,265|665,365|480,425|300,425|110,365";
    default: return wxString();
    }
}

Array<wxPoint> MergeOptions::centerPoints(int seats)
{
    return seatPoints().centerPoints(seats);
}

int MergeOptions::preferredSeat(int seats)
{
    return seatPoints().preferredSeat(seats);
}

void MergeOptions::preferredSeat(int seats, int seat)
{
    seatPoints().preferredSeat(seats, seat);
}

// Leaves both lists untouched, so MergeInterface::getDefaultLaunch, which passes empty ones, adds
// no entry.
void MergeOptions::getSkinDirectories(Array<wxString>&, Array<wxString>&)
{
}
