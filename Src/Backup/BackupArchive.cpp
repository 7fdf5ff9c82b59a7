#include "Backup/BackupArchive.h"

#include <chrono>
#include <thread>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupNames.h"
#include "Core/Log.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxString slashed(wxString text)
{
    text.Replace("\\", "/");
    return text;
}

wxString reportText(const char* report)
{
    wxString text = wxString::FromUTF8(report);
    text.Replace("\r", "");
    text.Replace("\n", "\\n");
    return text;
}
} // namespace

std::function<void(int)> BackupArchive::retryPause = [](int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
};

BackupArchive::BackupArchive(const wxString& archivePath, const wxString& userDirectory)
    : m_archivePath(archivePath)
    , m_userDirectory(userDirectory)
{
    m_parts.push_back(archivePath);
}

void BackupArchive::setArchivePath(const wxString& path)
{
    m_archivePath = path;
    m_parts.assign(1, path);
    refresh();
}

wxString BackupArchive::fileSetName(const wxString& archivePath, int n)
{
    if (n <= 1)
        return archivePath;
    const int at = archivePath.Find(".zip");
    const wxString stem = at == wxNOT_FOUND ? wxString() : archivePath.Left(static_cast<size_t>(at));
    return stem + wxString::Format(" Part %d.zip", n);
}

void BackupArchive::findParts()
{
    m_parts.clear();
    m_parts.push_back(m_archivePath);
    for (int n = 2; n <= 999; ++n)
    {
        const wxString part = getFileSetName(n);
        if (!wxFileExists(part))
            break;
        logMessage("restore", "supplemental zip found:" + part);
        m_parts.push_back(part);
    }
    refresh();
}

void BackupArchive::refresh()
{
    m_listings.clear();
}

const BackupArchive::Listing& BackupArchive::listing(const wxString& part)
{
    auto found = m_listings.find(part);
    if (found != m_listings.end())
        return found->second;
    Listing& fresh = m_listings[part];
    fresh.reader = std::make_shared<ZipPartReader>(utf8(part));
    fresh.readable = fresh.reader->isOpen();
    for (const ZipListedEntry& entry : fresh.reader->entries())
        fresh.entries.emplace(entry.name, entry);
    return fresh;
}

bool BackupArchive::readEntry(const wxString& part, const wxString& entry, const std::string& out, bool append,
                              std::string& error)
{
    const Listing& list = listing(part);
    if (!list.reader)
    {
        error = "cannot open " + utf8(part);
        return false;
    }
    return list.reader->read(utf8(entry), out, append, error);
}

bool BackupArchive::listed(const wxString& part, const wxString& name)
{
    const Listing& list = listing(part);
    return list.entries.count(utf8(slashed(name))) > 0;
}

wxString BackupArchive::partHolding(const wxString& storedName)
{
    for (const wxString& part : m_parts)
        if (listed(part, storedName))
            return part;
    return wxString();
}

bool BackupArchive::getArchEntry(const wxString& name)
{
    const wxString plain = slashed(name);
    wxString encoded;
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND)
        encoded = name.Left(static_cast<size_t>(slash)) + "/" + filenameEncode(name.Mid(static_cast<size_t>(slash) + 1), false);
    else
        encoded = filenameEncode(name, false);
    encoded = slashed(encoded);
    for (const wxString& part : m_parts)
    {
        if (listed(part, plain))
            return true;
        if (encoded != plain && listed(part, encoded))
            return true;
    }
    return false;
}

bool BackupArchive::findArchEntry(const wxString& name)
{
    if (!wxFileExists(getFileSetName(1)))
        return false;
    return getArchEntry(name);
}

int64_t BackupArchive::miniunzipFileSize(const wxString& name, bool compressed, bool pieces)
{
    const std::string key = utf8(slashed(name));
    for (const wxString& part : m_parts)
    {
        const Listing& list = listing(part);
        auto found = list.entries.find(key);
        if (found != list.entries.end())
            return static_cast<int64_t>(compressed ? found->second.compressedSize : found->second.size);
    }
    if (!pieces)
        return 0;
    int64_t total = 0;
    for (int k = 1; k <= 999; ++k)
    {
        const int64_t size = miniunzipFileSize(name + wxString::Format(".%03d", k), compressed, false);
        if (size == 0)
            break;
        total += size;
    }
    return total;
}

int64_t BackupArchive::fileSizeFromBackup(const wxString& name)
{
    wxString key = name;
    key.Replace(wxString(wxFileName::GetPathSeparator()), "/");
    return miniunzipFileSize(key, false, true);
}

bool BackupArchive::miniunzip(const wxString& name, const wxString& folder)
{
    char report[zipReportSize];
    const std::string entry = utf8(name);
    const std::string target = utf8(folder);
    for (const wxString& part : m_parts)
    {
        const std::string path = utf8(part);
        const char* argv[] = {"miniunzip", "-e", "-o", path.c_str(), entry.c_str(), "-d", target.c_str()};
        const int rc = miniunzip_main(7, argv, report);
        if (report[0])
            logMessage("miniunzip", wxString::FromUTF8(report));
        if (rc == 0)
            return true;
    }
    return false;
}

bool BackupArchive::winUnZipFolder(const wxString& folder)
{
    char report[zipReportSize];
    const std::string part = utf8(m_archivePath);
    const std::string target = utf8(folder);
    const char* argv[] = {"miniunzip", part.c_str(), "-x", "-d", target.c_str()};
    const int rc = miniunzip_main(5, argv, report);
    if (report[0])
        logMessage("winUnZipFolder", wxString::FromUTF8(report));
    return rc == 0;
}

