// The interactive copy of a report from Cash to Tournament, answered in the program's own
// message dialog and text-input dialog: overwriting, choosing a new name (a cancelled
// entry asks again) and cancelling.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Database/Stats/StatManager.h"
#include "Gui/MessageDialogDriver.h"
#include "Gui/StatConversionPrompts.h"
#include "Gui/WindowDialogUserInput.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
using Section = StatManager::st_section;

// One answer: what it expects to run modally, and what it does there.
struct Step
{
    // True waits for the text-input dialog, false for the message dialog.
    bool textInput = false;
    // Has to close the dialog it is given. Otherwise the modal loop goes on and the conversion
    // never returns.
    std::function<void(wxDialog&)> act;
};

// Runs the steps in order, each on the next dialog of its kind that runs modally.
class Script : public wxTimer
{
public:
    // The conversion blocks inside modal dialogs, so the answers come from a timer, whose events
    // are still delivered while a modal loop runs.
    explicit Script(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        Start(20);
    }
    ~Script() override { Stop(); }
    // Each tick carries out at most one step, on the first open dialog of the expected kind. If
    // none is open, the step waits for a later tick, so the steps keep their order.
    void Notify() override
    {
        if (m_next >= m_steps.size())
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            // A closed dialog can stay in the window list until it is really deleted, and must not
            // be answered twice.
            if (!dialog || !dialog->IsModal() || dialog->IsBeingDeleted())
                continue;
            const bool isInput = dynamic_cast<WindowDialogUserInput*>(dialog) != nullptr;
            const bool isMessage = dynamic_cast<WindowDialogMessage*>(dialog) != nullptr;
            if ((m_steps[m_next].textInput && isInput) || (!m_steps[m_next].textInput && isMessage))
            {
                // Moved on before the action runs, so a tick arriving while it is still busy
                // cannot repeat the same step.
                const Step& step = m_steps[m_next++];
                if (isMessage)
                    seen.push_back(dialog->GetTitle());
                step.act(*dialog);
                // Stops here because the action may have closed the dialog and changed the list
                // being walked.
                return;
            }
        }
    }
    size_t done() const { return m_next; }
    // Titles of the message dialogs only; text-input dialogs are not recorded.
    std::vector<wxString> seen;

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

Step press(int id)
{
    // ASSERT_TRUE needs a function returning void, which this lambda is. A failure leaves the
    // step, not the test.
    return {false, [id](wxDialog& dialog) { ASSERT_TRUE(MessageDialogDriver::click(&dialog, id)); }};
}

// An empty text presses Cancel instead of OK. The cast is sound because the script runs a
// text-input step on no other kind of dialog.
Step enter(const wxString& text)
{
    return {true, [text](wxDialog& dialog) {
                auto& input = static_cast<WindowDialogUserInput&>(dialog);
                input.getTextField()->SetValue(text);
                wxCommandEvent event(wxEVT_BUTTON, text.empty() ? wxID_CANCEL : wxID_OK);
                input.GetEventHandler()->ProcessEvent(event);
            }};
}

// Types something first, so the test can tell that a cancelled entry is dropped and not used as
// the name.
Step cancelEntry()
{
    return {true, [](wxDialog& dialog) {
                static_cast<WindowDialogUserInput&>(dialog).getTextField()->SetValue("typed, then cancelled");
                wxCommandEvent event(wxEVT_BUTTON, wxID_CANCEL);
                dialog.GetEventHandler()->ProcessEvent(event);
            }};
}

class GuiStatConversion : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        StatConversionPrompts::install();
        Array<Section> set;
        for (const char* name : {"Cash Player", "Tournament Player"})
        {
            Section section;
            section.m_name = section.m_name2 = name;
            set.add(section);
        }
        m_stats.installSets(set, set, set);
        // The report to be copied uses this statistic, so it has to exist in the target section as
        // well.
        for (const char* section : {"Cash Player", "Tournament Player"})
            m_stats.addStat(section, "Hands", "", "", "", "1", "", "", 0, 0, StatManager::FLAG_BUILTIN);
        add("Cash Player", "Results");
        // The same name in the target causes the conflict. The description differs from the empty
        // one of the source, which shows later whose report is there.
        add("Tournament Player", "Results", "the old one");
    }
    // The hook belongs to the class and not to one manager, so it would outlast the test if it
    // were not cleared.
    void TearDown() override { StatManager::setTextInputHook({}); }

    void add(const char* section, const char* name, const char* description = "")
    {
        Array<wxString> stats;
        stats.add("Hands");
        m_stats.addReport(section, name, description, stats, Array<wxString>(), true, Array<StatManager::st_orderby>(),
                          Array<StatManager::st_override>(), true, "", false, false, 0, 0);
    }

    bool convert(wxString& error)
    {
        Array<wxString> dropped;
        return m_stats.convertReport("Cash Player", "Results", dropped, error, true);
    }

    TestSupport::LoggedUserFolder m_user;
    MessageDialogDriver::ScopedGuiHooks m_hooks;
    StatManager m_stats{"Conversion"};
};
} // namespace

// wxNO asks for a new name, the cancelled entry brings the question back, and a second wxNO with
// "Results Copy" ends it. That makes four steps but only two message titles.
TEST_F(GuiStatConversion, ACancelledNameEntryAsksAgainAndTheNewNameIsUsed)
{
    Script script({press(wxNO), cancelEntry(), press(wxNO), enter("Results Copy")});
    wxString error;
    EXPECT_TRUE(convert(error)) << error;
    EXPECT_EQ(script.done(), 4u);
    EXPECT_EQ(script.seen, (std::vector<wxString>{"Report Already Exists", "Report Already Exists"}));
    EXPECT_TRUE(m_stats.containsReport("Tournament Player", "Results Copy"));
    EXPECT_EQ(m_stats.getReportDesc("Tournament Player", "Results"), "the old one");
    EXPECT_FALSE(m_stats.containsReport("Tournament Player", ""));
}

TEST_F(GuiStatConversion, OverwritingReplacesTheReportAndCancellingChangesNothing)
{
    {
        // The question's buttons carry the conversion's own words.
        std::vector<wxString> labels;
        Script script({{false, [&](wxDialog& dialog) {
                            // The labels are collected in the order of these ids, which is the
                            // order expected below.
                            for (int id : {wxYES, wxNO, wxCANCEL})
                                if (wxWindow* button = dialog.FindWindow(id))
                                    labels.push_back(button->GetLabel());
                            MessageDialogDriver::click(&dialog, wxCANCEL);
                        }}});
        // A cancelled conversion returns false without being an error, so the text must come back
        // as it was.
        wxString error = "untouched";
        EXPECT_FALSE(convert(error));
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(labels, (std::vector<wxString>{"Overwrite Existing", "Choose New Name", "Cancel Conversion"}));
        EXPECT_EQ(m_stats.getReportDesc("Tournament Player", "Results"), "the old one");
    }
    // The first script ended with the block above, so its timer can no longer take this dialog.
    Script script({press(wxYES)});
    wxString error;
    EXPECT_TRUE(convert(error)) << error;
    EXPECT_EQ(script.done(), 1u);
    // The empty description is that of the cash report, and the count of one shows that it took
    // the old report's place.
    EXPECT_EQ(m_stats.getReportDesc("Tournament Player", "Results"), "");
    EXPECT_EQ(m_stats.getReports("Tournament Player").getCount(), 1);
}
