// Quick detection: a tournament classified from what a hand-history parser or the equity
// function knows, on one shared detector and without the database, with a small cache
// of answers.
#include <cmath>
#include <functional>

#include "Core/Log.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"

std::shared_ptr<TourneyDetect> TourneyDetect::sm_fastExecuteTD;
std::mutex TourneyDetect::sm_fastExecuteTD_cs;
std::map<wxString, TourneyDetect::td_fast_results_t> TourneyDetect::sm_fastExecuteCache;
std::mutex TourneyDetect::sm_fastExecuteCache_cs;

wxString TourneyDetect::fastCacheKey(int siteIdValue, double buyinValue, double feeValue, double bountyValue,
                                     bool rebuy, const wxString& speedCode, int seatsValue, int tablesValue,
                                     double chips, const wxString& handText, const wxString& fileName,
                                     const wxDateTime& dateValue, const wxString& ruleSite)
{
    // The readable head: the amounts, the shape, the first 200 characters of the hand
    // text and 80 of the file name, each padded on the left. The rules test the whole hand
    // text, the file name, the bounty and the date, and the site section chooses the rules:
    // they follow, so that requests differing in any of them never share an answer.
    wxString key = wxString::Format("%d|%.2f+%.2f|%d|%s|%d|%d|%.2f|%200.200s|%80.80s", siteIdValue, buyinValue,
                                    feeValue, rebuy ? 1 : 0, speedCode, seatsValue, tablesValue, chips,
                                    handText, fileName);
    // The date as its instant (milliseconds), which needs no time-zone look-up.
    key += wxString::Format("|%.2f|%lld|", bountyValue,
                            dateValue.IsValid() ? static_cast<long long>(dateValue.GetValue().GetValue()) : -1LL);
    key += ruleSite + "|" + wxString::Format("%zu", handText.length()) + ":" + handText.Mid(200) + "|" +
           fileName.Mid(80);
    return key;
}

int TourneyDetect::executeFast(td_fast_results_t& results, const wxString& tourneyNumber, int tourneyIdValue,
                               int siteIdValue, double buyinValue, double feeValue, double bountyValue, bool rebuy,
                               const wxString& speedCode, int seatsValue, int tablesValue, double chips,
                               const wxString& handText, const wxString& fileName, const wxDateTime& dateValue,
                               const wxString& siteNameValue)
{
    std::lock_guard<std::mutex> detectorLock(sm_fastExecuteTD_cs);
    if (!sm_fastExecuteTD)
        sm_fastExecuteTD = std::make_shared<TourneyDetect>();
    TourneyDetect& d = *sm_fastExecuteTD;

    if (tourneyIdValue < 1)
    {
        logMessage("TourneyyDetect", "executeFast: invalid tourney ID");
        return -2;
    }
    const wxString ruleSite = siteNameValue.empty() ? LookupManager::sm_inst.getSiteName(siteIdValue) : siteNameValue;
    const wxString key = fastCacheKey(siteIdValue, buyinValue, feeValue, bountyValue, rebuy, speedCode, seatsValue,
                                      tablesValue, chips, handText, fileName, dateValue, ruleSite);
    {
        std::lock_guard<std::mutex> cacheLock(sm_fastExecuteCache_cs);
        const auto hit = sm_fastExecuteCache.find(key);
        if (hit != sm_fastExecuteCache.end())
        {
            results = hit->second;
            return 0;
        }
    }

    d.init(tourneyNumber, tourneyIdValue, ruleSite, false, false, false, false);
    d.buyin = buyinValue;
    d.fee = feeValue;
    d.buyin_fee = buyinValue + feeValue;
    d.bounty_fee = bountyValue;
    d.rebuyAmount = d.addonAmount = rebuy ? buyinValue : 0;
    d.tableSeats = seatsValue;
    d.tables = tablesValue;
    d.resultSpeed = speedCode;
    d.hh_filename = fileName;
    d.hh_text = handText;
    d.final_table_chips = chips;
    d.starting_chips =
        tablesValue < 1 || seatsValue < 1 ? 0 : static_cast<int32_t>(std::trunc(chips / (seatsValue * tablesValue)));
    d.entrants = seatsValue * tablesValue;
    d.seats = seatsValue;
    d.structureUncertain = false;
    d.date = dateValue;

    const wxString error = d.xmlTest(0xFFFFFFFFu, siteNameValue);
    const int best = error.empty() ? d.findBestResult() : -1;
    if (best < 0 || !(d.candidates[best].score > 90) || !d.touchupResult(best))
        return 0;

    td_fast_results_t answer;
    answer.key = key;
    answer.description = d.description;
    answer.line = d.candidates[best].line;
    answer.buyin = d.buyin;
    answer.fee = d.fee;
    answer.bounty_fee = d.bounty_fee;
    {
        std::lock_guard<std::mutex> cacheLock(sm_fastExecuteCache_cs);
        while (sm_fastExecuteCache.size() >= FAST_CACHE_LIMIT)
            sm_fastExecuteCache.erase(sm_fastExecuteCache.begin());
        sm_fastExecuteCache[key] = answer;
    }
    results = answer;
    return 0;
}

void TourneyDetect::executeFastCacheClear()
{
    std::lock_guard<std::mutex> cacheLock(sm_fastExecuteCache_cs);
    sm_fastExecuteCache.clear();
}

void TourneyDetect::clearTourneyImportCaches()
{
    const int automatic = ImportAuto::inst()->getState();
    if (ImportManual::m_inst.isRunning() || automatic == ImportAuto::STARTING || automatic == ImportAuto::RUNNING)
    {
        logMessage("vnxClearTourneyImportCaches", "Can't clear import caches during import");
        return;
    }
    QE_FunctionEquityICM::clearICMCache();
}
