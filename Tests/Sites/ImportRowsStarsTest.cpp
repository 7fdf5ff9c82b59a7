// The import writer's hand rows for PokerStars hands read by the site's parser into hand
// records: golden summary, statistics and combination rows for cash and tournament,
// Hold'em and Omaha hands, every row's column count against the schema's column lists,
// the betting-situation flags (steal, 3-bet, squeeze, continuation bet, float, donk
// bet) as a table of cases, the hole-card columns, and the COPY escape of hand numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Database/Lookups/LookupManager.h"
#include "Sites/ImportRowsStarsSupport.h"

namespace
{
using namespace ImportRowsTest;

// ---- Golden rows ------------------------------------------------------------------------
//
// Columns separated by "|" here; "<now>" stands for the import time, checked apart. The
// identifier cache is left out (ids of players, hand ranks, action and suit patterns 0),
// so these rows show what the hand record itself gives.

const char* const kCashStealSummary =
    "7|1|100|3|5|240000000001|2024/03/05 23:30:00|<now>|3|3|2|2|0|30.50|1.00|0.00|45.00|0.33|1.50|6.50|"
    "14.50|0.00|08|08|08||80|0|08||0|0|0|-1|1|1|19|48|36|0|f|f|f";
const char* const kCashStealAnn =
    "7|1|100|0|3|3|{1}|2024/03/05 23:30:00|0|3|3|1|t|0|f|f|f|0|t|t|0|f|0|f|f|f|t|t|0|f|0|f|f|t|t|f|0|f|0|"
    "f|f|f|f|N|N|N|f|f|f|f|f|f|f|t|t|f|f|f|-15.00|-15.00|0.00|0.00|0.00|0.00000|0|0|f|T|f|f|f|f|N|f|f|f|"
    "N|f|f|f|N|f|f|f|f|N|f|f|f|N|t|t|f|N|f|f|f|N|t|f|t|f|N|f|f|f|N|t|t|f|N|f|f|f|N|f|f|f|N|f|f|f|f|N|f|f|"
    "f|N|f|f|f|N|f|f|f|N|f|f|f|N|1.00000000|1|39|25|0|0|0|t|100.00|0.00|0.00|3.00|4.00|8.00|0.00|15.00|0|"
    "0|0|0|t|t|f|t|t|t|f|t|t|t|f|f|f|f|80.50|42.00|38.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0.00|-1|3.00|200.00|0.00|0.00|0.00|0.00|-1|4.00|61.54|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "-1|0.00|0.00|0.00|0.00|0.00|0.00|-1|8.00|55.17|16.00|34.41|16.00|34.41|0.00|0.00|0.00|0.00|8|0.00|"
    "0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00";
const char* const kCashStealBob =
    "7|1|101|0|0|3|{1}|2024/03/05 23:30:00|9|3|3|0|f|0|f|t|f|0|f|f|0|f|0|f|f|f|f|f|0|f|0|f|f|f|f|f|0|f|0|"
    "f|f|f|f|N|N|N|t|f|f|f|t|f|t|f|f|f|f|f|-0.50|-0.50|0.00|0.00|0.00|0.00000|0|0|f|P|t|f|t|f|N|f|f|f|N|"
    "f|f|f|N|f|f|f|f|N|f|f|f|N|f|f|f|N|f|f|f|N|f|f|f|f|N|f|f|f|N|f|f|f|N|f|f|f|N|f|f|f|N|f|f|f|f|N|f|f|f|"
    "N|f|f|f|N|f|f|f|N|f|f|f|N|1.00000000|3|0|0|0|0|0|f|80.50|0.50|0.00|0.50|0.00|0.00|0.00|0.50|0|0|0|0|"
    "f|f|f|f|f|f|f|f|f|f|f|f|f|f|80.50|0.00|0.00|0.00|2.50|55.56|2.50|55.56|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|"
    "0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|"
    "0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00";
const char* const kCashStealCy =
    "7|1|102|0|0|3|{1}|2024/03/05 23:30:00|8|3|3|0|f|1|f|f|f|0|t|f|0|f|1|t|f|f|t|f|1|t|0|t|t|f|t|f|0|f|0|"
    "f|f|f|f|N|N|N|f|t|f|f|f|f|t|f|f|f|f|t|14.50|14.50|0.00|0.00|0.00|0.00000|0|0|f|N|t|f|t|f|N|f|f|f|N|"
    "f|f|f|N|f|f|f|f|N|f|f|f|N|f|f|t|C|f|t|f|N|f|f|f|f|N|f|f|f|N|f|f|t|R|f|f|f|N|f|t|f|N|f|f|f|f|N|f|f|f|"
    "N|f|f|f|N|f|f|f|N|f|f|f|N|1.00000000|5|0|0|0|0|0|f|45.00|1.00|0.00|3.00|4.00|24.00|0.00|15.00|0|0|0|"
    "0|f|f|t|f|t|f|t|f|t|f|f|f|f|f|45.00|42.00|38.00|0.00|2.00|44.44|2.00|44.44|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0|0.00|0.00|0.00|0.00|4.00|38.10|0|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|"
    "0.00|0.00|0.00|8.00|35.56|0|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|24.00|106.67|0.00|"
    "0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00";
const char* const kCashStealAnnCombination =
    "7|1|100|t|f|f|f|f|f|f|f|f|2|0|2|f|f|f|f|f|0|f|t|0|0|0|f|0|f|f|0|t|f|f|f|f|f|f|f|f|2|0|2|t|f|f|f|f|0|"
    "0|4|0|f|0|f|f|0|f|f|f|f|f|f|f|f|f|0|0|0|f|0|f";
const char* const kOmahaSummary =
    "7|2|100|3|5|240000000005|2024/03/05 23:38:00|<now>|3|3|2|2|2|17.50|0.60|0.00|100.00|0.20|1.50|7.50|"
    "17.50|17.50|08|08|||80|0|||0|0|0|-1|2|20|47|9|27|15|f|f|f";
const char* const kOmahaAnn =
    "7|2|100|0|149|3|{1}|2024/03/05 23:38:00|0|3|3|1|t|0|f|f|f|0|t|t|0|f|0|f|f|f|t|f|0|f|0|t|f|f|t|f|0|f|"
    "0|t|f|f|t|N|N|N|f|f|f|f|f|f|f|t|t|f|t|t|8.40|8.40|0.00|0.00|0.00|0.00000|0|0|f|N|f|f|f|f|N|f|f|f|N|"
    "f|f|f|N|f|f|f|f|N|f|f|f|N|t|t|f|N|f|f|f|N|f|f|f|f|N|f|f|f|N|f|t|f|N|f|f|f|N|f|f|f|N|f|f|f|f|N|f|f|f|"
    "N|f|f|f|N|f|f|f|N|f|f|f|N|1.00000000|2|26|51|32|6|0|t|100.00|0.00|0.00|3.50|5.00|0.00|0.00|8.50|0|0|"
    "0|0|t|t|f|t|t|t|f|f|t|t|f|f|t|t|100.00|96.50|91.50|91.50|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0.00|-1|3.50|233.33|0.00|0.00|0.00|0.00|-1|5.00|66.67|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "-1|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|"
    "0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00";
const char* const kOmahaAnnCombination =
    "7|2|100|f|t|f|f|f|f|f|f|f|0|5|2|f|t|f|f|f|0|f|f|0|0|0|f|0|f|f|0|f|t|f|f|f|f|f|f|f|4|5|2|f|t|f|f|f|0|"
    "0|0|0|f|0|f|f|0|f|t|f|f|f|f|f|f|f|4|5|2|f|0|f";
const char* const kTourneySummary =
    "7|1|100|11|3|5|240000000006|'2024/03/06 00:00:00'|<now>|3|3|2|2|2|850.00|1480.00|60.00|210.00|"
    "450.00|450.00|08|08||80|80|0||8|0|0|0|-1|1|46|47|9|27|15|f|f|f";
const char* const kTourneyCy =
    "7|1|102|0|2|3|{1}|2024/03/06 00:00:00|8|3|3|0|f|1|f|f|f|0|t|f|0|f|1|t|f|f|t|f|0|f|0|t|f|f|t|t|0|f|0|"
    "f|f|f|t|N|N|N|f|t|f|f|t|f|f|f|t|f|-415.00|-415.00|\\N|0.00000|0|0|f|N|t|f|t|f|N|f|f|f|N|f|f|f|N|f|f|"
    "f|f|N|f|f|f|N|f|f|t|C|f|t|f|N|f|f|f|f|N|f|f|f|N|f|f|f|N|f|f|f|N|f|t|f|N|f|f|f|f|N|f|f|f|N|f|f|f|N|f|"
    "f|f|N|f|f|f|N|6|13|12|0|0|0|f|1520.00|30.00|5.00|90.00|120.00|0.00|200.00|415.00|0|0|0|0|f|f|t|f|t|"
    "f|t|f|t|f|t|t|t|f|1495.00|1405.00|1285.00|1285.00|60.00|40.00|60.00|40.00|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0|0.00|0.00|0.00|0.00|120.00|36.36|0|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|"
    "0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|"
    "0.00|0.00|0.00|-1|200.00|44.44|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-1|0.00|0.00|0.00|0.00";

// The row against its golden form, column by column with the column's name.
void expectGolden(const char* table, const wxString& row, const char* golden)
{
    const Row actual(table, row);
    wxString expectedText = wxString::FromUTF8(golden);
    expectedText.Replace("|", "\t");
    const std::vector<std::string> expected = columnsOf(expectedText + "\n");
    const SchemaColumns::Table* known = SchemaColumns::find(table);
    ASSERT_NE(nullptr, known);
    ASSERT_EQ(expected.size(), known->columns.size()) << "golden row of " << table;
    for (size_t i = 0; i < expected.size() && i < actual.columns().size(); ++i)
    {
        if (expected[i] == "<now>")
            continue;
        EXPECT_EQ(expected[i], actual.columns()[i]) << table << "." << known->columns[i];
    }
}

// The import time: now in UTC, written as the local clock would show it.
void expectImportedNow(const Row& summary)
{
    const wxString written = wxString::FromUTF8(summary["date_imported"]).Trim().Trim(false);
    wxString text = written;
    text.Replace("'", "");
    wxDateTime when;
    ASSERT_TRUE(when.ParseFormat(text, "%Y/%m/%d %H:%M:%S")) << u8(written);
    const wxDateTime utcNow = wxDateTime::Now().ToUTC();
    EXPECT_LT(std::abs((utcNow - when).GetSeconds().ToLong()), 120) << u8(written);
}

TEST(ImportRowsStars, CashHoldemRowsMatchTheirGoldenForm)
{
    const std::vector<hand_info> hands = buildHands(kCashSteal);
    ASSERT_EQ(1u, hands.size());
    const HandRows rows = rowsOf(hands[0]);
    expectGolden("cash_hand_summary", rows.summary, kCashStealSummary);
    expectImportedNow(Row("cash_hand_summary", rows.summary));
    expectGolden("cash_hand_player_statistics", statisticsOf(rows, "Ann"), kCashStealAnn);
    expectGolden("cash_hand_player_statistics", statisticsOf(rows, "Bob"), kCashStealBob);
    expectGolden("cash_hand_player_statistics", statisticsOf(rows, "Cy"), kCashStealCy);
    // Only the hero's cards are known.
    ASSERT_EQ(1u, rows.combinations.size());
    expectGolden("cash_hand_player_combinations", rows.combinations[0], kCashStealAnnCombination);
}

TEST(ImportRowsStars, CashOmahaRowsMatchTheirGoldenForm)
{
    const std::vector<hand_info> hands = buildHands(kOmaha);
    ASSERT_EQ(1u, hands.size());
    const HandRows rows = rowsOf(hands[0]);
    expectGolden("cash_hand_summary", rows.summary, kOmahaSummary);
    // Four hole cards in rank order (7h before 7c as dealt), the four-card index of
    // "AK77".
    expectGolden("cash_hand_player_statistics", statisticsOf(rows, "Ann"), kOmahaAnn);
    ASSERT_EQ(1u, rows.combinations.size());
    expectGolden("cash_hand_player_combinations", rows.combinations[0], kOmahaAnnCombination);
}

TEST(ImportRowsStars, TournamentRowsMatchTheirGoldenForm)
{
    const std::vector<hand_info> hands = buildHands(kTourney);
    ASSERT_EQ(1u, hands.size());
    const HandRows rows = rowsOf(hands[0]);
    expectGolden("tourney_hand_summary", rows.summary, kTourneySummary);
    const Row summary("tourney_hand_summary", rows.summary);
    EXPECT_EQ("11", summary["id_tourney"]);
    EXPECT_EQ("3", summary["id_blinds"]);
    EXPECT_EQ('\'', summary["date_imported"].front());
    expectImportedNow(summary);
    expectGolden("tourney_hand_player_statistics", statisticsOf(rows, "Cy"), kTourneyCy);
    const Row cy("tourney_hand_player_statistics", statisticsOf(rows, "Cy"));
    EXPECT_EQ("\\N", cy.columns()[58]) << "column 59 is the ICM share, left NULL";
    EXPECT_EQ("{1}", cy["id_tourney"]);
    // Both players at showdown have combination rows.
    EXPECT_EQ(2u, rows.combinations.size());
}

// Every row of every hand has its table's columns, ends with one line feed, and carries
// the session placeholder in column 7.
TEST(ImportRowsStars, EveryRowHasItsTablesColumns)
{
    for (const char* text : {kCashSteal, kSqueeze, kFloat, kDonk, kOmaha, kTourney, kAllin, kSplit, kHiLo})
    {
        for (const hand_info& hand : buildHands(text))
        {
            const bool tournament = hand.table_type == "Tournament";
            const HandRows rows = rowsOf(hand);
            const Row summary(tournament ? "tourney_hand_summary" : "cash_hand_summary", rows.summary);
            EXPECT_EQ(u8(hand.hand_number), summary["hand_no"]);
            for (const wxString& statistics : rows.statistics)
            {
                const Row row(tournament ? "tourney_hand_player_statistics" : "cash_hand_player_statistics",
                              statistics);
                EXPECT_EQ("{1}", row.columns()[6]);
            }
            for (const wxString& combination : rows.combinations)
                Row(tournament ? "tourney_hand_player_combinations" : "cash_hand_player_combinations", combination);
        }
    }
}

// ---- Betting situations ------------------------------------------------------------------

struct FlagCase
{
    const char* hand;   // the hand text
    const char* player;
    const char* column; // of the statistics table
    const char* value;
};

const FlagCase kFlagCases[] = {
    // Steal from the button; the small blind folds, the big blind defends.
    {kCashSteal, "Ann", "flg_steal_opp", "t"},
    {kCashSteal, "Ann", "flg_steal_att", "t"},
    {kCashSteal, "Ann", "flg_p_first_raise", "t"},
    {kCashSteal, "Ann", "cnt_p_raise", "1"},
    {kCashSteal, "Ann", "flg_vpip", "t"},
    {kCashSteal, "Bob", "flg_blind_def_opp", "t"},
    {kCashSteal, "Bob", "flg_sb_steal_fold", "t"},
    {kCashSteal, "Cy", "flg_blind_def_opp", "t"},
    {kCashSteal, "Cy", "flg_bb_steal_fold", "f"},
    // Continuation bets: the raiser bets the flop after a check and the turn again; the
    // big blind calls, then check-raises.
    {kCashSteal, "Ann", "flg_f_cbet_opp", "t"},
    {kCashSteal, "Ann", "flg_f_cbet", "t"},
    {kCashSteal, "Ann", "flg_t_cbet", "t"},
    {kCashSteal, "Cy", "flg_f_cbet_def_opp", "t"},
    {kCashSteal, "Cy", "enum_f_cbet_action", "C"},
    {kCashSteal, "Cy", "enum_t_cbet_action", "R"},
    {kCashSteal, "Cy", "flg_t_check", "t"},
    {kCashSteal, "Cy", "flg_t_check_raise", "t"},
    {kCashSteal, "Cy", "cnt_t_raise", "1"},
    {kCashSteal, "Ann", "enum_folded", "T"},
    // Squeeze: a raise and a cold call, then a re-raise.
    {kSqueeze, "Eve", "flg_p_squeeze_opp", "t"},
    {kSqueeze, "Eve", "flg_p_squeeze", "t"},
    {kSqueeze, "Eve", "flg_p_3bet", "t"},
    {kSqueeze, "Eve", "flg_p_3bet_opp", "t"},
    {kSqueeze, "Cy", "flg_p_squeeze_def_opp", "t"},
    {kSqueeze, "Cy", "enum_p_squeeze_action", "F"},
    {kSqueeze, "Cy", "flg_p_first_raise", "t"},
    // The cold caller faces the 3-bet and folds.
    {kSqueeze, "Dee", "flg_p_ccall", "t"},
    {kSqueeze, "Dee", "flg_p_3bet_def_opp", "t"},
    {kSqueeze, "Dee", "enum_p_3bet_action", "F"},
    {kSqueeze, "Dee", "flg_p_squeeze", "f"},
    // Float: the button calls the flop bet and bets the checked turn.
    {kFloat, "Ann", "flg_t_float_opp", "t"},
    {kFloat, "Ann", "flg_t_float", "t"},
    {kFloat, "Ann", "enum_f_cbet_action", "C"},
    {kFloat, "Cy", "flg_f_cbet", "t"},
    {kFloat, "Cy", "flg_t_float_def_opp", "t"},
    {kFloat, "Cy", "enum_t_float_action", "F"},
    {kFloat, "Cy", "flg_t_cbet_opp", "t"},
    {kFloat, "Cy", "flg_t_cbet", "f"},
    // Donk bet: the caller bets into the preflop raiser, who raises.
    {kDonk, "Cy", "flg_f_donk_opp", "t"},
    {kDonk, "Cy", "flg_f_donk", "t"},
    {kDonk, "Ann", "flg_f_donk_def_opp", "t"},
    {kDonk, "Ann", "enum_f_donk_action", "R"},
    {kDonk, "Ann", "flg_f_cbet_opp", "f"},
    {kDonk, "Ann", "cnt_f_raise", "1"},
    // Showdown: both players reached it; the winner's net result.
    {kOmaha, "Ann", "flg_showdown", "t"},
    {kOmaha, "Ann", "flg_won_hand", "t"},
    {kOmaha, "Ann", "amt_won", "8.40"},
    {kOmaha, "Cy", "flg_showdown", "t"},
    {kOmaha, "Cy", "flg_r_saw", "t"},
    {kOmaha, "Bob", "flg_showdown", "f"},
    {kOmaha, "Bob", "flg_f_saw", "f"},
    // All-in before the flop and the winner at showdown: every street seen without
    // acting there.
    {kAllin, "Ann", "enum_allin", "P"},
    {kAllin, "Ann", "flg_showdown", "t"},
    {kAllin, "Ann", "flg_f_saw", "t"},
    {kAllin, "Ann", "flg_t_saw", "t"},
    {kAllin, "Ann", "flg_r_saw", "t"},
    {kAllin, "Ann", "flg_won_hand", "t"},
    {kAllin, "Ann", "amt_won", "38.50"},
    {kAllin, "Cy", "enum_face_allin", "P"},
    {kAllin, "Cy", "enum_face_allin_action", "C"},
    {kAllin, "Cy", "enum_allin", "P"},
    {kAllin, "Cy", "amt_won", "-40.00"},
};

TEST(ImportRowsStars, BettingSituationFlags)
{
    for (const FlagCase& c : kFlagCases)
    {
        const std::vector<hand_info> hands = buildHands(c.hand);
        ASSERT_EQ(1u, hands.size());
        const bool tournament = hands[0].table_type == "Tournament";
        const HandRows rows = rowsOf(hands[0]);
        const Row row(tournament ? "tourney_hand_player_statistics" : "cash_hand_player_statistics",
                      statisticsOf(rows, wxString::FromUTF8(c.player)));
        EXPECT_EQ(c.value, row[c.column]) << c.player << " " << c.column << " in hand "
                                          << u8(hands[0].hand_number);
    }
}

// The amounts faced and made, with their share of the pot.
TEST(ImportRowsStars, AmountsFacedAndMade)
{
    const HandRows steal = rowsOf(buildHands(kCashSteal).at(0));
    // The big blind faces an open raise to 3 big blinds into 4.5: 2 to call, 44.44%.
    const Row cy("cash_hand_player_statistics", statisticsOf(steal, "Cy"));
    EXPECT_EQ("2.00", cy["amt_p_raise_facing"]);
    EXPECT_EQ("44.44", cy["val_p_raise_facing_pct"]);
    EXPECT_EQ("2.00", cy["amt_p_2bet_facing"]);
    EXPECT_EQ("0.00", cy["amt_p_3bet_facing"]);
    EXPECT_EQ("0", cy["val_p_raise_aggressor_pos"]);
    EXPECT_EQ("24.00", cy["amt_t_raise_made"]);
    EXPECT_EQ("-1", cy["val_r_bet_aggressor_pos"]);
    const Row ann("cash_hand_player_statistics", statisticsOf(steal, "Ann"));
    EXPECT_EQ("4.00", ann["amt_f_bet_made"]);
    EXPECT_EQ("16.00", ann["amt_t_raise_facing"]);
    EXPECT_EQ("8", ann["val_t_raise_aggressor_pos"]);
    // Without river actions the river flags are clear and the positions -1.
    EXPECT_EQ("f", ann["flg_r_open_opp"]);
    EXPECT_EQ("-1", ann["val_r_raise_aggressor_pos"]);

    // A bet and a re-raise on the flop by one player: the bet and the raise apart.
    const HandRows donk = rowsOf(buildHands(kDonk).at(0));
    const Row raiser("cash_hand_player_statistics", statisticsOf(donk, "Ann"));
    EXPECT_EQ("4.00", raiser["amt_f_bet_facing"]);
    EXPECT_EQ("12.00", raiser["amt_f_raise_made"]);
    EXPECT_EQ("0.00", raiser["amt_f_bet_made"]);
    const Row donker("cash_hand_player_statistics", statisticsOf(donk, "Cy"));
    EXPECT_EQ("4.00", donker["amt_f_bet_made"]);
    EXPECT_EQ("8.00", donker["amt_f_raise_facing"]);
}

// ---- Summary counts and winners --------------------------------------------------------

TEST(ImportRowsStars, StreetCountsAndWinners)
{
    // A street only one player reached was not played.
    const Row steal("cash_hand_summary", rowsOf(buildHands(kCashSteal).at(0)).summary);
    EXPECT_EQ("2", steal["cnt_players_f"]);
    EXPECT_EQ("2", steal["cnt_players_t"]);
    EXPECT_EQ("0", steal["cnt_players_r"]);
    // An uncontested pot has no winning hand.
    EXPECT_EQ("0", steal["id_win_hand"]);
    EXPECT_EQ("-1", steal["id_winner_lo"]);
    // Everybody folds to the squeeze: no street after the preflop.
    // Two players all-in before the flop are counted on every street.
    const Row allin("cash_hand_summary", rowsOf(buildHands(kAllin).at(0)).summary);
    EXPECT_EQ("2", allin["cnt_players_f"]);
    EXPECT_EQ("2", allin["cnt_players_t"]);
    EXPECT_EQ("2", allin["cnt_players_r"]);
    EXPECT_EQ("40.00", allin["amt_short_stack"]);
    const Row squeeze("cash_hand_summary", rowsOf(buildHands(kSqueeze).at(0)).summary);
    EXPECT_EQ("0", squeeze["cnt_players_f"]);
    EXPECT_EQ("321", squeeze["str_actors_p"]);
    EXPECT_EQ("", squeeze["str_actors_f"]);
}

// The small-blind-less table and more than ten actors, on a record of our own.
TEST(ImportRowsStars, LookupPositionAndActorStrings)
{
    hand_info hand = buildHands(kSqueeze).at(0);
    hand.small_blind = 0;
    Row six("cash_hand_summary", rowsOf(hand).summary);
    EXPECT_EQ("6", six["cnt_players"]);
    EXPECT_EQ("7", six["cnt_players_lookup_position"]);

    // Twelve names on the preflop list: only the first ten positions are written.
    hand.investors_preflop = Array<wxString>();
    for (int i = 0; i < 12; ++i)
        hand.investors_preflop.add(i % 2 ? "Eve" : "Dee");
    Row many("cash_hand_summary", rowsOf(hand).summary);
    EXPECT_EQ("2121212121", many["str_actors_p"]);

    // Nine players keep their count even without a small blind.
    while (hand.players.getCount() < 9)
    {
        player_info extra = hand.players[0];
        extra.name = wxString::Format("Extra%d", hand.players.getCount());
        hand.players.add(extra);
    }
    Row nine("cash_hand_summary", rowsOf(hand).summary);
    EXPECT_EQ("9", nine["cnt_players_lookup_position"]);
}

// ---- Text fields -------------------------------------------------------------------------

// A hand number from the file that holds COPY's special characters stays one column of
// one line.
TEST(ImportRowsStars, HandNumberIsEscapedForCopy)
{
    struct Case
    {
        const char* number;
        const char* written;
    };
    const Case cases[] = {
        {"12\t34", "12\\t34"},
        {"12\\34", "12\\\\34"},
        {"12\n34", "12\\n34"},
        {"12\r34", "12\\r34"},
        {"240000000001", "240000000001"},
    };
    hand_info hand = buildHands(kCashSteal).at(0);
    for (const Case& c : cases)
    {
        hand.hand_number = wxString::FromUTF8(c.number);
        const HandRows rows = rowsOf(hand);
        EXPECT_EQ(c.written, Row("cash_hand_summary", rows.summary)["hand_no"]);
        hand.table_type = "Tournament";
        EXPECT_EQ(c.written, Row("tourney_hand_summary", rowsOf(hand).summary)["hand_no"]);
        hand.table_type = "Cash";
    }
}

// ---- Card columns ----------------------------------------------------------------------

// The hole-card columns are the lookup manager's numbers, which the reports and the HUD
// read back with the same tables: the cards in rank order, the starting hand (Hold'em)
// or the four-card rank text (Omaha) whatever order the cards were dealt in.
TEST(ImportRowsStars, HoleCardColumnsReadBackThroughTheLookupManager)
{
    struct Case
    {
        const char* hand;
        const char* dealt[4];
        const char* sorted; // holecard_1 .. as cards
        const char* holecard;
    };
    const Case cases[] = {
        {kCashSteal, {"Kd", "Ah"}, "Ah Kd", "AKo"},
        {kCashSteal, {"5s", "7s"}, "7s 5s", "75s"},
        {kCashSteal, {"Th", "Tc"}, "Th Tc", "TT"},
        {kCashSteal, {"2c", "Ad"}, "Ad 2c", "A2o"},
        {kOmaha, {"5h", "Ac", "5d", "Ks"}, "Ac Ks 5h 5d", "AK55"},
        {kOmaha, {"2c", "3c", "4c", "5c"}, "5c 4c 3c 2c", "5432"},
        {kOmaha, {"Qs", "Qh", "Qd", "Qc"}, "Qs Qh Qd Qc", "QQQQ"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.holecard);
        hand_info hand = buildHands(c.hand).at(0);
        const bool omaha = c.hand == kOmaha;
        for (int i = 0; i < (omaha ? 4 : 2); ++i)
            hand.players[0].pocket_cards[i] = c.dealt[i];
        const Row row("cash_hand_player_statistics", statisticsOf(rowsOf(hand), hand.players[0].name));
        wxString sorted;
        for (const char* column : {"holecard_1", "holecard_2", "holecard_3", "holecard_4"})
        {
            const int index = std::atoi(row[column].c_str());
            if (index != 0)
                sorted << (sorted.empty() ? "" : " ") << LookupManager::getCardValue(index);
        }
        EXPECT_EQ(c.sorted, u8(sorted));
        const int id = std::atoi(row["id_holecard"].c_str());
        EXPECT_EQ(c.holecard, u8(omaha ? LookupManager::getCardQuadValue(id) : LookupManager::getCardPairValue(id)));
    }
}
} // namespace
