#include "Players/Player.h"

#include <cstdio>
#include <string>

#include <wx/filefn.h>
#include <wx/thread.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"

std::map<wxString, unsigned> Player::sm_villains;
std::recursive_mutex Player::sm_villains_cs;

namespace
{
const char* const kGroup = "Players";
const int kMaxPrevious = 300;

std::mutex g_hooksLock;

Player::Chooser& chooserHook()
{
    static Player::Chooser hook;
    return hook;
}

Player::Clock& clockHook()
{
    static Player::Clock hook;
    return hook;
}

int promptClock()
{
    Player::Clock clock;
    {
        std::lock_guard<std::mutex> guard(g_hooksLock);
        clock = clockHook();
    }
    return clock ? clock() : vnxGetTime();
}

wxString slotKey(int slot, const char* field)
{
    return wxString::Format("Previous.%d.%s", slot, field);
}
} // namespace

Player* Player::inst()
{
    static Player* player = new Player();
    return player;
}

Player::Player()
{
    load();
}

void Player::load()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        m_lastPrompt = 0;
        m_siteId = Options::getInteger(kGroup, "ActiveSiteID", 0);
        m_name = Options::getString(kGroup, "ActiveName", wxString());
        m_previous = Array<player_site>();
        for (int slot = 1;; ++slot)
        {
            player_site entry;
            entry.name = Options::getString(kGroup, slotKey(slot, "Name"), wxString());
            entry.id_site = Options::getInteger(kGroup, slotKey(slot, "SiteID"), 0);
            if (entry.name.IsEmpty() || entry.id_site == 0)
                break;
            m_previous.add(entry);
            if (m_previous.getCount() >= kMaxPrevious)
                break;
        }
    }
    loadBuddies();
}

Player::Chooser Player::setChooser(Chooser chooser)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    std::swap(chooserHook(), chooser);
    return chooser;
}

Player::Clock Player::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    std::swap(clockHook(), clock);
    return clock;
}

// ---- The active player --------------------------------------------------------------

bool Player::getActivePlayer(wxString* name, int* siteId, bool prompt, bool explain)
{
    if (!name || !siteId)
        return false;
    *siteId = 0;
    name->Clear();
    {
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        *siteId = m_siteId;
        *name = m_name;
    }
    if (prompt && name->IsEmpty() && *siteId == 0)
    {
        if (!wxThread::IsMain())
        {
            logMessage("Player (Error)", "Can only prompt for player name in GUI thread!");
            return false;
        }
        const int now = promptClock();
        if (m_lastPrompt <= 0 || now - m_lastPrompt > 29999)
        {
            m_lastPrompt = now;
            new ActivePlayerGuiExecutor(explain);
        }
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        *siteId = m_siteId;
        *name = m_name;
    }
    return !name->IsEmpty();
}

void Player::setActivePlayer(const wxString& name, int siteId)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        if (name == m_name && siteId == m_siteId)
            return;
        if (!m_name.IsEmpty())
        {
            player_site replaced;
            replaced.id_site = m_siteId;
            replaced.name = m_name;
            m_previous.insert(replaced, 0);
        }
        m_siteId = siteId;
        m_name = name;
        Options::setInteger(kGroup, "ActiveSiteID", siteId);
        Options::setString(kGroup, "ActiveName", name);
        for (int i = m_previous.getCount() - 1; i >= 0; --i)
        {
            if (m_previous[i].name == name && m_previous[i].id_site == siteId)
                m_previous.removeAt(i);
        }
        savePreviousPlayers();
    }
    m_sigChange.emit();
}

bool Player::verifyActivePlayer(bool explain)
{
    wxString name;
    int siteId = 0;
    return getActivePlayer(&name, &siteId, true, explain);
}

bool Player::changeActivePlayer()
{
    Chooser chooser;
    {
        std::lock_guard<std::mutex> guard(g_hooksLock);
        chooser = chooserHook();
    }
    if (!chooser)
    {
        logMessage("Player (Error)", "No player finder to choose the active player with");
        return false;
    }
    return chooser();
}

