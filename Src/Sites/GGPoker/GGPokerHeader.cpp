// The two lines that open a GGPoker hand: the header (number, game, stakes, date,
// tournament and buy-in) and the table line; and the table types of tournaments.

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"
#include "Sites/GGPoker/GGPokerText.h"
#include "Sites/PokerStars/PokerStarsText.h"

using namespace GGText;
using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

// Returns the line unchanged and reports through isHeader whether it contains "poker hand" in any
// case. processGameInfo leaves the parse state alone when the answer is false.
wxString GGPokerHandHistory::parseHeaderLine(const wxString& line, bool& isHeader)
{
    isHeader = PokerStarsText::hasIgnoreCase(line, "poker hand");
    return line;
}

// Looks only at the start of the line, so a hand header that names its tournament further on does
// not count as a summary.
bool GGPokerHandHistory::tourneyHeader(const wxString& line)
{
    return PokerStarsText::startsWithIgnoreCase(line, "tournament #");
}

// The sign has to be the first character. A limit such as "5/10" therefore fails, and
// processGameInfo then puts playMoneyMark before its amounts.
bool GGPokerHandHistory::isRealMoney(const wxString& stakes)
{
    return startsWith(stakes, "$") || stakes.StartsWith(euroSign) || stakes.StartsWith(rupeeSign) ||
           stakes.StartsWith(yuanSign);
}

// Sets gameName only when it returns true; on false the name of the hand before stays, so the
// caller must stop there. suffix is emptied in every case and filled for Omaha only, to end the
// limit text.
bool GGPokerHandHistory::getGameType(const wxString& gameText, wxString& suffix)
{
    const wxString lower = gameText.Lower();
    suffix.clear();
    if (has(lower, "hold'em") || has(lower, "nlh no limit"))
    {
        gameName = L"Holdem";
        return true;
    }
    if (has(lower, "omaha"))
    {
        if (has(lower, "hi/lo"))
        {
            gameName = L"Omaha Hi/Lo";
            suffix = L" Hi/Lo";
        }
        else
        {
            gameName = L"Omaha Hi";
            suffix = L" Hi";
        }
        return true;
    }
    return false;
}

// Reads the text as local time first and keeps that reading only if it is not before
// localTimeFrom. With no valid localTimeFrom every text is read as UTC. The result can be invalid,
// which the caller has to test.
wxDateTime GGPokerHandHistory::parseDateTime(const wxString& text)
{
    // Hands were written in UTC until the client changed to the computer's time.
    const wxDateTime local = Time::ParseAsLocal(text);
    if (local.IsValid() && localTimeFrom.IsValid() && !local.IsEarlierThan(localTimeFrom))
        return local;
    wxString utc = text;
    if (!endsWith(utc, "UTC"))
        utc += L" UTC";
    return Time::ParseAsUTC(utc);
}

