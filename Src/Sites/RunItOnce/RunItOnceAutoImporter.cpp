/*
 * Sets up the shared word-based importer for RunItOnce with its site word, file pattern, folder
 * source and parser factory.
 */
#include "Sites/RunItOnce/RunItOnceAutoImporter.h"

#include "Sites/RunItOnce/RunItOnceHandHistory.h"
#include "Sites/RunItOnce/RunItOnceOptions.h"

SiteWordImporter::Texts RunItOnceAutoImporter::texts()
{
    Texts texts;
    texts.siteWord = "RunItOnce";
    texts.patterns.add("*.txt");
    return texts;
}

// texts() has to be static, because it runs to build the base argument before the base exists.
RunItOnceAutoImporter::RunItOnceAutoImporter(SiteInterface* site)
    : SiteWordImporter(
          site, texts(), [] { return RunItOnceOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new RunItOnceHandHistory()); })
{
}
