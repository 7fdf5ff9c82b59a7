/*
 * Keeps the web addresses and builds links from them. Placeholders are found through a table that
 * points at the address constants, in a scan that repeats until no brace pair is left. Installer
 * addresses come from a second table keyed by version.
 */
#include "Core/HelpLinks.h"

#include "Core/StringFunctions.h"

const char* const LinkManager::supportPage = "https://www.velvane.com/support";
const char* const LinkManager::securityGuidePage =
    "https://www.velvane.com/support/anti-virus-firewall-security-configuration";
const char* const LinkManager::downloadPage = "https://www.velvane.com/download";
const char* const LinkManager::downloadServer = "https://download.velvane.com";
// Installers for this platform come from the distribution: the PostgreSQL project's page
// for Debian says how to get them.
const char* const LinkManager::postgresDistributorPage = "https://www.postgresql.org/download/linux/debian/";
const char* const LinkManager::converterPage = "https://www.velvane.com/products/VN4/converters/redirect.php";

wxString LinkManager::getConverterLink(int siteId)
{
    return wxString(converterPage) + wxString::Format("?site_id=%d", siteId);
}

namespace
{
struct Link
{
    const char* placeholder;
    const char* text;
    // Points at the page constant, not at its text; replaceLinksHTML dereferences it once to get
    // the address.
    const char* const* target;
};

const Link g_links[] = {
    {"{vn4-url-support}", "VN4: Support", &LinkManager::supportPage},
    {"{vn4-url-security}", "VN4: Anti-Virus, Firewall, and Security Software Configuration Guide",
     &LinkManager::securityGuidePage},
    {"{vn4-contact-support}", "contact support", &LinkManager::supportPage},
    {"{vn4-download-reinstall}", "Download and re-install the latest version of Velvane", &LinkManager::downloadPage},
};

struct Installer
{
    const char* key;
    const char* path;
};

const Installer g_installers[] = {
    {"9.3-osx", "/postgresql/9.3/osx/postgresql.zip"},
    {"9.0-osx", "/postgresql/9.0/osx/postgresql.zip"},
    {"8.4-osx", "/postgresql/8.4/osx/postgresql.zip"},
    {"8.3-osx", "/postgresql/8.3/osx/postgresql.dmg"},
};
}

wxString LinkManager::replaceLinksHTML(const wxString& text)
{
    wxString result = text;
    size_t from = 0;
    for (;;)
    {
        // Positions found in `rest` count from `from`, which moves on only past brace texts that
        // match no table entry.
        const wxString rest = result.Mid(from);
        const wxString found = vnGetBetweenInclusive(rest, "{", "}", 0, 0);
        if (found.empty())
            return result;
        const Link* link = nullptr;
        for (const Link& candidate : g_links)
        {
            if (found == candidate.placeholder)
                link = &candidate;
        }
        if (link)
        {
            // The last argument replaces each occurrence, so a placeholder used twice is done in
            // one round.
            result.Replace(found, wxString::Format("<a href=\"%s\">%s</a>", *link->target, link->text), true);
            // Replacements hold no braces; what lies before them has been looked at.
            continue;
        }
        // Some other word in braces: look on after its closing brace.
        from += static_cast<size_t>(rest.Find(found)) + found.length();
    }
}

wxString LinkManager::getPostgresLink(const wxString& version, bool)
{
    // "9.3" makes the key "9.3-osx" and gives the download server's address followed by
    // "/postgresql/9.3/osx/postgresql.zip". "12" matches no entry and gets the distribution's
    // page.
    const wxString key = version + "-osx";
    for (const Installer& installer : g_installers)
    {
        if (key == installer.key)
            return wxString(downloadServer) + installer.path;
    }
    return postgresDistributorPage;
}
