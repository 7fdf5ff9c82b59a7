#pragma once

#include <signal.h>

#include <wx/init.h>

#include "AppsFixture.h"
#include "Apps/AppWatchdog.h"
#include "Core/CoreHooks.h"
#include "Core/Platform/vnxProcess.h"
#include "Support/ExecutorPump.h"

// The host installed and started as the program does it, with the watchdog's passes driven
// by the test, message boxes recorded instead of shown, and the GUI thread's executors run
// by the test thread.
class HostFixture : public AppsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(toolkit.IsOk());
        vnApiWatchdog::setInterval(3600 * 1000);
        vnApiAppHost::setLaunchPause(0);
        previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> lock(m_messagesLock);
            m_messages.push_back(request.caption + "|" + request.message);
            return wxOK;
        });
        AppsFixture::SetUp();
        vnApiAppHost::install();
        ASSERT_TRUE(vnApiAppHost::inst()->startup());
    }
    void TearDown() override
    {
        vnApiAppHost::inst()->shutdown();
        runQueued();
        CoreHooks::setMessageDialog(previousDialog);
        vnApiWatchdog::setInterval(5000);
        vnApiAppHost::setLaunchPause(500);
        for (int pid : started)
            ::kill(pid, SIGTERM);
        AppsFixture::TearDown();
    }

    // The message boxes shown so far, as caption|text, after running what is queued.
    std::vector<wxString> messages()
    {
        runQueued();
        std::lock_guard<std::mutex> lock(m_messagesLock);
        return m_messages;
    }

    // Runs what the GUI thread has been handed so far.
    void runQueued()
    {
        int passes = 0;
        pump.until([&] { return passes++ > 1; }, 1000);
    }

    static wxString helper(const char* name) { return wxString(VN_BINARY_DIR) + "/Tests/Apps/" + name; }
    static int running(const char* name)
    {
        int ids[8] = {0};
        return vnxProcess::getProcessIds(name, ids, 8);
    }

    wxInitializer toolkit;
    TestSupport::ExecutorPump pump;
    CoreHooks::MessageDialogFn previousDialog;
    std::vector<int> started;

private:
    std::mutex m_messagesLock;
    std::vector<wxString> m_messages;
};
