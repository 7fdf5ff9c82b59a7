/*
 * Runs the one window in which opponent models are picked, drawn as range lines over stack depth,
 * changed and saved. A selected row sets m_strModel, and updateGraph reads that model from the
 * wdICMOppModel store for the chosen players, position and ticked actions. A moved point comes
 * back through setRangePoint and goes into the store's own entry, so it takes effect before any
 * save. While an evaluation runs, edits wait in sm_held, are shown through shownPct, and are
 * applied when the last evaluation ends. m_bEdited marks changes not yet saved and decides whether
 * savePrompt asks.
 */
#include "Gui/Icm/OppModelEditor.h"

#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "Core/FileDialogs.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnStaticText.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Icm/vnGraphCtrlOppModel.h"
#include "Gui/WindowDialogUserInput.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Ranges/RangeModel.h"

namespace
{
const char* const kComponent = "ICMOppModel";
const char* const kGroup = "ICM Eval";
const char* const kFilter = "XML files (*.xml)|*.xml";
const char* const kFolderKey = "ICM_OpponentModelInstallDirectory";

// The actions offered (bits in action order) per player count 2..9 and position.
const int kActionMasks[8][wdICMOppModel::POS_COUNT] = {
    {0, 0, 7, 19},   {0, 7, 23, 51},   {7, 23, 55, 51},  {23, 55, 55, 51},
    {55, 55, 55, 51}, {55, 55, 55, 51}, {55, 55, 55, 51}, {55, 55, 55, 51},
};

// Reads the mask of one seat: bit a set means action a is offered. Two players at position 2 give
// 7, so actions 0, 1 and 2; position 3 gives 19, so 0, 1 and 4. A result of 0 means that the
// position is not offered at that table size, and it is also the answer for arguments out of
// range.
int actionMask(int players, int position)
{
    if (players < 2 || players > 9 || position < 0 || position >= wdICMOppModel::POS_COUNT)
        return 0;
    return kActionMasks[players - 2][position];
}

int errorBox(const wxString& message, const wxString& caption, wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, wxOK | wxICON_ERROR, parent, false, wxOK, 0, wxString(), wxString(),
                           wxString(), wxString());
}
} // namespace

const wxString wdICMOppModelEditor::kDefaultStatus = "Drag points to adjust action range parameters.";
const wxString wdICMOppModelEditor::kTick = "{IMG:Icons/tick.png}";
wdICMOppModelEditor* wdICMOppModelEditor::g_inst = nullptr;
int wdICMOppModelEditor::sm_evaluations = 0;
std::vector<wdICMOppModelEditor::held_edit> wdICMOppModelEditor::sm_held;

wxBEGIN_EVENT_TABLE(wdICMOppModelEditor, WindowFrame)
    EVT_CHOICE(wdICMOppModelEditor::ID_POSITION, wdICMOppModelEditor::cmbPos)
    EVT_COMMAND_RANGE(wdICMOppModelEditor::ID_PLAYERS_FIRST, wdICMOppModelEditor::ID_PLAYERS_FIRST + 7,
                      wxEVT_RADIOBUTTON, wdICMOppModelEditor::rbPlayers)
    EVT_COMMAND_RANGE(wdICMOppModelEditor::ID_ACTION_FIRST, wdICMOppModelEditor::ID_ACTION_FIRST + 5,
                      wxEVT_CHECKBOX, wdICMOppModelEditor::cbAction)
    EVT_BUTTON(wdICMOppModelEditor::ID_MOVE_UP, wdICMOppModelEditor::btnMoveUp)
    EVT_BUTTON(wdICMOppModelEditor::ID_MOVE_DOWN, wdICMOppModelEditor::btnMoveDown)
    EVT_BUTTON(wdICMOppModelEditor::ID_SET_DEFAULT, wdICMOppModelEditor::btnSetDefault)
    EVT_BUTTON(wdICMOppModelEditor::ID_OPTIONS, wdICMOppModelEditor::btnOptions)
    EVT_CHOICE(wdICMOppModelEditor::ID_RANGE_MODEL, wdICMOppModelEditor::cmbRangeModel)
    EVT_MENU(wdICMOppModelEditor::ID_DUPLICATE, wdICMOppModelEditor::menuDuplicate)
    EVT_MENU(wdICMOppModelEditor::ID_IMPORT, wdICMOppModelEditor::menuImport)
    EVT_MENU(wdICMOppModelEditor::ID_EXPORT, wdICMOppModelEditor::menuExport)
    EVT_MENU(wdICMOppModelEditor::ID_SAVE, wdICMOppModelEditor::menuSave)
    EVT_MENU(wdICMOppModelEditor::ID_DELETE, wdICMOppModelEditor::menuDelete)
wxEND_EVENT_TABLE()

// ---- The singleton ------------------------------------------------------------------------

void wdICMOppModelEditor::install()
{
    // Lets code that knows only wdICMOppModel open this window by name. The hook drops showModel's
    // result, so such a caller does not learn that a model was missing.
    wdICMOppModel::showHook = [](const wxString& name) { showModel(name); };
}

// Creates the window on first use. A failed init leaves no instance, so the next call tries again
// from the start, and callers have to expect null.
wdICMOppModelEditor* wdICMOppModelEditor::inst()
{
    if (g_inst)
        return g_inst;
    auto* window = new wdICMOppModelEditor();
    // The pointer is set before init runs, so a call to inst from within init gets this window and
    // does not build a second one.
    g_inst = window;
    if (!window->init())
    {
        logMessage(kComponent, "Fatal Error: ICM Opponent Models initialization failed");
        g_inst = nullptr;
        window->Destroy();
        return nullptr;
    }
    return g_inst;
}

