/*
 * Adapts the shared EvenBet parser and importer to six poker sites that differ in id, names and
 * header text. For each site the interface creates the parser and the importer, and the importer
 * carries a lambda that makes further parsers of the same kind. A parser recognises its site by
 * the brand followed by " Hand #" anywhere in the text. The watched folders are looked up by site
 * id, so an importer's word may be spelled differently from the site's name.
 */
#include "Sites/EvenBet/EvenBetSkins.h"

#include <array>

#include "Core/StringFunctions.h"
#include "Sites/EvenBet/EvenBetOptions.h"

// Needs nothing but the word, and is static because the constructor calls it while the base class
// is still being built. For "RAPoker" the notice reads "RAPoker auto-importer needs to be
// configured."
WatchedFolderImporter::Texts EvenBetSkinAutoImporter::texts(const wxString& word)
{
    Texts texts;
    texts.siteName = word;
    texts.monitorWord = word;
    texts.notConfigured = word + " auto-importer needs to be configured.";
    texts.checkFolders = true;
    texts.inclusions.add("*.txt");
    texts.inclusions.add("*.ots");
    texts.inclusions.add("*.ohh");
    return texts;
}

// The site must not be null: its id is read here, once, and kept by value in the folder lambda,
// which therefore never goes back to the site pointer. The options are asked for the folders
// whenever that lambda runs. The base is built before m_word, hence texts() is given the parameter
// and not the member.
EvenBetSkinAutoImporter::EvenBetSkinAutoImporter(EvenBetInterface* site, const wxString& word, ParserFn parser)
    : WatchedFolderImporter(
          site, texts(word), [id = site->getSiteID()] { return EvenBetOptions::handHistoryDirectories(id); },
          std::move(parser))
    , m_word(word)
{
}

EvenBetSkinAutoImporter::~EvenBetSkinAutoImporter() = default;

void EvenBetSkinAutoImporter::stop()
{
    // Announced before the watching ends, so this message precedes whatever stopWatching() gives
    // rise to.
    addMessage(m_word + ": Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

namespace
{
// The LatAm Poker Network brands, in the order they are tried.
const std::array<wxString, 12>& latAmBrands()
{
    // The size must equal the number of names. One name too many does not compile; one too few
    // leaves an empty string, and the search would then be for " Hand #" alone, which matches the
    // other skins' hands as well.
    static const std::array<wxString, 12> brands = {
        "LatAmPoker",   "bestbet360Poker", "ilovepokerPoker",   "pokerenchilePoker", "uegosvegasPoker",
        "tutincazoPoker", "oncashinoPoker", "givabetPoker",      "juegaenlineaPoker", "ganalucasPoker",
        "juegosfestivalPoker", "BetPlay"};
    return brands;
}
}

// ---- LatAmPoker ----

LatAmPokerHandHistory::LatAmPokerHandHistory()
    : EvenBetHandHistory(SITE_ID, "LatAmPokerNetwork", "LatAm Poker Network")
{
}

LatAmPokerHandHistory::~LatAmPokerHandHistory() = default;

// The file name plays no part. Case matters here, unlike in the other skins' tests: "BetPlay Hand
// #12" is accepted and "betplay hand #12" is not.
bool LatAmPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    for (const wxString& brand : latAmBrands())
        if (text.find(brand + " Hand #") != wxString::npos)
            return true;
    return false;
}

// The interface and the parser each declare their own SITE_ID; the two must stay equal (7100
// here), as must the pairs of the other skins.
int LatAmPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString LatAmPokerInterface::getSiteAbbr()
{
    return "LPN";
}

// The same string is passed to the base class by the parser's constructor, so a change has to be
// made in both places; the display name below is repeated there too.
wxString LatAmPokerInterface::getSiteName()
{
    return "LatAmPokerNetwork";
}

wxString LatAmPokerInterface::getSiteDisplayName()
{
    return "LatAm Poker Network";
}

// Each call makes a new parser, so two callers never share one.
SmartPointer<HandHistory> LatAmPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new LatAmPokerHandHistory());
}

SmartPointer<AutoImporter> LatAmPokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new LatAmPokerAutoImporter(this));
}

// The word is "LatAmPoker", not the site name "LatAmPokerNetwork". The lambda builds the parser
// directly instead of calling the site's getHandHistory(), so it captures nothing.
LatAmPokerAutoImporter::LatAmPokerAutoImporter(LatAmPokerInterface* site)
    : EvenBetSkinAutoImporter(site, "LatAmPoker", [] { return SmartPointer<HandHistory>(new LatAmPokerHandHistory()); })
{
}

// ---- NineStacks ----

NineStacksHandHistory::NineStacksHandHistory()
    : EvenBetHandHistory(SITE_ID, "9stacksPoker", "9stacks")
{
}

NineStacksHandHistory::~NineStacksHandHistory() = default;

bool NineStacksHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The result is a position, and 0 is a match at the very start of the text, hence the test for
    // >= 0.
    return wxFindIgnoreCase(text, "9stacksPoker Hand #", 0) >= 0;
}

int NineStacksInterface::getSiteID()
{
    return SITE_ID;
}

wxString NineStacksInterface::getSiteAbbr()
{
    return "9ST";
}

// getSiteDisplayName() is not overridden for this skin, so the inherited version answers; the
// parser, in contrast, is given "9stacks" as a separate third name.
wxString NineStacksInterface::getSiteName()
{
    return "9stacksPoker";
}

