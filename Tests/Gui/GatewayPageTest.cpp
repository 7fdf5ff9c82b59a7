// The Community page: its signed login address, and the page with its web view, toolbar
// and start-up check box.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <memory>

#include <openssl/sha.h>

#include "Core/CoreHooks.h"
#include "Core/Digests.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/App.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Gui/WindowMain.h"
#include "Gui/wpGateway.h"
#include "Net/Url.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "WebViewTestSupport.h"
#include "WindowMainFixture.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"

namespace
{
std::string sha256Hex(const std::string& text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    char two[3];
    for (unsigned char b : digest)
    {
        snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

std::string urlSafeBase64(const std::string& bytes)
{
    std::string text = vnxBase64Encode(Buffer(static_cast<int>(bytes.size()), bytes.data())).ToStdString();
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

// An empty value stored under the key, as a hand-edited settings file holds it (the
// settings functions remove a key set to an empty text, and a missing key reads as the
// built-in signing text).
void storeEmptySigningText()
{
    Options::setString("Community", "SigningSecret", "to-be-emptied");
    const wxString path = Options::getDefaultConfigFile();
    wxString text;
    {
        wxFFile file(path, "r");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.ReadAll(&text));
    }
    ASSERT_EQ(text.Replace("SigningSecret=to-be-emptied", "SigningSecret="), 1u);
    {
        wxFFile file(path, "w");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(text));
    }
    ASSERT_EQ(Options::getString("Community", "SigningSecret", "built-in"), "");
}
} // namespace

TEST(GatewayUrl, SignsTheAccountPayload)
{
    TestSupport::LoggedUserFolder folder;
    Options::setString("Community", "Origin", "https://community.example");
    Options::setString("Community", "SigningSecret", "0123456789abcdef");

    // No account: the home address.
    EXPECT_EQ(wpGateway::generateGatewayUrl(), "https://community.example");

    // Account names of every length give payloads with and without padding.
    for (const char* account : {"a@b.cd", "ab@b.cd", "abc@b.cd", "first last+x/y@mail.example"})
    {
        SCOPED_TRACE(account);
        ImportOptions::cloudUserName(account);
        const std::string payload = "email=" + Url::encodeResourceExt(account).ToStdString() + "&version=" +
                                    App::version + "&os=linux";
        const std::string encoded = urlSafeBase64(payload);
        EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
        const wxString url = wpGateway::generateGatewayUrl();
        EXPECT_EQ(url.ToStdString(), "https://community.example/community/login/" + encoded + "/" +
                                         sha256Hex(encoded + "0123456789abcdef"));
        EXPECT_EQ(url, wpGateway::generateGatewayUrl()) << "the same address every time";
        EXPECT_FALSE(url.Contains("0123456789abcdef"));
    }
}

TEST(GatewayUrl, WithoutAnAccountOrASigningTextItIsTheHomeAddress)
{
    TestSupport::LoggedUserFolder folder;
    Options::setString("Community", "Origin", "https://community.example");
    // No account, with the built-in signing text and with one of the user's.
    EXPECT_EQ(wpGateway::generateGatewayUrl(), "https://community.example");
    Options::setString("Community", "SigningSecret", "0123456789abcdef");
    EXPECT_EQ(wpGateway::generateGatewayUrl(), "https://community.example");
    // An account with an empty signing text: unsigned, and so without the account.
    ImportOptions::cloudUserName("player@example.com");
    EXPECT_TRUE(wpGateway::generateGatewayUrl().StartsWith("https://community.example/community/login/"));
    storeEmptySigningText();
    EXPECT_EQ(wpGateway::generateGatewayUrl(), "https://community.example");
}

TEST(GatewayUrl, OpenByDefaultIsTickedWithoutTheKey)
{
    TestSupport::LoggedUserFolder folder;
    EXPECT_TRUE(wpGateway::openByDefault());
    GuiOptions::setBoolean("Community", "OpenByDefault", false);
    EXPECT_FALSE(wpGateway::openByDefault());
}

class GuiGatewayPage : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        WebViewTest::resetWebView();
        ASSERT_TRUE(vnHtmlWindowFull::init());
        m_server.page("/", "<html><body><h1>Home</h1></body></html>");
        Options::setString("Community", "Origin", m_server.url(""));
        Options::setString("General", "CommunityDomain", "127.0.0.1");
        Options::setString("Community", "SigningSecret", "fedcba9876543210");
        ImportOptions::cloudUserName("player@example.com");
        m_frame = new wxFrame(nullptr, wxID_ANY, "community", wxPoint(20, 20), wxSize(800, 600));
        m_frame->Show();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_frame->Destroy();
        pumpEvents(50);
        WebViewTest::resetWebView();
        m_user.reset();
    }

    WebViewTest::BuildAppFolder m_app;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    WebViewTest::LoopbackHttpServer m_server;
    wxFrame* m_frame = nullptr;
};

