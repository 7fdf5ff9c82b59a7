// The People's Poker page of the site configuration on screen, built through the site
// interface the program registers and the page makers it installs: Auto-Detect finding the
// client's folders and the folders stored at once, and the seat check box switching between
// the client's seat file and seats chosen by hand.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Setup/vnPrefSeatDisplay.h"
#include "Gui/Sites/MicroGame/MGConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/MicroGame/MGOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
// Builds the page through the registered interface, as the program does, with a temporary client
// folder and recorded message boxes. Settings are checked through the options and not through the
// page alone.
class GuiMicroGameConfigPanel : public ControlFrameFixture
{
protected:
    GuiMicroGameConfigPanel()
        : ControlFrameFixture({.title = "People's Poker page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        // Registration has to come before page() looks up the interface. With ClientFolder set to
        // the temporary folder, Auto-Detect finds exactly what a test has created there.
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(MGOptions::GROUP, "ClientFolder", m_client.path());
        // Boxes are answered with OK without being shown, so detection cannot block; the text is
        // kept as "message | caption".
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back((request.message + " | " + request.caption).utf8_string());
            return wxOK;
        });
    }
    // Puts the earlier hook back, since the one installed above refers to this fixture and must
    // not outlive it.
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    // Null when the site is unknown or its page has another type; the tests assert on the result
    // before using it.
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
    // Nothing exists below the client folder yet, so the first click ends in the one message and
    // finds no folder.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Unable to locate People's Poker directories. Install People's Poker on Desktop for best results. | Not Found"});

    const wxString history = m_client.path() + "/Applications/mgpeoples.it.app/Contents/MacOS/History";
    vnMkPath(history);
    // Emptied so that the next check sees the second click alone.
    m_boxes.clear();
    panel->dirList()->btnAutoDetect(detect);
    EXPECT_TRUE(m_boxes.empty());
    // The click has stored the folder already, with the semicolon that ends each entry of the
    // list.
    EXPECT_EQ(Options::getString(MGOptions::GROUP, "HandHistoryDirectories", ""), history + ";");
}

TEST_F(GuiMicroGameConfigPanel, SeatCheckBoxSwitchesBetweenTheSeatFileAndChoicesByHand)
{
    const wxString history = m_client.path() + "/Applications/mgpeoples.it.app/Contents/MacOS/History";
    vnMkPath(history);
    // BeforeLast drops "/History", so the seat folder lies beside the history folder:
    // ".../Contents/MacOS/Settings/player".
    const wxString seatFolder = history.BeforeLast('/') + "/Settings/player";
    vnMkPath(seatFolder);
    Array<wxString> folders;
    folders.add(history);
    // Stored before the page is made. It is the one link to the client's files in this test, as
    // Auto-Detect is not run.
    MGOptions::handHistoryDirectories(folders);

    MGConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->detectCheckBox(), nullptr);
    ASSERT_NE(panel->seats(), nullptr);
    EXPECT_EQ(panel->detectCheckBox()->GetLabel(), "Auto Detect (Recommended)");
    EXPECT_EQ(panel->detectCheckBox()->GetId(), MGConfigPanel::ID_PREF_SEAT_DETECT);
    // Detection is on by default: the seats cannot be chosen by hand.
    EXPECT_TRUE(panel->detectCheckBox()->GetValue());
    // A reference to the page's own list, so the loops further down see the current state of the
    // same pictures.
    const Array<vnPrefSeatDisplay*>& displays = panel->seats()->getDisplays();
    ASSERT_EQ(displays.getCount(), 7);
    for (vnPrefSeatDisplay* display : displays)
        EXPECT_FALSE(display->IsEnabled());

    // Cleared: stored, and the pictures take clicks.
    panel->detectCheckBox()->SetValue(false);
    // SetValue on a check box sends no event, so the click is completed by hand: the event carries
    // the new state and the box it came from.
    wxCommandEvent toggled(wxEVT_CHECKBOX, MGConfigPanel::ID_PREF_SEAT_DETECT);
    toggled.SetInt(0);
    toggled.SetEventObject(panel->detectCheckBox());
    // Handlers have run when ProcessEvent returns, so the option and the pictures can be checked
    // at once.
    panel->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_EQ(Options::getString(MGOptions::GROUP, "PrefSeatDetect", ""), "N");
    for (vnPrefSeatDisplay* display : displays)
        EXPECT_TRUE(display->IsEnabled());

    // Set again: the client's seat file is read and its seats shown.
    ASSERT_TRUE(wxWriteFile(seatFolder + "/seats.txt", "Table 6: Seat 4\nTable 3: Seat 2\n"));
    // The seat file was written only now, after the page was built and the box cleared, so its
    // seats can come from nowhere but this second switch.
    panel->detectCheckBox()->SetValue(true);
    toggled.SetInt(1);
    panel->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_EQ(Options::getString(MGOptions::GROUP, "PrefSeatDetect", ""), "Y");
    // The line "Table 6: Seat 4" has reached the options as well as the picture.
    EXPECT_EQ(MGOptions::preferredSeat(6), 4);
    // Sizes in order 9, 8, 6, 5, 4, 3, 2.
    EXPECT_EQ(displays[2]->getSeat(), 4);
    // Position 5 is the table of three, for which the file names seat 2.
    EXPECT_EQ(displays[5]->getSeat(), 2);
    // With detection on again the pictures are locked, as they were at the start.
    for (vnPrefSeatDisplay* display : displays)
        EXPECT_FALSE(display->IsEnabled());
}
