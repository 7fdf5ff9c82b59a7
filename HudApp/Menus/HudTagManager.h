#pragma once

#include <cstdint>
#include <mutex>

#include <wx/bitmap.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Hud/Channel/HudCommand.h"

// The database's hand tags as the main program sent them (command type 6), and per table
// overlay the tags the user put on its last five tagged hands since the HUD started. Each
// toggle goes to the main program as window-updater request 41, which stores it.
//
// Threads: the tag list arrives on the reader thread; menus toggle on the GUI thread and
// the menu item on the reader thread. One recursive lock guards everything; the request
// is emitted after it is released.
class HudTagManager
{
public:
    struct tag_info_t
    {
        wxString name;
        wxBitmap image;
        wxBitmap checkedImage;
    };
    struct hand_info_t
    {
        wxString hand;
        Array<wxString> tags;
    };
    using HandList = Array<hand_info_t>;

    static constexpr uint8_t formatMark = 59;
    static constexpr uint8_t subTagHand = 41;

    HudTagManager();

    void command(const HudCommand& cmd);
    Array<tag_info_t> getHandTags() const;
    bool chkHand(uint32_t overlayId, const wxString& hand, const wxString& tag) const;
    void tagHand(uint32_t overlayId, const wxString& hand, const wxString& tag);
    static bool checkHandTag(const HandList& hands, const wxString& hand, const wxString& tag);
    static bool toggleHandTag(HandList& hands, const wxString& hand, const wxString& tag);
    size_t getSlotCount() const;
    // Forgets every tag and tagged hand (tests).
    void reset();

    // The process's manager; the channel's type-6 handler.
    static HudTagManager& inst();
    static void onCommand(const HudCommand& cmd);

    static Signal_1<const HudCommand&> sm_signalRequest;
    static Signal_0 sm_signalTagsUpdated;

private:
    mutable std::recursive_mutex m_mutex;
    Array<tag_info_t> m_tags;
    std::vector<HandList> m_hands;
};
