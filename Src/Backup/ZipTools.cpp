/*
 * Reads and writes single zip parts through minizip, either by command-line style arguments or by
 * direct calls. minizip_main and zipAddFileRange end in ZipPartWriter, which stays open over
 * several adds and has to be closed before the part is a complete zip. miniunzip_main lists or
 * extracts, zipReadEntry reads one entry, and ZipPartReader indexes a part once for repeated
 * reads. Functions that return int give 0 for success and 1 for failure, with the details as text
 * in the caller's buffer. Entry names are compared with "\" read as "/".
 */
#include "Backup/ZipTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace
{
// Contents are copied in blocks of this size, so memory use does not grow with the entry.
constexpr size_t readBlock = 1048576;

// Appends to the caller's report, keeping it below zipReportSize bytes.
class Report
{
public:
    // With a null buffer, line() does nothing. Passing false for `empty` keeps the text already
    // there, so that a second report can continue it.
    explicit Report(char* buffer, bool empty = true)
        : m_buffer(buffer)
    {
        if (m_buffer && empty)
            m_buffer[0] = '\0';
    }

    void line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // After an overflow further lines are dropped, so the overflow message stays the whole
        // report.
        if (!m_buffer || m_overflow)
            return;
        char text[4096];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        const size_t used = strlen(m_buffer);
        const size_t add = strlen(text);
        // The ">=" keeps one byte for the terminating zero, which the memcpy below copies along as
        // add + 1. A line that does not fit replaces the entire report instead of being cut.
        if (used + add >= zipReportSize)
        {
            snprintf(m_buffer, zipReportSize, "%s", "error: output overflow");
            m_overflow = true;
            return;
        }
        memcpy(m_buffer + used, text, add + 1);
    }

private:
    char* m_buffer;
    bool m_overflow = false;
};

// Archives may hold names with either slash; bringing both sides to "/" lets them match.
std::string slashed(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

bool fileExists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

bool makeFolders(const std::string& folder)
{
    if (folder.empty())
        return true;
    struct stat st{};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Parents are made first: for "a/b/c" the calls go down to "a" and create the folders on the
    // way back. The test for cut > 0 stops at the root of an absolute path.
    const size_t cut = folder.find_last_of('/');
    if (cut != std::string::npos && cut > 0 && !makeFolders(folder.substr(0, cut)))
        return false;
    // EEXIST is accepted because the folder may have appeared since the stat above.
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// Locates an entry by exact name, "\" read as "/" on both sides.
bool locate(unzFile zip, const std::string& wanted)
{
    const std::string target = slashed(wanted);
    // Walks the directory from the start and takes the first match. On success the match is the
    // current entry of `zip`, which the callers then open.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip))
    {
        char name[4096];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        if (slashed(name) == target)
            return true;
    }
    return false;
}

const char* methodName(const unz_file_info64& info)
{
    if (info.compression_method == 0)
        return "Stored";
    if (info.compression_method == Z_DEFLATED)
    {
        // Bits 1 and 2 of the flags tell the deflate level. The mask and the division give 0 to 3:
        // flag 2 gives 1, "Defl:X", while flags 4 and 6 give 2 and 3, both "Defl:F".
        const unsigned level = (info.flag & 0x6) / 2;
        return level == 0 ? "Defl:N" : level == 1 ? "Defl:X" : "Defl:F";
    }
    if (info.compression_method == 12)
        return "BZip2 ";
    return "Unkn. ";
}

void listingLine(Report& report, const unz_file_info64& info, const char* name)
{
    // The ratio is the packed size as a percentage of the full one: 250 of 1000 bytes gives 25. An
    // empty entry stays at 0, which avoids a division by zero.
    unsigned long ratio = 0;
    if (info.uncompressed_size > 0)
        ratio = static_cast<unsigned long>((info.compressed_size * 100) / info.uncompressed_size);
    char size[32];
    char packed[32];
    snprintf(size, sizeof size, "%8llu", static_cast<unsigned long long>(info.uncompressed_size));
    snprintf(packed, sizeof packed, "%8llu", static_cast<unsigned long long>(info.compressed_size));
    // A "*" marks an encrypted entry, told by flag bit 0. The month is stored from 0 and so gets 1
    // added; the year is shown with two digits.
    report.line("%s  %6s%c%s %3lu%%  %2.2lu-%2.2lu-%2.2lu  %2.2lu:%2.2lu  %8.8lx   %s\n", size, methodName(info),
                (info.flag & 1) ? '*' : ' ', packed, ratio, static_cast<unsigned long>(info.tmu_date.tm_mon + 1),
                static_cast<unsigned long>(info.tmu_date.tm_mday),
                static_cast<unsigned long>(info.tmu_date.tm_year % 100),
                static_cast<unsigned long>(info.tmu_date.tm_hour), static_cast<unsigned long>(info.tmu_date.tm_min),
                static_cast<unsigned long>(info.crc), name);
}

int listOne(const std::string& part, const std::string& entry, Report& report)
{
    unzFile zip = unzOpen64(part.c_str());
    if (!zip)
    {
        report.line("Cannot open %s or %s.zip\n", part.c_str(), part.c_str());
        return 1;
    }
    // Stays 1 until the listing line is written. An entry that is not found adds no text to the
    // report.
    int rc = 1;
    if (locate(zip, entry))
    {
        char name[4096];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        bool readable = unzOpenCurrentFile(zip) == UNZ_OK;
        if (readable)
        {
            // A quick test with the first 8192 bytes at most, so damage further in does not show
            // here. An empty entry reads 0 bytes and passes.
            std::vector<char> block(8192);
            readable = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size())) >= 0;
            unzCloseCurrentFile(zip);
        }
        if (!readable)
            report.line("validation error in file: %s\n", name);
        else
        {
            listingLine(report, info, name);
            rc = 0;
        }
    }
    unzClose(zip);
    return rc;
}

