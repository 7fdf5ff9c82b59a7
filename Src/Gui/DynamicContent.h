#pragma once

#include <wx/string.h>

// The content updater: installs the shipped content files into the user's folders and
// keeps them current from the content server. The content list it reads also names the
// newest program version, which sets the newer-version flag the crash reporter asks for.
class DynamicContent
{
public:
    DynamicContent() = delete;

    // Whether the content server named a program version newer than this one (false
    // until a content list has been read).
    static bool isNewerVersionAvailable();
    static void setNewerVersionAvailable(bool newer);
};
