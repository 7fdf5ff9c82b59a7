// The drill-down stack (levels, strips, signals, the owner's callback at each step, the
// deferred layout) and the report container (the shown report's flags, captions, the
// "Group By:" choice and its restored page), on real windows.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptReportContainer.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"
#include "Support/GuiFixture.h"

namespace
{
// Exercises a drill-down stack and a report container inside a real frame by feeding them events
// and comparing what they announce. The levels' info callback and the stack's two signals all
// append to one list of strings, so a test can check their order against each other. A test adds
// levels, sends a double click or a strip press straight to the control's event handler, then
// compares the list and the visible windows. The container test uses only the frame and two
// reports whose filter flags are opposite.
class GuiReportStack : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "stack", wxPoint(20, 20), wxSize(800, 500));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        stack = new vnQueryReportStack(frame, wxID_ANY, "Stack");
        frame->GetSizer()->Add(stack, 1, wxEXPAND);
        frame->Show();
        m_slots.addSlot(stack->backToRootSignal.connect(
            new Slot_0_MemFunc<GuiReportStack>(&stack->backToRootSignal, this, &GuiReportStack::backToRoot)));
        m_slots.addSlot(stack->breadcrumbSignal.connect(new Slot_1_MemFunc<GuiReportStack, vnQueryReport*>(
            &stack->breadcrumbSignal, this, &GuiReportStack::breadcrumb)));
    }
    void TearDown() override
    {
        // This goes first because the slots hold addresses of signals inside the stack, which is
        // destroyed together with the frame.
        m_slots.disconnectAll();
        // The flag is static and outlives the stack, so a test that turned it on would otherwise
        // change how the next one lays out.
        vnQueryReportStack::setNeedsExecutor(false);
        if (frame)
            frame->Destroy();
        // wxWidgets deletes a destroyed top-level window later, from the event loop, so the loop
        // has to run once more.
        pumpEvents(20);
    }

    void addLevels(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The stack is the wx parent and deletes the report. The vector only borrows the
            // pointer to number the levels.
            auto* report = new vnQueryReport(stack, wxID_ANY, wxString::Format("Level%d", i));
            levels.push_back(report);
            stack->addReport(wxString::Format("Level %d", i), report, this, &GuiReportStack::stackInfo);
        }
        pumpEvents(20);
    }
    int indexOf(vnQueryReport* report) const
    {
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] == report)
                return static_cast<int>(i);
        // A null pointer ends here too, so "info -1>-1" stands for a call that named no level.
        return -1;
    }
    // The context is the fixture pointer given to addReport. The filter and the title are left
    // untouched, so the calls record order and nothing else.
    static void stackInfo(void* context, vnQueryReportStack*, vnQueryReport* previous, vnQueryReport* current,
                          Filter*, wxString*)
    {
        auto* self = static_cast<GuiReportStack*>(context);
        self->events.push_back("info " + std::to_string(self->indexOf(previous)) + ">" +
                               std::to_string(self->indexOf(current)));
    }
    void backToRoot() { events.push_back("root"); }
    void breadcrumb(vnQueryReport* report) { events.push_back("crumb " + std::to_string(indexOf(report))); }

    void doubleClick()
    {
        // The stack answers null while its root is shown, so null here means level 0.
        vnQueryReport* shown = stack->getActiveReport() ? stack->getActiveReport() : levels[0];
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, shown->grid->GetId());
        activated.SetEventObject(shown->grid);
        // ProcessEvent runs the handlers before it returns, so the callbacks are already in the
        // list without pumping.
        shown->grid->GetEventHandler()->ProcessEvent(activated);
    }
    // A single press of the left button on the level's strip.
    void clickStrip(int level)
    {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        stack->reports[level].breadcrumb->GetEventHandler()->ProcessEvent(press);
    }
    // Gives one entry for each level in stack order. The details strip is a separate control and
    // is not part of the result.
    std::vector<bool> strips() const
    {
        std::vector<bool> shown;
        for (int i = 0; i < stack->reports.getCount(); ++i)
            shown.push_back(stack->reports[i].breadcrumb->IsShown());
        return shown;
    }

    // Stays null when the base class skipped the test, which is why TearDown checks it.
    wxFrame* frame = nullptr;
    vnQueryReportStack* stack = nullptr;
    // The position is the number that appears in the events, so a report has to be in here before
    // a callback can name it.
    std::vector<vnQueryReport*> levels;
    std::vector<std::string> events;

