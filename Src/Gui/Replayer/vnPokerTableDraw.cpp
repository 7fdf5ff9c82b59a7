// The painter of the replayer table: one picture of the current model in theme
// coordinates, scaled and centred into the target.

#include <cmath>
#include <memory>

#include <wx/dcmemory.h>

#include <wx/graphics.h>

#include "Core/BitmapManager.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Replayer/vnPokerTable.h"

namespace
{
// Measures with the font that is current on the context, so SetFont has to come before the call.
double textWidth(wxGraphicsContext* gc, const wxString& text)
{
    double width = 0, height = 0;
    gc->GetTextExtent(text, &width, &height);
    return width;
}

// wxFont shares its data between copies until one of them is changed, so resizing the copy leaves
// the caller's font at its own size.
wxFont sizedCopy(const wxFont& font, int points)
{
    wxFont copy(font);
    copy.SetPointSize(points);
    return copy;
}
}

// An image that did not load is skipped silently, so callers can pass optional theme images
// without a check. The target width and height are given on every draw, so one cached bitmap
// serves all scales.
void vnPokerTable::drawImage(wxGraphicsContext* gc, const wxBitmap& image, double x, double y, double width,
                             double height)
{
    if (!image.IsOk())
        return;
    // A graphics bitmap belongs to the renderer that made it. The image cache and the static layer
    // share m_graphicsRenderer, so both are dropped together; clearing one alone would leave the
    // other holding bitmaps of the old renderer while the check passes.
    if (gc->GetRenderer() != m_graphicsRenderer)
    {
        m_graphicsBitmaps.clear();
        m_staticLayer = wxGraphicsBitmap();
        m_graphicsRenderer = gc->GetRenderer();
    }
    // Keyed by the image's shared data; the entry keeps a copy of the image, so the key
    // cannot be reused by another image while the entry lives.
    const void* key = image.GetRefData();
    auto found = m_graphicsBitmaps.find(key);
    if (found == m_graphicsBitmaps.end())
        found = m_graphicsBitmaps.emplace(key, std::make_pair(image, gc->CreateBitmap(image))).first;
    gc->DrawBitmap(found->second.second, x, y, width, height);
}

void vnPokerTable::drawImage(wxGraphicsContext* gc, const wxBitmap& image, const wxPoint& at)
{
    if (image.IsOk())
        drawImage(gc, image, at.x, at.y, image.GetWidth(), image.GetHeight());
}

