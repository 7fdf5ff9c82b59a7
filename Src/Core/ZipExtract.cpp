#include "Core/ZipExtract.h"

#include <memory>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Locale.h"
#include "Core/Log.h"

namespace
{
const char* const kComponent = "vnExtractZipTo (ERROR)";

// The raw name as the archive stores it may start with "/" (the toolkit drops that) or
// climb with "..": both would leave the target folder. Backslashes count as separators
// too, as archives made on other systems use them.
bool staysInside(const wxString& name)
{
    if (name.StartsWith("/") || name.StartsWith("\\"))
        return false;
    wxStringTokenizer parts(name, "/\\", wxTOKEN_RET_EMPTY_ALL);
    while (parts.HasMoreTokens())
    {
        if (parts.GetNextToken() == "..")
            return false;
    }
    return true;
}

void logFailure(const wxString& what, const wxString& subject, const wxString& zipPath)
{
    logMessage(kComponent, what + subject + " (from zip file: " + zipPath + ")");
}

// Copies the entry's data into the file. Returns 0 when done, 1 when the archive could not
// give the data (damaged or cut off), 2 when the file could not be written.
int copyEntry(wxZipInputStream& zip, wxFFile& out)
{
    char buffer[65536];
    for (;;)
    {
        zip.Read(buffer, sizeof buffer);
        const size_t read = zip.LastRead();
        if (read > 0 && out.Write(buffer, read) != read)
            return 2;
        if (zip.Eof())
            return 0;
        if (read == 0 || zip.GetLastError() != wxSTREAM_NO_ERROR)
            return zip.GetLastError() == wxSTREAM_EOF ? 0 : 1;
    }
}
}

bool vnxExtractZipTo(const wxString& zipPath, const wxString& targetFolder)
{
    wxLogNull quiet; // failures are logged here in the program's own words
    wxFFileInputStream file(zipPath, "rb");
    if (!file.IsOk() || !wxFileName::FileExists(zipPath))
    {
        logMessage(kComponent, "Unable to open zip file:" + zipPath);
        return false;
    }
    wxZipInputStream zip(file, wxConvLocal);
    for (;;)
    {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        const wxString name = entry->GetName(wxPATH_UNIX);
        const wxString target = targetFolder + vnxPathSeparator + entry->GetName(wxPATH_NATIVE);
        if (!staysInside(name))
        {
            logFailure("Unable to extract to: ", target, zipPath);
            return false;
        }
        if (entry->IsDir())
        {
            // A folder that cannot be made shows up as a failure of the first file in it.
            if (!wxFileName::DirExists(target))
                wxFileName::Mkdir(target, static_cast<int>(entry->GetMode() & 0777), wxPATH_MKDIR_FULL);
            continue;
        }
        if (!zip.OpenEntry(*entry))
        {
            logFailure("Unable to read zip entry: ", entry->GetName(), zipPath);
            return false;
        }
        wxFFile out;
        if (!out.Open(target, "wb"))
        {
            logFailure("Unable to extract to: ", target, zipPath);
            return false;
        }
        const int copied = copyEntry(zip, out);
        const bool closed = out.Close();
        if (copied == 1)
        {
            logFailure("Unable to read zip entry: ", entry->GetName(), zipPath);
            return false;
        }
        if (copied == 2 || !closed)
        {
            logFailure("Unable to extract to: ", target, zipPath);
            return false;
        }
    }
    // The archive yields no further entry both at its end and where it is damaged; only
    // the end counts as success.
    if (zip.GetLastError() != wxSTREAM_EOF)
    {
        logMessage(kComponent, "Damaged zip file:" + zipPath);
        return false;
    }
    return true;
}
