/*
 * Keeps reports and the changed statistic lists that override them, split between a base and a
 * custom set, and reads and writes both kinds of record in the report files. Readers take a
 * snapshot of the sets; edits run inside editReportSets and clone an array before changing it, so
 * that an earlier snapshot keeps its contents. An override stores its list with a signature of the
 * report's own list at that time. After addReport has changed a report, fixReportOverride compares
 * the signature and carries the override's removals and additions over to the new list.
 */
#include <array>

#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
using Report = StatManager::st_report;
using ReportOver = StatManager::st_reportover;

// The sets that hold reports, in look-up order.
template <typename SetsT>
auto reportSets(SetsT& sets)
{
    // Base comes before custom, so a base report or override hides a custom one of the same
    // section and name. As a template, the helper yields const pointers for readers and writable
    // ones for editors.
    return std::array{&sets.m_base, &sets.m_custom};
}

// The search goes on past a section of the right name that lacks the report, since the other set
// may have the section too. The result points into sets itself, not to a copy; null means not
// found.
const Report* findReport(const StatManager::Sets& sets, const wxString& section, const wxString& name)
{
    for (const Array<Section>* set : reportSets(sets))
        for (const Section& candidate : *set)
            if (candidate.m_name == section)
                for (const Report& report : candidate.m_reports)
                    if (report.m_name == name)
                        return &report;
    return nullptr;
}

const ReportOver* findOver(const Array<ReportOver>& list, const wxString& report)
{
    for (const ReportOver& over : list)
        if (over.m_report == report)
            return &over;
    return nullptr;
}

// Goes through sets and sections in the order findReport uses. editableOver must keep to it too,
// since fixReportOverride relies on both finding the same record.
const ReportOver* findOver(const StatManager::Sets& sets, const wxString& section, const wxString& report)
{
    for (const Array<Section>* set : reportSets(sets))
        for (const Section& candidate : *set)
            if (candidate.m_name == section)
                if (const ReportOver* over = findOver(candidate.m_reportOvers, report))
                    return over;
    return nullptr;
}

// The override found by the look-up rule, in lists of its own so that it can be changed.
ReportOver* editableOver(StatManager::Sets& sets, const wxString& section, const wxString& report)
{
    // Walks by index because the arrays are replaced by clones midway; a clone keeps the order, so
    // i and k still fit.
    for (Array<Section>* set : reportSets(sets))
        for (int i = 0; i < set->getCount(); ++i)
        {
            if ((*set)[i].m_name != section)
                continue;
            const Array<ReportOver>& overs = (*set)[i].m_reportOvers;
            for (int k = 0; k < overs.getCount(); ++k)
                if (overs[k].m_report == report)
                {
                    *set = cloneArray(*set);
                    // Cloning the outer array is not enough: the list inside the section is cloned
                    // as well, or the change would reach readers through a shared inner list.
                    Section& own = (*set)[i];
                    own.m_reportOvers = cloneArray(own.m_reportOvers);
                    return &own.m_reportOvers[k];
                }
        }
    return nullptr;
}

// The list {A, B} gives "A", tab, "B", tab. Order counts, so even a reordering of the report's
// list changes the signature. Names must hold no tab, as splitTabs cuts there.
wxString signature(const Array<wxString>& stats)
{
    wxString text;
    for (const wxString& name : stats)
        text += name + "\t";
    return text;
}

bool contains(const Array<wxString>& list, const wxString& name)
{
    for (const wxString& item : list)
        if (item == name)
            return true;
    return false;
}

// Undoes signature: the tab after the last name ends the text without adding an empty name, and an
// empty text gives an empty list.
Array<wxString> splitTabs(const wxString& text)
{
    Array<wxString> names;
    size_t from = 0;
    while (from < text.length())
    {
        const size_t tab = text.find('\t', from);
        const size_t end = tab == wxString::npos ? text.length() : tab;
        names.add(text.Mid(from, end - from));
        from = end + 1;
    }
    return names;
}

