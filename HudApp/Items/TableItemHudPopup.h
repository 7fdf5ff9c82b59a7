#pragma once

#include <vector>

#include <wx/font.h>

#include "HudApp/Items/TableItemHud.h"

// What a popup window shows: the popups of a clicked item, one page each (usually a
// group). One page is the popup itself; several get a row of tabs labelled with the
// pages' names above the current page, and a click on a tab switches pages (the window
// then takes the new page's size). Positions are top-left screen coordinates; points
// given to the popup are in its own coordinates.
//
// Threads: GUI thread only (the popup window, and the overlay that makes it).
class TableItemHudPopup : public TableItemHud
{
public:
    TableItemHudPopup(const wxPoint& position, const List& pages);
    ~TableItemHudPopup() override;

    wxString getToolTip(const wxPoint& point, wxRect* rect) override;
    bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    // The window size for the current page.
    wxSize getPopupSize() const;
    const List& getPages() const { return m_pages; }
    int getCurrentPage() const { return m_currentPage; }
    const std::vector<wxRect>& getTabRects() const { return m_tabRects; }
    const std::vector<wxRect>& getContentRects() const { return m_contentRects; }
    int getTabRowWidth() const { return m_tabRowWidth; }

private:
    void drawBackground(wxGraphicsContext* gc, const Pointer& page);
    void drawBtn(wxGraphicsContext* gc, const wxString& label, int x, int y, int width, int height, bool selected);
    wxFont tabFont();

    List m_pages;
    std::vector<wxRect> m_tabRects;
    std::vector<wxRect> m_contentRects;
    int m_currentPage = 0;
    wxFont m_tabFont;
    std::vector<wxSize> m_pageSizes;
    int m_tabRowWidth = 0;
};
