#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Players/AutoRate.h"

class RateThread;
class vnImageButton;
class vnReportCtrl;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxDatePickerCtrl;
class wxGauge;
class wxRadioButton;
class wxStaticBitmap;
class wxTextCtrl;

// The small "?" button of the Auto Rate dialog: shows its help text (HTML) in a box.
class vnAutoRateHelpButton : public wxPanel
{
public:
    static constexpr int ID_HELP = 10068;

    vnAutoRateHelpButton(wxWindow* parent, const wxString& helpText);
    void btnPressed(wxCommandEvent& event);
    const wxString& getHelpText() const { return m_helpText; }
    vnImageButton* getButton() const { return m_button; }

private:
    wxString m_helpText;
    vnImageButton* m_button = nullptr;
};

// One side (cash or tournaments) of the Auto Rate dialog for one database: the Criteria
// tab (which hands count when a player is rated), the Rules tab (the rating icons with
// their descriptions and priorities, and each icon's rules on statistics) and the Rate
// tab (a rating run by hand, its progress and the players it rated).
//
// The page keeps a working copy of the rule set; criteria and rules reach the database
// through saveAutoRate (OK, a rating run, a game change), while icon descriptions and
// priorities are stored the moment they change. A page that goes while its run is active
// stops and joins the run first, so no rating thread outlives the dialog.
//
// The bar that shows the page owns the object (setPageHandler). GUI thread only. The
// controls are public for the dialog's tests.
class vnAutoRate : public vnButtonBarHandler
{
public:
    static constexpr int ID_PAT = 10070;
    static constexpr int ID_GAME = 10071;
    static constexpr int ID_TABLE_TYPE = 10072;
    static constexpr int ID_DESC = 10073;
    static constexpr int ID_PRIORITY = 10074;
    static constexpr int ID_OPER = 10075;
    static constexpr int ID_RULE_ADD = 10076;
    static constexpr int ID_RULE_DEL = 10077;
    static constexpr int ID_RULE_SAV = 10078;
    static constexpr int ID_IMPORT = 10079;
    static constexpr int ID_EXPORT = 10080;
    static constexpr int ID_DEFAULT = 10081;
    static constexpr int ID_RATE = 10082;
    static constexpr int ID_STOP = 10083;

    vnAutoRate(wxWindow* parent, const wxString& database, const wxString& pageName, bool tournament);
    ~vnAutoRate() override;

    // Criteria (and the rule set) from the stored settings.
    void loadAutoRate();
    // Stores the criteria and the rule set; false when any store failed, after telling
    // the user which ones.
    bool saveAutoRate();
    wxWindow* createAutoRateCriteria(wxWindow* tab);
    wxWindow* createAutoRateRule(wxWindow* tab);
    wxWindow* createAutoRateRate(wxWindow* tab);

    // Criteria.
    void radButton(wxCommandEvent& event);
    void cmbPat(wxCommandEvent& event);
    void cmbPat();

    // Rules.
    void cmbGameType(wxCommandEvent& event);
    void lstIconChange(int row);
    void txtDesc(wxCommandEvent& event);
    void cmbPriority(wxCommandEvent& event);
    int saveAutoRateIcon();
    void setDesc(int icon, const wxString& text);
    void changePriority(int icon, int priority);
    void loadRulesForIcon(int entry);
    void lstRuleChange(int row);
    void cmbOper(wxCommandEvent& event);
    void cmbOper();
    void btnRuleAdd(wxCommandEvent& event);
    void btnRuleSav(wxCommandEvent& event);
    void btnRuleDel(wxCommandEvent& event);
    void btnOptImport(wxCommandEvent& event);
    void btnOptExport(wxCommandEvent& event);
    void btnOptDefault(wxCommandEvent& event);
    // Replaces the rule set by the rules of the text, or by the stored rules for an empty
    // text; an empty result is seeded with one entry per icon number 1 to 15.
    void loadAutoRateRules(const wxString& text);
    // The built-in rule set ("Use &Defaults").
    static wxString defaultRulesText();

    // Rate.
    void btnRate(wxCommandEvent& event);
    void btnStop(wxCommandEvent& event);
    void tmrRating(wxTimerEvent& event);
    bool isRunning() const { return m_rateThread != nullptr; }

    // The rule buttons and invalid input sound the bell; the count is for tests.
    int bells() const { return m_bells; }

    wxString m_database;
    bool m_tournament;
    wxWindow* m_parent;

    // Criteria.
    wxCheckBox* m_dontRateMe = nullptr;
    wxTextCtrl* m_minHands = nullptr;
    wxRadioButton* m_handsAll = nullptr;
    wxRadioButton* m_handsSince = nullptr;
    wxDatePickerCtrl* m_sinceDate = nullptr;
    wxComboBox* m_patWhich = nullptr;
    wxComboBox* m_patMin = nullptr;
    wxComboBox* m_patMax = nullptr;
    wxCheckBox* m_autoImport = nullptr;
    wxCheckBox* m_manualImport = nullptr;
    wxCheckListBox* m_limits = nullptr;

    // Rules.
    wxComboBox* m_gameType = nullptr;
    wxComboBox* m_tableType = nullptr;
    vnReportCtrl* m_iconList = nullptr;
    wxStaticBitmap* m_iconPicture = nullptr;
    wxTextCtrl* m_iconDesc = nullptr;
    wxComboBox* m_iconPriority = nullptr;
    vnReportCtrl* m_ruleList = nullptr;
    wxComboBox* m_stat = nullptr;
    wxComboBox* m_oper = nullptr;
    wxTextCtrl* m_value1 = nullptr;
    wxTextCtrl* m_value2 = nullptr;
    Array<wxString> m_statNames;
    Array<wxString> m_statTitles;
    Array<wxString> m_statDescs;
    Array<AutoRate::icon_info> m_rules;

    // Rate.
    vnReportCtrl* m_ratedPlayers = nullptr;
    wxButton* m_rate = nullptr;
    wxButton* m_stop = nullptr;
    wxGauge* m_gauge = nullptr;
    wxTimer m_timer;

    int m_curIcon = -1;
    int m_curRule = -1;
    bool m_descUpdate = false;
    RateThread* m_rateThread = nullptr;
    // The gauge's range once a run counted its players (0: not yet).
    int m_gaugeRange = 0;
    SlotContainer m_slots;

private:
    void bell();
    void endRun();
    // The entry of the icon number in the rule set (the first one), or -1.
    int findEntry(int icon) const;
    // Reports a failed store of an icon description or priority once per page.
    void storeFailed(const wxString& what);

    int m_bells = 0;
    bool m_storeFailureShown = false;
};
