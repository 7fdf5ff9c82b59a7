// Tournament detection: the profile test of a large site section, and the gathering of a
// stored tournament (every stored hand parsed again) on the test PostgreSQL server.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Core/Profiler.h"
#include "Database/Lookups/LookupManager.h"
#include "Tournaments/TourneyDetectThread.h"

#include "Database/Lookups/TourneyDetect.h"
#include "SitesBenchTemplate.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Tournaments/TourneyDetectHands.h"

namespace
{
// A site section of `count` profiles, each testing five variables, most of them failing.
wxString syntheticSection(int count)
{
    wxString text = "<version number=\"1.00\"/>\n<site name=\"BenchSite\" defaults=\"speed_turbo='5'\">\n";
    // Fields run through remainders of i, so profile 210 asks for buy-in 10, entrants 10 to 19 and
    // level 0. Whenever i % 200 is 10, i % 50 is 10 too, so no profile joins buy-in 10 with an
    // entrants range that holds 9. That is why the nine-player lookups below find nothing among
    // these profiles.
    for (int i = 0; i < count; ++i)
        text += wxString::Format("<t NAME=\"profile %d\" TABLES=\"1\" SEATS=\"9\" FLAGS=\"SNG\" RULES=\"buyin='%d';"
                                 "fee='10%%';entrants='>=%d AND <=%d';hh_text_all='*Level %d*';date='>2010-01-01'\">"
                                 "50,30,20</t>\n",
                                 i, i % 200, i % 50, i % 50 + 9, i % 30);
    // quickSection() replaces this closing tag to append a profile, so the tag must occur just
    // once in the text.
    return text + "</site>\n";
}

// Loading the site section and filling the tournament's values happen before the loop; the time
// covers xmlTest() alone, run again and again on the same detector.
void BM_XmlTestThousandProfiles(benchmark::State& state)
{
    const wxString folder = wxString::FromUTF8(std::filesystem::temp_directory_path().string()) + "/vn-td-bench";
    Options::setUserDirectory(folder);
    // The rule texts are set through a static call and outlive this function, so a benchmark that
    // depends on rules has to set its own before it starts.
    TourneyDetect::setRuleTexts(syntheticSection(1000), wxString());
    TourneyDetect d;
    d.loadSiteVariables("BenchSite");
    d.buyin = 10;
    d.fee = 1;
    d.entrants = 9;
    d.seats = 9;
    // The level is a Roman numeral here while the profiles look for a decimal one, such as '*Level
    // 1*', so the text rule does not fit either.
    d.hh_text = "PokerStars Hand #1: Tournament #2, $10+$1 USD Hold'em No Limit - Level I (10/20)";
    d.hh_text_all = d.hh_text;
    d.date = wxDateTime(1, wxDateTime::Mar, 2024);
    for (auto _ : state)
    {
        const wxString error = d.xmlTest(0xFFFFFFFFu, wxString());
        benchmark::DoNotOptimize(error);
    }
    // Read once after the loop: the size of the candidate list as the runs left it, not the 1000
    // profiles of the section.
    state.counters["profiles"] = d.candidates.getCount();
}
BENCHMARK(BM_XmlTestThousandProfiles)->Unit(benchmark::kMillisecond);

// PokerStars tournament hands: `tables` tables of nine, `hands` hands in all, everyone
// folding to the big blind, a new level every 12 hands of a table.
std::string tournamentText(const std::string& number, int tables, int hands)
{
    // Chips by player name, carried from hand to hand so that the seat lines of a hand show the
    // result of the one before. The name contains the table, so tables do not share stacks.
    std::map<std::string, int> stacks;
    std::string text;
    int minute = 0;
    // Hands go round the tables in turn. With 20 tables, hand 45 is on table 5 in round 2, at
    // level 1 with blinds 10/20; the last of 1,500 hands is on table 19 in round 74, at level 74 /
    // 12 + 1 = 7 with blinds 70/140.
    for (int h = 0; h < hands; ++h)
    {
        const int table = h % tables;
        const int round = h / tables;
        const int level = round / 12 + 1;
        const int bb = 20 * level;
        // The clock moves on one minute a round and the table number gives the seconds, so times
        // never run backwards within a table. Round 74 is minute 75, written as 11:15.
        if (h % tables == 0)
            ++minute;
        char when[32];
        std::snprintf(when, sizeof when, "2024/03/05 %02d:%02d:%02d", 10 + minute / 60, minute % 60, table % 60);
        // The last three digits of the tournament number pick a block of 100,000 hand numbers:
        // hand 7 of tournament 3900000002 becomes 26 followed by 1000200007. The number must be
        // decimal digits, since std::stoll throws on text that does not start with a number.
        text += "PokerStars Hand #26" + std::to_string(1000000000 + std::stoll(number) % 1000 * 100000 + h) +
                ": Tournament #" + number + ", $10+$1 USD Hold'em No Limit - Level I (" + std::to_string(bb / 2) +
                "/" + std::to_string(bb) + ") - " + when + " ET\n";
        const int button = round % 9 + 1;
        text += "Table '" + number + " " + std::to_string(table + 1) + "' 9-max Seat #" + std::to_string(button) +
                " is the button\n";
        std::vector<std::string> names;
        for (int s = 1; s <= 9; ++s)
        {
            const std::string name = "P" + std::to_string(table) + "x" + std::to_string(s);
            if (!stacks.count(name))
                stacks[name] = 1500;
            names.push_back(name);
            text += "Seat " + std::to_string(s) + ": " + name + " (" + std::to_string(stacks[name]) + " in chips)\n";
        }
        // Seats count from 1 and names from 0, so names[button % 9] is already the seat after the
        // button. With the button on seat 9 the small blind is seat 1 and the big blind seat 2.
        const std::string& small = names[button % 9];
        const std::string& big = names[(button + 1) % 9];
        text += small + ": posts small blind " + std::to_string(bb / 2) + "\n" + big + ": posts big blind " +
                std::to_string(bb) + "\n*** HOLE CARDS ***\n";
        // P0x1 sits at table 0, so hole cards are dealt in that table's hands alone; the other
        // tables' hands have no known cards.
        if (table == 0)
            text += "Dealt to P0x1 [8c 3d]\n";
        // Offsets 2 to 8 start at the seat after the big blind and end at the button, which is the
        // order of play. The small blind folds last, below.
        for (int k = 2; k < 9; ++k)
            text += names[(button + k) % 9] + ": folds\n";
        // The unmatched half of the big blind goes back first, so the pot is two halves: at blinds
        // 10/20 it is 10 + 10 = 20, and the winner gains 10.
        text += small + ": folds\nUncalled bet (" + std::to_string(bb / 2) + ") returned to " + big + "\n" + big +
                " collected " + std::to_string(bb) + " from pot\n" + big + ": doesn't show hand\n*** SUMMARY ***\n" +
                "Total pot " + std::to_string(bb) + " | Rake 0\n\n\n\n";
        // Chips only change hands, so a table's total stays 9 * 1500 = 13500. The big blind of one
        // round is the small blind of the next and returns about what it won, so nobody runs out
        // of chips at the lengths used here.
        stacks[small] -= bb / 2;
        stacks[big] += bb / 2;
    }
    return text;
}

// The stored tournament's id once its hands are imported, or 0 with the reason.
int storedTournament(const std::string& number, int tables, int hands, std::string& reason)
{
    reason = SitesBench::prepareDatabase();
    if (!reason.empty())
        return 0;
    SiteInterface* stars = SitesBench::site(PokerStarsHandHistory::SITE_ID);
    if (!stars)
    {
        reason = "PokerStars is not registered";
        return 0;
    }
    const std::string path = "/tmp/vn-td-bench-" + number + ".txt";
    {
        // The inner block closes the stream, which writes out its buffer, before the import opens
        // the same path.
        std::ofstream out(path, std::ios::binary);
        out << tournamentText(number, tables, hands);
    }
    long long duplicates = 0;
    const long long stored = SitesBench::importFile(*stars, wxString::FromUTF8(path), duplicates);
    std::remove(path.c_str());
    // Duplicates count as present, because the benchmark library may call a function several times
    // while it settles on an iteration count. A first call can store 1500 hands, and a later one
    // store 0 and meet 1500 duplicates; both pass.
    if (stored + duplicates < hands)
    {
        reason = "stored " + std::to_string(stored) + " of " + std::to_string(hands) + " hands";
        return 0;
    }
    wxString error;
    SmartPointer<Connection> conn =
        ConnectionManager::inst()->getConnectionWait(SitesBench::kDatabase, error, "TournamentsBench", false);
    SmartPointer<ResultSet> rs =
        conn ? conn->execute("SELECT id_tourney FROM tourney_summary WHERE tourney_no='" + number + "'") : SmartPointer<ResultSet>();
    // Without a connection rs stays null, so that case ends here with the same reason as an empty
    // result.
    if (!rs || !rs->next())
    {
        reason = "the tournament is not stored";
        return 0;
    }
    return rs->getInt(0);
}

// Shared body of the two gathering benchmarks. The import happens before the loop and is not
// timed; one detector is then set up afresh and gathers the same stored tournament in each
// iteration.
void gatherRate(benchmark::State& state, const std::string& number, int tables, int hands)
{
    std::string reason;
    const int id = storedTournament(number, tables, hands, reason);
    if (id == 0)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // A site without profiles: the gathering is measured with no detection rules in play.
    TourneyDetect::setRuleTexts("<site name=\"Generic\"></site>", wxString());
    wxString error;
    TourneyDetect d;
    d.setConn(ConnectionManager::inst()->getConnectionWait(SitesBench::kDatabase, error, "TournamentsBench", false));
    int count = 0;
    for (auto _ : state)
    {
        // A run starts with an empty cache of parsed hands: every hand is parsed again.
        d.init(wxString::FromUTF8(number), id, "PokerStars", false, false, true, true);
        d.initHH(PokerStarsHandHistory::SITE_ID, error);
        const wxString message = d.loadVariablesFromHHs();
        if (!message.empty())
        {
            // The library expects its loop to run to the end unless an error was reported, so
            // SkipWithError must come before the return.
            state.SkipWithError(message.utf8_string().c_str());
            return;
        }
        // Overwritten rather than summed, so the counter shows the hands of one gathering.
        count = d.handCount;
    }
    state.counters["hands"] = count;
    state.counters["players"] = d.playerRecords.getCount();
}

void BM_GatherMttFifteenHundredHands(benchmark::State& state)
{
    // 20 tables of nine make 180 players, and 1,500 hands make 75 rounds.
    gatherRate(state, "3900000001", 20, 1500);
}
BENCHMARK(BM_GatherMttFifteenHundredHands)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GatherSitAndGoHundredHands(benchmark::State& state)
{
    gatherRate(state, "3900000002", 1, 100);
}
BENCHMARK(BM_GatherSitAndGoHundredHands)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Writing results, the detection thread and quick detection ---------------------------

const wxString kSitAndGoRules = "<site name=\"PokerStars\"><t NAME=\"sng\" TABLES=\"1\" SEATS=\"9\" FLAGS=\"SNG\" "
                                "RULES=\"hh_text='*Hold*'\">50%,30%,20%</t></site>";

// The net-adjusted step of a 1,500-hand tournament of 20 tables of nine (180 players),
// after its result was written.
void BM_NetAdjustedMttFifteenHundredHands(benchmark::State& state)
{
    std::string reason;
    // This benchmark writes results, so it uses a tournament number of its own and leaves those of
    // the gathering benchmarks alone.
    const int id = storedTournament("3900000003", 20, 1500, reason);
    if (id == 0)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    TourneyDetect::setRuleTexts(kSitAndGoRules, wxString());
    wxString error;
    TourneyDetect d;
    d.setConn(ConnectionManager::inst()->getConnectionWait(SitesBench::kDatabase, error, "TournamentsBench", false));
    d.init("3900000003", id, "PokerStars", false, false, true, true);
    d.initHH(PokerStarsHandHistory::SITE_ID, error);
    if (!d.loadVariablesFromHHs().empty())
    {
        state.SkipWithError("the hands were not gathered");
        return;
    }
    // No detection runs here, so the values and the candidate it would supply are filled in by
    // hand. They are set after the gathering and before updateDB(), which stays outside the loop
    // so that its cost is not in the time.
    d.tables = 20;
    d.tableSeats = 9;
    d.prize_pool = 1980;
    TourneyDetect::ProfileCandidate candidate;
    candidate.line = "NAME=\"mtt\" TABLES=\"20\" SEATS=\"9\">50%,30%,20%";
    candidate.score = 100;
    candidate.chipsMatch = true;
    d.candidates.add(candidate);
    d.description = LookupManager::getTableTypeDesc(20, 9, "N", "");
    d.updateDB(0);
    double total = 0;
    for (auto _ : state)
    {
        d.updateDBAmtNetAdjusted();
        total += d.timeNetAdjusted;
    }
    state.counters["hands_walked"] = d.icmHands.getCount();
    state.counters["players"] = d.playerRecords.getCount();
}
BENCHMARK(BM_NetAdjustedMttFifteenHundredHands)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0) stored sit-and-gos of 60 hands each, queued to the detection thread; the
// time runs from the first queueing to the stop's return after the last detection.
void BM_DetectionThreadSitAndGos(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string reason = SitesBench::prepareDatabase();
    SiteInterface* stars = SitesBench::site(PokerStarsHandHistory::SITE_ID);
    if (!reason.empty() || !stars)
    {
        state.SkipWithError(reason.empty() ? "PokerStars is not registered" : reason.c_str());
        return;
    }
    const std::string path = "/tmp/vn-td-bench-sngs.txt";
    {
        std::ofstream out(path, std::ios::binary);
        // All tournaments go into one file with consecutive numbers, 60 hands each: 1000 of them
        // make 60,000 hands and reach level 59 / 12 + 1 = 5.
        for (int i = 0; i < count; ++i)
            out << tournamentText(std::to_string(3900010000LL + i), 1, 60);
    }
    long long duplicates = 0;
    const double importStart = Profiler::time();
    const long long stored = SitesBench::importFile(*stars, wxString::FromUTF8(path), duplicates);
    const double importSeconds = Profiler::time() - importStart;
    std::remove(path.c_str());
    if (stored + duplicates < count * 60LL)
    {
        state.SkipWithError(("stored " + std::to_string(stored) + " hands").c_str());
        return;
    }
    TourneyDetect::setRuleTexts(kSitAndGoRules, wxString());
    // Atomic because the sink may be called from the detection thread while this one is still
    // queueing.
    std::atomic<int> lines{0};
    std::atomic<int> described{0};
    // The sink holds references to the two local counters, so it must be removed before this
    // function returns. A line that ends in ": " carries no description and counts as a tournament
    // but not as detected.
    TourneyDetectThread::setMessageSink([&](const wxString& line) {
        ++lines;
        if (!line.EndsWith(": "))
            ++described;
    });
    for (auto _ : state)
    {
        TourneyDetect::threadStart();
        for (int i = 0; i < count; ++i)
            TourneyDetect::threadQueue(PokerStarsHandHistory::SITE_ID, std::to_string(3900010000LL + i), "bench.txt");
        TourneyDetect::threadStop();
    }
    TourneyDetectThread::setMessageSink(nullptr);
    state.counters["import_s"] = importSeconds;
    state.counters["tournaments"] = lines.load();
    state.counters["detected"] = described.load();
}
// One iteration, since the line counters add up over the loop and a second pass would double them.
BENCHMARK(BM_DetectionThreadSitAndGos)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// 300 profiles that fail and one that takes every nine-seat hold'em sit-and-go.
wxString quickSection()
{
    wxString text = syntheticSection(300);
    // The profile goes in just before the closing tag, so it stands after the 300 that fail.
    text.Replace("</site>", "<t NAME=\"any\" TABLES=\"1\" SEATS=\"9\" FLAGS=\"SNG\" RULES=\"hh_text='*Hold*'\">"
                            "50,30,20</t>\n</site>");
    return text;
}

