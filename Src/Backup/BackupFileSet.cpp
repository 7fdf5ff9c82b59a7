/*
 * Writes a backup as a set of numbered zip parts under temporary names and moves the finished set
 * onto the target's names. Files are cut into segments where needed and go piece by piece into the
 * current part, or into the next one when the size limit would be passed. One zip writer at most
 * is open, so switching parts closes the previous one. The commit comes last; a writer destroyed
 * without a successful commit deletes its temporary parts.
 */
#include "Backup/BackupFileSet.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupNames.h"
#include "Backup/ZipTools.h"
#include "Core/Log.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxString temporaryName(const wxString& target)
{
    // "/b/my.zip" becomes "/b/my.vnpartial.zip". The folder stays the same, so the commit can
    // rename within one volume instead of copying.
    const int at = target.Find(".zip");
    if (at == wxNOT_FOUND)
        return target + ".vnpartial";
    return target.Left(static_cast<size_t>(at)) + ".vnpartial" + target.Mid(static_cast<size_t>(at));
}
} // namespace

uint64_t backupFileSize(const wxString& path)
{
    const wxULongLong size = wxFileName::GetSize(path);
    // A file whose size cannot be read counts as 0 bytes, the same as an empty one.
    return size == wxInvalidSize ? 0 : size.GetValue();
}

BackupFileSetWriter::BackupFileSetWriter(const wxString& target, BackupLimits limits)
    : m_target(target)
    , m_temporary(temporaryName(target))
    , m_limits(limits)
{
    // Parts left by an earlier run that did not finish.
    for (int n = 1; n <= 999; ++n)
    {
        const wxString part = BackupArchive::fileSetName(m_temporary, n);
        // Parts are numbered without gaps, so the first missing number ends the search.
        if (!wxFileExists(part))
            break;
        wxRemoveFile(part);
    }
}

BackupFileSetWriter::~BackupFileSetWriter()
{
    wxString error;
    // The writer has to let go of its part before the file is deleted. A destructor has nobody to
    // report to, so the error text is dropped.
    closePart(error);
    if (!m_committed)
        discard();
}

ZipPartWriter* BackupFileSetWriter::openPart(int n)
{
    // Pieces for the same part share one writer. The returned pointer belongs to m_open and is
    // valid only until another part is opened or this one is closed.
    if (m_open && m_openNumber == n)
        return m_open.get();
    wxString error;
    closePart(error);
    m_open = std::make_unique<ZipPartWriter>(utf8(BackupArchive::fileSetName(m_temporary, n)));
    m_openNumber = n;
    return m_open.get();
}

bool BackupFileSetWriter::closePart(wxString& error)
{
    if (!m_open)
        return true;
    const bool ok = m_open->close();
    if (!ok)
        error = "Error: cannot close " + BackupArchive::fileSetName(m_temporary, m_openNumber);
    m_open.reset();
    m_openNumber = 0;
    return ok;
}

bool BackupFileSetWriter::addPiece(const wxString& source, int64_t offset, int64_t length, const wxString& stored,
                                   double factor, wxString& error)
{
    // The factor is the expected compression: a piece of 1000000 bytes with factor 0.1 is counted
    // as 100000.
    const uint64_t estimate = static_cast<uint64_t>(static_cast<double>(length) * factor);
    // The first piece goes into part 1 unchecked, however large it is. Later the limit itself is
    // still allowed: with a limit of 1000, 900 + 100 stays in the part and 900 + 101 starts a new
    // one.
    if (m_parts == 0)
        m_parts = 1;
    else if (backupFileSize(BackupArchive::fileSetName(m_temporary, m_parts)) + estimate >= m_limits.archiveLimit + 1)
    {
        ++m_parts;
        const wxString fresh = BackupArchive::fileSetName(m_temporary, m_parts);
        if (wxFileExists(fresh))
            wxRemoveFile(fresh);
    }
    const wxString part = BackupArchive::fileSetName(m_temporary, m_parts);
    char report[zipReportSize];
    const int rc = openPart(m_parts)->add(utf8(stored), utf8(source), offset, length, report);
    logMessage("BackupRestore", wxString::Format("add %s to %s: %s", stored, part, rc == 0 ? "success" : "failure"));
    if (rc != 0)
    {
        logMessage("BackupRestore (ERROR)", wxString::FromUTF8(report));
        error = wxString::Format("Error: minizip add '%s'", stored);
        return false;
    }
    return true;
}

