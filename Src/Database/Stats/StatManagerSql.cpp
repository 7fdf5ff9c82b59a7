/*
 * Turns a section's columns, filters, grouping and order into the text of one SELECT. The tables
 * are found by searching the expanded expressions for known names; then the FROM list, the
 * conditions and the GROUP BY text grow side by side as strings and are put together at the end.
 * The result is a template: optional tables stand between {FILTERREQ:name} markers, and filters
 * name what they read in {FILTERDEF:...}. Order matters, because the joins are matched on alias
 * names such as player_real, and these are spelled out as "player player_real" only once the joins
 * are in place.
 */
#include <algorithm>
#include <vector>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
// One way to link two tables. The pair matches in either order of the statement's tables, but {1}
// is filled with first and {2} with second, so the condition must be written for that order.
struct JoinRule
{
    const char* first;
    const char* second;
    // A condition containing " JOIN " is text for the FROM list and is put behind first; one
    // without it goes into WHERE as " AND (...)". The second table of an outer join must also be
    // skipped where buildQuerySQL fills the FROM list, or it would be named there twice.
    const char* condition;
    // A table the condition reads besides the two.
    const char* extra;
};

// Two tables without a rule get no condition of their own from here. Unless a third table or a
// later step links them, SQL pairs every row of one with every row of the other.
const JoinRule kJoinRules[] = {
    {"cash_hand_summary", "cash_hand_detail", "{1}.id_hand = {2}.id_hand", nullptr},
    {"cash_hand_summary", "cash_hand_player_statistics", "{1}.id_hand = {2}.id_hand AND {1}.id_limit = {2}.id_limit",
     nullptr},
    {"cash_hand_player_statistics", "cash_hand_player_combinations",
     "LEFT OUTER JOIN {2} ON {1}.id_hand = {2}.id_hand AND {1}.id_player = {2}.id_player", nullptr},
    {"cash_hand_player_statistics", "cash_table_session_summary", "{1}.id_session = {2}.id_session", nullptr},
    {"cash_hand_player_statistics", "cash_table_session_summary_outerjoin",
     "LEFT OUTER JOIN {2} ON {1}.id_session = {2}.id_session AND {1}.date_played = {2}.date_start", nullptr},
    {"cash_limit", "cash_hand_summary", "{1}.id_limit = {2}.id_limit", nullptr},
    {"cash_limit", "cash_table_session_summary", "{1}.id_limit = {2}.id_limit", nullptr},
    {"cash_limit", "cash_hand_player_statistics", "{1}.id_limit = {2}.id_limit", nullptr},
    {"player", "cash_hand_player_statistics", "{1}.id_player = {2}.id_player", nullptr},
    {"player_real", "cash_hand_player_statistics", "{1}.id_player = {2}.id_player_real", nullptr},
    {"player", "live_cash_player", "{1}.id_player = {2}.id_player", nullptr},
    {"player_real", "live_cash_player", "{1}.id_player = {2}.id_player_real", nullptr},
    {"cash_hand_summary", "cash_hand_player_combinations", "LEFT OUTER JOIN {2} ON {1}.id_hand = {2}.id_hand",
     nullptr},
    {"player", "cash_hand_player_combinations", "LEFT OUTER JOIN {2} ON {1}.id_player = {2}.id_player", nullptr},
    {"player_winner", "cash_hand_summary", "{1}.id_player = {2}.id_winner", nullptr},
    {"player_lo_winner", "cash_hand_summary", "{1}.id_player = {2}.id_winner_lo", nullptr},
    {"player", "cash_table_session_summary", "{1}.id_player = {2}.id_player", nullptr},
    {"cash_table", "cash_table_session_summary", "{1}.id_table = {2}.id_table", nullptr},
    {"cash_table", "cash_hand_summary", "{1}.id_table = {2}.id_table", nullptr},
    {"live_cash_table", "live_cash_player", "{1}.id_live_table = {2}.id_live_table", "live_cash_player"},
    {"live_cash_player", "cash_hand_player_statistics", "{1}.id_player = {2}.id_player", nullptr},
    {"tourney_hand_summary", "tourney_hand_detail", "{1}.id_hand = {2}.id_hand", nullptr},
    {"tourney_hand_summary", "tourney_hand_player_statistics",
     "{1}.id_hand = {2}.id_hand AND {1}.id_blinds = {2}.id_blinds", nullptr},
    {"tourney_hand_summary", "tourney_hand_histories", "{1}.id_hand = {2}.id_hand", nullptr},
    {"tourney_hand_player_statistics", "tourney_hand_player_combinations",
     "LEFT OUTER JOIN {2} ON {1}.id_hand = {2}.id_hand AND {1}.id_player = {2}.id_player", nullptr},
    {"tourney_blinds", "tourney_hand_summary", "{1}.id_blinds = {2}.id_blinds", nullptr},
    {"tourney_blinds", "tourney_hand_player_statistics", "{1}.id_blinds = {2}.id_blinds", nullptr},
    {"player_real", "tourney_hand_player_statistics", "{1}.id_player = {2}.id_player_real", nullptr},
    {"player", "live_tourney_player", "{1}.id_player = {2}.id_player", nullptr},
    {"player_real", "live_tourney_player", "{1}.id_player = {2}.id_player_real", nullptr},
    {"player_winner", "tourney_hand_summary", "{1}.id_player = {2}.id_winner", nullptr},
    {"player_lo_winner", "tourney_hand_summary", "{1}.id_player = {2}.id_winner_lo", nullptr},
    {"player", "tourney_hand_player_statistics", "{1}.id_player = {2}.id_player", nullptr},
    {"tourney_hand_summary", "tourney_hand_player_combinations", "LEFT OUTER JOIN {2} ON {1}.id_hand = {2}.id_hand",
     nullptr},
    {"player", "tourney_hand_player_combinations", "LEFT OUTER JOIN {2} ON {1}.id_player = {2}.id_player", nullptr},
    {"player", "tourney_results", "{1}.id_player = {2}.id_player", nullptr},
    {"player_real", "tourney_results", "{1}.id_player = {2}.id_player_real", nullptr},
    {"tourney_table", "tourney_table_session_summary", "{1}.id_table = {2}.id_table", nullptr},
    {"tourney_table", "tourney_hand_player_statistics",
     "{1}.id_table = tourney_hand_summary.id_table AND {2}.id_hand = tourney_hand_summary.id_hand",
     "tourney_hand_summary"},
    {"tourney_results", "tourney_summary", "{1}.id_tourney = {2}.id_tourney", nullptr},
    {"tourney_results", "tourney_hand_player_statistics",
     "{1}.id_tourney = {2}.id_tourney AND {1}.id_player = {2}.id_player", nullptr},
    {"tourney_results", "tourney_hand_player_combinations", "{1}.id_player = {2}.id_player", nullptr},
    {"tourney_summary", "tourney_hand_summary", "{1}.id_tourney = {2}.id_tourney", nullptr},
    {"tourney_summary", "tourney_hand_player_statistics", "{1}.id_tourney = {2}.id_tourney", nullptr},
    {"tourney_summary", "tourney_table_session_summary", "{1}.id_tourney = {2}.id_tourney", nullptr},
    {"tourney_table_type", "tourney_summary", "{1}.id_table_type = {2}.id_table_type", nullptr},
    {"live_tourney_table", "live_tourney_player", "{1}.id_live_table = {2}.id_live_table", "live_tourney_player"},
    {"live_tourney_player", "tourney_hand_player_statistics", "{1}.id_player = {2}.id_player", nullptr},
    {"cash_hand_player_statistics", "lookup_hand_ranks", "LEFT OUTER JOIN {2} ON {1}.id_final_hand={2}.id_hand_rank",
     nullptr},
    {"tourney_hand_player_statistics", "lookup_hand_ranks",
     "LEFT OUTER JOIN {2} ON {1}.id_final_hand={2}.id_hand_rank", nullptr},
    {"cash_hand_player_statistics", "lookup_hole_cards",
     "LEFT OUTER JOIN {2} ON {1}.id_holecard={2}.id_holecard AND {1}.id_gametype={2}.id_gametype", nullptr},
    {"tourney_hand_player_statistics", "lookup_hole_cards",
     "LEFT OUTER JOIN {2} ON {1}.id_holecard={2}.id_holecard AND {1}.id_gametype={2}.id_gametype", nullptr},
    {"lookup_positions", "cash_hand_player_statistics",
     "{1}.\"position\"={2}.\"position\" AND {1}.cnt_players=cash_hand_player_statistics.cnt_players_lookup_position",
     "cash_hand_summary"},
    {"lookup_positions", "tourney_hand_player_statistics",
     "{1}.\"position\"={2}.\"position\" AND {1}.cnt_players=tourney_hand_player_statistics.cnt_players_lookup_position",
     "tourney_hand_summary"},
    {"lookup_actions_p", "cash_hand_player_statistics", "{1}.id_action={2}.id_action_p", nullptr},
    {"lookup_actions_f", "cash_hand_player_statistics", "{1}.id_action={2}.id_action_f", nullptr},
    {"lookup_actions_t", "cash_hand_player_statistics", "{1}.id_action={2}.id_action_t", nullptr},
    {"lookup_actions_r", "cash_hand_player_statistics", "{1}.id_action={2}.id_action_r", nullptr},
    {"lookup_actions_p", "tourney_hand_player_statistics", "{1}.id_action={2}.id_action_p", nullptr},
    {"lookup_actions_f", "tourney_hand_player_statistics", "{1}.id_action={2}.id_action_f", nullptr},
    {"lookup_actions_t", "tourney_hand_player_statistics", "{1}.id_action={2}.id_action_t", nullptr},
    {"lookup_actions_r", "tourney_hand_player_statistics", "{1}.id_action={2}.id_action_r", nullptr},
    {"lookup_suits_omaha", "cash_hand_player_statistics", "{1}.id_suits={2}.id_suits", nullptr},
    {"lookup_suits_omaha", "tourney_hand_player_statistics", "{1}.id_suits={2}.id_suits", nullptr},
};
// Pins the number of rules: after adding or removing a row, the count has to be changed here as
// well before the file compiles.
static_assert(sizeof(kJoinRules) / sizeof(kJoinRules[0]) == 64);

