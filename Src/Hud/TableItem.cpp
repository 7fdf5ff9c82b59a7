/*
 * Holds the state of HUD elements such as cards, text, buttons, lines and groups, and turns
 * changes to them into commands that the HUD manager executes. The base constructor obtains an id
 * first; the derived constructor then sends a create command with a type code and its own fields,
 * and later commands name the item by that id. A group lists its members by id, so they must exist
 * before it. The setters for position, tooltip, text and player remember the last value and send
 * nothing when it is unchanged. Of this state, only the position is guarded by a mutex.
 */
#include "Hud/TableItem.h"

#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudManager.h"

namespace
{
// Removes every tag that starts with `open` and ends at the next "}", or puts
// `replacement` in its place; stops at the first tag without its end.
void replaceTags(wxString& text, const wxString& open, const wxString& replacement, bool once)
{
    // With "{IMG:" and "(icon)", the text "{IMG:a} x {IMG:b}" becomes "(icon) x (icon)".
    size_t from = 0;
    for (;;)
    {
        const size_t start = text.find(open, from);
        if (start == wxString::npos)
            return;
        const size_t end = text.find('}', start);
        if (end == wxString::npos)
            return;
        text.replace(start, end - start + 1, replacement);
        // The search goes on behind the inserted text, so a replacement that itself contained the
        // opening would not be matched again and the loop always moves forward.
        from = start + replacement.length();
        if (once)
            return;
    }
}

const wchar_t kInfinity[] = L"\u221E";
}

// Only registers the item. The create command is left to the derived constructors, which run after
// this one and so already have the id that the command must carry.
TableItem::TableItem(const wxString& name)
    : m_name(name)
{
    if (HudManager* manager = HudManager::inst())
    {
        m_id = manager->refInc(HudManager::HUD_ITEM, this);
        m_registered = true;
    }
}

TableItem::~TableItem()
{
    // The destroy command goes out before the reference is given up, so the id is still registered
    // to this item while the manager executes it.
    send(itemCommand(SUB_DESTROY));
    // A manager started after this item (or another manager since) does not hold our id.
    if (HudManager* manager = HudManager::inst();
        manager && m_registered && manager->lookup(HudManager::HUD_ITEM, m_id) == this)
        manager->refDec(HudManager::HUD_ITEM, m_id);
}

// Starts the message that a derived constructor completes: command, sub-command, id, type code,
// then the fields of that type. The code tells the reader which fields follow, so the order and
// type of the pushes in each constructor are part of the format and must change together with the
// reader.
HudCommand TableItem::createCommand(uint8_t code) const
{
    HudCommand command = itemCommand(SUB_CREATE);
    command.push(static_cast<unsigned char>(code));
    return command;
}

HudCommand TableItem::itemCommand(uint8_t sub) const
{
    // The casts choose the type that is pushed and thereby the form of the value in the command.
    HudCommand command(HUD_CMD_ITEM);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(m_id));
    return command;
}

void TableItem::send(const HudCommand& command)
{
    // Without a manager the command is dropped, not queued; nothing here repeats it once a manager
    // exists.
    if (HudManager* manager = HudManager::inst())
        manager->execute(command);
}

double TableItem::opacity(int translucency)
{
    // Turns a percentage of translucency into a factor of opacity: 30 gives 0.7 and 0 gives 1.0.
    // With translucency switched off in the options every item is fully opaque, whatever its own
    // setting.
    return HudOptions::useTranslucency() ? (100 - translucency) * 0.01 : 1.0;
}

uint32_t TableItem::colourValue(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0;
    // Packs the colour as 0xAARRGGBB, so opaque red is 0xFFFF0000. An invalid colour gives 0, the
    // same value as fully transparent black; a caller that must tell them apart has to send a flag
    // beside it.
    return (static_cast<uint32_t>(colour.Alpha()) << 24) | (static_cast<uint32_t>(colour.Red()) << 16) |
           (static_cast<uint32_t>(colour.Green()) << 8) | static_cast<uint32_t>(colour.Blue());
}

wxString TableItem::getToolTip(const wxPoint&)
{
    return m_toolTip;
}

TableItem::List TableItem::getPopups(const wxPoint&)
{
    // Index -1 means that no group was chosen: a single group is then returned, but with several
    // the result is empty until setPopupIndex picks one. An index outside the groups also gives an
    // empty list.
    const int groups = m_popupGroups.getCount();
    if (m_popupIndex == -1)
        return groups == 1 ? m_popupGroups[0] : List();
    if (m_popupIndex >= 0 && m_popupIndex < groups)
        return m_popupGroups[m_popupIndex];
    return List();
}

