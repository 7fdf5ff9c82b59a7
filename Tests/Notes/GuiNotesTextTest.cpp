/*
 * Checks what surrounds a note's text without opening an editor: the ratings' names, colours and
 * swatches, and the conversions between plain text, the XML document and the text shown to the
 * user. Plain text goes through validateRTF or mergeNotes to become a document, and loadNote with
 * bufferText, or notesToText, turns it back so that it can be compared. The suite's set-up must
 * come first, since it fills the shared ratings and registers the XML handler the documents depend
 * on.
 */
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Support/GuiFixture.h"

namespace
{
std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The update date is left unset, so these notes give undated lines until a test fills it in.
AutoNote autoNote(int category, const char* text, int times)
{
    AutoNote note;
    note.category = category;
    note.note = text;
    note.times = times;
    return note;
}

ApiNote apiNote(const char* text)
{
    ApiNote note;
    note.note = text;
    return note;
}
} // namespace

class GuiNotesText : public GuiFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        // The shared instance may already be filled by another suite; init is called only if
        // rating 1 has no proper name or bitmap.
        if (Notes::sm_inst.getRatingText(1) != "Yellow" || !Notes::sm_inst.getRatingBitmap(1).IsOk())
            Notes::sm_inst.init();
        Notes::registerXmlHandler();
    }
};

TEST_F(GuiNotesText, TheNineRatingsHaveTheirNamesColoursAndSwatches)
{
    // Valid ratings run from 0 to 8. The last two rows, 9 and -1, lie just outside on either side
    // and must give the same name and colour as rating 0 rather than fail.
    const struct
    {
        int rating;
        const char* name;
        unsigned char r, g, b;
    } cases[] = {{0, "None", 0, 0, 0},        {1, "Yellow", 255, 219, 48}, {2, "Green", 151, 255, 48},
                 {3, "Cyan", 128, 255, 255},  {4, "Blue", 48, 155, 255},   {5, "Indigo", 78, 48, 255},
                 {6, "Purple", 215, 48, 255}, {7, "Red", 255, 62, 48},     {8, "Orange", 255, 133, 25},
                 {9, "None", 0, 0, 0},        {-1, "None", 0, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rating);
        EXPECT_EQ(c.name, utf8(Notes::sm_inst.getRatingText(c.rating)));
        const wxColour colour = NotesManager::m_inst.getRatingColor(c.rating);
        EXPECT_EQ(wxColour(c.r, c.g, c.b, wxALPHA_OPAQUE), colour);
        const wxBitmap swatch = Notes::sm_inst.getRatingBitmap(c.rating);
        // An invalid bitmap has no size or pixels to read, so the test stops here instead of going
        // on.
        ASSERT_TRUE(swatch.IsOk());
        EXPECT_EQ(16, swatch.GetWidth());
        EXPECT_EQ(16, swatch.GetHeight());
        const wxImage image = swatch.ConvertToImage();
        // Two opposite corners and a point inside stand for the whole 16 by 16 swatch, which
        // should be one flat colour without a border.
        for (const wxPoint at : {wxPoint(0, 0), wxPoint(15, 15), wxPoint(7, 9)})
        {
            EXPECT_EQ(c.r, image.GetRed(at.x, at.y));
            EXPECT_EQ(c.g, image.GetGreen(at.x, at.y));
            EXPECT_EQ(c.b, image.GetBlue(at.x, at.y));
        }
    }
}