void wdICMOppModelEditor::destroy()
{
    if (!g_inst)
        return;
    wdICMOppModelEditor* window = g_inst;
    // Cleared before Destroy, because wxWidgets deletes a top-level window later, in idle time:
    // until then inst must not hand out the dying window.
    g_inst = nullptr;
    window->Destroy();
}

bool wdICMOppModelEditor::showModel(const wxString& name)
{
    wdICMOppModelEditor* window = inst();
    if (!window)
        return false;
    wdICMOppModel& store = wdICMOppModel::inst();
    store.load(nullptr, name, false);
    wdICMOppModel::model found;
    if (!store.getModel(name, found))
        return false;
    if (window->rowOf(name) < 0)
        window->addModelRow(name);
    const int row = window->rowOf(name);
    window->m_rptModel->setActiveRow(row, true, false, true);
    // The grid announces the change at its next layout; the window shows the model now.
    if (window->m_strModel != name)
    {
        // Both halves of the change run here in the grid's order. When the grid's own signals
        // follow, the name equals m_strModel and they do nothing.
        window->rptModelRowChange(row);
        window->rptModelRowChangeAfter(row);
    }
    if (window->IsIconized())
        window->Iconize(false);
    window->Show();
    window->Raise();
    return true;
}

wdICMOppModelEditor::wdICMOppModelEditor()
    : WindowFrame("ICM Opponent Model Editor", true, false, nullptr, false)
{
}

wdICMOppModelEditor::~wdICMOppModelEditor()
{
    // A newer window may already be registered, since destroy clears the pointer before the
    // deferred deletion runs; only the window's own registration is removed.
    if (g_inst == this)
        g_inst = nullptr;
    // The grid is a child and is deleted after this body, in the base class destructor, so its
    // signals must be cut from this object first.
    m_slots.disconnectAll();
}

