#pragma once

#include <map>
#include <mutex>

#include <vector>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

// Feeds an iPoker hand-history file to the iPoker text parser.
//
// Text files go through the text feeder unchanged. XML session files are read in chunks
// of 64 KiB; every batch of complete games, with the session header in front, is
// rewritten by parseXML into the network's text format, which the base then cuts into
// lines. ".xml" files are read game by game (during automatic import the unfinished tail
// is re-read from the file, nothing but the header and a count is kept); other files
// whose head holds "<?xml" are read document by document. A file whose head holds a
// session without the XML declaration is read game by game as well.
//
// One thread uses a feeder at a time. The map of tournament entry codes is shared by every
// feeder of the process and guarded by tournamentEntriesLock().
class iPokerHandHistoryFeeder : public HandHistoryFeederText
{
public:
    static constexpr size_t XML_CHUNK = 65536;
    static constexpr size_t HEAD_BYTES = 1024;
    // The most text a document read in pieces may hold before it is given up.
    static constexpr size_t MAX_PENDING = 32u << 20;

    iPokerHandHistoryFeeder();
    ~iPokerHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    wxString readMore() override;
    bool atLastHand(bool duplicate) override;
    int process(HandHistory* parser) override;
    void nextLine(HandHistory* parser, const wxString& line) override;

    // 0 text, 1 game by game, 2 document by document.
    int readMode() const { return m_readMode; }

    // The games of the XML text rewritten as text hands, then the tournament summaries.
    wxString parseXML(const wxString& text);

    // The zone of the skin appended to "date time" (either order; date first in the result)
    // after "/" (slash) or a blank; any other text comes back unchanged.
    static wxString applyUserTimeZone(const wxString& date, bool slash);

    // ---- Pieces of the conversion (tests read them) ------------------------------------------
    struct NumberedElement
    {
        int number = 0;
        wxString text;
    };
    // The uncalled amount of the last betting round with actions; `name` gets the player
    // who put in the most (unchanged when nobody put in anything).
    double getUncalled(wxString& name) const;
    double calculateRake(double won, double committed, bool uncalledBets, unsigned int clientVersion,
                         const wxString& tournamentName);
    std::map<int, double> parseBoardWins(const wxString& playerElement) const;

    // State the rake and uncalled helpers read, for tests.
    std::map<wxString, double>& streetCommitments() { return m_streetCommitments; }
    std::vector<double>& bigBlindAmounts() { return m_bbAmounts; }
    std::vector<wxString>& bigBlindPlayers() { return m_bbPlayers; }
    wxString& gameText() { return m_game; }

    // The tournament entry codes seen per tournament code, shared by every feeder.
    static std::mutex& tournamentEntriesLock();
    // Empties the map; takes the lock itself.
    static void clearTournamentEntries();
    static size_t tournamentEntryCount();

private:
    wxString readMoreXml();
    wxString readModeHm2();
    // Cuts the session header off the front of the chunk when it begins with one.
    bool takeSessionHeader(wxString& chunk);
    void convertDocument(const wxString& document, wxString& hands, wxString& summaries);

    int m_readMode = 0;
    bool m_autoImport = false;
    bool m_tournamentFile = false;
    wxString m_sessionHeader;
    wxString m_pendingText;
    int64_t m_leftover = 0;
    wxString m_euro;
    wxString m_pound;
    wxDateTime m_july2015;
    // Conversion state.
    wxString m_game;
    wxString m_generatedCode;
    std::map<wxString, int> m_doubleUpSizes;
    std::map<wxString, double> m_streetCommitments;
    std::vector<double> m_sbAmounts;
    std::vector<wxString> m_sbPlayers;
    std::vector<double> m_bbAmounts;
    std::vector<wxString> m_bbPlayers;
    // Whether a hand or summary reached the parser, and whether the file's lack of one was
    // reported.
    bool m_sawHand = false;
    bool m_noHandReported = false;

    static std::map<wxString, SmartPointer<Array<wxString>>> m_mapTnum;
};

// Amount texts in either decimal notation: "1,234.56" and "1.234,56" give 1234.56, "1.234"
// gives 1234, "1,5" gives 1.5; signs and currency marks are dropped.
double fromChips(const wxString& text);
// "31.01.2017 12:30:45" and "2017-01-31 12.30.45" give "2017-01-31 12:30:45"; dates with
// "/" go through prvFixWilliamHillDate.
wxString prvFixDate(const wxString& text);
// "(UK): " removed; "aa/bb/yyyy time" reordered to "yyyy-..-.. time", month first when the
// number text is below 1501102521, else day first.
wxString prvFixWilliamHillDate(const wxString& text, const wxString& number);
// A trailing "€", "£" or "$" moved to the front.
wxString iPokerFixBuyin(const wxString& text);
// Up to `maxBytes` of the file decoded as UTF-8, a character cut at either edge repaired.
wxString readXmlFile(wxFFile& file, size_t maxBytes);
// The "no" ordered elements "<tag ... end" of the text, appended to `list`.
void prvCollectNumberedElements(wxString text, std::vector<iPokerHandHistoryFeeder::NumberedElement>& list,
                                const wxString& tag, const wxString& endMarker);
// "%s%.2f" of the symbol and fromChips of the amount.
wxString formatSymbolAmount(const wxString& amount, const wxString& symbol);
