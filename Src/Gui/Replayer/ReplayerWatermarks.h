#pragma once

// The two built-in watermark badges of the replayer table: 228 x 80 PNG images with an
// alpha channel, as Base64 text. The dark-lettered one suits light tables, the light one
// dark tables. ReplayerWatermarks.cpp is written by Tools/make-replayer-theme.sh.
const char* replayerWatermarkDarkBase64();
const char* replayerWatermarkLightBase64();
