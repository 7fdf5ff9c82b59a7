/*
 * Shows one table picture at a time and passes seat clicks on to the site's preferred-seat item.
 * Combo entries, pictures, table sizes and seats share one index, so the combo's selection decides
 * which picture is visible and which size a click belongs to. Selections made in code raise no
 * combo event, so those paths call cmbPfrstTable() themselves to bring the pictures into line. If
 * the site supplies no item, the panel stays empty and the methods that need the combo or the item
 * do nothing.
 */
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"

#include <wx/combobox.h>
#include <wx/sizer.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/Replayer/ReplayerInterface.h"
#include "Gui/Setup/vnPrefSeatDisplay.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// Both the filling of the combo and the search in setCombo() use this text, so an entry is found
// only while the two agree.
wxString entryText(int seats)
{
    return wxString::Format("%d Seat Table", seats);
}
} // namespace

vnConfigPanelPrefSeatCombo::vnConfigPanelPrefSeatCombo(wxWindow* parent, int siteId, wxWindow* extra, double scale)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    site = siteId == ReplayerInterface::SITE_ID ? ReplayerInterface::inst()
                                                : SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    vnSiteConfigPreferredSeat* made = site ? site->getConfigPreferredSeat(slots) : nullptr;
    if (!made)
    {
        wxMessageBoxVN3("error", "SiteInteface::getConfigPreferredSeat not defined", wxOK | wxICON_ERROR, this,
                        false, 0, 0, wxString(), wxString(), wxString(), wxString());
        // The combo and the item stay null and the picture list empty from here on, which is why
        // the other methods test for them.
        return;
    }
    item = made;

    const int n = item->tableSizes.getCount();
    wxArrayString entries;
    for (int i = 0; i < n; ++i)
    {
        entries.Add(entryText(item->tableSizes[i]));
        vnPrefSeatDisplay* display = new vnPrefSeatDisplay(
            this, i < item->images.getCount() ? item->images[i] : wxString(),
            i < item->seatPoints.getCount() ? item->seatPoints[i] : Array<wxPoint>(), item->seatSize,
            i < item->seats.getCount() ? item->seats[i] : 0, scale);
        // The pictures share one slot, which is given the seat but not the picture it came from.
        slots.addSlot(display->sigSeatChosen.connect(new Slot_1_MemFunc<vnConfigPanelPrefSeatCombo, int>(
            &display->sigSeatChosen, this, &vnConfigPanelPrefSeatCombo::seatChanged)));
        display->Hide();
        displays.add(display);
    }
    combo = new wxComboBox(this, ID_COMBO, entries.IsEmpty() ? wxString() : entries[0], wxDefaultPosition,
                           wxDefaultSize, entries, wxCB_DROPDOWN | wxCB_READONLY);
    if (!entries.IsEmpty())
        combo->SetSelection(0);
    combo->Bind(wxEVT_COMBOBOX, &vnConfigPanelPrefSeatCombo::cmbPfrstTable, this, ID_COMBO);
    // A hidden combo still holds selection 0, so clicks on the only picture are stored under the
    // right index.
    if (n == 1)
        combo->Hide();

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(combo, 0, wxEXPAND);
    if (extra)
    {
        // The control must be a child of this panel before it joins this panel's sizer.
        extra->Reparent(this);
        row->AddSpacer(6);
        row->Add(extra, 0, wxEXPAND | wxALL, 3);
    }
    wxCommandEvent none;
    cmbPfrstTable(none);

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxALL, 2);
    for (vnPrefSeatDisplay* display : displays)
        column->Add(display, 0, wxALIGN_CENTER | wxALL, 2);
    // Hidden pictures do not count in the sizer, so the fit below takes its height from the first
    // picture and not from all of them stacked.
    if (n > 0)
        displays[0]->Show();
    SetSizer(column);
    column->SetSizeHints(this);
    Fit();
    Layout();
}

vnConfigPanelPrefSeatCombo::~vnConfigPanelPrefSeatCombo()
{
    // The pictures' and the site's connections go before the item.
    slots.disconnectAll();
}

void vnConfigPanelPrefSeatCombo::cmbPfrstTable(wxCommandEvent&)
{
    if (!combo)
        return;
    const int selection = combo->GetSelection();
    // With no selection the index is -1, which matches no picture, so all of them are hidden.
    for (int i = displays.getCount() - 1; i >= 0; --i)
        displays[i]->Show(i == selection);
    Layout();
}

void vnConfigPanelPrefSeatCombo::seatChanged(int seat)
{
    if (!combo || !item)
        return;
    // The size is taken from the combo. That works because only the selected picture is visible
    // and can be clicked.
    const int selection = combo->GetSelection();
    if (selection < 0)
        return;
    item->setSeat(selection, seat);
}

void vnConfigPanelPrefSeatCombo::setCombo(int seats)
{
    if (!combo)
        return;
    // With listed sizes 2, 6 and 9, a call with 7 looks for 7, then 8, then selects "9 Seat
    // Table". A call with 10 finds nothing and leaves the selection alone.
    for (int k = seats; k <= 10; ++k)
    {
        const int found = combo->FindString(entryText(k), true);
        if (found != wxNOT_FOUND)
        {
            combo->SetSelection(found);
            break;
        }
    }
    wxCommandEvent none;
    cmbPfrstTable(none);
}

void vnConfigPanelPrefSeatCombo::refresh(Array<int> seats)
{
    if (!item || !combo)
        return;
    // The length is checked before Freeze(), so this early return leaves no unmatched freeze
    // behind.
    if (seats.getCount() != item->tableSizes.getCount())
    {
        logMessage("vnConfigPanelPrefSeatCombo::refresh", "Array Size Mismatch");
        return;
    }
    // The loop moves the selection to each size in turn through setCombo(). The user's choice is
    // kept here and put back afterwards, and the freeze hides the switching.
    const int remembered = combo->GetSelection();
    Freeze();
    for (int i = 0; i < item->tableSizes.getCount(); ++i)
    {
        setCombo(item->tableSizes[i]);
        displays[i]->setSeat(seats[i]);
    }
    combo->SetSelection(remembered);
    wxCommandEvent none;
    cmbPfrstTable(none);
    Thaw();
    for (vnPrefSeatDisplay* display : displays)
        display->Refresh();
}

void vnConfigPanelPrefSeatCombo::enableTables(bool enable)
{
    for (int i = displays.getCount() - 1; i >= 0; --i)
    {
        displays[i]->Enable(enable);
        displays[i]->Refresh();
    }
}

vnPrefSeatDisplay* vnConfigPanelPrefSeatCombo::getDisplay() const
{
    const int selection = combo ? combo->GetSelection() : -1;
    return selection >= 0 && selection < displays.getCount() ? displays[selection] : nullptr;
}

int vnConfigPanelPrefSeatCombo::selectedSize() const
{
    const int selection = combo ? combo->GetSelection() : -1;
    return item && selection >= 0 && selection < item->tableSizes.getCount() ? item->tableSizes[selection] : 0;
}