TEST_F(GuiNotesText, NotesToTextJoinsItsThreePartsWithTheDashedLine)
{
    Array<AutoNote> none;
    Array<AutoNote> two;
    two.add(autoNote(1, "limps", 3));
    two.add(autoNote(4, "bluffs", 1));
    Array<AutoNote> one;
    one.add(autoNote(0, "general", 2));
    Array<ApiNote> emptyApps;
    emptyApps.add(apiNote(""));
    Array<ApiNote> apps;
    apps.add(apiNote("from app"));
    const wxString note = NotesManager::m_inst.validateRTF("my note");
    // The dashed line comes with a newline on both sides and only between parts. In "all three"
    // the automatic notes already end in a newline, so a blank line appears before the second
    // dashes; "my note" has none, so the first dashes follow directly. A part standing alone gets
    // no dashes.
    const struct
    {
        const char* name;
        wxString note;
        Array<AutoNote> autos;
        Array<ApiNote> apis;
        const char* expected;
    } cases[] = {
        {"automatic notes alone", wxString(), two, Array<ApiNote>(), "[P] limps (3)\n[R] bluffs (1)\n"},
        {"empty app notes add nothing", note, none, emptyApps, "my note"},
        {"all three", note, one, apps, "my note\n-----\n[O] general (2)\n\n-----\nfrom app\n"},
        {"plain text note", "plain\ntwo lines", none, Array<ApiNote>(), "plain\ntwo lines"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, utf8(Notes::notesToText(c.note, c.autos, c.apis)));
    }
}

TEST_F(GuiNotesText, AutomaticNoteLinesDropTheirMarkers)
{
    Array<AutoNote> notes;
    notes.add(autoNote(2, "cbets board-flop:Ah7d2c", 4));
    notes.add(autoNote(7, "cardrange:AKs 3bet", 1));
    // Category 2 gives the [F] tag, while 7 is no street and gets none. The markers "board-flop:"
    // and "cardrange:" go, but the cards behind them stay.
    EXPECT_EQ("[F] cbets Ah7d2c (4)\nAKs 3bet (1)\n", utf8(Notes::autoNotesToText(notes)));
    EXPECT_EQ("", utf8(Notes::autoNotesToText(Array<AutoNote>())));
    // Dated lines only for notes whose update date was read.
    notes[0].dateUpdated = wxDateTime(5, wxDateTime::Mar, 2024, 12);
    Array<wxString> lines = NotesManager::m_inst.convertAutoNotesToString(notes);
    ASSERT_EQ(2, lines.getCount());
    EXPECT_EQ("[2024/03/05] [F] cbets Ah7d2c (4)\n", utf8(lines[0]));
    EXPECT_EQ("AKs 3bet (1)\n", utf8(lines[1]));
}

TEST_F(GuiNotesText, AnyTextBecomesADocumentAndMergesInOrder)
{
    const wxString doc = NotesManager::m_inst.validateRTF("line one\nline two");
    EXPECT_TRUE(doc.StartsWith("<?xml"));
    EXPECT_EQ(doc, NotesManager::m_inst.validateRTF(doc)) << "a document passes through unchanged";
    wxRichTextBuffer buffer;
    // The same buffer takes all three loads, so each must replace what the one before left; the
    // empty note at the end would otherwise still show "<broken".
    Notes::loadNote(doc, buffer);
    EXPECT_EQ("line one\nline two", utf8(Notes::bufferText(buffer)));
    // Broken XML reads as its plain text; an empty note as an empty document.
    Notes::loadNote("<broken", buffer);
    EXPECT_EQ("<broken", utf8(Notes::bufferText(buffer)));
    Notes::loadNote("", buffer);
    EXPECT_EQ("", utf8(Notes::bufferText(buffer)));

    Array<wxString> list;
    list.add("a");
    list.add(NotesManager::m_inst.validateRTF("b\nc"));
    list.add("");
    list.add("d");
    // Plain texts and a two-line document mix freely in the list. The empty third entry adds no
    // line, so "d" follows "c" directly.
    EXPECT_EQ("a\nb\nc\nd", utf8(Notes::notesToText(NotesManager::m_inst.mergeNotes(list), Array<AutoNote>(),
                                                    Array<ApiNote>())));
    EXPECT_EQ("x\ny", utf8(Notes::notesToText(NotesManager::m_inst.mergeNotes("x", "y"), Array<AutoNote>(),
                                              Array<ApiNote>())));
    // Non-ASCII text survives the document.
    const wxString accents = wxString::FromUTF8("caf\xC3\xA9 \xE2\x99\xA0");
    // The comparison is made on the UTF-8 bytes, so a character lost or replaced on the way
    // through the XML would show.
    EXPECT_EQ(utf8(accents), utf8(Notes::notesToText(NotesManager::m_inst.validateRTF(accents), Array<AutoNote>(),
                                                     Array<ApiNote>())));
}