// The black ground with the background and the table image scaled and centred, as one
// picture of the target's size. Scaling the two largest images is most of a frame's work,
// and they only change with the theme or the size.
void vnPokerTable::drawStaticLayer(wxGraphicsContext* gc, const wxSize& size)
{
    // Repeats the renderer check of drawImage, because this method runs first in a picture and
    // uses the static layer without going through drawImage.
    if (gc->GetRenderer() != m_graphicsRenderer)
    {
        m_graphicsBitmaps.clear();
        m_staticLayer = wxGraphicsBitmap();
        m_graphicsRenderer = gc->GetRenderer();
    }
    // IsSameAs compares the shared data and not the pixels, so the test is cheap enough for every
    // frame. Whatever else affects the layer's look has to be added here and to the values stored
    // after the rebuild, or a stale layer stays on screen.
    const bool current = !m_staticLayer.IsNull() && m_staticLayerSize == size &&
                         m_staticLayerBackground.IsSameAs(backgroundImage) && m_staticLayerTable.IsSameAs(tableImage) &&
                         m_staticLayerTablePosition == tablePosition;
    if (!current)
    {
        wxBitmap layer(size.GetWidth(), size.GetHeight(), 24);
        {
            // The inner block ends the drawing before the bitmap is read: the graphics context
            // goes first, then the memory DC, which releases the layer. CreateBitmap below needs
            // the finished pixels.
            wxMemoryDC dc(layer);
            std::unique_ptr<wxGraphicsContext> lgc(m_graphicsRenderer->CreateContext(dc));
            lgc->SetPen(*wxBLACK_PEN);
            lgc->SetBrush(*wxBLACK_BRUSH);
            lgc->DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
            const double bw = backgroundImage.GetWidth();
            const double bh = backgroundImage.GetHeight();
            // The smaller ratio fits the whole background in and leaves black bars on the other
            // axis. An 800x600 background in a 1600x900 target gives min(2, 1.5) = 1.5, so it is
            // drawn 1200x900 and moved right by 200. drawTable works out the same transform; the
            // two must stay equal or seats and cards drift off the table image.
            const double s = std::min(size.GetWidth() / bw, size.GetHeight() / bh);
            lgc->Translate((size.GetWidth() - bw * s) / 2, (size.GetHeight() - bh * s) / 2);
            lgc->Scale(s, s);
            lgc->DrawBitmap(backgroundImage, 0, 0, bw, bh);
            lgc->DrawBitmap(tableImage, tablePosition.x, tablePosition.y, tableImage.GetWidth(), tableImage.GetHeight());
        }
        // The stored copies describe what the layer was built from. Holding the images also keeps
        // their data alive, so a new image cannot turn up at the same address and pass for the old
        // one.
        m_staticLayer = gc->CreateBitmap(layer);
        m_staticLayerSize = size;
        m_staticLayerBackground = backgroundImage;
        m_staticLayerTable = tableImage;
        m_staticLayerTablePosition = tablePosition;
    }
    // The layer already contains the scaling, so it is drawn in target pixels, before drawTable
    // sets its own transform.
    gc->DrawBitmap(m_staticLayer, 0, 0, size.GetWidth(), size.GetHeight());
}

// Loads a card face on first use and keeps it in slot index - 1, since getCardIndex counts the 52
// cards from 1. A card text outside that range gives an invalid bitmap, which the callers have to
// test with IsOk. A slot whose image is not valid is tried again on the next request.
wxBitmap vnPokerTable::getCardImage(Array<wxBitmap>& cache, const wxString& card)
{
    if (cache.getCount() == 0)
        cache.allocate(52, 52);
    const int index = LookupManager::getCardIndex(card);
    if (index < 1 || index > 52)
        return wxBitmap();
    if (!cache[index - 1].IsOk())
        cache[index - 1] = BitmapManager::inst().getBitmap(wxThemeFile("Deck/card_" + card + ".png", 1));
    return cache[index - 1];
}

// x is the left edge, the middle or the right edge of the text, depending on the word; any word
// other than "center" and "right" means left. For a text 40 wide at x = 100 the left edge is 80
// for "center" and 60 for "right".
void vnPokerTable::drawAlignedText(wxGraphicsContext* gc, const wxString& text, const wxString& alignWord, int x,
                                   int y)
{
    const double width = textWidth(gc, text);
    double left = x;
    if (alignWord == "center")
        left = x - width / 2;
    else if (alignWord == "right")
        left = x - width;
    gc->DrawText(text, left, y + 1);
}

// The flags are compared as a whole and not bit by bit, so a combination such as wxALIGN_RIGHT |
// wxALIGN_BOTTOM is drawn from the left edge. drawChipAmount, in contrast, tests single bits.
void vnPokerTable::drawAlignedText(wxGraphicsContext* gc, const wxString& text, int alignFlags, int x, int y)
{
    const double width = textWidth(gc, text);
    double left = x;
    if (alignFlags == wxALIGN_RIGHT)
        left = x - width;
    else if (alignFlags == wxALIGN_CENTER)
        left = x - width / 2;
    gc->DrawText(text, left, y + 1);
}

