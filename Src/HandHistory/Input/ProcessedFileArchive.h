#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// The archive of processed hand-history files (HandHistoryFeeder::moveProcessedFile).
//
// A file that automatic import has read completely is copied into the processed-files
// folder (setting Import/MoveProcessedFilesDirectory), below a folder of its site
// (Import/MoveProcessedFilesBySite) and of the day, "YYYY/MM-DD"
// (Import/MoveProcessedFilesByDate), under the first free name of "name.ext",
// "name_1.ext", "name_2.ext" ..., and then removed from the client's folder once the
// client no longer holds it: a site that supports the check must have no process with the
// file open; for any other the file must be unchanged for four minutes. Every failure is
// logged and leaves the file where it was.
namespace ProcessedFileArchive
{
// The clock that dates the day folders and ages the files. Tests install their own; an
// empty hook means the system clock. Returns the hook it replaces.
using Clock = wxDateTime (*)();
Clock setClock(Clock clock);
wxDateTime now();

// A site name as one safe file-name component: no "/" or "\", no control characters and
// none of : * ? " < > | (each becomes "_"), blanks trimmed at both ends, and never empty,
// "." or ".." (which become "_"). Site names can come from the files themselves, so the
// name is made safe before any folder is created with it.
wxString siteFolderName(const wxString& siteName);
}
