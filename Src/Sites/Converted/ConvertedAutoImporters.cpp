/*
 * Ties each converted site to its word, its folders and its parser, which are handed to the shared
 * importer base when the object is built. The site classes differ only in these arguments. Folders
 * are passed as functions, so they are looked up when asked for and not at construction.
 */
#include "Sites/Converted/ConvertedAutoImporters.h"

#include <utility>

#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"
#include "Sites/Converted/ChicoHandHistory.h"

// Static, since it runs while the base class is still being constructed and no member of this
// object may be used yet.
SiteWordImporter::Texts ConvertedAutoImporter::texts(const wxString& siteWord)
{
    Texts texts;
    texts.siteWord = siteWord;
    for (const char* pattern : {"*.txt", "*.ots", "*.ohh"})
        texts.patterns.add(pattern);
    texts.loadErrorMessage = true;
    return texts;
}

ConvertedAutoImporter::ConvertedAutoImporter(SiteInterface* site, const wxString& siteWord, FoldersFn folders,
                                             ParserFn parser)
    : SiteWordImporter(site, texts(siteWord), std::move(folders), std::move(parser))
{
}

namespace
{
// One template gives each site its factory; the new parser is owned by the returned pointer.
template <typename Parser>
SmartPointer<HandHistory> make()
{
    return SmartPointer<HandHistory>(new Parser());
}

Array<wxString> foldersOf(const char* name)
{
    return AdvancedPokerToolsOptions::handHistoryDirectories(name);
}
}

Adda52AutoImporter::Adda52AutoImporter(SiteInterface* site)
    : ConvertedAutoImporter(site, "Adda52", [] { return foldersOf("Adda52"); }, &make<Adda52HandHistory>)
{
}

// Chico has its own directory function; the other four look their folders up by name.
ChicoAutoImporter::ChicoAutoImporter(SiteInterface* site)
    : ConvertedAutoImporter(site, "Chico", [] { return chicoHandHistoryDirectories(); }, &make<ChicoHandHistory>)
{
}

PokerBaaziAutoImporter::PokerBaaziAutoImporter(SiteInterface* site)
    : ConvertedAutoImporter(site, "PokerBaazi", [] { return foldersOf("PokerBaazi"); }, &make<PokerBaaziHandHistory>)
{
}

SpartanAutoImporter::SpartanAutoImporter(SiteInterface* site)
    : ConvertedAutoImporter(site, "Spartan", [] { return foldersOf("Spartan"); }, &make<SpartanHandHistory>)
{
}

VbetAutoImporter::VbetAutoImporter(SiteInterface* site)
    : ConvertedAutoImporter(site, "Vbet", [] { return foldersOf("Vbet"); }, &make<VbetHandHistory>)
{
}
