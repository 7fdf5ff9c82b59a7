/*
 * Declares the form for one section's variables, whose edits stay in the controls until
 * saveCurrentItem passes them to StatManager.
 */
#pragma once

#include "Gui/StatEditor/vnStatEditPage.h"

class StatManager;
class vnStatExpression;
class wxComboBox;
class wxStaticText;

// The page that edits the variables of one section: a named expression of the
// statistic expression language with its summary type and a description.
class vnStatEditPageVariables : public vnStatEditPage
{
public:
    vnStatEditPageVariables(wxWindow* parent, StatManager* stats, wxString gameType, wxString sectionType);

    void enable(bool on);
    void populateItems(vnReportCtrl* grid) override;
    bool newItem(int sourceId) override;
    bool duplicateItem() override;
    bool deleteItem() override;
    bool loadItem(vnReportCtrl* grid, int row, bool& isProtected) override;
    bool saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite) override;
    bool hasChangedCurrentItem() override;
    bool validateCurrentItem(bool showSuccess, bool& overwrite) const override;

    // Matches vnStatExpression::ValidateFn; page must point to a vnStatEditPageVariables, since
    // the cast is unchecked.
    static bool validate(void* page);

    vnStatExpression* getExpressionCtrl() { return m_expression; }
    wxTextCtrl* getDescriptionCtrl() { return m_description; }
    wxComboBox* getSummaryCtrl() { return m_summary; }

private:
    // Shared with the other pages and not deleted here, so it must outlive the page.
    StatManager* m_stats = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxStaticText* m_summaryLabel = nullptr;
    vnStatExpression* m_expression = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxComboBox* m_summary = nullptr;

    // Values as last loaded or saved, empty text for a new item. For the name, the inherited
    // currentItemName plays this part.
    wxString savedDescription;
    wxString savedExpression;
    wxString savedSummary;
};