// Draws an amount as a stack of chips with its text. The alignment places the stack against the
// anchor and also picks the side for the text: left of a right-aligned stack, below a centred one,
// otherwise to its right. The font and text colour are those the caller has set.
void vnPokerTable::drawChipAmount(wxGraphicsContext* gc, double amount, const wxPoint& anchor, int alignFlags)
{
    if (amount <= static_cast<double>(0.009f))
        return;
    // The small addition absorbs rounding left by the subtractions below: 0.3 less 0.1 twice is
    // slightly under 0.1 in a double, and the third 0.1 chip would be lost. The text is made now
    // because the loop uses rest up.
    double rest = amount + 1e-9;
    const wxString text = formatChips(rest);

    Array<wxBitmap> stack;
    // Takes as many of each chip as fit, in list order. With values 25, 5 and 1 an amount of 32
    // becomes 25, 5, 1, 1. The list has to run from high to low for a short stack, and every value
    // must be above zero or the inner loop would not end.
    for (const chip_info& chip : chips)
    {
        while (chip.value <= rest)
        {
            stack.add(chip.image);
            rest -= chip.value;
        }
    }

    const double tw = textWidth(gc, text);
    // A theme without chips shows the amount text alone, placed as beside an empty stack.
    const int cw = chips.isEmpty() ? 0 : chips[0].image.GetWidth();
    const int ch = chips.isEmpty() ? 0 : chips[0].image.GetHeight();
    const int k = stack.getCount();
    // Six chips go in a column, and the width grows by a sixth of a chip for each one: three chips
    // 20 wide count as 30. The lift is the height the pile gains from its 4 pixel steps, so three
    // chips add 12 and six or more add 24.
    const double stackWidth = k == 0 ? cw : cw * (1.0 + k / 6.0);
    const int lift = k == 0 ? 0 : (k <= 5 ? 4 * k : 24);

    double x = anchor.x;
    if (alignFlags & wxALIGN_RIGHT)
        x = anchor.x - stackWidth;
    else if (alignFlags & (wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL))
        x = anchor.x - stackWidth / 2;
    // With wxALIGN_BOTTOM the anchor is the foot of the stack, otherwise its top. y0 is the top of
    // the lowest chip in a column; the others rise from there.
    const double top = (alignFlags & wxALIGN_BOTTOM) ? anchor.y - (ch + lift) : anchor.y;
    const double y0 = top + lift;

    // Drawn from the bottom up, so that a later chip covers the one beneath it. Chip 7 lands in
    // column 1, row 1: one chip width to the right and 4 pixels up.
    for (int i = 0; i < k; ++i)
    {
        const wxBitmap& image = stack[i];
        const int column = i / 6;
        const int row = i % 6;
        drawImage(gc, image, x + column * cw, y0 - 4 * row, image.GetWidth(), image.GetHeight());
    }

    if (alignFlags & wxALIGN_RIGHT)
        gc->DrawText(text, x - 5 - tw, y0);
    else if (alignFlags & (wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL))
        gc->DrawText(text, x + (stackWidth - tw) / 2, top + ch + lift + 2);
    else
        gc->DrawText(text, x + stackWidth + 5, y0);
}

