/*
 * Turns a set of Omaha hand categories into range text and back, and keeps a live percentage
 * beside them. Text enters the controls through setControlsFromString; getRange reads them with
 * fillParamsFromControls and has writeParams make the text. The change handlers end in
 * updateControlState, which enables dependent controls, checks the manual text and asks for the
 * percentage; if that is not ready, onTimerRefresh shows it later. m_building holds these
 * refreshes back while controls are created or filled. The hand table and the percentage state
 * belong to OmahaRange and are shared beyond one dialog.
 */
#include "Gui/Ranges/wdHandRangeSelectOmaha.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "HandHistory/Evaluation/Hand.h"

// Points to the timer of the dialog created last, while each dialog owns its own timer through
// m_timer.
wxTimer* wdHandRangeSelectOmaha::m_timerRefresh = nullptr;
// Shared by all dialogs of this class and not reset, so the dots may start at any of their three
// steps.
uint32_t wdHandRangeSelectOmaha::sm_ticks = 0;

// The entries use wxID_ANY and still reach controls inside the static boxes, because command
// events climb from a child window to the dialog. A handler may therefore run during construction,
// when later controls are still null; m_building makes updateControlState return early in that
// case.
wxBEGIN_EVENT_TABLE(wdHandRangeSelectOmaha, WindowDialog)
    EVT_CHECKBOX(wxID_ANY, wdHandRangeSelectOmaha::chkChanged)
    EVT_CHECKLISTBOX(wxID_ANY, wdHandRangeSelectOmaha::chkChanged)
    EVT_COMBOBOX(wxID_ANY, wdHandRangeSelectOmaha::cmbChanged)
    EVT_CHOICE(wxID_ANY, wdHandRangeSelectOmaha::cmbChanged)
    EVT_TEXT(wxID_ANY, wdHandRangeSelectOmaha::txtChanged)
    EVT_SLIDER(wxID_ANY, wdHandRangeSelectOmaha::sldChanged)
    EVT_COMMAND_SCROLL_THUMBRELEASE(wxID_ANY, wdHandRangeSelectOmaha::sldReleased)
    EVT_HYPERLINK(wxID_ANY, wdHandRangeSelectOmaha::hlClicked)
    EVT_TIMER(wdHandRangeSelectOmaha::ID_TIMER_REFRESH, wdHandRangeSelectOmaha::onTimerRefresh)
wxEND_EVENT_TABLE()

namespace
{
// The position in this list is the index used by rundownFlag and by the check list, so all must
// keep the same order. Index 4, "Three Card Straight", belongs to rd3Str. A new type also needs a
// new flag there and a higher limit in the two loops that run to 10.
const char* const kRundownTypes[] = {"Four Card Straight",
                                     "Four Card Straight 1 Gap Rundown",
                                     "Four Card Straight 2 Gap Rundown",
                                     "Four Card Straight Double Gap Rundown",
                                     "Three Card Straight",
                                     "Three Card Straight with a Dangler",
                                     "Three Card Straight with Gap & Dangler",
                                     "Three Card Straight 1 Gap Rundown",
                                     "Three Card Straight 2 Gap Rundown",
                                     "Three Card Straight Double Gap Rundown"};

// Maps a check list index to the matching flag, so that reading and writing the controls share one
// table. The index must be 0 to 9, as it is not checked. The pointer refers into p and is valid
// only as long as p is.
bool* rundownFlag(OmahaRange::Params& p, int i)
{
    bool* flags[] = {&p.rd4Str,       &p.rd1Gap,    &p.rd2Gap,     &p.rdDblGap,   &p.rd3Str,
                     &p.rdDangler,    &p.rdGapDangler, &p.rd3Str1Gap, &p.rd3Str2Gap, &p.rd3StrDblGap};
    return flags[i];
}

// Lines up windows that share one parent, with a gap of 4 pixels after each. The caller must add
// the result to another sizer, which then owns it.
wxSizer* row(std::initializer_list<wxWindow*> windows)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : windows)
        sizer->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    return sizer;
}
} // namespace

