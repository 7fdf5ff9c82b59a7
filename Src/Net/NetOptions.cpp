/*
 * Passes the CAFile setting through to Options and back, keeping no copy here.
 */
#include "Net/NetOptions.h"

#include "Core/Settings/Options.h"

wxString NetOptions::caFile()
{
    return Options::getString("Network", "CAFile", wxString());
}

void NetOptions::caFile(const wxString& path)
{
    Options::setString("Network", "CAFile", path);
}
