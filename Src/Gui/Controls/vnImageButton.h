#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include "Core/Signals.h"

// A button made of pictures only: the normal image, optional pictures for the pressed
// and the disabled state, an optional background picture, a grey frame while the
// pointer is over it and an optional focus box. A click sends the toolkit's button
// event (wxEVT_BUTTON, the control as event object) and then emits signalClicked with
// the window id; every double-click event counts as one more click. GUI thread only.
class vnImageButton : public wxWindow
{
    wxDECLARE_DYNAMIC_CLASS(vnImageButton);
    wxDECLARE_EVENT_TABLE();

public:
    vnImageButton();
    // With a valid image the control is the image's size plus a one-pixel margin on
    // every side (minimum, maximum, best and current size). With stretch set, every
    // picture is drawn over the whole window instead of centred at its own size.
    vnImageButton(wxWindow* parent, wxWindowID id, const wxBitmap& image, bool stretch = false);
    ~vnImageButton() override;

    // Ignored for an invalid image; otherwise sizes the control to the image (plus the
    // margin when asked) and repaints.
    void setImage(const wxBitmap& image, bool margin = true);
    // Stored only: no repaint, no resize.
    void setImagePressed(const wxBitmap& image);
    void setImageDisabled(const wxBitmap& image);
    void setImageBackground(const wxBitmap& image);
    void setAcceptFocus(bool accept);
    void drawFocusBox(bool draw);

    bool AcceptsFocus() const override;
    void OnInternalIdle() override;

    // The picture of the normal state.
    virtual wxBitmap getImage();

    // Emitted with the window id after the button event of a click.
    Signal_1<int> signalClicked;

    // State for owners and tests.
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hover; }

protected:
    wxSize DoGetBestClientSize() const override;

    // Runs between the button event and signalClicked of each click.
    virtual void clickHappened();

    wxBitmap m_image;
    wxBitmap m_imagePressed;
    wxBitmap m_imageDisabled;
    wxBitmap m_imageBackground;

private:
    void click();

    void winPaint(wxPaintEvent& event);
    void winEraseBackground(wxEraseEvent& event);
    void mouseLButtonDown(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseLButtonDblClick(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void mouseLeave(wxMouseEvent& event);
    void mouseEnter(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
    void setFocus(wxFocusEvent& event);
    void killFocus(wxFocusEvent& event);

    wxSize m_bestSize = wxDefaultSize;
    bool m_stretch = false;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_acceptFocus = true;
    bool m_drawFocusBox = true;
    bool m_paintedEnabled = true;
    bool m_repaintPending = false;
};

// An image button with an on/off state: while on it shows the second image, by default
// the normal image at 25 % opacity. Each click inverts the state and emits signalToggled
// with the new one. The button event of a click still sees the old state; slots of
// signalClicked and signalToggled see the new one.
class vnImageToggleButton : public vnImageButton
{
    wxDECLARE_DYNAMIC_CLASS(vnImageToggleButton);

public:
    vnImageToggleButton();
    // The images are the bitmap manager's for the name and for the name + ":25".
    vnImageToggleButton(wxWindow* parent, wxWindowID id, const wxString& imageName, bool stretch = false);
    ~vnImageToggleButton() override;

    // Replaces the second image (no repaint).
    void setImg2(const wxBitmap& image);
    bool getValue() const { return m_value; }
    // Stores the state without emitting anything, and repaints.
    void setValue(bool value);

    wxBitmap getImage() override;

    Signal_1<bool> signalToggled;

protected:
    void clickHappened() override;

private:
    void onClicked(int id);

    bool m_value = false;
    wxBitmap m_image2;
};
