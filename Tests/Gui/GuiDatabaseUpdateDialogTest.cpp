// The database update dialog opened for real: closing refused while the update runs,
// closing by itself afterwards or through Done, the result it hands back (also for the
// failures that carry no text, a worker that cannot be made and an exception), the
// add-on apps' pause, the remembered minimised state, and the connection manager's
// schema update running through it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "Core/ApiAppManager.h"
#include "Core/CoreHooks.h"
#include "Database/ConnectionManager.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/wdDatabaseUpdate.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A connection whose schema update waits until the test lets it finish, then ends as
// the test chose. It talks to no server: the dialog only calls update.
class GatedConnection : public EmptyConnection
{
public:
    GatedConnection()
        : EmptyConnection("no server")
    {
    }

    bool needsUpdate(int) override { return true; }
    bool update(wxString& error) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_started = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        if (m_throw)
            throw std::runtime_error("disk on fire");
        error = m_error;
        return m_result;
    }

    void finish(bool result, const wxString& error, bool throwIt = false)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_result = result;
        m_error = error;
        m_throw = throwIt;
        m_released = true;
        m_changed.notify_all();
    }
    bool started()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_started;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_released = false;
    bool m_result = true;
    bool m_throw = false;
    wxString m_error;
};

wdDatabaseUpdate* openDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<wdDatabaseUpdate*>(window);
        if (dialog && dialog->IsModal() && !dialog->IsBeingDeleted())
            return dialog;
    }
    return nullptr;
}

// Calls `step` on the GUI thread every 20 ms while an update dialog runs modally, until
// it answers true.
class Script : public wxTimer
{
public:
    explicit Script(std::function<bool(wdDatabaseUpdate*)> step)
        : m_step(std::move(step))
    {
        Start(20);
    }
    ~Script() override { Stop(); }
    void Notify() override
    {
        if (m_done)
            return;
        if (wdDatabaseUpdate* dialog = openDialog())
        {
            if (m_step(dialog))
            {
                m_done = true;
                Stop();
            }
        }
    }
    bool done() const { return m_done; }

private:
    std::function<bool(wdDatabaseUpdate*)> m_step;
    bool m_done = false;
};

bool doneEnabled(wdDatabaseUpdate* dialog)
{
    wxWindow* done = dialog->FindWindow(wxID_OK);
    return done && done->IsEnabled();
}
} // namespace

class GuiDatabaseUpdateDialog : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_previousSend = vnApiAppManager::inst()->setSendHook([this](const wxString& message) {
            m_sent.push_back(utf8(message));
        });
        m_gated = new GatedConnection();
        m_connection = SmartPointer<Connection>(m_gated);
    }
    void TearDown() override
    {
        if (m_gated)
        {
            m_gated->finish(true, wxString()); // never leave a worker waiting
            m_connection = SmartPointer<Connection>();
            vnApiAppManager::inst()->setSendHook(m_previousSend);
        }
    }

    std::vector<std::string> m_sent;
    vnApiAppManager::SendFn m_previousSend;
    GatedConnection* m_gated = nullptr;
    SmartPointer<Connection> m_connection;
};

TEST_F(GuiDatabaseUpdateDialog, RefusesToCloseWhileTheUpdateRunsThenClosesByItself)
{
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    MessageDialogDriver::RecordedBoxes recorded(boxes);
    int phase = 0;
    bool openWhileRunning = false;
    bool disabledWhileRunning = false;
    bool stillOpenAfterRefusal = false;
    std::vector<std::string> sentWhileRunning;
    wxString message;
    Script script([&](wdDatabaseUpdate* dialog) {
        if (phase == 0)
        {
            if (!m_gated->started())
                return false;
            openWhileRunning = wdDatabaseUpdate::isOpen();
            disabledWhileRunning = !doneEnabled(dialog);
            sentWhileRunning = m_sent;
            for (wxWindow* child : dialog->GetChildren())
            {
                if (auto* text = dynamic_cast<wxStaticText*>(child))
                    message = text->GetLabel();
            }
            MessageDialogDriver::pressCloseBox(dialog);
            phase = 1;
            return false;
        }
        stillOpenAfterRefusal = dialog->IsShown() && dialog->IsModal();
        m_gated->finish(true, wxString());
        return true;
    });

    const wxString result = wdDatabaseUpdate::open(m_connection, true);

    EXPECT_TRUE(script.done());
    EXPECT_EQ(utf8(result), "");
    EXPECT_TRUE(openWhileRunning);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(stillOpenAfterRefusal);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(utf8(boxes[0].message), "Please allow the database update to complete.");
    EXPECT_EQ(utf8(boxes[0].caption), "Update in Progress");
    EXPECT_EQ(utf8(message).rfind("Velvane is updating the '' database.\n\nThis process may take a while", 0), 0u)
        << utf8(message);
    // The apps pause for the whole update and resume once the dialog is gone.
    EXPECT_EQ(sentWhileRunning, std::vector<std::string>{"sleep_begin"});
    EXPECT_EQ(m_sent, (std::vector<std::string>{"sleep_begin", "sleep_end"}));
    EXPECT_EQ(vnApiAppManager::inst()->sleepCount(), 0);
    EXPECT_FALSE(wdDatabaseUpdate::isOpen());
}

