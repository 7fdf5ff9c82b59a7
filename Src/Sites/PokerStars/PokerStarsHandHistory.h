#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include <wx/datetime.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the PokerStars family of texts: PokerStars hand histories in their
// languages and the look-alike layouts (Full Tilt, Sisal, 9stacks, home games, "Poker
// Hand #" converters), PokerStars tournament summaries, and through the same entry point
// the client's audit files and tournament lists.
//
// A feeder hands the text over line by line (nextLine). A section state (m_state) routes
// each line to the reader of its section:
//   1 header line, 2 Table line, 3 seats, posts and announcements, 4 hole cards and
//   preflop, 5 flop, 6 turn, 7 river, 8 summary, 9 to 11 tournament summary (head,
//   buy-in and counts, places).
// A hand runs 1 -> 2 -> 3 -> 4 -> (5 -> 6 -> 7) -> 8 and ends at the first empty line in
// section 8. Every problem is a parse event (onError, onWarning); afterwards the parser
// waits in section 1 for the next header and passes over the lines in between.
//
// Member names. The line loop, seat, street and summary readers call the per-hand
// state by one set of names (m_state, m_anteText, m_places ...); the detection, header,
// buy-in and action readers by another (section, max_ante, buffered_places ...). Each
// field is stored once; the second name is a reference bound to the same storage, so
// either spelling reads and writes the same value.
//
// A parser object is driven by one thread at a time. The only state shared between
// parser objects is the tournament map sm_tourneyInfos (always under
// sm_tourneyInfos_cs) and the constant tables.
class PokerStarsHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 100;

    // One finishing place (or the re-buys) of a player, kept until it is reported.
    struct buffered_place
    {
        wxString player;
        // The line that gave the place, the ticket or a re-buy; for a satellite seat it
        // holds "wins a " and the prize. Empty for places read from a summary.
        wxString place_text;
        // 0 when the line gives none or the player is still playing.
        int32_t place = 0;
        double winnings = 0.0;
        // The prize is (or includes) a ticket or a seat in another tournament.
        bool prize_flag = false;
        int32_t rebuy_count = 0;
        double rebuy_cost = 0.0;
        int32_t rebuy_chips = 0;
    };

    // What a player collected in the hand, summed by name.
    struct collected_amount
    {
        wxString name;
        double amount = 0.0;
    };

    // What hand parsers learn about a tournament for the summary parsers (possibly on
    // other import threads): its bounty in dollars, buy-in and fee texts.
    struct tourney_info
    {
        double bounty = 0.0;
        wxString buyin;
        wxString fee;
    };

    // The quick tournament-type detection, asked at the end of a tournament hand (and for
    // audit tournaments). The detector belongs to the tournament-detection layer above
    // the sites; it installs itself with setQuickDetect at start-up. Without one nothing
    // is detected. The result names the detected type ("SNG", "FIFTY50", "SATELLITE"
    // ...) and the matched rule text, whose part after ">" lists the payouts separated
    // by ",".
    struct QuickDetectResult
    {
        wxString type;
        wxString rule;
        double buyin = 0.0;
        double fee = 0.0;
        double bounty = 0.0;
    };
    // Arguments in order: result, tournament number, an int (1), site id, buy-in dollars,
    // fee dollars, bounty dollars, re-buy flag, speed text, seats, an int (1), a double
    // (1500), description, a text, hand time, source name. 0 means found.
    using QuickDetect = int (*)(QuickDetectResult& result, const wxString& tourneyNumber, int, int siteId,
                                double buyin, double fee, double bounty, bool rebuy, const wxString& speed,
                                int seats, int, double, const wxString& description, const wxString&,
                                const wxDateTime& handTime, const wxString& source);
    // Installs the detector (null removes it); returns the previous one.
    static QuickDetect setQuickDetect(QuickDetect detect);

    // Site 100, "PokerStars" twice.
    PokerStarsHandHistory();
    PokerStarsHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName);
    ~PokerStarsHandHistory() override;

    // ---- The parser's virtual operations ---------------------------------------------

    // Every line of the file; the answer is always true (results are parse events).
    bool nextLine(wxString line) override;
    // Whether this parser reads the file, from its path and leading text; sets the file's
    // mode (m_fileKind), the summary language and the CAD mark of the file name.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    // Back to the state of a fresh file (section 1).
    void reset() override;
    // The header text to parse and whether the line is a hand header at all; sets the
    // fast-fold mark for fast-fold headers.
    virtual wxString parseHeaderLine(const wxString& line, bool& ok);

    // ---- Class-wide state ------------------------------------------------------------

    // Tournament number -> what hand parsers learnt about it. Touch only under the lock.
    static std::map<wxString, tourney_info> sm_tourneyInfos;
    static std::recursive_mutex sm_tourneyInfos_cs;

    // The audit vocabulary: 27 texts in English, then 27 in Italian.
    static const wxString d_uvor[2][27];
    // "Rs." followed by a no-break space, and the euro sign read in the wrong encoding.
    static const wxString rupee_prefix;
    static const wxString garbled_euro;

    // The field without its double-quote characters.
    static wxString csvFix(const wxString& field);

