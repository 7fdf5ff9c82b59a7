#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class SiteInterface;
class vnPrefSeatDisplay;
class vnSiteConfigPreferredSeat;
class wxComboBox;
class wxCommandEvent;

// The preferred seat for each table size of one site, one table picture at a time: a
// read-only combo box of "%d Seat Table" entries (hidden when the site lists one size)
// and below it the picture of the selected size, on which a click picks or clears the
// seat. Every click is stored at once through the site's preferred-seat item, whose
// signals the site connected to its settings; there is no separate commit. GUI thread.
class vnConfigPanelPrefSeatCombo : public wxPanel
{
public:
    static constexpr int ID_COMBO = 6000;

    // siteId: a registered site's id, or -100 for the replayer. extra (may be null): a
    // control of the caller's, moved into this panel and shown right of the combo box.
    // scale: the drawing scale of the table pictures.
    vnConfigPanelPrefSeatCombo(wxWindow* parent, int siteId, wxWindow* extra, double scale);
    ~vnConfigPanelPrefSeatCombo() override;

    // Selects the entry for this many seats, else the next larger listed size up to 10;
    // above 10, or with none listed, the selection stays.
    void setCombo(int seats);
    // Shows these seats on the pictures, one per table size in the item's order; nothing
    // is stored. A list of another length is logged and changes nothing.
    void refresh(Array<int> seats);
    // Enables or disables every table picture; the combo box and the extra control stay.
    void enableTables(bool enable);

    void seatChanged(int seat);
    void cmbPfrstTable(wxCommandEvent& event);

    // The item the site made for this panel (null when the site has none).
    vnSiteConfigPreferredSeat* getItem() const { return item.get(); }
    SiteInterface* getSite() const { return site; }
    wxComboBox* getCombo() const { return combo; }
    const Array<vnPrefSeatDisplay*>& getDisplays() const { return displays; }
    // The picture of the selected table size; null when none is selected.
    vnPrefSeatDisplay* getDisplay() const;
    // The table size of the selected entry; 0 when none.
    int selectedSize() const;

private:
    Array<vnPrefSeatDisplay*> displays;
    SmartPointer<vnSiteConfigPreferredSeat> item;
    SlotContainer slots;
    wxComboBox* combo = nullptr;
    SiteInterface* site = nullptr;
};
