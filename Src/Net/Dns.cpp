#include "Net/Dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <vector>

Array<uint32_t> Dns::lookupMulti(const wxString& host)
{
    Array<uint32_t> result;
    const std::string name = host.utf8_string();
    if (host.empty() || name.empty())
        return result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return result;
    // getaddrinfo lists one entry per socket type and protocol; the callers want each
    // address once.
    std::vector<uint32_t> seen;
    for (const addrinfo* a = found; a; a = a->ai_next)
    {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        if (std::find(seen.begin(), seen.end(), address) != seen.end())
            continue;
        seen.push_back(address);
        result.add(address);
    }
    ::freeaddrinfo(found);
    return result;
}

uint32_t Dns::lookup(const wxString& host)
{
    const Array<uint32_t> all = lookupMulti(host);
    return all.getCount() > 0 ? all[0] : 0u;
}
