/*
 * Turns per-site settings into folder lists, seat points and preferred seats, and back again.
 * Folder lists travel as one text joined with semicolons, with a dash standing for an empty list,
 * so the reading and writing functions must agree on that form. Site ids are resolved through the
 * site registry, and an unknown id gives an empty or zero answer. The EvenBet answers are function
 * pointers in one shared, mutex-guarded set that can be replaced at run time. For Chico, the
 * configured folders are joined with those found in the converter's JSON files.
 */
#include "HandHistory/Input/TableFinderOptions.h"

#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/SiteOptions.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

#include <mutex>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "Core/Json.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
Array<wxPoint> sitePoints(int site, int seats, const wxString& skin)
{
    const Array<wxPoint> points = SiteOptions::centerPoints(site, seats, skin);
    return points.getCount() > 0 ? points : SiteOptions::parsePoints(SiteOptions::defaultCenterPoints(seats));
}
}

Array<wxString> EliteHudOptions::handHistoryDirectories(const wxString& siteName)
{
    const wxString text = Options::getString("Site." + siteName, "HandHistoryDirectory", wxString());
    Array<wxString> folders;
    // "-;" is what the writer below produces for a list whose single folder is "-", so it reads
    // back as an empty list too.
    if (text.empty() || text == "-" || text == "-;")
        return folders;
    for (const wxString& piece : wxTokenize(text, ";", false))
        folders.add(piece);
    return folders;
}

bool EliteHudOptions::handHistoryDirectories(const Array<wxString>& folders, const wxString& siteName)
{
    wxString text;
    for (const wxString& folder : folders)
        text += folder + ";";
    if (text.empty())
        text = "-";
    // The length includes the ";" after each folder: 40 folders of 102 characters make 4120 and
    // are refused. The test comes before the write, so a refused list leaves the stored one as it
    // was.
    if (text.length() > MAX_STORED)
        return false;
    Options::setString("Site." + siteName, "HandHistoryDirectory", text);
    return true;
}

wxString EliteHudOptions::siteName(int site)
{
    SiteInterface* found = SiteInterfaceManager::sm_inst.getInterfaceFromID(site);
    return found ? found->getSiteName() : wxString();
}

int EliteHudOptions::preferredSeat(int, const wxString& siteName, int seats)
{
    return Options::getInteger("Site." + siteName, wxString::Format("Preferred.%d", seats), 0);
}

// Seat 0 means no preference and is stored as an empty text, not as the number 0.
void EliteHudOptions::preferredSeat(const wxString& siteName, int seats, int seat)
{
    const wxString key = wxString::Format("Preferred.%d", seats);
    if (seat != 0)
        Options::setInteger("Site." + siteName, key, seat);
    else
        Options::setString("Site." + siteName, key, wxString());
}

Array<wxPoint> EliteHudOptions::centerPoints(int site, int seats, const wxString& skin)
{
    Array<wxPoint> points = SiteOptions::centerPoints(site, seats, skin);
    if (points.getCount() > 0)
        return points;
    // Unlike sitePoints, this fallback ignores the shared default layout and puts all seats on one
    // point; 396 is half the reference width of 792 that the table finders set.
    Array<wxPoint> fallback;
    for (int i = 0; i < seats; ++i)
        fallback.add(wxPoint(396, 282));
    return fallback;
}

// Asks the site object, while the overload that takes a site name reads the stored setting. Only
// sites that also implement EliteHudSeatAnswer can answer; the others give 0.
int EliteHudOptions::preferredSeat(int site, int seats)
{
    SiteInterface* found = SiteInterfaceManager::sm_inst.getInterfaceFromID(site);
    if (!found)
        return 0;
    EliteHudSeatAnswer* answer = dynamic_cast<EliteHudSeatAnswer*>(found);
    return answer ? answer->preferredSeat(seats) : 0;
}

namespace
{
wxString standInSiteName(int site)
{
    return LookupManager::sm_inst.getSiteName(site);
}

// Keeps the pointer callable before any options are installed, because the EvenBet finder calls it
// without a null check.
int noPreferredSeat(int, int)
{
    return 0;
}

std::mutex evenBetLock;
EvenBetFinderOptions evenBetOptions{&standInSiteName, &sitePoints, &noPreferredSeat};
}

// All three pointers must be set, since the finder calls each of them unchecked. They are replaced
// together under the lock, so a reader cannot get a mix of two sets.
void setEvenBetFinderOptions(const EvenBetFinderOptions& options)
{
    std::lock_guard<std::mutex> lock(evenBetLock);
    evenBetOptions = options;
}

// Returns a copy, so the caller runs the functions after the lock is released.
EvenBetFinderOptions evenBetFinderOptions()
{
    std::lock_guard<std::mutex> lock(evenBetLock);
    return evenBetOptions;
}

