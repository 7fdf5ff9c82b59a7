/*
 * Shows a small grey box inside a group and turns a click on it into a step through the overlay's
 * hands. Measuring picks picture or text from the label and stores the picture or font along with
 * the size. Drawing works from what was stored, so a button must be measured before it is drawn.
 */
#include "HudApp/Items/TableItemHudButton.h"

#include <wx/brush.h>
#include <wx/graphics.h>

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"

namespace
{
const char* const kComponent = "TableItemHudButton";
constexpr int pictureSide = 19;
}

TableItemHudButton::TableItemHudButton(uint32_t id, const wxString& name, const wxString& label)
    : TableItemHud(id, 5, name, FLAG_CLICKABLE), m_label(label)
{
}

TableItemHudButton::~TableItemHudButton() = default;

void TableItemHudButton::setAlpha(uint8_t)
{
}

wxString TableItemHudButton::getLabel() const
{
    auto guard = lockItem();
    return m_label.Clone();
}

void TableItemHudButton::calculate(wxGraphicsContext* gc, const scale_info& scale)
{
    auto guard = lockItem();
    if (m_label.StartsWith("{IMG:"))
    {
        const wxString name = wxGetBetween(m_label, "{IMG:", "}", 0, 0);
        m_picture = BitmapManager::inst().getBitmap(Options::getDataDirectory() + "/Images/Hud/" + name);
        // The side is fixed: neither the frame's scale nor the picture's own size alters it.
        m_size = wxSize(pictureSide, pictureSide);
        return;
    }
    m_font = prv::getSystemFont(scale.font);
    const TableItemHudText::TextExtent extent = TableItemHudText::measureItemText(gc, m_font, m_label);
    // Text is drawn 2 pixels in from the top left, which leaves 4 to its right and 2 below: an
    // extent of 40 by 12 gives a box of 46 by 16.
    m_size = wxSize(static_cast<int>(extent.width) + 6, static_cast<int>(extent.height) + 4);
}

void TableItemHudButton::draw(wxGraphicsContext* gc, const scale_info&, unsigned)
{
    auto guard = lockItem();
    if (!gc)
        return;
    if (m_picture.IsOk())
    {
        gc->SetBrush(*wxGREY_BRUSH);
        gc->DrawRectangle(0, 0, 18, 18);
        gc->SetBrush(*wxLIGHT_GREY_BRUSH);
        gc->DrawRectangle(1, 1, 16, 16);
        gc->DrawBitmap(m_picture, 1, 1, 16, 16);
    }
    else
    {
        gc->SetBrush(*wxGREY_BRUSH);
        gc->DrawRectangle(0, 0, m_size.x, m_size.y);
        gc->SetBrush(*wxLIGHT_GREY_BRUSH);
        gc->DrawRectangle(1, 1, m_size.x - 2, m_size.y - 2);
        if (m_font.IsOk())
        {
            gc->SetFont(m_font, wxColour(16, 16, 16, 255));
            gc->DrawText(prv::withoutLeadingBlock(m_label), 2, 2);
            gc->SetFont(wxNullGraphicsFont);
        }
    }
    gc->SetBrush(wxNullBrush);
}

bool TableItemHudButton::onClick(WindowUpdaterHud* overlay, const wxPoint&, bool)
{
    wxString name;
    {
        // The name is copied in a scope of its own, so this method no longer holds the button's
        // lock when it calls the overlay to change hands.
        auto guard = lockItem();
        name = m_name.Clone();
    }
    logMessage(kComponent, "Clicked: " + name);
    if (!overlay)
        return true;
    if (name == "Okay")
        overlay->selectHand();
    else if (name == "Next")
        overlay->nextHand();
    else if (name == "Prev")
        overlay->prevHand();
    return true;
}
