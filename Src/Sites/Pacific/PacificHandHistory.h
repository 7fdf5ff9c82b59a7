#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the text files the 888 clients write: hands of every brand of the client
// (the brand words of "888.cfg", Snap Poker fast-fold hands among them), tournament
// summaries and the hero's audit files ("^"-separated rows, one per tournament).
//
// A line state machine (m_section, values below). A hand runs: header, game line (stakes,
// game, date), table line, seats and posts, "** Dealing ..." streets, "** Summary", the
// collect lines and a blank line that ends it. The seat section is held back until the
// action starts, so that players who fold before the deal can be taken out of the hand.
// Where the client writes amounts that do not add up (calls of an all-in big blind), the
// action events carry corrected amounts.
//
// One parser object is driven by one import thread and takes no lock; the brand list of
// PacificOptions is shared and only read once loaded.
class PacificHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 900;
    // The beginning of every audit file's header line.
    static const wxString STR_AUDIT_HEADER;

    enum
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
        SECTION_TNYSUM_PLACE = 10,
        SECTION_AUDIT = 11,
    };

    PacificHandHistory();
    ~PacificHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // Whether the text holds a hand header of a known brand (and none without a brand).
    static bool detectHandHistory(const wxString& text);
    // Whether the text is a tournament summary.
    static bool detectTourneySummary(const wxString& text);
    // Thousands groups joined and decimal commas made points.
    static wxString fixTournamentBuyin(wxString text);
    // A money text as the client writes it made digits, one decimal point and a leading
    // currency sign.
    wxString fixMoney(const wxString& text) const;
    // "$", the euro sign, "P" or empty.
    wxString detectCurrency(const wxString& text) const;

    int section() const { return m_section; }
    const wxString& limit() const { return m_limit; }
    const wxString& brand() const { return m_brand; }

private:
    void processGameInfo(wxString& line);
    void processGameLine(wxString& line);
    void processTableInfo(wxString& line);
    void checkNextSection(wxString& line);
    bool verifyLine(wxString& line);

    void processPlayers(wxString& line);
    void readSeatLine(const wxString& line);
    void replaySeatLines(wxString& line, bool actionLine);
    void processPost(wxString& line);
    void actionBegins();
    void processPreflop(wxString& line);
    void processStreet(wxString& line, int section);
    bool parseAction(const wxString& line, wxString& name, e_action& action, double& amount, bool& allIn);
    Array<wxString> extractCards(const wxString& line);
    bool adjustStack(const wxString& name, double amount);
    void foldMissingPlayers();
    void processSummary(wxString& line);
    void showdown(const wxString& name, const Array<wxString>& cards, bool mucked);

    void processTnySumInfo(wxString& line);
    void processTnySumPlace(const wxString& line);
    void audit(const wxString& line);
    void auditCell(const wxString& column, const wxString& value);
    void auditTournamentName(const wxString& name);

    // Seat index of the name (first match), or -1.
    int seatOf(const wxString& name) const;
    int seatedCount() const;
    double money(const wxString& text) const;
    void abandon();

    int m_section = SECTION_GAME_INFO;
    int m_siteNumber = 0;
    wxString m_handNo;
    wxString m_game;
    wxString m_gameType;
    wxString m_limit;
    wxDateTime m_handTime;
    Array<wxString> m_heldSeatLines;
    bool m_holdSeatLines = false;
    wxString m_tourneyNo;
    wxString m_prevTourneyNo;
    double m_jackpotTotal = 0;
    double m_bigBlindValue = 0;
    double m_smallBlindValue = 0;
    double m_anteAmount = 0;
    int m_blindPostCount = 0;
    int m_buttonSeat = 0;
    int m_collectedCount = 0;
    int m_streetBetCount = 0;
    bool m_snap = false;
    wxString m_anteText;
    bool m_bigBlindPosted = false;
    bool m_smallBlindPosted = false;
    bool m_actionStarted = false;
    int m_playerCount = 0;
    bool m_equalStacks = false;
    double m_firstStack = 0;
    bool m_preflopAllIn = false;
    wxString m_playerNames[10];
    double m_seatStacks[10] = {};
    double m_seatCommitted[10] = {};
    wxString m_prevLine;
    int m_firstWinnerSeat = -1;
    wxString m_headerBrand;
    bool m_timeBeforeYear = false;
    wxString m_brand;
    bool m_tourneyIdSeen = false;
    wxString m_buyinText;
    bool m_playerNameError = false;
    wxString m_summaryFirstLine;
    int m_dealingDownCount = 0;
    wxString m_euro;
    unsigned int m_foldedSeats = 0;
    unsigned int m_actedSeats = 0;
    unsigned int m_allInSeats = 0;
    bool m_spanishSuitsChecked = false;
    double m_cap = 0;
    double m_rebuyAmount = 0;
    double m_addonAmount = 0;
    bool m_blast = false;
    int m_anteAllInCount = 0;
    bool m_allInOnAntes = false;
    bool m_facingBigBlind = false;
    bool m_bigBlindAllIn = false;
    bool m_allInBlindCaller = false;
    double m_postedBigBlind = 0;
    Array<wxString> m_auditColumns;
    wxString m_auditHero;
    int m_maxSeats = 0;
    // Blank lines in a row.
    int m_blankRun = 0;

    bool m_auditHeaderSeen = false;
    wxString m_auditFlags;
    wxString m_auditSpeed = "N";
    int m_auditTables = 0;
    int m_auditSeatsPerTable = 9;
    wxString m_auditPrizePoolPart;
    wxString m_auditFee;
    double m_auditWinnings = 0;
    int m_auditPlace = 0;
    wxDateTime m_auditStart;
    wxDateTime m_auditEnd;
};
