/*
 * Implements a side bar with a scrolling column of items, each below a header that folds it, and a
 * strip on top that collapses the whole bar. Clicks on a header or the strip change that control's
 * own flag and then call the bar, which rearranges two sizers: the outer one for strip and area,
 * the inner one for header and item pairs. m_savedSize doubles as the bar's state: zero while
 * open, the former size while collapsed. Items come from creators registered by name with the
 * manager, and they leave through a queued event.
 */
#include "Gui/Controls/vnControlBar.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnResizer.h"

// Sent by a header to its bar once a removal is confirmed; the event object is the header itself.
wxDEFINE_EVENT(vnEVT_CONTROLBAR_REMOVE, wxCommandEvent);

namespace
{
// Must stay equal to the colour that magentaImage fills with and masked turns transparent.
const wxColour kMagenta(255, 0, 255);

// The built-in pictures: 16 by 16 on a magenta ground, which the mask makes transparent.
wxImage magentaImage()
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 255);
    return image;
}

wxBitmap masked(const wxImage& image)
{
    wxImage copy = image;
    copy.SetMaskColour(255, 0, 255);
    return wxBitmap(copy);
}

// A small grey triangle in rows 5 to 11, pointing left or right, lighter towards its tip.
wxBitmap triangle(bool left)
{
    wxImage image = magentaImage();
    // The integer division makes the columns 7, 5, 3, 3 and 1 pixels high.
    for (int column = 0; column < 5; ++column)
    {
        // Column 0 is the flat side (7 pixels high), column 4 the tip (1 pixel).
        const int half = 3 - (column * 3 + 2) / 4;
        // Gives the greys 92, 113, 134, 155 and 177 from the flat side to the tip.
        const int shade = 92 + column * (177 - 92) / 4;
        // Pointing left, the columns run from x 9 down to 5; pointing right, from 6 up to 10.
        const int x = left ? 9 - column : 6 + column;
        for (int y = 8 - half; y <= 8 + half; ++y)
            image.SetRGB(x, y, shade, shade, shade);
    }
    return masked(image);
}

// A round grey button about 7 pixels across with a white bar.
wxBitmap removePicture()
{
    wxImage image = magentaImage();
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // The centre lies between pixels 7 and 8, which keeps the disc symmetrical. In row 7,
            // x 4 to 11 are inside: 3.5 squared plus 0.5 squared is 12.5, below 12.96.
            const double dx = x - 7.5;
            const double dy = y - 7.5;
            if (dx * dx + dy * dy <= 3.6 * 3.6)
                image.SetRGB(x, y, 128, 128, 128);
        }
    }
    // One pixel shorter at each end than the disc's middle rows, so a grey rim remains around the
    // bar.
    for (int x = 5; x <= 10; ++x)
    {
        image.SetRGB(x, 7, 255, 255, 255);
        image.SetRGB(x, 8, 255, 255, 255);
    }
    return masked(image);
}

const wxBitmap& leftTriangle()
{
    // Built on the first call and not as a global, because bitmaps need a GUI that is already
    // running. Later calls share the same picture.
    static const wxBitmap bitmap = triangle(true);
    return bitmap;
}

const wxBitmap& rightTriangle()
{
    static const wxBitmap bitmap = triangle(false);
    return bitmap;
}

const wxBitmap& removeBitmap()
{
    static const wxBitmap bitmap = removePicture();
    return bitmap;
}

// The toggle pictures come from the bitmap manager; pictures without transparency of
// their own are masked with magenta like the built-in ones.
wxBitmap toggleBitmap(bool expanded)
{
    wxBitmap bitmap = BitmapManager::inst().getBitmap(expanded ? "Icons/bullet_toggle_minus.png"
                                                               : "Icons/bullet_toggle_plus.png");
    // A picture that failed to load is returned as it is, so callers test IsOk before drawing. The
    // bitmap takes ownership of the new mask.
    if (bitmap.IsOk() && !bitmap.HasAlpha() && !bitmap.GetMask())
        bitmap.SetMask(new wxMask(bitmap, kMagenta));
    return bitmap;
}

int headerHeight(wxWindow* window)
{
    return wxRendererNative::Get().GetHeaderButtonHeight(window);
}

