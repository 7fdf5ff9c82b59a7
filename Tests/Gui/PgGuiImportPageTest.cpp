// The import page against a tracker database of the test server: "Get Hands From Disk"
// stores a PokerStars file and its buttons follow the run to its end; a stop while the
// run goes; the statistics-validation question before a start; "Get Hands While
// Playing" starts the sites the user chose (and the Open Hand History site always),
// takes a hand written into the watched folder and stops again; a corpus file of each
// site read from disk lands under the site's id; sites read from disk only are left out
// of the import configuration and the site list.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <openssl/ssl.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/ffile.h>
#include <wx/button.h>
#include <wx/frame.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Import/cbiImportSites.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/ImportServices.h"
#include "Gui/Import/wpImport.h"
#include "Gui/WindowMain.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ImportStatus.h"
#include "Import/LookupServices.h"
#include "ImportPageDriver.h"
#include "PgImportPageFixture.h"
#include "Net/FakePop3.h"
#include "Net/MailBox.h"
#include "Net/NetOptions.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Entraction/EntractionOptions.h"
#include "Gui/App.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/Everest/EverestInterface.h"
#include "Sites/Everest/EverestOptions.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/Merge/MergeOptions.h"
#include "Sites/Barriere/BarriereHandHistory.h"
#include "Sites/Barriere/BarriereInterface.h"
#include "Sites/Barriere/BarriereOptions.h"
#include "Sites/Betfair/BetfairInterface.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Cereus/CereusInterface.h"
#include "Sites/Closed/EverleafHandHistory.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Sites/Boss/BossOptions.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/FullTilt/FullTiltInterface.h"
#include "Sites/FullTilt/FullTiltOptions.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/Party/PartyOptions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Revolution/CakeOptions.h"
#include "Sites/EvenBet/EvenBetOptions.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Sites/CoinPoker/CoinPokerInterface.h"
#include "Sites/Small/PokerPlanetsInterface.h"
#include "Sites/Winning/TruePokerInterface.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Sites/RunItOnce/RunItOnceInterface.h"
#include "Sites/RunItOnce/RunItOnceOptions.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/GuiFixture.h"
#include "Support/SiteCorpusImport.h"
#include "Gui/wdImportEmail.h"

using namespace ImportPageDriver;

namespace
{
// A PokerStars cash hand at the time of day given, today.
std::string starsCashHand(long handNumber, const wxDateTime& when)
{
    // Prints the time in the process's local zone with no conversion, while the text below labels
    // it ET, so the header states the true moment when the tests run in US Eastern time. Contrast
    // the Winamax builder, which converts to UTC before it formats.
    const std::string date = when.Format("%Y/%m/%d %H:%M:%S").utf8_string();
    // The amounts must add up, since the summary repeats what the actions imply. Ann raises to
    // $0.06, $0.04 of it is uncalled and goes back, so she has $0.02 in the pot; with Bob's $0.01
    // and Cy's $0.02 that makes the $0.05 she collects. Change one figure and the collected and
    // total lines have to follow. The empty lines at the end close the hand.
    return "PokerStars Hand #" + std::to_string(handNumber) + ":  Hold'em No Limit ($0.01/$0.02 USD) - " + date +
           " ET\n"
           "Table 'Alpha II' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($2 in chips)\n"
           "Seat 2: Bob ($2 in chips)\n"
           "Seat 3: Cy ($2 in chips)\n"
           "Bob: posts small blind $0.01\n"
           "Cy: posts big blind $0.02\n"
           "*** HOLE CARDS ***\n"
           "Dealt to Ann [Ah Kd]\n"
           "Ann: raises $0.04 to $0.06\n"
           "Bob: folds\n"
           "Cy: folds\n"
           "Uncalled bet ($0.04) returned to Ann\n"
           "Ann collected $0.05 from pot\n"
           "Ann: doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot $0.05 | Rake $0\n"
           "Seat 1: Ann (button) collected ($0.05)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cy (big blind) folded before Flop\n\n\n\n";
}

// A partypoker cash hand at the time of day given, today.
std::string partyCashHand(long handNumber, const wxDateTime& when)
{
    // The same number is written in the "#Game No" line and again in the history header, so it is
    // converted once and both places agree.
    const std::string number = std::to_string(handNumber);
    // Built from three pieces because the day of the month has to appear without a leading zero,
    // which the format code for the day would add. The 5th of January 2026 at noon gives "Monday,
    // January 5, 12:00:00 ET 2026". The weekday and month names come from the current locale, so
    // the text is English only under an English or C locale.
    const std::string date = (when.Format("%A, %B ") + wxString::Format("%d, ", when.GetDay()) +
                              when.Format("%H:%M:%S ET %Y"))
                                 .utf8_string();
    // Unlike the PokerStars hand, no line returns the uncalled part of the raise: Ann's win is her
    // whole $0.30 plus the blinds of $0.05 and $0.10, which is $0.45. The matched pot alone would
    // be $0.25.
    return "#Game No : " + number + "\n***** Hand History for Game " + number + " *****\n"
           "$10 USD NL Texas Hold'em - " + date + "\n"
           "Table Gibuti1 (Real Money)\n"
           "Seat 1 is the button\n"
           "Total number of players : 3\n"
           "Seat 1: Ann ( $2 USD )\n"
           "Seat 2: Bob ( $2 USD )\n"
           "Seat 3: Cy ( $2 USD )\n"
           "Bob posts small blind [$0.05 USD].\n"
           "Cy posts big blind [$0.10 USD].\n"
           "** Dealing down cards **\n"
           "Dealt to Ann [ Ah, Kd ]\n"
           "Ann raises [$0.30 USD].\n"
           "Bob folds.\n"
           "Cy folds.\n"
           "Ann does not show cards.\n"
           "Ann wins $0.45 USD\n\n\n";
}
// A Winamax cash hand at the time given (the header's time is UTC).
std::string winamaxCashHand(long handNumber, const wxDateTime& when)
{
    // ToUTC() shifts the value itself, so the plain Format() that follows prints UTC clock time
    // and the "UTC" in the format string is true whatever zone the tests run in.
    const std::string date = when.ToUTC().Format("%Y/%m/%d %H:%M:%S UTC").utf8_string();
    // Same betting as the PokerStars hand, in euros: a raise to 0.06 with 0.04 returned leaves
    // 0.02 from Ann, plus 0.01 and 0.02 from the blinds, so 0.05 is collected. The stakes are
    // written with the euro sign, so a test that imports this hand needs the currency signs loaded
    // first.
    return "Winamax Poker - CashGame - HandId: #" + std::to_string(handNumber) +
           "-1-1 - Holdem no limit (0.01\u20AC/0.02\u20AC) - " + date + "\n"
           "Table: 'Lyon' 3-max (real money) Seat #1 is the button\n"
           "Seat 1: Ann (2\u20AC)\nSeat 2: Bob (2\u20AC)\nSeat 3: Cy (2\u20AC)\n"
           "*** ANTE/BLINDS ***\nBob posts small blind 0.01\u20AC\nCy posts big blind 0.02\u20AC\n"
           "Dealt to Ann [Ah Kd]\n*** PRE-FLOP ***\nAnn raises 0.04\u20AC to 0.06\u20AC\nBob folds\nCy folds\n"
           "Uncalled bet of 0.04\u20AC returned to Ann\nAnn collected 0.05\u20AC from pot\n*** SUMMARY ***\n"
           "Total pot 0.05\u20AC | No rake\nSeat 1: Ann (button) won 0.05\u20AC\n\n";
}
} // namespace

// Follows one disk import through the three things the user sees: the confirmation box, the
// buttons while the run goes, and the buttons once it is over. The stored rows are counted last,
// because they are complete only after the page is idle again.
TEST_F(PgGuiImportPage, DiskImportStoresTheFileAndTheButtonsFollowTheRunToItsEnd)
{
    // Two hands of the same tournament with different hand numbers. The table checked at the end
    // holds one row for each hand, not for each tournament, so the expected count is 2.
    files = {write("stars.txt", ImportManualTests::starsTourneyHand(900001, "3100001", "$1+$0.10") +
                                    ImportManualTests::starsTourneyHand(900002, "3100001", "$1+$0.10"))};
    click(page->getDiskButton());
    EXPECT_EQ(boxes.size(), 1u) << "the import confirmation";
    EXPECT_NE(boxes.front().find("Import Confirmation"), std::string::npos);
    // The states come in a fixed order: while playing, disk, e-mail. Each entry is the button's
    // label, a slash, and on or off. The button that started the run turns into the stop button,
    // and the other two are disabled.
    const std::vector<std::string> running = {"Get Hands While Playing/off", "Stop Getting Hands/on",
                                              "Get Hands From Email/off"};
    // The run may already be over and its end on the way to the GUI thread.
    EXPECT_TRUE(buttonStates(page) == running || ImportManual::m_inst.running.load() == 0);
    // The import works apart from the GUI thread, so the test has to let events run until its end
    // has been reported. Counting rows before this point could see a half-finished run.
    ASSERT_TRUE(idleAgain()) << "the end of the import returns the buttons to idle";
    // This is an absolute count, not a difference, so the test relies on starting with no
    // tournament hands in the database.
    EXPECT_EQ(count("tourney_hand_summary"), 2);
}

