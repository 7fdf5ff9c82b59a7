// The HUD profile editor as the main window's menus reach it: Hud > Edit Hud Profiles
// opens it, OK hands the edit to the live layout manager, and File > Import Hud Profile
// imports with and without the editor open; neither logs that it is not available.
#include <deque>

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "MainMenuFixture.h"
#include "MessageDialogDriver.h"
#include "Core/FileDialogs.h"
#include "Core/Settings/Options.h"
#include "Gui/HudEditor/hepPlayerGroups.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/wdProfileName.h"
#include "Gui/HudEditor/wfHudEditor.h"
#include "Hud/LayoutManager.h"
#include "Hud/ProfileManager.h"
#include "Support/TestSupport.h"

// Drives the HUD profile editor and the profile import through menu commands, with the name dialog
// and the file picker answered from queues instead of by a user. A test fills m_files and m_names,
// then issues the command; each dialog takes the front entry, and an empty queue answers as
// cancel. The tests then compare two stores: the live LayoutManager::inst() and the open editor's
// own m_layoutManager. SetUp installs the two replacements and TearDown puts the previous ones
// back.
class GuiHudEditorMenu : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // again here. TearDown makes the same check, because after a skip no previous runner or
        // factory has been saved to restore.
        if (IsSkipped())
            return;
        Options::setAppDirectory(VN_SOURCE_DIR);
        ProfileManager::sm_inst.load();
        LayoutManager::inst()->load(false);
        m_previousRunner = wdProfileName::setRunner([this](wdProfileName& dialog) {
            if (m_names.empty())
                return static_cast<int>(wxID_CANCEL);
            dialog.m_nameText->ChangeValue(m_names.front());
            m_names.pop_front();
            // The cash choice supplies the prefix of the final name: "Outside" in the queue ends
            // up as the profile "Cash - Outside".
            dialog.m_cashRadio->SetValue(true);
            // A name the dialog refuses counts as a cancel.
            return dialog.permitOkay() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        });
        m_previousFiles = vnxSetFileDialogFactory([this](const FileDialogRequest&, wxArrayString& paths) {
            if (m_files.empty())
                return static_cast<int>(wxID_CANCEL);
            paths.Add(m_files.front());
            m_files.pop_front();
            return static_cast<int>(wxID_OK);
        });
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // The import test ends with the editor still open, and a failed assertion can leave it
        // open too. Destroy defers the deletion of a top-level window, so events are pumped before
        // the hooks are restored.
        if (g_hudEditor)
        {
            g_hudEditor->Destroy();
            pumpEvents(20);
        }
        wdProfileName::setRunner(m_previousRunner);
        vnxSetFileDialogFactory(m_previousFiles);
        MainMenuFixture::TearDown();
    }
    // A profile file of an empty profile.
    wxString profileFile()
    {
        // The profile passes through the live manager only to be exported, then is removed so that
        // the file alone carries it into the import.
        wxString error;
        LayoutManager::inst()->addProfile("Cash - Shared", error);
        const wxString path = m_dir.file("shared.vn4hud");
        EXPECT_TRUE(LayoutManager::inst()->exportProfile("Cash - Shared", path, error, false)) << error;
        LayoutManager::inst()->removeProfile("Cash - Shared", true);
        return path;
    }

    std::deque<wxString> m_names;
    std::deque<wxString> m_files;
    TestSupport::TempDir m_dir;
    wdProfileName::Runner m_previousRunner;
    FileDialogFactory m_previousFiles;
};

TEST_F(GuiHudEditorMenu, EditHudProfilesOpensTheEditorAndOkReachesTheLiveProfiles)
{
    command(MainMenuId::HudEditProfiles);
    pumpEvents(30);
    wfHudEditor* editor = g_hudEditor;
    ASSERT_NE(editor, nullptr);
    // A second command must keep the same editor, not open another.
    command(MainMenuId::HudEditProfiles);
    pumpEvents(20);
    EXPECT_EQ(g_hudEditor, editor);
    EXPECT_FALSE(loggedLine("HUD profile editor not available"));

    editor->populateCombo(true, "Cash - Default");
    hepPlayerGroups* page = editor->m_tableGroups;
    // The selection indexes m_groups below, so a negative value has to stop the test here.
    ASSERT_GE(page->getSelected(), 0);
    const wxString group = hepPlayerGroups::m_groups[page->getSelected()].name;
    ASSERT_FALSE(page->editor->model.lines.empty());
    // currentLine takes a line's id, not its position.
    page->editor->model.currentLine = page->editor->model.lines[0].id;
    page->editor->itemAddStat("Hands");
    page->editor->sigNeedsSave.emit();

    MessageDialogDriver::Answers answers;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    editor->GetEventHandler()->ProcessEvent(ok);
    pumpEvents(30);
    EXPECT_EQ(g_hudEditor, nullptr);
    // No message box may appear while OK is handled.
    EXPECT_TRUE(answers.boxes.empty());
    bool found = false;
    for (const wxString& item : LayoutManager::inst()->getGroupItems("Cash - Default", group))
        found = found || item == "Hands";
    EXPECT_TRUE(found);
}

TEST_F(GuiHudEditorMenu, ImportHudProfileWithAndWithoutTheEditor)
{
    const wxString file = profileFile();
    {
        MessageDialogDriver::Answers answers;
        m_files = {file};
        m_names = {"Outside"};
        command(MainMenuId::FileImportProfile);
        // The count is asserted before boxes[0] is read.
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Cash - Outside has been imported.");
        EXPECT_TRUE(LayoutManager::inst()->hasProfile("Cash - Outside"));
    }
    command(MainMenuId::HudEditProfiles);
    pumpEvents(30);
    ASSERT_NE(g_hudEditor, nullptr);
    {
        MessageDialogDriver::Answers answers;
        m_files = {file};
        m_names = {"Inside"};
        command(MainMenuId::FileImportProfile);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "A new profile has been imported.");
        // With the editor open, the import lands in the editor's manager and the live one stays
        // without it.
        EXPECT_TRUE(g_hudEditor->m_layoutManager.hasProfile("Cash - Inside"));
        EXPECT_FALSE(LayoutManager::inst()->hasProfile("Cash - Inside"));
    }
    EXPECT_FALSE(loggedLine("HUD profile import not available"));
}
