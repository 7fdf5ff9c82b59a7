/*
 * Reads Party hands line by line as a state machine whose state is the current section. nextLine
 * filters, holds back or joins lines and passes the rest to the processor of the section, which
 * moves the section on and reports to the base class through the on... calls. A blank line goes to
 * endOfBlock, which finishes the hand or summary, turns it down, or asks for another pass. Two
 * layouts are read: a game line with amounts in square brackets and a table line with amounts in
 * parentheses. Lines can be handed back through pushLine, so flags must be settled before that
 * call.
 */
#include "Sites/Party/PartyHandHistory.h"

#include "Core/Log.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Party/PartyCommon.h"
#include "Sites/Party/PartyText.h"

using namespace PartyText;

namespace
{
// Hand flags of every Party hand.
constexpr unsigned long long PARTY_HAND_FLAGS = 16;

// The forms in which a new hand can begin; verifyLine uses them to notice a hand that starts
// before the last one has ended.
bool isHandHeader(const wxString& line)
{
    return starts(line, "***** Hand History for Game ") || starts(line, "***** Hand History For Game ") ||
           starts(line, "#Game No ") || starts(line, "Game #<");
}

// Shortens "$2.00/$4.00" to "$2/$4"; cents other than zero stay.
wxString withoutZeroCents(const wxString& text)
{
    return replaced(text, ".00", "");
}
}

// A table title for which processTableInfo sets the buy-in to 100 outright, because the usual
// reading takes the whole text between "table " and " sit" and here words stand before the amount.
const wchar_t* const PartyHandHistory::sm_namedHeroTitle = L"Marlowe's $100";

// The 20 player slots are made once and kept for the life of the parser; a slot with an empty name
// is free.
PartyHandHistory::PartyHandHistory() : HandHistory(SITE_ID, "PartyGaming", "partypoker")
{
    // The euro sign itself stands in when the currency table has no symbol yet.
    euroSymbol = CurrencyManager::sm_eur.empty() ? wxString(L"\u20AC") : CurrencyManager::sm_eur;
    for (int i = 0; i < 20; ++i)
        players.add(PlayerInfo());
}

PartyHandHistory::~PartyHandHistory() = default;

// Also notes whether the text came by mail, which nextLine uses to drop repeated lines, so this
// call has an effect beyond its answer. Texts with the same heading that mention "everleaf" are
// refused.
bool PartyHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    const wxString lower = text.Lower();
    fromMailFile = has(lower, "support@partypoker.com");
    if (has(lower, "***** hand history for game"))
        return !has(lower, "everleaf");
    return has(lower, "hand histories are only displayed for hands that you were dealt cards") ||
           has(lower, "the hand history for this hand number is not available here.");
}

// Clears what belongs to one reading of a hand. Of the player slots only the hole cards go; names
// are cleared in processHandHistoryLineInfo when a different hand begins.
void PartyHandHistory::reset()
{
    section = sectionGameInfo;
    handNumber.clear();
    for (PlayerInfo& player : players)
        player.holeCards = Array<wxString>();
    anonymousCount = 0;
    actionSeat = -1;
    lastBigBlindPoster.clear();
    lastSmallBlindPoster.clear();
    blindsMissing = false;
    fastFoldTable = false;
    rejoinGuard = false;
    seatsRemoved = 0;
    boardCards = Array<wxString>();
    sidePotWinSeen = false;
    mainPotWinSeen = false;
    cashoutPremiumPercent = 0;
    sidePotAmount = 0;
    sidePotTotal = 0;
    cashoutAmounts.clear();
    winningsTotal = 0;
    cashoutOffered = false;
    cashoutSeen = false;
    if (onRetry() == 0)
        unseenSeatPlayers = false;
    riverCount = 0;
    firstActionPending = true;
    firstActorAnonymous = false;
    HandHistory::reset();
}

// Starts the hand over. firstPass is lowered so that endOfBlock does not ask for the same pass
// again, and count is passed on to say whether this retry counts.
void PartyHandHistory::forceRetry(bool count)
{
    reset();
    onForceRetry(count);
    firstPass = false;
    section = sectionGameInfo;
}

// Drops the two modes in which nextLine holds lines back. The seat check is not among them, since
// endOfBlock ends that one itself.
void PartyHandHistory::clearModes()
{
    zeroStakesPending = false;
    reorderPending = false;
}

// ---- The line state machine ----------------------------------------------------------------

