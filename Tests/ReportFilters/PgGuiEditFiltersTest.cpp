// The filter editor over the test server's database: the definitions list, the edit box's
// questions and checks, the export file and what reaches the definitions file.
#include <deque>
#include <fstream>
#include <sstream>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Filters/FilterManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/Filters/ReportDialogCommands.h"
#include "Gui/Reports/Filters/wdEditFilters.h"
#include "Gui/StatEditor/vnStatExpression.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// An expression the database check accepts, for tests that need one that can be saved.
const char* const kValid = "cash_hand_player_statistics.flg_vpip";

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string readAll(const wxString& path)
{
    std::ifstream in(utf8(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces an existing file. The stream closes on return, so the text is on disk before the dialog
// reads it.
void writeAll(const wxString& path, const std::string& text)
{
    std::ofstream out(utf8(path), std::ios::binary);
    out << text;
}

// Drives the definitions page through its controls. fill() sets the edit box, press() or a direct
// call acts on it, and the outcome is read from the list, from the process-wide FilterManager,
// from files, and from the recorded boxes and rings. The list is filled when the dialog is made,
// so a test that adds definitions to the manager afterwards calls refreshFilters() before using
// their rows.
class PgGuiEditFilters : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // Without a working base there is no frame for the dialog; the members then stay null and
        // TearDown() skips them.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Answers the questions in order (OK once they run out) and records every box.
        CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            asked.push_back(utf8(request.caption) + ": " + utf8(request.message));
            if (answers.empty())
                return wxOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The bell is shared by all dialogs of the process, so the old one is kept for TearDown()
        // to put back.
        m_previousBell = wdEditFilters::bell();
        wdEditFilters::bell() = [this] { ++rings; };
        dialog = new wdEditFilters(frame);
        // Some tests close or destroy the dialog themselves; the weak reference clears itself then
        // and prevents a second Destroy().
        m_alive = dialog;
        dialog->Show();
        GuiFixture::pumpEvents(30);
    }
    void TearDown() override
    {
        if (m_alive)
            m_alive->Destroy();
        // The deletion asked for above is only queued. Pumping events completes it before the bell
        // is restored and the base class cleans up.
        GuiFixture::pumpEvents(20);
        if (m_previousBell)
            wdEditFilters::bell() = m_previousBell;
        ReportsFixture::TearDown();
    }
    // Calls the button's handler directly and returns when it is done, including any questions it
    // asked.
    void press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(event);
        GuiFixture::pumpEvents(10);
    }
    // Fills the edit box as the user types.
    void fill(const wxString& section, const wxString& name, const wxString& expression,
              const wxString& description = wxString(), bool isProtected = false)
    {
        dialog->getSection()->SetStringSelection(section);
        dialog->getName()->SetValue(name);
        dialog->getExpression()->setExpression(expression);
        dialog->getDescription()->SetValue(description);
        dialog->getProtected()->SetValue(isProtected);
    }
    // The shown rows as "section|name" in their order, colour markup kept.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        vnReportCtrl* list = dialog->getList();
        for (int row = 0; row < list->getRowCount(); ++row)
            out.push_back(utf8(list->getDataIndex(row, wdEditFilters::COL_SECTION)) + "|" +
                          utf8(list->getDataIndex(row, wdEditFilters::COL_NAME)));
        return out;
    }
    // Compares the key columns, which hold the plain text, while the shown columns may begin with
    // colour markup. If a protected and an unprotected definition share the name, the first in
    // list order is found. Rows move when the list is sorted again, so tests ask for the row at
    // each use.
    int rowOf(const wxString& section, const wxString& name)
    {
        vnReportCtrl* list = dialog->getList();
        for (int row = 0; row < list->getRowCount(); ++row)
            if (list->getDataIndex(row, wdEditFilters::COL_SECTION_KEY) == section &&
                list->getDataIndex(row, wdEditFilters::COL_NAME_KEY) == name)
                return row;
        return -1;
    }
    // Gives a path only; the file does not exist until something writes it.
    wxString tempFile(const char* name) { return m_dir.path() + "/" + name; }

    wdEditFilters* dialog = nullptr;
    // Replies for the coming questions, first in, first out. Tests assign it anew before a step,
    // which also discards unused replies.
    std::deque<int> answers;
    std::vector<std::string> asked;
    int rings = 0;

private:
    TestSupport::TempDir m_dir;
    std::function<void()> m_previousBell;
    wxWeakRef<wdEditFilters> m_alive;
};

