#pragma once

#include <mutex>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The parser of the Merge network's text hands (the client's own files and the hands the
// XML feeder writes) and of its tournament summaries ("MERGE SUMMARY" blocks).
//
// A line state machine (m_section). A hand begins with one of three header forms
// ("MERGE_GAME #...", its "(BETA5)" variant, or the piped "Merge Game #... | ... | ..."),
// then the table line, seats and posts, the streets and the summary; an empty line ends
// it. The hand flags depend on the history-format era of the hand, given by three change
// dates of the content file "Merge.cfg" in the configuration folder, and on how often the
// hand has been read again (the retry count).
//
// A seat line ending in " UNKNOWN" (a player the XML players list left out) holds the
// rest of the hand and the next hand's beginning back until the next hand names the
// seat's player; the held lines are then rewritten with that name and read again.
//
// "Merge.cfg" is loaded (and written with its defaults when missing) once per process,
// under a lock; one parser object is driven by one thread.
class MergeHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 2100;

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
        SECTION_TNYSUM_PLACE = 11,
    };
    enum
    {
        HEADER_MERGE_GAME = 1,
        HEADER_BETA5 = 2,
        HEADER_PIPED = 3,
    };
    enum
    {
        HOLD_NONE = 0,
        HOLD_NEXT_HAND = 1,
        HOLD_THIS_HAND = 2,
    };

    MergeHandHistory();
    ~MergeHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // Whether lines are being held back for an unknown player.
    bool isHolding() const { return m_holdMode != HOLD_NONE; }
    // Releases the held lines: repaired from the next hand where it names the seat, the
    // others reported as unrepaired. The feeder calls it with `repair` false when a
    // whole file has ended while holding.
    void releaseHeldLines(bool repair);

    // Whether a table name stands for a two-seat table.
    static bool isH2H(wxString name);
    // Loads "Merge.cfg" again (tests; the program loads it once).
    static void reloadConfig();
    static wxString configFileName();
    static wxDateTime dateChangeApr2010();
    static wxDateTime dateChangeOct2010();
    static wxDateTime dateChangeJun2012();

    int section() const { return m_section; }
    int headerFormat() const { return m_headerFormat; }
    const wxString& limit() const { return m_limit; }
    const wxString& version() const { return m_version; }

private:
    static void loadConfig();

    bool verifyLine(const wxString& line);
    void processGameInfo(wxString& line);
    void processTables(const wxString& line);
    void processPlayers(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void checkNextSection(const wxString& line);
    bool parseAction(const wxString& line, wxString& name, e_action& kind, double& amount, bool& allIn,
                     unsigned long long& actionFlags);
    Array<wxString> extractCards(const wxString& line);
    void processSummary(wxString& line);
    void processTnySumInfo(const wxString& line);
    void processTnySumPlace(const wxString& line);
    void holdLine(const wxString& line);
    unsigned long long actionFlags();

    static std::mutex sm_merge_cs;
    static bool sm_mergeInit;
    static wxString sm_configFilename;
    static wxDateTime sm_dateChangeApr2010;
    static wxDateTime sm_dateChangeOct2010;
    static wxDateTime sm_dateChangeJun2012;
    static Array<wxString> sm_2MaxTableNames;

    int m_section = SECTION_GAME_INFO;
    int m_headerFormat = 0;
    wxString m_handNumber;
    wxDateTime m_handDate;
    wxString m_gameName;
    wxString m_gameClass;
    wxString m_limit;
    wxString m_version;
    wxString m_tableName;
    wxString m_tourneyNumber;
    bool m_headsUp = false;
    wxString m_seatNames[10];
    double m_seatStacks[10] = {};
    unsigned char m_seatAllIn[10] = {};
    wxString m_seatDealtLines[10];
    int m_activePlayers = 0;
    double m_postedTotal = 0;
    bool m_heroDealt = false;
    bool m_flopSeen = false;
    bool m_turnSeen = false;
    bool m_riverSeen = false;
    double m_totalPot = 0;
    double m_rake = 0;
    int m_winnerCount = 0;
    wxString m_tnyStarted;
    wxString m_tnyBuyin;
    wxString m_tnyGame;
    int m_holdMode = HOLD_NONE;
    Array<wxString> m_heldLines;
};
