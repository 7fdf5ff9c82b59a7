// The ICM pop-up over the replayer's table on a spot of a real tournament hand, with the
// real analysis, results window, range dialog, hand description selector and
// opponent-model editor behind the owner's interface.
#include <thread>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include "../Icm/ICMCorpusSpots.h"
#include "Core/ThreadPool.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Icm/HoldemDescSelect.h"
#include "Gui/Icm/ICMPopEdit.h"
#include "Gui/Icm/ICMResults.h"
#include "Gui/Icm/OppModelEditor.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "Gui/Ranges/wdHandRangeSelect.h"
#include "RangesGuiFixture.h"

namespace
{

// The table the pop-up floats over, as the replayer panel serves it: the analysis of its
// spot, its results window and the ICM shut-down.
class TableOwner : public ICMPopEditOwner
{
public:
    ICMAnalysis& icmAnalysis() override { return analysis; }
    wdICMEvalResults* icmResults() override { return results; }
    wxWindow* icmWindow() override { return table; }
    // Hides the windows and does not destroy them, because the pop-up calls this from its own
    // handlers and is still in use afterwards. Both pointers are null until SetUp has filled them.
    void shutdownICM() override
    {
        ++shutdowns;
        if (popup)
            popup->Hide();
        if (results)
            results->Hide();
    }
    // Keeps the calls in order, so that a test can check their number as well as their values.
    void setIconButtons(bool show) override { iconButtons.push_back(show); }

    // The analysis belongs to this object, while the windows below are plain pointers that the
    // fixture creates and destroys. The results window works on this same analysis.
    ICMAnalysis analysis;
    wdICMEvalResults* results = nullptr;
    wxPanel* table = nullptr;
    wdICMPopEdit* popup = nullptr;
    int shutdowns = 0;
    std::vector<bool> iconButtons;
};

// Runs `act` on the first modal dialog of that class once the code under test shows it.
template <class Dialog>
void onModal(const std::function<void(Dialog&)>& act)
{
    // Has to be called before the code that shows the dialog, since ShowModal blocks. The queued
    // call then runs inside the dialog's own event loop. The action is copied because this
    // function has returned by then. The search happens once: when no dialog of the class is modal
    // at that moment, the action is not run, which is why tests give their captured values
    // impossible starts.
    wxTheApp->CallAfter([act] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsModal())
            {
                act(*dialog);
                return;
            }
    });
}

// The event is processed at once and not queued. When the link opens a modal dialog, this returns
// after the dialog has been closed.
void clickLink(wxWindow* popup, int id)
{
    wxHyperlinkEvent event(popup->FindWindow(id), id, wxString());
    popup->GetEventHandler()->ProcessEvent(event);
}
} // namespace

class GuiICMPopEdit : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        RangesGuiFixture::SetUp();
        // A skip or a fatal failure leaves one function and not its caller, so the result of the
        // base SetUp is asked for before going on.
        if (IsSkipped())
            return;
        m_corpus = TestSupport::corpusDir();
        // TearDown still runs after this skip, with m_popup null.
        if (m_corpus.empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ASSERT_TRUE(RangeModelManager::g_inst.init());
        // The macro passes on a fatal failure inside the helper; a plain call would let SetUp
        // carry on without the models.
        ASSERT_NO_FATAL_FAILURE(ICMCorpus::installShippedOppModels());
        ThreadPool::sm_inst.startup();

        ICMAnalysis& a = m_owner.analysis;
        // The spot is loaded before the windows are created, so the pop-up and the results window
        // start on a complete analysis.
        ASSERT_NO_FATAL_FAILURE(ICMCorpus::loadFacingPush(a, m_corpus));
        // The size is relied on later, when a test moves the pop-up into the bottom right corner
        // of this panel.
        m_owner.table = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(800, 600));
        m_owner.results = new wdICMEvalResults(m_frame);
        m_owner.results->setOwner(&a);
        m_popup = new wdICMPopEdit(m_owner.table, &m_owner);
        m_owner.popup = m_popup;
        m_popup->Move(300, 200);
        m_hero = a.getHeroIdx();
        ASSERT_GE(m_hero, 0);
    }
    // The evaluation must have ended before the windows are destroyed, because it sends them
    // messages from another thread. The messages already queued are pumped next, then the windows
    // go, then the pool. The static state of the model classes is reset towards the end, so that
    // the next test does not inherit it.
    void TearDown() override
    {
        // Null when SetUp was skipped or failed early. When it is set the results window exists
        // too, because that one is created first.
        if (m_popup)
        {
            m_owner.analysis.waitEvaluation();
            pumpEvents(50);
            m_owner.results->Destroy();
            m_popup->Destroy();
            pumpEvents(20);
        }
        wdICMOppModelEditor::destroy();
        wdICMOppModel::showHook = nullptr;
        pumpEvents(20);
        ThreadPool::sm_inst.shutdown();
        wdICMOppModel::resetForTests();
        RangesGuiFixture::TearDown();
    }

    // The user clicks the icon of player p; the evaluation it starts (if any) has ended
    // and the pop-up has handled everything it said.
    void click(int player)
    {
        // Goes through the same entry as a click on a player's icon. Whether an evaluation starts
        // depends on the analysis and on the pop-up being open already.
        m_popup->init(m_owner.table, wxPoint(0, 0), player);
        settle();
    }
    void settle()
    {
        // First the evaluation ends, then its messages are handled: they are queued for the GUI
        // thread, which this wait blocks. The last pump takes in what arrives after the message
        // that ends the evaluating state.
        m_owner.analysis.waitEvaluation();
        ASSERT_TRUE(pumpUntil([this] { return !m_popup->isEvaluating(); }));
        pumpEvents(50);
    }
    // The hero's spot evaluated, then a click on an opponent with logged ranges: the
    // editor shows his ranges and model. Returns that player (-1 when there is none).
    int openEditor()
    {
        // The hero comes first because the range logs are filled by an evaluation. The second init
        // below finds the pop-up open and starts no new one, so a short pump is enough there.
        click(m_hero);
        const int p = playerWithLog();
        if (p < 0)
            return -1;
        m_popup->init(m_owner.table, wxPoint(0, 0), p);
        pumpEvents(30);
        EXPECT_TRUE(m_popup->isEditorShown());
        return p;
    }
    // An opponent with ranges in the last evaluation's log, and one without.
    int playerWithLog()
    {
        // The hero is passed over, as his own seat does not open the editor in these tests. The
        // logs must come from an evaluation that has ended.
        for (int i = 0; i < m_owner.analysis.playerCount(); ++i)
            if (i != m_hero && m_owner.analysis.getRangeLog(i).getCount() > 0)
                return i;
        return -1;
    }
    int playerWithoutLog()
    {
        for (int i = 0; i < m_owner.analysis.playerCount(); ++i)
            if (i != m_hero && m_owner.analysis.getRangeLog(i).getCount() == 0)
                return i;
        return -1;
    }

    wxString m_corpus;
    TableOwner m_owner;
    // Stays null until the pop-up exists, which TearDown uses to tell whether there are windows to
    // remove.
    wdICMPopEdit* m_popup = nullptr;
    int m_hero = -1;
};

