/*
 * Shows a window that turns chip stacks and a prize structure into an equity for each seat.
 * btnEval checks the input and starts a pool task with its own copies of the numbers; the task
 * stores its results and queues an ID_RESULTS button event, which brings btnResults to run on the
 * GUI thread. Window and task meet in ICMCalcShared: its mutex guards the engine pointer, the
 * results and the window pointer, while the running and cancelled flags are also read without it.
 * The controls must all exist before m_ready is set, because the handlers return early until then.
 */
#include "Gui/Icm/ICMCalculator.h"

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/XPathExpression.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Icm/vnTourneyStructure.h"
#include "Gui/Icm/vnTourneyStructureEdit.h"
#include "Icm/Calc/ICMCalcRun.h"
#include "Icm/Calc/ICMCalcSnapshot.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cmath>

namespace
{
// This text is both the combo entry that cmbTourneyStructure treats as the editable structure and
// the placeholder that the constructor replaces with the caller's description.
const char* const kCustom = "CUSTOM";
const char* const kErrorCaption = "ICM Calculation Error";
const char* const kWarningCaption = "ICM Calculation Warning";

int box(const wxString& text, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// ToCDouble expects a decimal point whatever the locale. It can leave a partial number behind when
// it fails, so a text that is not wholly numeric, such as an empty field, counts as 0.
double toDouble(const wxString& text)
{
    double value = 0;
    return text.ToCDouble(&value) ? value : 0;
}

long toLong(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value, 10) ? value : 0;
}
} // namespace

// ID_RESULTS belongs to no button on the window: the task queues that event when it ends. All
// stack fields share ID_STACK, so an edit in any row reaches textChanged.
wxBEGIN_EVENT_TABLE(wdICMCalculator, WindowFrame)
    EVT_RADIOBOX(wdICMCalculator::ID_DISPLAY, wdICMCalculator::rbDisplay)
    EVT_BUTTON(wdICMCalculator::ID_CALCULATE, wdICMCalculator::btnEval)
    EVT_BUTTON(wdICMCalculator::ID_RESULTS, wdICMCalculator::btnResults)
    EVT_BUTTON(wdICMCalculator::ID_CLEAR, wdICMCalculator::btnClearAll)
    EVT_BUTTON(wdICMCalculator::ID_STARTING, wdICMCalculator::btnStartingChips)
    EVT_BUTTON(wdICMCalculator::ID_FILE, wdICMCalculator::btnFile)
    EVT_BUTTON(wdICMCalculator::ID_CLOSE, wdICMCalculator::btnClose)
    EVT_MENU(wdICMCalculator::ID_IMPORT, wdICMCalculator::menuImport)
    EVT_MENU(wdICMCalculator::ID_EXPORT, wdICMCalculator::menuExport)
    EVT_TEXT(wdICMCalculator::ID_STACK, wdICMCalculator::textChanged)
    EVT_CLOSE(wdICMCalculator::onCloseWindow)
wxEND_EVENT_TABLE()

// ---- the task ----

vnICMCalcThread::vnICMCalcThread(std::shared_ptr<ICMCalcShared> shared, const Array<double>& prizes,
                                 const Array<double>& stacks, const wxString& description, double totalChips,
                                 double bountyPct)
    : m_shared(std::move(shared))
    , m_description(description)
    , m_totalChips(totalChips)
    , m_bountyPct(bountyPct)
{
    // The lists are copied element by element so that the task owns its input; the window may then
    // rebuild prizesPct and stackList without touching a running calculation.
    for (int i = 0; i < prizes.getCount(); ++i)
        m_prizes.add(prizes[i]);
    for (int i = 0; i < stacks.getCount(); ++i)
        m_stacks.add(stacks[i]);
}

vnICMCalcThread::~vnICMCalcThread() = default;

void vnICMCalcThread::entry()
{
    calc();
    m_shared->running = false;
}

