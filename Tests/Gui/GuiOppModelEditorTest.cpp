/*
 * Drives the opponent model editor through its real window: each test sends command or mouse
 * events to it and then compares the grid, the graph's entries, the stored options, the recorded
 * message boxes and the files on disk. The fixture copies the shipped models into the test's
 * system folder before the editor is made, since the store reads its models from there and from
 * the user folder. Events are processed synchronously, so a result can be checked right after the
 * command, while modal name prompts need a timer that was started beforehand. The store, the
 * editor and the hooks are static state shared by the tests, which is why TearDown takes them down
 * in a fixed order.
 */
#include <cmath>
#include <deque>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Core/FileDialogs.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnStaticText.h"
#include "Gui/Icm/OppModelEditor.h"
#include "Gui/Icm/vnGraphCtrlOppModel.h"
#include "Gui/WindowDialogUserInput.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "HandHistory/Evaluation/Hand.h"
#include "RangesGuiFixture.h"

namespace
{
// Gives the expectations plain UTF-8 bytes, so they compare with string literals and gtest prints
// readable text when they differ.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Answers the name prompts in turn (an empty text cancels) from the modal loop.
class NamePrompts : public wxTimer
{
public:
    // The timer runs from construction on, so the object has to exist before the command that
    // opens a prompt: that command does not return until its modal loop has ended.
    explicit NamePrompts(std::deque<wxString> texts)
        : m_texts(std::move(texts))
    {
        // Repeats every 20 ms, so one object can answer a series of prompts.
        Start(20);
    }
    ~NamePrompts() override { Stop(); }
    // Answers at most one prompt per tick. The modal loop of the dialog keeps timers running,
    // which is how this gets called while the test itself is blocked inside the command.
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<WindowDialogUserInput*>(window);
            // A dialog that is not modal yet, or is already on its way out, is left alone;
            // otherwise one prompt could use up two answers.
            if (!dialog || !dialog->IsModal() || dialog->IsBeingDeleted())
                continue;
            // Recorded before the field is overwritten, because this is the name the editor itself
            // suggested.
            proposals.push_back(dialog->getTextField()->GetValue());
            // With no answers left the text is empty and the prompt is cancelled, so a command
            // that asks more often than expected ends instead of hanging the test.
            const wxString text = m_texts.empty() ? wxString() : m_texts.front();
            if (!m_texts.empty())
                m_texts.pop_front();
            dialog->getTextField()->SetValue(text);
            wxCommandEvent event(wxEVT_BUTTON, text.empty() ? wxID_CANCEL : wxID_OK);
            dialog->GetEventHandler()->ProcessEvent(event);
            // Leaves the loop at once, since handling the button can change the list of top level
            // windows being walked.
            return;
        }
    }
    // What the name field held when each prompt was found, in order; its size is the number of
    // prompts answered.
    std::vector<wxString> proposals;

private:
    std::deque<wxString> m_texts;
};
} // namespace

