#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "HudApp/Overlay/WindowInputDelegate.h"

class WindowTransparent;

// A small box of text lines 16 points below a screen point, over a cover or a popup
// window; line feeds separate the lines, empty lines are not drawn. The mouse has no
// effect on it. GUI thread only.
class WindowTooltip final : public WindowInputDelegate
{
public:
    WindowTooltip(const wxPoint& screenPoint, const wxString& text);
    ~WindowTooltip();
    WindowTooltip(const WindowTooltip&) = delete;
    WindowTooltip& operator=(const WindowTooltip&) = delete;

    void destroy();
    void draw();
    void orderAbove(uint32_t windowId);

    const wxSize& getSize() const { return m_size; }
    const wxPoint& getPosition() const { return m_position; }
    const wxString& getText() const { return m_text; }
    WindowTransparent* getWindow() const { return m_window; }

private:
    WindowTransparent* m_window = nullptr;
    wxSize m_size;
    wxPoint m_position;
    wxString m_text;
};
