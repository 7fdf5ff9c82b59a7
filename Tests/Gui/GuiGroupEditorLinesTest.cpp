// The group editor's line model: the flat item list read and written, lines added and
// removed, the selection, the one-step moves of items and lines, the selection moves, the
// drops and the grid the lines are laid out on. No drawing: the editor panel delegates to
// this model and saves, lays out and signals as its answers say.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Gui/HudEditor/vnGroupEditorLines.h"

namespace
{
using Lines = vnGroupEditorLines;
using Info = LayoutManager::group_item_info;
using Kind = vnGroupEditorEntry::Kind;

// A statistic; the tests use single letters as names, which is how dumps and lookups tell the
// items apart.
Info statRecord(const wxString& name)
{
    Info record;
    record.name = name;
    record.type = LayoutManager::ITEM_STAT;
    return record;
}

// For a special record the name decides what it becomes: "New Line" breaks the line, "Horizontal
// Line" and "Note Editor" make items, and an unknown name is dropped on loading.
Info specialRecord(const wxString& name)
{
    Info record;
    record.name = name;
    record.type = LayoutManager::ITEM_SPECIAL;
    return record;
}

// Lines written as "A B|C||=": "|" between lines, " " between items, "=" a horizontal
// line, "N" a note editor, anything else a statistic of that name.
void build(Lines& model, const std::string& text)
{
    model.lines.clear();
    Lines::line_info line;
    // Ids come from the model's own counter, so lines that the model adds later cannot get an id
    // already used here.
    line.id = ++model.lineCounter;
    std::string word;
    auto flushWord = [&]() {
        // An empty word adds no item. That is why "A||B" gives an empty middle line and not an
        // item without a name.
        if (word.empty())
            return;
        vnGroupEditorEntryRef item;
        if (word == "=")
            item = model.makeItem(vnGroupEditorEntry::KIND_HORZ_LINE, "Horizontal Line");
        else if (word == "N")
            item = model.makeItem(vnGroupEditorEntry::KIND_NOTES, "Note Editor");
        else
            item = model.makeItem(vnGroupEditorEntry::KIND_STAT, wxString(word));
        line.items.push_back(item);
        word.clear();
    };
    for (char c : text)
    {
        if (c == '|')
        {
            flushWord();
            model.lines.push_back(line);
            // The stored line is a copy, so a fresh one with its own id is started for the next
            // part of the text.
            line = Lines::line_info();
            line.id = ++model.lineCounter;
        }
        else if (c == ' ')
            flushWord();
        else
            word += c;
    }
    flushWord();
    // The last line has no "|" after it and is stored here. "A|" therefore means A followed by an
    // empty line, and "" means one empty line.
    model.lines.push_back(line);
}

// The reverse of the words build() reads, with one form per item kind, so a dump can be compared
// with the notation directly.
std::string nameOf(const vnGroupEditorEntryRef& item)
{
    if (item->isHorzLine())
        return "=";
    if (item->getKind() == vnGroupEditorEntry::KIND_NOTES)
        return "N";
    return item->getRecord().name.ToStdString();
}

std::string dump(const Lines& model)
{
    // Writes the lines back in the notation of build(): an empty line shows as nothing between two
    // bars, so "A||B" comes back unchanged.
    std::string out;
    for (size_t i = 0; i < model.lines.size(); ++i)
    {
        if (i > 0)
            out += "|";
        for (size_t j = 0; j < model.lines[i].items.size(); ++j)
            out += (j > 0 ? " " : "") + nameOf(model.lines[i].items[j]);
    }
    return out;
}

std::string dumpList(const Array<Info>& list)
{
    // Lists the names of a saved flat list with commas, including the "New Line" records, so that
    // the breaks can be checked as well.
    std::string out;
    for (const Info& record : list)
        out += (out.empty() ? "" : ",") + record.name.ToStdString();
    return out;
}

// Gives the first item with that name in line order, or null. The pointer does not keep the item
// alive, so it is good only while the model or a shared reference holds the item. With "=" it
// finds the first horizontal line.
vnGroupEditorEntry* find(const Lines& model, const std::string& name)
{
    for (const auto& line : model.lines)
        for (const auto& item : line.items)
            if (nameOf(item) == name)
                return item.get();
    return nullptr;
}

// The horizontal line of line index i.
vnGroupEditorEntry* rule(const Lines& model, int line)
{
    // Horizontal lines have no names to search by, so one among several is found by its line. It
    // must be the first item of that line.
    return model.lines[line].items[0].get();
}
} // namespace

