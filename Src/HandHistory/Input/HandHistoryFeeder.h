#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <wx/ffile.h>
#include <wx/string.h>

class HandHistory;

// The source of hand text for one parser run.
//
// The import code gets a feeder from a site interface (or builds one), loads a file or a
// text into it and then calls process repeatedly; each call hands at most one line to the
// parser. The feeder never recognises hands: it says whether a line can be fed now
// (canProcessNow), whether everything has been fed (isComplete) and whether the hand just
// finished is the newest one in the source (atLastHand), so that only the newest hand of a
// growing file goes on to the HUD.
//
// Calling order: construct; loadFile; then in rounds: skip the feeder when isComplete,
// otherwise call process repeatedly, ask atLastHand after each finished hand and end the
// round when canProcessNow is false; release the feeder when done. A feeder is used by
// one thread at a time and fed to one parser at a time. Feeders are held by SmartPointer.
class HandHistoryFeeder
{
public:
    HandHistoryFeeder();
    // Releasing the last reference closes the source.
    virtual ~HandHistoryFeeder();
    HandHistoryFeeder(const HandHistoryFeeder&) = delete;
    HandHistoryFeeder& operator=(const HandHistoryFeeder&) = delete;

    // Opens a source; false with the error text filled when it cannot be opened. The
    // whole-file flag is true when the source is finished (manual import, one-off parses)
    // and false for automatic import, where the client may still be appending.
    virtual bool loadFile(const wxString& source, bool wholeFile, wxString& error) = 0;
    // Empties the recorded warnings.
    virtual void closeFile();
    // Feeds the next line (at most one) to the parser.
    virtual int process(HandHistory* parser) = 0;
    // A short position text, appended to the message of an exception caught while feeding.
    virtual wxString getInfoProgress() = 0;
    virtual bool isOpen() = 0;
    // Everything has been fed and nothing more will come.
    virtual bool isComplete() = 0;
    // A line can be fed now.
    virtual bool canProcessNow() = 0;
    // Amount fed so far (the manual import shows it in units of 1024).
    virtual uint64_t bytesRead() = 0;
    // The hand just finished is the newest in the source. The automatic importer passes
    // true after a duplicate hand.
    virtual bool atLastHand(bool duplicate) = 0;
    // Name of the fed file (empty for memory feeders).
    virtual wxString getFileName() = 0;

    // Records a warning text about the fed file; true when it was not recorded before. The
    // import code shows or logs a warning only when this is true, so each distinct text
    // appears once per feeder. closeFile and every loadFile forget the texts.
    bool registerFileWarning(const wxString& warning);

    // Archives a processed file into the processed-files folder by site and date (see
    // ProcessedFileArchive.cpp). The text feeder calls it when it goes (remove true,
    // force false).
    static void moveProcessedFile(const wxString& path, const wxString& siteName, bool remove, bool force);

    // The first 4096 bytes of the file decoded with encoding detection; empty when the
    // name is empty or the file cannot be opened. Lets a parser recognise a file's format
    // before feeding.
    static wxString readFileDetectData(const wxString& path);

protected:
    std::set<std::wstring> m_fileWarnings;
};

// A hand text held in memory, delivered line by line with trailing white space removed.
//
// In append mode the feeder is a queue: each loadFile appends one hand text and a blank
// line, process consumes lines, and the text is emptied once everything was consumed. In
// replace mode each loadFile replaces the text and starts it from the beginning.
class HandHistoryFeederMemory : public HandHistoryFeeder
{
public:
    explicit HandHistoryFeederMemory(bool appendMode);
    ~HandHistoryFeederMemory() override;

    // The source is the hand text itself; always succeeds.
    bool loadFile(const wxString& text, bool wholeFile, wxString& error) override;
    // Returns the index of the line feed used (or of the end); -1 when nothing was left.
    int process(HandHistory* parser) override;
    wxString getInfoProgress() override;
    bool isOpen() override;
    bool isComplete() override;
    bool canProcessNow() override;
    uint64_t bytesRead() override;
    bool atLastHand(bool duplicate) override;
    wxString getFileName() override;

protected:
    wxString m_text;
    uint64_t m_pos = 0;
    bool m_appendMode;
};

// Follows a hand-history file while the poker client may still be appending to it.
//
// The file is read in chunks of at most 4096 bytes into a decoded buffer, which is refilled
// only when fewer than 512 characters remain undelivered, so a feeder holds little more
// than one chunk of text however large the file is. UTF-16 is decided on the first chunk
// (by its mark) for the whole file. An 8-bit file is decided line by line when the site
// detects UTF-8: a line that is well-formed UTF-8 is read as such, any other as
// Windows-1252 (the 8-bit encoding that the clients write, with the native encoding only
// for a line holding a byte it leaves undefined), so one stray byte changes one line.
// m_encoding still tells what the first chunk looked like. A line cut by the end of a
// chunk is kept back for the next chunk (a line longer than a chunk only its cut
// character).
//
// NUL bytes never reach the parser: a server refuses them in text and every C string
// would end at one. The first one of a file is reported once, as a file warning naming its
// line, when the hand that held it has ended.
//
// In whole-file mode two line feeds are appended at the end of the file so that the last
// line and hand end. In automatic-import mode the feeder never declares itself complete
// while open (unless the file is empty) and an unterminated last line waits for its line
// feed. Releasing the feeder of a completely delivered, automatically imported file
// archives it (MoveProcessedFiles), or deletes it when a derived feeder asked for that.
class HandHistoryFeederText : public HandHistoryFeeder
{
public:
    // Detection and clean-up flags; site feeders combine them.
    static constexpr uint32_t FLAG_DETECT_UTF8 = 0x00001;  // detect UTF-8 on the first chunk
    static constexpr uint32_t FLAG_DETECT_UTF16 = 0x00002; // detect UTF-16 LE / BE on the first chunk
    static constexpr uint32_t FLAG_DROP_NUL = 0x10000;     // drop every NUL byte before decoding, unreported
    // A first line that is not UTF-8 is read as Windows-1252 as always; with this flag a
    // UTF-8 mark before it is skipped.
    static constexpr uint32_t FLAG_FALLBACK_CP1252 = 0x20000;
    // Drop every carriage return that is not followed by a line feed.
    static constexpr uint32_t FLAG_DROP_LONE_CR = 0x40000;