// The report's own list with the override's removals taken out and its additions last.
Array<wxString> carryOver(const Array<wxString>& current, const ReportOver& over)
{
    // With stored base {A, B, C}, override {A, C, D} and current list {A, B, C, E}, B counts as
    // removed and D as added: the result is {A, C, E, D}. The order is the report's, not the
    // override's.
    const Array<wxString> old = splitTabs(over.m_baseStats);
    Array<wxString> list = cloneArray(current);
    for (const wxString& name : old)
        if (!contains(over.m_stats, name))
            for (int i = 0; i < list.getCount(); ++i)
                if (list[i] == name)
                {
                    list.removeAt(i);
                    break;
                }
    for (const wxString& name : over.m_stats)
        if (!contains(old, name))
            list.add(name);
    return list;
}

// ---- the report files' records -----------------------------------------------------------

void writeStrings(wxSerialize& stream, const Array<wxString>& list)
{
    stream << list.getCount();
    for (const wxString& item : list)
    {
        stream.EnterObject();
        stream << item;
        stream.LeaveObject();
    }
}

Array<wxString> readStrings(wxSerialize& stream)
{
    Array<wxString> list;
    // A stream that fails midway ends the loop with a partial list, which may include the item
    // whose read failed. The callers that load records therefore test IsOk before they keep one.
    const int count = readRecordCount(stream, "report file", 2);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        wxString item;
        stream.EnterObject();
        stream >> item;
        stream.LeaveObject();
        list.add(item);
    }
    return list;
}

template <typename Pair>
void writePairs(wxSerialize& stream, const Array<Pair>& list, wxString Pair::*first, wxString Pair::*second)
{
    // The member pointers let order-by entries and overrides share one form: a count, then the two
    // strings of a pair in an object of its own. readPairs must be given them in the same order,
    // or the strings would change places.
    stream << list.getCount();
    for (const Pair& item : list)
    {
        stream.EnterObject();
        stream << item.*first << item.*second;
        stream.LeaveObject();
    }
}

template <typename Pair>
Array<Pair> readPairs(wxSerialize& stream, wxString Pair::*first, wxString Pair::*second)
{
    Array<Pair> list;
    const int count = readRecordCount(stream, "report file", 2);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        Pair item;
        stream.EnterObject();
        stream >> item.*first >> item.*second;
        stream.LeaveObject();
        list.add(item);
    }
    return list;
}

// Fields came with later versions of the files; a stream of an older version lacks them.
constexpr uint32_t kVersionSummary = 1002;
constexpr uint32_t kVersionFilterSimple = 1003;
constexpr uint32_t kVersionOverrides = 1003;

// Field order and version tests must match readReport exactly, since nothing in the stream names
// the fields. The temporary and built-in marks and the two values are not stored.
void writeReport(wxSerialize& stream, const Report& report)
{
    stream.EnterObject();
    stream << report.m_section << report.m_name << report.m_description << report.m_activePlayer;
    if (stream.GetVersion() >= kVersionSummary)
        stream << report.m_summary;
    if (stream.GetVersion() >= kVersionFilterSimple)
        stream << report.m_filterSimple;
    writeStrings(stream, report.m_stats);
    writeStrings(stream, report.m_filters);
    writeStrings(stream, report.m_groupBy);
    writePairs(stream, report.m_orderBy, &StatManager::st_orderby::m_stat, &StatManager::st_orderby::m_direction);
    writePairs(stream, report.m_overrides, &StatManager::st_override::m_type, &StatManager::st_override::m_value);
    stream.LeaveObject();
}

