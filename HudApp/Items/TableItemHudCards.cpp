/*
 * Turns a card text and a hand result into one translucent picture over the table. New values wait
 * in the pending fields until the next measuring pass, which cuts the card pictures from the deck
 * sheet, builds the background boxes and sets the size. Drawing composes everything off screen at
 * full strength, applies the opacity to the whole and then copies it to the overlay. It depends on
 * the scales and pictures stored by measuring, so measuring has to come first. A board goes the
 * same way without box, result or equities.
 */
#include "HudApp/Items/TableItemHudCards.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "Core/BitmapManager.h"
#include "Core/FileFunctions.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Settings/HudOptions.h"

namespace
{
constexpr int deckKind = 1;
constexpr unsigned char backgroundAlpha = 225;
}

TableItemHudCards::TableItemHudCards(uint32_t id, const wxRealPoint& position, double opacity, bool board)
    : TableItemHud(id, 2, "Cards", FLAG_TOP_LEVEL | FLAG_DRAGGABLE), m_board(board), m_opacity(opacity),
      m_newResults(3, 0.0)
{
    m_position = position;
}

TableItemHudCards::~TableItemHudCards() = default;

void TableItemHudCards::setCards(const wxString& cards, const wxString& currency, double amount, double preflop,
                                 double flop, double turn)
{
    // With the option off all three equities become -1, which takes the clearing branch below.
    // Otherwise fractions become percentages, so 0.45 is stored as 45.
    if (!HudOptions::showEquityPercentages())
        preflop = flop = turn = -1;
    auto guard = lockItem();
    m_newCards = cards;
    m_newCurrency = currency;
    m_newAmount = amount;
    if (preflop >= 0 || flop >= 0 || turn >= 0)
        m_newResults = {preflop * 100, flop * 100, turn * 100};
    else
        m_newResults.clear();
}

// The wider box leaves a column for the equities; without any the narrow one is used. Measuring
// and drawing both ask here, so size and picture agree.
const wxBitmap& TableItemHudCards::chosenBackground() const
{
    return m_results.empty() ? m_background : m_resultsBackground;
}

void TableItemHudCards::calculate(wxGraphicsContext*, const scale_info& scale)
{
    auto guard = lockItem();
    // A non-empty pending text is what marks new values. With none waiting and both scales
    // unchanged, the stored pictures and size still hold and the sheet is not cut again.
    if (m_newCards.empty() && scale.font == m_fontScale && scale.size == m_sizeScale)
        return;
    m_fontScale = scale.font;
    m_sizeScale = scale.size;
    updateCards();
    if (m_board)
    {
        double width = 0;
        for (const wxBitmap& picture : m_pictures)
            width += picture.GetWidth() * m_sizeScale;
        const double height = m_pictures.empty() ? 0 : m_pictures.back().GetHeight() * m_sizeScale;
        m_size = wxSize(static_cast<int>(width), static_cast<int>(height));
        return;
    }
    const wxBitmap& background = chosenBackground();
    m_size = background.IsOk() ? wxSize(static_cast<int>(background.GetWidth() * m_sizeScale),
                                        static_cast<int>(background.GetHeight() * m_sizeScale))
                               : wxSize(0, 0);
}

