// Reading stake texts into limits, and the INSERT texts of the rows the writer creates.

#include <gtest/gtest.h>

#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

namespace
{
using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

// One stake text and what parseLimit must make of it. In the rows with valid set to false the
// remaining fields are fillers, because the test moves on before comparing them.
struct LimitCase
{
    const char* name;
    const char* game;
    bool valid;
    // The text after parsing, which can differ from the input: "(9 max)" and "(10 max)" are cut
    // off, while "(7 max)", "(6 max)" and "(2 max)" stay.
    const char* stored;
    // With a single amount in the text, that amount is the big blind and the small blind is
    // derived. It is not simply half: $2 gives 1 and $2.50 gives 1.25, but $0.25 gives 0.10, $5
    // gives 2 and $15 gives 6. "$4" without NL or PL gives 0.
    double sb;
    double bb;
    bool nl, pl, lo;
    // Exactly one of these is set in a valid row. A text without a table size counts as fr, as do
    // 7, 9 and 10 max; 6 max sets sh and 2 max sets hu.
    bool fr, sh, hu;
    int gameClass;
    // A sum of bits, written as such in the table: 1 for gameClass 2 or 2 for gameClass 3, then 4
    // for nl or 8 for pl, then 16 for sh or 32 for hu. Class 1 and fr add nothing, so plain
    // "$2/$4" Holdem gives 0. When a text has both NL and PL, only the 4 is added.
    int filter;
};

// clang-format off
const LimitCase kCases[] = {
    // name                      game           ok     stored              sb     bb     nl     pl     lo     fr     sh     hu   cls filter
    {"$0.25/$0.50 NL (6 max)",   "Holdem",      true,  "$0.25/$0.50 NL (6 max)", 0.25, 0.50, true, false, false, false, true, false, 1, 4 | 16},
    {"$1/$2 NL (9 max)",         "Holdem",      true,  "$1/$2 NL",          1,     2,     true,  false, false, true,  false, false, 1, 4},
    {"$1/$2 NL (10 max)",        "Holdem",      true,  "$1/$2 NL",          1,     2,     true,  false, false, true,  false, false, 1, 4},
    {"$1/$2 NL (7 max)",         "Holdem",      true,  "$1/$2 NL (7 max)",  1,     2,     true,  false, false, true,  false, false, 1, 4},
    {"$2/$4",                    "Holdem",      true,  "$2/$4",             2,     4,     false, false, false, true,  false, false, 1, 0},
    {"$2 NL",                    "Holdem",      true,  "$2 NL",             1,     2,     true,  false, false, true,  false, false, 1, 4},
    {"$0.25 PL",                 "Omaha Hi",    true,  "$0.25 PL",          0.10,  0.25,  false, true,  false, true,  false, false, 2, 1 | 8},
    {"$15 NL",                   "Holdem",      true,  "$15 NL",            6,     15,    true,  false, false, true,  false, false, 1, 4},
    {"$2.50 NL",                 "Holdem",      true,  "$2.50 NL",          1.25,  2.50,  true,  false, false, true,  false, false, 1, 4},
    {"$5 NL (2 max)",            "Holdem",      true,  "$5 NL (2 max)",     2,     5,     true,  false, false, false, false, true,  1, 4 | 32},
    {"$4",                       "Holdem",      true,  "$4",                0,     4,     false, false, false, true,  false, false, 1, 0},
    {"$1/$2 PL Hi/Lo (6 max)",   "Omaha Hi/Lo", true,  "$1/$2 PL Hi/Lo (6 max)", 1, 2,  false, true,  true,  false, true,  false, 3, 2 | 8 | 16},
    {"$1/$2 NL PL",              "Holdem",      true,  "$1/$2 NL PL",       1,     2,     true,  true,  false, true,  false, false, 1, 4},
    {"0/0 Ante 10 NL",           "Holdem",      true,  "0/0 Ante 10 NL",    0,     0,     true,  false, false, true,  false, false, 1, 4},
    {"$0.50/$1 NL (1 max)",      "Holdem",      false, "",                  0,     0,     false, false, false, false, false, false, 0, 0},
    {"$0/$0 NL",                 "Holdem",      false, "",                  0,     0,     false, false, false, false, false, false, 0, 0},
    {"",                         "Holdem",      false, "",                  0,     0,     false, false, false, false, false, false, 0, 0},
    {" $1/$2",                   "Holdem",      false, "",                  0,     0,     false, false, false, false, false, false, 0, 0},
};
// clang-format on

TEST(ImportLimitsTest, StakeTextsReadAsTheirLimits)
{
    for (const LimitCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row, since parseLimit takes the text as a variable and may shorten
        // it.
        wxString name = c.name;
        HandHistoryDatabaseImport::limit_info limit;
        const bool valid = DatabaseVariables::parseLimit(name, c.game, limit);
        // An assertion, not an expectation: a wrong verdict ends the whole test here, as the
        // fields below would mean nothing.
        ASSERT_EQ(valid, c.valid);
        if (!valid)
            continue;
        // The shortened text must arrive in both places, the caller's variable and limit.name.
        EXPECT_EQ(name, c.stored);
        EXPECT_EQ(limit.name, c.stored);
        // Compared with a tolerance because amounts such as 0.10 have no exact binary form.
        EXPECT_NEAR(limit.amt_sb, c.sb, 1e-9);
        EXPECT_NEAR(limit.amt_bb, c.bb, 1e-9);
        EXPECT_EQ(limit.flg_nl, c.nl);
        EXPECT_EQ(limit.flg_pl, c.pl);
        // Not a column of the table above: it must hold whenever nl or pl does.
        EXPECT_EQ(limit.flg_nlpl, c.nl || c.pl);
        EXPECT_EQ(limit.flg_lo, c.lo);
        EXPECT_EQ(limit.flg_fr, c.fr);
        EXPECT_EQ(limit.flg_sh, c.sh);
        EXPECT_EQ(limit.flg_hu, c.hu);
        EXPECT_EQ(limit.gameClass, c.gameClass);
        EXPECT_EQ(limit.id_filter, c.filter);
    }
}

TEST(ImportLimitsTest, InstalledFilterIdIsUsed)
{
    HandHistoryDatabaseImport::LookupHooks hooks;
    // Packs the arguments into decimal digits so that the result shows which ones arrived. Omaha
    // Hi is class 2, NL is set and 6 max sets sh, so 2 * 100 + 10 + 1 = 211.
    hooks.filterId = [](int gameClass, bool nl, bool, bool, bool sh, bool) { return gameClass * 100 + nl * 10 + sh; };
    // The hooks outlive this test, so the earlier set is kept and put back at the end. The checks
    // in between are EXPECTs, which let the test run on to that line even when they fail.
    HandHistoryDatabaseImport::LookupHooks previous = HandHistoryDatabaseImport::setLookupHooks(hooks);
    wxString name = "$1/$2 NL (6 max)";
    HandHistoryDatabaseImport::limit_info limit;
    EXPECT_TRUE(DatabaseVariables::parseLimit(name, "Omaha Hi", limit));
    EXPECT_EQ(limit.id_filter, 211);
    HandHistoryDatabaseImport::setLookupHooks(previous);
}

TEST(ImportLimitsTest, InsertTextsFollowTheTablesColumnOrder)
{
    // The tourney flag sends the row to tourney_blinds, which has no currency column. The seven
    // flags follow the amounts in the order nlpl, nl, pl, lo, fr, sh, hu, and the amounts are
    // written with two decimals.
    HandHistoryDatabaseImport::limit_info blinds;
    blinds.id = 3;
    blinds.name = "100/200 NL";
    blinds.gameClass = 1;
    blinds.amt_sb = 100;
    blinds.amt_bb = 200;
    blinds.flg_nlpl = blinds.flg_nl = blinds.flg_fr = true;
    blinds.id_filter = 4;
    blinds.tourney = true;
    EXPECT_EQ(DatabaseVariables::generateSQL(blinds),
              "INSERT INTO tourney_blinds VALUES (3, E'100/200 NL', 1, 100.00, 200.00, 't', 't', 'f', 'f', 't', 'f', "
              "'f', 4);");

    // tourney is left at its default, which selects cash_limit; there the currency stands between
    // the class and the amounts. The filter 26 is 2 + 8 + 16: class 3, PL and 6 max.
    HandHistoryDatabaseImport::limit_info cash;
    cash.id = 12;
    cash.name = "$0.05/$0.10 PL Hi/Lo (6 max)";
    cash.gameClass = 3;
    cash.currency = "USD";
    cash.amt_sb = 0.05;
    cash.amt_bb = 0.1;
    cash.flg_nlpl = cash.flg_pl = cash.flg_lo = cash.flg_sh = true;
    cash.id_filter = 26;
    EXPECT_EQ(DatabaseVariables::generateSQL(cash),
              "INSERT INTO cash_limit VALUES (12, E'$0.05/$0.10 PL Hi/Lo (6 max)', 3, E'USD', 0.05, 0.10, 't', 'f', "
              "'t', 't', 'f', 't', 'f', 26);");
}

TEST(ImportLimitsTest, OutsideTextsAreEscapedAndNeverReadAsFormats)
{
    HandHistoryDatabaseImport::limit_info cash;
    cash.id = 1;
    // A quote and a backslash must each gain a backslash inside the E'' literal, while {1} and %s
    // must come through unchanged instead of being taken as placeholders.
    cash.name = "it's {1} 100%s \\";
    cash.currency = "U'S";
    const wxString sql = DatabaseVariables::generateSQL(cash);
    EXPECT_TRUE(sql.Contains("E'it\\'s {1} 100%s \\\\'")) << sql;
    EXPECT_TRUE(sql.Contains("E'U\\'S'")) << sql;

    // Unlike the other rows, this INSERT names its columns. The alias 0 and the note and tag flags
    // 'f' appear although the test sets no such values.
    HandHistoryDatabaseImport::player_info player;
    player.id_player = 7;
    player.id_site = 100;
    player.player_name = "O'Brien\\";
    // The search name is a field of its own and needs the same escaping as the player name.
    player.player_name_search = "o'brien\\";
    player.anonymous = true;
    EXPECT_EQ(DatabaseVariables::generateSQL(player),
              "INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, "
              "flg_tag, flg_anonymous) VALUES (7, 100, E'O\\'Brien\\\\', E'o\\'brien\\\\', 0, 'f', 'f', 't');");

    // The same id and name go to tourney_table or cash_table depending only on the flag, and %d in
    // the name stays as text.
    HandHistoryDatabaseImport::table_info table;
    table.id = 9;
    table.name = "Bob's %d";
    table.tourney = true;
    EXPECT_EQ(DatabaseVariables::generateSQL(table), "INSERT INTO tourney_table VALUES (9, E'Bob\\'s %d');");
    table.tourney = false;
    EXPECT_EQ(DatabaseVariables::generateSQL(table), "INSERT INTO cash_table VALUES (9, E'Bob\\'s %d');");

    // Lookup rows carry their text in plain quotes, without the E prefix used for names.
    EXPECT_EQ(DatabaseVariables::generateSQL(HandHistoryDatabaseImport::action_info{4, "CRB"}),
              "INSERT INTO lookup_actions VALUES (4, 'CRB');");
    EXPECT_EQ(DatabaseVariables::generateSQL(HandHistoryDatabaseImport::suits_info{5, "ssdh"}),
              "INSERT INTO lookup_suits_omaha VALUES (5, 'ssdh');");
}
}
