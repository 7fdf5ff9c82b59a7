/*
 * Converts the message to UTF-8 once, in the constructor, so that what() neither allocates nor
 * throws.
 */
#include "Core/Exception.h"

Exception::Exception(const wxString& message)
    : m_message(message)
    , m_utf8(message.utf8_string())
{
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    return m_utf8.c_str();
}

SocketCloseException::SocketCloseException()
    : Exception("The socket has been closed by the server.")
{
}
