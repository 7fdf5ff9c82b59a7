#pragma once

// The Jotwell window: the automatic-note rules of both sections (cash and tournament) with
// their editor, and per section the status of the engine, its options and the purges.
//
// Both section panes work on one rule list addressed by position. Every change of the list
// (Save, Delete, Import) rebuilds the grids of both panes, so no pane ever reads or writes
// the list through a row id of a list that has changed since.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/Signals.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/WindowDialog.h"
#include "Notes/AutoNoteRule.h"

class vnDatePicker;
class vnImageButton;
class vnPlayerSelect;
class vnReportCtrl;
class vnResizer;
class vnVideoPanel;
class wdAutoNotes;

// The small "?" button at the end of a page bar: shows its help text in a box.
class vnAutoNotesHelpButton : public wxPanel
{
public:
    static constexpr int ID_HELP = 10301;

    vnAutoNotesHelpButton(wxWindow* parent, const wxString& helpText);
    void btnPressed(wxCommandEvent& event);
    const wxString& getHelpText() const { return m_helpText; }
    vnImageButton* getButton() const { return m_button; }

private:
    wxString m_helpText;
    vnImageButton* m_button = nullptr;
};

// One section (cash or tournaments) of the window: the handler of the section's page,
// whose own bar holds the pages Status, Edit and Test.
class vnAutoNote : public vnButtonBarHandler
{
public:
    enum
    {
        ID_START = 10302,
        ID_PURGE_DATE = 10303,
        ID_PURGE_ALL = 10304,
        ID_PURGE = 10305,
        ID_ADD = 10306,
        ID_DEL = 10307,
        ID_INSERT = 10308,
        ID_PLAYER_FILTER = 10309,
        ID_OPPONENT_FILTER = 10310,
        ID_NEW = 10313,
        ID_DUPLICATE = 10314,
        ID_DELETE = 10315,
        ID_EXPORT = 10316,
        ID_IMPORT = 10317,
        ID_SAVE = 10318,
        ID_TEST = 10319,
    };

    vnAutoNote(wxWindow* page, wdAutoNotes* owner, const wxString& database, const wxString& section,
               bool tournament);
    ~vnAutoNote() override;

    // Rebuilds the rule grid from the shared list.
    void updateReport();
    // The status line from the engine's progress count.
    void updateStatus();
    // Appends the stored ignore list to the list box (once, when the pane is built).
    void updateIgnoreList();
    // Stores the section's per-database options: since-date, hero and ignore list.
    void save();
    // Stores the editor's rule: appended without an active row, else replacing the rule
    // of the active row. False (with a message) when the rule fails validation.
    bool saveAutoNoteRule();

    // The section's page of the window and the bar of its pages.
    wxWindow* page() const { return m_page; }
    vnButtonBar* bar() const { return m_bar; }
    // For the tests: the controls.
    vnReportCtrl* grid() const { return m_grid; }
    wxTextCtrl* nameField() const { return m_name; }
    wxTextCtrl* textField() const { return m_text; }
    wxChoice* categoryChoice() const { return m_category; }
    wxCheckBox* gameBox(int index) const { return m_games[index]; }
    wxCheckBox* activeBox() const { return m_active; }
    wxStaticText* playerSummary() const { return m_playerSummary; }
    wxStaticText* opponentSummary() const { return m_opponentSummary; }
    wxStaticText* statusLine() const { return m_status; }
    wxButton* startButton() const { return m_start; }
    wxComboBox* daysBox() const { return m_days; }
    wxRadioButton* purgeAllButton() const { return m_purgeAll; }
    vnDatePicker* sinceDate() const { return m_since; }
    wxCheckBox* heroBox() const { return m_hero; }
    vnPlayerSelect* playerChooser() const { return m_players; }
    wxListBox* ignoreBox() const { return m_ignoreBox; }
    Filter& workingPlayerFilter() { return m_playerFilter; }
    Filter& workingOpponentFilter() { return m_opponentFilter; }

    // Refills the Test page's rule choice from the shared list.
    void updateTestCombo();
    // Fills the Test page's hand list: the section's newest hands.
    void loadTestHands();
    // Tests the chosen rule (or all active rules of the section for the first entry) on
    // the hands whose keys are given ("|site|hand number|...|game type", "|"-separated as
    // the hand lists key their rows); the text the Test page shows.
    wxString runTest(const Array<wxString>& keys);
    vnReportCtrl* testHands() const { return m_testHands; }
    wxComboBox* testRuleChoice() const { return m_testRule; }
    wxTextCtrl* testResult() const { return m_testResult; }
    wxCheckBox* includeHeroBox() const { return m_includeHero; }
    vnAutoNotesHelpButton* helpButton() const { return m_help; }
    // The splits of the Edit page (rule list over editor) and the Test page (hands over
    // the test controls).
    vnResizer* editResizer() const { return m_editResizer; }
    vnResizer* testResizer() const { return m_testResizer; }
    wxHyperlinkCtrl* rulesLink() const { return m_rulesLink; }

