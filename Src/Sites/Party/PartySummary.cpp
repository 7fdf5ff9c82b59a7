/*
 * Reads the closing lines of a hand and the results of a tournament. processSummary sends each
 * line to one of two layouts, which report wins and cards and keep potTotal, winningsTotal and
 * winnerCount up to date. onCashoutPlayerWinner later compares those totals to find money nobody
 * was credited with, so the pot and win lines must be read before it runs. Finish lines either
 * report a place at once or queue it in processTnySumPlace until flushPlaces. Results at "hero"
 * tables share heroBountyState, keyed by tournament number, which keeps a bounty from being added
 * again once it is marked "paid".
 */
#include "Sites/Party/PartyHandHistory.h"

#include <algorithm>
#include <cfloat>

#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Sites/Party/PartyText.h"

using namespace PartyText;

// Both tables are read with the same index, so their order must match: a prize of 60 buy-ins sits
// at index 2 and goes with a bounty of 25 buy-ins.
const double PartyHandHistory::sm_sngHeroTableBounty[8] = {2500, 250, 25, 12.5, 2.5, 1.5, 1, 0.5};
const double PartyHandHistory::sm_sngHeroPrizeRatio[8] = {6000, 600, 60, 30, 7.5, 4.5, 3, 1.5};

namespace
{
wxString withoutTrailingDot(const wxString& text)
{
    // Removes a single dot that ends the sentence, so "$12.50." becomes "$12.50" and the decimal
    // point stays.
    return ends(text, ".") ? text.Left(text.length() - 1) : text;
}
}

bool PartyHandHistory::allInByAmounts(const PlayerInfo& player) const
{
    // The lower limit keeps a seat with 0 invested and a stack of 0 from counting as all-in.
    return player.invested > 0.001 && sameAmount(player.invested, player.stack);
}

void PartyHandHistory::setSeat(int seat, const wxString& name, double stack, double invested, bool folded)
{
    // Seats count from 1 and players from 0. The caller must pass a seat that players already has
    // room for.
    PlayerInfo& player = players[seat - 1];
    player.name = name;
    player.stack = stack;
    player.invested = invested;
    player.folded = folded;
}

void PartyHandHistory::setPotState(double pot, double rake, double sidePots, double winnings, int winners)
{
    potTotal = pot;
    rakeTotal = rake;
    sidePotTotal = sidePots;
    winningsTotal = winnings;
    winnerCount = winners;
}

void PartyHandHistory::setBoard(const Array<wxString>& cards, const wxString& game)
{
    boardCards = cards;
    gameName = game;
}

// ---- The summary ---------------------------------------------------------------------------

