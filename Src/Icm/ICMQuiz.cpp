/*
 * Makes the hand texts of the ICM quiz and tells whether an open poker lobby forbids it. The
 * generator first settles the table: player count, the hero's place, seats, hole cards and stacks.
 * It then plays the action forward to the hero's all-in, returns what nobody can call, adds up the
 * pot and only then writes the text, since the lines depend on the final amounts. Players are held
 * in order of play, with the big blind last, and seat numbers are derived from that order. The
 * random draws are taken in a fixed sequence, so moving a step changes the hand a scripted source
 * produces.
 */
#include "Icm/ICMQuiz.h"

#include <algorithm>
#include <vector>

#include <wx/datetime.h>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const wxString kLogComponent = "vnICMTestReplayer";

// The values index kActionWords, so the two must keep the same order.
enum action_type
{
    ACT_RAISE = 0,
    ACT_CALL = 1,
    ACT_FOLD = 2
};

const char* const kActionWords[] = {"raises", "calls", "folds"};

// The stack is what the player starts the hand with and is not reduced by bets; chips behind are
// stack minus committed.
struct QuizPlayer
{
    int stack = 0;
    int seat = 0;
    int committed = 0;
    wxString name;
};

// The player is an index in order of play, not a seat number. The amount is the total for a raise,
// the chips added for a call and 0 for a fold.
struct QuizAction
{
    int player = 0;
    int amount = 0;
    int type = ACT_FOLD;
};

// A modulo that stays in 0..m - 1 for negative left sides too.
int wrap(int value, int m)
{
    // In C++ the remainder takes the sign of the left side: -2 % 9 is -2, which becomes 7 here.
    const int r = value % m;
    return r < 0 ? r + m : r;
}

bool isBlindName(const wxString& name)
{
    return name == "Small Blind" || name == "Big Blind";
}
}

bool ICMQuiz::clientTOSViolation()
{
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        if (!site)
            continue;
        // Both start as true, so a site that leaves them untouched counts as allowed. Only the
        // quiz flag decides here.
        bool replayerAllowed = true;
        bool quizAllowed = true;
        site->checkLobby(replayerAllowed, quizAllowed);
        if (!quizAllowed)
        {
            logMessage("TOS Violation", wxString::Format("%s detected open", site->getSiteDisplayName()));
            return true;
        }
    }
    return false;
}

ICMQuizHandGenerator::ICMQuizHandGenerator(const ICMQuizParams& params, RandomSource random)
    : m_params(params)
    , m_random(std::move(random))
{
}

int ICMQuizHandGenerator::draw(int k) const
{
    // Returns without asking the source, so a scripted sequence needs no entry for a choice with
    // one outcome.
    if (k <= 1)
        return 0;
    const int value = m_random ? m_random(k) : vnxRandom32UpTo(k);
    // A scripted source may answer out of range; keep every index it drives valid.
    return std::clamp(value, 0, k - 1);
}

// Any index is accepted because it wraps: 10 gives "Early" again and -1 gives "Big Blind".
const wxString& ICMQuizHandGenerator::placeName(int index)
{
    static const wxString names[ICMQuiz::MAX_PLAYERS] = {
        "Early",  "Early+1", "Mid-1",  "Mid",         "Mid+1",
        "Hijack", "Cutoff",  "Button", "Small Blind", "Big Blind",
    };
    return names[wrap(index, ICMQuiz::MAX_PLAYERS)];
}

// Reports the first problem found. The limits protect createHand, which indexes the hands, divides
// by the seat count and counts back from the last player.
wxString ICMQuizHandGenerator::check(const ICMQuizParams& params)
{
    if (params.arrHeroHands.isEmpty())
        return "No hero hands to deal.";
    // Only the length is tested, because createHand cuts the text into characters 0-1 and 2-3.
    for (const wxString& hand : params.arrHeroHands)
        if (hand.length() < 4)
            return wxString::Format("The hero hand \"%s\" does not name two cards.", hand);
    if (params.nSeats < 2 || params.nSeats > ICMQuiz::MAX_PLAYERS)
        return wxString::Format("A table of %d seats cannot be dealt.", params.nSeats);
    // The minimum is held against the seats as well, since createHand deals exactly that many when
    // the maximum is not larger.
    if (params.nMinPlayers < 2 || params.nMaxPlayers > ICMQuiz::MAX_PLAYERS ||
        params.nMaxPlayers > params.nSeats || params.nMinPlayers > params.nSeats)
        return wxString::Format("%d to %d players cannot be seated at %d seats.", params.nMinPlayers,
                                params.nMaxPlayers, params.nSeats);
    return wxString();
}

