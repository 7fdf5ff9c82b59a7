// The client of the Winamax client's table API against a fake JSON-RPC server on the
// loopback interface: framing, ids, authentication, pings, malformed messages, the hold
// after an error response (on a clock of the test's own), table records and covers, the
// GoFast lines and their files, and the quiet retries with no server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApi.h"
#include "Sites/Winamax/WinamaxTableApiCover.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
using namespace std::chrono_literals;

// A JSON-RPC peer on 127.0.0.1: accepts one connection after another, keeps every message
// it receives (NUL-ended) and sends what the test gives it.
class FakeTracker
{
public:
    FakeTracker()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide. The number is known only after bind, when getsockname reads it back.
        address.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The thread starts last, because run() uses the listening socket without taking the lock.
        m_thread = std::thread([this] { run(); });
    }
    ~FakeTracker()
    {
        // run() notices the flag within one poll timeout of 20 ms. The join comes before the
        // sockets are closed, so the thread does not go on polling a closed descriptor.
        m_stop = true;
        m_thread.join();
        closeClient();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    int connections() const { return m_connections.load(); }

    std::vector<std::string> received()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_messages;
    }
    // Sends raw bytes to the connected client.
    void send(const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // With no client connected the bytes are dropped without a word, so a test has to wait for
        // the connection first. MSG_NOSIGNAL keeps a write to a closed peer from ending the test
        // program with SIGPIPE.
        if (m_client >= 0)
            ::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void closeClient()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_client >= 0)
            ::close(m_client);
        // With -1 here run() watches the listening socket alone until the API connects again.
        m_client = -1;
    }
    bool connected()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_client >= 0;
    }

private:
    void run()
    {
        // Holds the bytes of a message whose NUL has not arrived yet, from one read to the next.
        std::string pending;
        while (!m_stop)
        {
            int client = -1;
            {
                // The descriptor is copied under the lock and polled without it, so send() and
                // received() need not wait for the poll to end.
                std::lock_guard<std::mutex> guard(m_lock);
                client = m_client;
            }
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {client, POLLIN, 0}};
            // The timeout of 20 ms bounds how late the loop sees a stop or a changed client. A
            // poll error is treated like a timeout.
            if (::poll(fds, client >= 0 ? 2 : 1, 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
            {
                const int accepted = ::accept(m_listen, nullptr, nullptr);
                // A new connection replaces the former one. The half message of the old client is
                // thrown away, as it would otherwise be glued to the front of the new one's first
                // message. The loop then starts over, because fds[1] still describes the old
                // client.
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_client >= 0)
                    ::close(m_client);
                m_client = accepted;
                pending.clear();
                ++m_connections;
                continue;
            }
            if (client >= 0 && (fds[1].revents & (POLLIN | POLLHUP)))
            {
                char buffer[4096];
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                std::lock_guard<std::mutex> guard(m_lock);
                if (n <= 0)
                {
                    // closeClient() may have closed the descriptor during the read. Only a client
                    // that is still the current one is closed here, so the same number is not
                    // closed twice.
                    if (m_client == client)
                    {
                        ::close(m_client);
                        m_client = -1;
                    }
                    continue;
                }
                pending.append(buffer, static_cast<size_t>(n));
                size_t nul;
                // A read may hold several messages or part of one. From "ab", NUL, "cd" the
                // message "ab" is stored and "cd" stays in pending until its own NUL arrives.
                while ((nul = pending.find('\0')) != std::string::npos)
                {
                    m_messages.push_back(pending.substr(0, nul));
                    pending.erase(0, nul + 1);
                }
            }
        }
    }

    int m_listen = -1;
    int m_port = 0;
    int m_client = -1;
    // The stop flag and the connection count are shared between threads without m_lock, hence
    // atomic. The client descriptor and the messages are guarded by the lock.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_lock;
    std::vector<std::string> m_messages;
    std::thread m_thread;
};

std::string nul(const std::string& text)
{
    // The count and character form is needed: appending the literal "\0" would add nothing, since
    // a C string ends at its first NUL.
    return text + std::string(1, '\0');
}

