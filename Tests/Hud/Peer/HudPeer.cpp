// The other process of the channel tests. Started without arguments it stands in for
// VelvaneHud4: it attaches to both pipes, records every command it receives, answers
// pings and exits on the shutdown command. Started with "--peer" it carries out pipe
// operations that the test sends on standard input, one line each, and answers each
// with one line on standard output.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "HudPeerReader.h"

namespace
{
double wallClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// An empty variable counts as unset and gives the fallback.
std::string envOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// One recorded command: "type|tag:value|...", strings with "%", "|" and line feeds
// escaped as %25, %7C and %0A.
std::string describe(const HudCommand& command)
{
    std::ostringstream line;
    line << static_cast<int>(command.type());
    for (unsigned i = 0; i < command.count(); ++i)
    {
        line << '|' << static_cast<int>(command.tag(i)) << ':';
        switch (command.tag(i))
        {
        case HudCommand::TAG_BOOL:
            line << (command.param_bool(i) ? 1 : 0);
            break;
        case HudCommand::TAG_UINT8:
            // Without the cast the stream would print the byte as a character instead of a number.
            line << static_cast<int>(command.param_uint8(i));
            break;
        case HudCommand::TAG_INT32:
            line << command.param_int32(i);
            break;
        case HudCommand::TAG_UINT32:
            line << command.param_uint32(i);
            break;
        case HudCommand::TAG_DOUBLE:
        {
            // Seventeen significant digits are enough to get the same double back, so a test can
            // compare exactly; 0.1 is written as 0.10000000000000001.
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", command.param_double(i));
            line << text;
            break;
        }
        case HudCommand::TAG_STRING:
            // Escaping keeps a command on one line and a bar as separator only: "a|b" becomes
            // "a%7Cb". The percent sign is escaped as well, so a literal "%7C" turns into "%257C"
            // and stays distinct.
            for (char c : std::string(command.param_string(i).utf8_str()))
            {
                if (c == '%')
                    line << "%25";
                else if (c == '|')
                    line << "%7C";
                else if (c == '\n')
                    line << "%0A";
                else
                    line << c;
            }
            break;
        default:
            break;
        }
    }
    return line.str();
}

// Takes its settings from the environment, since this mode is started without arguments. Returns 1
// if either pipe cannot be opened and 0 once the loop has ended.
int standIn()
{
    const int version = std::atoi(envOr("VN_HUD_STANDIN_VERSION", "8").c_str());
    const bool stall = envOr("VN_HUD_STANDIN_STALL", "0") == "1";
    // Append mode keeps the lines of an earlier run. If the file cannot be opened, record is null
    // and commands are handled without being written down.
    FILE* record = std::fopen(envOr("VN_HUD_STANDIN_RECORD", "/dev/null").c_str(), "a");
    vnxPipe requests;
    vnxPipe commands;
    if (!requests.Open("vn4_hud_client_ipc", version) || !commands.Open("vn4_hud_server_ipc", version))
    {
        std::printf("Unable to connect to the tracker\n");
        return 1;
    }
    std::vector<uint8_t> batch;
    HudCommand command;
    bool running = true;
    while (running)
    {
        // The result of readBatch decides whether the loop goes on. The callback returns false for
        // HUD_CMD_GUI_SIGNAL, which acts as the shutdown command, after that command has been
        // recorded.
        running = readBatch(commands, batch, command, [&](const HudCommand& received) {
            if (record)
            {
                std::fprintf(record, "%s\n", describe(received).c_str());
                // Flushed for each command, so the test can read the line while this process runs
                // and nothing is lost if it is killed while stalled.
                std::fflush(record);
            }
            if (received.type() == HUD_CMD_GUI_SIGNAL)
                return false;
            if (received.type() == HUD_CMD_PING)
            {
                // The ping's time and string go back unchanged with this process's own time
                // between them, so the sender can match the pong and compare clocks.
                HudCommand pong(HUD_CMD_PONG);
                pong.push(received.param_double(0));
                pong.push(wallClock());
                pong.push(received.param_string(1));
                sendRequest(requests, pong);
            }
            return true;
        });
        // A stalled program stops reading once it has taken its first commands.
        if (running && stall && !batch.empty())
            for (;;)
                pause();
        // Waiting comes after reading, and is left out after shutdown, when the process should
        // exit and not block for another command.
        if (running)
            commands.Wait();
    }
    return 0;
}

// Scripted mode: two pipe slots, operations by slot.
int peer()
{
    vnxPipe pipes[2];
    std::string line;
    while (std::getline(std::cin, line))
    {
        std::istringstream in(line);
        std::string op;
        int slot = 0;
        in >> op >> slot;
        // The mask keeps the index at 0 or 1 whatever the line says: slot 3 means pipe 1. A
        // missing number reads as 0.
        vnxPipe& pipe = pipes[slot & 1];
        std::ostringstream out;
        if (op == "create")
        {
            std::string name;
            int size = 0;
            in >> name >> size;
            out << "ok " << pipe.Create(name.c_str(), size);
        }
        else if (op == "open")
        {
            std::string name;
            int version = 0;
            in >> name >> version;
            out << "ok " << pipe.Open(name.c_str(), version);
        }
        else if (op == "write" || op == "hold")
        {
            int n = 0;
            int byte = 0;
            in >> n >> byte;
            // "hold" fills the bytes but leaves out FastWriteEnd, so the write stays begun and
            // uncommitted. Neither operation wakes the reader; the script has "wakeup" for that. A
            // null pointer is answered with 0 and the pipe's status.
            uint8_t* at = pipe.FastWriteBegin(n);
            if (at)
            {
                std::memset(at, byte, static_cast<size_t>(n));
                if (op == "write")
                    pipe.FastWriteEnd(n);
            }
            out << "ok " << (at != nullptr) << ' ' << pipe.status();
        }
        else if (op == "raw")
        {
            // Bytes given in hexadecimal, committed as one write.
            std::string hex;
            in >> hex;
            std::vector<uint8_t> bytes;
            // Two digits make one byte, so "0aff" gives 10 and 255. A single digit left at the end
            // is ignored.
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            uint8_t* at = pipe.FastWriteBegin(static_cast<int>(bytes.size()));
            if (at)
            {
                std::memcpy(at, bytes.data(), bytes.size());
                pipe.FastWriteEnd(static_cast<int>(bytes.size()));
                pipe.WakeUp();
            }
            out << "ok " << (at != nullptr);
        }
        else if (op == "requests")
        {
            // Small requests (item click data with their number), one write each.
            int count = 0;
            in >> count;
            // Counts only the requests that were given space. A refused one is skipped without a
            // retry, so an answer below count tells how many were written.
            int written = 0;
            for (int i = 0; i < count; ++i)
            {
                HudCommand command(HUD_CMD_ITEM_CLICK_DATA);
                command.push(static_cast<int>(i));
                if (uint8_t* at = pipe.FastWriteBegin(command.size()))
                {
                    command.write(at);
                    pipe.FastWriteEnd(command.size());
                    ++written;
                }
            }
            pipe.WakeUp();
            out << "ok " << written;
        }
        else if (op == "read")
        {
            // The unread bytes: their number, then each command's type, or "x" for bytes
            // that are no command.
            uint8_t* start = nullptr;
            uint8_t* end = pipe.FastReadBegin(&start);
            if (!end)
                out << "ok -1 " << pipe.status();
            else
            {
                out << "ok " << (end - start);
                // The sum of the byte values lets the test check the content without listing it:
                // bytes 1, 2, 3 answer "ok 3 6". The bytes are read in place, so FastReadEnd comes
                // after the loop.
                uint64_t sum = 0;
                for (const uint8_t* b = start; b < end; ++b)
                    sum += *b;
                out << ' ' << sum;
                pipe.FastReadEnd();
            }
        }
        else if (op == "drain")
        {
            // Decodes the unread commands and lists them as the stand-in records them.
            std::vector<uint8_t> batch;
            HudCommand command;
            out << "ok";
            readBatch(pipe, batch, command, [&](const HudCommand& received) {
                out << '\t' << describe(received);
                return true;
            });
        }
        else if (op == "wakeup")
        {
            pipe.WakeUp();
            out << "ok";
        }
        else if (op == "wait")
        {
            // No further line is read until Wait returns, so the arrival of "ok" shows the test
            // when the wait ended.
            pipe.Wait();
            out << "ok";
        }
        else if (op == "version")
            out << "ok " << pipe.Version() << ' ' << pipe.status();
        else if (op == "quit")
            return 0;
        else
            out << "error " << op;
        // endl flushes; otherwise the answer could stay in the buffer while the test waits for it.
        // "quit" returns before this point and gets no answer.
        std::cout << out.str() << std::endl;
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--peer") == 0)
        return peer();
    return standIn();
}
