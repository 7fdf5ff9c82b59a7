/*
 * Turns an SQLite hand store into hand history text, and leaves files without the .db ending to
 * the text feeder it derives from. For a store, readStore works on a snapshot copy: it loads the
 * table limits, queues the hands not seen before, writes them in batches and ends with tournament
 * summaries. The copy stays open between batches, while m_nextIndex and m_needMore carry the
 * progress from call to call. Queued hands and written results are remembered, because each new
 * snapshot holds the old rows again.
 */
#include "Sites/OnGame/OnGameHandHistoryFeeder.h"

#include <atomic>

#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/Time.h"
#include "Database/SQLiteConnection.h"

namespace
{
const wxString kComponent = "OnGameHandHistoryFeeder";

// Tells apart the copies of the feeders alive at the same time.
std::atomic<uint32_t> g_feederNumber{0};

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The self-join puts a table's blind rows with counter 0 and 1 side by side, so one result row
// carries both amounts and the table.
const wxString kBlindQuery = "SELECT bi1.amount, bi2.amount, bi1.tableID FROM BlindInfo bi1, BlindInfo bi2 WHERE "
                             "bi1.tableID = bi2.tableID AND bi1.counter = 0 AND bi2.counter = 1";
const wxString kLimitQuery =
    "SELECT LimitInfo.isNoLimit, LimitInfo.isPotLimit, LimitInfo.lowLimit, LimitInfo.highLimit, LimitInfo.round, "
    "LimitInfo.tableID, PokerTable.id, PokerTable.maxPlayers, PokerTable.ante FROM LimitInfo, PokerTable WHERE "
    "PokerTable.id = LimitInfo.tableID AND LimitInfo.round = 0;";
// Parts below 10 get a leading zero, so 7 March 2010 at 9:05:02 becomes 20100307090502. The text
// takes up one column in both hand queries, and refresh reads by column number, so removing it
// would shift the columns behind it.
const wxString kTimeline =
    "ENDEDATYEAR || CASE WHEN ENDEDATMONTH < 10 THEN '0' || ENDEDATMONTH ELSE ENDEDATMONTH || '' END || CASE WHEN "
    "ENDEDATDAY < 10 THEN '0' || ENDEDATDAY ELSE ENDEDATDAY || '' END || CASE WHEN ENDEDATHOUR < 10 THEN '0' || "
    "ENDEDATHOUR ELSE ENDEDATHOUR || '' END || CASE WHEN ENDEDATMINUTE < 10 THEN '0' || ENDEDATMINUTE ELSE "
    "ENDEDATMINUTE || '' END || CASE WHEN ENDEDATSECOND < 10 THEN '0' || ENDEDATSECOND ELSE ENDEDATSECOND || '' END "
    "AS TIMELINE";
// The grouping leaves out a hand that the joins return more than once, such as one linked to two
// tournaments. The rest come oldest first, which is the order in which refresh queues them.
const wxString kOrder = " GROUP BY HAND.ID HAVING count(*) = 1 ORDER BY ENDEDATYEAR ASC, ENDEDATMONTH ASC, ENDEDATDAY "
                        "ASC, ENDEDATHOUR ASC, ENDEDATMINUTE ASC, ENDEDATSECOND ASC;";
// Built at startup from kTimeline and kOrder, so it must stay below them: globals of one source
// file are initialised from top to bottom.
const wxString kCashQuery = "SELECT HAND.ID, DEALERPOSITION, RAKE, POT, HAND.TABLEID,  ENDEDATYEAR, ENDEDATMONTH, "
                            "ENDEDATDAY, ENDEDATHOUR, ENDEDATMINUTE, ENDEDATSECOND, NAME, " +
                            kTimeline +
                            ", MONEYTYPE FROM HAND, POKERTABLE WHERE HAND.TABLEID = POKERTABLE.ID AND GAMETYPE = 0 "
                            "AND MONEYTYPE IN (1)" +
                            kOrder;
// The columns differ from those of the cash query: there is no hand rake, so the end time starts
// at 4 instead of 5, and the tournament number is column 12. A change here must be matched in
// refresh.
const wxString kTourneyQuery =
    "SELECT Hand.id, DEALERPOSITION, POT, Hand.tableID, ENDEDATYEAR, ENDEDATMONTH, ENDEDATDAY, ENDEDATHOUR, "
    "ENDEDATMINUTE, ENDEDATSECOND, PokerTable.Name, " +
    kTimeline +
    ", TournamentHand.tournamentID, Tournament.moneyType, Tournament.entryFeePot, Tournament.entryFeeRake FROM Hand, "
    "PokerTable, TournamentHand, Tournament WHERE Hand.tableID = PokerTable.id AND TournamentHand.handID = Hand.id "
    "AND TournamentHand.tournamentID = Tournament.id AND PokerTable.moneyType = 2 AND PokerTable.gameType = 0 AND "
    "Tournament.moneyType > 0" +
    kOrder;

// The rows of a statement with bound values; empty with the error when it fails.
SmartPointer<ResultSet> bound(SQLiteConnection& connection, const wxString& sql, const Array<wxString>& values,
                              wxString& error)
{
    SmartPointer<PreparedStatement> statement = connection.prepare(sql, Array<PreparedStatement::datatype_e>(), error);
    if (!statement)
        return SmartPointer<ResultSet>();
    return statement->execute(values, error);
}

Array<wxString> values(std::initializer_list<wxString> list)
{
    Array<wxString> out;
    for (const wxString& value : list)
        out.add(value);
    return out;
}

// Actions are written with ", " behind them, and this ends the run: "A folds, B checks, " becomes
// "A folds, B checks." and a blank line. Text with another ending is left alone, so a heading
// without actions gets no stray full stop.
void closeSentence(wxString& text)
{
    if (text.EndsWith(", "))
        text = text.Mid(0, text.length() - 2) + ".\r\n\r\n";
}
}

