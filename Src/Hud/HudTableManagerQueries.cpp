// The statistic queries of the HUD tables: what each table's profile asks about which
// players (the filter of every query), their order on the FAST and SLOW channels, the
// table refresh that loads a profile and places its items, and the requests that throw
// queued queries away or put started ones back (popups, per-player filters).
#include "Hud/HudTableManager.h"

#include <initializer_list>
#include <vector>

#include "Core/DateFunctions.h"
#include "Core/HandTimeline.h"
#include "Core/Log.h"
#include "Core/Settings/HudOptions.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Hud/HudManager.h"
#include "Hud/HudSqlEditors.h"
#include "Hud/ProfileManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

namespace
{
const char* const kComponent = "TableManager";

// Short code for the query labels in the log. A value outside 1 to 6 gives the first entry instead
// of reading past the table.
const char* showTypeCode(int showType)
{
    static const char* const codes[] = {"???", "POP", "EVY", "EBH", "HER", "TAV", "TPP"};
    return showType >= 1 && showType <= 6 ? codes[showType] : codes[0];
}

const char* sourceCode(int source)
{
    static const char* const codes[] = {"??", "I$", "C$", "LV", "EX", "UC"};
    return source >= 1 && source <= 5 ? codes[source] : codes[0];
}

const char* modeName(int mode)
{
    static const char* const names[] = {"LIFE", "SESS", "HERO"};
    return mode >= 0 && mode <= 2 ? names[mode] : "????";
}

// Ranks the show types in steps of 1000. The steps exceed the 150 that an unknown player and the
// source can add together, and the largest bonus, 6000, stays below the 10000 between two modes.
int showTypeBonus(int showType)
{
    switch (showType)
    {
    case 1: return 6000;
    case 6: return 5000;
    case 3: return 4000;
    case 2: return 3000;
    case 5: return 2000;
    case 4: return 1000;
    default: return 0;
    }
}

// The smallest part of a priority: it decides between queries that agree in mode, show type and
// the unknown player bonus.
int sourceBonus(int source)
{
    switch (source)
    {
    case 1: return 50;
    case 2: return 40;
    case 3: return 30;
    case 4: return 10;
    case 5: return 20;
    default: return 0;
    }
}

// Adds up the rank of a query; the higher number starts first. Mode 0, show type 1, source 1 and
// an unknown player give 60000 + 6000 + 100 + 50 = 66150. Source 4 loses 30000, so even its
// highest value, 36110, stays below the 40000 at which mode 2 begins for the other sources.
int priorityOf(int source, int showType, int mode, bool unknownPlayer)
{
    static const int bases[] = {60000, 50000, 40000};
    int priority = mode >= 0 && mode <= 2 ? bases[mode] : 0;
    if (source == 4)
        priority -= 30000;
    return priority + showTypeBonus(showType) + (unknownPlayer ? 100 : 0) + sourceBonus(source);
}

// A result of 0 makes retrieve() leave out the game condition, so another game's statistics are
// not narrowed by game type.
int gameCode(const wxString& game)
{
    if (game == "Holdem")
        return 1;
    if (game == "Omaha Hi")
        return 2;
    if (game == "Omaha Hi/Lo")
        return 3;
    return 0;
}

QueryFilter::info entry(const wxString& name, std::initializer_list<wxString> params = {})
{
    QueryFilter::info info;
    info.name = name;
    for (const wxString& param : params)
        info.params.add(param);
    return info;
}

// Two lists per purpose: slot 0 obeys the refresh rates, slot 1 does not.
struct player_lists
{
    Array<wxString> asked[2];
    Array<wxString> askedOpponents[2];
    Array<wxString> askedHero[2];
    // Slot 0 is complete here as well: retrieve() adds an opponent before it looks at the refresh
    // rates, so the queries over all opponents do not lose players who are not due.
    Array<wxString> opponents[2];

