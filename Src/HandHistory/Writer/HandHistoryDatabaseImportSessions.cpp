// Cash session summaries: every player of a cash hand belongs to one session per site,
// game class, table and seat, a stretch of play without a pause of 30 minutes or more.
// Sessions are found in memory, then in the database, or started; the hand is added;
// sessions that have grown close are joined. What changed is written in the transaction of
// the batch whose hands changed it (takeSessionWrites), so that both commit or roll back
// together; submitSessions writes what no batch carried, then applies the stake changes.

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

using HD = HandHistoryDatabase;
using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;
using SessionInfo = DatabaseVariables::SessionInfo;

namespace
{
// Amounts up to this size count as zero, so rounding noise in a double is not taken for a bet or a
// win.
constexpr double kEpsilon = 0.001;
// A pause of this many minutes or more ends a session.
constexpr int kSessionGapMinutes = 30;
// Registry entries are reserved in one go: up to this many players, adding one does not move the
// others, so references from getPlayerSession stay valid while the registry grows.
constexpr size_t kRegistryRoom = 10000;
// Above this size submitSessions trims the registry. It lies below the reserved room, so trimming
// can start before growth would move the entries.
constexpr size_t kRegistryTrimAbove = 9000;
// If more entries than this are left after trimming, the whole registry is dropped.
constexpr size_t kRegistryClearAbove = 5000;

// Guards g_rateHooks, which setSessionRateHooks may swap while another thread is computing a rate.
std::mutex g_rateHooksLock;
DatabaseVariables::SessionRateHooks g_rateHooks;

// Returns a copy, so the lock is released before a hook runs; a slow download then does not block
// setSessionRateHooks.
DatabaseVariables::SessionRateHooks rateHooks()
{
    std::lock_guard<std::mutex> guard(g_rateHooksLock);
    return g_rateHooks;
}

// The rate of the hand's currency on its date, downloaded first when the store has none.
double sessionRate(const wxDateTime& date, const wxString& currency)
{
    const DatabaseVariables::SessionRateHooks hooks = rateHooks();
    return HandHistoryDatabaseImport::rateOfDay(date, currency, hooks.hasRate, hooks.getRate,
                                                hooks.downloadHistoricalRates);
}

// FromCDouble writes a decimal point whatever the locale. A decimal comma would split one amount
// into two values in the SQL text.
wxString money(double value, int decimals = 2)
{
    return wxString::FromCDouble(value, decimals);
}

// Whole minutes from a to b, cut toward zero.
long long minutesBetween(const wxDateTime& a, const wxDateTime& b)
{
    // The inner value is in milliseconds. A span of 90 seconds gives 1 and one of -90 seconds
    // gives -1, so callers that only want the distance take the absolute value.
    return (b - a).GetValue().GetValue() / 60000;
}

// Counts the players who put money in. The result can be 0, so applyHand checks it before dividing
// the rake by it.
int contributors(const HD::hand_info& hand)
{
    int count = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
        count += hand.players[i].total_put_in > kEpsilon ? 1 : 0;
    return count;
}

// A player counts as having seen the flop when the hand holds flop actions for him.
int playersOnFlop(const HD::hand_info& hand)
{
    int count = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
        count += hand.players[i].rounds_flop.isEmpty() ? 0 : 1;
    return count;
}

// The six sums and four counts one hand of one player adds to a session (negative sign:
// takes them back). Shared by update and undo so the two can never drift apart.
void applyHand(SessionInfo& session, const HD::hand_info& hand, const HD::player_info& player, double sign)
{
    const double pot = hand.pot;
    const double rake = hand.rake;
    const int players = hand.players.getCount();
    const double collected = player.winnings;
    const double invested = player.total_put_in;
    const int shares = contributors(hand);

    session.amt_pot += sign * pot;
    // The result is net: 9.50 collected after putting in 4.00 adds 5.50, and a blind of 1.00
    // folded away adds -1.00.
    session.amt_won += sign * (collected - invested);
    // Rake taken out of the player's winnings, in proportion to what the pot paid.
    if (collected > kEpsilon && rake > kEpsilon && pot - rake > kEpsilon)
        session.amt_rake += sign * rake * collected / (pot - rake);
    // The two contributed figures split the rake differently. With a pot of 10.00, rake 0.50, four
    // contributors and 5.00 put in by this player, the even share is 0.50 / 4 = 0.125 and the
    // weighted one 5.00 * 0.50 / 10.00 = 0.25. A player who put in nothing gets neither.
    if (invested > kEpsilon)
    {
        if (shares > 0)
            session.amt_rake_contributed += sign * rake / shares;
        if (pot > kEpsilon)
            session.amt_rake_contributed_weighted += sign * invested * rake / pot;
    }
    // Here the rake is split over everyone dealt in, whether or not they put money in: 0.50 among
    // five players is 0.10 each.
    if (players > 0)
        session.amt_mgr += sign * rake / players;

    // The counts are integers, so the sign becomes a whole step of 1 or -1.
    const int one = sign > 0 ? 1 : -1;
    session.cnt_hands += one;
    if (collected > kEpsilon)
        session.cnt_hands_won += one;
    // These are running totals over hands, not the size of the table: hands with 6, 6 and 5
    // players add up to 17, which divided by cnt_hands gives the average.
    session.cnt_ttl_players += one * players;
    session.cnt_ttl_players_flop += one * playersOnFlop(hand);
    session.flg_changed = 1;
}

// Takes a share that applyHand gave back out of a session.
void subtractShare(SessionInfo& session, const SessionInfo& share)
{
    session.amt_pot -= share.amt_pot;
    session.amt_won -= share.amt_won;
    session.amt_rake -= share.amt_rake;
    session.amt_rake_contributed -= share.amt_rake_contributed;
    session.amt_rake_contributed_weighted -= share.amt_rake_contributed_weighted;
    session.amt_mgr -= share.amt_mgr;
    session.cnt_hands -= share.cnt_hands;
    session.cnt_hands_won -= share.cnt_hands_won;
    session.cnt_ttl_players -= share.cnt_ttl_players;
    session.cnt_ttl_players_flop -= share.cnt_ttl_players_flop;
    session.flg_changed = 1;
}
} // namespace

