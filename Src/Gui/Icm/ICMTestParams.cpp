/*
 * Builds a dialog of combo boxes and text fields for an ICM quiz and turns the captions chosen
 * there into numbers, codes and card lists when a getter is called. The tournament structure
 * drives the rest: initCombo loads the usable entries, and rebuildDependentLists derives the seat,
 * position and player-count lists from the selected one, so it has to follow a change of
 * structure. The row in the structure list doubles as the index into m_arrstrStructures. Opponent
 * models come from one named model, from all of them, or from a set picked in a second dialog.
 * onOK checks the range, settles the model and stores part of the choices.
 */
#include "Gui/Icm/ICMTestParams.h"

#include "Core/BitmapManager.h"
#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Icm/ICMTestParamsOppModelAdv.h"
#include "Gui/Icm/vnTourneyStructureEdit.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Icm/ICMEval.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

const char* const wdICMTestParams::STR_OPTIONS_KEY = "Replayer.ICM-Test";
// The three "Random" captions are both shown and compared: the getters recognise a random choice
// by its text, not by its row.
const char* const wdICMTestParams::STR_ANY_SEAT = "Random";
const char* const wdICMTestParams::STR_ANY_POSITION = "Random";
const char* const wdICMTestParams::STR_RANDOM = "Random";
const char* const wdICMTestParams::STR_ADVANCED = "ADVANCED";
// The order matters twice: sm_arrPosMap is read with the same index, and rebuildDependentLists
// drops captions from the front when the table has fewer than six seats.
const wxString wdICMTestParams::m_arrstrPositions[6] = {"Early", "Middle", "Late", "Button", "Small Blind", "Big Blind"};
const ICMQuiz::position_e wdICMTestParams::sm_arrPosMap[6] = {
    ICMQuiz::POS_EARLY, ICMQuiz::POS_MIDDLE,      ICMQuiz::POS_LATE,
    ICMQuiz::POS_BUTTON, ICMQuiz::POS_SMALL_BLIND, ICMQuiz::POS_BIG_BLIND};
// getBlindStructure splits these captions at "/", so an entry needs at least two numbers; a third
// would be taken as the ante. The random draw there uses the literal 6, which has to follow the
// size of this array.
const wxString wdICMTestParams::sm_arrstrBlinds[6] = {"25/50", "50/100", "75/150", "100/200", "200/400", "300/600"};

// clang-format off
wxBEGIN_EVENT_TABLE(wdICMTestParams, WindowDialog)
    EVT_COMBOBOX(wdICMTestParams::ID_STRUCTURE, wdICMTestParams::evtTourneyStructure)
    EVT_COMBOBOX(wdICMTestParams::ID_MIN_PLAYERS, wdICMTestParams::cmbMinPlayers)
    EVT_COMBOBOX(wdICMTestParams::ID_MAX_PLAYERS, wdICMTestParams::cmbMaxPlayers)
    EVT_COMBOBOX(wdICMTestParams::ID_OPP_MODEL, wdICMTestParams::cmbOppModel)
    EVT_BUTTON(wdICMTestParams::ID_WRENCH, wdICMTestParams::btnStructureWrench)
    EVT_HYPERLINK(wdICMTestParams::ID_ADVANCED, wdICMTestParams::hlOppModAdv)
    EVT_BUTTON(wxID_OK, wdICMTestParams::onOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
wxStaticText* label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}
} // namespace

