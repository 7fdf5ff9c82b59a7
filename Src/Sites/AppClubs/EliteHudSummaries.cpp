// Tournament summaries of the app-club text, the buy-in of tournament hand headers and the
// re-buy lines.
#include "Sites/AppClubs/EliteHudHandHistory.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace
{
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double amount(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

wxString strip(const wxString& text)
{
    wxString out = text;
    out.Trim(true).Trim(false);
    return out;
}

bool has(const wxString& text, const wxString& what)
{
    return text.find(what) != wxString::npos;
}

size_t countOf(const wxString& text, wxUniChar c)
{
    size_t n = 0;
    for (wxUniChar x : text)
        if (x == c)
            ++n;
    return n;
}

// The buy-in and fee pairs whose pool may fall short of players times buy-in without a
// bounty being taken from it.
const char* const kBountyExempt[][2] = {{"$0.91", "$0.09"},   {"$2.73", "$0.27"},   {"$6.44", "$0.56"},
                                        {"$13.95", "$1.05"},  {"$28.05", "$1.95"},  {"$56.70", "$3.30"},
                                        {"$94.50", "$5.50"}};
}

// Both sides are lowered, and the text may stand anywhere in the line, not just at its start.
bool EliteHudHandHistory::tourneyHeader(const wxString& line) const
{
    return has(line.Lower(), m_headerWord.Lower() + wxS(" tournament #"));
}

// Starts a tournament summary from its first line. State of the previous one is cleared before the
// number is checked, so a line without a number leaves the buffers empty and m_state as it was.
void EliteHudHandHistory::processTnySumInfo(const wxString& line, bool flag)
{
    m_tnyPlayerCount = 0;
    m_prizePool = m_prizePoolLeft = 0;
    m_tourneyFlags.clear();
    m_tnyStartText.clear();
    m_bufferedPlaces.clear();
    m_currentPlaceIndex = -1;
    m_tourneyNumber = between(line, wxS("#"), wxS(","));
    if (m_tourneyNumber.empty())
        return;
    onTnySumBegin(m_tourneyNumber, false, false, flag, true, false);
    wxString suffix;
    if (!getGameType(line, suffix))
    {
        // The summary has already been announced by onTnySumBegin at this point; returning to
        // StateHeader keeps its remaining lines from being read as buy-in data.
        onWarning("Unrecognized game type: " + line, false);
        m_state = StateHeader;
        return;
    }
    wxString kind;
    // The leading comma keeps the three kinds apart: ", No Limit" does not contain ", Limit".
    if (has(line, wxS(", No Limit")))
        kind = wxS("No Limit");
    else if (has(line, wxS(", Pot Limit")))
        kind = wxS("Pot Limit");
    else if (has(line, wxS(", Limit")))
        kind = wxS("Limit");
    if (!kind.empty())
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(kind), m_gameName);
    m_state = StateTnySumBuyin;
}

