// The ICM results window on a spot of a real tournament hand, evaluated as the quiz does
// (on the GUI thread) and by the window's own "[CALCULATE]" (on the thread pool).
#include <wx/textctrl.h>

#include "../Icm/ICMCorpusSpots.h"
#include "Core/ThreadPool.h"
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"
#include "Gui/Icm/ICMResults.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "RangesGuiFixture.h"

namespace
{
// An empty action marks an outcome row, which names a winner; a row with an action is a player's
// move and has none. The three numbers are percentages, so 40 means 0.4.
ICMResultNode node(const wxString& name, const wxString& action, double prob, double win, double icm)
{
    ICMResultNode r;
    r.name = name;
    r.action = action;
    r.probPct = prob;
    r.winPct = win;
    r.icmPct = icm;
    r.winner = action.empty() ? "Hero" : "";
    return r;
}

// The windows of one row sizer in column order; none for a spacer.
std::vector<wxWindow*> cells(wxSizer* row)
{
    std::vector<wxWindow*> out;
    // A spacer still takes a slot, as nullptr, so an index into the result is a column number and
    // a test can assert that a column has no control.
    for (wxSizerItem* item : row->GetChildren())
        out.push_back(item->IsWindow() ? item->GetWindow() : nullptr);
    return out;
}
} // namespace

// Wires one analysis and one results window together: the window holds a pointer to m_analysis,
// and the analysis reports hero texts back through a callback into m_heroTexts. Tests fill the
// window through evaluate(), through an evaluation on the pool, or by handing it rows and messages
// directly.
class GuiICMResults : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        RangesGuiFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be tested here
        // before going on.
        if (IsSkipped())
            return;
        m_corpus = TestSupport::corpusDir();
        if (m_corpus.empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ASSERT_TRUE(RangeModelManager::g_inst.init());
        // A fatal assertion inside a helper leaves just the helper; this wrapper makes it end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(ICMCorpus::installShippedOppModels());
        ThreadPool::sm_inst.startup();

        ASSERT_NO_FATAL_FAILURE(ICMCorpus::loadFacingPush(m_analysis, m_corpus));
        m_analysis.setHeroText = [this](int which, const wxString& text) { m_heroTexts[which] = text; };
        m_window = new wdICMEvalResults(nullptr);
        // The window keeps the address of m_analysis, so it has to be gone before the fixture's
        // members are destroyed; TearDown sees to that.
        m_window->setOwner(&m_analysis);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when the window may not have been
        // created.
        if (m_window)
        {
            // An evaluation on the pool reports to the window through its callbacks, so it has to
            // end before the window goes.
            m_analysis.waitEvaluation();
            m_window->Destroy();
            // Destroy() on a top-level window defers the deletion to the event loop; pumping lets
            // it happen while m_analysis still exists.
            pumpEvents(20);
        }
        ThreadPool::sm_inst.shutdown();
        wdICMOppModel::resetForTests();
        RangesGuiFixture::TearDown();
    }

    // An evaluation as the quiz runs it, with the window shown; its messages handled.
    void evaluate()
    {
        m_window->init();
        // This call does the work on the calling thread, unlike icmCalculate() in the cancel test,
        // which returns while the evaluation is still running.
        m_analysis._icmCalculate(true, false, false, nullptr, wxString());
        // The results reach the window as queued messages, so the rows exist only after the event
        // loop has drained them. An empty queue alone would not show that the window had been
        // opened.
        ASSERT_TRUE(pumpUntil([this] { return m_window->IsShown() && m_window->pendingCount() == 0; }));
        pumpEvents(50);
    }

    // Index 0 is the first title band. The index must be that of an existing item holding a sizer;
    // a panel added straight to the rows sizer would give null.
    wxSizer* row(int i) { return m_window->rowsSizer()->GetItem(static_cast<size_t>(i))->GetSizer(); }

    wxString m_corpus;
    ICMAnalysis m_analysis;
    wdICMEvalResults* m_window = nullptr;
    // Indexed by the callback's first argument; the tests read 1 for the push text and 2 for the
    // fold text.
    wxString m_heroTexts[3];
};

