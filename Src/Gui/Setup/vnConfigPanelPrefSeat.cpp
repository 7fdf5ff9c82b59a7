/*
 * Lets the user choose a preferred seat for each table size that a site's item lists. The
 * constructor builds one row per size, and the row index ties together the label, the field, the
 * button and the item's arrays. A push on a button runs the picture dialog, passes the chosen seat
 * to the item and then refills the fields from the item. The yes/no switch works apart from this
 * and affects only what is visible.
 */
#include "Gui/Setup/vnConfigPanelPrefSeat.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Setup/vnConfigPanels.h"
#include "Gui/Setup/vnPrefSeatDisplay.h"
#include "Gui/Setup/wdPrefSeat.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"

vnConfigPanelPrefSeat::vnConfigPanelPrefSeat(wxWindow* parent, vnSiteConfigPreferredSeat* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , item(item)
{
    wxStaticBoxSizer* box = new wxStaticBoxSizer(
        wxVERTICAL, this, (item->site ? item->site->getSiteDisplayName() : wxString()) + " Preferred Seating");
    wxWindow* inside = box->GetStaticBox();
    wxStaticText* question = new wxStaticText(inside, wxID_ANY, "Do you have a preferred seat for this site?");
    // The switch starts on when at least one size has a seat above 0: seats {0, 4} start it on,
    // {0, 0} off.
    bool any = false;
    for (int i = 0; i < item->seats.getCount(); ++i)
        any = any || item->seats[i] > 0;
    yesNo = createYesNoSwitch(inside, any);
    slots.addSlot(yesNo->signalToggled.connect(new Slot_1_MemFunc<vnConfigPanelPrefSeat, bool>(
        &yesNo->signalToggled, this, &vnConfigPanelPrefSeat::boolChange)));
    wxStaticText* note = new wxStaticText(inside, wxID_ANY, item->text);
    note->Wrap(999);

    seatGrid = new wxPanel(inside, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 0, 0);
    const int sizes = item->tableSizes.getCount();
    for (int i = 0; i < sizes; ++i)
    {
        // A single listed size is labelled "All Tables". With sizes 6 and 9 the rows read "Tables
        // with 6 seats:" and "Tables with 9 seats:".
        const wxString label = sizes == 1 ? wxString("All Tables")
                                          : wxString::Format("Tables with %d seats:", item->tableSizes[i]);
        wxStaticText* rowLabel = new wxStaticText(seatGrid, wxID_ANY, label);
        // "Not Set" stays only in a row for which the item has no entry in seats; fillSeatFields()
        // overwrites the others.
        vnTextCtrl* field = new vnTextCtrl(seatGrid, wxID_ANY, "Not Set", wxTE_READONLY | wxTE_CENTRE);
        seatFields.add(field);
        vnSignalButton* change = new vnSignalButton(seatGrid, i, "Change", wxBU_EXACTFIT);
        slots.addSlot(change->signalPushed.connect(new Slot_1_MemFunc<vnConfigPanelPrefSeat, int>(
            &change->signalPushed, this, &vnConfigPanelPrefSeat::btnChange)));
        grid->Add(rowLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        grid->Add(change, 0, wxEXPAND | wxALL, 3);
    }
    seatGrid->SetSizerAndFit(grid);

    box->Add(question, 0, wxALL, 3);
    box->AddSpacer(3);
    box->Add(yesNo, 0, wxALIGN_CENTER | wxALL, 5);
    box->Add(seatGrid, 0, wxALL, 5);
    box->Add(note, 0, wxALL, 3);
    // Fitting comes before the grid may be hidden, since a sizer leaves hidden windows out of its
    // size and the panel would come out too low.
    SetSizerAndFit(box);
    // The panel keeps its height while the rows are hidden.
    const wxSize fitted = GetSize();
    SetMinSize(fitted);
    SetSizeHints(fitted, wxDefaultSize);

    seatGrid->Show(any);
    Layout();
    fillSeatFields();
}

vnConfigPanelPrefSeat::~vnConfigPanelPrefSeat()
{
    // The switch and buttons are child windows, which the wxWindow base deletes after this body,
    // so their slots into this panel are cut first.
    slots.disconnectAll();
}

void vnConfigPanelPrefSeat::fillSeatFields()
{
    for (int i = 0; i < item->seats.getCount() && i < seatFields.getCount(); ++i)
        seatFields[i]->SetValue(item->seats[i] != 0 ? wxString::Format("Seat %d", item->seats[i]) : wxString("-"));
}

void vnConfigPanelPrefSeat::boolChange(bool on)
{
    seatGrid->Show(on);
    Layout();
}

void vnConfigPanelPrefSeat::btnChange(int row)
{
    if (row < 0 || row >= item->tableSizes.getCount())
        return;
    // Each list may be shorter than tableSizes. A missing entry becomes an empty image name, no
    // seat points or seat 0, so the index never runs past an array.
    wdPrefSeat dialog(this, row < item->images.getCount() ? item->images[row] : wxString(),
                      row < item->seatPoints.getCount() ? item->seatPoints[row] : Array<wxPoint>(), item->seatSize,
                      row < item->seats.getCount() ? item->seats[row] : 0, 0);
    // Leaving the dialog without OK keeps the stored seat and the field as they were.
    if (dialog.ShowModal() != wxID_OK)
        return;
    item->setSeat(row, dialog.display->getSeat());
    // The text comes from item->seats and not from the dialog, so the row shows what setSeat()
    // left in the item.
    fillSeatFields();
}