// Writes the current entry to `path` through "<path>.vnextract", renamed over the
// destination only after the whole entry was read with a matching checksum.
bool writeCurrent(unzFile zip, const std::string& path, Report& report)
{
    const std::string temp = path + ".vnextract";
    if (unzOpenCurrentFile(zip) != UNZ_OK)
    {
        report.line("error %d with zipfile in unzOpenCurrentFile\n", UNZ_ERRNO);
        return false;
    }
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out)
    {
        unzCloseCurrentFile(zip);
        report.line("error opening %s\n", temp.c_str());
        return false;
    }
    std::vector<char> block(readBlock);
    bool ok = true;
    for (;;)
    {
        const int got = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (got < 0)
        {
            report.line("error %d with zipfile in unzReadCurrentFile\n", got);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (fwrite(block.data(), 1, static_cast<size_t>(got), out) != static_cast<size_t>(got))
        {
            report.line("error in writing extracted file\n");
            ok = false;
            break;
        }
    }
    // Buffered data may reach the disk only now, so a full disk can show up here first.
    if (fclose(out) != 0)
        ok = false;
    // minizip compares the checksum when an entry that was read to its end is closed, so this
    // result belongs to the check. Testing `ok` first keeps an earlier error as the reported one.
    const int closed = unzCloseCurrentFile(zip);
    if (ok && closed != UNZ_OK)
    {
        report.line("error %d with zipfile in unzCloseCurrentFile\n", closed);
        ok = false;
    }
    // The temporary file is in the same folder as the destination, so the rename replaces the old
    // file in one step. Until then a previous file at `path` is untouched.
    if (ok && rename(temp.c_str(), path.c_str()) != 0)
    {
        report.line("error opening %s\n", path.c_str());
        ok = false;
    }
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

int extractOne(const std::string& part, const std::string& entry, const std::string& folder, Report& report)
{
    unzFile zip = unzOpen64(part.c_str());
    if (!zip)
    {
        report.line("Cannot open %s or %s.zip\n", part.c_str(), part.c_str());
        return 1;
    }
    // An empty folder means the current one and needs no creating.
    if (!folder.empty() && !makeFolders(folder))
    {
        report.line("Error changing into %s, aborting\n", folder.c_str());
        unzClose(zip);
        return 1;
    }
    int rc = 1;
    if (!locate(zip, entry))
        report.line("file %s not found in the zipfile\n", entry.c_str());
    else
    {
        const std::string name = slashed(entry);
        const size_t cut = name.find_last_of('/');
        // Only the last part of the name is used, so the entry's folders are not rebuilt:
        // "Databases/DB0.backup" into "/tmp/r" becomes "/tmp/r/DB0.backup". A name ending in "/"
        // leaves nothing and is refused below, as are "." and "..".
        const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
        if (base.empty() || base == "." || base == "..")
            report.line("refused entry outside the folder: %s\n", entry.c_str());
        else
        {
            const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + base;
            report.line(" extracting: %s\n", path.c_str());
            if (writeCurrent(zip, path, report))
                rc = 0;
        }
    }
    unzClose(zip);
    return rc;
}

int extractAll(const std::string& part, const std::string& folder, Report& report)
{
    unzFile zip = unzOpen64(part.c_str());
    if (!zip)
    {
        report.line("Cannot open %s or %s.zip\n", part.c_str(), part.c_str());
        return 1;
    }
    if (!makeFolders(folder))
    {
        report.line("Error changing into %s, aborting\n", folder.c_str());
        unzClose(zip);
        return 1;
    }
    // Unlike extractOne, this keeps the folders of the entries. A refused or failed entry is only
    // reported and the loop goes on, so the result is 0 once the part is open and the folder
    // exists.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip))
    {
        char raw[4096];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const std::string name = slashed(raw);
        // Has to come before the path is put together. It also rules out an empty name, on which
        // back() below would be undefined.
        if (!zipEntryNameIsSafe(name))
        {
            report.line("refused entry outside the folder: %s\n", raw);
            continue;
        }
        const std::string path = folder + "/" + name;
        // A name that ends in "/" is a folder entry and has no contents to write.
        if (name.back() == '/')
        {
            report.line("creating directory: %s\n", name.c_str());
            makeFolders(path.substr(0, path.size() - 1));
            continue;
        }
        // A zip need not list its folders, so the parent is made for each file. There is a slash
        // to find in any case, since one was put behind `folder`.
        makeFolders(path.substr(0, path.find_last_of('/')));
        report.line(" extracting: %s\n", path.c_str());
        writeCurrent(zip, path, report);
    }
    unzClose(zip);
    return 0;
}
} // namespace

