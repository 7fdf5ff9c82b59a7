#pragma once

#include <cstdint>

#include "HandHistory/Input/SiteInterface.h"

// The site PokerStars (id 100, "PS"): its parser, and the feeder of every PokerStars file
// (text in UTF-8, UTF-16 or Windows-1252, spreadsheet and web-page exports).
//
// The interface holds no state: what differs from the base is answered here, the rest is
// the base's behaviour.
class PokerStarsInterface : public SiteInterface
{
public:
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    // A new PokerStarsHandHistory.
    SmartPointer<HandHistory> getHandHistory() override;
    // A new PokerStarsHandHistoryFeeder built with feederFlags().
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // 1: exports begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    // "PokerStars", whatever the argument.
    wxString getSiteLaunchEXEName(wxString name) override;
    // True: the text of an imported tournament summary is kept with it.
    bool keepTourneySummaryText() override;
    wxString getActiveHero() override;
    bool autoStartSuggestion() override;
    // None yet: the site's configuration page comes with the client integration.
    wxWindow* getConfiguration(wxWindow* parent) override;
    // "SATELLITE|STEPS|SPEED|PROGBOUNT".
    wxString tableTypeRetainFlags() override;
    // A fast-fold table named "<pool> #<number>" is the pool's table: the first text is
    // cut before its first " #" (to nothing when its "#" has no blank before it) and then
    // compared with the second exactly.
    bool isSameFastFoldTable(const wxString& first, const wxString& second) override;
    // True: the HUD ignores the colour conditions built into statistics.
    bool ignoreStatColorConditions() override;

    // The text feeder's flags for the whole run, worked out on the first call: UTF-8 and
    // UTF-16 detection.
    static uint32_t feederFlags();
};
