// The record blocks of the definition files and exchange files, and the conversions of
// what older versions of those files hold.
#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <vector>

#include <wx/filefn.h>
#include <wx/icon.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Serialize.h"
#include "Database/Stats/StatManagerFilesInternal.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;
using StatManagerFiles::lessColumn;
using StatManagerFiles::lessStat;

namespace
{
// Items and meanings that came with later versions of the files.
constexpr uint32_t kVersionImportDetails = 1005;
// The constants marked as a last version are tested with <=, the others with >= as the first
// version that holds the item. Mixing the two up shifts a conversion by one version.
constexpr uint32_t kVersionCategoryNames = 1011; // the last version with the old category names
// Applies to definition files. When importing is set, serializeStats takes 1005 as the start of
// the same fields instead.
constexpr uint32_t kVersionDetails = 1012;
constexpr uint32_t kVersionArgbColours = 1013;
// Tested in both directions: a file of exactly 1014 already stores the flag (>=) and still gets
// its expressions rewritten by prvUpgradeColumnExpr (<=).
constexpr uint32_t kVersionCachedFlag = 1014;
constexpr uint32_t kVersionCacheableGuess = 1015; // the last version without a trusted cached flag
constexpr uint32_t kVersionDuplicateColumns = 1016; // the last version that let names differ only in case
constexpr uint32_t kVersionLimitTables = 1017; // the last version with the old limit table names
constexpr uint32_t kVersionFixedType = 1022;
constexpr uint32_t kVersionShowWhenApplicable = 1024;

// Used by serializeSections when a read yields no section at all; each text then serves as both
// names of its section.
const char* const kDefaultSections[] = {
    "Cash Hand", "Cash Player", "Cash Sessions", "Tournament Hand", "Tournament Player", "Tournament Tournaments",
    "Holdem Cash Hand", "Holdem Cash Player Statistics", "Holdem Cash Session", "Holdem Cash Sessions",
    "Holdem Tournament Hand", "Holdem Tournament Player Statistics", "Holdem Tournament Tournament",
    "Holdem Tournament Tournaments", "Omaha Cash Hand", "Omaha Cash Player Statistics", "Omaha Cash Session",
    "Omaha Cash Sessions", "Omaha Tournament Hand", "Omaha Tournament Player Statistics",
    "Omaha Tournament Tournament", "Omaha Tournament Tournaments"};

// serializeCategories gives this list to each section on every read, whatever the file holds, and
// reserves room for exactly these 14 entries.
const char* const kCategories[] = {"Preflop", "Flop",    "Turn",    "River",         "Actions",
                                   "Bets",    "Raises",  "Calls",   "Folds",         "Results",
                                   "Game Currency", "My Currency", "Information", "Comprehensive"};

// Category names of version 1011 and earlier; an empty new name drops the category.
const std::pair<const char*, const char*> kOldCategories[] = {
    {"Aggression", ""},          {"Bet Type - 3 Bet", "Raises"}, {"Bet Type - 4 Bet", "Raises"},
    {"Bet Type - Bet", "Bets"},  {"Bet Type - CBet", "Bets"},    {"Bet Type - Raise", "Raises"},
    {"Bet Type - Steal", "Raises"}, {"Informational", "Information"}, {"Money", "My Currency"},
    {"Passiveness", ""},         {"Positional", ""},             {"Street - Flop", "Flop"},
    {"Street - Turn", "Turn"},   {"Street - Preflop", "Preflop"}, {"Street - River", "River"},
    {"Time Played", ""}};

// The duplicate-columns box is shown once per run of the program, whichever catalogue
// reads the file.
std::atomic<bool> g_duplicateBoxShown{false};

// Every record of these blocks is an object of its own: its two brackets at least.
int readRecords(wxSerialize& stream)
{
    return readRecordCount(stream, "statistic file", 2);
}

// Every section of the set gets a new, empty list of the kind with room for the whole
// block (up to a bound: the block's records are spread over the sections), so that
// appending them seldom reallocates. The sections may be shared with a generation that
// readers hold: the read fills lists of its own.
template <typename Record>
void freshLists(Array<Section>& sections, Array<Record> Section::*list, int count)
{
    sections = cloneArray(sections);
    // The bound applies to each section separately: a count of 3 reserves 10 places, 200 reserves
    // 200, and 50000 reserves 1024.
    for (Section& section : sections)
        (section.*list).allocate(0, std::clamp(count, 10, 1024));
}

// Records of one kind, section by section, each section's in the order given; temporary
// records are left out and not counted.
template <typename Record, typename Write>
void writeBlock(wxSerialize& stream, const Array<Section>& sections, Array<Record> Section::*list,
                bool sorted, bool (*less)(const Record&, const Record&), Write write)
{
    // The count goes into the stream ahead of the records, so the records to write are gathered
    // first. The pointers lead into the sections' own lists, which must not change until the last
    // record is written.
    std::vector<const Record*> records;
    for (const Section& section : sections)
    {
        // Marks where this section's records start, so that the sort below touches only them and
        // the sections keep their order. With three records in the first section and two in the
        // second, the second sort covers positions 3 and 4.
        const size_t first = records.size();
        for (const Record& record : section.*list)
            if (!record.m_temporary)
                records.push_back(&record);
        // Sorting moves the pointers only; the lists in memory keep their order. When sorted is
        // false, less is never called and may be null, as serializeVariables passes it.
        if (sorted)
            std::stable_sort(records.begin() + static_cast<long>(first), records.end(),
                             [less](const Record* a, const Record* b) { return less(*a, *b); });
    }
    // One outer object holds the count and then one object per record. The read loops below enter
    // and leave objects in the same pattern, so a change here needs the same change there.
    stream.EnterObject();
    stream << static_cast<int>(records.size());
    for (const Record* record : records)
    {
        stream.EnterObject();
        write(*record);
        stream.LeaveObject();
    }
    stream.LeaveObject();
}

// Packs a colour as alpha, red, green, blue from version 1013 on, and as blue, green, red without
// alpha before that. Opaque red 255, green 128, blue 0 becomes 0xFFFF8000 in the newer layout and
// 0x000080FF in the older one. An invalid colour becomes 0.
uint32_t colourToInt(const wxColour& colour, uint32_t version)
{
    if (!colour.IsOk())
        return 0;
    if (version >= kVersionArgbColours)
        return (static_cast<uint32_t>(colour.Alpha()) << 24) | (static_cast<uint32_t>(colour.Red()) << 16) |
               (static_cast<uint32_t>(colour.Green()) << 8) | static_cast<uint32_t>(colour.Blue());
    return (static_cast<uint32_t>(colour.Blue()) << 16) | (static_cast<uint32_t>(colour.Green()) << 8) |
           static_cast<uint32_t>(colour.Red());
}

// The inverse of colourToInt for the same version. Older values carry no alpha, so they become
// opaque and their top byte is ignored. A 0 comes back as black: fully transparent from 1013 on,
// opaque before.
wxColour colourFromInt(uint32_t value, uint32_t version)
{
    if (version >= kVersionArgbColours)
        return wxColour((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, (value >> 24) & 0xff);
    return wxColour(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff, 255);
}

Array<wxString> upgradeCategories(const Array<wxString>& names, uint32_t version)
{
    Array<wxString> out;
    for (wxString name : names)
    {
        // The names are loop copies, so they can be replaced without touching the input. Names
        // missing from the table pass through unchanged.
        if (version <= kVersionCategoryNames)
            for (const auto& [old, renamed] : kOldCategories)
                if (name == old)
                {
                    name = renamed;
                    break;
                }
        // Drops the categories that the table maps to an empty name, and names that were empty in
        // the file, whatever its version.
        if (!name.empty())
            out.add(name);
    }
    // Several old names share a new one: "Bet Type - 3 Bet" and "Bet Type - Raise" both turn into
    // "Raises", which would otherwise be listed twice.
    removeDuplicateStrings(out);
    return out;
}

// The lower-case names of a section's columns read so far, for the case-only duplicates
// of old files.
using NameIndex = std::unordered_map<std::wstring, wxString>;
} // namespace

// ---- conversions of older definitions ---------------------------------------------------

wxString StatManager::prvUpgradeSectionName(const wxString& name)
{
    // Names already in the new form are returned as they are. The suffix tests below begin with a
    // space, so they match only names with something in front, such as "Holdem Cash Hand", which
    // becomes "Cash Hand".
    if (name == "Cash Hand" || name == "Cash Player" || name == "Tournament Hand" || name == "Tournament Player")
        return name;
    if (name.EndsWith(" Cash Hand"))
        return "Cash Hand";
    if (name.EndsWith(" Cash Player Statistics"))
        return "Cash Player";
    if (name.EndsWith(" Tournament Hand"))
        return "Tournament Hand";
    if (name.EndsWith(" Tournament Player Statistics"))
        return "Tournament Player";
    // An empty result means the section has no successor, as with "Holdem Cash Session" or
    // "Tournament Tournaments"; callers have to test for it.
    return wxString();
}

wxString StatManager::prvUpgradeColumnExpr(const wxString& sql)
{
    wxString out = sql;
    // The tournament prefixes must go first because they contain the plain ones: replacing
    // "holdem_" first would turn "tourney_holdem_hand_summary" into "tourney_cash_hand_summary".
    out.Replace("tourney_holdem_", "tourney_");
    out.Replace("tourney_omaha_", "tourney_");
    out.Replace("holdem_", "cash_");
    out.Replace("omaha_", "cash_");
    // Runs after the prefixes are unified, so one pattern per table family is enough.
    // "holdem_hand_summary.amt_f_effective_stack" is by now
    // "cash_hand_summary.amt_f_effective_stack" and ends as
    // "cash_hand_player_statistics.amt_f_effective_stack". Other columns of the summary table stay
    // where they are.
    for (const char* game : {"cash", "tourney"})
        for (const char* street : {"p", "f", "t", "r"})
            out.Replace(wxString::Format("%s_hand_summary.amt_%s_effective_stack", game, street),
                        wxString::Format("%s_hand_player_statistics.amt_%s_effective_stack", game, street));
    out.Replace("_hand_player_detail.", "_hand_player_statistics.");
    // The multiplier column is replaced by the constant 1, which keeps a surrounding product
    // valid. It relies on the prefix step, which has already turned "holdem_limit." into
    // "cash_limit.".
    out.Replace("cash_limit.val_nlpl_mult", "1");
    return out;
}

// The two tables are renamed in opposite directions: cash goes from blinds to limit, tournaments
// from limit to blinds. Neither result matches the other pattern, so a second pass over converted
// text changes nothing.
wxString StatManager::prvRenameLimitTables(const wxString& sql)
{
    wxString out = sql;
    out.Replace("cash_blinds", "cash_limit");
    out.Replace("tourney_limit", "tourney_blinds");
    return out;
}

// Guesses from the expression's text whether a custom column can be cached. It must read the
// player statistics table, must not group, and must not touch the session summary or a rake
// amount. The table test looks for the new name, so prvUpgradeColumnExpr has to run first on
// expressions that still say "_hand_player_detail.".
bool StatManager::serializeIsCustomColumnCacheable(const st_column& column)
{
    return !column.m_groupBy && column.m_expr.Contains("_hand_player_statistics.") &&
           !column.m_expr.Contains("_table_session_summary.") && !column.m_expr.Contains("amt_rake") &&
           !isColumnExprUncacheable(column.m_expr);
}

// Keeps one backup per file version beside the original: "stats.vn4" at version 1017 gives
// "stats.1017.vn4.backup". An existing backup is left alone, so later calls for that version do
// not overwrite the earliest copy.
void StatManager::backupFile(const wxString& path, int version)
{
    wxString backup = path;
    backup.Replace(".vn4", wxString::Format(".%d.vn4.backup", version));
    if (!wxFileExists(backup))
        vnCopyFile(path, backup, false);
}

// Three-way comparison on untyped pointers, in the form qsort and bsearch expect; both must point
// to st_column objects. Names that differ only in case compare as equal.
int StatManager::cmpColumns(const void* first, const void* second)
{
    return static_cast<const st_column*>(first)->m_name.CmpNoCase(static_cast<const st_column*>(second)->m_name);
}

// ---- blocks -------------------------------------------------------------------------------

void StatManager::serializeSections(wxSerialize& stream, Array<st_section>& sections)
{
    if (stream.IsStoring())
    {
        stream.EnterObject();
        stream << sections.getCount();
        for (const st_section& section : sections)
        {
            stream.EnterObject();
            stream << section.m_name << section.m_name2;
            stream.LeaveObject();
        }
        stream.LeaveObject();
        return;
    }
    // Reading fills a separate array, and the caller's sections are replaced only at the end. A
    // record cut short by a stream failure is not added, though complete ones before it are kept.
    Array<st_section> read;
    stream.EnterObject();
    const int count = readRecords(stream);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        st_section section;
        stream.EnterObject();
        stream >> section.m_name >> section.m_name2;
        stream.LeaveObject();
        if (stream.IsOk())
            read.add(section);
    }
    stream.LeaveObject();
    // Covers an empty block as well as a read that failed before its first complete record, so the
    // later blocks always find sections to file their records under.
    if (read.isEmpty())
        for (const char* name : kDefaultSections)
        {
            st_section section;
            section.m_name = section.m_name2 = name;
            read.add(section);
        }
    sections = read;
}