    // The status line's text for the counts.
    static wxString statusText(int processed, int total);
    // The proposed file name of a rule's export.
    static wxString exportName(const wxString& ruleName);
    // The web page behind "Download New Jotwell Rules": Jotwell/RulesPage, or the
    // maker's page while it is not set.
    static wxString rulesPageAddress();
    static const char* const defaultRulesPage;

private:
    wxPanel* createAutoNotesStatus(wxWindow* parent);
    wxPanel* createAutoNotesEdit(wxWindow* parent);
    wxPanel* createTopPane(wxWindow* parent);
    wxPanel* createBotPane(wxWindow* parent);
    wxPanel* createAutoNotesTest(wxWindow* parent);
    wxPanel* createAutoNotesTestBot(wxWindow* parent);
    void btnTestOrRun(wxCommandEvent& event);
    void lstAfterRowChange(int row);
    void loadEditor(const AutoNoteRule& rule);
    void showSummary(wxStaticText* label, const Filter& filter, bool tidy);

    void btnStart(wxCommandEvent& event);
    void btnPurge(wxCommandEvent& event);
    void btnAdd(wxCommandEvent& event);
    void btnDel(wxCommandEvent& event);
    void appendIgnored(const wxString& playerName, int siteId);
    void btnFilter(wxCommandEvent& event);
    void hlInsert(wxHyperlinkEvent& event);
    void btnNew(wxCommandEvent& event);
    void btnDuplicate(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnExport(wxCommandEvent& event);
    void btnImport(wxCommandEvent& event);
    void btnSave(wxCommandEvent& event);

    // Hands the shared list to the notes manager, writes the rules file and rebuilds both
    // panes' grids.
    void storeRules();

    wxWindow* m_page;
    wdAutoNotes* m_owner;
    vnButtonBar* m_bar = nullptr;
    int m_remembered = -1;
    wxStaticText* m_status = nullptr;
    wxButton* m_start = nullptr;
    vnDatePicker* m_since = nullptr;
    wxCheckBox* m_hero = nullptr;
    wxRadioButton* m_purgeDate = nullptr;
    wxRadioButton* m_purgeAll = nullptr;
    wxComboBox* m_days = nullptr;
    vnPlayerSelect* m_players = nullptr;
    wxListBox* m_ignoreBox = nullptr;
    vnReportCtrl* m_grid = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_category = nullptr;
    wxCheckBox* m_games[3] = {nullptr, nullptr, nullptr};
    wxCheckBox* m_active = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_playerSummary = nullptr;
    wxStaticText* m_opponentSummary = nullptr;
    vnReportCtrl* m_testHands = nullptr;
    wxComboBox* m_testRule = nullptr;
    wxTextCtrl* m_testResult = nullptr;
    wxCheckBox* m_includeHero = nullptr;
    vnAutoNotesHelpButton* m_help = nullptr;
    vnResizer* m_editResizer = nullptr;
    vnResizer* m_testResizer = nullptr;
    wxHyperlinkCtrl* m_rulesLink = nullptr;
    Filter m_playerFilter;
    Filter m_opponentFilter;
    wxString m_database;
    wxString m_section;
    bool m_tournament;
    SlotContainer m_slots;

    wxDECLARE_EVENT_TABLE();
};

class wdAutoNotes : public WindowDialog
{
public:
    static int open(wxWindow* parent, const wxString& database);
    wdAutoNotes(wxWindow* parent, const wxString& database);

    void postProcess() override;

    // The list both panes share.
    Array<AutoNoteRule>& rules() { return m_rules; }
    // Rebuilds both panes' grids.
    void updateReports();
    vnAutoNote* pane(bool tournament) const { return tournament ? m_tourney : m_cash; }
    vnVideoPanel* videoPanel() const { return m_panel; }
    vnAutoNotesHelpButton* helpButton() const { return m_help; }
    vnButtonBar* bar() const { return m_bar; }

private:
    wxString m_database;
    Array<AutoNoteRule> m_rules;
    vnVideoPanel* m_panel = nullptr;
    vnAutoNotesHelpButton* m_help = nullptr;
    vnButtonBar* m_bar = nullptr;
    vnAutoNote* m_cash = nullptr;
    vnAutoNote* m_tourney = nullptr;
};

// "Choose What to Insert": the note variables.
class vnAutoNotesInsertDialog : public WindowDialog
{
public:
    explicit vnAutoNotesInsertDialog(wxWindow* parent);
    const wxString& variable() const { return m_variable; }
    vnReportCtrl* grid() const { return m_grid; }

private:
    void btnOK(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event) override;

    wxString m_variable;
    vnReportCtrl* m_grid = nullptr;

    wxDECLARE_EVENT_TABLE();
};
