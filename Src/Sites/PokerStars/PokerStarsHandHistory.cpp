/*
 * Parses hand histories, tournament summaries and audit files line by line, reporting what it
 * reads through the on... calls. nextLine repairs a line, then hands it to a bulk or audit reader
 * if m_fileKind is set, or else to the section reader chosen by m_state: 1 waits for a header, 2
 * reads the table line, 3 the players, 4 to 7 the streets, 8 the summary, and 9 to 11 a tournament
 * summary. Section readers move the state on, and blank lines close a hand or summary. The fields
 * gathered on the way are used by endOfHand, so they must last until the hand is closed.
 * Tournament infos and the detector callback are shared between parsers, the rest belongs to one.
 */
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsText.h"

#include <atomic>
#include <cstring>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Builder/HandFlags.h"

using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

// ---- Class-wide state and tables ----------------------------------------------------------

std::map<wxString, PokerStarsHandHistory::tourney_info> PokerStarsHandHistory::sm_tourneyInfos;
// Guards the map above, which is shared by parsers that may run on different threads. Being
// recursive, it can be taken again by a thread that already holds it.
std::recursive_mutex PokerStarsHandHistory::sm_tourneyInfos_cs;

// One row per language, English then Italian, with the columns matched by position: index 19 is
// "Amount" in one and "Importo" in the other. A new word needs its place in both rows, since a row
// that is too short compiles and ends in empty strings.
const wxString PokerStarsHandHistory::d_uvor[2][27] = {
    {"Date/Time",
     "Tournament Registration,",
     "Tournament Won,",
     "Tournament prize won (Satellite)",
     "Playing History Audit",
     "Audit '",
     "' from",
     "Tourn Register,",
     "Tourn Unregister,",
     "Tourn Finished,",
     "Tourn Finished Regular,",
     "Tourn Rebuy,",
     "Tourn Addon,",
     "FPP earned (Tournament),",
     "Satellite Won,",
     "Satellite Winner,",
     "3063,",
     "Knockout Bounty,",
     "Tourn FPP Reward,FPP earned (Tournament),",
     "Amount",
     "T Money",
     "W Money",
     "Tourn ",
     "Tournament ",
     "FPP",
     ",",
     "Spin & Go"},
    {"Data/Ora",
     "Registrazione Torneo,",
     "Torneo Won,",
     "Torneo Won (Satellite),",
     "Audit storia di gioco",
     "per '",
     "' da",
     "Registrazione Torneo,",
     "De-registrazione Torneo,",
     "Torneo Vinto,",
     "FPP guadagnati (Zoom),",
     "Rebuy Tavolo,",
     "Addon Tavolo,",
     "FPP accumulati (Torneo),",
     "Satellite Won,",
     "Satellite Winner,",
     "3063,",
     "Ricompensa: Knockout Bounty,",
     "FPP guadagnati (Zoom),",
     "Importo",
     "T Money",
     "W Money",
     "Torn ",
     "Torneo ",
     "FPP",
     ".",
     "Spin & Go"},
};

// A second name for the same array, not a copy; its type repeats the bounds, which have to change
// together with the table's.
const wxString (&PokerStarsHandHistory::m_auditWords)[2][27] = PokerStarsHandHistory::d_uvor;

// Ends in a no-break space, which a search for an ordinary blank would miss; fixCurrency handles
// the form with the plain blank separately.
const wxString PokerStarsHandHistory::rupee_prefix = wxString("Rs.") + wxUniChar(0x00A0);
// These three characters are the UTF-8 bytes of the replacement character U+FFFD, each read as a
// character of its own.
const wxString PokerStarsHandHistory::garbled_euro =
    wxString(wxUniChar(0x00EF)) + wxUniChar(0x00BF) + wxUniChar(0x00BD);