wxString ICMQuizHandGenerator::createHand(int index) const
{
    const ICMQuizParams& p = m_params;
    if (!check(p).empty() || index < 0 || index >= p.arrBlindLevels.getCount())
        return wxString();

    // Player count: the minimum itself is only dealt when it is also the maximum.
    int n = p.nMinPlayers;
    // With 2 to 9 players, draw(7) gives 0 to 6, so n runs from 3 to 9.
    if (p.nMaxPlayers > p.nMinPlayers)
        n = p.nMinPlayers + 1 + draw(p.nMaxPlayers - p.nMinPlayers);

    // The hero's place in the order of play.
    int h = 0;
    // Places count back from the big blind at n - 1. With 9 players, early is index 3, middle 5,
    // the button 6, the small blind 7 and the big blind 8.
    switch (p.nHeroPosition)
    {
    case ICMQuiz::POS_EARLY:
        h = n - 6;
        break;
    case ICMQuiz::POS_MIDDLE:
        h = n - 4;
        break;
    case ICMQuiz::POS_BUTTON:
        h = n - 3;
        break;
    case ICMQuiz::POS_SMALL_BLIND:
        h = n - 2;
        break;
    case ICMQuiz::POS_BIG_BLIND:
        h = n - 1;
        break;
    case ICMQuiz::POS_LATE:
    case ICMQuiz::POS_RANDOM:
    default:
        h = draw(n);
        break;
    }
    // Short tables have no early places: with 4 players POS_EARLY gives -2 and the hero acts first
    // instead. Heads up, the button gives -1 and becomes 0, the small blind, who holds the button
    // there.
    h = std::max(h, 0);

    // Chosen so that the hero lands on the preferred seat. For seat 3 of 9 and h = 5 the offset is
    // -3; below, -3 + 5 + 9 = 11 wraps to 2, and adding 1 gives seat 3.
    const int seatOffset = p.nPreferredSeat == -1 ? draw(p.nSeats) : p.nPreferredSeat - h - 1;

    const wxString& heroHand = p.arrHeroHands[draw(p.arrHeroHands.getCount())];
    const wxString heroCard1 = heroHand.Mid(0, 2);
    const wxString heroCard2 = heroHand.Mid(2, 2);

    const ICMQuizBlindLevel& level = p.arrBlindLevels[index];
    int smallBlind = level.smallBlind;
    int bigBlind = level.bigBlind;
    // The big blind alone decides, so a level with only a small blind is replaced too.
    if (bigBlind == 0)
    {
        smallBlind = 100;
        bigBlind = 200;
    }

    // Stacks: every stack at least three big blinds, in tens, and the chips of the whole
    // tournament shared out among the players dealt in.
    const int minStack = 3 * bigBlind;
    int remaining = p.nEntrants * p.nStartingChips;
    std::vector<QuizPlayer> players(static_cast<size_t>(n));
    int u = 0;
    for (int i = 0; i < n; ++i)
    {
        QuizPlayer& player = players[static_cast<size_t>(i)];
        int d = remaining;
        if (i < n - 1)
        {
            const int room = remaining - minStack * (n - 1 - i);
            d = minStack + (room > 0 ? draw(room) : 0);
        }
        // Rounds down to tens before applying the minimum: 1237 becomes 1230. The rounded stack is
        // what leaves the remaining chips, so the odd 7 passes on to the next player.
        player.stack = std::max(d / 10 * 10, minStack);
        remaining -= player.stack;
        player.seat = wrap(seatOffset + i + p.nSeats, p.nSeats) + 1;
        // Names are taken from the end of the table so that both blinds always exist: 3 players
        // become Button, Small Blind and Big Blind.
        player.name = placeName(i + ICMQuiz::MAX_PLAYERS - n);
        if (player.name == "Small Blind")
            player.committed = smallBlind;
        else if (player.name == "Big Blind")
            player.committed = bigBlind;
        // From here on, u is the highest amount put in by one player and s the next highest;
        // together they decide what can be called.
        u = std::max(u, player.committed);
    }
    int s = 0;

    // Heads up the small blind is also the button; otherwise the button sits just before the two
    // blinds.
    const int buttonIndex = n == 2 ? 0 : n - 3;

    // The players before the hero fold or move all in; somebody always has.
    std::vector<QuizAction> actions;
    int entered = 0;
    for (int j = 0; j < h; ++j)
    {
        QuizPlayer& player = players[static_cast<size_t>(j)];
        int type = ACT_RAISE;
        // The last player before the hero must raise if nobody has entered yet; otherwise a player
        // folds on one of three draws.
        if (!(entered == 0 && j == h - 1))
            type = draw(3) == 2 ? ACT_FOLD : ACT_RAISE;
        if (type == ACT_RAISE && entered >= 1)
        {
            // After one all-in, a further player stays in on one of four draws, and after two
            // nobody does. The draw comes first in the condition, so it is used up even when the
            // fold is already certain.
            if (draw(4) < 3 || entered >= 2)
                type = ACT_FOLD;
            else if (player.stack - player.committed < u)
                type = ACT_CALL;
        }

        QuizAction action{j, 0, type};
        if (type != ACT_FOLD)
        {
            if (type == ACT_RAISE && isBlindName(player.name))
                action.amount = player.stack;
            else
                action.amount = player.stack - player.committed;
            ++entered;
            // Example: with a big blind of 200, an all-in of 1500 makes s 200 and u 1500; a
            // following all-in of 900 then lifts s to 900.
            if (player.stack > u)
            {
                s = u;
                u = player.stack;
            }
            else
                s = std::max(s, player.stack);
            // A raise states the player's total, a call what he adds.
            player.committed = type == ACT_CALL ? player.committed + action.amount : action.amount;
        }
        actions.push_back(action);
    }

    // The hero moves all in.
    QuizPlayer& hero = players[static_cast<size_t>(h)];
    // An equal stack is a call, since it does not exceed the highest bet.
    const bool heroRaises = u < hero.stack;
    int heroAmount = 0;
    if (heroRaises)
    {
        heroAmount = hero.stack;
        hero.committed = hero.stack;
        s = u;
    }
    else
    {
        // A call lists only the chips added: a big blind with 1000 chips and 200 posted calls 800.
        heroAmount = hero.stack - hero.committed;
        hero.committed = hero.stack;
        s = std::max(s, hero.stack);
    }

    // What nobody can call goes back.
    std::vector<std::pair<int, int>> returned; // player index, amount
    // The hero's push did not change u, so it is still the highest amount among the others. A hero
    // with 2000 against 1500 gets 500 back and stays in for 1500.
    if (hero.stack >= u)
    {
        const int excess = hero.stack - u;
        if (excess > 0)
        {
            returned.emplace_back(h, excess);
            hero.committed -= excess;
        }
    }
    else
    {
        // Someone has more in than the hero can match, so everyone is cut to the second highest
        // amount. A raiser with 1500 against a hero with 900 and nobody between gets 600 back.
        for (int i = 0; i < n; ++i)
        {
            QuizPlayer& player = players[static_cast<size_t>(i)];
            if (player.committed > s)
            {
                returned.emplace_back(i, player.committed - s);
                player.committed = s;
            }
        }
    }

    // Must follow the returns, or uncallable chips would be counted. Blinds of players who fold
    // stay in: a hero first to act with 1500 three-handed at 100/200 leaves 200 + 100 + 200 = 500.
    int pot = 0;
    for (const QuizPlayer& player : players)
        pot += player.committed;

    const wxString now = wxDateTime::Now().Format("%Y/%m/%d %H:%M:%S");
    wxString text;
    text << wxString::Format("PokerStars Game #%d: Tournament #1, $6.00+$0.60 USD Hold'em No Limit - Level "
                             "(%d/%d) - %s\r\n",
                             index + 1, smallBlind, bigBlind, now + " ET");
    text << wxString::Format("Table 'Quiz' %s Seat #%d is the button\r\n", wxString::Format("%d-max", p.nSeats),
                             players[static_cast<size_t>(buttonIndex)].seat);
    // These are the stacks before blinds are posted, as the posts follow on their own lines.
    for (const QuizPlayer& player : players)
        text << wxString::Format("Seat %d: %s (%d in chips) \r\n", player.seat, player.name, player.stack);
    text << wxString::Format("%s: posts small blind %d\r\n", "Small Blind", smallBlind);
    text << wxString::Format("%s: posts big blind %d\r\n", "Big Blind", bigBlind);
    text << "*** HOLE CARDS ***\r\n";
    text << wxString::Format("Dealt to %s [%s %s]\r\n", hero.name, heroCard1, heroCard2);
    for (const QuizAction& action : actions)
        text << wxString::Format("%s: %s %s\r\n", players[static_cast<size_t>(action.player)].name,
                                 kActionWords[action.type],
                                 action.type == ACT_FOLD ? wxString() : wxString::Format("%d", action.amount));
    text << wxString::Format("%s: %s %d\r\n", hero.name, heroRaises ? "raises" : "calls", heroAmount);
    for (int k = 1; k < n; ++k)
        text << wxString::Format("%s: folds \r\n", players[static_cast<size_t>((h + k) % n)].name);
    for (const auto& [player, amount] : returned)
        text << wxString::Format("Uncalled bet (%d) returned to %s\r\n", amount,
                                 players[static_cast<size_t>(player)].name);
    text << "*** SUMMARY ***\r\n";
    text << wxString::Format("Total pot %d | Rake 0 \r\n", pot);
    // No board is dealt; the hero is simply written as winning the whole pot.
    text << wxString::Format("Seat %d: %s (position) collected (%d)\r\n", hero.seat, hero.name, pot);

    logMessage(kLogComponent, text);
    return text;
}
