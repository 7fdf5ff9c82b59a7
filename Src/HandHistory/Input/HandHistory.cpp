/*
 * Takes the events a hand or summary parser reports and passes them on as signals to whoever is
 * connected. Many events go straight through, but some also update the state of the current hand:
 * its number, table data, boards, down cards and retry count. A hand runs from onHandBegin through
 * onHandInfo, the player lines and onActionBegin to onHandEnd, and the treat-as step relies on
 * that order because it uses the players counted so far. Apart from this the class tracks text
 * outside hands and keeps a queue of lines for the parser.
 */
#include "HandHistory/Input/HandHistory.h"

#include <atomic>

#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// Atomic because the query can be replaced on one thread while another asks it; null reads as "not
// running".
std::atomic<HandHistory::AutoImportQuery> g_autoImportQuery{nullptr};

// A copy of the cards that shares nothing with the caller's array.
Array<wxString> privateCopy(const Array<wxString>& cards)
{
    Array<wxString> copy(cards);
    copy.makePrivate();
    return copy;
}

// The first `count` cards of the board, in an array of their own.
Array<wxString> firstCards(const Array<wxString>& board, int count)
{
    Array<wxString> cards;
    for (int i = 0; i < board.getCount() && i < count; ++i)
        cards.add(board[i]);
    return cards;
}

// Cards go from the end, so the earlier streets stay in place; a board that is already short
// enough is left alone.
void cutBoard(Array<wxString>& board, int keep)
{
    while (board.getCount() > keep)
        board.removeAt(board.getCount() - 1);
}
}

// The words stand in the order of the action kinds, with e_prev as the last valid index, so a new
// kind needs its word at the same position. Anything outside that range gives "unknown".
wxString HandHistory::getActionWord(int kind)
{
    static const char* const words[] = {"none", "fold", "check", "call", "bet", "raise", "allin", "straddle", "prev"};
    if (kind < 0 || kind > e_prev)
        return "unknown";
    return words[kind];
}

HandHistory::HandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName)
    : m_siteId(siteId)
    , m_siteName(siteName)
    , m_siteDisplayName(siteDisplayName)
{
}

// The signals disconnect their slots as they go.
HandHistory::~HandHistory() = default;

void HandHistory::reset()
{
    // Only the queued lines go; boards, down cards and retry data are left as they are.
    m_lines.clear();
}

bool HandHistory::trimLines()
{
    return true;
}

float HandHistory::maxRakeRatio()
{
    return 0.0f;
}

// ---- Hand events ------------------------------------------------------------------------

void HandHistory::onHandBegin(const wxString& handNumber, const wxDateTime& startTime, unsigned long long flags)
{
    m_handNumber = handNumber;
    m_handTime = startTime;
    // The retry count survives only when the same hand begins again. Any other number than that of
    // the last counted hand starts from 0.
    if (handNumber != m_lastHandNumber)
        m_retryCount = 0;
    // The signal goes out first; the boards and down cards of the previous hand are dropped only
    // after the slots have run.
    signalHandBegin.emit(handNumber, startTime, flags);
    m_board.release();
    m_extraBoards.release();
    m_downCards.clear();
}

void HandHistory::onHandNumber(const wxString& handNumber)
{
    m_handNumber = handNumber;
    signalHandNumber.emit(handNumber);
}

void HandHistory::emitHandInfo()
{
    signalHandInfo.emit(m_game, m_tableType, m_tableName, m_limit, m_limitAsGiven, m_tourneyNumber, m_seats);
}

void HandHistory::onHandInfo(const wxString& game, const wxString& tableType, const wxString& tableName,
                             const wxString& limit, const wxString& tourneyNumber, int seats)
{
    m_game = game;
    m_tableType = tableType;
    m_tableName = tableName;
    m_limit = limit;
    // Kept apart from m_limit, to which onActionBegin may append a suffix, so that slots receive
    // both the limit as read and the adjusted one.
    m_limitAsGiven = limit;
    m_tourneyNumber = tourneyNumber;
    m_seats = seats;
    // The counters start over here, so players must be reported after the hand info. A player
    // reported earlier would be missing from the treat-as step.
    m_playerCount = 0;
    m_maxSeat = 0;
    emitHandInfo();
}

