#include "Core/PrivateFolder.h"

#include <cstdlib>
#include <vector>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"

wxString vnMakePrivateFolder(const wxString& base, const wxString& prefix)
{
    if (!vnMkPath(base))
        return wxString();
    const wxCharBuffer pattern = wxString(base + vnxPathSeparator + prefix + "-XXXXXX").fn_str();
    std::vector<char> buffer(pattern.data(), pattern.data() + pattern.length() + 1);
    if (!mkdtemp(buffer.data()))
        return wxString();
    return wxString(buffer.data(), *wxConvFileName);
}