void TableItem::addPopup(const Pointer& item)
{
    // Each popup added here becomes a group of its own, and the index goes back to 0. After two
    // calls there are two groups, and getPopups returns the first one, not the one added last.
    List group;
    group.add(item);
    m_popupGroups.add(group);
    m_popupIndex = 0;
    HudCommand command = itemCommand(SUB_ADD_POPUP);
    command.push(static_cast<unsigned int>(item ? item->getId() : 0));
    send(command);
}

void TableItem::addPopupGroup(const List& items)
{
    // Drops any earlier choice, so getPopups must be told the group by setPopupIndex as soon as
    // there is more than one.
    m_popupIndex = -1;
    m_popupGroups.add(items);
    HudCommand command = itemCommand(SUB_ADD_POPUP_GROUP);
    // The count goes first so that the reader knows how many ids follow; a null item is sent as id
    // 0 and keeps its place.
    command.push(items.getCount());
    for (const Pointer& item : items)
        command.push(static_cast<unsigned int>(item ? item->getId() : 0));
    send(command);
}

void TableItem::setPopupIndex(int index)
{
    // The index is stored unchecked; getPopups does the range test, so it may be set before its
    // group is added.
    m_popupIndex = index;
    HudCommand command = itemCommand(SUB_SET_POPUP_INDEX);
    command.push(index);
    send(command);
}

wxString TableItem::getClassName() const
{
    return "TableItem";
}

wxRealPoint TableItem::getPosition() const
{
    // The copy is made under the lock, so x and y come from the same update.
    std::lock_guard<std::mutex> guard(m_positionLock);
    return m_position;
}

void TableItem::setPosition(const wxRealPoint& position)
{
    {
        // The lock covers only the comparison and the store. It is released before send, so the
        // manager never runs while this mutex is held and may call getPosition or ipcSetPosition
        // without a deadlock.
        std::lock_guard<std::mutex> guard(m_positionLock);
        if (m_position == position)
            return;
        m_position = position;
    }
    HudCommand command = itemCommand(SUB_SET_POSITION);
    command.push(position.x);
    command.push(position.y);
    send(command);
}

void TableItem::ipcSetPosition(const wxRealPoint& position)
{
    // Stores the position without sending a command, for a position that the receiver already has
    // or gets by another command.
    std::lock_guard<std::mutex> guard(m_positionLock);
    m_position = position;
}

wxString TableItem::reduceToolTip(const wxString& toolTip)
{
    // Works on the raw text and must be applied once only: a "{TIMG:" tag leaves as "{IMG:", which
    // a second pass would turn into "(icon)".
    wxString text = toolTip;
    text.Replace("{IGNORE}", "");
    text.Replace("{SYM:infinite}", "infinite");
    replaceTags(text, "{IMG:", "(icon)", false);
    replaceTags(text, "{CLR:", "", false);
    // Only the first hand number tag is removed; later ones stay in the text.
    replaceTags(text, "{HANDNO:", "", true);
    // Must come after the "{IMG:" step. Renamed earlier, these tags would be replaced by "(icon)"
    // with the others instead of being kept as images.
    if (text.Contains("{TIMG:"))
        text.Replace("{TIMG:", "{IMG:");
    return text;
}

void TableItem::setToolTip(const wxString& toolTip)
{
    // The reduced text is what is compared and stored, so tooltips that differ only in removed
    // tags, such as colours, cause no new command.
    const wxString reduced = reduceToolTip(toolTip);
    if (reduced == m_toolTip)
        return;
    m_toolTip = reduced;
    HudCommand command = itemCommand(SUB_SET_TOOLTIP);
    command.push(reduced);
    send(command);
}

// ---- Cards ----------------------------------------------------------------------------

TableItemCards::TableItemCards(const wxRealPoint& position, int translucency, bool board)
    : TableItem("Cards")
    , m_board(board)
{
    // setPosition would send a position command for an item that has not been created yet; the
    // create command below carries the position instead.
    ipcSetPosition(position);
    HudCommand command = createCommand(2);
    command.push(position.x);
    command.push(position.y);
    command.push(opacity(translucency));
    command.push(board);
    send(command);
}

TableItemCards::~TableItemCards() = default;

wxString TableItemCards::getClassName() const
{
    return "TableItemCards";
}

void TableItemCards::setCards(const Array<wxString>& cards, const wxString& label, double result, double equity1,
                              double equity2, double equity3)
{
    // Every card is followed by a comma, the last one too: "Ah" and "Kd" give "Ah,Kd,", and no
    // cards give an empty string. The call is sent each time, even with unchanged cards.
    wxString joined;
    for (const wxString& card : cards)
        joined << card << ",";
    HudCommand command = itemCommand(SUB_SET_CARDS);
    command.push(joined);
    command.push(label);
    command.push(result);
    command.push(equity1);
    command.push(equity2);
    command.push(equity3);
    send(command);
}

// ---- Text -----------------------------------------------------------------------------

