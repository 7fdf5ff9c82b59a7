#pragma once

// The database layer's schema update reads stored hand texts again (the flop donk-bet
// columns of an old database). It reaches the parsers through a hook; the program start
// installs this one, and tests install it the same way.
class HandHistoryReparse
{
public:
    // Installs the parser of stored hand texts for the schema update. The sites must be
    // registered for the texts to be read.
    static void install();
};