void vnICMCalcThread::calc()
{
    // The engine is published in the shared state so that the window can call cancel() on it while
    // it works. Emptying the results at the same time means that switching the display during a
    // run finds no values of the run before.
    auto* icm = new QE_FunctionEquityICM(nullptr, false);
    {
        wxMutexLocker lock(m_shared->mutex);
        m_shared->icm = icm;
        m_shared->results = Array<double>();
    }
    // The mutex is not held during the calculation; otherwise the window could not reach the
    // engine to cancel it and would block until the end. The callback lets the calculation stop
    // for the window's cancelled flag as well as for a stop of the task itself.
    const Array<double> results = calcICMSeatEquities(*icm, m_prizes, m_stacks, m_description, m_totalChips,
                                                      m_bountyPct, [this]() { return m_shared->cancelled || testDelete(); });

    // Storing the results, clearing the pointer and deleting the engine happen under one lock, so
    // the window finds either a live engine to cancel or null, and not a deleted one.
    wxMutexLocker lock(m_shared->mutex);
    m_shared->results = results;
    m_shared->icm = nullptr;
    delete icm;
    // Cleared before the event goes, so that showing the results finds the run ended.
    m_shared->running = false;
    // The window clears this pointer under the same mutex before it goes away, so the event is
    // queued to an existing handler or not at all. wxQueueEvent may be called from a worker thread
    // and takes ownership of the event.
    if (m_shared->window)
        wxQueueEvent(m_shared->window, new wxCommandEvent(wxEVT_BUTTON, wdICMCalculator::ID_RESULTS));
}

// ---- the window ----

