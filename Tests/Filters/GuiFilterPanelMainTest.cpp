// The active-filter panel and the More Filters dialog under the test display: the
// buttons' states by selection, saving and loading quick filters (append and replace,
// the shapes of a loaded root), the dialog's title, its switch to the Add Filter panel and
// back, the filter it hands back, and its stored size.
#include <gtest/gtest.h>

#include <wx/statbox.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "FilterDialogsFixture.h"
#include "Filters/Panels/vnFilterEntry.h"
#include "Filters/Panels/vnFilterEntryPanel.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItem.h"
#include "Filters/Panels/vnFilterPage.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"
#include "Filters/Panels/vnFilterPanelMain.h"
#include "Filters/Panels/wdMoreFilters.h"
#include "Filters/Panels/wdQuickFiltersEdit.h"
#include "Filters/Panels/wdQuickFiltersSave.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"

using namespace FilterPanelsTest;
using namespace FilterDialogsTest;

namespace
{
// The tests drive the active-filter panel alone and then inside its dialog, pressing buttons by
// window id and reading the outcome from the entries, the tree of groups or the saved text. The
// ids here must match those the panel gives its buttons. A button that opens a modal dialog blocks
// until that dialog closes, so an OnModalDialog driver is set up before the press. Entries leave
// the list on a later turn of the event loop, so counts after OR, Clear and Replace are awaited
// with pumpUntil. Quick filters go through the shared FilterManager, where tests prepare and check
// them.
enum
{
    ID_ADD = 9270,
    ID_CLEAR = 9271,
    ID_AND = 9272,
    ID_OR = 9273,
    ID_NOT = 9274,
    ID_UNGROUP = 9275,
    ID_SAVE = 9276,
    ID_EDIT = 9277,
};
} // namespace

class GuiFilterPanelMain : public FilterDialogsFixture
{
protected:
    // The frame is the panel's parent and owns it, so the tests do not delete it. It gets its size
    // before the layout, so that the controls are placed for the real area.
    vnFilterPanelMain* open()
    {
        auto* panel = new vnFilterPanelMain(m_frame, wxID_ANY, "Cash");
        panel->SetSize(m_frame->GetClientSize());
        panel->Layout();
        pumpEvents(20);
        return panel;
    }

    // One digit per button, in the order AND, OR, NOT, Ungroup, Save: "00101" means that NOT and
    // Save are enabled.
    static std::string states(vnFilterPanelMain* panel)
    {
        std::string out;
        for (int id : {ID_AND, ID_OR, ID_NOT, ID_UNGROUP, ID_SAVE})
            out += buttonEnabled(panel, id) ? '1' : '0';
        return out;
    }

    static std::string filterTree(vnFilterPanelMain* panel)
    {
        Filter filter("Cash");
        panel->getFilter(filter);
        return tree(rootOf(filter));
    }

    // Looks the entry up in the current list without a check, so pending removals have to be
    // waited for before an index is used.
    static vnFilterEntry* entry(vnFilterPanelMain* panel, int index)
    {
        return panel->getEntryPanel()->getEntries()[index];
    }
    static int entryCount(vnFilterPanelMain* panel) { return panel->getEntryPanel()->getEntries().getCount(); }
};