// One corpus file of each site through "Get Hands From Disk": every hand its headers count
// is stored under the site's id.
TEST_F(PgGuiImportPage, DiskImportOfACorpusFileOfEachSiteStoresItUnderTheSiteId)
{
    // The corpus is not part of the fixture: its folder comes from the environment. Without it the
    // test is skipped rather than failed, so a green run on such a machine says nothing about
    // these sites.
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    // One line of the table below: which corpus file to import, how to count its hands
    // independently of the importer, and where and under which id the result must appear.
    struct Row
    {
        // Used as the trace label and as the name of the copied file, so it has to be valid in a
        // file name.
        const char* site;
        int siteId;
        const char* file;   // relative to the corpus folder
        const char* header; // how a hand's first line begins
        const char* table;  // where its hands are stored
    };
    // The last column has to match the kind of file: tournament files land in tourney_hand_summary
    // and cash files in cash_hand_summary, and a wrong table would make the difference 0. The
    // PokerMaster and PokerBros files lie in the PokerStars folder of the corpus, yet their header
    // lines name the club, and the hands must go under the club's own id.
    const Row rows[] = {
        {"PokerStars", PokerStarsHandHistory::SITE_ID, "fpdb/tour/Stars/Flop/NLHE-FPP-MTT-1r-201005.AllinLotsRebuy.txt",
         "PokerStars Game #", "tourney_hand_summary"},
        {"GGPoker", GGPokerInterface::SITE_ID, "fpdb/tour/GGPoker/Flop/PLO-6max-MTT-USD-1k-202006.txt", "Poker Hand #",
         "tourney_hand_summary"},
        {"partypoker", PartyInterface::SITE_ID, "fpdb/cash/PartyPoker/Flop/NLHE-6max-USD-0.02-0.04-201303.extra.spaces.txt",
         "***** Hand History for Game", "cash_hand_summary"},
        {"Merge", MergeInterface::SITE_ID, "fpdb/cash/Merge/Flop/PLO-6max-USD-0.10-0.20.20110428.xml", "<game id=",
         "cash_hand_summary"},
        {"Winamax", WinamaxInterface::SITE_ID, "fpdb/cash/Winamax/Flop/NLHE-2max-EUR-2-4-201704.go.fast.txt",
         "Winamax Poker - ", "cash_hand_summary"},
        {"iPoker", iPokerInterface::SITE_ID, "fpdb/cash/iPoker/Flop/PLO-USD-100.00-200.00-201307.archive.txt",
         "<game gamecode=", "cash_hand_summary"},
        {"IGT Poker Network", EntractionInterface::SITE_ID, "fpdb/cash/Entraction/Flop/PLO-6max-EUR-0.50-1-201107.SBBB.example.txt",
         "Game # ", "cash_hand_summary"},
        {"Everest", EverestInterface::SITE_ID, "fpdb/cash/Everest/Flop/PLO-EUR-5-10-Unknown-Sample.txt", "<HAND ",
         "cash_hand_summary"},
        {"Winning Poker Network", TruePokerInterface::SITE_ID,
         "fpdb/cash/Winning/Flop/NLHE-9max-play-5.00-10.00-201608.HH00000000 G0.txt", "Game started at:",
         "cash_hand_summary"},
        {"Revolution", CakeInterface::SITE_ID, "fpdb/cash/Cake/Flop/LHE-6max-USD-3.00-6.00-201207.datetime.dashes.txt",
         "Hand#", "cash_hand_summary"},
        {"GTECH G2 (Boss)", BossInterface::SITE_ID, "fpdb/cash/Boss/Flop/NLHE-SEK-2.00-4.00-201307.add.call.txt",
         "<HISTORY ", "cash_hand_summary"},
        {"Ignition", BovadaInterface::SITE_ID,
         "fpdb/tour/Bovada/Flop/NLHE-6max-USD-STT - Hyper Turbo (500 Chips) - $25-$1.25 - 201706.txt", "Ignition Hand #",
         "tourney_hand_summary"},
        {"Betfair", BetfairInterface::SITE_ID, "fpdb/cash/Betfair/Flop/PLO-6max-USD-0.05-0.10-200909.All.in.river.splitpot.txt",
         "***** Betfair Poker Hand History", "cash_hand_summary"},
        {"Cereus Network", CereusInterface::SITE_ID, "fpdb/cash/Absolute/Flop/NLHE-USD-0.50-1.00-200912.postboth.txt",
         "Stage #", "cash_hand_summary"},
        {"Everleaf", EverleafHandHistory::SITE_ID, "fpdb/cash/Everleaf/Flop/NLHE-6max-USD-0.05-0.10-29Aug2010.txt",
         "Everleaf Gaming Game #", "cash_hand_summary"},
        {"PKR", PKRHandHistory::SITE_ID, "fpdb/tour/PKR/Flop/NLHE-USD-MTT-201205.txt", "Starting Hand #",
         "tourney_hand_summary"},
        {"888 Poker", PacificInterface::SITE_ID, "fpdb/cash/PacificPoker/Flop/888-FLH-USD-0.02-0.04.txt",
         "***** Cassava Hand History for Game", "cash_hand_summary"},
        {"Full Tilt", FullTiltInterface::SITE_ID, "fpdb/cash/FTP/Flop/NLHE-USD-0.05-0.10-201006.Player.sitting.out.but.acting.txt",
         "Full Tilt Poker Game #", "cash_hand_summary"},
        {"PokerMaster", PokerMasterInterface::SITE_ID,
         "fpdb/cash/Stars/Flop/NLHE-9-max-USD-2.00-4.00-201901.PokerMaster.w.Straddle.txt", "PokerMaster Hand #",
         "cash_hand_summary"},
        {"PokerBros", PokerBrosInterface::SITE_ID, "fpdb/cash/Stars/Flop/NLHE-6max-USD-0.50-1.00-202103.PokerBros.txt",
         "PokerBros Hand #", "cash_hand_summary"},
    };
    // The 888 brand list as the content updater installs it at start.
    PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg");
    // The currency signs as the program's start fills them (the euro of the Winamax hands).
    CurrencyManager::m_inst.init();
    for (const Row& row : rows)
    {
        // Adds the site's name to any failure inside this round; without it a failed count would
        // not tell which of the files caused it.
        SCOPED_TRACE(row.site);
        // A copy in the test's folder: the import may archive what it read.
        const std::string bytes = TestSupport::readFile(TestSupport::corpusDir() + "/" + row.file);
        ASSERT_FALSE(bytes.empty()) << row.file;
        // The expected number comes from counting header lines in the decoded text, not from the
        // importer, so a hand that the importer drops shows up as a difference.
        const int hands = SiteCorpusImport::countHands(SiteCorpusImport::decodeFile(bytes), {row.header});
        // Guards the comparison at the end of the round. If the header text matched nothing, the
        // expected count would be 0, and an import that stored nothing would pass.
        ASSERT_GT(hands, 0);
        // Every copy is named after the site with ".txt", also where the corpus file is XML, as
        // for Merge. The import therefore has to recognise the site without help from the original
        // name or extension.
        files = {write(wxString(row.site) + ".txt", bytes)};
        // Starts with a blank and "FROM" because it is glued onto "SELECT count(*)" both before
        // and after the import; sharing it keeps the two counts on the same rows.
        const std::string where = std::string(" FROM ") + row.table + " WHERE id_site = " + std::to_string(row.siteId);
        // The check is on growth, not on the total, so rows that were already stored under this id
        // do not disturb it. If 3 hands were there and the file holds 5, the later count must be
        // 8.
        const int before = std::stoi(scalar("SELECT count(*)" + where));
        click(page->getDiskButton());
        // An assertion and not an expectation, because the next round clicks the same button.
        // During a run that click asks for a stop instead of starting the next file.
        ASSERT_TRUE(idleAgain());
        EXPECT_EQ(std::stoi(scalar("SELECT count(*)" + where)) - before, hands);
    }
}

