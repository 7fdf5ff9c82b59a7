// The import writer's hand rows against the real server: every row of our PokerStars hands,
// built with the database's identifier cache, is COPY'd into a database loaded from the
// shipped schema script and reads back by column name; a hand number holding COPY's
// special characters is stored as it was written.
#include <gtest/gtest.h>

#include <string>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportRowsStarsSupport.h"

namespace
{
using namespace ImportRowsTest;

class PgImportRowsStars : public ImportWriterFixture
{
protected:
    // COPY of the data into the table over the writer's own connection; the server's
    // error, empty when the rows were taken.
    static std::string copy(DatabaseVariables* writer, const std::string& table, const wxString& data)
    {
        wxString error;
        ConnectionErrorInfo info;
        SmartPointer<ResultSet> result = writer->getConnection()->executeCopy(
            wxString::FromUTF8("COPY " + table + " FROM STDIN;"), data, error, &info);
        return result ? std::string() : u8(error);
    }

    // Builds and stores every row of the hand under the identifier, the session or
    // tournament identifier in place of the placeholder.
    HandRows store(DatabaseVariables* writer, const hand_info& hand, int handId, int sessionOrTourney)
    {
        const HandRows rows = rowsOf(hand, writer, handId);
        // The players, action and suit patterns the rows refer to.
        writer->flushExecute();
        const std::string prefix = hand.table_type == "Tournament" ? "tourney_" : "cash_";
        EXPECT_EQ("", copy(writer, prefix + "hand_summary", rows.summary)) << u8(rows.summary);
        wxString statistics;
        for (const wxString& row : rows.statistics)
        {
            wxString placed = row;
            placed.Replace("{1}", wxString::Format("%d", sessionOrTourney));
            statistics << placed;
        }
        EXPECT_EQ("", copy(writer, prefix + "hand_player_statistics", statistics)) << u8(statistics);
        wxString combinations;
        for (const wxString& row : rows.combinations)
            combinations << row;
        if (!combinations.IsEmpty())
        {
            EXPECT_EQ("", copy(writer, prefix + "hand_player_combinations", combinations)) << u8(combinations);
        }
        return rows;
    }

    std::string idOf(const char* name)
    {
        return scalar(std::string("SELECT id_player FROM player WHERE player_name = '") + name + "'");
    }
};

TEST_F(PgImportRowsStars, EveryRowIsTakenAndReadsBackByColumn)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(nullptr, writer);
    int handId = 1;
    int players = 0;
    int combinations = 0;
    for (const char* text : {kCashSteal, kSqueeze, kFloat, kDonk, kOmaha, kTourney})
    {
        const std::vector<hand_info> hands = buildHands(text);
        ASSERT_EQ(1u, hands.size());
        const HandRows rows = store(writer, hands[0], handId++, 21);
        players += int(rows.statistics.size());
        combinations += int(rows.combinations.size());
    }
    EXPECT_EQ(5, count("cash_hand_summary"));
    EXPECT_EQ(1, count("tourney_hand_summary"));
    EXPECT_EQ(players, count("cash_hand_player_statistics") + count("tourney_hand_player_statistics"));
    EXPECT_EQ(combinations, count("cash_hand_player_combinations") + count("tourney_hand_player_combinations"));

    // The steal: the big blind took the pot without showdown.
    EXPECT_EQ("240000000001,2024-03-05 23:30:00,30.50,1.00,08,08,08," + idOf("Cy") + ",0,-1",
              rows("SELECT hand_no, date_played, amt_pot, amt_rake, str_actors_p, str_actors_f, str_actors_t, "
                   "id_winner, id_win_hand, id_winner_lo FROM cash_hand_summary WHERE id_hand = 1"));
    EXPECT_EQ("t,t,T,-15.00,21,R,B,BF",
              rows("SELECT s.flg_steal_att, s.flg_f_cbet, s.enum_folded, s.amt_won, s.id_session, p.action, "
                   "f.action, t.action FROM cash_hand_player_statistics s "
                   "JOIN lookup_actions p ON p.id_action = s.id_action_p "
                   "JOIN lookup_actions f ON f.id_action = s.id_action_f "
                   "JOIN lookup_actions t ON t.id_action = s.id_action_t "
                   "WHERE s.id_hand = 1 AND s.id_player = " +
                   idOf("Ann")));
    EXPECT_EQ("XC,XR",
              rows("SELECT f.action, t.action FROM cash_hand_player_statistics s "
                   "JOIN lookup_actions f ON f.id_action = s.id_action_f "
                   "JOIN lookup_actions t ON t.id_action = s.id_action_t "
                   "WHERE s.id_hand = 1 AND s.id_player = " +
                   idOf("Cy")));

    // The Omaha showdown: a winning hand rank, the winner's suit pattern and shown hand.
    EXPECT_EQ(idOf("Ann"), scalar("SELECT id_winner FROM cash_hand_summary WHERE id_hand = 5"));
    EXPECT_NE("0", scalar("SELECT id_win_hand FROM cash_hand_summary WHERE id_hand = 5"));
    EXPECT_EQ("1", scalar("SELECT count(*) FROM cash_hand_summary s JOIN lookup_hand_ranks r "
                          "ON r.id_hand_rank = s.id_win_hand WHERE s.id_hand = 5"));
    EXPECT_EQ("xyzr,t,26,51,32,6",
              rows("SELECT o.suits, s.flg_showed, s.holecard_1, s.holecard_2, s.holecard_3, s.holecard_4 "
                   "FROM cash_hand_player_statistics s JOIN lookup_suits_omaha o ON o.id_suits = s.id_suits "
                   "WHERE s.id_hand = 5 AND s.id_player = " +
                   idOf("Ann")));
    EXPECT_EQ("t,t", rows("SELECT flg_f_1pair, flg_f_straight_draw FROM cash_hand_player_combinations "
                          "WHERE id_hand = 5"));