Report readReport(wxSerialize& stream, bool customised)
{
    Report report;
    stream.EnterObject();
    stream >> report.m_section >> report.m_name >> report.m_description >> report.m_activePlayer;
    // For an older stream the report keeps the default that st_report gives this field.
    if (stream.GetVersion() >= kVersionSummary)
        stream >> report.m_summary;
    if (stream.GetVersion() >= kVersionFilterSimple)
        stream >> report.m_filterSimple;
    report.m_stats = readStrings(stream);
    report.m_filters = readStrings(stream);
    report.m_groupBy = readStrings(stream);
    report.m_orderBy =
        readPairs(stream, &StatManager::st_orderby::m_stat, &StatManager::st_orderby::m_direction);
    report.m_overrides =
        readPairs(stream, &StatManager::st_override::m_type, &StatManager::st_override::m_value);
    stream.LeaveObject();
    // The set being read decides this, as the file does not record it.
    report.m_builtIn = !customised;
    return report;
}
} // namespace

// ---- accessors ----------------------------------------------------------------------------

Array<wxString> StatManager::getReports(const wxString& section) const
{
    // Temporary reports are left out of the names listed here, yet getReport still finds them.
    SetsPtr sets = snapshot();
    Array<wxString> names;
    for (const Array<st_section>* set : reportSets(*sets))
        for (const st_section& candidate : *set)
            if (candidate.m_name == section)
                for (const st_report& report : candidate.m_reports)
                    if (!report.m_temporary)
                        names.add(report.m_name);
    return names;
}

bool StatManager::containsReport(const wxString& section, const wxString& report) const
{
    return getReport(section, report) != nullptr;
}

const StatManager::st_report* StatManager::getReport(const wxString& section, const wxString& report) const
{
    return findReport(*snapshot(), section, report);
}

// The snapshot stays in a local until the field has been copied out, so an edit meanwhile cannot
// take the record away. Lists are cloned, which leaves the caller free to change its copy.
#define VN_REPORT_FIELD(Getter, Type, copy, missing)                                                                 \
    Type StatManager::Getter(const wxString& section, const wxString& report) const                                  \
    {                                                                                                                \
        SetsPtr sets = snapshot();                                                                                   \
        const st_report* found = findReport(*sets, section, report);                                                 \
        return found ? copy : missing;                                                                               \
    }
// The last argument answers for an unknown report: active player and summary then count as true,
// protection as false.
VN_REPORT_FIELD(getReportDesc, wxString, found->m_description, wxString())
VN_REPORT_FIELD(getReportFilters, Array<wxString>, cloneArray(found->m_filters), Array<wxString>())
VN_REPORT_FIELD(getReportGroupBy, Array<wxString>, cloneArray(found->m_groupBy), Array<wxString>())
VN_REPORT_FIELD(getReportOrderBy, Array<StatManager::st_orderby>, cloneArray(found->m_orderBy),
                Array<st_orderby>())
VN_REPORT_FIELD(getReportOverride, Array<StatManager::st_override>, cloneArray(found->m_overrides),
                Array<st_override>())
VN_REPORT_FIELD(getReportActivePlayer, bool, found->m_activePlayer, true)
VN_REPORT_FIELD(getReportSummary, bool, found->m_summary, true)
VN_REPORT_FIELD(getReportFilterSimple, wxString, found->m_filterSimple, wxString())
VN_REPORT_FIELD(getReportProtected, bool, found->m_builtIn, false)
#undef VN_REPORT_FIELD

const StatManager::st_reportover* StatManager::getReportOver(const wxString& section, const wxString& report) const
{
    return findOver(*snapshot(), section, report);
}

// Differs from getReportOver in the custom sections only, where m_reportOversAdjusted is searched
// in place of m_reportOvers.
const StatManager::st_reportover* StatManager::getReportOverAdjusted(const wxString& section,
                                                                      const wxString& report) const
{
    SetsPtr sets = snapshot();
    for (const st_section& candidate : sets->m_base)
        if (candidate.m_name == section)
            if (const st_reportover* over = findOver(candidate.m_reportOvers, report))
                return over;
    for (const st_section& candidate : sets->m_custom)
        if (candidate.m_name == section)
            if (const st_reportover* over = findOver(candidate.m_reportOversAdjusted, report))
                return over;
    return nullptr;
}

