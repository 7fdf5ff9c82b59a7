// The closing section of a hand: show-down lines after the last betting, the
// "*** SUMMARY ***" block with its pot and seat lines, and the tournament result and
// bounty lines of tournament hands.
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsText.h"

#include <map>

#include <wx/arrstr.h>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

namespace
{
double money(const wxString& text)
{
    return text.empty() ? 0.0 : convertCurrencyToDollars(text);
}

// The text up to its first blank, leading blanks skipped.
wxString firstWord(wxString text)
{
    text.Trim(false);
    const size_t blank = text.find(' ');
    if (blank != wxString::npos)
        text.erase(blank);
    return text;
}

wxString rightTrimmed(wxString text)
{
    text.Trim(true);
    return text;
}

// The text after the key in the first field that holds it, blanks at its end cut off
// (getDelimitedTokens over fields already split).
wxString fieldAfter(const wxArrayString& fields, PokerStarsText::Marker key)
{
    for (const wxString& field : fields)
    {
        const int at = PokerStarsText::find(field, key, 0);
        if (at >= 0)
        {
            wxString value = field.substr(static_cast<size_t>(at) + key.length());
            value.Trim(true);
            return value;
        }
    }
    return wxString();
}

// A result of a seat line, keyed by its position so that the results keep their order in
// the line; a key already present keeps its first amount.
using ResultMap = std::map<int, double>;

void collectResults(const wxString& line, PokerStarsText::Marker marker, ResultMap& results, bool* found)
{
    const int length = static_cast<int>(marker.length());
    for (int pos = PokerStarsText::find(line, marker, 0); pos >= 0;
         pos = PokerStarsText::find(line, marker, pos + length))
    {
        if (found)
            *found = true;
        const int start = pos + length;
        const int close = PokerStarsText::find(line, ")", start);
        if (close < 0)
            continue;
        results.emplace(close, money(line.substr(static_cast<size_t>(start), static_cast<size_t>(close - start))));
    }
}
}

void PokerStarsHandHistory::processSummary(const wxString& line)
{
    static const wxString runTwice = "Hand was run twice";
    static const wxString runTwoTimes = "Hand was run two times";
    static const wxString runThreeTimes = "Hand was run three times";
    if (line == runTwice || line == runTwoTimes || line == runThreeTimes)
        return;
    wxString repaired;
    const wxString& H = currencyFixed(line, repaired);

    // Cash-out.
    if (has(H, "cashed out the hand"))
    {
        const wxString player = wxGetBetween(H, "", " cashed out", 0, 0);
        const wxStringArray pieces = wxTokenize(wxGetBetween(H, "the hand for ", "", 0, 0), "|", false);
        const double amount = pieces.getCount() > 0 ? money(rightTrimmed(pieces[0])) : 0.0;
        const double cashOutFee =
            pieces.getCount() >= 2 ? money(wxGetBetween(rightTrimmed(pieces[1]), "Cash Out Fee ", "", 0, 0)) : 0.0;
        onPayout(player, amount, cashOutFee);
    }

    // Collected amounts, summed by name.
    if (has(H, "collected"))
    {
        const wxString player = wxGetBetween(H, "", " collected", 0, 0);
        const double amount = money(wxGetBetween(H, "collected ", " ", 0, 0));
        bool summed = false;
        for (collected_amount& entry : m_collected)
            if (entry.name == player)
            {
                entry.amount += amount;
                summed = true;
                break;
            }
        if (!summed && !player.empty())
        {
            collected_amount entry;
            entry.name = player;
            entry.amount = amount;
            m_collected.add(entry);
        }
    }

    if (PokerStarsText::isSeatLine(H) && !has(H, ": shows ["))
        processSummarySeat(H);
    else if (startsWith(H, "Total "))
        processSummaryPot(H);
    else if (m_endErrorHand.empty() || !H.Contains(m_endErrorHand))
    {
        // A new hand header met here: the hand ends first, then the header is read. (Every
        // header form starts with "poker" in some letter case.)
        const wxString lower = !H.empty() && (H[0] == 'p' || H[0] == 'P') ? H.Lower() : wxString();
        if (startsWith(lower, "pokerstars hand") || startsWith(lower, "poker hand") ||
            startsWith(lower, "pokerstars game") || startsWith(lower, "pokerstars home game") ||
            startsWith(lower, "pokerstars tournament"))
        {
            pushLine(wxString(), false, false);
            pushLine(H, false, false);
        }
    }

    if (has(H, ": shows"))
    {
        wxString player;
        HandHistory::e_action kind = HandHistory::e_none;
        double amount = 0.0;
        bool allIn = false;
        parseAction(H, player, kind, amount, allIn);
    }

    if (has(H, " bounty increases"))
        processProgressiveBounty(H);
    else if (has(H, " bounty for eliminating"))
        processBounty(H);
    else if (has(H, ": doesn't show hand"))
        onShowdown(wxGetBetween(H, "", ":", 0, 0), Array<wxString>(), true);
    else
        processTournamentResult(H);
}