namespace
{
wxString sectionOf(const wxString& name)
{
    return "Site." + name;
}

Array<wxString> splitFolders(const wxString& text)
{
    Array<wxString> folders;
    if (text == "-" || text == "-;")
        return folders;
    for (const wxString& piece : wxTokenize(text, ";", false))
        folders.add(piece);
    return folders;
}

wxString builtInConvertedPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "862,817|859,145";
    case 4:
        return "563,856|387,646|376,309|888,97";
    case 6:
        return "563,856|387,646|376,309|888,97|1075,331|1069,646";
    case 8:
        return "851,866|384,708|381,520|361,332|848,92|994,329|1040,523|1020,733";
    // Any other table size gets these nine points, so the number of points can differ from the
    // seats asked for.
    default:
        return "879,818|394,707|391,516|393,333|428,108|1042,107|1085,325|1081,704|1074,519";
    }
}
}

Array<wxString> AdvancedPokerToolsOptions::handHistoryDirectories(const wxString& name)
{
    wxString text = Options::getString(sectionOf(name), "HandHistoryDirectory", wxString());
    // A stored "-" is not empty, so a list the user cleared does not bring the older key back.
    if (text.empty())
        text = Options::getString(sectionOf(name), "HandHistoryDirectories", wxString());
    return splitFolders(text);
}

void AdvancedPokerToolsOptions::handHistoryDirectories(const Array<wxString>& folders, const wxString& name)
{
    wxString text;
    for (const wxString& folder : folders)
        text += folder + ";";
    Options::setString(sectionOf(name), "HandHistoryDirectory", text.empty() ? wxString("-") : text);
}

// Writes an empty text instead of "-", so the next read falls through to the older key. Saving an
// empty list does not do that.
void AdvancedPokerToolsOptions::handHistoryDirectoriesReset(const wxString& name)
{
    Options::setString(sectionOf(name), "HandHistoryDirectory", wxString());
}

Array<wxPoint> AdvancedPokerToolsOptions::centerPoints(int seats, const wxString& name)
{
    wxStringArray pieces =
        wxTokenize(Options::getString(sectionOf(name), wxString::Format("CenterPoints.%d", seats), wxString()), "|", false);
    // Stored points count only as a complete set: five points for a six-seat table are all dropped
    // in favour of the built-in ones.
    if (pieces.isEmpty() || static_cast<int>(pieces.getCount()) != seats)
        pieces = wxTokenize(builtInConvertedPoints(seats), "|", false);
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        const wxStringArray parts = wxTokenize(piece, ",", false);
        // A malformed piece becomes 0,0 instead of being skipped, so the points after it keep
        // their seat index.
        points.add(parts.getCount() == 2 ? wxPoint(wxGetAsInt(parts[0], 10, 0), wxGetAsInt(parts[1], 10, 0)) : wxPoint(0, 0));
    }
    return points;
}

int AdvancedPokerToolsOptions::preferredSeat(int)
{
    return 0;
}

wxString AdvancedPokerToolsOptions::converterConfigFolder()
{
    const wxString client = Options::getString("Site.Chico", "ClientFolder", wxString());
    const wxString home = client.empty() ? wxGetHomeDir() : client + "/Home";
    return home + "/AdvancedPokerTools/AdvancedChicoConverter/cfg";
}

Array<wxString> AdvancedPokerToolsOptions::converterOutputDirectories()
{
    Array<wxString> result;
    const wxString folder = converterConfigFolder();
    if (!wxDirExists(folder))
        return result;
    for (const char* name : {"BetonConverter", "SportsBetConverter", "TigerConverter"})
    {
        const wxString path = folder + "/" + name + ".json";
        if (!wxFileExists(path))
            continue;
        // An empty answer covers every kind of failure, so one unusable file does not hide the
        // folders of the others.
        const wxString outDir = readConverterOutDir(path);
        if (outDir.empty())
            continue;
        bool known = false;
        for (const wxString& each : result)
            known = known || each == outDir;
        if (!known)
            result.add(outDir);
    }
    return result;
}

wxString AdvancedPokerToolsOptions::readConverterOutDir(const wxString& path)
{
    try
    {
        // Tested before opening because wxFile logs an error when it cannot open a file, and a
        // missing converter is an ordinary case.
        if (!wxFileExists(path))
            return wxString();
        wxFile file(path, wxFile::read);
        if (!file.IsOpened())
            return wxString();
        wxString text;
        if (!file.ReadAll(&text, wxConvAuto()))
            return wxString();
        wxJSONReader reader(wxJSONREADER_TOLERANT, 30);
        wxJSONValue root;
        if (reader.Parse(text, &root) > 0 || reader.GetErrorCount() > 0)
            return wxString();
        if (!root.IsObject() || !root.HasMember("outDir"))
            return wxString();
        return root["outDir"].AsString();
    }
    catch (...)
    {
        return wxString();
    }
}

Array<wxString> chicoHandHistoryDirectories()
{
    Array<wxString> folders = AdvancedPokerToolsOptions::handHistoryDirectories("Chico");
    for (const wxString& folder : AdvancedPokerToolsOptions::converterOutputDirectories())
        folders.add(folder);
    return folders;
}

// Pass only the configured folders. The list from the reading overload also holds the converter
// folders; saving it would make those configured ones, and the next read would list them twice.
void chicoHandHistoryDirectories(const Array<wxString>& folders)
{
    AdvancedPokerToolsOptions::handHistoryDirectories(folders, "Chico");
}
