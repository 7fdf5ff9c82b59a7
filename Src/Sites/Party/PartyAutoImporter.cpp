/*
 * Sets up the shared watched-folder importer for Party by giving it file patterns, a source of
 * folders and a maker of parsers.
 */
#include "Sites/Party/PartyAutoImporter.h"

#include "Sites/Party/PartyHandHistory.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Party/PartyOptions.h"

WatchedFolderImporter::Texts PartyAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "partypoker";
    texts.monitorWord = "Party";
    texts.notConfigured = "partypoker auto-importer needs to be configured.";
    // The pattern "*" already covers "*.txt", so the exclusions below are what narrows the choice.
    for (const char* pattern : {"*.txt", "*"})
        texts.inclusions.add(pattern);
    for (const char* pattern : {"allversion.txt", "Notes.txt", "pp_*.txt", "TabConfig.txt", "usertab.txt", "version.txt",
                                "WatchList.txt", "LHN.txt", "lang_*.txt", ".*"})
        texts.exclusions.add(pattern);
    texts.stopTwice = true;
    return texts;
}

// Folders and parser are passed as functions, so the folder list is asked for at each call and
// every call of the second one makes a new parser.
PartyAutoImporter::PartyAutoImporter(PartyInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return PartyOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new PartyHandHistory()); })
{
}

PartyAutoImporter::~PartyAutoImporter() = default;
