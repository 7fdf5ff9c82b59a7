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
#include <openssl/ssl.h>
#include <wx/app.h>
#include <wx/utils.h>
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
#include "Sites/Everest/EverestInterface.h"
#include "Sites/Everest/EverestOptions.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Party/PartyOptions.h"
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
    const std::string date = when.Format("%Y/%m/%d %H:%M:%S").utf8_string();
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
    const std::string number = std::to_string(handNumber);
    const std::string date = (when.Format("%A, %B ") + wxString::Format("%d, ", when.GetDay()) +
                              when.Format("%H:%M:%S ET %Y"))
                                 .utf8_string();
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
} // namespace

TEST_F(PgGuiImportPage, DiskImportStoresTheFileAndTheButtonsFollowTheRunToItsEnd)
{
    files = {write("stars.txt", ImportManualTests::starsTourneyHand(900001, "3100001", "$1+$0.10") +
                                    ImportManualTests::starsTourneyHand(900002, "3100001", "$1+$0.10"))};
    click(page->getDiskButton());
    EXPECT_EQ(boxes.size(), 1u) << "the import confirmation";
    EXPECT_NE(boxes.front().find("Import Confirmation"), std::string::npos);
    const std::vector<std::string> running = {"Get Hands While Playing/off", "Stop Getting Hands/on",
                                              "Get Hands From Email/off"};
    // The run may already be over and its end on the way to the GUI thread.
    EXPECT_TRUE(buttonStates(page) == running || ImportManual::m_inst.running.load() == 0);
    ASSERT_TRUE(idleAgain()) << "the end of the import returns the buttons to idle";
    EXPECT_EQ(count("tourney_hand_summary"), 2);
}

