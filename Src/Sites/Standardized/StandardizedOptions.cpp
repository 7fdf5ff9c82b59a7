/*
 * Stores the folder list as one settings string and splits it again on reading. Writer and reader
 * have to agree on the separator and the marker: "/a" and "/b" are stored as "/a;/b;", an empty
 * list as "-".
 */
#include "Sites/Standardized/StandardizedOptions.h"

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
const char* const kGroup = "Site.Standardized";
const char* const kKey = "HandHistoryDirectory";
}

Array<wxString> StandardizedOptions::handHistoryDirectories()
{
    wxString value = Options::getString(kGroup, kKey, wxString());
    // "-;" is what the writer stores for a list whose only entry is "-"; it counts as empty too.
    if (value == "-" || value == "-;")
        value.clear();
    if (value.empty())
        return Array<wxString>();
    return wxTokenize(value, ";", false);
}

void StandardizedOptions::handHistoryDirectories(const Array<wxString>& directories)
{
    wxString value;
    for (int i = 0; i < directories.getCount(); ++i)
        value += directories[i] + ";";
    if (value.empty())
        value = "-";
    Options::setString(kGroup, kKey, value);
}

Array<wxString> StandardizedOptions::detectHandHistoryDirectories(bool)
{
    return Array<wxString>();
}

Array<wxString> StandardizedOptions::detectHandHistoryDirectories()
{
    return detectHandHistoryDirectories(false);
}
