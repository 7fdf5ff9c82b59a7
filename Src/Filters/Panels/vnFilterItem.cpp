/*
 * Implements a clickable filter line and the caption line that switches its group on and off. A
 * press captures the mouse, and the release calls doMouseLeft, which flips the state through
 * setActive; that repaints the line and emits signal_activated. An item with a header also turns a
 * disabled header on when clicked, and its label colour follows the header's state. Painting runs
 * from winPaint into the virtual doPaint, so derived items can replace the drawing and keep the
 * setup. setFilter stores the name that populateFilter later turns into a filter entry.
 */
#include "Filters/Panels/vnFilterItem.h"

#include <algorithm>
#include <memory>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Core/FontManager.h"
#include "Gui/Controls/vnImageButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItem, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemHeader, vnFilterItem);

wxBEGIN_EVENT_TABLE(vnFilterItem, wxPanel)
    EVT_PAINT(vnFilterItem::winPaint)
    EVT_LEFT_DOWN(vnFilterItem::mouseLDown)
    EVT_LEFT_UP(vnFilterItem::mouseLUp)
    EVT_RIGHT_DOWN(vnFilterItem::mouseRDown)
    EVT_RIGHT_UP(vnFilterItem::mouseRUp)
    EVT_MOUSE_CAPTURE_LOST(vnFilterItem::mouseCaptureLost)
wxEND_EVENT_TABLE()

namespace
{
// Works on its own wxFont: the data is reference counted and the setters unshare it, so the font
// of the window keeps its weight and style.
wxFont withWeight(wxFont font, int weight, bool italic)
{
    font.SetNumericWeight(weight);
    if (italic)
        font.SetStyle(wxFONTSTYLE_ITALIC);
    return font;
}

// The cast drops the fraction: 30 and 17.0 give 6 from 6.5. Content larger than the line gives a
// negative offset.
int centred(int outer, double inner)
{
    return static_cast<int>((outer - inner) * 0.5);
}
} // namespace

wxString vnFilterJoin(const Array<wxString>& parts, const wxString& separator, bool skipEmpty)
{
    wxString text;
    // A flag instead of a test for empty text, because an empty first part still takes a separator
    // without skipEmpty: "" and "a" joined by "," give ",a", and with skipEmpty just "a".
    bool first = true;
    for (const wxString& part : parts)
    {
        if (skipEmpty && part.IsEmpty())
            continue;
        if (!first)
            text += separator;
        text += part;
        first = false;
    }
    return text;
}

vnFilterItem::vnFilterItem() = default;

vnFilterItem::vnFilterItem(wxWindow* group, const wxString& label, bool exclusive)
    : wxPanel(group, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE)
    , m_label(label)
    , m_exclusive(exclusive)
{
    // The minimum is 30 by 30 and the maximum height 30; -1 leaves the width open, so the line
    // stretches sideways but does not grow taller.
    SetSizeHints(30, 30, -1, 30);
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // One point larger than the system font. It is set on the window so that positionControls
    // measures with the same font doPaint starts from.
    SetFont(FontManager::inst().getFont(gui.GetPointSize() + 1, gui.GetFamily(), gui.GetStyle(),
                                        gui.GetNumericWeight(), gui.GetUnderlined(), gui.GetFaceName()));
    // Loaded for inactive items too, because positionControls reserves its width before a check
    // mark is shown.
    m_check = BitmapManager::inst().getBitmap("Icons/check_nb_on.png");
}

vnFilterItem::~vnFilterItem()
{
    // The slots of other objects go before the panel does, so none is called on a half
    // destroyed item.
    m_slots.disconnectAll();
}

wxString vnFilterItem::labelBefore(const wxString& label)
{
    const int tab = label.Find('\t');
    return tab == wxNOT_FOUND ? label : label.Left(tab);
}

wxString vnFilterItem::labelAfter(const wxString& label)
{
    // The split is at the first tab, so "from\tto" gives "to" and a second tab would stay in the
    // result. Callers read an empty result as no text after the controls.
    const int tab = label.Find('\t');
    return tab == wxNOT_FOUND ? wxString() : label.Mid(tab + 1);
}

