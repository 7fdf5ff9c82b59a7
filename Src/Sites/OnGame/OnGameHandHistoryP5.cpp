/*
 * Turns the plain text of poker hands into callbacks of the HandHistory base class, one line at a
 * time. nextLine hands each non-empty line to the handler chosen by m_section: 1 header and start
 * time, 2 table, 3 seats and posts, 4 to 7 the streets, 8 the summary. Handlers move the section
 * on themselves, and verifyLine lets a street header or "Summary:" jump ahead from sections 2 to
 * 7. Facts about a hand gather in members until the "Players in round:" line announces the hand,
 * and blinds wait until the "---" that ends the seats. The hand closes on its end line, or through
 * giveUp when a line cannot be used.
 */
#include "Sites/OnGame/OnGameHandHistoryP5.h"

#include <atomic>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
// Every bit set; the four street callbacks get this same value with each action.
constexpr unsigned long long ALL_FLAGS = ~0ULL;

int readInt(const wxString& text)
{
    return wxGetAsInt(trimmed(text), 10, 0);
}

// Cash hands from this moment on (local time) allow the 6-max class, earlier ones the
// 5-max class.
wxDateTime sixMaxLimit()
{
    return wxDateTime(11, wxDateTime::Sep, 2011, 0, 0, 0);
}
}

namespace
{
// Shared by all instances and therefore atomic. Null means that no tournament lookup is made and
// the buy-in comes from the header alone.
std::atomic<OnGameHandHistoryP5::QuickDetect> sm_quickDetect{nullptr};
}

// Returns the detector that was installed before, so a caller can put it back later; null switches
// the lookup off.
OnGameHandHistoryP5::QuickDetect OnGameHandHistoryP5::setQuickDetect(QuickDetect detect)
{
    return sm_quickDetect.exchange(detect);
}

// Ten name slots, one for each of the seats 1 to 10, with seat n kept at index n - 1.
OnGameHandHistoryP5::OnGameHandHistoryP5()
    : HandHistory(SITE_ID, "OnGame", "OnGame Network")
    , m_seatNames(10)
{
}

OnGameHandHistoryP5::~OnGameHandHistoryP5() = default;

// Both markers must occur somewhere in the text; the first parameter plays no part in the
// decision.
bool OnGameHandHistoryP5::supportsHistory(const wxString&, const wxString& text)
{
    return has(text, "***** History for hand ") && has(text, " *****");
}

// Only the section goes back to the start. The fields of a hand are cleared when processGameInfo
// meets the next header line.
void OnGameHandHistoryP5::resetP5()
{
    m_section = 1;
}

void OnGameHandHistoryP5::reset()
{
    resetP5();
    treatAsAllowSH(false, true);
    HandHistory::reset();
}

// A trailing capital "K" multiplies by a thousand, so "1.5K" gives 1500. It has to be cut off
// before the conversion, which is given only the number and its currency sign.
double OnGameHandHistoryP5::readAmount(const wxString& text)
{
    const wxString t = trimmed(text);
    if (t.EndsWith("K"))
        return convertCurrencyToDollars(t.Mid(0, t.length() - 1)) * 1000.0;
    return convertCurrencyToDollars(t);
}

// Reads the last bracketed group of the line, so "[2C, 3D, 4H] [10S]" gives only "Ts". A missing
// "]" takes the rest of the line. The result is empty when there is no group or when one word is
// malformed; callers check the count and so reject the whole group rather than work with part of
// it.
Array<wxString> OnGameHandHistoryP5::extractCards(const wxString& line)
{
    Array<wxString> cards;
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString inside = line.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    // Must come before the length test below: "10H" has three characters, "TH" has the two that
    // are required.
    inside = replaced(inside, "10", "T");
    const wxStringArray words = wxTokenize(inside, " ,", false);
    for (const wxString& word : words)
    {
        if (word.length() != 2)
            return Array<wxString>();
        cards.add(wxString(word[0]) + wxString(word[1]).Lower());
    }
    return cards;
}

