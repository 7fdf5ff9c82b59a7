/*
 * Parses PKR text one line at a time with a state machine. State 1 waits between hands, 2 collects
 * the table block, 3 takes seats and posts, 4 to 7 are the betting rounds from preflop to river,
 * and 8 reads the summary. nextLine sends a line to the handler of the current state; the handlers
 * move the state on and report through the base class's callbacks. A line that opens a new section
 * is passed on to that section's handler. A bad board line, a cancelled hand or a refused cash
 * hand sets state 1, which skips the rest of that hand.
 */
#include "Sites/PKR/PKRHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
constexpr unsigned long long ALL_FLAGS = ~0ULL;
const char* const UNEXPECTED_END = "Encountered unexpected end of hand history.";

// Callers pass an empty start to cut from the beginning of the line and an empty end to cut to its
// end.
wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double amountOf(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

int integerOf(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}

bool blockStart(const wxString& line)
{
    return starts(line, "Table #") || starts(line, "Table: ") || starts(line, "Starting ");
}
}

PKRHandHistory::PKRHandHistory()
    : HandHistory(SITE_ID, L"PKR", L"PKR")
    , m_circleMark(wxUniChar(9679))
{
    // The list gets its ten entries once, because later code assigns by index. Seat n is kept at
    // index n - 1.
    for (int i = 0; i < SEATS; ++i)
        m_seatNames.add(wxString());
}

PKRHandHistory::~PKRHandHistory() = default;

wxDateTime PKRHandHistory::cashImportCutoff()
{
    return wxDateTime(13, wxDateTime::Apr, 2017);
}

wxDateTime PKRHandHistory::dateWinsIncludeReturned()
{
    return wxDateTime(1, wxDateTime::Apr, 2016);
}

bool PKRHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "Starting Hand #", 0) >= 0 || wxFindIgnoreCase(text, "End of Hand #", 0) >= 0;
}

void PKRHandHistory::reset()
{
    m_state = 1;
    HandHistory::reset();
}

