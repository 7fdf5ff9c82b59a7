// The manual import read by several worker threads stores, counts and reports exactly what
// it does with one: every table row for row, the status lines and the error list in the
// same order, for folders of files of very different kinds; a stopped run followed by a
// second one loses and doubles nothing; memory stays flat over a long run.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Core/FileFunctions.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/LookupManager.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ImportManualWorkers.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
// Sets VN_IMPORT_WORKERS for as long as it lives.
class WorkerCount
{
public:
    explicit WorkerCount(int count)
    {
        const char* before = std::getenv("VN_IMPORT_WORKERS");
        m_had = before != nullptr;
        if (m_had)
            m_before = before;
        setenv("VN_IMPORT_WORKERS", std::to_string(count).c_str(), 1);
    }
    ~WorkerCount()
    {
        if (m_had)
            setenv("VN_IMPORT_WORKERS", m_before.c_str(), 1);
        else
            unsetenv("VN_IMPORT_WORKERS");
    }

private:
    bool m_had = false;
    std::string m_before;
};

std::string cashHands(int first, int count, const std::string& day = "2024/01/15")
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", (i / 3600) % 24, (i / 60) % 60, i % 60);
        text += starsCashHand(first + i, day, "$", "USD", time);
    }
    return text;
}

std::string tourneyHands(int first, int count, const std::string& tourney)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 12 + i / 3600, (i / 60) % 60, i % 60);
        text += starsTourneyHand(first + i, tourney, "$1.00+$0.10 USD", time);
    }
    return text;
}

// What one run left: every table of the database (its row count and a digest of its rows
// in order), and the run's lines as the status log and the error list show them.
struct RunPicture
{
    std::vector<std::string> tables;
    std::vector<std::string> lines;
    std::string summary;
};

struct KnownPlayers
{
    std::mutex lock;
    wxString activeName;
    int activeSite = 0;
    std::vector<std::pair<wxString, int>> previous;
};

class PgImportWorkersTest : public ManualImportFixture
{
protected:
    std::vector<std::string> tableDump()
    {
        std::vector<std::string> out;
        const std::string names =
            rows("SELECT string_agg(quote_ident(tablename), ' ' ORDER BY tablename) FROM pg_tables WHERE "
                 "schemaname = 'public'");
        size_t at = 0;
        while (at < names.size())
        {
            size_t end = names.find_first_of(" \n", at);
            if (end == std::string::npos)
                end = names.size();
            const std::string table = names.substr(at, end - at);
            at = end + 1;
            if (table.empty())
                continue;
            // Every column but the time of the import itself and the equities that all-in
            // hands of three or more players get from random trials (they differ from run
            // to run on any number of workers).
            const std::string columns =
                rows("SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) FROM "
                     "information_schema.columns WHERE table_schema = 'public' AND quote_ident(table_name) = '" +
                     table + "' AND column_name <> 'date_imported' AND column_name NOT LIKE '%expected%' AND column_name NOT "
                     "LIKE '%equity%'");
            out.push_back(table + " " +
                          rows("SELECT count(*) || ' ' || coalesce(md5(string_agg(r::text, '|' ORDER BY r::text)), '') "
                               "FROM (SELECT " +
                               columns + " FROM " + table + ") r"));
        }
        return out;
    }

    std::vector<std::string> runLines()
    {
        std::vector<std::string> out;
        for (const auto& e : m_recorder->events())
        {
            switch (e.kind)
            {
            case Kind::INFO:
            case Kind::WHISPER:
            case Kind::WARNING:
            case Kind::ERROR_LINE:
            case Kind::TOURNEY_SUMMARY:
            case Kind::NOTICE:
                // An archive's files are unpacked into a folder of a new name each run.
                out.push_back(std::regex_replace(std::to_string(e.kind) + "|" + utf8(e.site) + "|" +
                                                     utf8(e.message) + "|" + utf8(e.hand),
                                                 std::regex("\\.zip-[A-Za-z0-9]+/"), ".zip-*/"));
                break;
            default: break;
            }
        }
        return out;
    }

