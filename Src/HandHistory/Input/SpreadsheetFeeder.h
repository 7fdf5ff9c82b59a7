#pragma once

#include <cstdint>
#include <vector>

#include <wx/ffile.h>
#include <wx/string.h>

#include "HandHistory/Input/HandHistoryFeeder.h"

// Reads hand histories exported as an Excel workbook (.xlsx, a zip archive of XML parts):
// one hand per cell of column F from row 4 on (rows 1 to 3 are headers), a hand too long
// for one cell continuing in rows that hold only column F.
//
// loadFile unpacks the sheet and the shared strings into a temporary folder of the
// workbook's own (named by the MD5 of its path) and scans the sheet once for the
// shared-string numbers of the hand cells; feeding then walks the hands in order, reading
// the shared strings forward in step. Both parts are read in pieces of 65536 bytes, so a
// large workbook is never held whole in memory. Two feeders must not load the same
// workbook at the same time.
class HandHistoryFeederXlsx : public HandHistoryFeeder
{
public:
    HandHistoryFeederXlsx();
    ~HandHistoryFeederXlsx() override;

    // The whole-file flag is not used. False when the sheet or the shared strings are
    // missing; a workbook without data rows loads with no hands.
    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    // Closes the shared strings and deletes the temporary folder.
    void closeFile() override;
    // Feeds the next line of the current hand (moving to the next hand when one is
    // finished); returns the index of the line end used.
    int process(HandHistory* parser) override;
    wxString getInfoProgress() override;
    bool isOpen() override;
    // All hands were handed out and fed; a workbook without hands is complete at once.
    bool isComplete() override;
    bool canProcessNow() override;
    // An estimate from the workbook size and the share of hands handed out.
    uint64_t bytesRead() override;
    // Every hand is the last of its cell.
    bool atLastHand(bool duplicate) override;
    wxString getFileName() override;

    // The text of the next hand: the shared strings of its cells, each followed by a line
    // feed; empty when all hands were handed out.
    virtual wxString readMore();

    // Writes the entries of the workbook whose names end in "sheet1.xml" and
    // "sharedStrings.xml" into the folder under those two names. False (logged) when the
    // workbook or an entry cannot be read or a file cannot be written.
    static bool extractSheetFilesTo(const wxString& workbook, const wxString& folder);
    // Scans the sheet for the shared-string numbers of the column's cells from row 4 on.
    bool buildStringItemList(const wxString& sheetPath, const wxString& column);
    // Up to `maximum` bytes from the file's position decoded as UTF-8; a character cut by
    // the end is left for the next read.
    static wxString readXMLFile(wxFFile& file, size_t maximum);
    // The text of shared string `number`: its text runs joined, character references and
    // entities decoded. Strings are read forward only: a number below one already passed
    // gives an empty text.
    wxString getStringItem(uint32_t number);

    // The text of one shared-string element's content: every text run (phonetic runs
    // left out) joined, XML references and the workbook's _xHHHH_ escapes decoded.
    static wxString sharedStringText(const wxString& content);

    // The shared-string numbers of the hands, one list per hand.
    const std::vector<std::vector<uint32_t>>& items() const { return m_items; }

protected:
    wxString m_tempFolder;
    std::vector<std::vector<uint32_t>> m_items;
    wxString m_sharedBuffer;
    uint32_t m_currentItem = 0;
    uint32_t m_stringsConsumed = 0;
    wxFFile m_sharedFile;
    uint64_t m_workbookSize = 0;
    wxString m_workbookPath;
    wxString m_handText;
    uint64_t m_pos = 0;

private:
    void addRow(const wxString& row, const wxString& column);
    void removeTempFolder();
};
