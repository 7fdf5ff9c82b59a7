// The numbers of the HUD's panels with a text measurer of the test's own, so that every
// size is exact whatever fonts the system substitutes: the group's three layouts and its
// opacity, the popup's tabs, buttons, and cards cut from a real card sheet.

#include <gtest/gtest.h>

#include <map>

#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "HudApp/Items/TableItemHudButton.h"
#include "HudApp/Items/TableItemHudCards.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudLine.h"
#include "HudApp/Items/TableItemHudPopup.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
using Pointer = TableItemHud::Pointer;

// Passed as a text's alignment; the grid test shows its effect on a text narrower than its column.
constexpr int alignRight = 0x200;

// The values only fill the constructor: the test's measurer ignores the font, so no size depends
// on them.
TableItemHudText::font_info plainFont()
{
    TableItemHudText::font_info font;
    font.size = 10;
    font.family = wxFONTFAMILY_DEFAULT;
    font.style = wxFONTSTYLE_NORMAL;
    font.weight = wxFONTWEIGHT_NORMAL;
    font.faceName = "Geneva";
    return font;
}

// A text item whose measured size is (width, height): the item adds 2 to the extent.
Pointer text(const wxString& label, int alignment = 0, int span = 0, bool background = false,
             const wxString& name = "stat")
{
    // The background (10, 20, 30) is the same for all texts made here; the grid test looks for it
    // in the cell it fills.
    auto* item = new TableItemHudText(1, name, label, wxColour(255, 255, 255), wxColour(10, 20, 30), background,
                                      plainFont(), wxString(), wxNullColour, wxString(), wxNullColour, alignment, span);
    return Pointer(item);
}

TableItemHud::List list(std::initializer_list<Pointer> items)
{
    TableItemHud::List result;
    for (const Pointer& item : items)
        result.add(item);
    return result;
}

// Returns the group as its own type, not as a plain Pointer, so that tests can ask for separators,
// cells and filters. The background starts opaque black, so the alpha read back later comes from
// the opacity and the display flags alone.
SmartPointer<TableItemHudGroup> group(int layout, int padding, const wxString& separator,
                                      std::initializer_list<Pointer> children, double opacity = 1.0,
                                      uint32_t displayFlags = 0, const wxString& name = "Seat 1")
{
    return SmartPointer<TableItemHudGroup>(new TableItemHudGroup(2, 1, name, layout, padding, wxColour(0, 0, 0, 255),
                                                                 opacity, separator, wxColour(255, 255, 255),
                                                                 list(children), displayFlags));
}

Pointer newLine()
{
    return Pointer(new TableItemHudNewLine(3));
}

Pointer horzLine()
{
    return Pointer(new TableItemHudHorzLine(4, wxColour(1, 2, 3), wxColour(255, 255, 255)));
}

Pointer button(const wxString& name, const wxString& label)
{
    return Pointer(new TableItemHudButton(5, name, label));
}

// Positions are relative to the group and the cast cuts off fractions, so 3.9 would compare as 3.
wxPoint at(const Pointer& item)
{
    const wxRealPoint p = item->getPosition();
    return wxPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Replaces the process-wide text measurer by a table each test fills through extent(), and resets
// the HUD options before and after. Tests build items, call calculate and compare positions and
// sizes exactly; a null graphics context will do wherever nothing is drawn.
class GuiHudLayout : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Extents by text; anything else is 7 per character, 10 high.
        m_previous = TableItemHudText::setMeasurer([this](wxGraphicsContext*, const wxFont&, const wxString& t) {
            // Looked up at each measurement, so a test may add extents at any time before
            // calculate. A text not listed follows the rule: "old" measures 21 by 10.
            const auto found = m_extents.find(t);
            if (found != m_extents.end())
                return found->second;
            return TableItemHudText::TextExtent{7.0 * static_cast<double>(t.length()), 10};
        });
        HudOptions::resetForTests();
    }
    void TearDown() override
    {
        // The measurer installed in SetUp captures this fixture, so it must be taken out before
        // the fixture is destroyed.
        TableItemHudText::setMeasurer(m_previous);
        HudOptions::resetForTests();
    }

    // Takes the bare extent, before an item adds its own margin: a text adds 2 each way, a button
    // 6 to the width and 4 to the height.
    void extent(const wxString& t, double w, double h) { m_extents[t] = TableItemHudText::TextExtent{w, h}; }

    std::map<wxString, TableItemHudText::TextExtent> m_extents;
    TableItemHudText::Measurer m_previous;
    scale_info m_scale;
};
}

