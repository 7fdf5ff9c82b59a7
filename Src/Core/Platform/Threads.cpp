#include "Core/Platform/Threads.h"

#include <thread>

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