wxFont smallerFont(const wxFont& font, int points)
{
    wxFont smaller = font;
    // Never goes below one point: 9 less 2 gives 7, but 2 less 2 would give 0 and becomes 1.
    smaller.SetPointSize(std::max(1, font.GetPointSize() - points));
    return smaller;
}

// The second text is both the tool tip and the words painted on the collapsed strip.
const char* const kClickToHide = "Click to Hide";
const char* const kClickToShow = "Click to Show";
}

// ---------------------------------------------------------------------------------------
// vnControlBarItem

wxIMPLEMENT_DYNAMIC_CLASS(vnControlBarItem, wxPanel);

wxBEGIN_EVENT_TABLE(vnControlBarItem, wxPanel)
wxEND_EVENT_TABLE()

vnControlBarItem::vnControlBarItem() = default;

vnControlBarItem::vnControlBarItem(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, wxPanelNameStr)
    , m_name(name)
{
}

wxString vnControlBarItem::getName()
{
    return m_name;
}

// When true, the header draws the remove button and reacts to clicks on it.
bool vnControlBarItem::isRemovable()
{
    return true;
}

// When false, the bar still creates a header for the item but keeps it hidden.
bool vnControlBarItem::hasHandle()
{
    return true;
}

// Becomes the item's sizer proportion in addToArea: true lets it share spare height, false keeps
// it at its minimum.
bool vnControlBarItem::isStretchable()
{
    return false;
}

// Asks the bar to lay out its column again. Does nothing until addControl has set m_bar.
void vnControlBarItem::resized()
{
    if (m_bar)
        m_bar->refitArea();
}

// ---------------------------------------------------------------------------------------
// vnControlBarItemHandle

wxIMPLEMENT_DYNAMIC_CLASS(vnControlBarItemHandle, wxControl);

wxBEGIN_EVENT_TABLE(vnControlBarItemHandle, wxControl)
    EVT_PAINT(vnControlBarItemHandle::winPaint)
    EVT_LEFT_DOWN(vnControlBarItemHandle::mouseLButton)
    EVT_LEFT_UP(vnControlBarItemHandle::mouseLButtonUp)
    EVT_LEFT_DCLICK(vnControlBarItemHandle::mouseLDoubleClick)
    EVT_MOTION(vnControlBarItemHandle::mouseMove)
wxEND_EVENT_TABLE()

vnControlBarItemHandle::vnControlBarItemHandle() = default;

// The header is a child of the bar's item area, not of the bar, so it scrolls along with the
// items. The area must therefore exist already.
vnControlBarItemHandle::vnControlBarItemHandle(vnControlBar* bar, vnControlBarItem* item, const wxString& label)
    : wxControl(bar->itemArea, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE)
    , m_bar(bar)
    , m_item(item)
{
    // wxAutoBufferedPaintDC requires this style, and it must be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetLabel(label);
    SetFont(smallerFont(GetFont(), 2));
    SetMinSize(wxSize(-1, headerHeight(this)));
}

void vnControlBarItemHandle::paint(wxDC& dc, const wxRect& rect)
{
    wxRendererNative::Get().DrawHeaderButton(this, dc, rect, 0);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const wxString label = GetLabel();
    dc.DrawText(label, rect.x + 20, rect.y + 1);
    // An empty label is measured as "X", so the pictures are still centred on one line of text.
    const int h = dc.GetTextExtent(label.empty() ? wxString("X") : label).y;
    const wxBitmap toggle = toggleBitmap(m_expanded);
    // Centres the picture on the text line: with h 13 and a picture 16 high, 7 less 8 puts it one
    // pixel above the rectangle's top.
    if (toggle.IsOk())
        dc.DrawBitmap(toggle, rect.x + 5, rect.y + (h + 1) / 2 - toggle.GetHeight() / 2, true);
    // The picture is 16 wide, so starting 17 from the right edge leaves one pixel free.
    if (m_item && m_item->isRemovable())
        dc.DrawBitmap(removeBitmap(), rect.x + rect.width - 17, rect.y + (h + 1) / 2 - 8, true);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void vnControlBarItemHandle::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    paint(dc, wxRect(0, 0, size.x, size.y));
}

