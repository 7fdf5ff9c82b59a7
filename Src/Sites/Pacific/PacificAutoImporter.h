#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class SiteInterface;

// Automatic import of 888 hands while playing: the folders of PacificOptions, their hand
// files ("*.txt"), tournament summaries ("* - Summary") and exported hands ("*.ots",
// "*.ohh"), never the client's ".dat" files; read by the 888 parser.
class PacificAutoImporter : public WatchedFolderImporter
{
public:
    explicit PacificAutoImporter(SiteInterface* site);
    static Texts texts();
};
