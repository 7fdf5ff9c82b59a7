// The quick-filter dialogs under the test display, with message boxes answered through
// the message-box hook and file dialogs through their seam: the proposed name and the
// overwrite question of the save dialog, and the editor's list, view, rename, delete,
// import (with its reports and the confirmation of literal SQL), export and download
// link, and the import the File menu runs through the hook the program installs.
#include <gtest/gtest.h>

#include <wx/hyperlink.h>
#include <wx/radiobut.h>

#include "FilterDialogsFixture.h"
#include "QuickFilterFiles.h"
#include "Filters/Panels/FilterPanelsServices.h"
#include "Filters/Panels/wdQuickFiltersEdit.h"
#include "Filters/Panels/wdQuickFiltersSave.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/MainMenuFixture.h"
#include "Gui/WindowDialogUserInput.h"

using namespace FilterPanelsTest;
using namespace FilterDialogsTest;
using namespace QuickFilterFiles;

namespace
{
// The tests fill the FilterManager with quick filters, drive the save dialog or the editor, and
// check the list, the message boxes and the store. Here a list becomes one string, its first
// column joined by "|". ScriptedBoxes and ScriptedFileDialogs record each request and answer from
// values set beforehand, so they must exist before the action that asks. Files for import are
// written to a temporary folder in the scrambled exchange format. The last test leaves the dialogs
// aside and runs the import from the File menu of a main window, before and after the hooks are
// installed.
std::string rows(vnReportCtrl* list)
{
    std::string out;
    for (int row = 0; row < list->getRowCount(); ++row)
        out += (out.empty() ? "" : "|") + utf8(list->getDataIndex(row, 0));
    return out;
}
} // namespace

class GuiQuickFilterDialogs : public FilterDialogsFixture
{
protected:
    // The section is where the quick filter is listed. A filter for another section must also be
    // built for it, as single("T", "Tournament") is.
    void store(const wxString& name, const Filter& filter, const wxString& section = "Cash")
    {
        FilterManager::inst()->setQuickFilter(section, name, filter);
    }

    // The line is the section, a semicolon, the name, a tab and the saved filter, for example
    // "Cash;Preflop", a tab and the filter text. EXPECT is used because an ASSERT cannot stand in
    // a function that returns a value.
    wxString exchangeFile(const wxString& name, const wxString& line)
    {
        const wxString path = m_files.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, scrambled("QUICKFILTER:" + line + "\n")));
        return path;
    }

    // Shown without a modal loop, so that the test can call the dialog directly. The caller must
    // Destroy it.
    wdQuickFiltersEdit* editor(const wxString& section = "Cash")
    {
        auto* dialog = new wdQuickFiltersEdit(m_frame, section);
        dialog->Show();
        pumpEvents(30);
        return dialog;
    }

    // Hands the event straight to the dialog, without going through the button, so it does not
    // matter whether the button is enabled. The handler runs inside this call, including a prompt
    // it opens, so a driver or a scripted answer must be ready before.
    static void press(wxWindow* dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    // A member, so the files stay in place for the whole test, also while a dialog reads them.
    TestSupport::TempDir m_files;
};

