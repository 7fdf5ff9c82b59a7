// The tournament replayer with ICM analysis in the real hand replayer window, on real
// PokerStars sit-and-go hands imported through the registered PokerStars site into the test
// server: the seat icons at the hero's pre-flop decision, the spot the panel fills, the
// click on an icon (bell, open poker client, pop-up), the ICM calculator of the hand and
// the theme's icon layouts.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

#include <wx/frame.h>
#include <wx/stattext.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Core/XPathExpression.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Icm/ICMCalculator.h"
#include "Gui/Icm/Replayer/IcmReplayerServices.h"
#include "Gui/Icm/Replayer/vnReplayerICM.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/wfHandReplayer.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Icm/ICMCorpusSpots.h"
#include "Ranges/RangeModelManager.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/StoredHandsServices.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Eight players, the hero on the button (seat 6) facing five folds; he folds too.
const char* const kSittingOut = "/fpdb/tour/Stars/Flop/NLHE-9-max-USD-10-STT-200512.player.sitting.out.txt";
const char* const kSittingOutHand = "3352709873";
// Five players, the hero in the big blind facing a push and a call; he folds.
using ICMCorpus::kFacingPush;
const char* const kFacingPushHand = "3262982446";

// A registered site whose client lobby the test opens and closes.
class LobbySite : public SiteInterface
{
public:
    static std::atomic<bool> s_open;
    int getSiteID() override { return 97120; }
    wxString getSiteAbbr() override { return "LBY"; }
    wxString getSiteName() override { return "Lobby Site"; }
    wxString getSiteDisplayName() override { return "Lobby Poker"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool isLobbyOpen() override { return s_open.load(); }
};
std::atomic<bool> LobbySite::s_open{false};

std::atomic<int> g_bells{0};
void countBell()
{
    ++g_bells;
}

// The icon at a displayed seat position in the table's current layout (every layout has
// its own icons with the same ids).
vnImageButton* icon(vnReplayerICM* panel, int position)
{
    if (panel->activeLayout < 0 || panel->activeLayout >= panel->iconLayouts().getCount())
        return nullptr;
    const auto& icons = panel->iconLayouts()[panel->activeLayout].icons;
    return position >= 0 && position < icons.getCount() ? icons[position].button : nullptr;
}
} // namespace

