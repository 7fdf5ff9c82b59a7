#pragma once

#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "HudApp/Items/TableItemHud.h"
#include "Notes/Notes.h"

// The colour of a note rating (0 none, 1 yellow ... 8 orange) with the given alpha;
// black for any other rating.
wxColour getHudNoteItemColor(int rating, unsigned char alpha);

// The notes icon of a player panel: tinted in the player's rating colour, framed in
// yellow while there are notes to read, with the notes as its tooltip. The rating colour
// also outlines every top-level group of the player's seat. A click opens the player's
// notes dialog, whose save, buddy flip and replay come back as requests 15, 16 and 20.
//
// Threads: setNotes runs on the reader thread under the item table lock; calculate, draw,
// clicks and the request handlers on the GUI thread. The item's lock keeps them apart.
class TableItemHudNoteEditor : public TableItemHud
{
public:
    // What a notes dialog offers the icon: its three signals, which the icon connects to
    // the request handlers.
    struct DialogSignals
    {
        Signal_3<int, const wxString&, bool>* toggleBuddy = nullptr;
        // The last argument answers whether the note reached the main program.
        Signal_5<int, const wxString&, int, const wxString&, bool&>* save = nullptr;
        Signal_2<const wxString&, const wxString&>* replayApiNote = nullptr;
        // False when an open dialog was only raised: its signals hold the handlers already.
        bool created = false;
    };
    struct PlayerNotes
    {
        int siteId = 0;
        wxString player;
        wxString displayName;
        int rating = 0;
        wxString notes;
        Array<AutoNote> autoNotes;
        bool buddy = false;
        Array<ApiNote> apiNotes;
    };
    // Opens (or raises) the player's notes dialog; the program installs the notes dialog
    // at start. Only a new dialog is connected, so one user action sends one request. With none installed a click opens nothing.
    using DialogOpener = std::function<DialogSignals(const PlayerNotes& notes)>;
    static DialogOpener setDialogOpener(DialogOpener opener);

    explicit TableItemHudNoteEditor(uint32_t id);
    ~TableItemHudNoteEditor() override;

    void setNotes(int siteId, const wxString& player, const wxString& displayName, bool buddy, int rating,
                  const wxString& notes, const Array<AutoNote>& autoNotes, const Array<ApiNote>& apiNotes);
    // The notes sub-command's parameters from index 2 on.
    void setNotes(const HudCommand& cmd);
    void setAlpha(uint8_t alpha) override;
    bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    static void onToggleBuddy(int siteId, const wxString& player, bool buddy);
    // Sets `sent` false when the note did not reach the main program.
    static void onSave(int siteId, const wxString& player, int rating, const wxString& note, bool& sent);
    // How a note save is written; the program installs one that waits a bounded time for
    // room in the request pipe. By default it goes out as every request does.
    using SaveSender = std::function<bool(const HudCommand& request)>;
    static SaveSender setSaveSender(SaveSender sender);
    static void onReplayApiNote(const wxString& appId, const wxString& noteId);

    bool hasNotes() const;
    PlayerNotes getPlayerNotes() const;
    // The icon as draw shows it: tinted by rating, alpha replaced; invalid without the file.
    wxBitmap iconBitmap() const;

private:
    bool m_hasNotes = false;
    int32_t m_siteId = 0;
    wxString m_player;
    wxString m_displayName;
    wxString m_notes;
    bool m_buddy = false;
    int32_t m_rating = 0;
    Array<AutoNote> m_autoNotes;
    Array<ApiNote> m_apiNotes;
    double m_scale = 1.0;
    uint8_t m_alpha = 255;

    static bool m_loadBitmaps;
    static wxBitmap m_bmpNoteN;
    static std::vector<wxBitmap> m_bmpColors;
};