// Fails when the range models cannot be initialised or when the default model is not among the
// loaded ones; inst then destroys the window.
bool wdICMOppModelEditor::init()
{
    if (!RangeModelManager::g_inst.init())
    {
        logMessage(kComponent, "Fatal Error: RangeModelManager initialization failed");
        return false;
    }
    wxBusyCursor busy;
    wdICMOppModel& store = wdICMOppModel::inst();
    // Has to be read before the rows are made, because addModelRow compares each name with it to
    // place the tick.
    wdICMOppModel::m_strDefaultModel = Options::getString(kGroup, "OppModel.DefaultModel", "Average");

    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxSize(800, 500), wxTAB_TRAVERSAL, "panel");
    panel->setVideoID("234");
    panel->SetMinSize(wxSize(800, 500));

    // Players.
    auto* playersBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Players");
    auto* playersGrid = new wxGridSizer(2, 4, 0, 0);
    for (int n = 2; n <= 9; ++n)
    {
        // The ids rise with the player count, from ID_PLAYERS_FIRST for 2 to ID_PLAYERS_FIRST + 7
        // for 9, which is the range in the event table. Only the first button starts a group, so
        // all eight exclude each other.
        m_rbPlayers[n - 2] = new wxRadioButton(playersBox->GetStaticBox(), ID_PLAYERS_FIRST + n - 2,
                                               wxString::Format("%d", n), wxDefaultPosition, wxDefaultSize,
                                               n == 2 ? wxRB_GROUP : 0);
        playersGrid->Add(m_rbPlayers[n - 2], 0, wxALL, 1);
    }
    m_rbPlayers[0]->SetValue(true);
    playersBox->Add(playersGrid, 0, wxALL, 1);

    // The model list and its buttons.
    m_rptModel = new vnReportCtrl(panel, "Opponent Model Editor");
    m_rptModel->SetMinSize(wxSize(125, 200));
    m_rptModel->allowRowHighlight(true);
    m_rptModel->addColumn("Dflt", wxString(), 25, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                          static_cast<vnReportCtrl::align_type_e>(2304), false);
    m_rptModel->addColumn("Model", wxString(), 95, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                          static_cast<vnReportCtrl::align_type_e>(2304), false);
    m_slots.addSlot(m_rptModel->sigRowChanging.connect(new Slot_1_MemFunc<wdICMOppModelEditor, int>(
        &m_rptModel->sigRowChanging, this, &wdICMOppModelEditor::rptModelRowChange)));
    m_slots.addSlot(m_rptModel->sigRowChanged.connect(new Slot_1_MemFunc<wdICMOppModelEditor, int>(
        &m_rptModel->sigRowChanged, this, &wdICMOppModelEditor::rptModelRowChangeAfter)));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(panel, ID_MOVE_UP, "Move Up"), 0, wxEXPAND | wxALL, 1);
    buttons->Add(new wxButton(panel, ID_MOVE_DOWN, "Move Dn"), 0, wxEXPAND | wxALL, 1);
    buttons->Add(new wxButton(panel, ID_SET_DEFAULT, "Make Default"), 0, wxEXPAND | wxALL, 1);
    m_btnOptions = new wxButton(panel, ID_OPTIONS, "Options");
    buttons->Add(m_btnOptions, 0, wxEXPAND | wxALL, 1);

    // Position.
    auto* positionBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Position");
    m_cmbPos = new wxChoice(positionBox->GetStaticBox(), ID_POSITION);
    for (const wxString& caption : wdICMOppModel::m_arrstrDescPositions)
        m_cmbPos->Append(caption);
    m_cmbPos->SetSelection(0);
    positionBox->Add(m_cmbPos, 0, wxEXPAND | wxALL, 1);

    // Actions.
    auto* actionBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Display Action Line on Graph");
    for (int a = 0; a < wdICMOppModel::ACT_COUNT; ++a)
    {
        if (a == wdICMOppModel::ACT_RAISECALL)
        {
            // The null keeps the array index equal to the action number; actionTicked and
            // updateGraph check for it.
            m_arrcbAction.add(nullptr);
            continue;
        }
        auto* box = new wxCheckBox(actionBox->GetStaticBox(), ID_ACTION_FIRST + a, wdICMOppModel::m_arrstrDescActions[a]);
        box->SetForegroundColour(wdICMOppModel::m_arrActionColors[a]);
        m_arrcbAction.add(box);
        actionBox->Add(box, 0, wxALL, 1);
    }

    // Hand-range model.
    auto* rangeBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Hand Range Model");
    m_cmbRangeModel = new wxChoice(rangeBox->GetStaticBox(), ID_RANGE_MODEL);
    // The entries keep the manager's order, so the selected index serves directly as the model
    // index in cmbRangeModel and updateGraph.
    for (int i = 0; i < RangeModelManager::g_inst.getNumModels(); ++i)
        m_cmbRangeModel->Append(RangeModelManager::g_inst.getName(i));
    if (m_cmbRangeModel->GetCount() > 0)
        m_cmbRangeModel->SetSelection(0);
    rangeBox->Add(m_cmbRangeModel, 0, wxEXPAND | wxALL, 1);

    m_txtStatus = new vnStaticText(panel, wxID_ANY, kDefaultStatus);
    m_graph = new vnGraphCtrlOppModel(panel, this);
    m_graph->SetMinSize(wxSize(400, 300));
    m_graph->SetSize(wxSize(400, 600));

    // Layout.
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_rptModel, 1, wxEXPAND | wxALL, 3);
    listRow->Add(buttons, 0, wxALL, 3);
    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    choiceRow->Add(playersBox, 0, wxALL, 3);
    choiceRow->Add(positionBox, 1, wxALL, 3);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(listRow, 1, wxEXPAND);
    left->Add(rangeBox, 0, wxEXPAND | wxALL, 3);
    left->Add(choiceRow, 0, wxEXPAND);
    left->Add(actionBox, 0, wxEXPAND | wxALL, 3);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_graph, 1, wxEXPAND | wxALL, 3);
    right->Add(m_txtStatus, 0, wxEXPAND | wxALL, 3);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 0, wxEXPAND);
    top->Add(right, 1, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(panel, wxID_OK), 0, wxALL, 3);
    bottom->Add(new wxButton(panel, wxID_CANCEL), 0, wxALL, 3);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND | wxALL, 5);
    outer->Add(bottom, 0, wxEXPAND | wxALL, 5);
    panel->SetSizer(outer);
    outer->Fit(panel);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    frameSizer->Fit(this);
    SetMinSize(wxSize(800, 500));

    // The models, in the user's order.
    Array<wxString> names = store.getModelNames();
    wdICMOppModel::sortModels(names);
    bool found = false;
    for (int i = 0; i < names.getCount(); ++i)
    {
        addModelRow(names[i]);
        if (names[i] == wdICMOppModel::m_strDefaultModel)
            found = true;
    }
    if (m_rptModel->getRowCount() > 0)
    {
        m_rptModel->setActiveRow(0, true, false, true);
        rptModelRowChange(0);
        rptModelRowChangeAfter(0);
    }
    if (!found)
    {
        wxMessageBoxVN3(wxString::Format("Default player model file %s.xml not found.", wdICMOppModel::m_strDefaultModel),
                        "ICM Eval", wxOK | wxICON_ERROR, nullptr, false, wxOK, 0, wxString(), wxString(), wxString(),
                        wxString());
        m_bValid = false;
    }
    else
        m_bValid = true;
    Centre();
    if (m_bValid)
        updateGraph(true, true);
    return m_bValid;
}

void wdICMOppModelEditor::addModelRow(const wxString& name)
{
    // Ids only count up and are not reused after a row is removed. They are not row positions:
    // setData takes the id, while getDataIndex and setDataIndex take the position.
    const int id = m_nextRowId++;
    m_rptModel->addRow(id);
    m_rptModel->setData(id, 0, name == wdICMOppModel::m_strDefaultModel ? kTick : wxString());
    m_rptModel->setData(id, 1, name);
}

int wdICMOppModelEditor::rowOf(const wxString& name)
{
    for (int row = 0; row < m_rptModel->getRowCount(); ++row)
        if (m_rptModel->getDataIndex(row, 1) == name)
            return row;
    return -1;
}

// ---- Frame hooks --------------------------------------------------------------------------

bool wdICMOppModelEditor::canClose(wxString&, wxString&)
{
    return true;
}

// OK saves pending changes and hides the window. The answer is false in either case, and the
// singleton keeps its controls and selection for the next showModel.
bool wdICMOppModelEditor::permitOkay()
{
    if (m_bEdited && saveCurrent())
        m_bEdited = false;
    Hide();
    return false;
}

bool wdICMOppModelEditor::permitCancel()
{
    if (savePrompt() != wxCANCEL)
        Hide();
    return false;
}

// Asks only when there are unsaved changes. An unedited model answers wxYES, so a caller that
// tests for wxCANCEL goes on without a question.
int wdICMOppModelEditor::savePrompt()
{
    if (!m_bEdited)
        return wxYES;
    const int answer = wxMessageBoxVN3(
        wxString::Format("%s has been edited. Do you want to save your changes?", m_strModel), GetTitle(),
        wxYES_NO | wxCANCEL | wxICON_QUESTION, this, false, wxYES, 0, wxString(), wxString(), wxString(), wxString());
    if (answer != wxYES)
        return answer;
    if (saveCurrent())
        m_bEdited = false;
    return wxYES;
}