// The flag changes first, so the bar gets the new state, and a later repositionItems reads the
// same flag to keep a folded item hidden.
void vnControlBarItemHandle::toggleExpanded()
{
    m_expanded = !m_expanded;
    if (m_bar)
        m_bar->handleShowItem(this, m_expanded);
    Refresh();
}

void vnControlBarItemHandle::leftDown(const wxPoint& point)
{
    const int width = GetClientSize().x;
    // The toggle corner covers x and y from 0 to 17. It is tested before the remove corner, so it
    // wins on a header too narrow for both.
    if (wxRect(0, 0, 18, 18).Contains(point))
    {
        toggleExpanded();
        return;
    }
    // On a header 100 wide this is x 82 and up, y below 18. For an item that is not removable, the
    // corner behaves like the rest of the header.
    if (point.x >= width - 18 && point.y < 18 && m_item && m_item->isRemovable())
    {
        const int answer = wxMessageBoxVN3("Are you sure you want to remove " + m_item->getName() + "?",
                                           "Confirm Item Removal", wxYES_NO | wxICON_QUESTION, this, false, 0, 0,
                                           "&OK", "&Cancel", "&Yes", "&No");
        if (answer == wxYES && m_bar)
        {
            // Destroying the handle now would pull it from under its own event.
            wxCommandEvent* event = new wxCommandEvent(vnEVT_CONTROLBAR_REMOVE, wxID_ANY);
            // removeItem finds the entry to delete through this object.
            event->SetEventObject(this);
            // QueueEvent takes ownership of the event, so it is not deleted here. removeItem runs
            // after this mouse handler has returned.
            m_bar->GetEventHandler()->QueueEvent(event);
        }
        return;
    }
    m_pressed = true;
}

void vnControlBarItemHandle::mouseLButton(wxMouseEvent& event)
{
    leftDown(event.GetPosition());
}

void vnControlBarItemHandle::mouseLButtonUp(wxMouseEvent&)
{
    m_pressed = false;
}

// Works anywhere on the header, unlike a single click, which folds only from the toggle corner. In
// that corner the first press has already toggled, so a double click ends where it began.
void vnControlBarItemHandle::mouseLDoubleClick(wxMouseEvent&)
{
    toggleExpanded();
}

void vnControlBarItemHandle::mouseMove(wxMouseEvent&)
{
    m_pressed = false;
}

// ---------------------------------------------------------------------------------------
// vnControlBarOptions

wxIMPLEMENT_DYNAMIC_CLASS(vnControlBarOptions, wxControl);

wxBEGIN_EVENT_TABLE(vnControlBarOptions, wxControl)
    EVT_PAINT(vnControlBarOptions::winPaint)
    EVT_LEFT_UP(vnControlBarOptions::mouseLButtonUp)
    EVT_LEFT_DCLICK(vnControlBarOptions::mouseLDoubleClick)
    EVT_RIGHT_UP(vnControlBarOptions::mouseRButtonUp)
    EVT_MOTION(vnControlBarOptions::mouseMove)
wxEND_EVENT_TABLE()

vnControlBarOptions::vnControlBarOptions() = default;

vnControlBarOptions::vnControlBarOptions(vnControlBar* bar)
    : wxControl(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE)
    , m_bar(bar)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, headerHeight(this)));
    SetToolTip(kClickToHide);
}

// Changes only the flag and the tool tip; resizing the bar is left to showBar.
void vnControlBarOptions::setShownFlag(bool shown)
{
    m_shown = shown;
    SetToolTip(shown ? kClickToHide : kClickToShow);
}

void vnControlBarOptions::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect rect(0, 0, size.x, size.y);
    // Open, the strip lies across the top as a header button; collapsed, it is a plain upright
    // band with text.
    if (m_shown)
    {
        wxRendererNative::Get().DrawHeaderButton(this, dc, rect, 0);
    }
    else
    {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(rect);
        const wxString text = kClickToShow;
        dc.SetFont(smallerFont(GetFont(), 1));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        // Once rotated, the text's width runs along the height. On a strip 200 high, a text 60
        // wide starts at y 130 and ends at 70, centred on 100.
        const wxSize extent = dc.GetTextExtent(text);
        // Reads upwards along the middle of the strip.
        dc.DrawRotatedText(text, 0, size.y / 2 + extent.x / 2, 90);
    }
    dc.DrawBitmap(m_shown ? leftTriangle() : rightTriangle(), 1, 1, true);
}

