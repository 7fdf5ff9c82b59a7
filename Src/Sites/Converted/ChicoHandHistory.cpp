/*
 * Reads hands of four skin names on top of the base parser and takes its own path only for hands
 * whose header begins with "Chico ". The header line sets isChicoSkin, and the section, action and
 * summary methods consult it before leaving a line to the base class. Pot collections and
 * cash-outs are held back while the summary is read, and are reported together at the "Hand ended
 * at" line.
 */
#include "Sites/Converted/ChicoHandHistory.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"

namespace
{
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

bool has(const wxString& text, const wxString& what)
{
    return text.find(what) != wxString::npos;
}

template <size_t N>
bool has(const wxString& text, const char (&what)[N])
{
    return wxFind(text, what, 0) >= 0;
}
}

ChicoHandHistory::ChicoHandHistory() : AdvancedPokerToolsHandHistory(SITE_ID, "Chico", "Chico Poker")
{
}

ChicoHandHistory::~ChicoHandHistory() = default;

const std::set<wxString>& ChicoHandHistory::chicoSkinNames()
{
    static const std::set<wxString> names = {"BetOnline", "Chico", "SportsBetting", "TigerGaming"};
    return names;
}

bool ChicoHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    for (const wxString& skin : chicoSkinNames())
        if (has(text, skin + " Hand #"))
            return true;
    return false;
}

void ChicoHandHistory::reset()
{
    AdvancedPokerToolsHandHistory::reset();
    isChicoSkin = false;
    collectedAmounts.clear();
    cashOuts.clear();
}

std::set<wxString> ChicoHandHistory::aptSkinNames()
{
    return chicoSkinNames();
}

void ChicoHandHistory::processGameInfo(const wxString& line)
{
    // Only a line with "Hand #" decides the skin; the other header lines leave the flag as it is.
    if (has(line, "Hand #"))
        isChicoSkin = line.StartsWith("Chico ");
    collectedAmounts.clear();
    cashOuts.clear();
    AdvancedPokerToolsHandHistory::processGameInfo(line);
}

bool ChicoHandHistory::isActionLine(const wxString& line)
{
    if (isChicoSkin && (has(line, " FLOP ***") || has(line, " TURN ***") || has(line, " RIVER ***")))
        return false;
    return AdvancedPokerToolsHandHistory::isActionLine(line);
}

void ChicoHandHistory::checkNextSection(const wxString& line)
{
    // A cash-out line can come before the summary heading. It closes the action first and is then
    // read as summary text itself, because it carries the amounts.
    if (isChicoSkin && section != Summary && has(line, " cashed out "))
    {
        section = Summary;
        onActionEnd();
        processSummary(line);
        return;
    }
    AdvancedPokerToolsHandHistory::checkNextSection(line);
}

void ChicoHandHistory::processSummary(const wxString& line)
{
    if (!isChicoSkin)
    {
        AdvancedPokerToolsHandHistory::processSummary(line);
        return;
    }
    if (has(line, "Total pot") && has(line, "Rake"))
    {
        totalPot = convertCurrencyToDollars(between(line, "Total pot ", " |"));
        rake = convertCurrencyToDollars(between(line, "Rake ", ""));
        return;
    }
    if (has(line, "cashed out"))
    {
        const wxString name = between(line, "", " cashed out");
        cashOuts[name] = {convertCurrencyToDollars(between(line, "for ", " |")),
                          convertCurrencyToDollars(between(line, "Fee ", ""))};
        return;
    }
    // The colon in the pattern keeps "Seat 1: " from matching seat 10.
    for (int seat = 1; seat <= 10; ++seat)
        if (line.StartsWith(wxString::Format("Seat %d: ", seat)))
        {
            // Winnings are counted from the "collected ... from pot" lines, so a winning seat line
            // adds nothing here.
            if (has(line, " won ") || has(line, " collected "))
                return;
            if (has(line, " showed ["))
            {
                // For "Seat 3: Hero (button) showed [Ah Kd]" the first cut gives "Hero (button)"
                // and the second "Hero".
                wxString name = between(line, ": ", " showed");
                if (has(name, " ("))
                    name = between(name, "", " (");
                onShowdown(name, extractCards(line), false);
            }
            return;
        }
    if (has(line, " collected ") && (has(line, " from pot") || has(line, " from main pot") || has(line, " from side pot")))
    {
        const wxString name = between(line, "", " collected");
        double amount = convertCurrencyToDollars(between(line, "collected ", " from pot"));
        // An amount under 0.001 is taken to mean that the ending did not fit, so the next one is
        // tried: main pot, then side pot.
        if (std::fabs(amount) < 0.001)
            amount = convertCurrencyToDollars(between(line, "collected ", " from main pot"));
        if (std::fabs(amount) < 0.001)
            amount = convertCurrencyToDollars(between(line, "collected ", " from side pot"));
        collectedAmounts[name].add(amount);
        return;
    }
    if (has(line, "Hand ended at"))
    {
        // A player who collected twice is reported twice, with index 0 and then 1, and all winners
        // go out before the cash-out payouts.
        for (const auto& [name, amounts] : collectedAmounts)
            for (int i = 0; i < amounts.getCount(); ++i)
                onWinner(name, amounts[i], false, false, i);
        for (const auto& [name, cashOut] : cashOuts)
            onPayout(name, cashOut.first, cashOut.second);
        return;
    }
    AdvancedPokerToolsHandHistory::processGameInfo(line);
}
