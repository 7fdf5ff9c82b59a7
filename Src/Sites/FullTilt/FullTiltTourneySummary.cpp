// The tournament-summary half of the Full Tilt parser: the old layout ("Full Tilt Poker
// Tournament #"), the current layout of both clients, and the summaries the site's feeder
// writes from reports and account histories. A multi-entry summary lists the player's
// places several times; it is split into one summary per entry, matched to the entries by
// the time of the last hand of each entry read in this process.
#include <algorithm>
#include <vector>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Sites/Common/SiteText.h"
#include "Sites/FullTilt/FullTiltHandHistory.h"

using namespace SiteText;

namespace
{
double dollars(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

int integer(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}

bool allDigits(const wxString& text)
{
    if (text.empty())
        return false;
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isSummaryTitle(const wxString& line)
{
    return starts(line, "Full Tilt Poker Tournament ") || starts(line, "Full Tilt Poker.fr Tournament ") ||
           starts(line, FullTiltHandHistory::FRENCH_DOMAIN_TOURNAMENT_TITLE);
}

// One event size of the old layout, used to derive tables and seats from the number of players: 45
// players mean 5 tables of 9 seats.
struct OldLayoutTable
{
    int entrants;
    int tables;
    int seats;
};
}

// ---- Header --------------------------------------------------------------------------------------

void FullTiltHandHistory::processTnySumInfo(const wxString& line, bool reset)
{
    // A line that is no summary title leaves the parser as it is. An accepted title begins a
    // summary and sets state 9; an unsupported game or play money is refused with a message and
    // sets state 1.
    if (!isSummaryTitle(line))
        return;
    wxString game;
    if (has(line, "Hold'em"))
        game = "Holdem";
    else if (has(line, "Omaha"))
    {
        if (has(line, "5 Card"))
        {
            onFileWarning("5 Card Omaha is not supported");
            m_state = 1;
            return;
        }
        if (has(line, "6 Card"))
        {
            onFileWarning("6 Card Omaha is not supported");
            m_state = 1;
            return;
        }
        game = wxFindIgnoreCase(line, "h/l", 0) >= 0 || wxFindIgnoreCase(line, "hi/lo", 0) >= 0 ? "Omaha Hi/Lo"
                                                                                               : "Omaha Hi";
    }
    else
    {
        onWarning("Only Holdem and Omaha tournaments are supported:" + line, false);
        m_state = 1;
        return;
    }

    // Clears what one summary has collected, and runs only when reset is set. emitEntrySummary
    // passes false, because it opens a new summary for each entry and still needs the buy-in, the
    // dates and the buffered places.
    auto resetSummary = [this] {
        m_buyinText.clear();
        m_feeText.clear();
        m_addonAmount = 0;
        m_rebuyAmount = 0;
        m_bountyAmount = 0;
        m_startingChips = 1500;
        m_prizePool = 0;
        m_entryFinishers = 0;
        m_summaryPlayer.clear();
        m_summaryKnockouts = 0;
        m_startText.clear();
        m_endText.clear();
        m_bufferedPlaces.clear();
    };

    // The old title has its number right after "#", as in "#123, ", so it is dealt with before the
    // search for a number in parentheses.
    if (starts(line, "Full Tilt Poker Tournament #"))
    {
        const wxString number = wxGetBetween(line, "#", ", ", 0, 0);
        m_summaryId = number;
        onTnySumBegin(number, false, false, false, true, false);
        m_state = 9;
        m_oldSummaryLayout = true;
        summaryLimit(line, game);
        if (reset)
            resetSummary();
        return;
    }

    if (has(line, " Play Chip ") || has(line, " Play Money "))
    {
        onWarning("Play money summaries are not supported", false);
        m_state = 1;
        return;
    }
    // The number is the last parenthesised text that is a number once its entry letters
    // are left out; other parenthesised texts ("(Turbo)", "(Multi-Entry, Super Stack)") go.
    wxString work = line;
    wxString number;
    // The search runs from the end of the title. For "... (123456) ... (Turbo)" the first pass
    // finds "Turbo" and removes it, the second finds 123456. The digit test ignores "E", so
    // "123456E2" counts as a number and keeps its suffix. Ten passes bound the loop.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const wxString inner = wxGetBetweenReverse(work, "(", ")", 0, 0);
        if (inner.empty())
            break;
        if (allDigits(replaced(inner, "E", "")))
        {
            number = inner;
            break;
        }
        work.Replace("(" + inner + ")", wxString());
    }
    if (number.empty())
    {
        onError("Tournament number not found in summary");
        return;
    }
    // The match is appended to the number so that matches under one number get different ids:
    // 123456 with Match 2 becomes 1234562, and without a match 1234560. locate relies on the same
    // form when it splits off the last digit.
    if (has(line, "Matrix"))
    {
        const wxString match = wxGetBetween(line, "Match ", " ", 0, 0);
        number += match.empty() ? wxString("0") : match;
    }
    // The bare number is remembered so that emitEntrySummary can find it in the title and add its
    // own suffix. A title whose number already has an "E", such as one built there, skips this and
    // keeps its entry.
    if (has(line, "Multi-") && !has(number, "E"))
    {
        m_multiEntryBaseId = number;
        number += "E1";
    }
    m_summaryId = number;
    // While entries of a multi-entry summary are being emitted, m_entryCount is above 0 and the
    // original title stays. Storing the suffixed header would make the next entry's number come
    // out as "123456E2E3".
    if (m_accountHistoryMode || m_entryCount == 0)
        m_summaryTitle = line;
    onTnySumBegin(number, false, false, m_accountHistoryMode, reset, false);
    m_state = 9;
    summaryLimit(line, game);
    if (reset)
        resetSummary();
}

void FullTiltHandHistory::summaryLimit(const wxString& line, const wxString& game)
{
    const char* limit = nullptr;
    // The order matters: " Limit" is also part of " No Limit" and " Pot Limit", so it can be
    // tested only after them. A title with none of the three reports no type.
    if (has(line, " No Limit"))
        limit = "No Limit";
    else if (has(line, " Pot Limit"))
        limit = "Pot Limit";
    else if (has(line, " Limit"))
        limit = "Limit";
    if (limit)
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(limit), game);
}