// Fills buyinText and feeText from a text that begins with the amounts and may run on into game
// and level. With "$5+$0.50 Hold'em" and separator "+", the buy-in is "$5" and the fee "$0.50".
// Texts without the separator are told apart by "FPP", then " SC", and last by searching for an
// amount.
void GGPokerHandHistory::setBuyinFee(const wxString& text, const wxString& separator)
{
    if (text.Contains(separator))
    {
        const wxString buyin = before(text, separator);
        if (buyin.empty())
        {
            const wxString points = before(text, L"FPP ");
            if (!points.empty() && has(text, "FPP "))
                buyinText = points;
        }
        else
        {
            buyinText = buyin;
            // Two plus signs mean three amounts: "$5+$0.50+$2 Hold'em" gives buy-in "$5", fee
            // "$0.50" and a bounty of 2. A bounty already set is kept, which is why
            // processGameInfo zeroes it before the call.
            if (countOf(text, '+') == 2)
            {
                feeText = wxGetBetween(text, separator, separator, 0, 0);
                if (bountyAmount == 0)
                {
                    // The game and level follow the amount in a header.
                    const wxString bounty = trimmedLeft(text.AfterLast(separator[0]));
                    bountyAmount = convertCurrencyToDollars(bounty.BeforeFirst(' '));
                }
            }
            else
            {
                feeText = wxGetBetween(text, separator, L" ", 0, 0);
                // When no space follows the fee there is no end mark to find, so the rest of the
                // text is the fee.
                if (feeText.empty())
                    feeText = after(text, separator);
            }
        }
    }
    else if (has(text, "FPP"))
    {
        feeText = L"$0";
        buyinText = L"$0";
    }
    else if (has(text, " SC"))
    {
        // The last word before " SC" is the amount: "Daily 500 SC" becomes "SC500".
        buyinText = wxString::Format(L"SC%d", wxGetAsInt(trimmed(before(text, L" SC")).AfterLast(' '), 10, 0));
        feeText = L"0";
    }
    else
    {
        // No separator: the amount is looked for in front of the game. The words are tried in this
        // order, not by their place in the text, so a dash inside a tournament's name does not cut
        // it short when "hold'em" or "omaha" follows.
        const wxString lower = text.Lower();
        int cut = -1;
        for (const wchar_t* word : {L"hold'em", L"omaha", L"-"})
        {
            const int at = wxFind(lower, wxString(word), 0);
            if (at > 0)
            {
                cut = at;
                break;
            }
        }
        // "Daily Special $10 Hold'em No Limit" is cut to "Daily Special $10", and the last word,
        // "$10", is the amount. A text that starts with the euro sign has its amount first, so
        // there the first word is taken.
        wxString amount = cut > 0 ? trimmedRight(text.Left(static_cast<size_t>(cut))) : text;
        if (amount.StartsWith(euroSign))
            amount = has(amount, " ") ? amount.BeforeFirst(' ') : wxString();
        else if (amount.Contains(yuanSign) && has(amount, "Zodiac"))
        {
            wxString part = amount.Mid(amount.find(yuanSign));
            if (has(part, " "))
                part = part.BeforeFirst(' ');
            amount = wxReplace(part, L", ", L"");
        }
        else
            amount = has(amount, " ") ? amount.AfterLast(' ') : wxString();
        buyinText = amount;
        // The fee borrows the first character of the amount as its currency sign: "$10" gives
        // "$0". An empty amount gives a plain "0", since there is no character to take.
        feeText = (amount.empty() ? wxString() : wxString(amount[0])) + L"0";
    }
    buyinText = trimmed(buyinText);
    feeText = trimmed(feeText);
}

// Both texts are converted to dollars before comparing, so the price lists in setTableTypeInfo are
// in dollars. The margin of 0.001 absorbs floating-point error and is still far below one cent.
bool GGPokerHandHistory::testBuyinRake(double buyin, double fee)
{
    return std::abs(convertCurrencyToDollars(buyinText) - buyin) < 0.001 &&
           std::abs(convertCurrencyToDollars(feeText) - fee) < 0.001;
}

