// The iPoker page of the import configuration, as the program installs it: defaults, the
// skin list with and without daylight zone, the later of two equal skins selected, saving
// at once, and the detection messages.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Gui/Sites/iPoker/iPokerConfigPanel.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/iPoker/iPokerOptions.h"

namespace
{
// The tests run the page against a small iPoker.cfg and skin folders made in a temporary client
// folder. beforeFrame registers the sites, writes the configuration and only then loads the skins
// and time zones; it also replaces the message dialog with a recorder. page() builds the panel
// from the site's getConfiguration, so a second call shows what the options have kept. The
// handlers are called directly, and the results are read from the list box, from iPokerOptions and
// from the recorded messages.
class GuiiPokerConfigPanel : public ControlFrameFixture
{
protected:
    GuiiPokerConfigPanel()
        : ControlFrameFixture({.title = "iPoker page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(iPokerOptions::GROUP, "ClientFolder", m_client.path());
        vnMkPath(Options::getConfigDirectory());
        // A TimeZone record is a skin name, a zone and, where there is one, a daylight zone:
        // "One|GMT|BST" is listed as "One (GMT/BST)" and "Two|CET" as "Two (CET)". Records 2 and 3
        // share a name on purpose, for the selection check in the first test.
        TestSupport::writeFile(Options::getConfigDirectory() + "/iPoker.cfg",
                               "[Install]\n1=One\n2=Two\n[TimeZone]\n1=One|GMT|BST\n2=Two|CET\n3=Two|EST|EDT\n");
        iPokerCommon::loadSkins();
        iPokerOptions::loadTimeZones();
        iPokerOptions::resetSkinTimeZone();
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.message);
            return wxOK;
        });
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }
    // The skins and the chosen zone are static state that outlives the fixture, so the reset and
    // the load are run again here rather than leaving this test's zone to the next test in the
    // process.
    void afterClose() override
    {
        iPokerOptions::resetSkinTimeZone();
        iPokerCommon::loadSkins();
    }

    iPokerConfigPanel* page()
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(iPokerInterface::SITE_ID);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<iPokerConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    // The skin folder of the named skin, with a player folder saving hands when asked.
    void installSkin(const wxString& name, bool saving)
    {
        // The name occurs twice in the path: "One" gives
        // Home/Library/Containers/One/Data/Library/Application Support/One below the client
        // folder.
        const wxString skin =
            m_client.path() + "/Home/Library/Containers/" + name + "/Data/Library/Application Support/" + name;
        vnMkPath(skin + "/player");
        // The notes file is written for both kinds of skin; only the History/Data folder tells a
        // saving skin from one that is merely installed.
        TestSupport::writeFile(skin + "/player/player_notes.xml", "<notes/>");
        if (saving)
            vnMkPath(skin + "/player/History/Data");
    }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};
}

TEST_F(GuiiPokerConfigPanel, DefaultsSkinListAndSavingAtOnce)
{
    iPokerConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->autoCenterBox()->GetValue());
    EXPECT_TRUE(panel->fastHudBox()->GetValue());
    // The list has an entry per time zone record, not per skin: two skins give three entries.
    ASSERT_EQ(panel->skinBox()->GetCount(), 3u);
    EXPECT_EQ(panel->skinBox()->GetString(0), "One (GMT/BST)");
    EXPECT_EQ(panel->skinBox()->GetString(1), "Two (CET)");
    EXPECT_EQ(panel->skinBox()->GetSelection(), 0) << "the first skin without a stored one";

    panel->fastHudBox()->SetValue(false);
    wxCommandEvent fast(wxEVT_CHECKBOX, iPokerConfigPanel::ID_FAST_HUD);
    panel->chkFast(fast);
    EXPECT_FALSE(iPokerOptions::fastHud());
    panel->skinBox()->SetSelection(1);
    // Neither SetValue nor SetSelection sends an event, so the handlers get events made by hand.
    wxCommandEvent skin(wxEVT_COMBOBOX, iPokerConfigPanel::ID_SKIN);
    panel->cmbSkin(skin);
    EXPECT_EQ(iPokerOptions::skinName(), "Two");
    EXPECT_EQ(Options::getString(iPokerOptions::GROUP, "SkinTimeZone", ""), "CET");
    panel->Destroy();

    // Two records of one skin: the later is selected.
    iPokerOptions::skinName("Two");
    iPokerConfigPanel* again = page();
    ASSERT_NE(again, nullptr);
    // The name fits entries 1 and 2. Entry 2, the EST/EDT record, is expected although entry 1 was
    // picked above.
    EXPECT_EQ(again->skinBox()->GetSelection(), 2);
    again->Destroy();
}

TEST_F(GuiiPokerConfigPanel, DetectionMessagesAndFolders)
{
    // The first number counts the skins found and the second those that save hands. The text is
    // the second half of the returned pair, and it is empty when the numbers are equal and not
    // zero, as for 2 and 2.
    EXPECT_EQ(iPokerConfigPanel::detectionMessage(0, 0).second, "No iPoker skins were detected on this computer.");
    EXPECT_EQ(iPokerConfigPanel::detectionMessage(1, 0).second,
              "An iPoker skin was found, but it's not configured to save hand histories to disk.");
    EXPECT_EQ(iPokerConfigPanel::detectionMessage(2, 0).second,
              "iPoker skins were found, but none are configured to save hand histories to disk.");
    EXPECT_EQ(iPokerConfigPanel::detectionMessage(2, 1).second,
              "iPoker skins were found, but not all are configured to save hand histories to disk.");
    EXPECT_TRUE(iPokerConfigPanel::detectionMessage(2, 2).second.empty());

    installSkin("One", true);
    installSkin("Two", false);
    iPokerConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    const Array<wxString> found = panel->dirList()->autoDetect(true);
    // Both skins are found but only "One" saves hands, so one folder comes back, with the message
    // for 2 and 1.
    ASSERT_EQ(found.getCount(), 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "iPoker skins were found, but not all are configured to save hand histories to disk.");
    panel->dirList()->autoDetect(false);
    EXPECT_EQ(m_boxes.size(), 1u) << "no message without the flag";
    panel->Destroy();
}
