// The dialect rewriting of PostgresConnection. The rewriting itself is pure text work in
// SqlFix; the connection contributes only its cancel flag, so that cancel from another
// thread stops a long rewriting too.
#include "Database/PostgresConnection.h"
#include "Database/SqlFix.h"

wxString PostgresConnection::fix(const wxString& sql)
{
    return SqlFix::fix(sql, m_cancelled);
}

wxString PostgresConnection::fixQuery(const wxString& sql, bool beforeDayStart)
{
    return SqlFix(SqlFix::dayStartOffset(), SqlFix::now(), &m_cancelled).fixQuery(sql, beforeDayStart);
}