void vnControlBarOptions::toggle()
{
    setShownFlag(!m_shown);
    if (m_bar)
        m_bar->showBar(m_shown);
}

// While the bar is open, the right end of the strip opens the menu; on a strip 200 wide that is x
// 182 to 199, y 1 to 16. A click elsewhere, or anywhere on the collapsed strip, toggles the bar.
void vnControlBarOptions::click(const wxPoint& point)
{
    const int width = GetClientSize().x;
    if (m_shown && wxRect(width - 18, 1, 18, 16).Contains(point))
    {
        // The point is converted to screen coordinates because the strip and the bar have
        // different client origins.
        if (m_bar)
            m_bar->mouseDoPopup(ClientToScreen(point));
        return;
    }
    toggle();
}

void vnControlBarOptions::mouseLButtonUp(wxMouseEvent& event)
{
    click(event.GetPosition());
}

void vnControlBarOptions::mouseLDoubleClick(wxMouseEvent&)
{
    toggle();
}

void vnControlBarOptions::mouseRButtonUp(wxMouseEvent& event)
{
    if (m_bar)
        m_bar->mouseDoPopup(ClientToScreen(event.GetPosition()));
}

void vnControlBarOptions::mouseMove(wxMouseEvent&)
{
}

// ---------------------------------------------------------------------------------------
// vnControlBar

wxIMPLEMENT_DYNAMIC_CLASS(vnControlBar, wxPanel);

wxBEGIN_EVENT_TABLE(vnControlBar, wxPanel)
    EVT_SIZE(vnControlBar::winSize)
    EVT_LEFT_UP(vnControlBar::mouseLButtonUp)
    EVT_RIGHT_UP(vnControlBar::mouseRButtonUp)
    EVT_MOTION(vnControlBar::mouseMove)
    EVT_MOUSEWHEEL(vnControlBar::mouseWheel)
    EVT_MOUSE_CAPTURE_LOST(vnControlBar::mouseCaptureLost)
    EVT_MENU(vnControlBar::ID_ADD_ITEM, vnControlBar::menuAddControlItem)
    EVT_MENU(vnControlBar::ID_SHOW, vnControlBar::menuShow)
    EVT_COMMAND(wxID_ANY, vnEVT_CONTROLBAR_REMOVE, vnControlBar::removeItem)
wxEND_EVENT_TABLE()

vnControlBar::vnControlBar() = default;

