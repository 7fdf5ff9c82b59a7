// The per-database writer's construction, identifier counters and the caches of tables,
// hand ranks, action patterns and Omaha suit patterns.

#include <algorithm>

#include "Core/Exception.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

DatabaseVariables::DatabaseVariables(const wxString& name, SmartPointer<HandHistoryDatabaseImport>& importer,
                                     bool flag)
    : databaseName(name)
{
    (void)flag;
    {
        std::lock_guard<std::recursive_mutex> guard(importersLock);
        importers.push_back(importer);
    }
    overwriteTournamentSummary = ImportOptions::overwriteTournamentSummary();
    tournamentDetectPostSummary = ImportOptions::tournamentDetectPostSummary();

    logMessage("DatabaseVariables", "Getting connections");
    wxString error;
    connection = ConnectionManager::inst()->getConnectionWait(databaseName, error,
                                                              "HandHistoryDatabaseImport::DatabaseVariables", false);
    if (!connection)
        throw Exception(error);
    if (EmptyConnection* empty = dynamic_cast<EmptyConnection*>(connection.get()))
        throw Exception(empty->getMessage());

    nextCashHandId.store(readCounter("SELECT max(id_hand) FROM cash_hand_summary;"));
    nextTourneyHandId.store(readCounter("SELECT max(id_hand) FROM tourney_hand_summary;"));

    loadLimits();
    loadTables();
    loadPlayers();
    loadActions();
    loadSuits();
    loadHandRanks();

    nextSessionId.store(readCounter("SELECT max(id_session) FROM cash_table_session_summary;"));
    nextTourneyId.store(readCounter("SELECT max(id_tourney) FROM tourney_summary;"));
}

DatabaseVariables::~DatabaseVariables()
{
    running.store(0);
    workEvent.SetEvent();
    if (thread.joinable())
        thread.join();
}

int DatabaseVariables::readCounter(const wxString& sql)
{
    SmartPointer<ResultSet> result = connection->execute(sql);
    if (result && result->next())
        return result->getInt(0) + 1;
    return 1;
}

// ---- Tables -----------------------------------------------------------------------------

void DatabaseVariables::loadTables()
{
    std::lock_guard<std::recursive_mutex> guard(tablesLock);
    tables.clear();
    int maximum = 0;
    for (const char* kind : {"cash", "tourney"})
    {
        const wxString k = kind;
        SmartPointer<ResultSet> max = connection->execute("SELECT max(id_table) FROM " + k + "_table;");
        if (!max || !max->next())
            continue;
        maximum = std::max(maximum, max->getInt(0));
        SmartPointer<ResultSet> rows =
            connection->execute("SELECT id_table, table_name FROM " + k + "_table ORDER BY id_table DESC;");
        while (rows && rows->next())
        {
            table_info table;
            table.id = rows->getInt(0);
            table.name = rows->getString(1);
            table.tourney = k == "tourney";
            tables[wxString::Format("%s|%s", k, table.name)] = table;
        }
    }
    nextTableId.store(maximum + 1);
}

int DatabaseVariables::getTableID(const wxString& name, const HandHistoryDatabase::hand_info& hand)
{
    std::lock_guard<std::recursive_mutex> guard(tablesLock);
    const bool tourney = !hand.tourney_number.IsEmpty();
    const wxString key = wxString::Format("%s|%s", tourney ? "tourney" : "cash", name);
    auto found = tables.find(key);
    if (found != tables.end())
        return found->second.id;

    table_info table;
    table.id = nextTableId.fetch_add(1);
    table.name = name;
    table.tourney = tourney;
    tables[key] = table;
    queueExecute(generateSQL(table));
    return table.id;
}

wxString DatabaseVariables::generateSQL(const table_info& table)
{
    return wxString::Format("INSERT INTO %stable VALUES (%d, E'%s');", table.tourney ? "tourney_" : "cash_", table.id,
                            vnxSqlSafe(table.name));
}

// ---- Hand ranks -------------------------------------------------------------------------

