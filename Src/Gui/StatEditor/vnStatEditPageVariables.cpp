/*
 * Runs the form for one named variable and moves its values between the controls, the saved copies
 * and StatManager, under the section key. loadItem fills controls and copies from the store,
 * hasChangedCurrentItem compares the two, and saveCurrentItem writes to the store without any
 * check, so validateCurrentItem has to run first. Whether the name field is editable is shared
 * state: editable means an item not stored yet, and deleteItem and validateCurrentItem branch on
 * it.
 */
#include "Gui/StatEditor/vnStatEditPageVariables.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/StatEditor/StatEditorGrid.h"
#include "Gui/StatEditor/StatEditorSupport.h"
#include "Gui/StatEditor/vnStatExpression.h"

using StatEditorSupport::box;
using StatEditorSupport::grey;

vnStatEditPageVariables::vnStatEditPageVariables(wxWindow* parent, StatManager* stats, wxString gameType,
                                                 wxString sectionType)
    : vnStatEditPage(parent, gameType, sectionType)
    , m_stats(stats)
{
    m_nameLabel = new wxStaticText(this, wxID_ANY, "Name:");
    nameCtrl = new vnTextCtrl(this, wxID_ANY, wxString(), 0);
    // The flags 28 are 4 + 8 + 16, that is INSERT_COLUMNS, INSERT_VARIABLES and INSERT_FUNCTIONS;
    // database fields and stats are not offered. The page passes itself as owner so that the
    // Validate link gets back to it.
    m_expression = new vnStatExpression(this, stats, "Expression:", wxString(), this,
                                        &vnStatEditPageVariables::validate, 28);
    m_descriptionLabel = new wxStaticText(this, wxID_ANY, "Description:");
    m_description = new vnTextCtrl(this, wxID_ANY, wxString(), wxTE_MULTILINE);
    m_summaryLabel = new wxStaticText(this, wxID_ANY, "Summary Type:");
    wxArrayString summaries;
    for (const char* type : StatEditorGrid::kSummaryTypes)
        summaries.Add(type);
    // Read-only, so the user can pick a listed type but not type one; validateCurrentItem
    // therefore has no check for the summary.
    m_summary = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, summaries,
                               wxCB_DROPDOWN | wxCB_READONLY);
    // The insert dialog is opened with this section, so it is set before the user can reach the
    // Insert link.
    m_expression->setSection(sectionKey());
    // Nothing is loaded yet, so the form starts locked. The call touches every control and must
    // stay below their creation.
    enable(false);

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_nameLabel, 0, wxALL, 3);
    sizer->Add(nameCtrl, 0, wxEXPAND | wxALL, 3);
    sizer->Add(m_expression, 2, wxEXPAND | wxALL, 3);
    sizer->Add(m_descriptionLabel, 0, wxALL, 3);
    sizer->Add(m_description, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    // Six spacers of 10 indent the summary row by 60 pixels.
    for (int i = 0; i < 6; ++i)
        row->AddSpacer(10);
    row->Add(m_summaryLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(m_summary, 1, wxEXPAND | wxALL, 3);
    sizer->Add(row, 0, wxEXPAND, 0);
    SetSizerAndFit(sizer);
}

// Text fields become read-only instead of disabled, so their text can still be selected and
// scrolled. The name field is switched on too, which is why loadItem has to lock it again
// afterwards.
void vnStatEditPageVariables::enable(bool on)
{
    const wxColour colour = on ? wxNullColour : grey();
    for (wxTextCtrl* text : {nameCtrl, m_description})
    {
        text->SetEditable(on);
        text->SetForegroundColour(colour);
    }
    // Enable is virtual, so for m_expression this reaches vnStatExpression::Enable, which also
    // switches its links and text field.
    for (wxWindow* window : std::initializer_list<wxWindow*>{m_nameLabel, m_descriptionLabel, m_summaryLabel,
                                                             m_expression, m_summary})
    {
        window->Enable(on);
        window->SetForegroundColour(colour);
    }
}

// Fills the columns that the section item's filter reads: 0 is the name, 1 the protected flag as
// "true" or "false", and 2 a number that marks third-party items when it is not zero. Variables
// get "0" there.
void vnStatEditPageVariables::populateItems(vnReportCtrl* grid)
{
    const wxString section = sectionKey();
    const Array<wxString> names = m_stats->getVariables(section, false);
    grid->setRowCount(names.getCount());
    for (int i = 0; i < names.getCount(); ++i)
    {
        grid->setDataIndex(i, 0, names[i], names[i], m_stats->getVariableDescription(section, names[i]));
        grid->setDataIndex(i, 1, m_stats->getVariableProtected(section, names[i]) ? "true" : "false", wxString(),
                           wxString());
        grid->setDataIndex(i, 2, "0", wxString(), wxString());
    }
}

// Nothing goes into the store until saveCurrentItem. Controls and saved copies are set alike, so
// an untouched new item does not count as changed.
bool vnStatEditPageVariables::newItem(int)
{
    enable(true);
    currentItemName = "my_new_variable";
    nameCtrl->SetValue(currentItemName);
    m_description->SetValue(wxString());
    m_expression->setExpression(wxString());
    m_summary->SetStringSelection("Sum");
    savedExpression.clear();
    savedDescription.clear();
    // Read back from the control, so the copy equals what is shown even if "Sum" were not in the
    // list.
    savedSummary = m_summary->GetStringSelection();
    nameCtrl->SetFocus();
    nameCtrl->SelectAll();
    return true;
}

bool vnStatEditPageVariables::duplicateItem()
{
    // Makes the name editable, which marks the copy as not stored yet; savedExpression and
    // savedSummary keep the values of the source item.
    enable(true);
    showAsCopy("_copy", m_description);
    return true;
}

bool vnStatEditPageVariables::deleteItem()
{
    // An editable name means the item was never stored, so there is nothing to remove. The test
    // must come before enable(false), which makes the field read-only in either case.
    if (!nameCtrl->IsEditable())
        m_stats->remVariable(sectionKey(), currentItemName);
    enable(false);
    nameCtrl->SetValue(wxString());
    m_description->SetValue(wxString());
    m_expression->setExpression(wxString());
    m_summary->SetStringSelection("Sum");
    // Cleared together with the controls, so the empty form does not count as changed.
    savedExpression.clear();
    savedDescription.clear();
    currentItemName.clear();
    savedSummary = m_summary->GetStringSelection();
    return true;
}

bool vnStatEditPageVariables::loadItem(vnReportCtrl* grid, int row, bool& isProtected)
{
    const wxString section = sectionKey();
    currentItemName = grid->getSortDataIndex(row, 0);
    savedDescription = m_stats->getVariableDescription(section, currentItemName);
    savedExpression = m_stats->getVariableExpr(section, currentItemName);
    savedSummary = m_stats->getVariableSummary(section, currentItemName);
    isProtected = m_stats->getVariableProtected(section, currentItemName);
    enable(!isProtected);
    nameCtrl->SetValue(currentItemName);
    // The name is the key in the store, so it is locked even for an unprotected item, after enable
    // has just made it editable.
    nameCtrl->SetEditable(false);
    nameCtrl->SetForegroundColour(grey());
    m_description->SetValue(savedDescription);
    m_expression->setExpression(savedExpression);
    // The shipped definitions store summaries in lower case, or none: either way the item
    // does not count as changed.
    StatEditorGrid::showSummary(m_summary, savedSummary);
    return true;
}

bool vnStatEditPageVariables::saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite)
{
    // From here on the item counts as stored: a later delete removes it from the store, and a
    // later check no longer looks for a name clash.
    nameCtrl->SetEditable(false);
    nameCtrl->SetForegroundColour(grey());
    const wxString name = nameCtrl->GetValue();
    const wxString expression = m_expression->getExpression();
    const wxString description = m_description->GetValue();
    const wxString summary = m_summary->GetStringSelection();
    m_stats->addVariable(sectionKey(), name, expression, summary, description, isProtected ? 1 : 0);
    // Taken from the same values that went to the store, so hasChangedCurrentItem gives false
    // right after a save.
    currentItemName = name;
    savedExpression = expression;
    savedDescription = description;
    savedSummary = summary;
    StatEditorGrid::writeSavedRow(grid, name, description, isProtected, overwrite);
    return true;
}