void HandHistory::onHandLimit(const wxString& limit)
{
    m_limit = limit;
    // Both copies are replaced, which also drops a suffix added earlier, and the whole hand info
    // is sent again.
    m_limitAsGiven = limit;
    emitHandInfo();
}

void HandHistory::onSeatButton(int seat)
{
    signalSeatButton.emit(seat);
}

void HandHistory::onPlayerInfo(int seat, wxString name, double chips, double amount2, bool anonymous,
                               const wxString& displayName, double bounty)
{
    // Each call counts as one player, while m_maxSeat keeps the highest seat number: seats 1, 4
    // and 9 give a count of 3 and a highest seat of 9. Both feed the treat-as step in
    // onActionBegin.
    ++m_playerCount;
    if (seat > m_maxSeat)
        m_maxSeat = seat;
    signalPlayerInfo.emit(seat, name, chips, amount2, anonymous, displayName, bounty);
}

void HandHistory::onTableHandle(unsigned int handle)
{
    signalTableHandle.emit(handle);
}

void HandHistory::onTableHandle(const wxString& text)
{
    // The text is read as hexadecimal, so "1A2B" becomes 6699. Zero is also the fallback value,
    // and nothing is sent for it.
    const unsigned int handle = wxGetAsUInt(text, 16, 0);
    if (handle != 0)
        signalTableHandle.emit(handle);
}

void HandHistory::decideTreatAs()
{
    // The mode is a sum of bits: 2 for cash games, 4 for tournaments, so 6 means both. Setting 0
    // first replaces the undecided value -1, so the option and the site are not asked again for
    // the next hand, even when one of the early returns is taken.
    m_treatAsMode = 0;
    if (!Options::getBoolean("Import", "AutoTreatAs", true))
        return;
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(m_siteId);
    if (!site)
        return;
    if (site->allowAutoTreatAs(false))
        m_treatAsMode += 2;
    if (site->allowAutoTreatAs(true))
        m_treatAsMode += 4;
    m_treatAsUseSeats = !site->ignoreSeatNumberTreatAs(false);
}

void HandHistory::onActionBegin(unsigned long long flags)
{
    // Only a hand that came without a seat count needs the treat-as step. The players have been
    // reported by now, so their count and highest seat can stand in for it.
    if (m_seats == 0)
    {
        if (m_treatAsMode == -1)
            decideTreatAs();
        // A hand without a tournament number is a cash game. With mode 4, for example, a cash hand
        // tests bit 2 and gets no suffix.
        const int bit = m_tourneyNumber.empty() ? 2 : 4;
        if (m_treatAsMode & bit)
        {
            const wxString suffix =
                getTreatAs(m_siteId, m_tableName, m_playerCount, m_treatAsUseSeats ? m_maxSeat : 0, m_handTime,
                           m_allowHeadsUp, m_allow5Max, m_allow6Max);
            if (!suffix.empty())
            {
                // The suffix goes onto m_limit alone, and the hand info is sent a second time
                // before the action begins. Slots must therefore accept repeated hand info for one
                // hand. Call onActionBegin once per hand info, since another call would append the
                // suffix again.
                m_limit += suffix;
                emitHandInfo();
            }
        }
    }
    signalActionBegin.emit(flags);
}

void HandHistory::onSetFlags(unsigned long long flags)
{
    signalSetFlags.emit(flags);
}

void HandHistory::onSetAnon(bool anonymous)
{
    signalSetAnon.emit(anonymous);
}

void HandHistory::onPlayerDeanon(const wxString& anonymousName, const wxString& actualName)
{
    signalPlayerDeanon.emit(anonymousName, actualName);
}

void HandHistory::onBountySpecial(const wxString& player, const wxString& text, double amount)
{
    signalBountySpecial.emit(player, text, amount);
}

void HandHistory::onBlindPostSmall(const wxString& player, double amount, double smallBlind)
{
    signalBlindPostSmall.emit(player, amount, smallBlind);
}

void HandHistory::onBlindPostBig(const wxString& player, double amount, double bigBlind)
{
    signalBlindPostBig.emit(player, amount, bigBlind);
}

void HandHistory::onBlindPostDead(const wxString& player, double amount)
{
    signalBlindPostDead.emit(player, amount);
}

