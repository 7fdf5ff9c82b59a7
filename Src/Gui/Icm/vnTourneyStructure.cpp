/*
 * Shows one tournament structure in editable fields and turns its prize table back into a flat
 * list of prizes. The texts in the controls are the state: getters parse them at the time of the
 * call, and setters write them without raising text events. The constructor, fillPrizes and
 * fillFromXML all go through fillPrizeFlexGrid, which creates the table's cells on the
 * constructor's call and rewrites the same cells afterwards. getPrizesPct and getPrizesMoney read
 * those cells and use buy-in times entrants as the prize pool.
 */
#include "Gui/Icm/vnTourneyStructure.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/vnLabelTextCtrl.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/wupdlock.h>

#include <vector>

// Bounty and the prize cells have no entry here, so typing in them does not emit editSignal.
wxBEGIN_EVENT_TABLE(vnTourneyStructure, wxPanel)
    EVT_TEXT(vnTourneyStructure::ID_ENTRANTS, vnTourneyStructure::edit)
    EVT_TEXT(vnTourneyStructure::ID_STARTING_CHIPS, vnTourneyStructure::edit)
    EVT_TEXT(vnTourneyStructure::ID_BUYIN, vnTourneyStructure::edit)
    EVT_TEXT(vnTourneyStructure::ID_FEE, vnTourneyStructure::edit)
wxEND_EVENT_TABLE()

namespace
{
// Amounts up to 0.001 give an empty text, so an unset buy-in, fee or bounty starts as a blank
// field instead of 0.00.
wxString moneyText(double value) { return value > 0.001 ? wxString::Format("%.2f", value) : wxString(); }

// Works on its own copy of the text and removes every occurrence, so the field being read stays as
// the user typed it.
wxString without(wxString text, const wxString& what)
{
    text.Replace(what, wxString());
    return text;
}
} // namespace

vnTourneyStructure::vnTourneyStructure(wxWindow* parent, wxWindowID id, const Array<wxString>& prizes, double buyin,
                                       double fee, double bounty)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    entrantsCtrl = std::make_unique<vnLabelTextCtrl>(this, ID_ENTRANTS, "Entrants", 80, 5);
    startingChipsCtrl = std::make_unique<vnLabelTextCtrl>(this, ID_STARTING_CHIPS, "Starting Chips", 80, 12);
    buyInCtrl = std::make_unique<vnLabelTextCtrl>(this, ID_BUYIN, "Buy-In", 60, 10);
    buyInCtrl->setTxtMinSize(wxSize(50, -1));
    feeCtrl = std::make_unique<vnLabelTextCtrl>(this, ID_FEE, "Fee", 40, 7);
    feeCtrl->setTxtMinSize(wxSize(45, -1));
    bountyCtrl = std::make_unique<vnLabelTextCtrl>(this, ID_BOUNTY, "Bounty", 40, 7);
    bountyCtrl->setTxtMinSize(wxSize(45, -1));
    buyInCtrl->textCtrl->ChangeValue(moneyText(buyin));
    feeCtrl->textCtrl->ChangeValue(moneyText(fee));
    bountyCtrl->textCtrl->ChangeValue(moneyText(bounty));

    // The prize cells become children of this scrolled window, while the message line below it
    // belongs to the panel and does not scroll with them.
    prizeArea = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(300, 110), wxVSCROLL);
    prizeGrid = new wxFlexGridSizer(kPrizeRows, 4, 1, 1);
    prizeMessage = new wxStaticText(this, wxID_ANY, wxString());

    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, "Tourney Info");
    auto* counts = new wxBoxSizer(wxVERTICAL);
    counts->Add(entrantsCtrl->sizer, 0, wxALL, 2);
    counts->Add(startingChipsCtrl->sizer, 0, wxALL, 2);
    info->Add(counts, 0, wxALL, 2);
    auto* optional = new wxStaticBoxSizer(wxHORIZONTAL, this, "Optional");
    optional->Add(buyInCtrl->sizer, 0, wxALL, 2);
    optional->Add(feeCtrl->sizer, 0, wxALL, 2);
    optional->Add(bountyCtrl->sizer, 0, wxALL, 2);
    info->Add(optional, 0, wxALL, 2);
    auto* pool = new wxStaticBoxSizer(wxVERTICAL, this, "Prize Pool");
    pool->Add(prizeArea, 1, wxEXPAND | wxALL, 2);
    pool->Add(prizeMessage, 0, wxALL, 2);
    info->Add(pool, 1, wxEXPAND | wxALL, 2);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(info, 1, wxEXPAND | wxALL, 2);
    SetSizer(top);

    // This first call must cover all kPrizeRows rows: it creates the cells that enableControls and
    // the two prize list getters use without a null check. It needs prizeArea and prizeGrid to
    // exist already.
    visualPrizeRows = fillPrizeFlexGrid(prizeGrid, 0, kPrizeRows, prizes, false);
    SetSize(310, 110);
    Layout();
}

