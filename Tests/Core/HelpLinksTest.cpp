// Help-link placeholders in HTML message texts and the PostgreSQL installer addresses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/HelpLinks.h"

namespace
{
// Checks that placeholders in message texts turn into HTML links and that a PostgreSQL version
// picks the right installer address. Expected links are built from LinkManager's own address
// constants, so a changed address does not break the first test, while the visible link texts are
// spelled out and must match exactly. The anchor helper inserts both strings as they are, without
// HTML escaping.
wxString anchor(const char* target, const char* text)
{
    return wxString::Format("<a href=\"%s\">%s</a>", target, text);
}
}

TEST(HelpLinks, PlaceholdersBecomeTheirLinks)
{
    const wxString support = anchor(LinkManager::supportPage, "VN4: Support");
    const wxString contact = anchor(LinkManager::supportPage, "contact support");
    const wxString security = anchor(LinkManager::securityGuidePage,
                                   "VN4: Anti-Virus, Firewall, and Security Software Configuration Guide");
    const wxString reinstall =
        anchor(LinkManager::downloadPage, "Download and re-install the latest version of Velvane");
    struct Case
    {
        wxString input;
        wxString expected;
    };
    // Matching is case-sensitive, and an unknown name such as {this} or an empty {} keeps its
    // braces. A stray brace must not hide a later placeholder: the lone } in the "Closed" row
    // stays and the link after it is still made.
    const std::vector<Case> cases = {
        {"See {vn4-url-support} or {vn4-url-support}.", "See " + support + " or " + support + "."},
        {"{vn4-url-security}", security},
        {"Please {vn4-download-reinstall}", "Please " + reinstall},
        {"Keep {this} and {vn4-contact-support} {too}", "Keep {this} and " + contact + " {too}"},
        {"Case counts: {VN4-URL-SUPPORT}", "Case counts: {VN4-URL-SUPPORT}"},
        {"No braces at all", "No braces at all"},
        {"An open { without its end", "An open { without its end"},
        {"Closed } before {vn4-contact-support}", "Closed } before " + contact},
        {"{}{vn4-url-support}{", "{}" + support + "{"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkManager::replaceLinksHTML(c.input), c.expected) << c.input;
}

TEST(HelpLinks, PostgresInstallersByVersion)
{
    const wxString server = LinkManager::downloadServer;
    EXPECT_EQ(LinkManager::getPostgresLink("9.3", false), server + "/postgresql/9.3/osx/postgresql.zip");
    EXPECT_EQ(LinkManager::getPostgresLink("9.0", true), server + "/postgresql/9.0/osx/postgresql.zip");
    EXPECT_EQ(LinkManager::getPostgresLink("8.4", false), server + "/postgresql/8.4/osx/postgresql.zip");
    EXPECT_EQ(LinkManager::getPostgresLink("8.3", false), server + "/postgresql/8.3/osx/postgresql.dmg");
    // The whole version string has to match: "9.3-osx" starts with a listed version and still gets
    // the distributor page.
    for (const char* other : {"9.4", "15", "", "9.3-osx"})
        EXPECT_EQ(LinkManager::getPostgresLink(other, false), LinkManager::postgresDistributorPage) << other;
}
