#pragma once

#include <functional>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/WindowFrame.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class vnButtonBar;
class vnHandFormatterCtrl;
class vnReportComboBoxHands;
class vnTextCtrl;
class wfHandDetailsPopulator;
class wxCommandEvent;

// The free-standing window that shows stored hands as text: a hand combo box, the
// formatted hand ("Hand History Viewer") and its raw text ("Hand History Text"), and a
// button that opens the loaded hands in the hand replayer. Opened with three parallel
// lists (site ids, hand numbers, game types); the caller keeps no reference, the window
// shows itself and lives until the user closes it. GUI thread only.
class wfHandDetails : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_REPLAY = 11852;

    wfHandDetails(const Array<int>& siteIds, const Array<wxString>& handNumbers, const Array<wxString>& gameTypes);
    ~wfHandDetails() override;

    // The loader's slots.
    void addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last);
    void addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> hands, bool last);

    // Shows the hand at this index of the received hands; outside the list nothing.
    void loadHand(int index);
    void postProcess() override;

    void cmbHand(wxCommandEvent& event);
    void btnReplayHands(wxCommandEvent& event);

    // The stored texts of these hands, read on the caller's thread, with their
    // tournament ids (-1 for a cash hand, 0 for a hand not found). The game types are
    // read as the loader reads them ("Cash", "tourney", "Tournament" in any case). An
    // empty list, and `tourneyIds` unchanged, without a connection.
    static Array<wxString> immediateHistoriesAndTids(Array<int> siteIds, Array<wxString> handNumbers,
                                                     Array<wxString> gameTypes, Array<int>& tourneyIds);

    // The text the raw page shows for a stored raw text: "\n" escapes become line
    // ends, then doubled backslashes single ones.
    static wxString rawDisplayText(const wxString& raw);

    // For tests: the window's parts.
    const Array<HandHistoryDatabase::hand_info>& getHands() const { return hands; }
    vnReportComboBoxHands* getHandCombo() const { return handCombo; }
    vnTextCtrl* getTextCtrl() const { return textCtrl; }
    vnHandFormatterCtrl* getFormatterCtrl() const { return formatterCtrl; }
    vnButtonBar* getButtonBar() const { return buttonBar; }
    bool isLoadComplete() const { return loadComplete; }

private:
    void addComboRow(const HandHistoryDatabase::hand_info& hand);

    SmartPointer<wfHandDetailsPopulator> populator;
    Array<HandHistoryDatabase::hand_info> hands;
    vnButtonBar* buttonBar = nullptr;
    vnTextCtrl* textCtrl = nullptr;
    vnReportComboBoxHands* handCombo = nullptr;
    vnHandFormatterCtrl* formatterCtrl = nullptr;
    SlotContainer slots;
    bool loadComplete = false;
};