vnControlBar::vnControlBar(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE,
              name)
{
    m_options = new vnControlBarOptions(this);
    itemArea = new wxScrolled<wxPanel>(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    itemArea->SetScrollRate(10, 10);
    itemArea->SetFocus();
    m_areaSizer = new wxBoxSizer(wxVERTICAL);
    itemArea->SetSizer(m_areaSizer);
    // Strip, empty spacer, then the area with all the spare height. showBar rebuilds this same
    // arrangement when the bar opens, so the two must be changed together.
    m_outerSizer = new wxBoxSizer(wxVERTICAL);
    m_outerSizer->Add(m_options, 0, wxEXPAND, 0);
    m_outerSizer->Add(0, 0);
    m_outerSizer->Add(itemArea, 1, wxEXPAND, 0);
    SetSizer(m_outerSizer);
    m_outerSizer->Fit(this);
}

vnControlBar::~vnControlBar()
{
    // The windows are children of the item area and go with it.
    m_entries.release();
}

// While collapsed, answers with the size the bar will have when reopened, not that of the narrow
// strip.
wxSize vnControlBar::getRealSize() const
{
    return m_savedSize.x != 0 ? m_savedSize : GetSize();
}

// The order counts: the entries give the area its minimum height, the outer sizer then sizes the
// area, and only after that is the client width right for the virtual size. The last layout places
// the entries within it.
void vnControlBar::refitArea()
{
    m_areaSizer->Layout();
    itemArea->SetMinSize(wxSize(10, m_areaSizer->GetMinSize().y));
    m_outerSizer->Layout();
    // Never scroll sideways: the area is exactly as wide as its window.
    itemArea->SetVirtualSize(itemArea->GetClientSize().x, itemArea->GetVirtualSize().y);
    m_areaSizer->Layout();
    itemArea->Refresh(true);
}

// Headers keep their own height. The item must directly follow its header, as the pair is shown in
// the order added.
void vnControlBar::addToArea(const Entry& entry)
{
    m_areaSizer->Add(entry.handle, 0, wxEXPAND, 0);
    m_areaSizer->Add(entry.item, entry.item->isStretchable() ? 1 : 0, wxEXPAND | wxALL, 2);
}

// Expects a non-null item created as a child of itemArea, as menuAddControlItem does. Freezing
// hides the steps in between from the user.
void vnControlBar::addControl(vnControlBarItem* item)
{
    Freeze();
    item->m_bar = this;
    Entry entry;
    entry.item = item;
    entry.handle = new vnControlBarItemHandle(this, item, item->getName());
    // Hidden rather than left null, because other methods use entry.handle without testing it.
    if (!item->hasHandle())
        entry.handle->Hide();
    m_entries.add(entry);
    addToArea(entry);
    refitArea();
    Thaw();
}

// Empties the inner sizer and fills it again in the order of m_entries. Detach leaves the windows
// alive and just returns false for one that is not in the sizer, as when showBar calls this after
// a collapse.
void vnControlBar::repositionItems()
{
    Freeze();
    for (const Entry& entry : m_entries)
    {
        m_areaSizer->Detach(entry.handle);
        m_areaSizer->Detach(entry.item);
    }
    for (const Entry& entry : m_entries)
    {
        addToArea(entry);
        // Items are added back as visible, so folded ones have to be hidden again here.
        if (!entry.handle->isExpanded())
            m_areaSizer->Hide(entry.item);
    }
    refitArea();
    for (const Entry& entry : m_entries)
        entry.item->Refresh(true, nullptr);
    Refresh();
    Thaw();
}

// A header that is not among the entries changes nothing.
void vnControlBar::handleShowItem(vnControlBarItemHandle* handle, bool show)
{
    for (const Entry& entry : m_entries)
    {
        if (entry.handle == handle)
        {
            m_areaSizer->Show(entry.item, show, false);
            refitArea();
            return;
        }
    }
}

// showBar calls this last, once the size and sash are set; a call that returns early does not
// reach it.
void vnControlBar::showBarChanged()
{
}

// Switches between the open bar and the strip, with m_savedSize telling which one is current.
// Asking for the state the bar is already in returns early.
void vnControlBar::showBar(bool show)
{
    if (show)
    {
        if (m_savedSize.x == 0 || m_savedSize.y == 0)
            return;
        m_outerSizer->Detach(m_options);
        m_outerSizer->Detach(itemArea);
        // Removes the spacer; false means that no windows are destroyed.
        m_outerSizer->Clear(false);
        itemArea->Show();
        // Lifts the fixed width set by the collapse before the old size is restored.
        SetSizeHints(wxDefaultSize, wxDefaultSize);
        m_options->SetMinSize(wxSize(-1, headerHeight(m_options)));
        m_outerSizer->Add(m_options, 0, wxEXPAND, 0);
        m_outerSizer->Add(0, 0);
        m_outerSizer->Add(itemArea, 1, wxEXPAND, 0);
        for (const Entry& entry : m_entries)
        {
            // The collapse hid all windows one by one, so they are shown one by one, except
            // unwanted headers and folded items.
            if (entry.item->hasHandle())
                entry.handle->Show();
            if (entry.handle->isExpanded())
                entry.item->Show();
        }
        SetSize(m_savedSize);
        repositionItems();
        // Cleared only now, because SetSize above needs the saved value. From here on the bar
        // counts as open.
        m_savedSize = wxSize(0, 0);
        m_options->setShownFlag(true);
    }
    else
    {
        if (m_savedSize.x != 0)
            return;
        // Taken before anything is resized; from this point the bar counts as collapsed.
        m_savedSize = GetSize();
        for (const Entry& entry : m_entries)
        {
            m_areaSizer->Detach(entry.handle);
            m_areaSizer->Detach(entry.item);
            entry.handle->Hide();
            entry.item->Hide();
        }
        m_outerSizer->Detach(m_options);
        m_outerSizer->Detach(itemArea);
        m_outerSizer->Clear(false);
        itemArea->Hide();
        // The header button's height becomes the strip's width, so a 24 pixel header gives a 24
        // pixel strip.
        const int strip = headerHeight(m_options);
        m_options->SetMinSize(wxSize(strip, -1));
        m_outerSizer->Add(m_options, 1, wxEXPAND, 0);
        const int width = m_options->GetMinSize().x;
        // Equal minimum and maximum widths hold the bar at the strip's width.
        SetSizeHints(width, -1, width, -1);
        SetSize(width, m_savedSize.y);
        SetMinSize(wxSize(width, m_savedSize.y));
        // The panel already has this sizer; false keeps SetSizer from deleting it.
        SetSizer(m_outerSizer, false);
        m_outerSizer->Layout();
        Refresh();
        m_options->setShownFlag(false);
    }
    // Only a vnResizer parent has a sash to move to the new width; it also learns whether the bar
    // is open. Under another parent this step is skipped.
    if (auto* resizer = dynamic_cast<vnResizer*>(GetParent()))
    {
        resizer->setSashPos(GetSize().x);
        resizer->allowAdjust(show);
    }
    showBarChanged();
}

// While collapsed, the saved height follows the parent. A bar collapsed at 250 by 600 and then
// stretched to 800 high reopens at 250 by 800.
void vnControlBar::winSize(wxSizeEvent& event)
{
    // Not passed on: the sizers are laid out only on request (the resizer lays out its
    // panes after sizing them).
    if (m_savedSize.x != 0)
        m_savedSize.y = event.GetSize().y;
}

// The caller owns the menu. "Hide" and "Show" share one id, since menuShow works out the direction
// from the bar's state.
wxMenu* vnControlBar::createPopupMenu() const
{
    wxMenu* menu = new wxMenu;
    if (m_savedSize == wxSize(0, 0))
    {
        menu->Append(ID_ADD_ITEM, "Add New Item");
        menu->Append(ID_SHOW, "Hide");
    }
    else
    {
        menu->Append(ID_SHOW, "Show");
    }
    return menu;
}

void vnControlBar::mouseDoPopup(const wxPoint& screenPoint)
{
    // PopupMenu returns after the menu has closed and does not take it over, so it is deleted
    // here.
    wxMenu* menu = createPopupMenu();
    PopupMenu(menu, ScreenToClient(screenPoint));
    delete menu;
}

void vnControlBar::menuShow(wxCommandEvent&)
{
    const bool show = !isShowing();
    m_options->setShownFlag(show);
    showBar(show);
}

void vnControlBar::menuAddControlItem(wxCommandEvent&)
{
    Freeze();
    // An empty name means that nothing was chosen or that no chooser is set. createItem returns
    // null for an unknown name, and then no entry is added.
    const wxString name = vnControlBarManager::choose(this);
    if (!name.empty())
    {
        if (vnControlBarItem* item = vnControlBarManager::inst()->createItem(name, itemArea))
            addControl(item);
    }
    Thaw();
}

// Runs from the event queue, after the header's own mouse handler has ended. Events from objects
// other than a header are ignored.
void vnControlBar::removeItem(wxCommandEvent& event)
{
    auto* handle = dynamic_cast<vnControlBarItemHandle*>(event.GetEventObject());
    if (!handle)
        return;
    for (int i = 0; i < m_entries.getCount(); ++i)
    {
        if (m_entries[i].handle != handle)
            continue;
        vnControlBarItem* item = m_entries[i].item;
        m_areaSizer->Detach(handle);
        m_areaSizer->Detach(item);
        handle->Destroy();
        item->Destroy();
        // Must come before repositionItems, which would otherwise put the two destroyed windows
        // back into the sizer.
        m_entries.removeAt(i);
        repositionItems();
        return;
    }
}

// No operation starts a drag of the entries; the handlers only make sure the bar never
// keeps the mouse.
void vnControlBar::endDrag()
{
    // ReleaseMouse may be called only by the window that holds the capture, hence the test.
    if (HasCapture())
        ReleaseMouse();
}

void vnControlBar::mouseLButtonUp(wxMouseEvent&)
{
    endDrag();
}

// Has to exist even though it is empty: wxWidgets asserts when a window loses its capture without
// handling this event.
void vnControlBar::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
}

