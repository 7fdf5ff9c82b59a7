#pragma once

#include <map>
#include <utility>

#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"

// The Chico network's converted text (site 3400, "Chico", shown as "Chico Poker"): hand
// lines of four skins ("BetOnline", "Chico", "SportsBetting", "TigerGaming"); hands of the
// Chico skin itself write streets, cash-outs and pot collections their own way.
class ChicoHandHistory : public AdvancedPokerToolsHandHistory
{
public:
    static constexpr int SITE_ID = 3400;

    ChicoHandHistory();
    ~ChicoHandHistory() override;

    // True when the text holds one of the four skin names followed by " Hand #", exact case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;
    std::set<wxString> aptSkinNames() override;
    void processGameInfo(const wxString& line) override;
    void processSummary(const wxString& line) override;
    void checkNextSection(const wxString& line) override;
    bool isActionLine(const wxString& line) override;

    static const std::set<wxString>& chicoSkinNames();
    bool isChicoSkinHand() const { return isChicoSkin; }

private:
    bool isChicoSkin = false;
    std::map<wxString, Array<double>> collectedAmounts;
    std::map<wxString, std::pair<double, double>> cashOuts;
};
