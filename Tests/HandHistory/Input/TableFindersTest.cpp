// The table-window finders shared by site families, on window lists made by the test:
// which window each takes, the seats and preferred seat it works out, and the diagnostic
// record it leaves when nothing matches.
#include <gtest/gtest.h>

#include "HandHistory/Input/TableFinders.h"

namespace
{
using Finder = void (*)(const HandHistoryDatabase::hand_info&, Array<WindowManager::window_detail>&,
                        Array<WindowManager::window_detail>&, Array<TableManager::table_detail>&);

// Builds a list whose windows are numbered from 101 in the order given, so an expected match of
// 102 means the second window of the row.
Array<WindowManager::window_detail> windowList(std::initializer_list<std::pair<const char*, const char*>> windows)
{
    Array<WindowManager::window_detail> list;
    // Incremented before use: the first window gets 101, and 0 stays free to mean "no match" in
    // the case table.
    uint32_t number = 100;
    for (const auto& [owner, title] : windows)
    {
        WindowManager::window_detail window;
        window.window_number = ++number;
        window.owner_name = owner;
        window.window_title = wxString::FromUTF8(title);
        list.add(window);
    }
    return list;
}

// The hand number is the same for each hand made here; the row with "Hand 987654 - 1/2" as its
// title relies on it, since its table name "Zed" is nowhere in that title.
HandHistoryDatabase::hand_info hand(const char* table, const char* type = "Cash", const char* limitRaw = "",
                                    int seats = 0)
{
    HandHistoryDatabase::hand_info h;
    h.table_name = table;
    h.table_type = type;
    h.limit_raw = limitRaw;
    h.max_seats = seats;
    h.hand_number = "987654";
    return h;
}

TEST(TableFinders, EachFinderTakesItsWindowOrLeavesADiagnostic)
{
    const char* elite = "PokerMasterTableFrameClass";
    HandHistoryDatabase::hand_info handled = hand("Ace");
    // No window made here is numbered 999. Owner and title of that row would both fit, so the
    // handle alone must make the search fail.
    handled.table_handle = 999;
    struct Case
    {
        const char* label;
        Finder finder;
        HandHistoryDatabase::hand_info hand;
        Array<WindowManager::window_detail> windows;
        uint32_t match;     // 0: the diagnostic record
        // Comes from the limit text in some rows and from max_seats in others: "7 max" gives 6 and
        // "2 max" gives 2, while the EvenBet rows pass 6 directly.
        int seats;
        // Varies with more than the size: the two EvenBet rows both have 6 seats, yet the
        // tournament expects 3 and the cash table 0.
        int preferred;
        bool keep;          // the keep-on-retitle mark
        // Compared only when match is 0; rows with a match leave it empty.
        const char* diagnostic;
    };
    const Case cases[] = {
        {"app club: owner and prefix", locateEliteHudTableWindow, hand("Ace", "Tournament", "7 max"),
         windowList({{"Other", "Ace - 1/2"}, {elite, "Ace - 1/2"}}), 102, 6, 0, true, ""},
        {"app club: unknown handle matches nothing", locateEliteHudTableWindow, handled,
         windowList({{elite, "Ace - 1/2"}}), 0, 0, 0, false, "EliteHud Searched: 'Ace - ', Tables: "},
        {"app club: foreign owner is neither matched nor listed", locateEliteHudTableWindow, hand("Ace"),
         windowList({{"Other", "Ace - 1/2"}, {elite, "Bee - 1/2"}}), 0, 0, 0, false,
         "EliteHud Searched: 'Ace - ', Tables: Bee - 1/2"},
        {"app club: no size in the limit", locateEliteHudTableWindow, hand("Ace"), windowList({{elite, "Ace - 1/2"}}),
         101, 8, 0, false, ""},
        {"EvenBet: tournament name before the bar", locateEvenBetTableWindow, hand("Cup | Table 3", "Tournament", "", 6),
         windowList({{"x", "Cup | Table 3  -  1/2"}, {"x", "Cup  -  1/2"}}), 102, 6, 3, true, ""},
        {"EvenBet: cash uses the whole name", locateEvenBetTableWindow, hand("Cup", "Cash", "", 6),
         windowList({{"x", "Cup  -  1/2"}}), 101, 6, 0, false, ""},
        {"converted: descriptor and comma removed", locateAdvancedPokerToolsTableWindow, hand("Deal", "Cash", "NL"),
         windowList({{"x", "Deal, DEEP - 1/2"}}), 101, 9, 5, true, ""},
        {"converted: table 1 and table 10", locateAdvancedPokerToolsTableWindow, hand("Table 1", "Cash", "PL"),
         windowList({{"x", "Table 10 - 1/2"}, {"x", "Table 1 - 1/2"}}), 0, 0, 0, false,
         "AdvancedPokerTools Searched: 'Table 1', Tables: Table 10, Table 1"},
        {"converted: hand number in the title", locateAdvancedPokerToolsTableWindow, hand("Zed", "Cash", "2 max"),
         windowList({{"x", "Hand 987654 - 1/2"}}), 101, 2, 2, true, ""},
        {"converted: fixed limit", locateAdvancedPokerToolsTableWindow, hand("Zed"), windowList({{"x", "Zed - 1/2"}}),
         101, 10, 6, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The finders take the list by non-const reference and the cases are const, so each call
        // gets its own copy.
        Array<WindowManager::window_detail> windows = c.windows;
        Array<WindowManager::window_detail> matched;
        // Made anew for each case, otherwise records of earlier rows would add up and the count of
        // one below would fail.
        Array<TableManager::table_detail> tables;
        c.finder(c.hand, windows, matched, tables);
        ASSERT_EQ(tables.getCount(), 1); // exactly one record per call
        if (c.match == 0)
        {
            EXPECT_EQ(matched.getCount(), 0);
            // The diagnostic travels in the title field of the single record, where a match would
            // be described.
            EXPECT_EQ(tables[0].window_title, c.diagnostic);
            // The checks below read matched[0], which does not exist here.
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines index the list; a failure ends the
        // whole test, leaving later rows unrun.
        ASSERT_EQ(matched.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, c.match);
        EXPECT_EQ(matched[0].keep_on_retitle, c.keep);
        EXPECT_EQ(tables[0].max_seats, c.seats);
        EXPECT_EQ(tables[0].preferred_seat, c.preferred);
        EXPECT_EQ(tables[0].reference_size, wxSize(792, 546));
    }
}

// Several descriptors may follow one another: "Aludra, 50bb min, fast" loses both parts with their
// commas, and "Zoom 20bb cap" loses size and word.
TEST(TableFinders, DescriptorsComeOffTheEnd)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Aludra, 50bb min, fast", "Aludra"},
        {"Aludra Cap", "Aludra"},
        {"Aludra deep", "Aludra"},
        {"Aludradeep", "Aludradeep"},                                   // no blank before it
        {"Paris r\xC3\xA9serv\xC3\xA9 aux joueurs .fr", "Paris"},       // the wide word
        {"Zoom 20bb cap", "Zoom"},
    };
    for (const auto& [title, table] : cases)
    {
        SCOPED_TRACE(title);
        // Both sides are decoded from UTF-8 explicitly, so the accented row does not depend on the
        // locale of the machine.
        EXPECT_EQ(stripTableDescriptors(wxString::FromUTF8(title)), wxString::FromUTF8(table));
    }
}
}