    void add(Array<wxString> (&list)[2], const wxString& name)
    {
        list[0].add(name);
        list[1].add(name);
    }
};

// Whether an opponent is due for an uncached lifetime query under the refresh rates.
bool refreshDue(const HudTableManager::seat_info& seat, const Array<int>& lows, const Array<int>& highs,
                const Array<int>& rates)
{
    // A player without known hands is due at once, and so is everyone when no rates are set.
    const int hands = seat.m_handsInDatabase;
    if (hands == 0 || rates.isEmpty())
        return true;
    // The first range that contains the hand count decides. With a range of 101 to 1000 and rate
    // 5, a player with 300 hands is due once he has been seen for 5 hands. A count outside the
    // ranges is not due.
    for (int r = 0; r < rates.getCount() && r < lows.getCount() && r < highs.getCount(); ++r)
        if (lows[r] <= hands && hands <= highs[r])
            return seat.m_handsSeen >= rates[r];
    return false;
}

// The text the limit filter compares: a seat-count suffix of the client is no part of it.
wxString limitFilterText(const wxString& limit)
{
    // Cuts at the last opening bracket, so "$0.50/$1 NL (9 max)" becomes "$0.50/$1 NL". A limit
    // without a bracket stays whole.
    if ((limit.Contains("10 max") || limit.Contains("9 max") || limit.Contains("8 max")) && limit.Contains(" ("))
        return limit.Left(limit.rfind(" ("));
    return limit;
}

// The players' condition: the statistics rows of the named players or of the players
// they are aliases of. The cache tables hold the same players' rows, so the condition also
// names them: a statement the cache can serve keeps using it.
wxString playersInExpression(const wxString& clauses)
{
    // A nonzero alias id replaces the player's own id, so a name that belongs to an alias finds
    // the rows stored under the main player.
    const wxString players = " IN (SELECT if[p.id_player_alias <> 0, p.id_player_alias, p.id_player] FROM player p "
                             "WHERE (" +
                             clauses + "))";
    return "@player.id_player" + players + "|@cash_cache.id_player" + players + "|@tourney_cache.id_player" + players;
}

wxString betTypeExpression(const wxString& limit, const wxString& table)
{
    // The leading space in the searched texts is part of the match. Whatever is neither NL nor PL
    // gets the condition for the remaining bet type.
    wxString first;
    if (limit.Contains(" NL"))
        first = " AND ({1}.flg_nl=true)";
    else if (limit.Contains(" PL"))
        first = " AND ({1}.flg_pl=true)";
    else
        first = " AND ({1}.flg_nlpl=false)";
    const wxString second = limit.Contains(" Hi/Lo") ? " AND ({1}.flg_lo=true)" : " AND ({1}.flg_lo=false)";
    // Mid(5) drops the leading " AND ". A limit with " NL" and the table cash_limit gives
    // "@(cash_limit.flg_nl=true) AND (cash_limit.flg_lo=false)".
    return "@" + wxReplace((first + second).Mid(5), "{1}", table);
}
} // namespace

// Compares the query objects themselves, not table indexes. A queued query stops matching as soon
// as the table's profile data is replaced, so queries have to be cleared before that.
bool HudTableManager::servesTable(const pending_query& query, const table_info& table)
{
    if (!query.m_profileQuery || !table.m_tableItems)
        return false;
    for (const SmartPointer<LayoutManager::query_data>& own : table.m_tableItems->m_profileData.m_queries)
        if (own == query.m_profileQuery)
            return true;
    return false;
}

