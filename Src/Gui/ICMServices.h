#pragma once

// Gives the tournament equity functions of the expression language what lies above the
// database layer: the all-in equity engines (hold'em through the range equity of the ICM
// tools, Omaha through the hand evaluator), and has every manual
// import empty the equity caches. The application calls it once at start-up.
namespace ICMServices
{
void install();
}
