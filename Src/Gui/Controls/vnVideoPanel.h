#pragma once

#include <functional>

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnImageButton;
class wxMenu;

// The content panel of a dialog or frame with a small video icon in its bottom-left
// corner. The icon opens the tutorial video of the window, or a menu of several video
// topics; videos are named by short id texts ("202", "2885"). The application shell's
// video player opens them; it installs itself here at start. GUI thread only.
class vnVideoPanel : public wxPanel
{
    wxDECLARE_CLASS(vnVideoPanel);
    wxDECLARE_EVENT_TABLE();

public:
    // Placement flags of the icon: 5 pixels from that edge.
    static constexpr int PLACE_LEFT = 16;
    static constexpr int PLACE_RIGHT = 32;
    static constexpr int PLACE_TOP = 64;
    static constexpr int PLACE_BOTTOM = 128;
    // Command ids of the topic menu: the first and the last.
    static constexpr int MENU_FIRST = 10765;
    static constexpr int MENU_LAST = 10775;

    vnVideoPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
    ~vnVideoPanel() override;

    // One video for the whole window; the icon shows while the id is not empty.
    void setVideoID(const wxString& id);
    // Several topics, the caption at a position naming the id at the same position (at
    // most 11); the icon shows while the list is not empty. The single id stays.
    void setVideoIDs(const Array<wxString>& ids, const Array<wxString>& captions);
    // Makes the panel the window's only content (the window's own controls are then
    // made as children of the panel); with `fit` the window fits itself to it.
    void makePrimaryPanelOf(wxWindow* window, bool fit);

    // The topic menu that a click shows for an id list.
    wxMenu* createTopicMenu() const;

    vnImageButton* getIcon() const { return m_icon; }

    // Opens a tutorial video for a window. The shell's player installs itself at start;
    // an empty function means there is none. Returns the one it replaces.
    using VideoPlayer = std::function<void(wxWindow* parent, const wxString& videoId)>;
    static VideoPlayer setVideoPlayer(VideoPlayer player);

private:
    void openVideo(const wxString& id);
    void btnVideo(int id);
    void winSize(wxSizeEvent& event);
    void menuItem(wxCommandEvent& event);

    wxString m_videoId;
    Array<wxString> m_ids;
    Array<wxString> m_captions;
    int m_flags = PLACE_LEFT | PLACE_BOTTOM;
    vnImageButton* m_icon = nullptr;
    Slot m_clicked;
};