namespace
{
// Null means that no detector is set. Users load it once into a local, so a change from another
// thread cannot come between the test and the call.
std::atomic<PokerStarsHandHistory::QuickDetect> g_quickDetect{nullptr};

// Where a hand header starts inside a line that does not begin with it, else wxNOT_FOUND.
// A client that crashed mid-hand can leave the cut line and the next hand's header on one
// line; the header must still start the next hand. Only "... #<digits>:" counts, so a
// player or table name holding the words does not.
constexpr const char* kHandHeaders[] = {"pokerstars hand #", "pokerstars game #", "pokerstars zoom hand #",
                                        "pokerstars home game #", "poker hand #"};

// Tries the header forms in the order of the list and returns the first that fits. In "Bob:
// foPokerStars Hand #123: " the header is found at 7, the digits run from 24 to 26 and the colon
// stands at 27, so the result is 7.
int gluedHeaderAt(const wxString& line)
{
    // Every header form holds a '#': most lines have none and need no further look.
    if (line.find('#') == wxString::npos)
        return wxNOT_FOUND;
    for (const char* header : kHandHeaders)
    {
        const size_t length = std::strlen(header);
        const int at = PokerStarsText::findIgnoreCase(line, header, length);
        // Drops a header that is absent (below 0) and one that begins the line (0), which needs no
        // splitting.
        if (at <= 0)
            continue;
        size_t i = at + length;
        const size_t digits = i;
        while (i < line.length() && line[i] >= '0' && line[i] <= '9')
            ++i;
        if (i > digits && i < line.length() && line[i] == ':')
            return at;
    }
    return wxNOT_FOUND;
}

// A hand header after a single leading blank.
bool isIndentedHeader(const wxString& line)
{
    // The second character must not be blank, so lines indented by two or more blanks do not
    // count.
    if (line.length() < 2 || line[0] != ' ' || line[1] == ' ')
        return false;
    for (const char* header : kHandHeaders)
        if (PokerStarsText::matchesIgnoreCase(line, 1, header, std::strlen(header)))
            return true;
    return false;
}
} // namespace

// Returns the former detector, so a caller can put it back later; null turns detection off.
PokerStarsHandHistory::QuickDetect PokerStarsHandHistory::setQuickDetect(QuickDetect detect)
{
    return g_quickDetect.exchange(detect);
}

// True only if a detector is set and it answers 0, its sign of success. An audit gives no table
// size, so nine seats are assumed.
bool PokerStarsHandHistory::auditDetectInterface(QuickDetectResult& result, const wxString& description,
                                                 const wxDateTime& date)
{
    const QuickDetect detect = g_quickDetect.load();
    return detect && detect(result, m_tourneyNumber, 1, SITE_ID, convertCurrencyToDollars(m_buyin),
                            convertCurrencyToDollars(m_fee), 0.0, false, "N", 9, 1, 1500.0, description, wxString(),
                            date, "PokerStars-Audit") == 0;
}

// ---- Construction -------------------------------------------------------------------------

PokerStarsHandHistory::PokerStarsHandHistory()
    : PokerStarsHandHistory(SITE_ID, "PokerStars", "PokerStars")
{
}

// The default constructor delegates here with this site's own id and names; a derived reader can
// pass others.
PokerStarsHandHistory::PokerStarsHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName)
    : HandHistory(siteId, siteName, siteDisplayName)
    , m_rebuyFeeFrom(1, wxDateTime::Mar, 2016, 0, 0, 0, 0)
    , m_euroSymbol(CurrencyManager::sm_eur)
    , m_poundSymbol(CurrencyManager::sm_gbp)
    , m_rupeeSymbol(CurrencyManager::sm_inr)
    , m_yuanSymbol(CurrencyManager::sm_cny)
{
    // Ten seats, in line with processTableInfo, which refuses a button number above 10.
    m_seatNames.allocate(10, 10);
}

PokerStarsHandHistory::~PokerStarsHandHistory() = default;

// ---- Line loop ----------------------------------------------------------------------------