bool PKRHandHistory::nextLine(wxString line)
{
    // The unchanged text is kept for onLine; only the parsing works on the copy with the circle
    // mark turned into P.
    const wxString received = line;
    line.Replace(m_circleMark, "P");
    // A new table block while a hand is open: the hand lost its end line and must not take
    // the next hand's lines.
    if (m_state >= 3 && m_state <= 8 && blockStart(line))
    {
        // With the state back at 1, the line that revealed the broken hand is handled below as the
        // first line of a new block.
        m_state = 1;
        onError(UNEXPECTED_END);
        m_state = 1;
    }
    // Handlers change m_state, so the state in which the line arrived is kept for the tests after
    // the switch.
    const int state = m_state;
    bool keep = false;
    switch (state)
    {
    case 1:
        keep = processGameInfo(line);
        break;
    case 2:
        processTableInfo(line);
        break;
    case 3:
        processPlayers(line);
        break;
    case 4:
    case 5:
    case 6:
        processStreet(line, state);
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
    if (state == 1 && keep && !line.empty() && m_state == 1)
        m_preHandLines.add(line);
    else if (state == 2 && m_state == 2)
        m_preHandLines.add(line);
    // Held block lines pass here as they arrive and once more from beginHand, when there is a hand
    // to own them.
    onLine(received);
    return true;
}

// Returns true only for a plain line between hands. A block start and a tournament result are used
// up here.
bool PKRHandHistory::processGameInfo(const wxString& line)
{
    if (blockStart(line))
    {
        // These three come from optional lines of the block, so values of the previous table must
        // not leak into this one. The tournament number stays, since result lines after the hand
        // still need it.
        m_tourneyBuyin.clear();
        m_runnerCount = 0;
        m_tableSize = 0;
        m_state = 2;
        m_preHandLines = Array<wxString>();
        processTableInfo(line);
        // The block's first line is kept by the table state.
        if (m_state == 2)
            m_preHandLines.add(line);
        return false;
    }
    if (has(line, "finished in") || has(line, "wins the tournament"))
    {
        processResult(line);
        return false;
    }
    return true;
}

void PKRHandHistory::processTableInfo(const wxString& line)
{
    // The first chain reads the fields of the block, the second one below the lines that need
    // those fields, such as the blinds and the button.
    if (starts(line, "Table #"))
        m_tableName = cut(line, " - ", "");
    else if (starts(line, "Table: "))
        m_tableName = cut(line, ": ", "");
    else if (has(line, "Starting Hand"))
        m_handNumber = cut(line, "#", "");
    else if (has(line, "Last Hand"))
    {
    }
    else if (has(line, "Game Type:"))
    {
        m_gameTypeText = cut(line, ": ", "");
        if (m_gameTypeText == "HOLD'EM")
            m_gameName = "Holdem";
        else if (m_gameTypeText == "OMAHA HI/LO")
            m_gameName = "Omaha Hi/Lo";
        else if (m_gameTypeText == "OMAHA")
            m_gameName = "Omaha Hi";
        else
            onError("Unknown game type");
    }
    else if (has(line, "Limit Type:"))
    {
        m_limitTypeText = cut(line, ": ", "");
        // The table name is one source of the size. Otherwise it comes from the runner count or
        // from a "Table Size" line.
        if (has(m_tableName, "6-Max"))
            m_tableSize = 6;
        else if (has(m_tableName, "2-Max"))
            m_tableSize = 2;
    }
    else if (has(line, "Table Type:"))
    {
        m_tableType = has(line, "RING") ? "Cash" : "Tournament";
        if (m_tableType == "Tournament" && m_tourneyNumber.empty())
        {
            // The number is looked for in the table name ("Name [12345/3]" gives 12345), then in
            // the block's first line, then in brackets in the file name. The last resort is a
            // fixed number, because an empty one marks a cash hand in beginHand and rebuildLimit.
            m_tourneyNumber = cut(m_tableName, "[", "/");
            if (m_tourneyNumber.empty() && m_preHandLines.getCount() > 0 && has(m_preHandLines[0], "Tournament #"))
                m_tourneyNumber = cut(m_preHandLines[0], "Tournament #", " ");
            if (m_tourneyNumber.empty())
                m_tourneyNumber = cut(getFileName(), "(", ")");
            if (m_tourneyNumber.empty())
                m_tourneyNumber = "999999";
        }
    }
    else if (starts(line, "Tournament Buy-in:"))
    {
        m_tourneyBuyin = cut(line, ": ", "");
        // A buy-in without a fee gets a zero fee, so that processResult can split at the plus
        // sign: "$5" becomes "$5 + 0" and "P500" becomes "P500 + P0".
        if (!has(m_tourneyBuyin, "+"))
            m_tourneyBuyin += has(m_tourneyBuyin, "P") ? " + P0" : " + 0";
        // This serves a buy-in that follows the blinds line. When it comes earlier, rebuildLimit
        // starts the text anew and puts the buy-in in front itself.
        m_limitText = m_tourneyBuyin + "|" + m_limitText;
    }
    else if (starts(line, "Tournament Runners:"))
    {
        m_runnerCount = integerOf(cut(line, ": ", ""));
        onTnySumPlayerCount(m_runnerCount);
        // A field of two or six runners fits one table, so the count is taken as the table size.
        if (m_runnerCount == 2 || m_runnerCount == 6)
            m_tableSize = m_runnerCount;
        if (has(getFileName(), "double up"))
        {
            onTnySumTableTypeInfo(1, m_runnerCount, "N",
                                  wxString(TourneyDetect::TFLAG_SNG) + TourneyDetect::TFLAG_DOUBLE_OR_NOTHING);
            // Such a tournament ends when half of the field is left, for example at 5 of 10
            // players.
            onTnyEndAtXPlayers(m_runnerCount / 2);
        }
    }

    if (has(line, "Blinds are now"))
    {
        // The limit text is built from what the block has given up to this line, so game, limit
        // type and buy-in have to be read before it.
        m_blindsText = cut(line, "Blinds are now ", "");
        rebuildLimit();
    }
    else if (has(line, "Start time"))
    {
        wxString date = cut(line, "hand:", "");
        date.Replace("-", "");
        date.Trim(true).Trim(false);
        m_startTime = Time::LegacyParseDate(date, false);
    }
    else if (has(line, "Button is at"))
        beginHand();
    else if (starts(line, "Table Size"))
        m_tableSize = integerOf(cut(line, ": ", " seats"));
}

// Builds the limit text from the fields read so far. A cash table with blinds "$0.50/$1", no limit
// and six seats gives "$1 NL (6 max)"; a tournament keeps both blinds, as in "50/100 NL (6 max)",
// with the buy-in and a bar in front. Other limit types use their own text and leave the blinds
// out.
void PKRHandHistory::rebuildLimit()
{
    const bool noLimit = m_limitTypeText == "NO LIMIT";
    const bool potLimit = m_limitTypeText == "POT LIMIT";
    if (!noLimit && !potLimit)
        m_limitText = m_limitTypeText;
    else
    {
        if (!m_tourneyNumber.empty())
            m_limitText = replaced(m_blindsText, " ", "");
        else
            m_limitText = after(m_blindsText, "/");
        m_limitText += noLimit ? " NL" : " PL";
    }
    if (m_gameName == "Omaha Hi/Lo")
        m_limitText += " Hi/Lo";
    else if (m_gameName == "Omaha Hi")
        m_limitText += " Hi";
    if (m_tableSize != 0)
        m_limitText += wxString::Format(" (%d max)", m_tableSize);
    m_limitText.Trim(true).Trim(false);
    if (!m_tourneyBuyin.empty())
        m_limitText = m_tourneyBuyin + "|" + m_limitText;
}

// Opens the hand at the button line, when the whole block is known. onHandBegin has to come before
// the held lines and onHandInfo, which belong to the new hand.
void PKRHandHistory::beginHand()
{
    // The comparison with the cut-off needs a valid date. A cash hand that falls back to the
    // present time is therefore refused.
    if (!m_startTime.IsValid())
        m_startTime = wxDateTime::Now();
    // An empty tournament number means cash. The test is strict: a hand at exactly 13 April 2017
    // 0:00 is still read, one a second later is not.
    if (m_startTime.IsLaterThan(cashImportCutoff()) && m_tourneyNumber.empty())
    {
        m_state = 1;
        onFileWarning("cash hand import disabled.");
        return;
    }
    const bool retry = onRetry(m_handNumber) == 1;
    onHandBegin(m_handNumber, m_startTime, retry ? 0x16 : 0x216);
    for (const wxString& held : m_preHandLines)
        onLine(held);
    m_potTotal = 0;
    m_rakeTotal = 0;
    // Names of the previous hand must go, or parseAction would take its players for seated ones.
    for (int i = 0; i < SEATS; ++i)
        m_seatNames[i].clear();
    m_blindPostIndex = 0;
    m_highestBet = 0;
    m_inflatePosts = false;
    onHandInfo(m_gameName, m_tableType, m_tableName, m_limitText, m_tourneyNumber, m_tableSize);
    m_state = 3;
}

// Returns false when the hand was cancelled. The state is then already 1 and the caller must leave
// the line alone.
bool PKRHandHistory::verifyLine(const wxString& line)
{
    if (line != "Hand cancelled")
        return true;
    onWarning("Encountered cancelled hand history.", false);
    m_state = 1;
    pushLine(line, false, false);
    return false;
}

void PKRHandHistory::processPlayers(wxString line)
{
    if (!verifyLine(line))
        return;
    // An all-in "bets" line before the deal is an ante. "Bob bets $5 (all-in)" becomes "Bob posts
    // ante of $5" and takes the normal way through the posts below.
    if (has(line, "bets") && has(line, "all-in"))
    {
        line.Replace("bets", "posts ante of");
        line.Replace(" (all-in)", "");
    }
    if (!has(line, " posts "))
    {
        for (int seat = 1; seat <= SEATS; ++seat)
        {
            // The colon belongs to the pattern, so "Seat 1: " does not match the line of seat 10.
            if (!starts(line, wxString::Format("Seat %d: ", seat)))
                continue;
            wxString name = cut(line, ": ", " - ");
            // Bounty tournaments note each player's bounty after the name; the posts and
            // actions name the player alone.
            if (has(name, " (bounty value "))
                name = before(name, " (bounty value ");
            const double stack = amountOf(cut(line, " - ", ""));
            const int number = integerOf(cut(line, "Seat ", ":"));
            if (number < 1 || number > SEATS)
                return;
            onPlayerInfo(number, name, stack, 0, false, wxString(), 0);
            m_seatNames[number - 1] = name;
            return;
        }
        if (starts(line, "Moving Button"))
            onSeatButton(integerOf(cut(line, "seat ", "")));
        else if (starts(line, "Dealing") && cut(line, "[", "]").length() != 3)
        {
            // The dealing line only moves the state and is not read for cards. One whose first
            // bracket pair holds exactly three characters leaves the state at 3.
            m_state = 4;
            onActionBegin(onRetry(m_handNumber) == 1 ? 4 : 0x204);
        }
        return;
    }
    if (line.EndsWith(" and is all-in"))
        line.Truncate(line.length() - 14);
    // An all-in post marks it in brackets, where other posts give their amount.
    if (line.EndsWith(" (all-in)"))
        line.Truncate(line.length() - 9);
    // The name ends at " posts", so names with blanks come out whole.
    const wxString name = cut(line, "", " posts");
    const wxString kind = cut(line, " posts ", " blind");
    wxString amountText = cut(line, "(", ")");
    if (amountText.empty())
    {
        // Without a bracketed amount the text after "posts " is used. The flag stays set until the
        // next hand begins.
        amountText = cut(line, "posts ", "");
        m_inflatePosts = true;
    }
    double amount = amountOf(amountText);
    // Once the flag is set, blind amounts are passed on one and a half times as large while
    // onRetry gives 0, so 2 becomes 3. On a retry they go out as written. Antes are not scaled, as
    // they are read from the text again below.
    if (m_inflatePosts && onRetry(m_handNumber) == 0)
        amount *= 1.5;
    if (has(line, " ante "))
    {
        onAntePost(name, amountOf(cut(amountText, " of ", "")));
        return;
    }
    // Antes have returned above and do not count. The first two blind posts go by their kind; from
    // the third on, each is a dead post whatever it is called.
    const int n = m_blindPostIndex++;
    if (n > 1)
        onBlindPostDead(name, amount);
    else if (kind == "small")
        onBlindPostSmall(name, amount, 0);
    else if (kind == "big")
        onBlindPostBig(name, amount, 0);
    else
        onBlindPostDead(name, amount);
}

// "Returning $5 to Bob uncalled" gives Bob and 5. The result tells the caller that the line is
// used up.
bool PKRHandHistory::processUncalled(const wxString& line)
{
    if (!starts(line, "Returning ") || !line.EndsWith(" uncalled"))
        return false;
    onUncalledBet(cut(line, " to ", " uncalled"), amountOf(cut(line, "Returning ", " to ")), true);
    return true;
}

Array<wxString> PKRHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    // A single "[XX]" hides the whole line: no card of it is returned, not even from its other
    // brackets.
    if (!has(line, "[") || has(line, "[XX]"))
        return cards;
    const wxString plain = replaced(line, " ", "");
    for (const wxString& card : vnTokenizeBetween(plain, "[", "]", false))
        cards.add(card);
    return cards;
}

