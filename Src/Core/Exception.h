#pragma once

#include <exception>
#include <string>

#include <wx/string.h>

// The program's exception: a standard exception that carries one message text.
// Thrown and caught by value; what() gives the message as UTF-8 held by the object.
class Exception : public std::exception
{
public:
    explicit Exception(const wxString& message);
    ~Exception() override;

    const char* what() const noexcept override;

    // The message as the thrower gave it.
    const wxString& getMessage() const { return m_message; }

private:
    wxString m_message;
    std::string m_utf8;
};

// Thrown by a socket read when the peer closed a connection that must not close.
class SocketCloseException : public Exception
{
public:
    SocketCloseException();
};