// Draws one player's cards face up, either at fixed places or as a group centred on a point.
// Positions are in theme coordinates. With recordRegions set, the centred form adds a rectangle
// with the player's index to downCardRegions for each card it draws.
void vnPokerTable::drawCards(wxGraphicsContext* gc, int arrangement, int spacing, const wxPoint& centre,
                             const Array<wxPoint>& positions, double cardScale, const Array<wxString>& cards,
                             int playerIndex, bool recordRegions)
{
    if (cards.isEmpty())
        return;
    Array<wxBitmap> images;
    for (const wxString& card : cards)
        images.add(getCardImage(cardImages, card));

    if (arrangement == 3)
    {
        // Fixed places are used when there is exactly one for each card and none is (0, 0), which
        // stands for a place that was not set. Otherwise the cards fall through to the centred
        // group below.
        bool fits = positions.getCount() == cards.getCount();
        for (const wxPoint& p : positions)
        {
            if (p == wxPoint(0, 0))
                fits = false;
        }
        if (fits)
        {
            for (int i = 0; i < images.getCount(); ++i)
                drawImage(gc, images[i], positions[i].x, positions[i].y, images[i].GetWidth() * cardScale,
                          images[i].GetHeight() * cardScale);
            return;
        }
    }

    // The step between cards comes from the first card's width; without a first image the
    // "As" face stands in for it, as on the boards.
    int firstWidth = images[0].IsOk() ? images[0].GetWidth() : getCardImage(cardImages, "As").GetWidth();
    // An invalid bitmap can report a negative width, which would make the cards run to the left.
    if (firstWidth < 0)
        firstWidth = 0;
    wxPoint step(0, 0);
    // Arrangement 0 overlaps the cards and lowers each by 4, 1 overlaps them on one level, and 2
    // sets them side by side and ignores the spacing. A spacing of 0 means a third of the card: 60
    // wide gives a step of 20.
    if (arrangement == 0)
        step = wxPoint(spacing == 0 ? firstWidth / 3 : spacing, 4);
    else if (arrangement == 1)
        step = wxPoint(spacing == 0 ? firstWidth / 3 : spacing, 0);
    else if (arrangement == 2)
        step = wxPoint(firstWidth, 0);

    // The group is the first card in full plus one step for each further card with an image. Two
    // 60x80 cards with a step of (20, 4) make 80x84, so around the centre (200, 100) at scale 1
    // drawing starts at (160, 58).
    double groupWidth = images[0].IsOk() ? images[0].GetWidth() : 0;
    double groupHeight = images[0].IsOk() ? images[0].GetHeight() : 0;
    for (int i = 1; i < images.getCount(); ++i)
    {
        if (images[i].IsOk())
        {
            groupWidth += step.x;
            groupHeight += step.y;
        }
    }

    double x = centre.x - groupWidth * cardScale / 2;
    double y = centre.y - groupHeight * cardScale / 2;
    for (int i = 0; i < images.getCount(); ++i)
    {
        // A card without an image takes no step, which matches how the group size was counted.
        const wxBitmap& image = images[i];
        if (!image.IsOk())
            continue;
        const double w = image.GetWidth() * cardScale;
        const double h = image.GetHeight() * cardScale;
        drawImage(gc, image, x, y, w, h);
        if (recordRegions)
            downCardRegions.add(card_region{
                wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)), false,
                playerIndex});
        x += step.x * cardScale;
        y += step.y * cardScale;
    }
}

// Draws the boards from the last to the first, downwards from the top row. A single board has full
// scale; with two, board 1 is full and board 0 below it half; with more, all are half. More than
// ten boards sets stop, and drawTable then ends the picture before the seats.
void vnPokerTable::drawBoards(wxGraphicsContext* gc, bool& stop)
{
    const int n = boards.getCount();
    if (n > 10)
    {
        logMessage("vnPokerTable (ERROR)", wxString::Format("Too many boards: %d", n));
        stop = true;
        return;
    }
    // The ace gives the card size for places where a card's own image is missing.
    const wxBitmap ace = getCardImage(cardImages, "As");
    const int aceWidth = ace.IsOk() ? ace.GetWidth() : 0;
    const int aceHeight = ace.IsOk() ? ace.GetHeight() : 0;
    const float fullScale = static_cast<float>(boardScale);

    int x = boardPosition.x;
    int y = boardPosition.y;
    // Two boards start half a card and 4 pixels higher, to make room for the second row: a card
    // height of 80 at scale 1 moves them up by 44.
    if (n == 2)
        y -= static_cast<int>(aceHeight * boardScale / 2 + 4);

    int lastWidth = 0;
    int lastHeight = 0;
    for (int b = n - 1; b >= 0; --b)
    {
        float sb = n == 1 ? fullScale : fullScale / 2;
        if (n == 2 && b == 1)
            sb = fullScale;
        const Array<wxString>& board = boards[b];
        // An empty board still takes a row, sized from the last board drawn. If none has been
        // drawn yet the row is just the 4 pixel gap.
        if (board.isEmpty())
        {
            y = static_cast<int>(y + 4 + lastHeight * sb);
            x = static_cast<int>(boardPosition.x + 5 * (lastWidth * sb + 4));
            continue;
        }
        int w = 0, h = 0;
        for (int e = 0; e < board.getCount(); ++e)
        {
            const wxBitmap image = getCardImage(cardImages, board[e]);
            w = image.IsOk() ? image.GetWidth() : 0;
            h = image.IsOk() ? image.GetHeight() : 0;
            if (w == 0)
                w = aceWidth;
            // Centres a reduced board under the width of five full cards. For cards 60 wide at
            // scales 1 and 0.5 the shift is (60 - 30) * 2.5 = 75.
            if (e == 0 && sb != fullScale)
                x += static_cast<int>((fullScale * w - sb * w) * 2.5f);
            drawImage(gc, image, x, y, w * sb, h * sb);
            x = static_cast<int>(static_cast<float>(x) + 4 + w * sb);
        }
        lastWidth = w;
        lastHeight = h;
        y = static_cast<int>(y + 4 + h * sb);
        // The length of this board sets where the next one starts. After three or more cards it is
        // the left edge; after a shorter board it is three card columns further in, which for 60
        // wide cards at half scale is 3 * (30 + 4) = 102.
        const int m = board.getCount() >= 3 ? 5 : 2;
        x = static_cast<int>(boardPosition.x + (5 - m) * (w * sb + 4));
    }
}

