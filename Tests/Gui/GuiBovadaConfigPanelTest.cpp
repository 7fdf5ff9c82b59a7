// The Ignition page of the import configuration, as the program installs it: the
// three-line converter notice with its link, the two warnings of the hand grabber, the
// folders stored at once, and Auto-Detect storing "-" when the grabber's folder is missing.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include "ControlFrameFixture.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/Bovada/BovadaConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/Bovada/BovadaOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
// The tests' answer to whether the grabber is installed. grabberKnown reads it on every query, so
// a test changes the answer by writing it; beforeFrame puts it back to false because the variable
// outlives a single test.
bool g_installed = false;
bool grabberKnown(const wxString& app)
{
    // Another application's name gets false even while the flag is set, so a query for the wrong
    // name cannot pass.
    return g_installed && app == BovadaOptions::GRABBER_APP;
}

// The static texts of a window and its children, in creation order.
void texts(wxWindow* window, std::vector<wxString>& out)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            out.push_back(text->GetLabel());
        // Descending right after the child itself puts a parent's label before the labels nested
        // in it.
        texts(child, out);
    }
}

class GuiBovadaConfigPanel : public ControlFrameFixture
{
protected:
    GuiBovadaConfigPanel()
        : ControlFrameFixture({.title = "Ignition page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        // page() looks the site up by its ID and asks it for a panel, so the sites must be
        // registered and the page makers installed before it runs.
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        g_installed = false;
        // The query is shared state outside the fixture. The one replaced here is kept so that
        // beforeClose can put it back, otherwise later tests would still be answered by
        // grabberKnown.
        m_previous = BovadaOptions::setInstalledQuery(&grabberKnown);
    }
    void beforeClose() override { BovadaOptions::setInstalledQuery(m_previous); }

    // Gives null when the site is unknown or its panel has another type. The EXPECT does not stop
    // the test, so callers must check the result before using it.
    BovadaConfigPanel* page()
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(BovadaInterface::SITE_ID);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<BovadaConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }

    BovadaOptions::AppQuery m_previous = nullptr;
};
}

TEST_F(GuiBovadaConfigPanel, NoticeWarningsAndLink)
{
    BovadaConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    std::vector<wxString> shown;
    texts(panel, shown);
    const std::vector<wxString> notice = {"Ignition", " requires the use of a hand converter to work with",
                                          "Velvane.  Please visit the ", "page to learn more and get started."};
    // Looks only for presence: the order of the parts and further texts on the page do not matter.
    for (const wxString& part : notice)
        EXPECT_NE(std::find(shown.begin(), shown.end(), part), shown.end()) << part;
    ASSERT_NE(panel->converterLink(), nullptr);
    EXPECT_EQ(panel->converterLink()->GetLabel(), "Ignition Hand Converter");
    EXPECT_TRUE(panel->converterLink()->GetURL().EndsWith("?site_id=2700")) << panel->converterLink()->GetURL();
    ASSERT_NE(panel->alertText(), nullptr);
    // beforeFrame left g_installed false, which selects this warning rather than the one about
    // saving to disk.
    EXPECT_EQ(panel->alertText()->GetLabel(), "Ignition Grabber does not appear to be installed.");
    EXPECT_EQ(panel->alertText()->GetForegroundColour(), wxColour(150, 0, 0));
    panel->Destroy();

    // The grabber installed, its folder missing; then both there.
    g_installed = true;
    EXPECT_EQ(BovadaConfigPanel::getAlert(), "Ignition is not configured to save hand histories to disk.");
    vnMkPath(Options::getUserDirectory() + "/HandHistory/Ignition");
    EXPECT_EQ(BovadaConfigPanel::getAlert(), "");
    BovadaConfigPanel* quiet = page();
    ASSERT_NE(quiet, nullptr);
    // Without an alert there is no text control at all, not one with an empty label.
    EXPECT_EQ(quiet->alertText(), nullptr);
    ASSERT_EQ(quiet->dirList()->getDirectories().getCount(), 1);
    EXPECT_TRUE(quiet->dirList()->getDirectories()[0].EndsWith("/HandHistory/Ignition"));
    quiet->Destroy();
}

TEST_F(GuiBovadaConfigPanel, AutoDetectStoresWhatItFinds)
{
    BovadaConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    Array<wxString> own;
    own.add("/elsewhere");
    // Stores a folder after the panel was built, so the "-" expected below must have been written
    // by Auto-Detect over an existing value.
    BovadaOptions::handHistoryDirectories(own);
    // Auto-Detect without the grabber's folder: nothing found, stored as "-".
    wxCommandEvent press(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(press);
    EXPECT_EQ(panel->dirList()->getDirectories().getCount(), 0);
    // The fallback is an empty string, so a setting that was never written would fail here instead
    // of passing for "-".
    EXPECT_EQ(Options::getString(BovadaOptions::GROUP, "HandHistoryDirectory", ""), "-");

    const wxString grabber = Options::getUserDirectory() + "/HandHistory/Ignition";
    vnMkPath(grabber);
    panel->dirList()->btnAutoDetect(press);
    ASSERT_EQ(panel->dirList()->getDirectories().getCount(), 1);
    // A semicolon follows the folder in the stored text even when it is the only one.
    EXPECT_EQ(Options::getString(BovadaOptions::GROUP, "HandHistoryDirectory", ""), grabber + ";");
    panel->Destroy();
}
