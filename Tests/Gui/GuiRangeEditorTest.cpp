/*
 * Drives the range editor dialog through its methods, controls and events, then checks the grid,
 * the model being edited, the files and the stored list of models. The editor keeps a snapshot,
 * the saved state, beside a working model, the edited one, and many checks compare the two. The
 * default model is locked, so tests that edit first duplicate it and save the copy. answer() sets
 * the replies to message boxes and starts the record that boxes() returns afresh. The menu fixture
 * at the end points the application directory at the source tree and puts it back afterwards.
 */
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Gui/Ranges/RMEHoleCardToggleButton.h"
#include "Gui/Ranges/wdHandRangeEditor.h"
#include "Gui/WindowMainMenuIds.h"
#include "HandHistory/Evaluation/Hand.h"
#include "MainMenuFixture.h"
#include "RangesGuiFixture.h"

namespace
{
// Converts to std::string, which gtest compares with plain literals and prints readably when a
// check fails.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
} // namespace

class GuiRangeEditor : public RangesGuiFixture
{
protected:
    // An editor showing an unlocked, saved copy of the default model.
    std::unique_ptr<wdHandRangeEditor> editorOnCopy()
    {
        // Handed back as a unique_ptr, so the dialog is destroyed when the calling test ends.
        auto editor = std::make_unique<wdHandRangeEditor>(m_frame, 0, 0);
        // EXPECT is used because an ASSERT can only return from a function whose result is void.
        EXPECT_TRUE(editor->isReady());
        editor->duplicateModel();
        // A fresh duplicate counts as modified until it is saved, so without this save a test
        // could not start from isModified() being false.
        EXPECT_TRUE(editor->saveModel());
        return editor;
    }
    // Counts the pressed cells themselves, so it tells what the grid shows and not what the
    // sliders or text fields say.
    static int selected(wdHandRangeEditor& editor)
    {
        int count = 0;
        for (RMEHoleCardToggleButton* cell : editor.getCells())
            count += cell->GetValue() ? 1 : 0;
        return count;
    }
};

TEST_F(GuiRangeEditor, SelectsByPercentage)
{
    wdHandRangeEditor editor(m_frame, 0, 0);
    ASSERT_TRUE(editor.isReady());
    EXPECT_EQ("Sklansky-Karlson", utf8(editor.getWorking().getName()));
    EXPECT_TRUE(editor.getLockBox()->GetValue());
    EXPECT_FALSE(editor.getLockBox()->IsEnabled()) << "a model of the install folder";
    EXPECT_FALSE(editor.getUndo()->IsEnabled());
    EXPECT_TRUE(utf8(editor.getStatus()->GetLabel()).find("can not be edited") != std::string::npos);
    // A cell shows the hand, a line break and the percentage with one decimal: AA is 6 of 1326
    // starting hands, 0.45 percent, shown as 0.5.
    EXPECT_EQ("AA\n0.5", utf8(editor.getCells()[0]->GetLabel()));

    // A hand exactly at the include is in.
    const double at = editor.getWorking().getPct(Hand::getHandIndex("AJo"));
    // The include is set to AJo's own percentage, so a comparison with "less than" in place of "at
    // most" would lose exactly this hand.
    editor.setRange(at, 0, true, true);
    EXPECT_TRUE(editor.getCells()[Hand::getHandIndex("AJo")]->GetValue());
    // Rebuilds the rule for all 169 cells: with an exclude of 0, a cell is pressed exactly when
    // its percentage is at most the include. The index is printed for a cell that differs.
    for (int i = 0; i < 169; ++i)
        EXPECT_EQ(editor.getWorking().getPct(i) <= at, editor.getCells()[i]->GetValue()) << i;

    // The include slider dragged below the exclude snaps back and leaves the grid.
    editor.moveIncludeSlider(10);
    // The band now runs from 5 to 10, so an include of 3 would fall below the exclude.
    editor.moveExcludeSlider(5);
    const int before = selected(editor);
    editor.moveIncludeSlider(3);
    EXPECT_EQ(5, editor.getIncludeSlider()->GetValue());
    EXPECT_EQ(before, selected(editor));
    // After the snap the include slider reads 5, not the 10 it had before, so 50 is cut to 5.
    editor.moveExcludeSlider(50);
    EXPECT_EQ(5, editor.getExcludeSlider()->GetValue()) << "the exclude stops at the include";

    // An exclude typed above the include is put back.
    editor.moveExcludeSlider(0);
    // SetValue on a text control sends the change event, so each of these lines runs the editor's
    // handler as typing would. With 10 as the include, an exclude of 2 is taken; 20 is above it
    // and the field returns to 2.
    editor.getIncludeText()->SetValue("10");
    editor.getExcludeText()->SetValue("2");
    EXPECT_EQ("2", utf8(editor.getExcludeText()->GetValue()));
    editor.getExcludeText()->SetValue("20");
    EXPECT_EQ("2", utf8(editor.getExcludeText()->GetValue()));
    // An include typed below the exclude is taken and selects nothing.
    editor.getExcludeText()->SetValue("10");
    editor.getIncludeText()->SetValue("5");
    EXPECT_EQ(0, selected(editor));
}