bool PartyHandHistory::nextLine(wxString line)
{
    // In mailed text, and on the second retry, all-in lines are left out, as is a "[Didnt Show]"
    // line that begins with the same word as the line before it.
    if (fromMailFile || onRetry() == 2)
    {
        if (ends(line, " is all-In."))
            return false;
        if (ends(line, "[Didnt Show]") && before(line, " ") == before(previousLine, " "))
            return false;
    }
    if (has(line, "Cashout offered"))
        return false;
    // In the table-line layout an all-in line that follows a line of the same player adds nothing
    // and is dropped.
    if (tableLineLayout && ends(line, " is all-In.") && starts(previousLine, before(line, " is")))
        return false;
    if (has(line, "Connection Lost "))
    {
        wxString message = "Hand history missing due to a lost connection";
        // The number can only be told when the game heading was the line just before; the parser
        // is then reset as well.
        if (starts(previousLine, "#Game No"))
        {
            message += " Hand #" + after(previousLine, "Game No : ");
            onReset();
        }
        onError(message);
        return false;
    }
    // Tested before the holding modes below, so a blank line reaches endOfBlock even while lines
    // are being held.
    if (line.empty())
    {
        endOfBlock();
        return true;
    }
    // The table line gave its stakes as 0/0, so lines are kept back until the first "** " line
    // while the blinds are learned from the posts. A post marked " dead " is not a measure of the
    // blinds.
    if (zeroStakesPending)
    {
        zeroStakesHeld += line + "\n";
        const wxString lower = line.Lower();
        if ((has(lower, "posts small blind") || has(lower, "posts big blind")) && !has(line, " dead "))
        {
            const double amount = amountValue(between(line, amountOpen, amountClose));
            if (has(lower, "posts small blind"))
                zeroStakesSmallBlind = amount;
            else
                zeroStakesBigBlind = amount;
        }
        if (starts(line, "** "))
        {
            // A blind posted all-in may be short, so it is worked out from the other one. With a
            // small blind of 50, a big blind of 70 and the all-in after it, the 70 stands before
            // the all-in word and the big blind becomes 50 * 2 = 100. If the all-in comes before
            // the big blind, the small blind is set to half of the big one.
            if (has(zeroStakesHeld.Lower(), "all-in"))
            {
                const double big = zeroStakesBigBlind;
                wxString written = wxString::Format("%.2f", big);
                int at = static_cast<int>(zeroStakesHeld.find(written));
                // The amount is looked for with cents first and then as a whole number, "70.00"
                // and then "70".
                if (at < 0)
                {
                    written = wxString::Format("%.0f", big);
                    at = static_cast<int>(zeroStakesHeld.find(written));
                }
                const int allIn = wxFindIgnoreCase(zeroStakesHeld, "all-In", 0);
                if (at >= 0)
                {
                    if (at < allIn)
                        zeroStakesBigBlind = zeroStakesSmallBlind * 2;
                    else
                        zeroStakesSmallBlind = zeroStakesBigBlind / 2;
                }
            }
            const wxString stakes =
                replaced(wxString::Format("%.2f/%.2f", zeroStakesSmallBlind, zeroStakesBigBlind), ".00", "");
            // Takes off the newline that was added after the last held line.
            const wxString held = zeroStakesHeld.Left(zeroStakesHeld.length() - 1);
            // The mode ends before the lines are handed back, or they would be held once more. The
            // table line goes first, now with real stakes in place of "0/0".
            zeroStakesPending = false;
            zeroStakesHeld.clear();
            pushLine(replaced(zeroStakesTableLine, "0/0", stakes), false, false);
            pushLine(held, false, false);
        }
        return true;
    }
    // Each line is put in front of those already held, so a block written newest first is turned
    // round: C, B, A and then a "**" line come out as A, B, C and the "**" line.
    if (reorderPending)
    {
        if (!starts(line, "**") && !has(line, " does not show ") && !has(line, " shows "))
            heldText = line + "\n" + heldText;
        else
        {
            heldText += line;
            pushLine(heldText, false, false);
            heldText.clear();
            reorderPending = false;
        }
        return true;
    }
    // Collects the rest of the hand for the seat check. A "***** " line hands in a blank line,
    // which makes endOfBlock compare the seats with the collected text.
    if (seatCheckPending)
    {
        heldText += line + "\n";
        if (starts(line, "***** "))
            pushLine(wxString(), false, false);
        return true;
    }
    // The line before had no readable date, so the two are joined and read again as one.
    if (joinNextLine)
        line = previousLine + "  " + line;
    else if ((starts(tableName, "GSSS #") || starts(line, " (")) && ends(line, "( Real Money )"))
    {
        // The end of a table line that was split in two. The first half had no money mark and was
        // taken for play money, so a limit of "P0+P0|15/30" is turned back into "$0+$0|15/30"
        // before the whole table line is read again.
        currencyMark = has(line, euroSymbol) ? euroSymbol : wxString("$");
        if (!tournamentNumber.empty() && has(before(limitText, "|"), "P0"))
        {
            const wxString head = replaced(before(limitText, "|"), "P", currencyMark);
            limitText = head + (has(limitText, "|") ? "|" + after(limitText, "|") : wxString());
        }
        wxString joined = "Table " + tableName + line;
        section = sectionTableInfo;
        processTableInfo(joined);
        line = joined;
    }

    // Remembered here because the processors below may change the flag.
    const bool joining = joinNextLine;
    // A player can leave in any part of the hand, so this line goes to the player section whatever
    // the current section is.
    if (has(line, "has left the table"))
        processPlayers(line);
    else
    {
        switch (section)
        {
        case sectionGameInfo:
            processGameInfo(line);
            break;
        case sectionTableInfo:
            processTableInfo(line);
            break;
        case sectionPlayers:
            processPlayers(line);
            break;
        case sectionPreflop:
            processPreflop(line);
            break;
        case sectionFlop:
            processFlop(line);
            break;
        case sectionTurn:
            processTurn(line);
            break;
        case sectionRiver:
            processRiver(line);
            break;
        case sectionSummary:
            processSummary(line);
            break;
        case sectionTnySumInfo:
            processTnySumInfo(line);
            break;
        case sectionTnySumPlace:
            processTnySumPlace(line, 0);
            break;
        default:
            break;
        }
    }
    if (!(joining && joinNextLine))
    {
        // A processor empties a line that it has used up or handed back; such a line is not
        // reported and does not replace previousLine.
        if (!line.empty())
        {
            onLine(line);
            previousLine = line;
        }
    }
    return true;
}

