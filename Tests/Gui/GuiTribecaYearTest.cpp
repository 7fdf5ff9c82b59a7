// The Tribeca year question on screen: the dialog's first state, what OK and the close box
// store, and the import thread that asks through the GUI thread's executor queue and waits,
// giving up when no dialog will come or the import stops.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/app.h>
#include <wx/timer.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/Tribeca/WindowDialogTribecaYear.h"
#include "Sites/Closed/TribecaHandHistory.h"

namespace
{
class GuiTribecaYear : public ControlFrameFixture
{
protected:
    GuiTribecaYear()
        : ControlFrameFixture({.title = "Tribeca year", .at = {40, 40}, .size = {400, 300}, .ownUserFolder = true,
                               .receiver = true})
    {
    }

    static wxString year() { return Options::getString("Site.Tribeca", "Year", "unset"); }
    static wxString fileYear() { return Options::getString("Site.Tribeca", "UseFileYear", "unset"); }

    // The open year dialog, or null.
    static WindowDialogTribecaYear* openDialog()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<WindowDialogTribecaYear*>(window))
                if (dialog->IsShown())
                    return dialog;
        return nullptr;
    }

    static void pressOk(WindowDialogTribecaYear* dialog)
    {
        wxCommandEvent ok(wxEVT_BUTTON, WindowDialogTribecaYear::ID_OK);
        dialog->btnOK(ok);
    }
};

// Hands every executor made ready to the test instead of a GUI thread's queue.
class HeldExecutors
{
public:
    HeldExecutors()
    {
        m_slot = GuiThreadExecutor::s_signal_exec.connect(new SlotT_MemFunc<HeldExecutors, GuiThreadExecutor*>(
            &GuiThreadExecutor::s_signal_exec, this, &HeldExecutors::take));
    }
    void take(GuiThreadExecutor* executor)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held.push_back(executor);
    }
    ~HeldExecutors()
    {
        m_slot = Slot();
        for (GuiThreadExecutor* executor : m_held)
            delete executor;
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_held.size();
    }
    // Runs the first held executor as the GUI thread does, then deletes it.
    void runFirst()
    {
        GuiThreadExecutor* executor = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            executor = m_held.front();
            m_held.erase(m_held.begin());
        }
        executor->execute();
        delete executor;
    }
    // Deletes the first held executor unrun, as a receiver that goes away does.
    void dropFirst()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        delete m_held.front();
        m_held.erase(m_held.begin());
    }

private:
    std::mutex m_lock;
    std::vector<GuiThreadExecutor*> m_held;
    Slot m_slot;
};

// The toolkit up (it tells the GUI thread from the others), without a receiver of executors.
class GuiTribecaYearWait : public GuiFixture
{
};

bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}
}

TEST_F(GuiTribecaYear, OpensWith2010AndOkStoresItAndTheFileYearChoice)
{
    WindowDialogTribecaYear dialog(m_frame);
    EXPECT_EQ(dialog.GetTitle(), "Select Year");
    EXPECT_EQ(dialog.yearBox()->GetValue(), "2010");
    EXPECT_EQ(dialog.yearBox()->GetCount(), 9u);
    EXPECT_FALSE(dialog.fileYearBox()->GetValue());
    int code = 0;
    wxTheApp->CallAfter([&]() {
        EXPECT_TRUE(dialog.IsShownOnScreen());
        pressOk(&dialog);
    });
    code = dialog.ShowModal();
    EXPECT_EQ(code, WindowDialogTribecaYear::ID_OK);
    EXPECT_EQ(year(), "2010");
    EXPECT_FALSE(Options::getBoolean("Site.Tribeca", "UseFileYear", true));
}

TEST_F(GuiTribecaYear, ATypedYearIsStoredAsTyped)
{
    WindowDialogTribecaYear dialog(m_frame);
    wxTheApp->CallAfter([&]() {
        dialog.yearBox()->SetValue("2007");
        dialog.fileYearBox()->SetValue(true);
        pressOk(&dialog);
    });
    dialog.ShowModal();
    EXPECT_EQ(year(), "2007");
    EXPECT_TRUE(Options::getBoolean("Site.Tribeca", "UseFileYear", false));
}