bool zipEntryNameIsSafe(const std::string& raw)
{
    const std::string name = slashed(raw);
    // An absolute name would ignore the destination folder; the next test does the same for a
    // drive such as "C:".
    if (name.empty() || name[0] == '/')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    size_t start = 0;
    // Checks the name part by part. "a/../b" is refused although it stays inside, while "a..b"
    // passes because only a whole part counts. With "a/.." the second round starts at 2 and finds
    // "..". The "<=" allows the empty last part of a name ending in "/".
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (std::string_view(name).substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int miniunzip_main(int argc, const char* const* argv, char* buffer)
{
    Report report(buffer);
    bool list = false;
    bool extractFlat = false;
    std::string folder;
    std::vector<std::string> plain;
    // Starts at 1 because the first argument is the program's name. What is not an option is
    // collected in order: the part first, then the entry. So "-o a.zip TOC.xml -d /tmp" extracts
    // TOC.xml from a.zip into /tmp. "-o" and "-x" are accepted without effect.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "-l" || arg == "-v")
            list = true;
        else if (arg == "-e")
            extractFlat = true;
        else if (arg == "-o" || arg == "-x")
            continue;
        else if (arg == "-d" && i + 1 < argc)
            folder = argv[++i];
        else
            plain.push_back(arg);
    }
    if (plain.empty())
    {
        report.line("no zip file given\n");
        return 1;
    }
    const std::string& part = plain[0];
    // Listing needs an entry name; without one the result is 1 with an empty report.
    if (list)
        return plain.size() > 1 ? listOne(part, plain[1], report) : 1;
    if (plain.size() > 1)
        return extractOne(part, plain[1], folder, report);
    (void)extractFlat;
    return extractAll(part, folder.empty() ? std::string(".") : folder, report);
}

namespace
{
// minizip's own open function, which openUnbuffered calls. The ZipPartWriter constructor sets it
// before the part is opened.
open64_file_func g_plainOpen = nullptr;

// Opens the part file without stdio buffering.
voidpf ZCALLBACK openUnbuffered(voidpf opaque, const void* filename, int mode)
{
    voidpf stream = g_plainOpen(opaque, filename, mode);
    // setvbuf has to come before any other operation on the stream, so it is done right after
    // opening. The cast holds because minizip's default functions work on a FILE*.
    if (stream)
        setvbuf(static_cast<FILE*>(stream), nullptr, _IONBF, 0);
    return stream;
}

// Adds to an open part (the report's first lines are the caller's).
int addToOpenPart(zipFile zip, Report& report, const std::string& storedName, const std::string& source,
                  int64_t offset, int64_t length)
{
    FILE* in = fopen(source.c_str(), "rb");
    if (!in)
    {
        report.line("error in opening %s for reading\n", source.c_str());
        return 1;
    }
    fseeko(in, 0, SEEK_END);
    const int64_t total = ftello(in);
    report.line("File : %s is %lld bytes\n", source.c_str(), static_cast<long long>(total));
    // A negative length means up to the end: with 1000 bytes and offset 400, 600 remain.
    int64_t remaining = length < 0 ? total - offset : length;
    // The range must lie within the file: offset 1200 of 1000 leaves -200 and is refused, as is
    // 400 + 700. This comes before the entry is opened, so a bad range adds nothing to the part.
    if (offset < 0 || remaining < 0 || offset + remaining > total || fseeko(in, offset, SEEK_SET) != 0)
    {
        report.line("error in reading %s\n", source.c_str());
        fclose(in);
        return 1;
    }
    // Left at zero, so the source file's date is not stored.
    zip_fileinfo info{};
    // Sizes from 0xFFFFFFFF on do not fit the 32-bit fields of a plain entry. minizip has to know
    // this before the data is written, hence the decision by the uncompressed length.
    const int zip64 = remaining >= 0xFFFFFFFFll ? 1 : 0;
    if (zipOpenNewFileInZip64(zip, storedName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK)
    {
        report.line("error in opening %s in zipfile\n", storedName.c_str());
        fclose(in);
        return 1;
    }
    std::vector<char> block(readBlock);
    int rc = 0;
    while (remaining > 0)
    {
        // The last block is shorter: 2621440 bytes go as two full blocks and one of 524288.
        const size_t want = static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(block.size())));
        const size_t got = fread(block.data(), 1, want, in);
        // The range was checked against the file size, so a short read means a read error or a
        // file that has shrunk.
        if (got != want)
        {
            report.line("error in reading %s\n", source.c_str());
            rc = 1;
            break;
        }
        if (zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(got)) != ZIP_OK)
        {
            report.line("error in writing %s in the zipfile\n", storedName.c_str());
            rc = 1;
            break;
        }
        remaining -= static_cast<int64_t>(got);
    }
    fclose(in);
    // The entry is closed after an error too, and then holds the bytes written so far. A close
    // error is reported only when nothing failed before.
    if (zipCloseFileInZip(zip) != ZIP_OK && rc == 0)
    {
        report.line("error in closing %s in the zipfile\n", storedName.c_str());
        rc = 1;
    }
    return rc;
}
} // namespace