// Goes through the seat mapping, finds the layout place for each seat after rotation and draws
// what belongs there. runningSum collects bets less payouts of the players drawn, which drawTable
// needs for the total pot.
void vnPokerTable::drawSeats(wxGraphicsContext* gc, double& runningSum)
{
    const layout_info& layout = getActiveLayout();
    // Read once before the loop: the first region added makes the list non-empty, and a test
    // inside the loop would then leave out the remaining players. While the list has entries,
    // later pictures keep the old regions.
    const bool recordRegions = downCardRegions.isEmpty();
    for (int entry = 0; entry < seatMapping.getCount(); ++entry)
    {
        const int v = seatMapping[entry];
        if (v == 0)
            continue;
        const int j = getRotatedSeat(v);
        // A position the active layout has no seat for is not drawn.
        if (j < 0 || j >= layout.seats.getCount())
            continue;
        const seat_info& seat = layout.seats[j];
        // The index into players, or -1 when nobody sits here. An empty seat shows just the images
        // marked showEmpty, which like imagePositions is indexed in step with the image list in
        // use, active or not.
        int p = -1;
        for (int i = 0; i < players.getCount(); ++i)
        {
            if (players[i].seat == v)
            {
                p = i;
                break;
            }
        }
        const bool active = v == activePlayer;
        const Array<wxBitmap>& images = active ? seat.activeImages : seat.images;
        for (int i = 0; i < images.getCount(); ++i)
        {
            if (p < 0 && !seat.showEmpty[i])
                continue;
            drawImage(gc, images[i], seat.imagePositions[i]);
        }
        if (p < 0)
            continue;
        const table_player& player = players[p];

        if (dealerSeat == v)
            drawImage(gc, seat.dealerImage, seat.dealerPosition);

        wxString name = player.name;
        // An action word takes the place of the stack until advanceTimer or clearPlayerActions
        // removes it.
        const wxString stackText = !player.action.empty() ? player.action : formatChips(player.stack);
        // Names of 16 or more characters become 12 plus three dots. The cut comes before the extra
        // text is appended, so that text is never cut off.
        if (name.length() >= 16)
            name = name.Left(12) + "...";
        if (!player.extra.empty())
        {
            // (0, 0) means the theme has no separate place for the extra text, so it joins the
            // name.
            if (seat.winPercentPosition == wxPoint(0, 0))
                name += " - " + player.extra;
            else
            {
                gc->SetFont(wxFont(namesFont), seat.winPercentColour);
                drawAlignedText(gc, player.extra, seat.winPercentAlign, seat.winPercentPosition.x,
                                seat.winPercentPosition.y);
            }
        }

        wxFont nameFont(namesFont);
        const wxColour nameColour = active ? seat.nameActiveColour : seat.nameColour;
        gc->SetFont(nameFont, nameColour);
        int nameY = seat.namePosition.y;
        if (seat.nameMaxWidth > 0)
        {
            // Takes a point off the font until the name fits and moves the text up by one pixel
            // each time: from size 10 to 8 it ends two pixels higher. The size limit ends the loop
            // at 1 point even if the name is still too wide. The font is a local copy, so the next
            // player starts at full size.
            while (textWidth(gc, name) >= seat.nameMaxWidth && nameFont.GetPointSize() >= 2)
            {
                nameFont.SetPointSize(nameFont.GetPointSize() - 1);
                gc->SetFont(nameFont, nameColour);
                --nameY;
            }
        }
        drawAlignedText(gc, name, seat.nameAlign, seat.namePosition.x, nameY);

        gc->SetFont(stacksFont, active ? seat.stackActiveColour : seat.stackColour);
        drawAlignedText(gc, stackText, seat.stackAlign, seat.stackPosition.x, seat.stackPosition.y);

        // Faces need a first hole card with text and no hideCards, and they win over downCards.
        // The back is shown for downCards or for known cards that are hidden. With neither, no
        // cards are drawn.
        const bool known = player.holeCards.getCount() > 0 && !player.holeCards[0].empty();
        const bool faces = known && !player.hideCards;
        const bool back = !faces && (player.downCards || (player.hideCards && known));
        if (back)
        {
            // Four hole cards have their own back image; any other number uses the one for two.
            const bool four = numHoleCards == 4;
            const wxBitmap& image = four ? seat.downCardsImage4 : seat.downCardsImage2;
            const wxPoint& at = four ? seat.downCardsPosition4 : seat.downCardsPosition2;
            const double downScale = four ? seat.downCardsScale4 : seat.downCardsScale2;
            if (image.IsOk())
            {
                const double w = image.GetWidth() * downScale;
                const double h = image.GetHeight() * downScale;
                drawImage(gc, image, at.x, at.y, w, h);
                if (recordRegions)
                    downCardRegions.add(
                        card_region{wxRect(at.x, at.y, static_cast<int>(w), static_cast<int>(h)), false, p});
            }
        }
        else if (faces)
        {
            // The number of cards held picks the layout values here, not numHoleCards: exactly two
            // use the holdem set, any other count the omaha set.
            if (player.holeCards.getCount() == 2)
                drawCards(gc, seat.holdemCardsArrangement, seat.holdemCardsSpacing, seat.holdemCardsPosition,
                          seat.holdemCardPositions, seat.holdemCardsScale, player.holeCards, p, recordRegions);
            else
                drawCards(gc, seat.omahaCardsArrangement, seat.omahaCardsSpacing, seat.omahaCardsPosition,
                          seat.omahaCardPositions, seat.omahaCardsScale, player.holeCards, p, recordRegions);
        }

        if (player.bet > 0)
        {
            gc->SetFont(sizedCopy(stacksFont, 10), seat.betColour);
            drawChipAmount(gc, player.bet, seat.betPosition, seat.betAlign);
        }
        // A bet of 50 with a payout of 20 adds 30. Seats skipped above do not take part.
        runningSum += player.bet - player.payout.amount;
    }
}

