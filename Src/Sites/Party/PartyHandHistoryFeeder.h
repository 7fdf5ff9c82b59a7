#pragma once

#include "HandHistory/Input/HandHistoryFeeder.h"

// Feeds a partypoker hand-history file to the Party parser one line at a time.
//
// On top of the text feeder: the client's per-table ".hhf" files are read as UTF-16 or
// UTF-8 and the real-money ones are skipped (nothing reaches the parser and the file stays
// where it is); a fully read file gets blank lines after its last line that ends a hand;
// the end-of-file blank lines of a file reached by a later portion are added only while
// automatic import is off; and lines the client glued together in files with LF-only line
// breaks are split again (fixMacLine).
class PartyHandHistoryFeeder : public HandHistoryFeederText
{
public:
    PartyHandHistoryFeeder();
    ~PartyHandHistoryFeeder() override;

    bool loadFile(const wxString& fileName, bool complete, wxString& error) override;
    bool getNextLine(wxString& line) override;
    void readData() override;
    void nextLine(HandHistory* parser, const wxString& line) override;

    // Splits a line glued from two in an LF-only file; the rest goes to the pending line.
    void fixMacLine(wxString& line);

    bool isHhf() const { return isHhfFile; }
    int getHhfKind() const { return hhfKind; }
    // Whether the file goes to the processed-files folder when the feeder is released.
    bool movesProcessed() const { return m_moveProcessed; }

private:
    bool isHhfFile = false;
    // 0 not yet known, 1 real money, 2 other.
    int hhfKind = 0;
    // The last split moved the whole line on: the next line is that line, not to split again.
    bool wholeLineMoved = false;
};
