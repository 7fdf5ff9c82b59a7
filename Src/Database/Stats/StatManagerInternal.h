#pragma once

#include <mutex>
#include <vector>

#include "Database/Stats/StatManager.h"

// What the catalogue's files share: the section lookups over one generation of the sets,
// the copy-on-write helpers of the edits, and the guard that stops reference cycles.
namespace StatManagerDetail
{
using Section = StatManager::st_section;

// The first section of that exact name, or null.
const Section* findSection(const Array<Section>& set, const wxString& name);
// The same, for a set that the caller is rebuilding.
Section* findSection(Array<Section>& set, const wxString& name);

// A list with items of its own (Array copies share their items).
template <typename T>
Array<T> cloneArray(const Array<T>& source)
{
    Array<T> copy;
    for (const T& item : source)
        copy.add(item);
    return copy;
}

// The column by binary search over the section's list sorted ignoring case.
const StatManager::st_column* findColumn(const Section& section, const wxString& name);

// The sets in the order every lookup searches them.
inline const Array<Section>* const* lookupOrder(const StatManager::Sets& sets, const Array<Section>* (&out)[4])
{
    out[0] = &sets.m_base;
    out[1] = &sets.m_custom;
    out[2] = &sets.m_temporary;
    out[3] = &sets.m_external;
    return out;
}

const StatManager::st_stat* findStat(const StatManager::Sets& sets, const wxString& section, const wxString& name);
const StatManager::st_column* findColumn(const StatManager::Sets& sets, const wxString& section,
                                         const wxString& name);
const StatManager::st_variable* findVariable(const StatManager::Sets& sets, const wxString& section,
                                             const wxString& name);

// Whether the invalid-definitions list holds the name for the section.
inline bool isListedInvalid(const Array<StatManager::st_invalid>& invalid, const wxString& section,
                            const wxString& name)
{
    for (const StatManager::st_invalid& entry : invalid)
        if (entry.m_section == section && entry.m_name == name)
            return true;
    return false;
}

// Whether the one-character token is punctuation that the list walks pass over.
bool isSkippedToken(const wxString& token);

// The outer query that applies a tournament statement's aggregates once per tournament:
// head + inner statement + tail.
struct TourneyOuterQuery
{
    wxString head;
    wxString tail;
};
TourneyOuterQuery tourneyOuterQuery(const StatManager& stats, const wxString& section, const Array<wxString>& columns,
                                    const Array<wxString>& notes);
// Groups the inner statement by the per-tournament columns its select text names.
void addTourneyGrouping(const wxString& select, const wxString& join, const Array<wxString>& groupBy,
                        wxString& group);

// What the report query information and the query text share. The columns and
// variables a report's statistics, colour rules, filters and first format or colour
// override use, each once; statistics on `invalid` (when given) contribute nothing.
void collectReportColumns(const StatManager& stats, const wxString& section, const Array<wxString>& statList,
                          const Array<wxString>& filters, const Array<StatManager::st_override>& overrides,
                          const Array<StatManager::st_invalid>* invalid, bool colorConditions,
                          Array<wxString>& columns, Array<wxString>& variables);
// Puts every variable after those its expression uses: by token within `limit` scans, or
// by any occurrence of the name within `limit` swaps.
void orderVariables(const StatManager& stats, const wxString& section, Array<wxString>& variables, bool byToken,
                    int limit);
// The report's statement, split from its cache form into `cacheSql`. `columns` and
// `filters` lose what the statement takes out of them.
wxString reportSql(const StatManager& stats, const wxString& section, const wxString& report,
                   Array<wxString> columns, Array<wxString> filters, Array<StatManager::st_override>& overrides,
                   wxString& cacheSql);
// The text after `prefix` of the first ";" piece of a "name:settings" override value that
// begins with it, taken from the first override of the key that has such a piece.
wxString namedSetting(const Array<StatManager::st_override>& overrides, const wxString& key, const wxString& name,
                      const wxString& prefix);
// A column's or variable's summary and a column's group summary, by the report's
// overrides (read once by the caller) and the definition's own summary.
wxString selectSummary(const Array<StatManager::st_override>& overrides, const wxString& name,
                       const wxString& ownSummary);
wxString selectGroupSummary(const Array<StatManager::st_override>& overrides, const wxString& name);
// "_PlayerInfo" in front of the first statistic whose name does not begin with "_".
void insertPlayerInfo(Array<wxString>& statList);
// The items joined with ", ", as the average-summary list is written.
wxString commaList(const Array<wxString>& items);
// Display position and direction of each sort key ("3:desc 0:asc ").
wxString sortText(const Array<wxString>& statList, const Array<StatManager::st_orderby>& orderBy);
// The format with the statistic's colour rules for the HUD or the reports put in front;
// `value` is the statistic's value expression, for number formats.
wxString colorFormat(const StatManager& stats, const wxString& section, const wxString& value,
                     const Array<StatManager::st_color>& rules, const wxString& format, bool hud, int flags);
} // namespace StatManagerDetail

// The definitions being followed by one expansion or walk: a definition met again while
// it is being followed is a cycle. A walk reads one generation of the sets, in which each
// name leads to one record, so the records themselves tell definitions apart.
struct StatManager::Walk
{
    std::vector<const void*> active;

    bool enter(const void* record)
    {
        for (const void* item : active)
            if (item == record)
                return false;
        active.push_back(record);
        return true;
    }
    void leave() { active.pop_back(); }
};

template <typename Edit>
void StatManager::editSets(Edit edit)
{
    std::lock_guard<std::mutex> editing(m_editLock);
    auto next = std::make_shared<Sets>(*snapshot());
    next->m_derived = std::make_shared<Derived>();
    edit(*next);
    std::lock_guard<std::mutex> lock(m_setsLock);
    m_sets = std::move(next);
}

template <typename Edit>
void StatManager::editReportSets(Edit edit)
{
    std::lock_guard<std::mutex> editing(m_editLock);
    auto next = std::make_shared<Sets>(*snapshot());
    edit(*next);
    std::lock_guard<std::mutex> lock(m_setsLock);
    m_sets = std::move(next);
}

namespace StatManagerDetail
{
// The set with a list of sections of its own, and in it the section of that name (null
// when there is none), ready to have one of its lists rebuilt.
inline Section* editableSection(Array<Section>& set, const wxString& name)
{
    set = cloneArray(set);
    return findSection(set, name);
}
} // namespace StatManagerDetail
