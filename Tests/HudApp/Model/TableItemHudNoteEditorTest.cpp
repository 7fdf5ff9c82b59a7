// The notes icon of a player panel: what a notes command leaves in it (tooltip, notes
// frame, the outlines of the seat's groups), the icon it draws per rating and opacity, a
// click before any notes, and the three requests its dialog handlers send, read back from
// the request pipe as the main program reads them; the rating colours and the notes text
// the icon takes from the notes code both programs build.

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudNoteEditor.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"
#include "Notes/Notes.h"
#include "HudAppTestSupport.h"
#include "HudRequestPipe.h"
#include "../OverlayTestSupport.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
// TearDown addresses the overlay by this same id, so a test that creates an overlay has to use it
// for the cleanup to reach it.
constexpr uint32_t kOverlay = 7;
constexpr uint32_t kNotes = 30;

// A notes command (sub-command 54) as the main program writes it.
HudCommand notesCommand(uint32_t id, int site, const wxString& player, const wxString& display, int rating,
                        const wxString& note, bool buddy, const std::vector<wxString>& autoNotes = {},
                        const std::vector<ApiNote>& apiNotes = {})
{
    // The push order is the layout of the command: site, player, display name, rating, note and
    // buddy flag, then each list as a count followed by its entries. Parameters are read by
    // position, so a field added or moved here shifts everything behind it.
    HudCommand command = itemCommand(54, id);
    command.push(site);
    command.push(player);
    command.push(display);
    command.push(rating);
    command.push(note);
    command.push(buddy);
    command.push(static_cast<int>(autoNotes.size()));
    // Three values per automatic note: category 3, which the tooltips show as [T], 12 times, shown
    // as (12), and the text.
    for (const wxString& text : autoNotes)
    {
        command.push(3);
        command.push(12);
        command.push(text);
    }
    command.push(static_cast<int>(apiNotes.size()));
    for (const ApiNote& n : apiNotes)
    {
        // Nine values per app note. The hasHands flag sits between the fifth and the sixth string,
        // which is why the strings go out in two loops; the pointers save copying them.
        for (const wxString* s : {&n.app, &n.tabName, &n.tabIcon, &n.noteId, &n.note})
            command.push(*s);
        command.push(n.hasHands);
        for (const wxString* s : {&n.tooltip, &n.replayerTooltip, &n.imagePath})
            command.push(*s);
    }
    return command;
}

HudCommand createNotes(uint32_t id)
{
    // The cast pushes the item code as one byte instead of an int. Code 8 is the kind that
    // notesItem() relies on.
    HudCommand command = itemCommand(44, id);
    command.push(static_cast<unsigned char>(8));
    return command;
}

// The cast is unchecked, so the id must name an item made by createNotes(). The reference does not
// keep the item alive; it is good only while the table or another pointer holds the item.
TableItemHudNoteEditor& notesItem(uint32_t id)
{
    return static_cast<TableItemHudNoteEditor&>(*TableItemHud::getItem(id));
}

class GuiNotesIcon : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        TableItemHud::startup();
        // The options path is static, so the tests point it into their own temporary directory
        // before any item reads or writes settings.
        Options::setConfigFile(m_config.path() + "/Velvane4.cfg");
    }
    void TearDown() override
    {
        // The overlay goes before the item table, because overlays hold references to the items
        // they show. The command is sent in tests without an overlay too.
        WindowUpdaterHud::command(overlayCommand(1, kOverlay));
        WindowUpdaterHud::gui_monitor();
        WindowUpdaterHud::shutdown();
        TableItemHud::shutdown();
        // The static path must not keep pointing into m_config, which ends with this fixture
        // object.
        Options::setConfigFile(wxString());
    }
    TestSupport::TempDir m_config;
};
}