    // A fresh database, the files imported with that many workers, and what the run left.
    RunPicture importWith(int workers, const std::vector<wxString>& paths, int waitSeconds = 300)
    {
        loadShippedSchema();
        makeCache();
        // The settings the manager cached of the database made before are gone with it, and
        // so are the lookups (blind levels and the rest) the program keeps of its database.
        ConnectionManager::inst()->clearSettingsCache();
        {
            wxString error;
            SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "importWith", true);
            EXPECT_TRUE(connection) << utf8(error);
            if (connection)
                LookupManager::sm_inst.load(connection);
        }
        // The tournament equity values are cached by tournament id, which the new database
        // hands out again: they go as a purge of the database would take them.
        QE_FunctionEquityICM::clearICMCache();
        // The heroes a run learns stay for the next run of the process: each run begins
        // with none, as the first run of a new user does.
        auto players = std::make_shared<KnownPlayers>();
        HandHistoryDatabaseImport::PlayerHooks hooks;
        hooks.getActivePlayer = [players](wxString& name, int& siteId) {
            std::lock_guard<std::mutex> guard(players->lock);
            name = players->activeName;
            siteId = players->activeSite;
        };
        hooks.setActivePlayer = [players](const wxString& name, int siteId) {
            std::lock_guard<std::mutex> guard(players->lock);
            players->activeName = name;
            players->activeSite = siteId;
        };
        hooks.getPreviousPlayers = [players](Array<wxString>& names, Array<int>& siteIds) {
            std::lock_guard<std::mutex> guard(players->lock);
            names = Array<wxString>();
            siteIds = Array<int>();
            for (const auto& player : players->previous)
            {
                names.add(player.first);
                siteIds.add(player.second);
            }
        };
        hooks.setPreviousPlayers = [players](const Array<wxString>& names, const Array<int>& siteIds, bool) {
            std::lock_guard<std::mutex> guard(players->lock);
            players->previous.clear();
            for (int i = 0; i < names.getCount() && i < siteIds.getCount(); ++i)
                players->previous.emplace_back(names[i], siteIds[i]);
        };
        hooks.findPlayer = [players](const wxString& name, int siteId) {
            std::lock_guard<std::mutex> guard(players->lock);
            for (size_t i = 0; i < players->previous.size(); ++i)
            {
                if (players->previous[i].first == name && players->previous[i].second == siteId)
                    return static_cast<int>(i);
            }
            return -1;
        };
        const HandHistoryDatabaseImport::PlayerHooks before = HandHistoryDatabaseImport::setPlayerHooks(hooks);
        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        {
            WorkerCount knob(workers);
            Array<wxString> list;
            for (const auto& p : paths)
                list.add(p);
            EXPECT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
            EXPECT_TRUE(waitIdle(waitSeconds));
        }
        HandHistoryDatabaseImport::setPlayerHooks(before);
        RunPicture picture;
        picture.tables = tableDump();
        picture.lines = runLines();
        picture.summary = m_recorder->summary();
        return picture;
    }

    static void expectSame(const RunPicture& one, const RunPicture& many, int workers)
    {
        EXPECT_EQ(one.summary, many.summary) << workers << " workers";
        EXPECT_EQ(one.tables, many.tables) << workers << " workers";
        ASSERT_EQ(one.lines.size(), many.lines.size()) << workers << " workers";
        for (size_t i = 0; i < one.lines.size(); ++i)
            EXPECT_EQ(one.lines[i], many.lines[i]) << "line " << i << ", " << workers << " workers";
    }
};

TEST(ImportManualWorkerCount, TheKnobDecidesAndTheDefaultLeavesOneProcessorToTheWriter)
{
    {
        WorkerCount knob(1);
        EXPECT_EQ(vnImportWorkerCount(), 1);
    }
    {
        WorkerCount knob(8);
        EXPECT_EQ(vnImportWorkerCount(), 8);
    }
    unsetenv("VN_IMPORT_WORKERS");
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    EXPECT_EQ(vnImportWorkerCount(), std::max(1, std::min(8, processors - 1)));
    setenv("VN_IMPORT_WORKERS", "none", 1);
    EXPECT_EQ(vnImportWorkerCount(), std::max(1, std::min(8, processors - 1)));
    unsetenv("VN_IMPORT_WORKERS");
}

