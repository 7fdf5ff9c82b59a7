/*
 * Turns the text of PokerStars India hands into parse events, one line at a time. nextLine passes
 * the line to the handler of the current section, and the handler moves section on when it meets
 * the marker that closes its part, so the lines must arrive in file order. The header handler
 * clears the betting state, the blind and street handlers add to the players' slots, and the
 * summary handler compares those bets with the printed pot before it ends the hand. Amounts go
 * through convertCurrencyToDollars before they are stored or reported, so sums and limits here are
 * in converted money, not rupees.
 */
#include "Sites/PokerStars/PokerStarsIndiaHandHistory.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
// Converted amounts carry binary rounding, as in 0.1 + 0.2, which is not exactly 0.3, so they are
// compared with this margin. It also serves as the smallest amount that counts as a blind or a
// bet.
constexpr double kTolerance = 0.001;

// Ends right before the number, so processGameInfo can use it both to recognise a header and as
// the left edge of the hand number.
const char kHeaderMark[] = "PokerStars Hand #";

wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

wxString trimmed(wxString text)
{
    text.Trim(true);
    text.Trim(false);
    return text;
}

// Only the right end is cut. A blank at the start of a player name stays, because findPlayer
// compares names exactly.
wxString trimmedEnd(wxString text)
{
    text.Trim(true);
    return text;
}

// A decimal integer, 0 when the text is none.
int decimal(const wxString& text)
{
    return wxGetAsInt(trimmed(text), 10, 0);
}

// The margin itself is excluded: a difference of 0.0005 passes, one of 0.002 does not.
bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}
}

// The rupee sign is copied into the parser here, while supportsHistory reads the currency
// manager's current value. A later change of the manager's sign does not reach a parser that
// already exists.
PokerStarsIndiaHandHistory::PokerStarsIndiaHandHistory()
    : HandHistory(SITE_ID, "PokerStars India", "PokerStars India")
    , currency_symbol(CurrencyManager::sm_inr)
{
}

PokerStarsIndiaHandHistory::~PokerStarsIndiaHandHistory() = default;

bool PokerStarsIndiaHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // Before the currency manager has filled its signs there is no rupee sign to look for;
    // an empty sign must not make every PokerStars text an India text.
    const wxString& rupee = CurrencyManager::sm_inr;
    return !rupee.empty() && text.Contains(kHeaderMark) && text.Contains(rupee);
}

// Only the section and the base class state go back to the start. Bets, blinds and player slots
// keep their old values until clearHand runs on the next accepted header.
void PokerStarsIndiaHandHistory::reset()
{
    section = 1;
    HandHistory::reset();
}

bool PokerStarsIndiaHandHistory::nextLine(wxString line)
{
    // A header inside a hand: the hand under way was cut off without its summary or the
    // blank line that ends it. Without this its lines and the next hand's would be read as
    // one hand.
    if (section != 1 && line.Contains(kHeaderMark))
    {
        onError("Encountered unexpected end of hand history.");
        // Back in section 1, the switch below gives this same line to processGameInfo, so the
        // header that revealed the cut also opens the next hand. The hand cut off gets no
        // onHandEnd.
        section = 1;
    }

    switch (section)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processTableInfo(line);
        break;
    case 3:
        processPlayers(line);
        break;
    case 4:
        processBlinds(line);
        break;
    case 5:
        processPreflop(line);
        break;
    case 6:
        processFlop(line);
        break;
    case 7:
        processTurn(line);
        break;
    case 8:
        processRiver(line);
        break;
    case 9:
        processSummary(line);
        break;
    default:
        break;
    }
    // Runs after the handler, so the events a line causes go out before the line itself is passed
    // on.
    onLine(line);
    return true;
}

// Must run before the seat and blind lines of a hand, because blinds are added to street_bet and
// would pile up on the previous hand's chips. It leaves the header fields alone, since
// processGameInfo has already filled them when it calls this.
void PokerStarsIndiaHandHistory::clearHand()
{
    actions_begun = false;
    big_blind = 0.0;
    pot = 0.0;
    rake = 0.0;
    uncalled_total = 0.0;
    highest_bet = 0.0;
    for (player_info_t& slot : players)
        slot = player_info_t();
}

