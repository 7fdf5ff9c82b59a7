// The HUD profile editor over a user folder of its own: the window over its working copy,
// the naming dialog, the profile commands, the group pages, and the File menu's import
// into the live profiles. Message boxes are answered through the core's hook, file
// dialogs through the file dialog factory, the naming dialog through its runner.
#include <deque>
#include <functional>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "MessageDialogDriver.h"
#include "Core/FileDialogs.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/HudEditor/hepPlayerGroups.h"
#include "Gui/HudEditor/hepPopups.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "Gui/HudEditor/wdProfileName.h"
#include "Gui/HudEditor/wfHudEditor.h"
#include "Hud/LayoutManager.h"
#include "Hud/ProfileManager.h"

namespace
{
// One scripted reply to the naming dialog, taken by the runner set in beforeFrame. The defaults
// let a test write {"Default"} for a Cash name that is confirmed; ok = false makes the runner
// cancel before it touches the dialog's controls.
struct NameAnswer
{
    wxString name;
    // The runner compares this with "Cash"; any other text picks the tournament radio button, so a
    // misspelt type gives a tournament profile rather than an error.
    wxString type = "Cash";
    bool ok = true;
};

// Asks for the user folder on each call instead of keeping the path, so the result follows the
// folder that is in force while the test runs.
wxString layoutFile()
{
    return Options::getUserDataDirectory() + "/Layouts.vn4";
}

Array<wxString> comboItems(vnComboBox* combo)
{
    Array<wxString> out;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        out.add(combo->GetString(i));
    return out;
}

// No selection gives an empty string, so a comparison in a test fails with a readable value
// instead of handing wxNOT_FOUND to GetString as an index.
wxString comboText(vnComboBox* combo)
{
    const int selection = combo->GetSelection();
    return selection == wxNOT_FOUND ? wxString() : combo->GetString(selection);
}

// The tests hand this event straight to a menu handler, so no menu has to be opened and the
// handler has returned before the next check.
wxCommandEvent command(int id)
{
    return wxCommandEvent(wxEVT_MENU, id);
}
} // namespace

// Fixture for the editor tests. Tests queue names and file paths beforehand, the hooks take them
// from the front in order, and an empty queue acts as the user pressing Cancel. A dialog the test
// did not expect therefore ends at once instead of waiting for input.
class GuiHudEditor : public ControlFrameFixture
{
protected:
    GuiHudEditor()
        : ControlFrameFixture({.title = "hud editor", .at = {10, 10}, .size = {200, 100}, .ownUserFolder = true,
                               .receiver = true})
    {
    }
    void beforeFrame() override
    {
        // Both live managers are loaded before the frame and before any editor, since the tests
        // compare the editor's working copy with the state of these two objects.
        ProfileManager::sm_inst.load();
        LayoutManager::inst()->load(false);
        // The proposal is recorded before the queue is looked at, so m_proposals gets an entry for
        // a cancelled dialog too; the import test reads its last entry after exactly such a
        // cancel. The lambda captures this fixture and so must not stay installed beyond it.
        m_previousRunner = wdProfileName::setRunner([this](wdProfileName& dialog) {
            m_proposals.push_back(dialog.m_nameText->GetValue());
            m_proposedTournament.push_back(dialog.m_tournamentRadio->GetValue());
            if (m_names.empty())
                return static_cast<int>(wxID_CANCEL);
            NameAnswer answer = m_names.front();
            // Taken off before ok is tested, so a scripted cancel uses up its own entry and the
            // next dialog gets the next answer.
            m_names.pop_front();
            if (!answer.ok)
                return static_cast<int>(wxID_CANCEL);
            // ChangeValue sets the text without sending a text event, so what the test sees comes
            // from permitOkay and not from a handler that reacts to typing.
            dialog.m_nameText->ChangeValue(answer.name);
            (answer.type == "Cash" ? dialog.m_cashRadio : dialog.m_tournamentRadio)->SetValue(true);
            // Runs the dialog's own check, which shows its message box on a refusal. A refused
            // name then ends as Cancel, with no second try, so a command that reports a missing
            // name adds its own box after the dialog's.
            return dialog.permitOkay() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        });
        // Answers each file dialog with one queued path and keeps the request, so a test can check
        // what was proposed, such as defaultFile. As with the names, an empty queue means Cancel.
        m_previousFiles = vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            m_fileRequests.push_back(request);
            if (m_files.empty())
                return static_cast<int>(wxID_CANCEL);
            paths.Add(m_files.front());
            m_files.pop_front();
            return static_cast<int>(wxID_OK);
        });
    }
    // The editor goes first, while the hooks are still in place, and then the former hooks return.
    // Both lambdas point to this fixture, so leaving them installed would let a later dialog call
    // into a dead object.
    void beforeClose() override
    {
        if (g_hudEditor)
        {
            // Destroy sends no close event, so unsaved edits left by a test that stopped early
            // raise no question here. Deleting a top level window is deferred, hence the events
            // pumped after it.
            g_hudEditor->Destroy();
            pumpEvents(20);
        }
        wdProfileName::setRunner(m_previousRunner);
        vnxSetFileDialogFactory(m_previousFiles);
    }

    // Opens the editor the way the program does and returns the global pointer, which may be null;
    // the tests assert on it before use. The pumped events let work queued while the window was
    // built finish first.
    wfHudEditor* open()
    {
        wfHudEditor::show();
        pumpEvents(30);
        return g_hudEditor;
    }

    // Closes the editor through its close box; true when the window went.
    bool closeBox(wfHudEditor* editor)
    {
        // The false means the close is not forced: the window may veto it, which is how the Cancel
        // answer to the save question keeps the editor open.
        editor->Close(false);
        pumpEvents(30);
        // The global pointer is what tells that the window is gone. The editor argument may be
        // dangling by now and must not be used after a true result.
        return g_hudEditor == nullptr;
    }

    // Answers for the naming dialog, first in, first out. Assigning a new list drops whatever an
    // earlier step left over.
    std::deque<NameAnswer> m_names;
    // The name shown in the dialog at each run of the runner, already without its type prefix.
    // Dialogs a test constructs itself do not pass the runner and add nothing here.
    std::vector<wxString> m_proposals;
    std::vector<bool> m_proposedTournament;
    // Paths for the file dialogs, one for each request. Importing the same file twice needs the
    // path twice.
    std::deque<wxString> m_files;
    std::vector<FileDialogRequest> m_fileRequests;
    TestSupport::TempDir m_files_dir;
    // The hooks found at the start, handed back in beforeClose.
    wdProfileName::Runner m_previousRunner;
    FileDialogFactory m_previousFiles;
};

// ---- the naming dialog ------------------------------------------------------------------

TEST_F(GuiHudEditor, NameDialogSplitsTheProposedName)
{
    struct Case
    {
        const char* proposed;
        const char* shown;
        bool tournament;
    };
    // The text is cut at the first " - " only, so "Cash - A - B" shows "A - B". The type test is
    // stricter than the cut: "tournament - lower" loses its prefix, but the lower case word does
    // not select the tournament button.
    const Case cases[] = {{"Tournament - Turbo", "Turbo", true},
                          {"Cash - Default", "Default", false},
                          {"Plain", "Plain", false},
                          {"", "", false},
                          {"Cash - A - B", "A - B", false},
                          {"tournament - lower", "lower", false}};
    for (const Case& c : cases)
    {
        wdProfileName dialog(m_frame, c.proposed);
        EXPECT_EQ(dialog.m_nameText->GetValue(), c.shown) << c.proposed;
        EXPECT_EQ(dialog.m_tournamentRadio->GetValue(), c.tournament) << c.proposed;
        EXPECT_EQ(dialog.m_cashRadio->GetValue(), !c.tournament) << c.proposed;
    }
}

