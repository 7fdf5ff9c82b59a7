// Hand start: the hand's number and time, the table and game, the button, the seated
// players, the start of the actions and the forced bets (blinds, dead blinds, antes,
// straddles), with the money events outside the betting (payouts, jackpot
// contributions, a starting pot) and special bounties.

#include <cmath>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/PostgresCopyText.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
// Amounts below a tenth of a cent count as zero, and two amounts closer than that as equal.
constexpr double kEpsilon = 0.001;

wxString money(double amount)
{
    return wxString::Format("%.2f", amount);
}

// The stack field holds what the player started the hand with and is not lowered by bets, so the
// rest is worked out here. A stack of 100 with 2 put in and a jackpot contribution of 0.50 leaves
// 97.50.
double stackAfter(const HandHistoryDatabase::player_info& player)
{
    return player.stack - (player.total_put_in + player.jackpot_contrib);
}

// Has to run after both the stack and total_put_in are up to date for the current bet. The jackpot
// contribution is not counted here, unlike in stackAfter.
bool isAllIn(const HandHistoryDatabase::player_info& player)
{
    return std::fabs(player.stack - player.total_put_in) < kEpsilon;
}

// The amount reduced to the chips the player has left, unless the exemption applies or
// his stack is not known.
double capped(const HandHistoryDatabase::player_info& player, double amount, bool exempt)
{
    if (exempt || player.stack < kEpsilon)
        return amount;
    // With a stack of 1.50 and an ante of 0.50 already in, a blind of 2 is cut to 1.00. The
    // player's earlier chips must therefore be booked before this is asked.
    const double left = player.stack - player.total_put_in;
    return amount > left ? left : amount;
}

// The integer part of an amount is a multiple of 5 (0 included).
bool wholeMultipleOf5(double amount)
{
    // The fraction is cut off, not rounded: 15.90 counts as 15 and passes, 14.90 counts as 14 and
    // does not.
    return static_cast<long long>(amount) % 5 == 0;
}

// "<Action street=\"PreFlop\" player=... type=... amount=... stackafter=... streetbet=..."
// followed by the inplay number when given, and "/>".
wxString forcedBetElement(const wxString& type, const HandHistoryDatabase::player_info& player, double amount,
                          int inplay = -1)
{
    wxString text;
    // The stack and the street bet are read from the player, so the caller has to book the bet
    // before it asks for the element. The name comes from the hand text and is encoded, or a quote
    // or "<" in it would break the XML.
    text << "<Action street=\"PreFlop\" player=\"" << Xml::encode(player.name) << "\" type=\"" << type
         << "\" amount=\"" << money(amount) << "\" stackafter=\"" << money(stackAfter(player)) << "\" streetbet=\""
         << money(player.street_bet_preflop) << "\"";
    // The default of -1 leaves the attribute out, while 0 is written as a value of its own.
    if (inplay >= 0)
        text << " inplay=\"" << inplay << "\"";
    text << "/>";
    return text;
}

// Builds the entry for the hand's lists of named actions, which the Open Hand History writer later
// goes through in the order they were added. For the blinds and antes it carries the amount as
// reported, before any cut to the stack.
HandHistoryDatabase::round_action actionEntry(const wxString& player, const wxString& action, double amount,
                                              bool allin = false)
{
    HandHistoryDatabase::round_action entry;
    entry.player = player;
    entry.action = action;
    entry.amount = amount;
    entry.is_allin = allin;
    return entry;
}
} // namespace

// ---- Hand, table and seats ----------------------------------------------------------------

void HandHistoryDatabase::onHandBegin(const wxString& handNumber, const wxDateTime& startTime,
                                      unsigned long long flags)
{
    // The reset comes first, since the lines after it fill the new hand. The flags stored here
    // govern the blinds and antes, which are posted before onActionBegin brings its own.
    reset(false, true, true, false);
    hand.hand_number = handNumber;
    hand.start_time = startTime;
    hand_flags = flags;
    summary.start_time = startTime;
    summary.end_time = startTime;
    summary.tourney_ended = false;
}

