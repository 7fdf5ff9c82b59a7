#include "Net/HttpConnection.h"

#include <algorithm>
#include <exception>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Net/Headers.h"
#include "Net/Request.h"
#include "Net/Response.h"
#include "Net/SslSocket.h"
#include "Net/Url.h"

namespace
{
constexpr int kPiece = 65536;
const wxString kLog = "HttpConnection";

void addDefaultHeaders(Headers& h)
{
    h.addField(FIELD_REFERER, "Velvane Application");
    h.addField(FIELD_USER_AGENT, HttpConnection::userAgent);
}

void copyFields(Headers& to, const Headers& from)
{
    const Array<wxString> names = from.getFields();
    // A name listed several times is copied once with all its values, in order.
    Array<wxString> done;
    for (int i = 0; i < names.getCount(); ++i)
    {
        bool seen = false;
        for (int j = 0; j < done.getCount() && !seen; ++j)
            seen = done[j].length() == names[i].length() && done[j].IsSameAs(names[i], false);
        if (seen)
            continue;
        done.add(names[i]);
        for (int k = 0; k < from.getFieldCount(names[i]); ++k)
            to.addField(names[i], from.getField(names[i], k));
    }
}

bool isSuccess(const Response& r)
{
    return r.responseCodeMatches(Response::ANY_2XX);
}
}

const char* const HttpConnection::userAgent = "Velvane 4.18.14";

HttpConnection::HttpConnection() = default;

HttpConnection::~HttpConnection()
{
    if (m_socket)
        m_socket->close();
    m_socket.release();
}

bool HttpConnection::connect(const wxString& url)
{
    m_baseUrl = url;
    wxString target = url;
    const wxString proxyServer = ApplicationOptions::proxyServer();
    const int proxyPort = ApplicationOptions::proxyPort();
    if (!proxyServer.empty())
    {
        target = proxyServer;
        logMessage(kLog, wxString::Format("Using proxy server: %s:%d", proxyServer, proxyPort));
    }
    const bool https = url.Lower().StartsWith("https://");
    const bool proxied = !proxyServer.empty() || proxyPort != 0;

    try
    {
        const Url base(url);
        // An explicit port of the address is the server's port; the defaults otherwise.
        m_port = base.getPort() != 0 ? base.getPort() : (https ? 443u : 80u);

        if (https && proxied)
        {
            // TLS runs end to end inside a CONNECT tunnel: the proxy only relays bytes, so
            // passwords and session digests never cross it in the clear.
            const Url proxy(target);
            if (target.Lower().StartsWith("https://"))
            {
                logMessage(kLog, "Connect Failed: an https address cannot be tunnelled through a TLS proxy");
                return false;
            }
            const unsigned dialPort = proxyPort != 0 ? static_cast<unsigned>(proxyPort) : m_port;
            SslSocket* tls = new SslSocket;
            m_socket = tls;
            m_viaProxy = false;
            if (!tls->TcpSocket::connect(proxy.getHostName(), dialPort, timeout) ||
                !openTunnel(base.getHostName(), m_port))
            {
                logMessage(kLog, "Connect Failed: " + tls->lastError);
                return false;
            }
            tls->setHostName(base.getHostName());
            if (!tls->sslConnect())
            {
                logMessage(kLog, "Connect Failed: " + tls->lastError);
                return false;
            }
            m_socket->throwOnClose = true;
            return true;
        }

        const bool tlsToTarget = target.Lower().StartsWith("https://");
        if (tlsToTarget)
            m_socket = new SslSocket;
        else
            m_socket = new TcpSocket;
        m_viaProxy = proxyPort != 0;
        const Url dial(target);
        unsigned dialPort;
        if (proxyPort != 0)
            dialPort = static_cast<unsigned>(proxyPort);
        else if (!proxyServer.empty())
            dialPort = tlsToTarget ? 443u : 80u;
        else
            dialPort = m_port;
        if (!m_socket->connect(dial.getHostName(), dialPort, timeout))
        {
            logMessage(kLog, "Connect Failed: " + m_socket->lastError);
            return false;
        }
        m_socket->throwOnClose = true;
        return true;
    }
    catch (const std::exception& e)
    {
        logMessage(kLog, wxString("Connect Failed: ") + wxString::FromUTF8(e.what()));
        return false;
    }
}

