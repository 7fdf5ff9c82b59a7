#pragma once

// The add-on app requests against a real database: the suite's database of the test
// server is the active database "Main" with the shipped schema, PokerStars cash and
// tournament hands of the corpus are imported into it, and the app catalogue ("Api") is
// the app host's own, installed and loaded from the shipped definitions as the program
// start does it (the host installed, then the app list given to it).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Apps/ApiOps.h"
#include "Apps/AppHost.h"
#include "Core/ApiAppManager.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

namespace ApiRequestTest
{
inline const char* const kCashFile = "/fpdb/cash/Stars/Flop/NLHE-FR-USD-0.01-0.02-201005.microgrind.txt";
inline const char* const kTourneyFile = "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt";

inline std::string u8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A JSON text as a value (the test's own texts are always valid).
inline wxJSONValue json(const std::string& text)
{
    wxJSONValue value;
    wxJSONReader reader;
    reader.Parse(wxString::FromUTF8(text), &value);
    return value;
}

inline std::string text(const wxJSONValue& value)
{
    wxJSONWriter writer(wxJSONWRITER_NONE);
    wxString out;
    writer.Write(value, out);
    return u8(out);
}

// The outcome of one operation.
struct Outcome
{
    bool ok = false;
    wxJSONValue result;
    wxString error;
    int code = 0;
};

class ApiRequestFixture : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        // The import keeps the statistics cache of the catalogue loaded at start up to date.
        StatManager::inst()->loadStats();
        {
            wxString error;
            SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "ApiRequestTest", true);
            ASSERT_TRUE(connection) << u8(error);
            ASSERT_TRUE(StatManager::inst()->cacheCreate(connection, error, true, false)) << u8(error);
        }
        vnApiAppHost::install();
        // The app the requests come from, listed and already in place (no version to install).
        vnApiAppHost::app_list_entry_t app;
        app.id = "TEST-APP";
        app.name = "Test App";
        ASSERT_TRUE(vnApiAppHost::inst()->loadApps(std::vector<vnApiAppHost::app_list_entry_t>{app}));
        m_catalogue = vnApiAppManager::inst()->statManager();
        ASSERT_EQ(m_catalogue, vnApiAppHost::inst()->statManager());
        ASSERT_STREQ(m_catalogue->getOwner(), "Api");
        for (const char* file : {kCashFile, kTourneyFile})
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            ASSERT_GT(tally.stored, 0) << file << " " << tally.openError << " completed " << tally.completed
                                        << (tally.errorTexts.empty() ? "" : tally.errorTexts[0])
                                        << (tally.refusals.empty() ? "" : tally.refusals[0]);
        }
    }
    void TearDown() override
    {
        if (m_catalogue)
        {
            m_catalogue = nullptr;
            Options::setAppDirectory(m_previousApp);
        }
        ImportWriterFixture::TearDown();
    }

    static Outcome run(ApiOperationFn op, const wxJSONValue& params, const char* apiVersion = "1.1")
    {
        Outcome out;
        ApiConnectionValues connection;
        connection.name = "Test App";
        connection.apiVersion = apiVersion;
        out.ok = op(params, out.result, out.error, out.code, connection);
        return out;
    }
    static Outcome run(ApiOperationFn op, const std::string& params, const char* apiVersion = "1.1")
    {
        return run(op, json(params), apiVersion);
    }
    static Outcome run(ApiOperationFn op, const char* params, const char* apiVersion = "1.1")
    {
        return run(op, json(params), apiVersion);
    }

    // The app host's catalogue (it outlives the test).
    StatManager* m_catalogue = nullptr;
    // Whether a line of the component holds the text.
    bool loggedLine(const wxString& component, const wxString& part) const
    {
        for (const wxString& line : logged(component))
            if (line.Contains(part))
                return true;
        return false;
    }
    wxString m_previousApp;
};
} // namespace ApiRequestTest