TableItemText::TableItemText(const wxString& name, const wxString& text, const wxColour& foreground,
                             const wxColour& background, bool transparentBackground, const vnFont& font,
                             const wxString& prefix, const wxColour& prefixColour, const wxString& suffix,
                             const wxColour& suffixColour, int alignment, int gridSpan)
    : TableItem(name)
{
    // The initial text goes out as given and is not stored in m_text, so a first setText with the
    // same non-empty text still sends a command.
    HudCommand command = createCommand(4);
    command.push(name);
    command.push(text);
    command.push(static_cast<unsigned int>(colourValue(foreground)));
    command.push(static_cast<unsigned int>(colourValue(background)));
    command.push(transparentBackground);
    command.push(font.pointSize);
    command.push(font.family);
    command.push(font.style);
    command.push(font.weight);
    command.push(font.underline);
    command.push(font.faceName);
    command.push(prefix);
    // The flag is true when no prefix colour was given, since the value pushed after it is then 0
    // and could also be a real colour. The suffix below works the same way.
    command.push(!prefixColour.IsOk());
    command.push(static_cast<unsigned int>(colourValue(prefixColour)));
    command.push(suffix);
    command.push(!suffixColour.IsOk());
    command.push(static_cast<unsigned int>(colourValue(suffixColour)));
    command.push(alignment);
    command.push(gridSpan);
    send(command);
}

TableItemText::~TableItemText() = default;

wxString TableItemText::getClassName() const
{
    return "TableItemText";
}

void TableItemText::setFormatting(int decimals, times_opps_e mode, int maxOpportunities, int minOpportunities,
                                  const Array<cond_fmt>& formats)
{
    // Nothing is sent here. The mode and the two limits travel with the next setText that finds a
    // changed text.
    m_decimals = decimals;
    m_timesOpps = mode;
    m_maxOpportunities = maxOpportunities;
    m_minOpportunities = minOpportunities;
    m_conditionalFormats = formats;
    // Detaches the formats from the caller's array, so later changes to that array do not reach
    // this item.
    m_conditionalFormats.makePrivate();
}

void TableItemText::setText(const wxString& text)
{
    wxString shown = text;
    // Replaced before the comparison because m_text holds the text as shown; otherwise a text with
    // this tag would look changed on every call.
    shown.Replace("{SYM:infinite}", kInfinity);
    if (shown == m_text)
        return;
    m_text = shown;
    HudCommand command = itemCommand(SUB_SET_TEXT);
    command.push(shown);
    command.push(static_cast<int>(m_timesOpps));
    command.push(m_minOpportunities);
    command.push(m_maxOpportunities);
    send(command);
}

wxString TableItemText::invalidValueText()
{
    wxString text;
    wxColour colour;
    // The call also delivers a colour, which is not used here.
    GeneralOptions::getInvalidValueText(text, colour);
    return text;
}

void TableItemText::clearText()
{
    // Goes through setText, so clearing an item that already shows the invalid value text sends
    // nothing.
    setText(invalidValueText());
}

void TableItemText::updateToolTip()
{
    wxString toolTip = m_lifetimeToolTip;
    if (!m_sessionToolTip.empty())
        toolTip += m_sessionToolTip;
    // The filter is put in front of the first session heading, whichever part it came from. "VPIP
    // 20" plus "\nThis Session 25" with filter "BTN" becomes "VPIP 20*\n* BTN\nThis Session 25".
    // Without that heading the filter is left out.
    const size_t session = toolTip.find("\nThis Session");
    if (!m_toolTipFilter.empty() && session != wxString::npos)
        toolTip.insert(session, "*\n* " + m_toolTipFilter);
    setToolTip(toolTip);
}

// ---- Button, line break, line, notes editor -----------------------------------------------

TableItemButton::TableItemButton(const wxString& name, const wxString& caption)
    : TableItem(name)
{
    HudCommand command = createCommand(5);
    command.push(name);
    command.push(caption);
    send(command);
}

TableItemButton::~TableItemButton() = default;

wxString TableItemButton::getClassName() const
{
    return "TableItemButton";
}

TableItemNewLine::TableItemNewLine()
    : TableItem("NewLine")
{
    // A line break has no fields, so the create command is complete with its type code.
    send(createCommand(6));
}

TableItemNewLine::~TableItemNewLine() = default;

wxString TableItemNewLine::getClassName() const
{
    return "TableItemNewLine";
}

TableItemHorzLine::TableItemHorzLine(const wxColour& lineColour, const wxColour& secondColour)
    : TableItem("HorzLine")
    , m_lineColour(lineColour)
    , m_secondColour(secondColour)
{
    HudCommand command = createCommand(7);
    command.push(static_cast<unsigned int>(colourValue(lineColour)));
    command.push(static_cast<unsigned int>(colourValue(secondColour)));
    send(command);
}