// The texts are those of a pop-up that has not evaluated anything: "QsQh", "CHECK" and "Line0" to
// "Line2" are replaced once messages arrive.
TEST_F(GuiICMPopEdit, CreatedHiddenWithItsControls)
{
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_EQ(-1, m_popup->getActivePlayer());
    EXPECT_EQ(wdICMPopEdit::kHeight, m_popup->GetSize().GetHeight());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wxString::Format("Line%d", i), m_popup->messageLine(i)->GetLabel());
    EXPECT_EQ("QsQh", m_popup->heroCardButton()->GetLabel());
    EXPECT_EQ(wdICMPopEdit::kHeroCardButton, m_popup->heroCardButton()->GetId());
    EXPECT_EQ("CHECK", m_popup->suggestion()->GetLabel());
    EXPECT_EQ("P/F Suggestion:", m_popup->suggestionCaption()->GetLabel());
    EXPECT_EQ("Range:", m_popup->rangeLink()->GetLabel());
    EXPECT_EQ("Model:", m_popup->modelLink()->GetLabel());
    EXPECT_EQ("Results", m_popup->resultsLink()->GetLabel());
    EXPECT_EQ(wdICMPopEdit::kRangeLink, m_popup->rangeLink()->GetId());
    EXPECT_EQ(wdICMPopEdit::kModelLink, m_popup->modelLink()->GetId());
    EXPECT_EQ(wdICMPopEdit::kResultsLink, m_popup->resultsLink()->GetId());
    EXPECT_EQ(wdICMPopEdit::kCloseButton, m_popup->closeButton()->GetId());
    // Every model of the store, then "OVERRIDE"; the default model shown.
    vnComboBox* models = m_popup->modelList();
    ASSERT_EQ(6u, models->GetCount());
    EXPECT_EQ(ICMAnalysis::kOverride, models->GetString(5));
    EXPECT_EQ(wdICMOppModel::m_strDefaultModel, models->GetValue());
    // With a range of 100 the gauge can be set to a percentage directly.
    EXPECT_EQ(100, m_popup->gauge()->GetRange());
}

