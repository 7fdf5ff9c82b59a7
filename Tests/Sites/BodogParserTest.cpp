// The Bodog parser as tables of text in, parse events out, over fixture hands written to
// the client's grammar (the corpus holds none of this layout): headers of their own per
// hand, watched hands, limits and tournaments, posts, actions and the summary; and the
// site's folder setting and importer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Bodog/BodogHandHistory.h"
#include "Sites/Bodog/BodogInterface.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Registration comes first so that the site can be found by its id, whichever test runs first or
// alone. Feed::text hands the parser the fixture text directly; the last test leaves it out to go
// through the site's feeder.
Source bodog()
{
    ProgramSites::registerAll();
    return Source::site(BodogHandHistory::SITE_ID, Feed::text);
}

// The game text gets the date appended, so callers pass it without one. The three seated names are
// the ones the fixture actions use; an action by anybody else is an invalid player.
std::string head(const std::string& game = "Hold'em No Limit ($0.25/$0.50)", const std::string& history = "Bodog History for Hand #12345",
                 const std::string& table = "Table 'Oslo' 6-max Seat #1 is the button")
{
    return "------------------------------------------------------------\n" + history + "\n" + game +
           " - 2010-06-01 20:00:00\n" + table + "\nSeat 1: Ann ($10)\nSeat 2: Bob ($10)\nSeat 3: Cid ($10)\n";
}

// Kept apart from kHand so that a case can put further posts between the blinds and the deal.
const std::string kBlinds = "Bob: posts small blind $0.25\nCid: posts big blind $0.50\n";
// The amounts balance: Bob leaves 0.25, Cid puts in 0.50 and then 1.00, Ann 1.50, which makes the
// 3.25 she wins. Her $2 bet on the flop goes back to her and is no part of the pot. Changing one
// number here means changing the win as well.
const std::string kHand = "--- DEALING POCKETS\nAnn is dealt [Ah, Kd]\nAnn: raises $1.50\nBob: folds\nCid: calls $1.00\n"
                          "--- DEALING FLOP [2c, 3d, 4h]\nCid: checks\nAnn: bets $2\nCid: folds\n"
                          "$2 is not called, return back to Ann:\nHand #12345 ended\nAnn: wins ($3.25)\n\n";
}

TEST(BodogParser, HandsAndTheirHeaders)
{
    BodogHandHistory parser;
    // The header is accepted on the second line, so leading text does not hide it.
    EXPECT_TRUE(parser.supportsHistory("a.txt", "x\nBodog History for Hand #1\n"));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "Bovada Hand #1"));
    // The event kinds compared in a case. onError is among them without being expected, so an
    // error fails the case; kinds left out, such as onPlayerInfo, are not compared.
    const std::vector<std::string> all = {"onHandInfo", "onBlindPostSmall", "onBlindPostBig", "onActionBegin",
                                          "onPreflopAction", "onFlop", "onFlopAction", "onUncalledBet",
                                          "onActionEnd", "onWinner", "onHandEnd", "onError"};
    // From "$0.25/$0.50" at a 6-max table the limit text becomes "$0.50 NL (6 max)", built from
    // the big blind alone. A watched hand still runs through to onHandEnd, while play money,
    // recognised by the table name, gives a warning and no hand events at all. An unknown game is
    // warned about just after a header, which keeps stray text quiet. The error for a hand cut
    // short names the hand that was open, 12345, not the one that interrupts it.
    expectEvents(bodog(),
                 {
                     {"a no-limit cash hand with an uncalled bet rewritten", head() + kBlinds + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.50 NL (6 max)', '$0.50 NL (6 max)', '', 6)",
                       "onBlindPostSmall('Bob', 0.25, 0)", "onBlindPostBig('Cid', 0.5, 0)", "onActionBegin(0x80200)",
                       "onPreflopAction('Ann', raise, 1.5, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onPreflopAction('Cid', call, 1, false, -1)", "onFlop('2c', '3d', '4h', 0)",
                       "onFlopAction('Cid', check, 0, false, -1)", "onFlopAction('Ann', bet, 2, false, -1)",
                       "onFlopAction('Cid', fold, 0, false, -1)", "onUncalledBet('Ann', 2, true)", "onActionEnd()",
                       "onWinner('Ann', 3.25, false, false, -1)", "onHandEnd(0, 0, true, 0)"},
                      all},
                     {"two hands in a row", head() + kBlinds + kHand + head() + kBlinds + kHand,
                      {"onHandEnd(0, 0, true, 0)", "onHandEnd(0, 0, true, 0)"}, {"onHandEnd", "onError"}},
                     {"a watched hand is read but not to be imported",
                      head("Hold'em No Limit ($0.25/$0.50)", "Bodog History OBSERVED for Hand #12345") + kBlinds + kHand,
                      {"onShouldImport(false)", "onHandEnd(0, 0, true, 0)"}, {"onShouldImport", "onHandEnd"}},
                     {"play money", head("Hold'em No Limit ($0.25/$0.50)", "Bodog History for Hand #1",
                                         "Table 'Play Oslo' 6-max Seat #1 is the button") + kBlinds + kHand,
                      {"onWarning('{FILE}Play money hands are not supported.', false)"},
                      {"onWarning", "onHandInfo", "onPlayerInfo", "onHandEnd"}},
                     {"an unknown game after a header", "Bodog History for Hand #1\nStud Hi ($1/$2) - 2010-06-01 20:00:00\n",
                      {"onWarning('Unrecognized game type: Stud', false)"}, {"onWarning"}},
                     {"a stray line warns of nothing", "Stud Hi ($1/$2) - 2010-06-01 20:00:00\n", {}, {"onWarning"}},
                     {"a new hand inside a hand", head() + kBlinds + "--- DEALING POCKETS\nHand#2 starts\n\n",
                      {"onError('Encountered unexpected end of hand history. (Hand #12345)')"}, {"onError"}},
                 });
}