// Decides what a blank line means from the section, the winners seen so far and the pass. Each
// early return leaves the hand open, drops it, or starts it again; only the path to the end
// reports a finished hand.
void PartyHandHistory::endOfBlock()
{
    if (cashoutOffered && section == sectionSummary && !cashoutAmounts.empty())
        onCashoutPlayerWinner();
    // The first pass gathered seats by name, so the hand is read again from the start with them
    // known. processHandHistoryLineInfo keeps that map when the same hand number comes back.
    if (firstPass && !seatByName.empty() && !handNumber.empty())
    {
        forceRetry(false);
        return;
    }
    if (seatCheckPending)
    {
        seatCheckPending = false;
        int removed = 0;
        for (PlayerInfo& player : players)
        {
            // A seated player whose name does not occur in the collected text is taken off the
            // table.
            if (player.name.empty() || has(heldText, player.name))
                continue;
            player.name.clear();
            player.seatLine.clear();
            ++removed;
        }
        // Here -1 says that the check was made and removed nobody, as distinct from the 0 set by
        // reset.
        seatsRemoved = removed == 0 ? -1 : removed;
        // If nobody is left there is no hand to read; otherwise the collected text is handed back
        // and read with the remaining players.
        if (removed == playerCount)
        {
            onError("Encountered unexpected end of hand history");
            section = sectionGameInfo;
        }
        else
            pushLine(heldText, false, false);
        heldText.clear();
        return;
    }
    if (section == sectionTnySumInfo || section == sectionTnySumPlace)
    {
        // A summary is reported only when its tournament number was read; a missing buy-in is
        // simply left out.
        if (!tournamentNumber.empty())
        {
            onTnySumBegin(tournamentNumber, false, false, false, true, false);
            if (!summaryBuyin.empty())
                onTnySumBuyin(summaryBuyin, summaryFee, false);
            // Counted before flushPlaces deals with the list. With 1 to 19 places, fewer than the
            // 20 player slots, the player count is reported as 20.
            const int places = placeNames.getCount();
            flushPlaces();
            tournamentNumber.clear();
            summaryBuyin.clear();
            summaryFee.clear();
            if (places >= 1 && places < players.getCount())
                onTnySumPlayerCount(20);
            onTnySumEnd();
        }
        handNumber.clear();
        section = sectionGameInfo;
        clearModes();
        return;
    }
    if (winnerCount == -1)
    {
        onError("Encountered unexpected end of hand history");
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    // Blank lines may occur inside a hand, so before any winner they change nothing, except in the
    // summary, where a winner should have been named by then.
    if (winnerCount == 0)
    {
        if (section == sectionSummary)
            onError("Encountered unexpected end of hand history");
        return;
    }
    if (section == sectionGameInfo)
    {
        clearModes();
        return;
    }
    if (section != sectionSummary)
    {
        onError("Encountered unexpected end of hand history");
        handNumber.clear();
        section = sectionGameInfo;
        clearModes();
        return;
    }
    // A named player without any action suggests that the seats were not read fully. On the first
    // pass of the game-line layout the hand is read again; later the flag is only kept.
    unseenSeatPlayers = false;
    for (const PlayerInfo& player : players)
        if (!player.name.empty() && player.actionCount == 0)
            unseenSeatPlayers = true;
    if (unseenSeatPlayers && firstPass && !tableLineLayout)
    {
        forceRetry(false);
        return;
    }
    if (sidePotWinSeen && !mainPotWinSeen)
    {
        onError("Invalid - side pot winnings without main pot.");
        return;
    }
    // Noted before flushPlaces so that the end of this method still knows that finishing places
    // came with the hand.
    const bool placesRead = placeNames.getCount() > 0;
    flushPlaces();
    setAnon();
    // Numbered anonymous players get one counted retry, after setAnon has run.
    if (hasNumberedAnonymous && onRetry() < 1)
    {
        forceRetry(true);
        return;
    }
    // Unresolved players next to named opponents make the hand invalid. The test comes before
    // onHandEnd, so such a hand is not finished.
    if (hasUnresolvedAnonymousPlayers() && hasNonAnonymousNonHeroPlayers())
    {
        onError("Invalid/unresolved anonymous players");
        return;
    }
    onHandEnd(potTotal, rakeTotal, onRetry() > 0, jackpotTotal);
    handNumber.clear();
    section = sectionGameInfo;
    if (placesRead)
    {
        // The blank line handed in here meets the summary section, so the branch above closes the
        // tournament that these places belong to.
        section = sectionTnySumPlace;
        pushLine(wxString(), false, false);
    }
    clearModes();
}

// Starts a hand from its number line. The first part is cleared for each reading; what stands
// after the number test is cleared only for a different hand, because a second pass over the same
// number needs what the first one learned.
void PartyHandHistory::processHandHistoryLineInfo(const wxString& line)
{
    handNumber = between(line, "Game ", " *****");
    tableLineLayout = false;
    buyinAmount = 0;
    tournamentKind = 0;
    blindsMissing = false;
    fastFoldTable = false;
    playerCount = 0;
    bigBlindPosted = false;
    lastBigBlindPoster.clear();
    lastSmallBlindPoster.clear();
    blindPostCount = 0;
    lastPreflopActor.clear();
    preflopActionCount = 0;
    winnerCount = 0;
    potTotal = rakeTotal = jackpotTotal = 0;
    runItTwice = false;
    boardNumber = -1;
    boardCards = Array<wxString>();
    balanceLinesSeen = Array<wxString>();
    sidePotTotal = 0;
    cashoutAmounts.clear();
    winningsTotal = 0;
    cashoutOffered = false;
    cashoutSeen = false;
    if (onRetry() == 0)
        unseenSeatPlayers = false;
    riverCount = 0;
    noBigBlind = noSmallBlind = false;
    seatedAgain = 0;
    if (handNumber == previousHandNumber)
    {
        firstPass = false;
        for (PlayerInfo& player : players)
            player.holeCards = Array<wxString>();
        playerCount = 0;
        return;
    }
    firstActor.clear();
    bigBlindActsFirst = false;
    firstPass = true;
    seatByName.clear();
    bigBlind = 0;
    hasNumberedAnonymous = false;
    anonymousCount = 0;
    for (PlayerInfo& player : players)
        player = PlayerInfo();
}

// Sorts out lines that no section expects. False means the line is not part of the hand or has
// been dealt with here; true leaves it to the caller.
bool PartyHandHistory::verifyLine(const wxString& line)
{
    if (starts(line, ">"))
        return false;
    // Text with ": " is taken for chat unless it begins with "** ".
    if (has(line, ": ") && !starts(line, "** "))
        return false;
    if (line == "Connection Lost due to some reason")
    {
        onError("Connection Lost. Game #" + handNumber + ". Request this hand manually.");
        handNumber.clear();
        section = sectionGameInfo;
        return false;
    }
    if (line == "Table Closed")
    {
        // Without a winner the hand is dropped. With one, a blank line is handed in so that
        // endOfBlock can finish it.
        if (winnerCount <= 0)
        {
            handNumber.clear();
            section = sectionGameInfo;
            return false;
        }
        pushLine(wxString(), false, false);
    }
    if (!tableLineLayout && section != sectionSummary &&
        (has(line, " does not show cards") || has(line, " wins ") || has(line, " shows ") ||
         (has(line, " show ") && has(line, " ["))))
    {
        // In the game-line layout the summary can begin without a heading, so the first show or
        // win line ends the action and is itself read as a summary line. The table-line layout
        // waits for "** Summary" instead.
        onActionEnd();
        section = sectionSummary;
        wxString copy = line;
        processSummary(copy);
        return false;
    }
    if (line == "Hand cancelled")
    {
        onWarning("Encountered cancelled hand history.", false);
        handNumber.clear();
        section = sectionGameInfo;
        return false;
    }
    if (isHandHeader(line))
    {
        // The running hand is given up first and the heading handed back afterwards, so it is read
        // in the game-info section as the start of a new hand.
        onError("Encountered unexpected end of hand history");
        handNumber.clear();
        section = sectionGameInfo;
        pushLine(line, false, false);
        return false;
    }
    return true;
}

// Moves to the next street when its dealing line appears and passes that same line to the street's
// processor.
void PartyHandHistory::checkNextSection(wxString& line)
{
    // The empty entry is the ordinary board; the others mark the two boards of a hand that is run
    // twice, in both spellings.
    static const wxString boards[] = {"", "FIRST ", "SECOND ", "First ", "Second "};
    if (starts(line, "** Dealing down "))
    {
        section = sectionPreflop;
        return;
    }
    for (const wxString& board : boards)
    {
        if (starts(line, "** Dealing " + board + "Flop"))
        {
            if (hasAnonymousPlayers() && hasNonAnonymousNonHeroPlayers() && onRetry() > 1)
                onError("Error. Player information is incomplete.");
            section = sectionFlop;
            processFlop(line);
            return;
        }
    }
    for (const wxString& board : boards)
    {
        if (starts(line, "** Dealing " + board + "Turn"))
        {
            section = sectionTurn;
            processTurn(line);
            return;
        }
    }
    for (const wxString& board : boards)
    {
        if (starts(line, "** Dealing " + board + "River"))
        {
            section = sectionRiver;
            processRiver(line);
            return;
        }
    }
    // The section test keeps onActionEnd from being called again when verifyLine has already
    // opened the summary.
    if (starts(line, "** Summary") && section != sectionSummary)
    {
        section = sectionSummary;
        onActionEnd();
        return;
    }
    if (starts(line, "***** Hand History "))
    {
        // The blank line closes the running hand before its successor's heading is read.
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        line.clear();
    }
}

// ---- Game line, game-table line, dates and stakes ----------------------------------------------

void PartyHandHistory::processGameInfo(wxString& line)
{
    // Handles what stands between hands and at their head. The heading with the number comes first
    // and sets awaitingHeader; the game or table line after it then settles the layout.
    const wxString lower = line.Lower();
    if (line == "Summary")
    {
        tournamentKind = 0;
        section = sectionTnySumInfo;
        summaryKeys.clear();
        processTnySumInfo(line);
        return;
    }
    if (has(line, "Game Table"))
    {
        processTableInfo(line);
        return;
    }
    if (starts(line, "You requested a transcript of Tournament"))
    {
        tournamentNumber = trimmed(between(line, "# ", "."));
        return;
    }
    if (has(line, " finished in "))
    {
        processFinishLine(line, wxString());
        return;
    }
    if (starts(line, "***** Hand History"))
    {
        processHandHistoryLineInfo(line);
        awaitingHeader = true;
        line.clear();
        lastPreflopActor.clear();
        return;
    }
    // A table line may name the game too, so it is recognised first and the game-line test applies
    // only to what is left.
    const bool tableHeader = has(lower, "texashtgametable") || has(lower, "omahahigametable") ||
                             has(lower, "omahahilogametable") || has(line, " (TOURNAMENT ") ||
                             has(lower, " (stt  tournament ") || has(lower, " (stt tournament ") ||
                             has(line, " Game Table ");
    const bool gameHeader = !tableHeader && (has(line, "Hold'em") || has(line, "Omaha"));
    if (tableHeader || gameHeader)
    {
        awaitingHeader = false;
        if (handNumber.empty())
        {
            // No number is known, but the heading may stand behind other text in the line before.
            // It is cut out and handed back ahead of this line, so both are read again in the
            // right order.
            const size_t at = previousLine.find("***** Hand History");
            if (at != wxString::npos)
            {
                pushLine(previousLine.substr(at), false, false);
                pushLine(line, false, false);
                line.clear();
            }
            else
                onError("Unexpected beginning of hand history.");
            return;
        }
        if (tableHeader)
            processTableLine(line);
        else
            processGameLine(line);
        return;
    }
    // A game line of a game this parser does not read, right after its hand's number: the
    // hand is turned down by name rather than left out without a word.
    const bool headerOfHand = !handNumber.empty() && awaitingHeader;
    awaitingHeader = false;
    if (has(lower, " stud ") || has(lower, " sevenstud") ||
        (headerOfHand && !has(line, "the table") && !has(line, ": ") && !has(line, " to re-buy in ") &&
         has(line, " - ")))
    {
        // The hand is begun with its number and an empty date before the warning, so the number is
        // reported ahead of the refusal.
        if (!handNumber.empty())
            onHandBegin(handNumber, wxDateTime(), PARTY_HAND_FLAGS);
        onWarning("Unrecognized game type: " + line, false);
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    // Any other line after a number means that no hand follows and the number is dropped. Chat,
    // re-buy notes and lines about the table may come in between and do not count.
    if (!handNumber.empty() && !has(line, "the table") && !has(line, ": ") && !has(line, " to re-buy in "))
    {
        if (has(line, "Game#<"))
            onError("Unexpected line encountered in hand history: " + line);
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    if (has(tableName.Lower(), "hero") && has(line, "Bounty Won"))
        setSngHeroBounty(line);
}

// Writes the zone " JT" as " JST"; a text that already has " JST" does not contain " JT" and stays
// as it is.
wxString PartyHandHistory::fixTimeZones(const wxString& text)
{
    return replaced(text, " JT", " JST");
}

// Brings several ways of writing the date into the order day, year, time, zone and parses it into
// handTime. False means that the caller must stop: the date was invalid, or the next line is
// needed as well.
bool PartyHandHistory::processDateTime(wxString& line, wxString& dateText)
{
    dateText.clear();
    const wxString datePart = after(line, ", ");
    const wxString year = datePart.length() >= 4 ? datePart.Right(4) : wxString();
    const wxString dayTime = datePart.length() >= 4 ? between(datePart.Left(datePart.length() - 4), ",", "") : wxString();
    // Moves the time behind the year: "August 23, 12:34:56 EDT 2014" becomes "August 23,2014
    // 12:34:56 EDT".
    if (!datePart.empty() && !year.empty() && !dayTime.empty())
        dateText = trimmed(replaced(datePart, dayTime, "") + dayTime);
    else
    {
        if (!has(line, " - "))
            line.Replace("Hold'em-", "Hold'em - ");
        const wxString tail = after(line, " - ");
        Array<wxString> parts;
        for (const wxString& part : wxSplit(tail, ',', '\0'))
            if (!trimmed(part).empty())
                parts.add(trimmed(part));
        // Commas without blanks after them: "Saturday,August 23,12:34:56 EDT 2014" gives "August
        // 23, 2014 12:34:56 EDT".
        if (parts.getCount() == 3)
        {
            Array<wxString> words;
            for (const wxString& word : wxSplit(parts[2], ' ', '\0'))
                if (!word.empty())
                    words.add(word);
            if (words.getCount() != 3)
            {
                onError("Invalid date format: " + line);
                handNumber.clear();
                section = sectionGameInfo;
                return false;
            }
            dateText = parts[1] + ", " + words[2] + " " + words[0] + " " + words[1];
        }
        else
        {
            Array<wxString> words;
            for (const wxString& word : wxSplit(tail, ' ', '\0'))
                if (!word.empty())
                    words.add(word);
            static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            bool weekday = false;
            if (words.getCount() == 6)
                for (const char* day : days)
                    weekday = weekday || starts(words[0], day);
            // Six words that begin with a weekday: "Sat Aug 23 12:34:56 EDT 2014" gives "Aug 23,
            // 2014 12:34:56 EDT".
            if (weekday)
                dateText = words[1] + " " + words[2] + ", " + words[5] + " " + words[3] + " " + words[4];
        }
    }
    if (dateText.empty())
    {
        // The first failure is not an error, since the date may have wrapped; nextLine then joins
        // the following line to this one. If the joined line has no date either, the hand is
        // dropped.
        if (!joinNextLine)
        {
            joinNextLine = true;
            return false;
        }
        onError("Invalid line encountered: " + line);
        joinNextLine = false;
        handNumber.clear();
        section = sectionGameInfo;
        return false;
    }
    dateText = fixTimeZones(dateText);
    handTime = Time::LegacyParseDate(dateText, true);
    if (!handTime.IsValid())
    {
        onError("Invalid date specified in hand history");
        handNumber.clear();
        section = sectionGameInfo;
        return false;
    }
    const wxString zone = afterLast(dateText, " ");
    // An hour is taken off when the time falls into the daylight saving of its zone; MSK is
    // exempt.
    if (zone != "MSK" && Time::isDaylightSavingsTime(handTime, zone))
        handTime -= wxTimeSpan::Hour();
    return true;
}

// Reads the head of a hand in the game-line layout: date first, then the stakes, then the limit
// text is completed. Nothing is reported until the date and a cash game's stakes have been
// accepted.
void PartyHandHistory::processGameLine(wxString& line)
{
    amountOpen = "[";
    amountClose = "]";
    if (!has(line, " - "))
    {
        // The game name glued to the weekday ("Omaha Hi-Saturday,") as "Hold'em-" is.
        static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (const char* day : days)
            if (!has(line, " - "))
                line.Replace(wxString("i-") + day, wxString("i - ") + day, false);
    }
    const bool tournament = has(line, "Trny:") || has(line, "Buy-in");
    gameName = has(line, "Omaha") ? "Omaha Hi" : "Holdem";
    gameKind = tournament ? "Tournament" : "Cash";
    wxString stakes = tournament ? before(line, " - ") : between(line, " ", " - ");
    if (starts(stakes, "EUR ") || has(stakes, euroSymbol))
    {
        stakes.Replace("EUR ", "", false);
        currencyMark = euroSymbol;
    }
    wxString dateText;
    if (!processDateTime(line, dateText))
        return;
    if (tournament)
        processGameInfoTourneyStakes(line);
    else if (!processGameInfoCashStakes(line))
        return;
    if (has(stakes, "NL "))
    {
        // The pair is shortened for a no-limit cash game, "$0.25/$0.50 NL" becoming "$0.50 NL". A
        // tournament with a number keeps both blinds.
        if (!ends(limitText, "NL"))
            limitText += " NL";
        if (tournamentNumber.empty() && has(limitText, "/"))
        {
            if (!has(limitText, "|"))
                limitText = after(limitText, "/");
            else
                limitText = before(limitText, "|") + "|" + after(limitText, "/");
        }
    }
    else if (has(stakes, "PL "))
    {
        if (!has(limitText, " PL"))
            limitText += " PL";
    }
    else if (tournament && !has(line, "Stakes"))
    {
        // Without NL or PL the pair is taken as bets and halved into blinds: 30/60 gives 15/30. A
        // 15 becomes 10, so 15/30 gives 10/15. Lines with "Stakes" were already converted in
        // processGameInfoTourneyStakes.
        bigBlind *= 0.5;
        smallBlind = static_cast<int>(smallBlind) == 15 ? 10 : smallBlind * 0.5;
    }
    limitText.Replace("$.", "$0.");
    if (gameName == "Omaha Hi")
    {
        if (has(stakes, "Hi-Lo"))
        {
            limitText += " Hi/Lo";
            gameName = "Omaha Hi/Lo";
        }
        else
            limitText += " Hi";
    }
    joinNextLine = false;
    onHandBegin(handNumber, handTime, PARTY_HAND_FLAGS);
    // The number line was emptied when it was read, so it is put back in front here and reaches
    // onLine together with the game line.
    line = "***** Hand History for Game " + handNumber + " *****\n" + line;
    section = sectionTableInfo;
}

// Reads the first word of the line as the limit, after closing gaps such as "$ 1/$ 2". False means
// that the hand cannot go on from this line.
bool PartyHandHistory::processGameInfoCashStakes(wxString& line)
{
    if (currencyMark != "$")
    {
        if (starts(line, currencyMark + " "))
            line = currencyMark + line.Mid(currencyMark.length() + 1);
    }
    else
    {
        if (starts(line, "$ "))
            line = "$" + line.Mid(2);
        line.Replace("/$ ", "/$");
        line.Replace(" /$", "/$");
    }
    limitText = before(line, " ");
    if (!has(limitText, "/"))
    {
        // A single figure is the buy-in, and the limit is a hundredth of it: $50 gives "$0.50". A
        // fixed-limit 5 is counted as 4 and gives "$0.04".
        buyinAmount = convertCurrencyToDollars(limitText);
        if (static_cast<int>(buyinAmount) == 5 && (has(line, "FL") || has(line, "Fixed")))
            buyinAmount = 4;
        limitText = withoutZeroCents(currencyMark + wxString::Format("%.2f", buyinAmount * 0.01));
    }
    else
    {
        wxString a = before(limitText, "/");
        wxString b = after(limitText, "/");
        smallBlind = convertCurrencyToDollars(a);
        bigBlind = convertCurrencyToDollars(b);
        // Both sides get two decimals when the first one has a point: "$0.5/$1" becomes
        // "$0.50/$1.00", which the step further down shortens to "$0.50/$1".
        if (has(a, "."))
        {
            if (!has(b, "."))
                b += ".00";
            else if (b.length() - b.find('.') - 1 != 2)
                b += "0";
            if (a.length() - a.find('.') - 1 != 2)
                a += "0";
        }
        limitText = a + "/" + b;
    }
    if (limitText != "$0" && limitText != "$0/$0")
    {
        limitText.Replace(".00", "");
        limitText.Replace(currencyMark + ".", currencyMark + "0.");
        return true;
    }
    if (has(line, "  - "))
    {
        // Stakes of zero before a double blank mark a tournament whose buy-in was left out. With
        // "Buy-in" put in, the line is handed back and processGameLine takes it for a tournament.
        line.Replace("  - ", "Buy-in  - ");
        pushLine(line, false, false);
        section = sectionGameInfo;
    }
    else
    {
        onHandBegin(handNumber, handTime, PARTY_HAND_FLAGS);
        onError("Invalid limit/blind information in hand");
    }
    return false;
}

// Collects number, buy-in, fee and blinds and writes them into one limit text of the form
// "$10+$1|15/30".
bool PartyHandHistory::processGameInfoTourneyStakes(wxString& line)
{
    tournamentNumber = trimmed(has(line, "Trny: ") ? between(line, "Trny: ", " ") : between(line, "Trny:", " "));
    wxString buyin;
    if (currencyMark == "P")
    {
        const int at = static_cast<int>(line.find(" Buy"));
        if (at >= 2)
        {
            const wxString head = line.Left(static_cast<size_t>(at));
            buyin = afterLast(head, " ");
            if (buyin.empty())
                buyin = head;
        }
    }
    else
    {
        // The buy-in ends at the first of these marks that the line has; the dollar form is tried
        // before the euro form.
        const wxString endMark = has(line, " Buy") ? " Buy" : has(line, " USD") ? " USD" : "  - ";
        buyin = between(line, " $", endMark);
        if (buyin.empty())
            buyin = between(line, " " + euroSymbol, endMark);
    }
    // The blinds occur under several labels; the first that yields a text is used.
    wxString blinds = between(line, "Blinds(", ")");
    if (blinds.empty())
        blinds = between(line, "Stakes(", ")");
    if (blinds.empty())
        blinds = between(line, "Blinds (", ")");
    if (blinds.empty())
        blinds = between(line, "Stakes (", ")");
    if (blinds.empty())
        blinds = between(line, "-Antes(", "-");
    const wxString a = before(blinds, "/");
    const wxString b = after(blinds, "/");
    blindsMissing = tournamentNumber.empty() && a.empty() && b.empty();
    smallBlind = amountValue(a);
    bigBlind = amountValue(b);
    // Built before the correction below, so the limit text shows the figures as written and not
    // the blinds worked out from them.
    wxString display = wxFormatMoney(smallBlind, 0, true, wxString()) + "/" + wxFormatMoney(bigBlind, 0, true, wxString());
    if (has(line, "Stakes"))
    {
        // Under "Stakes" the first figure is the big blind and the small one is half of it: 30/60
        // gives 15/30, while 15/30 gives 10/15.
        const double first = smallBlind;
        bigBlind = first;
        smallBlind = static_cast<int>(first) == 15 ? 10 : first / 2;
    }
    const wxString fixed = fixMoney(buyin);
    const double total = convertCurrencyToDollars(fixed);
    double buy = 0;
    double fee = 0;
    Array<wxString> parts;
    for (const wxString& part : wxSplit(fixed, '+', '\0'))
        if (!part.empty())
            parts.add(part);
    // With one part the fee is what the total holds beyond it. With two the second is the fee,
    // unless it is zero, when the difference is used again. A negative fee is set to 0 below.
    if (parts.getCount() == 1)
    {
        buy = wxGetAsDouble(parts[0], 0);
        fee = total - buy;
    }
    else if (parts.getCount() == 2)
    {
        buy = wxGetAsDouble(parts[0], 0);
        fee = wxGetAsDouble(parts[1], 0);
        if (fee < 0.001)
            fee = total - buy;
    }
    else if (!fixed.empty())
    {
        buy = total;
        fee = 0;
    }
    if (fee < 0)
        fee = 0;
    buyinAmount = buy;
    // Takes out the thousands separators that the money format put in, "1,000/2,000" becoming
    // "1000/2000".
    display.Replace(",", "");
    limitText = withoutZeroCents(wxString::Format("$%.2f+$%.2f|", buy, fee) + display);
    buyinText = wxString::Format("%.2f", buy);
    return true;
}

// Reads the head of a hand in the table-line layout, where amounts stand in parentheses. A line
// with stakes of zero is kept and comes back from nextLine once the posts have shown the blinds.
void PartyHandHistory::processTableLine(wxString& line)
{
    tableLineLayout = true;
    amountOpen = "(";
    amountClose = ")";
    const wxString lower = line.Lower();
    const bool tournament = has(line, " (TOURNAMENT ") || has(line, " Tourney ") || has(lower, " tournament") ||
                            has(lower, "buy-in");
    if (has(lower, "omaha") && has(lower, "hi/lo"))
        gameName = "Omaha Hi/Lo";
    else if (has(lower, "omaha"))
        gameName = "Omaha Hi";
    else
        gameName = "Holdem";
    gameKind = tournament ? "Tournament" : "Cash";
    limitText = before(line, " ");
    const wxString kind = between(line, "(", ")");
    bool zeroStakes = false;
    if (tournament)
    {
        tournamentNumber = trimmed(between(line.Upper(), "TOURNAMENT", ")"));
        if (starts(tournamentNumber, "#"))
            tournamentNumber = tournamentNumber.Mid(1);
        // Stands for an unknown buy-in; "(Buyin $10 + $1)" replaces it with "$10+$1|".
        wxString prefix = "$0+$0|";
        if (has(line, "(Buyin "))
            prefix = replaced(between(line, "(Buyin ", ")"), " ", "") + "|";
        wxString stakes = before(line, " ");
        if (has(stakes, "-"))
            stakes = before(stakes, "-");
        smallBlind = convertCurrencyToDollars(before(stakes, "/"));
        bigBlind = convertCurrencyToDollars(after(stakes, "/"));
        if (smallBlind > 0.001 || bigBlind > 0.001)
        {
            if (has(line, "Stakes"))
            {
                const double first = smallBlind;
                bigBlind = first;
                smallBlind = static_cast<int>(first) == 15 ? 10 : first / 2;
            }
            limitText = prefix + withoutZeroCents(stakes);
            if (kind == "NL" || kind == "PL")
                limitText += " " + kind;
        }
        else
            zeroStakes = true;
    }
    else
    {
        wxString a = before(limitText, "/");
        wxString b = after(limitText, "/");
        // Gives the second figure cents when the first has them. For no-limit and pot-limit only
        // the big blind is kept, so 0.50/1 with "(NL)" ends as "$1 NL" after the zero cents are
        // removed.
        if (has(a, ".") && !has(b, "."))
            b += ".00";
        limitText = "$" + a + "/$" + b;
        if (limitText == "$0/$0")
            zeroStakes = true;
        else
        {
            zeroStakesPending = false;
            if (kind == "NL" || kind == "PL")
                limitText = "$" + b + " " + kind;
        }
    }
    if (zeroStakes)
    {
        // Nothing has been reported for the hand at this point, so the same line can be read again
        // from its beginning. Emptying it keeps it from being reported now.
        zeroStakesPending = true;
        zeroStakesTableLine = line;
        zeroStakesHeld.clear();
        zeroStakesSmallBlind = zeroStakesBigBlind = 0;
        line.clear();
        return;
    }
    if (gameName == "Omaha Hi/Lo")
        limitText += " Hi/Lo";
    else if (gameName == "Omaha Hi")
        limitText += " Hi";
    limitText.Replace(".00", "");
    limitText.Replace("$.", "$0.");

    const size_t dash = line.rfind(" - ");
    // Skips the dash with its blanks and a three-letter weekday with its blank, 3 + 4 = 7
    // characters.
    const wxString date = dash == wxString::npos ? wxString() : trimmed(line.Mid(dash + 7));
    wxString dateText;
    if (date.length() > 12)
    {
        // Searching from 5 passes the blank after the month and finds the one after the day, for
        // one-digit and two-digit days alike. "Aug 23 12:34:56 EDT 2014" becomes "Aug 23 2014
        // 12:34:56 EDT". A text of 12 characters or fewer leaves the date empty and the hand is
        // refused below.
        const size_t blank = date.find(' ', 5);
        const size_t e = blank == wxString::npos ? date.length() : blank + 1;
        dateText = date.Left(e) + date.Right(4) + " " + date.Mid(e, date.length() - 8 - e) + date.Mid(date.length() - 8, 3);
    }
    handTime = Time::LegacyParseDate(dateText, true);
    if (!handTime.IsValid())
    {
        onError("Invalid date specified in hand history");
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    const wxString zone = afterLast(dateText, " ");
    if (zone != "MSK" && Time::isDaylightSavingsTime(handTime, zone))
        handTime -= wxTimeSpan::Hour();
    // The playing date of a waiting summary may lack its year, which is taken from this hand for
    // flushWaitingSummary to parse.
    if (dateText.length() >= 4 && playedOnText.Right(4) != dateText.Right(4))
        playedOnText += dateText.Right(4);
    onHandBegin(handNumber, handTime, PARTY_HAND_FLAGS);
    line = "***** Hand History for Game " + handNumber + " *****\n" + line;
    section = sectionTableInfo;
}

// ---- The table line -------------------------------------------------------------------------

void PartyHandHistory::flushWaitingSummary()
{
    // Reports a tournament summary that was read before the hands of its tournament;
    // processTableInfo calls it at the table line, when the number is known.
    onTnySumBegin(tournamentNumber, false, false, false, true, false);
    onTnySumBuyin(summaryBuyin, summaryFee, false);
    wxDateTime date = Time::LegacyParseDate(playedOnText, true);
    if (date.IsValid())
    {
        const wxString zone = afterLast(playedOnText, " ");
        if (zone != "MSK" && Time::isDaylightSavingsTime(date, zone))
            date -= wxTimeSpan::Hour();
    }
    // Only one date is known, so it serves as both start and end.
    onTnySumWhen(date, date);
    for (int i = 0; i < placeNames.getCount(); ++i)
        onTnySumPlace(placeNames[i], placeNumbers[i], placeWinnings[i], false, 0, false);
    // The three lists belong together by index and must be emptied together. Clearing the buy-in
    // as well keeps the next table line from reporting the summary again.
    placeNames = Array<wxString>();
    placeNumbers = Array<int>();
    placeWinnings = Array<double>();
    summaryFee.clear();
    summaryBuyin.clear();
}

void PartyHandHistory::processTableInfo(wxString& line)
{
    // A heading of the table-line layout can arrive here after the number line; the branch either
    // marks the tournament, repairs the order of the lines, or passes the line on.
    if (has(line, " Game Table "))
    {
        if (tournamentKind == 0 && !tournamentNumber.empty() && has(line, "STT Tournament"))
        {
            tournamentKind = 1;
            return;
        }
        if (handNumber.empty())
        {
            const size_t at = previousLine.find("***** Hand History");
            if (at != wxString::npos)
            {
                pushLine(previousLine.substr(at), false, false);
                pushLine(line, false, false);
                line.clear();
            }
            else
                onError("Unexpected beginning of hand history.");
            return;
        }
        wxString dateText;
        // A copy is tested because processDateTime may rewrite its line, while processTableLine
        // needs the original.
        wxString copy = line;
        if (processDateTime(copy, dateText) && has(before(line, " "), "/"))
        {
            tableLineLayout = true;
            processTableLine(line);
        }
        return;
    }
    if (!starts(line, "Table"))
    {
        // A line that is not the table line may still end or replace the hand, which verifyLine
        // decides.
        verifyLine(line);
        return;
    }
    const wxString lower = line.Lower();
    int seats = 0;
    if (has(line, "JAQKPOT") || has(line, "HERO") || has(line, "Handed (") || has(line, "SPINS") || has(lower, "go hero"))
    {
        // In these titles the buy-in stands before " sit" and the tournament number in
        // parentheses. The euro sign is removed so that only the figure is converted.
        const wxString plain = replaced(lower, euroSymbol, "");
        if (!has(line, "Power Series HERO"))
            buyinAmount = has(line, sm_namedHeroTitle) ? 100 : convertCurrencyToDollars(between(plain, "table ", " sit"));
        tournamentNumber = between(plain, " (", ") table");
        if (tournamentNumber.empty())
            tournamentNumber = between(plain, " (", ") - table");
    }
    // A tournament may turn out here to be in euros, though its head was written with dollars. A
    // cash table with "20BB Min" gets its limit from the buy-in instead: 40 * 0.025 = 1 gives "$1
    // NL".
    if (!tournamentNumber.empty())
    {
        if (has(limitText, "$") &&
            ((has(line, euroSymbol) && !has(line, " x " + euroSymbol)) || has(line, "Madrid") || currencyMark == euroSymbol))
        {
            currencyMark = euroSymbol;
            limitText.Replace("$", euroSymbol);
        }
        if (!summaryBuyin.empty())
            flushWaitingSummary();
        if (has(line, " Gtd "))
        {
            wxString prize = between(line, ". ", " Gtd ");
            if (prize.empty())
                prize = between(line, "- ", " Gtd ");
            onTnySumPrizePool(amountValue(prize));
        }
    }
    else if (has(line, "20BB Min") && buyinAmount > 0.001)
        limitText = withoutZeroCents(currencyMark + wxString::Format("%.2f NL", buyinAmount * 0.025));
    // Brings both spellings to one, so the tests and cuts below need only look for "(Real Money)".
    line.Replace("( Real Money )", "(Real Money)");
    wxString name;
    if (!has(line, "(Real Money)"))
    {
        // No real-money mark means play money, and tournament limits change their sign to P. If
        // the mark turns up on the next line, nextLine undoes this.
        currencyMark = "P";
        if (!tournamentNumber.empty())
        {
            limitText.Replace("$", "P");
            limitText.Replace(euroSymbol, "P");
        }
        name = after(line, "Table ");
    }
    else
        name = between(line, "Table ", " (Real");
    if (tableLineLayout)
    {
        long seat = 0;
        if (between(line, "-- Seat ", " is").ToLong(&seat))
            onSeatButton(static_cast<int>(seat));
    }
    name.Replace("].. (", "] (");
    if (has(name, " max)"))
    {
        // For "Lima (6 max)" the size moves to the limit text, the name becomes "Lima" and seats
        // becomes 6.
        const wxString n = between(line, "(", " max)");
        limitText += " (" + n + " max)";
        name.Replace(" (" + n + " max)", "");
        seats = wxGetAsInt(n, 10, 0);
    }
    // Gives numbered tables one spelling, "Jackpot 123" becoming "Jackpot #123"; the same is done
    // for "Speed" below.
    if (starts(name, "Jackpot ") && !starts(name, "Jackpot #") && !starts(name, "Jackpot Freerolls"))
        name = "Jackpot #" + name.Mid(8);
    if (starts(name, "Speed ") && !starts(name, "Speed #"))
        name = "Speed #" + name.Mid(6);
    // The first matching title word decides the kind, so a title that fits several groups takes
    // the earliest one in this chain.
    if (starts(name, "Double or Nothing") || starts(name, "Table Double or Nothing") || has(name, " DON "))
    {
        tournamentKind = 2;
        // A buy-in of 50 in this kind is reported as $52 with a fee of $3, and buyinText is
        // changed too, so a later table line with the same text does not report it again.
        if (sameAmount(convertCurrencyToDollars(buyinText), 50))
        {
            buyinText = "$52";
            onTnySumBuyin("$52", "$3", false);
        }
    }
    else if (has(name, "Qualifier"))
    {
        tournamentKind = 3;
        if (has(name, " 2 Seats Gtd") || has(name, " 2 Seat Gtd"))
            onTnyEndAtXPlayers(2);
    }
    else if (has(name, "Shootout"))
        tournamentKind = 4;
    else if (has(name, "Coinflip"))
        tournamentKind = 5;
    else if (has(name, "Bounty Hunter") || has(name, "Master ") || has(name, "Predator") || has(name, "KO Series") ||
             has(name, "Progressive") || has(name, "[PKO]"))
        tournamentKind = 6;
    limitText.Replace(" (No DP)", "");
    // Set before the lookup, because fast tables are found by their exact name without the size
    // and blanks removed above.
    tableName = trimmed(name);
    const int fast = PartyCommon::fastTableSize(tableName);
    if (fast > 0)
    {
        fastFoldTable = true;
        limitText += wxString::Format(" FAST (%d max)", fast);
        // Later sources override earlier ones: the fast-table size replaces the "max" size, and
        // the title words below replace both.
        seats = fast;
    }
    if (has(line, "SPINS") || has(line, "JAQKPOT"))
        seats = 3;
    else if (has(lower, "go hero"))
        seats = 4;
    if (tournamentNumber.empty() && has(line, ") Table #"))
        tournamentNumber = between(line, "(", ") Table #");
    if (tournamentNumber.empty() && !starts(limitText, currencyMark) && has(tableName, "Buy-in"))
    {
        // With no number and no currency at the front of the limit, the first character of the
        // table name is taken as the sign, as in "$5 Buy-in".
        currencyMark = tableName.Left(1);
        limitText = currencyMark + limitText;
    }
    // Comes last because the steps above still change name, limit, number and seats. The lines
    // that follow are then read as players.
    onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, seats);
    section = sectionPlayers;
    noBigBlind = noSmallBlind = false;
}