// A free slot has an empty name, so searching for an empty name returns the first free slot
// instead of null. Callers should have a real name before they write through the result.
PokerStarsIndiaHandHistory::player_info_t* PokerStarsIndiaHandHistory::findPlayer(const wxString& name)
{
    for (player_info_t& slot : players)
        if (slot.name == name)
            return &slot;
    return nullptr;
}

void PokerStarsIndiaHandHistory::processGameInfo(const wxString& line)
{
    // Section 1 is also the resting state between hands: blank lines, banners and the remains of
    // an abandoned hand are dropped here until a header comes.
    if (line.empty() || line.Contains("**************") || !line.Contains(kHeaderMark))
        return;

    const wxString number = trimmedEnd(wxGetBetween(line, kHeaderMark, ": ", 0, 0));
    if (number.empty())
    {
        // The section stays 1, so the lines of a hand without a number are skipped up to the next
        // header.
        onError("Invalid Hand Number: " + line);
        return;
    }
    hand_number = number;

    const wxString time = trimmed(wxGetBetween(line, " - ", "IST", 0, 0));
    if (!time.empty())
    {
        // The stamp is Indian Standard Time; hand times travel as UTC wall-clock values
        // like those of every other site.
        hand_time = Time::LegacyParseDate(wxString::Format("%s +0530", time), true);
    }
    else
        onError("Invalid Time:" + line);

    // Leaves bare numbers: "₹1/₹2 INR" becomes "1/2". The sign is replaced only when it is not
    // empty, as Replace needs some text to search for.
    blinds_text = wxGetBetween(line, "(", ")", 0, 0);
    blinds_text.Replace(" INR", wxString());
    if (!currency_symbol.empty())
        blinds_text.Replace(currency_symbol, wxString());

    is_tournament = line.Contains("Tournament");

    wxString kind;
    if (line.Contains("Hold'em"))
    {
        game = "Holdem";
        kind = trimmed(wxGetBetween(line, "Hold'em", "(", 0, 0));
    }
    else if (line.Contains("Omaha"))
    {
        game = "Omaha";
        kind = trimmed(wxGetBetween(line, "Omaha", "(", 0, 0));
    }
    if (kind.Contains("No Limit"))
        kind = "NL";
    else if (kind.Contains("Pot Limit"))
        kind = "PL";

    if (!is_tournament)
    {
        // The big blind is what follows the slash. With blinds "25.00/50.00" and No Limit, the
        // limit first reads "₹50.00 NL" and then, without the zero decimals, "₹50 NL".
        // processTableInfo may still add the table size.
        const wxString bigBlind = wxGetBetween(blinds_text, "/", "", 0, 0);
        limit = wxString::Format("%s%s %s", currency_symbol, bigBlind, kind);
        limit.Replace(".00", wxString());
    }
    else
        limit = kind;

    clearHand();

    // The answer decides where the pot comes from: on the first retry pot_from_summary is off and
    // processSummary reports zero pot and rake. begin_flags is kept because processPreflop sends
    // the same value again with onActionBegin.
    if (onRetry(hand_number) == 1)
    {
        begin_flags = 0x40000010000ULL;
        pot_from_summary = false;
    }
    else
    {
        begin_flags = 0x40000000200ULL;
        pot_from_summary = true;
    }
    onHandBegin(hand_number, hand_time, begin_flags);
    section = 2;
}

// decimal gives 0 for a missing or unreadable number, and seats start at 1, so one test catches
// both. The error does not stop the hand; the table information is still sent.
void PokerStarsIndiaHandHistory::processButtonLine(const wxString& line)
{
    const int seat = decimal(wxGetBetween(line, " Seat #", " is the button", 0, 0));
    if (seat < 1)
        onError("Invalid Button seat: " + line);
    else
        onSeatButton(seat);
}