// The labelled fields' controls are the panel's children; only their holders go here.
vnTourneyStructure::~vnTourneyStructure() = default;

// Passes on just the control's id; a listener reads the new text through the getters.
void vnTourneyStructure::edit(wxCommandEvent& event) { editSignal.emit(event.GetId()); }

int vnTourneyStructure::getEntrants() const { return wxGetAsInt(entrantsCtrl->textCtrl->GetValue(), 10, 0); }

double vnTourneyStructure::getStartingChips() const { return wxGetAsDouble(startingChipsCtrl->textCtrl->GetValue(), 0); }

// A dollar sign is removed before parsing, so "$10.50" reads as 10.5.
double vnTourneyStructure::getBuyin() const { return wxGetAsDouble(without(buyInCtrl->textCtrl->GetValue(), "$"), 0); }

double vnTourneyStructure::getBounty() const
{
    return wxGetAsDouble(without(bountyCtrl->textCtrl->GetValue(), "$"), 0);
}

wxString vnTourneyStructure::getBuyinStr() const { return buyInCtrl->textCtrl->GetValue(); }
wxString vnTourneyStructure::getFeeStr() const { return feeCtrl->textCtrl->GetValue(); }
wxString vnTourneyStructure::getBountyStr() const { return bountyCtrl->textCtrl->GetValue(); }

// A row outside the table gives an empty string, so callers may probe without checking the range
// first.
wxString vnTourneyStructure::getPrizeStr(int row) const
{
    return row >= 0 && row < kPrizeRows && prizeEdits[row] ? prizeEdits[row]->GetValue() : wxString();
}

// Counts rows by the cell's own visibility flag, so the result does not depend on whether the
// panel itself is on screen.
int vnTourneyStructure::getNumPrizeEdits() const
{
    int shown = 0;
    for (wxTextCtrl* edit : prizeEdits)
        if (edit && edit->IsShown())
            ++shown;
    return shown;
}

// ChangeValue raises no text event, so a value set by the program does not come back through edit
// as if the user had typed it.
void vnTourneyStructure::setText(vnLabelTextCtrl* ctrl, const wxString& text)
{
    ctrl->textCtrl->ChangeValue(text);
    ctrl->textCtrl->Refresh();
}

void vnTourneyStructure::setEntrants(int entrants) { setText(entrantsCtrl.get(), wxString::Format("%d", entrants)); }

void vnTourneyStructure::setStartingChips(int chips)
{
    setText(startingChipsCtrl.get(), chips >= 1 ? wxString::Format("%d", chips) : wxString());
}

// The fraction is cut off, not rounded: 1500.9 shows as 1500. Update repaints the field at once
// instead of waiting for the next paint event.
void vnTourneyStructure::setStartingChips(double chips)
{
    setText(startingChipsCtrl.get(), chips > 0.001 ? wxString::Format("%d", static_cast<int>(chips)) : wxString());
    startingChipsCtrl->textCtrl->Update();
}

// Unlike the constructor's moneyText, these three write a zero as 0.00.
void vnTourneyStructure::setBuyin(double value) { setText(buyInCtrl.get(), wxString::Format("%.2f", value)); }
void vnTourneyStructure::setFee(double value) { setText(feeCtrl.get(), wxString::Format("%.2f", value)); }
void vnTourneyStructure::setBounty(double value) { setText(bountyCtrl.get(), wxString::Format("%.2f", value)); }

void vnTourneyStructure::setPrizeMsg(const wxString&)
{
    // The message line stays empty: the structure's name already shows in its chooser.
    prizeMessage->SetLabel(wxString());
}

// Works on the first visualPrizeRows rows and leaves later ones as they are. With showRows the
// cells and labels are also shown or hidden along with the enabling; without it the visibility
// stays unchanged. The loop also checks kPrizeRows because setVisualPrizeRows accepts any number.
void vnTourneyStructure::enableControls(bool enable, bool showRows)
{
    if (visualPrizeRows < 1)
        return;
    for (int row = 0; row < visualPrizeRows && row < kPrizeRows; ++row)
    {
        prizeEdits[row]->Enable(enable);
        countEdits[row]->Enable(enable);
        if (showRows)
        {
            prizeEdits[row]->Show(enable);
            countEdits[row]->Show(enable);
            timesLabels[row]->Show(enable);
            placeLabels[row]->Show(enable);
        }
    }
}

