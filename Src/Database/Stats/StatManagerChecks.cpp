/*
 * Decides whether column, filter and variable expressions can be used and which value type a
 * column expression gives. Column and filter expressions are expanded, the tables they name are
 * collected, and a SELECT built from both is tried on a database connection; the oid of its first
 * column then leads to a type name. Variable expressions are evaluated without a database, with
 * sample values in place of columns. Table names come from the database or from the schema script,
 * and the script's list is shared by the whole process under g_scriptLock.
 */
#include <libpq-fe.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QueryExpression.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresResultSet.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
// These names are appended to the ones scanned from the schema script, and the filter in
// databaseTables() drops the same names when cache tables are not wanted.
const char* const kExtraTables[] = {"cash_cache",       "cash_custom_cache", "tourney_cache",
                                    "tourney_custom_cache", "live_cash_table", "live_cash_player",
                                    "live_tourney_table",   "live_tourney_player"};
// Lower case is required, since hasRepeatedAggregateFunction() searches a lowered copy of the
// expression.
const char* const kAggregates[] = {"sum",    "count",  "avg",      "max",     "min",     "stddev",
                                   "variance", "bit_and", "bit_or", "bool_and", "bool_or", "every"};

// Guards g_scriptTables and g_scriptRead together. getDatabaseTables() takes it while holding a
// lock of its own, so code under this lock must not call getDatabaseTables().
std::mutex g_scriptLock;
Array<wxString> g_scriptTables;
// Whether g_scriptTables came from the schema script: a list made while the data folder
// was not there yet is made again next time instead of standing for the process.
bool g_scriptRead = false;

// The result of one check statement and the oid of its first column.
struct CheckResult
{
    bool ok = false;
    // Use it only when ok is true; the callers here test ok before they look the type up.
    Oid firstType = 0;
};

CheckResult runCheck(Connection& connection, const wxString& sql, wxString& error)
{
    CheckResult out;
    out.ok = vnCheckStatementReadOnly(connection, sql, out.firstType, error);
    return out;
}

// The type name of a type oid; false when the lookup fails, empty when it finds no row.
bool typeName(Connection& connection, Oid oid, wxString& name)
{
    // The text stays local, so a failed lookup leaves the caller's own error string unchanged.
    wxString error;
    SmartPointer<ResultSet> rows = connection.execute(
        wxString::Format("SELECT pt.typname FROM pg_catalog.pg_type pt WHERE pt.oid=%d;", static_cast<int>(oid)),
        error, nullptr);
    if (!rows)
        return false;
    name.clear();
    if (rows->next())
        name = rows->getString(0);
    return true;
}

// Leaves the end open so that callers can add WHERE and GROUP BY. The expression (a.x + b.y) with
// the items a and b gives "SELECT (a.x + b.y) FROM a, b ".
wxString testStatement(const wxString& expanded, const Array<wxString>& items)
{
    wxString sql = "SELECT " + expanded + " FROM ";
    for (int i = 0; i < items.getCount(); ++i)
        sql += items[i] + (i + 1 < items.getCount() ? ", " : " ");
    return sql;
}

// Turns table names into the prefixes an expression may use. player and tourney_blinds stay and
// gain aliases, while lookup_actions and tags are replaced by theirs, so the plain names are no
// longer recognised afterwards.
void applyAliases(Array<wxString>& tables)
{
    Array<wxString> out;
    for (const wxString& table : tables)
    {
        if (table == "player")
        {
            out.add(table);
            for (const char* alias : {"player_winner", "player_lo_winner", "player_real"})
                out.add(alias);
        }
        else if (table == "lookup_actions")
            for (const char* alias : {"lookup_actions_p", "lookup_actions_f", "lookup_actions_t", "lookup_actions_r"})
                out.add(alias);
        else if (table == "tags")
            out.add("tags_hand");
        else if (table == "tourney_blinds")
        {
            out.add(table);
            for (const char* alias : {"tourney_blinds_nl", "tourney_blinds_pl", "tourney_blinds_fl", "tourney_blinds_np"})
                out.add(alias);
        }
        else
            out.add(table);
    }
    tables = out;
}
} // namespace

