/*
 * Holds the items of a HUD group as an ordered list of lines and turns that structure into the
 * flat record list of the layout and back. In the flat list the lines are parted by special "New
 * Line" records, which load consumes and save writes again. Edits, moves and drags find an item by
 * its address through findItem, then shift shared references between lines, so positions found
 * before a change must be looked up again after it. Lines are named by id; currentLine decides
 * where addLine puts a new one, which is why several methods set it just before adding or deleting
 * a line.
 */
#include "Gui/HudEditor/vnGroupEditorLines.h"

#include <algorithm>

namespace
{
// These names are matched against stored records on load and written back on save, so changing one
// makes existing layouts load differently.
const wxString NEW_LINE = "New Line";
const wxString HORZ_LINE = "Horizontal Line";
const wxString NOTE_EDITOR = "Note Editor";
const int ALIGN_CENTRE = 2304;

LayoutManager::group_item_info newLineRecord()
{
    LayoutManager::group_item_info record;
    record.name = NEW_LINE;
    record.type = LayoutManager::ITEM_SPECIAL;
    return record;
}

bool isNewLine(const LayoutManager::group_item_info& record)
{
    // Type and name must both match, so a text item whose text happens to be "New Line" is not
    // taken for a separator.
    return record.type == LayoutManager::ITEM_SPECIAL && record.name == NEW_LINE;
}

// The kind a stored record loads as; false for records the editor skips.
bool kindOfRecord(const LayoutManager::group_item_info& record, vnGroupEditorEntry::Kind& kind)
{
    // A "New Line" record also yields false, so a caller that cares about separators has to test
    // for them before asking for the kind.
    switch (record.type)
    {
    case LayoutManager::ITEM_STAT:
        kind = vnGroupEditorEntry::KIND_STAT;
        return true;
    case LayoutManager::ITEM_TEXT:
        kind = vnGroupEditorEntry::KIND_TEXT;
        return true;
    case LayoutManager::ITEM_SPECIAL:
        if (record.name == HORZ_LINE)
        {
            kind = vnGroupEditorEntry::KIND_HORZ_LINE;
            return true;
        }
        if (record.name == NOTE_EDITOR)
        {
            kind = vnGroupEditorEntry::KIND_NOTES;
            return true;
        }
        return false;
    default:
        return false;
    }
}

int spanOf(const vnGroupEditorEntryRef& item)
{
    // Spans below 1, including the -1 of a horizontal line, count as one column when widths are
    // added up.
    int span = item->getRecord().gridSpan;
    return span < 1 ? 1 : span;
}
} // namespace

// ---- records ------------------------------------------------------------------------

LayoutManager::group_item_info vnGroupEditorCopyRecord(const LayoutManager::group_item_info& record)
{
    // A plain assignment is not enough here: condFormat also goes through makePrivate. Copy
    // records through this function rather than by assignment.
    LayoutManager::group_item_info copy = record;
    copy.condFormat.makePrivate();
    return copy;
}

LayoutManager::group_info vnGroupEditorCopyGroup(const LayoutManager::group_info& group)
{
    LayoutManager::group_info copy = group;
    // The assignment above has already copied the items, so the array is replaced by a fresh one
    // first; otherwise the loop would append each item a second time.
    copy.items = Array<LayoutManager::group_item_info>();
    for (const LayoutManager::group_item_info& item : group.items)
        copy.items.add(vnGroupEditorCopyRecord(item));
    return copy;
}

vnGroupEditorEntry::vnGroupEditorEntry(Kind kind, const wxString& name)
    : m_kind(kind)
{
    switch (kind)
    {
    case KIND_STAT:
        m_record.name = name;
        m_record.type = LayoutManager::ITEM_STAT;
        break;
    case KIND_TEXT:
        // The marker is five characters long, so "_TXT:Pot" becomes "Pot"; a name without it is
        // taken as it is.
        m_record.name = name.StartsWith("_TXT:") ? name.Mid(5) : name;
        m_record.type = LayoutManager::ITEM_TEXT;
        break;
    case KIND_HORZ_LINE:
        m_record.name = HORZ_LINE;
        m_record.type = LayoutManager::ITEM_SPECIAL;
        // A span of -1 makes an item that is alone on its line fill the whole grid width in
        // layoutCells.
        m_record.gridSpan = -1;
        break;
    case KIND_NOTES:
        m_record.name = NOTE_EDITOR;
        m_record.type = LayoutManager::ITEM_SPECIAL;
        break;
    }
}

