// The active-filter list under the test display, driven by synthesised clicks: the
// selection rules with Ctrl and Shift, grouping with AND, OR and NOT, ungrouping, removal
// on a later turn of the event loop, the filter the list stands for, and wrapping.
#include <gtest/gtest.h>

#include <wx/sizer.h>

#include "FilterDialogsFixture.h"
#include "Filters/Panels/vnFilterEntry.h"
#include "Filters/Panels/vnFilterEntryPanel.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnScrollContainer.h"

using namespace FilterPanelsTest;
using namespace FilterDialogsTest;

// The tests drive a real vnFilterEntryPanel inside a scroll container on the fixture's frame.
// Entries go in through add, are clicked with clickWith, and are read back as a digit string or as
// a tree of groups. The panel's commands act on what is selected at the moment of the call, so the
// clicks must come first. Entries leave the list during a later turn of the event loop, so tests
// wait with pumpUntil before they rely on a new count or index. The selectionChanged signal feeds
// m_lastSelection, which lets a test compare what the panel reported with what it holds.
class GuiFilterEntries : public FilterDialogsFixture
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base returns from the base's own function, not from this
        // one, so the check that follows has to leave before m_frame is used.
        FilterDialogsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scroll = new vnScrollContainer(m_frame, wxHORIZONTAL, false, wxString());
        m_scroll->SetSize(m_frame->GetClientSize());
        m_panel = new vnFilterEntryPanel(m_scroll, "Cash");
        // The width matters because the entries wrap their text to it. The height of 10 is just a
        // start, since the list grows as entries come in.
        m_panel->SetSize(m_scroll->GetClientSize().x, 10);
        m_scroll->setControl(m_panel);
        m_slots.addSlot(m_panel->selectionChanged.connect(new Slot_1_MemFunc<GuiFilterEntries, Array<vnFilterEntry*>>(
            &m_panel->selectionChanged, this, &GuiFilterEntries::selectionChanged)));
        pumpEvents(20);
    }

    void selectionChanged(Array<vnFilterEntry*> selected) { m_lastSelection = selected.getCount(); }

    // The pointer is returned so that a test can click or measure this entry without an index,
    // which shifts when an earlier entry is removed.
    vnFilterEntry* add(const Filter& filter)
    {
        auto* entry = new vnFilterEntry(m_panel, filter);
        m_panel->addEntry(entry);
        return entry;
    }

    // One entry per character, in order: "ABC" gives entries 0, 1 and 2 holding A, B and C.
    void addLetters(const char* letters)
    {
        for (const char* c = letters; *c; ++c)
            add(single(wxString(*c)));
    }

    // The selection as one digit per entry.
    std::string selection() const
    {
        std::string out;
        for (const vnFilterEntry* entry : m_panel->getEntries())
            out += entry->isSelected() ? '1' : '0';
        return out;
    }

    // The panel's filter is an AND root with one part per entry, so plain entries X and Y read
    // "AND[AND[X] AND[Y]]".
    std::string panelTree() const
    {
        Filter filter("Cash");
        m_panel->getFilter(filter);
        return tree(rootOf(filter));
    }

    // The index is looked up in the list as it is now and is not checked, so the caller must know
    // the current count.
    std::string entryTree(int index) const { return tree(rootOf(m_panel->getEntries()[index]->getFilter())); }

    vnScrollContainer* m_scroll = nullptr;
    vnFilterEntryPanel* m_panel = nullptr;
    // -1 means that no change has been reported yet, which differs from 0, a reported empty
    // selection.
    int m_lastSelection = -1;
    SlotContainer m_slots;
};