void HandHistory::onStraddle(const wxString& player, double amount)
{
    signalStraddle.emit(player, amount);
}

void HandHistory::onPayout(const wxString& player, double amount, double fee)
{
    signalPayout.emit(player, amount, fee);
}

void HandHistory::onJackpotContrib(const wxString& player, double amount)
{
    signalJackpotContrib.emit(player, amount);
}

void HandHistory::onAntePost(const wxString& player, double amount)
{
    signalAntePost.emit(player, amount);
}

void HandHistory::onStartingPot(double amount)
{
    signalStartingPot.emit(amount);
}

void HandHistory::onDownCards(const wxString& player, const Array<wxString>& cards, bool hero)
{
    // The stored copy is private, so later changes to the caller's array cannot alter it. A
    // showdown of the same player replaces this entry.
    m_downCards[player] = privateCopy(cards);
    signalDownCards.emit(player, cards, hero);
}

void HandHistory::onPreflopAction(wxString player, e_action kind, double amount, bool allIn,
                                  unsigned long long actionFlags)
{
    // The street action events keep no state: slots see the actions in the order the parser
    // reports them.
    signalPreflopAction.emit(player, kind, amount, allIn, actionFlags);
}

// ---- Boards -------------------------------------------------------------------------------

void HandHistory::onFlop(wxString card1, wxString card2, wxString card3, int board)
{
    // Board 0 is the main board, and 1 and up are extra boards. An extra flop is appended without
    // looking at its number, so extra flops must arrive in the order 1, 2 and so on for board n to
    // land at index n - 1, where addToExtraBoard looks for it.
    if (board <= 0)
    {
        m_board.add(card1);
        m_board.add(card2);
        m_board.add(card3);
    }
    else
    {
        Array<wxString> extra;
        extra.add(card1);
        extra.add(card2);
        extra.add(card3);
        m_extraBoards.add(extra);
    }
    signalFlop.emit(card1, card2, card3, board);
}

bool HandHistory::addToExtraBoard(const wxString& card, int board, int keep, const char* street)
{
    // An extra board may first appear on the turn or river, when the earlier streets are shared.
    // With the main board Ah Kd 7c 2s 9h and no extra board yet, a river for board 1 copies the
    // first four cards and adds the new one. Board numbers must not skip: board 3 with one extra
    // board present is logged and refused, and the caller then sends no signal. Expects board to
    // be at least 1.
    const int existing = m_extraBoards.getCount();
    if (board > existing + 1)
    {
        logMessage("HandHistory (ERROR)",
                   wxString::Format("%s: Received a %s for a board that doesn't exist (%d)", m_handNumber, street, board));
        return false;
    }
    if (board == existing + 1)
        m_extraBoards.add(firstCards(m_board, keep));
    m_extraBoards[board - 1].add(card);
    return true;
}

void HandHistory::onFlopAction(wxString player, e_action kind, double amount, bool allIn,
                               unsigned long long actionFlags)
{
    signalFlopAction.emit(player, kind, amount, allIn, actionFlags);
}

void HandHistory::onTurn(wxString card, int board)
{
    if (board <= 0)
    {
        // Cutting back to the flop first makes a repeated turn replace the earlier one, along with
        // any river, instead of lengthening the board.
        cutBoard(m_board, 3);
        m_board.add(card);
    }
    else if (!addToExtraBoard(card, board, 3, "turn"))
        return;
    signalTurn.emit(card, board);
}

void HandHistory::onTurnAction(wxString player, e_action kind, double amount, bool allIn,
                               unsigned long long actionFlags)
{
    signalTurnAction.emit(player, kind, amount, allIn, actionFlags);
}

void HandHistory::onRiver(wxString card, int board)
{
    if (board <= 0)
    {
        // Keeps flop and turn, so a repeated river replaces the earlier one.
        cutBoard(m_board, 4);
        m_board.add(card);
    }
    else if (!addToExtraBoard(card, board, 4, "river"))
        return;
    signalRiver.emit(card, board);
}

void HandHistory::onRiverAction(const wxString& player, e_action kind, double amount, bool allIn,
                                unsigned long long actionFlags)
{
    signalRiverAction.emit(player, kind, amount, allIn, actionFlags);
}

