#pragma once

// What the hand-row tests share: PokerStars hands of our own read by the site's parser
// into hand records, the rows the import writer builds from them, and those rows read by
// column name against the schema's column lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/SchemaColumns.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

// Sets the run's current hand identifier, which every row carries.
class HandHistoryRowsTestAccess
{
public:
    static void setHandId(HandHistoryDatabaseImport& run, int id) { run.currentHandId = id; }
};

namespace ImportRowsTest
{
using Import = HandHistoryDatabaseImport;
using hand_info = HandHistoryDatabase::hand_info;
using player_info = HandHistoryDatabase::player_info;

inline std::string u8(const wxString& text)
{
    return text.utf8_string();
}

// Every hand the PokerStars parser and the builder complete from the text; a hand the
// builder refuses fails the test unless told otherwise.
inline std::vector<hand_info> buildHands(const wxString& text, bool refusalFails = true)
{
    PokerStarsHandHistory stars;
    HandHistoryDatabase builder;
    builder.listenTo(&stars, false, false);
    HandHistoryFeederMemory feeder(false);
    wxString error;
    feeder.loadFile(text + "\n\n\n", true, error);
    std::vector<hand_info> hands;
    while (feeder.process(&stars) >= 0)
    {
        if (builder.hasError())
        {
            if (refusalFails)
                ADD_FAILURE() << "hand refused: " << u8(builder.getError());
            builder.reset(false, true, true, true);
        }
        if (builder.isHandComplete())
        {
            hand_info hand;
            builder.copyHandInfo(hand);
            hands.push_back(hand);
        }
    }
    return hands;
}

inline std::vector<hand_info> buildHands(const char* text)
{
    return buildHands(wxString::FromUTF8(text));
}

// The columns of one COPY row, which must end with its line feed.
inline std::vector<std::string> columnsOf(const wxString& row)
{
    std::string text = u8(row);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ('\n', text.back()) << text;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    EXPECT_EQ(std::string::npos, text.find('\n')) << "a row holds one line";
    std::vector<std::string> columns;
    size_t start = 0;
    for (;;)
    {
        const size_t tab = text.find('\t', start);
        columns.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return columns;
}

// A row checked against the table's column list, read by column name.
class Row
{
public:
    Row(const char* table, const wxString& row)
        : m_table(table), m_columns(columnsOf(row))
    {
        const SchemaColumns::Table* known = SchemaColumns::find(table);
        EXPECT_NE(nullptr, known) << table;
        if (known)
        {
            EXPECT_EQ(known->columns.size(), m_columns.size()) << table << ": " << u8(row);
        }
    }
    std::string operator[](const char* column) const
    {
        const int at = SchemaColumns::indexOf(m_table, column);
        EXPECT_GE(at, 0) << m_table << "." << column;
        if (at < 0 || size_t(at) >= m_columns.size())
            return "<missing>";
        return m_columns[size_t(at)];
    }
    const std::vector<std::string>& columns() const { return m_columns; }

private:
    std::string m_table;
    std::vector<std::string> m_columns;
};

// The rows of every player of a hand, built as the import run builds them.
struct HandRows
{
    std::vector<int> playerIds;
    wxString summary;
    std::vector<wxString> statistics;
    std::vector<wxString> combinations; // players with known cards on a flop
    std::vector<wxString> names;
};

inline HandRows rowsOf(const hand_info& hand, Import::DatabaseVariables* variables = nullptr, int handId = 7)
{
    Import run(false);
    HandHistoryRowsTestAccess::setHandId(run, handId);
    const bool tournament = hand.table_type == "Tournament";
    HandRows out;
    Import::db_ho_hand_summary summary;
    run.populateStruct(5, 3, tournament ? 11 : 0, hand, summary, variables);
    out.summary = Import::generateSQL(summary, tournament);
    int nextPlayer = 100;
    for (const player_info& player : hand.players)
    {
        // Without a cache the players are numbered from 100 in seat order.
        const int id_player =
            variables ? variables->getPlayerID(player.name, hand.site_id, false, player.is_hero, player.anonymous)
                      : nextPlayer++;
        Import::db_ho_hand_player_detail detail;
        Import::db_ho_hand_player_statistics statistics;
        run.populateStruct(id_player, hand, player, detail, variables);
        run.populateStruct(3, id_player, tournament ? 11 : 21, hand, tournament ? 0 : 1.0, player, statistics, detail,
                           variables);
        out.statistics.push_back(tournament ? Import::generateSqlTourney(statistics, detail)
                                            : Import::generateSqlCash(statistics, detail));
        out.names.push_back(player.name);
        out.playerIds.push_back(id_player);
        if (!player.pocket_cards[0].IsEmpty() && !hand.board.flop1.IsEmpty())
        {
            Import::db_ho_hand_player_combinations combinations;
            run.populateStruct(id_player, hand, player, combinations);
            out.combinations.push_back(Import::generateSQL(combinations, false));
        }
    }
    return out;
}

inline wxString statisticsOf(const HandRows& rows, const wxString& name)
{
    for (size_t i = 0; i < rows.names.size(); ++i)
    {
        if (rows.names[i] == name)
            return rows.statistics[i];
    }
    ADD_FAILURE() << "no row for " << u8(name);
    return wxString();
}

// A 6-max cash hand: the button steals, the small blind folds, the big blind calls; the
// raiser bets the flop, is called, bets the turn and the big blind check-raises.
inline const char* const kCashSteal = R"(PokerStars Hand #240000000001:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:30:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 3: Bob ($80.50 in chips)
Seat 5: Cy ($45 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Ann: raises $2 to $3
Bob: folds
Cy: calls $2
*** FLOP *** [2c 7d Ts]
Cy: checks
Ann: bets $4
Cy: calls $4
*** TURN *** [2c 7d Ts] [Jh]
Cy: checks
Ann: bets $8
Cy: raises $16 to $24
Ann: folds
Uncalled bet ($16) returned to Cy
Cy collected $29.50 from pot
Cy: doesn't show hand
*** SUMMARY ***
Total pot $30.50 | Rake $1
Board [2c 7d Ts Jh]
Seat 1: Ann (button) folded on the Turn
Seat 3: Bob (small blind) folded before Flop
Seat 5: Cy (big blind) collected ($29.50)
)";

// A squeeze: an open raise and a cold call, then a re-raise from the cut-off; everybody
// folds to it.
inline const char* const kSqueeze = R"(PokerStars Hand #240000000002:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:32:00 ET
Table 'Alcor IV' 6-max Seat #6 is the button
Seat 1: Ann ($100 in chips)
Seat 2: Bob ($100 in chips)
Seat 3: Cy ($100 in chips)
Seat 4: Dee ($100 in chips)
Seat 5: Eve ($100 in chips)
Seat 6: Fay ($100 in chips)
Ann: posts small blind $0.50
Bob: posts big blind $1
*** HOLE CARDS ***
Dealt to Eve [Qc Qd]
Cy: raises $2 to $3
Dee: calls $3
Eve: raises $9 to $12
Fay: folds
Ann: folds
Bob: folds
Cy: folds
Dee: folds
Uncalled bet ($9) returned to Eve
Eve collected $10 from pot
Eve: doesn't show hand
*** SUMMARY ***
Total pot $10.50 | Rake $0.50
Seat 1: Ann (small blind) folded before Flop
Seat 2: Bob (big blind) folded before Flop
Seat 3: Cy folded before Flop (didn't bet)
Seat 4: Dee folded before Flop
Seat 5: Eve collected ($10)
Seat 6: Fay (button) folded before Flop (didn't bet)
)";

// A float: the big blind raises, the button calls; the button calls the flop bet and
// bets the turn when it is checked to him; the big blind folds.
inline const char* const kFloat = R"(PokerStars Hand #240000000003:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:34:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 3: Bob ($100 in chips)
Seat 5: Cy ($100 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [9h 8h]
Ann: calls $1
Bob: folds
Cy: raises $3 to $4
Ann: calls $3
*** FLOP *** [2c 7d Ts]
Cy: bets $5
Ann: calls $5
*** TURN *** [2c 7d Ts] [Jh]
Cy: checks
Ann: bets $12
Cy: folds
Uncalled bet ($12) returned to Ann
Ann collected $18 from pot
Ann: doesn't show hand
*** SUMMARY ***
Total pot $18.50 | Rake $0.50
Board [2c 7d Ts Jh]
Seat 1: Ann (button) collected ($18)
Seat 3: Bob (small blind) folded before Flop
Seat 5: Cy (big blind) folded on the Turn
)";

// A donk bet: the big blind calls the button's raise and bets the flop into him; the
// button raises and the big blind folds.
inline const char* const kDonk = R"(PokerStars Hand #240000000004:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:36:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 3: Bob ($100 in chips)
Seat 5: Cy ($100 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [As Ks]
Ann: raises $2 to $3
Bob: folds
Cy: calls $2
*** FLOP *** [Ac 7s 2s]
Cy: bets $4
Ann: raises $8 to $12
Cy: folds
Uncalled bet ($8) returned to Ann
Ann collected $14 from pot
Ann: doesn't show hand
*** SUMMARY ***
Total pot $14.50 | Rake $0.50
Board [Ac 7s 2s]
Seat 1: Ann (button) collected ($14)
Seat 3: Bob (small blind) folded before Flop
Seat 5: Cy (big blind) folded on the Flop
)";

// A pot-limit Omaha hand to showdown.
inline const char* const kOmaha = R"(PokerStars Hand #240000000005:  Omaha Pot Limit ($0.50/$1.00 USD) - 2024/03/05 18:38:00 ET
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
)";

// A tournament hand with antes to showdown.
inline const char* const kTourney = R"(PokerStars Hand #240000000006: Tournament #3500000001, $10+$1 USD Hold'em No Limit - Level II (15/30) - 2024/03/05 19:00:00 ET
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

// Two players all-in before the flop; the board runs out and the button wins.
inline const char* const kAllin = R"(PokerStars Hand #240000000007:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:40:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($50 in chips)
Seat 3: Bob ($100 in chips)
Seat 5: Cy ($40 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Qs Qh]
Ann: raises $49 to $50 and is all-in
Bob: folds
Cy: calls $39 and is all-in
Uncalled bet ($10) returned to Ann
*** FLOP *** [2c 7d 9s]
*** TURN *** [2c 7d 9s] [4h]
*** RIVER *** [2c 7d 9s 4h] [Kd]
*** SHOW DOWN ***
Ann: shows [Qs Qh] (a pair of Queens)
Cy: shows [Ac Jd] (high card Ace)
Ann collected $78.50 from pot
*** SUMMARY ***
Total pot $80.50 | Rake $2
Board [2c 7d 9s 4h Kd]
Seat 1: Ann (button) showed [Qs Qh] and won ($78.50) with a pair of Queens
Seat 3: Bob (small blind) folded before Flop
Seat 5: Cy (big blind) showed [Ac Jd] and lost with high card Ace
)";

// A pot split between two equal hands at showdown.
inline const char* const kSplit = R"(PokerStars Hand #240000000008:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:42:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 3: Bob ($100 in chips)
Seat 5: Cy ($100 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Ann: raises $2 to $3
Bob: folds
Cy: calls $2
*** FLOP *** [As Kc 2d]
Cy: checks
Ann: checks
*** TURN *** [As Kc 2d] [7h]
Cy: checks
Ann: checks
*** RIVER *** [As Kc 2d 7h] [3c]
Cy: checks
Ann: checks
*** SHOW DOWN ***
Cy: shows [Ac Kh] (two pair, Aces and Kings)
Ann: shows [Ah Kd] (two pair, Aces and Kings)
Cy collected $3 from pot
Ann collected $3 from pot
*** SUMMARY ***
Total pot $6.50 | Rake $0.50
Board [As Kc 2d 7h 3c]
Seat 1: Ann (button) showed [Ah Kd] and won ($3) with two pair, Aces and Kings
Seat 3: Bob (small blind) folded before Flop
Seat 5: Cy (big blind) showed [Ac Kh] and won ($3) with two pair, Aces and Kings
)";

// Omaha high-low: the high half to one player, the low half to the other.
inline const char* const kHiLo = R"(PokerStars Hand #240000000009:  Omaha Hi/Lo Pot Limit ($0.50/$1.00 USD) - 2024/03/05 18:44:00 ET
Table 'Vega II' 6-max Seat #2 is the button
Seat 2: Ann ($100 in chips)
Seat 4: Bob ($100 in chips)
Seat 6: Cy ($100 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Kh Kd Qs Qc]
Ann: raises $2 to $3
Bob: folds
Cy: calls $2
*** FLOP *** [Ks 7d 4c]
Cy: checks
Ann: checks
*** TURN *** [Ks 7d 4c] [2h]
Cy: checks
Ann: checks
*** RIVER *** [Ks 7d 4c 2h] [9s]
Cy: checks
Ann: checks
*** SHOW DOWN ***
Cy: shows [Ac 3d 8h Jc] (HI: high card Ace; LO: 7,4,3,2,A)
Ann: shows [Kh Kd Qs Qc] (HI: three of a kind, Kings)
Ann collected $3 from pot
Cy collected $3 from pot
*** SUMMARY ***
Total pot $6.50 | Rake $0.50
Board [Ks 7d 4c 2h 9s]
Seat 2: Ann (button) showed [Kh Kd Qs Qc] and won ($3) with HI: three of a kind, Kings
Seat 4: Bob (small blind) folded before Flop
Seat 6: Cy (big blind) showed [Ac 3d 8h Jc] and won ($3) with HI: high card Ace; LO: 7,4,3,2,A
)";
} // namespace ImportRowsTest
