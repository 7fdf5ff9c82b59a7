#pragma once

#include <wx/colour.h>

#include "HudApp/Items/TableItemHud.h"

// The two markers of the group layouts: the line break, invisible and without a size of
// its own, that ends a row; and the one-point horizontal rule that the layouts stretch
// across the group, in its own colour with the group's opacity.
class TableItemHudNewLine : public TableItemHud
{
public:
    explicit TableItemHudNewLine(uint32_t id);
    ~TableItemHudNewLine() override;
};

class TableItemHudHorzLine : public TableItemHud
{
public:
    // The second colour (opaque white from the create command) plays no part in drawing.
    TableItemHudHorzLine(uint32_t id, const wxColour& colour, const wxColour& secondColour);
    ~TableItemHudHorzLine() override;

    void setAlpha(uint8_t alpha) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    wxColour getColour() const;

private:
    wxColour m_colour;
    wxColour m_secondColour;
};
