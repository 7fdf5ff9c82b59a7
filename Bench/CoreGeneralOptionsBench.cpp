// Report and HUD formatting asks for the amount colours and the invalid-value text for
// every value it formats: after the first read a cached getter must cost a lock and a
// copy of a short text, never a parse of the settings file. The uncached highlight getter
// shows what each call would cost otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"

namespace
{
// A user folder of its own with a main settings file that holds the General group.
struct UserFolder
{
    std::string folder;

    UserFolder()
    {
        char name[] = "/tmp/vnbench-XXXXXX";
        if (::mkdtemp(name))
            folder = name;
        Options::setUserDirectory(folder);
        GeneralOptions::resetCachesForTests();
        Options::setString("General", "ColorPositiveText", "00AA00");
        Options::setString("General", "InvalidText", "#C0C0C0:n/a");
        Options::setString("General", "ColorHighlightRow", "E1F3FC");
    }
    ~UserFolder()
    {
        GeneralOptions::resetCachesForTests();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        Options::setUserDirectory(wxString());
    }
};
}

static void BM_GeneralOptionsCachedColour(benchmark::State& state)
{
    // The first thread prepares the folder; the others wait at the start of the loop.
    static std::unique_ptr<UserFolder> user;
    if (state.thread_index() == 0)
    {
        user = std::make_unique<UserFolder>();
        GeneralOptions::colorPositiveText();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralOptions::colorPositiveText());
    if (state.thread_index() == 0)
        user.reset();
}
BENCHMARK(BM_GeneralOptionsCachedColour)->ThreadRange(1, 4);

static void BM_GeneralOptionsCachedInvalidValueText(benchmark::State& state)
{
    UserFolder user;
    wxString text;
    wxColour colour;
    GeneralOptions::getInvalidValueText(text, colour);
    for (auto _ : state)
    {
        GeneralOptions::getInvalidValueText(text, colour);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GeneralOptionsCachedInvalidValueText);

static void BM_GeneralOptionsCachedCardImages(benchmark::State& state)
{
    UserFolder user;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralOptions::useCardImages());
}
BENCHMARK(BM_GeneralOptionsCachedCardImages);

static void BM_GeneralOptionsDayStartOffset(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralOptions::dayStartOffset());
}
BENCHMARK(BM_GeneralOptionsDayStartOffset);

static void BM_GeneralOptionsUncachedHighlight(benchmark::State& state)
{
    UserFolder user;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralOptions::colorRowHighlight());
}
BENCHMARK(BM_GeneralOptionsUncachedHighlight)->Unit(benchmark::kMicrosecond);
