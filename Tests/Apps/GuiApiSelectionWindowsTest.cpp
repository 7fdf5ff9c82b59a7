// The selection windows of the add-on apps ("select_stats", "select_filters") as the
// program opens them: requests over the test channel, the window steps the program
// installs at start, real windows on the display, and the callbacks the app receives.
#include <gtest/gtest.h>

#include <memory>

#include <wx/button.h>
#include <wx/frame.h>

#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Apps/ApiRequest.h"
#include "Gui/Apps/ApiGuiServices.h"
#include "Gui/Apps/wdApiStatSelector.h"
#include "Gui/Controls/vnStatConfig.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "TestChannel.h"

namespace
{
// Copies the text into a string of its own, because the pointer may belong to a temporary buffer
// that is gone after the statement.
std::string u8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Sets up the program's side with one connected app, Beta. A request has two outcomes: ask()
// returns the immediate answer, while the user's choice in the window comes later as a request to
// the app, which callbackOf() waits for while it keeps the GUI events running.
class GuiApiSelectionWindows : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base set-up does not end this function by itself. Returning here leaves
        // m_user empty, which tells TearDown that nothing was built.
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_previousApp = Options::getAppDirectory();
        // The source tree serves as the program's folder, set before the statistics are loaded;
        // the old value is put back in TearDown.
        Options::setAppDirectory(VN_SOURCE_DIR);
        StatManager::inst()->loadStats();
        ApiGuiServices::install();
        m_frame = new wxFrame(nullptr, wxID_ANY, "executors");
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        m_receiver->setReady();
        m_installed = std::make_unique<TestChannel::Installed>();
        vnApiAppHost* host = vnApiAppHost::inst();
        host->clearApps();
        host->addApp("Beta", "beta-7f", "2.0", "beta");
        host->connectReceiver();
        ASSERT_TRUE(vnApiServer::startup());
        m_channel = TestChannel::current();
        m_peer = m_channel->connect();
        m_peer->answer = [](const wxString& request) -> std::optional<wxString> {
            return wxString::Format("{\"id\":%d,\"result\":\"OK\"}\n",
                                    ApiUtil::stringToJsonValue(request)["id"].AsInt());
        };
        ASSERT_TRUE(ApiUtil::stringToJsonValue(m_channel->handshake(m_peer, "Beta", "beta-7f", "1.2", true))
                        .HasMember("result"));
    }
    void TearDown() override
    {
        if (!m_user)
            return;
        // Closes what a test left open. Destroy() on a top-level window only schedules the
        // deletion, so the events pumped afterwards let it happen while the server and the
        // receiver still exist.
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<WindowFrame*>(window))
                window->Destroy();
        pumpEvents(50);
        // Taken down in reverse: the server before its channel, and the receiver before the frame
        // it was given.
        vnApiServer::shutdown();
        m_installed.reset();
        m_receiver.reset();
        m_frame->Destroy();
        pumpEvents(20);
        Options::setAppDirectory(m_previousApp);
        // The user folder with the log goes last, after the parts that may still write to it.
        m_user.reset();
    }

    // The parameters are pasted in as they are, so they must be a complete JSON value, "{}" when
    // there are none.
    wxJSONValue ask(int id, const char* method, const std::string& params)
    {
        return ApiUtil::stringToJsonValue(m_channel->send(
            m_peer, wxString::Format("{\"id\":%d,\"method\":\"%s\",\"params\":%s}", id, method, params.c_str())));
    }
    // The open statistic windows.
    static std::vector<wdApiStatSelector*> statWindows()
    {
        std::vector<wdApiStatSelector*> out;
        // A destroyed window stays in this list until it is really deleted, so windows on their
        // way out are left out of the count.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* selector = dynamic_cast<wdApiStatSelector*>(window))
                if (!selector->IsBeingDeleted())
                    out.push_back(selector);
        return out;
    }
    // The callback the app received for the request id.
    wxJSONValue callbackOf(int id)
    {
        // If no matching callback arrives before the pumping gives up, this default value is what
        // the caller gets.
        wxJSONValue found;
        pumpUntil([&] {
            // All requests received so far are searched on each round, since callbacks for other
            // windows may come before the wanted one.
            for (const wxString& sent : m_channel->allReceived())
            {
                const wxJSONValue request = ApiUtil::stringToJsonValue(sent);
                if (request["method"].AsString() == "result_callback" && request["params"]["caller_id"].AsInt() == id)
                {
                    found = request["params"];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    static void click(wxWindow* window, int id)
    {
        // Hands the event directly to the button's handler, with no mouse or focus needed; it has
        // been handled when this returns. The window must contain a control with this id.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(window->FindWindow(id));
        window->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    }

    // Held by pointer so that they are built only once the base set-up has not skipped, and can be
    // released in a chosen order.
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wxString m_previousApp;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    std::unique_ptr<TestChannel::Installed> m_installed;
    TestChannel* m_channel = nullptr;
    TestChannel::Peer* m_peer = nullptr;
};
} // namespace

TEST(ApiStatSelectorSection, TableTypeWords)
{
    // The word is found anywhere in the text and in any case, so "my tournament stats" gives the
    // tournament section. If both words occur, cash wins; a text with neither comes back
    // unchanged.
    const struct
    {
        const char* type;
        const char* section;
    } cases[] = {
        {"Cash", "Cash Player"},         {"tOURNAMENT", "Tournament Player"}, {"my tournament stats", "Tournament Player"},
        {"Cash Player", "Cash Player"},  {"cash or tournament", "Cash Player"},
        {"Tournament Player", "Tournament Player"}, {"Cash Hand", "Cash Player"}, {"Other", "Other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(statSelectorSection(c.type)), c.section) << c.type;
}

TEST_F(GuiApiSelectionWindows, StatisticWindowsAnswerWithTheirOwnIds)
{
    EXPECT_EQ(u8(ask(70, "select_stats", "{}")["result"].AsString()), "OK");
    EXPECT_EQ(u8(ask(71, "select_stats", "{\"table_type\": \"tournament\", \"title\": \"Pick\", \"included_stats\": "
                                         "[\"VPIP\", \"PFR\"]}")["result"]
                     .AsString()),
              "OK");
    // "OK" only says that the request was accepted; the windows appear later, from the event loop.
    ASSERT_TRUE(pumpUntil([] { return statWindows().size() == 2; }));
    wdApiStatSelector* plain = nullptr;
    wdApiStatSelector* picked = nullptr;
    // The windows are told apart by the id of the request that opened them, not by their order. If
    // both had the id 70, picked would stay null and the assertion below would fail.
    for (wdApiStatSelector* window : statWindows())
        (window->getCallerId() == 70 ? plain : picked) = window;
    ASSERT_TRUE(plain && picked);
    // Without parameters the window has its default title and starts with no statistics chosen.
    EXPECT_EQ(u8(plain->GetTitle()), "Choose Statistics");
    EXPECT_EQ(plain->getPicker()->getCurrentStats().getCount(), 0);
    EXPECT_EQ(u8(picked->GetTitle()), "Pick");
    EXPECT_TRUE(m_user->logged("wdApiStatSelector").size() >= 2);

    // OK sends the list as shown; the empty window sends an empty list.
    click(picked, wxID_OK);
    // The callback carries the id of the request that opened the window, so the results of two
    // open windows cannot be mixed up.
    wxJSONValue callback = callbackOf(71);
    EXPECT_EQ(u8(callback["caller_method"].AsString()), "select_stats");
    EXPECT_FALSE(callback["result"]["cancelled"].AsBool());
    ASSERT_EQ(callback["result"]["selected_stats"].Size(), 2);
    EXPECT_EQ(u8(callback["result"]["selected_stats"][0u].AsString()), "VPIP");
    EXPECT_EQ(u8(callback["result"]["selected_stats"][1u].AsString()), "PFR");

    // The close box cancels, as the Cancel button does.
    plain->Close();
    callback = callbackOf(70);
    EXPECT_TRUE(callback["result"]["cancelled"].AsBool()) << u8(ApiUtil::jsonValueToString(callback));
    // A cancelled choice has no list at all, which an app can tell from an empty selection.
    EXPECT_FALSE(callback["result"].HasMember("selected_stats"));
}

TEST_F(GuiApiSelectionWindows, FilterWindowNeedsATableType)
{
    const wxJSONValue refused = ask(80, "select_filters", "{}");
    // The JSON-RPC code for invalid parameters; the refusal comes as the direct answer to the
    // request, not as a callback.
    EXPECT_EQ(refused["error"]["code"].AsInt(), -32602);
    EXPECT_EQ(u8(refused["error"]["message"].AsString()), "select_filters missing 'table_type' parameter");
    EXPECT_EQ(u8(ask(81, "select_filters", "{\"table_type\": \"Cash\"}")["result"].AsString()), "OK");
    WindowFrame* window = nullptr;
    // The window is recognised by its title among the open frames, and waited for because it opens
    // after the answer.
    ASSERT_TRUE(pumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<WindowFrame*>(w); frame && frame->GetTitle() == "Choose Filters")
                window = frame;
        return window != nullptr;
    }));
    // Calls the frame's OK step directly, in place of a click on its button.
    window->processOkay();
    const wxJSONValue callback = callbackOf(81);
    EXPECT_FALSE(callback["result"]["cancelled"].AsBool());
    // The filter is a string that itself holds JSON, so an app has to parse it a second time.
    EXPECT_TRUE(callback["result"]["filters"].IsString()) << "the filter's JSON text, as a string";
}
