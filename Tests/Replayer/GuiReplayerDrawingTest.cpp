// What the replayer table paints, read back from the screen: chip stacks, names, boards,
// side pots and the black bars of a window of other proportions. The theme is made of
// solid colours, so every spot on the screen says what was drawn there.

#include "ReplayerTableFixture.h"

namespace
{
const wxColour kTable(0, 96, 0);
const wxColour kPlate(60, 60, 60);
const wxColour kChip100(200, 0, 0);
const wxColour kChip25(0, 200, 0);
const wxColour kChip5(0, 0, 200);
const wxColour kChip1(200, 200, 0);
const wxColour kAce(240, 240, 240);
const wxColour kKing(255, 128, 0);
const wxColour kQueen(128, 0, 255);
const wxColour kTwo(0, 255, 255);
const wxColour kThree(255, 0, 255);
const wxColour kDown(10, 10, 200);

// The seats of the test layout: a plate of 300 x 40 per seat down the left side, the name
// at its top left; seat 4's bet place lies 300 pixels right of the board's centre.
// Seat 1 shows its cards stacked round (450, 500), seat 2 side by side round (650, 500),
// seat 3 its face-down cards at (700, 100).
std::string seat(int k, int maxWidth, const wxPoint& bet, const char* betAlign = "")
{
    const int y = 20 + 60 * k;
    static const char* const cards[] = {"<cardsholdem type=\"stacked\" position=\"450,500\"/>",
                                        "<cardsholdem type=\"sidebyside\" typeval=\"9\" position=\"650,500\"/>",
                                        "<downcards img2=\"down.png\" position2=\"700,100\"/>", ""};
    return wxString::Format("<seat><img normal=\"plate.png\" active=\"plate.png\" position=\"20,%d\"/>"
                            "<name position=\"22,%d\" color=\"FFFFFF\" maxwidth=\"%d\"/>"
                            "<stack position=\"200,%d\" color=\"3C3C3C\"/>"
                            "<bet position=\"%d,%d\" color=\"FFFFFF\" align=\"%s\"/>%s</seat>",
                            y, y + 2, maxWidth, y + 2, bet.x, bet.y, betAlign, cards[k])
        .ToStdString();
}

// Whether any light (text) pixel lies inside the rectangle.
bool lightIn(const wxImage& shot, const wxRect& area)
{
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
        {
            if (shot.GetRed(x, y) > 150 && shot.GetGreen(x, y) > 150 && shot.GetBlue(x, y) > 150)
                return true;
        }
    return false;
}

Array<wxString> texts(std::initializer_list<const char*> values)
{
    Array<wxString> result;
    for (const char* v : values)
        result.add(v);
    return result;
}

// The rightmost column of the band with a light (text) pixel, -1 when none.
int textRight(const wxImage& shot, int left, int top, int bottom)
{
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < shot.GetWidth(); ++x)
        {
            if (shot.GetRed(x, y) > 150 && shot.GetGreen(x, y) > 150 && shot.GetBlue(x, y) > 150 && x > right)
                right = x;
        }
    return right;
}
}

class GuiReplayerDrawing : public ReplayerTableFixture
{
protected:
    void SetUp() override
    {
        ReplayerTableFixture::SetUp();
        if (IsSkipped())
            return;
        image("bg.png", 800, 600, wxColour(0, 0, 96));
        image("table.png", 800, 600, kTable);
        image("plate.png", 300, 40, kPlate);
        image("c100.png", 20, 20, kChip100);
        image("c25.png", 20, 20, kChip25);
        image("c5.png", 20, 20, kChip5);
        image("c1.png", 20, 20, kChip1);
        image("down.png", 30, 40, kDown);
        card("As", 60, 80, kAce);
        card("Kh", 60, 80, kKing);
        card("Qd", 60, 80, kQueen);
        card("2c", 60, 80, kTwo);
        card("3c", 60, 80, kThree);
        layout("<background>bg.png</background><table img=\"table.png\"/>"
               "<chips><chip value=\"100\" img=\"c100.png\"/><chip value=\"25\" img=\"c25.png\"/>"
               "<chip value=\"5\" img=\"c5.png\"/><chip value=\"1\" img=\"c1.png\"/></chips>"
               "<board position=\"300,300\" scale=\"1\"/><pot position=\"100,500\" color=\"006000\"/>"
               "<odds fontface=\"DejaVu Sans\" fontsize=\"8\"/><watermark position=\"680,560\" scale=\"0.5\"/>"
               "<seats><font which=\"names\" face=\"DejaVu Sans\" size=\"10\"/>"
               "<font which=\"stacks\" face=\"DejaVu Sans\" size=\"8\"/>"
               "<layout count=\"4\">" +
               seat(0, 0, {500, 100}) + seat(1, 0, {700, 200}, "right|bottom") + seat(2, 80, {500, 380}, "center") +
               seat(3, 0, {750, 300}) +
               "</layout></seats>");
    }
};