TEST_F(GuiICMPopEdit, MessagesAreHandledInTheOrderQueued)
{
    // A line number past the three lines changes nothing.
    m_popup->setHeroText(3, "ignored");
    // The setters queue their message, so the label changes during the pump below and not here.
    // The two bad line numbers surround a good one to show that they do not disturb it.
    m_popup->setHeroText(0, "Prizes 25.00/15.00/10.00");
    m_popup->setHeroText(-1, "ignored");
    pumpEvents(20);
    EXPECT_EQ("Prizes 25.00/15.00/10.00", m_popup->messageLine(0)->GetLabel());
    EXPECT_EQ("Line1", m_popup->messageLine(1)->GetLabel());
    EXPECT_EQ("Line2", m_popup->messageLine(2)->GetLabel());

    // No evaluation runs in this test. The messages alone switch the pop-up, which makes the
    // outcome independent of timing.
    m_popup->evalStarted();
    pumpEvents(20);
    EXPECT_TRUE(m_popup->isEvaluating());
    EXPECT_TRUE(m_popup->gauge()->IsShown());
    EXPECT_TRUE(m_popup->gauge()->IsEnabled());
    EXPECT_FALSE(m_popup->resultsLink()->IsEnabled());
    EXPECT_FALSE(m_popup->heroCardButton()->IsShown());
    EXPECT_FALSE(m_popup->suggestion()->IsShown());

    // Queued together, the later message wins.
    m_popup->evalStarted();
    m_popup->evalDone();
    pumpEvents(20);
    EXPECT_FALSE(m_popup->isEvaluating());
    EXPECT_FALSE(m_popup->gauge()->IsShown());
    EXPECT_TRUE(m_popup->resultsLink()->IsEnabled());
    EXPECT_TRUE(m_popup->heroCardButton()->IsShown());
    // The hero's class from the loaded spot takes the place of the "QsQh" that the button showed
    // at first.
    EXPECT_EQ("99", m_popup->heroCardButton()->GetLabel());
    m_popup->evalDone();
    m_popup->evalStarted();
    pumpEvents(20);
    EXPECT_TRUE(m_popup->isEvaluating());

    // Anything else is ignored.
    auto* other = new wxCommandEvent(wxEVT_BUTTON, wdICMPopEdit::kMessageId);
    other->SetString("[PEOTHER]");
    wxQueueEvent(m_popup, other);
    // A player is set so that a wrongly handled message would show: closing during an evaluation
    // puts this back to -1.
    m_popup->setActivePlayer(2);
    pumpEvents(20);
    EXPECT_EQ(2, m_popup->getActivePlayer());
    EXPECT_EQ(0, m_owner.shutdowns);

    // "[PECLOSE]" is the close button: the running evaluation is cancelled.
    m_popup->Show();
    auto* close = new wxCommandEvent(wxEVT_BUTTON, wdICMPopEdit::kMessageId);
    close->SetString("[PECLOSE]");
    wxQueueEvent(m_popup, close);
    pumpEvents(20);
    EXPECT_EQ(1, m_owner.shutdowns);
    EXPECT_EQ(std::vector<bool>{true}, m_owner.iconButtons);
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_EQ(-1, m_popup->getActivePlayer());
    EXPECT_TRUE(m_owner.results->cancelFlag);
    EXPECT_TRUE(m_owner.analysis.cancel.load());
}