void vnFilterItem::setFilter(const wxString& name, Array<wxString> params)
{
    // Stored before the virtual call, so an override of applyFilterParms can already read the new
    // name.
    m_filter = name;
    applyFilterParms(params);
}

void vnFilterItem::useOnOff(bool onOff)
{
    m_onOff = onOff;
    // The switch images are fetched the first time the mode is turned on and kept afterwards;
    // painting and positionControls read them whenever m_onOff is set.
    if (onOff && !m_switchOn.IsOk())
    {
        m_switchOn = BitmapManager::inst().getBitmap("Icons/switch_on.png");
        m_switchOff = BitmapManager::inst().getBitmap("Icons/switch_off.png");
    }
}

void vnFilterItem::populateFilter(Filter::group& group)
{
    const Array<wxString> params = getFilterParms();
    // Without a name there is no entry. Items whose group has a populator to build the condition
    // are given an empty name for this reason.
    if (m_filter.IsEmpty())
        return;
    Filter::info entry;
    entry.name = m_filter;
    entry.description = m_description.IsEmpty() ? getSelectedString() : m_description;
    entry.params = params;
    entry.enabled = true;
    group.filters.add(entry);
}

wxString vnFilterItem::getSelectedString()
{
    return m_label;
}

void vnFilterItem::setActive(bool active)
{
    // Set before the signal goes out, so a slot that asks isActive gets the new state.
    m_active = active;
    Refresh(true);
    // A header speaks for its whole group: it reports itself as no item at all.
    const bool header = wxDynamicCast(this, vnFilterItemHeader) != nullptr && m_header == nullptr;
    signal_activated.emit(header ? nullptr : this);
}

bool vnFilterItem::isActive()
{
    return m_active;
}

void vnFilterItem::setDefaults(const wxString&) {}
void vnFilterItem::setMinMax(const wxString&) {}
void vnFilterItem::doMouseRight(const wxPoint&) {}
void vnFilterItem::applyFilterParms(Array<wxString>) {}

wxString vnFilterItem::getFilter()
{
    return m_filter;
}

Array<wxString> vnFilterItem::getFilterParms()
{
    return Array<wxString>();
}

wxColour vnFilterItem::getBackgroundColor()
{
    if (!m_active)
        return wxColour(255, 255, 255);
    // 255 * 0.97 is 247.35, cut to 247: a faint grey sets an active line apart from the white
    // ones.
    const int channel = static_cast<int>(255 * 0.97);
    return wxColour(channel, channel, channel);
}

void vnFilterItem::winPaint(wxPaintEvent&)
{
    // Created before anything can return: a paint handler has to construct a wxPaintDC, or on
    // Windows the area stays invalid and paint events keep coming.
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> ctx(wxGraphicsContext::Create(dc));
    if (!ctx)
        return;
    ctx->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    doPaint(ctx.get());
}

void vnFilterItem::doPaintBackground(wxGraphicsContext* ctx)
{
    const wxColour colour = getBackgroundColor();
    // The pen has the colour of the fill, so the rectangle shows no outline.
    ctx->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    ctx->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    const wxSize size = GetClientSize();
    ctx->DrawRectangle(0, 0, size.x, size.y);
    ctx->SetPen(wxNullPen);
    ctx->SetBrush(wxNullBrush);
}

wxColour vnFilterItem::labelColour()
{
    // An item without a header counts as enabled. A lightness of 50 darkens the system grey, where
    // 100 would leave it unchanged.
    if (m_header && !m_header->isEnabled())
        return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT).ChangeLightness(50);
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
}

void vnFilterItem::doPaint(wxGraphicsContext* ctx)
{
    doPaintBackground(ctx);
    const wxSize size = GetClientSize();
    const wxBitmap* mark = nullptr;
    int x = 0;
    // An on/off item shows a mark in both states, a plain item just while active. Marks sit 3
    // pixels from the right edge, so a 16-pixel check on a 300-pixel line starts at 281; an
    // exclusive item's check goes left, into the 20 pixels before the label.
    if (m_onOff)
    {
        mark = m_active ? &m_switchOn : &m_switchOff;
        x = size.x - mark->GetWidth() - 3;
    }
    else if (m_active)
    {
        mark = &m_check;
        x = m_exclusive ? 3 : size.x - m_check.GetWidth() - 3;
    }
    if (mark && mark->IsOk())
        ctx->DrawBitmap(*mark, x, (size.y - mark->GetHeight()) / 2, mark->GetWidth(), mark->GetHeight());

    // Must come before GetTextExtent, which measures with the context's current font. On/off
    // labels are bold and exclusive ones italic.
    ctx->SetFont(withWeight(GetFont(), m_onOff ? 700 : GetFont().GetNumericWeight(), m_exclusive), labelColour());
    const wxString text = labelBefore(m_label);
    double w = 0, h = 0;
    ctx->GetTextExtent(text, &w, &h);
    ctx->DrawText(text, 20, centred(size.y, h));
}

