#pragma once

#include <atomic>
#include <mutex>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/valtext.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/WindowFrame.h"
#include "Icm/EquityCalcEngine.h"

class wdCardSelect;
class vnEquityCalculator;
class vnEQCalcThread;

enum calc_game_type_e
{
    CALC_HOLDEM = 0,
    CALC_OMAHA_HI = 1,
    CALC_OMAHA_HILO = 2
};

// The calculation events the worker queues to the panel.
wxDECLARE_EVENT(EVT_START_CALC, wxCommandEvent);
wxDECLARE_EVENT(EVT_STOP_CALC, wxCommandEvent);
wxDECLARE_EVENT(EVT_SET_LABEL, wxCommandEvent);

// The free-standing equity calculator window.
class wdEquityCalculator : public WindowFrame
{
public:
    wdEquityCalculator(wxWindow* parent, calc_game_type_e game, Array<wxString> hands, wxString dead,
                       wxString board);
    ~wdEquityCalculator() override;
    bool canClose(wxString& message, wxString& caption) override;

    vnEquityCalculator* panel() const { return m_panel; }
    static int m_instances;

private:
    vnEquityCalculator* m_panel = nullptr;
};

// The panel of the equity calculator: ten lines, board, dead cards, the card grid and the
// calculation controls. It is the sink of its running calculation.
class vnEquityCalculator : public wxPanel, public EquityCalcSink
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kLines = 10;
    enum
    {
        ID_HAND = 9908,
        ID_RESULT = 9909,
        ID_BOARD = 9911,
        ID_DEAD = 9913,
        ID_CALCULATE = 9917,
        ID_CLEAR_ALL = 9925,
        ID_UNDO = 9926,
        ID_SEL = 9927,
        ID_GAME = 9928,
        ID_FILE = 9929,
        ID_OPTIONS = 9930,
        ID_MENU_RANGE = 9931,
        ID_MENU_RANGE_OMAHA = 9932,
        ID_MENU_RANGE_OMAHA_MULTIPLE = 9933,
        ID_MENU_RANDOM = 9934,
        ID_MENU_CLEAR = 9935,
        ID_MENU_IMPORT = 9936,
        ID_MENU_EXPORT = 9937,
        ID_MENU_CLEAR_ALL = 9938,
        ID_MENU_TIES = 9939,
        ID_MENU_IMPORT_ALL = 9940,
        ID_MENU_EXPORT_ALL = 9941,
        ID_CARDS = 9942,
        ID_TIMER = 9943
    };
    static const char* const kCalculate;

    vnEquityCalculator(wxWindow* parent, int id, calc_game_type_e game, Array<wxString> hands,
                       const wxString& dead, const wxString& board);
    ~vnEquityCalculator() override;

    bool valid() const { return m_valid; }
    void resizeResults();
    void btnEval(wxCommandEvent& event);
    void btnClearAll(wxCommandEvent& event);
    void btnUndoLast(wxCommandEvent& event);
    void btnPlayer(wxCommandEvent& event);
    void btnOptions(wxCommandEvent& event);
    void btnCardSelect(wxCommandEvent& event);
    void btnRandom(wxCommandEvent& event);
    void btnRange(wxCommandEvent& event);
    void btnRangeOmaha(wxCommandEvent& event);
    void btnRangeOmahaMultiple(wxCommandEvent& event);
    double rangePct(int line) const { return m_rangePct[line]; }
    void btnClear(wxCommandEvent& event);
    void menuTies(wxCommandEvent& event);
    void btnFile(wxCommandEvent& event);
    void btnImport(wxCommandEvent&) { importCards(false); }
    void btnExport(wxCommandEvent&) { exportCards(false); }
    void btnImportAll(wxCommandEvent&) { importCards(true); }
    void btnExportAll(wxCommandEvent&) { exportCards(true); }
    // Range snapshot files: every line, or the current line alone.
    void exportCards(bool all);
    bool importCards(bool all);
    void setCurrentLine(int line) { m_current = line; }
    // Whether the lobby of a registered poker client is open (the calculator is then locked).
    static bool clientTOSViolation();
    // Milliseconds between the lock checks of windows opened afterwards (15,000; tests
    // shorten it). Returns the interval it replaces.
    static int setRefreshInterval(int ms);
    bool locked() const { return m_disabled; }
    void cmbGameType(wxCommandEvent& event);
    void txtValid(wxCommandEvent& event);
    void onTimerRefresh(wxTimerEvent& event);
    void plyrCardSelect(wxSetCursorEvent&) {}
    void startCalcEvent(wxCommandEvent& event);
    void stopCalcEvent(wxCommandEvent& event);
    void setLabelEvent(wxCommandEvent& event);

    bool setCardBoard(bool record);
    void setCardGroup(const wxString& text, Array<bool>& free);
    void undoLast();
    void clearFields(bool all);
    void enableControls(bool on);
    void calcHoldem();
    void calcOmaha();

    static void fixLowers(wxString& text);
    static void fixCommaSep(wxString& text);
    static void preprocessCards(wxString& text);
    static void fixCards(wxString& text);
    void errMsg(const wxString& text) override;

    // EquityCalcSink, called on the worker thread: queue the calculation events.
    void startCalc() override;
    void stopCalc() override;
    void setLabel(int line, const wxString& text) override;
    bool stopRequested() override { return m_stop.load() != 0; }

    // For the window and tests.
    wxTextCtrl* hand(int line) const { return m_hands[line]; }
    wxStaticText* result(int line) const { return m_results[line]; }
    wxTextCtrl* board() const { return m_board; }
    wxTextCtrl* dead() const { return m_dead; }
    wxStaticText* status() const { return m_status; }
    wxButton* calculateButton() const { return m_calculate; }
    wxButton* undoButton() const { return m_undo; }
    wxComboBox* gameList() const { return m_gameList; }
    wdCardSelect* cardGrid() const { return m_cards; }
    calc_game_type_e game() const { return m_game; }
    bool calculating();
    // Asks a running calculation to stop and to close the frame when it has ended; false
    // when none runs.
    bool stopForClose();
    // Waits until no calculation runs (the frame's forced close).
    void waitCalculation();

