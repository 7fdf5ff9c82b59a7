/*
 * Answers questions about the Full Tilt client from three sources: the program's own settings, the
 * lists of a content file and the client's XML preference files. A getter for a single setting
 * looks at the stored text first and turns to readClientPreference when that is empty. The setters
 * for automatic centring and preferred seats store an empty text to hand the choice back to the
 * client. List getters fill their caches on demand under one mutex; it is not recursive, so code
 * that holds it must not call a function here that takes it.
 */
#include "Sites/FullTilt/FullTiltOptions.h"

#include <mutex>

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"
#include "Sites/Common/SiteClientRoots.h"

const char* const FullTiltOptions::GROUP = "Site.FullTilt";
const char* const FullTiltOptions::CONTENT_FILE = "FullTilt.cfg";
const char* const FullTiltOptions::APPLICATION = "Full Tilt Poker.app";

namespace
{
std::mutex g_listLock;
Array<wxString> g_rushTables;
Array<wxString> g_rushTablesFr;
Array<wxString> g_rushTournament;
std::vector<FullTiltOptions::RushTournamentTable> g_rushTournamentTables;
std::vector<std::pair<wxString, wxString>> g_siteInfo;
wxString g_clientFolder;

SiteClientRoots roots()
{
    return SiteClientRoots(FullTiltOptions::GROUP);
}

wxString contentFile()
{
    return Options::getConfigDirectory() + "/" + FullTiltOptions::CONTENT_FILE;
}

// The values of keys "1", "2", ... of the group up to the first missing or empty one.
Array<wxString> numbered(const wxString& group)
{
    const wxString file = contentFile();
    Array<wxString> values;
    // The keys must run without a gap: with 1, 2 and 4 present, reading stops at the absent 3 and
    // entry 4 is not returned.
    for (int n = 1;; ++n)
    {
        const wxString value = Options::getString(group, wxString::Format("%d", n), wxString(), file);
        if (value.empty())
            break;
        values.add(value);
    }
    return values;
}

Array<wxString> cachedList(Array<wxString>& cache, const wxString& group)
{
    std::lock_guard<std::mutex> guard(g_listLock);
    if (cache.getCount() == 0)
        cache = numbered(group);
    return cache;
}
}

Array<wxString> FullTiltOptions::rushTables()
{
    return cachedList(g_rushTables, "RushTables");
}

Array<wxString> FullTiltOptions::rushTablesFr()
{
    return cachedList(g_rushTablesFr, "RushTables.fr");
}

Array<wxString> FullTiltOptions::rushTournament()
{
    std::lock_guard<std::mutex> guard(g_listLock);
    // The name fragments sit in the single key "Match", separated by "|"; the numbered keys of the
    // same group are the tables that rushTournamentTables reads.
    if (g_rushTournament.getCount() == 0)
        g_rushTournament = wxTokenize(Options::getString("RushTournament", "Match", wxString(), contentFile()), "|", false);
    return g_rushTournament;
}

std::vector<FullTiltOptions::RushTournamentTable> FullTiltOptions::rushTournamentTables()
{
    std::lock_guard<std::mutex> guard(g_listLock);
    if (g_rushTournamentTables.empty())
    {
        const Array<wxString> entries = numbered("RushTournament");
        for (int i = 0; i < entries.getCount(); ++i)
        {
            const wxStringArray pieces = wxTokenize(entries[i], "|", false);
            if (pieces.getCount() == 0)
                continue;
            RushTournamentTable table;
            table.name = pieces[0];
            table.seats = pieces.getCount() > 1 ? wxGetAsInt(pieces[1], 10, 0) : 9;
            g_rushTournamentTables.push_back(table);
        }
    }
    return g_rushTournamentTables;
}

std::vector<std::pair<wxString, wxString>> FullTiltOptions::getSiteInfo()
{
    std::lock_guard<std::mutex> guard(g_listLock);
    if (g_siteInfo.empty())
    {
        const Array<wxString> entries = numbered("Install");
        for (int i = 0; i < entries.getCount(); ++i)
        {
            const wxStringArray pieces = wxTokenize(entries[i], "|", false);
            // Both texts are needed for the pair, so an entry with a missing or an extra "|" is
            // dropped without a log line.
            if (pieces.getCount() == 2)
                g_siteInfo.emplace_back(pieces[0], pieces[1]);
        }
    }
    return g_siteInfo;
}

