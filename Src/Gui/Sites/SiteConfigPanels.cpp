#include "Gui/Sites/SiteConfigPanels.h"

#include "Gui/Sites/Party/PartyConfigPanel.h"
#include "Gui/Sites/PokerStars/PokerStarsConfigPanel.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

void SiteConfigPanels::install()
{
    SitePanels::setFactory(PokerStarsHandHistory::SITE_ID, &PokerStarsConfigPanel::create);
    SitePanels::setFactory(PartyInterface::SITE_ID, &PartyConfigPanel::create);
}
