// The cloud hand upload: upload files written by the import task (driven cycle by cycle
// with an injected clock) and sent by the upload task to a loopback HTTPS fake of the
// service; the credential test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Net/Cloud/CloudImporter.h"
#include "Net/NetFixture.h"

using namespace NetTest;

namespace
{
// Hands out the import task's cycles one at a time.
class Ticker
{
public:
    // The task's wait: counts the entry, then blocks until the cycle is granted.
    bool wait(ThreadInterface& task)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_entered;
        m_cv.notify_all();
        while (m_granted < m_entered)
        {
            if (task.testDelete())
                return false;
            m_cv.wait_for(lock, std::chrono::milliseconds(10));
        }
        return !task.testDelete();
    }
    // Waits for the task to wait, lets one cycle run and waits until it is done.
    void tick()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_entered > m_granted; });
        ++m_granted;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_entered > m_granted; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_entered = 0;
    int m_granted = 0;
};

std::string httpReply(int status, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::map<std::string, std::string> readZip(const wxString& path)
{
    std::map<std::string, std::string> entries;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    std::vector<std::string> order;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
    {
        std::string data;
        char buf[4096];
        while (zip.Read(buf, sizeof buf).LastRead() > 0)
            data.append(buf, zip.LastRead());
        entries[entry->GetName().utf8_string()] = data;
    }
    return entries;
}

// The names of the entries in their order.
std::vector<std::string> zipNames(const wxString& path)
{
    std::vector<std::string> names;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
        names.push_back(entry->GetName().utf8_string());
    return names;
}
} // namespace

class CloudImporterTest : public NetFixture
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxTheApp)
            wxInitialize();
    }
    void SetUp() override
    {
        NetFixture::SetUp();
        m_old = CloudImporter::hooks();
        CloudImporter::Hooks& h = CloudImporter::hooks();
        h.nowMs = [this] { return m_clock.load(); };
        h.wait = [this](ThreadInterface& task, int, int) {
            if (dynamic_cast<CloudImportThread*>(&task))
                return m_ticker.wait(task);
            // The upload task: counts its pauses and stays in them until stopped.
            ++m_uploadPauses;
            while (!task.testDelete())
                usleep(1000);
            return false;
        };
        h.notify = [this](const wxString& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_notes.push_back(text);
        };
        h.prompt = [this](const wxString& user, std::shared_ptr<PasswordRequest> request) {
            ++m_prompts;
            m_promptUser = user;
            {
                wxMutexLocker lock(request->lock);
                request->password = m_typed;
            }
            request->answered = true;
        };
        ImportOptions::cloudUserName("player@example.com");
        ImportOptions::cloudPassword("pass word");
        m_folder_ = CloudImporter::queueFolder();
    }
    void TearDown() override
    {
        CloudImporter& c = CloudImporter::inst();
        CloudImporter::shutdown();
        if (c.importThread)
            c.importThread->wait();
        if (c.uploadThread)
            c.uploadThread->wait();
        c.importThread = SmartPointer<CloudImportThread>();
        c.uploadThread = SmartPointer<CloudUploadThread>();
        c.syncEnabled = false;
        CloudImporter::hooks() = m_old;
        NetFixture::TearDown();
    }

    std::vector<wxString> zips()
    {
        std::vector<wxString> out;
        const Array<wxString> files = wxDirFiles(m_folder_, "*");
        for (int i = 0; i < files.getCount(); ++i)
            out.push_back(files[i]);
        std::sort(out.begin(), out.end());
        return out;
    }
    void startSync()
    {
        CloudImporter::inst().syncEnabled = true;
    }
    // Runs an upload task over the folder until it pauses after its first pass.
    void uploadPass()
    {
        const int before = m_uploadPauses.load();
        SmartPointer<CloudUploadThread> task(new CloudUploadThread());
        CloudImporter::inst().uploadThread = task;
        ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
        while (m_uploadPauses.load() == before)
            usleep(1000);
    }
    void stopUpload()
    {
        CloudImporter& c = CloudImporter::inst();
        c.uploadThread->stop();
        c.uploadThread->wait();
        c.uploadThread = SmartPointer<CloudUploadThread>();
    }
    std::vector<wxString> notes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes;
    }
    void writeQueued(const wxString& name, const std::string& bytes)
    {
        vnMkPath(m_folder_);
        wxFFileOutputStream out(m_folder_ + "/" + name);
        out.Write(bytes.data(), bytes.size());
    }

    CloudImporter::Hooks m_old;
    std::atomic<int64_t> m_clock{1767000000000};
    Ticker m_ticker;
    std::atomic<int> m_uploadPauses{0};
    std::atomic<int> m_prompts{0};
    wxString m_promptUser;
    wxString m_typed = "typed secret";
    std::mutex m_mutex;
    std::vector<wxString> m_notes;
    wxString m_folder_;
};

