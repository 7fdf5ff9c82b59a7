#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Gui/HudEditor/vnGroupEditorStatSample.h"
#include "Hud/LayoutManager.h"

// What every item of the group editor holds without drawing: its kind, its own copy of
// its record (deep: the colour ranges are its own) and its selected flag. The editor's
// drawn items derive from it; the line model and its tests work on it alone.
class vnGroupEditorEntry
{
public:
    enum Kind
    {
        KIND_STAT,
        KIND_TEXT,
        KIND_HORZ_LINE,
        KIND_NOTES,
    };

    vnGroupEditorEntry(Kind kind, const wxString& name);
    virtual ~vnGroupEditorEntry() = default;

    Kind getKind() const { return m_kind; }
    bool isHorzLine() const { return m_kind == KIND_HORZ_LINE; }

    const LayoutManager::group_item_info& getRecord() const { return m_record; }
    LayoutManager::group_item_info& record() { return m_record; }
    // Takes a full copy of the record: later edits of either side never reach the other.
    void setRecord(const LayoutManager::group_item_info& record);
    // A full copy of the record, colour ranges included.
    LayoutManager::group_item_info copyRecord() const;

    // Rules of the kind applied after a stored record was copied in: a horizontal line
    // always spans the whole row and is centred.
    virtual void postLoadProcess();
    // Called when the item leaves its line (detached from the layout).
    virtual void reset() {}

    // "Stat: " name, "Text: " text, "Horz Line", "Notes".
    wxString getLabel() const;
    // The part of the label after its first ": ", cut after 12 characters with "...".
    static wxString makeCaption(const wxString& label);

    bool selected = false;
    // Set by the canvas: the left button went down on the item and no drag started yet;
    // another item is dragged over this one, and the side its marker shows.
    // How a statistic shows before any value exists (set when the item is made).
    vnStatSampleClass sample;
    bool pressed = false;
    bool dropHighlight = false;
    int dropSide = 240;

private:
    Kind m_kind;
    LayoutManager::group_item_info m_record;
};

using vnGroupEditorEntryRef = std::shared_ptr<vnGroupEditorEntry>;

// A full copy of a record whose colour-range list is its own.
LayoutManager::group_item_info vnGroupEditorCopyRecord(const LayoutManager::group_item_info& record);
// A full copy of a group whose item list and colour-range lists are its own.
LayoutManager::group_info vnGroupEditorCopyGroup(const LayoutManager::group_info& group);

// The group editor's lines of items and their rules: reading and writing the group's flat
// item list, adding and removing lines and items, the one-step moves, the selection moves
// and drops. Nothing here draws; the editor panel delegates to it and then saves, lays out
// and signals as each operation's answer says. Items are shared references, so an item
// taken out of its line stays alive while a panel still holds it.
class vnGroupEditorLines
{
public:
    struct line_info
    {
        std::vector<vnGroupEditorEntryRef> items;
        int id = 0;
    };

    // Makes the item for a stored or new record (kind, name); the default makes plain
    // entries.
    using Factory = std::function<vnGroupEditorEntryRef(vnGroupEditorEntry::Kind kind, const wxString& name)>;

    // Starts with no line at all; the editor adds its first line.
    explicit vnGroupEditorLines(Factory factory = Factory());

    // Drop sides, the toolkit's direction flags.
    enum
    {
        SIDE_LEFT = 16,
        SIDE_RIGHT = 32,
        SIDE_UP = 64,
        SIDE_DOWN = 128,
        SIDE_ALL = 240,
    };

    std::vector<line_info> lines;
    int lineCounter = 0;
    int currentLine = 0;

    vnGroupEditorEntryRef makeItem(vnGroupEditorEntry::Kind kind, const wxString& name) const;