bool PokerStarsHandHistory::nextLine(wxString line)
{
    // Only a header decides: summaries put two blanks before their places on purpose.
    if (m_state == 1 && !line.empty() && m_fileKind == 0)
        m_indentedHand = isIndentedHeader(line);
    // The flag is set at the header and keeps its value for the rest of the hand, so one blank
    // comes off the hand's other lines as well, and the section readers see them flush left.
    if (m_indentedHand && !line.empty() && line[0] == ' ')
        line.erase(0, 1);
    // Only lines read while waiting for a header can need it.
    if (m_injectCAD && m_state == 1)
        line = possiblyInjectCAD(line);
    // Most lines need no repair: they are read as they stand, without a copy.
    wxString repaired;
    // Refers either to `line` or to `repaired`, so both must stay alive and unchanged while it is
    // used.
    const wxString& fixed = currencyFixed(line, repaired);

    // These files have no hand sections, so they return before the state machine, and a blank line
    // in them closes nothing.
    if (m_fileKind != 0)
    {
        if (m_fileKind == 5)
            processBulkCsvFile(fixed);
        else if (m_fileKind == 4)
            processBulkHtmFile(fixed);
        else
            processAuditFile(fixed);
        return true;
    }

    // The split point is above 0, so the inner call gets a shorter line that is not empty and the
    // recursion ends.
    if (m_state != 1 && !line.empty())
    {
        const int glued = gluedHeaderAt(line);
        if (glued != wxNOT_FOUND)
        {
            // The cut line ends the hand it belongs to; the header is read next. It is
            // queued after the cut line is read, since a hand that fails empties the queue.
            const bool result = nextLine(line.Left(glued));
            pushLine(line.Mid(glued), true, false);
            return result;
        }
    }

    if (!line.empty())
    {
        // Taken before the readers run, because they may change the state and add messages;
        // onLineRead compares against these values.
        const int32_t stateBefore = m_state;
        const uint64_t messagesBefore = messageCount();
        // Rebuy lines get the first look in whatever section they appear; one that is taken there
        // does not reach the section reader.
        if (!processRebuys(fixed))
        {
            switch (m_state)
            {
            case 1:
                processGameInfo(fixed);
                break;
            case 2:
                processTableInfo(fixed);
                break;
            case 3:
                processPlayers(fixed);
                break;
            case 4:
                processPreflop(fixed);
                break;
            case 5:
                processFlop(fixed);
                break;
            case 6:
                processTurn(fixed);
                break;
            case 7:
                processRiver(fixed);
                break;
            case 8:
                processSummary(fixed);
                break;
            case 9:
                // The tournament summary readers get the line as it stands, without the currency
                // repair.
                processTnySumInfo(line, false);
                break;
            case 10:
                processTnySumBuyin(line);
                break;
            case 11:
                processTnySumPlace(line);
                break;
            default:
                break;
            }
        }
        // The last argument is false only if the parser was waiting for a header before this line
        // and still is after it.
        onLineRead(line, messagesBefore, stateBefore != 1 || m_state != 1);
        onLine(line);
        m_prevLine = line;
        return true;
    }

    // From here on the line is blank, and its meaning depends on the section it falls in.
    onBlankLine();
    switch (m_state)
    {
    case 1:
        m_prevLine.clear();
        break;
    // The normal end of a hand: the blank line after its summary.
    case 8:
        endOfHand();
        m_state = 1;
        m_prevLine.clear();
        break;
    case 10:
        break;
    case 11:
        // One blank line only clears m_prevLine; a second one in a row finds it empty and ends the
        // summary. Blank lines between blocks of places therefore do no harm.
        processBufferedTournamentSummaryPlaces();
        if (!m_prevLine.empty())
            m_prevLine.clear();
        else
        {
            onTnySumEnd();
            {
                // Locked for the erase alone, after the end was reported, so that other parsers
                // are not held up by the callback.
                std::lock_guard<std::recursive_mutex> lock(sm_tourneyInfos_cs);
                sm_tourneyInfos.erase(m_tourneyNumber);
            }
            m_state = 1;
        }
        break;
    default:
        // A hand section met its end before the summary.
        if (m_endErrorHand != m_handNumber)
            onError("Encountered unexpected end of hand history.");
        // Keeps the number so that the same hand, cut short a second time, does not report the
        // error again.
        m_endErrorHand = m_handNumber;
        m_state = 1;
        m_prevLine.clear();
        break;
    }
    return true;
}