// Writes or reads the column block, depending on the stream's direction. Reading replaces the
// columns of every section and files each record by its section name, so the sections must have
// been read before. The flag customised says whether the file holds the user's columns or built-in
// ones.
void StatManager::serializeColumns(wxSerialize& stream, Array<st_section>& sections, bool customised)
{
    const uint32_t version = stream.GetVersion();
    if (stream.IsStoring())
    {
        // The fields and their order must match the extraction in the read loop; only the cached
        // flag depends on the version.
        writeBlock<st_column>(stream, sections, &st_section::m_columns, true, lessColumn, [&](const st_column& c) {
            stream << c.m_section << c.m_name << c.m_expr << c.m_groupBy << c.m_summary << c.m_description
                   << static_cast<int>(c.m_valueType);
            if (version >= kVersionCachedFlag)
                stream << c.m_cached;
        });
        return;
    }
    stream.EnterObject();
    const int count = readRecords(stream);
    freshLists(sections, &st_section::m_columns, count);
    // The index is kept per section, so equal names in different sections do not collide. Section
    // addresses can serve as keys because the loop adds no sections.
    std::unordered_map<const st_section*, NameIndex> seen;
    bool renamed = false;
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        st_column column;
        int valueType = 0;
        stream.EnterObject();
        stream >> column.m_section >> column.m_name >> column.m_expr >> column.m_groupBy >> column.m_summary >>
            column.m_description >> valueType;
        column.m_valueType = static_cast<Query::valtype_e>(valueType);
        // Files before 1014 store no flag, so their columns count as cached. The guess further
        // down therefore only matters for 1014 and 1015, where the file can say false.
        column.m_cached = true;
        if (version <= kVersionCachedFlag)
            column.m_expr = prvUpgradeColumnExpr(column.m_expr);
        if (version >= kVersionCachedFlag)
            stream >> column.m_cached;
        stream.LeaveObject();
        // Leaves before the column is filed, so a half-read record never reaches a section; those
        // filed earlier stay.
        if (!stream.IsOk())
            break;
        column.m_builtIn = !customised;
        column.m_temporary = false;
        // Only a stored false is reconsidered; a stored true stands. The expression has been
        // upgraded by this point, which the guess depends on.
        if (customised && !column.m_cached && version <= kVersionCacheableGuess)
            column.m_cached = serializeIsCustomColumnCacheable(column);
        // Has to follow prvUpgradeColumnExpr: in a 1014 file "holdem_blinds." first becomes
        // "cash_blinds." and only then "cash_limit.". In the reverse order the old table name
        // would survive.
        if (version <= kVersionLimitTables)
            column.m_expr = prvRenameLimitTables(column.m_expr);
        st_section* section = findSection(sections, column.m_section);
        // A column of an unknown section is dropped without a message. Its record has been read
        // completely, so the loop goes on with the next one.
        if (!section)
            continue;
        if (customised && version <= kVersionDuplicateColumns)
        {
            // Maps the lower-case name to the spelling first seen. With "VPIP" already filed, a
            // later "vpip" finds the key and becomes "vpip_duplicate", while "VPIP" keeps its
            // name.
            NameIndex& names = seen[section];
            const std::wstring key = column.m_name.Lower().ToStdWstring();
            const auto found = names.find(key);
            if (found != names.end())
            {
                // This search serves the log only: it finds the earlier column by its exact
                // spelling so that both expressions can be written out.
                for (const st_column& existing : section->m_columns)
                    if (existing.m_name == found->second)
                    {
                        logMessage("StatManager (ERROR)",
                                   "Duplicate column found: " + column.m_name + "; expr: " + column.m_expr);
                        logMessage("StatManager (ERROR)",
                                   "Pre-Existing: " + existing.m_name + "; expr: " + existing.m_expr + ")");
                        break;
                    }
                column.m_name += "_duplicate";
                // Overrides whatever the file or the guess above decided, so it must stay after
                // them.
                column.m_cached = false;
                renamed = true;
            }
            else
                names.emplace(key, column.m_name);
        }
        section->m_columns.add(column);
    }
    stream.LeaveObject();
    // A stable sort keeps the file's order among columns that lessColumn treats as equal. It also
    // runs after a failed read, on whatever was filed.
    for (st_section& section : sections)
        std::stable_sort(section.m_columns.begin(), section.m_columns.end(), lessColumn);
    // The exchange returns the previous value, so of several threads finishing together just one
    // shows the box. Testing renamed first keeps a file without duplicates from using up that one
    // showing.
    if (renamed && !g_duplicateBoxShown.exchange(true))
        wxMessageBoxVN3Async("Duplicate columns have been found in your custom stats.\n\nThese columns have been "
                             "renamed and some stat functionality may not work properly until the conflict is "
                             "resolved.",
                             "Duplicate Columns", wxOK | wxICON_WARNING, nullptr, false);
}

