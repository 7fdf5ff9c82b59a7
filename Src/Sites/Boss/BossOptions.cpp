/*
 * Locates the poker client's folders on disk and reads or writes the per-table-size settings kept
 * for it. Folder questions start from clientFolder, while the list of watched folders goes through
 * a SiteFolderList that gets the detection as a callback. Seat points and preferred seats come
 * from Options, with built-in points for the common table sizes. The mini view flag is read from
 * the client's own configuration file, and a missing folder or file counts as off.
 */
#include "Sites/Boss/BossOptions.h"

#include <wx/filename.h>
#include <wx/textfile.h>

#include "Core/Log.h"

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"

const char* const BossOptions::GROUP = "Site.Boss";

namespace
{
// Built anew for each call, so nothing is cached here between reading and storing.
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

// The client folder alone is not enough; at least one "logs" folder must exist below it.
bool BossOptions::isInstalled()
{
    return detectHandHistoryDirectories().getCount() > 0;
}

Array<wxPoint> BossOptions::centerPoints(int seats, bool miniView)
{
    struct BuiltIn
    {
        int seats;
        const char* normal;
        const char* mini;
    };
    static const BuiltIn builtIn[] = {
        {2, "692,365|104,365", "241,50|241,206"},
        {5, "681,118|692,365|396,454|104,365|115,117", "344,39|430,147|246,215|56,147|150,39"},
        {6, "740,260|678,430|498,465|309,465|130,447|78,260", "248,71|414,112|424,196|248,232|66,196|77,112"},
        {8, "593,131|731,213|738,379|590,472|405,485|220,472|73,379|80,213",
         "338,71|414,112|423,196|338,232|249,232|158,232|67,196|79,112"},
        {9, "593,131|731,213|738,379|590,472|405,485|220,472|73,379|80,213|218,130",
         "338,71|414,112|423,196|338,232|249,232|158,232|67,196|79,112|159,70"},
        {10, "566,99|714,170|740,322|636,442|474,452|325,452|164,442|57,322|78,170|229,99",
         "240,41|333,41|408,81|417,166|331,203|242,203|151,203|58,166|70,81|151,41"},
    };
    const wxString stored = Options::getString(GROUP, wxString::Format("CenterPoints.%d", seats), wxString());
    wxStringArray pieces = wxTokenize(stored, "|", false);
    // Stored points replace the built-in ones just when their number fits: five points stored for
    // six seats are dropped for the built-in six. For seven seats there is no built-in entry, so
    // the stored pieces stay. miniView has no effect on stored points.
    if (stored.empty() || pieces.getCount() != seats)
        for (const BuiltIn& b : builtIn)
            if (b.seats == seats)
            {
                pieces = wxTokenize(wxString(miniView ? b.mini : b.normal), "|", false);
                break;
            }
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        const wxStringArray parts = wxTokenize(piece, ",", false);
        if (parts.getCount() == 2)
            points.add(wxPoint(wxGetAsInt(parts[0], 10, 0), wxGetAsInt(parts[1], 10, 0)));
        else
            points.add(wxPoint(0, 0));
    }
    return points;
}

bool BossOptions::miniViewEnabled(const wxString& skinName)
{
    // Some skin names differ from the folder the client uses and are mapped first; other names are
    // used unchanged.
    wxString folderName = skinName;
    if (folderName == "EuroSuperPoker")
        folderName = "EuroSuper Poker";
    else if (folderName == "BetclickPoker" || folderName == "BetClic Poker")
        folderName = "Betclick Poker";
    else if (folderName.StartsWith("Opoker"))
        folderName = "Opoker";
    const wxString client = clientFolder();
    if (!wxFileName::DirExists(client))
    {
        logMessage("BossOptions", "Error: GTECH G2 (Boss) directory not found at " + client);
        return false;
    }
    wxString skin = client + wxFileName::GetPathSeparator() + folderName;
    if (!wxFileName::DirExists(skin))
    {
        // A skin folder that is not directly below the client folder is searched for in the whole
        // tree, and the first match is taken.
        const Array<wxString> found = wxDirDirectoriesRecursive(client, folderName);
        if (found.isEmpty())
        {
            logMessage("BossOptions", "Error: '" + folderName + "' directory not found under " + client);
            return false;
        }
        skin = found[0];
    }
    const wxString path = skin + wxFileName::GetPathSeparator() + "options.cfg";
    wxTextFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path))
    {
        logMessage("BossOptions", "Error: Unable to open " + path);
        return false;
    }
    int depth = 0;
    for (wxString line = file.GetFirstLine(); !file.Eof() || !line.empty(); line = file.GetNextLine())
    {
        // Braces at the start of a line open and close nested blocks. Keys count at depth 0, so
        // the same key inside a block is ignored. The first match decides, and without one the
        // result is false.
        if (line.StartsWith("{"))
            ++depth;
        else if (line.StartsWith("}"))
            --depth;
        else if (depth == 0 && line.Contains("="))
        {
            if (line.BeforeFirst('=') == "IDOC_MINIVIEW")
                return line.AfterFirst('=') == "1";
        }
        if (file.Eof())
            break;
    }
    return false;
}

int BossOptions::preferredSeat(int seats)
{
    const wxString text = Options::getString(GROUP, wxString::Format("Preferred.%d", seats), wxString());
    // 0 means no preferred seat. The setter stores it as an empty text, which is read back as 0
    // here.
    return text.empty() ? 0 : wxGetAsInt(text, 10, 0);
}

void BossOptions::preferredSeat(int seats, int seat)
{
    Options::setString(GROUP, wxString::Format("Preferred.%d", seats),
                       seat == 0 ? wxString() : wxString::Format("%d", seat));
}
