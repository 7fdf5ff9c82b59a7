/*
 * Turns the byte stream of a socket into text lines and sends lines back. Received bytes collect
 * in m_buffer until a line feed is there; only then is the line cut out and decoded, and the
 * surplus serves later calls.
 */
#include "Net/SocketReader.h"

#include <cstdlib>
#include <cwchar>

#include "Net/Socket.h"
#include "Net/SslSocket.h"

namespace
{
// The line's bytes decoded by the current locale's multibyte conversion, as mbstowcs
// does; bytes that do not decode are taken one by one as Latin-1 rather than losing the
// line.
wxString decodeLine(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    std::mbstate_t state{};
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0)
    {
        wchar_t wc;
        const size_t n = std::mbrtowc(&wc, p, left, &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
        {
            // The state is unspecified after a failed conversion and must start afresh. In a UTF-8
            // locale a lone byte E9 becomes U+00E9, and decoding resumes at the next byte.
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
            ++p;
            --left;
            state = std::mbstate_t{};
            continue;
        }
        // mbrtowc reports a NUL as length 0, so the step is made by hand; the NUL itself is
        // dropped.
        if (n == 0)
        {
            ++p;
            --left;
            continue;
        }
        out.push_back(wc);
        p += n;
        left -= n;
    }
    return wxString(out);
}
}

SocketReader::SocketReader(Socket* socket, bool owning)
    : m_socket(socket)
    , m_owning(owning)
{
}

SocketReader::~SocketReader()
{
    if (m_owning)
        delete m_socket;
}

bool SocketReader::readLine(wxString& line, read_failure_reason_e& reason, bool wait)
{
    size_t lf;
    while ((lf = m_buffer.find('\n')) == std::string::npos)
    {
        // The limit holds for each wait, not for the whole line, so a line that trickles in may
        // take longer.
        const unsigned ms = wait ? readTimeoutMs : 0;
        if (!socketCanRead(m_socket, ms))
        {
            line.clear();
            reason = READ_FAILURE_TIMEOUT;
            return false;
        }
        char chunk[65536];
        const int n = m_socket->read(chunk, sizeof chunk);
        if (n > 0)
            m_buffer.append(chunk, static_cast<size_t>(n));
    }
    // With a CR LF b LF buffered, lf is 2: the line becomes a, and b LF stays for the next call.
    std::string bytes = m_buffer.substr(0, lf);
    m_buffer.erase(0, lf + 1);
    std::erase(bytes, '\r');
    line = decodeLine(bytes);
    reason = READ_FAILURE_NONE;
    return true;
}

void SocketReader::writeLine(const wxString& text)
{
    const std::string utf8 = (text + "\r\n").utf8_string();
    m_socket->write(utf8.data(), static_cast<int>(utf8.size()));
}
