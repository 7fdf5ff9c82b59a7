#pragma once

#include <memory>
#include <set>
#include <vector>

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Common/StoreSnapshot.h"

class SQLiteConnection;

// The OnGame site's feeder. Text files (P5 histories and the store-derived text) are fed
// as any growing hand-history file. A ".db" file is the client's SQLite store: a private
// snapshot of it is read with queries, and every hand and finished tournament not yet seen
// by this feeder becomes store-derived text, at most 100 hands per read, the tournament
// summaries after the last hand.
class OnGameHandHistoryFeeder : public HandHistoryFeederText
{
public:
    struct result_row
    {
        int tournamentId = 0;
        wxString name;
        int finalPosition = 0;
        int winAmount = 0;
    };
    struct hand_row
    {
        wxString id;
        int dealerPosition = 0;
        int rake = 0;
        int pot = 0;
        wxString tableId;
        int endYear = 0, endMonth = 0, endDay = 0, endHour = 0, endMinute = 0, endSecond = 0;
        wxString tableName;
        int tournamentId = 0;
        int entryFeePot = 0;
        std::vector<result_row> results;
    };
    struct limit_row
    {
        int round = 0;
        int low = 0;
        int high = 0;
        int ante = 0;
        bool potLimit = false;
        bool noLimit = false;
        int maxPlayers = 0;
        wxString tableId;
    };

    static constexpr int BATCH_SIZE = 100;

    explicit OnGameHandHistoryFeeder(bool unused = false);
    ~OnGameHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    bool isComplete() override;
    bool canProcessNow() override;
    wxString readMore() override;

    // The clock of the quiet wait and of the 1 ms pause before each hand (tests inject one).
    void setClock(const StoreSnapshot::Clock& clock) { m_clock = clock; }
    bool isStore() const { return m_isText == 0; }
    const wxString& tempPath() const { return m_tempPath; }
    size_t queued() const { return m_pending.size(); }

    // "$1.50", "$1", "-$2.50" for amounts in cents.
    static wxString formatStoreMoney(int cents);
    // "10H", "AS"; an unknown value gives an empty text, an unknown colour no suit.
    static wxString formatStoreCard(int value, int color);

private:
    wxString readStore();
    bool refresh(wxString& error);
    bool loadLimits();
    void loadHandResults(hand_row& hand);
    wxString writeHand(const hand_row& hand);
    wxString writeSummaries(bool& failed);
    void endRead();

    int32_t m_isText = 1;
    wxString m_storeName;
    int64_t m_storeTime = 0;
    wxString m_tempPath;
    int32_t m_nextIndex = 0;
    std::set<wxString> m_seenHands;
    std::vector<result_row> m_writtenResults;
    std::set<int> m_knockedOut;
    std::vector<hand_row> m_pending;
    std::vector<limit_row> m_limits;
    StoreSnapshot::Clock m_clock = StoreSnapshot::Clock::real();
    std::unique_ptr<StoreSnapshot> m_snapshot;
    std::unique_ptr<SQLiteConnection> m_copy;
};
