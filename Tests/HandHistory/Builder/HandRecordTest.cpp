// The hand record: new records, shared lists until detachArrays, live hands.

#include <functional>

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

using HD = HandHistoryDatabase;

namespace
{
HD::player_info makePlayer(const wxString& name, int seat)
{
    HD::player_info p;
    p.name = name;
    p.seat = seat;
    return p;
}

// A record with one element in every list, nested lists included.
HD::hand_info filledRecord()
{
    // Exactly one element per list gives the nested cases an element 0 to work on; without it,
    // players[0] or board_winners[0] would not exist.
    HD::hand_info h;
    h.hand_number = "42";
    for (Array<wxString>* list : {&h.investors_preflop, &h.investors_flop, &h.investors_turn, &h.investors_river,
                                  &h.aggressors_preflop, &h.aggressors_flop, &h.aggressors_turn, &h.aggressors_river})
        list->add("Ann");
    h.extra_boards.add(HD::board_cards());
    h.extra_board_results.add(HD::board_result());
    Array<HD::board_win> wins;
    wins.add(HD::board_win());
    h.board_winners.add(wins);
    HD::player_info p = makePlayer("Ann", 1);
    p.final_hands_extra.add(HD::final_hand_info());
    for (Array<HD::round_info>* list : {&p.rounds_preflop, &p.rounds_flop, &p.rounds_turn, &p.rounds_river})
        list->add(HD::round_info());
    h.players.add(p);
    h.players_other.add(makePlayer("Bob", 2));
    h.bounties.add(HD::bounty_entry());
    h.rebuys.add(HD::rebuy_entry());
    for (Array<HD::round_action>* list :
         {&h.actions_preflop, &h.actions_flop, &h.actions_turn, &h.actions_river, &h.actions_showdown})
    {
        // The cards list inside an action is a second level of sharing, so it needs an entry as
        // well.
        HD::round_action entry;
        entry.cards.add("As");
        list->add(entry);
    }
    h.side_pots.add(side_pot());
    return h;
}

// One list of a record: how to grow it through a record, and how long it is.
struct ListCase
{
    const char* name;
    // Must add exactly one element, and to the list that count measures, because the test compares
    // lengths before and after.
    std::function<void(HD::hand_info&)> grow;
    std::function<int(const HD::hand_info&)> count;
};

std::vector<ListCase> listCases()
{
    std::vector<ListCase> cases;
    // The helper's lambdas are stored and run after it has returned, so they hold the member
    // pointer by value. The reference to cases is used only while this function is still running.
    auto text = [&cases](const char* name, Array<wxString> HD::hand_info::*member) {
        cases.push_back({name, [member](HD::hand_info& h) { (h.*member).add("X"); },
                         [member](const HD::hand_info& h) { return (h.*member).getCount(); }});
    };
    text("investors_preflop", &HD::hand_info::investors_preflop);
    text("investors_flop", &HD::hand_info::investors_flop);
    text("investors_turn", &HD::hand_info::investors_turn);
    text("investors_river", &HD::hand_info::investors_river);
    text("aggressors_preflop", &HD::hand_info::aggressors_preflop);
    text("aggressors_flop", &HD::hand_info::aggressors_flop);
    text("aggressors_turn", &HD::hand_info::aggressors_turn);
    text("aggressors_river", &HD::hand_info::aggressors_river);
    cases.push_back({"extra_boards", [](HD::hand_info& h) { h.extra_boards.add(HD::board_cards()); },
                     [](const HD::hand_info& h) { return h.extra_boards.getCount(); }});
    cases.push_back({"extra_board_results", [](HD::hand_info& h) { h.extra_board_results.add(HD::board_result()); },
                     [](const HD::hand_info& h) { return h.extra_board_results.getCount(); }});
    cases.push_back({"board_winners", [](HD::hand_info& h) { h.board_winners.add(Array<HD::board_win>()); },
                     [](const HD::hand_info& h) { return h.board_winners.getCount(); }});
    // Grows the inner list of the first board, which only a copy that goes down into nested lists
    // can keep apart.
    cases.push_back({"board_winners[0]", [](HD::hand_info& h) { h.board_winners[0].add(HD::board_win()); },
                     [](const HD::hand_info& h) { return h.board_winners[0].getCount(); }});
    cases.push_back({"players", [](HD::hand_info& h) { h.players.add(makePlayer("Cid", 3)); },
                     [](const HD::hand_info& h) { return h.players.getCount(); }});
    cases.push_back({"players_other", [](HD::hand_info& h) { h.players_other.add(makePlayer("Cid", 3)); },
                     [](const HD::hand_info& h) { return h.players_other.getCount(); }});
    cases.push_back({"final_hands_extra",
                     [](HD::hand_info& h) { h.players[0].final_hands_extra.add(HD::final_hand_info()); },
                     [](const HD::hand_info& h) { return h.players[0].final_hands_extra.getCount(); }});
    // The same idea one level down: the list belongs to the first player, so detaching the player
    // list alone would leave it shared.
    auto rounds = [&cases](const char* name, Array<HD::round_info> HD::player_info::*member) {
        cases.push_back({name, [member](HD::hand_info& h) { (h.players[0].*member).add(HD::round_info()); },
                         [member](const HD::hand_info& h) { return (h.players[0].*member).getCount(); }});
    };
    rounds("rounds_preflop", &HD::player_info::rounds_preflop);
    rounds("rounds_flop", &HD::player_info::rounds_flop);
    rounds("rounds_turn", &HD::player_info::rounds_turn);
    rounds("rounds_river", &HD::player_info::rounds_river);
    cases.push_back({"bounties", [](HD::hand_info& h) { h.bounties.add(HD::bounty_entry()); },
                     [](const HD::hand_info& h) { return h.bounties.getCount(); }});
    cases.push_back({"rebuys", [](HD::hand_info& h) { h.rebuys.add(HD::rebuy_entry()); },
                     [](const HD::hand_info& h) { return h.rebuys.getCount(); }});
    // Gives two cases under one name, first the list of actions and then the cards of its first
    // action, so a failure trace alone does not tell which of them broke.
    auto actions = [&cases](const char* name, Array<HD::round_action> HD::hand_info::*member) {
        cases.push_back({name, [member](HD::hand_info& h) { (h.*member).add(HD::round_action()); },
                         [member](const HD::hand_info& h) { return (h.*member).getCount(); }});
        cases.push_back({name, [member](HD::hand_info& h) { (h.*member)[0].cards.add("Kd"); },
                         [member](const HD::hand_info& h) { return (h.*member)[0].cards.getCount(); }});
    };
    actions("actions_preflop", &HD::hand_info::actions_preflop);
    actions("actions_flop", &HD::hand_info::actions_flop);
    actions("actions_turn", &HD::hand_info::actions_turn);
    actions("actions_river", &HD::hand_info::actions_river);
    actions("actions_showdown", &HD::hand_info::actions_showdown);
    cases.push_back({"side_pots", [](HD::hand_info& h) { h.side_pots.add(side_pot()); },
                     [](const HD::hand_info& h) { return h.side_pots.getCount(); }});
    return cases;
}
} // namespace