// Draws each pot slot that holds an amount and records where it went in potRects. Slot 0 and slots
// without a seat sit at potPosition, the others towards their seat.
void vnPokerTable::drawPots(wxGraphicsContext* gc)
{
    const layout_info& layout = getActiveLayout();
    const wxBitmap ace = getCardImage(cardImages, "As");
    const int aceWidth = ace.IsOk() ? ace.GetWidth() : 0;
    const wxFont potFont = sizedCopy(stacksFont, 10);
    for (int i = 0; i < 9; ++i)
    {
        if (potAmounts[i] <= 0.0001)
            continue;
        gc->SetFont(potFont, potColour);
        wxPoint anchor = potPosition;
        if (i > 0 && potSeats[i] != 0)
        {
            const int j = getRotatedSeat(potSeats[i]);
            if (j >= 0 && j < layout.seats.getCount())
            {
                // The starting point is the middle of a row of five cards, 2.5 card widths right
                // of the board position. The pot goes two thirds of the way from there to the
                // seat's bet: from x = 300 to a bet at 600 it lands at 500.
                const double ax = static_cast<int>(boardPosition.x + 2.5 * aceWidth);
                const double ay = boardPosition.y;
                const wxPoint& b = layout.seats[j].betPosition;
                anchor = wxPoint(static_cast<int>(ax + (b.x - ax) * 2 / 3), static_cast<int>(ay + (b.y - ay) * 2 / 3));
            }
        }
        drawChipAmount(gc, potAmounts[i], anchor, potAlign);
        // A 40x40 square around the anchor in theme coordinates, not in target pixels. setPot and
        // clearPot empty it again until the next drawing.
        potRects[i] = wxRect(anchor.x - 20, anchor.y - 20, 40, 40);
    }
}