// The first source that applies wins: the adjusted override, the plain override, then the report's
// own list. With both flags false the result is the list as the report defines it; when nothing is
// found it is empty.
Array<wxString> StatManager::getReportStats(const wxString& section, const wxString& report, bool useOverride,
                                            bool useAdjusted) const
{
    if (useAdjusted)
        if (const st_reportover* over = getReportOverAdjusted(section, report))
            return cloneArray(over->m_stats);
    SetsPtr sets = snapshot();
    if (useOverride)
        if (const st_reportover* over = findOver(*sets, section, report))
            return cloneArray(over->m_stats);
    const st_report* found = findReport(*sets, section, report);
    return found ? cloneArray(found->m_stats) : Array<wxString>();
}

// ---- editing ------------------------------------------------------------------------------

void StatManager::addReport(const wxString& section, const wxString& name, const wxString& description,
                            const Array<wxString>& stats, const Array<wxString>& filters, bool activePlayer,
                            const Array<st_orderby>& orderBy, const Array<st_override>& overrides, bool summary,
                            const wxString& filterSimple, bool builtIn, bool temporary, int32_t value1,
                            int32_t value2)
{
    // The report is replaced in place if the chosen set already has that section and name,
    // otherwise it is added. builtIn picks the set, so a custom report does not overwrite a base
    // one.
    clearStatTypes();
    bool updatedBuiltIn = false;
    editReportSets([&](Sets& sets) {
        Array<st_section>& target = builtIn ? sets.m_base : sets.m_custom;
        // Group-by and the temporary mark are not set here, so an update leaves the existing ones
        // as they are.
        auto fill = [&](st_report& report) {
            report.m_description = description;
            report.m_stats = cloneArray(stats);
            report.m_filters = cloneArray(filters);
            report.m_orderBy = cloneArray(orderBy);
            report.m_overrides = cloneArray(overrides);
            report.m_activePlayer = activePlayer;
            report.m_summary = summary;
            report.m_filterSimple = filterSimple;
            report.m_builtIn = builtIn;
            report.m_value1 = value1;
            report.m_value2 = value2;
        };
        for (int i = 0; i < target.getCount(); ++i)
        {
            if (target[i].m_name != section)
                continue;
            const Array<st_report>& reports = target[i].m_reports;
            for (int k = 0; k < reports.getCount(); ++k)
                if (reports[k].m_name == name)
                {
                    // The outer array is cloned first, then the inner list of that clone. The
                    // reports reference above belongs to the old array and must not be used after
                    // this.
                    target = cloneArray(target);
                    target[i].m_reports = cloneArray(target[i].m_reports);
                    fill(target[i].m_reports[k]);
                    updatedBuiltIn = builtIn;
                    return;
                }
        }
        st_report report;
        report.m_section = section;
        report.m_name = name;
        report.m_temporary = temporary;
        fill(report);
        // One clone of the outer array serves all sections of this name. Without a matching
        // section the report is added nowhere, since no section is created here.
        bool cloned = false;
        for (int i = 0; i < target.getCount(); ++i)
            if (target[i].m_name == section)
            {
                if (!cloned)
                    target = cloneArray(target);
                cloned = true;
                target[i].m_reports = cloneArray(target[i].m_reports);
                target[i].m_reports.add(report);
            }
    });
    // A type computed meanwhile from the sets before this edit is not kept.
    clearStatTypes();
    // A shipped report naming statistics its section lacks is kept as given, but said.
    if (updatedBuiltIn)
        for (const wxString& stat : stats)
            if (!getStat(section, stat))
                logMessage("StatManager::addReport", "Stat missing: [" + section + "] " + stat);
    // Has to follow the edit, as it compares a stored override with the list the report now has.
    fixReportOverride(section, name);
}