wdICMCalculator::wdICMCalculator(wxWindow* parent, const Array<double>& stacksIn, const Array<wxString>& namesIn,
                                 const Array<double>& prizes, const wxString& description, int entrants, double buyin,
                                 double fee, double bounty)
    : WindowFrame("ICM Calculator", true, false, nullptr, false)
    , m_givenPrizes(prizes)
    , m_description(description)
    , m_entrants(entrants)
    , m_buyin(buyin)
    , m_fee(fee)
    , m_bounty(bounty)
    , m_shared(std::make_shared<ICMCalcShared>())
{
    m_shared->window = GetEventHandler();
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const wxString log = "wdICMCalc";
    logMessage(log, wxString::Format("parent:%p", static_cast<void*>(parent)));
    for (int i = 0; i < stacksIn.getCount(); ++i)
        logMessage(log, wxString::Format("arrdStack[%d]=%.2f", i, stacksIn[i]));
    for (int i = 0; i < namesIn.getCount(); ++i)
        logMessage(log, wxString::Format("arrstrName[%d]=%s", i, namesIn[i]));
    for (int i = 0; i < prizes.getCount(); ++i)
        logMessage(log, wxString::Format("arrdPrizes[%d]=%.2f", i, prizes[i]));
    logMessage(log, wxString::Format("strDesc:%s nEntrants:%d dBuyin:%.2f dFee:%.2f", description, entrants, buyin, fee));

    Array<double> stacks;
    Array<wxString> names;
    // Pads both lists to the full number of rows, because fillPlayerFlexGrid indexes them without
    // a check. With two names given, the third row is named "3" and has a stack of 0, which is
    // shown as an empty field.
    for (int i = 0; i < kRows; ++i)
    {
        stacks.add(i < stacksIn.getCount() ? stacksIn[i] : 0.0);
        names.add(i < namesIn.getCount() ? namesIn[i] : wxString::Format("%d", i + 1));
    }

    auto* playerBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Player/Chips/Results");
    auto* left = new wxFlexGridSizer(3);
    auto* right = new wxFlexGridSizer(3);
    fillPlayerFlexGrid(left, 0, 10, names, stacks);
    fillPlayerFlexGrid(right, 10, 20, names, stacks);
    playerBox->Add(left, 1, wxEXPAND | wxALL, 2);
    playerBox->Add(right, 1, wxEXPAND | wxALL, 2);

    const wxString choices[] = {"Pool %", "Money"};
    displaySwitch = new wxRadioBox(this, ID_DISPLAY, "Prizes", wxDefaultPosition, wxDefaultSize, 2, choices, 2,
                                   wxRA_SPECIFY_COLS);
    displaySwitch->SetSelection(0);
    fileButton = new wxBitmapButton(this, ID_FILE, BitmapManager::inst().getBitmap("Icons/drive.png"));
    structureEdit = new vnTourneyStructureEdit(this, wxID_ANY, description);
    structurePanel = structureEdit->structurePanel;
    // Edits in the structure panel and a new choice in the structure combo both arrive in
    // structPanelEdit as the id of the control.
    m_slots.addSlot(structurePanel->editSignal.connect(new Slot_1_MemFunc<wdICMCalculator, int>(
        &structurePanel->editSignal, this, &wdICMCalculator::structPanelEdit)));

    calcButton = new wxButton(this, ID_CALCULATE, "Calculate");
    chipTotalLabel = new wxStaticText(this, wxID_ANY, wxString());
    chipTotalLabel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    clearButton = new wxButton(this, ID_CLEAR, "Clear Stacks");
    startingButton = new wxButton(this, ID_STARTING, "Starting Stacks");
    closeButton = new wxButton(this, ID_CLOSE, "Close");

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(displaySwitch, 0, wxALL, 2);
    top->Add(fileButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    column->Add(top, 0);
    column->Add(playerBox, 1, wxEXPAND | wxALL, 2);
    auto* stackButtons = new wxBoxSizer(wxHORIZONTAL);
    stackButtons->Add(clearButton, 0, wxALL, 2);
    stackButtons->Add(startingButton, 0, wxALL, 2);
    column->Add(stackButtons, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    upper->Add(column, 0, wxEXPAND);
    upper->Add(structureEdit, 1, wxEXPAND | wxALL, 2);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(upper, 1, wxEXPAND);
    outer->Add(chipTotalLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(calcButton, 0, wxALL, 2);
    bottom->Add(closeButton, 0, wxALL, 2);
    outer->Add(bottom, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(outer);
    Fit();

    // From here on the handlers act. Events raised earlier had to be ignored, since
    // updateChipTotal reads structurePanel and chipTotalLabel, which are created after the stack
    // fields.
    m_ready = true;

    if (!description.empty())
    {
        if (entrants >= 1)
        {
            // Estimates the starting stack from the chips in play: stacks of 3000, 4500 and 7500
            // with 10 entrants give 15000 / 10 = 1500. Fractions are cut off. It must be set
            // before cmbTourneyStructure runs, which writes it into the panel.
            long sum = 0;
            for (int i = 0; i < stacksIn.getCount(); ++i)
                sum = static_cast<long>(sum + stacksIn[i]);
            m_startingEstimate = static_cast<int>(sum / entrants);
        }
        // Turns the caller's tournament into a named structure in two passes. Selecting the custom
        // entry first fills the panel from the given prizes, entrants and fees; the filled panel
        // is then saved as XML, renamed to the description and appended. Selecting the new entry
        // runs cmbTourneyStructure again, this time through its branch for stored profiles.
        structureEdit->structureCombo->SetSelection(structureEdit->structureCombo->FindString(kCustom));
        cmbTourneyStructure();
        wxString entry = structureEdit->buildProfileXML(kCustom, false);
        entry.Replace(kCustom, description);
        structureEdit->appendProfile(entry);
        structureEdit->structureCombo->SetSelection(structureEdit->structureCombo->FindString(description));
        cmbTourneyStructure();
        structureEdit->setLastSelected();
    }
    else
        cmbTourneyStructure();

    SetWindowStyle(GetWindowStyle() | wxFULL_REPAINT_ON_RESIZE);
    SetSize(600, 600);
    Centre();
    updateChipTotal();
}

// The shared state outlives the window while the task still holds it, so a task that ends later
// sees the null pointer and queues no event. Taking the mutex also waits for a task that is just
// queuing one.
wdICMCalculator::~wdICMCalculator()
{
    wxMutexLocker lock(m_shared->mutex);
    m_shared->window = nullptr;
}

void wdICMCalculator::fillPlayerFlexGrid(wxFlexGridSizer* grid, int first, int end, const Array<wxString>& names,
                                         const Array<double>& stacks)
{
    Freeze();
    grid->Clear(true);
    grid->AddGrowableCol(0);
    for (int i = first; i < end; ++i)
    {
        // Whole amounts lose their decimals and zero becomes an empty field: 1500 shows as "1500",
        // 1500.5 as "1500.50" and 0 as nothing.
        wxString text = wxString::Format("%.2f", stacks[i]);
        if (text.EndsWith(".00"))
            text = wxString::Format("%.0f", stacks[i]);
        if (text == "0")
            text.clear();
        nameLabels[i] = new wxStaticText(this, ID_NAME, names[i]);
        stackEdits[i] = new wxTextCtrl(this, ID_STACK, text, wxDefaultPosition, wxDefaultSize, 0,
                                       wxTextValidator(wxFILTER_NUMERIC));
        stackEdits[i]->SetMinSize(wxSize(75, -1));
        resultEdits[i] = new wxTextCtrl(this, ID_RESULT, wxString());
        resultEdits[i]->SetMinSize(wxSize(75, -1));
        resultEdits[i]->Enable(false);
        grid->Add(nameLabels[i], 0, wxALL, 2);
        grid->Add(stackEdits[i], 1, wxEXPAND | wxALL, 2);
        grid->Add(resultEdits[i], 1, wxEXPAND | wxALL, 2);
    }
    Thaw();
}

// Entrants and starting chips both enter the expected chip total, so a change of either refreshes
// the label. Ids other than these and the structure combo need no action here.
void wdICMCalculator::structPanelEdit(int id)
{
    if (!m_ready)
        return;
    if (id == vnTourneyStructure::ID_ENTRANTS || id == vnTourneyStructure::ID_STARTING_CHIPS)
        updateChipTotal();
    else if (id == vnTourneyStructureEdit::ID_STRUCTURE)
        cmbTourneyStructure();
}

void wdICMCalculator::showRow(int row, bool show)
{
    nameLabels[row]->Show(show);
    stackEdits[row]->Show(show);
    resultEdits[row]->Show(show);
}

// Brings panel, player rows and window size in line with the selected structure. The custom entry
// is filled from the values given to the constructor and opens all rows for editing; other entries
// are filled from their stored XML. Without a selection nothing changes.
void wdICMCalculator::cmbTourneyStructure()
{
    vnComboBox* combo = structureEdit->structureCombo;
    const int index = combo->GetSelection();
    if (index == -1)
        return;
    // Results belong to the structure they were calculated with, so they go when the selection
    // changes. The stacks stay, and calling this again for the same entry keeps the results too.
    if (index != m_lastSelection)
    {
        clearPlayers(false, true);
        chipTotalLabel->SetLabel(wxString());
    }
    const bool custom = combo->GetValue() == kCustom;
    if (custom)
    {
        Array<wxString> texts;
        for (int i = 0; i < m_givenPrizes.getCount(); ++i)
            texts.add(wxString::Format(displaySwitch->GetSelection() == 1 ? "%.2f" : "%.2f%%", m_givenPrizes[i]));
        if (texts.getCount() > 0)
            structurePanel->fillPrizes(texts, true);
        // A value of zero or less means the caller gave none, so the number already in the panel
        // is kept. The same holds for the buy-in, fee, bounty and starting chips below.
        if (m_entrants >= 1)
            entrantsInUse = m_entrants;
        structurePanel->setEntrants(entrantsInUse);
        if (m_givenPrizes.getCount() > 0)
            prizesPct = m_givenPrizes;
        if (m_buyin > 0)
            structurePanel->setBuyin(m_buyin);
        if (m_fee > 0)
            structurePanel->setFee(m_fee);
        if (m_bounty > 0)
            structurePanel->setBounty(m_bounty);
        if (m_startingEstimate > 0)
            structurePanel->setStartingChips(m_startingEstimate);
        // Taken after the given values have been written to the panel, so that the saved custom
        // profile contains them.
        structureEdit->customXml = structureEdit->buildProfileXML(kCustom, false);
    }
    entrantsInUse = structurePanel->getEntrants();
    structurePanel->resizePrizeArea(structurePanel->getNumPrizeEdits());
    if (custom)
    {
        structurePanel->setVisualPrizeRows(20);
        structurePanel->enableControls(true, true);
        structurePanel->resizePrizeArea(20);
        for (int i = 0; i < kRows; ++i)
            showRow(i, true);
        // Matches the 20 rows just shown; btnEval replaces it with the panel's entrants before a
        // run.
        entrantsInUse = 20;
        structurePanel->setPrizeMsg(m_description);
    }
    else
    {
        for (int i = 0; i < kRows; ++i)
            showRow(i, i < entrantsInUse);
        Array<wxString> texts;
        if (index < structureEdit->entries.getCount())
            structurePanel->fillFromXML(structureEdit->entries[index], texts);
        // The first prize text decides the unit for the whole list: "50%" selects the pool display
        // and "500.00" the money display. A structure without prizes counts as percentages.
        moneyPrizes = texts.getCount() > 0 && !texts[0].EndsWith("%");
        displaySwitch->SetSelection(moneyPrizes ? 1 : 0);
        structurePanel->setPrizeMsg(combo->GetValue());
    }
    updateChipTotal();
    m_lastSelection = index;

    // Finds the widest visible row of both player columns. Dividing the row by 10 picks the
    // column: row 7 falls in column 0 and row 13 in column 1. Hidden rows do not widen the window.
    int widest[2] = {0, 0};
    for (int i = 0; i < kRows; ++i)
        if (stackEdits[i]->IsShown())
        {
            const int width = nameLabels[i]->GetSize().x + stackEdits[i]->GetSize().x + resultEdits[i]->GetSize().x;
            widest[i / 10] = std::max(widest[i / 10], width);
        }
    SetMinSize(wxSize(widest[0] + widest[1] + 330, 510));
    Layout();
    Fit();
    SetMaxSize(wxSize(1000, -1));
}

// Spreads the entered chips evenly over the entrants, so 13500 chips among 9 entrants give 1500.
// It returns 0 without entrants, which avoids a division by zero and which btnEval treats as a
// missing value.
double wdICMCalculator::calcStartingChips() const
{
    if (entrantsInUse < 1)
        return 0;
    double sum = 0;
    for (int i = 0; i < kRows; ++i)
        sum += toDouble(stackEdits[i]->GetValue());
    return sum / entrantsInUse;
}

// Compares the chips in the visible, enabled stack fields with starting chips times entrants; 1500
// chips and 9 entrants, for example, give an expected 13500. The loop ends as soon as it has met
// as many visible rows as getNumPlayerEdits counted.
void wdICMCalculator::updateChipTotal()
{
    if (!m_ready)
        return;
    const int shown = getNumPlayerEdits();
    long sum = 0;
    for (int i = 0, seen = 0; i < kRows && seen < shown; ++i)
    {
        if (!stackEdits[i]->IsShown())
            continue;
        ++seen;
        if (stackEdits[i]->IsEnabled())
            sum += toLong(stackEdits[i]->GetValue());
    }
    const long expected = static_cast<long>(structurePanel->getStartingChips() * structurePanel->getEntrants());
    chipTotalLabel->SetLabel(wxString::Format("Chip Total: %ld Expected: %ld", sum, expected));
    Layout();
}

void wdICMCalculator::textChanged(wxCommandEvent&) { updateChipTotal(); }

// ChangeValue raises no text event, so clearing does not recalculate the chip total row by row;
// callers that want the label emptied do it themselves.
void wdICMCalculator::clearPlayers(bool stacks, bool results)
{
    for (int i = 0; i < kRows; ++i)
    {
        if (stacks)
            stackEdits[i]->ChangeValue(wxString());
        if (results)
            resultEdits[i]->ChangeValue(wxString());
    }
}

// Leaves calcButton alone on purpose: during a run it is the STOP button and has to stay
// clickable.
void wdICMCalculator::enableControls(bool enable)
{
    for (int i = 0; i < kRows; ++i)
        stackEdits[i]->Enable(enable);
    structurePanel->enableControls(enable, enable);
    clearButton->Enable(enable);
    startingButton->Enable(enable);
    closeButton->Enable(enable);
    structureEdit->structureCombo->Enable(enable);
}

void wdICMCalculator::errMsg(const wxString& text) { box(text, kErrorCaption, wxOK | wxICON_ERROR, this); }

int wdICMCalculator::getNumPlayerEdits() const
{
    int n = 0;
    for (int i = 0; i < kRows; ++i)
        n += stackEdits[i]->IsShown() ? 1 : 0;
    return n;
}

// A running calculation does not keep the window open; onCloseWindow cancels it instead.
bool wdICMCalculator::canClose(wxString&, wxString&) { return true; }

// Stops a running calculation through the shared flag, the engine and the task, then waits for it
// up to 20 x 250 ms, that is 5 seconds. The mutex is released before the wait because the task
// needs it to store its results and finish. If the task takes longer, the cleared window pointer
// keeps it from sending an event to a closed window. Skip lets the normal closing go on.
void wdICMCalculator::onCloseWindow(wxCloseEvent& event)
{
    if (m_shared->running)
    {
        m_shared->cancelled = true;
        {
            wxMutexLocker lock(m_shared->mutex);
            if (m_shared->icm)
                m_shared->icm->cancel();
        }
        if (m_task)
            m_task->stop();
        for (int i = 0; i < 20 && m_shared->running; ++i)
            wxMilliSleep(250);
    }
    {
        wxMutexLocker lock(m_shared->mutex);
        m_shared->window = nullptr;
    }
    event.Skip();
}

wxString wdICMCalculator::getPath() { return ICMCalcSnapshot::getPath(); }

// Starts a calculation, or stops the running one when the button reads "STOP". The input checks
// run before the controls are locked, so a refused or declined run leaves the window usable; a
// starting stack calculated on the way stays in the panel.
void wdICMCalculator::btnEval(wxCommandEvent&)
{
    if (!m_ready)
        return;
    if (calcButton->GetLabel() == "STOP")
    {
        // The button stays disabled until the task has ended and its event makes btnResults
        // restore the label and the controls, so a second click cannot start a run in between.
        calcButton->Enable(false);
        m_shared->cancelled = true;
        if (m_shared->running)
        {
            wxMutexLocker lock(m_shared->mutex);
            if (m_shared->icm)
                m_shared->icm->cancel();
            if (m_task)
                m_task->stop();
        }
        return;
    }
    entrantsInUse = structurePanel->getEntrants();
    if (structurePanel->getStartingChips() < 0.001)
    {
        const double chips = calcStartingChips();
        if (chips < 0.001)
        {
            errMsg("Starting Chips field must be filled.");
            return;
        }
        structurePanel->setStartingChips(chips);
        // Warns when the calculated stack is not a multiple of 100: 1500 gives 15 x 100 = 1500 and
        // passes, while 1530 gives 1500 and is reported. It is a warning and the run continues.
        if (static_cast<long>(chips) != static_cast<long>(chips / 100) * 100)
            box("Warning: Calculated Starting Chips seems incorrect.", kWarningCaption, wxOK | wxICON_WARNING, this);
    }
    // The bounty is later expressed as a share of buy-in times entrants, so it needs a buy-in to
    // divide by.
    if (structurePanel->getBounty() > 0.0001 && structurePanel->getBuyin() < 0.001)
    {
        box("Buy-In must be filled when Bounty is in use.", "Bounty Error", wxOK | wxICON_INFORMATION, this);
        return;
    }
    Array<double> pct;
    if (!structurePanel->getPrizesPct(pct, displaySwitch->GetSelection() == 1))
    {
        errMsg("Prize Structure Checksum error.");
        return;
    }
    prizesPct = pct;
    wxString description = structureEdit->structureCombo->GetValue();
    if (description == kCustom && !m_description.empty())
        description = m_description;
    double prizeTotal = 0;
    for (int i = 0; i < prizesPct.getCount(); ++i)
        prizeTotal += prizesPct[i];
    // The tolerance absorbs rounding in the prize fields: 50, 30 and 19.995 add up to 99.995 and
    // pass, while a total of 95 asks the user first.
    if (std::fabs(prizeTotal - 100) > 0.01)
    {
        const wxString question = wxString::Format(
            "Prize total (%.2f%%) must be %.2f%% for valid ICM calculations. If this is a MTT with eliminated "
            "prizes we can proceed. Would you like to continue?",
            prizeTotal, 100.0);
        if (box(question, "Prize Checksum Warning", wxOK | wxCANCEL | wxICON_WARNING, this) != wxOK)
            return;
    }
    // Seats are capped at the number of rows, so 45 entrants give 20 stacks. An empty field is
    // added as 0 rather than skipped, which keeps position i of the list on row i when the results
    // come back.
    stackList = Array<double>();
    double totalChips = 0;
    for (int i = 0; i < std::min(entrantsInUse, static_cast<int>(kRows)); ++i)
    {
        const double stack = toDouble(stackEdits[i]->GetValue());
        stackList.add(stack);
        totalChips += stack;
    }
    // With 9 entrants and 1500 starting chips 13500 are expected; stacks adding up to 13000 give a
    // difference of -500 and lead to the question. No chips at all is refused outright.
    const double difference = totalChips - structurePanel->getStartingChips() * entrantsInUse;
    if (std::fabs(difference) > 0.001)
    {
        if (totalChips < 0.001)
        {
            errMsg("Please fill in player chips.");
            return;
        }
        const wxString question = wxString::Format(
            "Chip total checksum error off by %.0f. This normally means that this is not a final table or a rebuy "
            "tournament. Do you want to continue?",
            difference);
        if (box(question, kWarningCaption, wxYES_NO | wxICON_WARNING, this) != wxYES)
            return;
    }
    // A run without seats would never bring its results back: refuse it here.
    if (stackList.getCount() < 1)
    {
        errMsg("Please fill in player chips.");
        return;
    }
    // Clears what an earlier STOP left behind; otherwise the new task would end at once and
    // btnResults would report a cancelled run.
    m_shared->cancelled = false;
    if (m_shared->running)
        return;
    enableControls(false);
    calcButton->SetLabel("STOP");
    double bountyPct = structurePanel->getBounty();
    if (structurePanel->getBounty() > 0)
    {
        // Expresses one bounty as a percentage of the buy-in pool: a bounty of 10 with a buy-in of
        // 50 and 10 entrants gives 10 x 100 / 500 = 2.
        bountyPct = structurePanel->getBounty() * 100 / (structurePanel->getBuyin() * structurePanel->getEntrants());
        if (!description.Contains("BOUNTY"))
            description += " BOUNTY";
    }
    lastBountyPct = bountyPct;
    lastDescription = description;
    // Must be set before the task starts, since a quick task could otherwise clear the flag first
    // and the window would then stay in its running state.
    m_shared->running = true;
    m_task = SmartPointer<ThreadInterface>(
        new vnICMCalcThread(m_shared, prizesPct, stackList, description, totalChips, bountyPct));
    ThreadPool::sm_inst.start(m_task);
}

// Shows the latest results in the chosen unit and unlocks the window after a run. It is reached
// from the event of a finished task and from rbDisplay, so it can also run while a calculation is
// still going; an empty stackList means none has been started yet.
void wdICMCalculator::btnResults(wxCommandEvent&)
{
    if (!m_ready || stackList.getCount() == 0)
        return;
    const bool money = displaySwitch->GetSelection() == 1;
    const double buyin = structurePanel->getBuyin();
    const int entrants = structurePanel->getEntrants();
    const double bounty = structurePanel->getBounty();
    {
        // Copies the results under the mutex, because the task may be replacing them on its own
        // thread.
        wxMutexLocker lock(m_shared->mutex);
        resultList = Array<double>();
        for (int i = 0; i < m_shared->results.getCount(); ++i)
            resultList.add(m_shared->results[i]);
    }
    std::vector<double> results;
    for (int i = 0; i < resultList.getCount(); ++i)
        results.push_back(resultList[i]);
    // One percent of the buy-in pool, used to turn percentages into money: a buy-in of 50 with 10
    // entrants gives 5, so a result of 30 is shown as $150.00.
    const double unit = 0.01 * buyin * entrants;
    // Rescales the percentages to a pool that also holds the bounties of the players with chips.
    // With a pool of 500, a bounty of 10 and 4 such players, a result of 30 becomes 30 x 500 / 540
    // = 27.78%. The money display needs no rescaling, as it multiplies by the unit directly.
    if (bounty > 0 && !money)
    {
        int alive = 0;
        for (int i = 0; i < std::min(entrantsInUse, static_cast<int>(kRows)); ++i)
            alive += toDouble(stackEdits[i]->GetValue()) > 0 ? 1 : 0;
        for (double& r : results)
            r = r * 100 * unit / (bounty * alive + buyin * entrants);
    }
    bool finish = true;
    if (money && buyin < 0.001)
    {
        errMsg("Buy-in field must be filled in for prize value calculations.");
        displaySwitch->SetSelection(0);
        finish = false;
    }
    if (finish)
    {
        if (m_shared->cancelled)
            chipTotalLabel->SetLabel("Calculation Cancelled");
        else
        {
            for (size_t i = 0; i < results.size() && i < static_cast<size_t>(kRows); ++i)
                resultEdits[i]->ChangeValue(money ? wxString::Format("%s%.2f", "$", results[i] * unit)
                                                  : wxString::Format("%.2f%%", results[i]));
            chipTotalLabel->SetLabel("Calculation Complete");
        }
    }
    // The controls come back also after the buy-in message, so that a run never leaves
    // the window in its running state.
    if (!m_shared->running)
    {
        for (int i = 0; i < kRows; ++i)
            stackEdits[i]->Enable(true);
        structurePanel->enableControls(true, true);
        clearButton->Enable(true);
        startingButton->Enable(true);
        closeButton->Enable(true);
        structureEdit->structureCombo->Enable(true);
        calcButton->SetLabel("Calculate");
        calcButton->Enable(true);
    }
    Layout();
}

void wdICMCalculator::rbDisplay(wxCommandEvent& event)
{
    if (!m_ready)
        return;
    const bool money = displaySwitch->GetSelection() == 1;
    if (money && structurePanel->getBuyin() < 0.001)
    {
        errMsg("Buy-in field must be filled in for prize value calculations.");
        displaySwitch->SetSelection(0);
        return;
    }
    // Both lists are read before fillPrizes overwrites the prize texts they come from. The call to
    // btnResults then repeats the last results in the new unit, so prizes and results stay in
    // step.
    Array<double> moneyList;
    Array<double> pctList;
    structurePanel->getPrizesMoney(moneyList, false);
    structurePanel->getPrizesPct(pctList, true);
    prizesMoney = moneyList;
    Array<wxString> texts;
    if (money)
        for (int i = 0; i < moneyList.getCount(); ++i)
            texts.add(wxString::Format("%.2f", moneyList[i]));
    else
        for (int i = 0; i < pctList.getCount(); ++i)
            texts.add(wxString::Format("%.2f%%", pctList[i]));
    structurePanel->fillPrizes(texts, structureEdit->structureCombo->GetValue() == kCustom);
    btnResults(event);
}

void wdICMCalculator::btnClearAll(wxCommandEvent&)
{
    if (!m_ready)
        return;
    Freeze();
    clearPlayers(true, true);
    chipTotalLabel->SetLabel(wxString());
    Thaw();
}

void wdICMCalculator::btnStartingChips(wxCommandEvent&)
{
    if (!m_ready)
        return;
    Freeze();
    clearPlayers(true, true);
    chipTotalLabel->SetLabel(wxString());
    const wxString text = wxString::Format("%.0f", structurePanel->getStartingChips());
    // SetValue, unlike ChangeValue, raises a text event, so updateChipTotal fills the label again
    // after it was emptied above.
    for (int i = 0; i < kRows; ++i)
        stackEdits[i]->SetValue(text);
    Thaw();
}

// Goes through the close event, so onCloseWindow cancels a running calculation here too.
void wdICMCalculator::btnClose(wxCommandEvent&) { Close(); }

void wdICMCalculator::btnFile(wxCommandEvent& event)
{
    if (!m_ready)
        return;
    // The menu can live on the stack because PopupMenu returns after it has been dismissed. Opened
    // from the button it appears at the button's lower left corner, otherwise at the mouse
    // pointer.
    wxMenu menu;
    menu.Append(ID_IMPORT, "Import Player Stacks");
    menu.Append(ID_EXPORT, "Export Player Stacks");
    if (event.GetEventObject() == fileButton)
    {
        const wxRect rect = fileButton->GetRect();
        PopupMenu(&menu, rect.GetLeft(), rect.GetBottom());
    }
    else
        PopupMenu(&menu);
}

bool wdICMCalculator::exportTo(const wxString& path)
{
    // Hidden rows and empty fields are left out. Each remaining stack keeps its row number counted
    // from 1, so a gap between players is still visible in the rows passed on.
    std::vector<ICMCalcSnapshot::row> rows;
    for (int i = 0; i < kRows; ++i)
        if (stackEdits[i]->IsShown() && !stackEdits[i]->GetValue().empty())
            rows.push_back({i + 1, stackEdits[i]->GetValue()});
    if (ICMCalcSnapshot::write(path, ICMCalcSnapshot::build(rows)))
        return true;
    logMessage("ICM Calculator::save", "Could not write " + path);
    errMsg("The player stacks could not be written to " + path + ".");
    return false;
}

bool wdICMCalculator::importFrom(const wxString& path)
{
    std::vector<wxString> stacks;
    // The file is parsed before any field is touched, so an invalid one leaves the current stacks
    // and rows as they were.
    if (!ICMCalcSnapshot::parse(vnReadXML(path), path, stacks))
    {
        box("Invalid File", "ICM Calculator Import", wxOK | wxICON_WARNING, this);
        return false;
    }
    // Empties and hides all rows, then shows as many as the file has stacks, up to the number of
    // rows. The chip total counts visible rows and so follows the import, while the entrants in
    // the structure panel keep their value.
    for (int i = 0; i < kRows; ++i)
    {
        stackEdits[i]->SetValue(wxString());
        showRow(i, false);
    }
    for (size_t k = 0; k < stacks.size() && k < static_cast<size_t>(kRows); ++k)
    {
        stackEdits[k]->SetValue(stacks[k]);
        showRow(static_cast<int>(k), true);
    }
    updateChipTotal();
    Layout();
    return true;
}

void wdICMCalculator::menuExport(wxCommandEvent&)
{
    if (!m_ready)
        return;
    wxFileDialog dialog(this, "Choose File to Export", getPath(), "ICMSnapShot.xml",
                        "ICM Snapshot Files (*.xml)|*.xml", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    exportTo(dialog.GetPath());
}

void wdICMCalculator::menuImport(wxCommandEvent&)
{
    if (!m_ready)
        return;
    wxFileDialog dialog(this, "Choose File to Import", getPath(), "*.xml", "ICM Snapshot Files (*.xml)|*.xml",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    importFrom(dialog.GetPath());
}
