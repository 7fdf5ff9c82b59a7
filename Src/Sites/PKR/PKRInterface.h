#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The PKR client (id 2000, "PKR"): its parser and the text feeder for files imported from
// disk. The site takes no part in the automatic import of the import pages and has no
// configuration panel.
class PKRInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 2000;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder that detects UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    wxString getSiteLaunchEXEName(wxString name) override;
    bool isLobbyOpen() override;
    bool autoStartSuggestion() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1, Array<int>& values2) override;
    bool canOpenTable(int table) override;
    bool supportsAutoImport() override;
    // A tournament of this site keeps "DON" in its table type when a summary brings another.
    wxString tableTypeRetainFlags() override;
};