TEST_F(GuiHudEditor, NameDialogRefusesDefaultEmptyAndExistingNames)
{
    // "Cash - Taken" goes to the live manager and "Cash - Unsaved" to a separate manager, so the
    // table below can tell which of the two the dialog consulted.
    wxString error;
    ASSERT_TRUE(LayoutManager::inst()->addProfile("Cash - Taken", error));
    LayoutManager workingCopy;
    workingCopy.load(false);
    ASSERT_TRUE(workingCopy.addProfile("Cash - Unsaved", error));
    struct Case
    {
        const char* typed;
        bool tournament;
        bool withWorkingCopy;
        bool permitted;
        const char* message;
    };
    const char* defaultText = "You cannot name your new profile 'Default'.\n\nPlease choose another name";
    const char* emptyText = "You must enter a valid profile name.";
    const char* existsText = "A profile with this name already exists.\n\nPlease choose another name";
    // The check for "Default" depends on case, so "default" passes. The existence check uses the
    // full name: "Taken" is refused as Cash but allowed as a tournament, and "Cash - Taken" is
    // refused because an existing prefix of the chosen type is not added again. " Spaced " shows
    // that blanks are kept as typed.
    const Case cases[] = {
        {"Default", false, false, false, defaultText},
        {"default", false, false, true, ""},
        {"", true, false, false, emptyText},
        {"Taken", false, false, false, existsText},
        {"Cash - Taken", false, false, false, existsText},
        {"Taken", true, false, true, ""},
        // Only the live profiles unless the working copy is given.
        {"Unsaved", false, false, true, ""},
        {"Unsaved", false, true, false, existsText},
        {" Spaced ", false, false, true, ""},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, so the box count belongs to this name alone.
        MessageDialogDriver::Answers answers;
        wdProfileName dialog(m_frame, wxString(), c.withWorkingCopy ? &workingCopy : nullptr);
        dialog.m_nameText->ChangeValue(c.typed);
        (c.tournament ? dialog.m_tournamentRadio : dialog.m_cashRadio)->SetValue(true);
        EXPECT_EQ(dialog.permitOkay(), c.permitted) << c.typed;
        if (c.permitted)
        {
            EXPECT_TRUE(answers.boxes.empty()) << c.typed;
            // After an accepted check the dialog holds the text as typed and the type apart;
            // fullName, tested below, is the step that joins the two.
            EXPECT_EQ(dialog.m_name, c.typed);
            EXPECT_EQ(dialog.m_type, c.tournament ? "Tournament" : "Cash");
        }
        else
        {
            // ASSERT leaves the test here when no box came up; going on would index an empty list.
            ASSERT_EQ(answers.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(answers.boxes[0].message, c.message);
            EXPECT_EQ(answers.boxes[0].caption, "Invalid Name");
            EXPECT_TRUE(answers.boxes[0].style & wxICON_ERROR);
        }
    }
}

// The prefix is left out only when the text already starts with the prefix of the same type.
// "Tournament - X" as Cash is therefore an ordinary name and becomes "Cash - Tournament - X".
TEST_F(GuiHudEditor, FullNameRule)
{
    EXPECT_EQ(wdProfileName::fullName("Tournament", "Tournament - X"), "Tournament - X");
    EXPECT_EQ(wdProfileName::fullName("Cash", "Tournament - X"), "Cash - Tournament - X");
    EXPECT_EQ(wdProfileName::fullName("Cash", "X"), "Cash - X");
    EXPECT_EQ(wdProfileName::fullName("Tournament", "X"), "Tournament - X");
}

// ---- the window -------------------------------------------------------------------------

TEST_F(GuiHudEditor, ShowBuildsOneWindowOverTheSortedProfiles)
{
    wxString error;
    ASSERT_TRUE(LayoutManager::inst()->addProfile("Cash - Alpha", error));
    // Puts the reserved table select profile among the live ones, so the loop below that looks for
    // it in the combo box has something to miss.
    LayoutManager::inst()->createTableSelect();
    ASSERT_TRUE(LayoutManager::inst()->save(error)) << error;
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetTitle(), "Hud Profile Editor");
    // A second call must bring back the same window; a second editor would mean two working copies
    // over one layout file.
    wfHudEditor::show();
    pumpEvents(20);
    EXPECT_EQ(g_hudEditor, editor);
    EXPECT_TRUE(editor->IsShown());

    const Array<wxString> items = comboItems(editor->m_profileCombo);
    ASSERT_GE(items.getCount(), 3);
    // Strictly less, so the loop proves both the order and that no name is listed twice.
    for (int i = 1; i < items.getCount(); ++i)
        EXPECT_LT(items[i - 1], items[i]);
    for (const wxString& item : items)
        EXPECT_NE(item, LayoutManager::kTableSelectProfile);
    // Without a request for a certain profile the first entry is chosen, and the group page must
    // have loaded that same one. "Cash" sorts before "Tournament", which gives the expected type.
    EXPECT_EQ(comboText(editor->m_profileCombo), items[0]);
    EXPECT_EQ(editor->m_tableGroups->getProfile(), items[0]);
    EXPECT_EQ(editor->getCurrentProfileType(), "Cash");
    EXPECT_FALSE(editor->m_changed);
}

TEST_F(GuiHudEditor, ApplyWritesTheFileAndTheLiveManagerTakesTheEdit)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    // Selects the profile by name, so the test does not depend on which one happens to sort first.
    editor->populateCombo(true, "Cash - Default");
    ASSERT_EQ(editor->m_tableGroups->getProfile(), "Cash - Default");
    hepPlayerGroups* page = editor->m_tableGroups;
    ASSERT_GE(page->getSelected(), 0);
    // Name and item count are noted now, because after Apply the group is looked up by name in
    // another manager and compared with this count.
    const wxString groupName = hepPlayerGroups::m_groups[page->getSelected()].name;
    const int itemsBefore = hepPlayerGroups::m_groups[page->getSelected()].items.getCount();
    ASSERT_FALSE(page->editor->model.lines.empty());
    // itemAddStat is told the stat but not the line, so the line is chosen in the model
    // beforehand.
    page->editor->model.currentLine = page->editor->model.lines[0].id;
    page->editor->itemAddStat("Hands");
    // As the stat chooser's menu command does after the addition.
    page->editor->sigNeedsSave.emit();
    // The edit has set the shared flag but reached no file; the missing file also makes the check
    // after Apply meaningful.
    EXPECT_TRUE(hepPlayerGroups::m_needsSave);
    EXPECT_FALSE(wxFileExists(layoutFile()));

    // Apply writes the file and clears m_changed but leaves m_needsSave set. The later steps build
    // on this: the close box still asks although everything has been written.
    wxCommandEvent apply(wxEVT_BUTTON, wfHudEditor::ID_APPLY);
    editor->btnApply(apply);
    EXPECT_TRUE(wxFileExists(layoutFile()));
    EXPECT_FALSE(editor->m_changed);
    EXPECT_TRUE(hepPlayerGroups::m_needsSave);
    // The live manager reloaded the file.
    {
        LayoutManager* live = LayoutManager::inst();
        const Array<wxString> items = live->getGroupItems("Cash - Default", groupName);
        EXPECT_GT(items.getCount(), itemsBefore);
        bool found = false;
        for (const wxString& item : items)
            found = found || item == "Hands";
        EXPECT_TRUE(found);
    }
    // A second Apply keeps the previous file as its backup.
    editor->btnApply(apply);
    // The first Apply found no file to keep, as checked above, so a backup can appear only from
    // the second one on.
    EXPECT_TRUE(wxFileExists(layoutFile() + ".backup"));

    // The close box still asks: Cancel keeps the window, No drops the changes.
    {
        // Cancel leaves the window and its flag as they were, so the next closeBox call works on
        // the same editor and gets the same question again.
        MessageDialogDriver::Answers answers({wxCANCEL});
        EXPECT_FALSE(closeBox(editor));
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Would you like to save your changes?");
        EXPECT_EQ(answers.boxes[0].caption, "Save Profile Changes");
        EXPECT_TRUE(answers.boxes[0].style & wxCANCEL);
    }
    {
        MessageDialogDriver::Answers answers({wxNO});
        EXPECT_TRUE(closeBox(editor));
        EXPECT_EQ(answers.boxes.size(), 1u);
    }
}

