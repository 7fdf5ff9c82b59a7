// The automatic importer's poll of a large hand-history folder after one new file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <wx/string.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"

namespace
{
std::string makeTempFolder()
{
    // mkdtemp writes the unique name over the X characters in the string's own buffer, so the same
    // string is returned; it is empty on failure.
    std::string pattern = (std::filesystem::temp_directory_path() / "vnbench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void touch(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0)
        ::close(fd);
}

void BM_GetNewFilesAfterOneChange(benchmark::State& state)
{
    const int existing = static_cast<int>(state.range(0));
    const std::string user = makeTempFolder();
    const std::string folder = makeTempFolder();
    Options::setUserDirectory(wxString::FromUTF8(user));
    for (int i = 0; i < existing; ++i)
        touch(folder + "/HH20210715 Table " + std::to_string(i) + " - No Limit Hold'em.txt");

    DirectoryMonitor* monitor = DirectoryMonitor::inst();
    monitor->init();
    const int id = monitor->monitorDirectory(wxString::FromUTF8(folder), false);
    monitor->addInclusion(id, "*.txt");
    int skipped = 0;
    // The results of this call and the next are dropped: the loop expects one file from each poll,
    // so the files already in the folder have to be taken first.
    monitor->getAutoImportFiles(id, &skipped);
    monitor->getNewFiles(id);

    int next = 0;
    int missed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The rising number makes each file a newly created one, not a rewrite of an earlier one.
        touch(folder + "/HH20210716 New table " + std::to_string(next++) + ".txt");
        // Long enough for the notification to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        const Array<wxString> files = monitor->getNewFiles(id);
        // A poll that brings no file counts as missed, and so does one that brings several.
        if (files.getCount() != 1)
            ++missed;
        benchmark::DoNotOptimize(files);
    }
    state.counters["missed"] = missed;

    monitor->stopMonitoring(id);
    Options::setUserDirectory(wxString());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::remove_all(user, ec);
}
// The count is fixed because each round also sleeps 20 ms off the clock: 50 rounds wait one second
// in all.
BENCHMARK(BM_GetNewFilesAfterOneChange)->Arg(10000)->Iterations(50)->Unit(benchmark::kMillisecond);
}