TEST(HandRecordTest, NewRecordsStartEmpty)
{
    const HD::hand_info h;
    EXPECT_TRUE(h.hand_number.IsEmpty());
    EXPECT_FALSE(h.start_time.IsValid());
    EXPECT_EQ(0, h.site_id);
    EXPECT_EQ(0, h.winning_hand_rank);
    EXPECT_FALSE(h.observed);
    EXPECT_FALSE(h.should_import);
    EXPECT_EQ(nullptr, h.replayer);
    // An empty list has no body allocated yet, which is a stronger demand than a count of zero.
    EXPECT_FALSE(h.players.hasStorage());
    EXPECT_FALSE(h.actions_preflop.hasStorage());

    const HD::player_info p;
    EXPECT_EQ(0, p.seat);
    EXPECT_EQ(0.0, p.stack);
    // Several fields start at -1 and not at 0, here as well as in street_count and leader_seat, so
    // a record cleared by zeroing would not equal a new one.
    EXPECT_EQ(-1, p.action_stats.flop_bettor_called);
    EXPECT_EQ(-1, p.action_stats.turn_bettor_called);
    EXPECT_FALSE(p.action_stats.limped);
    EXPECT_EQ(-1, p.final_hand.analysis.street_count);
    EXPECT_EQ(0, p.final_hand.rank);

    const HD::round_info r;
    EXPECT_EQ(-1, r.leader_seat);
    EXPECT_EQ(0, r.action);
    EXPECT_EQ(0.0, r.pot_before);
    EXPECT_FALSE(r.is_allin);

    const HD::tourney_summary_info s;
    // A summary starts out in dollars, whereas a hand record has no currency until one is set.
    EXPECT_EQ("USD", s.currency);
    EXPECT_EQ(1, s.ends_at_players);
    EXPECT_FALSE(s.start_time.IsValid());
    EXPECT_FALSE(s.end_time.IsValid());
    EXPECT_FALSE(s.places.hasStorage());
}

