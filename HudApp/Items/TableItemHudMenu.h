#pragma once

#include <functional>
#include <mutex>

#include <wx/bitmap.h>

#include "HudApp/Items/TableItemHud.h"

// The menu icon of a table overlay: the state of the table's HUD as one of three icons
// (data folder "Images/Hud/hud_main.png", "hud_replayer.png", "hud_off.png" for the states
// 0, 1 and 2), the profile name as its tooltip, and the memory the table's menus work
// from: the last 5 hands with a one-line summary each and the normalised texts of the last
// 30 hands. No icon shows while the profile name is empty.
//
// A click opens the flag menu (left half of the icon in state 0) or the table menu; the
// menus come from the factory the program installs, and with none installed a click is
// taken and opens nothing.
//
// Threads: setProfile and hand run on the reader thread, calculate, draw and clicks on the
// GUI thread; all of them hold the item's lock.
class TableItemHudMenu : public TableItemHud
{
public:
    struct HandRecord
    {
        wxString handNumber;
        wxString summary;
    };

    // The table's hand-history viewer as the item and its flag menu use it; the viewer
    // clears the item's link when it closes.
    class HandViewer
    {
    public:
        virtual ~HandViewer() = default;
        virtual void setParentSize(const wxRect& table) = 0;
        virtual void raise() = 0;
        virtual void showHand(const wxString& handNumber) = 0;
        virtual void addHistory(const wxString& history) = 0;
        // Asks the viewer to close as its close box would.
        virtual void requestClose() = 0;
    };

    using MenuFactory = std::function<wxMenu*(WindowUpdaterHud* overlay, TableItemHudMenu* item, bool flagMenu)>;
    static MenuFactory setMenuFactory(MenuFactory factory);

    TableItemHudMenu(WindowUpdaterHud* overlay, const wxString& profile, const Array<wxString>& profiles,
                     uint32_t treatAs, uint32_t menuFlags);
    ~TableItemHudMenu() override;

    void setProfile(const wxString& profile, uint32_t iconState);
    void hand(const wxString& handNumber, const wxString& board, const wxString& heroCards, const wxString& winners,
              const wxString& history);
    bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    void setShowHandWindow(HandViewer* viewer);
    HandViewer* getShowHandWindow() const;
    // The tag the next recorded hand gets, once.
    void setPendingTag(const wxString& tag);
    wxString getPendingTag() const;
    // Puts a hand's history on the clipboard: the Base64 text of its HandHistory element,
    // read back from its stored form (see storedText). Off the GUI thread it is handed to
    // the GUI thread.
    static void copyHandToClipboard(const wxString& history);
    // The hand text as the site wrote it, decoded from its HandHistory element; empty
    // without one.
    static wxString siteText(const wxString& history);
    // The text copyHandToClipboard puts on the clipboard.
    static wxString clipboardText(const wxString& history);
    // The hand text the main program sends is kept as the database stores it: a backslash,
    // tab, line feed and carriage return written as "\\", "\t", "\n" and "\r". This gives
    // the text as the site wrote it; any other backslash pair is kept as it stands.
    static wxString storedText(const wxString& escaped);

    wxString getProfile() const;
    uint32_t getIconState() const;
    uint32_t getTreatAs() const { return m_treatAs; }
    uint32_t getMenuFlags() const { return m_menuFlags; }
    std::vector<HandRecord> getRecentHands() const;
    std::vector<wxString> getHistories() const;

private:
    WindowUpdaterHud* m_overlay;
    wxBitmap m_icon;
    uint32_t m_treatAs;
    uint32_t m_menuFlags;
    std::vector<HandRecord> m_recentHands;
    wxString m_profile;
    uint32_t m_iconState = 0;
    Array<wxString> m_profiles;
    std::vector<wxString> m_histories;
    HandViewer* m_viewer = nullptr;
    wxString m_pendingTag;
    // One-shot flags that recording a hand consumes; nothing arms them yet.
    bool m_copyNextHand = false;
    bool m_markNextHand = false;
};