bool BackupFileSetWriter::addFile(const wxString& source, const wxString& folder, const wxString& name, double factor,
                                  wxString& error)
{
    wxString entryName = name;
    entryName.Replace("\\", "/");
    // Only the entry name is encoded; the folder is put in front afterwards and stays as given.
    if (!isPlainAscii(entryName))
        entryName = filenameEncode(entryName, false);
    const wxString stored = folder.empty() ? entryName : folder + "/" + entryName;
    if (!wxFileExists(source))
    {
        error = wxString::Format("Error: minizip add '%s'", stored);
        return false;
    }
    const uint64_t size = backupFileSize(source);
    // A file of exactly the segment size stays whole. An empty file also leaves here, which
    // matters because the loop below would add no entry for it.
    if (size <= m_limits.segmentSize)
        return addPiece(source, 0, static_cast<int64_t>(size), stored, factor, error);
    uint64_t offset = 0;
    for (int k = 1; offset < size; ++k)
    {
        // The last segment takes the rest: 2500 bytes with a segment size of 1000 become ".001"
        // and ".002" with 1000 bytes and ".003" with 500.
        const uint64_t length = std::min<uint64_t>(m_limits.segmentSize, size - offset);
        if (!addPiece(source, static_cast<int64_t>(offset), static_cast<int64_t>(length),
                      stored + wxString::Format(".%03d", k), factor, error))
            return false;
        offset += length;
    }
    return true;
}

bool BackupFileSetWriter::addToc(const wxString& toc, const wxString& scratchFolder, wxString& error)
{
    const wxString path = scratchFolder + "/TOC.xml";
    {
        const wxScopedCharBuffer bytes = toc.utf8_str();
        FILE* file = fopen(path.utf8_str(), "wb");
        if (!file || fwrite(bytes.data(), 1, bytes.length(), file) != bytes.length())
        {
            if (file)
                fclose(file);
            error = "Error: cannot write " + path;
            return false;
        }
        // The file has to be closed before it is added, as the last bytes may still sit in the
        // stream's buffer.
        fclose(file);
    }
    // A backup without any files still gets a first part to hold the table of contents.
    if (m_parts == 0)
        m_parts = 1;
    char report[zipReportSize];
    // The table always goes into part 1, even when later parts exist; openPart closes the current
    // one and opens the first again.
    int rc = openPart(1)->add("TOC.xml", utf8(path), 0, -1, report);
    wxRemoveFile(path);
    // When adding and closing both fail, control falls through and the message about adding
    // replaces the one about closing.
    if (!closePart(error) && rc == 0)
        return false;
    if (rc != 0)
    {
        logMessage("BackupRestore (ERROR)", wxString::FromUTF8(report));
        error = "Error: minizip add 'TOC.xml'";
        return false;
    }
    return true;
}

bool BackupFileSetWriter::commit(wxString& error)
{
    // The last part has to be complete on disk before it is renamed.
    if (!closePart(error))
        return false;
    std::vector<wxString> old;
    for (int n = 1; n <= 999; ++n)
    {
        const wxString part = BackupArchive::fileSetName(m_target, n);
        if (!wxFileExists(part))
            break;
        old.push_back(part);
    }
    // Old parts step aside first, so that they can come back when a move fails.
    std::vector<wxString> movedAside;
    bool ok = true;
    for (const wxString& part : old)
    {
        if (!wxRenameFile(part, part + ".vnold", true))
        {
            ok = false;
            break;
        }
        movedAside.push_back(part);
    }
    std::vector<wxString> placed;
    // Does nothing when an old part could not step aside. Old parts beyond the new count do not
    // stay behind: replacing five parts by three leaves only three.
    for (int n = 1; ok && n <= m_parts; ++n)
    {
        const wxString to = BackupArchive::fileSetName(m_target, n);
        if (!wxRenameFile(BackupArchive::fileSetName(m_temporary, n), to, true))
        {
            ok = false;
            break;
        }
        placed.push_back(to);
    }
    if (!ok)
    {
        // New parts go back first, which frees the target names for the old ones. placed[0] is
        // part 1, hence the + 1. m_committed stays false, so the destructor then deletes the
        // temporary parts.
        for (size_t i = 0; i < placed.size(); ++i)
            wxRenameFile(placed[i], BackupArchive::fileSetName(m_temporary, static_cast<int>(i) + 1), true);
        for (const wxString& part : movedAside)
            wxRenameFile(part + ".vnold", part, true);
        error = "Error: the new backup could not replace " + m_target;
        return false;
    }
    // The old backup is deleted only now that the new parts are in place. A failure to delete it
    // does not undo the commit.
    for (const wxString& part : movedAside)
        wxRemoveFile(part + ".vnold");
    m_committed = true;
    return true;
}

void BackupFileSetWriter::discard()
{
    wxString error;
    closePart(error);
    // Part 1 is checked even when no part was counted.
    for (int n = 1; n <= std::max(m_parts, 1); ++n)
    {
        const wxString part = BackupArchive::fileSetName(m_temporary, n);
        if (wxFileExists(part))
            wxRemoveFile(part);
    }
    // A writer used again after this starts over with part 1.
    m_parts = 0;
}
