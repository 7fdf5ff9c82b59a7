#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

// Reads a Speed Poker session file of the iPoker client, which inserts every finished game
// before the document's "</session>", from where the next game will appear, and turns
// each complete game into one grabbed-hand line ("tablename=..., hand=..., seat2=Me, ").
// Only the hand grabber uses it (loadFile, canProcessNow, getNextLine); nothing reaches a
// parser or the database. One thread.
class iPokerSpeedHandHistoryFeeder : public HandHistoryFeederText
{
public:
    static constexpr size_t READ_BYTES = 65536;

    iPokerSpeedHandHistoryFeeder();
    ~iPokerSpeedHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    bool canProcessNow() override;
    bool getNextLine(wxString& line) override;
    wxString readMore() override;

    const wxString& tableName() const { return m_table; }
    int64_t startOffset() const { return m_start; }

private:
    int64_t m_seenLength = 0;
    int64_t m_start = 0;
    std::string m_buffer;
    wxString m_table;
    wxString m_game;
    wxString m_format;
    wxString m_currency;
    wxString m_smallBlind;
    wxString m_bigBlind;
    wxString m_hero;
};

// Follows the client's Speed Poker tables live: a thread watches the skins' Speed Poker
// folders, reads each session file through its own fast-fold feeder, finds the table's
// window by its title and hands the HUD table controller a live hand (table, limit, the
// seated players) as soon as the client writes a game. The owner stops it with stop() and
// then Wait(); a stop is answered within about 350 ms. Feeders whose file is gone are
// dropped.
class iPokerHandGrabber : public wxThread
{
public:
    struct seat_info
    {
        int32_t seat = 0;
        wxString name;
        bool is_hero = false;
    };

    // One grabbed-hand line.
    struct hand_info
    {
        bool speed = false;
        wxString table;
        bool tournament = false;
        wxString currency;
        wxString big_blind;
        wxString format;
        wxString game_suffix;
        wxString game;
        int32_t max_seats = 0;
        wxString hero;
        Array<seat_info> seats;
    };

    struct iPokerTable
    {
        uint32_t window_id = 0;
        wxString table;
        wxString limit;
        int32_t max_seats = 0;
        Array<seat_info> seats;
        HandHistoryDatabase::hand_info hand;
    };

    // Creates and starts the thread.
    iPokerHandGrabber();
    ~iPokerHandGrabber() override;

    // Clears the run flag; true when it was set.
    bool stop();
    bool isRunning() const { return m_running.load(); }

    // A grabbed-hand line read into a record; false for a line to drop (invalid fields,
    // or not a Speed Poker line).
    static bool parseLine(const wxString& line, hand_info& hand);
    // "%" and two hexadecimal digits become that character.
    static wxString decode(const wxString& text);
    // "€0.04 NL FAST (6 max)".
    static wxString limitName(const hand_info& hand);
    // The live hand of the table with its seats, as handed to the HUD.
    static HandHistoryDatabase::hand_info liveHand(const iPokerTable& table);

    // Tests: the number of feeders kept.
    int feederCount() const { return m_feederCount.load(); }

protected:
    ExitCode Entry() override;

private:
    bool init();
    void pollDirectory();
    void pollDatFiles();
    void processLine(const wxString& line);
    void newHand(const hand_info& hand);
    void submitHand(iPokerTable& table);

    std::atomic<bool> m_running{true};
    bool m_firstPoll = true;
    Array<int> m_watches;
    Array<SmartPointer<iPokerSpeedHandHistoryFeeder>> m_feeders;
    std::map<wxString, iPokerTable> m_tables;
    std::atomic<int> m_feederCount{0};
};
