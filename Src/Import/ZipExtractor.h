#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"

class wxFFile;

// Unpacks the zip archives of one manual import into temporary folders, so that their
// files can be imported like any chosen file. Every archive gets a folder of its own
// (named after the archive, with a unique suffix), so two archives of the same name from
// different folders never mix their entries. The folders are removed by clear() or when
// the extractor goes away. One extractor serves one run: the archives it unpacks share
// one total (Limits). Used by one thread at a time; it has no lock.
class ZipExtractor
{
public:
    // Most bytes read from an entry at a time.
    static constexpr size_t kCopyChunk = 65536;
    // Entry names are read up to this many bytes minus one.
    static constexpr size_t kNameBuffer = 1024;
    // An extracted file whose full path is longer is skipped.
    static constexpr size_t kPathLimit = 1024;
    // An entry whose uncompressed size is larger is skipped.
    static constexpr uint64_t kLargeFileLimit = 536870912;

    // What one extractor (one run) may put into the temporary folder: the entries of all
    // its archives together, and the free space that must stay on the folder's disk. A
    // small archive can state gigabytes; extraction stops (reported) before either is
    // passed, with the entries extracted so far kept. Process-wide; tests set small values
    // and put back the old.
    struct Limits
    {
        uint64_t archiveTotal = 2147483648ull;
        uint64_t freeSpaceMargin = 1073741824ull;
    };
    static Limits limits();
    static Limits setLimits(const Limits& limits);

    ZipExtractor() = default;
    ~ZipExtractor();
    ZipExtractor(const ZipExtractor&) = delete;
    ZipExtractor& operator=(const ZipExtractor&) = delete;

    // Unpacks the archive and returns the full paths of the files written, in the
    // archive's entry order; an empty list when nothing could be extracted. An entry that
    // cannot be read in full, or whose file cannot be written in full, is left out and its
    // partial file removed: nothing of a broken entry is imported. The entry that would pass
    // a limit (Limits) is left out the same way, and the entries after it are not read.
    Array<wxString> extract(const wxString& archivePath);

    // Deletes every temporary folder made so far, with all it contains. What was unpacked
    // still counts against the total.
    void clear();

    // The problems met by the last extract, one readable line each (entries skipped for
    // a path outside the folder or a read or write error, a damaged archive, a limit
    // reached), for the caller to show in the import log. Empty when the last extraction
    // went through in order.
    const Array<wxString>& getErrors() const { return m_errors; }

    // The temporary folder the last successful extract unpacked into (empty before).
    const wxString& getLastFolder() const { return m_lastFolder; }

private:
    enum class CopyResult
    {
        Copied,
        ReadFailed,
        WriteFailed,
        OverBudget
    };

    // `zip` is minizip's unzFile of the open archive. At most `budget` bytes are written.
    wxString filename(void* zip) const;
    CopyResult extractFile(void* zip, wxFFile& out, uint64_t budget) const;
    void fail(const wxString& logLine, const wxString& userLine);

    mutable std::vector<char> m_buffer; // the copy buffer, alive during one extract
    Array<wxString> m_folders;
    Array<wxString> m_errors;
    wxString m_lastFolder;
    uint64_t m_unpacked = 0; // bytes written by every extract so far
};