TEST_F(GuiHudEditor, CloseBoxYesSavesAndCancelClosesWithoutAsking)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    // Stands in for a real edit. The flag is a static member shared by the group pages, so it is
    // set without going through the editor, and here after the window has opened.
    hepPlayerGroups::m_needsSave = true;
    {
        MessageDialogDriver::Answers answers({wxYES});
        EXPECT_TRUE(closeBox(editor));
        EXPECT_EQ(answers.boxes.size(), 1u);
    }
    EXPECT_TRUE(wxFileExists(layoutFile()));

    // The former window is gone, so the pointer has to be fetched again before anything is called
    // on it.
    editor = open();
    ASSERT_NE(editor, nullptr);
    hepPlayerGroups::m_needsSave = true;
    MessageDialogDriver::Answers answers;
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    // The Cancel button is a different path from the close box: sent through the window's event
    // handler, it drops the edits without a question, even with the flag set.
    editor->GetEventHandler()->ProcessEvent(cancel);
    pumpEvents(30);
    EXPECT_EQ(g_hudEditor, nullptr);
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(GuiHudEditor, OkAfterAFailedSaveKeepsTheWindowAndItsEdits)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    // A folder where the layout file belongs: the write cannot replace it.
    ASSERT_TRUE(wxFileName::Mkdir(layoutFile()));
    hepPlayerGroups::m_needsSave = true;
    // Set by hand so the check after the failed save can tell "left alone" from "cleared"; a save
    // that cleared it too early would lose the mark of unsaved work.
    editor->m_changed = true;
    {
        MessageDialogDriver::Answers answers;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        editor->GetEventHandler()->ProcessEvent(ok);
        pumpEvents(30);
        // A failed save must stop OK from closing the window, since the edits exist nowhere else
        // at this point.
        EXPECT_EQ(g_hudEditor, editor);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_TRUE(answers.boxes[0].message.StartsWith("Unable to save Hud profiles.  Reason:\n\n"))
            << answers.boxes[0].message;
        EXPECT_EQ(answers.boxes[0].caption, "Error Saving");
        EXPECT_TRUE(editor->m_changed);
    }
    // With the folder out of the way the same OK succeeds on the same edits, which shows that the
    // failure left the editor usable.
    wxFileName::Rmdir(layoutFile());
    MessageDialogDriver::Answers answers;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    editor->GetEventHandler()->ProcessEvent(ok);
    pumpEvents(30);
    EXPECT_EQ(g_hudEditor, nullptr);
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(wxFileExists(layoutFile()));
}

// ---- the profile commands ---------------------------------------------------------------

TEST_F(GuiHudEditor, NewProfileRefusalsAndTheFullNameRule)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    wxCommandEvent event = command(wfHudEditor::ID_NEW);
    {
        MessageDialogDriver::Answers answers;
        // Two calls and two boxes in all: the dialog explains each refusal, and the command treats
        // the result as a plain cancel without a message of its own.
        m_names = {{"Default"}, {""}};
        editor->menuProfileNew(event);
        editor->menuProfileNew(event);
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_EQ(answers.boxes[0].message,
                  "You cannot name your new profile 'Default'.\n\nPlease choose another name");
        EXPECT_EQ(answers.boxes[1].message, "You must enter a valid profile name.");
    }
    // New starts from an empty name, unlike Duplicate, Rename and Import, which propose one.
    EXPECT_EQ(m_proposals.back(), "");
    // The same typed text with each type gives two profiles.
    m_names = {{"Mine", "Cash"}, {"Mine", "Tournament"}, {"Tournament - Own", "Tournament"}};
    // The new profile is selected in the combo box and loaded into the page at once, and m_changed
    // marks the working copy as different from the file.
    editor->menuProfileNew(event);
    EXPECT_EQ(comboText(editor->m_profileCombo), "Cash - Mine");
    EXPECT_EQ(editor->m_tableGroups->getProfile(), "Cash - Mine");
    EXPECT_TRUE(editor->m_changed);
    editor->menuProfileNew(event);
    editor->menuProfileNew(event);
    EXPECT_TRUE(editor->m_layoutManager.hasProfile("Cash - Mine"));
    EXPECT_TRUE(editor->m_layoutManager.hasProfile("Tournament - Mine"));
    EXPECT_TRUE(editor->m_layoutManager.hasProfile("Tournament - Own"));
    // The text already had the tournament prefix when the tournament type was chosen, so a doubled
    // prefix would mean that fullName had been bypassed.
    EXPECT_FALSE(editor->m_layoutManager.hasProfile("Tournament - Tournament - Own"));
    // Not in the live profiles: the command itself refuses a name of the working copy.
    EXPECT_FALSE(LayoutManager::inst()->hasProfile("Cash - Mine"));
    MessageDialogDriver::Answers answers;
    m_names = {{"Mine", "Cash"}};
    editor->menuProfileNew(event);
    // This message lacks the "Please choose another name" line that the dialog adds, and the
    // caption differs as well; that is how the test knows that the dialog let the name pass and
    // the command stopped it.
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].message, "A profile with this name already exists.");
    EXPECT_EQ(answers.boxes[0].caption, "Error Creating Profile");
}

