#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// The reader of iPoker text hand histories, and of the text the XML feeder writes for
// every game of an iPoker XML session file.
//
// The feeder hands it one line at a time; the parser is a state machine over sections:
// 1 between hands, 2 table lines, 3 seats and posts, 4 to 7 the streets, 8 the summary,
// 9 and 11 the tournament summaries. What it learns of a hand goes out through the parse
// events of HandHistory.
//
// A parser is driven by one thread at a time. The blinds registry (the blinds of every
// converted XML game by game code) is shared by every parser and feeder and guarded by
// sm_blinds_cs.
class iPokerHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 400;
    // The registry keeps at most this many games; the oldest registrations go first.
    static constexpr size_t BLINDS_LIMIT = 4096;

    struct PlayerInfo
    {
        wxString name;
        double stack = 0;
        Array<wxString> holeCards;
    };

    iPokerHandHistory();
    ~iPokerHandHistory() override;

    bool nextLine(wxString line) override;
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // Records the blinds of an XML game, as written there, under its game code.
    static void registerBlinds(const wxString& gameCode, const wxString& smallBlind, const wxString& bigBlind);
    // Tests: the registry's size and whether a code is held.
    static size_t registeredBlinds();
    static bool hasRegisteredBlinds(const wxString& gameCode);

    // ---- Pieces the tests and the summaries use -------------------------------------------
    double readAmount(const wxString& text) const;
    wxString fixDate(const wxString& text) const;
    wxString calculateCorrectBlinds(const wxString& limit) const;
    static Array<wxString> extractCards(const wxString& line);
    int extractBoard(const wxString& line) const;
    std::pair<int, double> extractBoardSummary(const wxString& line, double amount) const;
    bool parseAction(wxString line, wxString& name, HandHistory::e_action& action, double& amount, bool& allIn,
                     int& raiseFlag);
    double calculateRebuyTotal();

    // State the tests read.
    int getSection() const { return section; }
    const wxString& getLimitText() const { return limitText; }
    const wxString& getGameName() const { return gameName; }
    const wxString& getTournamentNumber() const { return tournamentNumber; }
    const wxString& getTableName() const { return tableName; }
    uint32_t getClientVersion() const { return clientVersion; }
    bool getUncalledIncluded() const { return uncalledIncluded; }
    int getMaxSeats() const { return maxSeats; }
    const wxDateTime& getHandTime() const { return handTime; }
    const wxString& getTournamentBlindsText() const { return tournamentBlindsText; }

private:
    bool verifyLine(const wxString& line);
    void checkNextSection(wxString& line);
    void processGameInfo(wxString& line);
    void processTables(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processFlop(wxString& line);
    void processTurn(wxString& line);
    void processRiver(wxString& line);
    void processSummary(wxString& line);
    void processTnySumInfo(wxString& line);
    void processTnySumPlace(const wxString& line);
    void streetAction(wxString& line, int street);
    PlayerInfo* getPlayerByName(const wxString& name);
    bool isTournament() const { return !tournamentNumber.empty(); }

    int section = 1;
    std::vector<PlayerInfo> players;
    wxString handNumber;
    wxString gameName;
    wxString gameKind;
    wxString limitText;
    wxString tournamentNumber;
    wxString tableName;
    int maxSeats = 0;
    int tableSizeRead = 0;
    wxDateTime handTime;
    double potTotal = 0;
    double rakeTotal = 0;
    int blindPostCount = 0;
    double smallBlind = 0;
    double bigBlind = 0;
    double anteAmount = 0;
    int playerCount = 0;
    int winnerCount = 0;
    bool heroCardsSeen = false;
    wxString tournamentBlindsText = "<>";
    bool speedTable = false;
    wxString tableSmallBlindText;
    wxString tableBigBlindText;
    wxDateTime summaryStart;
    wxString buyinText;
    wxString feeText;
    wxString summaryGame;
    bool forceRetry = false;
    bool dashHeader = false;
    wxString euroSymbol;
    uint32_t clientVersion = 0;
    bool uncalledIncluded = false;
    bool offsetChecked = false;
    double bountyAmount = 0;
    bool anonymousTable = false;
    double rebuyTotal;
    bool anteAllin = false;
    bool bigBlindAllin = false;
    bool smallBlindAllin = false;
    wxString anteAllinPlayer;
    bool tournamentHand = false;

    // Registry of XML blinds: code -> (small, big, registration number), and the codes by
    // registration number, oldest first.
    struct Blinds
    {
        wxString small;
        wxString big;
        unsigned long long order = 0;
    };
    static std::map<wxString, Blinds> sm_blinds;
    static std::map<unsigned long long, wxString> sm_blindsOrder;
    static unsigned long long sm_blindsCounter;
    static std::recursive_mutex sm_blinds_cs;
};
