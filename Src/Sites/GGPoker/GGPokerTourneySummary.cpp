// GGPoker tournament summaries: the header, the details (dates, entrants, prize pool,
// buy-in and bounty), the result lines, and the reporting of the places.

#include <algorithm>
#include <cmath>
#include <set>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"
#include "Sites/GGPoker/GGPokerServices.h"
#include "Sites/GGPoker/GGPokerText.h"
#include "Sites/PokerStars/PokerStarsText.h"

using namespace GGText;
using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

namespace
{
constexpr int kStatusInfo = 1;
}

void GGPokerHandHistory::processTnySumInfo(wxString line, bool flag)
{
    if (!tourneyHeader(line))
        return;
    if (line.Contains(euroSign))
        dollarIsEuro = true;
    tnyPlayerCount = 0;
    tnySumPrizePool = tnySumPrizeTotal = 0;
    tournamentFlags.clear();
    tnySumDateText.clear();
    bufferedPlaces = {};
    heroPlace = -1;
    spinAndGold = has(line, "Spin & Gold ") || has(line, "Spin&Gold");
    line = wxReplace(line, L",\"", L", \"");
    tournamentNumber = wxGetBetween(line, L"#", L", ", 0, 0);
    if (tournamentNumber.empty())
        return;
    onTnySumBegin(tournamentNumber, false, false, flag, true, false);
    wxString suffix;
    if (!getGameType(line, suffix))
    {
        onWarning(L"Unrecognized game type: " + line, false);
        parseState = stateGameInfo;
        return;
    }
    static const struct
    {
        const wchar_t* marker;
        const wchar_t* name;
    } limits[] = {{L", No Limit", L"No Limit"}, {L", Pot Limit", L"Pot Limit"}, {L", Limit", L"Limit"},
                  {L" No Limit", L"No Limit"},  {L" Pot Limit", L"Pot Limit"},  {L" Limit", L"Limit"},
                  {L"(NL ", L"No Limit"}};
    for (const auto& each : limits)
        if (line.Contains(each.marker))
        {
            onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(each.name), gameName);
            break;
        }
    parseState = stateTnySumBuyin;
}

