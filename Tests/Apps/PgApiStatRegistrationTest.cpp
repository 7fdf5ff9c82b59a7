// The statistic registration requests of the add-on apps ("register_stats",
// "remove_stats", "register_positional_stats") on the shipped catalogue, with the GUI
// thread's steps run by the test thread.
#include "ApiRequestFixture.h"

#include <atomic>
#include <thread>

#include "Support/ExecutorPump.h"

using namespace ApiRequestTest;

namespace
{
// Counts the GUI steps handed over, leaving them to the receivers.
class HandOverWatch
{
public:
    // Connects to the static signal through which GUI steps are offered. This slot sits beside
    // those of the real receivers and takes nothing away from them.
    HandOverWatch()
    {
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<HandOverWatch, GuiThreadExecutor*>(
            &GuiThreadExecutor::s_signal_exec, this, &HandOverWatch::offered)));
    }
    // The slot holds a pointer to this object, so it must be disconnected before the object goes.
    ~HandOverWatch() { m_slots.disconnectAll(); }
    // Atomic because the test thread polls it while a worker thread is making its request.
    std::atomic<int> count{0};

private:
    // The step itself is ignored and neither run nor kept; a rising count merely tells that one
    // was offered.
    void offered(GuiThreadExecutor*) { ++count; }
    SlotContainer m_slots;
};

class CorpusPgApiStatRegistration : public ApiRequestFixture
{
protected:
    // A test may have dropped the pump, hence the null check. The wait is limited to 5000 and its
    // outcome is not checked; the base class is torn down last, so the saves are run while the
    // fixture still stands.
    void TearDown() override
    {
        // The saves still queued belong to this test.
        if (m_pump)
            m_pump->until([] { return ApiOps::pendingStatSaves() == 0; }, 5000);
        ApiRequestFixture::TearDown();
    }
    // The tests read an empty text as "no such statistic in this section".
    wxString value(const char* section, const char* name) { return m_catalogue->getStatValue(section, name); }

    // Takes the JSON array of statistics as text and wraps it in the request object.
    Outcome reg(const std::string& stats, const char* version = "1.1")
    {
        return run(ApiOps::registerStats, "{\"stats\": " + stats + "}", version);
    }

    // Held by pointer so that a test can take the receiver of GUI steps away before the fixture
    // ends.
    std::unique_ptr<TestSupport::ExecutorPump> m_pump = std::make_unique<TestSupport::ExecutorPump>();
};
} // namespace

TEST_F(CorpusPgApiStatRegistration, SectionsTableKindsAndFlags)
{
    // The two entries differ in the case of "both", and that decides the sections: the lower-case
    // word registers in the cash and the tournament section, "Both" in the tournament section
    // alone.
    Outcome out = reg("[{\"name\": \"Two Sided\", \"table_type\": \"both\", \"width\": \"60\", \"categories\": "
                      "[\"Mine\"]}, {\"name\": \"Capital Both\", \"table_type\": \"Both\", \"flags\": \"a b\"}]");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_TRUE(out.result.IsNull());
    // The stored expression is put together from the app's name, the statistic's name, the table
    // kind and the flags. For one "both" entry the two sections differ in the kind alone; without
    // flags the text stays "flags: " with nothing after it.
    EXPECT_EQ(u8(value("Cash Player", "Two Sided")),
              "_remote('Test App', 'Two Sided', 'cash', 'flags: ', id_site_player, str_player_name, _remote_filters)");
    EXPECT_EQ(u8(value("Tournament Player", "Two Sided")), "_remote('Test App', 'Two Sided', 'tournament', 'flags: ', "
                                                           "id_site_player, str_player_name, _remote_filters)");
    EXPECT_EQ(m_catalogue->getStatType("Cash Player", "Two Sided"), 3);
    ASSERT_EQ(m_catalogue->getStatCategoryList("Cash Player", "Two Sided").getCount(), 1);
    EXPECT_EQ(u8(m_catalogue->getStatTitle("Cash Player", "Two Sided")), "Two Sided") << "the name by default";
    // "Both" is not "both": the tournament section only, the flags text as it is.
    EXPECT_TRUE(value("Cash Player", "Capital Both").empty());
    EXPECT_EQ(u8(value("Tournament Player", "Capital Both")), "_remote('Test App', 'Capital Both', 'tournament', "
                                                              "'flags: a b', id_site_player, str_player_name, "
                                                              "_remote_filters)");

    // 1.2 flags are a list joined by commas; a cash registration of a name whose
    // tournament expression differs is logged as a mismatch.
    out = run(ApiOps::registerStats, "{\"stats\": [{\"name\": \"Capital Both\", \"table_type\": \"cash\", \"flags\": "
                                     "[\"x\", \"y z\"]}]}",
              "1.2");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_NE(value("Cash Player", "Capital Both").Find("'flags: x,y z'"), wxNOT_FOUND);
    // The tournament entry from the first request still has "flags: a b", the new cash entry
    // "flags: x,y z". The difference is logged, but the registration goes through.
    EXPECT_TRUE(loggedLine("VelvaneApiRecv", "Stat mismatch between cash/tournament: Cash Player / Capital Both"));

    // The key of 1.0 is "game_type"; every entry is checked before anything is added.
    out = run(ApiOps::registerStats, "{\"stats\": [{\"name\": \"Early\", \"game_type\": \"cash\"}, {\"name\": "
                                     "\"Late\", \"table_type\": \"cash\"}]}",
              "1.0");
    // "Early" is valid by itself under 1.0 and "Late" is not, because it uses the later key. If
    // entries were added as they are read, "Early" would be found below.
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -32602);
    EXPECT_EQ(u8(out.error), "Missing required parameters: name, game_type");
    EXPECT_TRUE(value("Cash Player", "Early").empty());
    out = run(ApiOps::registerStats, "{}");
    EXPECT_EQ(u8(out.error), "Missing required parameters: stats");
}