TEST_F(GuiFilterEntries, ClicksSelectByTheRulesOfCtrlAndShift)
{
    struct Click
    {
        int entry;
        bool ctrl;
        bool shift;
    };
    struct Case
    {
        const char* what;
        std::vector<Click> clicks;
        const char* selected;
    };
    // The last case traced: the plain click on 0 gives 10000, Ctrl on 2 gives 10100 and moves the
    // anchor to 2, and Shift on 4 fills 2 to 4 while entry 0 stays, hence 10111.
    const Case cases[] = {
        {"a plain click selects one", {{2, false, false}}, "00100"},
        {"a plain click on a selected entry deselects it", {{2, false, false}, {2, false, false}}, "00000"},
        {"a plain click moves the selection", {{1, false, false}, {3, false, false}}, "00010"},
        {"Ctrl-click adds one", {{1, false, false}, {3, true, false}}, "01010"},
        {"Ctrl-click takes one away", {{1, false, false}, {3, true, false}, {1, true, false}}, "00010"},
        {"Shift extends down from the anchor", {{1, false, false}, {3, false, true}}, "01110"},
        {"Shift extends up, the anchor kept", {{3, false, false}, {0, false, true}}, "11110"},
        {"Shift without an anchor is a plain click", {{2, false, true}}, "00100"},
        {"Shift on the anchor itself toggles only it", {{1, false, false}, {1, false, true}}, "00000"},
        {"the anchor is the last click", {{0, false, false}, {2, true, false}, {4, false, true}}, "10111"},
    };
    // The five entries are made once and shared by the cases, so the loop has to bring the list
    // back to nothing selected before it plays the next clicks.
    addLetters("ABCDE");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (vnFilterEntry* entry : m_panel->getEntries())
        {
            // A plain click on each selected entry clears the selection and the anchor.
            if (entry->isSelected())
                clickWith(entry, false, false);
        }
        ASSERT_EQ("00000", selection());
        // Two cases end with nothing selected, so no clearing click precedes the case after them.
        // This check then shows that deselecting the last entry had already dropped the anchor.
        ASSERT_EQ(nullptr, m_panel->getAnchor());
        for (const Click& click : c.clicks)
            clickWith(m_panel->getEntries()[click.entry], click.ctrl, click.shift);
        EXPECT_EQ(c.selected, selection());
        EXPECT_EQ(m_panel->getSelected().getCount(), m_lastSelection) << "the list reports every change";
    }
}

TEST_F(GuiFilterEntries, OrOnTwoEntriesLeavesOneSelectedEntryAndRemovesTheOtherOnTheNextTurn)
{
    addLetters("ABC");
    // Captions stand between neighbours: three entries have two, and the two left after the OR
    // have one.
    EXPECT_EQ(2, m_panel->getCaptionCount());
    clickWith(m_panel->getEntries()[0], false, false);
    clickWith(m_panel->getEntries()[1], true, false);
    // Taken before the command, to show later that the same object survives and holds the new
    // group, rather than a fresh entry put in its place.
    vnFilterEntry* first = m_panel->getEntries()[0];
    m_panel->selectedProcess(Filter::GROUP_OR);

    // The filter of the first entry changes at once, although B's entry is still in the list. Both
    // old roots are kept whole as subgroups.
    EXPECT_EQ("OR[AND[A] AND[B]]", entryTree(0));
    EXPECT_EQ(3, m_panel->getEntries().getCount()) << "removal waits for the event loop";
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().getCount() == 2; }));
    EXPECT_EQ(first, m_panel->getEntries()[0]) << "in A's place";
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(1, m_panel->getCaptionCount());
    EXPECT_EQ("AND[OR[AND[A] AND[B]] AND[C]]", panelTree());
    EXPECT_EQ("(A) OR (B)", utf8(first->getText()));
}