TEST_F(GuiRangeEditor, AdjustSelectedUndoAndTheSavePrompt)
{
    auto editor = editorOnCopy();
    EXPECT_FALSE(editor->isModified());
    EXPECT_FALSE(editor->getWorking().getLock()) << "a duplicate starts unlocked";
    EXPECT_TRUE(editor->getAdjustSlider()->IsEnabled());

    // "AA" (rank 0) and "32o" (rank 168) together cannot move.
    const int aa = 0, deuces = Hand::getHandIndex("32o"), kk = Hand::getHandIndex("KK");
    // Empties the grid, so that the hands pressed below are the whole selection.
    editor->setRange(0, 0, true, true);
    editor->getCells()[aa]->SetValue(true);
    editor->getCells()[deuces]->SetValue(true);
    const int deucesRank = editor->getSnapshot().getRank(deuces);
    ASSERT_EQ(168, deucesRank);
    // The selected hands move together by one offset, and ranks run from 0 to 168. AA at 0 blocks
    // the way up and 32o at 168 blocks the way down, so both keep their ranks whatever target is
    // asked for.
    editor->moveAdjustSlider(150);
    EXPECT_EQ(editor->getSnapshot().getRank(aa), editor->getWorking().getRank(aa));
    EXPECT_EQ(deucesRank, editor->getWorking().getRank(deuces));
    EXPECT_TRUE(editor->isModified()) << "modified even without a move";

    // One hand moved twice by the same offset moves once.
    editor->getCells()[aa]->SetValue(false);
    editor->getCells()[deuces]->SetValue(false);
    editor->getCells()[kk]->SetValue(true);
    const int kkRank = editor->getSnapshot().getRank(kk);
    // The slider names a target rank, and the offset is counted from the snapshot, not from where
    // the hand stands now. A hand saved at rank 1 would be sent to 8 by both calls; counting from
    // the working rank would push it to 15 the second time.
    editor->moveAdjustSlider(kkRank + 7);
    EXPECT_EQ(kkRank + 7, editor->getWorking().getRank(kk));
    EXPECT_EQ(7, editor->getLastAdjustOffset());
    editor->moveAdjustSlider(kkRank + 7);
    EXPECT_EQ(kkRank + 7, editor->getWorking().getRank(kk));
    // The label must be rebuilt after a move, because the percentage depends on the rank.
    EXPECT_EQ(utf8(wxString::Format("KK\n%.01f", editor->getWorking().getPct(kk))),
              utf8(editor->getCells()[kk]->GetLabel()));

    // Undo brings the saved ranks back; the model still counts as changed.
    wxCommandEvent undo(wxEVT_BUTTON, wdHandRangeEditor::ID_UNDO);
    // Sent as a button event through the dialog, so the wiring of the Undo identifier is tested
    // along with its effect.
    editor->GetEventHandler()->ProcessEvent(undo);
    EXPECT_EQ(kkRank, editor->getWorking().getRank(kk));
    EXPECT_TRUE(editor->isModified());

    // Duplicating copies the saved state.
    editor->getCells()[kk]->SetValue(true);
    // Leaves an unsaved change of 3 ranks, which the duplicate below must not carry over.
    editor->moveAdjustSlider(kkRank + 3);
    // The name is built from the saved one, so copying the copy gives "Sklansky-Karlson COPY
    // COPY".
    const wxString copyName = editor->getSnapshot().getName() + " COPY";
    // Cancel is the button that discards the changes, so KK in the new copy is back at kkRank and
    // not at kkRank + 3.
    answer({wxCANCEL});
    editor->duplicateModel();
    EXPECT_EQ(utf8(copyName), utf8(editor->getWorking().getName()));
    EXPECT_EQ(kkRank, editor->getWorking().getRank(kk));
    EXPECT_FALSE(editor->getWorking().getLock());
    // The new copy has not been saved yet, so it counts as modified before any edit; the OK prompt
    // below relies on this.
    EXPECT_TRUE(editor->isModified());
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ("Editted model not saved", utf8(boxes()[0].caption));
    EXPECT_EQ("Yes, save changes", utf8(boxes()[0].okCaption));
    EXPECT_EQ("No, discard changes.", utf8(boxes()[0].cancelCaption));

    // OK asks to save; Yes writes the copy to the user folder.
    answer({wxOK});
    // The callback runs while the dialog is modal and presses OK, which ends the loop and gives
    // the return code.
    const int end = runModal<wdHandRangeEditor>(*editor, [](wdHandRangeEditor& e) { press(&e, wxID_OK); });
    EXPECT_EQ(wxID_OK, end);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ(utf8("Would you like to save your changes to " + copyName + "?"), utf8(boxes()[0].message));
    // The first argument of getFile chooses the folder: true for the user folder, false for the
    // install folder.
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, copyName)));
}