// Splits into two paths. A tournament's limit text carries buy-in and stakes together and is taken
// apart, with the buy-in going to the summary; a cash game's limit is kept whole and the
// tournament number is cleared in both hand and summary.
void HandHistoryDatabase::onHandInfo(const wxString& game, const wxString& tableType, const wxString& tableName,
                                     const wxString& limit, const wxString& rawLimit, const wxString& tourneyNumber,
                                     int seats)
{
    if (failed)
        return;
    hand.game = game;
    hand.table_type = tableType;
    hand.table_name = tableName;
    hand.max_seats = seats;

    if (tableType != "Cash")
    {
        // The comparison needs the number of the previous hand, so it stands before
        // summary.tourney_number is overwritten. Hands of the same tournament keep the places and
        // the buy-in text gathered so far.
        if (tourneyNumber != summary.tourney_number)
        {
            hand.tourney_buyin_text.Empty();
            summary.places = Array<place_entry>();
            placesReplaced();
        }
        // The database keeps tournament numbers of at most 32 characters.
        if (tourneyNumber.length() > 32)
        {
            failHand(wxString::Format("Tournament number \"%s\" length is bigger than 32 symbols.", tourneyNumber));
            return;
        }
        hand.tourney_number = tourneyNumber;
        summary.tourney_number = tourneyNumber;
        summary.game = game;

        // "buy-in|stakes": the buy-in part before the first "|".
        const int bar = limit.Find('|');
        // "$5+$0.50|10/20 NL" gives the buy-in "$5+$0.50" here and the limit "10/20 NL" further
        // down. Without a bar Find gives -1, so the whole text is tried as a buy-in and, from
        // offset bar + 1 = 0, is also kept whole as the limit.
        wxString buyinPart = bar == wxNOT_FOUND ? limit : limit.Left(static_cast<size_t>(bar));
        size_t digit = 0;
        // Whatever stands before the first digit is taken as the currency symbol. When it is no
        // known currency the text is not a buy-in, and a zero buy-in in dollars replaces it.
        while (digit < buyinPart.length() && !(buyinPart[digit] >= '0' && buyinPart[digit] <= '9'))
            ++digit;
        wxString symbol = buyinPart.Left(digit);
        if (currencyFromSymbol(symbol).IsEmpty())
        {
            buyinPart = "$0+$0";
            symbol = "$";
        }

        // The number of pieces decides their meaning: two are buy-in and fee, three are buy-in,
        // bounty and fee. "$4+$5+$1" therefore gives a buy-in of 4, a bounty of 5 and a fee of 1.
        // From four pieces on just the first is used, and the text kept so far stays.
        const wxStringArray pieces = wxTokenize(buyinPart, "+", false);
        Array<double> values;
        for (int i = 0; i < pieces.getCount(); ++i)
        {
            wxString piece = pieces[i];
            piece.Replace("+", "");
            piece.Trim(true);
            values.add(convertCurrencyToDollars(piece));
        }
        double buyin = 0;
        double fee = 0;
        double bounty = 0;
        wxString buyinText = hand.tourney_buyin_text;
        if (values.getCount() == 2)
        {
            buyin = values[0];
            fee = values[1];
            buyinText = wxString::Format("%s%.2f+%s%.2f", symbol, buyin, symbol, fee);
        }
        else if (values.getCount() == 3)
        {
            buyin = values[0];
            bounty = values[1];
            fee = values[2];
            buyinText = wxString::Format("%s%.2f+%s%.2f+%s%.2f", symbol, buyin, symbol, bounty, symbol, fee);
        }
        else if (values.getCount() > 3)
            buyin = values[0];

        hand.tourney_buyin_text = buyinText;
        hand.limit = limit.Mid(static_cast<size_t>(bar + 1));
        // The raw limit is cut at the position found in the limit. It may be shorter than that,
        // and then becomes empty.
        hand.limit_raw = bar + 1 <= static_cast<int>(rawLimit.length()) ? rawLimit.Mid(static_cast<size_t>(bar + 1))
                                                                         : wxString();
        // The table plays for chips, so the hand gets "T" and no currency. The currency of the
        // real money is that of the buy-in and is kept in the summary, with USD when the text does
        // not tell.
        hand.currency_symbol = "T";
        hand.currency.Empty();

        summary.buyin = buyin;
        summary.fee = fee;
        summary.bounty = bounty;
        summary.currency = currencyFromLimit(buyinText);
        if (summary.currency.IsEmpty())
            summary.currency = "USD";
    }
    else
    {
        wxString cashLimit = limit;
        // The cap has to be known by the time this runs, as the limit text is settled here.
        if (cap_amount > kEpsilon && !cashLimit.Contains(" CAP "))
            cashLimit = adjustLimit(cashLimit, cap_amount);
        hand.limit = cashLimit;
        hand.limit_raw = rawLimit;
        hand.currency = currencyFromLimit(cashLimit);
        hand.currency_symbol = currencySymbol(hand.currency);
        hand.tourney_number.Empty();
        summary.tourney_number.Empty();
    }

    if (write_text)
        xmlHeader();
}

