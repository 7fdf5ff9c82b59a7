// The page of an EvenBet skin on screen, built through the site interface the program
// registers and the page maker it installs: the folders it shows and stores, what Auto
// Detect says and does with and without a client, and its preferred-seat panel.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/EvenBet/EvenBetConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/SiteOptions.h"
#include "Sites/EvenBet/EvenBetOptions.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Sites/ProgramSites.h"

namespace
{
// Builds an EvenBet configuration page in a real frame and compares its folder list with the
// stored options. beforeFrame registers the sites and the page maker, which page() relies on when
// it asks a site for its panel. The tests store folders and client data first, build the page,
// call the folder list's button handlers and then check the list, the options and the recorded
// messages. The site options are held outside the fixture, so they are unloaded before and after
// each test.
std::vector<wxString> list(const Array<wxString>& folders)
{
    return std::vector<wxString>(folders.begin(), folders.end());
}

class GuiEvenBetConfigPanel : public ControlFrameFixture
{
protected:
    GuiEvenBetConfigPanel()
        : ControlFrameFixture({.title = "evenbet page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        SiteOptions::unloadForTests();
        // Records the caption and text of a message and answers OK at once, so no modal box stops
        // the test. The lambda holds this, which is why beforeClose restores the previous hook.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + ": " + request.message);
            return wxOK;
        });
    }
    void beforeClose() override
    {
        CoreHooks::setMessageDialog(m_previous);
        SiteOptions::unloadForTests();
    }

    // Gives null for an unknown site or a page of another class, which the tests then assert on. A
    // function that returns a value cannot use ASSERT, so the lookup is checked again before its
    // result is used.
    EvenBetConfigPanel* page(int id)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(id);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<EvenBetConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    // Creates the folder on disk as well, so the page is given paths that exist.
    wxString folder(const wxString& name)
    {
        const wxString path = m_folders.file(name);
        vnMkPath(path);
        return path;
    }

    TestSupport::TempDir m_folders;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};
}

TEST_F(GuiEvenBetConfigPanel, ShowsStoresAndDetectsNothingWithoutAClient)
{
    const int id = LatAmPokerInterface::SITE_ID;
    const wxString a = folder("a");
    const wxString b = folder("b");
    Array<wxString> stored;
    stored.add(a);
    stored.add(b);
    // Stored before the page is built, because the page is expected to show these folders from the
    // start.
    EvenBetOptions::handHistoryDirectories(stored, id);
    EvenBetConfigPanel* panel = page(id);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{a, b}));
    EXPECT_NE(dynamic_cast<vnConfigPanelPrefSeatCombo*>(panel->seatPanel()), nullptr);

    // Removing a folder stores the list at once.
    panel->dirList()->getListBox()->SetSelection(0);
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    panel->dirList()->btnRemove(remove);
    // Read back from the options rather than from the list, which shows that the removal was saved
    // without a separate store step.
    EXPECT_EQ(list(EvenBetOptions::handHistoryDirectories(id)), std::vector<wxString>{b});

    // The shipped Sites.json names no client key: Auto Detect says so, empties the list
    // and stores "-".
    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(detect);
    EXPECT_EQ(m_boxes, std::vector<wxString>{"No LatAmPokerNetwork Skins Detected: No LatAmPokerNetwork skins were "
                                             "detected on this computer."});
    EXPECT_TRUE(list(panel->dirList()->getDirectories()).empty());
    // A missing key would give the empty default, so "-" proves that an empty result was written.
    EXPECT_EQ(Options::getString("Site.LatAmPokerNetwork", "HandHistoryDirectory", ""), "-");
    panel->Destroy();
}

TEST_F(GuiEvenBetConfigPanel, AutoDetectTakesTheClientsFolder)
{
    const int id = RAPokerInterface::SITE_ID;
    const wxString hands = folder("hands");
    const wxString client = folder("client");
    ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/Sites.json",
                                       "{\"version\": {\"number\": \"1\", \"date\": \"x\"}, \"site.7000\": "
                                       "{\"install\": {\"key\": \"ra.poker/client\"}}}"));
    // Drops options that are already loaded, so the next access reads the Sites.json just written.
    SiteOptions::unloadForTests();
    // Points the client to a temporary folder, so detection does not depend on an installed one.
    Options::setString("Site.RAPoker", "ClientFolder", client);
    vnMkPath(client + "/Home/Library/Preferences");
    // The plist names the hand folder under HandsHistoryDir. The path is written as UTF-8 to agree
    // with the encoding the file declares.
    ASSERT_TRUE(TestSupport::writeFile(client + "/Home/Library/Preferences/com.ra-poker.client.plist",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                       "<key>HandsHistoryDir</key><string>" +
                                           hands.utf8_string() + "</string></dict></plist>\n"));
    // Starts from an empty list, so the folder found later must come from detection and not from a
    // stored value.
    EvenBetOptions::handHistoryDirectories(Array<wxString>(), id);
    EvenBetConfigPanel* panel = page(id);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(list(panel->dirList()->getDirectories()).empty());
    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(detect);
    // A successful detection shows no message.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(list(panel->dirList()->getDirectories()), std::vector<wxString>{hands});
    // A single folder is stored with a closing semicolon too.
    EXPECT_EQ(Options::getString("Site.RAPoker", "HandHistoryDirectory", ""), hands + ";");
    panel->Destroy();
}