TEST_F(GuiRangeEditor, LockedAndUsedModelsKeepTheirNames)
{
    wdHandRangeEditor editor(m_frame, 0, 0);
    ASSERT_TRUE(editor.isReady());
    const int models = RangeModelManager::g_inst.getNumModels();
    // The current model is the locked default, so both calls must stop at a message and leave the
    // number of models as it was.
    editor.deleteModel();
    editor.renameModel("Other");
    EXPECT_EQ((std::vector<wxString>{"This model is locked. It can not be removed.",
                                     "This model is locked. It can not be renamed."}),
              boxTexts());
    EXPECT_EQ(models, RangeModelManager::g_inst.getNumModels());
    editor.colorChanged(*wxBLUE);
    EXPECT_EQ("This model is locked. It can not be altered.", utf8(boxes().back().message));
    EXPECT_FALSE(editor.isModified());

    // The copy is unlocked, so the refusals below can only come from its being in use and not from
    // the lock.
    editor.duplicateModel();
    ASSERT_TRUE(editor.saveModel());
    const int copy = editor.getCurrent();
    // Installs a callback that names the opponent models using a given range model, and keeps the
    // one it replaces. Only the copy's index reports users; other indexes get an empty list.
    auto previous = RangeModelManager::setModelUsers([copy](int index) {
        Array<wxString> users;
        if (index == copy)
        {
            users.add("Tight");
            users.add("Loose");
        }
        return users;
    });
    // Drops the messages about the lock, so the comparison below sees just the next two.
    boxes().clear();
    editor.deleteModel();
    editor.renameModel("Other");
    EXPECT_EQ((std::vector<wxString>{
                  "This model can not be deleted because it is used in the following Opponent Models:Tight, Loose",
                  "This model can not be renamed because it is used in the following Opponent Models:Tight, Loose"}),
              boxTexts());
    // The callback outlives the editor, so it is put back here; left in place it would still block
    // the renames and the deletion below.
    RangeModelManager::setModelUsers(previous);

    // Renaming: to another model's name is refused, to a path is refused, then done.
    boxes().clear();
    editor.renameModel("Hand Vs 3 Randoms");
    editor.renameModel("../outside");
    EXPECT_EQ("This model name already exists.", utf8(boxTexts()[0]));
    EXPECT_TRUE(boxTexts()[1].StartsWith("This model name can not be used"));
    // Taken as a copy before the rename, because the old name is needed afterwards to check that
    // its file is gone.
    const wxString oldName = editor.getWorking().getName();
    editor.renameModel("Renamed");
    EXPECT_EQ("Renamed", utf8(RangeModelManager::g_inst.getName(copy)));
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, "Renamed")));
    EXPECT_FALSE(wxFileName::FileExists(RangeModelManager::getFile(true, oldName)));
    // The stored list of names must follow the rename too, as it is kept apart from the model
    // files.
    EXPECT_TRUE(Options::getString("HandRange", "Models", "").Contains("Renamed"));

    // Deleting asks, then removes the model and its file.
    answer({wxOK});
    editor.deleteModel();
    EXPECT_EQ(-1, RangeModelManager::g_inst.findIndexByName("Renamed"));
    EXPECT_FALSE(wxFileName::FileExists(RangeModelManager::getFile(true, "Renamed")));
    // With the current model gone the editor falls back to the first one.
    EXPECT_EQ(0, editor.getCurrent());
}

