#pragma once

#include <wx/event.h>
#include <wx/panel.h>

#include "Core/Signals.h"

class vnResizer;

// The bar between the two panes of a resizer. Dragging it moves the split; while the
// resizer is not adjustable it ignores presses and shows only the panel background.
class vnResizerSash : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnResizerSash(vnResizer* parent, int orientation, int dragMargin);

    bool isDragging() const { return m_dragging; }
    int getDragMargin() const { return m_dragMargin; }

private:
    void mouseLButtonDown(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
    void winPaint(wxPaintEvent& event);

    vnResizer* m_resizer;
    bool m_dragging = false;
    int m_orientation;
    int m_dragMargin;
};

// Two windows side by side (wxHORIZONTAL) or stacked (wxVERTICAL), split by a 5-pixel
// sash. The sash position counts pixels from the left or top edge. A percentage asked for
// before the resizer knows its size waits until it does. When the resizer changes size
// once it has been on screen, the sash follows the change (first window flexible: the
// second keeps its size) or scales with it, from where it was last put; the sizes before
// that (a window being built and shown) leave it in place. GUI thread only.
class vnResizer : public wxPanel
{
    wxDECLARE_CLASS(vnResizer);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        // Lay out through a queued event after a size change instead of at once.
        DEFERRED_LAYOUT = 1,
        // Give each pane a minimum size equal to the size it was just given.
        FIX_MIN_SIZE = 2,
    };
    static constexpr int SASH_SIZE = 5;

    vnResizer(wxWindow* parent, wxWindowID id, int orientation, unsigned flags = 0,
              const wxString& name = "vnResizer");

    void setWindow1(wxWindow* window, bool firstWindowFlexible = true);
    void setWindow2(wxWindow* window);
    // Unclamped; lays out.
    void setSashPos(int pixels);
    void setSashPosPercent(int percent);
    int getSashPos() const { return m_sashPos; }
    void allowAdjust(bool allow);
    bool isAdjustable() const { return m_adjustable; }
    void layout();

    int getOrientation() const { return m_orientation; }
    int getPendingPercent() const { return m_pendingPercent; }
    wxWindow* getWindow1() const { return m_window1; }
    wxWindow* getWindow2() const { return m_window2; }
    vnResizerSash* getSash() const { return m_sash; }

    // Size events move the sash while this is set.
    bool trackSize = true;
    // The size last taken into account by the size handler; callers may preset it.
    wxSize lastSize{0, 0};
    // Every step of a drag: the new sash position.
    Signal_1<int> sashMoved;

private:
    friend class vnResizerSash;

    void winSize(wxSizeEvent& event);
    void onLayout(wxCommandEvent& event);
    // A drag step to the pointer coordinate along the orientation (resizer client
    // coordinates).
    void dragTo(int p);
    void placePane(wxWindow* window, int x, int y, int width, int height);
    // Remembers the sash position just set as the one the proportional scaling starts
    // from, at the dimension the resizer has now (none before its first size).
    void placed();

    bool m_adjustable = true;
    bool m_firstFlexible = true;
    int m_orientation;
    int m_sashPos = 0;
    // Where the sash was last put (not where scaling left it) and the resizer's dimension
    // then, 0 while unknown: each proportional step scales from there, so sizes that
    // come and go (as a window's are while it is being built) leave the sash where it
    // was put.
    int m_placedPos = 0;
    int m_placedDimension = 0;
    bool m_seenOnScreen = false;
    int m_pendingPercent = 0;
    unsigned m_flags;
    wxWindow* m_window1 = nullptr;
    wxWindow* m_window2 = nullptr;
    vnResizerSash* m_sash = nullptr;
};
