/*
 * Sets up the shared folder watcher for the site's text files and turns the files it finds into
 * feeders. The constructor gives the base class its texts and two callbacks, one for the folder
 * list and one for a new parser; getNewFeeders then gathers file names per watch id and passes
 * them to loadFeeders in one batch.
 */
#include "Sites/Entraction/EntractionAutoImporter.h"

#include "Core/DirectoryMonitor.h"

#include "Sites/Entraction/EntractionHandHistory.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Entraction/EntractionOptions.h"

// Static, because the constructor needs the texts for its base class before this object exists.
WatchedFolderImporter::Texts EntractionAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "IGT Poker Network";
    texts.monitorWord = "IGT Poker Network";
    texts.notConfigured = "IGT Poker Network auto-importer needs to be configured.";
    texts.checkFolders = true;
    texts.inclusions.add("*.txt");
    return texts;
}

EntractionAutoImporter::EntractionAutoImporter(EntractionInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return EntractionOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new EntractionHandHistory()); })
    , m_interface(site)
{
}

EntractionAutoImporter::~EntractionAutoImporter() = default;

void EntractionAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The first round offers every file of the folders, later rounds the changed ones.
    const wxString site = texts().siteName;
    Array<wxString> files;
    const bool first = m_firstPass;
    m_firstPass = false;
    for (int id : m_watchIds)
        for (const wxString& file :
             first ? DirectoryMonitor::inst()->getAllFiles(id, true) : DirectoryMonitor::inst()->getNewFiles(id))
            files.add(file);
    // The count is reported for the full first round even when it is zero.
    if (first)
        addMonitorMessage(site, files.getCount(), 0);
    loadFeeders(m_interface, site, files, feeders);
}
