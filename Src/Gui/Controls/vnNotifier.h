#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include "Core/Array.h"

// A small borderless message window that fades in at an edge of its parent, stays for
// the display time and fades out again, destroying itself; the caller keeps no pointer.
// Notifiers of one parent and one placement stack along that edge. It shows an HTML text
// beside a small close icon and never keeps the keyboard focus. GUI thread only.
class vnNotifier : public wxDialog
{
    wxDECLARE_CLASS(vnNotifier);
    wxDECLARE_EVENT_TABLE();

public:
    // Placement flags: left or right edge, top or bottom edge (160 = bottom right).
    static constexpr int PLACE_LEFT = 16;
    static constexpr int PLACE_RIGHT = 32;
    static constexpr int PLACE_TOP = 64;
    static constexpr int PLACE_BOTTOM = 128;

    // Builds, places and shows the notifier on the parent window. `displayTime` in
    // milliseconds; 0 or less keeps it until its close icon is clicked. `htmlBorder` is
    // the HTML panel's border.
    vnNotifier(wxWindow* parent, int id, const wxString& html, int displayTime, int flags, int htmlBorder);
    ~vnNotifier() override;

    // Places the notifier at its edge of the parent, after the others of its stack.
    void updatePosition();

    void tmrAnimate(wxTimerEvent& event);
    void btnClose(wxCommandEvent& event);
    void winFocus(wxFocusEvent& event);

    // The notifiers that are open, in creation order.
    static Array<vnNotifier*> getNotifiers();

    int getOpacity() const { return m_opacity; }
    int getStepCount() const { return m_steps; }
    int getFlags() const { return m_flags; }

private:
    // Gives the keyboard focus back to the window of the parent that had it.
    void returnFocus();

    wxWindowRef m_returnFocus;
    int m_displayTime = 0;
    int m_startTime = 0;
    int m_steps = 0;
    int m_flags = 0;
    int m_opacity = 0;
    int m_width = 0;
    int m_height = 0;
    wxTimer m_timer;
};
