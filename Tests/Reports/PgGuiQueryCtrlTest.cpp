// The query control's load and population cycle on a grid report over real imported
// hands: the grey progress texts and their timing in refresh ticks (driven by the test),
// the population on the pool, deferred loads of hidden controls, a load that cancels a
// running population, definitions that cannot be built or fail, the active player's
// binding and the global filters.
#include <atomic>
#include <chrono>
#include <thread>

#include <libpq-fe.h>

#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "ReportsFixture.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"
#include "Core/CoreHooks.h"

using namespace ReportsTest;

namespace
{
// Definitions are named by their section and the report's name, with a slash between them.
const wxString kPlayerSummary = "Cash Player/Results-Player-Summary";
const wxString kSiteSummary = "Cash Player/Results-Site-Summary";
// Colour prefixes of the control's empty text. Grey marks progress and red marks a failure, so
// comparing the whole text also tells the two apart.
const wxString kGrey = "{CLR:999999}";
const wxString kRed = "{CLR:FF0000}";

// A grid report whose population can be held on the pool thread until the test lets it
// go; it counts its populations, and those that saw a cancel.
class HeldReport : public vnQueryReport
{
public:
    using vnQueryReport::vnQueryReport;
    // Runs on a pool thread while the test reads the counters on the GUI thread, which is why they
    // are atomic. The loop sits before the base class call, so a held population has not filled
    // the grid yet.
    void populate(Array<SmartPointer<Query>> queries) override
    {
        ++populations;
        // The increment and the comparison use one atomic result, so of two populations running
        // together the second is bound to see 2.
        if (++running > 1)
            overlapped = true;
        while (hold.load())
        {
            // Asked again every 5 ms, so a held population notices a cancel soon. It then returns
            // without calling the base class and brings no rows.
            if (shouldCancelPopulate())
            {
                // Still ending a moment after the control moved on.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++cancelled;
                --running;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        vnQueryReport::populate(queries);
        --running;
    }
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    // False by default, so a test that does not hold the report gets the ordinary population.
    std::atomic<bool> hold{false};
    std::atomic<int> populations{0};
    std::atomic<int> cancelled{0};
};

class PgGuiQueryCtrl : public ReportsFixture
{
protected:
    HeldReport* makeReport(const wxString& definition = kPlayerSummary)
    {
        auto* report = place(new HeldReport(frame, wxID_ANY, "QueryCtrlTest"));
        // The test calls refreshTick() itself from here on, so the progress texts depend on the
        // number of ticks and not on the clock.
        report->driveTicks(true);
        m_slots.addSlot(report->sigLoaded.connect(
            new Slot_1_MemFunc<PgGuiQueryCtrl, vnQueryCtrlBase*>(&report->sigLoaded, this, &PgGuiQueryCtrl::loaded)));
        wxString error;
        // An empty definition leaves the control without a query. The result of setQuery is not
        // looked at here; a definition that cannot be built shows itself at the following load.
        if (!definition.IsEmpty())
            report->setQuery(definition, error, false);
        return report;
    }
    // Counts the loaded signals of the reports made by makeReport, so one count covers two reports
    // in the same test.
    void loaded(vnQueryCtrlBase*) { ++loads; }

    // Ticks (with a short pause for the server and the pool) until the condition holds.
    bool tickUntil(vnQueryCtrlBase* control, const std::function<bool()>& done, int maxTicks = 500)
    {
        // The condition is checked before each tick, so no extra tick follows once it holds and
        // the text of that moment can still be compared. At 10 ms a round, 500 ticks are about
        // five seconds.
        for (int i = 0; i < maxTicks && !done(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            control->refreshTick();
        }
        return done();
    }

    // Holds an exclusive lock on the table the player reports read, so that their queries
    // stay running until release.
    void lockStatistics()
    {
        // A connection of its own is needed, because a PostgreSQL session is not blocked by its
        // own locks.
        m_locker = PQconnectdb(conninfo(databaseName()).c_str());
        // A failed assertion leaves just this function, so the caller checks HasFatalFailure()
        // before it goes on.
        ASSERT_EQ(PQstatus(m_locker), CONNECTION_OK);
        // PostgreSQL accepts LOCK TABLE inside a transaction block and holds the lock until that
        // block ends. This mode conflicts even with a plain SELECT.
        PQclear(PQexec(m_locker, "BEGIN"));
        PGresult* result = PQexec(m_locker, "LOCK TABLE cash_hand_player_statistics IN ACCESS EXCLUSIVE MODE");
        ASSERT_EQ(PQresultStatus(result), PGRES_COMMAND_OK);
        PQclear(result);
    }
    void releaseStatistics()
    {
        if (!m_locker)
            return;
        PQclear(PQexec(m_locker, "COMMIT"));
        PQfinish(m_locker);
        // Makes a second call do nothing, so TearDown may call this after the test has released
        // the lock itself.
        m_locker = nullptr;
    }
    void TearDown() override
    {
        // The lock goes first, so that no query is still waiting for it during the teardown. The
        // slots follow, so that a late signal does not reach the fixture.
        releaseStatistics();
        m_slots.disconnectAll();
        ReportsFixture::TearDown();
    }

    int loads = 0;

private:
    SlotContainer m_slots;
    PGconn* m_locker = nullptr;
};
} // namespace

TEST_F(PgGuiQueryCtrl, ALoadShowsLoadingThenPopulatingOnTheTicksAndEndsWithItsRows)
{
    HeldReport* report = makeReport();
    lockStatistics();
    if (HasFatalFailure())
        return;
    // The lock holds back the query and this flag the population. Both are set before the load, so
    // neither phase can pass before its texts are checked.
    report->hold = true;
    wxString error;
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true)) << utf8(error);
    EXPECT_FALSE(report->isLoaded());
    EXPECT_EQ(report->getEmptyText(), kGrey + "Loading");