TEST_F(GuiTribecaYear, TheCloseBoxStoresNothing)
{
    Options::setString("Site.Tribeca", "Year", "2004");
    WindowDialogTribecaYear dialog(m_frame);
    wxTheApp->CallAfter([&]() {
        dialog.yearBox()->SetValue("2009");
        dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(year(), "2004");
    EXPECT_EQ(fileYear(), "unset");
}

// The parser on an import thread asks through the program's question: the dialog comes up
// on the GUI thread once per import, and its answer is the year of the hands.
TEST_F(GuiTribecaYear, TheImportThreadAsksOncePerImportAndWaitsForTheAnswer)
{
    TribecaYearQuestion::install();
    std::atomic<int> stamp{TribecaHandHistory::timeImportStarted() + 1};
    TribecaHandHistory::setStampSource([&stamp]() { return stamp.load(); });
    TestSupport::TempDir files;
    const wxString file = files.file("tribeca.txt");
    ASSERT_TRUE(TestSupport::writeFile(file, "[Mar 5 20:34:15] : Hand Start.\n"));

    // The dialog runs modally inside the GUI thread's executor: a timer of that thread
    // answers it once it is up.
    int dialogs = 0;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (WindowDialogTribecaYear* dialog = openDialog())
        {
            ++dialogs;
            dialog->yearBox()->SetValue("2007");
            pressOk(dialog);
        }
    });
    answer.Start(20);
    std::atomic<int> first{-1};
    std::thread worker([&]() {
        TribecaHandHistory parser;
        parser.supportsHistory(file, "[Mar 5 20:34:15] : Hand Start.");
        first = parser.year();
    });
    const bool answered = pumpUntil([&]() { return first.load() != -1; }, 20000);
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(first.load(), 2007);

    // The next file of the same import: no question.
    std::atomic<int> second{-1};
    std::thread again([&]() {
        TribecaHandHistory parser;
        parser.supportsHistory(file, "[Mar 5 20:34:15] : Hand Start.");
        second = parser.year();
    });
    ASSERT_TRUE(pumpUntil([&]() { return second.load() != -1; }));
    again.join();
    EXPECT_EQ(second.load(), 2007);
    EXPECT_EQ(dialogs, 1) << "one question for the files of one import";
    answer.Stop();
    TribecaHandHistory::setStampSource({});
    TribecaHandHistory::setYearQuestion({});
}

// The wait ends without an answer when the executor is deleted unrun or the import stops,
// and at once on the GUI thread.
TEST_F(GuiTribecaYearWait, GivesUpWhenNoDialogWillCome)
{
    {
        HeldExecutors held;
        std::atomic<int> result{-1};
        std::jthread asker([&]() { result = TribecaYearQuestion::ask({}, std::chrono::milliseconds(5)) ? 1 : 0; });
        ASSERT_TRUE(waitFor([&]() { return held.count() == 1; }));
        held.dropFirst(); // withdrawn, or its receiver went away
        asker.join();
        EXPECT_EQ(result.load(), 0);
    }
    {
        HeldExecutors held; // never taken by a GUI thread
        std::atomic<bool> stopped{false};
        std::atomic<int> result{-1};
        std::jthread asker([&]() {
            result = TribecaYearQuestion::ask([&]() { return stopped.load(); }, std::chrono::milliseconds(5)) ? 1 : 0;
        });
        ASSERT_TRUE(waitFor([&]() { return held.count() == 1; }));
        EXPECT_EQ(result.load(), -1) << "still waiting";
        stopped = true; // the import is stopped
        asker.join();
        EXPECT_EQ(result.load(), 0);
    }
    {
        HeldExecutors held;
        EXPECT_FALSE(TribecaYearQuestion::ask({}));
        EXPECT_EQ(held.count(), 0u) << "the GUI thread never asks itself";
    }
}

// An executor run after its asker gave up shows nothing; one run while its asker waits
// brings the answer.
TEST_F(GuiTribecaYearWait, AnAbandonedQuestionIsNotShownAndAnAnsweredOneEndsTheWait)
{
    int shown = 0;
    GuiThreadGenDlg::setDialogRun([&shown]() {
        ++shown;
        return WindowDialogTribecaYear::ID_OK;
    });
    {
        HeldExecutors held;
        std::jthread asker([&]() { TribecaYearQuestion::ask([]() { return true; }, std::chrono::milliseconds(5)); });
        asker.join();
        ASSERT_EQ(held.count(), 1u);
        held.runFirst();
    }
    EXPECT_EQ(shown, 0);

    HeldExecutors held;
    std::atomic<int> result{-1};
    std::jthread asker([&]() { result = TribecaYearQuestion::ask({}, std::chrono::milliseconds(5)) ? 1 : 0; });
    ASSERT_TRUE(waitFor([&]() { return held.count() == 1; }));
    held.runFirst();
    asker.join();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(result.load(), 1);
    GuiThreadGenDlg::setDialogRun({});
}
