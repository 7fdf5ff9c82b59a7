// The tournament structure editor over rule texts of the test's own: the list of system and
// user structures, applying a selection, the change question, and saving and deleting, which
// touch only the user's rule file in the test's own folder. The entries are written as the
// editor writes them, so that applying one and leaving it unchanged asks nothing.
#include <gtest/gtest.h>

#include <deque>

#include "ControlFrameFixture.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/vnLabelTextCtrl.h"
#include "Gui/Icm/vnTourneyStructure.h"
#include "Gui/Icm/vnTourneyStructureEdit.h"
#include "Gui/Tournaments/vnTableTypeEdit.h"
#include "MessageDialogDriver.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{
// Drives the tournament structure editor and its dialog with one system and one user rule text,
// then checks the combo, the fields, the recorded message boxes and the user's file. A test puts
// an editor on the fixture's panel, picks a structure through choose, changes fields on the
// structure panel, and leaves, saves or deletes the structure while an Answers object supplies
// replies and records the boxes. The rule texts are static state of TourneyDetect, so the fixture
// sets them up and replaces them again at the end. A structure must be applied before it is
// edited, because applying fills the fields anew.
const char* const kSystem =
    "<site name=\"Private\">"
    "<t NAME=\"Heads-Up\" RULES=\"entrants='2';starting_chips='1500';\" TABLES=\"1\" SEATS=\"2\" SPEED=\"N\" FLAGS=\"SNG\">100.00%</t>"
    "<t NAME=\"Shared\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" "
    "FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "</site>";
// "Shared" is in both texts on purpose, with 10 entrants here and 9 in the system text, so the
// entrant count shows which of the two was applied.
const char* const kUser =
    "<site name=\"Private\">"
    "<t NAME=\"Mine\" RULES=\"entrants='6';starting_chips='2000';\" TABLES=\"1\" SEATS=\"6\" SPEED=\"T\" "
    "BUYIN=\"10.00\" FEE=\"1.00\" FLAGS=\"SNG\">65.00%,35.00%</t>"
    "<t NAME=\"Shared\" RULES=\"entrants='10';starting_chips='1500';\" TABLES=\"1\" SEATS=\"10\" SPEED=\"N\" FLAGS=\"SNG\">"
    "50.00%,30.00%,20.00%</t>"
    "</site>";

class GuiTourneyStructureEdit : public ControlFrameFixture
{
protected:
    GuiTourneyStructureEdit()
        : ControlFrameFixture(
              {.title = "structure editor", .at = {30, 30}, .size = {420, 620}, .ownUserFolder = true})
    {
    }

    // The same user text goes to TourneyDetect and to the file on disk, so a test can compare the
    // file with kUser to prove that nothing was written.
    void beforeFrame() override
    {
        TourneyDetect::setRuleTexts(kSystem, kUser);
        ASSERT_TRUE(wxWriteFile(userFile(), kUser));
    }
    // Replaces this test's rule texts, which would otherwise still be in place for a later test in
    // the same process.
    void afterClose() override { TourneyDetect::setRuleTexts(wxString(), wxString()); }

    static wxString userFile() { return Options::getConfigDirectory() + "/TournamentDetectCustomized.cfg"; }
    // Reads the file afresh at every call, so the checks see what is on disk and not what the
    // editor holds in memory.
    static wxString userFileText()
    {
        wxString text;
        wxFFile(userFile()).ReadAll(&text);
        return text;
    }

    // The panel is the editor's parent and deletes it, so tests must not. The name preselects a
    // combo entry but does not apply it; that takes a call to choose.
    vnTourneyStructureEdit* make(const wxString& name)
    {
        auto* editor = new vnTourneyStructureEdit(m_panel, wxID_ANY, name);
        editor->SetSize(m_panel->GetClientSize());
        return editor;
    }

    // A name that both texts hold is ambiguous here, which is why the user's "Shared" is chosen by
    // its index, 3.
    static void choose(vnTourneyStructureEdit* editor, const wxString& name) { choose(editor, editor->structureCombo->FindString(name)); }
    static void choose(vnTourneyStructureEdit* editor, int index)
    {
        // The event carries no index, so the combo must hold the new selection before the handler
        // runs. Calling the handler directly means that the boxes and field changes are complete
        // when choose returns.
        editor->structureCombo->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, vnTourneyStructureEdit::ID_STRUCTURE);
        editor->applySelection(event);
    }
};
} // namespace