// Puts the word right after " NL": in "$1/$2 NL Hold'em" that is found at 5, so " CAP" goes in at
// 8 and gives "$1/$2 NL CAP Hold'em". A limit without " NL" comes back unchanged.
wxString HandHistoryDatabase::adjustLimit(const wxString& limit, double cap)
{
    if (cap <= 0 || limit.Contains(" CAP "))
        return limit;
    const int nl = limit.Find(" NL");
    if (nl == wxNOT_FOUND)
        return limit;
    wxString adjusted = limit;
    adjusted.insert(static_cast<size_t>(nl) + 3, " CAP");
    return adjusted;
}

void HandHistoryDatabase::onSeatButton(int seat)
{
    if (failed)
        return;
    // Seat 0 stands for a button that is not known; onActionBegin then derives one from the
    // blinds.
    hand.dealer_seat = seat;
}

// Keeps hand.players in rising seat order, which the positions in onActionBegin and the betting
// order of the Open Hand History rounds rely on. The seats have to be complete before the first
// blind, because bet_leader stores an index into this list and an insertion would shift it.
void HandHistoryDatabase::onPlayerInfo(int seat, wxString name, double stack, double secondAmount, bool anonymous,
                                       const wxString& displayName, double bounty)
{
    if (failed)
        return;
    // Ten seats are assumed when the header gave no table size.
    const int limit = hand.max_seats > 0 ? hand.max_seats : 10;
    if (hand.players.getCount() >= limit)
    {
        if (parser)
            parser->reset();
        error_text = "Too many players specified in hand";
        hand.history_text = history_escaped;
        return;
    }
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const player_info& listed = hand.players[i];
        // The later events find their player by name, so two seats sharing one name could not be
        // told apart. The same name on the same seat is accepted and updates the entry below.
        if (listed.name == name && listed.seat != seat)
        {
            failHand(wxString::Format("Duplicate player: %s (seat %d) the same as in seat %d", name, seat,
                                      listed.seat));
            return;
        }
    }

    player_info player;
    player.name = name;
    player.display_name = displayName;
    player.seat = seat;
    player.stack = stack;
    player.stack_2 = secondAmount;
    player.anonymous = anonymous;
    player.bounty = bounty;

    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        // A second line for a seat replaces the whole record, including anything booked to it so
        // far, and leaves player_count as it is.
        if (hand.players[i].seat == seat)
        {
            hand.players[i] = player;
            return;
        }
        // The new player goes in front of the first higher seat: with seats 2 and 5 listed, seat 4
        // is inserted at index 1. A seat above all others falls through to the add after the loop.
        if (hand.players[i].seat > seat)
        {
            hand.players.insert(player, i);
            ++player_count;
            return;
        }
    }
    hand.players.add(player);
    ++player_count;
}

void HandHistoryDatabase::onPlayerDeanon(const wxString& anonymousName, const wxString& revealedName)
{
    const int index = findPlayer(anonymousName);
    if (index < 0)
        return;
    hand.players[index].name = revealedName;
    hand.players[index].anonymous = false;
    // The collected history is already escaped for the database copy, so the old name is looked
    // for, and the new one written, in escaped form. A plain name with a backslash in it would not
    // be found.
    history_escaped.Replace(PostgresCopyText::escape(anonymousName), PostgresCopyText::escape(revealedName));
    // The hand stays anonymous until the last anonymous player has been revealed, hence the new
    // count over all seats.
    bool anyAnonymous = false;
    for (const player_info& player : hand.players)
        anyAnonymous = anyAnonymous || player.anonymous;
    hand.anonymous = anyAnonymous;
}

// ---- Start of the actions ---------------------------------------------------------------

