/*
 * Runs a small panel that shows either three lines of text or the range and model choices of one
 * player, starts equity evaluations and turns their result into a push, check or fold verdict. The
 * evaluation and the public setters don't touch the controls directly: they queue tagged command
 * events, and onMessage applies them in order on the GUI thread. A typical run goes from init
 * through startEvaluation to a queued start message, gauge updates, a queued done message, and
 * then a second activation that brings up the editor. m_activePlayer carries state between these
 * steps, with -1 meaning that no player has been shown yet. Callbacks given to the analysis share
 * a flag with the panel that tells them whether it still exists.
 */
#include "Gui/Icm/ICMPopEdit.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Icm/HoldemDescSelect.h"
#include "Gui/Icm/ICMResults.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "Gui/Ranges/wdHandRangeSelect.h"
#include "Icm/ICMAnalysis.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

namespace
{
// Tags that tell queued messages apart in onMessage. The hero tag is a prefix followed by the text
// to show; the others have to match the whole string, and any number travels in the event's int.
const wxString kHeroStr = "[PEHEROSTR]";
const wxString kEvalStarted = "[PEEVALSTARTED]";
const wxString kEvalDone = "[PEEVALDONE]";
const wxString kSetActivePlayer = "[PESETACTIVEPLAYER]";
const wxString kClose = "[PECLOSE]";

const wxColour kPushColour(0, 200, 40);
const wxColour kCheckColour(80, 80, 80);
const wxColour kFoldColour(200, 40, 0);

// The range percentage of a range-log text ("Raise/12.5%/10.0bb"): the number between the
// first "/" and the "%/" after it; 0 when there is none.
double logTextPct(const wxString& text)
{
    const int slash = text.Find('/');
    if (slash == wxNOT_FOUND)
        return 0;
    // For "Raise/12.5%/10.0bb" the first slash is at 5, so the rest is "12.5%/10.0bb"; "%/" is
    // found there at 4 and the left four characters give 12.5.
    const wxString rest = text.Mid(static_cast<size_t>(slash) + 1);
    const int end = rest.Find("%/");
    double pct = 0;
    // ToCDouble expects a point as the decimal separator whatever the user's locale, so "12.5"
    // reads the same everywhere.
    if (end == wxNOT_FOUND || !rest.Left(static_cast<size_t>(end)).ToCDouble(&pct))
        return 0;
    return pct;
}
} // namespace

// Queued messages arrive as button events under kMessageId, an id of their own, which keeps them
// apart from real clicks on the close and hero card buttons.
wxBEGIN_EVENT_TABLE(wdICMPopEdit, wxPanel)
    EVT_BUTTON(wdICMPopEdit::kMessageId, wdICMPopEdit::onMessage)
    EVT_BUTTON(wdICMPopEdit::kCloseButton, wdICMPopEdit::onClose)
    EVT_BUTTON(wdICMPopEdit::kHeroCardButton, wdICMPopEdit::onHeroCards)
    EVT_HYPERLINK(wdICMPopEdit::kResultsLink, wdICMPopEdit::onResultsLink)
    EVT_HYPERLINK(wdICMPopEdit::kModelLink, wdICMPopEdit::onModelLink)
    EVT_HYPERLINK(wdICMPopEdit::kRangeLink, wdICMPopEdit::onRangeLink)
    EVT_COMBOBOX(wdICMPopEdit::kModelList, wdICMPopEdit::onModelList)
    EVT_CLOSE(wdICMPopEdit::onCloseWindow)
    EVT_ERASE_BACKGROUND(wdICMPopEdit::onErase)
wxEND_EVENT_TABLE()

