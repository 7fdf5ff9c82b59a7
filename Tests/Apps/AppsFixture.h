#pragma once

#include <gtest/gtest.h>

#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Support/LoggedUserFolder.h"
#include "TestChannel.h"

// A user folder with the log on, the host holding two apps (Alpha with an id in upper
// case, Beta with lower-case letters in its id), and the test channel opened the way the
// program opens a channel, its requests reaching the program's receiver.
class AppsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vnApiAppHost* host = vnApiAppHost::inst();
        host->clearApps();
        host->addApp("Alpha", "ALPHA-1", "1.0", "alpha");
        host->addApp("Beta", "beta-7f", "2.0", "beta");
        host->connectReceiver();
        ASSERT_TRUE(vnApiServer::startup());
        channel = TestChannel::current();
        ASSERT_NE(channel, nullptr);
    }
    void TearDown() override
    {
        vnApiServer::setAttemptSleep({});
        vnApiServer::setAnswerWait({});
    }

    // One request from the app, as JSON text, and the program's answer parsed.
    wxJSONValue ask(TestChannel::Peer* peer, const wxString& text)
    {
        const wxString answer = channel->send(peer, text);
        EXPECT_TRUE(answer.EndsWith("\n")) << answer;
        EXPECT_FALSE(answer.BeforeLast('\n').Contains("\n")) << answer;
        return ApiUtil::stringToJsonValue(answer);
    }
    wxJSONValue call(TestChannel::Peer* peer, const wxString& method, const wxJSONValue& params = wxJSONValue())
    {
        return ask(peer, ApiUtil::jsonRequest(method, params));
    }

    TestSupport::LoggedUserFolder user;
    TestChannel::Installed installed;
    TestChannel* channel = nullptr;
};

// The error code and message of an answer, or 0 and the empty text for a result.
inline std::pair<int, wxString> errorOf(const wxJSONValue& answer)
{
    if (!answer.HasMember("error"))
        return {0, wxString()};
    return {answer["error"]["code"].AsInt(), answer["error"]["message"].AsString()};
}