TEST_F(GuiFilterPanelMain, ButtonsFollowTheSelection)
{
    vnFilterPanelMain* panel = open();
    EXPECT_EQ("00000", states(panel)) << "AND OR NOT Ungroup Save-as";
    // These five do not depend on the selection or on the list being filled. The casts give the
    // braced list one element type, since wxWidgets' ids and the enum above are different types
    // and a mixed list would not compile.
    for (int id : {int(wxID_CANCEL), int(wxID_OK), int(ID_ADD), int(ID_CLEAR), int(ID_EDIT)})
        EXPECT_TRUE(buttonEnabled(panel, id)) << id;
    // An ampersand in a button label marks a shortcut key and a doubled one stands for itself, so
    // the label is compared after RemoveMnemonics has turned it into what the user sees.
    EXPECT_EQ("Save & Apply Filters", utf8(wxControl::RemoveMnemonics(panel->FindWindow(wxID_OK)->GetLabel())));

    panel->addFilter(single("A"));
    panel->addFilter(ofGroup(groupOf(Filter::GROUP_AND, "BC")));
    panel->addFilter(Filter("Cash"));
    EXPECT_EQ(2, entryCount(panel)) << "an empty filter adds nothing";
    EXPECT_EQ("00001", states(panel)) << "the first entry enables Save as Quick Filter";

    clickWith(entry(panel, 0), false, false);
    EXPECT_EQ("00101", states(panel)) << "one plain entry: NOT only";
    clickWith(entry(panel, 1), false, false);
    EXPECT_EQ("00111", states(panel)) << "one entry of two groups: NOT and Ungroup";
    // Entry 1 is still selected from the click before, so Ctrl makes it two. NOT and Ungroup go
    // off, although entry 1 alone could be split.
    clickWith(entry(panel, 0), true, false);
    EXPECT_EQ("11001", states(panel)) << "two entries: AND and OR";

    int requests = 0;
    struct Counter
    {
        int* count;
        void hit() { ++*count; }
    } counter{&requests};
    SlotContainer slots;
    slots.addSlot(panel->addFilterRequested.connect(
        new Slot_0_MemFunc<Counter>(&panel->addFilterRequested, &counter, &Counter::hit)));
    // The panel just signals that a filter is wanted; switching to another panel is left to
    // whoever is connected.
    EXPECT_TRUE(pressButton(panel, ID_ADD));
    EXPECT_EQ(1, requests);

    EXPECT_TRUE(pressButton(panel, ID_OR));
    ASSERT_TRUE(pumpUntil([panel] { return entryCount(panel) == 1; }));
    // Entry 1 goes into the OR with its own AND around B and C, and the outermost AND is the root
    // that the panel writes around its entries.
    EXPECT_EQ("AND[OR[AND[A] AND[AND[B] AND[C]]]]", filterTree(panel));

    EXPECT_TRUE(pressButton(panel, ID_CLEAR));
    ASSERT_TRUE(pumpUntil([panel] { return entryCount(panel) == 0; }));
    // With the list empty, Save goes off as well, not just the four buttons that follow the
    // selection.
    EXPECT_EQ("00000", states(panel));
    EXPECT_EQ(nullptr, panel->getEntryPanel()->getAnchor());
}

TEST_F(GuiFilterPanelMain, LoadingAQuickFilterKeepsOrSplitsItsRootAndAppendsOrReplaces)
{
    FilterManager* store = FilterManager::inst();
    store->setQuickFilter("Cash", "OrRoot", ofGroup(groupOf(Filter::GROUP_OR, "XY")));
    store->setQuickFilter("Cash", "ThreeParts", ofGroup(groupOf(Filter::GROUP_AND, "ABC")));
    // D and E are subgroups of the root while F is an entry directly in it. That mixture decides
    // below whether the root may be split.
    Filter own = ofGroup(groupOf(Filter::GROUP_AND, "DE"));
    own.appendFilter("F", Array<wxString>(), "F");
    store->setQuickFilter("Cash", "OwnEntries", own);
    vnFilterPanelMain* panel = open();

    ScriptedBoxes boxes;
    panel->loadQuickFilter("OrRoot");
    EXPECT_TRUE(boxes.boxes.empty()) << "an empty list asks nothing";
    ASSERT_EQ(1, entryCount(panel)) << "an OR root stays one entry";
    EXPECT_EQ("OR[AND[X] AND[Y]]", tree(rootOf(entry(panel, 0)->getFilter())));

    // The box has its two buttons renamed, so wxOK stands for Append and wxCANCEL for Replace.
    // There is no answer that leaves the list as it was.
    boxes.answers = {wxOK};
    panel->loadQuickFilter("ThreeParts");
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("How would you like to load this Quick Filter?", utf8(boxes.boxes[0].message));
    EXPECT_EQ("Load Quick Filter", utf8(boxes.boxes[0].caption));
    EXPECT_EQ("Append To Existing", utf8(boxes.boxes[0].okCaption));
    EXPECT_EQ("Replace Existing", utf8(boxes.boxes[0].cancelCaption));
    EXPECT_EQ(wxOK | wxCANCEL | wxICON_QUESTION, boxes.boxes[0].style);
    pumpEvents(20);
    // The OR root already there counts as one, and A, B and C come as three more.
    EXPECT_EQ(4, entryCount(panel)) << "appended: an AND root of three subgroups gives three entries";

    boxes.answers = {wxCANCEL};
    panel->loadQuickFilter("OwnEntries");
    // The four old entries leave on a later turn, so the list is for a while longer than the one
    // entry expected.
    ASSERT_TRUE(pumpUntil([panel] { return entryCount(panel) == 1; }));
    EXPECT_EQ("AND[AND[F AND[D] AND[E]]]", filterTree(panel)) << "replaced; a root with entries stays whole";

    boxes.answers = {wxCANCEL};
    // A name that the store does not hold, answered with Replace, still clears the old entry and
    // brings no new one.
    panel->loadQuickFilter("No longer there");
    ASSERT_TRUE(pumpUntil([panel] { return entryCount(panel) == 0; }));
}