TEST_F(GuiRangeEditor, ImportExportAndFailedSaves)
{
    auto editor = editorOnCopy();
    const wxString copyName = editor->getWorking().getName();
    TestSupport::TempDir outside;

    // A file name already present in either folder.
    wxCopyFile(RangeModelManager::getFile(true, copyName), outside.file(copyName + ".xml"));
    // The name is looked up in both folders, and the message tells which one already holds it.
    editor->importModel(outside.file(copyName + ".xml"));
    wxCopyFile(RangeModelManager::getFile(false, "Sklansky-Karlson"), outside.file("Sklansky-Karlson.xml"));
    editor->importModel(outside.file("Sklansky-Karlson.xml"));
    EXPECT_EQ((std::vector<wxString>{"A model with this name already exists in the user directory.",
                                     "A model with this name already exists in the install directory."}),
              boxTexts());

    // A model whose name would leave the model folder.
    std::vector<int> ranks(169);
    // Hand i gets rank i, so each rank from 0 to 168 occurs once. The ranks are therefore valid,
    // and a refusal below can only be due to the name.
    for (int i = 0; i < 169; ++i)
        ranks[i] = i;
    // The file has a harmless name; the path is in the model name stored inside it, which is what
    // an import uses to name its target.
    ASSERT_TRUE(RangeModel::save(outside.file("evil.xml"), "../../evil", *wxRED, false, ranks.data()));
    boxes().clear();
    const int models = RangeModelManager::g_inst.getNumModels();
    editor->importModel(outside.file("evil.xml"));
    ASSERT_EQ(1u, boxes().size());
    EXPECT_TRUE(boxes()[0].message.StartsWith("Import Error")) << utf8(boxes()[0].message);
    EXPECT_TRUE(boxes()[0].message.Contains("\"..\"")) << "names the reason";
    EXPECT_EQ(models, RangeModelManager::g_inst.getNumModels());
    // This is where the file would land if the model name were joined to the user folder
    // unchecked.
    EXPECT_FALSE(wxFileName::FileExists(RangeModelManager::getPath(true) + "/../../evil.xml"));

    // A good import lands in the user folder under the model's own name.
    ASSERT_TRUE(RangeModel::save(outside.file("file name.xml"), "Imported", *wxRED, false, ranks.data()));
    // File name and model name differ on purpose, to show that the target is named after the
    // model.
    editor->importModel(outside.file("file name.xml"));
    EXPECT_EQ(models + 1, RangeModelManager::g_inst.getNumModels());
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, "Imported")));
    EXPECT_TRUE(Options::getString("HandRange", "Models", "").EndsWith(";Imported"));

    // Export writes the saved state, not the unsaved changes.
    const int kk = Hand::getHandIndex("KK");
    const int kkRank = editor->getSnapshot().getRank(kk);
    editor->setRange(0, 0, true, true);
    editor->getCells()[kk]->SetValue(true);
    editor->moveAdjustSlider(kkRank + 5);
    // The working rank must really differ from the saved one, or the export check could not tell
    // the two states apart.
    ASSERT_EQ(kkRank + 5, editor->getWorking().getRank(kk));
    editor->exportModel(outside.file("exported.xml"));
    const std::string exported = TestSupport::readFile(outside.file("exported.xml"));
    EXPECT_NE(std::string::npos, exported.find("<R desc=\"KK\">" + std::to_string(kkRank) + "</R>"));

    // A save that cannot be written keeps the changes and names the file.
    const wxString folder = RangeModelManager::getPath(true);
    // With the folder moved aside and a plain file under its name, no model file can be created
    // below that path.
    ASSERT_TRUE(wxRenameFile(folder, folder + ".away"));
    ASSERT_TRUE(TestSupport::writeFile(folder, "a file in the folder's place"));
    EXPECT_FALSE(editor->saveModel());
    EXPECT_TRUE(editor->isModified());
    EXPECT_TRUE(boxes().back().message.Contains(RangeModelManager::getFile(true, copyName)));
    // The manager's model must keep the saved rank after a failed save, or memory would run ahead
    // of the disk.
    EXPECT_EQ(kkRank, RangeModelManager::g_inst.getModel(editor->getCurrent())->getRank(kk));
    wxRemoveFile(folder);
    ASSERT_TRUE(wxRenameFile(folder + ".away", folder));
    EXPECT_TRUE(editor->saveModel());
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(kkRank + 5, RangeModelManager::g_inst.getModel(editor->getCurrent())->getRank(kk));
}