TEST_F(GuiICMPopEdit, TheFirstClickEvaluatesAndASecondPlayersClickDoesNot)
{
    ASSERT_TRUE(m_owner.analysis.needsEvaluation.load());
    // Calls init without settling, so that the state between the click and the verdict can be
    // checked.
    m_popup->init(m_owner.table, wxPoint(0, 0), m_hero);
    EXPECT_TRUE(m_popup->IsShown());
    EXPECT_EQ("...", m_popup->suggestion()->GetLabel());
    // The evaluation runs on another thread and may already be over here, so either a running
    // evaluation or a verdict is accepted.
    EXPECT_TRUE(m_owner.analysis.isEvaluating() || !m_owner.analysis.verdict.empty());
    settle();
    EXPECT_EQ(m_hero, m_popup->getActivePlayer());
    EXPECT_FALSE(m_owner.results->IsShown()) << "the pop-up's evaluation does not show the results";
    EXPECT_FALSE(m_owner.analysis.needsEvaluation.load());
    // The verdict, the hero's class and the texts the evaluation and results window sent.
    ASSERT_FALSE(m_owner.analysis.verdict.empty());
    EXPECT_EQ(m_owner.analysis.verdict, m_popup->suggestion()->GetLabel());
    EXPECT_EQ("99", m_popup->heroCardButton()->GetLabel());
    EXPECT_TRUE(m_popup->messageLine(0)->GetLabel().StartsWith("Prizes 25.00/15.00/10.00"))
        << m_popup->messageLine(0)->GetLabel();
    EXPECT_TRUE(m_popup->messageLine(1)->GetLabel().StartsWith("PUSH: ")) << m_popup->messageLine(1)->GetLabel();
    EXPECT_TRUE(m_popup->messageLine(2)->GetLabel().StartsWith("FOLD: ")) << m_popup->messageLine(2)->GetLabel();
    EXPECT_EQ(100, m_popup->gauge()->GetValue());
    // The snapshot holds the evaluation's rows.
    EXPECT_EQ(m_owner.analysis.pushNodes().getCount(), m_owner.analysis.snapshot.pushNodes.getCount());
    EXPECT_EQ(m_owner.analysis.spot().players.getCount(), m_owner.analysis.snapshot.oppModels.getCount());

    // The layout: 72 high, the close button in the top right corner, the gauge at the foot.
    const wxSize size = m_popup->GetClientSize();
    EXPECT_EQ(wdICMPopEdit::kHeight, m_popup->GetSize().GetHeight());
    const wxRect close = m_popup->closeButton()->GetRect();
    // wxRect::GetRight is the last column inside the rectangle, hence the + 1. In a client width
    // of 300 the button's last column is 295, which leaves 4 pixels free.
    EXPECT_EQ(size.GetWidth() - 4, close.GetRight() + 1);
    EXPECT_EQ(0, close.GetTop());
    const wxRect gauge = m_popup->gauge()->GetRect();
    // The gauge starts 16 pixels above the bottom and is 12 high, so 4 pixels stay free below it.
    // It begins at 2 and is 6 narrower than the window, which leaves 4 on the right as well.
    EXPECT_EQ(wxRect(2, size.GetHeight() - 16, size.GetWidth() - 6, 12), gauge);

    // A second player's click while the pop-up is open starts nothing, even when the spot
    // wants evaluating; the editor shows that player's ranges and model.
    const int withLog = playerWithLog();
    const int withoutLog = playerWithoutLog();
    ASSERT_GE(withLog, 0);
    ASSERT_GE(withoutLog, 0);
    // Set by hand, so that the absence of an evaluation comes from the pop-up being open and not
    // from a spot that is up to date.
    m_owner.analysis.needsEvaluation.store(true);
    m_popup->init(m_owner.table, wxPoint(0, 0), withLog);
    EXPECT_FALSE(m_owner.analysis.isEvaluating());
    pumpEvents(30);
    EXPECT_FALSE(m_popup->isEvaluating());
    EXPECT_EQ(withLog, m_popup->getActivePlayer());
    EXPECT_TRUE(m_popup->isEditorShown());
    EXPECT_FALSE(m_popup->messageLine(0)->IsShown());
    const auto& log = m_owner.analysis.getRangeLog(withLog);
    // The list has one entry for each logged range and shows the first of them, which is also the
    // one that the range link edits.
    ASSERT_EQ(static_cast<unsigned>(log.getCount()), m_popup->rangeList()->GetCount());
    EXPECT_EQ(getRangeLogString(log[0]), m_popup->rangeList()->GetValue());
    EXPECT_EQ(m_owner.analysis.getOppModelString(withLog), m_popup->modelList()->GetValue());
    EXPECT_TRUE(m_popup->rangeLink()->IsShown());
    EXPECT_TRUE(m_popup->modelList()->IsEnabled());

    // A player without ranges gets the message lines.
    m_popup->init(m_owner.table, wxPoint(0, 0), withoutLog);
    pumpEvents(30);
    EXPECT_FALSE(m_owner.analysis.isEvaluating());
    EXPECT_FALSE(m_popup->isEditorShown());
    EXPECT_TRUE(m_popup->messageLine(0)->IsShown());
    EXPECT_FALSE(m_popup->rangeList()->IsShown());
    EXPECT_FALSE(m_popup->modelLink()->IsEnabled());

    // Once reset (a new hand), the next click evaluates again.
    m_popup->reset();
    // The spot still wants evaluating: the flag was set above and the clicks on the two opponents
    // left it set.
    m_popup->init(m_owner.table, wxPoint(0, 0), m_hero);
    // A quick evaluation may be finished before this line, so a cleared flag counts as proof that
    // it ran.
    EXPECT_TRUE(m_popup->isEvaluating() || m_owner.analysis.isEvaluating() ||
                !m_owner.analysis.needsEvaluation.load());
    settle();
    EXPECT_FALSE(m_owner.analysis.needsEvaluation.load());
}

TEST_F(GuiICMPopEdit, TheSuggestionIsPushCheckOrFoldInItsColour)
{
    // The table covers a better, an equal and a worse push, each with and without the option to
    // check. A push has to be strictly better to be suggested: at 30.0 against 30.0 the answer is
    // FOLD, or CHECK when that costs nothing.
    struct Case
    {
        const char* name;
        double push;
        double fold;
        bool canCheck;
        const char* shown;
        wxColour colour;
    };
    const Case cases[] = {
        {"push better", 31.5, 30.0, false, "PUSH", wxColour(0, 200, 40)},
        {"push better, check possible", 31.5, 30.0, true, "PUSH", wxColour(0, 200, 40)},
        {"equal, facing a raise", 30.0, 30.0, false, "FOLD", wxColour(200, 40, 0)},
        {"equal, check possible", 30.0, 30.0, true, "CHECK", wxColour(80, 80, 80)},
        {"fold better", 29.0, 30.0, false, "FOLD", wxColour(200, 40, 0)},
        {"fold better, check possible", 29.0, 30.0, true, "CHECK", wxColour(80, 80, 80)},
    };
    ICMAnalysis& a = m_owner.analysis;
    const int p = a.getActivePlayerIdx();
    ASSERT_EQ(m_hero, p);
    std::vector<double> bets;
    // The bets are kept because the cases change them in the spot, and the cases facing a raise
    // need the real ones back.
    for (int i = 0; i < a.playerCount(); ++i)
        bets.push_back(a.spot().players[i].bet);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // To make a check possible, everyone gets the hero's bet and the hero 1000 more, so no
        // opponent has bet above him. Otherwise the saved bets are restored, which undoes the case
        // before.
        for (int i = 0; i < a.playerCount(); ++i)
            a.spot().players[i].bet = c.canCheck ? bets[static_cast<size_t>(p)] + 1000 * (i == p) : bets[i];
        ASSERT_EQ(c.canCheck, a.icmPlayerCanCheck(p, -1));
        // The two results are written straight into the analysis. The message that the evaluation
        // is done then makes the pop-up work out its suggestion from them, without a calculation.
        a.players()[p].resultPush = c.push;
        a.players()[p].resultFold = c.fold;
        m_popup->evalDone();
        pumpEvents(20);
        EXPECT_EQ(c.shown, m_popup->suggestion()->GetLabel());
        EXPECT_EQ(c.colour, m_popup->suggestion()->GetForegroundColour());
    }
}