// ---- Details -------------------------------------------------------------------------------------

void FullTiltHandHistory::emitSummaryWhen()
{
    // Without a readable start nothing is reported. A missing or unreadable end is replaced by the
    // start, so the receiver gets two valid dates.
    const wxDateTime start = getDate(m_startText);
    if (!start.IsValid())
        return;
    wxDateTime end = m_endText.empty() ? wxDateTime() : getDate(m_endText);
    if (!end.IsValid())
        end = start;
    onTnySumWhen(start, end);
}

void FullTiltHandHistory::processTnySumBuyin(const wxString& line)
{
    if (isSummaryTitle(line) || starts(line, "Full Tilt Poker Game #") || starts(line, "FullTiltPoker Game #") ||
        starts(line, "Full Tilt Poker.fr Game #") || starts(line, FRENCH_DOMAIN_GAME_TITLE))
    {
        // A summary that never reached its places (an old-layout one, or one without its
        // start line) ends here, and the header is read as the next one's.
        endSummary();
        wxString header = line;
        processGameInfo(header);
        return;
    }
    if (m_oldSummaryLayout)
    {
        if (starts(line, " "))
        {
            m_state = 10;
            processTnySumPlace(line);
        }
        else if (starts(line, "Tournament started - "))
        {
            const wxDateTime when = getDate(replaced(line.Mid(21), " -", ""));
            if (when.IsValid())
                onTnySumWhen(when, when);
        }
        else if (starts(line, "Total Prize Pool: "))
        {
            m_prizePool = dollars(after(line, ": "));
            onTnySumPrizePool(m_prizePool);
        }
        else if (line.EndsWith(" players"))
        {
            static const OldLayoutTable table[] = {{2, 1, 2},   {6, 1, 6},   {9, 1, 10},  {10, 1, 10},
                                                   {12, 2, 6},  {18, 2, 9},  {27, 3, 9},  {45, 5, 9},
                                                   {63, 7, 9},  {90, 10, 9}, {180, 20, 9}};
            const int entrants = integer(before(line, " "));
            int tables = 0;
            int seats = 9;
            wxString flags;
            for (const OldLayoutTable& row : table)
                if (row.entrants == entrants)
                {
                    tables = row.tables;
                    seats = row.seats;
                    flags = "S";
                }
            onTnySumTableTypeInfo(tables, seats, "N", flags);
        }
        else if (starts(line, "BuyIn: "))
        {
            const size_t dollar = line.find('$');
            if (dollar == wxString::npos)
                onTnySumBuyin("$0", "$0", false);
            else
            {
                const wxString text = line.Mid(dollar);
                onTnySumBuyin(before(text, "/"), after(text, "/"), false);
            }
        }
        return;
    }

    if (starts(line, "Buy-In Chips: "))
        m_startingChips = integer(after(line, "Chips: "));
    else if (starts(line, "Buy-In: "))
    {
        if (line.EndsWith("FTP"))
        {
            onInfo("Point prize values are not supported.");
            onTnySumBuyin("$0", "$0", false);
        }
        else
        {
            wxString text = after(line, ": ");
            // Turns "10 T$ + 1 T$" into "$10 + $1", so that the split below yields "$10" and "$1"
            // as it does for a plain dollar amount.
            if (has(text, "T$"))
                text = "$" + replaced(replaced(text, " T$", ""), "+ ", "+ $");
            std::vector<wxString> pieces;
            wxString piece;
            for (const wxUniChar c : text)
            {
                if (c == ' ' || c == '+')
                {
                    if (!piece.empty())
                        pieces.push_back(piece);
                    piece.clear();
                }
                else
                    piece += c;
            }
            if (!piece.empty())
                pieces.push_back(piece);
            if (pieces.size() == 2)
            {
                m_buyinText = pieces[0];
                m_feeText = pieces[1];
                onTnySumBuyin(m_buyinText, m_feeText, false);
            }
            else if (pieces.size() == 1)
            {
                m_buyinText = pieces[0];
                onTnySumBuyin(m_buyinText, "$0", false);
            }
        }
    }
    if (starts(line, "Knockout Bounty: "))
    {
        // The bounty is taken out of the buy-in: "$10.00" with a $2 bounty becomes "$8.00", the
        // first character being kept as the currency sign. The Buy-In line must have been read
        // before, as its stored text is what gets reduced.
        m_bountyAmount = dollars(after(line, ": "));
        m_buyinText = m_buyinText.Left(1) + wxString::Format("%.2f", dollars(m_buyinText) - m_bountyAmount);
        onTnySumBuyin(m_buyinText, m_feeText, false);
    }
    if (has(line, "Knockout Bounty Award"))
    {
        m_summaryKnockouts = integer(wxGetBetween(line, "received ", " Knockout", 0, 0));
        m_summaryPlayer = before(line, " received ");
    }
    if (has(line, "finishers receive entry"))
        m_entryFinishers = integer(wxGetBetween(line, "Top ", " ", 0, 0));
    if (starts(line, "Add-On: "))
        m_addonAmount = dollars(after(line, ": "));
    if (starts(line, "Rebuy: "))
        m_rebuyAmount = dollars(after(line, ": "));
    if (has(line, " performed "))
    {
        const wxString player = before(line, " performed");
        if (line.EndsWith("Add-On"))
            onTnySumAddons(player, integer(wxGetBetween(line, " performed ", " Add-On", 0, 0)), m_addonAmount, 0);
        else if (line.EndsWith("Rebuy") || line.EndsWith("Rebuys"))
            onTnySumRebuys(player, integer(wxGetBetween(line, " performed ", " Rebuy", 0, 0)), m_rebuyAmount, 0.0,
                           false);
    }
    if (starts(line, "Tournament ended: "))
        m_endText = line.Mid(18);
    if (starts(line, "Tournament started: "))
    {
        // The dates are reported as soon as the start line is read, so an end line counts here
        // only if it came earlier. One that comes later is used when emitEntrySummary reports the
        // dates again.
        m_startText = line.EndsWith("]") ? wxGetBetween(line, "[", "]", 0, 0) : line.Mid(20);
        m_startText.Trim(true).Trim(false);
        emitSummaryWhen();
    }
    if (starts(line, "Total Prize Pool: "))
    {
        const wxString amount = after(line, ": ");
        if (!has(amount, "FTP"))
        {
            m_prizePool = dollars(amount);
            onTnySumPrizePool(m_prizePool);
        }
    }
    // The table description is built from the title, chips, bounty, rebuy and finisher values
    // gathered up to this line, so those lines have to come before it.
    if (line.EndsWith(" Entries"))
        summaryTableType(line);
}