TEST_F(GuiHudEditor, DuplicateRenameAndDelete)
{
    // Gives "Cash - Default" a selection rule, so the rename further down has a rule to carry
    // over.
    ProfileManager::sm_inst.addProfile("Cash - Default", "Cash", 0, "", "", 0, 0, false);
    // A table layout of the live profiles: the working copy takes it over when the pages
    // are written back.
    ASSERT_NE(LayoutManager::inst()->findLayoutInfo("Cash - Default", "KEY", true), nullptr);
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->populateCombo(true, "Cash - Default");

    wxCommandEvent duplicate = command(wfHudEditor::ID_DUPLICATE);
    m_names = {{"Cash - Default Duplicate", "Cash"}};
    editor->menuProfileDuplicate(duplicate);
    ASSERT_FALSE(m_proposals.empty());
    // The command proposes the full name "Cash - Default Duplicate" and the dialog shows it
    // without the type. The answer typed above has the prefix again and still yields one prefix.
    EXPECT_EQ(m_proposals.back(), "Default Duplicate");
    EXPECT_EQ(editor->m_tableGroups->getProfile(), "Cash - Default Duplicate");
    EXPECT_EQ(editor->m_layoutManager.getGroups("Cash - Default Duplicate").getCount(),
              editor->m_layoutManager.getGroups("Cash - Default").getCount());

    // The table layouts of the duplicate survive the next write-back of the pages.
    {
        // The editor is already open, so the bare profile has to be added to the live manager and
        // the working copy separately. The table layout is given to the live one alone, with 0.5
        // as a value to recognise in the copy.
        wxString error;
        ASSERT_TRUE(LayoutManager::inst()->addProfile("Cash - Bare", error));
        LayoutManager::inst()->findLayoutInfo("Cash - Bare", "BARE", true)->menuIcon = wxRealPoint(0.5, 0.25);
        ASSERT_TRUE(editor->m_layoutManager.addProfile("Cash - Bare", error));
        editor->populateCombo(true, "Cash - Bare");
        m_names = {{"Bare Copy", "Cash"}};
        editor->menuProfileDuplicate(duplicate);
        ASSERT_EQ(editor->m_tableGroups->getProfile(), "Cash - Bare Copy");
        // Forces the write-back that a switch of profiles or a save would bring. The layout must
        // be found under the new name afterwards; passing false to findLayoutInfo keeps the lookup
        // from creating it.
        ASSERT_TRUE(editor->m_tableGroups->saveProfile(error));
        LayoutManager::layout_info* copied = editor->m_layoutManager.findLayoutInfo("Cash - Bare Copy", "BARE", false);
        ASSERT_NE(copied, nullptr);
        EXPECT_DOUBLE_EQ(copied->menuIcon.x, 0.5);
        // Back to the first duplicate, since the rename that follows acts on the selected profile.
        editor->populateCombo(true, "Cash - Default Duplicate");
    }

    // Renaming to its own name: refused by the command for a profile only the editor has.
    wxCommandEvent rename = command(wfHudEditor::ID_RENAME);
    {
        MessageDialogDriver::Answers answers;
        m_names = {{"Default Duplicate", "Cash"}};
        editor->menuProfileRename(rename);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "A profile with this name already exists.");
    }
    // The live profile: refused by the dialog.
    editor->populateCombo(true, "Cash - Default");
    {
        MessageDialogDriver::Answers answers;
        m_names = {{"Default", "Cash"}};
        editor->menuProfileRename(rename);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].caption, "Invalid Name");
    }
    m_names = {{"Renamed", "Cash"}};
    editor->menuProfileRename(rename);
    // The page follows to the new name and the old one is gone, so a rename leaves one profile,
    // where Duplicate leaves two.
    EXPECT_EQ(editor->m_tableGroups->getProfile(), "Cash - Renamed");
    EXPECT_FALSE(editor->m_layoutManager.hasProfile("Cash - Default"));
    EXPECT_TRUE(editor->m_changed);
    EXPECT_TRUE(editor->m_saveOnSwitch);
    // The selection rule follows at once, stored in the rules file; until the editor saves,
    // the HUD falls back from the profile the live manager lacks.
    bool renamedRule = false;
    for (const ProfileManager::HudProfile& rule : ProfileManager::sm_inst.getCashProfiles())
    {
        renamedRule = renamedRule || rule.m_profile == "Cash - Renamed";
    }
    EXPECT_TRUE(renamedRule);
    EXPECT_FALSE(LayoutManager::inst()->hasProfile("Cash - Renamed"));
    EXPECT_NE(ProfileManager::sm_inst.detectProfile("Cash", 0, "", "", 0, 0, false), "Cash - Renamed");

    wxCommandEvent remove = command(wfHudEditor::ID_DELETE);
    {
        MessageDialogDriver::Answers answers({wxNO});
        editor->menuProfileDelete(remove);
        EXPECT_TRUE(editor->m_layoutManager.hasProfile("Cash - Renamed"));
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Are you sure you want to delete the profile 'Cash - Renamed'?");
        EXPECT_EQ(answers.boxes[0].caption, "Confirm Delete");
    }
    MessageDialogDriver::Answers answers({wxYES});
    editor->menuProfileDelete(remove);
    EXPECT_FALSE(editor->m_layoutManager.hasProfile("Cash - Renamed"));
    // The deleted profile cannot stay selected, so the editor falls back to the first entry of the
    // refreshed list.
    EXPECT_EQ(editor->m_tableGroups->getProfile(), comboItems(editor->m_profileCombo)[0]);
}

TEST_F(GuiHudEditor, ImportAndExportProfiles)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    wxString error;
    // A slash is allowed in a profile name but not in a file name, which makes this name a test of
    // the proposed file name.
    ASSERT_TRUE(editor->m_layoutManager.addProfile("Cash - A/B", error));
    editor->populateCombo(true, "Cash - A/B");

    // Export: "/" becomes "_", a name without extension gets ".vn4hud".
    const wxString target = m_files_dir.file("exported");
    m_files = {target};
    wxCommandEvent exportEvent = command(wfHudEditor::ID_EXPORT);
    editor->menuProfileExport(exportEvent);
    ASSERT_FALSE(m_fileRequests.empty());
    EXPECT_EQ(m_fileRequests.back().defaultFile, "Cash - A_B");
    EXPECT_TRUE(wxFileExists(target + ".vn4hud"));

    // Import cancelled at the name dialog.
    wxCommandEvent importEvent = command(wfHudEditor::ID_IMPORT);
    {
        MessageDialogDriver::Answers answers;
        m_files = {target + ".vn4hud"};
        // ok = false is the user's Cancel. Unlike New, Import reports the missing name, because a
        // file had already been chosen.
        m_names = {NameAnswer{"", "Cash", false}};
        editor->menuProfileImport(importEvent);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message,
                  "Unable to import profile.\n\nReason: A valid name is required for this profile.");
        EXPECT_EQ(answers.boxes[0].caption, "Unable to Import Profile");
        // The proposal comes from the name stored in the file, so it still has its slash; the file
        // itself is called "exported".
        EXPECT_EQ(m_proposals.back(), "A/B");
    }
    // The stored name exists only in the working copy: refused, no second profile.
    {
        MessageDialogDriver::Answers answers;
        m_files = {target + ".vn4hud"};
        m_names = {{"A/B", "Cash"}};
        editor->menuProfileImport(importEvent);
        // The first box is the dialog's refusal. The dialog then ends as a cancel, and the second
        // box follows from the import that has no name.
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_EQ(answers.boxes[0].message, "A profile with this name already exists.\n\nPlease choose another name");
        // Counted, because hasProfile would give the same answer for one profile and for two of
        // the same name.
        int count = 0;
        for (const wxString& name : editor->m_layoutManager.getProfiles())
            count += name == "Cash - A/B" ? 1 : 0;
        EXPECT_EQ(count, 1);
    }
    MessageDialogDriver::Answers answers;
    m_files = {target + ".vn4hud"};
    m_names = {{"Imported", "Cash"}};
    editor->menuProfileImport(importEvent);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].message, "A new profile has been imported.");
    EXPECT_EQ(editor->m_tableGroups->getProfile(), "Cash - Imported");
    EXPECT_TRUE(editor->m_changed);
}

TEST_F(GuiHudEditor, ProfileMenuAndReplaceWithTheBuiltInDefault)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->populateCombo(true, "Cash - Default");
    // This menu is never attached to a window, so the test owns it and has to delete it.
    std::unique_ptr<wxMenu> menu(editor->makeProfileMenu());
    EXPECT_NE(menu->FindItem(wfHudEditor::ID_EXPORT_JSON), nullptr);
    EXPECT_NE(menu->FindItem(wfHudEditor::ID_EXPORT_DEFAULT), nullptr);
    EXPECT_NE(menu->FindItem(wfHudEditor::ID_IMPORT_HM2), nullptr);
    EXPECT_EQ(menu->FindItem(10558), nullptr);
    wxMenuItem* replace = menu->FindItem(wfHudEditor::ID_REPLACE_FIRST);
    ASSERT_NE(replace, nullptr);
    // Without any default names the menu still offers one entry, "Default"; with names present the
    // first entry is one of them, so the label is checked only in the empty case.
    if (editor->m_defaultNames.getCount() == 0)
    {
        EXPECT_EQ(replace->GetItemLabelText(), "Default");
    }
    // Replace entries take consecutive ids from ID_REPLACE_FIRST. Thirty names end at
    // ID_REPLACE_FIRST + 29, the id used below; more would run past that range.
    EXPECT_LE(editor->m_defaultNames.getCount(), 30);
    EXPECT_EQ(wfHudEditor::downloadAddress().AfterLast('/'), "hud");

    // Empty the profile, then rebuild the built-in design under its name.
    hepPlayerGroups::m_groups = Array<LayoutManager::group_info>();
    wxString error;
    // The page's empty list reaches the working copy only through this call. The zero count
    // checked next proves that the groups found at the end were built by the command.
    ASSERT_TRUE(editor->m_tableGroups->saveProfile(error));
    ASSERT_EQ(editor->m_layoutManager.getGroups("Cash - Default").getCount(), 0);
    MessageDialogDriver::Answers answers({wxYES});
    wxCommandEvent event = command(wfHudEditor::ID_REPLACE_FIRST + 29);
    editor->menuProfileReplaceWithDefault(event);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Confirm Replace");
    EXPECT_GT(editor->m_layoutManager.getGroups("Cash - Default").getCount(), 0);
    // The rebuilt groups must be in the page's shared list as well. Were it still empty, the next
    // write-back would empty the profile again.
    EXPECT_GT(hepPlayerGroups::m_groups.getCount(), 0);
}

