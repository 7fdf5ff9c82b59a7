// Euro cash files imported from disk as the program imports them (its sites, the lookup
// services it installs at start, its currency manager) while the exchange-rate server
// refuses connections or answers without rates: each day's rates are asked for once, the
// status log says once per day that they could not be had, and every hand is stored with
// the rate the currency manager falls back to.

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/LookupServices.h"
#include "Net/LoopbackServer.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Support/TestSupport.h"

using namespace ImportManualTests;

namespace
{
const char* const kEuro = "\xE2\x82\xAC";

// The status lines of the writer and of the PokerStars parser, as "type:text".
std::mutex g_statusLock;
std::vector<std::string> g_status;

void recordStatus(int type, const wxString& text)
{
    std::lock_guard<std::mutex> guard(g_statusLock);
    g_status.push_back(std::to_string(type) + ":" + utf8(text));
}

// A rate server on loopback that answers every request with an error page, counting them.
class FailingRateServer
{
public:
    FailingRateServer()
        : m_server([this](NetTest::Connection& c) { serve(c); })
    {
    }
    wxString url() const { return wxString::Format("http://127.0.0.1:%u", m_server.port()); }
    int requests() const { return m_requests.load(); }

private:
    void serve(NetTest::Connection& c)
    {
        const std::string head = c.readUntil("\r\n\r\n");
        const size_t length = head.find("Content-Length: ");
        if (length != std::string::npos)
            c.readBytes(std::stoul(head.substr(length + 16)));
        ++m_requests;
        const std::string page = "<html>Service Unavailable</html>";
        c.write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
                "\r\nConnection: close\r\n\r\n" + page);
    }

    std::atomic<int> m_requests{0};
    NetTest::LoopbackServer m_server;
};

class PgImportOfflineRatesTest : public ManualImportFixture
{
protected:
    void SetUp() override
    {
        ManualImportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LookupServices::install();
        CurrencyManager::m_inst.init();
        CurrencyManager::m_inst.forgetFailedDownloads();
        {
            std::lock_guard<std::mutex> guard(g_statusLock);
            g_status.clear();
        }
        HandHistoryDatabaseImport::StatusHooks status;
        status.post = recordStatus;
        m_previousStatus = HandHistoryDatabaseImport::setStatusHooks(status);
        m_previousStarsStatus = PokerStarsServices::setStatusMessage(recordStatus);
    }
    void TearDown() override
    {
        ManualImportFixture::TearDown();
        HandHistoryDatabaseImport::setStatusHooks(m_previousStatus);
        PokerStarsServices::setStatusMessage(m_previousStarsStatus);
        CurrencyManager::m_inst.forgetFailedDownloads();
    }

    int countOf(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(g_statusLock);
        return static_cast<int>(std::count(g_status.begin(), g_status.end(), line));
    }
    // The days the currency manager asked the server for, from its log.
    std::vector<std::string> askedDays()
    {
        std::vector<std::string> days;
        for (const wxString& line : m_user->logged("CurrencyManager"))
        {
            if (line.StartsWith("downloadHistoricalRates: from=EUR, to=USD, start="))
                days.push_back(utf8(line.AfterFirst('=').AfterFirst('=').AfterFirst('=').BeforeFirst(',')));
        }
        return days;
    }
    void expectImportedWithTheFallbackRate(int hands)
    {
        for (const auto& error : m_recorder->messages(ImportManual::StatusEvent::ERROR_LINE))
            ADD_FAILURE() << error;
        EXPECT_EQ(count("cash_hand_summary"), hands);
        // Every session keeps what getRate gives without a stored rate.
        EXPECT_GT(count("cash_table_session_summary"), 0);
        EXPECT_EQ(scalar("SELECT count(*) FROM cash_table_session_summary WHERE val_curr_conv <> " +
                         std::to_string(CurrencyManager::m_inst.getRate(wxDateTime::Now(), "EUR"))),
                  "0");
    }

    HandHistoryDatabaseImport::StatusHooks m_previousStatus;
    PokerStarsServices::StatusMessage m_previousStarsStatus = nullptr;
    const std::string kDownloading = std::string("1:") + CurrencyManager::kDownloading;
    const std::string kUnavailable = std::string("3:") + CurrencyManager::kUnavailable;
};

// The corpus's euro file of one day in 2009 (69 hands) with the server refusing: one
// attempt, one pair of lines, every hand stored.
TEST_F(PgImportOfflineRatesTest, ARefusingServerIsAskedOnceForTheEuroFileOfTheCorpus)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.IsEmpty())
        GTEST_SKIP() << "needs VN_CORPUS_DIR";
    Options::setString("Network", "CurrencyRateServer",
                       wxString::Format("http://127.0.0.1:%u", NetTest::closedPort()));
    importFiles({corpus + "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt"});

    EXPECT_EQ(askedDays(), std::vector<std::string>{"2009-11-20"});
    EXPECT_EQ(countOf(kDownloading), 1);
    EXPECT_EQ(countOf(kUnavailable), 1);
    expectImportedWithTheFallbackRate(69);
}

// A server that answers without rates is asked once per day of the file, and each of those
// days is said once.
TEST_F(PgImportOfflineRatesTest, AServerWithoutRatesIsAskedOncePerDay)
{
    FailingRateServer server;
    Options::setString("Network", "CurrencyRateServer", server.url());
    std::string text;
    for (int i = 1; i <= 4; ++i)
        text += starsCashHand(550000 + i, "2024/01/15", kEuro, "EUR", "12:0" + std::to_string(i) + ":00");
    for (int i = 5; i <= 8; ++i)
        text += starsCashHand(550000 + i, "2024/01/16", kEuro, "EUR", "12:0" + std::to_string(i) + ":00");
    importFiles({write("euro.txt", text)});

    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(askedDays(), (std::vector<std::string>{"2024-01-15", "2024-01-16"}));
    EXPECT_EQ(countOf(kDownloading), 2);
    EXPECT_EQ(countOf(kUnavailable), 2);
    expectImportedWithTheFallbackRate(8);
}
} // namespace
