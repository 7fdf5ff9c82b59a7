#pragma once

// What the replayer and the hand details window install at program start: the hand
// lists' View Details, Replay, Export Video and double click open them.
namespace ReplayerServices
{
void install();
} // namespace ReplayerServices
