// The connection pool under contention: eight threads taking an idle pooled connection
// and giving it back, as fast as they can; then the same with the latency of every
// operation recorded, once on a quiet pool and once while another thread is opening a
// connection to a server that never answers (a listening local socket that never
// accepts). The pool holds connections to the benchmark database on the test server.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "DatabaseBenchServer.h"

namespace
{
constexpr int kThreads = 8;
const char* const kPool = "Pool Bench";
const char* const kSilent = "Pool Bench Silent";

// A settings folder of the benchmark's own with the pool's database entry, and the pool
// filled with as many idle connections as the busy limit allows. Empty when ready, else
// the reason.
std::string openPool()
{
    std::string reason;
    if (!DatabaseBenchServer::ensureDatabase(reason))
        return reason;
    char folder[] = "/tmp/vn-pool-bench.XXXXXX";
    if (!::mkdtemp(folder))
        return "cannot make a settings folder";
    static std::string settingsFolder = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(settingsFolder, ignored);
    });
    Options::setUserDirectory(folder);
    DatabaseBenchServer::setDatabaseEntry(kPool, DatabaseBenchServer::databaseName());

    std::vector<SmartPointer<Connection>> warm;
    for (int i = 0; i < ConnectionManager::busyLimit; ++i)
    {
        wxString error;
        warm.push_back(ConnectionManager::inst()->getConnection(kPool, error, false));
        if (!error.empty())
            return "cannot open the pool: " + std::string(error.utf8_str().data());
    }
    return std::string();
}

// Called by every benchmark thread; the pool is prepared once.
bool preparePool(std::string& reason)
{
    static const std::string failure = openPool();
    reason = failure;
    return failure.empty();
}

// One request and its release.
inline bool getAndRelease()
{
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnection(kPool, error, false);
    benchmark::DoNotOptimize(connection.get());
    return !connection.isNull();
}

// A server in a socket folder of its own that queues connections and never answers them.
// Closing it drops the queue, which ends the waits of its callers.
class SilentServer
{
public:
    SilentServer()
    {
        char folder[] = "/tmp/vn-silent.XXXXXX";
        if (!::mkdtemp(folder))
            return;
        m_folder = folder;
        m_path = m_folder + "/.s.PGSQL.5432";
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                          ::listen(m_fd, 16) != 0))
            close();
    }
    ~SilentServer()
    {
        close();
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        if (!m_folder.empty())
            ::rmdir(m_folder.c_str());
    }
    bool ok() const { return m_fd >= 0; }
    const std::string& folder() const { return m_folder; }
    // Whether a caller is waiting in the queue.
    bool hasCaller(int milliseconds)
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) == 1;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_folder;
    std::string m_path;
    int m_fd = -1;
};

// Throughput: Google Benchmark's eight threads each get and release in a loop.
void BM_PoolGetRelease(benchmark::State& state)
{
    std::string reason;
    if (!preparePool(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    int64_t failed = 0;
    for (auto _ : state)
    {
        if (!getAndRelease())
            ++failed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["empty"] = static_cast<double>(failed);
}
BENCHMARK(BM_PoolGetRelease)->Threads(kThreads)->UseRealTime();

// Latency: eight threads of our own run a fixed number of operations each and time every
// one. Argument 1 keeps another thread stuck opening a connection to a silent server for
// the whole run. Reports the overall rate and the latency percentiles in nanoseconds.
void BM_PoolGetReleaseLatency(benchmark::State& state)
{
    std::string reason;
    if (!preparePool(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const bool stalled = state.range(0) != 0;
    constexpr int kOpsPerThread = 20000;

    // A fresh silent server per run: the driver remembers a server that failed once and
    // would not try it again.
    SilentServer silent;
    std::thread opener;
    std::atomic<bool> openerDone{false};
    if (stalled)
    {
        if (!silent.ok())
        {
            state.SkipWithError("cannot make the silent server");
            return;
        }
        DatabaseOptions::name(1, kSilent);
        DatabaseOptions::type(1, "postgres");
        DatabaseOptions::postgresDatabase(1, "nothing");
        DatabaseOptions::postgresServer(1, silent.folder());
        DatabaseOptions::postgresPort(1, 5432);
        DatabaseOptions::postgresUser(1, "nobody");
        opener = std::thread([&] {
            wxString error;
            SmartPointer<Connection> connection = ConnectionManager::inst()->getConnection(kSilent, error, false);
            openerDone = true;
        });
        if (!silent.hasCaller(10000))
        {
            silent.close();
            opener.join();
            state.SkipWithError("the opener did not reach the silent server");
            return;
        }
    }

    std::vector<int64_t> samples;
    int64_t operations = 0;
    for (auto _ : state)
    {
        std::vector<std::vector<int64_t>> perThread(kThreads, std::vector<int64_t>(kOpsPerThread));
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&, t] {
                std::vector<int64_t>& mine = perThread[t];
                ++ready;
                while (!go.load(std::memory_order_acquire))
                    std::this_thread::yield();
                for (int i = 0; i < kOpsPerThread; ++i)
                {
                    const auto start = std::chrono::steady_clock::now();
                    getAndRelease();
                    const auto took = std::chrono::steady_clock::now() - start;
                    mine[i] = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
                }
            });
        }
        while (ready.load() < kThreads)
            std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        go.store(true, std::memory_order_release);
        for (std::thread& thread : threads)
            thread.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (const std::vector<int64_t>& mine : perThread)
            samples.insert(samples.end(), mine.begin(), mine.end());
        operations += int64_t(kThreads) * kOpsPerThread;
    }

    if (stalled)
    {
        const bool stillOpening = !openerDone.load();
        silent.close();
        opener.join();
        if (!stillOpening)
        {
            state.SkipWithError("the opener finished before the measurement did");
            return;
        }
    }

    std::sort(samples.begin(), samples.end());
    auto percentile = [&](double p) {
        return samples.empty() ? 0.0 : static_cast<double>(samples[static_cast<size_t>(p * (samples.size() - 1))]);
    };
    state.SetItemsProcessed(operations);
    state.counters["p50_ns"] = percentile(0.50);
    state.counters["p99_ns"] = percentile(0.99);
    state.counters["max_ns"] = samples.empty() ? 0.0 : static_cast<double>(samples.back());
}
BENCHMARK(BM_PoolGetReleaseLatency)
    ->ArgName("stalled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
}
