#include "Sites/Boss/BossOptions.h"

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"

const char* const BossOptions::GROUP = "Site.Boss";

namespace
{
SiteFolderList folderList()
{
    return SiteFolderList(BossOptions::GROUP, "HandHistoryDirectories",
                          [] { return BossOptions::detectHandHistoryDirectories(); }, SiteFolderList::Rules());
}
}

wxString BossOptions::clientFolder()
{
    return SiteClientRoots(GROUP).home(".local/share/Boss Media");
}

Array<wxString> BossOptions::detectHandHistoryDirectories()
{
    Array<wxString> found;
    const wxString client = clientFolder();
    if (!wxFileName::DirExists(client))
        return found;
    for (const wxString& folder : wxDirDirectoriesRecursive(client, "logs"))
        if (wxFileName::DirExists(folder))
            found.add(folder);
    return found;
}

Array<wxString> BossOptions::handHistoryDirectories()
{
    return folderList().read();
}

void BossOptions::handHistoryDirectories(Array<wxString> folders)
{
    folderList().store(folders);
}

bool BossOptions::isInstalled()
{
    return detectHandHistoryDirectories().getCount() > 0;
}

int BossOptions::preferredSeat(int seats)
{
    const wxString text = Options::getString(GROUP, wxString::Format("Preferred.%d", seats), wxString());
    return text.empty() ? 0 : wxGetAsInt(text, 10, 0);
}

void BossOptions::preferredSeat(int seats, int seat)
{
    Options::setString(GROUP, wxString::Format("Preferred.%d", seats),
                       seat == 0 ? wxString() : wxString::Format("%d", seat));
}
