// The replayer theme's layout file as the table reads it: text forms, chips, fonts, the
// watermark, seat layouts, a broken file, and the Default theme the program ships.

#include <set>

#include <wx/mstream.h>

#include "Core/Digests.h"
#include "Core/XPathExpression.h"
#include "Gui/Replayer/ReplayerWatermarks.h"
#include "ReplayerTableFixture.h"

namespace
{
// Counts the calls of the derived classes' hook.
class CountingTable : public vnPokerTable
{
public:
    using vnPokerTable::vnPokerTable;
    // Records what the hook receives. The lookup goes through the document passed in, which shows
    // that it is parsed and usable while the hook runs.
    void extraXmlProcessing(XPathExpression& xml, const wxString& dir) override
    {
        ++calls;
        seenDir = dir;
        seenButton = xml.findValue("/replayer/handReplayer/button [@which='play']/@normal");
    }
    int calls = 0;
    wxString seenDir;
    wxString seenButton;
};

// Decodes a badge into pixels that can be compared with the table's. wxMemoryInputStream reads
// from the buffer without copying it, so bytes has to live until LoadFile is done. The wxWidgets
// PNG handler must be registered beforehand, or the image stays invalid.
wxImage badge(const char* base64)
{
    const Buffer bytes = vnxBase64Decode(wxString::FromAscii(base64));
    wxMemoryInputStream stream(bytes.getData(), bytes.getSize());
    wxImage image;
    image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    return image;
}

// Compares colours only: wxImage keeps alpha in a separate block, so images that differ just in
// transparency count as equal. An invalid image equals nothing, not even another invalid one.
bool samePixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    // Three bytes for each pixel: red, green and blue. The size check above keeps memcmp within
    // both blocks.
    const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
    return memcmp(a.GetData(), b.GetData(), bytes) == 0;
}

// Names two images that a test has to create before it loads a table.
const char* kMinimal = "<background>bg.png</background><table img=\"table.png\"/>";
}

class GuiReplayerTheme : public ReplayerTableFixture
{
};

TEST_F(GuiReplayerTheme, TextFormsOfPointsAlignmentsAndColours)
{
    struct PointCase
    {
        const char* text;
        wxPoint point;
    };
    // Without a comma the whole point is (0, 0), so 15 is not taken as x. With a comma each half
    // is read on its own: -4,x keeps the -4 and gives 0 for y.
    for (const PointCase& c : {PointCase{"15,30", {15, 30}}, PointCase{"15", {0, 0}}, PointCase{"", {0, 0}},
                               PointCase{"-4,x", {-4, 0}}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vnPokerTable::parsePoint(c.text), c.point);
        EXPECT_EQ(vnPokerTable::parseSize(c.text), wxSize(c.point.x, c.point.y));
    }

    struct AlignCase
    {
        const char* text;
        int flags;
    };
    // The numbers are wxWidgets alignment flags: right 0x200 and bottom 0x400 make 0x600, centred
    // both ways is 0x900, left and top are 0. Case does not matter, but a leading blank does,
    // since words are not trimmed.
    for (const AlignCase& c : {AlignCase{"right|bottom", 0x600}, AlignCase{"CENTER", 0x900}, AlignCase{"middle", 0},
                               AlignCase{"center|top", 0x900}, AlignCase{"left", 0}, AlignCase{"", 0},
                               AlignCase{" right", 0}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vnPokerTable::parseAlign(c.text), c.flags);
    }

    struct ColourCase
    {
        const char* text;
        wxColour colour;
    };
    // Digits are read in pairs from the first character, and a pair that is no hex number gives 0.
    // With a leading # the pairs are #F, F8 and 00, hence 0, 248, 0.
    for (const ColourCase& c : {ColourCase{"FF8000", wxColour(255, 128, 0, 255)}, ColourCase{"", wxColour(0, 0, 0, 255)},
                                ColourCase{"#FF8000", wxColour(0, 248, 0, 255)}, ColourCase{"00ff7f", wxColour(0, 255, 127)}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vnPokerTable::parseColor(c.text), c.colour);
        EXPECT_EQ(vnPokerTable::parseColor(c.text).Alpha(), 255);
    }
}

