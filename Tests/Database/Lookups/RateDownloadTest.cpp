// The exchange-rate download against a loopback HTTPS server whose certificate comes from
// a test authority that the client trusts through the CA-file setting: the request bodies
// byte for byte, the rates read from the answers, the daily rule, and the failures that
// leave the update due.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Core/Settings/Options.h"
#include "Database/DataMaintenance.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Net/NetFixture.h"

namespace
{
using NetTest::Connection;
using NetTest::LoopbackServer;

CurrencyManager& currencies()
{
    return CurrencyManager::m_inst;
}

// The fixed "now" of the tests, already in UTC wall-clock time.
const wxDateTime kNow(15, wxDateTime::Mar, 2024, 12, 0, 0);

// Values go in unescaped and in a fixed attribute order, because the tests compare whole request
// bodies as text.
std::string convert(const std::string& from, const std::string& to, const std::string& start, const std::string& end)
{
    return "<Convert><Symbol from=\"" + from + "\" to=\"" + to + "\"/><Date start=\"" + start + "\" end=\"" + end +
           "\"/></Convert>";
}

std::string request(const std::string& converts)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><CurrencyConverter>" + converts +
           "</CurrencyConverter>";
}

// The daily request's pairs for one day, both directions per currency.
std::string dailyConverts(const std::string& day)
{
    // Nine codes in two directions give 18 pairs. USD is in the list too, so the first two pairs
    // are both USD to USD.
    std::string out;
    for (const char* code : {"USD", "EUR", "GBP", "SEK", "CAD", "TRY", "INR", "CNY", "COP"})
        out += convert("USD", code, day, day) + convert(code, "USD", day, day);
    return out;
}

std::string results(const std::string& from, const std::string& to, const std::vector<std::string>& days,
                    double rate)
{
    std::string out = "<Results><Symbol from=\"" + from + "\" to=\"" + to + "\"/><Rates>";
    for (const std::string& day : days)
        out += "<DateRate date=\"" + day + "\" rate=\"" + std::to_string(rate) + "\"/>";
    return out + "</Rates></Results>";
}

// A rate server that keeps every request body and answers each with the current answer
// (an HTTP 200), or that stalls and never answers.
class RateServer
{
public:
    // The server calls back into this object, so a RateServer must outlive every connection it is
    // serving.
    explicit RateServer(SSL_CTX* tls)
        : m_server([this](Connection& c) { serve(c); }, tls)
    {
    }
    wxString url() const { return wxString::Format("https://localhost:%u", m_server.port()); }
    // The answer stays in force for later requests until it is replaced.
    void answer(const std::string& body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = body;
    }
    // There is no way back from a stall; a test that needs answers again makes another server.
    void stall() { m_stall = true; }
    // Returns a copy taken under the lock, so a test can look at it while the server thread adds
    // more.
    std::vector<std::string> bodies()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bodies;
    }
    std::vector<std::string> paths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }

private:
    // Handles one request: reads the head up to the blank line, then the body by its length,
    // records both and answers. Recording comes before the answer is written, so once the client
    // has its answer the test finds the request in bodies().
    void serve(Connection& c)
    {
        // The fixture sets the client's time-out to 500, and the stall of 1500 ms has to stay
        // longer than that for the client to give up first.
        if (m_stall)
        {
            // Says nothing for longer than the client waits, the handshake included.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return;
        }
        const std::string head = c.readUntil("\r\n\r\n");
        if (head.empty())
            return; // the client gave up during the handshake
        // The search text is 16 characters long, so the number starts at length + 16, and
        // std::stoul stops at the line end: "Content-Length: 420" gives 420. A head without this
        // exact spelling is recorded with an empty body.
        const size_t length = head.find("Content-Length: ");
        const std::string body = length == std::string::npos ? "" : c.readBytes(std::stoul(head.substr(length + 16)));
        std::string answer;
        {
            // The lock covers only the shared data, and the answer is copied out so that no lock
            // is held during the network write.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bodies.push_back(body);
            m_paths.push_back(head.substr(0, head.find("\r\n")));
            answer = m_answer;
        }
        // The length is taken from the answer itself, so an empty answer is still a complete reply
        // with length 0.
        c.write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(answer.size()) +
                "\r\n\r\n" + answer);
    }

    // Guards the answer, the bodies and the paths, which the test thread and the server share. The
    // stall flag is atomic instead.
    std::mutex m_mutex;
    std::string m_answer;
    std::atomic<bool> m_stall{false};
    std::vector<std::string> m_bodies;
    std::vector<std::string> m_paths;
    // Declared last so that it is built after, and destroyed before, the members its callback
    // uses.
    LoopbackServer m_server;
};
} // namespace