void quickRequest(TourneyDetect::td_fast_results_t& out, double buyin)
{
    // Everything but the buy-in is fixed, so the same buy-in repeats a request and a new one makes
    // a request the cache has not seen. The site name must be the one syntheticSection() writes.
    TourneyDetect::executeFast(out, "1", 1, 100, buyin, 1, 0, false, "N", 9, 1, 13500, "Hold'em No Limit", "f.txt",
                               wxDateTime(5, wxDateTime::Mar, 2024, 10, 0, 0), "BenchSite");
}

void BM_ExecuteFastHit(benchmark::State& state)
{
    TourneyDetect::setRuleTexts(quickSection(), wxString());
    // Results cached under earlier rules must not answer here. The request below then fills the
    // cache before timing starts, and an empty key shows that no profile was found.
    TourneyDetect::executeFastCacheClear();
    TourneyDetect::td_fast_results_t out;
    quickRequest(out, 10);
    if (out.key.empty())
    {
        state.SkipWithError("no profile found");
        return;
    }
    for (auto _ : state)
    {
        quickRequest(out, 10);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ExecuteFastHit)->Unit(benchmark::kMicrosecond);

void BM_ExecuteFastMissThreeHundredProfiles(benchmark::State& state)
{
    TourneyDetect::setRuleTexts(quickSection(), wxString());
    TourneyDetect::td_fast_results_t out;
    for (auto _ : state)
    {
        // Clearing inside the loop forces the profiles to be tested in every iteration; the
        // clearing itself is part of the time.
        TourneyDetect::executeFastCacheClear();
        quickRequest(out, 10);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ExecuteFastMissThreeHundredProfiles)->Unit(benchmark::kMillisecond);

// 10,000 calls from 4 threads, one in ten a miss (a buy-in not asked before).
void BM_ExecuteFastMixedFourThreads(benchmark::State& state)
{
    // The rules and the cache are shared, so one thread prepares them. The library holds all
    // threads at the start of the loop until each has arrived, so none sends a request before this
    // is done.
    if (state.thread_index() == 0)
    {
        TourneyDetect::setRuleTexts(quickSection(), wxString());
        TourneyDetect::executeFastCacheClear();
    }
    TourneyDetect::td_fast_results_t out;
    for (auto _ : state)
    {
        // 2500 calls on each of 4 threads make 10,000, 250 of them misses per thread. Thread 2 at
        // i = 30 asks for buy-in 21030; the thread ranges do not overlap and none contains 10, so
        // no miss is asked twice. The first request for 10 also finds an empty cache.
        for (int i = 0; i < 2500; ++i)
            quickRequest(out, i % 10 == 0 ? 1000 + state.thread_index() * 10000 + i : 10);
    }
}
// A second iteration would ask for the same buy-ins and find them cached, so the count is fixed at
// one.
BENCHMARK(BM_ExecuteFastMixedFourThreads)->Threads(4)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
