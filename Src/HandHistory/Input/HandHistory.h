#pragma once

#include <map>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"

// The base of every hand-history parser.
//
// A feeder hands the parser its text one line at a time (nextLine); the parser
// recognises hands and tournament summaries and reports each as a sequence of parse
// events. Every event is a public member function that records a little state here and
// then emits a signal of its own, synchronously, on the calling thread. Listeners (the
// hand record builder, tests) connect to the public signals.
//
// Order in which a hand is reported and listeners expect it: onHandBegin, onHandInfo,
// one onPlayerInfo per seat, onSeatButton, the posts, onActionBegin, onDownCards, the
// preflop actions, per street its board event and its actions, onActionEnd,
// onUncalledBet, onShowdown, onWinner, onPayout, onHandEnd; onLine for the hand's lines
// in between; onError or onWarning at any point. A summary runs onTnySumBegin, the other
// summary events in any order, onTnySumEnd.
//
// The base also keeps what all parsers share: the site identity, the file name, a queue
// of lines handed back for reading again, the boards and hole cards of the current hand,
// the retry count of a hand met again, and the treat-as state that classes a table of
// unknown size as heads-up, 5-max or 6-max from the players seen at it.
//
// A parser is driven by one thread at a time and has no lock of its own; the treat-as
// cache behind getTreatAs is shared by all parsers and guarded.
class HandHistory
{
public:
    // Action kinds of the action events.
    enum e_action
    {
        e_none = 0,
        e_fold = 1,
        e_check = 2,
        e_call = 3,
        e_bet = 4,
        e_raise = 5,
        e_allin = 6, // all-in for the amount; the listener decides which kind it is
        e_straddle = 7,
        e_prev = 8 // amends the player's previous action
    };

    // The word written for the kind in the normalised hand text: "none", "fold", "check",
    // "call", "bet", "raise", "allin", "straddle", "prev"; "unknown" for any other value.
    static wxString getActionWord(int kind);

    HandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName);
    virtual ~HandHistory();
    HandHistory(const HandHistory&) = delete;
    HandHistory& operator=(const HandHistory&) = delete;

    // ---- What every parser provides or may change ---------------------------------------

    // One line of input. The feeders ignore the answer.
    virtual bool nextLine(wxString line) = 0;
    // Whether this parser reads the file (asked before feeding).
    virtual bool supportsHistory(const wxString& fileName, const wxString& text) = 0;
    // Empties the line queue. Parsers return their state machine to its start and call
    // this. The hand record builder calls it when it receives onError.
    virtual void reset();
    // Whether the feeders remove trailing white space from each line: true.
    virtual bool trimLines();
    // The largest rake the hand record builder accepts, as a fraction of the pot without
    // the rake; 0 means no limit.
    virtual float maxRakeRatio();

    // ---- Parse events ---------------------------------------------------------------------

    // Hand start: sets the hand number and time (a new number clears the retry count),
    // emits, then forgets the boards and hole cards of the previous hand.
    void onHandBegin(const wxString& handNumber, const wxDateTime& startTime, unsigned long long flags);
    void onHandNumber(const wxString& handNumber);
    // Stores the table and game; the limit goes out twice (as sent and as given). Resets
    // the player count and highest seat.
    void onHandInfo(const wxString& game, const wxString& tableType, const wxString& tableName,
                    const wxString& limit, const wxString& tourneyNumber, int seats);
    // A limit learnt after onHandInfo; re-sends the hand information.
    void onHandLimit(const wxString& limit);
    void onSeatButton(int seat);
    void onPlayerInfo(int seat, wxString name, double chips, double amount2, bool anonymous,
                      const wxString& displayName, double bounty);
    void onTableHandle(unsigned int handle);
    // The handle as hexadecimal text; nothing is sent for 0 or an unreadable text.
    void onTableHandle(const wxString& text);
    // The posts are over: applies the treat-as rule to tables of unknown size, then emits.
    void onActionBegin(unsigned long long flags);
    void onSetFlags(unsigned long long flags);
    void onSetAnon(bool anonymous);
    void onPlayerDeanon(const wxString& anonymousName, const wxString& actualName);
    void onBountySpecial(const wxString& player, const wxString& text, double amount);
    void onBlindPostSmall(const wxString& player, double amount, double smallBlind);
    void onBlindPostBig(const wxString& player, double amount, double bigBlind);
    void onBlindPostDead(const wxString& player, double amount);
    void onStraddle(const wxString& player, double amount);
    void onPayout(const wxString& player, double amount, double fee);
    void onJackpotContrib(const wxString& player, double amount);
    void onAntePost(const wxString& player, double amount);
    void onStartingPot(double amount);
    // Keeps a private copy of the cards as the player's hole cards.
    void onDownCards(const wxString& player, const Array<wxString>& cards, bool hero);
    void onPreflopAction(wxString player, e_action kind, double amount, bool allIn, unsigned long long actionFlags);
    // Board 0 or less is the main board; 1 and up are the further boards of a hand dealt
    // more than once.
    void onFlop(wxString card1, wxString card2, wxString card3, int board);
    void onFlopAction(wxString player, e_action kind, double amount, bool allIn, unsigned long long actionFlags);
    // A turn or river for a further board that does not exist is logged and not sent.
    void onTurn(wxString card, int board);
    void onTurnAction(wxString player, e_action kind, double amount, bool allIn, unsigned long long actionFlags);
    void onRiver(wxString card, int board);
    void onRiverAction(const wxString& player, e_action kind, double amount, bool allIn,
                       unsigned long long actionFlags);
    void onUncalledBet(wxString player, double amount, bool flag);
    void onSetCap(double cap);
    void onActionEnd();
    // Cards of a count that does not fit the game (2 for Hold'em, 4 otherwise) are
    // dropped silently; an empty list goes through.
    void onShowdown(const wxString& player, const Array<wxString>& cards, bool mucked);
    void onWinner(wxString player, double amount, bool flag1, bool flag2, int pot);
    // Counts the hand as finished once more (retry count), emits, forgets the number.
    void onHandEnd(double pot, double rake, bool flag, double jackpot);
    // The current hand or summary cannot be imported. " (Hand #n)" is added when a hand
    // is being read and the message does not name it.
    void onError(const wxString& message);
    void onWarning(const wxString& message, bool notHandBound);
    // Warnings about the whole file ("{FILE}" and "{FILENONCRIT}" prefixes).
    void onFileWarning(const wxString& message);
    void onFileWarningNonCritical(const wxString& message);
    // Every non-blank line read, after the parser dealt with it: `inHand` when it belonged
    // to a hand or summary (or began or ended one), `messagesBefore` messageCount() before
    // it was read. The first line of a stretch that belongs to nothing and drew no message
    // goes out as a warning naming it (the feeder's position adds its line number): a
    // damaged header must not make its hand vanish without a word. A hand's stretch ends at
    // a blank line; a stretch that drew a message (a refused header, whose summary may go
    // on after single blank lines) or was reported ends at two blank lines in a row, so
    // each is reported once.
    void onLineRead(const wxString& line, uint64_t messagesBefore, bool inHand);
    void onBlankLine();
    // Errors and warnings sent so far.
    uint64_t messageCount() const { return m_messageCount; }
    // An informational note: written to the log only.
    void onInfo(const wxString& message);
    void onReplayerMessage(const wxString& message);
    void onLine(const wxString& line);
    void onTnySumBegin(const wxString& tourneyNumber, bool b1, bool b2, bool b3, bool b4, bool b5);
    void onTnySumBuyin(const wxString& buyin, const wxString& fee, bool forceUpdate);
    void onTnySumBounty(double amount);
    void onTnySumBountyValue(double amount);
    void onTnySumRebuy(double amount);
    void onTnySumAddon(double amount);
    void onTnySumTableType(int tableTypeId);
    void onTnySumTourneyType(int tourneyTypeId, const wxString& game);
    void onTnySumTableTypeInfo(int tables, int seats, const wxString& speed, const wxString& flags);
    void onTnySumWhen(const wxDateTime& start, const wxDateTime& end);
    // The bounty count travels as a double.
    void onTnySumPlace(const wxString& player, int place, double winnings, bool satellite, int bounties, bool flag);
    void onTnySumAddons(const wxString& player, int count, double amount, int value);
    void onTnySumRebuys(const wxString& player, int count, double amount, double value, bool flag);
    void onTnySumBounties(const wxString& player, double amount, bool flag);
    void onTnySumPlayerCount(int count);
    void onTnySumPrizePool(double amount);
    void onTnySumForceUpdate(bool force);
    void onTnySumEnd();
    void onTnyEndAtXPlayers(int players);
    // The parser learnt the site from the text (readers that serve several sites).
    void setSiteInfo(int siteId, const wxString& siteName, const wxString& siteDisplayName);
    void shouldImport(bool import);
    void ignoreInHud(bool ignore);
    void ignoreSeatInSession(bool ignore);
    // The current hand must be read again later; with count true it counts as finished
    // once more.
    void onForceRetry(bool count);
    void onReset();

    // ---- Line queue -------------------------------------------------------------------------

    // With direct true only the push-line signal goes out (the hand record builder answers
    // with pushLine(line, front, false)). Otherwise the line is queued, ended by "\n" (an
    // empty line as "\n\n"), before the queued text when front is true, after it otherwise.
    void pushLine(wxString line, bool front, bool direct);
    // The next queued line: "\n" for a queued empty line, an empty text when nothing is
    // queued.
    wxString popLine();
    bool hasLine() const;

    // ---- File, retries and treat-as -------------------------------------------------------

    // Keeps the file's name without its folder; only the first call counts.
    void setFileName(const wxString& path);
    // Passes the path to the site interface of this parser's site, when there is one.
    void initFile(const wxString& path);

    // The retry count when the number is that of the hand last finished, else 0.
    int onRetry(const wxString& handNumber);
    int onRetry();
    void onResetRetry();

    // Treat-as choices of a parser: cash and tournament tables, and whether the highest
    // seat number takes part. treatAsDefault lets the import setting and the site decide.
    void treatAs(bool cash, bool tournament, bool useSeats);
    void treatAsDefault();
    void treatAsAllowHU(bool allow);
    void treatAsAllowSH(bool allow5Max, bool allow6Max);

    // The class suffix of a hand at a table whose size is not stated: " (2 max)",
    // " (5 max)", " (6 max)" or empty. A table keeps the class of its most crowded hand
    // seen during one stretch of play; a gap of an hour or more starts a new stretch.
    // Safe on any thread.
    static wxString getTreatAs(int siteId, const wxString& tableName, int players, int maxSeat,
                               const wxDateTime& handTime, bool allowHeadsUp, bool allow5Max, bool allow6Max);
    // Forgets every table of the treat-as cache (another database became the active one).
    static void databaseChange();

    // A chip or money amount as a site writes it, made a plain decimal number text. Flags:
    // 8 moves a currency sign written after the number to the front, 2 removes blanks and
    // no-break spaces, 4 resolves thousands separators and decimal commas.
    static wxString fixChips(const wxString& amount, unsigned int flags);

    // The made-hand description of the player's known hole cards on the finished main
    // board; empty before the river or without known cards.
    wxString getHandDesc(const wxString& player);

    // The stable name of a player at an anonymous table: "P<seat>-<digest of name-seat>".
    static wxString generateAnonymousPlayerName(int seat, const wxString& name);

    // Whether the automatic import is doing anything but standing still. The import
    // layer installs the query at start-up; without one the answer is false.
    static bool isAutoImportRunning();
    using AutoImportQuery = bool (*)();
    static AutoImportQuery setAutoImportQuery(AutoImportQuery query);

    // ---- State read by parsers and tests -------------------------------------------------

    int getSiteId() const { return m_siteId; }
    const wxString& getSiteName() const { return m_siteName; }
    const wxString& getSiteDisplayName() const { return m_siteDisplayName; }
    const wxString& getFileName() const { return m_fileName; }
    const wxString& getHandNumber() const { return m_handNumber; }
    const wxString& getLimit() const { return m_limit; }
    int getPlayerCount() const { return m_playerCount; }
    int getMaxSeat() const { return m_maxSeat; }

    // ---- Signals, in the order of the events ----------------------------------------------
    // The hand-information signal: game, table type, table name, limit as sent, limit as
    // given, tournament number, seats.

    Signal_3<const wxString&, const wxDateTime&, unsigned long long> signalHandBegin;
    Signal_1<const wxString&> signalHandNumber;
    Signal_7<const wxString&, const wxString&, const wxString&, const wxString&, const wxString&, const wxString&, int>
        signalHandInfo;
    Signal_1<int> signalSeatButton;
    Signal_7<int, wxString, double, double, bool, const wxString&, double> signalPlayerInfo;
    Signal_1<unsigned int> signalTableHandle;
    // No base operation: a parser that knows the client skin emits it directly.
    Signal_1<const wxString&> signalTableSkin;
    Signal_1<unsigned long long> signalActionBegin;
    Signal_1<unsigned long long> signalSetFlags;
    Signal_1<bool> signalSetAnon;
    Signal_2<const wxString&, const wxString&> signalPlayerDeanon;
    Signal_3<const wxString&, const wxString&, double> signalBountySpecial;
    Signal_3<const wxString&, double, double> signalBlindPostSmall;
    Signal_3<const wxString&, double, double> signalBlindPostBig;
    Signal_2<const wxString&, double> signalBlindPostDead;
    Signal_2<const wxString&, double> signalStraddle;
    Signal_3<const wxString&, double, double> signalPayout;
    Signal_2<const wxString&, double> signalJackpotContrib;
    Signal_2<const wxString&, double> signalAntePost;
    Signal_1<double> signalStartingPot;
    Signal_3<const wxString&, const Array<wxString>&, bool> signalDownCards;
    Signal_5<wxString, e_action, double, bool, unsigned long long> signalPreflopAction;
    Signal_4<wxString, wxString, wxString, int> signalFlop;
    Signal_5<wxString, e_action, double, bool, unsigned long long> signalFlopAction;
    Signal_2<wxString, int> signalTurn;
    Signal_5<wxString, e_action, double, bool, unsigned long long> signalTurnAction;
    Signal_2<wxString, int> signalRiver;
    Signal_5<const wxString&, e_action, double, bool, unsigned long long> signalRiverAction;
    Signal_3<wxString, double, bool> signalUncalledBet;
    Signal_1<double> signalSetCap;
    Signal_0 signalActionEnd;
    Signal_3<const wxString&, const Array<wxString>&, bool> signalShowdown;
    Signal_5<wxString, double, bool, bool, int> signalWinner;
    Signal_4<double, double, bool, double> signalHandEnd;
    Signal_1<const wxString&> signalError;
    Signal_2<const wxString&, bool> signalWarning;
    Signal_1<const wxString&> signalReplayerMessage;
    Signal_1<const wxString&> signalLine;
    Signal_2<const wxString&, bool> signalPushLine;
    Signal_6<const wxString&, bool, bool, bool, bool, bool> signalTnySumBegin;
    Signal_3<const wxString&, const wxString&, bool> signalTnySumBuyin;
    Signal_1<double> signalTnySumBounty;
    Signal_1<double> signalTnySumBountyValue;
    Signal_1<double> signalTnySumRebuy;
    Signal_1<double> signalTnySumAddon;
    Signal_1<int> signalTnySumTableType;
    Signal_2<int, const wxString&> signalTnySumTourneyType;
    Signal_4<int, int, const wxString&, const wxString&> signalTnySumTableTypeInfo;
    Signal_2<const wxDateTime&, const wxDateTime&> signalTnySumWhen;
    Signal_6<const wxString&, int, double, bool, double, bool> signalTnySumPlace;
    Signal_4<const wxString&, int, double, int> signalTnySumAddons;
    Signal_5<const wxString&, int, double, double, bool> signalTnySumRebuys;
    Signal_3<const wxString&, double, bool> signalTnySumBounties;
    Signal_1<int> signalTnySumPlayerCount;
    Signal_1<double> signalTnySumPrizePool;
    Signal_1<bool> signalTnySumForceUpdate;
    Signal_0 signalTnySumEnd;
    Signal_1<int> signalTnyEndAtXPlayers;
    Signal_1<int> signalSiteInfoChange;
    Signal_1<bool> signalShouldImport;
    Signal_1<bool> signalIgnoreInHud;
    Signal_1<bool> signalIgnoreSeatInSession;
    Signal_0 signalForceRetry;
    Signal_0 signalReset;