void GGPokerHandHistory::processTnySumBuyin(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (has(line, "Rs. ") || line.Contains(rupeeSign) || has(line, "IST ["))
        rupeeHand = true;

    if (startsWith(line, " ") || startsWith(line, "1:") || (!line.empty() && line[0] == wxUniChar(0x00A0)) ||
        startsWith(line, "There are no personal statistics") || has(line, ": Hero,"))
    {
        if (!tnySumDateText.empty())
        {
            const wxDateTime when = parseDateTime(tnySumDateText);
            if (when.IsValid())
            {
                onTnySumWhen(when, when);
                handTime = when;
            }
        }
        tnySumDateText.clear();
        parseState = stateTnySumPlace;
        processTnySumPlace(line);
        return;
    }

    if (startsWith(line, "Tournament started"))
    {
        tnySumDateText = after(line, L"started ");
        onTnySumPrizePool(tnySumPrizePool);
    }
    else if (startsWith(line, "Tournament finished") || startsWith(line, "Tournament is still in progress"))
    {
        const bool finished = startsWith(line, "Tournament finished");
        wxString endText;
        if (finished)
        {
            if (has(line, "["))
            {
                endText = wxGetBetween(line, L"[", L"]", 0, 0);
                if (endText.empty())
                    endText = wxGetBetween(line, L"finished", L"[", 0, 0);
            }
            else
            {
                endText = has(line, "finished ") ? after(line, L"finished ") : line.Mid(8);
                endText = wxReplace(endText, L" -", L"");
            }
        }
        if (!tnySumDateText.empty())
        {
            const wxDateTime start = parseDateTime(tnySumDateText);
            const wxDateTime end = finished ? parseDateTime(trimmed(endText)) : start;
            if (start.IsValid() && end.IsValid())
            {
                onTnySumWhen(start, end);
                handTime = end;
            }
            if (tnyPlayerCount == 0)
            {
                onTnySumEnd();
                onWarning(L"Truncated summary data", false);
                parseState = stateGameInfo;
                return;
            }
            tnySumDateText.clear();
        }
    }
    else if (line == L"Super Satellite")
        tournamentFlags += TourneyDetect::TFLAG_SATELLITE;
    else if (line.Lower().EndsWith(L" players"))
    {
        tnyPlayerCount = wxGetAsInt(line.BeforeFirst(' '), 10, 0);
        onTnySumPlayerCount(tnyPlayerCount);
        // The count comes from the file: a damaged one must not reserve gigabytes. The
        // list grows as results arrive.
        const int room = std::min(std::max(tnyPlayerCount, 10), MAX_PLACES_RESERVED);
        bufferedPlaces.allocate(0, room);
        setTableTypeInfo();
    }
    else if (startsWith(line, "Total Prize Pool:"))
    {
        wxString pool = wxGetBetween(line, L"Pool: ", L" ", 0, 0);
        if (pool.empty())
            pool = after(line, L"Pool: ");
        if (has(line, "Stadium Series"))
            tournamentFlags += TourneyDetect::TFLAG_SATELLITE;
        if (!pool.empty())
        {
            pool = fixCurrency(pool);
            const double p = convertCurrencyToDollars(pool);
            tnySumPrizePool = tnySumPrizeTotal = p;
            const double b = convertCurrencyToDollars(buyinText);
            const int n = tnyPlayerCount;
            const double t = n * b;
            if (t - p > 0.001 && n >= 4 && p > b && !tournamentFlags.Contains(TourneyDetect::TFLAG_BOUNTY) &&
                !spinAndGold)
            {
                bountyAmount = (t - p) / n;
                const wxString sign = feeText.empty() ? wxString() : wxString(feeText[0]);
                buyinText = wxString::Format(L"%s%.2f", sign, b - bountyAmount);
                onTnySumBuyin(buyinText, feeText, false);
                onTnySumBounty(bountyAmount);
                tournamentFlags += TourneyDetect::TFLAG_BOUNTY;
                setTableTypeInfo();
            }
            if (n == 3)
                setTableTypeInfo();
        }
    }

    if (has(line, "Target Tournament "))
    {
        wxString buyin;
        wxString fee;
        wxString currency;
        if (extractBuyinRakeCurr(line, buyin, fee, currency, wxString()))
        {
            tnySumBuyin = convertCurrencyToDollars(buyin);
            tnySumFee = convertCurrencyToDollars(fee);
        }
        else
            tnySumBuyin = tnySumFee = 0;
    }
    else if (startsWith(line, "Freeroll") || has(line, "FPP"))
    {
        buyinText = feeText = L"$0";
        onTnySumBuyin(L"$0", L"$0", false);
    }
    else if (line.Lower().StartsWith(L"buy-in"))
    {
        wxString t = after(line, L":");
        if (has(t, "Rs. "))
        {
            rupeeHand = true;
            t = fixCurrency(t);
        }
        if (previousLine.Contains(euroSign))
            t = wxReplace(t, L"$", euroSign);
        t = wxReplace(t, L"$0.047+$0.003", L"$0.05+$0.00");
        t = wxReplace(t, L"$0.125+$0.02+$0.105", L"$0.13+$0.02+$0.10");
        setBuyinFee(t, L"+");
        if (has(feeText, "/"))
        {
            onTnySumBounty(convertCurrencyToDollars(feeText.BeforeFirst('/')));
            tournamentFlags += TourneyDetect::TFLAG_BOUNTY;
            feeText = feeText.AfterFirst('/');
        }
        if (!buyinText.empty() && buyinText.Left(1).IsNumber())
        {
            buyinText = playMoneyMark + buyinText;
            feeText = playMoneyMark + feeText;
        }
        onTnySumBuyin(buyinText, feeText, false);
        if (bountyAmount > 0.001)
            onTnySumBounty(bountyAmount);
    }
}

