// The dialog runs of the server tuner: the work runs on a pool task behind the progress
// dialog, the call returns once it is done, and a failure is shown in one error box.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "Core/CoreHooks.h"
#include "Core/Platform/Authorize.h"
#include "Database/LogCapture.h"
#include "Database/PostgresService.h"
#include "Database/PostgresTuner.h"
#include "Database/SystemHelper.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

// Fakes one installed PostgreSQL server out of files in a temporary folder: a registry entry for
// port 55440, a data folder with a one-line postgresql.conf, and a shell script in place of the
// helper tool. The test can then tune and revert without a real server.
class GuiTuner : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // here before anything is set up.
        if (IsSkipped())
            return;
        m_log = std::make_unique<LogCapture>();
        setenv("VN_POSTGRES_REGISTRY", m_dir.file("postgres-reg.ini").utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::setSocketFolder(m_dir.path());
        vnxAuthorize::setTestMode(true);
        const wxString tool = m_dir.file("Velvane4Helper");
        // A stop that takes a moment, so the dialog is up for a few pulses.
        ASSERT_TRUE(TestSupport::writeFile(tool, "#!/bin/sh\n[ \"$2\" = stop ] && sleep 1\nprintf 'result: 0'\n"));
        // Without the execute bit the script could not be started as a program.
        chmod(tool.utf8_str(), 0755);
        vnxSystemHelper::setToolPath(tool);
        wxMkdir(m_dir.file("data"));
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("data/postgresql.conf"), "max_connections = 100\n"));
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("postgres-reg.ini"),
                                           "[PostgreSQL/t]\nVersion=15.4\nInstallationDirectory=" +
                                               std::string(m_dir.path().utf8_str()) + "\nDataDirectory=" +
                                               std::string(m_dir.file("data").utf8_str()) + "\nPort=55440\n"));
        // Loading comes last because the registry file must already be written for its entry to be
        // found.
        PostgresService::load();
    }
    // Undoes the process-wide settings, so that later tests in the same process do not see this
    // folder. It also runs after a skipped SetUp, when m_log is still null, which reset accepts.
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
        unsetenv("VN_POSTGRES_REGISTRY");
        PostgresService::setSocketFolder(wxString());
        PostgresService::load();
        m_log.reset();
    }

    TestSupport::TempDir m_dir;
    std::unique_ptr<LogCapture> m_log;
};

TEST_F(GuiTuner, RunsBehindTheDialogAndReportsFailures)
{
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    MessageDialogDriver::RecordedBoxes recorded(boxes);

    // What the GUI thread shows while the work runs: the pulses let a timer of ours in.
    std::vector<std::string> shown;
    wxTimer timer;
    // The timer can tick only if events are handled while tune blocks this thread. With a tick
    // every 100 ms, the script's one-second stop leaves room for several, so a title may be
    // recorded more than once.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (window->IsShown())
                shown.push_back(std::string(static_cast<wxTopLevelWindow*>(window)->GetTitle().utf8_str()));
        }
    });
    timer.Start(100);
    PostgresTuner::tune(nullptr, 55440);
    timer.Stop();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Tuning PostgreSQL"), shown.end());
    EXPECT_TRUE(boxes.empty());
    // A setting already in the file is replaced in place under a comment that keeps its old value,
    // here 100 to 20. Settings that were absent are appended with a marker.
    EXPECT_EQ(TestSupport::readFile(m_dir.file("data/postgresql.conf")),
              "# Modified 'max_connections' from '100' to '20' by Velvane 4.18.14\nmax_connections = 20\n"
              "checkpoint_completion_target = 0.9 # Added by Velvane 4.18.14\n"
              "default_statistics_target = 100 # Added by Velvane 4.18.14\n"
              "random_page_cost = 1.1 # Added by Velvane 4.18.14\n"
              "huge_pages = off # Added by Velvane 4.18.14\n"
              "min_wal_size = 100MB # Added by Velvane 4.18.14\n"
              "max_wal_size = 2GB # Added by Velvane 4.18.14\n"
              "wal_level = minimal # Added by Velvane 4.18.14\n"
              "max_wal_senders = 0 # Added by Velvane 4.18.14\n");

    // Needs the tuned file from the step above, and must bring back the original single line
    // exactly.
    PostgresTuner::revert(nullptr, 55440);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(TestSupport::readFile(m_dir.file("data/postgresql.conf")), "max_connections = 100\n");

    // The registry has no entry for 55441, so this call must fail.
    PostgresTuner::tune(nullptr, 55441);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "No local Postgres server found installed on port 55441.");
    EXPECT_EQ(boxes[0].caption, "Error Tuning PostgreSQL");
    // The mask checks just these two flags and lets other style bits vary.
    EXPECT_EQ(boxes[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(boxes[0].okCaption, "&OK");
}
