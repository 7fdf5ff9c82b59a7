/*
 * Sets up the watched-folder import for Revolution by giving the base class its texts, a source of
 * folder names and a maker of parsers; the watching itself is left to the base class.
 */
#include "Sites/Revolution/CakeAutoImporter.h"

#include "Sites/Revolution/CakeHandHistory.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Revolution/CakeOptions.h"

WatchedFolderImporter::Texts CakeAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "Revolution";
    texts.monitorWord = "Revolution";
    texts.notConfigured = "Revolution auto-importer needs to be configured.";
    texts.checkFolders = true;
    texts.inclusions.add("*.txt");
    texts.inclusions.add("*.ots");
    texts.inclusions.add("*.ohh");
    return texts;
}

// texts() is static, so it can run here before the base part of the object exists.
CakeAutoImporter::CakeAutoImporter(CakeInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return CakeOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new CakeHandHistory()); })
{
}

CakeAutoImporter::~CakeAutoImporter() = default;

void CakeAutoImporter::stop()
{
    addMessage(texts().siteName + ": Stopping auto-import.", STATUS_INFO);
    stopWatching();
}