bool GGPokerHandHistory::extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& fee,
                                              wxString& currency, wxString label)
{
    (void)label;
    if (endsWith(line, "FPP"))
    {
        buyin = fee = L"$0";
        return true;
    }
    int at = -1;
    for (const wxString& sign : {wxString(L"$"), euroSign, rupeeSign, yuanSign})
    {
        at = wxFind(line, L"Buy-in: " + sign, 0);
        if (at >= 0)
        {
            currency = sign;
            break;
        }
    }
    if (at < 0)
        return false;
    // From the blank before the currency mark.
    wxString text = line.Mid(static_cast<size_t>(at) + 7);
    const int slashes = countOf(text, '/');
    if (slashes == 2)
    {
        const wxString bounty = wxGetBetween(text, L"/", L"/", 0, 0);
        fee = wxString::Format(L"$%.2f", convertCurrencyToDollars(text.AfterLast('/')));
        buyin = text.BeforeFirst('/');
        bountyAmount = convertCurrencyToDollars(bounty);
        onTnySumBounty(bountyAmount);
        tournamentFlags += TourneyDetect::TFLAG_BOUNTY;
    }
    else if (slashes >= 1)
    {
        fee = text.AfterFirst('/').BeforeFirst(' ');
        buyin = trimmed(text.BeforeFirst('/'));
    }
    else
        buyin = text;
    auto dropCode = [](wxString& value) {
        const wxString trimmedValue = trimmedRight(value);
        const size_t blank = trimmedValue.rfind(' ');
        if (blank == wxString::npos)
            return;
        const wxString word = trimmedValue.Mid(blank + 1);
        if (word.length() == 3 && !CurrencyManager::getCurrencyFromCurrency(word).empty())
            value = trimmedValue.Left(blank);
    };
    dropCode(buyin);
    dropCode(fee);
    return true;
}

bool GGPokerHandHistory::summarySuffix(const wxString& line)
{
    if (startsWith(line, "You made ") && has(line, "re-entries"))
    {
        const int n = wxGetAsInt(wxGetBetween(line, L"You made ", L" re-entries", 0, 0), 10, 0);
        onTnySumRebuys(L"Hero", n,
                       n * (convertCurrencyToDollars(buyinText) + convertCurrencyToDollars(feeText) + bountyAmount), 0.0,
                       false);
    }
    if (startsWith(line, "You finished"))
    {
        const wxString placeText = wxGetBetween(line, L" in ", L" place", 0, 0);
        if (placeText.length() > 2)
        {
            const int place = wxGetAsInt(placeText.Left(placeText.length() - 2), 10, 0);
            if (place > 0)
                heroPlace = place - 1;
        }
        return true;
    }
    if (startsWith(line, "You collected") && has(line, "bounties"))
    {
        addTournamentFlag(TourneyDetect::TFLAG_BOUNTY);
        const wxString count = wxGetBetween(line, L"collected ", L" bounties", 0, 0);
        // A hero place beyond the results read names nobody: no bounty is reported then.
        if (!count.empty() && heroPlace >= 0 && heroPlace < bufferedPlaces.getCount())
        {
            onTnySumBounties(bufferedPlaces[heroPlace].name, wxGetAsInt(count, 10, 0), false);
            onTnySumEnd();
        }
        else if (!count.empty() && heroPlace != -1)
            onTnySumEnd();
        return true;
    }
    if (startsWith(previousLine, "You finished"))
        m_lines += L"\n";
    return false;
}