    // The first tick (200 ms after the start) changes the text, then every third tick
    // (600 ms), cycling the dots.
    const char* const expected[] = {"Loading.", "Loading.", "Loading.", "Loading..", "Loading..", "Loading..",
                                    "Loading...", "Loading...", "Loading...", "Loading", "Loading", "Loading",
                                    "Loading."};
    // Tick 1 gives one dot, ticks 4 and 7 the second and third, tick 10 none, and tick 13 one
    // again.
    for (const char* text : expected)
    {
        report->refreshTick();
        EXPECT_EQ(report->getEmptyText(), kGrey + text);
    }
    releaseStatistics();
    ASSERT_TRUE(tickUntil(report, [&] { return report->populations.load() == 1; }));
    EXPECT_EQ(report->getEmptyText(), kGrey + "Populating") << "the population starts without dots";
    // The ticks already counted when the population starts are not known here, so up to three are
    // allowed for the next change, and the loop stops at the first one.
    for (int i = 0; i < 3 && report->getEmptyText() == kGrey + "Populating"; ++i)
        report->refreshTick();
    EXPECT_EQ(report->getEmptyText(), kGrey + "Populating.");
    EXPECT_EQ(loads, 0);

    report->hold = false;
    ASSERT_TRUE(tickUntil(report, [&] { return loads == 1; }));
    EXPECT_TRUE(report->isLoaded());
    EXPECT_TRUE(report->hasData());
    EXPECT_EQ(report->getEmptyText(), "") << "the grey text goes with the rows";
    ASSERT_EQ(report->grid->getRowCount(), 1) << "one row: the active player";
    const int player = report->grid->findHeader("Player");
    ASSERT_GE(player, 0);
    EXPECT_EQ(report->grid->getDataIndex(0, player), hero);
    bool took = false;
    // The log is searched for the fixed part of the line, as the time in it varies.
    for (const wxString& line : logged("vnQueryCtrlBase"))
        took = took || line.Contains("[QueryCtrlTest] Population took ");
    EXPECT_TRUE(took);
}

TEST_F(PgGuiQueryCtrl, ABoundQueryGetsTheLowerCasePlayerAndSiteAndGlobalFiltersAreListedOnce)
{
    HeldReport* report = makeReport();
    report->addGlobalFilter("Cash");
    report->addGlobalFilter("Cash Quick");
    report->addGlobalFilter("Cash");
    // Three calls with two different names leave two entries.
    ASSERT_EQ(report->getGlobalFilters().getCount(), 2);
    wxString error;
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true)) << utf8(error);
    ASSERT_TRUE(tickUntil(report, [&] { return loads == 1; }));
    const Array<wxString> parms = report->getQuery()->getParms();
    // The player's name comes first and the site second, as text. A definition relies on this
    // order, and the load's own parameters come after these two.
    ASSERT_EQ(parms.getCount(), 2);
    EXPECT_EQ(parms[0], hero.Lower());
    EXPECT_EQ(parms[1], "100");

    // The player's change reloads the listening control (at its next paint); setting the
    // same player again is no change, the notification is.
    Player::inst()->setActivePlayer(hero, 100);
    EXPECT_FALSE(report->isLoadPending());
    Player::inst()->sigNotifyChange();
    EXPECT_TRUE(report->isLoadPending());
    // The reload waits for a paint, so events have to be pumped until it has started. Ticks then
    // bring it to its end, as the report does not tick by itself.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !report->isLoadPending() && !report->isRetrievePending(); }));
    ASSERT_TRUE(tickUntil(report, [&] { return loads == 2; }));
}