void vnControlBar::mouseMove(wxMouseEvent&)
{
}

void vnControlBar::mouseRButtonUp(wxMouseEvent& event)
{
    mouseDoPopup(ClientToScreen(event.GetPosition()));
}

// Moves the focus to the area, so that wheel turns sent to the focused window reach it.
void vnControlBar::mouseWheel(wxMouseEvent&)
{
    itemArea->SetFocus();
}

// ---------------------------------------------------------------------------------------
// Item factories

vnControlBarItemCreator::vnControlBarItemCreator(wxString name, wxString description, Array<wxString> words)
    : m_name(std::move(name))
    , m_description(std::move(description))
    , m_words(std::move(words))
{
}

vnControlBarItemCreator::~vnControlBarItemCreator() = default;

// Creates nothing itself; a creator given to the manager needs its own create, which createItem
// calls.
vnControlBarItem* vnControlBarItemCreator::create(wxWindow*)
{
    VN_PURE_VIRTUAL();
}

namespace
{
// A local static exists from the first call on, whatever the order in which globals are set up.
// setChooser and choose share it.
vnControlBarManager::ChooserFn& chooser()
{
    static vnControlBarManager::ChooserFn fn;
    return fn;
}
}

vnControlBarManager* vnControlBarManager::inst()
{
    static vnControlBarManager manager;
    return &manager;
}

