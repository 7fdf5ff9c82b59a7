/*
 * Reads and writes the replayer's settings through Options under one group, without keeping a copy
 * here. The on/off settings are generated by a macro as a getter and a setter sharing one key; the
 * numbers and the text have functions of their own.
 */
#include "Gui/Replayer/ReplayerOptions.h"

#include "Core/Settings/Options.h"

namespace
{
const char* const kGroup = "Replayer";

bool get(const char* key, bool fallback)
{
    return Options::getBoolean(kGroup, key, fallback);
}

void set(const char* key, bool value)
{
    Options::setBoolean(kGroup, key, value);
}
} // namespace

// Getter and setter are overloads told apart by the bool argument. The key, not the function name,
// decides where a value is stored: showCoachMode uses "CoachMode".
#define VN_REPLAYER_BOOL(name, key, fallback)                                                                         \
    bool ReplayerOptions::name() { return get(key, fallback); }                                                       \
    void ReplayerOptions::name(bool value) { set(key, value); }

VN_REPLAYER_BOOL(showKnownHands, "ShowKnownHands", false)
VN_REPLAYER_BOOL(showHeroHoleCards, "ShowHeroHoleCards", true)
VN_REPLAYER_BOOL(showHud, "ShowHud", true)
VN_REPLAYER_BOOL(combineFolds, "CombineFolds", true)
VN_REPLAYER_BOOL(showEquity, "ShowEquity", true)
VN_REPLAYER_BOOL(showHistoricalStats, "ShowHistoricalStats", true)
VN_REPLAYER_BOOL(showHeroLifetimeStats, "ShowHeroLifetimeStats", false)
VN_REPLAYER_BOOL(showCoachMode, "CoachMode", false)
VN_REPLAYER_BOOL(showChipsInBB, "ShowChipsInBB", false)
VN_REPLAYER_BOOL(prefSeatEnabled, "PrefSeatEnabled", false)

#undef VN_REPLAYER_BOOL

int ReplayerOptions::playbackSpeed()
{
    return Options::getInteger(kGroup, "Speed", 5);
}

void ReplayerOptions::playbackSpeed(int value)
{
    Options::setInteger(kGroup, "Speed", value);
}

int ReplayerOptions::prefSeat(int tableSize)
{
    // The size is part of the key, so size 6 reads "PrefSeat:6". The setter must build the same
    // key.
    return Options::getInteger(kGroup, wxString::Format("PrefSeat:%d", tableSize), 0);
}

void ReplayerOptions::prefSeat(int tableSize, int seat)
{
    Options::setInteger(kGroup, wxString::Format("PrefSeat:%d", tableSize), seat);
}

wxString ReplayerOptions::siteNameOverride()
{
    return Options::getString(kGroup, "SiteNameOverride", wxString());
}
