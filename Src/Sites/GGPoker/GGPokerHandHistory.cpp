/*
 * Drives the line-by-line reading of hands and tournament summaries. Each line first gets its
 * currency signs repaired, is then tried as a rebuy, and otherwise goes to the handler that
 * parseState selects. Blank lines close a hand or a summary, and a hand's held winners and totals
 * are reported at that point. Since progress lives in the members, lines must arrive in file
 * order. Recognising a text works apart from this state, from the file name and wording alone.
 */
#include "Sites/GGPoker/GGPokerHandHistory.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Core/Time.h"
#include "Sites/GGPoker/GGPokerText.h"
#include "Sites/PokerStars/PokerStarsText.h"

using namespace GGText;
using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

namespace
{
wxString signOr(const wxString& sign, const wchar_t* fallback)
{
    return sign.empty() ? wxString(fallback) : sign;
}
}

GGPokerHandHistory::GGPokerHandHistory() : GGPokerHandHistory(SITE_ID, L"GG Poker", L"GG Poker")
{
}

GGPokerHandHistory::GGPokerHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName)
    : HandHistory(siteId, siteName, siteDisplayName)
{
    // The currency manager fills its signs at start; a parser made before that (a tool,
    // a test) still needs real signs, or an empty one would match every text.
    euroSign = signOr(CurrencyManager::sm_eur, L"\u20AC");
    rupeeSign = signOr(CurrencyManager::sm_inr, L"\u20B9");
    yuanSign = signOr(CurrencyManager::sm_cny, L"\u00A5");
    playMoneyMark = L"P";
    // Both changes of the site happened at midnight of the computer's zone, as the parser
    // finds it when it is made.
    localTimeFrom = Time::ParseAsLocal(L"2022/12/16 00:00:00");
    feeFrom = Time::ParseAsLocal(L"2016/03/01 00:00:00");
    // The call names its class because a virtual call made during construction cannot reach a
    // derived override; a derived parser must set up its own state.
    GGPokerHandHistory::reset();
}

GGPokerHandHistory::~GGPokerHandHistory() = default;

size_t GGPokerHandHistory::getBufferedPlaceCapacity() const
{
    return static_cast<size_t>(bufferedPlaces.getCapacity());
}

// Returns the parser to waiting for a header. The currency signs and the two date limits are set
// by the constructor and stay as they are.
void GGPokerHandHistory::reset()
{
    seatNames = {};
    // Refills the list with empty names so that indexes 0 to 9 exist straight after a reset.
    for (int i = 0; i < 10; ++i)
        seatNames.add(wxString());
    parseState = stateGameInfo;
    heroPlace = -1;
    heroPlayed = true;
    handFlags = 0;
    maxSeats = 0;
    capAmount = 0;
    stakeBigBlind = stakeSmallBlind = 0;
    bountyAmount = 0;
    fastFold = false;
    stealthTable = false;
    dollarIsEuro = false;
    tnyPlayerCount = 0;
    playerCount = 0;
    betsExceededChips = false;
    potTotal = rakeTotal = jackpotTotal = 0;
    bufferedWinners = {};
    winnersEmitted = false;
    bufferedPlaces = {};
    blindPostCount = 0;
    bigBlindPosted = smallBlindPosted = 0;
    seatNameHasColon = seatNameHasBracket = false;
    postAllIn = postEqualsStack = straddleSeen = false;
    smallBlindPlayer.clear();
    bigBlindPlayer.clear();
    deadBlindPlayer.clear();
    deadBlindCount = 0;
    committedByPlayer.clear();
    stackByPlayer.clear();
    straddleCountByPlayer.clear();
    straddleByPlayer.clear();
    straddlers = {};
    cashoutByPlayer.clear();
    cashoutRiskByPlayer.clear();
    deadBlindAllIn = false;
    preflopRaiseCount = preflopCallCount = 0;
    flopSeen = multipleShowdowns = false;
    summarySeatCount = 0;
    tnySumPlaceText.clear();
    tnySumPrizePool = tnySumPrizeTotal = tnySumBuyin = tnySumFee = 0;
    spinAndGold = false;
    HandHistory::reset();
}

