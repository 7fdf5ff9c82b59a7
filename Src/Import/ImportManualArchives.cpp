// The zip archives of a manual import run, unpacked in their turn: one archive's files are
// in the temporary folder at a time, and the extractor holds one limit for the whole run.

#include <wx/filename.h>

#include "Import/ImportManual.h"
#include "Import/ImportManualInternal.h"
#include "Import/ZipExtractor.h"

namespace
{
int64_t sizeKB(const wxString& path)
{
    const wxULongLong size = wxFileName::GetSize(path);
    return size == wxInvalidSize ? 0 : static_cast<int64_t>(size.GetValue() / 1024);
}
} // namespace

bool ImportManual::ImportManualFeeder::takeNextArchive(ZipExtractor& extractor)
{
    using S = ImportManualStatus;
    // Every file of the archive before has been imported.
    extractor.clear();
    if (archivesTaken >= archives.getCount())
        return false;
    const wxString archive = archives[archivesTaken++];
    S::info("Extract file: " + archive);
    S::flush();
    const Array<wxString> extracted = extractor.extract(archive);
    for (int e = 0; e < extractor.getErrors().getCount(); ++e)
    {
        S::error(wxString(), extractor.getErrors()[e], archive);
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
        ++errorsTotal;
    }
    // The progress counted the archive until its files were known.
    int64_t unpackedKB = 0;
    for (int k = 0; k < extracted.getCount(); ++k)
    {
        files.add(extracted[k]);
        unpackedKB += sizeKB(extracted[k]);
    }
    totalKB += unpackedKB - sizeKB(archive);
    return true;
}