TEST_F(CorpusPgApiStatRegistration, BuiltInNamesStayAndAppStatsAreReplaced)
{
    // Remembered before the request, to show afterwards that the built-in definition is untouched.
    const wxString vpip = value("Cash Player", "VPIP");
    Outcome out = reg("[{\"name\": \"VPIP\", \"table_type\": \"cash\"}, {\"name\": \"Mine\", \"table_type\": "
                      "\"cash\", \"title\": \"First\"}]");
    // A built-in name does not fail the request: that entry is logged and passed over, and "Mine"
    // beside it is still registered.
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(value("Cash Player", "VPIP"), vpip);
    EXPECT_TRUE(loggedLine("VelvaneApiRecv", "[Cash Player] VPIP stat already exists as a non-api stat"));
    // The same app registers "Mine" again, which replaces the definition; the title checked below
    // must be the second one.
    out = reg("[{\"name\": \"Mine\", \"table_type\": \"cash\", \"title\": \"Second\"}]");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_TRUE(loggedLine("VelvaneApiRecv", "[Cash Player] Mine stat already exists and is being replaced"));
    EXPECT_EQ(u8(m_catalogue->getStatTitle("Cash Player", "Mine")), "Second");
}

TEST_F(CorpusPgApiStatRegistration, ABurstOfChangesIsSavedOnceAndReachesTheGlobalCatalogue)
{
    ASSERT_TRUE(reg("[{\"name\": \"Saved One\", \"table_type\": \"cash\"}]").ok);
    ASSERT_TRUE(reg("[{\"name\": \"Saved Two\", \"table_type\": \"cash\"}]").ok);
    // Nothing has been pumped since the two requests, so both saves are still waiting. Pumping
    // between them would save twice and defeat the test.
    EXPECT_EQ(ApiOps::pendingStatSaves(), 2);
    // The fixture's catalogue has the statistic at once; the global one gets it when the save has
    // run.
    EXPECT_TRUE(StatManager::inst()->getStatValue("Cash Player", "Saved One").empty());
    ASSERT_TRUE(m_pump->until([] { return ApiOps::pendingStatSaves() == 0; }));
    EXPECT_EQ(logged("VelvaneApiRecv").size() > 0, true);
    // Of the two queued steps the first finds one more outstanding and leaves the work to it; the
    // last one saves for both.
    EXPECT_TRUE(loggedLine("VelvaneApiRecv", "Counter is at 1, cannot save stats yet"));
    int saves = 0;
    // Counts the lines equal to this text; each match adds one, so a second save would give 2.
    for (const wxString& line : logged("VelvaneApiRecv"))
        saves += line == "About to save stat changes [1]";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(u8(StatManager::inst()->getStatValue("Cash Player", "Saved Two")),
              u8(value("Cash Player", "Saved Two")))
        << "the global catalogue read the saved definitions";
}