// Compares the plain text: typing a character and deleting it again leaves the item unchanged,
// while one added space in the expression makes it changed.
bool vnStatEditPageVariables::hasChangedCurrentItem()
{
    return nameCtrl->GetValue() != currentItemName || m_expression->getExpression() != savedExpression ||
           m_description->GetValue() != savedDescription || m_summary->GetStringSelection() != savedSummary;
}

bool vnStatEditPageVariables::validateCurrentItem(bool showSuccess, bool& overwrite) const
{
    // Reset first, so that each early return leaves it false.
    overwrite = false;
    const wxString section = sectionKey();
    const wxString name = nameCtrl->GetValue();
    const wxString expression = m_expression->getExpression();
    wxString message;
    wxString caption = "Invalid Variable";
    wxString error;
    // The first failed test chooses the message: "my var" stops at the space test and is never
    // looked up among the columns. A column counts as existing when its expression is not empty.
    if (name.empty())
        message = "You must enter a valid name.";
    else if (name.Contains(" "))
        message = "You must enter a valid name.  Names cannot contain spaces.";
    else if (!validName(name))
        message = "You must enter a valid name.  The chosen name contains invalid characters.";
    else if (!m_stats->getColumnExpr(section, name).empty())
        message = "You cannot have a variable with the same name as a column.  Please choose another name.";
    else if (expression.empty())
    {
        message = "You must enter an expression";
        caption = "Invalid Expression";
    }
    else if (!m_stats->validVariableExpr(section, expression, &error, true))
    {
        message = error;
        caption = "Invalid Expression";
    }
    // The caption is tested as well because validVariableExpr may fail and leave error empty; the
    // message alone would then let the item pass.
    if (!message.empty() || caption == "Invalid Expression")
    {
        box(message, caption, wxOK | wxICON_ERROR, this);
        return false;
    }
    // The Validate link ends here, so it never asks about overwriting.
    if (showSuccess)
    {
        box("Expression is valid.", "Valid Expression", wxOK | wxICON_INFORMATION, this);
        return true;
    }
    // A locked name belongs to the stored item itself, so only an editable one can clash with
    // another variable. The user's decision then becomes the result.
    if (nameCtrl->IsEditable() && !m_stats->getVariableExpr(section, name).empty())
        return StatEditorSupport::confirmNameTaken("variable", m_stats->getVariableProtected(section, name),
                                                   overwrite, this);
    return true;
}

bool vnStatEditPageVariables::validate(void* page)
{
    bool overwrite = false;
    // The pointer was handed over as a vnStatEditPageVariables, so casting back to that same type
    // is valid. The overwrite result is dropped.
    return static_cast<vnStatEditPageVariables*>(page)->validateCurrentItem(true, overwrite);
}