// Six chips go in and three come out. The texts 1.00 and 0.5 are not in the form that is looked
// up, and the image for 100 does not exist.
TEST_F(GuiReplayerTheme, ChipsAreFoundOnlyByTheirExactValueTextLargestFirst)
{
    image("bg.png", 400, 300, *wxBLUE);
    image("table.png", 300, 200, *wxGREEN);
    image("c1.png", 20, 20, *wxRED);
    image("c5.png", 20, 20, *wxRED);
    image("c25.png", 22, 22, *wxRED);
    image("other.png", 20, 20, *wxRED);
    layout(std::string(kMinimal) +
           "<chips><chip value=\"5\" img=\"c5.png\"/><chip value=\"1.00\" img=\"other.png\"/>"
           "<chip value=\"25\" img=\"c25.png\"/><chip value=\"0.5\" img=\"other.png\"/>"
           "<chip value=\"1\" img=\"c1.png\"/><chip value=\"100\" img=\"missing.png\"/></chips>");
    vnPokerTable* table = makeTable(false);
    ASSERT_EQ(table->chips.getCount(), 3);
    EXPECT_DOUBLE_EQ(table->chips[0].value, 25);
    EXPECT_EQ(table->chips[0].image.GetWidth(), 22);
    EXPECT_DOUBLE_EQ(table->chips[1].value, 5);
    EXPECT_DOUBLE_EQ(table->chips[2].value, 1);
}

