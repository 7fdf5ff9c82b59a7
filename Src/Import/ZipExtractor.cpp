#include "Import/ZipExtractor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/statvfs.h>
#include <unzip.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/PrivateFolder.h"
#include "Core/Settings/Options.h"

namespace
{
const char* const kComponent = "ZipExtractor";

std::atomic<uint64_t> g_archiveTotal{ZipExtractor::Limits{}.archiveTotal};
std::atomic<uint64_t> g_freeSpaceMargin{ZipExtractor::Limits{}.freeSpaceMargin};

// Bytes the user may still write on the folder's disk; the largest value when it cannot
// be told (the write itself then reports a full disk).
uint64_t freeSpace(const wxString& folder)
{
    struct statvfs fs;
    if (::statvfs(static_cast<const char*>(folder.fn_str()), &fs) != 0)
        return UINT64_MAX;
    return static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
}

wxString sizeText(uint64_t bytes)
{
    if (bytes >= 1048576)
        return wxString::Format("%llu MiB", static_cast<unsigned long long>(bytes / 1048576));
    return wxString::Format("%llu bytes", static_cast<unsigned long long>(bytes));
}

// A ".." component would climb out of the temporary folder, and an absolute name ("/etc",
// "\\server", "C:\\") names a place outside it. Archives made on other systems may
// separate folders with backslashes, so those count as separators here.
bool climbsOut(const wxString& name)
{
    if (name.StartsWith("/") || name.StartsWith("\\") ||
        (name.length() >= 2 && name[1] == ':' && wxIsalpha(name[0])))
        return true;
    wxStringTokenizer parts(name, "/\\", wxTOKEN_RET_EMPTY_ALL);
    while (parts.HasMoreTokens())
    {
        if (parts.GetNextToken() == "..")
            return true;
    }
    return false;
}

// A fresh folder of our own for one archive: the archive's file name with a unique
// suffix, so archives of the same name never share a folder (nor with another running
// copy of the program). Empty when it cannot be made.
wxString makeArchiveFolder(const wxString& base, const wxString& archiveName)
{
    return vnMakePrivateFolder(base, archiveName);
}
}

ZipExtractor::Limits ZipExtractor::limits()
{
    return Limits{g_archiveTotal.load(), g_freeSpaceMargin.load()};
}

ZipExtractor::Limits ZipExtractor::setLimits(const Limits& limits)
{
    const Limits previous = ZipExtractor::limits();
    g_archiveTotal = limits.archiveTotal;
    g_freeSpaceMargin = limits.freeSpaceMargin;
    return previous;
}

ZipExtractor::~ZipExtractor()
{
    clear();
}

void ZipExtractor::fail(const wxString& logLine, const wxString& userLine)
{
    logMessage(kComponent, logLine);
    m_errors.add(userLine);
}

