// Network clients: a streamed multipart POST to a loopback HTTPS sink, a chunked
// download into a file, and decoding a large mail.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "Core/Digests.h"
#include "Core/Settings/Options.h"
#include "Net/HttpConnection.h"
#include "Net/Mail.h"
#include "Net/NetOptions.h"
#include "Net/Request.h"
#include "Net/Response.h"
#include "Net/Socket.h"

namespace
{
// Linux gives ru_maxrss in kB. It is the peak over the life of the process and never falls, so
// memory used by earlier benchmarks still shows in it.
long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The first two numbers of statm are total and resident size in pages, so the second is scaled by
// the page size: with 4096-byte pages, 1000 resident pages give 1000 * 4 = 4000 kB. If the file
// cannot be read, the result is 0.
long currentRssKb()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The high-water mark of resident memory since the last resetPeakRss, in kB; the whole
// process's peak when the kernel cannot reset it.
long highWaterRssKb()
{
    std::ifstream f("/proc/self/status");
    std::string key;
    long kb = 0;
    // The file is read word by word, so values and units pass through key as well until the wanted
    // label is met; the number right after it is already in kB.
    while (f >> key)
        if (key == "VmHWM:" && f >> kb)
            return kb;
    return peakRssKb();
}

// Writing 5 to clear_refs makes the kernel set VmHWM back to the current resident size. The
// temporary stream is closed at the end of the statement, so the reset has happened when the
// function returns.
void resetPeakRss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Returns a listening socket owned by the caller, who must close it, and stores its port. The
// address leaves the port at 0, so the kernel picks a free one and runs cannot collide on a fixed
// number.
int listenLoopback(unsigned& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, 4);
    // The picked port is known only after bind, so it is read back from the socket and turned from
    // network to host byte order.
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return s;
}

// A self-signed certificate for localhost, trusted through the CA-file setting.
SSL_CTX* sinkContext(const std::string& caPath)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that permits the
    // extension added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Validity starts an hour in the past, which tolerates small clock differences, and ends a day
    // from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer and subject are the same name, as self-signing requires; the subject has to be filled
    // in before it is copied here.
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients match the host name against this alternative name, so it must agree with the
    // "localhost" in the URL the benchmark connects to.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost");
    X509_add_ext(cert, san, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers every field and extension set above; a later
    // change would make it invalid.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(caPath.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    SSL_CTX* server = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(server, cert);
    SSL_CTX_use_PrivateKey(server, key);
    return server;
}

// mkdtemp overwrites the X characters in place, so the name has to be a writable array. The
// returned pointer refers to that local array and is copied into the string before the array goes
// away.
std::string tempFolder()
{
    char name[] = "/tmp/vn-netbench-XXXXXX";
    return ::mkdtemp(name);
}
}