TEST_F(CorpusPgApiStatRegistration, RemovalOfOwnStatsOnly)
{
    ASSERT_TRUE(reg("[{\"name\": \"Cash Only\", \"table_type\": \"cash\"}, {\"name\": \"Kept\", \"table_type\": "
                    "\"both\"}]")
                    .ok);
    // The saves of the setup are worked off first, so that a count of 0 after the refusals proves
    // they queued nothing.
    ASSERT_TRUE(m_pump->until([] { return ApiOps::pendingStatSaves() == 0; }));
    // Another app's statistic.
    Outcome out;
    // Added straight to the catalogue, because a request made by this fixture would be registered
    // under "Test App". The app named in the expression is what marks the owner.
    m_catalogue->addApiStat("Cash Player", "Theirs", "", "", "Theirs", 40,
                            "_remote('Other App', 'Theirs', 'cash', 'flags: ', id_site_player, str_player_name, "
                            "_remote_filters)",
                            "");

    // The message names the section when the request asked for one. For "BOTH" with the statistic
    // in neither section it names none.
    const struct
    {
        const char* stats;
        const char* error;
    } refused[] = {
        {"[{\"name\": \"Theirs\", \"table_type\": \"cash\"}]",
         "Unable to remove stat: [Cash Player] Theirs; App not originator of the stat.  Command aborted."},
        {"[{\"name\": \"Cash Only\", \"table_type\": \"tournament\"}]",
         "Unable to remove stat: [Tournament Player] Cash Only; Stat does not exist.  Command aborted."},
        {"[{\"name\": \"Nothing\", \"table_type\": \"BOTH\"}]",
         "Unable to remove stat: Nothing; Stat does not exist.  Command aborted."},
        // The first entry would go; the second fails, so neither goes.
        {"[{\"name\": \"Kept\", \"table_type\": \"both\"}, {\"name\": \"Theirs\", \"table_type\": \"cash\"}]",
         "Unable to remove stat: [Cash Player] Theirs; App not originator of the stat.  Command aborted."},
        {"[{\"name\": \"Kept\"}]", "Missing required parameters: name, table_type"},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.stats);
        out = run(ApiOps::removeStats, std::string("{\"stats\": ") + c.stats + "}");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, -32602);
        EXPECT_EQ(u8(out.error), c.error);
    }
    // "Kept" stood first in a refused request and is still in both sections, so entries are
    // checked in full before the first removal.
    EXPECT_FALSE(value("Cash Player", "Kept").empty());
    EXPECT_FALSE(value("Tournament Player", "Kept").empty());
    EXPECT_FALSE(value("Cash Player", "Theirs").empty());
    EXPECT_EQ(ApiOps::pendingStatSaves(), 0) << "nothing removed, nothing to save";
    EXPECT_TRUE(loggedLine("ApiRequest", "App (Test App) not originator of the stat: _remote('Other App'"));

    // "both" with the statistic in one section removes that one.
    out = run(ApiOps::removeStats, "{\"stats\": [{\"name\": \"Cash Only\", \"table_type\": \"Both\"}, {\"name\": "
                                   "\"Kept\", \"table_type\": \"both\"}]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_TRUE(value("Cash Player", "Cash Only").empty());
    EXPECT_TRUE(value("Cash Player", "Kept").empty());
    EXPECT_TRUE(value("Tournament Player", "Kept").empty());
    EXPECT_TRUE(loggedLine("ApiRequest", "Removed stat: [Tournament Player] Kept"));
    // Three entries went, one of "Cash Only" and two of "Kept", but one request queues one save.
    EXPECT_EQ(ApiOps::pendingStatSaves(), 1);
}