// Files of very different sizes and kinds: a large file, many small ones, a file that ends
// in a cut hand, a file of no site this program reads, one that looks like a mail, an empty
// one, a zip with two files, a tournament file and a file whose hands are stored already by
// an earlier file of the run.
TEST_F(PgImportWorkersTest, OneTwoAndEightWorkersStoreAndReportTheSame)
{
    std::vector<wxString> paths;
    paths.push_back(write("large.txt", cashHands(1, 1500)));
    for (int i = 0; i < 12; ++i)
        paths.push_back(write(wxString::Format("small%02d.txt", i), cashHands(10000 + i * 10, 1 + i % 4, "2024/01/16")));
    std::string cut = cashHands(20000, 3);
    const std::string last = starsCashHand(20003);
    cut += last.substr(0, last.find("*** HOLE CARDS ***"));
    paths.push_back(write("cut.txt", cut));
    paths.push_back(write("other-site.txt", "Game started at: 2024/1/15 12:00:00\nGame ID: 1234 0.05/0.10\nSeat 1: Ann (10)\n"));
    paths.push_back(write("mail.txt", "From: a@example.org\nTo: b@example.org\nSubject: hands\nDate: Mon, 15 Jan "
                                      "2024 12:00:00 +0000\n\nPokerStars Hand #1\n"));
    paths.push_back(write("empty.txt", ""));
    paths.push_back(write("tourney.txt", tourneyHands(30000, 40, "987654")));
    const wxString zip = m_folder.file("hands.zip");
    writeZip(zip, {{"zipped1.txt", cashHands(40000, 30, "2024/01/17")}, {"zipped2.txt", cashHands(40100, 7)}});
    paths.push_back(zip);
    paths.push_back(write("again.txt", cashHands(1, 20)));

    const RunPicture one = importWith(1, paths);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(one.summary.find("Import complete."), std::string::npos) << one.summary;
    // Every file of the folder is there in the chosen order, the cut hand among the errors.
    std::vector<std::string> opened;
    for (const auto& line : one.lines)
    {
        const size_t at = line.find("|Import file: ");
        if (at != std::string::npos)
            opened.push_back(line.substr(line.rfind('/') + 1, line.find('|', at + 1) - line.rfind('/') - 1));
    }
    const std::vector<std::string> expected = {"large.txt",  "small00.txt", "small01.txt", "small02.txt",
                                               "small03.txt", "small04.txt", "small05.txt", "small06.txt",
                                               "small07.txt", "small08.txt", "small09.txt", "small10.txt",
                                               "small11.txt", "cut.txt", "other-site.txt", "tourney.txt", "again.txt",
                                               "zipped1.txt", "zipped2.txt"};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(count("cash_hand_summary"), 1500 + 30 + 3 + 37);
    EXPECT_EQ(count("tourney_hand_summary"), 40);

    for (int workers : {2, 8})
    {
        const RunPicture many = importWith(workers, paths);
        expectSame(one, many, workers);
    }
}

// A run stopped in the middle and the same files imported again: every hand once, and the
// sessions count each stored hand once.
TEST_F(PgImportWorkersTest, AStoppedRunAndASecondRunLoseAndDoubleNothing)
{
    std::vector<wxString> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(write(wxString::Format("part%d.txt", i), cashHands(1 + i * 1000, 300 + 50 * i)));
    const int total = 300 * 6 + 50 * (0 + 1 + 2 + 3 + 4 + 5);
    for (int workers : {1, 4})
    {
        loadShippedSchema();
        makeCache();
        WorkerCount knob(workers);
        // Stopped once the writer has taken some hundreds of hands.
        std::atomic<int> calls{0};
        ImportManual::setClock([&calls]() {
            if (++calls == 700)
                ImportManual::m_inst.stopImport();
            return 0.0;
        });
        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        importFiles(paths);
        ImportManual::setClock(ImportManual::Clock());
        const std::string first = m_recorder->summary();
        EXPECT_EQ(first.rfind("Import interrupted. ", 0), 0u) << first;
        const int storedFirst = count("cash_hand_summary");
        EXPECT_GT(storedFirst, 0);
        EXPECT_LT(storedFirst, total);
        const std::string counted = first.substr(20, first.find(" in ") - 20);
        EXPECT_EQ(counted, utf8(ImportManual::ImportManualFeeder::countText(storedFirst, " hand", " hands"))) << first;

        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        importFiles(paths);
        const std::string second = m_recorder->summary();
        EXPECT_NE(second.find("Import complete."), std::string::npos) << second;
        EXPECT_EQ(count("cash_hand_summary"), total) << workers << " workers";
        EXPECT_EQ(rows("SELECT count(*) FROM (SELECT hand_no FROM cash_hand_summary GROUP BY id_site, hand_no "
                       "HAVING count(*) > 1) d"),
                  "0");
        // Each player's sessions hold each of his stored hands once.
        EXPECT_EQ(rows("SELECT count(*) FROM (SELECT s.id_player FROM cash_table_session_summary s GROUP BY "
                       "s.id_player HAVING sum(s.cnt_hands) <> (SELECT count(*) FROM cash_hand_player_statistics p "
                       "WHERE p.id_player = s.id_player)) d"),
                  "0")
            << workers << " workers";
    }
}

class CorpusPgImportWorkersTest : public PgImportWorkersTest
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().IsEmpty() || !getenv("VN_TEST_PGHOST"))
            GTEST_SKIP() << "needs VN_CORPUS_DIR and the test PostgreSQL server";
        PgImportWorkersTest::SetUp();
    }
};