// The shipped opponent models in the test's install folder, a user folder of its own, and
// the editor as the program installs it.
class GuiOppModelEditor : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        RangesGuiFixture::SetUp();
        // A skip in the base only returns from the base's SetUp, so it has to be tested for again
        // here.
        if (IsSkipped())
            return;
        wdICMOppModel::resetForTests();
        vnMkPath(wdICMOppModel::systemFolder());
        // The tests rely on exactly these five: their rows, row counts and stored orders are
        // spelled out from them. A failed copy ends SetUp, and gtest then does not run the test
        // body.
        for (const char* name : {"Very Tight", "Tight", "Average", "Loose", "Very Loose"})
            ASSERT_TRUE(wxCopyFile(wxString(VN_SOURCE_DIR "/Data/ICM/OpponentModels/") + name + ".xml",
                                   wdICMOppModel::systemFolder() + name + ".xml"));
        wdICMOppModelEditor::install();
    }
    // The window goes first, while the store and the hooks it may use are still there; the base
    // comes last because the folders and the event pump are its own.
    void TearDown() override
    {
        if (IsSkipped())
            return;
        wdICMOppModelEditor::destroy();
        // Lets a deletion that wx has put off until idle time happen before the store is reset.
        pumpEvents(20);
        wdICMOppModel::showHook = nullptr;
        wdICMOppModel::resetForTests();
        // The import tests install lambdas that hold references to their own locals. Those locals
        // are gone by now, so the factory must not survive into the next test.
        vnxSetFileDialogFactory(nullptr);
        RangesGuiFixture::TearDown();
    }

    // A user model copied from a shipped one.
    static void userModel(const wxString& name, const wxString& from = "Tight")
    {
        // The user folder may not exist yet, and wxCopyFile does not create it. A failed copy
        // marks the test as failed but returns only from this helper, so the caller runs on.
        vnMkPath(wdICMOppModel::userFolder());
        ASSERT_TRUE(wxCopyFile(wdICMOppModel::systemFolder() + from + ".xml", wdICMOppModel::userFolder() + name + ".xml"));
    }
    // Turns each grid row into one string: the name from column 1, with a star in front when
    // column 0 holds the default's tick, as in "*Average".
    static std::vector<std::string> rows(wdICMOppModelEditor& editor)
    {
        std::vector<std::string> out;
        vnReportCtrl* list = editor.getModelList();
        for (int row = 0; row < list->getRowCount(); ++row)
            out.push_back(utf8(list->getDataIndex(row, 0).empty() ? "" : "*") + utf8(list->getDataIndex(row, 1)));
        return out;
    }
    // Sends the event straight to the window's handler, so everything the command does, modal
    // prompts included, is over on return. The type has to fit the id: menu commands pass
    // wxEVT_MENU, buttons use the default.
    static void command(wxWindow* window, int id, wxEventType type = wxEVT_BUTTON)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    static void selectRow(wdICMOppModelEditor& editor, int row)
    {
        // The grid announces the change before and after it.
        editor.getModelList()->setActiveRow(row, true, false, true);
        editor.rptModelRowChangeAfter(row);
    }
    // Takes 2 to 9 players; the ids are consecutive from two players on, so 9 gives
    // ID_PLAYERS_FIRST + 7. SetValue sends no event by itself, hence the command after it.
    static void choosePlayers(wdICMOppModelEditor& editor, int n)
    {
        editor.getPlayerButton(n)->SetValue(true);
        command(&editor, wdICMOppModelEditor::ID_PLAYERS_FIRST + n - 2, wxEVT_RADIOBUTTON);
    }

    // The user model "Mine" shown for an early seat of nine; its push entry at one big
    // blind, or null.
    static wdICMOppModel::range_entry* mineEarlyOfNine(wdICMOppModelEditor*& editor)
    {
        // Copied before the editor is asked for, so the model is already in its folder when it has
        // to be shown.
        userModel("Mine");
        editor = wdICMOppModelEditor::inst();
        if (!editor || !wdICMOppModelEditor::showModel("Mine"))
            return nullptr;
        pumpEvents(20);
        choosePlayers(*editor, 9);
        editor->setPosition(wdICMOppModel::POS_EARLY);
        command(editor, wdICMOppModelEditor::ID_POSITION, wxEVT_CHOICE);
        // This points at the store's own record rather than a copy, so a caller can watch dPct to
        // see when the store is written. It must not be used once the store has been reset.
        return editor->findEntry(wdICMOppModel::ACT_PUSH, 0);
    }
    // The placeholder tells an order that was never written from one that was stored empty.
    static wxString order() { return Options::getString("ICM Eval", "OppModel.SortOrder", "(unset)"); }
};

// The editor is a window of its own with a static instance, so closing the main window has to take
// it along; otherwise it would outlive the program's main window.
TEST_F(GuiOppModelEditor, TheMainWindowsCloseDestroysIt)
{
    Options::setBoolean("General", "FirstRun", false);
    auto* main = new WindowMain(nullptr, "Velvane 4");
    ASSERT_TRUE(main->init());
    main->postInit();
    wxCommandEvent event(wxEVT_MENU, MainMenuId::ConfigureICMOppModelEdit);
    main->ProcessWindowEvent(event);
    ASSERT_NE(nullptr, wdICMOppModelEditor::existing());
    // The forced close cannot be vetoed, but the window is deleted later from the event loop. The
    // editor is therefore checked only after the main window has gone.
    main->Close(true);
    EXPECT_TRUE(pumpUntil([] { return WindowMain::get() == nullptr; }));
    EXPECT_EQ(nullptr, wdICMOppModelEditor::existing());
}

TEST_F(GuiOppModelEditor, OpensFromTheConfigureMenuWithTheDefaultTicked)
{
    // Stored before the editor is first made. Average is placed second, so that opening on it
    // shows that the menu picks the default and not simply the first row.
    Options::setString("ICM Eval", "OppModel.SortOrder", "Loose;Average;Tight;Very Tight;Very Loose;");
    auto* main = new WindowMain(nullptr, "Velvane 4");
    main->initMenu();
    wxCommandEvent event(wxEVT_MENU, MainMenuId::ConfigureICMOppModelEdit);
    main->ProcessWindowEvent(event);
    wdICMOppModelEditor* editor = wdICMOppModelEditor::existing();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsShown());
    EXPECT_EQ((std::vector<std::string>{"Loose", "*Average", "Tight", "Very Tight", "Very Loose"}), rows(*editor));
    EXPECT_EQ("Average", utf8(editor->getModelName())) << "shown through load with the show flag";
    EXPECT_EQ("ICM Opponent Model Editor", utf8(editor->GetTitle()));

    // The close box and Cancel only hide it.
    command(editor, wxID_CANCEL);
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(editor, wdICMOppModelEditor::existing());

    // A second command shows the same window again.
    main->ProcessWindowEvent(event);
    EXPECT_EQ(editor, wdICMOppModelEditor::existing());
    EXPECT_TRUE(editor->IsShown());
    // The editor is destroyed explicitly below, and twice, to show that a call without an instance
    // does no harm.
    main->Destroy();
    pumpEvents(20);

    wdICMOppModelEditor::destroy();
    EXPECT_EQ(nullptr, wdICMOppModelEditor::existing());
    wdICMOppModelEditor::destroy(); // nothing to destroy
}