// Whatever line follows the header is taken as the table line, and the section moves on even if
// the size or the button could not be read.
void PokerStarsIndiaHandHistory::processTableInfo(const wxString& line)
{
    table_name = wxGetBetween(line, "'", "'", 0, 0);
    const wxString size = wxGetBetween(line, "' ", "-max Seat #", 0, 0);
    if (!size.empty())
    {
        max_seats = decimal(size);
        // Only tables of 2 to 8 seats are marked in the limit: a 6-max table gives "₹50 NL (6
        // max)", a 9-max table stays "₹50 NL". The header builds limit afresh, so the suffix does
        // not pile up from hand to hand.
        if (max_seats >= 2 && max_seats <= 8)
            limit += wxString::Format(" (%i max)", max_seats);
    }
    processButtonLine(line);
    onHandInfo(game, is_tournament ? "Tournament" : "Cash", table_name, limit, tournament_number, max_seats);
    section = 3;
}

void PokerStarsIndiaHandHistory::processPlayers(const wxString& line)
{
    if (!line.StartsWith("Seat "))
    {
        section = 4;
        // The first line that is no seat line may already be a blind, so it is handed on at once;
        // waiting for the next call would lose that post.
        processBlinds(line);
        return;
    }

    const int seat = decimal(wxGetBetween(line, "Seat ", ":", 0, 0));
    // The player table has a slot for seats 1 to 10 only.
    if (seat < 1 || seat > 10)
    {
        onError("Invalid Seat: " + line);
        return;
    }
    const wxString name = trimmedEnd(wxGetBetween(line, ": ", " (", 0, 0));
    const double stack = convertCurrencyToDollars(wxGetBetweenReverse(line, currency_symbol, " in chips)", 0, 0));
    // A seat refused here gets no slot, so a later blind by that player is reported as an invalid
    // player.
    if (stack <= 0.002)
    {
        onError("Invalid Chip Count: " + line);
        return;
    }

    player_info_t& slot = players[seat - 1];
    slot.name = name;
    slot.stack = stack;
    slot.seat = seat;
    onPlayerInfo(seat, name, stack, 0.0, false, wxString(), 0.0);
}

void PokerStarsIndiaHandHistory::processBlinds(const wxString& line)
{
    if (line.StartsWith("*** HOLE CARDS ***") || line.Contains("Dealt to "))
    {
        section = 5;
        return;
    }
    if (!line.Contains(" blind ") && !line.Contains(": straddles "))
        return;

    // A straddle line has no ": posts ", so an empty name together with ": straddles " selects the
    // straddle branch.
    wxString name = trimmedEnd(wxGetBetween(line, "", ": posts ", 0, 0));
    if (name.empty() && line.Contains(": straddles "))
    {
        name = trimmedEnd(wxGetBetween(line, "", ": straddles ", 0, 0));
        if (name.empty())
        {
            onError("Failed to read Player Name in Hand#" + hand_number + ": " + line);
            return;
        }
        const double amount = convertCurrencyToDollars(trimmed(between(line, currency_symbol, "")));
        if (player_info_t* slot = findPlayer(name))
        {
            slot->straddled = true;
            slot->street_bet[0] += amount;
        }
        if (amount > highest_bet)
            highest_bet = amount;
        onStraddle(name, amount);
        return;
    }

    const double amount = convertCurrencyToDollars(trimmed(wxGetBetweenReverse(line, currency_symbol, "", 0, 0)));
    if (amount < kTolerance)
    {
        onError("Invalid Blind amount: " + line);
        return;
    }
    // Blinds and straddles raise highest_bet too, so that parseAction can tell whether a later
    // call completes a blind even before anyone has raised.
    if (amount > highest_bet)
        highest_bet = amount;

    const wxString kind = trimmed(wxGetBetween(line, ": posts ", " blind ", 0, 0).Lower());
    if (!kind.Contains("small") && !kind.Contains("big"))
    {
        onError("Invalid Blind size: " + line);
        return;
    }
    player_info_t* slot = findPlayer(name);
    if (!slot)
    {
        onError(wxString::Format("Invalid Player on the %s blind (%s): %s (Hand #%s)", kind, name, line, hand_number));
        return;
    }
    // Added rather than set, because one player can post more than once: a small blind of 1 and a
    // big blind of 2 leave 3 in front of the player.
    slot->street_bet[0] += amount;
    if (kind.Contains("small"))
    {
        slot->posted_small = true;
        onBlindPostSmall(name, amount, 0.0);
    }
    else
    {
        // The amount posted becomes the unit for the dead blind and completed call in parseAction
        // and for the pot test in processSummary.
        big_blind = amount;
        slot->posted_big = true;
        onBlindPostBig(name, amount, 0.0);
    }
}