Array<wxString> ZipExtractor::extract(const wxString& archivePath)
{
    Array<wxString> result;
    m_errors = Array<wxString>();
    wxLogNull quiet; // problems are logged here in the program's own words

    if (!wxFileName::FileExists(archivePath))
        return result;

    const wxString base = Options::getUserTempDirectory();
    const wxString archiveName = wxFileName(archivePath).GetFullName();
    const wxString folder = makeArchiveFolder(base, archiveName);
    if (folder.IsEmpty())
    {
        fail("Error: Unable to Create Temp Dir: " + base + vnxPathSeparator + archiveName,
             "Unable to create a temporary folder in " + base + " to extract " + archivePath + ".");
        return result;
    }
    m_folders.add(folder);
    m_lastFolder = folder;

    unzFile zip = unzOpen64(static_cast<const char*>(archivePath.fn_str()));
    if (!zip)
    {
        // Not logged (the caller reports it): without this line a damaged archive would
        // pass for one that held no hands.
        m_errors.add("Unable to open " + archivePath + ": it is not a zip archive or it is damaged.");
        return result;
    }

    unz_global_info64 global;
    const unsigned declared = unzGetGlobalInfo64(zip, &global) == UNZ_OK ? static_cast<unsigned>(global.number_entry) : 0;
    logMessage(kComponent, wxString::Format("Extracting '%s' to '%s' (~%u files)", archivePath, folder, declared));

    m_buffer.assign(kCopyChunk, 0);
    const Limits limit = limits();
    // The archives before this one count against the same total.
    const uint64_t before = m_unpacked;
    uint64_t& written = m_unpacked;
    wxString previous;
    for (unsigned index = 0;; ++index)
    {
        const wxString name = filename(zip);
        if (name.IsEmpty())
        {
            if (index < declared)
                fail("Error: Unable to read the name of entry " + wxString::Format("%u", index + 1) + " in: " + archivePath,
                     "The archive " + archivePath + " is damaged: " +
                         (previous.IsEmpty() ? wxString("none of its entries were imported.")
                                             : "the entries after '" + previous + "' were not imported."));
            break;
        }
        previous = name;
        const wxString path = folder + vnxPathSeparator + name;
        unz_file_info64 info;
        const bool haveInfo = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;

        if (climbsOut(name))
        {
            fail("Warning: Skipping entry outside the temp folder: " + name,
                 "Skipped '" + name + "' in " + archivePath +
                     ": its path leads outside the folder the archive is unpacked into.");
        }
        else if (wxFileName target(path); target.HasName() || target.HasExt())
        {
            if (path.length() > kPathLimit || (haveInfo && info.size_filename >= kNameBuffer))
            {
                logMessage(kComponent, "Error: Tempfile name exceededs MAX_PATH: " + path);
            }
            else if (haveInfo && info.uncompressed_size > kLargeFileLimit)
            {
                logMessage(kComponent, wxString::Format("Warning: Skpping Large File: %s (size: %llu)", name,
                                                        static_cast<unsigned long long>(info.uncompressed_size)));
            }
            else if (const wxString dir = target.GetPath(); !vnMkPath(dir))
            {
                logMessage(kComponent, "Error: Failed to create temp directory for file: " + dir);
            }
            else
            {
                // What this entry may write: the rest of the archive's total, and the free
                // space above the margin. The stated size is only what the archive claims,
                // so the copy counts too.
                const uint64_t space = freeSpace(folder);
                const uint64_t aboveMargin = space > limit.freeSpaceMargin ? space - limit.freeSpaceMargin : 0;
                const uint64_t totalLeft = limit.archiveTotal > written ? limit.archiveTotal - written : 0;
                const uint64_t budget = std::min(aboveMargin, totalLeft);
                const bool diskBound = aboveMargin < totalLeft;
                const wxString overLine =
                    diskBound ? "Too little free disk space in " + base + " to extract '" + name + "' from " + archivePath +
                                    ": it and the entries after it were not imported."
                              : (before > 0 ? "The archives of this import unpack to more than " +
                                                      sizeText(limit.archiveTotal) + ": '" + name + "' of " + archivePath
                                            : "The archive " + archivePath + " unpacks to more than " +
                                                  sizeText(limit.archiveTotal) + ": '" + name + "'") +
                                    " and the entries after it were not imported.";
                const wxString overLog = diskBound ? "Error: Low disk space at: " + path
                                                   : "Error: Archive size limit reached at: " + path;
                wxFFile out;
                if (haveInfo && info.uncompressed_size > budget)
                {
                    fail(overLog, overLine);
                    break;
                }
                if (!out.Open(path, "wb"))
                {
                    logMessage(kComponent, "Error: Failed opening: " + path);
                }
                else
                {
                    CopyResult copied = extractFile(zip, out, budget);
                    if (!out.Close() && copied == CopyResult::Copied)
                        copied = CopyResult::WriteFailed; // the last bytes never reached the disk
                    // A copy cut short would import half a file: keep none of it.
                    if (copied == CopyResult::OverBudget)
                    {
                        wxRemoveFile(path);
                        fail(overLog, overLine);
                        break;
                    }
                    if (copied == CopyResult::ReadFailed)
                    {
                        wxRemoveFile(path);
                        fail("Error: Failed reading: " + path,
                             "Unable to read '" + name + "' from " + archivePath + ": the entry is damaged and was not imported.");
                    }
                    else if (copied == CopyResult::WriteFailed)
                    {
                        wxRemoveFile(path);
                        fail("Error: Failed writing: " + path,
                             "Unable to write '" + name + "' from " + archivePath + " to " + path + ": the entry was not imported.");
                    }
                    else
                    {
                        result.add(path);
                        const wxULongLong size = wxFileName::GetSize(path);
                        if (size != wxInvalidSize)
                            written += size.GetValue();
                    }
                }
            }
        }
        else if (!vnMkPath(path))
        {
            logMessage(kComponent, "Error: Creating directory: " + path);
        }

        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        if (next != UNZ_OK)
        {
            // The archive's directory is damaged here: the entries after this one cannot be
            // found, and saying nothing would pass the run off as complete.
            fail("Error: Damaged archive after entry: " + name,
                 "The archive " + archivePath + " is damaged: the entries after '" + name + "' were not imported.");
            break;
        }
    }
    unzClose(zip);
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return result;
}

void ZipExtractor::clear()
{
    wxLogNull quiet;
    for (const wxString& folder : m_folders)
    {
        if (wxFileName::DirExists(folder))
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    m_folders = Array<wxString>();
    m_lastFolder.clear();
}

wxString ZipExtractor::filename(void* zip) const
{
    if (!zip)
        return wxString();
    char name[kNameBuffer];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return wxString();
    // minizip leaves the name unterminated when it fills the buffer.
    name[std::min<size_t>(info.size_filename, sizeof name - 1)] = '\0';
    wxString text = wxString::FromUTF8(name);
    if (text.IsEmpty() && name[0])
        text = wxString(name, wxConvLibc);
    // Names of old archives are in a code page of their own: Latin-1 reads every byte, so
    // such an entry is still extracted instead of ending the extraction.
    if (text.IsEmpty() && name[0])
        text = wxString(name, wxConvISO8859_1);
    return text;
}

ZipExtractor::CopyResult ZipExtractor::extractFile(void* zip, wxFFile& out, uint64_t budget) const
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return CopyResult::ReadFailed;
    unz_file_info64 info;
    const bool haveSize = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    uint64_t total = 0;
    char* buffer = m_buffer.data();
    for (;;)
    {
        const int read = unzReadCurrentFile(zip, buffer, static_cast<unsigned>(m_buffer.size()));
        if (read < 0)
        {
            unzCloseCurrentFile(zip);
            return CopyResult::ReadFailed;
        }
        if (read == 0)
            break;
        if (total + static_cast<uint64_t>(read) > budget)
        {
            unzCloseCurrentFile(zip);
            return CopyResult::OverBudget;
        }
        if (out.Write(buffer, static_cast<size_t>(read)) != static_cast<size_t>(read))
        {
            unzCloseCurrentFile(zip);
            return CopyResult::WriteFailed;
        }
        total += static_cast<uint64_t>(read);
    }
    // Closing checks the entry's checksum once all of it was read; an entry that ends
    // before its stated size was cut off.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        return CopyResult::ReadFailed;
    if (haveSize && total != info.uncompressed_size)
        return CopyResult::ReadFailed;
    return CopyResult::Copied;
}