// A site read from disk only (GGPoker) is registered, yet neither the import configuration
// nor the site list of the import page offers it.
TEST_F(PgGuiImportPage, SitesReadFromDiskOnlyAreLeftOutOfTheConfigurationAndTheSiteList)
{
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    SiteInterface* gg = sites.getInterfaceFromID(GGPokerInterface::SITE_ID);
    ASSERT_NE(gg, nullptr) << "GGPoker is registered";
    EXPECT_FALSE(gg->supportsAutoImport());
    // The lists of the dialog and of the import page address a site by its index in the interface
    // manager, not by its site id, so the index of GGPoker is looked up here. It starts at -1 so
    // that the assertion after the loop can tell "not found" from index 0.
    int row = -1;
    for (int i = 0; i < sites.getInterfaceCount(false); ++i)
        if (sites.getInterface(i) == gg)
            row = i;
    ASSERT_GE(row, 0);

    // Set by the queued function below. Without it the test would pass even if the function had
    // never run and nothing had been looked at.
    bool checked = false;
    {
        wdImportConfig dialog(m_frame);
        // Queued before ShowModal(), which does not return until the dialog is closed. The
        // dialog's own event loop then runs the function, and its EndModal() call is what lets
        // ShowModal() return. The captures by reference are valid because the dialog and the flag
        // both outlive that loop.
        wxTheApp->CallAfter([&] {
            EXPECT_FALSE(dialog.lstSites->getGrid()->isShownRowID(row)) << "not in the configuration's site list";
            // The counter-check: the hidden row means something only if its neighbour is visible,
            // otherwise an empty list would pass. It also ties the test to the order of
            // registration, since the site after GGPoker has to be one that the list offers.
            // Registering another disk-only site there would break this line.
            EXPECT_TRUE(dialog.lstSites->getGrid()->isShownRowID(row + 1)) << "the next site is";
            // The dialog may keep an entry for the site, so the loop does not demand that it is
            // missing. What counts is that such an entry has no page.
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
            {
                if (entry.siteId == GGPokerInterface::SITE_ID)
                {
                    EXPECT_EQ(entry.page, nullptr) << "no configuration page";
                }
            }
            // Hiding the row is not enough if the dialog still opens with that site selected, so
            // the selection is checked as well.
            EXPECT_NE(dialog.lstSites->getActiveSiteId(), GGPokerInterface::SITE_ID);
            checked = true;
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    EXPECT_TRUE(checked);

    // Created on the heap with the main frame as parent, as wxWidgets expects of child windows.
    // Being no dialog, it needs no event loop: its list can be examined right after construction,
    // and Destroy() at the end takes it out of the frame.
    auto* item = new cbiImportSites(m_frame, wxID_ANY);
    EXPECT_EQ(item->getName(), "Poker Sites & Networks");
    EXPECT_FALSE(item->getSiteList()->getGrid()->isShownRowID(row));
    EXPECT_NE(item->getSiteList()->getActiveSiteId(), GGPokerInterface::SITE_ID);
    item->Destroy();
}

// Presses the disk button twice: the first click starts the run, the second one asks it to stop.
// The file has to be large enough for the second click to arrive while hands are still being
// stored.
TEST_F(PgGuiImportPage, StopWhileTheRunGoesThenIdleAtItsEnd)
{
    std::string text;
    // Numbers run from 910000 to 910399, all different and all in one tournament, so a full run
    // would store 400 rows and any smaller count shows that the stop took effect.
    for (int i = 0; i < 400; ++i)
        text += ImportManualTests::starsTourneyHand(910000 + i, "3200001", "$1+$0.10");
    files = {write("many.txt", text)};
    click(page->getDiskButton());
    // Index 1 is the disk button. This has to hold before the second click: with the button still
    // idle, that click would start another import instead of stopping this one.
    ASSERT_EQ(buttonStates(page)[1], "Stop Getting Hands/on");
    click(page->getDiskButton());
    EXPECT_FALSE(page->getDiskButton()->IsEnabled()) << "a stop asked keeps the button disabled until the end";
    // The bell is the page's answer to a press it cannot act on, as the while-playing test shows;
    // a stop request must not be taken for one.
    EXPECT_EQ(bells, 0);
    ASSERT_TRUE(idleAgain());
    // Only an upper bound is checked, because how many hands get in before the stop depends on
    // timing.
    EXPECT_LT(count("tourney_hand_summary"), 400) << "the run stopped early";
}

// With the database marked for statistics validation, each start first asks the user. Answering no
// must end both the disk import and the automatic import before anything else happens.
TEST_F(PgGuiImportPage, ARefusedStatisticsValidationStopsBothStarts)
{
    // The mark is stored as a setting of the active database, which is why the test has to write
    // it back to "N" at its end.
    ConnectionManager::inst()->setSetting(ConnectionManager::inst()->getActiveDatabase(), "validate_stats", "Y");
    // Answers are looked up by the caption of the message box, so this applies to both times the
    // question is asked.
    answers["Validate Statistics?"] = wxNO;
    click(page->getDiskButton());
    click(page->getWhilePlayingButton());
    // Two boxes for each click: the question, then the failure message after the refusal. The
    // entries 0 and 2 are the questions and 1 and 3 the failures. It is an assertion because the
    // loop below indexes up to 3.
    ASSERT_EQ(boxes.size(), 4u);
    for (int i : {0, 2})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i], "Validate Statistics?: Velvane has experienced issues updating the cache and needs to "
                            "validate stats to determine the cause.\n\nThis may take some time.  Would you like to do "
                            "this now?");
        EXPECT_EQ(boxes[i + 1], "Failed to Validate Statistics: Velvane cannot import hands until the statistic "
                                "validation process has completed.");
    }
    // The refusal has to come before the page asks where to import from. A count above 0 would
    // mean the user had to pick files for an import that cannot run.
    EXPECT_EQ(sourceAsked, 0) << "nothing after the refusal";
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_EQ(buttonStates(page), kIdle);
    ConnectionManager::inst()->setSetting(ConnectionManager::inst()->getActiveDatabase(), "validate_stats", "N");
}

// The widest of the automatic-import tests: it checks which sites start, how the page behaves
// while running, that a new file's hand reaches the status display, and that the same button ends
// it all. The per-site tests below check the stored rows instead of the status signal.
TEST_F(PgGuiImportPage, WhilePlayingStartsTheChosenSitesTakesAHandAndStops)
{
    TestSupport::TempDir watched;
    // This option is written directly as text, the folder followed by a semicolon, whereas most
    // other sites here take an array of folders through their own option function.
    Options::setString("Site.PokerStars", "HandHistoryDirectory", watched.path() + ";");
    // One id is chosen and two are explicitly refused, so the outcome does not hang on defaults or
    // on what was saved before. The log checks below show the effect: PokerStars starts and
    // PokerStars India does not.
    ImportOptions::autoStart(100, true);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    int hands = 0;
    SlotContainer slots;
    // A slot needs an object and a member function, so this small struct wraps the plain counter.
    // It holds a pointer, so the increments arrive in the local variable that the wait below
    // watches.
    struct Counter
    {
        int* count;
        void hand() { ++*count; }
    } counter{&hands};
    vnImportStatus* status = page->getImportStatus();
    // Connected before the import starts, so that no hand can be reported before someone counts
    // it.
    slots.addSlot(status->signal_hand.connect(new Slot_0_MemFunc<Counter>(&status->signal_hand, &counter, &Counter::hand)));

    click(page->getWhilePlayingButton());
    EXPECT_EQ(buttonStates(page), (std::vector<std::string>{"Stop Getting Hands/on", "Get Hands From Disk/off",
                                                             "Get Hands From Email/off"}));
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    // A copy of the log taken right after the click. Sites that started later would be missing
    // from it, so the checks below also require that the starts are logged by the time the click
    // returns.
    const std::vector<wxString> lines = logged("wpImport");
    // Compares whole log lines. That matters here, because "PokerStars" is the beginning of
    // "PokerStars India"; a search for part of a line could take one site for the other.
    auto started = [&](const wxString& site) {
        return std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: " + site) != lines.end();
    };
    EXPECT_TRUE(started("PokerStars"));
    EXPECT_TRUE(started("Standardized")) << "the Open Hand History site always starts";
    EXPECT_FALSE(started("PokerStars India")) << "not chosen";

    wxString message, caption;
    EXPECT_TRUE(page->canClose(message, caption)) << "the main window asks about a running automatic import itself";

    // Pressed while it runs from elsewhere: only the bell.
    page->getWhilePlayingButton()->SetLabel(wpImport::kWhilePlaying);
    // The label has just been set back to the start text while the import is still active, which
    // is how the page looks when something else has started the import. The press must neither
    // start a second import nor stop the first.
    click(page->getWhilePlayingButton());
    EXPECT_EQ(bells, 1);
    // Puts the stop label back, because the last click of the test is meant as a stop and the page
    // has to see the button in that state.
    page->getWhilePlayingButton()->SetLabel(wpImport::kStop);

    // Lets the import settle before the file appears, so the hand arrives as a new file in a
    // folder that is already being followed, not as one found at the start.
    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("HH20240115 Alpha II.txt"),
                                       starsCashHand(920001, wxDateTime::Now())));
    // Ends as soon as the counter moves; the large limit is spent only on failure. It has to pump
    // events rather than sleep, because the signal reaches the counter through the running
    // program.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return hands >= 1; }, 20000)) << "the hand reached the status log";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    // The import is inactive as soon as the click returns, but the buttons may change a little
    // later through queued events, hence a wait and not a direct comparison.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// "Get Hands While Playing" with partypoker chosen: a hand the client writes into its
// watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithPartypokerChosenTakesAHandFromItsFolder)
{
    // The folder is new and empty, so whatever is imported from it was written by this test.
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    PartyOptions::handHistoryDirectories(folders);
    // The saved choices are set one by one, since they are options that may still hold what an
    // earlier test chose. The partypoker test does not clear its own choice when it ends, which is
    // why the later tests switch that site off themselves.
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(PartyInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(PartyInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    // The log uses the interface's own name, "PartyGaming", not the "partypoker" shown elsewhere,
    // so the expected line differs from the label in the corpus table.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: PartyGaming"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: PokerStars"), lines.end())
        << "not chosen";

    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("Gibuti1_12345.txt"), partyCashHand(930001, wxDateTime::Now())));
    // Each check runs a query, so this waits for the stored row itself and not just for a signal
    // that the hand was read. That proves the whole way from the folder to the database, including
    // the site id in the condition.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under partypoker";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// A Barriere cash hand played now (its header's time with its zone).
std::string barriereCashHand(long handNumber)
{
    // The zone argument makes Format() convert to UTC, which matches the "+00:00" written after
    // the time. Leaving the argument out would shift the hand by the local offset.
    const std::string when = wxDateTime::Now().Format("%Y/%m/%d %H:%M:%S", wxDateTime::UTC).utf8_string();
    // Tabs separate the table, the stakes, the game and the time in the header, while the rest of
    // the hand is plain lines. Bob collects $0.04 and not $0.07: only $0.02 of his $0.05 blind was
    // matched by Ann, and the unmatched $0.03 is not written anywhere.
    return std::string(BarriereHandHistory::BRAND) + " Game #" + std::to_string(handNumber) +
           ": Table Paris\t$0.02/$0.05\t6 Handed Hold'em No Limit\t" + when + " +00:00\n"
           "Seat #1: Ann ($5)\nSeat #2: Bob ($5)\nSeat #3: Cid ($5)\nThe button is in seat #3\n"
           "Ann posts the small blind of $0.02\nBob posts the big blind of $0.05\n*** HOLE CARDS ***\n"
           "Dealt to Bob [Ah Kd]\nCid folds\nAnn folds\n*** SUMMARY ***\nTotal pots $0.04 | Rake $0\n"
           "Bob collects $0.04\n\n\n";
}

// "Get Hands While Playing" with Barriere chosen: a hand the client writes into its
// watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithBarriereChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    // The option must be in place before the click, because the start of the automatic import is
    // when the chosen site begins to follow its folder.
    BarriereOptions::handHistoryDirectories(folders);
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(PartyInterface::SITE_ID, false);
    ImportOptions::autoStart(BarriereInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(BarriereInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("Paris.txt"), barriereCashHand(940001)));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under Barriere";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    // Clears the choice again, so that this site does not start along with the one a later test is
    // about.
    ImportOptions::autoStart(BarriereInterface::SITE_ID, false);
}

