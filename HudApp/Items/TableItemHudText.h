#pragma once

#include <functional>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "Core/BitmapManager.h"
#include "HudApp/Items/TableItemHud.h"

// The item that shows one statistic, label or icon: a line of text in one font, with an
// optional prefix and suffix in colours of their own and an optional background, whose
// inline markup can make it a statistic with its sample size, a coloured text, a hand
// link, or an image with callback and tooltip regions.
//
// Markup blocks start with an opening in capitals and end at the first "}" after it (no
// escape, no nesting):
//   "{TO:times/opportunities}"  last thing of the text: the sample size, shown by mode
//   "{IMG:name|alpha=..|dpi=..|changes=..}"  start of the text: the item is the image,
//       then "{CALLBACK:name:x,y,w,h}", "{TOOLTIP:x,y,w,h:text}" and
//       "{TOOLTIP_IMAGE:x,y,w,h:image}" regions, in the image's own pixels
//   "{HANDNO:data}"  start of the text: a click sends the data (request 13)
//   "{CLR:RRGGBB}"   anywhere: the colour of the text that follows
// Any other block is dropped when drawn.
//
// Measuring goes through one measurer, which tests replace so that sizes are exact
// whatever fonts the system substitutes. The item's size is kept until the next setText or
// a change of the point size, and the extent of each text of a font is kept process-wide,
// since a statistic mostly changes back to a text it showed before.
//
// Threads: setText and the opportunity numbers change on the reader thread, measuring,
// drawing, clicks and tooltips run on the GUI thread; all of them hold the item's lock.
class TableItemHudText : public TableItemHud
{
public:
    struct font_info
    {
        int size = 0; // points at scale 1
        int family = 0;
        int style = 0;
        int weight = 0;
        bool underlined = false;
        wxString faceName;
    };

    // Width and height of a text in a font.
    struct TextExtent
    {
        double width = 0;
        double height = 0;
    };
    using Measurer = std::function<TextExtent(wxGraphicsContext* gc, const wxFont& font, const wxString& text)>;
    // Installs the measurer (an empty function: the graphics context's text extent);
    // returns the one it replaces.
    static Measurer setMeasurer(Measurer measurer);
    // calculate keeps the extent of every text it measured, per font; this forgets them.
    static void clearMeasureCache();
    // Changes whenever kept extents are forgotten (another measurer, a full cache), so
    // that others who keep measures know to measure again.
    static unsigned measureGeneration();
    // The extent through the installed measurer; (0, 0) for a font that is not valid.
    static TextExtent measure(wxGraphicsContext* gc, const wxFont& font, const wxString& text);
    // The measure of a label: a leading block up to its first "}" is not measured.
    static TextExtent measureItemText(wxGraphicsContext* gc, const wxFont& font, const wxString& text);

    // The text of a drawn label: every "{CLR:RRGGBB}" block applied in turn to `colour`
    // (alpha kept) and removed, then every other closed block removed. A colour block
    // without its "}" ends the colour handling and stays.
    static wxString displayText(const wxString& text, wxColour* colour);

    TableItemHudText(uint32_t id, const wxString& name, const wxString& text, const wxColour& colour,
                     const wxColour& backColour, bool drawBackground, const font_info& fontInfo,
                     const wxString& prefix, const wxColour& prefixColour, const wxString& suffix,
                     const wxColour& suffixColour, int alignment, int columnSpan);
    ~TableItemHudText() override;

    void setText(const wxString& text);
    // The item command's form: the times/opportunities mode and the minimum and maximum
    // opportunities, then the text.
    void setTextWithOpportunities(const wxString& text, int mode, int minOpps, int maxOpps);
    void setColor(const wxColour& colour, const wxColour& backColour);
    // The point size at scale 1; measured again at the next calculate.
    void setFontSize(int size);

    wxString getToolTip(const wxPoint& point, wxRect* rect) override;
    void setAlpha(uint8_t alpha) override;
    bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    struct Region
    {
        wxString text; // the callback's name or the tooltip
        wxRect rect;
    };

    // What the markup left, for the layout and for tests.
    wxString getText() const;
    wxString getToSuffix() const;
    wxString getAttention() const;
    wxString getClickData() const;
    BitmapInfo getImage() const;
    std::vector<Region> getCallbacks() const;
    std::vector<Region> getToolTipRegions() const;
    wxFont getFont() const;
    wxColour getColour() const;
    wxColour getBackColour() const;
    bool drawsBackground() const { return m_drawBackground; }
    int getAlignment() const { return m_alignment; }
    int getColumnSpan() const { return m_columnSpan; }

private:
    // setText's work; the caller holds the item's lock.
    void parseText(const wxString& message);
    void parseImageRegions();
    bool parseRegion(const wxString& rest, bool callback, bool imageTip);
    // The measured size of the displayed text at the point size, through the extent cache.
    wxSize extentSize(wxGraphicsContext* gc, int points, const wxString& shown);
    wxBitmap imageBitmap() const;
    wxPoint imagePoint(const wxPoint& point) const;

    wxString m_text;
    wxString m_prefix;
    wxString m_suffix;
    wxString m_toSuffix;
    wxColour m_colour;
    wxColour m_backColour;
    wxColour m_prefixColour;
    wxColour m_suffixColour;
    bool m_drawBackground;
    wxFont m_font;
    int32_t m_alignment;
    int32_t m_columnSpan;
    wxSize m_textSize;
    font_info m_fontInfo;
    int32_t m_toMode = 0;
    int32_t m_maxOpps = 0;
    int32_t m_minOpps = 0;
    wxString m_attention;
    BitmapInfo m_image;
    double m_imageScale = 1.0;
    double m_imageWidth = 0;
    double m_imageHeight = 0;
    wxString m_clickData;
    std::vector<Region> m_callbacks;
    std::vector<Region> m_toolTipRegions;
    // The last text measured, at which point size, and its size.
    wxString m_measuredText;
    int m_measuredPoints = 0;
    unsigned m_measuredGeneration = 0;
    wxSize m_measuredSize;
    // Paints the prefix, text and suffixes (and the background) at the context's origin.
    void drawText(wxGraphicsContext* gc, bool background);

    wxGraphicsBitmap m_picture;
    wxString m_pictureKey;
    wxString m_pendingKey;
    wxGraphicsFont m_drawFont;
    wxFont m_drawFontOf;
    wxColour m_drawFontColour;
};