TEST_F(GuiReplayerDrawing, AStackOf138InTwoColumnsLargestChipFirst)
{
    vnPokerTable* table = makeTable(true);
    table->setPlayer(1, "Ann", 500);
    table->setPlayerBet(1, 138);
    const wxImage shot = screenshot(table);

    // Anchor (500, 100), no flags: seven chips lift the stack by 24, so the lowest chip's top
    // is at 124; each later chip 4 higher, the seventh at the bottom of a second column.
    const int x = 510, y0 = 124;
    EXPECT_EQ(at(shot, x, y0 + 18), rgb(kChip100));
    EXPECT_EQ(at(shot, x, y0 + 14), rgb(kChip25));
    EXPECT_EQ(at(shot, x, y0 + 10), rgb(kChip5));
    EXPECT_EQ(at(shot, x, y0 + 6), rgb(kChip5));
    EXPECT_EQ(at(shot, x, y0 + 2), rgb(kChip1));
    EXPECT_EQ(at(shot, x, y0 - 10), rgb(kChip1));
    EXPECT_EQ(at(shot, x, y0 - 22), rgb(kTable));
    EXPECT_EQ(at(shot, x + 20, y0 + 10), rgb(kChip1));
    EXPECT_EQ(at(shot, x + 20, y0 - 6), rgb(kTable));
    // The amount text starts 5 pixels right of the stack (1 + 7/6 chip widths = 43.3).
    EXPECT_FALSE(lightIn(shot, wxRect(500, 90, 48, 60)));
    EXPECT_TRUE(lightIn(shot, wxRect(549, y0, 60, 16)));
}

TEST_F(GuiReplayerDrawing, AmountTextsBesideOrBelowTheStackByTheAlignment)
{
    vnPokerTable* table = makeTable(true);
    table->setPlayer(2, "B", 10);
    table->setPlayer(3, "C", 10);
    table->setPlayerBet(2, 1); // right|bottom at (700, 200)
    table->setPlayerBet(3, 1); // center at (500, 380)
    const wxImage shot = screenshot(table);

    // Right and bottom: one chip (stack 23.3 wide) ending at the anchor, lifted 4, standing on
    // it (top 180); the text ends 5 pixels left of the stack, level with the chip's top.
    EXPECT_EQ(at(shot, 686, 190), rgb(kChip1));
    EXPECT_EQ(at(shot, 686, 175), rgb(kTable));
    EXPECT_TRUE(lightIn(shot, wxRect(640, 180, 31, 16)));
    EXPECT_FALSE(lightIn(shot, wxRect(673, 170, 40, 40)));
    EXPECT_FALSE(lightIn(shot, wxRect(640, 165, 31, 14)));

    // Centre: the stack centred on the anchor's x and hanging from it; the text centred 2
    // pixels below the stack (from y 406).
    EXPECT_EQ(at(shot, 500, 394), rgb(kChip1));
    EXPECT_FALSE(lightIn(shot, wxRect(470, 370, 60, 35)));
    EXPECT_TRUE(lightIn(shot, wxRect(480, 406, 40, 16)));
}

