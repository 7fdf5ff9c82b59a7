#pragma once

#include <functional>
#include <memory>

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class SiteInterface;
class vnPrefSeatDisplay;
class vnSiteConfigPreferredSeat;
class wxCheckBox;
class wxChoice;

// The preferred seat per table size of one site: the site's table picture of the chosen
// size, on which a click picks the seat (a click on the chosen seat picks none), and a
// choice of "%d Seat Table" entries, hidden when the site offers one size only, with a
// check box of the caller's placed beside it. The sizes, pictures and seat squares come
// from the site interface's preferred-seat item; a click reaches the item (which stores
// the seat and announces it) and, when given, the caller's setter. A size without a
// picture gets a plain choice of seats instead. GUI thread.
class vnConfigPanelPrefSeatCombo : public wxPanel
{
public:
    using SeatGetter = std::function<int(int size)>;
    using SeatSetter = std::function<void(int size, int seat)>;

    // The registered site of this id; `get` and `set` (either may be empty) read and
    // store the seats. `checkBox` (may be null) is a child of `parent`; it is moved into
    // this panel.
    vnConfigPanelPrefSeatCombo(wxWindow* parent, int siteId, wxCheckBox* checkBox, double scale, SeatGetter get,
                               SeatSetter set);
    // The item of this interface (which need not be registered, as the replayer's
    // pseudo-site); the seats are the item's own.
    vnConfigPanelPrefSeatCombo(wxWindow* parent, SiteInterface* site, wxCheckBox* checkBox, double scale);
    ~vnConfigPanelPrefSeatCombo() override;

    int siteId() const { return m_siteId; }

    // Shows the first offered size from this size up to 10 (the largest offered when
    // none is).
    void setCombo(int size);
    // The size whose picture is shown (0 when none is offered).
    int selectedSize() const;
    // The offered sizes, in the item's order.
    Array<int> sizes() const;
    // The picture of the shown size (null when that size has no picture).
    vnPrefSeatDisplay* getDisplay() const;
    wxChoice* getSizeChoice() const { return m_sizeChoice; }
    vnSiteConfigPreferredSeat* getItem() const { return m_item.get(); }

private:
    void build(SiteInterface* site, wxCheckBox* checkBox, double scale, const SeatGetter& get);
    void select(int index);
    void picked(int index, int seat);

    int m_siteId = 0;
    SeatSetter m_set;
    std::unique_ptr<vnSiteConfigPreferredSeat> m_item;
    // After the item: its connections go first.
    SlotContainer m_slots;
    wxChoice* m_sizeChoice = nullptr;
    // One page per offered size: a picture, or a choice of seats.
    Array<wxWindow*> m_pages;
    int m_selected = -1;
};
