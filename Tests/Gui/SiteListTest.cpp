// The site list over the program's registered sites: which rows show, how a site hidden
// in the import options leaves the list at once, selection by abbreviation or name, and
// the site ids the signals carry.
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSiteList.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "Support/TestSupport.h"

namespace
{
// Keeps the ids from the three signals in separate vectors in arrival order, so a test checks the
// values and the number of emissions with one comparison.
struct Seen
{
    std::vector<int> selected, activated, rightClicked;
    SlotContainer slots;
    void onSelected(int id) { selected.push_back(id); }
    void onActivated(int id) { activated.push_back(id); }
    void onRightClicked(int id) { rightClicked.push_back(id); }
    // Connects one slot to each signal. Only emissions after this call are recorded, so the
    // selection the list makes while it is built stays out of the vectors.
    void watch(vnSiteList* list)
    {
        slots.addSlot(list->sigSelected.connect(new Slot_1_MemFunc<Seen, int>(&list->sigSelected, this, &Seen::onSelected)));
        slots.addSlot(
            list->sigActivated.connect(new Slot_1_MemFunc<Seen, int>(&list->sigActivated, this, &Seen::onActivated)));
        slots.addSlot(list->sigRightClicked.connect(
            new Slot_1_MemFunc<Seen, int>(&list->sigRightClicked, this, &Seen::onRightClicked)));
    }
};

// The site ids of the rows the list shows, in order.
std::vector<int> shownSites(vnSiteList* list)
{
    std::vector<int> ids;
    vnReportCtrl* grid = list->getGrid();
    for (int row = 0; row < grid->getRowCount(); ++row)
    {
        // The shown check takes a row id, not a position, so the position is translated first.
        // Column 0 holds the site id as text, which wxAtoi turns back into a number.
        if (grid->isShownRowID(grid->getRowID(row)))
            ids.push_back(wxAtoi(grid->getDataIndex(row, 0)));
    }
    return ids;
}
}