void FullTiltHandHistory::summaryTableType(const wxString& line)
{
    const wxString& title = m_summaryTitle;
    const int entrants = integer(before(line, " "));
    int seats = 9;
    if (entrants >= 1)
    {
        onTnySumPlayerCount(entrants);
        seats = entrants == 6 ? 6 : 9;
    }
    wxString speed = "N";
    wxString flags;
    int tables = 0;
    if (has(title, " Kitchen Sink"))
    {
        speed = "S";
        flags += "Brm";
        seats = 6;
    }
    // The "Super" forms are tested first, since "Turbo" is part of each of them and would mark
    // them "T".
    if (has(title, "Super Turbo") || has(title, "Sup Turbo") || has(title, "SupTurbo"))
        speed = "S";
    else if (has(title, "Turbo"))
        speed = "T";
    if (has(title, "Sit&Go") || has(title, "Sit & Go") || has(title, "Step") || has(title, " OD"))
    {
        flags += "S";
        if (entrants == 6 || entrants == 12)
            seats = 6;
    }
    if (has(title, "Heads Up"))
        seats = 2;
    if (has(title, "Knockout") || has(title, "KO") || m_bountyAmount > 0.001)
        flags += "B";
    if (has(title, "Shootout"))
        flags += "O";
    if (has(title, "Rebuy") || has(title, "+R ") || m_rebuyAmount > 0.001)
        flags += "R";
    if (has(title, "Matrix"))
        flags += "M";
    if (has(title, "Rush"))
        flags += "r";
    if (has(title, "Flipout"))
        flags += "f";
    if (has(title, "Multi-"))
        flags += "m";
    if (has(title, "Jackpot"))
    {
        flags += "SL";
        tables = 1;
        seats = 3;
    }
    if (has(title, "Super Stack"))
        flags += "d";
    if (has(title, "Step"))
        flags += "T";
    else if (has(title, "Satellite") || has(title, " Sat ") || has(title, " to the ") || m_entryFinishers > 0)
        flags += "s";
    if (entrants > 0)
    {
        // With known entrants the computed count replaces the one set above, the 1 of a Jackpot
        // included. A single table marks the event "S" even when the title does not say so.
        tables = vnxGetTableCount(entrants, seats);
        if (tables == 1 && !has(flags, "S"))
            flags = "S" + flags;
        if ((has(flags, "r") && tables == 15) || (has(flags, "B") && tables == 10))
            speed = "T";
    }
    // Tested last, so that few starting chips outrank the speed found above: 300 chips give "S".
    // Without a Buy-In Chips line the reset value 1500 stands and the speed is left alone.
    if (m_startingChips >= 1 && m_startingChips <= 500)
        speed = "S";
    m_tableCount = tables;
    m_tableSeats = seats;
    m_speedText = speed;
    m_flagsText = flags;
    onTnySumTableTypeInfo(tables, seats, speed, flags);
}

