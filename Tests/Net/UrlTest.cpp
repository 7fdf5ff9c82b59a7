// Address parsing, the request forms and percent-encoding.
#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Net/Url.h"

TEST(UrlTest, ParsesAddressesIntoTheirParts)
{
    struct Case
    {
        const char* address;
        const char* scheme;
        const char* host;
        unsigned port;
        const char* resource;
        const char* query;
        // The `url` column leaves out the query, the credentials and a port that is the scheme's
        // default. `complete` adds the query, and the credentials only when there is a password:
        // "me:pw@" is kept, while "me@" is dropped.
        const char* url;
        const char* complete;
    };
    // The rows fix the defaults. A missing scheme means http, a missing path becomes "/", and a
    // colon without digits gives port 0 rather than 80, so ":0" shows up in both addresses. The
    // case of scheme and host is kept, yet "HTTPS" still finds 443.
    const Case cases[] = {
        {"https://h.example/a/b?x=1&y=2", "https", "h.example", 443, "/a/b", "x=1&y=2", "https://h.example/a/b",
         "https://h.example/a/b?x=1&y=2"},
        {"http://h.example:8080/p", "http", "h.example", 8080, "/p", "", "http://h.example:8080/p",
         "http://h.example:8080/p"},
        {"http://h.example:80/p", "http", "h.example", 80, "/p", "", "http://h.example/p", "http://h.example/p"},
        {"http://h.example:/p", "http", "h.example", 0, "/p", "", "http://h.example:0/p", "http://h.example:0/p"},
        {"HTTPS://H.example", "HTTPS", "H.example", 443, "/", "", "HTTPS://H.example/", "HTTPS://H.example/"},
        {"http://me:pw@h.example/x", "http", "h.example", 80, "/x", "", "http://h.example/x",
         "http://me:pw@h.example/x"},
        {"http://me@h.example/x", "http", "h.example", 80, "/x", "", "http://h.example/x", "http://h.example/x"},
        {"h.example/a b", "http", "h.example", 80, "/a%20b", "", "http://h.example/a%20b", "http://h.example/a%20b"},
        {"http:///x", "http", "", 80, "/x", "", "http:///x", "http:///x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        const Url url(c.address);
        EXPECT_EQ(url.getScheme(), c.scheme);
        EXPECT_EQ(url.getHostName(), c.host);
        EXPECT_EQ(url.getPort(), c.port);
        EXPECT_EQ(url.getResource(), c.resource);
        EXPECT_EQ(url.getQuery(), c.query);
        EXPECT_EQ(url.getUrl(), c.url);
        EXPECT_EQ(url.getCompleteUrl(), c.complete);
    }
    EXPECT_EQ(Url("https://h.example/a/b?x=1&y=2").getResourceWithQuery(), "/a/b?x=1&y=2");
}

TEST(UrlTest, InvalidPartsThrowTextsThatNameThem)
{
    struct Case
    {
        const char* address;
        const char* message;
    };
    // The host runs up to the first slash, so in "h.example?q=1/x" the query counts as part of the
    // host name and is refused there. The row with a null message only demands that the address is
    // refused.
    const Case cases[] = {
        {"http://h.example:8x/", "Port '8x' is not a valid port"},
        {"ftp://h.example/", "Scheme 'ftp' is not a valid Http Scheme"},
        {"http://h.example?q=1/x", "Host name 'h.example?q=1' is not a valid Http host name"},
        {"http://bad host/", "Host name 'bad host' is not a valid Http host name"},
        {"http://under_score/", "Host name 'under_score' is not a valid Http host name"},
        {"http://h\xC3\xA9.example/", nullptr},
        {"http://h.example/\x01", "Resource '/\x01' is not a valid Http resource"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        try
        {
            Url url(wxString::FromUTF8(c.address));
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "accepted";
        }
        catch (const Exception& e)
        {
            if (c.message)
            {
                EXPECT_EQ(e.getMessage(), c.message);
            }
        }
    }
}

TEST(UrlTest, SettersKeepTheirRules)
{
    Url url("http://h.example/");
    // A port inside the host name is split off and replaces the old one.
    url.setHostName("other.example:8443");
    EXPECT_EQ(url.getHostName(), "other.example");
    EXPECT_EQ(url.getPort(), 8443u);
    // The setter takes raw text and escapes each percent sign again, so "%20" becomes "%2520".
    // Passing text that is already encoded changes its meaning.
    url.setResource("/already%20encoded");
    EXPECT_EQ(url.getResource(), "/already%2520encoded");
    EXPECT_EQ(Url::getDefaultPort("HtTpS"), 443u);
    EXPECT_EQ(Url::getDefaultPort("gopher"), 0u);
}

TEST(UrlTest, PercentEncodingAndDecoding)
{
    struct Case
    {
        const char* text;
        const char* encoded;
        // The Ext form also escapes ":" and "/", so a whole address fits into one query value.
        const char* encodedExt;
    };
    const Case cases[] = {
        {"/a b", "/a%20b", "%2Fa%20b"},
        {"http://x/~u", "http://x/%7Eu", "http%3A%2F%2Fx%2F%7Eu"},
        {"\"#%'<>[\\]^`{|}", "%22%23%25%27%3C%3E%5B%5C%5D%5E%60%7B%7C%7D", "%22%23%25%27%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"},
        {"?&=+@", "?&=+@", "?&=+@"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::encodeResource(c.text), c.encoded);
        EXPECT_EQ(Url::encodeResourceExt(c.text), c.encodedExt);
        EXPECT_EQ(Url::decodeResource(c.encodedExt), c.text);
    }
    EXPECT_EQ(Url::decodeResource("a%20b"), "a b");
    // A percent sign without two hex digits after it stays as it is.
    EXPECT_EQ(Url::decodeResource("100%zz"), "100%zz");
    // Decoding makes one pass: "%25" becomes "%", and the "%41" formed by it is not decoded again.
    EXPECT_EQ(Url::decodeResource("%2541"), "%41");
}