// Average is the default here, as no other name has been stored, so removing its file before the
// first load leaves the editor without its default model.
TEST_F(GuiOppModelEditor, WithoutTheDefaultModelNoWindowIsMade)
{
    ASSERT_TRUE(wxRemoveFile(wdICMOppModel::systemFolder() + "Average.xml"));
    // The second round shows that a failed attempt is not remembered: the editor tries again and
    // reports again, which makes two boxes.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_EQ(nullptr, wdICMOppModelEditor::inst());
        EXPECT_EQ(nullptr, wdICMOppModelEditor::existing());
    }
    ASSERT_EQ(2u, boxes().size()) << "told at every attempt";
    EXPECT_EQ("Default player model file Average.xml not found.", utf8(boxes()[0].message));
    EXPECT_EQ("ICM Eval", utf8(boxes()[0].caption));
}

TEST_F(GuiOppModelEditor, PlayersPositionsAndActionBoxes)
{
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    editor->Show();
    // The grid follows the shipped order; the shown model is the first row.
    EXPECT_EQ("Very Tight", utf8(editor->getModelName()));
    EXPECT_EQ(2, editor->getPlayers());
    // A position caption that is not offered for two players falls back to the first one.
    struct Case
    {
        int players;
        std::vector<std::string> positions;
        wxString shown;
        // Bit a stands for action a, and a set bit means that the box is both ticked and enabled.
        // 7 is 1+2+4, actions 0 to 2; 23 adds 16, action 4; 55 adds 32 as well, action 5.
        int mask;
    };
    // Early is offered from four players up. Each case starts on it, so two and three players have
    // to fall back to Small Blind and Button, while the larger tables keep it.
    const std::vector<Case> cases = {
        {2, {"Small Blind", "Big Blind"}, "Small Blind", 7},
        {3, {"Button", "Small Blind", "Big Blind"}, "Button", 7},
        {4, {"Early", "Button", "Small Blind", "Big Blind"}, "Early", 7},
        {5, {"Early", "Button", "Small Blind", "Big Blind"}, "Early", 23},
        {9, {"Early", "Button", "Small Blind", "Big Blind"}, "Early", 55},
    };
    for (const Case& c : cases)
    {
        // From the early position of a full table.
        choosePlayers(*editor, 9);
        editor->setPosition(wdICMOppModel::POS_EARLY);
        command(editor, wdICMOppModelEditor::ID_POSITION, wxEVT_CHOICE);
        ASSERT_EQ("Early", utf8(editor->getPositionChoice()->GetStringSelection()));
        choosePlayers(*editor, c.players);
        std::vector<std::string> positions;
        for (unsigned i = 0; i < editor->getPositionChoice()->GetCount(); ++i)
            positions.push_back(utf8(editor->getPositionChoice()->GetString(i)));
        EXPECT_EQ(c.positions, positions) << c.players;
        EXPECT_EQ(utf8(c.shown), utf8(editor->getPositionChoice()->GetStringSelection())) << c.players;
        for (int a = 0; a < wdICMOppModel::ACT_COUNT; ++a)
        {
            wxCheckBox* box = editor->getActionBox(a);
            if (a == wdICMOppModel::ACT_RAISECALL)
            {
                // Raise-call is the one action without a box of its own, so its bit in the mask is
                // not looked at.
                EXPECT_EQ(nullptr, box);
                continue;
            }
            const bool on = (c.mask & (1 << a)) != 0;
            EXPECT_EQ(on, box->GetValue()) << c.players << " " << a;
            EXPECT_EQ(on, box->IsEnabled()) << c.players << " " << a;
        }
    }
    // The big blind never opens with a limp.
    editor->setPosition(wdICMOppModel::POS_BIGBLIND);
    command(editor, wdICMOppModelEditor::ID_POSITION, wxEVT_CHOICE);
    EXPECT_FALSE(editor->getActionBox(wdICMOppModel::ACT_CALL)->GetValue());
    EXPECT_FALSE(editor->getActionBox(wdICMOppModel::ACT_CALL)->IsEnabled());

    // setPlayers takes 2..9 only and fires nothing.
    editor->setPlayers(1);
    editor->setPlayers(10);
    EXPECT_EQ(9, editor->getPlayers());
    // Only the count and the radio button change here. The position list still belongs to nine
    // players and keeps Big Blind until updateGraph rebuilds it.
    editor->setPlayers(3);
    EXPECT_EQ(3, editor->getPlayers());
    EXPECT_TRUE(editor->getPlayerButton(3)->GetValue());
    EXPECT_EQ("Big Blind", utf8(editor->getPositionChoice()->GetStringSelection())) << "nothing redrawn yet";
    // Three players have no early seat, so the rebuilt list falls back to its first entry, Button.
    editor->setPosition(wdICMOppModel::POS_EARLY);
    editor->updateGraph(true, true);
    EXPECT_EQ("Button", utf8(editor->getPositionChoice()->GetStringSelection()));

    // Unticking an action takes its points out of reach; the other boxes keep their ticks.
    editor->getActionBox(wdICMOppModel::ACT_RAISE)->SetValue(false);
    command(editor, static_cast<int>(wdICMOppModelEditor::ID_ACTION_FIRST) + wdICMOppModel::ACT_RAISE, wxEVT_CHECKBOX);
    EXPECT_FALSE(editor->getActionBox(wdICMOppModel::ACT_RAISE)->GetValue());
    EXPECT_TRUE(editor->getActionBox(wdICMOppModel::ACT_PUSH)->GetValue());
    // The bounds -1 and 2 take in every fraction from 0 to 1, so a raise point in column 0 could
    // only be passed over because its box is not ticked.
    EXPECT_NE(wdICMOppModel::ACT_RAISE, editor->mousePtToGraphPt(0, -1, 2));
    EXPECT_FALSE(editor->setRangePoint(wdICMOppModel::ACT_RAISE, 0, 0.9));
}