// ---- End of the action, showdown, hand end ---------------------------------------------------

void HandHistory::onUncalledBet(wxString player, double amount, bool flag)
{
    signalUncalledBet.emit(player, amount, flag);
}

void HandHistory::onSetCap(double cap)
{
    signalSetCap.emit(cap);
}

void HandHistory::onActionEnd()
{
    signalActionEnd.emit();
}

void HandHistory::onShowdown(const wxString& player, const Array<wxString>& cards, bool mucked)
{
    // Depends on the game name from onHandInfo: two cards for the two Holdem names, four for any
    // other. A showdown with a different number of cards is neither stored nor signalled, so three
    // cards in Holdem are dropped, while an empty list passes.
    const int expected = (m_game == "Holdem" || m_game == "Holdem 6+") ? 2 : 4;
    if (cards.getCount() != 0 && cards.getCount() != expected)
        return;
    m_downCards[player] = privateCopy(cards);
    signalShowdown.emit(player, cards, mucked);
}

void HandHistory::onWinner(wxString player, double amount, bool flag1, bool flag2, int pot)
{
    signalWinner.emit(player, amount, flag1, flag2, pot);
}

void HandHistory::onHandEnd(double pot, double rake, bool flag, double jackpot)
{
    // The hand is counted before the signal, so a slot that calls onRetry sees this attempt
    // included. The number is cleared only afterwards, so an error raised by a slot still names
    // the hand. A first import ends with a count of 1; if the same number begins again, the next
    // end makes it 2.
    m_lastHandNumber = m_handNumber;
    ++m_retryCount;
    signalHandEnd.emit(pot, rake, flag, jackpot);
    m_handNumber.clear();
}

// ---- Messages -------------------------------------------------------------------------------

void HandHistory::onError(const wxString& message)
{
    ++m_messageCount;
    // The hand number is added only while a hand is open and the message does not already hold it:
    // "Bad pot" in hand 123 becomes "Bad pot (Hand #123)".
    if (!m_handNumber.empty() && message.Find(m_handNumber) == wxNOT_FOUND)
        signalError.emit(message + " (Hand #" + m_handNumber + ")");
    else
        signalError.emit(message);
}

void HandHistory::onWarning(const wxString& message, bool notHandBound)
{
    ++m_messageCount;
    signalWarning.emit(message, notHandBound);
}

void HandHistory::onFileWarning(const wxString& message)
{
    ++m_messageCount;
    // The marker travels inside the text, because the signal has no parameter for the kind of file
    // warning.
    signalWarning.emit("{FILE}" + message, false);
}

void HandHistory::onFileWarningNonCritical(const wxString& message)
{
    ++m_messageCount;
    signalWarning.emit("{FILENONCRIT}" + message, false);
}

void HandHistory::onLineRead(const wxString& line, uint64_t messagesBefore, bool inHand)
{
    // messagesBefore is the message count taken before the line was parsed. If it has changed, the
    // line already caused a message and its stretch counts as reported. A line inside a hand turns
    // an open stretch into a hand stretch, which then stays quiet, even for lines after the hand,
    // until a blank line.
    m_blankLines = 0;
    if (m_messageCount != messagesBefore)
        m_stretch = Stretch::Reported;
    else if (inHand && m_stretch == Stretch::Open)
        m_stretch = Stretch::Hand;
    if (m_stretch != Stretch::Open)
        return;
    // Set before the warning, so a stretch of stray text is reported once, by its first line, and
    // not line by line.
    m_stretch = Stretch::Reported;
    // Enough of the line to find it; a long one is cut.
    constexpr size_t kShown = 120;
    // A line of 120 characters is shown whole; one of 130 shows its first 120 and "...".
    const wxString shown = line.length() > kShown ? line.Left(kShown) + "..." : line;
    onWarning("Text outside any hand was not imported: \"" + shown + "\"", true);
}

void HandHistory::onBlankLine()
{
    ++m_blankLines;
    // One blank line ends a hand's stretch, but a reported stretch needs two in a row, as
    // onLineRead sets the count back to 0. Stray text with single blank lines between its
    // paragraphs thus gives one warning.
    if (m_stretch == Stretch::Hand || m_blankLines >= 2)
        m_stretch = Stretch::Open;
}