int countWith(const std::vector<std::string>& lines, const std::string& part)
{
    // Counts lines that contain the part, not occurrences: a line holding it twice adds one.
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

std::vector<std::string> utf8(const std::vector<wxString>& lines)
{
    std::vector<std::string> out;
    for (const wxString& line : lines)
        out.push_back(line.utf8_string());
    return out;
}

// A cover that records what the GUI thread did with it.
struct RecordedCovers
{
    // Static, because the factory is a plain function with no way to reach the fixture. The events
    // therefore outlast a test, and SetUp has to clear them.
    static std::mutex lock;
    static std::vector<std::string> events;
    static void add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(event);
    }
    static std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
};
std::mutex RecordedCovers::lock;
std::vector<std::string> RecordedCovers::events;

// Replaces the making and removing of a window by a line in RecordedCovers, so the tests can check
// which covers were asked for and in which order.
class RecordingCover : public WinamaxTableApiCover
{
public:
    using WinamaxTableApiCover::WinamaxTableApiCover;
    void create() override { RecordedCovers::add("create " + controller()->getCreateInfo().title.utf8_string()); }
    void destroy() override { RecordedCovers::add("destroy " + controller()->label().utf8_string()); }
};

WinamaxTableApiCover* makeRecordingCover(std::shared_ptr<WinamaxTableApiCoverController> controller)
{
    return new RecordingCover(std::move(controller));
}

uint32_t findAnyTitle(const wxString& title)
{
    // Every title but an empty one gets the same non-zero answer, so the covers need no real
    // window on the screen.
    return title.empty() ? 0 : 0x5151;
}

class WinamaxTableApiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Options::setString(WinamaxOptions::GROUP, "ClientFolder", m_client.path());
        // The server is a member and already listening when SetUp runs, so its port is known. The
        // file has to be in place before a test constructs the API object.
        writeTrackerConfig(wxString::Format("{\"port\":%d}", m_server.port()));
        WinamaxOptions::apiKey("abcd1234-efgh567");
        m_savedHooks = WinamaxTableApi::hooks();
        // Waits of 100 ms are added up in m_waited but last only 1 ms, and other waits are cut to
        // 31 ms at most. A hold of 30 seconds in steps of 100 ms thus takes 300 short sleeps.
        WinamaxTableApi::hooks().sleep = [this](unsigned ms) {
            if (ms == 100)
                m_waited += 100;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms == 100 ? 1 : std::min(ms, 31u)));
        };
        // A fixed time lets the tests compare whole messages, "ts" included.
        WinamaxTableApi::hooks().now = [] { return 1700000000LL; };
        m_formerFactory = WinamaxTableApiCover::setFactory(&makeRecordingCover);
        m_formerFinder = WinamaxTableApiCoverController::setWindowFinder(&findAnyTitle);
        RecordedCovers::events.clear();
    }
    void TearDown() override
    {
        // The sleep hook captures this fixture, so it must not stay installed after the test. The
        // API objects are local to the test bodies and are gone by now.
        WinamaxTableApi::hooks() = m_savedHooks;
        WinamaxTableApiCover::setFactory(m_formerFactory);
        WinamaxTableApiCoverController::setWindowFinder(m_formerFinder);
        Options::setString(WinamaxOptions::GROUP, "ClientFolder", wxString());
        WinamaxOptions::apiKey(wxString());
    }
    void writeTrackerConfig(const wxString& text)
    {
        const wxString folder = m_client.path() + "/Home/.config/winamax/tracker";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(TestSupport::writeFile(folder + "/config.json", text.utf8_string()));
    }
    std::vector<std::string> waitForMessages(size_t count)
    {
        // The count is the total since the server started, over all its connections. A timeout is
        // not reported here: the caller gets what has arrived and has to check the size before
        // indexing.
        TestSupport::eventually([&] { return m_server.received().size() >= count; });
        return m_server.received();
    }
    wxArrayString goFastFiles()
    {
        wxArrayString files;
        const wxString folder = WinamaxOptions::goFastDirectory();
        wxDir::GetAllFiles(folder, &files, "*", wxDIR_FILES);
        return files;
    }

    wxInitializer m_toolkit;
    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_client;
    FakeTracker m_server;
    TestSupport::ExecutorPump m_pump;
    std::atomic<int> m_waited{0};
    WinamaxTableApi::Hooks m_savedHooks;
    WinamaxTableApiCover::Factory m_formerFactory = nullptr;
    WinamaxTableApiCoverController::WindowFinder m_formerFinder = nullptr;
};
}

