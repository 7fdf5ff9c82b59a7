#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The text the OnGame feeder writes from the client's store (and older OnGame text files
// of the same shape): hands that begin with a game line ("Texas Hold'em $0.10-$0.20 NL
// (real money), hand #..."), and tournament summaries that begin with
// "OnGame Tournament Summary". Posts are classified only when the preflop starts, and a
// hand whose dealer comes after its actions is held back until the "Dealer:" line arrives.
//
// Derives virtually from HandHistory so that the OnGame dispatcher can share one base with
// the P5 parser. One object is driven by one feeder on one thread.
class OnGameHandHistorySqlite : public virtual HandHistory
{
public:
    static constexpr int SITE_ID = 600;

    struct blind_record
    {
        wxString name;
        double amount = 0;
        wxString kind; // "SB", "BB" or "DB"
    };

    OnGameHandHistorySqlite();
    ~OnGameHandHistorySqlite() override;

    bool nextLine(wxString line) override;
    // "OnGame Tournament Summary" in the text, or "-$" with ", hand #" or ", round #".
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // Whether the last line ended (or gave up) a record.
    bool recordFinished() const { return m_recordFinished; }
    int sqliteState() const { return m_state; }
    // The cards in the last bracket of the text; empty when none or malformed.
    static Array<wxString> extractCards(const wxString& text);

protected:
    void resetSqlite() { m_state = 1; }

private:
    void processGameInfo(wxString& line);
    void processTables(wxString& line);
    void processPlayers(wxString& line);
    void processStreet(wxString& line, int street);
    void processShowdown(wxString& line);
    void processSummary(wxString& line);
    void processTnySumInfo(wxString& line);
    void processTnySumPlace(wxString& line);
    bool verifyLine(wxString& line);
    bool parseAction(const wxString& item, wxString& name, e_action& action, double& amount, bool& allIn,
                     unsigned long long& flags);
    void flushBlindBuffer();
    void readPosts(wxString& line);
    void startPreflop(wxString& line);
    bool isRetry() const;
    // The longest seat name that begins the text followed by the separator; empty for none.
    wxString seatedPrefix(const wxString& text, const wxString& separator) const;
    int seatOf(const wxString& name) const;
    void showdownLine(const wxString& line);

    int m_state = 1;
    wxString m_handNumber;
    wxString m_gameName;
    wxString m_gameType;
    wxString m_limitText;
    wxString m_tourneyNumber;
    wxString m_gameLine;
    wxDateTime m_startTime;
    wxString m_limitSuffix;
    std::vector<blind_record> m_blindBuffer;
    bool m_blindsFlushed = false;
    bool m_spacedHoleCards = false;
    bool m_lateStreetLines = false;
    wxString m_flopLine;
    wxString m_turnLine;
    wxString m_riverLine;
    wxString m_lastActionText;
    double m_currentBet = 0;
    double m_potTotal = 0;
    double m_rakeTotal = 0;
    int m_blindPostIndex = 0;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    int m_buttonIndex = 0;
    int m_seatCount = 0;
    int m_postCount = 0;
    int m_winnerCount = 0;
    std::vector<wxString> m_seatNames;
    std::vector<bool> m_winnerSeats;
    int m_betsThisStreet = 0;
    bool m_bufferingForDealer = false;
    wxString m_dealerBuffer;
    bool m_suppressLine = false;
    wxString m_currentHandNumber;
    wxString m_lastFinishedHandNumber;
    wxString m_summaryGame;
    wxString m_summaryStarted;
    wxString m_summaryBuyin;
    bool m_recordFinished = false;
    wxString m_pendingActions;
    bool m_startMoneyForm = false;
    double m_repeatedPostAmount = 0;
};