// Reads the lines between the summary's first line and the list of places. The player count must
// come before the prize pool and the finish line, because both depend on it.
void EliteHudHandHistory::processTnySumBuyin(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    // An indented line or "1:" opens the list of places, and so does the notice that there are no
    // statistics.
    if (line.StartsWith(wxS(" ")) || line.StartsWith(wxS("1:")) || line.StartsWith(wxString(wxUniChar(0xA0))) ||
        line.StartsWith(wxS("There are no personal statistics")))
    {
        // The start text is still set only if no finish line used it up, so the start then serves
        // as the end as well.
        if (!m_tnyStartText.empty())
        {
            m_handDate = Time::ParseAsUTC(strip(m_tnyStartText));
            onTnySumWhen(m_handDate, m_handDate);
            m_tnyStartText.clear();
        }
        m_state = StateTnySumPlaces;
        // This line may already hold the first place, so it is passed on after the state change.
        processTnySumPlace(line);
        return;
    }
    // Handles a line in which added money, start and finish run together. It returns early, so
    // neither the single-line cases below nor the tail see it.
    if (has(line, wxS("added to the prize pool")) && has(line, wxS("Tournament started")) && has(line, wxS("Tournament finished")))
    {
        // The longer form of the word has to be part of the search text if the line uses it, or
        // the text between the two marks would not be found.
        wxString word = m_headerWord.Lower();
        const wxString lower = line.Lower();
        if (has(lower, word + wxS(".pokermaster")))
            word += wxS(".pokermaster");
        const wxString queued = between(lower, wxS("by ") + word + wxS(" "), wxS(" tournament finished"));
        const wxString end = between(line, wxS("Tournament finished "), wxS(" ["));
        if (!end.empty())
            m_handDate = Time::LegacyParseDate(end, false);
        // A line without a tournament part queues nothing and adds its money once.
        if (!queued.empty())
        {
            pushLine(queued, false, false);
            const int at = line.Find(queued);
            const wxString rest = at == wxNOT_FOUND ? wxString() : line.Mid(at + queued.length());
            if (!rest.empty())
                pushLine(rest.Mid(1), false, false);
        }
        // The amount opens the line: "$100 added to the prize pool" adds 100 to the pool read so
        // far, whereas processPrizePool replaces it.
        m_prizePool += amount(between(line, wxS(""), wxS(" ")));
        m_prizePoolLeft = m_prizePool;
        onTnySumPrizePool(m_prizePool);
        return;
    }
    if (line.StartsWith(wxS("Tournament started")))
    {
        // The bracketed time is preferred; if the brackets are empty, the text in front of them is
        // used. The text is only kept here and gets parsed once a finish line or the list of
        // places follows.
        if (has(line, wxS("[")))
        {
            m_tnyStartText = between(line, wxS("["), wxS("]"));
            if (m_tnyStartText.empty())
                m_tnyStartText = between(line, wxS("started"), wxS("["));
        }
        else
        {
            const int at = line.Find(wxS("started "));
            m_tnyStartText = wxReplace(at == wxNOT_FOUND ? line.Mid(8) : line.Mid(at + 8), wxS(" -"), wxS(""));
        }
        onTnySumPrizePool(m_prizePool);
    }
    else if (line.StartsWith(wxS("Tournament finished")) || line.StartsWith(wxS("Tournament is still in progress")))
    {
        const bool running = line.StartsWith(wxS("Tournament is still in progress"));
        wxString end;
        if (!running)
        {
            if (has(line, wxS("[")))
            {
                end = between(line, wxS("["), wxS("]"));
                if (end.empty())
                    end = between(line, wxS("finished"), wxS("["));
            }
            else
            {
                const int at = line.Find(wxS("finished "));
                end = wxReplace(at == wxNOT_FOUND ? line.Mid(9) : line.Mid(at + 9), wxS(" -"), wxS(""));
            }
        }
        if (!m_tnyStartText.empty())
        {
            const wxDateTime start = Time::ParseAsUTC(strip(m_tnyStartText));
            // A tournament still in progress has no end, so its start is reported for both times.
            const wxDateTime finish = running ? start : Time::ParseAsUTC(strip(end));
            if (start.IsValid() && finish.IsValid())
            {
                onTnySumWhen(start, finish);
                m_handDate = finish;
            }
            // Without a player count by now the summary is taken as cut off: it is closed and its
            // remaining lines are not read as places.
            if (m_tnyPlayerCount == 0)
            {
                onTnySumEnd();
                onWarning("Truncated summary data", false);
                m_state = StateHeader;
                return;
            }
            // Clearing the text keeps the list of places from reporting the times again with the
            // start as the end.
            m_tnyStartText.clear();
        }
    }
    else if (line == wxS("Super Satellite"))
        m_tourneyFlags += TourneyDetect::TFLAG_SATELLITE;
    else if (line.EndsWith(wxS(" players")))
    {
        m_tnyPlayerCount = wxGetAsInt(line.BeforeFirst(' '), 10, 0);
        onTnySumPlayerCount(m_tnyPlayerCount);
        m_bufferedPlaces.clear();
        // Reserves room for at least 10 places: a count of 6 reserves 10, one of 180 reserves 180.
        m_bufferedPlaces.reserve(static_cast<size_t>(std::max(10, m_tnyPlayerCount)));
        setTableTypeInfo();
    }
    else if (line.StartsWith(wxS("Total Prize Pool:")))
        processPrizePool(line);
    processTnySumBuyinTail(line);
}

