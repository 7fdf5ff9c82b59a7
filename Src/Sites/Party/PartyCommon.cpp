/*
 * Loads the skin and fast-table lists from the content file once and answers questions from them.
 * The public getters and fastTableSize go through loadConfig first, which returns at once when the
 * flag is set and otherwise fills the lists under the lock. unloadForTests takes the same lock to
 * empty the lists and lower the flag.
 */
#include "Sites/Party/PartyCommon.h"

#include <wx/filefn.h>

#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

std::atomic<int> PartyCommon::sm_configLoaded{0};
Array<PartyCommon::party_skin_info> PartyCommon::sm_skins;
Array<PartyCommon::party_fast_table> PartyCommon::sm_tables;
std::mutex PartyCommon::sm_loadLock;

namespace
{
// A value cut at every separator, empty pieces dropped.
Array<wxString> pieces(const wxString& value, wxChar separator)
{
    // The '\0' escape switches off wxSplit's backslash handling, so a backslash in a value is
    // kept.
    Array<wxString> result;
    for (const wxString& piece : wxSplit(value, separator, '\0'))
        if (!piece.empty())
            result.add(piece);
    return result;
}

// Key `n` of a group of the file; empty when the file, the group or the key is missing.
wxString numberedValue(const wxString& file, const wxString& group, int n)
{
    if (!wxFileExists(file))
        return wxString();
    return Options::getString(group, wxString::Format("%d", n), wxString(), file);
}
}

wxString PartyCommon::configFile()
{
    return Options::getConfigDirectory() + vnxPathSeparator + "Party.cfg";
}

// Entries are numbered from 1 and the first missing or empty number ends the list, so a gap hides
// what follows it. An entry with too few parts is skipped without ending the list.
void PartyCommon::loadSkins(const wxString& file)
{
    sm_skins = Array<party_skin_info>();
    for (int n = 1;; ++n)
    {
        const wxString value = numberedValue(file, "InstallMac", n);
        if (value.empty())
            break;
        const Array<wxString> parts = pieces(value, '|');
        if (parts.getCount() < 3)
            continue;
        party_skin_info skin;
        skin.name = parts[0];
        skin.folder = parts[1];
        skin.application = parts[2];
        sm_skins.add(skin);
    }
}

void PartyCommon::loadTables(const wxString& file)
{
    sm_tables = Array<party_fast_table>();
    for (int n = 1;; ++n)
    {
        const wxString value = numberedValue(file, "FastForward", n);
        if (value.empty())
            break;
        const Array<wxString> parts = pieces(value, ';');
        if (parts.getCount() < 2)
            continue;
        party_fast_table table;
        table.name = parts[0];
        long seats = 0;
        // A seat count that is not a number becomes 0, which fastTableSize then returns as if the
        // table were not a fast one.
        table.seats = parts[1].ToLong(&seats) ? static_cast<int>(seats) : 0;
        sm_tables.add(table);
    }
    if (sm_tables.getCount() == 0)
        logMessage("PartyCommon", "Error reading " + file);
}

// The flag is tested again under the lock because another thread may have finished loading while
// this one waited.
void PartyCommon::loadConfig()
{
    if (sm_configLoaded.load(std::memory_order_seq_cst) != 0)
        return;
    std::lock_guard<std::mutex> lock(sm_loadLock);
    if (sm_configLoaded.load(std::memory_order_seq_cst) != 0)
        return;
    const wxString file = configFile();
    // A list that already has entries is kept and not read from the file.
    if (sm_skins.getCount() == 0)
        loadSkins(file);
    if (sm_tables.getCount() == 0)
        loadTables(file);
    // Raised only after both lists are filled, since callers that see the flag read them without
    // the lock. It is raised for a missing file too, so the file is not tried again.
    sm_configLoaded.store(1, std::memory_order_seq_cst);
    const wxString number = wxFileExists(file) ? Options::getString("Version", "Number", "Invalid", file) : "Invalid";
    const wxString date = wxFileExists(file) ? Options::getString("Version", "Date", "Invalid", file) : "Invalid";
    logMessage("PartyCommon", wxString::Format("Config Version: %s (%s), Skins: %i, Tables: %i", number, date,
                                               sm_skins.getCount(), sm_tables.getCount()));
}

// Names in the file win over the "fastforward" prefix, so the file can give such a table another
// size than 6.
int PartyCommon::fastTableSize(const wxString& tableName)
{
    loadConfig();
    for (const party_fast_table& table : sm_tables)
        if (table.name == tableName)
            return table.seats;
    if (tableName.StartsWith("fastforward"))
        return 6;
    return 0;
}

PartyCommon::lobby_window PartyCommon::getLobbyWindow()
{
    loadConfig();
    return lobby_window();
}

Array<PartyCommon::party_skin_info> PartyCommon::skins()
{
    loadConfig();
    return sm_skins;
}

Array<PartyCommon::party_fast_table> PartyCommon::tables()
{
    loadConfig();
    return sm_tables;
}

void PartyCommon::unloadForTests()
{
    std::lock_guard<std::mutex> lock(sm_loadLock);
    sm_skins = Array<party_skin_info>();
    sm_tables = Array<party_fast_table>();
    sm_configLoaded.store(0);
}