// Derives number of tables, seats and speed letter from the number of entrants: 18 players are 2
// tables of 9. Sizes not listed get 0 tables and no sit-and-go flag. Ten players is the one size
// that leaves the switch, because there the buy-in and fee decide.
void GGPokerHandHistory::setTableTypeInfo()
{
    const wxString sng = wxString(TourneyDetect::TFLAG_SNG) + tournamentFlags;
    switch (tnyPlayerCount)
    {
    case 2: onTnySumTableTypeInfo(1, 2, L"N", sng); return;
    case 3: onTnySumTableTypeInfo(1, 3, L"H", sng); return;
    case 6: onTnySumTableTypeInfo(1, 6, L"N", sng); return;
    case 9: onTnySumTableTypeInfo(1, 10, L"N", sng); return;
    case 12: onTnySumTableTypeInfo(2, 6, L"N", sng); return;
    case 18: onTnySumTableTypeInfo(2, 9, L"N", sng); return;
    case 27: onTnySumTableTypeInfo(3, 9, L"N", sng); return;
    case 45: onTnySumTableTypeInfo(5, 9, L"N", sng); return;
    // Fifty entrants count as a sit-and-go of 5 tables only with the satellite flag; otherwise
    // they are treated like an unlisted size.
    case 50:
        if (tournamentFlags.Contains(TourneyDetect::TFLAG_SATELLITE))
            onTnySumTableTypeInfo(5, 10, L"N", sng);
        else
            onTnySumTableTypeInfo(0, 9, L"N", tournamentFlags);
        return;
    case 63: onTnySumTableTypeInfo(7, 9, L"N", sng); return;
    case 90: onTnySumTableTypeInfo(10, 9, L"N", sng); return;
    case 180: onTnySumTableTypeInfo(20, 9, L"N", sng); return;
    case 10: break;
    default: onTnySumTableTypeInfo(0, 9, L"N", tournamentFlags); return;
    }
    // Pairs of buy-in and fee. The fee separates the two lists: 5 with 0.24 is found here and
    // gives "T", while 5 with 0.3 is found in the next list and gives "N".
    static const double turbo[][2] = {{1, 0.08},     {5, 0.24},     {10, 0.48},    {20, 0.96},   {30, 1.44},
                                      {50, 2.4},     {100, 4.32},   {1.39, 0.11},  {3.3, 0.2},   {6.68, 0.32},
                                      {14.31, 0.69}, {28.63, 1.37}, {57.25, 2.75}, {95.86, 4.14}, {193.05, 6.95}};
    static const double normal[][2] = {{1, 0.11},    {5, 0.3},      {10, 0.6},    {20, 1.2},    {30, 1.8},
                                       {50, 3},      {100, 5.4},    {1.35, 0.15}, {3.26, 0.24}, {6.6, 0.4},
                                       {14.15, 0.85}, {28.3, 1.7},  {56.6, 3.4},  {94.9, 5.1},  {191.35, 8.65}};
    const wxString fifty = wxString::Format(L"%c%c", TourneyDetect::TFLAG_SNG[0], TourneyDetect::TFLAG_FIFTY50[0]);
    for (const auto& pair : turbo)
        if (testBuyinRake(pair[0], pair[1]))
        {
            onTnySumTableTypeInfo(1, 10, L"T", fifty);
            return;
        }
    for (const auto& pair : normal)
        if (testBuyinRake(pair[0], pair[1]))
        {
            onTnySumTableTypeInfo(1, 10, L"N", fifty);
            return;
        }
    // Ten players at a price in neither list: an ordinary one-table sit-and-go that keeps the
    // tournament's own flags.
    onTnySumTableTypeInfo(1, 10, L"N", sng);
}

// Clears what the players, posts and summary of the last hand left behind. The values
// processGameInfo has just read from the header, such as limitText, the stakes and capAmount, are
// not touched, so this can run after them. It must not run before handFlags is built, which still
// reads some of the fields cleared here.
void GGPokerHandHistory::resetHand(const wxString& number)
{
    potTotal = rakeTotal = jackpotTotal = 0;
    for (int i = 0; i < seatNames.getCount(); ++i)
        seatNames[i].clear();
    committedByPlayer.clear();
    cashoutByPlayer.clear();
    cashoutRiskByPlayer.clear();
    straddleByPlayer.clear();
    straddleCountByPlayer.clear();
    deadBlindPosted.clear();
    straddlers = {};
    allInStraddlers = {};
    bufferedPlaces = {};
    bufferedWinners = {};
    playerCount = blindPostCount = summarySeatCount = deadBlindCount = 0;
    preflopRaiseCount = preflopCallCount = 0;
    bigBlindPosted = smallBlindPosted = 0;
    seatNameHasColon = seatNameHasBracket = postAllIn = postEqualsStack = straddleSeen = false;
    deadBlindAllIn = multipleShowdowns = winnersEmitted = betsExceededChips = flopSeen = false;
    anteText.clear();
    tnySumPlaceText.clear();
    smallBlindPlayer.clear();
    bigBlindPlayer.clear();
    deadBlindPlayer.clear();
    heroPlace = -1;
    handNumber = number;
}

