#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <wx/string.h>

#include "Core/Events.h"
#include "Core/GuiThreadExecutor.h"

// Starts VelvaneHud4 for the HUD manager. Programs are started from the GUI thread, so
// the manager's thread hands the start over as an executor and waits for it to finish.
class HudLauncher
{
public:
    HudLauncher() = delete;

    // What the waiting manager and the executor share. The manager may give up waiting
    // (it is being stopped); a launcher that runs after that starts nothing.
    struct State
    {
        VnxEvent done{false};
        std::mutex mutex;
        bool abandoned = false; // guarded by mutex
        long pid = 0;           // the started program, 0 when none
        // Why the command channel could not be created; the program is not started then.
        wxString channelError;
    };

    // The HUD program in the application folder.
    static wxString hudPath();

    // On the GUI thread: starts the HUD program when its channel was created and the
    // program is there (without arguments, not waiting for it), or tells the user why
    // not; in every case sets the state's event.
    class HudLauncherInternal : public GuiThreadExecutor
    {
    public:
        explicit HudLauncherInternal(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        ~HudLauncherInternal() override;
        void execute() override;

    private:
        std::shared_ptr<State> m_state;
    };
};
