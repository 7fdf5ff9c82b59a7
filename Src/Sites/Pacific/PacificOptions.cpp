/*
 * Supplies the 888 client list, site numbers and brand words from 888.cfg, and the user's own
 * settings from the program options. The file is read on first need: its getters go through
 * ensureLoaded, which calls loadConfig under a lock, and the result stays in the variables below.
 * Preferred seats and center points are instead looked up in the options on each call, with
 * built-in values behind them. Finding folders and programs combines the two sides: the
 * application names come from the file, and SiteClientRoots tells which of them are present.
 */
#include "Sites/Pacific/PacificOptions.h"

#include <mutex>

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"

namespace
{
const char* const kGroup = "Site.Pacific";
const char* const kLog = "888pokerOptions";

// Held during the whole load and not recursive: loadConfig must not call getSkins, getSiteInfos or
// the brand getters, as they would lock it again on the same thread.
std::mutex sm_loadLock;
// Set only at the end of a full load. While the file is missing it stays false, so each later
// getter call looks for the file again.
bool sm_loaded = false;
// A missing file shows its box once per run; later calls only log.
bool sm_missingShown = false;
Array<PacificOptions::skin_info> sm_skins;
Array<PacificOptions::site_info> sm_sites;
wxString sm_configOverride;
wxString sm_danishBrand;
wxString sm_romanianBrand;

// The non-empty pieces of the value between "|".
Array<wxString> pieces(const wxString& value)
{
    // The '\0' switches off the escape character of wxSplit, so a backslash in a value is plain
    // text. Dropping empty pieces makes "A||B" count as two pieces and "A|" as one.
    Array<wxString> out;
    for (const wxString& piece : wxSplit(value, '|', '\0'))
        if (!piece.empty())
            out.add(piece);
    return out;
}

// The flag is tested under the lock, so two threads cannot both load and fill the lists twice.
void ensureLoaded()
{
    std::lock_guard<std::mutex> lock(sm_loadLock);
    if (!sm_loaded)
        PacificOptions::loadConfig();
}

SiteFolderList folderList()
{
    return SiteFolderList(kGroup, "HandHistoryDirectories", [] { return PacificOptions::detectHandHistoryDirectories(); },
                          SiteFolderList::Rules{});
}

SiteClientRoots roots()
{
    return SiteClientRoots(kGroup);
}

// Uses the same "x,y|x,y" form as a stored setting, so centerPoints reads both with one parser.
// The place in the list matters: "0,0" keeps an unused position open, as in the third entry for
// six seats. Lists may stop after nine entries, and sizes without a case, such as 5 or 7, take the
// ten-seat list.
wxString builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2: return "0,0|0,0|0,0|405,101|0,0|0,0|0,0|0,0|403,403";
    case 3: return "0,0|0,0|0,0|739,265|0,0|0,0|429,403|0,0|0,0|74,262";
    case 4: return "413,101|0,0|0,0|734,237|0,0|0,0|397,408|0,0|71,234|0,0";
    case 6: return "408,102|743,162|0,0|730,313|0,0|399,405|75,313|0,0|78,161";
    case 8: return "408,102|618,100|731,250|0,0|620,404|390,405|197,402|75,235|0,0|196,100";
    case 9: return "281,103|538,100|740,183|737,309|600,401|383,405|216,402|0,0|72,309|71,187";
    default: return "221,98|406,100|600,99|735,184|741,309|595,401|375,407|216,399|74,310|79,184";
    }
}
}

