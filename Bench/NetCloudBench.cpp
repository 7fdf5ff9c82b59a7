// The cloud hand upload: handing hands to the importer from several import threads at
// once, and writing an upload file of 10,000 hands.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Net/Cloud/CloudImporter.h"

namespace
{
wxString handText()
{
    wxString text = "PokerStars Hand #123456789:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/01 12:00:00 ET\\n";
    for (int i = 0; i < 20; ++i)
        text += wxString::Format("Seat %d: player%d ($2.00 in chips)\\n", i % 9 + 1, i);
    return text;
}

void ensureToolkit()
{
    static bool done = false;
    if (!done)
    {
        if (!wxTheApp)
            wxInitialize();
        done = true;
    }
}
} // namespace

// Four import threads hand hands over at once; the import task collects them on its own
// cycle (its writes go to a folder of the benchmark's own).
static void BM_CloudPushHandHistory(benchmark::State& state)
{
    static wxString folder;
    if (state.thread_index() == 0)
    {
        ensureToolkit();
        folder = wxFileName::CreateTempFileName("vnbench");
        wxRemoveFile(folder);
        wxMkdir(folder);
        Options::setUserDirectory(folder);
        CloudImporter::inst().syncEnabled = true;
    }
    const wxString text = "short hand text";
    for (auto _ : state)
        CloudImporter::pushHandHistory(text, 1);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
    {
        CloudImporter::shutdown();
        if (CloudImporter::inst().importThread)
            CloudImporter::inst().importThread->wait();
        CloudImporter::inst().importThread = SmartPointer<CloudImportThread>();
        CloudImporter::inst().syncEnabled = false;
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
}
BENCHMARK(BM_CloudPushHandHistory)->Threads(4)->UseRealTime();

// One upload file of 10,000 hands of about 800 bytes.
static void BM_CloudWriteUploadFile10k(benchmark::State& state)
{
    ensureToolkit();
    const wxString folder = wxFileName::CreateTempFileName("vnbench");
    wxRemoveFile(folder);
    wxMkdir(folder);
    Options::setUserDirectory(folder);
    vnMkPath(CloudImporter::queueFolder());
    const wxString text = handText();
    for (auto _ : state)
    {
        state.PauseTiming();
        CloudImportThread task;
        for (int i = 0; i < 10000; ++i)
            task.addHand(i % 4 + 1, text);
        task.collectPending();
        state.ResumeTiming();
        if (!task.writeUploadFile())
            state.SkipWithError("write failed");
        state.PauseTiming();
        const Array<wxString> files = wxDirFiles(CloudImporter::queueFolder(), "*");
        for (int i = 0; i < files.getCount(); ++i)
            wxRemoveFile(files[i]);
        state.ResumeTiming();
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_CloudWriteUploadFile10k)->Unit(benchmark::kMillisecond)->UseRealTime();
