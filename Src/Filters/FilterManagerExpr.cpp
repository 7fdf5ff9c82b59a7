// Template look-ups and the check of a template against the active database.
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Database/Stats/StatManager.h"
#include "Filters/FilterManager.h"

namespace
{
// The test value that stands for a placeholder, by the text the placeholder starts with.
wxString testValue(const wxString& placeholder)
{
    if (placeholder.StartsWith("{int"))
        return "0";
    if (placeholder.StartsWith("{dbl"))
        return "0.0";
    if (placeholder.StartsWith("{date"))
        return "'1999/01/01 00:00:00'";
    if (placeholder.StartsWith("{time"))
        return "'00:00:00'";
    return wxString();
}

wxString withTestValues(wxString text)
{
    for (;;)
    {
        const size_t open = text.find('{');
        if (open == wxString::npos)
            return text;
        const size_t close = text.find('}', open);
        if (close == wxString::npos)
            return text;
        const wxString placeholder = text.Mid(open, close - open + 1);
        text = text.Left(open) + testValue(placeholder) + text.Mid(close + 1);
    }
}

} // namespace

wxString FilterManager::getFilterExpr(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    if (const st_filter* filter = find(section, name))
        return filter->filter;
    return name.StartsWith("@") ? name : wxString();
}

bool FilterManager::hasFilter(const wxString& section, const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ensureLoaded();
    return find(section, name) != nullptr;
}

wxString FilterManager::buildTestQuery(const wxString& piece)
{
    const wxString text = withTestValues(piece);
    Array<wxString> used;
    for (const wxString& table : StatManager::getDatabaseTables(wxString(), true, SmartPointer<Connection>(), true))
        if (text.Contains(table + ".") && !text.Contains("_" + table + "."))
            used.add(table);
    wxString sql = "SELECT " + text + " FROM ";
    for (int i = 0; i < used.getCount(); ++i)
    {
        if (used[i].StartsWith("lookup_actions_"))
            sql << "lookup_actions ";
        sql << used[i] << (i + 1 < used.getCount() ? ", " : " ");
    }
    sql << " WHERE 1=2;";
    return sql;
}

bool FilterManager::validFilterExpr(const wxString& section, const wxString& filterTemplate)
{
    if (filterTemplate.Contains("|"))
    {
        for (const wxString& piece : wxTokenize(filterTemplate, "|", false))
            if (!validFilterExpr(section, piece))
                return false;
        return true;
    }
    const wxString sql = buildTestQuery(filterTemplate);
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "FilterManager::validFilterExpr", true);
    if (!connection)
        return false;
    // The template comes from the user's editor or an imported definitions file.
    Oid type = 0;
    if (!vnCheckStatementReadOnly(*connection, connection->fix(sql), type, error) || type == 0)
        return false;
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT typname FROM pg_catalog.pg_type WHERE oid=%u;", static_cast<unsigned>(type)), error,
        nullptr);
    if (!rows)
        return false;
    return !rows->next() || rows->getString(0) == "bool";
}