class RateDownload : public NetTest::NetFixture
{
protected:
    // The manager is one object for the whole program, so what earlier tests left in it is
    // cleared: the last update, which makes the daily update due, and the failed downloads, which
    // would hold requests back. The clock is replaced before init() so that the manager starts on
    // the tests' time.
    void SetUp() override
    {
        NetFixture::SetUp();
        // The function reads m_now at each call, so a test moves time on simply by assigning to
        // m_now.
        m_previousClock = CurrencyManager::setClock([this] { return m_now; });
        currencies().init();
        currencies().clearLastUpdate();
        currencies().forgetFailedDownloads();
        Options::setInteger("Network", "CurrencyRateTimeout", 500);
    }
    void TearDown() override
    {
        currencies().forgetFailedDownloads();
        currencies().shutdown();
        // The replaced clock points into this fixture, which is destroyed after the test, so it
        // must not stay installed.
        CurrencyManager::setClock(m_previousClock);
        NetFixture::TearDown();
    }

    // Can be called again within a test to send later requests to another server.
    void useServer(RateServer& server) { Options::setString("Network", "CurrencyRateServer", server.url()); }

    // Compares whole lines and does not say how often a line occurs; tests that need the number
    // count the lines themselves.
    bool logged(const wxString& text)
    {
        for (const wxString& line : m_folder.logged("CurrencyManager"))
        {
            if (line == text)
                return true;
        }
        return false;
    }

    wxDateTime m_now = kNow;
    CurrencyManager::ClockFn m_previousClock;
};

TEST_F(RateDownload, DailyUpdateAsksForTodayThenForTheLastDayAsWell)
{
    RateServer server(m_localhost);
    useServer(server);
    server.answer("<ConversionRates>" + results("USD", "EUR", {"2024-03-13", "2024-03-14", "2024-03-15"}, 0.9) +
                  results("GBP", "USD", {"2024-03-13", "2024-03-14", "2024-03-15"}, 1.25) + "</ConversionRates>");

    ASSERT_TRUE(currencies().shouldUpdate());
    currencies().updateRates();
    ASSERT_EQ(server.bodies().size(), 1u);
    EXPECT_EQ(server.paths().at(0), "POST /currencyRates.php HTTP/1.1");
    EXPECT_EQ(server.bodies().at(0), request(dailyConverts("2024-03-15")));
    // Three days of USD to EUR and three of GBP to USD make six, so the answer may hold days and
    // pairs beyond those asked for.
    EXPECT_TRUE(logged("Rates Added: 6"));
    // The rate is dated by day alone, yet it is found for 08:00.
    EXPECT_TRUE(currencies().hasRate(wxDateTime(14, wxDateTime::Mar, 2024, 8, 0, 0), "GBP"));
    EXPECT_NEAR(currencies().getRate(wxDateTime(13, wxDateTime::Mar, 2024), "USD", "EUR"), 0.9, 1e-6);

    // What counts is the time passed, not the date: 1439 minutes later it is already 16 March,
    // 11:59, and no update is due. At 1440 minutes, exactly 24 hours, it is.
    m_now = kNow + wxTimeSpan::Minutes(1439);
    EXPECT_FALSE(currencies().shouldUpdate());
    m_now = kNow + wxTimeSpan::Minutes(1440);
    EXPECT_TRUE(currencies().shouldUpdate());

    // The next day's request: the last update's day before today, 36 pairs.
    currencies().updateRates();
    ASSERT_EQ(server.bodies().size(), 2u);
    // The order matters in a byte-for-byte comparison: for each currency both directions of the
    // older day come first, then both of the newer day.
    EXPECT_EQ(server.bodies().at(1), request([] {
                  std::string out;
                  for (const char* code : {"USD", "EUR", "GBP", "SEK", "CAD", "TRY", "INR", "CNY", "COP"})
                      out += convert("USD", code, "2024-03-15", "2024-03-15") +
                             convert(code, "USD", "2024-03-15", "2024-03-15") +
                             convert("USD", code, "2024-03-16", "2024-03-16") +
                             convert(code, "USD", "2024-03-16", "2024-03-16");
                  return out;
              }()));
}

