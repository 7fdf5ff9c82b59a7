#pragma once

#include "Sites/RunItOnce/SiteWordImporter.h"

class SiteInterface;

// Automatic import of the converted sites' hands while playing: each site's folders
// (Chico's with the converter's output folders), "*.txt", "*.ots" and "*.ohh" files (the
// last two read as Open Hand History by the import), the site's parser, and the load's
// error named in the file listing.
class ConvertedAutoImporter : public SiteWordImporter
{
public:
    ConvertedAutoImporter(SiteInterface* site, const wxString& siteWord, FoldersFn folders, ParserFn parser);
    static Texts texts(const wxString& siteWord);
};

class Adda52AutoImporter : public ConvertedAutoImporter
{
public:
    explicit Adda52AutoImporter(SiteInterface* site);
};

class ChicoAutoImporter : public ConvertedAutoImporter
{
public:
    explicit ChicoAutoImporter(SiteInterface* site);
};

class PokerBaaziAutoImporter : public ConvertedAutoImporter
{
public:
    explicit PokerBaaziAutoImporter(SiteInterface* site);
};

class SpartanAutoImporter : public ConvertedAutoImporter
{
public:
    explicit SpartanAutoImporter(SiteInterface* site);
};

class VbetAutoImporter : public ConvertedAutoImporter
{
public:
    explicit VbetAutoImporter(SiteInterface* site);
};
