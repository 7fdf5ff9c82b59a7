#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The site PokerStars India (id 110, "PSI"): its own parser for rupee hand histories and
// a plain text feeder. The site has no automatic import and no configuration page.
class PokerStarsIndiaInterface : public SiteInterface
{
public:
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    // A new PokerStarsIndiaHandHistory.
    SmartPointer<HandHistory> getHandHistory() override;
    // A text feeder that recognises UTF-8 (else the platform's 8-bit encoding), without
    // an archive folder name.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool autoStartSuggestion() override;
    // None.
    wxWindow* getConfiguration(wxWindow* parent) override;
};
