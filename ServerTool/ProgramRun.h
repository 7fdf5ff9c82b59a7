#pragma once

#include <string>
#include <vector>

// One start of an outside program by the root tool: an absolute program path and its
// argument vector, started directly (never through a shell), awaited to its end.
struct ProgramRun
{
    // The program path first, then its arguments, each passed on as it is.
    std::vector<std::string> argv;
    // When set, PGPASSWORD holds this value for this run alone. Without it, an inherited
    // PGPASSWORD is taken out of the program's environment.
    const std::string* password = nullptr;
    // When set, these bytes are the program's standard input (through a pipe that the
    // user "postgres" may reopen as /dev/stdin); otherwise it reads /dev/null.
    const std::string* input = nullptr;
    // When set, the program's standard output is collected here; otherwise it goes to
    // /dev/null. Standard error always goes to /dev/null.
    std::string* output = nullptr;
};

// The exit status of the program (128 + the signal number when a signal ended it), or -1
// when it could not be started or its end could not be awaited.
int runProgram(const ProgramRun& run);

// The argument vector that runs a program as the user "postgres": runuser, "-u",
// "postgres", "--", then the given vector. runuser keeps the environment, so PGPASSWORD
// crosses the change of user.
std::vector<std::string> asPostgres(std::vector<std::string> argv);
