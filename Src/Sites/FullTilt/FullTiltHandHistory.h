#pragma once

#include <map>
#include <mutex>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"
#include "Sites/FullTilt/FullTiltOptions.h"

// The text hand histories of the Full Tilt clients (the English client and the French
// client): Hold'em and Omaha, cash games, sit-and-goes and tournaments, fast-fold ("Rush")
// tables, hands dealt twice, and hands whose seat lines the client left out (rebuilt from
// their summary). A line-driven state machine, one state per section of a hand:
// 1 between hands, 2 players, 3 preflop, 4 flop, 5 turn, 6 river, 7 showdown and summary.
//
// Lines beginning "ERROR:" or "WARNING:" (written by the site's feeder) are reported as
// an error or a file warning. One object reads one stream on one thread; the fast-fold
// lists and the table of the latest hand time of each multi-entry entry are shared by the
// whole process, each under its own lock.
class FullTiltHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 300;
    // The French client's titles that write the site's name in domain form.
    static const char* const FRENCH_DOMAIN_GAME_TITLE;
    static const char* const FRENCH_DOMAIN_TOURNAMENT_TITLE;

    FullTiltHandHistory();
    ~FullTiltHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // Stake amounts with "K" and "M" written out ("1.5M" → "1500000", "10K/20K" →
    // "10000/20000").
    static wxString adjustLimit(const wxString& text);
    // A header's date text read with its zone; summer time in the US Eastern rule ("ET",
    // and "WET" texts by the same rule) moves it one hour earlier. Invalid when unreadable.
    static wxDateTime getDate(const wxString& text);
    // The cards of the last bracketed group.
    static Array<wxString> extractCards(const wxString& text);
    // The time of the latest hand read in this process for a multi-entry entry number
    // ("123456E2"); invalid when none was read.
    static wxDateTime finalHandTime(const wxString& entryNumber);
    // Whether the text is read as an account history or tournament report (set by
    // supportsHistory).
    bool accountHistoryMode() const { return m_accountHistoryMode; }

private:
    void processGameInfo(wxString& line);
    void readTournamentTexts(wxString& line, wxString& table, wxString& limit, wxString& tourneyId);
    int readTableSize(const wxString& table, bool tournament, wxString& limit);
    wxString fixRushTableName(const wxString& name) const;
    void checkForRushTable(const wxString& table);
    void checkForRushTableFr(const wxString& table);
    void checkForRushTournament(const wxString& table);

    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processFlop(wxString& line);
    void processTurn(wxString& line);
    void processRiver(wxString& line);
    void processSummary(wxString& line);
    // Board lines of the flop, turn and river (cards wanted: 3, 1, 1).
    void processBoard(wxString& line, int cards);
    bool verifyLine(wxString& line, bool unused);
    void checkNextSection(wxString& line);
    bool parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn);
    void streetAction(wxString& line, int street);
    // A winner or showdown line; seatLine: a summary seat line.
    void readWinner(const wxString& player, wxString body, bool seatLine);
    void endHand();
    void automaticBlinds(int startSeat);
    void startRepair(wxString& line, bool rebuildBlinds);
    void repairLine(const wxString& line);
    // The seated player whose name begins the text and is followed by a blank: the
    // longest such name; empty when none.
    wxString findPlayer(const wxString& text) const;
    bool isSeatLine(const wxString& line) const;

    // ---- Tournament summaries (states 9 and 10) ----
    struct SummaryPlace
    {
        wxString player;
        int place = 0; // 0: still playing
        double prize = 0;
        bool seatWon = false;
        double knockouts = 0;
    };
    void processTnySumInfo(const wxString& line, bool reset);
    void processTnySumBuyin(const wxString& line);
    void processTnySumPlace(const wxString& line);
    // Emits the buffered places: every record whose occurrence of its player is the one
    // asked for (or, in an account history, the first record, removed once sent).
    void processBufferedTournamentSummaryPlaces(int occurrence, bool clearAfter);
    void summaryLimit(const wxString& line, const wxString& game);
    void summaryTableType(const wxString& line);
    void endSummary();
    void emitEntrySummary();
    void emitSummaryWhen();

    int m_state = 1;
    int m_frenchClient = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    int m_blindsPosted = 0;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    int m_buttonSeat = 0;
    int m_playersLeft = 0;
    int m_winnersCounted = 0;
    std::vector<wxString> m_seatNames;
    // Per seat: the seat line said the player sits out.
    std::vector<bool> m_sittingOut;
    wxString m_currencySymbol;
    wxString m_euroSign;
    bool m_runTwiceOpen = false;
    bool m_runTwice = false;
    wxString m_summaryHeader;
    bool m_repairMode = false;
    bool m_repairBlinds = false;
    bool m_repairSummarySeen = false;
    wxString m_repairText;
    wxString m_rebuiltSeats;
    wxString m_rebuiltPosts;
    wxString m_uncalledTo;
    bool m_addsSeen = false;
    wxString m_lastRushCheck;
    bool m_lastRushCheckValid = false;
    bool m_rushTable = false;
    bool m_actionEndSent = false;
    wxString m_game;
    wxString m_gameType;
    wxString m_tableName;
    wxString m_limitText;
    wxString m_tourneyId;
    int m_maxSeats = 0;
    std::map<wxString, double> m_sidePotWon;
    std::vector<wxString> m_deferredSidePotLines;
    bool m_accountHistoryMode = false;

    bool m_oldSummaryLayout = false;
    wxString m_summaryId;
    wxString m_multiEntryBaseId;
    wxString m_summaryTitle;
    wxString m_buyinText;
    wxString m_feeText;
    double m_addonAmount = 0;
    double m_rebuyAmount = 0;
    double m_bountyAmount = 0;
    int m_startingChips = 1500;
    double m_prizePool = 0;
    int m_entryFinishers = 0;
    wxString m_summaryPlayer;
    int m_summaryKnockouts = 0;
    wxString m_startText;
    wxString m_endText;
    int m_tableCount = 0;
    int m_tableSeats = 0;
    wxString m_speedText;
    wxString m_flagsText;
    // Entries of a multi-entry summary still to be sent.
    int m_entryCount = 0;
    // Entry numbers by the time of their last hand, latest first.
    std::vector<int> m_entryOrder;
    std::vector<SummaryPlace> m_bufferedPlaces;

    static std::mutex sm_rush_cs;
    static bool sm_rushInit;
    static Array<wxString> sm_rushTables;
    static Array<wxString> sm_rushTablesFr;
    static Array<wxString> sm_rushTournament;
    static std::vector<FullTiltOptions::RushTournamentTable> sm_rushTournamentTables;
    static std::mutex sm_hashMultiEntryFinalHandTime_cs;
    static std::map<wxString, wxDateTime> sm_hashMultiEntryFinalHandTime;
};