void FullTiltOptions::clearCaches()
{
    // The client folder goes together with the install entries because it was chosen from them;
    // dropping just the entries would leave a folder picked from the old list.
    std::lock_guard<std::mutex> guard(g_listLock);
    g_rushTables = Array<wxString>();
    g_rushTablesFr = Array<wxString>();
    g_rushTournament = Array<wxString>();
    g_rushTournamentTables.clear();
    g_siteInfo.clear();
    g_clientFolder.clear();
}

wxString FullTiltOptions::getExecutable()
{
    const SiteClientRoots client = roots();
    return client.hasApplication(APPLICATION) ? client.application(APPLICATION) : wxString();
}

// Finds the client folder, reads the file, parses it and runs the query. A step that fails returns
// an empty text, so callers cannot tell a missing client from a missing key and treat both as "no
// value". The parsed file is not kept, only the folder is.
wxString FullTiltOptions::readClientPreference(const wxString& fileName, const wxString& query)
{
    wxString folder;
    {
        // The lock covers just this copy and ends before the search, because getSiteInfo locks the
        // same mutex and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> guard(g_listLock);
        folder = g_clientFolder;
    }
    if (folder.empty())
    {
        // The user's local application-data folder with each install entry's folder
        // appended as it stands.
        const wxString data = roots().home(".local/share");
        // The first entry whose folder exists wins, so the order of the entries decides when
        // several clients are installed. When none exists nothing is cached and the next call
        // searches again.
        for (const auto& entry : getSiteInfo())
        {
            const wxString candidate = data + entry.first;
            if (wxFileName::DirExists(candidate))
            {
                folder = candidate;
                std::lock_guard<std::mutex> guard(g_listLock);
                g_clientFolder = candidate;
                logMessage("FullTiltOptions", "Using FullTiltPoker: " + candidate);
                break;
            }
        }
        if (folder.empty())
            return wxString();
    }
    const wxString path = folder + "/" + fileName;
    if (!wxFileName::FileExists(path))
        return wxString();
    const wxString text = wxReadFile(path, 0);
    if (text.empty())
        return wxString();
    XPathExpression xml;
    wxString error;
    if (!xml.load(text, error))
    {
        logMessage("FullTilt", "Error reading " + fileName + ": " + error);
        return wxString();
    }
    const wxString value = xml.findValue(query);
    if (value.empty())
        logMessage("FullTilt", "Error: Value Not Found. Error: " + error + ", Value: " + query + ", File: " + fileName);
    return value;
}

wxString FullTiltOptions::detectHandHistoryDirectory()
{
    wxString folder = readClientPreference(
        "machine.prefs", "/SETTINGS/KEY[@Name='LastHand']/KEY[@Name='Path']/WSTRING[@Value]/@Value");
    if (folder.empty())
        folder = readClientPreference("machine.prefs",
                                      "/SETTINGS/KEY[@Name='LastHand']/KEY[@Name='Path']/STRING[@Value]/@Value");
    return folder;
}

wxString FullTiltOptions::handHistoryDirectory()
{
    const wxString value = Options::getString(GROUP, "HandHistoryDirectory", wxString());
    // "-" is what the setter stores for an empty folder. It has to stay distinct from an empty
    // setting, which asks the client for its folder instead.
    if (value == "-" || value == "-;")
        return wxString();
    return value.empty() ? detectHandHistoryDirectory() : value;
}

void FullTiltOptions::handHistoryDirectory(const wxString& folder)
{
    Options::setString(GROUP, "HandHistoryDirectory", folder.empty() ? wxString("-") : folder);
}

bool FullTiltOptions::autoCenterEnabledSystem()
{
    return readClientPreference("user.prefs", "/SETTINGS/KEY[@Name='Application']/KEY[@Name='Preferences']/"
                                              "KEY[@Name='AutoRotate']/BOOL[@Value]/@Value") == "true";
}

bool FullTiltOptions::autoCenterEnabled()
{
    const wxString value = Options::getString(GROUP, "AutoCenter", wxString());
    // The text is fetched first to tell unset from false; getBoolean with its default would give
    // false for both.
    return value.empty() ? autoCenterEnabledSystem() : Options::getBoolean(GROUP, "AutoCenter", false);
}