ZipPartWriter::ZipPartWriter(const std::string& partIn)
    : m_part(partIn)
{
    // A name without any "." gets the ending: "part" becomes "part.zip". A "." in a folder name
    // counts as well, so "/a.b/part" stays as it is.
    if (m_part.find('.') == std::string::npos)
        m_part += ".zip";
    zlib_filefunc64_def functions{};
    // Takes minizip's default file functions and exchanges only the open call, so reading, writing
    // and seeking stay the library's own.
    fill_fopen64_filefunc(&functions);
    g_plainOpen = functions.zopen64_file;
    functions.zopen64_file = openUnbuffered;
    // An existing part is opened for adding and keeps its entries; otherwise a new one is created.
    // If this fails the handle is null, which add() reports.
    m_zip = zipOpen2_64(m_part.c_str(), fileExists(m_part) ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE, nullptr,
                        &functions);
}

ZipPartWriter::~ZipPartWriter()
{
    // The result is lost here, so a caller that has to know whether the part is complete calls
    // close() itself.
    close();
}

int ZipPartWriter::add(const std::string& storedName, const std::string& source, int64_t offset, int64_t length,
                       char* buffer)
{
    // This empties the buffer, so the report of one add has to be read before the next.
    Report report(buffer);
    if (!m_zip)
    {
        report.line("error opening %s\n", m_part.c_str());
        return 1;
    }
    report.line("creating %s\n", m_part.c_str());
    return addToOpenPart(static_cast<zipFile>(m_zip), report, storedName, source, offset, length);
}

