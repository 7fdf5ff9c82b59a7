/*
 * Reads hand histories of several text layouts and saved back-office pages line by line, and
 * reports what it finds through the on... callbacks. The first line that identifies a layout sets
 * m_format, and from then on each line goes to one of the inherited readers or to the native text
 * or page reader here. Native text moves through m_section: 1 header, 2 seats and blinds, 3
 * preflop, 4 to 6 the later streets, 7 summary; each handler advances it when it meets the line
 * that opens the next part. Pages are gathered in m_pageText until an empty line, then worked off
 * one row or pair per empty line, which the reader pushes back to itself. Names, stakes and sums
 * gathered in one section are used in later ones, so the order of lines matters.
 */
#include "Sites/Winning/YatahayHandHistory.h"

#include <cmath>

#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/Platform/WindowManager.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Winning/WinningText.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Sites/Winning/TruePokerOptions.h"

using namespace SiteText;
using namespace WinningText;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;
constexpr double EPS = 0.001;

double number(const wxString& text)
{
    return wxGetAsDouble(trimmed(text), 0);
}

// The text between the last `start` and the next `end` after it; to the end of the text
// when `end` is empty.
wxString lastBetween(const wxString& text, const wxString& start, const wxString& end)
{
    const size_t at = text.rfind(start);
    if (at == wxString::npos)
        return wxString();
    const wxString rest = text.Mid(at + start.length());
    if (end.empty())
        return rest;
    const size_t stop = rest.find(end);
    return stop == wxString::npos ? wxString() : rest.Mid(0, stop);
}

// The cards of the last bracket group, "10" written "T".
Array<wxString> nativeCards(const wxString& text)
{
    // Taking the last group gives just the new card of a street: "[9h 8d 2c] [10s]" yields "Ts",
    // which is why the turn and river handlers expect exactly one card.
    const wxString inside = lastBetween(text, wxS("["), wxS("]"));
    if (inside.empty())
        return Array<wxString>();
    return wxTokenize(replaced(inside, "10", "T"), " ", false);
}

// True for a name such as "Boat 5/10", false for "Boat 5/x" or a slash at the very end. The search
// goes on after a slash without a digit, so a later one still counts.
bool hasSlashDigit(const wxString& text)
{
    for (size_t at = text.find('/'); at != wxString::npos; at = text.find('/', at + 1))
        if (at + 1 < text.length() && wxIsdigit(text[at + 1]))
            return true;
    return false;
}

// An invalid date counts as not after the cut-over, and validity is tested first because the
// comparison needs a valid date. The cut-over instant itself still belongs to the older layout.
bool wpnDateAfterCutOver(const wxDateTime& date)
{
    return date.IsValid() && date.IsLaterThan(YatahayHandHistory::cutOver());
}
}

const wxDateTime& YatahayHandHistory::cutOver()
{
    // Local midnight, held as the UTC wall-clock value the hand dates are compared in.
    static const wxDateTime instant = wxDateTime(30, wxDateTime::Apr, 2019, 0, 0, 0).ToUTC();
    return instant;
}

YatahayHandHistory::YatahayHandHistory()
    : HandHistory(SITE_ID, "Yatahay Network", "Winning Poker Network")
    , TruePokerHandHistory()
    , EnetHandHistory(EnetHandHistory::DerivedTag())
    , AmericasCardroomHandHistory()
{
}

YatahayHandHistory::~YatahayHandHistory() = default;

// Adds the table size to a limit text: "NL" with "6" becomes "NL (6 max)". Counts outside 2 to 8
// add nothing, so "9" leaves the text alone, and a text that already holds "max)" is not extended
// a second time.
wxString YatahayHandHistory::addMaxSeats(const wxString& limit, const wxString& seats)
{
    const int count = wxGetAsInt(seats, 10, 0);
    if (!has(limit, "max)") && count >= 2 && count <= 8)
        return limit + wxString::Format(" (%i max)", count);
    return limit;
}

// Tells whether a text belongs to this reader. It is more than a query: when the text is a saved
// page, the page state is prepared here and m_format is set, so nextLine skips its own detection
// for that file.
bool YatahayHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    // For this extension the feeder's quick parse decides alone; none of the text markers below is
    // looked at.
    if (fileName.EndsWith(".phh"))
        return EnetHandHistoryFeeder::quickParse(text) == EnetHandHistoryFeeder::WINNING_POKER;
    if (has(text, "Yatahay Network Game #") || has(text, "Winning Poker Network Game #"))
        return true;
    if (has(text, "Game started at: ") || (has(text, "------ Summary ------") && has(text, "*Player ")))
        return true;
    if (starts(text, "<Game Information>") || has(text, "<Hand History>"))
        return true;
    if (TruePokerHandHistory::supportsHistory(fileName, text) ||
        AmericasCardroomHandHistory::supportsHistory(fileName, text))
        return true;
    const wxString domain = TruePokerOptions::backOfficeDomain();
    if (has(text, "<!DOCTYPE") && ((!domain.empty() && has(text, domain)) || has(text, "ctl00_CalendarTheme")))
    {
        // A saved back-office page; its lines go to the page reader from the first on.
        preparePage();
        m_place = 0;
        return true;
    }
    return false;
}

void YatahayHandHistory::reset()
{
    // Both native layouts survive a reset, so the following lines stay with the native reader. Any
    // other format is detected anew from the next line that is not empty.
    if (m_format != FORMAT_NATIVE && m_format != FORMAT_NATIVE_DOWNLOADED)
        m_format = FORMAT_UNKNOWN;
    TruePokerHandHistory::reset();
    EnetHandHistory::reset();
    AmericasCardroomHandHistory::reset();
    m_section = 1;
    m_boardCounter = 0;
}

// Drops the native hand in progress: section 1 waits for the next header, and the raise and
// uncalled bet memory that processSummary uses for its winners must not leak into the next hand.
void YatahayHandHistory::resetWinningNativeTxt()
{
    m_section = 1;
    m_lastRaise.clear();
    m_lastUncalledPlayer.clear();
    m_lastActionKind = 0;
}