void HandHistoryDatabase::onActionBegin(unsigned long long flags)
{
    if (failed)
        return;
    const int count = hand.players.getCount();
    if (count == 0)
    {
        failHand("No players listed (Hand #" + hand.hand_number + ")");
        return;
    }

    if (flags & HandFlags::TOURNEY_NOT_ENDED)
        summary.tourney_ended = false;
    // Replaces the flags of onHandBegin rather than adding to them. A flag needed both for the
    // forced bets and for the betting has to be given in both calls.
    hand_flags = flags;
    street_action_count = 2;
    // No voluntary action has happened yet. The current bet, its leader and the uncalled amount
    // are left alone, since they already hold the state the forced bets produced.
    last_actor = -1;
    raise_count = 0;
    deferred_error.Empty();

    // Stakes not known from the header: settle them from what was posted.
    if (hand.limit.StartsWith("<>"))
    {
        // These are references, so each correction below goes straight into the hand, and each
        // step works on the result of the one before.
        double& sb = hand.small_blind;
        double& bb = hand.big_blind;
        if (bb == 0)
            bb = 2 * sb;
        if (sb == 0)
            sb = bb / 2;
        // A big blind of less than twice the small one is taken for a short post: 10 and 15 become
        // 10 and 20.
        if (bb < sb || bb - sb < sb)
            bb = 2 * sb;
        // Chip stakes tend to be round, so the rounder of the two amounts decides. A small blind
        // of 10 with a big blind of 23 gives 20, while 7 with 20 keeps the 20 and sets the small
        // blind to 10 in the next step.
        if (wholeMultipleOf5(sb) && !wholeMultipleOf5(bb))
            bb = 2 * sb;
        if (wholeMultipleOf5(bb))
            sb = bb / 2;

        const bool cash = hand.table_type == "Cash";
        wxString stakes;
        // No-limit and pot-limit cash games are named by the big blind alone. Other limits get
        // both blinds, and tournaments lose the dollar sign because these are chips: 10 and 20
        // become "10/20".
        if (cash && (hand.limit.Contains(" NL") || hand.limit.Contains(" PL")))
            stakes = wxFormatMoney(bb, 2, false, "$");
        else
            stakes = wxFormatMoney(sb, 2, false, "$") + "/" + wxFormatMoney(bb, 2, false, "$");
        stakes.Replace(".00", "");
        if (!cash)
            stakes.Replace("$", "");
        hand.limit.Replace("<>", stakes);
        // The text written so far may carry the same placeholder, so it is settled together with
        // the limit.
        if (write_text)
            pending_text.Replace("<>", stakes);
    }

    // Works from the blind types set by the posts, which is why it cannot run any earlier than
    // this.
    if (hand.dealer_seat == 0)
        setDealerFromBlinds();

    // The button player: the dealer seat or the next occupied seat below it (after seat 1
    // comes seat 10).
    int button = -1;
    for (int i = 0; i < count && button < 0; ++i)
        if (hand.players[i].seat == hand.dealer_seat)
            button = i;
    for (int step = 1; step <= 10 && button < 0; ++step)
    {
        // In C++ the remainder of a negative number is negative, so 10 is added and the remainder
        // taken again. From dealer seat 2 the steps give 1, then 0, which is read as seat 10, then
        // 9.
        const int seat = ((hand.dealer_seat - step) % 10 + 10) % 10;
        const int wanted = seat == 0 ? 10 : seat;
        for (int i = 0; i < count && button < 0; ++i)
            if (hand.players[i].seat == wanted)
                button = i;
    }
    if (button >= 0)
    {
        // Positions count backwards from the button, against the direction of play. With six
        // players and the button at index 2, the indexes 2, 1, 0, 5, 4, 3 get positions 0 to 5.
        // The two seats behind the button, 3 and 4, thus get 5 and 4, and the big blind is at
        // count - 2 = 4.
        int next = 0;
        hand.players[button].position = next++;
        for (int i = button - 1; i >= 0; --i)
            hand.players[i].position = next++;
        for (int i = count - 1; i > button; --i)
            hand.players[i].position = next++;
        const int bbPosition = (count > 2 ? count : 2) - 2;
        for (int i = 0; i < count; ++i)
            if (hand.players[i].position == bbPosition)
            {
                hand.players[i].bb_by_position = true;
                break;
            }
    }

    // Everyone all-in after the forced bets: the largest stack only risks what the second
    // largest can match.
    if ((hand_flags & HandFlags::RETURN_ALLIN_EXCESS) && count >= 2)
    {
        bool allIn = true;
        // Players without a known stack are passed over; one player with chips left is enough to
        // call the rule off.
        for (const player_info& player : hand.players)
            if (player.stack > kEpsilon && player.stack - player.total_put_in > kEpsilon)
                allIn = false;
        if (allIn)
        {
            int largest = 0;
            for (int i = 1; i < count; ++i)
                if (hand.players[i].stack > hand.players[largest].stack)
                    largest = i;
            int second = -1;
            for (int i = 0; i < count; ++i)
                if (i != largest && (second < 0 || hand.players[i].stack > hand.players[second].stack))
                    second = i;
            // With stacks of 50 and 30 the excess is 20. It leaves the player's totals and
            // pot_running alike, so the pot still matches what the players put in. Two equal
            // largest stacks give 0 and change nothing.
            const double excess = hand.players[largest].stack - hand.players[second].stack;
            player_info& player = hand.players[largest];
            player.total_put_in -= excess;
            player.antes_posted -= excess;
            player.street_bet_preflop -= excess;
            player.street_put_in_preflop -= excess;
            pot_running -= excess;
        }
    }

    if (write_text)
    {
        // A repeated call is logged and does not open the element a second time, but the rest of
        // the method has run again by then.
        if (pending_text.Contains("<HandAction>"))
            logMessage("HandHistoryDatabase", "Warning: multiple onActionBegin calls.");
        else
            pending_text << "<HandAction>";
    }
}

