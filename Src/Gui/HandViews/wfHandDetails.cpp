/*
 * Lays out the window, starts a loader on the thread pool and fills itself from the loader's two
 * signals as hands arrive. Each received hand is appended to the list and to the combo box
 * together, so a combo row is also the index of its hand. The first hand is shown as soon as it
 * comes, and a choice in the combo box goes through the same loadHand. Once a delivery carries the
 * last flag, later ones are ignored. The static immediateHistoriesAndTids stands apart: it queries
 * the database directly on the caller's thread and uses no window.
 */
#include "Gui/HandViews/wfHandDetails.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Core/ThreadPool.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/HandViews/vnHandFormatterCtrl.h"
#include "Gui/HandViews/wfHandDetailsPopulator.h"
#include "Gui/Replayer/wfHandReplayer.h"

namespace
{
// The same key serves for loading the window position in the constructor and saving it in
// postProcess; the two must stay equal.
const char* const kPositionKey = "HandDetails";
const int kComboId = 11851;
} // namespace

wxBEGIN_EVENT_TABLE(wfHandDetails, WindowFrame)
    EVT_COMBOBOX(wxID_ANY, wfHandDetails::cmbHand)
    EVT_BUTTON(wfHandDetails::ID_REPLAY, wfHandDetails::btnReplayHands)
wxEND_EVENT_TABLE()

wfHandDetails::wfHandDetails(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                             const Array<wxString>& gameTypes)
    : WindowFrame("Hand Details", true, false, nullptr, false)
{
    wxPanel* panel = new wxPanel(this, wxID_ANY);
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    buttonBar = new vnButtonBar(panel, wxID_ANY, "BBAR-HandDetails", true);
    buttonBar->rightAlignControls(true);
    handCombo = new vnReportComboBoxHands(buttonBar, kComboId, wxCB_READONLY | wxCB_DROPDOWN);
    buttonBar->addControlToEnd(handCombo);
    // The label follows the number of hands asked for, not those found: one site id gives "Replay
    // Hand", two or more give "Replay Hands".
    wxString label = "Replay Hand";
    if (siteIds.getCount() >= 2)
        label += "s";
    buttonBar->addControlToEnd(new wxButton(buttonBar, ID_REPLAY, label));

    wxPanel* viewer = new wxPanel(buttonBar, wxID_ANY);
    formatterCtrl = new vnHandFormatterCtrl(viewer, wxID_ANY);
    wxBoxSizer* viewerSizer = new wxBoxSizer(wxVERTICAL);
    viewerSizer->Add(formatterCtrl, 1, wxEXPAND);
    viewer->SetSizer(viewerSizer);
    buttonBar->addPage("Hand History Viewer", viewer);

    wxPanel* textPage = new wxPanel(buttonBar, wxID_ANY);
    textCtrl = new vnTextCtrl(textPage, wxID_ANY, wxEmptyString, wxTE_MULTILINE | wxTE_READONLY);
    wxBoxSizer* textSizer = new wxBoxSizer(wxVERTICAL);
    textSizer->Add(textCtrl, 1, wxEXPAND);
    textPage->SetSizer(textSizer);
    buttonBar->addPage("Hand History Text", textPage);

    buttonBar->loadSettings();
    buttonBar->show();
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(buttonBar, 1, wxEXPAND | wxALL, 10);
    panel->SetSizer(panelSizer);

    // The default size and place come first, so that a stored position, loaded next, has the final
    // word.
    SetSize(700, 500);
    Centre(wxBOTH);
    loadWindowPosition(kPositionKey);

    // The batch flag is set, so the loader uses both signals: single hands first, then batches.
    // Both are connected before the thread starts, because a delivery made earlier would find no
    // receiver.
    populator = new wfHandDetailsPopulator(siteIds, handNumbers, gameTypes, true);
    slots.addSlot(populator->sigHandHistoryInfo.connect(
        new Slot_2_MemFunc<wfHandDetails, const HandHistoryDatabase::hand_info&, bool>(
            &populator->sigHandHistoryInfo, this, &wfHandDetails::addHandInfo)));
    slots.addSlot(populator->sigHandHistoryInfoMultiple.connect(
        new Slot_2_MemFunc<wfHandDetails, Array<HandHistoryDatabase::hand_info>, bool>(
            &populator->sigHandHistoryInfoMultiple, this, &wfHandDetails::addHandInfoMultiple)));
    // The pool and the window each hold a share of the loader, so closing the window does not
    // destroy a loader that is still running.
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(populator));
    Show(true);
}

wfHandDetails::~wfHandDetails()
{
    // A loader may still have deliveries pending when the window closes. Disconnecting the slots
    // keeps them from calling into the destroyed window.
    slots.disconnectAll();
}

void wfHandDetails::addComboRow(const HandHistoryDatabase::hand_info& hand)
{
    handCombo->setHand(hand, nullptr);
    handCombo->adjustWidth(handCombo->GetCount() - 1);
}