void PokerStarsIndiaHandHistory::processPreflop(const wxString& line)
{
    if (line.Contains("*** FLOP *** ["))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() >= 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        section = 6;
        return;
    }
    if (line.Contains("*** SUMMARY ***"))
    {
        section = 9;
        return;
    }

    // The action begins with the first preflop line that is no street or summary marker, so it is
    // announced before the hole cards. processSummary sends onActionEnd only when this flag is
    // set, which keeps the two events paired.
    if (!actions_begun)
    {
        actions_begun = true;
        onActionBegin(begin_flags);
    }
    if (line.Contains("Dealt to "))
    {
        const wxString player = wxGetBetween(line, "Dealt to ", " [", 0, 0);
        onDownCards(player, extractCards(line), true);
        if (player_info_t* slot = findPlayer(player))
            slot->dealt = true;
    }
    processStreetLine(line);
}

void PokerStarsIndiaHandHistory::processFlop(const wxString& line)
{
    if (line.Contains("*** TURN *** ["))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() >= 1)
            onTurn(cards[0], 0);
        section = 7;
        return;
    }
    if (line.Contains("*** SUMMARY ***"))
    {
        section = 9;
        return;
    }
    processStreetLine(line);
}

void PokerStarsIndiaHandHistory::processTurn(const wxString& line)
{
    if (line.Contains("*** RIVER ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() >= 1)
            onRiver(cards[0], 0);
        section = 8;
        return;
    }
    if (line.Contains("*** SUMMARY ***"))
    {
        section = 9;
        return;
    }
    processStreetLine(line);
}

void PokerStarsIndiaHandHistory::processRiver(const wxString& line)
{
    if (line.Contains("*** SUMMARY ***") || line.Contains("*** SHOW DOWN ***"))
    {
        section = 9;
        return;
    }
    // A blank line does not end the hand on the river; only processSummary treats it as the end.
    if (line.empty())
        return;
    processStreetLine(line);
}

void PokerStarsIndiaHandHistory::processStreetLine(const wxString& line)
{
    if (!isActionLine(line))
        return;
    wxString player;
    HandHistory::e_action action = HandHistory::e_none;
    double amount = 0.0;
    bool allIn = false;
    parseAction(line, player, action, amount, allIn);
    // Uncalled bets leave here as well: parseAction has already reported them through
    // onUncalledBet, and they are no street action.
    if (action == HandHistory::e_none)
        return;
    switch (section)
    {
    case 5:
        onPreflopAction(player, action, amount, allIn, ~0ULL);
        break;
    case 6:
        onFlopAction(player, action, amount, allIn, ~0ULL);
        break;
    case 7:
        onTurnAction(player, action, amount, allIn, ~0ULL);
        break;
    case 8:
        onRiverAction(player, action, amount, allIn, ~0ULL);
        break;
    default:
        break;
    }
}

// Takes the bracket pair nearest the end of the line. On a turn line such as "*** TURN *** [2c 7d
// Kh] [9s]" that is the new card alone, which is why processTurn and processRiver read element 0.
// A line without brackets gives an empty list.
Array<wxString> PokerStarsIndiaHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    if (!line.Contains("["))
        return cards;
    const wxStringArray items = wxTokenize(wxGetBetweenReverse(line, "[", "]", 0, 0), " ", false);
    for (const wxString& item : items)
        cards.add(item);
    return cards;
}

// An uncalled bet line has no player and colon in front, so it is tested first. " folds" and "
// checks" may end the line, while the bet, call and raise words need a blank after them because an
// amount follows.
bool PokerStarsIndiaHandHistory::isActionLine(const wxString& line)
{
    if (line.Contains("Uncalled bet ("))
        return true;
    const wxString rest = wxGetBetween(line, ":", "", 0, 0).Lower();
    return rest.Contains(" folds") || rest.Contains(" checks") || rest.Contains(" bets ") || rest.Contains(" calls ") ||
           rest.Contains(" raises ") || rest.Contains(" all-in");
}