namespace
{
// Prefers the catalog of a live connection and falls back on the schema script. The filter
// compares plain table names, so it has to run before applyAliases().
Array<wxString> databaseTables(bool includeCacheTables, SmartPointer<Connection> connection, bool withAliases)
{
    Array<wxString> tables;
    if (connection)
    {
        wxString error;
        // PostgreSQL keeps a row type for each table, with typrelid pointing at the table; for
        // plain types such as int4 it is 0. That makes pg_type usable as a list of tables.
        SmartPointer<ResultSet> rows = connection->execute(
            "SELECT typname, typrelid FROM pg_catalog.pg_type WHERE typnamespace=2200 AND typrelid > 0;", error,
            nullptr);
        if (rows)
            while (rows->next())
                tables.add(rows->getString(0));
    }
    // Reached without a connection, but also when the query failed or returned no row, so the
    // script's list stands in for both cases.
    if (tables.isEmpty())
    {
        std::lock_guard<std::mutex> lock(g_scriptLock);
        if (!g_scriptRead)
        {
            const wxString path = Options::getDataDirectory() + "/Schemas/schema.postgres.sql";
            const bool exists = wxFileExists(path);
            const wxString script = exists ? wxReadFile(path) : wxString();
            // An existing file that reads as empty counts as a failed read: nothing is stored,
            // g_scriptRead stays false and the next call tries again.
            if (exists && script.empty())
                return Array<wxString>();
            Array<wxString> names;
            // The leading line break ties the match to the start of a line, so an indented CREATE
            // TABLE is passed over. The name is the stripped text up to the bracket: "CREATE TABLE
            // player (" gives "player".
            const wxString marker = "\nCREATE TABLE ";
            size_t from = 0;
            for (;;)
            {
                const size_t at = script.find(marker, from);
                if (at == wxString::npos)
                    break;
                const size_t start = at + marker.length();
                const size_t open = script.find('(', start);
                if (open == wxString::npos)
                    break;
                names.add(script.Mid(start, open - start).Strip(wxString::both));
                from = open + 2;
            }
            for (const char* extra : kExtraTables)
                names.add(extra);
            // Stored even when the file was missing. The list then holds just the extra tables,
            // and g_scriptRead stays false so that it is built again.
            g_scriptTables = names;
            g_scriptRead = exists;
        }
        tables = cloneArray(g_scriptTables);
    }
    Array<wxString> kept;
    for (const wxString& table : tables)
    {
        // Left out whatever the flags say, so getExprTables() does not recognise settings as a
        // table of an expression.
        if (table == "settings")
            continue;
        bool extra = false;
        for (const char* name : kExtraTables)
            extra = extra || table == name;
        if (extra && !includeCacheTables)
            continue;
        kept.add(table);
    }
    if (withAliases)
        applyAliases(kept);
    return kept;
}
} // namespace

// The unnamed first argument has no effect. With a connection, each call asks the database again;
// lists made without one are the only ones kept between calls.
Array<wxString> StatManager::getDatabaseTables(const wxString&, bool includeCacheTables,
                                               SmartPointer<Connection> connection, bool withAliases)
{
    // Without a connection the list comes from the schema script, read once per process:
    // each choice of the flags is then worked out once too, since every statement and
    // every filter of a report asks for it.
    if (!connection)
    {
        static std::mutex lock;
        static Array<wxString> made[2][2];
        std::lock_guard<std::mutex> guard(lock);
        Array<wxString>& cached = made[includeCacheTables][withAliases];
        // Empty is also the state before the first call, so an empty list is not taken for a
        // stored result.
        if (!cached.isEmpty())
            return cloneArray(cached);
        Array<wxString> tables = databaseTables(includeCacheTables, connection, withAliases);
        // databaseTables() has released this mutex by now, so taking it again does not deadlock.
        // Keep the order: the function's own lock first, then g_scriptLock.
        std::lock_guard<std::mutex> script(g_scriptLock);
        if (g_scriptRead)
            cached = cloneArray(tables);
        return tables;
    }
    return databaseTables(includeCacheTables, connection, withAliases);
}