OnGameHandHistoryFeeder::OnGameHandHistoryFeeder(bool)
    : HandHistoryFeederText("OnGame", FLAG_DETECT_UTF8 | FLAG_DETECT_UTF16)
{
    m_storeTime = 0;
}

OnGameHandHistoryFeeder::~OnGameHandHistoryFeeder()
{
    // The connection is closed first, since Windows does not delete a file that is still open. The
    // existence test below keeps a copy already removed by endRead from being logged as a failure.
    m_copy.reset();
    if (!m_tempPath.empty() && wxFileName::FileExists(m_tempPath) && !wxRemoveFile(m_tempPath))
        logMessage(kComponent, "Unable to remove temporary db file: " + m_tempPath);
}

// Takes cents: 1250 gives "$12.50", 500 gives "$5" and -75 gives "-$0.75".
wxString OnGameHandHistoryFeeder::formatStoreMoney(int cents)
{
    const bool negative = cents < 0;
    // Widened before the sign is turned, because negating the lowest int would overflow.
    const long long value = negative ? -static_cast<long long>(cents) : cents;
    wxString text = wxString::Format("%s$%lld.%02lld", negative ? "-" : "", value / 100, value % 100);
    // The text has a single point, so this can only cut whole-dollar cents from its end.
    text.Replace(".00", "");
    return text;
}

// Value 0 is the deuce and 12 the ace; value 8 with color 2 gives "10H". A value outside 0 to 12
// gives an empty string, while an unknown color still gives the rank alone.
wxString OnGameHandHistoryFeeder::formatStoreCard(int value, int color)
{
    static const char* const ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char* const suits[] = {"C", "S", "H", "D"};
    if (value < 0 || value > 12)
        return wxString();
    return wxString(ranks[value]) + (color >= 0 && color <= 3 ? suits[color] : "");
}

bool OnGameHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    if (path.Lower().EndsWith(".db"))
    {
        m_isText = 0;
        // The copy lies beside the store: "hands.db" with feeder number 1 becomes
        // "hands.00000001.xb". The atomic increment gives feeders on different threads different
        // names, even for the same store.
        m_tempPath = path.Mid(0, path.length() - 3) + wxString::Format(".%08X.xb", ++g_feederNumber);
        m_storeName = path;
        m_snapshot = std::make_unique<StoreSnapshot>(m_storeName, m_tempPath, kComponent, 11000,
                                                     "Waited for 10 seconds for file to become available, aborting.",
                                                     m_clock);
        // This is the time that isComplete and canProcessNow compare with; a later store time
        // means there is something new to read.
        m_storeTime = m_snapshot->storeTime();
    }
    else
        m_isText = 1;
    const bool loaded = HandHistoryFeederText::loadFile(path, wholeFile, error);
    if (m_isText == 0)
        moveProcessed(false);
    return loaded;
}

// Makes the same two store tests as canProcessNow with the opposite answer, so the two must be
// changed together. An index above 0 means that part of the queue has been written and the rest is
// still waiting.
bool OnGameHandHistoryFeeder::isComplete()
{
    if (m_nextIndex > 0)
        return false;
    if (m_isText == 0 && m_snapshot && m_snapshot->storeTime() > m_storeTime)
        return false;
    return HandHistoryFeederText::isComplete();
}

bool OnGameHandHistoryFeeder::canProcessNow()
{
    if (m_nextIndex > 0)
        return true;
    if (m_isText == 0 && m_snapshot && m_snapshot->storeTime() > m_storeTime)
        return true;
    return HandHistoryFeederText::canProcessNow();
}

