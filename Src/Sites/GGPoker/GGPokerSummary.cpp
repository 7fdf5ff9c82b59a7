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

using namespace GGText;

namespace
{
bool wildcardStepWin(const wxString& line)
{
    // The whole line matches "* wins a '??? Step" (each "?" one character).
    const wxString tail = " Step";
    if (!line.EndsWith(tail) || line.length() < tail.length() + 3 + 8)
        return false;
    const size_t mark = line.length() - tail.length() - 3 - 8;
    return line.Mid(mark, 8) == " wins a '";
}
}

wxString GGPokerHandHistory::getDelimitedTokens(const wxString& text, const wxString& key, wxChar delimiter)
{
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

void GGPokerHandHistory::processSummary(const wxString& input)
{
    if (input == "Hand was run twice" || input == "Hand was run two times" || input == "Hand was run three times")
        return;
    const wxString line = fixCurrency(input);

    if (line.Contains("cashed out the hand"))
    {
        const wxString name = before(line, " cashed out");
        const wxStringArray parts = wxTokenize(after(line, "the hand for "), "|", true);
        const double paid = parts.getCount() > 0 ? convertCurrencyToDollars(trimmedRight(parts[0])) : 0;
        const double fee = parts.getCount() > 1 ? convertCurrencyToDollars(trimmed(after(parts[1], "Cash Out Fee "))) : 0;
        cashoutByPlayer[name] = paid;
        onPayout(name, paid, fee);
    }
    else if (line.Contains("EV Cashout"))
    {
        const wxString name = wxGetBetween(line, ": ", " ", 0, 0);
        const auto paid = cashoutByPlayer.find(name);
        if (paid != cashoutByPlayer.end())
        {
            const double ev = convertCurrencyToDollars(wxGetBetween(line, "EV Cashout (", ")", 0, 0));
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

    if (line.Contains("collected"))
    {
        const wxString name = before(line, " collected");
        const wxString rest = after(line, "collected ");
        const double amount = rest.Contains(" ") ? convertCurrencyToDollars(rest.BeforeFirst(' ')) : 0;
        bool found = false;
        for (winner_info& winner : bufferedWinners)
            if (winner.name == name)
            {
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

    bool seatLine = false;
    if (!line.Contains(": shows ["))
        for (int seat = 1; seat <= 10; ++seat)
            if (line.StartsWith(wxString::Format("Seat %d: ", seat)))
            {
                seatLine = true;
                break;
            }
    if (seatLine)
        processSummarySeat(line);
    else if (line.StartsWith("Total "))
        processPotLine(line);
    else if (!(!endedHandNumber.empty() && line.Contains(endedHandNumber)) && line.Lower().StartsWith("poker hand"))
    {
        pushLine("\n", false, false);
        pushLine(line, false, false);
    }

    if (line.Contains(": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
    }
    if (line.Contains(": doesn't show hand"))
        onShowdown(before(line, ":"), Array<wxString>(), true);
    else
        processTournamentFinish(line);
}

void GGPokerHandHistory::processSummarySeat(wxString line)
{
    flushBufferedTournamentSummaryPlaces();
    const wxString asStood = line;

    if (line.Contains(" showed ") && line.Contains(" and lost ") && !line.Contains(" and won "))
    {
        wxString name = wxGetBetween(line, ": ", " showed ", 0, 0);
        if (name.Contains("("))
        {
            const wxString remark = " (" + wxGetBetween(name, "(", ")", 0, 0) + ")";
            name = wxReplace(name, remark, "");
        }
        for (const winner_info& winner : bufferedWinners)
            if (winner.name == name)
            {
                const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(limitText));
                line = wxReplace(line, "lost", "won (" + wxFormatMoney(winner.amount, 2, false, symbol) + ")");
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
    collect(" and won (");
    if (outcomes.empty())
        collect(" collected (");
    for (size_t from = 0; (from = line.find(" and lost", from)) != wxString::npos; from += 9)
        outcomes.push_back({from, 0});
    std::sort(outcomes.begin(), outcomes.end(), [](const outcome& a, const outcome& b) { return a.at < b.at; });

    const int seat = wxGetAsInt(wxGetBetween(line.Mid(5), "", ":", 0, 0), 10, 0);
    const wxString player = seat >= 1 && seat <= 10 ? seatNames[seat - 1] : wxString();

    if (!anteText.empty() && blindPostCount <= 1)
    {
        if (bigBlindPosted < 0.001 && asStood.Contains("(big blind)"))
            onBlindPostBig(player, 0, 0);
        else if (smallBlindPosted < 0.001 && asStood.Contains("(small blind)"))
            onBlindPostSmall(player, 0, 0);
    }

    const size_t cards = line.find(" [");
    if (cards != wxString::npos)
    {
        bool show = true;
        if (player.Contains("["))
        {
            const size_t name = line.find(player);
            show = name != wxString::npos && line.find(" [", name + player.length()) != wxString::npos;
        }
        if (show)
            onShowdown(player, extractCards(line), asStood.Contains("mucked ["));
    }

    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        const double amount = outcomes[i].amount;
        if (amount <= 0.001)
            continue;
        const auto risk = cashoutRiskByPlayer.find(player);
        if (risk != cashoutRiskByPlayer.end())
        {
            cashoutByPlayer[player] = amount - risk->second;
            onPayout(player, amount - risk->second, 0);
        }
        onWinner(player, amount, false, false, multipleShowdowns ? static_cast<int>(i) : -1);
        winnersEmitted = true;
    }

    ++summarySeatCount;
    if (summarySeatCount >= playerCount)
        pushLine("\n", false, false);
}

void GGPokerHandHistory::processPotLine(const wxString& line)
{
    rakeTotal = convertCurrencyToDollars(getDelimitedTokens(line, "Rake", '|'));
    potTotal = convertCurrencyToDollars(getDelimitedTokens(line, "Total pot", '|'));
    jackpotTotal = convertCurrencyToDollars(getDelimitedTokens(line, "Jackpot", '|')) +
                   convertCurrencyToDollars(getDelimitedTokens(line, "Bingo", '|'));
    if (line.Contains(" Rake"))
    {
        rakeTotal = convertCurrencyToDollars(after(line, " Rake"));
        if (rakeTotal <= 0.001)
            rakeTotal = convertCurrencyToDollars(getDelimitedTokens(line, "Rake", '|'));
        if (jackpotTotal <= 0.001)
            jackpotTotal = convertCurrencyToDollars(getDelimitedTokens(line, "Jackpot", '|'));
    }
    else
    {
        rakeTotal = calculateGGPokerRake();
        if (rakeTotal > 0.001)
            rakeTotal = std::round(rakeTotal * 100) / 100;
        double won = 0;
        for (const winner_info& winner : bufferedWinners)
            won += winner.amount;
        const double rest = potTotal - won;
        if (rest > 0.001 && rest < 0.02)
            rakeTotal += rest;
    }
    potTotal -= rakeTotal;
}

void GGPokerHandHistory::processTournamentFinish(const wxString& line)
{
    if (tournamentNumber.empty())
        return;
    const bool stepWin = line.Contains(" wins a 'Step ") || wildcardStepWin(line);
    const bool moneyWin = line.Contains(" wins a '$");
    if (!line.Contains(" the tournament ") && !line.Contains(" wins an entry ") && !stepWin && !moneyWin)
        return;
    if (line.Contains(" finished the tournament in "))
    {
        wxString place = wxGetBetween(line, " in ", " place", 0, 0);
        place = place.length() >= 2 ? place.Left(place.length() - 2) : wxString();
        wxString winnings = after(line, "and received ");
        if (!winnings.empty())
            winnings = winnings.Left(winnings.length() - 1);
        appendPlace(before(line, " finished"), place, fixCurrency(trimmed(winnings)), line);
    }
    else if (line.Contains(" wins the tournament"))
    {
        const wxString winnings = fixCurrency(trimmed(wxGetBetween(line, "and receives ", " - ", 0, 0)));
        const wxString name = before(line, " wins");
        if (tournamentFlags.Contains(TourneyDetect::TFLAG_BOUNTY) && bountyAmount > 0.001 &&
            bufferedPlaces.getCount() >= 1)
            onTnySumBounties(name, 1, true);
        appendPlace(name, "1", winnings, line);
    }
    else if (line.Contains(" wins an entry ") || stepWin || moneyWin)
    {
        const wxString name = before(line, " wins ");
        double winnings = moneyWin ? convertCurrencyToDollars(fixCurrency(trimmed(wxGetBetween(line, " wins a '$", " ", 0, 0))))
                                   : 0;
        int place = 0;
        bool found = false;
        for (tourney_place_info& record : bufferedPlaces)
            if (record.name == name)
            {
                record.line = line;
                place = record.place;
                if (!moneyWin)
                    winnings = record.winnings;
                found = true;
            }
        if (line.Contains("Step "))
        {
            addTournamentFlag(TourneyDetect::TFLAG_STEPS);
            addTournamentFlag(TourneyDetect::TFLAG_SNG);
            onTnySumTableTypeInfo(1, 9, "N", tournamentFlags);
        }
        if (found)
            onTnySumPlace(name, place, winnings, true, 0, false);
    }
    else
        appendPlace(wxString(), "0", wxString(), line);
}

void GGPokerHandHistory::appendPlace(const wxString& name, const wxString& placeText, const wxString& winningsText,
                                     const wxString& line)
{
    tourney_place_info record;
    record.name = name;
    record.place = wxGetAsInt(placeText, 10, 0);
    record.winnings = convertCurrencyToDollars(winningsText);
    record.line = line;
    bufferedPlaces.add(record);
    if (!buyinText.empty() && !winningsText.empty() && buyinText[0] != winningsText[0] && !buyinText.StartsWith("SC"))
        fixBuyinCurrency(winningsText, false);
}