// ---- Places --------------------------------------------------------------------------------------

void FullTiltHandHistory::processTnySumPlace(const wxString& input)
{
    wxString line = input;
    if (starts(line, "Full"))
    {
        // The next summary's header right after a place: this summary ends first.
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
    }
    const bool stillPlaying = starts(line, "Still Playing - ");
    const size_t colon = line.find(": ");
    // A place line has its colon within the first eleven characters, as in "12: Bob, $50"; a later
    // colon belongs to other text. "Still Playing - Bob" carries no number and is recorded with
    // place 0.
    if (stillPlaying || (colon != wxString::npos && colon < 11))
    {
        // Adds the missing comma so that the general rules fit: "1: Bob $75 Satellite Token"
        // becomes "1: Bob , $75 Satellite Token", which gives both the end of the name and the ",
        // $" that marks a prize.
        if (line.EndsWith(" Satellite Token") && !has(line, ","))
        {
            const size_t dollar = line.rfind('$');
            if (dollar != wxString::npos)
                line.insert(dollar, ", ");
        }
        wxString placeText;
        wxString player;
        if (stillPlaying)
        {
            placeText = "0";
            player = after(line, " - ");
        }
        else
        {
            placeText = before(line, ":");
            placeText.Trim(true).Trim(false);
            player = wxGetBetween(line, ": ", ",", 0, 0);
        }
        if (player.empty())
            player = after(line, ": ");
        // "1: Bob $75 Satellite Token" gained its comma after the blank.
        player.Trim(true);
        if (player.empty() || player == "[Player not loaded]" || player.EndsWith("because it was too long."))
            return;

        wxString prizeText;
        if (has(line, ", $"))
        {
            prizeText = wxGetBetween(line, ", $", " ", 0, 0);
            if (prizeText.empty())
                prizeText = after(line, ", $");
        }
        else if (has(line, ", " + m_euroSign))
        {
            const wxString marker = ", " + m_euroSign;
            prizeText = wxGetBetween(line, marker, " ", 0, 0);
            if (prizeText.empty())
                prizeText = after(line, marker);
        }

        // Only the text after the name is searched, so a player whose name contains "Satellite" is
        // not taken for a seat winner.
        const wxString rest = after(line, player);
        bool seatWon = has(rest, "Satellite") || rest.Lower().Contains("entry to tournament");
        if (line.EndsWith(" Ticket"))
        {
            static const char* const tickets[][2] = {
                {"Double Deuce", "$22"},     {"Step 1", "$3.30"},     {"Step 2", "$8.70"},
                {"Step 3", "$26.00"},        {"Step 4", "$75.00"},    {"Step 5", "$216.00"},
                {"Step 6", "$640.00"},       {"Step 7", "$2100.00"},  {"Guarantee", "$0"}};
            seatWon = true;
            bool found = false;
            // The first ticket name found in the line sets the value, so "Step 4" gives $75.00.
            // "Guarantee" gives $0, which leaves its worth to the seat share computed in
            // processBufferedTournamentSummaryPlaces.
            for (const auto& ticket : tickets)
                if (has(line, ticket[0]))
                {
                    prizeText = ticket[1];
                    found = true;
                    break;
                }
            if (!found)
                prizeText = wxGetBetween(line, ", ", " ", 0, 0);
        }
        SummaryPlace record;
        record.player = player;
        record.place = integer(placeText);
        record.prize = prizeText.empty() ? 0.0 : dollars(prizeText);
        record.seatWon = seatWon;
        m_bufferedPlaces.push_back(record);
        return;
    }
    if (has(line, " finished in "))
    {
        m_summaryPlayer = before(line, " finished");
        // This line stands in for the place list and is used only when no place was read;
        // otherwise the player would be recorded twice. "12th" loses its last two letters and
        // gives 12.
        if (m_bufferedPlaces.empty())
        {
            wxString ordinal = wxGetBetween(line, " finished in ", " place", 0, 0);
            if (ordinal.length() >= 2)
                ordinal.RemoveLast(2);
            SummaryPlace record;
            record.player = m_summaryPlayer;
            record.place = integer(ordinal);
            record.seatWon = m_entryFinishers > 0 && record.place <= m_entryFinishers;
            m_bufferedPlaces.push_back(record);
        }
        pushLine(wxString(), false, false);
    }
}

