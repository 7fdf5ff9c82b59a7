// The Merge network page of the site configuration on screen, built through the site
// interface the program registers and the page makers it installs: Auto-Detect with and
// without skins, and the folders it stores at once.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listbox.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/Merge/MergeConfigPanel.h"
#include "Gui/Controls/vnSiteList.h"
#include <wx/app.h>
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/Merge/MergeOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
// Builds the Merge page in a test frame, with a temporary folder in place of the client's and
// message boxes recorded instead of shown. The tests work on the page's controls and then read the
// options to see what was stored.
class GuiMergeConfigPanel : public ControlFrameFixture
{
protected:
    GuiMergeConfigPanel()
        : ControlFrameFixture({.title = "Merge page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    // The site and its page maker have to be registered before page() asks for them. The
    // ClientFolder option sends Auto-Detect into the temporary folder, so the result does not
    // depend on what is installed on the computer.
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(MergeOptions::GROUP, "ClientFolder", m_client.path());
        // Each box is kept as "message | caption" and answered with OK at once, as a real one
        // would wait for a user. The hook that was there before is kept for beforeClose.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back((request.message + " | " + request.caption).utf8_string());
            return wxOK;
        });
    }
    // The hook holds a pointer to this fixture, so it has to be replaced before the fixture goes
    // away.
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    // Goes the way the program goes: the interface is found by its identifier and makes its page.
    // The result is null if there is no interface or the page is of another type, so callers
    // assert on it first.
    MergeConfigPanel* page()
    {
        SiteInterface* merge = SiteInterfaceManager::sm_inst.getInterfaceFromID(MergeInterface::SITE_ID);
        EXPECT_NE(merge, nullptr);
        return merge ? dynamic_cast<MergeConfigPanel*>(merge->getConfiguration(m_panel)) : nullptr;
    }
    // Calls the button's handler directly, so detection is done when this returns.
    static void autoDetect(MergeConfigPanel* panel)
    {
        wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
        panel->dirList()->btnAutoDetect(detect);
    }
    // Reads the raw option text. A list stored as empty reads "-", while an option never written
    // gives the empty default, so the two can be told apart.
    static wxString stored() { return Options::getString(MergeOptions::GROUP, "HandHistoryDirectories", ""); }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<std::string> m_boxes;
};
}

TEST_F(GuiMergeConfigPanel, AutoDetectWithoutSkinsSaysSoAndStoresAnEmptyList)
{
    Array<wxString> old;
    old.add("/old");
    // Stored before the page is made, since the page takes its list from the options; the count of
    // one below shows that it did.
    MergeOptions::handHistoryDirectories(old);
    MergeConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->dirList()->getListBox()->GetCount(), 1u);
    autoDetect(panel);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"No Merge skins were detected on this computer. | No Merge Skins Detected"});
    // Finding nothing still replaces the list: the old folder leaves both the control and the
    // option.
    EXPECT_EQ(panel->dirList()->getListBox()->GetCount(), 0u);
    EXPECT_EQ(stored(), "-");
}

TEST_F(GuiMergeConfigPanel, AutoDetectFillsTheSkinFoldersAndEditsAreStoredAtOnce)
{
    // The folder of the skin is all that is created. Detection adds "/history" to it itself, and
    // the stored text ends each folder with a semicolon.
    const wxString skin = m_client.path() + "/Home/Library/CarbonPoker";
    vnMkPath(skin);
    MergeConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    autoDetect(panel);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(stored(), skin + "/history;");

    // Removing the folder stores the emptied list.
    panel->dirList()->getListBox()->SetSelection(0);
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    // No OK or save step follows; the handler itself has to write the option.
    panel->dirList()->btnRemove(remove);
    EXPECT_EQ(stored(), "-");
}

// Shows the same page inside the real dialog and leaves with Cancel, to prove that a removed
// folder stays removed.
TEST_F(GuiMergeConfigPanel, ThePageOfTheImportConfigurationDialog)
{
    Array<wxString> watched;
    watched.add("/watched");
    MergeOptions::handHistoryDirectories(watched);
    wdImportConfig dialog(m_frame);
    dialog.selectSite("Merge");
    bool checked = false;
    // Queued before ShowModal, which does not return until the dialog ends; the block runs inside
    // the dialog's own event loop.
    wxTheApp->CallAfter([&] {
        EXPECT_EQ(dialog.lstSites->getActiveSiteId(), MergeInterface::SITE_ID);
        MergeConfigPanel* panel = nullptr;
        // Entries whose page has not been made are passed over; the panel is looked for among the
        // direct children of the page.
        for (const wdImportConfig::site_page& entry : dialog.sitePages)
            if (entry.siteId == MergeInterface::SITE_ID && entry.page)
                for (wxWindow* child : entry.page->GetChildren())
                    if (auto* found = dynamic_cast<MergeConfigPanel*>(child))
                        panel = found;
        // A plain expectation, because an assertion would leave this block early, EndModal would
        // not be reached and ShowModal would never return.
        EXPECT_NE(panel, nullptr) << "the dialog holds the Merge page";
        if (panel)
        {
            EXPECT_TRUE(panel->IsShownOnScreen());
            EXPECT_EQ(panel->dirList()->getListBox()->GetCount(), 1u);
            panel->dirList()->getListBox()->SetSelection(0);
            wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
            panel->dirList()->btnRemove(remove);
        }
        checked = true;
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    // Guards against the dialog closing before the queued block ran, in which case none of its
    // checks would have been made.
    EXPECT_TRUE(checked);
    EXPECT_EQ(stored(), "-") << "the page stores at once, whatever the dialog's end";
}

// A seat picked on the page's pictures is stored for its table size at once.
TEST_F(GuiMergeConfigPanel, APickedSeatIsStoredForItsTableSize)
{
    MergeConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    vnConfigPanelPrefSeatCombo* combo = nullptr;
    // The page gives no access to its seat control here, so it is found by type among the
    // children.
    for (wxWindow* child : panel->GetChildren())
        if (auto* found = dynamic_cast<vnConfigPanelPrefSeatCombo*>(child))
            combo = found;
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->getItem(), nullptr);
    EXPECT_EQ(combo->getDisplays().getCount(), 5);
    // The first argument is the position of the picture, not the number of seats: position 2 is
    // the table of six, and the seat chosen there is 4.
    combo->getItem()->setSeat(2, 4); // six seats
    EXPECT_EQ(MergeOptions::preferredSeat(6), 4);
    // Seat 0 means no preference and removes the stored key, so the default passed to getString
    // comes back.
    combo->getItem()->setSeat(2, 0);
    EXPECT_EQ(Options::getString(MergeOptions::GROUP, "Preferred.6", "<none>"), "<none>");
}