void GGPokerHandHistory::processTnySumPlace(const wxString& line)
{
    if (summarySuffix(line) || !verifyLine(line, false))
        return;
    auto recordFor = [](const wxString& name, int place, double winnings, bool ticket) {
        tourney_place_info record;
        record.name = name;
        record.place = place;
        record.winnings = winnings;
        record.ticketWon = ticket;
        return record;
    };

    if (!line.empty() && has(line, ":") && has(line, ",") && endsWith(line, "Entry"))
    {
        const wxString name = wxGetBetween(line, L": ", L",", 0, 0);
        tnySumPlaceText = name;
        const double winnings = convertCurrencyToDollars(wxGetBetween(line, L", ", L" Entry", 0, 0));
        const wxString placeText = before(line, L" :");
        wxString digits;
        for (wxUniChar c : placeText)
        {
            if (!wxIsxdigit(c))
                break;
            digits += c;
        }
        if (!digits.empty())
        {
            bufferedPlaces.add(recordFor(name, wxGetAsInt(digits, 10, 0), winnings, true));
            return;
        }
    }
    else if (has(line, ":") && has(line, ","))
        tnySumPlaceText = wxGetBetween(line, L": ", L",", 0, 0);
    else if (heroPlace != -1 && !tnySumPlaceText.empty() &&
             (startsWith(line, "You received a total") || has(line, "and received a total of") ||
              has(line, "have advanced to")))
    {
        const size_t of = line.rfind(L"of ");
        const size_t dot = line.rfind('.');
        wxString amountText;
        if (of != wxString::npos && dot != wxString::npos && dot > of + 3)
            amountText = line.Mid(of + 3, dot - of - 3);
        const double winnings = convertCurrencyToDollars(amountText);
        TourneyDetect::registerBountyFromTourneySummary(SITE_ID,
                                                       tournamentNumber, tnySumPlaceText, winnings, 0.0);
        bufferedPlaces.add(recordFor(tnySumPlaceText, heroPlace + 1, winnings, has(line, "have advanced to")));
    }

    // General result line.
    const wxString placeText = trimmed(before(line, L":"));
    wxString w = line;
    if (endsWith(w, ")") && has(w, "("))
        w = w.BeforeLast('(');
    w = trimmedRight(fixCurrency(w));
    const int c = wxFind(w, L": ", 0);
    const int o = has(w, "(") ? static_cast<int>(w.rfind('(')) : static_cast<int>(w.length()) - 1;
    if (c < 0 || o < 0 || o - c - 3 <= 0)
        return;
    wxString name = w.Mid(static_cast<size_t>(c + 2), static_cast<size_t>(o - c - 3));

    if (endsWith(name, "]"))
    {
        const int k = wxGetAsInt(wxGetBetweenReverse(name, L" [", L"]", 0, 0), 10, 0);
        if (k >= 1 && k <= 50)
        {
            name = before(name, L" [");
            double price = convertCurrencyToDollars(buyinText) + convertCurrencyToDollars(feeText);
            if (tournamentFlags.Contains(TourneyDetect::TFLAG_BOUNTY))
                price += bountyAmount;
            onTnySumRebuy(price);
            onTnySumAddon(price);
            onTnySumRebuys(name, 1, price, 0.0, false);
            if (!tournamentFlags.Contains(TourneyDetect::TFLAG_RE_ENTRY))
            {
                tournamentFlags += TourneyDetect::TFLAG_RE_ENTRY;
                setTableTypeInfo();
                onTnySumForceUpdate(true);
            }
        }
    }
    {
        const size_t nameAt = w.find(name, static_cast<size_t>(c));
        const wxString r = nameAt == wxString::npos ? wxString() : w.Mid(nameAt + name.length());
        int extra = countOf(r, ')') - countOf(r, '(');
        while (extra-- > 0 && has(name, "("))
            name = trimmedRight(name.BeforeLast('('));
    }
    if (endsWith(name, ", "))
        name = name.Left(name.length() - 2);

    wxString a = wxGetBetweenReverse(w, L", ", L" (", 0, 0);
    auto hasMoney = [this](const wxString& text) {
        return has(text, "$") || text.Contains(euroSign) || text.Contains(rupeeSign) || text.Contains(yuanSign) ||
               has(text, "SC");
    };
    if (a.empty())
    {
        if (hasMoney(w))
        {
            a = lastWord(w);
            if (a.empty())
                a = after(w, L", ");
            if (!hasMoney(a))
                a.clear();
        }
        else if (endsWith(w, "FPP") && startsWith(buyinText, "SC"))
            a = L"SC" + wxGetBetween(w, L", ", L" FPP", 0, 0);
        else
        {
            const wxString word = wxReplace(lastWord(w), L",", L"");
            if (word.IsNumber())
                a = word;
        }
    }

    bool ticket = false;
    if (has(line, "qualified for the target tournament"))
    {
        const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(a));
        a = wxString::Format(L"%s%f", symbol, convertCurrencyToDollars(a) + tnySumBuyin + tnySumFee);
        ticket = true;
    }
    else if (has(line, "Tournament Ticket"))
    {
        if ((has(line, "Fast Track Step") || has(line, " Satellite)")) && has(line, "- $"))
        {
            a = wxReplace(wxGetBetween(line, L"- $", L")", 0, 0), L"Satellite", L"");
            ticket = false;
        }
        else
        {
            ticket = after(line, L",").Contains(L"Step ");
            if (ticket && !tournamentFlags.Contains(TourneyDetect::TFLAG_STEPS))
            {
                tournamentFlags += TourneyDetect::TFLAG_STEPS;
                setTableTypeInfo();
            }
        }
    }
    else
    {
        if (has(line, "Series Ticket") && has(line, "), $"))
            a = wxGetBetween(line, L"), $", L" ", 0, 0);
        else if (has(line, "still playing"))
            a = wxReplace(a, L"playing", L"");
        else
            tnySumPrizeTotal -= convertCurrencyToDollars(a);
        ticket = false;
    }

    wxString digits = placeText;
    while (!digits.empty() && !isDigit(digits.Last()))
        digits.RemoveLast();
    const int place = wxGetAsInt(digits, 10, 0);
    a = trimmed(a);
    const double v = convertCurrencyToDollars(a);
    if (!isRealMoney(a) && !startsWith(a, "SC"))
    {
        if (isRealMoney(buyinText))
            a = wxString(buyinText[0]) + a;
        else if (startsWith(buyinText, "SC"))
            a = L"SC" + a;
        else
            a.clear();
    }
    if (!buyinText.empty() && !a.empty() && buyinText[0] != a[0] && !has(buyinText, "SC"))
        fixBuyinCurrency(a, true);
    if (v == 0 && has(line, ","))
    {
        const size_t comma = line.rfind(',');
        if (line.length() - comma - 1 >= 4)
            ticket = !endsWith(line, "FPP");
    }
    tourney_place_info record;
    if (endsWith(line, "still playing"))
        record = recordFor(name, 0, 0, ticket);
    else
        record = recordFor(name, place, v, ticket);
    if (has(record.name, ", $"))
        record.name = before(record.name, L", $");
    // "6th : Eve, still playing" names Eve: what the name reading keeps of the remark is
    // no part of the name.
    if (endsWith(line, "still playing") && has(record.name, ", "))
        record.name = record.name.BeforeLast(',');
    bufferedPlaces.add(record);
    if (record.place >= 1000 && record.place % 1000 == 0)
        GGPokerServices::statusMessage(kStatusInfo,
                                       wxString::Format(L"\t\t\t%d players read - initial pass", record.place));
}