// The order p, f, t, r is shared with actionPresent and streets in buildQuerySQL, which use the
// same index. Reordering one alone would join a table on another street's action column.
const char* const kActionTables[] = {"lookup_actions_p", "lookup_actions_f", "lookup_actions_t", "lookup_actions_r"};

// The blinds-structure kinds of the tournament derived tables and their tests, in the
// order they are put in front (so the last ends up first).
const struct
{
    // Also makes the aliases distinct: "nl" gives thsnl, tbnl and tourney_blinds_nl.
    const char* suffix;
    // Is put directly behind the alias and a dot, as in "tbnl.flg_nl = true", so it has to begin
    // with a column name.
    const char* test;
} kBlindKinds[] = {{"nl", "flg_nl = true"},  {"pl", "flg_pl = true"}, {"fl", "flg_nlpl = false"},
                   {"np", "flg_nlpl = true"}, {"fr", "flg_fr = true"}, {"sh", "flg_sh = true"},
                   {"hu", "flg_hu = true"}};

// A known table with the two texts its references are told by: "T." that is not the
// tail of a longer name ("live_cash_player." does not reference player). Made once per
// statement, not per column.
struct KnownTable
{
    wxString name;
    wxString dotted;
    wxString tail;
};

std::vector<KnownTable> knownTables()
{
    std::vector<KnownTable> known;
    for (const wxString& table : StatManager::getDatabaseTables("", true, SmartPointer<Connection>(), true))
    {
        const wxString dotted = table + wxS(".");
        known.push_back(KnownTable{table, dotted, wxS("_") + dotted});
    }
    return known;
}

