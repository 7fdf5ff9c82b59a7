/*
 * Speaks POP3 over a line reader laid on a socket. connect() builds both and logs in, refresh()
 * sizes the three per-message lists from STAT and fills the sizes from LIST, and the per-message
 * calls then send a 1-based number for a 0-based index. Subject, date and sender are picked out of
 * the cached header block, so they can share one TOP request. Helpers signal trouble by throwing,
 * and the public operations turn the exception into the error text. The reader works on a raw
 * pointer to the socket, so it must go before the socket does.
 */
#include "Net/MailBox.h"

#include <exception>

#include <wx/strconv.h>

#include "Core/Digests.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Net/SocketReader.h"
#include "Net/SslSocket.h"

namespace
{
const wxString kLog = "MailBox";
const wxString kLogError = "MailBox (Error)";
const wxString kNoTls = "The server does not offer STLS: the user name and password are not sent unencrypted";

// An empty line counts as a refusal just as "-ERR" does, so a reply that never came needs no
// separate test.
bool isOk(const wxString& line)
{
    return line.StartsWith("+OK");
}

wxString stripped(wxString text)
{
    return text.Trim(true).Trim(false);
}

// Assigns each element itself, so refresh() starts from lists that hold nothing of the previous
// session.
template <typename T>
Array<T> freshArray(int count, const T& value)
{
    Array<T> a;
    a.allocate(count, count > 10 ? count : 10);
    for (int i = 0; i < count; ++i)
        a[i] = value;
    return a;
}
}

MailBox::MailBox() = default;

// Sends no QUIT: a POP3 server carries out the deletions marked by removeMessage() only after the
// QUIT of disconnect().
MailBox::~MailBox()
{
    m_reader.release();
    m_socket.release();
}

// Drops the success flag and the reason, so it suits single replies that go on to isOk(). Loops
// that wait for a closing "." call the reader directly, because they must stop when a read fails.
wxString MailBox::readLine()
{
    wxString line;
    SocketReader::read_failure_reason_e reason = SocketReader::READ_FAILURE_NONE;
    m_reader->readLine(line, reason, true);
    return line;
}

void MailBox::send(const wxString& command)
{
    m_reader->writeLine(command);
}