void GGPokerHandHistory::processBufferedTournamentSummaryPlaces()
{
    const int count = bufferedPlaces.getCount();
    if (count > 0 && tnySumBuyin > 0.001)
    {
        double r = tnySumPrizeTotal;
        if (r < 0.001)
            r = convertCurrencyToDollars(buyinText) * count;
        double s = 0;
        double firstWinnings = 0;
        int lastPaid = -1;
        for (int i = 0; i < count; ++i)
        {
            s += bufferedPlaces[i].winnings;
            if (bufferedPlaces[i].place == 1)
                firstWinnings = bufferedPlaces[i].winnings;
            if (bufferedPlaces[i].winnings > 0.001)
                lastPaid = i;
        }
        bool seats = firstWinnings < 0.001;
        if (lastPaid >= 0)
        {
            double beforePaid = 0;
            for (int i = 0; i < lastPaid; ++i)
                beforePaid += bufferedPlaces[i].winnings;
            if (beforePaid < 0.001)
                s = 0;
        }
        r -= s;
        if (r <= 0.001)
            seats = false;
        const double seatValue = tnySumBuyin + tnySumFee;
        long long k = 0;
        if (seats && seatValue > 0.001)
        {
            // As many seats as the rest pays for, counted without a loop: a damaged prize
            // total must not keep the import busy.
            k = static_cast<long long>(std::ceil((r - 0.001) / seatValue));
            if (k < 0)
                k = 0;
            if (std::abs(r - static_cast<double>(k) * seatValue) >= 0.001)
                seats = false;
        }
        else
            seats = false;
        if (seats)
        {
            // Place j's seat goes to the first unpaid record of that place.
            std::set<int> given;
            for (tourney_place_info& record : bufferedPlaces)
                if (record.place >= 1 && record.place <= k && record.winnings < 0.001 && !given.count(record.place))
                {
                    given.insert(record.place);
                    record.winnings = seatValue;
                    record.ticketWon = true;
                }
        }
    }
    const bool bountySng =
        tournamentFlags.Contains(TourneyDetect::TFLAG_BOUNTY) && count >= 2 && tnyPlayerCount <= 10;
    const bool satellite = tournamentFlags.Contains(TourneyDetect::TFLAG_SATELLITE);
    for (int i = 0; i < count; ++i)
    {
        if (i >= 1000 && i % 1000 == 0)
            GGPokerServices::statusMessage(kStatusInfo, wxString::Format(L"\t\t\t%d players read - updating finishes", i));
        tourney_place_info& record = bufferedPlaces[i];
        if (record.place == 0 && std::abs(record.winnings - bufferedPlaces[0].winnings) < 0.001)
        {
            if (record.winnings > 0.001)
                record.place = 1;
            else
                record.ticketWon = false;
        }
        if (bountySng)
            onTnySumPlace(record.name, record.place, record.winnings, record.ticketWon,
                          static_cast<int>(record.bountiesWon), true);
        else
            onTnySumPlace(record.name, record.place, record.winnings, record.ticketWon, 0, satellite);
    }
}