protected:
    // ---- Line loop and the hand readers -----------------------------------------------

    // A "PokerStars Zoom Hand" header without " CAD)" gets " CAD" before each ") - ".
    wxString possiblyInjectCAD(const wxString& line);
    // Repairs the wrongly decoded euro sign, or (rupee hands) the rupee prefixes.
    wxString fixCurrency(const wxString& line);
    // The text fixCurrency gives: the line itself when there is nothing to repair (no
    // copy is made), else the repaired text, kept in `repaired`.
    const wxString& currencyFixed(const wxString& line, wxString& repaired);

    // Section 1: the header line.
    void processGameInfo(const wxString& line);
    // Section 2: the Table line.
    void processTableInfo(const wxString& line);
    // Section 3: seats, posts, add-ons and announcements up to the hole cards.
    void processPlayers(const wxString& line);
    // Sections 4 to 7.
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    // Any section: a " re-buys " line is counted into the player's place; true when the
    // line was consumed.
    bool processRebuys(const wxString& line);
    // Section 8: show-down lines, the summary block, tournament results and bounties.
    void processSummary(const wxString& line);
    void processSummarySeat(const wxString& line);
    void processSummaryPot(const wxString& line);
    void processProgressiveBounty(const wxString& line);
    void processBounty(const wxString& line);
    void processTournamentResult(const wxString& line);
    // The empty line that closes section 8: tournament end detection, the collected
    // amounts when no seat line named winners, onHandEnd.
    void endOfHand();
    // The per-hand state at a header that begins a hand.
    void resetHandState(const wxString& handNumber);
    // The hand flags of onHandBegin and onActionBegin from the retry count of the hand.
    unsigned long long handFlags(const wxString& handNumber);

    // ---- Readers of tournament summaries, audit files and tournament lists ------------

    void processTnySumInfo(const wxString& line, bool flag);
    void processTnySumBuyin(const wxString& line);
    void processTnySumPlace(const wxString& line);
    void processBufferedTournamentSummaryPlaces();
    void processAuditFile(const wxString& line);
    void processBulkCsvFile(const wxString& line);
    void processBulkHtmFile(const wxString& line);

    // ---- Detection, header, buy-in and action routines ------------------------------

    // The game of a header or summary line: "Holdem", "Omaha Hi" or "Omaha Hi/Lo" into
    // m_gameName, " Hi" or " Hi/Lo" into the suffix for Omaha; false when unknown.
    bool getGameType(wxString text, wxString& suffix);
    // A tournament-summary header; may set the summary language.
    bool tourneyHeader(const wxString& line);
    // The amount is in a real-money currency ("$", €, £, ¥, ₹, "C$").
    bool isRealMoney(const wxString& money);
    // One hour back inside US daylight-saving time (an invalid time stays).
    void adjustForDST(wxDateTime& time);
    // onTnySumTableTypeInfo from the entrant count and the tournament flags.
    void setTableTypeInfo();
    // The money values of buyin and fee equal these.
    bool testBuyinRake(double buyin, double fee);
    // False when the line starts something new (a hand or summary header, "Hand
    // cancelled"); the line has then been handled.
    bool verifyLine(const wxString& line, bool report);
    // Buy-in, fee and bounty of a buy-in word ("$10+$1", "$4.40+$4.40+$1.20", "100 SC",
    // "1000 FPP", a freeroll word) with the separator "+" (headers) or "/" (summaries).
    void setBuyinFee(const wxString& text, const wxString& separator);
    bool extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& rake, wxString& currency,
                              wxString knownCurrency, bool auditMode);
    // Gives buyin and fee the currency symbol of the limit text and reports them.
    void fixBuyinCurrency(const wxString& limit, bool report);
    // A StarsCoin value in US dollars by the exchange rate of the hand's date.
    double convertSCtoCurr(const wxString& symbol, double value);
    // The own player's finishing and bounty lines of a summary's places section.
    bool summarySuffix(const wxString& line);
    // Reports and empties the buffered places (satellite seats all made place 1).
    void flushBufferedTournamentSummaryPlaces();
    bool auditDetectInterface(QuickDetectResult& result, const wxString& description, const wxDateTime& date);

    bool isActionLine(const wxString& line);
    // Player, action kind, amount and all-in flag of an action line; the outputs are
    // written only for the verbs it knows.
    void parseAction(const wxString& line, wxString& player, HandHistory::e_action& kind, double& amount,
                     bool& allIn);
    // An "Uncalled bet " line becomes onUncalledBet; true when it was one.
    bool processUncalled(const wxString& line);
    // The blank-separated items of the line's last bracketed group.
    Array<wxString> extractCards(const wxString& line);
    bool showCards(const wxString& line, const wxString& player, bool mucked);
    // A line of a betting section that is no action: street markers, show-down markers,
    // the summary and the lines that start it.
    void checkNextSection(const wxString& line);
    // 1, 2, 3 for markers starting "*** SECOND ", "*** THIRD ", "*** FOURTH ", else 0.
    int boardIndex(const wxString& line);

    // ---- Tournament summaries, audit files and tournament lists ------------------------
    // Readers in PokerStarsTourneySummary.cpp, PokerStarsAudit.cpp and PokerStarsBulk.cpp.