// ---- the group pages --------------------------------------------------------------------

TEST_F(GuiHudEditor, GroupPagesListTheirOwnGroups)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    LayoutManager::group_info group;
    auto add = [&](const char* name, LayoutManager::show_type_e type, const char* desc) {
        group.name = name;
        group.showType = type;
        group.popupDesc = desc;
        hepPlayerGroups::m_groups.add(group);
    };
    hepPlayerGroups::m_groups = Array<LayoutManager::group_info>();
    add("Everyone", LayoutManager::SHOW_EVERYONE, "");
    add("Hero", LayoutManager::SHOW_HERO_ONLY, "");
    add("Averages", LayoutManager::SHOW_TABLE_AVERAGES, "");
    add("Popup", LayoutManager::SHOW_POPUP, "");
    add("TablePopup", LayoutManager::SHOW_TABLE_POPUP, "");
    add("Positional", LayoutManager::SHOW_POPUP, "Grid: Positions");
    add("Positional6", LayoutManager::SHOW_TABLE_POPUP, "Grid: Positions");
    // The list was replaced behind the pages' backs, so they have to be told to rebuild their rows
    // from it.
    hepPlayerGroups::refreshAll();
    // A row id is the index in the shared list and means the same group on both pages; the pages
    // differ in which rows they show. The show type alone does not decide: the last two are popups
    // by type, but their "Grid: Positions" description keeps them off both pages.
    const bool onTable[] = {true, true, true, false, false, false, false};
    const bool onPopups[] = {false, false, false, true, true, false, false};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(editor->m_tableGroups->groupList->isShownRowID(i), onTable[i]) << i;
        EXPECT_EQ(editor->m_popupGroups->groupList->isShownRowID(i), onPopups[i]) << i;
    }
    // The popups offered: table popups for the averages group, popups otherwise.
    editor->m_tableGroups->groupList->setActiveRow(2, true, false, true);
    EXPECT_EQ(editor->m_tableGroups->getSelected(), 2);
    editor->m_tableGroups->groupList->setActiveRow(0, true, false, true);
    EXPECT_EQ(editor->m_tableGroups->getSelected(), 0);
}

TEST_F(GuiHudEditor, GroupNamesStayUniqueAndPopupReferencesFollow)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    hepPlayerGroups* page = editor->m_tableGroups;
    LayoutManager::group_info group;
    hepPlayerGroups::m_groups = Array<LayoutManager::group_info>();
    group.name = "A";
    group.showType = LayoutManager::SHOW_POPUP;
    hepPlayerGroups::m_groups.add(group);
    group.name = "B";
    hepPlayerGroups::m_groups.add(group);
    group.name = "Main";
    group.showType = LayoutManager::SHOW_EVERYONE;
    // One entry to a line, with title and popup name separated by a tab. The first entry uses "A"
    // for both, the second must stay untouched by a rename of "A".
    group.popupGroup = "TTL:A\tPOP:A\nTTL:Other\tPOP:Other\n";
    hepPlayerGroups::m_groups.add(group);

    wxString name = "A";
    // The index names the group that is to receive the name and is left out of the comparison. For
    // group 1 the "A" of group 0 is a clash, so " Copy" is added.
    page->makeGroupStringSafe(name, 1);
    EXPECT_EQ(name, "A Copy");
    group.name = "A Copy";
    hepPlayerGroups::m_groups.add(group);
    name = "A";
    // With "A Copy" now in the list one suffix is not enough: "A" clashes, "A Copy" clashes, "A
    // Copy Copy" is free.
    page->makeGroupStringSafe(name, 2);
    EXPECT_EQ(name, "A Copy Copy");
    name = "A";
    // Group 0 already owns "A", so the name stays. Without this exception each save of an
    // unchanged name would lengthen it.
    page->makeGroupStringSafe(name, 0);
    EXPECT_EQ(name, "A");

    // A title equal to the old name is changed along with the reference, so "TTL:A" becomes
    // "TTL:Z" too.
    page->updatePopupReferences("A", "Z");
    EXPECT_EQ(hepPlayerGroups::m_groups[2].popupGroup, "TTL:Z\tPOP:Z\nTTL:Other\tPOP:Other\n");
    // An empty new name stands for a deleted popup: the entry goes with its title and line break,
    // and no blank line stays behind.
    page->updatePopupReferences("Other", "");
    EXPECT_EQ(hepPlayerGroups::m_groups[2].popupGroup, "TTL:Z\tPOP:Z\n");
}

TEST_F(GuiHudEditor, NewAndDeleteGroups)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    hepPlayerGroups::m_groups = Array<LayoutManager::group_info>();
    editor->m_tableGroups->refreshList();
    // The handlers are called directly, so one event serves both pages; which page is asked
    // decides the show type of the new group.
    wxCommandEvent event(wxEVT_BUTTON, hepPlayerGroups::ID_NEW);
    editor->m_popupGroups->btnNew(event);
    ASSERT_EQ(hepPlayerGroups::m_groups.getCount(), 1);
    EXPECT_EQ(hepPlayerGroups::m_groups[0].showType, LayoutManager::SHOW_POPUP);
    EXPECT_TRUE(editor->m_popupGroups->groupList->isShownRowID(0));
    EXPECT_FALSE(editor->m_tableGroups->groupList->isShownRowID(0));
    editor->m_tableGroups->btnNew(event);
    editor->m_tableGroups->btnNew(event);
    ASSERT_EQ(hepPlayerGroups::m_groups.getCount(), 3);
    // The number counts the whole shared list, not the groups of this page. The popup group holds
    // index 0, so the first table group is already number 2.
    EXPECT_EQ(hepPlayerGroups::m_groups[1].name, "Stat Group 2");
    EXPECT_EQ(hepPlayerGroups::m_groups[1].showType, LayoutManager::SHOW_EVERYONE);
    EXPECT_EQ(editor->m_tableGroups->getSelected(), 2);
    EXPECT_TRUE(hepPlayerGroups::m_needsSave);

    // Delete the first table group: the next shown row becomes the selection.
    MessageDialogDriver::Answers answers({wxYES, wxYES, wxYES});
    // Index 1 is "Stat Group 2". Once it is deleted, "Stat Group 3" moves from index 2 to 1, and
    // the selection stays at 1 on another group.
    editor->m_tableGroups->groupList->setActiveRow(1, true, false, true);
    wxCommandEvent del(wxEVT_BUTTON, hepPlayerGroups::ID_DELETE);
    editor->m_tableGroups->btnDelete(del);
    ASSERT_EQ(hepPlayerGroups::m_groups.getCount(), 2);
    EXPECT_EQ(editor->m_tableGroups->getSelected(), 1);
    EXPECT_EQ(hepPlayerGroups::m_groups[1].name, "Stat Group 3");
    // A new group after the deletion: its counted name is taken.
    editor->m_tableGroups->btnNew(event);
    EXPECT_EQ(hepPlayerGroups::m_groups[2].name, "Stat Group 3 Copy");
    // Delete the remaining table groups: no selection, an empty editor.
    editor->m_tableGroups->btnDelete(del);
    editor->m_tableGroups->btnDelete(del);
    EXPECT_EQ(hepPlayerGroups::m_groups.getCount(), 1);
    EXPECT_EQ(editor->m_tableGroups->getSelected(), -1);
    EXPECT_TRUE(editor->m_tableGroups->editor->group.items.isEmpty());
    EXPECT_FALSE(editor->m_tableGroups->deleteButton->IsEnabled());
    ASSERT_EQ(answers.boxes.size(), 3u);
    EXPECT_EQ(answers.boxes[0].message,
              "Are you sure you want to delete group 'Stat Group 2'?\n\nOnce deleted, there is no way to recover "
              "the group.");
}

