#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/StringFunctions.h"

// The table of contents ("TOC.xml") of a backup file set.

constexpr double backupFormatVersion = 4.06;
constexpr size_t backupTocMaxLength = 1048576;

struct BackupTocDatabase
{
    wxString fileName;  // "Databases/DB%d.backup"
    wxString localName; // the name in the program's database list
    wxString name;      // the PostgreSQL database
    wxString user;
    wxString server;
    int port = 5432;
};

struct BackupTocHeader
{
    int version[4] = {4, 0, 0, 0}; // the program's version
    wxString platform = "MAC";     // kept so that archives of every platform read alike
    wxString postgresVersion;
};

// "&", "<" and ">" as entity references; everything else as it is.
wxString backupTocEscape(const wxString& value);
// The five predefined entities turned back.
wxString backupTocUnescape(const wxString& value);

// The exact text: root line, one Database block per dump, File entries without line ends,
// and the closing tag without a line end.
wxString backupTocText(const BackupTocHeader& header, const std::vector<BackupTocDatabase>& databases,
                       const std::vector<wxString>& files);

// The archive version after `<Root Version="`, up to the next quote followed by a blank;
// 0 when absent.
double backupTocVersion(const wxString& toc);
// The platform after `Platform="`, up to the next quote followed by a blank; empty when
// absent.
wxString backupTocPlatform(const wxString& toc);
// The values of a simple path ("//VN4Backup/Database/Name/text()"), entities turned back.
wxStringArray backupTocValues(const wxString& toc, const wxString& path);
// The TOC without its File entries under "Optional" (for a TOC over backupTocMaxLength).
wxString backupTocWithoutOptional(const wxString& toc);

// The dump file of the database at this index of the program's database list, and its
// entry name in the archive.
wxString backupDumpName(int databaseIndex);
wxString backupDumpEntry(int databaseIndex);

// A size for the dialog: "%d KB" below one MB, "%.2f MB" below one GB, else "%.2f GB".
wxString backupSizeText(double bytes);

// A server version split as the restore compares it: major before the first ".", minor
// between the first and the second "." (the rest after the first "." when there is no
// second), patch after the last "."; "15.4" gives 15, 4, 4.
void backupSplitVersion(const wxString& text, int& major, int& minor, int& patch);
// Whether the installed server is older than the one the archive was written on (never
// for an empty archived version).
bool backupServerIsOlder(const wxString& installed, const wxString& archived);
// The warning asked before databases are restored into an older server.
wxString backupVersionWarning(const wxString& archived, const wxString& platform, const wxString& installed);
// The archive's "PostgresVersion".
wxString backupTocPostgresVersion(const wxString& toc);
