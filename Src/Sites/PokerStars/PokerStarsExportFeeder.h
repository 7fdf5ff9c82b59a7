#pragma once

#include <cstdint>

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SpreadsheetFeeder.h"

// The feeder of every PokerStars file: plain hand-history text, spreadsheet exports
// (".xlsx", one hand per cell) and web-page exports (".htm", ".html") laid out in table
// rows.
//
// The object carries both a spreadsheet feeder and a text feeder and lets one of them do
// the work, chosen by the file name at each loadFile. It may be held through either base
// (the site interface hands it out through the text base); the overrides below serve
// calls made through both. Web pages read as text are reshaped chunk by chunk so that
// every table row becomes one line for the parser.
class PokerStarsHandHistoryFeeder : public HandHistoryFeederXlsx, public HandHistoryFeederText
{
public:
    explicit PokerStarsHandHistoryFeeder(uint32_t flags);
    ~PokerStarsHandHistoryFeeder() override;

    // A path ending in ".xlsx" (exact case) is read as a workbook, anything else as text.
    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    void closeFile() override;
    int process(HandHistory* parser) override;
    wxString getInfoProgress() override;
    bool isOpen() override;
    bool isComplete() override;
    bool canProcessNow() override;
    uint64_t bytesRead() override;
    bool atLastHand(bool duplicate) override;
    wxString getFileName() override;
    // The workbook's next hand text, or the text file's next chunk (reshaped for web
    // pages).
    wxString readMore() override;

    // 1 while a workbook is read, 0 for text.
    int32_t getMode() const { return mode; }

    // The reshaping of one web-page chunk: every "<TD" and "</TD" made lower case and a
    // line end put after every "</tr>".
    static wxString reshapeHtml(const wxString& chunk);

private:
    bool isHtmlFile();
    // Moves the text file's read position back over the last character read.
    void stepBack();

    int32_t mode = 0;
};
