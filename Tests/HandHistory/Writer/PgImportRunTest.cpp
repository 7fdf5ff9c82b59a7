// The import run against a tracker database loaded from the shipped schema: beginning and
// ending a run, the per-database writers it holds, how a completed item is dispatched in
// manual and automatic mode, the order in which outcomes come back, and a refused queued
// statement turning a stored hand into a failed one.

#include <chrono>
#include <thread>

#include "Core/Settings/ImportOptions.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
using ImportRun = SmartPointer<HandHistoryDatabaseImport>;

// A registered site that remembers the databases each finished run named.
class EndListeningSite : public SiteInterface
{
public:
    int getSiteID() override { return 97601; }
    wxString getSiteAbbr() override { return "ENDL"; }
    wxString getSiteName() override { return "EndListener"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    void importCompleted(wxString played, wxString observed) override
    {
        calls.push_back(std::string(played.utf8_str()) + "/" + std::string(observed.utf8_str()));
    }
    std::vector<std::string> calls;
};

EndListeningSite& endListener()
{
    static EndListeningSite* site = [] {
        auto* created = new EndListeningSite();
        SiteInterfaceManager::sm_inst.addInterface(created);
        return created;
    }();
    return *site;
}

class PgImportRunTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A second configured name for the same server database.
        writeEntry(2, "Second", wxString::FromUTF8(host()), port());
        exec("CREATE TABLE queue_log (value integer PRIMARY KEY)");
    }

    // Begins the run into the names (an automatic or manual run of its own, or the
    // fixture's manual run).
    ImportRun begin(bool automatic, const wxString& played = "Main", const wxString& observed = "Main")
    {
        ImportRun run(new HandHistoryDatabaseImport(automatic));
        run->listenTo(&m_builder, nullptr, played, observed);
        wxString error;
        EXPECT_TRUE(run->processBegin(run, 1, error)) << utf8(error);
        return run;
    }
    void end(ImportRun& run)
    {
        wxString error;
        EXPECT_TRUE(run->processEnd(run, error));
    }

    // The builder reports a finished hand (or summary) at the next process.
    void complete(bool observed, bool shouldImport, const wxString& number = "1001")
    {
        m_builder.hand.hand_number = number;
        m_builder.hand.table_type = "Cash";
        m_builder.hand.observed = observed;
        m_builder.hand.should_import = shouldImport;
        m_builder.complete = 1;
    }
    void completeSummary()
    {
        m_builder.hand.hand_number.Empty();
        m_builder.summary.tourney_number = "5005";
        m_builder.summary.places = Array<HandHistoryDatabase::place_entry>();
        HandHistoryDatabase::place_entry place;
        place.player = "Ann";
        place.place = 1;
        m_builder.summary.places.add(place);
        m_builder.summary_ready = true;
        m_builder.complete = 1;
    }

    // Whether the run is flushed once the statements its hands queued (a new table) ran.
    static bool settles(HandHistoryDatabaseImport& run)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!run.isFlushed())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Every outcome until nothing is left, as "code" or "code:text".
    static std::vector<std::string> drain(HandHistoryDatabaseImport& run)
    {
        std::vector<std::string> out;
        for (int guard = 0; guard < 50; ++guard)
        {
            wxString text;
            const int code = run.checkResults(text);
            if (code == 1)
                break;
            out.push_back(text.IsEmpty() ? std::to_string(code) : std::to_string(code) + ":" + utf8(text));
        }
        return out;
    }

    HandHistoryDatabase m_builder;
};
}

using Outcomes = std::vector<std::string>;

TEST_F(PgImportRunTest, PlayedAndObservedHandsOfOneDatabaseShareOneWriter)
{
    ImportRun run = begin(false);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 1);
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // Held once per name by the run, once here.
    EXPECT_EQ(writer->getUseCount(), 3);

    // A second begin changes nothing.
    wxString error;
    EXPECT_TRUE(run->processBegin(run, 1, error));
    EXPECT_EQ(writer->getUseCount(), 3);

    end(run);
    EXPECT_EQ(writer->getUseCount(), 1);
    releaseHeld(writer);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
}

TEST_F(PgImportRunTest, TwoNamesGiveTwoWritersAndEveryRunEndIsAnnounced)
{
    EndListeningSite& site = endListener();
    site.calls.clear();
    ImportRun run = begin(true, "Main", "Second");
    EXPECT_EQ(DatabaseVariables::instanceCount(), 2);
    end(run);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
    EXPECT_EQ(site.calls, (std::vector<std::string>{"Main/Second"}));

    // Names set once are kept when a new builder is bound with an empty played name.
    run->listenTo(&m_builder, nullptr, "", "Second");
    wxString error;
    ASSERT_TRUE(run->processBegin(run, 1, error)) << utf8(error);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 2);
    end(run);
    EXPECT_EQ(site.calls.back(), "Main/Second");

    // Empty names are the active database: still one writer for it.
    ImportRun unnamed = begin(false, "", "");
    ImportRun named = begin(false);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 1);
    end(named);
    end(unnamed);
    EXPECT_EQ(site.calls.back(), "Main/Main");
    EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
}

