#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The hand text of the network's newer clients (and of its back-office downloads after the
// spring 2019 change): hands begin "Hand #" or "Game Hand #", followed by a table line, the
// seat lines and posts, the betting rounds, an optional showdown and a summary. One of the
// three parser parts of the combined network parser, which builds the shared HandHistory
// base and hands this part the lines of files of this form.
//
// A hand may be read more than once: when the hand record builder turns down a hand whose
// flags ask for it, the hand's lines come back and each pass sets other builder options
// (and, from the third pass on, another correction of uncalled bets). One thread at a time.
class AmericasCardroomHandHistory : public virtual HandHistory
{
public:
    ~AmericasCardroomHandHistory() override;

    // Text that begins "Hand #" or "Game Hand #", or holds such a line further on.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    bool nextLine(wxString line) override;
    // Back to waiting for a header; the file-name facts are read again at the next line.
    void reset() override;

    static bool isSeatLine(const wxString& line);
    static bool isActionLine(const wxString& line);
    // 1 for a line of a second run (" 2 ***"), 2 of a third, 3 of a fourth, else 0.
    static int getBoardIndex(const wxString& line);
    // The cards of the line (its last bracket group, or the text after its last tab);
    // empty unless every piece is a two-character card.
    static Array<wxString> extractCards(const wxString& line);

    int sectionState() const { return m_state; }
    unsigned long long handFlags() const { return m_flags; }

protected:
    AmericasCardroomHandHistory();

private:
    void setFilenameInfo();
    wxString addTourneyInfo(const wxString& line) const;
    void processGameInfo(const wxString& line);
    void processTableInfo(const wxString& line);
    void processPlayers(const wxString& line);
    void processBlindPosting(const wxString& line);
    void processBombPot();
    void processBetting(const wxString& line);
    void processBoard(const wxString& line, int street);
    void processShowdown(const wxString& line);
    bool processUncalled(const wxString& line);
    void processSummary(const wxString& line);
    void checkNextSection(const wxString& line);
    void parseAction(const wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);
    wxString parseActionPlayer(const wxString& line) const;
    int indexOf(const wxString& player) const;
    void showCards(const wxString& line, const wxString& player, bool mucked);
    void fixUncalledBet(double level, int index, double amount);
    void fixUncalledBetWithSidePot(double level, int index, double amount);

    // File-name facts.
    bool m_factsTaken = false;
    wxString m_fileBuyin;
    bool m_cycloneFile = false;
    wxString m_fileTourney;
    wxString m_guarantee;

    int m_state = 1;
    unsigned long long m_flags = 0;
    wxString m_handNumber;
    wxString m_game;
    wxString m_tableKind;
    wxString m_tourneyNumber;
    wxString m_stakes;
    wxString m_limit;
    wxString m_suffix;
    wxString m_tableName;
    bool m_fastTable = false;
    bool m_winningsFlag = true;
    bool m_uncalledReported = false;
    bool m_bombPotPending = false;
    bool m_blindAllIn = false;
    int m_button = 0;
    int m_highestBoard = 0;
    int m_summaryBoard = -1;
    double m_lastSmallBlind = 0;
    double m_lastBigBlind = 0;
    double m_lastAnte = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    double m_jackpotFee = 0;

    std::vector<wxString> m_players;
    std::vector<int> m_seats;
    std::vector<double> m_stacks;
    std::vector<double> m_committed;
    std::vector<bool> m_allIn;
    std::vector<bool> m_active;
};
