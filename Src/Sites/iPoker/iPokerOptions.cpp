/*
 * Keeps the iPoker settings in the program's options under one group, and finds the installed
 * skins and their hand-history folders. Skins and time zones come from numbered entries in
 * iPoker.cfg; they are loaded on first use and handed out as copies. A folder search goes from the
 * skin list to each skin's container path, then to the folders holding a player_notes.xml, then to
 * the history folder beside it. The skin's own time zone is cached apart from these lists. Each
 * cache has its own mutex, and no function here holds two of them at once.
 */
#include "Sites/iPoker/iPokerOptions.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "HandHistory/Input/SiteOptions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

const char* const iPokerOptions::GROUP = "Site.iPoker";

namespace
{
// Guards the two zone names below, which are changed together. An empty standardTZ means the
// setting has not been read yet.
std::mutex zoneLock;
wxString standardTZ;
wxString daylightTZ;

std::mutex timeZonesLock;
Array<ipoker_timezone_info> timeZones;

std::mutex skinsLock;
Array<ipoker_skin_info> skinList;

wxString contentFile()
{
    return Options::getConfigDirectory() + wxFileName::GetPathSeparator() + "iPoker.cfg";
}

// The non-empty "|" fields of a value.
std::vector<wxString> fields(const wxString& value)
{
    // Dropping blank fields moves later ones forward: "A||B" gives A and B, so a field in the
    // middle cannot be left blank to skip it.
    std::vector<wxString> result;
    for (const wxString& f : wxTokenize(value, "|", false))
        if (!f.empty())
            result.push_back(f);
    return result;
}

// Reading and storing both go through this one definition, so the key and the rules are the same
// for both.
SiteFolderList folderList()
{
    return SiteFolderList(iPokerOptions::GROUP, "HandHistoryDirectories",
                          [] { return iPokerCommon::detectHandHistoryDirectories(); }, SiteFolderList::Rules{});
}

// The row for n players is at n - 2 and holds ten "x,y" pairs, one per seat number, with "0,0" for
// a seat that size does not use. The row for 2 players has points at seats 3 and 8, the same seats
// iPokerInterface::standardSeats gives.
const char* const kBuiltInPoints[9] = {
    "0,0|0,0|554,586|0,0|0,0|0,0|0,0|554,160|0,0|0,0",
    "0,0|0,0|755,170|0,0|0,0|500,468|0,0|0,0|0,0|70,307",
    "0,0|512,68|0,0|514,420|0,0|0,0|293,423|0,0|294,70|0,0",
    "897,276|0,0|899,488|0,0|518,597|0,0|135,487|0,0|133,276|0,0",
    "908,245|0,0|910,530|0,0|553,620|114,530|0,0|114,245|0,0|556,170",
    "624,161|0,0|894,245|810,546|0,0|509,599|0,0|212,548|131,245|397,161",
    "584,64|733,161|0,0|643,424|488,449|296,449|142,423|0,0|53,158|201,62",
    "690,171|911,244|955,397|854,570|554,620|168,570|0,0|70,397|112,244|330,171",
    "584,65|736,161|726,292|643,422|490,450|293,450|143,423|65,292|54,159|201,64"};

// One repair date: the stored text when the date parser takes it, else the default (with
// the message the user sees about the stored text).
wxDateTime repairDate(const wxString& key, const wxString& fallback)
{
    wxString text = Options::getString(iPokerOptions::GROUP, key, wxString());
    // A missing date is written back with its default, so the key then exists in the settings and
    // can be edited.
    if (text.empty())
    {
        text = fallback;
        Options::setString(iPokerOptions::GROUP, key, text);
    }
    wxDateTime probe;
    wxString::const_iterator end;
    if (!probe.ParseDate(text + " 00:00:00", &end))
    {
        wxMessageBoxVN3Async("[iPoker]" + key + "=" + text + " must be in the format: yyyy/mm/dd",
                             "Configuration error", wxOK | wxICON_INFORMATION, nullptr, false);
        // The default serves this call only. The stored text stays as it was, so the message comes
        // up again on the next call until the text is corrected.
        text = fallback;
    }
    return Time::LegacyParseDate(text + " 00:00:00", true);
}
}

// ---- Settings ---------------------------------------------------------------------------

Array<wxString> iPokerOptions::handHistoryDirectories()
{
    return folderList().read();
}

void iPokerOptions::handHistoryDirectories(Array<wxString> folders)
{
    folderList().store(folders);
}

bool iPokerOptions::isInstalled()
{
    return !iPokerCommon::detectInstalledSkins().isEmpty();
}