TEST_F(GuiNotesIcon, NotesCommandsSetTheTooltipAndTheNotesFrame)
{
    TableItemHud::command(createNotes(kNotes));
    ASSERT_EQ(8u, TableItemHud::getItem(kNotes)->getType());
    // Taken once and used for the whole test: later notes commands change this item in place and
    // do not put a new one in the slot.
    TableItemHudNoteEditor& item = notesItem(kNotes);
    EXPECT_EQ(wxSize(12, 12), item.getSize());
    EXPECT_EQ(TableItemHud::FLAG_CLICKABLE, item.getFlags());
    EXPECT_EQ("", item.getOwnToolTip()) << "nothing before the first notes";

    ApiNote app;
    app.app = "tracker.app";
    app.tabName = "Reads";
    app.note = "3-bets light";
    // A note as the main program stores it: a rich-text document of two paragraphs.
    wxRichTextBuffer document;
    // AddParagraphs splits at the newline, which gives the two paragraphs that the tooltip has to
    // show as two lines.
    document.AddParagraphs("calls too much\nfolds to 3-bets");
    // The check on the XML prolog below makes sure that the row using this text tests a document
    // and not a plain note.
    const wxString stored = Notes::saveXml(document);
    ASSERT_TRUE(stored.StartsWith("<?xml")) << stored;
    // With notes, the tooltip is a heading with the display name, or the player name when that is
    // empty, followed by the notes text. White space at the end is dropped but kept at the start:
    // "  calls too much \n" becomes "  calls too much". A marker such as "cardrange:" does not
    // reach the text.
    const struct
    {
        const char* name;
        HudCommand command;
        bool hasNotes;
        const char* tooltip;
    } rows[] = {
        {"nothing", notesCommand(kNotes, 2, "Bob", "", 0, "", false), false, "(Click to add player notes.)"},
        {"note, display name empty", notesCommand(kNotes, 2, "Bob", "", 1, "  calls too much \n", false), true,
         "Notes on Bob:\n  calls too much"},
        {"a stored document shows its text", notesCommand(kNotes, 2, "Bob", "", 1, stored, false), true,
         "Notes on Bob:\ncalls too much\nfolds to 3-bets"},
        {"all three parts", notesCommand(kNotes, 2, "Bob", "Bobby", 2, "tight", true, {"VPIP high"}, {app}), true,
         "Notes on Bobby:\ntight\n-----\n[T] VPIP high (12)\n\n-----\n3-bets light"},
        {"automatic notes alone, markers dropped", notesCommand(kNotes, 2, "Bob", "", 0, "", false, {"cardrange:AKs steals"}),
         true, "Notes on Bob:\n[T] AKs steals (12)"},
    };
    // The rows run in order on one item, so each also shows that a command replaces what the one
    // before it left. The checks after the loop depend on which row comes last.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TableItemHud::command(row.command);
        EXPECT_EQ(row.hasNotes, item.hasNotes());
        EXPECT_EQ(row.tooltip, item.getOwnToolTip());
    }
    // The row before the last brought one automatic note and one app note. Counts of 1 and 0 here
    // mean the lists were replaced; appending would give 2 and 1.
    const TableItemHudNoteEditor::PlayerNotes last = item.getPlayerNotes();
    EXPECT_EQ(2, last.siteId);
    EXPECT_EQ("Bob", last.displayName) << "the player name stands in for an empty display name";
    EXPECT_EQ(1, last.autoNotes.getCount()) << "only the last command's notes remain";
    EXPECT_EQ(0, last.apiNotes.getCount());

    HudCommand huge = itemCommand(54, kNotes);
    huge.push(5);
    huge.push(wxString("Ann"));
    for (int i = 0; i < 4; ++i)
        huge.push(0);
    huge.push(false);
    huge.push(2000000000); // a damaged count: no notes follow it
    TableItemHud::command(huge);
    EXPECT_EQ(0, item.getPlayerNotes().autoNotes.getCount());
    // The player pushed ahead of the count is still taken over, so the command is not dropped as a
    // whole.
    EXPECT_EQ("Ann", item.getPlayerNotes().player);
}