// Needs the blind types, which the posts set even for a blind of zero. The small blind is the
// better guide, as the button sits directly below it; the big blind serves when the small one
// leads nowhere.
void HandHistoryDatabase::setDealerFromBlinds()
{
    const int count = hand.players.getCount();
    if (count == 0)
        return;
    auto firstOfType = [this, count](int type) {
        for (int i = 0; i < count; ++i)
            if (hand.players[i].blind_type == type)
                return i;
        return -1;
    };
    // With two players the button posts the small blind himself, so his own seat is taken and not
    // the one below it.
    if (count == 2)
    {
        const int small = firstOfType(1);
        if (small >= 0)
            hand.dealer_seat = hand.players[small].seat;
        else if (hand.dealer_seat == 0)
        {
            const int big = firstOfType(2);
            if (big >= 0)
                hand.dealer_seat = hand.players[big].seat;
        }
        return;
    }
    auto occupied = [this, count](int seat) {
        for (int i = 0; i < count; ++i)
            if (hand.players[i].seat == seat)
                return true;
        return false;
    };
    // The first occupied seat below the blind's (wrapping from 1 to 10), else the blind's own.
    auto dealerBelow = [&occupied](int c) {
        // Nine steps visit each other seat of a ten-seat table once. From seat 2 they go to 1,
        // then to 0, which becomes 10, then to 9.
        for (int k = 1; k <= 9; ++k)
        {
            int seat = c - k;
            if (seat < 1)
                seat += 10;
            if (occupied(seat))
                return seat;
        }
        const int own = c > 10 ? c - 10 : c;
        return occupied(own) ? own : 0;
    };
    int dealer = 0;
    const int small = firstOfType(1);
    if (small >= 0)
        dealer = dealerBelow(hand.players[small].seat);
    if (dealer == 0)
    {
        const int big = firstOfType(2);
        if (big >= 0)
            dealer = dealerBelow(hand.players[big].seat);
    }
    // When neither blind gives a seat, the dealer seat stays as it was.
    if (dealer != 0)
        hand.dealer_seat = dealer;
}

// ---- Forced bets --------------------------------------------------------------------------

namespace
{
// After a forced bet: the action's record (its all-in member from the player's state),
// kept only as the player's first preflop record.
void recordForcedBet(HandHistoryDatabase::hand_info& hand, HandHistoryDatabase::player_info& player, int action = 0)
{
    HandHistoryDatabase::round_info info;
    info.action = action;
    // The all-in test reads the booked totals, so this helper comes after the bet and any
    // correction of the stack. The hand's all-in mark is set even when the record itself is
    // dropped below.
    info.is_allin = isAllIn(player);
    if (info.is_allin)
        hand.has_allin = true;
    // A player who posts twice keeps his first record. Someone who was all-in with the ante
    // already has one, and his blind adds none.
    if (player.rounds_preflop.isEmpty())
        player.rounds_preflop.add(info);
}
} // namespace

void HandHistoryDatabase::onBlindPostSmall(const wxString& name, double amount, double gameBlind)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    player_info& player = hand.players[index];
    // Entered before the amount is cut and before the zero check, so the list shows each post as
    // it was reported, including one of zero.
    hand.actions_preflop.add(actionEntry(name, "Post SB", amount));
    // The small blind is expected first, because onBlindPostBig works out the open raise and the
    // uncalled part from the blinds already in. A wrong order is logged and the post still booked.
    if (amount >= kEpsilon && hand.big_blind >= kEpsilon)
        logMessage("HandHistoryDatabase::onBlindPostSmall", "Blind order should be fixed. Hand#" + hand.hand_number);
    // When the reported stacks are those after the forced bets, the post is no longer part of the
    // stack and must not be cut to it.
    amount = capped(player, amount, hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS);
    // Set even for a post of zero, so that setDealerFromBlinds can still find the seat.
    player.blind_type = 1;
    if (amount < kEpsilon)
        return;

    // The same chips enter four totals and the pot, which have to move together. The street bet is
    // what others have to match, while the street's put-in also takes chips that do not count
    // toward that, such as antes and dead blinds.
    player.blinds_posted += amount;
    player.total_put_in += amount;
    player.street_put_in_preflop += amount;
    player.street_bet_preflop += amount;
    pot_running += amount;

    if (amount > current_bet)
    {
        current_bet = amount;
        open_raise = amount;
    }
    uncalled_amount = amount;
    small_blind_posted = amount;
    // A leader of -1 means nobody has bet yet; a leader set by an earlier post is kept.
    if (bet_leader == -1)
    {
        bet_leader = index;
        leader_is_blind = true;
    }
    // The reported stack lacks the post, so adding it brings back the stack at the start of the
    // hand. This precedes the record: a player reported with 0 after posting 5 now has 5 with 5
    // put in, and counts as all-in.
    if (hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS)
        player.stack += amount;
    // The game's blind is preferred to what was paid. A player with his last 3 chips in a game
    // with a small blind of 5 pays 3, and the stake remains 5.
    hand.small_blind = gameBlind > kEpsilon ? gameBlind : amount;

    recordForcedBet(hand, player);
    if (write_text)
        pending_text << forcedBetElement("Post SB", player, amount);
}

