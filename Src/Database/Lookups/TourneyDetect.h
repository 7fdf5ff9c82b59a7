#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;
class SiteInterface;
class TourneyDetectThread;

// The tournament detector, and the words of tournament detection that every layer reads
// and writes.
//
// Words: one letter per tournament property in a table type's flag string, the tag word
// users see for each letter, and the one-letter speed codes. They are stored in every
// database's tourney_table_type rows, so the texts never change. The lookup tables need
// them to describe table types, so the class is declared here, at the lowest layer that
// reads them; the order of the letters is the order in which tags are written.
//
// Detector: one run takes one tournament that import has stored (its tourney_summary row,
// its tourney_results rows and its hands), gathers variables from them, tests the
// tournament profiles of the rule files ("TournamentDetect.cfg" and the user's
// "TournamentDetectCustomized.cfg" in the Config folder) against those variables, picks
// the best profile and completes the table type. The detector's operations are built in
// Src/Tournaments (library VnTournaments); whoever constructs a detector links it. The
// operations on hand records are templates on the record type, defined in
// Tournaments/TourneyDetectHands.h, because the hand record belongs to a higher layer.
//
// Threading: one detector is used by one thread at a time. The class-wide rule texts are
// loaded once, under sm_init_cs, by the first construction; the per-site data cut out of
// them lives in sm_siteDataCache and is read and built only under sm_siteDataCache_cs.
// The detector catches no exceptions.
class TourneyDetect
{
public:
    // One player's bounty read from a tournament summary.
    struct td_bounty_entry_t
    {
        double bounty = 0;
        double amount_won = 0;
        wxString player_name;
    };

    // A result read from a tournament summary (the amount won and the bounty), kept for
    // the writing of that tournament's detection result. The first line of a player in a
    // tournament counts; later ones are ignored.
    static void registerBountyFromTourneySummary(int siteId, const wxString& tournamentNumber,
                                                 const wxString& player, double amountWon, double bounties);
    // The bounties registered for the tournament, copied under the bounty-table lock.
    static std::vector<td_bounty_entry_t> summaryBounties(int siteId, const wxString& tournamentNumber);
    static std::map<int, std::map<wxString, std::vector<td_bounty_entry_t>>> sm_bountiesFromSummaries;
    static std::mutex sm_bountiesFromSummaries_cs;

    static constexpr const char* TFLAG_SNG = "S";
    static constexpr const char* TFLAG_DOUBLE_OR_NOTHING = "D";
    static constexpr const char* TFLAG_BOUNTY = "B";
    static constexpr const char* TFLAG_REBUY = "R";
    static constexpr const char* TFLAG_SHOOTOUT = "O";
    static constexpr const char* TFLAG_MATRIX = "M";
    static constexpr const char* TFLAG_FAST = "r";
    static constexpr const char* TFLAG_PUSH_OR_FOLD = "P";
    static constexpr const char* TFLAG_SATELLITE = "s";
    static constexpr const char* TFLAG_STEPS = "T";
    static constexpr const char* TFLAG_DEEP = "d";
    static constexpr const char* TFLAG_MULTI_ENTRY = "m";
    static constexpr const char* TFLAG_FIFTY50 = "F";
    static constexpr const char* TFLAG_ANTEUP = "A";
    static constexpr const char* TFLAG_FLIPOUT = "f";
    static constexpr const char* TFLAG_TRIPLE_UP = "U";
    static constexpr const char* TFLAG_LOTTERY = "L";
    static constexpr const char* TFLAG_RE_ENTRY = "E";
    static constexpr const char* TFLAG_POWERUP = "p";
    static constexpr const char* TFLAG_PROGBOUNT = "b";
    static constexpr const char* TFLAG_TIMEDALLIN = "t";
    static constexpr const char* TFLAG_SHALLOW = "W";

