#include "Core/Platform/Threads.h"

#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

unsigned int _vnxThreadGetHardwareConcurrencyCount()
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0)
        return static_cast<unsigned int>(online);
    // sysconf cannot tell (no /sys mounted in a container): ask the C++ runtime, and at
    // worst report one processor, so that callers never size their work to nothing.
    const unsigned int fallback = std::thread::hardware_concurrency();
    return fallback > 0 ? fallback : 1;
}

unsigned int vnx::thread::getHardwareConcurrencyCount()
{
    return _vnxThreadGetHardwareConcurrencyCount();
}

void vnx::thread::runOnThreads(unsigned int count, const std::function<void()>& work)
{
    std::vector<std::thread> helpers;
    try
    {
        for (unsigned int i = 1; i < count; ++i)
            helpers.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // No more threads to be had: the ones started and this one share the work.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
}