// Item 0 stands for firstRank, so setRank must be given the same firstRank as the fill. With
// firstRank 3 the items are ranks 3 to 12, ten in all. Starting above 0 leaves out impossible high
// cards: four cards of one suit have four different ranks, so the highest is at least rank 3.
void wdHandRangeSelectOmaha::fillRankCombo(vnComboBox* combo, int firstRank, bool high)
{
    combo->Clear();
    for (int r = firstRank; r <= 12; ++r)
        combo->Append(rankName(r) + (high ? " High" : ""));
    combo->SetSelection(0);
}

// "Any Suit" at item 0 shifts the suits up by one: suit -1 is item 0, clubs are suit 0 at item 1,
// and spades are suit 3 at item 4.
void wdHandRangeSelectOmaha::fillSuitCombo(vnComboBox* combo)
{
    combo->Clear();
    for (const char* name : {"Any Suit", "Clubs", "Diamonds", "Hearts", "Spades"})
        combo->Append(name);
    combo->SetSelection(0);
}

// Counterpart of getRankOf. With firstRank 3, rank 12 gives item 9. A rank below firstRank, such
// as -1, gives a negative item and is turned into the index just past the last entry, which
// getRankOf reads as no rank.
void wdHandRangeSelectOmaha::setRank(vnComboBox* combo, int firstRank, int rank)
{
    const int item = rank - firstRank;
    combo->SetSelection(item < 0 ? static_cast<int>(combo->GetCount()) : item);
}

// Gets the rank from the label instead of the index, so it needs no firstRank. Only the first
// character counts, so labels with and without " High" work alike. An index outside the list
// answers -1.
int wdHandRangeSelectOmaha::getRankOf(vnComboBox* combo)
{
    const int item = combo->GetSelection();
    if (item < 0 || item >= static_cast<int>(combo->GetCount()))
        return -1;
    return Hand::getRank(combo->GetString(static_cast<unsigned>(item)).Left(1));
}

// Undoes the shift of fillSuitCombo: item 3, "Hearts", gives suit 2. "Any Suit" and no selection
// at all both give -1.
int wdHandRangeSelectOmaha::getSuitOf(vnComboBox* combo)
{
    const int item = combo->GetSelection();
    return item < 0 ? -1 : item - 1;
}