// Gives the FROM items an expression needs. The dot is not a delimiter of tokenizeExpr(), so
// player.x arrives as one token whose prefix names the table or alias. No connection is passed, so
// the known names come from the schema script.
Array<wxString> StatManager::getExprTables(const wxString& section, const wxString& expression) const
{
    const wxString expanded = expandColumnExpr(section, expression, false, true);
    const Array<wxString> tables = getDatabaseTables("", true, SmartPointer<Connection>(), true);
    Array<wxString> items;
    for (const wxString& token : tokenizeExpr(expanded, true))
    {
        if (!token.Contains("."))
            continue;
        for (const wxString& table : tables)
        {
            // The dot in the prefix keeps tourney_blinds from matching tourney_blinds_nl.x, so the
            // order of the table list does not matter.
            if (!token.StartsWith(table + "."))
                continue;
            // An alias has to be introduced in FROM together with its table: player_winner.x gives
            // the item "player player_winner".
            if (table == "player_winner" || table == "player_real" || table == "player_lo_winner")
                items.add("player " + table);
            else if (table.StartsWith("lookup_actions"))
                items.add("lookup_actions " + table);
            else if (table.StartsWith("tag"))
                items.add("tag " + table);
            else if (table.StartsWith("cash_table_session_summary_outerjoin"))
                items.add("cash_table_session_summary cash_table_session_summary_outerjoin");
            else
                items.add(table);
            break;
        }
    }
    // A table used by several tokens was added once for each, and SQL rejects the same name given
    // twice in FROM.
    removeDuplicateStrings(items);
    return items;
}

// Looks for one aggregate called twice, not for two different ones: sum(a) + sum(b) is reported,
// sum(a) / count(b) is not.
bool hasRepeatedAggregateFunction(const wxString& expression)
{
    wxString text = expression.Lower();
    // "sum (x)" has to count like "sum(x)". Dropping every blank does no harm, as the text is only
    // searched here.
    if (text.Contains(" ("))
        text.Replace(" ", "");
    for (const char* name : kAggregates)
    {
        const wxString call = wxString(name) + "(";
        const size_t first = text.find(call);
        if (first != wxString::npos && text.find(call, first + 1) != wxString::npos)
            return true;
    }
    return false;
}

int StatManager::calculateExpressionType(const wxString& section, const wxString& expression) const
{
    return calculateExpressionType(section, expression, nullptr);
}

// Lets the database work out the type. The numbers returned are the ones addColumn() casts to
// Query::valtype_e and makeSampleToken() switches on, so they must change together; 1 reports
// failure and fills reason if it is not null.
int StatManager::calculateExpressionType(const wxString& section, const wxString& expression, wxString* reason) const
{
    const Array<wxString> items = getExprTables(section, expression);
    // WHERE 1=2 lets no row through, yet the result still describes its columns, and the type
    // needs no more than that.
    const wxString sql = testStatement(expandColumnExpr(section, expression, false, true), items) + " WHERE 1=2;";
    ConnectionManager* manager = ConnectionManager::inst();
    wxString database = manager->getActiveDatabase();
    if (database.empty())
        database = DatabaseOptions::defaultDatabase();
    wxString error;
    SmartPointer<Connection> connection =
        manager->getConnectionWait(database, error, "StatManager::calculateExpressionType", true);
    if (!connection)
    {
        if (reason)
            *reason = error.empty() ? wxString("No connection to the database") : error;
        return 1;
    }
    const CheckResult result = runCheck(*connection, connection->fix(sql), error);
    wxString name;
    // The order matters: the oid is looked up only after the statement passed. An oid without a
    // type row is a failure here, although validFilter() accepts it.
    if (!result.ok || !typeName(*connection, result.firstType, name) || name.empty())
    {
        if (reason)
            *reason = error.empty() ? wxString("The expression gives no value") : error;
        return 1;
    }
    if (name == "bool")
        return 6;
    // int2, int4 and int8 all begin this way, so count(x), an int8 in PostgreSQL, gives 3.
    if (name.StartsWith("int"))
        return 3;
    if (name.StartsWith("bigint"))
        return 4;
    if (name.StartsWith("float") || name == "numeric")
        return 5;
    if (name.Contains("char") || name.Contains("text"))
        return 2;
    if (name == "date" || name == "time" || name == "timestamp" || name == "timestamptz")
        return 7;
    logMessage("StatManager", "Unknown type: " + name);
    if (reason)
        *reason = "Unknown type: " + name;
    return 1;
}