void HandHistoryDatabase::onBlindPostBig(const wxString& name, double amount, double gameBlind)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    player_info& player = hand.players[index];
    hand.actions_preflop.add(actionEntry(name, "Post BB", amount));
    amount = capped(player, amount, hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS);
    player.blind_type = 2;
    if (amount < kEpsilon)
        return;

    player.blinds_posted += amount;
    player.total_put_in += amount;
    player.street_put_in_preflop += amount;
    player.street_bet_preflop += amount;
    pot_running += amount;

    // The highest blind of any other player, usually the small blind. For blinds of 1 and 2 it is
    // 1, so the open raise is 1 and, the small blind having covered the rest, the uncalled part is
    // 1 as well.
    double others = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
        if (i != index && hand.players[i].blinds_posted > others)
            others = hand.players[i].blinds_posted;
    open_raise = amount - others;

    // The ante and straddle are part of the stack too, so a blind of 4 after an ante of 1 uses up
    // a stack of 5.
    const bool wholeStack =
        std::fabs(amount - player.stack + player.antes_posted + player.straddle_posted) < kEpsilon;
    const bool uncalledZero = std::fabs(uncalled_amount) < kEpsilon;
    if (amount - others < 0 || (wholeStack && small_blind_posted - amount > kEpsilon))
    {
        // All-in for less than the small blind: the small blind's excess stands.
        open_raise = small_blind_posted - amount;
        // A small blind of 5 against a big blind of 3 gives an open raise of 2 and 5 - 3 = 2
        // uncalled. The small blind stays the leader and the current bet stays 5.
        uncalled_amount = uncalledZero ? amount : uncalled_amount - amount;
    }
    else
    {
        bet_leader = index;
        leader_is_blind = true;
        current_bet = amount;
        // With nothing uncalled before this post nobody has matched any of it, so the full amount
        // stands uncalled.
        uncalled_amount = uncalledZero ? amount : amount - others;
    }

    if (hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS)
        player.stack += amount;
    // Set after the small blind's share was worked out; from here on a late small blind triggers
    // the order warning.
    hand.big_blind = gameBlind > kEpsilon ? gameBlind : amount;
    player.posted_big_blind = true;
    hand.aggressors_preflop.add(name);

    recordForcedBet(hand, player);
    bb_allin = isAllIn(player);
    if (write_text)
        pending_text << forcedBetElement("Post BB", player, amount);
}