TEST_F(PgImportRunTest, RunThatCannotBeginHoldsNoWriter)
{
    struct Case
    {
        const char* played;
        const char* observed;
        int connections;
        const char* error; // empty: any error text
    };
    const Case cases[] = {
        {"Main", "Main", 0, "Failed to allocate connections"},
        {"Down", "Down", 1, ""},
        {"Main", "Down", 1, ""},
        {"Main", "Unknown", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.played) + "/" + c.observed);
        ImportRun run(new HandHistoryDatabaseImport(false));
        run->listenTo(&m_builder, nullptr, c.played, c.observed);
        wxString error;
        EXPECT_FALSE(run->processBegin(run, c.connections, error));
        if (*c.error)
            EXPECT_EQ(utf8(error), c.error);
        else
            EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
        // Not begun: nothing can be stored.
        complete(false, true);
        EXPECT_EQ(run->process(error), 3);
    }

    // A database behind the current schema is refused with the user's text.
    exec("UPDATE settings SET setting_value = '400001' WHERE setting_name = 'dbversion-vn4'");
    manager().clearSettingsCache();
    ImportRun run(new HandHistoryDatabaseImport(false));
    run->listenTo(&m_builder, nullptr, "Main", "Main");
    wxString error;
    EXPECT_FALSE(run->processBegin(run, 1, error));
    EXPECT_EQ(utf8(error), "Velvane is configured to import into an outdated database.  This must be corrected "
                           "before an import can succeed.");
    EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
}

