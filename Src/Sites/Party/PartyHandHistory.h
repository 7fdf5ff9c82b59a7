#pragma once

#include <map>
#include <mutex>
#include <unordered_map>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The reader of partypoker text hand histories.
//
// The feeder hands it one line at a time; the parser keeps the section of the text it is
// in and what it learnt of the current hand in the members below and reports through the
// parse events of HandHistory. Sections: 1 between hands, 2 table lines, 3 seats and
// posts, 4 to 7 the streets, 8 the summary, 9 and 11 the tournament summaries.
//
// Two header layouts: the game line ("... Hold'em - <date>", amounts in "[" "]") and the
// game-table line ("<stakes> ... Game Table ... - <date>", amounts in "(" ")"). A hand
// whose seats are settled only by later lines (anonymous players, players met in the
// actions without a seat line) is read a second time through a forced retry; what the first
// reading learnt is kept for the second.
//
// One thread drives a parser at a time. The shoot-out prize cache is shared by every
// parser of the process and guarded by sm_cs.
class PartyHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 200;

    enum
    {
        sectionGameInfo = 1,
        sectionTableInfo = 2,
        sectionPlayers = 3,
        sectionPreflop = 4,
        sectionFlop = 5,
        sectionTurn = 6,
        sectionRiver = 7,
        sectionSummary = 8,
        sectionTnySumInfo = 9,
        sectionTnySumPlace = 11
    };

    // One seat of the table.
    struct PlayerInfo
    {
        wxString name;
        wxString seatLine;
        bool allIn = false;
        double stack = 0;
        int actionCount = 0;
        double invested = 0;
        bool folded = false;
        Array<wxString> holeCards;
    };

    // One table prize of a shoot-out tournament, kept until the player's result arrives.
    struct ShootoutEntry
    {
        wxString name;
        double prize = 0;
        wxString tournamentNumber;
        wxString handNumber;
    };

    // The most table prizes the shoot-out cache keeps.
    static constexpr int SHOOTOUT_CACHE_SIZE = 100;

    PartyHandHistory();
    ~PartyHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // ---- Amount texts -------------------------------------------------------------------
    // An amount as the site writes it made a plain number text: "1 500" and "1,500" give
    // "1500", "EUR 5" and "5 EUR" give "5", "$1.5K"-style suffixes are resolved.
    static wxString fixMoney(const wxString& text);
    // The value of an amount text in dollars (after fixMoney).
    static double amountValue(const wxString& text);
    // Converts between the site's units: the amount in dollars for cents texts and the like.
    static double convertUnit(double amount, const wxString& unit);

    // ---- Shoot-out prize cache ----------------------------------------------------------
    // Records a table prize once per player, tournament and hand; returns the prize
    // already recorded for them (0 when a new entry was made).
    double shootoutCacheRegister(const wxString& name, const wxString& prize, const wxString& tournament,
                                 const wxString& hand);
    // With a hand number: that hand's prize of the player. Without: the sum of the player's
    // prizes in the tournament, removed from the cache when `remove` is set.
    double shootoutCachePrize(const wxString& name, const wxString& tournament, const wxString& hand,
                              bool remove);
    // Reports the cached prizes of the current tournament as places (newest first) and
    // removes them; entries of other tournaments stay for their own summaries.
    void shootoutCacheFlush();
    // Tests: the cache as it stands (oldest first) and emptying it.
    static Array<ShootoutEntry> shootoutCacheEntries();
    static void shootoutCacheClear();

    // ---- Pieces tests read ----------------------------------------------------------------
    int getSection() const { return section; }
    const wxString& getLimitText() const { return limitText; }
    const wxString& getGameName() const { return gameName; }
    const wxString& getGameKind() const { return gameKind; }
    const wxString& getTableName() const { return tableName; }
    const wxString& getTournamentNumber() const { return tournamentNumber; }
    const wxString& getCurrencyMark() const { return currencyMark; }
    const wxDateTime& getHandTime() const { return handTime; }
    double getSmallBlind() const { return smallBlind; }
    double getBigBlind() const { return bigBlind; }
    double getBuyinAmount() const { return buyinAmount; }
    int getTableSeats() const { return tableSeats; }
    int getTournamentKind() const { return tournamentKind; }
    bool isFromMailFile() const { return fromMailFile; }

    // The tournament number the cache flush reports for (tests set it directly).
    void setCurrentTournament(const wxString& number) { tournamentNumber = number; }

protected:
    static std::recursive_mutex sm_cs;
    static Array<ShootoutEntry> sm_shootoutCache;

    // Section and layout.
    int section = sectionGameInfo;
    bool tableLineLayout = false;
    wxString amountOpen;
    wxString amountClose;
    bool joinNextLine = false;
    wxString previousLine;
    bool fromMailFile = false;
    bool firstPass = false;

    // Hand identity, game and limits.
    wxString handNumber;
    wxString previousHandNumber;
    wxDateTime handTime;
    wxString gameName;
    wxString gameKind;
    wxString limitText;
    double smallBlind = 0;
    double bigBlind = 0;
    double buyinAmount = 0;
    wxString currencyMark = "$";
    wxString euroSymbol;
    wxString tableName;
    wxString tournamentNumber;
    wxString buyinText;
    int tournamentKind = 0;
    bool blindsMissing = false;
    bool fastFoldTable = false;

    // Players.
    Array<PlayerInfo> players;
    int playerCount = 0;
    int tableSize = 10;
    int tableSeats = 0;
    int buttonSeat = 0;
    wxString heroName;

    // Summary totals.
    int winnerCount = 0;
    double potTotal = 0;
    double rakeTotal = 0;
    double jackpotTotal = 0;
};