// Follows one entry from setRangePoint through the status text and a mouse drag to the saved file.
// Entries hold fractions from 0 to 1, while the status and the hand descriptions work in percent.
TEST_F(GuiOppModelEditor, DraggingAPointStoresTheFractionAndTheStatusNamesTheHands)
{
    wdICMOppModelEditor* editor = nullptr;
    wdICMOppModel::range_entry* push = mineEarlyOfNine(editor);
    ASSERT_NE(push, nullptr);
    ASSERT_EQ("Early", utf8(editor->getPositionChoice()->GetStringSelection()));

    // A change of one percentage point or less is no change.
    const double before = push->dPct;
    // 0.009 is 0.9 of a percentage point, just under the limit on either side. The 0.125 set next
    // has to lie more than 0.01 away from the starting value to count as an edit.
    EXPECT_FALSE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 0, before + 0.009));
    EXPECT_FALSE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 0, before - 0.009));
    EXPECT_FALSE(editor->isEdited());
    EXPECT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 0, 0.125));
    EXPECT_TRUE(editor->isEdited());
    wdICMOppModel::model stored;
    ASSERT_TRUE(wdICMOppModel::inst().getModel("Mine", stored));
    EXPECT_DOUBLE_EQ(0.125, editor->findEntry(wdICMOppModel::ACT_PUSH, 0)->dPct) << "the store's own record";
    // The text is taken from the tooltip when there is one and from the label otherwise.
    const wxString status = editor->getStatus()->GetToolTipText().empty() ? editor->getStatus()->GetLabel()
                                                                           : editor->getStatus()->GetToolTipText();
    // 12.5 is the fraction 0.125 in percent; the expected hands come from the same range model
    // that the entry uses.
    const wxString hands = Hand::abbreviate(push->pRangeModel->getStrDescs(12.5, 0));
    EXPECT_EQ(utf8("12.50% = " + hands), utf8(status));

    // The mouse over the graph: drag the push point of column 0 to the top and below the bottom.
    editor->SetSize(1000, 700);
    editor->Show();
    pumpEvents(50);
    vnGraphCtrlOppModel* graph = editor->getGraph();
    // Refresh only marks the graph as dirty and Update paints it now, so the plot area is read
    // after a paint at the new size.
    graph->Refresh();
    graph->Update();
    pumpEvents(50);
    const wxRect plot = graph->getPlotArea();
    // Above 60 pixels the hover checks hold: a quarter of the width lies at least 5 pixels from
    // column 0 at one sixth, outside the 4 pixel reach.
    ASSERT_GT(plot.width, 60);
    ASSERT_GT(plot.height, 60);
    // The columns stand a sixth of the width apart, with column 0 one sixth in.
    const int x0 = plot.x + plot.width / 6;
    // The top of the plot is 100% and the bottom 0%, so 12.5% lies seven eighths of the way down:
    // 350 pixels in a plot 400 high.
    const int y = plot.y + int((1 - 0.125) * plot.height);
    // Feeds the graph events without a real cursor. Only the press carries the left button flag;
    // the moves do not, so a drag has to go on from the graph's own state.
    auto mouse = [graph](wxEventType type, int x, int yy) {
        wxMouseEvent event(type);
        event.SetX(x);
        event.SetY(yy);
        event.SetEventObject(graph);
        if (type == wxEVT_LEFT_DOWN)
            event.SetLeftDown(true);
        graph->GetEventHandler()->ProcessEvent(event);
    };
    // Halfway between two columns nothing is hovered.
    mouse(wxEVT_MOTION, plot.x + plot.width / 4, y);
    EXPECT_EQ(-1, graph->getHoverAction());
    // Within 4 pixels of the column and 10 of the point.
    mouse(wxEVT_MOTION, x0 + 4, y + 8);
    EXPECT_EQ(wdICMOppModel::ACT_PUSH, graph->getHoverAction());
    EXPECT_EQ(0, graph->getHoverStack());
    mouse(wxEVT_LEFT_DOWN, x0, y);
    EXPECT_TRUE(graph->isDraggingPoint());
    // The mouse is now 80 pixels to the side and above the plot. The drag stays with the column it
    // began on, and the value stops at 1.0; below the plot it stops at 0.0.
    mouse(wxEVT_MOTION, x0 + 80, plot.y - 30);
    EXPECT_DOUBLE_EQ(1.0, editor->findEntry(wdICMOppModel::ACT_PUSH, 0)->dPct);
    mouse(wxEVT_MOTION, x0, plot.y + plot.height + 30);
    EXPECT_DOUBLE_EQ(0.0, editor->findEntry(wdICMOppModel::ACT_PUSH, 0)->dPct);
    // The release comes at the old 12.5% height, yet the file read back below holds 0, so letting
    // go does not move the point.
    mouse(wxEVT_LEFT_UP, x0, y);
    EXPECT_FALSE(graph->isDraggingPoint());

    // Save writes the user model and clears the mark; OK on a clean model just hides.
    command(editor, wdICMOppModelEditor::ID_SAVE, wxEVT_MENU);
    EXPECT_FALSE(editor->isEdited());
    // Empties the store, so the values checked next come from the file and not from memory. The
    // entry pointer taken above is not used from here on.
    wdICMOppModel::resetForTests();
    ASSERT_TRUE(wdICMOppModel::inst().load(nullptr, "Mine", false));
    wdICMOppModel::model reread;
    ASSERT_TRUE(wdICMOppModel::inst().getModel("Mine", reread));
    bool seen = false;
    for (int i = 0; i < reread.arrRanges.getCount(); ++i)
    {
        const auto& e = reread.arrRanges[i];
        // The reread model is searched by its XML names, as the editor's lookup is not involved
        // here; index 0 is the early position.
        if (e.nPlayers == 9 && e.nStackIdx == 0 && *e.strPosition == wdICMOppModel::m_arrstrXMLPositions[0] &&
            *e.strAction == wdICMOppModel::m_arrstrXMLActions[wdICMOppModel::ACT_PUSH])
        {
            EXPECT_NEAR(0.0, e.dPct, 1e-9);
            seen = true;
        }
    }
    // Without this the test would pass even if the entry were missing from the file.
    EXPECT_TRUE(seen);
}

