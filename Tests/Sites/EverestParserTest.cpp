// The Everest parser as tables of text in, parse events out: the header split, stakes and
// the tournament buy-ins and table sizes of "Everest.cfg", seats, blinds held for want of a
// big blind, winnerless hands and tournament places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Sites/Everest/EverestHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Sites/Everest/EverestOptions.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// The parser as the program runs it: with the sites registered, so that the table-size
// rules of the registered site apply to hands without a seat count.
Source everest()
{
    ProgramSites::registerAll();
    // The lambda builds a new parser each time it is called, so a hand left half read by one
    // parser cannot reach the next one it hands out.
    return Source::parser([] { return SmartPointer<HandHistory>(new EverestHandHistory()); });
}

// The table argument carries everything between the game number and the stakes, so a tournament
// case passes "Tourney ID: 4242, Table Rapid - 3" whole. The game number is fixed at 5, which is
// why errors raised inside a hand are expected to end in "(Hand #5)".
std::string header(const std::string& table, const std::string& stakes, const std::string& game = "No Limit Hold'em")
{
    // The parser reports this fixed time four hours later, 21:05:09 on 2009/03/14 becoming
    // 2009-03-15 01:05:09, so a change here also changes the expected onHandBegin.
    return "EverestPoker Game #5: " + table + " - " + stakes + " - " + game + " - 21:05:09 - 2009/03/14\n";
}

// Three players sit down and the text states no table size. That is why cash hands expect
// onHandInfo twice: first without a size, then with the "(6 max)" worked out for the hand.
const std::string kSeats = "Seat 1: Ann ($10.00)\nSeat 2: Bob ($20.00)\nSeat 3: Cid ($30.00)\n";
// These amounts stay the same whatever stakes the header names. The expected stake names follow
// the header alone: "$1.00/$2.00" there gives "$1/$2" although $0.05 and $0.10 are posted here.
const std::string kBlinds = "Bob posts the small blind of $0.05\nCid posts the big blind of $0.10\n";
// This has to follow the posts, because blinds still held back are released at the hole-cards
// line. The tens are written with two digits, so that "10h" must come out as "Th".
const std::string kDeal = "The button is in seat #1\n*** HOLE CARDS ***\nDealt to Ann [10h 10d]\n";
// The $0.15 is the two blinds together, 0.05 + 0.10, as nobody puts in more before the folds.
const std::string kFolds = "Ann folds\nBob folds\n*** SUMMARY ***\nCid collects $0.15\n\n";

// Points the installed data folder at a temporary one holding "Everest.cfg".
class EverestContent
{
public:
    // The old folder is read in the initializer list, before the body moves the setting. Read any
    // later, it would be the temporary folder, and the destructor would restore the wrong one.
    explicit EverestContent(const std::string& cfg)
        : m_previous(Options::getAppDirectory())
    {
        // wxPATH_MKDIR_FULL creates "Data" as well as "Config"; a plain Mkdir fails when the
        // parent folder is absent.
        wxFileName::Mkdir(m_dir.path() + "/Data/Config", 0777, wxPATH_MKDIR_FULL);
        TestSupport::writeFile(m_dir.path() + "/Data/Config/Everest.cfg", cfg);
        Options::setAppDirectory(m_dir.path());
        // Clearing comes after the file is written and the folder switched, so the next lookup
        // reads the new file and not values kept from the earlier folder.
        EverestOptions::clearCaches();
    }
    // A destructor's body runs before the members are destroyed, so the setting has left the
    // temporary folder while m_dir is still alive.
    ~EverestContent()
    {
        Options::setAppDirectory(m_previous);
        // Without this second clearing, entries such as "Rapid" could still be answered from the
        // cache in a later test.
        EverestOptions::clearCaches();
    }

private:
    TestSupport::TempDir m_dir;
    wxString m_previous;
};
}