TEST(NotesIconColour, EachRatingHasItsColourWithTheGivenAlpha)
{
    // Ratings 1 to 8 have colours of their own. Rating 0 and the values just outside the range, 9
    // and -1, give black.
    const struct
    {
        int rating;
        unsigned char red, green, blue;
    } rows[] = {
        {0, 0, 0, 0},       {1, 255, 219, 48}, {2, 151, 255, 48}, {3, 128, 255, 255}, {4, 48, 155, 255},
        {5, 78, 48, 255},   {6, 215, 48, 255}, {7, 255, 62, 48},  {8, 255, 133, 25},  {9, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.rating);
        // Both ends and a middle value, to show that the alpha passes through unchanged and does
        // not alter red, green or blue, not even at 0.
        for (const unsigned char alpha : {static_cast<unsigned char>(0), static_cast<unsigned char>(77),
                                          static_cast<unsigned char>(255)})
        {
            const wxColour colour = getHudNoteItemColor(row.rating, alpha);
            EXPECT_EQ(wxColour(row.red, row.green, row.blue, alpha), colour);
            // The HUD's function and the shared one must agree for each rating and alpha, or the
            // icon and the main program would show different colours for the same player.
            EXPECT_EQ(Notes::getRatingColour(row.rating, alpha), colour);
        }
        EXPECT_EQ(Notes::getRatingColour(row.rating), getHudNoteItemColor(row.rating, 255))
            << "the main program's opaque colour is the same";
    }
}

