#include <gtest/gtest.h>

#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Support/LoggedUserFolder.h"

namespace
{
using TestSupport::LoggedUserFolder;

TEST(ApiUtil, RequestsCountFromOneAndLeaveNullParamsOut)
{
    int first = 0;
    int second = 0;
    const wxString a = ApiUtil::jsonRequest("quit", wxJSONValue(), &first);
    const wxString b = ApiUtil::jsonRequest("noop", wxJSONValue(wxJSONTYPE_OBJECT), &second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(a, "{\"id\":1,\"method\":\"quit\"}\n");
    EXPECT_EQ(b, "{\"id\":2,\"method\":\"noop\",\"params\":{}}\n");
}

TEST(ApiUtil, TextForms)
{
    EXPECT_EQ(ApiUtil::pretty("a\r\nb"), "a\\r\\nb");

    struct Case
    {
        const char* json;
        std::vector<wxString> texts;
    };
    const Case cases[] = {
        {"[\"x\"]", {"x"}},
        {"[\"x\", 5, true]", {"x", "5", "true"}},
        {"[[1,2],{\"a\":1}]", {"[1,2]", "{\"a\":1}"}},
        {"[]", {}},
    };
    LoggedUserFolder user;
    for (const Case& c : cases)
    {
        const wxJSONValue value = ApiUtil::stringToJsonValue(c.json);
        const Array<wxString> texts = ApiUtil::asArray(value);
        ASSERT_EQ(texts.getCount(), static_cast<int>(c.texts.size())) << c.json;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(texts[static_cast<int>(i)], c.texts[i]) << c.json;
    }
    const Array<wxString> one = ApiUtil::asArray(wxJSONValue("solo"));
    ASSERT_EQ(one.getCount(), 1);
    EXPECT_EQ(one[0], "solo");
    EXPECT_EQ(ApiUtil::asArray(wxJSONValue(5)).getCount(), 0);
    EXPECT_EQ(user.logged("ApiUtil (ERROR)"), std::vector<wxString>{"json value is not an array"});

    const wxJSONValue none = ApiUtil::asJSONValue(Array<wxString>());
    EXPECT_TRUE(none.IsArray());
    EXPECT_EQ(none.Size(), 0);
    EXPECT_EQ(ApiUtil::jsonValueToString(none), "[]\n");
}

TEST(ApiUtil, BadJsonIsInvalidAndLogged)
{
    LoggedUserFolder user;
    const wxJSONValue value = ApiUtil::stringToJsonValue("{\"a\": }");
    EXPECT_FALSE(value.IsValid());
    EXPECT_FALSE(value.IsNull());
    const std::vector<wxString> lines = user.logged("ApiUtil::stringToJsonValue");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Bad JSON: {\"a\": }");
    EXPECT_TRUE(lines[1].StartsWith("parse error [0]: ")) << lines[1];
}

TEST(ApiServer, WithoutChannelEveryRequestFailsAtOnce)
{
    LoggedUserFolder user;
    for (bool longWait : {false, true})
    {
        wxString answer;
        EXPECT_FALSE(vnApiServer::remoteRequest("Alpha", "{}\n", answer, -1, longWait));
        EXPECT_EQ(answer, "Error: Server Not Running");
    }
    EXPECT_FALSE(vnApiServer::isAppValid("Alpha"));
    EXPECT_EQ(user.logged("vnApiServer"), (std::vector<wxString>{"remoteRequest: Error: Server Not Running",
                                                                  "remoteRequest: Error: Server Not Running"}));
}

TEST(ApiServer, ConnectionStatusNamesModesAndStates)
{
    vnApiConnection connection;
    EXPECT_EQ(connection.status(), "app: (none), mode: server, state: idle, signal: none, request: ");
    connection.m_state = 5;
    EXPECT_EQ(connection.status(), "app: (none), mode: server, state: , signal: none, request: ");
    EXPECT_TRUE(connection.setServerMode("Alpha"));
    EXPECT_FALSE(connection.setServerMode("Alpha"));
    connection.m_state = vnApiConnection::StateIdleWait;
    EXPECT_TRUE(connection.canHandleRequest("Alpha", true));
    EXPECT_FALSE(connection.canHandleRequest("alpha", false));
    EXPECT_EQ(connection.status(), "app: Alpha, mode: server(request), state: idle (wait), signal: none, request: ");
}
}