void TableItemHudCards::updateCards()
{
    if (!m_newCards.empty())
    {
        m_cards = m_newCards;
        m_currency = m_newCurrency;
        m_amount = m_newAmount;
        m_results = m_newResults;
        // Clearing the text marks the values as taken, so later passes can return early. On a
        // change of scale alone this block is skipped and the pictures are cut again from the
        // cards already held.
        m_newCards.clear();
    }
    m_pictures.clear();
    const wxBitmap sheet = BitmapManager::inst().getBitmap(wxThemeFile("Deck/cards-4.png", deckKind));
    const int cardWidth = sheet.IsOk() ? sheet.GetWidth() / 13 : 0;
    const int cardHeight = sheet.IsOk() ? sheet.GetHeight() / 4 : 0;
    for (const wxString& piece : wxTokenize(m_cards, ",", false))
    {
        const int rank = Hand::getRank(piece);
        const int suit = Hand::getSuit(piece);
        if (rank < 0 || rank > 12 || suit < 0 || suit > 3 || cardWidth <= 0 || cardHeight <= 0)
            continue;
        // The rank picks the column and the suit the row. With cells of 60 by 80, rank 11 and suit
        // 3 give the cell at (660, 240).
        m_pictures.push_back(sheet.GetSubBitmap(wxRect(rank * cardWidth, suit * cardHeight, cardWidth, cardHeight)));
    }
    if (!m_board && !m_resultsBackground.IsOk())
    {
        const int n = static_cast<int>(m_pictures.size());
        // Sizes here are unscaled; the size scale is applied when measuring and drawing. Two cards
        // of 60 by 80 give boxes of 170 by 110 and 130 by 110: 5 pixels of margin on both sides,
        // 20 below the cards beyond the top margin and its match for the result, and 40 more in
        // width for equities.
        m_resultsBackground = prvCreateResultsBackground(wxSize(n * cardWidth + 50, cardHeight + 30));
        m_background = prvCreateResultsBackground(wxSize(n * cardWidth + 10, cardHeight + 30));
    }
}

// Paints the box over a magenta ground, then gives every pixel that is still exactly magenta an
// alpha of 0 and the others 225. That leaves the corners outside the rounding clear. An empty size
// or a failed bitmap yields the null bitmap, so callers test IsOk.
wxBitmap TableItemHudCards::prvCreateResultsBackground(const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0)
        return wxNullBitmap;
    wxBitmap bitmap(size.x, size.y, wxBITMAP_SCREEN_DEPTH);
    if (!bitmap.IsOk())
        return wxNullBitmap;
    {
        wxMemoryDC dc(bitmap);
        const wxColour key(255, 0, 255);
        dc.SetPen(wxPen(key));
        dc.SetBrush(wxBrush(key));
        dc.DrawRectangle(0, 0, size.x + 1, size.y + 1);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRoundedRectangle(0, 0, size.x, size.y, 5);
        // The bitmap has to leave the DC before it is converted to an image.
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    // Without an alpha channel GetAlpha returns null, and the loop below would write through it.
    if (!image.HasAlpha())
        image.InitAlpha();
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const size_t pixels = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    for (size_t i = 0; i < pixels; ++i)
    {
        const bool isKey = rgb[3 * i] == 255 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 255;
        alpha[i] = isKey ? 0 : backgroundAlpha;
    }
    return wxBitmap(image);
}

wxString TableItemHudCards::resultText(double amount, const wxString& currency)
{
    wxString text = wxFormatMoney(amount, 2, true, currency);
    // Whole amounts lose their decimals: 12.00 is shown as 12, while 12.50 stays as it is.
    if (text.EndsWith(".00"))
        text.RemoveLast(3);
    return text;
}

std::vector<wxString> TableItemHudCards::equityLines(const std::vector<double>& results)
{
    std::vector<wxString> lines;
    if (results.size() < 3)
        return lines;
    const char* const labels[] = {"P: %.0f%%", "F: %.0f%%", "T: %.0f%%"};
    for (size_t i = 0; i < 3; ++i)
        lines.push_back(wxString::Format(labels[i], results[i]));
    return lines;
}

