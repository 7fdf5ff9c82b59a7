#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The text hand histories of the EvenBet network, shared by all of its skins (each skin's
// parser only gives its site id and names and its own header test).
//
// A hand is a block of lines: a header holding " Hand #", a line beginning "Table", the
// seat and post lines, "*** "-marked streets with their actions, a summary and an empty
// line. A tournament summary starts with "<header name> Tournament #", goes on with its
// buy-in block (dates, players, prize pool, buy-in) and its places, and ends with two
// empty lines. Re-buy, add-on and finishing lines inside hands are held as tournament
// entries and reported at the hand's summary.
//
// The header name (the first name given to the constructor) is the word that begins every
// header of the site; it is compared ignoring case. One object reads one stream on one
// thread.
class EvenBetHandHistory : public HandHistory
{
public:
    enum Section
    {
        SECTION_GAME_INFO = 1,
        SECTION_TABLE_INFO = 2,
        SECTION_PLAYERS = 3,
        SECTION_PREFLOP = 4,
        SECTION_FLOP = 5,
        SECTION_TURN = 6,
        SECTION_RIVER = 7,
        SECTION_SUMMARY = 8,
        SECTION_TNYSUM_INFO = 9,
        SECTION_TNYSUM_BUYIN = 10,
        SECTION_TNYSUM_PLACE = 11
    };

    // One tournament entry of one player, waiting to be reported.
    struct tny_place_info
    {
        wxString name;
        wxString resultText; // the hand-summary line that gave the result; empty otherwise
        int place = 0;       // 0: none yet or still playing
        double winnings = 0;
        bool seatWon = false; // the prize is a seat or a ticket
        int rebuys = 0;
        double rebuyAmount = 0;
    };

    EvenBetHandHistory(int siteId, const wxString& headerName, const wxString& siteName);
    ~EvenBetHandHistory() override;

    bool nextLine(wxString line) override;
    // True when the text holds "EvenbetPoker Hand #" in any letter case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // State read by tests.
    int section() const { return m_section; }
    int heroPlace() const { return m_heroPlace; }
    const wxString& tourneyFlags() const { return m_tourneyFlags; }
    const wxString& buyin() const { return m_buyin; }
    const wxString& fee() const { return m_fee; }
    double bounty() const { return m_bounty; }
    const std::vector<tny_place_info>& bufferedPlaces() const { return m_bufferedPlaces; }
    // True when the buy-in and fee texts equal the two amounts within 0.001.
    bool testBuyinRake(double buyin, double rake) const;

protected:
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void processPlayers(wxString line);
    void processPreflop(wxString line);
    void processFlop(wxString line);
    void processTurn(wxString line);
    void processRiver(wxString line);
    void processSummary(wxString line);
    void processTnySumInfo(wxString line, bool header);
    void processTnySumBuyin(wxString line);
    void processTnySumPlace(wxString line);

    bool verifyLine(const wxString& line, bool report);
    bool getGameType(wxString description, wxString& suffix);
    bool isCashGame(const wxString& text) const;
    void setBuyinFee(const wxString& text, const wxString& separator);

    void checkNextSection(const wxString& line);
    static int getBoardIndex(const wxString& line);
    bool isActionLine(const wxString& line);
    void parseAction(wxString line, wxString& player, e_action& kind, double& amount, bool& allIn);
    static Array<wxString> extractCards(const wxString& line);
    bool showCards(const wxString& line, const wxString& player, bool mucked);
    void setTableTypeInfo();

    bool processRebuys(const wxString& line);
    void flushBufferedTournamentSummaryPlaces();
    void processBufferedTournamentSummaryPlaces();
    bool summarySuffix(const wxString& line);
    void fixBuyinCurrency(const wxString& amount);
    bool extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& rake, wxString& currency);

private:
    void dispatch(const wxString& line);
    void endOfBlock();
    void addFlag(const char* flag);
    void queueEmptyLine();
    // Whether the line begins with the header name and then the rest, ignoring case.
    bool startsWithHeaderName(const wxString& line, const char* rest) const;

    int m_section = SECTION_GAME_INFO;
    unsigned long long m_handFlags = 0x210;
    bool m_winnerFlag = true;
    wxDateTime m_handDate;
    wxString m_headerLower;
    wxString m_gameName;
    wxString m_gameClass;
    wxString m_limit;
    wxString m_tourneyNumber;
    wxString m_tourneyName;
    int m_maxSeats = 0;
    double m_cap = 0;
    wxString m_buyin;
    wxString m_fee;
    double m_bounty = 0;
    wxString m_handNumber;
    wxString m_lastEndedHand;
    wxString m_prevLine;
    double m_bigBlind = 0;
    double m_smallBlind = 0;
    wxString m_anteText;
    std::vector<wxString> m_seatNames; // by seat number minus one, ten entries
    int m_seatedCount = 0;
    bool m_nameHasColon = false;
    wxString m_tourneyFlags;
    int m_entrants = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    int m_summarySeats = 0;
    int m_finishedCount = 0;
    bool m_runTwice = false;
    wxString m_symbolEur;
    wxString m_symbolCny;
    wxString m_symbolInr;
    wxString m_summaryStartText;
    double m_prizePool = 0;
    double m_placePool = 0;
    int m_heroPlace = -1;
    double m_buyinAmount = 0;
    double m_feeAmount = 0;
    std::vector<tny_place_info> m_bufferedPlaces;
};
