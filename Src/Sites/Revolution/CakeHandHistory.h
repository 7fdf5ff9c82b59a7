#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand histories of the Revolution poker network (site id 1200): the client's text
// hand files and its tournament list saved as a spreadsheet and converted to "^" rows.
//
// Text hands are read line by line: a "Hand#" header, the seat lines and posts, the four
// streets and the showdown and summary lines, ended by an empty line. Other players'
// names may be masked ("Vill***1") and written differently in seat and action lines;
// players may act without a seat line. Those are collected on a first pass; the hand is
// then fed again (the retry mechanism of the base) and the second pass gives them seats.
// Tournament summaries come as "Congratulations" texts, as finishing-place lines and as
// rows of the converted tournament list.
//
// One object reads one stream of hands on one thread.
class CakeHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 1200;

    struct seat_info
    {
        int seat = 0;
        double chips = 0;
        wxString name;
    };

    struct unseated_player_info
    {
        wxString name;
        wxString previousActor;
        double amount = 0;
    };

    CakeHandHistory();
    ~CakeHandHistory() override;

    bool nextLine(wxString line) override;
    // A Revolution hand file, a converted tournament list (xls mode) or a summary text.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    bool xlsMode() const { return m_xlsMode; }

private:
    enum State
    {
        ST_HEADER,
        ST_PLAYERS,
        ST_PREFLOP,
        ST_FLOP,
        ST_TURN,
        ST_RIVER,
        ST_SUMMARY,
        ST_SUM_INFO,
        ST_SUM_PLACES
    };

    void nextLineText(wxString& line);
    void nextLineXls(wxString& line);
    void processGameInfo(wxString& line);
    void processPlaceLine(const wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString line);
    void processFlop(wxString line);
    void processTurn(wxString line);
    void processRiver(wxString line);
    void processStreet(const wxString& line, int street);
    void processSummary(wxString line);
    void processTnySumInfo(wxString line);
    void processTnySumPlace(wxString line);
    void detectTourneyInfo(wxString text);
    bool verifyLine(wxString line, bool fatal);
    wxString stripEuroConversion(const wxString& line) const;
    bool parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn,
                     unsigned long long& flags);
    void checkNextSection(wxString line);
    static Array<wxString> extractCards(wxString line);
    void startActions(wxString& line);
    void processDeadBlind(const wxString& line);
    void processPost(const wxString& line, const wxString& asRead);
    void processSeat(const wxString& line);
    bool boardLine(const wxString& line);
    void endHand();

    // Names (masked names, players without a seat line).
    wxString fixPlayerName(const wxString& name, int seat);
    void setHashMaskConflict(const wxString& name, int seat);
    wxString fixPlayerCase(const wxString& name, int seat);
    wxString getPlayerAtStartOfLine(const wxString& line);
    bool playerCheck(const wxString& name, const wxString& unused, double amount);
    void adjustForUnknownPlayers(double largestStack);
    bool maskConflict(const wxString& name);
    bool expansion(const wxString& name);

    static double dollars(const wxString& text);

    int m_state = ST_HEADER;
    bool m_xlsMode = false;
    bool m_await = false;
    bool m_quiet = false;
    wxString m_previousLine;
    Array<wxString> m_heldBack;
    wxString m_handNumber;
    wxString m_gameName;
    wxString m_tableKind;
    wxString m_limitText;
    wxString m_tourneyNumber;
    int m_tableSize = 0;
    // The table size of the header, kept for the seat search of players without a seat.
    int m_headerTableSize = 0;
    wxString m_stakesMemory;
    wxString m_euroSign;
    bool m_coinFlip = false;
    bool m_coinFlipReported = false;

    double m_betLevel = 0;
    int m_actionCount = 0;
    int m_blindPosts = 0;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    wxString m_smallBlindPlayer;
    double m_largestStack = 0;
    int m_boardCount = 0;
    int m_seatLines = 0;
    bool m_playersReported = false;
    bool m_colonNames = false;

    wxString m_lastSeatedActor;
    wxString m_heroName;
    std::vector<seat_info> m_seats;
    std::vector<seat_info> m_previousSeats;
    Array<wxString> m_names;
    std::map<wxString, bool> m_maskConflict;
    std::map<wxString, bool> m_expansion;
    std::vector<unseated_player_info> m_unseated;
    std::vector<unseated_player_info> m_savedUnseated;
    bool m_maskMode = false;
    bool m_heroPrefixMode = false;
    bool m_winnerFlag = false;
    bool m_uncalledFlag = false;

    // The hero of a converted tournament list, set by its header row.
    wxString m_xlsHero;
    bool m_xlsHeroAccepted = false;
};
