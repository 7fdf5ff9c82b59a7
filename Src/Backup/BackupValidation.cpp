/*
 * Checks a backup set by extracting its TOC and reading the entries named there through the
 * archive. validateArchive drives the work: restoreTOC fills the TOC text, version and platform,
 * and the names for the check are then cut from that text. With repair on, a bad entry with a
 * non-ASCII name leads to nonAsciiFilenameRecovery, which unpacks the set, trims the TOC and packs
 * a new archive. The shared archive object is then pointed at the new file, and a second validator
 * without repair checks it.
 */
#include "Backup/BackupValidation.h"

#include <ctime>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupNames.h"
#include "Backup/BackupToc.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"

// The archive is held by reference and a salvage changes its path, so it must outlive the
// validator and the caller sees the change.
BackupValidator::BackupValidator(BackupArchive& archive, const wxString& tempFolder, StatusSink status,
                                 CancelQuery canceled)
    : m_archive(archive)
    , m_tempFolder(tempFolder)
    , m_sayStatus(std::move(status))
    , m_canceled(std::move(canceled))
{
}

bool BackupValidator::restoreTOC(wxString& error)
{
    if (!wxDirExists(m_tempFolder))
        wxFileName::Mkdir(m_tempFolder, 0777, wxPATH_MKDIR_FULL);
    const wxString path = tocPath();
    if (!m_archive.restoreFileFromBackup("TOC.xml", path, true, false) || !wxFileExists(path))
        return false;
    m_toc.clear();
    // The bytes are decoded as UTF-8. A file that cannot be opened or is not valid UTF-8 leaves
    // the text empty, which ends below as "Invalid Archive" because no platform is found.
    wxFFile file(path, "rb");
    if (file.IsOpened())
    {
        wxString bytes;
        wxCharBuffer raw(static_cast<size_t>(file.Length()));
        const size_t got = file.Read(raw.data(), static_cast<size_t>(file.Length()));
        m_toc = wxString::FromUTF8(raw.data(), got);
    }
    if (m_toc.StartsWith("<VN3Backup"))
    {
        error = "Velvane3 Archives can not be restored into Velvane4";
        return false;
    }
    m_version = backupTocVersion(m_toc);
    m_platform = backupTocPlatform(m_toc);
    if (m_platform.empty())
    {
        error = "Invalid Archive";
        return false;
    }
    logMessage("Restore", wxString::Format("Archive Version:%.2f created with VN4 %s", m_version, m_platform));
    if (m_toc.length() > backupTocMaxLength)
    {
        logMessage("Restore (ERROR)", "The TOC is too big.  Removing all optional files from the XML");
        const wxString trimmed = backupTocWithoutOptional(m_toc);
        logMessage("Restore", wxString::Format("Old TOC size: %d // New TOC size: %d", static_cast<int>(m_toc.length()),
                                               static_cast<int>(trimmed.length())));
        // Only the text in memory is trimmed; the extracted file stays as it was. The length is
        // counted in characters. Entries removed here are not verified by validateArchive either,
        // as it takes its names from this text.
        m_toc = trimmed;
    }
    return true;
}

bool BackupValidator::validateArchive(wxString& error, bool, bool verbose, bool repair)
{
    m_archive.findParts();
    if (verbose)
        say("Validation Started\nValidating TOC...");
    if (!restoreTOC(error))
    {
        if (!repair)
        {
            if (verbose)
                say("Failed.\n");
            // A reason given by restoreTOC is kept; this general one is for a set in which no TOC
            // was found.
            if (error.empty())
                error = "invalid TOC";
            return false;
        }
        if (verbose)
            say("Failed. Attempting Repair...\n");
        return false;
    }
    if (verbose)
        say("Success\n");

    // Every entry is read through: a set whose dumps are missing or damaged never passes.
    if (verbose)
        say("Validating Files...");
    std::vector<wxString> names;
    const wxStringArray dumps = backupTocValues(m_toc, "//VN4Backup/Database/FileName/text()");
    for (int i = 0; i < dumps.getCount(); ++i)
        names.push_back(dumps[i]);
    // Database blocks have a <Name> too, which holds the PostgreSQL database and not an entry.
    // Searching from the last "</Database>" leaves those out; without databases the whole text is
    // searched.
    const size_t lastDatabase = m_toc.rfind("</Database>");
    const wxString files = lastDatabase == wxString::npos ? m_toc : m_toc.Mid(lastDatabase);
    for (size_t from = 0;;)
    {
        const size_t start = files.find("<Name>", from);
        if (start == wxString::npos)
            break;
        const size_t end = files.find("</Name>", start);
        if (end == wxString::npos)
            break;
        // 6 is the length of "<Name>" and 7 below that of "</Name>". Names are stored escaped, so
        // "<Name>a&amp;b</Name>" is verified as "a&b".
        names.push_back(backupTocUnescape(files.Mid(start + 6, end - start - 6)));
        from = end + 7;
    }
    for (const wxString& name : names)
    {
        // A cancel leaves the loop without an error, so the result alone does not tell it from a
        // full pass.
        if (m_canceled && m_canceled())
            break;
        if (verbose)
            say(".");
        wxString reason;
        if (m_archive.verifyEntry(name, reason))
            continue;
        m_status = 2;
        error = reason;
        logMessage("Restore (ERROR)", "Archive validation: " + reason);
        // The first bad entry ends the check. A plain ASCII name fails at once, since the salvage
        // is tried only for other names.
        if (repair && !isPlainAscii(name))
        {
            if (!nonAsciiFilenameRecovery(error))
                return false;
            // Repair is off in the second validator, so there is at most one salvage. Its results
            // are copied because it read the rebuilt archive's TOC.
            BackupValidator again(m_archive, m_tempFolder, m_sayStatus, m_canceled);
            if (!again.validateArchive(error, false, verbose, false))
                return false;
            m_toc = again.m_toc;
            m_version = again.m_version;
            m_platform = again.m_platform;
            m_status = 0;
            return true;
        }
        if (verbose)
            say("Failed.\n");
        return false;
    }
    if (verbose)
        say("Success\n");
    return true;
}