// One corpus file of each site through "Get Hands From Disk": every hand its headers count
// is stored under the site's id.
TEST_F(PgGuiImportPage, DiskImportOfACorpusFileOfEachSiteStoresItUnderTheSiteId)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    struct Row
    {
        const char* site;
        int siteId;
        const char* file;   // relative to the corpus folder
        const char* header; // how a hand's first line begins
        const char* table;  // where its hands are stored
    };
    const Row rows[] = {
        {"PokerStars", PokerStarsHandHistory::SITE_ID, "fpdb/tour/Stars/Flop/NLHE-FPP-MTT-1r-201005.AllinLotsRebuy.txt",
         "PokerStars Game #", "tourney_hand_summary"},
        {"GGPoker", GGPokerInterface::SITE_ID, "fpdb/tour/GGPoker/Flop/PLO-6max-MTT-USD-1k-202006.txt", "Poker Hand #",
         "tourney_hand_summary"},
        {"partypoker", PartyInterface::SITE_ID, "fpdb/cash/PartyPoker/Flop/NLHE-6max-USD-0.02-0.04-201303.extra.spaces.txt",
         "***** Hand History for Game", "cash_hand_summary"},
        {"IGT Poker Network", EntractionInterface::SITE_ID, "fpdb/cash/Entraction/Flop/PLO-6max-EUR-0.50-1-201107.SBBB.example.txt",
         "Game # ", "cash_hand_summary"},
        {"Everest", EverestInterface::SITE_ID, "fpdb/cash/Everest/Flop/PLO-EUR-5-10-Unknown-Sample.txt", "<HAND ",
         "cash_hand_summary"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.site);
        // A copy in the test's folder: the import may archive what it read.
        const std::string bytes = TestSupport::readFile(TestSupport::corpusDir() + "/" + row.file);
        ASSERT_FALSE(bytes.empty()) << row.file;
        const int hands = SiteCorpusImport::countHands(SiteCorpusImport::decodeFile(bytes), {row.header});
        ASSERT_GT(hands, 0);
        files = {write(wxString(row.site) + ".txt", bytes)};
        const std::string where = std::string(" FROM ") + row.table + " WHERE id_site = " + std::to_string(row.siteId);
        const int before = std::stoi(scalar("SELECT count(*)" + where));
        click(page->getDiskButton());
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
    int row = -1;
    for (int i = 0; i < sites.getInterfaceCount(false); ++i)
        if (sites.getInterface(i) == gg)
            row = i;
    ASSERT_GE(row, 0);

    bool checked = false;
    {
        wdImportConfig dialog(m_frame);
        wxTheApp->CallAfter([&] {
            EXPECT_FALSE(dialog.lstSites->getGrid()->isShownRowID(row)) << "not in the configuration's site list";
            EXPECT_TRUE(dialog.lstSites->getGrid()->isShownRowID(row + 1)) << "the next site is";
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
            {
                if (entry.siteId == GGPokerInterface::SITE_ID)
                {
                    EXPECT_EQ(entry.page, nullptr) << "no configuration page";
                }
            }
            EXPECT_NE(dialog.lstSites->getActiveSiteId(), GGPokerInterface::SITE_ID);
            checked = true;
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    EXPECT_TRUE(checked);

    auto* item = new cbiImportSites(m_frame, wxID_ANY);
    EXPECT_EQ(item->getName(), "Poker Sites & Networks");
    EXPECT_FALSE(item->getSiteList()->getGrid()->isShownRowID(row));
    EXPECT_NE(item->getSiteList()->getActiveSiteId(), GGPokerInterface::SITE_ID);
    item->Destroy();
}

TEST_F(PgGuiImportPage, StopWhileTheRunGoesThenIdleAtItsEnd)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += ImportManualTests::starsTourneyHand(910000 + i, "3200001", "$1+$0.10");
    files = {write("many.txt", text)};
    click(page->getDiskButton());
    ASSERT_EQ(buttonStates(page)[1], "Stop Getting Hands/on");
    click(page->getDiskButton());
    EXPECT_FALSE(page->getDiskButton()->IsEnabled()) << "a stop asked keeps the button disabled until the end";
    EXPECT_EQ(bells, 0);
    ASSERT_TRUE(idleAgain());
    EXPECT_LT(count("tourney_hand_summary"), 400) << "the run stopped early";
}

TEST_F(PgGuiImportPage, ARefusedStatisticsValidationStopsBothStarts)
{
    ConnectionManager::inst()->setSetting(ConnectionManager::inst()->getActiveDatabase(), "validate_stats", "Y");
    answers["Validate Statistics?"] = wxNO;
    click(page->getDiskButton());
    click(page->getWhilePlayingButton());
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
    EXPECT_EQ(sourceAsked, 0) << "nothing after the refusal";
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_EQ(buttonStates(page), kIdle);
    ConnectionManager::inst()->setSetting(ConnectionManager::inst()->getActiveDatabase(), "validate_stats", "N");
}

TEST_F(PgGuiImportPage, WhilePlayingStartsTheChosenSitesTakesAHandAndStops)
{
    TestSupport::TempDir watched;
    Options::setString("Site.PokerStars", "HandHistoryDirectory", watched.path() + ";");
    ImportOptions::autoStart(100, true);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    int hands = 0;
    SlotContainer slots;
    struct Counter
    {
        int* count;
        void hand() { ++*count; }
    } counter{&hands};
    vnImportStatus* status = page->getImportStatus();
    slots.addSlot(status->signal_hand.connect(new Slot_0_MemFunc<Counter>(&status->signal_hand, &counter, &Counter::hand)));

    click(page->getWhilePlayingButton());
    EXPECT_EQ(buttonStates(page), (std::vector<std::string>{"Stop Getting Hands/on", "Get Hands From Disk/off",
                                                             "Get Hands From Email/off"}));
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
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
    click(page->getWhilePlayingButton());
    EXPECT_EQ(bells, 1);
    page->getWhilePlayingButton()->SetLabel(wpImport::kStop);

    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("HH20240115 Alpha II.txt"),
                                       starsCashHand(920001, wxDateTime::Now())));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return hands >= 1; }, 20000)) << "the hand reached the status log";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

// "Get Hands While Playing" with partypoker chosen: a hand the client writes into its
// watched folder is stored under the site's id.
TEST_F(PgGuiImportPage, WhilePlayingWithPartypokerChosenTakesAHandFromItsFolder)
{
    TestSupport::TempDir watched;
    Array<wxString> folders;
    folders.add(watched.path());
    PartyOptions::handHistoryDirectories(folders);
    ImportOptions::autoStart(100, false);
    ImportOptions::autoStart(110, false);
    ImportOptions::autoStart(3000, false);
    ImportOptions::autoStart(PartyInterface::SITE_ID, true);
    const std::string where = " FROM cash_hand_summary WHERE id_site = " + std::to_string(PartyInterface::SITE_ID);
    const int before = std::stoi(scalar("SELECT count(*)" + where));

    click(page->getWhilePlayingButton());
    EXPECT_TRUE(ImportAuto::inst()->isActive());
    const std::vector<wxString> lines = logged("wpImport");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: PartyGaming"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "AutoImport: Start Importing: PokerStars"), lines.end())
        << "not chosen";

    GuiFixture::pumpEvents(300);
    ASSERT_TRUE(TestSupport::writeFile(watched.file("Gibuti1_12345.txt"), partyCashHand(930001, wxDateTime::Now())));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return std::stoi(scalar("SELECT count(*)" + where)) > before; }, 20000))
        << "the hand was stored under partypoker";

    click(page->getWhilePlayingButton());
    EXPECT_FALSE(ImportAuto::inst()->isActive());
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
}