// ---- Choices -----------------------------------------------------------------------------

void wdICMOppModelEditor::setPosition(wdICMOppModel::position_e position)
{
    if (position >= 0 && position < wdICMOppModel::POS_COUNT)
        m_cmbPos->SetStringSelection(wdICMOppModel::m_arrstrDescPositions[position]);
}

void wdICMOppModelEditor::setPlayers(int n)
{
    if (n < 2 || n > 9)
        return;
    m_rbPlayers[n - 2]->SetValue(true);
    m_nPlayers = n;
}

// Turns the selected caption back into a position number. The list index would not do: with two
// players only positions 2 and 3 are listed, so index 0 stands for position 2. Without a matching
// caption the result is POS_COUNT, which callers treat as no position.
int wdICMOppModelEditor::getPosition()
{
    const wxString text = m_cmbPos->GetStringSelection();
    for (int p = 0; p < wdICMOppModel::POS_COUNT; ++p)
        if (text == wdICMOppModel::m_arrstrDescPositions[p])
            return p;
    return wdICMOppModel::POS_COUNT;
}

void wdICMOppModelEditor::rbPlayers(wxCommandEvent& event)
{
    m_nPlayers = event.GetId() - 9364;
    updateGraph(true, true);
    setStatusMessage(kDefaultStatus);
}

void wdICMOppModelEditor::cmbPos(wxCommandEvent&)
{
    updateGraph(true, true);
    setStatusMessage(kDefaultStatus);
}

void wdICMOppModelEditor::cbAction(wxCommandEvent&)
{
    // The ticks must not be reset here: that would set them from the mask again and undo the
    // click.
    updateGraph(false, true);
}

void wdICMOppModelEditor::cmbRangeModel(wxCommandEvent&)
{
    const int index = m_cmbRangeModel->GetSelection();
    if (index < 0)
        return;
    RangeModelPtr rangeModel = RangeModelManager::g_inst.getModel(index);
    wdICMOppModel::model m;
    if (!findModel(m_strModel, m))
        return;
    const int position = getPosition();
    if (position >= wdICMOppModel::POS_COUNT)
        return;
    const wxString& keyword = wdICMOppModel::m_arrstrXMLPositions[position];
    for (int i = 0; i < m.arrRanges.getCount(); ++i)
    {
        wdICMOppModel::range_entry& e = m.arrRanges[i];
        if (!(e.nPlayers == m_nPlayers && e.strPosition && *e.strPosition == keyword))
            continue;
        // Pool threads may be reading the entries while an evaluation runs, so the change is
        // parked until evaluationEnded.
        if (sm_evaluations > 0)
        {
            held_edit& edit = heldFor(m.arrRanges, &e);
            edit.setsRangeModel = true;
            edit.rangeModel = rangeModel;
        }
        else
            e.pRangeModel = rangeModel;
    }
    m_bEdited = true;
    // No reset of the actions: it would select the range model again through findActiveRangeModel,
    // which reads the stored entry and does not yet see a held change.
    updateGraph(false, false);
}

void wdICMOppModelEditor::setStatusMessage(const wxString& text)
{
    if (m_txtStatus->GetLabel() != text)
    {
        m_txtStatus->SetLabel(text);
        m_txtStatus->UnsetToolTip();
    }
}

// ---- Model selection ---------------------------------------------------------------------

void wdICMOppModelEditor::rptModelRowChange(int row)
{
    if (row < 0 || row >= m_rptModel->getRowCount())
        return;
    const wxString name = m_rptModel->getDataIndex(row, 1);
    // Runs before the switch, while m_strModel still names the model being left, so the question
    // and the save concern that one.
    if (!name.empty() && name != m_strModel)
        savePrompt();
}

// Second half of a row change. The new name has to be set before updateGraph, which looks the
// model up by it. An unchanged name returns early, so a repeated signal neither redraws nor
// touches m_bEdited.
void wdICMOppModelEditor::rptModelRowChangeAfter(int row)
{
    if (row < 0 || row >= m_rptModel->getRowCount())
        return;
    const wxString name = m_rptModel->getDataIndex(row, 1);
    if (name.empty() || name == m_strModel)
        return;
    m_strModel = name;
    updateGraph(true, true);
    setStatusMessage(kDefaultStatus);
    m_bEdited = false;
}

// ---- The graph ---------------------------------------------------------------------------

bool wdICMOppModelEditor::findModel(const wxString& name, wdICMOppModel::model& out)
{
    return wdICMOppModel::inst().getModel(name, out);
}

bool wdICMOppModelEditor::actionTicked(int action)
{
    if (action < 0 || action >= wdICMOppModel::ACT_COUNT)
        return false;
    wxCheckBox* box = m_arrcbAction[action];
    return box && box->GetValue();
}

bool wdICMOppModelEditor::updateGraph(bool resetActions, bool rebuildPositions)
{
    return updateGraph(m_strModel, m_nPlayers, getPosition(), resetActions, rebuildPositions);
}

