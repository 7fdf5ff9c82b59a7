// Real hands of two sites through "Get Hands From Disk" with cloud syncing on: one upload
// file with an entry per site in first-seen order, sent to a loopback HTTPS fake of the
// cloud service and deleted once accepted.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Net/Cloud/CloudImporter.h"
#include "Net/LoopbackServer.h"
#include "Net/NetOptions.h"
#include "PgImportPageFixture.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteCorpusImport.h"

using namespace ImportPageDriver;

class PgGuiCloudUpload : public PgGuiImportPage
{
protected:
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
        CloudImporter::hooks() = CloudImporter::defaultHooks();
        PgGuiImportPage::TearDown();
    }
};

TEST_F(PgGuiCloudUpload, ImportedCorpusHandsReachTheAccountInOneZipPerWrite)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    NetTest::TestAuthority authority;
    const wxString ca = m_files.file("ca.pem");
    ASSERT_TRUE(authority.writeCertificate(ca));
    NetOptions::caFile(ca);
    SSL_CTX* tls = NetTest::LoopbackServer::serverContext(authority.issue("localhost"));
    std::mutex lock;
    std::vector<std::string> requests;
    {
        NetTest::LoopbackServer service(
            [&](NetTest::Connection& c) {
                std::string request = c.readUntil("\r\n\r\n");
                const size_t at = request.find("Content-Length: ");
                if (at != std::string::npos)
                    request += c.readBytes(std::stoul(request.substr(at + 16)));
                {
                    std::lock_guard<std::mutex> g(lock);
                    requests.push_back(request);
                }
                const std::string body = "{\"success\":true}";
                c.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
            },
            tls);
        Options::setString("Import", "Cloud:UploadOrigin", wxString::Format("https://localhost:%u", service.port()));
        ImportOptions::cloudUserName("player@example.com");
        ImportOptions::cloudPassword("secret pw");
        // The upload task holds in its pauses until the test lets the next pass run.
        std::atomic<int> passes{0};
        std::atomic<int> allowed{0};
        CloudImporter::hooks().wait = [&](ThreadInterface& task, int sliceMs, int count) {
            if (!dynamic_cast<CloudUploadThread*>(&task))
                return task.sleep(sliceMs, count);
            const int mine = ++passes;
            while (allowed.load() < mine)
                if (!task.sleep(10, 1))
                    return false;
            return true;
        };
        Options::setBoolean("Import", "Cloud:SyncHands", true, wxString());
        CloudImporter::startup(); // as the program start does
        ASSERT_FALSE(CloudImporter::inst().uploadThread.isNull());

        struct Source
        {
            int siteId;
            const char* file;
            const char* header;
        };
        const Source sources[] = {
            {PokerStarsHandHistory::SITE_ID, "fpdb/tour/Stars/Flop/NLHE-FPP-MTT-1r-201005.AllinLotsRebuy.txt",
             "PokerStars Game #"},
            {PartyInterface::SITE_ID, "fpdb/cash/PartyPoker/Flop/NLHE-6max-USD-0.02-0.04-201303.extra.spaces.txt",
             "***** Hand History for Game"},
        };
        std::vector<int> counts;
        files.clear();
        for (const Source& s : sources)
        {
            const std::string bytes = TestSupport::readFile(TestSupport::corpusDir() + "/" + s.file);
            ASSERT_FALSE(bytes.empty()) << s.file;
            counts.push_back(SiteCorpusImport::countHands(SiteCorpusImport::decodeFile(bytes), {s.header}));
            files.push_back(write(wxString::Format("site%d.txt", s.siteId), bytes));
        }
        click(page->getDiskButton());
        ASSERT_TRUE(idleAgain());

        // The import task writes what it holds when it stops (at the latest).
        ASSERT_FALSE(CloudImporter::inst().importThread.isNull());
        CloudImporter::inst().importThread->stop();
        CloudImporter::inst().importThread->wait();
        const wxString folder = Options::getUserDirectory() + "/Cloud/Hands";
        Array<wxString> zips = wxDirFiles(folder, "*.zip");
        ASSERT_GE(zips.getCount(), 1);
        // Every hand of each site, each followed by two line feeds, the sites in the
        // order they came.
        std::map<int, std::string> bySite;
        std::vector<int> order;
        for (int i = 0; i < zips.getCount(); ++i)
        {
            wxFFileInputStream file(zips[i]);
            wxZipInputStream zip(file, wxConvUTF8);
            while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
            {
                const int site = wxAtoi(entry->GetName().AfterFirst('.').BeforeFirst('.'));
                EXPECT_TRUE(entry->GetName().EndsWith(".UploadQueue.dat")) << entry->GetName();
                if (bySite.find(site) == bySite.end())
                    order.push_back(site);
                std::string data;
                char buf[65536];
                while (zip.Read(buf, sizeof buf).LastRead() > 0)
                    data.append(buf, zip.LastRead());
                bySite[site] += data;
            }
        }
        EXPECT_EQ(order, (std::vector<int>{sources[0].siteId, sources[1].siteId}));
        for (size_t i = 0; i < 2; ++i)
        {
            const std::string& text = bySite[sources[i].siteId];
            size_t hands = 0;
            for (size_t at = text.find(sources[i].header); at != std::string::npos;
                 at = text.find(sources[i].header, at + 1))
                ++hands;
            EXPECT_EQ(static_cast<int>(hands), counts[i]) << sources[i].file;
            EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
            EXPECT_EQ(text.find("\\n"), std::string::npos) << "escaped line ends become line feeds";
        }

        // The next pass of the upload task sends the files and deletes them.
        allowed = 1;
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return wxDirFiles(folder, "*.zip").getCount() == 0; }, 30000));
        std::lock_guard<std::mutex> g(lock);
        ASSERT_EQ(static_cast<int>(requests.size()), zips.getCount());
        const std::string& r = requests[0];
        EXPECT_EQ(r.rfind("POST /api/private/handHistoryUpload HTTP/1.1\r\n", 0), 0u);
        EXPECT_NE(r.find("x-email: player@example.com\r\nx-session: " + Md5::generateChecksum("secret pw").ToStdString() +
                         "\r\nx-login-type: force\r\n"),
                  std::string::npos)
            << r.substr(0, 600);
        EXPECT_NE(r.find("Content-Type: application/zip\r\nContent-Transfer-Encoding: binary\r\n"), std::string::npos);
    }
    SSL_CTX_free(tls);
}
