/*
 * Creates queries by name and keeps those requested with useCache in a list that later requests
 * share. getQuery looks in the list, builds the query on a miss and then adds it. The mutex guards
 * the list only and is not held during construction. Failures come back as a null pointer with the
 * reason in `error`.
 */
#include "Database/Query/QueryManager.h"

#include <exception>

#include "Core/Log.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryInternal.h"
#include "Database/Stats/StatManager.h"

QueryManager* QueryManager::inst()
{
    static QueryManager instance;
    return &instance;
}

wxString QueryManager::buildQuery(const wxString&)
{
    return wxString();
}

SmartPointer<Query> QueryManager::getQuery(const wxString& name, wxString& error, bool useCache, bool hud,
                                           int flags)
{
    if (useCache)
    {
        wxMutexLocker lock(m_mutex);
        for (const cache_entry& entry : m_cache)
        {
            if (entry.name == name)
                return entry.query;
        }
    }

    SmartPointer<Query> query;
    try
    {
        const int slash = name.Find('/');
        // "Cash/Totals" is split at its first slash into section and report. If StatManager does
        // not know that report, the whole name is passed to the other constructor.
        if (slash != wxNOT_FOUND)
        {
            const wxString section = name.Left(static_cast<size_t>(slash));
            const wxString report = name.Mid(static_cast<size_t>(slash + 1));
            if (StatManager::inst()->containsReport(section, report))
                query = new Query(section, report, hud, flags, nullptr);
        }
        if (!query)
            query = new Query(name);
    }
    catch (const std::exception& e)
    {
        error = "Unable to load Query. Reason: " + QueryInternal::exceptionMessage(e);
        logMessage("QueryManager", "Error: " + error);
        return SmartPointer<Query>();
    }
    catch (...)
    {
        error = "Unable to load Query. Reason: Unknown Exception Occurred";
        logMessage("QueryManager", "Error: " + error);
        return SmartPointer<Query>();
    }

    if (useCache)
    {
        wxMutexLocker lock(m_mutex);
        // The key is the name the query reports for itself, so that is the name later lookups and
        // clearQuery must use.
        m_cache.add(cache_entry{query->getName(), query});
    }
    return query;
}

void QueryManager::clearQuery(const wxString& name)
{
    wxMutexLocker lock(m_mutex);
    for (int i = 0; i < m_cache.getCount(); ++i)
    {
        if (m_cache[i].name == name)
        {
            // Removing shifts the later entries, so the loop ends here; at most one entry goes per
            // call.
            m_cache.removeAt(i);
            return;
        }
    }
}

void QueryManager::stopAllQueries()
{
    logMessage("QueryManager", "Stopping All Queries");
    wxMutexLocker lock(m_mutex);
    for (cache_entry& entry : m_cache)
    {
        // Only the low 32 bits of the address are logged, because "%08X" takes an unsigned int.
        if (entry.query->isExecuting())
            logMessage("QueryManager",
                       wxString::Format("Stopping Query: [%08X]",
                                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry.query.get()) & 0xFFFFFFFFu)));
        entry.query->reset();
        entry.query.release();
    }
    m_cache.release();
}
