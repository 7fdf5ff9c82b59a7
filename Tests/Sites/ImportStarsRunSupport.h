#pragma once

// The import run of the storing tests (Support/SiteImportRun.h) for PokerStars files: the
// registered PokerStars site's feeder and parser, builder, writer, as an import reads them.
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteImportRun.h"

namespace ImportStarsRun
{
using SiteImportRun::begin;
using SiteImportRun::changedTables;
using SiteImportRun::dispatch;
using SiteImportRun::drain;
using SiteImportRun::dumpTables;
using SiteImportRun::finish;
using SiteImportRun::ImportRun;
using SiteImportRun::offer;
using SiteImportRun::Tally;
using SiteImportRun::utf8;

// One PokerStars file imported end to end in manual mode.
inline Tally importFile(const wxString& path)
{
    return SiteImportRun::importFile(PokerStarsHandHistory::SITE_ID, path);
}
} // namespace ImportStarsRun