bool MailBox::connect(const wxString& server, int port, const wxString& user, const wxString& password, bool useSsl,
                      wxString& error)
{
    m_reader.release();
    m_socket = new SslSocket;
    // Splits failures in two: before it is set the caller gets the real text, afterwards the
    // general login message, while the log receives the real text in both cases.
    bool loginStep = false;
    try
    {
        // Without "Use SSL/TLS" the server speaks plain POP3 first and is upgraded by
        // STLS below; with it, TLS runs from the first byte.
        m_socket->setHostName(server);
        // The qualified call picks the plain TCP connect of the base class, which leaves the TLS
        // handshake to sslConnect() after STLS.
        const bool connected = useSsl ? m_socket->connect(server, static_cast<unsigned>(port), waitMs)
                                      : m_socket->TcpSocket::connect(server, static_cast<unsigned>(port), waitMs);
        if (!connected)
            throw Exception(m_socket->lastError);
        m_reader = new SocketReader(m_socket.get(), false);
        if (!m_socket->canRead(waitMs))
            throw Exception("Server did not respond");
        // Kept beyond this step because the APOP digest is computed from the timestamp inside it.
        const wxString greeting = readLine();

        bool stls = false;
        bool apop = false;
        bool secured = useSsl;
        if (!useSsl)
        {
            send("CAPA");
            if (isOk(readLine()))
            {
                // The capability list has to be read up to its "." even once STLS is found, or its
                // remaining lines would be taken for the reply to the next command.
                for (;;)
                {
                    wxString line;
                    SocketReader::read_failure_reason_e reason;
                    if (!m_reader->readLine(line, reason, true))
                        throw Exception("Unable to read line from server");
                    if (line == ".")
                        break;
                    if (line.IsSameAs("STLS", false))
                        stls = true;
                    else if (line.IsSameAs("APOP", false))
                        apop = true;
                }
                if (stls)
                {
                    send("STLS");
                    if (isOk(readLine()))
                    {
                        // Lines read before the upgrade belong to the plain session.
                        m_reader = new SocketReader(m_socket.get(), false);
                        if (!m_socket->sslConnect())
                            throw Exception(m_socket->lastError);
                        secured = true;
                    }
                }
            }
            // Reached with secured still false when CAPA is refused, STLS is not listed or STLS is
            // refused. Throwing here keeps the login commands below off a plain connection.
            if (!secured)
                throw Exception(kNoTls);
        }

        loginStep = true;
        // CAPA is asked only on the plain path, so a connection that began with TLS goes straight
        // to USER and PASS.
        if (apop)
        {
            const int open = greeting.Find('<');
            // A failed find() gives npos, which becomes -1 as an int and so equals wxNOT_FOUND in
            // the test below.
            const int close = open == wxNOT_FOUND ? wxNOT_FOUND : greeting.find('>', static_cast<size_t>(open));
            if (open == wxNOT_FOUND || close == wxNOT_FOUND)
                logMessage(kLog, "Unable to locate digest in greeting");
            else
            {
                // The digest covers the stamp with both angle brackets, followed by the password.
                // In "+OK ready <12.34@host>" open is 10 and close is 21, so 12 characters are
                // taken.
                const wxString stamp = greeting.Mid(static_cast<size_t>(open), static_cast<size_t>(close - open + 1));
                send("APOP " + user + " " + Md5::generateChecksum(stamp + password));
                if (isOk(readLine()))
                    return true;
            }
        }
        // Also the fallback when the greeting has no stamp or the server refuses APOP.
        send("USER " + user);
        const wxString userReply = readLine();
        if (!isOk(userReply))
            throw Exception("Unable to validate user: " + userReply);
        send("PASS " + password);
        const wxString passReply = readLine();
        if (!isOk(passReply))
            throw Exception("Unable to validate password: " + passReply);
        return true;
    }
    catch (const std::exception& e)
    {
        const wxString text = wxString::FromUTF8(e.what());
        logMessage(kLog, wxString::Format("Error: %s", text));
        error = loginStep ? wxString("Invalid username or password") : text;
        return false;
    }
}

void MailBox::disconnect()
{
    if (m_socket)
    {
        // The farewell is a courtesy: it is skipped if the socket cannot be written to, and the
        // reply is awaited for at most a second and not read.
        if (m_socket->canWrite(nullptr, waitMs) && m_reader)
        {
            send("QUIT");
            m_socket->canRead(1000);
        }
        m_socket->close();
        m_reader.release();
        m_socket.release();
    }
    // Makes validIndex() refuse every index, so the per-message calls return before they touch the
    // released reader.
    m_count = -1;
}

