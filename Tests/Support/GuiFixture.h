#pragma once

#include <functional>

#include <gtest/gtest.h>

// An application object for tests that open real windows (under Xvfb in the test
// command). The toolkit is started once per test program, on the main thread, the first
// time a "Gui..." suite runs; suites are skipped when there is no display.
class GuiFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite();

    // Whether the toolkit is up and a display is open.
    static bool available();

    // Runs the event loop's pending work: pending events, idle handlers and whatever the
    // window system sends, until nothing is left or `ms` milliseconds have passed.
    static void pumpEvents(int ms = 50);

    // Pumps events until `done` returns true or `timeoutMs` passes; returns done().
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

protected:
    void SetUp() override;
};