wxString OnGameHandHistoryFeeder::readMore()
{
    if (m_isText != 0)
        return HandHistoryFeederText::readMore();
    // Store content comes from the copy through SQLite, so the file opened by the base class is
    // put at its end instead of being read as text.
    if (m_file.IsOpened())
        m_file.SeekEnd();
    // A read that fails leaves nothing asked for: the store is read again when it changes.
    m_needMore = false;
    return readStore();
}

// Ends a read, on failure as well as after the last batch. The connection must close before its
// file is removed, and the empty m_copy is what makes the next readStore take a new snapshot.
void OnGameHandHistoryFeeder::endRead()
{
    m_copy.reset();
    if (m_snapshot && !m_snapshot->removeCopy())
        logMessage(kComponent, "Unable to remove temporary db file: " + m_tempPath);
}

// Rebuilds m_limits from the current copy, which must be connected. The blinds are read in full
// first, because each limit row searches them for its own table.
bool OnGameHandHistoryFeeder::loadLimits()
{
    wxString error;
    struct blind_row
    {
        int smallAmount, bigAmount;
        wxString tableId;
    };
    std::vector<blind_row> blinds;
    SmartPointer<ResultSet> rows = m_copy->execute(kBlindQuery, error, nullptr);
    if (!rows)
        return false;
    while (rows->next())
        blinds.push_back(blind_row{rows->getInt(0), rows->getInt(1), rows->getString(2)});
    rows = m_copy->execute(kLimitQuery, error, nullptr);
    if (!rows)
        return false;
    // Cleared only after both queries have succeeded, so a failure leaves the earlier limits in
    // place.
    m_limits.clear();
    while (rows->next())
    {
        limit_row limit;
        limit.noLimit = rows->getInt(0) != 0;
        limit.potLimit = rows->getInt(1) != 0;
        const int lowLimit = rows->getInt(2);
        const int highLimit = rows->getInt(3);
        limit.round = rows->getInt(4);
        limit.tableId = rows->getString(5);
        // Column 6 is passed over: it is the table's id, which the join makes equal to column 5.
        limit.maxPlayers = rows->getInt(7);
        limit.ante = rows->getInt(8);
        limit.low = lowLimit;
        limit.high = highLimit;
        if (limit.noLimit || limit.potLimit)
        {
            // A fallback for tables without a blind row: stored limits of 100 and 200 become 50
            // and 100. When a blind row exists, the loop below replaces both values with its
            // amounts.
            limit.low = lowLimit / 2;
            limit.high = highLimit / 2;
            for (const blind_row& blind : blinds)
                if (blind.tableId == limit.tableId)
                {
                    limit.low = blind.smallAmount;
                    limit.high = blind.bigAmount;
                    break;
                }
        }
        m_limits.push_back(limit);
    }
    return true;
}

// Finds who left the tournament in this hand by looking for players whose net result cancels their
// chips: 1500 in chips and a result of -1500 add up to 0. Their places come from TournamentResult.
// A player without a row there is skipped, and when the first query fails the hand is still
// queued, with no results.
void OnGameHandHistoryFeeder::loadHandResults(hand_row& hand)
{
    wxString error;
    SmartPointer<ResultSet> out =
        bound(*m_copy, "SELECT name FROM Player WHERE netResult + cash = 0 AND handID = ?", values({hand.id}), error);
    if (!out)
        return;
    const wxString tourney = wxString::Format("%d", hand.tournamentId);
    const wxString join = "SELECT TournamentResult.tournamentID, Player.name, TournamentResult.finalPosition, "
                          "TournamentResult.winAmount FROM Player, TournamentResult WHERE Player.name = "
                          "TournamentResult.name AND ";
    bool runnerUp = false;
    while (out->next())
    {
        SmartPointer<ResultSet> row = bound(*m_copy,
                                            join + "Player.netResult + Player.cash = 0 AND Player.handID = ? AND "
                                                   "TournamentResult.tournamentID = ? AND Player.name = ?",
                                            values({hand.id, tourney, out->getString(0)}), error);
        if (row && row->next())
        {
            result_row result{row->getInt(0), row->getString(1), row->getInt(2), row->getInt(3)};
            // Second place going out leaves one player, so the winner's place can be reported with
            // this hand as well.
            runnerUp = runnerUp || result.finalPosition == 2;
            hand.results.push_back(result);
        }
    }
    if (!runnerUp)
        return;
    SmartPointer<ResultSet> winner = bound(*m_copy,
                                           join + "Player.netResult + Player.cash <> 0 AND Player.handID = ? AND "
                                                  "TournamentResult.tournamentID = ?",
                                           values({hand.id, tourney}), error);
    // The winner is looked up as a player of this hand who still has chips, and one row is taken.
    if (winner && winner->next())
        hand.results.push_back(result_row{winner->getInt(0), winner->getString(1), winner->getInt(2), winner->getInt(3)});
}

