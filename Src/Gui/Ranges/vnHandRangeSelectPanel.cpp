/*
 * Lets the user pick starting hands on a grid of toggle cells, by percentage, by text or by hand.
 * Sliders, number boxes and the model chooser lead to setRange, which sets every cell from the
 * model's cumulative percentages. Clicks, the group bar and the selection text change cells
 * directly and leave the percentages alone. The cells therefore hold the real selection, and
 * updatePercentage derives the label and the text from them. Controls that write to each other
 * raise events, which m_busy and the write flags keep from running in circles.
 */
#include "Gui/Ranges/vnHandRangeSelectPanel.h"

#include <cmath>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Ranges/RMEHoleCardToggleButton.h"
#include "Gui/Ranges/vnRangeSelectPanel.h"
#include "HandHistory/Evaluation/Hand.h"

wxBEGIN_EVENT_TABLE(vnSlider, wxSlider)
    EVT_MOUSEWHEEL(vnSlider::mouseWheel)
wxEND_EVENT_TABLE()

vnSlider::vnSlider(wxWindow* parent, int id, int value, int minValue, int maxValue, const wxSize& size)
    : wxSlider(parent, id, value, minValue, maxValue, wxDefaultPosition, size, wxSL_HORIZONTAL, wxDefaultValidator,
               "slider")
{
}

void vnSlider::mouseWheel(wxMouseEvent& event)
{
    // Moves by 2 per wheel event, whatever the size of the rotation.
    SetValue(GetValue() + (event.GetWheelRotation() > 0 ? 2 : -2));
    // Read back from the control, so the events below carry the position it really took.
    const int value = GetValue();
    if (value >= GetMin() && value <= GetMax())
    {
        // SetValue raises no event, so both are sent by hand: the scroll event is the one
        // sldrTrack and sldrTrackExclude listen to, and the slider event serves owners that bind
        // wxEVT_SLIDER.
        wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, GetId(), value, wxHORIZONTAL);
        track.SetEventObject(this);
        GetEventHandler()->ProcessEvent(track);
        wxCommandEvent changed(wxEVT_SLIDER, GetId());
        changed.SetEventObject(this);
        changed.SetInt(value);
        GetEventHandler()->ProcessEvent(changed);
    }
}

// The toggle entry takes any id because the cells are created with wxID_ANY. Each slider routes
// its scroll events to its own handler, as the two limit each other in opposite directions.
wxBEGIN_EVENT_TABLE(vnHandRangeSelectPanel, wxPanel)
    EVT_COMMAND_SCROLL_THUMBTRACK(vnHandRangeSelectPanel::ID_INCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrack)
    EVT_COMMAND_SCROLL_CHANGED(vnHandRangeSelectPanel::ID_INCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrack)
    EVT_COMMAND_SCROLL_LINEUP(vnHandRangeSelectPanel::ID_INCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrack)
    EVT_COMMAND_SCROLL_LINEDOWN(vnHandRangeSelectPanel::ID_INCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrack)
    EVT_COMMAND_SCROLL_THUMBTRACK(vnHandRangeSelectPanel::ID_EXCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrackExclude)
    EVT_COMMAND_SCROLL_CHANGED(vnHandRangeSelectPanel::ID_EXCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrackExclude)
    EVT_COMMAND_SCROLL_LINEUP(vnHandRangeSelectPanel::ID_EXCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrackExclude)
    EVT_COMMAND_SCROLL_LINEDOWN(vnHandRangeSelectPanel::ID_EXCLUDE_SLIDER, vnHandRangeSelectPanel::sldrTrackExclude)
    EVT_TOGGLEBUTTON(wxID_ANY, vnHandRangeSelectPanel::toggle)
    EVT_COMBOBOX(vnHandRangeSelectPanel::ID_MODEL, vnHandRangeSelectPanel::cmbMethod)
    EVT_TEXT(vnHandRangeSelectPanel::ID_SELECTION, vnHandRangeSelectPanel::txtSelection)
    EVT_TEXT(vnHandRangeSelectPanel::ID_INCLUDE_BOX, vnHandRangeSelectPanel::onKeyDownInclude)
    EVT_TEXT(vnHandRangeSelectPanel::ID_EXCLUDE_BOX, vnHandRangeSelectPanel::onKeyDownExclude)
wxEND_EVENT_TABLE()

