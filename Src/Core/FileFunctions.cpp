#include "Core/FileFunctions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/arrstr.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"

namespace fs = std::filesystem;

namespace
{
// ---------------------------------------------------------------------------------------
// Small helpers

std::string nativePath(const wxString& path)
{
    const wxScopedCharBuffer bytes = path.fn_str();
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

fs::path fsPath(const wxString& path)
{
    return fs::path(nativePath(path));
}

bool isDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens for binary reading without involving the toolkit's error log (a missing file is
// an expected answer here, not something to show the user).
FILE* openForReading(const wxString& path)
{
    const std::string native = nativePath(path);
    if (native.empty())
        return nullptr;
    return std::fopen(native.c_str(), "rbe"); // "e": not inherited by started programs
}

bool openInto(wxFFile& file, const wxString& path)
{
    FILE* fp = openForReading(path);
    if (!fp)
        return false;
    if (file.IsOpened())
        file.Close();
    file.Attach(fp, path);
    return true;
}

// Bytes left from the file's current position, cut to the maximum length when positive.
size_t readCount(FILE* fp, int64_t maxLength)
{
    struct stat st;
    if (::fstat(::fileno(fp), &st) != 0)
        return 0;
    const off_t pos = ::ftello(fp);
    int64_t count = static_cast<int64_t>(st.st_size) - (pos > 0 ? static_cast<int64_t>(pos) : 0);
    if (count < 0)
        count = 0;
    if (maxLength > 0 && count > maxLength)
        count = maxLength;
    return static_cast<size_t>(count);
}

size_t readSome(FILE* fp, void* into, size_t count)
{
    // A previous read may have hit the end; a file that grows meanwhile must be read anew.
    std::clearerr(fp);
    return std::fread(into, 1, count, fp);
}

// One character per byte (ISO-8859-1): no decoding at this level.
wxString latin1Text(const char* bytes, size_t count)
{
    if (count == 0)
        return wxString();
    return wxString(bytes, wxConvISO8859_1, count);
}

bool endsWithVne(const wxString& path)
{
    return path.EndsWith(".vne");
}

// ---------------------------------------------------------------------------------------
// Writing

bool writeAll(int fd, const char* bytes, size_t length)
{
    while (length > 0)
    {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool writeBytes(const wxString& path, const char* bytes, size_t length)
{
    std::string target = nativePath(path);
    if (target.empty())
        return false;

    // Write through a symbolic link to the file it names, and keep an existing file's mode.
    struct stat existing;
    bool haveExisting = ::stat(target.c_str(), &existing) == 0;
    if (haveExisting)
    {
        if (char* real = ::realpath(target.c_str(), nullptr))
        {
            target = real;
            std::free(real);
        }
    }

    // A new name beside the target; created with the usual 0666 less the creation mask.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temp = target + ".vntmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        // No room for a temporary file beside the target (a folder we may not add to):
        // write the file in place.
        const int direct = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (direct < 0)
            return false;
        const bool ok = writeAll(direct, bytes, length);
        return ::close(direct) == 0 && ok;
    }

    bool ok = writeAll(fd, bytes, length);
    if (ok && haveExisting)
    {
        // The replacement keeps the owner and mode of the file it replaces.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        {
            // Only root may give a file away; others keep their own files anyway.
        }
        ::fchmod(fd, existing.st_mode & 07777);
    }
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// ---------------------------------------------------------------------------------------
// Enciphered data files

constexpr unsigned char kDefaultVneKey[5] = {0x5A, 0x13, 0xC7, 0x2E, 0x91};

int hexValue(wxUniChar c)
{
    const auto v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    return -1;
}

// The key of the shipped data files: ten hexadecimal digits in the main settings file,
// the built-in key when the setting is absent or malformed.
void vneKey(unsigned char key[5])
{
    std::memcpy(key, kDefaultVneKey, 5);
    wxString text = Options::getString("Security", "VneKey", "5A13C72E91", wxString());
    text.Trim(true).Trim(false);
    if (text.length() != 10)
        return;
    unsigned char parsed[5];
    for (int i = 0; i < 5; ++i)
    {
        const int hi = hexValue(text[2 * i]);
        const int lo = hexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return;
        parsed[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    std::memcpy(key, parsed, 5);
}

// ---------------------------------------------------------------------------------------
// Copying

void logCopyError(const std::error_code& ec)
{
    logMessage("System", wxString::Format("Error: vnxCopyFile: %s [%i]", wxString(ec.message()), ec.value()));
}

// Copies one item with its attributes: a file's bytes, mode and modification time, a
// folder with everything in it, a symbolic link as a link. `created` tells whether
// anything was made at the destination (so that a failed copy can be cleaned up).
bool copyItem(const fs::path& source, const fs::path& destination, std::error_code& ec, bool& created)
{
    const fs::file_status status = fs::symlink_status(source, ec);
    if (ec)
        return false;
    if (!fs::exists(status))
    {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    if (fs::is_symlink(status))
    {
        fs::copy_symlink(source, destination, ec);
        created = !ec;
        return !ec;
    }
    if (fs::is_directory(status))
    {
        if (!fs::create_directory(destination, source, ec))
        {
            if (!ec)
                ec = std::make_error_code(std::errc::file_exists);
            return false;
        }
        created = true;
        for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
        {
            bool inner = false;
            if (!copyItem(it->path(), destination / it->path().filename(), ec, inner))
                return false;
        }
        if (ec)
            return false;
        std::error_code ignored;
        fs::last_write_time(destination, fs::last_write_time(source, ignored), ignored);
        return true;
    }
    if (!fs::copy_file(source, destination, fs::copy_options::none, ec))
    {
        if (!ec)
            ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    created = true;
    std::error_code ignored;
    fs::last_write_time(destination, fs::last_write_time(source, ignored), ignored);
    return true;
}

// Whether `inner` lies inside (or is) the folder `outer`.
bool liesInside(const fs::path& inner, const fs::path& outer)
{
    std::error_code ec;
    std::string a = fs::weakly_canonical(inner, ec).string();
    if (ec)
        return false;
    std::string b = fs::weakly_canonical(outer, ec).string();
    if (ec)
        return false;
    while (a.size() > 1 && a.back() == '/')
        a.pop_back();
    while (b.size() > 1 && b.back() == '/')
        b.pop_back();
    if (a == b)
        return true;
    if (b == "/")
        return true;
    return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/';
}

// ---------------------------------------------------------------------------------------
// Listing

enum class EntryKind
{
    Files,
    Directories
};

// Appends the matching entries of one kind directly in the folder.
void listEntries(Array<wxString>& out, const wxString& directory, const wxString& pattern, EntryKind kind)
{
    const std::string native = nativePath(directory);
    if (native.empty())
        return;
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return;

    wxString prefix = directory;
    if (!prefix.EndsWith(vnxPathSeparator))
        prefix += vnxPathSeparator;

    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir))
    {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
            continue;

        // A link counts as what it leads to; anything that is not a folder is a file.
        bool directoryEntry = false;
        if (entry->d_type == DT_DIR)
            directoryEntry = true;
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat st;
            directoryEntry = ::fstatat(fd, raw, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (directoryEntry != (kind == EntryKind::Directories))
            continue;

        const wxString name(raw, *wxConvFileName);
        if (name.empty())
            continue;
        if (!pattern.empty() && !wxMatchWild(pattern, name, false))
            continue;
        if (kind == EntryKind::Files)
        {
            const wxString lower = name.Lower();
            if (name.StartsWith(".") && !lower.StartsWith(".fr"))
                continue;
            if (lower == "thumbs.db")
                continue;
        }
        out.add(prefix + name);
    }
    ::closedir(dir);
}

struct NodeId
{
    dev_t dev;
    ino_t ino;
    bool operator==(const NodeId& other) const { return dev == other.dev && ino == other.ino; }
};

bool nodeOf(const wxString& path, NodeId& id)
{
    struct stat st;
    if (::stat(nativePath(path).c_str(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Folders on the current descent: a link leading back into one of them is not entered
// again, so the descent ends.
using Ancestry = std::vector<NodeId>;

bool enter(Ancestry& ancestry, const wxString& directory)
{
    NodeId id;
    if (!nodeOf(directory, id))
        return false;
    for (const NodeId& a : ancestry)
        if (a == id)
            return false;
    ancestry.push_back(id);
    return true;
}

bool matches(const wxString& path, const wxString& pattern)
{
    if (pattern.empty())
        return true;
    return wxMatchWild(pattern, path.AfterLast('/'), false);
}

void filesRecursive(Array<wxString>& out, const wxString& directory, const wxString& pattern, Ancestry& ancestry)
{
    listEntries(out, directory, pattern, EntryKind::Files);
    Array<wxString> subs;
    listEntries(subs, directory, wxString(), EntryKind::Directories);
    for (int i = 0; i < subs.getCount(); ++i)
    {
        if (!enter(ancestry, subs[i]))
            continue;
        filesRecursive(out, subs[i], pattern, ancestry);
        ancestry.pop_back();
    }
}

void directoriesRecursive(Array<wxString>& out, const wxString& directory, const wxString& pattern,
                          Ancestry& ancestry)
{
    Array<wxString> subs;
    listEntries(subs, directory, wxString(), EntryKind::Directories);
    for (int i = 0; i < subs.getCount(); ++i)
        if (matches(subs[i], pattern))
            out.add(subs[i]);
    for (int i = 0; i < subs.getCount(); ++i)
    {
        if (!enter(ancestry, subs[i]))
            continue;
        directoriesRecursive(out, subs[i], pattern, ancestry);
        ancestry.pop_back();
    }
}
}

// ---------------------------------------------------------------------------------------
// Whole-file reading and writing

bool wxWriteFile(const wxString& path, const wxString& text)
{
    if (text.empty())
        return writeBytes(path, "", 0);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (utf8.length() == 0)
        return false; // not representable as UTF-8: never replace the file with nothing
    return writeBytes(path, utf8.data(), utf8.length());
}

bool wxWriteFile(const wxString& path, const void* bytes, uint32_t length)
{
    if (!bytes && length > 0)
        return false;
    return writeBytes(path, static_cast<const char*>(bytes), length);
}

namespace
{
// Reads from the file's position, one character per byte. With retries, an empty read is
// tried again after 250 ms, four attempts in all (another program may still be writing).
wxString readText(wxFFile& file, int64_t maxLength, bool retry)
{
    FILE* fp = file.fp();
    if (!fp)
        return wxString();
    const size_t count = readCount(fp, maxLength);
    if (count == 0)
        return wxString();
    try
    {
        std::string bytes(count, '\0');
        const int attempts = retry ? 4 : 1;
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            const size_t n = readSome(fp, bytes.data(), count);
            if (n > 0)
                return latin1Text(bytes.data(), n);
            if (retry)
                wxMilliSleep(250);
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    return wxString();
}
}

wxString wxReadFile(wxFFile& file, int64_t maxLength)
{
    return readText(file, maxLength, false);
}

namespace
{
// Opens a file to be read whole as text. An enciphered file is never handed out whole as
// text, and a missing file is no error.
bool openTextFile(wxFFile& file, const wxString& path, int64_t maxLength)
{
    if (maxLength <= 0 && endsWithVne(path))
        return false;
    if (!wxFileExists(path))
        return false;
    return openInto(file, path);
}
}

wxString wxReadFile(const wxString& path, int64_t maxLength)
{
    wxFFile file;
    if (!openTextFile(file, path, maxLength))
        return wxString();
    return wxReadFile(file, maxLength);
}

wxString wxReadFileRetry(wxFFile& file, int64_t maxLength)
{
    return readText(file, maxLength, true);
}

wxString wxReadFileRetry(const wxString& path, int64_t maxLength)
{
    wxFFile file;
    if (!openTextFile(file, path, maxLength))
        return wxString();
    return wxReadFileRetry(file, maxLength);
}

bool vnxReadRetry(wxFFile& file, const wxString& path, wxString& error)
{
    for (int attempt = 1; attempt <= 4; ++attempt)
    {
        if (openInto(file, path))
            return true;
        logMessage("System", wxString::Format("Warning: Open Failed, Try %d: %s", attempt, path));
        wxMilliSleep(250);
    }
    error = "Unable to open file: " + path;
    return false;
}

wxMemoryBuffer wxReadFileMB(wxFFile& file, int64_t maxLength)
{
    wxMemoryBuffer result;
    FILE* fp = file.fp();
    if (!fp)
        return result;
    const size_t count = readCount(fp, maxLength);
    if (count == 0)
        return result;
    void* into = result.GetWriteBuf(count);
    if (!into)
        return wxMemoryBuffer();
    result.UngetWriteBuf(readSome(fp, into, count));
    return result;
}

wxMemoryBuffer wxReadFileMB(const wxString& path, int64_t maxLength)
{
    wxString actual = path;
    bool decipher = maxLength <= 0 && endsWithVne(path);
    if (path.EndsWith(".xml") && wxFileExists(path + ".vne"))
    {
        actual = path + ".vne";
        decipher = true;
    }
    wxFFile file;
    if (!openInto(file, actual))
        return wxMemoryBuffer();
    wxMemoryBuffer bytes = wxReadFileMB(file, maxLength);
    return decipher ? wxDecrypt(bytes) : bytes;
}

wxMemoryBuffer wxDecrypt(const wxMemoryBuffer& data)
{
    wxMemoryBuffer result;
    const size_t size = data.GetDataLen();
    if (size < 3)
        return result; // nothing behind the header
    unsigned char key[5];
    vneKey(key);
    const size_t count = size - 3;
    const unsigned char* in = static_cast<const unsigned char*>(data.GetData()) + 3;
    unsigned char* out = static_cast<unsigned char*>(result.GetWriteBuf(count));
    if (!out)
        return wxMemoryBuffer();
    for (size_t k = 0; k < count; ++k)
        out[k] = static_cast<unsigned char>(in[k] - key[k % 5]);
    result.UngetWriteBuf(count);
    return result;
}

Buffer wxReadFileToBuffer(wxFFile& file, int64_t maxLength)
{
    FILE* fp = file.fp();
    if (!fp)
        return Buffer::null;
    const size_t count = readCount(fp, maxLength);
    if (count == 0)
        return Buffer::null;
    if (count > static_cast<size_t>(INT_MAX))
        return Buffer::null; // beyond what a Buffer can hold
    Buffer result(static_cast<int>(count));
    if (result.getSize() != static_cast<int>(count))
        return Buffer::null;
    const size_t n = readSome(fp, result.getData(0), count);
    if (n == 0)
        return Buffer::null;
    result.truncate(static_cast<int>(n));
    return result;
}

Buffer wxReadFileToBuffer(const wxString& path, int64_t maxLength)
{
    wxFFile file;
    if (!openInto(file, path))
        return Buffer::null;
    return wxReadFileToBuffer(file, maxLength);
}

// ---------------------------------------------------------------------------------------
// Scrambling

Buffer wxEncryptXOR(Buffer data, const wxString& key)
{
    const int size = data.getSize();
    if (key.empty() || size <= 0)
        return Buffer();

    // Key characters beyond 7-bit ASCII contribute their low eight bits (their ISO-8859-1
    // byte); the callers' keys are plain ASCII.
    std::vector<unsigned char> keyBytes;
    keyBytes.reserve(key.length());
    for (wxString::const_iterator it = key.begin(); it != key.end(); ++it)
        keyBytes.push_back(static_cast<unsigned char>(static_cast<wxUniChar>(*it).GetValue() & 0xFF));

    Buffer result(size);
    const unsigned char* in = static_cast<const unsigned char*>(data.getData(0));
    unsigned char* out = static_cast<unsigned char*>(result.getData(0));
    const size_t keyLength = keyBytes.size();
    for (int i = 0; i < size; ++i)
        out[i] = in[i] ^ keyBytes[static_cast<size_t>(i) % keyLength];
    return result;
}

Buffer wxDecryptXOR(Buffer data, const wxString& key)
{
    return wxEncryptXOR(data, key);
}

// ---------------------------------------------------------------------------------------
// Copying, permissions and tests

bool _vnxCopyFile(const wxString& source, const wxString& destination, bool overwrite)
{
    const fs::path from = fsPath(source);
    const fs::path to = fsPath(destination);
    std::error_code ec;

    const fs::file_status existing = fs::symlink_status(to, ec);
    if (fs::exists(existing))
    {
        if (!overwrite)
            return false;
        // Removing the destination must never remove the source.
        std::error_code same;
        if (fs::equivalent(from, to, same) ||
            (fs::is_directory(existing) && liesInside(from, to)))
        {
            logCopyError(std::make_error_code(std::errc::invalid_argument));
            return false;
        }
        fs::remove_all(to, ec);
        if (ec)
        {
            logCopyError(ec);
            return false;
        }
    }

    // A folder copied into itself would never end.
    std::error_code statError;
    if (fs::is_directory(fs::symlink_status(from, statError)) && liesInside(to, from))
    {
        logCopyError(std::make_error_code(std::errc::invalid_argument));
        return false;
    }

    ec.clear();
    bool created = false;
    if (!copyItem(from, to, ec, created))
    {
        logCopyError(ec);
        if (created)
        {
            // Leave no half-made copy behind.
            std::error_code ignored;
            fs::remove_all(to, ignored);
        }
        return false;
    }
    return true;
}

bool vnCopyFile(const wxString& source, const wxString& destination, bool overwrite)
{
    return _vnxCopyFile(source, destination, overwrite);
}

bool Vnx::makeFileWriteable(const wxString& path)
{
    const std::string native = nativePath(path);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return false;
    return ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool Vnx::ApplicationExists(const wxString& path)
{
    return isDirectory(nativePath(path));
}

bool vnxIsFileInUse(const wxString& path)
{
    struct stat target;
    const std::string native = nativePath(path);
    if (native.empty() || ::stat(native.c_str(), &target) != 0)
        return false;

    std::vector<std::string> pids;
    if (DIR* proc = ::opendir("/proc"))
    {
        while (const dirent* entry = ::readdir(proc))
        {
            const char* name = entry->d_name;
            if (*name < '0' || *name > '9')
                continue;
            if (std::strspn(name, "0123456789") != std::strlen(name))
                continue;
            pids.emplace_back(name);
            if (pids.size() >= 2048)
                break;
        }
        ::closedir(proc);
    }
    if (pids.empty())
        return false;

    for (const std::string& pid : pids)
    {
        const std::string fdPath = "/proc/" + pid + "/fd";
        DIR* fds = ::opendir(fdPath.c_str());
        if (!fds)
            continue; // gone, or another user's process
        const int dfd = ::dirfd(fds);
        int seen = 0;
        bool found = false;
        while (const dirent* entry = ::readdir(fds))
        {
            if (entry->d_name[0] == '.')
                continue;
            if (++seen > 1024)
                break;
            struct stat st;
            if (::fstatat(dfd, entry->d_name, &st, 0) == 0 && st.st_dev == target.st_dev &&
                st.st_ino == target.st_ino)
            {
                found = true;
                break;
            }
        }
        ::closedir(fds);
        if (found)
            return true;
    }
    return false;
}

bool vnxValidFileName(const wxString& name)
{
    static const wxString forbidden = "\\/:*?\"<>|";
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it)
        if (forbidden.find(*it) != wxString::npos)
            return false;
    return true;
}

bool vnxCheckDiskSpace(const wxString& path, uint64_t requiredBytes)
{
    wxDiskspaceSize_t freeBytes = 0;
    bool known = false;
    {
        wxLogNull quiet; // the failure is logged here, not shown to the user
        known = wxGetDiskSpace(path, nullptr, &freeBytes);
    }
    if (!known)
    {
        logMessage("System", "Error: wxGetDiskSpace failed");
        return true;
    }
    const uint64_t available = static_cast<uint64_t>(freeBytes.GetValue());
    if (available > requiredBytes)
        return true;
    logMessage("System", wxString::Format("Path: %s, Free: %llumb, Required: %llumb", path,
                                          static_cast<unsigned long long>(available / 1048576),
                                          static_cast<unsigned long long>(requiredBytes / 1048576)));
    return false;
}

bool vnMkPath(const wxString& path)
{
    std::string full = nativePath(path);
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    if (full.empty())
        return false;

    // Collect the missing levels from the innermost outwards.
    std::vector<std::string> missing;
    std::string level = full;
    while (!level.empty())
    {
        struct stat st;
        if (::stat(level.c_str(), &st) == 0)
            break;
        missing.push_back(level);
        const size_t cut = level.find_last_of('/');
        if (cut == std::string::npos)
            break;
        level.erase(cut);
        while (level.size() > 1 && level.back() == '/')
            level.pop_back();
    }

    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        if (::mkdir(it->c_str(), 0777) != 0 && !(errno == EEXIST && isDirectory(*it)))
            return false;
    }
    // Something that is not a folder standing at the path is not success.
    return isDirectory(full);
}

namespace
{
std::atomic<bool> g_privateTreeFailed{false};

int makeEntryPrivate(const char* path, const struct stat* info, int kind, struct FTW*)
{
    if (kind != FTW_F && kind != FTW_D && kind != FTW_DP)
        return 0; // links, and entries that cannot be read
    const mode_t wanted = info->st_mode & 0700;
    if ((info->st_mode & 07777) != wanted && (S_ISREG(info->st_mode) || S_ISDIR(info->st_mode)) &&
        ::chmod(path, wanted) != 0)
        g_privateTreeFailed = true;
    return 0;
}
}

bool vnxMakePrivateTree(const wxString& folder)
{
    const std::string path = nativePath(folder);
    struct stat info;
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & S_ISVTX))
        return false;
    // One walk at a time: the failure flag is shared by the walk's callback.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    g_privateTreeFailed = false;
    const bool walked = ::nftw(path.c_str(), &makeEntryPrivate, 16, FTW_PHYS | FTW_MOUNT) == 0;
    return walked && !g_privateTreeFailed;
}

// ---------------------------------------------------------------------------------------
// Listing

Array<wxString> wxDirFiles(const wxString& directory, const wxString& pattern)
{
    Array<wxString> result;
    listEntries(result, directory, pattern, EntryKind::Files);
    return result;
}

Array<wxString> wxDirDirectories(const wxString& directory, const wxString& pattern)
{
    Array<wxString> result;
    listEntries(result, directory, pattern, EntryKind::Directories);
    return result;
}

Array<wxString> wxDirFilesRecursive(const wxString& directory, const wxString& pattern)
{
    Array<wxString> result;
    Ancestry ancestry;
    if (!enter(ancestry, directory))
        return result;
    filesRecursive(result, directory, pattern, ancestry);
    return result;
}

Array<wxString> wxDirDirectoriesRecursive(const wxString& directory, const wxString& pattern)
{
    Array<wxString> result;
    Ancestry ancestry;
    if (!enter(ancestry, directory))
        return result;
    directoriesRecursive(result, directory, pattern, ancestry);
    return result;
}

// ---------------------------------------------------------------------------------------
// Themes and programs

wxString wxThemeFile(const wxString& name, int kind)
{
    const wxString defaultFolder = Options::getDataDirectory() + "/Themes/Default";

    // The chosen themes live in the GUI settings file, group "Theme".
    wxString theme;
    const wxString guiSettings = Options::getConfigDirectory() + "/GuiSettings.cfg";
    if (kind == 1)
        theme = Options::getString("Theme", "Deck", "Default", guiSettings);
    else if (kind == 2)
        theme = Options::getString("Theme", "Replayer", "Default", guiSettings);
    else if (kind == 3)
        theme = Options::getString("Theme", "Icm", "Default", guiSettings);

    wxString folder = defaultFolder;
    if (!theme.empty())
    {
        folder = Options::getUserDirectory() + "/Themes/" + theme;
        if (!wxDirExists(folder))
        {
            folder = Options::getDataDirectory() + "/Themes/" + theme;
            if (!wxDirExists(folder))
                folder = defaultFolder;
        }
    }

    const wxString result = folder + "/" + name;
    if (!wxFileExists(result) && !wxDirExists(result))
        return defaultFolder + "/" + name;
    return result;
}

long vnExecute(const wxString& program, const wxString& arguments, int flags)
{
    // The program path is one word as it stands; the argument text is split into words by
    // quote rules (double and single quotes, backslash escapes). No shell sees the text.
    const wxArrayString words = wxCmdLineParser::ConvertStringToArgs(arguments, wxCMD_LINE_SPLIT_UNIX);

    if (flags != wxEXEC_ASYNC)
    {
        std::vector<const wchar_t*> wide;
        wide.reserve(words.size() + 2);
        wide.push_back(program.wc_str());
        for (const wxString& w : words)
            wide.push_back(w.wc_str());
        wide.push_back(nullptr);
        return wxExecute(wide.data(), flags);
    }

    // A start without waiting: spawned directly, so that a program that cannot be run is
    // reported as 0 (the toolkit hands out the id of a child that failed to start).
    std::vector<std::string> parts;
    parts.reserve(words.size() + 1);
    parts.push_back(nativePath(program));
    for (const wxString& w : words)
        parts.push_back(nativePath(w));
    if (parts[0].empty())
        return 0;
    std::vector<char*> argv;
    argv.reserve(parts.size() + 1);
    for (std::string& p : parts)
        argv.push_back(p.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    // Nobody waits for the program; collect its exit status so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return static_cast<long>(pid);
}

wxString vnxFindProgram(const wxString& name)
{
    wxString path;
    if (name.empty() || name.Contains("/") || !wxGetEnv("PATH", &path))
        return wxString();
    for (const wxString& folder : wxSplit(path, ':', '\0'))
    {
        // An empty entry of PATH means the current folder, which is never searched here.
        if (folder.empty())
            continue;
        const wxString candidate = folder + "/" + name;
        struct stat info;
        if (stat(candidate.utf8_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.utf8_str(), X_OK) == 0)
            return candidate;
    }
    return wxString();
}

namespace
{
// The opener's end: it fails quietly when no program of the desktop takes the address
// (no browser, no file manager), which leaves at least a line in the log.
class DesktopOpener : public wxProcess
{
public:
    explicit DesktopOpener(const wxString& target)
        : m_target(target)
    {
    }
    void OnTerminate(int, int status) override
    {
        if (status != 0)
            logMessage("System", wxString::Format("xdg-open could not open %s (exit status %d)", m_target, status));
        delete this;
    }

private:
    wxString m_target;
};
}

bool vnxOpenWithDesktop(const wxString& target, const wxString& what)
{
    const wxString opener = vnxFindProgram("xdg-open");
    if (!opener.empty())
    {
        const wxScopedCharBuffer program = opener.utf8_str();
        const wxScopedCharBuffer argument = target.utf8_str();
        const char* argv[] = {program.data(), argument.data(), nullptr};
        logMessage("System", "Executing: xdg-open \"" + target + "\"");
        auto* process = new DesktopOpener(target);
        if (wxExecute(argv, wxEXEC_ASYNC, process) != 0)
            return true;
        delete process;
    }
    logMessage("System", "Unable to open " + what + ": no desktop opener (xdg-open) could be started");
    wxMessageBoxVN3("Velvane could not open the " + what + " because no program to open it could be started on "
                        "this computer (xdg-open is missing).\n\n" + target,
                    "Unable to Open " + what.Left(1).Upper() + what.Mid(1), wxOK | wxICON_ERROR, nullptr, false,
                    wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
    return false;
}

namespace
{
wxString withoutTrailingSeparators(wxString path)
{
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}
}

wxString vnxUserFolderPath()
{
    wxString value;
    if (wxGetEnv("VN_USER_DIR", &value) && !value.empty())
        return withoutTrailingSeparators(value);
    wxString base;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!wxGetEnv("XDG_DATA_HOME", &base) || !base.StartsWith("/"))
        base = wxGetHomeDir() + vnxPathSeparator + ".local" + vnxPathSeparator + "share";
    return withoutTrailingSeparators(base) + vnxPathSeparator + "Velvane 4";
}
