#pragma once

#include "Sites/RunItOnce/SectionedHandHistory.h"

// The parser of the hand text that the Advanced Poker Tools converter writes. Never used
// under its own identity: each converted site has a subclass fixing its id and names (the
// site name is the word written before " Hand #"), and the Svenska Spel parser derives
// from it too. Subclasses change aptSkinNames, processGameInfo, processSummary,
// checkNextSection and isActionLine.
class AdvancedPokerToolsHandHistory : public SectionedHandHistory
{
public:
    AdvancedPokerToolsHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName);
    ~AdvancedPokerToolsHandHistory() override;

    // True when the text holds the site name and " Hand #", in any letter case.
    bool supportsHistory(const wxString& fileName, const wxString& text) override;

    // The dialect of this parser.
    static Dialect convertedDialect();
};

// The converted sites with nothing of their own but their identity.
class Adda52HandHistory : public AdvancedPokerToolsHandHistory
{
public:
    static constexpr int SITE_ID = 5400;
    Adda52HandHistory();
};

class PokerBaaziHandHistory : public AdvancedPokerToolsHandHistory
{
public:
    static constexpr int SITE_ID = 6100;
    PokerBaaziHandHistory();
};

class SpartanHandHistory : public AdvancedPokerToolsHandHistory
{
public:
    static constexpr int SITE_ID = 5100;
    SpartanHandHistory();
};

class VbetHandHistory : public AdvancedPokerToolsHandHistory
{
public:
    static constexpr int SITE_ID = 7600;
    VbetHandHistory();
};
