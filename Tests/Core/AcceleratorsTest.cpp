// Mnemonics on "C", "V" and "A" leave the button labels of a window; nothing else changes.
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "Core/Accelerators.h"
#include "Support/GuiFixture.h"

class GuiAccelerators : public GuiFixture
{
protected:
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        pumpEvents(10);
    }
    wxDialog* m_dialog = nullptr;
};

TEST_F(GuiAccelerators, StripsTheMnemonicsOfButtonsAtAnyDepth)
{
    m_dialog = new wxDialog(nullptr, wxID_ANY, "&Copy settings");
    auto* outer = new wxPanel(m_dialog);
    auto* inner = new wxPanel(outer);

    struct Case
    {
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"&Cancel", "Cancel"},
        {"&Add", "Add"},
        {"&Apply", "Apply"},
        {"&About", "About"},
        {"&Close", "Close"},
        {"&close", "close"},
        {"Pa&ste", "Pa&ste"},       // another letter keeps its ampersand
        {"&Cut && &Paste", "Cut && &Paste"},
        {"&Copy or &View", "Copy or &View"}, // "C" first: the "V" stays
        {"&View", "View"},
        {"Sa&ve &All", "Save All"},          // "V" and then "A"
        {"&Create &All", "Create All"},
        {"&&Caret", "&Caret"},               // an escaped ampersand before "C" loses one
        {"&Next", "&Next"},
    };
    std::vector<wxButton*> buttons;
    for (size_t i = 0; i < std::size(cases); ++i)
        buttons.push_back(new wxButton(i % 2 ? static_cast<wxWindow*>(inner) : m_dialog, wxID_ANY, cases[i].label));
    // Kinds of button count as buttons.
    auto* toggle = new wxToggleButton(inner, wxID_ANY, "&Active");
    auto* text = new wxStaticText(inner, wxID_ANY, "&Cancel");
    auto* check = new wxCheckBox(outer, wxID_ANY, "&Copy");

    vnGuiFixAccelerators(m_dialog);

    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(buttons[i]->GetLabel(), cases[i].expected) << cases[i].label;
    EXPECT_EQ(text->GetLabel(), "&Cancel");
    EXPECT_EQ(check->GetLabel(), "&Copy");
    EXPECT_EQ(m_dialog->GetTitle(), "&Copy settings");
    // wxToggleButton derives from wxAnyButton, not wxButton: it keeps its label.
    EXPECT_EQ(toggle->GetLabel(), "&Active");
}

TEST_F(GuiAccelerators, TheWindowItselfIsNotExamined)
{
    m_dialog = new wxDialog(nullptr, wxID_ANY, "Dialog");
    auto* button = new wxButton(m_dialog, wxID_ANY, "&Close");
    vnGuiFixAccelerators(button);
    EXPECT_EQ(button->GetLabel(), "&Close");
    vnGuiFixAccelerators(nullptr);
    vnGuiFixAccelerators(m_dialog);
    EXPECT_EQ(button->GetLabel(), "Close");
}