// Closes a hand in three steps: during auto import it works out whether the tournament is at or
// near its end, then it reports winners not yet reported, and last the pot and rake. The winners
// have to come before onHandEnd, which finishes the hand.
void PokerStarsHandHistory::endOfHand()
{
    if (!m_tourneyNumber.empty() && HandHistory::isAutoImportRunning())
    {
        // Three or more places, as many as there were players seated, means the whole table
        // finished in this hand: with five of five the count passed on is 4.
        if (m_handPlaces >= 3 && m_handPlaces == m_seatedCount)
            onTnyEndAtXPlayers(m_handPlaces - 1);
        else if (m_handPlaces < 3 && m_detectedTourneys.find(m_tourneyNumber) == m_detectedTourneys.end())
        {
            // Each tournament is put to the detector once per parser.
            m_detectedTourneys[m_tourneyNumber] = true;
            const double buyinDollars = convertCurrencyToDollars(m_buyin);
            const double feeDollars = convertCurrencyToDollars(m_fee);
            // processTableInfo leaves 0 if the table line names no size; nine is used then.
            const int seats = m_maxSeats < 1 ? 9 : m_maxSeats;
            const wxString description = wxGetBetween(m_headerLine, ",", "Level", 0, 0);
            QuickDetectResult result;
            const QuickDetect detect = g_quickDetect.load();
            // Without a detector, with an answer other than 0, or for a type without "SNG",
            // nothing is reported about the end.
            if (detect &&
                detect(result, m_tourneyNumber, 1, SITE_ID, buyinDollars, feeDollars, 0.0, false, "N", seats, 1, 1500.0,
                       description, wxString(), m_handTime, wxString()) == 0 &&
                has(result.type, "SNG"))
            {
                // Half the seats, rounded down: 10 gives 5 and 9 gives 4.
                if (has(result.type, "FIFTY50"))
                    onTnyEndAtXPlayers(seats / 2);
                else if (has(result.type, "SATELLITE"))
                {
                    // Counts how many payouts at the front equal the first one. A rule ending in
                    // ">50,50,50,20" gives 3, so play ends at three players; ">100,50" gives 1,
                    // and nothing is reported.
                    const wxStringArray payouts = wxTokenize(result.rule.AfterFirst('>'), ",", false);
                    if (payouts.getCount() >= 2)
                    {
                        int n = 1;
                        while (n < payouts.getCount() && payouts[n] == payouts[0])
                            ++n;
                        if (n >= 2)
                            onTnyEndAtXPlayers(n);
                    }
                }
            }
        }
    }

    // Goes through the collected pots from last to first, and is skipped if the winners were
    // already reported.
    if (!m_winnersReported)
        for (int i = m_collected.getCount() - 1; i >= 0; --i)
            onWinner(m_collected[i].name, m_collected[i].amount, false, false, -1);

    onHandEnd(m_totalPot, m_rake, false, 0);
}

// The choice follows the number of retries: the first reading may be retried, the second also
// treats dead blinds as live and may be retried once more, and from the third on only the bounty
// flag is left.
unsigned long long PokerStarsHandHistory::handFlags(const wxString& handNumber)
{
    const int retries = onRetry(handNumber);
    unsigned long long flags = HandFlags::BOUNTY_PER_KNOCKOUT;
    if (retries < 2)
        flags |= HandFlags::RETRY_ON_FAILED_CHECK;
    if (retries == 1)
        flags |= HandFlags::DEAD_BLIND_LIVE;
    return flags;
}