void HandHistory::onInfo(const wxString& message)
{
    // Goes to the log only: no signal is sent and m_messageCount stays the same, so onLineRead
    // does not take it for a report.
    logMessage("Info", message);
}

void HandHistory::onReplayerMessage(const wxString& message)
{
    signalReplayerMessage.emit(message);
}

void HandHistory::onLine(const wxString& line)
{
    signalLine.emit(line);
}

// ---- Tournament summaries ---------------------------------------------------------------------

void HandHistory::onTnySumBegin(const wxString& tourneyNumber, bool b1, bool b2, bool b3, bool b4, bool b5)
{
    // The summary events leave m_handNumber alone, so an error during a summary gets no hand
    // suffix unless a hand is still open.
    signalTnySumBegin.emit(tourneyNumber, b1, b2, b3, b4, b5);
}

void HandHistory::onTnySumBuyin(const wxString& buyin, const wxString& fee, bool forceUpdate)
{
    signalTnySumBuyin.emit(buyin, fee, forceUpdate);
}

void HandHistory::onTnySumBounty(double amount)
{
    signalTnySumBounty.emit(amount);
}

void HandHistory::onTnySumBountyValue(double amount)
{
    signalTnySumBountyValue.emit(amount);
}

void HandHistory::onTnySumRebuy(double amount)
{
    signalTnySumRebuy.emit(amount);
}

void HandHistory::onTnySumAddon(double amount)
{
    signalTnySumAddon.emit(amount);
}

void HandHistory::onTnySumTableType(int tableTypeId)
{
    signalTnySumTableType.emit(tableTypeId);
}

void HandHistory::onTnySumTourneyType(int tourneyTypeId, const wxString& game)
{
    signalTnySumTourneyType.emit(tourneyTypeId, game);
}

void HandHistory::onTnySumTableTypeInfo(int tables, int seats, const wxString& speed, const wxString& flags)
{
    signalTnySumTableTypeInfo.emit(tables, seats, speed, flags);
}

void HandHistory::onTnySumWhen(const wxDateTime& start, const wxDateTime& end)
{
    signalTnySumWhen.emit(start, end);
}

void HandHistory::onTnySumPlace(const wxString& player, int place, double winnings, bool satellite, int bounties,
                                bool flag)
{
    // The signal carries the bounty count as a double, hence the cast.
    signalTnySumPlace.emit(player, place, winnings, satellite, static_cast<double>(bounties), flag);
}

void HandHistory::onTnySumAddons(const wxString& player, int count, double amount, int value)
{
    signalTnySumAddons.emit(player, count, amount, value);
}

void HandHistory::onTnySumRebuys(const wxString& player, int count, double amount, double value, bool flag)
{
    signalTnySumRebuys.emit(player, count, amount, value, flag);
}

void HandHistory::onTnySumBounties(const wxString& player, double amount, bool flag)
{
    signalTnySumBounties.emit(player, amount, flag);
}

void HandHistory::onTnySumPlayerCount(int count)
{
    signalTnySumPlayerCount.emit(count);
}

void HandHistory::onTnySumPrizePool(double amount)
{
    signalTnySumPrizePool.emit(amount);
}

void HandHistory::onTnySumForceUpdate(bool force)
{
    signalTnySumForceUpdate.emit(force);
}

void HandHistory::onTnySumEnd()
{
    signalTnySumEnd.emit();
}

void HandHistory::onTnyEndAtXPlayers(int players)
{
    signalTnyEndAtXPlayers.emit(players);
}

// ---- Site, import decisions, retries ------------------------------------------------------------

void HandHistory::setSiteInfo(int siteId, const wxString& siteName, const wxString& siteDisplayName)
{
    // Stored before the signal, so slots find the new site in place. The id also selects the
    // interface used by decideTreatAs and initFile.
    m_siteId = siteId;
    m_siteName = siteName;
    m_siteDisplayName = siteDisplayName;
    signalSiteInfoChange.emit(siteId);
}

void HandHistory::shouldImport(bool import)
{
    signalShouldImport.emit(import);
}

void HandHistory::ignoreInHud(bool ignore)
{
    signalIgnoreInHud.emit(ignore);
}