// Picks the format while it is unknown, then hands the same line on, so the line that identified
// the layout is also parsed by its reader.
bool YatahayHandHistory::nextLine(wxString line)
{
    if (m_format == FORMAT_UNKNOWN)
    {
        // An empty line identifies nothing, and it returns before m_previousLine is touched.
        if (line.empty())
            return true;
        if (starts(line, "Yatahay Network Game #") || has(line, "Winning Poker Network Game #"))
            m_format = FORMAT_ENET;
        else if (has(line, "Game started at: ") || line == "------HAND------" || starts(line, "Player "))
            m_format = FORMAT_NATIVE;
        else if (starts(line, "<Game Information>") || has(line, "<Hand History>"))
        {
            m_format = FORMAT_NATIVE_DOWNLOADED;
            m_seatsText.clear();
        }
        else if (starts(line, "Begin Time: "))
        {
            const wxDateTime date = Time::ParseAsUTC(after(line, "Begin Time: "));
            if (!date.IsValid())
            {
                onError("Invalid date specified in hand history");
                reset();
                return true;
            }
            // A date up to the cut-over leaves the format unknown: this line is passed over and a
            // later one, such as "Game Hand #", decides.
            if (wpnDateAfterCutOver(date))
                m_format = FORMAT_WPN2_DOWNLOADED;
        }
        else if (TruePokerHandHistory::supportsHistory(wxString(), line))
            m_format = FORMAT_TRUEPOKER;
        else if (starts(line, "Hand #"))
            m_format = FORMAT_WPN2;
        else if (starts(line, "Game Hand #"))
        {
            // "Game Hand #" opens hands of both the older and the newer layout, so the date at the
            // end of the line decides between them. An unreadable date gives a warning and falls
            // back to the older one.
            const wxDateTime date = Time::ParseAsUTC(afterLast(line, "- "));
            if (!date.IsValid())
            {
                onFileWarning(wxS("Hand history date invalid: ") + line);
                m_format = FORMAT_NATIVE_DOWNLOADED;
                m_seatsText.clear();
            }
            else if (wpnDateAfterCutOver(date))
                m_format = FORMAT_WPN2;
            else
            {
                m_format = FORMAT_NATIVE_DOWNLOADED;
                m_seatsText.clear();
            }
        }
        else if (starts(line, "<!DOCTYPE"))
        {
            // Page results are booked under the hero's name, so without one the format stays
            // unknown and the page's lines are dropped after the warning.
            if (!TruePokerOptions::getHeroName().empty())
                preparePage();
            else
                onFileWarning("Html files require a valid hero name. Please check your site configuration.");
        }
    }
    switch (m_format)
    {
    case FORMAT_TRUEPOKER:
        TruePokerHandHistory::nextLine(line);
        break;
    case FORMAT_ENET:
        EnetHandHistory::nextLine(line);
        break;
    case FORMAT_NATIVE:
    case FORMAT_NATIVE_DOWNLOADED:
        nextLineWinningNativeTxt(line);
        break;
    case FORMAT_WPN2:
    case FORMAT_WPN2_DOWNLOADED:
        AmericasCardroomHandHistory::nextLine(line);
        break;
    case FORMAT_HTML:
        nextLineHtmlUnknown(line);
        break;
    case FORMAT_HTML_MAIN:
        nextLineHtmlMain(line);
        break;
    case FORMAT_HTML_DETAILS:
        nextLineHtmlDetails(line);
        break;
    default:
        break;
    }
    // Stored after the dispatch, because isActionLine compares the current line with the one
    // before it.
    m_previousLine = line;
    return true;
}

// Runs one line through the handler of the current section and afterwards checks whether the hand
// is complete.
void YatahayHandHistory::nextLineWinningNativeTxt(wxString& line)
{
    const size_t started = SiteText::detail::findAscii(line, "Game started", 12);
    // A hand may begin in the middle of a line, right behind the end of the one before. Such a
    // line is read as three: the head, an empty line that can close the summary, and the tail. The
    // tail starts with the marker at position 0 and the head does not contain it, so the recursion
    // goes no deeper.
    if (started != wxString::npos && started > 0)
    {
        wxString head = line.Mid(0, started);
        wxString empty;
        wxString tail = line.Mid(started);
        nextLineWinningNativeTxt(head);
        nextLineWinningNativeTxt(empty);
        nextLineWinningNativeTxt(tail);
        return;
    }
    if (starts(line, "Begin Time: "))
    {
        const wxDateTime date = Time::ParseAsUTC(after(line, "Begin Time: "));
        if (!date.IsValid())
        {
            onError("Invalid date specified in hand history");
            reset();
            return;
        }
        // This takes effect with the next line; the current one still runs through the native
        // section below.
        if (wpnDateAfterCutOver(date))
            m_format = FORMAT_WPN2_DOWNLOADED;
    }
    else if (starts(line, "Game started") && m_section != 1)
    {
        // A new hand begins before the last one reached its end. Going back to section 1 lets this
        // very line open the new hand.
        onError("Truncated hand");
        m_section = 1;
    }
    // An empty line before the summary shows that blank lines are mere spacing here. From then on
    // an empty line no longer ends the summary, just "Game ended" does.
    if (line.empty() && m_section >= 2 && m_section <= 6)
        m_blankSpaced = true;
    switch (m_section)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processPlayers(line);
        break;
    case 3:
        processPreflop(line);
        break;
    case 4:
    case 5:
    case 6:
        processStreet(line);
        break;
    case 7:
        processSummary(line);
        break;
    default:
        break;
    }
    onLine(line);
    // The summary heading has already moved the section to 7 at this point, but it is neither
    // empty nor "Game ended", so the hand stays open for the lines below it.
    if (m_section == 7 && ((line.empty() && !m_blankSpaced) || starts(line, "Game ended")))
        endNativeHand();
}

// Closes the hand with the totals that processSummary collected and returns to section 1 for the
// next header.
void YatahayHandHistory::endNativeHand()
{
    if (m_format == FORMAT_NATIVE)
    {
        // Without pot and rake figures both are worked out from the player lines: bets of 2.00 and
        // collections of 1.90 give a pot of 1.90 and a rake of 0.10, so 2.00 is passed on as the
        // pot with its rake.
        if (m_potTotal < EPS && m_rake < EPS)
        {
            m_potTotal = m_collectedSum;
            m_rake = m_betsSum - m_collectedSum;
        }
        // The summary's pot is what the winners collect; the record builder takes the pot
        // with its rake and without the jackpot fee, which it is given apart.
        onHandEnd(m_potTotal + m_rake, m_rake, m_actionCount == 0, m_jackpotFee);
    }
    else
        onHandEnd(m_potTotal + m_rake + m_jackpotFee, m_rake, true, m_jackpotFee);
    m_section = 1;
}

// The slash rule applies to cash tables alone, since it requires an empty tournament number. The
// result selects "P" or "$" as the mark of the stakes.
bool YatahayHandHistory::playMoneyTable() const
{
    return has(m_tableName, "Play Money") || (m_tourneyNumber.empty() && hasSlashDigit(m_tableName));
}