private:
    SlotContainer m_slots;
};

using Events = std::vector<std::string>;
} // namespace

TEST_F(GuiReportStack, OneLevelOnlyNotifiesAndASecondLevelShowsTheDetailsStrip)
{
    addLevels(1);
    EXPECT_FALSE(stack->detailsCrumb->IsShown());
    doubleClick();
    EXPECT_EQ(events, (Events{"info -1>-1"})) << "the notification pass only";
    EXPECT_EQ(strips(), std::vector<bool>{false});
    EXPECT_EQ(stack->getActiveReport(), nullptr);

    // Added by hand because addLevels counts from 0 again and would make a second "Level0". It
    // goes into the vector before the stack can call back about it.
    auto* second = new vnQueryReport(stack, wxID_ANY, "Level1");
    levels.push_back(second);
    stack->addReport("Level 1", second, this, &GuiReportStack::stackInfo);
    EXPECT_TRUE(levels[0]->IsShown());
    EXPECT_FALSE(second->IsShown());
    EXPECT_TRUE(stack->detailsCrumb->IsShown());
    // The strip is built from the caption given to addReport, "Level 0" with a blank, and not from
    // the window name "Level0".
    EXPECT_EQ(stack->reports[0].breadcrumb->label, "Back to Level 0");
}

TEST_F(GuiReportStack, DrillingDownAndBackRunsTheCallbacksAndSignalsInOrder)
{
    addLevels(3);
    doubleClick();
    // With three levels the double click first makes three calls without reports, one for each
    // level added, and only then the real step from 0 to 1.
    EXPECT_EQ(events, (Events{"info -1>-1", "info -1>-1", "info -1>-1", "info 0>1"}));
    EXPECT_EQ(stack->getActiveReport(), levels[1]);
    EXPECT_TRUE(levels[1]->isLoadPending()) << "the level loads when it is painted";
    doubleClick();
    EXPECT_EQ(stack->getActiveReport(), levels[2]);
    // The strips shown are those above the current level: with level 2 on screen, 0 and 1 are
    // visible and 2 is not.
    EXPECT_EQ(strips(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(stack->detailsCrumb->IsShown()) << "the last level has nothing below";
    events.clear();
    doubleClick();
    EXPECT_EQ(events, (Events{"info -1>-1", "info -1>-1", "info -1>-1"})) << "the last level drills nowhere";

    // The second level's strip: reloaded through its callback, the third hidden.
    events.clear();
    clickStrip(1);
    // The signal comes before the callback. The callback gets the pair 0>1, the same as on the way
    // down, although the stack came back from level 2.
    EXPECT_EQ(events, (Events{"crumb 1", "info 0>1"}));
    EXPECT_EQ(stack->getActiveReport(), levels[1]);
    EXPECT_FALSE(levels[2]->IsShown());
    EXPECT_EQ(strips(), (std::vector<bool>{true, false, false}));

    // The root's strip: both signals, no reload of the root.
    doubleClick();
    events.clear();
    // The root is emptied before the click, and the check below shows that going back to it still
    // starts no load.
    levels[0]->clear();
    clickStrip(0);
    EXPECT_EQ(events, (Events{"crumb 0", "root"}));
    EXPECT_FALSE(levels[0]->isLoadPending());
    EXPECT_EQ(stack->getActiveReport(), nullptr);
    EXPECT_EQ(strips(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(levels[0]->IsShown());

    events.clear();
    stack->backToRoot();
    stack->backOneLevel();
    EXPECT_TRUE(events.empty()) << "the root is shown already";
    doubleClick();
    events.clear();
    stack->backOneLevel();
    // From level 1 one step back is the root, so the result is the same pair of signals as a press
    // on the root's strip.
    EXPECT_EQ(events, (Events{"crumb 0", "root"}));
}

TEST_F(GuiReportStack, ABurstOfSizeEventsIsLaidOutOnce)
{
    addLevels(2);
    GuiExecutorReceiver receiver(frame);
    receiver.setReady();
    // Layouts are deferred only with this flag on, and the receiver has to exist and be ready
    // before that.
    vnQueryReportStack::setNeedsExecutor(true);
    pumpEvents(30);
    // Read after pumping, so that layouts left over from showing the frame are not counted as part
    // of the burst.
    const int before = stack->getLayoutCount();
    for (int i = 0; i < 5; ++i)
    {
        wxSizeEvent size(wxSize(400 + i, 300), stack->GetId());
        stack->GetEventHandler()->ProcessEvent(size);
    }
    // None of the five events, with widths 400 to 404, may lay out while it is being processed.
    EXPECT_EQ(stack->getLayoutCount(), before);
    EXPECT_TRUE(pumpUntil([&] { return stack->getLayoutCount() > before; }, 2000));
    // Waiting on after the first layout gives a second one the time to appear, without which the
    // exact count below would prove little.
    pumpEvents(50);
    EXPECT_EQ(stack->getLayoutCount(), before + 1);
}

namespace
{
class FlagReport : public rptReportBase
{
public:
    FlagReport(wxWindow* parent, const wxString& name, bool date, bool limit)
        : rptReportBase(parent, wxID_ANY, name)
    {
        setAllowDateFilter(date);
        setAllowLimitFilter(limit);
    }
    void createReports() override {}
};
} // namespace

TEST_F(GuiReportStack, AContainerAnswersForItsShownReportAndRestoresItsChoice)
{
    // Used twice with the same group name, so the second container can pick up what the first one
    // stored. The flags of the two reports are opposite, so the container's answers tell which one
    // is shown.
    auto makeContainer = [&] {
        auto* container = new rptReportContainer(frame, wxID_ANY, "TestGroup");
        container->addReport(new FlagReport(container, "ByDate", true, false), "Date");
        container->addReport(new FlagReport(container, "ByStake", false, true), wxString());
        container->createReports();
        frame->GetSizer()->Add(container, 1, wxEXPAND);
        frame->Layout();
        pumpEvents(50);
        return container;
    };
    rptReportContainer* container = makeContainer();
    EXPECT_EQ(container->getReportName(), "ReportContainer-TestGroup");
    EXPECT_EQ(container->captions[1], "ByStake") << "an empty caption takes the report's name";
    auto* item = new cbiReportOptions(frame);
    rptContainerOptions* options = container->createOptionsControl(item, wxString());
    EXPECT_EQ(options->getLabel(), "Group By:");
    // With no choice made yet, the report added first is the one shown.
    EXPECT_EQ(options->getChoice()->GetStringSelection(), "Date");
    EXPECT_TRUE(container->allowDateFilter());
    EXPECT_FALSE(container->allowLimitFilter());

    options->getChoice()->SetStringSelection("ByStake");
    // The choice is announced by hand, with the control as the event's source and the id of the
    // options control.
    wxCommandEvent chosen(wxEVT_COMBOBOX, rptContainerOptions::ID_OPTIONS);
    chosen.SetEventObject(options->getChoice());
    options->getChoice()->GetEventHandler()->ProcessEvent(chosen);
    pumpEvents(50);
    EXPECT_FALSE(container->allowDateFilter());
    EXPECT_TRUE(container->allowLimitFilter());
    // A caption that names no report leaves the shown one.
    container->selectOption("Nowhere");
    pumpEvents(20);
    EXPECT_EQ(container->bar->getActivePageTitle(), "ByStake");
    EXPECT_TRUE(container->allowLimitFilter());

    // The shell stores the choice at exit; the next container starts on it.
    container->postProcess();
    // The first container still exists. Without the stored choice this one would start on "Date",
    // as the first did.
    rptReportContainer* again = makeContainer();
    rptContainerOptions* restored = again->createOptionsControl(item, "Split:");
    EXPECT_EQ(restored->getLabel(), "Split:");
    EXPECT_EQ(restored->getChoice()->GetStringSelection(), "ByStake");
}