    static constexpr const char* TFLAG_STR_SNG = "SNG";
    static constexpr const char* TFLAG_STR_DOUBLE_OR_NOTHING = "DON";
    static constexpr const char* TFLAG_STR_BOUNTY = "BOUNTY";
    static constexpr const char* TFLAG_STR_REBUY = "REBUY";
    static constexpr const char* TFLAG_STR_SHOOTOUT = "SHOOTOUT";
    static constexpr const char* TFLAG_STR_MATRIX = "MATRIX";
    static constexpr const char* TFLAG_STR_FAST = "FAST";
    static constexpr const char* TFLAG_STR_PUSH_OR_FOLD = "POF";
    static constexpr const char* TFLAG_STR_SATELLITE = "SATELLITE";
    static constexpr const char* TFLAG_STR_STEPS = "STEPS";
    static constexpr const char* TFLAG_STR_DEEP = "DEEP";
    static constexpr const char* TFLAG_STR_MULTI_ENTRY = "MULTIENTRY";
    static constexpr const char* TFLAG_STR_FIFTY50 = "FIFTY50";
    static constexpr const char* TFLAG_STR_ANTEUP = "ANTEUP";
    static constexpr const char* TFLAG_STR_FLIPOUT = "FLIPOUT";
    static constexpr const char* TFLAG_STR_TRIPLE_UP = "TRIPLEUP";
    static constexpr const char* TFLAG_STR_LOTTERY = "LOTTERY";
    static constexpr const char* TFLAG_STR_RE_ENTRY = "RE-ENTRY";
    static constexpr const char* TFLAG_STR_POWERUP = "POWERUP";
    static constexpr const char* TFLAG_STR_PROGBOUNT = "PROGBOUNT";
    static constexpr const char* TFLAG_STR_TIMEDALLIN = "TIMEDALLIN";
    static constexpr const char* TFLAG_STR_SHALLOW = "SHALLOW";
    // Written by older versions for the fast flag; still read as it.
    static constexpr const char* TFLAG_LEGACY_STR_RUSH = "RUSH";

    static constexpr const char* TVAL_SPEED_NORMAL = "N";
    static constexpr const char* TVAL_SPEED_SEMI_TURBO = "E";
    static constexpr const char* TVAL_SPEED_TURBO = "T";
    static constexpr const char* TVAL_SPEED_SUPER_TURBO = "S";
    static constexpr const char* TVAL_SPEED_HYPER_TURBO = "H";
    static constexpr const char* TVAL_SPEED_ULTRA_TURBO = "U";

    // Minutes per blind level of each speed, as the detection options store them.
    static constexpr int MINS_SPEED_NORMAL = 10;
    static constexpr int MINS_SPEED_SEMI_TURBO = 7;
    static constexpr int MINS_SPEED_TURBO = 5;
    static constexpr int MINS_SPEED_SUPER_TURBO = 2;
    static constexpr int MINS_SPEED_HYPER_TURBO = 0;
    static constexpr int MINS_SPEED_ULTRA_TURBO = 0;

    // The flags in writing order, each letter with its tag word.
    struct flag_word
    {
        const char* letter;
        const char* word;
    };
    static constexpr flag_word FLAG_WORDS[] = {
        {TFLAG_SNG, TFLAG_STR_SNG},
        {TFLAG_DOUBLE_OR_NOTHING, TFLAG_STR_DOUBLE_OR_NOTHING},
        {TFLAG_BOUNTY, TFLAG_STR_BOUNTY},
        {TFLAG_REBUY, TFLAG_STR_REBUY},
        {TFLAG_SHOOTOUT, TFLAG_STR_SHOOTOUT},
        {TFLAG_MATRIX, TFLAG_STR_MATRIX},
        {TFLAG_FAST, TFLAG_STR_FAST},
        {TFLAG_PUSH_OR_FOLD, TFLAG_STR_PUSH_OR_FOLD},
        {TFLAG_SATELLITE, TFLAG_STR_SATELLITE},
        {TFLAG_STEPS, TFLAG_STR_STEPS},
        {TFLAG_DEEP, TFLAG_STR_DEEP},
        {TFLAG_MULTI_ENTRY, TFLAG_STR_MULTI_ENTRY},
        {TFLAG_FIFTY50, TFLAG_STR_FIFTY50},
        {TFLAG_ANTEUP, TFLAG_STR_ANTEUP},
        {TFLAG_FLIPOUT, TFLAG_STR_FLIPOUT},
        {TFLAG_TRIPLE_UP, TFLAG_STR_TRIPLE_UP},
        {TFLAG_LOTTERY, TFLAG_STR_LOTTERY},
        {TFLAG_RE_ENTRY, TFLAG_STR_RE_ENTRY},
        {TFLAG_POWERUP, TFLAG_STR_POWERUP},
        {TFLAG_PROGBOUNT, TFLAG_STR_PROGBOUNT},
        {TFLAG_TIMEDALLIN, TFLAG_STR_TIMEDALLIN},
        {TFLAG_SHALLOW, TFLAG_STR_SHALLOW},
    };

