#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "Core/Platform/XOwnDisplay.h"

namespace
{
int g_toolkitErrors = 0;

int toolkitHandler(Display*, XErrorEvent*)
{
    ++g_toolkitErrors;
    return 0;
}

// A window id no client has made.
constexpr Window kGone = 0x7ffffe;
}

// Asking about a window that has gone fails quietly on the program's own connections;
// the same error on any other connection still reaches the handler that was there first.
TEST(GuiXOwnDisplay, ErrorsOfOwnConnectionsAreQuietAndOthersGoToTheEarlierHandler)
{
    Display* toolkit = XOpenDisplay(nullptr);
    if (!toolkit)
        GTEST_SKIP() << "no display";
    XSetErrorHandler(toolkitHandler);
    Display* first = vnxOpenOwnDisplay();
    Display* second = vnxOpenOwnDisplay();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);

    XWindowAttributes attributes;
    for (Display* own : {first, second})
    {
        EXPECT_EQ(0, XGetWindowAttributes(own, kGone, &attributes));
        XRaiseWindow(own, kGone);
        XSync(own, False);
    }
    EXPECT_EQ(0, g_toolkitErrors);

    XRaiseWindow(toolkit, kGone);
    XSync(toolkit, False);
    EXPECT_EQ(1, g_toolkitErrors);

    XCloseDisplay(toolkit);
}