// Works in a fixed order, because later steps read what earlier ones left in the controls:
// positions, then ticks and range model, then points. A name the store does not have leaves the
// old graph in place and still returns true.
bool wdICMOppModelEditor::updateGraph(const wxString& name, int players, int position, bool resetActions,
                                      bool rebuildPositions)
{
    wxWindowUpdateLocker freeze(this);
    const wxString* keyword =
        position >= 0 && position < wdICMOppModel::POS_COUNT ? &wdICMOppModel::m_arrstrXMLPositions[position] : nullptr;
    if (rebuildPositions)
    {
        m_cmbPos->Clear();
        int first = -1;
        bool offered = false;
        for (int p = 0; p < wdICMOppModel::POS_COUNT; ++p)
        {
            if (actionMask(players, p) == 0)
                continue;
            m_cmbPos->Append(wdICMOppModel::m_arrstrDescPositions[p]);
            if (first < 0)
                first = p;
            if (p == position)
                offered = true;
        }
        if (offered)
            m_cmbPos->SetStringSelection(wdICMOppModel::m_arrstrDescPositions[position]);
        else if (first >= 0)
        {
            // The old position is not offered any more, so the first listed one takes over.
            // position and keyword must follow, because the mask and the point search below use
            // them. With two players index 0 is position 2.
            m_cmbPos->SetSelection(0);
            position = first;
            keyword = &wdICMOppModel::m_arrstrXMLPositions[position];
        }
    }
    if (resetActions)
    {
        const int mask = actionMask(players, position);
        for (int a = 0; a < wdICMOppModel::ACT_COUNT; ++a)
        {
            wxCheckBox* box = m_arrcbAction[a];
            if (!box)
                continue;
            const bool on = (mask & (1 << a)) != 0;
            box->Enable(on);
            box->SetValue(on);
        }
        // Needs the rebuilt position list, because findActiveRangeModel asks the control for the
        // position. With -1 the list shows no selection.
        m_cmbRangeModel->SetSelection(findActiveRangeModel());
    }
    const int rangeIndex = m_cmbRangeModel->GetSelection();
    const wxColour colour = RangeModelManager::g_inst.getColor(rangeIndex);
    const wxString rangeName = m_cmbRangeModel->GetStringSelection();

    wdICMOppModel::model m;
    if (!findModel(name, m))
        return true;

    m_graph->setPopulating(true);
    m_graph->clear();
    m_graph->setYAxis("Hand Range (" + rangeName + ")", "number", 0, 100, 0, true);
    m_graph->setXAxis("Effective Stack (BB)", wxString(), -1, -1);
    m_graph->setDataPoints(wdICMOppModel::ACT_COUNT, wdICMOppModel::kStackPoints);
    for (int h = 0; h < wdICMOppModel::ACT_COUNT; ++h)
    {
        m_graph->setDataPointFormat(h, vnGraphCtrlData::FMT_SYMBOL, true);
        for (int k = 0; k < wdICMOppModel::kStackPoints; ++k)
            m_graph->setDataPoint(h, k, wdICMOppModel::m_arrstrEffectiveStack[k], Chart::NoValue, Chart::CircleSymbol,
                                  colour, 0);
    }
    m_graph->showLegend(false);
    m_graph->showSymbols(true);
    if (keyword)
    {
        for (int k = 0; k < wdICMOppModel::kStackPoints; ++k)
            for (int h = 0; h < wdICMOppModel::ACT_COUNT; ++h)
            {
                if (!actionTicked(h))
                    continue;
                for (int i = 0; i < m.arrRanges.getCount(); ++i)
                {
                    const wdICMOppModel::range_entry& e = m.arrRanges[i];
                    // The entries store fractions and the axis runs from 0 to 100: 0.25 is drawn
                    // at 25. shownPct puts a held edit before the stored value.
                    if (e.nPlayers == players && e.nStackIdx == k && e.strPosition && *e.strPosition == *keyword &&
                        e.strAction && *e.strAction == wdICMOppModel::m_arrstrXMLActions[h])
                        m_graph->setDataPoint(h, k, wdICMOppModel::m_arrstrEffectiveStack[k], shownPct(e) * 100,
                                              Chart::CircleSymbol, colour, 0);
                }
            }
    }
    m_graph->setPopulating(false);
    m_graph->Refresh();
    m_graph->Update();
    return true;
}

// The first entry of the player count and position speaks for all of them, as cmbRangeModel sets
// them together. The result is -1 when the model, the position or such an entry is missing.
int wdICMOppModelEditor::findActiveRangeModel()
{
    wdICMOppModel::model m;
    const int position = getPosition();
    if (position >= wdICMOppModel::POS_COUNT || !findModel(m_strModel, m))
        return -1;
    const wxString& keyword = wdICMOppModel::m_arrstrXMLPositions[position];
    for (int i = 0; i < m.arrRanges.getCount(); ++i)
    {
        const wdICMOppModel::range_entry& e = m.arrRanges[i];
        if (e.nPlayers == m_nPlayers && e.strPosition && *e.strPosition == keyword)
            return RangeModelManager::g_inst.findIndexByModel(e.pRangeModel.get());
    }
    return -1;
}

// Players, stack index, position keyword and action keyword must all match; entries with a null
// keyword are passed over. Callers write through the pointer, so it must lead to the store's
// entry.
wdICMOppModel::range_entry* wdICMOppModelEditor::findEntry(int action, int stack)
{
    // The copy shares the store's points, so the entry found is the store's own.
    wdICMOppModel::model held;
    const int position = getPosition();
    if (action < 0 || action >= wdICMOppModel::ACT_COUNT || position >= wdICMOppModel::POS_COUNT ||
        !findModel(m_strModel, held))
        return nullptr;
    const wxString& keyword = wdICMOppModel::m_arrstrXMLPositions[position];
    for (int i = 0; i < held.arrRanges.getCount(); ++i)
    {
        wdICMOppModel::range_entry& e = held.arrRanges[i];
        if (e.nPlayers == m_nPlayers && e.nStackIdx == stack && e.strPosition && *e.strPosition == keyword &&
            e.strAction && *e.strAction == wdICMOppModel::m_arrstrXMLActions[action])
            return &e;
    }
    return nullptr;
}

