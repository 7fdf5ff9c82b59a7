#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/bmpcbox.h>
#include <wx/odcombo.h>

// The inner, painted combo box of the program's combo boxes: an owner-drawn combo whose
// items carry a bitmap before their text. The closed control paints its current item
// over the whole width, the drop-down button last and on top of it, and never with the
// selection background; items are 4 pixels taller than the plain measure. On GTK the
// toolkit's bitmap combo box is the native one, without owner drawing, so this control
// keeps its item bitmaps itself, in step with the items.
class vnComboBoxPaint : public wxOwnerDrawnComboBox
{
    wxDECLARE_DYNAMIC_CLASS(vnComboBoxPaint);
    wxDECLARE_EVENT_TABLE();

public:
    vnComboBoxPaint() = default;
    vnComboBoxPaint(wxWindow* parent, wxWindowID id, long style, const wxString& name = "bitmapComboBox");

    // Ignored for an index outside the items.
    void SetItemBitmap(unsigned int n, const wxBitmap& bitmap);
    // The null bitmap for an index outside the items or an item without one.
    wxBitmap GetItemBitmap(unsigned int n) const;

    void OnResize() override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

    // The height an item has without the added 4 pixels: the taller of its bitmap and
    // its text.
    wxCoord plainItemHeight(size_t item) const;

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override;
    void DoDeleteOneItem(unsigned int n) override;

private:
    void OnPaintEvent(wxPaintEvent& event);

    std::vector<wxBitmap> m_bitmaps;
};

// Opens the protected item operations of the inner combo box to its owner windows.
class wxComboBoxPublicAccess : public vnComboBoxPaint
{
public:
    using vnComboBoxPaint::vnComboBoxPaint;
    using vnComboBoxPaint::DoGetItemClientData;
    using vnComboBoxPaint::DoInsertItems;
    using vnComboBoxPaint::DoSetItemClientData;
};
using wxBitmapComboBoxPublicAccess = wxComboBoxPublicAccess;

// Registered for creation by name; the toolkit's bitmap combo box unchanged.
class vnBitmapComboBoxPaint : public wxBitmapComboBox
{
    wxDECLARE_DYNAMIC_CLASS(vnBitmapComboBoxPaint);

public:
    vnBitmapComboBoxPaint() = default;
};
