// The table-type description editor: the description grammar both ways through its
// controls, REBUY and RE-ENTRY excluding each other, and the add dialog, which stays open
// with a message when the description cannot be stored.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Tournaments/vnTableTypeEdit.h"

namespace
{
// Test bodies drive the editor through click and choose, because setting a control's value from
// code is not by itself a user action. Each helper sets the new value and then sends the event
// that a real click or choice would send.
class GuiTableTypeEdit : public ControlFrameFixture
{
protected:
    GuiTableTypeEdit()
        : ControlFrameFixture({.title = "table types", .at = {30, 30}, .size = {500, 500}, .ownUserFolder = true})
    {
    }
    // The editor is built under the fixture's panel and no test deletes it. withBox decides
    // whether there is a description text box, and the exclusion test shows that the rule for
    // REBUY and RE-ENTRY differs between the two forms.
    vnTableTypeEdit* make(bool withBox) { return new vnTableTypeEdit(m_panel, withBox); }

    // Clicks a flag box as the user would.
    static void click(vnTableTypeEdit* edit, const char* word)
    {
        wxCheckBox* box = edit->flagBox(word);
        // A fatal assertion leaves only this helper, so after an unknown word the calling test
        // goes on with the box unchanged.
        ASSERT_NE(box, nullptr) << word;
        // wxCheckBox::SetValue sends no event, so the box is flipped first and the event is built
        // by hand. A handler then finds the new state both in the box and in the event's integer.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    static void choose(vnComboBox* box, const char* text)
    {
        // The text is set before the event goes out, so that a handler reading the box already
        // sees the new choice. Event id and source are those of the inner combo, not of the
        // wrapper.
        box->SetValue(text);
        wxCommandEvent event(wxEVT_COMBOBOX, box->getCombo()->GetId());
        event.SetEventObject(box->getCombo());
        box->getCombo()->GetEventHandler()->ProcessEvent(event);
    }
};
} // namespace

TEST(TableTypeDescription, ComposedAndParsedBothWays)
{
    // The arguments are tables, seats, speed letter and flag letters. Here 180 gives "MTT
    // 180-Table", 6 gives "(6 max)", T gives "Turbo", S gives "SNG" and R gives "REBUY". Ten seats
    // and speed N add no words, as the next line shows.
    EXPECT_EQ(LookupManager::getTableTypeDesc(180, 6, "T", "SR"), "MTT 180-Table (6 max) Turbo SNG REBUY");
    EXPECT_EQ(LookupManager::getTableTypeDesc(1, 10, "N", "D"), "STT DON");
    EXPECT_EQ(LookupManager::getTableTypeDesc(0, 10, "N", ""), "MTT");
    // With no seats and no speed the result is "N/A", although zero tables alone would give "MTT"
    // as in the line above.
    EXPECT_EQ(LookupManager::getTableTypeDesc(0, 0, "", ""), "N/A");

    // Parsing is not an exact inverse. "N/A" was composed from 0 seats and an empty speed but
    // reads back as 10 seats and N, the same values as a plain "MTT".
    const struct
    {
        const char* text;
        int tables;
        int seats;
        const char* speed;
        const char* flags;
    } cases[] = {
        {"MTT 180-Table (6 max) Turbo SNG REBUY", 180, 6, "T", "SR"},
        {"STT DON", 1, 10, "N", "D"},
        {"MTT", 0, 10, "N", ""},
        {"N/A", 0, 10, "N", ""},
        {"STT Ultra-Turbo", 1, 10, "U", ""},
        {"MTT RUSH", 0, 10, "N", "r"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No case expects -1, so a number the parser failed to set would show up as a mismatch.
        int tables = -1, seats = -1;
        wxString speed, flags;
        LookupManager::sm_inst.getTourneyTableTypeInfo(c.text, tables, seats, speed, flags);
        EXPECT_EQ(tables, c.tables);
        EXPECT_EQ(seats, c.seats);
        EXPECT_EQ(speed, c.speed);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_F(GuiTableTypeEdit, ControlsComposeAndAreFilledFromADescription)
{
    vnTableTypeEdit* edit = make(true);
    EXPECT_EQ(edit->chkFlags.getCount(), 22);
    EXPECT_EQ(edit->parseTypeCheckboxes(), "MTT") << "Full composes as ten seats, MTT alone has no count";
    choose(edit->cmbTables, "STT");
    EXPECT_EQ(edit->txtType->GetValue(), "STT");
    // A bare number in the tables box means a multi-table event with that count, so "10" composes
    // as "MTT 10-Table".
    choose(edit->cmbTables, "10");
    EXPECT_EQ(edit->txtType->GetValue(), "MTT 10-Table");
    choose(edit->cmbSpeed, "Unknown");
    EXPECT_EQ(edit->getSpeed(), "Unknown");
    EXPECT_EQ(edit->txtType->GetValue(), "MTT 10-Table") << "Unknown composes like Normal";
    choose(edit->cmbTables, "MTT");
    EXPECT_EQ(edit->getTablesInt(), 0);

    // SHOOTOUT's letter comes before REBUY's in the check-box order.
    click(edit, "REBUY");
    click(edit, "SHOOTOUT");
    // REBUY was clicked first, yet its R comes last: the string follows the order of the boxes and
    // not the order of the clicks.
    EXPECT_EQ(edit->getFlags(), "OR");

    edit->setFromType("MTT 180-Table (6 max) Turbo SNG REBUY", false);
    EXPECT_EQ(edit->cmbSeats->GetValue(), "6");
    // The box already stood at MTT from the earlier choice, and 180 is not among its entries.
    EXPECT_EQ(edit->cmbTables->GetValue(), "MTT") << "a count outside the list leaves the box as it was";
    EXPECT_EQ(edit->cmbSpeed->GetValue(), "Turbo");
    EXPECT_TRUE(edit->flagBox("SNG")->GetValue());
    EXPECT_TRUE(edit->flagBox("REBUY")->GetValue());
    // SHOOTOUT was ticked by the click above, so filling from a description also clears the flags
    // it does not name.
    EXPECT_FALSE(edit->flagBox("SHOOTOUT")->GetValue());
    // The text keeps its 180 while the tables box shows MTT. Composing it again from the controls
    // would give "MTT (6 max) Turbo SNG REBUY" and lose the count.
    EXPECT_EQ(edit->txtType->GetValue(), "MTT 180-Table (6 max) Turbo SNG REBUY");

    // With true as the second argument, seats end at Full despite "(9 max)" and speed at Unknown
    // despite "Hyper-Turbo", while the tables box still follows the text.
    edit->setFromType("STT (9 max) Hyper-Turbo", true);
    EXPECT_EQ(edit->cmbSeats->GetValue(), "Full");
    EXPECT_EQ(edit->cmbTables->GetValue(), "STT");
    EXPECT_EQ(edit->cmbSpeed->GetValue(), "Unknown");

    // "N/A" puts the controls back to their defaults, where the speed is Normal and not the
    // Unknown left by the call before.
    edit->setFromType("N/A", false);
    EXPECT_EQ(edit->cmbSeats->GetValue(), "Full");
    EXPECT_EQ(edit->cmbTables->GetValue(), "MTT");
    EXPECT_EQ(edit->cmbSpeed->GetValue(), "Normal");
    EXPECT_EQ(edit->getFlags(), "");
}

TEST_F(GuiTableTypeEdit, RebuyAndReEntryExcludeEachOther)
{
    vnTableTypeEdit* edit = make(true);
    click(edit, "RE-ENTRY");
    // With the description box the later click wins: REBUY takes the tick from RE-ENTRY here, and
    // the next click takes it back.
    click(edit, "REBUY");
    EXPECT_TRUE(edit->flagBox("REBUY")->GetValue());
    EXPECT_FALSE(edit->flagBox("RE-ENTRY")->GetValue());
    click(edit, "RE-ENTRY");
    EXPECT_TRUE(edit->flagBox("RE-ENTRY")->GetValue());
    EXPECT_FALSE(edit->flagBox("REBUY")->GetValue());
    EXPECT_EQ(edit->txtType->GetValue(), "MTT RE-ENTRY");

    // Without the description box REBUY is the one unchecked, whichever came last.
    vnTableTypeEdit* bare = make(false);
    click(bare, "REBUY");
    click(bare, "RE-ENTRY");
    EXPECT_FALSE(bare->flagBox("REBUY")->GetValue());
    EXPECT_TRUE(bare->flagBox("RE-ENTRY")->GetValue());
    // RE-ENTRY is already ticked, so this click on REBUY is undone at once and the description
    // stays as it was.
    click(bare, "REBUY");
    EXPECT_FALSE(bare->flagBox("REBUY")->GetValue());
    EXPECT_EQ(bare->getTxtType(), "MTT RE-ENTRY");
}

TEST_F(GuiTableTypeEdit, TheAddDialogStaysOpenWhenTheDescriptionCannotBeStored)
{
    std::vector<std::string> boxes;
    // A real message box would block the test until somebody answered. The replacement records
    // caption and text as one string and answers wxOK.
    CoreHooks::MessageBoxFn previous =
        CoreHooks::setMessageBox([&](const wxString& text, const wxString& caption, int) {
            boxes.push_back((caption + ": " + text).utf8_string());
            return static_cast<int>(wxOK);
        });
    // The description passed in fills the editor's controls, which is why the tables box shows STT
    // before anything is chosen.
    WindowDialogAddTableType dialog(m_frame, "STT DON");
    EXPECT_EQ(dialog.GetTitle(), "Add Tournament Description");
    EXPECT_EQ(dialog.editor->cmbTables->GetValue(), "STT");
    bool stillOpen = false;
    // ShowModal does not return until the dialog ends, so the steps are queued beforehand and run
    // inside its event loop.
    wxTheApp->CallAfter([&] {
        // ChangeValue sends no text event, so the text reaches the dialog without the change
        // handlers a typed text would set off.
        dialog.editor->txtType->ChangeValue("My Own Type");
        wxCommandEvent add(wxEVT_BUTTON, WindowDialogAddTableType::ID_ADD);
        dialog.btnAdd(add);
        // Read straight after the add attempt and before the test ends the dialog itself; later
        // the answer would say nothing about btnAdd.
        stillOpen = dialog.IsModal();
        // Without this the modal loop would go on and ShowModal would never return. wxID_CANCEL is
        // also the result checked below.
        dialog.EndModal(wxID_CANCEL);
    });
    // No database is active here, so the lookup tables cannot add it.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Add Tournament Description: The tournament description \"My Own Type\" could not be added to "
                        "the database.");
    CoreHooks::setMessageBox(previous);
}