// Installs new hooks and hands back the previous ones, so a caller can put them back afterwards.
DatabaseVariables::SessionRateHooks DatabaseVariables::setSessionRateHooks(SessionRateHooks hooks)
{
    std::lock_guard<std::mutex> guard(g_rateHooksLock);
    std::swap(g_rateHooks, hooks);
    return hooks;
}

// ---- Session records ---------------------------------------------------------------------

std::vector<SessionInfo> SessionInfo::query(Connection& connection, int id_player, int id_site, int id_gametype,
                                            int id_table, int seat, const wxDateTime& startBound,
                                            const wxDateTime& endBound, wxString& error)
{
    std::vector<SessionInfo> out;
    // An invalid bound yields an empty list without an error, while a failed query yields an empty
    // list with one. The caller has to look at error to tell "no sessions" from "not known".
    if (!startBound.IsValid() || !endBound.IsValid())
        return out;
    // startBound is the latest date_start allowed and endBound the earliest date_end allowed. A
    // caller looking for sessions that touch a window therefore passes the window's end first and
    // its start second.
    const wxString where = wxString::Format("WHERE id_player = %d AND id_site = %d AND id_gametype = %d AND "
                                            "id_table = %d AND seat = %d AND date_start <= '%s' AND "
                                            "date_end >= '%s'",
                                            id_player, id_site, id_gametype, id_table, seat,
                                            HandHistoryDatabaseImport::fmt(startBound),
                                            HandHistoryDatabaseImport::fmt(endBound));
    const wxString sql = "SELECT id_session,id_gametype,id_site,id_player,id_player_real,id_limit,id_table,"
                         "date_start,date_end,seat,amt_pot,amt_won,amt_rake,amt_rake_contributed,"
                         "amt_rake_contributed_weighted,amt_mgr,cnt_hands,cnt_hands_won,cnt_ttl_players,"
                         "cnt_ttl_players_flop,val_curr_conv FROM cash_table_session_summary " +
                         where + " ORDER BY date_start ASC;";
    SmartPointer<ResultSet> result = connection.execute(sql, error, nullptr);
    if (!result)
        return out;
    while (result->next())
    {
        SessionInfo session;
        session.init(*result);
        out.push_back(session);
    }
    return out;
}