void vnGroupEditorEntry::setRecord(const LayoutManager::group_item_info& record)
{
    m_record = vnGroupEditorCopyRecord(record);
}

LayoutManager::group_item_info vnGroupEditorEntry::copyRecord() const
{
    return vnGroupEditorCopyRecord(m_record);
}

// Call this after setRecord, which replaces the whole record: a horizontal line gets its
// full-width span and centred alignment back whatever was stored. Other kinds are left as loaded.
void vnGroupEditorEntry::postLoadProcess()
{
    if (m_kind == KIND_HORZ_LINE)
    {
        m_record.gridSpan = -1;
        m_record.align = ALIGN_CENTRE;
    }
}

wxString vnGroupEditorEntry::getLabel() const
{
    switch (m_kind)
    {
    case KIND_STAT:
        return "Stat: " + m_record.name;
    case KIND_TEXT:
    {
        wxString text = m_record.name;
        // A record set through setRecord may still carry the marker that the constructor strips,
        // so it is taken out again for display.
        text.Replace("_TXT:", wxString());
        return "Text: " + text;
    }
    case KIND_HORZ_LINE:
        return "Horz Line";
    case KIND_NOTES:
        return "Notes";
    }
    return wxString();
}

wxString vnGroupEditorEntry::makeCaption(const wxString& label)
{
    wxString text = label;
    int colon = label.Find(": ");
    // Cuts the kind prefix: in "Stat: VPIP" the colon is at 4 and the caption starts at 6. The
    // length test keeps a label such as "Text: " whole, since cutting it would leave an empty
    // caption.
    if (colon != wxNOT_FOUND && static_cast<size_t>(colon) + 2 < label.length())
        text = label.Mid(colon + 2);
    // Longer captions keep their first 12 characters, so "Hello there world" is shown as "Hello
    // there ...", while one of exactly 12 stays unchanged.
    if (text.length() > 12)
        return text.Left(12) + "...";
    return text;
}

// ---- lines --------------------------------------------------------------------------

vnGroupEditorLines::vnGroupEditorLines(Factory factory)
    : m_factory(std::move(factory))
{
}

vnGroupEditorEntryRef vnGroupEditorLines::makeItem(vnGroupEditorEntry::Kind kind, const wxString& name) const
{
    // A factory, when given, decides which object stands for an item, so new items should be made
    // through this method rather than constructed directly.
    if (m_factory)
        return m_factory(kind, name);
    return std::make_shared<vnGroupEditorEntry>(kind, name);
}

// Inserts an empty line after the current one and returns its id without making it current. With
// currentLine at -1 the line goes to the front, and with an id that matches no line it goes to the
// end. Inserting can move the stored lines in memory, so pointers and references into them must be
// fetched again.
int vnGroupEditorLines::addLine()
{
    line_info line;
    line.id = ++lineCounter;
    int k = findLineIndex(currentLine);
    if (k >= 0)
        lines.insert(lines.begin() + k + 1, line);
    else if (currentLine == -1)
        lines.insert(lines.begin(), line);
    else
        lines.push_back(line);
    return line.id;
}

// Removes the current line with its items, or returns false when currentLine matches none. An
// empty list is refilled with one blank line. currentLine keeps the id of the deleted line, so a
// following addLine appends at the end unless the caller sets it again.
bool vnGroupEditorLines::deleteLine()
{
    int k = findLineIndex(currentLine);
    if (k < 0)
        return false;
    for (const vnGroupEditorEntryRef& item : lines[k].items)
        item->reset();
    lines.erase(lines.begin() + k);
    if (lines.empty())
        addLine();
    return true;
}

void vnGroupEditorLines::deleteAllLines()
{
    // Runs from the end so that the indexes still to visit stay valid. Deleting the last remaining
    // line makes a blank one, which the loop no longer reaches, so one empty line is left.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
    {
        currentLine = lines[i].id;
        deleteLine();
    }
    if (lines.empty())
        addLine();
}

int vnGroupEditorLines::findLineIndex(int id) const
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].id == id)
            return static_cast<int>(i);
    return -1;
}

vnGroupEditorLines::line_info* vnGroupEditorLines::findLine(int id)
{
    int k = findLineIndex(id);
    return k < 0 ? nullptr : &lines[k];
}

