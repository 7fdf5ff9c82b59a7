#pragma once

// Installs the lookup tables and the exchange-rate download into the layers that ask for
// them through hooks: the hand record builder, the import writer (new limits, blind
// levels and table types, tournament lookups, rate downloads of tournaments and
// sessions), the program's own hand-text reader, the PokerStars parser, the site
// registry, the manual import and, through LookupManager::installHooks, the connection
// manager. Sites registered before the call are added to the lookup tables as well.
// The program calls it once at start, before the sites are registered; tests call it in
// their fixtures.
namespace LookupServices
{
void install();
}
