/*
 * Edits two report options: the summary check box and the row colour expression, which is stored
 * as an override of type "row_color". The constructor loads the expression from the copied
 * overrides into the editor. OK runs okay, which validates the text and only then writes it into
 * m_overrides, so until that point getOvers returns the list as it was passed in. The validation
 * is shared with the expression editor, which reaches it through a static callback.
 */
#include "Gui/Reports/wdRepEditAdvanced.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Gui/Reports/ReportEditorDialogs.h"
#include "Gui/StatEditor/vnStatExpression.h"

// Handling wxID_OK here without skipping the event keeps the base dialog's own OK processing from
// closing the dialog when the expression fails.
wxBEGIN_EVENT_TABLE(wdRepEditAdvanced, WindowDialog)
    EVT_BUTTON(wxID_OK, wdRepEditAdvanced::btnOK)
wxEND_EVENT_TABLE()

wdRepEditAdvanced::wdRepEditAdvanced(wxWindow* parent, const wxString& section, bool hasSummary,
                                     const Array<StatManager::st_override>& overrides)
    : WindowDialog(parent, "Edit Report Advanced Options", true, false, false, true, false, false)
    , m_section(section)
    , m_overrides(ReportEditorDialogs::copyOf(overrides))
{
    auto* outer = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    m_summary = new wxCheckBox(outer->GetStaticBox(), wxID_ANY, "Has Summary");
    m_summary->SetValue(hasSummary);
    outer->Add(m_summary, 0, wxALL, 3);
    auto* colour = new wxStaticBoxSizer(wxVERTICAL, outer->GetStaticBox(), "Row Color Expression");
    // The editor gets `this` as an untyped pointer together with the static validateRowColorExpr,
    // which casts it back. The two arguments belong together: another object here would make that
    // cast invalid.
    m_expression = new vnStatExpression(colour->GetStaticBox(), StatManager::inst(), "Row Color Expression:",
                                        wxString(), this, &wdRepEditAdvanced::validateRowColorExpr,
                                        vnStatExpression::INSERT_COLUMNS | vnStatExpression::INSERT_STATS);
    m_expression->setSection(section);
    colour->Add(m_expression, 1, wxEXPAND | wxALL, 3);
    colour->Add(new wxStaticText(colour->GetStaticBox(), wxID_ANY,
                                 "Result must end in a call of rgb(r,g,b):\nif(amt_won>=0,rgb(225,255,255), "
                                 "rgb(255,225,225))"),
                0, wxALL, 3);
    outer->Add(colour, 1, wxEXPAND | wxALL, 3);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outer, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 3);
    SetSizer(sizer);

    // The last "row_color" entry wins.
    for (const StatManager::st_override& entry : m_overrides)
        if (entry.m_type == "row_color")
            m_expression->setExpression(entry.m_value);
    SetSize(500, 300);
    Centre(wxBOTH);
}

// Reads the check box directly, so it gives the ticked state even after Cancel; the caller has to
// look at the dialog's result first.
bool wdRepEditAdvanced::hasSummary() const
{
    return m_summary->GetValue();
}

Array<StatManager::st_override> wdRepEditAdvanced::getOvers() const
{
    return ReportEditorDialogs::copyOf(m_overrides);
}

// Entry point for the expression editor. It passes true, so a check requested there reports
// success as well as failure.
bool wdRepEditAdvanced::validateRowColorExpr(void* dialog)
{
    return static_cast<wdRepEditAdvanced*>(dialog)->validateRowColorExpr(true);
}

bool wdRepEditAdvanced::validateRowColorExpr(bool show)
{
    const wxString expression = m_expression->getExpression();
    if (expression.empty())
    {
        if (show)
            ReportEditorDialogs::message("Expression is valid!", "Valid Expression", wxOK | wxICON_INFORMATION, this);
        return true;
    }
    wxString error;
    StatManager* stats = StatManager::inst();
    if (!stats->validVariableExpr(m_section, expression, nullptr, true))
        error = "Row Color expression is NOT valid!";
    // Runs only if the first test passed, so one message at most is shown. An expression that is
    // well formed but yields a number gets past the first test and is rejected here.
    if (error.empty() && !stats->variableExprReturns(m_section, expression, QE_Token::TYPE_STRING))
        error = "Color Condition expression must evaluate to a string!";
    if (!error.empty())
    {
        ReportEditorDialogs::message(error, "Invalid Expression", wxOK | wxICON_ERROR, this);
        return false;
    }
    if (show)
        ReportEditorDialogs::message("Expression is valid!", "Valid Expression", wxOK | wxICON_INFORMATION, this);
    return true;
}

// Validates with `show` off: a good expression is accepted silently, while for a bad one the user
// has already seen the reason when this returns false.
bool wdRepEditAdvanced::okay()
{
    if (!validateRowColorExpr(false))
        return false;
    const wxString expression = m_expression->getExpression();
    int found = -1;
    for (int i = 0; i < m_overrides.getCount() && found < 0; ++i)
        if (m_overrides[i].m_type == "row_color")
            found = i;
    // An entry is appended only for a non-empty expression. Clearing the text of an existing entry
    // leaves the entry in the list with an empty value instead of removing it.
    if (!expression.empty())
    {
        if (found < 0)
        {
            m_overrides.add(StatManager::st_override());
            found = m_overrides.getCount() - 1;
        }
        m_overrides[found].m_type = "row_color";
        m_overrides[found].m_value = expression;
    }
    else if (found >= 0)
        m_overrides[found].m_value = wxString();
    return true;
}

void wdRepEditAdvanced::btnOK(wxCommandEvent&)
{
    if (okay())
        EndModal(wxID_OK);
}