TEST_F(PgGuiQueryCtrl, WithoutAnActivePlayerNothingRunsAndTheUserIsAsked)
{
    HeldReport* report = makeReport();
    int asked = 0;
    // The replaced chooser and message box refer to locals of this test, so the previous ones are
    // put back before it ends. Returning false means that the user chose no player.
    Player::Chooser previous = Player::setChooser([&] {
        ++asked;
        return false;
    });
    std::vector<wxString> captions;
    CoreHooks::MessageDialogFn boxesBefore =
        CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) {
            captions.push_back(request.caption);
            return wxOK;
        });
    TestSupport::ExecutorPump pump;
    Player::inst()->setActivePlayer(wxString(), 0);
    wxString error;
    // The call returns true although no query starts; the caller learns the reason from the red
    // text and not from the result.
    EXPECT_TRUE(report->load(Array<wxString>(), error, false, true));
    // The prompt is queued for the GUI thread: the explanation, then the finder.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(pump.until([&] { return asked == 1; }));
    EXPECT_EQ(captions, (std::vector<wxString>{"Player Needed"}));
    CoreHooks::setMessageDialog(boxesBefore);
    EXPECT_EQ(report->getEmptyText(), kRed + "You must choose a player to run reports against.");
    EXPECT_TRUE(report->isLoaded()) << "no cycle started";

    // A control that binds no player starts its queries all the same, without the
    // player's two parameters.
    report->disableActivePlayer(true);
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true));
    EXPECT_FALSE(report->isLoaded()) << "the cycle runs";
    EXPECT_EQ(asked, 1);
    // How this run ends does not matter, so the result is not asserted. What counts is that it
    // bound no parameters.
    tickUntil(report, [&] { return report->isLoaded(); });
    EXPECT_EQ(report->getQuery()->getParms().getCount(), 0);
    Player::setChooser(previous);
}

TEST_F(PgGuiQueryCtrl, ANeverLoadedControlAndAnUnbuildableDefinitionFailUntilNewQueriesAreSet)
{
    HeldReport* empty = makeReport(wxString());
    // Loaded means that no cycle is running, so it is true before the first load too; hasData()
    // tells the difference.
    EXPECT_TRUE(empty->isLoaded());
    EXPECT_FALSE(empty->hasData());
    wxString error;
    EXPECT_FALSE(empty->reload(error, true, false));
    EXPECT_EQ(error, "No query specified to query control.");
    EXPECT_EQ(empty->getEmptyText(), kRed + "No query specified to query control.");

    HeldReport* report = makeReport("Cash Player/No Such Report");
    // Cleared before each call, so that the text checked afterwards comes from that call.
    error.clear();
    EXPECT_FALSE(report->load(Array<wxString>(), error, true, false));
    EXPECT_TRUE(error.StartsWith("Unable to load Query. Reason: ")) << utf8(error);
    EXPECT_EQ(report->getEmptyText(), kRed + error);
    // The failed build left the control without a query, so a reload gives the other message, and
    // a second one gives it again instead of trying the bad definition.
    for (int i = 0; i < 2; ++i)
    {
        error.clear();
        EXPECT_FALSE(report->reload(error, true, false));
        EXPECT_EQ(error, "No query specified to query control.");
    }
    ASSERT_TRUE(report->setQuery(kSiteSummary, error, false));
    error.clear();
    // The third argument makes the load wait. The loaded signal has already arrived when it
    // returns, without a single tick from the test.
    EXPECT_TRUE(report->load(Array<wxString>(), error, true, false)) << utf8(error);
    EXPECT_EQ(loads, 1) << "a waiting load returns after its population";
    EXPECT_EQ(report->grid->getRowCount(), 1);
}