// Does more than read the line: it also reports uncalled bets and dead blinds, updates highest_bet
// and changes the player's slot, so it must run exactly once per action line. For a player without
// a slot the action is still returned, but no bet is tracked.
void PokerStarsIndiaHandHistory::parseAction(const wxString& line, wxString& player, HandHistory::e_action& action,
                                             double& amount, bool& allIn)
{
    player = wxGetBetween(line, "", ": ", 0, 0);
    const wxString rest = trimmed(wxGetBetween(line, ": ", "", 0, 0)).Lower();
    // The last amount on the line counts. "raises ₹4 to ₹6" gives 6, the total the player has in
    // front, not the 4 on top.
    amount = convertCurrencyToDollars(wxGetBetweenReverse(rest, currency_symbol, "", 0, 0));

    if (rest.Contains("fold"))
        action = HandHistory::e_fold;
    else if (rest.Contains("checks"))
        action = HandHistory::e_check;
    else if (rest.Contains("calls"))
        action = HandHistory::e_call;
    else if (rest.Contains("bets"))
        action = HandHistory::e_bet;
    else if (rest.Contains("raises"))
        action = HandHistory::e_raise;
    else if (line.Contains("Uncalled bet ("))
    {
        amount = convertCurrencyToDollars(wxGetBetween(line, "(", ")", 0, 0));
        player = wxGetBetween(line, ") returned to ", "", 0, 0);
        action = HandHistory::e_none;
        onUncalledBet(player, amount, false);
        uncalled_total += amount;
    }
    else
    {
        action = HandHistory::e_none;
        return;
    }

    if (rest.Contains("and is all-in"))
    {
        // Read again with the all-in words as the right edge, since the first reading took
        // everything after the sign, words included.
        amount = convertCurrencyToDollars(wxGetBetweenReverse(rest, currency_symbol, " and is all-in", 0, 0));
        allIn = true;
        if (action == HandHistory::e_call)
            action = HandHistory::e_allin;
    }

    if ((action == HandHistory::e_bet || action == HandHistory::e_raise || action == HandHistory::e_allin) &&
        amount > highest_bet + kTolerance)
        highest_bet = amount;

    player_info_t* slot = findPlayer(player);
    if (!slot)
        return;

    // A call that, with one big blind more, matches the highest bet: the player had a big
    // blind in the pot that the blind lines did not show.
    if (section == 5 && action == HandHistory::e_call && !slot->posted_big && !slot->has_put_in &&
        nearlyEqual(big_blind + amount, highest_bet))
    {
        // With a big blind of 2 and a raise to 6, a player with no blind shown who calls 4 fits 2
        // + 4 = 6, so the call becomes 6. As amount is a reference, processStreetLine reports the
        // completed value as well.
        amount = big_blind + amount;
        slot->has_put_in = true;
    }

    // Has to come after the completion above, which tests has_put_in; this call sets it for any
    // amount over the margin.
    updatePlayerBet(*slot, amount, action);

    // A preflop check by a player who put nothing in: a dead big blind.
    if (section == 5 && action == HandHistory::e_check && !slot->posted_big && !slot->posted_small &&
        !slot->straddled && !slot->has_put_in)
    {
        // Sent from inside parseAction, so the dead blind goes out before the check that revealed
        // it. has_put_in then keeps a second check from posting it again.
        onBlindPostDead(player, big_blind);
        slot->has_put_in = true;
        slot->street_bet[0] += big_blind;
    }
}

