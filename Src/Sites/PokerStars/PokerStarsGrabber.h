#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/GrabbedDataFeeder.h"

// Follows the client's fast-fold ("Zoom") tables live. The client writes one ".dat" file
// per hand being dealt into its audit folder, one line of "key=value" items; the grabber
// reads each new file, keeps the lines of fast-fold tables, finds the table's window and
// hands a live hand (table, game, limit and the seated players) to the HUD table
// controller, long before the hand's history text exists. Files read are deleted.
//
// Threading: the body runs on its own joinable thread named "PokerStarsZoom"; everything
// but `running` is used on that thread only. The owner calls stop() and then Wait().
// A poll cycle blocks at most 2.4 s on a file that stays empty, so stop() is answered
// within one cycle.
class PokerStarsHandGrabber : public wxThread
{
public:
    struct seat_info
    {
        int32_t seat = 0;
        wxString name;
        bool is_hero = false;
    };

    // One data line.
    struct hand_info
    {
        bool zoom = false;
        bool tournament = false;
        bool cap = false;
        int32_t max_seats = 0;
        wxString table;
        wxString table_number;
        wxString currency;
        wxString big_blind;
        wxString limit_kind;
        wxString game_suffix;
        wxString ante;
        wxString game;
        wxString hand_number;
        wxString user;
        Array<seat_info> seats;
    };

    // What is kept of a table between hands.
    struct PokerStarsTable
    {
        uint32_t window_id = 0;
        wxString limit;
        Array<seat_info> seats;
        HandHistoryDatabase::hand_info hand;
    };

    // Creates the thread and starts it.
    PokerStarsHandGrabber();
    ~PokerStarsHandGrabber() override;

    // Clears the running flag and returns its former value; then Wait() for the thread.
    bool stop();

    // The line's items as the grabber reads them; `supported` is false for a format, game
    // or currency it does not know. Used by processLine.
    static hand_info parseLine(const wxString& line, bool& supported, wxString& normalised);
    static wxString decodeValue(const wxString& value);
    // The two accented table names of the client repaired at the start of a name.
    static wxString repairAccentedName(const wxString& name);
    // The table's limit text for the HUD.
    static wxString limitText(const hand_info& line);
    // The table's template for its live hands, once its window is found.
    static void initTable(PokerStarsTable& table, const hand_info& line, uint32_t window);
    // The live hand of the table's newest line: a private copy of the template with the
    // seated players.
    static HandHistoryDatabase::hand_info liveHand(const PokerStarsTable& table);

    // Forgets the process-wide caches of table names and tournaments (tests).
    static void resetCachesForTests();

protected:
    ExitCode Entry() override;

private:
    struct watch_info
    {
        int32_t watch_id = -1;
        bool initial = true;
    };

    bool init();
    void pollDirectory();
    void processDatFiles();
    void processLine(const wxString& line);
    void newHand(const hand_info& line);
    void submitHand(PokerStarsTable& table);
    bool isZoomTable(const wxString& name);
    bool detectZoomTournament(const wxString& tournament, const wxString& tableNumber);
    uint32_t findZoomWindow(bool tournament, const wxString& name, const wxString& number);

    std::atomic<bool> running{true};
    bool debug_timing = false;
    Array<watch_info> watches;
    Array<SmartPointer<HandHistoryFeederDat>> feeders;
    std::map<wxString, PokerStarsTable> tables;

    static std::mutex sm_cacheLock;
    static std::map<wxString, bool> sm_ignoredTables;
    static std::map<wxString, bool> sm_knownZoomTables;
};