TEST_F(GuiFilterPanelMain, SaveAsQuickFilterStoresThePanelsFilterUnderTheChosenName)
{
    vnFilterPanelMain* panel = open();
    panel->addFilter(single("A"));
    panel->addFilter(single("B"));
    // The driver must exist before the press below, which does not return until the save dialog
    // has been closed.
    OnModalDialog<wdQuickFiltersSave> driver({[](wdQuickFiltersSave* dialog) {
        dialog->getNameBox()->SetValue("Mine");
        return pressButton(dialog, wxID_OK);
    }});
    EXPECT_TRUE(pressButton(panel, ID_SAVE));
    EXPECT_TRUE(driver.done());
    // The panel is asked for its filter again after saving, which gives the text to expect without
    // writing out the storage format here.
    Filter expected("Cash");
    panel->getFilter(expected);
    EXPECT_EQ(utf8(expected.save()), utf8(FilterManager::inst()->getQuickFilter("Cash", "Mine")));

    // Cancel stores nothing.
    OnModalDialog<wdQuickFiltersSave> cancel({[](wdQuickFiltersSave* dialog) {
        // A valid name is typed before Cancel, so that the missing quick filter is due to Cancel
        // and not to an empty or refused name.
        dialog->getNameBox()->SetValue("Never");
        return pressButton(dialog, wxID_CANCEL);
    }});
    EXPECT_TRUE(pressButton(panel, ID_SAVE));
    EXPECT_FALSE(FilterManager::inst()->hasQuickFilter("Cash", "Never"));
}

TEST_F(GuiFilterPanelMain, EditQuickFiltersLoadsTheChosenOneOnlyOnLoadFilters)
{
    FilterManager::inst()->setQuickFilter("Cash", "First", single("A"));
    FilterManager::inst()->setQuickFilter("Cash", "Second", single("B"));
    vnFilterPanelMain* panel = open();
    // The first visit is left with Cancel while a row is selected, to show that selecting alone
    // loads nothing.
    OnModalDialog<wdQuickFiltersEdit> close({[](wdQuickFiltersEdit* dialog) { return pressButton(dialog, wxID_CANCEL); }});
    EXPECT_TRUE(pressButton(panel, ID_EDIT));
    EXPECT_EQ(0, entryCount(panel));

    // Two steps on purpose: the first changes the row, and the second reads the name and presses
    // OK after the dialog has had a chance to react. Row 1 is "Second", as the names are listed in
    // sorted order.
    OnModalDialog<wdQuickFiltersEdit> load({[](wdQuickFiltersEdit* dialog) {
        dialog->getList()->setActiveRow(1, true, false, false);
        return true;
    },
                                            [](wdQuickFiltersEdit* dialog) {
                                                return dialog->getFilterName() == "Second" &&
                                                       pressButton(dialog, wxID_OK);
                                            }});
    EXPECT_TRUE(pressButton(panel, ID_EDIT));
    EXPECT_TRUE(load.done());
    ASSERT_EQ(1, entryCount(panel));
    EXPECT_EQ("AND[AND[B]]", filterTree(panel));
}

class GuiMoreFilters : public FilterDialogsFixture
{
protected:
    void SetUp() override
    {
        FilterDialogsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Written here, after the check, so that the catalogue is in place before a test opens the
        // dialog.
        writeSmallCatalogue();
    }

    // Shown without a modal loop, so the test goes on and can press buttons itself. The caller has
    // to call Destroy when it is done.
    wdMoreFilters* open(const Filter& filter)
    {
        auto* dialog = new wdMoreFilters(m_frame, filter, "Cash");
        dialog->Show();
        pumpEvents(30);
        return dialog;
    }

    static std::string result(wdMoreFilters* dialog)
    {
        Filter filter("Cash");
        dialog->getFilter(filter);
        return utf8(filter.save());
    }
};

