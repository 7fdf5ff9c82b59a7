#pragma once

#include <memory>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/HandHistory.h"

// The hand-history text of the OnGame network's P5 client: hands between
// "***** History for hand ... *****" and "***** End of hand ... *****", read section by
// section (game info, table, players, the four streets, summary). Hold'em and Omaha (high,
// hi/lo), cash games and tournaments; draw, stud and play-money hands are refused.
//
// Derives virtually from HandHistory so that the OnGame dispatcher can share one base with
// the store-derived parser. One object is driven by one feeder on one thread.
class OnGameHandHistoryP5 : public virtual HandHistory
{
public:
    static constexpr int SITE_ID = 600;

    struct post_record
    {
        wxString player;
        double amount = 0;
    };

    // Quick tournament detection (TourneyDetect::executeFast): the tournament-detection
    // subsystem, which builds on the sites, installs it at start-up. Without one no
    // tournament is detected and the header's buy-in stands. Returns the previous one.
    using QuickDetect = int (*)(TourneyDetect::td_fast_results_t& results, const wxString& tourneyNumber,
                                int tourneyId, int siteId, double buyin, double fee, double bounty, bool rebuy,
                                const wxString& speed, int seats, int tables, double chips, const wxString& handText,
                                const wxString& fileName, const wxDateTime& date, const wxString& siteName);
    static QuickDetect setQuickDetect(QuickDetect detect);

    OnGameHandHistoryP5();
    ~OnGameHandHistoryP5() override;

    bool nextLine(wxString line) override;
    // The text holds "***** History for hand " and " *****".
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The short-handed classes the last cash hand allowed (its start time decides).
    bool treatAsAllows5Max() const { return m_allow5Max; }
    bool treatAsAllows6Max() const { return m_allow6Max; }
    // Whether the last line ended the hand (normally or by an error).
    bool p5HandFinished() const { return m_handFinished; }
    // The cards of the line's last bracket group; empty when any card is not two characters.
    static Array<wxString> extractCards(const wxString& line);
    // "1.5K" is 1500; any other text is read as money.
    static double readAmount(const wxString& text);
    // The seat name (the longest, when several fit) that begins the line followed by a blank.
    static wxString seatedPrefix(const std::vector<wxString>& names, const wxString& line);

protected:
    // Section game info again, without touching the shared base.
    void resetP5();

private:
    void processGameInfo(wxString& line);
    void processTables(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processFlop(wxString& line);
    void processTurn(wxString& line);
    void processRiver(wxString& line);
    void processSummary(wxString& line);
    bool verifyLine(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(const wxString& line, wxString& player, e_action& action, double& amount, bool& allIn);
    void actionLine(wxString& line, int street);
    void endPlayers();
    void giveUp(bool toGameInfo);

    int m_section = 1;
    bool m_doubleOrNothing = false;
    bool m_tourneyEndReported = false;
    double m_potTotal = 0;
    double m_computedRake = 0;
    double m_statedRake = 0;
    double m_buyin = 0;
    double m_fee = 0;
    wxString m_tourneyHeader;
    int m_buttonSeat = -1;
    int m_seatCount = 0;
    bool m_handStarted = false;
    bool m_fastTable = false;
    wxString m_p5HandNumber;
    wxString m_tourneyNumber;
    wxString m_limitText;
    wxString m_gameClass;
    wxString m_gameName;
    wxString m_headerLine;
    std::vector<wxString> m_seatNames;
    std::unique_ptr<std::vector<post_record>> m_blindPosts;
    std::unique_ptr<std::vector<post_record>> m_deadPosts;
    bool m_handFinished = false;
    wxDateTime m_startTime;
};
