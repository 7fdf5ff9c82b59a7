#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The MicroGame network (id 2800, "MG", "MicroGame", shown as "People's Poker"): its parser
// and text feeder, automatic import from the folders of MGOptions and the setup item of
// those folders. Holds no state.
class MGInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2800;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // The page the GUI installs at start; null until then.
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool canOpenTable(int table) override;
    // Text from the last "Stage #" of its last 200 characters on is cut off.
    void adjustExportHandHistory(wxString& text) override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;
};