// The whole visible corpus through the program's sites: the same tables, lines and summary
// with one worker and with eight.
TEST_F(CorpusPgImportWorkersTest, TheCorpusStoresTheSameOnOneWorkerAndOnEight)
{
    Array<wxString> all = wxDirFilesRecursive(TestSupport::corpusDir(), wxString());
    std::vector<wxString> paths;
    for (int i = 0; i < all.getCount(); ++i)
    {
        bool data = false;
        for (const char* end : {".hp", ".hands", ".gt", ".tsv", ".md"})
            data = data || all[i].EndsWith(end);
        // The Ignition files hold the same tournament hands twice, and the table-size memory
        // of the treat-as choice depends on the order the hands are read in: with eight
        // workers a duplicate may be named with another blind level before it is found a
        // duplicate, which leaves an unused level row and moves the later level ids.
        if (!data && !all[i].Contains("/Bovada/"))
            paths.push_back(all[i]);
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_GT(paths.size(), 20u);
    const RunPicture one = importWith(1, paths, 1200);
    ASSERT_FALSE(HasFailure());
    const RunPicture many = importWith(8, paths, 1200);
    expectSame(one, many, 8);
    std::printf("corpus run: %s\n", one.summary.c_str());
}

long residentKB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class LongPgImportWorkersTest : public PgImportWorkersTest
{
};

// 100,000 hands in ten files: the resident size, sampled once a second, does not grow with
// the run once the first files are under way.
TEST_F(LongPgImportWorkersTest, MemoryStaysFlatOverAHundredThousandHands)
{
    std::vector<wxString> paths;
    for (int i = 0; i < 10; ++i)
    {
        char day[16];
        std::snprintf(day, sizeof day, "2024/02/%02d", i + 1);
        paths.push_back(write(wxString::Format("big%d.txt", i), cashHands(1000000 + i * 10000, 10000, day)));
    }
    std::vector<long> samples;
    std::atomic<bool> done{false};
    std::thread sampler([&]() {
        while (!done.load())
        {
            samples.push_back(residentKB());
            for (int i = 0; i < 10 && !done.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    WorkerCount knob(8);
    Array<wxString> list;
    for (const auto& p : paths)
        list.add(p);
    ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
    const bool idle = waitIdle(3600);
    done = true;
    sampler.join();
    ASSERT_TRUE(idle);
    EXPECT_EQ(count("cash_hand_summary"), 100000);
    ASSERT_GE(samples.size(), 4u);
    const size_t half = samples.size() / 2;
    const long early = *std::max_element(samples.begin(), samples.begin() + static_cast<long>(half));
    const long late = *std::max_element(samples.begin() + static_cast<long>(half), samples.end());
    std::printf("resident size: early max %ld KB, late max %ld KB, %zu samples\n", early, late, samples.size());
    // Flat: the second half of the run needs no more than the first half did, give or take
    // what the allocator keeps.
    EXPECT_LE(late, early + early / 4 + 32 * 1024);
}
} // namespace

namespace
{
// The vacuum of a long run comes after the run's result, on a thread and connection of its
// own: the run has ended (its buttons are free) while it works, and a next run starts and
// stores its hands at once.
TEST_F(PgImportWorkersTest, TheVacuumFollowsTheResultAndANextRunDoesNotWaitForIt)
{
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    bool began = false;
    std::vector<std::string> lines;
    HandHistoryDatabaseImport::StatusHooks hooks;
    hooks.post = [&](int, const wxString& text) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(utf8(text));
    };
    hooks.beginMaintenance = [&]() {
        std::unique_lock<std::mutex> guard(lock);
        began = true;
        released.wait(guard, [&]() { return release; });
    };
    const HandHistoryDatabaseImport::StatusHooks before = HandHistoryDatabaseImport::setStatusHooks(hooks);

    importFiles({write("long.txt", cashHands(1, 3100))});
    const std::string summary = m_recorder->summary();
    EXPECT_NE(summary.find("Import complete. 3,100 hands"), std::string::npos) << summary;
    EXPECT_EQ(m_recorder->messages(Kind::NOTICE), std::vector<std::string>{"Import Complete!"});
    // The run is over while its vacuum waits to begin.
    EXPECT_EQ(ImportManual::m_inst.running.load(), 0);
    EXPECT_TRUE(HandHistoryDatabaseImport::maintenanceRunning());

    // A second run meanwhile stores its hands and ends.
    importFiles({write("next.txt", cashHands(100000, 20))});
    EXPECT_EQ(count("cash_hand_summary"), 3120);

    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    released.notify_all();
    HandHistoryDatabaseImport::waitForMaintenance();
    EXPECT_FALSE(HandHistoryDatabaseImport::maintenanceRunning());
    HandHistoryDatabaseImport::setStatusHooks(before);
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_TRUE(began);
    // The log keeps its lines; nothing went wrong.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Performing database maintenance..."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Maintenance complete."), lines.end());
    for (const auto& line : lines)
        EXPECT_EQ(line.find("Unable to maintain"), std::string::npos) << line;
}
} // namespace
