// COPY FROM STDIN: the statement and the whole data text, synchronously or with the final
// result left for checkResults.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "Core/Log.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresResultSet.h"

namespace
{
#if wxUSE_UNICODE_UTF8
// Hands the data to libpq and ends it. libpq counts bytes in an int, so data beyond that
// would go in further calls; any text of a realistic size goes in one.
bool putCopyData(PGconn* conn, const char* bytes, size_t length)
{
    while (length > 0)
    {
        const int chunk = length > size_t(INT_MAX) ? INT_MAX : int(length);
        if (PQputCopyData(conn, bytes, chunk) != 1)
            return false;
        bytes += chunk;
        length -= size_t(chunk);
    }
    return PQputCopyEnd(conn, nullptr) == 1;
}
#endif

// Converts the data text to UTF-8 a piece at a time and hands each piece to libpq as soon
// as it is made, then ends the data: the server parses the first rows while the rest is
// still being converted, and no copy of the whole text is ever held. A code point that
// UTF-8 cannot carry (a lone surrogate) goes as U+FFFD.
bool streamCopyData(PGconn* conn, const wxString& data)
{
#if wxUSE_UNICODE_UTF8
    const wxScopedCharBuffer bytes = data.utf8_str();
    return putCopyData(conn, bytes.data(), bytes.length());
#else
    constexpr size_t kPiece = 1 << 15; // characters per piece
    std::string piece;
    piece.reserve(kPiece * 4);
    const wchar_t* chars = data.wc_str();
    const size_t length = data.length();
    for (size_t at = 0; at < length;)
    {
        piece.clear();
        const size_t end = std::min(length, at + kPiece);
        for (; at < end; ++at)
        {
            uint32_t c = static_cast<uint32_t>(chars[at]);
            if (c < 0x80)
            {
                piece.push_back(static_cast<char>(c));
                continue;
            }
            if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
                c = 0xFFFD;
            if (c < 0x800)
            {
                piece.push_back(static_cast<char>(0xC0 | (c >> 6)));
            }
            else if (c < 0x10000)
            {
                piece.push_back(static_cast<char>(0xE0 | (c >> 12)));
                piece.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            }
            else
            {
                piece.push_back(static_cast<char>(0xF0 | (c >> 18)));
                piece.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                piece.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            }
            piece.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        if (PQputCopyData(conn, piece.data(), static_cast<int>(piece.size())) != 1)
            return false;
    }
    return PQputCopyEnd(conn, nullptr) == 1;
#endif
}

// Reads what is left of a statement's results after the one taken, so that the handle is
// free for the next command (a new asynchronous statement would be refused while the end
// of this one is unread). Returns the first failed result among them (the caller releases
// it): a later statement of the same text that fails rolls the whole text back.
PGresult* drainResults(PGconn* conn)
{
    PGresult* failed = nullptr;
    while (PGresult* rest = PQgetResult(conn))
    {
        const ExecStatusType status = PQresultStatus(rest);
        if (!failed && !PostgresConnection::statusText(rest).empty())
            failed = rest;
        else
            PQclear(rest);
        // A further COPY in the same text would hand out its start again and again: it
        // is ended here without rows, since the data text belonged to the first.
        if (status == PGRES_COPY_IN)
            PQputCopyEnd(conn, nullptr);
        else if (status == PGRES_COPY_OUT)
        {
            char* row = nullptr;
            while (PQgetCopyData(conn, &row, 0) >= 0)
                PQfreemem(row);
        }
        else if (status == PGRES_COPY_BOTH)
            break;
    }
    return failed;
}
}

SmartPointer<ResultSet> PostgresConnection::executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                                        ConnectionErrorInfo* info)
{
    if (data.empty())
    {
        error = "Empty data sent for query: " + sql;
        logMessage("PostgresConnection", error);
        return SmartPointer<ResultSet>();
    }
    // Without a handle there is nothing to recover: the closed connection is reported as
    // execute reports it, instead of being taken for a lost one.
    if (!m_conn)
    {
        error = "Invalid PostgreSQL connection object";
        logMessage("PostgresConnection (Error)", error);
        return SmartPointer<ResultSet>();
    }

    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_async)
        async();

    m_cancelled.exchange(false);
    const bool wasInTransaction = inTransaction();
    PGresult* copy = PQexec(m_conn, sql.utf8_str());
    error.clear();
    error = statusText(copy);

    if (PQresultStatus(copy) != PGRES_COPY_IN || !error.empty())
    {
        // The statement failed before any data (a statement that is not a COPY from the
        // client ends here too, with an empty reason).
        if (info)
            getErrorInfo(copy, info);
        error.clear();
        if (PQstatus(m_conn) == CONNECTION_BAD)
        {
            if (copy)
                PQclear(copy);
            if (connectionLostRetry(error, wasInTransaction))
            {
                RetryScope retry(*this);
                return executeCopy(sql, data, error, info);
            }
            if (error.empty())
                error = connectionLostText();
            logMessage("PostgresConnection (Error)", error);
            return SmartPointer<ResultSet>();
        }
        error = errQueryExecute(copy, sql);
        if (copy)
            PQclear(copy);
        return SmartPointer<ResultSet>();
    }

    if (!streamCopyData(m_conn, data))
    {
        error = errQueryExecute(m_conn, copy, sql);
        PQclear(copy);
        return SmartPointer<ResultSet>();
    }
    PQclear(copy);

    PGresult* final = PQgetResult(m_conn);
    error = statusText(final);
    if (error.empty())
    {
        PGresult* later = drainResults(m_conn);
        if (!later)
            return SmartPointer<ResultSet>(new PostgresResultSet(final));
        PQclear(final);
        final = later;
        error = statusText(final);
    }

    // The server rejected a row or the whole COPY; none of the data is stored.
    if (info)
        getErrorInfo(final, info);
    if (PQstatus(m_conn) != CONNECTION_BAD)
    {
        error = errQueryExecute(final, sql);
        if (final)
            PQclear(final);
        if (PGresult* later = drainResults(m_conn))
            PQclear(later);
        return SmartPointer<ResultSet>();
    }
    if (final)
        PQclear(final);
    error.clear();
    if (connectionLostRetry(error, wasInTransaction))
    {
        // The whole statement and its data go again on the recovered connection.
        RetryScope retry(*this);
        return executeCopy(sql, data, error, info);
    }
    if (error.empty())
        error = connectionLostText();
    logMessage("PostgresConnection (Error)", error);
    return SmartPointer<ResultSet>();
}

