/*
 * Supplies a line break that does nothing beyond its construction and a horizontal rule that
 * sizes, recolours and strokes itself under the item's lock.
 */
#include "HudApp/Items/TableItemHudLine.h"

#include <wx/graphics.h>
#include <wx/pen.h>

TableItemHudNewLine::TableItemHudNewLine(uint32_t id)
    : TableItemHud(id, 6, "NewLine", 0)
{
}

TableItemHudNewLine::~TableItemHudNewLine() = default;

TableItemHudHorzLine::TableItemHudHorzLine(uint32_t id, const wxColour& colour, const wxColour& secondColour)
    : TableItemHud(id, 7, "HorzLine", 0), m_colour(colour), m_secondColour(secondColour)
{
}

TableItemHudHorzLine::~TableItemHudHorzLine() = default;

void TableItemHudHorzLine::setAlpha(uint8_t alpha)
{
    auto guard = lockItem();
    m_colour = wxColour(m_colour.Red(), m_colour.Green(), m_colour.Blue(), alpha);
}

wxColour TableItemHudHorzLine::getColour() const
{
    auto guard = lockItem();
    return m_colour;
}

// One unit is only the starting width: draw strokes from 0 to m_size.x, so widening the item after
// this call also lengthens the rule.
void TableItemHudHorzLine::calculate(wxGraphicsContext*, const scale_info&)
{
    auto guard = lockItem();
    m_size = wxSize(1, 1);
}

void TableItemHudHorzLine::draw(wxGraphicsContext* gc, const scale_info&, unsigned)
{
    auto guard = lockItem();
    if (!gc)
        return;
    gc->SetPen(wxPen(m_colour, 1, wxPENSTYLE_SOLID));
    gc->StrokeLine(0, 0, m_size.x, 0);
    // Drops the pen so that later drawing does not inherit this colour.
    gc->SetPen(wxNullPen);
}