TEST_F(GuiNotesIcon, TheHudTextIsTheSharedNotesText)
{
    // Category 2 is shown as [F] and the four times as (4); the "board-flop:" marker is dropped,
    // leaving "[F] cbets (4)".
    Array<AutoNote> autos;
    AutoNote a;
    a.category = 2;
    a.times = 4;
    a.note = "board-flop:cbets";
    autos.add(a);
    Array<ApiNote> apis;
    // The note without text is put ahead of the real one, so the "all three" row shows that it
    // adds neither a blank line nor a second separator.
    ApiNote empty;
    apis.add(empty);
    Array<ApiNote> onlyEmpty;
    onlyEmpty.add(empty);
    ApiNote b;
    b.note = "reads";
    apis.add(b);
    // A separator "\n-----\n" stands only between parts that have text. Each automatic or app note
    // ends with its own newline, so a separator after automatic notes follows a blank line, while
    // one after the plain note "tight" does not.
    const struct
    {
        const char* name;
        wxString note;
        Array<AutoNote> autos;
        Array<ApiNote> apis;
        const char* expected;
    } rows[] = {
        {"nothing", "", Array<AutoNote>(), Array<ApiNote>(), ""},
        {"note alone", "tight", Array<AutoNote>(), Array<ApiNote>(), "tight"},
        {"automatic alone", "", autos, Array<ApiNote>(), "[F] cbets (4)\n"},
        {"all three", "tight", autos, apis, "tight\n-----\n[F] cbets (4)\n\n-----\nreads\n"},
        {"app notes with no text add nothing", "tight", Array<AutoNote>(), onlyEmpty, "tight"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(wxString::FromUTF8(row.expected), Notes::notesToHudText(row.note, row.autos, row.apis));
        EXPECT_EQ(Notes::notesToText(row.note, row.autos, row.apis), Notes::notesToHudText(row.note, row.autos, row.apis));
    }
}

TEST_F(GuiNotesIcon, TheRatingOutlinesEveryGroupOfTheSeat)
{
    // The overlay needs a table window to belong to, so one is opened before the overlay is
    // created with its id.
    XTable table(wxRect(100, 100, 800, 600));
    WindowUpdaterHud::command(createOverlay(kOverlay, table.id()));
    TableItemHud::command(createNotes(kNotes));
    TableItemHud::command(createGroup(40, {kNotes}));
    // Group 41 holds just a text item and no notes icon. It can get the outline only through the
    // overlay it shares with group 40.
    TableItemHud::command(createText(42, "other"));
    TableItemHud::command(createGroup(41, {42}));
    for (const uint32_t group : {40u, 41u})
        WindowUpdaterHud::command(overlayItem(3, kOverlay, group));
    // Looks the group up on each call and casts unchecked, so the id must be that of a group.
    const auto outline = [](uint32_t id) {
        return static_cast<TableItemHudGroup&>(*TableItemHud::getItem(id)).getNoteOutline();
    };

    // The command names the icon, not the groups. Rating 3 has to arrive in both as its opaque
    // colour, 128, 255, 255.
    TableItemHud::command(notesCommand(kNotes, 2, "Bob", "", 3, "x", false));
    for (const uint32_t group : {40u, 41u})
    {
        SCOPED_TRACE(group);
        ASSERT_TRUE(outline(group).IsOk());
        EXPECT_EQ(wxColour(128, 255, 255, 255), outline(group));
    }
    TableItemHud::command(notesCommand(kNotes, 2, "Bob", "", 0, "x", false));
    // The outline becomes an unset colour, not the black that the colour function returns for
    // rating 0; a black outline would still be IsOk().
    EXPECT_FALSE(outline(40).IsOk()) << "rating 0 clears the outline";
    EXPECT_FALSE(outline(41).IsOk());
}

TEST_F(GuiNotesIcon, TheIconIsTintedByRatingTakesTheItemsOpacityAndIsFramedOnlyWithNotes)
{
    TestSupport::TempDir data;
    // The full flag creates the parent directory Images as well; without it the call would fail.
    ASSERT_TRUE(wxFileName::Mkdir(data.path() + "/Images/Hud", 0700, wxPATH_MKDIR_FULL));
    // Image handlers are shared by the whole process, so the PNG handler is added only if no
    // earlier code did so.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage icon(8, 10);
    // A white icon makes the tint readable from any pixel, since differences between the channels
    // can come only from the rating colour.
    icon.SetRGB(wxRect(0, 0, 8, 10), 255, 255, 255);
    icon.InitAlpha();
    icon.SetAlpha(0, 0, 0); // the file's own transparency, which the item replaces
    ASSERT_TRUE(icon.SaveFile(data.path() + "/Images/Hud/notes-n.png", wxBITMAP_TYPE_PNG));
    Options::setDataDirectory(data.path());

    TableItemHud::command(createNotes(kNotes));
    TableItemHudNoteEditor& item = notesItem(kNotes);
    TableItemHud::command(notesCommand(kNotes, 2, "Bob", "", 3, "", false));
    item.setAlpha(128);
    const wxImage tinted = item.iconBitmap().ConvertToImage();
    ASSERT_TRUE(tinted.IsOk());
    // The product is 140.8 and the fraction is cut off, giving 140. Green and blue start from 255,
    // where the same sum gives 280.5, so they stop at 255.
    EXPECT_EQ(140, tinted.GetRed(4, 4)) << "(1 + 0.1) * 128";
    EXPECT_EQ(255, tinted.GetGreen(4, 4));
    EXPECT_EQ(255, tinted.GetBlue(4, 4));
    // The pixel at 0,0 was saved fully transparent. Reading 128 there shows that the item's alpha
    // replaces the file's and is not multiplied with it, which would give 0.
    for (const wxPoint at : {wxPoint(0, 0), wxPoint(4, 4), wxPoint(7, 9)})
        EXPECT_EQ(128, tinted.GetAlpha(at.x, at.y)) << at.x << "," << at.y;

    item.setAlpha(255);
    TableItemHud::command(notesCommand(kNotes, 2, "Bob", "", 0, "", false));
    EXPECT_EQ(255, item.iconBitmap().ConvertToImage().GetRed(4, 4)) << "rating 0: the plain icon";

    // Applies a notes command, draws the item on black at double size and returns one pixel near
    // the left border. On black, a missing frame reads as exactly 0, 0, 0.
    const auto leftEdge = [&](const HudCommand& notes) {
        TableItemHud::command(notes);
        wxImage target(30, 30);
        target.SetRGB(wxRect(0, 0, 30, 30), 0, 0, 0);
        {
            // The inner block ends the context before the pixels are read, because wxWidgets
            // writes the drawing back to the image when the context is destroyed.
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(target));
            scale_info scale;
            scale.size = 2.0;
            // calculate() has to come before draw(): it sets the scaled size, 12 * 2 = 24, which
            // is checked below.
            item.calculate(gc.get(), scale);
            item.draw(gc.get(), scale, 0);
        }
        return wxColour(target.GetRed(1, 18), target.GetGreen(1, 18), target.GetBlue(1, 18));
    };
    const wxColour framed = leftEdge(notesCommand(kNotes, 2, "Bob", "", 0, "reads", false));
    EXPECT_EQ(wxSize(24, 24), item.getSize()) << "12 at the size scale";
    EXPECT_GT(framed.Red(), 100);
    EXPECT_GT(framed.Green(), 100);
    EXPECT_LT(framed.Blue(), 60) << "yellow";
    EXPECT_EQ(wxColour(0, 0, 0), leftEdge(notesCommand(kNotes, 2, "Bob", "", 0, "", false))) << "no notes, no frame";
    // The data directory is static too and must not outlive the temporary directory of this test.
    Options::setDataDirectory(wxString());
}