class PgGuiReplayerICM : public ImportWriterFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ImportWriterFixture::SetUpTestSuite();
        // The registry owns its sites for the rest of the run; the lobby stays closed
        // outside the test that opens it.
        static bool registered = false;
        if (!registered)
            SiteInterfaceManager::sm_inst.addInterface(new LobbySite);
        registered = true;
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        wxInitAllImageHandlers();
        StoredHandsServices::installOffline();
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        // The opponent-model store writes compiled copies beside its files: a copy of its own.
        namespace fs = std::filesystem;
        const fs::path icm = fs::path(m_app.path().utf8_string()) / "Data" / "ICM";
        fs::remove(icm);
        fs::create_directories(icm);
        fs::copy(fs::path(VN_SOURCE_DIR) / "Data" / "ICM", icm, fs::copy_options::recursive);
        Options::setAppDirectory(m_app.path());
        ReplayerOptions::showHud(false);
        RangeModelManager::g_inst.reset();
        ASSERT_TRUE(RangeModelManager::g_inst.init());
        wdICMOppModel::resetForTests();
        wdICMOppModel::inst();
        ASSERT_TRUE(wdICMOppModel::isValid());
        ThreadPool::sm_inst.startup();
        m_previousDialog = CoreHooks::setMessageDialog(
            [this](const CoreHooks::MessageDialogRequest& request)
            {
                boxes.push_back(request);
                return request.style & wxYES_NO ? wxYES : wxOK;
            });
        m_hooked = true;
        m_previousBell = vnReplayerICM::ringBell;
        vnReplayerICM::ringBell = countBell;
        g_bells = 0;
        LobbySite::s_open = false;
        for (const char* file : {kSittingOut, kFacingPush})
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            ASSERT_EQ(1, tally.stored) << file;
        }
        // The GUI thread's side of the loaders' hand-over, as the main window has it.
        m_host = new wxFrame(nullptr, wxID_ANY, "host");
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_host);
        m_receiver->setReady();
        // What the program's start installs.
        IcmReplayerServices::install();
    }
    void TearDown() override
    {
        if (m_window)
            m_window->Close(true);
        m_window = nullptr;
        GuiFixture::pumpEvents(50);
        m_receiver.reset();
        if (m_host)
            m_host->Destroy();
        m_host = nullptr;
        GuiFixture::pumpEvents(20);
        wfHandReplayer::setTourneyReplayerFactory(nullptr);
        LobbySite::s_open = false;
        if (m_hooked)
        {
            vnReplayerICM::ringBell = m_previousBell;
            CoreHooks::setMessageDialog(m_previousDialog);
            ThreadPool::sm_inst.shutdown();
            wdICMOppModel::resetForTests();
            RangeModelManager::g_inst.reset();
        }
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    // The replayer window of tournament hands on one stored hand; its panel.
    vnReplayerICM* open(const char* hand)
    {
        Array<int> sites;
        sites.add(PokerStarsHandHistory::SITE_ID);
        Array<wxString> numbers;
        numbers.add(hand);
        Array<wxString> types;
        types.add("Tournament");
        m_window = new wfHandReplayer(sites, numbers, types, true, Array<wfHandReplayer::ReplayOptions>());
        if (!GuiFixture::pumpUntil(
                [&] { return m_window->isLoadComplete() && m_window->getHands().getCount() == 1; }, 20000))
            return nullptr;
        GuiFixture::pumpEvents(50);
        return dynamic_cast<vnReplayerICM*>(m_window->getReplayer());
    }

    static void next(vnReplayerICM* panel)
    {
        wxCommandEvent event(wxEVT_BUTTON, vnReplayer::ID_NEXT);
        panel->btnNextAction(event);
    }
    static void click(vnReplayerICM* panel, int position)
    {
        wxCommandEvent event(wxEVT_BUTTON, vnReplayerICM::kIconFirstId + position);
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    // The displayed positions whose icon is shown.
    static std::vector<int> shownIcons(vnReplayerICM* panel)
    {
        std::vector<int> shown;
        for (int d = 0; d < vnReplayerICM::kMaxSeats; ++d)
            if (vnImageButton* b = icon(panel, d); b && b->IsShown())
                shown.push_back(d);
        return shown;
    }
    // The displayed positions of the seats whose players still hold cards.
    static std::vector<int> seatsWithCards(vnReplayerICM* panel)
    {
        std::vector<int> out;
        for (int i = 0; i < panel->players.getCount(); ++i)
            if (panel->playerHasCards(i))
                out.push_back(panel->getRotatedSeat(panel->players[i].seat));
        std::sort(out.begin(), out.end());
        return out;
    }
    static int seatPosition(vnReplayerICM* panel, const wxString& name)
    {
        for (int i = 0; i < panel->players.getCount(); ++i)
            if (panel->handInfo.players[i].name == name)
                return panel->getRotatedSeat(panel->handInfo.players[i].seat);
        return -1;
    }

    static std::vector<wdICMCalculator*> calculators()
    {
        std::vector<wdICMCalculator*> found;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* c = dynamic_cast<wdICMCalculator*>(top); c && !c->IsBeingDeleted())
                found.push_back(c);
        return found;
    }

    std::vector<CoreHooks::MessageDialogRequest> boxes;
    wfHandReplayer* m_window = nullptr;

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousDialog;
    void (*m_previousBell)() = nullptr;
    bool m_hooked = false;
    wxFrame* m_host = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

TEST_F(PgGuiReplayerICM, IconsShowAtTheHerosPreflopDecisionOnly)
{
    vnReplayerICM* panel = open(kSittingOutHand);
    ASSERT_NE(panel, nullptr) << "the window of tournament hands plays on the ICM replayer";
    EXPECT_EQ(panel->GetName(), "{RT-ReplayerICM}");
    EXPECT_FALSE(panel->isQuizMode());
    // The shipped theme: an icon per seat of each of its layouts (2, 6, 9 and 10 seats).
    ASSERT_EQ(4, panel->iconLayouts().getCount());
    for (int layout = 0; layout < 4; ++layout)
    {
        SCOPED_TRACE(layout);
        const auto& icons = panel->iconLayouts()[layout];
        EXPECT_EQ((std::vector<int>{2, 6, 9, 10}[layout]), icons.count);
        ASSERT_EQ(icons.count, icons.icons.getCount());
        for (int s = 0; s < icons.count; ++s)
        {
            ASSERT_NE(nullptr, icons.icons[s].button);
            EXPECT_EQ(vnReplayerICM::kIconFirstId + s, icons.icons[s].button->GetId());
        }
    }
    ASSERT_LT(panel->activeLayout, panel->iconLayouts().getCount());
    EXPECT_TRUE(shownIcons(panel).empty()) << "nothing before the hero's turn";

    panel->advanceToICMReady();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    ASSERT_TRUE(panel->allowIcons());
    EXPECT_EQ(panel->handInfo.players[panel->getActivePlayer()].name, "Hero");
    // Hero, the small and the big blind still hold cards; the five who folded do not.
    const std::vector<int> withCards = seatsWithCards(panel);
    ASSERT_EQ(3u, withCards.size());
    EXPECT_EQ(withCards, shownIcons(panel));
    for (int d : withCards)
    {
        SCOPED_TRACE(d);
        EXPECT_TRUE(icon(panel, d)->IsEnabled());
        ASSERT_GE(panel->iconPlayer(d), 0);
        EXPECT_EQ(d, panel->getRotatedSeat(panel->players[panel->iconPlayer(d)].seat));
    }
    EXPECT_EQ(-1, panel->iconPlayer(seatPosition(panel, "Player0")));
    // Only the icons of the current layout are shown, each with the id of its position.
    for (int layout = 0; layout < panel->iconLayouts().getCount(); ++layout)
        for (const auto& seat : panel->iconLayouts()[layout].icons)
            EXPECT_EQ(layout == panel->activeLayout && seat.button->IsShown(),
                      std::count(withCards.begin(), withCards.end(), seat.button->GetId() - vnReplayerICM::kIconFirstId) > 0 &&
                          layout == panel->activeLayout);
    EXPECT_FALSE(panel->icmResults()->GetTitle().Contains("[Editing disabled]"));

    // The results window in test mode: no icons.
    panel->icmResults()->setTestMode(true);
    panel->refreshIcmIcons();
    EXPECT_TRUE(shownIcons(panel).empty());
    EXPECT_TRUE(panel->icmResults()->GetTitle().Contains("[Editing disabled]"));
    panel->icmResults()->setTestMode(false);
    panel->refreshIcmIcons();
    EXPECT_EQ(withCards, shownIcons(panel));

    // A board card out: no icons.
    Array<wxString> board;
    board.add("Kd");
    panel->setBoard(board, 0);
    panel->refreshIcmIcons();
    EXPECT_TRUE(shownIcons(panel).empty());
    EXPECT_FALSE(panel->icmAnalysis().icmReady);
    panel->setBoard(Array<wxString>(), 0);
    panel->refreshIcmIcons();
    EXPECT_EQ(withCards, shownIcons(panel));

    // The hero acts: the icons go.
    next(panel);
    EXPECT_TRUE(shownIcons(panel).empty());
    EXPECT_FALSE(panel->allowIcons());
    for (int d = 0; d < vnReplayerICM::kMaxSeats; ++d)
        EXPECT_EQ(-1, panel->iconPlayer(d)) << d;
    EXPECT_TRUE(panel->icmResults()->GetTitle().Contains("[Editing disabled]"));
}

TEST_F(PgGuiReplayerICM, ThePopUpAndTheIconsFollowTheScaledTable)
{
    vnReplayerICM* panel = open(kSittingOutHand);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(wxPoint(8, 8), panel->popupPosition()) << "the shipped theme's place";
    panel->advanceToICMReady();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    for (const wxSize& size : {wxSize(640, 360), wxSize(1000, 360), wxSize(1280, 720)})
    {
        SCOPED_TRACE(size.x);
        panel->SetSize(size);
        wxSizeEvent event(size, panel->GetId());
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
        const double scale = std::min(size.x / 1280.0, size.y / 720.0);
        EXPECT_NEAR(scale, panel->scale, 1e-9);
        const wxPoint at = panel->icmPopEdit()->GetPosition();
        EXPECT_EQ(static_cast<int>(8 * scale + panel->offsetX), at.x);
        EXPECT_EQ(static_cast<int>(8 * scale + panel->offsetY), at.y);
        // The icons are scaled with the table like its other theme controls.
        for (const auto& entry : panel->themeButtons)
        {
            if (entry.button->GetId() < vnReplayerICM::kIconFirstId)
                continue;
            EXPECT_EQ(static_cast<int>(entry.x * scale + panel->offsetX), entry.button->GetPosition().x);
            EXPECT_EQ(static_cast<int>(std::lround(entry.width * scale)), entry.button->GetSize().x);
        }
    }
}

TEST_F(PgGuiReplayerICM, AdvancingToTheSpotStepsAtMostTenActions)
{
    vnReplayerICM* panel = open(kSittingOutHand);
    ASSERT_NE(panel, nullptr);
    // From the start the spot comes within ten steps, and the steps stop there.
    panel->advanceToICMReady();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    const int atSpot = panel->lineIndex;
    panel->advanceToICMReady();
    EXPECT_EQ(atSpot, panel->lineIndex) << "already at the spot: no step";

    // Past the spot the analysis never applies again: exactly ten steps are taken.
    next(panel);
    const int after = panel->lineIndex;
    panel->advanceToICMReady();
    const int advanced = panel->lineIndex;
    EXPECT_FALSE(panel->icmAnalysis().icmReady);
    panel->replay(panel->handInfo);
    while (panel->lineIndex < after)
        next(panel);
    ASSERT_EQ(after, panel->lineIndex);
    for (int i = 0; i < 10; ++i)
        next(panel);
    EXPECT_EQ(panel->lineIndex, advanced);
    EXPECT_GT(advanced, after);
}

TEST_F(PgGuiReplayerICM, ThePanelFillsTheSpotTheCorpusSpotsDescribe)
{
    for (const auto& [file, number] : {std::pair{kSittingOut, kSittingOutHand}, {kFacingPush, kFacingPushHand}})
    {
        SCOPED_TRACE(number);
        vnReplayerICM* panel = open(number);
        ASSERT_NE(panel, nullptr);
        panel->advanceToICMReady();
        ASSERT_TRUE(panel->icmAnalysis().icmReady);
        const ICMSpot& filled = panel->icmAnalysis().spot();

        const wxString path = TestSupport::corpusDir() + file;
        const auto hands = ICMCorpus::readHands(path);
        ASSERT_EQ(1u, hands.size());
        ICMAnalysis expected;
        ICMCorpus::fillSpot(expected, hands[0], ICMCorpus::handText(path, hands[0].hand_number));
        const ICMSpot& want = expected.spot();

        EXPECT_EQ(want.activeSeat, filled.activeSeat);
        EXPECT_DOUBLE_EQ(want.bigBlind, filled.bigBlind);
        EXPECT_TRUE(filled.board.isEmpty());
        EXPECT_EQ(want.hand.hand_number, filled.hand.hand_number);
        ASSERT_EQ(want.players.getCount(), filled.players.getCount());
        for (int i = 0; i < want.players.getCount(); ++i)
        {
            SCOPED_TRACE(want.players[i].name.utf8_string());
            EXPECT_EQ(want.players[i].seat, filled.players[i].seat);
            EXPECT_EQ(want.players[i].name, filled.players[i].name);
            EXPECT_NEAR(want.players[i].stack, filled.players[i].stack, 0.001);
            EXPECT_NEAR(want.players[i].bet, filled.players[i].bet, 0.001);
            EXPECT_EQ(want.players[i].faceDown, filled.players[i].faceDown);
            ASSERT_EQ(want.players[i].holeCards.getCount(), filled.players[i].holeCards.getCount());
            for (int c = 0; c < want.players[i].holeCards.getCount(); ++c)
                EXPECT_EQ(want.players[i].holeCards[c], filled.players[i].holeCards[c]);
        }
        // The pre-flop actions before the decision, blinds left out, in order.
        auto actions = [](const ICMSpot& spot)
        {
            wxString text;
            for (const auto& a : spot.actionsBefore)
                text += a.player + ":" + a.action + " ";
            return text;
        };
        EXPECT_EQ(actions(want).utf8_string(), actions(filled).utf8_string());
        if (wxString(number) == kSittingOutHand)
            EXPECT_EQ("Player0:fold Player1:fold Player2:fold Player3:fold Player4:fold ", actions(filled).utf8_string());
        else
            EXPECT_EQ("Player0:fold Player1:fold Player2:raise Player3:call ", actions(filled).utf8_string());
        m_window->Close(true);
        m_window = nullptr;
        GuiFixture::pumpEvents(50);
    }
}

TEST_F(PgGuiReplayerICM, IconClicksRingTheBellRefuseAnOpenClientAndOpenThePopUp)
{
    vnReplayerICM* panel = open(kSittingOutHand);
    ASSERT_NE(panel, nullptr);
    panel->advanceToICMReady();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    const int folded = seatPosition(panel, "Player0");
    const int hero = seatPosition(panel, "Hero");
    ASSERT_GE(folded, 0);
    ASSERT_GE(hero, 0);

    // A folded seat's icon (hidden, no player): the bell, nothing else.
    click(panel, folded);
    EXPECT_EQ(1, g_bells.load());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(panel->icmPopEdit()->IsShown());

    // An open poker client: the message, a log line, nothing opened, the spot dropped.
    LobbySite::s_open = true;
    click(panel, hero);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("ICM features are disabled due to possible site TOS violation. Please close all poker sites and try "
              "again.",
              boxes[0].message);
    EXPECT_EQ("ICM", boxes[0].caption);
    EXPECT_TRUE(boxes[0].style & wxICON_WARNING);
    EXPECT_EQ((std::vector<wxString>{"Lobby Poker detected open"}), logged("TOS Violation"));
    EXPECT_FALSE(panel->icmPopEdit()->IsShown());
    EXPECT_FALSE(panel->icmResults()->IsShown());
    EXPECT_FALSE(panel->icmAnalysis().icmReady);
    EXPECT_EQ(1, g_bells.load());
    EXPECT_TRUE(vnReplayerICM::clientTOSViolation());

    // The client closed: the prizes are set up (two questions for this sit-and-go) and the
    // pop-up opens over the table.
    LobbySite::s_open = false;
    EXPECT_FALSE(vnReplayerICM::clientTOSViolation());
    panel->refreshIcmIcons();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    boxes.clear();
    click(panel, hero);
    EXPECT_EQ(2u, boxes.size());
    EXPECT_EQ(3, panel->icmAnalysis().prizes().prizes.getCount());
    EXPECT_TRUE(panel->icmPopEdit()->IsShown());
    EXPECT_EQ(panel, panel->icmPopEdit()->GetParent());
    EXPECT_EQ(1, g_bells.load());
    // The pop-up's first evaluation runs as the panel's pool task and ends in a verdict on
    // the pop-up; the icons are set again on the way.
    EXPECT_NE(nullptr, panel->runningTask());
    panel->icmAnalysis().waitEvaluation();
    ASSERT_TRUE(GuiFixture::pumpUntil(
        [&] { return !panel->icmPopEdit()->isEvaluating() && panel->icmPopEdit()->suggestion()->GetLabel() != "..."; },
        20000));
    const wxString verdict = panel->icmPopEdit()->suggestion()->GetLabel();
    EXPECT_TRUE(verdict == "PUSH" || verdict == "FOLD" || verdict == "CHECK") << verdict.utf8_string();
    EXPECT_EQ(panel->icmAnalysis().verdict, verdict);
    EXPECT_FALSE(panel->icmAnalysis().needsEvaluation.load());
    EXPECT_TRUE(panel->icmPopEdit()->IsShown());
    // Another player's icon: the pop-up shows him, no evaluation starts.
    const int other = seatPosition(panel, "Player6");
    ASSERT_GE(panel->iconPlayer(other), 0);
    click(panel, other);
    EXPECT_FALSE(panel->icmAnalysis().isEvaluating());
    EXPECT_TRUE(GuiFixture::pumpUntil(
        [&] { return panel->iconPlayer(other) == panel->icmPopEdit()->getActivePlayer(); }, 5000));
    EXPECT_FALSE(panel->icmAnalysis().isEvaluating());

    // Shut down: the pop-up and the results window hidden, the spot dropped.
    panel->shutdownICM();
    EXPECT_FALSE(panel->icmPopEdit()->IsShown());
    EXPECT_FALSE(panel->icmResults()->IsShown());
    EXPECT_FALSE(panel->icmAnalysis().icmReady);
}

TEST_F(PgGuiReplayerICM, TheAnalysisReachesTheSeatLabelsAndItsTaskTheIcons)
{
    vnReplayerICM* panel = open(kFacingPushHand);
    ASSERT_NE(panel, nullptr);
    panel->advanceToICMReady();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    // From another thread, as the evaluation calls it: the label arrives on the GUI thread.
    const wxString before = panel->players[2].extra;
    std::thread([panel] { panel->icmAnalysis().setPlayerExtra(2, "Push 12.5%"); }).join();
    EXPECT_EQ(before, panel->players[2].extra) << "not touched off the GUI thread";
    GuiFixture::pumpUntil([&] { return panel->players[2].extra != before; }, 2000);
    EXPECT_EQ("Push 12.5%", panel->players[2].extra.utf8_string());
    panel->icmAnalysis().setPlayerExtra(99, "nobody");

    // An evaluation runs as the panel's task and is gone when it ends.
    Array<double> prizes;
    prizes.add(25), prizes.add(15), prizes.add(10);
    panel->icmAnalysis().prizes().setPrizes(panel->icmAnalysis().spot().hand, prizes, 50);
    ASSERT_TRUE(panel->icmAnalysis().icmCalculate(false, true, false, &panel->icmAnalysis().snapshot, ""));
    panel->icmAnalysis().waitEvaluation();
    EXPECT_FALSE(panel->icmAnalysis().verdict.empty());
    EXPECT_FALSE(panel->icmAnalysis().isEvaluating());
}

TEST_F(PgGuiReplayerICM, TheCalculatorGetsTheHandsFiguresAndTheNextRunReadsThePrizesAgain)
{
    vnReplayerICM* panel = open(kSittingOutHand);
    ASSERT_NE(panel, nullptr);
    ICMPrizes& prizes = panel->icmAnalysis().prizes();
    ASSERT_TRUE(prizes.prizes.isEmpty());
    panel->showICMCalculator();
    // Read from the database as the analysis reads them; in percent of the entrants' buy-ins.
    ICMPrizes read;
    ASSERT_TRUE(read.prepPrizes(panel->handInfo, false, false));
    ASSERT_EQ(3, read.prizes.getCount());
    ASSERT_GT(read.buyin, 0);
    std::vector<wdICMCalculator*> opened = calculators();
    ASSERT_EQ(1u, opened.size());
    EXPECT_TRUE(opened[0]->IsShown());
    EXPECT_TRUE(prizes.prizes.isEmpty()) << "emptied after the calculator has them";
    ASSERT_EQ(3, opened[0]->prizesPct.getCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(read.prizes[i] * 100 / (read.players * read.buyin), opened[0]->prizesPct[i], 1e-6) << i;
    EXPECT_NEAR(opened[0]->prizesPct[0] / opened[0]->prizesPct[1], 50.0 / 30, 1e-6);
    opened[0]->Close(true);

    // A buy-in of 0: every payout 0.
    Array<double> list;
    list.add(40), list.add(24), list.add(16);
    prizes.setPrizes(panel->handInfo, list, 80);
    prizes.buyin = 0;
    panel->showICMCalculator();
    GuiFixture::pumpEvents(20);
    opened = calculators();
    ASSERT_EQ(1u, opened.size());
    wdICMCalculator* zero = opened[0];
    ASSERT_EQ(3, zero->prizesPct.getCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, zero->prizesPct[i]) << i;
    EXPECT_TRUE(prizes.prizes.isEmpty());
    zero->Close(true);
}

TEST_F(PgGuiReplayerICM, ExampleHandsOfDescriptions)
{
    vnReplayerICM* panel = open(kSittingOutHand);
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        const char* desc;
        const char* override;
        const char* hand;
    } cases[] = {
        {"AA", "AA", "AcAd"}, {"AKs", "AKs", "AcKc"}, {"AKo", "AKo", "AcKd"}, {"77", "AKs", "7c7d"},
        {"AKo", "", "AcKd"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.desc);
        panel->icmAnalysis().heroOverride = c.override;
        EXPECT_EQ(c.hand, panel->getExampleHandFromDesc(c.desc));
    }
    // No cover while the pop-up is hidden, or for anyone but the hero.
    panel->icmAnalysis().heroOverride = "AA";
    EXPECT_EQ(nullptr, panel->getCardCoverBmp(0));
}

// The theme's icon layouts, read by a panel of its own from a layout file of the test.
class GuiReplayerICMTheme : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        wxInitAllImageHandlers();
        for (const char* name : {"icm.png", "icm_pressed.png"})
            ASSERT_TRUE(wxCopyFile(wxString(VN_SOURCE_DIR "/Data/Themes/Default/Replayer/") + name,
                                   m_dir.file(name)));
        m_frame = new wxFrame(nullptr, wxID_ANY, "ICM theme", wxPoint(0, 0), wxSize(900, 600));
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        pumpEvents(20);
    }

    // Layouts of 6 and 9 seats; seat 3 of the 6 has no icon image; one playback button.
    static wxString themeText()
    {
        wxString text = "<?xml version=\"1.0\"?><replayer><icm_popup position=\"30,40\"/><seats>";
        for (int count : {6, 9})
        {
            text += wxString::Format("<layout count=\"%d\">", count);
            for (int s = 1; s <= count; ++s)
            {
                const wxString normal = count == 6 && s == 3 ? wxString("missing.png") : wxString("icm.png");
                text += wxString::Format("<seat><icm normal=\"%s\" pressed=\"icm_pressed.png\" position=\"%d,%d\"/>"
                                         "</seat>",
                                         normal, 10 * s, 20 * s);
            }
            text += "</layout>";
        }
        text += "</seats><handReplayer><button which=\"play\" normal=\"icm.png\" pressed=\"icm_pressed.png\" "
                "position=\"5,5\"/></handReplayer></replayer>";
        return text;
    }

    TestSupport::TempDir m_dir;
    wxFrame* m_frame = nullptr;
};

