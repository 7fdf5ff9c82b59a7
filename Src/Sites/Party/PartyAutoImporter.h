#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class PartyInterface;

// Automatic import of partypoker hands while playing: the watched-folder importer over
// the Party folders (PartyOptions), taking every file but the client's own text files
// ("Notes.txt", "pp_*.txt", ...) and hidden files, read by the Party feeder and parser.
class PartyAutoImporter : public WatchedFolderImporter
{
public:
    explicit PartyAutoImporter(PartyInterface* site);
    ~PartyAutoImporter() override;

    // The texts and patterns of the importer.
    static Texts texts();
};