bool vnGroupEditorLines::isRuleLine(int index) const
{
    // A horizontal line counts as a rule only while it is alone; after a swap it can share a line,
    // which is then treated as an ordinary one. The index must be valid, as it is not checked.
    return lines[index].items.size() == 1 && lines[index].items[0]->isHorzLine();
}

bool vnGroupEditorLines::lineHasItems(int index) const
{
    return !lines[index].items.empty();
}

// Compares addresses only and does not dereference the pointer. On false, line and index keep the
// values the caller gave them.
bool vnGroupEditorLines::findItem(const vnGroupEditorEntry* item, int& line, int& index) const
{
    if (!item)
        return false;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines[i].items.size(); ++j)
            if (lines[i].items[j].get() == item)
            {
                line = static_cast<int>(i);
                index = static_cast<int>(j);
                return true;
            }
    return false;
}

std::vector<vnGroupEditorEntryRef> vnGroupEditorLines::allItems() const
{
    std::vector<vnGroupEditorEntryRef> out;
    for (const line_info& line : lines)
        out.insert(out.end(), line.items.begin(), line.items.end());
    return out;
}

int vnGroupEditorLines::itemCount() const
{
    int count = 0;
    for (const line_info& line : lines)
        count += static_cast<int>(line.items.size());
    return count;
}

vnGroupEditorEntryRef vnGroupEditorLines::refOf(const vnGroupEditorEntry* item) const
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return nullptr;
    return lines[i].items[j];
}

vnGroupEditorEntryRef vnGroupEditorLines::takeOut(const vnGroupEditorEntry* item)
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return nullptr;
    // The reference is copied before the erase so that the item outlives its place in the line.
    // The line stays even if this empties it.
    vnGroupEditorEntryRef ref = lines[i].items[j];
    lines[i].items.erase(lines[i].items.begin() + j);
    return ref;
}

void vnGroupEditorLines::swapLines(int a, int b)
{
    std::swap(lines[a], lines[b]);
}

// ---- the flat list ------------------------------------------------------------------

Array<LayoutManager::group_item_info> vnGroupEditorLines::save() const
{
    Array<LayoutManager::group_item_info> list;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Separators stand between lines, not after them, so n lines give n - 1 of them. Lines [A,
        // B], [], [C] become A, B, New Line, New Line, C, which keeps the blank line.
        if (i > 0)
            list.add(newLineRecord());
        for (const vnGroupEditorEntryRef& item : lines[i].items)
            list.add(item->copyRecord());
    }
    return list;
}

vnGroupEditorEntryRef vnGroupEditorLines::load(const Array<LayoutManager::group_item_info>& list)
{
    // Replaces the whole content. It returns the item made from the first record, or null when
    // that record is a separator, a horizontal line or one that is skipped.
    deleteAllLines();
    // Index of the line being filled. It must advance with each addLine, which appends here
    // because currentLine still holds the id of a deleted line.
    size_t j = 0;
    vnGroupEditorEntryRef selected;
    int count = list.getCount();
    for (int k = 0; k < count; ++k)
    {
        const LayoutManager::group_item_info& record = list[k];
        if (isNewLine(record))
        {
            addLine();
            ++j;
            continue;
        }
        vnGroupEditorEntry::Kind kind;
        if (!kindOfRecord(record, kind))
            continue;
        if (kind == vnGroupEditorEntry::KIND_HORZ_LINE)
        {
            // A horizontal line needs a line of its own, so one is opened when the present line
            // already has items: A, Horizontal Line, B without separators loads as three lines.
            if (!lines[j].items.empty())
            {
                addLine();
                ++j;
            }
            vnGroupEditorEntryRef item = makeItem(kind, record.name);
            item->setRecord(record);
            item->postLoadProcess();
            lines[j].items.push_back(item);
            // Opens the line after the rule unless a separator is about to do so; without this
            // test a saved rule would gain a blank line on each load. A rule at the end of the
            // list is followed by an empty line. The first half of the test also keeps k + 1
            // inside the list.
            if (k == count - 1 || list[k + 1].name != NEW_LINE)
            {
                addLine();
                ++j;
            }
            continue;
        }
        vnGroupEditorEntryRef item = makeItem(kind, record.name);
        // The order matters: setRecord overwrites the span and alignment that postLoadProcess puts
        // right.
        item->setRecord(record);
        item->postLoadProcess();
        lines[j].items.push_back(item);
        if (k == 0)
            selected = item;
    }
    return selected;
}