// Gives the seated player whose name, followed by a space, opens the line, or an empty text if
// there is none. The space keeps "Bob" from matching "Bobby folds".
wxString OnGameHandHistoryP5::seatedPrefix(const std::vector<wxString>& names, const wxString& line)
{
    // The longest fitting name wins, so that "Bob" never takes the lines of "Bob Smith".
    wxString best;
    for (const wxString& name : names)
    {
        if (name.empty() || name.length() <= best.length() || line.length() <= name.length())
            continue;
        if (line.StartsWith(name) && line[name.length()] == ' ')
            best = name;
    }
    return best;
}

// The line is taken by value because handlers may rewrite it before onLine gets it, as
// processGameInfo does. m_handFinished describes the latest line only: it is cleared here and set
// by giveUp. The result is true for every line, including those that were reported as errors.
bool OnGameHandHistoryP5::nextLine(wxString line)
{
    m_handFinished = false;
    if (line.empty())
        return true;
    switch (m_section)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processTables(line);
        break;
    case 3:
        processPlayers(line);
        break;
    case 4:
        processPreflop(line);
        break;
    case 5:
        processFlop(line);
        break;
    case 6:
        processTurn(line);
        break;
    case 7:
        processRiver(line);
        break;
    case 8:
        processSummary(line);
        break;
    default:
        break;
    }
    onLine(line);
    return true;
}

// Marks the hand as finished, after an error as well as at its regular end. With toGameInfo the
// reader skips on to the next header; without it the section stays, so that the lines after an
// unknown one are still read by the same handler.
void OnGameHandHistoryP5::giveUp(bool toGameInfo)
{
    if (toGameInfo)
        m_section = 1;
    m_handFinished = true;
}

// Called first by the handlers of sections 2 to 7. False means that the line has been dealt with
// here and the caller must return at once; true leaves it to the caller.
bool OnGameHandHistoryP5::verifyLine(wxString& line)
{
    if (m_section != 5 && starts(line, "--- Dealing flop "))
    {
        // The section has to change before the call: processFlop calls verifyLine again with the
        // same line, and only the new section number makes this test fail there, which ends the
        // recursion. Turn and river work the same way.
        m_section = 5;
        processFlop(line);
        return false;
    }
    if (m_section != 6 && starts(line, "--- Dealing turn "))
    {
        m_section = 6;
        processTurn(line);
        return false;
    }
    if (m_section != 7 && starts(line, "--- Dealing river "))
    {
        m_section = 7;
        processRiver(line);
        return false;
    }
    if (m_section != 8 && starts(line, "Summary:"))
    {
        // Closes the betting before the summary begins, whichever street the hand ended on.
        onActionEnd();
        m_section = 8;
        return false;
    }
    if (starts(line, "***** History for hand "))
    {
        // A new header inside a hand means that the end of this one is missing. The section goes
        // back to 1 first, then the line is pushed back, so that it is read again as the start of
        // the next hand.
        onError("Encountered unexpected end of hand history.");
        giveUp(true);
        pushLine(line, false, false);
        return false;
    }
    return true;
}

// Handles the dashed lines of the streets. A bare "---" fits none of the branches and leaves the
// section as it is.
void OnGameHandHistoryP5::checkNextSection(wxString& line)
{
    if (starts(line, "--- Dealing flop "))
    {
        m_section = 5;
        processFlop(line);
    }
    else if (starts(line, "--- Dealing turn "))
    {
        m_section = 6;
        processTurn(line);
    }
    else if (starts(line, "--- Dealing river "))
    {
        m_section = 7;
        processRiver(line);
    }
    else if (m_section != 8 && starts(line, "Summary:"))
    {
        m_section = 8;
        onActionEnd();
    }
}

