#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Core/HttpRequestLine.h"

namespace
{
using Params = std::map<std::string, std::string>;

struct RequestCase
{
    std::string request;
    std::string path;
    Params params;
};

TEST(HttpRequestLine, SplitsPathAndDecodesValues)
{
    using namespace std::string_literals;
    const RequestCase cases[] = {
        {" /cb?code=4%2F0A&state=xyz HTTP/1.1\r\n", " /cb", {{"code", "4/0A"}, {"state", "xyz"}}},
        {"/p", "/p", {}},
        {"/p?", "/p", {{"", ""}}},
        {"/p?&&a=1", "/p", {{"", ""}, {"a", "1"}}},
        {"/p?flag", "/p", {{"flag", "flag"}}},
        {"/p?=v", "/p", {{"", "v"}}},
        {"/p?a=1=2", "/p", {{"a", "1=2"}}},
        {"/p?a=&b", "/p", {{"a", ""}, {"b", "b"}}},
        // Only values are decoded; names and the path stay as they are.
        {"/a%20b?n%20m=a+b%20c", "/a%20b", {{"n%20m", "a b c"}}},
        {"/p?a+b=1", "/p", {{"a+b", "1"}}},
        {"/p?v=%41%42", "/p", {{"v", "AB"}}},
        {"/p?v=%2541", "/p", {{"v", "%41"}}},   // a decoded "%" is not decoded again
        {"/p?v=%zz", "/p", {{"v", "\0"s}}},     // no number: the byte 0
        {"/p?v=x%4", "/p", {{"v", "x\x04"}}},
        {"/p?v=% 4", "/p", {{"v", "\x04"}}},    // leading white space skipped
        {"/p?v=%0a%0D", "/p", {{"v", "\n\r"}}},
        {"/p?v=%FF%e9", "/p", {{"v", "\xFF\xE9"}}},
        {"/p?v=%-1", "/p", {{"v", "\xFF"}}},    // the low 8 bits of -1
        {"/p?v=%4z", "/p", {{"v", "\x04"}}},    // both characters go, the number is "4"
        {"/p?v=%26%3D", "/p", {{"v", "&="}}},
        // A "%" with no character to read keeps its place.
        {"/p?v=50%", "/p", {{"v", "50%"}}},
        {"/p?v=% ", "/p", {{"v", "% "}}},
        // Line ends: at most two are removed.
        {"/p?x=1\r", "/p", {{"x", "1"}}},
        {"/p?x=1\n\r", "/p", {{"x", "1"}}},
        {"/p?x=1\n\n\n", "/p", {{"x", "1\n"}}},
        // The protocol word.
        {"/p?x=1 HTTP/1.0", "/p", {{"x", "1"}}},
        {"/p HTTP/1.1\r\n", "/p", {}},
        {"HTTP/1.1", "HTTP/1.1", {}},
        {"/p HTTP/2.0", "/p HTTP/2.0", {}},
        {"/p?x=HTTP/1.", "/p", {{"x", "HTTP/1."}}},
    };
    for (const RequestCase& c : cases)
    {
        SCOPED_TRACE(c.request);
        std::string path = "old";
        Params params;
        SplitGetReq(c.request, path, params);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(params, c.params);
    }
}

TEST(HttpRequestLine, FirstOccurrenceWins)
{
    std::string path;
    Params params{{"state", "before"}};
    SplitGetReq("/cb?a=1&a=2&state=new&b=%41&b=%42 HTTP/1.1", path, params);
    EXPECT_EQ(path, "/cb");
    // Later pieces do not replace earlier ones, and the call never replaces what the map
    // held before it; it does not clear the map either.
    EXPECT_EQ(params, (Params{{"a", "1"}, {"b", "A"}, {"state", "before"}}));

    SplitGetReq("/x?c=3&a=9", path, params);
    EXPECT_EQ(path, "/x");
    EXPECT_EQ(params, (Params{{"a", "1"}, {"b", "A"}, {"c", "3"}, {"state", "before"}}));
}
}
