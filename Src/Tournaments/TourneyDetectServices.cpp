/*
 * Connects tournament detection to the code that needs it by filling in the function hooks of the
 * equity service, two hand history parsers and the importers. Quick questions go to the static
 * executeFast and come back as a small result that is copied into the asker's own type. Full
 * detections go through detectOnce, which runs a detector on the connection the caller supplies.
 * Work meant for the background is passed on to the start, stop and queue functions of the
 * detection thread. The hooks take effect once install() has run.
 */
#include "Tournaments/TourneyDetectServices.h"

#include <exception>

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/Expressions/ICMEquityServices.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/OnGame/OnGameHandHistoryP5.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/AutoImporter.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"

namespace
{
// One detection on the caller's connection, as import runs it; the message receives the
// detected description.
wxString detectOnce(const SmartPointer<Connection>& connection, int siteId, const wxString& tourneyNo,
                    const wxString& fileName, bool saveType, bool savePositions, bool replaceType, wxString& message)
{
    // The detector lives for one call, so results gathered for one tournament are not carried into
    // the next.
    TourneyDetect detector;
    detector.setConn(connection);
    detector.hh_filename = fileName;
    try
    {
        return detector.execute(siteId, tourneyNo, false, message, saveType, savePositions, replaceType);
    }
    catch (const std::exception& e)
    {
        // A standard exception becomes the returned text and does not reach the import thread. The
        // message is emptied so that a description written before the failure is not taken for a
        // result.
        const wxString text = wxString::FromUTF8(e.what());
        logMessage("TourneyDetect", "Error: Tournament #" + tourneyNo + ": " + text);
        message.clear();
        return "Tournament not detected - " + text;
    }
}

// The PokerStars parser's question: 0 when a profile was found.
int starsQuickDetect(PokerStarsHandHistory::QuickDetectResult& result, const wxString& tourneyNumber, int tourneyId,
                     int siteId, double buyin, double fee, double bounty, bool rebuy, const wxString& speed, int seats,
                     int tables, double chips, const wxString& handText, const wxString& fileName,
                     const wxDateTime& handTime, const wxString& source)
{
    // A run that succeeds without a profile key also returns 1. In both failing cases the result
    // is left untouched, so the caller must test the return value before reading it.
    TourneyDetect::td_fast_results_t answer;
    if (TourneyDetect::executeFast(answer, tourneyNumber, tourneyId, siteId, buyin, fee, bounty, rebuy, speed, seats,
                                   tables, chips, handText, fileName, handTime, source) != 0 ||
        answer.key.empty())
        return 1;
    result.type = answer.description;
    result.rule = answer.line;
    result.buyin = answer.buyin;
    result.fee = answer.fee;
    result.bounty = answer.bounty_fee;
    return 0;
}
} // namespace

void TourneyDetectServices::install()
{
    // Works on a copy of the current services and sets it back, so the members not assigned here
    // keep their functions.
    ICMEquityServices equity = ICMEquityServices::get();
    equity.executeFast = [](ICMEquityServices::fast_results* results, const wxString& tourneyNo, int idTourney,
                            int site, double buyin, double fee, double bounty, bool rebuy, const wxString& speed,
                            int seats, int tables, double totalChips, const wxString& history,
                            const wxString& fileName, const wxDateTime& datePlayed, const wxString& source) {
        TourneyDetect::td_fast_results_t answer;
        const int ran = TourneyDetect::executeFast(answer, tourneyNo, idTourney, site, buyin, fee, bounty, rebuy,
                                                   speed, seats, tables, totalChips, history, fileName, datePlayed,
                                                   source);
        // Unlike the parser's hook, this one returns the code of executeFast unchanged. A return
        // of 0 can therefore come with untouched results when no profile matched or the pointer is
        // null.
        if (ran == 0 && !answer.key.empty() && results)
        {
            results->tourneyType = answer.description;
            results->summary = answer.key;
            results->description = answer.description;
            results->structure = answer.line;
        }
        return ran;
    };
    equity.executeFastCacheClear = [] { TourneyDetect::executeFastCacheClear(); };
    ICMEquityServices::set(equity);
    PokerStarsHandHistory::setQuickDetect(&starsQuickDetect);
    // executeFast is installed directly, so a change to its parameters must be matched in this
    // parser's hook type.
    OnGameHandHistoryP5::setQuickDetect(&TourneyDetect::executeFast);

    ImportAuto::Services& automatic = ImportAuto::services();
    automatic.detectThreadStart = [] { TourneyDetect::threadStart(); };
    automatic.detectThreadStop = [] { TourneyDetect::threadStop(); };

    AutoImporter::Services& importer = AutoImporter::services();
    importer.detectThreadQueue = [](int siteId, const wxString& tourneyNo, const wxString& fileName) {
        TourneyDetect::threadQueue(siteId, tourneyNo, fileName);
    };
    importer.detectTourney = [](const SmartPointer<Connection>& connection, int siteId, const wxString& tourneyNo,
                                const wxString& fileName, wxString& message) {
        // The fixed flags mean: do not save the type, save positions, replace the type. In
        // updateDB that replaces a stored table type but leaves its player count alone, unless the
        // summary has no type yet.
        return detectOnce(connection, siteId, tourneyNo, fileName, false, true, true, message);
    };

    ImportManual::services().detectTourney = [](const SmartPointer<Connection>& connection, int siteId,
                                                const wxString& tourneyNo, const wxString& fileName, bool saveType,
                                                bool savePositions, bool allowNewType, wxString& message) {
        // Manual import chooses the flags itself; allowNewType arrives in the detector as
        // replaceType.
        return detectOnce(connection, siteId, tourneyNo, fileName, saveType, savePositions, allowNewType, message);
    };
}
