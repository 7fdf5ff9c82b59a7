#pragma once

// Processor count of the machine, for code that sizes its parallel work.

// The number of processors the operating system reports as online. Asked anew at every
// call (processors can be brought on- and offline while the program runs); never 0.
unsigned int _vnxThreadGetHardwareConcurrencyCount();

namespace vnx::thread
{
// The number of processors of the machine (see _vnxThreadGetHardwareConcurrencyCount).
unsigned int getHardwareConcurrencyCount();
}
