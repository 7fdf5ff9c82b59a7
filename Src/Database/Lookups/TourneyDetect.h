#pragma once

#include <wx/string.h>

// The words of tournament detection that other layers read and write: one letter per
// tournament property in a table type's flag string, the tag word users see for each
// letter, and the one-letter speed codes. They are stored in every database's
// tourney_table_type rows, so the texts never change.
//
// Tournament detection itself sits above the database layer; the lookup tables need
// these words to describe table types, so they live here, at the lowest layer that
// reads them. The order of the letters is the order in which tags are written.
class TourneyDetect
{
public:
    TourneyDetect() = delete;

    // A result read from a tournament summary (the amount won and the bounties) for the
    // later detection of bounty tournaments. Until that detection exists the result is
    // only written to the log.
    static void registerBountyFromTourneySummary(int siteId, const wxString& tournamentNumber,
                                                 const wxString& player, double amountWon, double bounties);

    static constexpr const char* TFLAG_SNG = "S";
    static constexpr const char* TFLAG_DOUBLE_OR_NOTHING = "D";
    static constexpr const char* TFLAG_BOUNTY = "B";
    static constexpr const char* TFLAG_REBUY = "R";
    static constexpr const char* TFLAG_SHOOTOUT = "O";
    static constexpr const char* TFLAG_MATRIX = "M";
    static constexpr const char* TFLAG_FAST = "r";
    static constexpr const char* TFLAG_PUSH_OR_FOLD = "P";
    static constexpr const char* TFLAG_SATELLITE = "s";
    static constexpr const char* TFLAG_STEPS = "T";
    static constexpr const char* TFLAG_DEEP = "d";
    static constexpr const char* TFLAG_MULTI_ENTRY = "m";
    static constexpr const char* TFLAG_FIFTY50 = "F";
    static constexpr const char* TFLAG_ANTEUP = "A";
    static constexpr const char* TFLAG_FLIPOUT = "f";
    static constexpr const char* TFLAG_TRIPLE_UP = "U";
    static constexpr const char* TFLAG_LOTTERY = "L";
    static constexpr const char* TFLAG_RE_ENTRY = "E";
    static constexpr const char* TFLAG_POWERUP = "p";
    static constexpr const char* TFLAG_PROGBOUNT = "b";
    static constexpr const char* TFLAG_TIMEDALLIN = "t";
    static constexpr const char* TFLAG_SHALLOW = "W";

    static constexpr const char* TFLAG_STR_SNG = "SNG";
    static constexpr const char* TFLAG_STR_DOUBLE_OR_NOTHING = "DON";
    static constexpr const char* TFLAG_STR_BOUNTY = "BOUNTY";
    static constexpr const char* TFLAG_STR_REBUY = "REBUY";
    static constexpr const char* TFLAG_STR_SHOOTOUT = "SHOOTOUT";
    static constexpr const char* TFLAG_STR_MATRIX = "MATRIX";
    static constexpr const char* TFLAG_STR_FAST = "FAST";
    static constexpr const char* TFLAG_STR_PUSH_OR_FOLD = "POF";
    static constexpr const char* TFLAG_STR_SATELLITE = "SATELLITE";
    static constexpr const char* TFLAG_STR_STEPS = "STEPS";
    static constexpr const char* TFLAG_STR_DEEP = "DEEP";
    static constexpr const char* TFLAG_STR_MULTI_ENTRY = "MULTIENTRY";
    static constexpr const char* TFLAG_STR_FIFTY50 = "FIFTY50";
    static constexpr const char* TFLAG_STR_ANTEUP = "ANTEUP";
    static constexpr const char* TFLAG_STR_FLIPOUT = "FLIPOUT";
    static constexpr const char* TFLAG_STR_TRIPLE_UP = "TRIPLEUP";
    static constexpr const char* TFLAG_STR_LOTTERY = "LOTTERY";
    static constexpr const char* TFLAG_STR_RE_ENTRY = "RE-ENTRY";
    static constexpr const char* TFLAG_STR_POWERUP = "POWERUP";
    static constexpr const char* TFLAG_STR_PROGBOUNT = "PROGBOUNT";
    static constexpr const char* TFLAG_STR_TIMEDALLIN = "TIMEDALLIN";
    static constexpr const char* TFLAG_STR_SHALLOW = "SHALLOW";
    // Written by older versions for the fast flag; still read as it.
    static constexpr const char* TFLAG_LEGACY_STR_RUSH = "RUSH";

    static constexpr const char* TVAL_SPEED_NORMAL = "N";
    static constexpr const char* TVAL_SPEED_SEMI_TURBO = "E";
    static constexpr const char* TVAL_SPEED_TURBO = "T";
    static constexpr const char* TVAL_SPEED_SUPER_TURBO = "S";
    static constexpr const char* TVAL_SPEED_HYPER_TURBO = "H";
    static constexpr const char* TVAL_SPEED_ULTRA_TURBO = "U";

    // The flags in writing order, each letter with its tag word.
    struct flag_word
    {
        const char* letter;
        const char* word;
    };
    static constexpr flag_word FLAG_WORDS[] = {
        {TFLAG_SNG, TFLAG_STR_SNG},
        {TFLAG_DOUBLE_OR_NOTHING, TFLAG_STR_DOUBLE_OR_NOTHING},
        {TFLAG_BOUNTY, TFLAG_STR_BOUNTY},
        {TFLAG_REBUY, TFLAG_STR_REBUY},
        {TFLAG_SHOOTOUT, TFLAG_STR_SHOOTOUT},
        {TFLAG_MATRIX, TFLAG_STR_MATRIX},
        {TFLAG_FAST, TFLAG_STR_FAST},
        {TFLAG_PUSH_OR_FOLD, TFLAG_STR_PUSH_OR_FOLD},
        {TFLAG_SATELLITE, TFLAG_STR_SATELLITE},
        {TFLAG_STEPS, TFLAG_STR_STEPS},
        {TFLAG_DEEP, TFLAG_STR_DEEP},
        {TFLAG_MULTI_ENTRY, TFLAG_STR_MULTI_ENTRY},
        {TFLAG_FIFTY50, TFLAG_STR_FIFTY50},
        {TFLAG_ANTEUP, TFLAG_STR_ANTEUP},
        {TFLAG_FLIPOUT, TFLAG_STR_FLIPOUT},
        {TFLAG_TRIPLE_UP, TFLAG_STR_TRIPLE_UP},
        {TFLAG_LOTTERY, TFLAG_STR_LOTTERY},
        {TFLAG_RE_ENTRY, TFLAG_STR_RE_ENTRY},
        {TFLAG_POWERUP, TFLAG_STR_POWERUP},
        {TFLAG_PROGBOUNT, TFLAG_STR_PROGBOUNT},
        {TFLAG_TIMEDALLIN, TFLAG_STR_TIMEDALLIN},
        {TFLAG_SHALLOW, TFLAG_STR_SHALLOW},
    };
};