void GGPokerHandHistory::flushBufferedTournamentSummaryPlaces()
{
    const int count = bufferedPlaces.getCount();
    if (count > 2)
    {
        int first = -1;
        for (int i = 0; i < count; ++i)
            if (bufferedPlaces[i].place == 1)
            {
                first = i;
                break;
            }
        if (first >= 0 && !bufferedPlaces[first].line.empty())
        {
            const wxString prize = after(bufferedPlaces[first].line, L"wins a ");
            if (!prize.empty())
                for (int i = 0; i < count; ++i)
                    if (i != first && has(bufferedPlaces[i].line, "wins a") &&
                        after(bufferedPlaces[i].line, L"wins a ") == prize)
                        bufferedPlaces[i].place = 1;
        }
    }
    for (const tourney_place_info& record : bufferedPlaces)
    {
        onTnySumPlace(record.name, record.place, record.winnings, record.ticketWon, 0, false);
        if (record.rebuyCount != 0)
            onTnySumRebuys(record.name, record.rebuyCount, record.rebuyAmount, 0.0, false);
    }
    bufferedPlaces = {};
    heroPlace = -1;
}

void GGPokerHandHistory::fixBuyinCurrency(const wxString& amount, bool summary)
{
    const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(amount));
    if (symbol.empty())
        return;
    if (!buyinText.empty())
        buyinText = symbol + buyinText.Mid(1);
    if (!feeText.empty())
        feeText = symbol + feeText.Mid(1);
    if (summary)
        onTnySumBuyin(buyinText, feeText, true);
    else
    {
        limitText = buyinText + L"+" + feeText + L"|" + after(limitText, L"|");
        onHandLimit(limitText);
    }
}