// Reads the lines before the seats and opens the hand when the id line arrives. The line is taken
// by value because it is rewritten for matching; the caller's text stays as received.
void YatahayHandHistory::processGameInfo(wxString line)
{
    const wxString received = line;
    if (starts(line, "Game started at:"))
    {
        wxString dateText = after(line, "Game started at:");
        if (has(dateText, " Tour"))
            dateText = before(dateText, " Tour");
        const wxDateTime date = Time::LegacyParseDate(trimmed(dateText), true);
        if (!date.IsValid())
        {
            onError("Invalid date specified in hand history");
            m_section = 1;
            return;
        }
        m_startTime = date;
        // This line comes before the hand is begun, so it is kept and passed to onLine once
        // onHandBegin has been called.
        m_headerLine = received;
    }
    const bool native = !downloaded();
    if (native)
    {
        if (has(line, "Tournament#"))
            m_tourneyNumber = replaced(after(line, "Tournament#"), ":", "");
    }
    else
    {
        if (starts(line, "Title:"))
            m_title = after(line, "Title: ");
        if (has(line, "Tournament #"))
            m_tourneyNumber = between(line, "Tournament #", " ");
    }
    int tableSize = 0;
    const wxString marker = native ? "Game ID:" : "Game Hand";
    if (starts(line, marker))
    {
        m_handNumber = between(line, marker + wxS(" "), " ");
        wxString suffix;
        bool known = true;
        if (native)
        {
            // Removing the betting word lets one set of game markers serve: "(Omaha PL)" becomes
            // "(Omaha)". The word is looked up later in the received text.
            line = replaced(line, " NL)", ")");
            line = replaced(line, " PL)", ")");
            // Each part is found by the one before it: "Game ID: 123 0.05/0.10 Boat (Hold'em)"
            // gives hand 123, then the limit "0.05/0.10", then the table "Boat".
            m_limitText = between(line, m_handNumber + wxS(" "), " ");
            if (has(line, "(Hold'em)"))
            {
                m_game = "Holdem";
                m_tableName = between(line, m_limitText + wxS(" "), " (Hold'em)");
            }
            else if (has(line, "(Omaha)"))
            {
                m_game = "Omaha Hi";
                m_tableName = between(line, m_limitText + wxS(" "), " (Omaha)");
                if (!has(m_limitText, " Hi"))
                    suffix = " Hi";
            }
            else if (has(line, "(Omaha HiLow)"))
            {
                m_game = "Omaha Hi/Lo";
                m_tableName = between(line, m_limitText + wxS(" "), " (Omaha HiLow)");
                if (!has(m_limitText, " Hi/Lo"))
                    suffix = " Hi/Lo";
            }
            else if (has(line, " (null)"))
            {
                m_game = "Holdem";
                m_tableName = between(line, m_limitText + wxS(" "), " (null)");
            }
            else
                known = false;
        }
        else
        {
            m_handNumber = replaced(m_handNumber, "#", "");
            m_startTime = Time::LegacyParseDate(after(line, ")- "), true);
            m_limitText = between(line, " (", ")");
            if (has(line, "Holdem"))
                m_game = "Holdem";
            else if (has(line, "(Omaha HiLow)"))
            {
                // This branch has to precede the plain "Omaha" test, which would match the same
                // line.
                m_game = "Omaha Hi/Lo";
                if (!has(m_limitText, " Hi/Lo"))
                    suffix = " Hi/Lo";
            }
            else if (has(line, "Omaha"))
            {
                m_game = "Omaha Hi";
                if (!has(m_limitText, " Hi"))
                    suffix = " Hi";
            }
            else if (has(line, " (null)"))
                m_game = "Holdem";
            else
                known = false;
        }
        if (!known)
        {
            // A line with "[1]" is passed over without an error, and the section stays 1.
            if (!has(line, "[1]"))
            {
                // The hand is begun so that its refusal names it.
                onHandBegin(m_handNumber, m_startTime, 0);
                onError("Unsupported game type");
                resetWinningNativeTxt();
            }
            return;
        }

        // A tournament is recognised by its number, by ", Table " in a native table name, or by
        // one of the words below in the name. The result decides how the limit text is built.
        bool tournament = !m_tourneyNumber.empty() || (native && has(m_tableName, ", Table "));
        for (const char* word : {"Sat:", "Turbo", "GTD", "Double", "Regular", "Freeroll", "Freebuy"})
            if (has(m_tableName, word))
                tournament = true;
        m_tableKind = tournament ? "Tournament" : "Cash";
        m_headsUp = false;
        if (tournament)
        {
            // Tournament Omaha counts as pot limit unless the table name says " NL"; other games
            // are written as no limit.
            m_limitText += (starts(m_game, "Omaha") && !has(m_tableName, " NL") ? " PL" : " NL") + suffix;
            if (m_tourneyNumber.empty())
            {
                // With no number in the text, the file name is tried: "AB T123-G7" gives "123",
                // and "123@4" is cut at the "@". If that fails too, the start time in local time,
                // written as twelve digits, stands in.
                const wxString name = wxFileName(getFileName()).GetName();
                if (has(name, " T") && has(name, "-"))
                {
                    m_tourneyNumber = between(name, " T", "-");
                    if (has(m_tourneyNumber, "@"))
                        m_tourneyNumber = before(m_tourneyNumber, "@");
                }
                if (m_tourneyNumber.empty() && m_startTime.IsValid())
                    m_tourneyNumber = m_startTime.FromUTC().Format("%y%m%d%H%M%S");
            }
            if (!m_seatsText.empty())
                m_limitText = addMaxSeats(m_limitText, m_seatsText);
            else if (has(m_tableName, "Heads-up"))
            {
                m_limitText += " (2 max)";
                m_headsUp = true;
                // The number returned by the register replaces the one read. processSummary hands
                // the same number to headsUpTourneyEnded when a player loses his whole stack.
                m_tourneyNumber = headsUpTourneyRegister(m_tourneyNumber);
                tableSize = 2;
            }
            else if (has(m_tableName, "6-Max"))
            {
                tableSize = 6;
                m_limitText += " (6 max)";
            }
            if (!has(m_headerLine, " Tourn"))
                m_headerLine += wxS(" Tournament#") + m_tourneyNumber;
        }
        else
        {
            const wxString mark = playMoneyTable() ? "P" : "$";
            // Kept before the limit text is rewritten, because the big blind is later compared
            // with the first of the two stakes.
            m_stakesWritten = m_limitText;
            wxString word = "NL";
            if (starts(m_game, "Omaha"))
            {
                // A file name with "PLO" settles the betting word first. Otherwise the native text
                // as received is asked, since the rewritten line no longer contains " NL)".
                if (has(getFileName(), "PLO"))
                    word = "PL";
                else if (native)
                    word = has(received, " NL") ? "NL" : "PL";
            }
            // Just the second stake goes into the text: "0.05/0.10" becomes "$0.10 NL", or "$0.10
            // PL Hi" for pot limit Omaha.
            m_limitText = mark + after(m_limitText, "/") + wxS(" ") + word + suffix;
            if (has(m_tableName, " CAP "))
                m_limitText += " CAP";
        }

        onHandBegin(m_handNumber, m_startTime, 0);
        // The handlers of the later sections append to these lists and add to these sums, so they
        // must be empty before section 2 starts.
        m_cardLines.clear();
        m_holeCards = Array<wxString>();
        m_seatNames.clear();
        m_seatStacks.clear();
        m_lateSeatName.clear();
        m_lastSeat = 0;
        m_deadBets.clear();
        m_straddler.clear();
        m_straddleAmount = 0;
        m_smallPosted = m_bigPosted = false;
        m_largestBigBlind = 0;
        m_potTotal = m_rake = m_jackpotFee = 0;
        m_rakeColon = false;
        m_actionCount = 0;
        m_collectedSum = m_betsSum = 0;
        m_keptBoard = Array<wxString>();
        m_section = 2;

        if (native)
        {
            // The buy-in is taken from the dollar amount in the line and put in front of the
            // limit: "$11 Turbo" turns "10/20 NL" into "$11+$0|10/20 NL". The "|" shows that a
            // limit already has this prefix.
            if (!m_tourneyNumber.empty() && !has(m_limitText, "|") && has(line, "$"))
            {
                wxString buyin = "0";
                const bool free = has(line, "Freeroll") || has(line, "Freebuy");
                if (!free)
                {
                    buyin = between(line, "$", " ");
                    if (buyin.empty())
                        buyin = after(line, "$");
                    // An amount followed by " GTD" is the guaranteed prize pool, not a price:
                    // "$100 GTD" reports a pool of 100 and a buy-in of "$0".
                    if (has(line, buyin + wxS(" GTD")))
                    {
                        onTnySumPrizePool(convertCurrencyToDollars(buyin));
                        buyin = "0";
                    }
                    m_limitText = wxS("$") + buyin + wxS("+$0|") + m_limitText;
                }
                onTnySumBuyin(wxS("$") + buyin, "$0", false);
            }
            // Native headers already name the table, so the hand info goes out here. Downloaded
            // hands name it in a later line, and processTableLine reports it for them.
            onHandInfo(m_game, m_tableKind, m_tableName, m_limitText, tournament ? m_tourneyNumber : wxString(),
                       tableSize);
            onLine(m_headerLine);
        }
    }

    // The marker is 13 characters long. Text behind it on the same line is split off and pushed
    // back as a "Game started at: " line of its own, so that its date is read like any other.
    const size_t button = line.find("is the button");
    if (button != wxString::npos && button + 13 < line.length())
    {
        pushLine(wxS("Game started at: ") + line.Mid(button + 13), false, false);
        pushLine(line.Mid(0, button + 13), false, false);
    }
}

