#include "Sites/iPoker/iPokerAutoImporter.h"

#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/iPoker/iPokerOptions.h"

WatchedFolderImporter::Texts iPokerAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "iPoker";
    texts.monitorWord = "iPoker";
    texts.notConfigured = "iPoker auto-importer needs to be configured.";
    for (const char* pattern : {"*.xml", "*.txt", "*.ots", "*.ohh"})
        texts.inclusions.add(pattern);
    return texts;
}

iPokerAutoImporter::iPokerAutoImporter(iPokerInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return iPokerOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new iPokerHandHistory()); })
{
}

iPokerAutoImporter::~iPokerAutoImporter() = default;