// A loose word test that chat can pass too. parseAction makes the real decision.
bool PKRHandHistory::isActionLine(const wxString& line) const
{
    return has(line, "folds") || has(line, "checks") || has(line, "calls") || has(line, "bets") ||
           has(line, "raises") || has(line, "is folded");
}

// Returns true only for a betting action, with the player, kind, amount and all-in mark filled in.
// On false the caller must not use the outputs.
bool PKRHandHistory::parseAction(wxString line, wxString& player, e_action& kind, double& amount, bool& allIn)
{
    size_t verbAt = wxString::npos;
    // Names may contain blanks, so the line is matched against the seated names first and the verb
    // is looked for behind the match.
    for (int i = 0; i < SEATS && verbAt == wxString::npos; ++i)
        if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + " "))
        {
            player = m_seatNames[i];
            verbAt = player.length() + 1;
        }
    if (verbAt == wxString::npos)
    {
        // Not a seated player (a chat line or a watcher): no action of the hand.
        const size_t colon = line.find(':');
        player = colon == wxString::npos ? line : line.Mid(0, colon);
        verbAt = colon == wxString::npos ? 0 : colon + 1;
    }
    const wxString rest = line.Mid(verbAt);
    const size_t blank = rest.find(' ');
    const wxString verb = blank == wxString::npos ? rest : rest.Mid(0, blank);
    kind = e_none;
    // In "Bob is folded" the word after the name is "is", so this form is known by its ending.
    if (verb == "folds" || line.EndsWith("is folded"))
        kind = e_fold;
    else if (verb == "checks")
        kind = e_check;
    else if (verb == "calls")
        kind = e_call;
    else if (verb == "bets")
        kind = e_bet;
    else if (verb == "raises")
        kind = e_raise;
    else
    {
        // Shown cards are reported from here although the result is false. processSummary calls
        // this method just for that effect.
        if (verb == "shows")
        {
            const Array<wxString> cards = extractCards(line);
            if (cards.getCount() > 0)
                onShowdown(player, cards, false);
        }
        return false;
    }
    // The mark has to come off first, because the amount is the last word: "Bob raises to $40
    // (all-in)" must end in "$40".
    allIn = line.EndsWith(" (all-in)");
    if (allIn)
        line.Truncate(line.length() - 9);
    amount = 0;
    if (kind == e_call || kind == e_bet || kind == e_raise)
        amount = amountOf(afterLast(line, " "));
    if (kind == e_bet || kind == e_raise)
    {
        // The wording of an all-in does not tell whether it raises. With a highest amount of 20,
        // an all-in for 15 counts as a call and one for 40 as a raise. While no bet is recorded,
        // the verb stands.
        if (allIn && m_highestBet > 0)
            kind = amount > m_highestBet ? e_raise : e_call;
        if (amount > m_highestBet)
            m_highestBet = amount;
    }
    return true;
}