// Does not look for earlier entries: a table read by three columns is added three times, and
// buildQuerySQL removes the duplicates after the last filter.
void addReferencedTables(const wxString& text, const std::vector<KnownTable>& known, Array<wxString>& tables)
{
    for (const KnownTable& table : known)
        if (text.find(table.dotted) != wxString::npos && text.find(table.tail) == wxString::npos)
            tables.add(table.name);
}

bool isNameChar(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Every occurrence of the table name that is a whole name: "player" inside
// "cash_hand_player_statistics" is another table.
wxString replaceTableName(const wxString& text, const wxString& table, const wxString& replacement)
{
    wxString out;
    size_t from = 0;
    for (;;)
    {
        const size_t at = text.find(table, from);
        if (at == wxString::npos)
            break;
        const size_t end = at + table.length();
        // In "player.id_player" the first "player" is whole, since a dot is no name character; the
        // second follows "_" and is kept as it is.
        const bool whole = (at == 0 || !isNameChar(text[at - 1])) && (end >= text.length() || !isNameChar(text[end]));
        out += text.Mid(from, at - from) + (whole ? replacement : table);
        // The search goes on in the source text, not in the output, so a replacement that contains
        // the table name itself, as the outer joins do, is not replaced again.
        from = end;
    }
    return out + text.Mid(from);
}

void putInFront(wxString& from, const wxString& item)
{
    // The item must itself begin with "FROM\t": that keeps the marker in place for the next call.
    // Putting "FROM\tcash_limit,\n" into "FROM\tplayer,\n" gives "FROM\tcash_limit,\nplayer,\n".
    // An item without the marker would make later calls do nothing.
    from.Replace("FROM\t", item, false);
}

wxString optionalItem(const wxString& table, const wxString& text)
{
    // The comma stands inside the markers, so dropping the marked piece leaves no stray comma in
    // the list.
    return "FROM\t{FILTERREQ:" + table + "}" + text + ",{FILTERREQ:" + table + "}\n";
}

wxString optionalCondition(const wxString& table, const wxString& condition)
{
    // The condition brings its own leading AND or JOIN words, so these go away together with it
    // when the marked piece is dropped.
    return " {FILTERREQ:" + table + "}" + condition + "{FILTERREQ:" + table + "}";
}

// Sort key for the statement's tables. The statistics table has to come before the combinations
// table, and that before the hand summary, for the outer joins to attach to the right owner.
int tableRole(const wxString& table)
{
    if (table.EndsWith("_hand_player_statistics"))
        return 0;
    if (table.EndsWith("_hand_player_combinations"))
        return 1;
    if (table.EndsWith("_hand_summary"))
        return 2;
    return 3;
}

// A "minhands" value is put into the statement: only a whole number may be, since
// report definitions come in other users' exchange files.
bool wholeNumber(const wxString& text)
{
    // Nine digits at most keep the value inside a signed 32-bit integer (999999999 is below
    // 2147483647). Empty text, signs and decimal points fail as well.
    if (text.empty() || text.length() > 9)
        return false;
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

// Returns either one plain statement or, for the two player sections, "CACHE|" with the full
// statement, "|CACHE BEGIN|" and the form that uses the cache. The lists filters and groupBy are
// edited on the way: filters may move to HAVING, and an empty grouping is filled from the columns.
// The unnamed parameters have no effect.
wxString StatManager::buildQuerySQL(const wxString& section, Array<wxString> columns, Array<wxString> filters,
                                    Array<wxString> groupBy, const wxString& orderBy, bool activePlayer,
                                    bool cacheableForm, bool, Array<st_override>& overrides, wxString&, bool) const
{
    const std::vector<KnownTable> known = knownTables();
    // Starts as the caller's wish and can only fall to false. The column aliases and the cache
    // condition still follow cacheableForm; this flag decides on the FILTERBEG markers and the
    // CACHE form.
    bool cacheable = cacheableForm;
    Array<wxString> tables;

    wxString select;
    for (int i = 0; i < columns.getCount(); ++i)
    {
        const wxString expanded = expandColumnExpr(section, columns[i], false, true);
        addReferencedTables(expanded, known, tables);
        select += expanded;
        if (cacheableForm)
            select += wxS(" as \"") + columns[i].Lower() + wxS("\"");
        select += i + 1 < columns.getCount() ? wxS(",\n") : wxS("\n");
    }

    bool tourneySums = false;
    Array<wxString> notes;
    // Joining per-hand rows to a tournament's single row repeats that row: with 50 hands, a plain
    // sum over a tourney_results column would count its value 50 times. Such selects are rewritten
    // here and wrapped in an outer query at the end.
    if (section.StartsWith("Tournament ") && select.Contains("tourney_hand_player_statistics.") &&
        (select.Contains("tourney_summary.") || select.Contains("tourney_results.")))
    {
        const wxString perHand = select;
        for (const char* table : {"tourney_summary", "tourney_hand_player_statistics", "tourney_results"})
            if (!fixTourneySums(groupBy, select, table, true, notes).isEmpty())
                tourneySums = true;
        // An aggregate of tourney_results alone loses its function in the first pass and
        // names no column of that pass's table: the rewritten text needs the outer query
        // all the same.
        tourneySums = tourneySums || select != perHand;
        if (tourneySums)
            removeDuplicateStrings(notes);
    }

    for (const wxString& filter : filters)
    {
        // A filter starting with "#" is a variable and is expanded as one first. Here the filters
        // are read just for their tables, so a table that a filter alone uses still becomes a
        // fixed part of the FROM list.
        const wxString text = filter.StartsWith("#") ? expandVariableExpr(section, filter) : filter;
        addReferencedTables(expandColumnExpr(section, text, false, true), known, tables);
    }
    removeDuplicateStrings(tables);

    // A section with another name also counts as tournament when one of its tables belongs to that
    // family, since the prefix chosen from this flag builds the table names below.
    bool tournament = section.StartsWith("Tournament ");
    for (const wxString& table : tables)
        if (table.StartsWith("tourney_") || table.StartsWith("live_tourney_"))
            tournament = true;
    const wxString prefix = tournament ? "tourney_" : "cash_";
    const wxString family = tournament ? "tourney" : "cash";

    for (int i = 0; i < tables.getCount(); ++i)
    {
        // The join rules link the action and suit tables to a statistics table alone, so one is
        // added if none is there. The loop runs by index because the list may grow inside it.
        if (!tables[i].StartsWith("lookup_actions") && !tables[i].StartsWith("lookup_suits"))
            continue;
        bool statistics = false;
        for (const wxString& table : tables)
            statistics = statistics || table.EndsWith("_hand_player_statistics");
        if (!statistics)
            tables.add(prefix + "hand_player_statistics");
    }
    bool actionPresent[4];
    for (int k = 0; k < 4; ++k)
        actionPresent[k] = wxFindStringInArray(kActionTables[k], tables) >= 0;

    bool statisticsPresent = false;
    bool summaryPresent = false;
    bool resultsPresent = false;
    bool stakePresent = false;
    bool livePlayerPresent = false;
    bool liveTablePresent = false;
    enum
    {
        SUMMARY_NONE,
        SUMMARY_PARTNER,
        SUMMARY_SUMMARY
    } summaryState = SUMMARY_NONE;
    wxString partner;
    bool combinations = false;
    for (const wxString& table : tables)
    {
        statisticsPresent = statisticsPresent || table == "cash_hand_player_statistics" ||
                            table == "tourney_hand_player_statistics";
        summaryPresent = summaryPresent || table == "cash_hand_summary" || table == "tourney_hand_summary";
        resultsPresent = resultsPresent || table == "tourney_results";
        stakePresent = stakePresent || table == "cash_limit" || table == "tourney_blinds";
        livePlayerPresent = livePlayerPresent || table == "live_cash_player" || table == "live_tourney_player";
        liveTablePresent = liveTablePresent || table == "live_cash_table" || table == "live_tourney_table";
        // The partner is the table whose id_tourney will link an optional tourney_summary. The
        // first match is kept, and a tourney_summary found in the list itself overrides this
        // state, as it needs no optional entry then.
        if ((table == "tourney_hand_player_statistics" || table == "tourney_results") && summaryState == SUMMARY_NONE)
        {
            summaryState = SUMMARY_PARTNER;
            partner = table;
        }
        if (table == "tourney_summary")
            summaryState = SUMMARY_SUMMARY;
        combinations = combinations || table.EndsWith("_hand_player_combinations");
    }
    if (summaryState == SUMMARY_SUMMARY && partner.empty())
        partner = "tourney_summary";
    // The combinations table is already part of the statement, so the optional join to it further
    // down must not be added a second time.
    if (combinations)
        statisticsPresent = false;

    // The {live_table_id} condition near the end is put on the live player table, so that table
    // has to be present even if just the live table was asked for.
    if (liveTablePresent && !livePlayerPresent)
    {
        tables.add(tournament ? "live_tourney_player" : "live_cash_player");
        livePlayerPresent = true;
    }

    {
        std::vector<wxString> sorted(tables.begin(), tables.end());
        // With the hand summary in front, its rule would join the combinations on id_hand alone,
        // and the statistics rule, which also compares id_player, would then find the table
        // already joined. The sort is stable, so tables of equal role keep their order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const wxString& a, const wxString& b) { return tableRole(a) < tableRole(b); });
        tables = Array<wxString>();
        for (const wxString& table : sorted)
            tables.add(table);
    }

    // The tab makes this a marker that putInFront can find; a plain "FROM " would not match.
    wxString from = "FROM\t";
    wxString main;
    bool positionsPresent = false;
    for (const wxString& table : tables)
    {
        // A statistics table, once chosen, stays the main table; otherwise a later match replaces
        // an earlier one. The main table supplies id_player and id_hand to the conditions below,
        // and it stays empty for a statement on player alone, for example.
        if (!main.EndsWith("_statistics") &&
            (table == "cash_hand_player_statistics" || table == "cash_table_session_summary" ||
             table == "tourney_hand_player_statistics" || table == "tourney_results"))
            main = table;
        // These tables enter the FROM list through the text of their LEFT OUTER JOIN rule, not as
        // items of their own.
        if (table.EndsWith("_hand_player_combinations") || table == "lookup_hand_ranks" ||
            table == "lookup_hole_cards" || table == "cash_table_session_summary_outerjoin")
            continue;
        // Each item ends in a comma and a line feed. Optional items go in front, so a plain item
        // stays last, and its two trailing characters are what RemoveLast(2) cuts at the end.
        from += table + ",\n";
        positionsPresent = positionsPresent || table == "lookup_positions";
    }

    wxString handMain;
    // The per-tournament table takes the lead for rewritten sums, while handMain remembers the
    // earlier main table for the hand summary's condition.
    if (tourneySums && resultsPresent && !main.empty())
    {
        handMain = main;
        main = "tourney_results";
    }
    // The active player condition compares main's id_player, so a statement without a main table
    // gets the statistics table for it.
    if (activePlayer && main.empty())
    {
        main = prefix + "hand_player_statistics";
        tables.add(main);
        from += main + ",\n";
    }

    // Optional tables: query execution keeps each only when a filter needs it.
    if (!main.empty() && !summaryPresent)
    {
        // The hand summary is linked by id_hand, so it is not offered beside session summaries,
        // nor beside tournament results that did not replace another main table.
        if (!tournament && main != "cash_table_session_summary")
            putInFront(from, optionalItem("cash_hand_summary", "cash_hand_summary"));
        else if (tournament && !(main == "tourney_results" && handMain.empty()))
            putInFront(from, optionalItem("tourney_hand_summary", "tourney_hand_summary"));
    }
    // In this state tourney_summary is not among the tables, so it is optional; tourney_table_type
    // hangs on it and is offered in both states.
    if (summaryState == SUMMARY_PARTNER)
        putInFront(from, optionalItem("tourney_summary", "tourney_summary"));
    if (summaryState != SUMMARY_NONE)
        putInFront(from, optionalItem("tourney_table_type", "tourney_table_type"));
    if (!main.empty() && main != "tourney_results")
    {
        for (int k = 0; k < 4; ++k)
            if (!actionPresent[k])
                putInFront(from, optionalItem(kActionTables[k], kActionTables[k]));
        putInFront(from, optionalItem("tags_hand", " tags tags_hand"));
    }
    if (!main.empty() && !stakePresent)
        putInFront(from, tournament ? optionalItem("tourney_blinds", "tourney_blinds")
                                    : optionalItem("cash_limit", "cash_limit"));
    if (!positionsPresent && main.EndsWith("_statistics"))
        putInFront(from, optionalItem("lookup_positions", "lookup_positions"));

    wxString join;
    // The counts are read anew on each pass, so a table appended below is still paired with the
    // current table and with those after it.
    for (int i = 0; i + 1 < tables.getCount(); ++i)
        for (int j = i + 1; j < tables.getCount(); ++j)
            for (const JoinRule& rule : kJoinRules)
            {
                const wxString a = rule.first;
                const wxString b = rule.second;
                if (!((tables[i] == a && tables[j] == b) || (tables[i] == b && tables[j] == a)))
                    continue;
                const wxString condition = wxReplace(wxReplace(rule.condition, "{1}", a), "{2}", b);
                // The condition reads a third table, so that one must become fixed. For
                // lookup_positions with the cash statistics, the markers around the optional
                // cash_hand_summary are removed, which leaves it as a plain FROM item, and the
                // table joins the list to be linked by its own rules.
                if (rule.extra && wxFindStringInArray(rule.extra, tables) < 0)
                {
                    from = wxReplace(from, wxString("{FILTERREQ:") + rule.extra + "}", "");
                    tables.add(rule.extra);
                }
                // Outer joins go into FROM. If the first table already carries one, the new one is
                // put between the table and the old one. Otherwise it is added behind the table,
                // unless the second table is joined already: with statistics, combinations and
                // hand summary, the combinations hang on the statistics and the summary's rule is
                // passed over.
                if (!condition.Contains(" JOIN "))
                    join += " AND (" + condition + ")\n";
                else if (from.Contains(a + " LEFT OUTER JOIN"))
                    from = wxReplace(from, a + " LEFT OUTER JOIN", a + " " + condition + " LEFT OUTER JOIN");
                else if (!from.Contains(" " + b + " "))
                    from = replaceTableName(from, a, a + " " + condition);
            }

    // Limits the statement to hands newer than the last one recorded under "cache_update:cash" or
    // "cache_update:tourney". With no such setting COALESCE gives 0, so hands with a positive id
    // pass.
    if (cacheableForm && !main.empty())
        join += " {FILTERREQ:" + prefix + "cache} AND (" + main +
                ".id_hand > COALESCE(CAST( (SELECT setting_value FROM settings WHERE setting_name='cache_update:" +
                family + "') AS integer ),0) ){FILTERREQ:" + prefix + "cache}\n";

    for (const st_override& over : overrides)
    {
        if (over.m_type != "minhands")
            continue;
        const wxString count = wxString(over.m_value).Strip(wxString::both);
        // The subselect counts a player's rows in the whole statistics table, without the
        // statement's filters: for 100, a player with 100 hands in total stays even if the filters
        // leave just 3 of them.
        if (!wholeNumber(count))
            logMessage("StatManager", "Ignoring a minhands override that is not a whole number: " + over.m_value);
        else if (!main.empty())
        {
            // Each family counts its own hands.
            putInFront(from, "FROM\t (SELECT minh2.id_player {safeFROM} (SELECT count(hps.id_player) as hand_cnt, "
                             "hps.id_player {safeFROM} " +
                                 prefix +
                                 "hand_player_statistics hps {safeGROUPBY} hps.id_player) as minh2 {safeWHERE} "
                                 "minh2.hand_cnt >= " +
                                 count + ") as minhands,\n");
            join += " AND (minhands.id_player = " + main + ".id_player)\n";
        }
        // The first minhands override decides, even when its value was refused; later ones are not
        // looked at.
        break;
    }

    // The aliases become real tables here. Done before the join loop, this would also hit the
    // alias names that the outer join rules search for.
    from = wxReplace(from, "player_winner", "player player_winner");
    from = wxReplace(from, "player_lo_winner", "player player_lo_winner");
    from = wxReplace(from, "player_real", "player player_real");
    from = wxReplace(from, "lookup_actions_", "lookup_actions lookup_actions_");
    // The line above also changes the names inside the markers: "{FILTERREQ:lookup_actions_p}"
    // became "{FILTERREQ:lookup_actions lookup_actions_p}". This turns the markers back, so they
    // still match those in the conditions.
    from = wxReplace(from, "FILTERREQ:lookup_actions ", "FILTERREQ:");
    // The blank at the end of the search text limits this to the table's place after JOIN; column
    // references such as "cash_table_session_summary_outerjoin.id_session" have a dot there and
    // stay.
    from = wxReplace(from, "cash_table_session_summary_outerjoin ",
                     "cash_table_session_summary cash_table_session_summary_outerjoin ");

    if (!main.empty())
    {
        // {1} and {2} are not the placeholders of the join rules, which are filled by now; they
        // stay in the returned text for the player's name and site.
        if (activePlayer)
            join += " AND (" + main +
                    ".id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}' AND id_site='{2}'))\n";
        if (!summaryPresent)
        {
            if (tournament)
                join += optionalCondition("tourney_hand_summary", " AND (tourney_hand_summary.id_hand = " +
                                                                      (handMain.empty() ? main : handMain) +
                                                                      ".id_hand)") +
                        "\n";
            else
                join += optionalCondition("cash_hand_summary",
                                          " AND (cash_hand_summary.id_hand = " + main + ".id_hand)") +
                        "\n";
        }
        if (statisticsPresent)
        {
            const wxString combined = prefix + "hand_player_combinations";
            // An outer join keeps hands that have no combinations row; a plain join would drop
            // them from the counts as soon as a filter needs the table.
            auto combinationsJoin = [&combined](const wxString& owner) {
                return optionalCondition(combined, "LEFT OUTER JOIN " + combined + " ON " + owner + ".id_hand = " +
                                                       combined + ".id_hand AND " + owner + ".id_player = " +
                                                       combined + ".id_player");
            };
            if (!from.Contains("LEFT OUTER JOIN"))
            {
                // The main table's own FROM item, not its name inside the minimum-hands
                // subselect.
                if (tournament && main == "tourney_results")
                {
                    // With tourney_results in the lead, the join still belongs behind the
                    // statistics table, because it compares id_hand.
                    if (wxFindStringInArray("tourney_hand_player_statistics", tables) >= 0)
                        from = wxReplace(from, "tourney_hand_player_statistics,\n",
                                         "tourney_hand_player_statistics" +
                                             combinationsJoin("tourney_hand_player_statistics") + ",\n");
                }
                else
                    from = wxReplace(from, main + ",\n", main + combinationsJoin(main) + ",\n");
            }
            else
            {
                // The outer joins have no comma in their ON text, so the first comma after the
                // last one ends that FROM item, and the new join goes in just before it.
                const int last = wxFindReverse(from, "LEFT OUTER JOIN", -1);
                const int comma = wxFind(from, ",", last);
                if (comma >= 0)
                    from = from.Left(static_cast<size_t>(comma)) + combinationsJoin(main) +
                           from.Mid(static_cast<size_t>(comma));
            }
        }
        // Each kind becomes an optional list of tournaments that had at least one hand at such
        // blinds. DISTINCT gives one row per tournament, so linking to it does not multiply rows.
        // No condition for it is added here.
        if (tournament)
            for (const auto& kind : kBlindKinds)
            {
                const wxString s = kind.suffix;
                putInFront(from, "FROM\t {FILTERREQ:tourney_blinds_" + s +
                                     "}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} "
                                     "tourney_hand_summary ths" +
                                     s + " LEFT JOIN tourney_blinds tb" + s + " USING (id_blinds) {safeWHERE} tb" + s +
                                     "." + kind.test + ") as tourney_blinds_" + s + ",{FILTERREQ:tourney_blinds_" + s +
                                     "}\n");
            }
        const char* const streets[] = {"p", "f", "t", "r"};
        // Must skip the same tables as the optional FROM items above. For k = 0 in a cash
        // statement this gives "lookup_actions_p.id_action =
        // cash_hand_player_statistics.id_action_p".
        for (int k = 0; k < 4; ++k)
            if (!actionPresent[k])
                join += optionalCondition(kActionTables[k], wxString(" AND ") + kActionTables[k] +
                                                                ".id_action = " + family +
                                                                "_hand_player_statistics.id_action_" + streets[k]) +
                        "\n";
        // The stake is linked through the main table's own id: statistics tables have id_blinds or
        // id_limit, cash session summaries id_limit. Tournament results get no condition here.
        if (!stakePresent)
        {
            if (main.EndsWith("_statistics"))
                join += tournament ? optionalCondition("tourney_blinds", " AND (tourney_blinds.id_blinds = "
                                                                         "tourney_hand_player_statistics.id_blinds)")
                                   : optionalCondition("cash_limit", " AND (cash_limit.id_limit = "
                                                                     "cash_hand_player_statistics.id_limit)");
            else if (main.EndsWith("_session_summary") && !tournament)
                join += optionalCondition("cash_limit",
                                          " AND (cash_limit.id_limit = cash_table_session_summary.id_limit)");
        }
        // A position is looked up together with the number of players; compared on the position
        // alone, a row would match the entries of several table sizes.
        if (!positionsPresent && main.EndsWith("_statistics"))
            join += optionalCondition("lookup_positions", " AND (lookup_positions.\"position\" = " + main +
                                                              ".\"position\" AND " + main +
                                                              ".cnt_players_lookup_position=lookup_positions."
                                                              "cnt_players)");
        join += optionalCondition("tags_hand", " AND tags_hand.id_x = " + main +
                                                   ".id_hand AND tags_hand.enum_type='H'");
    }
    else
    {
        wxString only;
        int players = 0;
        for (const wxString& table : tables)
            if (table.StartsWith("player"))
            {
                only = table;
                ++players;
            }
        // Applies when exactly one player table or alias is present; with two or more there is no
        // single one to test.
        if (players == 1)
            join += " AND (" + only + ".id_player > 0)";
    }

    // Reaches the table type in two steps, from the owner to tourney_summary by id_tourney and
    // from there by id_table_type. If tourney_summary is the owner itself, the second step does
    // the linking.
    auto tableTypeCondition = [](const wxString& owner) {
        return optionalCondition("tourney_table_type", "AND (tourney_summary.id_tourney = " + owner +
                                                           ".id_tourney AND tourney_summary.id_table_type = "
                                                           "tourney_table_type.id_table_type)");
    };
    if (summaryState == SUMMARY_PARTNER)
        join += optionalCondition("tourney_summary",
                                  " AND (tourney_summary.id_tourney = " + partner + ".id_tourney)") +
                tableTypeCondition(partner);
    else if (summaryState == SUMMARY_SUMMARY)
        join += tableTypeCondition(main.empty() ? partner : main);

    // Stands outside the markers, so it holds whatever the filters need; {live_table_id} stays in
    // the text to be filled in later.
    if (livePlayerPresent)
        join += tournament ? " AND live_tourney_player.id_live_table = {live_table_id}"
                           : " AND live_cash_player.id_live_table = {live_table_id}";

    // A grouping given by the caller is kept; otherwise the columns marked as grouping ones supply
    // it.
    if (groupBy.isEmpty())
        for (const wxString& column : columns)
            if (const st_column* record = getColumn(section, column))
                if (record->m_groupBy)
                    groupBy.add(expandColumnExpr(section, column, false, true));

    wxString group;
    for (int i = 0; i < groupBy.getCount(); ++i)
        group += " " + groupBy[i] + (i + 1 < groupBy.getCount() ? ", " : " ");
    if (!group.empty())
    {
        group = " GROUP BY " + group;
        Array<wxString> having;
        // Going backwards lets removeAt take out a filter without moving those still to be looked
        // at.
        for (int k = filters.getCount() - 1; k >= 0; --k)
        {
            const wxString filter = filters[k];
            const Array<wxString> used = extractColumns(section, filter);
            // Without a column to judge by, the filter stays in WHERE, and the statement is no
            // longer cacheable.
            if (used.isEmpty())
            {
                cacheable = false;
                continue;
            }
            // A filter stays in WHERE if each column it uses is a grouping one. A single other
            // column, or one without a record, sends the whole filter to HAVING, since SQL allows
            // no aggregates in WHERE.
            bool grouped = true;
            for (const wxString& name : used)
            {
                const st_column* record = getColumn(section, name);
                grouped = grouped && record && record->m_groupBy;
            }
            if (grouped)
                continue;
            const wxString expanded = expandColumnExpr(section, filter, false, true);
            if (!expanded.empty() && expanded != "()")
            {
                // Walked from the back: each goes in front, so the list keeps the filters' order.
                having.insert(expanded, 0);
                cacheable = false;
            }
            filters.removeAt(k);
        }
        removeDuplicateStrings(having);
        for (int i = 0; i < having.getCount(); ++i)
            group += (i ? " AND (" : " HAVING (") + having[i] + ")";
    }

    TourneyOuterQuery outer;
    if (tourneySums)
    {
        outer = tourneyOuterQuery(*this, section, columns, notes);
        addTourneyGrouping(select, join, groupBy, group);
    }

    // An order on a rewritten tournament statement has to wait until the outer query is closed, so
    // it is added after outer.tail instead.
    if (!orderBy.empty() && !tourneySums)
    {
        cacheable = false;
        group += " ORDER BY " + orderBy;
    }

    for (const wxString& filter : filters)
    {
        const wxString expanded = expandColumnExpr(section, filter, false, true);
        // An empty expression would leave " AND ()" behind, which is not valid SQL.
        if (expanded.empty() || expanded == "()")
            continue;
        wxString items;
        // The tables the filter reads, each followed by a comma: a filter on cash_limit becomes
        // "{FILTERDEF:cash_limit,} AND (...) {FILTERDEF}". This list shows which optional tables
        // are needed.
        for (const wxString& item : getExprTables(section, expanded))
            items += item + ",";
        join += "{FILTERDEF:" + items + "} AND (" + expanded + ") {FILTERDEF}";
    }

    // The conditions bring their own AND, so the first one's five characters " AND " are cut. Text
    // that begins with a marker is kept whole.
    const wxString where = join.empty()           ? wxString("\nWHERE 1=1")
                           : join.StartsWith(" AND ") ? "\nWHERE " + join.Mid(5)
                                                      : "\nWHERE " + join;
    // Nothing to read from: a statement of constants has no FROM at all.
    from = from == "FROM\t" ? wxString() : from.RemoveLast(2);

    // The markers enclose FROM and WHERE; the select list and the grouping stay outside them.
    wxString sql = "SELECT " + select + (cacheable ? "{FILTERBEG}" : "") + from + where +
                   (cacheable ? "{FILTEREND}" : "") + group;
    if (tourneySums)
    {
        sql = outer.head + sql + outer.tail;
        if (!orderBy.empty())
            sql += " ORDER BY " + orderBy;
    }

    // If no cached form can be built, the plain statement is returned as it is, without the CACHE
    // frame.
    if (cacheable && (section == "Cash Player" || section == "Tournament Player"))
    {
        const wxString cached = buildQuerySQLCache(section, columns, filters, activePlayer, tournament);
        if (!cached.empty())
            sql = "CACHE|" + sql + "|CACHE BEGIN|" + cached;
    }
    return sql;
}
