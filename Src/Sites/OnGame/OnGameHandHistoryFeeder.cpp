#include "Sites/OnGame/OnGameHandHistoryFeeder.h"

OnGameHandHistoryFeeder::OnGameHandHistoryFeeder(bool)
    : HandHistoryFeederText("OnGame", FLAG_DETECT_UTF8 | FLAG_DETECT_UTF16)
{
}

OnGameHandHistoryFeeder::~OnGameHandHistoryFeeder() = default;