// Queues the queries of the table's profile and starts none of them; processQueries() does that.
// The popup flag selects popup queries or the regular ones, and a player name limits the names to
// that player. The work goes from player lists to options and then to one record per query and
// mode.
void HudTableManager::retrieve(int index, bool popup, const wxString& player)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    if (index < 0 || index >= m_tables.getCount())
        return;
    table_info& table = m_tables[index];
    if (table.m_seats.isEmpty() || !table.m_hudEnabled || table.m_hands.isEmpty() || !table.m_tableItems)
        return;

    if (!popup)
    {
        // Runs backwards so that a removal does not shift entries still to be visited.
        for (int i = m_pendingQueries.getCount() - 1; i >= 0; --i)
        {
            pending_query& waiting = m_pendingQueries[i];
            if (waiting.started() || !servesTable(waiting, table))
                continue;
            // A table queues nothing new while one of its queries still waits to start;
            // a fast-fold table's players change with every hand, so its waiting ones go.
            if (!table.m_detail.fast_fold_table)
                return;
            // An entry whose query object is executing stays in the queue, even though the entry
            // itself has not started.
            if (!waiting.m_query || !waiting.m_query->isExecuting())
                m_pendingQueries.removeAt(i);
        }
    }

    const wxString heroLower = table.m_heroName.Lower();
    // The replayer's choice of the hero's lifetime statistics comes with the replayer.
    const bool ihl = false;
    player_lists lists;
    bool anySession = false;
    bool popupSession = false;
    bool isHero = false;
    // Three ways to fill the lists: a normal table with refresh rates, an instant table without
    // them, and a single named player.
    if (player.empty() && !table.m_instant)
    {
        Array<int> lows;
        Array<int> highs;
        Array<int> rates;
        HudOptions::refreshRatesGet(lows, highs, rates);
        // The first pass fills slot 0 under the refresh rates, the second fills slot 1 with
        // everyone. The hero is not held back in either.
        for (int pass = 0; pass < 2; ++pass)
            for (seat_info& seat : table.m_seats)
            {
                if (seat.m_sessionStats)
                    anySession = true;
                // An empty last hand number makes priorityOf() add its 100, so the queries of a
                // table with an unknown player go ahead of otherwise equal ones.
                if (seat.m_handsInDatabase == 0)
                    table.m_lastHandNumber.clear();
                const wxString lower = seat.m_name.Lower();
                const bool hero = seat.m_name == table.m_heroName;
                if (!hero)
                {
                    lists.opponents[pass].add(lower);
                    // Skips the lists of players to ask for, but the opponent list above already
                    // has him.
                    if (pass == 0 && !rates.isEmpty() && !refreshDue(seat, lows, highs, rates))
                        continue;
                }
                lists.asked[pass].add(lower);
                (hero ? lists.askedHero : lists.askedOpponents)[pass].add(lower);
            }
    }
    else if (player.empty())
    {
        for (const seat_info& seat : table.m_seats)
        {
            const wxString lower = seat.m_name.Lower();
            // Goes into both slots, so the refresh rates have no effect on an instant table.
            lists.add(lists.asked, lower);
            if (seat.m_name.IsSameAs(table.m_heroName, false))
                lists.add(lists.askedHero, lower);
            else
            {
                lists.add(lists.askedOpponents, lower);
                lists.add(lists.opponents, lower);
            }
        }
    }
    else
    {
        const wxString lower = player.Lower();
        lists.add(lists.asked, lower);
        if (lower.IsSameAs(heroLower, false))
        {
            lists.add(lists.askedHero, lower);
            isHero = true;
        }
        for (const seat_info& seat : table.m_seats)
            if (seat.m_name == player)
            {
                // On an anonymous table, or where the seat uses session statistics, the popup
                // leaves out its lifetime query.
                popupSession = seat.m_sessionStats || table.m_detail.anonymous;
                break;
            }
    }

    Array<int> rangeLows;
    Array<int> rangeHighs;
    HudOptions::playerRangesGet(rangeLows, rangeHighs);
    const int lastXHands = HudOptions::lastXHands();
    const int lastXWeeks = HudOptions::lastXWeeks();
    const bool currentLimitOnly = HudOptions::currentLimitOnly();
    const bool currentBetTypeOnly = HudOptions::currentBetTypeOnly();
    // A single seat with session statistics is enough to ask for them, even when the option is
    // off.
    bool retrieveSession = anySession || popupSession || HudOptions::retrieveSessionStats();

    const HandHistoryDatabase::hand_info& newest = table.m_hands[0];
    wxString handNumber = newest.hand_number;
    // A hand number of "0" cannot identify a session, so the newest fast-fold hand stands in for
    // it; if there is none, mode 1 is skipped.
    if (handNumber == "0")
    {
        if (table.m_fastFoldHands.isEmpty())
            retrieveSession = false;
        else
            handNumber = table.m_fastFoldHands[0].hand_number;
    }
    // A filter without a choice counts as dealt with from the start. One with a choice stays
    // unused until stackClause() comes across it.
    for (seat_info& seat : table.m_seats)
        for (seat_filter& filter : seat.m_filters)
            filter.used = filter.value < 0;

    const wxString& section = table.m_detail.table_type;
    int made = 0;
    for (const SmartPointer<LayoutManager::query_data>& request : table.m_tableItems->m_profileData.m_queries)
    {
        if (!request)
            continue;
        const int showType = request->m_showType;
        const int source = request->m_queryType;
        const bool popupType = showType == 1 || showType == 6;
        // Show types 1 and 6 belong to popups and 2 to 5 to the regular display, so a call handles
        // one kind and leaves the other alone.
        if (popupType != popup || showType < 1 || showType > 6)
            continue;
        // These items carry a placeholder on instant tables instead, see setInstantHudLiveStats().
        if (source == 3 && table.m_instant)
            continue;
        // The numbers are those of modeName(). One profile query can lead to several records that
        // differ in mode, for example three for show type 2.
        std::vector<int> modes;
        if (popup)
            modes = isHero ? std::vector<int>{1, 2} : std::vector<int>{0, 1};
        else if (showType == 2)
            modes = std::vector<int>{0, 1, 2};
        else if (showType == 4)
            modes = std::vector<int>{2};
        else
            modes = std::vector<int>{0, 1};

        for (const int mode : modes)
        {
            // Leaves out the lifetime query of a session popup, session queries when none are
            // wanted, and sessions for source 3.
            if ((popup && mode == 0 && popupSession) || (mode == 1 && !retrieveSession) || (mode == 1 && source == 3))
                continue;
            // Only lifetime queries of source 5, which do not use the cache, obey the refresh
            // rates; the rest take the complete list.
            const int slot = source == 5 && mode == 0 ? 0 : 1;
            const Array<wxString>* names = nullptr;
            // Mode 2 asks about the hero whatever the show type says, so this test has to come
            // first.
            if (mode == 2)
                names = &lists.askedHero[slot];
            else if (showType == 1)
                names = &lists.asked[slot];
            else if (showType == 2 || showType == 3)
                names = &lists.askedOpponents[slot];
            else if (showType == 4)
                names = &lists.askedHero[slot];
            else
                names = &lists.opponents[slot];
            if (names->isEmpty())
                continue;

            // With ihl false, mode 2 keeps the hero, mode 1 keeps him only in his own popup of
            // show type 1, and mode 0 leaves him out.
            bool includeHero = false;
            if (mode == 2)
                includeHero = !ihl;
            else if (mode == 1)
                includeHero = (showType == 1 && isHero) || ihl;
            else
                includeHero = ihl;
            Array<wxString> remaining;
            for (const wxString& name : *names)
                if (includeHero || !name.IsSameAs(heroLower, false))
                    remaining.add(name);

            // With ihl false, modes 1 and 2 read the running session, and so does mode 0 on an
            // anonymous table, where a name says nothing about earlier hands. Mode 0 elsewhere
            // covers the lifetime. Source 3 is not a session query in any mode.
            bool session = true;
            if (!table.m_detail.anonymous && mode != 1 && (mode != 2 || ihl))
                session = false;
            else if (source == 3)
                session = false;
            else if (mode == 2 && table.m_detail.anonymous && table.m_replayer && ihl)
                session = false;
            // Session statements are rewritten for particular hands, which rules out the cache;
            // sources 4 and 5 do not use it either.
            const bool cacheUsable = table.m_useCache && !session && source >= 1 && source <= 3;

            QueryFilter::group root;
            root.section = section;
            QueryFilter::group group;
            group.section = section;
            group.filters.add(entry("Hud - Last Hand Number",
                                    {wxString::Format("%d", table.m_siteId), newest.hand_number}));
            // One alternative per table, separated by bars, so the condition fits statements on
            // the hand statistics as well as on the caches.
            if (const int code = gameCode(newest.game))
            {
                const wxString e = wxString::Format("id_gametype=%d", code);
                group.filters.add(entry("@cash_hand_player_statistics." + e + "|@tourney_hand_player_statistics." + e +
                                        "|@cash_cache." + e + "|@tourney_cache." + e + "|@cash_custom_cache." + e +
                                        "|@tourney_custom_cache." + e));
            }
            SmartPointer<Query::SqlEdit> editor;
            wxString filterNotes;
            if (session)
            {
                // The session rewriter restricts the statement to the players' running
                // session (or tournament) itself.
                if (handNumber == "0" || remaining.isEmpty())
                    continue;
                // The editor carries the players and the hand that identifies the session, so no
                // player condition is added to the filter in this branch.
                editor = new SqlEditSession(table.m_siteId, remaining, handNumber, table.m_sessionStartHand);
                if (request->m_query)
                    request->m_query->setAllowRemoteCalls(false);
            }
            else if (mode != 2 && section == "Tournament" && source != 3 && !table.m_instant &&
                     HudOptions::hasTourneyStackFilters())
            {
                // Each player's statistics limited to the stack range his stack falls in.
                wxString clauses;
                for (const wxString& name : remaining)
                    clauses += stackClause(table, name, filterNotes);
                if (clauses.empty())
                    continue;
                // Each clause ends in " OR ", and the last one's four characters are cut off.
                group.filters.add(entry("@" + clauses.Left(clauses.length() - 4)));
            }
            else
            {
                // The players' names come from hand histories: each stands escaped inside
                // its own string literal of a condition only program code writes (an entry
                // named like a literal expression, never a definition read from a file).
                wxString clauses;
                for (const wxString& name : remaining)
                    clauses += wxString::Format("(p.id_site=%d AND p.player_name_search=E'", table.m_siteId) +
                               vnxSqlSafe(name) + "') OR ";
                if (clauses.empty())
                    continue;
                // Removes the " OR " after the last name. The names form one condition, so a
                // single statement serves all of them.
                clauses.RemoveLast(4);
                group.filters.add(entry(playersInExpression(clauses)));
                // Source 3 reads the live statistics under the table's own id. Without a cache the
                // editor stays empty and the statement runs as the profile has it.
                if (source == 3)
                    editor = new SqlEditLiveStats(static_cast<uint32_t>(table.m_liveStatsId), true);
                else if (cacheUsable)
                    editor = new SqlEditCache();
            }
            if (lastXHands > 0)
            {
                // Cash and Tournament have their own hand tables; for another section the name is
                // empty and the limit is left out.
                const wxString handTable = section == "Cash"         ? "cash_hand_player_statistics"
                                           : section == "Tournament" ? "tourney_hand_player_statistics"
                                                                     : "";
                if (!handTable.empty())
                    group.filters.add(entry("@" + handTable + ".id_hand IN (SELECT id_hand FROM " + handTable +
                                            " WHERE id_player = player.id_player" +
                                            wxString::Format(" ORDER BY date_played DESC LIMIT %d)", lastXHands)));
            }
            // Without a valid start time there is no point to count back from, so the condition is
            // left out.
            if (lastXWeeks > 0 && newest.start_time.IsValid())
            {
                const wxDateTime since = newest.start_time - wxDateSpan::Weeks(lastXWeeks);
                // Year and week form one number that can be compared by size. The week is padded
                // to two digits, so week 7 gives an ending of 07 and sorts before week 12.
                const wxString yearWeek = wxString::Format("%04d%02d", since.GetYear(),
                                                           static_cast<int>(since.GetWeekOfYear(wxDateTime::Sunday_First)));
                wxString expression = "@{1}_cache.date_played_year_week >= {2}|@{1}_custom_cache.date_played_year_week "
                                      ">= {2}|@date_played_year_week >= {2}";
                expression = wxReplace(expression, "{1}", section == "Cash" ? "cash" : "tourney");
                group.filters.add(entry(wxReplace(expression, "{2}", yearWeek)));
            }
            // Conditions on the limit, the bet type and the number of players go to the root,
            // beside the group with the conditions on hands and players.
            if (currentLimitOnly && section == "Cash")
                root.filters.add(entry("Hud - Limits", {limitFilterText(newest.limit)}));
            if (currentBetTypeOnly)
                root.filters.add(entry(betTypeExpression(newest.limit, section == "Cash" ? "cash_limit" : "tourney_blinds")));
            // Counts both player lists of the hand. The first range that contains the count is
            // used, so overlapping ranges do not add two conditions.
            const int count = newest.players.getCount() + newest.players_other.getCount();
            for (int r = 0; r < rangeLows.getCount() && r < rangeHighs.getCount(); ++r)
                if (rangeLows[r] <= count && count <= rangeHighs[r])
                {
                    root.filters.add(entry("Hud - Players At Table",
                                           {wxString::Format("%d", rangeLows[r]),
                                                           wxString::Format("%d", rangeHighs[r])}));
                    break;
                }
            root.groups.add(group);

            pending_query record;
            record.m_id = m_nextQueryId;
            record.m_tableIndex = index;
            // The last hand number is not replaced until the loop is over, so the records made in
            // this call agree on the unknown player bonus.
            record.m_priority = priorityOf(source, showType, mode, table.m_lastHandNumber.empty());
            record.m_source = source;
            record.m_showType = showType;
            // Selects the channel in processQueries(): statements the cache can serve go to FAST,
            // the others to SLOW.
            record.m_fast = cacheUsable && source != 4;
            record.m_allowCache = record.m_fast;
            record.m_popup = popup;
            record.m_session = session;
            record.m_mode = mode;
            record.m_label = wxString::Format("[%s:%s:%s:%d]: ", showTypeCode(showType), modeName(mode),
                                              sourceCode(source), record.m_priority) +
                             table.m_detail.window_title;
            // Records for different modes of one profile query share this object. It cannot run
            // twice at a time, so processQueries() holds a record back while the object is
            // executing.
            record.m_query = request->m_query;
            record.m_sqlEditor = editor;
            record.m_profileQuery = request;
            record.m_filter = QueryFilter(root);
            record.m_filterNotes = filterNotes;
            if (record.m_query)
            {
                record.m_query->setWaitForConnection(true);
                // Show types 5 and 6 ask about the opponents together and want one average instead
                // of a row per player.
                record.m_query->setSummaryAverage(showType == 5 || showType == 6);
            }
            logMessage(kComponent, wxString::Format("Query [%d]: %s, %s", record.m_id, record.m_fast ? "FAST" : "SLOW",
                                                    record.m_label));
            m_pendingQueries.add(record);
            ++m_nextQueryId;
            ++made;
        }
    }
    // Set after the loop because the priorities above depend on the old value. From the next call
    // on the table counts as known, unless a seat without database hands clears the number again.
    table.m_lastHandNumber = handNumber;
    logMessage(kComponent, wxString::Format("Retrieve: There are %d queries pending (querying '%s' %d queries)",
                                            m_pendingQueries.getCount(), table.m_detail.window_title, made));
}

