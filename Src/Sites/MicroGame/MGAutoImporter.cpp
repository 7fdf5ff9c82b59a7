/*
 * Sets up the base importer with a site word, three file patterns and two callbacks: one reads the
 * MicroGame folder setting when called, the other hands out a new parser object.
 */
#include "Sites/MicroGame/MGAutoImporter.h"

#include "Sites/MicroGame/MGHandHistory.h"
#include "Sites/MicroGame/MGOptions.h"

SiteWordImporter::Texts MGAutoImporter::texts()
{
    Texts texts;
    texts.siteWord = "People's Poker";
    for (const char* pattern : {"*.txt", "*.ots", "*.ohh"})
        texts.patterns.add(pattern);
    texts.startMessage = false;
    return texts;
}

MGAutoImporter::MGAutoImporter(SiteInterface* site)
    : SiteWordImporter(
          site, texts(), [] { return MGOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new MGHandHistory()); })
{
}