TEST_F(GuiReplayerDrawing, HoleCardsStackedSideBySideAndFaceDown)
{
    vnPokerTable* table = makeTable(true);
    for (int seat = 1; seat <= 3; ++seat)
        table->setPlayer(seat, "P", 10);
    table->setPlayerHoleCards(1, texts({"As", "Kh"}));
    table->setPlayerHoleCards(2, texts({"As", "Kh"}));
    table->setPlayerDownCards(3, true);
    const wxImage shot = screenshot(table);

    // Stacked with spacing 0: the second card a third of a card (20) right and 4 lower; the
    // group of 80 x 84 centred on (450, 500).
    EXPECT_EQ(at(shot, 420, 500), rgb(kAce));
    EXPECT_EQ(at(shot, 420, 458), rgb(kAce));
    EXPECT_EQ(at(shot, 440, 460), rgb(kAce));
    EXPECT_EQ(at(shot, 440, 500), rgb(kKing));
    EXPECT_EQ(at(shot, 485, 500), rgb(kKing));
    EXPECT_EQ(at(shot, 495, 500), rgb(kTable));
    EXPECT_EQ(at(shot, 420, 456), rgb(kTable));
    // Side by side: a card width apart whatever the spacing.
    EXPECT_EQ(at(shot, 595, 500), rgb(kAce));
    EXPECT_EQ(at(shot, 649, 500), rgb(kAce));
    EXPECT_EQ(at(shot, 651, 500), rgb(kKing));
    EXPECT_EQ(at(shot, 705, 500), rgb(kKing));
    // Face down.
    EXPECT_EQ(at(shot, 715, 120), rgb(kDown));

    // The first paint records where each player's cards are.
    ASSERT_EQ(table->downCardRegions.getCount(), 5);
    EXPECT_EQ(table->downCardRegions[0].rect, wxRect(410, 458, 60, 80));
    EXPECT_EQ(table->downCardRegions[1].rect, wxRect(430, 462, 60, 80));
    EXPECT_EQ(table->downCardRegions[1].playerIndex, 0);
    EXPECT_EQ(table->downCardRegions[3].rect, wxRect(650, 460, 60, 80));
    EXPECT_EQ(table->downCardRegions[4].rect, wxRect(700, 100, 30, 40));
    EXPECT_EQ(table->downCardRegions[4].playerIndex, 2);
    EXPECT_FALSE(table->downCardRegions[4].flag);

    // Hidden known cards show the backs of the seat (none in seat 1: nothing there), and
    // the regions are not recorded again while the list is full.
    table->setPlayerHideCards(1, true);
    const wxImage hidden = screenshot(table);
    EXPECT_EQ(at(hidden, 420, 500), rgb(kTable));
    EXPECT_EQ(table->downCardRegions.getCount(), 5);
}

TEST_F(GuiReplayerDrawing, AnEquityWithoutItsOwnPlaceFollowsTheName)
{
    vnPokerTable* table = makeTable(true);
    table->setPlayer(1, "Ann", 10);
    table->setPlayer(2, "Ann", 10);
    table->setPlayer(4, "Ann - 45%", 10);
    table->setPlayerExtra(1, "45%");
    const wxImage shot = screenshot(table);
    const int withExtra = textRight(shot, 22, 20, 60);
    const int plain = textRight(shot, 22, 80, 120);
    const int written = textRight(shot, 22, 200, 240);
    EXPECT_GT(withExtra, plain + 20);
    EXPECT_EQ(withExtra, written);
}

TEST_F(GuiReplayerDrawing, LongNamesAreCutAndMaxWidthShrinksTheFont)
{
    vnPokerTable* table = makeTable(true);
    table->setPlayer(1, "WWWWWWWWWWWWWWWW", 10); // 16 characters
    table->setPlayer(2, "WWWWWWWWWWWW...", 10);  // 15 characters, drawn whole
    table->setPlayer(3, "WWWWWWWWWW", 10);       // in a seat whose names must stay under 80 pixels
    table->setPlayer(4, "WWWWWWWWWWWWWWW", 10);  // 15 characters
    const wxImage shot = screenshot(table);

    const int cut = textRight(shot, 22, 20, 60);
    const int whole = textRight(shot, 22, 80, 120);
    const int limited = textRight(shot, 22, 140, 180);
    const int fifteen = textRight(shot, 22, 200, 240);
    ASSERT_GT(cut, 22);
    EXPECT_EQ(cut, whole);
    EXPECT_GT(fifteen, whole + 20);
    EXPECT_GT(limited, 22 + 30);
    EXPECT_LT(limited, 22 + 80);
    // Unlimited, the same name would be far wider than 80 pixels.
    EXPECT_GT((fifteen - 22) * 10 / 15, 80);
}

