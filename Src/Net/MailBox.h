#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class SslSocket;
class SocketReader;

// A POP3 mailbox (APOP, CAPA and STLS) through which hand histories arrive by e-mail.
// With "Use SSL/TLS" the connection is TLS from its first byte; without it the plain
// connection must be upgraded by STLS before any credential is sent. A server whose
// certificate does not verify, or that offers no STLS, is never given the password.
//
// Calling order: connect, refresh, the per-message operations, disconnect. Indexes are
// 0-based. Header blocks (TOP) and whole messages (RETR) are fetched once and cached.
// Every failure is caught inside its operation, logged under "MailBox" and handed back as
// the `error` text with an empty result.
//
// Threading: one thread at a time; the import page and the import thread share one
// mailbox through a SmartPointer and never use it together.
class MailBox
{
public:
    MailBox();
    ~MailBox();
    MailBox(const MailBox&) = delete;
    MailBox& operator=(const MailBox&) = delete;

    bool connect(const wxString& server, int port, const wxString& user, const wxString& password, bool useSsl,
                 wxString& error);
    void disconnect();
    bool refresh(wxString& error);
    int getMessageCount() const { return m_count; }

    wxString getMessage(int index, wxString& error);
    wxString getMessageHeaders(int index, wxString& error);
    wxString getMessageFrom(int index, wxString& error);
    wxString getMessageSubject(int index, wxString& error);
    wxDateTime getMessageDate(int index, wxString& error);
    int64_t getMessageSize(int index, wxString& error);
    bool removeMessage(int index, wxString& error);

    // An RFC 2047 word ("=?charset?B|Q?text?=") decoded; other values unchanged.
    static wxString decodeEncodedWord(const wxString& value);

    static constexpr unsigned waitMs = 30000;

private:
    bool validIndex(int index) const { return index >= 0 && index < m_count; }
    wxString readLine();
    void send(const wxString& command);
    wxString readMultiLine(bool undoDotStuffing);
    // The value after "name:" on the first header line that starts with it.
    Array<wxString> headerLines(int index, wxString& error);

    SmartPointer<SslSocket> m_socket;
    SmartPointer<SocketReader> m_reader;
    int m_count = -1;
    Array<int64_t> m_sizes;
    Array<wxString> m_headerCache;
    Array<wxString> m_messageCache;
};
