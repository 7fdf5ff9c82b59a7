#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"

class vnCalcPctThread;

// Omaha ranges without a window: the range text ('RANGE[...]' blocks joined by "+" and
// "-"), the table of all 270,725 four-card starting hands with their hand codes and
// Hutchison point counts, and the selection of hands by a range. The Omaha range dialog
// derives from this class, so every operation is also reached as
// wdHandRangeSelectOmaha::<name> by the equity calculator and the filters.
//
// Cards: card index 0 to 51 = 13 x suit + rank (suits c d h s, ranks 2 to A); the hand
// code of four cards c1 < c2 < c3 < c4 is c1 x 140608 + c2 x 2704 + c3 x 52 + c4, and
// the hand index is the position of the hand in that (ascending) code order.
//
// Threads: the table is built and released under m_cs (recursive). Every reader takes a
// shared snapshot of the table's arrays under m_cs and works on the snapshot, so a
// release (freeMemory) never frees arrays that a selection or a percentage worker still
// reads: the storage lives until the last snapshot is dropped.
class OmahaRange
{
public:
    static constexpr int kHandCount = 270725;

    // One flag per hand index: 0 not selected, 255 selected (readers: non-zero).
    using Selection = Array<uint8_t>;

    // One parsed 'RANGE[...]' block.
    struct Params
    {
        int pct = 0;
        bool useRundown = false;
        int rundownRank = 2;
        bool rundownOrBetter = false;
        bool rd4Str = false;
        bool rd1Gap = false;
        bool rd2Gap = false;
        bool rdDblGap = false;
        bool rd3Str = false;
        bool rdDangler = false;
        bool rdGapDangler = false;
        bool rd3Str1Gap = false;
        bool rd3Str2Gap = false;
        bool rd3StrDblGap = false;
        bool anyPair = false;
        bool usePairRank = false;
        int pairRank = 0;
        bool pairOrBetter = false;
        bool pairNoTrips = false;
        bool anySuited = false;
        bool rainbow = false;
        bool monotone = false;
        int monoSuit = -1;
        bool monoUseRank = false;
        int monoRank = 3;
        bool monoOrBetter = true;
        bool doubleSuited = false;
        int dblSuit1 = -1;
        bool dblUseRank1 = false;
        int dblRank1 = 1;
        bool dblOrBetter1 = true;
        int dblSuit2 = -1;
        bool dblUseRank2 = false;
        int dblRank2 = 1;
        bool dblOrBetter2 = true;
        bool flushDraw = false;
        int fdSuit = -1;
        int fdRank = 1;
        bool fdOrBetter = false;
        bool doublePair = false;
        int dpRank1 = 0;
        bool dpOrBetter1 = false;
        int dpRank2 = 0;
        bool dpOrBetter2 = false;
        wxString manualHands;
    };

    // One point count: points by hand index and the number of hands of each value 0..60.
    struct Points
    {
        Array<int> points;
        int lowest = 0;
        int highest = 0;
        Array<int> histogram;
    };

    // A shared view of the table (the arrays share the table's storage).
    struct Table
    {
        Array<int> codes;
        Points hi;
        Points hiLo;
        bool isBuilt() const { return codes.getCount() == kHandCount; }
        const Points& count(const wxString& game) const { return game == "Omaha Hi" ? hi : hiLo; }
    };

    // "23456789TJQKA*": the rank characters by rank code, then the wildcard.
    static const wxString sm_cardranks;

    // ---- The range text ---------------------------------------------------------------
    static wxString rankName(int rank);
    static Params parseParamsFromString(const wxString& text);
    // The one-block text of a record; the empty text when it selects by nothing.
    static wxString writeParams(const Params& params);
    static bool fixCases(wxString& text);
    static bool fixNakedHands(wxString& text);
    static bool validateManualRange(const wxString& hands);
    static bool isFormatPPT(const wxString& pattern);