TEST_F(WinamaxTableApiTest, AuthenticatesAndNumbersItsCallsAcrossReconnections)
{
    WinamaxTableApi api("Velvane 4", "4.18.14");
    std::vector<std::string> got = waitForMessages(1);
    ASSERT_GE(got.size(), 1u);
    // The whole text is compared, so the order of the keys counts too. The space of the
    // application name is sent as an underscore: "Velvane 4" becomes "Velvane_4".
    EXPECT_EQ(got[0], "{\"jsonrpc\":\"2.0\",\"method\":\"Authenticate\",\"params\":{\"key\":\"abcd1234-efgh567\","
                      "\"application\":\"Velvane_4\",\"version\":\"4.18.14\"},\"id\":1,\"ns\":\"winamax/tracker\","
                      "\"ts\":1700000000}");
    // The connection is cut only after the first message has arrived; otherwise the second
    // Authenticate might be the only one received.
    m_server.closeClient();
    ASSERT_TRUE(TestSupport::eventually([&] { return m_server.connections() >= 2; }));
    got = waitForMessages(2);
    ASSERT_GE(got.size(), 2u);
    EXPECT_NE(got[1].find("\"method\":\"Authenticate\""), std::string::npos);
    EXPECT_NE(got[1].find("\"id\":2,"), std::string::npos) << got[1];

    // Disconnect at shutdown, with the next id.
    api.stopAndWait();
    got = waitForMessages(3);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[2], "{\"jsonrpc\":\"2.0\",\"method\":\"Disconnect\",\"params\":{},\"id\":3,\"ns\":\"winamax/tracker\","
                      "\"ts\":1700000000}");
}

TEST_F(WinamaxTableApiTest, AnswersPingsAndReadsEveryMessageOfARead)
{
    WinamaxTableApi api("Velvane 4", "4.18.14");
    // Authenticate takes index 0, so the answers to the pings start at index 1.
    waitForMessages(1);
    // Two messages in one read; a ping without an id; PING in capitals.
    m_server.send(nul("{\"jsonrpc\":\"2.0\",\"method\":\"ping\",\"id\":42}") +
                  nul("{\"jsonrpc\":\"2.0\",\"method\":\"PING\"}"));
    std::vector<std::string> got = waitForMessages(3);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[1], "{\"jsonrpc\":\"2.0\",\"id\":42,\"result\":{}}");
    EXPECT_EQ(got[2], "{\"jsonrpc\":\"2.0\",\"id\":0,\"result\":{}}");

    // A malformed message drops the rest of its read; the connection stays.
    m_server.send(nul("{\"method\":") + nul("{\"jsonrpc\":\"2.0\",\"method\":\"ping\",\"id\":7}"));
    m_server.send(nul("{\"jsonrpc\":\"2.0\",\"method\":\"ping\",\"id\":8}"));
    // Four messages in all: Authenticate, the two earlier answers and the one to ping 8. Answers
    // keep their order, so one to ping 7 would have taken index 3.
    got = waitForMessages(4);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[3], "{\"jsonrpc\":\"2.0\",\"id\":8,\"result\":{}}");
    EXPECT_EQ(countWith(got, "\"id\":7,"), 0);
    // The thread is stopped before the log is read, so it adds no more lines while they are
    // counted.
    api.stopAndWait();
    const std::vector<std::string> log = utf8(m_user.logged("WinamaxTableApi"));
    EXPECT_GE(countWith(log, "JSON Error[0] "), 1);
}

