// The summary of a GGPoker hand: cash-outs, winners and pots, shown cards, the pot line
// with rake and jackpot, and the tournament finishes written into hands.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core/StringFunctions.h"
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

namespace
{
bool wildcardStepWin(const wxString& line)
{
    // The whole line matches "* wins a '??? Step" (each "?" one character).
    const wxString tail = L" Step";
    if (!line.EndsWith(tail) || line.length() < tail.length() + 3 + 8)
        return false;
    const size_t mark = line.length() - tail.length() - 3 - 8;
    return line.Mid(mark, 8) == L" wins a '";
}
}

// Splits at the delimiter, where a backslash before it keeps it as plain text, and returns what
// follows the key in the first part containing it. For "Total pot $10 | Rake $0.50" and the key
// "Rake" this is " $0.50": the right end is trimmed, the left is not. A missing key gives an empty
// string.
wxString GGPokerHandHistory::getDelimitedTokens(const wxString& text, const wxString& key, wxChar delimiter)
{
    // Starts with one empty part so that back() is valid from the first character on.
    std::vector<wxString> parts(1);
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c == '\\' && i + 1 < text.length() && text[i + 1] == delimiter)
        {
            parts.back() += delimiter;
            ++i;
        }
        else if (c == delimiter)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    for (const wxString& part : parts)
    {
        const size_t at = part.find(key);
        if (at != wxString::npos)
            return trimmedRight(part.Mid(at + key.length()));
    }
    return wxString();
}

// The blocks below do not exclude each other: one line may feed the cash-outs, the winners and the
// seat or pot handling in turn. Collected amounts are buffered here and used later by the seat
// lines and the rake calculation.
void GGPokerHandHistory::processSummary(const wxString& input)
{
    if (input == L"Hand was run twice" || input == L"Hand was run two times" || input == L"Hand was run three times")
        return;
    const wxString line = fixCurrency(input);

    if (has(line, "cashed out the hand"))
    {
        const wxString name = before(line, L" cashed out");
        // "cashed out the hand for $12.50 | Cash Out Fee $0.13" splits into the amount paid and
        // the fee. Without the second part the fee is 0.
        const wxStringArray parts = wxTokenize(after(line, L"the hand for "), L"|", true);
        const double paid = parts.getCount() > 0 ? convertCurrencyToDollars(trimmedRight(parts[0])) : 0;
        const double fee = parts.getCount() > 1 ? convertCurrencyToDollars(trimmed(after(parts[1], L"Cash Out Fee "))) : 0;
        cashoutByPlayer[name] = paid;
        onPayout(name, paid, fee);
    }
    else if (has(line, "EV Cashout"))
    {
        const wxString name = wxGetBetween(line, L": ", L" ", 0, 0);
        const auto paid = cashoutByPlayer.find(name);
        if (paid != cashoutByPlayer.end())
        {
            const double ev = convertCurrencyToDollars(wxGetBetween(line, L"EV Cashout (", L")", 0, 0));
            // Just an EV amount above the cash-out already recorded is sent as a new payout,
            // followed by the player's buffered winnings. A player without a recorded cash-out is
            // passed over.
            if (ev > paid->second + 0.001)
            {
                onPayout(name, ev, 0);
                for (const winner_info& winner : bufferedWinners)
                    if (winner.name == name)
                    {
                        onWinner(name, winner.amount, false, false, -1);
                        break;
                    }
            }
        }
    }

    if (has(line, "collected"))
    {
        const wxString name = before(line, L" collected");
        const wxString rest = after(line, L"collected ");
        const double amount = has(rest, " ") ? convertCurrencyToDollars(rest.BeforeFirst(' ')) : 0;
        bool found = false;
        for (winner_info& winner : bufferedWinners)
            if (winner.name == name)
            {
                // Several pots won by one player are added up: 5 and then 3 leave one entry of 8.
                winner.amount += amount;
                found = true;
                break;
            }
        if (!found)
        {
            winner_info winner;
            winner.name = name;
            winner.amount = amount;
            bufferedWinners.add(winner);
        }
    }

    // A player's ": shows [" line is an action, so it is kept away from the seat handling.
    const bool seatLine = !has(line, ": shows [") && isSeatLine(line);
    if (seatLine)
        processSummarySeat(line);
    else if (startsWith(line, "Total "))
        processPotLine(line);
    else if (!(!endedHandNumber.empty() && line.Contains(endedHandNumber)) && isHandHeader(line))
    {
        // A header without the ended hand's number belongs to another hand. It is pushed as a line
        // of its own, with an empty line ahead of it to separate the two.
        pushLine(L"\n", false, false);
        pushLine(line, false, false);
    }

    // A shown hand's cards are read as its action line reads them.
    if (has(line, ": shows"))
        readAction(line);
    // Reported as a mucked hand with no cards. Other lines are offered to processTournamentFinish,
    // which drops those without its phrases.
    if (has(line, ": doesn't show hand"))
        onShowdown(before(line, L":"), Array<wxString>(), true);
    else
        processTournamentFinish(line);
}

