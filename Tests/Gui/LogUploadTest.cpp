// Crash bundle upload against a loopback server: one request for a small bundle, two for
// one just over the part size (streamed, the second part one byte), the program's version
// when there is no report, and a refused connection that still ends the task.
#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Settings/Options.h"
#include "Gui/LogUpload.h"
#include "CrashUploadServer.h"
#include "Net/LoopbackServer.h"
#include "Support/LoggedUserFolder.h"

using CrashUploadTest::Received;
using CrashUploadTest::UploadServer;

namespace
{
// Each test gets its own folder, server and uploader, since googletest builds a new fixture per
// test. The members are destroyed in reverse order, so the uploader goes before the server it
// talks to and the folder it reads from.
class LogUploadTest : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so the server already has its URL. The uploader
    // exists by then too, so the tests rely on it reading the setting when it uploads.
    void SetUp() override { Options::setString("Network", "CrashReportServer", m_server.url()); }

    // A bundle with a report of the version and padding up to `size` bytes in a second
    // entry stored as it is.
    wxString writeBundle(const wxString& name, const std::string& report)
    {
        const wxString path = m_folder.path() + "/" + name;
        wxFFileOutputStream file(path, "wb");
        // Level 0 matters to the small-bundle test, which looks for the run of 900 'x' in the
        // request body; deflated, the run would not be there.
        wxZipOutputStream zip(file, 0);
        zip.PutNextEntry("report.xml");
        zip.Write(report.data(), report.size());
        zip.PutNextEntry("Velvane4.log");
        const std::string log(900, 'x');
        zip.Write(log.data(), log.size());
        // Closing the zip writes its central directory into the file, so it has to come before the
        // file is closed.
        zip.Close();
        file.Close();
        return path;
    }

    TestSupport::LoggedUserFolder m_folder;
    UploadServer m_server;
    LogUpload m_upload;
};
}

TEST_F(LogUploadTest, ASmallBundleGoesInOneRequestWithItsReportAndVersion)
{
    const std::string report = "<?xml version=\"1.0\"?>\n<report>\n    <version>4.18.14</version>\n    "
                               "<email>me@example.com</email>\n</report>\n";
    const wxString bundle = writeBundle("VN4-CrashBundle-5F3A2B10.zip", report);
    std::vector<std::pair<double, wxString>> steps;
    struct Recorder
    {
        // A local struct cannot use the test's local variables, so it reaches the list through a
        // pointer.
        std::vector<std::pair<double, wxString>>* steps;
        void record(double fraction, const wxString& step) { steps->emplace_back(fraction, step); }
    } recorder {&steps};
    Slot recording = m_upload.progress.connect(new Slot_2_MemFunc<Recorder, double, const wxString&>(
        &m_upload.progress, &recorder, &Recorder::record));

    ASSERT_TRUE(m_upload.uploadLog(bundle));

    const std::vector<Received> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const Received& sent = requests[0];
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // request line as a prefix.
    EXPECT_EQ(sent.head.rfind("POST /crashreport.php HTTP/1.1\r\n", 0), 0u) << sent.head;
    EXPECT_NE(sent.head.find("Referer: Velvane Application\r\n"), std::string::npos);
    EXPECT_NE(sent.head.find("User-Agent: Velvane 4.18.14\r\n"), std::string::npos);
    EXPECT_NE(sent.head.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    EXPECT_EQ(sent.field("version"), "4.18.14");
    EXPECT_EQ(sent.field("userReport"), report);
    EXPECT_NE(sent.bodyStart.find("filename=\"VN4-CrashBundle-5F3A2B10.zip\"\r\nContent-Type: application/zip\r\n"
                                  "Content-Transfer-Encoding: binary\r\n"),
              std::string::npos);
    EXPECT_NE(sent.bodyStart.find(std::string(900, 'x')), std::string::npos) << "the bundle's bytes";

    // Only the two ends are pinned down; the steps between them may change in number and wording.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps.front().second, "Connecting");
    EXPECT_EQ(steps.front().first, 0.0);
    EXPECT_EQ(steps.back().second, "Complete");
    EXPECT_DOUBLE_EQ(steps.back().first, 1.0);
    const std::vector<wxString> log = m_folder.logged("Log");
    EXPECT_NE(std::find(log.begin(), log.end(), wxString("Upload Status: received")), log.end());
}

TEST_F(LogUploadTest, ABundleOverThePartSizeGoesInTwoNumberedParts)
{
    const wxString bundle = m_folder.path() + "/VN4-CrashBundle-00000001.zip";
    {
        const int fd = ::open(bundle.utf8_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The file reads as zeros throughout, so the single byte left for the second part is the
        // '\0' looked for at the end.
        ASSERT_EQ(::ftruncate(fd, LogUpload::partSize + 1), 0); // sparse: no zip, no report
        ::close(fd);
    }

    ASSERT_TRUE(m_upload.uploadLog(bundle));

    const std::vector<Received> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // With no report in the bundle the field holds the part line and its blank line, nothing more.
    EXPECT_EQ(requests[0].field("userReport"), "Part 1 of 2\n\n");
    EXPECT_EQ(requests[1].field("userReport"), "Part 2 of 2\n\n");
    EXPECT_EQ(requests[0].field("version"), "4.18.14") << "the program's own without a report";
    EXPECT_NE(requests[0].bodyStart.find("filename=\"VN4-CrashBundle-00000001.zip\""), std::string::npos);
    EXPECT_NE(requests[1].bodyStart.find("filename=\"VN4-CrashBundle-00000001.z02\""), std::string::npos);
    // The form's fields and boundaries come on top of the data, so a body carrying a full part is
    // longer than the part.
    EXPECT_GT(requests[0].bodyLength, static_cast<size_t>(LogUpload::partSize));
    const std::string& second = requests[1].bodyStart;
    // "binary" and two line ends are 6 + 4 = 10 characters, so this is the offset of the first
    // data byte.
    const size_t data = second.find("binary\r\n\r\n") + 10;
    // The explicit length 3 is needed because the literal starts with a NUL, where a plain C
    // string would end. The "\r\n" right after the byte shows that the data stops there.
    EXPECT_EQ(second.substr(data, 3), std::string("\0\r\n", 3)) << "one byte in the second part";
}

TEST_F(LogUploadTest, ARefusedConnectionFailsTheBundleAndTheTaskStillFinishes)
{
    // Replaces the URL from SetUp. The fixture's server keeps running, so the last check can show
    // that nothing went to it instead.
    Options::setString("Network", "CrashReportServer", wxString::Format("http://127.0.0.1:%u", NetTest::closedPort()));
    const wxString first = writeBundle("VN4-CrashBundle-00000001.zip", "<version>4.18.14</version>");
    EXPECT_FALSE(m_upload.uploadLog(first));
    EXPECT_FALSE(m_upload.uploadLog(m_folder.path() + "/missing.zip"));

    Array<wxString> bundles;
    bundles.add(first);
    bundles.add(m_folder.path() + "/missing.zip");
    LogUploadThread task(&m_upload, bundles);
    struct Counter
    {
        int count = 0;
        void finished() { ++count; }
    } counter;
    Slot slot = task.finished.connect(new Slot_0_MemFunc<Counter>(&task.finished, &counter, &Counter::finished));
    // Called directly, the task runs on this thread, so the counter can be a plain int and is read
    // as soon as the call returns.
    task.entry();
    // Two failed bundles still give one signal: it is sent per task, not per bundle.
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(m_server.requests().empty());
}
