// The People's Poker page of the site configuration on screen, built through the site
// interface the program registers and the page makers it installs: Auto-Detect finding the
// client's folders and the folders stored at once.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listbox.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/MicroGame/MGConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/MicroGame/MGOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
class GuiMicroGameConfigPanel : public ControlFrameFixture
{
protected:
    GuiMicroGameConfigPanel()
        : ControlFrameFixture({.title = "People's Poker page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(MGOptions::GROUP, "ClientFolder", m_client.path());
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back((request.message + " | " + request.caption).utf8_string());
            return wxOK;
        });
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    MGConfigPanel* page()
    {
        SiteInterface* mg = SiteInterfaceManager::sm_inst.getInterfaceFromID(MGInterface::SITE_ID);
        EXPECT_NE(mg, nullptr);
        return mg ? dynamic_cast<MGConfigPanel*>(mg->getConfiguration(m_panel)) : nullptr;
    }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<std::string> m_boxes;
};
}

TEST_F(GuiMicroGameConfigPanel, AutoDetectFindsTheClientFoldersAndStoresThem)
{
    MGConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(detect);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Unable to locate People's Poker directories | Not Found"});

    const wxString history = m_client.path() + "/Applications/mgpeoples.it.app/Contents/MacOS/History";
    vnMkPath(history);
    m_boxes.clear();
    panel->dirList()->btnAutoDetect(detect);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Options::getString(MGOptions::GROUP, "HandHistoryDirectories", ""), history + ";");
}