// The line is taken by value because it may be rewritten, while asStood keeps the wording for the
// blind and muck tests. The results found in the line are ordered by position, which gives each
// its showdown number.
void GGPokerHandHistory::processSummarySeat(wxString line)
{
    flushBufferedTournamentSummaryPlaces();
    const wxString asStood = line;

    if (has(line, " showed ") && has(line, " and lost ") && !has(line, " and won "))
    {
        wxString name = wxGetBetween(line, L": ", L" showed ", 0, 0);
        if (has(name, "("))
        {
            const wxString remark = L" (" + wxGetBetween(name, L"(", L")", 0, 0) + L")";
            // A position remark is not part of the name: "Bob (button)" becomes "Bob", the form in
            // which the winners are stored.
            name = wxReplace(name, remark, L"");
        }
        for (const winner_info& winner : bufferedWinners)
            if (winner.name == name)
            {
                const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(limitText));
                // A seat can be listed as lost although it collected a pot. With 12 collected,
                // "and lost with" becomes "and won ($12.00) with", which the search for " and won
                // (" below then finds.
                line = wxReplace(line, L"lost", L"won (" + wxFormatMoney(winner.amount, 2, false, symbol) + L")");
                break;
            }
    }

    struct outcome
    {
        size_t at;
        double amount;
    };
    std::vector<outcome> outcomes;
    auto collect = [&](const wxString& marker) {
        size_t from = 0;
        while ((from = line.find(marker, from)) != wxString::npos)
        {
            const size_t start = from + marker.length();
            const size_t shut = line.find(')', start);
            outcomes.push_back({from, convertCurrencyToDollars(line.Mid(start, shut == wxString::npos
                                                                                       ? wxString::npos
                                                                                       : shut - start))});
            from = start;
        }
    };
    collect(L" and won (");
    // A fallback, so that a seat with "won" amounts is not counted again through its "collected"
    // wording.
    if (outcomes.empty())
        collect(L" collected (");
    // A loss is kept as 0 to hold its place in the order. The step of 9 is the length of " and
    // lost".
    for (size_t from = 0; (from = line.find(L" and lost", from)) != wxString::npos; from += 9)
        outcomes.push_back({from, 0});
    // Wins were gathered before losses, so sorting by position restores the order in the text: won
    // 5, lost, won 3 becomes 5, 0, 3.
    std::sort(outcomes.begin(), outcomes.end(), [](const outcome& a, const outcome& b) { return a.at < b.at; });

    const int seat = wxGetAsInt(wxGetBetween(line.Mid(5), L"", L":", 0, 0), 10, 0);
    // The name comes from the seat number rather than the text, so remarks in the line cannot
    // spoil it. A seat outside 1 to 10 gives an empty name.
    const wxString player = seat >= 1 && seat <= 10 ? seatNames[seat - 1] : wxString();

    // In an ante hand with at most one blind post, the blind nobody posted is reported with 0 for
    // the seat marked with it, so the position is still known.
    if (!anteText.empty() && blindPostCount <= 1)
    {
        if (bigBlindPosted < 0.001 && has(asStood, "(big blind)"))
            onBlindPostBig(player, 0, 0);
        else if (smallBlindPosted < 0.001 && has(asStood, "(small blind)"))
            onBlindPostSmall(player, 0, 0);
    }

    const size_t cards = line.find(L" [");
    if (cards != wxString::npos)
    {
        bool show = true;
        if (has(player, "["))
        {
            const size_t name = line.find(player);
            // When the name itself has a bracket, cards count as shown just if another " ["
            // follows the name.
            show = name != wxString::npos && line.find(L" [", name + player.length()) != wxString::npos;
        }
        if (show)
            onShowdown(player, extractCards(line), has(asStood, "mucked ["));
    }

    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        const double amount = outcomes[i].amount;
        if (amount <= 0.001)
            continue;
        const auto risk = cashoutRiskByPlayer.find(player);
        if (risk != cashoutRiskByPlayer.end())
        {
            // With 50 won and a risk of 8 the payout is 42, while onWinner still receives the full
            // 50.
            cashoutByPlayer[player] = amount - risk->second;
            onPayout(player, amount - risk->second, 0);
        }
        // The index numbers the showdown and applies just to hands with several; otherwise -1 is
        // passed. Losses are skipped above but still advance i, so 5, 0, 3 reports indexes 0 and
        // 2.
        onWinner(player, amount, false, false, multipleShowdowns ? static_cast<int>(i) : -1);
        winnersEmitted = true;
    }

    ++summarySeatCount;
    // Once as many seat lines were read as processSeat counted players, an empty line is pushed
    // instead of waiting for one in the text.
    if (summarySeatCount >= playerCount)
        pushLine(L"\n", false, false);
}