// Finds the line under the mouse at one stack size. The bounds are fractions like dPct and are
// themselves excluded: between 0.20 and 0.30 a point at 0.25 is hit, one at 0.30 is not. Where
// several ticked lines fit, the lowest action number wins; -1 means no hit.
int wdICMOppModelEditor::mousePtToGraphPt(int stack, double lower, double upper)
{
    for (int a = 0; a < wdICMOppModel::ACT_COUNT; ++a)
    {
        if (!actionTicked(a))
            continue;
        const wdICMOppModel::range_entry* e = findEntry(a, stack);
        if (e && shownPct(*e) > lower && shownPct(*e) < upper)
            return a;
    }
    return -1;
}

// Takes a new fraction for one point of a ticked action and answers whether it was taken. The
// graph is not redrawn here.
bool wdICMOppModelEditor::setRangePoint(int action, int stack, double fraction)
{
    if (!actionTicked(action))
        return false;
    wdICMOppModel::model held;
    wdICMOppModel::range_entry* e = findModel(m_strModel, held) ? findEntry(action, stack) : nullptr;
    // Moves of up to one percentage point are ignored. From 0.25, a value of 0.255 changes nothing
    // and 0.27 is taken. The comparison uses the shown value, so a held edit counts as the present
    // state.
    if (!e || std::fabs(shownPct(*e) - fraction) <= 0.01)
        return false;
    if (sm_evaluations > 0)
    {
        held_edit& edit = heldFor(held.arrRanges, e);
        edit.setsPct = true;
        edit.pct = fraction;
    }
    else
        e->dPct = fraction;
    setStatusRangeInfo(e->pRangeModel.get(), fraction);
    m_bEdited = true;
    return true;
}

// ---- Evaluations on pool threads ---------------------------------------------------------

void wdICMOppModelEditor::evaluationStarted()
{
    // Each evaluationStarted needs its evaluationEnded. With two running, the first end leaves 1
    // and the edits stay held; the second reaches 0 and applies them. No lock guards the count or
    // sm_held, so these calls and the edits belong on one thread.
    ++sm_evaluations;
}

void wdICMOppModelEditor::evaluationEnded()
{
    if (sm_evaluations > 0)
        --sm_evaluations;
    if (sm_evaluations == 0)
        applyHeldEdits();
}

// Held edits are found by address, so the argument must be the store's entry; a separate copy
// would show the stored value even while an edit is held.
double wdICMOppModelEditor::shownPct(const wdICMOppModel::range_entry& entry)
{
    for (const held_edit& edit : sm_held)
        if (edit.entry == &entry && edit.setsPct)
            return edit.pct;
    return entry.dPct;
}

// Returns the held edit of the entry and creates it on first use, so a point moved many times
// keeps a single edit with the last value. The reference points into a vector: it is good only
// until the next call that adds an edit.
wdICMOppModelEditor::held_edit& wdICMOppModelEditor::heldFor(const Array<wdICMOppModel::range_entry>& keep,
                                                             wdICMOppModel::range_entry* entry)
{
    for (held_edit& edit : sm_held)
        if (edit.entry == entry)
            return edit;
    held_edit edit;
    // Shares the points with the store, so entry stays valid even if the model is removed before
    // the evaluation ends.
    edit.keep = keep;
    edit.entry = entry;
    sm_held.push_back(edit);
    return sm_held.back();
}

void wdICMOppModelEditor::applyHeldEdits()
{
    // The list is emptied before updateGraph runs, since shownPct reads it: the redraw then takes
    // the values just written. clear is needed because a moved-from vector is only promised to be
    // in some valid state.
    const std::vector<held_edit> edits = std::move(sm_held);
    sm_held.clear();
    for (const held_edit& edit : edits)
    {
        if (edit.setsPct)
            edit.entry->dPct = edit.pct;
        if (edit.setsRangeModel)
            edit.entry->pRangeModel = edit.rangeModel;
    }
    // The window can be gone by now; the entries have been updated all the same.
    if (!edits.empty() && g_inst)
    {
        // A Save made meanwhile wrote the store as it was: the model is changed again.
        g_inst->m_bEdited = true;
        g_inst->updateGraph(false, false);
    }
}

void wdICMOppModelEditor::setStatusRangeByPoint(int action, int stack)
{
    if (!actionTicked(action))
        return;
    const wdICMOppModel::range_entry* e = findEntry(action, stack);
    if (e)
        setStatusRangeInfo(e->pRangeModel.get(), shownPct(*e));
}

// Shows the fraction as a percentage with the hands it covers: 0.125 becomes "12.50% = " and the
// short form of the hands. Without a range model nothing follows the equals sign.
void wdICMOppModelEditor::setStatusRangeInfo(const RangeModel* rangeModel, double fraction)
{
    const double pct = fraction * 100;
    const wxString hands = rangeModel ? Hand::abbreviate(rangeModel->getStrDescs(pct, 0)) : wxString();
    m_txtStatus->setLabelTruncated(wxString::Format("%.2f%% = %s", pct, hands), "...");
}

// ---- List commands -----------------------------------------------------------------------

bool wdICMOppModelEditor::isSystemModel(const wxString& name)
{
    return wxFileName::FileExists(wdICMOppModel::systemFolder() + name + ".xml");
}

void wdICMOppModelEditor::saveModelOrder()
{
    wxString order;
    // The order is a list of names, each followed by a semicolon: rows A and B give "A;B;".
    for (int row = 0; row < m_rptModel->getRowCount(); ++row)
        order += m_rptModel->getDataIndex(row, 1) + ";";
    Options::setString(kGroup, "OppModel.SortOrder", order);
}