SmartPointer<HandHistory> NineStacksInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new NineStacksHandHistory());
}

SmartPointer<AutoImporter> NineStacksInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new NineStacksAutoImporter(this));
}

NineStacksAutoImporter::NineStacksAutoImporter(NineStacksInterface* site)
    : EvenBetSkinAutoImporter(site, "9Stacks", [] { return SmartPointer<HandHistory>(new NineStacksHandHistory()); })
{
}

// ---- PokerHighPoker ----

PokerHighPokerHandHistory::PokerHighPokerHandHistory()
    : EvenBetHandHistory(SITE_ID, "PokerHighPoker", "pokerhigh")
{
}

PokerHighPokerHandHistory::~PokerHighPokerHandHistory() = default;

bool PokerHighPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "PokerHighPoker Hand #", 0) >= 0;
}

int PokerHighPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString PokerHighPokerInterface::getSiteAbbr()
{
    return "PHP";
}

wxString PokerHighPokerInterface::getSiteName()
{
    return "PokerHighPoker";
}

wxString PokerHighPokerInterface::getSiteDisplayName()
{
    return "pokerhigh";
}

// An exact comparison, so case counts here although the header test above ignores it. The kind of
// support asked about makes no difference to the answer.
bool PokerHighPokerInterface::supportsOpenHandHistory(const wxString& networkName, ohh_support)
{
    return networkName == "PokerHighPoker";
}

SmartPointer<HandHistory> PokerHighPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerHighPokerHandHistory());
}

SmartPointer<AutoImporter> PokerHighPokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PokerHighPokerAutoImporter(this));
}

// The spaced word is for the importer's texts; hand headers are matched by the unspaced
// "PokerHighPoker".
PokerHighPokerAutoImporter::PokerHighPokerAutoImporter(PokerHighPokerInterface* site)
    : EvenBetSkinAutoImporter(site, "Poker High Poker", [] { return SmartPointer<HandHistory>(new PokerHighPokerHandHistory()); })
{
}

// ---- PokerSaintPoker ----

PokerSaintPokerHandHistory::PokerSaintPokerHandHistory()
    : EvenBetHandHistory(SITE_ID, "PokerSaintPoker", "PokerSaint")
{
}

PokerSaintPokerHandHistory::~PokerSaintPokerHandHistory() = default;

bool PokerSaintPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "PokerSaintPoker Hand #", 0) >= 0;
}

int PokerSaintPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString PokerSaintPokerInterface::getSiteAbbr()
{
    return "PSP";
}

wxString PokerSaintPokerInterface::getSiteName()
{
    return "PokerSaintPoker";
}

// Equals the third name given to the parser's constructor, while getSiteName() equals the second.
wxString PokerSaintPokerInterface::getSiteDisplayName()
{
    return "PokerSaint";
}

SmartPointer<HandHistory> PokerSaintPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerSaintPokerHandHistory());
}

SmartPointer<AutoImporter> PokerSaintPokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PokerSaintPokerAutoImporter(this));
}

PokerSaintPokerAutoImporter::PokerSaintPokerAutoImporter(PokerSaintPokerInterface* site)
    : EvenBetSkinAutoImporter(site, "Poker Saint Poker", [] { return SmartPointer<HandHistory>(new PokerSaintPokerHandHistory()); })
{
}

// ---- RAPoker ----

RAPokerHandHistory::RAPokerHandHistory()
    : EvenBetHandHistory(SITE_ID, "RAPoker", "RAPoker")
{
}

RAPokerHandHistory::~RAPokerHandHistory() = default;

// This is a substring search, so a new skin whose brand ends in "rapoker" would be claimed here as
// well.
bool RAPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "RAPoker Hand #", 0) >= 0;
}

int RAPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString RAPokerInterface::getSiteAbbr()
{
    return "RAP";
}

wxString RAPokerInterface::getSiteName()
{
    return "RAPoker";
}

SmartPointer<HandHistory> RAPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new RAPokerHandHistory());
}

SmartPointer<AutoImporter> RAPokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new RAPokerAutoImporter(this));
}

RAPokerAutoImporter::RAPokerAutoImporter(RAPokerInterface* site)
    : EvenBetSkinAutoImporter(site, "RAPoker", [] { return SmartPointer<HandHistory>(new RAPokerHandHistory()); })
{
}

// ---- SwCPoker ----

SwCPokerHandHistory::SwCPokerHandHistory()
    : EvenBetHandHistory(SITE_ID, "SWCPoker", "SwC Poker")
{
}

SwCPokerHandHistory::~SwCPokerHandHistory() = default;

// The site name is spelled "SWCPoker" and the search text "SwCPoker"; ignoring case makes a header
// in either spelling match.
bool SwCPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "SwCPoker Hand #", 0) >= 0;
}

int SwCPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString SwCPokerInterface::getSiteAbbr()
{
    return "SWC";
}

wxString SwCPokerInterface::getSiteName()
{
    return "SWCPoker";
}

wxString SwCPokerInterface::getSiteDisplayName()
{
    return "SwC Poker";
}

SmartPointer<HandHistory> SwCPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new SwCPokerHandHistory());
}

SmartPointer<AutoImporter> SwCPokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new SwCPokerAutoImporter(this));
}

SwCPokerAutoImporter::SwCPokerAutoImporter(SwCPokerInterface* site)
    : EvenBetSkinAutoImporter(site, "SwCPoker", [] { return SmartPointer<HandHistory>(new SwCPokerHandHistory()); })
{
}