// Reads a buy-in in cents from the file name: "BUYIN-550" stands for 5.50 dollars and is followed
// by "+$0". Without the marker the result is one blank rather than an empty text, which passes the
// caller's test for empty.
wxString YatahayHandHistory::getBuyinFromFilename() const
{
    const wxString name = wxFileName(getFileName()).GetName();
    if (!has(name, "BUYIN-"))
        return " ";
    const int cents = wxGetAsInt(after(name, "BUYIN-"), 10, 0);
    return wxFormatMoney(cents * 0.01, 2, false, "$") + wxS("+") + wxS("$0");
}

// Makes up a table name for downloaded hands that carry just "1" as theirs. A wildcard pattern is
// built from seats and game, then the open windows are searched for a title that fits it and holds
// the tournament number. As a side effect it may set m_seatsText and the agreed buy-in in
// m_buyinWord, both of which the caller reads afterwards.
wxString YatahayHandHistory::conjureTableName()
{
    wxString pattern;
    if (m_seatsText == "3")
        pattern = wxS("Jackpot ") + m_game + wxS(" No limit Hold'em");
    else
    {
        pattern = "SNG 2.0 * No limit Hold'em";
        // Without a size in the limit text the table counts as nine-handed; the caller reports
        // this number with the hand info.
        if (!has(m_limitText, " max)"))
            m_seatsText = "9";
    }
    // Open windows are consulted just during auto import; otherwise the pattern itself serves as
    // the name.
    if (!isAutoImportRunning())
        return pattern;
    // A fresh list per call: nothing of it is kept.
    const Array<WindowManager::window_detail> windows = WindowManager::getWindowList();
    if (windows.getCount() == 0)
    {
        logMessage("YatahayHandHistory::conjureTableName (ERROR)", "Could not get list of windows");
        return wxString();
    }
    if (m_tourneyNumber.empty())
    {
        logMessage("YatahayHandHistory::conjureTableName (ERROR)", "No Tourney#");
        return wxString();
    }
    std::vector<wxString> matches;
    for (const WindowManager::window_detail& window : windows)
    {
        const wxString& title = window.window_title;
        if ((wxMatchWild(wxS("*") + pattern + wxS("*"), title, false) && has(title, m_tourneyNumber)) ||
            (has(title, "Punta Cana") && has(title, replaced(pattern, "Jackpot Holdem", "Punta Cana")) &&
             has(title, m_tourneyNumber)))
            matches.push_back(title);
    }
    if (matches.empty())
        return pattern;
    // The buy-in is accepted when the matching titles agree on it: "$5 Jackpot ..." gives "$5",
    // "SNG 2.0 $10 ..." gives "$10". One title with a different word clears it and ends the
    // search; titles without a word are passed over.
    m_buyinWord.clear();
    for (const wxString& title : matches)
    {
        const wxString keyword = has(title, "Punta Cana") ? "Punta Cana" : "Jackpot";
        const wxString word =
            has(pattern, keyword) ? before(title, wxS(" ") + keyword) : between(title, "SNG 2.0 ", " ");
        if (word.empty())
            continue;
        if (m_buyinWord.empty())
            m_buyinWord = word;
        if (m_buyinWord != word)
        {
            m_buyinWord.clear();
            break;
        }
    }
    // With an agreed buy-in the name is the first title up to " - "; a title without that
    // separator leaves it empty, and "Unknown" is returned. Without agreement the pattern remains
    // the name.
    if (!m_buyinWord.empty())
        pattern = has(matches[0], " - ") ? before(matches[0], " - ") : wxString();
    else
        logMessage("YatahayHandHistory::conjureTableName",
                   m_tableName + (matches.size() == 1 ? " not found." : " table prompt anticipated."));
    onTnySumTableTypeInfo(1, wxGetAsInt(m_seatsText, 10, 0), "T",
                          wxString(TourneyDetect::TFLAG_LOTTERY) + TourneyDetect::TFLAG_SNG);
    return pattern.empty() ? wxString("Unknown") : pattern;
}

// Reads the table line of a downloaded hand, completes the limit text and reports the hand info,
// which had to wait for the table name.
void YatahayHandHistory::processTableLine(const wxString& line)
{
    // The cut keeps the opening quote: "Table '1' ..." becomes "Table '1", which is the form
    // compared below.
    m_tableName = before(line, "' ");
    if (has(line, "is the button"))
        m_buttonSeat = wxGetAsInt(between(line, "Seat #", " "), 10, 0);
    if (has(line, "-max"))
        m_limitText = addMaxSeats(m_limitText, m_seatsText);
    if (!m_tourneyNumber.empty())
    {
        // The buy-in comes from the title when that shows a dollar amount, otherwise from the file
        // name: "$5 Turbo" puts "$5+$0|" in front of the limit.
        if (!has(m_title, "$"))
        {
            const wxString buyin = getBuyinFromFilename();
            if (!buyin.empty())
            {
                m_limitText = buyin + wxS("|") + m_limitText;
                onTnySumBuyin(buyin, "$0", false);
            }
        }
        else
        {
            wxString word = between(m_title, "$", " ");
            if (word.empty())
                word = after(m_title, "$");
            m_limitText = wxS("$") + word + wxS("+$0|") + m_limitText;
            onTnySumBuyin(wxS("$") + word, "$0", false);
            onLine(wxS("Title: ") + m_title);
        }
    }
    if (m_tableName == "Table '1")
    {
        // The made-up name is kept, so the window search is not repeated for each hand while it is
        // filled.
        if (m_madeTableName.empty())
            m_madeTableName = conjureTableName();
        m_tableName = m_madeTableName;
        if (!m_buyinWord.empty())
            m_limitText = m_buyinWord + wxS("+$0") + wxS("|") + m_limitText;
    }
    onHandInfo(m_game, m_tableKind, m_tableName, m_limitText, m_tourneyNumber, wxGetAsInt(m_seatsText, 10, 0));
    // The seat lines that follow fill this map again; names of the previous hand must not be
    // resolved with it.
    m_placeholders.clear();
}

// Returns the seated player a line speaks of. Names are searched as parts of the text in the order
// of the seat lines, and the first one found wins.
wxString YatahayHandHistory::findPlayer(const wxString& text) const
{
    wxString subject = text;
    if (downloaded() && has(text, "Villain"))
    {
        // Downloaded hands may use placeholder names, which the seat lines mapped to one name per
        // seat. The key runs up to the next blank: "Villain3 folds" looks up "Villain3", and a
        // bare "Villain" at the end of the line looks up "Villain".
        wxString key = wxS("Villain") + between(text, "Villain", " ");
        if (!has(after(text, "Villain"), " "))
            key = "Villain";
        const auto found = m_placeholders.find(key);
        if (found != m_placeholders.end() && !found->second.empty())
            subject = found->second;
    }
    for (const wxString& name : m_seatNames)
        if (has(subject, name))
            return name;
    // The client writes no name in the lines of a player who sat down after the seat list
    // was begun ("Player  has big blind (2)"); his seat line comes out of seat order.
    if (!downloaded() && (starts(subject, "Player  ") || starts(subject, "*Player  ")))
        return m_lateSeatName;
    return wxString();
}