void StatManager::remReport(const wxString& section, const wxString& report)
{
    // Custom comes first here, the reverse of the look-up order, and one report is removed per
    // call: if both sets have the name, the base one remains. A statistic override for the report
    // stays stored.
    editReportSets([&](Sets& sets) {
        for (Array<st_section>* set : {&sets.m_custom, &sets.m_base})
            for (int i = 0; i < set->getCount(); ++i)
            {
                if ((*set)[i].m_name != section)
                    continue;
                const Array<st_report>& reports = (*set)[i].m_reports;
                for (int k = 0; k < reports.getCount(); ++k)
                    if (reports[k].m_name == report)
                    {
                        *set = cloneArray(*set);
                        (*set)[i].m_reports = cloneArray((*set)[i].m_reports);
                        (*set)[i].m_reports.removeAt(k);
                        return;
                    }
            }
    });
}

void StatManager::setReportOverrideStats(const wxString& section, const wxString& report,
                                         const Array<wxString>& stats)
{
    // Both flags are false because the signature below has to describe the report's own list, not
    // an override already in force.
    const Array<wxString> base = getReportStats(section, report, false, false);
    // Hidden statistics that lead the report's list (a limit identifier and the like)
    // are what its query needs whatever the user picks.
    Array<wxString> list;
    for (const wxString& name : base)
    {
        // Only the leading run counts: with base {_Limit, Player, _X} and the pick {PFR}, the list
        // becomes {_Limit, PFR}.
        if (!name.StartsWith("_"))
            break;
        list.add(name);
    }
    for (const wxString& name : stats)
        list.add(name);
    const wxString baseStats = signature(base);
    editReportSets([&](Sets& sets) {
        // An override already there is changed where it stands, in either set. A new one goes into
        // the first custom section of that name; if there is none, nothing is stored.
        if (st_reportover* over = editableOver(sets, section, report))
        {
            over->m_baseStats = baseStats;
            over->m_stats = list;
            return;
        }
        for (int i = 0; i < sets.m_custom.getCount(); ++i)
            if (sets.m_custom[i].m_name == section)
            {
                sets.m_custom = cloneArray(sets.m_custom);
                st_section& own = sets.m_custom[i];
                own.m_reportOvers = cloneArray(own.m_reportOvers);
                own.m_reportOvers.add(st_reportover{section, report, baseStats, list});
                return;
            }
    });
}

void StatManager::remReportOverrideStats(const wxString& section, const wxString& report)
{
    // Only custom sections are searched, so an override in the base set stays in force.
    editReportSets([&](Sets& sets) {
        bool cloned = false;
        for (int i = 0; i < sets.m_custom.getCount(); ++i)
        {
            if (sets.m_custom[i].m_name != section)
                continue;
            const Array<st_reportover>& overs = sets.m_custom[i].m_reportOvers;
            for (int k = 0; k < overs.getCount(); ++k)
                if (overs[k].m_report == report)
                {
                    if (!cloned)
                        sets.m_custom = cloneArray(sets.m_custom);
                    cloned = true;
                    st_section& own = sets.m_custom[i];
                    own.m_reportOvers = cloneArray(own.m_reportOvers);
                    own.m_reportOvers.removeAt(k);
                    // Leaves the inner loop only, so another section of the same name is still
                    // searched. Going on here would read overs, which belongs to the array from
                    // before the clone.
                    break;
                }
        }
    });
}

// Rebases an override when the report's list has changed since the override was stored. One whose
// signature still matches is left alone, so a repeated call changes nothing.
void StatManager::fixReportOverride(const wxString& section, const wxString& report)
{
    editReportSets([&](Sets& sets) {
        const st_report* found = findReport(sets, section, report);
        const Array<wxString> current = found ? found->m_stats : Array<wxString>();
        const wxString text = signature(current);
        const st_reportover* over = findOver(sets, section, report);
        if (!over || over->m_baseStats == text)
            return;
        // Worked out before editableOver runs, because that call replaces the arrays that over and
        // found point into.
        const Array<wxString> list = carryOver(current, *over);
        st_reportover* own = editableOver(sets, section, report);
        // No null test is needed: findOver has just found the record by the same look-up rule.
        own->m_stats = list;
        own->m_baseStats = text;
    });
}