// The column numbers follow the SELECT list in SessionInfo::query, so the two must be changed
// together.
void SessionInfo::init(ResultSet& result)
{
    id_session = result.getInt(0);
    id_gametype = result.getInt(1);
    id_site = result.getInt(2);
    id_player = result.getInt(3);
    id_player_real = result.getInt(4);
    id_limit = result.getInt(5);
    id_table = result.getInt(6);
    date_start = result.getDateTime(7);
    date_end = result.getDateTime(8);
    seat = result.getInt(9);
    amt_pot = result.getDouble(10);
    amt_won = result.getDouble(11);
    amt_rake = result.getDouble(12);
    amt_rake_contributed = result.getDouble(13);
    amt_rake_contributed_weighted = result.getDouble(14);
    amt_mgr = result.getDouble(15);
    cnt_hands = result.getInt(16);
    cnt_hands_won = result.getInt(17);
    cnt_ttl_players = result.getInt(18);
    cnt_ttl_players_flop = result.getInt(19);
    val_curr_conv = result.getDouble(20);
    // A row just read equals what is stored: nothing is written for it until a hand, a join or an
    // undo marks it changed.
    flg_new = 0;
    flg_changed = 0;
}

void SessionInfo::update(const HD::hand_info& hand, const HD::player_info& player)
{
    // Hands need not arrive in order of time, so the session can be stretched at either end.
    const wxDateTime& played = hand.start_time;
    if (played.IsValid())
    {
        if (!date_start.IsValid() || played < date_start)
            date_start = played;
        if (!date_end.IsValid() || played > date_end)
            date_end = played;
    }
    applyHand(*this, hand, player, 1.0);
    // The rate is asked for once per session record.
    if (val_curr_conv < 0)
        val_curr_conv = sessionRate(played, hand.currency);
    flg_changed = 1;
}

// Only sums and counts are taken back. The share carries no dates that subtractShare would use, so
// the session keeps the start and end the hand may have given it.
void SessionInfo::undo(const HD::hand_info& hand, const HD::player_info& player)
{
    subtractShare(*this, DatabaseVariables::sessionShare(hand, player));
}

// Builds the statement without running it, and clears both flags at once. Whoever runs the SQL
// must call sessionWritesRolledBack when it fails, or the change would count as stored.
wxString SessionInfo::upsert()
{
    long long minutes = 0;
    if (date_start.IsValid() && date_end.IsValid())
        minutes = minutesBetween(date_start, date_end);
    // The one added keeps the length above zero: a session of a single hand lasts 1 minute, and
    // one from 20:00:00 to 20:45:30 gives 45 + 1 = 46.
    const int cnt_minutes = static_cast<int>(minutes) + 1;
    const wxString start = HandHistoryDatabaseImport::fmt(date_start);
    const wxString end = HandHistoryDatabaseImport::fmt(date_end);

    wxString sql;
    if (flg_new)
    {
        // The INSERT names no columns, so the values must stand in the order of the table's
        // columns. That order has cnt_minutes between date_end and seat, unlike the SELECT in
        // query, which leaves it out.
        sql = wxString::Format("INSERT INTO cash_table_session_summary VALUES(%d, %d, %d, %d, %d, %d, %d, '%s', "
                               "'%s', %d, %d, ",
                               id_session, id_gametype, id_site, id_player, id_player_real, id_limit, id_table,
                               start, end, cnt_minutes, seat);
        sql += money(amt_pot) + ", " + money(amt_won) + ", " + money(amt_rake) + ", " +
               money(amt_rake_contributed) + ", " + money(amt_rake_contributed_weighted) + ", " + money(amt_mgr);
        sql += wxString::Format(", %d, %d, %d, %d, 'f', 'f', ", cnt_hands, cnt_hands_won, cnt_ttl_players,
                                cnt_ttl_players_flop);
        sql += money(val_curr_conv, 8) + ");";
    }
    else
    {
        sql = wxString::Format("UPDATE cash_table_session_summary SET date_start = '%s', date_end = '%s', "
                               "id_limit = %d, cnt_minutes = %d, ",
                               start, end, id_limit, cnt_minutes);
        sql += "amt_won = " + money(amt_won) + ", amt_pot = " + money(amt_pot) + ", amt_rake = " + money(amt_rake) +
               ", amt_rake_contributed = " + money(amt_rake_contributed) +
               ", amt_rake_contributed_weighted = " + money(amt_rake_contributed_weighted) +
               ", amt_mgr = " + money(amt_mgr);
        sql += wxString::Format(", cnt_hands = %d, cnt_hands_won = %d, cnt_ttl_players = %d, "
                                "cnt_ttl_players_flop = %d WHERE id_session = %d AND id_player = %d;",
                                cnt_hands, cnt_hands_won, cnt_ttl_players, cnt_ttl_players_flop, id_session,
                                id_player);
    }
    flg_new = 0;
    flg_changed = 0;
    return sql;
}

