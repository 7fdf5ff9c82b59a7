// The report filter bar on report pages over real imported hands: the cash bar's rows,
// two pages of one section kept in step, the active-filters file of the section, the
// stakes list refilled from an import thread, the quick-filter list following renames and
// removals, the shown parts the page switches; and the tournament buy-in monitor against
// the test server.
#include <thread>

#include <wx/checklst.h>
#include <wx/datectrl.h>
#include <wx/ffile.h>
#include <wx/stattext.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Filters/FilterManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/Filters/ReportFilterRules.h"
#include "Gui/Reports/Filters/TourneyBuyinMonitor.h"
#include "Gui/Reports/Filters/cbiReportFilters.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/rptSingleReport.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Counts the emissions of a signal.
struct Counter
{
    // The slot is built on this object's address, so a Counter has to stay where it was
    // constructed while it is connected. Copying or moving one would leave hit() running on the
    // old object.
    explicit Counter(Signal_0& signal)
    {
        m_slots.addSlot(signal.connect(new Slot_0_MemFunc<Counter>(&signal, this, &Counter::hit)));
    }
    void hit() { ++count; }
    // Starts at zero on construction, so emissions before the Counter was made are not seen. Tests
    // place it right after their preparation for that reason.
    int count = 0;

private:
    SlotContainer m_slots;
};

// Returns the text of the chosen item, or an empty string when nothing is selected. The negative
// index must be caught before the cast, since -1 as unsigned would ask for an item far past the
// end.
wxString selected(vnComboBox* list)
{
    const int at = list->GetSelection();
    return at < 0 ? wxString() : list->GetString(static_cast<unsigned>(at));
}

// The section filters, the file flags and the page maker are process-wide state, so the fixture
// clears or swaps them around each test. Sections are named by two keys: "Cash" holds the section
// filter and "Cash Quick" what the bar's own lists choose; "Tournament" follows the same pattern.
class PgGuiReportFilterBar : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the frame is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The flags outlive the bars. Clearing them makes the next bar of a section its first
        // again, the one that reads the active-filters file.
        cbiReportFilters::resetFileFlags();
        for (const char* key : {"Cash", "Cash Quick", "Tournament", "Tournament Quick"})
            Filter::setGlobalFilter(key, Filter());
        // Taken before install(), so that TearDown can put back the maker that was there before
        // the result pages.
        m_previousMaker = WindowMain::services().createPage;
        ResultsPages::install();
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
    }
    void TearDown() override
    {
        // m_previousMaker is filled only once SetUp is past its early return. The frame check
        // keeps an empty function from being stored when no frame was made.
        if (frame)
            WindowMain::services().createPage = m_previousMaker;
        for (const char* key : {"Cash", "Cash Quick", "Tournament", "Tournament Quick"})
            Filter::setGlobalFilter(key, Filter());
        ReportsFixture::TearDown();
    }
    // Makes a page through the same service the main window offers, and leaves it selected. A test
    // that makes two pages must therefore select the first again if it wants that one on top.
    wpReportPage* makePage(const wxString& kind, const wxString& title)
    {
        WindowPage* made = WindowMain::services().createPage(kind, bar);
        EXPECT_NE(made, nullptr) << utf8(kind);
        bar->addPage(title, made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        frame->Layout();
        GuiFixture::pumpEvents(100);
        // Null when the page is not a report page, so callers assert the result before using it.
        return dynamic_cast<wpReportPage*>(made);
    }
    // A bar of its own in the frame, its lists filled.
    cbiReportFilters* makeBar(const wxString& section)
    {
        auto* filters = new cbiReportFilters(frame, section);
        frame->GetSizer()->Add(filters, 0, wxEXPAND);
        frame->Layout();
        // The lists are filled some time after construction, so the helper runs events until the
        // game list has an item. Checks on list contents would otherwise race with the filling.
        GuiFixture::pumpUntil([&] { return filters->getGameList()->GetCount() > 0; });
        return filters;
    }
    // Chooses an item as the user does: selection, then the list's event through the bar.
    static void choose(cbiReportFilters* filters, vnComboBox* list, int index)
    {
        list->SetSelection(index);
        // The event has the id of the inner combo but names the outer list as its object, so the
        // bar's handler can be reached by id and still find the list it knows.
        wxCommandEvent event(wxEVT_COMBOBOX, list->getCombo()->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        // ProcessEvent runs the handlers before it returns. This is why tests check the stored
        // filter and the other bar directly after choose(), without pumping events.
        filters->GetEventHandler()->ProcessEvent(event);
    }
    static Filter global(const wxString& key)
    {
        Filter filter;
        Filter::getGlobalFilter(key, filter);
        return filter;
    }
    // Asks the same rule for the path as the production code offers, so the tests do not fix a
    // file name of their own.
    wxString filterFile(const wxString& section)
    {
        return ReportFilterRules::activeFiltersFile(Options::getConfigDirectory(), section);
    }

    vnButtonBar* bar = nullptr;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
};

// Finds a page's report by its name; the first match wins, and null means that the page has none
// of that name.
rptReportBase* entry(wpReportPage* page, const wxString& name)
{
    for (const wpReportPage::report_entry_t& e : page->getReports())
        if (e.name == name)
            return e.report;
    return nullptr;
}

// Paints the grid and ticks its cycle to the end.
void fill(vnQueryReport* grid)
{
    // The first wait lets a load or retrieve that is already pending settle. The second also
    // demands isLoaded(), so a grid that is merely idle does not pass, and it has its own limit of
    // 20000.
    GuiFixture::pumpUntil([&] { return !grid->isLoadPending() && !grid->isRetrievePending(); });
    GuiFixture::pumpUntil([&] { return grid->isLoaded() && !grid->isLoadPending(); }, 20000);
}
} // namespace

