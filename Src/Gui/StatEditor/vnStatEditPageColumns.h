/*
 * Declares the editor page for database columns, which keeps the controls and, beside them, a copy
 * of the values last loaded or saved so that changes can be detected.
 */
#pragma once

#include "Gui/StatEditor/vnStatEditPage.h"

class StatManager;
class vnStatExpression;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

// The page that edits the database columns of one section: a named SQL expression with
// its summary type, group-by and cache flags and a description.
class vnStatEditPageColumns : public vnStatEditPage
{
public:
    // The limit is inclusive: 54 characters are accepted, 55 are refused by validateCurrentItem.
    static constexpr int kMaxNameLength = 54;

    vnStatEditPageColumns(wxWindow* parent, StatManager* stats, const wxString& gameType,
                          const wxString& sectionType);

    void enable(bool on);
    void populateItems(vnReportCtrl* grid) override;
    bool newItem(int sourceId) override;
    bool duplicateItem() override;
    bool deleteItem() override;
    bool loadItem(vnReportCtrl* grid, int row, bool& isProtected) override;
    bool saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite) override;
    bool hasChangedCurrentItem() override;
    bool validateCurrentItem(bool showSuccess, bool& overwrite) const override;
    // Returns false for every row and ignores its arguments.
    bool matchesFilter(vnReportCtrl* grid, int row, const wxString& filter) override;

    static bool validate(void* page);

    vnStatExpression* getExpressionCtrl() { return m_expression; }
    wxTextCtrl* getDescriptionCtrl() { return m_description; }
    wxCheckBox* getGroupByCtrl() { return m_groupBy; }
    wxCheckBox* getCacheCtrl() { return m_cache; }
    wxComboBox* getSummaryCtrl() { return m_summary; }

private:
    void resetControls();
    // Looks at the section type alone, so the default is the same for every game type.
    bool defaultCache() const { return sectionType == "Player"; }

    StatManager* m_stats = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxStaticText* m_summaryLabel = nullptr;
    vnStatExpression* m_expression = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxCheckBox* m_groupBy = nullptr;
    wxCheckBox* m_cache = nullptr;
    wxComboBox* m_summary = nullptr;

    // The state hasChangedCurrentItem compares the controls with. Whatever fills the controls for
    // a new, loaded or saved item has to update these too, or the page reports a change nobody
    // made.
    wxString m_savedDescription;
    wxString m_savedExpression;
    wxString m_savedSummary;
    bool m_savedGroupBy = false;
    bool m_savedCache = false;
};
