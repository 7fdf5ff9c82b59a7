// The tournament summaries: header, details, results and the buffered places.
#include "Sites/Winamax/WinamaxHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/Winamax/WinamaxText.h"

using namespace WinamaxText;

namespace
{
// Reads the number behind the first marker: "Registered players : 45" with " : " gives 45.
int intAfter(const wxString& line, const wxString& marker)
{
    return wxGetAsInt(trimmed(after(line, marker)), 10, 0);
}

// Every character but the digits removed; 0 when none is left.
int digitsOf(const wxString& text)
{
    // Digits are joined across whatever stands between them, so "1h05" would give 105; callers
    // pass one unit at a time.
    wxString digits;
    for (wxUniChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.empty() ? 0 : wxGetAsInt(digits, 10, 0);
}

// The pieces of the text between "+" signs; "\+" is a plain "+".
Array<wxString> splitAtPlus(const wxString& text)
{
    // Empty pieces are kept and the last piece is always added, so the result has at least one
    // entry.
    Array<wxString> parts;
    wxString current;
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c == '\\' && i + 1 < text.length() && text[i + 1] == '+')
        {
            current += '+';
            ++i;
        }
        else if (c == '+')
        {
            parts.add(current);
            current.clear();
        }
        else
            current += c;
    }
    parts.add(current);
    return parts;
}
}

wxString WinamaxHandHistory::summaryGameText(const wxString& fromFileName)
{
    if (fromFileName.empty())
        return "holdem";
    wxString ignored;
    // setGameType is called here only as a test of the name, so the game name it may set is put
    // back afterwards.
    const wxString saveGame = m_gameName;
    const bool known = setGameType(fromFileName, ignored);
    m_gameName = saveGame;
    if (known)
        return fromFileName;
    // The client names its summary files after the tournament, its money and its game
    // ("..._real_holdem_no-limit_summary.txt"); a file renamed since names none, and is
    // read as a file without a name would be. A name that names another game is kept, and
    // refused as that game.
    const wxString lower = fromFileName.Lower();
    for (const char* other : {"stud", "razz", "draw", "badugi", "2-7", "courchevel"})
        if (has(lower, other))
            return fromFileName;
    return "holdem";
}

// Opens a summary from its title line: clears the values of the previous one, reads the tournament
// number and settles the game. It leaves the state at the details, or at waiting when the game is
// not recognized.
void WinamaxHandHistory::processTnySumInfo(wxString& line)
{
    if (!starts(line, "Winamax Poker - Tournament "))
        return;
    wxString gameText;
    if (has(line, "Filename:"))
        gameText = after(line, "Filename: ");
    else if (!getFileName().empty())
    {
        // Besides recording the name, this supplies a comma, which the search for the tournament
        // number below needs as its end mark.
        line += ", Filename: " + getFileName();
        gameText = getFileName();
    }
    m_heroRebuys = 0;
    m_heroAddons = 0;
    m_registered = 0;
    m_rebuyCost = 0;
    m_addonCost = 0;
    m_flagLetters.clear();
    m_bountyValue = 0;
    // Must run before the new number is read, as it tests the one left by the summary before. If
    // there is one, this summary counts as a further entry: the first raises the counter from 0 to
    // 1 and sets the re-entry flag. processTnySumPlace relies on the counter.
    if (!m_tourneyNumber.empty())
    {
        if (m_entryCounter == 0)
            m_flagLetters += TourneyDetect::TFLAG_RE_ENTRY;
        ++m_entryCounter;
    }
    else
        m_entryCounter = 0;

    const wxString named = between(line, ":", ",");
    // The last "(" is used, so brackets in the tournament's name do no harm: "Cup (A)(12345)"
    // gives 12345.
    const size_t open = named.rfind("(");
    m_tourneyNumber = open == wxString::npos ? wxString() : between(named.Mid(open), "(", ")");
    onTnySumBegin(m_tourneyNumber, false, true, false, true, false);

    gameText = summaryGameText(gameText);
    m_summaryGame = gameText;
    wxString suffix;
    if (!setGameType(gameText, suffix))
    {
        onWarning("Unrecognized game type: " + gameText, false);
        m_state = stateWaiting;
        return;
    }
    // The order matters, because "no-limit" and "pot-limit" both contain "limit". The fallback
    // text "holdem" names no limit, and then no tourney type is reported.
    wxString limit;
    if (has(gameText, "no-limit"))
        limit = "No Limit";
    else if (has(gameText, "pot_limit") || has(gameText, "pot-limit"))
        limit = "Pot Limit";
    else if (has(gameText, "limit"))
        limit = "Limit";
    if (!limit.empty())
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(limit), m_gameName);
    if (has(line, "Deepstack"))
        m_flagLetters += TourneyDetect::TFLAG_DEEP;
    m_state = stateSumDetails;
}