// Takes the buy-in lines, after processTnySumBuyin has had its turn with the same line.
void EliteHudHandHistory::processTnySumBuyinTail(const wxString& line)
{
    if (has(line, wxS("Target Tournament ")))
    {
        // Local texts receive the target's price, so m_buyinText and m_feeText keep those of the
        // tournament itself. The sum of the two target values is later used as the worth of a seat
        // won. A price that cannot be read sets both to 0, which turns off the search for seats in
        // processBufferedTournamentSummaryPlaces.
        wxString buyin;
        wxString fee;
        if (extractBuyinRakeCurr(line, buyin, fee))
        {
            m_targetBuyin = amount(buyin);
            m_targetFee = amount(fee);
        }
        else
            m_targetBuyin = m_targetFee = 0;
        return;
    }
    if (line.StartsWith(wxS("Freeroll")))
    {
        m_buyinText = m_feeText = wxS("$0");
        onTnySumBuyin("$0", "$0", false);
        return;
    }
    if (line.StartsWith(wxS("Buy-In")))
    {
        setBuyinFee(between(line, wxS("Buy-In:"), wxS("")), wxS("/"));
        // "$5.00/$2.00/$0.50" arrives as buy-in "$5.00" and fee "$2.00/$0.50". The middle part is
        // reported as the bounty and the fee becomes "$0.50".
        if (has(m_feeText, wxS("/")))
        {
            onTnySumBounty(amount(m_feeText.BeforeFirst('/')));
            m_tourneyFlags += TourneyDetect::TFLAG_BOUNTY;
            m_feeText = m_feeText.AfterFirst('/');
        }
        // Amounts without a currency sign get a "P" in front: "500/50" becomes "P500" and "P50".
        // Other methods replace or copy the first character as the currency mark, so it must not
        // be a digit.
        if (!m_buyinText.empty() && wxIsdigit(m_buyinText[0]))
        {
            m_buyinText = wxS("P") + m_buyinText;
            m_feeText = wxS("P") + m_feeText;
        }
        onTnySumBuyin(m_buyinText, m_feeText, false);
    }
}

// Reads the pool and derives a bounty from it where money is missing. The players and the buy-in
// must have been read before.
void EliteHudHandHistory::processPrizePool(const wxString& line)
{
    wxString pool = between(line, wxS("Pool: "), wxS(" "));
    if (pool.empty())
        pool = between(line, wxS("Pool: "), wxS(""));
    if (pool.empty())
        return;
    m_prizePool = m_prizePoolLeft = amount(pool);
    const double buyin = amount(m_buyinText);
    const int players = m_tnyPlayerCount;
    bool exempt = false;
    // Compared as text, and both halves of a pair must match: "$0.91" with any fee other than
    // "$0.09" is not exempt.
    for (const auto& pair : kBountyExempt)
        if (m_buyinText == pair[0] && m_feeText == pair[1])
            exempt = true;
    // Ten players at $10 pay 100; with a pool of 80 the missing 20 make a bounty of 2 each, and
    // the buy-in text becomes "$8.00". Fewer than four players, a pool no larger than one buy-in,
    // or a bounty already flagged rule this out.
    if (!exempt && players * buyin - m_prizePool > 0.001 && players >= 4 && m_prizePool > buyin &&
        !has(m_tourneyFlags, TourneyDetect::TFLAG_BOUNTY))
    {
        m_bountyAmount = (players * buyin - m_prizePool) / players;
        m_buyinText = wxString::Format("%s%.2f", m_feeText.Left(1), buyin - m_bountyAmount);
        onTnySumBuyin(m_buyinText, m_feeText, false);
        onTnySumBounty(m_bountyAmount);
        m_tourneyFlags += TourneyDetect::TFLAG_BOUNTY;
        // Repeated because the bounty flag was added after the call made for the player count.
        setTableTypeInfo();
    }
    if (players == 3)
        setTableTypeInfo();
}