// The first pass adds up the money prizes and counts seats without an amount, which are then
// priced from the rest of the pool; the second reports the places. The occurrence picks which
// listing of a player counts: with Bob, Ann, Bob buffered, 1 reports the first Bob and Ann, 2 only
// the second Bob. In account-history mode it is ignored, and just the first record is reported and
// removed.
void FullTiltHandHistory::processBufferedTournamentSummaryPlaces(int occurrence, bool clearAfter)
{
    int seatWinners = 0;
    double cash = 0;
    for (const SummaryPlace& record : m_bufferedPlaces)
    {
        if (record.seatWon && record.prize < 0.001)
            ++seatWinners;
        else
            cash += record.prize;
    }
    double seatValue = 0;
    if (seatWinners > 0)
    {
        int divisor = m_entryFinishers;
        // For 0, 99 and 999 the seat winners in the list are counted and used as the divisor. For
        // 99 and 999 that count also replaces m_entryFinishers, so later calls start from it.
        if (divisor == 0 || divisor == 99 || divisor == 999)
        {
            if (divisor != 0)
                m_entryFinishers = seatWinners;
            divisor = seatWinners;
        }
        // With a pool of 1000, 100 of it paid in money and a divisor of 9, each seat is worth 900
        // / 9 = 100.
        seatValue = (m_prizePool - cash) / divisor;
    }
    if (m_bountyAmount > 0)
        onTnySumBounty(m_bountyAmount);
    const bool last = m_accountHistoryMode || has(m_flagsText, "M");
    for (size_t i = 0; i < m_bufferedPlaces.size(); ++i)
    {
        const SummaryPlace& record = m_bufferedPlaces[i];
        int seen = 1;
        for (size_t k = 0; k < i; ++k)
            if (m_bufferedPlaces[k].player == record.player)
                ++seen;
        if (!m_accountHistoryMode && seen != occurrence)
            continue;
        const double prize = record.seatWon && record.prize < 0.001 ? seatValue : record.prize;
        double knockouts = record.knockouts;
        if (record.player == m_summaryPlayer)
            knockouts += m_summaryKnockouts;
        onTnySumPlace(record.player, record.place, prize, record.seatWon, static_cast<int>(knockouts), last);
        // The loop must end right after the erase, because record refers to the removed element
        // and the indexes have shifted.
        if (m_accountHistoryMode)
        {
            m_bufferedPlaces.erase(m_bufferedPlaces.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (clearAfter)
        m_bufferedPlaces.clear();
}

// ---- End of a summary and the entries of a multi-entry summary ---------------------------------

void FullTiltHandHistory::endSummary()
{
    // An ordinary summary is reported and closed here. A multi-entry one is only prepared: its
    // entries are counted and ranked by their last hands, and a POSTPROC line is queued for the
    // split into one summary per entry. Account-history mode reports a single place and does not
    // split.
    m_entryCount = 0;
    if (!has(m_summaryTitle, "Multi-"))
    {
        processBufferedTournamentSummaryPlaces(1, m_accountHistoryMode);
        onTnySumEnd();
        m_state = 1;
        return;
    }
    if (!has(m_flagsText, "m"))
    {
        m_flagsText += "m";
        onTnySumTableTypeInfo(m_tableCount, m_tableSeats, m_speedText, m_flagsText);
    }
    // Each listing of the summary's player among the places is one entry, so three places under
    // that name mean three entries.
    m_entryCount = static_cast<int>(std::count_if(m_bufferedPlaces.begin(), m_bufferedPlaces.end(),
                                                  [this](const SummaryPlace& r) { return r.player == m_summaryPlayer; }));
    m_state = 1;
    if (m_accountHistoryMode)
    {
        processBufferedTournamentSummaryPlaces(1, true);
        onTnySumEnd();
        return;
    }

    m_entryOrder.clear();
    std::vector<wxDateTime> times;
    {
        std::lock_guard<std::mutex> guard(sm_hashMultiEntryFinalHandTime_cs);
        const wxString base = before(m_summaryId, "E");
        int missing = 0;
        // With hands for entries 1 and 3 only, entry 3 adds itself and then entry 2, one second
        // earlier. Missing entries after the last one with hands are not added and so have no
        // rank.
        for (int e = 1; e <= m_entryCount; ++e)
        {
            const wxString key = wxString::Format("%sE%d", base, e);
            const auto found = sm_hashMultiEntryFinalHandTime.find(key);
            if (found == sm_hashMultiEntryFinalHandTime.end())
            {
                onWarning("Missing hands for " + key, true);
                ++missing;
                continue;
            }
            // An entry without hands borrows the time of the next entry that has some, one
            // second earlier for each step back.
            for (int k = 0; k <= missing; ++k)
            {
                times.push_back(found->second - wxTimeSpan::Seconds(k));
                m_entryOrder.push_back(e - k);
            }
            missing = 0;
        }
    }
    // Sorts latest first and moves m_entryOrder along with the times, so that its first element is
    // the entry that lasted longest. Equal times are not swapped; swapping them would keep the
    // loop running for ever.
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (size_t i = 0; i + 1 < times.size(); ++i)
            if (times[i].IsEarlierThan(times[i + 1]))
            {
                std::swap(times[i], times[i + 1]);
                std::swap(m_entryOrder[i], m_entryOrder[i + 1]);
                swapped = true;
            }
    }
    if (times.empty())
        onWarning("Multi-Entry tournament summaries must be imported at the same time as hands.", true);
    else
        pushLine("POSTPROC:Multi-Entry", false, false);
}

// Emits the summary of the entry numbered m_entryCount and queues the line for the next lower one,
// so three entries come out as 3, 2, 1. The title, dates, table type and buy-in are reported again
// from the kept fields; the places differ per entry.
void FullTiltHandHistory::emitEntrySummary()
{
    const int n = m_entryCount;
    wxString header = m_summaryTitle;
    const size_t at = m_multiEntryBaseId.empty() ? wxString::npos : header.find(m_multiEntryBaseId);
    // For entry 3, "(123456)" in the title becomes "(123456E3)", which processTnySumInfo then
    // reads as this summary's number.
    if (at != wxString::npos)
        header.insert(at + m_multiEntryBaseId.length(), wxString::Format("E%d", n));
    processTnySumInfo(header, false);
    emitSummaryWhen();
    onTnySumTableTypeInfo(m_tableCount, m_tableSeats, m_speedText, m_flagsText);
    onTnySumBuyin(m_buyinText, m_feeText, false);
    if (n > 0)
    {
        // The entry that lasted longest holds the player's best place: the entry's place
        // is its player's occurrence at the entry's rank by last-hand time. An entry
        // without a rank (no hands of it or of a later entry) gets no place.
        const auto ranked = std::find(m_entryOrder.begin(), m_entryOrder.end(), n);
        // With m_entryOrder holding 3, 1, 2, entry 1 stands at index 1 and gets the player's
        // second listing.
        if (ranked != m_entryOrder.end())
            processBufferedTournamentSummaryPlaces(static_cast<int>(ranked - m_entryOrder.begin()) + 1,
                                                   n == 1 && m_accountHistoryMode);
    }
    onTnySumEnd();
    m_state = 1;
    if (n <= 0)
        return;
    m_entryCount = n - 1;
    if (n >= 2)
        pushLine("POSTPROC:Multi-Entry", false, false);
}