TEST_F(GuiICMResults, AnEvaluatedSpotShowsBothTreesUnderTheirTitleBands)
{
    evaluate();
    EXPECT_EQ("ICM Eval Results", m_window->GetTitle());
    const int pushRows = m_analysis.pushNodes().getCount();
    const int foldRows = m_analysis.foldNodes().getCount();
    // The 2 counts the title bands, one above each tree.
    ASSERT_EQ(static_cast<size_t>(pushRows + foldRows + 2), m_window->rowsSizer()->GetItemCount());
    EXPECT_TRUE(m_window->statusText().StartsWith("9h9s Hero Suggestion: ")) << m_window->statusText();
    EXPECT_TRUE(m_heroTexts[1].StartsWith("PUSH: ")) << m_heroTexts[1];
    EXPECT_TRUE(m_heroTexts[2].StartsWith("FOLD: ")) << m_heroTexts[2];
    EXPECT_EQ(100, m_window->gauge()->GetValue());

    // The push title band: green under every column, "Hero" and "PUSH" in the first two.
    const auto title = cells(row(0));
    ASSERT_EQ(13u, title.size());
    for (wxWindow* cell : title)
    {
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(wxColour(0, 200, 40), cell->GetBackgroundColour());
    }
    EXPECT_EQ("Hero", static_cast<wxTextCtrl*>(title[0])->GetValue());
    EXPECT_EQ("PUSH", static_cast<wxTextCtrl*>(title[1])->GetValue());
    // Row 0 is the push title and rows 1 to pushRows are its nodes, so the fold title comes next:
    // with 4 push nodes it is row 5.
    const auto foldTitle = cells(row(pushRows + 1));
    EXPECT_EQ(wxColour(200, 40, 0), foldTitle[0]->GetBackgroundColour());
    EXPECT_EQ("FOLD", static_cast<wxTextCtrl*>(foldTitle[1])->GetValue());

    // The first push row: Player2's push with a model button and a range button named P0.
    const auto first = cells(row(1));
    EXPECT_EQ("Player2", static_cast<wxTextCtrl*>(first[0])->GetValue());
    // The cast is checked because this column holds different controls by row: a model button for
    // an opponent, plain text for the hero, nothing for an outcome.
    auto* model = dynamic_cast<vnModelButton*>(first[1]);
    ASSERT_NE(nullptr, model);
    EXPECT_EQ("P0", model->GetName());
    EXPECT_EQ("Average", model->GetLabel());
    auto* range = dynamic_cast<vnRangeButton*>(first[4]);
    ASSERT_NE(nullptr, range);
    EXPECT_EQ(wdICMEvalResults::kRangeButtonFirst, range->GetId());
    EXPECT_EQ("P0", range->GetName());
    EXPECT_EQ(wxString::Format("%.1f", m_analysis.pushNodes()[0].rangePct), range->GetLabel());

    // The hero's row: "HERO" as text, no range button, a spacer under Range% and Hold%.
    const auto hero = cells(row(3));
    EXPECT_EQ("Hero", static_cast<wxTextCtrl*>(hero[0])->GetValue());
    EXPECT_EQ("HERO", static_cast<wxTextCtrl*>(hero[1])->GetValue());
    EXPECT_EQ(nullptr, hero[4]);
    EXPECT_EQ(nullptr, hero[5]);
    // An outcome row: no name, its winner and numbers.
    const auto outcome = cells(row(4));
    EXPECT_EQ(nullptr, outcome[0]);
    EXPECT_EQ(nullptr, outcome[1]);
    EXPECT_EQ("Hero", static_cast<wxTextCtrl*>(outcome[8])->GetValue());

    // Row codes name their nodes; a code past the nodes names nobody.
    ICMResultNode named;
    // A code is the tree's letter and a zero-based node index, so P0 is the node shown in sizer
    // row 1. The optional second argument receives the node.
    EXPECT_EQ(m_analysis.getPlayerIdxByName("Player2"), m_window->pidxFromNodeCode("P0", &named));
    EXPECT_EQ("Player2", named.name);
    EXPECT_EQ(m_analysis.getPlayerIdxByName(m_analysis.foldNodes()[0].name), m_window->pidxFromNodeCode("F0"));
    // Indices run from 0 to pushRows - 1, which makes this the first one out of range.
    EXPECT_EQ(-1, m_window->pidxFromNodeCode(wxString::Format("P%d", pushRows)));
    EXPECT_EQ(-1, m_window->pidxFromNodeCode(wxString::Format("P%d", pushRows + 2)));

    // The frame is sized to its rows: 920 wide, at most 600 high.
    EXPECT_EQ(wdICMEvalResults::kTotalWidth, m_window->GetSize().GetWidth());
    EXPECT_LE(m_window->GetSize().GetHeight(), 600);

    // A second flush with nothing pending leaves the rows as they are.
    m_window->addMessage("[FLUSH]");
    pumpEvents(50);
    EXPECT_EQ(static_cast<size_t>(pushRows + foldRows + 2), m_window->rowsSizer()->GetItemCount());

    // Editing can be switched off and on.
    m_window->enableControls(false);
    EXPECT_EQ("ICM Eval Results [Editing disabled]", m_window->GetTitle());
    EXPECT_FALSE(m_window->rowsArea()->IsEnabled());
    m_window->enableControls(true);
    EXPECT_TRUE(m_window->rowsArea()->IsEnabled());
}