// Variables keep their list order when written and read, and their layout is the same for all
// versions. As with columns, reading replaces the existing lists, and a variable whose section is
// unknown is dropped.
void StatManager::serializeVariables(wxSerialize& stream, Array<st_section>& sections, bool customised)
{
    if (stream.IsStoring())
    {
        writeBlock<st_variable>(stream, sections, &st_section::m_variables, false, nullptr,
                                [&](const st_variable& v) {
                                    stream << v.m_section << v.m_name << v.m_expr << v.m_summary << v.m_description;
                                });
        return;
    }
    stream.EnterObject();
    const int count = readRecords(stream);
    freshLists(sections, &st_section::m_variables, count);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        st_variable variable;
        stream.EnterObject();
        stream >> variable.m_section >> variable.m_name >> variable.m_expr >> variable.m_summary >>
            variable.m_description;
        stream.LeaveObject();
        if (!stream.IsOk())
            break;
        variable.m_builtIn = !customised;
        if (st_section* section = findSection(sections, variable.m_section))
            section->m_variables.add(variable);
    }
    stream.LeaveObject();
}

void StatManager::serializeCategories(wxSerialize& stream, Array<st_section>& sections)
{
    if (stream.IsStoring())
    {
        // The categories are fixed: the file keeps an empty block for the readers that
        // expect one.
        stream.EnterObject();
        stream << 0;
        stream.LeaveObject();
        return;
    }
    stream.EnterObject();
    const int count = readRecords(stream);
    // Steps over the records without taking anything from them; only the stream position matters,
    // so that the next block starts in the right place.
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        stream.EnterObject();
        stream.LeaveObject();
    }
    stream.LeaveObject();
    sections = cloneArray(sections);
    for (st_section& section : sections)
    {
        // A new list is assigned to each section instead of changing the old one, which other
        // holders of the sections may still share. Both names of a category get the same text.
        Array<st_category> categories;
        categories.allocate(0, 14);
        for (const char* name : kCategories)
            categories.add(st_category{section.m_name, name, name});
        section.m_categories = categories;
    }
}

