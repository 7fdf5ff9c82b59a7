#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/ThreadPool.h"
#include "Gui/WindowFrame.h"

#include <atomic>
#include <memory>

#include <wx/thread.h>

class QE_FunctionEquityICM;
class vnTourneyStructure;
class vnTourneyStructureEdit;
class wxBitmapButton;
class wxButton;
class wxFlexGridSizer;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// What a calculation shares with the window that started it. It outlives the window: once
// the window is gone `window` is null and the task posts nothing.
struct ICMCalcShared
{
    wxMutex mutex;
    wxEvtHandler* window = nullptr;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> running{false};
    QE_FunctionEquityICM* icm = nullptr; // under mutex
    Array<double> results;               // under mutex; one equity per seat, % of the pool
};

// One ICM calculation on the thread pool: every seat's equity, busted seats taking the
// places after the alive ones.
class vnICMCalcThread : public ThreadInterface
{
public:
    vnICMCalcThread(std::shared_ptr<ICMCalcShared> shared, const Array<double>& prizes, const Array<double>& stacks,
                    const wxString& description, double totalChips, double bountyPct);
    ~vnICMCalcThread() override;

    void entry() override;
    void calc();

private:
    std::shared_ptr<ICMCalcShared> m_shared;
    Array<double> m_prizes;
    Array<double> m_stacks;
    wxString m_description;
    double m_totalChips;
    double m_bountyPct;
};

// "ICM Calculator": the stacks of up to 20 players, a tournament structure and every
// player's ICM equity as a share of the pool or as money.
class wdICMCalculator : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DISPLAY = 9907,
        ID_NAME = 9908,
        ID_STACK = 9909,
        ID_RESULT = 9910,
        ID_CALCULATE = 9911,
        ID_RESULTS = 9912,
        ID_CLEAR = 9915,
        ID_STARTING = 9916,
        ID_FILE = 9917,
        ID_IMPORT = 9919,
        ID_EXPORT = 9920,
        ID_CLOSE = 5101,
    };
    static constexpr int kRows = 20;

    wdICMCalculator(wxWindow* parent, const Array<double>& stacks, const Array<wxString>& names,
                    const Array<double>& prizes, const wxString& description, int entrants, double buyin, double fee,
                    double bounty);
    ~wdICMCalculator() override;

    void fillPlayerFlexGrid(wxFlexGridSizer* grid, int first, int end, const Array<wxString>& names,
                            const Array<double>& stacks);
    void structPanelEdit(int id);
    void cmbTourneyStructure();
    double calcStartingChips() const;
    void updateChipTotal();
    void clearPlayers(bool stacks, bool results);
    void enableControls(bool enable);
    void errMsg(const wxString& text);
    int getNumPlayerEdits() const;
    bool canClose(wxString& message, wxString& caption) override;
    void onCloseWindow(wxCloseEvent& event);
    static wxString getPath();

    void btnEval(wxCommandEvent& event);
    void btnResults(wxCommandEvent& event);
    void rbDisplay(wxCommandEvent& event);
    void btnClearAll(wxCommandEvent& event);
    void btnStartingChips(wxCommandEvent& event);
    void btnFile(wxCommandEvent& event);
    void menuImport(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);
    void btnClose(wxCommandEvent& event);
    void textChanged(wxCommandEvent& event);

    // The file parts of import and export, without their dialogs.
    bool exportTo(const wxString& path);
    bool importFrom(const wxString& path);

    bool isRunning() const { return m_shared->running; }

    wxStaticText* nameLabels[kRows] = {};
    wxTextCtrl* stackEdits[kRows] = {};
    wxTextCtrl* resultEdits[kRows] = {};
    wxRadioBox* displaySwitch = nullptr;
    wxBitmapButton* fileButton = nullptr;
    wxButton* calcButton = nullptr;
    wxButton* clearButton = nullptr;
    wxButton* startingButton = nullptr;
    wxButton* closeButton = nullptr;
    wxStaticText* chipTotalLabel = nullptr;
    vnTourneyStructureEdit* structureEdit = nullptr;
    vnTourneyStructure* structurePanel = nullptr;

    Array<double> prizesPct;
    Array<double> prizesMoney;
    Array<double> stackList;
    Array<double> resultList;
    int entrantsInUse = 0;
    bool moneyPrizes = false;
    // The description and bounty percent the last started run was given.
    wxString lastDescription;
    double lastBountyPct = 0;

private:
    void showRow(int row, bool show);

    Array<double> m_givenPrizes;
    wxString m_description;
    int m_entrants;
    double m_buyin;
    double m_fee;
    double m_bounty;
    bool m_ready = false;
    int m_lastSelection = -1;
    int m_startingEstimate = 0;
    std::shared_ptr<ICMCalcShared> m_shared;
    SmartPointer<ThreadInterface> m_task;
    SlotContainer m_slots;
};
