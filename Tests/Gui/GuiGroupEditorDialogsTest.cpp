// The colour-range and popup dialogs of the HUD editor: when OK closes them, the row
// handed back, and the colour read back by its low 32 bits.
#include <gtest/gtest.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnColorBox.h"
#include "Core/CoreHooks.h"
#include "Gui/HudEditor/vnColorRangePresets.h"
#include "Gui/HudEditor/wdColorRange.h"

namespace
{
// Builds the three cells the dialogs take. The colour-range dialog reads them as minimum, maximum
// and colour; the popup dialog is given its name in the first.
Array<wxString> row(const wxString& a, const wxString& b = wxString(), const wxString& c = wxString())
{
    Array<wxString> out;
    out.add(a);
    out.add(b);
    out.add(c);
    return out;
}
} // namespace

class GuiGroupEditorDialogs : public ControlFrameFixture
{
protected:
    GuiGroupEditorDialogs()
        : ControlFrameFixture({.title = "dialogs", .at = {40, 40}, .size = {300, 200}})
    {
    }
    // Presses OK on the dialog shown without a modal loop; true when it ended with OK.
    template <typename Dialog>
    bool pressOk(Dialog* dialog)
    {
        // Clears the code first, so that an OK left by an earlier press cannot pass for this one.
        dialog->SetReturnCode(0);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        // Calls the handler directly, so no modal loop has to run and the dialog object is still
        // there to be read afterwards.
        dialog->btnOk(ok);
        return dialog->GetReturnCode() == wxID_OK;
    }
};

TEST_F(GuiGroupEditorDialogs, ColorRangeClosesOnlyOnAnOrderedPairOfNumbers)
{
    struct Case
    {
        const char* min;
        const char* max;
        bool closes;
    };
    // Both fields must hold numbers and the minimum must be strictly below the maximum: 5 to 5 is
    // refused, -3 to 2.25 is taken.
    const Case cases[] = {{"10", "5", false}, {"5", "5", false}, {"", "5", false},
                          {"5", "", false},   {"0.5", "1", true}, {"-3", "2.25", true}};
    for (const Case& c : cases)
    {
        auto* dialog = new wdColorRange(m_frame, row("1", "2", "-65536"));
        dialog->Show();
        // ChangeValue sets the text without sending a text event.
        dialog->minField->ChangeValue(c.min);
        dialog->maxField->ChangeValue(c.max);
        EXPECT_EQ(pressOk(dialog), c.closes) << c.min << " " << c.max;
        if (c.closes)
        {
            Array<wxString> result = dialog->getResult();
            // The numbers come back as the text that was typed, and the colour cell is unchanged
            // because nobody touched the colour box.
            EXPECT_EQ(result[0], c.min);
            EXPECT_EQ(result[1], c.max);
            EXPECT_EQ(result[2], "-65536");
        }
        // Destroy puts a top-level window on a list for later deletion, so events are pumped
        // before the next dialog is made.
        dialog->Destroy();
        pumpEvents(10);
    }
}

TEST_F(GuiGroupEditorDialogs, ColorRangeColourForms)
{
    // -65536 is 0xFFFF0000 as a signed 32-bit number: alpha 255, red 255, green and blue 0.
    auto* red = new wdColorRange(m_frame, row("1", "2", "-65536"));
    EXPECT_EQ(red->colorBox->getColor(), wxColour(255, 0, 0, 255));
    red->Destroy();
    // An empty colour cell shows as opaque black; once a colour is chosen, OK writes the signed
    // number.
    auto* empty = new wdColorRange(m_frame, row("1", "2", ""));
    EXPECT_EQ(empty->colorBox->getColor(), wxColour(0, 0, 0, 255));
    empty->colorBox->setColor(wxColour(255, 0, 0));
    empty->Show();
    ASSERT_TRUE(pressOk(empty));
    EXPECT_EQ(empty->getResult()[2], "-65536");
    empty->Destroy();
    // The alpha of the row is dropped: the dialog's colour is opaque.
    auto* translucent = new wdColorRange(m_frame, row("1", "2", wxString::Format("%d", 0x40102030)));
    // 0x40102030 splits into alpha 0x40, red 0x10, green 0x20 and blue 0x30; the alpha is replaced
    // by 255.
    EXPECT_EQ(translucent->colorBox->getColor(), wxColour(0x10, 0x20, 0x30, 255));
    translucent->Destroy();
    pumpEvents(10);
}

TEST_F(GuiGroupEditorDialogs, PopupEditorPreselectsAndHandsBackTheName)
{
    Array<wxString> names;
    names.add("Overview");
    names.add("Preflop");
    // An empty name selects the first one offered, so pressing OK at once hands back "Overview".
    auto* fresh = new wdPopupEditor(m_frame, row(""), names);
    fresh->Show();
    EXPECT_EQ(fresh->combo->GetStringSelection(), "Overview");
    ASSERT_TRUE(pressOk(fresh));
    EXPECT_EQ(fresh->popup, "Overview");
    fresh->Destroy();

    auto* edit = new wdPopupEditor(m_frame, row("Preflop"), names);
    EXPECT_EQ(edit->combo->GetStringSelection(), "Preflop");
    edit->Destroy();

    // With no names to offer, the result is empty and the old name "Gone" is not handed back.
    auto* none = new wdPopupEditor(m_frame, row("Gone"), Array<wxString>());
    none->Show();
    ASSERT_TRUE(pressOk(none));
    EXPECT_EQ(none->popup, "");
    none->Destroy();
    pumpEvents(10);
}

TEST_F(GuiGroupEditorDialogs, AFailedPresetsWriteShowsAnErrorNamingTheFile)
{
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    // Stands in for the message box, so that no real box waits for a click, and records what would
    // have been shown.
    auto previous = CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) {
        boxes.push_back(request);
        return wxOK;
    });
    TestSupport::TempDir dir;
    Array<color_range_preset> presets;
    color_range_preset one;
    one.name = "Kept";
    presets.add(one);
    // The folder "missing" is not made by the test, so the file cannot be written there.
    const wxString bad = dir.file("missing/ColorRanges.cfg");
    EXPECT_FALSE(vnStoreColorRangePresets(m_frame, bad, presets));
    const wxString good = dir.file("ColorRanges.cfg");
    EXPECT_TRUE(vnStoreColorRangePresets(m_frame, good, presets));
    // The handler refers to the local list of boxes, so the previous one is put back before that
    // list goes away.
    CoreHooks::setMessageDialog(previous);
    // One box for two writes: the failed one reported itself and the good one stayed silent.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].message.Contains(bad)) << boxes[0].message;
    EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
    EXPECT_EQ(presets.getCount(), 1);
    EXPECT_EQ(vnLoadColorRangePresets(good).getCount(), 1);
}