namespace
{
// NaN needs its own test, since every comparison with it is false and it would otherwise pass
// through. So NaN and -3 become 0, and 250 becomes 100.
double clampPct(double value)
{
    if (std::isnan(value) || value < 0)
        return 0;
    return value > 100 ? 100 : value;
}

// Counts the two-card combinations behind a hand name: 12 offsuit, 4 suited, 6 for a pair, which
// has no suffix. Over the full grid that is 78 * 12 + 78 * 4 + 13 * 6 = 1326, the divisor in
// updatePercentage.
int combosOf(const wxString& hand)
{
    if (hand.EndsWith("o"))
        return 12;
    if (hand.EndsWith("s"))
        return 4;
    return 6;
}
} // namespace

vnHandRangeSelectPanel::vnHandRangeSelectPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
{
    // When the models cannot be set up, init does not run and the panel stays without controls;
    // some methods test for that.
    if (RangeModelManager::g_inst.init())
        init(RangeModelManager::g_inst.getDefaultIndex(), 0, 0, false, false, true, wxString());
}

vnHandRangeSelectPanel::vnHandRangeSelectPanel(wxWindow* parent, int modelIndex, double include, double exclude,
                                               bool lockMethod, bool showExclude, bool showGroupSelect,
                                               int minSelected, bool readOnly)
    : wxPanel(parent, wxID_ANY)
    , m_minSelected(minSelected)
    , m_readOnly(readOnly)
{
    if (RangeModelManager::g_inst.init())
        init(modelIndex, include, exclude, lockMethod, showExclude, showGroupSelect, wxString());
}

vnHandRangeSelectPanel::vnHandRangeSelectPanel(wxWindow* parent, const HandRangeSelection& selection,
                                               bool lockMethod, bool showExclude, bool showGroupSelect,
                                               int minSelected, bool readOnly)
    : wxPanel(parent, wxID_ANY)
    , m_minSelected(minSelected)
    , m_readOnly(readOnly)
{
    // The stored model is turned into its index in the manager, which is also its position in the
    // chooser. The hand list goes along because picked hands need not match any percentage.
    if (RangeModelManager::g_inst.init())
        init(RangeModelManager::g_inst.findIndexByModel(selection.model.get()), selection.pct, selection.pctExclude,
             lockMethod, showExclude, showGroupSelect, selection.descs);
}

vnHandRangeSelectPanel::~vnHandRangeSelectPanel()
{
    // The child windows are destroyed after this body, by the base class, so the group bar must
    // lose its connection to panelRefresh first.
    m_slots.disconnectAll();
}

