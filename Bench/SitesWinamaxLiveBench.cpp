// From an "updatedatas" message with players at a fake Winamax table API on the loopback
// interface to the live hand at a recording HUD table controller: the table API client
// writes the GoFast line, the grabber (one pass every 250 ms) reads it and hands the hand
// over. Each iteration seats a new player and waits for the hand that names that player.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/Winamax/WinamaxHandGrabber.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApi.h"

namespace
{
// A folder of the benchmark's own below the system's temporary folder, removed after.
struct ScratchFolder
{
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array and not a pointer to a literal.
    ScratchFolder()
    {
        char name[] = "/tmp/vn-winamax-bench-XXXXXX";
        path = wxString::FromUTF8(::mkdtemp(name));
    }
    ~ScratchFolder() { wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE); }
    wxString path;
};

// Takes the place of the HUD's receiver and collects player names. processHand adds them and wakes
// the waiter, while waitFor blocks the benchmark until the wanted name is there. Names are kept
// for the whole run, so a caller must wait for one not used before.
class Receiver : public TableManager::Receiver
{
public:
    void processHand(const HandHistoryDatabase::hand_info& hand) override
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& player : hand.players)
            names.push_back(player.name.utf8_string());
        changed.notify_all();
    }
    bool waitFor(const std::string& name, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is checked before the first sleep as well, so a hand that came before the
        // wait began still counts. On timeout the result is the condition's last value.
        return changed.wait_for(guard, timeout, [&] {
            for (const std::string& n : names)
                if (n == name)
                    return true;
            return false;
        });
    }
    // Guards names; processHand and waitFor both hold it while they touch the list.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> names;
};

// Together with alwaysValid this answers the grabber's window questions, so no real table window
// has to exist.
uint32_t anyCover(const wxString&)
{
    return 0x4242;
}
bool alwaysValid(uint32_t)
{
    return true;
}

void BM_WinamaxUpdateToLiveHand(benchmark::State& state)
{
    wxInitializer toolkit;
    CurrencyManager::m_inst.init();
    ScratchFolder user;
    ScratchFolder client;
    Options::setUserDirectory(user.path);
    Options::setString(WinamaxOptions::GROUP, "ClientFolder", client.path);

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0, so the system picks a free one. getsockname reads it back for the config
    // file.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const wxString config = client.path + "/Home/.config/winamax/tracker";
    wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        // The inner block closes the file, and so writes it out, before the table API client
        // starts.
        wxFFile file(config + "/config.json", "wb");
        file.Write(wxString::Format("{\"port\":%d}", ntohs(address.sin_port)));
    }

    Receiver receiver;
    // The former receiver, run state and hooks are kept here and put back at the end, because they
    // outlive this function.
    TableManager::Receiver* former = TableManager::setInstance(&receiver);
    const int formerState = TableManager::sm_runState.exchange(TableManager::STATE_RUNNING);
    const WinamaxHandGrabber::WindowHooks formerHooks = WinamaxHandGrabber::setWindowHooks({&anyCover, &alwaysValid});
    {
        // The client and the grabber live in a block of their own, so both are gone before the
        // hooks and the receiver are restored.
        WinamaxTableApi api("Velvane 4", "4.18.14");
        WinamaxHandGrabber grabber;
        // Blocks until the client connects, so connection time stays out of the measurements.
        const int peer = ::accept(listener, nullptr, nullptr);
        int seat = 0;
        double worstMs = 0;
        for (auto _ : state)
        {
            // P1, P2 and so on: a repeated name would be found among the earlier ones and end the
            // wait at once.
            const std::string name = "P" + std::to_string(++seat);
            // The closing zero byte is added as a one-character string, because appending it as a
            // literal would add nothing. size() counts it, so it is sent too.
            const std::string message =
                R"({"jsonrpc":"2.0","method":"updatedatas","id":)" + std::to_string(seat) +
                R"(,"params":{"userName":"Me","tables":{"t1":{"name":"Lyon","game":{"variant":"holdem","limit":"no-limit","maxSeats":6,"smallBlind":0.05,"bigBlind":0.1},"players":[{"seat":0,"name":"Me"},{"seat":1,"name":")" +
                name + R"("}]}}}})" + std::string(1, '\0');
            const auto start = std::chrono::steady_clock::now();
            ::send(peer, message.data(), message.size(), MSG_NOSIGNAL);
            if (!receiver.waitFor(name, std::chrono::seconds(5)))
            {
                state.SkipWithError("no live hand within 5 s");
                // Leaves the loop but not the function, so the threads are still stopped and the
                // settings restored.
                break;
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            // The library expects seconds: 125 ms is passed as 0.125.
            state.SetIterationTime(ms / 1000.0);
        }
        state.counters["worst_ms"] = worstMs;
        ::close(peer);
        // Both are stopped while the receiver and the hooks they use are still in place.
        api.stopAndWait();
        grabber.stopAndWait();
    }
    WinamaxHandGrabber::setWindowHooks(formerHooks);
    TableManager::sm_runState = formerState;
    TableManager::setInstance(former);
    ::close(listener);
    Options::setString(WinamaxOptions::GROUP, "ClientFolder", wxString());
    Options::setUserDirectory(wxString());
}
// The work happens on other threads, so the reported time is the one measured by hand from sending
// to arrival.
BENCHMARK(BM_WinamaxUpdateToLiveHand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
}
