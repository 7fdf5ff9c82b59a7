/*
 * Shows a few lines of text in a small bordered window near a screen point. The constructor does
 * all the work in order: it measures the text, fits the box to the display, creates the window and
 * draws once. The bitmap then stays with the window, so nothing has to be redrawn while the
 * tooltip is up.
 */
#include "HudApp/Overlay/WindowTooltip.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "Core/StringFunctions.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowPopup.h"
#include "HudApp/Overlay/WindowTransparent.h"

namespace
{
const char* const kComponent = "WindowTooltip";
}

WindowTooltip::WindowTooltip(const wxPoint& screenPoint, const wxString& text)
    : m_position(screenPoint), m_text(text)
{
    wxString logged = text;
    logged.Replace("\n", ";");
    logMessage(kComponent, "Creating new tooltip: " + logged);
    m_position.y += 16;
    // This bitmap is never shown; it only gives the device context something to measure text on.
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(text, &w, &h);
    // Leaves 3 points on each side of the text, matching the offset at which draw starts the first
    // line.
    m_size = wxSize(w + 6, h + 6);
    // Comes after the 16 point shift, so that a tooltip near the bottom edge is moved up as a
    // whole.
    vnAdjustPosition(m_position, m_size);
    m_window = new WindowTransparent;
    if (!m_window->create(this, wxRect(m_position, m_size), true))
    {
        delete m_window;
        m_window = nullptr;
    }
    draw();
}

WindowTooltip::~WindowTooltip()
{
    destroy();
}

void WindowTooltip::destroy()
{
    if (!m_window)
        return;
    m_window->destroy();
    delete m_window;
    m_window = nullptr;
}

void WindowTooltip::orderAbove(uint32_t windowId)
{
    if (m_window)
        m_window->orderAbove(windowId);
}

void WindowTooltip::draw()
{
    if (!m_window)
        return;
    const double dpi = m_window->getDPI();
    const int width = wxRound(m_size.x * dpi);
    const int height = wxRound(m_size.y * dpi);
    if (width <= 0 || height <= 0)
        return;
    wxBitmap bitmap(width, height, 32);
    if (!bitmap.IsOk())
        return;
    {
        wxMemoryDC dc(bitmap);
        wxGraphicsContext* gc = dc.IsOk() ? wxGraphicsContext::Create(dc) : nullptr;
        if (!gc)
            return;
        const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_BACKGROUND);
        const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
        gc->SetBrush(wxBrush(back));
        gc->SetPen(wxPen(back, 1, wxPENSTYLE_SOLID));
        // Background and border are drawn before the scaling, in bitmap pixels, which keeps the
        // border one pixel wide. A box of 100 by 40 points at scale 2 is a 200 by 80 bitmap with
        // an outline of 199 by 79.
        gc->DrawRectangle(0, 0, width, height);
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->SetPen(wxPen(ink, 1, wxPENSTYLE_SOLID));
        gc->DrawRectangle(0, 0, width - 1, height - 1);
        // From here on coordinates are points, as they were when the text was measured.
        gc->Scale(dpi, dpi);
        gc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), ink);
        double y = 3;
        for (const wxString& line : wxTokenize(m_text, "\n\r", false))
        {
            double w = 0, h = 0;
            gc->GetTextExtent(line, &w, &h);
            gc->DrawText(line, 3, y);
            y += h;
        }
        gc->SetBrush(wxNullBrush);
        gc->SetPen(wxNullPen);
        gc->SetFont(wxNullGraphicsFont);
        delete gc;
        dc.SelectObject(wxNullBitmap);
    }
    m_window->setBackBuffer(bitmap);
}