void Player::activePlayerDialog(bool explain)
{
    if (explain)
        wxMessageBoxVN3("In order to run this report, you will need to select a player to run it against.<br><br>"
                        "In the following window, please search for your player name on the poker network you "
                        "play on.",
                        "Player Needed", wxOK | wxICON_INFORMATION, nullptr, false, 4, 0, "&OK", "&Cancel", "&Yes",
                        "&No");
    logMessage("Player", "Prompted user for new player name...");
    changeActivePlayer();
}

ActivePlayerGuiExecutor::ActivePlayerGuiExecutor(bool explainNeeded)
    : explain(explainNeeded)
{
    ready();
}

void ActivePlayerGuiExecutor::execute()
{
    Player::inst()->activePlayerDialog(explain);
}

// ---- The previous players -----------------------------------------------------------

Array<Player::player_site> Player::getPreviousPlayers()
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    Array<player_site> copy;
    for (const player_site& entry : m_previous)
        copy.add(entry);
    return copy;
}

bool Player::getPreviousPlayers(Array<wxString>& names, Array<int>& siteIds)
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    names = Array<wxString>();
    siteIds = Array<int>();
    names.allocate(0, std::max(10, m_previous.getCount()));
    siteIds.allocate(0, std::max(10, m_previous.getCount()));
    for (const player_site& entry : m_previous)
    {
        names.add(entry.name);
        siteIds.add(entry.id_site);
    }
    return true;
}

void Player::addPreviousPlayer(const wxString& name, int siteId, bool save, bool notify, int position)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        if (findPlayer(name, siteId) != -1)
            return;
        player_site entry;
        entry.id_site = siteId;
        entry.name = name;
        if (position >= 0 && position < m_previous.getCount())
            m_previous.insert(entry, position);
        else
            m_previous.add(entry);
        if (save)
            savePreviousPlayers();
    }
    if (notify)
        m_sigPreviousChange.emit();
}

void Player::setPreviousPlayers(const Array<wxString>& names, const Array<int>& siteIds, bool notify)
{
    if (names.getCount() == siteIds.getCount())
    {
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        clearPreviousPlayers();
        for (int i = 0; i < names.getCount(); ++i)
        {
            player_site entry;
            entry.id_site = siteIds[i];
            entry.name = names[i];
            m_previous.add(entry);
        }
        savePreviousPlayers();
    }
    if (notify)
        m_sigPreviousChange.emit();
}

void Player::removePreviousPlayer(const wxString& name, int siteId, bool notify)
{
    bool removed = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_cs);
        const int index = findPlayer(name, siteId);
        if (index != -1)
        {
            m_previous.removeAt(index);
            savePreviousPlayers();
            removed = true;
        }
    }
    if (removed && notify)
        m_sigPreviousChange.emit();
}

void Player::clearPreviousPlayers()
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    for (int slot = 1; !Options::getString(kGroup, slotKey(slot, "Name"), wxString()).IsEmpty(); ++slot)
    {
        Options::setString(kGroup, slotKey(slot, "SiteID"), wxString());
        Options::setString(kGroup, slotKey(slot, "Name"), wxString());
    }
    m_previous = Array<player_site>();
}

void Player::savePreviousPlayers()
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    const int count = m_previous.getCount();
    for (int i = 0; i < count; ++i)
    {
        Options::setInteger(kGroup, slotKey(i + 1, "SiteID"), m_previous[i].id_site);
        Options::setString(kGroup, slotKey(i + 1, "Name"), m_previous[i].name);
    }
    for (int slot = count + 1; !Options::getString(kGroup, slotKey(slot, "Name"), wxString()).IsEmpty(); ++slot)
    {
        Options::setString(kGroup, slotKey(slot, "SiteID"), wxString());
        Options::setString(kGroup, slotKey(slot, "Name"), wxString());
    }
}

