// The Add Filter panel in a real application on the test display: the page list by
// section with its icons, page links, history and Back labels, reset, the filter tree it
// hands over, where the compiled catalogue lives and when it is rebuilt, and the shipped
// catalogue built page by page in both sections.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/statbox.h>

#include "Database/LogCapture.h"
#include "FilterPanelsFixture.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItem.h"
#include "Filters/Panels/vnFilterItemPageLink.h"
#include "Filters/Panels/vnFilterPage.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"
#include "Gui/Controls/vnReportCtrl.h"

using namespace FilterPanelsTest;

namespace
{
// Ten pages, of which the two with a slash in their name are reached by links only, leaving eight
// rows: Main, CashOnly, TourneyOnly and P5 to P9. Main also carries the odd cases: an item type
// that no class knows, a link to a page that does not exist, and a caption with an ampersand.
const char* const kCatalogue = R"(<Filters>
  <Page name="Main" display="Main &amp; More">
    <Group name="Choices">
      <Item type="Toggle" name="Alpha" filter="VPIP"/>
      <Item type="Toggle" name="Beta" filter="Saw Flop" cashonly="true"/>
      <Item type="Mystery" name="Gamma" filter="Hero" tourneyonly="true"/>
    </Group>
    <Group>
      <Item type="PageLink" name="fallback" ref="Main/Sub"/>
      <Item type="PageLink" name="Nowhere" ref="Missing"/>
    </Group>
  </Page>
  <Page name="Main/Sub" display="Sub &amp; Co">
    <Group name="Deeper"><Item type="PageLink" name="x" ref="Main/Sub/Leaf"/></Group>
    <Group name="Sub choice"><Item type="Toggle" name="Delta" filter="VPIP"/></Group>
  </Page>
  <Page name="Main/Sub/Leaf" display="Leaf">
    <Group name="Leaf choice"><Item type="Toggle" name="Epsilon" filter="Saw Flop"/></Group>
  </Page>
  <Page name="CashOnly" display="Cash Only" cashonly="true"><Group name="c"><Item type="Toggle" name="c" filter="VPIP"/></Group></Page>
  <Page name="TourneyOnly" display="Tourney Only" tourneyonly="true"><Group name="t"><Item type="Toggle" name="t" filter="VPIP"/></Group></Page>
  <Page name="P5" display="P5"><Group name="g"><Item type="Toggle" name="i" filter="VPIP"/></Group></Page>
  <Page name="P6" display="P6"><Group name="g"><Item type="Toggle" name="i" filter="VPIP"/></Group></Page>
  <Page name="P7" display="P7"><Group name="g"><Item type="Toggle" name="i" filter="VPIP"/></Group></Page>
  <Page name="P8" display="P8"><Group name="g"><Item type="Toggle" name="i" filter="VPIP"/></Group></Page>
  <Page name="P9" display="P9"><Group name="g"><Item type="Toggle" name="i" filter="VPIP"/></Group></Page>
</Filters>
)";
} // namespace

// Opens panels on the fixture's frame and drives them by index. In a group with a header the
// header is entry 0 and the first real item entry 1; in a group without one, such as the second
// group of Main, items start at 0.
class GuiAddFilterPanel : public FilterPanelsFixture
{
protected:
    vnFilterPanelAddFilter* open(const wxString& section)
    {
        // The frame owns the panel, so one that a test does not destroy itself goes with the frame
        // in TearDown.
        auto* panel = new vnFilterPanelAddFilter(m_frame, wxID_ANY, section);
        // Without a sizer on the frame the size set next stays as given. The items need a real
        // size because click aims at the middle of the window.
        m_frame->SetSizer(nullptr);
        panel->SetSize(m_frame->GetClientSize());
        panel->Layout();
        pumpEvents(20);
        return panel;
    }

    static vnFilterGroup* group(vnFilterPanelAddFilter* panel, int index)
    {
        return panel->getShownPage()->control->getGroups()[index];
    }
    static vnFilterItem* item(vnFilterPanelAddFilter* panel, int groupIndex, int itemIndex)
    {
        return group(panel, groupIndex)->getFilterItems()[itemIndex];
    }
    static void back(vnFilterPanelAddFilter* panel)
    {
        // The event goes straight to the panel with the Back button's id, so it is handled before
        // ProcessEvent returns and needs neither a mouse nor an event loop.
        wxCommandEvent press(wxEVT_BUTTON, 9385);
        press.SetEventObject(panel->getBackButton());
        panel->GetEventHandler()->ProcessEvent(press);
    }
};

