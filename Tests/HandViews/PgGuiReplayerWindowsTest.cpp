// The hand details window and the hand replayer window over real PokerStars hands
// imported into the test server (cash and tournament, with antes, side pots and
// all-ins): what each window lists and opens, the stored-text look-up of the hand
// exports, and every stored hand played to its end on the replayer.
#include <set>

#include <wx/button.h>
#include <wx/menu.h>

#include "Gui/Controls/vnReportComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/HandViews/wfHandDetails.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/ReplayerServices.h"
#include "Gui/Replayer/Video/wdVideoParams.h"
#include "Gui/Replayer/vnReplayer.h"
#include "Gui/Replayer/wfHandReplayer.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "PgHandViewsFixture.h"
#include "Support/GuiFixture.h"

namespace
{
const char* const kTourneyFiles[] = {
    "/fpdb/tour/Stars/Flop/NLHE-9max-MTT-USD-201112.3.merged.sessions.txt",
    "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt",
};
const char* const kCashFiles[] = {
    "/fpdb/cash/Stars/Flop/NLHE-6max-USD-0.05-0.10-200912.Allin-pre.txt",
    "/fpdb/cash/Stars/Flop/NLHE-9max-USD-0.25-0.50-200801.4.way.split.unequal.rake.txt",
};

class PgGuiReplayerWindows : public PgHandViewsFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        PgHandViewsFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        PgHandViewsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        wxInitAllImageHandlers();
        // The replayer's HUD stays off: these tests have no HUD program.
        ReplayerOptions::showHud(false);
        // The GUI thread's side of the loaders' hand-over, as the main window has it.
        m_host = new wxFrame(nullptr, wxID_ANY, "host");
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_host);
        m_receiver->setReady();
    }
    void TearDown() override
    {
        closeWindows();
        m_receiver.reset();
        if (m_host)
            m_host->Destroy();
        m_host = nullptr;
        GuiFixture::pumpEvents(20);
        PgHandViewsFixture::TearDown();
    }

    void importMore(bool tourney)
    {
        for (const char* file : kCashFiles)
            ImportStarsRun::importFile(TestSupport::corpusDir() + file);
        if (tourney)
            for (const char* file : kTourneyFiles)
            {
                const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
                ASSERT_GT(tally.stored, 0) << file;
            }
    }

    template <typename W>
    static std::vector<W*> windows()
    {
        std::vector<W*> found;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* w = dynamic_cast<W*>(top); w && !w->IsBeingDeleted())
                found.push_back(w);
        return found;
    }

    static void closeWindows()
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (dynamic_cast<WindowFrame*>(top))
                top->Close(true);
        GuiFixture::pumpEvents(50);
    }

    template <typename W>
    static bool loaded(W* window, int count)
    {
        return GuiFixture::pumpUntil([&] { return window->isLoadComplete() && window->getHands().getCount() == count; },
                                     20000);
    }

    static void command(wxWindow* window, int id, wxEventType type = wxEVT_MENU)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    std::string one(const std::string& sql) { return scalar(sql); }

    wxFrame* m_host = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};
} // namespace