TEST_F(CloudImporterTest, WithSyncOffNothingIsQueued)
{
    Options::setBoolean("Import", "Cloud:SyncHands", false, wxString());
    CloudImporter::startup();
    CloudImporter::pushHandHistory("hand", 1);
    CloudImporter::flush();
    EXPECT_TRUE(CloudImporter::inst().importThread.isNull());
    EXPECT_TRUE(CloudImporter::inst().uploadThread.isNull());
    EXPECT_FALSE(wxDirExists(m_folder_));

    // On: the reset starts the upload task once.
    Options::setBoolean("Import", "Cloud:SyncHands", true, wxString());
    CloudImporter::reset();
    ASSERT_FALSE(CloudImporter::inst().uploadThread.isNull());
    CloudUploadThread* first = CloudImporter::inst().uploadThread.get();
    CloudImporter::reset();
    EXPECT_EQ(CloudImporter::inst().uploadThread.get(), first);
}

TEST_F(CloudImporterTest, HandsGoIntoOneZipPerWriteWithAnEntryPerSite)
{
    startSync();
    CloudImporter::pushHandHistory("Hand #1\\nline two\\tstays", 1);
    m_ticker.tick(); // the folder exists and the first hand is collected
    EXPECT_TRUE(wxDirExists(m_folder_));
    const int64_t first = m_clock / 1000;
    m_clock += 2000;
    CloudImporter::pushHandHistory("Hand #2", 5);
    CloudImporter::pushHandHistory("Hand #3", 1);
    CloudImporter::pushHandHistory("Hand #4", 1);
    CloudImporter::flush();
    m_ticker.tick();
    const std::vector<wxString> files = zips();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], wxString::Format("%s/UploadQueue.%lld.zip", m_folder_, static_cast<long long>(m_clock / 1000)));
    const std::string one = "Site.1." + std::to_string(first) + ".UploadQueue.dat";
    const std::string five = "Site.5." + std::to_string(first + 2) + ".UploadQueue.dat";
    EXPECT_EQ(zipNames(files[0]), (std::vector<std::string>{one, five}));
    auto entries = readZip(files[0]);
    EXPECT_EQ(entries[one], "Hand #1\nline two\\tstays\n\nHand #3\n\nHand #4\n\n");
    EXPECT_EQ(entries[five], "Hand #2\n\n");

    // After the flush every cycle that takes hands writes; in the same second the file
    // gets a name of its own instead of replacing the unsent one.
    CloudImporter::pushHandHistory("Hand #5", 1);
    m_ticker.tick();
    CloudImporter::pushHandHistory("Hand #6", 1);
    m_ticker.tick();
    EXPECT_EQ(zips().size(), 3u);
    m_ticker.tick(); // a cycle without hands writes nothing
    EXPECT_EQ(zips().size(), 3u);
}

TEST_F(CloudImporterTest, WriteConditionsAndTheLastWriteAtShutdown)
{
    startSync();
    for (int i = 0; i < 10; ++i)
        CloudImporter::pushHandHistory(wxString::Format("Hand %d", i), 2);
    m_ticker.tick();
    m_clock += 60000;
    CloudImporter::pushHandHistory("Hand 10", 2);
    m_ticker.tick();
    EXPECT_TRUE(zips().empty()) << "held in memory within the first two minutes";
    m_clock += 61000; // 121,000 ms since the thread started
    m_ticker.tick();
    EXPECT_TRUE(zips().empty()) << "a cycle without hands looks at no condition";
    CloudImporter::pushHandHistory("Hand 11", 2);
    m_ticker.tick();
    ASSERT_EQ(zips().size(), 1u);
    std::string expected;
    for (int i = 0; i < 12; ++i)
        expected += "Hand " + std::to_string(i) + "\n\n";
    EXPECT_EQ(readZip(zips()[0]).begin()->second, expected);

    // More than 1000 hands since the start: a write at once.
    m_clock += 1000;
    for (int i = 0; i < 990; ++i)
        CloudImporter::pushHandHistory("h", 3);
    m_ticker.tick();
    EXPECT_EQ(zips().size(), 2u);

    // At shutdown the collected hands go into a last file.
    m_clock += 1000;
    CloudImporter::pushHandHistory("late hand", 4);
    CloudImporter::shutdown();
    CloudImporter::inst().importThread->wait();
    ASSERT_EQ(zips().size(), 3u);
    EXPECT_EQ(readZip(zips()[2]).begin()->second, "late hand\n\n");
}