// Needs two lines: the header clears the previous hand's values and is kept in m_headerLine, then
// "Start hand: " supplies the time and opens the hand. Other lines in between are passed over
// without an error, which is also how the rest of an abandoned hand is skipped.
void OnGameHandHistoryP5::processGameInfo(wxString& line)
{
    if (starts(line, "***** History for hand "))
    {
        m_doubleOrNothing = false;
        m_potTotal = m_computedRake = m_statedRake = m_buyin = m_fee = 0;
        m_gameName.clear();
        m_gameClass.clear();
        m_limitText.clear();
        m_buttonSeat = -1;
        m_seatCount = 0;
        m_handStarted = false;
        m_fastTable = false;
        m_blindPosts.reset();
        m_deadPosts.reset();
        for (wxString& name : m_seatNames)
            name.clear();

        m_p5HandNumber = between(line, "***** History for hand ", " *****");
        if (has(m_p5HandNumber, "("))
            m_p5HandNumber = before(m_p5HandNumber, " (");
        // For "***** History for hand 7 (Cup, 42, buy-in: $5) *****" the hand number is "7", the
        // description "Cup, 42, buy-in: $5" and the tournament number "42". Without a buy-in the
        // whole description serves as the number. Without a description the number stays empty,
        // which marks a cash hand for the steps below.
        const wxString description = between(line, " (", ") ");
        m_tourneyNumber.clear();
        if (!description.empty())
        {
            if (has(description, "Double or Nothing"))
                m_doubleOrNothing = true;
            else
                treatAsAllowSH(true, true);
            if (!after(description, "buy-in: ").empty())
            {
                m_tourneyHeader = line;
                m_tourneyNumber = between(description, ", ", ", buy-in");
            }
            else
                m_tourneyNumber = description;
        }
        m_headerLine = line;
        return;
    }
    if (!starts(line, "Start hand: "))
        return;

    // The words are weekday, month, day, time, zone and year, and are put into RFC 822 order. "Tue
    // Sep 13 18:22:01 GMT+02:00 2011" becomes "Tue, 13 Sep 2011 18:22:01 +0200", and the shift to
    // GMT then makes it 16:22:01. Zones not written as an offset from GMT are looked up by name.
    const wxStringArray words = wxTokenize(line.Mid(12), " ", false);
    wxDateTime when;
    bool read = false;
    if (static_cast<size_t>(words.getCount()) >= 6)
    {
        wxString zone = words[4];
        if (zone.StartsWith("GMT+") || zone.StartsWith("GMT-"))
            zone = replaced(zone.Mid(3), ":", "");
        else
            zone = Time::GetTimeZoneOffsetString(zone);
        const wxString text = words[0] + ", " + words[2] + " " + words[1] + " " + words[5] + " " + words[3] + " " + zone;
        wxString::const_iterator end;
        read = when.ParseRfc822Date(text, &end) && when.IsValid();
        if (read)
            when.MakeTimezone(wxDateTime::GMT0);
    }
    if (!read)
    {
        // Without a start time the hand cannot be dated: it is not read.
        onError("Unable to read start time for hand " + m_p5HandNumber + ": " + line);
        giveUp(true);
        return;
    }
    m_startTime = when;
    // Only cash hands choose their table class by date; for tournament hands the header has
    // already settled it.
    if (m_tourneyNumber.empty())
        treatAsAllowSH(m_startTime < sixMaxLimit(), m_startTime >= sixMaxLimit());
    onHandBegin(m_p5HandNumber, m_startTime, 0x10);
    // nextLine passes this text to onLine after the hand has been opened, so the header line goes
    // along with the start line.
    line = m_headerLine + "\n" + line;
    m_section = 2;
}

