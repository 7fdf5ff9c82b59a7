// The 888 page of the site configuration on screen, built through the site interface the
// program registers and the page makers it installs: the installed-client notice, the Linux
// note on the Snap HUD, Auto-Detect replacing or joining the configured folders as the user
// answers, and the folders stored at once.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/Pacific/PacificConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
// The shipped brand list for every test of the program, as the content updater installs it
// into the user's folder at start (the test program has no application folder of its own).
class PacificContentFile : public testing::Environment
{
public:
    void SetUp() override { PacificOptions::resetForTests(shipped()); }
    static wxString shipped() { return wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg"; }
};

const testing::Environment* const g_content = testing::AddGlobalTestEnvironment(new PacificContentFile);

class GuiPacificConfigPanel : public ControlFrameFixture
{
protected:
    GuiPacificConfigPanel()
        : ControlFrameFixture({.title = "888 page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString("Site.Pacific", "ClientFolder", m_client.path());
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back((request.message + " | " + request.caption).utf8_string());
            return m_answer;
        });
    }
    void beforeClose() override
    {
        CoreHooks::setMessageDialog(m_previous);
    }

    PacificConfigPanel* page()
    {
        SiteInterface* pacific = SiteInterfaceManager::sm_inst.getInterfaceFromID(PacificInterface::SITE_ID);
        EXPECT_NE(pacific, nullptr);
        return pacific ? dynamic_cast<PacificConfigPanel*>(pacific->getConfiguration(m_panel)) : nullptr;
    }
    static void autoDetect(PacificConfigPanel* panel)
    {
        wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
        panel->dirList()->btnAutoDetect(detect);
    }
    static std::vector<std::string> texts(wxWindow* window)
    {
        std::vector<std::string> out;
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                out.push_back(text->GetLabel().utf8_string());
            for (const std::string& inner : texts(child))
                out.push_back(inner);
        }
        return out;
    }
    static wxString stored() { return Options::getString("Site.Pacific", "HandHistoryDirectories", ""); }
    wxString installClient()
    {
        vnMkPath(m_client.path() + "/Applications/888poker.app");
        return m_client.path() + "/Applications/888poker.app/Contents/Resources/HandHistory";
    }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<std::string> m_boxes;
    int m_answer = wxOK;
};
}

TEST_F(GuiPacificConfigPanel, NoticesAndAutoDetectWithoutAClient)
{
    PacificConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> shown = texts(panel);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "888 Poker does not appear to be installed."), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Snap HUD is not supported on Linux."), shown.end());
    autoDetect(panel);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Unable to locate 888poker directories | Not Found"});
}

TEST_F(GuiPacificConfigPanel, AutoDetectReplacesOrAppendsAsAnswered)
{
    const wxString detected = installClient();
    Array<wxString> old;
    old.add("/old");
    PacificOptions::handHistoryDirectories(old);

    // No: the detected folder joins the configured one.
    m_answer = wxNO;
    PacificConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->dirList()->getListBox()->GetCount(), 1u);
    autoDetect(panel);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("Replace Settings?"), std::string::npos);
    EXPECT_EQ(stored(), "/old;" + detected + ";");

    // Yes: the detected folder alone.
    PacificOptions::handHistoryDirectories(old);
    m_answer = wxYES;
    m_boxes.clear();
    PacificConfigPanel* again = page();
    ASSERT_NE(again, nullptr);
    autoDetect(again);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(stored(), detected + ";");

    // Found already: no question, nothing changes.
    m_boxes.clear();
    autoDetect(again);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(stored(), detected + ";");

    // Removing the folder stores the emptied list.
    again->dirList()->getListBox()->SetSelection(0);
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    again->dirList()->btnRemove(remove);
    EXPECT_EQ(stored(), "-");
}