TEST(EverestParser, HeadersAndStakes)
{
    // "Rapid=10,1,0" supplies the buy-in and fee of "$10.00+$1.00", and "Rapid=6" the six seats.
    // The table in the hand is called "Rapid - 3", so the lookup has to drop the part from the
    // hyphen on. The object must stay in scope until the cases have run.
    EverestContent content("[Everest-TourneyTables]\nRapid=10,1,0\n[Everest-ShortHandedTables]\nRapid=6\n");
    // Warnings and errors are compared too, so a case that lists none also checks that none was
    // raised. For the unknown game and the broken header, the same list shows that no hand was
    // begun.
    const std::vector<std::string> compared = {"onHandBegin", "onHandInfo", "onWarning", "onError"};
    // Each row gives a label, the text, the expected events and the event names to compare; events
    // of other names are ignored. The tournament row expects a single onHandInfo because its table
    // size is known from the start. The broken header has two " - " separators where a plain one
    // has four.
    expectEvents(everest(),
                 {
                     {"a table name holding \" - \"", header("Table Alpha - 1", "$0.05/$0.10") + kSeats + kBlinds + kDeal + kFolds,
                      {"onHandBegin('5', 2009-03-15 01:05:09, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Alpha - 1', '$0.10 NL', '$0.10 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Alpha - 1', '$0.10 NL (6 max)', '$0.10 NL', '', 0)"},
                      compared},
                     {"fixed limit keeps both blinds", header("Table Oslo", "$1.00/$2.00", "Limit Hold'em") + kSeats + kBlinds + kDeal + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$1/$2', '$1/$2', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Oslo', '$1/$2 (6 max)', '$1/$2', '', 0)"},
                      {"onHandInfo"}},
                     {"pot-limit omaha", header("Table Oslo", "$.25/$.50", "Pot Limit Omaha") + kSeats + kBlinds + kDeal + kFolds,
                      {"onHandInfo('Omaha Hi', 'Cash', 'Oslo', '$0.50 PL Hi', '$0.50 PL Hi', '', 0)",
                       "onHandInfo('Omaha Hi', 'Cash', 'Oslo', '$0.50 PL Hi (6 max)', '$0.50 PL Hi', '', 0)"},
                      {"onHandInfo"}},
                     {"play chips", header("Table Oslo", "10 SP/20 SP") + kSeats + kBlinds + kDeal + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', 'SP20 NL', 'SP20 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Oslo', 'SP20 NL (6 max)', 'SP20 NL', '', 0)"},
                      {"onHandInfo"}},
                     {"a tournament's buy-in and table size from the content file",
                      header("Tourney ID: 4242, Table Rapid - 3", "$50.00/$100.00") + kSeats + kBlinds + kDeal + kFolds,
                      {"onHandInfo('Holdem', 'Tournament', 'Rapid - 3', '$10.00+$1.00|50/100 NL (6 max)', "
                       "'$10.00+$1.00|50/100 NL (6 max)', '4242', 6)"},
                      {"onHandInfo"}},
                     {"an unknown game skips the hand", header("Table Oslo", "$1/$2", "Limit Razz") + kSeats + kBlinds,
                      {"onWarning('Unrecognized game type: Limit Razz', false)"},
                      compared},
                     {"a header without its separators",
                      "EverestPoker Game #5: Table Oslo - $1/$2 - 2009/03/14\n\n",
                      {"onError('Invalid hand history line: EverestPoker Game #5: Table Oslo - $1/$2 - 2009/03/14')"},
                      compared},
                 });
}

