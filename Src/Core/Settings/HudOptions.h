#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include <wx/string.h>

#include "Core/Array.h"

// The main program's HUD settings, group "Hud" of the main settings file: the databases
// the HUD reads, the filters of its statistics, refresh rates, mucked cards, translucency
// and scaling, the notes tooltip and the table-selection tool. Every call reads or
// writes the file, except the minimum hands, which is kept after the first read.
//
// The HUD program does not read this group: the HUD manager sends it the values it needs
// as option commands.
class HudOptions
{
public:
    HudOptions() = delete;

    // One row of the tournament stack filter table: the player's stack in big blinds
    // (an upper bound of -1 means none) and the stack ranges the statistics may be
    // limited to.
    struct tny_stack
    {
        double lower = 0;
        double upper = -1;
        Array<std::pair<double, double>> candidates;
    };

    static bool muckedCardsDisplay();
    static void muckedCardsDisplay(bool value);
    static int muckedCardsLength();
    static void muckedCardsLength(int seconds);
    static int muckedCardsTranslucency();
    static void muckedCardsTranslucency(int value); // at most 90 is stored

    // The databases the HUD reads: the stored list, or by default the databases imported
    // into; the active database is always added. Repetitions and databases that are not
    // configured are dropped (the latter logged).
    static Array<wxString> databases();
    // Stores the list; a list equal to the default stores nothing, so that the default
    // applies again.
    static void databases(const Array<wxString>& names);

    static int minHandsRequired();
    static void minHandsRequired(int hands);

    static bool currentLimitOnly();
    static void currentLimitOnly(bool value);
    static bool currentBetTypeOnly();
    static void currentBetTypeOnly(bool value);
    static int lastXHands();
    static void lastXHands(int hands);
    static int lastXWeeks(); // at most 520
    static void lastXWeeks(int weeks); // at most 520 is stored
    static bool retrieveSessionStats();
    static void retrieveSessionStats(bool value);
    static int coverOverlap();
    static int lowOpacityTranslucency();
    static void lowOpacityTranslucency(int value); // at most 95 is stored
    static bool useNoteColorOutline();
    static void useNoteColorOutline(bool value);
    static int notesMaxLines();
    static void notesMaxLines(int lines);
    static bool useVectorScaling();
    static void useVectorScaling(bool value);
    static bool useTranslucency();
    static void useTranslucency(bool value);
    static bool useNewFontScaling();
    static void useNewFontScaling(bool value);
    static bool showEquityPercentages();
    static void showEquityPercentages(bool value);
    static bool useTableSelect();
    static void useTableSelect(bool value);
    static bool copyCurrentHandToClipboard();
    static bool copyPreviousHandToClipboard();
    static bool markCurrentHand();
    static bool markPreviousHand();
    static wxString belowMinOppsIndicator();
    static void belowMinOppsIndicator(const wxString& indicator);

    // (minimum, maximum) numbers of players: the getter appends the stored pairs; the
    // setter writes nothing when the arrays differ in length.
    static void playerRangesGet(Array<int>& minimums, Array<int>& maximums);
    static void playerRangesSet(const Array<int>& minimums, const Array<int>& maximums);

    // (minimum, maximum, refresh every) triples of the custom statistics.
    static void refreshRatesGet(Array<int>& minimums, Array<int>& maximums, Array<int>& rates);
    static void refreshRatesSet(const Array<int>& minimums, const Array<int>& maximums, const Array<int>& rates);

    // Replaces the array's content with the fixed six rows of the table.
    static void loadTourneyStackFilters(Array<tny_stack>& rows);
    // The chosen candidate of a row (-1: no filter), stored as given.
    static int getTourneyStackFilter(int row);
    static void setTourneyStackFilter(int row, int index);
    static bool hasTourneyStackFilters();

    // The names of databases that live in higher layers: the active database of the
    // connection manager and the databases the import writes played and observed hands
    // into. They install their hooks at start-up (tests install their own); each setter
    // returns the hook it replaces. Until then the active database is none and the
    // import databases are read from Import/PlayedHandsDatabase and
    // Import/ObservedHandsDatabase of the main settings file.
    using DatabaseNameFn = std::function<wxString()>;
    static DatabaseNameFn setActiveDatabaseHook(DatabaseNameFn fn);
    static DatabaseNameFn setPlayedHandsDatabaseHook(DatabaseNameFn fn);
    static DatabaseNameFn setObservedHandsDatabaseHook(DatabaseNameFn fn);

    // For tests: forgets the kept minimum hands, as at program start.
    static void resetCachesForTests();

private:
    static std::atomic<int> sm_minHandsRequired;
};