TEST_F(GuiICMPopEdit, TheRangeLinkOverridesOnlyAChangedRange)
{
    const int p = openEditor();
    ASSERT_GE(p, 0);
    ICMAnalysis& a = m_owner.analysis;
    const wxString model = a.getOppModelString(p);
    const wxString logText = m_popup->rangeList()->GetValue();
    // Kept as a number and not as a reference, because the log has to be compared with it after
    // the dialog has closed.
    const double pct = a.getRangeLog(p)[0].dPct;
    ASSERT_GT(pct, 1);

    // OK with the same range, and with one within 0.001: nothing changes, nothing starts.
    struct Case
    {
        const char* name;
        double delta;
        int end;
    };
    // The cancelled case changes the range by 5, far more than the tolerance, to show that Cancel
    // drops a change which OK would have taken.
    for (const Case& c : {Case{"same", 0, wxID_OK}, Case{"within 0.001", 0.0005, wxID_OK},
                          Case{"cancelled", 5, wxID_CANCEL}})
    {
        SCOPED_TRACE(c.name);
        // Neither start value matches a real range or method, so the checks below fail if the
        // dialog did not appear.
        double opened = -1;
        int method = -2;
        // The locals are captured by reference, which holds because clickLink does not return
        // before the dialog has ended.
        onModal<wdHandRangeSelect>([&](wdHandRangeSelect& dialog) {
            opened = dialog.getRangePct();
            method = dialog.getMethod();
            if (c.delta != 0)
                dialog.getPanel()->setRange(dialog.getRangePct() + c.delta, 0, true, true);
            press(&dialog, c.end);
        });
        clickLink(m_popup, wdICMPopEdit::kRangeLink);
        // The percentage stands between the first slash and the percent sign: from a text with
        // "/12.5%" in it this takes 12.5. The dialog must open with that number.
        EXPECT_NEAR(wxAtof(logText.AfterFirst('/').BeforeFirst('%')), opened, 1e-9);
        EXPECT_EQ(a.getRangeMethod(p), method);
        // Asked before pumping, when an evaluation started by the link would already be under way.
        EXPECT_FALSE(a.isEvaluating());
        pumpEvents(20);
        EXPECT_FALSE(m_popup->isEvaluating());
        EXPECT_EQ(model, a.getOppModelString(p));
        EXPECT_EQ(model, m_popup->modelList()->GetValue());
        EXPECT_DOUBLE_EQ(pct, a.getRangeLog(p)[0].dPct);
    }

    // A wider range: the player's model becomes "OVERRIDE" with the logged range changed,
    // and the spot is evaluated again.
    onModal<wdHandRangeSelect>([&](wdHandRangeSelect& dialog) {
        // Five percentage points are well over the 0.001 below which a range counts as unchanged.
        dialog.getPanel()->setRange(dialog.getRangePct() + 5, 0, true, true);
        press(&dialog, wxID_OK);
    });
    clickLink(m_popup, wdICMPopEdit::kRangeLink);
    // The list shows the override as soon as the dialog has closed. It is checked again after the
    // evaluation, which refreshes the editor and must not bring the old model back.
    EXPECT_EQ(ICMAnalysis::kOverride, m_popup->modelList()->GetValue());
    settle();
    EXPECT_EQ(ICMAnalysis::kOverride, a.getOppModelString(p));
    EXPECT_EQ(p, m_popup->getActivePlayer());
    EXPECT_FALSE(a.needsEvaluation.load());
    EXPECT_EQ(ICMAnalysis::kOverride, m_popup->modelList()->GetValue());
}

TEST_F(GuiICMPopEdit, TheModelLinkOpensTheChosenModelAndTheDefaultForOverride)
{
    // Connects the editor to the model class; the link has no window to open without it. TearDown
    // removes the hook again.
    wdICMOppModelEditor::install();
    const int p = openEditor();
    ASSERT_GE(p, 0);

    // Setting the value from code sends no selection event, so the analysis keeps its model. The
    // link therefore has to go by what the list shows.
    m_popup->modelList()->SetValue("Tight");
    clickLink(m_popup, wdICMPopEdit::kModelLink);
    ASSERT_NE(nullptr, wdICMOppModelEditor::existing());
    EXPECT_EQ("Tight", wdICMOppModelEditor::existing()->getModelName());

    // "OVERRIDE" is an entry of the list but no stored model, so there is nothing of that name to
    // open and the default takes its place.
    m_popup->modelList()->SetValue(ICMAnalysis::kOverride);
    clickLink(m_popup, wdICMPopEdit::kModelLink);
    EXPECT_EQ(wdICMOppModel::m_strDefaultModel, wdICMOppModelEditor::existing()->getModelName());
    EXPECT_EQ("Average", wdICMOppModelEditor::existing()->getModelName());
    EXPECT_FALSE(m_owner.analysis.isEvaluating()) << "opening a model evaluates nothing";
}