bool HttpConnection::openTunnel(const wxString& host, unsigned port)
{
    const wxString authority = wxString::Format("%s:%u", host, port);
    const wxString head = "CONNECT " + authority + " HTTP/1.1\r\n" + FIELD_HOST + ": " + authority + "\r\n" +
                          FIELD_USER_AGENT + ": " + userAgent + "\r\n\r\n";
    try
    {
        const std::string bytes = head.utf8_string();
        httpWriteAll(m_socket.get(), bytes.data(), static_cast<int>(bytes.size()), timeout);
        if (!m_socket->canRead(nullptr, timeout))
        {
            m_socket->lastError = "The proxy did not answer the tunnel request";
            return false;
        }
        Response reply;
        reply.readHead(m_socket.get());
        if (!isSuccess(reply))
        {
            m_socket->lastError =
                wxString::Format("The proxy refused the tunnel: %d %s", reply.getResponseCode(), reply.getResponseMessage());
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        m_socket->lastError = wxString::FromUTF8(e.what());
        return false;
    }
}

Buffer HttpConnection::get(const wxString& path, Headers* headers)
{
    responseCode = 0;
    Request request;
    addDefaultHeaders(request.accessHeaders());
    if (headers)
        copyFields(request.accessHeaders(), *headers);
    Url url(m_baseUrl + path);
    url.setPort(m_port);
    request.write(m_socket.get(), url, m_viaProxy);
    if (!socketCanRead(m_socket.get(), timeout))
    {
        logMessage(kLog, "Timeout waiting for server response to get: " + url.getUrl());
        return Buffer();
    }
    Response response;
    response.read(m_socket.get());
    responseCode = response.getResponseCode();
    if (!isSuccess(response))
        logMessage(kLog, wxString::Format("Server responded with: %d", response.getResponseCode()));
    return response.getContent();
}

bool HttpConnection::post(const wxString& path, const wxString& contentType, const wxString& body, Buffer& reply,
                          Headers* headers)
{
    try
    {
        Request request;
        if (headers)
            copyFields(request.accessHeaders(), *headers);
        else
            addDefaultHeaders(request.accessHeaders());
        if (!contentType.empty() && !body.empty())
        {
            request.setMethod("POST");
            request.setContent(contentType, Buffer(body));
        }
        Url url(m_baseUrl + path);
        url.setPort(m_port);
        request.write(m_socket.get(), url, m_viaProxy);
        if (!socketCanRead(m_socket.get(), timeout))
        {
            errorText = "Timeout waiting for server response for post: " + url.getUrl();
            logMessage(kLog, errorText);
            return false;
        }
        Response response;
        response.read(m_socket.get());
        reply = response.getContent();
        if (!isSuccess(response))
        {
            errorText = wxString::Format("Server responded with: %d", response.getResponseCode());
            logMessage(kLog, errorText);
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        errorText = "Exception: " + wxString::FromUTF8(e.what());
    }
    catch (...)
    {
        errorText = "Exception: Unknown";
    }
    logMessage(kLog, errorText);
    return false;
}

int HttpConnection::write(Buffer& data)
{
    int last = 0;
    for (int offset = 0; offset < data.getSize();)
    {
        if (!m_socket->canWrite(nullptr, timeout))
            return -1;
        last = m_socket->write(data.getData(offset), std::min(kPiece, data.getSize() - offset));
        offset += last;
    }
    return last;
}

bool HttpConnection::waitWritable()
{
    return m_socket->canWrite(nullptr, timeout);
}

int HttpConnection::postRequestHeader(const wxString& path, Request& request)
{
    finished = false;
    m_blockOffset = 0;
    m_pendingBlock = Buffer();
    try
    {
        Url url(m_baseUrl + path);
        url.setPort(m_port);
        Buffer head = request.writeHeader(url, m_viaProxy);
        if (write(head) < 0 || !waitWritable())
        {
            finished = true;
            logMessage(kLog, "Timeout waiting for writing");
            return -1;
        }
        return head.getSize();
    }
    catch (...)
    {
        finished = true;
        logMessage(kLog, "postRequestHeader():Exception");
        return -1;
    }
}

int HttpConnection::postRequestBlock(Request& request)
{
    try
    {
        int count = 0;
        if (m_pendingBlock.getSize() == 0)
        {
            if (request.nextContent())
            {
                Buffer partHead = request.writeContentHeader();
                if (write(partHead) < 0)
                {
                    finished = true;
                    logMessage(kLog, "Timeout waiting for writing");
                    return -1;
                }
                count = partHead.getSize();
                m_blockOffset = 0;
                m_pendingBlock = request.getContentData();
            }
            else
            {
                finished = true;
                return 0;
            }
        }
        else
        {
            if (m_blockOffset < m_pendingBlock.getSize())
            {
                count = m_socket->write(m_pendingBlock.getData(m_blockOffset),
                                        std::min(kPiece, m_pendingBlock.getSize() - m_blockOffset));
                m_blockOffset += count;
            }
            if (m_blockOffset >= m_pendingBlock.getSize())
            {
                m_blockOffset = 0;
                m_pendingBlock = Buffer();
            }
        }
        if (!waitWritable())
        {
            finished = true;
            logMessage(kLog, "Timeout waiting for writing");
            return -1;
        }
        return count;
    }
    catch (...)
    {
        finished = true;
        logMessage(kLog, "postRequestBlock():Exception");
        return -1;
    }
}

int HttpConnection::postRequestFooter(Request& request)
{
    try
    {
        Buffer footer = request.writeContentFooter();
        if (write(footer) < 0 || !waitWritable())
        {
            logMessage(kLog, "Timeout waiting for writing");
            return -1;
        }
        return footer.getSize();
    }
    catch (...)
    {
        logMessage(kLog, "postRequestFooter():Exception");
        return -1;
    }
}

Buffer HttpConnection::postRequestResponse(Request&)
{
    responseCode = 0;
    if (!socketCanRead(m_socket.get(), timeout))
    {
        logMessage(kLog, "Timeout waiting for read");
        return Buffer();
    }
    Response response;
    response.read(m_socket.get());
    responseCode = response.getResponseCode();
    if (!isSuccess(response))
    {
        logMessage(kLog, wxString::Format("Server responded with: %d", response.getResponseCode()));
        logMessage(kLog, "Response:\n" + response.getContent().toString());
    }
    return response.getContent();
}
