#pragma once

// The files the hand-history export writes: one folder per site under the folder the
// user chose, the byte-order mark and separator the site asks for, and file names made
// from stored table and stake names that can never name another folder. Every write is
// checked: a failure names the file and the reason. Any thread; one file per caller.
#include <set>

#include <wx/ffile.h>
#include <wx/string.h>

class SiteInterface;

// The site's export manners; a site without an interface writes to "Generic" with a
// mark and "\r\n\r\n" between hands.
struct ExportSite
{
    SiteInterface* site = nullptr;
    wxString folderName = "Generic";
    wxString separator = "\r\n\r\n";
};

ExportSite exportSiteFor(int siteId);

// The byte-order mark EF BB BF unless the site asks for none (export encoding 0). False
// when the write failed.
bool writeExportBom(wxFFile& file, SiteInterface* site);
// The text in UTF-8. False when the write failed.
bool writeExportText(wxFFile& file, SiteInterface* site, const wxString& text);

namespace DatabaseExport
{
// The site folder under the chosen folder, made (0777 before the umask) when missing;
// "" with the reason in `error` when it cannot be made.
wxString siteFolder(const wxString& folder, const ExportSite& site, wxString& error);
// A stored name made one file-name component: "/" becomes "-", then "*", "?" and the
// other characters file names may not hold become "_"; "." and ".." become "_".
wxString safeFileName(const wxString& name);
// Opens the path for writing ("wb"); false with "Unable to open <path>: <reason>".
bool openForWrite(wxFFile& file, const wxString& path, wxString& error);
// Closes the file; false with "Unable to write <path>: <reason>" when the close, or an
// earlier write noted in `writeFailed`, failed.
bool closeWritten(wxFFile& file, const wxString& path, bool writeFailed, wxString& error);
} // namespace DatabaseExport

// The file names given out during one export run: a name that came up before in the run
// gets " (2)", " (3)"... before its extension, so that no file replaces another's hands.
class ExportRunNames
{
public:
    // The path folder + "/" + stem + (suffix) + extension, unique within the run.
    wxString claim(const wxString& folder, const wxString& stem, const wxString& extension);
    void clear() { m_used.clear(); }

private:
    std::set<wxString> m_used;
};
