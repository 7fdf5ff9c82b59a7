#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The OnGame network (id 600, "PR", "OnGame", "OnGame Network"): its parser (the P5 and
// store-derived dispatcher) and feeder. It takes no part in automatic import.
class OnGameInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 600;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    int getExportEncoding() override;
    bool autoStartSuggestion() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool supportsAutoImport() override;
};
