// The HUD options dialog applied while the HUD table controller runs, as automatic import
// starts it: the controller is told, and its thread sends the changed options to the HUD
// program (the peer program standing in for VelvaneHud4 records what it receives).
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include "Gui/Hud/vnHudConfig.h"
#include "Gui/Hud/wdHudConfig.h"
#include "HudTableFixture.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"

namespace
{
class PgGuiHudConfig : public HudTable::Fixture
{
public:
    static void SetUpTestSuite()
    {
        // The dialog needs the toolkit with its display, started before the fixture's own.
        GuiFixture::SetUpTestSuite();
        HudTable::Fixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        HudTable::Fixture::SetUp();
    }

    // Opens the dialog, lets `act` work on it inside its modal run and returns its end.
    static int run(const std::function<void(wdHudConfig&)>& act)
    {
        auto* dialog = new wdHudConfig(nullptr);
        wxTheApp->CallAfter([&act, dialog] { act(*dialog); });
        const int end = dialog->ShowModal();
        dialog->Destroy();
        GuiFixture::pumpEvents(20);
        return end;
    }

    static void apply(wdHudConfig& dialog)
    {
        wxCommandEvent event(wxEVT_BUTTON, wdHudConfig::ID_APPLY);
        wxWindow* button = dialog.FindWindow(wdHudConfig::ID_APPLY);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
};
} // namespace

TEST_F(PgGuiHudConfig, ApplyingTellsTheRunningControllerWhichSendsTheNewOptions)
{
    start();
    const std::string changed = "2|10:BelowMinOppsIndicator|10:n/a";
    ASSERT_TRUE(receivedStartingWith(changed).empty());
    ASSERT_FALSE(hasLogged("Updating Hud Options"));

    MessageDialogDriver::Answers answers;
    run([&](wdHudConfig& dialog) {
        dialog.hudConfig->belowMinOppsField->SetValue("n/a");
        apply(dialog);
        dialog.EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(pump.until([&] { return !receivedStartingWith(changed).empty(); }))
        << "the controller's next round sends the options";
    EXPECT_TRUE(hasLogged("Updating Hud Options"));
    EXPECT_EQ(countLogged("Updating Hud Options"), 1u) << "one Apply, one update";
}
