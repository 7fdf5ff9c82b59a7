#pragma once

#include <functional>

#include <wx/string.h>

#include "Backup/BackupArchive.h"

// Reading a backup's table of contents and checking its file set before anything is
// restored, and after a backup was written.
class BackupValidator
{
public:
    using StatusSink = std::function<void(const wxString& text)>;
    using CancelQuery = std::function<bool()>;

    // `tempFolder` receives the extracted "TOC.xml". Progress texts go to `status` (no
    // line end unless the text has one); `canceled` is asked before each entry.
    BackupValidator(BackupArchive& archive, const wxString& tempFolder, StatusSink status = StatusSink(),
                    CancelQuery canceled = CancelQuery());

    // Extracts and reads the TOC: its version and platform. False with the reason in
    // `error` (left as it is when the file set holds no TOC).
    bool restoreTOC(wxString& error);

    // Finds the parts, reads the TOC and reads every entry the TOC names (each piece of a
    // segmented one) through to check its checksum. With `repair`, a missing entry whose
    // name is not plain ASCII leads to a salvage and a second validation.
    bool validateArchive(wxString& error, bool unused, bool verbose, bool repair);

    // Rebuilds a damaged archive as one part without the TOC's missing files, and reads
    // it. Entries whose names would leave the scratch folder are refused and reported in
    // `message`.
    bool nonAsciiFilenameRecovery(wxString& message);

    const wxString& toc() const { return m_toc; }
    double version() const { return m_version; }
    const wxString& platform() const { return m_platform; }
    // 0, 1 after a failed salvage, 2 after an invalid entry.
    int status() const { return m_status; }
    wxString tocPath() const { return m_tempFolder + "/TOC.xml"; }

private:
    void say(const wxString& text)
    {
        if (m_sayStatus)
            m_sayStatus(text);
    }

    BackupArchive& m_archive;
    wxString m_tempFolder;
    StatusSink m_sayStatus;
    CancelQuery m_canceled;
    wxString m_toc;
    double m_version = 0;
    wxString m_platform;
    int m_status = 0;
};