TEST_F(GuiFilterEntries, AndOfThreeAndNotTwiceGiveTheExpectedTrees)
{
    addLetters("ABC");
    // Starting from an empty selection, Ctrl-clicking every entry adds them one by one until all
    // three are selected.
    for (vnFilterEntry* entry : m_panel->getEntries())
        clickWith(entry, true, false);
    m_panel->selectedProcess(Filter::GROUP_AND);
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().getCount() == 1; }));
    EXPECT_EQ("AND[AND[A] AND[B] AND[C]]", entryTree(0));

    // The saved text is compared rather than the tree, so a difference that the tree does not
    // print would show as well.
    const std::string before = utf8(m_panel->getEntries()[0]->getFilter().save());
    m_panel->selectedProcess(Filter::GROUP_NOT);
    EXPECT_EQ("NOT[AND[AND[A] AND[B] AND[C]]]", entryTree(0));
    EXPECT_TRUE(m_panel->getEntries()[0]->isSelected());
    m_panel->selectedProcess(Filter::GROUP_NOT);
    EXPECT_EQ(before, utf8(m_panel->getEntries()[0]->getFilter().save())) << "NOT twice gives the filter back";
}

TEST_F(GuiFilterEntries, UngroupAppendsTheSubgroupsSelectedAndRemovesTheSplitEntry)
{
    add(single("X"));
    vnFilterEntry* grouped = add(ofGroup(groupOf(Filter::GROUP_OR, "ABC")));
    EXPECT_EQ(3, grouped->getFilterGroupCount());
    clickWith(grouped, false, false);
    m_panel->selectedUngroup();
    // Two entries plus three new ones make five, because the split entry is still waiting for its
    // removal. It leaves four.
    EXPECT_EQ(5, m_panel->getEntries().getCount());
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().getCount() == 4; }));
    EXPECT_EQ("0111", selection());
    EXPECT_EQ("AND[AND[X] AND[A] AND[B] AND[C]]", panelTree());

    // A wrapping of one subgroup is no group to split.
    m_panel->removeAll();
    // The removals must be over before new entries are added, or the counts below would mix old
    // and new ones.
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().isEmpty(); }));
    // The root holds a single subgroup, which in turn holds A and B. Splitting only the root would
    // give one entry; the expected two show that ungrouping looks through the wrapper.
    Filter::group wrapper;
    wrapper.section = "Cash";
    wrapper.groups.add(groupOf(Filter::GROUP_AND, "AB"));
    vnFilterEntry* wrapped = add(ofGroup(wrapper));
    clickWith(wrapped, false, false);
    m_panel->selectedUngroup();
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().getCount() == 2; }));
    EXPECT_EQ("AND[AND[A] AND[B]]", panelTree());
}

TEST_F(GuiFilterEntries, EntriesBesideSubgroupsSurviveNotAndUngroup)
{
    // A quick filter from elsewhere: a NOT group holding an entry of its own beside a
    // subgroup; and an AND group with entries beside two subgroups.
    Filter::group negated;
    negated.section = "Cash";
    negated.type = Filter::GROUP_NOT;
    // The subgroup is the whole root AND[B], while filters[0] on the next line lifts A out of its
    // root, so the tree is NOT[A AND[B]].
    negated.groups.add(rootOf(single("B")));
    negated.filters.add(rootOf(single("A")).filters[0]);
    add(ofGroup(negated));
    clickWith(m_panel->getEntries()[0], false, false);
    m_panel->selectedProcess(Filter::GROUP_NOT);
    EXPECT_EQ("AND[A AND[B]]", entryTree(0)) << "the negation goes, the entry A stays";

    Filter::group mixed = groupOf(Filter::GROUP_AND, "CD");
    mixed.filters.add(rootOf(single("E")).filters[0]);
    vnFilterEntry* entry = add(ofGroup(mixed));
    // A plain click moves the selection here, so the first entry is not split along with this one.
    clickWith(entry, false, false);
    m_panel->selectedUngroup();
    // The kept first entry, E, C and D make four. E had no subgroup of its own and comes back
    // wrapped in one, ahead of C and D.
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().getCount() == 4; }));
    EXPECT_EQ("AND[AND[A AND[B]] AND[E] AND[C] AND[D]]", panelTree());
}