void PostgresConnection::executeCopyNoResults(const wxString& sql, const wxString& data)
{
    if (data.empty())
    {
        logMessage("PostgresConnection", "Empty data sent for query: " + sql);
        return;
    }

    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_async)
        async();

    m_cancelled.exchange(false);
    m_async = true;
    m_asyncQuery = sql;
    // The data is not kept, so checkResults cannot send this statement again.
    m_asyncResend = false;

    if (!m_conn)
    {
        const wxString error = "Invalid PostgreSQL connection object";
        logMessage("PostgresConnection (Error)", error);
        setAsyncFailure(error);
        return;
    }

    const bool wasInTransaction = inTransaction();
    PGresult* copy = PQexec(m_conn, sql.utf8_str());
    wxString error = statusText(copy);

    if (PQresultStatus(copy) == PGRES_COPY_IN && error.empty())
    {
        // The final result (success, or the server's rejection of a row) stays pending for
        // checkResults; a failure to hand over the data is recorded for it instead.
        if (!streamCopyData(m_conn, data))
            setAsyncFailure(errQueryExecute(m_conn, copy, sql));
        PQclear(copy);
        return;
    }

    // The COPY statement itself failed: nothing is pending on the server, so the failure
    // is recorded for the next checkResults.
    if (PQstatus(m_conn) != CONNECTION_BAD)
    {
        setAsyncFailure(errQueryExecute(copy, sql));
        if (copy)
            PQclear(copy);
        return;
    }
    if (copy)
        PQclear(copy);
    wxString lostError;
    if (connectionLostRetry(lostError, wasInTransaction))
    {
        m_async = false;
        RetryScope retry(*this);
        executeCopyNoResults(sql, data);
        return;
    }
    error = lostError.empty() ? connectionLostText() : lostError;
    logMessage("PostgresConnection (Error)", error);
    setAsyncFailure(error);
}