TEST_F(GuiTourneyStructureEdit, ListsSystemThenUserStructuresAndPrefersTheUsersOfTheSameName)
{
    // A temp directory below /home is accepted; another path below /home stops the test before it
    // goes on to use the editor.
    ASSERT_TRUE(userFile().StartsWith(wxFileName::GetTempDir()) || !userFile().StartsWith("/home"));
    vnTourneyStructureEdit* editor = make("Shared");
    // Two system entries, two user entries and CUSTOM: index 0 is Heads-Up, 1 the system's Shared,
    // 2 Mine, 3 the user's Shared and 4 CUSTOM.
    ASSERT_EQ(editor->structureCombo->GetCount(), 5u);
    EXPECT_EQ(editor->structureCombo->GetString(0), "Heads-Up");
    EXPECT_EQ(editor->structureCombo->GetString(4), "CUSTOM");
    EXPECT_EQ(editor->structureCombo->GetSelection(), 3); // the user's "Shared"
    // -1 means that no structure has been applied yet, although the combo already shows one.
    EXPECT_EQ(editor->lastSelectedIndex, -1);

    // Applying it shows the user's figures.
    MessageDialogDriver::Answers answers;
    choose(editor, 3);
    EXPECT_TRUE(answers.boxes.empty()); // the first change never asks
    EXPECT_EQ(editor->structurePanel->getEntrants(), 10);
    EXPECT_EQ(editor->structurePanel->getNumPrizeEdits(), 3);

    choose(editor, "Mine");
    EXPECT_TRUE(answers.boxes.empty()); // nothing changed
    EXPECT_EQ(editor->structurePanel->getEntrants(), 6);
    EXPECT_EQ(editor->structurePanel->startingChipsCtrl->textCtrl->GetValue(), "2000");
    EXPECT_EQ(editor->structurePanel->getBuyinStr(), "10.00");
    EXPECT_EQ(editor->tableTypeEdit->getSpeed(), "Turbo");
    // The proposed name depends on where the structure comes from: a user structure keeps its
    // name, a system one gets a suffix because its own name is refused on saving, and CUSTOM gets
    // a new user name.
    EXPECT_EQ(editor->proposedSaveName(), "Mine");

    choose(editor, "Heads-Up");
    EXPECT_EQ(editor->proposedSaveName(), "Heads-Up-CUSTOMIZED");
    choose(editor, "CUSTOM");
    EXPECT_EQ(editor->proposedSaveName(), "User1");
    // CUSTOM offers all twenty prize rows for editing, not just the filled ones.
    EXPECT_EQ(editor->structurePanel->getNumPrizeEdits(), 20);
    EXPECT_FALSE(editor->customXml.empty());
}

// The blocks build on each other: the first two leave Mine selected with its 5 entrants unsaved,
// the third drops that edit and moves to Heads-Up, and the fourth edits Heads-Up. Reordering them
// changes what is asked.
TEST_F(GuiTourneyStructureEdit, AChangedStructureAsksBeforeItIsLeft)
{
    vnTourneyStructureEdit* editor = make("Mine");
    choose(editor, "Mine");
    editor->structurePanel->setEntrants(5);

    {
        MessageDialogDriver::Answers answers({wxCANCEL});
        choose(editor, "Heads-Up");
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Would you like to save your changes?");
        EXPECT_EQ(answers.boxes[0].caption, "Save Changes?");
        // choose had already moved the combo to Heads-Up, so Cancel has to put the old selection
        // back as well as keep the edited 5 entrants.
        EXPECT_EQ(editor->structureCombo->GetValue(), "Mine");
        EXPECT_EQ(editor->structurePanel->getEntrants(), 5);
    }
    {
        // Yes, then No to overwriting: the user file stays and so does the structure.
        MessageDialogDriver::Answers answers({wxYES, wxNO});
        choose(editor, "Heads-Up");
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_EQ(answers.boxes[1].message,
                  "A tournament structure named Mine already exists in the user file. Would you like to overwrite?");
        EXPECT_EQ(editor->structureCombo->GetValue(), "Mine");
        EXPECT_EQ(userFileText(), kUser);
    }
    {
        MessageDialogDriver::Answers answers({wxNO});
        choose(editor, "Heads-Up");
        EXPECT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(editor->structureCombo->GetValue(), "Heads-Up");
        // No discards the edit and lets the selection go through, so the 5 gives way to the 2
        // entrants of Heads-Up.
        EXPECT_EQ(editor->structurePanel->getEntrants(), 2);
        EXPECT_EQ(userFileText(), kUser);
    }
    {
        // A changed system structure cannot be saved under its own name.
        editor->structurePanel->setEntrants(3);
        MessageDialogDriver::Answers answers({wxYES});
        choose(editor, "Mine");
        // One reply is scripted but two boxes appear: Yes answers the change question, and the
        // refusal that follows needs no reply of its own.
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_TRUE(answers.boxes[1].message.StartsWith(
            "A tournament structure named Heads-Up already exists in the system file."));
        EXPECT_EQ(editor->structureCombo->GetValue(), "Heads-Up");
    }
}

