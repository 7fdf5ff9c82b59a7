// The Winning Poker Network page of the import configuration, as the program installs it:
// the alert without a client, the folders, "Blitz HUD" and the hero name stored at once
// (the name per keystroke), and Auto-Detect of the clients' folders.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Gui/Sites/Winning/TruePokerConfigPanel.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "Sites/Winning/TruePokerInterface.h"
#include "Sites/Winning/TruePokerOptions.h"

namespace
{
// The tests drive the page through its own widgets and handlers and read the result back from
// TruePokerOptions and Options. beforeFrame registers the sites and their panels, points
// ClientFolder at a temporary folder and swaps the message dialog for a recorder. page() then
// builds the panel by way of the site's getConfiguration, and clientFolder() makes the folders
// that detection should find. Each test destroys its panels itself, and beforeClose puts the
// earlier dialog function back.
class GuiWinningConfigPanel : public ControlFrameFixture
{
protected:
    GuiWinningConfigPanel()
        : ControlFrameFixture({.title = "Winning page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(TruePokerOptions::GROUP, "ClientFolder", m_client.path());
        // The lambda captures this, so it must not stay installed longer than the fixture lives.
        // Its wxYES is the answer that makes the Replace question in the second test take the
        // detected folders.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.message);
            return wxYES;
        });
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    // Returns null when the site is unknown or its panel is of another type, so callers assert on
    // the result before using it.
    TruePokerConfigPanel* page()
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(TruePokerInterface::SITE_ID);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<TruePokerConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    wxString clientFolder(const wxString& client, const wxString& sub)
    {
        // For "ACR Poker" and "handHistory" this gives Home/Downloads/ACR Poker/handHistory below
        // the temporary folder. The test compares the returned text with the detected path, so
        // both must be spelled alike.
        const wxString folder = m_client.path() + "/Home/Downloads/" + client + "/" + sub;
        vnMkPath(folder);
        return folder;
    }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};
}

TEST_F(GuiWinningConfigPanel, OptionsStoredAtOnce)
{
    EXPECT_EQ(TruePokerConfigPanel::getAlert(), "Winning Poker Network does not appear to be installed.");
    TruePokerConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->blitzBox()->GetValue());
    EXPECT_TRUE(panel->heroField()->GetValue().empty());

    panel->blitzBox()->SetValue(false);
    // SetValue on a wxCheckBox sends no event, so the handler is called by hand.
    wxCommandEvent blitz(wxEVT_CHECKBOX, TruePokerConfigPanel::ID_BLITZ_HUD);
    panel->chkBlitzHud(blitz);
    EXPECT_FALSE(TruePokerOptions::blitzHud());

    // Each keystroke stores the name as it stands.
    panel->heroField()->SetFocus();
    panel->heroField()->AppendText("A");
    EXPECT_EQ(Options::getString(TruePokerOptions::GROUP, "HeroName", ""), "A");
    panel->heroField()->AppendText("nn");
    EXPECT_EQ(TruePokerOptions::getHeroName(), "Ann");
    panel->Destroy();

    // A second panel can only know these values from the stored options, not from the first one's
    // widgets.
    TruePokerConfigPanel* again = page();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->blitzBox()->GetValue());
    EXPECT_EQ(again->heroField()->GetValue(), "Ann");
    again->Destroy();
}

TEST_F(GuiWinningConfigPanel, AutoDetectFindsTheClientsFolders)
{
    TruePokerConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    // No client folder: the old list stays and the user is told.
    EXPECT_EQ(panel->dirList()->autoDetect(true).getCount(), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Unable to locate Winning Poker Network directories");

    const wxString hands = clientFolder("ACR Poker", "handHistory");
    const wxString summaries = clientFolder("ACR Poker", "TournamentSummary");
    EXPECT_TRUE(TruePokerConfigPanel::getAlert().empty());
    // This call must show no box: the Replace question is expected below as the second one, at
    // index 1.
    Array<wxString> found = panel->dirList()->autoDetect(true);
    ASSERT_EQ(found.getCount(), 2);
    EXPECT_EQ(found[0], hands);
    EXPECT_EQ(found[1], summaries);

    // A folder of the user's own: Replace (answered Yes) takes the detected folders.
    Array<wxString> own;
    own.add("/elsewhere");
    TruePokerOptions::handHistoryDirectories(own);
    found = panel->dirList()->autoDetect(true);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1], "Would you like to replace the existing settings?\n\nSelecting no will append the new "
                          "settings to the existing.");
    // Two means replaced; appending to the user's one folder would give three.
    EXPECT_EQ(found.getCount(), 2);
    panel->Destroy();
}
