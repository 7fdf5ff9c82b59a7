/*
 * Keeps the site's settings in one group of the options store and works out where the client has
 * its files. Much of it is a chain: the tracker configuration and the account folders lead to the
 * history folders, and their paths lead to the hero's name. The client paths start from the same
 * client roots, so a configured client folder moves them together. Two getters also write: the
 * hero lookup stores the name it finds, and the GoFast folder is created on demand.
 */
#include "Sites/Winamax/WinamaxOptions.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

// Stored settings are found under this name, so changing it would leave existing values unread.
const char* const WinamaxOptions::GROUP = "Site.Winamax";

namespace
{
// The client's account folders below its Application Support folder, then below its
// documents folder.
const char* const kSupportAccounts[] = {
    "wam.04351C371E530C3762CBA45FA283ED972DCDEFB6.1/Local Store/documents/accounts",
    "wames.04351C371E530C3762CBA45FA283ED972DCDEFB6.1/Local Store/documents/accounts",
    "winamax/documents/accounts"};
const char* const kDocumentAccounts[] = {"Winamax/accounts", "Winamax Poker/accounts"};

// Rows by table size 1 to 10, columns by choice 0 to 4.
const int kPreferredSeatMap[10][5] = {
    {0, 0, 0, 0, 0}, {0, 2, 1, 1, 2}, {0, 2, 3, 1, 2}, {0, 3, 4, 1, 2}, {0, 3, 5, 1, 2},
    {0, 4, 5, 1, 2}, {0, 5, 6, 1, 3}, {0, 5, 7, 1, 3}, {0, 6, 7, 1, 3}, {0, 6, 8, 1, 3},
};

// Every folder named "history" at any depth below the root, sorted.
void addHistoryFolders(const wxString& root, Array<wxString>& found)
{
    // The callers pass candidate folders that need not exist. They are tested first because wxDir
    // reports an error for a folder it cannot open.
    if (root.empty() || !wxDirExists(root))
        return;
    class Collect : public wxDirTraverser
    {
    public:
        wxArrayString folders;
        wxDirTraverseResult OnFile(const wxString&) override { return wxDIR_CONTINUE; }
        wxDirTraverseResult OnDir(const wxString& dir) override
        {
            // The comparison is exact and case-sensitive, on the last path part only:
            // "accounts/Bob/history" is taken, "accounts/Bob/History" is not.
            if (wxFileName(dir).GetFullName() == "history")
                folders.Add(dir);
            // The search goes on inside a folder that matched, so a nested "history" is found as
            // well.
            return wxDIR_CONTINUE;
        }
    } collect;
    wxDir dir(root);
    if (!dir.IsOpened())
        return;
    // Without the hidden flag, folders whose names begin with a dot would be skipped together with
    // everything below them.
    dir.Traverse(collect, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN);
    // A directory is read in no fixed order. Sorting keeps the result stable, which matters
    // because the hero lookup takes the first folder that yields a name.
    collect.folders.Sort();
    for (const wxString& folder : collect.folders)
        found.add(folder);
}
}

SiteClientRoots WinamaxOptions::roots()
{
    return SiteClientRoots(GROUP);
}

SiteFolderList WinamaxOptions::folders()
{
    return SiteFolderList(GROUP, "HandHistoryDirectories", &WinamaxOptions::detectHandHistoryDirectories,
                          SiteFolderList::Rules{});
}

SiteSeatPoints WinamaxOptions::seatPoints()
{
    return SiteSeatPoints(GROUP, &WinamaxOptions::builtInCenterPoints, SiteSeatPoints::Fallback::builtInOnWrongCount);
}

wxString WinamaxOptions::applicationSupportFolder()
{
    return roots().home(".config");
}

wxString WinamaxOptions::documentsFolder()
{
    const SiteClientRoots client = roots();
    // The environment variable describes the current user's own documents, so it is asked only
    // when no separate client folder is configured.
    if (client.clientFolder().empty())
    {
        wxString xdg;
        if (wxGetEnv("XDG_DOCUMENTS_DIR", &xdg) && !xdg.empty())
            return xdg;
    }
    return client.home("Documents");
}