// Creates the controls first, then fills the structure list, and only then the lists that depend
// on it, because rebuildDependentLists uses the seat, position and player controls without
// checking them for null.
wdICMTestParams::wdICMTestParams(wxWindow* parent)
    : WindowDialog(parent, "ICM Quiz Parameters", false, false, false, true, false, false)
{
    // Leaving here keeps every control pointer null. initCombo, the getters and onOK check for
    // that, so the dialog object can still be used, with empty or default answers.
    if (!RangeModelManager::g_inst.init())
        return;

    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    panel->setVideoID("232");

    // The stored set may name models that have been deleted since.
    m_arrstrAdvModels = wxTokenize(Options::getString(STR_OPTIONS_KEY, "AdvOppModels", wxString()), "|", false);
    const Array<wxString> models = wdICMOppModel::inst().getModelNames();
    // Runs from the end so that removing an entry does not shift those still to be checked. It has
    // to come before the stored model is read below, which asks whether the set is empty.
    for (int i = m_arrstrAdvModels.getCount() - 1; i >= 0; --i)
        if (wxFindStringInArray(m_arrstrAdvModels[i], models) < 0)
            m_arrstrAdvModels.removeAt(i);

    auto* grid = new wxFlexGridSizer(2, 3, 3);
    grid->AddGrowableCol(1);
    // Adds one label and one cell, which keeps the two-column grid in step. When a sizer is given
    // it fills the second cell and the control argument is ignored, so those rows pass nullptr.
    auto addRow = [&](const wxString& text, wxWindow* control, wxSizer* sizer) {
        grid->Add(label(panel, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        if (sizer)
            grid->Add(sizer, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
        else
            grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    };

    m_cmbStructure = new vnComboBox(panel, ID_STRUCTURE);
    m_cmbStructure->SetMinSize(wxSize(300, -1));
    auto* wrench = new wxBitmapButton(panel, ID_WRENCH, BitmapManager::inst().getBitmap("Icons/sml_wrench.png"));
    wrench->SetToolTip("Tournament Structure Editor");
    auto* structureRow = new wxBoxSizer(wxHORIZONTAL);
    structureRow->Add(m_cmbStructure, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    structureRow->Add(wrench, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    addRow("Tournament Structure", nullptr, structureRow);

    m_txtNumHands = new vnTextCtrl(panel, ID_NUM_HANDS, "10");
    m_txtNumHands->SetMinSize(wxSize(90, -1));
    addRow("Number of Hands", m_txtNumHands, nullptr);

    m_cmbPosition = new vnComboBox(panel, ID_POSITION);
    addRow("Position", m_cmbPosition, nullptr);
    m_cmbPreferredSeat = new vnComboBox(panel, ID_PREFERRED_SEAT);
    addRow("Preferred Seating", m_cmbPreferredSeat, nullptr);

    // The range starts from these fixed values each time the dialog is built; unlike the blinds
    // and the model, it is not read from the options here.
    HandRangeSelection range;
    range.model = RangeModelManager::g_inst.getDefaultModel();
    range.pct = 15.0;
    range.pctExclude = 0.0;
    m_btnRange = new vnRangeButton(panel, ID_RANGE, range, 1, false);
    m_btnRange->setOptions(false, true, true);
    addRow("Hero's Range", m_btnRange, nullptr);

    m_cmbMinPlayers = new vnComboBox(panel, ID_MIN_PLAYERS);
    m_cmbMinPlayers->SetMinSize(wxSize(44, -1));
    addRow("Minimum Players", m_cmbMinPlayers, nullptr);
    m_cmbMaxPlayers = new vnComboBox(panel, ID_MAX_PLAYERS);
    m_cmbMaxPlayers->SetMinSize(wxSize(44, -1));
    addRow("Maximum Players", m_cmbMaxPlayers, nullptr);

    m_cmbBlinds = new vnComboBox(panel, ID_BLINDS);
    m_cmbBlinds->Append(STR_RANDOM);
    for (const wxString& level : sm_arrstrBlinds)
        m_cmbBlinds->Append(level);
    selectCaption(m_cmbBlinds, Options::getString(STR_OPTIONS_KEY, "Blinds", "100/200"));
    // selectCaption leaves the list without a selection when the stored level is not offered, so
    // the default level is chosen explicitly.
    if (m_cmbBlinds->GetSelection() < 0)
        selectCaption(m_cmbBlinds, "100/200");
    addRow("Blind Structure", m_cmbBlinds, nullptr);

    m_cmbOppModel = new vnComboBox(panel, ID_OPP_MODEL);
    m_cmbOppModel->Append(STR_RANDOM);
    for (const wxString& name : models)
        m_cmbOppModel->Append(name);
    m_cmbOppModel->Append(STR_ADVANCED);
    m_hlAdvanced = new vnHyperlinkCtrl(panel, ID_ADVANCED, "advanced", wxString());
    auto* modelRow = new wxBoxSizer(wxHORIZONTAL);
    modelRow->Add(m_cmbOppModel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    modelRow->AddSpacer(3);
    modelRow->Add(m_hlAdvanced, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    addRow("Opponent Model", nullptr, modelRow);

    m_strOppModel = Options::getString(STR_OPTIONS_KEY, "Model", wdICMOppModel::m_strDefaultModel);
    // A stored "ADVANCED" is useless once the filter above has emptied the set, for instance when
    // all of its models were deleted. The default model then takes its place.
    if (m_strOppModel == STR_ADVANCED && m_arrstrAdvModels.isEmpty())
        m_strOppModel = wdICMOppModel::m_strDefaultModel;
    selectCaption(m_cmbOppModel, m_strOppModel);
    // A stored model that is gone: the default model, else every model at random.
    if (m_cmbOppModel->GetSelection() < 0)
    {
        m_strOppModel = m_cmbOppModel->FindString(wdICMOppModel::m_strDefaultModel, true) >= 0
                            ? wdICMOppModel::m_strDefaultModel
                            : wxString(STR_RANDOM);
        selectCaption(m_cmbOppModel, m_strOppModel);
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(panel, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(panel, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 3);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 10);
    panel->SetSizer(outer);

    // Fills only the structure list. The lists that depend on it stay empty until
    // rebuildDependentLists runs at the end of the constructor.
    initCombo();

    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    dialogSizer->Add(panel, 1, wxEXPAND);
    SetSizer(dialogSizer);
    panel->Fit();
    Fit();
    Centre(wxBOTH);
    rebuildDependentLists();
    Raise();
}

wdICMTestParams::~wdICMTestParams() = default;

void wdICMTestParams::selectCaption(vnComboBox* combo, const wxString& caption)
{
    // The case of a stored caption counts: model names may differ by case alone.
    const int index = combo->FindString(caption, true);
    // A caption that is not found leaves the present selection alone. Callers rely on this: they
    // either test for a missing selection afterwards or accept the row that was selected before.
    if (index >= 0)
        combo->SetSelection(index);
}

// Accepts a null combo box, so the getters built on it also work when the constructor stopped
// early; they then see an empty caption.
wxString wdICMTestParams::selectedCaption(const vnComboBox* combo)
{
    const int sel = combo ? combo->GetSelection() : -1;
    return sel < 0 ? wxString() : combo->GetString(static_cast<unsigned>(sel));
}

// ---- the structures ---------------------------------------------------------------

int wdICMTestParams::equalPrizeCount(const Array<double>& prizes)
{
    const int n = prizes.getCount();
    // Lists with fewer than two prizes, the empty one included, end here before an element is
    // read. The prizes are doubles, so they count as equal when they differ by less than 0.001.
    if (n < 2 || std::fabs(prizes[0] - prizes[1]) >= 0.001)
        return 1;
    int count = 1;
    // Each pair of equal neighbours adds one to the first prize: 25, 25, 25, 25 has three such
    // pairs and gives 4.
    for (int j = 1; j < n; ++j)
        if (std::fabs(prizes[j] - prizes[j - 1]) < 0.001)
            ++count;
    return count;
}

// Walks the loaded entries backwards, removing unusable ones from the array and inserting the
// names of the others at row 0. Both end up in the same order, which getTourneySelectionString
// needs to use the row as an index.
void wdICMTestParams::initCombo()
{
    if (!m_cmbStructure)
        return;
    m_cmbStructure->Clear();
    m_arrstrStructures = Array<wxString>();
    TourneyDetect::getPrivateProfiles(m_arrstrStructures, true, true);
    for (int i = m_arrstrStructures.getCount() - 1; i >= 0; --i)
    {
        const wxString& entry = m_arrstrStructures[i];
        const wxString name = wxGetBetween(entry, "NAME=\"", "\"", 0, 0);
        Array<double> prizes;
        const bool paid = TourneyDetect::getPrizesPcts(entry, prizes) && !prizes.isEmpty();
        // An entry without a seat count gives 0 and is dropped by the test below, since
        // equalPrizeCount is at least 1. One seat fails the same way, so the structures that stay
        // have 2 to 10 seats and more seats than equal prizes.
        const int seats = getSeats(entry);
        // More seats than a table holds, or as many equal prizes as seats (nobody could
        // lose), make no quiz; nor does a structure without prizes, whose hands would have
        // no value to be graded by.
        if (seats > 10 || !paid || equalPrizeCount(prizes) >= seats)
            m_arrstrStructures.removeAt(i);
        else
            m_cmbStructure->Insert(name, 0);
    }
    m_cmbStructure->SetSelection(0);
}

wxString wdICMTestParams::getTourneySelectionString() const
{
    const int sel = m_cmbStructure ? m_cmbStructure->GetSelection() : -1;
    // The upper bound guards against a row that has no matching entry in the array. Callers
    // recognise the failure by the empty string.
    if (sel < 0 || sel >= m_arrstrStructures.getCount())
    {
        logMessage("wdICMTestParams::getTourneySelectionString", "combobox error");
        return wxString();
    }
    return m_arrstrStructures[sel];
}

// Returns false before the output array is touched when no structure is selected; otherwise the
// result is that of the parser.
bool wdICMTestParams::getPrizes(Array<double>& prizes) const
{
    const wxString entry = getTourneySelectionString();
    if (entry.empty())
    {
        logMessage("wdICMTestParams::getPrizes", "combobox error");
        return false;
    }
    return TourneyDetect::getPrizesPcts(entry, prizes);
}

int wdICMTestParams::getSeats(const wxString& entry)
{
    return wxGetAsInt(wxGetBetween(entry, "SEATS=\"", "\"", 0, 0), 10, 0);
}

int wdICMTestParams::getSeats() const
{
    const wxString entry = getTourneySelectionString();
    if (entry.empty())
    {
        logMessage("wdICMTestParams::getSeats", "combobox error");
        return -1;
    }
    return getSeats(entry);
}

int wdICMTestParams::getEntrants() const
{
    wxString text = wxGetBetween(getTourneySelectionString(), "entrants='", "'", 0, 0);
    // Falls back to 9 entrants when the entry yields no text, which includes the case that no
    // structure is selected. getStartingChips does the same with 1500.
    if (text.empty())
        text = "9";
    return wxGetAsInt(text, 10, 0);
}

int wdICMTestParams::getStartingChips() const
{
    wxString text = wxGetBetween(getTourneySelectionString(), "starting_chips='", "'", 0, 0);
    if (text.empty())
        text = "1500";
    return wxGetAsInt(text, 10, 0);
}

wxString wdICMTestParams::getstrStructure() const
{
    return selectedCaption(m_cmbStructure);
}

// ---- the other choices ------------------------------------------------------------

int wdICMTestParams::getNumHands() const
{
    return m_txtNumHands ? wxGetAsInt(m_txtNumHands->GetValue(), 10, 0) : 0;
}

int wdICMTestParams::getPreferredSeat() const
{
    const wxString caption = selectedCaption(m_cmbPreferredSeat);
    if (caption.empty() || caption == STR_ANY_SEAT)
        return -1;
    // The captions are built as "Seat %d", so the text after the first space is the number: "Seat
    // 3" gives 3.
    return wxGetAsInt(caption.AfterFirst(' '), 10, 0);
}

// Finds the caption in m_arrstrPositions and returns the code at the same index. The row number
// would not do, because the list starts at a different position for small tables.
ICMQuiz::position_e wdICMTestParams::getHeroPosition() const
{
    // No selection (a stored caption this table does not offer) places the hero at random.
    const wxString caption = selectedCaption(m_cmbPosition);
    for (int i = 0; i < 6; ++i)
        if (caption == m_arrstrPositions[i])
            return sm_arrPosMap[i];
    return ICMQuiz::POS_RANDOM;
}

// Splits the chosen level at "/": "100/200" sets smallBlind to 100 and bigBlind to 200. The levels
// in sm_arrstrBlinds have two parts, so ante keeps the caller's value and must be initialised
// there.
void wdICMTestParams::getBlindStructure(int& smallBlind, int& bigBlind, int& ante) const
{
    wxString caption = selectedCaption(m_cmbBlinds);
    if (caption == STR_RANDOM)
        caption = sm_arrstrBlinds[vnxRandom32UpTo(6)];
    const Array<wxString> parts = wxTokenize(caption, "/", false);
    // An empty caption, from a missing control or selection, ends here with all three outputs
    // unchanged.
    if (parts.getCount() < 2)
        return;
    smallBlind = wxGetAsInt(parts[0], 10, 0);
    bigBlind = wxGetAsInt(parts[1], 10, 0);
    if (parts.getCount() == 3)
        ante = wxGetAsInt(parts[2], 10, 0);
}

// Takes the range from the tooltip text of the range button, expands its short forms, splits it at
// commas and lists the card combinations of each part. The tooltip is therefore data here:
// changing its wording would change the hero's hands.
void wdICMTestParams::getCardsArray(Array<wxString>& cards) const
{
    // Clears the output first, so a missing button or an empty range gives an empty array, which
    // onOK tests for.
    cards = Array<wxString>();
    if (!m_btnRange)
        return;
    const Array<wxString> descs = wxTokenize(Hand::unabbreviate(m_btnRange->GetToolTipText()), ",", false);
    for (const wxString& desc : descs)
        for (const wxString& combo : ICMEval::getCardCombosFromDesc(desc))
            cards.add(combo);
}

Array<wxString> wdICMTestParams::getOpponentModelGroup() const
{
    const wxString caption = selectedCaption(m_cmbOppModel);
    if (caption == STR_ADVANCED && !m_arrstrAdvModels.isEmpty())
        return m_arrstrAdvModels;
    // "Random", and a list left without a usable choice, draw from every model.
    if (caption.empty() || caption == STR_RANDOM || caption == STR_ADVANCED)
        return wdICMOppModel::inst().getModelNames();
    // A single named model is returned as a group of one, so the caller can treat all choices
    // alike.
    Array<wxString> one;
    one.add(caption);
    return one;
}

// ---- handlers -----------------------------------------------------------------------

void wdICMTestParams::evtTourneyStructure(wxCommandEvent&)
{
    rebuildDependentLists();
}

// Runs after the structure was selected, by the user or by code, and resets the player limits to
// their defaults for the new structure. Stored seat and position choices are applied again.
void wdICMTestParams::rebuildDependentLists()
{
    const int seats = getSeats();
    // Without a usable structure the lists keep their former content.
    if (seats <= 0)
        return;

    m_cmbPreferredSeat->Clear();
    m_cmbPreferredSeat->Append(STR_ANY_SEAT);
    for (int seat = 1; seat <= seats; ++seat)
        m_cmbPreferredSeat->Append(wxString::Format("Seat %d", seat));
    // The stored value is a row number, kept separately for each table size: row 0 is "Random" and
    // row n is seat n.
    m_cmbPreferredSeat->SetSelection(
        Options::getInteger(STR_OPTIONS_KEY, wxString::Format("Preferred.%d", seats), 0));
    // A stored seat or position this table does not have shows (and gives) "Random",
    // rather than a list without a choice.
    if (m_cmbPreferredSeat->GetSelection() < 0)
        m_cmbPreferredSeat->SetSelection(0);

    m_cmbPosition->Clear();
    m_cmbPosition->Append(STR_ANY_POSITION);
    const int shown = std::min(seats, 6);
    // Small tables lose the early positions first. With 3 seats the loop starts at index 3 and
    // offers Button, Small Blind and Big Blind; with 2 seats only the blinds remain.
    for (int i = 6 - shown; i < 6; ++i)
        m_cmbPosition->Append(m_arrstrPositions[i]);
    selectCaption(m_cmbPosition, Options::getString(STR_OPTIONS_KEY, "Position", STR_ANY_POSITION));
    if (m_cmbPosition->GetSelection() < 0)
        m_cmbPosition->SetSelection(0);

    Array<double> prizes;
    getPrizes(prizes);
    const int equal = equalPrizeCount(prizes);
    // With equal prizes there must be one player more than prizes, so that somebody can lose: two
    // equal prizes give a minimum of 3. Other structures start at heads-up. The filter in
    // initCombo ensures that this base does not exceed the seats.
    m_nPlayersBase = equal >= 2 ? equal + 1 : 2;

    m_cmbMinPlayers->Clear();
    m_cmbMaxPlayers->Clear();
    for (int n = m_nPlayersBase; n <= seats; ++n)
    {
        m_cmbMinPlayers->Append(wxString::Format("%d", n));
        m_cmbMaxPlayers->Append(wxString::Format("%d", n));
    }
    // Row 0 stands for m_nPlayersBase, so a count becomes a row by subtracting the base. For 9
    // seats and a base of 2 the limits start at 2 and 4; for 3 seats the maximum is cut to 3.
    m_nMinSelected = m_nPlayersBase;
    m_nMaxSelected = std::min(m_nPlayersBase + 2, seats);
    m_cmbMinPlayers->SetSelection(m_nMinSelected - m_nPlayersBase);
    m_cmbMaxPlayers->SetSelection(m_nMaxSelected - m_nPlayersBase);
}

void wdICMTestParams::cmbMinPlayers(wxCommandEvent&)
{
    const int chosen = m_nPlayersBase + m_cmbMinPlayers->GetSelection();
    // A minimum above the maximum is undone by selecting the last accepted row. With limits 2 and
    // 4 and a base of 2, choosing row 3 means 5 players and puts row 0 back. cmbMaxPlayers mirrors
    // this, which keeps the minimum at or below the maximum.
    if (chosen > m_nMaxSelected)
        m_cmbMinPlayers->SetSelection(m_nMinSelected - m_nPlayersBase);
    else
        m_nMinSelected = chosen;
}

void wdICMTestParams::cmbMaxPlayers(wxCommandEvent&)
{
    const int chosen = m_nPlayersBase + m_cmbMaxPlayers->GetSelection();
    if (chosen < m_nMinSelected)
        m_cmbMaxPlayers->SetSelection(m_nMaxSelected - m_nPlayersBase);
    else
        m_nMaxSelected = chosen;
}

// Records a usable choice in m_strOppModel, the value to return to later. "ADVANCED" with an empty
// set is not recorded; the user is sent to the set dialog or gets the former choice back.
void wdICMTestParams::cmbOppModel(wxCommandEvent&)
{
    const wxString caption = selectedCaption(m_cmbOppModel);
    if (caption != STR_ADVANCED || !m_arrstrAdvModels.isEmpty())
    {
        m_strOppModel = caption;
        return;
    }
    const int answer =
        wxMessageBoxVN3(wxString::Format("To use %s you must first select a set from the list of models.", STR_ADVANCED),
                        "ICM Quiz", wxOK | wxCANCEL | wxICON_INFORMATION, this, false, 0, 0, "&OK", "&Cancel", "&Yes",
                        "&No");
    if (answer == wxOK)
        runAdvancedDialog();
    else
        selectCaption(m_cmbOppModel, m_strOppModel);
}

void wdICMTestParams::hlOppModAdv(wxHyperlinkEvent&)
{
    runAdvancedDialog();
}

// Cancelling leaves both the set and the combo box as they were. After OK, a set of one name
// selects that model itself, two or more select "ADVANCED", and an empty set leaves the combo box
// alone; acceptableModel deals with an "ADVANCED" left over that way.
void wdICMTestParams::runAdvancedDialog()
{
    wdICMTestParamsOppModelAdv dialog(this, m_arrstrAdvModels);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_arrstrAdvModels = dialog.getSelections();
    if (m_arrstrAdvModels.getCount() == 1)
        selectCaption(m_cmbOppModel, m_arrstrAdvModels[0]);
    else if (m_arrstrAdvModels.getCount() > 1)
        selectCaption(m_cmbOppModel, STR_ADVANCED);
}

void wdICMTestParams::btnStructureWrench(wxCommandEvent&)
{
    wdTourneyStructureEdit editor(this, getstrStructure());
    if (editor.ShowModal() != wxID_OK)
        return;
    const wxString chosen = editor.editor ? editor.editor->structureCombo->GetValue() : wxString();
    // The list is reloaded because the editor may have changed the structures, and its first row
    // is selected. If the chosen name did not pass the filter, selectCaption finds nothing and
    // that first row stays.
    initCombo();
    selectCaption(m_cmbStructure, chosen);
    rebuildDependentLists();
}

// Tries the shown choice, then the last accepted one, then the default model, and finally
// "Random". The last accepted one may itself be "ADVANCED" from a time when the set was filled, so
// it is tested again.
wxString wdICMTestParams::acceptableModel() const
{
    // "ADVANCED" without a set would give the quiz no opponents: the last accepted model
    // stands in, as when the user backs out of the empty set.
    const wxString caption = selectedCaption(m_cmbOppModel);
    if (!caption.empty() && (caption != STR_ADVANCED || !m_arrstrAdvModels.isEmpty()))
        return caption;
    if (!m_strOppModel.empty() && m_strOppModel != STR_ADVANCED && m_cmbOppModel->FindString(m_strOppModel, true) >= 0)
        return m_strOppModel;
    if (m_cmbOppModel->FindString(wdICMOppModel::m_strDefaultModel, true) >= 0)
        return wdICMOppModel::m_strDefaultModel;
    return STR_RANDOM;
}

// Calling Skip lets the standard OK handling close the dialog; returning without it keeps the
// dialog open, as happens for an empty range.
void wdICMTestParams::onOK(wxCommandEvent& event)
{
    if (!m_cmbStructure)
    {
        event.Skip();
        return;
    }
    // The range dialog lets an empty range through with a warning only; a quiz without
    // hero hands could deal no hand at all.
    Array<wxString> cards;
    getCardsArray(cards);
    if (cards.isEmpty())
    {
        wxMessageBoxVN3("The hero's range holds no hand. Choose at least one hand for the hero's range.", "ICM Quiz",
                        wxOK | wxICON_ERROR, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    // Skip only marks the event. The standard handling runs after this method returns, so the
    // choices below are stored before the dialog closes.
    event.Skip();
    const wxString model = acceptableModel();
    // The replacement is written back to the combo box because getOpponentModelGroup reads the
    // model from there once the dialog has closed.
    if (model != selectedCaption(m_cmbOppModel))
    {
        selectCaption(m_cmbOppModel, model);
        m_strOppModel = model;
    }
    // Position, seat, blinds, model and the model set are stored; the structure, number of hands,
    // range and player limits are not written here.
    Options::setString(STR_OPTIONS_KEY, "Position", selectedCaption(m_cmbPosition));
    const int seats = getSeats();
    if (seats > 0)
        Options::setInteger(STR_OPTIONS_KEY, wxString::Format("Preferred.%d", seats),
                            m_cmbPreferredSeat->GetSelection());
    Options::setString(STR_OPTIONS_KEY, "Blinds", selectedCaption(m_cmbBlinds));
    Options::setString(STR_OPTIONS_KEY, "Model", selectedCaption(m_cmbOppModel));
    wxString set;
    // Joins the names with "|", the separator the constructor splits at. The mark goes before
    // every name but the first, so an empty set is stored as an empty string.
    for (const wxString& name : m_arrstrAdvModels)
        set += (set.empty() ? "" : "|") + name;
    Options::setString(STR_OPTIONS_KEY, "AdvOppModels", set);
}