// A Full Tilt cash hand played now (the client writes Eastern Time).
std::string fullTiltCashHand(long handNumber)
{
    // Local time under an ET label, so it is right in a process that runs in US Eastern time. The
    // time comes before the date here, the reverse of the PokerStars header.
    const std::string when = wxDateTime::Now().Format("%H:%M:%S ET - %Y/%m/%d").utf8_string();
    // Cid's blind of $0.10 is matched by Bob's $0.05 only, so $0.05 goes back and the pot is $0.05
    // from each of the two, $0.10 in all. The winner line, the total and the seat line all have to
    // carry that figure.
    return "Full Tilt Poker Game #" + std::to_string(handNumber) + ": Table Aurora (6 max) - $0.05/$0.10 - "
           "No Limit Hold'em - " + when + "\n"
           "Seat 1: Ann ($5)\nSeat 2: Bob ($5)\nSeat 3: Cid ($5)\n"
           "Bob posts the small blind of $0.05\nCid posts the big blind of $0.10\nThe button is in seat #1\n"
           "*** HOLE CARDS ***\nDealt to Ann [Ah Kd]\nAnn folds\nBob folds\n"
           "Uncalled bet of $0.05 returned to Cid\nCid mucks\nCid wins the pot ($0.10)\n*** SUMMARY ***\n"
           "Total pot $0.10 | Rake $0\nSeat 1: Ann (button) didn't bet (folded)\n"
           "Seat 2: Bob (small blind) folded before the Flop\nSeat 3: Cid (big blind) collected ($0.10), mucked\n\n\n";
}

// "Get Hands While Playing" with Full Tilt chosen: a hand the client writes into its
// hand-history folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithFullTiltChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    // This site takes a single folder as a string, not an array. The test empties it at the end,
    // because the temporary folder does not outlive the test.
    FullTiltOptions::handHistoryDirectory(watched.path());
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(PartyInterface::SITE_ID, false);
    ImportOptions::autoStart(FullTiltInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(FullTiltInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("FT20260101 Aurora (6 max).txt"), fullTiltCashHand(940101)));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under Full Tilt";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    ImportOptions::autoStart(FullTiltInterface::SITE_ID, false);
    FullTiltOptions::handHistoryDirectory(wxString());
}

// An 888 cash hand played now.
std::string pacificCashHand(long handNumber)
{
    const std::string number = std::to_string(handNumber);
    // The day comes first and blanks separate the parts, as in "05 01 2026 12:00:00". Each part
    // has a fixed width, so two calls with the same number give texts of equal length even when
    // the clock has moved on.
    const std::string date = wxDateTime::Now().Format("%d %m %Y %H:%M:%S").utf8_string();
    // Ann raises to $0.30 and collects $0.25: $0.10 of her own, Cy's $0.10 and Bob's $0.05. The
    // uncalled $0.20 is left out without a line that returns it, unlike the partypoker hand, where
    // it is counted into the win.
    return "#Game No : " + number + "\n***** 888poker Hand History for Game " + number + " *****\n"
           "$0.05/$0.10 Blinds No Limit Holdem - *** " + date + "\n"
           "Table Lisbon 6 Max (Real Money)\n"
           "Seat 1 is the button\n"
           "Total number of players : 3\n"
           "Seat 1: Ann ( $10 )\n"
           "Seat 2: Bob ( $10 )\n"
           "Seat 3: Cy ( $10 )\n"
           "Bob posts small blind [$0.05]\n"
           "Cy posts big blind [$0.10]\n"
           "** Dealing down cards **\n"
           "Dealt to Ann [ Ah, Kd ]\n"
           "Ann raises [$0.30]\n"
           "Bob folds\n"
           "Cy folds\n"
           "** Summary **\n"
           "Ann did not show his hand\n"
           "Ann collected [ $0.25 ]\n\n";
}

// "Get Hands While Playing" with 888 chosen: a hand appended to a file of its watched folder
// is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWith888ChosenTakesAHandAppendedToAWatchedFile)
{
    // The brand list is read from the source tree, not from an installed copy, so the test works
    // before any content update has run.
    PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg");
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    PacificOptions::handHistoryDirectories(folders);
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(PartyInterface::SITE_ID, false);
    ImportOptions::autoStart(PacificInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(PacificInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));
    const wxString file = watched.file("888poker20261229 Lisbon 6 Max $0.05-$0.10 No Limit Holdem.txt");
    // Written before the start on purpose. This test covers two cases: a file that already lies in
    // the folder when the import begins, and the same file growing while it is followed.
    ASSERT_TRUE(TestSupport::writeFile(file, pacificCashHand(970001)));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: Pacific Poker"), lines.end());

    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the file's first hand was stored under 888";
    // Writes the whole text again with a second hand at its end. The first hand is built anew and
    // may carry a later time, but its length is unchanged, so to a reader that remembers its place
    // the file has simply grown by one hand.
    ASSERT_TRUE(TestSupport::writeFile(file, pacificCashHand(970001) + pacificCashHand(970002)));
    // The count must pass before + 1: the first hand alone satisfies the earlier wait, so only a
    // second row can end this one.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before + 1; }, 20000))
        << "the appended hand was stored too";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    ImportOptions::autoStart(PacificInterface::SITE_ID, false);
}

// One GTECH G2 session record of a heads-up cash hand played now.
std::string bossRecord(long id)
{
    // The record carries its time as seconds since 1970, which has no zone, so no conversion is
    // needed.
    const std::string now = std::to_string(static_cast<long long>(wxDateTime::Now().GetTicks()));
    // Ann raises after her small blind and Bob folds, so only his $0.10 is matched and the pot is
    // 0.10 + 0.10 = 0.20, which the RESULT line gives to Ann. The SESSION attribute names the file
    // the test writes the record to. The closing HISTORY tag is the last thing written, which the
    // two-step test below relies on.
    return "<HISTORY ID=\"" + std::to_string(id) + "\" SESSION=\"session1.xml\" TABLE=\"Table Oslo\" GAME=\"GAME_THM\" "
           "GAMETYPE=\"GAMETYPE_REAL\" GAMEKIND=\"GAMEKIND_CASH\" TABLECURRENCY=\"USD\" LIMIT=\"NL\" "
           "STAKES=\"0.05/0.10\" DATE=\"" + now + "\">\n"
           "<PLAYER NAME=\"Ann\" SEAT=\"1\" AMOUNT=\"2.00\"></PLAYER>\n"
           "<PLAYER NAME=\"Bob\" SEAT=\"2\" AMOUNT=\"2.00\"></PLAYER>\n"
           "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Ann\" KIND=\"HAND_SB\" VALUE=\"0.05\"></ACTION>\n"
           "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Bob\" KIND=\"HAND_BB\" VALUE=\"0.10\"></ACTION>\n"
           "<ACTION TYPE=\"HAND_DEAL\" PLAYER=\"Bob\"><CARD LINK=\"b\"></CARD></ACTION>\n"
           "<ACTION TYPE=\"HAND_DEAL\" PLAYER=\"Ann\"><CARD LINK=\"0\"></CARD><CARD LINK=\"12\"></CARD></ACTION>\n"
           "<ACTION TYPE=\"ACTION_RAISE\" PLAYER=\"Ann\" VALUE=\"0.25\"></ACTION>\n"
           "<ACTION TYPE=\"ACTION_FOLD\" PLAYER=\"Bob\"></ACTION>\n"
           "<SHOWDOWN NAME=\"HAND_SHOWDOWN\" POT=\"0.20\" RAKE=\"0.00\">\n"
           "<RESULT PLAYER=\"Ann\" WIN=\"0.20\"></RESULT>\n<RESULT PLAYER=\"Bob\" WIN=\"0.00\"></RESULT>"
           "</SHOWDOWN></HISTORY>\n";
}