// Splits a cost line into its parts and puts the currency mark in front of each. With "€" as the
// mark and "buy-in" as the label, "Buy-In : 4,50€ + 0,50€" gives "€4.50" and "€0.50". The label
// must be in lower case, since it is sought in the lowered line. bounty is written only when there
// are three parts, so the caller must pass it empty.
bool WinamaxHandHistory::extractBuyinRakeBounty(const wxString& line, wxString& buyin, wxString& fee, wxString& bounty,
                                                wxString label)
{
    const wxString& mark = m_currency;
    auto markFirst = [&mark](wxString& text) {
        if (!text.empty() && text.EndsWith(mark))
            text = mark + text.Left(text.length() - mark.length());
    };
    if (ends(line, "FPP"))
    {
        buyin = mark + "0";
        fee = mark + "0";
        return true;
    }
    const wxString lower = line.Lower();
    buyin = between(lower, label, "+");
    buyin.Replace(L":", "");
    buyin.Replace(L" ", "");
    buyin.Replace(L",", ".");
    markFirst(buyin);
    // An amount without the currency mark is prefixed instead, so "500" becomes "P500".
    if (!buyin.empty() && !has(buyin, mark))
        buyin = "P" + buyin;

    fee.clear();
    const Array<wxString> parts = splitAtPlus(line);
    if (parts.getCount() < 3)
        fee = between(lower, "+ ", " ");
    else
    {
        // With three parts the middle one is the bounty and the last the fee: "4.50€ + 4.50€ + 1€"
        // gives a bounty of 4.50 and a fee of 1.
        bounty = between(parts[1], " ", " ");
        markFirst(bounty);
        fee = after(parts[2], " ");
    }
    // between() gives nothing when no blank follows the fee, as at the end of a line; the rest of
    // the line is then the fee.
    if (fee.empty())
        fee = after(lower, "+ ");
    fee.Replace(L" ", "");
    fee.Replace(L",", ".");
    markFirst(fee);
    if (!fee.empty() && !has(fee, mark))
        fee = "P" + fee;
    return true;
}

