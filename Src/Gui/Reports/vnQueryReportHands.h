#pragma once

#include <cstdio>
#include <functional>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/Reports/vnQueryReport.h"

class Connection;
class wxCheckBox;
class wxComboBox;
class wxMenu;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class vnComboCheckBox;

// One hand tag of a database as the hand lists show it: its name and the two icons of
// its item in the tags chooser, unchecked and checked (null bitmaps give no icon).
struct vnHandTag
{
    wxString name;
    wxBitmap iconUnchecked;
    wxBitmap iconChecked;
};

// The hands picked from a hand list: three parallel lists.
struct vnHandSelection
{
    Array<wxString> handNumbers;
    Array<wxString> kinds; // "cash" or "tourney"
    Array<int> siteIds;
    int size() const { return handNumbers.getCount(); }
};

// The grid report that lists hands. Every row's first column carries
// "x|site id|hand number|C or T|x"; rows that do not split into those five fields take
// part in no hand action. On top of the grid report it offers the hand actions (hand
// details, replay, video export, hand-history export, the hand note and tags) in its
// context menu, opens the hand details or the replayer on a double click ("DoubleClick"
// of the "QueryReportHands" settings: 1 details, 2 replayer, other values nothing),
// opens one hand by its database id for the graph reports (dblClickEmulate), and adds
// the shared hand-list options (most recent hands, marked only, tags) to every
// population, with an option bar above the grid when built with one. GUI thread only.
class vnQueryReportHands : public vnQueryReport
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_MENU_VIEW_DETAILS = 10040;
    static constexpr int ID_MENU_REPLAY = 10041;
    static constexpr int ID_MENU_REPLAY_ALL = 10043;
    static constexpr int ID_MENU_RECORD = 10044;
    static constexpr int ID_MENU_EXPORT_HISTORIES = 10045;
    static constexpr int ID_MENU_EXPORT_HISTORIES_JSON = 10046;
    static constexpr int ID_MENU_DCLICK_DETAILS = 10047;
    static constexpr int ID_MENU_DCLICK_REPLAY = 10048;
    static constexpr int ID_MENU_SHOW_100 = 10049;
    static constexpr int ID_MENU_SHOW_500 = 10050;
    static constexpr int ID_MENU_SHOW_1000 = 10051;
    static constexpr int ID_MENU_SHOW_USER = 10052;
    static constexpr int ID_MENU_SHOW_ALL = 10053;
    static constexpr int ID_MENU_NOTE = 10054;
    static constexpr int ID_CMB_TAGS = 10055;
    static constexpr int ID_CMB_HANDS = 10056;
    static constexpr int ID_CHK_MARKED = 10057;

    // The windows of other parts of the program that the hand actions open. An empty
    // member leaves its menu items out; an action that still reaches it (a double click,
    // dblClickEmulate) logs that the window is not available.
    struct Hooks
    {
        // The hand details window on these hands.
        std::function<void(const vnHandSelection& hands)> handDetails;
        // The replayer on these hands (tournament flag, replay options).
        std::function<void(const vnHandSelection& hands, bool tourney, const Array<wxString>& options)> replayer;
        // The video export: the check of its intro clip (shows its own message when it
        // fails) and the parameters dialog on these hands.
        std::function<bool(wxWindow* mainWindow)> videoAllIsOk;
        std::function<void(wxWindow* mainWindow, const vnHandSelection& hands)> videoExport;
        // The hand note dialog; it emits `closed` when it closes.
        std::function<void(const wxString& database, int siteId, const wxString& handNumber, bool tourney,
                           wxWindow* parent, SmartPointer<Signal_1<bool>> closed)>
            editNote;
        // The tag submenu over these entries (site id, tab, hand number, tab, "Cash" or
        // "Tournament"), chained into `popup`; `tagged` runs after a tag was set or removed.
        std::function<wxMenu*(const Array<wxString>& entries, wxMenu* popup,
                              std::function<void(const wxString& tag, bool on)> tagged)>
            tagMenu;
        // The hand tags of a database, and the signal the tag manager emits on the GUI
        // thread with a database name after that database's tags changed (null: none).
        std::function<Array<vnHandTag>(const wxString& database)> handTags;
        std::function<Signal_1<wxString const&>*()> tagsChanged;
        // Writes the summary of one tournament into the open file, as text or as JSON;
        // false with `error` when it cannot. Empty: the export writes no summaries.
        std::function<bool(SmartPointer<Connection> connection, int tourneyId, FILE* file, bool json,
                           wxString& error)>
            exportSummary;
    };
    // Returns the hooks in force before.
    static Hooks setHooks(Hooks hooks);
    static const Hooks& hooks();

    // Whether the menu offers the Open Hand History export. On from the start.
    static bool allowStandardizedJson;

    // Emitted after any hand list changed one of the shared options; every list with an
    // option bar follows it.
    static Signal_0 sm_signalOptionsChanged;

    vnQueryReportHands(wxWindow* parent, int id, const wxString& name, bool optionBar, const wxString& title);
    ~vnQueryReportHands() override;

    void setTitle(const wxString& title);
    const wxString& getTitle() const { return m_title; }
    const wxString& getReportName() const { return m_reportName; }

    // Opens the hand with this database id as a double click on its row would.
    void dblClickEmulate(int id);
    bool isTourney();
    // Writes the highlighted hands' histories to files the user chooses.
    void exportHistories(bool json);

    void settingQueries() override;
    void postPopulate() override;
    Filter adjustFilters(Filter& combined, bool tournament) override;
    void onRightClick() override;
    virtual void optionsChanged();

    void tagsUpdated(const wxString& database);
    void updateCmbTags();
    void updateCmbHands();
    // The menu onRightClick shows (the caller deletes it).
    wxMenu* buildHandsMenu();

    // Reloads without the populating indicator and comes back at the same scroll position
    // (after a note or a tag changed).
    void reloadKeepingScroll();
    void tagHands(const wxString& tag, bool on);
    void noteWindowClosed(bool saved);

    void rptActivated(wxListEvent& event);
    void menuViewDetails(wxCommandEvent& event);
    void menuReplay(wxCommandEvent& event);
    void menuReplayAll(wxCommandEvent& event);
    // The selected rows (or all of them) to the replayer.
    void replayHands(bool allRows);
    void menuRecord(wxCommandEvent& event);
    void menuExportHistories(wxCommandEvent& event);
    void menuExportHistoriesJSON(wxCommandEvent& event);
    void menuDoubleClickDetails(wxCommandEvent& event);
    void menuDoubleClickReplay(wxCommandEvent& event);
    void menuNote(wxCommandEvent& event);
    void cmbTags(wxCommandEvent& event);
    void cmbHands(wxCommandEvent& event);
    void chkMarked(wxCommandEvent& event);
    void menuShow100(wxCommandEvent& event);
    void menuShow500(wxCommandEvent& event);
    void menuShow1000(wxCommandEvent& event);
    void menuShowUser(wxCommandEvent& event);
    void menuShowAll(wxCommandEvent& event);

    // What a double click runs.
    void activate();

    // The option bar's controls (null on a list without it, and before the first
    // settingQueries).
    wxPanel* getOptionBar() const { return m_bar; }
    wxStaticText* getTitleLabel() const { return m_lblTitle; }
    wxCheckBox* getMarkedCheck() const { return m_chkMarked; }
    vnComboCheckBox* getTagsChooser() const { return m_cmbTags; }
    wxComboBox* getHandsChooser() const { return m_cmbHands; }
    const Array<vnHandTag>& getKnownTags() const { return m_tags; }
    bool restoringScroll() const { return m_restoreScroll; }

    // The number-of-hands dialog's answer, for tests: when set, it stands in for the
    // modal dialog (returns 5100 for OK or 5101 for Cancel and fills the text).
    static std::function<int(wxString& text)> sm_handsDialogAnswer;