// "Get Hands While Playing" with GTECH G2 (Boss) chosen: a record the client appends to a
// watched session file is stored, also when the client writes it in two steps.
TEST_F(PgGuiImportPage, WhilePlayingWithBossChosenTakesARecordAppendedToASessionFile)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    BossOptions::handHistoryDirectories(folders);
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(BossInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(BossInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));
    const wxString session = watched.file("session1.xml");
    // The root element is opened and not closed, as in a session still being played. New records
    // can therefore be put at the end without touching what was written before.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n";
    // Kept in a variable because the record contains the current time. The later writes repeat it,
    // and building it again could change bytes that have already been read.
    const std::string first = bossRecord(4101);
    ASSERT_TRUE(TestSupport::writeFile(session, head + first));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: Boss Media"), lines.end());
    // Exactly one more row. The record was complete before the import began, so it must be picked
    // up from the existing file without any further write.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) == before + 1; }, 20000))
        << "the record already in the file";

    // The next record arrives in two writes; its first half alone stores nothing.
    const std::string next = bossRecord(4102);
    // The cut lies just before Bob's fold. The first part thus holds the header, the players, the
    // cards and the raise, but neither a result nor the closing tag: a record that looks usable at
    // its start and is still incomplete.
    const size_t half = next.find("<ACTION TYPE=\"ACTION_FOLD\"");
    ASSERT_TRUE(TestSupport::writeFile(session, head + first + next.substr(0, half)));
    // Gives the import time to read the incomplete record before the rest arrives. Without the
    // pause both writes could be seen as one, and the case under test would not occur.
    GuiFixture::pumpEvents(1500);
    // The text of the first part is unchanged and the remainder follows it, so the record is
    // completed in place.
    ASSERT_TRUE(TestSupport::writeFile(session, head + first + next));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) == before + 2; }, 20000))
        << "the appended record was stored";
    // The wait above stops at the first moment the count is right. A little more time and a second
    // exact check catch a row that comes late, such as the same record stored twice.
    GuiFixture::pumpEvents(500);
    EXPECT_EQ(std::stoi(scalar("SELECT count(*)" + where)), before + 2);

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// One Merge game record of a cash table of 2011 (the network's winners count the uncalled
// bet in, as its records of that time do).
std::string mergeRecord(long id)
{
    // Fourteen digits, year to second, the last two being 10 plus the id: record 1 starts at
    // 20110507140711 and record 2 one second later. Ids from 0 to 49 keep the seconds valid, and
    // larger ones would give an impossible time.
    const std::string start = "201105071407" + std::to_string(10 + id);
    const std::string game = "77-" + std::to_string(id);
    // The dealer sits in seat 3, so the blinds fall to seat 4 and then, round the table, to seat
    // 1. Both others fold and Ann is paid $0.06, the small blind of $0.02 plus her own full $0.04.
    // Counted without the uncalled part it would be $0.04. The game id stands both in its own
    // attribute and inside the data attribute, so it is built once.
    return "<game id=\"" + game + "\" starttime=\"" + start + "\" numholecards=\"2\" gametype=\"2\" realmoney=\"true\" "
           "data=\"x|Santiago (77)|77|" + game + "|false\">\n<players dealer=\"3\">\n"
           "<player seat=\"1\" nickname=\"Ann\" balance=\"$5.00\" dealtin=\"true\" />\n"
           "<player seat=\"3\" nickname=\"Hero\" balance=\"$2.00\" dealtin=\"true\" />\n"
           "<player seat=\"4\" nickname=\"Cid\" balance=\"$4.00\" dealtin=\"true\" />\n</players>\n"
           "<round id=\"BLINDS\" sequence=\"1\">\n<event type=\"SMALL_BLIND\" player=\"4\" amount=\"0.02\"/>\n"
           "<event type=\"BIG_BLIND\" player=\"1\" amount=\"0.04\"/>\n</round>\n"
           "<round id=\"PREFLOP\" sequence=\"2\">\n<event type=\"FOLD\" player=\"3\"/>\n"
           "<event type=\"FOLD\" player=\"4\"/>\n<cards type=\"HOLE\" cards=\"Ac,6d\" player=\"3\" hand=\"x\"/>\n</round>\n"
           "<round id=\"END_OF_FOLDED_GAME\" sequence=\"3\">\n<winner amount=\"0.06\" uncalled=\"false\" player=\"1\"/>\n"
           "</round>\n</game>\n";
}

// "Get Hands While Playing" with Merge chosen: a game record the client appends to a
// watched XML file is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithMergeChosenTakesARecordAppendedToAnXmlFile)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    MergeOptions::handHistoryDirectories(folders);
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(200, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(MergeInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(MergeInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: Merge"), lines.end());

    GuiFixture::pumpEvents(300);
    const wxString path = watched.file("Santiago (77).xml");
    // Stands once at the top of the file and states the stakes, which the game records themselves
    // do not carry. The appended record therefore has no stakes of its own, and the import has to
    // know them from the start of the file.
    const std::string description = "<description type=\"Holdem\" stakes=\"No Limit ($0.02/$0.04)\"/>\n";
    ASSERT_TRUE(TestSupport::writeFile(path, description + mergeRecord(1)));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the first record was stored under Merge";
    {
        // Appended as the client does, to the file being followed.
        wxFFile file(path, "ab");
        // Opened for appending in binary mode, so the bytes already there stay as they are and no
        // line ends are changed. The enclosing block closes the file before the wait begins, which
        // makes sure that the whole record has left the buffer.
        const std::string more = mergeRecord(2);
        ASSERT_TRUE(file.Write(more.data(), more.size()) == more.size());
    }
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before + 1; }, 20000))
        << "the appended record was stored";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// "Get Hands While Playing" with Winamax chosen: a hand the client writes into its watched
// folder is stored under the site's id; the table API client and the GoFast grabber start
// and stop with the run.
TEST_F(PgGuiImportPage, WhilePlayingWithWinamaxChosenTakesAHandFromItsFolder)
{
    // The euro sign in the hand is resolved through the currency list, which the program fills at
    // its start and a test has to fill itself.
    CurrencyManager::m_inst.init();
    // Two separate folders: one stands for the installed client and stays empty, the other
    // receives the hand histories.
    TestSupport::TempDir client;
    TestSupport::TempDir watched;
    Options::setString(WinamaxOptions::GROUP, "ClientFolder", client.path());
    Array<wxString> folders;
    folders.add(watched.path());
    WinamaxOptions::handHistoryDirectories(folders);
    for (int id : {100, 110, 3000, static_cast<int>(PartyInterface::SITE_ID)})
        ImportOptions::autoStart(id, false);
    ImportOptions::autoStart(WinamaxInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(WinamaxInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: Winamax"), lines.end());

    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("20260101_Lyon_real_holdem_no-limit.txt"),
                                       winamaxCashHand(940001, wxDateTime::Now())));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under Winamax";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    // Looked at after the stop and only for the presence of log lines, so it proves that the
    // client ran and not what it received.
    EXPECT_FALSE(logged("WinamaxTableApi").empty()) << "the table API client ran with the import";
    // Both options are plain strings in the settings and would go on pointing to folders that
    // vanish with this test, so they are emptied.
    Options::setString(WinamaxOptions::GROUP, "ClientFolder", wxString());
    Options::setString(WinamaxOptions::GROUP, "HandHistoryDirectories", wxString());
}