// Every list, nested ones too: after a copy, growing it through the copy shows in the
// source; after detachArrays on the copy it does not.
TEST(HandRecordTest, CopiesShareEveryListUntilDetached)
{
    for (const ListCase& c : listCases())
    {
        SCOPED_TRACE(c.name);
        // A fresh source for each case, since the growth through the shared copy below changes it
        // for good.
        HD::hand_info source = filledRecord();
        const int before = c.count(source);

        // The lists start with one element, so growing the copy brings the source to 2 as well.
        // Anyone who wants to change a copy on its own must detach it first.
        HD::hand_info shared = source;
        c.grow(shared);
        EXPECT_EQ(before + 1, c.count(source)) << "a copy shares its lists";

        // Taken after that growth, so it starts with 2 elements; detached and grown it has 3,
        // while the source stays at 2.
        HD::hand_info detached = source;
        detached.detachArrays();
        c.grow(detached);
        EXPECT_EQ(before + 1, c.count(source)) << "detachArrays leaves the source alone";
        EXPECT_EQ(before + 2, c.count(detached));
    }
}

TEST(HandRecordTest, AssignmentCopiesValuesAndSelfAssignmentKeepsThem)
{
    HD::hand_info source = filledRecord();
    source.table_name = "Alpha";
    source.pot = 12.5;
    // Constructed first and assigned afterwards, so that the assignment operator runs and not the
    // copy constructor.
    HD::hand_info copy;
    copy = source;
    EXPECT_EQ("Alpha", copy.table_name);
    EXPECT_DOUBLE_EQ(12.5, copy.pot);
    // Assignment shares list bodies just as copying does; only plain values and texts become
    // independent.
    EXPECT_TRUE(copy.players.sharesWith(source.players));
    copy.table_name = "Beta"; // texts are copies
    EXPECT_EQ("Alpha", source.table_name);

    // Assigning through a reference makes this a self-assignment without writing source = source,
    // which compilers may warn about.
    HD::hand_info& alias = source;
    source = alias;
    EXPECT_EQ("42", source.hand_number);
    // An assignment that released its own lists before taking over the other side's would lose
    // them here, the nested rounds included.
    EXPECT_EQ(1, source.players.getCount());
    EXPECT_EQ("Ann", source.players[0].name);
    EXPECT_EQ(1, source.players[0].rounds_preflop.getCount());
}

TEST(HandRecordTest, DetachingEmptyListsCreatesNoBody)
{
    HD::hand_info h;
    // The player list is the only one with content; his own round lists stay empty, so the nested
    // level is checked too.
    h.players.add(makePlayer("Ann", 1));
    HD::hand_info copy = h;
    copy.detachArrays();
    EXPECT_FALSE(copy.investors_preflop.hasStorage());
    EXPECT_FALSE(copy.board_winners.hasStorage());
    EXPECT_FALSE(copy.side_pots.hasStorage());
    EXPECT_FALSE(copy.players[0].rounds_preflop.hasStorage());
    EXPECT_TRUE(copy.players.hasStorage());
    // A list with content does get a body of its own, so the absent bodies above do not come from
    // a detach that did nothing.
    EXPECT_FALSE(copy.players.sharesWith(h.players));
}

TEST(HandRecordTest, CopyHandInfoGivesAPrivateCopy)
{
    HD::hand_info source = filledRecord();
    HD::hand_info target;
    // The static form copies between two records and detaches by itself, so the caller need not
    // call detachArrays. The changes below go into nested lists, where a shallow copy would show.
    HD::copyHandInfo(source, target);
    target.players[0].rounds_flop.add(HD::round_info());
    target.actions_showdown[0].cards.add("2c");
    EXPECT_EQ(1, source.players[0].rounds_flop.getCount());
    EXPECT_EQ(1, source.actions_showdown[0].cards.getCount());

    HD builder;
    builder.hand = filledRecord();
    HD::hand_info taken;
    // The member form takes the builder's current hand as its source and must give the same
    // independence.
    builder.copyHandInfo(taken);
    taken.players.add(makePlayer("Cid", 3));
    taken.board_winners[0].add(HD::board_win());
    EXPECT_EQ(1, builder.hand.players.getCount());
    EXPECT_EQ(1, builder.hand.board_winners[0].getCount());
}