// Posts the dead bets that no later post of the same player has absorbed, the newest first. Each
// amount is set to zero afterwards, so a second call posts nothing twice.
void YatahayHandHistory::flushDead()
{
    for (auto it = m_deadBets.rbegin(); it != m_deadBets.rend(); ++it)
        if (std::fabs(it->second) > 0)
        {
            onBlindPostDead(it->first, it->second);
            it->second = 0;
        }
}

// Reports the hole cards held back since section 2. "received" lines bring one card each and add
// up; a "Dealt to" line brings the whole hand and replaces what was gathered. The report goes out
// when the count fits the game: 2 for "Holdem", 4 for the others.
void YatahayHandHistory::flushCards()
{
    for (const wxString& cardLine : m_cardLines)
    {
        wxString owner = between(cardLine, "Player ", " received");
        const bool received = !owner.empty();
        if (!received)
            owner = between(cardLine, "Dealt to ", " [");
        const wxString cards = replaced(between(cardLine, "[", "]"), "10", "T");
        if (received)
            m_holeCards.add(cards);
        else
        {
            m_holeCards = Array<wxString>();
            for (const wxString& card : wxTokenize(cards, " ", false))
                m_holeCards.add(card);
        }
        const int count = m_holeCards.getCount();
        if ((m_game == "Holdem" && count == 2) || (m_game != "Holdem" && count == 4))
            onDownCards(owner, m_holeCards, true);
    }
}

// Handles seats, antes, blinds, straddles and cards until the first betting line, which opens
// section 3. The tests run from the specific to the general, and a line that none of them knows is
// logged.
void YatahayHandHistory::processPlayers(wxString& line)
{
    const wxString player = findPlayer(line);
    double amount = number(lastBetween(line, wxS("("), wxS(")")));
    // Blind lines may lack the brackets: in "big blind 0.50" the number is read after the last "
    // blind ", first to the end of the line, then up to the next blank.
    if (amount < EPS && has(line, " blind "))
    {
        amount = number(lastBetween(line, wxS(" blind "), wxString()));
        if (amount < EPS)
            amount = number(lastBetween(line, wxS(" blind "), wxS(" ")));
    }

    if (downloaded() && starts(line, "Table"))
    {
        processTableLine(line);
        return;
    }
    if (starts(line, "Seat"))
    {
        int seat = wxGetAsInt(between(line, "Seat ", ":"), 10, 0);
        if (has(line, "is the button"))
        {
            // "Seat 6 is the button" has no colon: the seat is the number after "Seat ".
            if (seat == 0)
                seat = wxGetAsInt(between(line, "Seat ", " "), 10, 0);
            m_buttonSeat = seat;
            return;
        }
        if (!has(line, "(") || !has(line, ")"))
            return;
        wxString work = line;
        // These notes are bracketed like the stack and can follow it, so they are removed before
        // the last bracket pair is read as the stack.
        if (has(work, "is on)"))
        {
            work = replaced(work, "(chop is on)", "");
            work = replaced(work, "(straddle is on)", "");
            work = replaced(work, "(chop and straddle is on)", "");
        }
        // Searching from the end allows a name that itself contains " (": in "Seat 2: Al (x) (50)"
        // the name is "Al (x)" and the stack is 50.
        const size_t open = work.rfind(" (");
        if (open == wxString::npos)
        {
            onError(wxS("Player declaration error:") + line);
            return;
        }
        wxString name = after(work.Mid(0, open), ": ");
        if (downloaded() && starts(name, "Villain"))
        {
            // Placeholders become unique by seat: "Villain" in seat 4 is reported as "Villain4",
            // and the map leads later lines from the written name to the new one.
            const wxString made = wxString::Format("Villain%d", seat);
            m_placeholders[name] = made;
            name = made;
            onSetAnon(true);
        }
        const double stack = number(lastBetween(work, wxS("("), wxS(")")));
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        // The button line comes ahead of the seats, so its number is held until that seat has been
        // declared.
        if (seat == m_buttonSeat)
            onSeatButton(seat);
        // A seat number lower than the one before marks a player who joined late; findPlayer
        // returns him for native lines that leave the name blank.
        if (seat < m_lastSeat)
            m_lateSeatName = name;
        m_lastSeat = seat;
        m_seatNames.push_back(name);
        m_seatStacks.push_back(stack);
        return;
    }
    if (has(line, " ante "))
    {
        if (amount < EPS)
        {
            wxString ante = after(line, " ante ");
            if (has(ante, " "))
                ante = before(ante, " ");
            amount = convertCurrencyToDollars(ante);
        }
        onAntePost(player, amount);
        return;
    }
    if (has(line, " blind "))
    {
        if (has(line, " big blind "))
        {
            // If the big blind equals the first stake, the two stakes are bet sizes rather than
            // blinds. With "2/4" and a big blind of 2 the limit is reported again as "$2/$4".
            const double first = convertCurrencyToDollars(before(m_stakesWritten, "/"));
            if (std::fabs(amount - first) < EPS)
            {
                const wxString mark = playMoneyTable() ? "P" : "$";
                onHandLimit(mark + before(m_stakesWritten, "/") + wxS("/") + mark + after(m_stakesWritten, "/"));
            }
            onBlindPostBig(player, amount, 0);
            m_bigPosted = true;
            // processSummary picks the jackpot fee of some tables by this value.
            m_largestBigBlind = std::max(m_largestBigBlind, amount);
        }
        else if (has(line, " small blind "))
        {
            onBlindPostSmall(player, amount, 0);
            m_smallPosted = true;
        }
        return;
    }
    if (has(line, " posts ") && !has(line, " straddle"))
    {
        // A dead bet is held back so it can be joined with the player's next post: a dead 0.05
        // followed by a post of 0.10 is reported once as 0.15. What remains is posted by flushDead
        // before a straddle or the cards.
        if (!has(line, "dead bet"))
        {
            double total = 0;
            for (auto it = m_deadBets.rbegin(); it != m_deadBets.rend(); ++it)
                if (it->first == player)
                {
                    total += it->second;
                    it->second = 0;
                }
            onBlindPostDead(player, amount + total);
        }
        else
            m_deadBets.emplace_back(player, amount);
        return;
    }
    if (has(line, " straddle "))
    {
        flushDead();
        onStraddle(player, amount);
        m_straddler = player;
        m_straddleAmount = amount;
        return;
    }
    // An all-in while a blind is still missing is that blind, posted by a player with too few
    // chips: the small one first, then the big one. This must come before isActionLine, which
    // would take the line for the start of the betting.
    if (has(line, " allin") && !(m_smallPosted && m_bigPosted))
    {
        if (m_smallPosted)
        {
            onBlindPostBig(player, amount, 0);
            m_bigPosted = true;
        }
        else
        {
            onBlindPostSmall(player, amount, 0);
            m_smallPosted = true;
        }
        return;
    }
    if ((has(line, "received") && has(line, "card")) || has(line, "Dealt to"))
    {
        flushDead();
        // Lines that show no card, as for the opponents, still end the dead bets above but are not
        // kept.
        if (!has(line, " [") && !has(line, "Dealt to"))
            return;
        // A name may contain "[" itself. If the line has no second bracket, the one found belongs
        // to the name and no card is shown.
        for (const wxString& name : m_seatNames)
            if (has(line, name) && has(name, "[") && line.Freq('[') < 2)
                return;
        m_cardLines.push_back(line);
        return;
    }
    if (isActionLine(line))
    {
        const int retry = onRetry();
        // The flags are kept in a member because the summary may have to send them again with
        // 0x200 added.
        m_handFlags = has(m_tableName, "(NO CAP)") ? 0x10002 : 2;
        if (retry <= 2)
            m_handFlags |= 0x200;
        m_handFlags |= 8;
        // The betting has to be opened before the stored cards are reported. The line that ended
        // this section is itself an action and is passed on below, or the first action would be
        // lost.
        onActionBegin(m_handFlags);
        flushCards();
        m_section = 3;
        processPreflop(line);
        return;
    }
    if (starts(line, "Title:"))
    {
        processGameInfo(line);
        return;
    }
    if (has(line, " is timed out.") || has(line, "sitting out") || has(line, " wait BB") || has(line, "HOLE CARDS") ||
        line.empty())
        return;
    logMessage("YatahayHandHistory", wxS("Unknown Line:") + line);
}

