#include "Net/FormPost.h"

#include <cstring>
#include <exception>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Net/HttpConnection.h"

namespace
{
// The table-data and feed endpoints are called many times a minute; their attempts
// would drown the log.
bool isQuietPath(const wxString& path)
{
    return path.Contains("tabledata") || path.Contains("vn_feed") || path.Contains("seatwise");
}
}

bool vnxPostFormData(const wxString& server, const wxString& path, const wxString& contentType,
                     const wxString& body, int timeoutMs, wxMemoryBuffer& response, bool logAttempt,
                     Headers* headers)
{
    if (logAttempt && !isQuietPath(path))
        logMessage("System", "Attempting to connect to: " + server + path);
    const int start = vnxGetTime();
    try
    {
        HttpConnection connection;
        connection.timeout = static_cast<unsigned>(timeoutMs);
        if (!connection.connect(server))
            return false;
        Buffer reply;
        if (!contentType.empty())
        {
            // A post that failed with nothing read (the server's time-out ran out, the
            // exchange broke off) brought no answer; an error status with a body is an
            // answer for the caller to judge.
            if (!connection.post(path, contentType, body, reply, headers) && reply.getSize() == 0)
                return false;
        }
        else
            reply = connection.get(path, headers);

        const size_t size = static_cast<size_t>(reply.getSize());
        if (response.GetBufSize() < size)
        {
            // The toolkit's buffer adds its own 1024 bytes of room when it grows, and gives
            // null rather than throwing when it cannot; nothing is copied past what it holds.
            if (!response.GetWriteBuf(size))
                throw std::bad_alloc();
        }
        if (size > 0)
            std::memcpy(response.GetData(), reply.getData(), size);
        response.SetDataLen(size);
        logMessage("vnxPostFormData",
                   wxString::Format("Success: %u ms", static_cast<unsigned>(vnxGetTime() - start)));
        return true;
    }
    catch (const std::exception& e)
    {
        logMessage("vnxPostFormData", wxString::Format("Error: %s", wxString::FromUTF8(e.what())));
    }
    catch (...)
    {
        logMessage("vnxPostFormData", "Unknown exception occurred");
    }
    return false;
}