// "Get Hands While Playing" with RunItOnce chosen: a hand the client writes into its
// watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithRunItOnceChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    RunItOnceOptions::handHistoryDirectories(folders);
    for (int other : {100, 110, 3000, PartyInterface::SITE_ID})
        ImportOptions::autoStart(other, false);
    // This choice is not cleared when the test ends, so the tests that follow name the site among
    // those they switch off.
    ImportOptions::autoStart(RunItOnceInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(RunItOnceInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: RunItOnce"), lines.end());

    GuiFixture::pumpEvents(300);
    // Converted to UTC before formatting, since the header written below states UTC.
    const wxString now = wxDateTime::Now().ToUTC().Format("%Y/%m/%d %H:%M:%S");
    // No line returns the uncalled $0.20 of the raise to $0.30. The total of $0.25 counts only the
    // matched $0.10 from Ann, Cy's $0.10 and Bob's $0.05.
    const std::string hand = "Run It Once Poker Hand #940001: Hold'em No Limit ($0.05/$0.10) - " + now.utf8_string() +
                             " UTC\nTable 'Alpha' 6-max Seat #1 is the button\nSeat 1: Ann ($10.00 in chips)\n"
                             "Seat 2: Bob ($10.00 in chips)\nSeat 3: Cy ($10.00 in chips)\n"
                             "Bob: posts small blind $0.05\nCy: posts big blind $0.10\n*** HOLE CARDS ***\n"
                             "Ann: raises $0.20 to $0.30\nBob: folds\nCy: folds\n*** SUMMARY ***\n"
                             "Total pot $0.25 | Rake $0\nSeat 1: Ann (button) collected $0.25\n"
                             "Seat 2: Bob (small blind) folded before Flop\nSeat 3: Cy (big blind) folded before Flop\n\n";
    ASSERT_TRUE(TestSupport::writeFile(watched.file("RIO_Alpha_940001.txt"), hand));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under RunItOnce";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// "Get Hands While Playing" with Revolution chosen: a hand written into its watched folder
// is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithRevolutionChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    CakeOptions::handHistoryDirectories(folders);
    for (int other : {100, 110, 3000, PartyInterface::SITE_ID, RunItOnceInterface::SITE_ID})
        ImportOptions::autoStart(other, false);
    ImportOptions::autoStart(CakeInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(CakeInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    GuiFixture::pumpEvents(300);
    // Local time, with a dash between date and time and no zone in the header, so the text itself
    // does not say which zone is meant.
    const wxString now = wxDateTime::Now().Format("%Y/%m/%d - %H:%M:%S");
    // The raise to $0.30 faces a big blind of $0.10, so $0.20 comes back, and Ann wins $0.10 +
    // $0.10 + $0.05 = $0.25. The hand has no summary part; the empty line after the win closes it.
    const std::string hand = "Hand#3008011667000999 - Melbourne (6-max) 11667 -- $0.05/$0.10 NL Hold'em -- " +
                             now.utf8_string() +
                             "\nSeat 1: Ann ($10 in chips)\nSeat 2: Bob ($10 in chips)\nSeat 3: Cy ($10 in chips)\n"
                             "Bob: posts small blind $0.05\nCy: posts big blind $0.10\nAnn: raises to $0.30\n"
                             "Bob: folds\nCy: folds\nAnn: returns uncalled bet $0.20\nAnn: wins $0.25\n\n";
    ASSERT_TRUE(TestSupport::writeFile(watched.file("Melbourne.txt"), hand));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under Revolution";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    ImportOptions::autoStart(CakeInterface::SITE_ID, false);
}

// "Get Hands While Playing" with an EvenBet skin chosen: a hand written into its watched
// folder is stored under the skin's id.
TEST_F(PgGuiImportPage, WhilePlayingWithAnEvenBetSkinChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    // The skins share one options class and the site id says whose folders are meant. The id here
    // has to be the same as the one chosen for the automatic start below, otherwise the skin would
    // start without this folder.
    EvenBetOptions::handHistoryDirectories(folders, RAPokerInterface::SITE_ID);
    for (int other : {100, 110, 3000, PartyInterface::SITE_ID, RunItOnceInterface::SITE_ID})
        ImportOptions::autoStart(other, false);
    ImportOptions::autoStart(RAPokerInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(RAPokerInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    GuiFixture::pumpEvents(300);
    const wxString now = wxDateTime::Now().ToUTC().Format("%Y/%m/%d %H:%M:%S");
    // Ann's raise to $0.06 is matched up to Bob's $0.02, so the pot is $0.04. The uncalled $0.04
    // is not mentioned. The brand at the start of the header is what sets this text apart from the
    // other skin's hand further down.
    const std::string hand = "RAPoker Hand #7001: Hold'em No Limit ($0.01/$0.02) - " + now.utf8_string() +
                             "\nTable 'Alpha' 6-max Seat #2 is the button\nSeat 1: Ann ($2.00 in chips)\n"
                             "Seat 2: Bob ($3.00 in chips)\nAnn: posts small blind $0.01\nBob: posts big blind $0.02\n"
                             "*** HOLE CARDS ***\nAnn: raises $0.04 to $0.06\nBob: folds\nAnn collected $0.04 from pot\n"
                             "*** SUMMARY ***\nTotal pot $0.04 | Rake $0\nSeat 1: Ann (small blind) collected ($0.04)\n"
                             "Seat 2: Bob (big blind) folded before Flop\n\n";
    ASSERT_TRUE(TestSupport::writeFile(watched.file("Alpha.txt"), hand));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under RAPoker";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    ImportOptions::autoStart(RAPokerInterface::SITE_ID, false);
}

// "Get Hands While Playing" with PokerPlanets chosen: a hand written into its watched
// folder is stored under PokerPlanets' id.
TEST_F(PgGuiImportPage, WhilePlayingWithPokerPlanetsChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    // PokerPlanets keeps its folders in the EvenBet options too, under its own id, although its
    // interface is declared elsewhere.
    EvenBetOptions::handHistoryDirectories(folders, PokerPlanetsInterface::SITE_ID);
    for (int other : {100, 110, 3000, PartyInterface::SITE_ID, RunItOnceInterface::SITE_ID})
        ImportOptions::autoStart(other, false);
    ImportOptions::autoStart(PokerPlanetsInterface::SITE_ID, true);
    const std::string where =
        " FROM cash_hand_summary WHERE id_site = " + std::to_string(PokerPlanetsInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    GuiFixture::pumpEvents(300);
    const wxString now = wxDateTime::Now().ToUTC().Format("%Y/%m/%d %H:%M:%S");
    // The same hand as in the skin test above apart from the brand, the hand number and the table.
    // Storing it under the other id therefore shows that the brand in the header decides the site.
    const std::string hand = "PokerPlanets Hand #7101: Hold'em No Limit ($0.01/$0.02) - " + now.utf8_string() +
                             "\nTable 'Mars' 6-max Seat #2 is the button\nSeat 1: Ann ($2.00 in chips)\n"
                             "Seat 2: Bob ($3.00 in chips)\nAnn: posts small blind $0.01\nBob: posts big blind $0.02\n"
                             "*** HOLE CARDS ***\nAnn: raises $0.04 to $0.06\nBob: folds\nAnn collected $0.04 from pot\n"
                             "*** SUMMARY ***\nTotal pot $0.04 | Rake $0\nSeat 1: Ann (small blind) collected ($0.04)\n"
                             "Seat 2: Bob (big blind) folded before Flop\n\n";
    ASSERT_TRUE(TestSupport::writeFile(watched.file("Mars.txt"), hand));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under PokerPlanets";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    ImportOptions::autoStart(PokerPlanetsInterface::SITE_ID, false);
}

// "Get Hands From Disk" with a CoinPoker file: the registered site recognises it and every
// hand is stored under CoinPoker's id, the one that follows its neighbour without an empty
// line too.
TEST_F(PgGuiImportPage, DiskImportStoresCoinPokerHands)
{
    // The UTF-8 bytes of the tugrik sign, U+20AE. It is a separate string because a hexadecimal
    // escape takes in every hexadecimal digit that follows: written directly before "0.05", the 0
    // would become part of the last byte.
    const std::string tug = "\xE2\x82\xAE";
    std::string text;
    // Each hand ends with a single line break, so the header of 8802 follows the last summary line
    // of 8801 directly. The importer has to split at the header, and not at an empty line. In both
    // hands the raise to 0.30 is matched up to 0.10, which leaves a pot of 0.20.
    for (int number : {8801, 8802})
        text += "CoinPoker Hand #" + std::to_string(number) + ": Hold'em No Limit (" + tug + "0.05/" + tug +
                "0.10) 2023/05/01 10:00:00 GMT\nTable 'Cobra' 6-max Seat #1 is the button\n"
                "Seat 1: Ann (10.00 in chips)\nSeat 2: Bob (10.00 in chips)\nAnn: posts small blind 0.05\n"
                "Bob: posts big blind 0.10\n*** HOLE CARDS ***\nAnn: raises 0.20 to 0.30\nBob: folds\n"
                "Uncalled bet (0.20) returned to Ann\n*** SUMMARY ***\nTotal pot 0.20 | Rake 0\n"
                "Seat 1: Ann (button) collected (0.20)\nSeat 2: Bob (big blind) folded before Flop\n";
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(CoinPokerInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));
    files = {write("CoinPoker.txt", text + "\n")};
    click(page->getDiskButton());
    ASSERT_TRUE(idleAgain());
    // One row would mean that the two hands were read as one, which is the case this file is built
    // for.
    EXPECT_EQ(std::stoi(scalar("SELECT count(*)" + where)) - before, 2);
}

namespace
{
// One iPoker XML cash game played now, on table "Bonn, 2".
std::string iPokerGame(long gameCode)
{
    // One value converted to UTC and used for the start date. The session head below does the
    // same, so the game and its session agree on the zone.
    const wxDateTime now = wxDateTime::Now().ToUTC();
    // Hero posts $0.01 and adds $0.01 before the flop, Villain posts $0.02 and puts in nothing
    // more, so the win attribute is $0.02 + $0.02 = $0.04. Actions are numbered through across the
    // rounds, from 1 to 4, and do not start again in the second one.
    return "<game gamecode=\"" + std::to_string(gameCode) + "\">\n<general>\n<startdate>" +
           now.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "</startdate>\n<players>\n"
           "<player seat=\"3\" name=\"Hero\" chips=\"$2\" dealer=\"1\" win=\"$0.04\"/>\n"
           "<player seat=\"8\" name=\"Villain\" chips=\"$2\" dealer=\"0\" win=\"$0\"/>\n</players>\n</general>\n"
           "<round no=\"0\">\n<action no=\"1\" player=\"Hero\" type=\"1\" sum=\"$0.01\"/>\n"
           "<action no=\"2\" player=\"Villain\" type=\"2\" sum=\"$0.02\"/>\n</round>\n"
           "<round no=\"1\">\n<cards type=\"Pocket\" player=\"Hero\">SA HA</cards>\n"
           "<action no=\"3\" player=\"Hero\" type=\"3\" sum=\"$0.01\"/>\n"
           "<action no=\"4\" player=\"Villain\" type=\"4\" sum=\"$0\"/>\n</round>\n</game>\n";
}

// The opening of a session file, up to the point where the games follow. The session element is
// left open, so games can be added behind it. The nickname has to be the name of a player in the
// games, here Hero, and the stakes stand here because the games do not state them.
std::string iPokerSessionHead()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<session sessioncode=\"5\">\n<general>\n<mode>real</mode>\n"
           "<gametype>Holdem NL $0.01/$0.02</gametype>\n<tablename>Bonn, 2</tablename>\n"
           "<tablecurrency>USD</tablecurrency>\n<nickname>Hero</nickname>\n<startdate>" +
           wxDateTime::Now().ToUTC().Format("%Y-%m-%d %H:%M:%S").utf8_string() + "</startdate>\n</general>\n";
}
}

// "Get Hands While Playing" with iPoker chosen: a game the client appends to the session
// file in its watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithiPokerChosenTakesAGameAppendedToAWatchedXmlFile)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    iPokerOptions::handHistoryDirectories(folders);
    iPokerOptions::fastHud(false);
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(PartyInterface::SITE_ID, false);
    ImportOptions::autoStart(iPokerInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(iPokerInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));
    const wxString session = watched.file("Bonn 2.xml");
    // The first game is in the file before the import starts, so the head and one game are read
    // from an existing file and the second game from its growth.
    ASSERT_TRUE(TestSupport::writeFile(session, iPokerSessionHead() + iPokerGame(810001)));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: iPoker"), lines.end());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the first game was stored under iPoker";

    GuiFixture::pumpEvents(300);
    // The head and the first game are built anew with the current time, but all their parts have
    // fixed widths, so the second game begins exactly where the file ended before.
    ASSERT_TRUE(
        TestSupport::writeFile(session, iPokerSessionHead() + iPokerGame(810001) + iPokerGame(810002)));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before + 1; }, 20000))
        << "the appended game was stored";
    // Asks for the second game by its number. The count alone could also rise if the first game
    // were stored twice; this shows that the new one is in, and only once.
    EXPECT_EQ(scalar("SELECT count(*)" + where + " AND hand_no = '810002'"), "1");

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

namespace
{
// An IGT Poker Network (Entraction) cash hand that ended at the time given.
std::string entractionCashHand(long handNumber, const wxDateTime& when)
{
    // Pads a label with blanks to column 28, where the value begins: "Ann" gets 25 blanks and
    // "Dealer:" gets 21. A label must not be longer than 28 characters, because the subtraction is
    // unsigned and would wrap to a huge length.
    const auto col = [](const std::string& label) { return label + std::string(28 - label.size(), ' '); };
    // The stakes in the header use a decimal comma while the amounts in the lines use a point, so
    // both forms are exercised. Bob wins EUR 1.00, the small blind of 0.50 and the matched half of
    // his own 1.00. The hand's only time stands in the last line.
    return "Game # " + std::to_string(handNumber) + " - Texas Hold'em No Limit EUR 0,50/1 - Table \"Kiev\"\n\n"
           "Players(max 6):\n" + col("Ann") + "(EUR 10.00 in seat 1)\n" + col("Bob") + "(EUR 20.00 in seat 2)\n\n" +
           col("Dealer:") + "Ann\n" + col("Small Blind:") + "Ann  (0.50)\n" + col("Big Blind:") + "Bob  (1.00)\n\n" +
           col("Ann was dealt:") + "Ah - Kd\n\n" + col("Ann") + "Fold\n\nBob didn't show hand\n\n" + col("Bob wins:") +
           "EUR 1.00\n" + col("Rake:") + "EUR 0.00\n\nGame ended " + when.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\n\n";
}

// An Everest session file with one hand played at the time given.
std::string everestSession(long handNumber, const wxDateTime& when)
{
    // Amounts inside the hand are in cents while the blinds attribute is in dollars: 50 and 100
    // are the $0.50 and $1 blinds, and a balance of 1000 is $10. Ann folds her 50, so 50 of Bob's
    // 100 is pushed back to him and he wins 50 + 50 = 100. The time is in seconds since 1970.
    return "<SESSION time=\"1\" tableName=\"Toulouse\" id=\"1.2\" type=\"ring\" money=\"$\" game=\"hold-em\" "
           "gametype=\"no-limit\"/>\n<HAND time=\"" + std::to_string(static_cast<long long>(when.GetTicks())) +
           "\" id=\"" + std::to_string(handNumber) + "\" blinds=\"$0.50/$1\">\n"
           "  <SEAT position=\"0\" name=\"Ann\" balance=\"1000\"/>\n  <SEAT position=\"1\" name=\"Bob\" balance=\"2000\"/>\n"
           "  <DEALER position=\"0\"/>\n  <BLIND position=\"0\" amount=\"50\" penalty=\"0\"/>\n"
           "  <BLIND position=\"1\" amount=\"100\" penalty=\"0\"/>\n  <HOLE position=\"0\">Ah</HOLE>\n"
           "  <HOLE position=\"1\">--</HOLE>\n  <HOLE position=\"0\">Kd</HOLE>\n  <HOLE position=\"1\">--</HOLE>\n"
           "  <FOLD position=\"0\"/>\n  <PUSH position=\"1\" amount=\"50\"/>\n  <WIN position=\"1\" amount=\"100\"/>\n"
           "</HAND>\n";
}
}

// "Get Hands While Playing" with the IGT Poker Network or Everest chosen: a hand written into
// the site's watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithEntractionOrEverestChosenTakesAHandFromItsFolder)
{
    // Carries what differs between the two sites, so that both go through the same steps. The name
    // shown on failure and the name the import logs are separate fields, because the IGT Poker
    // Network is logged as "Entraction".
    struct Row
    {
        const char* site;
        int siteId;
        const char* logName;
        const char* file;
        std::string text;
    };
    const Row rows[] = {
        {"IGT Poker Network", EntractionInterface::SITE_ID, "Entraction", "Kiev.txt",
         entractionCashHand(940001, wxDateTime::Now())},
        {"Everest", EverestInterface::SITE_ID, "Everest", "Toulouse.xml", everestSession(950001, wxDateTime::Now())},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.site);
        // Created inside the loop, so the second site gets an empty folder and cannot meet the
        // file of the first.
        TestSupport::TempDir watched;
        Array<wxString> folders;
        folders.add(watched.path());
        // Both options are written in each round: the site under test gets the folder and the
        // other one an empty list. Otherwise the second round would leave the first site pointing
        // to a folder that is already gone.
        EntractionOptions::handHistoryDirectories(row.siteId == EntractionInterface::SITE_ID ? folders : Array<wxString>());
        EverestOptions::handHistoryDirectories(row.siteId == EverestInterface::SITE_ID ? folders : Array<wxString>());
        // One assignment handles both directions: the comparison gives true for the site of this
        // round and false for the rest, including the site chosen in the round before.
        for (int other : {100, 110, 3000, static_cast<int>(PartyInterface::SITE_ID),
                          static_cast<int>(EntractionInterface::SITE_ID), static_cast<int>(EverestInterface::SITE_ID)})
            ImportOptions::autoStart(other, other == row.siteId);
        const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(row.siteId);
        const int before = std::stoi(scalar("SELECT count(*)" + where));

        click(page->getWhilePlayingButton());
        EXPECT_TRUE(ImportAuto::inst()->isActive());
        const std::vector<wxString> lines = logged("wpImport");
        EXPECT_NE(std::find(lines.begin(), lines.end(), wxString("AutoImport: Start Importing: ") + row.logName),
                  lines.end());

        GuiFixture::pumpEvents(300);
        ASSERT_TRUE(TestSupport::writeFile(watched.file(row.file), row.text));
        EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
            << "the hand was stored under " << row.site;

        // The stop has to succeed within the round. With the import still active, the click at the
        // start of the next round would mean stop instead of start.
        click(page->getWhilePlayingButton());
        EXPECT_FALSE(ImportAuto::inst()->isActive());
        EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    }
}