TEST_F(PgGuiReportFilterBar, TwoCashPagesShareTheirFiltersAndTheCashBarHasNoTournamentRows)
{
    // Stored before the page is made, because the test later reads the grid of this report and
    // needs it to be the active one.
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Player Summary");
    wpReportPage* results = makePage("wpCashResults", "Results");
    wpReportPage* statistics = makePage("wpCashStatistics", "Statistics");
    ASSERT_NE(results, nullptr);
    ASSERT_NE(statistics, nullptr);
    // makePage() left the statistics page selected, so the results page is brought back on top for
    // its grid to be shown and loaded.
    bar->selectPage(results);
    GuiFixture::pumpEvents(100);
    cbiReportFilters* first = results->getReportFilters();
    cbiReportFilters* second = statistics->getReportFilters();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetParent(), results->getReportOptions()->GetParent()) << "beside the report options";
    EXPECT_EQ(first->getStakeLabel()->GetLabel(), "Stake:");
    // On a cash bar the getters of the tournament controls return null, so code shared by both
    // sections has to check them before use.
    EXPECT_EQ(first->getFlagsList(), nullptr);
    EXPECT_EQ(first->getTourneyTypeList(), nullptr);
    EXPECT_EQ(first->getTourneyBuyinList(), nullptr);
    EXPECT_EQ(first->getStakeList()->GetString(0), " All Stakes");
    EXPECT_GT(first->getStakeList()->GetCount(), 1u) << "the imported limit is offered";
    EXPECT_EQ(first->getQuickList()->GetString(0), " No Quick Filter");
    // A cash bar takes the switches without tournament controls.
    first->allowFilters(false);
    first->allowMoreFilters(false);
    first->notifyUpdateBuyins();
    first->allowFilters(true);
    first->allowMoreFilters(true);

    // Connected after the switches above, so the counts cover only the choices that follow.
    Counter firstRuns(first->signalFiltersChanged);
    Counter secondRuns(second->signalFiltersChanged);
    // Item 1 is "Holdem". The choice is stored under "Cash Quick" as "Game Type" with the
    // parameter "1", and then both bars signal once, the one that was used and the one that only
    // follows.
    choose(first, first->getGameList(), 1);
    EXPECT_EQ(selected(second->getGameList()), "Holdem") << "the other page shows the choice";
    EXPECT_EQ(firstRuns.count, 1);
    EXPECT_EQ(secondRuns.count, 1);
    EXPECT_EQ(second->getGameLabel()->GetForegroundColour(), cbiReportFilters::activeColour());
    Filter::info info;
    // Asserted rather than expected, because the next line indexes params, which would be empty if
    // the filter were absent.
    ASSERT_TRUE(global("Cash Quick").getFilterInfo("Game Type", info));
    EXPECT_EQ(info.params[0], "1");
    EXPECT_TRUE(global("Tournament Quick").isEmpty()) << "the tournament section is untouched";

    // The stake with its escaped literal selects its item again on both bars.
    choose(second, second->getStakeList(), 1);
    const wxString stake = second->getStakeList()->GetString(1);
    EXPECT_EQ(selected(first->getStakeList()), stake);
    ASSERT_TRUE(global("Cash Quick").getFilterInfo("Limits", info));
    EXPECT_EQ(info.description, stake);
    // The bet type leaves a cash stake in place.
    choose(first, first->getLimitList(), 1);
    EXPECT_EQ(selected(second->getStakeList()), stake);
    EXPECT_EQ(selected(second->getLimitList()), "No Limit");

    // The page's grids run with the stored filters: the game, stake and bet type of the
    // imported hands keep all of them.
    auto* summary = dynamic_cast<rptSingleReport*>(entry(results, "Player Summary"));
    ASSERT_NE(summary, nullptr);
    vnQueryReport* grid = summary->getGrid();
    fill(grid);
    ASSERT_EQ(grid->grid->getRowCount(), 1) << utf8(grid->getEmptyText());
    // The expected number comes from the database and not from a constant, so the check holds for
    // whatever hands the fixture imported.
    const int hands = handsAndVpip(hero).first;
    EXPECT_EQ(grid->grid->getDataIndex(0, grid->grid->findHeader("Hands")), wxString::Format("%d", hands));

    // One day of the file through the first picker: the grid counts that day's hands.
    const std::string dayText = scalar("SELECT to_char(min(date_played), 'YYYY-MM-DD') FROM cash_hand_summary");
    wxDateTime day;
    ASSERT_TRUE(day.ParseISODate(wxString::FromUTF8(dayText)));
    // The picker is set first and the date item chosen afterwards. Setting a wxWidgets date picker
    // from code sends no event, so it is the choice that stores the day. Item 7 is the one that
    // uses the first picker alone.
    second->getFirstPicker()->SetValue(day);
    choose(second, second->getDateList(), 7);
    EXPECT_TRUE(first->getFirstPicker()->IsShown());
    EXPECT_EQ(first->getFirstPicker()->GetValue().FormatISODate(), wxString::FromUTF8(dayText));
    // A single quote in the player name is doubled for the SQL literal. BETWEEN includes both
    // ends, so 00:00:00 to 23:59:59 covers the one day the grid is filtered to.
    const std::string onDay = scalar(
        "SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
        "WHERE p.player_name = '" + utf8(wxReplace(hero, "'", "''")) + "' AND s.date_played BETWEEN '" + dayText +
        " 00:00:00' AND '" + dayText + " 23:59:59'");
    // With no hands on that day the comparison below would prove little, so the count has to be
    // above zero first.
    ASSERT_GT(std::atoi(onDay.c_str()), 0);
    // The filter change makes the grid load again, so the old count must not be read before the
    // new cycle has ended.
    fill(grid);
    EXPECT_EQ(grid->grid->getDataIndex(0, grid->grid->findHeader("Hands")), wxString::FromUTF8(onDay));

    // "Clear All Filters Above" empties the bar's own filter and the grid counts all again.
    wxHyperlinkEvent clear(first->FindWindow(cbiReportFilters::ID_CLEAR_SIMPLE), cbiReportFilters::ID_CLEAR_SIMPLE,
                           wxString());
    first->GetEventHandler()->ProcessEvent(clear);
    EXPECT_TRUE(global("Cash Quick").isEmpty());
    EXPECT_EQ(selected(second->getGameList()), " All Games");
    fill(grid);
    EXPECT_EQ(grid->grid->getDataIndex(0, grid->grid->findHeader("Hands")), wxString::Format("%d", hands));
}