TEST_F(PgGuiReplayerWindows, ImmediateHistoriesReadEveryTournamentSpelling)
{
    importMore(true);
    const wxString cash = wxString::FromUTF8(one("SELECT hand_no FROM cash_hand_summary ORDER BY id_hand LIMIT 1"));
    const wxString tourney =
        wxString::FromUTF8(one("SELECT hand_no FROM tourney_hand_summary ORDER BY id_hand LIMIT 1"));
    const int tid = std::atoi(one("SELECT id_tourney FROM tourney_hand_summary WHERE hand_no = '" + utf8(tourney) + "'").c_str());
    ASSERT_GT(tid, 0);
    Array<int> sites;
    Array<wxString> numbers;
    Array<wxString> types;
    for (const char* type : {"cash", "tourney", "Tourney", "tournament", "Tournament", "sitngo"})
    {
        sites.add(100);
        numbers.add(std::string(type) == "cash" ? cash : tourney);
        types.add(type);
    }
    // A hand number that would break out of its quotes finds nothing and harms nothing.
    sites.add(100);
    numbers.add("1' OR '1'='1");
    types.add("cash");
    Array<int> ids;
    const Array<wxString> texts = wfHandDetails::immediateHistoriesAndTids(sites, numbers, types, ids);
    ASSERT_EQ(texts.getCount(), 7);
    ASSERT_EQ(ids.getCount(), 7);
    EXPECT_FALSE(texts[0].empty());
    EXPECT_EQ(ids[0], -1);
    for (int i = 1; i <= 4; ++i)
    {
        EXPECT_FALSE(texts[i].empty()) << i;
        EXPECT_EQ(ids[i], tid) << i;
    }
    EXPECT_TRUE(texts[5].empty());
    EXPECT_EQ(ids[5], 0);
    EXPECT_TRUE(texts[6].empty());
    EXPECT_EQ(ids[6], 0);
    EXPECT_EQ(utf8(texts[1]), one("SELECT history FROM tourney_hand_histories h JOIN tourney_hand_summary s ON "
                                  "s.id_hand = h.id_hand WHERE s.hand_no = '" + utf8(tourney) + "'"));

}

TEST_F(PgGuiReplayerWindows, DetailsListFoundHandsAndReplayThem)
{
    importMore(true);
    const std::vector<wxString> cash = handNumbers();
    const wxString tourney =
        wxString::FromUTF8(one("SELECT hand_no FROM tourney_hand_summary ORDER BY id_hand LIMIT 1"));
    Array<int> sites;
    Array<wxString> numbers;
    Array<wxString> types;
    for (const auto& [number, type] : {std::pair<wxString, const char*>{cash[0], "cash"}, {"999999999", "cash"},
                                       {tourney, "Tournament"}})
    {
        sites.add(100);
        numbers.add(number);
        types.add(type);
    }
    wfHandDetails* details = new wfHandDetails(sites, numbers, types);
    // The label counts the request, before any hand arrives.
    wxButton* replay = dynamic_cast<wxButton*>(details->FindWindow(wfHandDetails::ID_REPLAY));
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->GetLabel(), "Replay Hands");
    ASSERT_TRUE(loaded(details, 2));
    EXPECT_EQ(details->getHandCombo()->GetCount(), 2u);
    EXPECT_EQ(details->getHandCombo()->GetSelection(), 0);
    // The raw page: line breaks where the stored text has "\n", single backslashes.
    const wxString raw = details->getTextCtrl()->GetValue();
    EXPECT_TRUE(raw.Contains("\n"));
    EXPECT_FALSE(raw.Contains("\\n"));
    EXPECT_EQ(wfHandDetails::rawDisplayText("a\\nb\\\\c"), "a\nb\\c");

    // Replay: both hands, a tournament window because the last hand is a tournament's.
    command(details, wfHandDetails::ID_REPLAY, wxEVT_BUTTON);
    std::vector<wfHandReplayer*> opened = windows<wfHandReplayer>();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0]->isTournamentWindow());
    EXPECT_EQ(opened[0]->requestedCount(), 2);
    ASSERT_TRUE(loaded(opened[0], 2));
    EXPECT_EQ(opened[0]->getHands()[1].hand_number, tourney);

    // One requested hand: "Replay Hand"; the replayer's View Hand Details opens a details window.
    Array<int> oneSite;
    oneSite.add(100);
    Array<wxString> oneNumber;
    oneNumber.add(cash[1]);
    Array<wxString> oneType;
    oneType.add("cash");
    wfHandDetails* single = new wfHandDetails(oneSite, oneNumber, oneType);
    EXPECT_EQ(dynamic_cast<wxButton*>(single->FindWindow(wfHandDetails::ID_REPLAY))->GetLabel(), "Replay Hand");
    command(opened[0], wfHandReplayer::ID_HAND_DETAILS);
    EXPECT_EQ(windows<wfHandDetails>().size(), 3u);
}

