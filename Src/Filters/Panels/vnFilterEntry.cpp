/*
 * Draws one filter as a box of wrapped text with a remove button and turns clicks into signals.
 * The text is derived from the stored filter, wrapped by the hidden label in sizeTo, and read back
 * from that label when painting, so a new text shows only after sizeTo has run. A mouse release
 * first records the modifier keys; clicked then flips the selection and emits selectionToggled,
 * whose receiver can read both.
 */
#include "Filters/Panels/vnFilterEntry.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnImageButton.h"

namespace
{
// What the wrapped text leaves beside the remove button: the label's and the button's
// borders and a little air.
constexpr int kWrapMargin = 22;
constexpr int kTextLeft = 8;

// Counts a group once however many entries it holds: a root without entries over two OR groups
// with three entries each gives 0 + 1 + 1 = 2.
int groupsWithEntries(const Filter::group& group)
{
    int count = group.filters.isEmpty() ? 0 : 1;
    for (const Filter::group& child : group.groups)
        count += groupsWithEntries(child);
    return count;
}
} // namespace

wxBEGIN_EVENT_TABLE(vnFilterEntry, vnClickableBase)
    EVT_PAINT(vnFilterEntry::winPaint)
wxEND_EVENT_TABLE()

vnFilterEntry::vnFilterEntry(wxWindow* parent, const Filter& filter)
    : vnClickableBase(parent, wxID_ANY, false, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, true)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The label below is created from m_text, so the text has to be set first.
    setFilterText(filter);
    m_label = new wxStaticText(this, wxID_ANY, m_text);
    m_label->Hide();
    m_remove = new vnImageButton(this, wxID_ANY, BitmapManager::inst().getBitmap("Icons/cross.png"));
    colourButton();
    m_slots.addSlot(m_remove->signalClicked.connect(
        new Slot_1_MemFunc<vnFilterEntry, int>(&m_remove->signalClicked, this, &vnFilterEntry::btnRemove)));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Without the reserve flag the sizer would skip the hidden label, and the button would lose
    // its place at the right edge.
    sizer->Add(m_label, 1, wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 8);
    sizer->Add(m_remove, 0, wxALL, 8);
    SetSizer(sizer);
    SetMinSize(wxSize(100, 10));

    // The modifiers of a click are read from its release: the base then calls clicked.
    Bind(wxEVT_LEFT_UP, &vnFilterEntry::mouseUp, this);
}

vnFilterEntry::~vnFilterEntry() = default;

void vnFilterEntry::setFilterText(const Filter& filter)
{
    m_filter.load(filter.save());
    m_text = m_filter.getFilterList(false);
}

Filter vnFilterEntry::getFilter() const
{
    Filter copy;
    copy.load(m_filter.save());
    return copy;
}

void vnFilterEntry::setFilter(const Filter& filter)
{
    setFilterText(filter);
    sizeTo(GetSize().x);
    Refresh();
}

void vnFilterEntry::sizeTo(int width)
{
    // Wrap writes line breaks into the label, so the unbroken text goes back in first; otherwise
    // old breaks would stay when the box gets wider. With a width of 300 and a 16 pixel button,
    // the text may take 300 - 16 - 22 = 262 pixels.
    m_label->SetLabel(m_text);
    m_label->Wrap(std::max(1, width - m_remove->GetSize().x - kWrapMargin));
    const wxSize best = m_label->GetBestSize();
    m_label->SetMinSize(best);
    // The 16 are the sizer's 8 pixel borders above and below the label.
    const wxSize size(width, best.y + 16);
    SetMinSize(size);
    SetSize(size);
    Layout();
}

wxString vnFilterEntry::getWrappedText() const
{
    return m_label->GetLabel();
}

void vnFilterEntry::colourButton()
{
    m_remove->SetBackgroundColour(m_selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : *wxWHITE);
    m_remove->Refresh();
}

void vnFilterEntry::select(bool selected)
{
    m_selected = selected;
    colourButton();
    Refresh();
}

void vnFilterEntry::mouseUp(wxMouseEvent& event)
{
    m_commandDown = event.CmdDown();
    m_shiftDown = event.ShiftDown();
    event.Skip();
}

void vnFilterEntry::clicked()
{
    select(!m_selected);
    selectionToggled.emit(this, m_selected);
}

void vnFilterEntry::btnRemove(int)
{
    removeRequested.emit(this);
}

int vnFilterEntry::getFilterGroupCount() const
{
    Filter::group root;
    m_filter.getFilters(root);
    return groupsWithEntries(root);
}

void vnFilterEntry::winPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxColour background = m_selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : *wxWHITE;
    const wxColour text = m_selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), m_selected ? 2 : 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    wxRect rect = GetClientRect();
    if (m_selected)
        rect.Deflate(1);
    dc.DrawRectangle(rect);

    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    const wxStringArray lines = wxTokenize(m_label->GetLabel(), "\n\r", false);
    // A 30 pixel label in a 46 pixel box starts at 8. When selected, the deflated rectangle is 44
    // high and the text starts at 7.
    int y = (rect.GetHeight() - m_label->GetSize().y) / 2;
    for (const wxString& line : lines)
    {
        dc.DrawText(line, kTextLeft, y);
        y += dc.GetTextExtent(line).y;
    }
}
