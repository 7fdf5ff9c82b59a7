#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Reports/rptReportBase.h"

class cbiReportOptions;
class vnQueryGraphPotPct;
class wxComboBox;

// The options of the post-flop bet-size ranges: "Min Hands:" and "Street:", saved under
// "GraphPostFlopRanges-" + the settings name at every change.
class rptGraphPostFlopRangesOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_COMBO = 10537;

    rptGraphPostFlopRangesOptions(wxWindow* parent, const wxString& settingsName, const wxString& gameWord);

    static int minHands(const wxString& settingsName);
    static void minHands(const wxString& settingsName, int value);
    static int street(const wxString& settingsName);
    static void street(const wxString& settingsName, int value);

    void cmbChanged(wxCommandEvent& event);

    wxString settingsName;
    wxString gameWord;
    Signal_2<int, int> changed;
    wxComboBox* minHandsCombo = nullptr;
    wxComboBox* streetCombo = nullptr;
};

// "Global Post Flop Ranges": the sizes of the raises (above) and bets (below) made on one
// street, in tenths of the pot, stacked by the made hand held, over every player of the
// database. Named "GraphPostFlopRanges-" + game word. GUI thread only.
class rptGraphPostFlopRanges : public rptReportBase
{
public:
    rptGraphPostFlopRanges(wxWindow* parent, int id, const wxString& gameWord);

    void createReports() override;
    bool allowPlayerSelection() const override { return false; }
    // The panel for the page's options area; the caller places it.
    rptGraphPostFlopRangesOptions* createOptionsControl(cbiReportOptions* parent);
    void settingsChanged(int minHands, int street);

    vnQueryGraphPotPct* createRaises(wxWindow* panel);
    vnQueryGraphPotPct* createBets(wxWindow* panel);
    vnQueryGraphPotPct* create(wxWindow* panel, const wxString* names, const wxString* filters, int bucketWidth);

    wxString gameWord;
    Array<vnQueryGraphPotPct*> graphs;
    rptGraphPostFlopRangesOptions* options = nullptr;
};