// Turns a header line into the fields of a new hand and announces it. The text is first
// normalised, then split into number, game, limit and date, and the limit is rewritten in a
// uniform form. Only a complete success reaches onHandBegin and moves on to stateTableInfo; an
// unknown game or a bad date goes back to stateGameInfo.
void GGPokerHandHistory::processGameInfo(wxString line)
{
    // Tested on the raw line, before fixCurrency has a chance to rewrite the currency text.
    rupeeHand = line.Contains(wxString(L"Rs.") + wxUniChar(0x00A0)) || has(line, " Rs. ") ||
                has(line, " (Rs. ") || line.Contains(rupeeSign) || has(line, "IST [");
    // Lines between hands and the rest of a refused hand: neither header can be made of
    // them by the repairs below.
    if (!PokerStarsText::hasIgnoreCase(line, "poker hand") && !PokerStarsText::hasIgnoreCase(line, "tournament #"))
        return;
    line = fixCurrency(line);
    // "PLO" contains none of the words searched for later. Spelled out, it is found by getGameType
    // as "omaha" and by the limit test as "pot limit".
    line = wxReplace(line, L" PLO ", L" Omaha Pot Limit ");

    int close = wxFind(line, L"] Hold'em", 0);
    if (close < 0)
        close = wxFind(line, L"] Omaha", 0);
    // Drops a bracketed remark directly in front of the game, with the space before it: "$5
    // [Extra] Hold'em" becomes "$5 Hold'em". The backward search picks the nearest opening
    // bracket, so earlier brackets stay.
    if (close >= 0)
    {
        const int open = wxFindReverse(line, L" [", close);
        if (open > 0)
            line = wxReplace(line, line.Mid(static_cast<size_t>(open), static_cast<size_t>(close - open + 1)), L"");
    }

    if (tourneyHeader(line))
    {
        processTnySumInfo(line, false);
        return;
    }
    bool isHeader = false;
    line = parseHeaderLine(line, isHeader);
    if (!isHeader)
        return;

    // Stored before the ID and the "OBSERVED " mark are taken off; processTableInfo adds the table
    // line to it.
    headerText = line;
    // The ID brings a colon of its own, and the splits below look for colons, so it has to go
    // first.
    if (has(line, "[AAMS ID:"))
    {
        const wxString id = wxGetBetween(line, L"[AAMS ID:", L"]", 0, 0);
        line = wxReplace(line, L"[AAMS ID:" + id + L"] ", L"");
    }
    wxString lower = line.Lower();

    // These must be caught before getGameType, which would accept "5 card omaha" as ordinary
    // Omaha. The texts are in lower case because they are compared with the lowered line.
    static const struct
    {
        const wchar_t* text;
        bool anyCase;
        const wchar_t* warning;
    } refused[] = {
        {L"5 card omaha", true, L"5 Card Omaha hands are not supported."},
        {L"6 card omaha", true, L"6 Card Omaha hands are not supported."},
        {L"split hold'em", true, L"Split Hold'em hands are not supported."},
        {L"deep water hold'em", true, L"Deep Water Hold'em hands are not supported."},
        {L"tempest hold'em", true, L"Tempest Hold'em hands are not supported."},
    };
    for (const auto& each : refused)
        if (lower.Contains(each.text))
        {
            onWarning(each.warning, false);
            reset();
            return;
        }

    heroPlayed = true;
    // The prefix is 9 characters long, space included. lower is made again because it has to match
    // the shortened line. heroPlayed makes processTableInfo decline the import later.
    if (startsWith(line, "OBSERVED "))
    {
        heroPlayed = false;
        line = line.Mid(9);
        lower = line.Lower();
    }
    // "Poker Hand #ring_123:" gives "123". Letters such as a leading "AF" stay and are tested
    // further down.
    const wxString number = wxReplace(wxGetBetween(line, L" #", L":", 0, 0), L"ring_", L"");
    const bool tournament = has(lower, "tournament");

    wxString gameText;
    wxString dateText;
    if (tournament)
    {
        // In a mixed tournament the first parentheses name the game being dealt. That name is
        // taken out of the line and put in place of the label, so that the rest of the code sees a
        // plain single game. Without such a name currentGame stays empty and the usual split below
        // applies.
        wxString currentGame;
        for (const wchar_t* label : {L" Mixed ", L" HORSE ", L" HOSE ", L" 8-Game "})
        {
            if (!line.Contains(label))
                continue;
            currentGame = wxGetBetween(line, L"(", L")", 0, 0);
            if (!currentGame.empty())
                line = wxReplace(line, L"(" + currentGame + L") ", L"");
            lower = line.Lower();
            if (!currentGame.empty())
            {
                gameText.clear();
                dateText = has(line, " - ") ? line.Mid(line.rfind(L" - ") + 3) : wxString();
                gameText = wxGetBetween(line, L", ", L" - " + dateText, 0, 0);
                const wxString mixed = wxString(label) + wxGetBetween(gameText, label, L" -", 0, 0);
                gameText = wxReplace(gameText, mixed, currentGame);
            }
            break;
        }
        const wxString tourneyNo = wxGetBetween(lower, L" tournament #", L",", 0, 0);
        // A tournament header can hold several " - ", so the date is what follows the last one.
        dateText = has(line, " - ") ? line.Mid(line.rfind(L" - ") + 3) : wxString();
        if (currentGame.empty())
            gameText = wxGetBetween(line, L", ", L" - " + dateText, 0, 0);
        bountyAmount = 0;
        setBuyinFee(after(line, L", "), L"+");
        tournamentNumber = tourneyNo;
    }
    else
    {
        gameText = wxGetBetween(line, L": ", L" -", 0, 0);
        dateText = after(line, L" - ");
    }
    // "($1/$2 USD)" has to become "($1/$2)", or the code would stay attached to the big blind.
    for (const wchar_t* code : {L" USD", L" EUR", L" GBP", L" INR"})
        gameText = wxReplace(gameText, code, L"");
    // Both stay 0 for tournaments and for limits that are neither no limit nor pot limit.
    stakeBigBlind = stakeSmallBlind = 0;

    if (!tournament)
    {
        // The last pair of parentheses holds the stakes, so parentheses earlier in the game text
        // do no harm.
        const int open = gameText.rfind('(') == wxString::npos ? -1 : static_cast<int>(gameText.rfind('('));
        const int shut = gameText.rfind(')') == wxString::npos ? -1 : static_cast<int>(gameText.rfind(')'));
        limitText = open >= 0 && shut > open ? gameText.Mid(open + 1, shut - open - 1) : wxString();
        if (has(limitText, ", "))
            limitText = after(limitText, L", ");
        // An empty number is how processTableInfo and calculateGGPokerRake recognise a cash game,
        // so the number of an earlier tournament must not survive.
        tournamentNumber.clear();
    }
    else
    {
        // The labels of mixed games are replaced together with their spaces, which can leave
        // "$1Omaha". The space is put back because the searches below expect one before the game.
        for (const wchar_t* game : {L"Hold'em", L"Omaha"})
        {
            const int at = wxFind(gameText, wxString(game), 1);
            if (at > 0 && gameText[static_cast<size_t>(at - 1)] != ' ')
                gameText = wxReplace(gameText, game, wxString(L" ") + game);
        }
        // A tournament limit has the form "buy-in+fee|blinds", for example "$5+$0.50|10/20", and
        // gets the limit kind at its end.
        limitText = buyinText + L"+" + feeText;
        if (has(line, "Freeroll") || has(line, "FPP"))
        {
            buyinText = feeText = L"$0";
            limitText = L"$0+$0";
        }
        wxString blinds = wxGetBetween(gameText, L"(", L")", 0, 0);
        // If the first parentheses hold no slash they are not the blinds: in "(Turbo) Level 1
        // (10/20)" the second pair is used.
        if (!has(blinds, "/"))
        {
            const size_t first = gameText.find('(');
            const size_t firstClose = first == wxString::npos ? wxString::npos : gameText.find(')', first);
            const size_t next = firstClose == wxString::npos ? wxString::npos : gameText.find('(', firstClose);
            const size_t nextClose = next == wxString::npos ? wxString::npos : gameText.find(')', next);
            if (next != wxString::npos && nextClose != wxString::npos && next > 0)
                blinds = gameText.Mid(next + 1, nextClose - next - 1);
        }
        limitText += L"|" + blinds;
    }

    // The searches from here on are case-sensitive and written in lower case.
    gameText = gameText.Lower();
    wxString suffix;
    if (!getGameType(gameText, suffix))
    {
        onWarning(L"Unrecognized game type: " + gameText, false);
        parseState = stateGameInfo;
        return;
    }

    if (!tournament)
    {
        if (!isRealMoney(limitText))
        {
            if (!startsWith(limitText, "/"))
                limitText = playMoneyMark + limitText;
            // "5/10" gets the mark before both numbers, so that each amount shows it is play
            // money.
            limitText = wxReplace(limitText, L"/", L"/" + playMoneyMark);
        }
    }
    else if (!has(gameText, "$") && !gameText.Contains(euroSign) && !gameText.Contains(rupeeSign) &&
             !gameText.Contains(yuanSign) && !has(gameText, "fpp") && !has(gameText, "freeroll"))
    {
        // No currency in the header: the buy-in is taken from the file name, where "$10 + $1.txt"
        // gives "$10+$1". Failing that, the amounts before the game are used and marked as play
        // money. Only the part of limitText before the bar is exchanged; the blinds stay.
        wxString b = wxGetBetween(getFileName(), L"$", L".txt", 0, 0);
        if (b.empty())
        {
            if (has(gameText, " hold'em"))
                b = before(gameText, L" hold'em");
            else if (has(gameText, " omaha"))
                b = before(gameText, L" omaha");
            b = wxReplace(b, L" + ", L"+");
            b = wxReplace(b, L"+", L"+" + playMoneyMark);
            b = playMoneyMark + b;
        }
        else
        {
            b = wxReplace(b, L" + ", L"+");
            b = L"$" + b;
        }
        gameText = b + L" " + gameText;
        limitText = b + L"|" + after(limitText, L"|");
    }

    wxString kind;
    if (has(gameText, "no limit") || has(gameText, "(nl "))
        kind = L" NL";
    else if (has(gameText, "pot limit"))
        kind = L" PL";

    capAmount = 0;
    if (!tournament && has(line, " Cap -"))
        capAmount = convertCurrencyToDollars(wxGetBetween(line, L" - ", L" Cap ", 0, 0));

    if (!kind.empty())
    {
        if (tournament)
            limitText += kind;
        else
        {
            // A cash limit is named by its big blind. "$0.05/$0.10" sets the stakes to 0.05 and
            // 0.10, and the text is then rebuilt from the big blind, its sign and the kind. A
            // third amount after another slash is dropped.
            const size_t slash = limitText.find('/');
            if (slash != wxString::npos)
            {
                wxString big = wxReplace(limitText.Mid(slash + 1), L".00", L"");
                if (has(big, "/"))
                    big = big.BeforeFirst('/');
                stakeBigBlind = convertCurrencyToDollars(big);
                auto recognised = [this](const wxString& c) {
                    return c == euroSign || c == rupeeSign || c == yuanSign || c == L"$";
                };
                const wxString c1 = limitText.Left(1);
                wxString c2 = limitText.Mid(slash + 1, 1);
                wxString sign;
                if (recognised(c2))
                    sign = c2;
                else if (recognised(c1) && !c2.empty() && isDigit(c2[0]))
                {
                    limitText = wxReplace(limitText, L"/" + c2, L"/" + c1 + c2);
                    c2 = limitText.Mid(slash + 1, 1);
                    if (recognised(c2))
                        sign = c2;
                }
                if (!sign.empty())
                {
                    // With "1/$2" the sign is first found behind the slash, and the small blind
                    // stays 0; checkLimitAfterBb treats such stakes as unusable.
                    const size_t at = limitText.find(sign);
                    if (at != wxString::npos && at < slash)
                        stakeSmallBlind =
                            convertCurrencyToDollars(wxReplace(limitText.Mid(at, slash - at), L".00", L""));
                }
                if (sign.empty())
                    sign = playMoneyMark;
                limitText =
                    wxReplace(CurrencyManager::getCurrencyString(stakeBigBlind, 2, sign, true), L".00", L"") + kind;
            }
            else
                limitText += kind;
        }
    }
    limitText += suffix;
    // Brings equal limits to one spelling: "$2.00" to "$2", "$.50" to "$0.50" and "1,000" to
    // "1000". forceUsingBlinds relies on the missing ".00".
    limitText = wxReplace(limitText, L".00", L"");
    limitText = wxReplace(limitText, L"$.", L"$0.");
    for (const wxString& sign : {euroSign, rupeeSign, yuanSign})
        limitText = wxReplace(limitText, sign + L".", sign + L"0.");
    limitText = wxReplace(limitText, L",", L"");
    gameKind = tournament ? L"Tournament" : L"Cash";

    dateText = wxReplace(trimmed(dateText), L"-", L"");
    const wxDateTime when = parseDateTime(dateText);
    if (!when.IsValid())
    {
        onError(L"Invalid date specified in hand history");
        parseState = stateGameInfo;
        return;
    }
    handTime = when;

    // The flags depend on how often this hand has been tried. deadBlindCount, the blind players
    // and betsExceededChips still hold what was read before this header, because resetHand comes
    // later.
    const int retry = onRetry(number);
    unsigned long long flags = 0;
    // The constant has to be 64 bits wide: bits 32 to 39 would not fit a 32-bit int.
    auto bit = [](int n) { return 1ull << n; };
    if (retry == 0 || retry == 2)
        flags = bit(9) | bit(32);
    else if (retry == 1)
        flags = bit(4) | bit(9) | bit(32);
    else if (retry == 3)
        flags = !tournament && deadBlindCount <= 1 ? bit(3) | bit(36) : bit(3);
    else
        flags = !tournament && deadBlindCount <= 1 ? bit(9) | bit(32) | bit(36) : bit(9) | bit(32);
    if (retry <= 2)
    {
        if (bigBlindPlayer != deadBlindPlayer)
            flags |= bit(37);
        if (betsExceededChips)
            flags |= bit(34);
    }
    if (startsWith(number, "AF"))
        flags |= bit(39);
    handFlags = flags;
    onHandBegin(number, handTime, handFlags);
    resetHand(number);
    parseState = stateTableInfo;
}