TEST_F(GuiHudLayout, NormalLayoutFlowsItemsWithSeparatorsAndStretchesLines)
{
    extent("A", 28, 10); // a 30 by 12 text
    extent("B", 18, 10); // a 20 by 12 text
    extent("|", 4, 10);
    {
        SCOPED_TRACE("two texts with a separator 4 wide");
        const Pointer a = text("A"), b = text("B");
        // Items start at 3. A ends at 33, the padding puts the separator at 35, it ends at 39, and
        // the padding again puts B at 41. B ends at 61 and 3 more make 64; the height is 3 + 12 +
        // 3.
        const auto g = group(TableItemHudGroup::LAYOUT_NORMAL, 2, "|", {a, b});
        g->calculate(nullptr, m_scale);
        EXPECT_EQ(wxPoint(3, 3), at(a));
        EXPECT_EQ(wxPoint(41, 3), at(b));
        ASSERT_EQ(1u, g->getSeparators().size());
        EXPECT_EQ(35, g->getSeparators()[0].x);
        EXPECT_EQ(3, g->getSeparators()[0].y);
        EXPECT_EQ(wxSize(64, 18), g->getSize());
    }
    {
        SCOPED_TRACE("an empty separator leaves twice the padding");
        const Pointer a = text("A"), b = text("B");
        const auto g = group(TableItemHudGroup::LAYOUT_NORMAL, 2, "", {a, b});
        g->calculate(nullptr, m_scale);
        // A ends at 33, and the padding of 2 counts twice although there is no separator to draw:
        // 33 + 4 = 37.
        EXPECT_EQ(wxPoint(37, 3), at(b));
    }
    {
        SCOPED_TRACE("a line between two line breaks spans the group less 6, and empty entries are skipped");
        const Pointer a = text("A"), b = text("B"), line = horzLine();
        const auto g = group(TableItemHudGroup::LAYOUT_NORMAL, 2, "|", {a, Pointer(), newLine(), line, newLine(), b});
        g->calculate(nullptr, m_scale);
        // The 6 are the 3 kept free at the left and the 3 at the right. The line's width follows
        // from the group's, so it is only known once the group has been measured.
        EXPECT_EQ(wxSize(g->getSize().x - 6, 1), line->getSize());
        EXPECT_EQ(3, at(b).x) << "a new line starts at the left";
        EXPECT_TRUE(g->getSeparators().empty()) << "no separator across a line break";
    }
}

TEST_F(GuiHudLayout, GridLayoutPlacesColumnsSpansAlignmentAndCells)
{
    extent("A", 28, 10); // 30 wide
    extent("B", 18, 10); // 20
    extent("C", 18, 10); // 20
    extent("D", 38, 10); // 40
    extent("Wide", 78, 10); // 80
    extent("X", 36, 10);    // 38
    extent("R", 28, 10);    // 30
    {
        SCOPED_TRACE("two rows of two: columns as wide as their widest item and twice the padding");
        const Pointer a = text("A"), b = text("B"), c = text("C"), d = text("D");
        const auto g = group(TableItemHudGroup::LAYOUT_GRID, 2, "", {a, b, newLine(), c, d});
        g->calculate(nullptr, m_scale);
        EXPECT_EQ(wxPoint(3, 3), at(a));
        // The first column is 30 + 4 = 34 wide, from A, so the second starts at 3 + 34 = 37. Rows
        // are 12 high with one padding of 2 between them: 3 + 14 = 17.
        EXPECT_EQ(wxPoint(37, 3), at(b));
        EXPECT_EQ(wxPoint(3, 17), at(c));
        EXPECT_EQ(wxPoint(37, 17), at(d));
        // The second column is 40 + 4 = 44 wide, from D, and ends at 37 + 44 = 81. Its trailing
        // padding of 2 goes and the margin of 3 comes: 82.
        EXPECT_EQ(wxSize(82, 32), g->getSize());
    }
    {
        SCOPED_TRACE("a span wider than its columns widens the last of them");
        const Pointer wide = text("Wide", 0, 2), b = text("B"), c = text("C");
        const auto g = group(TableItemHudGroup::LAYOUT_GRID, 2, "", {wide, newLine(), b, c});
        g->calculate(nullptr, m_scale);
        EXPECT_EQ(wxPoint(3, 3), at(wide));
        // B and C give two columns of 24, but the wide text needs 80 + 4 = 84. The missing 36 go
        // to the second column, so C still starts at 3 + 24 = 27 and the columns end at 87.
        EXPECT_EQ(wxPoint(27, 17), at(c));
        EXPECT_EQ(87 - 2 + 3, g->getSize().x);
    }
    {
        SCOPED_TRACE("right alignment in a cell 40 wide, with its own background as a filled cell");
        const Pointer x = text("X"), r = text("R", alignRight, 0, true);
        const auto g = group(TableItemHudGroup::LAYOUT_GRID, 2, "", {x, newLine(), r});
        g->calculate(nullptr, m_scale);
        // X makes the column 38 + 4 = 42 wide. Less the padding of 2, 40 are left for R, which is
        // 30 wide, so it moves 10 to the right: 3 + 10 = 13.
        EXPECT_EQ(wxPoint(13, 17), at(r)) << "10 to the right of its column's start";
        const auto cells = g->getCells();
        // Three entries for three children, the line break among them, so R is at index 2.
        ASSERT_EQ(3u, cells.size());
        // The fill covers the cell and not just the text: it begins 2 left of the column's start
        // at 3, and is 41 wide although R is 30.
        EXPECT_EQ(wxRect(1, 17, 41, 12), cells[2].first);
        EXPECT_EQ(wxColour(10, 20, 30), cells[2].second);
        // X was made without a background, which shows as an invalid colour.
        EXPECT_FALSE(cells[0].second.IsOk());
    }
}