// Reads the table name, game, stakes and kind of money from one line, and moves on only when all
// of them are usable. An unknown line keeps section 2, so a "Table: " line after it can still be
// read.
void OnGameHandHistoryP5::processTables(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (!starts(line, "Table: "))
    {
        onError("Unknown line processing tables: " + line);
        giveUp(false);
        return;
    }
    // The last "(" starts the table details, so a table name may itself contain brackets. Without
    // one the details are empty and the word count below rejects the hand.
    const size_t open = line.rfind('(');
    const wxString tableName = trimmed(open == wxString::npos ? line.Mid(7) : line.Mid(7, open - 7));
    m_tableName = tableName;
    wxString info = open == wxString::npos ? wxString() : line.Mid(open + 1);
    const size_t close = info.find(')');
    if (close != wxString::npos)
        info = info.Mid(0, close);

    const wxStringArray words = wxTokenize(info, " ", false);
    if (static_cast<size_t>(words.getCount()) < 3)
    {
        onError("Unable to read table information for hand " + m_p5HandNumber);
        giveUp(true);
        return;
    }
    wxString limitSuffix;
    if (words[0] == "NO_LIMIT")
        limitSuffix = " NL";
    else if (words[0] == "POT_LIMIT")
        limitSuffix = " PL";
    wxString gameSuffix;
    if (words[1] == "TEXAS_HOLDEM")
        m_gameName = "Holdem";
    else if (words[1] == "OMAHA_HI")
    {
        m_gameName = "Omaha Hi";
        gameSuffix = " Hi";
    }
    else if (words[1] == "OMAHA_HI_LO")
    {
        m_gameName = "Omaha Hi/Lo";
        gameSuffix = " Hi/Lo";
    }
    else
    {
        onWarning("Unrecognized game type: " + info, false);
        giveUp(true);
        return;
    }
    m_limitText = replaced(words[2], ",", "");
    if (has(info, "TC") || has(info, "Chips"))
        m_gameClass = "Tournament";
    else
    {
        m_gameClass = "Cash";
        if (!has(info, "Real money"))
        {
            onFileWarning("Play money hands are not supported.");
            giveUp(true);
            return;
        }
        // Cash stakes without a currency sign are taken as dollars: "0.50/1" becomes "$0.50/$1".
        if (!m_limitText.StartsWith("$") && !m_limitText.StartsWith(wxString::FromUTF8("\xE2\x82\xAC")))
            m_limitText = "$" + replaced(m_limitText, "/", "/$");
    }
    // No-limit and pot-limit cash games keep just the part after the slash, so "$0.50/$1" becomes
    // "$1 NL". Tournaments keep both blinds but lose their currency signs, so "$50/$100" becomes
    // "50/100 NL". Other limits keep the text as it is.
    if (!limitSuffix.empty())
    {
        if (m_gameClass == "Tournament")
        {
            if (!m_limitText.empty() && (m_limitText[0] < '0' || m_limitText[0] > '9'))
                m_limitText = m_limitText.Mid(1);
            m_limitText += limitSuffix;
            m_limitText = replaced(replaced(m_limitText, "$", ""), wxString::FromUTF8("\xE2\x82\xAC"), "");
        }
        else
            m_limitText = after(m_limitText, "/") + limitSuffix;
    }
    m_limitText += gameSuffix;
    if (has(line, "Strobe"))
    {
        m_fastTable = true;
        m_limitText += " FAST";
    }
    // A tournament hand without a number cannot be assigned to its tournament, so it is dropped
    // before onHandInfo is called.
    if (m_gameClass == "Tournament" && m_tourneyNumber.empty())
    {
        onError("Unable to read tournament # for hand " + m_p5HandNumber);
        giveUp(true);
        return;
    }
    m_section = 3;
}