// Takes pot, rake and jackpot from the total line, with the Bingo amount added to the jackpot.
// Without a printed rake it is calculated, which relies on the winners buffered by processSummary.
// At the end potTotal is net of rake.
void GGPokerHandHistory::processPotLine(const wxString& line)
{
    rakeTotal = convertCurrencyToDollars(getDelimitedTokens(line, L"Rake", '|'));
    potTotal = convertCurrencyToDollars(getDelimitedTokens(line, L"Total pot", '|'));
    jackpotTotal = convertCurrencyToDollars(getDelimitedTokens(line, L"Jackpot", '|')) +
                   convertCurrencyToDollars(getDelimitedTokens(line, L"Bingo", '|'));
    if (has(line, " Rake"))
    {
        rakeTotal = convertCurrencyToDollars(after(line, L" Rake"));
        // If the text after " Rake" gives no amount, the part between the delimiters is tried
        // instead.
        if (rakeTotal <= 0.001)
            rakeTotal = convertCurrencyToDollars(getDelimitedTokens(line, L"Rake", '|'));
        if (jackpotTotal <= 0.001)
            jackpotTotal = convertCurrencyToDollars(getDelimitedTokens(line, L"Jackpot", '|'));
    }
    else
    {
        rakeTotal = calculateGGPokerRake();
        // Rounded to whole cents: 0.347 becomes 0.35.
        if (rakeTotal > 0.001)
            rakeTotal = std::round(rakeTotal * 100) / 100;
        double won = 0;
        for (const winner_info& winner : bufferedWinners)
            won += winner.amount;
        const double rest = potTotal - won;
        // A leftover of less than two cents is treated as rake: a pot of 10.00 with 9.99 won and
        // no calculated rake gives 0.01. Larger gaps are left alone.
        if (rest > 0.001 && rest < 0.02)
            rakeTotal += rest;
    }
    potTotal -= rakeTotal;
}