TEST_F(GuiHudLayout, CustomLayoutCentresTheButtonRowAndLeavesHiddenLinesOut)
{
    extent(" Table 2 of 3 ", 98, 10); // 100 by 12
    extent("Prev", 25, 13);           // 31 by 17
    extent("Next", 25, 13);
    extent("hand line", 48, 10);
    TableItemHud::cmdDeleteHand(HudCommand()); // nothing stored for hand 0
    const Pointer count = text("", 0, 0, false, "[Table Count]");
    const Pointer line = text("old", 0, 0, false, "[Line]");
    const Pointer prev = button("Prev", "Prev"), next = button("Next", "Next");
    const auto g = group(TableItemHudGroup::LAYOUT_CUSTOM, 2, "|",
                         {count, line, newLine(), prev, next}, 1.0, 0, "Table Select Group");
    // Comes before calculate because it changes what is measured: the empty label of the first
    // text becomes the table count, and the second text is hidden.
    g->setHandInfo(77, 2, 3);
    EXPECT_FALSE(line->isShown()) << "an unknown hand has no lines";
    EXPECT_EQ(" Table 2 of 3 ", static_cast<TableItemHudText*>(count.get())->getText());
    g->calculate(nullptr, m_scale);
    EXPECT_EQ(wxSize(31, 17), prev->getSize());
    EXPECT_EQ(wxPoint(3, 3), at(count));
    // The width is the count's 100 and twice 3. Had the hidden text, 23 wide, been given room, it
    // would be more. The rows follow without a gap: 3 + 12 + 17 + 3 = 35.
    EXPECT_EQ(wxSize(106, 35), g->getSize());
    // The button row alone would be 3 + 31 + 31 + 3 = 68 wide, with no room for the separator
    // between the buttons. Half of the 38 left over is 19, so the first button goes from 3 to 22
    // and the second follows at 22 + 31 = 53.
    EXPECT_EQ(wxPoint(22, 15), at(prev)) << "shifted by half of (106 - 68)";
    EXPECT_EQ(wxPoint(53, 15), at(next));

    g->setHandInfo(0, 0, 0);
    EXPECT_EQ("No Tables Found", static_cast<TableItemHudText*>(count.get())->getText());
}