// Collects the seats, button and posts. "Button: " has to come before "Players in round: ",
// because the button is reported while that later line is handled. A bare "---" ends the section.
void OnGameHandHistoryP5::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "User: "))
        return;
    if (starts(line, "Button: "))
    {
        m_buttonSeat = readInt(after(line, "seat "));
        return;
    }
    if (starts(line, "Players in round: "))
    {
        wxString countText = after(line, "round: ");
        // The number in brackets, if there is one, replaces the one before it: "Players in round:
        // 4 (6)" gives 6 for both n and m_seatCount. Without brackets n is 4 and the seat count
        // stays 0.
        if (has(countText, "("))
            countText = between(countText, "(", ")");
        const int n = readInt(countText);
        // Half of the field is paid in a double-or-nothing tournament, so 10 players give an end
        // at 5. The flag keeps this from being reported again with later hands.
        if (n > 0 && m_doubleOrNothing && !m_tourneyEndReported)
        {
            onTnyEndAtXPlayers(n / 2);
            m_tourneyEndReported = true;
        }
        const wxString seats = between(line, "(", ")");
        if (!seats.empty())
            m_seatCount = readInt(seats);
        // Tables of nine or more seats, and those of unknown size, get no "max" text.
        if (m_seatCount >= 1 && m_seatCount <= 8)
            m_limitText += wxString::Format(" (%d max)", m_seatCount);
        if (!m_tourneyNumber.empty())
        {
            // The header states one buy-in amount, used with a fee of 0 unless the detector
            // returns 0 and supplies both parts. The hand number is taken out of the name text,
            // since it differs from hand to hand.
            const wxString buyinText = between(m_tourneyHeader, "buy-in: ", ")");
            m_buyin = convertCurrencyToDollars(buyinText);
            m_fee = 0;
            wxString nameText = m_tourneyHeader;
            const wxString numberText = between(m_tourneyHeader, "hand ", "(");
            if (!numberText.empty())
                nameText = replaced(nameText, numberText, "");
            TourneyDetect::td_fast_results_t result;
            // Loaded once into a local, so that the null test and the call use the same pointer
            // even if setQuickDetect runs in between.
            const QuickDetect detect = sm_quickDetect.load();
            if (detect && detect(result, m_tourneyNumber, 1, SITE_ID, m_buyin, m_fee, 0.0, false,
                                           TourneyDetect::TVAL_SPEED_NORMAL, m_seatCount > 0 ? m_seatCount : n, 1,
                                           1500.0, nameText, wxString(), m_startTime, wxString()) == 0)
            {
                m_buyin = result.buyin;
                m_fee = result.fee;
            }
            wxString currency = CurrencyManager::getCurrencyFromLimit(buyinText);
            if (currency.empty())
                currency = "USD";
            const wxString symbol = CurrencyManager::getSymbol(currency);
            // The buy-in goes in front of the blinds, separated by "|": 5 dollars without a
            // detected fee gives "$5.00+$0.00|50/100 NL (6 max)". A buy-in of zero is written
            // "$0+$0".
            const wxString buyinPart = m_buyin <= 0
                                           ? wxString::Format("%s0+%s0", symbol, symbol)
                                           : wxString::Format("%s%.2f+%s%.2f", symbol, m_buyin, symbol, m_fee);
            m_limitText = buyinPart + "|" + m_limitText;
        }
        onHandInfo(m_gameName, m_gameClass, m_tableName, m_limitText, m_tourneyNumber, m_seatCount);
        onSeatButton(m_buttonSeat);
        m_handStarted = true;
        return;
    }
    if (starts(line, "Seat "))
    {
        const int seat = readInt(between(line, "Seat ", ":"));
        const wxString name = between(line, ": ", " (");
        const double stack = readAmount(between(line, " (", ")"));
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        // Seats outside 1 to 10 are reported, but not kept for finding the player of a line.
        if (seat >= 1 && seat <= 10)
            m_seatNames[static_cast<size_t>(seat - 1)] = name;
        return;
    }
    // Blinds and dead blinds are only queued here, as endPlayers must see them together to decide
    // which is which. Antes do not depend on the other posts and are reported at once.
    if (has(line, " posts "))
    {
        post_record post;
        post.player = before(line, " posts ");
        post.amount = readAmount(between(line, " (", ")"));
        if (has(line, "small blind") || has(line, "big blind"))
        {
            if (!m_blindPosts)
            {
                m_blindPosts = std::make_unique<std::vector<post_record>>();
                m_blindPosts->reserve(10);
            }
            m_blindPosts->push_back(post);
        }
        else if (has(line, " dead blind "))
        {
            if (!m_deadPosts)
            {
                m_deadPosts = std::make_unique<std::vector<post_record>>();
                m_deadPosts->reserve(10);
            }
            m_deadPosts->push_back(post);
        }
        else if (has(line, " ante "))
            onAntePost(post.player, readAmount(after(line, " ante ")));
        else
        {
            onError("Error reading post: " + line);
            giveUp(true);
        }
        return;
    }
    if (line == "---")
        endPlayers();
}

// Turns the queued posts into callbacks and opens the betting. It needs the "Players in round: "
// line to have come first, because no post may be reported for a hand that onHandInfo has not
// announced.
void OnGameHandHistoryP5::endPlayers()
{
    if (!m_handStarted)
    {
        onError("Hand never started");
        giveUp(true);
        return;
    }
    if (m_blindPosts && !m_blindPosts->empty())
    {
        std::vector<post_record>& blinds = *m_blindPosts;
        // The order of the posts decides, not their wording. A single post is the big blind, with
        // no small blind reported. Of three posts by A, B and C, A has the small blind, B the big
        // blind, and C's joins the dead posts.
        size_t big = 0;
        if (blinds.size() >= 2)
        {
            onBlindPostSmall(blinds[0].player, blinds[0].amount, 0);
            big = 1;
        }
        onBlindPostBig(blinds[big].player, blinds[big].amount, 0);
        for (size_t i = big + 1; i < blinds.size(); ++i)
        {
            if (!m_deadPosts)
                m_deadPosts = std::make_unique<std::vector<post_record>>();
            m_deadPosts->push_back(blinds[i]);
        }
    }
    // Dead posts of one player are reported as one sum: a dead 1 and an extra blind of 2 give a
    // single call with 3. Entries already added to an earlier one are set to 0 and skipped when
    // the outer loop reaches them.
    if (m_deadPosts)
    {
        std::vector<post_record>& dead = *m_deadPosts;
        for (size_t i = 0; i < dead.size(); ++i)
        {
            if (dead[i].amount <= 0)
                continue;
            double total = dead[i].amount;
            for (size_t j = i + 1; j < dead.size(); ++j)
            {
                if (dead[j].player == dead[i].player)
                {
                    total += dead[j].amount;
                    dead[j].amount = 0;
                }
            }
            onBlindPostDead(dead[i].player, total);
        }
    }
    onActionBegin(0x20000);
    if (m_fastTable)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }
    m_section = 4;
}

