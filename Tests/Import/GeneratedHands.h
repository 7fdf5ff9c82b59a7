#pragma once

// Generated PokerStars cash hands for the import's fault tests, the counts of a run's
// summary line, and a comparison of two row pictures that names only the differing rows.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ImportManualTests
{
namespace Generated
{
inline const char* const kNames[] = {"Ann", "Bob", "Cy", "Dee", "Eli", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kim", "Lu"};
inline const char* const kTables[] = {"Aludra", "Bellatrix", "Castor"};

// A cash hand at one of three tables: three of twelve players, the first of them raises
// and takes the blinds (its size varies), at a time that moves a minute per hand, with a
// pause of 45 minutes now and then so that players have several sessions.
inline std::string generatedHand(int index)
{
    const int table = index % 3;
    const int round = index / 3;
    const int minutes = round + 45 * (round / 40);
    const int day = 10 + minutes / 1440;
    const int hour = (minutes % 1440) / 60;
    const int minute = minutes % 60;
    const std::string first = kNames[(index + table) % 12];
    const std::string second = kNames[(index + table + 4) % 12];
    const std::string third = kNames[(index + table + 8) % 12];
    const int raise = 20 + (index % 7) * 5; // cents over the big blind
    const int total = 10 + raise;
    char when[64];
    std::snprintf(when, sizeof when, "2024/01/%02d %02d:%02d:00", day, hour, minute);
    auto money = [](int cents) {
        char text[32];
        std::snprintf(text, sizeof text, "$%d.%02d", cents / 100, cents % 100);
        return std::string(text);
    };
    return "PokerStars Hand #" + std::to_string(930000 + index) + ":  Hold'em No Limit ($0.05/$0.10) - " + when +
           " ET\nTable '" + kTables[table] + "' 6-max Seat #1 is the button\n"
           "Seat 1: " + first + " ($10 in chips)\n"
           "Seat 2: " + second + " ($10 in chips)\n"
           "Seat 3: " + third + " ($10 in chips)\n" +
           second + ": posts small blind $0.05\n" + third + ": posts big blind $0.10\n"
           "*** HOLE CARDS ***\n" +
           first + ": raises " + money(raise) + " to " + money(total) + "\n" + second + ": folds\n" + third +
           ": folds\nUncalled bet (" + money(raise) + ") returned to " + first + "\n" + first +
           " collected $0.25 from pot\n" + first + ": doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot $0.25 | Rake $0\n"
           "Seat 1: " + first + " (button) collected ($0.25)\n"
           "Seat 2: " + second + " (small blind) folded before Flop\n"
           "Seat 3: " + third + " (big blind) folded before Flop\n\n\n";
}

// The counts of a run's summary line.
struct RunCounts
{
    int hands = -1;
    int errors = -1;
    int duplicates = -1;
};

inline RunCounts countsOf(std::string line)
{
    line.erase(std::remove(line.begin(), line.end(), ','), line.end());
    RunCounts counts;
    std::smatch match;
    if (std::regex_search(line, match, std::regex("(\\d+) hands? ")))
        counts.hands = std::stoi(match[1]);
    else if (line.find("No hands") != std::string::npos)
        counts.hands = 0;
    if (std::regex_search(line, match, std::regex("\\((\\d+) errors? (\\d+) duplicates?")))
    {
        counts.errors = std::stoi(match[1]);
        counts.duplicates = std::stoi(match[2]);
    }
    return counts;
}

// The rows ("|" between them) that only one of two pictures has, a few of each.
inline std::string differences(const std::string& got, const std::string& want)
{
    auto split = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream stream(text);
        for (std::string row; std::getline(stream, row, '|');)
            out.push_back(row);
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> a = split(got), b = split(want);
    std::vector<std::string> extra, lacking;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(extra));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(lacking));
    std::string out;
    for (size_t i = 0; i < extra.size() && i < 5; ++i)
        out += "\n  only here: " + extra[i];
    for (size_t i = 0; i < lacking.size() && i < 5; ++i)
        out += "\n  only in the clean import: " + lacking[i];
    if (!out.empty())
        out += "\n  (" + std::to_string(extra.size()) + " and " + std::to_string(lacking.size()) + " rows)";
    return out;
}

// What must be equal to a clean import's: the players, each hand's row counts and every
// session by its player, table and seat. `rows` runs a query and gives its rows.
struct Picture
{
    std::string players, hands, sessions, histories;

    template <typename Rows>
    static Picture of(const Rows& rows)
    {
        Picture p;
        p.players = rows("SELECT player_name, count(*) FROM player GROUP BY 1 ORDER BY 1");
        p.hands = rows("SELECT s.hand_no, (SELECT count(*) FROM cash_hand_player_statistics h WHERE h.id_hand = "
                       "s.id_hand), (SELECT count(*) FROM cash_hand_histories h WHERE h.id_hand = s.id_hand) FROM "
                       "cash_hand_summary s ORDER BY s.hand_no");
        p.sessions = rows("SELECT p.player_name, t.table_name, s.seat, s.date_start, s.date_end, s.cnt_hands, "
                          "s.cnt_hands_won, s.amt_won, s.amt_pot, s.cnt_ttl_players FROM cash_table_session_summary "
                          "s JOIN player p ON p.id_player = s.id_player JOIN cash_table t ON t.id_table = s.id_table "
                          "ORDER BY 1, 2, 3, 4");
        p.histories = rows("SELECT count(*) FROM cash_hand_histories");
        return p;
    }
    // Fails the test with the rows that differ.
    void expectEqual(const Picture& want) const
    {
        EXPECT_EQ(differences(players, want.players), "");
        EXPECT_EQ(differences(hands, want.hands), "");
        EXPECT_EQ(differences(sessions, want.sessions), "");
        EXPECT_EQ(histories, want.histories);
    }
};

// Rows that must not be there in any database: statistics rows of no session, player or
// hand, and sessions whose hand count is not the number of their rows.
inline const char* const kStraysQuery =
    "SELECT 'no session', count(*) FROM cash_hand_player_statistics h WHERE NOT EXISTS (SELECT 1 FROM "
    "cash_table_session_summary s WHERE s.id_session = h.id_session AND s.id_player = h.id_player) "
    "UNION ALL SELECT 'no player', count(*) FROM cash_hand_player_statistics h WHERE NOT EXISTS (SELECT "
    "1 FROM player p WHERE p.id_player = h.id_player) UNION ALL SELECT 'miscounted', count(*) FROM "
    "cash_table_session_summary s WHERE s.cnt_hands <> (SELECT count(*) FROM cash_hand_player_statistics "
    "h WHERE h.id_session = s.id_session AND h.id_player = s.id_player) UNION ALL SELECT 'no hand', "
    "count(*) FROM cash_hand_player_statistics h WHERE NOT EXISTS (SELECT 1 FROM cash_hand_summary s "
    "WHERE s.id_hand = h.id_hand)";
inline const char* const kNoStrays = "no session,0|no player,0|miscounted,0|no hand,0";
} // namespace Generated
} // namespace ImportManualTests
