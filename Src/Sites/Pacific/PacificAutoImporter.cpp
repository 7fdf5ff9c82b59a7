/*
 * Sets up the watched-folder import for 888 by handing the base class the texts, a callback for
 * the folders and one that makes a new parser.
 */
#include "Sites/Pacific/PacificAutoImporter.h"

#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"

WatchedFolderImporter::Texts PacificAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "888 Poker";
    texts.monitorWord = "888";
    texts.notConfigured = "888 auto-importer needs to be configured.";
    for (const char* pattern : {"*.txt", "* - Summary", "*.ots", "*.ohh"})
        texts.inclusions.add(pattern);
    texts.exclusions.add("*.dat");
    texts.checkFolders = true;
    return texts;
}

// texts() has to stay static, because it runs before the base class is constructed.
PacificAutoImporter::PacificAutoImporter(SiteInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return PacificOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new PacificHandHistory()); })
{
}
