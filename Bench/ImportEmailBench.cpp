// Import from e-mail end to end, as the program runs it (its sites, its manual import, its
// mailbox client over STLS): a mailbox of 1,000 messages of 10 PokerStars hands each, served
// on loopback by the tests' POP3 server, imported into a fresh database; beside it the same
// hands as 1,000 files from disk, so that the mail client's share shows. In hands a second.
// Needs the test server (vn_test_env_start, Tests/Support/test-env.sh); skipped without it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <openssl/ssl.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "ImportBenchSupport.h"
#include "Net/FakePop3.h"
#include "Net/MailBox.h"
#include "Net/NetOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;

// The two benchmarks share runImport and differ only in where the hands come from: the mail client
// or a list of files. The first call of setUp prepares the process once and hands each generated
// body both to the POP3 server and to a file on disk, so both routes import the same hands. An
// iteration makes its database with the clock stopped, imports with it running, then counts the
// stored hands with it stopped again. The folder, server and file list are globals because both
// benchmarks and the clean-up at exit use them.
const char* const kEntry = "Import Email Bench";
constexpr int kMessages = 1000;
constexpr int kHandsPerMessage = 10;

std::string g_folder;
std::unique_ptr<NetTest::TestAuthority> g_authority;
SSL_CTX* g_tls = nullptr;
NetTest::FakePop3 g_pop;
std::unique_ptr<NetTest::LoopbackServer> g_server;
std::vector<wxString> g_files;

// Numbers run on across messages, so no hand repeats: message 3, hand 4 gives index 34 and the
// number 7000034.
std::string messageText(int message)
{
    std::string body;
    for (int h = 0; h < kHandsPerMessage; ++h)
    {
        const long long index = static_cast<long long>(message) * kHandsPerMessage + h;
        body += ImportBenchSupport::cashHand(7000000 + index, index);
    }
    return body;
}

bool setUp(std::string& reason)
{
    // Remembers the outcome for the whole process: "not tried" before the first call, empty once
    // ready, otherwise the reason for skipping. Later calls only repeat that answer, so sites are
    // not registered or messages added twice.
    static std::string state = "not tried";
    if (state != "not tried")
    {
        reason = state;
        return state.empty();
    }
    // mkdtemp overwrites the X's in place, so this must be a writable array. It comes last in the
    // chain below, so no folder is left behind when the test server is missing.
    char folder[] = "/tmp/vn-import-email-bench.XXXXXX";
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
        state = "no test server (VN_TEST_PGPORT)";
    else if (!::mkdtemp(folder))
        state = "cannot make a folder";
    if (state != "not tried")
    {
        reason = state;
        return false;
    }
    g_folder = folder;
    // The server goes first, so that it is no longer serving when the folder is removed.
    ImportBenchSupport::atEnd([] {
        g_server.reset();
        std::error_code ignored;
        fs::remove_all(g_folder, ignored);
    });
    Options::setUserDirectory(wxString::FromUTF8(g_folder));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    ImportManual::setStatusHook([](const ImportManual::StatusEvent&) {});
    ImportOptions::moveProcessedFiles(false);

    // The client is told to trust this authority, and the certificate is issued for "localhost",
    // the very name runImport connects to.
    g_authority = std::make_unique<NetTest::TestAuthority>();
    const std::string ca = g_folder + "/ca.pem";
    g_authority->writeCertificate(wxString::FromUTF8(ca));
    NetOptions::caFile(wxString::FromUTF8(ca));
    g_tls = NetTest::LoopbackServer::serverContext(g_authority->issue("localhost"));
    g_pop.capabilities = {"STLS", "USER"};
    const fs::path disk = fs::path(g_folder) / "disk";
    fs::create_directories(disk);
    for (int m = 0; m < kMessages; ++m)
    {
        const std::string body = messageText(m);
        // Mail lines end in CRLF, so the mailbox copy turns each "\n" into "\r\n"; the disk copy
        // is written in binary and keeps the body as generated.
        std::string crlf;
        for (char c : body)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        g_pop.messages.push_back("From: tables@example.com\r\nSubject: Hands " + std::to_string(m) +
                                 "\r\nContent-Type: text/plain\r\n\r\n" + crlf);
        const fs::path file = disk / ("hands-" + std::to_string(m) + ".txt");
        std::ofstream(file, std::ios::binary) << body;
        g_files.push_back(wxString::FromUTF8(file.string()));
    }
    // Started only after the message list is full, because its handler serves from g_pop.
    g_server = std::make_unique<NetTest::LoopbackServer>([](NetTest::Connection& c) { g_pop.serve(c, g_tls); });
    state.clear();
    reason.clear();
    return true;
}

void runImport(benchmark::State& state, bool fromMail)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const std::string database = DatabaseBenchServer::databaseName() + (fromMail ? "_email" : "_email_disk");
    long long hands = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!ImportBenchSupport::makeTrackerDatabase(database, kEntry, reason))
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        state.ResumeTiming();
        if (fromMail)
        {
            // Connecting and listing the mailbox are timed too, as part of the mail client's
            // share.
            SmartPointer<MailBox> box(new MailBox());
            wxString error;
            if (!box->connect("localhost", static_cast<int>(g_server->port()), "mrose", "tanstaaf", false, error) ||
                !box->refresh(error))
            {
                state.SkipWithError(error.utf8_string().c_str());
                return;
            }
            Array<int> messages;
            for (int m = 0; m < kMessages; ++m)
                messages.add(m);
            if (ImportManual::m_inst.startImportingEmails(box, messages, false) != wxOK)
            {
                state.SkipWithError("the e-mail import did not start");
                return;
            }
            // The start call returns before the import is over; without this wait the clock would
            // stop too early.
            ImportBenchSupport::waitManualImport();
        }
        else if (!ImportBenchSupport::importFiles(g_files))
        {
            state.SkipWithError("the import did not start");
            return;
        }
        state.PauseTiming();
        hands += ImportBenchSupport::storedCashHands(database);
        state.ResumeTiming();
    }
    // With every hand stored this shows 1,000 x 10 = 10,000.
    state.counters["hands"] = static_cast<double>(hands) / static_cast<double>(state.iterations());
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}

void BM_EmailImportMailbox(benchmark::State& state)
{
    runImport(state, true);
}
BENCHMARK(BM_EmailImportMailbox)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_EmailImportSameHandsFromDisk(benchmark::State& state)
{
    runImport(state, false);
}
BENCHMARK(BM_EmailImportSameHandsFromDisk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
} // namespace
