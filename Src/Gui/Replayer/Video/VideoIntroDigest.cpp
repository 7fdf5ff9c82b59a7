// Written by Tools/VideoIntro with the clip it makes; do not edit.
#include "Gui/Replayer/Video/VideoIntroDigest.h"

const char* introVideoDigest()
{
    return "02ae28b91537882afc225f2589097cb0";
}