void vnHandRangeSelectPanel::init(int modelIndex, double include, double exclude, bool lockMethod,
                                  bool showExclude, bool showGroupSelect, const wxString& descs)
{
    m_selection.pctExclude = 0;
    Freeze();
    for (int i = 0; i < RangeModel::kHands; ++i)
    {
        // Cell i stands for hand i. setRange, setCellPercentages and txtSelection use the same
        // index for m_cells, the model's percentages and the hand table, so the creation order
        // must not change.
        auto* cell = new RMEHoleCardToggleButton(this, wxID_ANY, Hand::m_hands[i]);
        if (m_readOnly)
            cell->Disable();
        m_cells.add(cell);
    }
    m_label = new wxStaticText(this, wxID_ANY, "100.00% hands selected:");
    wxArrayString allowed;
    // Lower-case rank letters are allowed as well; txtSelection turns them into capitals before
    // parsing.
    for (const char* c : {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A", "t", "j", "q", "k", "a",
                          "h", "s", "d", "c", "o", ",", "+", "-", "*", " "})
        allowed.Add(c);
    wxTextValidator filter(wxFILTER_INCLUDE_CHAR_LIST);
    filter.SetIncludes(allowed);
    m_selectionBox = new vnTextCtrl(this, ID_SELECTION);
    m_selectionBox->SetValidator(filter);
    if (showGroupSelect)
    {
        // The group bar works on the same cells. Its signal calls panelRefresh, so that text and
        // label follow a change it makes.
        m_groupBar = new vnRangeSelectPanel(this, wxID_ANY, m_cells);
        m_slots.addSlot(m_groupBar->changeSignal.connect(new Slot_0_MemFunc<vnHandRangeSelectPanel>(
            &m_groupBar->changeSignal, this, &vnHandRangeSelectPanel::panelRefresh)));
    }

    auto* modelBox = new wxStaticBoxSizer(wxVERTICAL, this, "Model");
    m_chooser = new vnComboBox(modelBox->GetStaticBox(), ID_MODEL);
    m_chooser->SetMinSize(wxSize(90, -1));
    // Appended in the manager's order, which lets cmbMethod use the chosen position directly as a
    // model index.
    for (int i = 0; i < RangeModelManager::g_inst.getNumModels(); ++i)
        m_chooser->Append(RangeModelManager::g_inst.getModelName(i));
    m_selection.model = RangeModelManager::g_inst.getModel(modelIndex);
    if (modelIndex >= 0 && modelIndex < RangeModelManager::g_inst.getNumModels())
        m_chooser->SetSelection(modelIndex);

    auto* includeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Include");
    m_include = new vnSlider(includeBox->GetStaticBox(), ID_INCLUDE_SLIDER, 0, 0, 100, wxSize(75, -1));
    m_includeBox = new wxTextCtrl(includeBox->GetStaticBox(), ID_INCLUDE_BOX);
    m_includeBox->SetMinSize(wxSize(m_includeBox->GetBestSize().GetWidth() / 2, -1));
    wxStaticBoxSizer* excludeBox = nullptr;
    // Without this option both exclude controls stay null, and the methods shared with the include
    // side test for that.
    if (showExclude)
    {
        excludeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Exclude");
        m_excludeBox = new wxTextCtrl(excludeBox->GetStaticBox(), ID_EXCLUDE_BOX);
        m_excludeBox->SetMinSize(wxSize(m_excludeBox->GetBestSize().GetWidth() / 2, -1));
        m_exclude = new vnSlider(excludeBox->GetStaticBox(), ID_EXCLUDE_SLIDER, 0, 0, 100, wxSize(90, -1));
    }
    // Needs the cells and m_selection.model, both set above, as it does not check the model
    // itself.
    setCellPercentages();
    if (lockMethod)
        m_chooser->Disable();

    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(13, 13, 0, 0);
    for (RMEHoleCardToggleButton* cell : m_cells)
        grid->Add(cell, 1, wxEXPAND);
    column->Add(grid, 0, wxALIGN_CENTER | wxALL, 3);
    auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
    labelRow->Add(m_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    labelRow->AddSpacer(15);
    labelRow->Add(m_selectionBox, 1, wxALL, 2);
    column->Add(labelRow, 0, wxEXPAND);
    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    modelBox->Add(m_chooser, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    controls->Add(modelBox, 1, wxALL, 5);
    auto* sliders = new wxBoxSizer(wxVERTICAL);
    includeBox->Add(m_include, 1, wxALL, 1);
    includeBox->Add(m_includeBox, 0, wxALL, 1);
    sliders->Add(includeBox, 0, wxEXPAND);
    if (excludeBox)
    {
        excludeBox->Add(m_exclude, 1, wxALL, 1);
        excludeBox->Add(m_excludeBox, 0, wxALL, 1);
        sliders->Add(excludeBox, 0, wxEXPAND);
    }
    controls->Add(sliders, 1, wxALL, 5);
    column->Add(controls, 0, wxEXPAND);
    if (m_groupBar)
        column->Add(m_groupBar, 0, wxALIGN_CENTER);
    outer->Add(column, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    SetSizerAndFit(outer);
    Thaw();

    // Runs after all the controls exist, because it writes to sliders, boxes, text and label.
    setRange(include, exclude, true, true);
    // The percentages have just set the cells; a stored hand list then replaces that result, so
    // hands picked one by one come back as they were. This path needs the group bar, which does
    // the matching.
    if (m_groupBar && !descs.empty())
    {
        m_groupBar->clearAll();
        m_groupBar->setMatchGroup(wxTokenize(descs, " ,", false));
    }
    CentreOnParent(wxBOTH);
    // Rebuilds text and label once more, since the hand list may have changed the cells after
    // setRange.
    updatePercentage(true);
    m_valid = true;
}

// Copies the current model's percentages into the cells, which derive their colours from them. It
// has to follow every change of model.
void vnHandRangeSelectPanel::setCellPercentages()
{
    Freeze();
    for (int i = 0; i < RangeModel::kHands; ++i)
    {
        m_cells[i]->handPct = m_selection.model->getPct(i);
        m_cells[i]->Refresh(false);
    }
    Thaw();
}

void vnHandRangeSelectPanel::setRange(double include, double exclude, bool moveSliders, bool writeBoxes)
{
    // Writing to the number boxes below raises text events that lead back here through
    // onKeyDownInclude; the flag makes those nested calls return at once.
    if (m_busy || !m_selection.model)
        return;
    m_busy = true;
    m_selection.pct = clampPct(include);
    m_selection.pctExclude = clampPct(exclude);
    for (int i = 0; i < RangeModel::kHands && i < m_cells.getCount(); ++i)
    {
        const double p = m_selection.model->getPct(i);
        // The lower limit is open and the upper one closed. With include 20 and exclude 5, a hand
        // at 5 is off while hands at 5.01 and 20 are on. Equal limits select nothing.
        m_cells[i]->SetValue(p <= m_selection.pct && p > m_selection.pctExclude);
        m_cells[i]->Refresh(false);
    }
    // Left out while the user types in a box, as the formatted number would replace his text.
    if (writeBoxes)
    {
        m_includeBox->SetValue(wxString::Format("%.2f", m_selection.pct));
        if (m_excludeBox)
            m_excludeBox->SetValue(wxString::Format("%.2f", m_selection.pctExclude));
    }
    if (moveSliders)
    {
        // The sliders hold whole numbers, so 12.75 shows as 12; m_selection.pct keeps the exact
        // value.
        m_include->SetValue(static_cast<int>(m_selection.pct));
        if (m_exclude)
            m_exclude->SetValue(static_cast<int>(m_selection.pctExclude));
    }
    m_busy = false;
    updatePercentage(true);
}

// Works from the cells and not from the percentages, so hands picked by click or text count too.
// AA, AKs and AKo make 6 + 4 + 12 = 22 combinations, and 22 * 100 / 1326 shows as 1.66%. Pass
// false when the text box is itself the source of the change.
void vnHandRangeSelectPanel::updatePercentage(bool writeSelectionText)
{
    int combos = 0;
    for (RMEHoleCardToggleButton* cell : m_cells)
        if (cell->GetValue())
            combos += combosOf(cell->GetLabel());
    if (writeSelectionText)
        m_selectionBox->SetValue(Hand::abbreviate(getStringSelectedDescs()));
    m_label->SetLabel(wxString::Format("%.2f%% hands selected:", combos * 100.0 / 1326));
}

void vnHandRangeSelectPanel::panelRefresh()
{
    updatePercentage(true);
}

// Joins the names of the selected cells with commas in grid order, with no comma at the front; no
// selection gives an empty string.
wxString vnHandRangeSelectPanel::getStringSelectedDescs() const
{
    wxString out;
    for (RMEHoleCardToggleButton* cell : m_cells)
        if (cell->GetValue())
            out += (out.empty() ? "" : ",") + cell->GetLabel();
    return out;
}

// The hand list is brought up to date only here, so read the selection through this call. The
// reference points at the panel's own member: it ends with the panel and changes with later edits.
HandRangeSelection& vnHandRangeSelectPanel::getRangeSelection()
{
    m_selection.descs = getStringSelectedDescs();
    return m_selection;
}

Array<wxString> vnHandRangeSelectPanel::getArrStringSelectedDescs() const
{
    Array<wxString> out;
    for (RMEHoleCardToggleButton* cell : m_cells)
        if (cell->GetValue())
            out.add(cell->GetLabel());
    return out;
}

Array<int> vnHandRangeSelectPanel::getArrIntSelectedDescs() const
{
    Array<int> out;
    // Yields the lookup manager's card pair index for each selected hand, taken from its name and
    // not from the cell's position.
    for (RMEHoleCardToggleButton* cell : m_cells)
        if (cell->GetValue())
            out.add(LookupManager::getCardPairIndex(cell->GetLabel()));
    return out;
}

// Lists the hands the two percentages select by themselves, with the same limits as setRange.
// Single cells the user has switched make no difference here, unlike in getStringSelectedDescs.
wxString vnHandRangeSelectPanel::getStringSliderDescs() const
{
    wxString out;
    if (!m_selection.model)
        return out;
    for (int i = 0; i < RangeModel::kHands; ++i)
    {
        const double p = m_selection.model->getPct(i);
        if (p > m_selection.pctExclude && p <= m_selection.pct)
            out += (out.empty() ? "" : ",") + Hand::m_hands[i];
    }
    return out;
}

// Switches on the given hands. With reset they replace the selection and the percentages go to
// zero; without it they are added to the cells already on.
void vnHandRangeSelectPanel::setDescs(const Array<wxString>& hands, bool reset)
{
    if (!m_valid && m_cells.getCount() == 0)
        return;
    if (reset)
    {
        for (RMEHoleCardToggleButton* cell : m_cells)
            cell->SetValue(false);
        m_include->SetValue(0);
        m_includeBox->SetValue("0.00");
        if (m_exclude)
        {
            m_exclude->SetValue(0);
            m_excludeBox->SetValue("0.00");
        }
        // Writing the boxes can raise text events that reach setRange, which sets cells itself.
        // This second pass makes sure the hands below start from an empty grid.
        for (RMEHoleCardToggleButton* cell : m_cells)
            cell->SetValue(false);
    }
    for (const wxString& hand : hands)
    {
        // A hand name has at most three characters, such as "AKs". Longer entries are skipped, and
        // names that fit no cell have no effect.
        if (hand.length() > 3)
            continue;
        for (RMEHoleCardToggleButton* cell : m_cells)
            if (cell->GetLabel() == hand)
                cell->SetValue(true);
    }
}

int vnHandRangeSelectPanel::countSelected() const
{
    int count = 0;
    for (RMEHoleCardToggleButton* cell : m_cells)
        if (cell->GetValue())
            ++count;
    return count;
}

void vnHandRangeSelectPanel::sldrTrack(wxScrollEvent& event)
{
    int v = event.GetPosition();
    if (m_exclude)
    {
        const int e = m_exclude->GetValue();
        // Include cannot go below exclude: with exclude at 30, dragging include to 20 puts it back
        // to 30, which selects nothing.
        if (v < e)
        {
            m_include->SetValue(e);
            v = e;
        }
        setRange(v, e, true, true);
    }
    else
        setRange(v, 0, true, true);
}

void vnHandRangeSelectPanel::sldrTrackExclude(wxScrollEvent& event)
{
    int v = event.GetPosition();
    const int i = m_include->GetValue();
    // The mirror case of sldrTrack: with include at 40, dragging exclude to 55 stops it at 40. The
    // exclude slider needs no null test, since this handler is tied to its id.
    if (i < v)
    {
        m_exclude->SetValue(i);
        v = i;
    }
    setRange(i, v, true, true);
}

// A clicked cell has already changed its own value, so only text and label follow. The sliders
// stay, and the next setRange overwrites the click.
void vnHandRangeSelectPanel::toggle(wxCommandEvent&)
{
    updatePercentage(true);
}

void vnHandRangeSelectPanel::cmbMethod(wxCommandEvent&)
{
    m_selection.model = RangeModelManager::g_inst.getModel(m_chooser->GetSelection());
    // Applies the same percentages to the new model's ranking, which recomputes every cell and
    // drops hands picked one by one.
    setRange(m_selection.pct, m_selection.pctExclude, true, true);
    setCellPercentages();
}

void vnHandRangeSelectPanel::txtSelection(wxCommandEvent& event)
{
    if (!m_selectionBox)
        return;
    wxString text = event.GetString();
    // For an event from the box itself its present content counts; an event from another source
    // brings the text with it.
    if (event.GetEventObject() == m_selectionBox)
        text = m_selectionBox->GetValue();
    // Only rank letters are raised, so "aks" becomes "AKs" and the suffixes s and o keep their
    // lower case.
    text.Replace("t", "T");
    text.Replace("j", "J");
    text.Replace("q", "Q");
    text.Replace("k", "K");
    text.Replace("a", "A");
    const wxString expanded = Hand::unabbreviate(text);
    // The text describes the complete selection, so all cells are cleared before the named ones
    // are set; an empty text selects nothing.
    for (RMEHoleCardToggleButton* cell : m_cells)
        cell->SetValue(false);
    for (const wxString& piece : wxTokenize(expanded, ",", false))
    {
        const int index = Hand::getHandIndex(piece);
        // Pieces without a valid index are skipped, which lets the user pass through half-typed
        // hands.
        if (index >= 0 && index < m_cells.getCount())
            m_cells[index]->SetValue(true);
    }
    // Passing false leaves the box as typed. Rewriting it here would disturb the typing and could
    // raise this event again.
    updatePercentage(false);
}

void vnHandRangeSelectPanel::onKeyDownInclude(wxCommandEvent& event)
{
    if (!m_includeBox)
        return;
    const double include = wxGetAsDouble(m_includeBox->GetValue(), 0);
    const double exclude = m_excludeBox ? wxGetAsDouble(m_excludeBox->GetValue(), 0) : 0;
    // Contradicting limits are refused with a beep and the old range stays. That also happens on
    // the way to a valid number: with exclude 5, the first digit of 15 is read as 1.
    if (exclude > include)
    {
        wxBell();
        event.StopPropagation();
        return;
    }
    // Moves the sliders but does not write the boxes; otherwise a typed "1" would turn into "1.00"
    // before the next digit.
    setRange(include, exclude, true, false);
}

void vnHandRangeSelectPanel::onKeyDownExclude(wxCommandEvent& event)
{
    // The include handler reads both boxes each time, so it serves a change in either of them.
    onKeyDownInclude(event);
}
