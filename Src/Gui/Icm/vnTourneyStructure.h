#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"

#include <wx/panel.h>

#include <memory>

class vnLabelTextCtrl;
class wxFlexGridSizer;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;

// The numbers of one tournament structure: entrants, starting chips, buy-in, fee, bounty and a
// prize table of at most 20 rows, each reading prize x count. A prize containing "%" is a
// percentage of the prize pool, any other a money amount (possibly led by a currency sign).
// Consecutive identical prizes show as one row with the length of the run as its count.
class vnTourneyStructure : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_ENTRANTS = 10455,
        ID_STARTING_CHIPS = 10456,
        ID_BUYIN = 10457,
        ID_FEE = 10458,
        ID_BOUNTY = 10459,
    };
    static constexpr int kPrizeRows = 20;

    vnTourneyStructure(wxWindow* parent, wxWindowID id, const Array<wxString>& prizes, double buyin, double fee,
                       double bounty);
    ~vnTourneyStructure() override;

    // Emitted with the id of the field the user changed: Entrants, Starting Chips, Buy-In or Fee.
    Signal_1<int> editSignal;

    int getEntrants() const;
    double getStartingChips() const;
    double getBuyin() const;
    double getBounty() const;
    wxString getBuyinStr() const;
    wxString getFeeStr() const;
    wxString getBountyStr() const;
    wxString getPrizeStr(int row) const;
    int getNumPrizeEdits() const;

    // The setters change texts without text events.
    void setEntrants(int entrants);
    void setStartingChips(int chips);
    void setStartingChips(double chips);
    void setBuyin(double value);
    void setFee(double value);
    void setBounty(double value);
    void setPrizeMsg(const wxString& text);
    void setVisualPrizeRows(int rows) { visualPrizeRows = rows; }
    int getVisualPrizeRows() const { return visualPrizeRows; }

    void enableControls(bool enable, bool showRows);
    void fillPrizes(const Array<wxString>& prizes, bool showEmpty);
    void resizePrizeArea(int rows);
    // Fills rows first..end-1 from the prize list; the number of rows that got a prize.
    int fillPrizeFlexGrid(wxFlexGridSizer* grid, int first, int end, Array<wxString> prizes, bool showEmpty);
    // Fills every control from a rule entry; `prizes` receives the entry's prize list.
    void fillFromXML(const wxString& entry, Array<wxString>& prizes);

    static double getPrizeAsDouble(const wxString& prize);
    // The expanded prize list in percent of the pool (`money`: the rows hold money amounts).
    // False, with `prizes` unchanged, when money rows meet a pool below 0.001.
    bool getPrizesPct(Array<double>& prizes, bool money) const;
    bool getPrizesMoney(Array<double>& prizes, bool money) const;

    std::unique_ptr<vnLabelTextCtrl> entrantsCtrl;
    std::unique_ptr<vnLabelTextCtrl> startingChipsCtrl;
    std::unique_ptr<vnLabelTextCtrl> buyInCtrl;
    std::unique_ptr<vnLabelTextCtrl> feeCtrl;
    std::unique_ptr<vnLabelTextCtrl> bountyCtrl;
    wxScrolledWindow* prizeArea = nullptr;
    wxFlexGridSizer* prizeGrid = nullptr;
    wxStaticText* placeLabels[kPrizeRows] = {};
    wxTextCtrl* prizeEdits[kPrizeRows] = {};
    wxStaticText* timesLabels[kPrizeRows] = {};
    wxTextCtrl* countEdits[kPrizeRows] = {};
    wxStaticText* prizeMessage = nullptr;

private:
    void edit(wxCommandEvent& event);
    void setText(vnLabelTextCtrl* ctrl, const wxString& text);

    int visualPrizeRows = 0;
};