// Completes the limit and table name and passes them on. Lines that do not start with "Table" are
// skipped without changing the state, so the parser keeps waiting for the table line.
void GGPokerHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (!startsWith(line, "Table"))
        return;
    headerText += L"\n" + line;
    if (has(line, "'"))
    {
        // The name ends at a quote followed by a space, so an apostrophe inside survives: 'King's
        // Table' gives King's Table.
        const wxString rest = after(line, L"'");
        tableName = has(rest, "' ") ? before(rest, L"' ") : rest;
    }
    else
        tableName = before(line, L"' ");
    stealthTable = has(line, " (Stealth)");
    if (startsWith(tableName, "RushAndCash"))
    {
        // All these tables share one name, which is also the key of their rows in the rake table.
        tableName = L"RushAndCash";
        fastFold = true;
        limitText += L" FAST";
    }
    else if (fastFold)
        limitText += L" FAST";
    if (tournamentNumber.empty() && startsWith(handNumber, "AF"))
        limitText += L" AOF";
    maxSeats = 0;
    const int max = wxFind(line, L"-max", 0);
    if (max >= 0)
    {
        // Two characters before "-max" are enough for "10" as well as " 6". Tables of 9 or 10
        // seats get no mark in the limit, though maxSeats is still passed on.
        const int from = max >= 2 ? max - 2 : 0;
        maxSeats = wxGetAsInt(trimmed(line.Mid(static_cast<size_t>(from), static_cast<size_t>(max - from))), 10, 0);
        if (maxSeats >= 1 && maxSeats <= 8)
            limitText += wxString::Format(L" (%d max)", maxSeats);
    }
    if (fastFold)
    {
        // Runs after every mark has been added to the limit, so that the shared name tells stakes
        // and sizes apart, as in "RushAndCash $0.10 NL (6 max)".
        tableName += L" " + limitText;
        tableName = wxReplace(tableName, L" FAST", L"");
    }
    // 0 means that the line names no button, and no seat is reported then. If " is the " is there
    // but no number follows a "#", the value becomes -1 and the hand ends with an error.
    int button = 0;
    const int is = wxFind(line, L" is the ", 0);
    if (is >= 0)
    {
        const int hash = wxFindReverse(line, L"#", is);
        const wxString text = hash >= 0 ? line.Mid(static_cast<size_t>(hash + 1), static_cast<size_t>(is - hash - 1))
                                        : wxString();
        button = wxGetAsInt(text, 10, -1);
        if (button < 0 || button > 10)
        {
            onError(L"Invalid button value: " + line);
            parseState = stateGameInfo;
            return;
        }
    }
    onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, maxSeats);
    if (capAmount > 0.001)
        onSetCap(capAmount);
    if (button != 0)
        onSeatButton(button);
    parseState = statePlayers;
    if (!heroPlayed)
        shouldImport(false);
}
