/*
 * Reads and writes the video export's choices through Options, in a group separate from the
 * replayer's own settings.
 */
#include "Gui/Replayer/Video/VideoOptions.h"

#include "Core/Settings/Options.h"

namespace {
const char* const kGroup = "Video";
}

#define VN_VIDEO_BOOL(name, key, fallback)                                                                   \
    bool VideoOptions::name() { return Options::getBoolean(kGroup, key, fallback); }                        \
    void VideoOptions::name(bool value) { Options::setBoolean(kGroup, key, value); }

// The keys are independent of the function names: maskVillains is stored as "maskVillain", and
// renaming a key would leave the stored choice unread.
VN_VIDEO_BOOL(showChipsInBB, "showChipsInBB", false)
VN_VIDEO_BOOL(showKnownHands, "showKnownHands", false)
VN_VIDEO_BOOL(showHeroHoleCards, "showHeroHoleCards", true)
VN_VIDEO_BOOL(maskHero, "maskHero", true)
VN_VIDEO_BOOL(maskVillains, "maskVillain", true)
#undef VN_VIDEO_BOOL

int VideoOptions::speed()
{
    // The default of 15 tenths is 1.5 seconds per action.
    return Options::getInteger(kGroup, "speed", 15);
}

void VideoOptions::speed(int value)
{
    Options::setInteger(kGroup, "speed", value);
}