TEST_F(GuiHudEditor, GroupFilesImportUnderFreeNamesAndExportWithSafeNames)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    // A new profile without groups, so the group added next has index 0 and the counts below are
    // easy to follow.
    wxString error;
    ASSERT_TRUE(editor->m_layoutManager.addProfile("Cash - Groups", error));
    editor->populateCombo(true, "Cash - Groups");
    hepPlayerGroups* page = editor->m_tableGroups;
    wxCommandEvent add(wxEVT_BUTTON, hepPlayerGroups::ID_NEW);
    page->btnNew(add);
    ASSERT_EQ(page->getSelected(), 0);
    // The editor holds a copy of the group besides the one in the shared list. Both get the name,
    // so the export cannot find the old one in either place.
    hepPlayerGroups::m_groups[0].name = "Sl/ash:Colon";
    page->editor->group.name = "Sl/ash:Colon";
    const int before = hepPlayerGroups::m_groups.getCount();
    const wxString target = m_files_dir.file("group");
    m_files = {target};
    page->groupExport(page->getSelected());
    ASSERT_FALSE(m_fileRequests.empty());
    // The characters this platform forbids in file names: the slash.
    EXPECT_EQ(m_fileRequests.back().defaultFile, "Sl_ash:Colon");
    ASSERT_TRUE(wxFileExists(target + ".vn4hudgroup"));

    m_files = {target + ".vn4hudgroup", target + ".vn4hudgroup"};
    page->groupImport();
    page->groupImport();
    ASSERT_EQ(hepPlayerGroups::m_groups.getCount(), before + 2);
    // Import numbers a taken name instead of adding " Copy": the base name is in use, so the first
    // import gets 2 and the second 3. The slash and colon return because the name is read from the
    // contents of the file.
    EXPECT_EQ(hepPlayerGroups::m_groups[before].name, "Sl/ash:Colon2");
    EXPECT_EQ(hepPlayerGroups::m_groups[before + 1].name, "Sl/ash:Colon3");
    EXPECT_EQ(page->getSelected(), before + 1);
}

TEST_F(GuiHudEditor, SavingWithoutAProfileWritesNothingAndKeepsLiveTableLayouts)
{
    LayoutManager copy;
    // A page on its own, never given a profile. It is declared after the manager it points to, so
    // it is destroyed first and leaves the frame's children before the frame closes.
    hepPlayerGroups page(m_frame, &copy, false);
    page.init();
    wxString error;
    // Having nothing to save counts as success; a false here would stop callers that save the
    // pages before going on. No profile with an empty name may appear in the manager.
    EXPECT_TRUE(page.saveProfile(error));
    EXPECT_TRUE(copy.getProfiles().isEmpty());

    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->populateCombo(true, "Cash - Default");
    // The user moves a group on a table while the editor is open.
    const Array<wxString> groups = LayoutManager::inst()->getGroups("Cash - Default");
    ASSERT_GT(groups.getCount(), 0);
    Array<wxRealPoint> positions;
    positions.add(wxRealPoint(0.25, 0.5));
    // The move goes into the live manager after the editor has taken its working copy, so the
    // editor knows nothing of it until it saves.
    LayoutManager::inst()->addGroupLocations("Cash - Default", "MOVED", groups[0], positions);
    // The save replaces the stored layouts from the working copy. The 0.25 read back below
    // survives only if the live table layouts are taken over first.
    ASSERT_TRUE(editor->save());
    Array<wxString> keys;
    keys.add("MOVED");
    const Array<wxRealPoint> kept = LayoutManager::inst()->getGroupLocations("Cash - Default", keys, groups[0]);
    ASSERT_EQ(kept.getCount(), 1);
    EXPECT_DOUBLE_EQ(kept[0].x, 0.25);
}

// ---- the File menu's import -------------------------------------------------------------

TEST_F(GuiHudEditor, FileMenuImportWithoutTheEditorSavesAndReports)
{
    wxString error;
    const wxString file = m_files_dir.file("p.vn4hud");
    ASSERT_TRUE(LayoutManager::inst()->addProfile("Cash - Plain", error));
    // The file is made from a profile that stays live, so the imports below need other names.
    ASSERT_TRUE(LayoutManager::inst()->exportProfile("Cash - Plain", file, error, false)) << error;
    {
        MessageDialogDriver::Answers answers;
        m_files = {file};
        m_names = {NameAnswer{"", "Cash", false}};
        wfHudEditor::importProfile();
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message,
                  "Unable to import profile.\n\nReason: A valid name is required for this profile.");
    }
    {
        MessageDialogDriver::Answers answers;
        m_files = {file};
        m_names = {{"Fresh", "Cash"}};
        wfHudEditor::importProfile();
        ASSERT_EQ(answers.boxes.size(), 1u);
        // With no editor open the box gives the full name, while the import inside the editor
        // reports only that a new profile was imported.
        EXPECT_EQ(answers.boxes[0].message, "Cash - Fresh has been imported.");
        EXPECT_EQ(answers.boxes[0].caption, "New Profile Imported");
        EXPECT_TRUE(LayoutManager::inst()->hasProfile("Cash - Fresh"));
        // Written at once, as there is no editor whose Apply or OK could do it later.
        EXPECT_TRUE(wxFileExists(layoutFile()));
    }
    // The save fails: the profile goes again and the failure is told.
    wxRemoveFile(layoutFile());
    // The file of the former import had to go first, since a folder cannot be made where a file of
    // that name exists.
    ASSERT_TRUE(wxFileName::Mkdir(layoutFile()));
    {
        MessageDialogDriver::Answers answers;
        m_files = {file};
        m_names = {{"Lost", "Cash"}};
        wfHudEditor::importProfile();
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_TRUE(answers.boxes[0].message.StartsWith("Unable to import profile.\n\nReason: "))
            << answers.boxes[0].message;
        // The profile had been added before the save failed. Taking it out again keeps the live
        // profiles in step with the file.
        EXPECT_FALSE(LayoutManager::inst()->hasProfile("Cash - Lost"));
    }
    wxFileName::Rmdir(layoutFile());
}