protected:
    // Treat-as may class a table as heads-up, 6-max, 5-max.
    bool m_allowHeadsUp = true;
    bool m_allow6Max = true;
    bool m_allow5Max = false;
    // Table name of the current hand; key of the treat-as cache.
    wxString m_tableName;
    // Name of the file being read, without its folder.
    wxString m_fileName;
    int m_siteId;
    wxString m_siteName;
    wxString m_siteDisplayName;
    // Lines handed back for reading again, each ended by "\n".
    wxString m_lines;
    // -1: not yet decided for this parser; otherwise 2 = cash tables, 4 = tournament tables.
    int m_treatAsMode = -1;
    bool m_treatAsUseSeats = true;
    // onPlayerInfo events since the last onHandInfo, and their highest seat.
    int m_playerCount = 0;
    int m_maxSeat = 0;
    wxString m_handNumber;
    wxString m_game;
    wxString m_tableType;
    // The limit as sent to listeners (may carry a treat-as suffix) and as the parser gave it.
    wxString m_limit;
    wxString m_limitAsGiven;
    wxString m_tourneyNumber;
    // The last finished (or force-retried) hand and how often in a row it was finished.
    wxString m_lastHandNumber;
    int m_retryCount = 0;
    wxDateTime m_handTime;
    // Table size given by onHandInfo; 0 = unknown.
    int m_seats = 0;
    // The main board, the further boards (element 0 is board 1), the known hole cards.
    Array<wxString> m_board;
    Array<Array<wxString>> m_extraBoards;
    std::map<wxString, Array<wxString>> m_downCards;

private:
    uint64_t m_messageCount = 0;
    // What the current stretch of lines is: nothing yet, a hand's, one that drew a message
    // or was reported; and the blank lines in a row before the current line.
    enum class Stretch
    {
        Open,
        Hand,
        Reported
    };
    Stretch m_stretch = Stretch::Open;
    int m_blankLines = 0;

    void emitHandInfo();
    // The treat-as mode from the import setting and the site, once per parser.
    void decideTreatAs();
    // Appends the card to further board `board`, creating it from the first `keep` main
    // board cards when it is the next one; false (logged) when it does not exist.
    bool addToExtraBoard(const wxString& card, int board, int keep, const char* street);
};
