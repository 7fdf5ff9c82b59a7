#pragma once

// Run-wide switches of the HUD program: whether it logs (on from the start sequence on,
// never off again), and the start-up and exit states that the shared core parts ask
// about, which the HUD program never enters. Any thread.
class ApplicationOptions
{
public:
    ApplicationOptions() = delete;

    static bool getLogging();
    static void setLogging(bool value);

    static bool isInStartup();
    static bool isExiting();
};