// The number of rows that received a prize is stored, since enableControls takes its range from
// it.
void vnTourneyStructure::fillPrizes(const Array<wxString>& prizes, bool showEmpty)
{
    visualPrizeRows = fillPrizeFlexGrid(prizeGrid, 0, kPrizeRows, prizes, showEmpty);
    resizePrizeArea(visualPrizeRows);
}

// The row count has no influence: the scrolled area is laid out first, then the panel around it.
void vnTourneyStructure::resizePrizeArea(int)
{
    prizeArea->Layout();
    Layout();
}

// First joins equal neighbours into groups, then writes one group per row. Groups that do not fit
// before the end row are left out and not counted in the result. A row whose cells exist is
// rewritten in place; otherwise its four controls are created and added to the grid in column
// order.
int vnTourneyStructure::fillPrizeFlexGrid(wxFlexGridSizer* grid, int first, int end, Array<wxString> prizes,
                                          bool showEmpty)
{
    // Holds back repainting until the method returns, so the many small changes to the rows do not
    // flicker.
    wxWindowUpdateLocker freeze(this);

    struct Group
    {
        wxString prize;
        int count;
    };
    std::vector<Group> groups;
    // Comparison is by text and only with the previous prize, because the order stands for the
    // finishing places. The list 50, 30, 10, 10, 50 gives four groups with counts 1, 1, 2, 1, and
    // "10" next to "10.00" stays apart.
    for (const wxString& prize : prizes)
    {
        if (!groups.empty() && groups.back().prize == prize)
            ++groups.back().count;
        else
            groups.push_back({prize, 1});
    }

    int filled = 0;
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetCharIncludes("0123456789.%");
    for (int row = std::max(first, 0); row < end && row < kPrizeRows; ++row)
    {
        wxString shown;
        int count = 0;
        if (row < static_cast<int>(groups.size()))
        {
            const Group& group = groups[static_cast<size_t>(row)];
            const double value = getPrizeAsDouble(group.prize);
            // The percent sign must survive the formatting, as it marks the kind of prize: "25%"
            // becomes "25.0000%", while "$12.5" becomes "12.50".
            shown = group.prize.Find('%') != wxNOT_FOUND ? wxString::Format("%.4f%%", value)
                                                         : wxString::Format("%.2f", value);
            count = group.count;
            ++filled;
        }
        else
            shown = wxString::Format("%.4f%%", 0.0);
        wxString countText = wxString::Format("%d", count);

        // For existing cells a count of 0 marks an unused row: its texts are blanked, and
        // showEmpty decides whether it stays visible and enabled. Newly created rows skip this and
        // show 0.0000% x 0.
        if (prizeEdits[row])
        {
            bool visible = true;
            if (countText == "0")
            {
                shown.clear();
                countText.clear();
                visible = showEmpty;
            }
            prizeEdits[row]->ChangeValue(shown);
            countEdits[row]->ChangeValue(countText);
            prizeEdits[row]->Enable(visible);
            countEdits[row]->Enable(visible);
            placeLabels[row]->Show(visible);
            prizeEdits[row]->Show(visible);
            timesLabels[row]->Show(visible);
            countEdits[row]->Show(visible);
            continue;
        }
        prizeEdits[row] = new wxTextCtrl(prizeArea, wxID_ANY, shown, wxDefaultPosition, wxDefaultSize, 0, validator);
        prizeEdits[row]->SetMinSize(wxSize(75, -1));
        // The label is the row number, not the finishing place: after a first row with count 2,
        // the next row is still labelled 2.
        placeLabels[row] = new wxStaticText(prizeArea, wxID_ANY, wxString::Format("%d", row + 1));
        timesLabels[row] = new wxStaticText(prizeArea, wxID_ANY, "x", wxDefaultPosition, wxSize(8, -1));
        countEdits[row] =
            new wxTextCtrl(prizeArea, wxID_ANY, countText, wxDefaultPosition, wxDefaultSize, 0, validator);
        countEdits[row]->SetMinSize(wxSize(75, -1));
        grid->Add(placeLabels[row], 0, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxALL, 2);
        grid->Add(prizeEdits[row], 1, wxEXPAND | wxALL, 2);
        grid->Add(timesLabels[row], 0, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL, 0);
        grid->Add(countEdits[row], 1, wxEXPAND | wxALL, 2);
    }
    prizeArea->SetSizer(grid, false);
    // 50 units of 20 pixels give a scrollable area 1000 pixels high.
    prizeArea->SetScrollbars(20, 20, 50, 50);
    Layout();
    return filled;
}

