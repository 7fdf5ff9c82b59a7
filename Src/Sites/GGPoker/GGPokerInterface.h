#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The site GGPoker (id 3200, "GGP", "GG Poker"): hand-history and tournament-summary files
// imported from disk. The site takes no part in automatic import while playing and has no
// configuration page; every other question gets the base's answer.
class GGPokerInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = 3200;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    // A new GGPokerHandHistory (site 3200).
    SmartPointer<HandHistory> getHandHistory() override;
    // A new text feeder detecting UTF-8.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // None: the site is read from disk only.
    SmartPointer<AutoImporter> getAutoImporter() override;
    bool autoStartSuggestion() override;
    // No panel.
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool supportsAutoImport() override;

    // A new interface, for the program's table of sites; the registry takes ownership.
    static SiteInterface* create();
};
