// The Boss Media page on screen, built through the site interface the program registers
// and the page maker it installs: the folders it shows and stores, what Auto-Detect finds
// in the client's skins, and the preferred-seat choices.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/Boss/BossConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Boss/BossOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
std::vector<wxString> list(const Array<wxString>& folders)
{
    return std::vector<wxString>(folders.begin(), folders.end());
}

class GuiBossConfigPanel : public ControlFrameFixture
{
protected:
    GuiBossConfigPanel()
        : ControlFrameFixture({.title = "Boss page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(BossOptions::GROUP, "ClientFolder", m_client.path());
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + ": " + request.message);
            return wxYES;
        });
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    BossConfigPanel* page()
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(BossInterface::SITE_ID);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<BossConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    static void autoDetect(vnDirList* list)
    {
        wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
        list->btnAutoDetect(detect);
    }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};
}

TEST_F(GuiBossConfigPanel, ShowsDetectsAndStoresTheFolders)
{
    // No client yet: nothing detected, and Auto-Detect says so.
    BossConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(list(panel->dirList()->getDirectories()).empty());
    autoDetect(panel->dirList());
    EXPECT_EQ(m_boxes, std::vector<wxString>{"Not Found: Unable to locate GTECH G2 (Boss) directories"});
    panel->Destroy();
    // Never set again: the next page detects.
    Options::setString(BossOptions::GROUP, "HandHistoryDirectories", "");

    // Two skins with their "logs" folders below the client's data folder.
    const wxString data = m_client.path() + "/Home/.local/share/Boss Media";
    const wxString euro = data + "/EuroSuper Poker/logs";
    const wxString other = data + "/Other Skin/sub/logs";
    vnMkPath(euro);
    vnMkPath(other);
    vnMkPath(data + "/Other Skin/cache");
    panel = page();
    ASSERT_NE(panel, nullptr);
    std::vector<wxString> shown = list(panel->dirList()->getDirectories());
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown, (std::vector<wxString>{euro, other})) << "nothing stored: the detected folders";

    // A folder list the user emptied stays empty.
    panel->dirList()->getListBox()->SetSelection(0);
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    panel->dirList()->btnRemove(remove);
    panel->dirList()->getListBox()->SetSelection(0);
    panel->dirList()->btnRemove(remove);
    EXPECT_EQ(Options::getString(BossOptions::GROUP, "HandHistoryDirectories", ""), "-");
    EXPECT_TRUE(list(BossOptions::handHistoryDirectories()).empty());
    autoDetect(panel->dirList());
    EXPECT_EQ(panel->dirList()->getDirectories().getCount(), 2);
    EXPECT_EQ(BossOptions::handHistoryDirectories().getCount(), 2) << "the detected folders are stored";

    // The preferred seats of the site.
    ASSERT_NE(panel->seats(), nullptr);
    panel->Destroy();
}
