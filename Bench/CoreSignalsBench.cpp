/*
 * Measures what it costs to emit a two-argument signal to three member-function slots, and to
 * connect and release one more slot.
 */
#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "Core/Signals.h"

namespace
{
struct Receiver
{
    long long total = 0;
    // Uses both arguments, so that each call does a little real work: the first emission, 1 with
    // "Hero raises", adds 1 + 11 = 12.
    void onPair(int value, const wxString& text) { total += value + static_cast<long long>(text.length()); }
};
}

// One emission of a two-argument signal reaching three member-function slots.
static void BM_EmitTwoArgumentsToThreeSlots(benchmark::State& state)
{
    Signal_2<int, const wxString&> signal;
    Receiver receivers[3];
    // Declared after the signal and the receivers, so it is destroyed before them and its slots go
    // while both still exist.
    SlotContainer slots;
    for (Receiver& r : receivers)
        slots.addSlot(signal.connect(
            new Slot_2_MemFunc<Receiver, int, const wxString&>(&signal, &r, &Receiver::onPair)));
    const wxString text("Hero raises");
    int value = 0;
    for (auto _ : state)
    {
        signal.emit(++value, text);
    }
    benchmark::DoNotOptimize(receivers[0].total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmitTwoArgumentsToThreeSlots);

// Connecting and releasing one slot (a subscriber coming and going).
static void BM_ConnectAndRelease(benchmark::State& state)
{
    Signal_2<int, const wxString&> signal;
    Receiver receivers[3];
    SlotContainer slots;
    for (Receiver& r : receivers)
        slots.addSlot(signal.connect(
            new Slot_2_MemFunc<Receiver, int, const wxString&>(&signal, &r, &Receiver::onPair)));
    Receiver extra;
    for (auto _ : state)
    {
        // The local slot ends with each round, so every connection is made on a signal that holds
        // the same three others.
        Slot slot = signal.connect(
            new Slot_2_MemFunc<Receiver, int, const wxString&>(&signal, &extra, &Receiver::onPair));
        benchmark::DoNotOptimize(slot);
    }
}
BENCHMARK(BM_ConnectAndRelease);
