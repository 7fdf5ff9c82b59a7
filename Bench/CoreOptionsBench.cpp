// Every read of a setting parses the whole file: what that costs on a settings file of
// about 30 KB, the size of a well-used main settings file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"

namespace
{
// Writes the file on construction and removes it on destruction. The benchmarks pass its path with
// each call, so they do not touch the user directory setting.
struct SettingsFile
{
    std::string folder;
    wxString path;

    SettingsFile()
    {
        char name[] = "/tmp/vnbench-XXXXXX";
        if (::mkdtemp(name))
            folder = name;
        path = wxString(folder) + "/Velvane.cfg";
        std::string text;
        // The size is tested between groups, so the file ends up to one group over 30 KB. Values
        // stay distinct because k is below 100: group 3, key 7 holds 307.
        for (int g = 0; text.size() < 30 * 1024; ++g)
        {
            text += "[Group" + std::to_string(g) + "]\n";
            for (int k = 0; k < 25; ++k)
                text += "Key" + std::to_string(k) + "=value of setting " + std::to_string(g * 100 + k) + " here\n";
        }
        // The group that the benchmarks use comes last, behind all the filler.
        text += "[General]\nLogging=Y\n";
        wxWriteFile(path, text.data(), static_cast<uint32_t>(text.size()));
    }
    ~SettingsFile()
    {
        wxRemoveFile(path);
        wxRmdir(folder);
    }
};
}

static void BM_OptionsGetString30KB(benchmark::State& state)
{
    SettingsFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(Options::getString("General", "Logging", "N", file.path));
}
BENCHMARK(BM_OptionsGetString30KB)->Unit(benchmark::kMicrosecond);

static void BM_OptionsSetStringUnchanged30KB(benchmark::State& state)
{
    SettingsFile file;
    // The file already holds Y for this key, so the value stays the same.
    for (auto _ : state)
        Options::setString("General", "Logging", "Y", file.path);
}
BENCHMARK(BM_OptionsSetStringUnchanged30KB)->Unit(benchmark::kMicrosecond);

static void BM_OptionsSetStringChanged30KB(benchmark::State& state)
{
    SettingsFile file;
    bool on = false;
    for (auto _ : state)
    {
        // Flipping the flag makes each call after the first store the opposite of the one before.
        on = !on;
        Options::setBoolean("General", "Logging", on, file.path);
    }
}
BENCHMARK(BM_OptionsSetStringChanged30KB)->Unit(benchmark::kMicrosecond);
