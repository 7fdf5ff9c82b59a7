/*
 * Joins a player's note, automatic notes and application notes into one plain text, and maps
 * rating numbers to names and colours. notesToText converts the note first, loading rich-text XML
 * through the handler that init registers, and then adds the other two texts as separate parts.
 */
#include "HudApp/Notes/Notes.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

namespace
{
const char* const kSeparator = "\n-----\n";

struct Rating
{
    const char* name;
    unsigned char red, green, blue;
};

// Indexed by the rating number, so the order matters: 3 is Cyan. ratingColour and ratingName test
// against 8, the last index, and must change together with the table.
const Rating kRatings[] = {
    {"None", 0, 0, 0},        {"Yellow", 255, 219, 48}, {"Green", 151, 255, 48},
    {"Cyan", 128, 255, 255},  {"Blue", 48, 155, 255},   {"Indigo", 78, 48, 255},
    {"Purple", 215, 48, 255}, {"Red", 255, 62, 48},     {"Orange", 255, 133, 25},
};

// An empty part adds nothing, and the separator goes in only when text is already there, so a
// player with automatic notes alone gets no leading dashes.
void appendPart(wxString& text, const wxString& part)
{
    if (part.empty())
        return;
    if (!text.empty())
        text += kSeparator;
    text += part;
}
}

void Notes::init()
{
    // The rating colours are a fixed table; the XML handler the rich-text notes need is
    // registered once by whoever starts first.
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler("XML", "xml", wxRICHTEXT_TYPE_XML));
}

wxString Notes::noteToPlainText(const wxString& note)
{
    if (note.empty())
        return wxString();
    if (!note.StartsWith("<?xml"))
        return note;
    init();
    wxRichTextBuffer buffer;
    wxStringInputStream stream(note);
    // A note that fails to load as XML is shown raw rather than dropped.
    if (!buffer.LoadFile(stream, wxRICHTEXT_TYPE_XML))
        return note;
    return buffer.GetText();
}

wxString Notes::autoNotesToText(const Array<AutoNote>& autoNotes)
{
    wxString text;
    for (int i = 0; i < autoNotes.getCount(); ++i)
    {
        if (autoNotes[i].note.empty())
            continue;
        // Testing the text instead of the index keeps skipped empty notes from leaving a blank
        // line at the start.
        if (!text.empty())
            text += "\n";
        text += autoNotes[i].note;
    }
    return text;
}

wxString Notes::apiNotesToText(const Array<ApiNote>& apiNotes)
{
    wxString text;
    for (int i = 0; i < apiNotes.getCount(); ++i)
    {
        // Each note brings its own line end, so unlike the automatic notes this text finishes with
        // a newline.
        if (!apiNotes[i].note.empty())
            text += apiNotes[i].note + "\n";
    }
    return text;
}

wxString Notes::notesToText(const wxString& note, const Array<AutoNote>& autoNotes, const Array<ApiNote>& apiNotes)
{
    wxString text = noteToPlainText(note);
    if (autoNotes.getCount() > 0)
        appendPart(text, autoNotesToText(autoNotes));
    appendPart(text, apiNotesToText(apiNotes));
    return text;
}

wxString Notes::notesToHudText(const wxString& note, const Array<AutoNote>& autoNotes, const Array<ApiNote>& apiNotes)
{
    return notesToText(note, autoNotes, apiNotes);
}

wxColour Notes::ratingColour(int rating, unsigned char alpha)
{
    if (rating < 0 || rating > 8)
        return wxColour(0, 0, 0, alpha);
    const Rating& r = kRatings[rating];
    return wxColour(r.red, r.green, r.blue, alpha);
}

wxString Notes::ratingName(int rating)
{
    return rating < 0 || rating > 8 ? wxString() : wxString(kRatings[rating].name);
}
