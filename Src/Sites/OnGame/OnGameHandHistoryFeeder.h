#pragma once

#include "HandHistory/Input/HandHistoryFeeder.h"

// The OnGame site's feeder: text files (P5 histories and the store-derived text) are fed
// as any growing hand-history file, with UTF-8 and UTF-16 detection.
class OnGameHandHistoryFeeder : public HandHistoryFeederText
{
public:
    explicit OnGameHandHistoryFeeder(bool unused = false);
    ~OnGameHandHistoryFeeder() override;
};