// Here importing selects the exchange file's version rule and, on reading, how built-in statistics
// are recognised. With keepOrder the order of the list or file is preserved; otherwise lessStat
// decides it, on writing and on reading alike. Reading replaces the statistics in sections, not
// those of the object itself.
void StatManager::serializeStats(wxSerialize& stream, Array<st_section>& sections, bool customised,
                                 bool importing, bool keepOrder) const
{
    const uint32_t version = stream.GetVersion();
    // Both directions must use the same threshold. At version 1008 an exchange file holds the
    // details and a definition file does not; the wrong choice would shift every field that
    // follows.
    const uint32_t detailsFrom = importing ? kVersionImportDetails : kVersionDetails;
    if (stream.IsStoring())
    {
        writeBlock<st_stat>(stream, sections, &st_section::m_stats, !keepOrder, lessStat, [&](const st_stat& s) {
            stream << s.m_section << s.m_name << s.m_description << s.m_title << s.m_value << s.m_format
                   << s.m_formatSummary << static_cast<int>(s.m_width) << static_cast<int>(s.m_align)
                   << s.m_canFilterBy;
            // The two later items can be nested here because their versions, 1022 and 1024, lie
            // above both possible thresholds.
            if (version >= detailsFrom)
            {
                stream << s.m_details << s.m_essential;
                if (version >= kVersionFixedType)
                    stream << s.m_fixedType;
                if (version >= kVersionShowWhenApplicable)
                    stream << s.m_showWhenApplicable;
            }
            // Each category is wrapped in an object although it is a single text, since
            // readRecords counts on at least two brackets per record.
            stream << s.m_categories.getCount();
            for (const wxString& category : s.m_categories)
            {
                stream.EnterObject();
                stream << category;
                stream.LeaveObject();
            }
            stream << s.m_colors.getCount();
            for (const st_color& rule : s.m_colors)
            {
                stream.EnterObject();
                // The cast makes an opaque colour negative, as its top bit is set. The reader
                // casts back to unsigned before splitting the bytes, so no bit is lost.
                stream << rule.m_condition << rule.m_hud << rule.m_tracker
                       << static_cast<int>(colourToInt(rule.m_color, version));
                stream.LeaveObject();
            }
        });
        return;
    }
    // The catalogue as it was before this read decides which imported statistics are
    // built-in ones.
    SetsPtr before = importing ? snapshot() : SetsPtr();
    stream.EnterObject();
    const int count = readRecords(stream);
    freshLists(sections, &st_section::m_stats, count);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        st_stat stat;
        // Width and alignment travel as plain integers, so they are read into int variables and
        // then assigned to the members.
        int width = 0;
        int align = 0;
        stream.EnterObject();
        stream >> stat.m_section >> stat.m_name >> stat.m_description >> stat.m_title >> stat.m_value >>
            stat.m_format >> stat.m_formatSummary >> width >> align >> stat.m_canFilterBy;
        stat.m_width = width;
        stat.m_align = align;
        // Fields that the file's version lacks are not read and keep the values a new st_stat
        // starts with.
        if (version >= detailsFrom)
        {
            stream >> stat.m_details >> stat.m_essential;
            if (version >= kVersionFixedType)
                stream >> stat.m_fixedType;
            if (version >= kVersionShowWhenApplicable)
                stream >> stat.m_showWhenApplicable;
        }
        const int categories = readRecords(stream);
        Array<wxString> names;
        for (int k = 0; k < categories && stream.IsOk(); ++k)
        {
            wxString name;
            stream.EnterObject();
            stream >> name;
            stream.LeaveObject();
            names.add(name);
        }
        stat.m_categories = upgradeCategories(names, version);
        const int rules = readRecords(stream);
        for (int k = 0; k < rules && stream.IsOk(); ++k)
        {
            st_color rule;
            int colour = 0;
            stream.EnterObject();
            stream >> rule.m_condition >> rule.m_hud >> rule.m_tracker >> colour;
            stream.LeaveObject();
            rule.m_color = colourFromInt(static_cast<uint32_t>(colour), version);
            stat.m_colors.add(rule);
        }
        stream.LeaveObject();
        if (!stream.IsOk())
            break;
        // An imported statistic counts as built-in only if the catalogue already has a built-in
        // one with the same section and name. In this case customised has no say.
        if (importing)
        {
            const st_stat* existing = findStat(*before, stat.m_section, stat.m_name);
            stat.m_builtIn = existing && existing->m_builtIn;
        }
        else
            stat.m_builtIn = !customised;
        // A built-in statistic's colours come from its "color" override only. The colour
        // rules of an imported one are given their override by the import, under the
        // name the statistic finally takes.
        if (stat.m_builtIn)
            stat.m_colors = Array<st_color>();
        // Reached only by completely read statistics; one whose section is unknown is dropped.
        if (st_section* section = findSection(sections, stat.m_section))
            section->m_stats.add(stat);
    }
    stream.LeaveObject();
    if (!keepOrder)
        for (st_section& section : sections)
            std::stable_sort(section.m_stats.begin(), section.m_stats.end(), lessStat);
}