// Paints a whole picture in layers, later ones over earlier ones: static layer, boards, seats,
// rake, pots, texts and watermark. The scaling set here is still on the context when the method
// returns.
void vnPokerTable::drawTable(wxGraphicsContext* gc, const wxSize& size)
{
    // Covers the target first, so that it is plain black rather than undefined when a missing
    // image or font ends the method below.
    gc->SetPen(*wxBLACK_PEN);
    gc->SetBrush(*wxBLACK_BRUSH);
    gc->DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());

    if (!backgroundImage.IsOk() || !tableImage.IsOk() || !GetFont().IsOk() || !namesFont.IsOk() ||
        !stacksFont.IsOk() || !oddsFont.IsOk())
        return;

    // The background and the table image, each in its own size in theme coordinates.
    drawStaticLayer(gc, size);

    const double bw = backgroundImage.GetWidth();
    const double bh = backgroundImage.GetHeight();
    const double s = std::min(size.GetWidth() / bw, size.GetHeight() / bh);
    // From here on everything is in theme coordinates. The static layer has to be drawn before
    // this, or it would be scaled twice.
    gc->Translate((size.GetWidth() - bw * s) / 2, (size.GetHeight() - bh * s) / 2);
    gc->Scale(s, s);

    bool stop = false;
    drawBoards(gc, stop);
    if (stop)
        return;

    // drawSeats has to run before the total pot text, which uses the sum it fills.
    double runningSum = 0.0;
    drawSeats(gc, runningSum);

    if (rake != 0)
    {
        gc->SetFont(oddsFont, potColour);
        drawChipAmount(gc, rake, rakePosition, rakeAlign);
    }

    drawPots(gc);

    if (!oddsText.empty())
    {
        gc->SetFont(oddsFont, oddsColour);
        drawAlignedText(gc, oddsText, oddsAlign, oddsPosition.x, oddsPosition.y);
    }

    if (totalPotFont.IsOk())
    {
        gc->SetFont(totalPotFont, totalPotColour);
        // The pot slots do not contain the current bets, so these are added and payouts taken off:
        // slots of 100 and bets of 20 show 120. This replaces any text setPotOdds stored.
        totalPotText = "Pot: " + formatChips(getPotSums() + runningSum);
        drawAlignedText(gc, totalPotText, totalPotAlign, totalPotPosition.x, totalPotPosition.y);
    }

    if (watermarkImage.IsOk())
        drawImage(gc, watermarkImage, watermarkPosition.x, watermarkPosition.y,
                  watermarkImage.GetWidth() * watermarkScale, watermarkImage.GetHeight() * watermarkScale);

    gc->SetFont(wxNullGraphicsFont);
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(wxNullGraphicsBrush);
}
