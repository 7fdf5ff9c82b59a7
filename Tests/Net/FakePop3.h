#pragma once

// A POP3 server speaking just enough of the protocol for the mailbox client and the
// import from e-mail: login paths (APOP, USER/PASS, STLS), listing, retrieval and
// deletion. It records every command with whether it came over TLS.

#include <mutex>
#include <string>
#include <vector>

#include "Core/Digests.h"
#include "Net/LoopbackServer.h"

namespace NetTest
{
// A POP3 server speaking just enough of the protocol; it records every command with
// whether it came over TLS.
struct FakePop3
{
    bool tlsFromStart = false;
    std::vector<std::string> capabilities;
    std::string greeting = "+OK ready <1896.697170952@dbc.mtview.ca.us>";
    std::string password = "tanstaaf";
    std::vector<std::string> messages;
    std::string stat;

    std::mutex mutex;
    std::vector<std::string> commands;

    void serve(Connection& c, SSL_CTX* tls)
    {
        bool secure = tlsFromStart;
        auto send = [&](const std::string& line) { c.write(line + "\r\n"); };
        send(greeting);
        for (;;)
        {
            std::string line = c.readUntil("\r\n");
            if (line.empty())
                return;
            line.resize(line.size() - 2);
            {
                std::lock_guard<std::mutex> lock(mutex);
                commands.push_back((secure ? "tls " : "plain ") + line);
            }
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "CAPA")
            {
                send("+OK");
                for (const std::string& cap : capabilities)
                    send(cap);
                send(".");
            }
            else if (verb == "STLS")
            {
                send("+OK begin TLS");
                if (!c.startTls(tls))
                    return;
                secure = true;
            }
            else if (verb == "APOP")
            {
                const std::string stamp = greeting.substr(greeting.find('<'));
                const std::string digest = Md5::generateChecksum(wxString(stamp + password)).ToStdString();
                send(line == "APOP mrose " + digest ? "+OK maildrop locked" : "-ERR permission denied");
            }
            else if (verb == "USER")
                send("+OK");
            else if (verb == "PASS")
                send(line == "PASS " + password ? "+OK logged in" : "-ERR invalid password");
            else if (verb == "STAT")
                send(stat.empty() ? "+OK " + std::to_string(messages.size()) + " 320" : stat);
            else if (verb == "LIST")
            {
                send("+OK");
                for (size_t i = 0; i < messages.size(); ++i)
                    send(std::to_string(i + 1) + " " + std::to_string(messages[i].size()));
                send("0 5");
                send("99 5");
                send(".");
            }
            else if (verb == "RETR" || verb == "TOP" || verb == "DELE")
            {
                const size_t n = std::stoul(line.substr(verb.size() + 1));
                if (n < 1 || n > messages.size())
                {
                    send("-ERR no such message");
                    continue;
                }
                if (verb == "DELE")
                {
                    send("+OK deleted");
                    continue;
                }
                send("+OK");
                c.write(messages[n - 1]);
                send(".");
            }
            else if (verb == "QUIT")
            {
                send("+OK bye");
                return;
            }
            else
                send("-ERR unknown");
        }
    }
    std::vector<std::string> seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return commands;
    }
};
} // namespace NetTest