class GuiSiteList : public ControlFrameFixture
{
protected:
    GuiSiteList()
        : ControlFrameFixture({.title = "site list", .at = {40, 40}, .size = {300, 300}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        // Registration has to come first, because the loop below reads the sites from the manager.
        ProgramSites::registerAll();
        for (int i = 0; i < SiteInterfaceManager::sm_inst.getInterfaceCount(false); ++i)
        {
            // Each site lands in exactly one of the two vectors, in registration order. The tests
            // compare m_auto with the rows directly, so the list has to keep that order too.
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
            (site->supportsAutoImport() ? m_auto : m_manual).push_back(site->getSiteID());
        }
    }

    std::vector<int> m_auto, m_manual;
};

TEST_F(GuiSiteList, HidingASiteTakesItOutAtOnceAndSelectsTheFirstShownSite)
{
    // The test indexes m_auto[0] and m_auto[1], so it stops here when there are fewer than two.
    ASSERT_GE(m_auto.size(), 2u) << "two sites with automatic import are registered";
    // With false as third argument the list honours the hidden setting; with true as fourth it
    // shows only sites with automatic import. The panel, as parent, owns the control.
    auto* list = new vnSiteList(m_panel, wxID_ANY, false, true);
    list->SetSize(250, 250);
    Seen seen;
    seen.watch(list);
    EXPECT_EQ(shownSites(list), m_auto);
    EXPECT_EQ(list->getActiveSiteId(), m_auto[0]);

    // No events are pumped before the checks, so on the GUI thread the rebuild must be finished
    // when this call returns.
    ImportOptions::hidden(m_auto[0], true);
    EXPECT_EQ(shownSites(list), std::vector<int>(m_auto.begin() + 1, m_auto.end()));
    // One emission only: with sites 3, 7 and 9, hiding 3 leaves 7 and 9 and signals 7.
    EXPECT_EQ(seen.selected, std::vector<int>{m_auto[1]});
    EXPECT_EQ(list->getActiveSiteId(), m_auto[1]);

    // From another thread the rebuild waits for the GUI thread.
    seen.selected.clear();
    std::thread writer([&] { ImportOptions::hidden(m_auto[0], false); });
    writer.join();
    // The setting is already written after the join, but the list rebuilds only while events are
    // dispatched. The wait ends at the first selection signal or after 2000 ms.
    pumpUntil([&] { return !seen.selected.empty(); }, 2000);
    EXPECT_EQ(shownSites(list), m_auto);
    EXPECT_EQ(seen.selected, std::vector<int>{m_auto[0]});
}

TEST_F(GuiSiteList, AListWithHiddenSitesIgnoresTheHiddenSetting)
{
    // One site is hidden before the list is built and another afterwards, so both the first fill
    // and the reaction to a change are covered.
    ImportOptions::hidden(m_auto[0], true);
    auto* list = new vnSiteList(m_panel, wxID_ANY, true, true);
    Seen seen;
    seen.watch(list);
    EXPECT_EQ(shownSites(list), m_auto);
    ImportOptions::hidden(m_auto[1], true);
    EXPECT_EQ(shownSites(list), m_auto);
    EXPECT_TRUE(seen.selected.empty());
    ImportOptions::hidden(m_auto[0], false);
    ImportOptions::hidden(m_auto[1], false);

    // Without the automatic-import rule every site shows.
    auto* all = new vnSiteList(m_panel, wxID_ANY, true, false);
    EXPECT_EQ(shownSites(all).size(), m_auto.size() + m_manual.size());
}

TEST_F(GuiSiteList, SelectSiteMatchesAbbreviationOrNameExactlyAndSignalsCarryIds)
{
    auto* list = new vnSiteList(m_panel, wxID_ANY, true, false);
    list->SetSize(250, 250);
    Seen seen;
    seen.watch(list);
    SiteInterface* last = SiteInterfaceManager::sm_inst.getInterface(SiteInterfaceManager::sm_inst.getInterfaceCount(false) - 1);
    struct Row
    {
        const char* story;
        wxString text;
        int active;
    };
    const int first = list->getActiveSiteId();
    // The rows run in order on one list, so each starts from the selection the row before it left.
    // A text that matches nothing keeps that selection: the upper-case name expects the last site,
    // the unknown name the first.
    const std::vector<Row> rows = {
        {"abbreviation", last->getSiteAbbr(), last->getSiteID()},
        {"other letter case", SiteInterfaceManager::sm_inst.getInterface(0)->getSiteName().Upper(), last->getSiteID()},
        {"site name", SiteInterfaceManager::sm_inst.getInterface(0)->getSiteName(), first},
        {"no such site", "Nowhere Poker", first},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        list->selectSite(row.text);
        EXPECT_EQ(list->getActiveSiteId(), row.active);
    }
    // Four calls give two signals, because a failed match emits nothing.
    EXPECT_EQ(seen.selected, (std::vector<int>{last->getSiteID(), first}));

    auto send = [&](wxEventType type, int row) {
        wxListEvent event(type, list->getGrid()->GetId());
        event.SetIndex(row);
        event.SetEventObject(list->getGrid());
        list->getGrid()->GetEventHandler()->ProcessEvent(event);
    };
    bool reachedParent = false;
    // List events travel up to the parent unless a handler consumes them, so this flag shows
    // whether the list let the right click through.
    m_panel->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [&](wxListEvent&) { reachedParent = true; });
    send(wxEVT_LIST_ITEM_RIGHT_CLICK, 0);
    send(wxEVT_LIST_ITEM_ACTIVATED, 0);
    EXPECT_EQ(seen.rightClicked, std::vector<int>{first});
    EXPECT_EQ(seen.activated, std::vector<int>{first});
    EXPECT_FALSE(reachedParent);

    // No active row reads as site 0.
    list->getGrid()->clear();
    EXPECT_EQ(list->getActiveSiteId(), 0);
}
