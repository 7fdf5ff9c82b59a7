/*
 * Builds a panel that holds one page per table size in a single column and shows one page at a
 * time. Both constructors end in build, which reads sizes, seats and pictures from the
 * preferred-seat item, creates the pages hidden and lets setCombo reveal one through select. A
 * seat chosen on a page goes through picked to the item and then to the caller's setter. Pages,
 * choice entries and the item's tableSizes share one index, so their order must stay in step.
 */
#include "Gui/Controls/vnConfigPanelPrefSeatCombo.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Gui/Controls/vnPrefSeatDisplay.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// The sizes of a site that describes no pictures.
vnSiteConfigPreferredSeat* plainItem(SiteInterface* site)
{
    // The four arrays grow in step, one entry per size. An empty picture name and an empty point
    // list make build create a seat choice for that size.
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> points;
    for (const int size : {10, 9, 8, 7, 6, 4, 2})
    {
        sizes.add(size);
        seats.add(0);
        pictures.add(wxString());
        points.add(Array<wxPoint>());
    }
    return new vnSiteConfigPreferredSeat(site, sizes, seats, pictures, points, wxSize(58, 58), wxString());
}
} // namespace

vnConfigPanelPrefSeatCombo::vnConfigPanelPrefSeatCombo(wxWindow* parent, int siteId, wxCheckBox* checkBox,
                                                       double scale, SeatGetter get, SeatSetter set)
    : wxPanel(parent, wxID_ANY)
    , m_siteId(siteId)
    , m_set(std::move(set))
{
    // The getter is used only while build runs; the setter was moved into m_set because clicks
    // need it later.
    build(SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId), checkBox, scale, get);
}

vnConfigPanelPrefSeatCombo::vnConfigPanelPrefSeatCombo(wxWindow* parent, SiteInterface* site, wxCheckBox* checkBox,
                                                       double scale)
    : wxPanel(parent, wxID_ANY)
    , m_siteId(site ? site->getSiteID() : 0)
{
    build(site, checkBox, scale, SeatGetter());
}

vnConfigPanelPrefSeatCombo::~vnConfigPanelPrefSeatCombo()
{
    m_slots.disconnectAll();
}

void vnConfigPanelPrefSeatCombo::build(SiteInterface* site, wxCheckBox* checkBox, double scale, const SeatGetter& get)
{
    // Without a site, or when the site returns no item, the plain item takes its place, so m_item
    // is set from here on. The panel owns it.
    vnSiteConfigPreferredSeat* item = site ? site->getConfigPreferredSeat(m_slots) : nullptr;
    m_item.reset(item ? item : plainItem(site));
    // Must come before the pages are made, since each page takes its starting seat from the item.
    if (get)
        for (int i = 0; i < m_item->tableSizes.getCount(); ++i)
            m_item->seats[i] = get(m_item->tableSizes[i]);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    m_sizeChoice = new wxChoice(this, wxID_ANY);
    for (int i = 0; i < m_item->tableSizes.getCount(); ++i)
        m_sizeChoice->Append(wxString::Format("%d Seat Table", m_item->tableSizes[i]));
    m_sizeChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { select(event.GetSelection()); });
    row->Add(m_sizeChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // Only hidden, not left out, because select still sets its selection.
    if (m_item->tableSizes.getCount() <= 1)
        m_sizeChoice->Hide();
    if (checkBox)
    {
        checkBox->Reparent(this);
        row->Add(checkBox, 0, wxALIGN_CENTER_VERTICAL);
    }

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxBOTTOM, 4);
    for (int i = 0; i < m_item->tableSizes.getCount(); ++i)
    {
        const int size = m_item->tableSizes[i];
        // An item may list fewer seats, pictures or point sets than sizes; the missing ones count
        // as none.
        const int seat = i < m_item->seats.getCount() ? m_item->seats[i] : 0;
        const wxString name = i < m_item->images.getCount() ? m_item->images[i] : wxString();
        const Array<wxPoint> points = i < m_item->seatPoints.getCount() ? m_item->seatPoints[i] : Array<wxPoint>();
        wxWindow* page = nullptr;
        if (!name.empty() && points.getCount() > 0)
        {
            page = new vnPrefSeatDisplay(this, BitmapManager::inst().getBitmap(name), points, m_item->seatSize,
                                         scale, seat, [this, i](int picked) { this->picked(i, picked); });
        }
        else
        {
            wxChoice* seats = new wxChoice(this, wxID_ANY);
            seats->Append("None");
            for (int s = 1; s <= size; ++s)
                seats->Append(wxString::Format("Seat %d", s));
            // Entry 0 is "None", so the entry index is the seat number. With 6 seats, a stored
            // seat 8 shows as "None", yet the item keeps its 8.
            seats->SetSelection(seat >= 0 && seat <= size ? seat : 0);
            seats->Bind(wxEVT_CHOICE, [this, i](wxCommandEvent& event) { picked(i, event.GetSelection()); });
            page = seats;
        }
        page->Hide();
        m_pages.add(page);
        column->Add(page, 0);
    }
    SetSizer(column);
    setCombo(10);
}

void vnConfigPanelPrefSeatCombo::setCombo(int size)
{
    int best = -1;
    // Asked for 7 with sizes 10, 9, 6 and 2, the search passes 7 and 8 and stops at 9, index 1.
    for (int s = size; s <= 10 && best < 0; ++s)
        for (int i = 0; i < m_item->tableSizes.getCount(); ++i)
            if (m_item->tableSizes[i] == s)
            {
                best = i;
                break;
            }
    if (best < 0)
    {
        // Above every offered size: the largest one.
        for (int i = 0; i < m_item->tableSizes.getCount(); ++i)
            if (best < 0 || m_item->tableSizes[i] > m_item->tableSizes[best])
                best = i;
    }
    select(best);
}

void vnConfigPanelPrefSeatCombo::select(int index)
{
    // Also catches the -1 that setCombo passes when no sizes are offered.
    if (index < 0 || index >= m_pages.getCount())
        return;
    if (m_selected >= 0 && m_selected < m_pages.getCount())
        m_pages[m_selected]->Hide();
    m_selected = index;
    m_pages[index]->Show();
    // Setting the selection from code sends no choice event, so this does not call select again.
    m_sizeChoice->SetSelection(index);
    Layout();
    Fit();
    if (GetParent())
        GetParent()->Layout();
}

int vnConfigPanelPrefSeatCombo::selectedSize() const
{
    return m_selected >= 0 ? m_item->tableSizes[m_selected] : 0;
}

Array<int> vnConfigPanelPrefSeatCombo::sizes() const
{
    Array<int> result;
    for (int i = 0; i < m_item->tableSizes.getCount(); ++i)
        result.add(m_item->tableSizes[i]);
    return result;
}

vnPrefSeatDisplay* vnConfigPanelPrefSeatCombo::getDisplay() const
{
    return m_selected >= 0 ? dynamic_cast<vnPrefSeatDisplay*>(m_pages[m_selected]) : nullptr;
}

void vnConfigPanelPrefSeatCombo::picked(int index, int seat)
{
    // The item is told first, then the setter, which is empty when the panel was made from an
    // interface.
    const int size = m_item->tableSizes[index];
    m_item->setSeat(index, seat);
    if (m_set)
        m_set(size, seat);
}
