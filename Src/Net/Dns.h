#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

namespace blue
{
// An IPv4 address in host byte order; 0 means no address.
class InetAddress
{
public:
    explicit InetAddress(uint32_t address = 0)
        : m_address(address)
    {
    }
    uint32_t getAddress() const { return m_address; }
    bool operator==(const InetAddress& other) const { return m_address == other.m_address; }

private:
    uint32_t m_address;
};
}

// IPv4 name lookup. Downloads, uploads and the mail client look names up on their own
// threads at the same time, so this goes through getaddrinfo, which is safe for
// concurrent use (gethostbyname shares one static result).
class Dns
{
public:
    Dns() = delete;

    // The host's IPv4 addresses in host byte order, in the resolver's order, duplicates
    // removed; empty when the name does not resolve.
    static Array<uint32_t> lookupMulti(const wxString& host);
    // The first address, or 0.
    static uint32_t lookup(const wxString& host);
};