// updateRates() gives no result to check, so the outcome is read from the log and from
// shouldUpdate(). Each case has its own log line, because lines from the earlier case are still
// there.
TEST_F(RateDownload, AnAnswerWithoutRatesLeavesTheUpdateDue)
{
    RateServer server(m_localhost);
    useServer(server);
    const struct
    {
        const char* name;
        const char* answer;
        const char* logLine;
    } cases[] = {
        {"empty body", "", "ERROR: Received empty response"},
        {"error page", "<html>Service Unavailable</html>", "ERROR: No rates were received"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.answer(c.answer);
        currencies().updateRates();
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(currencies().shouldUpdate());
    }
    EXPECT_TRUE(logged("Response: <html>Service Unavailable</html>"));
    // Neither failure may leave the rate file behind.
    EXPECT_FALSE(wxFileExists(Options::getConfigDirectory() + "/RateInfo.dat"));
}

TEST_F(RateDownload, UntrustedCertificateOrTimeOutLeavesTheUpdateDue)
{
    RateServer untrusted(m_untrusted);
    // The answer is a good one, so only the certificate can make this update fail.
    untrusted.answer("<ConversionRates>" + results("USD", "EUR", {"2024-03-15"}, 0.9) + "</ConversionRates>");
    useServer(untrusted);
    currencies().updateRates();
    EXPECT_TRUE(logged("Unable to get current rates."));
    EXPECT_TRUE(untrusted.bodies().empty()); // nothing was sent to a peer not verified
    EXPECT_TRUE(currencies().shouldUpdate());

    RateServer slow(m_localhost);
    slow.answer("<ConversionRates>" + results("USD", "EUR", {"2024-03-15"}, 0.9) + "</ConversionRates>");
    slow.stall();
    useServer(slow);
    // The first half of the test has already logged the same line, so the number before the call
    // is needed to show that the time-out adds exactly one more.
    const std::vector<wxString> before = m_folder.logged("CurrencyManager");
    const auto failures = std::count(before.begin(), before.end(), wxString("Unable to get current rates."));
    currencies().updateRates();
    const std::vector<wxString> lines = m_folder.logged("CurrencyManager");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), wxString("Unable to get current rates.")), failures + 1);
    EXPECT_TRUE(currencies().shouldUpdate());
    // Both servers held a EUR rate for this day, so its absence shows that neither answer was
    // taken in.
    EXPECT_FALSE(currencies().hasRate(kNow, "EUR"));
}

TEST_F(RateDownload, HistoricalRatesOfOneCurrency)
{
    RateServer server(m_localhost);
    useServer(server);
    server.answer("<ConversionRates>" + results("EUR", "USD", {"2024-02-04"}, 1.1) + "</ConversionRates>");

    // Forty days before 15 March 2024 is 4 February, and the request ends 30 days after its start,
    // on 5 March.
    currencies().downloadHistoricalRates(kNow - wxDateSpan::Days(40), "EUR");
    currencies().downloadHistoricalRates(kNow - wxDateSpan::Day(), "XSC");
    // A start even 20 minutes ahead of the clock is refused: it is logged as invalid and no
    // request goes out.
    currencies().downloadHistoricalRates(kNow + wxTimeSpan::Minutes(20), "EUR");
    // Only codes the manager defines reach the request.
    currencies().downloadHistoricalRates(kNow - wxDateSpan::Day(), "E\"/><x");

    const std::vector<std::string> bodies = server.bodies();
    // Four calls make two requests; the start in the future and the undefined code send nothing.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies.at(0), request(convert("EUR", "USD", "2024-02-04", "2024-03-05")));
    // XSC is asked for as USD. Thirty days from 14 March would pass the current day, so the range
    // ends on 15 March.
    EXPECT_EQ(bodies.at(1), request(convert("USD", "USD", "2024-03-14", "2024-03-15")));
    EXPECT_TRUE(logged("downloadHistoricalRates: from=EUR, to=USD, start=2024-02-04, end=2024-03-05"));
    EXPECT_TRUE(logged("downloadHistoricalRates: Invalid start date: 2024/03/15 12:20:00"));
    EXPECT_TRUE(currencies().hasRate(wxDateTime(4, wxDateTime::Feb, 2024), "EUR"));
    // A download of single days never counts as the daily update.
    EXPECT_TRUE(currencies().shouldUpdate());
}

