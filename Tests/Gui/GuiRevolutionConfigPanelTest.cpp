// The Revolution page on screen, built through the site interface the program registers
// and the page maker it installs: the folders it shows and stores, what Auto-Detect says
// and does, and its preferred-seat panel.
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
#include "Gui/Sites/Revolution/CakeConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Revolution/CakeOptions.h"

namespace
{
// Copies to a vector, which gtest can compare with a braced list and print.
std::vector<wxString> list(const Array<wxString>& folders)
{
    return std::vector<wxString>(folders.begin(), folders.end());
}

// Registers the sites and page makers before the frame is built and records message boxes as
// "caption: message" in place of showing them.
class GuiRevolutionConfigPanel : public ControlFrameFixture
{
protected:
    GuiRevolutionConfigPanel()
        : ControlFrameFixture({.title = "revolution page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        // Answers each box with OK at once, so Auto-Detect does not wait for a user. The previous
        // handler is kept, because this one holds a pointer to the fixture and must be taken out
        // again.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + ": " + request.message);
            return wxOK;
        });
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    // Returns null when the site is not registered or its page has another type, so callers assert
    // on the result before using it.
    CakeConfigPanel* page()
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(CakeInterface::SITE_ID);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<CakeConfigPanel*>(site->getConfiguration(m_panel)) : nullptr;
    }
    wxString folder(const wxString& name)
    {
        // Each folder is really created below a temporary directory, so its path exists on disk.
        const wxString path = m_folders.file(name);
        vnMkPath(path);
        return path;
    }

    TestSupport::TempDir m_folders;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};
}

TEST_F(GuiRevolutionConfigPanel, ShowsStoresAndDetectsNothing)
{
    const wxString a = folder("a");
    const wxString b = folder("b");
    Array<wxString> stored;
    stored.add(a);
    stored.add(b);
    // With an argument the function stores the list, without one it reads it. The folders are
    // stored before the page is built, as the page shows the list it finds then.
    CakeOptions::handHistoryDirectories(stored);
    CakeConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{a, b}));
    EXPECT_NE(dynamic_cast<vnConfigPanelPrefSeatCombo*>(panel->seatPanel()), nullptr);

    // Removing a folder stores the list at once.
    panel->dirList()->getListBox()->SetSelection(0);
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    // The handler is called directly with the selected row; removing row 0 leaves b alone, with no
    // separate step to save.
    panel->dirList()->btnRemove(remove);
    EXPECT_EQ(list(CakeOptions::handHistoryDirectories()), std::vector<wxString>{b});

    // Auto-Detect finds nothing: it says so, empties the list and stores "-".
    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(detect);
    EXPECT_EQ(m_boxes, std::vector<wxString>{"No Revolution Gaming Network Skins Detected: No Revolution Gaming "
                                             "Network skins were detected on this computer."});
    EXPECT_TRUE(list(panel->dirList()->getDirectories()).empty());
    // An emptied list is stored as "-", which differs from the empty default that a missing
    // setting would give here.
    EXPECT_EQ(Options::getString(CakeOptions::GROUP, "HandHistoryDirectories", ""), "-");
    panel->Destroy();
}