wdICMPopEdit::wdICMPopEdit(wxWindow* parent, ICMPopEditOwner* owner)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_SIMPLE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE | wxTAB_TRAVERSAL)
    , m_owner(owner)
    , m_alive(std::make_shared<std::atomic<bool>>(true))
{
    Hide();
    SetWindowVariant(wxWINDOW_VARIANT_SMALL);

    for (int i = 0; i < 3; ++i)
        m_lines[i] = new wxStaticText(this, wxID_ANY, wxString::Format("Line%d", i), wxDefaultPosition,
                                      wxSize(184, 16), wxST_NO_AUTORESIZE);
    m_rangeLink = new vnHyperlinkCtrl(this, kRangeLink, "Range:", wxString());
    m_rangeList = new vnComboBox(this, kRangeList);
    m_rangeList->SetMinSize(wxSize(150, -1));
    m_modelLink = new vnHyperlinkCtrl(this, kModelLink, "Model:", wxString());
    m_modelList = new vnComboBox(this, kModelList);
    m_modelList->SetMinSize(wxSize(150, -1));
    fillModelList();
    m_heroButton = new wxButton(this, kHeroCardButton, "QsQh", wxDefaultPosition, wxSize(40, -1));
    m_suggestionCaption = new wxStaticText(this, wxID_ANY, "P/F Suggestion:");
    m_suggestion = new wxStaticText(this, wxID_ANY, "CHECK");
    m_resultsLink = new vnHyperlinkCtrl(this, kResultsLink, "Results", wxString());
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_closeButton = new vnImageButton(this, kCloseButton, BitmapManager::inst().getBitmap("Icons/mini_cross.png"));
    m_closeButton->setAcceptFocus(false);

    m_column = new wxBoxSizer(wxVERTICAL);
    for (wxStaticText* line : m_lines)
        m_column->Add(line, 0);
    m_editor = new wxBoxSizer(wxVERTICAL);
    m_editor->AddSpacer(1);
    auto* grid = new wxFlexGridSizer(2, 1, 0);
    grid->AddGrowableCol(1);
    grid->Add(m_rangeLink, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_rangeList, 1, wxEXPAND);
    grid->Add(m_modelLink, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_modelList, 1, wxEXPAND);
    m_editor->Add(grid, 0, wxEXPAND);
    m_column->Add(m_editor, 0, wxEXPAND);
    m_actionRow = new wxBoxSizer(wxHORIZONTAL);
    m_actionRow->Add(m_heroButton, 1, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    m_actionRow->Add(m_suggestionCaption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    m_actionRow->Add(m_suggestion, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    m_actionRow->Add(m_resultsLink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_column->Add(m_actionRow, 0, wxEXPAND);
    m_topRow = new wxBoxSizer(wxHORIZONTAL);
    m_topRow->Add(m_column, 1, wxEXPAND);
    // The close button is in no sizer, so this spacer reserves its width and keeps the column from
    // running underneath it.
    m_topRow->AddSpacer(m_closeButton->GetSize().GetWidth());
    SetSizer(m_topRow);
    Fit();
    // The width comes from Fit, but the height is fixed, so the panel doesn't change size when it
    // switches between the text lines and the editor.
    SetSize(GetSize().GetWidth(), kHeight);
    placeByHand();

    if (!m_owner)
        return;
    // The evaluation reports from its own thread: everything it says is queued here, and
    // nothing reaches this panel once it is gone.
    ICMAnalysis& analysis = m_owner->icmAnalysis();
    // The callbacks hold their own reference to the flag, so they can still read it after the
    // panel's members are destroyed. They must test it before using `this`.
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    analysis.setHeroText = [this, alive](int line, const wxString& text) {
        if (alive->load())
            setHeroText(line, text);
    };
    analysis.evalDone = [this, alive] {
        if (alive->load())
            evalDone();
    };
    // Errors can still come in after the panel is gone; they then go to the log only.
    analysis.prizes().setErrorDisplay([this, alive](const wxString& message) {
        if (alive->load())
            errMessage(message);
        else
            logMessage("ICM err:", message);
    });
}

wdICMPopEdit::~wdICMPopEdit()
{
    // Has to happen before the members go, since the callbacks stored in the analysis are not
    // removed here and may be called later.
    m_alive->store(false);
}

// ---- Queued messages ------------------------------------------------------------------

void wdICMPopEdit::post(const wxString& text, int number)
{
    // wxQueueEvent takes ownership, so the event must be on the heap and must not be used or
    // deleted after it is queued.
    auto* event = new wxCommandEvent(wxEVT_BUTTON, kMessageId);
    event->SetString(wxString(text.wc_str())); // a copy of its own for the GUI thread
    event->SetInt(number);
    wxQueueEvent(this, event);
}

// Only queues the change: m_activePlayer still holds the old player when this returns, and
// _setActivePlayer updates it once the message is handled.
void wdICMPopEdit::setActivePlayer(int player)
{
    post(kSetActivePlayer, player);
}

void wdICMPopEdit::setHeroText(int line, const wxString& text)
{
    post(kHeroStr + text, line);
}

void wdICMPopEdit::evalStarted()
{
    post(kEvalStarted, 0);
}

void wdICMPopEdit::evalDone()
{
    post(kEvalDone, 0);
}

void wdICMPopEdit::errMessage(const wxString& text)
{
    // Window calls belong to the GUI thread, so an error reported from another thread leaves the
    // hiding to close(), which the queued close message runs.
    if (wxThread::IsMain())
        Hide();
    logMessage("ICM err:", text);
    wxMessageBoxVN3(text, "ICM Error", wxOK | wxICON_ERROR, GetParent(), false, 0, 0, wxString(), wxString(),
                    wxString(), wxString());
    post(kClose, 0);
}

void wdICMPopEdit::onMessage(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    wxString rest;
    // StartsWith also puts the text behind the tag into `rest`, which becomes the label.
    if (text.StartsWith(kHeroStr, &rest))
    {
        const int line = event.GetInt();
        if (line >= 0 && line < 3)
        {
            m_lines[line]->SetLabel(rest);
            m_lines[line]->Refresh();
        }
    }
    else if (text == kEvalDone)
        _evalDone();
    else if (text == kEvalStarted)
    {
        // Set here rather than in startEvaluation, so it changes on the GUI thread only. close()
        // reads it to decide whether there is a run to cancel.
        m_evaluating = true;
        showActionRow(false);
        m_gauge->Enable();
        m_gauge->Show();
        m_resultsLink->Disable();
        Refresh();
    }
    else if (text == kSetActivePlayer)
        _setActivePlayer(event.GetInt());
    else if (text == kClose)
        close();
}

// ---- Calls of the owner and the results window ----------------------------------------

void wdICMPopEdit::init(wxWindow*, const wxPoint&, int player)
{
    // On a first opening the text lines are shown and an evaluation is started if one is needed
    // and none is running. The activation is queued ahead of the start message, so the two are
    // handled in that order.
    const bool idle = m_activePlayer == -1;
    setActivePlayer(player);
    if (idle && m_owner && m_owner->icmAnalysis().needsEvaluation.load() && !m_owner->icmAnalysis().isEvaluating())
    {
        m_suggestion->SetLabel("...");
        startEvaluation(false, wxString());
    }
    Show();
    Raise();
}

void wdICMPopEdit::setGauge(int value)
{
    // Values outside the gauge's range of 0 to 100 are clamped, so 120 shows as 100. Update
    // repaints at once instead of waiting for the next paint event.
    m_gauge->SetValue(std::clamp(value, 0, 100));
    m_gauge->Refresh();
    m_gauge->Update();
}

void wdICMPopEdit::reset()
{
    // Makes the next init count as a first opening again, with the text lines instead of the
    // editor.
    m_activePlayer = -1;
}

bool wdICMPopEdit::isEditorShown() const
{
    return m_column->IsShown(m_editor);
}

// ---- Handling on the GUI thread -------------------------------------------------------

bool wdICMPopEdit::validPlayer(int player)
{
    // Also covers the missing owner, so handlers that pass this test may use m_owner without a
    // check of their own.
    return m_owner && player >= 0 && player < m_owner->icmAnalysis().players().getCount();
}

void wdICMPopEdit::fillModelList()
{
    m_modelList->Clear();
    if (wdICMOppModel::g_inst)
    {
        const Array<wxString> names = wdICMOppModel::g_inst->getModelNames();
        for (int i = 0; i < names.getCount(); ++i)
            m_modelList->Append(names[i]);
    }
    // The override entry is added even without a model store, so a list with just one entry means
    // that no store models were loaded. _setActivePlayer relies on this to fill the list later.
    m_modelList->Append(ICMAnalysis::kOverride);
    m_modelList->SetValue(wdICMOppModel::m_strDefaultModel);
}

void wdICMPopEdit::showActionRow(bool show)
{
    m_heroButton->Show(show);
    m_suggestionCaption->Show(show);
    m_suggestion->Show(show);
    m_resultsLink->Show(show);
}

// Positions the two controls that no sizer manages, so it has to run again after each size change.
// With a client area of 200 by 60 the gauge lands at 2, 44 and is 194 wide and 12 high, which
// leaves 4 pixels below it.
void wdICMPopEdit::placeByHand()
{
    const wxSize size = GetClientSize();
    m_gauge->SetSize(2, size.GetHeight() - 16, size.GetWidth() - 6, 12);
    m_closeButton->Move(size.GetWidth() - m_closeButton->GetSize().GetWidth() - 4, 0);
    m_closeButton->Raise();
}

void wdICMPopEdit::_setActivePlayer(int player)
{
    // The old value decides what is shown. Opening on player 3 from -1 shows the text lines; when
    // the evaluation is done, _evalDone activates player 3 again, the old value is now 3, and the
    // editor appears if that player has range log entries.
    const int previous = m_activePlayer;
    m_activePlayer = player;
    // Holds back painting while the controls are swapped. Each path has to reach the Thaw at the
    // end, so don't add an early return in between.
    Freeze();

    m_rangeList->Clear();
    bool wanted = false;
    if (previous != -1 && validPlayer(player))
    {
        const Array<wdICMOppModel::range_log>& log = m_owner->icmAnalysis().getRangeLog(player);
        for (int i = 0; i < log.getCount(); ++i)
            m_rangeList->Append(getRangeLogString(log[i]));
        if (log.getCount() > 0)
            m_rangeList->SetSelection(0);
        wanted = log.getCount() > 0;
    }

    for (wxWindow* control : std::initializer_list<wxWindow*>{m_rangeLink, m_modelLink, m_rangeList, m_modelList})
    {
        control->Enable(wanted);
        control->Show(wanted);
    }
    if (wanted)
    {
        // The store may have come up after this panel.
        if (m_modelList->GetCount() <= 1 && wdICMOppModel::g_inst)
            fillModelList();
        m_modelList->SetValue(m_owner->icmAnalysis().getOppModelString(player));
    }
    for (wxStaticText* line : m_lines)
        line->Show(!wanted);
    // Shows or hides the editor sizer with its nested grid; isEditorShown reads its answer from
    // this state.
    m_column->Show(m_editor, wanted, true);
    m_actionRow->Layout();
    m_topRow->Layout();

    if (previous == -1 && m_owner && m_owner->icmAnalysis().needsEvaluation.load())
    {
        setHeroText(1, "Calculating");
        setHeroText(2, "Please Wait");
        m_gauge->Enable();
    }

    SetSize(GetSize().GetWidth(), kHeight);
    placeByHand();
    Refresh();
    Thaw();
}

void wdICMPopEdit::_evalDone()
{
    showActionRow(true);
    m_gauge->Disable();
    m_gauge->Hide();
    if (m_owner)
    {
        ICMAnalysis& analysis = m_owner->icmAnalysis();
        m_heroButton->SetLabel(analysis.getHeroCards(true, true));
        // The verdict is the hero's: the player to act at the spot.
        const int p = analysis.getActivePlayerIdx();
        // Push needs a lead over fold greater than the required difference. With push 12.4, fold
        // 12.1 and 0.2 required, 0.3 is enough; with 0.5 required it is not, and the verdict is
        // CHECK if the player can check, otherwise FOLD. An exact tie with the requirement does
        // not push.
        const double d = analysis.icmgetResultPush(p) - analysis.icmgetResultFold(p);
        if (d > analysis.icmGetReqDiff())
        {
            m_suggestion->SetForegroundColour(kPushColour);
            m_suggestion->SetLabel("PUSH");
        }
        else if (p >= 0 && analysis.icmPlayerCanCheck(p, -1))
        {
            m_suggestion->SetForegroundColour(kCheckColour);
            m_suggestion->SetLabel("CHECK");
        }
        else
        {
            m_suggestion->SetForegroundColour(kFoldColour);
            m_suggestion->SetLabel("FOLD");
        }
    }
    m_resultsLink->Enable();
    m_actionRow->Layout();
    // Activating the same player again reloads the range log and model after the run. After a
    // cancelled run m_activePlayer is -1 and nothing is queued.
    if (m_activePlayer != -1)
        setActivePlayer(m_activePlayer);
    m_evaluating = false;
    Refresh();
}

// Returns false without touching anything when there is no owner or a run is already going;
// otherwise the result is that of icmCalculate. An empty heroHand is what init passes on a first
// opening.
bool wdICMPopEdit::startEvaluation(bool showWindow, const wxString& heroHand)
{
    if (!m_owner)
        return false;
    ICMAnalysis& analysis = m_owner->icmAnalysis();
    if (analysis.isEvaluating())
        return false;
    wdICMEvalResults* results = m_owner->icmResults();
    // The progress goes to the results window and to this panel's gauge.
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    analysis.setGauge = [this, alive, results](int percent) {
        if (results)
            results->setGauge(percent);
        // CallAfter moves the gauge update to the GUI thread, since the progress callback may run
        // on the evaluation's thread.
        if (alive->load())
            CallAfter([this, percent] { setGauge(percent); });
    };
    if (results)
        results->init();
    // Queued before the calculation starts, so the start message comes ahead of the done message
    // of the same run. The other way round, the panel would be left in its evaluating state.
    evalStarted();
    return analysis.icmCalculate(showWindow, true, false, &analysis.snapshot, heroHand);
}

void wdICMPopEdit::close()
{
    // Both the results window's flag and the analysis's own flag are raised. Dropping the active
    // player keeps _evalDone from activating it again and makes the next init a first opening;
    // without a run in progress the player is kept.
    if (m_evaluating && m_owner)
    {
        if (wdICMEvalResults* results = m_owner->icmResults())
        {
            results->cancelFlag = true;
            results->clear();
        }
        m_owner->icmAnalysis().cancel.store(true);
        m_activePlayer = -1;
    }
    Hide();
    if (!m_owner)
        return;
    m_owner->shutdownICM();
    m_owner->setIconButtons(true);
}

void wdICMPopEdit::onClose(wxCommandEvent&)
{
    close();
}

// Hides the panel without destroying it, and unlike close() neither cancels a run nor informs the
// owner.
void wdICMPopEdit::onCloseWindow(wxCloseEvent&)
{
    Hide();
}

void wdICMPopEdit::onErase(wxEraseEvent& event)
{
    wxDC* dc = event.GetDC();
    if (!dc)
        return;
    dc->SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_DESKTOP)));
    dc->Clear();
}

void wdICMPopEdit::onResultsLink(wxHyperlinkEvent&)
{
    if (!m_owner)
        return;
    m_resultsLink->Disable();
    ICMAnalysis& analysis = m_owner->icmAnalysis();
    wdICMEvalResults* results = m_owner->icmResults();
    // Has to be read before the window is shown. Only a click that opens the window can start a
    // run; a click with it already open just brings it to the front.
    const bool wasHidden = results && !results->isResultsShown();
    if (results)
    {
        results->showCentred();
        results->Raise();
    }
    if (wasHidden && !analysis.isEvaluating() && analysis.needsEvaluation.load())
        startEvaluation(true, analysis.heroOverride);
    m_resultsLink->Enable();
}

void wdICMPopEdit::onModelLink(wxHyperlinkEvent&)
{
    if (!validPlayer(m_activePlayer))
        return;
    const int selected = m_modelList->GetSelection();
    wxString name = selected >= 0 ? m_modelList->GetString(static_cast<unsigned>(selected)) : wxString();
    // The override entry is not a name from the store, so the default model is loaded in its
    // place, as it is when nothing is selected.
    if (name.empty() || name == ICMAnalysis::kOverride)
        name = wdICMOppModel::m_strDefaultModel;
    m_owner->icmAnalysis().loadICMModel(m_owner->icmWindow(), name, m_activePlayer);
}

void wdICMPopEdit::onModelList(wxCommandEvent&)
{
    if (!validPlayer(m_activePlayer))
        return;
    const int selected = m_modelList->GetSelection();
    if (selected < 0)
        return;
    const wxString name = m_modelList->GetString(static_cast<unsigned>(selected));
    ICMAnalysis* analysis = &m_owner->icmAnalysis();
    const int player = m_activePlayer;
    // The change is handed to changePlayers instead of being made directly. The lambda has its own
    // copies of the player and name, so it doesn't depend on what the panel shows when it runs.
    analysis->changePlayers([analysis, player, name] { analysis->setOppModel(player, name); });
    if (!analysis->isEvaluating())
        startEvaluation(false, analysis->heroOverride);
}

void wdICMPopEdit::onRangeLink(wxHyperlinkEvent&)
{
    if (!validPlayer(m_activePlayer))
        return;
    ICMAnalysis* analysis = &m_owner->icmAnalysis();
    const int player = m_activePlayer;
    const wxString logText = m_rangeList->GetValue();
    const double pct = logTextPct(logText);
    // A negative method means the player has none set; the default one is then used both for the
    // dialog and for the comparison after it.
    int method = analysis->getRangeMethod(player);
    if (method < 0)
        method = RangeModelManager::g_inst.getDefaultIndex();

    wdHandRangeSelect dialog(m_owner->icmWindow(), method, pct, 0, false, false, false, 0, false);
    if (!dialog.isValid() || dialog.ShowModal() != wxID_OK)
        return;
    const double chosenPct = dialog.getRangePct();
    const int chosenMethod = dialog.getMethod();
    // The tolerance absorbs rounding in the percentage read back from text: 12.5 against 12.5004
    // with the same method counts as unchanged and starts no run, while 13.0 or another method
    // does.
    if (std::fabs(chosenPct - pct) <= 0.001 && chosenMethod == method)
        return;

    m_modelList->SetValue(ICMAnalysis::kOverride);
    // A hand-picked range takes the player off the named model, so the override is set along with
    // the method and percentage. logText is the text of the entry that was shown when the dialog
    // opened and tells icmSetRangeLog which one to change.
    analysis->changePlayers([analysis, player, chosenMethod, logText, chosenPct] {
        analysis->setOppModel(player, ICMAnalysis::kOverride);
        analysis->setRangeModel(player, chosenMethod);
        analysis->icmSetRangeLog(player, logText, chosenPct);
    });
    Refresh();
    // Queues a refill of the range list from the changed log.
    setActivePlayer(player);
    startEvaluation(false, analysis->heroOverride);
}

void wdICMPopEdit::onHeroCards(wxCommandEvent&)
{
    if (!m_owner)
        return;
    wdHoldemDescSelect selector(this);
    selector.SetWindowStyle(selector.GetWindowStyle() & ~wxCAPTION);
    const int display = wxDisplay::GetFromWindow(m_heroButton);
    // A button that is on no display gives wxNOT_FOUND, and the first display is used instead.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    selector.Move(vnRangeButton::placeDialog(area, ClientToScreen(m_heroButton->GetPosition()),
                                             m_heroButton->GetSize(), selector.GetSize()));
    selector.setToggle(m_heroButton->GetLabel());
    if (selector.ShowModal() != wxID_OK)
        return;
    ICMAnalysis& analysis = m_owner->icmAnalysis();
    const wxString chosen = selector.getSelection();
    // Checked after the dialog closes, because a run may have begun while it was open. Picking the
    // hand already shown starts nothing.
    if (analysis.isEvaluating() || chosen.empty() || chosen == analysis.getHeroCards(true, true))
        return;
    m_owner->icmWindow()->Refresh();
    startEvaluation(false, chosen);
}
