#pragma once

// The HUD program's name and version as its log banner and its exit line show them.
inline constexpr const char* hudProgramName = "VelvaneHud";
inline constexpr const char* hudVersionSuffix = " v4.18.14";
