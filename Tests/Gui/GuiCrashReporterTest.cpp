// The crash reporter as the program shows it (the hook the shell installs): sending by
// itself with AutoSend, Cancel storing a changed e-mail and sending nothing, Cancel while
// sending waiting for the task, the newer-version variant, the gauge.
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Core/LogCycling.h"
#include "Core/Settings/Options.h"
#include "CrashUploadServer.h"
#include "Gui/DynamicContent.h"
#include "Gui/wdCrashReporter.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
template <typename T>
T* findChild(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

wdCrashReporter* openReporter()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* reporter = dynamic_cast<wdCrashReporter*>(window))
            if (reporter->IsModal())
                return reporter;
    return nullptr;
}

void click(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Runs the check the program makes at start; `act` runs from a timer, once, as soon as
// the reporter's modal loop runs (and not at all when no reporter opens).
void runReporter(const std::function<void(wdCrashReporter&)>& act)
{
    struct Driver : wxTimer
    {
        std::function<void(wdCrashReporter&)> act;
        bool done = false;
        void Notify() override
        {
            if (done)
                return;
            if (wdCrashReporter* reporter = openReporter())
            {
                done = true;
                act(*reporter);
            }
        }
    } driver;
    driver.act = act;
    driver.Start(20);
    Log::checkCrashReporter();
    driver.Stop();
}

class GuiCrashReporterTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user.emplace();
        m_server.emplace();
        Options::setString("Network", "CrashReportServer", m_server->url());
        Log::setCrashReporterHook(&wdCrashReporter::show);
        makeBundle();
    }
    void TearDown() override
    {
        Log::setCrashReporterHook(nullptr);
        DynamicContent::setNewerVersionAvailable(false);
        pumpEvents(20);
        m_server.reset();
        m_user.reset();
    }

    void makeBundle()
    {
        ASSERT_TRUE(TestSupport::writeFile(Options::getLogDirectory() + "/Velvane4_1.crash.log", "crash"));
        Log::checkCrashLogs();
        ASSERT_EQ(Log::getCrashBundles().getCount(), 1);
    }

    std::optional<TestSupport::LoggedUserFolder> m_user;
    std::optional<CrashUploadTest::UploadServer> m_server;
};
}

TEST_F(GuiCrashReporterTest, AutoSendSendsUnaskedWithTheStoredAddressAndDeletesTheBundles)
{
    Options::setBoolean("CrashReporter", "AutoSend", true);
    Options::setString("CrashReporter", "Email", "stored@example.com");
    wxString shownEmail;
    bool checked = false;
    runReporter([&](wdCrashReporter& dialog) {
        shownEmail = findChild<wxTextCtrl>(&dialog)->GetValue();
        checked = findChild<wxCheckBox>(&dialog)->GetValue();
    });

    EXPECT_EQ(shownEmail, "stored@example.com");
    EXPECT_TRUE(checked);
    const auto requests = m_server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].field("userReport").find("<email>stored@example.com</email>"), std::string::npos);
    EXPECT_TRUE(Log::getCrashBundles().isEmpty());
}

TEST_F(GuiCrashReporterTest, CancelStoresAChangedAddressSendsNothingAndDeletesTheBundles)
{
    Options::setString("CrashReporter", "Email", "old@example.com");
    runReporter([&](wdCrashReporter& dialog) {
        findChild<wxTextCtrl>(&dialog)->SetValue("new@example.com");
        wxCheckBox* box = findChild<wxCheckBox>(&dialog);
        box->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
        tick.SetEventObject(box);
        tick.SetInt(1);
        box->GetEventHandler()->ProcessEvent(tick);
        click(&dialog, wxID_CANCEL);
    });

    EXPECT_EQ(Options::getString("CrashReporter", "Email", wxString()), "new@example.com");
    EXPECT_TRUE(Options::getBoolean("CrashReporter", "AutoSend", false)) << "stored at once";
    EXPECT_TRUE(m_server->requests().empty());
    EXPECT_TRUE(Log::getCrashBundles().isEmpty());
}

TEST_F(GuiCrashReporterTest, AnUnchangedAddressIsNotWrittenBack)
{
    runReporter([&](wdCrashReporter& dialog) { click(&dialog, wxID_CANCEL); });
    EXPECT_TRUE(Options::getKeys("CrashReporter", wxString()).isEmpty());
}

TEST_F(GuiCrashReporterTest, CancelWhileSendingClosesOnlyAfterTheTaskEnded)
{
    m_server->hold = true;
    bool stillOpenAfterCancel = false;
    runReporter([&](wdCrashReporter& dialog) {
        click(&dialog, wxID_APPLY);
        ASSERT_TRUE(dialog.isSending());
        click(&dialog, wxID_CANCEL);
        dialog.Close();
        pumpEvents(200);
        stillOpenAfterCancel = dialog.IsModal();
        m_server->hold = false;
    });

    EXPECT_TRUE(stillOpenAfterCancel);
    EXPECT_EQ(m_server->requests().size(), 1u) << "the task ran to its end";
    EXPECT_TRUE(Log::getCrashBundles().isEmpty());
}

TEST_F(GuiCrashReporterTest, TheProgressEventMovesTheGaugeAndTheLabel)
{
    int gauge = -1;
    wxString label;
    runReporter([&](wdCrashReporter& dialog) {
        dialog.progress(0.5, "Uploading");
        pumpEvents(50);
        gauge = findChild<wxGauge>(&dialog)->GetValue();
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel().StartsWith("Crash"))
                label = text->GetLabel();
        click(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(gauge, 500);
    EXPECT_EQ(label, "Crash Reporter Uploading ...");
}

TEST_F(GuiCrashReporterTest, TheNewerVersionVariantOffersOnlyOkAndSendsNothing)
{
    DynamicContent::setNewerVersionAvailable(true);
    Options::setBoolean("CrashReporter", "AutoSend", true);
    bool plain = false;
    runReporter([&](wdCrashReporter& dialog) {
        plain = !findChild<wxTextCtrl>(&dialog) && !findChild<wxCheckBox>(&dialog) && !findChild<wxGauge>(&dialog) &&
                dialog.FindWindow(wxID_OK) && !dialog.FindWindow(wxID_APPLY);
        click(&dialog, wxID_OK);
    });
    EXPECT_TRUE(plain);
    pumpEvents(100);
    EXPECT_TRUE(m_server->requests().empty());
    EXPECT_TRUE(Log::getCrashBundles().isEmpty());
}

TEST_F(GuiCrashReporterTest, WithoutBundlesNothingOpens)
{
    runReporter([&](wdCrashReporter& dialog) { click(&dialog, wxID_CANCEL); });
    ASSERT_TRUE(Log::getCrashBundles().isEmpty());
    bool opened = false;
    runReporter([&](wdCrashReporter& dialog) {
        opened = true;
        click(&dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(opened);
}