private:
    friend class vnEQCalcThread;
    // Clears the results and starts the calculation when at least two players have cards.
    void startWorker(const Array<Array<wxString>>& players, int randomCount, const Array<wxString>& boardCards,
                     const Array<wxString>& deadCards, const Array<bool>& flags);
    struct UndoSnapshot
    {
        Array<wxString> hands;
        wxString board;
        wxString dead;
        wxWindow* focus = nullptr;
    };

    bool m_valid = false;
    std::mutex m_workerLock;
    SmartPointer<vnEQCalcThread> m_worker;
    int m_current = 0;
    int m_lines = kLines;
    double m_rangePct[kLines];
    double m_rangePctExclude[kLines];
    wxButton* m_sel[kLines] = {};
    wxTextCtrl* m_hands[kLines] = {};
    wxStaticText* m_results[kLines] = {};
    wxTextCtrl* m_board = nullptr;
    wxTextCtrl* m_dead = nullptr;
    wxStaticText* m_status = nullptr;
    wxButton* m_calculate = nullptr;
    wxButton* m_clearAll = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_undo = nullptr;
    wxButton* m_options = nullptr;
    wxButton* m_file = nullptr;
    wxTimer m_timer;
    bool m_disabled = false;
    std::atomic<int> m_stop{0};
    calc_game_type_e m_game;
    wxComboBox* m_gameList = nullptr;
    wdCardSelect* m_cards = nullptr;
    bool m_restoring = false;
    Array<UndoSnapshot> m_undoStack;
    Array<wxString> m_deck;
    int m_lastGameSel = -1;
    std::recursive_mutex m_lock;
    wxTextValidator m_validator;
    bool m_recordUndo = true;
};

// The worker task of one calculation: runs the engine with the panel as its sink.
class vnEQCalcThread : public ThreadInterface
{
public:
    vnEQCalcThread(vnEquityCalculator* panel, Array<Array<wxString>> players, int randomCount,
                   Array<wxString> board, Array<wxString> dead, Array<bool> flags);
    void entry() override;

    bool m_closeWhenDone = false;

private:
    vnEquityCalculator* m_panel;
    Array<Array<wxString>> m_players;
    int m_randomCount;
    Array<wxString> m_board;
    Array<wxString> m_dead;
    Array<bool> m_flags;
    wxString m_lineTexts[vnEquityCalculator::kLines];
    int m_game;
    bool m_showTies;
};
