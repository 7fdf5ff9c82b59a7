/*
 * Sets up the shared watched-folder importer for Merge: it hands over the texts and file patterns,
 * a callback that looks up the folders each time it is called, and a factory that makes a new
 * parser per call.
 */
#include "Sites/Merge/MergeAutoImporter.h"

#include "Sites/Merge/MergeHandHistory.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/Merge/MergeOptions.h"

WatchedFolderImporter::Texts MergeAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "Merge";
    texts.monitorWord = "Merge";
    texts.notConfigured = "Merge auto-importer needs to be configured.";
    for (const char* pattern : {"*.xml", "*.txt", "*.ots", "*.ohh"})
        texts.inclusions.add(pattern);
    return texts;
}

MergeAutoImporter::MergeAutoImporter(MergeInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return MergeOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new MergeHandHistory()); })
{
}

MergeAutoImporter::~MergeAutoImporter() = default;