    // Encoding codes of m_encoding (shared with derived feeders).
    static constexpr int32_t ENCODING_NATIVE = 1;
    static constexpr int32_t ENCODING_CP1252 = 2;
    static constexpr int32_t ENCODING_UTF8 = 4;
    static constexpr int32_t ENCODING_UTF16LE = 48;
    static constexpr int32_t ENCODING_UTF16BE = 80;

    // Chunk size and the thresholds of the buffer.
    static constexpr size_t CHUNK_SIZE = 4096;
    static constexpr size_t REFILL_BELOW = 512;
    static constexpr size_t SMALL_FILE = 64;

    explicit HandHistoryFeederText(uint32_t flags);
    HandHistoryFeederText(const wxString& siteName, uint32_t flags);
    ~HandHistoryFeederText() override;

    // Opens the file (four attempts 250 ms apart) and reads its first chunk. May throw
    // Exception "Unreadable file chunk".
    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    // Switches to whole-file mode, records whether everything was delivered and releases
    // the handle; a later read reopens the file by name where the last chunk ended.
    void closeFile() override;
    // Always 0. May throw Exception "Unreadable file chunk" (the feeder is then already
    // past the bad chunk).
    int process(HandHistory* parser) override;
    // "(Line #n)"; nothing right after the feeder's own file warning (until the next
    // process call), which names the line it is about: the import adds the position to
    // every message, and the lines delivered by then are past that line.
    wxString getInfoProgress() override;
    bool isOpen() override;
    bool isComplete() override;
    bool canProcessNow() override;
    uint64_t bytesRead() override;
    bool atLastHand(bool duplicate) override;
    wxString getFileName() override;

    // The line splitter: the pending line first, then the next line of the buffer
    // (refilled from the file when low). False when no complete line is available.
    virtual bool getNextLine(wxString& line);
    virtual wxString getSiteName();
    // Reads and decodes the next chunk.
    virtual wxString readMore();
    // Called after every refill of the buffer.
    virtual void readData();
    // Passes the line to the parser.
    virtual void nextLine(HandHistory* parser, const wxString& line);

    void moveProcessed(bool flag) { m_moveProcessed = flag; }

protected:
    // The first step of destruction: closes the file, then archives or removes it.
    void closeMoveRemoveFile();
    // The current length of the fed file in bytes (0 when it is closed).
    virtual uint64_t getFileLength();
    // The file position is at (or past) the file's length; a closed file counts as at
    // its end.
    bool atFileEnd();
    // Whole-file mode at the file's end, and what is left of the buffer has no line feed:
    // nothing more can be delivered.
    bool onlyUnterminatedRest();

    wxFFile m_file;
    uint64_t m_lineNumber = 0;
    wxString m_fileName;
    uint64_t m_bytesRead = 0;
    wxString m_data;
    uint64_t m_pos = 0;
    bool m_wholeFile = true;
    wxString m_pending;
    bool m_completeAtClose = false;
    bool m_moveProcessed = true;
    bool m_removeProcessed = false;
    bool m_needMore = false;
    wxString m_siteName;
    int32_t m_encoding = 0;
    // Line-end style: 0 unknown, 1 CR LF, 2 LF.
    int32_t m_lineEnd = 0;
    int64_t m_reopenPos = 0;
    uint32_t m_flags;
    bool m_firstRead = true;
    bool m_debug = false;

private:
    // The encoding the first chunk shows, by the detection flags.
    int32_t detectEncoding(const std::string& bytes);
    // Leaves an unterminated last line (or a cut character) for the next chunk.
    void keepBackCutLine(std::string& bytes);
    void dropNulBytes(std::string& bytes);
    // Remembers the line of the file's first NUL, `feedsBefore` lines into this chunk.
    void noteNul(size_t feedsBefore);
    // The file warning about dropped NUL bytes, once, between hands.
    void reportDroppedNul(HandHistory* parser, bool emptyLine);
    // Decodes one chunk by m_encoding, keeping a cut UTF-16 character back for the next
    // chunk. Empty with `unreadable` set when nothing could be decoded.
    wxString decodeChunk(std::string& bytes, bool atFileStart, bool& unreadable);
    // 8-bit bytes, each line as UTF-8 when it is, else as Windows-1252.
    wxString decodeLines(const std::string& bytes, bool atFileStart);
    // Lines of one verdict; Windows-1252 ones fall back to the native encoding per line.
    wxString decodeRun(const unsigned char* b, size_t n, bool utf8, bool atFileStart);
    void seekBack(int64_t count);

    // Line of the file's first NUL byte (0: none), and whether it was reported.
    uint64_t m_nulLine = 0;
    bool m_nulReported = false;
    bool m_lastLineEmpty = false;
    // The last process call gave a file warning that names its line.
    bool m_ownLineReported = false;
};