// Texts for buy-in, fee and bounty are taken over as they stand in the entry, without number
// formatting. The caller's list receives the prizes ungrouped, one element per place, while the
// table shows them grouped.
void vnTourneyStructure::fillFromXML(const wxString& entry, Array<wxString>& prizes)
{
    setEntrants(wxGetAsInt(TourneyDetect::getToken(entry, "entrants", wxString()), 10, 0));
    wxString chips = TourneyDetect::getToken(entry, "starting_chips", wxString());
    // An entry that names no starting chips is shown with 1500.
    if (chips.empty())
        chips = "1500";
    setStartingChips(wxGetAsInt(chips, 10, 0));
    setText(buyInCtrl.get(), TourneyDetect::getToken(entry, "BUYIN", wxString()));
    setText(feeCtrl.get(), TourneyDetect::getToken(entry, "FEE", wxString()));
    setText(bountyCtrl.get(), TourneyDetect::getToken(entry, "BOUNTY_FEE", wxString()));
    Array<wxString> list;
    TourneyDetect::getPrizesStrings(entry, list);
    prizes = list;
    visualPrizeRows = fillPrizeFlexGrid(prizeGrid, 0, kPrizeRows, list, false);
    resizePrizeArea(visualPrizeRows);
    prizeMessage->SetLabel(wxString());
}

// Gives the bare number, without telling whether it was a percentage or money: "25%" gives 25 and
// "$100" gives 100. A first character that is neither a digit nor a sign is dropped as a currency
// sign. The test for an empty text must come before the first character is read.
double vnTourneyStructure::getPrizeAsDouble(const wxString& prize)
{
    if (prize.EndsWith("%"))
        return wxGetAsDouble(prize.Left(prize.length() - 1), 0);
    if (prize.empty())
        return 0;
    const wxUniChar lead = prize[0];
    if ((lead >= '0' && lead <= '9') || lead == '-' || lead == '+')
        return wxGetAsDouble(prize, 0);
    return wxGetAsDouble(prize.Mid(1), 0);
}

// With a buy-in of 10 and 200 entrants the pool is 2000 and one percent of it is 20, so a money
// prize of 500 becomes 25. Percent rows pass through with factor 1 and need no pool.
bool vnTourneyStructure::getPrizesPct(Array<double>& prizes, bool money) const
{
    const double onePercent = getBuyin() * 0.01 * getEntrants();
    // Leaves before the division below, which a pool near zero would blow up.
    if (money && onePercent < 0.001)
        return false;
    const double factor = money ? 1 / onePercent : 1;
    Array<double> list;
    for (int row = 0; row < kPrizeRows; ++row)
    {
        const double value = wxGetAsDouble(without(prizeEdits[row]->GetValue(), money ? "$" : "%"), 0);
        const int count = wxGetAsInt(countEdits[row]->GetValue(), 10, 0);
        // A row stands for as many places as its count, so 10 x 2 adds two entries; a count of 0
        // adds none.
        for (int i = 0; i < count; ++i)
            list.add(value * factor);
    }
    prizes = list;
    return true;
}

// The reverse of getPrizesPct: with a pool of 2000, a row of 25% becomes 500, while money rows are
// taken as they are. The fee is not part of the pool.
bool vnTourneyStructure::getPrizesMoney(Array<double>& prizes, bool money) const
{
    const double pool = getBuyin() * getEntrants();
    if (money && pool < 0.001)
        return false;
    Array<double> list;
    for (int row = 0; row < kPrizeRows; ++row)
    {
        double value = 0;
        // Percent rows without a usable pool give amounts of 0, yet the call succeeds and the list
        // keeps its full number of places.
        if (money)
            value = wxGetAsDouble(without(prizeEdits[row]->GetValue(), "$"), 0);
        else if (pool > 0.001)
            value = wxGetAsDouble(without(prizeEdits[row]->GetValue(), "%"), 0) * 0.01 * pool;
        const int count = wxGetAsInt(countEdits[row]->GetValue(), 10, 0);
        for (int i = 0; i < count; ++i)
            list.add(value);
    }
    // The result is built in a local list and handed over at the end, so the early return above
    // leaves the caller's list untouched.
    prizes = list;
    return true;
}