TEST_F(RateDownload, HistoricalRatesOfSessions)
{
    RateServer server(m_localhost);
    useServer(server);
    server.answer("<ConversionRates></ConversionRates>");

    // The hour comes before the day: session("EUR", 18, 1) is 1 March at 18:00.
    const auto session = [](const char* currency, int hour, int day) {
        SessionCurrencyInfo info;
        info.currency = currency;
        info.date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2024,
                               static_cast<wxDateTime::wxDateTime_t>(hour), 0, 0);
        return info;
    };
    // None of these currencies needs a rate here, so the list leads to no request at all. XSC is
    // left out as well, although the call for a single currency does send it.
    Array<SessionCurrencyInfo> nothingToAsk;
    nothingToAsk.add(session("PLY", 10, 1));
    nothingToAsk.add(session("XSC", 10, 1));
    nothingToAsk.add(session("USD", 10, 1));
    nothingToAsk.add(session("", 10, 1));
    currencies().downloadHistoricalRates(nothingToAsk);
    EXPECT_TRUE(server.bodies().empty());

    // Four sessions become three pairs in a single request, because the two EUR sessions of 1
    // March share a day. Each pair starts and ends on the session's own day.
    Array<SessionCurrencyInfo> sessions;
    sessions.add(session("EUR", 10, 1));
    sessions.add(session("EUR", 18, 1));
    sessions.add(session("GBP", 12, 1));
    sessions.add(session("EUR", 9, 2));
    currencies().downloadHistoricalRates(sessions);
    ASSERT_EQ(server.bodies().size(), 1u);
    EXPECT_EQ(server.bodies().at(0), request(convert("EUR", "USD", "2024-03-01", "2024-03-01") +
                                             convert("GBP", "USD", "2024-03-01", "2024-03-01") +
                                             convert("EUR", "USD", "2024-03-02", "2024-03-02")));
}

namespace
{
// The import's status lines of seekRate, as "type:text".
std::vector<std::string> seek(const wxDateTime& date, const wxString& currency)
{
    std::vector<std::string> lines;
    // seekRate() gets the rate check, the download and the status output as functions. Here the
    // first two go to the real manager and the third collects the lines, so an empty result means
    // that nothing was said.
    CurrencyManager::seekRate(
        date, currency, [](const wxDateTime& d, const wxString& c) { return currencies().hasRate(d, c); },
        [](const wxDateTime& d, const wxString& c) { currencies().downloadHistoricalRates(d, c); },
        [&lines](int type, const wxString& text) { lines.push_back(std::to_string(type) + ":" + text.ToStdString()); });
    return lines;
}

// A failed try says two things, the start of the download and then that the rate is unavailable. A
// successful one says only the first.
const std::vector<std::string> kFailedLines = {std::string("1:") + CurrencyManager::kDownloading,
                                               std::string("3:") + CurrencyManager::kUnavailable};
} // namespace

// A server that answers without the day's rate: that day is asked once and said once, other
// days are still asked, and the day is asked again once the back-off has passed.
TEST_F(RateDownload, ADayTheServerHadNoRateForIsAskedOnceUntilTheBackOffPasses)
{
    RateServer server(m_localhost);
    useServer(server);
    server.answer("<html>Service Unavailable</html>");
    // The first two times differ only in the hour, which shows that a failure is remembered for
    // the day and not for the moment.
    const wxDateTime day(20, wxDateTime::Nov, 2009, 7, 12, 0);
    const wxDateTime sameDay(20, wxDateTime::Nov, 2009, 9, 30, 0);
    const wxDateTime nextDay(21, wxDateTime::Nov, 2009, 7, 0, 0);

    EXPECT_EQ(seek(day, "EUR"), kFailedLines);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(seek(sameDay, "EUR").empty());
    EXPECT_FALSE(currencies().downloadDue(day, "EUR"));
    // The download checks the back-off itself, so the server still has one request after this
    // call.
    currencies().downloadHistoricalRates(day, "EUR"); // a caller that does not ask first
    EXPECT_EQ(server.bodies().size(), 1u);

    // An answer without the rate holds back only this day in this currency; another day or another
    // currency may still be asked for.
    EXPECT_TRUE(currencies().downloadDue(nextDay, "EUR"));
    EXPECT_TRUE(currencies().downloadDue(day, "GBP"));
    EXPECT_EQ(seek(nextDay, "EUR"), kFailedLines);
    EXPECT_EQ(server.bodies().size(), 2u);

    // The clock stood at kNow when the download failed, so the wait runs from there. One second
    // before its end the day is still held, and at the exact end it is due.
    m_now = kNow + CurrencyManager::kRetryAfter - wxTimeSpan::Second();
    EXPECT_FALSE(currencies().downloadDue(day, "EUR"));
    m_now = kNow + CurrencyManager::kRetryAfter;
    ASSERT_TRUE(currencies().downloadDue(day, "EUR"));
    // The server has the rate now: it is stored, and nothing more is said.
    server.answer("<ConversionRates>" + results("EUR", "USD", {"2009-11-20"}, 1.49) + "</ConversionRates>");
    EXPECT_EQ(seek(day, "EUR"), std::vector<std::string>{std::string("1:") + CurrencyManager::kDownloading});
    EXPECT_EQ(server.bodies().size(), 3u);
    // The rate was fetched for 07:12 and is found for 09:30 of the same day.
    EXPECT_NEAR(currencies().getRate(sameDay, "EUR"), 1.49, 1e-9);
    EXPECT_TRUE(seek(sameDay, "EUR").empty());
}