bool vnGroupEditorLines::update(const Array<LayoutManager::group_item_info>& list)
{
    // First check the shape, then copy: a list that does not fit changes nothing.
    int count = list.getCount();
    std::vector<std::pair<vnGroupEditorEntryRef, int>> plan;
    int k = 0;
    for (const line_info& line : lines)
    {
        for (const vnGroupEditorEntryRef& item : line.items)
        {
            vnGroupEditorEntry::Kind kind;
            // Items are matched in order by kind, not by name, so a record may rename an item, but
            // a missing record or another kind rejects the list.
            if (k >= count || !kindOfRecord(list[k], kind) || kind != item->getKind())
                return false;
            plan.emplace_back(item, k);
            ++k;
        }
        // Takes a whole run of separators at once. For lines [A], [], [B] and the list A, New
        // Line, New Line, B, both are skipped after A, the blank line matches nothing, and B is
        // found at index 3.
        while (k < count && list[k].name == NEW_LINE)
            ++k;
    }
    // Existing item objects are kept and only their records change, so references held elsewhere
    // remain valid.
    for (const auto& step : plan)
    {
        step.first->setRecord(list[step.second]);
        step.first->postLoadProcess();
    }
    return true;
}

// ---- adding and removing items --------------------------------------------------------

bool vnGroupEditorLines::appendToCurrent(const vnGroupEditorEntryRef& item)
{
    // Refuses a null item and a currentLine that matches no line, as it does when it is -1.
    line_info* line = findLine(currentLine);
    if (!line || !item)
        return false;
    line->items.push_back(item);
    return true;
}

vnGroupEditorEntryRef vnGroupEditorLines::addHorz()
{
    // Finds an empty line for the rule: a new first line when currentLine is -1, the current line
    // if it is empty, else a new line below it. The line used becomes current. An id that matches
    // no line gives null.
    if (currentLine == -1)
        currentLine = addLine();
    line_info* line = findLine(currentLine);
    if (line && !line->items.empty())
    {
        currentLine = addLine();
        // The line is looked up again because addLine may have moved the stored lines, and the new
        // one is now wanted.
        line = findLine(currentLine);
    }
    if (!line)
        return nullptr;
    vnGroupEditorEntryRef item = makeItem(vnGroupEditorEntry::KIND_HORZ_LINE, HORZ_LINE);
    line->items.push_back(item);
    return item;
}

std::vector<vnGroupEditorEntryRef> vnGroupEditorLines::removeItems(const vnGroupEditorEntry* item)
{
    std::vector<vnGroupEditorEntryRef> removed;
    // A given item is removed alone, whatever is selected; null removes the selected items
    // instead. Lines emptied this way stay, and the returned references keep the removed items
    // alive for the caller.
    if (item)
    {
        vnGroupEditorEntryRef ref = takeOut(item);
        if (ref)
        {
            ref->reset();
            removed.push_back(ref);
        }
        return removed;
    }
    for (line_info& line : lines)
    {
        std::vector<vnGroupEditorEntryRef> kept;
        for (const vnGroupEditorEntryRef& each : line.items)
        {
            // The flag is read before reset is called, and the reference is kept in the returned
            // list.
            if (each->selected)
            {
                each->reset();
                removed.push_back(each);
            }
            else
                kept.push_back(each);
        }
        line.items = kept;
    }
    return removed;
}

// ---- selection ----------------------------------------------------------------------

std::vector<vnGroupEditorEntryRef> vnGroupEditorLines::select(const vnGroupEditorEntry* item, bool selectIt, bool multi)
{
    // Returns the resulting selection with the item just selected at the end, because the
    // properties panel shows the last one. Without multi the other items are deselected; with
    // selectIt false as well, nothing remains selected.
    std::vector<vnGroupEditorEntryRef> out;
    vnGroupEditorEntryRef ref = refOf(item);
    if (!multi)
    {
        for (const line_info& line : lines)
            for (const vnGroupEditorEntryRef& each : line.items)
                each->selected = selectIt && each.get() == item;
        if (selectIt && ref)
            out.push_back(ref);
        return out;
    }
    if (ref)
        ref->selected = selectIt;
    // The item is left out here and added last, even if it comes first in the lines: with C
    // selected, adding A gives C, A. selection() would give A, C.
    for (const line_info& line : lines)
        for (const vnGroupEditorEntryRef& each : line.items)
            if (each.get() != item && each->selected)
                out.push_back(each);
    if (selectIt && ref)
        out.push_back(ref);
    return out;
}