// ---- the flat list -----------------------------------------------------------------

TEST(GroupEditorLines, NewEditorHasOneEmptyLineAndWritesAnEmptyList)
{
    Lines model;
    model.addLine();
    ASSERT_EQ(model.lines.size(), 1u);
    EXPECT_EQ(model.lines[0].id, 1);
    // Breaks are written between lines, so a single empty line writes nothing at all.
    EXPECT_EQ(model.save().getCount(), 0);
}

TEST(GroupEditorLines, StatisticThenHorizontalLineLoadsAsThreeLinesAndRoundTrips)
{
    Lines model;
    model.addLine();
    Array<Info> list;
    list.add(statRecord("A"));
    list.add(specialRecord("Horizontal Line"));
    vnGroupEditorEntryRef selected = model.load(list);
    // A horizontal line takes a line of its own and opens a new one after it, which is the empty
    // third line here.
    EXPECT_EQ(dump(model), "A|=|");
    ASSERT_TRUE(selected);
    EXPECT_EQ(nameOf(selected), "A");

    Array<Info> saved = model.save();
    // Three lines need two breaks. The empty last line shows only as the "New Line" at the end.
    EXPECT_EQ(dumpList(saved), "A,New Line,Horizontal Line,New Line");
    EXPECT_EQ(saved[1].type, LayoutManager::ITEM_SPECIAL);

    Lines again;
    again.addLine();
    again.load(saved);
    // The explicit breaks around the horizontal line do not add to the ones it makes by itself.
    // Otherwise every save and load would make the group longer.
    EXPECT_EQ(dump(again), "A|=|");
    EXPECT_EQ(dumpList(again.save()), "A,New Line,Horizontal Line,New Line");
}

TEST(GroupEditorLines, OnlyAFirstItemRecordIsSelectedByLoading)
{
    struct Case
    {
        std::vector<Info> records;
        bool selects;
    };
    // What counts is the very first record. If it is a rule, a break or an unknown name, nothing
    // is selected, even though "B" after it would be a valid item.
    std::vector<Case> cases = {
        {{statRecord("A"), statRecord("B")}, true},
        {{specialRecord("Horizontal Line"), statRecord("B")}, false},
        {{specialRecord("New Line"), statRecord("B")}, false},
        {{specialRecord("Something Else"), statRecord("B")}, false},
    };
    for (const Case& c : cases)
    {
        Lines model;
        model.addLine();
        Array<Info> list;
        for (const Info& record : c.records)
            list.add(record);
        vnGroupEditorEntryRef selected = model.load(list);
        EXPECT_EQ(static_cast<bool>(selected), c.selects) << dumpList(list);
    }
}

TEST(GroupEditorLines, UnknownRecordsAreDroppedOnLoad)
{
    Lines model;
    model.addLine();
    Array<Info> list;
    list.add(statRecord("A"));
    list.add(specialRecord("Mystery"));
    Info button;
    button.name = "Btn";
    button.type = LayoutManager::ITEM_BUTTON;
    list.add(button);
    Info nothing;
    nothing.name = "X";
    nothing.type = LayoutManager::ITEM_NOTHING;
    list.add(nothing);
    list.add(specialRecord("Note Editor"));
    Info text;
    text.name = "_TXT:Hello";
    text.type = LayoutManager::ITEM_TEXT;
    list.add(text);
    model.load(list);
    // The unknown special, the button and the empty record vanish without leaving a gap; the note
    // editor and the text remain.
    EXPECT_EQ(dumpList(model.save()), "A,Note Editor,_TXT:Hello");
    // The text item's label is made from its name: "_TXT:Hello" becomes "Text: Hello". It is item
    // 2 because the dropped records take no index.
    EXPECT_EQ(model.lines[0].items[2]->getLabel(), "Text: Hello");
}