// The street is the state number of the betting round, and the default branch is the river, 7.
void PKRHandHistory::emitAction(int street, const wxString& player, e_action kind, double amount, bool allIn)
{
    switch (street)
    {
    case 4:
        onPreflopAction(player, kind, amount, allIn, ALL_FLAGS);
        break;
    case 5:
        onFlopAction(player, kind, amount, allIn, ALL_FLAGS);
        break;
    case 6:
        onTurnAction(player, kind, amount, allIn, ALL_FLAGS);
        break;
    default:
        onRiverAction(player, kind, amount, allIn, ALL_FLAGS);
        break;
    }
}

// Serves preflop, flop and turn. The street is given separately because checkNextSection calls
// this again with the new street for the line that opens it.
void PKRHandHistory::processStreet(const wxString& line, int street)
{
    if (!verifyLine(line) || processUncalled(line))
        return;
    // Hole cards: the player's name follows " to ", and the cards stand in brackets before it.
    if (street == 4 && starts(line, "Dealing ["))
    {
        onDownCards(cut(line, " to ", ""), extractCards(line), true);
        return;
    }
    if (street == 5 && starts(line, "Dealing Flop"))
    {
        const Array<wxString> cards = extractCards(line);
        // A flop without exactly three readable cards gives up the hand, since the later streets
        // would build on a wrong board.
        if (cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        else
        {
            m_state = 1;
            onError("Invalid flop line encountered: " + line);
        }
        return;
    }
    if (street == 6 && starts(line, "Dealing Turn"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 1)
            onTurn(cards[0], 0);
        else
        {
            m_state = 1;
            onError("Invalid turn line encountered: " + line);
        }
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, player, kind, amount, allIn))
        {
            emitAction(street, player, kind, amount, allIn);
            return;
        }
    }
    // Reached by lines that are no action, including chat that merely holds an action word.
    checkNextSection(line);
}