// Appends to both lists in step, so a name and its path share an index as long as the lists come
// in with equal lengths.
void iPokerOptions::detectExecutables(Array<wxString>& names, Array<wxString>& paths, bool logMissing)
{
    for (const auto& [skin, folder] : iPokerCommon::detectExecPaths())
    {
        const wxString path = folder + "/casino.exe";
        // A folder is accepted as well as a file under that name.
        if (wxFileExists(path) || wxDirExists(path))
        {
            names.add(skin);
            paths.add(path);
        }
        else if (logMissing)
            logMessage("iPokerOptions", wxString::Format("Executable Not Found: name = %s, dir = %s", skin, folder));
    }
}

bool iPokerOptions::autoCenterEnabled()
{
    return Options::getBoolean(GROUP, "AutoCenter", true);
}

void iPokerOptions::autoCenterEnabled(bool enabled)
{
    Options::setBoolean(GROUP, "AutoCenter", enabled);
}

bool iPokerOptions::fastHud()
{
    return Options::getBoolean(GROUP, "FastHud", true);
}

void iPokerOptions::fastHud(bool enabled)
{
    Options::setBoolean(GROUP, "FastHud", enabled);
}

wxString iPokerOptions::skinName()
{
    return Options::getString(GROUP, "SkinName", wxString());
}

void iPokerOptions::skinName(const wxString& name)
{
    Options::setString(GROUP, "SkinName", name);
}

wxString iPokerOptions::builtInCenterPoints(int tableSize)
{
    // Sizes 2 to 10 match the nine rows of the table; other sizes get the general default for all
    // sites.
    if (tableSize >= 2 && tableSize <= 10)
        return kBuiltInPoints[tableSize - 2];
    return SiteOptions::defaultCenterPoints(tableSize);
}

Array<wxPoint> iPokerOptions::centerPoints(int tableSize)
{
    const wxString stored = Options::getString(GROUP, wxString::Format("CenterPoints.%d", tableSize), wxString());
    // Stored points count only if their number fits the table size. A text with too few or too
    // many points is passed over in favour of the built-in row, and the setting itself is left
    // alone.
    if (!stored.empty() && SiteSeatPoints::count(stored) == tableSize)
        return SiteSeatPoints::parse(stored);
    return SiteSeatPoints::parse(builtInCenterPoints(tableSize));
}

void iPokerOptions::getUncalledPatchDates(wxDateTime& start, wxDateTime& end)
{
    start = repairDate("UncalledRepairDateStart", "2017/01/31");
    end = repairDate("UncalledRepairDateEnd", "2017/02/16");
}

void iPokerOptions::checkPokerClientDpiConfig()
{
}

// ---- Time zones -------------------------------------------------------------------------

wxString iPokerOptions::skinTimeZone(const wxDateTime& when)
{
    wxString standard;
    wxString daylight;
    {
        std::lock_guard<std::mutex> lock(zoneLock);
        // Reads the setting once and keeps it until resetSkinTimeZone. "GMT|BST" gives both names,
        // while "GMT" alone leaves the daylight name empty, so the standard name is then returned
        // all year.
        if (standardTZ.empty())
        {
            const std::vector<wxString> parts = fields(Options::getString(GROUP, "SkinTimeZone", "GMT"));
            if (!parts.empty())
            {
                standardTZ = parts[0];
                daylightTZ = parts.size() >= 2 ? parts[1] : wxString();
            }
            else
            {
                // Reached when the setting holds no usable field, such as "|". Unlike the plain
                // "GMT" default above, this pair does switch to a daylight name.
                standardTZ = "GMT";
                daylightTZ = "BST";
            }
        }
        // The names are copied under the lock so that the daylight test below runs without it.
        standard = standardTZ;
        daylight = daylightTZ;
    }
    // An invalid date gets the standard name, as does a skin without a daylight name.
    if (!daylight.empty() && when.IsValid() && Time::isDaylightSavingsTime(when, standard))
        return daylight;
    return standard;
}

void iPokerOptions::skinTimeZone(const wxString& standard, const wxString& daylight)
{
    {
        std::lock_guard<std::mutex> lock(zoneLock);
        standardTZ = standard;
        daylightTZ = daylight;
    }
    // Written in the form skinTimeZone(when) splits again: "GMT|BST", or "GMT" without a bar when
    // there is no daylight name.
    Options::setString(GROUP, "SkinTimeZone", daylight.empty() ? standard : standard + "|" + daylight);
}

// Drops the cached names but not the stored setting, which the next skinTimeZone(when) reads
// afresh.
void iPokerOptions::resetSkinTimeZone()
{
    std::lock_guard<std::mutex> lock(zoneLock);
    standardTZ.clear();
    daylightTZ.clear();
}