// Nothing is added when no type can be found; error then holds the reason, unless the caller
// passed null.
bool StatManager::addColumnCaculateValueType(const wxString& section, const wxString& name,
                                             const wxString& expression, bool groupBy, const wxString& summary,
                                             const wxString& description, int flags, wxString* error)
{
    const int type = calculateExpressionType(section, expression, error);
    if (type == 1)
        return false;
    addColumn(section, name, expression, groupBy, summary, description, type, flags);
    return true;
}

// Checks that need just the text and the table names run first, those that need the database last.
// The first rule broken sets error and ends the check.
bool StatManager::validColumnExpr(const wxString& section, const wxString& expression, wxString& error) const
{
    if (hasRepeatedAggregateFunction(expression))
    {
        error = "You cannot use multiple aggregate functions in a single column.";
        return false;
    }
    const Array<wxString> items = getExprTables(section, expression);
    bool cash = false;
    bool tourney = false;
    for (const wxString& item : items)
    {
        cash = cash || item.StartsWith("cash_");
        tourney = tourney || item.StartsWith("tourney_");
    }
    if (cash && tourney)
    {
        error = "Cash and Tournament tables cannot be used together";
        return false;
    }
    // An expression that uses neither kind of table, for example one on player alone, leaves both
    // flags false and passes in any section.
    if (cash && !section.StartsWith("Cash "))
    {
        error = "You can only use cash database tables in cash sections";
        return false;
    }
    if (tourney && !section.StartsWith("Tournament "))
    {
        error = "You can only use tournament database tables in tournament sections";
        return false;
    }
    wxString expanded = expandColumnExpr(section, expression, false, true);
    // A double dash would start an SQL comment and hide the rest of the statement. Outside quotes
    // the text put in its place is not valid SQL, so the check below rejects it.
    expanded.Replace("--", "-COMMENTS INVALID-");
    const wxString sql = testStatement(expanded, items) + " WHERE 1=2;";

    ConnectionManager* manager = ConnectionManager::inst();
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "StatManager::validColumnExpr", true);
    if (!connection)
        return false;
    const wxString fixed = connection->fix(sql);
    // Kept apart from error, so the caller gets the fixed messages below and not the database's
    // wording.
    wxString dbError;
    if (!runCheck(*connection, fixed, dbError).ok)
    {
        error = "The statement is not valid SQL";
        return false;
    }
    if (!expanded.Contains("'") && !expanded.Contains("\""))
        return true;

    // The statement above returns no rows, so it need not have applied its patterns to a value.
    // Each quoted text that follows TO or LIKE is therefore tried separately against settings: in
    // x SIMILAR TO 'a%' the word before is TO and the pattern is a%.
    StringTokenizer tokenizer;
    tokenizer.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    tokenizer.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
    const Array<wxString> tokens =
        tokenizer.tokenize(fixed, "(), +-*/=<>\r\n",
                           StringTokenizer::TOKENIZE_TRIM | StringTokenizer::TOKENIZE_BACKSLASH_ESCAPES);
    wxString previous;
    for (const wxString& token : tokens)
    {
        wxString pattern;
        for (const char* quote : {"\"", "'"})
            if (token.StartsWith(quote))
            {
                const size_t end = token.find(quote, 1);
                if (end != wxString::npos)
                    pattern = token.Mid(1, end - 1);
            }
        // Read before previous is overwritten, and overwritten before the continue, so each token
        // is judged by its direct neighbour.
        const wxString before = previous.Upper();
        previous = token;
        if (pattern.empty() || (before != "TO" && before != "LIKE"))
            continue;
        // A pattern taken from double quotes can hold a single quote, which has to be doubled
        // inside the SQL literal.
        wxString literal = pattern;
        literal.Replace("'", "''");
        if (!runCheck(*connection, "SELECT * FROM settings WHERE setting_name SIMILAR TO '" + literal + "';", dbError)
                 .ok)
        {
            error = "The statement contains an invalid pattern match expression: " + pattern;
            return false;
        }
    }
    return true;
}

