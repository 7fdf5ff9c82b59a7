/*
 * Keeps display settings as independent process-wide values that one thread sets while others
 * read. Each number or switch is an atomic of its own and needs no lock; the text has a mutex,
 * because a string cannot be replaced in a single step. Nothing ties the values together, so a
 * reader that takes two of them may see one new and one old.
 */
#include "HudApp/Settings/HudOptions.h"

#include <atomic>
#include <mutex>

namespace
{
// These four starting values are repeated in resetForTests, so a changed default has to be changed
// there too.
std::atomic<int> g_lowOpacityTranslucency{90};
std::atomic<bool> g_vectorScaling{true};
std::atomic<bool> g_showEquityPercentages{true};
std::atomic<bool> g_showGroupOutline{true};
// Sent by the main program, which acts on them itself; kept as received.
std::atomic<bool> g_copyCurrentHand{true};
std::atomic<bool> g_copyPreviousHand{true};
std::atomic<bool> g_markCurrentHand{true};
std::atomic<bool> g_markPreviousHand{true};
std::mutex g_textLock;
wxString g_belowMinOppsIndicator;
}

int HudOptions::lowOpacityTranslucency()
{
    return g_lowOpacityTranslucency;
}

void HudOptions::lowOpacityTranslucency(int value)
{
    g_lowOpacityTranslucency = value;
}

bool HudOptions::vectorScaling()
{
    return g_vectorScaling;
}

void HudOptions::vectorScaling(bool value)
{
    g_vectorScaling = value;
}

bool HudOptions::showEquityPercentages()
{
    return g_showEquityPercentages;
}

void HudOptions::showEquityPercentages(bool value)
{
    g_showEquityPercentages = value;
}

bool HudOptions::showGroupOutline()
{
    return g_showGroupOutline;
}

void HudOptions::showGroupOutline(bool value)
{
    g_showGroupOutline = value;
}

void HudOptions::copyCurrentHandToClipboard(bool value)
{
    g_copyCurrentHand = value;
}

void HudOptions::copyPreviousHandToClipboard(bool value)
{
    g_copyPreviousHand = value;
}

void HudOptions::markCurrentHand(bool value)
{
    g_markCurrentHand = value;
}

void HudOptions::markPreviousHand(bool value)
{
    g_markPreviousHand = value;
}

wxString HudOptions::belowMinOppsIndicator()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    // The returned copy is built before the guard is destroyed, so it is complete before a setter
    // can get in.
    return g_belowMinOppsIndicator.Clone();
}

void HudOptions::belowMinOppsIndicator(const wxString& value)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    g_belowMinOppsIndicator = value.Clone();
}

void HudOptions::resetForTests()
{
    g_lowOpacityTranslucency = 90;
    g_vectorScaling = true;
    g_showEquityPercentages = true;
    g_showGroupOutline = true;
    // Goes through the setter, which takes g_textLock itself; the mutex is not recursive, so it
    // must not be held here.
    belowMinOppsIndicator(wxString());
}