TEST_F(PgGuiReportFilterBar, TheFirstBarReadsTheActiveFiltersAndTheFirstDestroyedWritesThem)
{
    Filter section;
    section.appendFilter("Hero", Array<wxString>(), "me");
    Filter quick;
    // Game 2 is shown as "All Omaha" below. In the other tests 1 stands for "Holdem" and 3 for
    // "Omaha Hi", so each filter here is told apart by the text in the game list.
    ReportFilterRules::applyGame(quick, 2);
    {
        // The inner block closes the file before the bar is made. While it is open, the written
        // text may still sit in the buffer and the bar would read an incomplete file.
        wxFFile file(filterFile("Cash"), "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write(ReportFilterRules::encodeActiveFilters(section, quick));
    }
    cbiReportFilters* first = makeBar("Cash");
    EXPECT_EQ(global("Cash").save(), section.save());
    EXPECT_EQ(global("Cash Quick").save(), quick.save());
    EXPECT_EQ(selected(first->getGameList()), "All Omaha");
    EXPECT_TRUE(first->getActiveText()->IsShown());
    EXPECT_TRUE(first->getActiveLabel()->IsShown());

    // A second bar reads nothing: the filters changed since stay.
    Filter::setGlobalFilter("Cash Quick", Filter());
    // The file still holds the Omaha choice, so a second read would bring it back and the check
    // below would fail.
    cbiReportFilters* second = makeBar("Cash");
    EXPECT_TRUE(global("Cash Quick").isEmpty());

    // The first destroyed writes the section's filters; later ones write nothing.
    Filter::setGlobalFilter("Cash", Filter());
    first->Destroy();
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(wxReadFile(filterFile("Cash")), "IAogCg==") << "two empty filters: a space on each line";
    // Gives the section a content that differs from the file, so a write by the second bar would
    // show up as a changed text.
    Filter::setGlobalFilter("Cash", section);
    second->Destroy();
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(wxReadFile(filterFile("Cash")), "IAogCg==");
    EXPECT_FALSE(wxFileExists(filterFile("Tournament"))) << "each section its own file";
}

TEST_F(PgGuiReportFilterBar, AStakeReadFromTheFileSurvivesUntilTheListsAreFilledAndAnUnknownOneGoes)
{
    // Taken from the database so that the stake is one the filled list is sure to offer; the text
    // differs with the imported hands.
    const wxString limit = wxString::FromUTF8(scalar("SELECT limit_name FROM cash_limit ORDER BY id_limit LIMIT 1"));
    ASSERT_FALSE(limit.IsEmpty());
    Filter quick;
    ReportFilterRules::applyStake(quick, "Cash", limit);
    {
        wxFFile file(filterFile("Cash"), "wb");
        file.Write(ReportFilterRules::encodeActiveFilters(Filter(), quick));
    }
    // The bar reads the file before its lists are filled: the stake must not be judged
    // against the empty list.
    cbiReportFilters* filters = makeBar("Cash");
    EXPECT_EQ(selected(filters->getStakeList()), limit);
    EXPECT_TRUE(global("Cash Quick").hasFilter("Limits"));
    EXPECT_EQ(filters->getStakeLabel()->GetForegroundColour(), cbiReportFilters::activeColour());

    // A stake the database does not hold is dropped from the stored filter, silently.
    Filter other;
    ReportFilterRules::applyStake(other, "Cash", "$500/$1000 NL");
    ReportFilterRules::applyGame(other, 1);
    Filter::setGlobalFilter("Cash Quick", other);
    // Connected after the filter was stored by hand, so only emissions from populateFilters()
    // would be counted.
    Counter shown(filters->signalFiltersChanged);
    // The refill checks the stored stake against the new items. The unknown one falls back to item
    // 0 and only "Limits" leaves the filter; "Game Type" stays.
    filters->populateFilters();
    EXPECT_EQ(filters->getStakeList()->GetSelection(), 0);
    EXPECT_FALSE(global("Cash Quick").hasFilter("Limits"));
    EXPECT_TRUE(global("Cash Quick").hasFilter("Game Type"));
    EXPECT_NE(filters->getStakeLabel()->GetForegroundColour(), cbiReportFilters::activeColour());
    EXPECT_EQ(shown.count, 0);
}

TEST_F(PgGuiReportFilterBar, AFileWithoutExactlyTwoLinesOrDamagedChangesNothingAndIsRewritten)
{
    Filter kept;
    ReportFilterRules::applyGame(kept, 3);
    // The contents miss the two-line form from both sides: one line, three lines, and a text that
    // is not valid base64. The one-line case holds a real filter, so a lenient reader would be
    // noticed.
    for (const wxString& content : {vnxBase64Encode(Buffer(kept.save() + "\n")),
                                    vnxBase64Encode(Buffer(wxString(" \n \n \n"))), wxString("%%%garbage%%%")})
    {
        SCOPED_TRACE(utf8(content));
        // Needed in each round. Without it only the first round's bar would read the file, and the
        // later contents would pass untested.
        cbiReportFilters::resetFileFlags();
        // Set anew before each bar, so a rejected file has something to leave alone: game 3,
        // "Omaha Hi".
        Filter::setGlobalFilter("Tournament Quick", kept);
        {
            wxFFile file(filterFile("Tournament"), "wb");
            file.Write(content);
        }
        cbiReportFilters* filters = makeBar("Tournament");
        EXPECT_EQ(global("Tournament Quick").save(), kept.save());
        EXPECT_EQ(selected(filters->getGameList()), "Omaha Hi");
        // Destroying the round's first bar writes the file, which is how the bad content gets
        // replaced.
        filters->Destroy();
        GuiFixture::pumpEvents(30);
        Filter section;
        Filter quick;
        ASSERT_TRUE(ReportFilterRules::decodeActiveFilters(wxReadFile(filterFile("Tournament")), section, quick))
            << "written again at the end";
        EXPECT_EQ(quick.save(), kept.save());
    }
}

TEST_F(PgGuiReportFilterBar, AnImportThreadsLimitRefillsTheStakesOnTheGuiThreadKeepingTheChoice)
{
    cbiReportFilters* filters = makeBar("Cash");
    vnComboBox* stakes = filters->getStakeList();
    ASSERT_GT(stakes->GetCount(), 1u);
    // Taken before the stale item is added, so it is the size the list must return to after the
    // refill.
    const unsigned count = stakes->GetCount();
    choose(filters, stakes, 1);
    const wxString stake = selected(stakes);
    // A stale list: the refill drops what the lookups no longer hold.
    stakes->Append("Stale");
    // The slots run on the importer's thread. The bar may only pass the work on from there, as
    // wxWidgets controls must be changed on the GUI thread.
    std::thread importer([] { LookupManager::sm_inst.m_limitsChanged.emit(1); });
    importer.join();
    EXPECT_EQ(stakes->GetCount(), count + 1) << "nothing touched off the GUI thread";
    // Between the join and this call the GUI thread has handled no events, so the extra item was
    // still there. Pumping lets the waiting refill run and remove it.
    GuiFixture::pumpUntil([&] { return stakes->GetCount() == count; });
    EXPECT_EQ(stakes->GetCount(), count);
    EXPECT_EQ(selected(stakes), stake);

    // A bar that goes before its pending refill runs is never touched by it.
    std::thread again([] { LookupManager::sm_inst.m_limitsChanged.emit(1); });
    again.join();
    // Destroyed while its refill is still waiting. The pump afterwards gives that call its chance
    // to run, and it must not reach the deleted bar.
    filters->Destroy();
    GuiFixture::pumpEvents(100);
}

TEST_F(PgGuiReportFilterBar, RenamedOrDeletedQuickFiltersRefillTheListAndReshowTheSection)
{
    cbiReportFilters* filters = makeBar("Cash");
    Filter mine;
    mine.appendFilter("Game Type", Array<wxString>(), "Holdem");
    FilterManager::inst()->setQuickFilter("Cash", "Mine", mine);
    // Both names hold the same filter, so the section's filter alone cannot tell them apart.
    // "Mine" was stored first and wins the match, even though the sorted list shows "Another"
    // above it.
    FilterManager::inst()->setQuickFilter("Cash", "Another", mine);
    vnComboBox* quick = filters->getQuickList();
    // Three items are the " No Quick Filter" entry and the two names. The list is already refilled
    // here, without any pumping of events.
    ASSERT_EQ(quick->GetCount(), 3u);
    EXPECT_EQ(quick->GetString(1), "Another") << "sorted";
    choose(filters, quick, static_cast<int>(quick->FindString("Mine", true)));
    // A quick filter is copied into the section filter, "Cash". The lists for game, stake and the
    // like write to "Cash Quick" instead.
    EXPECT_EQ(global("Cash").save(), mine.save());
    EXPECT_EQ(selected(quick), "Mine") << "the first stored one with equal text";
    EXPECT_EQ(filters->getQuickLabel()->GetForegroundColour(), cbiReportFilters::activeColour());

    Counter shown(filters->signalFiltersChanged);
    FilterManager::inst()->removeQuickFilter("Cash", "Another");
    EXPECT_EQ(quick->GetCount(), 2u);
    EXPECT_EQ(shown.count, 0) << "another name: the list alone is refilled";
    EXPECT_EQ(selected(quick), "Mine");
    // Stored again after "Mine", so "Mine" is still the first match until it is removed on the
    // next line.
    FilterManager::inst()->setQuickFilter("Cash", "Another", mine);
    FilterManager::inst()->removeQuickFilter("Cash", "Mine");
    EXPECT_EQ(shown.count, 1) << "the selected one went: the section shows its filters again";
    EXPECT_EQ(selected(quick), "Another") << "the section filter equals the one left";

    // Item 0 empties the section filter, and with nothing active the text, its label and the link
    // to clear it are all hidden.
    choose(filters, quick, 0);
    EXPECT_TRUE(global("Cash").isEmpty());
    EXPECT_FALSE(filters->getActiveText()->IsShown());
    EXPECT_FALSE(filters->getActiveLabel()->IsShown());
    EXPECT_FALSE(filters->FindWindow(cbiReportFilters::ID_CLEAR_GLOBAL)->IsShown());
}

TEST_F(PgGuiReportFilterBar, ThePickersFollowTheDateChoiceWhenTheDateFilterIsAllowedAgain)
{
    cbiReportFilters* filters = makeBar("Tournament");
    // Item 8 needs both pickers, where item 7 needs just the first and item 1 needs none. Allowing
    // the date filter again has to go by this choice and not simply show everything.
    choose(filters, filters->getDateList(), 8);
    EXPECT_TRUE(filters->getFirstPicker()->IsShown());
    EXPECT_TRUE(filters->getSecondPicker()->IsShown());
    filters->allowDateFilter(false);
    EXPECT_FALSE(filters->getFirstPicker()->IsShown());
    EXPECT_FALSE(filters->getSecondPicker()->IsShown());
    filters->allowDateFilter(true);
    EXPECT_TRUE(filters->getFirstPicker()->IsShown());
    EXPECT_TRUE(filters->getSecondPicker()->IsShown());
    choose(filters, filters->getDateList(), 1);
    filters->allowDateFilter(false);
    filters->allowDateFilter(true);
    EXPECT_FALSE(filters->getFirstPicker()->IsShown());
    EXPECT_FALSE(filters->getSecondPicker()->IsShown());

    // Disabling leaves the active filters readable.
    Filter section;
    section.appendFilter("Hero", Array<wxString>(), "me");
    Filter::setGlobalFilter("Tournament", section);
    // The filter was stored directly and not through the bar, so the bar is told to show the
    // section again.
    filters->globalFilterChanged();
    filters->allowFilters(false);
    EXPECT_FALSE(filters->getQuickList()->IsEnabled());
    EXPECT_TRUE(filters->getActiveText()->IsEnabled());
    EXPECT_TRUE(filters->getActiveText()->IsShown());

    // The tournament bet type drops the blind level; flags come and go.
    wxCheckListBox* flags = filters->getFlagsList();
    ASSERT_NE(flags, nullptr);
    ASSERT_EQ(flags->GetCount(), 21u);
    // Checking a box from code sends no event in wxWidgets, so the toggle is sent by hand after
    // each change. The same event serves both times; only the state of the box differs.
    flags->Check(0, true);
    wxCommandEvent toggle(wxEVT_CHECKLISTBOX, cbiReportFilters::ID_FLAGS);
    filters->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(global("Tournament Quick").hasFilter("Tournament Flag"));
    EXPECT_TRUE(flags->IsChecked(0));
    flags->Check(0, false);
    filters->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(global("Tournament Quick").hasFilter("Tournament Flag"));
}

TEST_F(PgGuiReportFilterBar, TheBuyinMonitorCachesLoadedListsOnlyAndDropsTheActiveOneForANewBuyin)
{
    // One monitor is shared by the bars, so its bar count and connection carry over from one bar
    // to the next.
    TourneyBuyinMonitor& monitor = cbiReportFilters::buyinMonitor();
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    // The later counts of 1 and 0 only mean something if no bar from before is still registered.
    ASSERT_EQ(monitor.getBarCount(), 0);
    Counter changed(monitor.signalBuyinsChanged);
    LookupManager::sm_inst.m_buyinSeen.emit(5.0, "$");
    EXPECT_EQ(changed.count, 0) << "no bar: the monitor does not listen";

    cbiReportFilters* filters = makeBar("Tournament");
    EXPECT_EQ(monitor.getBarCount(), 1);
    ASSERT_EQ(filters->getTourneyBuyinList()->GetCount(), 1u) << "a database without tournaments";
    EXPECT_EQ(filters->getTourneyBuyinList()->GetString(0), " All Tournament Buyins");
    EXPECT_TRUE(monitor.isCached(active));

    // A list that cannot be loaded is not kept: the next call tries again.
    EXPECT_TRUE(monitor.getBuyins("No Such Database").isEmpty());
    EXPECT_FALSE(monitor.isCached("No Such Database"));
    EXPECT_TRUE(loggedHas("TourneyBuyinMonitor", "Unable to retrieve tournament buy-ins."));

    // Three tournaments but two distinct buy-ins. With " All Tournament Buyins" that makes three
    // items, in order of amount: 10 before 1050. The rows go in by SQL, so the monitor's cached
    // list is still empty.
    exec("INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
         "tourney_no, amt_buyin, currency) VALUES (90001, 1, 100, 1, 1, '90001', 1050, 'USD'), "
         "(90002, 1, 100, 1, 1, '90002', 10, 'USD'), (90003, 1, 100, 1, 1, '90003', 10, 'USD')");
    EXPECT_TRUE(monitor.isNewBuyin(active, 10.0, "$")) << "the cached list is empty";
    // Unlike the bar's list, the monitor's own signal is emitted on the importing thread: the
    // count is already 1 after the join, before any event is handled. Slots connected to it must
    // be fit to run there.
    std::thread importer([] { LookupManager::sm_inst.m_buyinSeen.emit(10.0, ""); });
    importer.join();
    EXPECT_EQ(changed.count, 1);
    // The cached list is dropped at once. It is loaded again when the bar refills on the GUI
    // thread, which is why it counts as cached further down.
    EXPECT_FALSE(monitor.isCached(active));
    GuiFixture::pumpUntil([&] { return filters->getTourneyBuyinList()->GetCount() == 3; });
    vnComboBox* buyins = filters->getTourneyBuyinList();
    ASSERT_EQ(buyins->GetCount(), 3u);
    EXPECT_EQ(buyins->GetString(1), "$10.00");
    EXPECT_EQ(buyins->GetString(2), "$1,050.00");

    // A known buy-in, with an empty symbol read as "$", changes nothing.
    LookupManager::sm_inst.m_buyinSeen.emit(1050.0, "");
    LookupManager::sm_inst.m_buyinSeen.emit(10.0, "$");
    EXPECT_EQ(changed.count, 1);
    EXPECT_TRUE(monitor.isCached(active));

    // The buy-in choice writes amount and currency and is shown again.
    choose(filters, buyins, 2);
    Filter::info info;
    ASSERT_TRUE(global("Tournament Quick").getFilterInfo("Tournament Buyin", info));
    // The stored amount has two decimals and no thousands separator, although the list shows
    // "$1,050.00", and the symbol is stored as a currency code. Selecting the item again has to
    // bridge both differences.
    EXPECT_EQ(info.params[0], "1050.00");
    EXPECT_EQ(info.params[1], "USD");
    EXPECT_EQ(selected(buyins), "$1,050.00");

    filters->Destroy();
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(monitor.getBarCount(), 0);
    // 77 is not among the stored buy-ins, so a monitor that still listened would have treated it
    // as new and raised the count.
    LookupManager::sm_inst.m_buyinSeen.emit(77.0, "$");
    EXPECT_EQ(changed.count, 1) << "the last bar disconnected the monitor";
    cbiReportFilters* again = makeBar("Cash");
    LookupManager::sm_inst.m_buyinSeen.emit(77.0, "$");
    EXPECT_EQ(changed.count, 2) << "a new bar, of any section, connects it again";
    again->Destroy();
    GuiFixture::pumpEvents(30);
}
