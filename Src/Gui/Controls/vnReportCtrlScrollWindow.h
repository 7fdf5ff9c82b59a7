#pragma once

#include <unordered_map>

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/string.h>

#include "Core/GuiThreadExecutor.h"

class vnReportCtrl;
class wxDC;

// The body of the report grid: paints the shown rows from the grid's offsets and turns
// presses, double clicks, keys, the wheel and scroll-bar events into the grid's
// operations. It keeps no selection of its own. GUI thread only; every handler holds the
// grid's lock.
class vnReportCtrlScrollWindow : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit vnReportCtrlScrollWindow(vnReportCtrl* owner);

    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    // Minus the grid's scroll positions; written by the grid's scroll.
    int m_offsetX = 0;
    int m_offsetY = 0;

    // The row index under a body point (hidden rows take no space), or -1. With
    // `columnsOnly` the row spans only the total column width.
    int hitRow(const wxPoint& point, bool columnsOnly);
    int hitColumn(const wxPoint& point);

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnErase(wxEraseEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseRDown(wxMouseEvent& event);
    virtual void OnMouseDoubleClick(wxMouseEvent& event);
    virtual void OnChar(wxKeyEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnScroll(wxScrollWinEvent& event);
    virtual void OnMouseWheel(wxMouseEvent& event);

private:
    void drawEmptyText(wxDC& dc, int width);
    void drawCell(wxDC& dc, const wxString& text, const wxRect& cell, int align, bool bookmarkFont,
                  int& neededWidth);
    // The width the DC measures for a text in the body font (or the bookmark font).
    int textWidth(wxDC& dc, const wxString& text, bool bookmarkFont);
    void drawText(wxDC& dc, const wxString& text, int x, int y);
    void setTextColour(wxDC& dc, const wxColour& colour);

    vnReportCtrl* m_owner;
    wxString m_tooltip;
    // Text widths by text, in the body font [0] and the bookmark font [1]; both are
    // dropped when a paint finds another font than m_widthsFont.
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> m_textWidths[2];
    wxFont m_widthsFont;
    // The DC's text colour during a paint (invalid: not known).
    wxColour m_textColour;
};

// The one-row strip of column totals under the body, shown while the model has a
// summary and rows. Summary texts show colours and symbols, never images.
class vnReportCtrlSummaryWindow : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit vnReportCtrlSummaryWindow(vnReportCtrl* owner);

    bool AcceptsFocus() const override { return false; }

    int m_offsetX = 0;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnErase(wxEraseEvent& event);
    virtual void OnChar(wxKeyEvent& event);

private:
    vnReportCtrl* m_owner;
};

// The grid's layout on the GUI thread, posted when a worker asks for one. The grid keeps
// at most one pending and withdraws it when it is destroyed.
class vnReportCtrlRecalculator : public GuiThreadExecutor
{
public:
    explicit vnReportCtrlRecalculator(vnReportCtrl* owner)
        : m_owner(owner)
    {
    }
    void execute() override;

private:
    vnReportCtrl* m_owner;
};

// The layout after a paint raised the row height for a tall image: it cannot run inside
// the paint. Kept by the grid like the recalculator.
class ReportRefresher : public GuiThreadExecutor
{
public:
    explicit ReportRefresher(vnReportCtrl* owner)
        : m_owner(owner)
    {
    }
    void execute() override;

private:
    vnReportCtrl* m_owner;
};

// Shared by the painted windows of the grid: the markup of one cell or summary text as
// the painters read it.
namespace vnReportCtrlMarkup
{
// Six hexadecimal digits as a fully opaque colour; unreadable pairs give 0.
wxColour parseColour(const wxString& digits);
// The glyph drawn for "{SYM:...infinite}".
wxString infinitySymbol();
}
