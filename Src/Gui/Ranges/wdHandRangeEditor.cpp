/*
 * Edits range models through a working copy. setModel copies a model from the manager into
 * m_working and m_snapshot; sliders, text fields and grid buttons select hands, and setAdjust
 * writes ranks into m_working that it computes from m_snapshot. saveModel makes the working copy
 * the new snapshot and passes it to the manager, while Undo copies the snapshot back. m_modified
 * marks unsaved edits, so that setModel, OK and Cancel ask about them first. An index i means the
 * same hand in m_cells, Hand::m_hands and the model, and m_current serves both as manager index
 * and as list row.
 */
#include "Gui/Ranges/wdHandRangeEditor.h"

#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "Core/FileDialogs.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Ranges/RMEHoleCardToggleButton.h"
#include "Gui/Ranges/vnRangeSelectPanel.h"
#include "Gui/WindowDialogUserInput.h"
#include "HandHistory/Evaluation/Hand.h"

// Each slider is bound to the thumb-track event, sent during a drag, and to the changed event,
// sent once the position settles, so moves made with the keyboard are handled too. The grid
// buttons are created without fixed ids, so one wxID_ANY entry catches them.
wxBEGIN_EVENT_TABLE(wdHandRangeEditor, WindowDialog)
    EVT_COMMAND_SCROLL_THUMBTRACK(wdHandRangeEditor::ID_INCLUDE_SLIDER, wdHandRangeEditor::sldrTrack)
    EVT_COMMAND_SCROLL_CHANGED(wdHandRangeEditor::ID_INCLUDE_SLIDER, wdHandRangeEditor::sldrTrack)
    EVT_COMMAND_SCROLL_THUMBTRACK(wdHandRangeEditor::ID_EXCLUDE_SLIDER, wdHandRangeEditor::sldrTrackExclude)
    EVT_COMMAND_SCROLL_CHANGED(wdHandRangeEditor::ID_EXCLUDE_SLIDER, wdHandRangeEditor::sldrTrackExclude)
    EVT_COMMAND_SCROLL_THUMBTRACK(wdHandRangeEditor::ID_ADJUST_SLIDER, wdHandRangeEditor::sldrTrackAdjust)
    EVT_COMMAND_SCROLL_CHANGED(wdHandRangeEditor::ID_ADJUST_SLIDER, wdHandRangeEditor::sldrTrackAdjust)
    EVT_TEXT(wdHandRangeEditor::ID_INCLUDE_TEXT, wdHandRangeEditor::onKeyDown)
    EVT_TEXT(wdHandRangeEditor::ID_EXCLUDE_TEXT, wdHandRangeEditor::onKeyDownExclude)
    EVT_BUTTON(wdHandRangeEditor::ID_UNDO, wdHandRangeEditor::btnUndo)
    EVT_BUTTON(wdHandRangeEditor::ID_OPTIONS, wdHandRangeEditor::btnOptions)
    EVT_CHECKBOX(wdHandRangeEditor::ID_LOCK, wdHandRangeEditor::chkLock)
    EVT_RADIOBUTTON(wdHandRangeEditor::ID_PERCENT, wdHandRangeEditor::rbDisplay)
    EVT_RADIOBUTTON(wdHandRangeEditor::ID_WEIGHT, wdHandRangeEditor::rbDisplay)
    EVT_MENU(wdHandRangeEditor::ID_DUPLICATE, wdHandRangeEditor::menuModelDuplicate)
    EVT_MENU(wdHandRangeEditor::ID_DELETE, wdHandRangeEditor::menuModelDelete)
    EVT_MENU(wdHandRangeEditor::ID_RENAME, wdHandRangeEditor::menuModelRename)
    EVT_MENU(wdHandRangeEditor::ID_SAVE, wdHandRangeEditor::menuModelSave)
    EVT_MENU(wdHandRangeEditor::ID_IMPORT, wdHandRangeEditor::menuModelImport)
    EVT_MENU(wdHandRangeEditor::ID_EXPORT, wdHandRangeEditor::menuModelExport)
    EVT_TOGGLEBUTTON(wxID_ANY, wdHandRangeEditor::toggle)
wxEND_EVENT_TABLE()