TEST_F(PgImportRunTest, CompletedItemsAreDispatchedByMode)
{
    wxString error;
    // Without a builder nothing can be read.
    ImportRun unbound(new HandHistoryDatabaseImport(false));
    EXPECT_EQ(unbound->process(error), 3);
    EXPECT_EQ(utf8(error), "Not listening to a HandHistoryDatabase object");

    struct Case
    {
        bool automatic;
        bool importObserved;
        bool observed;
        bool shouldImport;
        int processCode;
        Outcomes outcomes;
    };
    const Case cases[] = {
        // Marked not to be imported, in either mode.
        {false, true, false, false, 8, {}},
        {true, true, false, false, 8, {}},
        // Watched hands: skipped while playing when the user does not want them.
        {true, false, true, true, 1, {}},
        {true, true, true, true, 3, {"3:Invalid limit () for hand #1001"}},
        {false, false, true, true, 3, {"3:Invalid limit () for hand #1001"}},
        // A dealt hand that cannot be stored is never reported stored.
        {false, true, false, true, 3, {"3:Invalid limit () for hand #1001"}},
        {true, true, false, true, 3, {"3:Invalid limit () for hand #1001"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "automatic " << c.automatic << " importObserved " << c.importObserved
                                          << " observed " << c.observed << " shouldImport " << c.shouldImport);
        ImportOptions::importObservedHands(c.importObserved);
        ImportRun run = begin(c.automatic);
        // Nothing completed yet.
        EXPECT_EQ(run->process(error), 1);
        complete(c.observed, c.shouldImport);
        EXPECT_EQ(run->process(error), c.processCode);
        EXPECT_EQ(drain(*run), c.outcomes);
        EXPECT_EQ(run->process(error), 1) << "an item is dispatched once";
        EXPECT_TRUE(settles(*run));
        end(run);
    }

    // A summary of its own whose tournament cannot be made waits to be tried again; one
    // found inside a hand history fails only through the caller's text.
    ImportRun run = begin(false);
    completeSummary();
    EXPECT_EQ(run->process(error), 4);
    EXPECT_EQ(drain(*run), (Outcomes{"4:Tournament has an invalid start or end time."}));
    completeSummary();
    m_builder.hand.hand_number = "2002";
    m_builder.hand.should_import = true;
    error.Empty();
    EXPECT_EQ(run->process(error), 3);
    EXPECT_EQ(drain(*run), (Outcomes{"3:Invalid limit () for hand #2002"}));
    end(run);
}

TEST_F(PgImportRunTest, OutcomesComeBackOneAtATimeInOrder)
{
    ImportRun run = begin(false);
    wxString error;
    completeSummary();
    EXPECT_EQ(run->process(error), 4);
    complete(false, true);
    EXPECT_EQ(run->process(error), 3);
    HandHistoryDatabaseImportTestAccess::setStored(*run, 2);

    // Errors first, then failed summaries, then stored hands; pending outcomes keep the
    // run from counting as flushed.
    EXPECT_FALSE(run->isFlushed());
    // Stored hands are reported once the table row the refused hand queued has run.
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    writer->flushExecute();
    EXPECT_EQ(drain(*run), (Outcomes{"3:Invalid limit () for hand #1001",
                                     "4:Tournament has an invalid start or end time.", "2", "2"}));
    EXPECT_TRUE(settles(*run));
    end(run);
}

TEST_F(PgImportRunTest, HandsWhoseQueuedRowsAreRefusedAreCountedFailed)
{
    for (bool automatic : {false, true})
    {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        exec("DELETE FROM queue_log");
        ImportRun run = begin(automatic);
        DatabaseVariables* writer = acquire();
        ASSERT_NE(writer, nullptr);
        HandHistoryDatabaseImportTestAccess::setStored(*run, 3);
        {
            DatabaseVariables::QueueOwner owner(run.get(), "777");
            // The first statement keeps the thread busy while the refused one waits.
            writer->queueExecute("SELECT pg_sleep(0.3);");
            writer->queueExecute("INSERT INTO no_such_table VALUES (1);");
            writer->queueExecute("INSERT INTO queue_log VALUES (1);");
        }

        wxString text;
        if (!automatic)
        {
            // Manual import does not wait for the queue: the stored hands wait instead.
            EXPECT_EQ(run->checkResults(text), 1);
            EXPECT_FALSE(run->isFlushed());
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!writer->isFlushed() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The refusal comes first and costs one stored hand.
        const Outcomes outcomes = drain(*run);
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_EQ(outcomes[0].rfind("3:", 0), 0u) << outcomes[0];
        EXPECT_NE(outcomes[0].find("no_such_table"), std::string::npos) << outcomes[0];
        EXPECT_NE(outcomes[0].find("(Hand #777)"), std::string::npos) << outcomes[0];
        EXPECT_EQ(outcomes[1], "2");
        EXPECT_EQ(outcomes[2], "2");
        EXPECT_EQ(HandHistoryDatabaseImportTestAccess::storedInRun(*run), 2);
        EXPECT_EQ(count("queue_log"), 1);
        EXPECT_TRUE(run->isFlushed());
        end(run);
        releaseHeld(writer);
    }
}

TEST_F(PgImportRunTest, TournamentsForDetectionAreHandedOverOnce)
{
    ImportRun run = begin(false);
    run->registerForDetection("300", 100, "Holdem", false);
    run->registerForDetection("300", 100, "Holdem", true);
    run->registerForDetection("300", 100, "Omaha Hi", false);
    run->registerForDetection("301", 100, "Holdem", false);

    Array<HandHistoryDatabaseImport::tourney_detect_info> list;
    run->getTournies(list);
    ASSERT_EQ(list.getCount(), 3);
    EXPECT_EQ(utf8(list[0].tourneyNo), "300");
    EXPECT_TRUE(list[0].fromSummary);
    EXPECT_FALSE(list[0].handsStored);
    EXPECT_EQ(utf8(list[1].game), "Omaha Hi");
    EXPECT_FALSE(list[1].fromSummary);
    EXPECT_EQ(utf8(list[2].tourneyNo), "301");

    Array<HandHistoryDatabaseImport::tourney_detect_info> again;
    run->getTournies(again);
    EXPECT_TRUE(again.isEmpty());
    // The first list is a copy of its own.
    EXPECT_EQ(list.getCount(), 3);
    end(run);
}

TEST_F(PgImportRunTest, OnlyALargeRunMaintainsTheDatabase)
{
    for (int stored : {3000, 3001})
    {
        SCOPED_TRACE(stored);
        const size_t before = logged("ImportStatus").size();
        ImportRun run = begin(false);
        HandHistoryDatabaseImportTestAccess::setStored(*run, stored);
        end(run);
        std::vector<wxString> lines = logged("ImportStatus");
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
        if (stored == 3000)
            EXPECT_TRUE(lines.empty());
        else
        {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(utf8(lines[0]), "Performing database maintenance...");
            EXPECT_EQ(utf8(lines[1]), "Maintenance complete.");
        }
    }
}

TEST(ImportRunFormatTest, NumbersAndLocalTimes)
{
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(-42), "-42");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(0), "0");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(2147483647), "2147483647");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(wxDateTime(5, wxDateTime::Mar, 2024, 7, 8, 9)), "2024/03/05 07:08:09");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(wxDateTime(31, wxDateTime::Dec, 1999, 23, 59, 59)), "1999/12/31 23:59:59");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(wxDateTime(1, wxDateTime::Jan, 987, 0, 0, 0)), "0987/01/01 00:00:00");
    EXPECT_EQ(HandHistoryDatabaseImport::fmt(wxDateTime()), "");
}