TEST_F(GuiHudEditor, FileMenuImportWithTheEditorOpenImportsIntoItsWorkingCopy)
{
    wxString error;
    const wxString file = m_files_dir.file("p.vn4hud");
    ASSERT_TRUE(LayoutManager::inst()->addProfile("Cash - Plain", error));
    ASSERT_TRUE(LayoutManager::inst()->exportProfile("Cash - Plain", file, error, false)) << error;
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    MessageDialogDriver::Answers answers;
    m_files = {file};
    m_names = {{"Inside", "Cash"}};
    // The same static call as without an editor; the open window redirects it. Had the live
    // manager received the profile, the editor's next save would overwrite it from a copy that
    // lacks it.
    wfHudEditor::importProfile();
    EXPECT_TRUE(editor->m_layoutManager.hasProfile("Cash - Inside"));
    EXPECT_FALSE(LayoutManager::inst()->hasProfile("Cash - Inside"));
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].message, "A new profile has been imported.");
}

// ---- the positional popups page ---------------------------------------------------------

namespace
{
// The cells of a generated group as "type:text:position" words.
std::vector<std::string> cellWords(const LayoutManager::group_info& group)
{
    std::vector<std::string> out;
    // A VPIP cell of type 1 at position 6 becomes "1:VPIP:6". Comparing whole lists of such words
    // checks the kind, content and order of the cells at once.
    for (const LayoutManager::group_item_info& cell : group.items)
        out.push_back(std::string(wxString::Format("%d:%s:%d", static_cast<int>(cell.type), cell.name,
                                                   static_cast<int>(cell.positionType))
                                      .utf8_str()));
    return out;
}

// Colour and one decimal are marks: they differ from the colour of the "Total" cells, so a test
// can see which cells took their format from the row.
popup_row_info statRow(const char* stat, const char* label)
{
    popup_row_info row;
    row.stat = stat;
    row.label = label;
    row.statColor = wxColour(10, 20, 30);
    row.decimals = 1;
    return row;
}

// The stat name alone makes a row a line; label, colour and decimals keep their defaults.
popup_row_info lineRow()
{
    popup_row_info row;
    row.stat = "Horizontal Line";
    return row;
}
} // namespace

TEST_F(GuiHudEditor, PositionalPopupCellsAndReadingThemBack)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    hepPopups* popups = editor->m_positionalPopups;
    ASSERT_NE(popups, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, hepPopups::ID_NEW);
    popups->btnNew(event);
    // A new group goes to the end of the shared list, so the last index is the one just made.
    const int index = hepPlayerGroups::m_groups.getCount() - 1;
    ASSERT_EQ(popups->groupGrid->getActiveRow(), index);
    EXPECT_EQ(hepPlayerGroups::m_groups[index].popupDesc, "Grid: Positions");
    EXPECT_EQ(hepPlayerGroups::m_groups[index].showType, LayoutManager::SHOW_POPUP);
    // On neither group page.
    EXPECT_FALSE(editor->m_tableGroups->groupList->isShownRowID(index));
    EXPECT_FALSE(editor->m_popupGroups->groupList->isShownRowID(index));

    // No rows: the header and the line under it.
    EXPECT_EQ(cellWords(hepPlayerGroups::m_groups[index]),
              (std::vector<std::string>{"1:Player:0", "4:_TXT:Total:0", "4:_TXT:SB:0", "4:_TXT:BB:0",
                                        "4:_TXT:EP:0", "4:_TXT:MP:0", "4:_TXT:CO:0", "4:_TXT:BTN:0",
                                        "2:Horizontal Line:0"}));

    // Button and small blind only, checked in that order: columns SB then BTN.
    for (wxCheckBox* box : popups->positionBoxes)
        box->SetValue(false);
    // Box numbers follow the header order SB, BB, EP, MP, CO, BTN, so 0 is the small blind and 5
    // the button.
    popups->positionBoxes[5]->SetValue(true);
    popups->positionBoxes[0]->SetValue(true);
    popups->rows.add(statRow("VPIP", "V"));
    popups->rows.add(lineRow());
    popups->rows.add(statRow("PFR", "P"));
    // Set before the cells are built, since populateGroupEditor works from the rows, the boxes and
    // this choice together. Entry 0 is "Do Not Show".
    popups->timesChoice->SetSelection(0);
    popups->populateGroupEditor();
    // A copy, because the steps further down rebuild the same group with other rows.
    const LayoutManager::group_info group = hepPlayerGroups::m_groups[index];
    EXPECT_EQ(cellWords(group),
              (std::vector<std::string>{"1:Player:0", "4:_TXT:Total:0", "4:_TXT:SB:0", "4:_TXT:BTN:0",
                                        "2:Horizontal Line:0", "4:_TXT:V:0", "1:VPIP:0", "1:VPIP:2", "1:VPIP:6",
                                        "2:New Line:0", "2:Horizontal Line:0", "4:_TXT:P:0", "1:PFR:0",
                                        "1:PFR:2", "1:PFR:6", "2:New Line:0"}));
    // Counting from 0, item 6 is the VPIP "Total" cell with its fixed colour, and item 7 is the
    // small blind cell, which has the row's colour and decimals.
    EXPECT_EQ(group.items[6].colorFore, wxColour(198, 255, 198));
    EXPECT_EQ(group.items[7].colorFore, wxColour(10, 20, 30));
    EXPECT_EQ(group.items[7].decimals, 1);
    EXPECT_EQ(group.padding, 6);
    EXPECT_EQ(group.type, LayoutManager::GROUP_GRID);

    // Read back: the rows, the boxes and the choice.
    popups->loadGroup();
    // Three and not four: the line under the header is part of the layout and must not come back
    // as a row, or each load and rebuild would add another line.
    ASSERT_EQ(popups->rows.getCount(), 3);
    EXPECT_EQ(popups->rows[0].stat, "VPIP");
    EXPECT_EQ(popups->rows[0].label, "V");
    // The "Total" cell has a colour of its own, so this value has to come from a position cell.
    EXPECT_EQ(popups->rows[0].statColor, wxColour(10, 20, 30));
    EXPECT_EQ(popups->rows[1].stat, "Horizontal Line");
    EXPECT_EQ(popups->rows[2].stat, "PFR");
    const bool expected[6] = {true, false, false, false, false, true};
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(popups->positionBoxes[p]->GetValue(), expected[p]) << p;
    EXPECT_EQ(popups->timesChoice->GetSelection(), 0);
    EXPECT_EQ(popups->itemGrid->getRowCount(), 3);
    EXPECT_EQ(popups->itemGrid->getDataIndex(1, 1), "Horizontal Line");

    // Only horizontal lines: no box, "Do Not Show".
    popups->rows = Array<popup_row_info>();
    popups->rows.add(lineRow());
    // loadGroup reads the cells and not the rows, so a changed row list has to be turned into
    // cells before it can be read back.
    popups->populateGroupEditor();
    popups->loadGroup();
    for (wxCheckBox* box : popups->positionBoxes)
        EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(popups->timesChoice->GetSelection(), 0);
    // No rows: every box and "Both".
    popups->rows = Array<popup_row_info>();
    popups->populateGroupEditor();
    popups->loadGroup();
    for (wxCheckBox* box : popups->positionBoxes)
        EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(popups->timesChoice->GetSelection(), 1);
}