void PKRHandHistory::processRiver(const wxString& line)
{
    if (processUncalled(line) || !verifyLine(line))
        return;
    if (starts(line, "Dealing River"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 1)
            onRiver(cards[0], 0);
        else
        {
            m_state = 1;
            onError("Invalid river line encountered: " + line);
        }
        return;
    }
    if (isActionLine(line) && !has(line, ": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, player, kind, amount, allIn))
        {
            emitAction(7, player, kind, amount, allIn);
            return;
        }
    }
    checkNextSection(line);
}

// Looks for the line that ends the current street. The sections need not follow one by one, so a
// hand folded preflop goes from state 4 straight to the summary.
void PKRHandHistory::checkNextSection(const wxString& line)
{
    // Chat goes first, because a player's words may contain " wins " and would end the betting too
    // early.
    if (has(line, "said, \""))
        return;
    if (starts(line, "Dealing Flop"))
    {
        // The state is set before the handler runs. The handler may put it back to 1 on a bad
        // board line, and setting it afterwards would undo that.
        m_state = 5;
        processStreet(line, 5);
    }
    else if (starts(line, "Dealing Turn"))
    {
        m_state = 6;
        processStreet(line, 6);
    }
    else if (starts(line, "Dealing River"))
    {
        m_state = 7;
        processRiver(line);
    }
    else if (starts(line, "Taking ") || has(line, " wins ") || has(line, " mucks "))
    {
        m_state = 8;
        // The betting is closed before the line is read, as this same line may already name a
        // winner.
        onActionEnd();
        processSummary(line);
    }
}

void PKRHandHistory::processSummary(const wxString& line)
{
    if (has(line, " wins "))
    {
        // A tied winner's line has " ties" before " wins", so the name is cut there first.
        wxString name = cut(line, "", " ties");
        if (name.empty())
            name = cut(line, "", " wins");
        // The endings are tried in turn until one gives an amount. "Bob wins $12.50 with: a pair"
        // has no " from ", so the second try finds "$12.50".
        wxString amount = cut(line, " wins ", " from ");
        if (amount.empty())
            amount = cut(line, " wins ", " with: ");
        if (amount.empty())
            amount = cut(line, " wins ", " with ");
        if (amount.empty())
            amount = cut(line, " wins ", "");
        // The third argument says whether the amount includes the returned bet, which depends on
        // the date of the hand.
        onWinner(name, amountOf(amount), m_startTime.IsLaterThan(dateWinsIncludeReturned()), false, -1);
        return;
    }
    // A split pot's low half: "<name> ties $34.75 with low hand: A2345".
    if (has(line, " ties ") && has(line, " with "))
    {
        const wxString name = cut(line, "", " ties ");
        const wxString amount = cut(line, " ties ", " with ");
        // A tie without an amount is no payout, so such a line falls through to the tests below.
        if (!name.empty() && amountOf(amount) > 0)
        {
            onWinner(name, amountOf(amount), m_startTime.IsLaterThan(dateWinsIncludeReturned()), false, -1);
            return;
        }
    }
    if (starts(line, "Total "))
    {
        // Ten characters are the length of "Total Pot ". In "Total Pot $40 Rake $2" the pot is the
        // word up to the next blank, "$40", and the rake is what follows " Rake". A shorter line
        // gives no pot text.
        const wxString rest = line.length() > 10 ? line.Mid(10) : wxString();
        const size_t blank = rest.find(' ');
        m_potTotal = amountOf(blank == wxString::npos ? rest : rest.Mid(0, blank));
        if (has(line, " Rake"))
            m_rakeTotal = amountOf(after(line, " Rake"));
        return;
    }
    if (has(line, " shows "))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        // Called only to report the shown cards; the outputs are dropped.
        parseAction(line, player, kind, amount, allIn);
        return;
    }
    if (line.Lower().StartsWith("end of hand"))
    {
        // The end line is handed on before onHandEnd so that it still belongs to the hand's text.
        // Pot and rake were kept from the "Total " line for this call.
        onLine(line);
        m_state = 1;
        onHandEnd(m_potTotal, m_rakeTotal, false, 0);
        return;
    }
    if (has(line, " mucks "))
        onShowdown(cut(line, "", " mucks "), extractCards(line), true);
}

