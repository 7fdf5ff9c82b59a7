#include "Database/Stats/StatManager.h"

#include <cstring>

#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

std::recursive_mutex StatManager::m_csSaveLoad;
Signal_1<SmartPointer<Connection>> StatManager::sm_sigCacheRebuilt;

namespace
{
StatManager* g_global = nullptr;

} // namespace

namespace StatManagerDetail
{
const Section* findSection(const Array<Section>& set, const wxString& name)
{
    for (const Section& section : set)
        if (section.m_name == name)
            return &section;
    return nullptr;
}

Section* findSection(Array<Section>& set, const wxString& name)
{
    for (Section& section : set)
        if (section.m_name == name)
            return &section;
    return nullptr;
}

const StatManager::st_column* findColumn(const Section& section, const wxString& name)
{
    const Array<StatManager::st_column>& columns = section.m_columns;
    int low = 0;
    int high = columns.getCount() - 1;
    while (high - low > 1)
    {
        const int middle = (low + high) / 2;
        const int cmp = columns[middle].m_name.CmpNoCase(name);
        if (cmp == 0)
            return &columns[middle];
        if (cmp < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    for (int i = low; i <= high; ++i)
        if (columns[i].m_name.CmpNoCase(name) == 0)
            return &columns[i];
    return nullptr;
}

const StatManager::st_stat* findStat(const StatManager::Sets& sets, const wxString& section, const wxString& name)
{
    const Array<Section>* order[4];
    lookupOrder(sets, order);
    for (const Array<Section>* set : order)
        if (const Section* found = findSection(*set, section))
            for (const StatManager::st_stat& stat : found->m_stats)
                if (stat.m_name == name)
                    return &stat;
    return nullptr;
}

const StatManager::st_column* findColumn(const StatManager::Sets& sets, const wxString& section,
                                         const wxString& name)
{
    // Columns live in the first three sets only.
    for (const Array<Section>* set : {&sets.m_base, &sets.m_custom, &sets.m_temporary})
        if (const Section* found = findSection(*set, section))
            if (const StatManager::st_column* column = findColumn(*found, name))
                return column;
    return nullptr;
}

const StatManager::st_variable* findVariable(const StatManager::Sets& sets, const wxString& section,
                                             const wxString& name)
{
    for (const Array<Section>* set : {&sets.m_base, &sets.m_custom, &sets.m_temporary})
        if (const Section* found = findSection(*set, section))
            for (const StatManager::st_variable& variable : found->m_variables)
                if (variable.m_name.CmpNoCase(name) == 0)
                    return &variable;
    return nullptr;
}

bool isSkippedToken(const wxString& token)
{
    if (token.length() != 1)
        return false;
    switch (static_cast<wchar_t>(token[0].GetValue()))
    {
    case ' ': case '*': case '+': case ',': case '-': case '<': case '=': case '>': case '[': case ']':
        return true;
    default:
        return false;
    }
}
} // namespace StatManagerDetail

StatManager* StatManager::inst()
{
    // The alias, purge and limit operations below the statistics layer reach the cache
    // of the process-wide catalogue through these hooks; private catalogues own no cache.
    static StatManager* instance = [] {
        static StatManager global("Global");
        g_global = &global;
        DataMaintenanceHooks::setCacheMergePlayers(
            [](SmartPointer<Connection> connection, int into, int from, wxString& error) {
                return StatManager::inst()->cacheMergePlayers(connection, into, from, error);
            });
        DataMaintenanceHooks::setCacheUpdate([](SmartPointer<Connection> connection, bool tournament,
                                                wxString& error, Array<int> players, Array<int> weeks) {
            return StatManager::inst()->cacheUpdate(connection, tournament, error, players, weeks);
        });
        return &global;
    }();
    return instance;
}

StatManager::StatManager(const char* owner)
    : m_sets(std::make_shared<Sets>())
    , m_owner(owner)
{
    m_slots.addSlot(sm_sigCacheRebuilt.connect(
        new Slot_1_MemFunc<StatManager, SmartPointer<Connection>>(&sm_sigCacheRebuilt, this, &StatManager::cacheRebuilt)));
    auto& activated = ConnectionManager::inst()->databaseChanged();
    m_slots.addSlot(activated.connect(
        new Slot_2_MemFunc<StatManager, wxString const&, wxString const&>(&activated, this, &StatManager::databaseChanged)));
}

StatManager::~StatManager()
{
    m_slots.disconnectAll();
    if (this == g_global)
    {
        DataMaintenanceHooks::setCacheMergePlayers(DataMaintenanceHooks::CacheMergePlayersFn());
        DataMaintenanceHooks::setCacheUpdate(DataMaintenanceHooks::CacheUpdateFn());
        g_global = nullptr;
    }
}

StatManager::SetsPtr StatManager::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_setsLock);
    return m_sets;
}

