// The dialog that chooses the messages of a mailbox to import: headers fetched one message
// per timer event from a POP3 server of the test (over STLS with the test's authority),
// rows only for messages with a sender or subject and a date, marking, the chosen numbers.
#include <optional>

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "Core/CoreHooks.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/wdImportEmail.h"
#include "Net/FakePop3.h"
#include "Net/MailBox.h"
#include "Net/NetOptions.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

using namespace NetTest;

namespace
{
// An empty sender or subject leaves its header line out altogether instead of sending an empty
// one, which is how a test makes a message the dialog has to pass over. The Date line is written
// in every case, and its double line break ends the headers. The body is one line of bodySize
// letters, so the size of a message is set by that argument.
std::string message(const std::string& from, const std::string& subject, const std::string& date, size_t bodySize)
{
    std::string text;
    if (!from.empty())
        text += "From: " + from + "\r\n";
    if (!subject.empty())
        text += "Subject: " + subject + "\r\n";
    text += "Date: " + date + "\r\n\r\n";
    return text + std::string(bodySize, 'x') + "\r\n";
}

// Finds the label by its text among the dialog's direct children. The prefix "Download" matches
// both the running text ("Downloading ...") and the final one ("Downloaded ..."). While the label
// holds something else the result is null, which callers have to allow for.
wxStaticText* statusText(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
    {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text && text->GetLabel().StartsWith("Download"))
            return text;
    }
    return nullptr;
}
} // namespace

class GuiImportEmailTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        // The user folder comes first because the authority's certificate is written into it.
        m_user.emplace();
        ASSERT_TRUE(m_authority.writeCertificate(m_user->path() + "/ca.pem"));
        NetOptions::caFile(m_user->path() + "/ca.pem");
        // The certificate is issued for "localhost", the same name connect() passes to the
        // mailbox, so the name check of the TLS handshake can succeed.
        m_tls = LoopbackServer::serverContext(m_authority.issue("localhost"));
        m_pop.capabilities = {"STLS", "USER"};
        // Boxes are recorded as "caption: message" and answered with OK, so no modal box holds up
        // a test.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + ": " + request.message);
            return wxOK;
        });
    }
    void TearDown() override
    {
        CoreHooks::setMessageDialog(m_previousDialog);
        // The client goes before its server, and the server before the TLS context, because the
        // server's handler uses m_tls. The user folder goes last, as the certificate file lies in
        // it.
        m_box.reset();
        m_server.reset();
        if (m_tls)
            SSL_CTX_free(m_tls);
        m_user.reset();
    }

    // Connects a mailbox to the server, which serves the messages given so far.
    void connect()
    {
        // The handler refers to m_pop itself, not to a copy, so a test fills in the messages and
        // the stat reply before it calls connect().
        m_server = std::make_unique<LoopbackServer>([this](NetTest::Connection& c) { m_pop.serve(c, m_tls); });
        m_box = std::make_unique<MailBox>();
        wxString error;
        ASSERT_TRUE(m_box->connect("localhost", static_cast<int>(m_server->port()), "mrose", "tanstaaf", false, error))
            << error;
    }
    // A missing label counts as not finished, so pumpUntil can poll this from the moment the
    // dialog is shown.
    static bool downloaded(wdImportEmail& dialog)
    {
        wxStaticText* status = statusText(&dialog);
        return status && status->GetLabel().StartsWith("Downloaded");
    }
    static wxButton* button(wdImportEmail& dialog, int id) { return dynamic_cast<wxButton*>(dialog.FindWindow(id)); }

    std::optional<TestSupport::LoggedUserFolder> m_user;
    TestAuthority m_authority;
    SSL_CTX* m_tls = nullptr;
    FakePop3 m_pop;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<MailBox> m_box;
    std::vector<wxString> m_boxes;
    CoreHooks::MessageDialogFn m_previousDialog;
};

