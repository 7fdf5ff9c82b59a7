#pragma once

// Processor count of the machine, for code that sizes its parallel work, and a run of one
// piece of work on several threads.

#include <functional>

// The number of processors the operating system reports as online. Asked anew at every
// call (processors can be brought on- and offline while the program runs); never 0.
unsigned int _vnxThreadGetHardwareConcurrencyCount();

namespace vnx::thread
{
// The number of processors of the machine (see _vnxThreadGetHardwareConcurrencyCount).
unsigned int getHardwareConcurrencyCount();

// Runs `work` on `count` threads at once, the calling thread being one of them, and returns
// when all have ended. Where the system gives fewer threads, those that started and the
// calling thread run it; `work` shares its items out itself (a counter of the next item).
void runOnThreads(unsigned int count, const std::function<void()>& work);
}
