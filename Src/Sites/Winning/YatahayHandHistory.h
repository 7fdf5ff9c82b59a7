#pragma once

#include <map>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Sites/Enet/EnetHandHistory.h"
#include "Sites/Winning/AmericasCardroomHandHistory.h"
#include "Sites/Winning/TruePokerHandHistory.h"

// The parser of every hand text of the Winning Poker network (site id 2400): the native
// text its older client writes ("Game started at:" hands), the same text as the back office
// hands it out ("<Game Information>", "Game Hand" hands), the text the Enet feeder makes of
// the client's ".phh" record files, and the newer "Hand #" text (read by the Americas
// Cardroom part), and the older TruePoker text with its tournament summaries. The first line of a file that names a form decides which part reads the
// file; every further line goes to that part until reset.
//
// The object holds one HandHistory base, shared by its parts: a part that resets itself
// through the virtual reset lands in this class's reset, which resets every part.
class YatahayHandHistory : public TruePokerHandHistory, public EnetHandHistory, public AmericasCardroomHandHistory
{
public:
    static constexpr int SITE_ID = 2400;

    // Values of the recognised form.
    enum format_e
    {
        FORMAT_UNKNOWN = 0,
        FORMAT_TRUEPOKER = 1,
        FORMAT_ENET = 2,
        FORMAT_NATIVE = 3,
        FORMAT_NATIVE_DOWNLOADED = 4,
        FORMAT_HTML = 5,
        FORMAT_HTML_MAIN = 6,
        FORMAT_HTML_DETAILS = 7,
        FORMAT_WPN2 = 8,
        FORMAT_WPN2_DOWNLOADED = 9
    };

    YatahayHandHistory();
    ~YatahayHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // The native section machine (sections 1 header to 7 summary).
    void nextLineWinningNativeTxt(wxString& line);
    void resetWinningNativeTxt();

    // Saved back-office pages: the page is collected until its kind shows, then the
    // tournament list yields one summary per row and the details page one summary.
    void nextLineHtmlUnknown(wxString& line);
    void nextLineHtmlMain(wxString& line);
    void nextLineHtmlDetails(wxString& line);
    // Blanks run together and line ends removed.
    static void cleanupIE(wxString& text);
    // Takes the first of "Buy In", "Tourney fee", "Rebuy", "Addon" and "Wins" out of the
    // cells and gives it; empty (cells untouched) when there is none.
    static wxString getNextMoneyCell(std::vector<wxString>& cells);
    int pageProgress() const { return m_pageProgress; }

    // The limit text with " (n max)" for a seats text of 2 to 8, unless it already has one.
    static wxString addMaxSeats(const wxString& limit, const wxString& seats);
    // The instant after which hand dates are of the newer form: 30 April 2019, local midnight.
    static const wxDateTime& cutOver();

    int formatState() const { return m_format; }
    int sectionState() const { return m_section; }
    const wxString& previousLine() const { return m_previousLine; }

private:
    void processGameInfo(wxString line);
    void processTableLine(const wxString& line);
    wxString conjureTableName();
    wxString getBuyinFromFilename() const;
    void processPlayers(wxString& line);
    wxString findPlayer(const wxString& text) const;
    void flushDead();
    void flushCards();
    bool isActionLine(const wxString& line) const;
    bool playerActionLine(const wxString& line, wxString& player, wxString& written) const;
    e_action parseAction(const wxString& line, wxString& player, double& amount, bool& allIn);
    void processPreflop(wxString line);
    void processStreet(wxString& line);
    void checkNextSection(const wxString& line);
    void processSummary(wxString& line);
    void endNativeHand();
    bool downloaded() const { return m_format != FORMAT_NATIVE; }
    bool playMoneyTable() const;
    bool repairPass() { return (onRetry() & 2) != 0; }

    int m_section = 1;
    int m_format = FORMAT_UNKNOWN;
    wxDateTime m_startTime;
    double m_potTotal = 0;
    double m_rake = 0;
    double m_jackpotFee = 0;
    int m_actionCount = 0;
    bool m_rakeColon = false;
    wxString m_previousLine;
    double m_collectedSum = 0;
    double m_betsSum = 0;
    wxString m_seatsText;
    wxString m_lastUncalledPlayer;
    wxString m_lastRaise;
    int m_lastActionKind = 0;
    int m_boardCounter = 0;
    // A file whose lines are separated by empty lines (the client's UTF-16 files): there an
    // empty line does not end the summary; its "Game ended" line does.
    bool m_blankSpaced = false;
    // A saved back-office page: its text so far, the list's rows (the details' values),
    // the list's columns (the details' labels), the list's "Tourney ID" column, the player
    // of its summaries, the details' place, the list row's start time, and how far the
    // page is read (0 not yet, 1 rows or pairs pending, 2 done).
    wxString m_pageText;
    std::vector<wxString> m_pageRows;
    std::vector<wxString> m_pageColumns;
    int m_idColumn = -1;
    wxString m_pageHero;
    int m_place = 0;
    wxDateTime m_pageStart;
    int m_pageProgress = 0;
    void preparePage();

    // Header.
    wxString m_game;
    wxString m_headerLine;
    wxString m_tourneyNumber;
    wxString m_tableName;
    wxString m_stakesWritten;
    bool m_headsUp = false;
    wxString m_tableKind;
    wxString m_limitText;
    wxString m_title;
    wxString m_madeTableName;
    wxString m_buyinWord;
    wxString m_handNumber;

    // Players, posts and cards.
    std::vector<wxString> m_cardLines;
    Array<wxString> m_holeCards;
    std::vector<wxString> m_seatNames;
    std::vector<double> m_seatStacks;
    int m_lastSeat = 0;
    wxString m_lateSeatName;
    std::vector<std::pair<wxString, double>> m_deadBets;
    std::map<wxString, wxString> m_placeholders;
    wxString m_straddler;
    double m_straddleAmount = 0;
    bool m_smallPosted = false;
    bool m_bigPosted = false;
    double m_largestBigBlind = 0;
    int m_buttonSeat = 0;
    unsigned long long m_handFlags = 0;
    Array<wxString> m_keptBoard;
};