// Names are unique and the first registration wins, even under another key. If A and B both
// register "Notes", only A's is kept, and after removeCreators for A the name is gone until
// someone registers it again.
void vnControlBarManager::addCreator(wxWindow* key, SmartPointer<vnControlBarItemCreator> creator)
{
    if (!creator)
        return;
    for (const Registration& registration : m_registrations)
    {
        if (registration.creator->getName() == creator->getName())
            return;
    }
    Registration registration;
    registration.key = key;
    registration.creator = creator;
    m_registrations.add(registration);
}

// Returns null when no creator has this name, so the caller has to test the result.
vnControlBarItem* vnControlBarManager::createItem(const wxString& name, wxWindow* parent)
{
    for (const Registration& registration : m_registrations)
    {
        if (registration.creator->getName() == name)
            return registration.creator->create(parent);
    }
    return nullptr;
}

bool vnControlBarManager::removeCreators(wxWindow* key)
{
    bool removed = false;
    // Walks backwards so that a removal skips no entry: with four entries, removing index 2 moves
    // entry 3 down to it, and that one has already been checked.
    for (int i = m_registrations.getCount() - 1; i >= 0; --i)
    {
        if (m_registrations[i].key == key)
        {
            m_registrations.removeAt(i);
            removed = true;
        }
    }
    return removed;
}

// Follows the order of registration, as getCreatorListDesc does, so one index fits both lists as
// long as no creator is added or removed in between.
Array<wxString> vnControlBarManager::getCreatorList()
{
    Array<wxString> names;
    for (const Registration& registration : m_registrations)
        names.add(registration.creator->getName());
    return names;
}

Array<wxString> vnControlBarManager::getCreatorListDesc()
{
    Array<wxString> descriptions;
    for (const Registration& registration : m_registrations)
        descriptions.add(registration.creator->getDescription());
    return descriptions;
}

// Hands back the previous chooser so the caller can restore it later. An empty function leaves the
// bar without a chooser.
vnControlBarManager::ChooserFn vnControlBarManager::setChooser(ChooserFn fn)
{
    ChooserFn previous = std::move(chooser());
    chooser() = std::move(fn);
    return previous;
}

wxString vnControlBarManager::choose(wxWindow* parent)
{
    // Without a chooser the result is an empty name, which menuAddControlItem treats as no choice.
    return chooser() ? chooser()(parent) : wxString();
}