void PokerStarsHandHistory::processSummarySeat(const wxString& H)
{
    flushBufferedTournamentSummaryPlaces();

    // A player who showed and lost but collected earlier (a pot of a board run twice) is
    // written as a winner of what was collected.
    wxString rewritten;
    const wxString* seatLine = &H;
    if (has(H, " showed ") && has(H, " and lost ") && !has(H, " and won "))
    {
        wxString shown = wxGetBetween(H, ": ", " showed ", 0, 0);
        if (has(shown, "("))
        {
            const wxString marker = wxGetBetween(shown, " (", ")", 0, 0);
            shown.Replace(" (" + marker + ")", wxString());
        }
        for (const collected_amount& entry : m_collected)
            if (entry.name == shown)
            {
                const wxString symbol =
                    CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(m_limit));
                rewritten = wxReplace(H, "lost", "won (" + wxFormatMoney(entry.amount, 2, true, symbol) + ")");
                seatLine = &rewritten;
                break;
            }
    }

    const wxString& G = *seatLine;
    static constexpr char lost[] = " and lost";
    const int lostLength = static_cast<int>(sizeof(lost) - 1);
    ResultMap results;
    bool won = false;
    collectResults(G, " and won (", results, &won);
    if (!won)
        collectResults(G, " collected (", results, nullptr);
    for (int pos = PokerStarsText::find(G, lost, 0); pos >= 0; pos = PokerStarsText::find(G, lost, pos + lostLength))
        results.emplace(pos + lostLength, 0.0);

    const int colon = PokerStarsText::find(H, ":", 5);
    const int seat = colon > 5 ? wxGetAsInt(H.substr(5, static_cast<size_t>(colon - 5)), 10, 0) : 0;
    const wxString player = seat >= 1 && seat <= m_seatNames.getCount() ? m_seatNames[seat - 1] : wxString();

    // In a hand with antes a blind that was not posted shows only in the summary.
    if (!m_anteText.empty() && m_blindPosts <= 1)
    {
        if (m_bigBlindPosted < 0.001 && has(H, "(big blind)"))
            onBlindPostBig(player, 0, 0);
        else if (m_smallBlindPosted < 0.001 && has(H, "(small blind)"))
            onBlindPostSmall(player, 0, 0);
    }

    if (has(G, " ["))
    {
        // A bracket in the player's own name is no card list.
        const bool cardsAfterName = !has(player, "[") || wxGetBetween(G, player, "", 0, 0).Contains(" [");
        if (cardsAfterName)
            onShowdown(player, extractCards(G), has(H, "mucked ["));
    }

    int pot = 0;
    for (const auto& [key, amount] : results)
    {
        (void)key;
        if (amount > 0.001)
        {
            onWinner(player, amount, false, false, m_multiShowdown ? pot : -1);
            m_winnersReported = true;
        }
        ++pot;
    }

    ++m_summarySeats;
    if (m_summarySeats >= m_seatedCount)
        pushLine(wxString(), false, false);
}

void PokerStarsHandHistory::processSummaryPot(const wxString& H)
{
    // A field may go on after its amount ("Total pot 3000 Main pot 2000. Side pot 1000.",
    // "Rake $0.50 | Jackpot $0.20"): each value is the first word after its key, or the
    // whole field would read as no number at all.
    const int rakePos = PokerStarsText::find(H, " Rake", 0);

    // The fields split once; each key is looked up as getDelimitedTokens looks it up.
    const wxArrayString fields = wxSplit(H, '|', '\\');
    m_rake = money(firstWord(fieldAfter(fields, "Rake")));
    m_totalPot = money(firstWord(fieldAfter(fields, "Total pot")));
    const double bingo = money(firstWord(fieldAfter(fields, "Bingo")));
    m_jackpot = money(firstWord(fieldAfter(fields, "Jackpot"))) + bingo;

    if (rakePos >= 0)
        m_rake = money(firstWord(H.Mid(static_cast<size_t>(rakePos + 5))));
    m_totalPot -= m_rake;
}

void PokerStarsHandHistory::processProgressiveBounty(const wxString& H)
{
    const double amount = money(wxGetBetween(H, "wins ", " ", 0, 0));
    const wxString eliminated = wxGetBetween(H, "eliminating ", " and their", 0, 0);
    const wxString winner = wxGetBetween(H, "", " wins ", 0, 0);
    onBountySpecial(winner, eliminated, amount);
    m_bountyWon = money(wxGetBetween(H, " to ", "", 0, 0));
    if (!has(m_tourneyFlags, "b"))
    {
        m_tourneyFlags += "b";
        onTnySumTableTypeInfo(0, m_maxSeats, "N", m_tourneyFlags);
    }
}