    static constexpr const char* STR_WARNING_UNKNOWN_SPEED =
        "Insufficient blind changes to gauge speed. Default speed set.";

    // ---- Records ---------------------------------------------------------------------

    // One variable the rules may test. `value` points at the member (or class-wide member)
    // that holds it: double, int32_t, wxString or wxDateTime by `type` ("double", "int",
    // "string", "date"); `companion` at the buy-in for the fee's percent form, else null.
    struct TestStruct
    {
        wxString name;
        wxString type;
        void* value = nullptr;
        void* companion = nullptr;
        // The type as a number (the tests run per profile term): TYPE_DOUBLE ... TYPE_DATE.
        int kind = 0;
        // name + "='": where a term gives the variable its value.
        wxString marker;
    };
    enum
    {
        TYPE_DOUBLE = 0,
        TYPE_INT = 1,
        TYPE_STRING = 2,
        TYPE_DATE = 3
    };
    using bool_ref = bool;

    // One tested profile of the candidate list.
    struct ProfileCandidate
    {
        wxString line;
        wxStringArray terms;
        double score = 0;
        int profileSeats = 0;
        int profileTables = 0;
        bool chipsMatch = false;
        int testCount = 0;
    };

    // One paid stored result.
    struct td_result_row_t
    {
        wxString player_name;
        int val_finish = 0;
        double amt_won = 0;
        bool flg_sat_seat = false;
    };

    // One rebuy or add-on found for a player.
    struct td_chip_entry_t
    {
        wxString hand_no;
        double chips_before = 0;
        double chips_after = 0;
        bool is_addon = false;
    };

    // One player of the tournament as the hands show him.
    struct td_player_t
    {
        wxString name;
        int place = 0;
        int seen_counter = 0;
        bool place_fixed = false;
        double bust_stack = 0;
        bool in_first_hand = false;
        std::set<wxString> knocked_out_by;
        double bounties_won = 0;
        Array<td_chip_entry_t> entries;
        double last_stack = 0;
        wxString last_hand_no;
    };

    // What the profile test reads of one profile, worked out once when the site's data is
    // built: the variables each term begins with, the SEATS and TABLES attributes, and the
    // pre-filter's seats and hand text.
    struct ProfileFacts
    {
        std::vector<std::vector<int>> termVariables;
        int seats = 0;
        int tables = 0;
        bool filterSeatsGiven = false;
        int filterSeats = 0;
        bool filterTextGiven = false;
        wxString filterText;
    };

    // What the rule texts give one site.
    struct SiteData
    {
        wxStringArray profiles;
        Array<wxStringArray> profileRules;
        wxStringArray corrections;
        wxString defaults;
        std::shared_ptr<const std::vector<ProfileFacts>> facts;
    };

    // The hand records of a run (first and last hand, the parsed-hand cache, the parser
    // objects); defined with the hand operations in Tournaments/TourneyDetectHands.h.
    struct HandState;

    // ---- Construction ----------------------------------------------------------------

    TourneyDetect();
    ~TourneyDetect();
    TourneyDetect(const TourneyDetect&) = delete;
    TourneyDetect& operator=(const TourneyDetect&) = delete;

    bool setConn(SmartPointer<Connection> conn);

    // The runs. The message is empty on success.
    wxString execute(int siteId, const wxString& tourneyNumber, bool confirmType, wxString& descriptionOut,
                     bool saveTypeOption, bool savePosPrizeOption, bool replaceTypeOption);
    wxString execute(const wxString& tourneyNumber, int tourneyIdValue, int siteIdValue, bool confirmType,
                     wxString& descriptionOut, bool saveTypeOption, bool savePosPrizeOption, bool replaceTypeOption);

    void init(const wxString& tourneyNumber, int tourneyIdValue, const wxString& siteNameValue, bool confirmType,
              bool saveTypeOption, bool savePosPrizeOption, bool replaceTypeOption);
    bool initHH(int siteIdValue, wxString& error);
    void addWarning(const wxString& warning);
    void removeWarning(const wxString& warning);

    // The rule file's version record; "[Error]" when the rule file's text is empty.
    static wxString getVersion();

    // ---- Site settings and corrections -------------------------------------------------

