#pragma once

// What the tests of stored hands install as the program does at start, without the
// network: the lookup, query and filter services with no exchange rates fetched (the test
// machine has none), and an application folder whose Data is the shipped one.
#include <filesystem>

#include <wx/string.h>

#include "Database/Query/Query.h"
#include "Filters/FilterQueryServices.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/LookupServices.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace StoredHandsServices
{
inline void installOffline()
{
    LookupServices::install();
    PokerStarsServices::ExchangeRates rates = PokerStarsServices::setExchangeRates({});
    rates.downloadHistoricalRates = nullptr;
    PokerStarsServices::setExchangeRates(rates);
    using Variables = HandHistoryDatabaseImport::DatabaseVariables;
    Variables::SessionRateHooks sessions = Variables::setSessionRateHooks({});
    sessions.downloadHistoricalRates = nullptr;
    Variables::setSessionRateHooks(sessions);
    Variables::TourneyHooks tourneys = Variables::setTourneyHooks({});
    tourneys.downloadHistoricalRates = nullptr;
    Variables::setTourneyHooks(tourneys);
    Query::installHooks();
    FilterQueryServices::install();
}

// Makes `appFolder`/Data the shipped data folder: links to its entries, except that the
// filter definitions (which a first load converts and writes) are a copy of the test's own.
inline void linkShippedData(const wxString& appFolder)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(appFolder.utf8_string()) / "Data";
    fs::create_directories(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VN_SOURCE_DIR) / "Data"))
    {
        if (entry.path().filename() == "Filters")
            fs::copy(entry.path(), data / "Filters", fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), data / entry.path().filename());
    }
}
} // namespace StoredHandsServices