TEST_F(PgGuiQueryCtrl, OneOfTwoQueriesFailingStopsTheCycleWithItsErrorAndNothingPopulates)
{
    Array<wxString> filters;
    // The definition can be built, but the server rejects the unknown column when the query runs.
    // The failure thus comes after load() has returned true.
    filters.add("@(no_such_column = 1)");
    StatManager::inst()->addReport("Cash Player", "Broken Test Report", "", StatManager::inst()->getReportStats(
                                       "Cash Player", "Results-Site-Summary", false, false),
                                   filters, false, Array<StatManager::st_orderby>(), Array<StatManager::st_override>(),
                                   false, "", false, true, 0, 0);
    HeldReport* report = makeReport(wxString());
    Array<wxString> names;
    names.add(kSiteSummary);
    names.add("Cash Player/Broken Test Report");
    wxString error;
    report->setQueries(names, error, false);
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true)) << utf8(error);
    ASSERT_TRUE(tickUntil(report, [&] { return report->isLoaded(); }));
    EXPECT_TRUE(report->getEmptyText().StartsWith(kRed)) << utf8(report->getEmptyText());
    EXPECT_GT(report->getEmptyText().length(), kRed.length()) << "the server's reason is shown";
    // The other query is valid, but a population needs the results of both, so it is not started
    // at all.
    EXPECT_EQ(report->populations.load(), 0);
    EXPECT_EQ(loads, 0);
    // The statistic manager is shared with the other tests, so the added report is taken out
    // again.
    StatManager::inst()->remReport("Cash Player", "Broken Test Report");
}

TEST_F(PgGuiQueryCtrl, AHiddenControlKeepsOnlyItsLastLoadUntilShown)
{
    HeldReport* report = makeReport();
    report->Hide();
    wxString error;
    Array<wxString> first;
    first.add("first");
    Array<wxString> second;
    second.add("second");
    EXPECT_TRUE(report->load(first, error, false, false));
    EXPECT_TRUE(report->isLoadPending());
    // A hidden control stores one waiting load. This call replaces the parameter "first", and just
    // "second" is left to run when the control is shown.
    EXPECT_TRUE(report->load(second, error, false, false));
    GuiFixture::pumpEvents(100);
    EXPECT_TRUE(report->isLoadPending()) << "nothing runs while hidden";
    EXPECT_TRUE(report->isLoaded());
    ASSERT_EQ(report->getParameters().getCount(), 1);
    EXPECT_EQ(report->getParameters()[0], "second");

    report->Show();
    frame->Layout();
    // The waiting load starts from the paint that follows the layout, so events are pumped before
    // ticks can drive it.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !report->isLoadPending() && !report->isRetrievePending(); }));
    ASSERT_TRUE(tickUntil(report, [&] { return loads == 1; }));
    const Array<wxString> parms = report->getQuery()->getParms();
    // The player, the site and the stored parameter make three.
    ASSERT_EQ(parms.getCount(), 3);
    EXPECT_EQ(parms[2], "second") << "the stored parameters follow the player's two";
}

TEST_F(PgGuiQueryCtrl, ALoadDuringAPopulationCancelsItAndOnlyTheLaterOneEmits)
{
    HeldReport* report = makeReport();
    report->hold = true;
    wxString error;
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true));
    ASSERT_TRUE(tickUntil(report, [&] { return report->populations.load() == 1; }));
    ASSERT_TRUE(report->isPopulating());

    // Let the second population through once the first has been cancelled.
    std::thread release([&] {
        // Waits for the cancel before it lifts the hold. Lifted earlier, the first population
        // could finish normally, and there would be nothing to cancel.
        while (report->cancelled.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        report->hold = false;
    });
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true));
    // The GUI thread does not wait for the cancelled population; the next one starts only
    // after it has ended.
    EXPECT_FALSE(report->isPopulating());
    // Still 1: the second population has not begun, although load() has returned.
    EXPECT_EQ(report->populations.load(), 1);
    ASSERT_TRUE(tickUntil(report, [&] { return loads == 1; }));
    release.join();
    EXPECT_EQ(report->cancelled.load(), 1);
    EXPECT_EQ(report->populations.load(), 2);
    // The cancelled population sleeps for 20 ms before it lowers the running count, so a second
    // one started too early would have set this flag.
    EXPECT_FALSE(report->overlapped.load()) << "two populations of one control at once";
    // Extra ticks give a late signal of the cancelled population the chance to appear before the
    // count is checked.
    for (int i = 0; i < 5; ++i)
        report->refreshTick();
    EXPECT_EQ(loads, 1) << "the cancelled population never emits";
    EXPECT_EQ(report->grid->getRowCount(), 1);
}
