#pragma once

#include <map>
#include <vector>

#include "HandHistory/Input/HandHistoryFeeder.h"

// The Full Tilt text feeder: the client's files are UTF-16 LE with a mark, UTF-8 with a
// mark, or ASCII. Stray bytes after the last UTF-16 character (the client often writes an
// odd number of bytes) are left out with a note in the log; a chunk inside the file that
// cannot be decoded is reported once as a file warning and skipped, the lines before and
// after it read as usual.
//
// The client's spreadsheets reach it as text with "^" between the cells (the manual import
// converts a workbook before it is read): a "Player Tournament Report" (one row per
// tournament) or a "Player Account History" (one row per transaction). Every tournament
// of such a file becomes a summary of its owner's result in the client's summary layout.
class FullTiltHandHistoryFeeder : public HandHistoryFeederText
{
public:
    FullTiltHandHistoryFeeder();
    ~FullTiltHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    int process(HandHistory* parser) override;
    // The decoded chunk; in a double-spaced file (the client's archive form, where every
    // line is followed by an empty one) each run of line feeds is halved, rounding up, so
    // that the lines read as the client's ordinary text and hands stay apart.
    wxString readMore() override;

    // The halving of one decoded chunk; `run` carries the length of the run of line feeds
    // that ended the previous chunk. Carriage returns are dropped.
    static wxString halveLineFeeds(const wxString& text, size_t& run);
    // Whether the first chunk of a file is double-spaced: its first line holds a game
    // number and is followed by one empty line and a seat line, or it is a tournament
    // summary's header followed by one empty line and a detail line.
    static bool isDoubleSpaced(const wxString& firstChunk);

    // Summary text of a piece of spreadsheet rows.
    wxString processCsv(const wxString& piece);
    // Summary text of the account-history tournaments that never got a win row.
    wxString flushCsv();
    // Summary text of one account-history tournament (its rows, each after a "\n").
    wxString parseCsvLine(const wxString& rows, bool atEnd);
    wxString createSummaryFromXlsData(const wxString& buyin, const wxString& prize, const wxString& place,
                                      const wxString& name, const wxString& sitAndGo, const wxString& number,
                                      const wxString& game, const wxString& rebuyTotal, const wxString& addonTotal,
                                      const wxString& chips, const wxString& start, const wxString& end);
    // The registration amount split into the price of one rebuy or add-on and the rest
    // ("$%.2f+$%.2f"); unchanged without either.
    static wxString splitBuyinFeeViaRebuy(const wxString& buyin, int rebuys, int addons, double rebuyTotal,
                                          double addonTotal);

    // 0 plain text, 1 report rows without a title, 2 and 3 reports, 1000 account history.
    int fileMode() const { return m_fileMode; }
    const wxString& accountOwner() const { return m_accountOwner; }
    void setAccountOwner(const wxString& owner) { m_accountOwner = owner; }
    void setDefaultTables(int tables) { m_defaultTables = tables; }

private:
    // Nothing more is read: the file position goes to the file's end.
    void stopReading();
    // Whether the owner is the active player or a Full Tilt player of the played-hands
    // database.
    bool ownerKnown(const wxString& owner);
    // The positions of the report's cells under the export's column names (padded rows);
    // empty when the rows hold the cells side by side.
    void mapColumns(const std::vector<wxString>& names);
    std::vector<int> m_columns;

    int m_fileMode = 0;
    wxString m_accountOwner;
    wxString m_pendingLine;
    wxString m_previousPiece;
    bool m_firstCsvPiece = true;
    bool m_stopped = false;
    std::map<wxString, wxString> m_tournamentRows;
    int m_defaultTables = 0;
    bool m_started = false;
    bool m_doubleSpaced = false;
    size_t m_run = 0;
    bool m_unreadable = false;
    bool m_reported = false;
};