// Clears what belongs to one hand, so that nothing carries over into the next. The parser state,
// the tournament number and the list of tournaments already put to the detector are left alone, as
// they outlast a hand. A new field filled per hand has to be reset here too.
void PokerStarsHandHistory::resetHandState(const wxString& handNumber)
{
    // Empties the names but keeps the slots, so seats can still be reached by index.
    for (int i = 0; i < m_seatNames.getCount(); ++i)
        m_seatNames[i].clear();
    m_seatedCount = 0;
    m_blindPosts = 0;
    m_summarySeats = 0;
    m_handPlaces = 0;
    m_nameHasColon = false;
    m_blindAllIn = false;
    m_nameHasBracket = false;
    m_deadBlindAllIn = false;
    m_multiShowdown = false;
    m_winnersReported = false;
    m_anteText.clear();
    m_anteAmountText.clear();
    m_anteAmount = 0.0;
    m_places.release();
    m_collected.release();
    m_deadBlinds.clear();
    m_totalPot = 0.0;
    m_rake = 0.0;
    m_jackpot = 0.0;
    m_bigBlindPosted = 0.0;
    m_smallBlindPosted = 0.0;
    m_bountyWon = 0.0;
    m_tsHeroPlace = -1;
    m_handNumber = handNumber;
}

// ---- Text repairs -------------------------------------------------------------------------

wxString PokerStarsHandHistory::possiblyInjectCAD(const wxString& line)
{
    // Turns "($1/$2) - " into "($1/$2 CAD) - ". A header that already names the currency is left
    // as it is, so a second pass changes nothing.
    if (startsWith(line, "PokerStars Zoom Hand") && !has(line, " CAD)"))
        return wxReplace(line, ") - ", " CAD) - ");
    return line;
}

// The result refers to one of the two arguments and is valid only as long as they are. `repaired`
// is written only if there is something to repair.
const wxString& PokerStarsHandHistory::currencyFixed(const wxString& line, wxString& repaired)
{
    if (!m_rupees && !line.Contains(garbled_euro))
        return line;
    repaired = fixCurrency(line);
    return repaired;
}

wxString PokerStarsHandHistory::fixCurrency(const wxString& line)
{
    // Comes first and returns, so a line with the garbled euro gets no rupee repair.
    if (line.Contains(garbled_euro))
        return wxReplace(line, garbled_euro, m_euroSymbol);
    if (!m_rupees)
        return line;
    wxString text = line;
    // With an empty symbol the first replacement would look for a lone blank and strip the blanks
    // from the whole line.
    if (!m_rupeeSymbol.empty())
    {
        text.Replace(m_rupeeSymbol + " ", m_rupeeSymbol);
        text.Replace(rupee_prefix, m_rupeeSymbol);
        // The character before "Rs." is part of the match, so letters at the end of a player's
        // name are not taken for money: "calls Rs. 50" changes, "MrRs. 50" does not.
        text.Replace(" Rs. ", " " + m_rupeeSymbol);
        text.Replace(" (Rs. ", " (" + m_rupeeSymbol);
        text.Replace("/Rs. ", "/" + m_rupeeSymbol);
    }
    return text;
}

// ---- Table line (section 2) ---------------------------------------------------------------

void PokerStarsHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    // Leaves the state at 2, so the next line is tried as the table line.
    if (!startsWith(line, "Table"))
        return;

    // Header and table line are kept together, because the network's mark searched for below may
    // stand in either.
    m_headerLine += '\n';
    m_headerLine += line;
    const bool nineStacks = PokerStarsText::hasIgnoreCase(m_headerLine, "9stackspoker");

    // The name may hold quotes of its own ("O'Brien \' 2"): it runs from the first quote
    // to the last one that a blank follows, since nothing after the name is quoted.
    wxString name = wxGetBetween(line, "'", "' ", 0, 0);
    {
        const int open = PokerStarsText::find(line, "'", 0);
        // In "Table 'O'Brien 2' 6-max" the quotes are found at 6 and 16, which gives the nine
        // characters "O'Brien 2"; stopping at the next quote would leave just "O".
        const int close = PokerStarsText::findReverse(line, "' ");
        if (open >= 0 && close > open)
            name = line.substr(static_cast<size_t>(open + 1), static_cast<size_t>(close - open - 1));
    }
    m_stealth = has(line, " (Stealth)");

    if (nineStacks)
    {
        // The first quoted part is the network's; the table name follows it.
        const int first = PokerStarsText::find(line, "'", 0);
        const int second = first >= 0 ? PokerStarsText::find(line, "'", first + 1) : -1;
        if (second >= 0)
        {
            const int start = second + 1;
            // The name has no closing quote here, so it ends at the money mark, else at the seat
            // text, else with the line.
            int end = PokerStarsText::find(line, " (Real Money)", start);
            if (end < 0)
                end = PokerStarsText::find(line, " Seat #", start);
            name = end < 0 ? line.substr(static_cast<size_t>(start))
                           : line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        }
        // The header was read before this line could show that real money is played, so the mark
        // at the front of the limit is exchanged now.
        if (has(line, " (Real Money)") && !m_playMoneyMark.empty() && m_limit.StartsWith(m_playMoneyMark))
            m_limit.replace(0, m_playMoneyMark.length(), m_rupeeSymbol);
    }

    m_tableName = name;
    if (m_fastFold)
    {
        // Must come before the size is added below, so that the text reads "FAST (6 max)", the
        // order PokerStarsHandGrabber::limitText uses.
        m_limit += wxS(" FAST");
        // For such names the part after the last dot is dropped: "bltable.12.3" becomes
        // "bltable.12".
        if (startsWith(m_tableName, "bltable."))
            m_tableName = m_tableName.BeforeLast('.');
    }

    m_maxSeats = 0;
    const int maxPos = PokerStarsText::find(line, "-max", 0);
    if (maxPos >= 0)
    {
        // Takes up to two characters before "-max": " 6" is trimmed to 6, and "10" is read whole.
        // Sizes 9 and 10 are stored but add nothing to the limit text.
        const int from = maxPos >= 2 ? maxPos - 2 : 0;
        wxString size = line.substr(static_cast<size_t>(from), static_cast<size_t>(maxPos - from));
        size.Trim(true).Trim(false);
        const int n = wxGetAsInt(size, 10, 0);
        m_maxSeats = n;
        if (n >= 1 && n <= 8)
        {
            // " (6 max)": one digit.
            m_limit += wxS(" (");
            m_limit += static_cast<wxChar>('0' + n);
            m_limit += wxS(" max)");
        }
    }

    // Stays 0 if the line names no button, and onSeatButton is not called then.
    int button = 0;
    const int isThe = PokerStarsText::find(line, " is the ", 0);
    if (isThe >= 0)
    {
        // Searches backwards from " is the ", since the table name may hold a '#' of its own.
        // "Seat #3 is the button" gives 3.
        const int hash = PokerStarsText::findReverse(line, "#", static_cast<size_t>(isThe));
        if (hash >= 0)
            button = wxGetAsInt(line.substr(static_cast<size_t>(hash + 1), static_cast<size_t>(isThe - hash - 1)), 10, 0);
        if (button > 10 || button < 0)
        {
            onError("Invalid button value: " + line);
            // Back to waiting for a header, so the rest of this hand is not read as players or
            // actions.
            m_state = 1;
            return;
        }
    }

    // Has to follow the changes to the name and limit above, as it reports them in their final
    // form.
    onHandInfo(m_gameName, m_gameClass, m_tableName, m_limit, m_tourneyNumber, m_maxSeats);
    if (m_cap > 0.001)
        onSetCap(m_cap);
    if (button != 0)
        onSeatButton(button);
    if (!m_unrestricted)
        shouldImport(false);
    // Reached only with a valid table line; the next line goes to processPlayers.
    m_state = 3;
}
