/*
 * Keeps the one process-wide set of service functions behind a mutex: set swaps a whole set in,
 * get hands out a copy.
 */
#include "Database/Expressions/QE_FunctionServices.h"

#include <mutex>

namespace
{
std::mutex g_servicesLock;
QE_FunctionServices g_services;
}

QE_FunctionServices QE_FunctionServices::set(QE_FunctionServices services)
{
    std::lock_guard<std::mutex> lock(g_servicesLock);
    std::swap(services, g_services);
    return services;
}

QE_FunctionServices QE_FunctionServices::get()
{
    std::lock_guard<std::mutex> lock(g_servicesLock);
    return g_services;
}
