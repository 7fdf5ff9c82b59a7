/*
 * Draws a picture button by hand and turns mouse input into clicks. Mouse handlers set m_pressed
 * and m_hover and ask for a repaint; winPaint then picks the picture from those flags and the
 * enabled state. A press captures the mouse, and a release inside the button runs click, which
 * notifies listeners in a fixed order. The toggle button reuses all this: it supplies another
 * picture through getImage and flips its value in clickHappened.
 */
#include "Gui/Controls/vnImageButton.h"

#include <memory>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnImageButton, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(vnImageButton, wxWindow)
    EVT_PAINT(vnImageButton::winPaint)
    EVT_ERASE_BACKGROUND(vnImageButton::winEraseBackground)
    EVT_LEFT_DOWN(vnImageButton::mouseLButtonDown)
    EVT_LEFT_UP(vnImageButton::mouseLButtonUp)
    EVT_LEFT_DCLICK(vnImageButton::mouseLButtonDblClick)
    EVT_MOTION(vnImageButton::mouseMove)
    EVT_LEAVE_WINDOW(vnImageButton::mouseLeave)
    EVT_ENTER_WINDOW(vnImageButton::mouseEnter)
    EVT_MOUSE_CAPTURE_LOST(vnImageButton::mouseCaptureLost)
    EVT_SET_FOCUS(vnImageButton::setFocus)
    EVT_KILL_FOCUS(vnImageButton::killFocus)
wxEND_EVENT_TABLE()
// clang-format on

vnImageButton::vnImageButton()
    : vnImageButton(nullptr, wxID_ANY, wxNullBitmap, false)
{
}

vnImageButton::vnImageButton(wxWindow* parent, wxWindowID id, const wxBitmap& image, bool stretch)
    : m_stretch(stretch)
{
    // Without a parent the object only waits for dynamic creation.
    if (!parent)
        return;
    // The paint handler covers the whole client area itself, so the toolkit must not erase it
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel");
    SetCursor(wxCursor(wxCURSOR_HAND));
    if (image.IsOk())
        setImage(image, true);
}

vnImageButton::~vnImageButton()
{
    // A window must not be destroyed while it holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

// An invalid image is ignored and the old picture and size stay. With the margin, a 16x16 picture
// gives an 18x18 button, one pixel free on each side.
void vnImageButton::setImage(const wxBitmap& image, bool margin)
{
    if (!image.IsOk())
        return;
    m_image = image;
    wxSize size = image.GetSize();
    if (margin)
        size += wxSize(2, 2);
    m_bestSize = size;
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    Refresh();
}

// Unlike setImage, this neither resizes nor repaints; the picture shows from the next paint that
// needs it.
void vnImageButton::setImagePressed(const wxBitmap& image)
{
    m_imagePressed = image;
}

void vnImageButton::setImageDisabled(const wxBitmap& image)
{
    m_imageDisabled = image;
}

void vnImageButton::setImageBackground(const wxBitmap& image)
{
    m_imageBackground = image;
}

void vnImageButton::setAcceptFocus(bool accept)
{
    m_acceptFocus = accept;
}

void vnImageButton::drawFocusBox(bool draw)
{
    m_drawFocusBox = draw;
}

bool vnImageButton::AcceptsFocus() const
{
    return m_acceptFocus;
}

void vnImageButton::OnInternalIdle()
{
    // The toolkit's own idle work must run: on GTK it finishes what reparenting a window
    // started, and a moved button would otherwise never paint again.
    wxWindow::OnInternalIdle();
    // An owner that enables or disables the button never has to ask for the repaint.
    if (!m_repaintPending && IsEnabled() != m_paintedEnabled)
    {
        // Keeps idle from asking again until winPaint has run and cleared the flag.
        m_repaintPending = true;
        Refresh();
    }
}

wxBitmap vnImageButton::getImage()
{
    return m_image;
}

wxSize vnImageButton::DoGetBestClientSize() const
{
    return m_bestSize;
}

void vnImageButton::clickHappened()
{
}

void vnImageButton::click()
{
    // The order matters to listeners. wxEVT_BUTTON handlers run before clickHappened, so on a
    // toggle button they still see the old value, while signalClicked listeners see the new one.
    // Members are used after the handlers return, so a handler must not delete the button
    // directly.
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
    clickHappened();
    signalClicked.emit(GetId());
}

void vnImageButton::winEraseBackground(wxEraseEvent&)
{
}

void vnImageButton::winPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    // Recorded before the early return below; otherwise idle would keep seeing a difference and
    // ask for repaints.
    m_paintedEnabled = IsEnabled();
    m_repaintPending = false;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;

    const wxSize size = GetClientSize();
    const double w = size.GetWidth();
    const double h = size.GetHeight();

    if (m_imageBackground.IsOk())
        gc->DrawBitmap(m_imageBackground, 0, 0, w, h);
    else
    {
        const wxColour background = GetBackgroundColour();
        gc->SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
        gc->SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
        gc->DrawRectangle(0, 0, w, h);
    }

    const wxBitmap normal = getImage();
    double x = 0;
    double y = 0;
    double pw = w;
    double ph = h;
    if (!m_stretch)
    {
        // The placement follows m_image even when getImage supplies another picture, so both
        // states of a toggle button take the same space. A 16x16 picture in an 18x18 button lands
        // at (1, 1).
        if (m_image.IsOk())
        {
            pw = m_image.GetWidth();
            ph = m_image.GetHeight();
        }
        else if (normal.IsOk())
        {
            pw = normal.GetWidth();
            ph = normal.GetHeight();
        }
        x = (w - pw) / 2;
        y = (h - ph) / 2;
    }

    bool drawn = false;
    if (m_hover)
    {
        gc->SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID));
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        // One less in each direction keeps the right and bottom lines inside the client area.
        gc->DrawRectangle(0, 0, w - 1, h - 1);
    }
    else if (!IsEnabled() && m_imageDisabled.IsOk())
    {
        gc->DrawBitmap(m_imageDisabled, x, y, pw, ph);
        drawn = true;
    }

    if (!drawn && m_pressed && m_imagePressed.IsOk())
    {
        const wxRect placement(static_cast<int>(x), static_cast<int>(y), static_cast<int>(pw), static_cast<int>(ph));
        // The capture keeps m_pressed set while the pointer is dragged away, so its position is
        // checked here: outside the picture's rectangle the normal picture returns.
        if (placement.Contains(ScreenToClient(wxGetMousePosition())))
        {
            gc->DrawBitmap(m_imagePressed, x, y, pw, ph);
            drawn = true;
        }
    }

    if (!drawn && normal.IsOk())
        gc->DrawBitmap(normal, x, y, pw, ph);

    if (m_drawFocusBox)
    {
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        // The pressed frame takes precedence over the focus frame and sits two pixels further in.
        if (m_pressed)
        {
            gc->SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
            gc->DrawRoundedRectangle(2, 2, w - 4, h - 4, 2);
        }
        else if (HasFocus())
        {
            gc->SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT), 1, wxPENSTYLE_SOLID));
            gc->DrawRoundedRectangle(0, 0, w - 1, h - 1, 2);
        }
    }
}