TEST_F(GuiReplayerDrawing, TwoBoardsTheSecondFullSizeAboveTheFirstHalved)
{
    vnPokerTable* table = makeTable(true);
    table->setBoard(texts({"As", "Kh", "Qd"}), 0);
    table->setBoard(texts({"", "", "", "2c", "3c"}), 1);
    const wxImage shot = screenshot(table);

    // Board 1 raised by half a card and 4 pixels (y 256), its shared places left empty.
    EXPECT_EQ(at(shot, 520, 290), rgb(kTwo));
    EXPECT_EQ(at(shot, 584, 290), rgb(kThree));
    EXPECT_EQ(at(shot, 320, 290), rgb(kTable));
    EXPECT_EQ(at(shot, 490, 290), rgb(kTable));
    // Board 0 below it at half size (30 x 40), centred under the five places (x 375).
    EXPECT_EQ(at(shot, 390, 360), rgb(kAce));
    EXPECT_EQ(at(shot, 424, 360), rgb(kKing));
    EXPECT_EQ(at(shot, 458, 360), rgb(kQueen));
    EXPECT_EQ(at(shot, 370, 360), rgb(kTable));
    EXPECT_EQ(at(shot, 390, 385), rgb(kTable));
}

TEST_F(GuiReplayerDrawing, ElevenBoardsAreLoggedAndOnlyTheTableIsDrawn)
{
    vnPokerTable* table = makeTable(true);
    table->setPlayer(1, "Ann", 10);
    table->setPot(5, 0, wxEmptyString);
    table->setBoard(texts({"As"}), 10);
    const wxImage shot = screenshot(table);
    EXPECT_EQ(at(shot, 100, 30), rgb(kTable)); // no seat plate
    EXPECT_EQ(at(shot, 110, 514), rgb(kTable)); // no pot
    EXPECT_EQ(at(shot, 330, 330), rgb(kTable)); // no board
    const std::vector<wxString> lines = m_user->logged("vnPokerTable (ERROR)");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Too many boards: 11");

    // Ten boards are drawn.
    table->boards.removeAt(10);
    const wxImage ten = screenshot(table);
    EXPECT_EQ(at(ten, 100, 30), rgb(kPlate));
}

TEST_F(GuiReplayerDrawing, ASidePotLiesTwoThirdsOfTheWayToItsAllInSeat)
{
    vnPokerTable* table = makeTable(true);
    for (int seat = 1; seat <= 4; ++seat)
        table->setPlayer(seat, "P", 10);
    table->setPot(5, 0, "main");
    table->setPot(1, 1, "side");
    table->potSeats[1] = 4;
    const wxImage shot = screenshot(table);

    // The board's centre is (300 + 2.5 x 60, 300) = (450, 300), seat 4 bets at (750, 300):
    // the side pot's anchor is (650, 300), one chip lifted by 4.
    EXPECT_EQ(at(shot, 660, 314), rgb(kChip1));
    EXPECT_EQ(at(shot, 560, 314), rgb(kTable));
    EXPECT_EQ(table->potRects[1], wxRect(630, 280, 40, 40));
    // The main pot stays at the theme's pot place.
    EXPECT_EQ(at(shot, 110, 514), rgb(kChip5));
    EXPECT_EQ(table->potRects[0], wxRect(80, 480, 40, 40));

    // A side pot of a seat without a display position goes to the pot place too.
    table->potSeats[1] = 0;
    const wxImage moved = screenshot(table);
    EXPECT_EQ(at(moved, 660, 314), rgb(kTable));
    EXPECT_EQ(table->potRects[1], wxRect(80, 480, 40, 40));
}

TEST_F(GuiReplayerDrawing, AWiderWindowCentresTheTableBetweenBlackBars)
{
    vnPokerTable* table = makeTable(true, wxSize(1000, 600));
    const wxImage shot = screenshot(table);
    ASSERT_EQ(shot.GetWidth(), 1000);
    EXPECT_DOUBLE_EQ(table->scale, 1.0);
    EXPECT_DOUBLE_EQ(table->offsetX, 100.0);
    EXPECT_EQ(at(shot, 50, 590), rgb(*wxBLACK));
    EXPECT_EQ(at(shot, 99, 590), rgb(*wxBLACK));
    EXPECT_EQ(at(shot, 100, 590), rgb(kTable));
    EXPECT_EQ(at(shot, 899, 590), rgb(kTable));
    EXPECT_EQ(at(shot, 900, 590), rgb(*wxBLACK));
    // Seats move with the table: the plate at (20, 20) is shown from x 120.
    table->setPlayer(1, "A", 1);
    const wxImage seated = screenshot(table);
    EXPECT_EQ(at(seated, 125, 55), rgb(kPlate));
    EXPECT_EQ(at(seated, 115, 55), rgb(kTable));
}
