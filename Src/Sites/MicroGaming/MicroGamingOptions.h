#pragma once

#include <wx/string.h>

// The settings of the MicroGaming site, group "Site.MicroGaming" of the main settings file.
// Every accessor reads or writes the store when it is called.
class MicroGamingOptions
{
public:
    static const char* const GROUP;

    // How raise amounts are read: 1 "raised by", 2 "raised to", any other value lets the
    // parser choose.
    static int raiseMethod();
};