TEST_F(GuiGatewayPage, ShowsTheSignedAddressWithItsToolbarAndStoresTheStartChoice)
{
    GuiOptions::setBoolean("Community", "OpenByDefault", true);
    auto* page = new wpGateway(m_frame, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    m_frame->SetSizer(sizer, true);
    page->create();
    m_frame->Layout();
    pumpEvents(100);

    ASSERT_NE(page->getWebView(), nullptr);
    const wxString signedUrl = wpGateway::generateGatewayUrl();
    EXPECT_TRUE(signedUrl.StartsWith(m_server.url("/community/login/")));
    EXPECT_EQ(page->getWebView()->getHomeAddress(), signedUrl);
    auto* check = dynamic_cast<wxCheckBox*>(page->FindWindow(wpGateway::ID_OPEN_BY_DEFAULT));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetLabel(), "Open Community When Velvane Starts");
    EXPECT_TRUE(check->GetValue());
    bool toolbar = false;
    for (wxWindow* w = page->getWebView()->GetParent(); w && !toolbar; w = nullptr)
        for (wxWindow* child : w->GetChildren())
            toolbar = toolbar || dynamic_cast<vnHtmlWindowToolbar*>(child) != nullptr;
    EXPECT_TRUE(toolbar);

    // Unticking stores "N".
    check->SetValue(false);
    wxCommandEvent event(wxEVT_CHECKBOX, wpGateway::ID_OPEN_BY_DEFAULT);
    event.SetEventObject(check);
    event.SetInt(0);
    check->GetEventHandler()->ProcessEvent(event);
    EXPECT_FALSE(wpGateway::openByDefault());
    EXPECT_EQ(GuiOptions::getString("Community", "OpenByDefault", ""), "N");

    // The signing text and the signature stay out of the log.
    pumpUntil([&] { return !m_server.requests().empty(); }, 5000);
    const wxString signature = signedUrl.AfterLast('/');
    for (const char* component : {"Community", "vnHtmlWindow", "System", "Options"})
        for (const wxString& line : m_user->logged(component))
        {
            EXPECT_FALSE(line.Contains("fedcba9876543210")) << line;
            EXPECT_FALSE(line.Contains(signature)) << line;
        }
}

namespace
{
// The page of a kind below the window, or null.
wpGateway* findGateway(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* page = dynamic_cast<wpGateway*>(child))
            return page;
        if (wpGateway* found = findGateway(child))
            return found;
    }
    return nullptr;
}
} // namespace

namespace
{
// The hooks the program installs at start; the test's toolkit application stays the
// running one.
struct ProgramHooks
{
    wxAppConsole* previous = wxAppConsole::GetInstance();
    App* app = new App;
    ProgramHooks()
    {
        wxAppConsole::SetInstance(previous);
        app->installHooks();
    }
    ~ProgramHooks()
    {
        CoreHooks::setShellClosing({});
        delete app;
        wxAppConsole::SetInstance(previous);
    }
    ProgramHooks(const ProgramHooks&) = delete;
    ProgramHooks& operator=(const ProgramHooks&) = delete;
};
} // namespace

