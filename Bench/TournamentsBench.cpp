// Tournament detection: the profile test of a large site section, and the gathering of a
// stored tournament (every stored hand parsed again) on the test PostgreSQL server.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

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
    for (int i = 0; i < count; ++i)
        text += wxString::Format("<t NAME=\"profile %d\" TABLES=\"1\" SEATS=\"9\" FLAGS=\"SNG\" RULES=\"buyin='%d';"
                                 "fee='10%%';entrants='>=%d AND <=%d';hh_text_all='*Level %d*';date='>2010-01-01'\">"
                                 "50,30,20</t>\n",
                                 i, i % 200, i % 50, i % 50 + 9, i % 30);
    return text + "</site>\n";
}

void BM_XmlTestThousandProfiles(benchmark::State& state)
{
    const wxString folder = wxString::FromUTF8(std::filesystem::temp_directory_path().string()) + "/vn-td-bench";
    Options::setUserDirectory(folder);
    TourneyDetect::setRuleTexts(syntheticSection(1000), wxString());
    TourneyDetect d;
    d.loadSiteVariables("BenchSite");
    d.buyin = 10;
    d.fee = 1;
    d.entrants = 9;
    d.seats = 9;
    d.hh_text = "PokerStars Hand #1: Tournament #2, $10+$1 USD Hold'em No Limit - Level I (10/20)";
    d.hh_text_all = d.hh_text;
    d.date = wxDateTime(1, wxDateTime::Mar, 2024);
    for (auto _ : state)
    {
        const wxString error = d.xmlTest(0xFFFFFFFFu, wxString());
        benchmark::DoNotOptimize(error);
    }
    state.counters["profiles"] = d.candidates.getCount();
}
BENCHMARK(BM_XmlTestThousandProfiles)->Unit(benchmark::kMillisecond);

// PokerStars tournament hands: `tables` tables of nine, `hands` hands in all, everyone
// folding to the big blind, a new level every 12 hands of a table.
std::string tournamentText(const std::string& number, int tables, int hands)
{
    std::map<std::string, int> stacks;
    std::string text;
    int minute = 0;
    for (int h = 0; h < hands; ++h)
    {
        const int table = h % tables;
        const int round = h / tables;
        const int level = round / 12 + 1;
        const int bb = 20 * level;
        if (h % tables == 0)
            ++minute;
        char when[32];
        std::snprintf(when, sizeof when, "2024/03/05 %02d:%02d:%02d", 10 + minute / 60, minute % 60, table % 60);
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
        const std::string& small = names[button % 9];
        const std::string& big = names[(button + 1) % 9];
        text += small + ": posts small blind " + std::to_string(bb / 2) + "\n" + big + ": posts big blind " +
                std::to_string(bb) + "\n*** HOLE CARDS ***\n";
        if (table == 0)
            text += "Dealt to P0x1 [8c 3d]\n";
        for (int k = 2; k < 9; ++k)
            text += names[(button + k) % 9] + ": folds\n";
        text += small + ": folds\nUncalled bet (" + std::to_string(bb / 2) + ") returned to " + big + "\n" + big +
                " collected " + std::to_string(bb) + " from pot\n" + big + ": doesn't show hand\n*** SUMMARY ***\n" +
                "Total pot " + std::to_string(bb) + " | Rake 0\n\n\n\n";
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
        std::ofstream out(path, std::ios::binary);
        out << tournamentText(number, tables, hands);
    }
    long long duplicates = 0;
    const long long stored = SitesBench::importFile(*stars, wxString::FromUTF8(path), duplicates);
    std::remove(path.c_str());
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
    if (!rs || !rs->next())
    {
        reason = "the tournament is not stored";
        return 0;
    }
    return rs->getInt(0);
}

void gatherRate(benchmark::State& state, const std::string& number, int tables, int hands)
{
    std::string reason;
    const int id = storedTournament(number, tables, hands, reason);
    if (id == 0)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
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
            state.SkipWithError(message.utf8_string().c_str());
            return;
        }
        count = d.handCount;
    }
    state.counters["hands"] = count;
    state.counters["players"] = d.playerRecords.getCount();
}

void BM_GatherMttFifteenHundredHands(benchmark::State& state)
{
    gatherRate(state, "3900000001", 20, 1500);
}
BENCHMARK(BM_GatherMttFifteenHundredHands)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GatherSitAndGoHundredHands(benchmark::State& state)
{
    gatherRate(state, "3900000002", 1, 100);
}
BENCHMARK(BM_GatherSitAndGoHundredHands)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