TEST(GroupEditorLines, LoadedRecordsAreDeepCopies)
{
    Lines model;
    model.addLine();
    Array<Info> list;
    Info a = statRecord("A");
    // The colour ranges are an array inside the record, so a copy that shared them would let an
    // edit on one side show up on the other.
    a.condFormat.add({1, 2, wxColour(255, 0, 0)});
    list.add(a);
    model.load(list);
    // Changing the source's ranges or the item's never reaches the other side.
    list[0].condFormat[0].min = 50;
    list[0].condFormat.add({3, 4, *wxBLUE});
    ASSERT_EQ(model.lines[0].items[0]->getRecord().condFormat.getCount(), 1);
    EXPECT_EQ(model.lines[0].items[0]->getRecord().condFormat[0].min, 1);
    Array<Info> saved = model.save();
    // The same must hold on the way out: changing the saved list leaves the model's item with its
    // maximum of 2.
    saved[0].condFormat[0].max = 99;
    EXPECT_EQ(model.lines[0].items[0]->getRecord().condFormat[0].max, 2);

    LayoutManager::group_info group;
    group.items = list;
    // A copied group needs its own item list and also its own ranges inside each item; both are
    // changed below to prove it.
    LayoutManager::group_info copy = vnGroupEditorCopyGroup(group);
    copy.items[0].condFormat[0].min = -1;
    copy.items.add(statRecord("Z"));
    EXPECT_EQ(group.items.getCount(), 1);
    // 50 is the value given to the list above before it went into the group, so the -1 written to
    // the copy did not come through.
    EXPECT_EQ(group.items[0].condFormat[0].min, 50);
}

TEST(GroupEditorLines, StoredHorizontalLineLoadsWholeWidthAndCentred)
{
    Lines model;
    model.addLine();
    Array<Info> list;
    Info line = specialRecord("Horizontal Line");
    // The stored span and alignment are replaced on loading, whatever they were, while the colour
    // is kept.
    line.gridSpan = 2;
    line.align = 0;
    line.colorFore = wxColour(1, 2, 3);
    list.add(line);
    model.load(list);
    const Info& loaded = model.lines[0].items[0]->getRecord();
    EXPECT_EQ(loaded.gridSpan, -1);
    EXPECT_EQ(loaded.align, 2304);
    EXPECT_EQ(loaded.colorFore, wxColour(1, 2, 3));
}

TEST(GroupEditorLines, UpdateCopiesInPlaceAndRefusesAListOfAnotherShape)
{
    Lines model;
    build(model, "A B|C");
    vnGroupEditorEntry* a = find(model, "A");
    // The saved list has four records: A, B, "New Line" and C. An update must match that shape
    // record by record.
    Array<Info> list = model.save();
    list[0].decimals = 3;
    ASSERT_TRUE(model.update(list));
    // The item is the same object as before, so pointers and selections held elsewhere stay good
    // after an update.
    EXPECT_EQ(find(model, "A"), a);
    EXPECT_EQ(a->getRecord().decimals, 3);

    // Fewer records than items: nothing is read past the list's end, nothing changes.
    Array<Info> shorter;
    shorter.add(statRecord("A"));
    shorter.add(statRecord("B"));
    EXPECT_FALSE(model.update(shorter));
    EXPECT_EQ(dump(model), "A B|C");
    EXPECT_EQ(a->getRecord().decimals, 3);

    // A record of another kind than its item.
    Array<Info> other = model.save();
    // The number of records fits, but a horizontal line cannot be copied into the statistic A, so
    // the whole list is refused.
    other[0] = specialRecord("Horizontal Line");
    EXPECT_FALSE(model.update(other));
    EXPECT_EQ(a->getRecord().decimals, 3);
}

// ---- lines -------------------------------------------------------------------------

TEST(GroupEditorLines, AddedLinesGoDirectlyBelowTheCurrentOne)
{
    Lines model;
    build(model, "A|B");
    // The position is given by a line id and not by an index.
    model.currentLine = model.lines[0].id;
    int first = model.addLine();
    int second = model.addLine();
    ASSERT_EQ(model.lines.size(), 4u);
    // Both lines went directly below the first one, and the current line did not move, so the
    // second addition pushed the first one down.
    EXPECT_EQ(model.lines[1].id, second);
    EXPECT_EQ(model.lines[2].id, first);
    EXPECT_EQ(model.currentLine, model.lines[0].id);

    // -1 stands for the place above the first line, so the new line goes on top.
    model.currentLine = -1;
    int top = model.addLine();
    EXPECT_EQ(model.lines[0].id, top);
    // An id that belongs to no line puts the new line at the end.
    model.currentLine = 999;
    int end = model.addLine();
    EXPECT_EQ(model.lines.back().id, end);
}

