#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/GrabbedDataFeeder.h"

// Gives the HUD live hands of Winamax GoFast tables. The table API client appends one
// line per seating change of a table to the table's file in the GoFast folder; every
// 250 ms the grabber reads the new lines, keeps the newest of each table, finds the
// table's cover window by its title and hands a live hand with the seated players (a
// received seat plus one) to the HUD table controller. Files read are deleted when the
// grabber ends; files that failed to load are kept.
//
// Threading: the body runs on its own joinable thread "WinamaxGoFast"; only the running
// flag is shared. The owner calls stopAndWait().
class WinamaxHandGrabber : public wxThread
{
public:
    struct seat_info
    {
        int32_t seat = 0;
        wxString name;
        bool hero = false;
    };
    struct hand_info
    {
        bool fastFold = false;
        bool tournament = false;
        wxString tableName;
        wxString currencySymbol;
        wxString bigBlind = "0.00";
        wxString stake;
        wxString limitName;
        wxString gameName;
        wxString handNumber;
        int32_t seats = 0;
        wxString user;
        Array<seat_info> players;
    };
    struct table_info
    {
        uint32_t windowId = 0;
        wxString limit;
        int32_t seats = 0;
        Array<seat_info> players;
        HandHistoryDatabase::hand_info hand;
    };

    // Starts the thread.
    WinamaxHandGrabber();
    ~WinamaxHandGrabber() override;

    bool stop();
    void stopAndWait();

    // One line read: false (with the reason logged) for a line that gives no hand.
    // `parsed` receives what the line says.
    static bool parseLine(const wxString& line, hand_info& parsed, bool& supported);
    // The limit text of a table found: "€0.10 NL FAST (6 max)".
    static wxString limitText(const hand_info& line);

    // How a table's cover window is found by its exact title and checked (the display's
    // window list by default); tests may put their own in place. Null restores the default.
    struct WindowHooks
    {
        uint32_t (*find)(const wxString& title) = nullptr;
        bool (*valid)(uint32_t windowId) = nullptr;
    };
    static WindowHooks setWindowHooks(WindowHooks hooks);

protected:
    ExitCode Entry() override;

private:
    bool init();
    void pollDirectory();
    void pollDatFiles();
    void processLine(const wxString& line);
    void newHand(const hand_info& line);
    void submitHand(const table_info& table);
    void addFeeder(const wxString& file);

    std::atomic<bool> m_running{true};
    bool m_debug = false;
    bool m_started = false;
    Array<int> m_watches;
    Array<SmartPointer<HandHistoryFeederDat>> m_feeders;
    std::map<wxString, table_info> m_tables;
};
