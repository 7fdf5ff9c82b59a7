#pragma once

#include <functional>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "HudApp/Items/TableItemHud.h"

// The HUD's stat panel: one rounded, coloured box holding the items of one seated
// player's statistics (texts, buttons, notes icons, line breaks and lines), laid out in
// one of three ways:
//   1 normal: items flow left to right with the separator text between neighbours, a
//     line break starts a new line; lines span the group;
//   2 grid: a line break ends a row, every other child fills the next column (a text
//     with a column span fills that many), with alignment and coloured cells;
//   3 custom: packed without gaps or separators, each button row centred.
// Any other layout value lays nothing out. The same class carries the Table Select panel
// ("Table Select Group") and an overlay's global message panel.
//
// The group hands clicks, tooltips and popups to the child under the point (points in
// the group's coordinates, its top-left corner at 0, 0), lowers its opacity while the
// mouse is elsewhere (display flag 4), draws a yellow rim while the panel shows session
// statistics (player flag bit 0), and shows a filter icon 20 points to the right of its
// box (display flag 8, with filter options known when it was made).
//
// Empty child entries (an id whose slot held no item when the group was made) are
// skipped by every layout, by drawing and by every hit test.
//
// Threads: made and changed by item commands on the reader thread, laid out, drawn and
// clicked on the GUI thread; both hold the item's lock.
class TableItemHudGroup : public TableItemHud
{
public:
    enum layout_e
    {
        LAYOUT_NORMAL = 1,
        LAYOUT_GRID = 2,
        LAYOUT_CUSTOM = 3,
    };
    static constexpr uint32_t displayLowerOpacity = 4;
    static constexpr uint32_t displayFilterIcon = 8;
    static constexpr int filterIconWidth = 20;

    // One HUD filter as the main program's filter list names it, with its options.
    struct Filter
    {
        wxString name;
        std::vector<wxString> options;
    };
    // Where groups find the filter list; none installed: no filters are known.
    using FilterSource = std::function<std::vector<Filter>()>;
    static FilterSource setFilterSource(FilterSource source);

    // The group menu (right click, `filterMenu` false) and the filter menu (a click on the
    // filter icon) of a player; none installed, or a null result: no menu opens.
    using MenuFactory = std::function<wxMenu*(WindowUpdaterHud* overlay, TableItemHudGroup* group, bool filterMenu)>;
    static MenuFactory setMenuFactory(MenuFactory factory);

    TableItemHudGroup(uint32_t id, int seat, const wxString& name, int layout, int padding,
                      const wxColour& background, double opacity, const wxString& separator,
                      const wxColour& separatorColour, const List& children, uint32_t displayFlags);
    ~TableItemHudGroup() override;

    wxSize getSize() const override;
    wxString getToolTip(const wxPoint& point, wxRect* rect) override;
    bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag) override;
    bool onDoubleClick(WindowUpdaterHud* overlay, const wxPoint& point) override;
    void onMenu(WindowUpdaterHud* overlay, const wxPoint& point) override;
    List getPopups(const wxPoint& point) override;
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    void onMouseEnter();
    void onMouseLeave();
    void setColor(const wxColour& background);
    void setHandInfo(uint32_t handId, uint32_t index, uint32_t count);
    bool contains(const Pointer& item) const;

    // Item commands 51, 55, 56 and 57.
    void setPlayer(const wxString& player, uint32_t playerFlags);
    void setFilter(int filterIndex, int optionIndex);
    void setFilterLabel(const wxString& label);
    void showFilter(bool shown);
    // The note rating's rim colour (the notes icon); invalid: none.
    void setNoteOutline(const wxColour& colour);
    wxColour getNoteOutline() const;

    int getSeat() const { return m_seat; }
    wxString getPlayer() const;
    uint32_t getPlayerFlags() const;
    int getFilterIndex() const;
    int getFilterOption() const;
    wxString getFilterLabel() const;
    bool isLowered() const;
    uint8_t getContentAlpha() const;
    wxColour getBackground() const;
    wxColour getSeparatorColour() const;
    // A shared copy of the children.
    List getChildren() const;

    struct SeparatorPlacement
    {
        int x = 0;
        int y = 0;
        wxFont font;
    };
    std::vector<SeparatorPlacement> getSeparators() const;
    // Grid cells filled with a text's own background: (rectangle, colour) per child.
    std::vector<std::pair<wxRect, wxColour>> getCells() const;

    static double getLowOpacityAlpha();

private:
    void calculateNormal(wxGraphicsContext* gc, const scale_info& scale);
    void calculateGrid(wxGraphicsContext* gc, const scale_info& scale);
    void calculateCustom(wxGraphicsContext* gc, const scale_info& scale);
    // The separator's width in whole points in that font.
    int separatorWidth(wxGraphicsContext* gc, const wxFont& font);
    // The separator drawn once in the font and colour at the device's resolution.
    const wxGraphicsBitmap& separatorPicture(wxGraphicsContext* gc, const wxFont& font, double device);
    bool filterShows() const { return m_filterAvailable && m_showFilter; }
    bool inFilterIcon(const wxPoint& point) const;
    // The index of the first child whose rectangle holds the point, or -1.
    int childAt(const wxPoint& point, wxRect* rect) const;
    wxString filterToolTip() const;

    int32_t m_seat;
    int32_t m_layout;
    int32_t m_padding;
    double m_opacity;
    uint32_t m_displayFlags;
    uint8_t m_contentAlpha = 255;
    wxColour m_background;
    wxColour m_noteOutline;
    wxString m_separator;
    wxColour m_separatorColour;
    wxString m_player;
    uint32_t m_playerFlags = 0;
    bool m_hovered = false;
    bool m_lowered = false;
    bool m_filterAvailable = false;
    int32_t m_filterIndex = -1;
    int32_t m_filterOption = -1;
    wxString m_filterLabel;
    bool m_showFilter = true;
    List m_items;
    std::vector<wxRect> m_cellRects;
    std::vector<wxColour> m_cellColours;
    std::vector<SeparatorPlacement> m_separators;
    // The separator's width per font, measured once (a layout places it dozens of times),
    // and its picture at the device's resolution.
    std::vector<std::pair<wxFont, int>> m_separatorWidths;
    unsigned m_separatorGeneration = 0;
    wxGraphicsBitmap m_separatorPicture;
    wxString m_separatorKey;
    wxSize m_separatorPictureSize;

    static double sm_lowOpacityAlpha;
};