std::vector<vnGroupEditorEntryRef> vnGroupEditorLines::selectAll()
{
    std::vector<vnGroupEditorEntryRef> out = allItems();
    for (const vnGroupEditorEntryRef& item : out)
        item->selected = true;
    return out;
}

std::vector<vnGroupEditorEntryRef> vnGroupEditorLines::selection() const
{
    std::vector<vnGroupEditorEntryRef> out;
    for (const line_info& line : lines)
        for (const vnGroupEditorEntryRef& each : line.items)
            if (each->selected)
                out.push_back(each);
    return out;
}

wxString vnGroupEditorLines::selectionText(const std::vector<vnGroupEditorEntryRef>& selection, bool all)
{
    if (all || selection.size() > 1)
        return "<Multiple Items Selected>";
    if (selection.size() == 1)
    {
        wxString text = "Active Item: {1}";
        text.Replace("{1}", selection[0]->getLabel());
        return text;
    }
    return "<No Selection>";
}

// ---- moves --------------------------------------------------------------------------

bool vnGroupEditorLines::moveItemLeft(const vnGroupEditorEntry* item)
{
    // False is returned only for a horizontal line that is already on the first line; an item
    // found in no line gives true and changes nothing.
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return true;
    if (item->isHorzLine())
    {
        if (i == 0)
            return false;
        // Whole lines change places, so items that share the line with the rule travel with it.
        swapLines(i, i - 1);
        return true;
    }
    std::vector<vnGroupEditorEntryRef>& own = lines[i].items;
    if (j > 0)
    {
        std::swap(own[j], own[j - 1]);
        return true;
    }
    if (i == 0)
        return true;
    // The first item of a line goes to the end of the nearest line above that is not a rule. If
    // there are only rules above, it stays where it is.
    for (int k = i - 1; k >= 0; --k)
    {
        if (isRuleLine(k))
            continue;
        vnGroupEditorEntryRef ref = own[j];
        own.erase(own.begin() + j);
        lines[k].items.push_back(ref);
        // Unlike the other moves, this one drops the line it empties. If that line was current,
        // currentLine no longer matches a line.
        if (lines[i].items.empty())
            lines.erase(lines.begin() + i);
        return true;
    }
    return true;
}

bool vnGroupEditorLines::moveItemRight(const vnGroupEditorEntry* item)
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return true;
    int last = static_cast<int>(lines.size()) - 1;
    if (item->isHorzLine())
    {
        if (i == last)
            return false;
        swapLines(i, i + 1);
        return true;
    }
    std::vector<vnGroupEditorEntryRef>& own = lines[i].items;
    if (j < static_cast<int>(own.size()) - 1)
    {
        std::swap(own[j], own[j + 1]);
        return true;
    }
    // A copy of the reference, since the slot it comes from is erased below.
    vnGroupEditorEntryRef ref = own[j];
    for (int k = i + 1; k <= last; ++k)
    {
        if (isRuleLine(k))
            continue;
        lines[i].items.erase(lines[i].items.begin() + j);
        lines[k].items.insert(lines[k].items.begin(), ref);
        return true;
    }
    // No ordinary line follows, so one is made at the end: moving A right in [A], [Rule] gives [],
    // [Rule], [A]. addLine can move the stored lines, so the source is reached through lines[i]
    // again and not through own.
    currentLine = lines[last].id;
    addLine();
    lines[i].items.erase(lines[i].items.begin() + j);
    lines.back().items.push_back(ref);
    return true;
}

bool vnGroupEditorLines::moveItemUp(const vnGroupEditorEntry* item)
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return true;
    if (item->isHorzLine())
    {
        if (i == 0)
            return false;
        swapLines(i, i - 1);
        return true;
    }
    vnGroupEditorEntryRef ref = lines[i].items[j];
    lines[i].items.erase(lines[i].items.begin() + j);
    for (int k = i - 1; k >= 0; --k)
    {
        if (isRuleLine(k))
            continue;
        std::vector<vnGroupEditorEntryRef>& to = lines[k].items;
        // The item keeps its column where possible: from index 2 into a line of one item it lands
        // at index 1, the end.
        to.insert(to.begin() + std::min<size_t>(static_cast<size_t>(j), to.size()), ref);
        return true;
    }
    // With -1, addLine puts the new line at the front, and currentLine stays -1 afterwards. The
    // source line remains even if empty, so moving A up in [A], [B] gives [A], [], [B].
    currentLine = -1;
    addLine();
    lines.front().items.push_back(ref);
    return true;
}