bool MailBox::refresh(wxString& error)
{
    try
    {
        if (!m_reader)
            throw Exception("Unable to list emails");
        send("STAT");
        const wxString stat = readLine();
        if (!isOk(stat))
            throw Exception("Unable to list emails");
        long count = 0;
        const int first = stat.Find(' ');
        if (first != wxNOT_FOUND)
        {
            // The count lies between the first two spaces: for "+OK 3 4096" they are at 3 and 5,
            // which gives "3". A reply without a second space counts as an empty mailbox.
            const size_t second = stat.find(' ', static_cast<size_t>(first) + 1);
            if (second != wxString::npos &&
                !stat.Mid(static_cast<size_t>(first) + 1, second - static_cast<size_t>(first) - 1).ToLong(&count))
                count = 0;
            if (second == wxString::npos)
                count = 0;
        }
        // A negative count cannot size the lists: the mailbox reads as empty.
        if (count < 0 || count > 0x7FFFFFFF)
            count = 0;
        m_count = static_cast<int>(count);
        // Fresh lists also drop the cached texts, which matters because message numbers are
        // assigned anew in each session.
        m_sizes = freshArray<int64_t>(m_count, 0);
        m_headerCache = freshArray<wxString>(m_count, wxString());
        m_messageCache = freshArray<wxString>(m_count, wxString());

        if (m_count >= 1)
        {
            send("LIST");
            if (!isOk(readLine()))
                throw Exception("Unable to list emails");
            for (;;)
            {
                wxString line;
                SocketReader::read_failure_reason_e reason;
                if (!m_reader->readLine(line, reason, true))
                    throw Exception("Unable to read line from server");
                if (line == ".")
                    break;
                if (line.StartsWith("."))
                    continue;
                const int space = line.Find(' ');
                long number = 0;
                long long size = 0;
                if (!line.Left(space == wxNOT_FOUND ? line.length() : static_cast<size_t>(space)).ToLong(&number))
                    number = 0;
                if (space == wxNOT_FOUND || !line.Mid(static_cast<size_t>(space) + 1).ToLongLong(&size))
                    size = 0;
                // A line "2 1500" stores 1500 at index 1. An unreadable number has become 0 and is
                // ignored here together with numbers beyond the STAT count, so the write stays
                // inside the list.
                if (number >= 1 && number <= m_count)
                    m_sizes[static_cast<int>(number) - 1] = size;
            }
        }
        return true;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        logMessage(kLogError, error);
        return false;
    }
}

// Collects the lines up to the closing "." and ends each with CRLF, which getMessageHeaders()
// relies on to find the blank line. Throws when a read fails, so callers need their own try block.
wxString MailBox::readMultiLine(bool undoDotStuffing)
{
    wxString text;
    for (;;)
    {
        wxString line;
        SocketReader::read_failure_reason_e reason;
        if (!m_reader->readLine(line, reason, true))
            throw Exception("Unable to read line from server");
        if (line == ".")
            break;
        // The server doubles a leading dot, so "..abc" becomes ".abc". The end test must come
        // first: a stuffed ".." turns into "." here and would otherwise end the message early.
        if (undoDotStuffing && line.length() >= 2 && line[0] == '.')
            line.Remove(0, 1);
        text += line + "\r\n";
    }
    return text;
}

wxString MailBox::getMessage(int index, wxString& error)
{
    if (!validIndex(index))
    {
        error = "Message index out of bounds";
        return wxString();
    }
    // An empty entry means "not fetched yet", so a message whose text is empty is requested again
    // on each call.
    if (!m_messageCache[index].empty())
        return m_messageCache[index];
    try
    {
        send(wxString::Format("RETR %d", index + 1));
        if (!isOk(readLine()))
            throw Exception(wxString::Format("Unable to retrieve message %d", index + 1));
        const wxString text = readMultiLine(true);
        m_messageCache[index] = text;
        return text;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        logMessage(kLogError, error);
        return wxString();
    }
}

wxString MailBox::getMessageHeaders(int index, wxString& error)
{
    if (!validIndex(index))
    {
        error = "Message index out of bounds";
        return wxString();
    }
    if (!m_headerCache[index].empty())
        return m_headerCache[index];
    try
    {
        // TOP needs a count of body lines; the one asked for is cut off again below, along with
        // the blank line before it.
        send(wxString::Format("TOP %d 1", index + 1));
        if (!isOk(readLine()))
            throw Exception(wxString::Format("Unable to retrieve message %d", index + 1));
        wxString text = readMultiLine(false);
        const int end = text.Find("\r\n\r\n");
        if (end != wxNOT_FOUND)
            text = text.Left(static_cast<size_t>(end));
        m_headerCache[index] = text;
        return text;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        logMessage(kLogError, error);
        return wxString();
    }
}

Array<wxString> MailBox::headerLines(int index, wxString& error)
{
    return wxTokenize(getMessageHeaders(index, error), "\r\n", false);
}

// An empty result can mean a failed fetch or a missing field; only the first sets error. The value
// is trimmed before decoding because decodeEncodedWord() looks for "=?" at the very start.
wxString MailBox::getMessageSubject(int index, wxString& error)
{
    const Array<wxString> lines = headerLines(index, error);
    for (int i = 0; i < lines.getCount(); ++i)
        if (lines[i].Lower().StartsWith("subject:"))
            return decodeEncodedWord(stripped(lines[i].Mid(8)));
    return wxString();
}