TEST_F(GuiAddFilterPanel, RowsBySectionWithCyclingIcons)
{
    writeCatalogue(kCatalogue);
    struct Case
    {
        const char* section;
        bool cashShown;
        bool tourneyShown;
    };
    // Ring is neither of the two sections, so both one-section rows are hidden for it, although
    // getPage, asked at the end, still finds the tournament-only page.
    const Case cases[] = {{"Cash", true, false}, {"Tournament", false, true}, {"Ring", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.section);
        vnFilterPanelAddFilter* panel = open(c.section);
        vnReportCtrl* grid = panel->getGrid();
        ASSERT_EQ(8, grid->getRowCount()) << "sub-pages have no row";
        EXPECT_EQ("Main & More", utf8(grid->getDataIndex(0, 1))) << "the list keeps the ampersand single";
        EXPECT_EQ("Main", utf8(grid->getSortDataIndex(0, 1)));
        EXPECT_EQ("{IMG:Icons/filters-gamedetails.png}", utf8(grid->getDataIndex(0, 0)));
        EXPECT_EQ("{IMG:Icons/filters-handdetails.png}", utf8(grid->getDataIndex(1, 0)));
        // Row 7 has the picture of row 0 again while row 1 has another, so the icons repeat after
        // seven rows.
        EXPECT_EQ("{IMG:Icons/filters-gamedetails.png}", utf8(grid->getDataIndex(7, 0)))
            << "icons cycle by row, hidden rows included";
        EXPECT_EQ(c.cashShown, grid->isShownRowID(1));
        EXPECT_EQ(c.tourneyShown, grid->isShownRowID(2));
        ASSERT_NE(nullptr, panel->getShownPage()) << "the first row's page opens";
        EXPECT_EQ("Main", utf8(panel->getShownPage()->name));
        EXPECT_EQ("Main & More", utf8(panel->getPageBox()->GetLabel()));
        panel->Destroy();
    }
    vnFilterPanelAddFilter* ring = open("Ring");
    EXPECT_NE(nullptr, ring->getPage("TourneyOnly", false)) << "a tournament-only page suits every section but Cash";
    EXPECT_EQ(nullptr, ring->getPage("CashOnly", false));
}

// Builds the same page for both sections. The item of the other section is left out of the group,
// so what follows moves up: Gamma is third under Tournament, where Beta is gone.
TEST_F(GuiAddFilterPanel, ItemsBySectionAndPageLinks)
{
    writeCatalogue(kCatalogue);
    vnFilterPanelAddFilter* cash = open("Cash");
    Array<vnFilterItem*> items = group(cash, 0)->getFilterItems();
    ASSERT_EQ(3, items.getCount()) << "header, Alpha and the cash-only Beta";
    EXPECT_EQ("Beta", utf8(items[2]->getLabel()));
    auto* link = wxDynamicCast(item(cash, 1, 0), vnFilterItemPageLink);
    ASSERT_NE(nullptr, link);
    EXPECT_EQ("Sub & Co", utf8(link->getLabel())) << "a link is labelled with its page's caption";
    EXPECT_EQ("Nowhere", utf8(item(cash, 1, 1)->getLabel())) << "a link to a missing page keeps its own name";

    vnFilterPanelAddFilter* tourney = open("Tournament");
    items = group(tourney, 0)->getFilterItems();
    ASSERT_EQ(3, items.getCount());
    EXPECT_EQ("Gamma", utf8(items[2]->getLabel()));
    EXPECT_EQ("vnFilterItem", utf8(items[2]->GetClassInfo()->GetClassName())) << "an unknown type is a plain item";
}