private:
    void buildOptionBar();
    void showCount(int count);
    void fillTags();
    // The number an entry of the hands chooser stands for.
    int entryValue(int entry) const;
    void selectHandsEntry();
    void openForChoice(const vnHandSelection& hands);

    bool m_optionBar;
    wxString m_reportName;
    wxString m_title;
    wxPanel* m_bar = nullptr;
    wxStaticText* m_lblTitle = nullptr;
    wxCheckBox* m_chkMarked = nullptr;
    vnComboCheckBox* m_cmbTags = nullptr;
    wxComboBox* m_cmbHands = nullptr;
    Array<vnHandTag> m_tags;
    SmartPointer<Signal_1<bool>> m_noteClosed;
    bool m_restoreScroll = false;
    SlotContainer m_handSlots;
};

// Turns rows into the three lists: every row in display order with `all`, otherwise the
// highlighted rows in their order; rows without the five fields are skipped.
void prvGetHandInfos(vnReportCtrl* grid, vnHandSelection& hands, bool all);

// The five fields of a hand row's first column (empty when it has not exactly five).
Array<wxString> vnHandRowFields(const wxString& value);

// "Specify Number of Hands": a field for the number, OK (5100) and Cancel (5101).
class vnQueryReportHandsDialog : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(vnQueryReportHandsDialog);

public:
    vnQueryReportHandsDialog() = default;
    vnQueryReportHandsDialog(wxWindow* parent, int id);
    wxString getText() const;

private:
    wxTextCtrl* m_text = nullptr;
};
