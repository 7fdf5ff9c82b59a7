#pragma once

#include "Sites/RunItOnce/SectionedHandHistory.h"

// The parser of the Run It Once client's hand histories and tournament summaries (site
// 3100, "RunItOnce"). The BetRivers parser derives from it and changes only the site
// recognition (siteVariant 2: "BetRivers Poker" headers, US Eastern times).
class RunItOnceHandHistory : public SectionedHandHistory
{
public:
    static constexpr int SITE_ID = 3100;

    RunItOnceHandHistory();
    RunItOnceHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName);
    ~RunItOnceHandHistory() override;

    // True for a text naming "Run It Once Poker Hand" or "Run It Once Poker Tournament" in
    // any letter case; sets siteVariant 1.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;

    // Whether the lower-cased line is a hand line of the site recognised.
    bool checkSiteCorrect(const wxString& lowerLine) const;
    // Whether the line starts a tournament summary.
    static bool tourneyHeader(const wxString& line);

    // The dialect of this parser.
    static Dialect runItOnceDialect();

    int getSiteVariant() const { return siteVariant; }
    void setSiteVariant(int variant) { siteVariant = variant; }

protected:
    bool isTourneyHeader(const wxString& line) override;
    bool isOwnGameLine(const wxString& line) override;
    bool isNextHeader(const wxString& lowerLine) override;
    wxDateTime parseHandDate(const wxString& dateText) override;

    // 1 Run It Once, 2 BetRivers; 0 before recognition.
    int siteVariant = 0;
};