int Player::findPlayer(const wxString& name, int siteId)
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    for (int i = 0; i < m_previous.getCount(); ++i)
    {
        if (m_previous[i].name == name && m_previous[i].id_site == siteId)
            return i;
    }
    return -1;
}

// ---- Buddies ------------------------------------------------------------------------
//
// "Buddies.cfg" is a run of entries "<site id>:<true|false>:"<name>";" without line ends.
// A double quote toggles between outside and inside a quoted part; a semicolon outside
// ends an entry. A double quote inside a name is written twice, so that the scan stays
// inside the name and the name reads back as written; names without one keep the plain
// form.

namespace
{
const size_t kMaxBuddyEntry = 254;

std::string buddyEntryBytes(const Player::buddy_info& entry)
{
    wxString name = entry.name;
    name.Replace("\"", "\"\"");
    const wxString text =
        wxString::Format("%d:%s:\"%s\";", entry.id_site, entry.buddy ? "true" : "false", name);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

bool decodeBuddyEntry(const std::string& bytes, Player::buddy_info& entry)
{
    if (bytes.size() > kMaxBuddyEntry)
        return false;
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.IsEmpty())
        return false;
    const int first = text.Find(':');
    if (first == wxNOT_FOUND)
        return false;
    const size_t secondAt = text.find(':', static_cast<size_t>(first) + 1);
    if (secondAt == wxString::npos)
        return false;
    const int second = static_cast<int>(secondAt);
    const wxString site = text.Left(static_cast<size_t>(first));
    const wxString mark = text.Mid(static_cast<size_t>(first) + 1, static_cast<size_t>(second - first - 1));
    // The name is everything after the second colon, in quotes: colons inside the
    // name belong to it.
    const wxString quoted = text.Mid(static_cast<size_t>(second) + 1);
    if (site.IsEmpty() || mark.IsEmpty() || quoted.IsEmpty())
        return false;
    long id = 0;
    entry.id_site = site.ToLong(&id) ? static_cast<int>(id) : 0;
    entry.buddy = mark == "true";
    wxString name = quoted.length() >= 2 ? quoted.Mid(1, quoted.length() - 2) : wxString();
    name.Replace("\"\"", "\"");
    entry.name = name;
    return true;
}
} // namespace

wxString Player::buddiesFile()
{
    return Options::getConfigDirectory() + "/Buddies.cfg";
}

void Player::loadBuddies()
{
    std::lock_guard<std::recursive_mutex> guard(m_csBuddies);
    m_buddies = Array<buddy_info>();
    const wxString path = buddiesFile();
    if (wxFileExists(path))
    {
        std::string content;
        if (FILE* file = std::fopen(path.fn_str(), "rb"))
        {
            char buffer[8192];
            size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
                content.append(buffer, got);
            std::fclose(file);
        }
        bool quoted = false;
        size_t start = 0;
        for (size_t i = 0; i < content.size(); ++i)
        {
            const char c = content[i];
            if (c == '"')
                quoted = !quoted;
            else if (c == ';' && !quoted)
            {
                buddy_info entry;
                if (decodeBuddyEntry(content.substr(start, i - start), entry))
                    m_buddies.add(entry);
                start = i + 1;
            }
        }
    }
    logMessage("Player", wxString::Format("%d buddies found", m_buddies.getCount()));
}

bool Player::saveBuddies()
{
    std::lock_guard<std::recursive_mutex> guard(m_csBuddies);
    const wxString path = buddiesFile();
    const wxString temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.fn_str(), "wb");
    if (!file)
    {
        logMessage("Player (Error)", "Unable to write " + temporary);
        return false;
    }
    bool written = true;
    for (const buddy_info& entry : m_buddies)
    {
        const std::string bytes = buddyEntryBytes(entry);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            written = false;
    }
    if (std::fflush(file) != 0)
        written = false;
    if (std::fclose(file) != 0)
        written = false;
    if (!written || std::rename(temporary.fn_str(), path.fn_str()) != 0)
    {
        std::remove(temporary.fn_str());
        logMessage("Player (Error)", "Unable to write " + path);
        return false;
    }
    return true;
}