// Moves the active model by swapping the texts of two rows; the rows and their ids stay. With A,
// B, C and C active, the list becomes A, C, B and row 1 is active. On the first row or without a
// selection nothing happens.
void wdICMOppModelEditor::btnMoveUp(wxCommandEvent&)
{
    const int a = m_rptModel->getActiveRow();
    if (a <= 0 || a >= m_rptModel->getRowCount())
        return;
    const wxString aboveName = m_rptModel->getDataIndex(a - 1, 1);
    const wxString aboveTick = m_rptModel->getDataIndex(a - 1, 0);
    const wxString tick = m_rptModel->getDataIndex(a, 0);
    // Written before setActiveRow, so that the row made active already carries m_strModel. The
    // change handlers then see the same name and neither ask about saving nor reload.
    m_rptModel->setDataIndex(a - 1, 1, m_strModel);
    m_rptModel->setDataIndex(a - 1, 0, tick);
    m_rptModel->setDataIndex(a, 1, aboveName);
    m_rptModel->setDataIndex(a, 0, aboveTick);
    m_rptModel->setActiveRow(a - 1, true, false, true);
    m_rptModel->Refresh();
    saveModelOrder();
}

void wdICMOppModelEditor::btnMoveDown(wxCommandEvent&)
{
    const int a = m_rptModel->getActiveRow();
    if (a < 0 || a + 1 >= m_rptModel->getRowCount())
        return;
    // The lower row is overwritten first, so its name and tick have to be read beforehand.
    const wxString belowName = m_rptModel->getDataIndex(a + 1, 1);
    const wxString belowTick = m_rptModel->getDataIndex(a + 1, 0);
    const wxString tick = m_rptModel->getDataIndex(a, 0);
    m_rptModel->setDataIndex(a + 1, 1, m_strModel);
    m_rptModel->setDataIndex(a + 1, 0, tick);
    m_rptModel->setDataIndex(a, 1, belowName);
    m_rptModel->setDataIndex(a, 0, belowTick);
    m_rptModel->setActiveRow(a + 1, true, false, true);
    m_rptModel->Refresh();
    saveModelOrder();
}

void wdICMOppModelEditor::btnSetDefault(wxCommandEvent&)
{
    const int a = m_rptModel->getActiveRow();
    if (a < 0 || a >= m_rptModel->getRowCount())
        return;
    // The name is changed in memory, in the ticks and in the settings. init reads the setting back
    // and does not open the editor without that model.
    wdICMOppModel::m_strDefaultModel = m_rptModel->getDataIndex(a, 1);
    for (int row = 0; row < m_rptModel->getRowCount(); ++row)
        m_rptModel->setDataIndex(row, 0, row == a ? kTick : wxString());
    m_rptModel->Refresh();
    Options::setString(kGroup, "OppModel.DefaultModel", wdICMOppModel::m_strDefaultModel);
}

void wdICMOppModelEditor::btnOptions(wxCommandEvent&)
{
    wxMenu menu;
    menu.Append(ID_SAVE, "Save");
    menu.AppendSeparator();
    menu.Append(ID_DUPLICATE, "Duplicate");
    menu.AppendSeparator();
    menu.Append(ID_DELETE, "Delete");
    menu.AppendSeparator();
    menu.Append(ID_IMPORT, "Import");
    menu.AppendSeparator();
    menu.Append(ID_EXPORT, "Export");
    if (m_btnOptions)
    {
        // The button sits in the panel but the menu is opened by the frame, so the button's lower
        // left corner goes through screen coordinates into the frame's.
        const wxPoint at = ScreenToClient(m_btnOptions->ClientToScreen(wxPoint(0, m_btnOptions->GetSize().y)));
        PopupMenu(&menu, at);
    }
    else
        PopupMenu(&menu);
}

// Clears m_bEdited only on success. A system model is refused with a notice, and its edits stay in
// the store. Edits held during an evaluation are not in the file, because the store does not have
// them yet.
bool wdICMOppModelEditor::saveCurrent()
{
    if (isSystemModel(m_strModel))
    {
        errorBox("This is a system model and it can not be saved. Your changes will be in effect for this session "
                 "only. Use the Duplicate option if you want to create an editable version of this model.",
                 "Save Error", this);
        return false;
    }
    vnMkPath(wdICMOppModel::userFolder());
    const wxString path = wdICMOppModel::userFolder() + m_strModel + ".xml";
    if (!wdICMOppModel::inst().saveModel(path, m_strModel))
    {
        errorBox("Unable to save the model to " + path + ".", "Save Error", this);
        return false;
    }
    m_bEdited = false;
    return true;
}

void wdICMOppModelEditor::menuSave(wxCommandEvent&)
{
    saveCurrent();
}

