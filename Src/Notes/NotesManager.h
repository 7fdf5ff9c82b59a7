#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;

// The notes of the user's database: one note per player and one per hand, kept in the
// `notes` table as rich-text documents. This part reads hand notes, and splits a hand
// note into the lines the user tagged with a street ("[p]" or "[preflop]", "[f]" or
// "[flop]", "[t]" or "[turn]", "[r]" or "[river]").
class NotesManager
{
public:
    static NotesManager m_inst;

    // The note of a stored hand (cash or tournament by the flag); false when the hand has
    // no note or the statement fails, the note then left as it was.
    bool getHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo, bool tournament,
                     wxString& note);

    // The hand's note split into street lists: each tagged line goes, without the text up
    // to its first "]", to its street; other lines to `other` when given, else nowhere.
    // The first form takes a connection to the named database (waiting for one) and
    // returns false when none comes or the note cannot be read.
    bool getHandStreetNote(const wxString& database, int siteId, const wxString& handNo, bool tournament,
                           Array<wxString>& preflop, Array<wxString>& flop, Array<wxString>& turn,
                           Array<wxString>& river, Array<wxString>* other = nullptr);
    bool getHandStreetNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo, bool tournament,
                           Array<wxString>& preflop, Array<wxString>& flop, Array<wxString>& turn,
                           Array<wxString>& river, Array<wxString>* other = nullptr);

    // The plain text of a stored note: the paragraphs of a rich-text document one a line,
    // any other text as it stands.
    static wxString noteToText(const wxString& note);

private:
    NotesManager() = default;
};
