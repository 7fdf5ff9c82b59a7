// A euro tournament imported from disk as the program imports it: its sites registered
// and its currency manager started as at start, a rate stored for the tournament's day.
// The tournament keeps its own currency and is converted by that stored rate.

#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;

namespace
{
std::string euroTourneyHand(int number, const char* time)
{
    return starsTourneyHand(660000 + number, "6660001", "\xE2\x82\xAC" "1.00+\xE2\x82\xAC" "0.10 EUR", time);
}

class PgImportEuroTourneyTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerSites();
        CurrencyManager::m_inst.init();
        ImportManual::m_inst.setImportDatabases(wxString(), wxString());
    }
    void TearDown() override
    {
        EXPECT_TRUE(waitIdle());
        ImportWriterFixture::TearDown();
    }
    TestSupport::TempDir m_folder;
};

TEST_F(PgImportEuroTourneyTest, EuroTournamentIsConvertedByTheRateStoredForItsDay)
{
    ASSERT_EQ(CurrencyManager::m_inst.getGlobalCurrency(), "USD");
    CurrencyManager::rate_info rate;
    rate.date = wxDateTime(15, wxDateTime::Jan, 2024, 0, 0, 0);
    rate.from = "EUR";
    rate.to = "USD";
    rate.rate = 1.0875;
    CurrencyManager::m_inst.rateAdd(rate);
    // Another day's rate must not be the one taken.
    rate.date = wxDateTime(16, wxDateTime::Jan, 2024, 0, 0, 0);
    rate.rate = 1.5;
    CurrencyManager::m_inst.rateAdd(rate);

    const wxString path = m_folder.file("euro-tourney.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, euroTourneyHand(1, "12:05:00") + euroTourneyHand(2, "12:06:00")));
    RunRecorder recorder;
    Array<wxString> list;
    list.add(path);
    ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
    ASSERT_TRUE(waitIdle());

    for (const auto& e : recorder.events())
    {
        if (e.kind == ImportManual::StatusEvent::ERROR_LINE)
            ADD_FAILURE() << utf8(e.message);
    }
    EXPECT_EQ(count("tourney_hand_summary"), 2);
    EXPECT_EQ(scalar("SELECT currency || ' ' || amt_buyin || ' ' || amt_fee || ' ' || val_curr_conv "
                     "FROM tourney_summary WHERE tourney_no = '6660001'"),
              "EUR 1.00 0.10 1.0875");
}
} // namespace