// Takes no lock itself and appends to the lists without clearing them, so it relies on
// ensureLoaded to call it under the lock and only until a load succeeds.
void PacificOptions::loadConfig()
{
    const wxString path = configFile();
    if (!wxFileExists(path))
    {
        if (!sm_missingShown)
        {
            sm_missingShown = true;
            // Queued, not awaited: the caller holds the load lock, which the GUI thread may want.
            wxMessageBoxVN3Async("Configuration file not found:\n" + path, "888 Poker Error", wxOK | wxICON_ERROR,
                                 nullptr, false);
        }
        logMessage(kLog, "ERROR: Config file not found: " + path);
        // Leaves before the fallback entries are added, so without a file both lists stay empty.
        return;
    }
    int skins = 0;
    // Keys are numbered from 1 and the first empty one ends the list: with keys 1, 2 and 4
    // present, 4 is never read. A malformed line is logged and skipped, but its number still
    // counts, so the lines after it are read.
    for (int key = 1;; ++key)
    {
        const wxString value = Options::getString("Install", wxString::Format("%d", key), wxString(), path);
        if (value.empty())
            break;
        const Array<wxString> parts = pieces(value);
        if (parts.getCount() != 2)
        {
            logMessage(kLog, "Unknown Install line:" + value);
            continue;
        }
        sm_skins.add(skin_info{parts[0], parts[1]});
        ++skins;
    }
    int sites = 0;
    for (int key = 1;; ++key)
    {
        const wxString value = Options::getString("SiteConfig", wxString::Format("%d", key), wxString(), path);
        if (value.empty())
            break;
        const Array<wxString> parts = pieces(value);
        if (parts.getCount() != 2)
        {
            logMessage(kLog, "Unknown Hand Header line:" + value);
            continue;
        }
        // The number comes first here: "1|Pacific" becomes site 1 with the brand word "Pacific".
        sm_sites.add(site_info{wxGetAsInt(parts[0], 10, 0), parts[1]});
        ++sites;
    }
    sm_danishBrand = Options::getString("Brands", "Danish", wxString(), path);
    sm_romanianBrand = Options::getString("Brands", "Romanian", wxString(), path);
    const wxString number = Options::getString("Version", "Number", "Invalid", path);
    const wxString date = Options::getString("Version", "Date", "Invalid", path);
    // The counts cover lines accepted from the file. The fallbacks come afterwards, so a log
    // showing 0 skins still means one entry in the list.
    logMessage(kLog, wxString::Format("Config Version: %s (%s), Skins: %i, Sites: %i", number, date, skins, sites));
    if (sm_skins.getCount() == 0)
        sm_skins.add(skin_info{"Pacific Poker", "PacificPoker"});
    if (sm_sites.getCount() == 0)
        sm_sites.add(site_info{1, "Pacific"});
    sm_loaded = true;
}

// The reference is used after the lock is released. That works because a loaded list is not
// changed again, except by resetForTests.
const Array<PacificOptions::site_info>& PacificOptions::getSiteInfos()
{
    ensureLoaded();
    return sm_sites;
}

const Array<PacificOptions::skin_info>& PacificOptions::getSkins()
{
    ensureLoaded();
    return sm_skins;
}

wxString PacificOptions::danishBrand()
{
    ensureLoaded();
    return sm_danishBrand;
}

wxString PacificOptions::romanianBrand()
{
    ensureLoaded();
    return sm_romanianBrand;
}

wxString PacificOptions::configFile()
{
    if (!sm_configOverride.empty())
        return sm_configOverride;
    // The content updater's copy in the user's folder; until it is there, the copy the
    // program ships with.
    const wxString user = Options::getConfigDirectory() + wxFileName::GetPathSeparator() + "888.cfg";
    if (wxFileExists(user))
        return user;
    const wxString shipped = Options::getDataDirectory() + "/Config/888.cfg";
    // With neither copy present the user path is returned, so the error message names the place
    // where the updater's copy belongs.
    return wxFileExists(shipped) ? shipped : user;
}

// Empties the lists because the next load appends to them. The next getter then reads the given
// path; an empty path brings back the normal search.
void PacificOptions::resetForTests(const wxString& path)
{
    std::lock_guard<std::mutex> lock(sm_loadLock);
    sm_configOverride = path;
    sm_loaded = false;
    sm_missingShown = false;
    sm_skins = Array<skin_info>();
    sm_sites = Array<site_info>();
    sm_danishBrand.clear();
    sm_romanianBrand.clear();
}