// Gives a value of the right kind so that a formula can be evaluated without a query result. The
// cases follow the numbers of calculateExpressionType(); an unlisted number gives a default token.
QE_Token makeSampleToken(int valueType)
{
    switch (valueType)
    {
    case 3:
    case 4:
        return QE_Token(wxString::Format("%d", 0), QE_Token::TYPE_INT);
    case 5:
        return QE_Token(0.0);
    case 6:
        return QE_Token("true", QE_Token::TYPE_BOOL);
    case 7:
        return QE_Token(wxFormatDateTime(wxDateTime::Now(), ""), QE_Token::TYPE_STRING);
    case 1:
    case 2:
        return QE_Token("", QE_Token::TYPE_STRING);
    default:
        return QE_Token();
    }
}

// Builds formula from the tokens after putting in the statistics they refer to, and registers a
// function for each variable or column met on the way. On false, formula is incomplete and must
// not be used.
bool StatManager::prepareEvaluator(const Sets& sets, const wxString& section, const wxString& expression,
                                   QE_Predicate& predicate, wxString& formula) const
{
    Array<wxString> tokens = cloneArray(tokenizeExpr(expression, true));
    int inserted = 0;
    for (int i = 0; i < tokens.getCount(); ++i)
    {
        const wxString token = tokens[i];
        if (token.StartsWith("#") && token.length() >= 2)
        {
            // The name is the token without its two marks: #abc# has length 5, so 3 characters are
            // taken from index 1.
            const st_stat* stat = findStat(sets, section, token.Mid(1, token.length() - 2));
            Array<wxString> value = stat ? tokenizeExpr(stat->m_value, true) : Array<wxString>();
            // A reference that keeps producing references is a cycle: the formula fails.
            if (++inserted > 256)
                return false;
            if (!value.isEmpty())
            {
                // The value's tokens take the place of the reference, and stepping back makes the
                // loop read the first of them next, which resolves nested references. An unknown
                // or empty statistic leaves its reference in the formula as written.
                tokens.removeAt(i);
                for (int k = 0; k < value.getCount(); ++k)
                    tokens.insert(value[k], i + k);
                --i;
                continue;
            }
        }
        if (!isSkippedToken(token))
        {
            // A variable wins over a column of the same name. It is registered by name alone,
            // while a column also gets a sample value of its type.
            if (const st_variable* variable = findVariable(sets, section, token))
                predicate.addFunction(SmartPointer<QE_Function>(new QE_FunctionVariable(variable->m_name)));
            else if (const st_column* column = findColumn(sets, section, token))
            {
                auto* function = new QE_FunctionVariable(column->m_name);
                function->setValue(makeSampleToken(column->m_valueType));
                predicate.addFunction(SmartPointer<QE_Function>(function));
            }
        }
        formula += token;
    }
    return true;
}