TEST_F(GuiICMPopEdit, ChoosingAModelStoresItAndEvaluatesAgain)
{
    const int p = openEditor();
    ASSERT_GE(p, 0);
    // The flag was cleared by the evaluation in openEditor. Setting it again means that finding it
    // cleared later proves a second evaluation.
    m_owner.analysis.needsEvaluation.store(true);
    vnComboBox* models = m_popup->modelList();
    models->SetValue("Loose");
    // SetValue alone does not tell the pop-up about the choice, so the selection event is sent by
    // hand, with the index as a real one would have it.
    wxCommandEvent choose(wxEVT_COMBOBOX, wdICMPopEdit::kModelList);
    choose.SetInt(models->GetSelection());
    m_popup->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ("Loose", m_owner.analysis.getOppModelString(p));
    settle();
    EXPECT_FALSE(m_owner.analysis.needsEvaluation.load()) << "a new evaluation ran";
    // The snapshot is taken by the evaluation, so the new model in it shows that the run used the
    // choice and did not merely store it.
    EXPECT_EQ("Loose", m_owner.analysis.snapshot.oppModels[p]);
    EXPECT_EQ("Loose", models->GetValue());
}

TEST_F(GuiICMPopEdit, TheHeroCardButtonPlacesTheSelectorInsideTheDisplayAndEvaluatesTheClass)
{
    click(m_hero);
    ASSERT_EQ("99", m_popup->heroCardButton()->GetLabel());

    // The pop-up near the bottom right of the display: the selector goes above the button
    // and ends at its right edge.
    const int display = wxDisplay::GetFromWindow(m_frame);
    // When the window lies on no display, the first one is used, because wxDisplay needs a valid
    // index.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // The table is 800 x 600 inside this frame, so its bottom right corner comes close to that of
    // the display, while the frame itself reaches past the edge.
    m_frame->SetSize(area.GetRight() - 820, area.GetBottom() - 660, 900, 700);
    pumpEvents(50);
    // The position is relative to the table panel: the pop-up's far corner lands exactly on the
    // panel's at 800, 600.
    m_popup->Move(800 - m_popup->GetSize().GetWidth(), 600 - m_popup->GetSize().GetHeight());
    pumpEvents(30);
    wxButton* button = m_popup->heroCardButton();

    wxRect placed;
    wxString pressed;
    // Starts as true, so that the check for a missing caption fails if the selector was not shown.
    bool caption = true;
    onModal<wdHoldemDescSelect>([&](wdHoldemDescSelect& selector) {
        // Position and style are read here because the selector is gone once the handler returns.
        placed = selector.GetScreenRect();
        pressed = selector.getSelection();
        caption = (selector.GetWindowStyle() & wxCAPTION) != 0;
        // The user clicks "AKs".
        HoleCardToggleButton* aks = selector.toggles()[1];
        // Changing a toggle from code sends no event, so the button is pressed first and its event
        // is sent afterwards, in the order a real click has.
        aks->SetValue(true);
        wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, wdHoldemDescSelect::kToggleId);
        toggle.SetEventObject(aks);
        toggle.SetInt(1);
        aks->GetEventHandler()->ProcessEvent(toggle);
        press(&selector, wxID_OK);
    });
    wxCommandEvent event(wxEVT_BUTTON, wdICMPopEdit::kHeroCardButton);
    event.SetEventObject(button);
    m_popup->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ("99", pressed) << "the shown class is pressed";
    EXPECT_FALSE(caption);
    const wxRect shown = button->GetScreenRect();
    // The expected place is worked out by the same function that the range buttons use, from the
    // button's rectangle and the size the selector really had.
    const wxPoint expected =
        vnRangeButton::placeDialog(area, shown.GetTopLeft(), shown.GetSize(), placed.GetSize());
    EXPECT_EQ(expected, placed.GetTopLeft());
    EXPECT_TRUE(area.Contains(placed)) << "selector " << placed.x << "," << placed.y << " " << placed.width << "x"
                                       << placed.height;
    // The border sizes depend on the platform, so the placement above the button is checked when
    // there is indeed no room below.
    if (shown.GetBottom() + placed.GetHeight() >= area.GetBottom())
    {
        // GetBottom is the last row inside the rectangle; one more is the button's top row, so the
        // two touch without overlapping.
        EXPECT_EQ(shown.GetTop(), placed.GetBottom() + 1) << "no room below: above the button";
    }

    // The spot is evaluated again with the hero holding the chosen class.
    settle();
    EXPECT_EQ("AKs", m_owner.analysis.heroOverride);
    EXPECT_EQ("AKs", button->GetLabel());
    EXPECT_FALSE(m_owner.analysis.needsEvaluation.load());

    // The same class again, or Cancel: nothing starts.
    for (int end : {wxID_OK, wxID_CANCEL})
    {
        SCOPED_TRACE(end);
        onModal<wdHoldemDescSelect>([&](wdHoldemDescSelect& selector) {
            pressed = selector.getSelection();
            // With OK the class stays the one already held, and with Cancel a different one is
            // pressed. Each leaves the hero's class as it is, for its own reason.
            selector.setToggle(end == wxID_OK ? "AKs" : "72o");
            press(&selector, end);
        });
        m_popup->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ("AKs", pressed);
        EXPECT_FALSE(m_owner.analysis.isEvaluating());
        EXPECT_EQ("AKs", m_owner.analysis.heroOverride);
    }
}