void PartyHandHistory::processSummary(wxString& line)
{
    if (blindsMissing)
    {
        onError("Blinds were not posted in the hand.");
        return;
    }
    // The line is not used up here; it still goes on to the layout code below.
    if (has(line, " knocked out ") && has(line, " bounty prize"))
        processProgressiveBounty(line);
    // This applies only while no win has been counted. Clearing handNumber and leaving the summary
    // section gives the hand up, and the error asks for it to be requested again.
    if (line == "Connection Lost due to some reason" && winnerCount == 0)
    {
        onError("partypoker: Connection Lost. Game #" + handNumber + ". Request this hand manually.");
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    // The payout is recorded before the layout code runs, because processCollected checks
    // cashoutAmounts. The same line is then read again for its balance and cards.
    const bool cashedOut = has(line, "Cashed out");
    if (cashedOut)
        processCashoutPayout(line);
    if (tableLineLayout)
        processSummaryTableLayout(line, cashedOut);
    else
        processSummaryGameLayout(line);
}

void PartyHandHistory::processSummaryTableLayout(wxString& line, bool cashedOut)
{
    // playerCount goes down once for each seated player whose balance line arrives. A repeated
    // line is dropped whole, so its collected amount cannot enter the totals twice.
    if (has(line, " balance "))
    {
        const wxString who = before(line, " bal");
        if (who == "null")
        {
            onError("'null' player name");
            return;
        }
        const wxString seated = trimmed(cashedOut ? before(who, " Cashed out") : who);
        if (playerIndex(seated) >= 0)
        {
            bool seen = false;
            for (const wxString& name : balanceLinesSeen)
                seen = seen || name == seated;
            if (seen)
                return;
            balanceLinesSeen.add(seated);
            --playerCount;
        }
    }
    const wxString first = before(line, " ");
    // The last bracket group describes the hand in words. Cutting there keeps that text from being
    // searched for cards: of "[ Ah Kd ] [ a pair ]" only the first group is left.
    const size_t lastOpen = line.rfind('[');
    const wxString beforeDescription = lastOpen == wxString::npos ? line : line.Left(lastOpen);
    const Array<wxString> shown = extractCards(beforeDescription);
    if (shown.getCount() > 0 && !starts(line, "Board:") && !starts(line, "FIRST Board:") &&
        !starts(line, "SECOND Board:") && has(line, " balance "))
    {
        onShowdown(first, shown, false);
        // The cards stay on the seat because onCashoutPlayerWinner ranks them once the lines are
        // read.
        const int index = playerIndex(first);
        if (index >= 0)
            players[index].holeCards = shown;
    }
    if (has(line, " wins ") && has(line, " chips "))
    {
        if (!playerValid(first, true))
            return;
        const wxString text = between(line, "wins ", " chips ");
        if (text.empty())
        {
            onError("Invalid wins line encounterd: " + line);
            section = sectionGameInfo;
            return;
        }
        const double value = amountValue(text);
        onWinner(first, value, true, false, -1);
        winningsTotal += value;
        ++winnerCount;
        mainPotWinSeen = true;
    }
    // The FIRST and SECOND headings set boardNumber for the collected lines that follow them, so
    // the order of the lines decides which board a win belongs to.
    if (has(line, "collected "))
        processCollected(line, cashedOut);
    else if (starts(line, "FIRST Board:"))
        boardNumber = 0;
    else if (starts(line, "SECOND Board:"))
        boardNumber = 1;
    else if (has(line, " [ ") && !starts(line, "Board:"))
    {
        const wxString who = before(line, " bal");
        if (!playerValid(who, true))
            return;
        // The last argument is true here, as for the "doesn't show" lines of the other layout;
        // openly shown cards pass false.
        if (shown.getCount() > 0)
            onShowdown(who, shown, true);
        else
        {
            onError("Unable to locate player cards");
            handNumber.clear();
            section = sectionGameInfo;
            return;
        }
    }
    else if (starts(line, "Main Pot"))
        processPotLine(line);
    else if ((starts(line, "**") || starts(line, "#Game No ") || starts(line, "Game #<")) && !starts(line, "*** HAPPY"))
    {
        // These prefixes open another hand, so the current one ends here and the line is kept for
        // the next.
        endAtNextHeader(line);
        return;
    }
    else if (!starts(line, "*** HAPPY") && !has(line, " balance ") && !starts(line, "Board:"))
        verifyLine(line);
    if (playerCount == 0)
        playerCount = -1;
}

void PartyHandHistory::processCollected(const wxString& line, bool cashedOut)
{
    const wxString tail = has(line, "[") ? line.Mid(line.find('[')) : wxString();
    const bool twoGroups = has(tail, " ] [ ");
    // Two groups mean cards followed by a description. A line that also has a balance takes the
    // other branch unless the board was run twice. With runItTwice and a single group neither
    // branch runs, so nothing is reported.
    const bool useGroups = twoGroups && (!has(line, " balance ") || runItTwice);
    wxString who;
    wxString cardText;
    if (useGroups)
    {
        who = before(line, " collected");
        cardText = "[" + between(tail, "[ ", " ]") + "]";
        // Outside run-it-twice this branch takes only the name and the cards, and the amount is
        // not counted as a win.
        if (runItTwice)
        {
            if (!playerValid(who, true))
                return;
            const double value = amountValue(between(line, "collected ", " "));
            // A board heading must have come first; without one the win could not be assigned to a
            // board.
            if (value > 0.001 && boardNumber >= 0)
            {
                ++winnerCount;
                onWinner(who, value, true, false, boardNumber);
                winningsTotal += value;
            }
        }
    }
    else if (!runItTwice)
    {
        who = trimmed(cashedOut ? before(line, " Cashed out") : before(line, " bal"));
        const size_t lastOpen = line.rfind('[');
        cardText = lastOpen == wxString::npos ? line : line.Left(lastOpen);
        if (!playerValid(who, true))
            return;
        const double value = amountValue(between(line, "collected ", ","));
        const bool lost = has(line, "lost");
        // A "lost" line can still carry money, and the order of these tests decides what it is.
        // With a cash-out in the hand and no side pot seen, it is an uncalled bet coming back.
        // Once sidePotWinSeen is set, it is a side pot win. A cashed-out line that fits none of
        // these adds no win, since processCashoutPayout has already reported its payout.
        if (lost && !cashoutAmounts.empty() && !sidePotWinSeen && !cashedOut)
            onUncalledBet(who, value, false);
        else if (lost && sidePotWinSeen && !cashedOut)
            onSidePotPlayerWinner(who, value);
        else if (lost && sidePotWinSeen && cashedOut)
            onCashoutPlayerSidePotWinner(who);
        else if (cashedOut && has(line, " Cashed out"))
            cashoutOffered = true;
        else
        {
            ++winnerCount;
            onWinner(who, value, true, false, -1);
            winningsTotal += value;
        }
    }
    const Array<wxString> cards = extractCards(cardText);
    if (cards.getCount() > 0)
        onShowdown(who, cards, false);
}

void PartyHandHistory::processPotLine(const wxString& line)
{
    // The bar is tried as the end of the amount before the blank, because a blank could cut the
    // amount short. Later forms are used only if the earlier ones found nothing.
    wxString main = between(line, ": $", " |");
    if (main.empty())
        main = between(line, ": $", " ");
    if (main.empty())
        main = between(line, ": " + euroSymbol, " ");
    if (main.empty())
        main = between(line, ": ?", " ");
    wxString rake = after(line, "Rake: ");
    if (has(rake, " |"))
        rake = before(rake, " |");
    else if (!before(rake, " ").empty())
        rake = before(rake, " ");
    potTotal = amountValue(main);
    rakeTotal = amountValue(rake);
    if (has(line, "Side Pot"))
    {
        // Side pots are numbered from 1, and the first missing number ends the loop.
        for (int n = 1;; ++n)
        {
            wxString side = between(line, wxString::Format("| Side Pot %d: $", n), " |");
            if (side.empty())
                side = between(line, wxString::Format(" Side Pot %d: $", n), " ");
            if (side.empty())
                break;
            const double value = amountValue(side);
            potTotal += value;
            sidePotTotal += value;
        }
        // From here on processCollected reads "lost" lines with an amount as side pot wins, so the
        // pot line has to come before them.
        sidePotWinSeen = true;
        mainPotWinSeen = true;
    }
    if (has(line, " Contribution: "))
    {
        wxString contribution = between(line, " Contribution: ", " |");
        if (contribution.empty())
            contribution = after(line, "Contribution: ");
        // The contribution is kept in its own total and is not part of potTotal.
        jackpotTotal += convertCurrencyToDollars(contribution);
    }
    // potTotal includes the rake, which is why the cash-out code subtracts rakeTotal before
    // sharing. A main pot of 20, a side pot of 10 and a rake of 1 give a potTotal of 31 and a
    // sidePotTotal of 10.
    potTotal += rakeTotal;
}

void PartyHandHistory::endAtNextHeader(wxString& line)
{
    // The header belongs to the next hand. An empty line goes through nextLine first, then the
    // header is put back with pushLine or added to heldText. Clearing line at the end leaves the
    // caller nothing of it to process.
    const wxString header = line;
    nextLine(wxString());
    if (tableLineLayout || starts(header, "***** Hand"))
    {
        if (starts(header, "***** Hand"))
            previousLine = header;
        pushLine("\n\n" + header, false, false);
    }
    else
        heldText += header + "\n";
    line.clear();
    // With -1 in place of 0, the "Connection Lost" test in processSummary no longer matches a hand
    // that has already ended.
    if (winnerCount == 0)
        winnerCount = -1;
}

void PartyHandHistory::processSummaryGameLayout(wxString& line)
{
    const wxString who = startsWithPlayer(line);
    if (who.empty() && has(line, " wins "))
    {
        onError("Undeclared player " + before(line, " wins ") + " wins");
        reset();
        return;
    }
    // The key words are searched for after the name, so a player whose own name contains " wins "
    // does not trigger a branch.
    const wxString rest = who.empty() ? line : line.Mid(who.length());
    if (!who.empty() && has(rest, " wins "))
    {
        processWinnerLine(line, who, rest);
        return;
    }
    if (!who.empty() && has(rest, " shows ") && has(line, " ["))
    {
        if (!playerValid(who, true))
            return;
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
            onShowdown(who, cards, false);
        else
        {
            onError("Unable to locate player cards");
            handNumber.clear();
            section = sectionGameInfo;
        }
        return;
    }
    if (!who.empty() && has(rest, " doesn't show ") && has(rest, " ["))
    {
        if (!playerValid(who, true))
            return;
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
            onShowdown(who, cards, true);
        else
        {
            onError("Unable to locate player cards");
            handNumber.clear();
            section = sectionGameInfo;
        }
        return;
    }
    if (has(rest, " finished in "))
    {
        processFinishLine(line, who);
        return;
    }
    if (has(line, "Bounty Won!") && has(tableName.Lower(), "hero"))
    {
        // The text is only stored here. The bounty is added when the result of the player it names
        // is handled.
        setSngHeroBounty(line);
        return;
    }
    if (starts(line, "Congratulations, "))
    {
        const wxString winner = between(line, ", ", "! You");
        if (!playerValid(winner, true))
            return;
        onTnySumPlace(winner, 1, amountValue(withoutTrailingDot(after(line, " won "))), false, 0, false);
        return;
    }
    if ((starts(line, "**") || starts(line, "#Game No ") || starts(line, "Game #<")) && !starts(line, "*** HAPPY"))
    {
        endAtNextHeader(line);
        return;
    }
    verifyLine(line);
}

void PartyHandHistory::processWinnerLine(const wxString& line, const wxString& who, const wxString& rest)
{
    if (!playerValid(who, true))
        return;
    wxString text;
    // A low win has its amount in brackets. The other forms end at a currency sign, at "chips" or
    // at the next blank, and the more specific ones are tried first.
    if (has(rest, " wins Lo "))
        text = between(rest, " wins Lo (", ")");
    else if (ends(rest, "$") || ends(rest, euroSymbol) || has(rest, "$ from") || has(rest, euroSymbol + " from"))
        text = fixMoney(has(rest, " from") ? between(rest, " wins ", " from") : after(rest, " wins "));
    else if (has(rest, " chips"))
        // A chip count may carry a blank in its thousands ("1 500 chips").
        text = between(rest, " wins ", " chips");
    else
    {
        text = between(rest, " wins ", " ");
        if (text.empty())
            text = after(rest, " wins ");
        if (text == "$")
            text = between(rest, " wins $ ", " ");
    }
    text.Replace(" chips", "");
    text = trimmed(text);
    // What follows the blank is joined on only if it starts with a digit. Other text is dropped,
    // so "12.5 USD" gives "12.5".
    if (has(text, " "))
    {
        const wxString head = before(text, " ");
        const wxString tail = after(text, " ");
        text = head;
        if (!tail.empty() && wxIsdigit(tail[0]))
            text += before(tail, " ");
    }
    if (text.empty())
    {
        onError("Invalid wins line encounterd: " + line);
        section = sectionGameInfo;
        return;
    }
    const double value = amountValue(text);
    // When the board was run twice, the first main pot win goes to board 0 and later ones to board
    // 1, because mainPotWinSeen is set at the end of this method. -1 stands for no particular
    // board.
    const int board = runItTwice ? (mainPotWinSeen ? 1 : 0) : -1;
    bool includesUncalled = onRetry() > 0;
    if (unseenSeatPlayers)
    {
        double most = 0;
        for (const PlayerInfo& player : players)
            most = std::max(most, player.invested);
        int sharing = 0;
        bool anyAllIn = false;
        for (const PlayerInfo& player : players)
        {
            if (most > 0.001 && sameAmount(player.invested, most))
                ++sharing;
            anyAllIn = anyAllIn || allInByAmounts(player);
        }
        // Two players sharing the highest stake means that the top bet was called. With stakes of
        // 50, 50 and 20 and somebody all-in, the win therefore holds no uncalled money.
        if (sharing >= 2 && anyAllIn)
            includesUncalled = false;
    }
    onWinner(who, value, includesUncalled, false, board);
    winningsTotal += value;
    ++winnerCount;
    if (has(rest, " side pot "))
        sidePotWinSeen = true;
    else
        mainPotWinSeen = true;
}

// ---- Tournament results -----------------------------------------------------------------------

int PartyHandHistory::tnyGetPlace(const wxString& text)
{
    static const char* const words[] = {"first", "second", "third",   "fourth", "fifth",
                                        "sixth", "seventh", "eighth", "ninth",  "tenth"};
    static const char* const numbers[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
    // The match is exact, so "third" and "3rd" both give 3, while other spellings and places above
    // ten go to the number parser.
    for (int i = 0; i < 10; ++i)
        if (text == words[i] || text == numbers[i])
            return i + 1;
    return wxGetAsInt(text, 10, 0);
}

double PartyHandHistory::heroBountyFor(double prize, double buyin)
{
    // Returns 0 without a buy-in, which also avoids dividing by zero, and -1 when the prize fits
    // no known ratio. Callers accept values from 0 up. A prize of 300 with a buy-in of 5 has the
    // ratio 60, so the bounty is 5 * 25 = 125.
    if (buyin <= 0.001)
        return 0;
    const double ratio = prize / buyin;
    for (int i = 0; i < 8; ++i)
        if (sameAmount(ratio, sm_sngHeroPrizeRatio[i]))
            return buyin * sm_sngHeroTableBounty[i];
    return -1;
}

void PartyHandHistory::setSngHeroBounty(const wxString& text)
{
    static std::mutex lock;
    if (tournamentNumber.empty())
        return;
    std::lock_guard<std::mutex> guard(lock);
    // The state is empty, the text of a bounty line, or "paid". "paid" is final, so a bounty line
    // read later cannot open the bounty again.
    wxString& state = heroBountyState[tournamentNumber];
    if (state != "paid")
        state = text;
}

void PartyHandHistory::processFinishLine(const wxString& line, const wxString&)
{
    // The name is taken from the line itself, with or without the leading "Player"; the second
    // parameter is not used.
    wxString who = trimmed(between(line, "Player ", " finished"));
    if (who == "null")
    {
        onInfo("'null' player name");
        return;
    }
    if (who.empty())
        who = trimmed(before(line, " finished"));
    wxString placeText = between(line, " in ", " place");
    wxString prizeText = after(line, " received ");
    // For this kind the amount is the one in brackets, not the text around it.
    if (tournamentKind == 3 && has(prizeText, "(") && has(prizeText, ")"))
        prizeText = between(line, "(", ")");
    if (tournamentKind == 4)
    {
        // A result "on this table" is only a step on the way: its prize waits in the shootout
        // cache and no place is reported for it. If the hero leaves a table without a prize, the
        // prizes cached for this tournament are reported at once.
        if (has(line, " on this table"))
        {
            if (placeText.empty())
                placeText = between(line, " in ", " on ");
            if (placeText.empty())
                return;
            const wxString tablePrize = between(line, "and received ", " ");
            if (!tablePrize.empty())
                shootoutCacheRegister(who, tablePrize, tournamentNumber, handNumber);
            else if (who == heroName)
                shootoutCacheFlush();
            return;
        }
        if (has(line, " in the tournament"))
            placeText = trimmed(between(line, " in ", " in "));
    }
    // The last form has no "place" after the number, so the text up to the period is taken and its
    // blanks are removed.
    if (placeText.empty())
        placeText = replaced(between(line, " in ", "."), " ", "");
    bool ticket = false;
    if (!prizeText.empty())
    {
        // A ticket is valued at the amount in its brackets, and the flag tells onTnySumPlace that
        // the prize is an entry rather than money.
        if (starts(prizeText, "Entry to") && !has(prizeText, "Giveaway"))
        {
            prizeText = between(prizeText, "(", " ");
            ticket = true;
        }
    }
    else
    {
        prizeText = after(line, " and won ");
        if (prizeText.empty())
            prizeText = after(line, " and received ");
    }
    prizeText = withoutTrailingDot(prizeText);
    double prize = amountValue(prizeText);
    const bool heroTable = has(tableName.Lower(), "hero");
    if (heroTable)
    {
        wxString& state = heroBountyState[tournamentNumber];
        if (state != "paid")
        {
            if (!state.empty())
            {
                // The stored text starts with the amount and names the winner after "Won! ". If it
                // names someone else, it stays stored for that player's own result.
                if (between(state, "Won! ", " ") == who)
                {
                    const double bounty = convertCurrencyToDollars(before(state, " "));
                    setSngHeroBounty("paid");
                    prize += bounty;
                }
            }
            else if (placeText == "1" && buyinAmount > 0.001)
            {
                // No bounty line has been seen, so the bounty is worked out from the winner's
                // prize. With a buy-in of 5, a prize of 300 becomes 425; a prize that fits no
                // ratio stays as it is.
                const double bounty = heroBountyFor(prize, buyinAmount);
                if (bounty >= 0)
                {
                    setSngHeroBounty("paid");
                    prize += bounty;
                }
            }
        }
    }
    if (tournamentKind == 4)
    {
        // Adds the prizes from the player's earlier tables and removes them, so the flush below
        // reports only entries left for other players.
        prize += shootoutCachePrize(who, tournamentNumber, wxString(), true);
        if (who == heroName)
            shootoutCacheFlush();
    }
    const int place = tnyGetPlace(placeText);
    if (tournamentKind == 2)
        onTnySumPlace(who, place, prize, false, 0, false);
    else if (tournamentKind == 3)
    {
        int seats = wxGetAsInt(between(tableName, " Qualifier ", " Seat"), 10, 0);
        if (seats == 0)
            seats = wxGetAsInt(between(tableName, " Qualifier Extra", " Seat"), 10, 0);
        // A place within the number of seats but without a prize causes the other seated players
        // to be queued as winners before this result is reported.
        if (seats > 0 && place <= seats && prize < 0.001)
            processTnyDefaultWinners(who, 0);
        onTnySumPlace(who, place, prize, ticket, 0, false);
    }
    else if (heroTable)
        processTnySumPlace(line, prize);
    else
        onTnySumPlace(who, place, prize, ticket, 0, false);
}

void PartyHandHistory::processProgressiveBounty(const wxString& line)
{
    // The bounty line itself sets the kind of the tournament, even if no amount can be read from
    // it.
    tournamentKind = 6;
    const wxString winner = before(line, " has knocked out");
    const wxString loser = between(line, " has knocked out ", " and won");
    const double value = amountValue(between(line, " and won a ", " bounty prize"));
    if (value > 0.001)
        onBountySpecial(winner, loser, value);
}

void PartyHandHistory::processTnyDefaultWinners(const wxString& who, double amount)
{
    // The results are written as ordinary finish lines so that processTnySumPlace parses them and
    // skips names it already has.
    for (const PlayerInfo& player : players)
        if (!player.name.empty() && player.name != who)
            processTnySumPlace(wxString::Format("%s finished in 1 place and won %.2f.", player.name, amount), 0);
}

void PartyHandHistory::processTnySumInfo(const wxString& line)
{
    // "You finished" lines can have a colon too, but they carry the hero's position and are
    // handled further down.
    if (has(line, ":") && !has(line, "You finished"))
    {
        const wxString key = trimmed(before(line, ":"));
        const wxString val = trimmed(after(line, ":"));
        if (key == "Played on")
            playedOnText = val;
        else if (key == "On Table")
            summaryTable = val;
        else if (key == "Buy-In")
        {
            buyinText = fixMoney(val);
            summaryBuyin = buyinText;
        }
        else if (key == "Fee")
            summaryFee = fixMoney(val);
        return;
    }
    if (has(line, " place - "))
    {
        // The first place line also ends the info part. It is processed right here, as it already
        // holds a result.
        section = sectionTnySumPlace;
        processTnySumPlace(line, 0);
        return;
    }
    if (has(line, " position "))
    {
        // Stays set until a queued place has the same number as heroPlace.
        heroPlacePending = true;
        wxString t = after(line, " position ");
        if (has(t, ":"))
            t = after(line, ":");
        heroPlace = wxGetAsInt(trimmed(t), 10, 0);
    }
}

void PartyHandHistory::processTnySumPlace(const wxString& line, double prizeOverride)
{
    if (has(line, "Hand History For Game"))
    {
        // This is the header of a hand, not a result, so it goes back to the input after an empty
        // line.
        pushLine("\n", false, false);
        pushLine(line, false, false);
        return;
    }
    wxString placeText;
    wxString who;
    wxString prizeText;
    if (has(line, " place - "))
    {
        placeText = before(line, " place");
        // Drops the two letters of the ordinal: "3rd place - bob - $20" gives "3rd" and then "3".
        placeText = placeText.Left(placeText.length() >= 2 ? placeText.length() - 2 : 0);
        who = between(line, " - ", " - ");
        if (who == "null")
        {
            onInfo("'null' player name");
            return;
        }
        prizeText = trimmed(afterLast(line, "-"));
    }
    else if (has(line, " finished in "))
    {
        const wxString text = starts(line, "Player ") ? line.Mid(7) : line;
        placeText = between(text, " in ", " place");
        if (placeText.empty())
            placeText = after(text, " in ");
        who = before(text, " ");
        if (who == "null")
        {
            onInfo("'null' player name");
            return;
        }
        prizeText = after(text, " and won ");
        if (prizeText.empty())
            prizeText = after(text, " and received ");
        prizeText = withoutTrailingDot(prizeText);
    }
    else
        return;
    // Commas are removed first, so "1,024" is read as 1024.
    const int place = wxGetAsInt(replaced(trimmed(placeText), ",", ""), 10, 0);
    double prize = amountValue(prizeText);
    // The override is a prize that processFinishLine has already raised by a bounty, which the
    // line's text does not include. 0 keeps the amount from the line.
    if (prizeOverride > 0.001)
        prize = prizeOverride;
    // The first result for a name counts. flushPlaces does not empty summaryKeys, so a repeat is
    // also ignored after a flush.
    if (summaryKeys.find(who) != summaryKeys.end())
        return;
    summaryKeys[who] = place;
    // The three arrays belong together by index and must grow together.
    placeNames.add(who);
    placeNumbers.add(place);
    placeWinnings.add(prize);
    if (heroPlacePending && heroPlace == place)
        heroPlacePending = false;
}

void PartyHandHistory::flushPlaces()
{
    if (placeNames.getCount() == 0)
        return;
    for (int i = 0; i < placeNames.getCount(); ++i)
    {
        const wxString who = placeNames[i];
        const int place = placeNumbers[i];
        double win = placeWinnings[i];
        if (!tournamentNumber.empty() && has(tableName.Lower(), "hero"))
        {
            const wxString state = heroBountyState[tournamentNumber];
            // "paid" means the queued prize already includes the bounty or that it went to another
            // result, so nothing is added here.
            if (state != "paid")
            {
                if (between(state, "Won! ", " ") == who && !state.empty())
                    win += convertCurrencyToDollars(before(state, " "));
                if (place == 1 && state.empty())
                {
                    const double bounty = heroBountyFor(win, buyinAmount);
                    if (bounty >= 0)
                    {
                        setSngHeroBounty("paid");
                        win += bounty;
                    }
                }
            }
        }
        onTnySumPlace(who, place, win, false, 0, false);
    }
    // Emptying the queue makes a second flush do nothing.
    placeNames = Array<wxString>();
    placeNumbers = Array<int>();
    placeWinnings = Array<double>();
}

// ---- Cash-outs and side pots ----------------------------------------------------------------------

void PartyHandHistory::processCashoutPayout(const wxString& line)
{
    const wxString who = trimmed(before(line, " Cashed out"));
    // A later line for the same player keeps the amount recorded first, and only then is a premium
    // reported.
    const auto known = cashoutAmounts.find(who);
    if (known != cashoutAmounts.end())
    {
        const double m = known->second;
        const double p = cashoutPremiumPercent;
        // The recorded amount is what remains after the premium: 95 at 5 percent gives 5 * 95 / 95
        // = 5, taken from 100. The test avoids dividing by zero at 100 percent.
        onPayout(who, m, p < 100 ? p * m / (100 - p) : 0);
        return;
    }
    double amount = convertCurrencyToDollars(has(line, " balance ") ? between(line, "collected ", ", ")
                                                                    : after(line, "collected "));
    int top = -1;
    double most = 0;
    for (int i = 0; i < players.getCount(); ++i)
    {
        if (players[i].invested > most + 0.001)
        {
            most = players[i].invested;
            top = i;
        }
    }
    if (top >= 0 && players[top].name == who)
    {
        int sharing = 0;
        double second = 0;
        for (const PlayerInfo& player : players)
        {
            if (sameAmount(player.invested, most))
                ++sharing;
            if (player.name != who)
                second = std::max(second, player.invested);
        }
        // Nobody matched the highest stake, so the part above the second highest was never called
        // and is taken off. Collecting 100 with a stake of 60 against 40 leaves 80.
        if (sharing == 1)
            amount = amount - most + second;
    }
    cashoutAmounts[who] = amount;
    onPayout(who, amount, 0);
}

void PartyHandHistory::onCashoutPlayerWinner()
{
    if (cashoutAmounts.empty())
        return;
    // What is left of the pot after rake and reported wins. With a pot of 31, a rake of 1 and wins
    // of 15, 15 is missing. Nothing is done if the gap is about zero or below the rake, or if the
    // wins exceed the pot.
    const double missing = potTotal - (rakeTotal + winningsTotal);
    if (std::abs(missing) < 0.001 || winningsTotal > potTotal + 0.001 ||
        std::abs(winningsTotal - potTotal) < rakeTotal)
        return;
    if (cashoutAmounts.size() == 1)
    {
        const wxString who = cashoutAmounts.begin()->first;
        double smallestAllIn = DBL_MAX;
        for (const PlayerInfo& player : players)
            if (allInByAmounts(player))
                smallestAllIn = std::min(smallestAllIn, player.invested);
        // The player is counted before the division, so he shares equally with the winners already
        // reported: (31 - 1) / 2 = 15 beside one other winner.
        ++winnerCount;
        double share = (potTotal - rakeTotal) / winnerCount;
        const int index = playerIndex(who);
        bool includesUncalled = true;
        if (index >= 0)
        {
            const PlayerInfo& mine = players[index];
            if (allInByAmounts(mine))
            {
                bool smallerAllIn = false;
                for (int i = 0; i < players.getCount(); ++i)
                    if (i != index && allInByAmounts(players[i]) && players[i].invested < mine.invested - 0.001)
                        smallerAllIn = true;
                // The side pot is made of stakes above the smallest all-in, so the player with
                // that all-in has no part in it.
                if (!smallerAllIn)
                    share -= sidePotTotal;
            }
            // If nobody is all-in, smallestAllIn is still DBL_MAX and the flag stays true.
            includesUncalled = !(mine.invested > smallestAllIn + 0.001);
        }
        else
        {
            // Without a seat the player staked nothing that could come back.
            includesUncalled = true;
        }
        onWinner(who, share, includesUncalled, false, -1);
        winningsTotal += share;
        return;
    }
    std::map<wxString, uint32_t> scores;
    uint32_t best = 0;
    wxStringArray board;
    for (const wxString& card : boardCards)
        board.add(card);
    for (const PlayerInfo& player : players)
    {
        // Only hands that can be ranked take part: known cards, not folded, and a board.
        if (player.holeCards.getCount() == 0 || player.folded || boardCards.getCount() == 0)
            continue;
        wxStringArray hole;
        for (const wxString& card : player.holeCards)
            hole.add(card);
        Hand::analysis result;
        result.street_count = 3;
        if (gameName == "Holdem")
            Hand::analyzeHoldem(hole, board, result);
        else if (gameName == "Omaha Hi")
            Hand::analyzeOmaha(hole, board, result, nullptr, 0);
        else
        {
            // Other games are ranked with a low hand as well, but only the high value is used
            // below.
            int32_t low = 0;
            Hand::analyzeOmaha(hole, board, result, &low, 0);
        }
        uint32_t score = 0;
        // Starts at the last street and takes the first one that has a hand, so the score reflects
        // the fullest board available.
        for (int street = 2; street >= 0; --street)
        {
            if (result.hand_type[street] >= 0)
            {
                score = result.hand_value[street];
                break;
            }
        }
        // A score of 0 must not replace one already stored under the same name.
        if (score == 0 && scores.find(player.name) != scores.end())
            continue;
        scores[player.name] = score;
        best = std::max(best, score);
    }
    int count = 0;
    for (const auto& entry : scores)
        if (entry.second == best)
            ++count;
    // No hand could be ranked, so there is nobody to give the money to.
    if (count == 0)
        return;
    if (winnerCount != count)
        winnerCount = count;
    for (const auto& entry : cashoutAmounts)
    {
        const auto score = scores.find(entry.first);
        if (score == scores.end() || score->second != best)
            continue;
        // The pot is split among all holders of the best hand, but only those who cashed out are
        // reported here. A pot of 61 with a rake of 1 gives two of them 30 each; with side pots of
        // 10, one who is all-in gets 20.
        double share = (potTotal - rakeTotal) / count;
        const int index = playerIndex(entry.first);
        if (index >= 0 && allInByAmounts(players[index]))
            share -= sidePotTotal;
        onWinner(entry.first, share, false, false, -1);
    }
}

double PartyHandHistory::correctSidePotWinIfUncalledBetOccuredForSidePotPlayers(const PlayerInfo& player,
                                                                                 double amount,
                                                                                 double smallestAllIn) const
{
    int above = 0;
    int standing = 0;
    double lowest = DBL_MAX;
    for (const PlayerInfo& seat : players)
    {
        if (seat.invested > smallestAllIn + 0.001)
        {
            ++above;
            if (!seat.folded)
                ++standing;
            lowest = std::min(lowest, seat.invested);
        }
    }
    // Two players staked more than the smallest all-in and one of them folded, so the other's
    // excess over the lower stake was not called. An amount of 100 with stakes of 60 and 40 gives
    // the player with 60 a win of 100 + 40 - 60 = 80.
    if (above == 2 && standing == 1)
        return amount + lowest - player.invested;
    return amount;
}

void PartyHandHistory::onSidePotPlayerWinner(const wxString& name, double amount)
{
    PlayerInfo mine;
    const int index = playerIndex(name);
    if (index >= 0)
        mine = players[index];
    double smallestAllIn = DBL_MAX;
    std::vector<double> stakes;
    for (const PlayerInfo& player : players)
    {
        if (!player.name.empty() && sameAmount(player.invested, player.stack))
            smallestAllIn = std::min(smallestAllIn, player.invested);
        stakes.push_back(player.invested);
    }
    std::sort(stakes.begin(), stakes.end());
    // Sorted in ascending order, so the second highest stake is next to last.
    const double second = stakes.size() >= 2 ? stakes[stakes.size() - 2] : 0;
    double win;
    // A player who alone has the highest stake gets the uncalled part of it back, which is not a
    // win: 70 collected on a stake of 50 against 30 leaves 50.
    if (mine.invested > second + 0.001)
        win = amount - mine.invested + second;
    else
        win = correctSidePotWinIfUncalledBetOccuredForSidePotPlayers(mine, amount, smallestAllIn);
    // Kept for onCashoutPlayerSidePotWinner, and stored before the zero test so that an earlier
    // value does not remain.
    sidePotAmount = win;
    if (std::abs(win) < 0.001)
        return;
    ++winnerCount;
    onWinner(name, win, false, false, -1);
    winningsTotal += win;
}

void PartyHandHistory::onCashoutPlayerSidePotWinner(const wxString& name)
{
    // The amount comes from the last onSidePotPlayerWinner call, not from this player's line, so
    // that call must come first. The player counts as a winner even when the amount is 0.
    ++winnerCount;
    if (sidePotAmount > 0.001)
    {
        onWinner(name, sidePotAmount, false, false, -1);
        winningsTotal += sidePotAmount;
    }
}