// ---- Session assignment ------------------------------------------------------------------

void DatabaseVariables::rebuildSessionIndex()
{
    // The index maps a player to a position in sessionRegistry. Erasing entries shifts those
    // positions, so the index has to be rebuilt before the next lookup.
    sessionIndex.clear();
    for (size_t i = 0; i < sessionRegistry.size(); ++i)
        sessionIndex[sessionRegistry[i].id_player] = i;
}

// Finds the player's entry or adds an empty one. The lock taken here ends on return, so a caller
// that goes on using the reference must hold sessionsLock itself, as processSession does; the
// mutex is recursive to allow that.
DatabaseVariables::session_entry& DatabaseVariables::getPlayerSession(int id_player)
{
    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    auto found = sessionIndex.find(id_player);
    if (found != sessionIndex.end())
        return sessionRegistry[found->second];
    if (sessionRegistry.capacity() < kRegistryRoom)
        sessionRegistry.reserve(kRegistryRoom);
    session_entry entry;
    entry.id_player = id_player;
    sessionRegistry.push_back(entry);
    sessionIndex[id_player] = sessionRegistry.size() - 1;
    return sessionRegistry.back();
}

// Finds or starts the session for one player's hand, adds the hand and joins neighbours. On false
// no hand was added; lookupFailed is set only when the database could not be asked, which sets
// that case apart from a hand without a time.
bool DatabaseVariables::processSession(session_out_t& out, int id_player, int id_table, int id_limit,
                                       const HD::hand_info& hand, const HD::player_info& player, wxString& error)
{
    out.id_session = 0;
    out.val_curr_conv = -1.0;
    out.lookupFailed = false;
    const wxDateTime& played = hand.start_time;
    if (!played.IsValid())
    {
        error = "Hand #" + hand.hand_number + " has no time: no session";
        return false;
    }
    // Outside the session lock: the player cache has its own lock and listeners.
    const int id_player_real = getPlayerID(player.name, hand.site_id, true, player.is_hero, false);

    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    std::vector<SessionInfo>& sessions = getPlayerSession(id_player).sessions;
    const int gameType = HandHistoryDatabaseImport::gameClass(hand.game);
    // With ignore_seat_in_session the seat is stored as 0, so a player who changes seats stays in
    // one session.
    const int seat = hand.ignore_seat_in_session ? 0 : player.seat;
    // For a hand at 20:00 the window runs from 19:30 to 20:30. A session from 18:00 to 19:40
    // reaches into it and fits, while one that ended at 19:20 does not.
    const wxDateTime windowStart = played - wxTimeSpan::Minutes(kSessionGapMinutes);
    const wxDateTime windowEnd = played + wxTimeSpan::Minutes(kSessionGapMinutes);

    // The player is not compared because the list holds the sessions of this one player only.
    auto fits = [&](const SessionInfo& s) {
        return s.id_site == hand.site_id && s.id_gametype == gameType && s.id_table == id_table && s.seat == seat &&
               s.date_start <= windowEnd && s.date_end >= windowStart;
    };
    size_t current = sessions.size();
    for (size_t i = 0; i < sessions.size(); ++i)
    {
        if (fits(sessions[i]))
        {
            current = i;
            break;
        }
    }
    // The value sessions.size() stands for "not found". The database is asked only when memory has
    // no match, and without a connection the search ends here and a new session is started.
    if (current == sessions.size() && connection)
    {
        wxString queryError;
        std::vector<SessionInfo> stored = SessionInfo::query(*connection, id_player, hand.site_id, gameType,
                                                             id_table, seat, windowEnd, windowStart, queryError);
        // Without the answer a stored session would get a twin: the hand fails instead,
        // and a later import stores it.
        if (!queryError.IsEmpty())
        {
            error = "Sessions not looked up: " + queryError;
            out.lookupFailed = true;
            return false;
        }
        if (!stored.empty())
        {
            // Rows already cached (say, read for an earlier hand) are not taken twice.
            for (const SessionInfo& s : stored)
            {
                const bool cached = std::any_of(sessions.begin(), sessions.end(), [&](const SessionInfo& c) {
                    return c.id_session == s.id_session;
                });
                if (!cached)
                    sessions.push_back(s);
            }
            // The query sorts by date_start, so the hand goes to the earliest stored session in
            // reach. It is looked up by id because it may have been cached before or just
            // appended.
            for (size_t i = 0; i < sessions.size(); ++i)
            {
                if (sessions[i].id_session == stored.front().id_session)
                {
                    current = i;
                    break;
                }
            }
        }
    }
    if (current == sessions.size())
    {
        SessionInfo session;
        // The id is drawn before anything is stored, so the caller can put it into the hand's rows
        // while the session itself is still only in memory.
        session.id_session = nextSessionId.fetch_add(1);
        session.id_site = hand.site_id;
        session.id_gametype = gameType;
        session.id_table = id_table;
        session.seat = seat;
        session.date_start = played;
        session.date_end = played;
        session.id_player = id_player;
        session.id_player_real = id_player_real;
        session.id_limit = id_limit;
        // A negative rate means "not asked yet"; the update below then fetches it.
        session.val_curr_conv = -1.0;
        session.flg_new = 1;
        sessions.push_back(session);
    }

    sessions[current].update(hand, player);
    // The latest hand decides the stake of the session. This comes before the joining because
    // sessions are joined only when their stakes are equal. The queued change lets submitSessions
    // correct the rows already stored.
    if (sessions[current].id_limit != id_limit)
    {
        sessions[current].id_limit = id_limit;
        stakeChanges.emplace_back(sessions[current].id_session, id_limit);
    }

    // Join every other session of the same stake, table and seat that now lies within
    // the gap of this one.
    for (size_t i = 0; i < sessions.size();)
    {
        // Both references are taken afresh on each pass, since erasing below shifts the elements
        // of the vector.
        SessionInfo& here = sessions[current];
        const SessionInfo& other = sessions[i];
        const bool candidate = i != current && other.id_session != here.id_session && other.id_site == here.id_site && other.id_limit == here.id_limit &&
                               other.id_table == here.id_table && other.seat == here.seat;
        // Either session may be the earlier one, so both distances are tried. If this one ends at
        // 20:10 and the other starts at 20:35, the distance is 25 minutes and they are joined.
        const bool close =
            candidate && (std::llabs(minutesBetween(here.date_end, other.date_start)) < kSessionGapMinutes ||
                          std::llabs(minutesBetween(other.date_end, here.date_start)) < kSessionGapMinutes);
        if (!close)
        {
            ++i;
            continue;
        }
        here.amt_pot += other.amt_pot;
        here.amt_won += other.amt_won;
        here.amt_rake += other.amt_rake;
        here.amt_rake_contributed += other.amt_rake_contributed;
        here.amt_rake_contributed_weighted += other.amt_rake_contributed_weighted;
        here.amt_mgr += other.amt_mgr;
        here.cnt_hands += other.cnt_hands;
        here.cnt_hands_won += other.cnt_hands_won;
        here.cnt_ttl_players += other.cnt_ttl_players;
        here.cnt_ttl_players_flop += other.cnt_ttl_players_flop;
        here.val_curr_conv = other.val_curr_conv;
        if (other.date_start < here.date_start)
            here.date_start = other.date_start;
        if (other.date_end > here.date_end)
            here.date_end = other.date_end;
        here.flg_changed = 1;
        // The pair is noted before the erase, while other still refers to the joined session. Its
        // stored rows are moved and deleted later by takeSessionWrites.
        mergedSessions.emplace_back(other.id_session, here.id_session);
        sessions.erase(sessions.begin() + static_cast<std::ptrdiff_t>(i));
        // Removing an element before the current one moves it down by one. i itself stays, because
        // the next candidate now stands at that position.
        if (i < current)
            --current;
    }

    out.id_session = sessions[current].id_session;
    out.val_curr_conv = sessions[current].val_curr_conv;
    return true;
}

