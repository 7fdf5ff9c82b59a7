// The import benchmarks' program: it runs the benchmarks asked for, then undoes what they
// made (ImportBenchSupport::atEnd) before it returns, so that nothing of theirs is left to
// the exit handlers. Its main takes the place of the benchmark library's own.

#include <benchmark/benchmark.h>

#include "ImportBenchSupport.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ImportBenchSupport::runEndSteps();
    return 0;
}