// The main window's Configure > Hand Range Models opens the editor on the models of the
// data folder; a duplicate saved there lands in the user folder.
class GuiRangeEditorMenu : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before anything global is changed.
        if (IsSkipped())
            return;
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        // Drops the models held so far, so the editor reads those of the directory just set.
        RangeModelManager::g_inst.reset();
    }
    void TearDown() override
    {
        // After a skip m_previousApp was never filled, and restoring it would set an empty
        // directory.
        if (IsSkipped())
            return;
        // Undoes SetUp in reverse, so models of the source tree do not stay loaded for the next
        // test.
        RangeModelManager::g_inst.reset();
        Options::setAppDirectory(m_previousApp);
        MainMenuFixture::TearDown();
    }
    wxString m_previousApp;
};

TEST_F(GuiRangeEditorMenu, ConfigureHandRangeModelsDuplicatesAndSaves)
{
    const wxMenuItem* item = m_window->GetMenuBar()->FindItem(MainMenuId::ConfigureRangeModelEditor);
    ASSERT_NE(nullptr, item);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ("&Hand Range Models", item->GetItemLabel());
    MessageDialogDriver::Answers answers;
    bool seen = false;
    // The menu command opens a modal dialog and returns only once it is closed, so the steps
    // inside are queued beforehand and run in the dialog's own event loop. Capturing seen by
    // reference is sound because command() returns before the variable goes out of scope.
    wxTheApp->CallAfter([&seen] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* editor = dynamic_cast<wdHandRangeEditor*>(window); editor && editor->IsModal())
            {
                seen = true;
                EXPECT_EQ("Hand Range Model Editor", editor->GetTitle());
                wxCommandEvent duplicate(wxEVT_MENU, wdHandRangeEditor::ID_DUPLICATE);
                editor->GetEventHandler()->ProcessEvent(duplicate);
                wxCommandEvent save(wxEVT_MENU, wdHandRangeEditor::ID_SAVE);
                editor->GetEventHandler()->ProcessEvent(save);
                // Pressing OK is what ends the modal loop; without it command() below would not
                // return. The copy is already saved by then, so no prompt appears.
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(editor->FindWindow(wxID_OK));
                editor->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
            }
    });
    command(MainMenuId::ConfigureRangeModelEditor);
    // The checks inside the queued call are passed over when no editor is found, so this one makes
    // that case fail.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, "Sklansky-Karlson COPY")));
    // Nothing may be written to the source tree, from which the install models are read.
    EXPECT_FALSE(wxFileName::FileExists(wxString(VN_SOURCE_DIR) + "/Data/HandRange/Holdem/Models/Sklansky-Karlson COPY.xml"));
    EXPECT_EQ("Sklansky-Karlson;Hand Vs 3 Randoms;Sklansky-Karlson COPY", Options::getString("HandRange", "Models", ""));
}