// Unlike the column and statistic blocks, reading adds to the overrides already present instead of
// replacing them, so several files can be read one after the other into the same sections.
void StatManager::serializeStatOvers(wxSerialize& stream, Array<st_section>& sections)
{
    if (stream.IsStoring())
    {
        // The total over all sections is needed before the first record. Both loops must visit the
        // same overrides, or the count would not match what follows.
        int count = 0;
        for (const st_section& section : sections)
            count += section.m_statOvers.getCount();
        stream.EnterObject();
        stream << count;
        for (const st_section& section : sections)
            for (const st_statover& over : section.m_statOvers)
            {
                stream.EnterObject();
                stream << over.m_section << over.m_stat << over.m_key << over.m_value;
                stream.LeaveObject();
            }
        stream.LeaveObject();
        return;
    }
    // The outer array is copied first and then each list in it, so that the additions below do not
    // reach sections shared with other holders.
    sections = cloneArray(sections);
    for (st_section& section : sections)
        section.m_statOvers = cloneArray(section.m_statOvers);
    stream.EnterObject();
    const int count = readRecords(stream);
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        st_statover over;
        stream.EnterObject();
        stream >> over.m_section >> over.m_stat >> over.m_key >> over.m_value;
        stream.LeaveObject();
        if (!stream.IsOk())
            break;
        if (st_section* section = findSection(sections, over.m_section))
            section->m_statOvers.add(over);
    }
    stream.LeaveObject();
}

