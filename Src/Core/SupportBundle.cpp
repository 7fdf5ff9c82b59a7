#include "Core/SupportBundle.h"

#include <memory>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Settings/SettingsSecrets.h"

const char* const LogZip::comment = "ZQW Support Bundle";

namespace
{
bool isSettingsFile(const wxString& path)
{
    return path.Lower().EndsWith(".cfg");
}

// The settings file's bytes with the secrets blanked. The files are read as bytes (one
// character per byte) and written back the same way, so that nothing else changes.
void copySettings(wxFFile& file, wxOutputStream& out)
{
    const wxString blanked = vnxHideSecretSettings(wxReadFile(file), wxString());
    const wxScopedCharBuffer bytes = blanked.To8BitData();
    out.Write(bytes.data(), bytes.length());
}

void copyWhole(wxFFile& file, wxOutputStream& out)
{
    char buffer[65536];
    for (;;)
    {
        const size_t read = file.Read(buffer, sizeof buffer);
        if (read == 0)
            break;
        out.Write(buffer, read);
    }
}
}

LogZip::LogZip() = default;

LogZip::~LogZip() = default;

void LogZip::addFile(const wxString& path)
{
    if (wxFileExists(path))
        m_files.add(path);
}

void LogZip::addDirectory(const wxString& folder, const wxString& pattern)
{
    for (const wxString& file : wxDirFiles(folder, pattern))
        m_files.add(file);
}

bool LogZip::addEntry(wxZipOutputStream& zip, const wxString& source)
{
    wxFFile in;
    {
        wxLogNull quiet;
        if (!in.Open(source, "rb"))
            return false;
    }
    auto entry = std::make_unique<wxZipEntry>(wxFileName(source).GetFullName(), wxDateTime::Now());
    if (!zip.PutNextEntry(entry.release()))
        return false;
    if (isSettingsFile(source))
        copySettings(in, zip);
    else
        copyWhole(in, zip);
    return zip.CloseEntry();
}

wxString LogZip::write(const wxString& prefix, const wxString& folder)
{
    const wxDateTime today = wxDateTime::Now();
    const wxString path = wxString::Format("%s%s%s-SupportBundle-%04i%02i%02i.zip", folder, vnxPathSeparator, prefix,
                                           today.GetYear(), static_cast<int>(today.GetMonth()) + 1,
                                           static_cast<int>(today.GetDay()));
    wxFFile target;
    {
        wxLogNull quiet; // a folder that cannot take the file is reported by the empty result
        if (!target.Open(path, "wb"))
            return wxString();
    }
    wxFFileOutputStream file(target);
    wxZipOutputStream zip(file, 9, wxConvUTF8);
    zip.SetComment(comment);
    for (const wxString& source : m_files)
        addEntry(zip, source);
    zip.Close();
    file.Close();
    return path;
}