TEST_F(GuiQuickFilterDialogs, SaveDialogProposesTheNextNumberAndListsTheSectionSorted)
{
    {
        // This dialog lives in a block of its own and is gone before quick filters are stored; the
        // second one below is built over the filled section.
        wdQuickFiltersSave dialog(m_frame, "Cash");
        EXPECT_EQ("Save Quick Filter", utf8(dialog.GetTitle()));
        EXPECT_FALSE(dialog.getOverwriteChoice()->IsEnabled()) << "nothing to overwrite";
        EXPECT_TRUE(dialog.getNewChoice()->GetValue());
        EXPECT_FALSE(dialog.getList()->IsEnabled());
        EXPECT_EQ("Quick Filter #1", utf8(dialog.getNameBox()->GetValue()));
    }
    store("beta", single("B"));
    store("Alpha", single("A"));
    store("Zed", single("Z"));
    // Must not show in the Cash dialog, neither in the list nor in the proposed number.
    store("Other section", single("T", "Tournament"), "Tournament");
    wdQuickFiltersSave dialog(m_frame, "Cash");
    pumpEvents(20);
    EXPECT_TRUE(dialog.getOverwriteChoice()->IsEnabled());
    // Capital Z comes before small b by code point, so "Zed" stands ahead of "beta".
    EXPECT_EQ("Alpha|Zed|beta", rows(dialog.getList())) << "code-point order, this section only";
    EXPECT_EQ(0, dialog.getList()->getActiveRow());
    // The proposal is one more than the section's count: three Cash filters give #4. Counting the
    // Tournament one as well would give #5.
    EXPECT_EQ("Quick Filter #4", utf8(dialog.getNameBox()->GetValue()));
    long from = 0, to = 0;
    dialog.getNameBox()->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    // "Quick Filter #4" has 15 characters, so the whole text is selected.
    EXPECT_EQ(15, to) << "typing replaces the proposal";

    // Overwriting takes the list's row.
    dialog.getOverwriteChoice()->SetValue(true);
    // SetValue on a radio button sends no event, so the event a user's click would cause is built
    // and sent by hand.
    wxCommandEvent radio(wxEVT_RADIOBUTTON, dialog.getOverwriteChoice()->GetId());
    radio.SetEventObject(dialog.getOverwriteChoice());
    dialog.GetEventHandler()->ProcessEvent(radio);
    EXPECT_TRUE(dialog.getList()->IsEnabled());
    EXPECT_FALSE(dialog.getNameBox()->IsEnabled());
    // The name now comes from the active row 0, although the name box still holds the proposal.
    EXPECT_EQ("Alpha", utf8(dialog.getChosenName()));
}

TEST_F(GuiQuickFilterDialogs, ATakenNameIsStoredOnlyAfterTheUserAgreesToOverwrite)
{
    store("Taken", single("A"));
    auto* dialog = new wdQuickFiltersSave(m_frame, "Cash");
    dialog->getNameBox()->SetValue("Taken");
    ScriptedBoxes boxes;
    // The answers are used in order: the first OK meets No, the second meets Yes.
    boxes.answers = {wxNO, wxYES};
    bool stillOpenAfterNo = false;
    std::string textAfterNo;
    // Both steps run within the single ShowModal call below. The second is reached with the dialog
    // still open after No, and it notes the state before pressing OK again.
    OnModalDialog<wdQuickFiltersSave> driver({[](wdQuickFiltersSave* d) { return pressButton(d, wxID_OK); },
                                              [&](wdQuickFiltersSave* d) {
                                                  stillOpenAfterNo = d->IsModal();
                                                  textAfterNo = utf8(d->getNameBox()->GetValue());
                                                  return pressButton(d, wxID_OK);
                                              }});
    EXPECT_EQ(wxID_OK, dialog->ShowModal());
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(stillOpenAfterNo) << "No keeps the dialog open";
    EXPECT_EQ("Taken", textAfterNo);
    ASSERT_EQ(2u, boxes.boxes.size());
    EXPECT_EQ("'Taken' is the name of an existing Quick Filter.\n\nDo you want to overwrite this existing filter?",
              utf8(boxes.boxes[0].message));
    EXPECT_EQ("Overwrite Existing?", utf8(boxes.boxes[0].caption));
    EXPECT_EQ(wxYES_NO | wxICON_QUESTION, boxes.boxes[0].style);
    // The chosen name is read after the modal loop has ended but before Destroy, while the dialog
    // object still exists.
    EXPECT_EQ("Taken", utf8(dialog->getChosenName()));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, NamesThatTheFileCannotHoldAreRefused)
{
    // The editor's rename needs a row to work on; this one must also be unchanged after each
    // refusal.
    store("A", single("First"));
    struct Case
    {
        const char* what;
        wxString name;
        const char* message;
    };
    // In the exchange line a tab ends the name and a line break ends the entry, so a name with
    // either could not be read back.
    const Case cases[] = {
        {"empty", "", "Please enter a name for the quick filter."},
        {"a tab", "Left\tRight", "A quick filter's name cannot contain tabs or line breaks."},
        {"a line feed", "Two\nLines", "A quick filter's name cannot contain tabs or line breaks."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            // The block ends the first ScriptedBoxes before the second one below is made, so the
            // counts of the two dialogs stay apart.
            wdQuickFiltersSave dialog(m_frame, "Cash");
            dialog.getNameBox()->SetValue(c.name);
            ScriptedBoxes boxes;
            // The check is called directly, without showing the dialog; false means that OK would
            // not close it.
            EXPECT_FALSE(dialog.permitOkay()) << "the dialog stays open";
            ASSERT_EQ(1u, boxes.boxes.size());
            EXPECT_EQ(c.message, utf8(boxes.boxes[0].message));
            EXPECT_EQ("Invalid Quick Filter Name", utf8(boxes.boxes[0].caption));
        }
        if (c.name.empty())
            continue; // an empty answer to the rename prompt is its Cancel
        wdQuickFiltersEdit* dialog = editor();
        ScriptedBoxes boxes;
        OnModalDialog<WindowDialogUserInput> typist({[&c](WindowDialogUserInput* input) {
            input->getTextField()->SetValue(c.name);
            return pressButton(input, wxID_OK);
        }});
        // This id opens the rename prompt, and the typist above answers it before the call
        // returns.
        press(dialog, 11798);
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(c.message, utf8(boxes.boxes[0].message));
        EXPECT_EQ("A", rows(dialog->getList())) << "nothing renamed";
        dialog->Destroy();
    }
}