TEST_F(GuiGatewayPage, TheMainWindowShowsItUnderCommunityAsTheSettingSays)
{
    using namespace WindowMainFixture;
    m_frame->Hide();
    AnsweredBoxes boxes;
    ConnectionManager::inst()->setActiveDatabaseName(wxString());
    Options::setBoolean("General", "FirstRun", false);
    newFeaturesSeen();
    // The user left the window on another page the last time.
    GuiOptions::setString("BBAR-Main", "ActivePage", "Play Poker");
    for (const bool openAtStart : {true, false})
    {
        SCOPED_TRACE(openAtStart);
        ScopedServices services;
        ProgramHooks program;
        GuiOptions::setBoolean("Community", "OpenByDefault", openAtStart);
        auto* window = new WindowMain(nullptr, "Velvane v4.18.14");
        ASSERT_TRUE(window->init());
        window->postInit();
        vnButtonBar* root = window->getRootBar();
        ASSERT_EQ(root->getPage(0).title, "Community");
        auto* page = dynamic_cast<wpGateway*>(root->getPage(0).page);
        ASSERT_NE(page, nullptr) << "the program's own page under Community";
        EXPECT_EQ(findGateway(window), page);
        pumpEvents(50);
        EXPECT_EQ(root->getPage(root->getActiveIndex()).title, openAtStart ? "Community" : "Play Poker");
        // Unticked, the page is there when the user picks it, with the box as stored.
        if (!openAtStart)
        {
            ASSERT_TRUE(root->selectPageByTitle("Community", true));
        }
        ASSERT_TRUE(pumpUntil([&] { return !page->isCreationPending(); }));
        ASSERT_NE(page->getWebView(), nullptr);
        EXPECT_EQ(page->getWebView()->getHomeAddress(), wpGateway::generateGatewayUrl());
        auto* check = dynamic_cast<wxCheckBox*>(page->FindWindow(wpGateway::ID_OPEN_BY_DEFAULT));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->GetValue(), openAtStart);
        destroyMainWindow();
    }
}

TEST_F(GuiGatewayPage, WithoutASigningTextItOpensTheHomeAddressUnsigned)
{
    storeEmptySigningText();
    GuiOptions::setBoolean("Community", "OpenByDefault", true);
    auto* page = new wpGateway(m_frame, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    m_frame->SetSizer(sizer, true);
    page->create();
    m_frame->Layout();

    ASSERT_NE(page->getWebView(), nullptr);
    EXPECT_EQ(page->getWebView()->getHomeAddress(), m_server.url(""));
    // The site is asked for its home page, with no login path.
    ASSERT_TRUE(pumpUntil([&] { return !m_server.requests().empty(); }, 10000));
    for (const auto& request : m_server.requests())
        EXPECT_EQ(request.find("/community/login/"), std::string::npos) << request;
}

TEST_F(GuiGatewayPage, AWindowClosedWhileAWebViewIsMadeIsDeletedOnlyAfterTheMaking)
{
    // The program's application object; the test's toolkit application stays the running
    // one. It stays for the rest of the test program: its idle processing, once asked for,
    // is a source of the toolkit's main loop that names it.
    wxAppConsole* previous = wxAppConsole::GetInstance();
    App* app = new App;
    wxAppConsole::SetInstance(previous);

    auto* closed = new wxFrame(nullptr, wxID_ANY, "closed");
    wxWeakRef<wxFrame> alive(closed);
    bool inside = false;
    bool keptInside = false;
    // Runs in the nested event loop of the web view's making, as the user's close of the
    // main window did: the window goes, and the application's idle processing, where
    // closed windows are deleted, comes round.
    wxTheApp->CallAfter([&] {
        inside = vnHtmlWindowFull::isBeingMade();
        closed->Destroy();
        app->ProcessIdle();
        keptInside = alive != nullptr;
    });
    auto* web = new vnHtmlWindowFull(m_frame, wxID_ANY, m_server.url("/"));
    ASSERT_NE(web->getWebView(), nullptr);
    EXPECT_FALSE(vnHtmlWindowFull::isBeingMade());
    ASSERT_TRUE(inside) << "the making runs no nested loop any more";
    EXPECT_TRUE(keptInside) << "deleted under the making";
    app->ProcessIdle();
    EXPECT_EQ(alive, nullptr) << "deleted once the making is over";
    if (alive)
        alive->Destroy();
}
