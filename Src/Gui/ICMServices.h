#pragma once

// Gives the tournament equity functions of the expression language what lies above the
// database layer: the all-in equity engines of the hand evaluator (hold'em in place of
// the ICM tools' own computation until those exist, and Omaha), and has every manual
// import empty the equity caches. The application calls it once at start-up.
namespace ICMServices
{
void install();
}
