#pragma once

#include <wx/string.h>

// Where a site's client lives on this computer: its applications folder and the home
// folder below which it writes its files. The setting "ClientFolder" of the site's group
// names the client's machine: empty means no client application is installed here and
// the home folder is the user's own; otherwise the applications lie in
// "<folder>/Applications" and the home folder is "<folder>/Home" (tests point it at a
// temporary folder). Every application path and every path below the home folder goes
// through here. Any thread.
class SiteClientRoots
{
public:
    explicit SiteClientRoots(wxString group);

    wxString clientFolder() const;
    // Empty when no client folder is set.
    wxString applicationsFolder() const;
    wxString homeFolder() const;
    // "<applications>/<name>"; empty when no client folder is set.
    wxString application(const wxString& name) const;
    // Whether the application (a bundle is a folder) exists.
    bool hasApplication(const wxString& name) const;
    // "<home>/<relative>".
    wxString home(const wxString& relative) const;

private:
    wxString m_group;
};