void HandHistoryDatabase::onBlindPostDead(const wxString& name, double amount)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    player_info& player = hand.players[index];
    hand.actions_preflop.add(actionEntry(name, "Post Dead", amount));
    amount = capped(player, amount, hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS);

    // Taken from the chips the big blind really posted, not from the stake, so he has to post
    // first. Without one the value is 0 and the whole of the post is dead.
    double bigBlind = 0;
    for (const player_info& other : hand.players)
        if (other.blind_type == 2)
        {
            bigBlind = other.blinds_posted;
            break;
        }
    // The dead part h: what of the post does not count toward the street bet.
    double dead = 0;
    // With a big blind of 2, a post of 2 is fully live (type 4), a post of 3 has 2 live and about
    // 1 dead (type 5), and a post of 1 is dead altogether (type 3). A player who had already
    // posted some blind becomes type 5 in each case.
    if (std::fabs(amount - bigBlind) < kEpsilon)
    {
        player.blind_type = player.blind_type != 0 ? 5 : 4;
        dead = 0;
    }
    else if (amount > bigBlind)
    {
        player.blind_type = 5;
        dead = amount - bigBlind + 0.000000001;
    }
    else
    {
        player.blind_type = player.blind_type != 0 ? 5 : 3;
        dead = amount;
    }

    // The whole post goes into the pot and the player's totals, but just the live part counts as a
    // bet others see in front of him.
    player.blinds_posted += amount;
    player.street_bet_preflop += amount - dead;
    player.street_put_in_preflop += amount;
    player.total_put_in += amount;

    if (hand_flags & HandFlags::DEAD_BLIND_LIVE)
    {
        // Type 3 had its whole amount taken out of the street bet above, so here it is put back in
        // full. The mark on the hand also sets inplay to 1 in the elements written after it.
        if (player.blind_type == 3)
            player.street_bet_preflop += amount;
        hand.dead_blind_live = true;
    }
    if ((hand_flags & HandFlags::DEAD_PART_IN_STREET_BET) && player.blind_type == 5)
        player.street_bet_preflop += dead;
    // One correction of the stack at most: either the dead part alone or the whole post. Both
    // would give the dead chips back twice.
    if (hand_flags & HandFlags::DEAD_PART_TO_STACK)
        player.stack += dead;
    else if (hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS)
        player.stack += amount;

    pot_running += amount;
    // A dead blind clears the uncalled part and the open raise, while the current bet and its
    // leader stay with the earlier blinds.
    uncalled_amount = 0;
    open_raise = 0;

    recordForcedBet(hand, player);
    if (write_text)
        pending_text << forcedBetElement("Post DB", player, amount, hand.dead_blind_live ? 1 : 0);
}

void HandHistoryDatabase::onAntePost(const wxString& name, double amount)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    player_info& player = hand.players[index];
    hand.actions_preflop.add(actionEntry(name, "Post Ante", amount));
    // An ante is cut to the stack unless a flag says it was reported in full or the stacks already
    // lack it. An unknown stack of 0 cuts nothing.
    if (!(hand_flags & (HandFlags::ANTE_NOT_CAPPED | HandFlags::STACKS_AFTER_FORCED_BETS)) && player.stack != 0)
        amount = capped(player, amount, false);
    if ((hand_flags & HandFlags::FORCED_BET_BACK_TO_STACK) && player.stack >= kEpsilon)
        player.stack += amount;

    // The field holds the largest ante so far, and its old value is needed to see how short this
    // one is. After an ante of 10, a post of 4 gives a difference of 6. The first ante gives 0,
    // and a larger one a negative value that the test below ignores.
    const double previousAnte = ante;
    if (amount > ante)
        ante = amount;
    const double anteDifference = previousAnte < kEpsilon || amount < kEpsilon ? 0 : previousAnte - amount;

    player.antes_posted += amount;
    player.street_put_in_preflop += amount;
    player.total_put_in += amount;
    // An ante normally does not count toward matching the blinds, so it stays out of the street
    // bet unless the site's flag says otherwise.
    if (hand_flags & HandFlags::ANTE_IN_STREET_BET)
        player.street_bet_preflop += amount;
    if (hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS)
        player.stack += amount;
    pot_running += amount;

    // An ordinary ante leaves no round record, which keeps the place free for the blind's record.
    // An all-in ante needs one, as the player will not act again.
    if (isAllIn(player))
    {
        hand.has_allin = true;
        round_info info;
        info.is_allin = true;
        player.rounds_preflop.add(info);
    }

    // A short ante all-in: the part of the full ante it did not match stands uncalled.
    if (anteDifference > kEpsilon && hand.has_allin)
    {
        for (const player_info& other : hand.players)
        {
            // Looks for somebody with more than his ante. When the antes took every stack nobody
            // can be owed the difference, and nothing changes.
            if (std::fabs(other.antes_posted - other.stack) <= kEpsilon)
                continue;
            uncalled_amount = anteDifference;
            // With two players the excess belongs to the one who is not all-in, so he becomes the
            // leader. At larger tables the leader is left as it was.
            if (hand.players.getCount() == 2)
                bet_leader = !isAllIn(player) ? index : (index == 0 ? 1 : 0);
            break;
        }
    }

    const long long whole = static_cast<long long>(amount);
    if (!hand.limit.Contains("Ante") && whole >= 0)
    {
        // The first ante turns "10/20 NL" into "10/20 Ante 2 NL", and later ones find the word and
        // leave it alone. A limit still holding the "<>" placeholder has no slash in its first
        // word and is not touched.
        const wxStringArray words = wxTokenize(hand.limit, " ", false);
        if (words.getCount() == 2 && words[0].Contains("/"))
            hand.limit = wxString::Format("%s Ante %lld %s", words[0], whole, words[1]);
    }

    if (write_text)
        pending_text << forcedBetElement("Post Ante", player, amount);
}

