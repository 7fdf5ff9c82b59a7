#pragma once

#include "HandHistory/Input/HandHistoryFeeder.h"

// The Full Tilt text feeder: the client's files are UTF-16 LE with a mark, UTF-8 with a
// mark, or ASCII. Stray bytes after the last UTF-16 character (the client often writes an
// odd number of bytes) are left out with a note in the log; a chunk inside the file that
// cannot be decoded is reported once as a file warning and skipped, the lines before and
// after it read as usual.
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

private:
    bool m_started = false;
    bool m_doubleSpaced = false;
    size_t m_run = 0;
    bool m_unreadable = false;
    bool m_reported = false;
};
