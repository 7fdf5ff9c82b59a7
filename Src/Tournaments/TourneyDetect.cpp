// The detector object, its class-wide state and the detection run.
#include "Database/Lookups/TourneyDetect.h"

#include <exception>

#include <wx/filename.h>

#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Core/XPathExpression.h"
#include "Database/Connection.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/vnSQL.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Tournaments/TourneyDetectHands.h"

namespace
{
const char* const kComponent = "TourneyDetect";
// The program's version, as the detection rules compare it.
const char* const kProgramVersion = "4.18.14";
} // namespace

// Set once the rule texts are in place, either by loadClassState from the configuration files or
// by setRuleTexts from its arguments. While it is true, a new detector does not read the files
// again, so an edited file goes unnoticed.
bool TourneyDetect::sm_init = false;
// Taken before sm_siteDataCache_cs where both are needed, in loadClassState and setRuleTexts.
// Taking the two in the opposite order elsewhere could deadlock two threads.
std::mutex TourneyDetect::sm_init_cs;
wxString TourneyDetect::sm_tdXML;
wxString TourneyDetect::sm_tdUserXML;
// Zero means not worked out yet; loadClassState tests for that separately from sm_init.
int32_t TourneyDetect::sm_versionNumber = 0;
wxString TourneyDetect::sm_locale;
// setRuleTexts empties this when it swaps the texts, so no entry made under the old rules outlives
// them.
std::map<wxString, TourneyDetect::SiteData> TourneyDetect::sm_siteDataCache;
// Recursive, so a thread that already holds it may lock it again. It also covers the writes to
// sm_tdUserXML in loadClassState and setRuleTexts.
std::recursive_mutex TourneyDetect::sm_siteDataCache_cs;

TourneyDetect::TourneyDetect()
    : hands(std::make_unique<HandState>())
{
    addVariables();
    loadClassState();
    defaultMinsPerRound = Options::getInteger("TournamentDetect", "DefaultMinsPerRound", 10);
}

TourneyDetect::~TourneyDetect()
{
    // The builder listens to the feeder's parser: it goes first, then the feeder, then
    // the connection the caller shares.
    hands->handBuilder.release();
    hands->memoryFeeder.release();
    connection.release();
}

// Ties the variable names used by the rules to members of this object and to two class-wide
// values. Addresses are handed over, not values: init and executeFast assign the members later
// without registering them again. A new rule variable needs its line here, and a reset in init if
// it must not carry over between tournaments.
void TourneyDetect::addVariables()
{
    initTest("buyin", "double", &buyin, nullptr);
    initTest("fee", "double", &fee, &buyin);
    initTest("buyin_fee", "double", &buyin_fee, nullptr);
    initTest("bounty_fee", "double", &bounty_fee, nullptr);
    initTest("entrants", "int", &entrants, nullptr);
    initTest("seats", "int", &seats, nullptr);
    initTest("final_table_chips", "double", &final_table_chips, nullptr);
    initTest("starting_chips", "int", &starting_chips, nullptr);
    initTest("starting_bb", "int", &starting_bb, nullptr);
    initTest("vn_version", "int", &sm_versionNumber, nullptr);
    initTest("hh_text", "string", &hh_text, nullptr);
    initTest("hh_text_all", "string", &hh_text_all, nullptr);
    initTest("hh_filename", "string", &hh_filename, nullptr);
    initTest("date", "date", &date, nullptr);
    initTest("locale", "string", &sm_locale, nullptr);
    initTest("speed", "string", &speed, nullptr);
    initTest("prize_pool", "double", &prize_pool, nullptr);
    initTest("flags", "string", &flags, nullptr);
}

