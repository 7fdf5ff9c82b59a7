// The report combo boxes: items drawn from their markup tokens (fields, colours,
// images at three quarters of their opacity, shortened texts), measured, selected by
// value, and the hand chooser's items built from hand records.
#include <memory>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnReportComboBox.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "Support/TestSupport.h"

namespace
{
// Fills in only what the hand items are worked out from. The amount an item shows is the winnings
// less the money put in, so a player with 12 won and 5 put in stands for 7.00.
HandHistoryDatabase::player_info player(const char* name, double won, double bet, const char* finalHand = "")
{
    HandHistoryDatabase::player_info p;
    p.name = name;
    p.winnings = won;
    p.total_put_in = bet;
    p.final_hand.text = finalHand;
    return p;
}

// The expected token is built with wxThemeFile as well, so the comparisons do not depend on where
// the theme keeps its card images.
wxString deck(const char* card)
{
    return "{IMG:" + wxThemeFile(wxString("Deck/mini_") + card + ".png", 1) + "}";
}

// An item drawn on a white bitmap, read back pixel by pixel.
class Drawn
{
public:
    // Draws the item once, on construction; the queries below read the copy in m_image. Width and
    // height size both the bitmap and the item's rectangle, so x offsets in the tests count from
    // the item's left edge.
    Drawn(const vnReportComboBox& box, int item, int flags, int width = 400, int height = 40)
        : m_bitmap(width, height, 24)
    {
        wxMemoryDC dc(m_bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        box.OnDrawItem(dc, wxRect(0, 0, width, height), item, flags);
        // The bitmap has to leave the DC before it is converted, because its pixels may not be
        // read reliably while it is still selected.
        dc.SelectObject(wxNullBitmap);
        m_image = m_bitmap.ConvertToImage();
    }
    wxColour at(int x, int y) const { return wxColour(m_image.GetRed(x, y), m_image.GetGreen(x, y), m_image.GetBlue(x, y)); }
    // Leftmost and rightmost x whose pixel differs from the background at (0, 0).
    std::pair<int, int> inkedSpan() const
    {
        // Taking the background from the corner works whatever fill the item has, provided that no
        // text or image reaches (0, 0).
        const wxColour back = at(0, 0);
        int first = -1;
        int last = -1;
        for (int x = 0; x < m_image.GetWidth(); ++x)
            for (int y = 0; y < m_image.GetHeight(); ++y)
                if (at(x, y) != back)
                {
                    // x only rises, so the first hit is the leftmost column and the last one
                    // stored is the rightmost. A blank item leaves both at -1.
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return {first, last};
    }
    // Compares exactly, so smoothed glyph edges, which mix text and background, do not count. The
    // text must be large enough to have solid pixels.
    bool has(const wxColour& colour) const
    {
        for (int x = 0; x < m_image.GetWidth(); ++x)
            for (int y = 0; y < m_image.GetHeight(); ++y)
                if (at(x, y) == colour)
                    return true;
        return false;
    }

private:
    wxBitmap m_bitmap;
    wxImage m_image;
};
}

class GuiReportComboBox : public ControlFrameFixture
{
protected:
    GuiReportComboBox()
        : ControlFrameFixture({.title = "combo",
                               .at = {60, 60},
                               .size = {500, 200},
                               .panel = false,
                               .ownUserFolder = true,
                               .settleMs = 80,
                               .closeMs = 30})
    {
    }
    void beforeFrame() override
    {
        // Image handlers are registered for the whole process and outlive a single test, so the
        // handler is added once only. Without it png() could not save its files. wxImage takes
        // ownership of the handler.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    void addControls() override
    {
        // Large bold glyphs have pixels of the pure text colour, away from smoothed edges.
        m_frame->SetFont(wxFont(wxFontInfo(22).Bold()));
        // The frame's font is set before the box is created, and textWidth() measures with that
        // same font, so expected and drawn widths belong together. The frame owns the box as its
        // child.
        m_box = new vnReportComboBoxHands(m_frame, wxID_ANY, wxCB_READONLY);
        m_box->SetSize(10, 10, 300, 30);
    }

    // Writes a one-colour PNG and returns its path for an {IMG:} token. With alpha left at -1 the
    // file has no alpha channel; otherwise column 0 is fully transparent and the other columns get
    // the given alpha. A failed save is reported, but the path is still returned.
    wxString png(const char* name, int w, int h, const wxColour& colour, int alpha = -1)
    {
        wxImage image(w, h);
        image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
        if (alpha >= 0)
        {
            // A new wxImage has no alpha channel, and SetAlpha needs one to write to.
            image.InitAlpha();
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y)
                    image.SetAlpha(x, y, static_cast<unsigned char>(x == 0 ? 0 : alpha));
        }
        const wxString path = m_user->file(name);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    int textWidth(const wxString& text)
    {
        // Measuring draws nothing, so a tiny bitmap is enough; the memory DC only needs some
        // bitmap selected to be valid.
        wxBitmap bitmap(10, 10, 24);
        wxMemoryDC dc(bitmap);
        dc.SetFont(m_frame->GetFont());
        return dc.GetTextExtent(text).x;
    }

    vnReportComboBoxHands* m_box = nullptr;
};

TEST_F(GuiReportComboBox, FieldsPlaceTheirTokens)
{
    const wxString text = "WW";
    const int tw = textWidth(text);
    // Tabs separate the tokens. The field token reserves 120 pixels for the token after it, and
    // the colour applies to the X that follows.
    m_box->Append("{RJUST:120}\t" + text + "\t{CLR:0000FF}\tX");
    m_box->Append("{LJUST:120}\t" + text);
    {
        Drawn drawn(*m_box, 0, 0);
        // Only the left end says something about the field, as the right end belongs to the X. The
        // tolerance of 4 covers the blank margin inside a glyph.
        const auto [first, last] = drawn.inkedSpan();
        EXPECT_NEAR(first, 3 + 120 - tw, 4) << "right-justified in its field";
        // The blue X starts 120 pixels after the field's start.
        int blue = -1;
        for (int x = 0; x < 400 && blue < 0; ++x)
            for (int y = 0; y < 40 && blue < 0; ++y)
                if (drawn.at(x, y) == wxColour(0, 0, 255))
                    blue = x;
        // The X begins where the field ends, at 123, however wide the text inside the field is.
        EXPECT_NEAR(blue, 3 + 120, 4);
        (void)last;
    }
    {
        Drawn drawn(*m_box, 1, 0);
        EXPECT_NEAR(drawn.inkedSpan().first, 3, 4) << "left-justified";
    }
}

TEST_F(GuiReportComboBox, ShortenedTextsAndMissingImages)
{
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(m_frame->GetFont());
    struct Case
    {
        const char* text;
        int width;
        bool changed;
    };
    // The three cases are a text that fits and stays as it is, one that must lose characters, and
    // a width of 5 that cannot hold even the dots.
    const Case cases[] = {{"short", 200, false}, {"A rather long winner name", 80, true}, {"Anything", 5, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxString text = c.text;
        EXPECT_EQ(m_box->setTxtTruncated(dc, text, "...", c.width), c.changed);
        if (!c.changed)
            continue;
        EXPECT_TRUE(text.EndsWith("..."));
        if (dc.GetTextExtent("...").x > c.width)
            EXPECT_EQ(text, "...") << "a field narrower than the suffix shows it alone";
        else
        {
            EXPECT_LE(dc.GetTextExtent(text).x, c.width);
            const wxString prefix = text.Left(text.length() - 3);
            // A cut drops at least two characters: the 25 characters of the long name leave a
            // prefix of 23 at most.
            EXPECT_LE(prefix.length() + 2, wxString(c.text).length());
            // The longest prefix that fits: one more character would not.
            const wxString longer = wxString(c.text).Left(prefix.length() + 1) + "...";
            // A prefix one longer is a candidate only while it still respects that two-character
            // limit. At 23 of 25 characters there is no longer candidate to measure.
            if (prefix.length() + 1 <= wxString(c.text).length() - 2)
            {
                EXPECT_GT(dc.GetTextExtent(longer).x, c.width);
            }
        }
    }

    // A missing image after a field hands the field to the next token.
    const int tw = textWidth("WW");
    m_box->Append("{RJUST:120}\t{IMG:/nowhere/missing.png}\tWW");
    Drawn drawn(*m_box, 0, 0);
    EXPECT_NEAR(drawn.inkedSpan().first, 3 + 120 - tw, 4);
    int height = 0;
    int width = 0;
    // The height comes before the width in the argument list. The width is the field's 120 plus 6
    // for the item; neither the missing image nor the text inside the field adds to it.
    m_box->measureItem(0, height, width);
    EXPECT_EQ(width, 120 + 6);
}

TEST_F(GuiReportComboBox, SelectedColoursAndImageOpacity)
{
    m_box->Append("{CLR:000000}\tWWWW\t{CLR:FF8000}\tWWWW");
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    {
        // A flags value of 2 draws the item as selected. Its text colours are lightened: each
        // channel here gains 200 and stops at 255, so 000000 becomes (200, 200, 200) and FF8000,
        // which is (255, 128, 0), becomes (255, 255, 200).
        Drawn selected(*m_box, 0, 2);
        EXPECT_EQ(selected.at(1, 1), highlight);
        EXPECT_TRUE(selected.has(wxColour(200, 200, 200)));
        EXPECT_TRUE(selected.has(wxColour(255, 255, 200)));
        Drawn plain(*m_box, 0, 0);
        EXPECT_TRUE(plain.has(wxColour(0, 0, 0)));
        EXPECT_TRUE(plain.has(wxColour(255, 128, 0)));
        EXPECT_FALSE(plain.has(wxColour(200, 200, 200)));
    }
    // Opaque pixels are drawn at alpha 191 over the background; a transparent column
    // stays the background. The list entry's fill is the list-box colour.
    m_box->Append("{IMG:" + png("alpha.png", 10, 10, wxColour(0, 0, 0), 255) + "}");
    // An image without an alpha channel must come out with the same blend as the opaque pixels of
    // the one before.
    m_box->Append("{IMG:" + png("solid.png", 10, 10, wxColour(0, 0, 0)) + "}");
    const wxColour list = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    // The image is black and adds nothing, so only the background's share is left: a list channel
    // of 255 gives 255 * 64 / 255 = 64.
    auto blended = [&](int channel) { return static_cast<int>(channel * (255 - 191) / 255.0); };
    for (int item : {1, 2})
    {
        SCOPED_TRACE(item);
        // The row is exactly as high as the image. The image starts at x 3, so 3 + 5 is its column
        // 5, well clear of the transparent column 0.
        Drawn drawn(*m_box, item, 0, 40, 10);
        const wxColour shown = drawn.at(3 + 5, 5);
        EXPECT_NEAR(shown.Red(), blended(list.Red()), 2);
        EXPECT_NEAR(shown.Green(), blended(list.Green()), 2);
        if (item == 1)
        {
            EXPECT_EQ(drawn.at(3, 5), list) << "a transparent pixel stays transparent";
        }
    }
}

TEST_F(GuiReportComboBox, HandItems)
{
    HandHistoryDatabase::hand_info split;
    split.site_id = 100;
    split.limit = "$0.50/$1";
    // Ann and Bob hold the described hand and so share the pot. Cid has winnings too, but with
    // another hand.
    split.winning_hand_text = "a pair of Aces";
    HandHistoryDatabase::player_info hero = player("Hero", 0, 4);
    hero.is_hero = true;
    hero.pocket_cards[0] = "Ah";
    hero.pocket_cards[1] = "Kd";
    split.players.add(hero);
    split.players.add(player("Ann", 10, 4, "a pair of Aces"));
    split.players.add(player("Bob", 12, 5, "a pair of Aces"));
    split.players.add(player("Cid", 3, 1, "high card"));
    const wxString site = "{IMG:" + Options::getDataDirectory() + "/Images/Icons/site_100.png}";
    // Two winners give the split text instead of a name. The amount is Bob's 12 - 5 = 7, not Ann's
    // 10 - 4 = 6.
    EXPECT_EQ(m_box->handItem(split, nullptr),
              site + "\t" + deck("Ah") + "\t" + deck("Kd") + "\t \t{LJUST:80}\t[Split Pot]\t \t{RJUST:50}\t$7.00\t ");

    HandHistoryDatabase::hand_info tournament;
    tournament.site_id = 100;
    tournament.tourney_number = "12345";
    tournament.limit = "T100/T200";
    HandHistoryDatabase::player_info omaha = player("Hero", 30, 10);
    omaha.is_hero = true;
    omaha.pocket_cards[0] = "2c";
    omaha.pocket_cards[1] = "3c";
    omaha.pocket_cards[2] = "4c";
    omaha.pocket_cards[3] = "5c";
    tournament.players.add(omaha);
    // With a list of names, its entry is shown in place of the name in the record. The
    // tournament's amount, 30 - 10, carries no currency symbol.
    Array<wxString> names;
    names.add("Me");
    EXPECT_EQ(m_box->handItem(tournament, &names), site + "\t" + deck("2c") + "\t" + deck("3c") + "\t" + deck("4c") +
                                                       "\t" + deck("5c") + "\t \t{LJUST:80}\tMe\t \t{RJUST:50}\t20.00\t ");

    HandHistoryDatabase::hand_info noDigit;
    noDigit.site_id = 200;
    noDigit.limit = "Play money";
    noDigit.players.add(player("Ann", 1, 0.5));
    noDigit.players.add(player("Bob", 1, 0.5));
    const wxString site200 = "{IMG:" + Options::getDataDirectory() + "/Images/Icons/site_200.png}";
    EXPECT_EQ(m_box->handItem(noDigit, nullptr), site200 + "\t\t{LJUST:80}\t[Split Pot]\t \t{RJUST:50}\tP0.50\t ")
        << "no description: every player with winnings is a winner; the symbol is the first character";

    // Hiding the cards leaves an empty token in their place but keeps the blank spacer, unlike the
    // hand without a hero above, which has no spacer there.
    m_box->setHideCards(true);
    EXPECT_EQ(m_box->handItem(split, nullptr),
              site + "\t\t \t{LJUST:80}\t[Split Pot]\t \t{RJUST:50}\t$7.00\t ");
    // handItem() only returns the text; setHand() is what puts an item into the box, so the count
    // goes from 0 to 1.
    m_box->setHand(split, nullptr);
    EXPECT_EQ(m_box->GetCount(), 1u);
}

TEST_F(GuiReportComboBox, ValueSelectionAndInertKeys)
{
    m_box->Append("First");
    m_box->Append("Second");
    m_box->Append("Third");
    m_box->SetValue("sECOND");
    EXPECT_EQ(m_box->GetSelection(), 1);
    m_box->SetValue("nothing like it");
    // A text that matches no item leaves the selection where it was instead of clearing it.
    EXPECT_EQ(m_box->GetSelection(), 1);

    m_box->SetFocus();
    pumpEvents(50);
    wxUIActionSimulator sim;
    // The middle item is selected, so a key that did move the selection would show in either
    // direction.
    for (int key : {WXK_LEFT, WXK_RIGHT, WXK_HOME, WXK_END})
    {
        SCOPED_TRACE(key);
        sim.Char(key);
        pumpEvents(50);
        EXPECT_EQ(m_box->GetSelection(), 1);
    }
    // Up, Down and the page keys go on to the list.
    for (int key : {WXK_DOWN, WXK_UP, WXK_PAGEDOWN, WXK_LEFT, WXK_NUMPAD_END})
    {
        SCOPED_TRACE(key);
        // The handler is called directly, so the skipped flag tells whether it passed the key on
        // or swallowed it.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        m_box->onChar(event);
        EXPECT_EQ(event.GetSkipped(), key == WXK_DOWN || key == WXK_UP || key == WXK_PAGEDOWN);
    }

    const int before = m_box->GetSize().x;
    m_box->Append("x");
    // Only item 3, the short "x", is measured here, and it needs less than the box already has.
    m_box->adjustWidth(3);
    EXPECT_EQ(m_box->GetSize().x, before) << "never narrower";
    m_box->resize();
    EXPECT_LT(m_box->GetSize().x, before) << "resize takes the widest item's width even when narrower";
}
