#pragma once

#include <string>

#include <wx/string.h>

class Socket;

// Line-wise reading and writing over a socket for the text protocols (POP3, the table
// API). Lines end at LF; every CR inside a line is dropped. A partial line stays buffered
// for the next call.
//
// Threading: one thread at a time, like its socket.
class SocketReader
{
public:
    enum read_failure_reason_e
    {
        READ_FAILURE_NONE = 0,
        READ_FAILURE_TIMEOUT = 2,
    };

    SocketReader(Socket* socket, bool owning);
    virtual ~SocketReader();
    SocketReader(const SocketReader&) = delete;
    SocketReader& operator=(const SocketReader&) = delete;

    // The next line; with wait off only what has already arrived is looked at. False
    // with an empty line and READ_FAILURE_TIMEOUT when no whole line came in time.
    bool readLine(wxString& line, read_failure_reason_e& reason, bool wait);
    // The text and CR LF, as UTF-8, in one write.
    void writeLine(const wxString& text);

    static constexpr unsigned readTimeoutMs = 30000;

private:
    Socket* m_socket;
    bool m_owning;
    // Bytes received and not yet handed out. Bytes rather than text, so that a multibyte
    // character split across two reads is decoded whole.
    std::string m_buffer;
};
