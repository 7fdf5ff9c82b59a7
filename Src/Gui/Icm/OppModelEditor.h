#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowFrame.h"
#include "Icm/OppModel.h"

class RangeModel;
class vnGraphCtrlOppModel;
class vnReportCtrl;
class vnStaticText;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;

// The "ICM Opponent Model Editor": the loaded opponent models in a list (the default one
// ticked), one model at a time as a graph of range width against effective stack for a
// chosen player count and position, the hand-range model of that count and position, and
// the list commands (move, make default, and the Options menu: save, duplicate, delete,
// import, export). The models are the store's own records: edits act on them at once and
// are written only by Save. One window per process, created on first use, hidden by OK,
// Cancel and the close box and destroyed when the main window closes. GUI thread only.
class wdICMOppModelEditor : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_POSITION = 9365,
        ID_PLAYERS_FIRST = 9366, // "2" .. "9": player count = id - 9364
        ID_ACTION_FIRST = 9374,  // + action index
        ID_MOVE_UP = 9381,
        ID_MOVE_DOWN = 9382,
        ID_SET_DEFAULT = 9383,
        ID_OPTIONS = 9384,
        ID_RANGE_MODEL = 9385,
        ID_DUPLICATE = 9386,
        ID_IMPORT = 9387,
        ID_EXPORT = 9388,
        ID_SAVE = 9389,
        ID_DELETE = 9390
    };

    static const wxString kDefaultStatus;
    static const wxString kTick;

    // Has the store's load with its show flag show the model here (program start).
    static void install();
    // The window, created and set up on first use; null when the set-up failed (the next
    // call tries again).
    static wdICMOppModelEditor* inst();
    // The window when it exists, else null.
    static wdICMOppModelEditor* existing() { return g_inst; }
    // Destroys the window (nothing when there is none).
    static void destroy();
    // Shows the named model (loaded into the store first when it is not), un-minimised and
    // raised. False when no such model can be had.
    static bool showModel(const wxString& name);

    ~wdICMOppModelEditor() override;

    bool canClose(wxString& message, wxString& caption) override;
    bool permitOkay() override;
    bool permitCancel() override;

    void setPosition(wdICMOppModel::position_e position);
    void setPlayers(int n);
    bool updateGraph(bool resetActions, bool rebuildPositions);
    bool updateGraph(const wxString& name, int players, int position, bool resetActions, bool rebuildPositions);
    int getPosition();
    int findActiveRangeModel();
    int mousePtToGraphPt(int stack, double lower, double upper);
    bool setRangePoint(int action, int stack, double fraction);
    void setStatusRangeByPoint(int action, int stack);
    void setStatusRangeInfo(const RangeModel* rangeModel, double fraction);
    void setStatusMessage(const wxString& text);
    int savePrompt();
    void saveModelOrder();

    // The list commands.
    void btnMoveUp(wxCommandEvent& event);
    void btnMoveDown(wxCommandEvent& event);
    void btnSetDefault(wxCommandEvent& event);
    void btnOptions(wxCommandEvent& event);
    void menuSave(wxCommandEvent& event);
    void menuDuplicate(wxCommandEvent& event);
    void menuDelete(wxCommandEvent& event);
    void menuImport(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);
    // Save as the Options menu does; false (with the user told) when nothing was written.
    bool saveCurrent();

    // ---- State, for the window's users and tests ------------------------------------------
    const wxString& getModelName() const { return m_strModel; }
    int getPlayers() const { return m_nPlayers; }
    bool isEdited() const { return m_bEdited; }
    void setEdited(bool edited) { m_bEdited = edited; }
    bool isValid() const { return m_bValid; }
    vnReportCtrl* getModelList() { return m_rptModel; }
    wxChoice* getPositionChoice() { return m_cmbPos; }
    wxChoice* getRangeModelChoice() { return m_cmbRangeModel; }
    wxCheckBox* getActionBox(int action) { return m_arrcbAction[action]; }
    wxRadioButton* getPlayerButton(int n) { return m_rbPlayers[n - 2]; }
    vnGraphCtrlOppModel* getGraph() { return m_graph; }
    vnStaticText* getStatus() { return m_txtStatus; }
    wxButton* getOptionsButton() { return m_btnOptions; }
    // The shown model's entry of the shown count and position (null when none).
    wdICMOppModel::range_entry* findEntry(int action, int stack);
    // A system model has a file of its name in the program's model folder.
    static bool isSystemModel(const wxString& name);

    // The row handlers (before and after the active row changes).
    void rptModelRowChange(int row);
    void rptModelRowChangeAfter(int row);

    // ---- Evaluations on pool threads ------------------------------------------------------
    // An ICM evaluation on a pool thread reads the models' points while it runs. The ICM
    // task counts itself in when it is made and out (on the GUI thread) when it has ended;
    // meanwhile an edit of a point or of a range model is held, shown by the graph as made,
    // and written to the store when the last evaluation has ended. GUI thread only.
    static void evaluationStarted();
    static void evaluationEnded();
    static int runningEvaluations() { return sm_evaluations; }
    static bool hasHeldEdits() { return !sm_held.empty(); }
    // The fraction a point shows: a held edit's, else the store's.
    static double shownPct(const wdICMOppModel::range_entry& entry);

private:
    wdICMOppModelEditor();
    bool init();
    void rbPlayers(wxCommandEvent& event);
    void cmbPos(wxCommandEvent& event);
    void cbAction(wxCommandEvent& event);
    void cmbRangeModel(wxCommandEvent& event);
    bool findModel(const wxString& name, wdICMOppModel::model& out);
    bool actionTicked(int action);
    int rowOf(const wxString& name);
    void addModelRow(const wxString& name);

    static wdICMOppModelEditor* g_inst;

    struct held_edit
    {
        // Keeps the points' storage alive while the edit waits.
        Array<wdICMOppModel::range_entry> keep;
        wdICMOppModel::range_entry* entry = nullptr;
        bool setsPct = false;
        double pct = 0;
        bool setsRangeModel = false;
        RangeModelPtr rangeModel;
    };
    static held_edit& heldFor(const Array<wdICMOppModel::range_entry>& keep, wdICMOppModel::range_entry* entry);
    static void applyHeldEdits();
    static int sm_evaluations;
    static std::vector<held_edit> sm_held;

    wxString m_strModel;
    wxButton* m_btnOptions = nullptr;
    wxChoice* m_cmbPos = nullptr;
    vnReportCtrl* m_rptModel = nullptr;
    wxChoice* m_cmbRangeModel = nullptr;
    Array<wxCheckBox*> m_arrcbAction;
    wxRadioButton* m_rbPlayers[8] = {};
    int m_nPlayers = 2;
    vnGraphCtrlOppModel* m_graph = nullptr;
    vnStaticText* m_txtStatus = nullptr;
    bool m_bEdited = false;
    bool m_bValid = false;
    int m_nextRowId = 0;
    SlotContainer m_slots;
};