// Adds the hands not seen before to m_pending, first the cash hands and then the tournament hands,
// each group oldest first. False means that a query failed; hands queued before the failure stay
// queued.
bool OnGameHandHistoryFeeder::refresh(wxString& error)
{
    // The six parts of the end time are adjacent columns in both queries, so the first column
    // number is enough to find them.
    auto endTime = [](hand_row& hand, ResultSet& rows, int first) {
        hand.endYear = rows.getInt(first);
        hand.endMonth = rows.getInt(first + 1);
        hand.endDay = rows.getInt(first + 2);
        hand.endHour = rows.getInt(first + 3);
        hand.endMinute = rows.getInt(first + 4);
        hand.endSecond = rows.getInt(first + 5);
    };
    SmartPointer<ResultSet> rows = m_copy->execute(kCashQuery, error, nullptr);
    if (!rows)
        return false;
    while (rows->next())
    {
        hand_row hand;
        hand.id = rows->getString(0);
        if (m_seenHands.count(hand.id))
            continue;
        hand.dealerPosition = rows->getInt(1);
        hand.rake = rows->getInt(2);
        hand.pot = rows->getInt(3);
        hand.tableId = rows->getString(4);
        endTime(hand, *rows, 5);
        hand.tableName = rows->getString(11);
        // Marked when queued, not when written, so a hand that writeHand later gives up on is not
        // queued again by the next refresh.
        m_seenHands.insert(hand.id);
        m_pending.push_back(hand);
    }
    rows = m_copy->execute(kTourneyQuery, error, nullptr);
    if (!rows)
        return false;
    while (rows->next())
    {
        hand_row hand;
        hand.id = rows->getString(0);
        if (m_seenHands.count(hand.id))
            continue;
        hand.dealerPosition = rows->getInt(1);
        hand.pot = rows->getInt(2);
        hand.tableId = rows->getString(3);
        endTime(hand, *rows, 4);
        hand.tableName = rows->getString(10);
        hand.tournamentId = rows->getInt(12);
        hand.entryFeePot = rows->getInt(14);
        // For a tournament hand this field holds the fee part of the entry, which writeHand prints
        // behind the plus sign of the buy-in.
        hand.rake = rows->getInt(15);
        // Must run while m_copy is open: the results are read now and travel with the queued hand.
        loadHandResults(hand);
        m_seenHands.insert(hand.id);
        m_pending.push_back(hand);
    }
    return true;
}

wxString OnGameHandHistoryFeeder::readStore()
{
    if (!m_snapshot)
        return wxString();
    if (!m_copy)
    {
        // A refresh: a new snapshot of the store serves all the batches it queues.
        m_snapshot->waitQuiet();
        // Noted before the copy is made. A change to the store during copying then has a later
        // time than this one, and canProcessNow asks for another read.
        m_storeTime = m_snapshot->storeTime();
        if (!m_snapshot->removeCopy())
        {
            logMessage(kComponent, "Unable to remove temporary db file: " + m_tempPath);
            return wxString();
        }
        wxString error;
        if (!m_snapshot->take(error))
        {
            logMessage(kComponent, "Unable to create temporary db file: " + m_tempPath);
            return wxString();
        }
        m_copy = std::make_unique<SQLiteConnection>();
        if (!m_copy->connect(m_tempPath, error, false))
        {
            logMessage(kComponent, "Unable to load temporary db file: " + m_tempPath);
            endRead();
            return wxString();
        }
        if (!loadLimits())
        {
            logMessage(kComponent, "Unable to retrieve limit information: " + m_tempPath);
            endRead();
            return wxString();
        }
        // The queue is refilled only once it is used up. After a refresh that failed at the
        // tournament query, the cash hands already queued are still there, and the next read
        // writes them without running the queries again.
        if (m_nextIndex == static_cast<int32_t>(m_pending.size()))
        {
            m_nextIndex = 0;
            m_pending.clear();
            if (!refresh(error))
            {
                logMessage(kComponent, "No new hands available");
                endRead();
                return wxString();
            }
        }
        // Without hands the batch code below is not reached, so the copy has to be closed here.
        if (m_pending.empty())
        {
            endRead();
            return wxString();
        }
    }

    wxString out;
    // Limits the batch to what is left: a queue of BATCH_SIZE + 5 hands takes two reads, the
    // second one writing 5.
    const size_t end = std::min(m_pending.size(), static_cast<size_t>(m_nextIndex) + BATCH_SIZE);
    for (size_t i = static_cast<size_t>(m_nextIndex); i < end; ++i)
    {
        if (m_pending[i].id.empty())
            continue;
        m_clock.sleep(1);
        // An empty text means the hand could not be written. It adds nothing, and the index still
        // moves past it, so one bad hand does not hold up the queue.
        const wxString text = writeHand(m_pending[i]);
        if (!text.empty())
            out += text + "\r\n\r\n";
    }
    m_nextIndex = static_cast<int32_t>(end);
    if (end >= m_pending.size())
    {
        // The last batch resets the queue, so a 0 index again means that nothing is waiting. The
        // summaries are written after the hands, when the results printed with those hands are
        // already known, and before endRead closes the copy they query.
        m_pending.clear();
        m_nextIndex = 0;
        m_needMore = false;
        bool failed = false;
        // When a summary query fails, the hands of this read are returned all the same.
        out += writeSummaries(failed);
        endRead();
    }
    else
        m_needMore = true;
    return out;
}