// Reads one detail line of a summary. The chains of tests run one after another, so a line can
// match in more than one. Values are stored as they come, and the "Type" and "Levels" lines work
// with what earlier lines have left.
void WinamaxHandHistory::processTnySumBuyin(wxString line)
{
    if (!verifyLine(line, true))
        return;

    if (starts(line, "Player : "))
        m_heroName = after(line, "Player : ");
    else if (starts(line, "Tournament started"))
    {
        wxString date = after(line, "started ");
        // December dates are rearranged by position: "05 Dec 2012 20:15" becomes "2012/12/05
        // 20:15".
        if (has(date, " Dec ") || has(date, m_monthDec))
            date = date.Mid(7, 4) + "/12/" + date.Left(2) + date.Mid(11);
        date.Replace(L"-", "");
        m_tnyStart = Time::LegacyParseDate(date, true);
        if (!m_tnyStart.IsValid())
            onError("Invalid Start Date");
    }
    else if (starts(line, "You played"))
    {
        long hours = 0, minutes = 0, seconds = 0;
        // Each blank-separated token carries one unit, told by its ending: "1h 21min 30s" gives 1,
        // 21 and 30, which makes 4,890,000 ms below.
        for (const wxString& token : wxSplit(after(line, "played "), ' ', '\0'))
        {
            const int value = digitsOf(token);
            if (ends(token, "min"))
                minutes = value;
            else if (ends(token, "h"))
                hours = value;
            else if (ends(token, "s"))
                seconds = value;
        }
        // The validity test comes first because the year of an invalid date must not be asked for.
        // Without a usable start no times are reported, but the state still moves on.
        if (m_tnyStart.IsValid() && m_tnyStart.GetYear(wxDateTime::Local) >= 2010)
        {
            const long long ms = ((hours * 60LL + minutes) * 60LL + seconds) * 1000LL;
            onTnySumWhen(m_tnyStart, m_tnyStart + wxTimeSpan::Milliseconds(ms));
        }
        m_state = stateSumResults;
    }

    const wxString lower = line.Lower();
    if (has(line, "Registred players") || has(line, "Registered players"))
    {
        // Kept as well as reported: reportTableType derives the tables from it, and
        // processTnySumPlace estimates the prize pool with it.
        m_registered = intAfter(line, " : ");
        onTnySumPlayerCount(m_registered);
    }
    else if (starts(line, "Your rebuys"))
    {
        m_flagLetters = TourneyDetect::TFLAG_REBUY;
        m_heroRebuys = intAfter(line, " : ");
    }
    else if (starts(line, "Your addons"))
    {
        m_flagLetters = TourneyDetect::TFLAG_REBUY;
        m_heroAddons = intAfter(line, " : ");
    }
    else if (starts(lower, "rebuy cost"))
    {
        wxString b, f, k;
        extractBuyinRakeBounty(lower, b, f, k, "cost :");
        // One rebuy costs both parts: "4.50€ + 0.50€" makes 5.00 before any conversion of
        // currency.
        m_rebuyCost = pvtConvertCurrencyToDollars(b) + pvtConvertCurrencyToDollars(f);
    }
    else if (starts(line, "Add-On Cost") || starts(lower, "addon cost"))
    {
        wxString b, f, k;
        extractBuyinRakeBounty(lower, b, f, k, "cost :");
        m_addonCost = pvtConvertCurrencyToDollars(b) + pvtConvertCurrencyToDollars(f);
    }

    if (starts(line, "Buy-In"))
    {
        wxString bounty;
        extractBuyinRakeBounty(line, m_buyinText, m_feeText, bounty, "buy-in");
        onTnySumBuyin(m_buyinText, m_feeText, false);
        // The buy-in without its fee is the default price of rebuys and add-ons; a cost line read
        // after this one replaces it.
        m_rebuyCost = pvtConvertCurrencyToDollars(m_buyinText);
        m_addonCost = m_rebuyCost;
        if (!bounty.empty())
        {
            m_bountyValue = convertCurrencyToDollars(bounty);
            onTnySumBounty(m_bountyValue);
        }
    }
    else if (starts(line, "Registered players"))
    {
    }
    else if (starts(line, "Mode"))
    {
        if (after(line, "Mode : ") == L"sng")
            m_flagLetters += TourneyDetect::TFLAG_SNG;
    }
    else if (has(line, "Type"))
    {
        const wxString type = after(line, "Type : ");
        if (type == L"qualifier")
            m_flagLetters += TourneyDetect::TFLAG_SATELLITE;
        else if (type == L"shootout")
            m_flagLetters += TourneyDetect::TFLAG_SHOOTOUT;
        else if (type == L"doubleornothing")
            m_flagLetters += TourneyDetect::TFLAG_DOUBLE_OR_NOTHING;
        else if (type == L"revolution" || type == L"flight")
            m_flagLetters += TourneyDetect::TFLAG_STEPS;
        else if (type == L"knockout")
        {
            // knockoutBounty works from the buy-in and fee texts, so the "Buy-In" line must have
            // been read by now.
            m_flagLetters += TourneyDetect::TFLAG_BOUNTY;
            knockoutBounty();
        }
    }
    else if (starts(line, "Speed"))
    {
        const wxString speed = after(line, "Speed : ");
        if (speed == L"normal")
            m_speed = "N";
        else if (speed == L"semiturbo")
            m_speed = "E";
        else if (speed == L"turbo")
            m_speed = "T";
    }
    else if (starts(line, "Levels"))
        reportTableType();
    else if (starts(line, "Prizepool"))
        onTnySumPrizePool(pvtConvertCurrencyToDollars(between(line, ":", m_currency)));
}

// Derives the bounty of a knockout tournament whose summary may not state it. If neither case
// below applies, the value from the "Buy-In" line stands.
void WinamaxHandHistory::knockoutBounty()
{
    const double buyin = pvtConvertCurrencyToDollars(m_buyinText);
    const double fee = pvtConvertCurrencyToDollars(m_feeText);
    double inHands = 0;
    {
        // The amounts are shared between instances, so the lock covers the lookup; it is released
        // before anything is reported.
        std::lock_guard<std::recursive_mutex> lock(sm_buyinInHand_cs);
        inHands = sm_buyinInHand[m_tourneyNumber];
    }
    if (inHands > 0.001)
    {
        // What the hands showed beyond the summary's buy-in is the bounty: 9.00 in the hands and a
        // buy-in of 4.50 leave 4.50.
        m_bountyValue = inHands - buyin;
        onTnySumBounty(m_bountyValue);
    }
    else if (fee > 0.001 && buyin > 0.001 && fee / buyin > 0.15)
    {
        // A fee above 15% of the buy-in is taken as the sign of a bounty as large as the buy-in: a
        // fee of 1 on 5 is 20%, so the bounty is 5.
        m_bountyValue = buyin;
        onTnySumBounty(buyin);
    }
}

