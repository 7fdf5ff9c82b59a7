#pragma once

#include <wx/string.h>

// Settings of the group Network in the main settings file, read at each call.
class NetOptions
{
public:
    NetOptions() = delete;

    // Network/CAFile: a PEM file of further certificate authorities that TLS peers may be
    // signed by, trusted beside the system's store (empty: the system's store only).
    static wxString caFile();
    static void caFile(const wxString& path);
};
