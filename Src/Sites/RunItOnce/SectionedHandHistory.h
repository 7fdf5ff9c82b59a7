#pragma once

#include <map>
#include <set>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The grammar shared by the RunItOnce parser and the converted-format parser: hand text in
// sections behind "*** " banners, read line by line. One class holds every handler; the
// two parsers differ only where their Dialect says so, and the converted-format parser
// (and its site subclasses) may change the five hooks below.
//
// A parser reads one stream at a time, on the thread that feeds it.
class SectionedHandHistory : public HandHistory
{
public:
    // Every point in which the two twins differ, named.
    struct Dialect
    {
        // Lines starting with "# {" are not parsed (still part of the hand text).
        bool skipJsonLines = false;
        // The flag of the hand-end event.
        bool handEndFlag = true;
        // A line naming "run it once poker" anywhere but at its start is a malformed hand.
        bool malformedCheck = false;
        // The line check knows the site name's hand and tournament headers.
        bool headerChecks = false;
        // Later boards: true for "*** SECOND/THIRD/FOURTH " (board 1 to 3), false for
        // "*** SECOND " only (board 1).
        bool boardIndexWords = false;
        // The "FIRST/SECOND SHOW DOWN" banners mark a hand run twice.
        bool showdownBanners = false;
        // "hold 'em" (with a blank) is Hold'em too.
        bool holdEmWithBlank = false;
        // The buy-in keywords "Cub3d" and "Classic".
        bool buyinKeywords = false;
        // A buy-in of one word without separator is the whole text (else empty).
        bool wholeTextBuyin = false;
        // The "-max" mark in any letter case.
        bool maxIgnoreCase = false;
        // "," removed from the limit text.
        bool removeCommaFromLimit = false;
        // A second time in brackets after the date is dropped.
        bool bracketedSecondTime = false;
        // "P|" becomes "P0|" at the table line.
        bool zeroPointsBuyin = false;
        // The hero from the "[Hero]" seat line, the chips map and the blind-level check.
        bool heroAndLevels = false;
        // "STP added: " lines give a starting pot.
        bool startingPotLine = false;
        // "Uncalled bet " lines give uncalled-bet events (else they are skipped).
        bool uncalledEvents = false;
        // A "small & big" post equal to the blinds so far is a dead blind.
        bool smallBigAsDead = false;
        // The summary handler runs the line check first.
        bool summaryVerify = false;
        // The total line's start: "Total pot" or "Total ".
        const char* totalPrefix = "Total pot";
        // Showdown collect lines are winners; summary amounts are in parentheses, once per hand.
        bool convertedWinners = false;
    };

    enum Section
    {
        GameInfo = 1,
        TableInfo = 2,
        Players = 3,
        Preflop = 4,
        Flop = 5,
        Turn = 6,
        River = 7,
        Summary = 8,
        TnySumInfo = 9,
        TnySumBuyin = 10,
        TnySumPlace = 11
    };

    // One buffered tournament place.
    struct PlaceRecord
    {
        wxString name;
        wxString resultLine;
        int place = 0;
        double winnings = 0.0;
        bool prizeFlag = false;
        int rebuyCount = 0;
        double rebuyAmount = 0.0;
    };

    SectionedHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName, const Dialect& dialect);
    ~SectionedHandHistory() override;

    bool nextLine(wxString line) override;
    void reset() override;

    // ---- Hooks (the converted-format parser's site subclasses change them) -------------
    // The skins whose hand lines the converted-format parser takes.
    virtual std::set<wxString> aptSkinNames();
    virtual void processGameInfo(const wxString& line);
    virtual void processSummary(const wxString& line);
    virtual void checkNextSection(const wxString& line);
    virtual bool isActionLine(const wxString& line);

    // ---- Handlers and shared grammar (public for the tests of the grammar) ---------------
    bool verifyLine(const wxString& line, bool endIsError);
    void processTableInfo(const wxString& line);
    void processPlayers(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void processTnySumInfo(wxString line, bool flag);
    void processTnySumBuyin(wxString line);
    void processTnySumPlace(wxString line);
    bool processRebuys(const wxString& line);
    void processBufferedTournamentSummaryPlaces();
    void flushBufferedTournamentSummaryPlaces();

    bool getGameType(const wxString& gameText, wxString& suffix);
    void setBuyinFee(const wxString& text, const wxString& separator);
    void parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn);
    Array<wxString> extractCards(const wxString& line) const;
    bool showCards(const wxString& line, const wxString& player, bool mucked);
    bool processUncalled(const wxString& line);
    void setTableTypeInfo();
    bool testBuyinRake(double buyin, double rake) const;
    // The board of a banner: 1 to 3 after "*** SECOND/THIRD/FOURTH ", 0 otherwise.
    static int getBoardIndex(const wxString& line);
    static bool isHeroSeatPlayerLine(const wxString& line);

    // ---- State read by the tests ---------------------------------------------------------
    int getSection() const { return section; }
    const Array<wxString>& getSeatNames() const { return seatNames; }
    const wxString& getLimitText() const { return limitText; }
    const wxString& getBuyinText() const { return buyinText; }
    const wxString& getFeeText() const { return feeText; }
    double getBountyAmount() const { return bountyAmount; }
    int getMaxSeats() const { return maxSeats; }
    const wxString& getHeroName() const { return heroName; }
    const wxString& getTnyFlags() const { return tnyFlags; }
    int getHeroPlaceIndex() const { return heroPlaceIndex; }
    const wxDateTime& getHandStart() const { return handStart; }
    double getTotalPot() const { return totalPot; }
    double getRake() const { return rake; }
    void setTnyPlayerCount(int count) { tnyPlayerCount = count; }
    void setTnyFlags(const wxString& flags) { tnyFlags = flags; }

protected:
    // The game-line grammar after a parser recognised the line as its own.
    void readGameLine(const wxString& line);
    // The shared section detection and summary handler.
    void detectSection(const wxString& line);
    void readSummary(const wxString& line);
    // The start of the next hand, tested by the summary handler (lower-cased line).
    virtual bool isNextHeader(const wxString& lowerLine);
    // The hand start time from the date text.
    virtual wxDateTime parseHandDate(const wxString& dateText);
    // Whether a line starts a tournament summary (RunItOnce parser only).
    virtual bool isTourneyHeader(const wxString& line);
    // Whether the game line is the site's own (RunItOnce parser only; the converted-format
    // parser tests the skin names).
    virtual bool isOwnGameLine(const wxString& line);

    void processPost(wxString line);
    void processSeat(const wxString& line);
    void endOfSeats();
    void actionStep(const wxString& line, int street);
    bool streetBanner(const wxString& line, int street);
    void updateBlinds(const wxString& level, double small, double big);
    void summarySeatLine(const wxString& line);
    void tournamentFinish(const wxString& line);
    bool summarySuffix(const wxString& line);
    void fixBuyinCurrency(const wxString& prize);
    bool extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& fee);
    void bountyFromPrizePool();
    // Queues one empty line to be read before the rest of the input.
    void pushEmptyLine();
    void addPlace(const wxString& name, const wxString& resultLine, int place, double winnings);

    const Dialect dialect;

    int section = GameInfo;
    wxDateTime handStart;
    wxString handNumber;
    wxString endedHandNumber;
    wxString previousLine;
    wxString gameLine;
    wxString gameName;
    wxString gameClass;
    wxString limitText;
    wxString tourneyNumber;
    int maxSeats = 0;
    double capAmount = 0.0;
    wxString buyinText;
    wxString feeText;
    double bountyAmount = 0.0;
    wxString euroSign;
    Array<wxString> seatNames;
    int seatedCount = 0;
    int finishedCount = 0;
    double totalPot = 0.0;
    double rake = 0.0;
    wxString heroName;
    std::map<wxString, double> players;
    Array<PlaceRecord> tnyPlaces;
    int heroPlaceIndex = -1;
    double targetBuyin = 0.0;
    double targetFee = 0.0;
    int showdownBoard = 0;
    bool ranTwice = false;
    wxString tnyFlags;
    int tnyPlayerCount = 0;
    wxString tnyStartText;
    double prizePool = 0.0;
    double prizePoolLeft = 0.0;
    // Per hand (seat section and summary).
    double smallBlindPosted = 0.0;
    double bigBlindPosted = 0.0;
    int summarySeatCount = 0;
    bool nameHasColon = false;
    bool nameHasBracket = false;
    bool allInPost = false;
    wxString anteText;
    bool winnerTaken = false;
};