void TourneyDetect::loadClassState()
{
    std::lock_guard<std::mutex> lock(sm_init_cs);
    // Stands before the sm_init test on purpose: setRuleTexts can set sm_init before the first
    // detector exists, and it does not work out the number.
    if (sm_versionNumber == 0)
    {
        // "4.18.14": each part times 100 to the power of its place from the right.
        const wxStringArray parts = wxTokenize(kProgramVersion, ".", false);
        int32_t number = 0;
        for (int i = 0; i < parts.getCount(); ++i)
        {
            int32_t factor = 1;
            for (int k = 0; k < parts.getCount() - 1 - i; ++k)
                factor *= 100;
            // For "4.18.14" this adds 4 * 10000, 18 * 100 and 14 * 1, giving 41814. Parts must
            // stay below 100 for versions to compare in order: "4.18.100" would give 41900, the
            // same as "4.19.0".
            number += wxGetAsInt(parts[i], 10, 0) * factor;
        }
        sm_versionNumber = number;
    }
    if (sm_init)
        return;
    const wxString config = Options::getConfigDirectory();
    if (sm_tdXML.empty())
        sm_tdXML = vnReadXML(config + vnxPathSeparator + "TournamentDetect.cfg");
    {
        std::lock_guard<std::recursive_mutex> siteLock(sm_siteDataCache_cs);
        const wxString userFile = config + "/TournamentDetectCustomized.cfg";
        // The customized rules are optional; without the file the text stays empty and loading
        // carries on.
        if (sm_tdUserXML.empty() && wxFileName::FileExists(userFile))
            sm_tdUserXML = vnReadXML(userFile);
    }
    if (sm_locale.empty())
    {
        sm_locale = vnLocale();
        logMessage(kComponent, "System Locale: " + sm_locale);
    }
    sm_init = true;
}

// Replaces both rule texts for the whole class, not for one detector. Both locks are held so that
// texts, cache and flag change together, and setting sm_init keeps a detector built later from
// loading the files instead.
void TourneyDetect::setRuleTexts(const wxString& ruleText, const wxString& userText)
{
    std::lock_guard<std::mutex> lock(sm_init_cs);
    std::lock_guard<std::recursive_mutex> siteLock(sm_siteDataCache_cs);
    sm_tdXML = ruleText;
    sm_tdUserXML = userText;
    sm_siteDataCache.clear();
    sm_init = true;
    if (sm_locale.empty())
        sm_locale = vnLocale();
}

void TourneyDetect::clearSiteDataCache()
{
    std::lock_guard<std::recursive_mutex> siteLock(sm_siteDataCache_cs);
    sm_siteDataCache.clear();
}

wxString TourneyDetect::getVersion()
{
    if (sm_tdXML.empty())
        return "[Error]";
    return wxGetBetween(sm_tdXML, "version number=\"", "\"", 0, 0);
}

bool TourneyDetect::setConn(SmartPointer<Connection> conn)
{
    // A null connection is stored too; the false result tells the caller, and both execute
    // overloads then refuse to run.
    connection = conn;
    return static_cast<bool>(connection);
}

void TourneyDetect::addWarning(const wxString& warning)
{
    // removeWarning searches for exactly this tab and line-break framing, so the two must change
    // together. The framing also keeps the removal of "a" from cutting into a longer entry such as
    // "ab".
    warnings += "\t" + warning + "\n";
}

void TourneyDetect::removeWarning(const wxString& warning)
{
    warnings = wxReplace(warnings, "\t" + warning + "\n", wxString());
}

wxString TourneyDetect::execute(int siteIdValue, const wxString& tourneyNumber, bool confirmType,
                                wxString& descriptionOut, bool saveTypeOption, bool savePosPrizeOption,
                                bool replaceTypeOption)
{
    if (!connection)
    {
        logMessage(kComponent, "NULL Connection Object.");
        return "NULL Connection Object.";
    }
    // Starts at 0 so that an id the query leaves unset is turned away by the other overload, which
    // accepts ids from 1 upwards.
    int id = 0;
    const wxString error = vnSQL::selectInt(
        wxString::Format("SELECT id_tourney FROM tourney_summary WHERE id_site=%d AND tourney_no=E'%s'", siteIdValue,
                         vnxSqlSafe(tourneyNumber)),
        id, connection);
    if (!error.empty())
    {
        logMessage(kComponent, error);
        logMessage(kComponent, "Can't find Tourney");
        return "Can't find Tourney";
    }
    return execute(tourneyNumber, id, siteIdValue, confirmType, descriptionOut, saveTypeOption, savePosPrizeOption,
                   replaceTypeOption);
}