// A server that cannot be reached holds every download back, whatever the day or currency,
// and a failure is said once; once the back-off has passed the server is asked again.
TEST_F(RateDownload, AServerThatCannotBeReachedIsNotAskedAgainUntilTheBackOffPasses)
{
    // Nothing listens on this port, so the connection itself fails, unlike the test above, where a
    // server answers without a rate.
    Options::setString("Network", "CurrencyRateServer",
                       wxString::Format("https://localhost:%u", NetTest::closedPort()));
    const wxDateTime day(20, wxDateTime::Nov, 2009, 7, 12, 0);
    EXPECT_EQ(seek(day, "EUR"), kFailedLines);
    // One day later and 300 days earlier, in the failed currency and in another: all are held
    // after a single failed connection.
    for (const wxDateTime& other : {day + wxDateSpan::Day(), day - wxDateSpan::Days(300)})
    {
        EXPECT_FALSE(currencies().downloadDue(other, "EUR"));
        EXPECT_FALSE(currencies().downloadDue(other, "GBP"));
        EXPECT_TRUE(seek(other, "GBP").empty());
    }
    Array<SessionCurrencyInfo> sessions;
    sessions.add(SessionCurrencyInfo());
    sessions[0].currency = "EUR";
    sessions[0].date = day;
    // The download for a list of sessions keeps to the same hold, so it adds no failure line to
    // the log.
    currencies().downloadHistoricalRates(sessions);
    // Each request that fails says so in the log: one was made.
    const std::vector<wxString> lines = m_folder.logged("CurrencyManager");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), wxString("Unable to get current rates.")), 1);

    RateServer server(m_localhost);
    useServer(server);
    server.answer("<ConversionRates>" + results("GBP", "USD", {"2009-11-21"}, 1.66) + "</ConversionRates>");
    // Reaching the end of the wait is enough; no call is needed to clear the earlier failure.
    m_now = kNow + CurrencyManager::kRetryAfter;
    EXPECT_EQ(seek(day + wxDateSpan::Day(), "GBP"),
              std::vector<std::string>{std::string("1:") + CurrencyManager::kDownloading});
    EXPECT_EQ(server.bodies().size(), 1u);
    // An answer lifts the hold at once for the other days.
    EXPECT_TRUE(currencies().downloadDue(day - wxDateSpan::Days(300), "EUR"));
}

// Threads of one import that need the same missing day at once: one asks, the others wait
// for its outcome and neither ask nor say anything.
TEST_F(RateDownload, ThreadsNeedingTheSameDayAskOnce)
{
    RateServer server(m_localhost);
    useServer(server);
    server.answer("<html>Service Unavailable</html>");
    const wxDateTime day(20, wxDateTime::Nov, 2009, 7, 12, 0);
    // Guards only the collected lines.
    std::mutex lock;
    std::vector<std::string> lines;
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&] {
            // The call is made outside the lock; under it the threads would run one after another
            // and never need the day at the same time.
            const std::vector<std::string> own = seek(day, "EUR");
            std::lock_guard<std::mutex> guard(lock);
            lines.insert(lines.end(), own.begin(), own.end());
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(server.bodies().size(), 1u);
    // The two lines come from the one thread that asked; the other five add none. A thread that
    // starts after the failure is silent too, because the back-off then holds the day.
    EXPECT_EQ(lines, kFailedLines);
}
