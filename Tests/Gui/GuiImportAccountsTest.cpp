// The accounts page of the import configuration dialog: the mailbox fields read from and
// stored to the settings (the password only in its protected form), the provider fill-in,
// the port that follows the SSL switch, and the mailbox test against a POP3 server of the
// test (over STLS with the test's own authority).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <wx/app.h>
#include <wx/checkbox.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Import/wpImport.h"
#include "Net/FakePop3.h"
#include "Net/NetOptions.h"
#include "Sites/ProgramSites.h"

using namespace NetTest;

// The pieces a mailbox test needs are set up before the frame exists: settings, certificate
// authority, server and hooks. A test then passes run() a function that works on the open dialog.
// The message box and password prompt are replaced by lambdas that record into the fixture, so
// nothing waits for a user.
class GuiImportAccounts : public ControlFrameFixture
{
protected:
    GuiImportAccounts()
        : ControlFrameFixture({.title = "import accounts", .at = {30, 30}, .size = {300, 200}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        m_files.emplace();
        ImportOptions::moveProcessedFilesDirectory(m_files->path());
        // A user who turned TLS off; the SSL box and the port start from the setting.
        ImportOptions::emailPopUseSSL(false);
        ASSERT_TRUE(m_authority.writeCertificate(m_files->path() + "/ca.pem"));
        NetOptions::caFile(m_files->path() + "/ca.pem");
        // The certificate is issued for "localhost", the same name that fillAccount() types as the
        // server, and its issuer is the authority just written to the CA file. Both must agree for
        // the client to accept the connection.
        m_tls = LoopbackServer::serverContext(m_authority.issue("localhost"));
        m_pop.capabilities = {"STLS", "USER"};
        // The callback uses m_pop and m_tls, so both are ready before the server starts and must
        // stay valid until it has stopped.
        m_server = std::make_unique<LoopbackServer>([this](NetTest::Connection& c) { m_pop.serve(c, m_tls); });
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + ": " + request.message);
            return wxOK;
        });
        wpImport::Hooks hooks;
        // Returns whatever the test put in m_typedPassword. Left empty, it acts as a prompt that
        // was cancelled.
        hooks.askPassword = [this](wxWindow*, const wxString& message, const wxString&) {
            m_prompts.push_back(message);
            return m_typedPassword;
        };
        m_previousHooks = wpImport::setHooks(hooks);
    }
    void TearDown() override
    {
        wpImport::setHooks(m_previousHooks);
        CoreHooks::setMessageDialog(m_previousDialog);
        // The server goes first, because its callback still uses the TLS context freed on the next
        // lines.
        m_server.reset();
        if (m_tls)
            SSL_CTX_free(m_tls);
        ControlFrameFixture::TearDown();
    }

    // CallAfter queues act, which runs once the event loop inside ShowModal() is going. The
    // references stay valid because ShowModal() does not return before the dialog ends, so act has
    // to end it itself.
    int run(const std::function<void(wdImportConfig&)>& act)
    {
        wdImportConfig dialog(m_frame);
        dialog.selectEmail();
        wxTheApp->CallAfter([&] { act(dialog); });
        return dialog.ShowModal();
    }
    static void typeInto(vnTextCtrl* field, const wxString& text) { field->SetValue(text); }
    static void tick(wdImportConfig& dialog, bool value)
    {
        // SetValue() on a check box sends no event, so the click is completed by hand with an
        // event carrying the new state. That event is what makes the port follow the switch.
        dialog.chkPopSSL->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, wdImportConfig::ID_SSL);
        event.SetEventObject(dialog.chkPopSSL);
        event.SetInt(value ? 1 : 0);
        dialog.chkPopSSL->GetEventHandler()->ProcessEvent(event);
    }
    static void test(wdImportConfig& dialog)
    {
        wxCommandEvent event(wxEVT_BUTTON, wdImportConfig::ID_TEST_EMAIL);
        dialog.btnTestEmail(event);
    }
    void fillAccount(wdImportConfig& dialog, const wxString& password)
    {
        typeInto(dialog.txtPopServer, "localhost");
        typeInto(dialog.txtPopPort, wxString::Format("%u", m_server->port()));
        typeInto(dialog.txtPopUser, "mrose");
        typeInto(dialog.txtPopPassword, password);
        // Set without an event, unlike tick(), so the port typed above stays that of the test
        // server. Going through tick() would replace it with 110.
        dialog.chkPopSSL->SetValue(false);
    }

    std::optional<TestSupport::TempDir> m_files;
    TestAuthority m_authority;
    // A raw OpenSSL context owned by this fixture and freed in TearDown.
    SSL_CTX* m_tls = nullptr;
    FakePop3 m_pop;
    std::unique_ptr<LoopbackServer> m_server;
    std::vector<wxString> m_boxes;
    std::vector<wxString> m_prompts;
    wxString m_typedPassword;
    CoreHooks::MessageDialogFn m_previousDialog;
    wpImport::Hooks m_previousHooks;
};