TEST_F(CloudImporterTest, AFailedWriteKeepsTheHandsForTheNextOne)
{
    startSync();
    CloudImporter::pushHandHistory("kept hand", 1);
    m_ticker.tick();
    // Something that cannot be opened as a file stands at the name of the next write.
    const wxString blocker = wxString::Format("%s/UploadQueue.%lld", m_folder_, static_cast<long long>(m_clock / 1000));
    ASSERT_TRUE(wxMkdir(blocker));
    CloudImporter::flush();
    CloudImporter::pushHandHistory("second hand", 1);
    m_ticker.tick();
    EXPECT_TRUE(zips().empty()) << "no file, no partial file";
    bool logged = false;
    for (const wxString& line : m_folder.logged("CloudImporter (ERROR)"))
        logged = logged || line.Contains("Unable to write upload file");
    EXPECT_TRUE(logged);
    ASSERT_TRUE(wxRmdir(blocker));
    CloudImporter::pushHandHistory("third hand", 1);
    m_ticker.tick();
    ASSERT_EQ(zips().size(), 1u);
    EXPECT_EQ(readZip(zips()[0]).begin()->second, "kept hand\n\nsecond hand\n\nthird hand\n\n");
}

TEST_F(CloudImporterTest, UploadSendsEachZipAndDeletesItWhenAccepted)
{
    std::mutex lock;
    std::vector<std::string> requests;
    LoopbackServer service(
        [&](Connection& c) {
            std::string request = c.readUntil("\r\n\r\n");
            const size_t at = request.find("Content-Length: ");
            if (at != std::string::npos)
                request += c.readBytes(std::stoul(request.substr(at + 16)));
            {
                std::lock_guard<std::mutex> g(lock);
                requests.push_back(request);
            }
            c.write(httpReply(200, "{\"success\":true}"));
        },
        m_localhost);
    Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
    const std::string zip = std::string("PK\x03\x04", 4) + std::string(100000, 'z');
    writeQueued("UploadQueue.1767000000.zip", zip);
    writeQueued("UploadQueue.1767000001", "being written");
    uploadPass();
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(zips(), (std::vector<wxString>{m_folder_ + "/UploadQueue.1767000001"})) << "only the .zip is sent";
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    EXPECT_EQ(r.rfind("POST /api/private/handHistoryUpload HTTP/1.1\r\n", 0), 0u) << r.substr(0, 300);
    const size_t referer = r.find("\r\nReferer: Velvane Application\r\n");
    const size_t agent = r.find("\r\nUser-Agent: Mozilla/5.0 (Windows NT 6.3; WOW64) AppleWebKit/537.36 (KHTML, like "
                                "Gecko) Chrome/34.0.1847.116 Safari/537.36\r\n");
    const size_t email = r.find("\r\nx-email: player@example.com\r\n");
    const size_t session = r.find("\r\nx-session: " + Md5::generateChecksum("pass word").ToStdString() + "\r\n");
    const size_t login = r.find("\r\nx-login-type: force\r\n");
    ASSERT_NE(login, std::string::npos) << r.substr(0, 600);
    EXPECT_LT(referer, agent);
    EXPECT_LT(agent, email);
    EXPECT_LT(email, session);
    EXPECT_LT(session, login);
    EXPECT_NE(r.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    EXPECT_NE(r.find("Content-Disposition: form-data; name=\"files[]\"; filename=\"UploadQueue.1767000000.zip\"\r\n"
                     "Content-Type: application/zip\r\nContent-Transfer-Encoding: binary\r\n\r\n" + zip),
              std::string::npos);
    EXPECT_EQ(m_prompts.load(), 0);
    for (const wxString& line : m_folder.logged("CloudImporter"))
        EXPECT_FALSE(line.Contains("pass word")) << line;
}

TEST_F(CloudImporterTest, FailedUploadsKeepTheFileAndSayWhy)
{
    const struct
    {
        int status;
        const char* body;
        const char* note;
    } cases[] = {
        {200, "{\"error\":true,\"message\":\"bad\"}", "Cloud Error: Cloud reported an error with the upload (0x01)"},
        {500, "<html>Internal error</html>", "Cloud Error: Cloud replied with: 500"},
        {401, "{\"message\":\"no\"}", "Cloud Error: Cloud replied with: 401"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.note);
        LoopbackServer service(
            [&](Connection& conn) {
                std::string request = conn.readUntil("\r\n\r\n");
                const size_t at = request.find("Content-Length: ");
                if (at != std::string::npos)
                    conn.readBytes(std::stoul(request.substr(at + 16)));
                conn.write(httpReply(c.status, c.body));
            },
            m_localhost);
        Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
        writeQueued("UploadQueue.5.zip", "zip bytes");
        m_notes.clear();
        uploadPass();
        stopUpload();
        EXPECT_EQ(notes(), (std::vector<wxString>{c.note}));
        EXPECT_EQ(zips(), (std::vector<wxString>{m_folder_ + "/UploadQueue.5.zip"}));
    }
    // Nobody listens.
    const unsigned port = closedPort();
    Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", port));
    m_notes.clear();
    uploadPass();
    stopUpload();
    EXPECT_EQ(notes(), (std::vector<wxString>{wxString::Format("Cloud Error: Unable to connect to server: https://localhost:%u", port)}));
    EXPECT_EQ(zips().size(), 1u);
}

TEST_F(CloudImporterTest, AStopDuringTheBodyKeepsTheFile)
{
    std::atomic<bool> stopped{false};
    LoopbackServer service(
        [&](Connection& conn) {
            conn.readUntil("\r\n\r\n");
            // Past the first 64 KiB piece of the body the task is stopped; nothing more
            // is read.
            conn.readBytes(70000);
            CloudImporter::inst().uploadThread->stop();
            stopped = true;
            while (CloudImporter::inst().uploadThread->getState() != ThreadInterface::Finished)
                usleep(1000);
        },
        m_localhost);
    Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
    std::string big(8 * 1024 * 1024, 'b');
    writeQueued("UploadQueue.9.zip", big);
    SmartPointer<CloudUploadThread> task(new CloudUploadThread());
    CloudImporter::inst().uploadThread = task;
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
    task->wait();
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(notes(), (std::vector<wxString>{"Cloud Error: Transfer interrupted (0x02)"}));
    EXPECT_EQ(zips().size(), 1u);
}

TEST_F(CloudImporterTest, WithoutAStoredPasswordThePromptIsAskedOnce)
{
    ImportOptions::cloudPassword("");
    std::mutex lock;
    std::vector<std::string> sessions;
    LoopbackServer service(
        [&](Connection& conn) {
            std::string request = conn.readUntil("\r\n\r\n");
            const size_t at = request.find("Content-Length: ");
            if (at != std::string::npos)
                conn.readBytes(std::stoul(request.substr(at + 16)));
            const size_t s = request.find("x-session: ");
            {
                std::lock_guard<std::mutex> g(lock);
                sessions.push_back(request.substr(s + 11, 32));
            }
            conn.write(httpReply(200, "{}"));
        },
        m_localhost);
    Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
    writeQueued("UploadQueue.1.zip", "one");
    writeQueued("UploadQueue.2.zip", "two");
    uploadPass();
    EXPECT_EQ(m_prompts.load(), 1);
    EXPECT_EQ(m_promptUser, "player@example.com");
    const std::string typed = Md5::generateChecksum("typed secret").ToStdString();
    EXPECT_EQ(sessions, (std::vector<std::string>{typed, typed}));
    EXPECT_TRUE(zips().empty());
    stopUpload();

    // An empty answer: no login, the file stays.
    m_typed.clear();
    writeQueued("UploadQueue.3.zip", "three");
    uploadPass();
    EXPECT_EQ(notes(), (std::vector<wxString>{"VN Cloud Error: Unable to login."}));
    EXPECT_EQ(zips().size(), 1u);
    EXPECT_EQ(sessions.size(), 2u);
}

TEST_F(CloudImporterTest, CredentialTestNeedsTheExactSuccessObject)
{
    const struct
    {
        int status;
        const char* body;
        bool ok;
    } cases[] = {
        {200, "{\"success\":true}", true},
        {200, "{\"success\": true}", false},
        {200, "{\"success\":false}", false},
        {500, "{\"success\":true}", false},
    };
    for (const auto& c : cases)
    {
        std::string seen;
        std::string footer;
        LoopbackServer service(
            [&](Connection& conn) {
                seen = conn.readUntil("\r\n\r\n");
                // The closing text of a multipart body with no boundary follows the head.
                footer = conn.readBytes(8);
                conn.write(httpReply(c.status, c.body));
            },
            m_localhost);
        Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
        EXPECT_EQ(CloudImporter::verifyUserPass("me@example.com", "pw"), c.ok) << c.body;
        EXPECT_EQ(seen.rfind("GET /api/private/testCredentials HTTP/1.1\r\n", 0), 0u) << seen;
        EXPECT_NE(seen.find("x-email: me@example.com\r\n"), std::string::npos);
        EXPECT_EQ(footer, "\r\n----\r\n");
    }
    Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", closedPort()));
    EXPECT_FALSE(CloudImporter::verifyUserPass("me@example.com", "pw"));
}
