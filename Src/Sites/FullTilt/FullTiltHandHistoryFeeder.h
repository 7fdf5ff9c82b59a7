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

private:
    bool m_unreadable = false;
    bool m_reported = false;
};
