// The labelled text field: its two controls on the parent given, widths and lengths of -1
// left as the defaults, and text events with the field's id reaching the parent as the user types.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <memory>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/vnLabelTextCtrl.h"
#include "Support/GuiFixture.h"

namespace
{
class GuiLabelTextCtrl : public ControlFrameFixture
{
protected:
    GuiLabelTextCtrl()
        : ControlFrameFixture({.title = "labelled field", .at = {40, 40}, .size = {420, 200}, .raise = true})
    {
    }

    // A holder laid out on the frame's panel; the panel owns its controls.
    std::unique_ptr<vnLabelTextCtrl> make(wxWindowID id, const wxString& label, int width, int maxLength)
    {
        auto holder = std::make_unique<vnLabelTextCtrl>(m_panel, id, label, width, maxLength);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(holder->sizer, 0, wxALL, 4);
        m_panel->SetSizer(column, true);
        m_panel->Layout();
        return holder;
    }
};
} // namespace

TEST_F(GuiLabelTextCtrl, BothControlsBelongToTheParentAndMinusOneKeepsTheDefaults)
{
    const wxSize defaultSize = (new vnTextCtrl(m_panel, wxID_ANY))->GetBestSize();

    std::unique_ptr<vnLabelTextCtrl> plain = make(10455, "Entrants:", -1, -1);
    EXPECT_EQ(plain->labelCtrl->GetParent(), m_panel);
    EXPECT_EQ(plain->textCtrl->GetParent(), m_panel);
    EXPECT_EQ(plain->labelCtrl->GetLabel(), "Entrants:");
    EXPECT_EQ(plain->textCtrl->GetId(), 10455);
    EXPECT_TRUE(plain->textCtrl->GetValue().empty());
    EXPECT_EQ(plain->textCtrl->GetSize().GetWidth(), defaultSize.GetWidth());
    // No maximum length: a long text goes in whole.
    plain->textCtrl->SetFocus();
    plain->textCtrl->WriteText(wxString('7', 300));
    EXPECT_EQ(plain->textCtrl->GetValue().length(), 300u);

    // The label comes first in the row, then the field.
    ASSERT_EQ(plain->sizer->GetItemCount(), 2u);
    EXPECT_EQ(plain->sizer->GetItem(size_t(0))->GetWindow(), plain->labelCtrl);
    EXPECT_EQ(plain->sizer->GetItem(size_t(1))->GetWindow(), plain->textCtrl);
    EXPECT_LT(plain->labelCtrl->GetPosition().x, plain->textCtrl->GetPosition().x);

    // Only the holder goes; the controls stay with the panel.
    wxTextCtrl* field = plain->textCtrl;
    plain.reset();
    EXPECT_EQ(m_panel->FindWindow(10455), field);
}

TEST_F(GuiLabelTextCtrl, WidthAndLengthApplyAndTheMinimumSizeCanChange)
{
    std::unique_ptr<vnLabelTextCtrl> sized = make(wxID_ANY, "Buy-In:", 80, 5);
    EXPECT_EQ(sized->textCtrl->GetSize().GetWidth(), 80);
    // Typed one key at a time, the field stops at five characters.
    sized->textCtrl->SetFocus();
    GuiFixture::pumpEvents(80);
    ASSERT_TRUE(sized->textCtrl->HasFocus());
    wxUIActionSimulator sim;
    sim.Text("1234567");
    GuiFixture::pumpEvents(150);
    EXPECT_EQ(sized->textCtrl->GetValue(), "12345");

    sized->setTxtMinSize(wxSize(150, -1));
    m_panel->Layout();
    EXPECT_EQ(sized->textCtrl->GetMinSize().GetWidth(), 150);
    EXPECT_GE(sized->textCtrl->GetSize().GetWidth(), 150);
}

TEST_F(GuiLabelTextCtrl, TypingSendsTextEventsWithTheFieldsIdToTheParent)
{
    std::unique_ptr<vnLabelTextCtrl> field = make(10455, "Starting Chips:", 100, -1);
    int seen = 0;
    wxString lastText;
    m_panel->Bind(wxEVT_TEXT, [&](wxCommandEvent& event) {
        if (event.GetId() == 10455)
        {
            ++seen;
            lastText = event.GetString();
        }
    });
    field->textCtrl->SetFocus();
    GuiFixture::pumpEvents(80);
    ASSERT_TRUE(field->textCtrl->HasFocus());
    wxUIActionSimulator sim;
    sim.Text("42");
    GuiFixture::pumpEvents(150);
    EXPECT_EQ(field->textCtrl->GetValue(), "42");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(lastText, "42");
}