// A Winning Poker Network hand of the native client at the time given (local time).
std::string winningNativeHand(long handNumber, const wxDateTime& when)
{
    // Ann's raise to 0.30 has 0.20 returned, so her bets are 0.10 and the pot is 0.10 + 0.10 +
    // 0.05 = 0.25. Her line therefore reads collects 0.25, wins 0.15, and the losses of 0.05 and
    // 0.10 balance it. Start and end carry the same time, without a zone.
    return "Game started at: " + when.Format("%Y/%m/%d %H:%M:%S").utf8_string() + "\nGame ID: " +
           std::to_string(handNumber) + " 0.05/0.10 Gotham (Hold'em)\nSeat 1 is the button\nSeat 1: Ann (2).\n"
           "Seat 2: Bob (2).\nSeat 3: Cy (2).\nPlayer Bob has small blind (0.05)\nPlayer Cy has big blind (0.10)\n"
           "Player Ann received card: [Ah]\nPlayer Ann received card: [Kd]\nPlayer Ann raises (0.30)\n"
           "Player Bob folds\nPlayer Cy folds\nUncalled bet (0.20) returned to Ann\n------ Summary ------\n"
           "Pot: 0.25. Rake 0\n*Player Ann does not show cards.Bets: 0.10. Collects: 0.25. Wins: 0.15.\n"
           "Player Bob does not show cards.Bets: 0.05. Collects: 0. Loses: 0.05.\n"
           "Player Cy does not show cards.Bets: 0.10. Collects: 0. Loses: 0.10.\n"
           "Game ended at: " + when.Format("%Y/%m/%d %H:%M:%S").utf8_string() + "\n\n";
}

// "Get Hands While Playing" with the Winning Poker Network chosen: a hand appended to a file
// of its watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithWinningChosenTakesAHandAppendedToAWatchedFile)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    TruePokerOptions::handHistoryDirectories(folders);
    // The grabber of the fast-fold tables has no client folder here.
    TruePokerOptions::blitzHud(false);
    for (int other : {100, 110, 3000, static_cast<int>(PartyInterface::SITE_ID), static_cast<int>(TruePokerInterface::SITE_ID)})
        ImportOptions::autoStart(other, other == TruePokerInterface::SITE_ID);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(TruePokerInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));
    // Kept because the file is written a second time below. Reusing the text leaves the part
    // already read byte for byte as it was, so only the new hand is added.
    const std::string first = winningNativeHand(960001, wxDateTime::Now());
    ASSERT_TRUE(TestSupport::writeFile(watched.file("HH20260101 Gotham.txt"), first));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    // The log names this site "Yatahay Network", which matches neither the class name nor the
    // label in the corpus table.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: Yatahay Network"), lines.end());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the file's first hand was stored";

    GuiFixture::pumpEvents(300);
    // The same file name and the same beginning as before, now followed by a second hand with its
    // own number, which has to become a second row.
    ASSERT_TRUE(TestSupport::writeFile(watched.file("HH20260101 Gotham.txt"),
                                       first + winningNativeHand(960002, wxDateTime::Now())));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before + 1; }, 20000))
        << "the appended hand was stored";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// An Ignition cash hand of the hand grabber at the time given (local time; the tests run in
// US Eastern time, the client's own).
std::string ignitionCashHand(long handNumber, const wxDateTime& when)
{
    // Players are named by position, and one of them carries the mark [ME]. The big blind adds $1
    // to its $0.50 to match the raise to $1.50, so the total is 1.50 + 1.50 + 0.25 = $3.25. The $2
    // bet on the flop is returned and not counted. The dealer receives $3.10, which leaves $0.15
    // that has no line of its own.
    return "Ignition Hand #" + std::to_string(handNumber) + " TBL#10916521 HOLDEM No Limit - " +
           when.Format("%Y-%m-%d %H:%M:%S").utf8_string() +
           "\nSeat 1: Small Blind ($50.65 in chips)\nSeat 4: Big Blind [ME] ($50 in chips)\n"
           "Seat 6: Dealer ($49.25 in chips)\nDealer : Set dealer [6]\nSmall Blind : Small Blind $0.25\n"
           "Big Blind  [ME] : Big blind $0.50\n*** HOLE CARDS ***\nSmall Blind : Card dealt to a spot [9c Th]\n"
           "Big Blind  [ME] : Card dealt to a spot [9d 9s]\nDealer : Card dealt to a spot [4c Kd]\n"
           "Dealer : Raises $1.50 to $1.50\nSmall Blind : Folds\nBig Blind  [ME] : Call $1\n"
           "*** FLOP *** [2c 7d Jh]\nBig Blind  [ME] : Checks\nDealer : Bets $2\nBig Blind  [ME] : Folds\n"
           "Dealer : Return uncalled portion of bet $2\nDealer : Hand result $3.10\n*** SUMMARY ***\n"
           "Total Pot($3.25)\n\n";
}

