#pragma once

#include <mutex>
#include <set>

#include <wx/datectrl.h>
#include <wx/hyperlink.h>

#include "Core/Signals.h"
#include "Gui/Controls/vnControlBar.h"

class GuiThreadExecutor;
class TourneyBuyinMonitor;
class vnComboBox;
class vnTextCtrl;
class wxCheckListBox;
class wxDateEvent;
class wxStaticText;

// The filter bar of a report page's control bar, for one section ("Cash" or
// "Tournament"): game, date, stakes and bet type, in a tournament bar also type, flags,
// speed and buy-in, then the quick filter and "More Filters...". The bar keeps no filter
// of its own: every choice is written into the section's two global filters (the section
// name for the quick filter or "More Filters...", the section name + " Quick" for the
// lists above), every bar of the section then shows the stored filters again and emits
// signalFiltersChanged, and the pages rerun their reports. The first bar of a section
// reads the active filters of the last run, the first one destroyed writes them.
// GUI thread only; lists that other threads announce changes of are refilled through GUI
// executors.
class cbiReportFilters : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_GAME = 8597;
    static constexpr int ID_DATE = 8598;
    static constexpr int ID_STAKE = 8599;
    static constexpr int ID_LIMIT = 8600;
    static constexpr int ID_QUICK = 8601;
    static constexpr int ID_FLAGS = 8602;
    static constexpr int ID_TOURNEY_TYPE = 8603;
    static constexpr int ID_TOURNEY_SPEED = 8604;
    static constexpr int ID_TOURNEY_BUYIN = 8605;
    static constexpr int ID_CLEAR_SIMPLE = 8606;
    static constexpr int ID_CLEAR_GLOBAL = 8607;
    static constexpr int ID_MORE_FILTERS = 8608;

    cbiReportFilters(wxWindow* parent, const wxString& section);
    ~cbiReportFilters() override;

    // Shown and enabled parts, driven by the page for its visible report.
    void allowGameFilter(bool show);
    void allowDateFilter(bool show);
    void allowLimitFilter(bool show);
    void allowFilters(bool enable);
    void allowMoreFilters(bool enable);

    // List refills; any thread (off the GUI thread they are handed to it).
    void notifyUpdateStakes(int unused = 0);
    void notifyUpdateBuyins();
    void notifyUpdateQuickFilter(const wxString& section, const wxString& name);
    void activeDatabaseChanged(const wxString& oldName, const wxString& newName);
    void populateQuickFilterList();
    void populateFilterControls();
    void globalFilterChanged();

    // The controls from the stored filters.
    void populateFilters();

    // Handlers of the controls.
    void cmbGame(wxCommandEvent& event);
    void cmbDate(wxCommandEvent& event);
    void dateChange(wxDateEvent& event);
    void cmbStake(wxCommandEvent& event);
    void cmbLimit(wxCommandEvent& event);
    void cmbQuick(wxCommandEvent& event);
    void clbTourneyFlags(wxCommandEvent& event);
    void cmbTourneyType(wxCommandEvent& event);
    void cmbTourneySpeed(wxCommandEvent& event);
    void cmbTourneyBuyin(wxCommandEvent& event);
    void btnFilters(wxCommandEvent& event);
    void hlClearSimple(wxHyperlinkEvent& event);
    void hlClearGlobal(wxHyperlinkEvent& event);

    void loadFilters();
    void saveFilters();

    const wxString& getSection() const { return m_section; }
    vnComboBox* getGameList() const { return m_cmbGame; }
    vnComboBox* getDateList() const { return m_cmbDate; }
    vnComboBox* getStakeList() const { return m_cmbStake; }
    vnComboBox* getLimitList() const { return m_cmbLimit; }
    vnComboBox* getTourneyTypeList() const { return m_cmbTourneyType; }
    vnComboBox* getTourneySpeedList() const { return m_cmbTourneySpeed; }
    vnComboBox* getTourneyBuyinList() const { return m_cmbTourneyBuyin; }
    vnComboBox* getQuickList() const { return m_cmbQuick; }
    wxCheckListBox* getFlagsList() const { return m_clbTourneyFlags; }
    wxDatePickerCtrl* getFirstPicker() const { return m_date1; }
    wxDatePickerCtrl* getSecondPicker() const { return m_date2; }
    wxStaticText* getGameLabel() const { return m_lblGame; }
    wxStaticText* getStakeLabel() const { return m_lblStake; }
    wxStaticText* getQuickLabel() const { return m_lblQuick; }
    wxStaticText* getActiveLabel() const { return m_lblActive; }
    vnTextCtrl* getActiveText() const { return m_txtActive; }

    // The blue of labels whose filter is set.
    static wxColour activeColour() { return wxColour(0, 0, 255); }

    // The program's one monitor of tournament buy-ins.
    static TourneyBuyinMonitor& buyinMonitor();
    // The section's change signal: entry "Cash", or the one of every other section.
    static Signal_0& sectionSignal(const wxString& section);
    // Clears the once-per-run flags of the active-filters file (for a new run in tests).
    static void resetFileFlags();

private:
    class BarExecutor;
    friend class BarExecutor;

    void post(int what);
    void forget(GuiThreadExecutor* executor);
    void relayout();
    void storeQuick(const class Filter& quick, bool emit);
    void emitSection();
    wxColour labelColour(bool active) const;

    wxString m_section;
    wxStaticText* m_lblGame = nullptr;
    wxStaticText* m_lblDate = nullptr;
    wxStaticText* m_lblStake = nullptr;
    wxStaticText* m_lblLimit = nullptr;
    wxStaticText* m_lblTourneyType = nullptr;
    wxStaticText* m_lblTourneyFlags = nullptr;
    wxStaticText* m_lblTourneySpeed = nullptr;
    wxStaticText* m_lblTourneyBuyin = nullptr;
    wxStaticText* m_lblQuick = nullptr;
    vnComboBox* m_cmbGame = nullptr;
    vnComboBox* m_cmbDate = nullptr;
    vnComboBox* m_cmbStake = nullptr;
    vnComboBox* m_cmbLimit = nullptr;
    vnComboBox* m_cmbTourneyType = nullptr;
    vnComboBox* m_cmbTourneySpeed = nullptr;
    vnComboBox* m_cmbTourneyBuyin = nullptr;
    vnComboBox* m_cmbQuick = nullptr;
    wxStaticText* m_lblActive = nullptr;
    vnTextCtrl* m_txtActive = nullptr;
    wxCheckListBox* m_clbTourneyFlags = nullptr;
    wxDatePickerCtrl* m_date1 = nullptr;
    wxDatePickerCtrl* m_date2 = nullptr;
    // The lists are filled: before that a stored stake or buy-in is not judged against them.
    bool m_controlsReady = false;
    SlotContainer m_slots;
    std::mutex m_pendingLock;
    std::set<GuiThreadExecutor*> m_pending;

public:
    Signal_0 signalFiltersChanged;
};
