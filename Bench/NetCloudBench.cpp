// The cloud hand upload: handing hands to the importer from several import threads at
// once, writing an upload file of 10,000 hands, and sending a 50 MB file over HTTPS.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include <openssl/ssl.h>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Net/Cloud/CloudImporter.h"
#include "Net/LoopbackServer.h"
#include "Net/NetOptions.h"

namespace
{
// Seat numbers run from 1 to 9 and wrap, so i = 8 is seat 9 and i = 9 is seat 1 again; the twenty
// lines are there for size, not to describe a real table.
wxString handText()
{
    wxString text = "PokerStars Hand #123456789:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/01 12:00:00 ET\\n";
    for (int i = 0; i < 20; ++i)
        text += wxString::Format("Seat %d: player%d ($2.00 in chips)\\n", i % 9 + 1, i);
    return text;
}

// Starts wxWidgets unless an application object already exists. The flag has no lock, so in a
// threaded benchmark a single thread may call this.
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
    // Static because all four threads run this function; thread 0 alone sets and uses it.
    static wxString folder;
    // Google Benchmark holds every thread at the start of the loop until all have arrived, so this
    // setup is complete before the first hand is pushed, although the other threads skip it.
    if (state.thread_index() == 0)
    {
        ensureToolkit();
        folder = wxFileName::CreateTempFileName("vnbench");
        // CreateTempFileName creates an empty file to reserve the name, which must go before a
        // folder can take its place.
        wxRemoveFile(folder);
        wxMkdir(folder);
        Options::setUserDirectory(folder);
        CloudImporter::inst().syncEnabled = true;
    }
    const wxString text = "short hand text";
    for (auto _ : state)
        CloudImporter::pushHandHistory(text, 1);
    state.SetItemsProcessed(state.iterations());
    // No thread leaves the loop before all have finished it, so nothing is pushed any more while
    // thread 0 takes things down.
    if (state.thread_index() == 0)
    {
        CloudImporter::shutdown();
        // The folder may be deleted only after the import thread has ended, since that thread
        // writes into it. The pointer is tested first because there may be no thread to wait for.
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
        // Filling the task is preparation and stays off the clock. The task is used as a plain
        // object on this thread, with a new one for each iteration so that hands do not pile up.
        state.PauseTiming();
        CloudImportThread task;
        // The first argument cycles through 1 to 4, which gives each value 2,500 of the 10,000
        // hands.
        for (int i = 0; i < 10000; ++i)
            task.addHand(i % 4 + 1, text);
        // Collected before the clock resumes, so this step is not part of the measured write.
        task.collectPending();
        state.ResumeTiming();
        if (!task.writeUploadFile())
            state.SkipWithError("write failed");
        state.PauseTiming();
        // The written files are removed off the clock, so that each iteration starts from an
        // emptied queue folder.
        const Array<wxString> files = wxDirFiles(CloudImporter::queueFolder(), "*");
        for (int i = 0; i < files.getCount(); ++i)
            wxRemoveFile(files[i]);
        state.ResumeTiming();
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_CloudWriteUploadFile10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// One upload file of 50 MB sent to a loopback HTTPS service that reads and drops the
// body and accepts it, as the upload task sends its files.
static void BM_CloudUploadFile50MbHttps(benchmark::State& state)
{
    ensureToolkit();
    const wxString folder = wxFileName::CreateTempFileName("vnbench");
    wxRemoveFile(folder);
    wxMkdir(folder);
    Options::setUserDirectory(folder);
    NetTest::TestAuthority authority;
    if (!authority.writeCertificate(folder + "/ca.pem"))
    {
        state.SkipWithError("no certificate");
        return;
    }
    NetOptions::caFile(folder + "/ca.pem");
    // The certificate is issued for the same host name that the upload origin uses below; another
    // name would fail the client's check.
    SSL_CTX* tls = NetTest::LoopbackServer::serverContext(authority.issue("localhost"));
    // Atomic because the service's handler adds to it while the benchmark function reads it.
    std::atomic<long long> received{0};
    NetTest::LoopbackServer service(
        [&](NetTest::Connection& c) {
            const std::string head = c.readUntil("\r\n\r\n");
            const size_t at = head.find("Content-Length: ");
            // Without a Content-Length the body counts as empty and the reply is sent at once.
            long long left = at == std::string::npos ? 0 : std::stoll(head.substr(at + 16));
            while (left > 0)
            {
                // Reading at most 1 MiB at a time keeps the service from holding the whole 50 MB
                // body in memory.
                const size_t part = static_cast<size_t>(std::min<long long>(left, 1 << 20));
                const size_t got = c.readBytes(part).size();
                // An empty read means the client sent no more; the loop must end here, or it would
                // wait for the missing bytes forever.
                if (got == 0)
                    break;
                left -= static_cast<long long>(got);
                received += static_cast<long long>(got);
            }
            const std::string body = "{\"success\":true}";
            c.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
        },
        tls);
    // The port is known only once the service exists, so the origin is set after it is constructed
    // and before the first upload.
    Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
    ImportOptions::cloudUserName("player@example.com");
    ImportOptions::cloudPassword("pass word");
    vnMkPath(CloudImporter::queueFolder());
    const wxString path = CloudImporter::queueFolder() + "/UploadQueue.1767000000.zip";
    const size_t size = 50u * 1024u * 1024u;
    {
        // Random bytes: the zip's compressed entries do not compress further.
        std::string bytes(size, '\0');
        // A xorshift generator with a fixed seed gives the same bytes in every run, which keeps
        // runs comparable. The seed must not be zero, as the shifts and XORs would then yield
        // zeros forever.
        uint32_t x = 2463534242u;
        for (char& b : bytes)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<char>(x);
        }
        // The file closes at the end of this block, so all its data is written out, and the 50 MB
        // string is freed, before the first upload.
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
    }
    CloudUploadThread task;
    for (auto _ : state)
    {
        wxString error;
        // Every iteration sends the same path, so the loop relies on the file still being there
        // after an upload.
        if (!task.uploadFile(path, error))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    // Summed over all iterations, so five complete uploads show about 250 and a clearly lower
    // value points to bodies that were cut short.
    state.counters["received_mb"] = static_cast<double>(received.load()) / (1024.0 * 1024.0);
    SSL_CTX_free(tls);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    Options::setUserDirectory(wxString());
}
BENCHMARK(BM_CloudUploadFile50MbHttps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