wxDateTime MailBox::getMessageDate(int index, wxString& error)
{
    const Array<wxString> lines = headerLines(index, error);
    for (int i = 0; i < lines.getCount(); ++i)
    {
        if (!lines[i].Lower().StartsWith("date:"))
            continue;
        // A date that does not parse does not end the search, and if none does the caller gets an
        // invalid wxDateTime.
        wxDateTime date;
        if (date.ParseRfc822Date(stripped(lines[i].Mid(5))))
            return date;
    }
    return wxDateTime();
}

// Prefers the display name and falls back to the bare address: "Desk" <desk@host> gives Desk,
// while <desk@host> alone gives desk@host.
wxString MailBox::getMessageFrom(int index, wxString& error)
{
    const Array<wxString> lines = headerLines(index, error);
    for (int i = 0; i < lines.getCount(); ++i)
    {
        if (!lines[i].Lower().StartsWith("from:"))
            continue;
        wxString value = stripped(lines[i].Mid(5));
        const int open = value.Find('<');
        if (open == wxNOT_FOUND)
            return value;
        const size_t close = value.find('>', static_cast<size_t>(open));
        const wxString address = close == wxString::npos ? value.Mid(static_cast<size_t>(open))
                                                         : value.Mid(static_cast<size_t>(open), close - open + 1);
        wxString display = value;
        display.Replace(address, "", true);
        wxString result = stripped(display);
        if (result.empty())
        {
            result = address.Mid(1);
            if (result.EndsWith(">"))
                result.RemoveLast();
        }
        if (result.length() >= 2 && result.StartsWith("\"") && result.EndsWith("\""))
        {
            // Takes the text up to the second quote: for "Desk" in quotes that is position 5, so
            // four characters are kept.
            const size_t second = result.find('"', 1);
            result = stripped(result.Mid(1, second - 1));
        }
        return decodeEncodedWord(result);
    }
    return wxString();
}

// Answers from the LIST sizes without asking the server; 0 without an error means LIST gave no
// usable size.
int64_t MailBox::getMessageSize(int index, wxString& error)
{
    if (!validIndex(index))
    {
        error = "Message index out of bounds";
        return 0;
    }
    return m_sizes[index];
}

// DELE only marks the message. Numbers do not shift within a session, so the other indexes and
// both caches stay valid.
bool MailBox::removeMessage(int index, wxString& error)
{
    if (!validIndex(index))
    {
        error = "Message index out of bounds";
        return false;
    }
    try
    {
        send(wxString::Format("DELE %d", index + 1));
        if (!isOk(readLine()))
            throw Exception(wxString::Format("Unable to delete message %d", index + 1));
        return true;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        logMessage(kLogError, error);
        return false;
    }
}

wxString MailBox::decodeEncodedWord(const wxString& value)
{
    if (!value.StartsWith("=?"))
        return value;
    const Array<wxString> pieces = wxTokenize(value, "?", false);
    // One whole word splits into five pieces: "=?utf-8?B?SGk=?=" gives "=", "utf-8", "B", "SGk="
    // and "=". Two words in a row give nine and are returned undecoded.
    if (pieces.getCount() != 5)
        return value;
    const wxString& charset = pieces[1];
    const wxString& kind = pieces[2];
    const wxString& text = pieces[3];
    if (kind == "B")
    {
        wxCSConv conv(charset);
        if (!conv.IsOk())
            return "ERROR: Charset = " + charset;
        const Buffer bytes = vnxBase64Decode(text);
        if (bytes.getSize() == 0)
            return wxString();
        return wxString(reinterpret_cast<const char*>(bytes.getData()), conv, static_cast<size_t>(bytes.getSize()));
    }
    if (kind == "Q")
        return Xml::decodeEqual(text);
    return "ERROR: Encoding = " + kind;
}