// Splits a line into player, verb and amount. The player is found through the seat list because
// names may contain spaces, so the verb cannot be found by counting words. The outputs are
// complete only when the result is true.
bool OnGameHandHistoryP5::parseAction(const wxString& line, wxString& player, e_action& action, double& amount,
                                      bool& allIn)
{
    player = seatedPrefix(m_seatNames, line);
    if (player.empty())
        return false;
    wxString rest = line.Mid(player.length() + 1);
    allIn = false;
    if (rest.EndsWith(" [all in]"))
    {
        allIn = true;
        // Cuts the nine characters of " [all in]", so that the amount is the last word again.
        rest = rest.Mid(0, rest.length() - 9);
    }
    const wxString verb = before(rest, " ");
    amount = 0;
    if (verb == "folds")
        action = e_fold;
    else if (verb == "checks")
        action = e_check;
    else if (verb == "calls" || verb == "bets" || verb == "raises")
    {
        action = verb == "calls" ? e_call : verb == "bets" ? e_bet : e_raise;
        // The last word is the amount, so "raises $2 to $6" gives 6, the figure raised to.
        const size_t space = rest.rfind(' ');
        amount = readAmount(space == wxString::npos ? rest : rest.Mid(space + 1));
    }
    else
        return false;
    return true;
}

// street runs from 0 for preflop to 3 for the river, and also indexes the error texts, so it must
// stay in that range. An unknown line ends up in giveUp(false), which leaves the street open for
// the lines after it.
void OnGameHandHistoryP5::actionLine(wxString& line, int street)
{
    wxString player;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, player, action, amount, allIn))
    {
        static const char* const names[] = {"Unknown Preflop Action ", "Unknown Flop Action ", "Unknown Turn Action ",
                                            "Unknown River Action "};
        onError(names[street] + line);
        giveUp(false);
        return;
    }
    switch (street)
    {
    case 0:
        onPreflopAction(player, action, amount, allIn, ALL_FLAGS);
        break;
    case 1:
        onFlopAction(player, action, amount, allIn, ALL_FLAGS);
        break;
    case 2:
        onTurnAction(player, action, amount, allIn, ALL_FLAGS);
        break;
    default:
        onRiverAction(player, action, amount, allIn, ALL_FLAGS);
        break;
    }
}

// Dealing lines and dashed lines must be sorted out before actionLine, which reports whatever does
// not start with a seated player and a known verb as an error.
void OnGameHandHistoryP5::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Dealing pocket cards"))
        return;
    if (starts(line, "Dealing to "))
    {
        onDownCards(between(line, "Dealing to ", ": ["), extractCards(line), true);
        return;
    }
    if (line == "---" || starts(line, "--- "))
    {
        checkNextSection(line);
        return;
    }
    actionLine(line, 0);
}

// Also called from verifyLine with the line that opens the street, so the board is read here no
// matter which section came before. Anything but exactly three cards drops the hand.
void OnGameHandHistoryP5::processFlop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "--- Dealing flop"))
    {
        const Array<wxString> cards = extractCards(line);
        if (static_cast<size_t>(cards.getCount()) == 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        else
        {
            onError("Invalid flop line encountered: " + line);
            giveUp(true);
        }
        return;
    }
    if (line == "---" || starts(line, "--- "))
    {
        checkNextSection(line);
        return;
    }
    actionLine(line, 1);
}