bool vnGroupEditorLines::moveItemDown(const vnGroupEditorEntry* item)
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return true;
    int last = static_cast<int>(lines.size()) - 1;
    if (item->isHorzLine())
    {
        if (i == last)
            return false;
        swapLines(i, i + 1);
        return true;
    }
    vnGroupEditorEntryRef ref = lines[i].items[j];
    lines[i].items.erase(lines[i].items.begin() + j);
    for (int k = i + 1; k <= last; ++k)
    {
        if (isRuleLine(k))
            continue;
        std::vector<vnGroupEditorEntryRef>& to = lines[k].items;
        to.insert(to.begin() + std::min<size_t>(static_cast<size_t>(j), to.size()), ref);
        return true;
    }
    // Making the last line current has addLine place the new one at the very end, so lines.back()
    // is that new line.
    currentLine = lines[last].id;
    addLine();
    lines.back().items.push_back(ref);
    return true;
}

vnGroupEditorEntryRef vnGroupEditorLines::itemSelectPrev(const vnGroupEditorEntry* item) const
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return nullptr;
    if (j > 0)
        return lines[i].items[j - 1];
    // Only the line directly above is looked at, so an empty one ends the search with null. Rules
    // are not skipped.
    if (i > 0 && !lines[i - 1].items.empty())
        return lines[i - 1].items.back();
    return nullptr;
}

vnGroupEditorEntryRef vnGroupEditorLines::itemSelectNext(const vnGroupEditorEntry* item) const
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return nullptr;
    if (j < static_cast<int>(lines[i].items.size()) - 1)
        return lines[i].items[j + 1];
    if (i < static_cast<int>(lines.size()) - 1 && !lines[i + 1].items.empty())
        return lines[i + 1].items.front();
    return nullptr;
}

vnGroupEditorEntryRef vnGroupEditorLines::itemSelectUp(const vnGroupEditorEntry* item) const
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return nullptr;
    int n = static_cast<int>(lines.size());
    for (int step = 1; step < n; ++step)
    {
        // Wraps from the first line to the last. The remainder of a negative number is negative in
        // C++, hence the added n: for i = 0, step = 1, n = 3 it goes -1, 2, 2.
        int k = ((i - step) % n + n) % n;
        if (static_cast<int>(lines[k].items.size()) > j)
            return lines[k].items[j];
    }
    return nullptr;
}

vnGroupEditorEntryRef vnGroupEditorLines::itemSelectDown(const vnGroupEditorEntry* item) const
{
    int i = 0, j = 0;
    if (!findItem(item, i, j))
        return nullptr;
    int n = static_cast<int>(lines.size());
    for (int step = 1; step < n; ++step)
    {
        int k = (i + step) % n;
        // Lines too short to have this column are passed over; null means that no other line has
        // it.
        if (static_cast<int>(lines[k].items.size()) > j)
            return lines[k].items[j];
    }
    return nullptr;
}

bool vnGroupEditorLines::draggingSwapItems(const vnGroupEditorEntry* first, const vnGroupEditorEntry* second)
{
    int i1 = 0, j1 = 0, i2 = 0, j2 = 0;
    if (!findItem(first, i1, j1) || !findItem(second, i2, j2))
        return false;
    // Only the two items trade places, so a horizontal line can end up beside other items;
    // draggingMoveItem allows for that.
    std::swap(lines[i1].items[j1], lines[i2].items[j2]);
    return true;
}

