/*
 * Connects the sites with their configuration pages and holds the folder-merging rule that pages
 * can share. install() registers under a site's SITE_ID a function that takes the parent window
 * and returns the page; no page is built at that point. It also starts two helpers that are not
 * pages, the Winamax table covers and the Tribeca year question. mergeDetected works only on its
 * arguments and reaches the user solely through the two callbacks, so it needs no window.
 */
#include "Gui/Sites/SiteConfigPanels.h"

#include "Gui/Sites/AppClubs/EliteHudConfigPanel.h"
#include "Gui/Sites/Boss/BossConfigPanel.h"
#include "Gui/Sites/Bovada/BovadaConfigPanel.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Gui/Sites/Converted/AdvancedPokerToolsConfigPanel.h"
#include "Gui/Sites/iPoker/iPokerConfigPanel.h"
#include "Gui/Sites/Merge/MergeConfigPanel.h"
#include "Gui/Sites/MicroGame/MGConfigPanel.h"
#include "Gui/Sites/Pacific/PacificConfigPanel.h"
#include "Gui/Sites/Party/PartyConfigPanel.h"
#include "Gui/Sites/PokerStars/PokerStarsConfigPanel.h"
#include "Gui/Sites/Revolution/CakeConfigPanel.h"
#include "Gui/Sites/EvenBet/EvenBetConfigPanel.h"
#include "Gui/Sites/Tribeca/WindowDialogTribecaYear.h"
#include "Gui/Sites/RunItOnce/RunItOnceConfigPanel.h"
#include "Gui/Sites/Winamax/WinamaxConfigPanel.h"
#include "Gui/Sites/Winamax/WinamaxTableApiCoverX11.h"
#include "Sites/Boss/BossInterface.h"
#include "Gui/Sites/Winning/TruePokerConfigPanel.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/Pacific/PacificInterface.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/RunItOnce/RunItOnceInterface.h"
#include "Sites/Small/PokerPlanetsInterface.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winning/TruePokerInterface.h"

namespace
{
// Folders compare without regard to case (equal length first).
bool sameFolder(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && a.IsSameAs(b, false);
}

// Linear search that ignores case but not other differences in spelling: "/x/Hands" matches
// "/X/hands", while "/x/Hands/" is one character longer and does not.
bool contains(const Array<wxString>& folders, const wxString& folder)
{
    for (const wxString& known : folders)
        if (sameFolder(known, folder))
            return true;
    return false;
}
}

void SiteConfigPanels::install()
{
    SitePanels::setFactory(PokerStarsHandHistory::SITE_ID, &PokerStarsConfigPanel::create);
    SitePanels::setFactory(PartyInterface::SITE_ID, &PartyConfigPanel::create);
    SitePanels::setFactory(MergeInterface::SITE_ID, &MergeConfigPanel::create);
    SitePanels::setFactory(WinamaxInterface::SITE_ID, &WinamaxConfigPanel::create);
    // The cover windows the Winamax table API keeps over the client's tables.
    WinamaxTableApiCoverX11::install();
    SitePanels::setFactory(RunItOnceInterface::SITE_ID, &RunItOnceConfigPanel::create);
    SitePanels::setFactory(ChicoInterface::SITE_ID, &ChicoConfigPanel::create);
    // One panel class serves four sites here. A factory receives only the parent window, so each
    // site has its own create function to tell the panel which one it is for.
    SitePanels::setFactory(Adda52Interface::SITE_ID, &AdvancedPokerToolsConfigPanel::createAdda52);
    SitePanels::setFactory(PokerBaaziInterface::SITE_ID, &AdvancedPokerToolsConfigPanel::createPokerBaazi);
    SitePanels::setFactory(SpartanInterface::SITE_ID, &AdvancedPokerToolsConfigPanel::createSpartan);
    SitePanels::setFactory(VbetInterface::SITE_ID, &AdvancedPokerToolsConfigPanel::createVbet);
    SitePanels::setFactory(iPokerInterface::SITE_ID, &iPokerConfigPanel::create);
    SitePanels::setFactory(CakeInterface::SITE_ID, &CakeConfigPanel::create);
    EvenBetConfigPanel::installAll();
    // createFor needs the site id as well as the parent, so the lambda supplies the id and leaves
    // the one-argument form a factory must have.
    SitePanels::setFactory(PokerPlanetsInterface::SITE_ID,
                           [](wxWindow* parent) { return EvenBetConfigPanel::createFor(PokerPlanetsInterface::SITE_ID, parent); });
    SitePanels::setFactory(BossInterface::SITE_ID, &BossConfigPanel::create);
    SitePanels::setFactory(TruePokerInterface::SITE_ID, &TruePokerConfigPanel::create);
    SitePanels::setFactory(BovadaInterface::SITE_ID, &BovadaConfigPanel::create);
    // The year question the Tribeca parser asks once per import from disk.
    TribecaYearQuestion::install();
    SitePanels::setFactory(PacificInterface::SITE_ID, &PacificConfigPanel::create);
    SitePanels::setFactory(MGInterface::SITE_ID, &MGConfigPanel::create);
    EliteHudConfigPanel::installAll();
}

Array<wxString> SiteConfigPanels::mergeDetected(const Array<wxString>& old, const Array<wxString>& found,
                                                bool interactive, const std::function<bool()>& ask,
                                                const std::function<void()>& notFound)
{
    // This test has to come first: an empty list would pass the allKnown loop below untouched and
    // return the old list without `notFound` being told.
    if (found.getCount() == 0)
    {
        // `notFound` may be empty; the result is then the same, only without a report.
        if (interactive && notFound)
            notFound();
        return old;
    }
    // Having fewer folders detected than listed is still "all known". With old {"/a", "/b"} and
    // found {"/B"} the old list is returned whole, so "/a" is not lost and "/b" keeps its
    // spelling.
    bool allKnown = true;
    for (const wxString& folder : found)
        allKnown = allKnown && contains(old, folder);
    if (allKnown)
        return old;
    // From here on at least one detected folder is new. Without a user to ask, the found list wins
    // even over a filled old list: old {"/a"} and found {"/b"} give {"/b"}.
    if (!interactive || old.getCount() == 0)
        return found;
    // An empty `ask` counts as No, so a caller without a question gets the merged list, which
    // keeps the old folders.
    if (ask && ask())
        return found;
    // Old folders first and in their order, then the new ones as detected: old {"/a", "/b"} and
    // found {"/B", "/c"} give {"/a", "/b", "/c"}.
    Array<wxString> merged;
    for (const wxString& folder : old)
        merged.add(folder);
    for (const wxString& folder : found)
        if (!contains(old, folder))
            merged.add(folder);
    return merged;
}
