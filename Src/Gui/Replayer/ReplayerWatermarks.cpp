// Written by Tools/make-replayer-theme.sh: do not edit.
#include "Gui/Replayer/ReplayerWatermarks.h"

const char* replayerWatermarkDarkBase64()
{
    return "";
}

const char* replayerWatermarkLightBase64()
{
    return "";
}
