#pragma once

#include "Core/Json.h"

#include <cstdint>
#include <functional>
#include <mutex>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Hud/Channel/HudCommand.h"
#include "Notes/Notes.h"

class Connection;
class HudCommand;

// The main program's proxies of the HUD items that VelvaneHud4 draws over a poker table:
// statistic texts, groups (a player's panel), card displays, buttons, line breaks,
// lines and the notes editor. A proxy owns the item's id and the last values sent for
// it: constructing one takes an id from the HUD manager's item table and sends the
// create command, each setter sends an item command (most only when the value changed),
// destroying it sends the destroy command and frees the id, which the next proxy reuses.
//
// Item commands are HUD commands of type 5: sub-command (u8), item id (u32), then the
// parameters of the sub-command (44 create, 45 destroy, 46 position, 47 text, 48 popup,
// 49 popup group, 50 popup index, 51 player, 52 tooltip, 53 cards, 54 notes, 55 to 57
// filter). The one request that comes back, 58 (the user dragged the item), reaches
// ipcSetPosition, which stores the position and sends nothing.
//
// Positions are table-window coordinates normalised to -1 .. 1 on each axis (0 is the
// centre); the HUD program centres the item on the point. Colours travel as one u32,
// alpha red green blue from the high byte down, 0 for an invalid colour.
//
// Threads: proxies are made, changed and destroyed on the table controller's thread; the
// HUD manager's thread calls ipcSetPosition and, when a layout is saved, setPosition. The
// two coordinates are therefore guarded together by a small lock of the item. While no
// HUD manager runs the commands go nowhere and the proxies keep their values.

// The font of a text item; family, style and weight are the toolkit's codes (style 93
// italic, weight 700 bold).
struct vnFont
{
    int pointSize = 10;
    int family = 0;
    int style = 0;
    int weight = 0;
    bool underline = false;
    wxString faceName;
};

class TableItem
{
public:
    using Pointer = SmartPointer<TableItem>;
    using List = Array<Pointer>;

    // Item sub-commands and the one item request.
    using sub_e = HudItemSub::sub_e;
    using enum HudItemSub::sub_e;

    virtual ~TableItem();
    TableItem(const TableItem&) = delete;
    TableItem& operator=(const TableItem&) = delete;

    virtual wxString getToolTip(const wxPoint& point);
    virtual List getPopups(const wxPoint& point);
    virtual void addPopup(const Pointer& item);
    virtual void addPopupGroup(const List& items);
    virtual void setPopupIndex(int index);
    virtual wxString getClassName() const;

    uint32_t getId() const { return m_id; }
    const wxString& getName() const { return m_name; }

    wxRealPoint getPosition() const;
    // Sends the position when it differs from the stored one.
    void setPosition(const wxRealPoint& position);
    // The user dragged the item there: stored, nothing sent back.
    void ipcSetPosition(const wxRealPoint& position);

    // Reduces statistic markup to what a tooltip shows and sends it when it changed.
    void setToolTip(const wxString& toolTip);
    void setToolTipFilter(const wxString& filter) { m_toolTipFilter = filter; }
    const wxString& getToolTipFilter() const { return m_toolTipFilter; }

    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int getPopupIndex() const { return m_popupIndex; }

    // The tooltip form of a statistic text (the reduction setToolTip sends).
    static wxString reduceToolTip(const wxString& toolTip);
    // A colour as it travels: 0xAARRGGBB, 0 for an invalid colour.
    static uint32_t colourValue(const wxColour& colour);

protected:
    // Takes the item's id; each class then sends its create command.
    explicit TableItem(const wxString& name);
    // The create command with the class's code, ready for its create parameters.
    HudCommand createCommand(uint8_t code) const;
    // A command of type 5 for this item with the sub-command, ready for parameters.
    HudCommand itemCommand(uint8_t sub) const;
    static void send(const HudCommand& command);
    // Opacity of cards and groups: (100 - translucency) / 100 when translucency is used.
    static double opacity(int translucency);

    uint32_t m_id = 0;
    // The id came from a running HUD manager and goes back to it.
    bool m_registered = false;
    wxString m_name;
    wxString m_toolTip;
    wxString m_toolTipFilter;
    bool m_shown = false;
    bool m_enabled = true;
    Array<List> m_popupGroups;
    int m_popupIndex = -1;

private:
    mutable std::mutex m_positionLock;
    wxRealPoint m_position{-1, -1};
};

class TableItemCards : public TableItem
{
public:
    TableItemCards(const wxRealPoint& position, int translucency, bool board);
    ~TableItemCards() override;
    wxString getClassName() const override;

    bool isBoard() const { return m_board; }
    // The cards, each followed by ","; the caller's net result and three equities.
    void setCards(const Array<wxString>& cards, const wxString& label, double result, double equity1,
                  double equity2, double equity3);

private:
    bool m_board = false;
};

class TableItemText : public TableItem
{
public:
    // How the HUD program shows the counts that a statistic text carries.
    enum times_opps_e
    {
        TIMES_OPPS_NONE = 0,
        TIMES_OPPS_BOTH = 1,
        TIMES_OPPS_TIMES = 2,
        TIMES_OPPS_OPPS = 3,
    };

    // A value in [lower, upper] is shown in the colour.
    struct cond_fmt
    {
        double lower = 0;
        double upper = 0;
        wxColour colour;
    };

    TableItemText(const wxString& name, const wxString& text, const wxColour& foreground, const wxColour& background,
                  bool transparentBackground, const vnFont& font, const wxString& prefix,
                  const wxColour& prefixColour, const wxString& suffix, const wxColour& suffixColour, int alignment,
                  int gridSpan);
    ~TableItemText() override;
    wxString getClassName() const override;