TEST_F(GuiQuickFilterDialogs, EditorListsTheSectionShowsTheSelectionAndNeedsARowForItsButtons)
{
    {
        wdQuickFiltersEdit* empty = editor();
        EXPECT_EQ("Edit Quick Filters", utf8(empty->GetTitle()));
        // With no quick filter in the section there is no active row, and the name is empty rather
        // than that of an earlier choice.
        EXPECT_EQ(-1, empty->getList()->getActiveRow());
        EXPECT_EQ("", utf8(empty->getFilterName()));
        // These three buttons act on the selected quick filter, so they are off without a row. The
        // fourth, checked below, needs none.
        for (int id : {11798, 11799, 11801})
            EXPECT_FALSE(buttonEnabled(empty, id)) << id;
        EXPECT_TRUE(buttonEnabled(empty, 11800));
        empty->Destroy();
    }
    store("B", single("Second"));
    store("A", single("First"));
    wdQuickFiltersEdit* dialog = editor();
    EXPECT_EQ("A|B", rows(dialog->getList()));
    EXPECT_EQ("A", utf8(dialog->getFilterName()));
    EXPECT_EQ(utf8(single("First").getFilterList(false)), utf8(dialog->getView()->GetValue()));
    for (int id : {11798, 11799, 11801})
        EXPECT_TRUE(buttonEnabled(dialog, id)) << id;
    dialog->getList()->setActiveRow(1, true, false, false);
    // The name and the view are read after some pumping, so that the change of row has time to
    // reach them.
    pumpEvents(30);
    EXPECT_EQ("B", utf8(dialog->getFilterName()));
    EXPECT_EQ(utf8(single("Second").getFilterList(false)), utf8(dialog->getView()->GetValue()));

    // The link leads to the maker's quick filters, on the web site of the settings.
    std::vector<wxString> opened;
    // The hook records the address instead of opening a browser. It captures a local by reference,
    // so the previous hook is put back before the first ASSERT, which could leave the test early.
    CoreHooks::OpenUrlFn previous = CoreHooks::setOpenUrl([&opened](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    wxHyperlinkEvent link(dialog, wxID_ANY, wdQuickFiltersEdit::downloadAddress());
    dialog->GetEventHandler()->ProcessEvent(link);
    CoreHooks::setOpenUrl(previous);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ("https://www.velvane.com/custom/quick-filters", utf8(opened[0]));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, RenameOntoAnExistingNameAsksAndReplacesIt)
{
    store("A", single("First"));
    store("B", single("Second"));
    wdQuickFiltersEdit* dialog = editor();
    ScriptedBoxes boxes;
    boxes.answers = {wxYES};
    std::string prompt;
    OnModalDialog<WindowDialogUserInput> typist({[&prompt](WindowDialogUserInput* input) {
        // The title and the text proposed are noted before the text is replaced, to show that the
        // prompt starts from the current name.
        prompt = utf8(input->GetTitle()) + ": " + utf8(input->getTextField()->GetValue());
        input->getTextField()->SetValue("B");
        return pressButton(input, wxID_OK);
    }});
    press(dialog, 11798);
    EXPECT_TRUE(typist.done());
    EXPECT_EQ("Rename Quick Filter: A", prompt);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Overwrite Existing?", utf8(boxes.boxes[0].caption));
    // One row is left: the name A is gone, and what was stored under B has been replaced.
    EXPECT_EQ("B", rows(dialog->getList()));
    EXPECT_EQ("B", utf8(dialog->getFilterName()));
    EXPECT_EQ(utf8(single("First").save()), utf8(FilterManager::inst()->getQuickFilter("Cash", "B")))
        << "B holds A's filter";

    // A cancelled prompt changes nothing.
    OnModalDialog<WindowDialogUserInput> cancel({[](WindowDialogUserInput* input) {
        return pressButton(input, wxID_CANCEL);
    }});
    press(dialog, 11798);
    EXPECT_EQ("B", rows(dialog->getList()));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, DeleteAsksFirst)
{
    store("Gone", single("A"));
    store("Kept", single("B"));
    wdQuickFiltersEdit* dialog = editor();
    ScriptedBoxes boxes;
    // The first press is answered with No and leaves both rows; the second, answered with Yes,
    // removes the active row "Gone".
    boxes.answers = {wxNO, wxYES};
    press(dialog, 11799);
    EXPECT_EQ("Gone|Kept", rows(dialog->getList()));
    press(dialog, 11799);
    EXPECT_EQ("Kept", rows(dialog->getList()));
    EXPECT_FALSE(FilterManager::inst()->hasQuickFilter("Cash", "Gone"));
    ASSERT_EQ(2u, boxes.boxes.size());
    EXPECT_EQ("Please confirm that you want to delete the quick filter:\n\n'Gone'\n\nThere is no way to recover a "
              "deleted quick filter.",
              utf8(boxes.boxes[0].message));
    EXPECT_EQ("Confirm Delete", utf8(boxes.boxes[0].caption));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, ImportReportsByTheFilesChosenAndShowsEachFailure)
{
    const wxString cash = exchangeFile("cash.vn4qf", "Cash;Preflop\t" + single("A").save());
    const wxString tourney = exchangeFile("tourney.vn4qf", "Tournament;Late\t" + single("T", "Tournament").save());
    const wxString broken = m_files.file("broken.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(broken, "not a quick filter"));
    // Holds the name that the Cash file brings, so the import has to find a free one: "Preflop 1"
    // in the first case and "Preflop 2" in the third.
    store("Preflop", single("Old"));

    wdQuickFiltersEdit* dialog = editor();
    // Kept outside the loop, so its requests pile up over the cases, while each case gets message
    // boxes of its own.
    ScriptedFileDialogs files;
    struct Case
    {
        const char* what;
        std::vector<wxString> chosen;
        int imported;
        std::vector<std::string> boxes;
    };
    // The order of the cases matters, since the names given depend on what earlier cases have
    // stored. In the third, the failing file stands in the middle to show that the files after it
    // are still imported.
    const Case cases[] = {
        {"one file of this section", {cash}, 1, {"Successfully imported quick filter:\n\nPreflop 1"}},
        {"one file of the other section",
         {tourney},
         1,
         {"Successfully imported quick filter:\n\nTournament - Late\n\nIt will be available in the Tournament "
          "filters."}},
        {"three files, one failing",
         {cash, broken, tourney},
         2,
         {"Invalid quick filter file.", "Successfully imported 2 quick filters."}},
        {"cancelled", {}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedBoxes boxes;
        files.answer = c.chosen;
        EXPECT_EQ(c.imported, dialog->doImport());
        std::vector<std::string> shown;
        for (const CoreHooks::MessageDialogRequest& box : boxes.boxes)
            shown.push_back(utf8(box.message));
        EXPECT_EQ(c.boxes, shown);
        // Two boxes appear in the failing case alone: first the error for the broken file, then
        // the summary.
        if (boxes.boxes.size() == 2)
        {
            EXPECT_EQ("Unable to Import Quick Filter", utf8(boxes.boxes[0].caption));
            EXPECT_EQ(wxOK | wxICON_ERROR, boxes.boxes[0].style);
        }
        // The report of success comes last, after any errors. The cancelled case shows no box at
        // all.
        if (!boxes.boxes.empty())
        {
            EXPECT_EQ("Quick Filter Imported", utf8(boxes.boxes.back().caption));
            EXPECT_EQ(wxOK | wxICON_INFORMATION, boxes.boxes.back().style);
        }
    }
    EXPECT_EQ("Preflop|Preflop 1|Preflop 2", rows(dialog->getList())) << "the Cash list, Tournament apart";
    ASSERT_FALSE(files.requests.empty());
    EXPECT_EQ("VN4 Quick Filter Files (*.vn4qf)|*.vn4qf|All Files (*.*)|*.*", utf8(files.requests[0].wildcard));
    EXPECT_EQ("Choose Files to Import", utf8(files.requests[0].title));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, ImportedSqlConditionsAreShownAndStoredOnlyOnYes)
{
    Filter literal("Cash");
    // The condition is literal SQL rather than the name of a filter, which is what makes the
    // import ask first.
    literal.appendFilter("@hand_summary.amt_pot > 1000", Array<wxString>(), "Huge pots");
    const wxString path = exchangeFile("sql.vn4qf", "Cash;Huge\t" + literal.save());
    wdQuickFiltersEdit* dialog = editor();
    ScriptedFileDialogs files;
    files.answer = {path};
    {
        // The refusal has its own block, so that its boxes are gone before the second import is
        // scripted and counted.
        ScriptedBoxes boxes;
        boxes.answers = {wxNO};
        EXPECT_EQ(0, dialog->doImport());
        ASSERT_EQ(1u, boxes.boxes.size()) << "the question only: a refusal is no error";
        EXPECT_EQ("Confirm Quick Filter Import", utf8(boxes.boxes[0].caption));
        EXPECT_TRUE(boxes.boxes[0].message.Contains("hand_summary.amt_pot > 1000"));
        EXPECT_TRUE(boxes.boxes[0].style & wxYES_NO);
        EXPECT_FALSE(FilterManager::inst()->hasQuickFilter("Cash", "Huge"));
    }
    ScriptedBoxes boxes;
    boxes.answers = {wxYES};
    // The same file again. The refusal stored nothing, so the name is still free and stays "Huge"
    // without a number.
    EXPECT_EQ(1, dialog->doImport());
    EXPECT_TRUE(FilterManager::inst()->hasQuickFilter("Cash", "Huge"));
    // The first box is the question and the second the report.
    ASSERT_EQ(2u, boxes.boxes.size());
    EXPECT_EQ("Successfully imported quick filter:\n\nHuge", utf8(boxes.boxes[1].message));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, ExportSuggestsTheNameAndReportsOnlyFailures)
{
    store("My Filter", single("A"));
    wdQuickFiltersEdit* dialog = editor();
    ScriptedFileDialogs files;
    ScriptedBoxes boxes;
    const wxString target = m_files.file("out.vn4qf");
    files.answer = {target};
    press(dialog, 11801);
    ASSERT_EQ(1u, files.requests.size());
    // The suggestion is the quick filter's name with the file extension added.
    EXPECT_EQ("My Filter.vn4qf", utf8(files.requests[0].defaultFile));
    EXPECT_EQ("Choose File to Save", utf8(files.requests[0].title));
    EXPECT_TRUE(wxFileExists(target));
    EXPECT_TRUE(boxes.boxes.empty());

    // The folder does not exist, so the file cannot be opened for writing. The export that worked
    // showed no box, so the one counted below belongs to this failure.
    files.answer = {m_files.file("no/such/folder/out.vn4qf")};
    press(dialog, 11801);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Unable to export 'Cash' quick filter 'My Filter'.  Reason: Unable to open file for writing.",
              utf8(boxes.boxes[0].message));
    EXPECT_EQ("Unable to Export Quick Filter", utf8(boxes.boxes[0].caption));
    dialog->Destroy();
}

TEST_F(GuiQuickFilterDialogs, TheFileMenuImportAlwaysNamesTheSection)
{
    ScriptedFileDialogs files;
    ScriptedBoxes boxes;
    files.answer = {exchangeFile("cash.vn4qf", "Cash;Menu\t" + single("A").save())};
    // Called without an open editor. The user sees no section here, so the report names it, "Cash
    // - Menu", where the editor for Cash gives just the name.
    EXPECT_EQ(1, wdQuickFiltersEdit::importQuickFilters());
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Successfully imported quick filter:\n\nCash - Menu\n\nIt will be available in the Cash filters.",
              utf8(boxes.boxes[0].message));
    EXPECT_TRUE(FilterManager::inst()->hasQuickFilter("Cash", "Menu"));
    // A window may be destroyed on a later turn of the event loop, so events are pumped before the
    // top-level windows are searched for a leftover editor.
    pumpEvents(20);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(nullptr, dynamic_cast<wdQuickFiltersEdit*>(window)) << "the editor is gone";
}

// The File menu of a real main window, with the hooks the program installs at start.
class GuiQuickFilterMenu : public MainMenuFixture
{
};

TEST_F(GuiQuickFilterMenu, FileImportQuickFilterRunsTheEditorsImport)
{
    // Run before install, when the menu command has nothing to call and just writes a line to the
    // log. The order of the two halves cannot be swapped.
    command(MainMenuId::FileImportQuickFilter);
    EXPECT_TRUE(loggedLine("Quick filter import not available")) << "without the filter panels";

    FilterPanelsServices::install();
    TestSupport::TempDir files;
    const wxString path = files.file("t.vn4qf");
    // The file is written out in full here because this fixture has no exchangeFile helper.
    ASSERT_TRUE(TestSupport::writeFile(path, scrambled("QUICKFILTER:Tournament;From Menu\t" +
                                                       single("T", "Tournament").save() + "\n")));
    ScriptedFileDialogs dialogs;
    dialogs.answer = {path};
    ScriptedBoxes boxes;
    // The same command as above now reaches the editor's import through the installed hook.
    command(MainMenuId::FileImportQuickFilter);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Successfully imported quick filter:\n\nTournament - From Menu\n\nIt will be available in the "
              "Tournament filters.",
              utf8(boxes.boxes[0].message));
    EXPECT_TRUE(FilterManager::inst()->hasQuickFilter("Tournament", "From Menu"));
    // The store is shared through inst, so the imported quick filter is taken out again and does
    // not turn up in another test.
    FilterManager::inst()->removeQuickFilter("Tournament", "From Menu");
}