// Each case loads a new table from a rewritten layout. The scale has a lower limit of 0.5, and the
// position is moved until the scaled badge lies within the 300 x 200 table image.
TEST_F(GuiReplayerTheme, WatermarkScaleColourAndPlaceInsideTheTable)
{
    image("bg.png", 400, 300, *wxBLUE);
    image("table.png", 300, 200, *wxGREEN);
    const wxImage dark = badge(replayerWatermarkDarkBase64());
    const wxImage light = badge(replayerWatermarkLightBase64());
    // The positions expected below are worked out from this size.
    ASSERT_EQ(dark.GetSize(), wxSize(228, 80));
    ASSERT_EQ(light.GetSize(), wxSize(228, 80));
    EXPECT_TRUE(dark.HasAlpha());
    // If both badges had the same pixels, the colour checks below would also pass for the wrong
    // one.
    EXPECT_FALSE(samePixels(dark, light));

    struct Case
    {
        const char* attributes;
        double scale;
        wxPoint position;
        bool dark;
    };
    // At scale 1 the badge is 228 wide, so x = 200 is pulled back to 300 - 228 = 72, while y = 50
    // fits because 50 + 80 is below 200. A scale of 0.3 becomes 0.5, a missing colour gives the
    // light badge, and negative positions become 0.
    const Case cases[] = {
        {"position=\"200,50\" color=\"Black\"", 1.0, {72, 50}, true},
        {"position=\"10,10\" scale=\"0.3\"", 0.5, {10, 10}, false},
        {"position=\"-5,-9\" color=\"white\" scale=\"0.5\"", 0.5, {0, 0}, false},
        // 80 high at scale 1.25 is 100: a y of 150 would reach below the table's 200. Numbers
        // are read a hair above their text, so the badge's bottom edge lands at 99.
        {"position=\"0,150\" color=\"BLACK\" scale=\"1.25\"", 1.25, {0, 99}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        layout(std::string(kMinimal) + "<watermark " + c.attributes + "/>");
        vnPokerTable* table = makeTable(false);
        EXPECT_NEAR(table->watermarkScale, c.scale, 1e-9);
        EXPECT_EQ(table->watermarkPosition, c.position);
        EXPECT_TRUE(samePixels(table->watermarkImage.ConvertToImage(), c.dark ? dark : light));
        // The frame takes its child table with it. The pointer is cleared so that nothing later in
        // the test uses the dying frame.
        m_frame->Destroy();
        m_frame = nullptr;
    }
}

// Font sizes come out two points above the text: 11 gives 13, 9 gives 11, 12 gives 14, and a
// missing size gives 2.
TEST_F(GuiReplayerTheme, FontsAndTheTotalPotThatIsReadOnlyWithItsFace)
{
    image("bg.png", 400, 300, *wxBLUE);
    image("table.png", 300, 200, *wxGREEN);
    layout(std::string(kMinimal) +
           "<odds position=\"5,6\" align=\"right\" fontface=\"DejaVu Sans\" fontsize=\"11\" fontbold=\"TRUE\" color=\"102030\"/>"
           "<totalpot color=\"FF0000\" position=\"40,50\" align=\"center\"/>"
           "<seats><font which=\"names\" face=\"DejaVu Sans\" size=\"9\"/><font which=\"stacks\"/></seats>");
    vnPokerTable* table = makeTable(false);
    EXPECT_EQ(table->oddsFont.GetPointSize(), 13);
    EXPECT_EQ(table->oddsFont.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(table->oddsColour, wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(table->oddsPosition, wxPoint(5, 6));
    EXPECT_EQ(table->oddsAlign, 0x200);
    EXPECT_EQ(table->namesFont.GetPointSize(), 11);
    EXPECT_EQ(table->namesFont.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(table->stacksFont.GetPointSize(), 2);
    // No face: the total pot's other attributes are not read.
    EXPECT_FALSE(table->totalPotFont.IsOk());
    EXPECT_EQ(table->totalPotColour, *wxBLACK);
    EXPECT_EQ(table->totalPotPosition, wxPoint(0, 0));
    EXPECT_EQ(table->totalPotAlign, 0);
    m_frame->Destroy();
    m_frame = nullptr;

    layout(std::string(kMinimal) +
           "<totalpot fontface=\"DejaVu Sans\" fontsize=\"12\" color=\"FF0000\" position=\"40,50\" align=\"center\"/>");
    table = makeTable(false);
    EXPECT_TRUE(table->totalPotFont.IsOk());
    EXPECT_EQ(table->totalPotFont.GetPointSize(), 14);
    EXPECT_EQ(table->totalPotColour, *wxRED);
    EXPECT_EQ(table->totalPotPosition, wxPoint(40, 50));
    EXPECT_EQ(table->totalPotAlign, 0x900);
    // Pot colour and bet colour default to white, the others to black.
    EXPECT_EQ(table->potColour, *wxWHITE);
}

// A layout gets as many seats as its count says, whatever number of seat elements it holds. Seats
// without an element are filled with defaults.
TEST_F(GuiReplayerTheme, LayoutsSeatsAndTheirImageLists)
{
    image("bg.png", 400, 300, *wxBLUE);
    image("table.png", 300, 200, *wxGREEN);
    image("seat.png", 50, 20, *wxRED);
    image("seat_on.png", 50, 20, *wxWHITE);
    layout(std::string(kMinimal) +
           "<seats>"
           "<layout count=\"2\">"
           "<seat><img normal=\"seat.png\" active=\"seat_on.png\" position=\"10,20\" showempty=\"True\"/>"
           "<img normal=\"seat.png\" position=\"30,40\"/>"
           "<name position=\"1,2\" align=\"Center\" color=\"FFFFFF\" coloractive=\"00FF00\" maxwidth=\"80\"/>"
           "<bet position=\"3,4\" align=\"right|bottom\"/>"
           "<cardsholdem type=\"position\" position1=\"5,6\" position2=\"7,8\" scale=\"0.75\"/>"
           "<cardsomaha type=\"Stacked\" typeval=\"12\"/></seat>"
           "<seat><img active=\"seat_on.png\" position=\"1,1\"/><img normal=\"seat.png\" position=\"2,2\"/></seat>"
           "</layout>"
           "<layout count=\"x\"><seat><img normal=\"seat.png\"/></seat></layout>"
           "<layout count=\"9\"/>"
           "<layout/>"
           "<layout count=\"3\"/>"
           "</seats>");
    vnPokerTable* table = makeTable(false);
    // Five layout elements give three layouts: reading ends at the one without a count, so the
    // layout for 3 behind it is not reached.
    ASSERT_EQ(table->layouts.getCount(), 3);
    EXPECT_EQ(table->layouts[0].count, 2);
    // The count x reads as 0, so the seat written inside this layout is dropped.
    EXPECT_EQ(table->layouts[1].count, 0);
    EXPECT_EQ(table->layouts[1].seats.getCount(), 0);
    EXPECT_EQ(table->layouts[2].count, 9);
    ASSERT_EQ(table->layouts[2].seats.getCount(), 9);
    EXPECT_EQ(table->activeLayout, 0);

    const vnPokerTable::seat_info& first = table->layouts[0].seats[0];
    ASSERT_EQ(first.images.getCount(), 2);
    EXPECT_TRUE(first.activeImages[0].IsOk());
    // The second image has no active picture. An invalid bitmap holds its place, so both lists
    // keep the same indexes.
    EXPECT_FALSE(first.activeImages[1].IsOk());
    EXPECT_EQ(first.imagePositions[1], wxPoint(30, 40));
    EXPECT_TRUE(first.showEmpty[0]);
    EXPECT_FALSE(first.showEmpty[1]);
    EXPECT_EQ(first.nameAlign, "Center");
    EXPECT_EQ(first.nameColour, *wxWHITE);
    EXPECT_EQ(first.nameActiveColour, *wxGREEN);
    EXPECT_EQ(first.nameMaxWidth, 80);
    EXPECT_EQ(first.betAlign, 0x600);
    EXPECT_EQ(first.betColour, *wxWHITE);
    EXPECT_EQ(first.holdemCardsArrangement, 3);
    ASSERT_EQ(first.holdemCardPositions.getCount(), 2);
    EXPECT_EQ(first.holdemCardPositions[1], wxPoint(7, 8));
    EXPECT_NEAR(first.holdemCardsScale, 0.75, 1e-9);
    // Arrangement words are compared exactly; an unknown one lays the cards side by side.
    EXPECT_EQ(first.omahaCardsArrangement, 2);
    EXPECT_EQ(first.omahaCardsSpacing, 12);
    // Omaha gets four card places although the element gives no positions.
    EXPECT_EQ(first.omahaCardPositions.getCount(), 4);

    // The second seat's first image has no normal image: no images at all.
    EXPECT_EQ(table->layouts[0].seats[1].images.getCount(), 0);
    EXPECT_EQ(table->layouts[0].seats[1].activeImages.getCount(), 0);

    // A seat missing from the file: no images, points (0, 0), black texts, white bet, scales 1.
    const vnPokerTable::seat_info& missing = table->layouts[2].seats[4];
    EXPECT_EQ(missing.images.getCount(), 0);
    EXPECT_EQ(missing.stackPosition, wxPoint(0, 0));
    EXPECT_EQ(missing.stackColour, *wxBLACK);
    EXPECT_EQ(missing.betColour, *wxWHITE);
    EXPECT_DOUBLE_EQ(missing.downCardsScale2, 1.0);
    EXPECT_DOUBLE_EQ(missing.omahaCardsScale, 1.0);
}

// Two tables are needed here: the first load logs the layout text, and the second must not log it
// again for the same theme.
TEST_F(GuiReplayerTheme, LoadLogsTheFileOnceSizesTheWindowAndCallsTheHook)
{
    image("bg.png", 400, 300, *wxBLUE);
    image("table.png", 300, 200, *wxGREEN);
    layout(std::string(kMinimal) + "<handReplayer><button which=\"play\" normal=\"p.png\"/></handReplayer>");
    auto* table = makeTable<CountingTable>(false);
    EXPECT_EQ(table->calls, 1);
    EXPECT_EQ(table->seenDir, themeDir());
    EXPECT_EQ(table->seenButton, "p.png");
    EXPECT_EQ(table->getThemeDir(), themeDir());
    EXPECT_EQ(table->GetMinSize(), table->ClientToWindowSize(wxSize(400, 300)));

    // A second table of the same theme logs "begin:" again but not the file.
    auto* second = new CountingTable("second", m_frame, 2);
    // This table is not made through makeTable, so it has to be loaded by hand. The frame is its
    // parent and deletes it.
    second->load();
    const std::vector<wxString> lines = m_user->logged("vnPokerTable::load");
    int begins = 0, texts = 0;
    for (const wxString& line : lines)
    {
        if (line == "begin:" + themeDir() + "/Replayer.xml")
            ++begins;
        else if (line.Contains("<replayer>"))
        {
            ++texts;
            EXPECT_FALSE(line.Contains("\n"));
        }
    }
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(second->calls, 1);
}

// Two kinds of failure: a root element that is never closed, and an empty file. Each must be
// logged, and the hook must not run on a half-read theme.
TEST_F(GuiReplayerTheme, ABrokenLayoutFileLeavesTheTableAsConstructed)
{
    image("bg.png", 400, 300, *wxBLUE);
    for (const std::string& text : {std::string("<replayer><background>bg.png</background>"), std::string()})
    {
        SCOPED_TRACE(text);
        TestSupport::writeFile(themeDir() + "/Replayer.xml", text);
        auto* table = makeTable<CountingTable>(false, wxSize(333, 222));
        EXPECT_EQ(table->calls, 0);
        EXPECT_FALSE(table->backgroundImage.IsOk());
        EXPECT_EQ(table->layouts.getCount(), 0);
        EXPECT_EQ(table->getThemeDir(), wxString());
        bool error = false;
        for (const wxString& line : m_user->logged("vnPokerTable::load"))
            error = error || line.StartsWith("Error:");
        EXPECT_TRUE(error);
        // Painting an empty table draws the black ground and nothing else.
        table->Refresh();
        // Update paints at once, so the paint code runs inside the test and not at some later
        // event.
        table->Update();
        m_frame->Destroy();
        m_frame = nullptr;
    }
}

TEST_F(GuiReplayerTheme, TheShippedDefaultThemeLoadsWithEveryImage)
{
    // No theme chosen: the Default theme of the program's data folder.
    vnPokerTable* table = makeTable(false);
    const wxString dir = Options::getDataDirectory() + "/Themes/Default/Replayer";
    EXPECT_EQ(table->getThemeDir(), dir);
    ASSERT_TRUE(table->backgroundImage.IsOk());
    EXPECT_EQ(table->backgroundImage.GetSize(), wxSize(1280, 720));
    EXPECT_TRUE(table->tableImage.IsOk());
    EXPECT_EQ(table->chips.getCount(), 15);
    EXPECT_DOUBLE_EQ(table->chips[0].value, 5000000);
    EXPECT_DOUBLE_EQ(table->chips[14].value, 0.01);
    EXPECT_TRUE(table->watermarkImage.IsOk());
    EXPECT_TRUE(table->totalPotFont.IsOk());
    EXPECT_GT(table->actionTextSize.GetWidth(), 0);

    ASSERT_EQ(table->layouts.getCount(), 4);
    const int counts[] = {2, 6, 9, 10};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(counts[i]);
        const vnPokerTable::layout_info& layout = table->layouts[i];
        EXPECT_EQ(layout.count, counts[i]);
        ASSERT_EQ(layout.seats.getCount(), counts[i]);
        for (const vnPokerTable::seat_info& seat : layout.seats)
        {
            ASSERT_GE(seat.images.getCount(), 1);
            for (int k = 0; k < seat.images.getCount(); ++k)
            {
                EXPECT_TRUE(seat.images[k].IsOk());
                EXPECT_TRUE(seat.activeImages[k].IsOk());
            }
            EXPECT_TRUE(seat.dealerImage.IsOk());
            EXPECT_TRUE(seat.downCardsImage2.IsOk());
            EXPECT_TRUE(seat.downCardsImage4.IsOk());
            // Everything of the seat lies inside the background.
            for (const wxPoint& p : {seat.namePosition, seat.stackPosition, seat.betPosition,
                                     seat.holdemCardsPosition, seat.omahaCardsPosition, seat.winPercentPosition})
            {
                // wxRect leaves out its far edges, so x may be 1279 and y 719 at most.
                EXPECT_TRUE(wxRect(0, 0, 1280, 720).Contains(p)) << p.x << "," << p.y;
            }
        }
    }

    // Every file the layout names is a loadable image, and the nine playback buttons are there.
    XPathExpression xml(wxReadFile(dir + "/Replayer.xml"));
    // A set, so that a picture named by several seats or layouts is loaded only once below.
    std::set<wxString> names;
    for (const wxString& name : xml.findValues("//@img | //@normal | //@active | //@pressed | //@img2 | //@img4"))
        names.insert(name);
    // The background is named by the text of its element and not by an attribute, so the query
    // above does not find it.
    names.insert(xml.findValue("/replayer/background"));
    // Guards against a query that finds little or nothing, with which the loop below would pass
    // without checking much.
    EXPECT_GE(names.size(), 30u);
    for (const wxString& name : names)
    {
        SCOPED_TRACE(name);
        wxImage picture;
        EXPECT_TRUE(picture.LoadFile(dir + "/" + name, wxBITMAP_TYPE_PNG));
    }
    for (const char* which : {"play", "pause", "beginning", "back", "forward", "end", "flop", "turn", "river"})
    {
        SCOPED_TRACE(which);
        const wxString path = wxString("/replayer/handReplayer/button [@which='") + which + "']";
        EXPECT_FALSE(xml.findValue(path + "/@normal").empty());
        EXPECT_FALSE(xml.findValue(path + "/@pressed").empty());
        const wxPoint at = vnPokerTable::parsePoint(xml.findValue(path + "/@position"));
        // The button's corner has to stay 44 pixels clear of the right and bottom edges: x is at
        // most 1235 and y at most 675.
        EXPECT_TRUE(wxRect(0, 0, 1280 - 44, 720 - 44).Contains(at));
    }

    // The replayer window's icons.
    for (const char* icon : {"note_hi", "note_lo", "button_go_begin", "button_go_end", "button_go_begin_dis",
                             "button_go_back_dis", "button_go_fwd_dis", "button_go_end_dis"})
    {
        SCOPED_TRACE(icon);
        wxImage picture;
        EXPECT_TRUE(picture.LoadFile(Options::getDataDirectory() + "/Images/Icons/" + icon + ".png", wxBITMAP_TYPE_PNG));
    }
}

// The scale is the smaller of the two ratios of window to background, and the space left over is
// shared equally between both sides.
TEST_F(GuiReplayerTheme, SizeKeepsTheBackgroundsProportionsCentred)
{
    image("bg.png", 800, 600, *wxBLUE);
    image("table.png", 800, 600, *wxGREEN);
    layout(std::string(kMinimal) + "<actiontxt position=\"100,50\" size=\"200,100\"/>");
    vnPokerTable* table = makeTable(false, wxSize(1000, 600));
    wxSizeEvent event(wxSize(1000, 600));
    table->winSize(event);
    // The width allows 1000 / 800 = 1.25 and the height 600 / 600 = 1, so the scale is 1 and (1000
    // - 800) / 2 = 100 stays free on each side.
    EXPECT_DOUBLE_EQ(table->scale, 1.0);
    EXPECT_DOUBLE_EQ(table->offsetX, 100.0);
    EXPECT_DOUBLE_EQ(table->offsetY, 0.0);
    EXPECT_EQ(table->actionLog->GetPosition(), wxPoint(200, 50));

    wxSizeEvent half(wxSize(400, 400));
    table->winSize(half);
    // Here 400 / 800 = 0.5 is smaller than 400 / 600. The picture is then 300 high, which leaves
    // (400 - 300) / 2 = 50 above it.
    EXPECT_DOUBLE_EQ(table->scale, 0.5);
    EXPECT_DOUBLE_EQ(table->offsetY, 50.0);
    // The offset is added after scaling: x is 100 * 0.5 = 50 and y is 50 * 0.5 + 50 = 75. The size
    // is only scaled, from 200 x 100 to 100 x 50.
    EXPECT_EQ(table->actionLog->GetPosition(), wxPoint(50, 75));
    EXPECT_EQ(table->actionLog->GetSize(), wxSize(100, 50));
}