// Saves the current model's points under a new file name and then shows the copy. System models
// are allowed as a source, and unsaved edits already in the store go into the copy.
void wdICMOppModelEditor::menuDuplicate(wxCommandEvent&)
{
    const int answer = wxMessageBoxVN3(
        wxString::Format("This new model will be based on the current active model: %s. Do you want to continue?",
                         m_strModel),
        GetTitle(), wxYES_NO | wxCANCEL | wxICON_QUESTION, this, true, wxYES, 0, wxString(), wxString(), wxString(),
        wxString());
    if (answer != wxYES)
        return;
    wdICMOppModel& store = wdICMOppModel::inst();
    wxString proposal = m_strModel + "(DUP)";
    wxString name;
    for (;;)
    {
        name = vnGetTextFromUser("Enter New Name", "Duplicate Model", proposal, this);
        if (name.empty())
            return;
        proposal = name;
        if (!vnxValidFileName(name))
        {
            errorBox("Invalid character in model name.", "Duplicate Model", this);
            continue;
        }
        if (!wdICMOppModel::validName(name))
        {
            errorBox(wxString::Format("Forbidden model name: %s.", name), "Duplicate Model", this);
            continue;
        }
        wdICMOppModel::model existing;
        if (store.getModel(name, existing))
        {
            errorBox("A model with this name already exists.", "Duplicate Model", this);
            continue;
        }
        break;
    }
    wxBusyCursor busy;
    vnMkPath(wdICMOppModel::userFolder());
    const wxString path = wdICMOppModel::userFolder() + name + ".xml";
    if (!store.saveModel(path, m_strModel))
    {
        errorBox("Unable to save the model to " + path + ".", "Duplicate Model", this);
        return;
    }
    // Selecting the copy is a normal row change, so savePrompt asks about the source model if it
    // still has unsaved changes. The order is stored afterwards, when the new row exists.
    showModel(name);
    m_rptModel->Refresh();
    saveModelOrder();
}

void wdICMOppModelEditor::menuDelete(wxCommandEvent&)
{
    if (isSystemModel(m_strModel))
    {
        errorBox("This is a system model. It can not be deleted.", "Delete Error", this);
        return;
    }
    // init fails when the default model is missing, so deleting it would keep the editor from
    // opening next time.
    if (m_strModel == wdICMOppModel::m_strDefaultModel)
    {
        errorBox("You can not delete the default model.", "Delete Error", this);
        return;
    }
    const int answer = wxMessageBoxVN3(
        wxString::Format(
            "Are you sure you want to delete %s? Once deleted, it can not be recovered.\n\nDo you want to continue?",
            m_strModel),
        GetTitle(), wxYES_NO | wxCANCEL | wxICON_QUESTION, this, true, wxYES, 0, wxString(), wxString(), wxString(),
        wxString());
    if (answer != wxYES)
        return;
    // Both the model and its compiled copy go: a compiled copy left behind would bring the
    // model back at the next start.
    const wxString path = wdICMOppModel::userFolder() + m_strModel + ".xml";
    const wxString compiled = wdICMOppModel::compiledPath(path);
    bool removed = true;
    // A file that does not exist counts as removed, so a model without a compiled copy can be
    // deleted. Both files are tried even if the first fails; any failure leaves the row and the
    // store as they are.
    for (const wxString& file : {path, compiled})
        if (wxFileName::FileExists(file) && !wxRemoveFile(file))
            removed = false;
    if (!removed)
    {
        errorBox("Unable to delete the model file " + path + ".", "Delete Error", this);
        return;
    }
    const wxString name = m_strModel;
    const int row = rowOf(name);
    if (row >= 0)
        m_rptModel->removeRowIndex(row);
    wdICMOppModel& store = wdICMOppModel::inst();
    store.removeModel(name);
    // Cleared before showModel: with the flag set it would ask to save the deleted model, and the
    // old name must not pass for a current one.
    m_bEdited = false;
    m_strModel.clear();
    const Array<wxString> names = store.getModelNames();
    if (names.getCount() > 0)
        showModel(names[0]);
}

void wdICMOppModelEditor::menuImport(wxCommandEvent&)
{
    wxString chosen;
    if (!vnxGetFileNameImport(kFilter, kFolderKey, chosen, this) || chosen.empty())
        return;
    wxString file = chosen;
    file.Replace("\\", "/");
    file = file.AfterLast('/');
    // A file of this name in the system folder would make isSystemModel treat the import as a
    // system model, which can be neither saved nor deleted.
    if (wxFileName::FileExists(wdICMOppModel::systemFolder() + file))
    {
        errorBox("A model with this name already exists in the install directory.", "ICM Opponent Model", this);
        return;
    }
    if (wxFileName::FileExists(wdICMOppModel::userFolder() + file))
    {
        errorBox("A model with this name already exists in the user directory.", "ICM Opponent Model", this);
        return;
    }
    wdICMOppModel& store = wdICMOppModel::inst();
    // Only the last dot separates the extension: "My.Model.xml" gives "My.Model", and a name
    // without a dot is used whole.
    const wxString name = file.Find('.', true) == wxNOT_FOUND ? file : file.BeforeLast('.');
    wdICMOppModel::model loaded;
    // Asked before loading, since afterwards the store knows the name in either case and the undo
    // could not tell whether the import added it.
    const bool known = store.getModel(name, loaded);
    if (!store.loadFullPath(chosen))
    {
        errorBox("File import error", "ICM Opponent Model", this);
        return;
    }
    vnMkPath(wdICMOppModel::userFolder());
    if (!store.saveModel(wdICMOppModel::userFolder() + file, name))
    {
        // A model without its file would be lost at the next start and has no row here:
        // the import is undone.
        if (!known)
            store.removeModel(name);
        errorBox("File save error", "ICM Opponent Model", this);
        return;
    }
    addModelRow(name);
    m_rptModel->Refresh();
    showModel(name);
}

// Writes a copy to the chosen path. m_bEdited stays as it is, because the model's own file in the
// user folder has not been updated.
void wdICMOppModelEditor::menuExport(wxCommandEvent&)
{
    wxString path;
    if (!vnxGetFileNameExport(m_strModel + ".xml", kFilter, kFolderKey, path, this) || path.empty())
        return;
    if (!wdICMOppModel::inst().saveModel(path, m_strModel))
        errorBox("Unable to save the model to " + path + ".", "Export Error", this);
}