TEST(EverestParser, SeatsBlindsWinnersAndPlaces)
{
    // Rows that expect an error also compare the event that must not follow it, such as onHandEnd
    // after the missing winner. In the tournament row three players are seated and all three get a
    // place, so the end is reported at 3 - 1 = 2 players. In the last row the disconnected player
    // counts as a call of 0 and is not all-in, although the line says "allin".
    expectEvents(everest(),
                 {
                     {"a stack above 900000 is seated with 0; ten of hearts is Th",
                      header("Table Oslo", "$0.05/$0.10") + "Seat 1: Ann ($9,000,000.00)\nSeat 2: Bob ($20.00)\n" +
                          "Ann posts the small blind of $0.05\nBob posts the big blind of $0.10\n" + kDeal +
                          "Ann folds\n*** SUMMARY ***\nBob collects $0.10\n\n",
                      {"onPlayerInfo(1, 'Ann', 0, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
                       "onDownCards('Ann', [Th Td], true)"},
                      {"onPlayerInfo", "onDownCards"}},
                     {"a seat beyond ten is refused, never stored",
                      header("Table Oslo", "$0.05/$0.10") + "Seat 11: Ann ($10.00)\n" + kBlinds + kDeal + kFolds,
                      {"onError('Invalid seat number: Seat 11: Ann ($10.00) (Hand #5)')"},
                      {"onPlayerInfo", "onError"}},
                     {"no collects line: the big blind wins 0",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal + "Ann folds\nBob folds\n*** SUMMARY ***\n\n",
                      {"onWinner('Cid', 0, false, false, -1)", "onHandEnd(0, 0, true, 0)"},
                      {"onWinner", "onHandEnd", "onError"}},
                     {"no winner and no big blind",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + "Bob posts the small blind of $0.05\n" + kDeal +
                          "Ann folds\n*** SUMMARY ***\n\n",
                      {"onError('Encountered unexpected end of hand history (no winner defined). (Hand #5)')"},
                      {"onWinner", "onHandEnd", "onError"}},
                     // A penalty blind's second post comes before the big blind, which then
                     // is held too: posted money all the same, it reaches the hand at the
                     // hole-cards header.
                     {"dead blinds held for want of a big blind",
                      header("Table Oslo", "$0.05/$0.10") + kSeats +
                          "Bob posts the small blind of $0.10\nBob posts $0.05\nCid posts the big blind of $0.10\n" + kDeal +
                          kFolds,
                      {"onBlindPostSmall('Bob', 0.1, 0)", "onBlindPostDead('Bob', 0.05)", "onBlindPostDead('Cid', 0.1)",
                       "onActionBegin(0)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onActionBegin"}},
                     {"an ante does not use up a blind slot",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + "Ann posts the ante of $0.01\n" + kBlinds + kDeal + kFolds,
                      {"onAntePost('Ann', 0.01)", "onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onAntePost"}},
                     {"places for every seated player end the tournament one short of them",
                      header("Tourney ID: 9, Table Cup", "$10/$20") + kSeats + kBlinds + kDeal +
                          "Ann folds\nBob folds\n*** SUMMARY ***\nCid collects $0.15\nCid finished in place 1 and won "
                          "$50.00\nBob finished in place 2 and won $$0\nAnn finished in place 3 and won $$0\n\n",
                      {"onTnySumPlace('Cid', 1, 50, false, 0, false)", "onTnySumPlace('Bob', 2, 0, false, 0, false)",
                       "onTnySumPlace('Ann', 3, 0, false, 0, false)", "onTnyEndAtXPlayers(2)", "onHandEnd(0, 0, true, 0)"},
                      {"onTnySumPlace", "onTnyEndAtXPlayers", "onHandEnd"}},
                     {"actions: raises to, all-in, disconnected, uncalled",
                      header("Table Oslo", "$0.05/$0.10") + kSeats + kBlinds + kDeal +
                          "Ann raises to $1.20, and is all-in\nBob has been disconnected, and is allin\nCid calls $1.10\n"
                          "*** FLOP *** [2c 3d 4h]\n*** TURN *** [2c 3d 4h] [10s]\nCid bets $1\nUncalled bet of $1 returned to Cid\n"
                          "*** SUMMARY ***\nCid collects $2.45\n\n",
                      {"onPreflopAction('Ann', raise, 1.2, true, -1)", "onPreflopAction('Bob', call, 0, false, -1)",
                       "onPreflopAction('Cid', call, 1.1, false, -1)", "onFlop('2c', '3d', '4h', 0)", "onTurn('Ts', 0)",
                       "onTurnAction('Cid', bet, 1, false, -1)", "onUncalledBet('Cid', 1, false)"},
                      {"onPreflopAction", "onFlop", "onTurn", "onTurnAction", "onUncalledBet"}},
                 });
}

TEST(EverestParser, ContentFileLookups)
{
    // "Odd" has two of the three values on purpose, to show what a short entry yields.
    EverestContent content("[Everest-TourneyTables]\nSpeedy=5,0.5,3\nOdd=1,2\n[Everest-ShortHandedTables]\nDuel=2\n");
    // The outputs start at -1, which no check expects, so a lookup that left them untouched would
    // fail.
    double buyIn = -1;
    double fee = -1;
    int number = -1;
    EverestOptions::tourneyTables("Speedy - 45", buyIn, fee, number);
    EXPECT_NEAR(buyIn, 5, 1e-6);
    EXPECT_NEAR(fee, 0.5, 1e-6);
    EXPECT_EQ(number, 3);
    // The short entry counts as a whole: the result is 0 and 0, not its 1 and 2. As the outputs
    // still hold 5 and 0.5 from the call before, this also shows that they are reset.
    EverestOptions::tourneyTables("Odd", buyIn, fee, number);
    EXPECT_EQ(buyIn, 0);
    EXPECT_EQ(fee, 0);
    EverestOptions::tourneyTables("Missing", buyIn, fee, number);
    EXPECT_EQ(buyIn, 0);
    EXPECT_EQ(EverestOptions::tablePlayers("Duel-7"), 2);
    // A table without an entry gives 0, which callers must read as size unknown.
    EXPECT_EQ(EverestOptions::tablePlayers("Missing"), 0);
    // The key ends before the hyphen but keeps the blank in front of it. The lookup of "Speedy -
    // 45" above still finds the entry "Speedy", so that blank does not prevent a match.
    EXPECT_EQ(EverestOptions::tableKey("Speedy - 45"), "Speedy ");
}