TEST(BodogParser, LimitsAndTournaments)
{
    // Pot limit "$1.00/$2.00" becomes "$2 PL (6 max)", and the hi-lo game adds "Hi/Lo" before the
    // seats. Fixed limit keeps both stakes, "$1/$2", and has no seat suffix, so its nine seats
    // show in the last argument alone. Tournament "#12-345" is reported as "12345", with the
    // buy-in ahead of the bar in the limit text. The blinds in kBlinds do not match these stakes,
    // which does not matter because onHandInfo is the one event compared.
    expectEvents(bodog(),
                 {
                     {"pot limit", head("Hold'em Pot Limit ($1.00/$2.00)") + kBlinds + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$2 PL (6 max)', '$2 PL (6 max)', '', 6)"}, {"onHandInfo"}},
                     {"fixed limit at nine seats", head("Hold'em Limit ($1.00/$2.00)", "Bodog History for Hand #1",
                                                        "Table 'Oslo' 9-max Seat #1 is the button") + kBlinds + kHand,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$1/$2', '$1/$2', '', 9)"}, {"onHandInfo"}},
                     {"hi-lo omaha", head("Omaha Hi/Lo Pot Limit ($1.00/$2.00)") + kBlinds + kHand,
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Oslo', '$2 PL Hi/Lo (6 max)', '$2 PL Hi/Lo (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"a tournament number without its sign and dash",
                      head("Hold'em Tournament #12-345 No Limit ($10+$1) ") + kBlinds + kHand,
                      {"onHandInfo('Holdem', 'Tournament', 'Oslo', '$10+$1|<> NL (6 max)', '$10+$1|<> NL (6 max)', "
                       "'12345', 6)"},
                      {"onHandInfo"}},
                 });
}

TEST(BodogParser, PostsAndActions)
{
    // Cid's post is the big blind; Ann's later big blind posts both come out as dead ones. With
    // the bet at 0.50, "raises $0.50" lifts nothing, so it gives an error and no action. An all-in
    // without an amount is a call of 0 with the all-in flag set, whereas "$10" makes it an all-in
    // of 10. Shows and mucks are read before the "ended" line but held back, so onShowdown follows
    // onActionEnd and comes before the winner; its last argument is true for a muck.
    expectEvents(bodog(),
                 {
                     {"a big blind with a dead small blind, a second big blind",
                      head() + kBlinds + "Ann: posts big blind $0.50 + dead small blind $0.25\nAnn: posts big blind $0.50\n" +
                          kHand,
                      {"onBlindPostSmall('Bob', 0.25, 0)", "onBlindPostBig('Cid', 0.5, 0)", "onBlindPostDead('Ann', 0.5)",
                       "onBlindPostDead('Ann', 0.5)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"an ante and an unreadable post", head() + "Ann: posts ante $0.05\nBob: posts something\n",
                      {"onAntePost('Ann', 0.05)", "onError('Error reading post: Bob: posts something (Hand #12345)')"},
                      {"onAntePost", "onError"}},
                     {"a raise to the current bet is refused",
                      head() + kBlinds + "--- DEALING POCKETS\nAnn: raises $0.50\n",
                      {"onError('Invalid raise amount. (Hand #12345)')"}, {"onError", "onPreflopAction"}},
                     {"an all-in without a number is a call",
                      head() + kBlinds + "--- DEALING POCKETS\nAnn: goes all-in\nBob: goes all-in $10\n",
                      {"onPreflopAction('Ann', call, 0, true, 0x4000)", "onPreflopAction('Bob', allin, 10, true, -1)"},
                      {"onPreflopAction", "onError"}},
                     {"an unknown player", head() + kBlinds + "--- DEALING POCKETS\nEve: folds\n",
                      {"onError('Invalid player: Eve (Hand #12345)')"}, {"onError"}},
                     {"show and muck lines go out at the summary's hand line",
                      head() + kBlinds + "--- DEALING POCKETS\nAnn: calls $0.50\nBob: calls $0.25\nCid: checks\n"
                                         "--- DEALING RIVER [5s]\nBob: shows [Qs, Qd]\nCid: mucks [2s, 3s]\n"
                                         "Hand #12345 ended\nBob: wins ($1.50)\n\n",
                      {"onRiver('5s', 0)", "onActionEnd()", "onShowdown('Bob', [Qs Qd], false)",
                       "onShowdown('Cid', [2s 3s], true)", "onWinner('Bob', 1.5, false, false, -1)"},
                      {"onRiver", "onActionEnd", "onShowdown", "onWinner", "onError"}},
                 });
}

TEST(BodogSite, FolderAndImporter)
{
    TestSupport::LoggedUserFolder user;
    DirectoryMonitor::inst()->init();
    // The status callback below captures the local lines by reference, so the saved services have
    // to be back in place before this function ends.
    AutoImporter::Services saved = AutoImporter::services();
    std::vector<std::string> lines;
    AutoImporter::services().status = [&](const AutoImporter::StatusEvent& event) {
        lines.push_back(event.message.utf8_string());
    };
    ProgramSites::registerAll();
    SiteInterface* site = SiteTestKit::registeredSite(BodogInterface::SITE_ID);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->getSiteAbbr().utf8_string(), "BDG");
    // Clearing the folder stores "-" in the option, and load() treats that as not configured.
    BodogInterface::handHistoryDirectory(wxString());
    EXPECT_EQ(Options::getString(BodogInterface::GROUP, "HandHistoryDirectory", "").utf8_string(), "-");
    wxString error;
    EXPECT_FALSE(site->getAutoImporter()->load(error));
    EXPECT_EQ(error.utf8_string(), "Bodog auto-importer needs to be configured.");

    TestSupport::TempDir root;
    // Neither directory level exists under the temporary root yet, so load() has to create both.
    const wxString folder = root.path() + "/Bodog/HandHistory";
    BodogInterface::handHistoryDirectory(folder);
    SmartPointer<AutoImporter> importer = site->getAutoImporter();
    ASSERT_TRUE(importer->load(error)) << error.utf8_string();
    EXPECT_TRUE(wxDirExists(folder)) << "the missing folder is made";
    // Both files are written after load() and hold the same text, so the names alone set them
    // apart: the .txt file gets a feeder and the .xml file does not.
    ASSERT_TRUE(TestSupport::writeFile(folder + "/a.txt", "x\n"));
    ASSERT_TRUE(TestSupport::writeFile(folder + "/b.xml", "x\n"));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Bodog: Found 1 files to monitor."), lines.end());
    // Stopped while the temporary folder and the status callback still exist.
    importer->stop();
    AutoImporter::services() = saved;
}

// The fixture hand reaches the builder whole with its money balanced, through the site's
// own feeder.
TEST(BodogParser, AHandIsBuiltWhole)
{
    ProgramSites::registerAll();
    const Build built = build(Source::site(BodogHandHistory::SITE_ID), head() + kBlinds + kHand, "Oslo.txt");
    // The first parse error is shown if there is one, otherwise the feeder's own error, so
    // indexing an empty error list is avoided. This must pass before the money is checked, as no
    // hand would mean nothing to balance.
    ASSERT_EQ(built.hands.size(), 1u) << (built.errors.empty() ? built.feedError : built.errors[0].text);
    // The message is evaluated only when the expectation fails, so element 0 is read just when the
    // list has one.
    EXPECT_TRUE(built.moneyFaults().empty()) << built.moneyFaults()[0];
}