TEST(GroupEditorLines, RemovingTheOnlyLineLeavesANewLineWithTheNextId)
{
    Lines model;
    model.addLine();
    model.currentLine = 1;
    // The model keeps at least one line: removing the last one puts an empty one in its place.
    EXPECT_TRUE(model.deleteLine());
    ASSERT_EQ(model.lines.size(), 1u);
    // Ids are not used again, so an old id cannot point to the replacement by mistake.
    EXPECT_EQ(model.lines[0].id, 2);
    model.currentLine = 1;
    EXPECT_FALSE(model.deleteLine());
}

TEST(GroupEditorLines, RemovedItemsStayAliveWhileSomeoneHoldsThem)
{
    Lines model;
    build(model, "A B|C");
    std::weak_ptr<vnGroupEditorEntry> watch = model.lines[0].items[0];
    // The shared reference stands for anyone still using the item, such as an event handler that
    // runs while its line is removed.
    vnGroupEditorEntryRef held = model.lines[0].items[0];
    model.currentLine = model.lines[0].id;
    model.deleteLine();
    EXPECT_EQ(dump(model), "C");
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(held->getRecord().name, "A");
    held.reset();
    // Once that reference is dropped the item is gone, so the model kept none of its own after the
    // deletion.
    EXPECT_TRUE(watch.expired());
}

TEST(GroupEditorLines, HorizontalLineGoesIntoAnEmptyLineOrANewLineBelow)
{
    Lines model;
    build(model, "A|");
    model.currentLine = model.lines[1].id;
    // The current line is empty, so the horizontal line goes into it and no line is added.
    model.addHorz();
    EXPECT_EQ(dump(model), "A|=");
    model.currentLine = model.lines[0].id;
    // Line A has an item, so the rule gets a new line directly below and pushes the older rule
    // down.
    model.addHorz();
    EXPECT_EQ(dump(model), "A|=|=");
    // Unlike addLine, this moves the current line to the one just made.
    EXPECT_EQ(model.currentLine, model.lines[1].id);
    model.currentLine = -1;
    // With -1 as the current line the rule lands on top.
    model.addHorz();
    EXPECT_EQ(dump(model), "=|A|=|=");
}

TEST(GroupEditorLines, DeletingItemsKeepsTheirLines)
{
    Lines model;
    build(model, "A B|C|D");
    // Given an item, just that one is removed. Its line stays, now empty.
    model.removeItems(find(model, "C"));
    EXPECT_EQ(dump(model), "A B||D");
    model.select(find(model, "A"), true, false);
    // The second argument switches the selection on or off, and the third stands for the modifier
    // key, which keeps the other items selected.
    model.select(find(model, "D"), true, true);
    // Null means every selected item. They are handed back in line order as shared references, so
    // they can still be read after the model has let go of them.
    auto removed = model.removeItems(nullptr);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(nameOf(removed[0]), "A");
    EXPECT_EQ(nameOf(removed[1]), "D");
    EXPECT_EQ(dump(model), "B||");
}

// ---- selection ---------------------------------------------------------------------

TEST(GroupEditorLines, SelectionAndItsLabel)
{
    Lines model;
    build(model, "A B|C");
    // Each call returns the selection as it stands afterwards, which is what the label is made
    // from.
    auto sel = model.select(find(model, "A"), true, false);
    EXPECT_EQ(Lines::selectionText(sel), "Active Item: Stat: A");
    sel = model.select(find(model, "B"), true, true);
    EXPECT_EQ(Lines::selectionText(sel), "<Multiple Items Selected>");
    // Switching A off with the modifier leaves B as the single selected item, so the label names
    // it again.
    sel = model.select(find(model, "A"), false, true);
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(Lines::selectionText(sel), "Active Item: Stat: B");
    sel = model.select(find(model, "B"), false, true);
    EXPECT_EQ(Lines::selectionText(sel), "<No Selection>");

    // A selection made with the modifier lists the others in line order, the item last.
    model.select(find(model, "C"), true, false);
    model.select(find(model, "B"), true, true);
    sel = model.select(find(model, "A"), true, true);
    ASSERT_EQ(sel.size(), 3u);
    // C was selected before B, yet B comes first because the others follow the lines and not the
    // order of the clicks.
    EXPECT_EQ(nameOf(sel[0]), "B");
    EXPECT_EQ(nameOf(sel[1]), "C");
    EXPECT_EQ(nameOf(sel[2]), "A");
    // Without the modifier the item alone.
    sel = model.select(find(model, "C"), true, false);
    ASSERT_EQ(sel.size(), 1u);
    // Selecting C alone cleared the mark on the others.
    EXPECT_FALSE(find(model, "A")->selected);

    Lines empty;
    empty.addLine();
    EXPECT_TRUE(empty.selectAll().empty());
    // The second argument forces the text for several items, even when the selection is empty as
    // it is here.
    EXPECT_EQ(Lines::selectionText(empty.selectAll(), true), "<Multiple Items Selected>");
}