// Decides whether a line is a betting action and so whether section 2 ends. An all-in directly
// after the notice that the same player is disconnected is not counted as his action.
bool YatahayHandHistory::isActionLine(const wxString& line) const
{
    if (has(line, " allin ") || line.EndsWith(wxS(" allin")))
        return between(line, "Player ", " allin") != between(m_previousLine, "Player ", " is disconnected");
    for (const char* word : {" bets ", " calls ", " raises ", " folds", " returned to ", " checks", " caps", " cap "})
        if (has(line, word))
            return true;
    return false;
}

// Yields the player's real name and the way the line writes it, which parseAction needs to find
// the verb. The written form is empty for a native line without a name, and is the placeholder
// when a downloaded line uses one. The result says whether the line is to be read as a player's
// line.
bool YatahayHandHistory::playerActionLine(const wxString& line, wxString& player, wxString& written) const
{
    if (!downloaded())
    {
        if (!has(line, "Player "))
            return false;
        player = findPlayer(line);
        written = has(line, wxS("Player ") + player + wxS(" ")) ? player : wxString();
        return true;
    }
    player = findPlayer(line);
    written = has(line, player) ? player : wxS("Villain") + between(line, "Villain", " ");
    return !starts(line, "Uncalled bet");
}

// Splits an action line into player, verb and amount. Uncalled bets are reported from here and
// return e_none, so the street handlers do not report them a second time.
HandHistory::e_action YatahayHandHistory::parseAction(const wxString& line, wxString& player, double& amount,
                                                      bool& allIn)
{
    e_action kind = e_none;
    wxString written;
    if (playerActionLine(line, player, written))
    {
        // The verb is the word behind the name: "Player Ann raises (0.30)" gives "raises" and
        // 0.30. A line without a name has two blanks after "Player", and these serve as the
        // marker.
        const wxString marker = written.empty() ? wxString("Player  ") : written + wxS(" ");
        wxString verb = between(line, marker, " ");
        if (verb.empty())
            verb = after(line, marker);
        amount = number(lastBetween(line, wxS("("), wxS(")")));
        // Amounts without brackets stand behind the verb, either followed by a blank or at the end
        // of the line.
        if (amount < EPS)
            amount = number(between(line, verb + wxS(" "), " "));
        if (amount < EPS)
            amount = number(after(line, verb + wxS(" ")));
        if (verb == wxS("folds"))
            kind = e_fold;
        else if (verb == wxS("calls"))
            kind = e_call;
        else if (verb == wxS("raises") || verb == wxS("caps") || verb == wxS("cap"))
        {
            kind = e_raise;
            m_lastRaise = player;
            if (m_format == FORMAT_NATIVE_DOWNLOADED && has(line, "all-in"))
                allIn = true;
        }
        else if (verb == wxS("bets"))
            kind = e_bet;
        else if (verb == wxS("checks"))
            kind = e_check;
        else if (verb == wxS("allin"))
        {
            kind = e_allin;
            allIn = true;
        }
        // This relies on the values from e_check to e_allin lying together in e_action. A count of
        // zero later tells onWinner and onHandEnd that there was no betting.
        if (kind >= e_check && kind <= e_allin)
            ++m_actionCount;
    }
    else if (has(line, "returned to"))
    {
        // "Uncalled bet (0.20) returned to Ann" gives 0.20 and "Ann"; a placeholder is exchanged
        // for its seat name before the report.
        amount = number(between(line, "(", ")"));
        player = after(line, "to ");
        if (m_format == FORMAT_NATIVE_DOWNLOADED)
        {
            const auto found = m_placeholders.find(player);
            if (found != m_placeholders.end() && !found->second.empty())
                player = found->second;
        }
        onUncalledBet(player, amount, true);
        m_lastUncalledPlayer = player;
        ++m_actionCount;
    }
    // Folds are left out, so a raise to which the others fold is still the last action when the
    // winner is judged.
    if (kind != e_fold)
        m_lastActionKind = kind;
    return kind;
}

