#pragma once

#include <cstdint>

#include <wx/ffile.h>
#include <wx/string.h>

#include "HandHistory/Input/HandHistoryFeeder.h"

// Reads the data file that a live hand grabber of a fast-fold client collected.
//
// The grabber's thread drains the feeder with canProcessNow and getNextLine (or process,
// when a parser is fed) and releases it; blank lines are skipped and no carriage return
// or line feed reaches the caller. Each line request reads at most one more chunk of 4096
// bytes. The file is deleted when the feeder goes (with the remove-when-done flag) only
// after a clean read of all of it: a file that could not be opened or read, or that was
// not read to its end, is kept.
class HandHistoryFeederDat : public HandHistoryFeeder
{
public:
    explicit HandHistoryFeederDat(bool removeWhenDone);
    ~HandHistoryFeederDat() override;

    // Opens the file (four attempts 250 ms apart); nothing is read yet. The whole-file flag
    // is not used.
    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    void closeFile() override;
    // Feeds the next non-empty line, if any; always 0.
    int process(HandHistory* parser) override;
    wxString getInfoProgress() override;
    bool isOpen() override;
    // True as soon as any byte has been read.
    bool isComplete() override;
    bool canProcessNow() override;
    // Raw bytes read from the file.
    uint64_t bytesRead() override;
    // Always true: every grabbed hand is the newest.
    bool atLastHand(bool duplicate) override;
    wxString getFileName() override;

    // The next non-empty line without its line end; false when there is none now.
    virtual bool getNextLine(wxString& line);
    // Reads and decodes the next chunk (empty when nothing is left or the file failed).
    virtual wxString readMore();
    virtual void readData();
    virtual void nextLine(HandHistory* parser, const wxString& line);

    // Loading or reading failed: nothing more is delivered and the file is kept.
    bool isStopped() const { return m_stopped; }

protected:
    bool atFileEnd();
    // Everything in the file was read and delivered.
    bool fullyRead();

    bool m_removeWhenDone;
    wxFFile m_file;
    wxString m_fileName;
    uint64_t m_bytesRead = 0;
    wxString m_buffer;
    int64_t m_reopenPos = 0;
    bool m_stopped = false;
    // fullyRead() as it was when the file was last closed.
    bool m_readAllAtClose = false;
};