// ---- shared checks ------------------------------------------------------------------------

bool StatManagerFiles::hasStatementSeparator(const wxString& sql)
{
    const size_t length = sql.length();
    // Positions past the end read as a null character, so looking one character ahead needs no
    // bounds check of its own.
    auto at = [&](size_t i) { return i < length ? static_cast<wchar_t>(sql[i].GetValue()) : L'\0'; };
    for (size_t i = 0; i < length; ++i)
    {
        const wchar_t c = at(i);
        // The branches below skip whole comments and quoted texts, so a semicolon seen here stands
        // in the SQL itself.
        if (c == ';')
            return true;
        if (c == '-' && at(i + 1) == '-')
        {
            // A quote inside a comment opens nothing.
            while (i < length && at(i) != '\n')
                ++i;
        }
        else if (c == '/' && at(i + 1) == '*')
        {
            i += 2;
            while (i < length && !(at(i) == '*' && at(i + 1) == '/'))
                ++i;
            // Stops on the closing slash, which the outer loop's own increment then passes.
            ++i;
        }
        else if (c == '\'' || c == '"')
        {
            // Only E'' texts know backslash escapes; in a plain text a backslash before
            // the quote still ends it. A doubled quote closes and reopens, which comes
            // to the same.
            const bool escapes = c == '\'' && i > 0 && (at(i - 1) == 'E' || at(i - 1) == 'e');
            // Ends on the closing quote. In E'a\';' the backslash skips the inner quote, so the
            // semicolon is still text; in 'a\'; the text has ended and the semicolon counts. A
            // text that is never closed runs to the end and hides what follows its opening quote.
            for (++i; i < length && at(i) != c; ++i)
                if (escapes && at(i) == '\\')
                    ++i;
        }
    }
    return false;
}