void vnFilterItem::positionControls(wxWindow* first, wxWindow* second, bool resize)
{
    wxString before = labelBefore(m_label);
    if (before.IsEmpty())
        before = m_label;
    const wxString after = labelAfter(m_label);
    const wxSize size = GetClientSize();
    const wxSize control = first->GetSize();
    int b = 0, a = 0, th = 0;
    GetTextExtent(before, &b, &th);
    if (!after.IsEmpty())
        GetTextExtent(after, &a, &th);
    const int icon = m_onOff ? m_switchOn.GetWidth() + 20 : m_check.GetWidth();
    // On/off labels are painted bold but measured here in the window's font, hence the extra
    // quarter. With b = 80, a = 20 and a 40-pixel switch, icon is 60 and x is 125 + 20 + 60 = 205.
    const int x = static_cast<int>((b + a) * (m_onOff ? 1.25 : 1.0) + 20 + icon);
    const int switchWidth = m_onOff ? m_switchOn.GetWidth() : 0;
    const int y = (size.y - control.y) / 2;
    if (second)
    {
        if (resize)
        {
            // The two controls share this room equally: 300 gives 150 each, 500 is capped at 200,
            // and 40 is raised from 20 to 30.
            const int room = size.x - x - 6;
            // A line narrower than its label leaves no room: the controls keep a usable width.
            const int width = room > 401 ? 200 : std::max(room / 2, 30);
            first->SetSize(-1, -1, width, -1);
            second->SetSize(-1, -1, width, -1);
        }
        int again = 0;
        if (!after.IsEmpty())
            GetTextExtent(after, &again, &th);
        const int x2 = size.x - (control.x + switchWidth) - 6;
        second->Move(x2, y);
        first->Move(x2 - (control.x + again) - 20, y);
        return;
    }
    if (resize)
        first->SetSize(-1, -1, std::max(std::min(size.x - x, 200), 30), -1);
    // With text after the tab the control follows the leading text instead of the right edge,
    // which leaves space behind it for drawLabelBetweenControls.
    if (after.IsEmpty())
        first->Move(size.x - (control.x + switchWidth) - 6, y);
    else
        first->Move(b + (m_onOff ? m_switchOn.GetWidth() : m_check.GetWidth()) + 12, y);
}

// Uses the font and colour already set on the context, so the caller sets them first.
void vnFilterItem::drawLabelBetweenControls(wxGraphicsContext* ctx, wxWindow* first, wxWindow* second)
{
    const wxString after = labelAfter(m_label);
    if (after.IsEmpty())
        return;
    double w = 0, h = 0;
    ctx->GetTextExtent(after, &w, &h);
    const int y = centred(GetClientSize().y, h);
    // Reads the current positions, so positionControls has to run before this. The text ends 5
    // pixels before the second control, or starts 5 pixels after a single one.
    const double x = second ? second->GetPosition().x - 5 - w : first->GetPosition().x + first->GetSize().x + 5;
    ctx->DrawText(after, x, y);
}

void vnFilterItem::mouseLDown(wxMouseEvent&)
{
    m_leftPressed = true;
    // The other button may already hold the capture, and a window must not capture the mouse
    // twice.
    if (!HasCapture())
        CaptureMouse();
}

void vnFilterItem::mouseLUp(wxMouseEvent& event)
{
    if (m_leftPressed)
    {
        // Cleared before the handler runs, so one press leads to one call even if the handler
        // processes further events.
        m_leftPressed = false;
        doMouseLeft(event.GetPosition());
    }
    if (HasCapture())
        ReleaseMouse();
}

