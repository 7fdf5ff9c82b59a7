// The app clubs' configuration pages as the import configuration dialog shows them: the
// converter notice with the club's display name and its site's link, the button bar named
// after the site name, the folder list storing every change at once, Auto-Detect finding
// nothing, and a list too long for the settings store refused on the page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Sites/AppClubs/EliteHudConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/ProgramSites.h"

namespace
{
// The tests compare folder lists as std::vector, which gtest can match against a literal and print
// when they differ; array() below goes the other way to feed the list control and the settings.
std::vector<wxString> list(const Array<wxString>& folders)
{
    return std::vector<wxString>(folders.begin(), folders.end());
}

Array<wxString> array(const std::vector<wxString>& folders)
{
    Array<wxString> result;
    for (const wxString& folder : folders)
        result.add(folder);
    return result;
}

// Registers the sites and their pages before the frame exists, because page() looks both up by
// site ID. Message boxes are diverted into m_boxes, so no modal dialog stops a test to wait for a
// click.
class GuiAppClubConfigPanel : public ControlFrameFixture
{
protected:
    GuiAppClubConfigPanel()
        : ControlFrameFixture({.title = "club pages", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        // The handler captures this, so it must not outlive the fixture; beforeClose() puts the
        // previous one back.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            // Caption and text are joined as "caption: message", so one string comparison covers
            // both.
            m_boxes.push_back(request.caption + ": " + request.message);
            return wxOK;
        });
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    // Builds a new page under m_panel on each call. The result is null for an unknown ID or when
    // the site's page is of another class, so callers assert on it before use, and they destroy
    // the page themselves.
    EliteHudConfigPanel* page(int siteId)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<EliteHudConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    // Creates the folder on disk below the temporary directory and returns its full path, so the
    // lists under test name folders that exist.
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

TEST_F(GuiAppClubConfigPanel, NoticeLinkAndBarOfEveryClub)
{
    // Each page is destroyed at the end of its pass, so two clubs' pages are not under m_panel
    // together.
    for (int i = 0; i < AppClubs::clubCount(); ++i)
    {
        const AppClubs::Club& club = AppClubs::clubs()[i];
        SCOPED_TRACE(club.siteName);
        EliteHudConfigPanel* panel = page(club.siteId);
        ASSERT_NE(panel, nullptr);
        // The bar is named after siteName while the label and the link text below use displayName;
        // the two can differ, as the PokerMaster checks after the loop show.
        EXPECT_EQ(panel->buttonBar()->GetName(), wxString::Format("BBar-%s-Cfg", club.siteName));
        ASSERT_EQ(panel->buttonBar()->getPageCount(), 2);
        EXPECT_EQ(panel->buttonBar()->getPage(0).title, "IMPORTANT!");
        EXPECT_EQ(panel->buttonBar()->getPage(1).title, "Directories Configuration");
        EXPECT_EQ(panel->displayName()->GetLabel(), wxString(club.displayName));
        EXPECT_EQ(panel->converterLink()->GetLabel(), wxString::Format("%s Hand Converter", club.displayName));
        EXPECT_EQ(panel->converterLink()->GetURL(),
                  wxString::Format("https://www.velvane.com/products/VN4/converters/redirect.php?site_id=%d",
                                   club.siteId));
        EXPECT_EQ(panel->seatPanel(), nullptr) << "the clubs offer no preferred seating";
        panel->Destroy();
    }
    // PokerMaster shows HHPoker while its bar and settings keep the site name.
    EliteHudConfigPanel* master = page(PokerMasterInterface::SITE_ID);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->displayName()->GetLabel(), "HHPoker");
    // AfterLast('=') leaves the text behind "site_id=", here "2900", so the link carries the
    // site's own ID although the page shows another name.
    EXPECT_EQ(master->converterLink()->GetURL().AfterLast('='), "2900");
    EXPECT_EQ(master->buttonBar()->GetName(), "BBar-PokerMaster-Cfg");
    // The active page is waited for while events run, not read straight after creation.
    ASSERT_TRUE(pumpUntil([&] { return master->buttonBar()->getActivePageTitle() == "IMPORTANT!"; }));
    master->Destroy();
}

TEST_F(GuiAppClubConfigPanel, FolderChangesAreStoredAtOnceAndDetectionFindsNothing)
{
    const wxString a = folder("a");
    const wxString b = folder("b");
    // The list has to be stored before the page is created, since the first check expects the new
    // page to show it already.
    EliteHudOptions::handHistoryDirectories(array({a, b}), "PokerBros");
    EliteHudConfigPanel* panel = page(PokerBrosInterface::SITE_ID);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{a, b}));

    // Removing one of two stores the other before the page closes.
    panel->dirList()->getListBox()->SetSelection(0);
    // The handlers are called directly with a hand-made event, so the test needs no real mouse
    // click; the selection set above decides which folder goes.
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    panel->dirList()->btnRemove(remove);
    // In the stored text a semicolon follows each folder, the last one included, so the one left
    // over reads as b + ";".
    EXPECT_EQ(Options::getString("Site.PokerBros", "HandHistoryDirectory", ""), b + ";");

    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(detect);
    // Comparing the whole vector also proves that removing the folder above raised no box of its
    // own.
    EXPECT_EQ(m_boxes, std::vector<wxString>{
                           "No PokerBros Skins Detected: No PokerBros skins were detected on this computer."});
    EXPECT_TRUE(list(panel->dirList()->getDirectories()).empty());
    // Finding nothing clears the folder that was still listed, and the empty list is stored as
    // "-". The default passed here is an empty string, so a missing key would fail this check too.
    EXPECT_EQ(Options::getString("Site.PokerBros", "HandHistoryDirectory", ""), "-");
    panel->Destroy();
}