// Fills m_buyinText and m_feeText. With "/" as separator, "$5.00/$0.50 USD" gives "$5.00" and
// "$0.50". An empty part before the separator leaves the previous texts in place apart from
// trimming.
void EliteHudHandHistory::setBuyinFee(const wxString& text, const wxString& separator)
{
    if (has(text, separator))
    {
        const wxString buyin = between(text, wxS(""), separator);
        if (!buyin.empty())
        {
            m_buyinText = buyin;
            // Two plus signs mean three parts: "$5+$2+$0.50" split at "+" gives buy-in "$5" and
            // bounty 2. The last part becomes the fee if none is set yet.
            if (countOf(text, '+') == 2)
            {
                const size_t first = text.find(separator);
                const size_t second = text.find(separator, first + separator.length());
                if (second != wxString::npos)
                    m_bountyAmount = amount(text.Mid(first + separator.length(), second - first - separator.length()));
                if (m_feeText.empty())
                    m_feeText = text.AfterLast(separator[0]);
            }
            else
            {
                // The fee ends at the next blank, or at the end of the text if there is none.
                m_feeText = between(text, separator, wxS(" "));
                if (m_feeText.empty())
                    m_feeText = between(text, separator, wxS(""));
            }
        }
    }
    else
    {
        // Without a separator there is no fee: "$5 USD" gives "$5" and a fee of "$0" in the same
        // currency.
        const wxString stripped = strip(text);
        m_buyinText = has(stripped, wxS(" ")) ? stripped.BeforeFirst(' ') : wxString();
        m_feeText = m_buyinText.Left(1) + wxS("0");
    }
    m_buyinText = strip(m_buyinText);
    m_feeText = strip(m_feeText);
}

// Returns false and leaves both outputs alone unless a dollar, euro or yuan sign follows "Buy-In:
// ". A price of three parts also sets the bounty amount, reports it and adds the bounty flag.
bool EliteHudHandHistory::extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& rake)
{
    int at = line.Find(wxS("Buy-In: $"));
    if (at == wxNOT_FOUND)
        at = line.Find(wxS("Buy-In: ") + m_euroSymbol);
    if (at == wxNOT_FOUND)
        at = line.Find(wxS("Buy-In: ") + m_yuanSymbol);
    if (at == wxNOT_FOUND)
        return false;
    // 7 is the length of "Buy-In:", so the text starts with a blank, which the two-part case
    // strips again: " $200.00/$15.00 USD" ends as "$200.00" and "$15.00".
    buyin = line.Mid(at + 7);
    if (countOf(buyin, '/') == 2)
    {
        const wxString bounty = between(buyin, wxS("/"), wxS("/"));
        rake = wxString::Format("$%.2f", amount(buyin.AfterLast('/')));
        buyin = buyin.BeforeFirst('/');
        m_bountyAmount = amount(bounty);
        onTnySumBounty(m_bountyAmount);
        m_tourneyFlags += TourneyDetect::TFLAG_BOUNTY;
    }
    else if (countOf(buyin, '/') == 1)
    {
        rake = between(buyin.AfterFirst('/'), wxS(""), wxS(" "));
        if (rake.empty())
            rake = buyin.AfterFirst('/');
        buyin = strip(buyin.BeforeFirst('/'));
    }
    // Removes a trailing currency code if CurrencyManager knows it, turning "$215 USD" into
    // "$215".
    for (wxString* text : {&buyin, &rake})
    {
        const wxString word = text->AfterLast(' ');
        if (word.length() == 3 && !CurrencyManager::getCurrencyFromCurrency(word).empty())
            *text = wxReplace(*text, wxS(" ") + word, wxS(""));
    }
    return true;
}

// Exchanges just the first character of both texts for the mark of the prize: "$10" becomes "€10"
// when prizes are paid in euros. The numbers are not converted. A prize without a known mark
// changes nothing.
void EliteHudHandHistory::fixBuyinCurrency(const wxString& prize)
{
    const wxString mark = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(prize));
    if (mark.empty())
        return;
    m_buyinText = mark + m_buyinText.Mid(1);
    m_feeText = mark + m_feeText.Mid(1);
    onTnySumBuyin(m_buyinText, m_feeText, true);
}