// Writes one hand in the order the text format has it: stakes, table and time, seats, streets,
// showdown, wins and summary. A failed query, a hand in which nobody has a pot share or a missing
// dealer gives an empty string, so the caller never gets half a hand. It needs the open copy and
// the limits loaded from it.
wxString OnGameHandHistoryFeeder::writeHand(const hand_row& hand)
{
    const wxString money0 = formatStoreMoney(0);
    wxString text = "Texas Hold'em ";
    // The first limit of the hand's table is used; when there is none, the line simply has no
    // stakes.
    for (const limit_row& limit : m_limits)
    {
        if (limit.tableId != hand.tableId)
            continue;
        // No-limit and pot-limit games print the upper amount and its double, so a high of 100
        // gives "$1-$2 NL". Fixed limit prints the two stored amounts.
        if (limit.noLimit || limit.potLimit)
            text += formatStoreMoney(limit.high) + "-" + formatStoreMoney(2 * limit.high) +
                    (limit.noLimit ? " NL" : " PL");
        else
            text += formatStoreMoney(limit.low) + "-" + formatStoreMoney(limit.high);
        if (limit.maxPlayers == 2)
            text += " (2 max)";
        else if (limit.maxPlayers == 5)
            text += " (5 max)";
        break;
    }
    text += " (real money), hand #" + hand.id;
    if (hand.tournamentId != 0)
        text += wxString::Format(" Tournament %d Buy-In: ", hand.tournamentId) + formatStoreMoney(hand.entryFeePot) +
                "+" + formatStoreMoney(hand.rake);
    text += "\r\n";
    // Hour 0 becomes 12 AM, 12 becomes 12 PM and 13 becomes 1 PM.
    const int hour12 = hand.endHour % 12 == 0 ? 12 : hand.endHour % 12;
    text += "Table " + hand.tableName + ", " +
            wxString::Format("%d %s %d %d:%02d %s", hand.endDay,
                             hand.endMonth >= 1 && hand.endMonth <= 12 ? kMonthNames[hand.endMonth - 1] : "Unk",
                             hand.endYear, hour12, hand.endMinute, hand.endHour < 12 ? "AM" : "PM") +
            "\r\n\r\n";

    struct player_row
    {
        wxString name;
        int position, cash, betamount;
        bool isActiveUser;
        int potShare, netResult;
        wxString cards;
    };
    wxString error;
    std::vector<player_row> players;
    SmartPointer<ResultSet> rows = bound(*m_copy,
                                         "SELECT name, position, relativePosition, cash, betamount, isActiveUser, "
                                         "potShare, netResult FROM Player WHERE handid = ?",
                                         values({hand.id}), error);
    if (!rows)
    {
        logMessage(kComponent, "Unable to retrieve player information from hand #" + hand.id + ": " + m_tempPath);
        return wxString();
    }
    bool winner = false;
    while (rows->next())
    {
        // Column 2, the relative position, is not kept, which is why the chips are read from
        // column 3.
        players.push_back(player_row{rows->getString(0), rows->getInt(1), rows->getInt(3), rows->getInt(4),
                                     rows->getInt(5) != 0, rows->getInt(6), rows->getInt(7), wxString()});
        winner = winner || players.back().potShare > 0;
    }
    if (!winner)
    {
        logMessage(kComponent, "No winner found for hand #" + hand.id);
        return wxString();
    }
    rows = bound(*m_copy, "SELECT playerName, cardColor, cardValue, counter FROM PlayerCard WHERE handID = ?",
                 values({hand.id}), error);
    if (!rows)
    {
        logMessage(kComponent, "Unable to retrieve player card information from hand #" + hand.id + ": " + m_tempPath);
        return wxString();
    }
    struct card_row
    {
        wxString player;
        int color, value;
    };
    std::vector<card_row> cardRows;
    while (rows->next())
        cardRows.push_back(card_row{rows->getString(0), rows->getInt(1), rows->getInt(2)});
    for (player_row& player : players)
    {
        std::vector<wxString> found;
        // Value 13 lies past the last rank that formatStoreCard knows, so such a row is not
        // counted as a card.
        for (const card_row& card : cardRows)
            if (card.player == player.name && card.value != 13 && found.size() < 2)
                found.push_back(formatStoreCard(card.value, card.color));
        // Both cards must be known, giving for example "AS,10H". With one card or none the text
        // stays empty, and later code takes that as unknown cards.
        if (found.size() == 2)
            player.cards = found[0] + "," + found[1];
    }
    // Positions count from 0 and seats from 1. Cards are printed here for the active user alone;
    // those of the others are held back until the showdown.
    for (const player_row& player : players)
        text += wxString::Format("Seat %d: ", player.position + 1) + player.name +
                (player.isActiveUser && !player.cards.empty() ? " [ " + player.cards + " ]" : wxString()) + " (" +
                formatStoreMoney(player.cash) + " in chips)\r\n";

    rows = bound(*m_copy, "SELECT cardValue, cardColor FROM CommunityCard WHERE handID = ? ORDER BY counter",
                 values({hand.id}), error);
    if (!rows)
    {
        logMessage(kComponent, "Unable to retrieve board card information from hand #" + hand.id + ": " + m_tempPath);
        return wxString();
    }
    // Filled in counter order, so the first three cards are the flop, the fourth is the turn and
    // the fifth is the river.
    std::vector<wxString> board;
    while (rows->next())
        board.push_back(formatStoreCard(rows->getInt(0), rows->getInt(1)));

    rows = bound(*m_copy,
                 "SELECT counter, action, time, amount, phase, playerRelativeSeat, isActiveUser, playerName, handID "
                 "FROM Action WHERE handID = ? ORDER BY counter",
                 values({hand.id}), error);
    if (!rows)
    {
        logMessage(kComponent, "Unable to retrieve action information from hand #" + hand.id + ": " + m_tempPath);
        return wxString();
    }
    // Gives the first cards of the board, or the given notice when there are too few: a turn with
    // only three stored cards shows the notice, not a short board.
    auto boardText = [&board](size_t count, const char* invalid) {
        if (board.size() < count)
            return wxString(invalid);
        wxString cards;
        for (size_t i = 0; i < count; ++i)
            cards += (i ? "," : "") + board[i];
        return cards;
    };
    auto header = [&](int phase) -> wxString {
        switch (phase)
        {
        case 0:
            return "ANTES/BLINDS";
        case 1:
            return "PRE-FLOP";
        case 2:
            return "FLOP [board cards " + boardText(3, "INVALID FLOP INFORMATION") + " ]";
        case 3:
            return "TURN [board cards " + boardText(4, "INVALID TURN INFORMATION") + " ]";
        default:
            return "RIVER [board cards " + boardText(5, "INVALID RIVER INFORMATION") + " ]";
        }
    };
    // Code 9 writes a show and other codes a muck, with the cards when they are known. Even a code
    // 9 row becomes a plain "mucks cards" when the player's two cards are missing.
    auto showdown = [&](const wxString& name, int code) {
        wxString cards;
        for (const player_row& player : players)
            if (player.name == name)
            {
                cards = player.cards;
                break;
            }
        if (!cards.empty())
            text += name + (code == 9 ? " shows [ " : " mucks cards [ ") + cards + " ]\r\n";
        else
            text += name + " mucks cards\r\n";
    };

    // Tracks the street being written: -1 before the first action, 0 for the blinds, 1 to 4 for
    // pre-flop to river, and 5 once no more betting is to be written.
    int phase = -1;
    bool first = true;
    int previousCounter = 0;
    while (rows->next())
    {
        const int counter = rows->getInt(0);
        const int code = rows->getInt(1);
        const int amount = rows->getInt(3);
        const int actionPhase = rows->getInt(4);
        const wxString name = rows->getString(7);
        if (phase < 4 && actionPhase != phase)
        {
            closeSentence(text);
            // An action on the flop or later without any board card cannot belong to a dealt
            // street, so betting output stops instead of printing headings with no cards.
            if (actionPhase >= 2 && board.empty())
                phase = 5;
            else if (actionPhase > phase)
            {
                // Streets without actions still get their heading: going from phase 1 to 3 writes
                // FLOP and then TURN, with a line break between them.
                for (int p = phase + 1; p <= actionPhase; ++p)
                    text += (p > phase + 1 ? "\r\n" : "") + header(p) + "\r\n";
                phase = actionPhase;
            }
            else
                phase = actionPhase;
        }
        // In this phase the action code is not looked at: each row is written as a posted blind.
        if (phase == 0)
            text += name + " posts blind (" + formatStoreMoney(amount) + "), ";
        else if (phase >= 1 && phase <= 4)
        {
            switch (code)
            {
            case 0:
                text += name + " folds, ";
                break;
            case 1:
                text += name + " checks, ";
                break;
            case 2:
                text += name + " calls " + formatStoreMoney(amount) + ", ";
                break;
            case 3:
            case 7:
                text += name + " bets " + formatStoreMoney(amount) + ", ";
                break;
            case 8:
                // An all-in row normally completes the action before it. Counter 7 after 6 only
                // adds the all-in words to the line, while 8 after 6 has no direct predecessor and
                // is written as a bet with its own amount.
                if (!first && counter != previousCounter + 1)
                    text += name + " bets " + formatStoreMoney(amount) + " and is all-in, ";
                else
                    text += " and is all-in, ";
                break;
            case 9:
                closeSentence(text);
                text += "SHOWDOWN\r\n";
                showdown(name, code);
                // Later rows are written only for codes 9 and 0, as shows and mucks. The value
                // also keeps the block after the loop from adding a second heading.
                phase = 5;
                break;
            default:
                break;
            }
        }
        else if (phase == 5 && (code == 9 || code == 0))
            showdown(name, code);
        first = false;
        previousCounter = counter;
    }
    // A hand that ended without a showdown row still gets the heading, so the wins below stand
    // under it. Open action text is closed first; otherwise a line break takes its place.
    if (phase != 5)
    {
        if (text.EndsWith(", "))
            closeSentence(text);
        else
            text += "\r\n";
        text += "SHOWDOWN\r\n";
    }
    // At least one line is written, since a hand without a pot share was turned away above.
    for (const player_row& player : players)
        if (player.potShare > 0)
            text += player.name + " wins " + formatStoreMoney(player.potShare) + ".\r\n";
    text += "\r\nSUMMARY\r\n";

    const player_row* dealer = nullptr;
    int position = hand.dealerPosition;
    // Walks down from the stored position to the nearest taken one, going from 0 round to 10. With
    // the button at 1 and players at 4 and 9, it tries 1, 0, 10 and then 9. Eleven tries cover
    // positions 0 to 10 once each.
    for (int tries = 0; tries < 11 && !dealer; ++tries)
    {
        for (const player_row& player : players)
            if (player.position == position)
            {
                dealer = &player;
                break;
            }
        position = position < 1 ? 10 : position - 1;
    }
    if (!dealer)
    {
        logMessage(kComponent + " (Error)", "Unable to locate dealer for hand #: " + hand.id);
        return wxString();
    }
    text += "Dealer: " + dealer->name + "\r\n";
    // The stored pot is without the rake, so the two are added for print: 950 and 50 give "$10,
    // (including rake: $0.50)". Without a board the pot is printed alone.
    if (hand.rake != 0 && !board.empty())
        text += "Pot: " + formatStoreMoney(hand.pot + hand.rake) + ", (including rake: " + formatStoreMoney(hand.rake) +
                ")\r\n";
    else
        text += "Pot: " + formatStoreMoney(hand.pot) + "\r\n";
    for (const player_row& player : players)
    {
        // A loser's negative result is turned into a positive amount, so -500 reads "loses $5".
        // Someone who bet 1000 and got 400 back takes the other form, "bets $10, collects $4, net
        // -$6".
        if (player.netResult < 1 && player.potShare < 1)
            text += player.name + " loses " + formatStoreMoney(-player.netResult) + "\r\n";
        else
            text += player.name + " bets " + formatStoreMoney(player.betamount) + ", collects " +
                    formatStoreMoney(player.potShare) + ", net " + formatStoreMoney(player.netResult) + "\r\n";
    }
    // A result counts as written when tournament, name and place agree; the amount is not
    // compared.
    for (const result_row& result : hand.results)
    {
        bool written = false;
        for (const result_row& known : m_writtenResults)
            written = written || (known.tournamentId == result.tournamentId && known.name == result.name &&
                                  known.finalPosition == result.finalPosition);
        if (written)
            continue;
        text += wxString::Format("%s finishes in place %d and wins ", result.name, result.finalPosition) +
                formatStoreMoney(result.winAmount) + "\r\n";
        // Recorded after the last early return, so a hand that is given up does not use up its
        // results and writeSummaries can still find them.
        m_writtenResults.push_back(result);
    }
    (void)money0;
    return text;
}

