/*
 * Turns a query definition in XML into the SQL, columns, variables, groups, display columns, graph
 * points and optional sub-query that a run works from, and puts that state back to its start. The
 * constructor finds the text, given directly or in a file, and hands it to parseXml, which takes
 * the lock and wraps the errors of parseXmlUnguarded. The order of the parse matters: names are
 * registered with the predicate before the expressions that use them are parsed. reset drops what
 * a run holds, clear also empties the values, and the parsed definition survives both. m_mutex
 * guards this state and must stay recursive, since clear calls reset while holding it.
 */
#include "Database/Query/Query.h"

#include <exception>

#include <wx/filefn.h>
#include <wx/utils.h>

#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"
#include "Database/Connection.h"
#include "Database/Query/QueryInternal.h"
#include "Database/Query/QueryManager.h"

using namespace QueryInternal;

// The constructor copies this into m_rowLimit, so a new value reaches only the queries built after
// the change.
int32_t Query::sm_globalRowLimit = 50000;

namespace
{
// Shared by both ways of giving the SQL, raw text and separate parts, so that an incomplete select
// list reads the same in either.
const char* const kSelectIncomplete = "Unable to load query file. SQL 'select' information is incomplete.";

// Case does not matter, but only the word itself counts: "TRUE" is true, while "1", "yes" and an
// empty attribute are false.
bool isTrue(const wxString& text)
{
    return text.IsSameAs("true", false);
}

// The pattern must hold exactly one %d. Callers pass XPath positions, which start at 1, so an
// array index needs one added first.
wxString indexed(const char* pattern, int index)
{
    return wxString::Format(pattern, index);
}

// The sub-query's name goes into an attribute of the wrapping document: a name holding
// quotes or markup characters must not end the attribute or the element early.
wxString xmlAttributeText(const wxString& text)
{
    // Built character by character into a second string, so the ampersand of an entity just
    // written is not itself escaped again.
    wxString out;
    for (const wxUniChar c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace

// The source may be XML text, the path of an existing file or the bare name of a query. Only a
// leading angle bracket marks it as XML, so text with blanks or a line break in front is looked up
// as a file. Throws Exception when nothing can be loaded.
Query::Query(const wxString& source)
    : m_rowLimit(sm_globalRowLimit)
{
    if (source.StartsWith("<"))
    {
        parseXml(source);
        return;
    }

    // An existing file wins over a query of the same name. Otherwise "Totals" becomes
    // Queries/Totals.xml under the data directory.
    wxString path = source;
    if (source.empty() || !wxFileExists(source))
    {
        path = Options::getDataDirectory() + "/Queries/" + source + ".xml";
        logMessage("Query", "Loading query file: " + path);
        if (!wxFileExists(path))
            throw Exception("Don't know how to load query file.");
    }
    else
    {
        logMessage("Query", "Loading query file: " + path);
    }

    const wxString text = wxReadFile(path);
    if (text.empty())
        throw Exception("Unable to load query file.");
    parseXml(text);
}

Query::~Query()
{
    // Must come before the wait: it cancels the thread, without which the loop below could last as
    // long as the query runs. The wait itself holds no lock, because the thread may need it in
    // order to leave.
    reset();
    // A query thread may be inside a use of this query (waiting for its lock, which the
    // reset above has given up): it sees the cancel and leaves, and the members it would
    // touch must live until then.
    while (m_threadUses->load() > 0)
        wxMilliSleep(1);
}

wxString Query::getName() const
{
    // Held until the return value has been made, so a parse or another thread cannot change the
    // string while it is read.
    wxMutexLocker lock(m_mutex);
    return m_name;
}

wxString Query::getSection() const
{
    wxMutexLocker lock(m_mutex);
    return m_section;
}

void Query::setLogQuery(bool on)
{
    wxMutexLocker lock(m_mutex);
    m_logQuery = on;
}

void Query::setWaitForConnection(bool on)
{
    wxMutexLocker lock(m_mutex);
    m_waitForConnection = on;
}

void Query::setAllowCache(bool on)
{
    wxMutexLocker lock(m_mutex);
    m_allowCache = on;
}

void Query::setAllowRemoteCalls(bool on)
{
    wxMutexLocker lock(m_mutex);
    m_allowRemoteCalls = on;
}

// Gives QE_Predicate a way to ask for the name of its query; a null query yields an empty name.
// The hook goes through getName and therefore takes that query's lock.
void Query::installHooks()
{
    QE_Predicate::setQueryNameHook([](const Query* query) { return query ? query->getName() : wxString(); });
}

// Matches without regard to case. An unknown or missing keyword is no error here but gives
// VALTYPE_OTHER, so a misspelt type does not stop the load.
int32_t Query::typeFromKeyword(const wxString& keyword)
{
    static const struct
    {
        const char* keyword;
        valtype_e type;
    } kTypes[] = {
        {"string", VALTYPE_STRING}, {"int", VALTYPE_INT},   {"bigint", VALTYPE_BIGINT}, {"float", VALTYPE_FLOAT},
        {"bool", VALTYPE_BOOL},     {"date", VALTYPE_DATE},
    };
    for (const auto& entry : kTypes)
    {
        if (keyword.IsSameAs(entry.keyword, false))
            return entry.type;
    }
    return VALTYPE_OTHER;
}

// Ends a run and lets go of what it held: thread, result set, connection, pending SQL, error text
// and remote values. Column values and summaries stay as they are; clear empties those. It does
// nothing harmful when no run took place, which is why both the destructor and clear can call it
// unconditionally.
void Query::reset()
{
    wxMutexLocker lock(m_mutex);
    if (m_thread)
    {
        // Cancel comes first so that a thread still working can notice it; stop is called only if
        // it has not finished, and the object is released last because both calls need it.
        m_thread->cancel();
        if (!m_thread->isDone())
            m_thread->stop();
        m_thread.release();
    }
    // The parsed sub-query stays: every run hands it to its thread again.
    if (m_subQuery)
        m_subQuery->reset();
    m_resultSet.release();
    m_connection.release();
    m_pendingSql.clear();
    m_runError.clear();
    for (display_info& display : m_displayColumns)
        display.remoteValues.release();
}

// Prepares the query for a fresh pass over rows: the run is dropped through reset, then values,
// summaries and counters return to their start. The parsed tokens and the SQL are kept, so no
// second parse is needed.
void Query::clear()
{
    wxMutexLocker lock(m_mutex);
    reset();
    const QE_Token empty(wxString(), QE_Token::TYPE_STRING);
    for (Array<column_info>* list : {&m_columns, &m_variables})
    {
        for (column_info& column : *list)
        {
            column.value = empty;
            column.summaryValue = empty;
            column.summaryText.clear();
            // Expressions read a column through its function variable, so emptying column.value
            // alone would leave them with the last row's value.
            if (column.variable)
                column.variable->setValue(column.value);
        }
    }
    for (display_info& display : m_displayColumns)
    {
        // "IGNORE" is a mark set by the parse for columns left out of the averaged summary, not a
        // total. Overwriting it with 0 would lose the mark for good, as the definition is not
        // parsed again.
        if (!(display.summaryValue.type == QE_Token::TYPE_STRING && display.summaryValue.text == "IGNORE"))
            display.summaryValue = QE_Token::fromInt(0);
    }
    m_currentRow = 0;
    m_summaryWeightTotal = 0.0;
    m_rowPending = false;
    // With a range grouping, entry 0 is the one setRangeGrouping added before any group from the
    // definition. Its bounds are cleared here, while the fixed bounds of the other groups must
    // stay.
    if (m_grouping.Contains(",") && m_groups.getCount() > 0)
    {
        m_groups[0].min.clear();
        m_groups[0].max.clear();
    }
}

// Brings an expression to the spacing that expTestLeftRight and splitPercentage compare against.
// "a/b*100" gets its missing parentheses first, then blanks around the operators, and ends as "(a
// / b) * 100".
wxString Query::formatter(const wxString& expression)
{
    wxString r = expression;
    const wxString t = wxReplace(expression, " ", "");
    if (t.EndsWith("*100") && !t.EndsWith(")*100"))
    {
        // Parentheses are added only for exactly three parts, such as a, b and 100, with no plus
        // or minus in the first two. In "a+b/c*100" the division binds to b alone, so wrapping
        // everything before the last star as one ratio would misread it.
        const wxStringArray parts = wxTokenize(r, "/* ", false);
        if (parts.getCount() == 3 && !parts[0].Contains("+") && !parts[0].Contains("-") && !parts[1].Contains("+") &&
            !parts[1].Contains("-"))
        {
            const int star = r.Find('*', true);
            r = "(" + r.Left(static_cast<size_t>(star)) + ")*100";
        }
    }
    r = wxReplace(r, "/", " / ");
    r = wxReplace(r, "*", " * ");
    r = wxReplace(r, ")", ") ");
    r = wxReplace(r, ",", ", ");
    // The replacements above can put blanks next to blanks already there; the loop repeats until
    // single ones remain, so that the comparison with ") * 100" holds.
    while (r.Contains("  "))
        r = wxReplace(r, "  ", " ");
    r.Trim(true).Trim(false);
    return r;
}

// Expects the output of formatter, as the blanks in ") * 100" must match exactly. It looks at the
// two ends only and does not prove that the first parenthesis closes at the last one; the depth
// count in splitPercentage deals with that.
bool Query::expTestLeftRight(const wxString& expression)
{
    return expression.StartsWith("(") && expression.EndsWith(") * 100");
}

void Query::splitPercentage(display_info& display)
{
    // A percentage (numerator / denominator) * 100 keeps its two halves, so that a
    // summary can divide the totals instead of averaging the percentages.
    // The normal form only adds blanks and parentheses, so a value without both a "/" and
    // a "*" cannot be one and is not normalised at all.
    if (display.value.find(wxUniChar('/')) == wxString::npos || display.value.find(wxUniChar('*')) == wxString::npos)
        return;
    const wxString normalised = formatter(display.value);
    if (!expTestLeftRight(normalised) || normalised.length() < 8)
        return;
    // The opening parenthesis and the seven characters of ") * 100" make 8, which the length test
    // above guarantees. "(a / b) * 100" has 13 characters, so 5 are left: "a / b".
    const wxString inner = normalised.Mid(1, normalised.length() - 8);
    int depth = 0;
    for (size_t i = 0; i < inner.length(); ++i)
    {
        // Only a slash outside all inner parentheses divides the halves: in "sum(a / b) / c" the
        // first is passed over at depth 1. For "(a) / (b) * 100" the inner text is "a) / (b", the
        // depth is -1 at the slash, and the display stays unsplit.
        const wxUniChar c = inner[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '/' && depth == 0)
        {
            const wxString numerator = inner.Left(i);
            const wxString denominator = inner.Mid(i + 1);
            if (!numerator.empty() || !denominator.empty())
            {
                // Both halves are parsed against the row predicate, so the columns and variables
                // they name must be registered by now. A display that is not split keeps these
                // members at their defaults.
                display.percentNumeratorTokens = m_predicate->parsePredicate(numerator, true);
                display.percentDenominatorTokens = m_predicate->parsePredicate(denominator, true);
                display.percentNumerator = numerator;
                display.percentDenominator = denominator;
            }
            return;
        }
    }
}

// Handles a grouping of two names, such as "lo,hi": the group's lower bound comes from the minimum
// of lo and its upper bound from the maximum of hi. It searches the columns and variables, so it
// can run only after both lists are filled.
void Query::setRangeGrouping()
{
    const wxStringArray range = splitList(m_grouping);
    // Added before the groups of the definition are read, which puts it at index 0, where clear
    // expects it.
    m_groups.add(group_info{wxString(), wxString(), "grprng"});
    if (range.getCount() == 2)
    {
        for (int i = 0; i < m_columns.getCount(); ++i)
        {
            if (m_columns[i].name == range[0])
            {
                // The same index serves both lists because addSelect adds to m_groupColumns
                // whenever it adds to m_columns in a grouped query. A change that fills only one
                // of them would set the summary of the wrong column.
                m_columns[i].summary = "copy";
                m_groupColumns[i].summary = "min";
            }
            else if (m_columns[i].name == range[1])
            {
                m_columns[i].summary = "copy";
                m_groupColumns[i].summary = "max";
            }
        }
    }
    if (range.getCount() == 0)
        return;
    // The first name decides the type of the group, and a select column takes precedence over a
    // variable of the same name. When neither matches, m_groupType keeps its value.
    for (const column_info& column : m_columns)
    {
        if (column.name == range[0])
        {
            m_groupType = column.type;
            return;
        }
    }
    for (const column_info& variable : m_variables)
    {
        if (variable.name == range[0])
        {
            m_groupType = variable.type;
            return;
        }
    }
}

// Holds the lock for the whole parse and turns whatever is thrown below into an Exception with one
// common prefix, so callers need to handle a single type.
void Query::parseXml(const wxString& text)
{
    wxMutexLocker lock(m_mutex);
    try
    {
        parseXmlUnguarded(text);
    }
    catch (const std::exception& e)
    {
        throw Exception("Unable to load Query. Reason: " + exceptionMessage(e));
    }
    catch (...)
    {
        throw Exception("Unable to load Query. Reason: Unknown exception occurred");
    }
}

namespace
{
// The steps of one parse, over the loaded document.
class DefinitionReader
{
public:
    DefinitionReader(const XPathExpression& xml, bool grouped)
        : m_xml(xml)
        , m_grouped(grouped)
    {
    }

    wxString value(const wxString& path) const { return m_xml.findValue(path); }
    wxStringArray values(const wxString& path) const { return m_xml.findValues(path); }
    bool grouped() const { return m_grouped; }

private:
    // A reference, so the loaded document must outlive the reader. In parseXmlUnguarded both are
    // locals and the document is declared first.
    const XPathExpression& m_xml;
    bool m_grouped;
};
} // namespace

// Expects the caller to hold m_mutex. Columns come first, then variables, grouping, display and
// graph, since each stage looks up names or indexes set by an earlier one; moving a section up can
// leave its expressions without the names they use.
void Query::parseXmlUnguarded(const wxString& text)
{
    wxString definition = text;
    // A report is first converted to a query definition. Only the first 200 characters are
    // searched, so the report element has to start near the top of the text.
    if (definition.Left(200).Contains("<report "))
        definition = QueryManager::buildQuery(definition);
    if (definition.StartsWith("<displaydef"))
        throw Exception("DisplayDefinition");

    // Kept after the conversion, because the sub-query is cut out of this text at the end of the
    // parse and must match what the XPath lookups see.
    m_definition = definition;
    XPathExpression xml;
    wxString loadError;
    if (!xml.load(definition, loadError))
        throw Exception("Unable to load Query.  Reason: " + loadError);

    // Settled before anything is registered: it decides whether m_groupPredicate exists, and the
    // column and variable steps use that pointer without a test when grouped is true.
    const bool grouped = !xml.findValue("/query/sql/grouping/@value").empty();
    const DefinitionReader in(xml, grouped);

    m_name = in.value("/query/@id");
    m_section = in.value("/query/@section");

    m_predicate = new QE_Predicate(this);
    if (grouped)
        m_groupPredicate = new QE_Predicate(this);
    // One variable object serves both predicates, so a single update of the row count is seen by
    // row and group expressions alike. Columns and variables instead get a separate object for
    // each predicate.
    m_rowCount = new QE_FunctionVariable("row_count");
    m_predicate->addFunction(m_rowCount);
    if (m_groupPredicate)
        m_groupPredicate->addFunction(m_rowCount);

    // ---- Select columns and SQL ----
    auto addSelect = [&](int i, const wxString& typeKeyword, const wxString& name) {
        // Here i is the XPath position counted from 1, while types and names are indexed from 0;
        // hence the i + 1 in both callers.
        column_info column;
        column.name = name;
        column.type = typeFromKeyword(typeKeyword);
        column.variable = new QE_FunctionVariable(name);
        m_predicate->addFunction(column.variable);
        column.summary = in.value(indexed("/query/sql/select[%d]/@summary", i));
        if (column.summary.empty())
            column.summary = defaultSummary(column.type);
        column.summary.MakeLower();
        m_columns.add(column);
        if (grouped)
        {
            // Without a groupsummary the group column keeps the row summary, including a default
            // already chosen for the type.
            const wxString groupSummary = in.value(indexed("/query/sql/select[%d]/@groupsummary", i));
            if (!groupSummary.empty())
                column.summary = groupSummary.Lower();
            // A second variable of the same name, so that the group predicate can hold the group's
            // value while the row predicate holds the current row's.
            column.variable = new QE_FunctionVariable(name);
            m_groupPredicate->addFunction(column.variable);
            m_groupColumns.add(column);
        }
    };

    const wxStringArray types = in.values("/query/sql/select/@type");
    const wxStringArray names = in.values("/query/sql/select/@name");
    // A statement holding "]]>" is written as several CDATA sections: read them all.
    wxString raw;
    for (const wxString& piece : in.values("/query/sql/raw/text()"))
        raw += piece;
    if (!raw.empty())
    {
        // The types, names and summaries are paired by position: a select lacking its
        // type or name would shift every later column onto another's attributes.
        const int selects = in.values("/query/sql/select").getCount();
        if (types.getCount() != selects || names.getCount() != selects)
            throw Exception(kSelectIncomplete);
        for (int i = 0; i < selects; ++i)
            addSelect(i + 1, types[i], names[i]);
        m_sql = normaliseSql(raw, true);
    }
    else
    {
        const wxStringArray expressions = in.values("/query/sql/select/@sql");
        const wxStringArray tables = in.values("/query/sql/from/@name");
        const wxStringArray aliases = in.values("/query/sql/from/@ref");
        const wxStringArray joinLeft = in.values("/query/sql/join/@table1");
        const wxStringArray joinRight = in.values("/query/sql/join/@table2");
        const wxStringArray conditions = in.values("/query/sql/where/@value");
        const wxStringArray orderTerms = in.values("/query/sql/order/@by");
        const wxStringArray groupTerms = in.values("/query/sql/group/@by");

        // Type, name and expression are paired by position, so the three counts must agree, and at
        // least one select is needed. From entries are mandatory too, while joins, conditions,
        // ordering and grouping may be absent.
        if (types.getCount() == 0 || types.getCount() != names.getCount() ||
            types.getCount() != expressions.getCount())
            throw Exception(kSelectIncomplete);
        if (tables.getCount() == 0 || tables.getCount() != aliases.getCount())
            throw Exception("Unable to load query file. SQL 'from' information is incomplete.");
        if (joinLeft.getCount() != joinRight.getCount())
            throw Exception("Unable to load query file. SQL 'join' information is incomplete.");

        wxString sql = "SELECT ";
        for (int i = 0; i < types.getCount(); ++i)
        {
            addSelect(i + 1, types[i], names[i]);
            // Each expression is aliased to the select's name, the same name under which its
            // variable is registered.
            sql += expressions[i] + "  as " + names[i] + (i + 1 < types.getCount() ? ", " : " ");
        }
        sql += "FROM ";
        for (int i = 0; i < tables.getCount(); ++i)
            sql += tables[i] + " " + aliases[i] + (i + 1 < tables.getCount() ? ", " : " ");
        if (joinLeft.getCount() > 0 || conditions.getCount() > 0)
        {
            sql += "WHERE ";
            // Every condition is written with a leading AND, so joins and conditions need no test
            // for which comes first. "WHERE AND (a.x = b.x) AND (c) " then loses its first AND in
            // the replacement below; the enclosing test ensures that there is at least one.
            for (int i = 0; i < joinLeft.getCount(); ++i)
                sql += "AND (" + joinLeft[i] + " = " + joinRight[i] + ") ";
            for (const wxString& condition : conditions)
                sql += "AND (" + condition + ") ";
            sql = wxReplace(sql, "WHERE AND", "WHERE ");
        }
        auto appendTerms = [&sql](const char* head, const wxStringArray& terms) {
            if (terms.getCount() == 0)
                return;
            sql += head;
            for (int i = 0; i < terms.getCount(); ++i)
                sql += terms[i] + (i + 1 < terms.getCount() ? ", " : " ");
        };
        // SQL requires GROUP BY ahead of ORDER BY. Either clause is left out entirely when it has
        // no terms.
        appendTerms("GROUP BY ", groupTerms);
        appendTerms("ORDER BY ", orderTerms);
        m_sql = sql;
    }
    m_cacheSql = in.value("/query/sql/cache");
    m_cacheSql.Trim(true).Trim(false);

    // ---- Variables ----
    const wxStringArray variableTypes = in.values("/query/sql/variable/@type");
    const wxStringArray variableNames = in.values("/query/sql/variable/@name");
    const wxStringArray variableValues = in.values("/query/sql/variable/@value");
    if (variableTypes.getCount() != variableNames.getCount() || variableTypes.getCount() != variableValues.getCount())
        throw Exception("Unable to load query file. SQL 'variable' information is incomplete.");
    for (int i = 0; i < variableNames.getCount(); ++i)
    {
        column_info variable;
        variable.name = variableNames[i];
        variable.type = typeFromKeyword(variableTypes[i]);
        variable.expression = variableValues[i];
        variable.variable = new QE_FunctionVariable(variable.name);
        m_predicate->addFunction(variable.variable);
        variable.summary = in.value(indexed("/query/sql/variable[%d]/@summary", i + 1));
        if (variable.summary.empty())
            variable.summary = defaultSummary(variable.type);
        variable.summary.MakeLower();
        // Registered first, so the expression sees itself and everything before it, and
        // nothing defined after it.
        variable.valueTokens = m_predicate->parsePredicate(variable.expression, true);
        m_variables.add(variable);
        if (grouped)
        {
            const wxString groupSummary = in.value(indexed("/query/sql/variable[%d]/@groupsummary", i + 1));
            if (!groupSummary.empty())
                variable.summary = groupSummary.Lower();
            variable.variable = new QE_FunctionVariable(variable.name);
            m_groupPredicate->addFunction(variable.variable);
            m_groupVariables.add(variable);
        }
    }

    // ---- Grouping ----
    if (grouped)
    {
        // A comma marks a range over two columns. setRangeGrouping must run before the loop below
        // so that its entry is the first in m_groups.
        m_grouping = in.value("/query/sql/grouping/@value");
        if (m_grouping.Contains(","))
            setRangeGrouping();
        // Reading ends at the first group without a value, so a value is required even where min
        // or max is left empty.
        for (int n = 1;; ++n)
        {
            const wxString base = indexed("/query/sql/grouping/group[%d]", n);
            group_info group{in.value(base + "/@min"), in.value(base + "/@max"), in.value(base + "/@value")};
            if (group.value.empty())
                break;
            m_groups.add(group);
        }
    }

    // ---- Display ----
    m_hasSummary = isTrue(in.value("/query/display/@hassummary"));
    m_summaryWeight = in.value("/query/display/@summaryweight");
    m_filterSubquery = isTrue(in.value("/query/sql/@filtersubquery"));
    m_hud = isTrue(in.value("/query/display/@hud"));

    const wxStringArray titles = in.values("/query/display/column/@title");
    for (int n = 1; n <= titles.getCount(); ++n)
    {
        const wxString base = indexed("/query/display/column[%d]", n);
        display_info display;
        display.title = titles[n - 1];
        display.detail = in.value(base + "/@detail");
        const wxString visible = in.value(base + "/@visible");
        // A missing attribute means visible, whereas showwhenapplicable further down is off unless
        // it is given.
        display.visible = visible.empty() || isTrue(visible);
        const wxString width = in.value(base + "/@width");
        // A width such as "10px" or "auto" is no width at all, although the lenient reader
        // would take part of it.
        display.width = vnIsSignedInteger(width) ? wxGetAsInt(width, 10, -1) : -1;
        display.align = in.value(base + "/@align");
        if (display.align.empty())
            display.align = "right";
        display.value = in.value(base + "/@value");
        // The formats fall back in a chain: summaryformat to format, and format to value. A column
        // with only value="wins" therefore uses "wins" for all three, and the order of these steps
        // must stay.
        display.format = in.value(base + "/@format");
        if (display.format.empty())
            display.format = display.value;
        display.summaryFormat = in.value(base + "/@summaryformat");
        if (display.summaryFormat.empty())
            display.summaryFormat = display.format;
        const wxString applicable = in.value(base + "/@showwhenapplicable");
        display.showWhenApplicable = !applicable.empty() && isTrue(applicable);

        const wxStringArray labelPos = splitList(in.value(base + "/@labelpos"));
        const wxStringArray valuePos = splitList(in.value(base + "/@valuepos"));
        // Positions are taken only when label and value both have two coordinates; one of them
        // alone leaves both at their defaults.
        if (labelPos.getCount() == 2 && valuePos.getCount() == 2)
        {
            display.labelPos = {wxGetAsInt(labelPos[0], 10, 0), wxGetAsInt(labelPos[1], 10, 0)};
            display.valuePos = {wxGetAsInt(valuePos[0], 10, 0), wxGetAsInt(valuePos[1], 10, 0)};
        }

        display.valueTokens = m_predicate->parsePredicate(display.value, true);
        // A format starting with a slash is not parsed as an expression: its text is kept, but its
        // tokens stay unset.
        if (!display.format.StartsWith("/"))
            display.formatTokens = m_predicate->parsePredicate(display.format, true);
        if (!display.summaryFormat.StartsWith("/"))
            display.summaryFormatTokens = m_predicate->parsePredicate(display.summaryFormat, true);

        splitPercentage(display);
        m_displayColumns.add(display);
    }

    for (const wxString& entry : splitList(in.value("/query/display/@sortstats")))
    {
        // "2:asc" gives column 2 ascending and "2:desc" column 2 descending; an entry without a
        // colon gives column 0. The ending is compared with case, so only lower-case "asc" sorts
        // upwards. Both lists grow together and share their indexes.
        const int colon = entry.Find(':');
        m_sortColumns.add(colon == wxNOT_FOUND ? 0 : wxGetAsInt(entry.Left(static_cast<size_t>(colon)), 10, 0));
        m_sortAscending.add(entry.EndsWith("asc"));
    }

    const wxString average = in.value("/query/display/@averagesummary");
    // Looser than isTrue: the first letter alone decides, so "t" and "True" both switch averaging
    // on. The test for empty protects the access to average[0].
    if (!average.empty() && wxString(average[0]).Lower() == "t")
    {
        m_summaryAverage = true;
        for (const wxString& title : splitList(in.value("/query/display/@averagesummaryignore")))
        {
            for (display_info& display : m_displayColumns)
            {
                // Needs the display columns already read. Only the first column with the title is
                // marked, and a title that matches none is passed over silently.
                if (display.title == title)
                {
                    display.summaryValue = QE_Token("IGNORE", QE_Token::TYPE_STRING);
                    break;
                }
            }
        }
    }

    const wxString rowColor = in.value("/query/display/@rowcolor");
    if (!rowColor.empty())
        m_rowColor = m_predicate->parsePredicate(rowColor, true);

    const wxStringArray size = splitList(in.value("/query/display/@size"));
    if (size.getCount() == 2)
    {
        m_displayWidth = wxGetAsInt(size[0], 10, 0);
        m_displayHeight = wxGetAsInt(size[1], 10, 0);
    }

    // ---- Graph ----
    m_graphTitle = in.value("/query/graph/@title");
    m_yAxisTitle = in.value("/query/graph/yaxis/@title");
    m_yAxisFormat = in.value("/query/graph/yaxis/@format");
    m_yAxisMax = wxGetAsInt(in.value("/query/graph/yaxis/@max"), 10, 0);
    m_yAxisMin = wxGetAsInt(in.value("/query/graph/yaxis/@min"), 10, 0);
    m_xAxisTitle = in.value("/query/graph/xaxis/@title");
    const wxStringArray pointDisplays = in.values("/query/graph/datapoint/@display");
    const wxStringArray pointValues = in.values("/query/graph/datapoint/@value");
    // Display and value are required for each point, as they are paired by position. The title is
    // read through its own position and may be missing without shifting the others.
    if (pointDisplays.getCount() != pointValues.getCount())
        throw Exception("Unable to load query file. Graph data points information is incomplete.");
    for (int k = 1; k <= pointDisplays.getCount(); ++k)
    {
        datapoint_info point;
        point.title = in.value(indexed("/query/graph/datapoint[%d]/@title", k));
        point.display = pointDisplays[k - 1];
        point.value = pointValues[k - 1];
        point.displayTokens = m_predicate->parsePredicate(point.display, true);
        point.valueTokens = m_predicate->parsePredicate(point.value, true);
        m_dataPoints.add(point);
    }

    // ---- Sub-query ----
    if (!in.value("/query/subquery/sql/select/@type").empty())
    {
        // Cut from the text rather than the parsed document. The first start tag and the last end
        // tag are taken, so a sub-query nested deeper stays whole inside the cut and is built by
        // the inner constructor in turn.
        const int start = wxFindIgnoreCase(m_definition, "<subquery>", 0);
        const int end = wxFindReverseIgnoreCase(m_definition, "</subquery>", -1);
        // A sub-query element with attributes has no plain start tag to cut at.
        if (start == -1 || end < start + 10)
            throw Exception("Unable to load query file. Sub-query information is incomplete.");
        // The plain start tag is 10 characters long. The test above also covers a missing end tag,
        // since -1 is less than start + 10, so the length here cannot be negative.
        const wxString inner = m_definition.Mid(static_cast<size_t>(start + 10), static_cast<size_t>(end - start - 10));
        // The cut text has no root of its own, so it gets a query element around it. That also
        // makes the string start with an angle bracket, which sends the constructor down the XML
        // path instead of looking for a file.
        m_subQuery = new Query("<query id=\"" + xmlAttributeText(m_name + "-SubQuery") + "\">" + inner + "</query>");
    }
}