TEST(GroupEditorLines, CaptionsAreCutAfterTwelveCharacters)
{
    EXPECT_EQ(vnGroupEditorEntry::makeCaption("Stat: VPIP"), "VPIP");
    // The part up to ": " is dropped before counting. "Preflop Raise" has 13 characters, so 12 are
    // kept and dots are added, while the twelve digits below fit exactly.
    EXPECT_EQ(vnGroupEditorEntry::makeCaption("Stat: Preflop Raise"), "Preflop Rais...");
    EXPECT_EQ(vnGroupEditorEntry::makeCaption("Stat: 123456789012"), "123456789012");
    EXPECT_EQ(vnGroupEditorEntry::makeCaption("Horz Line"), "Horz Line");
    // With nothing after the prefix the whole label is shown, as the caption would otherwise be
    // empty.
    EXPECT_EQ(vnGroupEditorEntry::makeCaption("Text: "), "Text: ");
}

// ---- moves -------------------------------------------------------------------------

TEST(GroupEditorLines, OrdinaryItemMoves)
{
    struct Case
    {
        const char* start;
        const char* item;
        char direction;
        const char* end;
    };
    // Left is the one direction that removes a line it empties: C moved left in "A|B|C" gives "A|B
    // C", but B moved right leaves the gap in "A||B C". Up and down count the index in the old
    // line: E at index 1 goes before B at index 1, while F at index 2 goes to the end of a line
    // that has just A.
    const Case cases[] = {
        // Left: the neighbour, then the nearest non-rule line above, removing an emptied line.
        {"A B|C", "B", 'L', "B A|C"},
        {"A B|C", "A", 'L', "A B|C"},
        {"A|B|C", "C", 'L', "A|B C"},
        {"A|=|C D", "C", 'L', "A C|=|D"},
        {"=|C", "C", 'L', "=|C"},
        // Right: the neighbour, then the start of the nearest non-rule line below; a new
        // last line when there is none; the emptied line stays.
        {"A B|C", "A", 'R', "B A|C"},
        {"A|B|C", "B", 'R', "A||B C"},
        {"A|=|C", "A", 'R', "|=|A C"},
        {"A|B", "B", 'R', "A||B"},
        {"A|=", "A", 'R', "|=|A"},
        // Up: the same index of the nearest non-rule line above, or its end; a new top line.
        {"A B C|D E F", "E", 'U', "A E B C|D F"},
        {"A|D E F", "F", 'U', "A F|D E"},
        {"A|=|B", "B", 'U', "B A|=|"},
        {"A C|=|D B", "B", 'U', "A B C|=|D"},
        {"A B", "B", 'U', "B|A"},
        {"=|A", "A", 'U', "A|=|"},
        // Down: the same, below; a new bottom line.
        {"A B|C", "B", 'D', "A|C B"},
        {"A B|=|C D", "A", 'D', "B|=|A C D"},
        {"A B", "A", 'D', "B|A"},
        {"A|=", "A", 'D', "|=|A"},
    };
    for (const Case& c : cases)
    {
        Lines model;
        build(model, c.start);
        // Looked up after the lines are built; moves shift the item itself, so the pointer stays
        // good.
        vnGroupEditorEntry* item = find(model, c.item);
        bool changed = false;
        switch (c.direction)
        {
        case 'L':
            changed = model.moveItemLeft(item);
            break;
        case 'R':
            changed = model.moveItemRight(item);
            break;
        case 'U':
            changed = model.moveItemUp(item);
            break;
        default:
            changed = model.moveItemDown(item);
            break;
        }
        // True is expected in every case, also where the item has nowhere to go, as with A moved
        // left in "A B|C".
        EXPECT_TRUE(changed) << c.start << " " << c.item << " " << c.direction;
        EXPECT_EQ(dump(model), c.end) << c.start << " " << c.item << " " << c.direction;
    }
}