TEST_F(GuiFilterEntries, RemoveButtonRemovesOnALaterTurnAndAGonePanelIsNoHarm)
{
    addLetters("AB");
    // The entry to be removed is also the selected one and the anchor, so its removal has to clear
    // both.
    clickWith(m_panel->getEntries()[1], false, false);
    int changes = 0;
    struct Counter
    {
        int* count;
        void hit() { ++*count; }
    } counter{&changes};
    // Declared after counter and therefore destroyed before it. Keep this order, as the slot
    // points at counter.
    SlotContainer slots;
    slots.addSlot(m_panel->entriesChanged.connect(
        new Slot_0_MemFunc<Counter>(&m_panel->entriesChanged, &counter, &Counter::hit)));

    vnImageButton* remove = m_panel->getEntries()[1]->getRemoveButton();
    // Both clicks arrive before any event is pumped, so the second asks for an entry whose removal
    // is already due. The extra pumping after the wait gives that second request time to run.
    remove->signalClicked.emit(remove->GetId());
    remove->signalClicked.emit(remove->GetId());
    EXPECT_EQ(2, m_panel->getEntries().getCount());
    ASSERT_TRUE(pumpUntil([this] { return m_panel->getEntries().getCount() == 1; }));
    pumpEvents(30);
    EXPECT_EQ(1, m_panel->getEntries().getCount()) << "a second removal of a gone entry changes nothing";
    EXPECT_EQ(nullptr, m_panel->getAnchor()) << "nothing is selected any more";
    EXPECT_EQ(0, m_lastSelection);
    EXPECT_GE(changes, 2);

    // Removals still pending when the panel goes.
    m_panel->removeAll();
    // The panel is a child of the container and goes with it while its removals are pending.
    // m_panel is cleared because it would dangle, and pumping afterwards lets anything still
    // queued come up.
    m_scroll->Destroy();
    m_panel = nullptr;
    pumpEvents(30);
}

TEST_F(GuiFilterEntries, AnEmptyListIsAnEmptyFilter)
{
    Filter filter("Cash");
    // An entry is put in beforehand to show that getFilter replaces the content of the filter it
    // is given and does not add to it.
    filter.appendFilter("Old", Array<wxString>(), "Old");
    m_panel->getFilter(filter);
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_EQ("", utf8(filter.save()));
}

TEST_F(GuiFilterEntries, ALongFilterWrapsAndTheEntryAndScrollAreaGrow)
{
    vnFilterEntry* shortEntry = add(single("Short"));
    const int oneLine = shortEntry->GetSize().y;
    Filter wide("Cash");
    for (int i = 0; i < 12; ++i)
        wide.appendFilter(wxString::Format("Entry%d", i), Array<wxString>(),
                          wxString::Format("A readable description number %d", i));
    const int panelBefore = m_panel->GetSize().y;
    vnFilterEntry* longEntry = add(wide);
    pumpEvents(20);

    const wxString wrapped = longEntry->getWrappedText();
    // More than one line break means at least three lines.
    EXPECT_GT(wrapped.Freq('\n'), 1) << utf8(wrapped);
    EXPECT_GT(longEntry->GetSize().y, oneLine * 2);
    EXPECT_NEAR(m_panel->GetSize().x, longEntry->GetSize().x, 3) << "the whole width but the gap at the right";
    EXPECT_GE(m_panel->GetSize().y, panelBefore + longEntry->GetSize().y);

    // Taller than the visible area: the scrolled area follows the list.
    for (int i = 0; i < 5; ++i)
        add(wide);
    pumpEvents(20);
    // The virtual size is at least as large as the client area, so the comparison below says
    // something about the list only once the list is the taller one.
    ASSERT_GT(m_panel->GetSize().y, m_scroll->GetClientSize().y);
    EXPECT_EQ(m_panel->GetSize().y, m_scroll->GetVirtualSize().y);

    // A narrower list wraps onto more lines.
    const int tall = longEntry->GetSize().y;
    // Halving the container's width has to reach the panel and then the entries, which takes some
    // turns of the event loop.
    m_scroll->SetSize(m_scroll->GetSize().x / 2, m_scroll->GetSize().y);
    pumpEvents(30);
    EXPECT_GT(longEntry->GetSize().y, tall);
}
