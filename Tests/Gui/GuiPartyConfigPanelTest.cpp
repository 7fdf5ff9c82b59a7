// The partypoker page of the site configuration on screen, built through the site
// interface the program registers and the page makers it installs: its notices, the
// folders it stores, what Auto-Detect does with the stored and the detected folders, and
// the page in the import configuration dialog ("Poker Sites & Networks" > Configure).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Sites/Party/PartyConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Party/PartyCommon.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Party/PartyOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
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

// Every static text below the window, in creation order.
void texts(wxWindow* window, std::vector<wxString>& out)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            out.push_back(text->GetLabel());
        texts(child, out);
    }
}

// A client folder of the test's own with the content file's skin "Party Main" (data in
// "Library/PartyMain", application "partypoker.app"), neither installed nor saving yet.
class GuiPartyConfigPanel : public ControlFrameFixture
{
protected:
    GuiPartyConfigPanel()
        : ControlFrameFixture({.title = "partypoker page", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        Options::setString(PartyOptions::GROUP, "ClientFolder", m_client.path());
        vnMkPath(Options::getConfigDirectory());
        TestSupport::writeFile(Options::getConfigDirectory() + "/Party.cfg",
                               "[Version]\nNumber=9.00\n[InstallMac]\n1=Party Main|Library/PartyMain|partypoker.app\n"
                               "[FastForward]\n1=fastforward Blitz;6\n");
        PartyCommon::unloadForTests();
    }
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }
    void afterClose() override { PartyCommon::unloadForTests(); }

    void install() { vnMkPath(m_client.path() + "/Applications/partypoker.app"); }
    wxString detectable()
    {
        const wxString folder = m_client.path() + "/Home/Library/PartyMain/HandHistory";
        vnMkPath(folder);
        return folder;
    }
    // Answers every box with `answer` and records its text.
    void answer(int answer)
    {
        m_previous = CoreHooks::setMessageDialog([this, answer](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.message);
            return answer;
        });
    }
    PartyConfigPanel* page()
    {
        SiteInterface* party = SiteInterfaceManager::sm_inst.getInterfaceFromID(PartyInterface::SITE_ID);
        EXPECT_NE(party, nullptr);
        return party ? dynamic_cast<PartyConfigPanel*>(party->getConfiguration(m_panel)) : nullptr;
    }
    void autoDetect(PartyConfigPanel* panel)
    {
        wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
        panel->dirList()->btnAutoDetect(detect);
    }
    // Presses Remove with the first folder selected until the list is empty.
    static void removeAll(PartyConfigPanel* panel)
    {
        while (panel->dirList()->getListBox()->GetCount() > 0)
        {
            panel->dirList()->getListBox()->SetSelection(0);
            wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
            panel->dirList()->btnRemove(remove);
        }
    }
    static wxString stored() { return Options::getString(PartyOptions::GROUP, "HandHistoryDirectories", ""); }

    TestSupport::TempDir m_client;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
};