SessionInfo DatabaseVariables::sessionShare(const HD::hand_info& hand, const HD::player_info& player)
{
    SessionInfo share;
    applyHand(share, hand, player, 1.0);
    return share;
}

void DatabaseVariables::processSessionUndo(int id_session, const HD::hand_info& hand, const HD::player_info& player)
{
    undoSessionShare(id_session, sessionShare(hand, player));
}

// The share is subtracted in memory only; the changed flag then brings the corrected row into the
// next takeSessionWrites.
void DatabaseVariables::undoSessionShare(int id_session, const SessionInfo& share)
{
    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    // A joined session lives on in the one it was joined into, which may have been
    // joined again since.
    int target = id_session;
    // Follows the chain of joins: with 7 joined into 5 and 5 into 3, a share of session 7 is taken
    // from session 3. Limiting the hops to the number of joins keeps the loop finite even if the
    // pairs formed a circle.
    for (size_t hops = 0; hops <= mergedSessions.size(); ++hops)
    {
        auto pair = std::find_if(mergedSessions.begin(), mergedSessions.end(),
                                 [&](const std::pair<int, int>& p) { return p.first == target; });
        if (pair == mergedSessions.end())
            break;
        target = pair->second;
    }
    for (session_entry& entry : sessionRegistry)
    {
        for (SessionInfo& session : entry.sessions)
        {
            if (session.id_session == target)
            {
                subtractShare(session, share);
                return;
            }
        }
    }
}