bool GGPokerHandHistory::nextLine(wxString line)
{
    const wxString repaired = fixCurrency(line);
    if (!repaired.empty())
    {
        // Rebuys are tried before the section handlers because they are recognised by wording,
        // whatever the section. A true result means the line is used up; onLine still receives it.
        if (!processRebuys(repaired))
        {
            switch (parseState)
            {
            case stateGameInfo: processGameInfo(repaired); break;
            case stateTableInfo: processTableInfo(repaired); break;
            case statePlayers: processPlayers(repaired); break;
            case statePreflop: processPreflop(repaired); break;
            case stateFlop: processFlop(repaired); break;
            case stateTurn: processTurn(repaired); break;
            case stateRiver: processRiver(repaired); break;
            case stateSummary: processSummary(repaired); break;
            // The two summary handlers get the line as it came, while the hand handlers get the
            // repaired one.
            case stateTnySumBuyin: processTnySumBuyin(line); break;
            case stateTnySumPlace: processTnySumPlace(line); break;
            default: break;
            }
        }
        onLine(line);
    }
    else
    {
        switch (parseState)
        {
        case stateGameInfo: break;
        case stateSummary: endHand(); break;
        // Returning here skips the update of previousLine, so a blank among the details does not
        // count as the first of the two blanks that end a summary.
        case stateTnySumBuyin: return true;
        case stateTnySumPlace:
            processBufferedTournamentSummaryPlaces();
            // The first blank after a result only flushes the held places. A second one in a row
            // finds previousLine empty and ends the summary.
            if (previousLine.empty())
            {
                onTnySumEnd();
                parseState = stateGameInfo;
            }
            break;
        case stateTableInfo:
        case statePlayers:
        case statePreflop:
        case stateFlop:
        case stateTurn:
        case stateRiver:
            // A blank inside a hand means it broke off before its summary. Remembering the number
            // keeps the same hand from raising this error twice.
            if (endedHandNumber != handNumber)
                onError(L"Encountered unexpected end of hand history.");
            endedHandNumber = handNumber;
            parseState = stateGameInfo;
            break;
        default: break;
        }
    }
    previousLine = line;
    return true;
}

void GGPokerHandHistory::endHand()
{
    // Held winners go out last to first, and only if they were not sent already; this must come
    // before onHandEnd closes the hand.
    if (!winnersEmitted)
        for (int i = bufferedWinners.getCount() - 1; i >= 0; --i)
            onWinner(bufferedWinners[i].name, bufferedWinners[i].amount, false, false, -1);
    checkBetsDontExceedChips();
    // With a pot of 10, a rake of 1 and a jackpot of 0.25, the first argument is 10.75.
    onHandEnd(potTotal + rakeTotal - jackpotTotal, rakeTotal, false, jackpotTotal);
    parseState = stateGameInfo;
}

bool GGPokerHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    // These two refusals must come first, as both texts also contain the general hand marker
    // searched for below.
    if (wxFindIgnoreCase(text, L"Run It Once Poker Hand #", 0) >= 0)
        return false;
    if (wxFind(text, L"Poker Hand #ring_", 0) >= 0)
        return false;
    const int hand = wxFindIgnoreCase(text, L"Poker Hand #", 0);
    if (hand >= 0)
    {
        // The marker is 12 characters long, so this is the index just after it. A letter there is
        // accepted, as in "#HD12", and a digit is refused; the length check covers a text that
        // ends at the marker.
        const size_t next = static_cast<size_t>(hand) + 12;
        return next < text.length() && wxIsalpha(text[next]);
    }
    if (wxFindIgnoreCase(text, L"Tournament #", 0) < 0)
        return false;
    if (wxFindIgnoreCase(fileName, L"- Tournament #", 0) >= 0 && wxFindIgnoreCase(fileName, L"GG", 0) >= 0)
        return true;
    const int started = wxFindIgnoreCase(text, L"Tournament started", 0);
    if (started < 0)
        return false;
    wxString head = text;
    // Cuts the text after the line with the start time, so the wording tests below see only the
    // head of the first summary. Without a line break the whole text is used.
    const int lineEnd = text.find_first_of(L"\r\n", static_cast<size_t>(started));
    if (lineEnd != static_cast<int>(wxString::npos))
        head = text.Left(static_cast<size_t>(lineEnd));
    return fileName.empty() && !has(head, "PokerStars") && has(head, "Buy-in: ") &&
           startsWith(head, "Tournament #") && has(head, "Total Prize Pool: ");
}

