#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

class EquityDetails;

// Static operations of the equity and ICM tools on Hold'em starting hands: the three text
// forms of hands (cards "Ah", explicit hands "AhKd", descriptions "AKo"), the collisions
// between whole descriptions, the share of a range model still possible, and the equity of
// hands and ranges against a board, with the constant pre-flop tables of descriptions.
//
// Never instantiated. Everything is a pure function of its arguments and of constant
// tables, so any thread may call it; the tables are read from the data folder on first
// need and never change afterwards.
class ICMEval
{
public:
    ICMEval() = delete;

    using bool_ref = bool;

    // The ICM state of one player of a replayed hand. The equity of ranges reads and changes
    // `hands`, `descs`, `weights` and `excluded` only.
    struct seat_info
    {
        // ICM equity in percent when folding (checking where free); -1 until computed.
        double resultFold = -1;
        // ICM equity in percent when pushing; -1 until computed.
        double resultPush = -1;
        // Name of the opponent model; "OVERRIDE" when the range was set by hand.
        wxString oppModel;
        // Index of the range model that turns a percentage into hands.
        int rangeMethod = 0;
        // The explicit hands of the current range ("AhKd").
        Array<wxString> hands;
        // The description of each hand ("AKo"), parallel to `hands`.
        Array<wxString> descs;
        // How many real combinations each entry stands for (built by calculateEquities).
        Array<int> weights;
        // Takes no part in the pot being valued.
        bool excluded = false;
    };

    // One seat of an equity calculation.
    struct player_info
    {
        bool opponent = true;
        // Known hole cards, two card texts; empty for a range seat.
        Array<wxString> cards;
        seat_info seat;
    };

    // ---- Hand descriptions ---------------------------------------------------------------

    // Index 0..168 of a description in the starting-hand grid ("AA" 0, "AKs" 1, "AKo" 13),
    // -1 when it is none.
    static int descIndex(const wxString& desc);
    // "AhKh" gives "AKs", "KdAs" "AKo", "7c7d" "77". The text holds at least four characters.
    static wxString handToDesc(wxString hand);
    // Every explicit hand of a description in a fixed order (6, 4 or 12); a text of equal
    // first two characters is a pair whatever follows; empty for anything else.
    static Array<wxString> getCardCombosFromDesc(wxString desc);
    // Pairs of combinations of descs[0] and descs[1] that share a card.
    static int reduceWeight2(Array<wxString>& descs);
    // Triples of combinations of descs[0..2] in which some card occurs twice.
    static int reduceWeight3(Array<wxString>& descs);
    // The share of the two-card combinations left beside the known cards whose description
    // lies inside (or, inverted, outside) the top `threshold` percent of range model
    // `model`; the qualifying hands and their descriptions go to the lists given.
    static double calcHold(double threshold, int model, Array<wxString>& knownCards, Array<wxString>* hands,
                           Array<wxString>* descs, bool invert);
    // The ICM results window reports through it; it keeps nothing.
    static void log(wxString text);

    // ---- Equity of hands and ranges --------------------------------------------------------

    // Equities of the active seats (in seat order) and then of the random players, as pot
    // fractions. Result: -1 after a table look-up, the number of evaluated deals after an
    // exact enumeration, the dealt trials after sampling, 0 when nothing could be valued.
    // The seats' hand lists are changed: hands colliding with known cards are removed and
    // hands of one description merged into one weighted entry.
    // The look-up (two or three seats before the flop, at most one of them known, nothing
    // else dealt) reads every pair of descriptions of up to two ranges, each weighed by the
    // pairs of their hands that can be dealt together; three ranges, or details, are looked
    // up while they make at most 1000 assignments and sampled beyond.
    static int calculateEquities(Array<double>& equities, Array<player_info>& seats, int randomPlayers,
                                 Array<wxString> board, Array<wxString> dead, unsigned int iterations,
                                 bool lookupAllowed, EquityDetails* details);
    // The same for plain lists of explicit hands per seat (one hand: known cards); a set
    // flag says the seat's hands were entered one by one and forbids the look-up. Tries up
    // to retries + 1 times; -2 when no attempt gave a result.
    static int calculateEquitiesFromHands(Array<double>& equities, const Array<Array<wxString>>& hands,
                                          int randomPlayers, Array<wxString> board, Array<wxString> dead,
                                          Array<bool_ref> flags, unsigned int iterations, EquityDetails* details,
                                          int retries);

    // ---- Pre-flop tables of descriptions ------------------------------------------------------

    // Sizes of the two tables.
    static constexpr int kTable2pEntries = 14365;
    static constexpr int kTable3pPairs = 818805;
    // The shipped file of both tables, in the program's data folder.
    static const char* const kTableFileName;

    // Row starts of the two-player table and block starts of the three-player table.
    static int32_t sm_descEQLookupCat2p[169];
    static int32_t sm_descEQLookupCat3p[169];
    // The tables (null until loaded): equities in percent; pairs of doubles for three.
    static const double* sm_descEQLookup2p;
    static const double* sm_descEQLookup3p;

    // Position of the two-player entry (i, j), i <= j, and of the three-player pair
    // (a, b, c), a <= b <= c.
    static int position2p(int i, int j);
    static int position3p(int a, int b, int c);

    // Whether the loaded file holds the three-player table (a file may carry the two-player
    // table alone).
    static bool hasTable3p();

    // The share of description x against y (indexes 0..168); false without tables.
    static bool lookup2p(int x, int y, double& shareX);
    // The shares of three descriptions; false without tables or when the three cannot be
    // dealt together.
    static bool lookup3p(int a, int b, int c, double shares[3]);

    // Loads the tables from a file; false, with nothing changed, when it is missing or
    // damaged. Without an explicit load the file is read from the data folder on first need
    // (a failure is logged and retried only once the data folder has changed).
    static bool loadTables(const wxString& path);
    static bool tablesLoaded();
    // Writes the tables in the form loadTables reads (no three-player table when table3p is
    // null), through a temporary file renamed over the target; false when it cannot be written.
    static bool saveTables(const wxString& path, const double* table2p, const double* table3p);
    // Forgets loaded tables (tests start over with it).
    static void unloadTables();
};