void DatabaseVariables::loadHandRanks()
{
    handRankGroups.clear();
    SmartPointer<ResultSet> rows =
        connection->execute("SELECT id_hand_rank, group_name, group_details FROM lookup_hand_ranks;");
    bool open = false;
    hand_rank_group group;
    while (rows && rows->next())
    {
        const wxString groupName = rows->getString(1);
        if (open && groupName != group.name)
        {
            handRankGroups.push_back(group);
            group = hand_rank_group();
        }
        group.name = groupName;
        group.entries.emplace_back(rows->getInt(0), rows->getString(2));
        open = true;
    }
    if (open)
        handRankGroups.push_back(group);
}

int DatabaseVariables::getHandRankID(const wxString& text)
{
    if (text.IsEmpty())
        return 0;
    wxString groupName = text;
    wxString details;
    const int comma = text.Find(", ");
    if (comma != wxNOT_FOUND)
    {
        groupName = text.Left(comma);
        details = text.Mid(comma + 2);
    }
    for (auto group = handRankGroups.rbegin(); group != handRankGroups.rend(); ++group)
    {
        if (!group->name.IsSameAs(groupName, false))
            continue;
        for (const auto& entry : group->entries)
        {
            if (entry.second.IsSameAs(details, false))
                return entry.first;
        }
    }
    if (text == "Royal Flush")
        return getHandRankID("Straight Flush, Royal Flush");
    return 0;
}

// ---- Action and suit patterns -----------------------------------------------------------

void DatabaseVariables::loadActions()
{
    std::lock_guard<std::recursive_mutex> guard(cachesLock);
    actionsLoaded.clear();
    actionsCreated.clear();
    nextActionId.store(readCounter("SELECT max(id_action) FROM lookup_actions;"));
    SmartPointer<ResultSet> rows = connection->execute("SELECT id_action, action FROM lookup_actions ORDER by id_action ASC;");
    while (rows && rows->next())
        actionsLoaded.push_back({rows->getInt(0), rows->getString(1)});
}

void DatabaseVariables::loadSuits()
{
    std::lock_guard<std::recursive_mutex> guard(cachesLock);
    suitsLoaded.clear();
    suitsCreated.clear();
    SmartPointer<ResultSet> count = connection->execute("SELECT count(*), max(id_suits) FROM lookup_suits_omaha;");
    if (!count || !count->next() || count->getInt(0) <= 0)
        return;
    nextSuitsId.store(count->getInt(1) + 1);
    suitsLoaded.reserve(static_cast<size_t>(std::max(10, count->getInt(0))));
    SmartPointer<ResultSet> rows =
        connection->execute("SELECT id_suits, suits FROM lookup_suits_omaha ORDER BY id_suits ASC;");
    while (rows && rows->next())
        suitsLoaded.push_back({rows->getInt(0), rows->getString(1)});
}

int DatabaseVariables::getActionID(const wxString& pattern)
{
    if (pattern.IsEmpty())
        return 0;
    std::lock_guard<std::recursive_mutex> guard(cachesLock);
    for (const auto* list : {&actionsCreated, &actionsLoaded})
    {
        for (const action_info& action : *list)
        {
            if (action.action == pattern)
                return action.id;
        }
    }
    action_info action;
    action.id = nextActionId.fetch_add(1);
    action.action = pattern;
    actionsCreated.push_back(action);
    queueExecute(generateSQL(action));
    return action.id;
}

int DatabaseVariables::getSuitsID(const wxString& pattern)
{
    if (pattern.IsEmpty())
        return 0;
    std::lock_guard<std::recursive_mutex> guard(cachesLock);
    for (const auto* list : {&suitsCreated, &suitsLoaded})
    {
        for (const suits_info& suits : *list)
        {
            if (suits.suits == pattern)
                return suits.id;
        }
    }
    suits_info suits;
    suits.id = nextSuitsId.fetch_add(1);
    suits.suits = pattern;
    suitsCreated.push_back(suits);
    queueExecute(generateSQL(suits));
    return suits.id;
}

// Patterns are built by the writer from a fixed set of letters and never hold a quote.
wxString DatabaseVariables::generateSQL(const action_info& action)
{
    return wxString::Format("INSERT INTO lookup_actions VALUES (%d, '%s');", action.id, action.action);
}

wxString DatabaseVariables::generateSQL(const suits_info& suits)
{
    return wxString::Format("INSERT INTO lookup_suits_omaha VALUES (%d, '%s');", suits.id, suits.suits);
}
