/*
 * Names, creates, opens, writes and closes the text files of a hand export. exportSiteFor picks
 * the folder name and separator, siteFolder makes the folder, and ExportRunNames hands out a path.
 * The file is then opened, given its mark and text, and passed to closeWritten, which reports any
 * failed write.
 */
#include "Gui/Database/DatabaseExportFiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
bool writeUtf8(wxFFile& file, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return file.Write(bytes.data(), bytes.length()) == bytes.length();
}
} // namespace

ExportSite exportSiteFor(int siteId)
{
    ExportSite out;
    out.site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    if (out.site)
    {
        out.folderName = out.site->getSiteDisplayName();
        out.separator = out.site->getExportHandSeparator();
    }
    return out;
}

bool writeExportBom(wxFFile& file, SiteInterface* site)
{
    // With an interface, only encoding 1 gets the mark; other values count as success with nothing
    // written.
    if (site && site->getExportEncoding() != 1)
        return true;
    static const unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    return file.Write(kBom, sizeof kBom) == sizeof kBom;
}

bool writeExportText(wxFFile& file, SiteInterface*, const wxString& text)
{
    return writeUtf8(file, text);
}

wxString DatabaseExport::safeFileName(const wxString& name)
{
    wxString out = name;
    // The slash goes first so that it becomes "-" even where the platform's forbidden list holds
    // it: "1/2?" gives "1-2_".
    out.Replace("/", "-");
    for (const wxUniChar c : wxString("*?") + wxFileName::GetForbiddenChars())
        out.Replace(wxString(c), "_");
    out.Replace("\\", "_");
    if (out == "." || out == "..")
        out = "_";
    return out;
}

wxString DatabaseExport::siteFolder(const wxString& folder, const ExportSite& site, wxString& error)
{
    const wxString path = folder + "/" + safeFileName(site.folderName);
    if (wxDirExists(path))
        return path;
    // Only the last path level is made, so the chosen folder must exist. EEXIST is accepted
    // because another caller may have made the folder since the check above.
    if (::mkdir(path.fn_str(), 0777) != 0 && errno != EEXIST)
    {
        error = "Unable to create the folder " + path + ": " + wxString::FromUTF8(std::strerror(errno));
        return wxString();
    }
    return path;
}

bool DatabaseExport::openForWrite(wxFFile& file, const wxString& path, wxString& error)
{
    wxLogNull quiet; // the reason goes into the errors box, not into a log window
    errno = 0;
    if (file.Open(path, "wb"))
        return true;
    error = "Unable to open " + path + ": " + wxString::FromUTF8(std::strerror(errno ? errno : EIO));
    return false;
}

bool DatabaseExport::closeWritten(wxFFile& file, const wxString& path, bool writeFailed, wxString& error)
{
    wxLogNull quiet;
    // Saved before Flush and Close can overwrite errno, so call this straight after the failed
    // write.
    const int writeErrno = writeFailed ? (errno ? errno : EIO) : 0;
    errno = 0;
    const bool flushed = file.Flush();
    const bool closed = file.Close();
    if (!writeFailed && flushed && closed)
        return true;
    const int reason = writeErrno ? writeErrno : (errno ? errno : EIO);
    error = "Unable to write " + path + ": " + wxString::FromUTF8(std::strerror(reason));
    return false;
}

wxString ExportRunNames::claim(const wxString& folder, const wxString& stem, const wxString& extension)
{
    wxString path = folder + "/" + stem + extension;
    // A second claim of "A.txt" fails to insert and tries "A (2).txt"; files already on disk are
    // not looked at.
    for (int n = 2; !m_used.insert(path).second; ++n)
        path = folder + "/" + stem + wxString::Format(" (%d)", n) + extension;
    return path;
}
