// The currency step on a tracker database of the test server: after the global currency
// changed, its run re-expresses the conversion factors stored with every cash session
// (and its hands' player rows) and every tournament in the new currency, by the dated
// rates of the currency manager, in one transaction; a missing rate is reported through
// the item and changes nothing; an empty database needs nothing.
#include <memory>

#include <gtest/gtest.h>
#include <wx/event.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Setup/vnSetupItemConfigCurrency.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/LookupServices.h"
#include "Net/LoopbackServer.h"
#include "SetupTestKit.h"
#include "Support/GuiFixture.h"

using SetupTestKit::SignalRecord;

namespace
{
class PgGuiSetupCurrency : public ImportManualTests::ManualImportFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ManualImportFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        ManualImportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LookupServices::install();
        Options::setString("Network", "CurrencyRateServer",
                           wxString::Format("http://127.0.0.1:%u", NetTest::closedPort()));
        CurrencyManager::m_inst.init();
        CurrencyManager::m_inst.forgetFailedDownloads();
        m_handler = std::make_unique<wxEvtHandler>();
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_handler.get());
        m_receiver->setReady();
    }
    void TearDown() override
    {
        if (m_receiver)
        {
            CurrencyManager::m_inst.setGlobalCurrency("USD");
            CurrencyManager::m_inst.forgetFailedDownloads();
            m_receiver.reset();
            m_handler.reset();
        }
        ManualImportFixture::TearDown();
    }

    void seed(const wxDateTime& day, const wxString& from, const wxString& to, double rate)
    {
        CurrencyManager::rate_info info;
        info.date = day;
        info.from = from;
        info.to = to;
        info.rate = rate;
        CurrencyManager::m_inst.rateAdd(info);
    }
    // Two cash hands and a tournament hand of 2024/01/15 in US dollars.
    void importDollars()
    {
        importFiles({write("cash.txt", ImportManualTests::starsCashHand(810001) +
                                           ImportManualTests::starsCashHand(810002, "2024/01/15", "$", "USD",
                                                                            "12:01:00")),
                     write("tourney.txt", ImportManualTests::starsTourneyHand(820001, "3300001", "$1+$0.10"))});
    }
    std::string factors()
    {
        return rows("SELECT 's', val_curr_conv FROM cash_table_session_summary UNION ALL "
                    "SELECT 'h', val_curr_conv FROM cash_hand_player_statistics UNION ALL "
                    "SELECT 't', val_curr_conv FROM tourney_summary ORDER BY 1, 2;");
    }
    // Changes the global currency as the page's commit does and runs the step.
    void runStep(vnSetupItemConfigCurrency& item, const wxString& to)
    {
        const wxString from = CurrencyManager::m_inst.getGlobalCurrency();
        CurrencyManager::m_inst.setGlobalCurrency(to);
        ASSERT_EQ(CurrencyManager::m_inst.getGlobalCurrency(), to);
        item.currencyChanged(from, to);
        item.start();
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return item.completed(); }, 60000));
        GuiFixture::pumpUntil([&] { return item.getPendingCount() == 0; }, 5000);
    }

    std::unique_ptr<wxEvtHandler> m_handler;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

const wxDateTime kDay(15, wxDateTime::Jan, 2024, 12, 0, 0);

// The factors of the three players' sessions, their six hand rows and the tournament.
std::string all(const std::string& hand, const std::string& row)
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "h," + hand + "|";
    for (int i = 0; i < 3; ++i)
        text += "s," + row + "|";
    return text + "t," + row;
}
} // namespace

TEST_F(PgGuiSetupCurrency, TheStoredFactorsAreReExpressedInTheNewCurrency)
{
    importDollars();
    ASSERT_EQ(factors(), all("1.00000000", "1.0000")) << "imported in the global currency";
    seed(kDay, "USD", "EUR", 0.9);

    vnSetupItemConfigCurrency item;
    SignalRecord record(item);
    runStep(item, "EUR");
    EXPECT_EQ(factors(), all("0.90000000", "0.9000"));
    ASSERT_FALSE(record.events.empty());
    EXPECT_EQ(record.events.back(), "percent:100");
    EXPECT_EQ(record.events[record.events.size() - 2], "message:Currency configuration saved.:log");
    for (const std::string& event : record.events)
        EXPECT_EQ(event.rfind("error:", 0), std::string::npos) << event;

    // Back to dollars: the factor of a dollar session is 1 again.
    SignalRecord again(item);
    runStep(item, "USD");
    EXPECT_EQ(factors(), all("1.00000000", "1.0000"));
}

TEST_F(PgGuiSetupCurrency, AMissingRateIsReportedThroughTheItemAndChangesNothing)
{
    importDollars();
    vnSetupItemConfigCurrency item;
    SignalRecord record(item);
    runStep(item, "GBP");
    EXPECT_EQ(factors(), all("1.00000000", "1.0000")) << "all or nothing";
    bool reported = false;
    for (const std::string& event : record.events)
        reported = reported || (event.rfind("error:No exchange rate to GBP is known for 4 sessions", 0) == 0);
    EXPECT_TRUE(reported) << testing::PrintToString(record.events);
    EXPECT_EQ(item.requestCancel(), 0) << "ended";
}

TEST_F(PgGuiSetupCurrency, AnEmptyDatabaseNeedsNothing)
{
    vnSetupItemConfigCurrency item;
    SignalRecord record(item);
    runStep(item, "GBP");
    EXPECT_EQ(record.events, (std::vector<std::string>{"message:Currency configuration saved.:log", "percent:100"}));
}
