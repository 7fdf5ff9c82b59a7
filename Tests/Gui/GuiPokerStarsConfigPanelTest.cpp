// The PokerStars page of the site configuration on screen: built through the site
// interface that the program registers, its alert, the folders it stores and what
// Auto-Detect does with the stored and the detected folders.
#include <mutex>

#include <wx/checkbox.h>
#include <wx/frame.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Sites/PokerStars/PokerStarsConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsGrabber.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/ProgramSites.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
std::vector<wxString> list(const Array<wxString>& folders)
{
    return std::vector<wxString>(folders.begin(), folders.end());
}

Array<wxString> array(std::initializer_list<const char*> folders)
{
    Array<wxString> result;
    for (const char* folder : folders)
        result.add(folder);
    return result;
}

TEST(PokerStarsConfigPanelMerge, DetectedFoldersJoinTheStoredOnes)
{
    struct Case
    {
        const char* label;
        Array<wxString> old;
        Array<wxString> found;
        bool answerYes;
        std::vector<wxString> result;
        bool asked;
        bool notFound;
    };
    const Case cases[] = {
        {"No appends only the new ones", array({"/a/HH"}), array({"/A/hh", "/b/hh"}), false, {"/a/HH", "/b/hh"}, true, false},
        {"Yes replaces", array({"/a/HH"}), array({"/A/hh", "/b/hh"}), true, {"/A/hh", "/b/hh"}, true, false},
        {"all known: no question", array({"/a/HH", "/c"}), array({"/A/hh"}), true, {"/a/HH", "/c"}, false, false},
        {"nothing stored: taken", array({}), array({"/b/hh"}), false, {"/b/hh"}, false, false},
        {"nothing found: kept", array({"/a/HH"}), array({}), false, {"/a/HH"}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        bool asked = false;
        bool notFound = false;
        const Array<wxString> merged = PokerStarsConfigPanel::mergeDetected(
            c.old, c.found, true, [&] { asked = true; return c.answerYes; }, [&] { notFound = true; });
        EXPECT_EQ(list(merged), c.result);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(notFound, c.notFound);
    }
}

class GuiPokerStarsConfigPanel : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Options::setString("Site.PokerStars", "ClientFolder", m_client.path());
        TestSupport::writeFile(Options::getConfigDirectory() + "/PokerStars.cfg",
                               "[Installv2]\n1=Stars|Stars|a|b|c|StarsApp|Stars/user.ini\n");
        PokerStarsCommon::resetForTests();
        m_frame = new wxFrame(nullptr, wxID_ANY, "PokerStars page");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        pumpEvents(20);
        CoreHooks::setMessageDialog(m_previous);
        PokerStarsCommon::resetForTests();
        GuiFixture::TearDown();
    }
    void settings(const std::string& bytes)
    {
        vnMkPath(m_client.path() + "/Preferences/Stars");
        vnMkPath(m_client.path() + "/Applications/StarsApp.app");
        TestSupport::writeFile(m_client.path() + "/Preferences/Stars/user.ini", bytes);
    }
    // Answers every box with `answer` and records its text.
    void answer(int answer)
    {
        m_previous = CoreHooks::setMessageDialog([this, answer](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.message);
            return answer;
        });
    }
    PokerStarsConfigPanel* page()
    {
        ProgramSites::registerAll();
        SiteInterface* stars = SiteInterfaceManager::sm_inst.getInterfaceFromID(100);
        SiteConfigPanels::install();
        return dynamic_cast<PokerStarsConfigPanel*>(stars->getConfiguration(m_frame));
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_client;
    wxFrame* m_frame = nullptr;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};

TEST_F(GuiPokerStarsConfigPanel, AlertTexts)
{
    EXPECT_EQ(PokerStarsConfigPanel::getAlert(), "PokerStars does not appear to be installed.");
    settings("[User]\r\nSaveMyHands=0\r\n");
    EXPECT_EQ(PokerStarsConfigPanel::getAlert(), "PokerStars is not configured to save hand histories to disk.");
    settings("[User]\r\nSaveMyHands=1\r\n");
    EXPECT_EQ(PokerStarsConfigPanel::getAlert(), "");
}