// ---- the report files ---------------------------------------------------------------------

void StatManager::serializeReports(wxSerialize& stream, Array<st_section>& sections, bool customised)
{
    if (stream.IsStoring())
    {
        // The reader takes exactly this many records, so the count must leave out the same
        // temporary reports that the writing loop skips.
        int count = 0;
        for (const st_section& section : sections)
            for (const st_report& report : section.m_reports)
                count += report.m_temporary ? 0 : 1;
        stream.EnterObject();
        stream << count;
        for (const st_section& section : sections)
            for (const st_report& report : section.m_reports)
                if (!report.m_temporary)
                    writeReport(stream, report);
        stream.LeaveObject();
        return;
    }
    // The sections may be shared with a generation that readers hold: the read fills
    // records of its own.
    sections = cloneArray(sections);
    // Reading replaces the reports but keeps the sections. Assigning a new list, rather than
    // emptying the old one, leaves a list that readers share as it was.
    for (st_section& section : sections)
        section.m_reports = Array<st_report>();
    stream.EnterObject();
    const int count = readRecordCount(stream, "report file", 2);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        const st_report report = readReport(stream, customised);
        // A record cut short is dropped, while those read before it stay.
        if (!stream.IsOk())
            break;
        // The section must exist already; a report that names an unknown one is read past and
        // dropped.
        if (st_section* section = findSection(sections, report.m_section))
            section->m_reports.add(report);
    }
    stream.LeaveObject();
}

// Stores and loads the m_reportOvers lists alone; m_reportOversAdjusted is not written. For a
// stream older than kVersionOverrides nothing is read or written, as such a stream has no block
// for them.
void StatManager::serializeReportOvers(wxSerialize& stream, Array<st_section>& sections)
{
    if (stream.GetVersion() < kVersionOverrides)
        return;
    if (stream.IsStoring())
    {
        int count = 0;
        for (const st_section& section : sections)
            count += section.m_reportOvers.getCount();
        stream.EnterObject();
        stream << count;
        for (const st_section& section : sections)
            for (const st_reportover& over : section.m_reportOvers)
            {
                stream.EnterObject();
                stream << over.m_section << over.m_report << over.m_baseStats;
                writeStrings(stream, over.m_stats);
                stream.LeaveObject();
            }
        stream.LeaveObject();
        return;
    }
    sections = cloneArray(sections);
    // Unlike reports, overrides are added to those already there, so the lists are cloned and not
    // emptied. findOver takes the first match, so a record already present hides one read later
    // for the same report.
    for (st_section& section : sections)
        section.m_reportOvers = cloneArray(section.m_reportOvers);
    stream.EnterObject();
    const int count = readRecordCount(stream, "report file", 2);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        st_reportover over;
        stream.EnterObject();
        stream >> over.m_section >> over.m_report >> over.m_baseStats;
        over.m_stats = readStrings(stream);
        stream.LeaveObject();
        if (!stream.IsOk())
            break;
        if (st_section* section = findSection(sections, over.m_section))
            section->m_reportOvers.add(over);
    }
    stream.LeaveObject();
}

// Compares two st_stat records by name, with a negative, zero or positive result as qsort expects.
// Names that differ only in case count as equal here; cmpStatsCase tells them apart.
int StatManager::cmpStats(const void* first, const void* second)
{
    return static_cast<const st_stat*>(first)->m_name.CmpNoCase(static_cast<const st_stat*>(second)->m_name);
}

int StatManager::cmpStatsCase(const void* first, const void* second)
{
    return static_cast<const st_stat*>(first)->m_name.Cmp(static_cast<const st_stat*>(second)->m_name);
}