TEST_F(GuiDatabaseUpdateDialog, WithoutAutoCloseDoneEndsItAndTheErrorComesBack)
{
    bool released = false;
    bool stayedOpen = false;
    int ticksAfterEnd = 0;
    Script script([&](wdDatabaseUpdate* dialog) {
        if (!released)
        {
            if (!m_gated->started())
                return false;
            m_gated->finish(false, "updateFrom400003 Error: boom");
            released = true;
            return false;
        }
        if (!doneEnabled(dialog))
            return false;
        // Finished: it waits for the user.
        if (++ticksAfterEnd < 20)
            return false;
        stayedOpen = dialog->IsModal();
        EXPECT_EQ(utf8(dialog->getResult()), "updateFrom400003 Error: boom");
        for (wxWindow* child : dialog->GetChildren())
        {
            if (auto* gauge = dynamic_cast<wxGauge*>(child))
            {
                EXPECT_EQ(gauge->GetValue(), 100);
            }
        }
        MessageDialogDriver::click(dialog, wxID_OK);
        return true;
    });

    const wxString result = wdDatabaseUpdate::open(m_connection, false);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(utf8(result), "updateFrom400003 Error: boom");
}

TEST_F(GuiDatabaseUpdateDialog, FailuresWithoutATextStillGiveOne)
{
    {
        SCOPED_TRACE("update failed silently");
        Script script([&](wdDatabaseUpdate*) {
            if (!m_gated->started())
                return false;
            m_gated->finish(false, wxString());
            return true;
        });
        EXPECT_FALSE(wdDatabaseUpdate::open(m_connection, true).empty());
    }
    {
        SCOPED_TRACE("no worker thread");
        GatedConnection* unused = new GatedConnection();
        SmartPointer<Connection> connection(unused);
        wdDatabaseUpdate::CreateThreadFn previous =
            wdDatabaseUpdate::setCreateThread([](wxThread&) { return wxTHREAD_NO_RESOURCE; });
        const wxString result = wdDatabaseUpdate::open(connection, true);
        wdDatabaseUpdate::setCreateThread(previous);
        EXPECT_NE(utf8(result).find("could not be created"), std::string::npos) << utf8(result);
        EXPECT_FALSE(unused->started());
        EXPECT_FALSE(wdDatabaseUpdate::isOpen());
    }
}

TEST_F(GuiDatabaseUpdateDialog, ExceptionEndsTheUpdateWithItsMessage)
{
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    MessageDialogDriver::RecordedBoxes recorded(boxes);
    // The worker's box reaches the GUI thread through the main window's receiver.
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "Main");
    {
        GuiExecutorReceiver receiver(host);
        receiver.setReady();
        Script script([&](wdDatabaseUpdate*) {
            if (!m_gated->started())
                return false;
            m_gated->finish(false, wxString(), true);
            return true;
        });
        EXPECT_EQ(utf8(wdDatabaseUpdate::open(m_connection, true)), "disk on fire");
    }
    host->Destroy();
    pumpEvents(10);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(utf8(boxes[0].caption), "Fatal Error");
    EXPECT_EQ(utf8(boxes[0].message), "An error occurred in the internal thread.\n\nException: disk on fire");
}

TEST_F(GuiDatabaseUpdateDialog, EveryIconizeEventFlipsTheRememberedState)
{
    ASSERT_FALSE(wdDatabaseUpdate::isMinimized());
    std::vector<bool> seen;
    Script script([&](wdDatabaseUpdate* dialog) {
        if (!m_gated->started())
            return false;
        for (bool iconized : {true, false, true})
        {
            wxIconizeEvent event(dialog->GetId(), iconized);
            event.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(event);
            seen.push_back(wdDatabaseUpdate::isMinimized());
        }
        m_gated->finish(true, wxString());
        return true;
    });
    wdDatabaseUpdate::open(m_connection, true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    // The next dialog starts minimised; restoring it flips the state back.
    EXPECT_TRUE(wdDatabaseUpdate::isMinimized());
    GatedConnection* next = new GatedConnection();
    SmartPointer<Connection> nextConnection(next);
    next->finish(true, wxString());
    {
        wdDatabaseUpdate dialog(nextConnection, false);
        wxIconizeEvent restore(dialog.GetId(), false);
        restore.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(restore);
        EXPECT_TRUE(pumpUntil([&] { return doneEnabled(&dialog); }));
    }
    EXPECT_FALSE(wdDatabaseUpdate::isMinimized());
}

TEST_F(GuiDatabaseUpdateDialog, ConnectionManagerUpdatesThroughTheDialog)
{
    wdDatabaseUpdate::installHooks();
    bool updatingSeen = false;
    Script script([&](wdDatabaseUpdate*) {
        if (!m_gated->started())
            return false;
        updatingSeen = ConnectionManager::inst()->isUpdating();
        m_gated->finish(false, "step failed");
        return true;
    });
    wxString error;
    const bool updated = ConnectionManager::inst()->updateDatabase(m_connection, error, true);
    ConnectionManager::setUpdateDialogHook(ConnectionManager::UpdateDialogFn());
    ConnectionManager::setIsUpdatingHook(ConnectionManager::IsUpdatingFn());
    EXPECT_FALSE(updated);
    EXPECT_EQ(utf8(error), "step failed");
    EXPECT_TRUE(updatingSeen);
}
