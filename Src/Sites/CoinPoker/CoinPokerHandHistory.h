#pragma once

#include <map>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// CoinPoker's own hand-history text, one line at a time.
//
// A hand is: a header holding "Hand #" (rewritten to "CoinPoker Hand #" when the line does
// not begin with "CoinPoker"), a line beginning "Table" with the table name in apostrophes,
// its size ("6-max") and the button ("Seat #3"), the seat lines and forced bets, "*** HOLE
// CARDS ***", the streets, "*** SUMMARY ***" with the pot, rake and seat results, and an
// empty line. Beside the text the parser keeps a ledger of what each player put in, so that
// raises to a total, uncalled bets and capped winnings come out right.
//
// `HandHistory` is a virtual base: the format dispatcher (CoinPokerDispatchHandHistory)
// shares one base between this reader and the app-club reader, so every `reset` below is
// the virtual one and resets the dispatcher as a whole.
//
// A header met before the hand in progress has reached its empty line ends that hand (in
// the summary as the empty line would; earlier as an unexpected end) and starts the new one,
// so a file whose hands are not separated loses nothing.
//
// Never throws; bad lines are reported through onError / onWarning / onFileWarning and the
// hand is dropped. One thread at a time per parser.
class CoinPokerHandHistory : public virtual HandHistory
{
public:
    static constexpr int SITE_ID = 5600;

    enum State
    {
        GameInfo = 1,
        Players = 2,
        Preflop = 3,
        Flop = 4,
        Turn = 5,
        River = 6,
        Summary = 7,
        Cancelled = 8
    };

    struct player_record
    {
        int seat = 0;
        wxString name;
        bool allIn = false;
        bool contesting = true;
        double bet = 0;
        double stack = 0;
        bool straddled = false;
        bool postedDead = false;
    };

    CoinPokerHandHistory();
    ~CoinPokerHandHistory() override;

    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    bool nextLine(wxString line) override;
    void reset() override;

    // The six tournament names that mark a CoinPoker text without other marks.
    static const std::vector<wxString>& tournamentNames();

    // State read by tests.
    int state() const { return m_state; }
    const wxString& limitText() const { return m_limitText; }
    const wxString& speed() const { return m_speed; }
    double currentBet() const { return m_currentBet; }
    // The ledger's bet of a seated player; 0 for anybody else.
    double ledgerBet(const wxString& name) const;

protected:
    // The per-parser state that `reset` clears, without the shared base.
    void clearCoinState();

private:
    // ---- Header, table and seats --------------------------------------------------------
    void processGameInfo(wxString& line);
    void clearHandState();
    bool processHandTypeCoin(const wxString& lower);
    bool fetchHandNo(const wxString& lower);
    bool fetchGameType(const wxString& lower);
    bool parseLimit(const wxString& lower);
    bool parseDate(const wxString& lower);
    static wxString removeTrailingZeros(const wxString& text);
    void processTableInfoCoin(const wxString& line);
    void processPlayersCoin(const wxString& line);
    void processPlayerInfo(const wxString& line);
    void processBlindAction(const wxString& line);
    void processAnteAction(const wxString& line);
    void processStraddleAction(const wxString& line);
    void startAction();
    static bool isCancelled(const wxString& line);
    static bool isSummary(const wxString& line);
    // A header met inside a hand.
    static bool isHandHeader(const wxString& line);
    // The hand in progress ends at a header met before its empty line.
    void endHandAtHeader();
    void endHand();

    // ---- Streets, ledger and results ----------------------------------------------------
    void processPreflopCoin(const wxString& line);
    void processStreetCoin(const wxString& line);
    void processRiverCoin(const wxString& line);
    void processSummaryCoin(const wxString& line);
    bool isActionLine(const wxString& line);
    bool parseActionCoin(const wxString& line, wxString& name, e_action& kind, double& amount, bool& allIn);
    double raiseAmount(const wxString& line, player_record& raiser);
    static Array<wxString> extractCards(const wxString& line);
    void processUncalledCoin(const wxString& line);
    player_record& maxBetPlayer();
    void moveToSummaryState(const wxString& line);
    void fetchPotRake(const wxString& line);
    bool fetchResult(const wxString& line);
    void fetchPlayerCards(const wxString& line);
    void addPlayerWin(const wxString& name, double amount);
    void reportWinnings(const wxString& name);
    // A further board in the summary: false (with its error) when the cards do not count.
    bool furtherBoard(const wxString& line, int cards, const char* street);

    player_record& getPlayer(const wxString& name);
    void increasePlayerBet(const wxString& name, double amount);
    bool isPreflop() const { return m_state == Preflop; }

    int m_state = GameInfo;
    wxString m_gameName;
    wxString m_limitText;
    wxString m_handNumber;
    wxString m_tournamentNumber;
    wxString m_tableKind;
    wxString m_tableName;
    int m_maxSeats = 0;
    int m_buttonSeat = 0;
    wxDateTime m_handDate;
    unsigned long long m_handFlags = 0;
    bool m_handOpen = false;
    wxString m_speed = "N";
    wxString m_currency = "USD";
    wxString m_tugrikSign;
    double m_totalPot = 0;
    double m_rake = 0;
    double m_bigBlind = 0;
    double m_smallBlind = 0;
    double m_straddleAmount = 0;
    double m_deadAmount = 0;
    double m_anteAmount = 0;
    double m_currentBet = 0;
    bool m_deadWithBig = false;
    bool m_noBlindYet = true;
    bool m_noActionSinceBlind = true;
    bool m_sidePot = false;
    bool m_bigBlindAllIn = false;
    bool m_smallBlindAllIn = false;
    wxString m_bigBlindName;
    wxString m_smallBlindName;
    int m_bigBlindCount = 0;
    bool m_actionEnded = false;
    int m_boardIndex = 0;
    std::vector<player_record> m_players;
    // Per player in order of first appearance: (board, amount) in order of first appearance.
    std::vector<std::pair<wxString, std::vector<std::pair<int, double>>>> m_winnings;
    player_record m_scratch;
};
