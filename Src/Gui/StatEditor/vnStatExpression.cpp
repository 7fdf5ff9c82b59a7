/*
 * Lays out the expression panel and turns its three links into actions. Help shows the stored
 * text, Validate calls back into the owner, and Insert runs a modal dialog whose result replaces
 * the selected text. The dialog gets the section last given to setSection, so an owner has to set
 * it before the user inserts anything.
 */
#include "Gui/StatEditor/vnStatExpression.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/MessageBox.h"
#include "Gui/StatEditor/vnInsertDialog.h"

namespace
{
const wxColour kGrey(192, 192, 192);

// The links run commands and have no URL. The visited colour is set to the normal one so that a
// link does not look used up after a click.
wxHyperlinkCtrl* makeLink(wxWindow* parent, int id, const wxString& label, const wxString& tooltip)
{
    wxHyperlinkCtrl* link = new wxHyperlinkCtrl(parent, id, label, wxString(), wxDefaultPosition, wxDefaultSize,
                                                wxHL_DEFAULT_STYLE);
    link->SetToolTip(tooltip);
    link->SetVisitedColour(link->GetNormalColour());
    return link;
}
} // namespace

// The handlers do not call Skip: wxHyperlinkCtrl opens a browser for a click that is left
// unhandled.
wxBEGIN_EVENT_TABLE(vnStatExpression, wxPanel)
    EVT_HYPERLINK(vnStatExpression::ID_HELP, vnStatExpression::hlHelp)
    EVT_HYPERLINK(vnStatExpression::ID_VALIDATE, vnStatExpression::hlValidate)
    EVT_HYPERLINK(vnStatExpression::ID_INSERT, vnStatExpression::hlInsert)
wxEND_EVENT_TABLE()

vnStatExpression::vnStatExpression(wxWindow* parent, StatManager* stats, const wxString& label,
                                   const wxString& help, void* owner, ValidateFn validate, int insertFlags)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_stats(stats)
    , m_helpText(help)
    , m_owner(owner)
    , m_validateFn(validate)
    , m_insertFlags(insertFlags)
{
    m_caption = new wxStaticText(this, wxID_ANY, label);
    m_insert = makeLink(this, ID_INSERT, "Insert", "Insert column, function, condition, etc.");
    m_help = makeLink(this, ID_HELP, "Help", "Click for help details");
    m_validate = makeLink(this, ID_VALIDATE, "Validate", "Verifies that the expression will function correctly");
    m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    // Starts from the panel's own font, so only the face changes and the size stays.
    wxFont font = GetFont();
    font.SetFaceName("Courier New");
    m_text->SetFont(font);
    // A link without text behind it is hidden; show() repeats the test so that it does not come
    // back.
    if (m_helpText.empty())
        m_help->Hide();

    m_topSizer = new wxBoxSizer(wxHORIZONTAL);
    m_topSizer->Add(m_caption, 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM, 3);
    m_topSizer->AddStretchSpacer(1);
    m_topSizer->Add(m_help, 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM, 3);
    m_topSizer->AddSpacer(10);
    m_topSizer->Add(m_insert, 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM | wxLEFT, 3);
    m_topSizer->AddSpacer(10);
    m_topSizer->Add(m_validate, 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM | wxLEFT, 3);

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_topSizer, 0, wxEXPAND, 0);
    sizer->Add(m_text, 1, wxEXPAND, 0);
    SetSizerAndFit(sizer);
}

wxString vnStatExpression::getExpression() const
{
    return m_text->GetValue();
}

void vnStatExpression::setExpression(const wxString& expression)
{
    m_text->SetValue(expression);
}

void vnStatExpression::show(bool visible)
{
    wxSizer* sizer = GetSizer();
    // The recursive flag is needed because the caption and the links sit in the nested m_topSizer,
    // not directly in this sizer.
    sizer->Show(m_caption, visible, true);
    sizer->Show(m_text, visible, true);
    sizer->Show(m_help, visible && !m_helpText.empty(), true);
    sizer->Show(m_validate, visible, true);
    sizer->Show(m_insert, visible, true);
    // Comes after the visibility changes, so that the minimum size is worked out from what is now
    // shown.
    sizer->SetSizeHints(this);
    Layout();
    Refresh();
}

// Sets the grey by hand on the text, caption and links, and ends with wxPanel::Enable, whose
// result it returns.
bool vnStatExpression::Enable(bool enable)
{
    const wxColour colour = enable ? wxNullColour : kGrey;
    m_text->SetForegroundColour(colour);
    m_caption->Enable(enable);
    m_caption->SetForegroundColour(colour);
    m_text->SetEditable(enable);
    m_text->SetForegroundColour(colour);
    for (wxHyperlinkCtrl* link : {m_validate, m_insert, m_help})
    {
        link->Enable(enable);
        link->SetForegroundColour(colour);
    }
    return wxPanel::Enable(enable);
}

void vnStatExpression::insertText(const wxString& text)
{
    m_text->SetFocus();
    long from = 0;
    long to = 0;
    // Without a selection from equals to, and Replace simply inserts at the caret. With "a + b"
    // and the range 4 to 5, inserting "cnt" gives "a + cnt" and selects 4 to 7.
    m_text->GetSelection(&from, &to);
    m_text->Replace(from, to, text);
    // Asked of the control instead of adding the text length, because a line break can take more
    // than one position in a native multi-line field.
    const long end = m_text->GetInsertionPoint();
    m_text->SetSelection(from, end);
}

void vnStatExpression::hlHelp(wxHyperlinkEvent&)
{
    wxMessageBoxVN3(m_helpText, "Help", wxOK, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void vnStatExpression::hlValidate(wxHyperlinkEvent&)
{
    // The verdict is ignored here: telling the user is the owner's part, as the variables page
    // does with its message boxes.
    if (m_validateFn)
        m_validateFn(m_owner);
}

void vnStatExpression::hlInsert(wxHyperlinkEvent&)
{
    vnInsertDialog* dialog = new vnInsertDialog(this, m_stats, wxString(m_section), m_insertFlags);
    const int code = dialog->ShowModal();
    // Read before Destroy, after which the dialog must not be used. The text goes in only when the
    // dialog ended with wxOK, the flag value and not wxID_OK.
    const wxString result = dialog->getResult();
    dialog->Destroy();
    if (code == wxOK && !result.empty())
        insertText(result);
}