// Valid means that the formula parses and evaluates without an exception; the value it gives is
// ignored.
bool StatManager::validVariableExpr(const wxString& section, const wxString& expression, wxString* error,
                                    bool logErrors) const
{
    if (expression.StartsWith("/"))
        return true;
    SetsPtr sets = snapshot();
    try
    {
        QE_Predicate predicate(nullptr);
        wxString formula;
        // Thrown so that the handlers below report it through error and the log, just like a parse
        // failure.
        if (!prepareEvaluator(*sets, section, expression, predicate, formula))
            throw Exception("Expression refers to itself");
        // prepareEvaluator() registers just what it finds among the section's variables and
        // columns, so row_count is added here, as the integer 0.
        auto* rows = new QE_FunctionVariable("row_count");
        rows->setValue(makeSampleToken(3));
        predicate.addFunction(SmartPointer<QE_Function>(rows));
        predicate.evaluate(predicate.parsePredicate(formula, true), -1);
        return true;
    }
    catch (const std::exception& e)
    {
        const wxString message = e.what() ? wxString(e.what()) : wxString();
        if (error)
            *error = message;
        if (logErrors)
            logMessage("StatManager", "Variable expression not valid: " + message);
    }
    catch (...)
    {
        if (error)
            *error = "Variable expression not valid: Unknown exception";
        if (logErrors)
            logMessage("StatManager", "Variable expression not valid: Unknown exception");
    }
    return false;
}

// The type compared is the one the formula gives with sample values, so it rests on the value
// types stored with the columns. An exception is logged and gives false; too many references give
// false without a log entry.
bool StatManager::variableExprReturns(const wxString& section, const wxString& expression,
                                      QE_Token::type_e type) const
{
    SetsPtr sets = snapshot();
    try
    {
        QE_Predicate predicate(nullptr);
        wxString formula;
        if (!prepareEvaluator(*sets, section, expression, predicate, formula))
            return false;
        return predicate.evaluate(predicate.parsePredicate(formula, false), -1).type == type;
    }
    catch (const std::exception& e)
    {
        logMessage("StatManager", "Variable expression not valid: " + wxString(e.what() ? e.what() : ""));
    }
    catch (...)
    {
        logMessage("StatManager", "Variable expression not valid: Unknown exception");
    }
    return false;
}

bool StatManager::validFilter(const wxString& section, const wxString& expression) const
{
    // Statistics are followed but the columns' own definitions are not, so GROUP BY receives the
    // columns the filter itself uses.
    const Array<wxString> columns = getExprColumns(section, expression);
    const wxString expanded = expandColumnExpr(section, expression, false, true);
    const Array<wxString> items = getExprTables(section, expanded);
    wxString sql = testStatement(expanded, items) + " WHERE 1=2";
    // A filter may mix aggregates with plain columns, and SQL then wants the plain ones in GROUP
    // BY. Each is added with a comma in front and Mid(1) drops the first one: ",(a),(b)" becomes
    // "(a),(b)".
    wxString grouping;
    for (const wxString& column : columns)
        if (getColumnGroupBy(section, column))
            grouping += "," + expandColumnExpr(section, getColumnExpr(section, column), false, true);
    if (!grouping.empty())
        sql += " GROUP BY " + grouping.Mid(1);
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "StatManager::validFilter", true);
    if (!connection)
        return false;
    const CheckResult result = runCheck(*connection, connection->fix(sql), error);
    if (!result.ok)
        return false;
    wxString name;
    if (!typeName(*connection, result.firstType, name))
        return false;
    return name.empty() || name == "bool";
}

// Appends names in the order they are found, through values, formats and colour conditions. Names
// already in list on entry are not followed, so start with an empty list to get the full set.
void collectReferencedStats(const StatManager& manager, const wxString& section, const wxString& expression,
                            Array<wxString>& list)
{
    for (const wxString& token : tokenizeExpr(expression, true))
    {
        if (isSkippedToken(token) || !token.StartsWith("#") || token.length() < 2)
            continue;
        const wxString name = token.Mid(1, token.length() - 2);
        const StatManager::st_stat* stat = manager.getStat(section, name);
        // A name already listed is not followed again, which also ends cycles.
        if (!stat || wxFindStringInArray(name, list) >= 0)
            continue;
        list.add(name);
        // Copied so that the recursion does not depend on the pointer from getStat() while it
        // runs.
        const StatManager::st_stat copy = *stat;
        collectReferencedStats(manager, section, copy.m_value, list);
        collectReferencedStats(manager, section, copy.m_format, list);
        // The rules in effect: a built-in statistic's changed rules live in its override.
        for (const StatManager::st_color& rule : manager.getStatColors(section, name))
            collectReferencedStats(manager, section, rule.m_condition, list);
    }
}
