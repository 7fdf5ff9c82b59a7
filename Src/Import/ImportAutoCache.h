#pragma once

#include <functional>
#include <mutex>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"

// Hands handed over one at a time by add-on apps, kept on disk.
//
// While getting hands while playing is stopped, a received hand is appended to a waiting
// file of its site ("ApiImport_<site>_<start>.hhdat" in the user's temporary folder,
// "ImportCache"), so nothing is lost; the site's importer reads its waiting files back on
// its first round and deletes them. Every hand that goes this way, at once or later, is
// also appended to an archive file below the processed-files folder ("ApiImport"), so
// the user keeps a copy as with the clients' own files. Open Hand History hands are filed
// under the Standardized site (3000).
//
// One recursive lock serialises every operation, the whole of processWaitingFiles
// included (the importer's work done by the sink too), so a hand that arrives meanwhile
// waits until the site's waiting files are done.
class ImportCache
{
public:
    // The hand separator of waiting files.
    static const wxString kSeparator;

    static ImportCache* inst();
    virtual ~ImportCache();
    ImportCache(const ImportCache&) = delete;
    ImportCache& operator=(const ImportCache&) = delete;

    void saveHandToFileWaitingImport(int siteId, const wxString& handText);
    // Hands every waiting hand of the site to the sink, archives it and deletes the
    // site's waiting files.
    void processWaitingFiles(int siteId, const std::function<void(const wxString& hand)>& sink);
    // Every file below the cache folder, relative to it.
    Array<wxString> getWaitingFiles();
    void saveHandToArchive(int siteId, const wxString& handText);

    // "<user temp>/ImportCache"
    static wxString cacheFolder();
    // "ApiImport_<site>_<yyyymmdd>_<hhmmss>.<extension>" of this run's start.
    wxString fileName(int siteId, const wxString& extension) const;
    // The texts that mark an Open Hand History hand.
    static bool isOpenHandHistory(const wxString& handText);
    // A site name as one safe folder name: one holding a path separator, a control
    // character or nothing but dots becomes "UnknownSite".
    static wxString safeFolderName(const wxString& siteName);

private:
    ImportCache();

    std::recursive_mutex m_lock;
    wxDateTime m_startTime;
};