// Looks in memory only and returns null for a session that is not cached. Joins are not followed,
// so the id of a joined session is not found. The pointer leads into the registry and must not be
// kept across calls that add, join or drop sessions.
const SessionInfo* DatabaseVariables::findSession(int id_session)
{
    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    for (const session_entry& entry : sessionRegistry)
    {
        for (const SessionInfo& session : entry.sessions)
        {
            if (session.id_session == id_session)
                return &session;
        }
    }
    return nullptr;
}

// Collects the SQL for everything unsaved and records in written what would be needed to restore
// that state. The caller runs the text within a transaction.
wxString DatabaseVariables::takeSessionWrites(session_writes& written)
{
    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    wxString sql;
    for (session_entry& entry : sessionRegistry)
    {
        for (SessionInfo& session : entry.sessions)
        {
            // A new session whose every hand was taken back has nothing to store.
            if (!(session.flg_new || session.flg_changed) || (session.flg_new && session.cnt_hands <= 0))
                continue;
            // Recorded before upsert, which clears flg_new; a rollback must know whether the row
            // needs an INSERT again.
            written.rows.emplace_back(session.id_session, session.flg_new != 0);
            sql += session.upsert();
        }
    }
    for (const std::pair<int, int>& pair : mergedSessions)
    {
        // The hand rows move before the old summary goes. The pairs are written in the order of
        // the joins, so with 7 into 5 followed by 5 into 3 the hands of session 7 end up in
        // session 3.
        sql += wxString::Format("UPDATE cash_hand_player_statistics SET id_session = %d WHERE id_session = %d;",
                                pair.second, pair.first);
        sql += wxString::Format("DELETE FROM cash_table_session_summary WHERE id_session = %d;", pair.first);
        written.merges.push_back(pair);
    }
    mergedSessions.clear();
    return sql;
}

// Restores the state before takeSessionWrites, less the given shares of hands that were not
// stored. The old joins go in front of any made since, which keeps the list in the order the joins
// happened.
void DatabaseVariables::sessionWritesRolledBack(const session_writes& written,
                                                const std::vector<std::pair<int, SessionInfo>>& shares)
{
    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    // The joins first: a share of a joined session is found through them.
    mergedSessions.insert(mergedSessions.begin(), written.merges.begin(), written.merges.end());
    for (const std::pair<int, SessionInfo>& share : shares)
        undoSessionShare(share.first, share.second);
    for (const std::pair<int, bool>& row : written.rows)
    {
        for (session_entry& entry : sessionRegistry)
        {
            for (SessionInfo& session : entry.sessions)
            {
                if (session.id_session != row.first)
                    continue;
                // Marks the row as unsaved again. One that had been new gets flg_new back too,
                // since its INSERT was undone and an UPDATE would find no row.
                session.flg_changed = 1;
                if (row.second)
                    session.flg_new = 1;
            }
        }
    }
}

// Drops the cached state without writing it; later hands find their sessions through the database
// again.
void DatabaseVariables::forgetSessions()
{
    std::lock_guard<std::recursive_mutex> guard(sessionsLock);
    sessionRegistry.clear();
    sessionIndex.clear();
    mergedSessions.clear();
}