namespace
{
const char* const kFilter = "XML files (*.xml)|*.xml";

// The exclude text last accepted by any editor of the run.
wxString& lastExcludeText()
{
    static wxString text;
    return text;
}

// Callers compare the result with wxOK. The two optional labels let a caller reword the buttons,
// as savePrompt does to turn OK and Cancel into save and discard.
int box(const wxString& message, const wxString& caption, int style, wxWindow* parent,
        const wxString& ok = "&OK", const wxString& cancel = "&Cancel")
{
    return wxMessageBoxVN3(message, caption, style, parent, false, 4, 0, ok, cancel, "&Yes", "&No");
}

// NaN is tested by itself because each comparison with it is false, so it would otherwise pass
// both limits unchanged. NaN and -3 give 0, 140 gives 100.
double clampPct(double value)
{
    if (std::isnan(value) || value < 0)
        return 0;
    return value > 100 ? 100 : value;
}

// The separator goes in front of each item but the first, so "A" and "B" give "A, B" and an empty
// array gives an empty string.
wxString joined(const Array<wxString>& items)
{
    wxString out;
    for (const wxString& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}
} // namespace

wdHandRangeEditor::wdHandRangeEditor(wxWindow* parent, double, double)
    : WindowDialog(parent, "Hand Range Model Editor", false, false, false, true, false, false)
{
    // When the manager can't be initialised no control is created, the control pointers stay null
    // and m_ready stays false. Callers have to check isReady() before using the editor.
    if (!RangeModelManager::g_inst.init())
        return;

    auto* video = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "video");
    video->setVideoID("231");
    video->makePrimaryPanelOf(this, false);
    wxWindow* p = video;

    wxArrayString numeric;
    for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", ",", "-"})
        numeric.Add(c);
    // The validator limits the characters, not the number they form: "-5" or "150" can still be
    // typed, and setRange clamps the parsed value. Each text control keeps its own clone, so this
    // local may go out of scope.
    wxTextValidator filter(wxFILTER_INCLUDE_CHAR_LIST);
    filter.SetIncludes(numeric);