wdHandRangeSelectOmaha::wdHandRangeSelectOmaha(wxWindow* parent, wxString range, const wxString& game)
    : WindowDialog(parent, "Omaha Hand Range Selector", true, false, false, true, false, false)
    , m_game(game)
{
    // Shows the wait cursor until the constructor returns, since building the table may take a
    // while.
    wxBusyCursor busy;
    // The text must be normalised before setControlsFromString parses it below, and the table is
    // prepared before updateControlState asks for a percentage.
    fixCases(range);
    fixNakedHands(range);
    buildLookup(m_game);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Create a range of Omaha hands to include:"), 0, wxALL, 5);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);

    auto* pctBox = new wxStaticBoxSizer(wxVERTICAL, this, "Top Percent of Hands");
    m_sldPct = new wxSlider(pctBox->GetStaticBox(), wxID_ANY, 0, 0, 100);
    m_txtPct = new wxTextCtrl(pctBox->GetStaticBox(), wxID_ANY, "0%", wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY | wxTE_CENTRE);
    pctBox->Add(m_sldPct, 0, wxEXPAND | wxALL, 3);
    pctBox->Add(m_txtPct, 0, wxALIGN_CENTER | wxALL, 3);
    left->Add(pctBox, 0, wxEXPAND | wxALL, 3);

    auto* rdBox = new wxStaticBoxSizer(wxVERTICAL, this, "Rundowns");
    wxWindow* rdParent = rdBox->GetStaticBox();
    m_chkRundown = new wxCheckBox(rdParent, wxID_ANY, wxString());
    m_cmbRundownRank = new vnComboBox(rdParent, wxID_ANY);
    // The first rank given here must match the one passed to setRank for the same combo in
    // setControlsFromString; otherwise a loaded range would show a shifted rank.
    fillRankCombo(m_cmbRundownRank, 1, true);
    m_chkRundownBetter = new wxCheckBox(rdParent, wxID_ANY, "or Better");
    m_chkRundownBetter->SetValue(true);
    wxArrayString types;
    for (const char* type : kRundownTypes)
        types.Add(type);
    m_lstRundown = new wxCheckListBox(rdParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, types);
    rdBox->Add(row({m_chkRundown, m_cmbRundownRank, m_chkRundownBetter}), 0, wxALL, 3);
    rdBox->Add(m_lstRundown, 1, wxEXPAND | wxALL, 3);
    left->Add(rdBox, 1, wxEXPAND | wxALL, 3);

    auto* pairBox = new wxStaticBoxSizer(wxVERTICAL, this, "Pairs");
    wxWindow* pairParent = pairBox->GetStaticBox();
    m_chkAnyPair = new wxCheckBox(pairParent, wxID_ANY, " Any Pairs");
    m_chkPairRank = new wxCheckBox(pairParent, wxID_ANY, wxString());
    m_cmbPairRank = new vnComboBox(pairParent, wxID_ANY);
    fillRankCombo(m_cmbPairRank, 0, true);
    m_chkPairBetter = new wxCheckBox(pairParent, wxID_ANY, "or Better");
    m_chkPairBetter->SetValue(true);
    m_chkNoTrips = new wxCheckBox(pairParent, wxID_ANY, "no Trips");
    pairBox->Add(m_chkAnyPair, 0, wxALL, 3);
    pairBox->Add(row({m_chkPairRank, m_cmbPairRank, m_chkPairBetter, m_chkNoTrips}), 0, wxALL, 3);
    left->Add(pairBox, 0, wxEXPAND | wxALL, 3);

    auto* suitBox = new wxStaticBoxSizer(wxVERTICAL, this, "Suitedness");
    wxWindow* sp = suitBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->AddGrowableCol(1);
    m_chkAnySuited = new wxCheckBox(sp, wxID_ANY, "Any Suited");
    m_chkRainbow = new wxCheckBox(sp, wxID_ANY, "Rainbow");
    m_chkMono = new wxCheckBox(sp, wxID_ANY, "Monotone");
    m_cmbMonoSuit = new vnComboBox(sp, wxID_ANY);
    fillSuitCombo(m_cmbMonoSuit);
    m_chkMonoRank = new wxCheckBox(sp, wxID_ANY, wxString());
    m_cmbMonoRank = new vnComboBox(sp, wxID_ANY);
    fillRankCombo(m_cmbMonoRank, 3, true);
    m_chkMonoBetter = new wxCheckBox(sp, wxID_ANY, "or Better");
    m_chkMonoBetter->SetValue(true);
    m_chkDbl = new wxCheckBox(sp, wxID_ANY, "Double Suited");
    m_cmbDblSuit1 = new vnComboBox(sp, wxID_ANY);
    fillSuitCombo(m_cmbDblSuit1);
    m_chkDblRank1 = new wxCheckBox(sp, wxID_ANY, wxString());
    m_cmbDblRank1 = new vnComboBox(sp, wxID_ANY);
    // Starts at rank 1 because two cards of one suit have different ranks, so the higher one
    // cannot be rank 0. The flush draw combo follows the same reasoning.
    fillRankCombo(m_cmbDblRank1, 1, true);
    m_chkDblBetter1 = new wxCheckBox(sp, wxID_ANY, "or Better");
    m_chkDblBetter1->SetValue(true);
    m_cmbDblSuit2 = new vnComboBox(sp, wxID_ANY);
    fillSuitCombo(m_cmbDblSuit2);
    m_chkDblRank2 = new wxCheckBox(sp, wxID_ANY, wxString());
    m_cmbDblRank2 = new vnComboBox(sp, wxID_ANY);
    fillRankCombo(m_cmbDblRank2, 1, true);
    m_chkDblBetter2 = new wxCheckBox(sp, wxID_ANY, "or Better");
    m_chkDblBetter2->SetValue(true);
    grid->Add(m_chkAnySuited);
    // Empty spacers fill the other two cells of this three-column row; without them the next
    // checkbox would move up beside this one.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(m_chkRainbow);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(m_chkMono, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_cmbMonoSuit, 1, wxEXPAND);
    grid->Add(row({m_chkMonoRank, m_cmbMonoRank, m_chkMonoBetter}));
    grid->Add(m_chkDbl, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_cmbDblSuit1, 1, wxEXPAND);
    grid->Add(row({m_chkDblRank1, m_cmbDblRank1, m_chkDblBetter1}));
    grid->Add(new wxStaticText(sp, wxID_ANY, "and  "), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    grid->Add(m_cmbDblSuit2, 1, wxEXPAND);
    grid->Add(row({m_chkDblRank2, m_cmbDblRank2, m_chkDblBetter2}));
    suitBox->Add(grid, 0, wxEXPAND | wxALL, 3);
    right->Add(suitBox, 0, wxEXPAND | wxALL, 3);

    auto* fdBox = new wxStaticBoxSizer(wxVERTICAL, this, "Flush Draw Potential");
    wxWindow* fp = fdBox->GetStaticBox();
    m_chkFd = new wxCheckBox(fp, wxID_ANY, "Flush Draw Potential");
    m_cmbFdSuit = new vnComboBox(fp, wxID_ANY);
    fillSuitCombo(m_cmbFdSuit);
    m_cmbFdRank = new vnComboBox(fp, wxID_ANY);
    fillRankCombo(m_cmbFdRank, 1, true);
    m_chkFdBetter = new wxCheckBox(fp, wxID_ANY, "or Better");
    m_chkFdBetter->SetValue(true);
    fdBox->Add(m_chkFd, 0, wxALL, 3);
    fdBox->Add(row({m_cmbFdSuit, m_cmbFdRank, m_chkFdBetter}), 0, wxALL, 3);
    right->Add(fdBox, 0, wxEXPAND | wxALL, 3);

    auto* dpBox = new wxStaticBoxSizer(wxVERTICAL, this, "Double Paired");
    wxWindow* dp = dpBox->GetStaticBox();
    m_chkDp = new wxCheckBox(dp, wxID_ANY, "Double Pair");
    m_cmbDpRank1 = new vnComboBox(dp, wxID_ANY);
    // Pairs can be of the lowest rank, so the list starts at 0 and has all 13 ranks.
    fillRankCombo(m_cmbDpRank1, 0, false);
    m_chkDpBetter1 = new wxCheckBox(dp, wxID_ANY, "or Better");
    m_chkDpBetter1->SetValue(true);
    m_cmbDpRank2 = new vnComboBox(dp, wxID_ANY);
    fillRankCombo(m_cmbDpRank2, 0, false);
    m_chkDpBetter2 = new wxCheckBox(dp, wxID_ANY, "or Better");
    m_chkDpBetter2->SetValue(true);
    dpBox->Add(m_chkDp, 0, wxALL, 3);
    dpBox->Add(row({m_cmbDpRank1, m_chkDpBetter1}), 0, wxALL, 3);
    dpBox->Add(row({m_cmbDpRank2, m_chkDpBetter2}), 0, wxALL, 3);
    right->Add(dpBox, 0, wxEXPAND | wxALL, 3);

    columns->Add(left, 1, wxEXPAND);
    columns->Add(right, 1, wxEXPAND);
    top->Add(columns, 1, wxEXPAND);

    auto* manualBox = new wxStaticBoxSizer(wxVERTICAL, this, "Manual Range");
    wxWindow* mp = manualBox->GetStaticBox();
    m_txtManual = new vnTextCtrl(mp, wxID_ANY);
    m_bmpWarning = new wxStaticBitmap(mp, wxID_ANY, BitmapManager::inst().getBitmap("Icons/exclamation.png"));
    m_bmpWarning->SetToolTip("The manual range contains invalid syntax");
    // Hidden until updateControlState finds manual text that does not validate.
    m_bmpWarning->Hide();
    auto* manualRow = new wxBoxSizer(wxHORIZONTAL);
    manualRow->Add(m_txtManual, 1, wxEXPAND | wxRIGHT, 4);
    manualRow->Add(m_bmpWarning, 0, wxALIGN_CENTER_VERTICAL);
    manualBox->Add(manualRow, 0, wxEXPAND | wxALL, 3);
    manualBox->Add(new vnHyperlinkCtrl(mp, wxID_ANY, "Manual Omaha Range Selectors", wxString()), 0, wxALL, 3);
    top->Add(manualBox, 0, wxEXPAND | wxALL, 3);

    auto* current = new wxBoxSizer(wxHORIZONTAL);
    current->Add(new wxStaticText(this, wxID_ANY, "Current Range Selected: "), 0, wxALIGN_CENTER_VERTICAL);
    m_lblPct = new wxStaticText(this, wxID_ANY, "00.00%");
    current->Add(m_lblPct, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(current, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Create Range"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 3);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 3);
    SetSizerAndFit(top);
    CentreOnParent();

    // The flag is shared, so a result announced for an earlier dialog could still be pending; the
    // first tick would then show that percentage here.
    m_updatePctLabel.store(false);
    m_timer = new wxTimer(this, ID_TIMER_REFRESH);
    m_timerRefresh = m_timer;
    // Ticks every 500 ms, which is the longest a finished percentage normally waits before it
    // appears.
    m_timer->Start(500);

    if (!range.IsEmpty())
        setControlsFromString(range);
    // From here on all controls exist and hold their values, so refreshing is allowed. The single
    // call below makes up for those held back during construction.
    m_building = false;
    updateControlState();
}

wdHandRangeSelectOmaha::~wdHandRangeSelectOmaha()
{
    // A running percentage worker keeps its own snapshot of the table.
    if (sm_equityCalculatorWindows.load() == 0)
        freeMemory();
    // The timer sends its ticks to this dialog, so it must be stopped and deleted before the
    // dialog is gone.
    if (m_timer)
    {
        m_timer->Stop();
        delete m_timer;
    }
    // A dialog opened later has put its own timer in the static pointer; that one must stay.
    if (m_timerRefresh == m_timer)
        m_timerRefresh = nullptr;
}

// Fills every control from range text. It does not update enabled states, the warning icon or the
// percentage, so a caller outside the constructor must call updateControlState afterwards.
void wdHandRangeSelectOmaha::setControlsFromString(const wxString& range)
{
    // The old value is restored at the end instead of being set to false, because the constructor
    // calls this while it is still building and must stay so.
    const bool building = m_building;
    m_building = true;
    const Params p = parseParamsFromString(range);
    m_sldPct->SetValue(p.pct);
    m_chkAnySuited->SetValue(p.anySuited);
    m_chkRainbow->SetValue(p.rainbow);
    m_chkMono->SetValue(p.monotone);
    // Adding 1 turns suit -1 into item 0, "Any Suit", and suit 0 into item 1, "Clubs".
    m_cmbMonoSuit->SetSelection(p.monoSuit + 1);
    m_chkMonoRank->SetValue(p.monoUseRank);
    setRank(m_cmbMonoRank, 3, p.monoRank);
    m_chkMonoBetter->SetValue(p.monoOrBetter);
    m_chkDbl->SetValue(p.doubleSuited);
    m_cmbDblSuit1->SetSelection(p.dblSuit1 + 1);
    m_chkDblRank1->SetValue(p.dblUseRank1);
    setRank(m_cmbDblRank1, 1, p.dblRank1);
    m_chkDblBetter1->SetValue(p.dblOrBetter1);
    m_cmbDblSuit2->SetSelection(p.dblSuit2 + 1);
    m_chkDblRank2->SetValue(p.dblUseRank2);
    setRank(m_cmbDblRank2, 1, p.dblRank2);
    m_chkDblBetter2->SetValue(p.dblOrBetter2);
    m_chkAnyPair->SetValue(p.anyPair);
    m_chkPairRank->SetValue(p.usePairRank);
    setRank(m_cmbPairRank, 0, p.pairRank);
    m_chkPairBetter->SetValue(p.pairOrBetter);
    m_chkNoTrips->SetValue(p.pairNoTrips);
    m_chkDp->SetValue(p.doublePair);
    setRank(m_cmbDpRank1, 0, p.dpRank1);
    m_chkDpBetter1->SetValue(p.dpOrBetter1);
    setRank(m_cmbDpRank2, 0, p.dpRank2);
    m_chkDpBetter2->SetValue(p.dpOrBetter2);
    m_chkFd->SetValue(p.flushDraw);
    m_cmbFdSuit->SetSelection(p.fdSuit + 1);
    setRank(m_cmbFdRank, 1, p.fdRank);
    m_chkFdBetter->SetValue(p.fdOrBetter);
    m_chkRundown->SetValue(p.useRundown);
    setRank(m_cmbRundownRank, 1, p.rundownRank);
    m_chkRundownBetter->SetValue(p.rundownOrBetter);
    // rundownFlag needs a Params it may modify, and p is const, so the flags are read from a copy.
    Params copy = p;
    for (unsigned i = 0; i < 10; ++i)
        m_lstRundown->Check(i, *rundownFlag(copy, static_cast<int>(i)));
    // ChangeValue, unlike SetValue, sends no text event.
    m_txtManual->ChangeValue(p.manualHands);
    m_building = building;
}

// Reverse of setControlsFromString; a field added to one must be added to the other, or it is lost
// when a range is reopened. Disabled controls are read as well, so a rank can be filled in while
// its checkbox is off, and the flag beside it tells whether it applies.
void wdHandRangeSelectOmaha::fillParamsFromControls(Params& p)
{
    // Starting from defaults clears whatever the caller's object held before.
    p = Params();
    p.pct = m_sldPct->GetValue();
    p.useRundown = m_chkRundown->GetValue();
    p.rundownRank = getRankOf(m_cmbRundownRank);
    p.rundownOrBetter = m_chkRundownBetter->GetValue();
    for (unsigned i = 0; i < 10; ++i)
        *rundownFlag(p, static_cast<int>(i)) = m_lstRundown->IsChecked(i);
    p.anyPair = m_chkAnyPair->GetValue();
    p.usePairRank = m_chkPairRank->GetValue();
    p.pairRank = getRankOf(m_cmbPairRank);
    p.pairOrBetter = m_chkPairBetter->GetValue();
    p.pairNoTrips = m_chkNoTrips->GetValue();
    p.anySuited = m_chkAnySuited->GetValue();
    p.rainbow = m_chkRainbow->GetValue();
    p.monotone = m_chkMono->GetValue();
    p.monoSuit = getSuitOf(m_cmbMonoSuit);
    p.monoUseRank = m_chkMonoRank->GetValue();
    p.monoRank = getRankOf(m_cmbMonoRank);
    p.monoOrBetter = m_chkMonoBetter->GetValue();
    p.doubleSuited = m_chkDbl->GetValue();
    p.dblSuit1 = getSuitOf(m_cmbDblSuit1);
    p.dblUseRank1 = m_chkDblRank1->GetValue();
    p.dblRank1 = getRankOf(m_cmbDblRank1);
    p.dblOrBetter1 = m_chkDblBetter1->GetValue();
    p.dblSuit2 = getSuitOf(m_cmbDblSuit2);
    p.dblUseRank2 = m_chkDblRank2->GetValue();
    p.dblRank2 = getRankOf(m_cmbDblRank2);
    p.dblOrBetter2 = m_chkDblBetter2->GetValue();
    p.flushDraw = m_chkFd->GetValue();
    p.fdSuit = getSuitOf(m_cmbFdSuit);
    p.fdRank = getRankOf(m_cmbFdRank);
    p.fdOrBetter = m_chkFdBetter->GetValue();
    p.doublePair = m_chkDp->GetValue();
    p.dpRank1 = getRankOf(m_cmbDpRank1);
    p.dpOrBetter1 = m_chkDpBetter1->GetValue();
    p.dpRank2 = getRankOf(m_cmbDpRank2);
    p.dpOrBetter2 = m_chkDpBetter2->GetValue();
    p.manualHands = m_txtManual->GetValue();
}

// Builds the text anew from the controls at each call, so it reflects unsaved edits and needs no
// OK first.
wxString wdHandRangeSelectOmaha::getRange()
{
    Params p;
    fillParamsFromControls(p);
    return writeParams(p);
}

// Central refresh after any change. It runs on each keystroke in the manual field and each slider
// step, so work added here must stay quick.
void wdHandRangeSelectOmaha::updateControlState()
{
    if (m_building)
        return;
    const bool rd = m_chkRundown->GetValue();
    m_cmbRundownRank->Enable(rd);
    m_chkRundownBetter->Enable(rd);
    m_lstRundown->Enable(rd);
    const bool pair = m_chkPairRank->GetValue();
    m_cmbPairRank->Enable(pair);
    m_chkPairBetter->Enable(pair);
    m_chkNoTrips->Enable(pair);
    const bool mono = m_chkMono->GetValue();
    m_cmbMonoSuit->Enable(mono);
    m_chkMonoRank->Enable(mono);
    // The rank controls need both the category and its own rank checkbox. With "Monotone" off they
    // are disabled even if the rank box is still ticked, and the tick is kept for later.
    m_cmbMonoRank->Enable(mono && m_chkMonoRank->GetValue());
    m_chkMonoBetter->Enable(mono && m_chkMonoRank->GetValue());
    const bool dbl = m_chkDbl->GetValue();
    m_cmbDblSuit1->Enable(dbl);
    m_cmbDblSuit2->Enable(dbl);
    m_chkDblRank1->Enable(dbl);
    m_chkDblRank2->Enable(dbl);
    m_cmbDblRank1->Enable(dbl && m_chkDblRank1->GetValue());
    m_chkDblBetter1->Enable(dbl && m_chkDblRank1->GetValue());
    m_cmbDblRank2->Enable(dbl && m_chkDblRank2->GetValue());
    m_chkDblBetter2->Enable(dbl && m_chkDblRank2->GetValue());
    const bool fd = m_chkFd->GetValue();
    m_cmbFdSuit->Enable(fd);
    m_cmbFdRank->Enable(fd);
    m_chkFdBetter->Enable(fd);
    const bool dp = m_chkDp->GetValue();
    m_cmbDpRank1->Enable(dp);
    m_chkDpBetter1->Enable(dp);
    m_cmbDpRank2->Enable(dp);
    m_chkDpBetter2->Enable(dp);

    // SetValue would send a text event here, which txtChanged would answer by calling this method
    // again without end.
    m_txtPct->ChangeValue(wxString::Format("%d%%", m_sldPct->GetValue()));

    const bool invalid = !validateManualRange(m_txtManual->GetValue());
    // The layout is redone only when the icon appears or vanishes, since a hidden window takes no
    // room in its sizer. Doing it on each call would be wasted work.
    if (invalid != m_bmpWarning->IsShown())
    {
        m_bmpWarning->Show(invalid);
        Layout();
    }

    // The true argument allows an answer below zero when no figure is at hand yet. The label then
    // says "Calculating" until onTimerRefresh replaces it with dots or with the result.
    const double pct = calcOverallPercent(getRange(), m_game, true);
    if (pct >= 0)
        m_lblPct->SetLabel(wxString::Format("%.3f%%", pct));
    else
        m_lblPct->SetLabel("Calculating");
    for (vnComboBox* combo : {m_cmbRundownRank, m_cmbPairRank, m_cmbMonoSuit, m_cmbMonoRank, m_cmbDblSuit1,
                              m_cmbDblRank1, m_cmbDblSuit2, m_cmbDblRank2, m_cmbFdSuit, m_cmbFdRank, m_cmbDpRank1,
                              m_cmbDpRank2})
        combo->Refresh();
}

// Refuses OK when rundowns are ticked but select no hand, for example when no type is checked
// below. Other categories are not tested here.
bool wdHandRangeSelectOmaha::permitOkay()
{
    // Goes through the text and back, so the check sees the same range that getRange hands to the
    // caller.
    const Params p = parseParamsFromString(getRange());
    if (p.useRundown)
    {
        // Held while the shared table is used for the selection. The mutex is recursive, so code
        // called from here on this thread may take it again.
        std::lock_guard<std::recursive_mutex> lock(m_cs);
        Selection sel = newSelection();
        // The test runs on a fresh selection of its own, so only hands added by the rundown
        // settings are counted.
        if (selectFromRundowns(sel, p, true) == 0)
        {
            wxMessageBoxVN3("No valid rundowns hands selected. The rundowns checkbox must be used in conjunction with "
                            "the rundown type below. The high card must also be valid for the rundown type.",
                            "Rundown Selection Error", wxOK | wxICON_INFORMATION, this, false, 0, 0, wxString(),
                            wxString(), wxString(), wxString());
            return false;
        }
    }
    return true;
}

// Brings results to the label on the GUI thread, because wxWidgets controls must not be touched
// from a worker. If no result is flagged and nothing is being calculated, the label stays as
// updateControlState left it.
void wdHandRangeSelectOmaha::onTimerRefresh(wxTimerEvent&)
{
    // The acquire load keeps the read of m_pctSelected below from moving ahead of this test.
    if (m_updatePctLabel.load(std::memory_order_acquire))
    {
        m_lblPct->SetLabel(wxString::Format("%.3f%%", m_pctSelected.load()));
        m_updatePctLabel.store(false);
    }
    else if (isCalculating())
    {
        static const char* const dots[] = {".", "..", "..."};
        // Ticks 0, 1 and 2 give one, two and three dots, and tick 3 starts again with one, so a
        // round takes 1.5 seconds.
        m_lblPct->SetLabel(dots[sm_ticks % 3]);
    }
    ++sm_ticks;
}

void wdHandRangeSelectOmaha::chkChanged(wxCommandEvent&)
{
    updateControlState();
}

void wdHandRangeSelectOmaha::cmbChanged(wxCommandEvent&)
{
    updateControlState();
}

void wdHandRangeSelectOmaha::txtChanged(wxCommandEvent&)
{
    updateControlState();
}

void wdHandRangeSelectOmaha::sldChanged(wxCommandEvent&)
{
    updateControlState();
}

// Moves the slider to the share its setting really selects. Hands with equal points come in or
// stay out together, so that share can differ from the position chosen. It waits for the thumb to
// be released, so the slider does not move under the user's hand while dragging.
void wdHandRangeSelectOmaha::sldReleased(wxScrollEvent&)
{
    // The points below are reached through this local table, so it must stay in scope as long as
    // count is used.
    const Table t = table();
    const Points& count = t.count(m_game);
    const int threshold = pctThreshold(m_sldPct->GetValue(), count.histogram);
    int n = 0;
    // Adds 1 for each hand at or above the threshold, so hands tied with it are included.
    for (int v : count.points)
        n += v >= threshold;
    // The cast cuts the fraction and the next line steps up to the following percent: 15.4%
    // becomes 15 and then 16. Below 1% the result is 0, and a full 100% stays 100.
    const int a = static_cast<int>(n * 100.0 / kHandCount);
    m_sldPct->SetValue(a >= 1 && a <= 99 ? a + 1 : a);
    // Setting the slider value from code sends no slider event, so the refresh is called directly.
    updateControlState();
}

// Shows the syntax help in a message box. The event is not skipped, so its handling ends here.
void wdHandRangeSelectOmaha::hlClicked(wxHyperlinkEvent&)
{
    const wxString text = wxString("<html><body>Enter hand descriptions for example:<br>(A*)(K*) [Double Suited, A & K "
                                   "high],<br>AKQT [AKQT any suitedness],<br>AA** [AA with anything]<br> or 4 card "
                                   "exact hands like ") +
                          "\"AhAdKhKd, AsAhQsQh\"" + ", comma separated</body></html>";
    wxMessageBoxVN3(text, "Manual Range Syntax Instructions", wxOK, this, false, 0, 0, wxString(), wxString(),
                    wxString(), wxString());
}