bool ZipPartWriter::close()
{
    if (!m_zip)
        return true;
    // zipClose writes the zip's central directory, without which the entries added cannot be
    // found. The handle is gone even if that fails, so it is cleared either way and a second
    // close() does nothing and returns true.
    const bool ok = zipClose(static_cast<zipFile>(m_zip), nullptr) == ZIP_OK;
    m_zip = nullptr;
    return ok;
}

int zipAddFileRange(const std::string& part, const std::string& storedName, const std::string& source,
                    int64_t offset, int64_t length, char* buffer)
{
    ZipPartWriter writer(part);
    int rc = writer.add(storedName, source, offset, length, buffer);
    // close() stands first in the condition so that it also runs after a failed add. Its own
    // failure is appended to the report only if the add succeeded.
    if (!writer.close() && rc == 0)
    {
        Report(buffer, false).line("error in closing %s\n", part.c_str());
        rc = 1;
    }
    return rc;
}

int minizip_main(int argc, const char* const* argv, char* buffer)
{
    std::string stored;
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i] ? argv[i] : "";
        // Here "-d" gives the name in the archive, while miniunzip_main takes a folder with it.
        // The options skipped below have no effect; the compression level is fixed in
        // addToOpenPart.
        if (arg == "-d" && i + 1 < argc)
            stored = argv[++i];
        else if (arg == "-a" || arg == "-o" || arg == "-0" || arg == "-9")
            continue;
        else
            plain.push_back(arg);
    }
    if (plain.size() < 2)
    {
        Report report(buffer);
        report.line("error opening %s\n", plain.empty() ? "" : plain[0].c_str());
        return 1;
    }
    if (stored.empty())
        stored = plain[1];
    // Offset 0 and length -1 store the whole file.
    return zipAddFileRange(plain[0], stored, plain[1], 0, -1, buffer);
}

bool zipListEntries(const std::string& part, std::vector<ZipListedEntry>& entries)
{
    // Cleared before the part is opened, so a failure leaves an empty list and not the one of an
    // earlier call.
    entries.clear();
    unzFile zip = unzOpen64(part.c_str());
    if (!zip)
        return false;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip))
    {
        char name[4096];
        unz_file_info64 info{};
        // An unreadable directory record ends the list; the entries before it are kept and the
        // result is still true.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        entries.push_back({slashed(name), info.uncompressed_size, info.compressed_size,
                           static_cast<uint32_t>(info.crc)});
    }
    unzClose(zip);
    return true;
}