TEST(GroupEditorLines, MovingUpFromTheTopLineMakesANewTopLineBeforeAnyCurrentLine)
{
    Lines model;
    build(model, "A B|C");
    // The current line is set to the one with C, where a line added in the ordinary way would go
    // below it.
    model.currentLine = model.lines[1].id;
    model.moveItemUp(find(model, "B"));
    EXPECT_EQ(dump(model), "B|A|C");
    // The move puts the new line on top by setting the current line to -1, and that setting stays
    // afterwards.
    EXPECT_EQ(model.currentLine, -1);
}

TEST(GroupEditorLines, MovingRightFromTheLastLineAppendsWhicheverLineIsCurrent)
{
    Lines model;
    build(model, "A|B");
    // The current line is the first one, yet the new line has to go below the last one.
    model.currentLine = model.lines[0].id;
    model.moveItemRight(find(model, "B"));
    EXPECT_EQ(dump(model), "A||B");
    // The line B came from is now current, because the new line was added directly below it. It
    // stays behind empty.
    EXPECT_EQ(model.currentLine, model.lines[1].id);
}

TEST(GroupEditorLines, HorizontalLineMovesItsLineOrNothingAtTheEdge)
{
    Lines model;
    build(model, "A|=|B");
    // One pointer serves for all the moves below: the rule's line changes its place, and the item
    // stays the same object.
    vnGroupEditorEntry* line = rule(model, 1);
    EXPECT_TRUE(model.moveItemUp(line));
    EXPECT_EQ(dump(model), "=|A|B");
    // At the top there is nothing to swap with. The answer is false, so the caller has nothing to
    // save.
    EXPECT_FALSE(model.moveItemUp(line));
    // For a horizontal line left means up and right means down, because it moves as a whole line.
    EXPECT_FALSE(model.moveItemLeft(line));
    EXPECT_EQ(dump(model), "=|A|B");
    EXPECT_TRUE(model.moveItemRight(line));
    EXPECT_EQ(dump(model), "A|=|B");
    EXPECT_TRUE(model.moveItemDown(line));
    EXPECT_EQ(dump(model), "A|B|=");
    EXPECT_FALSE(model.moveItemDown(line));
    EXPECT_FALSE(model.moveItemRight(line));
    EXPECT_EQ(dump(model), "A|B|=");
    EXPECT_TRUE(model.moveItemLeft(line));
    EXPECT_EQ(dump(model), "A|=|B");
}

TEST(GroupEditorLines, ItemsInNoLineStillAskForASave)
{
    Lines model;
    build(model, "A");
    // An item that was never put into a line of the model.
    vnGroupEditorEntry stray(vnGroupEditorEntry::KIND_STAT, "Z");
    // The four moves answer true although nothing changes, in contrast to a horizontal line at the
    // edge, which answers false.
    EXPECT_TRUE(model.moveItemLeft(&stray));
    EXPECT_TRUE(model.moveItemRight(&stray));
    EXPECT_TRUE(model.moveItemUp(&stray));
    EXPECT_TRUE(model.moveItemDown(&stray));
    EXPECT_EQ(dump(model), "A");
}