TEST_F(GuiMoreFilters, SwitchesToTheAddFilterPanelAndBackWithWhatWasChosen)
{
    wdMoreFilters* dialog = open(Filter("Cash"));
    EXPECT_EQ("Cash Filters", utf8(dialog->GetTitle()));
    vnFilterPanelMain* main = dialog->getMainPanel();
    vnFilterPanelAddFilter* add = dialog->getAddPanel();
    EXPECT_TRUE(main->IsShown());
    EXPECT_FALSE(add->IsShown());

    EXPECT_TRUE(pressButton(main, ID_ADD));
    EXPECT_FALSE(main->IsShown());
    EXPECT_TRUE(add->IsShown());
    // The signal is emitted directly in place of the Add Filter panel's own Cancel button;
    // signal_save below does the same for its saving button.
    add->signal_cancel.emit();
    EXPECT_TRUE(main->IsShown());
    EXPECT_FALSE(add->IsShown());

    // "Add to Filter" with nothing chosen returns without an entry.
    EXPECT_TRUE(pressButton(main, ID_ADD));
    add->signal_save.emit();
    EXPECT_TRUE(main->IsShown());
    EXPECT_EQ(0, main->getEntryPanel()->getEntries().getCount());

    // A choice becomes one entry, and the next visit starts afresh.
    EXPECT_TRUE(pressButton(main, ID_ADD));
    vnFilterGroup* group = add->getShownPage()->control->getGroups()[0];
    click(group->getFilterItems()[1]);
    // The choice is read before signal_save, because the panel starts afresh on the next visit and
    // the choice could not be asked for later.
    Filter chosen("Cash");
    add->getFilters(chosen);
    add->signal_save.emit();
    ASSERT_EQ(1, main->getEntryPanel()->getEntries().getCount());
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(utf8(chosen.save()), utf8(main->getEntryPanel()->getEntries()[0]->getFilter().save()));
    EXPECT_TRUE(pressButton(main, ID_ADD));
    Filter afterReset("Cash");
    add->getFilters(afterReset);
    EXPECT_TRUE(afterReset.isEmpty()) << "the Add Filter panel was reset";
    dialog->Destroy();
}

TEST_F(GuiMoreFilters, HandsBackTheFilterItWasGivenAndKeepsOtherRootsWhole)
{
    struct Case
    {
        const char* what;
        Filter given;
        // How many entries the dialog makes of the root: 3 means that it was split into its
        // subgroups, 1 that it stayed whole.
        int entries;
    };
    // An AND root as well, but C sits directly in it beside the subgroups, so it is not split.
    Filter withOwn = ofGroup(groupOf(Filter::GROUP_AND, "AB"));
    withOwn.appendFilter("C", Array<wxString>(), "C");
    const Case cases[] = {
        {"an AND root of subgroups, as the panel writes it", ofGroup(groupOf(Filter::GROUP_AND, "ABC")), 3},
        {"an OR root", ofGroup(groupOf(Filter::GROUP_OR, "AB")), 1},
        {"a NOT root", ofGroup(groupOf(Filter::GROUP_NOT, "A")), 1},
        {"a root with entries of its own", withOwn, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wdMoreFilters* dialog = open(c.given);
        EXPECT_EQ(c.entries, dialog->getMainPanel()->getEntryPanel()->getEntries().getCount());
        Filter back("Cash");
        dialog->getFilter(back);
        // A split root comes back unchanged, because the panel writes the same AND root around the
        // parts. A root kept whole gains a level: OR[AND[A] AND[B]] returns as AND[OR[AND[A]
        // AND[B]]].
        if (c.entries > 1)
            EXPECT_EQ(utf8(c.given.save()), utf8(back.save())) << "unchanged by Save && Apply Filters";
        else
            EXPECT_EQ("AND[" + tree(rootOf(c.given)) + "]", tree(rootOf(back))) << "the whole root as one part";
        dialog->Destroy();
    }
}

TEST_F(GuiMoreFilters, OpensAtTheStoredSizeNeverBelowTheMinimumAndStoresItsSize)
{
    struct Case
    {
        const char* stored;
        wxSize expected;
    };
    // The stored text is width and height with a comma between. Without a value the dialog opens
    // at its minimum of 780 by 550, and 300 by 200 is raised to the same.
    const Case cases[] = {{"", wxSize(780, 550)}, {"900,700", wxSize(900, 700)}, {"300,200", wxSize(780, 550)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Must be written before the dialog is opened, since the size is checked right after
        // opening.
        Options::setString("WindowInfo", "FiltersDialogSize", c.stored, GuiOptions::getConfigFile());
        wdMoreFilters* dialog = open(Filter("Cash"));
        EXPECT_EQ(c.expected, dialog->GetSize());
        EXPECT_EQ(wxSize(780, 550), dialog->GetMinSize());
        dialog->Destroy();
    }

    // The last case left "300,200" in the settings, so reading 820 by 640 at the end can only come
    // from this dialog being closed.
    auto* dialog = new wdMoreFilters(m_frame, Filter("Cash"), "Cash");
    OnModalDialog<wdMoreFilters> driver({[](wdMoreFilters* d) {
        d->SetSize(820, 640);
        // Leaving with Cancel shows that the size is stored even when the filter is not taken
        // over.
        return pressButton(d->getMainPanel(), wxID_CANCEL);
    }});
    EXPECT_EQ(wxID_CANCEL, dialog->ShowModal());
    dialog->Destroy();
    int width = 0, height = 0;
    GuiOptions::getWindowSize("FiltersDialog", width, height);
    EXPECT_EQ(820, width);
    EXPECT_EQ(640, height);
}