    void applyUnknownFinishOptions();
    void setSiteDefaultValues();
    void setSiteDefaults(const wxString& settings);
    void loadSiteVariables(const wxString& siteNameValue);
    wxString handleCorrections(const wxStringArray& entries, uint32_t mask);
    void siteDefaultCorrections();
    void setDefaultTables();

    // ---- Profiles and rules ------------------------------------------------------------

    bool initTest(const wxString& name, const wxString& type, void* value, void* companion);
    wxString testRule(const wxString& term, Array<bool_ref>& results, const TestStruct& variable, int mask);
    static wxString getVarFromRightExpr(const wxString& word, TestStruct variable);
    bool includeForTesting(const wxString& line);
    // The pre-filter on the facts worked out for a profile line.
    bool includeForTesting(const ProfileFacts& facts) const;
    ProfileFacts profileFacts(const wxString& line, const wxStringArray& terms) const;
    wxString xmlTest(uint32_t mask, const wxString& siteNameIgnored);
    // Reads one key of a profile line: whole attribute names only, so FEE is never read
    // out of BOUNTY_FEE.
    static wxString getToken(const wxString& line, const wxString& key, const wxString& defaultValue);
    static wxString speedLongToShort(const wxString& speed);
    // Whether the term, white space stripped, begins with the variable's name.
    static bool termNames(const wxString& term, const wxString& name);
    // The whole text against a pattern of "*" (any run) and "?" (any one character).
    static bool wildcardMatches(const wxString& text, const wxString& pattern);

    // ---- Best profile and completed type -----------------------------------------------

    int findBestResult();
    void setGlobalsFromXML(wxString line);
    bool touchupResult(int best);

    // ---- Variables from stored hands ---------------------------------------------------

    wxString loadVariablesFromHHs();
    void calcMinsPerRound();

    // Hand-record operations (Hand is HandHistoryDatabase::hand_info; the definitions and
    // their instantiation are in Src/Tournaments).
    template <class Hand>
    bool loadHandInfo(SmartPointer<Connection> conn, Hand& hand, int handId, bool tourney, wxString& error);
    template <class Hand>
    static bool handGapTest(const Hand& earlier, const Hand& later);
    template <class Hand>
    void calcRebuyAddon(const Hand& hand, const Hand& later, int playerIndex, int64_t& gapMs, bool gap,
                        double& lastChips, bool& suspected, bool& repeated, bool bustedSeenLater);
    template <class Hand>
    void firstHandRules(const Hand& hand);
    template <class Hand>
    void parseRebuyAddon(wxStringArray& lines, const Hand& hand, const Hand& later, int playerIndex, int64_t& gapMs,
                         bool gap, double& lastChips, bool& suspected, bool& repeated, bool bustedSeenLater);

    // ---- Writing the result (Src/Tournaments/TourneyDetectWrite*.cpp) -------------------

    // One player's equity entry of one final-table hand.
    struct td_icm_player_t
    {
        wxString hand_no;
        wxString player_name;
        double adjustment = 0;
        double equity = 0;
    };
    struct td_icm_hand_t
    {
        wxString hand_no;
        Array<td_icm_player_t> players;
    };
    // A special bounty a stored hand reported.
    struct td_special_bounty_t
    {
        wxString player;
        double amount = 0;
    };

    // Writes the result of the run: with best -1 only the table type and the summary
    // amounts. Empty on success, "SQL error" when a batch failed.
    wxString updateDB(int best);
    int getPlayerIDByName(const wxString& name, bool resolveAliases);
    int rebuyStartingChips(int chips);
    bool processRebuyAddon(bool& halved, bool& addonFound, int& rebuyChipCount, bool nested);
    void processBounties();
    void updateRebuyAddonCosts(wxString& batch);
    wxString createPrizeLineForSatty(double seatValue);
    // Places, prizes, satellite seats and bounty values of the players, appended to the batch.
    void writePlacesAndPrizes(int best, int tableTypeIdValue, wxString& batch);
    // The rebuy step and the bounty step of the write, appended to the batch.
    void writeRebuys();
    void writeBounties(wxString& batch);

    void updateDBAmtNetAdjusted();
    template <class Hand>
    void setIntrahandICMPctChange(SmartPointer<Connection> conn, const Hand& hand, int handId);
    bool setAmtWonAdjusted(const wxString& name, double& amount) const;
    wxString setExpectedIcmPctSQL();
    // Moves the tournament's hands to the blind levels named with its table size.
    void adjustHands();
    // A fresh blind-level id from the import writer's counter of the run's database.
    int allocateBlindId();