TEST_F(PgGuiReplayerWindows, ReplayerWindowListsNavigatesAndNamesItsHands)
{
    const std::vector<wxString> cash = handNumbers();
    ASSERT_GE(cash.size(), 5u);
    // 1500 requested: only the first 1000 are asked for.
    {
        Array<int> sites;
        Array<wxString> numbers;
        Array<wxString> types;
        for (int i = 0; i < 1500; ++i)
        {
            sites.add(100);
            numbers.add(i < 3 ? cash[i] : wxString::Format("9%08d", i));
            types.add("cash");
        }
        wfHandReplayer* big = new wfHandReplayer(sites, numbers, types, false, Array<wfHandReplayer::ReplayOptions>());
        EXPECT_EQ(big->requestedCount(), 1000);
        EXPECT_EQ(big->getReplayOptions().getCount(), 1000);
        ASSERT_TRUE(loaded(big, 3));
        big->Close(true);
    }

    // One hand: no hand buttons, no hand navigation.
    Array<int> sites;
    Array<wxString> numbers;
    Array<wxString> types;
    sites.add(100);
    numbers.add(cash[0]);
    types.add("cash");
    wfHandReplayer* alone = new wfHandReplayer(sites, numbers, types, false, Array<wfHandReplayer::ReplayOptions>());
    EXPECT_FALSE(alone->hasHandButtons());
    ASSERT_TRUE(loaded(alone, 1));
    std::unique_ptr<wxMenu> menu(alone->buildOptionsMenu());
    EXPECT_EQ(menu->FindItem(wfHandReplayer::ID_HAND_GO_FORWARD), nullptr);
    EXPECT_NE(menu->FindItem(wfHandReplayer::ID_GO_FORWARD), nullptr);
    EXPECT_TRUE(alone->GetTitle().Contains(" #" + cash[0])) << alone->GetTitle();
    EXPECT_FALSE(alone->GetTitle().Contains(" (2)"));

    // The same hand in two more windows: " (2)", " (3)"; the second closed, a fourth takes 2 again.
    // A window takes its number when its hand arrives, so the third opens once the second has it.
    wfHandReplayer* second = new wfHandReplayer(sites, numbers, types, false, Array<wfHandReplayer::ReplayOptions>());
    ASSERT_TRUE(loaded(second, 1));
    wfHandReplayer* third = new wfHandReplayer(sites, numbers, types, false, Array<wfHandReplayer::ReplayOptions>());
    ASSERT_TRUE(loaded(third, 1));
    EXPECT_TRUE(second->GetTitle().Contains(" (2)")) << second->GetTitle();
    EXPECT_TRUE(third->GetTitle().Contains(" (3)")) << third->GetTitle();
    second->Close(true);
    GuiFixture::pumpEvents(50);
    wfHandReplayer* fourth = new wfHandReplayer(sites, numbers, types, false, Array<wfHandReplayer::ReplayOptions>());
    ASSERT_TRUE(loaded(fourth, 1));
    EXPECT_TRUE(fourth->GetTitle().Contains(" (2)")) << fourth->GetTitle();

    // Masked names: no hand number in the title; the rows and the table show coach-mode names.
    command(fourth, wfHandReplayer::ID_COACH_MODE);
    EXPECT_TRUE(ReplayerOptions::showCoachMode());
    EXPECT_FALSE(fourth->GetTitle().Contains("#")) << fourth->GetTitle();
    bool villain = false;
    for (const vnPokerTable::table_player& p : fourth->getReplayer()->players)
        villain = villain || p.name.StartsWith("Villain ") || p.name == "Hero";
    EXPECT_TRUE(villain);
    for (const HandHistoryDatabase::player_info& p : fourth->getHands()[0].players)
        EXPECT_FALSE(fourth->getHandCombo()->GetString(0).Contains(p.name)) << p.name;
    command(fourth, wfHandReplayer::ID_COACH_MODE);
    EXPECT_FALSE(ReplayerOptions::showCoachMode());

    // Several hands: navigation, the hero searches, a start point, playback across hands.
    Array<int> fiveSites;
    Array<wxString> five;
    Array<wxString> fiveTypes;
    Array<wfHandReplayer::ReplayOptions> starts;
    for (int i = 0; i < 5; ++i)
    {
        fiveSites.add(100);
        five.add(cash[i]);
        fiveTypes.add("cash");
        starts.add(wfHandReplayer::ReplayOptions());
    }
    starts[1].street = 2;
    starts[1].action = 3;
    wfHandReplayer* list = new wfHandReplayer(fiveSites, five, fiveTypes, false, starts);
    EXPECT_TRUE(list->hasHandButtons());
    ASSERT_TRUE(loaded(list, 5));
    EXPECT_EQ(list->getCurrentHand(), 0);
    std::unique_ptr<wxMenu> listMenu(list->buildOptionsMenu());
    EXPECT_NE(listMenu->FindItem(wfHandReplayer::ID_HAND_GO_FORWARD), nullptr);
    command(list, wfHandReplayer::ID_HAND_GO_FORWARD);
    EXPECT_EQ(list->getCurrentHand(), 1);
    vnReplayer* table = list->getReplayer();
    int turn = -1;
    for (int i = 0; i < table->actionLines.getCount(); ++i)
        if (table->actionLines[i].StartsWith("<Cards type=\"Turn\""))
        {
            turn = i;
            break;
        }
    if (turn >= 0)
    {
        EXPECT_EQ(table->lineIndex, std::min(turn + 1 + 3, table->actionLines.getCount()));
    }
    // The previous-hero search from the first row does nothing.
    list->loadHand(0);
    command(list, wfHandReplayer::ID_HAND_GO_BACK_HERO);
    EXPECT_EQ(list->getCurrentHand(), 0);
    // The forward search lands on a hand the hero played, skipping the others.
    command(list, wfHandReplayer::ID_HAND_GO_FORWARD_HERO);
    for (int i = 1; i < list->getCurrentHand(); ++i)
        EXPECT_FALSE(wfHandReplayer::heroPlayed(list->getHands()[i])) << i;
    if (list->getCurrentHand() > 0)
    {
        EXPECT_TRUE(wfHandReplayer::heroPlayed(list->getHands()[list->getCurrentHand()]));
    }
    // Playback reaching the end of a hand goes on with the next; the last one stops.
    list->loadHand(3);
    table->moveEnd();
    table->play();
    wxTimerEvent tick(table->playTimer);
    table->tmrPlayBack(tick);
    EXPECT_EQ(list->getCurrentHand(), 4);
    EXPECT_TRUE(table->isPlaying());
    table->moveEnd();
    table->tmrPlayBack(tick);
    EXPECT_EQ(list->getCurrentHand(), 4);
    EXPECT_FALSE(table->isPlaying());

    // An aspect-kept resize: a wider frame gets the height in proportion, a taller one the width.
    const wxSize now = list->GetClientSize();
    const wxSize wider = list->correctedSize(wxSize(now.x + 200, now.y));
    EXPECT_GT(wider.y, now.y);
    const wxSize taller = list->correctedSize(wxSize(now.x, now.y + 100));
    EXPECT_GT(taller.x, now.x);
    // The frame itself: dragged narrower, it comes back with the height in proportion. (A
    // wider drag can meet the screen's edge, which stops the frame short of the width.)
    list->SetClientSize(wxSize(now.x - 160, now.y));
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return list->GetClientSize().y < now.y - 40; }, 5000))
        << now.x << "x" << now.y << " -> " << list->GetClientSize().x << "x" << list->GetClientSize().y;
}