TEST_F(GuiImportAccounts, FieldsStartFromTheSettingsAndOnlyOkStoresThem)
{
    run([&](wdImportConfig& dialog) {
        EXPECT_EQ("Accounts Configuration", dialog.buttonBar->getActivePageTitle());
        EXPECT_EQ("", dialog.txtPopServer->GetValue());
        // The plain POP3 port, because beforeFrame() turned the SSL setting off.
        EXPECT_EQ("110", dialog.txtPopPort->GetValue());
        EXPECT_EQ("", dialog.txtPopUser->GetValue());
        EXPECT_FALSE(dialog.chkPopSSL->GetValue());
        typeInto(dialog.txtPopServer, "mail.example.com");
        typeInto(dialog.txtPopUser, "me");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ("", ImportOptions::emailPopServer());

    run([&](wdImportConfig& dialog) {
        typeInto(dialog.txtPopServer, "mail.example.com");
        // Text that is not a number is stored as port 0, and the next dialog shows it as "0". The
        // SSL box is set below without an event, so it does not put 995 over this text.
        typeInto(dialog.txtPopPort, "not a port");
        typeInto(dialog.txtPopUser, "me");
        typeInto(dialog.txtPopPassword, "s3cret words");
        dialog.chkPopSSL->SetValue(true);
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ("mail.example.com", ImportOptions::emailPopServer());
    EXPECT_EQ(0, ImportOptions::emailPopPort());
    EXPECT_EQ("me", ImportOptions::emailPopUser());
    EXPECT_EQ("s3cret words", ImportOptions::emailPopPassword());
    EXPECT_TRUE(ImportOptions::emailPopUseSSL());
    // Kept only in the protected form.
    EXPECT_EQ(wxNOT_FOUND, Options::getString("Import", "Email:Pop:Password", wxString()).Find("s3cret"));

    run([&](wdImportConfig& dialog) {
        EXPECT_EQ("s3cret words", dialog.txtPopPassword->GetValue());
        EXPECT_EQ("0", dialog.txtPopPort->GetValue());
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(GuiImportAccounts, KnownProvidersFillTheServerAndTheSslSwitchSetsThePort)
{
    struct Case
    {
        const char* user;
        const char* server; // already in the field
        const char* serverAfter;
        const char* portAfter;
        bool sslAfter;
    };
    // The fill-in needs a known domain in lower case and an empty server field. The upper-case
    // address and the server typed beforehand both leave port 110 and SSL off.
    const Case cases[] = {
        {"player@gmail.com", "", "pop.gmail.com", "995", true},
        {"player@hotmail.com", "", "outlook.office365.com", "995", true},
        {"PLAYER@GMAIL.COM", "", "", "110", false},
        {"player@gmail.com", "mail.example.com", "mail.example.com", "110", false},
        {"player@example.com", "", "", "110", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.user);
        run([&](wdImportConfig& dialog) {
            // The server goes in before the user name, because it is the change of the user name
            // that triggers the fill-in, and that looks at what the server field holds by then.
            typeInto(dialog.txtPopServer, c.server);
            typeInto(dialog.txtPopUser, c.user);
            EXPECT_EQ(c.serverAfter, dialog.txtPopServer->GetValue());
            EXPECT_EQ(c.portAfter, dialog.txtPopPort->GetValue());
            EXPECT_EQ(c.sslAfter, dialog.chkPopSSL->GetValue());
            dialog.EndModal(wxID_CANCEL);
        });
    }

    run([&](wdImportConfig& dialog) {
        // Switching SSL replaces whatever port was typed: 2110 becomes 995 when it goes on, and
        // 2995 becomes 110 when it goes off.
        typeInto(dialog.txtPopPort, "2110");
        tick(dialog, true);
        EXPECT_EQ("995", dialog.txtPopPort->GetValue());
        typeInto(dialog.txtPopPort, "2995");
        tick(dialog, false);
        EXPECT_EQ("110", dialog.txtPopPort->GetValue());
        dialog.EndModal(wxID_CANCEL);
    });

    // A stored user at a known provider without a stored server: filled in while the page
    // is built, the SSL box then showing the stored setting.
    ImportOptions::emailPopUser("player@gmail.com");
    ImportOptions::emailPopUseSSL(false);
    run([&](wdImportConfig& dialog) {
        EXPECT_EQ("pop.gmail.com", dialog.txtPopServer->GetValue());
        EXPECT_EQ("995", dialog.txtPopPort->GetValue());
        EXPECT_FALSE(dialog.chkPopSSL->GetValue());
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(GuiImportAccounts, TheMailboxTestSaysWhatWentWrongAndStoresNothing)
{
    run([&](wdImportConfig& dialog) {
        // With both fields empty the server is complained about first. Once it is filled in, the
        // user name is next, so each click reports a single problem.
        test(dialog);
        typeInto(dialog.txtPopServer, "localhost");
        test(dialog);
        dialog.EndModal(wxID_CANCEL);
    });
    ASSERT_EQ(2u, m_boxes.size());
    EXPECT_EQ("Server Needed: Please enter a valid server.", m_boxes[0]);
    EXPECT_EQ("User Name Needed: Please enter a valid user name.", m_boxes[1]);
    m_boxes.clear();

    // An empty password and a cancelled prompt: nothing is tried.
    run([&](wdImportConfig& dialog) {
        fillAccount(dialog, wxString());
        test(dialog);
        dialog.EndModal(wxID_CANCEL);
    });
    ASSERT_EQ(1u, m_prompts.size());
    EXPECT_EQ("Enter password for account 'mrose':", m_prompts[0]);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ("Password Needed: A password is required.", m_boxes[0]);
    EXPECT_EQ(0, m_server->accepted());
    m_boxes.clear();

    // The good password typed at the prompt connects; it is neither shown nor stored.
    m_typedPassword = "tanstaaf";
    run([&](wdImportConfig& dialog) {
        fillAccount(dialog, wxString());
        test(dialog);
        EXPECT_EQ("", dialog.txtPopPassword->GetValue());
        // The field now holds a password, and it is used although the prompt would still supply
        // the good one. OK then stores what the field holds, not the password that connected.
        fillAccount(dialog, "wrong");
        test(dialog);
        dialog.EndModal(wxID_OK);
    });
    ASSERT_EQ(2u, m_boxes.size());
    EXPECT_EQ("Successfully Connected: Successfully connected to POP3 email server with this account!", m_boxes[0]);
    EXPECT_TRUE(m_boxes[1].StartsWith("Unable to Connect: ")) << m_boxes[1];
    EXPECT_EQ("wrong", ImportOptions::emailPopPassword());
}
