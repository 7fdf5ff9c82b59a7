/*
 * Measures how fast the MD5 checksum and the Base64 encoder and decoder get through buffers held
 * in memory. Each benchmark builds its input from makeBytes before the timed loop, so that only
 * the digest or the conversion counts.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Core/Digests.h"

namespace
{
// A xorshift generator with a fixed seed, so every run gets the same varied bytes. The seed must
// not be zero: the shifts would then yield nothing but zeros.
Buffer makeBytes(int size)
{
    Buffer b(size);
    uint32_t x = 2463534242u;
    for (int i = 0; i < size; ++i)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        *b.getData(i) = static_cast<unsigned char>(x);
    }
    return b;
}
}

// File fingerprints and change detection digest whole files held in memory.
static void BM_Md5Checksum(benchmark::State& state)
{
    const Buffer bytes = makeBytes(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Md5::generateChecksum(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5Checksum)->Arg(4 << 20);

// Exported notes, filters and backups are Base64 text.
static void BM_Base64Encode(benchmark::State& state)
{
    const Buffer bytes = makeBytes(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vnxBase64Encode(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(1 << 20);

static void BM_Base64Decode(benchmark::State& state)
{
    const wxString text = vnxBase64Encode(makeBytes(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(vnxBase64Decode(text));
    // The rate counts characters of Base64 text, about a third more than the bytes they decode to.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_Base64Decode)->Arg(1 << 20);