bool DatabaseVariables::submitSessions(wxString& error)
{
    // Joins move hand rows from one session to another, so the rows must be in the
    // database first. The flush waits on the import runs, whose locks must not be
    // wanted while the session lock is held.
    bool joins = false;
    {
        // The lock covers just this look at the list and is released before the flushes below.
        std::lock_guard<std::recursive_mutex> guard(sessionsLock);
        joins = !mergedSessions.empty();
    }
    if (joins)
    {
        flushHands();
        flushExecute();
    }

    // What no batch carried (the last batch was rolled back, say) is written in one
    // transaction of its own: all of it or nothing, and nothing is taken for written
    // that was not.
    bool written = true;
    session_writes writes;
    const wxString sql = takeSessionWrites(writes);
    if (!sql.IsEmpty())
    {
        // The tables and limits the rows name may still be queued.
        flushExecute();
        wxString runError;
        // Begin, statements and commit go out as one text. Without a connection the && stops early
        // and written becomes false, which takes the same path as a failed statement.
        written = connection && connection->execute(connection->begin() + sql + connection->commit(), runError,
                                                    nullptr);
        if (!written)
        {
            // Ends the failed transaction, so that later statements on this connection do not run
            // inside it.
            if (connection)
                connection->execute(connection->rollback());
            // No shares are passed: this transaction carried session rows and joins but no hands,
            // so the sums in memory still stand.
            sessionWritesRolledBack(writes, {});
            error = runError.IsEmpty() ? wxString("No connection") : runError;
            logMessage("DatabaseVariables", "Error: sessions not written: " + error);
        }
    }

    std::vector<std::pair<int, int>> changes;
    {
        std::lock_guard<std::recursive_mutex> guard(sessionsLock);
        // Swapping empties the shared list under the lock, and the slow database work below then
        // runs on the local copy without it.
        changes.swap(stakeChanges);
    }

    if (!changes.empty())
    {
        // The stake change works on stored rows, so queued hands have to reach the database first.
        flushHands();
        flushExecute();
        {
            // Stake changes rewrite stored rows: every cached session is read again.
            std::lock_guard<std::recursive_mutex> guard(sessionsLock);
            sessionRegistry.clear();
            sessionIndex.clear();
        }
        HandHistoryDatabaseImport::postStatus(HandHistoryDatabaseImport::MSG_INFO, "Adjusting session stakes ...");
        Array<int> players;
        Array<int> weeks;
        for (const std::pair<int, int>& change : changes)
        {
            // The same two lists go through every call and afterwards tell cacheUpdate which
            // players and weeks to refresh. The first failure ends the loop.
            if (!ConnectionManager::inst()->changeLimit(connection, change.first, change.second, players, weeks,
                                                        error))
            {
                logMessage("DatabaseVariables", "Fatal Error: Unable to adjust stakes based off AATA");
                break;
            }
        }
        HandHistoryDatabaseImport::postStatus(HandHistoryDatabaseImport::MSG_INFO, "Updating the cache ...");
        // Several changes can name the same player or week. Duplicates are dropped and the first
        // order is kept: 4, 9, 4 becomes 4, 9.
        auto unique = [](const Array<int>& values) {
            Array<int> out;
            std::set<int> seen;
            for (int i = 0; i < values.getCount(); ++i)
            {
                if (seen.insert(values[i]).second)
                    out.add(values[i]);
            }
            return out;
        };
        if (!StatManager::inst()->cacheUpdate(connection, false, error, unique(players), unique(weeks)))
            logMessage("DatabaseVariables", "Fatal Error: Unable to adjust the cache after AATA");
    }

    bool trim = false;
    {
        std::lock_guard<std::recursive_mutex> guard(sessionsLock);
        trim = sessionRegistry.size() > kRegistryTrimAbove;
    }
    if (trim)
    {
        // The flushes come before the lock is taken, for the same reason as with the joins above.
        flushHands();
        flushExecute();
        std::lock_guard<std::recursive_mutex> guard(sessionsLock);
        // Players seen in one session only are the least likely to come back.
        sessionRegistry.erase(std::remove_if(sessionRegistry.begin(), sessionRegistry.end(),
                                             [](const session_entry& entry) { return entry.sessions.size() == 1; }),
                              sessionRegistry.end());
        // With 9500 players of whom 3000 have a single session, 6500 would remain; that is above
        // 5000, so everything goes.
        if (sessionRegistry.size() > kRegistryClearAbove)
            sessionRegistry.clear();
        // The erase has moved the remaining entries, so the old positions no longer hold.
        rebuildSessionIndex();
    }
    // Reports on the session rows alone; a failed stake change or cache update shows in the log.
    return written;
}