TEST_F(PgGuiReplayerWindows, HandListHooksOpenTheDetailsTheReplayerAndTheVideoExport)
{
    ReplayerServices::install();
    const std::vector<wxString> cash = handNumbers();
    vnHandSelection picked;
    picked.handNumbers.add(cash[0]);
    picked.siteIds.add(100);
    picked.kinds.add("cash");
    vnQueryReportHands::hooks().handDetails(picked);
    vnQueryReportHands::hooks().replayer(picked, false, Array<wxString>());
    ASSERT_EQ(windows<wfHandDetails>().size(), 1u);
    ASSERT_EQ(windows<wfHandReplayer>().size(), 1u);
    EXPECT_TRUE(loaded(windows<wfHandDetails>()[0], 1));
    EXPECT_TRUE(loaded(windows<wfHandReplayer>()[0], 1));

    // The hand list's "Export Video": the shipped intro passes its check and the export
    // dialog opens on the picked hand, proposing its file name.
    ASSERT_TRUE(vnQueryReportHands::hooks().videoAllIsOk);
    ASSERT_TRUE(vnQueryReportHands::hooks().videoExport);
    EXPECT_TRUE(vnQueryReportHands::hooks().videoAllIsOk(nullptr));
    vnQueryReportHands::hooks().videoExport(nullptr, picked);
    const std::vector<wdVideoParams*> dialogs = windows<wdVideoParams>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0]->pathField->GetValue().EndsWith(
        wdVideoParams::proposedName(picked.siteIds, picked.handNumbers)))
        << dialogs[0]->pathField->GetValue();
    dialogs[0]->Destroy();
}

