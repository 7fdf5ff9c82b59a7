#pragma once

#include <wx/string.h>

// The program's help links in one place. HTML message texts carry placeholders in braces
// ("{vn4-url-support}") where a link to a help page belongs; replaceLinksHTML turns each
// into its link before the message is shown.
class LinkManager
{
public:
    LinkManager() = delete;

    // The text with every known placeholder replaced by "<a href=\"...\">...</a>". Other
    // texts in braces stay as they are.
    static wxString replaceLinksHTML(const wxString& text);

    // The download address of a PostgreSQL installer for the server version ("9.3"); the
    // flag has no effect on this platform.
    static wxString getPostgresLink(const wxString& version, bool flag);

    // The hand-converter page of the site on the maker's web site, over TLS.
    static wxString getConverterLink(int siteId);

    // The pages the links lead to.
    static const char* const supportPage;
    static const char* const securityGuidePage;
    static const char* const downloadPage;
    static const char* const downloadServer;
    static const char* const postgresDistributorPage;
    static const char* const converterPage;
};