// Builds the condition for one player in a tournament statement, with his stack range if one
// applies. The result ends in " OR " so that retrieve() can string the clauses together, and it is
// not empty even without a range. The notes get a line for each range used.
wxString HudTableManager::stackClause(table_info& table, const wxString& name, wxString& notes)
{
    const HandHistoryDatabase::hand_info& newest = table.m_hands[0];
    double stack = 0;
    for (const HandHistoryDatabase::player_info& player : newest.players)
        if (player.name.IsSameAs(name, false))
        {
            // The same rule as in processPlayers(): the stack before the hand in the replayer,
            // after the hand on a live table.
            stack = table.m_replayer ? player.stack : player.stack - player.total_put_in + player.winnings;
            break;
        }
    if (stack < 0)
        stack = 0;
    if (stack != 0)
    {
        const wxString& limit = table.m_detail.limit;
        // A limit that names neither NL nor PL is measured in twice the big blind. A stack of 1500
        // at a big blind of 100 counts as 15, or as 7.5 under such a limit. An empty limit keeps
        // the plain big blind.
        const double bigBlind = !limit.empty() && !limit.Contains("NL") && !limit.Contains("PL")
                                    ? newest.big_blind * 2
                                    : newest.big_blind;
        // A missing big blind gives a stack of 0 instead of a division by zero.
        stack = bigBlind > 0 ? stack / bigBlind : 0;
    }

    Array<HudOptions::tny_stack> buckets;
    HudOptions::loadTourneyStackFilters(buckets);
    bool ranged = false;
    std::pair<double, double> range;
    if (table.m_siteId == 100)
    {
        // The player's own choice names the bucket among those with a setting.
        Array<HudOptions::tny_stack> chosenBuckets;
        // Runs parallel to chosenBuckets and holds the setting of each. If buckets 0 and 2 have a
        // setting, a player's choice of 1 means bucket 2.
        Array<int> chosen;
        for (int b = 0; b < buckets.getCount(); ++b)
            if (HudOptions::getTourneyStackFilter(b) != -1)
            {
                chosenBuckets.add(buckets[b]);
                chosen.add(HudOptions::getTourneyStackFilter(b));
            }
        for (seat_info& seat : table.m_seats)
        {
            if (!seat.m_name.IsSameAs(name, false))
                continue;
            for (seat_filter& filter : seat.m_filters)
            {
                if (filter.kind != 0 || filter.value < 0)
                    continue;
                // Marked even when the choice turns out to name no range, since the filter has
                // been looked at.
                filter.used = true;
                // Both the choice and the setting behind it are checked against their lists; if
                // either does not fit, the player is asked about without a stack range.
                if (filter.value < chosenBuckets.getCount() && chosen[filter.value] >= 0 &&
                    chosen[filter.value] < chosenBuckets[filter.value].candidates.getCount())
                {
                    range = chosenBuckets[filter.value].candidates[chosen[filter.value]];
                    ranged = true;
                }
                break;
            }
            break;
        }
    }
    else
    {
        for (int b = 0; b < buckets.getCount(); ++b)
        {
            // Bounds are inclusive and an upper bound of -1 means open-ended. The first match ends
            // the search, so with buckets 10 to 15 and 15 to 20 a stack of 15 belongs to the
            // first.
            if (stack < buckets[b].lower || (stack > buckets[b].upper && buckets[b].upper != -1))
                continue;
            const int index = HudOptions::getTourneyStackFilter(b);
            if (index >= 0 && index < buckets[b].candidates.getCount())
            {
                range = buckets[b].candidates[index];
                ranged = true;
            }
            break;
        }
    }

    // The name comes from a hand history: escaped inside its own literal.
    const wxString player = wxString::Format("(player.id_player = (SELECT if[p.id_player_alias <> 0, "
                                             "p.id_player_alias, p.id_player] FROM player p WHERE (p.id_site=%d AND "
                                             "p.player_name_search=E'",
                                             table.m_siteId) +
                            vnxSqlSafe(name.Lower()) + "'))";
    // The player text leaves its outermost bracket open, so it is closed here; with a range the
    // condition goes inside that bracket and two have to be closed.
    if (!ranged)
        return player + ") OR ";
    // FromCDouble writes a decimal point in any locale. A decimal comma would break the SQL
    // statement.
    const wxString low = wxString::FromCDouble(range.first, 2);
    const wxString lowBound = " AND (tourney_hand_player_statistics.amt_p_effective_stack / tourney_blinds.amt_bb >= " + low;
    notes += name + "\tFiltered by stack size (" +
             wxString::Format("%.0f", static_cast<double>(static_cast<float>(range.first))) +
             (range.second >= 0
                  ? " - " + wxString::Format("%.0f", static_cast<double>(static_cast<float>(range.second)))
                  : wxString("+")) +
             ")\n";
    // A negative upper bound means open-ended, so the lower bound stands alone.
    if (range.second < 0)
        return player + lowBound + ")) OR ";
    return player + lowBound +
           " AND tourney_hand_player_statistics.amt_p_effective_stack / tourney_blinds.amt_bb <= " +
           wxString::FromCDouble(range.second, 2) + ")) OR ";
}

