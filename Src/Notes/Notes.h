#pragma once

// How a player's notes look: the nine colour ratings (name, colour, a 16 by 16 swatch),
// the two note records that travel between the programs, the loading of a stored note
// into a rich-text document and the plain-text rendering of a note with its automatic
// and add-on app notes. Both programs build this file.
//
// Stored notes are documents of the rich-text XML handler; each program registers that
// handler at start (registerXmlHandler) before any note is loaded.
//
// Threads: `sm_inst` is filled once by init at start, before other threads read it, and
// is read-only afterwards; the static renderings are pure and run on any thread.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"

class wxRichTextBuffer;

// One automatic note of one player (a `notes_auto` row).
struct AutoNote
{
    int id = -1;          // id_autonote; -1 for a note not stored yet
    wxString ruleId;      // uuid_name of the rule, where a list must remember it
    int category = 0;     // 0 general, 1 preflop, 2 flop, 3 turn, 4 river
    bool tournament = false;
    int gameType = 0;
    wxString note;        // may still hold the "cardrange:" and "board-...:" markers
    int times = 0;        // cnt_times
    wxString hands;       // hand ids, each followed by ";"
    wxDateTime dateAdded; // invalid when not read
    wxDateTime dateUpdated;
};

// One note that an add-on app supplied for a player.
struct ApiNote
{
    wxString app;
    wxString tabName;
    wxString tabIcon;
    wxString noteId;
    wxString note;
    bool hasHands = false;
    wxString tooltip;
    wxString replayerTooltip;
    wxString imagePath;
};

class Notes
{
public:
    static Notes sm_inst;
    static constexpr int kRatingCount = 9;

    // Appends the nine swatches and names. Once, at start.
    void init();

    // The swatch and the name of a rating; a rating outside 0 to 8 gives those of 0.
    wxBitmap getRatingBitmap(int rating) const;
    wxString getRatingText(int rating) const;
    // The rating's colour, opaque; black outside 0 to 8.
    static wxColour getRatingColour(int rating);
    // The same colour with the given alpha (the HUD's icon tint and seat outline).
    static wxColour getRatingColour(int rating, unsigned char alpha);

    // Registers the rich-text XML handler when no handler of that type is registered yet.
    static void registerXmlHandler();

    // The note as a rich-text document: read as XML, else as plain text (a paragraph a
    // line), else an empty document.
    static void loadNote(const wxString& note, wxRichTextBuffer& buffer);
    // The document written by the XML handler (UTF-8 text).
    static wxString saveXml(wxRichTextBuffer& buffer);
    // The document's paragraphs, separated by "\n", formatting dropped.
    static wxString bufferText(wxRichTextBuffer& buffer);

    // The note as plain text, then the automatic notes, then the app notes, each later
    // part set off by "\n-----\n".
    static wxString notesToText(const wxString& note, const Array<AutoNote>& autoNotes,
                                const Array<ApiNote>& apiNotes);
    // The text the HUD shows of a seated player's notes (its tooltip and whether the
    // notes icon is framed): the same three parts as notesToText.
    static wxString notesToHudText(const wxString& note, const Array<AutoNote>& autoNotes,
                                   const Array<ApiNote>& apiNotes);
    // One line per note: "[P] " style prefix, the text without its variable markers,
    // " (times)" and "\n".
    static wxString autoNotesToText(const Array<AutoNote>& autoNotes);
    // Each non-empty app note followed by "\n".
    static wxString apiNotesToText(const Array<ApiNote>& apiNotes);

private:
    Array<wxBitmap> m_bitmaps;
    Array<wxString> m_names;
};