// Splits a line such as "1: Bob, $50.00 (50%)" into place, name and prize and buffers the result.
// Nothing is reported as a finish here, since processBufferedTournamentSummaryPlaces may still
// change places and prizes.
void EliteHudHandHistory::processTnySumPlace(const wxString& line)
{
    if (summarySuffix(line) || !verifyLine(line, false))
        return;
    const wxString placeText = strip(between(line, wxS(""), wxS(":")));
    wxString l = line;
    // Removes the closing share, "(50%)" in the example, so that the prize is the last part.
    if (l.EndsWith(wxS(")")) && l.rfind('(') != wxString::npos)
        l = l.Left(l.rfind('('));
    const size_t comma = l.rfind(',');
    const size_t colon = l.find(wxS(": "));
    // The comma must lie beyond the start of the name, which rejects an empty name and keeps the
    // length below from wrapping around.
    if (comma == wxString::npos || colon == wxString::npos || comma <= colon + 2)
        return;
    wxString player = l.Mid(colon + 2, comma - colon - 2);
    if (player.EndsWith(wxS("]")))
    {
        // "Bob [2]" marks re-entries. A number outside 1 to 50 is taken as part of the name, which
        // then stays whole.
        const int reentries = wxGetAsInt(between(player, wxS(" ["), wxS("]")), 10, 0);
        if (reentries >= 1 && reentries <= 50)
        {
            player = player.Left(player.Find(wxS(" [")));
            // With a buy-in of $10 and a fee of $1 the cost is 11, and a bounty of $2 raises it to
            // 13.
            double cost = amount(m_buyinText) + amount(m_feeText);
            if (has(m_tourneyFlags, TourneyDetect::TFLAG_BOUNTY))
                cost += m_bountyAmount;
            onTnySumRebuy(cost);
            onTnySumAddon(cost);
            onTnySumRebuys(strip(player), 1, cost, 0.0, false);
            addFlag(TourneyDetect::TFLAG_RE_ENTRY);
        }
    }
    const size_t lastSep = l.rfind(wxS(", "));
    wxString prize = lastSep == wxString::npos ? wxString() : l.Mid(lastSep + 2);
    bool satellite = false;
    if (has(line, wxS("qualified for the target tournament")))
    {
        // The seat is added to any cash won: no cash and a target of $200 plus $15 make a prize of
        // 215. Unlike a cash prize, this does not reduce m_prizePoolLeft.
        const double value = prize.empty() ? 0 : amount(prize);
        const wxString mark = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(prize));
        prize = wxString::Format("%s%f", mark, value + m_targetBuyin + m_targetFee);
        satellite = true;
    }
    else if (has(line, wxS("Tournament Ticket")))
    {
        // Only the text after the first comma is searched, so "Step " in the name before it does
        // not count.
        if (has(line.AfterFirst(','), wxS("Step ")))
        {
            satellite = true;
            addFlag(TourneyDetect::TFLAG_STEPS);
        }
    }
    else
        m_prizePoolLeft -= amount(prize);
    int place = wxGetAsInt(placeText, 10, 0);
    prize = strip(prize);
    // Taken before the currency handling below, which may empty the prize text without changing
    // the winnings.
    double winnings = amount(prize);
    if (!prize.StartsWith(wxS("$")) && !prize.StartsWith(m_euroSymbol) && !has(prize, m_yuanSymbol))
    {
        // A prize without a sign borrows that of the buy-in: "50" becomes "$50" beside "$10". If
        // the buy-in has no known sign either, the empty text skips the comparison that follows.
        if (m_buyinText.StartsWith(wxS("$")) || m_buyinText.StartsWith(m_euroSymbol) || m_buyinText.StartsWith(m_yuanSymbol))
            prize = m_buyinText.Left(1) + prize;
        else
            prize.clear();
    }
    // Differing first characters mean differing currencies, and the prize decides which one the
    // buy-in is given.
    if (!m_buyinText.empty() && !prize.empty() && m_buyinText[0] != prize[0])
        fixBuyinCurrency(prize);
    if (line.EndsWith(wxS("still playing")))
    {
        // A player who is still in has no finish yet.
        place = 0;
        winnings = 0;
    }
    BufferedPlace record;
    record.player = player;
    record.place = place;
    record.winnings = winnings;
    record.satellite = satellite;
    record.completeList = true;
    m_bufferedPlaces.push_back(record);
    if (place > 999 && place % 1000 == 0)
        PokerStarsServices::statusMessage(1,
                              wxString::Format("\t\t\t%d players read - initial pass", place));
}