TEST_F(CorpusPgApiStatRegistration, PositionalVariants)
{
    // A missing "has_position" and an empty one are told apart: without either key the request
    // asks for one, with "" it asks for a valid one. The position is put in lower case before it
    // is checked, so "UTG" is reported as "utg".
    const struct
    {
        const char* params;
        const char* error;
    } refused[] = {
        {"{\"table_type\": \"cash\", \"position_type\": \"bb\"}", "stat and table_type are required fields"},
        {"{\"stats\": [\"VPIP\"], \"table_type\": \"cash\"}", "position_type, has_position, or both must be provided"},
        {"{\"stats\": [\"VPIP\"], \"table_type\": \"cash\", \"position_type\": \"UTG\"}", "invalid position_type: utg"},
        {"{\"stats\": [\"VPIP\"], \"table_type\": \"cash\", \"has_position\": \"inpos\"}", "invalid has_position: inpos"},
        {"{\"stats\": [\"VPIP\"], \"table_type\": \"cash\", \"has_position\": \"\"}",
         "A valid 'position_type' or 'has_position' must be provided"},
    };
    for (const auto& c : refused)
    {
        // Called on the test thread, which is also the one that pumps. These requests must
        // therefore be refused before a GUI step is waited for, or the call would stand still.
        const Outcome out = run(ApiOps::registerPositionalStats, c.params);
        EXPECT_FALSE(out.ok) << c.params;
        EXPECT_EQ(out.code, -32602);
        EXPECT_EQ(u8(out.error), c.error);
    }

    // The GUI step runs on this thread while the worker waits.
    Outcome out;
    std::thread worker([&] {
        out = run(ApiOps::registerPositionalStats,
                  "{\"stats\": [\"VPIP\", \"PFR\"], \"table_type\": \"both\", \"has_position\": \"INPOS_FLOP\"}");
    });
    bool finished = false;
    // Joining the worker on the test thread would stop the pumping, and the worker would wait for
    // a step that nobody runs. A second thread does the joining instead.
    std::thread waiter([&] {
        worker.join();
        finished = true;
    });
    EXPECT_TRUE(m_pump->until([&] { return finished; }));
    // The worker writes the outcome, so it is read after both threads have ended.
    waiter.join();
    ASSERT_TRUE(out.ok) << u8(out.error);
    // Two statistics in two sections give four names. The size is checked fatally because entries
    // 0 and 3 are read below.
    ASSERT_EQ(out.result.Size(), 4) << text(out.result);
    // The answer holds the names the catalogue makes for such variants. No "position_type" was
    // sent, so the position is "all"; the upper-case "INPOS_FLOP" is accepted.
    EXPECT_EQ(u8(out.result[0u].AsString()),
              u8(m_catalogue->makeStatPositional("Cash Player", "VPIP", StatManager::POSITION_ALL,
                                                 StatManager::HAS_POSITION_IN_FLOP, StatManager::BETS_IN_POT_ANY)))
        << "Cash Player first";
    // The last name belongs to the tournament section, and a definition must exist there under it.
    EXPECT_FALSE(m_catalogue->getStatValue("Tournament Player", out.result[3u].AsString()).empty());
}

TEST_F(CorpusPgApiStatRegistration, APositionalRequestDoesNotOutwaitTheGui)
{
    // The GUI step is dropped unrun (its receiver goes away): the worker stops waiting.
    m_pump.reset();
    Outcome out;
    {
        auto pump = std::make_unique<TestSupport::ExecutorPump>();
        // Connected before the worker starts, so the hand-over cannot be missed.
        HandOverWatch watch;
        std::thread worker([&] {
            out = run(ApiOps::registerPositionalStats,
                      "{\"stats\": [\"VPIP\"], \"table_type\": \"cash\", \"position_type\": \"bb\"}");
        });
        // Once the step is handed over, its receiver goes without running it.
        EXPECT_TRUE(TestSupport::eventually([&] { return watch.count > 0; }));
        pump.reset();
        // The worker is joined inside the block, so the watch is still there for as long as the
        // request may raise the signal.
        worker.join();
    }
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -32603);
    EXPECT_EQ(u8(out.error), "Program is shutting down");

    // At the program's exit a waiting worker is let go, and no new wait begins.
    std::thread worker([&] {
        out = run(ApiOps::registerPositionalStats,
                  "{\"stats\": [\"VPIP\"], \"table_type\": \"cash\", \"position_type\": \"sb\"}");
    });
    // The worker may or may not have begun its wait by now. Either way it ends with the same
    // answer, so no synchronisation is needed here.
    ApiOps::endGuiWaits();
    worker.join();
    EXPECT_EQ(u8(out.error), "Program is shutting down");
    // Made on the test thread with no pump left: it can return just because waits are switched
    // off.
    out = run(ApiOps::registerPositionalStats, "{\"stats\": [\"VPIP\"], \"table_type\": \"cash\", "
                                               "\"position_type\": \"sb\"}");
    EXPECT_EQ(u8(out.error), "Program is shutting down");
    // The switch belongs to no object of this test, so it would stay off for the tests that
    // follow. The checks above are non-fatal and cannot skip this line.
    ApiOps::resumeGuiWaits();
}