    // The class-wide texts, for the tests and the tools that keep private profiles.
    static void setRuleTexts(const wxString& ruleText, const wxString& userText);
    static void clearSiteDataCache();

    // ---- Private profiles of the customised rule file (Src/Tournaments/TourneyDetectPrivate.cpp)

    // Appends the "Private" entries with a NAME (rule file first); the list's count.
    static int getPrivateProfiles(Array<wxString>& list, bool fromRuleFile, bool fromCustomised);
    static bool getPrizesPcts(const wxString& entry, Array<double>& numbers);
    static bool getPrizesStrings(const wxString& entry, Array<wxString>& prizes);
    // Adds or replaces the named entry of the section (adding the section when missing)
    // and writes the file; false when the file could not be written (the text is then
    // left as the file holds it).
    static bool updateUserXMLFile(const wxString& section, const wxString& line);
    // Removes every entry of that name; false when none was there or the file could not
    // be written.
    static bool removeNamedLineUserXMLFile(const wxString& section, const wxString& profileName);

    // ---- Quick detection during import (Src/Tournaments/TourneyDetectFast.cpp) --------

    // The answer of one quick detection; an empty key means nothing was found.
    struct td_fast_results_t
    {
        wxString key;
        wxString description;
        wxString line;
        double buyin = 0;
        double fee = 0;
        double bounty_fee = 0;
    };
    // Classifies a tournament from what a parser knows, on one shared detector, without
    // the database; answers are cached (at most 51). 0 when it ran (the results filled
    // when a profile was found, else left as passed), -2 for a tournament id below 1.
    static int executeFast(td_fast_results_t& results, const wxString& tourneyNumber, int tourneyIdValue,
                           int siteIdValue, double buyinValue, double feeValue, double bountyValue, bool rebuy,
                           const wxString& speedCode, int seatsValue, int tablesValue, double chips,
                           const wxString& handText, const wxString& fileName, const wxDateTime& dateValue,
                           const wxString& siteNameValue);
    // The cache key: every input the rules test and the rule file's site section.
    static wxString fastCacheKey(int siteIdValue, double buyinValue, double feeValue, double bountyValue, bool rebuy,
                                 const wxString& speedCode, int seatsValue, int tablesValue, double chips,
                                 const wxString& handText, const wxString& fileName, const wxDateTime& dateValue,
                                 const wxString& ruleSite);
    static void executeFastCacheClear();
    // Empties the caches import fills for tournaments; refused while an import runs.
    static void clearTourneyImportCaches();
    static constexpr size_t FAST_CACHE_LIMIT = 51;
    static std::shared_ptr<TourneyDetect> sm_fastExecuteTD;
    static std::mutex sm_fastExecuteTD_cs;
    static std::map<wxString, td_fast_results_t> sm_fastExecuteCache;
    static std::mutex sm_fastExecuteCache_cs;

    // ---- The detection thread of automatic import (Src/Tournaments/TourneyDetectThread.cpp)

    static void threadStart();
    static void threadStop();
    // Lost when no thread runs.
    static void threadQueue(int siteIdValue, const wxString& tourneyNumber, const wxString& fileName);
    static std::shared_ptr<TourneyDetectThread> sm_thread;
    static std::recursive_mutex sm_thread_cs;

    // ---- Class-wide state --------------------------------------------------------------

    static bool sm_init;
    static std::mutex sm_init_cs;
    static wxString sm_tdXML;
    static wxString sm_tdUserXML;
    static int32_t sm_versionNumber;
    static wxString sm_locale;
    static std::map<wxString, SiteData> sm_siteDataCache;
    static std::recursive_mutex sm_siteDataCache_cs;

    // ---- Variables (the rules test them) -------------------------------------------------

    double buyin = 0;
    double fee = 0;
    double buyin_fee = 0;
    double bounty_fee = 0;
    int32_t entrants = 0;
    int32_t seats = 0;
    double final_table_chips = 0;
    int32_t starting_chips = 0;
    int32_t starting_bb = 0;
    wxString hh_text;
    wxString hh_text_all;
    wxString hh_filename;
    wxDateTime date;
    wxString speed;
    double prize_pool = 0;
    wxString flags;
    Array<TestStruct> tests;

