#pragma once

#include "Core/Array.h"
#include "HandHistory/Input/SiteInterface.h"

// The replayer as a pseudo-site (id -100) for the preferred-seat panel: its table sizes,
// pictures and seat squares. One per process, never registered as a site.
class ReplayerInterface : public SiteInterface
{
public:
    static constexpr int SITE_ID = -100;

    static ReplayerInterface* inst();

    int getSiteID() override { return SITE_ID; }
    wxString getSiteAbbr() override { return "Replayer"; }
    wxString getSiteName() override { return "Replayer"; }
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }

    // A new item (the caller owns it) over the sizes 10, 9, 6 and 2 with their stored
    // seats, which it also keeps as the backup; its seat changes are stored at once
    // through a connection kept in `slots`.
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;

    // Writes the backup of the last panel built back to the settings.
    static void restoreOptions();

    static Array<int> m_validSeats;
    static Array<int> m_prefSeatBackup;
};