// Applies to tournament hands and ignores lines without one of the finishing phrases. Finishes and
// outright wins are buffered through appendPlace, while prize and entry wins complete a place
// buffered earlier.
void GGPokerHandHistory::processTournamentFinish(const wxString& line)
{
    if (tournamentNumber.empty())
        return;
    const bool stepWin = has(line, " wins a 'Step ") || wildcardStepWin(line);
    const bool moneyWin = has(line, " wins a '$");
    if (!has(line, " the tournament ") && !has(line, " wins an entry ") && !stepWin && !moneyWin)
        return;
    if (has(line, " finished the tournament in "))
    {
        wxString place = wxGetBetween(line, L" in ", L" place", 0, 0);
        // Drops the two-letter ending, so "3rd" gives "3" and "12th" gives "12".
        place = place.length() >= 2 ? place.Left(place.length() - 2) : wxString();
        wxString winnings = after(line, L"and received ");
        // The sentence's last character is cut, so "$25.00." becomes "$25.00".
        if (!winnings.empty())
            winnings = winnings.Left(winnings.length() - 1);
        appendPlace(before(line, L" finished"), place, fixCurrency(trimmed(winnings)), line);
    }
    else if (has(line, " wins the tournament"))
    {
        const wxString winnings = fixCurrency(trimmed(wxGetBetween(line, L"and receives ", L" - ", 0, 0)));
        const wxString name = before(line, L" wins");
        // The winner is credited with one bounty, provided the tournament has a bounty amount and
        // another finish is already buffered.
        if (tournamentFlags.Contains(TourneyDetect::TFLAG_BOUNTY) && bountyAmount > 0.001 &&
            bufferedPlaces.getCount() >= 1)
            onTnySumBounties(name, 1, true);
        appendPlace(name, L"1", winnings, line);
    }
    else if (has(line, " wins an entry ") || stepWin || moneyWin)
    {
        const wxString name = before(line, L" wins ");
        double winnings = moneyWin ? convertCurrencyToDollars(fixCurrency(trimmed(wxGetBetween(line, L" wins a '$", L" ", 0, 0))))
                                   : 0;
        int place = 0;
        bool found = false;
        for (tourney_place_info& record : bufferedPlaces)
            if (record.name == name)
            {
                // The place comes from the player's earlier finish. The winnings are taken over as
                // well, unless this line names a money prize itself.
                record.line = line;
                place = record.place;
                if (!moneyWin)
                    winnings = record.winnings;
                found = true;
            }
        if (has(line, "Step "))
        {
            addTournamentFlag(TourneyDetect::TFLAG_STEPS);
            addTournamentFlag(TourneyDetect::TFLAG_SNG);
            onTnySumTableTypeInfo(1, 9, L"N", tournamentFlags);
        }
        // Without an earlier finish for this player there is no place to give, so nothing is
        // reported.
        if (found)
            onTnySumPlace(name, place, winnings, true, 0, false);
    }
    else
        appendPlace(wxString(), L"0", wxString(), line);
}

// Buffers one finish. A place that is not a number is stored as 0, the default given to
// wxGetAsInt.
void GGPokerHandHistory::appendPlace(const wxString& name, const wxString& placeText, const wxString& winningsText,
                                     const wxString& line)
{
    tourney_place_info record;
    record.name = name;
    record.place = wxGetAsInt(placeText, 10, 0);
    record.winnings = convertCurrencyToDollars(winningsText);
    record.line = line;
    bufferedPlaces.add(record);
    // The first characters stand for the currencies: a buy-in of "P5" against winnings of "$20"
    // differs, so the buy-in is adjusted to the winnings. Both texts are tested for being empty
    // before their first character is read.
    if (!buyinText.empty() && !winningsText.empty() && buyinText[0] != winningsText[0] && !startsWith(buyinText, "SC"))
        fixBuyinCurrency(winningsText, false);
}
