#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/GrabbedDataFeeder.h"

// Gives the HUD live hands of the network's Blitz (fast-fold) tables. The clients write one
// JSON line per Blitz hand into ".osf" files of their "seatingFiles" folders; every 250 ms
// the grabber reads every such file to its end, deletes it, finds each table's window by
// the start of its title and hands a live hand with the seated players to the HUD table
// controller. A file that could not be read is kept.
//
// Threading: the body runs on its own joinable thread "TruePokerBlitz"; only the running
// flag is shared. The owner calls stopAndWait(). Without a client folder the thread tells
// the user (the "Unable to Launch Blitz HUD" box) and ends at once.
class TruePokerHandGrabber : public wxThread
{
public:
    struct player_info
    {
        int seat = 0;
        wxString name;
        bool isHero = false;
    };
    struct hand_info
    {
        bool fastFold = false;
        bool tournament = false;
        int tableSize = 0;
        wxString tableKey;
        wxString tableName;
        wxString currencySymbol;
        wxString bigBlind;
        wxString limitWord;
        wxString game;
        wxString gameNumber;
        wxString hero;
        std::vector<player_info> players;
    };
    struct table_info
    {
        uint32_t windowId = 0;
        wxString limit;
        int tableSize = 0;
        std::vector<player_info> players;
        HandHistoryDatabase::hand_info hand;
    };

    // Starts the thread.
    TruePokerHandGrabber();
    ~TruePokerHandGrabber() override;

    void stopAndWait();
    bool isRunning() const { return m_running.load(); }

    // One line of a seating file: false (the reason logged) for a line that gives no hand.
    static bool parseLine(const wxString& line, hand_info& parsed);
    // The limit text of a table: "$0.10 NL FAST (6 max)".
    static wxString limitText(const hand_info& hand);

protected:
    ExitCode Entry() override;

private:
    bool init();
    void pollDirectory();
    void pollDatFiles();
    void processLine(const wxString& line);
    void newHand(const hand_info& hand);
    void submitHand(const table_info& table);

    std::atomic<bool> m_running{true};
    bool m_started = false;
    bool m_debug = false;
    Array<int> m_watches;
    Array<SmartPointer<HandHistoryFeederDat>> m_pending;
    std::map<wxString, table_info> m_tables;
};