TEST(GroupEditorLines, SelectionMoves)
{
    struct Case
    {
        const char* start;
        const char* from;
        char direction;
        const char* found; // "" when nothing is selected
    };
    // P and N go past the end of a line only into the line right beside it. The empty line in "A
    // B||C" therefore stops both, while in "A||B|C" C still reaches B. Up and down look for the
    // same index and go round: from B in "A B C|D|E F" up skips to the last line and finds F. In
    // "A B C|D|E" no other line has an index 1, so B finds nothing.
    const Case cases[] = {
        {"A B|C", "B", 'P', "A"},
        {"A B|C", "C", 'P', "B"},
        {"A B|C", "A", 'P', ""},
        {"A||B|C", "C", 'P', "B"},
        {"A B||C", "C", 'P', ""},
        {"A B|C", "A", 'N', "B"},
        {"A B|C", "B", 'N', "C"},
        {"A B|C", "C", 'N', ""},
        {"A B||C", "B", 'N', ""},
        // Up and down keep the index, skip short lines and wrap round.
        {"A B C|D|E F G", "G", 'U', "C"},
        {"A B|C|D E", "E", 'U', "B"},
        {"A B|C|D", "D", 'U', "C"},
        {"A B C|D|E F", "B", 'U', "F"},
        {"A B C|D|E F", "F", 'D', "B"},
        {"A B C|D|E", "A", 'D', "D"},
        {"A B C|D|E", "B", 'D', ""},
        {"A|=|B", "A", 'D', "="},
    };
    for (const Case& c : cases)
    {
        Lines model;
        build(model, c.start);
        vnGroupEditorEntry* from = find(model, c.from);
        vnGroupEditorEntryRef found;
        switch (c.direction)
        {
        case 'P':
            found = model.itemSelectPrev(from);
            break;
        case 'N':
            found = model.itemSelectNext(from);
            break;
        case 'U':
            found = model.itemSelectUp(from);
            break;
        default:
            found = model.itemSelectDown(from);
            break;
        }
        // An empty reference means that no item was found and is compared as "".
        EXPECT_EQ(found ? nameOf(found) : std::string(), c.found) << c.start << " " << c.from << " " << c.direction;
    }
}

TEST(GroupEditorLines, Drops)
{
    struct Case
    {
        const char* start;
        const char* dragged;
        const char* target;
        int side;
        const char* end;
    };
    // Left and right put the item beside the target, and the line it leaves stays even when empty,
    // hence the bar at the end of "C A B|". Down does not place it under the target's column but
    // at the end of the next line. A swap trades the two places, so a horizontal line can end up
    // sharing a line with other items.
    const Case cases[] = {
        {"A B|C", "C", "A", Lines::SIDE_LEFT, "C A B|"},
        {"A B|C", "C", "B", Lines::SIDE_LEFT, "A C B|"},
        {"A B|C", "C", "A", Lines::SIDE_RIGHT, "A C B|"},
        {"A B|C", "C", "B", Lines::SIDE_RIGHT, "A B C|"},
        {"A B C", "A", "C", Lines::SIDE_RIGHT, "B C A"},
        // Down: the end of the next line, or a new line below the last one.
        {"A B|C", "A", "B", Lines::SIDE_DOWN, "B|C A"},
        {"A|B C", "A", "C", Lines::SIDE_DOWN, "|B C|A"},
        // Swaps, also of a horizontal line with an ordinary item.
        {"A B|C", "A", "C", Lines::SIDE_ALL, "C B|A"},
        {"A B", "A", "B", Lines::SIDE_ALL, "B A"},
        {"A|=|B C", "=", "C", Lines::SIDE_ALL, "A|C|B ="},
    };
    for (const Case& c : cases)
    {
        Lines model;
        build(model, c.start);
        EXPECT_TRUE(model.draggingMoveItem(find(model, c.dragged), find(model, c.target), c.side))
            << c.start << " " << c.dragged << " " << c.side;
        EXPECT_EQ(dump(model), c.end) << c.start << " " << c.dragged << " " << c.side;
    }
}

TEST(GroupEditorLines, DroppedHorizontalLineMakesANewLineAndItsOldLineGoes)
{
    struct Case
    {
        const char* start;
        int ruleLine;
        const char* target;
        int side;
        const char* end;
    };
    // A dropped rule gets a line of its own above or below the target's line, and the line it came
    // from is removed. The number of lines stays the same, except in the last case, where the
    // empty line is used and no new one is made.
    const Case cases[] = {
        {"A|B|=", 2, "A", Lines::SIDE_UP, "=|A|B"},
        {"A|B|=", 2, "B", Lines::SIDE_UP, "A|=|B"},
        {"=|A|B", 0, "A", Lines::SIDE_DOWN, "A|=|B"},
        {"=|A|B", 0, "B", Lines::SIDE_DOWN, "A|B|="},
        // An empty line above the target takes the line itself.
        {"A||B|=", 3, "B", Lines::SIDE_UP, "A|=|B"},
    };
    for (const Case& c : cases)
    {
        Lines model;
        build(model, c.start);
        vnGroupEditorEntry* line = rule(model, c.ruleLine);
        // The colour marks the dragged rule, so that a fresh rule with default settings would be
        // noticed.
        line->record().colorFore = wxColour(200, 0, 0);
        EXPECT_TRUE(model.draggingMoveItem(line, find(model, c.target), c.side)) << c.start;
        EXPECT_EQ(dump(model), c.end) << c.start << " " << c.side;
        // The new line keeps the dragged line's colour.
        for (const auto& each : model.lines)
        {
            // The rule is looked up again in the model, because the drop may have put another item
            // in the place of the dragged one.
            for (const auto& item : each.items)
            {
                if (item->isHorzLine())
                {
                    EXPECT_EQ(item->getRecord().colorFore, wxColour(200, 0, 0)) << c.start;
                }
            }
        }
    }
}

