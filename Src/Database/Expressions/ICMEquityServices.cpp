#include "Database/Expressions/ICMEquityServices.h"

#include <mutex>

namespace
{
std::mutex g_servicesLock;
ICMEquityServices g_services;
}

ICMEquityServices ICMEquityServices::set(ICMEquityServices services)
{
    std::lock_guard<std::mutex> lock(g_servicesLock);
    std::swap(services, g_services);
    return services;
}

ICMEquityServices ICMEquityServices::get()
{
    std::lock_guard<std::mutex> lock(g_servicesLock);
    return g_services;
}