// Edits made during an evaluation are held beside the store and written when the last evaluation
// ends, so a running one reads the same values throughout.
TEST_F(GuiOppModelEditor, AnEditWhileAnEvaluationRunsReachesTheStoreWhenItEnds)
{
    wdICMOppModelEditor* editor = nullptr;
    wdICMOppModel::range_entry* push = mineEarlyOfNine(editor);
    ASSERT_NE(push, nullptr);
    const double before = push->dPct;
    // The starting value must be well away from 0.125; if it were within 0.01, setRangePoint would
    // take the edit for no change.
    ASSERT_GT(std::fabs(before - 0.125), 0.02);
    // What an evaluation on its thread reads: an early seat of nine pushing at one big blind.
    const auto evaluated = [] {
        return wdICMOppModel::inst().getRange("Mine", 9, 5, wdICMOppModel::ACT_PUSH, 1.0, nullptr, nullptr);
    };
    const double readBefore = evaluated();

    // Two evaluations run (as two replayers' tasks count themselves in).
    wdICMOppModelEditor::evaluationStarted();
    wdICMOppModelEditor::evaluationStarted();
    EXPECT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 0, 0.125));
    EXPECT_TRUE(editor->isEdited());
    EXPECT_TRUE(wdICMOppModelEditor::hasHeldEdits());
    EXPECT_DOUBLE_EQ(before, push->dPct) << "the store is not written while they read";
    EXPECT_DOUBLE_EQ(readBefore, evaluated());
    EXPECT_DOUBLE_EQ(0.125, wdICMOppModelEditor::shownPct(*push)) << "the graph shows the edit";
    // A second move of the same point replaces the held one; a Save now writes the old state.
    EXPECT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 0, 0.25));
    command(editor, wdICMOppModelEditor::ID_SAVE, wxEVT_MENU);
    EXPECT_FALSE(editor->isEdited());

    wdICMOppModelEditor::evaluationEnded();
    EXPECT_DOUBLE_EQ(before, push->dPct) << "one evaluation still runs";
    // The count reaches zero here, which writes 0.25 to the store. It also sets the edited mark
    // again, because the Save above ran while the store still held the old value.
    wdICMOppModelEditor::evaluationEnded();
    EXPECT_FALSE(wdICMOppModelEditor::hasHeldEdits());
    EXPECT_DOUBLE_EQ(0.25, push->dPct);
    EXPECT_NE(readBefore, evaluated());
    EXPECT_TRUE(editor->isEdited()) << "the saved file lacks the edit";

    // With no evaluation running the store is written at once.
    EXPECT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 0, 0.5));
    EXPECT_DOUBLE_EQ(0.5, push->dPct);
    EXPECT_FALSE(wdICMOppModelEditor::hasHeldEdits());
}