// Infers the number of tables and the seats from the player count, for example 45 players as 5
// tables of 9. A count that is not listed is reported as 0 tables of 9 seats. Called on the
// "Levels" line, it sees only the flags, speed and count read before that.
void WinamaxHandHistory::reportTableType()
{
    int tables = 0;
    int seats = 9;
    const bool shootout = has(m_flagLetters, TourneyDetect::TFLAG_SHOOTOUT);
    const bool satellite = has(m_flagLetters, TourneyDetect::TFLAG_SATELLITE);
    switch (m_registered)
    {
    case 2: tables = 1; seats = 2; break;
    case 3:
    {
        // Each row splits a price given wholly as the fee into buy-in and fee with the same sum: 5
        // becomes 4.65 and 0.35.
        static const struct
        {
            const char* fee;
            const char* buyin;
            const char* newFee;
        } lottery[] = {{"1", ".93", ".07"},   {"2", "1.86", ".14"}, {"5", "4.65", ".35"}, {"10", "9.3", ".7"},
                       {"25", "23.25", "1.75"}, {"50", "46.5", "3.5"}, {"100", "93", "7"}};
        if (m_buyinText == m_currency + "0")
        {
            // The match is by text, so a fee written "5.00" would not find the row "5". Without a
            // match both texts stay, yet the lottery flags are still set.
            for (const auto& row : lottery)
                if (m_feeText == m_currency + row.fee)
                {
                    m_buyinText = m_currency + row.buyin;
                    m_feeText = m_currency + row.newFee;
                    break;
                }
            onTnySumBuyin(m_buyinText, m_feeText, true);
            m_flagLetters += TourneyDetect::TFLAG_LOTTERY;
            m_flagLetters += TourneyDetect::TFLAG_SNG;
            m_speed = "H";
        }
        tables = 1;
        seats = 3;
        break;
    }
    // Four players in a shootout sit at two tables of two, otherwise at one table of four.
    case 4: tables = shootout ? 2 : 1; seats = shootout ? 2 : 4; break;
    case 6: tables = 1; seats = 6; break;
    case 9:
    case 10: tables = 1; seats = 10; break;
    case 12: tables = 2; seats = 6; break;
    case 18: tables = 2; seats = 9; break;
    case 27: tables = 3; seats = 9; break;
    case 45: tables = 5; seats = 9; break;
    // Only a satellite makes 50 players five tables of ten; otherwise the values for an unlisted
    // count are used.
    case 50: tables = satellite ? 5 : 0; seats = satellite ? 10 : 9; break;
    case 63: tables = 7; seats = 9; break;
    case 90: tables = 10; seats = 9; break;
    case 180: tables = 20; seats = 9; break;
    default: break;
    }
    onTnySumTableTypeInfo(tables, seats, m_speed, m_flagLetters);
}