TEST_F(GuiImportEmailTest, ListsMessagesWithASenderOrSubjectAndADateAndHandsBackTheMarkedOnes)
{
    // Positions 0 and 3 qualify for a row. Row numbers and message numbers therefore part: row 1
    // is message 3, and the checks below depend on that difference.
    m_pop.messages = {
        message("tables@example.com", "Hands of Monday", "Mon, 15 Jan 2024 12:05:00 +0000", 1536),
        message("", "", "Mon, 15 Jan 2024 12:06:00 +0000", 10),           // no sender nor subject
        message("tables@example.com", "Broken date", "yesterday at noon", 10), // no date
        message("", "Only a subject", "Tue, 16 Jan 2024 08:00:00 +0000", 10),
    };
    // This reply is fixed text and is not worked out from the list above, so its count has to be
    // changed together with the messages.
    m_pop.stat = "+OK 4 1600";
    connect();

    wdImportEmail dialog(nullptr, m_box.get());
    dialog.Show();
    // Nothing can be imported or marked while headers are still fetched.
    EXPECT_FALSE(button(dialog, wxID_OK)->IsEnabled());
    EXPECT_FALSE(button(dialog, wdImportEmail::ID_MARK_ALL)->IsEnabled());
    ASSERT_TRUE(pumpUntil([&] { return downloaded(dialog); }));

    // All four messages count as downloaded, although two of them get no row.
    EXPECT_EQ("Downloaded 4 of 4. All messages have been downloaded.", statusText(&dialog)->GetLabel());
    EXPECT_TRUE(button(dialog, wxID_OK)->IsEnabled());
    vnReportCtrl* list = dialog.messageList();
    ASSERT_EQ(2, list->getRowCount());
    // Column 0 holds the message's position in the mailbox, counted from 0, as text. The second
    // row shows "3" there, not "1".
    EXPECT_EQ("0", list->getDataIndex(0, 0));
    EXPECT_EQ("tables@example.com", list->getDataIndex(0, 1));
    EXPECT_EQ("tables@example.com", list->getTooltipIndex(0, 1));
    EXPECT_EQ("Hands of Monday", list->getDataIndex(0, 2));
    EXPECT_FALSE(list->getDataIndex(0, 3).IsEmpty());
    EXPECT_TRUE(list->getDataIndex(0, 4).EndsWith("KB")) << list->getDataIndex(0, 4);
    EXPECT_EQ("3", list->getDataIndex(1, 0));
    EXPECT_EQ("Only a subject", list->getDataIndex(1, 2));

    EXPECT_TRUE(dialog.getMessages().isEmpty());
    // A double click marks row 1, and getMessages() answers with that row's message number, 3, not
    // with the row index.
    list->simMouseDoubleClick(1);
    ASSERT_EQ(1, dialog.getMessages().getCount());
    EXPECT_EQ(3, dialog.getMessages()[0]);

    // The handlers are called directly, and the one event object serves both marking and
    // unmarking.
    wxCommandEvent click(wxEVT_BUTTON, wdImportEmail::ID_MARK_ALL);
    dialog.btnMarkAll(click);
    ASSERT_EQ(2, dialog.getMessages().getCount());
    EXPECT_EQ(0, dialog.getMessages()[0]);
    EXPECT_EQ(3, dialog.getMessages()[1]);
    dialog.btnUnmarkAll(click);
    EXPECT_TRUE(dialog.getMessages().isEmpty());
    // Unmarking again with nothing marked has to leave the selection empty, not turn the marks
    // back on.
    dialog.btnUnmarkAll(click);
    EXPECT_TRUE(dialog.getMessages().isEmpty());

    EXPECT_FALSE(dialog.removeMessages());
    // Ticking every check box among the children reaches the removal option without knowing its
    // id.
    for (wxWindow* child : dialog.GetChildren())
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            box->SetValue(true);
    EXPECT_TRUE(dialog.removeMessages());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(GuiImportEmailTest, AnEmptyMailboxIsDownloadedAtOnce)
{
    m_pop.stat = "+OK 0 0";
    connect();
    wdImportEmail dialog(nullptr, m_box.get());
    dialog.Show();
    ASSERT_TRUE(pumpUntil([&] { return downloaded(dialog); }));
    EXPECT_EQ("Downloaded 0 of 0. All messages have been downloaded.", statusText(&dialog)->GetLabel());
    EXPECT_TRUE(button(dialog, wxID_OK)->IsEnabled());
    EXPECT_EQ(0, dialog.messageList()->getRowCount());
}

TEST_F(GuiImportEmailTest, AFailedListingSaysWhyAndStartsNothing)
{
    connect();
    // The connection is cut after it was made, so the dialog gets a mailbox object whose listing
    // fails.
    m_box->disconnect();
    wdImportEmail dialog(nullptr, m_box.get());
    dialog.Show();
    pumpEvents(100);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_TRUE(m_boxes[0].StartsWith("Unable to Refresh: ")) << m_boxes[0];
    // statusText() sees only labels that begin with "Download". Null here means that no progress
    // text was set, and the expression then yields the blank that is expected; any progress text
    // fails the check.
    EXPECT_EQ(" ", statusText(&dialog) ? statusText(&dialog)->GetLabel() : wxString(" "));
    EXPECT_TRUE(button(dialog, wxID_OK)->IsEnabled());
    EXPECT_TRUE(dialog.getMessages().isEmpty());
}

TEST_F(GuiImportEmailTest, ClosingWhileDownloadingStopsTheFetching)
{
    // With 200 messages the fetching is still far from done after two steps, so rows would keep
    // arriving if the dialog did not stop it.
    for (int i = 0; i < 200; ++i)
        m_pop.messages.push_back(message("tables@example.com", "Hands " + std::to_string(i), "Mon, 15 Jan 2024 12:05:00 +0000", 10));
    m_pop.stat = "+OK 200 10000";
    connect();
    // Made on the heap because Destroy() ends it below; the pumping after that lets the pending
    // deletion happen.
    auto* dialog = new wdImportEmail(nullptr, m_box.get());
    dialog->Show();
    // Two steps of the fetching, then the dialog ends: no further message is fetched.
    wxTimer timer;
    // The handler is called by hand so that exactly two steps run, with no events handled between
    // them. The timer exists only because the event needs one.
    wxTimerEvent tick(timer);
    dialog->tmrUpdate(tick);
    dialog->tmrUpdate(tick);
    dialog->postProcess();
    pumpEvents(200);
    // Two steps give two rows, while the label still reads 1 of 200. Both are unchanged after 200
    // ms of events, which shows that no timer event fetched a third message.
    EXPECT_EQ(2, dialog->messageList()->getRowCount());
    EXPECT_EQ("Downloading 1 of 200.  Please wait until all messages have been downloaded.",
              statusText(dialog)->GetLabel());
    dialog->Destroy();
    pumpEvents(20);
}