    // Stores a private copy; reaches the HUD program with the next text change.
    void setFormatting(int decimals, times_opps_e mode, int maxOpportunities, int minOpportunities,
                       const Array<cond_fmt>& formats);
    void setText(const wxString& text);
    // The invalid-value text of the general options.
    void clearText();
    // That text without its colour.
    static wxString invalidValueText();
    void setLifetimeToolTip(const wxString& toolTip) { m_lifetimeToolTip = toolTip; }
    void setSessionToolTip(const wxString& toolTip) { m_sessionToolTip = toolTip; }
    // Lifetime and session tooltips with the filter woven in, through setToolTip.
    void updateToolTip();

    const wxString& getText() const { return m_text; }
    int getDecimals() const { return m_decimals; }
    times_opps_e getTimesOpps() const { return m_timesOpps; }
    int getMaxOpportunities() const { return m_maxOpportunities; }
    int getMinOpportunities() const { return m_minOpportunities; }
    const Array<cond_fmt>& getConditionalFormats() const { return m_conditionalFormats; }

private:
    int m_decimals = -1;
    times_opps_e m_timesOpps = TIMES_OPPS_NONE;
    Array<cond_fmt> m_conditionalFormats;
    int m_maxOpportunities = 0;
    int m_minOpportunities = 0;
    wxString m_text;
    wxString m_lifetimeToolTip;
    wxString m_sessionToolTip;
};

class TableItemButton : public TableItem
{
public:
    TableItemButton(const wxString& name, const wxString& caption);
    ~TableItemButton() override;
    wxString getClassName() const override;
};

class TableItemNewLine : public TableItem
{
public:
    TableItemNewLine();
    ~TableItemNewLine() override;
    wxString getClassName() const override;
};

class TableItemHorzLine : public TableItem
{
public:
    TableItemHorzLine(const wxColour& lineColour, const wxColour& secondColour);
    ~TableItemHorzLine() override;
    wxString getClassName() const override;

private:
    wxColour m_lineColour;
    wxColour m_secondColour;
};

class TableItemNoteEditor : public TableItem
{
public:
    TableItemNoteEditor();
    ~TableItemNoteEditor() override;
    wxString getClassName() const override;

    void setNotes(int siteId, const wxString& player, const wxString& coachName, int colourId, const wxString& notes,
                  const Array<AutoNote>& autoNotes, bool buddy, const Array<ApiNote>& apiNotes);

    // ---- the note editor's requests (the HUD manager's thread; no item, no table) ----
    // Writes the player's note into every HUD database; when none stored it, the user is
    // told once, with the player's name and each database's error.
    static void ipcSaveNotes(int siteId, const wxString& player, int colourId, const wxString& note);
    // Marks or unmarks the player as a buddy of the site; his tables show it.
    static void ipcToggleBuddy(int siteId, const wxString& player, bool buddy);
    // Opens the replayer on the hands an add-on app attached to one of its notes.
    static void ipcReplayApiNote(const wxString& app, const wxString& noteId);

    // Where players' notes and buddy marks are kept (the notes and players subsystems).
    // Until the program installs them, a note save fails with an error saying so and a
    // buddy mark changes nothing but the HUD's groups. Each returns the one it replaces.
    using NoteStore = std::function<bool(SmartPointer<Connection>& connection, int siteId, const wxString& player,
                                         int colourId, const wxString& note, wxString& error)>;
    static NoteStore setNoteStore(NoteStore store);
    using BuddyStore = std::function<void(const wxString& player, int siteId, bool buddy)>;
    static BuddyStore setBuddyStore(BuddyStore store);
    // The hands an add-on app attached to one of its notes (its "note_hands" answer, a JSON
    // array), and the replayer that opens on hands (site ids, hand numbers, kinds "Cash",
    // "Tournament" or empty, any tournament among them). The add-on app host and the
    // program start install them; without them nothing is replayed.
    using ApiNoteHands = std::function<bool(const wxString& app, const wxString& noteId, wxJSONValue& result)>;
    static ApiNoteHands setApiNoteHands(ApiNoteHands source);
    using ReplayOpener = std::function<void(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                                            const Array<wxString>& kinds, bool tournament)>;
    static ReplayOpener setReplayOpener(ReplayOpener opener);
};

class TableItemGroup : public TableItem
{
public:
    // Display flag that lowers the opacity until the mouse is over the group.
    static constexpr uint32_t DISPLAY_LOW_OPACITY = 4;

    TableItemGroup(int number, const wxString& name, int type, int padding, int translucency,
                   const wxColour& background, const wxString& separator, const wxColour& separatorColour,
                   const List& items, uint32_t displayFlags);
    ~TableItemGroup() override;
    wxString getClassName() const override;

    // Flags word: bit 31 hero, bit 30 buddy, bit 0 session statistics; sent when the
    // name or the word changed.
    void setPlayer(const wxString& player, bool hero, bool buddy, bool sessionStats);
    void setFilter(int slot, int choice);
    void setFilterLabel(int slot, const wxString& label);
    void showFilter(int slot, bool show);

    int getNumber() const { return m_number; }
    int getType() const { return m_type; }
    const wxString& getPlayer() const { return m_player; }
    uint32_t getPlayerFlags() const { return m_playerFlags; }
    const List& getItems() const { return m_items; }

private:
    int m_number = 0;
    int m_type = 0;
    int m_padding = 0;
    wxColour m_background;
    wxString m_player;
    uint32_t m_playerFlags = 0;
    List m_items;
};