    // ---- The hand table and the point counts --------------------------------------------
    static void buildLookup(const wxString& game);
    static void freeMemory();
    // A snapshot of the table, built first when it is missing.
    static Table table();
    // A snapshot of the table as it stands (empty arrays when it is not built).
    static Table currentTable();
    static int hutchPoints(int c1, int c2, int c3, int c4);
    static int hutchPointsHiLo(int c1, int c2, int c3, int c4);
    // The lowest point value a top percentage selects (61 selects nothing).
    static int pctThreshold(int pct, const Array<int>& histogram);

    // ---- Selection ----------------------------------------------------------------------
    static int fillSelectionArrayFromParams(Selection& sel, const Params& params, const wxString& game, bool bInit,
                                            bool bInclude);
    static int initBoolArray(Selection& sel, wxString range, const wxString& game, bool clear);
    static int initSelectionArray(Array<int>& arrSelHC, const wxString& range, const wxString& game);
    static int getSelectedHandsMatchEncoded(const Selection& sel, Array<int>& codes, bool& inverted);
    static bool getSelectedHandsFromStringArrayMatchEncoded(Array<int>& codes, const Array<wxString>& ranges,
                                                            const wxString& game, bool& inverted);
    static int selectFromSuited(Selection& sel, const Params& params, bool value);
    static int selectFromPairs(Selection& sel, const Params& params, bool value);
    static int selectFromRundowns(Selection& sel, const Params& params, bool value);
    static int countSelected(const Selection& sel);
    static Selection newSelection();

    // ---- Manual hands ---------------------------------------------------------------------
    static int selectFromManual(Selection& sel, const Params& params, bool value);
    static Array<int> expandPPT(const wxString& pattern);
    static wxString rankSort(const wxString& text);
    static wxString regroupPPT(const wxString& group1, const wxString& group2, const wxString& rest);
    static Array<int> wildcardExpandOmaha(const wxString& entry);
    static int hand2Code(const wxString& hand);
    // The hand index of a hand code with ascending cards, or -1.
    static int handIndexOfCode(int code);

    // ---- Random hands and percentages -------------------------------------------------------
    static wxString pullRandomHand(const Array<int>& arrSelHC, const wxString& range,
                                   const Array<Array<int>>* deadCards, const wxString& game);
    // The share of all hands the first block selects; -1 when a worker took the work.
    static double calcOverallPercent(const wxString& range, const wxString& game, bool bThreaded);

    // The number of open equity calculator windows; the hand table is kept while any is
    // open. The equity calculator counts its windows here.
    static std::atomic<int> sm_equityCalculatorWindows;

    static std::recursive_mutex m_cs;

    // The percentage worker's results: the last computed percentage and its generation
    // (the number of the computation that produced it).
    static std::atomic<double> m_pctSelected;
    static std::atomic<bool> m_updatePctLabel;
    // Whether the latest computation handed to a worker is still running.
    static bool isCalculating();
    // Whether the expansion running on this thread belongs to a cancelled worker.
    static bool expansionCancelled();

protected:
    friend class vnCalcPctThread;
    static std::mutex sm_workerLock;
    static SmartPointer<vnCalcPctThread> m_pCalcPctThread;
    static std::atomic<uint64_t> sm_generation;
    static std::atomic<uint64_t> sm_resultGeneration;
};

// The percentage worker: the share of all hands one range block selects, for texts whose
// wildcard expansion can take long. A newer computation cancels it; its result is then
// dropped.
class vnCalcPctThread : public ThreadInterface
{
public:
    vnCalcPctThread(const wxString& range, const wxString& game, uint64_t generation);
    ~vnCalcPctThread() override;
    void entry() override;

    void cancel() { m_cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    uint64_t generation() const { return m_generation; }

private:
    wxString m_range;
    wxString m_game;
    uint64_t m_generation;
    std::atomic<bool> m_cancelled{false};
};