// Takes a copy because the straddle case rewrites the text, while the caller still passes the
// original line to onLine.
void YatahayHandHistory::processPreflop(wxString line)
{
    if (starts(line, "Dealt to"))
    {
        processPlayers(line);
        return;
    }
    // A straddler who bets adds to the straddle he has already posted, so his bet is treated as a
    // raise.
    if (has(line, " bets ") && has(line, m_straddler))
        line = replaced(line, " bets ", " raises ");
    if (isActionLine(line))
    {
        wxString player;
        double amount = 0;
        bool allIn = false;
        const e_action kind = parseAction(line, player, amount, allIn);
        if (kind != e_none)
            onPreflopAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

// Serves flop, turn and river alike; the section number picks the callback. A line that is no
// action may open the next street.
void YatahayHandHistory::processStreet(wxString& line)
{
    if (isActionLine(line))
    {
        wxString player;
        double amount = 0;
        bool allIn = false;
        const e_action kind = parseAction(line, player, amount, allIn);
        if (kind == e_none)
            return;
        if (m_section == 4)
            onFlopAction(player, kind, amount, allIn, ALL_FLAGS);
        else if (m_section == 5)
            onTurnAction(player, kind, amount, allIn, ALL_FLAGS);
        else
            onRiverAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

// Moves to the next street or to the summary. The summary is accepted from any street, as a hand
// can end before the flop.
void YatahayHandHistory::checkNextSection(const wxString& line)
{
    // Gives up the hand after a wrong card count. In section 1 its remaining lines find no header
    // and are ignored until the next hand starts.
    auto fail = [this](const char* message) {
        onError(message);
        m_section = 1;
        m_lastRaise.clear();
        m_lastUncalledPlayer.clear();
        m_lastActionKind = 0;
    };
    if (starts(line, "*** FLOP ***"))
    {
        const Array<wxString> cards = nativeCards(line);
        if (cards.getCount() != 3)
            return fail("Flop error");
        onFlop(cards[0], cards[1], cards[2], 0);
        // The number of board cards reported so far; processSummary compares it with the final
        // board to notice missing street lines.
        m_boardCounter = 3;
        m_section = 4;
    }
    else if (starts(line, "*** TURN ***"))
    {
        const Array<wxString> cards = nativeCards(line);
        if (cards.getCount() != 1)
            return fail("Turn error");
        onTurn(cards[0], 0);
        m_boardCounter = 4;
        m_section = 5;
    }
    else if (starts(line, "*** RIVER ***"))
    {
        const Array<wxString> cards = nativeCards(line);
        if (cards.getCount() != 1)
            return fail("River error");
        onRiver(cards[0], 0);
        m_boardCounter = 5;
        m_section = 6;
    }
    else if (line == "------ Summary ------" || line == "*** SUMMARY ***")
    {
        onActionEnd();
        m_section = 7;
    }
}

// Collects pot, rake and fee, the winners and the shown cards, and repairs an incomplete board.
// The hand itself is closed afterwards by endNativeHand.
void YatahayHandHistory::processSummary(wxString& line)
{
    const wxString potMarker = downloaded() ? "Total pot " : "Pot: ";
    if (starts(line, potMarker))
    {
        // The full stop with its blank separates the figures, as the decimal point has no blank
        // behind it: "Pot: 1.90. Rake 0.10" gives 1.90 and 0.10.
        m_potTotal = number(between(line, potMarker, ". "));
        if (m_potTotal == 0)
            m_potTotal = number(downloaded() ? between(line, potMarker, " | ") : after(line, potMarker));
        m_rakeColon = has(line, "Rake:");
        const wxString rakeMarker = m_rakeColon ? "Rake: " : "Rake ";
        if (has(line, "BBJ"))
        {
            m_rake = number(between(line, rakeMarker, ". "));
            m_jackpotFee += number(after(line, "BBJ "));
        }
        else if (has(line, "JP "))
        {
            // Lower case covers the different spellings of this fee; it is tried with a colon
            // first, then without.
            const wxString lower = line.Lower();
            m_rake = number(between(lower, "rake ", ". "));
            double fee = number(after(lower, "jp fee: "));
            if (fee < EPS)
                fee = number(after(lower, "jp fee "));
            m_jackpotFee += fee;
        }
        else
            m_rake = number(after(line, rakeMarker));
        // On these tables a raked hand with at least four seated players adds a fixed fee: 0.25
        // from a big blind of 2 upwards, 0.17 below. For other cash hands a fee of 0.25 is tried
        // on the odd retries.
        if (m_rake > EPS && has(m_tableName, "Beast") && m_seatNames.size() >= 4)
            m_jackpotFee += m_largestBigBlind >= 2 ? 0.25 : 0.17;
        else if (m_tourneyNumber.empty() && (onRetry() % 2) == 1)
            m_jackpotFee += 0.25;
        return;
    }
    wxString player;
    wxString written;
    if (playerActionLine(line, player, written))
    {
        if (player.empty())
            return;
        if (!downloaded())
        {
            if (has(line, "Collects:"))
            {
                // The figure ends with a full stop, which is cut off: "Collects: 1.90. " gives
                // 1.90. Both sums replace the pot and rake when the summary has no such figures.
                wxString collectedText = between(line, "Collects: ", " ");
                collectedText.RemoveLast();
                const double collected = number(collectedText);
                m_collectedSum += collected;
                wxString betText = between(line, "Bets: ", " ");
                if (betText.EndsWith("."))
                    betText.RemoveLast();
                m_betsSum += number(betText);
                if (collected > EPS)
                    onWinner(player, collected, m_actionCount == 0, false, -1);
                else if (m_headsUp && has(line, " Loses: "))
                {
                    for (size_t i = 0; i < m_seatNames.size(); ++i)
                        if (m_seatNames[i] == player)
                        {
                            // The heads-up tournament is over when the loss equals the stack the
                            // player brought to this hand, for example 1500 of 1500.
                            if (std::fabs(m_seatStacks[i] - convertCurrencyToDollars(between(line, " Loses: ", "."))) <
                                EPS)
                                headsUpTourneyEnded(m_tourneyNumber);
                            break;
                        }
                }
            }
        }
        else if (has(line, " won "))
        {
            wxString wonText = between(line, " won ", " ");
            if (wonText.empty())
                wonText = after(line, " won ");
            const double won = number(wonText);
            m_collectedSum += won;
            if (won > EPS)
            {
                // The third argument is true when nobody acted. It is also true when the winner
                // made the last raise, that raise is still the last action apart from folds, and
                // no uncalled bet went back to him.
                bool flag = m_actionCount == 0;
                if (player == m_lastRaise && player != m_lastUncalledPlayer)
                    flag = m_lastActionKind == e_raise || m_actionCount == 0;
                onWinner(player, won, flag, false, -1);
            }
        }
        if (has(line, "showed"))
            onShowdown(player, wxTokenize(between(line, "[", "]"), " ", false), false);
        else if (has(line, "shows") && !has(line, "Bets: 0. "))
            onShowdown(player, nativeCards(line), false);
        return;
    }
    if (starts(line, "Board:"))
    {
        const Array<wxString> board = nativeCards(line);
        const int count = board.getCount();
        if (count > 2 && m_boardCounter < count)
        {
            // The summary shows more cards than the streets did. On a repair pass the missing
            // streets are supplied: with 3 known and 5 shown, the turn gets the fourth card and
            // the river the fifth. Otherwise the board is kept and the hand's flags are sent again
            // with 0x200.
            if (repairPass())
            {
                if (m_boardCounter == 0)
                    onFlop(board[0], board[1], board[2], 0);
                if ((m_boardCounter == 0 || m_boardCounter == 3) && count > 3)
                    onTurn(board[3], 0);
                if ((m_boardCounter == 0 || m_boardCounter == 3 || m_boardCounter == 4) && count == 5)
                    onRiver(board[4], 0);
            }
            else
            {
                m_keptBoard = board;
                onSetFlags(m_handFlags | 0x200);
            }
        }
    }
}

// ---- Saved back-office pages ------------------------------------------------------------

namespace
{
const char* const HTML_HERO_WARNING = "Html files require a valid hero name. Please check your site configuration.";
const char* const DETAILS_MARKER = "ctl00_DetailContent_MyControl_tbl";

// A money cell of a page ("$4.80", "0.00").
double pageAmount(const wxString& text)
{
    return convertCurrencyToDollars(trimmed(text));
}

wxDateTime pageDate(const wxString& text)
{
    return Time::LegacyParseDate(trimmed(text), true);
}

std::vector<wxString> pieces(const wxString& text, const wxString& start, const wxString& end)
{
    std::vector<wxString> out;
    for (const wxString& piece : vnTokenizeBetween(text, start, end, false))
        out.push_back(piece);
    return out;
}

// The cell as a money text with its dollar sign.
wxString withDollar(const wxString& cell)
{
    const wxString sign = wxGetTranslation("$");
    return starts(cell, sign) ? cell : sign + cell;
}
}

// Sets up an empty page. Without the clearing, text and rows of an earlier page would be read
// again; -1 means that no id column has been found yet.
void YatahayHandHistory::preparePage()
{
    m_format = FORMAT_HTML;
    m_pageHero = TruePokerOptions::getHeroName();
    m_pageText.clear();
    m_pageProgress = 0;
    m_idColumn = -1;
    m_pageRows.clear();
    m_pageColumns.clear();
}

// The loop is needed because one pass turns three blanks into two.
void YatahayHandHistory::cleanupIE(wxString& text)
{
    while (text.find("  ") != wxString::npos)
        text.Replace("  ", " ");
    text.Replace("\n", "");
}

// Takes the next group title out of the list, so that repeated calls deliver the groups from left
// to right. The text is copied before the erase, which destroys the element; an empty result means
// none is left.
wxString YatahayHandHistory::getNextMoneyCell(std::vector<wxString>& cells)
{
    for (auto it = cells.begin(); it != cells.end(); ++it)
    {
        if (*it == "Buy In" || *it == "Tourney fee" || *it == "Rebuy" || *it == "Addon" || *it == "Wins")
        {
            const wxString cell = *it;
            cells.erase(it);
            return cell;
        }
    }
    return wxString();
}

// Gathers the page up to an empty line and then decides by its content which page it is. The text
// stays in m_pageText for the chosen reader; if neither marker is there, gathering goes on.
void YatahayHandHistory::nextLineHtmlUnknown(wxString& line)
{
    if (!line.empty())
    {
        m_pageText += line + "\n";
        return;
    }
    if (has(m_pageText, "GridHeader"))
    {
        m_format = FORMAT_HTML_MAIN;
        nextLineHtmlMain(line);
    }
    if (has(m_pageText, DETAILS_MARKER))
    {
        m_format = FORMAT_HTML_DETAILS;
        nextLineHtmlDetails(line);
    }
}

// Reads the page with one tournament per table row. m_pageProgress is 0 while text is gathered, 1
// while rows are worked off and 2 when the page is done.
void YatahayHandHistory::nextLineHtmlMain(wxString& line)
{
    if (m_pageHero.empty())
    {
        onFileWarning(HTML_HERO_WARNING);
        return;
    }
    if (m_pageProgress == 2)
        return;
    if (!line.empty())
    {
        m_pageText += line + "\n";
        return;
    }
    if (!has(m_pageText, "GridHeader"))
        return;
    if (m_pageProgress == 0)
    {
        // Tags may be written in capitals or small letters; the markers searched below are in
        // small letters.
        m_pageText.Replace("TABLE", "table");
        wxString grid = SiteText::between(m_pageText, "GridHeader", "</table>");
        grid.Replace("TD>", "td>");
        grid.Replace("TR>", "tr>");
        std::vector<wxString> titles = pieces(before(grid, "GridHeader"), "\">", "</td>");
        wxString group = getNextMoneyCell(titles);
        grid.Replace(" class=\"GridRowAlt\"", "");
        m_pageColumns = pieces(grid, ")\">", "<");
        // The table has two header rows: group titles and, below them, repeated column names. They
        // are joined to names such as "Buy In-Real", and "TB" is the last column of a group, so
        // the next title is fetched after it.
        for (size_t index = 0; index < m_pageColumns.size(); ++index)
        {
            wxString& name = m_pageColumns[index];
            cleanupIE(name);
            if (name == "Tourney ID")
                m_idColumn = static_cast<int>(index);
            else if (name == "Real" || name == "Comps" || name == "Play" || name == "TB")
            {
                name = group + wxS("-") + name;
                if (name.EndsWith("TB"))
                    group = getNextMoneyCell(titles);
            }
        }
        // The progress stays 0, so the next empty line tries again with whatever has been added to
        // the text.
        if (m_idColumn < 0)
            return;
        m_pageRows = pieces(grid, "<tr>", "</tr>");
        // One row is the footer, so at least two are needed for a tournament. The pushed empty
        // line starts the first one.
        if (m_pageRows.size() >= 2)
        {
            m_pageProgress = 1;
            pushLine(wxString(), false, false);
        }
        else
            m_pageProgress = 2;
        return;
    }

    // One row per empty line.
    const std::vector<wxString> cells = pieces(m_pageRows.front(), "<td>", "</td>");
    const size_t id = static_cast<size_t>(m_idColumn);
    onTnySumBegin(id < cells.size() ? cells[id] : wxString(), false, false, false, true, false);
    wxString buyIn;
    wxString fee;
    for (size_t index = 0; index < m_pageColumns.size() && index < cells.size(); ++index)
    {
        const wxString& name = m_pageColumns[index];
        const wxString& cell = cells[index];
        if (starts(name, "Buy In"))
        {
            // A group has several columns, and a later "0.00" must not erase an amount: "0.00"
            // followed by "5.00" keeps 5.00, and so does the reverse order.
            if (buyIn.empty() || cell != "0.00")
                buyIn = withDollar(cell);
        }
        else if (starts(name, "Tourney fee"))
        {
            if (fee.empty() || cell != "0.00")
            {
                fee = withDollar(cell);
                // The buy-in goes out together with the fee, so its columns have to stand to the
                // left of the fee columns.
                onTnySumBuyin(buyIn, fee, false);
            }
        }
        else if (starts(name, "Rebuy") || starts(name, "Addon"))
        {
        }
        else if (starts(name, "Date"))
        {
            const wxDateTime when = pageDate(cell);
            onTnySumWhen(when, when);
        }
        else if (name == "Start Time")
            m_pageStart = pageDate(cell);
        else if (name == "End Time")
            onTnySumWhen(m_pageStart, pageDate(cell));
        else if (starts(name, "Wins"))
            onTnySumPlace(m_pageHero, 0, pageAmount(cell), false, 0, false);
    }
    onTnySumEnd();
    m_pageRows.erase(m_pageRows.begin());
    // The table's last row is its footer (the totals), never a tournament.
    if (m_pageRows.size() == 1)
        m_pageProgress = 2;
    else
        pushLine(wxString(), false, false);
}

// Reads the page of a single tournament, a table of labels and values. The lists m_pageColumns and
// m_pageRows hold the two sides, and equal positions belong together.
void YatahayHandHistory::nextLineHtmlDetails(wxString& line)
{
    // A summary without its player would be stored for nobody.
    if (m_pageHero.empty())
    {
        onFileWarning(HTML_HERO_WARNING);
        return;
    }
    if (m_pageProgress == 2)
        return;
    if (!line.empty())
    {
        m_pageText += line + "\n";
        return;
    }
    if (!has(m_pageText, DETAILS_MARKER))
        return;
    if (m_pageProgress == 0)
    {
        wxString detail = SiteText::between(m_pageText, DETAILS_MARKER, "add_edit_table_background");
        detail.Replace("TD>", "td>");
        m_pageRows.clear();
        m_pageColumns.clear();
        size_t index = 0;
        for (wxString cell : pieces(detail, "common-text", "</td>"))
        {
            cell = after(cell, ">");
            cell.Replace("\n", "");
            cell.Trim(true);
            cleanupIE(cell);
            // Labels and values alternate. An empty label is skipped without advancing the count,
            // which keeps the alternation intact; an empty value is kept, as its label needs a
            // partner.
            if (index % 2 == 1)
                m_pageRows.push_back(cell);
            else if (cell.empty())
                continue;
            else
                m_pageColumns.push_back(cell);
            ++index;
        }
        for (size_t label = 0; label < m_pageColumns.size(); ++label)
        {
            // A page without this label begins no summary and stays at progress 0.
            if (m_pageColumns[label] != "Tourney ID:")
                continue;
            onTnySumBegin(label < m_pageRows.size() ? m_pageRows[label] : wxString(), false, false, false, true,
                          false);
            m_pageProgress = 1;
            // The pairs follow one per empty line, the first at once: a page saved
            // with nothing after its table is read whole too.
            pushLine(wxString(), false, false);
            break;
        }
        return;
    }

    // One label and value pair per empty line.
    if (m_pageColumns.empty() || m_pageRows.empty())
        return;
    const wxString label = m_pageColumns.front();
    const wxString value = m_pageRows.front();
    if (label == "Tournament Registration time and date:")
    {
        const wxDateTime when = pageDate(value);
        onTnySumWhen(when, when);
    }
    else if (label == "Wins:")
    {
        // The place is taken from an earlier pair, so the "Tournament Place:" label has to come
        // before "Wins:" to be included.
        onTnySumPlace(m_pageHero, m_place, pageAmount(value), false, 0, false);
        onTnySumBuyin("$0", "$0", false);
    }
    else if (label == "Tournament Place:")
        m_place = wxGetAsInt(trimmed(value), 10, 0);
    // Both lists lose their first entry together, or labels and values would drift apart.
    m_pageColumns.erase(m_pageColumns.begin());
    m_pageRows.erase(m_pageRows.begin());
    if (!m_pageRows.empty() && !m_pageColumns.empty())
        pushLine(wxString(), false, false);
    else
    {
        onTnySumEnd();
        m_pageProgress = 2;
    }
}