    m_list = new vnReportCtrl(p, "HandModels");
    m_list->SetMinSize(wxSize(200, 250));
    m_list->addColumn("Name", wxString(), 145, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->allowRowHighlight(true);
    for (int i = 0; i < RangeModelManager::g_inst.getNumModels(); ++i)
        addRow(i);

    m_options = new wxButton(p, ID_OPTIONS, "Options");
    auto* colourBox = new wxStaticBoxSizer(wxVERTICAL, p, "Color ID Code");
    m_colour = new vnColorBox(colourBox->GetStaticBox(), wxID_ANY, *wxBLACK);
    colourBox->Add(m_colour, 0, wxALL | wxALIGN_CENTER, 3);
    m_lock = new wxCheckBox(p, ID_LOCK, "locked");

    auto* includeBox = new wxStaticBoxSizer(wxHORIZONTAL, p, "Include");
    m_includeSlider = new wxSlider(includeBox->GetStaticBox(), ID_INCLUDE_SLIDER, 0, 0, 100, wxDefaultPosition,
                                   wxSize(300, -1));
    m_includeText = new wxTextCtrl(includeBox->GetStaticBox(), ID_INCLUDE_TEXT, wxString(), wxDefaultPosition,
                                   wxSize(44, -1), 0, filter);
    includeBox->Add(m_includeSlider, 1, wxALL, 1);
    includeBox->Add(m_includeText, 0, wxALL, 1);
    auto* excludeBox = new wxStaticBoxSizer(wxHORIZONTAL, p, "Exclude");
    m_excludeSlider = new wxSlider(excludeBox->GetStaticBox(), ID_EXCLUDE_SLIDER, 0, 0, 100, wxDefaultPosition,
                                   wxSize(300, -1));
    m_excludeText = new wxTextCtrl(excludeBox->GetStaticBox(), ID_EXCLUDE_TEXT, wxString(), wxDefaultPosition,
                                   wxSize(44, -1), 0, filter);
    excludeBox->Add(m_excludeSlider, 1, wxALL, 1);
    excludeBox->Add(m_excludeText, 0, wxALL, 1);

    auto* adjustBox = new wxStaticBoxSizer(wxHORIZONTAL, p, "Adjust Selected");
    // The slider covers the same 0..168 that setAdjust keeps ranks within, one position for each
    // of the 169 hands.
    m_adjustSlider = new wxSlider(adjustBox->GetStaticBox(), ID_ADJUST_SLIDER, 0, 0, 168, wxDefaultPosition,
                                  wxSize(300, -1));
    m_undo = new wxButton(adjustBox->GetStaticBox(), ID_UNDO, "Undo", wxDefaultPosition, wxSize(20, -1),
                          wxBU_EXACTFIT);
    adjustBox->Add(m_adjustSlider, 1, wxALL, 1);
    adjustBox->Add(m_undo, 0, wxALL, 1);
    auto* displayBox = new wxStaticBoxSizer(wxVERTICAL, p, "Display");
    // wxRB_GROUP starts a new group and the Weight button created next joins it, so choosing one
    // clears the other.
    m_percent = new wxRadioButton(displayBox->GetStaticBox(), ID_PERCENT, "Percent", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_weight = new wxRadioButton(displayBox->GetStaticBox(), ID_WEIGHT, "Weight");
    m_percent->SetValue(true);
    displayBox->Add(m_percent, 0, wxALL, 1);
    displayBox->Add(m_weight, 0, wxALL, 1);

    auto* grid = new wxGridSizer(13, 13, 0, 0);
    for (int i = 0; i < RangeModel::kHands; ++i)
    {
        auto* cell = new RMEHoleCardToggleButton(p, wxID_ANY, Hand::m_hands[i] + "\n0.0");
        m_cells.add(cell);
        grid->Add(cell, 1, wxEXPAND);
    }
    m_groupBar = new vnRangeSelectPanel(p, wxID_ANY, m_cells);
    m_status = new wxStaticText(p, wxID_ANY, wxString());

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_list, 0, wxALL, 2);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(m_options, 0, wxALL | wxEXPAND, 2);
    side->Add(colourBox, 0, wxALL | wxEXPAND, 2);
    side->Add(m_lock, 0, wxALL, 2);
    listRow->Add(side, 0, wxALL, 2);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(listRow, 0, wxEXPAND);
    left->Add(includeBox, 0, wxEXPAND | wxALL, 2);
    left->Add(excludeBox, 0, wxEXPAND | wxALL, 2);
    auto* adjustRow = new wxBoxSizer(wxHORIZONTAL);
    adjustRow->Add(adjustBox, 1, wxALL, 2);
    adjustRow->Add(displayBox, 0, wxALL, 2);
    left->Add(adjustRow, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(grid, 0, wxALL, 2);
    right->Add(m_groupBar, 0, wxALIGN_CENTER | wxALL, 2);
    auto* mainRow = new wxBoxSizer(wxHORIZONTAL);
    mainRow->Add(left, 0, wxALL, 4);
    mainRow->Add(right, 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(p, wxID_OK, "&OK"), 0, wxALL, 2);
    buttons->Add(new wxButton(p, wxID_CANCEL, "&Cancel"), 0, wxALL, 2);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(mainRow, 0, wxEXPAND);
    column->Add(m_status, 0, wxEXPAND | wxALL, 4);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    p->SetSizer(column);

    m_slots.addSlot(m_list->sigRowChanged.connect(
        new Slot_1_MemFunc<wdHandRangeEditor, int>(&m_list->sigRowChanged, this, &wdHandRangeEditor::rptRowChangeAfter)));
    m_slots.addSlot(m_groupBar->changeSignal.connect(
        new Slot_0_MemFunc<wdHandRangeEditor>(&m_groupBar->changeSignal, this, &wdHandRangeEditor::refresh)));
    m_slots.addSlot(m_colour->signalColor.connect(new Slot_1_MemFunc<wdHandRangeEditor, const wxColour&>(
        &m_colour->signalColor, this, &wdHandRangeEditor::colorChanged)));

    // Has to follow the creation of the controls, since setModel writes to the list, lock box,
    // colour box, sliders, texts and grid. It precedes the fitting below so that the dialog is
    // measured with its real labels and status text.
    setModel(RangeModelManager::g_inst.findIndexByName(RangeModelManager::kDefaultModelName));
    // The video panel is the dialog's only content: the dialog fits it.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    else
        Fit();
    CentreOnScreen();
    m_ready = true;
}

wdHandRangeEditor::~wdHandRangeEditor()
{
    // The slots call member functions of this object, while the child controls are destroyed
    // later, by the base class. Cutting the connections first keeps a late signal from reaching an
    // editor that is already partly destroyed.
    m_slots.disconnectAll();
}

// The row is added at the model's manager index. Other methods rely on the two being equal:
// setModel matches row ids with indices, and renameModel writes to row m_current.
void wdHandRangeEditor::addRow(int index)
{
    m_list->addRow(index);
    m_list->setData(index, 0, RangeModelManager::g_inst.getModelName(index));
}

// Makes another model current: offers to save pending edits, takes fresh copies from the manager
// and redraws everything from them. The include and exclude bounds carry over, so the same
// percentages are applied to the new model. An index out of range only shows a message and leaves
// the current model in place.
void wdHandRangeEditor::setModel(int index)
{
    if (index < 0 || index >= RangeModelManager::g_inst.getNumModels())
    {
        box("Out of Range", "Model Select Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // Must run while m_current, m_working and m_snapshot still belong to the old model, because
    // saveModel writes to m_current.
    if (m_modified)
        savePrompt();
    // Set before the list is touched: if moving the active row raises sigRowChanged,
    // rptRowChangeAfter finds the id equal to m_current and doesn't call setModel again.
    m_current = index;
    for (int row = 0; row < m_list->getRowCount(); ++row)
        if (m_list->getRowID(row) == index && m_list->getActiveRow() != row)
            m_list->setActiveRow(row);
    const bool lock = RangeModelManager::g_inst.getLock(index);
    m_lock->SetValue(lock);
    // setLock reads m_current and stores the lock in the manager, so it comes after the index is
    // set and before the model is copied.
    setLock(lock);
    m_working = RangeModelManager::g_inst.getModelCopy(index);
    // From here the two copies differ only by unsaved edits. Undo and setAdjust both start from
    // this state.
    m_snapshot = m_working;
    m_colour->setColor(m_working.getColour().IsOk() ? m_working.getColour() : *wxBLACK);
    setRange(m_include, m_exclude, true, true);
    initToggles();
    // Cleared last, so that nothing done while loading counts as an edit by the user.
    m_modified = false;
}

// Loads the model of the row the user picked. A change to the row that is already current is
// ignored, which keeps its unsaved edits.
void wdHandRangeEditor::rptRowChangeAfter(int row)
{
    const int id = m_list->getRowID(row);
    if (id != m_current)
        setModel(id);
}

// Selects the hands whose percentage lies above exclude and up to include. The two flags say which
// controls to rewrite: the text handlers pass texts as false so that a field isn't reformatted
// while the user types in it.
void wdHandRangeEditor::setRange(double include, double exclude, bool sliders, bool texts)
{
    // SetValue on a text control sends a text event, which leads back here through onKeyDown or
    // onKeyDownExclude. The flag stops that nested call, which would otherwise replace the bounds
    // with values rounded to two decimals.
    if (m_busy)
        return;
    m_busy = true;
    m_include = clampPct(include);
    m_exclude = clampPct(exclude);
    for (int i = 0; i < RangeModel::kHands; ++i)
    {
        const double p = m_working.getPct(i);
        // The lower bound is open and the upper one closed: with exclude 10 and include 20, a hand
        // at 10 is left out and one at 20 is selected. Equal bounds select nothing, and with
        // exclude 0 a hand at 0 percent stays unselected. Toggles set by hand are overwritten.
        m_cells[i]->SetValue(m_exclude < p && p <= m_include);
        m_cells[i]->Refresh(false);
    }
    if (texts)
    {
        m_includeText->SetValue(wxString::Format("%.2f", m_include));
        m_excludeText->SetValue(wxString::Format("%.2f", m_exclude));
    }
    if (sliders)
    {
        // The sliders hold whole numbers, so 12.75 shows as 12 while m_include keeps the fraction.
        m_includeSlider->SetValue(static_cast<int>(m_include));
        m_excludeSlider->SetValue(static_cast<int>(m_exclude));
    }
    positionAdjust();
    m_busy = false;
}

// Puts the adjust slider at the mean rank of the selected hands, cut to a whole number: ranks 3, 4
// and 6 give 13 / 3 = 4.33, so 4. With nothing selected the position comes from the include
// slider: 50 gives 50 * 169 * 0.01 = 84.5, so 84. Setting a slider from code sends no scroll
// event, so no rank is changed by this.
void wdHandRangeEditor::positionAdjust()
{
    long sum = 0;
    int count = 0;
    for (int i = 0; i < RangeModel::kHands; ++i)
        if (m_cells[i]->GetValue())
        {
            sum += m_working.getRank(i);
            ++count;
        }
    m_adjustSlider->SetValue(count ? static_cast<int>(static_cast<double>(sum) / count)
                                   : static_cast<int>(m_includeSlider->GetValue() * 169 * 0.01));
}

// Also serves as the slot for the group bar's change signal. The include and exclude bounds stay
// as they are; only the adjust slider follows the new selection.
void wdHandRangeEditor::refresh()
{
    positionAdjust();
}

// Moves the selected hands by one common offset, the distance from their mean rank to the slider.
// The mean and the new ranks are taken from m_snapshot, not m_working, so the many events of one
// drag don't add up. With snapshot ranks 10, 11 and 15 the mean is 12; the slider at 20 gives
// offset 8 and ranks 18, 19 and 23.
void wdHandRangeEditor::setAdjust()
{
    // These start values are beyond either end of the rank range, so the first selected hand
    // replaces smallest and the limits below stay harmless when nothing is selected.
    int smallest = 169, largest = 0, count = 0;
    long sum = 0;
    for (int i = 0; i < RangeModel::kHands; ++i)
        if (m_cells[i]->GetValue())
        {
            const int rank = m_snapshot.getRank(i);
            smallest = std::min(smallest, rank);
            largest = std::max(largest, rank);
            sum += rank;
            ++count;
        }
    const double base = count ? static_cast<double>(sum) / count : m_includeSlider->GetValue() * 169 * 0.01;
    // Truncation is toward zero, so a slider resting on the cut mean gives no shift: a mean of
    // 4.33 and position 4 give -0.33, which becomes 0.
    int offset = static_cast<int>(std::trunc(m_adjustSlider->GetValue() - base));
    // The two limits keep each moved rank in 0..168 and preserve the gaps between the hands. For
    // ranks 10, 11 and 15, position 0 asks for -12 but gets -10, giving 0, 1 and 5; position 168
    // asks for 156 but gets 153, giving 163, 164 and 168.
    offset = std::max(offset, -smallest);
    offset = std::min(offset, 168 - largest);
    // Many scroll events truncate to the same offset, and these return before the ranks and
    // percentages are worked out again. Since -1 also stands for "no offset yet", an offset of -1
    // is applied each time.
    if (m_lastAdjust != -1 && m_lastAdjust == offset)
        return;
    m_lastAdjust = offset;
    for (int i = 0; i < RangeModel::kHands; ++i)
        if (m_cells[i]->GetValue())
            m_working.setRank(i, m_snapshot.getRank(i) + offset);
    // The percentages are derived from the ranks, so they are recalculated once after the whole
    // group has moved. The grid reads them in initToggles.
    m_working.rankToPct();
    m_modified = true;
}

// Rewrites the label and handPct of each cell from m_working, and has to be called after ranks or
// percentages change. Selection isn't touched. Freeze and Thaw let the grid repaint once instead
// of cell by cell.
void wdHandRangeEditor::initToggles()
{
    Freeze();
    for (int i = 0; i < RangeModel::kHands; ++i)
    {
        // m_display 1 shows the rank as a whole number, any other value the percentage with one
        // decimal, each on a second line below the hand's name.
        const wxString label = m_display == 1
                                   ? wxString::Format("%s\n%d", Hand::m_hands[i], m_working.getRank(i))
                                   : wxString::Format("%s\n%.01f", Hand::m_hands[i], m_working.getPct(i));
        m_cells[i]->SetLabel(label);
        m_cells[i]->handPct = m_working.getPct(i);
        m_cells[i]->Refresh(false);
    }
    Thaw();
}

// Stores the lock in the manager at once, without waiting for a save, and sets status text and
// controls to match. It works on m_current, which must be a valid index.
void wdHandRangeEditor::setLock(bool lock)
{
    RangeModelManager::g_inst.setLock(m_current, lock);
    m_status->SetLabel(lock ? "This range model can not be edited. Use Options/Duplicate button to create an "
                              "editable version of this model."
                            : "Select card descriptions by adjusting the Include/Exclude sliders and toggling the "
                              "grid buttons.");
    enableEditControls(!lock);
}

// Only the adjust slider and Undo depend on the lock, since they change the model. The include and
// exclude controls and the grid stay usable because they merely select hands.
void wdHandRangeEditor::enableEditControls(bool enable)
{
    m_adjustSlider->Enable(enable);
    m_undo->Enable(enable);
    const wxString name = RangeModelManager::g_inst.getName(m_current);
    // A model whose file exists in the install directory keeps its lock box ticked and greyed, so
    // the user can't unlock it here. The name is checked first so that a path is built only from a
    // usable name.
    if (RangeModel::nameProblem(name).empty() && wxFileName::FileExists(RangeModelManager::getFile(false, name)))
    {
        m_lock->SetValue(true);
        m_lock->Disable();
    }
    else
        m_lock->Enable();
}

// Takes the lock from the manager rather than from the check box. An accepted colour goes into the
// working copy only and reaches the manager with saveModel.
void wdHandRangeEditor::colorChanged(const wxColour& colour)
{
    if (RangeModelManager::g_inst.getLock(m_current))
    {
        box("This model is locked. It can not be altered.", "Color Change Error", wxOK | wxICON_WARNING, this);
        return;
    }
    m_working.setColour(colour);
    m_modified = true;
}

// Include can't be dragged below exclude: with exclude at 30, a move to 20 is pushed back to 30.
// Otherwise both bounds are read from the sliders, so a typed exclude of 12.50 becomes 12 as soon
// as the include slider moves.
void wdHandRangeEditor::moveIncludeSlider(int v)
{
    m_includeSlider->SetValue(v);
    if (m_excludeSlider->GetValue() > v)
        m_includeSlider->SetValue(m_excludeSlider->GetValue());
    else
        setRange(v, m_excludeSlider->GetValue(), true, true);
    refresh();
}

// The mirror of moveIncludeSlider: exclude stops at the include slider's position, so with include
// at 40 a move to 55 ends at 40.
void wdHandRangeEditor::moveExcludeSlider(int v)
{
    m_excludeSlider->SetValue(v);
    if (m_includeSlider->GetValue() < v)
        m_excludeSlider->SetValue(m_includeSlider->GetValue());
    else
        setRange(m_includeSlider->GetValue(), v, true, true);
    refresh();
}

// setAdjust changes the ranks before initToggles redraws them. setRange isn't called, so the same
// hands stay selected even when their new percentages fall outside the bounds.
void wdHandRangeEditor::moveAdjustSlider(int v)
{
    m_adjustSlider->SetValue(v);
    setAdjust();
    initToggles();
}

void wdHandRangeEditor::sldrTrack(wxScrollEvent& event)
{
    moveIncludeSlider(event.GetPosition());
}

void wdHandRangeEditor::sldrTrackExclude(wxScrollEvent& event)
{
    moveExcludeSlider(event.GetPosition());
}

void wdHandRangeEditor::sldrTrackAdjust(wxScrollEvent& event)
{
    moveAdjustSlider(event.GetPosition());
}

void wdHandRangeEditor::onKeyDown(wxCommandEvent& event)
{
    event.Skip();
    // The member is assigned only after the control's constructor returns, so a text event sent
    // during creation would find it null.
    if (!m_includeText)
        return;
    // An include below the exclude is accepted and selects no hand, so the user can type through
    // intermediate values: on the way to 45 the field briefly holds 4.
    setRange(wxGetAsDouble(m_includeText->GetValue(), 0), m_exclude, true, false);
}

void wdHandRangeEditor::onKeyDownExclude(wxCommandEvent& event)
{
    event.Skip();
    if (!m_excludeText)
        return;
    const wxString text = m_excludeText->GetValue();
    const double v = wxGetAsDouble(text, 0);
    // The small tolerance lets an exclude equal to include pass in spite of floating-point error:
    // with include 20, the text "20" is accepted and "21" is refused.
    if (m_include - v > -0.0001)
    {
        setRange(m_include, v, true, false);
        // Text written by setRange passes through here too. The nested setRange call is then
        // ignored because of m_busy, but the text is still remembered as the one to fall back on.
        lastExcludeText() = text;
        return;
    }
    // ChangeValue, unlike SetValue, sends no text event, so putting the old text back doesn't run
    // this handler again. It moves the caret, hence the next line.
    m_excludeText->ChangeValue(lastExcludeText());
    m_excludeText->SetInsertionPointEnd();
    wxBell();
}

// Goes back to the model as last loaded or saved, not just one step. The selection is recalculated
// before the labels because the restored percentages may place other hands within the bounds.
void wdHandRangeEditor::btnUndo(wxCommandEvent&)
{
    m_working = m_snapshot;
    setRange(m_include, m_exclude, true, true);
    initToggles();
}

void wdHandRangeEditor::chkLock(wxCommandEvent&)
{
    setLock(m_lock->GetValue());
}

void wdHandRangeEditor::rbDisplay(wxCommandEvent&)
{
    m_display = m_percent->GetValue() ? 0 : 1;
    initToggles();
}

// A click on one cell changes the mean rank of the selection, so the adjust slider has to move
// with it. The bounds are left alone.
void wdHandRangeEditor::toggle(wxCommandEvent&)
{
    positionAdjust();
}

void wdHandRangeEditor::btnOptions(wxCommandEvent&)
{
    wxMenu menu;
    menu.Append(ID_DUPLICATE, "Duplicate Model");
    menu.Append(ID_DELETE, "Delete Model");
    menu.Append(ID_RENAME, "Rename Model");
    menu.Append(ID_SAVE, "Save Model");
    menu.Append(ID_IMPORT, "Import Model");
    menu.Append(ID_EXPORT, "Export Model");
    wxWindow* parent = m_options->GetParent();
    // The position is relative to the button's parent, which is why the parent opens the menu;
    // adding the button's height places it just below. PopupMenu returns after the menu closes, so
    // the local menu lives long enough.
    parent->PopupMenu(&menu, m_options->GetPosition() + wxPoint(0, m_options->GetSize().GetHeight()));
}

// Copies the snapshot, so unsaved edits aren't part of the duplicate; setModel offers to save
// those to the original while switching. The copy is unlocked, which makes it the way to edit a
// locked model.
void wdHandRangeEditor::duplicateModel()
{
    RangeModel copy = m_snapshot;
    const wxString name = m_snapshot.getName() + " COPY";
    for (int i = 0; i < RangeModelManager::g_inst.getNumModels(); ++i)
        if (RangeModelManager::g_inst.getName(i) == name)
        {
            box(name + " already exists.", "Duplicate Error", wxOK | wxICON_ERROR, this);
            return;
        }
    const wxString problem = RangeModel::nameProblem(name);
    if (!problem.empty())
    {
        box(name + " can not be a model name: " + problem + ".", "Duplicate Error", wxOK | wxICON_ERROR, this);
        return;
    }
    copy.setName(name);
    copy.setLock(false);
    RangeModelManager::g_inst.addModel(copy);
    const int index = RangeModelManager::g_inst.getNumModels() - 1;
    addRow(index);
    m_list->Refresh();
    setModel(index);
    // Set after setModel, which clears it. The copy exists only in memory so far, and the flag
    // makes the editor offer to save it before it is left.
    m_modified = true;
}

// Returns true when the caller must stop; the user has then already been told which opponent
// models use this one.
bool wdHandRangeEditor::refuseUsed(const wxString& what, const wxString& caption)
{
    const Array<wxString> users = RangeModelManager::modelUsers(m_current);
    if (users.getCount() == 0)
        return false;
    box("This model can not be " + what + " because it is used in the following Opponent Models:" + joined(users),
        caption, wxOK | wxICON_WARNING, this);
    return true;
}

void wdHandRangeEditor::deleteModel()
{
    if (RangeModelManager::g_inst.getLock(m_current))
    {
        box("This model is locked. It can not be removed.", "Remove Model", wxOK | wxICON_WARNING, this);
        return;
    }
    if (refuseUsed("deleted", "Remove Model"))
        return;
    if (box("Are you sure you want to remove this model? The model file will be deleted from the user directory.",
            "Remove Model", wxOK | wxCANCEL | wxICON_WARNING, this) != wxOK)
        return;
    // The name is fetched before the removal, because afterwards m_current no longer refers to
    // this model.
    const wxString name = RangeModelManager::g_inst.getName(m_current);
    RangeModelManager::g_inst.removeModel(m_current);
    // Removing a model shifts the indices of those after it, so the list is rebuilt to keep rows
    // and manager indices equal.
    m_list->clear();
    for (int i = 0; i < RangeModelManager::g_inst.getNumModels(); ++i)
        addRow(i);
    m_list->Refresh();
    // Both are reset before setModel: a set flag would bring up a prompt to save the deleted
    // model, and the old index could equal the newly selected one.
    m_modified = false;
    m_current = -1;
    setModel(0);
    const wxString file = RangeModelManager::getFile(true, name);
    if (RangeModel::nameProblem(name).empty() && wxFileName::FileExists(file))
        wxRemoveFile(file);
}

// Checks lock, use, duplicates and validity before asking for confirmation, and returns silently
// for an empty or unchanged name. The final saveModel stores the whole working copy, so other
// pending edits are saved along with the name.
void wdHandRangeEditor::renameModel(const wxString& newName)
{
    if (RangeModelManager::g_inst.getLock(m_current))
    {
        box("This model is locked. It can not be renamed.", "Rename Model", wxOK | wxICON_WARNING, this);
        return;
    }
    if (refuseUsed("renamed", "Rename Model"))
        return;
    const wxString oldName = m_working.getName();
    if (newName.empty() || newName == oldName)
        return;
    const int other = RangeModelManager::g_inst.findIndexByName(newName);
    if (other >= 0 && other != m_current)
    {
        box("This model name already exists.", "Rename Model", wxOK | wxICON_ERROR, this);
        return;
    }
    // The name is checked as a model returns it after setName, not as typed, so any change setName
    // makes is taken into account.
    RangeModel probe;
    probe.setName(newName);
    const wxString problem = RangeModel::nameProblem(probe.getName());
    if (!problem.empty())
    {
        box("This model name can not be used: " + problem + ".", "Rename Model", wxOK | wxICON_ERROR, this);
        return;
    }
    if (box(wxString::Format("Are you sure you want to rename %s to %s?", oldName, newName), "Rename Model",
            wxOK | wxCANCEL | wxICON_WARNING, this) != wxOK)
        return;
    m_list->setData(m_current, 0, probe.getName());
    m_list->Refresh();
    m_working.setName(newName);
    // Runs while the old name is still at hand and before saveModel, which writes to the file of
    // the new name.
    RangeModel::renameFile(oldName, m_working.getName());
    saveModel();
}

// Writes the file first and updates the snapshot, flag and manager only when that succeeds, so
// after a failure m_modified stays set and Undo still leads to the earlier state. The lock is
// taken from the check box.
bool wdHandRangeEditor::saveModel()
{
    RangeModel snapshot = m_working;
    snapshot.setLock(m_lock->GetValue());
    if (!snapshot.save(true))
    {
        box("The model could not be saved to " + RangeModelManager::getFile(true, snapshot.getName()) +
                ". Your changes are kept.",
            "Save Model", wxOK | wxICON_ERROR, this);
        return false;
    }
    m_snapshot = snapshot;
    m_modified = false;
    RangeModelManager::g_inst.overwriteModel(m_current, m_snapshot);
    RangeModelManager::g_inst.systemSave();
    return true;
}

// Refuses a file name already present in the install or user directory, then loads and validates
// the model. The file is saved to the user directory before the manager and list learn of the
// model, so a failed import leaves both unchanged. The current model stays selected.
void wdHandRangeEditor::importModel(const wxString& path)
{
    const wxString fileName = wxFileName(path).GetFullName();
    if (wxFileName::FileExists(RangeModelManager::getPath(false) + wxFileName::GetPathSeparator() + fileName))
    {
        box("A model with this name already exists in the install directory.", "Hand Range Editor",
            wxOK | wxICON_ERROR, this);
        return;
    }
    if (wxFileName::FileExists(RangeModelManager::getPath(true) + wxFileName::GetPathSeparator() + fileName))
    {
        box("A model with this name already exists in the user directory.", "Hand Range Editor",
            wxOK | wxICON_ERROR, this);
        return;
    }
    RangeModel model(path);
    if (!model.isValid())
    {
        box("Import Error", "Hand Range Editor", wxOK | wxICON_ERROR, this);
        return;
    }
    const wxString problem = RangeModel::nameProblem(model.getName());
    if (!problem.empty() || model.getName().Contains(";"))
    {
        box("Import Error: the model name \"" + model.getName() + "\" can not be used, " +
                (problem.empty() ? wxString("the name holds \";\"") : problem) + ".",
            "Hand Range Editor", wxOK | wxICON_ERROR, this);
        return;
    }
    if (!model.save(true))
    {
        box("Import Error: the model could not be written to " +
                RangeModelManager::getFile(true, model.getName()) + ".",
            "Hand Range Editor", wxOK | wxICON_ERROR, this);
        return;
    }
    RangeModelManager::g_inst.addModel(model);
    RangeModelManager::g_inst.systemSave();
    addRow(RangeModelManager::g_inst.getNumModels() - 1);
    m_list->Refresh();
}

// Exports the manager's copy, so edits that haven't been saved are not in the file.
void wdHandRangeEditor::exportModel(const wxString& path)
{
    if (!RangeModelManager::g_inst.getModelCopy(m_current).save(path))
        box("The model could not be exported to " + path + ".", "Export Model", wxOK | wxICON_ERROR, this);
}

// Returns nothing: the caller goes on after either answer, and choosing to discard leaves the
// working copy as it is.
void wdHandRangeEditor::savePrompt()
{
    if (box(wxString::Format("Would you like to save your changes to %s?", m_snapshot.getName()),
            "Editted model not saved", wxOK | wxCANCEL | wxICON_WARNING, this, "Yes, save changes",
            "No, discard changes.") == wxOK)
        saveModel();
}

void wdHandRangeEditor::menuModelDuplicate(wxCommandEvent&)
{
    duplicateModel();
}

void wdHandRangeEditor::menuModelDelete(wxCommandEvent&)
{
    deleteModel();
}

void wdHandRangeEditor::menuModelRename(wxCommandEvent&)
{
    // renameModel makes the same two checks, but here they spare the user from typing a name that
    // would be refused anyway.
    if (RangeModelManager::g_inst.getLock(m_current))
    {
        box("This model is locked. It can not be renamed.", "Rename Model", wxOK | wxICON_WARNING, this);
        return;
    }
    if (refuseUsed("renamed", "Rename Model"))
        return;
    renameModel(vnGetTextFromUser("Enter New Name", "Rename Model", m_working.getName(), this));
}

void wdHandRangeEditor::menuModelSave(wxCommandEvent&)
{
    saveModel();
}

void wdHandRangeEditor::menuModelImport(wxCommandEvent&)
{
    wxString path;
    if (vnxGetFileNameImport(kFilter, "HandRangeModelInstallDirectory", path, this))
        importModel(path);
}

void wdHandRangeEditor::menuModelExport(wxCommandEvent&)
{
    wxString path;
    if (vnxGetFileNameExport(m_working.getName() + ".xml", kFilter, "HandRangeExportDirectory", path, this))
        exportModel(path);
}

void wdHandRangeEditor::btnOkay(wxCommandEvent&)
{
    if (m_modified)
        savePrompt();
    EndModal(wxID_OK);
}

// Cancel closes the dialog but doesn't drop edits silently: it offers to save them just as OK
// does, and only the modal result differs.
void wdHandRangeEditor::btnCancel(wxCommandEvent&)
{
    if (m_modified)
        savePrompt();
    EndModal(wxID_CANCEL);
}