void TableItemHudCards::draw(wxGraphicsContext* gc, const scale_info&, unsigned)
{
    auto guard = lockItem();
    if (!gc || m_size.x <= 0 || m_size.y <= 0)
        return;
    const double s = m_sizeScale;
    wxBitmap painting(m_size.x, m_size.y, 24);
    if (!painting.IsOk())
        return;
    {
        wxMemoryDC dc(painting);
        wxGraphicsContext* paint = wxGraphicsContext::Create(dc);
        if (paint)
        {
            const wxBitmap& background = chosenBackground();
            if (!m_board && background.IsOk())
                paint->DrawBitmap(background, 0, 0, background.GetWidth() * s, background.GetHeight() * s);
            double x = m_board ? 0 : 5 * s;
            const double y = x;
            double lastWidth = 0, lastHeight = 0;
            for (const wxBitmap& picture : m_pictures)
            {
                if (!picture.IsOk())
                    continue;
                lastWidth = picture.GetWidth() * s;
                lastHeight = picture.GetHeight() * s;
                paint->DrawBitmap(picture, x, y, lastWidth, lastHeight);
                x += lastWidth;
            }
            if (!m_board)
                drawResults(paint, lastWidth, lastHeight);
            // The graphics context goes before the bitmap is deselected, since it still draws into
            // that DC.
            delete paint;
        }
        dc.SelectObject(wxNullBitmap);
    }
    wxBitmap translucent(m_size.x, m_size.y, 32);
    if (!translucent.IsOk())
        return;
    translucent.UseAlpha();
    {
        wxMemoryDC dc(translucent);
        wxGraphicsContext* mix = wxGraphicsContext::Create(dc);
        if (mix)
        {
            const unsigned char alpha = static_cast<unsigned char>(static_cast<int>(m_opacity * 255));
            // The first fill sets the target's alpha, 204 for an opacity of 0.8. The IN mode then
            // keeps the painting's colours but multiplies them by that alpha, so cards, box and
            // text fade together.
            mix->SetCompositionMode(wxCOMPOSITION_SOURCE);
            mix->SetBrush(wxBrush(wxColour(0, 0, 0, alpha)));
            mix->SetPen(*wxTRANSPARENT_PEN);
            mix->DrawRectangle(0, 0, m_size.x, m_size.y);
            mix->SetCompositionMode(wxCOMPOSITION_IN);
            mix->DrawBitmap(painting, 0, 0, m_size.x, m_size.y);
            delete mix;
        }
        dc.SelectObject(wxNullBitmap);
    }
    if (m_board || !m_results.empty() || !m_background.IsOk())
        gc->DrawBitmap(translucent, 0, 0, m_size.x, m_size.y);
    else
        gc->DrawBitmap(translucent, (m_size.x - m_background.GetWidth()) * 0.5,
                       (m_size.y - m_background.GetHeight()) * 0.5, m_size.x, m_size.y);
}

void TableItemHudCards::drawResults(wxGraphicsContext* gc, double w, double h)
{
    const double s = m_sizeScale;
    const double n = static_cast<double>(m_pictures.size());
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const int points = static_cast<int>(10 * m_fontScale);
    font.SetPointSize(points < 1 ? 1 : points);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    const wxString text = resultText(m_amount, m_currency);
    if (!text.empty())
    {
        const wxColour colour = m_amount > 0 ? wxColour(0, 215, 20, 255)
                                             : (m_amount < 0 ? wxColour(255, 45, 0, 255) : wxColour(255, 255, 255, 255));
        gc->SetFont(font, colour);
        const double tw = TableItemHudText::measure(gc, font, text).width;
        // The result is centred in the narrow box's width even when the wide box is shown, which
        // keeps it under the cards. Two cards of 60 and a text of 40 at scale 1 start it at (120 +
        // 10 - 40) / 2 = 45.
        gc->DrawText(text, (w * n + 10 * s - tw) * 0.5, h + 10 * s);
    }
    const std::vector<wxString> lines = equityLines(m_results);
    if (!lines.empty())
        gc->SetFont(font, wxColour(255, 255, 255, 255));
    // Lines start just right of the cards, at heights 7, 25 and 43 for scale 1.
    for (size_t i = 0; i < lines.size(); ++i)
        gc->DrawText(lines[i], n * w + 10 * s, 7 * s + 18 * s * static_cast<double>(i));
    gc->SetFont(wxNullGraphicsFont);
}