// Follows one panel through the whole cycle: choices on three pages, each reached by a link from
// the one before, back again, then the collected filters, a row click, reset and save. The steps
// depend on each other, since the filter tree checked later consists of the three toggles clicked
// on the way.
TEST_F(GuiAddFilterPanel, HistoryBackAndReset)
{
    writeCatalogue(kCatalogue);
    vnFilterPanelAddFilter* panel = open("Cash");
    int cancels = 0, saves = 0;
    struct Counter
    {
        int* count;
        void hit() { ++*count; }
    } cancel{&cancels}, save{&saves};
    // Declared after the counters, so it is destroyed before them; the slots hold their addresses.
    SlotContainer slots;
    slots.addSlot(panel->signal_cancel.connect(new Slot_0_MemFunc<Counter>(&panel->signal_cancel, &cancel, &Counter::hit)));
    slots.addSlot(panel->signal_save.connect(new Slot_0_MemFunc<Counter>(&panel->signal_save, &save, &Counter::hit)));

    // The history holds the shown page itself, so its count is 1 at the start and Back has nowhere
    // to go; the entry stays in place.
    back(panel);
    EXPECT_EQ(1, cancels) << "Back on the first page cancels";
    EXPECT_EQ(1, panel->getHistoryCount());

    click(item(panel, 0, 1)); // Alpha on the list's page
    click(item(panel, 1, 0)); // to Main/Sub
    EXPECT_EQ("Main/Sub", utf8(panel->getShownPage()->name));
    // In a wxButton label a single ampersand marks the shortcut letter, so a caption needs two for
    // one to appear.
    EXPECT_EQ("< Main && More", utf8(panel->getBackButton()->GetLabel())) << "a caption's & is doubled on the button";
    EXPECT_EQ("Sub & Co", utf8(panel->getPageBox()->GetLabel()));
    click(item(panel, 1, 1)); // Delta
    click(item(panel, 0, 1)); // to the leaf
    EXPECT_EQ(3, panel->getHistoryCount());
    EXPECT_EQ("< Sub && Co", utf8(panel->getBackButton()->GetLabel()));
    click(item(panel, 0, 1)); // Epsilon
    auto* link = wxDynamicCast(item(panel, 0, 0), vnFilterItemPageLink);
    ASSERT_EQ(nullptr, link) << "the leaf's first item is its header";

    back(panel);
    EXPECT_EQ("Main/Sub", utf8(panel->getShownPage()->name));
    EXPECT_EQ("< Main && More", utf8(panel->getBackButton()->GetLabel()));
    // Index 1 is the link below the header of Deeper. It reports the toggle set on the leaf, so
    // the choice survived leaving that page.
    auto* sublink = wxDynamicCast(item(panel, 0, 1), vnFilterItemPageLink);
    ASSERT_NE(nullptr, sublink);
    EXPECT_EQ("Epsilon", utf8(sublink->getSelectedString())) << "a link shows what its page holds";
    back(panel);
    EXPECT_EQ("< Cancel", utf8(panel->getBackButton()->GetLabel()));
    EXPECT_EQ(1, cancels);

    // Every built page is collected, in catalogue order, each in its own wrapper.
    Filter filter("Cash");
    panel->getFilters(filter);
    Filter::group root;
    filter.getFilters(root);
    EXPECT_EQ("Cash", utf8(root.section));
    // From the outside in: the root, one AND for each page, an AND inside it, then an OR with the
    // toggle's filter. The pages stand as Main with Alpha, Main/Sub with Delta and the leaf with
    // Epsilon; pages that were not opened add nothing.
    EXPECT_EQ("AND[AND[AND[OR[VPIP]]] AND[AND[OR[VPIP]]] AND[AND[OR[Saw Flop]]]]", tree(root));
    EXPECT_EQ("Choices Alpha", utf8(root.groups[0].groups[0].groups[0].filters[0].description));

    // The active row clicked again returns to its page and clears the history.
    click(item(panel, 1, 0));
    // The click before opened Main/Sub and made the history two entries long, so the 1 below shows
    // that it was cleared, not merely unchanged.
    panel->rptChanged(0);
    EXPECT_EQ(1, panel->getHistoryCount());
    EXPECT_EQ("Main", utf8(panel->getShownPage()->name));

    click(item(panel, 1, 0));
    panel->reset();
    EXPECT_EQ(1, panel->getHistoryCount());
    EXPECT_EQ("< Cancel", utf8(panel->getBackButton()->GetLabel()));
    Filter cleared("Cash");
    panel->getFilters(cleared);
    EXPECT_TRUE(cleared.isEmpty()) << "reset clears every built page";

    wxCommandEvent press(wxEVT_BUTTON, 9386);
    panel->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(1, saves);
}

