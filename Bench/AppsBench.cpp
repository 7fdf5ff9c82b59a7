// The add-on app host: requests dispatched by the receiver (handshake steps and refusals,
// with the log on) and the fan-out of one imported hand to 20 installed apps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <wx/filename.h>

#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Log.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"

namespace
{
// A user folder of the benchmark's own with the program log on.
struct BenchUser
{
    // The user directory is switched before the log starts. The logging override is set even when
    // `log` is false, so a run without the log does not depend on what was set before it.
    explicit BenchUser(bool log = true)
    {
        // mkdtemp writes the name it chose over the X's, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vnbench-apps-XXXXXX";
        path = ::mkdtemp(pattern);
        Options::setUserDirectory(path);
        ApplicationOptions::setLoggingOverride(log);
        if (log)
            logInit(true);
    }
    ~BenchUser()
    {
        // The log is shut down while the folder still exists, and the folder is deleted last,
        // after the user directory has been switched away from it.
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    }
    wxString path;
};

// The host is one shared instance, so apps left by an earlier benchmark are cleared first. Alpha
// is then the one app added, which leaves the register request of Nobody without a matching app.
void dispatch(benchmark::State& state, bool log)
{
    BenchUser user(log);
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    host->addApp("Alpha", "ALPHA-1", "1", "");
    VelvaneApiRecv& receiver = host->receiver();
    const wxString texts[] = {
        "{\"id\":1,\"method\":\"noop\"}",
        "{\"id\":2,\"method\":\"register\",\"params\":{\"name\":\"Nobody\",\"version\":\"1\"}}",
        "{\"id\":3,\"method\":\"register\",\"params\":{\"name\":\"Alpha\",\"version\":\"1\",\"requested_api_version\":\"1.2\"}}",
        "{\"id\":4,\"method\":\"verify\",\"params\":{\"hash\":\"wrong\"}}",
        "not json",
    };
    vnApiConnection connection;
    wxString answer;
    int64_t requests = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 10000; ++i)
        {
            // The five texts are sent in turn: i = 5 gives step 0, which resets the connection and
            // sends noop, and i = 7 gives step 2, the register of Alpha. Without the reset a round
            // would start from the handshake state the previous round left.
            const int step = i % 5;
            if (step == 0)
                receiver.resetConnection(&connection);
            receiver.dispatchRequest(&connection, texts[step], answer);
            benchmark::DoNotOptimize(answer);
        }
        requests += 10000;
    }
    state.SetItemsProcessed(requests);
}

void BM_DispatchRequests(benchmark::State& state)
{
    dispatch(state, true);
}
BENCHMARK(BM_DispatchRequests)->Unit(benchmark::kMillisecond);

void BM_DispatchRequestsLogOff(benchmark::State& state)
{
    dispatch(state, false);
}
BENCHMARK(BM_DispatchRequestsLogOff)->Unit(benchmark::kMillisecond);

void fanOut(benchmark::State& state, bool asking, bool log = true)
{
    BenchUser user(log);
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    for (int i = 0; i < 20; ++i)
    {
        // The same string is passed for both texts of addApp and again to setAppRequestHands, from
        // "App 00" to "App 19".
        const wxString name = wxString::Format("App %02d", i);
        host->addApp(name, name, "1", "");
        if (asking)
            host->setAppRequestHands(name);
    }
    const wxString hand = "PokerStars Hand #1: Hold'em No Limit ($0.01/$0.02 USD)";
    for (auto _ : state)
        host->handImported(hand, true);
    state.counters["apps"] = 20;
}

void BM_FanOutNoneAsking(benchmark::State& state)
{
    fanOut(state, false);
}
BENCHMARK(BM_FanOutNoneAsking)->Unit(benchmark::kMicrosecond);

void BM_FanOutAllAskingNoChannel(benchmark::State& state)
{
    fanOut(state, true);
}
BENCHMARK(BM_FanOutAllAskingNoChannel)->Unit(benchmark::kMicrosecond);

// The same with the log off, to tell the log's share.
void BM_FanOutAllAskingNoChannelLogOff(benchmark::State& state)
{
    fanOut(state, true, false);
}
BENCHMARK(BM_FanOutAllAskingNoChannelLogOff)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