// Returns 0 where no seat is built in, for example for 5 or 7 seats.
int PacificOptions::builtInPreferredSeat(int seats)
{
    switch (seats)
    {
    case 2: return 2;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    case 8: return 5;
    case 9: return 6;
    case 10: return 7;
    default: return 0;
    }
}

int PacificOptions::preferredSeat(int seats)
{
    // The setter stores only seats above 0, so -1 can stand for "nothing stored" and lets the
    // built-in seat through.
    const int stored = Options::getInteger(kGroup, wxString::Format("Preferred.%d", seats), -1);
    return stored >= 0 ? stored : builtInPreferredSeat(seats);
}

void PacificOptions::preferredSeat(int seats, int seat)
{
    const wxString key = wxString::Format("Preferred.%d", seats);
    // No choice: the empty value removes the key, and the built-in seat holds again.
    if (seat <= 0)
        Options::setString(kGroup, key, wxString());
    else
        Options::setInteger(kGroup, key, seat);
}

Array<wxString> PacificOptions::handHistoryDirectories()
{
    return folderList().read();
}

void PacificOptions::handHistoryDirectories(const Array<wxString>& folders)
{
    folderList().store(folders);
}

void PacificOptions::handHistoryDirectoriesReset()
{
    folderList().reset();
}

Array<wxString> PacificOptions::detectHandHistoryDirectories()
{
    const Array<skin_info>& skins = getSkins();
    const SiteClientRoots where = roots();
    Array<wxString> found;
    for (int i = 0; i < skins.getCount(); ++i)
    {
        const wxString bundle = skins[i].application + ".app";
        if (!where.hasApplication(bundle))
            continue;
        const wxString folder = where.application(bundle) + "/Contents/Resources/HandHistory";
        // Two skins may name the same application, which would otherwise list its folder twice.
        bool known = false;
        for (const wxString& f : found)
            known = known || f == folder;
        if (!known)
            found.add(folder);
    }
    return found;
}

// Appends to both arrays in step, so a name and its path share an index if the arrays had equal
// length on entry. Skins sharing one application are kept apart here, since each has its own name.
void PacificOptions::getExecutables(Array<wxString>& names, Array<wxString>& paths)
{
    const Array<skin_info>& skins = getSkins();
    const SiteClientRoots where = roots();
    for (int i = 0; i < skins.getCount(); ++i)
    {
        const wxString bundle = skins[i].application + ".app";
        if (!where.hasApplication(bundle))
            continue;
        names.add(skins[i].name);
        paths.add(where.application(bundle));
    }
}

bool PacificOptions::isInstalled()
{
    const Array<skin_info>& skins = getSkins();
    const SiteClientRoots where = roots();
    for (int i = 0; i < skins.getCount(); ++i)
        if (where.hasApplication(skins[i].application + ".app"))
            return true;
    return false;
}

// A stored value replaces the built-in list as a whole, not point by point.
Array<wxPoint> PacificOptions::centerPoints(int seats)
{
    wxString value = Options::getString(kGroup, wxString::Format("CenterPoints.%d", seats), wxString());
    if (value.empty())
        value = builtInCenterPoints(seats);
    Array<wxPoint> points;
    for (const wxString& piece : wxSplit(value, '|', '\0'))
    {
        if (piece.empty())
            continue;
        // A piece without exactly two numbers still adds 0,0, so the points after it keep their
        // index. An empty piece adds nothing and moves them up: "10,20||30,40" puts 30,40 at index
        // 1. Unused positions must therefore be written out as "0,0".
        wxPoint point(0, 0);
        Array<wxString> xy;
        for (const wxString& part : wxSplit(piece, ',', '\0'))
            if (!part.empty())
                xy.add(part);
        if (xy.getCount() == 2)
            point = wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0));
        points.add(point);
    }
    return points;
}