void vnFilterItem::mouseRDown(wxMouseEvent&)
{
    m_rightPressed = true;
    if (!HasCapture())
        CaptureMouse();
}

void vnFilterItem::mouseRUp(wxMouseEvent& event)
{
    if (m_rightPressed)
    {
        m_rightPressed = false;
        doMouseRight(event.GetPosition());
    }
    if (HasCapture())
        ReleaseMouse();
}

void vnFilterItem::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so ReleaseMouse is not called. With the flags cleared, a
    // later release does not count as a click.
    m_leftPressed = false;
    m_rightPressed = false;
}

void vnFilterItem::enableHeader()
{
    // Needs m_header to be set; doMouseLeft checks that before it calls.
    m_header->setEnabled(true);
}

void vnFilterItem::doMouseLeft(const wxPoint&)
{
    // Under a disabled header, a click on an active item just brings the group back and keeps the
    // choice; an inactive item is switched on as well.
    if (m_header && !m_header->isEnabled())
    {
        enableHeader();
        if (isActive())
            return;
    }
    setActive(!isActive());
    // setActive runs the slots before it returns, so the header's state is asked again instead of
    // relying on the check above.
    if (isActive() && m_header && !m_header->isEnabled())
        enableHeader();
}

// ---- Header ----------------------------------------------------------------------------

vnFilterItemHeader::vnFilterItemHeader() = default;

vnFilterItemHeader::vnFilterItemHeader(wxWindow* group, const wxString& caption)
    : vnFilterItem(group, caption, false)
{
    m_switch = new vnImageToggleButton(this, wxID_ANY, wxString());
    m_switch->setImg2(BitmapManager::inst().getBitmap("Icons/switch_on.png"));
    m_switch->setImage(BitmapManager::inst().getBitmap("Icons/switch_off.png"));
    m_switch->drawFocusBox(false);
    // Inside this constructor the virtual call reaches this class's own version, so the button
    // gets the colour the caption line is painted with.
    m_switch->SetBackgroundColour(getBackgroundColor());
    // The toggle button emits its flag signal once it has flipped, so the slot sees the
    // new state.
    m_slots.addSlot(m_switch->signalToggled.connect(
        new Slot_1_MemFunc<vnFilterItemHeader, bool>(&m_switch->signalToggled, this, &vnFilterItemHeader::btnEnable)));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddStretchSpacer(1);
    sizer->Add(m_switch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->AddSpacer(4);
    SetSizer(sizer);
}

bool vnFilterItemHeader::isEnabled() const
{
    // The switch holds the enabled state. A default-constructed header has no switch and reads as
    // disabled.
    return m_switch && m_switch->getValue();
}

void vnFilterItemHeader::setEnabled(bool enabled)
{
    // The switch changes before setActive emits its signal, so slots that ask isEnabled see the
    // new state. The parent is refreshed at the end because the items' label colour depends on it.
    m_switch->setValue(enabled);
    m_switch->Refresh();
    setActive(enabled);
    m_switch->SetBackgroundColour(getBackgroundColor());
    if (GetParent())
        GetParent()->Refresh();
}

void vnFilterItemHeader::btnEnable(bool)
{
    // The switch already has the new value; setEnabled keeps it and brings the active state and
    // the painting in line.
    setEnabled(m_switch->getValue());
}

void vnFilterItemHeader::doMouseLeft(const wxPoint&)
{
    setEnabled(!isEnabled());
}

wxColour vnFilterItemHeader::getBackgroundColor()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Does not depend on the active state, unlike the base. A face channel of 240 becomes 216.
    return wxColour(static_cast<unsigned char>(face.Red() * 0.9), static_cast<unsigned char>(face.Green() * 0.9),
                    static_cast<unsigned char>(face.Blue() * 0.9));
}

void vnFilterItemHeader::doPaint(wxGraphicsContext* ctx)
{
    doPaintBackground(ctx);
    ctx->SetFont(withWeight(GetFont(), 700, false), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    double w = 0, h = 0;
    ctx->GetTextExtent(m_label, &w, &h);
    ctx->DrawText(m_label, 6, centred(GetClientSize().y, h));
}
