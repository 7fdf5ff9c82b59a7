/*
 * Keeps an import running over the site's configured folders. load checks the folders and starts
 * the watch, getNewFeeders turns newly arrived files into feeders, and getHandHistory supplies the
 * parser. The class itself stores only the site pointer and keeps no list of files.
 */
#include "Sites/Standardized/StandardizedAutoImporter.h"

#include "Sites/Standardized/StandardizedHandHistory.h"
#include "Sites/Standardized/StandardizedInterface.h"
#include "Sites/Standardized/StandardizedOptions.h"

namespace
{
const wxString kSite = "Standardized";
}

StandardizedAutoImporter::StandardizedAutoImporter(StandardizedInterface* site)
    : m_site(site)
{
}

StandardizedAutoImporter::~StandardizedAutoImporter() = default;

bool StandardizedAutoImporter::load(wxString& error)
{
    Array<wxString> folders = StandardizedOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
        return true;
    // The check comes before the watch, so a folder that fails it ends load with false before
    // watchFolders is reached.
    if (!validateDirectories(m_site, folders, error))
        return false;
    Array<wxString> patterns;
    patterns.add("*.txt");
    patterns.add("*.ohh");
    patterns.add("*.ots");
    return watchFolders(kSite, folders, patterns, error);
}

void StandardizedAutoImporter::stop()
{
    addMessage("Standardized: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> StandardizedAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void StandardizedAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The count of old files skipped is not reported for this site.
    loadFeeders(m_site, kSite, takeNewFiles(kSite, false), feeders);
}

SmartPointer<HandHistory> StandardizedAutoImporter::getHandHistory()
{
    // Each call makes a new parser, because a parser carries values from one document to the next.
    return SmartPointer<HandHistory>(new StandardizedHandHistory());
}