TableItemHorzLine::~TableItemHorzLine() = default;

wxString TableItemHorzLine::getClassName() const
{
    return "TableItemHorzLine";
}

TableItemNoteEditor::TableItemNoteEditor()
    : TableItem("NoteEditor")
{
    send(createCommand(8));
}

TableItemNoteEditor::~TableItemNoteEditor() = default;

wxString TableItemNoteEditor::getClassName() const
{
    return "TableItemNoteEditor";
}

void TableItemNoteEditor::setNotes(int siteId, const wxString& player, const wxString& coachName, int colourId,
                                   const wxString& notes, const Array<AutoNote>& autoNotes, bool buddy,
                                   const Array<ApiNote>& apiNotes)
{
    // The whole set of notes is sent on every call, with no comparison against the previous one.
    HudCommand command = itemCommand(SUB_SET_NOTES);
    command.push(siteId);
    command.push(player);
    command.push(coachName);
    command.push(colourId);
    command.push(notes);
    command.push(buddy);
    // Both lists have a variable length, so each is preceded by its count. Two automatic notes
    // take 1 + 2 x 3 = 7 values, and the count of the second list comes right after them.
    command.push(autoNotes.getCount());
    for (const AutoNote& note : autoNotes)
    {
        command.push(static_cast<int>(note.category));
        command.push(static_cast<int>(note.times));
        command.push(note.note);
    }
    command.push(apiNotes.getCount());
    for (const ApiNote& note : apiNotes)
    {
        command.push(note.app);
        command.push(note.tabName);
        command.push(note.tabIcon);
        command.push(note.noteId);
        command.push(note.note);
        command.push(note.hasHands);
        command.push(note.tooltip);
        command.push(note.replayerTooltip);
        command.push(note.imagePath);
    }
    send(command);
}

// ---- Group ----------------------------------------------------------------------------

TableItemGroup::TableItemGroup(int number, const wxString& name, int type, int padding, int translucency,
                               const wxColour& background, const wxString& separator,
                               const wxColour& separatorColour, const List& items, uint32_t displayFlags)
    : TableItem(name)
    , m_number(number)
    , m_type(type)
    , m_padding(padding)
    , m_background(background)
    , m_items(items)
{
    // The group's own list: later additions to the caller's list are not its items.
    m_items.makePrivate();
    // Matches opacity(), which returns 1.0 when translucency is off: the flag must not bring low
    // opacity back.
    if (!HudOptions::useTranslucency())
        displayFlags &= ~DISPLAY_LOW_OPACITY;
    HudCommand command = createCommand(10);
    command.push(number);
    command.push(name);
    command.push(type);
    command.push(padding);
    command.push(opacity(translucency));
    command.push(static_cast<unsigned int>(colourValue(background)));
    command.push(separator);
    command.push(static_cast<unsigned int>(colourValue(separatorColour)));
    command.push(static_cast<unsigned int>(displayFlags));
    command.push(m_items.getCount());
    // Members are named by the ids they got when they were constructed. A null member is sent as
    // 0, so the number of ids still agrees with the count before them.
    for (const Pointer& item : m_items)
        command.push(static_cast<unsigned int>(item ? item->getId() : 0));
    send(command);
}

TableItemGroup::~TableItemGroup() = default;

wxString TableItemGroup::getClassName() const
{
    return "TableItemGroup";
}

void TableItemGroup::setPlayer(const wxString& player, bool hero, bool buddy, bool sessionStats)
{
    // Hero is the top bit, buddy the next and session statistics the lowest: a hero with session
    // statistics gives 0x80000001.
    const uint32_t flags = (hero ? 0x80000000u : 0u) | (buddy ? 0x40000000u : 0u) | (sessionStats ? 1u : 0u);
    // Both must match to skip the command, since the same player may switch between lifetime and
    // session statistics.
    if (player == m_player && flags == m_playerFlags)
        return;
    m_player = player;
    m_playerFlags = flags;
    HudCommand command = itemCommand(SUB_SET_PLAYER);
    command.push(player);
    command.push(static_cast<unsigned int>(flags));
    send(command);
}

void TableItemGroup::setFilter(int slot, int choice)
{
    // The choice is not kept in the group, so every call sends a command, even for the same
    // choice; the label and visibility calls below behave alike.
    HudCommand command = itemCommand(SUB_SET_FILTER);
    command.push(slot);
    command.push(choice);
    send(command);
}

void TableItemGroup::setFilterLabel(int slot, const wxString& label)
{
    HudCommand command = itemCommand(SUB_SET_FILTER_LABEL);
    command.push(slot);
    command.push(label);
    send(command);
}

void TableItemGroup::showFilter(int slot, bool show)
{
    HudCommand command = itemCommand(SUB_SHOW_FILTER);
    command.push(slot);
    command.push(show);
    send(command);
}