// "Get Hands While Playing" with Ignition chosen: a hand file the hand grabber writes into
// its folder below the user folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithIgnitionChosenTakesAHandFromTheGrabbersFolder)
{
    // No folder option is set in this test: the site is expected to look in this place below the
    // user folder by itself. It is created before the start, with any missing parent folders, and
    // a folder that already exists is accepted.
    const wxString grabber = Options::getUserDirectory() + "/HandHistory/Ignition";
    ASSERT_TRUE(wxFileName::Mkdir(grabber, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (int other : {100, 110, 3000, static_cast<int>(PartyInterface::SITE_ID),
                      static_cast<int>(TruePokerInterface::SITE_ID), static_cast<int>(BovadaInterface::SITE_ID)})
        ImportOptions::autoStart(other, other == BovadaInterface::SITE_ID);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(BovadaInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: Ignition"), lines.end());

    GuiFixture::pumpEvents(300);
    // Written to the fixed folder and not to a temporary one. The stakes in the file name agree
    // with the blinds of $0.25 and $0.50 in the hand.
    ASSERT_TRUE(TestSupport::writeFile(grabber + "/HH20260101-120000 - 1 - RING - $0.25-$0.50 - HOLDEM - NL.txt",
                                       ignitionCashHand(3940001, wxDateTime::Now())));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under Ignition";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// Runs the e-mail import against a small POP3 server inside the test. The server holds one message
// with two hands; a queued function operates the dialog, and the rest follows the same end-of-run
// checks as the disk import.
TEST_F(PgGuiImportPage, EmailImportOfTheChosenMessagesFromTheConfiguredMailbox)
{
    // A mailbox on loopback, over STLS with a certificate of the test's own authority.
    NetTest::TestAuthority authority;
    // The authority's certificate is written to a file and named in the network options, since the
    // mail client verifies the server against it. The server's own certificate is issued for
    // "localhost", which has to be the host name set for the mailbox below.
    const wxString ca = m_files.file("ca.pem");
    ASSERT_TRUE(authority.writeCertificate(ca));
    NetOptions::caFile(ca);
    SSL_CTX* tls = NetTest::LoopbackServer::serverContext(authority.issue("localhost"));
    NetTest::FakePop3 pop;
    // Announcing STLS is what lets the client switch the plain connection to TLS; the option for
    // TLS from the first byte is set to false further down, so the two settings belong together.
    pop.capabilities = {"STLS", "USER"};
    std::string hands = ImportManualTests::starsTourneyHand(930001, "3300001", "$1+$0.10") +
                        ImportManualTests::starsTourneyHand(930002, "3300001", "$1+$0.10");
    // Mail lines end in carriage return and line feed, so each line feed of the hands is expanded.
    // Text that already had both would end up with two carriage returns.
    std::string body;
    for (char c : hands)
        body += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The empty line after the headers separates them from the body; the hands must come after it,
    // or they would be read as headers.
    pop.messages.push_back("From: tables@example.com\r\nSubject: Hands\r\nDate: Mon, 15 Jan 2024 12:05:00 +0000\r\n"
                           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n" +
                           body + "\r\n");
    // The server's function uses the mailbox and the TLS context by reference, so both have to
    // live until the server is gone. That sets the order of the clean-up at the end.
    auto server = std::make_unique<NetTest::LoopbackServer>([&](NetTest::Connection& c) { pop.serve(c, tls); });
    wxString previousTemp;
    wxGetEnv("TMPDIR", &previousTemp);
    // Temporary files made during the import go to the folder of the test. The former value is
    // remembered, because the environment belongs to the whole process and later tests would see
    // the change.
    wxSetEnv("TMPDIR", m_files.path());

    ImportOptions::emailPopServer("localhost");
    // The port is taken from the running server, so the server has to be created before this
    // option is set.
    ImportOptions::emailPopPort(static_cast<int>(server->port()));
    ImportOptions::emailPopUser("mrose");
    ImportOptions::emailPopPassword("tanstaaf");
    ImportOptions::emailPopUseSSL(false);

    // In the dialog: once every header is in, mark all and import.
    std::function<void()> choose = [&] {
        // Searches the open top-level windows, since the page creates the dialog itself and gives
        // the test no pointer to it. It must also be modal already, as it could otherwise be found
        // before its event loop runs.
        wdImportEmail* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<wdImportEmail*>(window); found && found->IsModal())
                dialog = found;
        // The import button is null as long as there is no dialog, so one test below covers both
        // "not open yet" and "headers still loading".
        wxWindow* import = dialog ? dialog->FindWindow(wxID_OK) : nullptr;
        if (!import || !import->IsEnabled())
        {
            wxMilliSleep(5);
            // Queues itself again instead of looping, because the dialog needs the event loop to
            // receive the headers. This is why the function is held in a std::function: it has to
            // refer to itself by name.
            wxTheApp->CallAfter(choose);
            return;
        }
        // The handler is called directly with an event made here, so the messages are marked
        // before the import button is pressed in the next statement. In the other order nothing
        // would be chosen.
        wxCommandEvent all(wxEVT_BUTTON, wdImportEmail::ID_MARK_ALL);
        dialog->btnMarkAll(all);
        click(import);
    };
    // Has to be queued before the click, because the click opens a modal dialog and returns only
    // after that has been closed.
    wxTheApp->CallAfter(choose);
    click(page->getEmailButton());
    // Accepts either the running state or a finished run: two hands may be stored before the test
    // gets to look, and then the buttons can already have changed.
    EXPECT_TRUE(buttonStates(page) == (std::vector<std::string>{"Get Hands While Playing/off",
                                                                 "Get Hands From Disk/off", "Stop Getting Hands/on"}) ||
                ImportManual::m_inst.running.load() == 0);
    ASSERT_TRUE(idleAgain());
    EXPECT_EQ(count("tourney_hand_summary"), 2);
    // An assertion, since the next line reads the last element and an empty list has none.
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("Import Confirmation"), std::string::npos) << "the e-mail import always asks";

    // The server goes first, because its connections use the TLS context that is freed in the next
    // line.
    server.reset();
    SSL_CTX_free(tls);
    // An unset variable and an empty one both leave an empty string here, and in both cases the
    // variable is removed.
    if (previousTemp.IsEmpty())
        wxUnsetEnv("TMPDIR");
    else
        wxSetEnv("TMPDIR", previousTemp);
}

// "Get Hands While Playing" with every app club chosen, and PokerPlanets: none of the clubs
// starts whatever its saved choice says (they are imported from disk only), PokerPlanets does.
TEST_F(PgGuiImportPage, WhilePlayingStartsNoAppClubWhateverItsSavedChoice)
{
    // Takes the present lookup out, keeps it, and lets the program's own one be installed in the
    // next line, so that the choices are judged as in the real program. The last line of the test
    // puts the kept one back.
    const ImportOptions::SiteLookupFn previous = ImportOptions::setSiteLookupHook(nullptr);
    App::installSiteLookup();
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    EvenBetOptions::handHistoryDirectories(folders, PokerPlanetsInterface::SITE_ID);
    for (int i = 0; i < AppClubs::clubCount(); ++i)
    {
        // The clubs' folders are stored by site name, while those of PokerPlanets go by site id.
        // Every club gets a real folder here, so a club that does not start cannot be explained by
        // a missing one.
        EliteHudOptions::handHistoryDirectories(folders, AppClubs::clubs()[i].siteName);
        ImportOptions::autoStart(AppClubs::clubs()[i].siteId, true);
        // The choice was saved as true in the line before, yet reading it back gives false. The
        // refusal thus happens where the option is read, so any code that asks this way gets the
        // same answer.
        EXPECT_FALSE(ImportOptions::autoStart(AppClubs::clubs()[i].siteId)) << AppClubs::clubs()[i].siteName;
    }
    // The counter-check: the same call with a site that does support the automatic import must
    // give true. Without it, a lookup that refused everything would pass the loop above.
    ImportOptions::autoStart(PokerPlanetsInterface::SITE_ID, true);
    EXPECT_TRUE(ImportOptions::autoStart(PokerPlanetsInterface::SITE_ID));
    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    auto started = [&](const wxString& site) {
        return std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: " + site) != lines.end();
    };
    for (int i = 0; i < AppClubs::clubCount(); ++i)
        EXPECT_FALSE(started(AppClubs::clubs()[i].siteName)) << AppClubs::clubs()[i].siteName;
    // Also shows that the import really started and logged its sites, which the missing lines for
    // the clubs alone would not prove.
    EXPECT_TRUE(started("PokerPlanets"));
    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    // The saved choices were really written as true, even though reading them gave false, so they
    // are cleared before the former lookup returns and could let them count.
    for (int i = 0; i < AppClubs::clubCount(); ++i)
        ImportOptions::autoStart(AppClubs::clubs()[i].siteId, false);
    ImportOptions::autoStart(PokerPlanetsInterface::SITE_ID, false);
    ImportOptions::setSiteLookupHook(previous);
}