namespace
{
// An IGT Poker Network (Entraction) cash hand that ended at the time given.
std::string entractionCashHand(long handNumber, const wxDateTime& when)
{
    const auto col = [](const std::string& label) { return label + std::string(28 - label.size(), ' '); };
    return "Game # " + std::to_string(handNumber) + " - Texas Hold'em No Limit EUR 0,50/1 - Table \"Kiev\"\n\n"
           "Players(max 6):\n" + col("Ann") + "(EUR 10.00 in seat 1)\n" + col("Bob") + "(EUR 20.00 in seat 2)\n\n" +
           col("Dealer:") + "Ann\n" + col("Small Blind:") + "Ann  (0.50)\n" + col("Big Blind:") + "Bob  (1.00)\n\n" +
           col("Ann was dealt:") + "Ah - Kd\n\n" + col("Ann") + "Fold\n\nBob didn't show hand\n\n" + col("Bob wins:") +
           "EUR 1.00\n" + col("Rake:") + "EUR 0.00\n\nGame ended " + when.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\n\n";
}

// An Everest session file with one hand played at the time given.
std::string everestSession(long handNumber, const wxDateTime& when)
{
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
        TestSupport::TempDir watched;
        Array<wxString> folders;
        folders.add(watched.path());
        EntractionOptions::handHistoryDirectories(row.siteId == EntractionInterface::SITE_ID ? folders : Array<wxString>());
        EverestOptions::handHistoryDirectories(row.siteId == EverestInterface::SITE_ID ? folders : Array<wxString>());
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

        click(page->getWhilePlayingButton());
        EXPECT_FALSE(ImportAuto::inst()->isActive());
        EXPECT_TRUE(GuiFixture::pumpUntil([&] { return buttonStates(page) == kIdle; }, 5000));
    }
}

TEST_F(PgGuiImportPage, EmailImportOfTheChosenMessagesFromTheConfiguredMailbox)
{
    // A mailbox on loopback, over STLS with a certificate of the test's own authority.
    NetTest::TestAuthority authority;
    const wxString ca = m_files.file("ca.pem");
    ASSERT_TRUE(authority.writeCertificate(ca));
    NetOptions::caFile(ca);
    SSL_CTX* tls = NetTest::LoopbackServer::serverContext(authority.issue("localhost"));
    NetTest::FakePop3 pop;
    pop.capabilities = {"STLS", "USER"};
    std::string hands = ImportManualTests::starsTourneyHand(930001, "3300001", "$1+$0.10") +
                        ImportManualTests::starsTourneyHand(930002, "3300001", "$1+$0.10");
    std::string body;
    for (char c : hands)
        body += c == '\n' ? std::string("\r\n") : std::string(1, c);
    pop.messages.push_back("From: tables@example.com\r\nSubject: Hands\r\nDate: Mon, 15 Jan 2024 12:05:00 +0000\r\n"
                           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n" +
                           body + "\r\n");
    auto server = std::make_unique<NetTest::LoopbackServer>([&](NetTest::Connection& c) { pop.serve(c, tls); });
    wxString previousTemp;
    wxGetEnv("TMPDIR", &previousTemp);
    wxSetEnv("TMPDIR", m_files.path());

    ImportOptions::emailPopServer("localhost");
    ImportOptions::emailPopPort(static_cast<int>(server->port()));
    ImportOptions::emailPopUser("mrose");
    ImportOptions::emailPopPassword("tanstaaf");
    ImportOptions::emailPopUseSSL(false);

    // In the dialog: once every header is in, mark all and import.
    std::function<void()> choose = [&] {
        wdImportEmail* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<wdImportEmail*>(window); found && found->IsModal())
                dialog = found;
        wxWindow* import = dialog ? dialog->FindWindow(wxID_OK) : nullptr;
        if (!import || !import->IsEnabled())
        {
            wxMilliSleep(5);
            wxTheApp->CallAfter(choose);
            return;
        }
        wxCommandEvent all(wxEVT_BUTTON, wdImportEmail::ID_MARK_ALL);
        dialog->btnMarkAll(all);
        click(import);
    };
    wxTheApp->CallAfter(choose);
    click(page->getEmailButton());
    EXPECT_TRUE(buttonStates(page) == (std::vector<std::string>{"Get Hands While Playing/off",
                                                                 "Get Hands From Disk/off", "Stop Getting Hands/on"}) ||
                ImportManual::m_inst.running.load() == 0);
    ASSERT_TRUE(idleAgain());
    EXPECT_EQ(count("tourney_hand_summary"), 2);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("Import Confirmation"), std::string::npos) << "the e-mail import always asks";

    server.reset();
    SSL_CTX_free(tls);
    if (previousTemp.IsEmpty())
        wxUnsetEnv("TMPDIR");
    else
        wxSetEnv("TMPDIR", previousTemp);
}