void HandHistory::ignoreSeatInSession(bool ignore)
{
    signalIgnoreSeatInSession.emit(ignore);
}

void HandHistory::onForceRetry(bool count)
{
    // A counted retry is booked as onHandEnd would do it, so the count survives when the same hand
    // begins again. Without the flag only the signal is sent.
    if (count)
    {
        ++m_retryCount;
        m_lastHandNumber = m_handNumber;
    }
    signalForceRetry.emit();
}

void HandHistory::onReset()
{
    signalReset.emit();
}

int HandHistory::onRetry(const wxString& handNumber)
{
    // The count belongs to the last counted hand; any other number has had no attempt yet. The
    // overload without a number returns the count as it stands.
    return handNumber == m_lastHandNumber ? m_retryCount : 0;
}

int HandHistory::onRetry()
{
    return m_retryCount;
}

void HandHistory::onResetRetry()
{
    m_retryCount = 0;
    m_lastHandNumber.clear();
}

// ---- Line queue --------------------------------------------------------------------------------

void HandHistory::pushLine(wxString line, bool front, bool direct)
{
    // A direct line goes to the slots at once and never enters the queue.
    if (direct)
    {
        signalPushLine.emit(line, front);
        return;
    }
    // The queue is one string in which a line feed ends each line, so text with line feeds inside
    // comes out as several lines. An empty line is stored as line feeds alone, which popLine
    // returns as "\n" and not as the empty string that means an empty queue.
    const wxString queued = line.empty() ? wxString("\n\n") : line + "\n";
    // Lines pushed to the front come out in reverse: pushing A and then B gives B first.
    if (front)
        m_lines.insert(0, queued);
    else
        m_lines += queued;
}

wxString HandHistory::popLine()
{
    if (m_lines.empty())
        return wxString();
    if (m_lines[0] == '\n')
    {
        m_lines.erase(0, 1);
        return "\n";
    }
    const size_t end = m_lines.find('\n');
    if (end == wxString::npos)
    {
        // Queued lines always end with "\n"; a derived parser that filled the queue
        // itself still gets its text back whole.
        wxString line;
        line.swap(m_lines);
        return line;
    }
    // The line feed is removed but not returned: "a\nb\n" gives "a" and leaves "b\n".
    wxString line = m_lines.substr(0, end);
    m_lines.erase(0, end + 1);
    return line;
}

bool HandHistory::hasLine() const
{
    return !m_lines.empty();
}

// ---- File and treat-as choices -------------------------------------------------------------------

void HandHistory::setFileName(const wxString& path)
{
    // The first name stays: later calls change nothing. The folder is cut off, so
    // "/data/hands.txt" is kept as "hands.txt".
    if (m_fileName.empty())
        m_fileName = wxFileName(path).GetFullName();
}

void HandHistory::initFile(const wxString& path)
{
    if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(m_siteId))
        site->initFile(path);
}

void HandHistory::treatAs(bool cash, bool tournament, bool useSeats)
{
    // Uses the same bits as decideTreatAs: tournaments alone give 4, both give 6, neither gives 0.
    // As the result is never -1, this choice also keeps the automatic decision from running.
    m_treatAsMode = 2 * (cash ? 1 : 0) + 4 * (tournament ? 1 : 0);
    m_treatAsUseSeats = useSeats;
}

void HandHistory::treatAsDefault()
{
    // Marks the mode as undecided, so the next onActionBegin without a seat count calls
    // decideTreatAs.
    m_treatAsMode = -1;
    m_treatAsUseSeats = true;
}

void HandHistory::treatAsAllowHU(bool allow)
{
    m_allowHeadsUp = allow;
}

void HandHistory::treatAsAllowSH(bool allow5Max, bool allow6Max)
{
    m_allow5Max = allow5Max;
    m_allow6Max = allow6Max;
}

bool HandHistory::isAutoImportRunning()
{
    // Loaded once into a local, so a replacement between the test and the call cannot turn it into
    // null.
    const AutoImportQuery query = g_autoImportQuery.load();
    return query ? query() : false;
}

HandHistory::AutoImportQuery HandHistory::setAutoImportQuery(AutoImportQuery query)
{
    // Swaps in one step and returns the previous query, which lets a caller put it back later.
    return g_autoImportQuery.exchange(query);
}