TEST_F(GuiNotesIcon, AClickBeforeAnyNotesOpensNothing)
{
    TableItemHud::command(createNotes(kNotes));
    HudAppTest::LogWatch log;
    // No notes command has named a site and player yet, so onClick() reports false and logs the
    // reason. The null first argument is enough for this path.
    EXPECT_FALSE(notesItem(kNotes).onClick(nullptr, wxPoint(3, 3), false));
    EXPECT_TRUE(log.contains("TableItemHudNoteEditor", "Error: Site/Player Never Set!"));
}

TEST_F(GuiNotesIcon, TheDialogHandlersSendTheirRequestsThroughTheChannel)
{
    // The pipe has to exist before the handlers run, as their requests are read back from it at
    // the end.
    HudAppTest::RequestPipe pipe;
    ASSERT_TRUE(pipe.ok());
    HudAppTest::LogWatch log;
    bool saved = true;
    // The handlers are static and take the site and player as arguments, so no item is created.
    // The flag is passed by reference and must still be true after a send that worked.
    TableItemHudNoteEditor::onSave(2, "Bob", 4, "<?xml version=\"1.0\"?><richtext/>", saved);
    EXPECT_TRUE(saved);
    TableItemHudNoteEditor::onToggleBuddy(2, "Bob", true);
    TableItemHudNoteEditor::onReplayApiNote("tracker.app", "n-17");
    const std::vector<HudCommand> sent = pipe.read();
    // One request per handler call, in call order; the checks below index the list, so a wrong
    // count ends the test here.
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(HUD_CMD_NOTE_SAVE, sent[0].type());
    EXPECT_EQ(2, sent[0].param_int32(0));
    EXPECT_EQ("Bob", sent[0].param_string(1));
    EXPECT_EQ(4, sent[0].param_int32(2));
    // The note travels as the XML text it was given, with its quotes intact.
    EXPECT_EQ("<?xml version=\"1.0\"?><richtext/>", sent[0].param_string(3));
    EXPECT_EQ(HUD_CMD_TOGGLE_BUDDY, sent[1].type());
    EXPECT_EQ(2, sent[1].param_int32(0));
    EXPECT_EQ("Bob", sent[1].param_string(1));
    EXPECT_TRUE(sent[1].param_bool(2));
    EXPECT_EQ(HUD_CMD_REPLAY_API_NOTE, sent[2].type());
    EXPECT_EQ("tracker.app", sent[2].param_string(0));
    EXPECT_EQ("n-17", sent[2].param_string(1));
    EXPECT_TRUE(log.contains("TableItemHudNoteEditor", "Note Save: Sending notes to tracker (Bob)"));
    EXPECT_TRUE(log.contains("TableItemHudNoteEditor", "Toggle Buddy: Bob"));
    EXPECT_TRUE(log.contains("TableItemHudNoteEditor", "Replay API Note: App: tracker.app; Note ID: n-17"));
}