namespace
{
// Reads the current entry of an open part through (see zipReadEntry).
bool readCurrentEntry(unzFile zip, const std::string& entry, const std::string& out, bool append, std::string& error)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
    {
        error = "entry " + entry + " cannot be opened";
        return false;
    }
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    FILE* file = nullptr;
    // With an empty `out` the entry is only read through to check it. Appending lets several
    // entries be joined into one file, one call after the other.
    if (!out.empty())
    {
        file = fopen(out.c_str(), append ? "ab" : "wb");
        if (!file)
        {
            error = "cannot write " + out;
            unzCloseCurrentFile(zip);
            return false;
        }
    }
    std::vector<char> block(readBlock);
    uint64_t total = 0;
    bool ok = true;
    for (;;)
    {
        const int got = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (got < 0)
        {
            error = "read error in " + entry;
            ok = false;
            break;
        }
        if (got == 0)
            break;
        total += static_cast<uint64_t>(got);
        if (file && fwrite(block.data(), 1, static_cast<size_t>(got), file) != static_cast<size_t>(got))
        {
            error = "cannot write " + out;
            ok = false;
            break;
        }
    }
    // The file is closed whatever happened before; a failure to flush counts only if no earlier
    // error is set.
    if (file && fclose(file) != 0 && ok)
    {
        error = "cannot write " + out;
        ok = false;
    }
    const int closed = unzCloseCurrentFile(zip);
    // The close gives the checksum result, and the byte count also catches an entry that ended
    // early. Data goes straight to `out`, without the temporary file of writeCurrent, so after an
    // error the bytes written so far remain there.
    if (ok && (closed != UNZ_OK || total != info.uncompressed_size))
    {
        error = "checksum error in " + entry;
        ok = false;
    }
    return ok;
}
} // namespace

bool zipReadEntry(const std::string& part, const std::string& entry, const std::string& out, bool append,
                  std::string& error)
{
    unzFile zip = unzOpen64(part.c_str());
    if (!zip)
    {
        error = "cannot open " + part;
        return false;
    }
    // Each call opens the part and searches from its first entry; for many entries of one part
    // ZipPartReader saves both.
    if (!locate(zip, entry))
    {
        error = "entry " + entry + " not found in " + part;
        unzClose(zip);
        return false;
    }
    const bool ok = readCurrentEntry(zip, entry, out, append, error);
    unzClose(zip);
    return ok;
}

ZipPartReader::ZipPartReader(const std::string& part)
{
    unzFile zip = unzOpen64(part.c_str());
    if (!zip)
        return;
    // Kept open until the destructor. If the part could not be opened it stays null and read()
    // fails.
    m_zip = zip;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip))
    {
        char name[4096];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // The position lets read() jump straight to the entry later instead of walking the
        // directory again.
        unz64_file_pos pos{};
        unzGetFilePos64(zip, &pos);
        m_entries.push_back({slashed(name), info.uncompressed_size, info.compressed_size, static_cast<uint32_t>(info.crc)});
        m_positions.emplace_back(pos.pos_in_zip_directory, pos.num_of_file);
        // m_entries and m_positions grow together, so the number stored here fits both.
        m_index.emplace(m_entries.back().name, m_entries.size() - 1);
    }
}

ZipPartReader::~ZipPartReader()
{
    if (m_zip)
        unzClose(static_cast<unzFile>(m_zip));
}

bool ZipPartReader::read(const std::string& entry, const std::string& out, bool append, std::string& error)
{
    if (!m_zip)
    {
        error = "cannot open the part";
        return false;
    }
    // The names were indexed with "/", so the wanted one is converted in the same way before the
    // lookup.
    const auto found = m_index.find(slashed(entry));
    if (found != m_index.end())
    {
        unz64_file_pos pos{m_positions[found->second].first, m_positions[found->second].second};
        // The jump changes the current entry of the shared handle, so reads on one reader must not
        // overlap.
        if (unzGoToFilePos64(static_cast<unzFile>(m_zip), &pos) == UNZ_OK)
            return readCurrentEntry(static_cast<unzFile>(m_zip), entry, out, append, error);
    }
    // Reached for an unknown name and also when the jump to a known one fails.
    error = "entry " + entry + " not found";
    return false;
}
