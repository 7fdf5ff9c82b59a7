#pragma once

#include "Sites/RunItOnce/SiteWordImporter.h"

class SiteInterface;

// Automatic import of People's Poker hands while playing: the MicroGame folders, "*.txt",
// "*.ots" and "*.ohh" files, read by the MicroGame parser; no start line is posted.
class MGAutoImporter : public SiteWordImporter
{
public:
    explicit MGAutoImporter(SiteInterface* site);
    static Texts texts();
};