TEST_F(GuiICMResults, PopulateValuesATreeAndWritesItsRowTexts)
{
    Array<ICMResultNode> rows;
    rows.add(node("", "", 0, 50, 50)); // before any player's row: probability 0
    rows.add(node("Player2", "Call", 40, 0, 0));
    rows.add(node("", "", 0, 60, 30));
    rows.add(node("", "", 0, 40, 10));
    rows[1].depth = 2;
    rows[1].rangePct = 12.34;
    // A stack of -1 stands for no value: the stack cell then reads "n/a" and the model action cell
    // is left out, as checked below.
    rows[1].effStackBB = -1;
    rows[1].actionKind = 1;
    rows[3].winPct = 40;
    // Each outcome counts win% times ICM%, weighted by the probability of the player row above it:
    // 0.40 * (0.60 * 30 + 0.40 * 10) = 0.40 * 22 = 8.8. The first outcome has no player row above
    // it, so its 50/50 adds nothing.
    const double value = m_window->populate(rows, "Hero", "CHECK", 0xC8C8C8);
    EXPECT_NEAR(8.8, value, 1e-9);
    // One title and four nodes are queued; populate() itself does not build the rows, which appear
    // after prep() and a turn of the event loop.
    EXPECT_EQ(5, m_window->pendingCount());
    m_window->prep();
    pumpEvents(20);
    EXPECT_EQ(0, m_window->pendingCount());
    ASSERT_EQ(5u, m_window->rowsSizer()->GetItemCount());
    // The check tree fills the fold nodes.
    EXPECT_EQ("Player2", m_window->pidxFromNodeCode("F1") >= 0 ? wxString("Player2") : wxString());
    // The title is row 0 and rows[0] is row 1, so rows[1] is found at row 2. Its depth of 2 gives
    // the four leading spaces.
    const auto call = cells(row(2));
    EXPECT_EQ("    Player2", static_cast<wxTextCtrl*>(call[0])->GetValue());
    EXPECT_EQ(nullptr, call[3]) << "no model action with a stack of -1";
    EXPECT_EQ("n/a", static_cast<wxTextCtrl*>(call[7])->GetValue());
    // The title colour is passed as RRGGBB, and hex C8 is 200.
    EXPECT_EQ(wxColour(200, 200, 200), cells(row(0))[5]->GetBackgroundColour());

    // An empty tree: the title row alone, worth 0.
    Array<ICMResultNode> none;
    EXPECT_EQ(0, m_window->populate(none, "Hero", "PUSH", 0x00C828));
    EXPECT_EQ(1, m_window->pendingCount());
}

TEST_F(GuiICMResults, MarkupAndFieldsOfARowText)
{
    // A field is the text between its opening and closing tags; an empty or absent field gives an
    // empty string, and an unclosed tag after the field does no harm.
    EXPECT_EQ("12.3", icmRowField("<range>12.3</range><hold></hold>", "range"));
    EXPECT_EQ("", icmRowField("<hold>1</hold>", "range"));
    EXPECT_EQ("b", icmRowField("<winner>b</winner><name>a", "winner"));
    wxString fore, back;
    EXPECT_EQ("12.3", icmCellMarkup("{CLR:FF0000}12.3", &fore, &back));
    EXPECT_EQ("#FF0000", fore);
    EXPECT_TRUE(back.empty());
    // The variable still holds the colour from the previous call; clearing it lets the last check
    // show that a BCLR tag sets the background alone.
    fore.clear();
    // Text in front of the tag is dropped along with it, so the "x" does not reach the cell.
    EXPECT_EQ("Hero", icmCellMarkup("x{BCLR:C82800}Hero", &fore, &back));
    EXPECT_EQ("#C82800", back);
    EXPECT_TRUE(fore.empty());
}