TEST_F(GuiICMPopEdit, CloseDuringAnEvaluationCancelsItAndShutsTheICMDown)
{
    // The evaluation waits at the seat labels until it is cancelled.
    std::atomic<bool> reached{false};
    // Runs on the evaluation's thread. The exchange lets the first call alone wait, so later calls
    // pass straight through. The wait ends with the cancel flag or after 12000 x 5 ms = 60
    // seconds, so a failed cancel cannot block the test for good.
    m_owner.analysis.setPlayerExtra = [this, &reached](int, const wxString&) {
        if (reached.exchange(true))
            return;
        for (int i = 0; i < 12000 && !m_owner.analysis.cancel.load(); ++i)
            wxMilliSleep(5);
    };
    m_popup->init(m_owner.table, wxPoint(0, 0), m_hero);
    // Both are needed: the thread is held at the seat labels, and the pop-up has handled the
    // message that the evaluation started. Without the second, the close button would act as if
    // the pop-up were idle.
    ASSERT_TRUE(pumpUntil([&] { return reached.load() && m_popup->isEvaluating(); }, 60000));
    press(m_popup, wdICMPopEdit::kCloseButton);
    EXPECT_TRUE(m_owner.analysis.cancel.load());
    EXPECT_TRUE(m_owner.results->cancelFlag);
    EXPECT_EQ(-1, m_popup->getActivePlayer());
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_EQ(1, m_owner.shutdowns);
    EXPECT_EQ(std::vector<bool>{true}, m_owner.iconButtons);
    // The callback refers to a local of this test, so the evaluation has to be over before the
    // callback is replaced.
    m_owner.analysis.waitEvaluation();
    ASSERT_TRUE(pumpUntil([this] { return m_owner.results->statusText() == "Canceled"; }));
    // A cancelled evaluation leaves the spot marked as still to be evaluated and without a
    // verdict, so the next click on the hero starts afresh.
    EXPECT_TRUE(m_owner.analysis.needsEvaluation.load());
    EXPECT_TRUE(m_owner.analysis.verdict.empty());

    // Idle, the close button only shuts the ICM down; the pop-up keeps its player.
    m_owner.analysis.setPlayerExtra = nullptr;
    click(m_hero);
    ASSERT_FALSE(m_popup->isEvaluating());
    press(m_popup, wdICMPopEdit::kCloseButton);
    EXPECT_EQ(2, m_owner.shutdowns);
    // In contrast to the close during an evaluation, which put the player back to -1.
    EXPECT_EQ(m_hero, m_popup->getActivePlayer());
    EXPECT_FALSE(m_popup->IsShown());
}

TEST_F(GuiICMPopEdit, PrizeErrorsAreShownLoggedAndCloseThePopup)
{
    // On the GUI thread, a hand of another tournament not in the database: the prize
    // structure's failure is hidden at once, shown, logged, then the pop-up closes.
    m_popup->Show();
    boxes().clear();
    HandHistoryDatabase::hand_info other = m_owner.analysis.spot().hand;
    // The altered number on a copy of the hand points to a tournament that the database does not
    // have. The spot itself keeps its hand.
    other.tourney_number += "9";
    EXPECT_FALSE(m_owner.analysis.prizes().prepPrizes(other, true, false));
    EXPECT_FALSE(m_popup->IsShown());
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("ICM Error", boxes()[0].caption);
    const wxString failure = boxes()[0].message;
    EXPECT_TRUE(failure.StartsWith("Can't find Tourney - ")) << failure;
    EXPECT_EQ(wxICON_ERROR, boxes()[0].style & wxICON_ERROR);
    EXPECT_EQ(std::vector<wxString>{failure}, m_user->logged("ICM err:"));
    EXPECT_FALSE(m_owner.analysis.prizes().icmReady);
    // The pop-up is hidden inside the call, but the shut-down travels as a queued message and so
    // comes with the next pump.
    EXPECT_EQ(0, m_owner.shutdowns);
    pumpEvents(20);
    EXPECT_EQ(1, m_owner.shutdowns);
    EXPECT_EQ(std::vector<bool>{true}, m_owner.iconButtons);

    // From the evaluation's thread: the thread waits for the box, which the main window's
    // receiver shows on the GUI thread; the close follows there.
    GuiExecutorReceiver receiver(m_frame);
    receiver.setReady();
    m_popup->Show();
    std::atomic<bool> done{false};
    std::thread evaluation([this, &done] {
        m_popup->errMessage("Invalid tournament summary.");
        done.store(true);
    });
    // The GUI thread has to pump here before it joins: errMessage returns after the box has been
    // shown by this thread, so joining first would leave both waiting for each other.
    ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
    evaluation.join();
    // The close is queued separately from the box, so it can arrive after the thread has finished.
    ASSERT_TRUE(pumpUntil([this] { return m_owner.shutdowns == 2; }));
    EXPECT_FALSE(m_popup->IsShown());
    ASSERT_EQ(2u, boxes().size());
    EXPECT_EQ("Invalid tournament summary.", boxes()[1].message);
}