TEST_F(GuiHudLayout, OpacityLowersUntilTheMouseIsOverTheGroup)
{
    struct Row
    {
        const char* what;
        double opacity;
        uint32_t flags;
        bool hovered;
        int background;
        int content;
    };
    // The group's opacity acts on the background alone: 0.05 * 255 = 12.75 is rounded to 13 while
    // the content stays at 255. The display flag lowers background and content together, and only
    // while the mouse is away.
    const Row rows[] = {
        {"full opacity", 1.0, 0, false, 255, 255},
        {"opacity 0.05 gives 13, not 12", 0.05, 0, false, 13, 255},
        {"lowered while the mouse is elsewhere", 1.0, TableItemHudGroup::displayLowerOpacity, false, 25, 25},
        {"restored under the mouse", 1.0, TableItemHudGroup::displayLowerOpacity, true, 255, 255},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const Pointer a = text("A");
        const auto g = group(TableItemHudGroup::LAYOUT_NORMAL, 2, "", {a}, row.opacity, row.flags);
        // The mouse enters before calculate, so the alphas read below are those of the hovered
        // group.
        if (row.hovered)
            g->onMouseEnter();
        g->calculate(nullptr, m_scale);
        EXPECT_EQ(row.background, g->getBackground().Alpha());
        EXPECT_EQ(row.content, g->getContentAlpha());
        // The child's white started out opaque, so any lower alpha was handed down by the group.
        EXPECT_EQ(row.content, static_cast<TableItemHudText*>(a.get())->getColour().Alpha());
    }
}

TEST_F(GuiHudLayout, GroupHandsClicksToTheFirstChildUnderThePointOnly)
{
    extent("A", 28, 10);
    extent("B", 18, 10);
    // Two buttons at one place: only the first gets the click, even when it cannot take it.
    const Pointer first = text("A"), second = button("Next", "B");
    const auto g = group(TableItemHudGroup::LAYOUT_NORMAL, 2, "", {first, second});
    g->calculate(nullptr, m_scale);
    // Moved after calculate, which had put the button beside the text. Both now start at (3, 3)
    // and contain (5, 5). A button takes any click, so a group that tried the next child would
    // return true.
    second->setPosition(first->getPosition());
    EXPECT_FALSE(g->onClick(nullptr, wxPoint(5, 5), false)) << "a text without a link is not clickable";
    EXPECT_FALSE(g->onClick(nullptr, wxPoint(200, 5), false)) << "outside every child";
}

TEST_F(GuiHudLayout, FilterIconWidensTheGroupOnlyWithFilterOptionsKnownAtCreation)
{
    extent("A", 28, 10);
    // Made before the filter source is set, but calculated after it. Its width of 36 therefore
    // shows that the source is asked when a group is made and not when it is measured.
    const auto before = group(1, 2, "", {text("A")}, 1.0, TableItemHudGroup::displayFilterIcon);
    const auto previous = TableItemHudGroup::setFilterSource(
        [] { return std::vector<TableItemHudGroup::Filter>{{"Stakes", {"Same"}}}; });
    const auto withIcon = group(1, 2, "", {text("A")}, 1.0, TableItemHudGroup::displayFilterIcon);
    const auto noFlag = group(1, 2, "", {text("A")}, 1.0, 0);
    for (const auto& g : {before, withIcon, noFlag})
        g->calculate(nullptr, m_scale);
    EXPECT_EQ(36, before->getSize().x) << "no filters were known when it was made";
    EXPECT_EQ(36, noFlag->getSize().x);
    // The text's 30 and twice 3 make 36; the icon adds 20.
    EXPECT_EQ(56, withIcon->getSize().x);
    const wxString help = "\n(This manual step is required by PokerStars)";
    // The text ends at 33, so x = 40 lies in the part added for the icon.
    EXPECT_EQ("No Manual Filters Applied" + help, withIcon->getToolTip(wxPoint(40, 5), nullptr));
    // Both numbers are indexes from 0: the filter "Stakes" and its option "Same".
    withIcon->setFilter(0, 0);
    EXPECT_EQ("Stakes Same" + help, withIcon->getToolTip(wxPoint(40, 5), nullptr));
    withIcon->setPlayer("Bob", 0);
    EXPECT_EQ(-1, withIcon->getFilterOption()) << "a new player has no filter";
    withIcon->showFilter(false);
    // The width shrinks at once, without another calculate.
    EXPECT_EQ(36, withIcon->getSize().x);
    // The source is shared by all groups, so the earlier one is put back for the tests that
    // follow. Only EXPECT checks stand above, and these do not leave the test early.
    TableItemHudGroup::setFilterSource(previous);
}

