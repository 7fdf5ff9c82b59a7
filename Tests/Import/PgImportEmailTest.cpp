// Import from e-mail: messages of a POP3 mailbox that the test serves on loopback (over
// STLS, with a certificate of the test's own authority), imported section by section into
// the test server's database.

#include <algorithm>

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/Settings/ImportOptions.h"
#include "Import/ImportManualTestSupport.h"
#include "Net/FakePop3.h"
#include "Net/MailBox.h"
#include "Net/NetOptions.h"

using namespace ImportManualTests;
using namespace NetTest;

namespace
{
std::string crlf(std::string text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

std::string base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
        if (out.size() % 78 == 76)
            out += "\r\n";
    }
    if (i + 1 == bytes.size())
    {
        const unsigned v = (unsigned char)bytes[i] << 16;
        out += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
    }
    else if (i + 2 == bytes.size())
    {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
    }
    return out;
}

// Quoted-printable of plain ASCII text: "=" escaped, soft breaks before 76 characters.
std::string quotedPrintable(const std::string& text)
{
    std::string out;
    size_t column = 0;
    for (char c : text)
    {
        if (c == '\n')
        {
            out += "\r\n";
            column = 0;
            continue;
        }
        const std::string piece = c == '=' ? "=3D" : std::string(1, c);
        if (column + piece.size() > 73)
        {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

std::string header(const std::string& subject, const std::string& contentType)
{
    return "Return-Path: <tables@example.com>\r\nFrom: tables@example.com\r\nTo: me@example.com\r\nSubject: " + subject +
           "\r\nMIME-Version: 1.0\r\nContent-Type: " + contentType + "\r\n\r\n";
}
} // namespace

class PgImportEmailTest : public ManualImportFixture
{
protected:
    void SetUp() override
    {
        ManualImportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const wxString ca = m_folder.file("ca.pem");
        ASSERT_TRUE(m_authority.writeCertificate(ca));
        NetOptions::caFile(ca);
        m_tls = LoopbackServer::serverContext(m_authority.issue("localhost"));
        m_pop.capabilities = {"STLS", "USER"};
        m_server = std::make_unique<LoopbackServer>([this](NetTest::Connection& c) { m_pop.serve(c, m_tls); });
        // Section files go to the system's temporary folder: here, one of the test's own.
        m_temp = m_folder.file("tmp");
        ASSERT_TRUE(wxFileName::Mkdir(m_temp, 0700, wxPATH_MKDIR_FULL));
        wxGetEnv("TMPDIR", &m_previousTemp);
        wxSetEnv("TMPDIR", m_temp);
    }
    void TearDown() override
    {
        ManualImportFixture::TearDown();
        if (!m_temp.IsEmpty())
        {
            if (m_previousTemp.IsEmpty())
                wxUnsetEnv("TMPDIR");
            else
                wxSetEnv("TMPDIR", m_previousTemp);
        }
        m_server.reset();
        if (m_tls)
            SSL_CTX_free(m_tls);
    }

    SmartPointer<MailBox> connect()
    {
        SmartPointer<MailBox> box(new MailBox());
        wxString error;
        EXPECT_TRUE(box->connect("localhost", static_cast<int>(m_server->port()), "mrose", "tanstaaf", false, error))
            << error;
        EXPECT_TRUE(box->refresh(error)) << error;
        return box;
    }
    // Imports the messages (0-based numbers) and waits for the run's end.
    void importMessages(const std::vector<int>& numbers, bool remove)
    {
        Array<int> list;
        for (int n : numbers)
            list.add(n);
        ASSERT_EQ(ImportManual::m_inst.startImportingEmails(connect(), list, remove), wxOK);
        ASSERT_TRUE(waitIdle());
    }
    std::vector<std::string> deleted()
    {
        std::vector<std::string> out;
        for (const std::string& c : m_pop.seen())
            if (c.find("DELE ") != std::string::npos)
                out.push_back(c.substr(c.find("DELE ")));
        return out;
    }
    int storedHands() { return ImportWriterFixture::count("cash_hand_summary") + ImportWriterFixture::count("tourney_hand_summary"); }
    int count(ImportManual::StatusEvent::Kind kind, const std::string& prefix)
    {
        int n = 0;
        for (const std::string& m : m_recorder->messages(kind))
            n += m.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    TestAuthority m_authority;
    wxString m_temp;
    wxString m_previousTemp;
    SSL_CTX* m_tls = nullptr;
    FakePop3 m_pop;
    std::unique_ptr<LoopbackServer> m_server;
};

// Hands as message text, as a Base64 attachment and as quoted-printable text are stored;
// the HTML part and a message without a usable boundary are passed over; only the chosen
// messages that were imported are deleted on the server.
TEST_F(PgImportEmailTest, SectionsOfEveryEncodingAreImportedAndOnlyImportedMessagesDeleted)
{
    const std::string hands = starsTourneyHand(880001, "5550001", "$1.00+$0.10 USD") +
                              starsTourneyHand(880002, "5550001", "$1.00+$0.10 USD", "12:06:00");
    const std::string attached = starsTourneyHand(880003, "5550001", "$1.00+$0.10 USD", "12:07:00");
    const std::string quoted = starsTourneyHand(880004, "5550001", "$1.00+$0.10 USD", "12:08:00");

    m_pop.messages.push_back(header("Plain hands", "text/plain; charset=us-ascii") + crlf(hands) + "\r\n");
    m_pop.messages.push_back(header("Attached hands", "multipart/mixed; boundary=\"XyZ\"") +
                             "--XyZ\r\nContent-Type: text/html\r\n\r\n<html><body>Your hands</body></html>\r\n"
                             "--XyZ\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n"
                             "Content-Disposition: attachment; filename=\"hands.txt\"\r\n\r\n" +
                             base64(attached) +
                             "\r\n--XyZ\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                             quotedPrintable(quoted) + "\r\n--XyZ--\r\n");
    m_pop.messages.push_back(header("Broken", "multipart/mixed") + "no boundary here\r\n");

    // Message 3 is not on the server: it cannot be downloaded and is not deleted.
    importMessages({0, 1, 2, 3}, true);

    EXPECT_EQ(4, storedHands());
    EXPECT_EQ(1, count(ImportManual::StatusEvent::INFO, "Importing files from email..."));
    EXPECT_EQ(4, count(ImportManual::StatusEvent::INFO, "Downloading email: "));
    EXPECT_EQ(2, count(ImportManual::StatusEvent::INFO, "Importing email: "));
    EXPECT_EQ(0, count(ImportManual::StatusEvent::INFO, "Import file: "));
    EXPECT_EQ(3, count(ImportManual::StatusEvent::WHISPER, "\t\t+ Complete ("));
    EXPECT_EQ(1, count(ImportManual::StatusEvent::ERROR_LINE, "Email specifies multipart but does not contain"));
    EXPECT_EQ(1, count(ImportManual::StatusEvent::ERROR_LINE, "Unable to download email message. Reason: "));
    EXPECT_EQ("Import complete. 4 hands in 1 file were imported. (0 errors, 0 duplicates)", m_recorder->summary());
    EXPECT_EQ((std::vector<std::string>{"DELE 1", "DELE 2"}), deleted());

    // Every section file was a temporary file of the run's own.
    wxArrayString left;
    ASSERT_EQ(m_temp, wxFileName::GetTempDir());
    wxDir::GetAllFiles(m_temp, &left, "VN3EMAIL*", wxDIR_FILES);
    EXPECT_EQ(0u, left.size());
}

// Backups are written only while processed files are moved and their folder exists; without
// deletion nothing is removed on the server.
TEST_F(PgImportEmailTest, BackupsFollowTheProcessedFilesOption)
{
    const std::string hand = starsTourneyHand(880011, "5550002", "$1.00+$0.10 USD");
    m_pop.messages.push_back(header("One", "text/plain") + crlf(hand));
    m_pop.messages.push_back(header("Two", "text/plain") +
                             crlf(starsTourneyHand(880012, "5550002", "$1.00+$0.10 USD", "12:06:00")));

    const wxString processed = m_folder.file("Processed");
    ASSERT_TRUE(wxFileName::Mkdir(processed, 0700, wxPATH_MKDIR_FULL));
    ImportOptions::moveProcessedFilesDirectory(processed);

    struct Case
    {
        bool move;
        size_t messageBackups;
        size_t sectionBackups;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 2, 2}})
    {
        SCOPED_TRACE(c.move ? "moving processed files" : "not moving processed files");
        ImportOptions::moveProcessedFiles(c.move);
        importMessages({0, 1}, false);
        wxArrayString messages, sections;
        wxDir::GetAllFiles(processed, &messages, "EmailBackup_*.eml", wxDIR_FILES);
        wxDir::GetAllFiles(processed, &sections, "EmailBackupSection1_*.dat", wxDIR_FILES);
        EXPECT_EQ(c.messageBackups, messages.size());
        EXPECT_EQ(c.sectionBackups, sections.size());
        // Two messages within one second still get two names: the queue's count ends them.
        if (messages.size() == 2)
        {
            EXPECT_NE(messages[0].Right(7), messages[1].Right(7));
        }
    }
    EXPECT_EQ(2, storedHands());
    EXPECT_TRUE(deleted().empty());
}

// The next message is fetched while the one before it is imported, yet each message keeps
// its turn: its download line follows the previous message's file line, a message that
// cannot be downloaded is reported in its place, and each message is deleted on the server
// once its own sections are done, after it was retrieved.
TEST_F(PgImportEmailTest, MessagesKeepTheirTurnInTheLogAndOnTheServer)
{
    const char* const subjects[] = {"One", "Two", "Three", "Four"};
    for (int m = 0; m < 4; ++m)
    {
        std::string hands;
        for (int h = 0; h <= m % 2; ++h)
            hands += starsTourneyHand(881000 + m * 10 + h, "5550003", "$1.00+$0.10 USD",
                                      "12:0" + std::to_string(m * 2 + h) + ":00");
        m_pop.messages.push_back(header(subjects[m], "text/plain") + crlf(hands));
    }

    // Message 7 is not on the server: it fails in its turn and the run goes on.
    importMessages({0, 1, 7, 2, 3}, true);

    std::vector<std::string> road;
    for (const ImportManual::StatusEvent& e : m_recorder->events())
    {
        const std::string text = e.message.utf8_string();
        for (const char* prefix : {"Downloading email: ", "Importing email: ", "\t\t+ Complete (",
                                   "Unable to download email message. Reason: "})
        {
            if (text.rfind(prefix, 0) == 0)
                road.push_back(prefix == std::string("\t\t+ Complete (") ? std::string("complete") : text);
        }
    }
    const std::vector<std::string> expected = {
        "Downloading email: One",   "Importing email: One",   "complete",
        "Downloading email: Two",   "Importing email: Two",   "complete",
        "Downloading email: ",      "Unable to download email message. Reason: Message index out of bounds",
        "Downloading email: Three", "Importing email: Three", "complete",
        "Downloading email: Four",  "Importing email: Four",  "complete"};
    EXPECT_EQ(expected, road);
    EXPECT_EQ(6, storedHands());
    EXPECT_EQ("Import complete. 6 hands in 1 file were imported. (0 errors, 0 duplicates)", m_recorder->summary());

    EXPECT_EQ((std::vector<std::string>{"DELE 1", "DELE 2", "DELE 3", "DELE 4"}), deleted());
    const std::vector<std::string> commands = m_pop.seen();
    for (int n = 1; n <= 4; ++n)
    {
        SCOPED_TRACE("message " + std::to_string(n));
        const auto retrieved = std::find(commands.begin(), commands.end(), "tls RETR " + std::to_string(n));
        const auto removed = std::find(commands.begin(), commands.end(), "tls DELE " + std::to_string(n));
        ASSERT_NE(commands.end(), retrieved);
        ASSERT_NE(commands.end(), removed);
        EXPECT_LT(retrieved - commands.begin(), removed - commands.begin());
    }
}

// A run stopped while the next message may still be on its way ends without importing or
// deleting anything more, and the same messages import whole afterwards.
TEST_F(PgImportEmailTest, StopWhileTheNextMessageIsFetched)
{
    for (int m = 0; m < 3; ++m)
        m_pop.messages.push_back(header("Batch " + std::to_string(m), "text/plain") +
                                 crlf(starsTourneyHand(882000 + m, "5550004", "$1.00+$0.10 USD",
                                                       "12:0" + std::to_string(m) + ":00")));

    // The stop comes as the first message's section is handed on: its download is done and
    // the second message's has begun.
    ImportManual::StatusHook recorder;
    recorder = ImportManual::setStatusHook([&recorder](const ImportManual::StatusEvent& e) {
        recorder(e);
        if (e.message == "Importing email: Batch 0")
            ImportManual::m_inst.stopImport();
    });
    importMessages({0, 1, 2}, true);
    ImportManual::setStatusHook(recorder);

    EXPECT_EQ(0, storedHands());
    EXPECT_EQ(0, count(ImportManual::StatusEvent::INFO, "Downloading email: Batch 1"));
    EXPECT_EQ(0u, m_recorder->summary().rfind("Import interrupted.", 0)) << m_recorder->summary();
    EXPECT_TRUE(deleted().empty());

    importMessages({0, 1, 2}, true);
    EXPECT_EQ(3, storedHands());
    EXPECT_EQ((std::vector<std::string>{"DELE 1", "DELE 2", "DELE 3"}), deleted());
}
