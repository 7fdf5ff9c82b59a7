#pragma once

#include <map>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the Enet poker network, as the Enet feeder makes it of the client's
// record files (and any text beginning "Enet Network Game #"). The same grammar reads the
// header forms of the Winning Poker network: that network's parser derives from this one
// (sharing the virtual HandHistory base it builds itself) and feeds it its hands' lines.
//
// A line-driven state machine; one object is fed by one thread at a time.
class EnetHandHistory : public virtual HandHistory
{
public:
    static constexpr int SITE_ID = 2500;

    // The complete Enet parser (site id 2500, "Enet Network").
    EnetHandHistory();
    ~EnetHandHistory() override;

    bool nextLine(wxString line) override;
    // A ".phh" record file written by the Enet network, or text beginning "Enet Network Game #".
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    // Forgets the heads-up matches and waits for a header.
    void reset() override;

    // The tournament number with the current match of a heads-up tournament ("777-001").
    wxString headsUpTourneyRegister(const wxString& number);
    // The match of a suffixed number ended: the next registration gets the next match.
    void headsUpTourneyEnded(const wxString& number);

    // The cards of the line's last bracket group.
    static Array<wxString> extractCards(const wxString& line);
    static bool isActionLine(const wxString& line);

protected:
    // For a derived parser that has built the shared base itself.
    struct DerivedTag
    {
    };
    explicit EnetHandHistory(DerivedTag);

private:
    void init();
    void processGameInfo(wxString& line);
    void processPlayers(wxString& line);
    void processBlinds(wxString& line);
    void processPreflop(wxString& line);
    void processStreet(wxString& line, int state);
    void processSummary(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(const wxString& line, wxString& name, e_action& action, double& amount, bool& allIn);
    void emitStreetAction(int state, const wxString& line);
    bool tournament() const { return !m_tourneyNumber.empty(); }

    int m_state = 1;
    wxString m_currency;
    wxDateTime m_startTime;
    wxString m_game;
    wxString m_limitSuffix;
    wxString m_limitText;
    wxString m_tableName;
    wxString m_tourneyNumber;
    int m_seatCount = 0;
    std::vector<wxString> m_names;
    std::vector<double> m_stacks;
    wxString m_straddler;
    bool m_smallBlindPosted = false;
    bool m_bigBlindPosted = false;
    double m_pot = 0;
    double m_rake = 0;
    double m_jackpot = 0;
    double m_putIn = 0;
    bool m_headsUp = false;
    bool m_holeCardsMissing = true;
    wxDateTime m_importCutOff;
    std::map<wxString, int> m_headsUpMatches;
};