// save returns wxYES when the entry was written and wxNO when it was refused; the file is compared
// after the refusals to show that they come before any writing.
TEST_F(GuiTourneyStructureEdit, SavingRefusesBadNamesAndWritesOnlyTheUserFile)
{
    vnTourneyStructureEdit* editor = make("Mine");
    choose(editor, "Mine");
    {
        MessageDialogDriver::Answers answers;
        EXPECT_EQ(editor->save(""), wxNO);
        EXPECT_EQ(editor->save("CUSTOM"), wxNO);
        EXPECT_EQ(editor->save("Heads-Up"), wxNO);
        ASSERT_EQ(answers.boxes.size(), 3u);
        EXPECT_EQ(answers.boxes[0].message, "Please enter a name for this structure.");
        EXPECT_EQ(answers.boxes[1].message, "A tournament structure can not be named CUSTOM. Please rename.");
        EXPECT_EQ(answers.boxes[2].message,
                  "A tournament structure named Heads-Up already exists in the system file. It can not be "
                  "overwritten.\n\nEdit the name to create a similar tournament.");
        EXPECT_EQ(userFileText(), kUser);
    }
    {
        // Twelve entrants on one table: the seat-count message, nothing written.
        editor->structurePanel->setEntrants(12);
        MessageDialogDriver::Answers answers;
        EXPECT_EQ(editor->save("Twelve"), wxNO);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].caption, "Validation Error");
        EXPECT_EQ(userFileText(), kUser);
    }
    {
        // Mine has one table with 6 seats, so the entrants must go back to 6 before the entry
        // passes validation. The new buy-in sets the copy apart from Mine, which has 10.00.
        editor->structurePanel->setEntrants(6);
        editor->structurePanel->setBuyin(20);
        MessageDialogDriver::Answers answers;
        EXPECT_EQ(editor->save("Mine Copy"), wxYES);
        EXPECT_TRUE(answers.boxes.empty());
        const wxString text = userFileText();
        EXPECT_NE(text.Find("NAME=\"Mine Copy\""), wxNOT_FOUND) << text;
        EXPECT_NE(text.Find("BUYIN=\"20.00\""), wxNOT_FOUND) << text;
        // The closing quote is part of the search text, so "Mine Copy" does not match and the
        // original entry must still be there.
        EXPECT_NE(text.Find("NAME=\"Mine\""), wxNOT_FOUND) << text;
        EXPECT_EQ(editor->structureCombo->GetValue(), "Mine Copy");
        EXPECT_EQ(editor->lastSelectedName, "Mine Copy");
        // Saving adds a name to the list, and CUSTOM must still come after it.
        EXPECT_EQ(editor->structureCombo->GetString(editor->structureCombo->GetCount() - 1), "CUSTOM");
    }
}

TEST_F(GuiTourneyStructureEdit, DeletingTouchesOnlyUserStructures)
{
    vnTourneyStructureEdit* editor = make("Heads-Up");
    choose(editor, "Heads-Up");
    {
        MessageDialogDriver::Answers answers;
        editor->deleteSelected();
        // A system structure is refused straight away, without the delete warning.
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "You can not delete a system tournament structure");
    }
    choose(editor, "CUSTOM");
    {
        MessageDialogDriver::Answers answers({wxYES});
        editor->deleteSelected();
        // CUSTOM does get the warning, and the error comes after Yes, because the user file has no
        // entry of that name.
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_EQ(answers.boxes[0].caption, "Delete Warning");
        EXPECT_EQ(answers.boxes[1].message, "Delete error - Not Found.");
    }
    choose(editor, "Mine");
    {
        MessageDialogDriver::Answers answers({wxNO});
        editor->deleteSelected();
        EXPECT_EQ(userFileText(), kUser);
    }
    {
        MessageDialogDriver::Answers answers({wxYES});
        editor->deleteSelected();
        EXPECT_EQ(userFileText().Find("NAME=\"Mine\""), wxNOT_FOUND);
        EXPECT_NE(userFileText().Find("NAME=\"Shared\""), wxNOT_FOUND);
        // With Mine gone the editor falls back to Heads-Up and also applies it, as the 2 entrants
        // show.
        EXPECT_EQ(editor->structureCombo->GetValue(), "Heads-Up");
        EXPECT_EQ(editor->structurePanel->getEntrants(), 2);
        EXPECT_EQ(editor->structureCombo->FindString("Mine"), wxNOT_FOUND);
    }
}

