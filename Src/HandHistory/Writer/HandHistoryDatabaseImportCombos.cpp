// The player combination rows of the import writer: the made hand and the draws of a
// player with known cards on the flop, turn and river, from the board analysis that the
// hand record builder ran for him.

#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Writer/HandHistoryDatabaseImportRowText.h"

using HD = HandHistoryDatabase;

namespace
{
// The reference to an array of exactly 13 fixes the length at compile time, so a pointer or a
// table of another size does not compile.
int sum13(const int32_t (&values)[13])
{
    int total = 0;
    for (int32_t value : values)
        total += value;
    return total;
}
} // namespace

// Fills c from the analysis already stored in player.final_hand and computes no hand values
// itself. It reads currentHandId, so that must already hold this hand's id. Street 0 is the flop,
// 1 the turn and 2 the river.
void HandHistoryDatabaseImport::populateStruct(int id_player, const HD::hand_info& hand, const HD::player_info& player,
                                               db_ho_hand_player_combinations& c)
{
    // The reset matters because the code below skips fields by condition; without it, a reused c
    // would keep the previous player's values there.
    c = db_ho_hand_player_combinations();
    c.id_hand = currentHandId;
    c.id_gametype = gameClass(hand.game);
    c.id_player = id_player;

    const Hand::analysis& a = player.final_hand.analysis;
    const bool holdem = hand.game == L"Holdem";
    int category[3];
    for (int street = 0; street < 3; ++street)
    {
        // A street that was not analysed (category -1) sets no category flag and reads
        // nothing from the tables.
        category[street] = a.hand_type[street];
        const int k = category[street];
        if (k < 0 || k > 8)
            continue;
        c.category[street][k] = true;
        // The analysis tables are indexed by category first and street second, the reverse of
        // c.category. With category 3 on the turn, c.category[1][3] is set and hand_class[3][1] is
        // read.
        c.hand_strength[street] = a.hand_class[k][street];
        c.kicker[street] = a.kicker_rank[k][street];
        c.hole_cards_used[street] = a.used_hole_cards[k][street];
    }

    // Draws count only while the made hand is below a straight (flush draws below a
    // flush).
    for (int street = 0; street < 2; ++street)
    {
        // An unanalysed street has -1 here, which passes both limits below, so its draw fields are
        // still copied from the analysis.
        const int k = category[street];
        if (k <= 3)
        {
            // In Holdem a gutshot gives way to an open-ended or double gutshot draw on the same
            // street; in other games the flags can stand together.
            c.gutshot_draw[street] =
                a.gutshot[street] != 0 && (!holdem || (!a.open_ended[street] && !a.double_gutshot[street]));
            c.straight_draw[street] = a.open_ended[street];
            c.double_gutshot_draw[street] = a.double_gutshot[street];
        }
        if (k <= 4)
            c.flush_draw[street] = a.flush_draw[street];
        // From here on the values are copied whatever the made hand is.
        c.wrap[street] = a.wrap[street];
        c.wrap_outs[street] = a.wrap_outs[street];
        c.flush_draw_rank[street] = a.flush_draw_rank[street];
        c.nut_straight_outs[street] = sum13(a.nut_outs[street]);
        c.other_straight_outs[street] = sum13(a.other_outs[street]);
    }
    if (category[0] <= 4)
        c.backdoor_flush_draw = a.backdoor_flush_draw;
    // Reads the flop flags set by the loop above, so it must come after it. A flop gutshot, for
    // example, leaves this flag false.
    if (category[0] <= 3)
        c.backdoor_straight_draw =
            a.backdoor_straight_draw && !c.straight_draw[0] && !c.gutshot_draw[0] && !c.double_gutshot_draw[0];
    for (int street = 0; street < 3; ++street)
    {
        c.nut_flush_card[street] = a.nut_flush_card[street];
        c.straight_high[street] = a.straight_high[street];
        c.low_made[street] = a.low[street].made;
    }
    for (int street = 0; street < 2; ++street)
    {
        c.low_draw[street] = a.low[street].draw;
        c.low_value[street] = a.low[street].value;
    }
}

// The order of the calls is the order of the columns: the batch's COPY names none, so a field
// moved here would land in another column.
wxString HandHistoryDatabaseImport::generateSQL(const db_ho_hand_player_combinations& c, bool)
{
    ImportRowText::Row row(512);
    row.integer(c.id_hand);
    row.integer(c.id_gametype);
    row.integer(c.id_player);
    for (int street = 0; street < 3; ++street)
    {
        for (bool value : c.category[street])
            row.flag(value);
        row.integer(c.hand_strength[street]);
        row.integer(c.kicker[street]);
        row.integer(c.hole_cards_used[street]);
        // The river ends the row early, since no draws are filled in for it.
        if (street == 2)
        {
            row.flag(c.nut_flush_card[2]);
            row.integer(c.straight_high[2]);
            row.flag(c.low_made[2]);
            break;
        }
        row.flag(c.gutshot_draw[street]);
        row.flag(c.straight_draw[street]);
        row.flag(c.double_gutshot_draw[street]);
        row.flag(c.flush_draw[street]);
        row.flag(c.wrap[street]);
        row.integer(c.wrap_outs[street]);
        // The backdoor flags exist for the flop alone and sit in the middle of its columns, so the
        // turn's group is two values shorter.
        if (street == 0)
        {
            row.flag(c.backdoor_flush_draw);
            row.flag(c.backdoor_straight_draw);
        }
        row.integer(c.flush_draw_rank[street]);
        row.integer(c.nut_straight_outs[street]);
        row.integer(c.other_straight_outs[street]);
        row.flag(c.nut_flush_card[street]);
        row.integer(c.straight_high[street]);
        row.flag(c.low_made[street]);
        row.flag(c.low_draw[street]);
        row.integer(c.low_value[street]);
    }
    return row.line();
}