TEST_F(GuiHudLayout, PopupTabsSwitchPagesAndSizeTheWindow)
{
    extent("P1", 20, 14);
    extent("P2", 30, 14);
    extent("P3", 40, 14);
    extent("A", 28, 10);
    extent("D", 118, 10);
    const auto p1 = group(1, 2, "", {text("A")}, 1.0, 0, "P1");
    const auto p2 = group(1, 2, "", {text("D")}, 1.0, 0, "P2");
    const auto p3 = group(1, 2, "", {text("A")}, 1.0, 0, "P3");
    TableItemHudPopup popup(wxPoint(100, 200), list({Pointer(p1), Pointer(p2), Pointer(p3)}));
    // The image must outlive the context that draws into it; declared first, it is destroyed last.
    wxImage target(300, 200);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(target));
    popup.calculate(gc.get(), m_scale);
    popup.draw(gc.get(), m_scale, 0);
    // A tab is its label's width and 10, so 30, 40 and 50, with 3 before, between and after them:
    // 120 + 12 = 132.
    EXPECT_EQ(132, popup.getTabRowWidth());
    ASSERT_EQ(3u, popup.getTabRects().size());
    EXPECT_EQ(wxRect(3, 3, 30, 22), popup.getTabRects()[0]);
    EXPECT_EQ(wxRect(36, 3, 40, 22), popup.getTabRects()[1]);
    EXPECT_EQ(wxRect(79, 3, 50, 22), popup.getTabRects()[2]);
    // Below the tabs: 3 above them, 22 for their height and 3 beneath.
    EXPECT_EQ(wxPoint(3, 28), popup.getContentRects()[0].GetTopLeft());
    // P1 is 36 by 18: the window is as wide as the tab row, and as high as P1 with the tabs.
    EXPECT_EQ(wxSize(132, 18 + 25 + 6), popup.getPopupSize());

    // The point lies in the second tab, which runs from x 36 to 75; pages count from 0.
    EXPECT_TRUE(popup.onClick(nullptr, wxPoint(40, 10), false));
    EXPECT_EQ(1, popup.getCurrentPage());
    // P2 is 118 + 2 + 6 = 126 wide. With 3 on both sides that is 132, the same as the tab row, so
    // the window keeps its width.
    EXPECT_EQ(wxSize(126 + 6, 18 + 25 + 6), popup.getPopupSize()) << "the wide page, as wide as the tab row";
    EXPECT_TRUE(popup.onClick(nullptr, wxPoint(40, 10), false)) << "the current tab again";
    EXPECT_FALSE(popup.onClick(nullptr, wxPoint(6, 60), false)) << "a page that takes no click";

    // A single page gets neither tabs nor a margin: the window is exactly the group's size.
    const auto only = group(1, 2, "", {text("A")}, 1.0, 0, "Only");
    TableItemHudPopup single(wxPoint(0, 0), list({Pointer(only)}));
    single.calculate(gc.get(), m_scale);
    single.draw(gc.get(), m_scale, 0);
    EXPECT_EQ(only->getSize(), single.getPopupSize());
    EXPECT_TRUE(single.getTabRects().empty());
}

TEST_F(GuiHudLayout, ButtonsMeasureTheirLabelOrPictureAndTakeEveryClick)
{
    extent("Next", 25, 13);
    TableItemHudButton label(1, "Next", "Next");
    label.calculate(nullptr, m_scale);
    // The label's 25 by 13 grows by 6 and 4.
    EXPECT_EQ(wxSize(31, 17), label.getSize());
    TableItemHudButton picture(1, "Okay", "{IMG:missing.png}");
    picture.calculate(nullptr, m_scale);
    // The label names a picture and is not measured as text; its 17 characters would make the
    // button 125 wide.
    EXPECT_EQ(wxSize(19, 19), picture.getSize()) << "whether or not the picture loads";
    // Clicked without having been calculated: a button takes the click whatever its size.
    TableItemHudButton lower(1, "okay", "okay");
    EXPECT_TRUE(lower.onClick(nullptr, wxPoint(1, 1), false));
    EXPECT_TRUE(lower.getPopups(wxPoint(1, 1)).isEmpty());
}