void HandHistoryDatabase::onStraddle(const wxString& name, double amount)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    player_info& player = hand.players[index];
    // Only the part not yet in front of the player goes in.
    const double added = amount - (player.blinds_posted + player.straddle_posted);
    if ((hand_flags & HandFlags::FORCED_BET_BACK_TO_STACK) && player.stack >= kEpsilon)
        player.stack += added;
    player.straddle_posted += added;
    player.total_put_in += added;
    player.street_bet_preflop += added;
    player.street_put_in_preflop += added;
    if (hand_flags & HandFlags::STACKS_AFTER_FORCED_BETS)
        player.stack += added;

    bet_leader = index;
    // Both values need the bet as it was before the straddle, so current_bet may change only after
    // them. A new straddle of 4 over a big blind of 2 gives 2 for each.
    open_raise = added - current_bet;
    uncalled_amount = added - current_bet;
    has_straddle = true;
    pot_running += added;
    current_bet = amount;

    // Unlike the blinds, whose record has action 0, this one carries its own code. It is dropped
    // all the same when the player already has a preflop record, and the named action then still
    // shows the straddle.
    recordForcedBet(hand, player, HandHistory::e_straddle);
    hand.actions_preflop.add(actionEntry(name, "Straddle", amount, isAllIn(player)));
    // The element shows the chips added, the named action before it the level reached.
    if (write_text)
        pending_text << forcedBetElement("Straddle", player, added);
}

// ---- Money outside the betting --------------------------------------------------------------

void HandHistoryDatabase::onPayout(const wxString& name, double amount, double fee)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    // Payouts travel in the showdown list with the all-in mark set, and the Open Hand History
    // writer leaves them out again. They do not touch pot_running; the checks at the hand end add
    // up the two player fields instead.
    hand.actions_showdown.add(actionEntry(name, "Payout", amount, true));
    if (fee > kEpsilon)
        hand.actions_showdown.add(actionEntry(name, "PayoutFee", fee, true));
    // Assigned, not added: a second payout to the same player replaces the first.
    hand.players[index].payout = amount;
    hand.players[index].payout_fee = fee;
    if (write_text)
        pending_text << "<Payout player=\"" << Xml::encode(name) << "\" amount=\"" << money(amount) << "\" fee=\""
                     << money(fee) << "\"/>";
}

void HandHistoryDatabase::onJackpotContrib(const wxString& name, double amount)
{
    if (failed)
        return;
    const int index = findPlayer(name);
    if (index < 0)
        return;
    player_info& player = hand.players[index];
    // Kept apart from total_put_in and the pot, so it plays no part in the all-in test. It has to
    // be set before the element is written, because stackAfter takes it off the stack shown there.
    player.jackpot_contrib = amount;
    if (write_text)
        pending_text << forcedBetElement("JackpotContrib", player, amount, hand.dead_blind_live ? 1 : 0);
}

void HandHistoryDatabase::onStartingPot(double amount)
{
    if (failed)
        return;
    // These chips are in the pot without belonging to any player's total, so the pot exceeds what
    // the players put in by this amount. A second call replaces the starting pot but adds to the
    // two running pots.
    hand.starting_pot = amount;
    hand.pot_preflop += amount;
    pot_running += amount;
    if (write_text)
        pending_text << "<StartingPot amount=\"" << money(amount) << "\" />";
}

void HandHistoryDatabase::onBountySpecial(const wxString& player, const wxString& description, double amount)
{
    // Observed hands are passed over unless their import is switched on. A bounty that comes
    // without a hand number is accepted either way.
    if (!hand.hand_number.IsEmpty() && hand.observed && !importObservedHands())
        return;
    bounty_entry entry;
    entry.player = player;
    entry.text = description;
    entry.amount = amount;
    hand.bounties.add(entry);
    summary_ready = true;
    const int place = findPlace(player);
    if (place >= 0)
    {
        // The player's known place and winnings are handed back unchanged, so that a bounty does
        // not wipe them. They are copied first, so the values passed do not hang on the list
        // during the call. A player without a place is entered with place 0 and no winnings.
        const place_entry known = summary.places[place];
        onTnySumPlace(player, known.place, known.winnings, known.place_flag, 0, known.extra_flag);
    }
    else
        onTnySumPlace(player, 0, 0, false, 0, false);
}