TEST(GroupEditorLines, DropsThatChangeNothing)
{
    Lines model;
    build(model, "A B|C");
    // In no line of the model, like an item whose line was deleted during the drag.
    vnGroupEditorEntry stray(vnGroupEditorEntry::KIND_STAT, "Z");
    // A swap with an item in no line does nothing and asks for nothing.
    EXPECT_FALSE(model.draggingMoveItem(find(model, "A"), &stray, Lines::SIDE_ALL));
    // The swap is refused from the other side too, with the stray item as the dragged one.
    EXPECT_FALSE(model.draggingSwapItems(&stray, find(model, "A")));
    // Other sides on an item in no line keep the dragged item where it was.
    EXPECT_TRUE(model.draggingMoveItem(find(model, "A"), &stray, Lines::SIDE_LEFT));
    // Dropping an item on itself also leaves it in place, yet it answers true like any other drop
    // to the left or right.
    EXPECT_TRUE(model.draggingMoveItem(find(model, "A"), find(model, "A"), Lines::SIDE_RIGHT));
    EXPECT_EQ(dump(model), "A B|C");
}

TEST(GroupEditorLines, HorizontalLineSharingALineSinceASwapLeavesItsNeighboursWhenDragged)
{
    Lines model;
    build(model, "A|=|B C");
    // The swap is the way to get a rule into a line with other items, which loading and adding do
    // not do.
    model.draggingSwapItems(rule(model, 1), find(model, "C"));
    ASSERT_EQ(dump(model), "A|C|B =");
    EXPECT_TRUE(model.draggingMoveItem(find(model, "="), find(model, "A"), Lines::SIDE_DOWN));
    // The rule moves to its own line below A. The line it left still holds B and therefore stays;
    // it would go only if the drag had emptied it.
    EXPECT_EQ(dump(model), "A|=|C|B");
}

// ---- layout -------------------------------------------------------------------------

TEST(GroupEditorLines, GridCells)
{
    Lines model;
    build(model, "A B|C|=|");
    // The span of 3 makes C's line the widest. A and B need two columns, so the grid is 3 wide.
    model.lines[1].items[0]->record().gridSpan = 3;
    // A span of 0 counts as 1, as the first cell shows below.
    model.lines[0].items[0]->record().gridSpan = 0;
    EXPECT_EQ(model.gridWidth(), 3);
    auto cells = model.layoutCells();
    // Items first on each row, then the add and delete cells at columns W and W + 1.
    ASSERT_EQ(cells.size(), 2u + 2u + 1u + 2u + 1u + 2u + 2u);
    EXPECT_EQ(cells[0].column, 0);
    EXPECT_EQ(cells[0].span, 1);
    EXPECT_EQ(cells[1].column, 1);
    // The add cell stands at column 3, the grid's width, and not right after B, so the buttons
    // line up on every row.
    EXPECT_EQ(cells[2].column, 3);
    // The add and delete cells have no item, which is how they are told from the others.
    EXPECT_FALSE(cells[2].item);
    EXPECT_EQ(cells[3].column, 4);
    EXPECT_EQ(cells[4].span, 3);
    EXPECT_EQ(cells[7].row, 2);
    EXPECT_EQ(cells[7].span, 3); // the horizontal line spans the whole width
    EXPECT_EQ(cells.back().row, 3);
    // The empty last line still gets its two cells, and they carry its id so that a click can find
    // the line.
    EXPECT_EQ(cells.back().lineId, model.lines[3].id);

    Lines empty;
    empty.addLine();
    // A line without items needs no columns, so the width is 0 and not 1.
    EXPECT_EQ(empty.gridWidth(), 0);
}
