#pragma once

#include <atomic>
#include <functional>

#include "Sites/Closed/ClosedHandHistory.h"

// The parser of the Tribeca Tables Network's hand histories (site id 1900): cash games
// whose lines read "[stamp] : message", a game line before each "Hand Start." line. The
// stamps carry no year: the year of an import's files comes from the "Site.Tribeca"
// settings ("UseFileYear" for the file's own year, else "Year"), which the year question
// sets once per import from disk.
class TribecaHandHistory : public ClosedHandHistory
{
public:
    static constexpr int SITE_ID = 1900;

    // Asks the year question and waits for the answer, which it stores in the settings;
    // false when no answer came (the question was withdrawn or never shown, the import was
    // stopped, the program is closing). The GUI installs the real question at start-up;
    // without one nothing is asked and the stored settings hold.
    using YearQuestion = std::function<bool()>;
    static YearQuestion setYearQuestion(YearQuestion question);
    // The import-start stamp of the import from disk the question was last asked for.
    static int timeImportStarted();
    // Where the stamp of the current import from disk comes from (the import page's stamp
    // by default).
    using StampSource = std::function<int()>;
    static void setStampSource(StampSource source);

    TribecaHandHistory();
    ~TribecaHandHistory() override;

    bool nextLine(wxString line) override;
    // Samples holding "] : " in any letter case and no name of a site that writes the same
    // form; fixes the year of the file's hands, asking the year question at most once per
    // import from disk.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;

    int year() const { return m_year; }
    static Array<wxString> extractCards(const wxString& text);

protected:
    void processPlayers(const wxString& line) override;

private:
    void processGameInfo(const wxString& line);
    void processGameLine(const wxString& line);
    void processStreet(const wxString& line, int street);
    void processSummary(const wxString& line);
    void checkNextSection(const wxString& line);
    void processBoard(const wxString& message);
    void processPost(wxString line, const wxString& message);
    static wxString getPlayerString(const wxString& text);
    e_action parseAction(const wxString& message, wxString& player, double& amount, bool& allIn);

    int m_year = 0;
    wxString m_gameKind;
    wxString m_tableName;
    wxString m_stakes;
    wxString m_handNumber;
    wxString m_gameLine;
    bool m_gameLineSeen = false;
    double m_bigBlind = 0;
    int m_blindsPosted = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    bool m_actionEndReported = false;
    bool m_flopReported = false;
    bool m_turnReported = false;
    bool m_riverReported = false;
    wxString m_lastLine;
    wxString m_euroSign;
};
