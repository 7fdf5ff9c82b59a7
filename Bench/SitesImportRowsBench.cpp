// What building the database rows of one hand costs the import writer, on one thread: the
// summary row, one statistics row per player and the combination rows of the players
// with known cards, for a 6-max cash hand to the river, an Omaha hand and a tournament
// hand read once by the PokerStars parser. No identifier cache (the look-ups it would make
// are hash-map hits). Items per second are hands per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
// Three hands, each followed by blank lines; BM_HandRows insists on that number. The amounts agree
// with the actions: in the first, 13.50 before the flop, 12 on it and 24 on the turn make 49.50,
// and less 2 rake Fay collects 47.50. In the tournament hand 210 before the flop, 240 on it and
// 400 on the river make 850.
const char kHands[] = R"(PokerStars Hand #250000000001:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:30:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 2: Bob ($80 in chips)
Seat 3: Cy ($45 in chips)
Seat 4: Dee ($120 in chips)
Seat 5: Eve ($60 in chips)
Seat 6: Fay ($100 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Dee: calls $1
Eve: folds
Fay: raises $3 to $4
Ann: calls $4
Bob: folds
Cy: folds
Dee: calls $3
*** FLOP *** [2c 7d Ts]
Dee: checks
Fay: bets $6
Ann: calls $6
Dee: folds
*** TURN *** [2c 7d Ts] [Jh]
Fay: checks
Ann: bets $12
Fay: calls $12
*** RIVER *** [2c 7d Ts Jh] [3s]
Fay: checks
Ann: checks
*** SHOW DOWN ***
Fay: shows [Tc Td] (three of a kind, Tens)
Ann: mucks hand
Fay collected $47.50 from pot
*** SUMMARY ***
Total pot $49.50 | Rake $2
Board [2c 7d Ts Jh 3s]
Seat 1: Ann (button) mucked [Ah Kd]
Seat 2: Bob (small blind) folded before Flop
Seat 3: Cy (big blind) folded before Flop
Seat 4: Dee folded on the Flop
Seat 5: Eve folded before Flop (didn't bet)
Seat 6: Fay showed [Tc Td] and won ($47.50) with three of a kind, Tens



PokerStars Hand #250000000002:  Omaha Pot Limit ($0.50/$1.00 USD) - 2024/03/05 18:38:00 ET
Table 'Vega II' 6-max Seat #2 is the button
Seat 2: Ann ($100 in chips)
Seat 4: Bob ($100 in chips)
Seat 6: Cy ($100 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [7h Ad 7c Ks]
Ann: raises $2.50 to $3.50
Bob: folds
Cy: calls $2.50
*** FLOP *** [8d 9s Tc]
Cy: checks
Ann: bets $5
Cy: calls $5
*** TURN *** [8d 9s Tc] [2h]
Cy: checks
Ann: checks
*** RIVER *** [8d 9s Tc 2h] [3d]
Cy: checks
Ann: checks
*** SHOW DOWN ***
Ann: shows [7h Ad 7c Ks] (a pair of Sevens)
Cy: mucks hand
Ann collected $16.90 from pot
*** SUMMARY ***
Total pot $17.50 | Rake $0.60
Board [8d 9s Tc 2h 3d]
Seat 2: Ann (button) showed [7h Ad 7c Ks] and won ($16.90) with a pair of Sevens
Seat 4: Bob (small blind) folded before Flop
Seat 6: Cy (big blind) mucked



PokerStars Hand #250000000003: Tournament #3500000001, $10+$1 USD Hold'em No Limit - Level II (15/30) - 2024/03/05 19:00:00 ET
Table '3500000001 1' 9-max Seat #1 is the button
Seat 1: Ann (1500 in chips)
Seat 4: Bob (1480 in chips)
Seat 6: Cy (1520 in chips)
Ann: posts the ante 5
Bob: posts the ante 5
Cy: posts the ante 5
Bob: posts small blind 15
Cy: posts big blind 30
*** HOLE CARDS ***
Dealt to Ann [7c 7d]
Ann: raises 60 to 90
Bob: folds
Cy: calls 60
*** FLOP *** [8s 9s Tc]
Cy: checks
Ann: bets 120
Cy: calls 120
*** TURN *** [8s 9s Tc] [2h]
Cy: checks
Ann: checks
*** RIVER *** [8s 9s Tc 2h] [3d]
Cy: bets 200
Ann: calls 200
*** SHOW DOWN ***
Cy: shows [Ac Kc] (high card Ace)
Ann: shows [7c 7d] (a pair of Sevens)
Ann collected 850 from pot
*** SUMMARY ***
Total pot 850 | Rake 0
Board [8s 9s Tc 2h 3d]
Seat 1: Ann (button) showed [7c 7d] and won (850) with a pair of Sevens
Seat 4: Bob (small blind) folded before Flop
Seat 6: Cy (big blind) showed [Ac Kc] and lost with high card Ace



)";

std::vector<HandHistoryDatabase::hand_info> readHands()
{
    // The feeder pushes the text through the parser, whose events fill the builder; listenTo has
    // to come before the first process call or the events would be missed.
    PokerStarsHandHistory stars;
    HandHistoryDatabase builder;
    builder.listenTo(&stars, false, false);
    HandHistoryFeederMemory feeder(false);
    wxString error;
    feeder.loadFile(wxString::FromUTF8(kHands), true, error);
    std::vector<HandHistoryDatabase::hand_info> hands;
    // A negative result ends the reading. Each finished hand is copied out before the next call,
    // as the same builder goes on to collect the following hand.
    while (feeder.process(&stars) >= 0)
    {
        if (builder.isHandComplete())
        {
            HandHistoryDatabase::hand_info hand;
            builder.copyHandInfo(hand);
            hands.push_back(hand);
        }
    }
    return hands;
}

// Builds the row structures and their SQL text for three hands per iteration and adds up the text
// lengths. The text is not sent to a database, so the time is that of this program alone.
void BM_HandRows(benchmark::State& state)
{
    using Import = HandHistoryDatabaseImport;
    const std::vector<HandHistoryDatabase::hand_info> hands = readHands();
    // Fewer hands would still give a rate, but for a different mix of work, so a parser that drops
    // one stops the benchmark here.
    if (hands.size() != 3)
    {
        state.SkipWithError("the hands were not read");
        return;
    }
    // processBegin is not called on this object: the benchmark uses its row-building methods
    // without starting an import.
    Import run(false);
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (const HandHistoryDatabase::hand_info& hand : hands)
        {
            // The table type decides both the tournament argument, 11 or 0, and which SQL
            // generator is used below.
            const bool tournament = hand.table_type == "Tournament";
            Import::db_ho_hand_summary summary;
            run.populateStruct(5, 3, tournament ? 11 : 0, hand, summary, nullptr);
            bytes += Import::generateSQL(summary, tournament).length();
            // Made-up player identifiers, starting again at 100 for each hand: the six players of
            // the first hand get 100 to 105. One value goes into all rows of a player, so it moves
            // on only at the end of the loop body.
            int id = 100;
            for (const HandHistoryDatabase::player_info& player : hand.players)
            {
                Import::db_ho_hand_player_detail detail;
                Import::db_ho_hand_player_statistics statistics;
                // The detail comes first because the statistics call below takes it as an
                // argument, and the generators then need both.
                run.populateStruct(id, hand, player, detail, nullptr);
                run.populateStruct(3, id, 21, hand, 1.0, player, statistics, detail, nullptr);
                bytes += (tournament ? Import::generateSqlTourney(statistics, detail)
                                     : Import::generateSqlCash(statistics, detail))
                             .length();
                // Combination rows need known cards and a flop. Eve in the first hand folds
                // without her cards appearing in the text, so she gets a statistics row but no
                // combination row.
                if (!player.pocket_cards[0].IsEmpty() && !hand.board.flop1.IsEmpty())
                {
                    Import::db_ho_hand_player_combinations combinations;
                    run.populateStruct(id, hand, player, combinations);
                    bytes += Import::generateSQL(combinations, false).length();
                }
                ++id;
            }
        }
    }
    // Using the sum keeps the compiler from dropping the string building as work without a result.
    benchmark::DoNotOptimize(bytes);
    // The time shown per iteration covers all three hands; the item rate is per hand.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hands.size()));
}
BENCHMARK(BM_HandRows);
} // namespace
