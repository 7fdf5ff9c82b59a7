#pragma once

#include <vector>

// The sites of this build as the program registers them at start.
//
// The splash window registers them once; tests register the very same set, so what they
// import goes through the sites the program itself uses.
class ProgramSites
{
public:
    // The names of every site interface in registry order, those this build lacks
    // included.
    static const std::vector<const char*>& interfaceNames();
    // Adds every site interface of this build to the registry, in registry order, and logs
    // each one it lacks as "<name> not available". The registry keeps what it is given
    // for the life of the process, so later calls do nothing.
    static void registerAll();
};
