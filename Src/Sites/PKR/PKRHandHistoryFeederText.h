#pragma once

#include "HandHistory/Input/HandHistoryFeeder.h"

// The feeder of the PKR files the automatic import watches: the text feeder, with the file
// open only while one of its operations runs, so that the client can go on writing it.
// Every operation that needs the file opens it again and reads on where the last chunk
// ended. All feeds of PKR files take turns (one lock for all of them).
class PKRHandHistoryFeederText : public HandHistoryFeederText
{
public:
    PKRHandHistoryFeederText();
    ~PKRHandHistoryFeederText() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    void closeFile() override;
    int process(HandHistory* parser) override;
    // False between operations (the file is closed then).
    bool isComplete() override;
    bool canProcessNow() override;
    bool atLastHand(bool duplicate) override;
    wxString readMore() override;

    int64_t savedPosition() const { return m_savedPosition; }
    int64_t fileLength() const { return m_fileLength; }

private:
    // Opens the file again, at the end of the last chunk read; false when it cannot.
    bool reopen();
    int64_t positionNow();

    int64_t m_fileLength = 0;
    int64_t m_savedPosition = 0;
};
