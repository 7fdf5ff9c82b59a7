#pragma once

#include "HandHistory/Input/SiteInterface.h"

// Full Tilt (id 300, "FT"): its parser, the text feeder (UTF-16 and UTF-8 detected) and
// automatic import of the hand-history folder ("*.txt" and "*.tmp", the client's "FTC*"
// files left out). Holds no state; every factory call builds a new object.
class FullTiltInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 300;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    wxString getSiteDisplayName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // Whether a hand-history folder is set.
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    // None: null.
    wxWindow* getConfiguration(wxWindow* parent) override;
};
