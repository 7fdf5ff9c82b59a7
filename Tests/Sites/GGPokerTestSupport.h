#pragma once

// Pieces the GGPoker tests share: the parser sources of the event tables (the site id
// 3200 parser, and one made for ClubGG's site id 3210) and a small cash hand to build on.
#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"
#include "Support/SiteTestKit.h"

namespace GGPokerTest
{
inline SiteTestKit::Source ggSource()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::parser([] { return SmartPointer<HandHistory>(new GGPokerHandHistory()); });
}

inline SiteTestKit::Source clubSource()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::parser([] {
        return SmartPointer<HandHistory>(
            new GGPokerHandHistory(GGPokerHandHistory::CLUBGG_SITE_ID, "ClubGG", "ClubGG"));
    });
}

// The lines of a cash hand from the header to the "*** HOLE CARDS ***" line: three players
// at $0.01/$0.02, seat 1 on the button.
inline std::string cashStart(const std::string& number = "RC2001", const std::string& table = "NLHWhite2")
{
    return "Poker Hand #" + number + ": Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n"
           "Table '" + table + "' 6-max Seat #1 is the button\n"
           "Seat 1: Alice ($2 in chips)\n"
           "Seat 2: Bob ($1.50 in chips)\n"
           "Seat 3: Hero ($3 in chips)\n"
           "Bob: posts small blind $0.01\n"
           "Hero: posts big blind $0.02\n"
           "*** HOLE CARDS ***\n"
           "Dealt to Alice\n"
           "Dealt to Bob\n"
           "Dealt to Hero [Ah Kd]\n";
}

// A whole cash hand: Alice raises, Bob folds, Hero calls, Alice wins the flop bet back.
inline std::string cashHand(const std::string& number = "RC2001", const std::string& table = "NLHWhite2")
{
    return cashStart(number, table) +
           "Alice: raises $0.04 to $0.06\n"
           "Bob: folds\n"
           "Hero: calls $0.04\n"
           "*** FLOP *** [2c 7d Ts]\n"
           "Hero: checks\n"
           "Alice: bets $0.10\n"
           "Hero: folds\n"
           "Uncalled bet ($0.10) returned to Alice\n"
           "*** SHOWDOWN ***\n"
           "Alice collected $0.12 from pot\n"
           "*** SUMMARY ***\n"
           "Total pot $0.13 | Rake $0.01 | Jackpot $0 | Bingo $0\n"
           "Board [2c 7d Ts]\n"
           "Seat 1: Alice (button) collected ($0.12)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Hero (big blind) folded on the Flop\n"
           "\n";
}
}