// Takes a result line: a finishing place creates or improves the player's record, and a win adds
// money to it. The place must come first, since a win without a record is dropped. Records wait in
// m_places until processBufferedTournamentSummaryPlaces reports them.
void WinamaxHandHistory::processTnySumPlace(wxString line)
{
    if (!verifyLine(line, false))
        return;
    const wxString placeText = trimmed(between(line, "You finished in ", " place"));
    if (!placeText.empty())
    {
        if (m_heroName.empty())
            onError("Winamax Hero Name must be entered in the Winamax Configuration.");
        // Cuts the two-letter ending of the ordinal: "21st" gives 21. Text of two characters or
        // fewer gives 0, an unknown place.
        const int place =
            placeText.length() > 2 ? wxGetAsInt(placeText.Left(placeText.length() - 2), 10, 0) : 0;
        tourney_place_info record;
        record.name = m_heroName;
        record.place = place;
        record.addonCount = m_heroAddons;
        // The amounts are totals, so two rebuys at 5 are stored as 10.
        record.addonAmount = m_heroAddons * m_addonCost;
        record.rebuyCount = m_heroRebuys;
        record.rebuyAmount = m_heroRebuys * m_rebuyCost;
        int found = -1;
        for (int i = 0; i < m_places.getCount(); ++i)
            if (m_places[i].name == m_heroName)
            {
                found = i;
                break;
            }
        if (found >= 0)
        {
            // A player has one record, which keeps the best place: 12 followed by 5 leaves 5, and
            // an unknown 0 never replaces a place.
            if (place > 0 && place < m_places[found].place)
                m_places[found].place = place;
        }
        else
        {
            m_places.add(record);
            if (m_entryCounter == 0)
                m_firstEntry = record;
        }
        if (m_entryCounter > 0)
        {
            // A further entry is reported as one rebuy at the full price of buy-in, fee and
            // bounty.
            onTnySumRebuys(m_heroName, 1,
                           pvtConvertCurrencyToDollars(m_buyinText) + pvtConvertCurrencyToDollars(m_feeText) +
                               m_bountyValue,
                           0.0, false);
            if (m_places.getCount() > 0)
            {
                // Carries winnings and bounties over from the earlier entries, with m_firstEntry
                // as the running total. If the first entry won 10, the new record starts from that
                // 10, and a later win of 5 brings both to 15.
                m_places[0].winnings += m_firstEntry.winnings;
                m_firstEntry.winnings = m_places[0].winnings;
                m_places[0].bountiesWon += m_firstEntry.bountiesWon;
                m_firstEntry.bountiesWon = m_places[0].bountiesWon;
            }
        }
        return;
    }

    wxString winText;
    bool ticket = false;
    const double pool = pvtConvertCurrencyToDollars(m_buyinText) * m_registered;
    // A ticket worth more than five times the estimated pool, or one with no pool to compare, is
    // divided by 100. With a pool of 100, a ticket of 1000 becomes 10 while one of 200 stays.
    auto scaleTicket = [pool](double t) { return t > 0.01 && (pool < 0.001 || t / pool > 5) ? t * 0.01 : t; };
    if (has(line, "You won Ticket ") && !after(line, "You won Ticket ").empty())
    {
        const double t = scaleTicket(pvtConvertCurrencyToDollars(after(line, "You won Ticket ")));
        winText = wxString::Format("%.2f", t);
        ticket = true;
    }
    else
    {
        winText = after(line, "You won ");
        if (has(winText, "+ Ticket"))
        {
            const wxString cash = before(winText, " + ");
            double t = scaleTicket(pvtConvertCurrencyToDollars(after(winText, "Ticket ")));
            if (pool > 0.001 && t / pool > 5)
                t *= 0.01;
            else if (pool <= 0.001 && t > 0.01)
                t *= 0.01;
            // Cash and ticket become one amount, written as text because the common path at the
            // end converts winText again.
            winText = wxString::Format("%.2f", pvtConvertCurrencyToDollars(cash) + t);
            ticket = true;
        }
    }
    if (has(line, "Bounty"))
    {
        const double won = pvtConvertCurrencyToDollars(between(line, "won ", " +"));
        const double bounties = pvtConvertCurrencyToDollars(after(line, "Bounty "));
        // Turns bounty money into a number of knockouts: 6 won at a bounty of 2 gives 3. With no
        // known bounty the divisor is 1, so the count equals the money.
        const double count = bounties / (m_bountyValue < 0.001 ? 1.0 : m_bountyValue);
        for (tourney_place_info& record : m_places)
            if (record.name == m_heroName)
            {
                record.winnings = won;
                record.bountiesWon = count;
                onTnySumBounties(m_heroName, count, true);
                TourneyDetect::registerBountyFromTourneySummary(SITE_ID, m_tourneyNumber, m_heroName, won, count);
                break;
            }
    }
    // A win line names no player, so it is credited only when there is exactly one record. The
    // same amount goes to m_firstEntry, from which a further entry takes its total.
    if (m_places.getCount() == 1)
    {
        const double amount = pvtConvertCurrencyToDollars(winText);
        m_places[0].winnings += amount;
        m_firstEntry.winnings += amount;
        if (ticket)
            m_places[0].ticketWon = true;
    }
}

// Reports the collected records once the winnings are in them; rebuys and add-ons are reported
// only where there were some.
void WinamaxHandHistory::processBufferedTournamentSummaryPlaces()
{
    for (const tourney_place_info& record : m_places)
    {
        onTnySumPlace(record.name, record.place, record.winnings, record.ticketWon, 0, false);
        if (record.rebuyCount != 0)
            onTnySumRebuys(record.name, record.rebuyCount, record.rebuyAmount, 0.0, false);
        if (record.addonCount != 0)
            onTnySumAddons(record.name, record.addonCount, record.addonAmount, 0);
    }
    // Emptied so that the next summary does not report these places again; m_firstEntry is left as
    // it is for a further entry.
    m_places = Array<tourney_place_info>();
}