// Only the very first hand is loaded here, so later arrivals do not pull the user away from the
// hand being read.
void wfHandDetails::addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last)
{
    if (loadComplete)
        return;
    hands.add(hand);
    addComboRow(hand);
    buttonBar->Layout();
    if (hands.getCount() == 1)
        loadHand(0);
    loadComplete = last;
}

// An empty batch is valid: the loader closes with one when its final hand was skipped or nothing
// was found. It adds no row and only sets loadComplete.
void wfHandDetails::addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> batch, bool last)
{
    if (loadComplete)
        return;
    // Taken before the loop, since afterwards the count no longer tells whether a hand was already
    // on show.
    const bool wasEmpty = hands.getCount() == 0;
    for (int i = 0; i < batch.getCount(); ++i)
    {
        hands.add(batch[i]);
        addComboRow(batch[i]);
    }
    buttonBar->Layout();
    if (wasEmpty && hands.getCount() > 0)
        loadHand(0);
    loadComplete = last;
}

// The first literal is a backslash followed by the letter n, two characters, not a line end. The
// stored text Seat 1\nSeat 2 thus shows as two lines. Replace works in place, so it is done on a
// copy.
wxString wfHandDetails::rawDisplayText(const wxString& raw)
{
    wxString text = raw;
    text.Replace("\\n", "\n");
    text.Replace("\\\\", "\\");
    return text;
}

// The raw page gets the stored text and the viewer the normalized one. The range check also covers
// the -1 that a combo box returns when nothing is selected.
void wfHandDetails::loadHand(int index)
{
    if (index < 0 || index >= hands.getCount())
        return;
    handCombo->SetSelection(index);
    const HandHistoryDatabase::hand_info& hand = hands[index];
    textCtrl->SetValue(rawDisplayText(hand.history_text));
    formatterCtrl->setHandHistoryInfo(hand.normalized_text, ConnectionManager::inst()->getActiveDatabase());
}

void wfHandDetails::postProcess()
{
    buttonBar->saveSettings();
    saveWindowPosition(kPositionKey);
}

void wfHandDetails::cmbHand(wxCommandEvent&)
{
    loadHand(handCombo->GetSelection());
}

// Replays the hands received so far, in their order, and not the list the window was opened with.
// A hand counts as a tournament hand when it has a tournament number.
void wfHandDetails::btnReplayHands(wxCommandEvent&)
{
    Array<int> siteIds;
    Array<wxString> handNumbers;
    Array<wxString> kinds;
    bool tourney = false;
    for (int i = 0; i < hands.getCount(); ++i)
    {
        siteIds.add(hands[i].site_id);
        handNumbers.add(hands[i].hand_number);
        kinds.add(hands[i].tourney_number.empty() ? wxString("Cash") : wxString("Tournament"));
        tourney = !hands[i].tourney_number.empty();
    }
    new wfHandReplayer(siteIds, handNumbers, kinds, tourney, Array<wfHandReplayer::ReplayOptions>());
}

Array<wxString> wfHandDetails::immediateHistoriesAndTids(Array<int> siteIds, Array<wxString> handNumbers,
                                                         Array<wxString> gameTypes, Array<int>& tourneyIds)
{
    Array<wxString> result;
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
    if (!connection)
        return result;
    const int count = handNumbers.getCount();
    // Both lists are filled up front with "not found" values, an empty text and id 0, so their
    // indexes match handNumbers even where a hand is skipped below.
    Array<int> ids;
    for (int i = 0; i < count; ++i)
    {
        result.add(wxString());
        ids.add(0);
    }
    for (int i = 0; i < count && i < siteIds.getCount() && i < gameTypes.getCount(); ++i)
    {
        // The game type as the loader reads it, so that "Tournament" hands are found too.
        const wxString family = wfHandDetailsPopulator::tableFamily(gameTypes[i]);
        if (family.empty())
            continue;
        const bool tourney = family == "tourney";
        // The table names are built from the family, which can only be "cash" or "tourney" here.
        // The tournament id is selected as a second column for the tourney tables only, so column
        // 1 must not be read for a cash hand.
        const wxString sql = wxString::Format(
            "SELECT h.history%s FROM %s_hand_histories h JOIN %s_hand_summary s ON s.id_hand = h.id_hand "
            "WHERE s.id_site = %d AND s.hand_no = E'%s' LIMIT 1",
            tourney ? ", s.id_tourney" : "", family, family, siteIds[i], vnxSqlSafe(handNumbers[i]));
        wxString queryError;
        SmartPointer<ResultSet> rows = connection->execute(sql, queryError, nullptr);
        if (!rows || !rows->next())
            continue;
        result[i] = rows->getString(0);
        // For the game types "Cash", "Tournament" and "Omaha", with the first two hands stored,
        // the ids become -1, the tournament's id and 0.
        ids[i] = tourney ? rows->getInt(1) : -1;
    }
    connection.release();
    tourneyIds = ids;
    return result;
}