// 200 MB as one multipart part, sent to a TLS sink that counts and drops the bytes.
static void BM_StreamedPostHttps(benchmark::State& state)
{
    const std::string folder = tempFolder();
    Options::setUserDirectory(folder);
    // The certificate file has to exist and be named in the setting before the client connects, or
    // the handshake with the sink could not be verified.
    SSL_CTX* tls = sinkContext(folder + "/ca.pem");
    NetOptions::caFile(folder + "/ca.pem");
    const int size = 200 * 1024 * 1024;
    Buffer part(size);
    // Filling the buffer also makes its pages resident, so the 200 MB is already in the baseline
    // taken below and does not count as growth.
    std::memset(part.getData(), 'x', static_cast<size_t>(size));
    unsigned port = 0;
    const int listener = listenLoopback(port);
    const long before = currentRssKb();
    long peakDelta = 0;
    for (auto _ : state)
    {
        // One sink serves one connection per iteration. The socket is already listening, so a
        // client that connects before accept runs simply waits in the backlog.
        std::thread sink([&] {
            const int fd = ::accept(listener, nullptr, nullptr);
            SSL* ssl = SSL_new(tls);
            SSL_set_fd(ssl, fd);
            SSL_accept(ssl);
            std::string head;
            char block[1 << 16];
            // A total of -1 means the request header is not complete yet; until then the bytes are
            // gathered in head, since the blank line may be split over two reads.
            long long total = -1, got = 0;
            for (;;)
            {
                const int n = SSL_read(ssl, block, sizeof block);
                if (n <= 0)
                    break;
                if (total < 0)
                {
                    head.append(block, static_cast<size_t>(n));
                    const size_t end = head.find("\r\n\r\n");
                    if (end == std::string::npos)
                        continue;
                    const size_t at = head.find("Content-Length: ");
                    // The label is 16 characters long, and stoll stops at the carriage return
                    // after the digits.
                    total = std::stoll(head.substr(at + 16));
                    // The read that completes the header may already carry body bytes, and these
                    // must count: with 500 bytes gathered and the blank line at 296, 500 - 296 - 4
                    // = 200 belong to the body.
                    got = static_cast<long long>(head.size() - end - 4);
                }
                else
                    got += n;
                // The sink stops on the declared length and not on a closed connection, because
                // the client keeps its side open while it waits for the reply.
                if (got >= total)
                    break;
            }
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            // The terminating null of the array is left out, so the body is exactly the two bytes
            // announced.
            SSL_write(ssl, reply, sizeof reply - 1);
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ::close(fd);
        });
        // A new connection each time puts the TCP and TLS handshakes inside the measured time.
        HttpConnection http;
        http.timeout = 15000;
        http.connect("https://localhost:" + std::to_string(port));
        Request request;
        request.setMethod("POST");
        request.beginContent("multipart/form-data");
        request.addContentHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"big.bin\"");
        request.addContentData(part);
        request.endContent();
        http.postRequestHeader("/upload", request);
        // The body goes out block by block until the connection reports it is finished; only then
        // may the footer be sent and the response read.
        while (!http.finished)
            if (http.postRequestBlock(request) < 0)
                state.SkipWithError("block failed");
        http.postRequestFooter(request);
        benchmark::DoNotOptimize(http.postRequestResponse(request));
        // The thread uses locals of this function by reference, so it must end before the
        // iteration does.
        sink.join();
        peakDelta = std::max(peakDelta, currentRssKb() - before);
    }
    // Only the payload is counted; the multipart headers and boundaries are left out.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    state.counters["rss_growth_kb"] = static_cast<double>(peakDelta);
    ::close(listener);
    SSL_CTX_free(tls);
    Options::setUserDirectory(wxString());
}
BENCHMARK(BM_StreamedPostHttps)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1 GB in chunks of 64 KiB from a plain loopback server, written to a file as it comes.
static void BM_ChunkedDownloadToFile(benchmark::State& state)
{
    const std::string folder = tempFolder();
    const long long total = 1024LL * 1024 * 1024;
    const std::string chunk(65536, 'd');
    unsigned port = 0;
    const int listener = listenLoopback(port);
    long peakDelta = 0;
    for (auto _ : state)
    {
        std::thread server([&] {
            const int fd = ::accept(listener, nullptr, nullptr);
            char request[4096];
            ::recv(fd, request, sizeof request, 0);
            std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
            ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            // Chunk sizes are hexadecimal: 10000 is 65536, the length of chunk, and the two must
            // change together. 1 GiB divides into exactly 16384 such frames.
            const std::string frame = "10000\r\n" + chunk + "\r\n";
            for (long long sent = 0; sent < total; sent += 65536)
                for (size_t off = 0; off < frame.size();)
                {
                    // A send may take only part of the frame, so off remembers where to go on.
                    // MSG_NOSIGNAL turns a closed peer into an error return instead of a signal
                    // that would end the process.
                    const ssize_t n = ::send(fd, frame.data() + off, frame.size() - off, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    off += static_cast<size_t>(n);
                }
            ::send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
            ::close(fd);
        });
        const long before = currentRssKb();
        TcpSocket socket;
        socket.connect("localhost", port, 5000);
        Request request;
        const std::string get = "GET /big HTTP/1.1\r\nHost: localhost\r\n\r\n";
        socket.write(get.data(), static_cast<int>(get.size()));
        FILE* out = std::fopen((folder + "/download.bin").c_str(), "wb");
        Response response;
        long long written = 0;
        // Counting what fwrite reports, and not the size offered, makes a failed disk write show
        // up as a short download too.
        response.setContentSink([&](const unsigned char* data, int size) {
            written += static_cast<long long>(std::fwrite(data, 1, static_cast<size_t>(size), out));
        });
        response.read(&socket);
        std::fclose(out);
        if (written != total)
            state.SkipWithError("short download");
        peakDelta = std::max(peakDelta, currentRssKb() - before);
        server.join();
        // The file goes after each iteration, also because the rmdir at the end removes only an
        // empty folder.
        std::remove((folder + "/download.bin").c_str());
    }
    state.SetBytesProcessed(state.iterations() * total);
    state.counters["rss_growth_kb"] = static_cast<double>(peakDelta);
    ::close(listener);
    ::rmdir(folder.c_str());
}
BENCHMARK(BM_ChunkedDownloadToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 50 MB mail: a Base64 attachment and a quoted-printable text, split and decoded.
static void BM_DecodeLargeMail(benchmark::State& state)
{
    std::string binary(25 * 1024 * 1024, '\0');
    // The cast keeps the low byte, so i = 9 gives 279 - 256 = 23. As 31 is odd, each run of 256
    // positions holds every byte value once.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 31);
    std::string b64 = vnxBase64Encode(Buffer(static_cast<int>(binary.size()), binary.data())).ToStdString();
    std::string wrapped;
    // Lines of 76 characters are the MIME limit for Base64. The 25 MiB grow by a third and then by
    // the line ends to about 34 MiB; with 16 MiB of text this makes the 50 MB.
    for (size_t i = 0; i < b64.size(); i += 76)
        wrapped += b64.substr(i, 76) + "\r\n";
    std::string qp;
    // The line exercises each case of the decoder: a two-byte UTF-8 character, an escaped equals
    // sign, and a soft line break that joins "wraps " and "here".
    const std::string line = "Hand #1: caf=C3=A9 =3D $0.50 blind, long line that wraps =\r\nhere\r\n";
    while (qp.size() < 16 * 1024 * 1024)
        qp += line;
    const wxString mail = wxString::FromUTF8(
        "From: a@x\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: application/zip\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        wrapped +
        "--B\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + qp +
        "--B--\r\n");
    // The mail text and the pieces it was built from are the caller's; what decoding
    // holds on top of them is measured from here.
    resetPeakRss();
    // Taken right after the reset, so that the high-water mark and this baseline start from the
    // same level.
    const long before = currentRssKb();
    for (auto _ : state)
    {
        // The mail lives for one iteration, so its memory is released before the next one loads
        // and the peak is that of a single decoding.
        Mail m;
        m.load(mail);
        int64_t bytes = 0;
        for (int i = 0; i < m.getSectionCount(); ++i)
            bytes += m.getSection(i)->getDecodedData().getSize();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["mail_mb"] = static_cast<double>(mail.length()) / 1048576.0;
    // This is the peak of the whole process, with the building of the mail included; the counter
    // below covers only the time since the reset.
    state.counters["peak_rss_mb"] = static_cast<double>(peakRssKb()) / 1024.0;
    state.counters["decode_peak_mb"] = static_cast<double>(highWaterRssKb() - before) / 1024.0;
}
BENCHMARK(BM_DecodeLargeMail)->Unit(benchmark::kMillisecond)->UseRealTime();