wxString WinamaxOptions::trackerConfigValue(const wxString& key)
{
    const wxString path = applicationSupportFolder() + "/winamax/tracker/config.json";
    // The path makes a round trip through the locale's encoding. If it cannot be expressed there
    // the result is empty, and the original path is used instead.
    const wxString narrow(path.mb_str(), wxConvLibc);
    const wxString usable = narrow.empty() ? path : narrow;
    if (!wxFileExists(usable))
        return wxString();
    wxFFile file(usable, "rb");
    if (!file.IsOpened())
        return wxString();
    wxString text;
    file.ReadAll(&text, wxConvUTF8);
    file.Close();
    // This is a text search, not a JSON parse. The colon must follow the quoted key directly, and
    // the value runs to the next closing brace, so the key has to be the last in its object:
    // {"port":8100} gives 8100.
    wxString value = wxGetBetween(text, "\"" + key + "\":", wxString("}"), 0, 0);
    if (value.empty())
        return wxString();
    // The quotes around a text value go first, then doubled backslashes become single ones, so
    // "C:\\Hands" in the file is returned as C:\Hands.
    value.Replace("\"", "");
    value.Replace("\\\\", "\\");
    return value;
}

int WinamaxOptions::apiPort()
{
    const wxString value = trackerConfigValue("port");
    const int port = value.empty() ? 0 : wxGetAsInt(value, 10, 0);
    // Zero means that no port was found, so a zero or negative number in the file leads to the
    // default too.
    return port > 0 ? port : DEFAULT_API_PORT;
}

Array<wxString> WinamaxOptions::detectHandHistoryDirectories()
{
    // The order of the three sources carries through to the result: the tracker's own path, then
    // the support folder, then the documents folder.
    Array<wxString> found;
    const wxString trackerPath = trackerConfigValue("path");
    if (!trackerPath.empty())
        addHistoryFolders(trackerPath, found);
    const wxString support = applicationSupportFolder();
    for (const char* accounts : kSupportAccounts)
        addHistoryFolders(support + "/" + accounts, found);
    const wxString documents = documentsFolder();
    for (const char* accounts : kDocumentAccounts)
        addHistoryFolders(documents + "/" + accounts, found);
    // The same folder turns up twice when the tracker path overlaps an account folder. The first
    // occurrence is kept, so the order above survives.
    Array<wxString> unique;
    for (const wxString& folder : found)
    {
        bool seen = false;
        for (const wxString& kept : unique)
            seen = seen || kept == folder;
        if (!seen)
            unique.add(folder);
    }
    return unique;
}

Array<wxString> WinamaxOptions::handHistoryDirectories()
{
    return folders().read();
}

void WinamaxOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

void WinamaxOptions::handHistoryDirectoriesLegacy(Array<wxString> list)
{
    folders().store(list);
}

