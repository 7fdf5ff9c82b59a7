/*
 * Edits one database column at a time: the fields hold the working values, the m_saved members
 * hold the values last loaded or saved, and comparing the two tells whether there is something to
 * save. loadItem and newItem fill both sides together, while saveCurrentItem writes the fields to
 * the StatManager and then renews the saved side. The editable state of the name field doubles as
 * a flag: editable means the item is not stored yet, which deletion and the check for a taken name
 * rely on. saveCurrentItem checks neither the name nor overwriting, so validateCurrentItem has to
 * run before it.
 */
#include "Gui/StatEditor/vnStatEditPageColumns.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/StatEditor/StatEditorGrid.h"
#include "Gui/StatEditor/StatEditorSupport.h"
#include "Gui/StatEditor/vnStatEditPage.h"
#include "Gui/StatEditor/vnStatExpression.h"

using StatEditorSupport::box;
using StatEditorSupport::grey;

vnStatEditPageColumns::vnStatEditPageColumns(wxWindow* parent, StatManager* stats, const wxString& gameType,
                                             const wxString& sectionType)
    : vnStatEditPage(parent, gameType, sectionType)
    , m_stats(stats)
{
    m_nameLabel = new wxStaticText(this, wxID_ANY, "Name:");
    nameCtrl = new vnTextCtrl(this, wxID_ANY, wxString(), 0);
    m_expression = new vnStatExpression(this, stats, "Expression:", wxString(), this, &vnStatEditPageColumns::validate,
                                        22);
    m_expression->setSection(sectionKey());
    m_descriptionLabel = new wxStaticText(this, wxID_ANY, "Description:");
    m_description = new vnTextCtrl(this, wxID_ANY, wxString(), wxTE_MULTILINE);
    m_groupBy = new wxCheckBox(this, wxID_ANY, "Group By");
    m_cache = new wxCheckBox(this, wxID_ANY, "Cache");
    m_summaryLabel = new wxStaticText(this, wxID_ANY, "Summary Type:");
    wxArrayString summaries;
    for (const char* type : StatEditorGrid::kSummaryTypes)
        summaries.Add(type);
    m_summary = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, summaries,
                               wxCB_DROPDOWN | wxCB_READONLY);
    // The saved flag is taken from the check box right after the default is set, so a page without
    // an item does not count as changed.
    m_cache->SetValue(defaultCache());
    m_savedCache = m_cache->GetValue();

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_nameLabel, 0, wxALL, 3);
    sizer->Add(nameCtrl, 0, wxEXPAND | wxALL, 3);
    sizer->Add(m_expression, 2, wxEXPAND | wxALL, 3);
    sizer->Add(m_descriptionLabel, 0, wxALL, 3);
    sizer->Add(m_description, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_groupBy, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(m_cache, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(m_summaryLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(m_summary, 1, wxEXPAND | wxALL, 3);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    // Nothing can be edited until newItem, duplicateItem or loadItem enables the fields for an
    // item.
    enable(false);
}

// The two text fields are only made read-only, not disabled, so their text can still be selected
// and copied. As this also sets the editable state of the name, a caller showing a stored item has
// to lock the name again afterwards, as loadItem does.
void vnStatEditPageColumns::enable(bool on)
{
    // wxNullColour puts a control back to its default text colour.
    const wxColour colour = on ? wxNullColour : grey();
    for (wxWindow* window : std::initializer_list<wxWindow*>{m_nameLabel, m_expression, m_descriptionLabel,
                                                             m_groupBy, m_cache, m_summaryLabel, m_summary})
    {
        window->Enable(on);
        window->SetForegroundColour(colour);
    }
    for (wxTextCtrl* text : {nameCtrl, m_description})
    {
        text->SetEditable(on);
        text->SetForegroundColour(colour);
    }
}

void vnStatEditPageColumns::populateItems(vnReportCtrl* grid)
{
    const wxString section = sectionKey();
    const Array<wxString> names = m_stats->getColumns(section, false);
    grid->setRowCount(names.getCount());
    for (int i = 0; i < names.getCount(); ++i)
    {
        // The name is stored as the sort value too, and loadItem reads it back from there, so the
        // row can be reloaded whatever its visible text is.
        grid->setDataIndex(i, 0, names[i], names[i], m_stats->getColumnDescription(section, names[i]));
        grid->setDataIndex(i, 1, m_stats->getColumnProtected(section, names[i]) ? "true" : "false", wxString(),
                           wxString());
    }
}

// Sets the fields only. The name and the m_saved members are left to newItem and deleteItem, which
// must bring them in line afterwards.
void vnStatEditPageColumns::resetControls()
{
    m_description->SetValue(wxString());
    m_expression->setExpression(wxString());
    m_groupBy->SetValue(false);
    m_cache->SetValue(defaultCache());
    m_summary->SetStringSelection("Sum");
}

bool vnStatEditPageColumns::newItem(int)
{
    enable(true);
    // Field and currentItemName get the same text, so an untouched new item does not count as
    // changed.
    currentItemName = "my_new_column";
    nameCtrl->SetValue(currentItemName);
    resetControls();
    m_savedDescription.clear();
    m_savedExpression.clear();
    // Read back from the controls after the reset, so the saved side matches what the fields
    // really show.
    m_savedSummary = m_summary->GetStringSelection();
    m_savedGroupBy = false;
    m_savedCache = m_cache->GetValue();
    nameCtrl->SetFocus();
    nameCtrl->SelectAll();
    return true;
}

bool vnStatEditPageColumns::duplicateItem()
{
    // A protected original has left the fields disabled, so they are enabled before the copy is
    // shown. The saved values stay those of the original.
    enable(true);
    showAsCopy("_copy", m_description);
    return true;
}

bool vnStatEditPageColumns::deleteItem()
{
    // An editable name means the item was never stored, so there is nothing to remove from the
    // StatManager and clearing the page is enough.
    if (!nameCtrl->IsEditable())
        m_stats->remColumn(sectionKey(), currentItemName);
    enable(false);
    nameCtrl->SetValue(wxString());
    resetControls();
    currentItemName.clear();
    m_savedDescription.clear();
    m_savedExpression.clear();
    m_savedSummary = "Sum";
    m_savedGroupBy = false;
    m_savedCache = m_cache->GetValue();
    return true;
}

bool vnStatEditPageColumns::loadItem(vnReportCtrl* grid, int row, bool& isProtected)
{
    const wxString section = sectionKey();
    currentItemName = grid->getSortDataIndex(row, 0);
    m_savedDescription = m_stats->getColumnDescription(section, currentItemName);
    m_savedExpression = m_stats->getColumnExpr(section, currentItemName);
    m_savedGroupBy = m_stats->getColumnGroupBy(section, currentItemName);
    m_savedCache = m_stats->getColumnCached(section, currentItemName);
    m_savedSummary = m_stats->getColumnSummary(section, currentItemName);
    isProtected = m_stats->getColumnProtected(section, currentItemName);
    // Only these two sections offer caching. Elsewhere the box is hidden but still carries the
    // stored flag, so a save keeps it.
    m_cache->Show(section == "Cash Player" || section == "Tournament Player");
    enable(!isProtected);
    nameCtrl->SetValue(currentItemName);
    // enable(true) has just made the name editable. It is locked again because a stored column is
    // identified by its name, and an editable name would mark it as new.
    nameCtrl->SetEditable(false);
    nameCtrl->SetForegroundColour(grey());
    m_description->SetValue(m_savedDescription);
    m_expression->setExpression(m_savedExpression);
    m_groupBy->SetValue(m_savedGroupBy);
    m_cache->SetValue(m_savedCache);
    // The shipped definitions store summaries in lower case, or none: either way the item
    // does not count as changed.
    StatEditorGrid::showSummary(m_summary, m_savedSummary);
    // Showing or hiding the cache box changes the room in its row, so the sizers have to be run
    // again.
    Layout();
    return true;
}

bool vnStatEditPageColumns::saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite)
{
    const wxString section = sectionKey();
    const wxString name = nameCtrl->GetValue();
    const wxString expression = m_expression->getExpression();
    const wxString description = m_description->GetValue();
    const bool groupBy = m_groupBy->GetValue();
    const wxString summary = m_summary->GetStringSelection();

    // Without its value type the column cannot be stored: the item stays as edited and
    // unsaved, so that nothing is lost at the next save of the definitions.
    wxString reason;
    // The flags are bits: 1 for protected, 4 for cached. An unprotected cached column gives 4, a
    // protected cached one 5, and neither gives 0.
    if (!m_stats->addColumnCaculateValueType(section, name, expression, groupBy, summary, description,
                                             (isProtected ? 1 : 0) | (m_cache->GetValue() ? 4 : 0), &reason))
    {
        box("Unable to determine the column's value type.\n\nError: " + reason, "Unable to Save Column",
            wxOK | wxICON_ERROR, this);
        return false;
    }
    // From here on the column is stored, so the name is locked and later validation no longer asks
    // whether it is taken.
    nameCtrl->SetEditable(false);
    nameCtrl->SetForegroundColour(grey());

    if (!isProtected && m_cache->GetValue())
    {
        wxString error;
        // The check is given only section and name, not the expression, which is why the column is
        // stored first and tested afterwards.
        if (!m_stats->cacheValidateColumn(section, name, error))
        {
            m_cache->SetValue(false);
            // Stored a second time without the cache bit. Flags of 0 are complete here, because
            // this branch is entered only for unprotected columns. A refused cache does not fail
            // the save.
            m_stats->addColumnCaculateValueType(section, name, expression, groupBy, summary, description, 0);
            box("This column cannot be cached.\n\nError: " + error, "Unable to cache column",
                wxOK | wxICON_EXCLAMATION, this);
        }
    }
    currentItemName = name;
    m_savedExpression = expression;
    m_savedDescription = description;
    m_savedGroupBy = groupBy;
    m_savedSummary = summary;
    // Read from the check box again, since the cache check above may have cleared it.
    m_savedCache = m_cache->GetValue();
    StatEditorGrid::writeSavedRow(grid, name, description, isProtected, overwrite);
    return true;
}

bool vnStatEditPageColumns::hasChangedCurrentItem()
{
    return nameCtrl->GetValue() != currentItemName || m_expression->getExpression() != m_savedExpression ||
           m_description->GetValue() != m_savedDescription || m_groupBy->GetValue() != m_savedGroupBy ||
           m_cache->GetValue() != m_savedCache || m_summary->GetStringSelection() != m_savedSummary;
}

// Checks run from cheap to costly and stop at the first failure, so the user sees one message at a
// time: name, empty expression, expression, then a name already taken.
bool vnStatEditPageColumns::validateCurrentItem(bool showSuccess, bool& overwrite) const
{
    overwrite = false;
    const wxString section = sectionKey();
    const wxString name = nameCtrl->GetValue();
    const wxString expression = m_expression->getExpression();
    wxString nameError;
    // The order picks the most precise message: "my col" is reported for its blank, although
    // validName might also refuse it. A name of 54 characters passes the length test, one of 55
    // does not.
    if (name.empty())
        nameError = "You must enter a valid name.";
    else if (name.Contains(" "))
        nameError = "You must enter a valid name.\n\nNames cannot contain spaces.";
    else if (!validName(name))
        nameError = "You must enter a valid name.\n\nThe chosen name contains invalid characters. Valid characters "
                    "for columns are letters, numbers, and underscores. Column names cannot start with a number and "
                    "must start with a letter or underscore.";
    else if (name.length() > static_cast<size_t>(kMaxNameLength))
        nameError = wxString::Format(
            "You must enter a valid name.\n\nThe chosen name may not contain more than %d characters.",
            kMaxNameLength);
    else if (!m_stats->getVariableExpr(section, name).empty())
        nameError = "You cannot have a column with the same name as a variable.  Please choose another name.";
    if (!nameError.empty())
    {
        box(nameError, "Invalid Column", wxOK | wxICON_ERROR, this);
        return false;
    }
    if (expression.empty())
    {
        box("You must enter an expression", "Invalid Expression", wxOK | wxICON_ERROR, this);
        return false;
    }
    wxString error;
    if (!m_stats->validColumnExpr(section, expression, error))
    {
        box(error, "Invalid Expression", wxOK | wxICON_ERROR, this);
        return false;
    }
    // A check asked for by the user ends here. It never reaches the question about overwriting, so
    // overwrite stays false.
    if (showSuccess)
    {
        box("Expression is valid.", "Valid Expression", wxOK | wxICON_INFORMATION, this);
        return true;
    }
    // Only a new item can collide with a stored column; for a loaded one the name is bound to be
    // found. A non-empty expression under that name means it is taken, and confirmNameTaken then
    // decides the result and sets overwrite.
    if (nameCtrl->IsEditable() && !m_stats->getColumnExpr(section, name).empty())
        return StatEditorSupport::confirmNameTaken("column", m_stats->getColumnProtected(section, name), overwrite,
                                                   this);
    return true;
}

bool vnStatEditPageColumns::matchesFilter(vnReportCtrl*, int, const wxString&)
{
    return false;
}

// Callback handed to m_expression together with the page. The pointer must be a
// vnStatEditPageColumns, as it is cast back without a check. The overwrite result is dropped,
// because nothing is saved here.
bool vnStatEditPageColumns::validate(void* page)
{
    bool overwrite = false;
    return static_cast<vnStatEditPageColumns*>(page)->validateCurrentItem(true, overwrite);
}
