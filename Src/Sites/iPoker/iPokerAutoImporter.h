#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class iPokerInterface;

// Automatic import of iPoker hands while playing: the watched-folder importer over the
// iPoker folders (iPokerOptions), taking "*.xml", "*.txt", "*.ots" and "*.ohh" files, each
// read by the iPoker feeder and parser (".ohh" files by the Open Hand History reader).
class iPokerAutoImporter : public WatchedFolderImporter
{
public:
    explicit iPokerAutoImporter(iPokerInterface* site);
    ~iPokerAutoImporter() override;

    static Texts texts();
};