TEST_F(PgGuiReplayerWindows, StoredHandsPlayToTheirEnd)
{
    importMore(true);
    struct stored
    {
        std::string table;
        wxString number;
    };
    std::vector<stored> all;
    for (const char* family : {"cash", "tourney"})
    {
        const wxString numbers =
            wxString::FromUTF8(rows(std::string("SELECT hand_no FROM ") + family + "_hand_summary ORDER BY id_hand"));
        for (const wxString& n : wxSplit(numbers, '|', 0))
            all.push_back({family, n});
    }
    ASSERT_GT(all.size(), 40u);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "replay");
    vnReplayer* table = new vnReplayer("{RT-Replayer}", frame, -1, 2);
    table->load();
    ReplayerOptions::showEquity(false);
    int checked = 0;
    bool anyAntes = false;
    bool anySidePots = false;
    for (const stored& s : all)
    {
        const std::string history = scalar("SELECT h.history FROM " + s.table + "_hand_histories h JOIN " + s.table +
                                           "_hand_summary s ON s.id_hand = h.id_hand WHERE s.hand_no = '" +
                                           utf8(s.number) + "'");
        HandHistoryDatabase::hand_info hand;
        vnHandHistoryParse(wxString::FromUTF8(history), hand, true);
        table->replay(hand, 0, 0);
        anyAntes = anyAntes || hand.normalized_text.Contains("Post Ante");
        anySidePots = anySidePots || hand.normalized_text.Contains("sidepots=\"");
        table->moveEnd();
        for (const HandHistoryDatabase::player_info& p : hand.players)
        {
            const vnPokerTable::table_player* seat = nullptr;
            for (const vnPokerTable::table_player& r : table->players)
                if (r.seat == p.seat)
                    seat = &r;
            ASSERT_NE(seat, nullptr) << utf8(s.number);
            EXPECT_NEAR(seat->stack, p.stack - p.total_put_in + p.winnings, 0.011)
                << s.table << " hand " << utf8(s.number) << " seat " << p.seat << " " << utf8(p.name);
        }
        ++checked;
    }
    EXPECT_TRUE(anyAntes);
    EXPECT_TRUE(anySidePots);
    EXPECT_EQ(checked, static_cast<int>(all.size()));
    for (const wxString& line : m_user->logged("vnPokerTable"))
        EXPECT_FALSE(line.Contains("clearPot error")) << utf8(line);
    frame->Destroy();
}