TEST_F(GuiOppModelEditor, SavePromptAndSystemModels)
{
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    editor->Show();
    ASSERT_EQ("Very Tight", utf8(editor->getModelName()));
    choosePlayers(*editor, 9);
    ASSERT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 2, 0.5));

    // Cancel on the prompt while switching rows still switches; the edit stays in memory.
    answer({wxCANCEL});
    selectRow(*editor, 1);
    EXPECT_EQ("Tight", utf8(editor->getModelName()));
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("Very Tight has been edited. Do you want to save your changes?", utf8(boxes()[0].message));
    // The mark now speaks for the newly shown model, Tight, which has no edits yet.
    EXPECT_FALSE(editor->isEdited());

    // Cancel with unsaved edits asks; Cancel keeps the window, No hides it.
    ASSERT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 2, 0.9));
    // The replies are used in order: the first Cancel command gets wxCANCEL and keeps the window,
    // the second gets wxNO and hides it.
    answer({wxCANCEL, wxNO});
    command(editor, wxID_CANCEL);
    EXPECT_TRUE(editor->IsShown());
    command(editor, wxID_CANCEL);
    EXPECT_FALSE(editor->IsShown());
    // No means not saved, but the edit is not undone either, so the model still counts as edited
    // for the OK that follows.
    EXPECT_TRUE(editor->isEdited());

    // OK on a system model: the save is refused, the window hides, the mark stays.
    editor->Show();
    answer({});
    command(editor, wxID_OK);
    EXPECT_FALSE(editor->IsShown());
    // The one box is the refusal itself: OK goes straight to saving without asking first.
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("Save Error", utf8(boxes()[0].caption));
    EXPECT_TRUE(utf8(boxes()[0].message).find("This is a system model and it can not be saved.") == 0);
    EXPECT_TRUE(editor->isEdited());
    EXPECT_FALSE(wxFileName::FileExists(wdICMOppModel::userFolder() + "Tight.xml"));
}

TEST_F(GuiOppModelEditor, SaveFailureIsReportedAndKeepsTheMark)
{
    userModel("Mine");
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(wdICMOppModelEditor::showModel("Mine"));
    choosePlayers(*editor, 9);
    ASSERT_TRUE(editor->setRangePoint(wdICMOppModel::ACT_PUSH, 2, 0.5));
    // A folder in the way of the file.
    ASSERT_TRUE(wxRemoveFile(wdICMOppModel::userFolder() + "Mine.xml"));
    ASSERT_TRUE(wxMkdir(wdICMOppModel::userFolder() + "Mine.xml"));
    answer({});
    command(editor, wdICMOppModelEditor::ID_SAVE, wxEVT_MENU);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_NE(std::string::npos, utf8(boxes()[0].message).find("Mine.xml")) << utf8(boxes()[0].message);
    EXPECT_TRUE(editor->isEdited());
}

TEST_F(GuiOppModelEditor, MoveAndMakeDefault)
{
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    const std::vector<std::string> start{"Very Tight", "Tight", "*Average", "Loose", "Very Loose"};
    ASSERT_EQ(start, rows(*editor));

    // Move Up on the first row and Move Dn on the last write nothing.
    command(editor, wdICMOppModelEditor::ID_MOVE_UP);
    EXPECT_EQ("(unset)", utf8(order()));
    selectRow(*editor, 4);
    command(editor, wdICMOppModelEditor::ID_MOVE_DOWN);
    EXPECT_EQ("(unset)", utf8(order()));
    EXPECT_EQ(start, rows(*editor));

    // The default moves with its tick.
    selectRow(*editor, 2);
    command(editor, wdICMOppModelEditor::ID_MOVE_UP);
    EXPECT_EQ((std::vector<std::string>{"Very Tight", "*Average", "Tight", "Loose", "Very Loose"}), rows(*editor));
    // The stored order lists every model, each name followed by a semicolon, the last one
    // included.
    EXPECT_EQ("Very Tight;Average;Tight;Loose;Very Loose;", utf8(order()));
    // The selection travels with the moved row, so the commands below can be repeated without
    // selecting it again: Average goes from row 1 to 2 and then to 3.
    EXPECT_EQ(1, editor->getModelList()->getActiveRow());
    EXPECT_EQ("Average", utf8(editor->getModelName()));
    command(editor, wdICMOppModelEditor::ID_MOVE_DOWN);
    command(editor, wdICMOppModelEditor::ID_MOVE_DOWN);
    EXPECT_EQ((std::vector<std::string>{"Very Tight", "Tight", "Loose", "*Average", "Very Loose"}), rows(*editor));

    // Make Default ticks that row only and stores the name.
    selectRow(*editor, 0);
    command(editor, wdICMOppModelEditor::ID_SET_DEFAULT);
    EXPECT_EQ((std::vector<std::string>{"*Very Tight", "Tight", "Loose", "Average", "Very Loose"}), rows(*editor));
    // The default is kept twice, in the options for the next start and in the static member for
    // this run, and both have to agree.
    EXPECT_EQ("Very Tight", utf8(Options::getString("ICM Eval", "OppModel.DefaultModel", "")));
    EXPECT_EQ("Very Tight", utf8(wdICMOppModel::m_strDefaultModel));
}