void PokerStarsHandHistory::processBounty(const wxString& H)
{
    const wxString eliminated = wxGetBetween(H, "eliminating ", "", 0, 0);
    const wxString winner = wxGetBetween(H, "", " wins the ", 0, 0);
    if (!winner.empty())
        onBountySpecial(winner, eliminated, money(wxGetBetween(H, " wins the ", " bounty for eliminating ", 0, 0)));
    else
    {
        const wxString names = has(H, " split the ") ? wxGetBetween(H, "", " split the ", 0, 0) : wxString();
        const wxStringArray pieces = wxTokenize(names, ",", false);
        if (pieces.getCount() >= 2)
        {
            const double share =
                money(wxGetBetween(H, " split the ", " bounty for eliminating ", 0, 0)) / pieces.getCount();
            for (const wxString& piece : pieces)
                onBountySpecial(piece, eliminated, share);
        }
    }
    if (!has(m_tourneyFlags, "B"))
    {
        m_tourneyFlags += "B";
        onTnySumTableTypeInfo(0, m_maxSeats, "N", m_tourneyFlags);
    }
}

void PokerStarsHandHistory::processTournamentResult(const wxString& H)
{
    if (m_tourneyNumber.empty())
        return;

    bool step = has(H, " wins a 'Step ");
    if (!step)
    {
        const int pos = PokerStarsText::find(H, " wins a '", 0);
        if (pos >= 0)
        {
            const size_t after = static_cast<size_t>(pos) + wxStrlen(" wins a '") + 3;
            step = H.length() >= after + 5 && H.substr(after, 5) == " Step";
        }
    }
    const bool ticketValue = has(H, " wins a '$");
    const bool entry = has(H, " wins an entry ");
    if (!has(H, " the tournament ") && !entry && !step && !ticketValue)
        return;

    wxString player;
    wxString placeText;
    wxString winningsText;
    double winnings = 0.0;

    if (has(H, " finished the tournament in "))
    {
        placeText = wxGetBetween(H, " in ", " place", 0, 0);
        placeText = placeText.length() >= 2 ? placeText.Left(placeText.length() - 2) : wxString();
        winningsText = wxGetBetween(H, "and received ", "", 0, 0);
        if (!winningsText.empty())
            winningsText.RemoveLast();
        winningsText = fixCurrency(rightTrimmed(winningsText));
        winnings = money(winningsText);
        if (startsWith(m_buyin, "SC") && isRealMoney(winningsText))
            winnings = convertSCtoCurr(winningsText.Left(1), winnings);
        player = wxGetBetween(H, "", " finished", 0, 0);
    }
    else if (has(H, " wins the tournament"))
    {
        placeText = "1";
        winningsText = fixCurrency(rightTrimmed(wxGetBetween(H, "and receives ", " - ", 0, 0)));
        winnings = money(winningsText);
        player = wxGetBetween(H, "", " wins", 0, 0);
        if (has(m_tourneyFlags, "B") && m_bounty > 0.001)
            onBountySpecial(player, player, m_bounty);
        else if (m_bountyWon > 0.001 && m_places.getCount() > 0)
        {
            if (m_maxSeats == 4 && startsWith(m_limit, "$0+$54"))
                onTnySumPlace(player, 1, m_bountyWon, false, 0, false);
            else if (m_bounty > 0.001)
                onBountySpecial(player, m_places[m_places.getCount() - 1].player, m_bountyWon);
        }
    }
    else if (!entry && !step && !ticketValue)
    {
        // A line about the tournament without a place: a record without name or place.
    }
    else
    {
        // A ticket or an entry won: it goes with the player's place, no record of its own.
        player = wxGetBetween(H, "", " wins ", 0, 0);
        const wxString ticketText = fixCurrency(rightTrimmed(wxGetBetween(H, " wins a '$", " ", 0, 0)));
        double value = ticketValue ? money(ticketText) : 0.0;
        int place = 0;
        bool matched = false;
        // The last record of the player counts.
        for (buffered_place& record : m_places)
            if (record.player == player)
            {
                record.place_text = H;
                place = record.place;
                if (!ticketValue)
                    value = record.winnings;
                matched = true;
            }
        if (has(H, "Step "))
        {
            if (!has(m_tourneyFlags, "T"))
                m_tourneyFlags += "T";
            if (!has(m_tourneyFlags, "S"))
                m_tourneyFlags += "S";
            onTnySumTableTypeInfo(1, 9, "N", m_tourneyFlags);
        }
        if (matched)
            onTnySumPlace(player, place, value, true, 0, false);
        return;
    }

    buffered_place record;
    record.player = player;
    record.place_text = H;
    record.place = wxGetAsInt(placeText, 10, 0);
    record.winnings = winnings;
    m_places.add(record);
    ++m_handPlaces;

    // A freeroll paying out in another currency than its buy-in text names.
    if (!winningsText.empty() && isZeroAmount(m_buyin) && !isSameCurrency(m_buyin, winningsText))
        fixBuyinCurrency(winningsText, false);
}