// The structures shipped in the system rule file: each applies and rebuilds to its own text, so
// that looking at one and leaving it asks nothing.
TEST_F(GuiTourneyStructureEdit, EveryShippedStructureRebuildsToItself)
{
    wxString shipped;
    ASSERT_TRUE(wxFFile(wxString(VN_SOURCE_DIR) + "/Data/Config/TournamentDetect.cfg").ReadAll(&shipped));
    // The texts must be swapped before the editor is made, so that its list comes from the shipped
    // file.
    TourneyDetect::setRuleTexts(shipped, wxString());
    vnTourneyStructureEdit* editor = make(wxString());
    ASSERT_GE(editor->entries.getCount(), 5);
    for (const char* name : {"Heads-Up SNG", "6-max SNG", "9-max SNG", "10-max SNG", "10-seat Double or Nothing"})
        EXPECT_NE(editor->structureCombo->FindString(name), wxNOT_FOUND) << name;

    MessageDialogDriver::Answers answers;
    // An index into entries is also the index of the same structure in the combo.
    for (int i = 0; i < editor->entries.getCount(); ++i)
    {
        choose(editor, i);
        const wxString name = editor->structureCombo->GetValue();
        // An entry is the text between "<t " and "</t>", so both are added back. The comparison is
        // exact: a different attribute order or number format fails it.
        EXPECT_EQ(editor->buildProfileXML(name, true), "<t " + editor->entries[i] + "</t>") << name;
    }
    // Each choose leaves the structure before it, so one that did not rebuild to its own text
    // would have brought up the change question.
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(GuiTourneyStructureEdit, TheDialogClosesWithOkOnlyOnceTheEditorAgrees)
{
    // 0 can stand for "unchanged" and "still open" because no run sets 0 entrants and wxID_OK is
    // not 0.
    struct Run
    {
        const char* what;
        int entrants; // 0: unchanged
        std::deque<int> answers;
        int closedWith; // 0: still open after OK
        size_t boxes;
    };
    const Run runs[] = {
        {"unchanged", 0, {}, wxID_OK, 0},
        {"twelve on one table", 12, {}, 0, 1},
        {"changed, Cancel", 5, {wxCANCEL}, 0, 1},
        {"changed, No", 5, {wxNO}, wxID_OK, 1},
    };
    for (const Run& run : runs)
    {
        SCOPED_TRACE(run.what);
        // Every run gets its own dialog, so an edit from one run does not reach the next.
        wdTourneyStructureEdit dialog(m_frame, "Mine");
        EXPECT_EQ(dialog.GetTitle(), "Tournament Structure Editor");
        EXPECT_EQ(dialog.okButton->GetId(), wxID_OK);
        EXPECT_EQ(dialog.cancelButton->GetLabel(), "Cancel");
        // Mine is applied before the entrants are set, since applying it afterwards would
        // overwrite the edit.
        choose(dialog.editor, "Mine");
        if (run.entrants)
            dialog.editor->structurePanel->setEntrants(run.entrants);
        MessageDialogDriver::Answers answers(run.answers);
        bool stillOpen = false;
        // ShowModal blocks, so the clicks are queued first and run inside its event loop. The
        // captured locals outlive the call because ShowModal returns before they go out of scope.
        wxTheApp->CallAfter([&] {
            MessageDialogDriver::click(&dialog, wxID_OK);
            stillOpen = dialog.IsModal();
            // If OK was refused, Cancel has to end the modal loop, or ShowModal would not return.
            // That is why a refused run ends with wxID_CANCEL.
            if (stillOpen)
                MessageDialogDriver::click(&dialog, wxID_CANCEL);
        });
        const int result = dialog.ShowModal();
        EXPECT_EQ(answers.boxes.size(), run.boxes);
        if (run.closedWith)
        {
            EXPECT_FALSE(stillOpen);
            EXPECT_EQ(result, run.closedWith);
        }
        else
        {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(result, wxID_CANCEL);
        }
        EXPECT_EQ(userFileText(), kUser); // nothing was saved
    }
}