    // The tournament hand: its dates between apostrophes read as dates, the ICM share
    // stays empty.
    EXPECT_EQ("240000000006,2024-03-06 00:00:00,11,3",
              rows("SELECT hand_no, date_played, id_tourney, id_blinds FROM tourney_hand_summary WHERE id_hand = 6"));
    EXPECT_EQ("21,-,435.00",
              rows("SELECT id_tourney, amt_expected_won_icm_pct, amt_won FROM tourney_hand_player_statistics "
                   "WHERE id_hand = 6 AND id_player = " +
                   idOf("Ann")));
    EXPECT_EQ("t", scalar("SELECT flg_won_hand FROM tourney_hand_player_statistics WHERE id_hand = 6 AND "
                          "id_player = " +
                          idOf("Ann")));
}

// Winners: a split pot has no single winner but keeps its winning hand; a high-low pot
// names the high and the low winner apart, with the low hand's value.
TEST_F(PgImportRowsStars, SplitAndHighLowWinners)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(nullptr, writer);
    store(writer, buildHands(kSplit).at(0), 1, 21);
    EXPECT_EQ("0,Two Pair,Aces and Kings,0,-1",
              rows("SELECT s.id_winner, r.group_name, r.group_details, s.id_win_hand_lo, s.id_winner_lo "
                   "FROM cash_hand_summary s JOIN lookup_hand_ranks r ON r.id_hand_rank = s.id_win_hand "
                   "WHERE s.id_hand = 1"));

    const hand_info hiLo = buildHands(kHiLo).at(0);
    store(writer, hiLo, 2, 21);
    EXPECT_EQ("3", scalar("SELECT id_gametype FROM cash_hand_summary WHERE id_hand = 2"));
    EXPECT_EQ(idOf("Ann") + "," + idOf("Cy") + ",74321",
              rows("SELECT id_winner, id_winner_lo, id_win_hand_lo FROM cash_hand_summary WHERE id_hand = 2"));
    EXPECT_EQ("74321", scalar("SELECT id_final_hand_lo FROM cash_hand_player_statistics WHERE id_hand = 2 AND "
                              "id_player = " +
                              idOf("Cy")));
}

// The suit pattern of four hole cards: suits in the order of the ranks, the first suit
// met written x, then y, z and r.
TEST_F(PgImportRowsStars, SuitPatternsOfFourCards)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(nullptr, writer);
    struct Case
    {
        const char* cards[4];
        const char* pattern;
    };
    const Case cases[] = {
        {{"7h", "Ad", "7c", "Ks"}, "xyzr"},
        {{"Ah", "Kh", "Qd", "Js"}, "xxyz"},
        {{"2c", "Ac", "Kd", "Kh"}, "xyzx"},
        {{"9s", "9h", "8s", "8h"}, "xyxy"},
    };
    hand_info hand = buildHands(kOmaha).at(0);
    int handId = 1;
    for (const Case& c : cases)
    {
        for (player_info& player : hand.players)
        {
            if (player.name == "Ann")
            {
                for (int i = 0; i < 4; ++i)
                    player.pocket_cards[i] = c.cards[i];
            }
        }
        hand.hand_number = wxString::Format("O%d", handId);
        store(writer, hand, handId, 21);
        EXPECT_EQ(c.pattern, scalar("SELECT o.suits FROM cash_hand_player_statistics s JOIN lookup_suits_omaha o "
                                    "ON o.id_suits = s.id_suits WHERE s.id_hand = " +
                                    std::to_string(handId) + " AND s.id_player = " + idOf("Ann")))
            << c.cards[0] << c.cards[1] << c.cards[2] << c.cards[3];
        ++handId;
    }
}

// The real player: the alias resolution gives id_player, id_player_real is the player
// the hand names.
TEST_F(PgImportRowsStars, RealPlayerBesideTheAliasOwner)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(nullptr, writer);
    const hand_info hand = buildHands(kDonk).at(0);
    const HandRows rows = store(writer, hand, 1, 21);
    EXPECT_EQ(idOf("Ann") + "," + idOf("Ann"),
              this->rows("SELECT id_player, id_player_real FROM cash_hand_player_statistics WHERE id_hand = 1 AND "
                         "id_player = " +
                         idOf("Ann")));
    EXPECT_EQ(3u, rows.statistics.size());
}

// A hand number from the file with a tab, a backslash, a line feed and a carriage return
// is stored as one value, unchanged.
TEST_F(PgImportRowsStars, HandNumberWithCopyCharactersIsStoredIntact)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(nullptr, writer);
    hand_info hand = buildHands(kCashSteal).at(0);
    const wxString number = wxString::FromUTF8("12\t3\\4\n5\r6");
    hand.hand_number = number;
    store(writer, hand, 1, 21);
    EXPECT_EQ(1, count("cash_hand_summary"));
    EXPECT_EQ(u8(number), scalar("SELECT hand_no FROM cash_hand_summary WHERE id_hand = 1"));
    EXPECT_EQ("3", scalar("SELECT count(*) FROM cash_hand_player_statistics WHERE id_hand = 1"));

    hand.table_type = "Tournament";
    store(writer, hand, 2, 11);
    EXPECT_EQ(u8(number), scalar("SELECT hand_no FROM tourney_hand_summary WHERE id_hand = 2"));
}
} // namespace