// The table index was stored when the query was queued, so it is checked against the present list;
// without a table or a hand the result is empty.
wxString HudTableManager::newestHandOf(const pending_query& query) const
{
    if (query.m_tableIndex < 0 || query.m_tableIndex >= m_tables.getCount() ||
        m_tables[query.m_tableIndex].m_hands.isEmpty())
        return wxString();
    return m_tables[query.m_tableIndex].m_hands[0].hand_number;
}

// Starts at most one query per channel in a call, so it has to be called repeatedly to empty the
// queue. Channel 0 is FAST and the others are SLOW.
void HudTableManager::processQueries()
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (int channel = 0; channel < m_connections.getCount(); ++channel)
    {
        const bool fast = channel == 0;
        SmartPointer<Connection>& connection = m_connections[channel];
        // The slot holds one reference and every query running on it another.
        if (!connection || connection.useCount() > m_connectionQueryLimit)
            continue;
        // The tables with a query running.
        std::set<int> running;
        // Collected anew for each channel, so a query just started on FAST already counts when
        // SLOW makes its choice.
        for (const pending_query& query : m_pendingQueries)
            if (query.started())
                running.insert(query.m_tableIndex);
        // A table with nothing running goes before a busy one, and priority decides only among
        // equals: 33010 from an idle table beats 66150 from a busy one. At the same priority the
        // entry that was queued first stays.
        int best = -1;
        bool bestIdle = false;
        for (int i = 0; i < m_pendingQueries.getCount(); ++i)
        {
            const pending_query& candidate = m_pendingQueries[i];
            // The query object may still be executing for another record that shares it; this one
            // waits until it is free.
            if (candidate.m_fast != fast || candidate.started() || !candidate.m_query ||
                candidate.m_query->isExecuting())
                continue;
            const bool idle = running.count(candidate.m_tableIndex) == 0;
            if (best < 0 || (idle && !bestIdle) ||
                (idle == bestIdle && candidate.m_priority > m_pendingQueries[best].m_priority))
            {
                best = i;
                bestIdle = idle;
            }
        }
        if (best < 0)
            continue;
        pending_query& query = m_pendingQueries[best];
        query.m_job = LoadBalancer::sm_inst.start(0);
        // Prefix, editor and cache permission belong to the shared query object, so they are set
        // again before each start; otherwise those of another mode would still apply.
        query.m_query->setLogPrefix(query.m_label + ": ");
        query.m_query->setSqlEditor(query.m_sqlEditor);
        query.m_query->setAllowCache(query.m_allowCache);
        query.m_query->executeBackground(connection, Array<wxString>(), query.m_filter, false);
        HandTimeline::mark("query-start", newestHandOf(query));
        logMessage(kComponent, wxString::Format("Query Begin [%d]: Channel: %s Priority: %d, %s", query.m_id,
                                                fast ? "FAST" : "SLOW", query.m_priority, query.m_label));
        ++m_queriesStarted;
        m_lastQueryTime = static_cast<int>(vnxGetTime());
    }
}