void StatManager::installSets(const Array<st_section>& base, const Array<st_section>& custom,
                              const Array<st_section>& external)
{
    editSets([&](Sets& sets) {
        sets.m_base = base;
        sets.m_custom = custom;
        sets.m_external = external;
        if (sets.m_temporary.isEmpty())
        {
            Array<st_section> temporary;
            for (const st_section& section : base)
            {
                st_section empty;
                empty.m_name = section.m_name;
                empty.m_name2 = section.m_name2;
                temporary.add(empty);
            }
            sets.m_temporary = temporary;
        }
    });
}

Array<StatManager::st_section> StatManager::getBaseSet() const { return snapshot()->m_base; }
Array<StatManager::st_section> StatManager::getCustomSet() const { return snapshot()->m_custom; }
Array<StatManager::st_section> StatManager::getTemporarySet() const { return snapshot()->m_temporary; }
Array<StatManager::st_section> StatManager::getExternalSet() const { return snapshot()->m_external; }

void StatManager::clearStatTypes()
{
    std::lock_guard<std::mutex> lock(m_statTypesLock);
    m_statTypes.clear();
    ++m_statTypesGeneration;
}

void StatManager::disconnectSignals()
{
    m_slots.disconnectAll();
}

void StatManager::databaseChanged(const wxString&, const wxString&)
{
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection = manager->getConnectionWait(manager->getActiveDatabase(), error, "", true);
    if (!connection)
    {
        logMessage("StatManager", "Error: Unable to get connection: " + error);
        return;
    }
    loadDatabaseTableFields(connection);
}

void StatManager::cacheRebuilt(SmartPointer<Connection> connection)
{
    loadDatabaseTableFields(connection);
    loadStats();
}

void StatManager::loadDatabaseTableFields(SmartPointer<Connection> connection)
{
    {
        std::lock_guard<std::mutex> lock(m_tableFieldsLock);
        m_tableFields.clear();
    }
    for (const char* table : {"cash_cache", "cash_custom_cache", "tourney_cache", "tourney_custom_cache"})
        loadDatabaseTableFields(connection, table);
}

void StatManager::loadDatabaseTableFields(SmartPointer<Connection> connection, const wxString& table)
{
    wxString error = "no connection";
    SmartPointer<ResultSet> rows;
    if (connection)
    {
        error.clear();
        rows = connection->execute("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                   "'public' AND table_name = E'" +
                                       wxString(table).Lower() + "' ORDER BY ordinal_position",
                                   error, nullptr);
    }
    if (!rows)
    {
        logMessage("StatManager", "Error: Failed to load fields for " + table + ": " + error);
        return;
    }
    Array<wxString> fields;
    while (rows->next())
        fields.add(rows->getString(0));
    std::lock_guard<std::mutex> lock(m_tableFieldsLock);
    m_tableFields[table] = fields;
}

std::map<wxString, Array<wxString>> StatManager::getTableFields() const
{
    std::lock_guard<std::mutex> lock(m_tableFieldsLock);
    return m_tableFields;
}

const StatManager::st_stat* StatManager::getStat(const wxString& section, const wxString& name) const
{
    return findStat(*snapshot(), section, name);
}

wxString StatManager::getStatValue(const wxString& section, const wxString& name) const
{
    const st_stat* stat = getStat(section, name);
    return stat ? stat->m_value : wxString();
}

Array<wxString> StatManager::getStats(const wxString& section, bool all) const
{
    SetsPtr sets = snapshot();
    Array<wxString> names;
    if (const st_section* base = findSection(sets->m_base, section))
        for (const st_stat& stat : base->m_stats)
            if (!stat.m_temporary && (all || !stat.m_name.StartsWith("_")))
                names.add(stat.m_name);
    for (const Array<st_section>* set : {&sets->m_custom, &sets->m_external})
        if (const st_section* found = findSection(*set, section))
            for (const st_stat& stat : found->m_stats)
                if (!stat.m_temporary)
                    names.add(stat.m_name);
    return names;
}

Array<wxString> StatManager::getCategories(const wxString& section) const
{
    SetsPtr sets = snapshot();
    Array<wxString> names;
    for (const st_section& found : sets->m_base)
        if (found.m_name == section)
            for (const st_category& category : found.m_categories)
                names.add(category.m_name);
    return names;
}
