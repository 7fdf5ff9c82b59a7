#pragma once

#include <atomic>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// What the site modules see of the HUD table controller: the record that describes a
// located table, the controller's run state and the entry for live hands.
//
// The controller itself lives with the HUD and installs itself as the receiver when it
// starts; until then (and in programs without a HUD) live hands go nowhere. The receiver
// is called on the grabbers' threads and takes its own lock.
class TableManager
{
public:
    // One poker table as a finder describes it for window matching and the HUD layout.
    struct table_detail
    {
        table_detail() = default;

        // The HUD layout's names, in order of preference.
        Array<wxString> layout_names;
        // The table picture that center_points refer to.
        wxSize reference_size;
        // Seat 1 first.
        Array<wxPoint> center_points;
        int preferred_seat = 0;
        wxString window_title;
        wxString table_type;
        wxString game;
        wxString limit;
        wxString hero_name;
        int max_seats = 0;
        double hud_scale = 1.0;
        int hud_layout_rows = 3;
        bool fast_fold_table = false;
        bool show_hud = true;
        bool follow_table = true;
    };

    // The receiver of live hands: the HUD controller, or a recorder in tests.
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        virtual void processHand(const HandHistoryDatabase::hand_info& hand) = 0;
    };

    enum
    {
        STATE_STOPPED = 0,
        STATE_RUNNING = 2,
    };

    // Installs the receiver (null: none) and returns the former one.
    static Receiver* setInstance(Receiver* receiver);
    // Hands of more than 10 players are refused with a log line; others go to the
    // receiver when one is installed.
    static void processHand(const HandHistoryDatabase::hand_info& hand);

    // The controller's state; STATE_RUNNING while it takes hands.
    static std::atomic<int> sm_runState;

private:
    static std::atomic<Receiver*> sm_inst;
};