wxString WinamaxOptions::goFastDirectory()
{
    const wxString folder = Options::getUserDirectory() + wxFileName::GetPathSeparator() + "HandHistory" +
                            wxFileName::GetPathSeparator() + "Winamax";
    // The full flag also creates the "HandHistory" parent, without which the last folder could not
    // be made. The path is returned whether or not creation succeeded.
    if (!wxDirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

wxString WinamaxOptions::getExecutable()
{
    const SiteClientRoots client = roots();
    if (client.hasApplication("Winamax.app"))
        return client.application("Winamax.app");
    const wxString inHome = client.home("Applications/Winamax/Winamax Poker.app");
    // This place is tried only with a configured client folder, and it comes before the general
    // lookup of the same application name.
    if (!client.clientFolder().empty() && wxDirExists(inHome))
        return inHome;
    if (client.hasApplication("Winamax Poker.app"))
        return client.application("Winamax Poker.app");
    return wxString();
}

bool WinamaxOptions::isInstalled()
{
    return !getExecutable().empty();
}

bool WinamaxOptions::isSavingHands()
{
    // The test is the same as for being installed; no saving option of the client is read.
    return !getExecutable().empty();
}

wxString WinamaxOptions::builtInCenterPoints(int tableSize)
{
    // Each text lists one "x,y" point per seat, seat 1 at the bottom and the others clockwise from
    // there. The seat map above holds positions in these lists, so reordering points means
    // changing the map. Sizes outside 2 to 10 have no points.
    switch (tableSize)
    {
    case 2: return "370,476|370,85";
    case 3: return "366,475|110,155|627,154";
    case 4: return "364,450|81,289|365,125|651,287|";
    case 5: return "370,473|83,360|204,93|538,93|657,360";
    case 6: return "386,448|118,413|109,149|384,107|661,149|670,413";
    case 7: return "368,450|131,442|84,233|245,125|490,124|648,232|604,442";
    case 8: return "374,447|157,449|78,281|156,116|374,116|589,115|666,282|588,448";
    case 9: return "362,472|176,450|60,317|100,144|266,74|453,74|620,144|660,317|544,450";
    case 10: return "370,470|205,466|80,357|80,190|205,84|370,74|535,84|657,190|657,357|535,468";
    default: return wxString();
    }
}

Array<wxPoint> WinamaxOptions::centerPoints(int tableSize)
{
    return seatPoints().centerPoints(tableSize);
}

int WinamaxOptions::preferredSeat(int)
{
    return Options::getInteger(GROUP, "Preferred", 0);
}

void WinamaxOptions::preferredSeat(int, int choice)
{
    Options::setInteger(GROUP, "Preferred", choice);
}

int WinamaxOptions::mapPreferredSeat(int tableSize, int choice)
{
    // Out-of-range values are pulled to the nearest row or column: size 12 uses the row for 10,
    // and size 0 the row for 1, which gives 0 for every choice. Size 6 with choice 2 reads row 5,
    // column 2 and gives seat 5, at the upper right.
    const int row = std::clamp(tableSize, 1, 10) - 1;
    const int column = std::clamp(choice, 0, 4);
    return kPreferredSeatMap[row][column];
}

int WinamaxOptions::preferredSeatMapped(int tableSize)
{
    return mapPreferredSeat(tableSize, preferredSeat(tableSize));
}

bool WinamaxOptions::gofastHud()
{
    return Options::getBoolean(GROUP, "GoFastHud", true);
}

void WinamaxOptions::gofastHud(bool on)
{
    Options::setBoolean(GROUP, "GoFastHud", on);
}

bool WinamaxOptions::apiDebug()
{
    return Options::getBoolean(GROUP, "ApiDebug", false);
}

wxString WinamaxOptions::apiKey()
{
    return Options::decryptSetting(Options::getString(GROUP, "ApiKey", wxString()));
}

void WinamaxOptions::apiKey(const wxString& key)
{
    // An empty key is stored as an empty text and skips encryption, so clearing the key leaves an
    // empty setting.
    Options::setString(GROUP, "ApiKey", key.empty() ? wxString() : Options::encryptSetting(key));
}

wxString WinamaxOptions::getHeroNameFromPath(const wxString& path)
{
    const size_t accounts = path.find("accounts");
    if (accounts == wxString::npos)
        return wxString();
    // The 8 is the length of "accounts". From ".../accounts/Bob/history" the part cut out is
    // "/Bob/", and removing the separators leaves "Bob".
    const size_t from = accounts + 8;
    const size_t history = path.find("history", from);
    if (history == wxString::npos)
        return wxString();
    wxString name = path.Mid(from, history - from);
    name.Replace("/", "");
    name.Replace("\\", "");
    return name;
}

wxString WinamaxOptions::getHeroName()
{
    // A stored name wins over the folders, even after they have changed. Storing an empty name
    // makes the next call detect again.
    const wxString stored = Options::getString(GROUP, "HeroName", wxString());
    if (!stored.empty())
        return stored;
    for (const wxString& folder : detectHandHistoryDirectories())
    {
        const wxString name = getHeroNameFromPath(folder);
        if (!name.empty())
        {
            setHeroName(name);
            return name;
        }
    }
    return wxString();
}

void WinamaxOptions::setHeroName(const wxString& name)
{
    Options::setString(GROUP, "HeroName", name);
}
