// The video export of a replayed hand at 1280 x 720: the RGB to YUV conversion of one
// frame, VP8 encoding alone, drawing one frame of the recorded table (with its caption
// box) on the GUI thread, and a whole export of a hand whose video lasts 30 seconds after
// the intro (18 steps at P = 1.5 s with the held first and last frames and the caption's
// catch-up frames), through the program's recording table and encoder.
//
// Run under a display (Xvfb from Tests/Support/test-env.sh will do):
//   build-release/Bench/VideoBench

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <wx/frame.h>

#include "BenchToolkit.h"
#include "Core/Settings/Options.h"
#include "DatabaseBenchServer.h"
#include "Gui/Replayer/Video/WebMEncoder.h"
#include "Gui/Replayer/Video/wfHandReplayerVideo.h"

namespace
{
wxString benchFolder()
{
    static const wxString folder = [] {
        char name[] = "/tmp/vnbench-video-XXXXXX";
        return wxString(mkdtemp(name) ? name : "/tmp");
    }();
    return folder;
}

// A frame like the replay's: the table stays, a small part changes from step to step.
wxImage tableLikeFrame(int step)
{
    wxImage image(1280, 720, false);
    unsigned char* p = image.GetData();
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x, p += 3)
        {
            const bool felt = (x - 640) * (x - 640) / 3 + (y - 330) * (y - 330) < 250 * 250;
            p[0] = felt ? 30 : 20;
            p[1] = felt ? 120 : 22;
            p[2] = felt ? 50 : 28;
        }
    image.SetRGB(wxRect(100 + (step * 97) % 1000, 150 + (step * 53) % 400, 120, 40), 240, 240, 240);
    return image;
}

// The recording table on the Default theme with a hand in the middle.
vnReplayerVideo* recordingTable()
{
    static vnReplayerVideo* table = [] {
        Options::setUserDirectory(benchFolder());
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        wxInitAllImageHandlers();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Video bench");
        auto* t = new vnReplayerVideo("{RT-Replayer}", frame);
        t->load();
        t->videoMode = true;
        for (int i = 0; i < t->layouts.getCount(); ++i)
            if (t->layouts[i].count == 6)
                t->activeLayout = i;
        for (int seat = 1; seat <= 6; ++seat)
        {
            t->setPlayer(seat, wxString::Format("Player %d", seat), 100.0 * seat);
            t->setPlayerBet(seat, 2.5 * seat);
        }
        t->setPot(42.5, 0, "main");
        for (int i = 0; i < 8; ++i)
            t->addActionMessage(wxString::Format("Player %d raises to %d", i % 6 + 1, 4 * i + 4));
        return t;
    }();
    return table;
}

void BM_VideoRgbToYuv(benchmark::State& state)
{
    const wxImage image = tableLikeFrame(1);
    vpx_image_t* yuv = vpx_img_alloc(nullptr, VPX_IMG_FMT_YV12, 1280, 720, 1);
    for (auto _ : state)
    {
        WebMEncoder::convertImage(image, yuv);
        benchmark::DoNotOptimize(yuv->planes[0][0]);
    }
    vpx_img_free(yuv);
}

void BM_VideoEncodeFrames(benchmark::State& state)
{
    std::vector<wxImage> frames;
    for (int i = 0; i < 25; ++i)
        frames.push_back(tableLikeFrame(i));
    WebMEncoder encoder;
    if (!encoder.initialize(benchFolder() + "/encode.webm", 1280, 720))
    {
        state.SkipWithError("encoder");
        return;
    }
    int64_t n = 0;
    for (auto _ : state)
        encoder.encodeFrame(&frames[static_cast<size_t>(n++ % 25)], 1.5);
    while (encoder.encodeFrame(nullptr, 0))
    {
    }
    encoder.finalize();
    state.SetItemsProcessed(n);
}

void BM_VideoRenderFrame(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnReplayerVideo* table = recordingTable();
    wxBitmap bitmap(1280, 720, wxBITMAP_SCREEN_DEPTH);
    for (auto _ : state)
    {
        table->firstLine = 0;
        bool done = false;
        table->renderFrame(bitmap, done);
        const wxImage image = bitmap.ConvertToImage();
        benchmark::DoNotOptimize(image.GetData());
    }
}

// The whole export: the intro spliced, then 18 steps rendered and encoded as the recorder
// does (first and last frames held, two catch-up frames per step), flushed and finished.
void BM_VideoExportHand(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnReplayerVideo* table = recordingTable();
    const wxString intro = Options::getDataDirectory() + "/Videos/VNHandIntro.webm";
    wxBitmap bitmap(1280, 720, wxBITMAP_SCREEN_DEPTH);
    const double pause = 1.5;
    for (auto _ : state)
    {
        WebMEncoder encoder;
        encoder.initialize(benchFolder() + "/export.webm", 1280, 720);
        encoder.splice(intro);
        while (encoder.spliceFrame())
        {
        }
        for (int step = 0; step < 18; ++step)
        {
            table->addActionMessage(wxString::Format("Player %d bets %d", step % 6 + 1, step + 1));
            table->firstLine = 0;
            for (int catchUp = 0; catchUp < 3; ++catchUp)
            {
                bool done = false;
                table->renderFrame(bitmap, done);
                const wxImage image = bitmap.ConvertToImage();
                const bool last = catchUp == 2;
                encoder.encodeFrame(&image, last ? pause : pause * 0.005);
                if (last && (step == 0 || step == 17))
                    encoder.encodeFrame(&image, pause);
            }
        }
        while (encoder.encodeFrame(nullptr, 0))
        {
        }
        encoder.finalize();
    }
    // 20 frames of P (18 steps, the first and last held) and 36 catch-up frames of 7 ms
    // after the intro's 48 frames of 41 ms.
    const double videoSeconds = 20 * pause + 36 * 0.007 + 48 * 0.041;
    state.counters["video_s"] = videoSeconds;
    state.counters["x_realtime"] = benchmark::Counter(videoSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_VideoRgbToYuv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoEncodeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoRenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoExportHand)->Unit(benchmark::kMillisecond)->Iterations(3);