void PokerStarsIndiaHandHistory::updatePlayerBet(player_info_t& slot, double amount, HandHistory::e_action action)
{
    if (amount <= kTolerance)
        return;
    slot.has_put_in = true;
    // Keeps the index below within 0 to 3, one entry per street from section 5 to 8.
    if (section < 5 || section > 8)
        return;
    double& bet = slot.street_bet[section - 5];
    switch (action)
    {
    // Calls name what is added, bets and raises the new total. After a big blind of 2, a raise to
    // 6 sets the bet to 6, not 8, and a further call of 10 makes it 16.
    case HandHistory::e_call:
    case HandHistory::e_allin:
        bet += amount;
        break;
    case HandHistory::e_bet:
    case HandHistory::e_raise:
        bet = amount;
        break;
    // The uncalled part goes back to the player: a bet of 50 with 20 returned counts as 30 in the
    // pot test.
    case HandHistory::e_none:
        if (uncalled_total > kTolerance)
            bet -= amount;
        break;
    default:
        break;
    }
}

void PokerStarsIndiaHandHistory::processSummary(const wxString& line)
{
    // The marker that led to section 9 was consumed by the street handler, so the action is closed
    // on the first line after it.
    if (actions_begun)
    {
        actions_begun = false;
        onActionEnd();
    }
    if (line.Contains("*** SUMMARY ***") || line.Contains("*** SHOW DOWN ***"))
        return;

    if (line.empty())
    {
        double sum = 0.0;
        for (const player_info_t& slot : players)
            for (double bet : slot.street_bet)
                sum += bet;
        // With a big blind of 2, bets of 38 and a pot of 40, one blind is unaccounted for and the
        // hand is dropped without onHandEnd. Other differences are let through. The test for a
        // non-zero big blind is needed because with 0 every hand whose bets equal the pot would be
        // refused.
        if (std::fabs(big_blind) >= kTolerance && nearlyEqual(sum + big_blind, pot))
        {
            onError(wxString::Format("Detected invalid pot size mismatch (1BB difference) in Hand #%s", hand_number));
            reset();
            return;
        }
        onHandEnd(pot, rake, false, 0.0);
        section = 1;
        return;
    }

    if (line.Contains(": shows [") || line.Contains(": doesn't show hand"))
    {
        const wxString player = wxGetBetween(line, "", ": ", 0, 0);
        onShowdown(player, extractCards(line), line.Contains(": doesn't show hand"));
    }

    // Only seat lines with a result go on to the winner part; the pot line is read here, and
    // everything else in the summary is ignored.
    if (!line.Contains("collected (") && !line.Contains(" and won (") && !line.Contains(" lost"))
    {
        if (line.Contains("Total pot"))
        {
            const double total = convertCurrencyToDollars(wxGetBetween(line, "Total pot ", " ", 0, 0));
            const double summaryRake = convertCurrencyToDollars(wxGetBetween(line, "| Rake ", "", 0, 0));
            if (pot_from_summary)
            {
                // uncalled_total must be complete by now, which holds because the street lines
                // come before the summary.
                pot = total - uncalled_total;
                rake = summaryRake;
            }
            else
            {
                pot = 0.0;
                rake = 0.0;
            }
        }
        return;
    }

    wxString player;
    // Tried in order, and the first ending that yields a name wins, so a player who showed and
    // lost is cut at " showed [" and not at " lost", which would take the cards into the name.
    static const char* const ends[] = {" showed [", " collected (", " lost", " folded "};
    for (const char* end : ends)
    {
        player = trimmedEnd(wxGetBetween(line, wxString(": "), wxString(end), 0, 0));
        if (!player.empty())
            break;
    }
    // Removes a position note: "Name (button)" becomes "Name". The search runs from the end, so
    // earlier brackets in a name survive when a note follows them.
    if (player.Contains("(") && player.Contains(")"))
        player = trimmedEnd(player.substr(0, static_cast<size_t>(wxFindReverse(player, "(", -1))));
    if (player.empty())
    {
        onError("Failed to read Player Name in Hand#" + hand_number + ": " + line);
        return;
    }

    if (line.Contains("showed ["))
        onShowdown(player, extractCards(wxGetBetween(line, "showed ", " and ", 0, 0)), false);
    if (line.Contains("collected ("))
    {
        onError("Invalid player winnings (returned amount) for " + player + " in hand #" + hand_number);
        // Section 1 makes the remaining summary lines pass unread, and the hand gets no onHandEnd.
        section = 1;
        return;
    }
    onWinner(player, convertCurrencyToDollars(wxGetBetween(line, "and won (", ")", 0, 0)), false, false, -1);
}
