#pragma once

#include <atomic>
#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// What the layers below the HUD see of the HUD table controller: the record that a
// site's table locator fills for a candidate window, the controller's run state, the
// entry for hands, and the controller's start and stop for its users (automatic import
// and the replayer).
//
// The controller lives with the HUD (HudTableManager) and installs itself here when the
// program starts: its lifecycle as hooks, and itself as the receiver of hands while it
// runs. Until then (and in programs and tests without the HUD) hands go nowhere and the
// lifecycle calls do nothing. The receiver is called on the producers' threads and takes
// its own lock.
class TableManager
{
public:
    // One candidate window as a site's table locator describes it: the HUD layout to use,
    // the seats, the table's kind and how the overlay is to behave.
    struct table_detail
    {
        table_detail() = default;

        // Keys of the HUD layout, most specific first; the first goes to the overlay.
        Array<wxString> layout_names;
        // The client's nominal table size, for which the centre points are given.
        wxSize reference_size;
        // The centre of each seat at the nominal size, seat 1 first.
        Array<wxPoint> center_points;
        // The seat the client shows the hero in; 0 for none.
        int preferred_seat = 0;
        wxString window_title;
        // "Cash" or "Tournament".
        wxString table_type;
        wxString game;
        wxString limit;
        wxString hero_name;
        int max_seats = 0;
        double hud_scale = 1.0;
        // 2 sets bit 10 and 1 sets bit 11 of the overlay's first option word, 0 both, 3
        // neither.
        int window_mode = 3;
        // Bits 1 to 9 of the overlay's second option word.
        bool option_bits[9] = {};
        // Bits 0 to 3 of the first option word.
        bool overlay_bit0 = true;
        bool overlay_bit1 = true;
        bool overlay_bit3 = false;
        bool overlay_bit2 = false;
        // The table hides the players' names.
        bool anonymous = false;
        bool fast_fold_table = false;

        // The size given to the overlay: with the new font scaling 792 wide and the
        // height in proportion (truncated), otherwise the nominal size.
        wxSize scaleOrigSizeToPokerStars() const;
    };

    // The receiver of hands: the HUD controller, or a recorder in tests.
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        virtual void processHand(const HandHistoryDatabase::hand_info& hand) = 0;
    };

    // The controller's start and stop, installed by the HUD at program start.
    struct Lifecycle
    {
        // One user more (automatic import, a replayer's HUD); the first starts it.
        std::function<void()> startup;
        // Stops it whatever the number of users (program exit).
        std::function<void()> shutdown;
        // Automatic import ended: its tables go, and the last user stops it.
        std::function<void()> autoImportShutdown;
        // A replayer window's HUD ended; never stops it.
        std::function<void(void* replayer)> replayerShutdown;
    };

    enum
    {
        STATE_STOPPED = 0,
        STATE_STARTING = 1,
        STATE_RUNNING = 2,
        STATE_STOPPING = 3,
    };

    // Installs the receiver (null: none) and returns the former one.
    static Receiver* setInstance(Receiver* receiver);
    // Hands of more than 10 players are refused with a log line; others go to the
    // receiver when one is installed. Producers call it while sm_runState is
    // STATE_RUNNING.
    static void processHand(const HandHistoryDatabase::hand_info& hand);

    // Installs the lifecycle and returns the former one.
    static Lifecycle setLifecycle(Lifecycle lifecycle);
    static void startup();
    static void shutdown();
    static void autoImportShutdown();
    static void replayerShutdown(void* replayer);

    // The controller's state; STATE_RUNNING while it takes hands.
    static std::atomic<int> sm_runState;

private:
    static std::atomic<Receiver*> sm_inst;
};
