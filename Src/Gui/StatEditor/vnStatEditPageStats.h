/*
 * Holds the form state for editing one statistic: the controls, a saved copy of the edited values,
 * and the methods that load, check, store and delete an item. Callers work through the
 * vnStatEditPage overrides, while two signals tell a listener that a conversion or an import has
 * taken place. The format and the summary expression each have an editor, a type box and three
 * check boxes, so the helpers for them take those controls as arguments.
 */
#pragma once

#include "Core/Signals.h"
#include "Database/Stats/StatManager.h"
#include "Gui/StatEditor/vnStatEditPage.h"

// Pointers and references are enough for these types. StatManager needs its full header because
// m_savedColors stores the nested st_color, and Signals.h is needed for the signals held by value.
class vnButtonBar;
class vnSignalButton;
class vnStatEditPageStatColorContainer;
class vnStatExpression;
class wxCheckBox;
class wxComboBox;
class wxListEvent;
class wxStaticText;

// The page that edits the statistics of one section, on three sub-pages (Definition,
// Details, Colors); its Options button converts, imports and exports statistics.
class vnStatEditPageStats : public vnStatEditPage
{
    wxDECLARE_EVENT_TABLE();

public:
    using StatSignal = Signal_2<const wxString&, const wxString&>;

    // Command events climb to parent windows, so an id must differ from those the enclosing
    // windows handle as well as from its neighbours here.
    enum
    {
        ID_FORMAT = 10142,
        ID_FORMAT_SUM = 10143,
        ID_CAT_ADD = 10144,
        ID_CAT_REMOVE = 10145,
        ID_CAT_AVAIL = 10146,
        ID_CAT_USING = 10147,
        ID_COLORS = 10148,
        ID_OPTIONS = 10152,
        ID_CONVERT = 10153,
        ID_IMPORT = 10154,
        ID_EXPORT = 10155,
    };

    // The page keeps a plain pointer to the manager, which must outlive it; wfCustomStats destroys
    // its pages before it deletes the store.
    vnStatEditPageStats(wxWindow* parent, StatManager* manager, wxString gameType, wxString sectionType);
    ~vnStatEditPageStats() override;

    void populateItems(vnReportCtrl* grid) override;
    bool newItem(int sourceId) override;
    bool duplicateItem() override;
    bool deleteItem() override;
    bool loadItem(vnReportCtrl* grid, int row, bool& isProtected) override;
    bool saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite) override;
    bool hasChangedCurrentItem() override;
    // overwrite is a result, not an input. The section item calls this with showSuccess false
    // before it filters the list, so that a form with invalid edits is noticed first.
    bool validateCurrentItem(bool showSuccess, bool& overwrite) const override;

    // Differs from wxWindow::Enable by its lower-case name, so a call of Enable on the page does
    // not come here.
    void enable(bool on);
    void updateAlert();
    wxString getExpression(vnStatExpression* editor, wxComboBox* type, wxCheckBox* commas, wxCheckBox* decimals,
                           wxCheckBox* color) const;
    void setExpression(wxString expression, vnStatExpression* editor, wxComboBox* type, wxCheckBox* commas,
                       wxCheckBox* decimals, wxCheckBox* color);
    // Fits vnStatExpression::ValidateFn, a plain function pointer; having no object of its own, it
    // gets the page as the void pointer.
    static bool validate(void* page);
    void categoryAdd();
    void categoryRemove();
    void btnOptions(int id);

    // Import into the process-wide definitions, saved at once.
    static void importStat();
    // The file chooser and the import of each chosen file; with a signal the caller saves.
    static void importStat(StatManager* manager, StatSignal* signal);
    void menuConvert(wxCommandEvent& event);
    void menuImport(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);

    void cmbFormat(wxCommandEvent& event);
    void cmbFormatSum(wxCommandEvent& event);
    void btnCategoryAdd(wxCommandEvent& event);
    void btnCategoryRemove(wxCommandEvent& event);
    void rptCatAvailActivate(wxListEvent& event);
    void rptCatUsingActivate(wxListEvent& event);

    // Both signals carry the section and then the name. wfCustomStats compares the start of the
    // section, as in "Cash Player", with the game type, and takes an empty name from
    // sigStatImported to mean: reload without offering to show a stat.
    StatSignal sigStatConverted;
    StatSignal sigStatImported;

    // For the window and tests.
    wxTextCtrl* getDescriptionCtrl() { return m_description; }
    wxTextCtrl* getTitleCtrl() { return m_title; }
    wxTextCtrl* getWidthCtrl() { return m_width; }
    wxComboBox* getAlignCtrl() { return m_align; }
    vnStatExpression* getValueCtrl() { return m_value; }
    vnStatExpression* getFormatCtrl() { return m_format; }
    vnStatExpression* getSummaryCtrl() { return m_summary; }
    wxComboBox* getFormatType() { return m_formatType; }
    wxComboBox* getSummaryType() { return m_summaryType; }
    wxCheckBox* getFormatDecimals() { return m_formatDecimals; }
    wxCheckBox* getFormatCommas() { return m_formatCommas; }
    wxCheckBox* getFormatColor() { return m_formatColor; }
    wxCheckBox* getEssentialCtrl() { return m_essential; }
    wxCheckBox* getApplicableCtrl() { return m_applicable; }
    wxTextCtrl* getDetailsCtrl() { return m_details; }
    wxStaticText* getAlertCtrl() { return m_alert; }
    vnReportCtrl* getCatAvail() { return m_catAvail; }
    vnReportCtrl* getCatUsing() { return m_catUsing; }
    vnStatEditPageStatColorContainer* getColorContainer() { return m_colors; }
    vnButtonBar* getBar() { return m_bar; }

