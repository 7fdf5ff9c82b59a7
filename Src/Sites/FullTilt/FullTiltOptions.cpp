#include "Sites/FullTilt/FullTiltOptions.h"

#include <mutex>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

const char* const FullTiltOptions::GROUP = "Site.FullTilt";
const char* const FullTiltOptions::CONTENT_FILE = "FullTilt.cfg";

namespace
{
std::mutex g_listLock;
Array<wxString> g_rushTables;
Array<wxString> g_rushTablesFr;
Array<wxString> g_rushTournament;
std::vector<FullTiltOptions::RushTournamentTable> g_rushTournamentTables;
std::vector<std::pair<wxString, wxString>> g_siteInfo;

wxString contentFile()
{
    return Options::getConfigDirectory() + "/" + FullTiltOptions::CONTENT_FILE;
}

// The values of keys "1", "2", ... of the group up to the first missing or empty one.
Array<wxString> numbered(const wxString& group)
{
    const wxString file = contentFile();
    Array<wxString> values;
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
            if (pieces.getCount() > 1)
                table.seats = wxGetAsInt(pieces[1], 10, 0);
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
            if (pieces.getCount() >= 2)
                g_siteInfo.emplace_back(pieces[0], pieces[1]);
            else if (pieces.getCount() == 1)
                g_siteInfo.emplace_back(pieces[0], wxString());
        }
    }
    return g_siteInfo;
}

void FullTiltOptions::clearCaches()
{
    std::lock_guard<std::mutex> guard(g_listLock);
    g_rushTables = Array<wxString>();
    g_rushTablesFr = Array<wxString>();
    g_rushTournament = Array<wxString>();
    g_rushTournamentTables.clear();
    g_siteInfo.clear();
}