void FullTiltOptions::autoCenterEnabled(bool enabled)
{
    // The comparison uses the client's value of this moment: choosing off while the client is off
    // empties the setting, and switching it on in the client later turns it on here too.
    if (enabled == autoCenterEnabledSystem())
        Options::setString(GROUP, "AutoCenter", wxString());
    else
        Options::setBoolean(GROUP, "AutoCenter", enabled);
}

FullTiltOptions::e_ttype FullTiltOptions::currentTableType()
{
    const wxString style = readClientPreference(
        "user.prefs", "/SETTINGS/KEY[@Name='Table']/KEY[@Name='Display']/KEY[@Name='Style']/DWORD[@Value]/@Value");
    // The client's "1" is not an e_ttype value, as the enum gives the racetrack view 2. Any other
    // answer, an empty one included, means the classic view.
    return style == "1" ? RACETRACK_VIEW : CLASSIC_VIEW;
}

int FullTiltOptions::preferredSeatSystem(int seats)
{
    if (seats < 2 || seats > 9 || seats == 7)
        return 0;
    // The client keeps one seat per size and style: six seats reads PrefSeatRT_6 in the racetrack
    // view and PrefSeat_6 in the classic one.
    const wxString key = wxString::Format(currentTableType() == RACETRACK_VIEW ? "PrefSeatRT_%d" : "PrefSeat_%d", seats);
    const wxString value = readClientPreference(
        "user.prefs", "/SETTINGS/KEY[@Name='Application']/KEY[@Name='Preferences']/KEY[@Name='" + key + "']/BYTE[@Value]/@Value");
    return wxGetAsInt(value, 10, 0);
}

int FullTiltOptions::preferredSeat(int seats)
{
    const wxString key = wxString::Format("Preferred.%d", seats);
    const wxString value = Options::getString(GROUP, key, wxString());
    return value.empty() ? preferredSeatSystem(seats) : wxGetAsInt(value, 10, 0);
}

void FullTiltOptions::preferredSeat(int seats, int seat)
{
    const wxString key = wxString::Format("Preferred.%d", seats);
    if (seat == preferredSeatSystem(seats))
        Options::setString(GROUP, key, wxString());
    else
        Options::setInteger(GROUP, key, seat);
}

// The text has the same "x,y|x,y" form as the setting, so centerPoints parses both with one loop.
// Sizes 3 and 5 share one set of points between the styles.
wxString FullTiltOptions::builtInCenterPoints(int seats, e_ttype style)
{
    const bool racetrack = style == RACETRACK_VIEW;
    switch (seats)
    {
    case 2:
        return racetrack ? "714,243|79,243" : "402,474|402,109";
    case 3:
        return "721,198|405,455|87,199";
    case 4:
        return racetrack ? "564,104|536,461|261,462|234,101" : "737,308|403,508|66,309|403,136";
    case 5:
        return "856,206|857,404|478,536|99,403|97,205";
    case 6:
        return racetrack ? "562,79|714,242|532,436|255,436|79,242|229,79" : "670,161|725,351|399,477|69,351|128,161|399,107";
    case 9:
        return racetrack ? "562,79|713,151|713,294|607,417|396,431|179,417|81,292|81,153|229,79"
                         : "525,114|705,186|737,343|588,449|397,475|201,450|56,343|92,186|269,114";
    default:
        return wxString();
    }
}

Array<wxPoint> FullTiltOptions::centerPoints(int seats, e_ttype style)
{
    const wxString value = Options::getString(GROUP, wxString::Format("CenterPoints.%d.%d", static_cast<int>(style), seats), wxString());
    wxStringArray pieces = wxTokenize(value, "|", false);
    const bool known = (style == CLASSIC_VIEW || style == RACETRACK_VIEW) &&
                       (seats == 2 || seats == 3 || seats == 4 || seats == 5 || seats == 6 || seats == 9);
    // A setting with the wrong number of pairs is dropped whole: five pairs for six seats give the
    // six built-in points. For a size without built-in points the setting's pairs stay, whatever
    // their number.
    if ((value.empty() || pieces.getCount() != seats) && known)
        pieces = wxTokenize(builtInCenterPoints(seats, style), "|", false);
    Array<wxPoint> points;
    for (int i = 0; i < pieces.getCount(); ++i)
    {
        const wxStringArray xy = wxTokenize(pieces[i], ",", false);
        wxPoint point(0, 0);
        // A malformed pair still adds a point, at 0,0, so that index i goes on standing for seat i
        // + 1.
        if (xy.getCount() == 2)
            point = wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0));
        points.add(point);
    }
    return points;
}
