/*
 * Turns ratings into names, colours and swatches, and stored notes into rich-text documents or
 * plain text. Stored text goes through loadNote into a buffer, and from there either saveXml
 * writes it back as XML or bufferText drops the formatting. notesToText joins that plain text with
 * the rendered automatic and app notes. The swatches exist only after init, while colours and
 * rating texts come straight from the constant table and need no set-up. Handler registration is
 * guarded by a lock, because loading and saving both ask for it.
 */
#include "Notes/Notes.h"

#include <mutex>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

Notes Notes::sm_inst;

namespace
{
struct Rating
{
    const char* name;
    unsigned char red, green, blue;
};

// The row index is the rating number that the database stores in id_color, so the order of the
// rows must not change. init adds the swatches in the same order.
const Rating kRatings[Notes::kRatingCount] = {
    {"None", 0, 0, 0},        {"Yellow", 255, 219, 48}, {"Green", 151, 255, 48},
    {"Cyan", 128, 255, 255},  {"Blue", 48, 155, 255},   {"Indigo", 78, 48, 255},
    {"Purple", 215, 48, 255}, {"Red", 255, 62, 48},     {"Orange", 255, 133, 25},
};

const char* const kSeparator = "\n-----\n";

std::mutex& handlerLock()
{
    // A local static is built on first use, and by one thread only, so the lock is ready even for
    // a call made during program start.
    static std::mutex lock;
    return lock;
}
} // namespace

void Notes::init()
{
    for (const Rating& rating : kRatings)
    {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), rating.red, rating.green, rating.blue);
        m_bitmaps.add(wxBitmap(image));
        m_names.add(rating.name);
    }
}

wxBitmap Notes::getRatingBitmap(int rating) const
{
    // Before init there is not even a swatch 0 to fall back on.
    if (m_bitmaps.getCount() == 0)
        return wxNullBitmap;
    return rating >= 0 && rating < m_bitmaps.getCount() ? m_bitmaps[rating] : m_bitmaps[0];
}

wxString Notes::getRatingText(int rating) const
{
    return rating >= 0 && rating < kRatingCount ? wxString(kRatings[rating].name) : wxString(kRatings[0].name);
}

wxColour Notes::getRatingColour(int rating)
{
    return getRatingColour(rating, wxALPHA_OPAQUE);
}

wxColour Notes::getRatingColour(int rating, unsigned char alpha)
{
    if (rating < 0 || rating >= kRatingCount)
        return wxColour(0, 0, 0, alpha);
    const Rating& r = kRatings[rating];
    return wxColour(r.red, r.green, r.blue, alpha);
}

void Notes::registerXmlHandler()
{
    // Looking and adding are one step under the lock; otherwise two threads could both find
    // nothing and register two handlers. The rich-text library owns the handler from then on.
    std::lock_guard<std::mutex> guard(handlerLock());
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
}

void Notes::loadNote(const wxString& note, wxRichTextBuffer& buffer)
{
    buffer.ResetAndClearCommands();
    buffer.Clear();
    if (note.empty())
        return;
    wxString start = note;
    // Only this copy is trimmed, to look at the first visible character. The note itself is read
    // with its leading blanks.
    start.Trim(false);
    if (start.StartsWith("<"))
    {
        registerXmlHandler();
        // A text that is not a document must fall back quietly, not pop up a log box.
        wxLogNull quiet;
        wxStringInputStream stream(note);
        if (buffer.LoadFile(stream, wxRICHTEXT_TYPE_XML))
            return;
        // A failed read may have left part of a document behind, which must not end up in front of
        // the plain text.
        buffer.ResetAndClearCommands();
        buffer.Clear();
    }
    wxString text = note;
    // The pair goes first: if the single "\r" were replaced before it, each "\r\n" would become
    // two line ends and an empty paragraph.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    buffer.AddParagraphs(text);
    if (buffer.GetChildCount() == 0)
        buffer.Clear();
}

wxString Notes::saveXml(wxRichTextBuffer& buffer)
{
    registerXmlHandler();
    wxStringOutputStream stream;
    buffer.SaveFile(stream, wxRICHTEXT_TYPE_XML);
    return stream.GetString();
}

wxString Notes::bufferText(wxRichTextBuffer& buffer)
{
    wxString text = buffer.GetText();
    // A line break inside a paragraph is a special character in the buffer's text; it becomes a
    // normal line end here.
    text.Replace(wxString(wxRichTextLineBreakChar), "\n");
    return text;
}

wxString Notes::notesToText(const wxString& note, const Array<AutoNote>& autoNotes, const Array<ApiNote>& apiNotes)
{
    wxString result;
    if (!note.empty())
    {
        wxRichTextBuffer buffer;
        loadNote(note, buffer);
        result = bufferText(buffer);
    }
    if (autoNotes.getCount() > 0)
    {
        // The separator depends on the text so far, not on the note, so a note that renders to
        // nothing does not leave a separator at the top.
        if (!result.empty())
            result += kSeparator;
        result += autoNotesToText(autoNotes);
    }
    if (apiNotes.getCount() > 0)
    {
        const wxString api = apiNotesToText(apiNotes);
        // All app notes may be empty, so the rendered text decides about the separator, not the
        // number of notes.
        if (!api.empty())
        {
            if (!result.empty())
                result += kSeparator;
            result += api;
        }
    }
    return result;
}

wxString Notes::notesToHudText(const wxString& note, const Array<AutoNote>& autoNotes, const Array<ApiNote>& apiNotes)
{
    return notesToText(note, autoNotes, apiNotes);
}

wxString Notes::autoNotesToText(const Array<AutoNote>& autoNotes)
{
    static const char* const prefixes[] = {"[O] ", "[P] ", "[F] ", "[T] ", "[R] "};
    wxString text;
    for (int i = 0; i < autoNotes.getCount(); ++i)
    {
        const AutoNote& note = autoNotes[i];
        // The category indexes prefixes, so a value outside 0 to 4 gets no prefix.
        if (note.category >= 0 && note.category <= 4)
            text += prefixes[note.category];
        wxString body = note.note;
        // Only the name and its colon go; the braces stay. A category 1 note "Raised
        // {cardrange:AKs}" seen 3 times becomes "[P] Raised {AKs} (3)". An unfilled "{cardrange}"
        // has no colon and stays as it is.
        for (const char* marker : {"cardrange:", "board-flop:", "board-turn:", "board-river:"})
            body.Replace(marker, "");
        text += body + wxString::Format(" (%d)", note.times) + "\n";
    }
    return text;
}

wxString Notes::apiNotesToText(const Array<ApiNote>& apiNotes)
{
    wxString text;
    for (int i = 0; i < apiNotes.getCount(); ++i)
    {
        if (!apiNotes[i].note.empty())
            text += apiNotes[i].note + "\n";
    }
    return text;
}
