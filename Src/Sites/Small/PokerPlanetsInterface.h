#pragma once

#include "Sites/EvenBet/EvenBetHandHistory.h"
#include "Sites/EvenBet/EvenBetInterface.h"
#include "Sites/EvenBet/EvenBetSkins.h"

// PokerPlanets (id 7150, "PPL"), a site of the EvenBet network: the EvenBet reader with
// the site's own header word, the shared EvenBet interface (folders and preferred seat on
// the EvenBet options of the site, the EvenBet table finder) and an importer that watches
// the site's folders while playing. The only one of the small sites imported while
// playing.

class PokerPlanetsHandHistory : public EvenBetHandHistory
{
public:
    static constexpr int SITE_ID = 7150;
    PokerPlanetsHandHistory();
    ~PokerPlanetsHandHistory() override;
    // True when the text holds "PokerPlanets Hand #" (letter case as written).
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
};

class PokerPlanetsInterface : public EvenBetInterface
{
public:
    static constexpr int SITE_ID = PokerPlanetsHandHistory::SITE_ID;
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
};

// Watches the folders of EvenBetOptions for site 7150, sub-folders too, for "*.txt",
// "*.ots" and "*.ohh"; its messages begin "PokerPlanets: ".
class PokerPlanetsAutoImporter : public EvenBetSkinAutoImporter
{
public:
    explicit PokerPlanetsAutoImporter(PokerPlanetsInterface* site);
};