bool BackupValidator::nonAsciiFilenameRecovery(wxString& message)
{
    logMessage("Restore", "Attempting re-zip to salvage possible corrupt archive");
    wxString scratch = wxFileName::GetTempDir() + "/" +
                       wxString::Format("__vn4archive__-%08x", static_cast<unsigned>(time(nullptr)));
    // One pass turns "///" into "//", so it is repeated until nothing is left to replace.
    while (scratch.Replace("//", "/"))
    {
    }
    if (wxDirExists(scratch))
        logMessage("Restore", "Salvage Temp folder needs cleaning");
    else
        wxFileName::Mkdir(scratch, 0777, wxPATH_MKDIR_FULL);
    // The new archive lies beside the scratch folder, not in it, so it is neither listed as
    // content nor removed with the folder.
    const wxString rebuilt = scratch + ".zip";
    auto fail = [&]() {
        logMessage("archive salvage error", message);
        m_status = 1;
        return false;
    };
    m_archive.winUnZipFolder(scratch);
    if (!wxFileExists(scratch + "/TOC.xml"))
    {
        wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
        return fail();
    }
    wxArrayString listed;
    wxDir::GetAllFiles(scratch, &listed, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);

    // The TOC as extracted, which may differ from the one read before.
    wxString toc = m_toc;
    bool removed = false;
    const wxStringArray elements = vnTokenizeBetween(toc, "<File>", "</File>", false);
    for (int i = 0; i < elements.getCount(); ++i)
    {
        const wxString element = elements[i];
        // The element is the text between the File tags: "<Name>Pics/a.png</Name>" gives
        // "Pics/a.png".
        const wxString fileName = element.AfterFirst('>').BeforeFirst('<');
        const bool safe = backupNameIsSafe(backupTocUnescape(fileName));
        bool present = false;
        // Compared without folder and extension, so an extracted file of that base name counts as
        // present wherever it lies under the scratch folder.
        const wxString wanted = wxFileName(fileName).GetName();
        for (const wxString& file : listed)
            if (wxFileName(file).GetName() == wanted)
            {
                present = true;
                break;
            }
        if (present && safe)
            continue;
        if (safe)
            logMessage("wdBackupRestore::nonAsciiFilenameRecovery",
                       wxString::Format("Can't find file: %s - repairing TOC", element));
        else
        {
            logMessage("wdBackupRestore::nonAsciiFilenameRecovery", "Refused file outside the user folder: " + fileName);
            message += "\nRefused file outside the user folder: " + backupTocUnescape(fileName) + "\n";
        }
        // A missing file and a refused one both leave the TOC; only the refused one is also
        // reported in `message`.
        toc.Replace("<File>" + element + "</File>", "");
        removed = true;
    }
    if (removed)
    {
        const wxString marker = "Backup Version=\"";
        const int at = toc.Find(marker);
        if (at != wxNOT_FOUND)
        {
            const size_t start = static_cast<size_t>(at) + marker.length();
            const size_t end = toc.find('"', start);
            const wxString old = toc.Mid(start, end - start);
            toc.Replace(marker + old + "\"", marker + wxString::Format("%.2f", 4.06 + 0.00001) + "\"");
        }
        // The TOC is written back only when an entry was removed; otherwise the extracted file is
        // packed unchanged.
        wxFFile out(scratch + "/TOC.xml", "wb");
        out.Write(toc, wxConvUTF8);
    }
    // The files are added to this archive one call at a time, so a leftover of the same name has
    // to go first.
    if (wxFileExists(rebuilt))
        wxRemoveFile(rebuilt);
    for (const wxString& file : listed)
    {
        // The extra 1 skips the slash: "<scratch>/Databases/DB0.backup" is stored as
        // "Databases/DB0.backup".
        wxString relative = file.Mid(scratch.length() + 1);
        BackupArchive::minizip(rebuilt, file, relative, wxString());
    }
    for (const wxString& file : listed)
        if (!wxRemoveFile(file))
            logMessage("Restore", "Can't remove:" + file);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);

    // The TOC is read again from the new archive, which replaces the version set here once the
    // text is parsed.
    m_archive.setArchivePath(rebuilt);
    m_version = 4.06 + 0.00001;
    if (!restoreTOC(message))
        return fail();
    logMessage("Restore", "archive salvage success");
    return true;
}