TEST_F(GuiPartyConfigPanel, NoticesFollowTheInstalledAndSavingSkins)
{
    struct Row
    {
        const char* what;
        bool installed;
        bool saving;
        const char* alert;
    };
    const Row rows[] = {
        {"nothing installed", false, true, "No partypoker skins appear to be installed."},
        {"installed, no folder", true, false, "No partypoker skin is configured to save hand histories to disk."},
        {"installed and saving", true, true, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        PartyOptions::handHistoryDirectories(row.saving ? array({"/some/folder"}) : Array<wxString>());
        if (row.installed)
            install();
        PartyConfigPanel* panel = page();
        ASSERT_NE(panel, nullptr);
        std::vector<wxString> shown;
        texts(panel, shown);
        if (row.alert)
        {
            ASSERT_NE(panel->alertText(), nullptr);
            EXPECT_EQ(panel->alertText()->GetLabel(), row.alert);
        }
        else
            EXPECT_EQ(panel->alertText(), nullptr);
        const int notices = std::count_if(shown.begin(), shown.end(), [](const wxString& t) {
            return t.StartsWith("No partypoker skin");
        });
        EXPECT_EQ(notices, row.alert ? 1 : 0) << "never both notices";
        EXPECT_NE(std::find(shown.begin(), shown.end(), "FastForward HUD is not supported on Linux."), shown.end());
        EXPECT_NE(std::find(shown.begin(), shown.end(), "are required to import hands and display a HUD."),
                  shown.end());
        ASSERT_EQ(panel->buttonBar()->getPageCount(), 2);
        EXPECT_EQ(panel->buttonBar()->getPage(0).title, "IMPORTANT!");
        EXPECT_EQ(panel->buttonBar()->getPage(1).title, "Directories Configuration");
        EXPECT_EQ(list(panel->dirList()->getDirectories()),
                  row.saving ? std::vector<wxString>{"/some/folder"} : std::vector<wxString>{});
        panel->Destroy();
    }
}

TEST_F(GuiPartyConfigPanel, AutoDetectKeepsReplacesOrAppends)
{
    install();
    struct Row
    {
        const char* what;
        bool detectable;
        std::vector<wxString> stored;
        int answer;
        std::function<std::vector<wxString>(const wxString& found)> expected;
        const char* box; // the start of the one box put; null: none
    };
    const wxString found = m_client.path() + "/Home/Library/PartyMain/HandHistory";
    wxString otherCase = found;
    otherCase.MakeUpper();
    const Row rows[] = {
        {"nothing detected", false, {"/kept"}, wxOK, [](const wxString&) { return std::vector<wxString>{"/kept"}; },
         "Unable to locate Party directories"},
        {"already listed in other case", true, {otherCase}, wxYES,
         [&](const wxString&) { return std::vector<wxString>{otherCase}; }, nullptr},
        {"Yes replaces", true, {"/kept"}, wxYES, [](const wxString& f) { return std::vector<wxString>{f}; },
         "Would you like to replace the existing settings?"},
        {"No appends", true, {"/kept"}, wxNO, [](const wxString& f) { return std::vector<wxString>{"/kept", f}; },
         "Would you like to replace the existing settings?"},
        {"nothing stored", true, {}, wxYES, [](const wxString& f) { return std::vector<wxString>{f}; }, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        wxFileName::Rmdir(m_client.path() + "/Home", wxPATH_RMDIR_RECURSIVE);
        if (row.detectable)
            detectable();
        PartyOptions::handHistoryDirectories(array(row.stored));
        m_boxes.clear();
        answer(row.answer);
        PartyConfigPanel* panel = page();
        ASSERT_NE(panel, nullptr);
        autoDetect(panel);
        const std::vector<wxString> expected = row.expected(found);
        EXPECT_EQ(list(panel->dirList()->getDirectories()), expected);
        EXPECT_EQ(list(PartyOptions::handHistoryDirectories()), expected) << "stored at once";
        if (row.box)
        {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_TRUE(m_boxes[0].StartsWith(row.box)) << m_boxes[0];
        }
        else
            EXPECT_TRUE(m_boxes.empty());
        CoreHooks::setMessageDialog(m_previous);
        panel->Destroy();
    }
}

// Removing every folder stores "-", which reads back as no folder (and no detection); the
// Add button's question to the override changes nothing stored.
TEST_F(GuiPartyConfigPanel, RemovingEveryFolderStoresTheDash)
{
    install();
    detectable();
    PartyOptions::handHistoryDirectories(array({"/one", "/two"}));
    PartyConfigPanel* panel = page();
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
    EXPECT_EQ(stored(), "/one;/two;") << "a cancelled chooser leaves the folders";
    EXPECT_TRUE(m_boxes.empty());

    removeAll(panel);
    EXPECT_EQ(stored(), "-");
    EXPECT_EQ(PartyOptions::handHistoryDirectories().getCount(), 0);
    panel->Destroy();
}

// The page as the import configuration dialog shows it for the chosen site.
TEST_F(GuiPartyConfigPanel, ThePageOfTheImportConfigurationDialog)
{
    install();
    PartyOptions::handHistoryDirectories(array({"/watched"}));
    wxString dir = ImportOptions::moveProcessedFilesDirectory();
    wdImportConfig dialog(m_frame);
    dialog.selectSite("PartyGaming");
    bool checked = false;
    wxTheApp->CallAfter([&] {
        EXPECT_EQ(dialog.lstSites->getActiveSiteId(), PartyInterface::SITE_ID);
        PartyConfigPanel* panel = nullptr;
        for (const wdImportConfig::site_page& entry : dialog.sitePages)
            if (entry.siteId == PartyInterface::SITE_ID && entry.page)
                for (wxWindow* child : entry.page->GetChildren())
                    if (auto* found = dynamic_cast<PartyConfigPanel*>(child))
                        panel = found;
        EXPECT_NE(panel, nullptr) << "the dialog holds the partypoker page";
        if (panel)
        {
            EXPECT_TRUE(panel->IsShownOnScreen());
            EXPECT_EQ(list(panel->dirList()->getDirectories()), std::vector<wxString>{"/watched"});
            removeAll(panel);
        }
        checked = true;
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(stored(), "-") << "the page stores at once, whatever the dialog's end";
    EXPECT_EQ(ImportOptions::moveProcessedFilesDirectory(), dir);
}
}