// Reports one player's result as a complete tournament summary. It runs between hands and relies
// on the tournament number and buy-in left by the last table block.
void PKRHandHistory::processResult(const wxString& line)
{
    wxString name;
    wxString place;
    if (has(line, "finished in"))
    {
        name = cut(line, "", " finished");
        place = cut(line, " in ", " place");
        // Only the figure may remain for the conversion: "3rd" becomes "3".
        for (const char* suffix : {"st", "nd", "rd", "th"})
            place.Replace(suffix, "");
    }
    else
    {
        name = cut(line, "", " wins");
        place = "1";
    }
    bool worth = false;
    // Three wordings are tried: "winning " up to the end of the line, then "worth " and "prize of
    // " up to the exclamation mark. Only the second sets the worth mark.
    wxString prize = cut(line, "winning ", "");
    if (prize.empty())
    {
        if (has(line, "worth"))
        {
            prize = cut(line, "worth ", "!");
            worth = true;
        }
        else
            prize = cut(line, "prize of ", "!");
    }
    wxString buyin;
    wxString fee;
    if (has(m_tourneyBuyin, "+"))
    {
        // "$5 + $0.50" gives "$5" and "$0.50". Without a known buy-in both stay empty.
        buyin = before(m_tourneyBuyin, "+");
        buyin.Trim(true);
        fee = after(m_tourneyBuyin, "+");
        fee.Trim(false);
    }
    // Begin, buy-in, place and end form one unit, so no summary stays open when the next line
    // comes.
    onTnySumBegin(m_tourneyNumber, true, true, true, true, false);
    onTnySumBuyin(buyin, fee, false);
    onTnySumPlace(name, integerOf(place), amountOf(prize), worth, 0, false);
    onTnySumEnd();
}