TEST_F(WinamaxTableApiTest, AnErrorResponseHoldsTheNextAttemptBackThirtySeconds)
{
    WinamaxTableApi api("Velvane 4", "4.18.14");
    waitForMessages(1);
    // Waits made before the error do not belong to the hold, so the sum starts again from zero
    // just before the response is sent.
    m_waited = 0;
    m_server.send(nul("{\"jsonrpc\":\"2.0\",\"id\":1,\"error\":{\"code\":-32000,\"message\":\"Bad key\"}}"));
    // The 20 seconds are real time and leave ample room, as the hold itself is shortened by the
    // sleep hook.
    ASSERT_TRUE(TestSupport::eventually([&] { return m_server.connections() >= 2; }, 20s));
    EXPECT_GE(m_waited.load(), 30000) << "the waits of the test's clock before the next attempt";
    const std::vector<std::string> got = waitForMessages(2);
    ASSERT_GE(got.size(), 2u);
    EXPECT_NE(got[1].find("\"id\":2,"), std::string::npos) << "authenticated again with a new id";
    api.stopAndWait();
    EXPECT_GE(countWith(utf8(m_user.logged("WinamaxTableApi")), "Error: Bad key [-32000]"), 1);
}

TEST_F(WinamaxTableApiTest, TablesCoversAndGoFastLines)
{
    // The checks below count every file in the folder, so leftovers would spoil them.
    for (const wxString& file : goFastFiles())
        wxRemoveFile(file);
    WinamaxTableApi api("Velvane 4", "4.18.14");
    waitForMessages(1);
    // A table without players: record and cover, no line.
    m_server.send(nul(R"({"jsonrpc":"2.0","method":"updatedatas","id":5,"params":{"userName":"Me, [Hero]",)"
                      R"("tables":{"t1":{"name":"Paris","number":"3","window":"Winamax Paris","bounds":{"x":10,"y":50,)"
                      R"("width":800,"height":560},"isVisible":true,"game":{"type":"cash","variant":"holdem",)"
                      R"("limit":"no-limit","currency":"EUR","maxSeats":6,"smallBlind":0.1,"bigBlind":0.25}}}}})"));
    // Covers are made on the GUI thread, which this thread stands for, so each check first pumps
    // the queued work for a short while. Without the pump no event would be recorded.
    TestSupport::eventually([&] { m_pump.until([] { return false; }, 20); return !RecordedCovers::all().empty(); });
    EXPECT_EQ(RecordedCovers::all(), std::vector<std::string>{"create ZQW Winamax Table: Paris3"});
    EXPECT_EQ(goFastFiles().size(), 0u) << "no players, no line";

    // Players only: a line, and the cover neither made nor changed. A name with "/" and
    // ".." stays inside the folder; names with "," and "]" are encoded.
    m_server.send(nul(R"({"jsonrpc":"2.0","method":"updatedatas","id":6,"params":{"tables":{"t1":{"players":[)"
                      R"({"seat":0,"name":"Me, [Hero]"},{"seat":3,"name":"x, seat5=[y]"},{}]}}}})"));
    m_server.send(nul(R"({"jsonrpc":"2.0","method":"updatedatas","id":7,"params":{"tables":{"t2":{"name":"../../evil/x",)"
                      R"("players":[{"seat":1,"name":"A"}]}}}})"));
    // One file for Paris and one for the second table, whose update carries a name and players but
    // no game or window.
    ASSERT_TRUE(TestSupport::eventually([&] { return goFastFiles().size() == 2; }));
    const wxString paris = WinamaxTableApi::goFastFileName(WinamaxOptions::goFastDirectory(), "Paris");
    // The file can exist before its line is written, so its presence alone is not enough to read
    // it.
    TestSupport::eventually([&] { return !TestSupport::readFile(paris).empty(); });
    // Game, stakes and user come from the first update and only the players from the second, so
    // the record is merged and not replaced. Stakes get two decimals, 0.1 becoming 0.10, and the
    // empty player entry gives "seat0=[]".
    EXPECT_EQ(TestSupport::readFile(paris),
              "fastfold=true,game=holdem,format=no-limit,tablename=[Paris],currency=EUR,maxSeats=6,smallblind=0.10,"
              "bigblind=0.25,user=[Me%2C %5BHero%5D],seat0=[Me%2C %5BHero%5D],seat3=[x%2C seat5=%5By%5D],seat0=[]\n");
    const wxString evil = WinamaxTableApi::goFastFileName(WinamaxOptions::goFastDirectory(), "../../evil/x");
    // The dots and slashes of the name are encoded, so none of them acts as a step to another
    // folder.
    EXPECT_EQ(wxFileName(evil).GetPath(), WinamaxOptions::goFastDirectory());
    EXPECT_EQ(wxFileName(evil).GetFullName(), "Winamax-GoFast-%2E%2E%2F%2E%2E%2Fevil%2Fx.dat");
    EXPECT_TRUE(wxFileExists(evil));
    EXPECT_EQ(RecordedCovers::all().size(), 1u);

    // A null table destroys its cover and forgets the record; an unknown key does nothing.
    m_server.send(nul(R"({"jsonrpc":"2.0","method":"updatedatas","id":8,"params":{"tables":{"t1":null,"zz":null}}})"));
    TestSupport::eventually([&] { m_pump.until([] { return false; }, 20); return RecordedCovers::all().size() >= 2; });
    // The label is the name and number alone, "Paris3", while the title of the create event puts
    // "ZQW Winamax Table: " before it.
    EXPECT_EQ(RecordedCovers::all(),
              (std::vector<std::string>{"create ZQW Winamax Table: Paris3", "destroy Paris3"}));
    api.stopAndWait();
    const std::vector<std::string> log = utf8(m_user.logged("WinamaxTableApi"));
    EXPECT_EQ(countWith(log, "Destroy Table: t1"), 1);
    // The log line is written for the unknown key too, although no cover was destroyed for it.
    EXPECT_EQ(countWith(log, "Destroy Table: zz"), 1);
    for (const wxString& file : goFastFiles())
        wxRemoveFile(file);
}