bool BackupArchive::minizip(const wxString& part, wxString source, wxString entry, const wxString& folder)
{
    const wxString stored = folder.empty() ? entry : folder + "/" + entry;
    const std::string storedName = utf8(stored);
    const std::string partPath = utf8(part);
    const std::string sourcePath = utf8(source);
    logMessage("BackupRestore", wxString::Format("minizip: %s %s %s %s %s", "minizip", "-d", stored, "-a", part));
    char report[zipReportSize];
    const char* argv[] = {"minizip", "-d", storedName.c_str(), "-a", partPath.c_str(), sourcePath.c_str()};
    int rc = minizip_main(6, argv, report);
    logMessage("BackupRestore", wxString::Format("result: %s, %s", rc == 0 ? "success" : "failure", reportText(report)));
    if (rc == 0)
        return true;
    if (!wxString::FromUTF8(report).Contains("error opening"))
        return false;
    logMessage("retry", "Entering retry mode");
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        retryPause(1000);
        rc = minizip_main(6, argv, report);
        if (rc == 0)
        {
            logMessage("retry", "retry sucess");
            return true;
        }
        logMessage("retry", "rc=F " + wxString::FromUTF8(report));
        if (!wxString::FromUTF8(report).Contains("error opening"))
            return false;
    }
    return false;
}

wxString BackupArchive::destinationFor(const wxString& entry, const wxString& target) const
{
    wxString d = target;
    if (!wxFileName(target).IsAbsolute())
        d.Replace("Optional", m_userDirectory);
    if (d.Contains("*.*"))
    {
        const int at = entry.Find("Optional");
        d = m_userDirectory + (at == wxNOT_FOUND ? wxString() : entry.Mid(static_cast<size_t>(at) + 8));
    }
    d.Replace("\\", "/");
    return d;
}

wxString BackupArchive::resolve(const wxString& entry, bool& inPieces)
{
    inPieces = false;
    const wxString e = slashed(base64Adjust(entry, false));
    const wxString alt = slashed(base64Adjust(entry, true));
    if (!partHolding(e).empty())
        return e;
    if (!isPlainAscii(entry) && !partHolding(alt).empty())
        return alt;
    if (!partHolding(e + ".001").empty())
    {
        inPieces = true;
        return e;
    }
    return wxString();
}

bool BackupArchive::restoreFileFromBackup(const wxString& entry, const wxString& target, bool extract, bool combine)
{
    logMessage("wdBackupRestore::restoreFileFromBackup",
               wxString::Format("strFileC:%s strKeyParam:%s ext:%d comb:%d", entry, target, extract ? 1 : 0,
                                combine ? 1 : 0));
    if (!backupNameIsSafe(entry))
    {
        logMessage("wdBackupRestore::restoreFileFromBackup (ERROR)", "Refused entry outside the user folder: " + entry);
        return false;
    }
    bool inPieces = false;
    const wxString stored = resolve(entry, inPieces);
    if (stored.empty())
        return false;
    if (!extract)
        return true;
    wxString destination = destinationFor(entry, target);
    if (destination.empty() || destination.EndsWith("/"))
    {
        wxString folder = target;
        folder.Replace("\\\\", "\\");
        folder = slashed(wxFileName(folder).GetPath());
        destination = folder + "/" + stored.AfterLast('/');
    }
    const wxString folder = destination.BeforeLast('/');
    if (!folder.empty() && !wxDirExists(folder) && !wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL))
        return false;

    // The new content goes to a temporary file beside the destination first.
    const wxString temp = destination + ".vnrestore";
    const std::string tempPath = utf8(temp);
    std::string error;
    bool ok = true;
    if (!inPieces)
    {
        ok = readEntry(partHolding(stored), stored, tempPath, false, error);
    }
    else
    {
        for (int k = 1; ok; ++k)
        {
            const wxString piece = stored + wxString::Format(".%03d", k);
            const wxString part = partHolding(piece);
            if (part.empty())
                break;
            ok = readEntry(part, piece, tempPath, k > 1, error);
        }
    }
    if (ok && !wxRenameFile(temp, destination, true))
    {
        error = "cannot replace " + utf8(destination);
        ok = false;
    }
    if (!ok)
    {
        if (wxFileExists(temp))
            wxRemoveFile(temp);
        logMessage("wdBackupRestore::restoreFileFromBackup (ERROR)", wxString::FromUTF8(error));
    }
    return ok;
}

bool BackupArchive::verifyEntry(const wxString& tocName, wxString& error)
{
    bool inPieces = false;
    const wxString stored = resolve(tocName, inPieces);
    if (stored.empty())
    {
        error = "\nInvalid File: " + tocName + "\n";
        return false;
    }
    std::string reason;
    if (!inPieces)
    {
        if (!readEntry(partHolding(stored), stored, std::string(), false, reason))
        {
            error = "\nInvalid File: " + tocName + " (" + wxString::FromUTF8(reason) + ")\n";
            return false;
        }
        return true;
    }
    for (int k = 1;; ++k)
    {
        const wxString piece = stored + wxString::Format(".%03d", k);
        const wxString part = partHolding(piece);
        if (part.empty())
            return true;
        if (!readEntry(part, piece, std::string(), false, reason))
        {
            error = "\nInvalid File: " + piece + " (" + wxString::FromUTF8(reason) + ")\n";
            return false;
        }
    }
}