// Lists the tournaments that have something new, either a result not yet written or a first sign
// that the player was knocked out, then writes one full summary for each. It needs the open copy.
// On a failure it sets failed and returns the summaries finished so far.
wxString OnGameHandHistoryFeeder::writeSummaries(bool& failed)
{
    failed = false;
    wxString error;
    std::vector<int> list;
    // Keeps the ids unique and in order of discovery, so a tournament found by both queries gets
    // one summary.
    auto addId = [&list](int id) {
        if (std::find(list.begin(), list.end(), id) == list.end())
            list.push_back(id);
    };
    SmartPointer<ResultSet> rows = m_copy->execute(
        "SELECT tournamentID, TournamentResult.name, TournamentResult.finalPosition, TournamentResult.winAmount FROM "
        "TournamentResult, Tournament WHERE TournamentResult.tournamentID = Tournament.id AND Tournament.moneyType > 0 "
        "ORDER BY tournamentID, TournamentResult.finalPosition;",
        error, nullptr);
    if (!rows)
    {
        logMessage(kComponent, "Unable to retrieve tournament results information: " + m_tempPath);
        failed = true;
        return wxString();
    }
    while (rows->next())
    {
        const result_row result{rows->getInt(0), rows->getString(1), rows->getInt(2), rows->getInt(3)};
        bool known = false;
        // A result already printed with its hand does not call for a summary by itself.
        for (const result_row& written : m_writtenResults)
            known = known || (written.tournamentId == result.tournamentId && written.name == result.name &&
                              written.finalPosition == result.finalPosition);
        if (known)
            continue;
        m_writtenResults.push_back(result);
        addId(result.tournamentId);
    }
    rows = m_copy->execute("SELECT id FROM Tournament WHERE playerHasBeenKnockedOut = 1 AND Tournament.moneyType > 0 ;",
                           error, nullptr);
    if (!rows)
    {
        logMessage(kComponent, "Unable to retrieve player finished tournament information: " + m_tempPath);
        failed = true;
        return wxString();
    }
    while (rows->next())
    {
        const int id = rows->getInt(0);
        // The insert succeeds only the first time an id is seen, so later reads of the same store
        // row do not repeat the summary.
        if (m_knockedOut.insert(id).second)
            addId(id);
    }
    wxString out;
    for (int id : list)
    {
        const wxString idText = wxString::Format("%d", id);
        rows = bound(*m_copy,
                     "SELECT startedAtYear, startedAtMonth, startedAtDay, startedAtHour, startedAtMinute, "
                     "startedAtSecond, duration, entryFeePot, entryFeeRake, name, nrOfContestants, tournamentType FROM "
                     "Tournament WHERE id = ?;",
                     values({idText}), error);
        // The id must match exactly one tournament, and next must still be called to step onto
        // that row.
        if (!rows || rows->getRowCount() != 1 || !rows->next())
        {
            logMessage(kComponent, "Unable to retrieve tournament summary information: " + m_tempPath);
            failed = true;
            return out;
        }
        const wxString started = wxString::Format("%4d/%02d/%02d %02d:%02d:%02d", rows->getInt(0), rows->getInt(1),
                                                  rows->getInt(2), rows->getInt(3), rows->getInt(4), rows->getInt(5));
        // The duration in column 6 is counted in milliseconds: 5400000 added to a start at
        // 20:00:00 gives a finish at 21:30:00.
        const wxDateTime start = Time::LegacyParseDate(started, false);
        // A start that forms no date gives a finish equal to the start.
        const wxString finished =
            start.IsValid()
                ? (start + wxTimeSpan::Milliseconds(static_cast<long>(rows->getDouble(6)))).Format("%Y/%m/%d %H:%M:%S")
                : started;
        const int pot = rows->getInt(7);
        const int rake = rows->getInt(8);
        const wxString name = rows->getString(9);
        const int players = rows->getInt(10);
        const int type = rows->getInt(11);
        SmartPointer<ResultSet> places =
            bound(*m_copy, "SELECT name, finalPosition, winAmount FROM TournamentResult WHERE tournamentID = ? ORDER BY "
                           "finalPosition;",
                  values({idText}), error);
        if (!places)
        {
            logMessage(kComponent, "Unable to retrieve tournament results information: " + m_tempPath);
            failed = true;
            return out;
        }
        // Amounts keep two decimals here, unlike those of formatStoreMoney: a pot of 1000 cents
        // gives "$10.00". The game kind is taken from the start of the tournament's name, so "NL "
        // at the front means no limit.
        out += "OnGame Tournament Summary\r\nTournament #: " + idText + "\r\nStarted: " + started +
               "\r\nFinished: " + finished + "\r\n" + wxString::Format("Buyin: $%d.%02d\r\n", pot / 100, pot % 100) +
               wxString::Format("Fee: $%d.%02d\r\n", rake / 100, rake % 100) +
               "Table Type: " + (type == 1 ? "MTT" : "STT SNG") + "\r\nTourney Type: " +
               (name.StartsWith("NL ") ? "No Limit" : "Limit") + wxString::Format("\r\nPlayers: %d\r\n\r\n", players);
        // Lists all stored places, including those printed earlier with their hands, so that the
        // summary is complete by itself.
        while (places->next())
        {
            const int won = places->getInt(2);
            out += wxString::Format("Place: %d, Player: ", places->getInt(1)) + places->getString(0) +
                   wxString::Format(", Won: $%d.%02d, \r\n", won / 100, won % 100);
        }
        out += "\r\n\r\n";
    }
    return out;
}