// Runs one tournament: reset, load the hands, test the rules, pick the best candidate and store
// it. descriptionOut must come in empty, because its being empty after the attempt is what marks
// the result as uncertain. On success the returned message is empty and descriptionOut holds the
// description.
wxString TourneyDetect::execute(const wxString& tourneyNumber, int tourneyIdValue, int siteIdValue, bool confirmType,
                                wxString& descriptionOut, bool saveTypeOption, bool savePosPrizeOption,
                                bool replaceTypeOption)
{
    if (tourneyIdValue < 1)
    {
        logMessage(kComponent, "invalid tourney ID");
        return "invalid tourney ID";
    }
    if (!connection)
    {
        logMessage(kComponent, "NULL Connection Object.");
        return "NULL Connection Object.";
    }
    const double start = Profiler::time();
    init(tourneyNumber, tourneyIdValue, LookupManager::sm_inst.getSiteName(siteIdValue), confirmType, saveTypeOption,
         savePosPrizeOption, replaceTypeOption);
    wxString message;
    if (!initHH(siteIdValue, message))
        return message;
    // Equity values cached before this run are not reused in it.
    QE_FunctionEquityICM::clearICMCache();

    int best = -1;
    message = loadVariablesFromHHs();
    if (!message.empty())
    {
        // A loading error with no hands at all ends the run. With at least one hand the text of
        // the history may still be enough, so detection goes on with a narrower test.
        if (handCount == 0)
        {
            logMessage(kComponent, wxString::Format("Error: No Hands Found: %s", message));
            return message;
        }
        logMessage(kComponent, wxString::Format("Error: %s - resorting to HH Text only detection.", message));
        // The mask has a single bit set, number 9, while the normal path below passes all 32. The
        // loading error stays in message unless this test finds a candidate scoring above 90, and
        // a message left standing blocks the storing step.
        const wxString testError = xmlTest(1u << 9, wxString());
        best = testError.empty() ? findBestResult() : -1;
        if (testError.empty() && best >= 0 && candidates[best].score > 90)
            message.clear();
    }
    else
    {
        message = xmlTest(0xFFFFFFFFu, wxString());
        if (message.empty())
            best = findBestResult();
    }

    // The equity function reports a value it cannot read by an exception; that ends this
    // tournament's run as not detected, never the thread that runs it.
    try
    {
        // The score must exceed 90; exactly 90 counts as uncertain. The test on best comes before
        // the indexing because -1 stands for no candidate.
        if (message.empty() && best >= 0 && candidates[best].score > 90)
        {
            // Recorded before the touch-up, so the closing log line names the rule even when the
            // touch-up or the database update then fails.
            runRule = candidates[best].line;
            if (touchupResult(best))
            {
                const wxString written = updateDB(best);
                // A failed update leaves descriptionOut empty, so the run falls through to the
                // uncertain branch below.
                if (!written.empty())
                    logMessage(kComponent, wxString::Format("Net Adjusted not calculated:%s", written));
                else
                {
                    descriptionOut = description;
                    updateDBAmtNetAdjusted();
                }
            }
        }
        // Reached with no good candidate, a refused touch-up or a failed update alike. The index
        // -1 tells both calls that no candidate was chosen, and the message replaces an earlier
        // loading or rule error.
        if (descriptionOut.empty())
        {
            touchupResult(-1);
            updateDB(-1);
            message = "Tournament detection results uncertain - " + description;
        }
    }
    catch (const std::exception& error)
    {
        // descriptionOut is cleared because the exception may come after it was filled, for
        // instance from updateDBAmtNetAdjusted. The early return also skips the hand adjustment
        // and the site's follow-up.
        logMessage(kComponent, wxString::Format("Error: T#%s: %s", tourneyNumber, wxString::FromUTF8(error.what())));
        descriptionOut.clear();
        return "Tournament not detected - " + wxString::FromUTF8(error.what());
    }
    // Only a detected tournament gets here with a description. Its hands are moved to their blind
    // levels before the site interface is notified.
    if (!descriptionOut.empty() && siteInterface)
    {
        if (siteInterface->allowAutoTreatAs(true))
            adjustHands();
        siteInterface->postTourneyDetect(connection, tourneyNo, descriptionOut);
    }

    // The total is converted from seconds to milliseconds here, while the partial times are
    // printed as they are held. The rule text is appended outside the format string, so a percent
    // sign in it cannot be read as a format code.
    logMessage(kComponent, wxString::Format("Total (T#%s): %.2fms, tQ: %.2fms, tH: %.2fms, tP: %.2fms tNA:%.2fms",
                                            tourneyNumber, (Profiler::time() - start) * 1000.0, timeQuery, timeHands,
                                            timeParse, timeNetAdjusted) +
                               " Rule: " + runRule);
    return message;
}