TEST_F(GuiICMResults, ChoosingAnotherModelStoresItAndEvaluatesAgain)
{
    evaluate();
    auto* model = dynamic_cast<vnModelButton*>(cells(row(1))[1]);
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(5, static_cast<int>(model->menu.GetMenuItemCount()));
    model->checkLabelledModel();
    const Array<wxString> names = wdICMOppModel::inst().getModelNames();
    for (int i = 0; i < names.getCount(); ++i)
        EXPECT_EQ(names[i] == "Average", model->menu.FindItem(vnModelButton::kMenuFirst + i)->IsChecked());

    const int player = m_analysis.getPlayerIdxByName("Player2");
    // Stays -1 if no model has that name, which the assertion below catches before the value is
    // used in a menu id.
    int loose = -1;
    for (int i = 0; i < names.getCount(); ++i)
        if (names[i] == "Loose")
            loose = i;
    ASSERT_GE(loose, 0);
    // A menu id is kMenuFirst plus the model's index in getModelNames(), so the event can be built
    // without opening the menu.
    wxCommandEvent choose(wxEVT_MENU, vnModelButton::kMenuFirst + loose);
    model->menuModel(choose);
    EXPECT_EQ("Loose", model->GetLabel());
    // menuModel() changed the button's label; this call carries the choice to the analysis for the
    // row's player and starts the new evaluation.
    m_window->refreshModel(model);
    EXPECT_EQ("Loose", m_analysis.getOppModelString(player));
    // "[CALCULATE]" starts an evaluation on the pool, which fills the shown window again.
    ASSERT_TRUE(pumpUntil([this] { return m_analysis.isEvaluating(); }));
    m_analysis.waitEvaluation();
    // The end of the evaluation does not mean the window is up to date, since its messages still
    // wait for this thread. Requiring rows as well as an empty queue rules out a window that has
    // been cleared but not refilled.
    ASSERT_TRUE(pumpUntil([this] {
        return m_window->pendingCount() == 0 && m_window->rowsSizer()->GetItemCount() > 0 &&
               m_window->statusText().Contains("Hero Suggestion");
    }));
    // The refill may have replaced the row's controls, so the button is looked up again instead of
    // using the earlier pointer.
    auto* again = dynamic_cast<vnModelButton*>(cells(row(1))[1]);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("Loose", again->GetLabel());

    // A range chosen on a range button overrides the model.
    auto* range = dynamic_cast<vnRangeButton*>(cells(row(1))[4]);
    ASSERT_NE(nullptr, range);
    // Sets the selection directly, in place of picking a range by hand.
    range->selection.pct = 33;
    m_window->refreshRange(range);
    EXPECT_EQ(ICMAnalysis::kOverride, m_analysis.getOppModelString(player));
    m_analysis.waitEvaluation();
    pumpEvents(50);
}

TEST_F(GuiICMResults, CancelStopsARunningEvaluationAndHidesAnIdleWindow)
{
    m_window->Show();
    pumpEvents(20);
    // Idle: Cancel hides the window; a close only hides it too.
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    m_window->onCancel(press);
    EXPECT_FALSE(m_window->IsShown());
    m_window->Show();
    // An unforced close can be turned into a hide by the window, so m_window stays valid for the
    // second half of the test.
    m_window->Close(false);
    EXPECT_FALSE(m_window->IsShown());

    // Running: the flag stops the evaluation, which reports "Canceled".
    std::atomic<bool> stop{false};
    // Holds the evaluation at its first progress report until it is released or cancelled, so it
    // is certain to be still running when Cancel is pressed.
    m_analysis.setGauge = [this, &stop](int percent) {
        m_window->setGauge(percent);
        while (!stop.load() && !m_analysis.cancel.load())
            wxMilliSleep(5);
    };
    m_window->init();
    ASSERT_TRUE(m_analysis.icmCalculate(true, false, false, nullptr, wxString()));
    ASSERT_TRUE(pumpUntil([this] { return m_window->IsShown(); }));
    m_window->onCancel(press);
    EXPECT_FALSE(m_window->cancelButton()->IsEnabled());
    EXPECT_TRUE(m_window->cancelFlag);
    // Releases the callback even if the cancel flag did not reach the analysis, so the wait below
    // does not hang on it.
    stop = true;
    m_analysis.waitEvaluation();
    ASSERT_TRUE(pumpUntil([this] { return m_window->statusText() == "Canceled"; }));
    EXPECT_EQ(100, m_window->gauge()->GetValue());
    // A cancelled run leaves the spot marked as still to be evaluated.
    EXPECT_TRUE(m_analysis.needsEvaluation.load());
    // Preparing the window for a new run enables the Cancel button that the cancellation disabled.
    m_window->init();
    EXPECT_TRUE(m_window->cancelButton()->IsEnabled());
}