// Throws away the table's queries, started or not. The table's profile data must still be the one
// the queries came from, since servesTable() compares with it.
void HudTableManager::clearQueries(table_info& table)
{
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    for (int i = 0; i < m_pendingQueries.getCount();)
    {
        if (!servesTable(m_pendingQueries[i], table))
        {
            ++i;
            continue;
        }
        // The query object belongs to the profile as well and outlives the entry, so it is reset
        // before the entry goes.
        if (m_pendingQueries[i].m_query)
            m_pendingQueries[i].m_query->reset();
        m_pendingQueries.removeAt(i);
    }
}

// Loads the table's profile afresh, places its items hidden on the overlay and queues the queries.
// The index must name an existing table. If the profile cannot be loaded or there is no overlay,
// it ends early and queues nothing.
void HudTableManager::refresh(int index)
{
    // clearQueries() and retrieve() take the same lock again below, which works because the mutex
    // is recursive.
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    table_info& table = m_tables[index];
    logMessage(kComponent, "Refreshing table: " + table.m_detail.window_title);
    table.m_refreshPending = false;
    // Comes before the profile data is cleared, because the queued queries are recognised by that
    // data's query objects.
    clearQueries(table);
    clearProfileData(table);
    if (!table.m_tableItems)
        table.m_tableItems = new table_layout_info();

    LayoutManager* layouts = LayoutManager::inst();
    // The profile is chosen in three steps: the name stored for the table, then the detected one,
    // then the default of the table type, such as "Cash - Default". A name the layouts do not know
    // is logged and passed over in the first two steps.
    wxString name = table.m_profileName;
    if (!name.empty() && !layouts->hasProfile(name))
    {
        logMessage(kComponent, "Invalid Profile: " + name);
        name.clear();
    }
    if (name.empty())
    {
        const wxString detected = ProfileManager::sm_inst.detectProfile(
            table.m_detail.table_type, table.m_replayer ? 1 : table.m_siteId, table.m_detail.game,
            table.m_detail.limit, table.m_detail.max_seats, table.m_lastPlayerCount, table.m_instant);
        if (!detected.empty() && !layouts->hasProfile(detected))
            logMessage(kComponent, "Invalid Profile: " + detected);
        else if (!detected.empty())
        {
            logMessage(kComponent, "Auto selected Profile: " + detected);
            name = detected;
        }
    }
    if (name.empty())
        name = table.m_detail.table_type + " - Default";

    const int siteId = table.m_replayer ? 1 : table.m_siteId;
    LayoutManager::profile_data& data = table.m_tableItems->m_profileData;
    wxString error;
    if (!layouts->loadProfile(siteId, table.m_detail, name, data, 0, error))
    {
        logMessage("TableManager (Error)", error);
        return;
    }
    table.m_tableItems->m_loaded = true;
    if (!table.m_windowUpdater)
    {
        logMessage("TableManager (Error)",
                   wxString::Format("Found a null pointer: %s at line %d", "ti.m_windowUpdater", __LINE__));
        return;
    }
    WindowUpdater& overlay = *table.m_windowUpdater;
    // The overlay has to be emptied first, or the items of the previous profile would remain
    // beside the new ones.
    overlay.removeAllTableItems();
    signalHud();

    for (int i = 0; i < data.m_cards.getCount(); ++i)
    {
        if (!data.m_cards[i])
        {
            logMessage("TableManager (Error)", wxString::Format("Found a null pointer: %s at line %d",
                                                                "ti.m_tableItems->m_profileData.m_cards[i]", __LINE__));
            continue;
        }
        // Card items start hidden and come up when showHoleCards() has cards for them.
        overlay.addTableItem(*data.m_cards[i]);
        overlay.hideTableItem(*data.m_cards[i]);
    }

    // Default distances from a seat's centre, one pair per group. The first eight groups get
    // different places around the seat; the ninth starts over with the first pair.
    static const int offsets[8][2] = {{0, 35},   {100, 0},   {0, -35},    {-100, 0},
                                      {100, 35}, {100, -35}, {-100, -35}, {-100, 35}};
    const wxSize nominal = table.m_detail.reference_size;
    // The order matters: the first list has one item per seat, the other two have items with a
    // fixed place on the table.
    const Array<LayoutManager::group_data>* lists[] = {&data.m_everyoneGroups, &data.m_heroGroups,
                                                       &data.m_averageGroups};
    for (int l = 0; l < 3; ++l)
    {
        const bool perSeat = l == 0;
        for (int k = 0; k < lists[l]->getCount(); ++k)
        {
            const LayoutManager::group_data& group = (*lists[l])[k];
            const int items = group.m_groups.getCount();
            Array<wxRealPoint> positions = layouts->getGroupLocations(name, table.m_detail.layout_names, group.m_name);
            // Makes the number of saved positions equal to the number of items. A position of (0,
            // 0) stands for a missing one and gets a default below.
            while (positions.getCount() > items)
                positions.removeAt(positions.getCount() - 1);
            while (positions.getCount() < items)
                positions.add(wxRealPoint(0, 0));
            for (int j = 0; j < items; ++j)
            {
                wxRealPoint& position = positions[j];
                if (position.x == 0.0 && position.y == 0.0)
                {
                    // Items that belong to no seat start together at one fixed point until a
                    // position is saved for them.
                    if (!perSeat)
                        position = LayoutManager::centerPosToItemPos(wxPoint(75, 75), nominal);
                    else if (j < table.m_detail.center_points.getCount())
                    {
                        // The replayer stretches the vertical distance: 35 becomes 56. For the
                        // second group a centre at (400, 300) gives (500, 300) in both cases,
                        // because its vertical distance is 0.
                        int dy = offsets[k % 8][1];
                        if (table.m_replayer)
                            dy = static_cast<int>(dy * 1.6);
                        const wxPoint centre = table.m_detail.center_points[j];
                        position = LayoutManager::centerPosToItemPos(
                            wxPoint(centre.x + offsets[k % 8][0], centre.y + dy), nominal);
                    }
                    else
                        logMessage(kComponent, "Error: invalid center points for " + table.m_detail.window_title);
                }
                const SmartPointer<TableItem>& item = group.m_groups[j];
                if (!item)
                {
                    logMessage("TableManager (Error)",
                               wxString::Format("Found a null pointer: %s at line %d", "item", __LINE__));
                    continue;
                }
                item->setPosition(position);
                overlay.addTableItem(*item);
                overlay.hideTableItem(*item);
            }
        }
    }
    overlay.setProfile(name, table.m_replayer ? 1 : 0);
    overlay.setMenuItemPos(layouts->getMenuIconLocation(name, table.m_detail.layout_names));
    overlay.refresh();
    signalHud();

    // Stores the name that was finally used, so the next refresh takes it directly and does not
    // detect again.
    table.m_profileName = name;
    for (seat_info& seat : table.m_seats)
    {
        // With no known hands the players count as due for refreshDue(), so the retrieve() below
        // asks about everyone under the new profile.
        seat.m_handsInDatabase = 0;
        seat.m_handsSeen = 0;
        seat.m_sessionStats = false;
        seat.m_enoughHands = false;
    }

    wxString databases;
    for (const wxString& database : HudOptions::databases())
        databases << database << "\n";
    // Removes the line break after the last name. The joined text serves only to notice a change
    // in the list of databases.
    if (!databases.empty())
        databases.RemoveLast();
    if (databases != m_databases)
    {
        // With the list of connections empty, processQueries() has no channel to go through, so
        // the queries queued below wait for the new connections.
        m_databases = databases;
        // The thread connects both channels again on its next round.
        m_connections = Array<SmartPointer<Connection>>();
    }
    // Comes last because it reads the queries of the profile loaded above and the seat counts just
    // reset.
    retrieve(index);
    logMessage(kComponent, "Table refreshed.");
}
