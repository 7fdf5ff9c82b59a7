#pragma once

// What the ICM replayer installs at program start: the hand replayer window plays
// tournament hands on the replayer with ICM analysis.
namespace IcmReplayerServices
{
void install();
} // namespace IcmReplayerServices