TEST(WinamaxTableApiLines, ValuesAndNamesAreEncodedAndDecoded)
{
    // The argument is a whole number of hundredths, so 5 gives "0.05" and 1000 gives "10.00".
    EXPECT_EQ(WinamaxTableApi::hundredths(5), "0.05");
    EXPECT_EQ(WinamaxTableApi::hundredths(1000), "10.00");
    EXPECT_EQ(WinamaxTableApi::safeFileName("Göttingen 04_a-b"), "Göttingen 04_a-b");
    EXPECT_EQ(WinamaxTableApi::safeFileName("a/b.c%"), "a%2Fb%2Ec%25");
    // "%2C literal" must come back unchanged and not as a comma, which works only if the percent
    // sign is encoded as well.
    for (const char* value : {"plain", "a,b", "[x]", "100%", "%2C literal", "seat5=[y], seat6=[z]"})
    {
        const wxString text = wxString::FromUTF8(value);
        const wxString encoded = WinamaxTableApi::encodeLineValue(text);
        // With commas and brackets gone from the values, those characters in a line can only be
        // its own separators.
        EXPECT_FALSE(encoded.Contains(",") || encoded.Contains("[") || encoded.Contains("]")) << value;
        EXPECT_EQ(WinamaxTableApi::decodeLineValue(encoded), text) << value;
    }
}

TEST_F(WinamaxTableApiTest, WithNoServerItRetriesQuietlyAndStops)
{
    // Points the API away from the fake server, which goes on running unused, to a port where
    // connections are expected to be refused.
    writeTrackerConfig("{\"port\":1}");
    // Real waits replace the shortened ones, so the stop is measured against the true length of
    // the pauses between attempts.
    WinamaxTableApi::hooks().sleep = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    auto api = std::make_unique<WinamaxTableApi>("Velvane 4", "4.18.14");
    std::this_thread::sleep_for(1500ms);
    const auto before = std::chrono::steady_clock::now();
    api->stopAndWait();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    // The time is printed for information only; no check fails on a slow stop.
    std::printf("stop returned after %lld ms\n", static_cast<long long>(took.count()));
    api.reset();
    const std::vector<std::string> log = utf8(m_user.logged("WinamaxTableApi"));
    EXPECT_EQ(countWith(log, "Error: Socket: "), 0) << "refusals stay out of the log";
    EXPECT_EQ(countWith(log, "Connected"), 0);
    EXPECT_EQ(countWith(log, "Thread End"), 1);
}