TEST_F(GuiAddFilterPanel, CatalogueCacheInTheUserFolder)
{
    writeCatalogue(kCatalogue);
    vnFilterPanelAddFilter* first = open("Cash");
    EXPECT_EQ(8, first->getGrid()->getRowCount());
    const wxString cache = m_user->file("Data/Filters/Filters.vn4");
    EXPECT_EQ(utf8(cache), utf8(vnFilterPanelAddFilter::cachePath()));
    EXPECT_TRUE(wxFileExists(cache)) << "compiled into the user's data folder";
    EXPECT_FALSE(wxFileExists(m_app->file("Data/Filters/Filters.vn4"))) << "the data folder is left alone";

    // A newer catalogue is compiled again; an older one leaves the compiled form in use.
    writeCatalogue("<Filters><Page name=\"Only\" display=\"Only\"><Group name=\"g\"><Item type=\"Toggle\" name=\"i\" "
                   "filter=\"VPIP\"/></Group></Page></Filters>");
    // The rewritten file would be newer than the cache by itself, so it is dated an hour back.
    // Eight rows then prove that the cache is used, since the XML now has one page.
    wxDateTime older = wxDateTime::Now() - wxTimeSpan::Hours(1);
    wxFileName(m_app->file("Data/Filters/Filters.xml")).SetTimes(nullptr, &older, nullptr);
    EXPECT_EQ(8, open("Cash")->getGrid()->getRowCount());
    // An hour ahead puts the file past the cache whatever the resolution of the time stamps; one
    // row shows that the XML was compiled again.
    wxDateTime newer = wxDateTime::Now() + wxTimeSpan::Hours(1);
    wxFileName(m_app->file("Data/Filters/Filters.xml")).SetTimes(nullptr, &newer, nullptr);
    EXPECT_EQ(1, open("Cash")->getGrid()->getRowCount());
}

TEST_F(GuiAddFilterPanel, UnwritableCacheKeepsTheCataloguesPages)
{
    writeCatalogue(kCatalogue);
    LogCapture captured; // points the user folder at its own temporary folder
    // A file where the cache's folder belongs: the compiled form cannot be written.
    if (!wxDirExists(Options::getUserDataDirectory()))
        wxMkdir(Options::getUserDataDirectory());
    // A folder cannot be made where a plain file has the same name, so saving fails on every
    // account, even one that ignores folder permissions.
    TestSupport::writeFile(Options::getUserDataDirectory() + "/Filters", "in the way");
    vnFilterPanelAddFilter* panel = open("Cash");
    EXPECT_EQ(8, panel->getGrid()->getRowCount()) << "the pages read from the XML stay";
    ASSERT_NE(nullptr, panel->getShownPage());
    EXPECT_TRUE(captured.has("wdMoreFilters (Error)", "Unable to write the filter page cache"));
    // Destroyed here because the capture ends with this test body, before TearDown would remove
    // the panel.
    panel->Destroy();
    pumpEvents(10);
}

TEST_F(GuiAddFilterPanel, MissingOrBrokenCatalogueShowsNothing)
{
    // The fixture copies the filter definitions but no page catalogue, so this panel finds no
    // Filters.xml at all.
    vnFilterPanelAddFilter* none = open("Cash");
    EXPECT_EQ(0, none->getGrid()->getRowCount());
    EXPECT_EQ(nullptr, none->getShownPage());
    Filter filter("Cash");
    none->getFilters(filter);
    EXPECT_TRUE(filter.isEmpty());

    LogCapture captured;
    writeCatalogue("<Filters><Page name=\"a\">");
    vnFilterPanelAddFilter* broken = open("Cash");
    EXPECT_EQ(0, broken->getGrid()->getRowCount());
    EXPECT_TRUE(captured.has("wdMoreFilters (Error)", "Unable to load XML.  Reason: "));
    broken->Destroy();
    pumpEvents(10);
}

// Every page of the shipped catalogue builds in both sections, and every group offers
// something below its header.
TEST_F(GuiAddFilterPanel, ShippedCatalogueBuildsEveryPage)
{
    wxCopyFile(VN_SOURCE_DIR "/Data/Filters/Filters.xml", m_app->file("Data/Filters/Filters.xml"));
    for (const char* section : {"Cash", "Tournament"})
    {
        SCOPED_TRACE(section);
        vnFilterPanelAddFilter* panel = open(section);
        EXPECT_GE(panel->getGrid()->getRowCount(), 5);
        int built = 0;
        for (vnFilterPanelAddFilter::page_info& page : panel->getPages())
        {
            SCOPED_TRACE(utf8(page.name));
            // The true makes getPage build the page's control. A page of the other section gives a
            // null pointer and is skipped, not counted as a failure.
            vnFilterPanelAddFilter::page_info* record = panel->getPage(page.name, true);
            if (!record)
                continue;
            ++built;
            ASSERT_NE(nullptr, record->control);
            // getFilterItems includes the header, so it is taken off: a header alone counts 1 - 1
            // = 0 and fails.
            for (vnFilterGroup* g : record->control->getGroups())
                EXPECT_GE(g->getFilterItems().getCount() - (g->hasHeader() ? 1 : 0), 1);
        }
        // Keeps the loop from passing with everything skipped. Sub-pages count here though they
        // have no row, unlike in the row check above.
        EXPECT_GE(built, 6);
        panel->Destroy();
        pumpEvents(10);
    }
}