// Handles the personal lines after the list of places. "You finished" must come first, because the
// bounty line needs the index it leaves behind. True means the line is used up.
bool EliteHudHandHistory::summarySuffix(const wxString& line)
{
    if (line.StartsWith(wxS("You finished")))
    {
        const wxString text = between(line, wxS(" in "), wxS(" place"));
        if (text.length() >= 3)
        {
            // "12th" gives 12 and index 11. This takes the buffered list to be in order of places,
            // starting with 1.
            const int place = wxGetAsInt(text.Left(text.length() - 2), 10, 0);
            if (place > 0)
                m_currentPlaceIndex = place - 1;
        }
        pushLine(wxS("\n"), false, false);
        return true;
    }
    if (line.StartsWith(wxS("You collected")) && has(line, wxS("bounties")))
    {
        addFlag(TourneyDetect::TFLAG_BOUNTY);
        const wxString count = between(line, wxS("collected "), wxS(" bounties"));
        // The index may lie outside the list if fewer places were read than the finish suggests.
        // The buffer must still be filled here, as the name comes from it.
        if (!count.empty() && m_currentPlaceIndex >= 0 &&
            m_currentPlaceIndex < static_cast<int>(m_bufferedPlaces.size()))
        {
            onTnySumBounties(strip(m_bufferedPlaces[m_currentPlaceIndex].player), wxGetAsInt(count, 10, 0), false);
            onTnySumEnd();
        }
        return true;
    }
    return false;
}

// Reports the buffered places in up to three steps: unpaid top places may be given target seats,
// then the list is reported with shared first places, and last come satellite places held back on
// the way.
void EliteHudHandHistory::processBufferedTournamentSummaryPlaces()
{
    if (!m_bufferedPlaces.empty() && m_targetBuyin > 0.001)
    {
        double pool = m_prizePoolLeft;
        // If nothing is left of the pool, it is estimated as buy-in times places read.
        if (pool < 0.001)
            pool = amount(m_buyinText) * m_bufferedPlaces.size();
        double sum = 0;
        double first = 0;
        for (const BufferedPlace& record : m_bufferedPlaces)
        {
            sum += record.winnings;
            if (record.place == 1)
                first = record.winnings;
        }
        pool -= sum;
        // Counts how many seats the money covers. With seats worth 215, a pool of 430 leaves
        // exactly 0 after two, so places 1 and 2 each get one. A pool of 500 ends at -145, and no
        // seats are given out. The loop ends because the target buy-in was tested to be above
        // 0.001.
        if (first < 0.001 && pool > 0.001)
        {
            const double seat = m_targetBuyin + m_targetFee;
            int seats = 0;
            do
            {
                pool -= seat;
                ++seats;
            } while (pool > 0.001);
            if (std::fabs(pool) < 0.001)
                for (int p = 1; p <= seats; ++p)
                    for (BufferedPlace& record : m_bufferedPlaces)
                        if (record.place == p && record.winnings < 0.001)
                        {
                            record.winnings = seat;
                            record.satellite = true;
                            break;
                        }
        }
    }
    int deferred = 0;
    const auto report = [this](const BufferedPlace& r) {
        onTnySumPlace(strip(r.player), r.place, r.winnings, r.satellite, 0, r.completeList);
    };
    for (size_t i = 0; i < m_bufferedPlaces.size(); ++i)
    {
        if (i >= 1000 && i % 1000 == 0)
            PokerStarsServices::statusMessage(1,
                                  wxString::Format("\t\t\t%d players read - updating finishes", static_cast<int>(i)));
        BufferedPlace& record = m_bufferedPlaces[i];
        // Whoever won as much as the first record shares first place: prizes of 215, 215 and 0
        // give places 1, 1 and 3. If the first record won nothing, the same test catches the
        // unpaid players, who keep their places.
        if (record.winnings == m_bufferedPlaces[0].winnings)
        {
            if (record.winnings > 0.001)
            {
                record.place = 1;
                report(record);
            }
            else if (!record.satellite)
                report(record);
            else if (record.place != 0)
                ++deferred;
            else
            {
                // A satellite mark without a place is dropped before reporting, so the second pass
                // below does not pick this record up.
                record.satellite = false;
                report(record);
            }
        }
        else
            report(record);
    }
    if (deferred == 0)
        return;
    const double seat = m_targetFee + m_targetBuyin;
    // Runs if at least one satellite place was held back. It then covers all records marked as
    // satellite and reports them with the value of the target seat as their prize.
    for (size_t i = 0; i < m_bufferedPlaces.size(); ++i)
    {
        if (i >= 1000 && i % 1000 == 0)
            PokerStarsServices::statusMessage(1,
                                  wxString::Format("\t\t\t%d players read - updating satellite prizes",
                                                   static_cast<int>(i)));
        BufferedPlace& record = m_bufferedPlaces[i];
        if (record.satellite)
        {
            record.winnings = seat;
            onTnySumPlace(strip(record.player), record.place, seat, true, 0, false);
        }
    }
}