bool Player::isBuddy(const wxString& name, int siteId)
{
    std::lock_guard<std::recursive_mutex> guard(m_csBuddies);
    for (const buddy_info& entry : m_buddies)
    {
        if (entry.id_site == siteId && entry.name.IsSameAs(name, false))
            return entry.buddy;
    }
    return false;
}

void Player::isBuddy(const wxString& name, int siteId, bool mark)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_csBuddies);
        // One entry per player and site: a mark takes the place of the first entry of
        // that player, an unmark removes them all.
        bool placed = false;
        for (int i = 0; i < m_buddies.getCount();)
        {
            if (m_buddies[i].id_site == siteId && m_buddies[i].name.IsSameAs(name, false))
            {
                if (mark && !placed)
                {
                    m_buddies[i].name = name;
                    m_buddies[i].buddy = true;
                    placed = true;
                    ++i;
                    continue;
                }
                m_buddies.removeAt(i);
                continue;
            }
            ++i;
        }
        if (mark && !placed)
        {
            buddy_info entry;
            entry.id_site = siteId;
            entry.name = name;
            entry.buddy = true;
            m_buddies.add(entry);
        }
        saveBuddies();
    }
    m_sigBuddy.emit(name, siteId, mark);
}

Array<Player::buddy_info> Player::getBuddies()
{
    std::lock_guard<std::recursive_mutex> guard(m_csBuddies);
    Array<buddy_info> copy;
    for (const buddy_info& entry : m_buddies)
        copy.add(entry);
    return copy;
}

// ---- Coach-mode names and aliases -----------------------------------------------------

wxString Player::getCoachModeName(const wxString& name, bool hero)
{
    if (hero)
        return "Hero";
    std::lock_guard<std::recursive_mutex> guard(sm_villains_cs);
    auto found = sm_villains.find(name);
    if (found == sm_villains.end())
        found = sm_villains.emplace(name, static_cast<unsigned>(sm_villains.size() + 1)).first;
    return wxString::Format("Villain %u", found->second);
}

void Player::fixCoachModeValues(wxString& value, wxString& name, bool hero)
{
    wxString label;
    if (hero)
        label = "Hero";
    else
    {
        std::lock_guard<std::recursive_mutex> guard(sm_villains_cs);
        auto found = sm_villains.find(name);
        if (found == sm_villains.end())
            return;
        wxString shown = value;
        shown.Replace("{IGNORE}", wxString());
        label = shown == name ? wxString::Format("Villain %u", found->second)
                              : wxString::Format("Vil %u", found->second);
    }
    value = "{IGNORE}" + label;
    name = label;
}

wxString Player::getMainAlias(int siteId, const wxString& name)
{
    wxString result = name;
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(), error, "", true);
    if (!connection)
        return result;
    const wxString sql =
        "SELECT player_name FROM player WHERE id_player=(SELECT CASE WHEN id_player_alias=0 THEN NULL ELSE "
        "id_player_alias END FROM player WHERE " +
        wxString::Format("player_name_search=E'%s' AND id_site=%d);", vnxSqlSafe(name.Lower()), siteId);
    SmartPointer<ResultSet> rows = connection->execute(sql, error, nullptr);
    if (rows && rows->next())
        result = rows->getString(0);
    return result;
}

Array<Player::player_site> Player::getAliasedPlayers(int siteId, const wxString& name)
{
    Array<player_site> players;
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(), error, "", true);
    if (!connection)
        return players;
    const int id = LookupManager::sm_inst.getPlayerId(connection, name, siteId);
    if (id == -1)
        return players;
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT player_name, id_site FROM player WHERE id_player_alias = %d ORDER BY "
                         "player_name_search ASC;",
                         id),
        error, nullptr);
    while (rows && rows->next())
    {
        player_site entry;
        entry.name = rows->getString(0);
        entry.id_site = rows->getInt(1);
        players.add(entry);
    }
    return players;
}

