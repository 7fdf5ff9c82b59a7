#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "Backup/ZipTools.h"

// Writes a backup file set: zip parts of at most archiveLimit bytes each, files over
// segmentSize bytes in pieces "%s.%03d", and the table of contents last in part 1.
//
// The set is written under temporary names beside the target; commit() replaces the old
// set at the target (all of its parts) only once the new set is complete, and discard()
// removes the new one and leaves the old one as it was.
struct BackupLimits
{
    uint64_t archiveLimit = 4000000000ull;
    uint64_t segmentSize = 2147483648ull;
};

class BackupFileSetWriter
{
public:
    explicit BackupFileSetWriter(const wxString& target, BackupLimits limits = BackupLimits());
    ~BackupFileSetWriter();

    const wxString& target() const { return m_target; }
    // The first part's temporary name; its supplements follow the usual part names.
    const wxString& temporaryTarget() const { return m_temporary; }
    int partCount() const { return m_parts; }

    // Adds the file under folder + "/" + name (the name alone for an empty folder; the
    // Base64 form of a name that is not plain ASCII), the part chosen by the size rule with
    // the estimate `factor` times the stored bytes. False with the reason in `error`.
    bool addFile(const wxString& source, const wxString& folder, const wxString& name, double factor,
                 wxString& error);
    // Adds "TOC.xml" with this text to part 1.
    bool addToc(const wxString& toc, const wxString& scratchFolder, wxString& error);

    // Puts the new set in place of the old one. False (and the old set untouched) when a
    // part could not be moved.
    bool commit(wxString& error);
    // Removes the temporary parts.
    void discard();

private:
    bool addPiece(const wxString& source, int64_t offset, int64_t length, const wxString& stored, double factor,
                  wxString& error);

    // The part being written stays open between additions.
    ZipPartWriter* openPart(int n);
    bool closePart(wxString& error);

    std::unique_ptr<ZipPartWriter> m_open;
    int m_openNumber = 0;
    wxString m_target;
    wxString m_temporary;
    BackupLimits m_limits;
    int m_parts = 0;
    bool m_committed = false;
};

// The size of a file on disk, or 0.
uint64_t backupFileSize(const wxString& path);