TEST_F(PgGuiEditFilters, ExportAndImportKeepLineBreaksAndStoredValues)
{
    FilterManager* manager = FilterManager::inst();
    // Holds a real line break, which a key file with one line per value cannot store as it is.
    const wxString expression = "cash_hand_player_statistics.flg_vpip\nAND cash_hand_player_statistics.flg_pfr";
    manager->addFilter("Cash", "two_lines", "Both", expression, 1, "a|b", false);
    dialog->refreshFilters();

    // Nothing stored under the edit box's name: the bell, and no file.
    const wxString path = tempFile("out.vn4filt");
    fill("Cash", "not_stored", kValid);
    // The export looks the definition up by the section and name in the edit box; a name that was
    // only typed has nothing to write.
    press(wdEditFilters::ID_EXPORT);
    EXPECT_EQ(rings, 1);
    EXPECT_FALSE(wxFileExists(path));

    // An existing file keeps its other keys and loses the description it held.
    writeAll(path, "[Other]\nKeep=1\n[Filter]\nDescription=old\nExtra=yes\n");
    // Same section, name and Protected state as before, so this replaces the definition. The empty
    // description is what removes the old key from the file, and the data now has a line break of
    // its own.
    manager->addFilter("Cash", "two_lines", "", expression, 1, "a\nb", false);
    // These edits are not saved. The file must show the manager's values, so the word "unsaved"
    // may not appear in it.
    fill("Cash", "two_lines", "unsaved edit", "unsaved");
    dialog->exportTo(path);
    const std::string text = readAll(path);
    EXPECT_NE(text.find("Keep=1"), std::string::npos) << text;
    EXPECT_NE(text.find("Extra=yes"), std::string::npos) << text;
    EXPECT_EQ(text.find("Description"), std::string::npos) << text;
    // The line break is written as a backslash and an n, which keeps the value on one line; the
    // import turns the pair back.
    EXPECT_NE(text.find("Expression=cash_hand_player_statistics.flg_vpip\\nAND cash_hand_player_statistics.flg_pfr"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Data=a\\nb"), std::string::npos) << text;
    EXPECT_EQ(text.find("unsaved"), std::string::npos) << text;

    // Back in: the line breaks return, the Protected box is the user's.
    answers = {wxNO};
    dialog->getProtected()->SetValue(true);
    dialog->importFrom(path);
    EXPECT_EQ(dialog->getExpression()->getExpression(), expression);
    EXPECT_EQ(dialog->getTypeData()->GetValue(), "a\nb");
    EXPECT_EQ(dialog->getName()->GetValue(), "two_lines");
    EXPECT_EQ(dialog->getType()->GetSelection(), 1);
    EXPECT_EQ(dialog->getSection()->GetStringSelection(), "Cash");
}

TEST_F(PgGuiEditFilters, ImportQuestionsMissingTypeAndFilesWithoutSection)
{
    const wxString noType = tempFile("notype.vn4filt");
    writeAll(noType, "[Filter]\nSection=Tournament\nFilter=imported\nExpression=x\\ny\n");
    // Set to something other than 0 first, so that the 0 below proves that a file without a type
    // resets the box.
    dialog->getType()->SetSelection(2);
    dialog->importFrom(noType);
    EXPECT_EQ(dialog->getType()->GetSelection(), 0);
    EXPECT_EQ(dialog->getExpression()->getExpression(), "x\ny");
    EXPECT_EQ(dialog->getSection()->GetStringSelection(), "Tournament");

    // A changed edit box asks first; Cancel still fills it from the file.
    const wxString other = tempFile("other.vn4filt");
    writeAll(other, "[Filter]\nSection=Cash\nFilter=second\nExpression=z\nType=2\n");
    asked.clear();
    answers = {wxCANCEL};
    dialog->importFrom(other);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Save Changes?: Save changes to this filter?");
    EXPECT_EQ(dialog->getName()->GetValue(), "second");
    EXPECT_EQ(dialog->getType()->GetSelection(), 2);

    // No section: refused, nothing changed.
    const wxString bad = tempFile("bad.vn4filt");
    writeAll(bad, "[Filter]\nFilter=bad\nExpression=q\n");
    asked.clear();
    dialog->importFrom(bad);
    // The edit box has unsaved content here too, yet the refusal is the only box: a file without a
    // section is turned away before the save question.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Invalid Filter: This file does not contain a valid filter definition.");
    EXPECT_EQ(dialog->getName()->GetValue(), "second");
    EXPECT_EQ(dialog->getExpression()->getExpression(), "z");
}

TEST_F(PgGuiEditFilters, ChecksTheExpressionOnTheDatabase)
{
    fill("Cash", "vpip_only", "cash_hand_player_statistics.no_such_column");
    EXPECT_FALSE(dialog->validate(true));
    // Correct arithmetic, but a number and not a condition, so it is refused like the unknown
    // column above.
    fill("Cash", "vpip_only", "1 + 1");
    EXPECT_FALSE(dialog->validate(true));
    fill("Cash", "vpip_only", kValid);
    // The static form takes the dialog as an untyped pointer, so the cast must start from a
    // wdEditFilters pointer. It shows its result in a box as the member does.
    EXPECT_TRUE(wdEditFilters::validate(static_cast<void*>(dialog)));
    fill("Cash", "", kValid);
    // A missing name or expression is reported with the flag off as well. The name is checked with
    // a valid expression beside it and the expression with a valid name, so each message has one
    // cause.
    EXPECT_FALSE(dialog->validate(false));
    fill("Cash", "vpip_only", "");
    EXPECT_FALSE(dialog->validate(false));
    const std::vector<std::string> expected = {
        "Invalid Expression: Expression is NOT valid!", "Invalid Expression: Expression is NOT valid!",
        "Valid Expression: Expression is valid.", "Invalid Expression: You must enter a valid name.",
        "Invalid Expression: You must enter an expression"};
    EXPECT_EQ(asked, expected);
    // Validating never stores, not even after the expression was found valid.
    EXPECT_FALSE(FilterManager::inst()->hasFilter("Cash", "vpip_only"));
}

TEST_F(PgGuiEditFilters, SavingAsksBeforeOverwritingAndKeepsProtectedDefinitions)
{
    FilterManager* manager = FilterManager::inst();
    const Array<wxString> cash = manager->getFilters("Cash");
    ASSERT_GT(cash.getCount(), 0);
    const wxString stored = cash[0];
    // The test needs a protected definition that is already there; without one the refusal below
    // could not occur.
    ASSERT_TRUE(manager->getFilterProtected("Cash", stored));
    const wxString storedExpr = manager->getFilterExpr("Cash", stored);

    // A new, unprotected definition under a protected name: the overwrite question, then
    // the refusal; No ends it without a second box.
    fill("Cash", stored, kValid);
    answers = {wxYES};
    EXPECT_FALSE(dialog->saved());
    // The last box is the refusal, so a Yes to the overwrite question does not override the
    // protection.
    EXPECT_EQ(asked.back(), "Unable to Save: You cannot overwrite a protected filter!");
    EXPECT_EQ(manager->getFilterExpr("Cash", stored), storedExpr);
    asked.clear();
    answers = {wxNO};
    EXPECT_FALSE(dialog->saved());
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Overwrite Existing?: A filter with this name already exists.  Do you want to overwrite it?");
    EXPECT_EQ(manager->getFilterExpr("Cash", stored), storedExpr);

    // A new name saves without a question, its row becomes active, and saving it again asks nothing.
    asked.clear();
    fill("Cash", "my_vpip", kValid, "mine");
    EXPECT_TRUE(dialog->saved());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(manager->getFilterDescription("Cash", "my_vpip"), "mine");
    EXPECT_FALSE(manager->getFilterProtected("Cash", "my_vpip"));
    EXPECT_EQ(dialog->getList()->getActiveRow(), rowOf("Cash", "my_vpip"));
    // The name is locked while the box shows a stored definition. Saving again then updates that
    // definition, which is why no overwrite question comes.
    EXPECT_FALSE(dialog->getName()->IsEnabled());
    dialog->getDescription()->SetValue("mine again");
    EXPECT_TRUE(dialog->saved());
    EXPECT_TRUE(asked.empty());

    // The other Protected state adds a second definition; lookups use the protected one.
    dialog->getProtected()->SetValue(true);
    dialog->getDescription()->SetValue("protected copy");
    EXPECT_TRUE(dialog->saved());
    int listed = 0;
    for (const std::string& row : rows())
        if (row.find("my_vpip") != std::string::npos)
            ++listed;
    // Section, name and Protected state together tell definitions apart, so both copies are listed
    // although the lookups by name see only one.
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(manager->getFilterProtected("Cash", "my_vpip"));
    EXPECT_EQ(manager->getFilterDescription("Cash", "my_vpip"), "protected copy");
    // Removing the name takes the unprotected one first; No still empties the edit box.
    answers = {wxYES};
    // The box shows the protected copy at this point, yet the unprotected one is removed; the
    // checks after it find the protected one still in the manager and in the list.
    press(wdEditFilters::ID_REMOVE);
    EXPECT_TRUE(manager->getFilterProtected("Cash", "my_vpip"));
    EXPECT_EQ(rowOf("Cash", "my_vpip") >= 0, true);
    EXPECT_TRUE(dialog->getName()->GetValue().empty());
    fill("Cash", "my_vpip", kValid, "protected copy", true);
    answers = {wxNO};
    press(wdEditFilters::ID_REMOVE);
    EXPECT_TRUE(manager->hasFilter("Cash", "my_vpip"));
    EXPECT_TRUE(dialog->getName()->GetValue().empty());
    EXPECT_EQ(dialog->getList()->getActiveRow(), -1);
}

TEST_F(PgGuiEditFilters, QuestionsBeforeLeavingAChangedEditBox)
{
    FilterManager* manager = FilterManager::inst();
    manager->addFilter("Cash", "alpha", "", kValid, 0, "", false);
    manager->addFilter("Cash", "beta", "", kValid, 0, "", false);
    dialog->refreshFilters();
    vnReportCtrl* list = dialog->getList();
    // Making a row active loads its definition into the edit box at once, and a freshly loaded box
    // does not count as changed.
    list->setActiveRow(rowOf("Cash", "alpha"));
    EXPECT_EQ(dialog->getName()->GetValue(), "alpha");
    EXPECT_FALSE(dialog->changed());

    // Cancel keeps the row and the edit.
    dialog->getDescription()->SetValue("edited");
    EXPECT_TRUE(dialog->changed());
    answers = {wxCANCEL};
    list->setActiveRow(rowOf("Cash", "beta"));
    // The list is put back on the old row, so row and edit box still belong together.
    EXPECT_EQ(list->getActiveRow(), rowOf("Cash", "alpha"));
    EXPECT_EQ(dialog->getDescription()->GetValue(), "edited");
    // Yes saves and moves on.
    answers = {wxYES};
    // The edit is saved under "alpha" before "beta" is loaded; the other order would lose it.
    list->setActiveRow(rowOf("Cash", "beta"));
    EXPECT_EQ(manager->getFilterDescription("Cash", "alpha"), "edited");
    EXPECT_EQ(dialog->getName()->GetValue(), "beta");

    // Dup keeps the values, clears Protected and frees the name.
    dialog->getProtected()->SetValue(false);
    press(wdEditFilters::ID_DUP);
    EXPECT_TRUE(dialog->getName()->IsEnabled());
    EXPECT_EQ(dialog->getExpression()->getExpression(), kValid);

    // An empty name and expression never ask, whatever else the box holds.
    asked.clear();
    // The box still holds the duplicated expression here, and this press asks nothing either.
    press(wdEditFilters::ID_NEW);
    dialog->getDescription()->SetValue("only a description");
    press(wdEditFilters::ID_NEW);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(dialog->getType()->GetSelection(), 0);
}

TEST_F(PgGuiEditFilters, ListOrderUnlistedTypesAndCancelAfterSave)
{
    FilterManager* manager = FilterManager::inst();
    // The names tell the sort keys apart: "aaa" comes last because the section counts before the
    // name, and "bee" comes before "Zed" only if case is ignored, since capitals sort first by
    // character code.
    manager->addFilter("Tournament", "aaa custom", "", kValid, 0, "", false);
    manager->addFilter("Cash", "Zed custom", "", kValid, 0, "", false);
    manager->addFilter("Cash", "bee custom", "", kValid, 0, "", false);
    dialog->refreshFilters();
    const std::vector<std::string> shown = rows();
    // The slice of the last three rows below needs at least that many.
    ASSERT_GE(shown.size(), 3u);
    // Protected rows first; then the coloured ones, Cash before Tournament, names without case.
    const std::vector<std::string> tail(shown.end() - 3, shown.end());
    const std::vector<std::string> expected = {"{CLR:000099}Cash|{CLR:000099}bee custom",
                                               "{CLR:000099}Cash|{CLR:000099}Zed custom",
                                               "{CLR:000099}Tournament|{CLR:000099}aaa custom"};
    EXPECT_EQ(tail, expected);
    // Written as i + 3 < size, since subtracting from an unsigned size could wrap around. These
    // rows have no colour, which marks them as protected.
    for (size_t i = 0; i + 3 < shown.size(); ++i)
        EXPECT_EQ(shown[i].find("{CLR:"), std::string::npos) << shown[i];
    bool tournamentSeen = false;
    for (size_t i = 0; i + 3 < shown.size(); ++i)
    {
        const bool tournament = shown[i].rfind("Tournament|", 0) == 0;
        // Once a Tournament row has appeared, no row of another section may follow among the
        // protected ones.
        EXPECT_FALSE(tournamentSeen && !tournament) << shown[i];
        tournamentSeen = tournamentSeen || tournament;
    }

    // A type number without an entry shows "Check Box" and is kept by a save.
    manager->addFilter("Cash", "Zed custom", "", kValid, 5, "", false);
    dialog->getList()->setActiveRow(rowOf("Cash", "Zed custom"));
    EXPECT_EQ(dialog->getType()->GetSelection(), 0);
    EXPECT_FALSE(dialog->changed());
    dialog->getDescription()->SetValue("typed");
    EXPECT_TRUE(dialog->saved());
    EXPECT_EQ(manager->getFilterType("Cash", "Zed custom"), 5);

    // A protected save lives in memory only when the dialog is cancelled.
    const wxString file = FilterManager::definitionsFile();
    // The whole content is compared later, so any write to the file on Cancel would show.
    const std::string before = readAll(file);
    press(wdEditFilters::ID_NEW);
    fill("Cash", "kept_in_memory", kValid, "", true);
    EXPECT_TRUE(dialog->saved());
    press(wxID_CANCEL);
    EXPECT_EQ(readAll(file), before);
    EXPECT_TRUE(manager->hasFilter("Cash", "kept_in_memory"));
}

TEST_F(PgGuiEditFilters, OkWritesProtectedDefinitionsAndTheCloseCheckAsks)
{
    FilterManager* manager = FilterManager::inst();
    fill("Cash", "written_one", kValid, "", true);
    // Closing with a changed box asks; a refused save keeps the dialog open with the bell only.
    wxString message = "x";
    wxString caption;
    dialog->getName()->SetValue("");
    dialog->getExpression()->setExpression(kValid);
    // A box with an expression but no name counts as changed, so it asks. The Yes then fails for
    // want of a name, and the refusal comes back through the caption alone.
    answers = {wxYES};
    EXPECT_FALSE(dialog->canClose(message, caption));
    EXPECT_EQ(caption, "Unable to Save Filter");
    EXPECT_TRUE(message.empty());
    dialog->getName()->SetValue("written_one");
    answers = {wxCANCEL};
    // Cancel also refuses the close, but without trying to save, so the manager still lacks the
    // name.
    EXPECT_FALSE(dialog->canClose(message, caption));
    EXPECT_FALSE(manager->hasFilter("Cash", "written_one"));

    answers = {wxYES};
    // OK runs the same question, saves on Yes and then writes the file, unlike Cancel, which
    // leaves a protected definition in memory only.
    press(wxID_OK);
    EXPECT_TRUE(manager->hasFilter("Cash", "written_one"));
    EXPECT_NE(readAll(FilterManager::xmlFile()).find("written_one"), std::string::npos);
}

// The Configure menu's hook, as the program installs it, opens the editor modally.
TEST_F(PgGuiEditFilters, TheMenuHookOpensTheEditor)
{
    // The search below takes the first editor among the top-level windows, so the fixture's own
    // must be gone. Events are pumped because Destroy() only queues the deletion.
    dialog->Destroy();
    dialog = nullptr;
    GuiFixture::pumpEvents(50);
    ReportDialogCommands::install();
    ASSERT_TRUE(static_cast<bool>(ReportDialogCommands::get().configureFilters));
    bool seen = false;
    // Declared before it is assigned, because the lambda names itself to queue another try.
    std::function<void()> closeIt;
    closeIt = [&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* opened = dynamic_cast<wdEditFilters*>(window))
            {
                // Title and modal state are read before the Cancel event, as that event ends the
                // modal state.
                seen = opened->GetTitle() == "Configure Filters" && opened->IsModal();
                wxCommandEvent event(wxEVT_BUTTON, wxID_CANCEL);
                opened->GetEventHandler()->ProcessEvent(event);
                return;
            }
        // The editor is not up yet, so the search is queued again and runs in a later round of
        // events.
        frame->CallAfter(closeIt);
    };
    // Must be queued before the hook is called: the call blocks in the dialog's own event loop,
    // and that loop is what runs the search and lets it close the dialog.
    frame->CallAfter(closeIt);
    ReportDialogCommands::get().configureFilters(frame);
    EXPECT_TRUE(seen);
}
} // namespace
