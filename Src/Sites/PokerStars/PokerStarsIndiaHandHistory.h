#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of PokerStars India hand histories: the PokerStars layout with amounts in
// rupees ("₹") and times in Indian Standard Time.
//
// A small state machine walks through the sections of each hand (header, table line,
// seats, blinds and straddles, the four streets, summary) and reports the hand as parse
// events. The parser keeps just enough betting state of its own (what each seat put in on
// each street, the highest bet, the big blind) to derive the dead blinds and the completed
// calls that the text does not show, and to notice a pot that is one big blind larger
// than the bets.
class PokerStarsIndiaHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 110;

    // One seat of the current hand (slot = seat number - 1).
    struct player_info_t
    {
        wxString name; // empty while the seat is free
        bool dealt = false;
        bool posted_big = false;
        bool posted_small = false;
        bool straddled = false;
        // Put chips in with an action, a dead blind or a completed call.
        bool has_put_in = false;
        double stack = 0.0;
        int32_t seat = 0;
        // Chips in front of the player on preflop, flop, turn and river; blinds and
        // straddles count as preflop.
        double street_bet[4] = {0.0, 0.0, 0.0, 0.0};
    };

    PokerStarsIndiaHandHistory();
    ~PokerStarsIndiaHandHistory() override;

    bool nextLine(wxString line) override;
    // A PokerStars hand text with the rupee sign; the file name is not looked at.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // State read by tests.
    int32_t getSection() const { return section; }
    const player_info_t& getPlayer(int slot) const { return players[slot]; }

private:
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void processPlayers(const wxString& line);
    void processBlinds(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void processSummary(const wxString& line);
    void processButtonLine(const wxString& line);
    // The street steps shared by sections 5 to 8 for a line that is no street marker.
    void processStreetLine(const wxString& line);
    Array<wxString> extractCards(const wxString& line);
    bool isActionLine(const wxString& line);
    void parseAction(const wxString& line, wxString& player, HandHistory::e_action& action, double& amount, bool& allIn);
    void updatePlayerBet(player_info_t& slot, double amount, HandHistory::e_action action);
    // The first seat slot with that name, or null.
    player_info_t* findPlayer(const wxString& name);
    void clearHand();

    // 1 header, 2 table line, 3 seats, 4 blinds, 5 preflop, 6 flop, 7 turn, 8 river,
    // 9 summary.
    int32_t section = 1;
    uint64_t begin_flags = 0;
    // The summary's pot and rake are reported (not while the hand is read again on its
    // first retry).
    bool pot_from_summary = true;
    wxString currency_symbol;
    player_info_t players[10];
    bool actions_begun = false;
    bool is_tournament = false;
    double big_blind = 0.0;
    double pot = 0.0;
    double rake = 0.0;
    double uncalled_total = 0.0;
    double highest_bet = 0.0;
    // Table size from the table line; kept until another table line gives one.
    int32_t max_seats = 0;
    wxString table_name;
    // Never filled: the table information goes out with an empty tournament number.
    wxString tournament_number;
    // "Holdem" or "Omaha"; kept from the previous hand when a header names neither.
    wxString game;
    wxString limit;
    wxString hand_number;
    wxString blinds_text;
    // Kept from the previous hand when a header has no time.
    wxDateTime hand_time;
};