private:
    void initDefinition(wxWindow* panel);
    void initDetails(wxWindow* panel);
    void initColors(wxWindow* panel);
    // Takes decimals before commas, while getExpression and setExpression take commas first. Both
    // are wxCheckBox pointers, so the compiler accepts a swapped pair.
    void formatChanged(wxComboBox* type, vnStatExpression* editor, wxCheckBox* decimals, wxCheckBox* commas,
                       wxCheckBox* color);
    void moveCategory(vnReportCtrl* from, vnReportCtrl* to);
    int alignValue() const;

    StatManager* m_stats = nullptr;
    SlotContainer m_slots;
    vnButtonBar* m_bar = nullptr;
    vnSignalButton* m_options = nullptr;

    wxStaticText* m_nameLabel = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxStaticText* m_titleLabel = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxStaticText* m_widthLabel = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxStaticText* m_alignLabel = nullptr;
    wxComboBox* m_align = nullptr;
    vnStatExpression* m_value = nullptr;
    vnStatExpression* m_format = nullptr;
    vnStatExpression* m_summary = nullptr;
    wxStaticText* m_formatLabel = nullptr;
    wxComboBox* m_formatType = nullptr;
    wxCheckBox* m_formatDecimals = nullptr;
    wxCheckBox* m_formatCommas = nullptr;
    wxCheckBox* m_formatColor = nullptr;
    wxStaticText* m_summaryLabel = nullptr;
    wxComboBox* m_summaryType = nullptr;
    wxCheckBox* m_summaryDecimals = nullptr;
    wxCheckBox* m_summaryCommas = nullptr;
    wxCheckBox* m_summaryColor = nullptr;
    wxCheckBox* m_essential = nullptr;
    wxCheckBox* m_applicable = nullptr;
    wxStaticText* m_alert = nullptr;
    wxStaticText* m_detailsLabel = nullptr;
    wxTextCtrl* m_details = nullptr;
    vnReportCtrl* m_catAvail = nullptr;
    vnReportCtrl* m_catUsing = nullptr;
    wxWindow* m_catAddButton = nullptr;
    wxWindow* m_catRemoveButton = nullptr;
    vnStatEditPageStatColorContainer* m_colors = nullptr;

    // Width and alignment are kept as text, the form in which the controls give them, so comparing
    // them needs no parsing.
    wxString m_savedDescription;
    wxString m_savedTitle;
    wxString m_savedWidth;
    wxString m_savedAlign;
    wxString m_savedValue;
    wxString m_savedFormat;
    wxString m_savedFormatSummary;
    wxString m_savedDetails;
    bool m_savedEssential = false;
    bool m_savedApplicable = false;
    Array<wxString> m_savedCategories;
    Array<StatManager::st_color> m_savedColors;
};