TEST_F(GuiHudLayout, CardsAreCutFromTheSheetAndSizedWithTheirResults)
{
    TestSupport::TempDir data;
    ASSERT_TRUE(wxFileName::Mkdir(data.path() + "/Themes/Default/Deck", 0700, wxPATH_MKDIR_FULL));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // Every card of the sheet in a colour of its own: red = rank * 10, green = suit * 50.
    wxImage sheet(650, 360);
    // Integer division gives the column and row of the 50 by 90 card: x 550 is column 11, red 110,
    // and y 270 is row 3, green 150. The highest values, 120 and 150, fit a byte, and PNG keeps
    // them exactly.
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 650; ++x)
            sheet.SetRGB(x, y, static_cast<unsigned char>(x / 50 * 10), static_cast<unsigned char>(y / 90 * 50), 0);
    ASSERT_TRUE(sheet.SaveFile(data.path() + "/Themes/Default/Deck/cards-4.png", wxBITMAP_TYPE_PNG));
    // Must be set before the first calculate, which is when the cards are cut from the sheet under
    // this folder.
    Options::setDataDirectory(data.path());
    wxImage target(200, 200);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(target));

    TableItemHudCards seat(1, wxRealPoint(0.5, 0.5), 0.8, false);
    seat.setCards("Ks,Qd,", "$", 12.0, -1, -1, -1);
    EXPECT_EQ(wxSize(0, 0), seat.getSize()) << "nothing applied before calculate";
    seat.calculate(gc.get(), m_scale);
    ASSERT_EQ(2u, seat.getPictures().size());
    EXPECT_EQ(wxSize(50, 90), seat.getPictures()[0].GetSize());
    const wxImage king = seat.getPictures()[0].ConvertToImage();
    const wxImage queen = seat.getPictures()[1].ConvertToImage();
    EXPECT_EQ(110, king.GetRed(0, 0)) << "the king from x 550";
    EXPECT_EQ(150, king.GetGreen(0, 0)) << "of spades from y 270";
    EXPECT_EQ(100, queen.GetRed(0, 0));
    EXPECT_EQ(50, queen.GetGreen(0, 0));
    EXPECT_EQ(wxSize(110, 120), seat.getSize());
    seat.draw(gc.get(), m_scale, 1);

    // The switch is shared by all card items. With it on, the same two cards need 40 more in width
    // for the equity lines.
    HudOptions::showEquityPercentages(true);
    seat.setCards("Ks,Qd,", "$", -3.5, 0.45, 0.3, 0.1);
    seat.calculate(gc.get(), m_scale);
    EXPECT_EQ(wxSize(150, 120), seat.getSize());
    EXPECT_EQ((std::vector<wxString>{"P: 45%", "F: 30%", "T: 10%"}), TableItemHudCards::equityLines(seat.getResults()));
    seat.draw(gc.get(), m_scale, 1);
    // Four cards would be 200 wide side by side, more than the 150 the item keeps.
    seat.setCards("Ah,Kh,Qh,Jh,", "$", 1, 0.45, 0.3, 0.1);
    seat.calculate(gc.get(), m_scale);
    EXPECT_EQ(wxSize(150, 120), seat.getSize()) << "the backgrounds keep the first hand's size";
    HudOptions::showEquityPercentages(false);
    seat.setCards("Ks,Qd,", "$", 1, 0.45, 0.3, 0.1);
    seat.calculate(gc.get(), m_scale);
    // The amount of 1 does not appear here either: the list holds equities alone.
    EXPECT_TRUE(seat.getResults().empty()) << "equities off: none shown whatever is sent";

    TableItemHudCards board(2, wxRealPoint(0, 0), 1.0, true);
    // "x" is no card and "kh" has its rank in lower case, so three pieces count: 3 * 50 = 150. The
    // board adds no room around its cards, unlike the seat.
    board.setCards("Ah,Kh,Qh,x,kh,", "", 0, -1, -1, -1);
    board.calculate(gc.get(), m_scale);
    EXPECT_EQ(wxSize(150, 90), board.getSize()) << "three cards; the bad pieces are skipped";

    // Whole amounts go without decimals and others get two; the minus stands before the currency
    // sign, and thousands are parted by a comma.
    const struct
    {
        double amount;
        const char* shown;
    } results[] = {{12.0, "$12"}, {-3.5, "-$3.50"}, {0, "$0"}, {1234.5, "$1,234.50"}};
    for (const auto& row : results)
    {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(row.shown, TableItemHudCards::resultText(row.amount, "$"));
    }
    // The temporary folder belongs to this test, so the settings must not go on pointing to it.
    Options::setDataDirectory(wxString());
}
