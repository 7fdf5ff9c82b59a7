#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the Barriere poker client: tab-separated headers (four fields for a cash
// hand, seven for a tournament hand) opened by the client's brand and " Game #", dates with
// their zone, seats shown as the client shows them (the hero moved to the preferred seat),
// and the tournament finishing lines after a tournament hand, each a one-place summary.
//
// One object is driven by one feeder on one thread.
class BarriereHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2600;
    // The client's brand in domain form; the folders, the application and the header
    // marker are named after it.
    static const char* const BRAND;

    enum State
    {
        StateHeader,
        StateSeats,
        StatePreflop,
        StateFlop,
        StateTurn,
        StateRiver,
        StateSummary
    };

    BarriereHandHistory();
    ~BarriereHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The brand followed by " Game #".
    static wxString headerMarker();
    // The cards of the last bracket group; none when it holds "xx". "10" written "T".
    static Array<wxString> extractCards(const wxString& text);

private:
    void processGameInfo(wxString& line);
    void processPlayers(wxString& line);
    void processStreet(wxString& line, int street);
    void processSummary(wxString& line);
    void checkNextSection(wxString& line);
    bool verifyLine(const wxString& line);
    bool parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn);
    void reportPlayers();
    int rotated(int seat) const;
    int seatStarting(const wxString& line) const;

    int m_state = StateHeader;
    wxString m_hand;
    wxDateTime m_handDate;
    wxString m_game;
    wxString m_gameClass;
    wxString m_limitText;
    wxString m_tourneyNumber;
    int m_tableSize = 0;
    std::vector<wxString> m_seatNames;
    std::vector<double> m_seatStacks;
    int m_seated = 0;
    int m_winners = 0;
    int m_blindPosts = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    bool m_playersReported = false;
    int m_heroSeat = 0;
    int m_preferredSeat = 0;
    int m_defaultWinner = 0;
};