TEST_F(GuiICMResults, TheHeaderFollowsTheRowsSideways)
{
    m_window->Show();
    // Far wider than the 920 pixel frame, so there is room to scroll sideways.
    m_window->rowsSizer()->Add(new wxPanel(m_window->rowsArea(), wxID_ANY, wxDefaultPosition, wxSize(3000, 50)));
    m_window->rowsArea()->FitInside();
    pumpEvents(50);
    m_window->rowsArea()->Scroll(30, 0);
    pumpEvents(50);
    int x = 0, y = 0;
    m_window->rowsArea()->GetViewStart(&x, &y);
    // GetViewStart() answers in scroll units while the header offset is in pixels; at 10 pixels a
    // unit, 30 units are 300. Checking the position first proves that the scroll was not cut
    // short.
    ASSERT_EQ(30, x);
    EXPECT_EQ(300, m_window->headerGrid()->getHeaderWindow()->m_offsetX);
}

TEST_F(GuiICMResults, AModelButtonOffersTheFirstTwentyModels)
{
    // Twenty copies on top of the five shipped models make 25, more than the menu's limit of 20.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(wxCopyFile(wxString(VN_SOURCE_DIR) + "/Data/ICM/OpponentModels/Average.xml",
                               wdICMOppModel::systemFolder() + wxString::Format("Model %02d.xml", i)));
    // Drops the loaded models so that the next inst() picks up the files just copied.
    wdICMOppModel::resetForTests();
    const Array<wxString> names = wdICMOppModel::inst().getModelNames();
    ASSERT_EQ(25, names.getCount());
    // A child window on the stack is destroyed when the test body ends and detaches itself from
    // its parent, ahead of the window's own destruction in TearDown.
    vnModelButton button(m_window->rowsArea(), wdICMEvalResults::kModelButton, names[3]);
    ASSERT_EQ(20, static_cast<int>(button.menu.GetMenuItemCount()));
    button.checkLabelledModel();
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(names[i], button.menu.FindItem(vnModelButton::kMenuFirst + i)->GetItemLabelText());
        EXPECT_EQ(i == 3, button.menu.FindItem(vnModelButton::kMenuFirst + i)->IsChecked()) << i;
    }
    // Choosing the model already shown keeps the label.
    wxCommandEvent same(wxEVT_MENU, vnModelButton::kMenuFirst + 3);
    button.menuModel(same);
    EXPECT_EQ(names[3], button.GetLabel());
}

TEST_F(GuiICMResults, TheFrameIsSizedToItsRows)
{
    // Rows 100 high give a frame of 260, so 160 goes to everything around them; rows 1000 high
    // would need 1160 and are cut to the limit of 600.
    const struct
    {
        int rowsHeight;
        int width, height;
    } cases[] = {{1000, 920, 600}, {100, 920, 260}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rowsHeight);
        // Sizing leaves a maximum size on the frame, as the last check shows; without this reset
        // one case would constrain the next.
        m_window->SetMinSize(wxDefaultSize);
        m_window->SetMaxSize(wxDefaultSize);
        m_window->rowsSizer()->Clear(true);
        m_window->rowsSizer()->Add(new wxPanel(m_window->rowsArea(), wxID_ANY, wxDefaultPosition,
                                               wxSize(400, c.rowsHeight)));
        m_window->Show();
        // This message triggers the sizing, which takes place when the event loop handles it.
        m_window->addMessage("[POPEND]");
        pumpEvents(100);
        EXPECT_EQ(wxSize(c.width, c.height), m_window->GetSize());
    }
    EXPECT_EQ(wxSize(920, 260), m_window->GetMaxSize());
}
