#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Evaluation/HandEvaluator.h"

// Where a calculation of the equity calculator reports: the panel queues these as its three
// calculation events (start, stop, label) to itself; tests record them.
class EquityCalcSink
{
public:
    virtual ~EquityCalcSink() = default;
    virtual void startCalc() = 0;
    virtual void stopCalc() = 0;
    // line 0..9: that line's result label; -1: the status line.
    virtual void setLabel(int line, const wxString& text) = 0;
    // The calculator's modal error box.
    virtual void errMsg(const wxString& text) = 0;
    // Whether the user asked the running calculation to stop (read after every pass).
    virtual bool stopRequested() = 0;
};

// One equity calculation of the equity calculator, run on the calling (worker) thread: it
// expands wildcards, prepares Omaha ranges, then runs passes through the range equity
// (Hold'em) or the evaluator's Omaha routine until the results are exhaustive or stop
// moving, 25,000,000 hands were evaluated, the user stops it or an error ends it, writing
// the result texts after every pass.
class EquityCalcEngine
{
public:
    enum Game
    {
        eHoldem = 0,
        eOmahaHi = 1,
        eOmahaHiLo = 2
    };
    static constexpr int kLines = 10;
    static constexpr int kMaxHands = 25000000;
    static constexpr int kBigPass = 2000000;
    static constexpr int kSmallPass = 10000;
    static constexpr int kOmahaConflictLimit = 1001;

    // lines: the texts of the ten hand fields as they stood when the calculation started.
    // rangeLock: guards the Omaha range draws (the panel's lock).
    EquityCalcEngine(EquityCalcSink& sink, int game, bool showTies, const wxString* lines,
                     std::recursive_mutex& rangeLock);

    // Milliseconds of a monotonic clock; tests drive their own.
    void setClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    // The calculation: the hands of the lines that hold cards (in line order), the number of
    // "Random" lines, the board and dead cards (wildcards allowed), and per hand list
    // whether its hands were written out card by card.
    void calcThread(Array<Array<wxString>> players, int randomCount, Array<wxString> board, Array<wxString> dead,
                    Array<bool> flags);

    // What the last run did (for tests and benchmarks).
    int passSize() const { return m_passSize; }
    int passes() const { return m_passes; }
    int totalHands() const { return m_totalHands; }
    // The hand lists the Hold'em passes used after wildcard expansion.
    const Array<Array<wxString>>& workingHands() const { return m_working; }
    // How many selection lists the Omaha ranges were given.
    int selectionLists() const { return m_selectionLists; }

private:
    // Folds one pass into the line results and writes the labels; true when the results
    // stopped moving.
    bool passResults(int result, const Array<double>& results, const Array<double>& ties,
                     const EquityDetails& details, int randomCount, int64_t passStart);

    EquityCalcSink& m_sink;
    int m_game;
    bool m_showTies;
    wxString m_lines[kLines];
    std::recursive_mutex& m_rangeLock;
    std::function<int64_t()> m_clock;

    bool m_hasWildcard = false;
    bool m_hasRange = false;
    bool m_allSpecific = true;
    int m_passSize = 0;
    int m_passes = 0;
    int m_totalHands = 0;
    double m_totalSeconds = 0;
    int m_selectionLists = 0;
    Array<Array<wxString>> m_working;

    double m_equity[kLines] = {};
    double m_previous[kLines] = {};
    double m_beforePrevious[kLines] = {};
    double m_ties[kLines] = {};
};
