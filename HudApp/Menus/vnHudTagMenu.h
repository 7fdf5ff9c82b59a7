#pragma once

#include <wx/menu.h>

#include "Core/Signals.h"
#include "HudApp/Menus/HudTagManager.h"

// A popup submenu of every hand tag as a check entry for one hand, optionally headed by
// "View Hand History". Choosing a tag toggles it on the hand (except for the marker hand
// "[TagNextHand]", whose owner keeps the tag for the next hand) and is announced on
// sigTag. Several tag menus share one popup: each handles only its own ids and passes
// the rest along the popup's handler chain (setMainMenu). The ids start over once a
// popup's tag menus are gone.
class vnHudTagMenu : public wxMenu
{
public:
    static constexpr int firstHistId = 10651;
    static constexpr int lastHistId = 10661;
    static constexpr int firstTagId = 10662;
    static constexpr int lastTagId = 11662;
    static const char* const tagNextHand;

    vnHudTagMenu(uint32_t overlayId, char kind, const wxString& hand, bool withHistory);
    ~vnHudTagMenu() override;

    void tagsUpdated();
    void setMainMenu(wxMenu* main);
    void menuHistory(wxCommandEvent& event);
    void menuTag(wxCommandEvent& event);

    int getFirstTagId() const { return m_firstTagId; }
    int getLastTagId() const { return m_lastTagId; }
    int getHistId() const { return m_histId; }

    Signal_1<const wxString&> sigHistory;
    Signal_1<const wxString&> sigTag;

private:
    // A tag list that arrives on the reader thread rebuilds the menu on the GUI thread.
    void onTagsUpdated();

    int m_histId = -1;
    int m_firstTagId = 0;
    int m_lastTagId = -1;
    uint32_t m_overlayId;
    char m_kind;
    wxString m_hand;
    bool m_withHistory;
    SlotContainer m_slots;
    Array<HudTagManager::tag_info_t> m_tags;

    static int sm_nextHistId;
    static int sm_nextTagId;

    wxDECLARE_EVENT_TABLE();
};