TEST_F(GuiPokerStarsConfigPanel, AutoDetectAnsweredNoAppendsTheNewFolder)
{
    settings("[Options]\r\nSaveMyHandsPath=/A/hh\r\n[PipeOption]\r\nSaveMyTournSummariesPath=/b/hh\r\nSaveMyHands=1\r\n");
    Options::setString("Site.PokerStars", "HandHistoryDirectory", "/a/HH;");
    PokerStarsConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{"/a/HH"}));
    answer(wxNO);
    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    panel->dirList()->btnAutoDetect(detect);
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{"/a/HH", "/b/hh"}));
    EXPECT_EQ(Options::getString("Site.PokerStars", "HandHistoryDirectory", ""), "/a/HH;/b/hh;");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].StartsWith("Would you like to replace the existing settings?"));
}

// Add asks the override only for a folder to start the chooser in: a cancelled chooser
// leaves the stored folders as they were and no question is put.
TEST_F(GuiPokerStarsConfigPanel, AddStartsAtTheClientFolderAndKeepsTheStoredOnes)
{
    settings("[Options]\r\nSaveMyHandsPath=/A/hh\r\n[PipeOption]\r\nSaveMyTournSummariesPath=/b/hh\r\nSaveMyHands=1\r\n");
    Options::setString("Site.PokerStars", "HandHistoryDirectory", "/a/HH;");
    PokerStarsConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    answer(wxYES);
    std::vector<wxString> starts;
    const vnDirList::DirChooserFn previous =
        vnDirList::setDirChooser([&](wxWindow*, const wxString&, const wxString& start, wxString&) {
            starts.push_back(start);
            return false;
        });
    wxCommandEvent add(wxEVT_BUTTON, vnDirList::ID_ADD);
    panel->dirList()->btnAdd(add);
    vnDirList::setDirChooser(previous);
    EXPECT_EQ(starts, std::vector<wxString>{"/A/hh"});
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Options::getString("Site.PokerStars", "HandHistoryDirectory", ""), "/a/HH;");
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{"/a/HH"}));
}

TEST_F(GuiPokerStarsConfigPanel, ZoomOffStoresAndAsksNothing)
{
    settings("[User]\r\nSaveMyHands=1\r\n");
    PokerStarsConfigPanel* panel = page();
    ASSERT_NE(panel, nullptr);
    answer(wxOK);
    EXPECT_TRUE(panel->zoomBox()->GetValue());
    panel->zoomBox()->SetValue(false);
    wxCommandEvent event(wxEVT_CHECKBOX, PokerStarsConfigPanel::ID_ZOOM);
    event.SetInt(0);
    event.SetEventObject(panel->zoomBox());
    panel->zoomBox()->ProcessWindowEvent(event);
    EXPECT_FALSE(Options::getBoolean("Site.PokerStars", "ZoomHud", true));
    EXPECT_TRUE(m_boxes.empty());
}

// The Zoom HUD is on by default and most users have no client installed: the grabber
// that finds none says so in the log and the import page's status, and no box stands in
// the way of the HUD while it starts.
TEST_F(GuiPokerStarsConfigPanel, AMissingClientIsAStatusLineAndNoBox)
{
    std::mutex lock;
    std::vector<wxString> status;
    const AutoImporter::Services saved = AutoImporter::services();
    AutoImporter::services().status = [&](const AutoImporter::StatusEvent& event) {
        std::lock_guard<std::mutex> guard(lock);
        status.push_back(event.message);
    };
    answer(wxOK);
    PokerStarsHandGrabber* grabber = new PokerStarsHandGrabber();
    const auto ended = [this] {
        const std::vector<wxString> logged = m_user.logged("PokerStarsZoom");
        return std::find(logged.begin(), logged.end(), "Thread End") != logged.end();
    };
    EXPECT_TRUE(pumpUntil(ended, 5000));
    pumpEvents(100);
    grabber->stop();
    grabber->Wait();
    delete grabber;
    AutoImporter::services() = saved;

    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    const std::vector<wxString> logged = m_user.logged("PokerStarsZoom");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Error: Unable to detect installed PokerStars client"),
              logged.end());
    EXPECT_EQ(status, std::vector<wxString>{
                          "PokerStars: No installed PokerStars client was found, so the Zoom HUD is not running."});
}
}