TEST_F(GuiHudEditor, PercentageExpressions)
{
    // Blanks around the expression are ignored, but those around the star count, so "100*(a / b)"
    // does not match. With the 100 at the end a closing bracket must stand before the star: "(a /
    // b) * 100" matches and "a * 100" does not.
    const struct
    {
        const char* expression;
        bool percentage;
    } cases[] = {{"100 * (a / b)", true},     {"  (a / b) * 100 ", true}, {"(a / b)", false},
                 {"100*(a / b)", false},      {"a * 100", false},         {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(hepPopups::isPercentage(c.expression), c.percentage) << c.expression;
}

TEST_F(GuiHudEditor, PositionalPopupNamesRowsAndConversion)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    hepPopups* popups = editor->m_positionalPopups;
    // Four groups in front, so the new one gets index 4 and the counted name "Popup Group 5";
    // "One" is used later for a clash of names.
    hepPlayerGroups::m_groups = Array<LayoutManager::group_info>();
    LayoutManager::group_info group;
    for (const char* name : {"One", "Two", "Three", "Four"})
    {
        group.name = name;
        hepPlayerGroups::m_groups.add(group);
    }
    hepPlayerGroups::refreshAll();
    wxCommandEvent event(wxEVT_BUTTON, hepPopups::ID_NEW);
    popups->btnNew(event);
    ASSERT_EQ(hepPlayerGroups::m_groups.getCount(), 5);
    EXPECT_EQ(hepPlayerGroups::m_groups[4].name, "Popup Group 5");

    // Rows: append a line with no active row, then move and delete.
    popups->rows.add(statRow("A", "a"));
    popups->rows.add(statRow("B", "b"));
    // Rows added to the array directly are unknown to the grid until this call, and the commands
    // below work on the grid's active row.
    popups->populateList();
    popups->btnAddHorz(event);
    ASSERT_EQ(popups->rows.getCount(), 3);
    EXPECT_EQ(popups->rows[2].stat, "Horizontal Line");
    // With row 0 active the line goes in after it: A, line, B, line.
    popups->itemGrid->setActiveRow(0, true, false, true);
    popups->btnAddHorz(event);
    EXPECT_EQ(popups->rows[1].stat, "Horizontal Line");
    // Moving A down gives line, A, B, line, and the active row follows it to 1. The first move up
    // restores the order; the second finds A at the top and changes nothing.
    popups->itemGrid->setActiveRow(0, true, false, true);
    popups->btnMoveItemDown(event);
    EXPECT_EQ(popups->rows[1].stat, "A");
    EXPECT_EQ(popups->itemGrid->getActiveRow(), 1);
    popups->btnMoveItemUp(event);
    EXPECT_EQ(popups->rows[0].stat, "A");
    popups->btnMoveItemUp(event);
    EXPECT_EQ(popups->rows[0].stat, "A");
    // Row 3 is the last, so after its deletion the new last row, 2, becomes active. Deleting row 1
    // afterwards leaves A and B, and index 1 stays active, now on B.
    popups->itemGrid->setActiveRow(3, true, false, true);
    popups->btnDeleteItem(event);
    EXPECT_EQ(popups->rows.getCount(), 3);
    EXPECT_EQ(popups->itemGrid->getActiveRow(), 2);
    popups->itemGrid->setActiveRow(1, true, false, true);
    popups->btnDeleteItem(event);
    EXPECT_EQ(popups->itemGrid->getActiveRow(), 1);
    EXPECT_TRUE(hepPlayerGroups::m_needsSave);

    // The name box keeps names unique.
    popups->nameText->SetValue("One");
    EXPECT_EQ(popups->nameText->GetValue(), "One Copy");
    EXPECT_EQ(hepPlayerGroups::m_groups[4].name, "One Copy");

    // Convert to freeform: the group moves to the "Popup Groups" page with its cells.
    const int cells = hepPlayerGroups::m_groups[4].items.getCount();
    MessageDialogDriver::Answers answers({wxYES});
    // The cells stay as they are. What changes is the description: without "Grid: Positions" the
    // page filters treat the group as a plain popup, and its index 4 stays the same on the other
    // page.
    popups->btnConvert(event);
    EXPECT_TRUE(hepPlayerGroups::m_groups[4].popupDesc.empty());
    EXPECT_EQ(hepPlayerGroups::m_groups[4].items.getCount(), cells);
    EXPECT_FALSE(popups->groupGrid->isShownRowID(4));
    EXPECT_TRUE(editor->m_popupGroups->groupList->isShownRowID(4));
    EXPECT_EQ(editor->m_popupGroups->getSelected(), 4);
    EXPECT_LT(popups->groupGrid->getActiveRow(), 0);
    EXPECT_TRUE(popups->rows.isEmpty());
}

TEST_F(GuiHudEditor, DeferredRebuildsOfAClosedPageDoNothing)
{
    LayoutManager copy;
    // Both pages are made with new because Destroy deletes them. The manager on the stack stays
    // valid until the events have been pumped.
    auto* owner = new hepPlayerGroups(m_frame, &copy, true);
    owner->init();
    auto* popups = new hepPopups(m_frame, owner);
    popups->init();
    popups->propItemChanged("Label");
    wxCommandEvent event(wxEVT_BUTTON, hepPopups::ID_NEW);
    popups->btnNew(event);
    popups->rows.add(statRow("A", "a"));
    popups->populateList();
    popups->itemGrid->setActiveRow(0, true, false, true);
    popups->chkChanged(event);
    // Both kinds of deferred work are queued; the page goes before they run.
    wxWeakRef<hepPopups> page(popups);
    owner->Destroy();
    popups->Destroy();
    // The queued calls get their turn here, with the page already gone; one that still reached for
    // it would use deleted memory.
    pumpEvents(50);
    EXPECT_EQ(page.get(), nullptr);
}

TEST_F(GuiHudEditor, SelectingAPopupRowSelectsItsCellsAndTrimsTheProperties)
{
    wfHudEditor* editor = open();
    ASSERT_NE(editor, nullptr);
    hepPopups* popups = editor->m_positionalPopups;
    wxCommandEvent event(wxEVT_BUTTON, hepPopups::ID_NEW);
    popups->btnNew(event);
    popups->rows.add(statRow("VPIP", "v"));
    popups->rows.add(lineRow());
    popups->rows.add(statRow("PFR", "p"));
    // Box 2 is EP. Five positions remain, which with "Total" makes the six cells expected below.
    popups->positionBoxes[2]->SetValue(false);
    popups->populateList();
    popups->populateGroupEditor();
    pumpEvents(20);

    // Row 2 is PFR, behind VPIP and the line. The selection of its cells is read after another
    // round of events, so selection work that was put off is done by then.
    popups->itemGrid->setActiveRow(2, true, false, true);
    pumpEvents(20);
    const auto& selection = popups->editor->getSelection();
    // "Total" and the five checked positions of the PFR row.
    ASSERT_EQ(selection.size(), 6u);
    for (const auto& cell : selection)
        EXPECT_EQ(cell->getRecord().name, "PFR");
    wxPropertyGrid* grid = popups->itemProperties->grid;
    wxPGProperty* label = grid->GetPropertyByName("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetValueAsString(), "p");
    // These belong to single cells of a freeform group. Here one property grid stands for a whole
    // row, whose cells get their positions from the columns.
    for (const char* removed : {"Font", "Position", "Prefix", "Has Position"})
        EXPECT_EQ(grid->GetPropertyByName(removed), nullptr) << removed;

    // A new label reaches the row and, on a later turn, the cells.
    grid->SetPropertyValue("Label", "renamed");
    // Setting a property from code sends no change event, so the handler is called by hand with
    // the name of the property.
    popups->propItemChanged("Label");
    EXPECT_EQ(popups->rows[2].label, "renamed");
    // The cells are rebuilt by deferred work, so the new label is in the row already but reaches
    // the group only after these events.
    pumpEvents(30);
    const int index = hepPlayerGroups::m_groups.getCount() - 1;
    bool found = false;
    for (const LayoutManager::group_item_info& cell : hepPlayerGroups::m_groups[index].items)
        found = found || cell.name == "_TXT:renamed";
    EXPECT_TRUE(found);

    // A horizontal line empties the property grid.
    popups->itemGrid->setActiveRow(1, true, false, true);
    // A line has no stat, label or colour to edit, so nothing of the former row's properties may
    // stay behind.
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 0u);
}