// ---- The hand description selector ------------------------------------------------------

using GuiHoldemDescSelect = RangesGuiFixture;

TEST_F(GuiHoldemDescSelect, TheGridOfClassesWithOnePressedAtMost)
{
    wdHoldemDescSelect selector(m_frame);
    EXPECT_EQ("Select Hand Description", selector.GetTitle());
    EXPECT_EQ(wxSize(550, 350), selector.GetSize());
    const auto& toggles = selector.toggles();
    // Thirteen ranks by thirteen ranks give 169 classes, stored row by row.
    ASSERT_EQ(169, toggles.getCount());
    for (int i = 0; i < toggles.getCount(); ++i)
    {
        EXPECT_EQ(wdHoldemDescSelect::kToggleId, toggles[i]->GetId());
        EXPECT_FALSE(toggles[i]->GetValue());
        EXPECT_EQ(wxSize(21, 20), toggles[i]->GetMinSize());
    }
    struct Cell
    {
        int row, column;
        const char* label;
    };
    // Rows and columns run from the ace at 0 to the two at 12. Pairs lie on the diagonal, suited
    // hands above it and offsuit hands below. Row 12, column 7 is index 13 x 12 + 7 = 163, "72o",
    // and its mirror at row 7, column 12 is "72s".
    for (const Cell& c : {Cell{0, 0, "AA"}, Cell{0, 1, "AKs"}, Cell{0, 12, "A2s"}, Cell{1, 0, "AKo"},
                          Cell{1, 1, "KK"}, Cell{1, 2, "KQs"}, Cell{2, 1, "KQo"}, Cell{12, 12, "22"},
                          Cell{12, 7, "72o"}, Cell{7, 12, "72s"}})
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.label, toggles[13 * c.row + c.column]->GetLabel());
    }
    // The grid's cells lie in rows and columns on the dialog.
    EXPECT_EQ(toggles[0]->GetPosition().y, toggles[12]->GetPosition().y);
    EXPECT_LT(toggles[0]->GetPosition().y, toggles[13]->GetPosition().y);
    EXPECT_EQ(toggles[0]->GetPosition().x, toggles[13]->GetPosition().x);
    ASSERT_NE(nullptr, selector.FindWindow(wxID_OK));
    ASSERT_NE(nullptr, selector.FindWindow(wxID_CANCEL));
    EXPECT_EQ("&OK", selector.FindWindow(wxID_OK)->GetLabel());

    EXPECT_EQ(wxString(), selector.getSelection());
    selector.setToggle("KQo");
    EXPECT_TRUE(toggles[13 * 2 + 1]->GetValue());
    EXPECT_EQ("KQo", selector.getSelection());
    // An explicit hand is no class: nothing pressed.
    selector.setToggle("QsQh");
    EXPECT_EQ(wxString(), selector.getSelection());
    for (int i = 0; i < toggles.getCount(); ++i)
        EXPECT_FALSE(toggles[i]->GetValue());

    // Clicks: "AA", then "72o" leaves only "72o"; clicking it again leaves none.
    auto clickToggle = [&](const wxString& label) {
        for (int i = 0; i < toggles.getCount(); ++i)
            if (toggles[i]->GetLabel() == label)
            {
                // A real click flips the button before its event is sent, so the handler must find
                // the new value in place. It then has to release the others, or to leave none
                // pressed when the value is now off.
                toggles[i]->SetValue(!toggles[i]->GetValue());
                wxCommandEvent event(wxEVT_TOGGLEBUTTON, wdHoldemDescSelect::kToggleId);
                event.SetEventObject(toggles[i]);
                event.SetInt(toggles[i]->GetValue());
                toggles[i]->GetEventHandler()->ProcessEvent(event);
            }
    };
    // getSelection gives a single label, so the pressed buttons are counted separately to find a
    // second one left down.
    auto pressedCount = [&] {
        int n = 0;
        for (int i = 0; i < toggles.getCount(); ++i)
            n += toggles[i]->GetValue() ? 1 : 0;
        return n;
    };
    clickToggle("AA");
    EXPECT_EQ("AA", selector.getSelection());
    clickToggle("72o");
    EXPECT_EQ("72o", selector.getSelection());
    EXPECT_EQ(1, pressedCount());
    clickToggle("72o");
    EXPECT_EQ(0, pressedCount());
    EXPECT_EQ(wxString(), selector.getSelection());

    // Shown modally, OK ends it with its id.
    selector.setToggle("T9s");
    // The selector is a local object and outlives its modal loop, which is why its selection can
    // still be read after OK.
    const int end = runModal<wdHoldemDescSelect>(selector, [](wdHoldemDescSelect& d) { press(&d, wxID_OK); });
    EXPECT_EQ(wxID_OK, end);
    EXPECT_EQ("T9s", selector.getSelection());
}
