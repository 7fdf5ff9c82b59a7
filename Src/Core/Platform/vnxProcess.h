#pragma once

#include <string>

#include <wx/string.h>

// Process lookup by name on this platform: a scan of /proc for the processes of the
// calling user (a process of another user could be neither signalled nor read). The name
// is the kernel's process name, which holds the first 15 bytes of the program's file
// name; processes that have ended but were not yet collected by their parent are left
// out. The scan sees processes start and end while it runs, so its answer is a snapshot.
class vnxProcess
{
public:
    vnxProcess() = delete;

    // Fills `ids` with the processes named `name`, in /proc order, and `count` with their
    // number. Returns 0 when at least one was found, -1 for none, -2 for a missing
    // argument, -3 when /proc cannot be read (its error number in `error`), -5 when more
    // processes match than `capacity` (the ids found so far stay in the array).
    static int GetAllPIDsForProcessName(const char* name, int* ids, int capacity, int* count, int* error);

    // The same for a wide name, of which the low byte of each character counts (at most
    // 256 characters); returns the number of ids stored.
    static int getProcessIds(const wxString& name, int* ids, int capacity);
    // The id of the one process of the name, or 0 when none or several run.
    static int getProcessId(const wxString& name);

    // The value of an environment variable as the process started with it; false when
    // the process's environment cannot be read or does not set the variable.
    static bool getEnvironmentValue(int pid, const char* variable, std::string& value);

    // The bytes of a file of /proc. A process's files stay open after it has ended, but
    // reading them then fails ("no such process"): false with no bytes, as when the file
    // cannot be opened.
    static bool readProcessFile(const std::string& path, std::string& bytes);
};