void iPokerOptions::loadTimeZones()
{
    Array<ipoker_timezone_info> loaded;
    const wxString file = contentFile();
    // Keys run "1", "2", "3" and the first empty one ends the list, so a gap in the numbering
    // hides the entries after it.
    for (int n = 1;; ++n)
    {
        const wxString value = Options::getString("TimeZone", wxString::Format("%d", n), wxString(), file);
        if (value.empty())
            break;
        const std::vector<wxString> parts = fields(value);
        // An entry needs a skin and a standard zone. A shorter one is skipped, but the count goes
        // on to the next number.
        if (parts.size() < 2)
            continue;
        ipoker_timezone_info info;
        info.skin = parts[0];
        info.standardZone = parts[1];
        if (parts.size() >= 3)
            info.daylightZone = parts[2];
        loaded.add(info);
    }
    logMessage("iPokerOptions", wxString::Format("Loaded %d time zones", loaded.getCount()));
    // The list is built without the lock and put in place in one step, so other threads see the
    // old list or the new one and nothing in between.
    std::lock_guard<std::mutex> lock(timeZonesLock);
    timeZones = loaded;
}

Array<ipoker_timezone_info> iPokerOptions::timeZoneInfo()
{
    bool empty;
    {
        std::lock_guard<std::mutex> lock(timeZonesLock);
        empty = timeZones.isEmpty();
    }
    // The lock is released before this call because loadTimeZones takes the same mutex, which a
    // thread cannot lock twice. If the file yields no entries the list stays empty and the next
    // call loads again.
    if (empty)
        loadTimeZones();
    std::lock_guard<std::mutex> lock(timeZonesLock);
    Array<ipoker_timezone_info> copy;
    for (const ipoker_timezone_info& info : timeZones)
        copy.add(info);
    return copy;
}

// Two decimal digits per part, counted from the right: "1.2.3" gives 3 + 2 * 100 + 1 * 10000 =
// 10203. Parts must stay below 100 for the order to hold, since "1.150" and "2.50" both give 250.
// Versions compare properly only with the same number of parts, as "2.0" gives 200 and "1.0.0"
// gives 10000.
uint32_t iPokerOptions::versionAsUint32(const wxString& version)
{
    uint32_t result = 0;
    uint32_t weight = 1;
    const wxStringArray parts = wxTokenize(version, ".", false);
    for (int i = parts.getCount(); i-- > 0;)
    {
        result += static_cast<uint32_t>(wxGetAsInt(parts[i], 10, 0)) * weight;
        weight *= 100;
    }
    return result;
}

// ---- Skins ------------------------------------------------------------------------------

void iPokerCommon::loadSkins()
{
    Array<ipoker_skin_info> loaded;
    const wxString file = contentFile();
    for (int n = 1;; ++n)
    {
        const wxString value = Options::getString("Install", wxString::Format("%d", n), wxString(), file);
        if (value.empty())
            break;
        const std::vector<wxString> parts = fields(value);
        ipoker_skin_info skin;
        // With a single field the name doubles as the display name; a second field replaces only
        // the latter.
        if (!parts.empty())
            skin.name = skin.displayName = parts[0];
        if (parts.size() >= 2)
            skin.displayName = parts[1];
        // Container and support folder are taken as a pair. With three fields the third is ignored
        // and iPokerMacPath falls back to the skin name.
        if (parts.size() >= 4)
        {
            skin.containerName = parts[2];
            skin.supportFolder = parts[3];
        }
        loaded.add(skin);
    }
    logMessage("iPokerCommon", wxString::Format("Config Version: %s (%s), Skins: %i",
                                                Options::getString("Version", "Number", "Invalid", file),
                                                Options::getString("Version", "Date", "Invalid", file),
                                                loaded.getCount()));
    std::lock_guard<std::mutex> lock(skinsLock);
    skinList = loaded;
}

Array<ipoker_skin_info> iPokerCommon::skins()
{
    bool empty;
    {
        std::lock_guard<std::mutex> lock(skinsLock);
        empty = skinList.isEmpty();
    }
    // As in timeZoneInfo, the lock must be free here because loadSkins takes it.
    if (empty)
        loadSkins();
    std::lock_guard<std::mutex> lock(skinsLock);
    Array<ipoker_skin_info> copy;
    for (const ipoker_skin_info& skin : skinList)
        copy.add(skin);
    return copy;
}

wxString iPokerMacPath(const ipoker_skin_info& skin)
{
    // Unless both folder names are known, the skin name stands in for both: a skin "Foo" gives
    // "Library/Containers/Foo/Data/Library/Application Support/Foo".
    const bool own = skin.containerName.empty() || skin.supportFolder.empty();
    const wxString container = own ? skin.name : skin.containerName;
    const wxString support = own ? skin.name : skin.supportFolder;
    return SiteClientRoots(iPokerOptions::GROUP)
        .home(wxString::Format("Library/Containers/%s/Data/Library/Application Support/%s", container, support));
}