void vnImageButton::mouseLButtonDown(wxMouseEvent&)
{
    m_pressed = true;
    // With the capture, the release reaches this button even when it happens outside.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void vnImageButton::mouseLButtonUp(wxMouseEvent& event)
{
    const wxSize size = GetClientSize();
    const wxRect inside(0, 0, size.GetWidth(), size.GetHeight());
    // Both conditions are needed: a press that began elsewhere does not click, and dragging out
    // before the release cancels the click.
    if (inside.Contains(event.GetPosition()) && m_pressed)
    {
        // Released before the handlers run, since one of them may open a dialog that needs the
        // mouse.
        if (HasCapture())
            ReleaseMouse();
        click();
    }
    m_pressed = false;
    m_hover = false;
    if (HasCapture())
        ReleaseMouse();
    Refresh();
}

void vnImageButton::mouseLButtonDblClick(wxMouseEvent&)
{
    // The double-click event stands in for the second press and clicks at once. m_pressed stays
    // false, so the release that follows does not click a third time.
    click();
}

void vnImageButton::mouseMove(wxMouseEvent&)
{
    if (!m_hover)
    {
        m_hover = true;
        Refresh();
    }
    // The pressed picture follows the pointer in and out.
    if (m_pressed)
        Refresh();
}

void vnImageButton::mouseLeave(wxMouseEvent&)
{
    if (m_hover)
    {
        m_hover = false;
        Refresh();
    }
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

void vnImageButton::mouseEnter(wxMouseEvent&)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void vnImageButton::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so only the flag is reset; a later release then does not
    // count as a click.
    m_pressed = false;
}

void vnImageButton::setFocus(wxFocusEvent& event)
{
    Refresh();
    // Skipping lets the toolkit do its own focus handling as well.
    event.Skip();
}

void vnImageButton::killFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

// ---- vnImageToggleButton ------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnImageToggleButton, vnImageButton);

vnImageToggleButton::vnImageToggleButton()
    : vnImageButton()
{
}

vnImageToggleButton::vnImageToggleButton(wxWindow* parent, wxWindowID id, const wxString& imageName, bool stretch)
    : vnImageButton(parent, id, BitmapManager::inst().getBitmap(imageName), stretch)
{
    // The second picture is requested under the same name with ":25" added. Without a name it
    // stays empty until setImg2 supplies one.
    if (!imageName.empty())
        m_image2 = BitmapManager::inst().getBitmap(imageName + ":25");
}

vnImageToggleButton::~vnImageToggleButton() = default;

void vnImageToggleButton::setImg2(const wxBitmap& image)
{
    m_image2 = image;
}

// Sets the state from code without emitting signalToggled; only a click does that.
void vnImageToggleButton::setValue(bool value)
{
    m_value = value;
    Refresh();
}

wxBitmap vnImageToggleButton::getImage()
{
    return m_value ? m_image2 : m_image;
}

void vnImageToggleButton::clickHappened()
{
    onClicked(GetId());
}

void vnImageToggleButton::onClicked(int)
{
    // Flipped before the signal, so listeners receive the new value: a click on a button that is
    // off emits true.
    m_value = !m_value;
    signalToggled.emit(m_value);
}
