#pragma once

#include <wx/string.h>

#include "Core/Array.h"

class wxZipOutputStream;

// The support bundle: the program's logs and settings files gathered into one dated zip
// archive that the user sends to support.
//
// Settings files (names ending in ".cfg") go into the archive with every secret value
// blanked (Core/SettingsSecrets.h); the files on disk are not touched. Every other file
// is copied whole.
class LogZip
{
public:
    LogZip();
    ~LogZip();
    LogZip(const LogZip&) = delete;
    LogZip& operator=(const LogZip&) = delete;

    // Adds the path when a file exists there; otherwise nothing. Paths may repeat.
    void addFile(const wxString& path);
    // Adds every file wxDirFiles lists for the folder and the name pattern.
    void addDirectory(const wxString& folder, const wxString& pattern);

    // Writes "<folder>/<prefix>-SupportBundle-YYYYMMDD.zip" (today, local time), replacing
    // a bundle of the same day, and returns its path; empty when the file could not be
    // created. Files that cannot be read are left out silently.
    wxString write(const wxString& prefix, const wxString& folder);

    // Writes the file as one entry under its bare name, time-stamped now, settings files
    // with their secrets blanked as above; false when it cannot be read. The crash
    // bundle writes its files through this too.
    static bool addEntry(wxZipOutputStream& zip, const wxString& path);

    // The archive comment of every bundle.
    static const char* const comment;

private:
    Array<wxString> m_files;
};