TEST_F(GuiOppModelEditor, DuplicateAsksUntilItHasAUsableName)
{
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    selectRow(*editor, 1);
    ASSERT_EQ("Tight", utf8(editor->getModelName()));
    // Only the opening question needs a reply; the two boxes about unusable names appear without
    // one being queued.
    answer({wxYES});
    {
        // "a/b" fails on the slash and "Average" on an existing model, and each time the prompt
        // comes back. The third name is accepted, which makes three prompts in all.
        NamePrompts prompts({"a/b", "Average", "Tight(DUP)"});
        command(editor, wdICMOppModelEditor::ID_DUPLICATE, wxEVT_MENU);
        ASSERT_EQ(3u, prompts.proposals.size());
        EXPECT_EQ("Tight(DUP)", utf8(prompts.proposals[0]));
    }
    const std::vector<wxString> texts = boxTexts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("This new model will be based on the current active model: Tight. Do you want to continue?",
              utf8(texts[0]));
    EXPECT_EQ("Invalid character in model name.", utf8(texts[1]));
    EXPECT_EQ("A model with this name already exists.", utf8(texts[2]));
    EXPECT_TRUE(wxFileName::FileExists(wdICMOppModel::userFolder() + "Tight(DUP).xml"));
    EXPECT_EQ("Tight(DUP)", utf8(editor->getModelName()));
    // The copy goes to the end of the order, even though its source is the second row.
    EXPECT_EQ("Very Tight;Tight;Average;Loose;Very Loose;Tight(DUP);", utf8(order()));

    // An empty answer ends the command without a file.
    answer({wxYES});
    {
        NamePrompts prompts({""});
        command(editor, wdICMOppModelEditor::ID_DUPLICATE, wxEVT_MENU);
    }
    // Five shipped models and the duplicate made above; the cancelled command added no row.
    EXPECT_EQ(6, editor->getModelList()->getRowCount());
}

TEST_F(GuiOppModelEditor, DeleteRemovesBothFilesAndRefusesSystemAndDefaultModels)
{
    userModel("Mine");
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(wdICMOppModelEditor::showModel("Mine"));
    const wxString xml = wdICMOppModel::userFolder() + "Mine.xml";
    // Loading leaves a compiled file beside the XML. Deleting has to remove both, so its presence
    // is made sure of first.
    ASSERT_TRUE(wxFileName::FileExists(wdICMOppModel::compiledPath(xml))) << "compiled at load";

    answer({wxYES});
    command(editor, wdICMOppModelEditor::ID_DELETE, wxEVT_MENU);
    EXPECT_FALSE(wxFileName::FileExists(xml));
    EXPECT_FALSE(wxFileName::FileExists(wdICMOppModel::compiledPath(xml)));
    EXPECT_EQ(5, editor->getModelList()->getRowCount());
    EXPECT_EQ(utf8(wdICMOppModel::inst().getModelNames()[0]), utf8(editor->getModelName()))
        << "the first model of the store afterwards";
    wdICMOppModel::model gone;
    EXPECT_FALSE(wdICMOppModel::inst().getModel("Mine", gone));

    // After the deletion a shipped model is shown, so the same command now meets a system model
    // and is refused with a single box and no question.
    answer({});
    command(editor, wdICMOppModelEditor::ID_DELETE, wxEVT_MENU);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("This is a system model. It can not be deleted.", utf8(boxes()[0].message));

    // The default model is refused before the question.
    userModel("Mine2");
    ASSERT_TRUE(wdICMOppModelEditor::showModel("Mine2"));
    command(editor, wdICMOppModelEditor::ID_SET_DEFAULT);
    answer({});
    command(editor, wdICMOppModelEditor::ID_DELETE, wxEVT_MENU);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("You can not delete the default model.", utf8(boxes()[0].message));
    EXPECT_TRUE(wxFileName::FileExists(wdICMOppModel::userFolder() + "Mine2.xml"));
}

TEST_F(GuiOppModelEditor, ImportRefusesNamesOfBothFoldersAndAddsTheModel)
{
    userModel("Mine");
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    TestSupport::TempDir outside;
    wxString chosen;
    // The lambda holds a reference to chosen, so each assignment below decides which file the next
    // dialog returns.
    vnxSetFileDialogFactory([&chosen](const FileDialogRequest&, wxArrayString& paths) {
        paths.Add(chosen);
        return int(wxID_OK);
    });
    struct Case
    {
        wxString name;
        const char* message;
    };
    // Both files contain the Loose model, so it is the file name that clashes and not the content.
    for (const Case& c : {Case{"Tight.xml", "A model with this name already exists in the install directory."},
                          Case{"Mine.xml", "A model with this name already exists in the user directory."}})
    {
        chosen = outside.file(c.name);
        ASSERT_TRUE(wxCopyFile(wdICMOppModel::systemFolder() + "Loose.xml", chosen));
        answer({});
        command(editor, wdICMOppModelEditor::ID_IMPORT, wxEVT_MENU);
        ASSERT_EQ(1u, boxes().size());
        EXPECT_EQ(c.message, utf8(boxes()[0].message));
    }
    chosen = outside.file("Fresh.xml");
    ASSERT_TRUE(wxCopyFile(wdICMOppModel::systemFolder() + "Loose.xml", chosen));
    answer({});
    command(editor, wdICMOppModelEditor::ID_IMPORT, wxEVT_MENU);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(wxFileName::FileExists(wdICMOppModel::userFolder() + "Fresh.xml"));
    EXPECT_EQ("Fresh", utf8(editor->getModelName()));
    // An imported model is added as the last row and becomes the shown one.
    EXPECT_EQ("Fresh", utf8(editor->getModelList()->getDataIndex(editor->getModelList()->getRowCount() - 1, 1)));
}

