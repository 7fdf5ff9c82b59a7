/*
 * Derives the client's paths from a single setting, read again on every call. Without a client
 * folder the application paths are empty, while the home paths still work from the user's own
 * home. With "/tmp/c" set, application "X" lies at "/tmp/c/Applications/X".
 */
#include "Sites/Common/SiteClientRoots.h"

#include <utility>

#include <wx/filefn.h>
#include <wx/utils.h>

#include "Core/Settings/Options.h"

SiteClientRoots::SiteClientRoots(wxString group)
    : m_group(std::move(group))
{
}

wxString SiteClientRoots::clientFolder() const
{
    return Options::getString(m_group, "ClientFolder", wxString());
}

wxString SiteClientRoots::applicationsFolder() const
{
    const wxString root = clientFolder();
    return root.empty() ? wxString() : root + "/Applications";
}

wxString SiteClientRoots::homeFolder() const
{
    const wxString root = clientFolder();
    return root.empty() ? wxGetHomeDir() : root + "/Home";
}

wxString SiteClientRoots::application(const wxString& name) const
{
    const wxString folder = applicationsFolder();
    return folder.empty() ? wxString() : folder + "/" + name;
}

bool SiteClientRoots::hasApplication(const wxString& name) const
{
    // An empty name is refused because its path would be the applications folder itself, which may
    // well exist.
    const wxString path = application(name);
    return !path.empty() && !name.empty() && wxDirExists(path);
}

wxString SiteClientRoots::home(const wxString& relative) const
{
    return homeFolder() + "/" + relative;
}
