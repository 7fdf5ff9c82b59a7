/*
 * Answers questions about the Everest site from two places: the program's settings group and the
 * content file Everest.cfg. Folder and seat point requests build a small helper object on the spot
 * and pass straight through it. The table lookups first cut the name to its key, then search a
 * process-wide cache under a shared lock, and read the content file only on a miss. What the file
 * gave is cached even when it gave nothing, so a later change to the file shows only after
 * clearCaches.
 */
#include "Sites/Everest/EverestOptions.h"

#include <map>
#include <mutex>
#include <vector>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

const char* const EverestOptions::GROUP = "Site.Everest";

namespace
{
struct TourneyEntry
{
    wxString key;
    double buyIn = 0;
    double fee = 0;
    int number = 0;
};

// Guards both containers below; hold it for reading as well as writing.
std::mutex g_cacheLock;
std::vector<TourneyEntry> g_tourneyTables;
std::map<wxString, int> g_tablePlayers;

SiteFolderList folders()
{
    return SiteFolderList(EverestOptions::GROUP, "HandHistoryDirectories",
                          &EverestOptions::detectHandHistoryDirectories, SiteFolderList::Rules{});
}

SiteSeatPoints seatPoints()
{
    return SiteSeatPoints(EverestOptions::GROUP, &EverestOptions::builtInCenterPoints,
                          SiteSeatPoints::Fallback::builtInOnWrongCount);
}
}

Array<wxString> EverestOptions::handHistoryDirectories()
{
    return folders().read();
}

void EverestOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

Array<wxString> EverestOptions::detectHandHistoryDirectories()
{
    return Array<wxString>();
}

Array<wxPoint> EverestOptions::centerPoints(int seats)
{
    return seatPoints().centerPoints(seats);
}

wxString EverestOptions::builtInCenterPoints(int seats)
{
    // One "x,y" pair per seat, joined by "|", in the pixels of the 800 by 600 table. A size not
    // listed gives an empty text.
    switch (seats)
    {
    case 2:
        return "399,399|399,36";
    case 6:
        return "400,396|178,409|246,39|401,36|550,39|611,409";
    case 10:
        return "399,399|183,411|49,277|49,129|250,43|399,36|549,43|749,129|740,277|613,411";
    default:
        return wxString();
    }
}

wxString EverestOptions::tableKey(const wxString& tableName)
{
    const size_t dash = tableName.find('-');
    return dash == wxString::npos ? tableName : tableName.Mid(0, dash);
}

wxString EverestOptions::contentFile()
{
    return Options::getDataDirectory() + "/Config/Everest.cfg";
}

void EverestOptions::tourneyTables(const wxString& tableName, double& buyIn, double& fee, int& number)
{
    const wxString key = tableKey(tableName);
    // Held across the file read too, so that a second thread asking for the same key waits and
    // finds the entry instead of adding it twice.
    std::lock_guard<std::mutex> guard(g_cacheLock);
    for (const TourneyEntry& entry : g_tourneyTables)
        if (entry.key == key)
        {
            buyIn = entry.buyIn;
            fee = entry.fee;
            number = entry.number;
            return;
        }
    wxString value = Options::getString("Everest-TourneyTables", key, wxString(), contentFile());
    // An INI key keeps no blanks at its ends: "Speedy " of "Speedy - 45" is stored "Speedy".
    if (value.empty() && key != key.Strip(wxString::both))
        value = Options::getString("Everest-TourneyTables", key.Strip(wxString::both), wxString(), contentFile());
    // A missing key becomes three zeros and is cached like a real answer, which saves reading the
    // file again for each table without an entry.
    if (value.empty())
        value = "0,0,0";
    wxStringArray pieces = wxTokenize(value, ",", false);
    TourneyEntry entry;
    entry.key = key;
    // "10,1,180" gives buy-in 10, fee 1 and number 180. With more or fewer pieces the entry keeps
    // its zeros.
    if (pieces.getCount() == 3)
    {
        entry.buyIn = wxGetAsDouble(pieces[0], 0);
        entry.fee = wxGetAsDouble(pieces[1], 0);
        entry.number = static_cast<int>(wxGetAsDouble(pieces[2], 0));
    }
    g_tourneyTables.push_back(entry);
    buyIn = entry.buyIn;
    fee = entry.fee;
    number = entry.number;
}

int EverestOptions::tablePlayers(const wxString& tableName)
{
    const wxString key = tableKey(tableName);
    std::lock_guard<std::mutex> guard(g_cacheLock);
    const auto found = g_tablePlayers.find(key);
    if (found != g_tablePlayers.end())
        return found->second;
    int seats = Options::getInteger("Everest-ShortHandedTables", key, 0, contentFile());
    // Zero doubles as "not found", so a stored 0 also leads to the second try with the stripped
    // key.
    if (seats == 0 && key != key.Strip(wxString::both))
        seats = Options::getInteger("Everest-ShortHandedTables", key.Strip(wxString::both), 0, contentFile());
    g_tablePlayers[key] = seats;
    return seats;
}

void EverestOptions::clearCaches()
{
    std::lock_guard<std::mutex> guard(g_cacheLock);
    g_tourneyTables.clear();
    g_tablePlayers.clear();
}
