#pragma once

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Query;

// The keeper of the program's shared queries: a query asked for by name is built on the
// first request (from a report of the statistic catalogue for "section/report", from a
// query definition otherwise) and shared by every later request of that name. The cache
// is also the list of queries the program stops when it exits.
//
// Threading: any thread. m_mutex guards the cache only and is never held while a query is
// built; the manager's lock comes before a query's lock (stopAllQueries resets queries
// with it held) and no query operation takes the manager's lock.
class QueryManager
{
public:
    struct cache_entry
    {
        // The name the query reported when it was built.
        wxString name;
        SmartPointer<Query> query;
    };

    static QueryManager* inst();

    // A cached or newly built query, or an empty pointer with `error` set. Never throws.
    // `hud` and `flags` reach a report query's construction; query definitions ignore them.
    SmartPointer<Query> getQuery(const wxString& name, wxString& error, bool useCache, bool hud, int flags);
    // Drops the first cached query of that name, so that the next request builds it again.
    void clearQuery(const wxString& name);
    // Resets every cached query (cancelling background runs) and empties the cache. At exit.
    void stopAllQueries();

    // The query definition of a report definition text. Report definitions given as text
    // are not converted: every text gives the empty text, which the query parser then
    // rejects as a document it cannot load.
    static wxString buildQuery(const wxString& reportDefinition);

    QueryManager(const QueryManager&) = delete;
    QueryManager& operator=(const QueryManager&) = delete;

private:
    QueryManager() = default;

    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    Array<cache_entry> m_cache;
};
