#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class CakeInterface;

// Automatic import of Revolution hands while playing: the folders the user named are
// watched with their sub-folders for "*.txt", "*.ots" and "*.ohh"; the first round takes
// every file ready for import, later rounds the files added since. Each file is read by
// the site's text feeder and a new Revolution parser.
class CakeAutoImporter : public WatchedFolderImporter
{
public:
    explicit CakeAutoImporter(CakeInterface* site);
    ~CakeAutoImporter() override;

    void stop() override;

    static Texts texts();
};
