#pragma once

#include "Sites/RunItOnce/SiteWordImporter.h"

class SiteInterface;

// Automatic import of RunItOnce hands while playing: the RunItOnce folders, "*.txt" files
// only, read by the RunItOnce parser.
class RunItOnceAutoImporter : public SiteWordImporter
{
public:
    explicit RunItOnceAutoImporter(SiteInterface* site);
    static Texts texts();
};
