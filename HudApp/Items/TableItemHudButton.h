#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>

#include "HudApp/Items/TableItemHud.h"

// A clickable box inside a group with a text label, or a 16 by 16 picture on a grey
// square when the label is "{IMG:name}" (a picture of the data folder's "Images/Hud/").
// The buttons named "Okay", "Next" and "Prev" (exactly, with case) pick, step forward
// and step back through the Table Select hands of their overlay; every click is taken, so
// a button never opens popups. Buttons keep their colours at any opacity.
//
// Threads: made on the reader thread, measured, drawn and clicked on the GUI thread.
class TableItemHudButton : public TableItemHud
{
public:
    TableItemHudButton(uint32_t id, const wxString& name, const wxString& label);
    ~TableItemHudButton() override;

    void setAlpha(uint8_t alpha) override;
    bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    wxString getLabel() const;

private:
    wxString m_label;
    wxBitmap m_picture;
    wxFont m_font;
};
