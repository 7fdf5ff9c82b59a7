#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class MergeInterface;

// Automatic import of Merge hands while playing: the watched-folder importer over the
// Merge folders (MergeOptions), taking "*.xml", "*.txt", "*.ots" and "*.ohh" files, read
// by the Merge feeder and parser.
class MergeAutoImporter : public WatchedFolderImporter
{
public:
    explicit MergeAutoImporter(MergeInterface* site);
    ~MergeAutoImporter() override;

    static Texts texts();
};
