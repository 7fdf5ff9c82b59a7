#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"

// One automatic note of a player: a category the database counted for the player, how
// often, and its text.
struct AutoNote
{
    int id_category = 0;
    int cnt_times = 0;
    wxString note;
};

// One note of an outside application about a player, with the tab the notes dialog gives
// that application and what the application can replay behind it.
struct ApiNote
{
    wxString appId;
    wxString tab_name;
    wxString tab_icon;
    wxString note_id;
    wxString note;
    bool has_hands = false;
    wxString imageTooltip;
    wxString replayer_tooltip;
    wxString imageFile;
};

// The notes text the HUD shows of a player: the note as plain text, the automatic notes,
// then the outside applications' notes, each later part set off by a dashed line.
class Notes
{
public:
    static void init();
    static wxString notesToText(const wxString& note, const Array<AutoNote>& autoNotes, const Array<ApiNote>& apiNotes);
    static wxString notesToHudText(const wxString& note, const Array<AutoNote>& autoNotes,
                                   const Array<ApiNote>& apiNotes);
    // A note as plain text: rich-text XML when it reads as such, else the text itself.
    static wxString noteToPlainText(const wxString& note);
    static wxString autoNotesToText(const Array<AutoNote>& autoNotes);
    static wxString apiNotesToText(const Array<ApiNote>& apiNotes);
    // The colour of a rating (0 none, 1 to 8) with the given alpha; black for any other.
    static wxColour ratingColour(int rating, unsigned char alpha);
    // The rating's colour name ("None", "Yellow", ...), empty outside 0 to 8.
    static wxString ratingName(int rating);
};