    // ---- Per-run context -------------------------------------------------------------------

    bool confirm = false;
    bool saveType = false;
    bool savePosPrize = false;
    bool replaceType = false;
    wxString tourneyNo;
    int tourneyId = 0;
    wxString siteName;
    int siteId = -1;
    SiteInterface* siteInterface = nullptr;
    SmartPointer<Connection> connection;

    // ---- Options and site settings -------------------------------------------------------

    bool unknownFinishRefundBuyin = false;
    bool unknownFinishIcmAward = false;
    bool netAdjAllPlayers = true;
    bool netAdjActivePlayerDecisions = false;
    int speedTurbo = 5;
    int speedSuperTurbo = 3;
    int speedHyperTurbo = 1;
    int maxChipsSuperTurbo = 5000;
    int maxChipsHyperTurbo = 5000;
    wxString validSeats = "2,3,4,5,6,8,9,10";
    bool clockHands = false;
    std::set<wxString> rebuyIncludesFee;
    wxString retainFlags;
    int historyQuality = 1;
    int synchroBreakMinute = 0;
    int synchroBreakLength = 0;
    wxString handOrder = "date_played";
    bool calcRebuys = true;
    wxString rebuyParse;
    wxString rebuyParsePattern;
    wxString addonParsePattern;

    // ---- Results and bookkeeping ---------------------------------------------------------

    wxString description;
    wxString warnings;
    wxString runRule;
    int handCount = 0;
    int tables = 0;
    int tableSeats = 0;
    double rebuyCost = -1;
    double addonCost = -1;
    double rebuyChips = 0;
    bool rebuyChipsGiven = false;
    int rebuyPeriod = 0;
    bool startingStackGiven = false;
    double timeQuery = 0;
    double timeHands = 0;
    double timeParse = 0;
    double timeNetAdjusted = 0;
    Array<ProfileCandidate> candidates;
    bool structureUncertain = false;
    wxString resultFlags;
    wxStringArray excludeFlags;
    wxString resultSpeed;
    wxString typeFlags;
    int minsPerRound = 0;
    // Setting "DefaultMinsPerRound", read when the detector is made and at every run.
    int defaultMinsPerRound = 10;

    // ---- Gathered from the stored tournament ---------------------------------------------

    bool resultsHaveWinnings = false;
    bool resultsHaveFinishes = false;
    bool resultsHaveSatelliteSeat = false;
    bool winnerKnown = false;
    int maxRebuys = 0;
    int maxAddons = 0;
    bool hasRebuys = false;
    bool hasAddons = false;
    int tableTypeId = 0;
    double rebuyAmount = 0;
    double addonAmount = 0;
    int summaryEntrants = 0;
    int entrantsSeen = 0;
    Array<td_result_row_t> storedResults;
    Array<wxDateTime> handTimes;
    Array<wxDateTime> levelChangeTimes;
    Array<int> levelChangeIndexes;
    int64_t longestHandGap = 0; // milliseconds
    int lastHandId = 0;
    wxString heroName;
    Array<td_player_t> playerRecords;
    int lastHandPlayers = 0;
    int lastHandEliminations = 0;
    bool firstHandEvenStacks = false;
    bool firstHandNoDoubleStack = false;
    bool morePlayersThanFirstTable = false;
    bool playerLeftWithoutGap = false;
    wxString addonHandNumber;
    wxDateTime addonTime;
    // The state of the rebuy and add-on search during one hand pass.
    bool addonSuspected = false;
    bool addonRepeated = false;
    double lastRebuyChips = 0;

    // Written by the places step for the net-adjusted step.
    bool chipsMatch = false;
    Array<td_icm_hand_t> icmHands;
    Array<td_special_bounty_t> specialBounties;
    // Player ids by name as written in the hands, alias-resolved and plain; emptied per run.
    std::map<wxString, int> playerIdsResolved;
    std::map<wxString, int> playerIdsPlain;

    std::unique_ptr<HandState> hands;
    // The day of each date word already read by the rules (making a local date asks the
    // system's time zone every time); invalid for a malformed word.
    std::map<wxString, wxDateTime> dateWords;

    // The index of the named player's record, or -1.
    int findPlayerRecord(const wxString& name) const;
    // The add-on conclusion after the hand pass.
    void concludeAddons(const wxDateTime& firstHandDate);

private:
    void addVariables();
    static void loadClassState();
};