void OnGameHandHistoryP5::processTurn(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "--- Dealing turn "))
    {
        // Only the last bracketed group is read, so cards of the earlier board in a group before
        // it do not disturb the count of one.
        const Array<wxString> cards = extractCards(line);
        if (static_cast<size_t>(cards.getCount()) == 1)
            onTurn(cards[0], 0);
        else
        {
            onError("Invalid turn line encountered: " + line);
            giveUp(true);
        }
        return;
    }
    if (line == "---" || starts(line, "--- "))
    {
        checkNextSection(line);
        return;
    }
    actionLine(line, 2);
}

void OnGameHandHistoryP5::processRiver(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "--- Dealing river "))
    {
        const Array<wxString> cards = extractCards(line);
        if (static_cast<size_t>(cards.getCount()) == 1)
            onRiver(cards[0], 0);
        else
        {
            onError("Invalid river line encountered: " + line);
            giveUp(true);
        }
        return;
    }
    // No street follows the river, so only the bare separator is accepted here; other dashed lines
    // that verifyLine lets through are reported as unknown actions.
    if (line == "---")
    {
        checkNextSection(line);
        return;
    }
    actionLine(line, 3);
}

// Does not go through verifyLine, and therefore looks for the next hand's header itself. Pots and
// rake add up over several lines and are reported together at the end line.
void OnGameHandHistoryP5::processSummary(wxString& line)
{
    if (starts(line, "Summary:") || starts(line, "Supervisor session"))
        return;
    if (starts(line, "Rake taken:"))
    {
        m_statedRake = readAmount(after(line, "Rake taken: "));
        return;
    }
    if (starts(line, "Main pot: ") || starts(line, "Side pot "))
    {
        // For "Main pot: $10 won by Bob ($6), Ann ($3.50)" the loop finds two winners with 9.50 in
        // total, and the missing 0.50 is added to the computed rake. Side pots add to the same
        // totals.
        const wxString winners = after(line, " won by ");
        double won = 0;
        size_t pos = 0;
        while (pos < winners.length())
        {
            const size_t close = winners.find(')', pos);
            if (close == wxString::npos)
                break;
            const wxString entry = winners.Mid(pos, close + 1 - pos);
            // Steps over the bracket, the comma and the space to the first letter of the next
            // winner.
            pos = close + 3;
            const wxString winner = has(entry, " (") ? before(entry, " (") : entry;
            const wxString inside = between(entry, "(", ")");
            double amount = readAmount(inside);
            // When the bracket holds more than an amount and the whole does not convert, its first
            // word is tried.
            if (amount <= 0.001)
                amount = readAmount(before(inside, " "));
            onWinner(winner, amount, false, false, -1);
            won += amount;
        }
        const double pot = readAmount(between(line, ": ", " won by "));
        m_potTotal += pot;
        m_computedRake += pot - won;
        return;
    }
    if (starts(line, "Seat "))
    {
        const Array<wxString> cards = extractCards(line);
        // Two or four cards are a shown hand. Other counts, including seats without cards, are
        // left out without an error.
        if (static_cast<size_t>(cards.getCount()) == 2 || static_cast<size_t>(cards.getCount()) == 4)
            onShowdown(between(line, ": ", " ("), cards, false);
        return;
    }
    if (starts(line, "***** End of hand "))
    {
        // Sent before onHandEnd so that the end line still reaches the open hand; nextLine makes
        // its own onLine call only after this handler has returned.
        onLine(line);
        // A rake stated in the text takes precedence over the difference between pots and
        // winnings. The choice waits until here, so it does not matter whether the rake line comes
        // before or after the pots.
        if (m_statedRake > 0)
            m_computedRake = m_statedRake;
        onHandEnd(m_potTotal, m_computedRake, false, 0);
        giveUp(true);
        return;
    }
    if (starts(line, "***** History for hand "))
    {
        // The end line is missing: the next hand's header ends this one and opens its own.
        onError("Encountered unexpected end of hand history.");
        giveUp(true);
        pushLine(line, false, false);
        return;
    }
    onError("Unknown summary line: " + line);
    // Stays in the summary, so the end line can still close the hand with its totals.
    giveUp(false);
}