// A player_notes.xml marks a player's folder, and its History subfolder holds the hands. The list
// may contain a path more than once; the callers remove duplicates.
Array<wxString> iPokerHistoryPathSearch(const ipoker_skin_info& skin, bool speed)
{
    Array<wxString> result;
    const wxString root = iPokerMacPath(skin);
    if (!wxDirExists(root))
        return result;
    for (const wxString& notes : wxDirFilesRecursive(root, "player_notes.xml"))
    {
        // Compares the whole file name again, so a path that the search matches more loosely is
        // left out.
        if (wxFileName(notes).GetFullName() != "player_notes.xml")
            continue;
        const wxString folder = wxFileName(notes).GetPath(wxPATH_GET_VOLUME);
        const wxString history = folder + "/History/Data";
        // History/Data has to exist in both modes. For speed tables the TempData path is returned
        // without a test of its own, so a caller cannot take its existence for granted.
        if (wxDirExists(history))
            result.add(speed ? folder + "/History/TempData" : history);
    }
    return result;
}

// A skin counts as installed when its support folder exists; whether it has any hand histories is
// not looked at.
Array<ipoker_skin_info> iPokerCommon::detectInstalledSkins()
{
    Array<ipoker_skin_info> installed;
    for (const ipoker_skin_info& skin : skins())
        if (wxDirExists(iPokerMacPath(skin)))
            installed.add(skin);
    return installed;
}

Array<wxString> iPokerCommon::detectHandHistoryDirectories(bool withSkinName)
{
    Array<wxString> result;
    std::vector<wxString> seen;
    for (const ipoker_skin_info& skin : detectInstalledSkins())
        for (const wxString& folder : iPokerHistoryPathSearch(skin, false))
        {
            // Duplicates are judged on the whole entry. A folder reached through two skins appears
            // once without names, but twice as "A|folder" and "B|folder" with them. The order of
            // the skin list is kept.
            const wxString entry = withSkinName ? skin.name + "|" + folder : folder;
            if (std::find(seen.begin(), seen.end(), entry) != seen.end())
                continue;
            seen.push_back(entry);
            result.add(entry);
        }
    return result;
}

Array<wxString> iPokerCommon::detectHandHistoryDirectories()
{
    return detectHandHistoryDirectories(false);
}

Array<wxString> iPokerCommon::detectSpeedPaths()
{
    std::vector<wxString> all;
    for (const ipoker_skin_info& skin : detectInstalledSkins())
    {
        // Repeats are removed per skin first, so that each folder is logged once for it and an
        // empty result can be reported under its display name.
        std::vector<wxString> own;
        for (const wxString& folder : iPokerHistoryPathSearch(skin, true))
            if (std::find(own.begin(), own.end(), folder) == own.end())
                own.push_back(folder);
        if (own.empty())
            logMessage("iPokerCommon", "Speed Poker Directory Not Found: " + skin.displayName);
        for (const wxString& folder : own)
        {
            logMessage("iPokerCommon", wxString::Format("Speed Poker Found: %s (%s)", skin.displayName, folder));
            all.push_back(folder);
        }
    }
    // std::unique removes only neighbouring repeats, so the sort must come first to catch a folder
    // shared by two skins. The result is in path order, not in skin order.
    std::sort(all.begin(), all.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    Array<wxString> result;
    for (const wxString& folder : all)
        result.add(folder);
    return result;
}

Array<std::pair<wxString, wxString>> iPokerCommon::detectExecPaths()
{
    // Called for its effect of loading the skin list; the returned copy is dropped. The result is
    // empty, so detectExecutables adds nothing from it.
    skins();
    return Array<std::pair<wxString, wxString>>();
}

bool iPokerCommon::isSpeedTable(const wxString& tableName, ipoker_speed_info_t* info)
{
    int n = 0;
    // "Football " is tested first, so "Football Speed Poker" counts 5 seats and not 6. The blank
    // in "Speed " keeps a name like "Speedway" from matching.
    if (tableName.StartsWith("Football "))
        n = 5;
    else if (tableName.StartsWith("Speed ") || tableName.Contains("Speed Poker"))
        n = 6;
    if (n == 0)
        return false;
    // `info` may be null when only the answer matters, and it is left untouched for other tables.
    if (info)
        info->seatCount = n;
    return true;
}

bool iPokerCommon::isSpeedTable(const wxString& tableName, int* seats)
{
    ipoker_speed_info_t info;
    // The pointer type picks the overload above, so this does not call itself. `seats` may be null
    // and changes only when the table is a speed table.
    if (!isSpeedTable(tableName, &info))
        return false;
    if (seats)
        *seats = info.seatCount;
    return true;
}
