#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Command-style zip tools over minizip. Each takes an argument vector like a command line
// (element 0 the tool's name) and a caller-owned report buffer of zipReportSize bytes,
// which it empties first and then appends its report lines to. A line that would make the
// report reach zipReportSize bytes is not appended; the report becomes
// "error: output overflow" instead.
//
// Paths are used as given (absolute paths in practice); the tools never change the
// process's working folder.

constexpr size_t zipReportSize = 10240;

// "miniunzip" "-l" part entry: 0 when the part holds exactly that entry ("\" read as "/")
// and its first 8,192 bytes can be read; the listing line is then in the report.
// "miniunzip" "-e" "-o" part entry "-d" folder: writes the entry to folder/<last name
// component>, through a temporary file beside it that replaces an existing file only
// once the whole entry was read and its checksum matched.
// "miniunzip" part "-x" "-d" folder: writes every entry below the folder with its folders;
// entries whose name is absolute or climbs out with ".." are refused and reported
// ("refused entry outside the folder: %s\n"). 0 once the part was opened.
int miniunzip_main(int argc, const char* const* argv, char* report);

// "minizip" "-d" stored-name "-a" part source: adds the source file to the part under the
// stored name (the part is created when missing; a part path without "." gets ".zip").
int minizip_main(int argc, const char* const* argv, char* report);

// Adds `length` bytes of `source` from `offset` (the whole file from there when length is
// negative) to the part under the stored name, deflated at the default level, with no
// time stamp. Reports like minizip_main. 0 on success.
int zipAddFileRange(const std::string& part, const std::string& storedName, const std::string& source,
                    int64_t offset, int64_t length, char* report);

// A part kept open for a run of additions (the central directory is written once, at
// close). Writes reach the disk unbuffered, so the part's size on disk follows the
// entries as they are added.
class ZipPartWriter
{
public:
    explicit ZipPartWriter(const std::string& part);
    ~ZipPartWriter();
    ZipPartWriter(const ZipPartWriter&) = delete;
    ZipPartWriter& operator=(const ZipPartWriter&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // As zipAddFileRange, into this part. 0 on success.
    int add(const std::string& storedName, const std::string& source, int64_t offset, int64_t length, char* report);
    // Writes the central directory; false when that failed.
    bool close();

private:
    void* m_zip = nullptr;
    std::string m_part;
};

// One entry of a part's central directory.
struct ZipListedEntry
{
    std::string name;
    uint64_t size = 0;           // uncompressed
    uint64_t compressedSize = 0;
    uint32_t crc = 0;
};

// The part's entries in directory order; false when it cannot be opened.
bool zipListEntries(const std::string& part, std::vector<ZipListedEntry>& entries);

// Reads the entry through to its end and checks its checksum; when `out` is not empty the
// data is appended to that file as it is read. False (with the reason in `error`) when the
// part or the entry cannot be opened, a read fails, the size or the checksum does not match,
// or the output cannot be written.
bool zipReadEntry(const std::string& part, const std::string& entry, const std::string& out, bool append,
                  std::string& error);

// One part opened once: its listing, and entries read by their directory position, so
// that reading every entry of a large part costs no search per entry.
class ZipPartReader
{
public:
    explicit ZipPartReader(const std::string& part);
    ~ZipPartReader();
    ZipPartReader(const ZipPartReader&) = delete;
    ZipPartReader& operator=(const ZipPartReader&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    const std::vector<ZipListedEntry>& entries() const { return m_entries; }
    // As zipReadEntry, for an entry of this part.
    bool read(const std::string& entry, const std::string& out, bool append, std::string& error);

private:
    void* m_zip = nullptr;
    std::vector<ZipListedEntry> m_entries;
    std::vector<std::pair<uint64_t, uint64_t>> m_positions; // same order as m_entries
    std::map<std::string, size_t> m_index;
};

// True when the entry name stays inside the folder it is unpacked to: not empty, not
// absolute, no drive letter, no ".." component (either separator).
bool zipEntryNameIsSafe(const std::string& name);