    // ---- lines ------------------------------------------------------------------------
    // Inserts an empty line after the current one (at the top when currentLine is -1, at
    // the end when no line has that id); answers the new line's id. currentLine stays.
    int addLine();
    // Removes the current line, resetting its items; a fresh line is added when none is
    // left. False when no line has the current id.
    bool deleteLine();
    // Removes every line, last to first; one fresh empty line remains.
    void deleteAllLines();
    int findLineIndex(int id) const;
    line_info* findLine(int id);
    bool isRuleLine(int index) const;
    bool lineHasItems(int index) const;
    // The line index and item index of an item; false when it is in no line.
    bool findItem(const vnGroupEditorEntry* item, int& line, int& index) const;
    std::vector<vnGroupEditorEntryRef> allItems() const;
    int itemCount() const;

    // ---- the flat list ----------------------------------------------------------------
    // Lines separated by "New Line" records, each item's record copied whole.
    Array<LayoutManager::group_item_info> save() const;
    // Rebuilds every line from the list; answers the item that loading selects (the first
    // record when it is a statistic, text or note editor), else null.
    vnGroupEditorEntryRef load(const Array<LayoutManager::group_item_info>& list);
    // Copies the records into the existing items in order. False, changing nothing, when
    // the list does not have the shape save writes for these lines (too few records, or a
    // record of another kind than its item); the caller then loads the list whole.
    bool update(const Array<LayoutManager::group_item_info>& list);

    // ---- adding and removing items ----------------------------------------------------
    // Appends to the current line; false (the item is not kept) when that line is gone.
    bool appendToCurrent(const vnGroupEditorEntryRef& item);
    // A horizontal line on a line of its own next to the current one; answers it.
    vnGroupEditorEntryRef addHorz();
    // Removes the item (or, when null, every selected item) from its line; lines stay.
    // Answers the removed items.
    std::vector<vnGroupEditorEntryRef> removeItems(const vnGroupEditorEntry* item);

    // ---- selection --------------------------------------------------------------------
    // The selection after (de)selecting item alone or within a multiple selection.
    std::vector<vnGroupEditorEntryRef> select(const vnGroupEditorEntry* item, bool selectIt, bool multi);
    std::vector<vnGroupEditorEntryRef> selectAll();
    std::vector<vnGroupEditorEntryRef> selection() const;
    // "Active Item: {label}", "<Multiple Items Selected>" or "<No Selection>".
    static wxString selectionText(const std::vector<vnGroupEditorEntryRef>& selection, bool all = false);

    // ---- moves ------------------------------------------------------------------------
    // False only in the cases that change nothing at all (a horizontal line at the edge
    // it moves towards); otherwise the caller saves, lays out and signals, also when the
    // item is in no line.
    bool moveItemLeft(const vnGroupEditorEntry* item);
    bool moveItemRight(const vnGroupEditorEntry* item);
    bool moveItemUp(const vnGroupEditorEntry* item);
    bool moveItemDown(const vnGroupEditorEntry* item);

    // The neighbour to select alone, or null.
    vnGroupEditorEntryRef itemSelectPrev(const vnGroupEditorEntry* item) const;
    vnGroupEditorEntryRef itemSelectNext(const vnGroupEditorEntry* item) const;
    vnGroupEditorEntryRef itemSelectUp(const vnGroupEditorEntry* item) const;
    vnGroupEditorEntryRef itemSelectDown(const vnGroupEditorEntry* item) const;

    // A drop of dragged on target at side. False when nothing happened (a swap with an
    // item in no line); otherwise the caller lays out, saves and signals.
    bool draggingMoveItem(const vnGroupEditorEntry* dragged, const vnGroupEditorEntry* target, int side);
    bool draggingSwapItems(const vnGroupEditorEntry* first, const vnGroupEditorEntry* second);

    // ---- layout -----------------------------------------------------------------------
    struct cell
    {
        vnGroupEditorEntryRef item; // null for the line's add and delete cells
        int row = 0;
        int column = 0;
        int span = 1;
        int lineId = 0;
    };
    // The widest line, counting spans below 2 as 1; 0 when no line holds an item.
    int gridWidth() const;
    // The items' cells, then per line the add cell (column W) and the delete cell (W + 1).
    std::vector<cell> layoutCells() const;

private:
    vnGroupEditorEntryRef takeOut(const vnGroupEditorEntry* item);
    vnGroupEditorEntryRef refOf(const vnGroupEditorEntry* item) const;
    void swapLines(int a, int b);

    Factory m_factory;
};