bool vnGroupEditorLines::draggingMoveItem(const vnGroupEditorEntry* dragged, const vnGroupEditorEntry* target, int side)
{
    if (side == SIDE_ALL)
        return draggingSwapItems(dragged, target);
    int ti = 0, tj = 0, di = 0, dj = 0;
    // A target in no line, or the dragged item itself, moves nothing: the dragged item
    // keeps its place rather than being lost.
    if (!findItem(target, ti, tj) || dragged == target || !findItem(dragged, di, dj))
        return true;

    // This reference keeps the dragged item alive once it has been taken out of its line, as its
    // record is still read below.
    vnGroupEditorEntryRef moving = lines[di].items[dj];
    bool horz = moving->isHorzLine();
    if (horz && isRuleLine(di))
    {
        currentLine = lines[di].id;
        deleteLine();
    }
    else
    {
        // A horizontal line that shares its line since a swap leaves that line alone,
        // so that the line's other items are kept.
        lines[di].items.erase(lines[di].items.begin() + dj);
    }

    // Taking the item out may have shifted the target. Dragging A to the right of B in [A, B]
    // moves B from index 1 to 0, and A is then inserted at 1.
    findItem(target, ti, tj);
    vnGroupEditorEntryRef placed = moving;
    auto newHorz = [&]() {
        // The new line carries the dragged line's properties (its colour).
        vnGroupEditorEntryRef made = makeItem(vnGroupEditorEntry::KIND_HORZ_LINE, HORZ_LINE);
        made->setRecord(moving->getRecord());
        // Must follow setRecord, so that the new rule has its full-width span and alignment.
        made->postLoadProcess();
        return made;
    };
    switch (side)
    {
    case SIDE_LEFT:
        if (horz)
            placed = newHorz();
        lines[ti].items.insert(lines[ti].items.begin() + tj, placed);
        break;
    case SIDE_RIGHT:
        if (horz)
            placed = newHorz();
        lines[ti].items.insert(lines[ti].items.begin() + tj + 1, placed);
        break;
    case SIDE_UP:
    {
        if (!horz)
        {
            // Only a dragged horizontal line is offered this side; an ordinary item
            // goes back to where it came from.
            lines[di].items.insert(lines[di].items.begin() + dj, moving);
            break;
        }
        // addHorz works below the current line, so the line above the target is made current, or
        // -1 for the top. If that line is empty, the rule takes it instead of a new one.
        currentLine = ti == 0 ? -1 : lines[ti - 1].id;
        vnGroupEditorEntryRef made = addHorz();
        if (made)
        {
            made->setRecord(moving->getRecord());
            made->postLoadProcess();
        }
        break;
    }
    case SIDE_DOWN:
        if (horz)
        {
            // The target's line holds at least the target, so addHorz opens a new line directly
            // below it.
            currentLine = lines[ti].id;
            vnGroupEditorEntryRef made = addHorz();
            if (made)
            {
                made->setRecord(moving->getRecord());
                made->postLoadProcess();
            }
        }
        else
        {
            // An ordinary item goes to the end of the line below the target, so a line is added
            // first when the target is on the last one.
            if (ti == static_cast<int>(lines.size()) - 1)
            {
                currentLine = lines.back().id;
                addLine();
            }
            lines[ti + 1].items.push_back(moving);
        }
        break;
    default:
        // An unknown side: the item goes back.
        if (!horz)
            lines[di].items.insert(lines[di].items.begin() + dj, moving);
        break;
    }
    return true;
}

// ---- layout -------------------------------------------------------------------------

int vnGroupEditorLines::gridWidth() const
{
    // The widest line sets the grid width: spans 2 and 1 on one line and a rule on another give 3.
    // Without items it is 0.
    int width = 0;
    for (const line_info& line : lines)
    {
        int sum = 0;
        for (const vnGroupEditorEntryRef& item : line.items)
            sum += spanOf(item);
        width = std::max(width, sum);
    }
    return width;
}

std::vector<vnGroupEditorLines::cell> vnGroupEditorLines::layoutCells() const
{
    std::vector<cell> cells;
    int width = gridWidth();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const line_info& line = lines[i];
        int row = static_cast<int>(i);
        // A lone item with span -1 fills the whole width; beside other items the same span takes
        // one column.
        if (line.items.size() == 1 && line.items[0]->getRecord().gridSpan == -1)
            cells.push_back({line.items[0], row, 0, std::max(width, 1), line.id});
        else
        {
            int column = 0;
            for (const vnGroupEditorEntryRef& item : line.items)
            {
                int span = spanOf(item);
                cells.push_back({item, row, column, span, line.id});
                column += span;
            }
        }
        // Each row ends with two cells without an item, just right of the widest line: for width 3
        // they are in columns 3 and 4. They carry the line id, and an empty line consists of these
        // alone.
        cells.push_back({nullptr, row, width, 1, line.id});
        cells.push_back({nullptr, row, width + 1, 1, line.id});
    }
    return cells;
}