TEST_F(GuiReplayerICMTheme, LayoutsOfSixAndNineSeatsGiveTheirIconIds)
{
    for (bool quiz : {false, true})
    {
        SCOPED_TRACE(quiz);
        auto* panel = new vnReplayerICM("{RT-ReplayerICM}", m_frame, -1, quiz, quiz ? 3 : 2);
        XPathExpression xml(themeText());
        wxString dir = m_dir.path();
        if (dir.EndsWith("/"))
            dir.RemoveLast();
        panel->extraXmlProcessing(xml, dir);
        EXPECT_EQ(wxPoint(30, 40), panel->popupPosition());
        EXPECT_EQ(wxPoint(30, 40), panel->icmPopEdit()->GetPosition());
        ASSERT_EQ(2, panel->iconLayouts().getCount());
        const auto& six = panel->iconLayouts()[0];
        const auto& nine = panel->iconLayouts()[1];
        EXPECT_EQ(6, six.count);
        EXPECT_EQ(9, nine.count);
        ASSERT_EQ(6, six.icons.getCount());
        ASSERT_EQ(9, nine.icons.getCount());
        for (int s = 0; s < 6; ++s)
        {
            SCOPED_TRACE(s);
            if (s == 2)
            {
                EXPECT_EQ(nullptr, six.icons[s].button) << "no image, no icon; the others keep their seats";
                continue;
            }
            ASSERT_NE(nullptr, six.icons[s].button);
            EXPECT_EQ(vnReplayerICM::kIconFirstId + s, six.icons[s].button->GetId());
            EXPECT_EQ(wxPoint(10 * (s + 1), 20 * (s + 1)), six.icons[s].button->GetPosition());
            EXPECT_FALSE(six.icons[s].button->IsShown());
        }
        for (int s = 0; s < 9; ++s)
        {
            SCOPED_TRACE(s);
            ASSERT_NE(nullptr, nine.icons[s].button);
            EXPECT_EQ(vnReplayerICM::kIconFirstId + s, nine.icons[s].button->GetId());
            EXPECT_TRUE(nine.icons[s].normal.IsOk());
            EXPECT_TRUE(nine.icons[s].pressed.IsOk());
        }
        // The icons are theme controls (scaled with the table); the playback button only
        // outside the quiz.
        EXPECT_EQ((quiz ? 0 : 1) + 5 + 9, panel->themeButtons.getCount());
        EXPECT_EQ(quiz, panel->FindWindow(vnReplayer::ID_PLAY) == nullptr);

        // Read again: the old icons are gone.
        XPathExpression again(themeText());
        panel->extraXmlProcessing(again, dir);
        EXPECT_EQ((quiz ? 0 : 1) + 5 + 9, panel->themeButtons.getCount());
        pumpEvents(20);
        int icons = 0;
        for (wxWindow* child : panel->GetChildren())
            if (child->GetId() >= vnReplayerICM::kIconFirstId && child->GetId() <= vnReplayerICM::kIconLastId &&
                !child->IsBeingDeleted())
                ++icons;
        EXPECT_EQ(5 + 9, icons);
        panel->Destroy();
        pumpEvents(20);
    }
}

TEST_F(PgGuiReplayerICM, ClosingTheWindowDuringAnEvaluationStopsItFirst)
{
    vnReplayerICM* panel = open(kFacingPushHand);
    ASSERT_NE(panel, nullptr);
    panel->advanceToICMReady();
    ASSERT_TRUE(panel->icmAnalysis().icmReady);
    click(panel, seatPosition(panel, "Hero"));
    ASSERT_TRUE(panel->icmPopEdit()->IsShown());
    EXPECT_NE(nullptr, panel->runningTask());
    // The panel cancels and waits for its task; the queued messages go with the windows.
    m_window->Close(true);
    m_window = nullptr;
    GuiFixture::pumpEvents(100);
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_EQ(nullptr, dynamic_cast<wdICMEvalResults*>(top)) << "the results window closed with the panel";
}
