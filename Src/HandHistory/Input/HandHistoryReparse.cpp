/*
 * Gives the schema update a callback that parses one stored hand text and boils the record down to
 * each player's name, three flop donk-bet values and flop actions.
 */
#include "HandHistory/Input/HandHistoryReparse.h"

#include "Database/PostgresUpdateHooks.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryParseText.h"

void HandHistoryReparse::install()
{
    PostgresUpdateHooks::setParseHand([](const wxString& text, std::vector<PostgresUpdateHooks::DonkPlayer>& out) {
        SmartPointer<HandHistoryDatabase> record = vnHandHistoryParseReturnHHDB(text, false);
        // An unrecognised text returns false with nothing added to out. A recognised one returns
        // true even when the builder recorded an error.
        if (!record)
            return false;
        for (const HandHistoryDatabase::player_info& player : record->hand.players)
        {
            PostgresUpdateHooks::DonkPlayer donk;
            donk.name = player.name;
            donk.donkBet = player.action_stats.flop_donk_bet;
            donk.donkChance = player.action_stats.flop_donk_chance;
            donk.donkDefence = player.action_stats.flop_donk_faced;
            for (const HandHistoryDatabase::round_info& round : player.rounds_flop)
                donk.flop.push_back({round.folded, round.called, round.action == HandHistory::e_raise});
            out.push_back(donk);
        }
        return true;
    });
}
