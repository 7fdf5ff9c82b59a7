#pragma once

// A tracker database of the test server holding the hands of one real PokerStars cash
// file, stored through the real import, with the shipped statistic catalogue and filter
// definitions loaded as the program loads them; "HandFormatting" switches at their
// defaults in the test's own settings file.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/FilterQueryServices.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "HandViewsFixture.h"
#include "Import/LookupServices.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/StoredHandsServices.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Support/TestSupport.h"

inline const char* const kHandViewsCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

class PgHandViewsFixture : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // What the program installs at start, without the network.
        StoredHandsServices::installOffline();
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        Options::setAppDirectory(m_app.path());
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "PgHandViews", true);
        ASSERT_TRUE(connection) << utf8(error);
        ASSERT_TRUE(StatManager::inst()->cacheCreate(connection, error, true, false)) << utf8(error);
        connection.release();
        CurrencyManager::m_inst.init();
        const ImportStarsRun::Tally tally =
            ImportStarsRun::importFile(TestSupport::corpusDir() + kHandViewsCorpusFile);
        ASSERT_GT(tally.stored, 20) << (tally.errorTexts.empty() ? std::string() : tally.errorTexts[0]);
    }
    void TearDown() override
    {
        QueryManager::inst()->stopAllQueries();
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    static void set(const char* key, bool value) { Options::setBoolean("HandFormatting", key, value); }

    // The stored hand numbers, oldest first.
    std::vector<wxString> handNumbers()
    {
        std::vector<wxString> numbers;
        const wxString all = wxString::FromUTF8(rows("SELECT hand_no FROM cash_hand_summary ORDER BY date_played, id_hand"));
        for (const wxString& n : wxSplit(all, '|', 0))
            numbers.push_back(n);
        return numbers;
    }

    // The normalised text of a stored hand, parsed back from its stored history as the
    // loader does.
    wxString storedHand(const wxString& handNo)
    {
        const std::string history = scalar("SELECT h.history FROM cash_hand_histories h JOIN cash_hand_summary s ON "
                                           "s.id_hand = h.id_hand WHERE s.hand_no = '" + utf8(handNo) + "'");
        HandHistoryDatabase::hand_info hand;
        vnHandHistoryParse(wxString::FromUTF8(history), hand, true);
        return hand.normalized_text;
    }

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
};