// The first matching rule wins. Tournament dollars come before the euro rule, which would
// otherwise change only the "$" inside "T$". With a buy-in text of "$10", ", T$5" becomes ", $5".
wxString GGPokerHandHistory::fixCurrency(const wxString& line)
{
    if (has(line, ", T$") && !buyinText.empty())
        return wxReplace(line, L"T$", wxString(buyinText[0]));
    if (dollarIsEuro)
        return wxReplace(line, L"$", euroSign);
    static const wxString replacement = wxString::FromUTF8("\xC3\xAF\xC2\xBF\xC2\xBD");
    if (line.Contains(replacement))
        return wxReplace(line, replacement, euroSign);
    if (!rupeeHand)
        return line;
    wxString result = wxReplace(line, rupeeSign + L" ", rupeeSign);
    result = wxReplace(result, wxString(L"Rs.") + wxUniChar(0x00A0), rupeeSign);
    // The form with a plain space is replaced only after a space, bracket or slash, so a longer
    // word ending in "Rs." is left alone. " Rs. 50" becomes the rupee sign directly followed by
    // 50.
    result = wxReplace(result, L" Rs. ", L" " + rupeeSign);
    result = wxReplace(result, L" (Rs. ", L" (" + rupeeSign);
    result = wxReplace(result, L"/Rs. ", L"/" + rupeeSign);
    return result;
}

bool GGPokerHandHistory::processRebuys(const wxString& line)
{
    if (!has(line, " re-buys "))
    {
        if (has(line, " adds ") && endsWith(line, "stack(s) remaining."))
        {
            onTnySumRebuy(0.00001);
            onTnySumAddon(0.00001);
        }
        // False lets the section handler still see the line, including an add-on line just
        // reported above.
        return false;
    }
    const wxString player = line.Left(line.find(L" re-buys "));
    const wxString word = GGText::lastWord(line);
    double amount = 0;
    bool points = false;
    if (word == L"FPPs")
    {
        amount = convertCurrencyToDollars(wxGetBetween(line, L" for ", L" FPPs", 0, 0));
        points = true;
    }
    else
        amount = convertCurrencyToDollars(word.Mid(1));

    // Finds the player's record by exact name, so repeated rebuys add up in one place.
    int index = -1;
    for (int i = 0; i < bufferedPlaces.getCount(); ++i)
        if (bufferedPlaces[i].name == player)
        {
            index = i;
            break;
        }
    if (index < 0)
    {
        tourney_place_info record;
        record.name = player;
        bufferedPlaces.add(record);
        index = bufferedPlaces.getCount() - 1;
    }
    else
        bufferedPlaces[index].line = line;

    double buyin = convertCurrencyToDollars(buyinText);
    if (!handTime.IsValid())
    {
        onError(L"Date error - possible invalid file.");
        return false;
    }
    // The price of one rebuy depends on the date: a buy-in of 9 with a fee of 1 counts as 10 after
    // the change and as 9 before it.
    if (handTime.IsLaterThan(feeFrom))
        buyin += convertCurrencyToDollars(feeText);
    tourney_place_info& record = bufferedPlaces[index];
    // A price below one cent would make the division below divide by zero, so such a line counts
    // as one rebuy.
    if (buyin < 0.01)
        record.rebuyCount += 1;
    else
    {
        // One line may cover several rebuys, so the count is the amount divided by the price in
        // cents, rounded down: 20 at a price of 10 gives 2000 / 1000 = 2.
        const long long cents = static_cast<long long>(amount * 100);
        const long long price = static_cast<long long>(buyin * 100);
        record.rebuyCount += static_cast<int>(cents / price);
    }
    // Points raise the count above but add nothing to the money total.
    record.rebuyAmount += points ? 0 : amount;
    return true;
}

// Returns false when the line cuts the current hand short, and the caller must then not read it as
// part of that hand. In strict mode the hand is dropped at once; otherwise a line break and the
// line itself go to pushLine.
bool GGPokerHandHistory::verifyLine(const wxString& line, bool strict)
{
    if (line == L"Hand cancelled")
    {
        if (strict)
        {
            onWarning(L"Encountered cancelled hand history.", false);
            parseState = stateGameInfo;
        }
        else
        {
            pushLine(L"\n", false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    if (isHandHeader(line))
    {
        if (strict)
        {
            if (endedHandNumber != handNumber)
            {
                onError(L"Encountered unexpected end of hand history.");
                pushLine(line, false, false);
            }
            endedHandNumber = handNumber;
            parseState = stateGameInfo;
        }
        else
        {
            pushLine(L"\n", false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    if (getSiteId() == CLUBGG_SITE_ID && startsWith(line, "*** FIRST "))
    {
        onWarning(L"Run-it-twice hands are not currently supported.", false);
        // Back in the waiting state, a later blank line no longer raises the unexpected-end error
        // for this hand.
        parseState = stateGameInfo;
        return false;
    }
    return true;
}
