#include "Database/PostgresPreparedStatement.h"

#include <string>
#include <vector>

#include "Core/Log.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresResultSet.h"

namespace
{
// A character of a dollar-quote tag: a letter, a digit or "_" (letters beyond ASCII too).
bool isTagCharacter(wxUniChar c)
{
    const wxUniChar::value_type v = c.GetValue();
    return (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9') || v == '_' || v > 127;
}
}

// ---- PostgresPreparedStatement --------------------------------------------------------

PostgresPreparedStatement::PostgresPreparedStatement(const wxString& name, PGconn* connection,
                                                     PGresult* prepareResult)
    : m_statementName(name)
    , m_statementConn(connection)
    , m_prepareResult(prepareResult)
{
}

PostgresPreparedStatement::~PostgresPreparedStatement()
{
    if (m_prepareResult)
        PQclear(m_prepareResult);
}

SmartPointer<ResultSet> PostgresPreparedStatement::execute(Array<wxString> values, wxString& error)
{
    // The converted texts live until PQexecPrepared has returned.
    const int count = values.getCount();
    std::vector<std::string> texts;
    texts.reserve(count);
    std::vector<const char*> pointers(count < 10 ? 10 : count, nullptr);
    for (int i = 0; i < count; ++i)
    {
        texts.emplace_back(values[i].utf8_string());
        pointers[i] = texts.back().c_str();
    }

    // Every parameter goes as text and the values come back as text, which is what the
    // result set's getters read.
    PGresult* result = PQexecPrepared(m_statementConn, m_statementName.utf8_str(), count, pointers.data(),
                                      nullptr, nullptr, 0);
    error.clear();
    error = PostgresConnection::statusText(result);
    if (!error.empty())
    {
        error = "Unable to execute prepared query: " + m_statementName + "; Reason: " + error + " (" +
                PostgresConnection::err(PQresultErrorMessage(result)) + ")";
        logMessage("PostgresPreparedStatement (Error)", error);
        if (result)
            PQclear(result);
        return SmartPointer<ResultSet>();
    }
    return SmartPointer<ResultSet>(new PostgresResultSet(result));
}

wxString PostgresPreparedStatement::numberPlaceholders(const wxString& sql)
{
    wxString out;
    out.reserve(sql.length() + 16);
    int number = 0;
    const size_t n = sql.length();
    size_t i = 0;
    // Copies sql[from, to) to the output.
    auto copy = [&](size_t from, size_t to) { out.append(sql, from, to - from); };

    while (i < n)
    {
        const wxUniChar c = sql[i];
        if (c == '?')
        {
            out << "$" << ++number;
            ++i;
        }
        else if (c == '\'')
        {
            // A string literal; '' is a quote inside it, and a backslash escapes the next
            // character in an E'...' literal.
            const bool escapes = i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e');
            size_t j = i + 1;
            while (j < n)
            {
                if (escapes && sql[j] == '\\' && j + 1 < n)
                    j += 2;
                else if (sql[j] == '\'' && j + 1 < n && sql[j + 1] == '\'')
                    j += 2;
                else if (sql[j] == '\'')
                    break;
                else
                    ++j;
            }
            j = j < n ? j + 1 : n;
            copy(i, j);
            i = j;
        }
        else if (c == '"')
        {
            size_t j = sql.find('"', i + 1);
            j = j == wxString::npos ? n : j + 1;
            copy(i, j);
            i = j;
        }
        else if (c == '-' && i + 1 < n && sql[i + 1] == '-')
        {
            size_t j = sql.find('\n', i);
            j = j == wxString::npos ? n : j;
            copy(i, j);
            i = j;
        }
        else if (c == '/' && i + 1 < n && sql[i + 1] == '*')
        {
            size_t j = sql.find("*/", i + 2);
            j = j == wxString::npos ? n : j + 2;
            copy(i, j);
            i = j;
        }
        else if (c == '$')
        {
            // A dollar-quoted literal: $$...$$ or $tag$...$tag$ (a tag does not start with
            // a digit, so $1 is a parameter, not a quote).
            size_t j = i + 1;
            while (j < n && isTagCharacter(sql[j]))
                ++j;
            const bool tagged = j < n && sql[j] == '$' && (j == i + 1 || !(sql[i + 1] >= '0' && sql[i + 1] <= '9'));
            if (tagged)
            {
                const wxString tag = sql.substr(i, j + 1 - i);
                size_t end = sql.find(tag, j + 1);
                end = end == wxString::npos ? n : end + tag.length();
                copy(i, end);
                i = end;
            }
            else
            {
                copy(i, j);
                i = j;
            }
        }
        else
        {
            out << c;
            ++i;
        }
    }
    return out;
}

// ---- Prepared statements of PostgresConnection ----------------------------------------

bool PostgresConnection::isPrepared(const wxString& name)
{
    return m_prepared.find(name) != m_prepared.end();
}

bool PostgresConnection::prepare(const wxString& name, const wxString& sql, wxString& error)
{
    logMessage("PostgresConnection", "Prepared Statment: " + sql);
    SmartPointer<ResultSet> result = execute(sql, error, nullptr);
    if (!result)
        return false; // also a cancelled PREPARE, whose error text is empty
    m_prepared[name] = true;
    return error.empty();
}

SmartPointer<PreparedStatement> PostgresConnection::prepare(const wxString& sql,
                                                            const Array<PreparedStatement::datatype_e>& types,
                                                            wxString& error)
{
    (void)types; // the server infers every parameter's type from the statement

    // Like every statement, a preparation first finishes a pending asynchronous one: the
    // handle cannot take a new command while results are outstanding.
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_async)
        async();

    const wxString name = wxString::Format("prepared_statement_%d", ++sm_preparedCount);
    const wxString numbered = PostgresPreparedStatement::numberPlaceholders(sql);

    PGresult* result = PQprepare(m_conn, name.utf8_str(), numbered.utf8_str(), 0, nullptr);
    const wxString status = statusText(result);
    if (!status.empty())
    {
        error = "Unable to prepare query: " + numbered + "; Reason: " + status + " (" +
                err(PQresultErrorMessage(result)) + ")";
        logMessage("PostgresConnection (Error)", error);
        if (result)
            PQclear(result);
        return SmartPointer<PreparedStatement>();
    }
    return SmartPointer<PreparedStatement>(new PostgresPreparedStatement(name, m_conn, result));
}