TEST_F(GuiAppClubConfigPanel, AListTooLongToStoreIsRefusedOnThePage)
{
    const wxString kept = folder("kept");
    // A short list is stored first, so a refused change can be told from one that was cut or that
    // wiped the setting.
    EliteHudOptions::handHistoryDirectories(array({kept}), "Allin");
    EliteHudConfigPanel* panel = page(AllinInterface::SITE_ID);
    ASSERT_NE(panel, nullptr);
    std::vector<wxString> many;
    // Each name has 49 fixed characters, two digits and 40 times x, 91 in all; 60 of them make
    // 5460 characters even before the temporary directory's path and the separators are added.
    for (int i = 0; i < 60; ++i)
        many.push_back(folder(wxString::Format("a-rather-long-folder-name-for-the-settings-store-%02d", i) +
                              wxString('x', 40)));
    panel->dirList()->setDirectories(array(many), false);
    // The signal is emitted by hand so that the page handles the new list as a change; the stored
    // value and the alert are checked after that.
    panel->dirList()->sigChanged.emit(panel->dirList());
    EXPECT_EQ(list(EliteHudOptions::handHistoryDirectories("Allin")), std::vector<wxString>{kept}) << "never cut";
    EXPECT_TRUE(panel->alertText()->IsShown());
    EXPECT_TRUE(panel->alertText()->GetLabel().Contains("too long"));
    // A list that fits is accepted afterwards and hides the alert, so one refusal does not block
    // later changes.
    panel->dirList()->setDirectories(array({kept, folder("second")}), false);
    panel->dirList()->sigChanged.emit(panel->dirList());
    EXPECT_FALSE(panel->alertText()->IsShown());
    EXPECT_EQ(list(EliteHudOptions::handHistoryDirectories("Allin")).size(), 2u);
    panel->Destroy();
}

// CoinPoker and the three small sites of the app-club layout have the clubs' page; only
// CoinPoker's shows the "Preferred Seating" box.
TEST_F(GuiAppClubConfigPanel, CoinPokerAndTheSmallAppClubSitesHaveThePage)
{
    // The IDs are written out as numbers, so the test also pins which ID belongs to which name.
    const struct
    {
        int id;
        const char* name;
        bool seating;
    } rows[] = {{5600, "CoinPoker", true}, {7800, "Poker2U", false}, {7900, "Pokerrrr", false},
                {8000, "PokerWorld", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EliteHudConfigPanel* panel = page(row.id);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->buttonBar()->GetName(), wxString::Format("BBar-%s-Cfg", row.name));
        // Both sides are booleans: the seating box must exist for CoinPoker and must be null for
        // the other three.
        EXPECT_EQ(panel->seatPanel() != nullptr, row.seating);
        EXPECT_EQ(panel->converterLink()->GetURL().AfterLast('='), wxString::Format("%d", row.id));
        panel->Destroy();
    }
}