TEST(HandRecordTest, CopyTourneySummaryInfoGivesAPrivatePlaceList)
{
    HD builder;
    builder.summary.tourney_number = "77";
    builder.summary.prize_pool = 500;
    HD::place_entry entry;
    entry.player = "Ann";
    builder.summary.places.add(entry);

    HD::tourney_summary_info copy;
    builder.copyTourneySummaryInfo(copy);
    EXPECT_EQ("77", copy.tourney_number);
    EXPECT_DOUBLE_EQ(500, copy.prize_pool);
    // Growing the list and then editing its existing first entry covers both ways a shared body
    // would show up in the builder's summary.
    copy.places.add(entry);
    copy.places[0].place = 3;
    EXPECT_EQ(1, builder.summary.places.getCount());
    EXPECT_EQ(0, builder.summary.places[0].place);
}

TEST(HandRecordTest, LiveHandForCashTable)
{
    HD::hand_info h = filledRecord();
    h.table_type = "Cash";
    h.limit = "$0.50/$1 NL";
    h.board.flop1 = "As";
    h.pot = 10;
    h.rake = 1;
    h.should_import = true;
    h.has_allin = true;
    // Any non-null pointer would do here; it only has to be gone after instantHudInit.
    h.replayer = &h;

    // Clears what belongs to the previous hand but keeps the players and the action lists, so a
    // caller that wants those empty has to see to it himself.
    h.instantHudInit();
    EXPECT_EQ("0", h.hand_number);
    EXPECT_TRUE(h.board.flop1.IsEmpty());
    EXPECT_EQ(0, h.extra_boards.getCount());
    EXPECT_EQ(0, h.board_winners.getCount());
    // Not the 0 of a new record: a live hand's rank is reset to -1.
    EXPECT_EQ(-1, h.winning_hand_rank);
    EXPECT_EQ(0.0, h.pot);
    EXPECT_EQ(0.0, h.rake);
    EXPECT_TRUE(h.observed);
    EXPECT_FALSE(h.has_allin);
    EXPECT_FALSE(h.should_import);
    EXPECT_EQ(nullptr, h.replayer);
    EXPECT_EQ(1, h.players.getCount()) << "the grabber fills the players itself";
    EXPECT_EQ(1, h.actions_preflop.getCount());

    // Read before the call, so the start time set by it can be checked against a lower bound. The
    // second of slack below allows for a start time without its fraction of a second.
    const wxDateTime before = wxDateTime::Now();
    // Comes after instantHudInit: it stamps the hand with the current time and derives the
    // currency from the limit text, here the dollar sign in "$0.50/$1 NL".
    h.instantHudFinalize();
    ASSERT_TRUE(h.start_time.IsValid());
    EXPECT_FALSE(h.start_time.IsEarlierThan(before.Subtract(wxTimeSpan::Seconds(1))));
    EXPECT_EQ("USD", h.currency);
    EXPECT_EQ("$", h.currency_symbol);
}

TEST(HandRecordTest, LiveHandCurrencyOnlyForCashTables)
{
    HD::hand_info cash;
    cash.table_type = "Cash";
    // The currency really comes from the limit text: kr gives SEK and not the dollar of the test
    // above.
    cash.limit = "kr5/kr10 NL";
    cash.instantHudFinalize();
    EXPECT_EQ("SEK", cash.currency);

    HD::hand_info tourney;
    tourney.table_type = "Tournament";
    // The limit has a dollar sign as at a cash table, so the table type alone must keep the
    // currency empty. The start time does not depend on the type.
    tourney.limit = "$5/$10 NL";
    tourney.instantHudFinalize();
    EXPECT_TRUE(tourney.currency.IsEmpty());
    EXPECT_TRUE(tourney.currency_symbol.IsEmpty());
    EXPECT_TRUE(tourney.start_time.IsValid());
}