// ---- Statistics of one player ---------------------------------------------------------

namespace
{
const char* const kStatsReport = "__player_getStatsFor";
const char* const kStatsCaller = "Player::getStatsFor";

// Every lookup replaces the one temporary report and its cached query; the steps from
// the report's removal to the run of its query belong to one lookup at a time, so that
// no lookup runs the query of another's statistics.
std::recursive_mutex& statsLock()
{
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

bool Player::getStatsFor(const wxString& database, const wxString& player, const wxString& site,
                         const wxString& section, int gameType, Array<wxString> statistics, Array<wxString>* results,
                         wxString& error, wxDateTime* before)
{
    const int siteId = LookupManager::sm_inst.getSiteId(site);
    return getStatsFor(database, player, siteId, section, gameType, statistics, results, error, before);
}

bool Player::getStatsFor(const wxString& database, const wxString& player, int siteId, const wxString& section,
                         int gameType, Array<wxString> statistics, Array<wxString>* results, wxString& error,
                         wxDateTime* before)
{
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, kStatsCaller, false);
    if (!connection)
        return false;
    return getStatsFor(connection, player, siteId, section, gameType, statistics, results, error, before);
}

bool Player::getStatsFor(SmartPointer<Connection> connection, const wxString& player, int siteId,
                         const wxString& section, int gameType, Array<wxString> statistics, Array<wxString>* results,
                         wxString& error, wxDateTime* before)
{
    if (!results)
    {
        error = "Unable to populate null array pointer";
        return false;
    }
    Array<wxString> columns;
    columns.add("Player");
    for (int i = 0; i < statistics.getCount(); ++i)
        columns.add(statistics[i]);
    const wxString reportSection = section + " Player";

    std::lock_guard<std::recursive_mutex> guard(statsLock());
    StatManager* stats = StatManager::inst();
    stats->remReport(reportSection, kStatsReport);
    stats->addReport(reportSection, kStatsReport, wxString(), columns, Array<wxString>(), false,
                     Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                     true, 0, 0);
    const wxString queryName = reportSection + "/" + kStatsReport;
    QueryManager::inst()->clearQuery(queryName);
    SmartPointer<Query> query = QueryManager::inst()->getQuery(queryName, error, true, true, 0);
    if (!query)
        return false;
    if (!connection)
    {
        connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(),
                                                                  error, kStatsCaller, false);
        if (!connection)
            return false;
    }

    QueryFilter::group root;
    root.section = section;
    QueryFilter::info named;
    named.name = "Hud - Players";
    named.params.add(wxString::Format("%d", siteId));
    named.params.add(player.Lower());
    root.filters.add(named);
    const wxString prefix = section == "Cash" ? "cash" : "tourney";
    if (gameType >= 1 && gameType <= 3)
    {
        QueryFilter::info game;
        game.name = wxString::Format("@%s_hand_player_statistics.id_gametype=%d", prefix, gameType);
        root.filters.add(game);
    }
    if (before && before->IsValid())
    {
        QueryFilter::info date;
        date.name = "@" + prefix + "_hand_player_statistics.date_played < '" +
                    wxFormatDateTime(*before, "datetimes") + "'";
        root.filters.add(date);
    }
    const QueryFilter filter(root);

    const bool ran = query->execute(connection, Array<wxString>(), filter, error);
    try
    {
        if (ran && query->next())
        {
            for (int column = 1; column < columns.getCount(); ++column)
            {
                wxString value = query->getFormatted(column, -1);
                if (value.StartsWith("{"))
                    value = value.AfterFirst('}');
                results->add(value);
            }
            // The rest of the rows, so that the query lets go of its result and connection.
            while (query->next())
            {
            }
        }
    }
    catch (const Exception& e)
    {
        error = e.what();
        return false;
    }
    return ran;
}
