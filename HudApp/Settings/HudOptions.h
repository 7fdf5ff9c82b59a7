#pragma once

#include <wx/string.h>

// The HUD display settings the main program sends as option commands, again whenever the
// user changes them. Set on the channel's reader thread, read by the drawing cycle and
// the items; the text value is copied under a lock. Any thread.
class HudOptions
{
public:
    HudOptions() = delete;

    // Percent, 90 until sent.
    static int lowOpacityTranslucency();
    static void lowOpacityTranslucency(int value);
    static bool vectorScaling();
    static void vectorScaling(bool value);
    static bool showEquityPercentages();
    static void showEquityPercentages(bool value);
    static bool showGroupOutline();
    static void showGroupOutline(bool value);
    static void copyCurrentHandToClipboard(bool value);
    static void copyPreviousHandToClipboard(bool value);
    static void markCurrentHand(bool value);
    static void markPreviousHand(bool value);
    // What a statistic below its minimum opportunities shows; empty until sent.
    static wxString belowMinOppsIndicator();
    static void belowMinOppsIndicator(const wxString& value);

    static void resetForTests();
};