// Sends the results gathered from hand text and empties the buffer. processSummary calls it at
// seat lines; with an empty buffer only the place index is reset.
void EliteHudHandHistory::flushBufferedTournamentSummaryPlaces()
{
    // Players who won the same prize as the winner share first place. The text after "wins a "
    // must be identical, so "Bob wins a $5 ticket" and "Ann wins a $5 ticket" both end with place
    // 1.
    if (m_bufferedPlaces.size() >= 3)
    {
        const BufferedPlace* winner = nullptr;
        for (const BufferedPlace& record : m_bufferedPlaces)
            if (record.place == 1)
            {
                winner = &record;
                break;
            }
        // Records created without a line, such as those from the list of places, offer no prize
        // text to compare.
        if (winner && !winner->line.empty())
        {
            const int at = winner->line.Find(wxS("wins a "));
            const wxString prize = at == wxNOT_FOUND ? wxString() : winner->line.Mid(at + 7);
            if (!prize.empty())
                for (BufferedPlace& record : m_bufferedPlaces)
                {
                    const int w = record.line.Find(wxS("wins a "));
                    if (&record != winner && w != wxNOT_FOUND && record.line.Mid(w + 7) == prize)
                        record.place = 1;
                }
        }
    }
    for (const BufferedPlace& record : m_bufferedPlaces)
    {
        onTnySumPlace(strip(record.player), record.place, record.winnings, record.satellite, 0, false);
        // Re-buys are reported after the place of the same player, with the count and sum gathered
        // by processRebuys.
        if (record.rebuyCount != 0)
            onTnySumRebuys(strip(record.player), record.rebuyCount, record.rebuyAmount, 0.0, false);
    }
    m_bufferedPlaces.clear();
    m_currentPlaceIndex = -1;
}

// Adds a re-buy to the player's buffered record, to be reported by the next flush. True is
// returned for a recorded re-buy only; the "adds" line further down raises its two events and
// still returns false.
bool EliteHudHandHistory::processRebuys(const wxString& line)
{
    const int at = line.Find(wxS(" re-buys "));
    if (at != wxNOT_FOUND)
    {
        const wxString player = line.Left(at);
        // The price is the last word without its currency sign: "for $5.00" gives 5.
        const double paid = wxGetAsDouble(line.AfterLast(' ').Mid(1), 0);
        BufferedPlace* record = nullptr;
        for (BufferedPlace& r : m_bufferedPlaces)
            if (r.player == player)
            {
                r.line = line;
                record = &r;
                break;
            }
        // A player without a result so far gets a record of their own. The pointer is taken after
        // the append, which may move the vector's contents.
        if (!record)
        {
            m_bufferedPlaces.push_back(BufferedPlace());
            record = &m_bufferedPlaces.back();
            record->player = player;
        }
        if (!m_handDate.IsValid())
        {
            onError("Date error - possible invalid file.");
            return false;
        }
        int count = 1;
        const double buyin = amount(m_buyinText);
        // One payment may cover several re-buys: $10 at a buy-in of $5 is 1000 / 500, so 2. A
        // buy-in below one cent, as in a freeroll, cannot be divided by and counts as 1.
        if (buyin >= 0.01)
        {
            const long long unit = static_cast<long long>(buyin * 100);
            count = unit > 0 ? static_cast<int>(static_cast<long long>(paid * 100) / unit) : 1;
        }
        // Both values add up over repeated re-buys of the same player until the buffer is flushed.
        record->rebuyCount += count;
        record->rebuyAmount += paid;
        return true;
    }
    if (has(line, wxS(" adds ")) && line.EndsWith(wxS("stack(s) remaining.")))
    {
        onTnySumRebuy(0.00001);
        onTnySumAddon(0.00001);
    }
    return false;
}
