#pragma once

#include <wx/odcombo.h>

#include "Core/Array.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// A drop-down list whose items are rows of tab-separated tokens in the report cell
// markup: "{LJUST:80}" and "{RJUST:50}" put the next drawn token in a field of that many
// pixels, "{CLR:RRGGBB}" colours the following texts, "{IMG:/full/path.png}" draws a PNG
// file, and any other token is drawn as text ("{IGNORE}" is dropped). Nothing is cached:
// every draw and measurement reads the item again and loads its images from disk.
// GUI thread only.
class vnReportComboBox : public wxOwnerDrawnComboBox
{
    wxDECLARE_EVENT_TABLE();

public:
    vnReportComboBox(wxWindow* parent, int id, int style);

    // Selects the first item equal to the value, ignoring case; no match changes nothing.
    void SetValue(const wxString& value) override;
    void OnResize() override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    virtual void measureItem(size_t item, int& height, int& width) const;

    // Fills the rectangle with one-pixel lines running from `from` to `to`: horizontal
    // lines top to bottom when vertical, else vertical lines left to right.
    void paintStraightGradientBox(wxDC& dc, const wxRect& rect, const wxColour& from, const wxColour& to,
                                  bool vertical) const;
    // Shortens the text to the longest prefix, at least two characters shorter, that fits
    // the width with the suffix; the suffix alone when none fits. True when changed.
    bool setTxtTruncated(wxDC& dc, wxString& text, const wxString& suffix, int width) const;
    // Widens the control (never narrows it) to the item's width + 24.
    void adjustWidth(size_t item);

    // The tokens of an item string as the drawing reads them.
    static Array<wxString> tokens(const wxString& item);
};

// The hand chooser of the hand details and replayer windows: one item per hand with the
// site icon, the user's hole cards as small card images, the winner and the net amount.
class vnReportComboBoxHands : public vnReportComboBox
{
    wxDECLARE_EVENT_TABLE();

public:
    vnReportComboBoxHands(wxWindow* parent, int id, int style);

    // Items built while set carry no card images; items already present keep theirs.
    void setHideCards(bool hide);
    // Appends the item of a hand; `names` holds display names in the hand's player order.
    void setHand(const HandHistoryDatabase::hand_info& hand, Array<wxString>* names);
    // The item text setHand appends for a hand.
    wxString handItem(const HandHistoryDatabase::hand_info& hand, Array<wxString>* names) const;
    // Makes the control as wide as its widest item, keeping position and height.
    void resize();
    // Left, Right, Home and End move nothing in a list of hands.
    void onChar(wxKeyEvent& event);

private:
    bool m_hideCards = false;
};