TEST_F(GuiOppModelEditor, AnImportThatCannotBeSavedLeavesNoModelBehind)
{
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    // Taken before the import, so that the checks at the end can show the model was removed again
    // from both the store and the grid.
    const int rowsBefore = editor->getModelList()->getRowCount();
    const Array<wxString> namesBefore = wdICMOppModel::inst().getModelNames();
    TestSupport::TempDir outside;
    const wxString chosen = outside.file("Stuck.xml");
    ASSERT_TRUE(wxCopyFile(wdICMOppModel::systemFolder() + "Loose.xml", chosen));
    // A folder where the user's file would go: the file reads, but cannot be saved.
    vnMkPath(wdICMOppModel::userFolder() + "Stuck.xml");
    vnxSetFileDialogFactory([&chosen](const FileDialogRequest&, wxArrayString& paths) {
        paths.Add(chosen);
        return int(wxID_OK);
    });
    answer({});
    command(editor, wdICMOppModelEditor::ID_IMPORT, wxEVT_MENU);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("File save error", utf8(boxes()[0].message));
    wdICMOppModel::model left;
    EXPECT_FALSE(wdICMOppModel::inst().getModel("Stuck", left));
    EXPECT_EQ(namesBefore.getCount(), wdICMOppModel::inst().getModelNames().getCount());
    EXPECT_EQ(rowsBefore, editor->getModelList()->getRowCount());
    EXPECT_NE("Stuck", utf8(editor->getModelName()));
}

TEST_F(GuiOppModelEditor, RangeModelChoiceAndTheEarlierActionUnderTheMouse)
{
    userModel("Mine");
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(wdICMOppModelEditor::showModel("Mine"));
    choosePlayers(*editor, 9);
    editor->setPosition(wdICMOppModel::POS_EARLY);
    command(editor, wdICMOppModelEditor::ID_POSITION, wxEVT_CHOICE);
    ASSERT_EQ("Early", utf8(editor->getPositionChoice()->GetStringSelection()));
    const int other = RangeModelManager::g_inst.findIndexByName("Hand Vs 3 Randoms");
    ASSERT_GE(other, 0);
    // The new choice must differ from the current one, or selecting it would change nothing and
    // the edited mark would prove nothing.
    ASSERT_NE(other, editor->getRangeModelChoice()->GetSelection());

    // The choice gives every entry of this player count and position the range model, and
    // no other entry.
    editor->getRangeModelChoice()->SetSelection(other);
    command(editor, wdICMOppModelEditor::ID_RANGE_MODEL, wxEVT_CHOICE);
    EXPECT_TRUE(editor->isEdited());
    wdICMOppModel::model m;
    ASSERT_TRUE(wdICMOppModel::inst().getModel("Mine", m));
    const RangeModelPtr chosen = RangeModelManager::g_inst.getModel(other);
    int changed = 0, kept = 0;
    for (int i = 0; i < m.arrRanges.getCount(); ++i)
    {
        const auto& e = m.arrRanges[i];
        const bool here = e.nPlayers == 9 && *e.strPosition == wdICMOppModel::m_arrstrXMLPositions[0];
        if (here)
        {
            EXPECT_EQ(chosen.get(), e.pRangeModel.get());
            ++changed;
        }
        else if (e.pRangeModel.get() != chosen.get())
            ++kept;
    }
    EXPECT_GT(changed, 0);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(other, editor->findActiveRangeModel());

    // Two points inside the window at one column: the earlier action wins.
    wdICMOppModel::range_entry* raise = editor->findEntry(wdICMOppModel::ACT_RAISE, 1);
    wdICMOppModel::range_entry* push = editor->findEntry(wdICMOppModel::ACT_PUSH, 1);
    ASSERT_NE(raise, nullptr);
    ASSERT_NE(push, nullptr);
    // Written straight into the store's records, without setRangePoint, to put the two points
    // exactly where the windows below need them.
    raise->dPct = 0.31;
    push->dPct = 0.30;
    // Between 0.25 and 0.35 lie both points and the raise wins. Up to 0.305 only the push at 0.30
    // is inside. With 0.30 as the lower bound the push sits on the edge and is left out, which
    // gives -1.
    EXPECT_EQ(wdICMOppModel::ACT_RAISE, editor->mousePtToGraphPt(1, 0.25, 0.35));
    EXPECT_EQ(wdICMOppModel::ACT_PUSH, editor->mousePtToGraphPt(1, 0.25, 0.305));
    EXPECT_EQ(-1, editor->mousePtToGraphPt(1, 0.30, 0.305)) << "strictly between the bounds";
}