// Clears what an earlier run left behind, since one detector can serve many tournaments. Inputs
// must be assigned after this call, as executeFast does, because it sets amounts, seats and
// entrants back to zero.
void TourneyDetect::init(const wxString& tourneyNumber, int tourneyIdValue, const wxString& siteNameValue,
                         bool confirmType, bool saveTypeOption, bool savePosPrizeOption, bool replaceTypeOption)
{
    confirm = confirmType;
    saveType = saveTypeOption;
    savePosPrize = savePosPrizeOption;
    replaceType = replaceTypeOption;
    tourneyId = tourneyIdValue;
    tourneyNo = tourneyNumber;
    // The id is looked up from the name, so it follows the site whose name the caller passes.
    siteId = LookupManager::sm_inst.getSiteId(siteNameValue);

    warnings.clear();
    addonHandNumber.clear();
    addonTime = wxDateTime();
    description.clear();
    runRule.clear();
    handCount = 0;
    tables = 0;
    tableSeats = 0;
    seats = 0;
    entrants = 0;
    entrantsSeen = 0;
    summaryEntrants = 0;
    starting_chips = 0;
    starting_bb = 0;
    bounty_fee = 0;
    final_table_chips = 0;
    buyin = fee = buyin_fee = prize_pool = 0;
    rebuyAmount = addonAmount = 0;
    maxRebuys = maxAddons = 0;
    hasRebuys = hasAddons = false;
    rebuyCost = -1;
    addonCost = -1;
    rebuyChips = 0;
    rebuyChipsGiven = false;
    rebuyPeriod = 0;
    startingStackGiven = false;
    timeQuery = timeHands = timeParse = timeNetAdjusted = 0;
    longestHandGap = 0;
    structureUncertain = false;
    excludeFlags = wxStringArray();
    typeFlags.clear();
    resultSpeed.clear();
    candidates = Array<ProfileCandidate>();
    playerRecords = Array<td_player_t>();
    storedResults = Array<td_result_row_t>();
    handTimes = Array<wxDateTime>();
    levelChangeTimes = Array<wxDateTime>();
    levelChangeIndexes = Array<int>();
    lastHandPlayers = lastHandEliminations = 0;
    morePlayersThanFirstTable = playerLeftWithoutGap = false;
    addonSuspected = addonRepeated = false;
    lastRebuyChips = 0;
    hands->handCache.clear();
    chipsMatch = false;
    icmHands = Array<td_icm_hand_t>();
    specialBounties = Array<td_special_bounty_t>();
    playerIdsResolved.clear();
    playerIdsPlain.clear();

    applyUnknownFinishOptions();
    // Read again on each run, so a changed option also reaches a detector that was built long ago.
    defaultMinsPerRound = Options::getInteger("TournamentDetect", "DefaultMinsPerRound", 10);
    // Comes last, so that the resets above cannot wipe out what it sets.
    loadSiteVariables(siteNameValue);
}

bool TourneyDetect::initHH(int siteIdValue, wxString& error)
{
    siteInterface = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteIdValue);
    if (!siteInterface)
    {
        error = "Unable to get site interface.";
        return false;
    }
    // Same order as in the destructor: the builder listens to the feeder's parser and must go
    // first. Both are then created anew, so no parser state passes from one tournament to the
    // next.
    hands->handBuilder.release();
    hands->memoryFeeder.release();
    hands->memoryFeeder = SmartPointer<HandHistoryFeederMemory>(new HandHistoryFeederMemory(false));
    hands->handBuilder = SmartPointer<HandHistoryDatabase>(new HandHistoryDatabase());
    return true;
}