public:
    // The id of a tournament type description ("No Limit", "Pot Limit", "Limit") in the
    // lookup tables. The lookup layer installs it at start-up (null removes it) and gets
    // the previous one back; without one every type reads 0, "not known".
    using TourneyTypeLookup = int (*)(const wxString& description);
    static TourneyTypeLookup setTourneyTypeLookup(TourneyTypeLookup lookup);
    // The bounty the hand parsers learnt for the tournament, 0 when none (takes the lock).
    static double getBountyFeeFromMap(const wxString& tourneyNumber);

protected:
    static int lookupTourneyType(const wxString& description);
    // The "Total Prize Pool:" and "Buy-In:" lines of a summary.
    void processTnySumPrizePool(const wxString& line);
    void processTnySumBuyinLine(const wxString& line);

    // A rebuy, add-on or knockout bounty of an audit file, kept until the end of input.
    struct audit_entry
    {
        wxString row;
        // For a bounty: the first pending registration row naming the tournament.
        wxString registration;
        wxString number;
        // Rebuys or add-ons bought, or unit bounties won; 0 until counted.
        int count = 0;
        // Paid for rebuys and add-ons (positive), won for a bounty.
        double amount = 0.0;
    };

    // Word n of the audit vocabulary in the file's language.
    const wxString& auditWord(int n) const;
    int auditFind(const wxString& text, const wxString& word);
    bool auditGetTNumDesc(const wxString& row, const wxString& word, wxString& number, wxString& description);
    bool auditUnregister(const wxString& number);
    bool auditGetCurrency(const wxString& row, wxString& code, wxString& symbol);
    void auditGetBuyinCurrency(const wxString& row, wxString& code, wxString& symbol);
    double auditGetMoney(const wxString& row);
    wxDateTime auditGetDate(const wxString& row);
    void auditSetTnySumPlace(const wxString& number);
    // The summary of one tournament row; false when it stopped before reporting anything.
    bool auditRegister(wxString row, const wxString& word, bool deferred);
    void auditAddRebuyOrAddon(const wxString& row);
    void auditAddBounty(const wxString& row);
    // One step of the end-of-input drain; false when nothing was left to report.
    bool auditDrainStep();
    bool auditBountyStep();
    // One data row of a tournament list (first pass: stored; second pass: reported).
    void bulkRow(const wxString& line);
    // onError for a row of an audit file or tournament list. The hand record builder
    // answers an error with reset(), which would drop every row and entry still waiting
    // for the end of the input; they are kept.
    void reportRowError(const wxString& message);

    // The account of the audit file, or the player of the tournament list.
    wxString m_auditPlayer;
    // Field positions of the amount, tournament-money and W-money columns; -1 unknown.
    int m_auditAmountColumn = -1;
    int m_auditTMoneyColumn = -1;
    int m_auditWMoneyColumn = -1;
    // Buy-in plus fee in dollars of the last satellite seat value row.
    double m_satelliteSeatValue = 0.0;
    Array<audit_entry> m_auditBounties;
    // Column titles of a tournament list, in column order.
    Array<wxString> m_bulkColumns;
    // Tournament number of a tournament list -> rows stored for it and the index in
    // m_bulkTourneyNumbers of its first row.
    std::map<wxString, std::pair<int, int>> m_bulkEntries;

    // ---- State ----------------------------------------------------------------------
    // Everything below belongs to the file or hand being read, unless noted.

    int32_t m_state = 1;
    // 0 hand histories and summaries, 1 English audit, 2 Italian audit, 4 tournament list
    // (web page), 5 tournament list (csv).
    int32_t m_fileKind = 0;
    // Start of the hand (UTC wall clock), also the date of exchange rates.
    wxDateTime m_handTime;
    // Re-buys of hands after this cost buy-in plus fee.
    wxDateTime m_rebuyFeeFrom;
    // The US daylight-saving periods of the last years asked about (a file of hands
    // around the new year, or of several tournaments, goes back and forth between two).
    struct DstPeriod
    {
        int year = 0;
        wxDateTime begin;
        wxDateTime end;
    };
    DstPeriod m_dstPeriods[4];
    int m_dstNext = 0;
    wxString m_gameName;
    // "Tournament" or "Cash".
    wxString m_gameClass;
    // The limit text reported with the hand; for tournaments buy-in "+" fee "|" level.
    wxString m_limit;
    // Empty for a cash hand.
    wxString m_tourneyNumber;
    // From the Table line's "-max"; 0 when it has none.
    int m_maxSeats = 0;
    // Pot after rake and rake, from the summary.
    double m_totalPot = 0.0;
    double m_rake = 0.0;
    double m_jackpot = 0.0;
    // Blind posts of the hand (antes not counted) and the blind amounts posted.
    int m_blindPosts = 0;
    double m_bigBlindPosted = 0.0;
    double m_smallBlindPosted = 0.0;
    // Summary seat lines read; the hand ends when they reach m_seatedCount.
    int m_summarySeats = 0;
    bool m_nameHasColon = false;
    // False for a "(RESTRICTED) " header: listeners are told not to import the hand.
    bool m_unrestricted = true;
    // The largest ante posted in the hand, as its amount text.
    wxString m_anteText;
    // The amount of m_anteText as last read, and the text it was read from.
    wxString m_anteAmountText;
    double m_anteAmount = 0.0;
    // A blind or ante post ended " and is all-in".
    bool m_blindAllIn = false;
    // Finishing places recorded in the hand.
    int m_handPlaces = 0;
    // Tournament flag letters gathered from the file ("p" Power Up, "S" sit-and-go, "b"
    // progressive bounty, "B" bounty, "T" steps ...).
    wxString m_tourneyFlags;
    bool m_fastFold = false;
    // The header carries an Indian-rupee mark.
    bool m_rupees = false;
    // The file name contains " - CAD ".
    bool m_injectCAD = false;
    // Language of tournament texts: 0 English, 1 Spanish, 2 Italian.
    int32_t m_tsLanguage = 0;
    bool m_nameHasBracket = false;
    // A capped cash game's cap.
    double m_cap = 0.0;
    wxString m_prevLine;
    wxString m_handNumber;
    // The hand for which an unexpected end was last reported (once per hand).
    wxString m_endErrorHand;
    // The current hand came with one blank before each of its lines (the client's
    // fast-fold archives write them so): the blank is taken off every line of the hand.
    bool m_indentedHand = false;
    // Tournament buy-in and fee texts ("$10", "SC100", "$0"), bounty in dollars.
    wxString m_buyin;
    wxString m_fee;
    double m_bounty = 0.0;
    // The header, later followed by a line end and the Table line.
    wxString m_headerLine;
    int m_seatedCount = 0;
    // Name seated at seat N at index N - 1.
    Array<wxString> m_seatNames;
    Array<buffered_place> m_places;
    Array<collected_amount> m_collected;
    // Tournaments already given to the quick detection by this parser.
    std::map<wxString, bool> m_detectedTourneys;
    // Player -> posted a dead blind; players seen all-in are added with false.
    std::map<wxString, bool> m_deadBlinds;
    bool m_deadBlindAllIn = false;
    // The hand had a first and a second show-down.
    bool m_multiShowdown = false;
    // A summary seat line reported the winners.
    bool m_winnersReported = false;
    // Progressive bounty won in the hand.
    double m_bountyWon = 0.0;
    // The table shows anonymous names.
    bool m_stealth = false;
    wxString m_euroSymbol;
    wxString m_poundSymbol;
    wxString m_rupeeSymbol;
    wxString m_yuanSymbol;
    wxString m_playMoneyMark = "P";
    wxString m_canadianMark = "C$";

    // Tournament summaries.
    wxString m_tsStartText;
    wxString m_tsFinishText;
    double m_tsPrizePool = 0.0;
    double m_tsPrizeLeft = 0.0;
    double m_tsBuyinDollars = 0.0;
    double m_tsFeeDollars = 0.0;
    int32_t m_tsPlayers = 0;
    // Index in m_places of the own player's record; -1 when none.
    int32_t m_tsHeroPlace = -1;

    // Audit files and tournament lists.
    WX_DECLARE_STRING_HASH_MAP(wxString, AliasMap);
    AliasMap m_auditAliases;
    Array<wxString> m_pendingRows;
    Array<wxString> m_bulkTourneyNumbers;
    Array<wxString> m_finishedTourneys;
    Array<wxString> m_finishRecords;
    Array<audit_entry> m_auditRebuys;
    Array<audit_entry> m_auditAddons;
    bool m_dayFirstDates = false;
    bool m_bulkSng = false;
    bool m_bulkFirstPass = false;

    static const wxString (&m_auditWords)[2][27];

    // ---- The same fields under the names of the detection, header, buy-in and action
    // routines ------------------------------------------------------------------------

    int32_t& section = m_state;
    int32_t& file_kind = m_fileKind;
    wxDateTime& hand_time = m_handTime;
    wxString& game = m_gameName;
    wxString& limit_text = m_limit;
    wxString& tourney_number = m_tourneyNumber;
    bool& name_has_colon = m_nameHasColon;
    wxString& max_ante = m_anteText;
    bool& forced_post_allin = m_blindAllIn;
    wxString& tourney_flags = m_tourneyFlags;
    bool& fast_fold = m_fastFold;
    bool& cad_in_file_name = m_injectCAD;
    int32_t& language = m_tsLanguage;
    AliasMap& audit_aliases = m_auditAliases;
    bool& name_has_bracket = m_nameHasBracket;
    int32_t& hero_place_index = m_tsHeroPlace;
    wxString& hand_number = m_handNumber;
    wxString& cut_hand_number = m_endErrorHand;
    Array<wxString>& work_lines = m_pendingRows;
    bool& audit_day_first = m_dayFirstDates;
    bool& list_sit_and_go = m_bulkSng;
    Array<wxString>& list_rows = m_bulkTourneyNumbers;
    bool& list_first_pass = m_bulkFirstPass;
    wxString& buyin = m_buyin;
    wxString& fee = m_fee;
    double& buyin_dollars = m_tsBuyinDollars;
    double& fee_dollars = m_tsFeeDollars;
    int32_t& entrants = m_tsPlayers;
    Array<wxString>& seat_names = m_seatNames;
    Array<buffered_place>& buffered_places = m_places;
    Array<collected_amount>& summary_winners = m_collected;
    std::map<wxString, bool>& dead_blind_posters = m_deadBlinds;
    bool& dead_blind_allin = m_deadBlindAllIn;
    bool& run_it_twice_showdown = m_multiShowdown;
    double& bounty_dollars = m_bounty;
    wxString& euro_sign = m_euroSymbol;
    wxString& pound_sign = m_poundSymbol;
    wxString& rupee_sign = m_rupeeSymbol;
    wxString& yuan_sign = m_yuanSymbol;
    wxString& play_money_sign = m_playMoneyMark;
    wxString& cad_sign = m_canadianMark;
};

// The right-trimmed text after `key` in the first `delimiter`-separated field of `text`
// that contains it (a backslash escapes the delimiter); empty when no field does.
wxString getDelimitedTokens(const wxString& text, const wxString& key, wxChar delimiter);
// Not empty and worth exactly 0.
bool isZeroAmount(const wxString& money);
// Either text is empty, or both carry the same currency symbol.
bool isSameCurrency(const wxString& limit1, const wxString& limit2);
// "," and "." exchanged.
wxString swapDecimalSeparators(const wxString& number);
