#pragma once

#include <wx/string.h>

// Unpacks every entry of a zip archive into the target folder, keeping the archive's
// folder structure. True when every entry was unpacked and the archive ended in order;
// false at the first failure (logged under "vnExtractZipTo (ERROR)"), with the entries
// unpacked before it left on disk.
//
// An entry whose name is absolute or has a ".." component is never written: it would
// land outside the target folder. A file entry needs its folder: either an entry of the
// archive made it or it already exists in the target. An archive damaged after some
// entries (a broken header, a wrong checksum, a cut-off file) is a failure.
bool vnxExtractZipTo(const wxString& zipPath, const wxString& targetFolder);
