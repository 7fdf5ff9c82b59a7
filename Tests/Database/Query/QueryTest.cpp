/*
 * Builds Query objects from XML definitions and compares what the constructor made of them, from
 * SQL text and columns to grouping, display, graph and subquery, with exact expected values. Each
 * definition arrives as text, as a name looked up in a temporary data folder, or as a path. The
 * parsed state is then read through an accessor over the query's own members, while failures are
 * compared by the message of the exception thrown. The fixture installs the query hooks first and
 * points the application directory at its own folder, putting the old one back at the end. Some
 * tests go on to set column values, evaluate parsed tokens or call clear(), which ties the parsed
 * form to its use at run time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/filefn.h>

#include "Core/Exception.h"
#include "Core/Settings/Options.h"
#include "Database/Query/Query.h"
#include "../LogCapture.h"
#include "Support/TestSupport.h"

// The definition as the query keeps it, for the checks below; the run-time accessors
// belong to the reading side of the query.
class QueryTestAccess
{
public:
    explicit QueryTestAccess(const Query& query)
        : q(query)
    {
    }
    const wxString& sql() const { return q.m_sql; }
    const wxString& cacheSql() const { return q.m_cacheSql; }
    const wxString& definition() const { return q.m_definition; }
    const Array<Query::column_info>& columns() const { return q.m_columns; }
    const Array<Query::column_info>& variables() const { return q.m_variables; }
    const Array<Query::column_info>& groupColumns() const { return q.m_groupColumns; }
    const Array<Query::column_info>& groupVariables() const { return q.m_groupVariables; }
    const Array<Query::group_info>& groups() const { return q.m_groups; }
    int32_t groupType() const { return q.m_groupType; }
    const Array<Query::display_info>& display() const { return q.m_displayColumns; }
    const Array<int>& sortColumns() const { return q.m_sortColumns; }
    const Array<bool>& sortAscending() const { return q.m_sortAscending; }
    bool summaryAverage() const { return q.m_summaryAverage; }
    bool hasSummary() const { return q.m_hasSummary; }
    bool hud() const { return q.m_hud; }
    bool filterSubquery() const { return q.m_filterSubquery; }
    const wxString& summaryWeight() const { return q.m_summaryWeight; }
    int32_t displayWidth() const { return q.m_displayWidth; }
    int32_t displayHeight() const { return q.m_displayHeight; }
    const Array<Query::datapoint_info>& dataPoints() const { return q.m_dataPoints; }
    const wxString& graphTitle() const { return q.m_graphTitle; }
    int32_t yAxisMax() const { return q.m_yAxisMax; }
    int32_t yAxisMin() const { return q.m_yAxisMin; }
    const Array<QE_Token>& rowColor() const { return q.m_rowColor; }
    // The raw pointers from here on are borrowed through get(): the query keeps ownership, so they
    // are valid as long as it lives and must not be deleted. Tests also compare them by address to
    // prove that two places share one object.
    QE_Predicate* predicate() const { return q.m_predicate.get(); }
    // Null for a query without a grouping element; the range grouping test relies on that.
    QE_Predicate* groupPredicate() const { return q.m_groupPredicate.get(); }
    QE_FunctionVariable* rowCount() const { return q.m_rowCount.get(); }
    // Null unless the definition has a subquery element, so test it before wrapping the result in
    // another accessor.
    const Query* subQuery() const { return q.m_subQuery.get(); }

private:
    // A reference, not a copy: the query must outlive the accessor. What the accessor returns
    // refers into the query, so a reference taken through a temporary accessor stays good after
    // that temporary is gone.
    const Query& q;
};

namespace
{
std::string str(const wxString& text)
{
    // The buffer from utf8_str() is a temporary; building the std::string here copies the bytes
    // before it goes away.
    return std::string(text.utf8_str());
}

// The message of the exception the query's constructor throws; empty when it builds.
std::string failureOf(const wxString& source)
{
    try
    {
        // Construction alone does the parsing, so the object is dropped at once. An exception of
        // another type than Exception is not caught here and fails the calling test.
        Query query(source);
    }
    catch (const Exception& e)
    {
        return str(e.getMessage());
    }
    // A definition that builds although it should fail gives an empty text, which then differs
    // from the expected message and is reported by the caller's comparison.
    return std::string();
}

// A raw query whose body is spliced in after the select list.
wxString rawQuery(const wxString& selects, const wxString& rest = wxString())
{
    // The first argument lands inside the sql element, so variables and grouping can be passed
    // there as well as selects; the second lands after it, where display and graph belong.
    return "<query id='test' section='Cash Player'><sql><raw>SELECT 1</raw>" + selects + "</sql>" + rest + "</query>";
}

// A raw query with one display column of the given value.
wxString displayQuery(const wxString& columnAttributes)
{
    // All three columns are declared because names in a display value are resolved while the query
    // is built: an undeclared a, b or c would throw instead of giving a column to inspect.
    return rawQuery("<select type='int' name='a'/><select type='int' name='b'/><select type='int' name='c'/>",
                    "<display><column title='T' " + columnAttributes + "/></display>");
}

// The prefix put before failures met while parsing, with one blank after the full stop. Reader
// errors carry a similar text of their own with two blanks, so the two must not be merged.
const wxString kUnwrap = "Unable to load Query. Reason: ";

// Every test goes through the hooks the program installs at start.
class QueryModel : public ::testing::Test
{
protected:
    // The initializer list saves the old directory before the body replaces it; the other way
    // round the destructor would restore the temporary path.
    QueryModel()
        : m_oldAppDir(Options::getAppDirectory())
    {
        // Runs once per test within one process, so installing the hooks has to tolerate
        // repetition.
        Query::installHooks();
        // A data folder of the test's own, with no query files unless a test writes one.
        Options::setAppDirectory(m_app.path());
    }
    // A destructor body runs before the members are destroyed, so the option stops pointing at the
    // temporary folder before that folder is removed.
    ~QueryModel() override { Options::setAppDirectory(m_oldAppDir); }

    // Composes the path without creating anything, which lets a test check that the folder is
    // still absent.
    wxString queriesDir() const { return m_app.path() + "/Data/Queries"; }

    void writeQueryFile(const wxString& name, const std::string& text)
    {
        // wxMkdir makes one level at a time, so Data has to come before Queries. The results are
        // not looked at; a folder that could not be made shows up as a failed write below.
        wxMkdir(m_app.path() + "/Data");
        wxMkdir(queriesDir());
        // ASSERT_TRUE leaves only this helper, not the test that called it, but the test is marked
        // as failed.
        ASSERT_TRUE(TestSupport::writeFile(queriesDir() + "/" + name + ".xml", text));
    }

    TestSupport::TempDir m_app;
    wxString m_oldAppDir;
};
} // namespace

TEST_F(QueryModel, DefinitionTextIsParsedWithoutFileAccessOrLogLine)
{
    // The capture must exist before the query is built, or a line logged by the constructor would
    // be missed.
    LogCapture log;
    Query query("<query id='Lookup' section='Cash Player'><sql><raw>SELECT id_player FROM player</raw>"
                "<select type='int' name='id_player'/></sql></query>");
    EXPECT_EQ("Lookup", query.getName());
    EXPECT_EQ("Cash Player", query.getSection());
    EXPECT_TRUE(log.texts("Query").empty());
    // The fixture does not create the queries folder, so its absence here shows that building from
    // text left the data folder untouched.
    EXPECT_FALSE(wxDirExists(queriesDir()));
}

TEST_F(QueryModel, SourcesThatCannotBeReadFailWithoutTheParseWrapping)
{
    writeQueryFile("Empty", "");
    // A second folder outside the application directory, so that blank.xml can be reached by its
    // path but not by name.
    const TestSupport::TempDir other;
    ASSERT_TRUE(TestSupport::writeFile(other.file("blank.xml"), ""));
    // Two kinds of failure are kept apart: a name without a file, or an empty source, is something
    // the query cannot load, while a file that exists with no content is one it cannot read. The
    // named and the path form of an empty file give the same text.
    struct Case
    {
        wxString source;
        std::string message;
    } cases[] = {
        {"NoSuchQuery", "Don't know how to load query file."},
        {"", "Don't know how to load query file."},
        {"Empty", "Unable to load query file."},
        {other.file("blank.xml"), "Unable to load query file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(str(c.source));
        // The whole message is compared, so the prefix in kUnwrap turning up before it would fail
        // the case.
        EXPECT_EQ(c.message, failureOf(c.source));
    }
}

TEST_F(QueryModel, QueryFilesAreReadFromTheDataFolderOrAPath)
{
    writeQueryFile("Sessions", "<query id='Sessions' section='Cash Sessions'><sql><raw>SELECT 1</raw>"
                               "<select type='int' name='one'/></sql></query>");
    LogCapture log;
    Query byName("Sessions");
    EXPECT_EQ("Sessions", byName.getName());
    EXPECT_EQ("Cash Sessions", byName.getSection());
    // The logged path is the folder, a slash, the name and the extension, which shows how a bare
    // name is turned into a file.
    EXPECT_TRUE(log.has("Query", "Loading query file: " + str(queriesDir()) + "/Sessions.xml"));

    // The same file again, now by full path with extension; it must be taken as it stands and not
    // be placed under the data folder a second time.
    const wxString path = queriesDir() + "/Sessions.xml";
    Query byPath(path);
    EXPECT_EQ("Sessions", byPath.getName());
    EXPECT_EQ("SELECT 1", QueryTestAccess(byPath).sql());
}

TEST_F(QueryModel, DefinitionsThatAreNoQueryFailWrapped)
{
    // Well-formed XML whose root element is not a query. It gets both prefixes, the wrapping one
    // and the one with two blanks after the full stop.
    const std::string report = failureOf("<report name='Players'><stat name='vpip'/></report>");
    // rfind with start position 0 can match nowhere but at the beginning, so a result of 0 means
    // "starts with" and npos means it does not. The text after the prefix is left open.
    EXPECT_EQ(0u, report.rfind(str(kUnwrap) + "Unable to load Query.  Reason: ", 0)) << report;
    // A displaydef root is told apart from other foreign roots: its message is a single fixed word
    // behind the prefix, compared in full.
    EXPECT_EQ(str(kUnwrap) + "DisplayDefinition", failureOf("<displaydef><column/></displaydef>"));
    // The elements are never closed, so this fails in the XML reader itself. The source has one
    // line, and the message must contain "(1, " somewhere.
    const std::string broken = failureOf("<query id='x'><sql>");
    EXPECT_EQ(0u, broken.rfind(str(kUnwrap) + "Unable to load Query.  Reason: ", 0)) << broken;
    EXPECT_NE(std::string::npos, broken.find("(1, ")) << broken;
}

TEST_F(QueryModel, SelectTypesAndSummaryKinds)
{
    // Type names match in any letter case, and an unknown or empty one becomes VALTYPE_OTHER
    // instead of failing. Without a summary attribute the three numeric types are summed and the
    // rest counted. A given summary wins over that default and is stored in lower case: "AVG" on
    // an int gives "avg", "Max" on a string gives "max".
    struct Case
    {
        const char* type;
        const char* summary;
        int32_t wantType;
        const char* wantSummary;
    } cases[] = {
        {"int", "", Query::VALTYPE_INT, "sum"},
        {"INT", "", Query::VALTYPE_INT, "sum"},
        {"BigInt", "", Query::VALTYPE_BIGINT, "sum"},
        {"Float", "", Query::VALTYPE_FLOAT, "sum"},
        {"string", "", Query::VALTYPE_STRING, "count"},
        {"bool", "", Query::VALTYPE_BOOL, "count"},
        {"date", "", Query::VALTYPE_DATE, "count"},
        {"money", "", Query::VALTYPE_OTHER, "count"},
        {"", "", Query::VALTYPE_OTHER, "count"},
        {"int", "AVG", Query::VALTYPE_INT, "avg"},
        {"string", "Max", Query::VALTYPE_STRING, "max"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "/" + c.summary);
        // The element is left open here so that the summary attribute can be added when the case
        // has one. Otherwise the attribute is absent, not empty, and the default is what gets
        // tested.
        wxString select = wxString("<select type='") + c.type + "' name='col'";
        if (*c.summary)
            select += wxString(" summary='") + c.summary + "'";
        Query query(rawQuery(select + "/>"));
        const QueryTestAccess q(query);
        // Fatal on purpose: the lines below index the first column.
        ASSERT_EQ(1, q.columns().getCount());
        EXPECT_EQ(c.wantType, q.columns()[0].type);
        // Comparing addresses shows that the predicate hands out the column's own variable, not a
        // copy, so a value set on the column is seen by expressions. Looking up "COL" for the name
        // "col" shows that case does not matter.
        EXPECT_EQ(c.wantSummary, q.columns()[0].summary);
        // The column is a name the query's expressions can use.
        EXPECT_EQ(q.columns()[0].variable.get(), q.predicate()->getFunction("COL"));
        EXPECT_TRUE(q.groupColumns().isEmpty());
    }
}

TEST_F(QueryModel, StructuredSqlIsAssembledFromItsParts)
{
    // The first column has an int type and the second a string type, so the default summary of the
    // second is "count" in each case below.
    const wxString two = "<select type='int' name='hands' sql='count(*)'/><select type='string' name='player' "
                         "sql='p.player_name'/>";
    const wxString from = "<from name='player' ref='p'/><from name='cash_hand_player_statistics' ref='s'/>";
    // Without a raw element the statement is put together from its parts, and the exact blanks
    // count: two before "as", one at the end. Joins become parenthesised equalities and come
    // before the where values, all linked by AND. For example one join and the value s.flg_vpip
    // give "WHERE  (p.id_player = s.id_player) AND (s.flg_vpip)". With neither joins nor
    // conditions the word WHERE is left out.
    struct Case
    {
        const char* what;
        wxString body;
        std::string sql;
    } cases[] = {
        {"no join and no condition", two + "<from name='player' ref='p'/>",
         "SELECT count(*)  as hands, p.player_name  as player FROM player p "},
        {"joins only", two + from + "<join table1='p.id_player' table2='s.id_player'/>",
         "SELECT count(*)  as hands, p.player_name  as player FROM player p, cash_hand_player_statistics s "
         "WHERE  (p.id_player = s.id_player) "},
        {"joins, conditions, grouping and order",
         two + from + "<join table1='p.id_player' table2='s.id_player'/><where value='s.flg_vpip'/>"
                      "<where value='p.id_site = 100'/><group by='p.player_name'/><group by='p.id_site'/>"
                      "<order by='hands desc'/>",
         "SELECT count(*)  as hands, p.player_name  as player FROM player p, cash_hand_player_statistics s "
         "WHERE  (p.id_player = s.id_player) AND (s.flg_vpip) AND (p.id_site = 100) "
         "GROUP BY p.player_name, p.id_site ORDER BY hands desc "},
        {"conditions only", two + "<from name='player' ref='p'/><where value='p.id_site = 100'/>",
         "SELECT count(*)  as hands, p.player_name  as player FROM player p WHERE  (p.id_site = 100) "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Neither a raw element nor a section attribute is given, so a definition must build
        // without both.
        Query query("<query id='s'><sql>" + c.body + "</sql></query>");
        const QueryTestAccess q(query);
        EXPECT_EQ(c.sql, str(q.sql()));
        ASSERT_EQ(2, q.columns().getCount());
        EXPECT_EQ("hands", q.columns()[0].name);
        EXPECT_EQ("count", q.columns()[1].summary);
    }
}

TEST_F(QueryModel, IncompleteDefinitionsNameWhatIsMissing)
{
    const wxString one = "<select type='int' name='hands' sql='count(*)'/>";
    const wxString from = "<from name='player' ref='p'/>";
    // The member sql is spliced inside the sql element and rest after it. Each case removes one
    // needed piece from a definition that would otherwise build, so the message can be blamed on
    // that piece. Even with raw SQL a select still needs its name. In the graph case two points
    // give two values but one display expression, and the uneven lists are refused.
    struct Case
    {
        const char* what;
        wxString sql;
        wxString rest;
        std::string message;
    } cases[] = {
        {"a select without sql", one + "<select type='int' name='won'/>" + from, "",
         "Unable to load query file. SQL 'select' information is incomplete."},
        {"no select at all", from, "", "Unable to load query file. SQL 'select' information is incomplete."},
        {"no from", one, "", "Unable to load query file. SQL 'from' information is incomplete."},
        {"a from without alias", one + "<from name='player'/>", "",
         "Unable to load query file. SQL 'from' information is incomplete."},
        {"a join with one side", one + from + "<join table1='p.id_player'/>", "",
         "Unable to load query file. SQL 'join' information is incomplete."},
        {"a variable without value", one + from + "<variable type='int' name='v'/>", "",
         "Unable to load query file. SQL 'variable' information is incomplete."},
        {"a raw select without name", "<raw>SELECT 1, 2</raw><select type='int' name='a'/><select type='int'/>", "",
         "Unable to load query file. SQL 'select' information is incomplete."},
        {"data points of different lengths", one + from,
         "<graph><datapoint title='a' display='hands' value='hands'/><datapoint title='b' value='hands'/></graph>",
         "Unable to load query file. Graph data points information is incomplete."},
        {"an unknown name in a display value", one + from, "<display><column title='T' value='hands + won'/></display>",
         "Unknown token encountered: won"},
        {"an unknown name in the row colour", one + from, "<display rowcolor='colour_of(hands)'/>",
         "Unknown token encountered: colour_of"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Unknown names are reported here by the constructor, before anything is evaluated, and
        // carry the same prefix as missing parts.
        EXPECT_EQ(str(kUnwrap) + c.message, failureOf("<query id='x'><sql>" + c.sql + "</sql>" + c.rest + "</query>"));
    }
}

TEST_F(QueryModel, RawSqlKeepsOneLineAndHalvesBlankRuns)
{
    // Each run of white space in the raw text shrinks to about half: the break and tab after "a,"
    // become one blank, the four blanks before FROM become two, the two before t become one, and
    // the single line feed before WHERE becomes one blank. The CDATA section lets the "<" stand
    // unescaped.
    Query query("<query id='r'><sql><raw><![CDATA[SELECT a,\r\n\tb    FROM  t\nWHERE x < 1]]></raw>"
                "<select type='int' name='a'/><select type='int' name='b'/>"
                "<cache>\n\t SELECT * FROM cache_t \n</cache></sql></query>");
    const QueryTestAccess q(query);
    EXPECT_EQ("SELECT a, b  FROM t WHERE x < 1", str(q.sql()));
    // The cache text additionally loses its leading and trailing white space.
    EXPECT_EQ("SELECT * FROM cache_t", str(q.cacheSql()));
}

TEST_F(QueryModel, RawSqlSplitOverSeveralSectionsIsReadWhole)
{
    // How the query text writes a statement that itself holds "]]>".
    Query query("<query id='r'><sql><raw><![CDATA[SELECT a || ']]]]><![CDATA[>' AS a WHERE 1=1]]></raw>"
                "<select type='text' name='a'/></sql></query>");
    EXPECT_EQ("SELECT a || ']]>' AS a WHERE 1=1", str(QueryTestAccess(query).sql()));
}

TEST_F(QueryModel, VariablesSeeThemselvesAndEarlierNamesOnly)
{
    // The second variable names an earlier variable, the built-in row_count and itself, and has an
    // empty type. All three names must resolve for the query to build.
    Query query(rawQuery("<select type='int' name='won'/><variable type='float' name='bb' value='won / 2'/>"
                         "<variable type='' name='bb2' value='bb * 2 + row_count + bb2' summary='AVG'/>"));
    const QueryTestAccess q(query);
    ASSERT_EQ(2, q.variables().getCount());
    // The expression is kept as written, next to the parsed tokens used for evaluation.
    EXPECT_EQ("won / 2", q.variables()[0].expression);
    EXPECT_EQ("sum", q.variables()[0].summary);
    EXPECT_EQ(Query::VALTYPE_OTHER, q.variables()[1].type);
    EXPECT_EQ("avg", q.variables()[1].summary);
    EXPECT_FALSE(q.variables()[1].valueTokens.isEmpty());

    // The row reader's values flow through the parsed expression.
    q.columns()[0].variable->setValue(QE_Token("10", QE_Token::TYPE_INT));
    EXPECT_NEAR(5.0, q.predicate()->evaluate(q.variables()[0].valueTokens, -1).getValueNumberDouble(QE_Token::PRECISION_FULL),
                1e-6);

    // The order of declaration counts: "later" does exist in the definition, but after the
    // variable that uses it, so it is still unknown at that point.
    EXPECT_EQ(str(kUnwrap) + "Unknown token encountered: later",
              failureOf(rawQuery("<select type='int' name='won'/><variable type='int' name='first' value='later + 1'/>"
                                 "<variable type='int' name='later' value='won'/>")));
}

TEST_F(QueryModel, RangeGroupingCopiesRowsAndSpansGroups)
{
    // Two columns in the grouping value make a range grouping. The date_end column asks for a
    // COUNT in group rows and the third group has no value, so that both the override and the end
    // of the list are covered.
    Query query(rawQuery("<select type='int' name='hands'/><select type='date' name='date_start'/>"
                         "<select type='date' name='date_end' groupsummary='COUNT'/>"
                         "<variable type='float' name='won' value='hands' groupsummary='Max'/>"
                         "<grouping value='date_start, date_end'><group min='0' max='10' value='Early'/>"
                         "<group min='10' max='20' value='Late'/><group min='20' max='30'/>"
                         "<group min='30' max='40' value='Never read'/></grouping>"));
    const QueryTestAccess q(query);
    ASSERT_EQ(3, q.columns().getCount());
    ASSERT_EQ(3, q.groupColumns().getCount());
    ASSERT_EQ(1, q.groupVariables().getCount());
    // Ordinary columns keep their summary in both sets. The two range columns are copied from row
    // to row, while a group row takes the minimum of the start and the maximum of the end, so it
    // spans its members. This replaces the COUNT that date_end asked for.
    struct Row
    {
        int index;
        const char* row;
        const char* group;
    } rows[] = {{0, "sum", "sum"}, {1, "copy", "min"}, {2, "copy", "max"}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(r.row, q.columns()[r.index].summary);
        EXPECT_EQ(r.group, q.groupColumns()[r.index].summary);
        // Group rows have values of their own, read by their own predicate.
        EXPECT_NE(q.columns()[r.index].variable.get(), q.groupColumns()[r.index].variable.get());
        // The group predicate resolves the same name to the group's variable, so one expression
        // text can be evaluated for rows and for group rows without mixing their values.
        EXPECT_EQ(q.groupColumns()[r.index].variable.get(),
                  q.groupPredicate()->getFunction(q.columns()[r.index].name));
    }
    // A groupsummary attribute affects the group copy alone; the row's variable keeps its default
    // "sum".
    EXPECT_EQ("max", q.groupVariables()[0].summary);
    EXPECT_EQ("sum", q.variables()[0].summary);
    // Unlike the columns, row_count is one object shared with the group predicate, so both see the
    // same count.
    EXPECT_EQ(q.rowCount(), q.groupPredicate()->getFunction("row_count"));
    EXPECT_EQ(Query::VALTYPE_DATE, q.groupType());
    // Three entries, not four or five: the first is the span with the value "grprng" and no bounds
    // yet, then come Early and Late. The group without a value ends the reading, which also drops
    // the one after it. Group n of the definition is therefore found at index n.
    ASSERT_EQ(3, q.groups().getCount());
    EXPECT_EQ("grprng", q.groups()[0].value);
    EXPECT_EQ("", q.groups()[0].min);
    EXPECT_EQ("Early", q.groups()[1].value);
    EXPECT_EQ("10", q.groups()[2].min);
    EXPECT_EQ("Late", q.groups()[2].value);

    // Grouping by a single column makes group columns but neither a range type nor range entries.
    Query plain(rawQuery("<select type='string' name='player'/><grouping value='player'/>"));
    const QueryTestAccess p(plain);
    EXPECT_EQ(0, p.groupType());
    EXPECT_EQ(1, p.groupColumns().getCount());
    EXPECT_TRUE(p.groups().isEmpty());

    Query none(rawQuery("<select type='string' name='player'/>"));
    EXPECT_EQ(nullptr, QueryTestAccess(none).groupPredicate());
}

TEST_F(QueryModel, DisplayColumnsTakeTheirDefaults)
{
    // The first column relies on defaults, the second sets its attributes, and the third carries
    // values that cannot be used. The fourth has no title and is skipped, which is why three
    // columns are expected. Flags are read in any letter case.
    Query query(rawQuery("<select type='int' name='a'/><select type='int' name='b'/>",
                         "<display hassummary='TRUE' hud='true' summaryweight='a' size='640, 480'>"
                         "<column title='Plain' value='a'/>"
                         "<column title='Set' value='a' format='/0.00' summaryformat='b' visible='False' width='80' "
                         "align='left' showwhenapplicable='True' labelpos='1 2' valuepos='3,4'/>"
                         "<column title='Odd' value='b' width='wide' labelpos='10, 20'/>"
                         "<column value='not counted'/></display>"));
    const QueryTestAccess q(query);
    EXPECT_TRUE(q.hasSummary());
    EXPECT_TRUE(q.hud());
    EXPECT_EQ("a", q.summaryWeight());
    EXPECT_EQ(640, q.displayWidth());
    EXPECT_EQ(480, q.displayHeight());
    ASSERT_EQ(3, q.display().getCount());

    // With no format given, both formats fall back to the column's value expression, and that text
    // is parsed into tokens as well.
    const Query::display_info& plain = q.display()[0];
    EXPECT_TRUE(plain.visible);
    EXPECT_EQ(-1, plain.width);
    EXPECT_EQ("right", plain.align);
    EXPECT_EQ("a", plain.format);
    EXPECT_EQ("a", plain.summaryFormat);
    EXPECT_FALSE(plain.formatTokens.isEmpty());
    EXPECT_FALSE(plain.showWhenApplicable);

    // A format beginning with "/" is not parsed as an expression, so it has no tokens, whereas the
    // summary format "b" is a column name and has them. Positions may be separated by a blank or
    // by a comma.
    const Query::display_info& set = q.display()[1];
    EXPECT_FALSE(set.visible);
    EXPECT_EQ(80, set.width);
    EXPECT_EQ("left", set.align);
    EXPECT_TRUE(set.formatTokens.isEmpty());
    EXPECT_FALSE(set.summaryFormatTokens.isEmpty());
    EXPECT_TRUE(set.showWhenApplicable);
    EXPECT_EQ(1, set.labelPos.x);
    EXPECT_EQ(2, set.labelPos.y);
    EXPECT_EQ(3, set.valuePos.x);
    EXPECT_EQ(4, set.valuePos.y);

    // Input that cannot be used falls back quietly: the width "wide" gives -1, and a position
    // written with both comma and blank gives 0, 0. The size attribute above does accept that same
    // "640, 480" form.
    const Query::display_info& odd = q.display()[2];
    EXPECT_EQ(-1, odd.width);
    EXPECT_EQ(0, odd.labelPos.x);
    EXPECT_EQ(0, odd.labelPos.y);
    EXPECT_EQ(0, odd.valuePos.x);

    // Without a display element the flags are false and there are no row colour tokens.
    Query bare(rawQuery("<select type='int' name='a'/>"));
    const QueryTestAccess b(bare);
    EXPECT_FALSE(b.hasSummary());
    EXPECT_FALSE(b.hud());
    EXPECT_FALSE(b.filterSubquery());
    EXPECT_TRUE(b.rowColor().isEmpty());
}

TEST_F(QueryModel, PercentageValuesAreSplitIntoNumeratorAndDenominator)
{
    // A split needs a quotient that is multiplied and stands alone inside the outer parentheses.
    // For "((a * 2) / b) * 100" those parentheses go and the cut is made at the slash, giving "(a
    // * 2) " and " b" with their blanks kept. In "(a+b) / c*100" the parentheses close before the
    // slash, so both parts stay empty.
    struct Case
    {
        const char* value;
        const char* numerator;
        const char* denominator;
    } cases[] = {
        // The expression language splits at blanks around "/", so the values are written
        // as users write them; the normalised text is what gets split.
        {"a / b*100", "a ", " b"},
        {"(a / (b+c))*100", "a ", " (b+c) "},
        {"(a+b) / c*100", "", ""},
        {"a / b", "", ""},
        {"(a * 2) / (b - c) * 100", "", ""},
        {"((a * 2) / b) * 100", "(a * 2) ", " b"},
        // Without both a "/" and a "*" there is nothing to split.
        {"(a + b) * 100", "", ""},
        {"(a / b)", "", ""},
        {"a", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        Query query(displayQuery(wxString("value='") + c.value + "'"));
        // The accessor is a temporary, but d refers to an element held by the query, which lives
        // to the end of the loop body.
        const Query::display_info& d = QueryTestAccess(query).display()[0];
        EXPECT_EQ(c.numerator, str(d.percentNumerator));
        EXPECT_EQ(c.denominator, str(d.percentDenominator));
        // An expected text that begins with the terminator is empty, so this demands tokens
        // exactly when a part was split off, and none otherwise.
        EXPECT_EQ(*c.numerator == 0, d.percentNumeratorTokens.isEmpty());
        EXPECT_EQ(*c.denominator == 0, d.percentDenominatorTokens.isEmpty());
    }
}

TEST_F(QueryModel, FormatterNormalisesSpacing)
{
    // The quotient gets parentheses when both operands are simple: "a/b*100" becomes "(a / b) *
    // 100". With blanks already present one is left before the closing parenthesis, and a compound
    // left side such as a-b gets no parentheses at all. Blanks at the ends are removed, and one is
    // added after a comma.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/b*100", "(a / b) * 100"},
        {"a / b * 100", "(a / b ) * 100"},
        {"(a/(b+c))*100", "(a / (b+c) ) * 100"},
        {"(a+b)/c*100", "(a+b) / c * 100"},
        {"a-b/c*100", "a-b / c * 100"},
        {"  format_number(a,2)  ", "format_number(a, 2)"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, str(Query::formatter(c.in)));
    }
    // These two inputs are shapes that formatter() produces. The first has the whole quotient in
    // the leading parentheses, the second only its numerator, which matches the split and unsplit
    // cases of the percentage test.
    EXPECT_TRUE(Query::expTestLeftRight("(a / b) * 100"));
    EXPECT_FALSE(Query::expTestLeftRight("(a+b) / c * 100"));
}

TEST_F(QueryModel, SortEntriesAndAveragedSummary)
{
    // Sort entries may be parted by a comma with a blank or by a blank alone. Two display columns
    // share the title C, to show how titles in the ignore list are matched.
    Query query(rawQuery("<select type='int' name='a'/>",
                         "<display sortstats='3:desc, 1:asc 2' averagesummary='True' averagesummaryignore='B, C'>"
                         "<column title='A' value='a'/><column title='B' value='a'/><column title='C' value='a'/>"
                         "<column title='C' value='a'/></display>"));
    const QueryTestAccess q(query);
    ASSERT_EQ(3, q.sortColumns().getCount());
    EXPECT_EQ(3, q.sortColumns()[0]);
    EXPECT_FALSE(q.sortAscending()[0]);
    EXPECT_EQ(1, q.sortColumns()[1]);
    EXPECT_TRUE(q.sortAscending()[1]);
    // The last entry, "2", has no direction. It still takes a place in both lists, but as column 0
    // and not ascending, so the lists stay the same length.
    EXPECT_EQ(0, q.sortColumns()[2]);
    EXPECT_FALSE(q.sortAscending()[2]);

    EXPECT_TRUE(q.summaryAverage());
    // The ignore list holds titles, and each marks the first column that bears it: B and the first
    // C are marked, the second C is not.
    const char* summaries[] = {"", "IGNORE", "IGNORE", ""};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(summaries[i], str(q.display()[i].summaryValue.text));
    }

    // A cleared query starts its totals at zero and keeps the ignored columns out.
    query.clear();
    // Before the first clear() this text was empty; after it the total is the integer 0. The
    // "IGNORE" mark sits in the same field and has to survive the reset.
    EXPECT_EQ("0", str(q.display()[0].summaryValue.text));
    EXPECT_EQ(QE_Token::TYPE_INT, q.display()[0].summaryValue.type);
    EXPECT_EQ("IGNORE", str(q.display()[1].summaryValue.text));

    // Accepted as true are "True", "true" and "t"; "yes", "1" and an empty text count as false.
    // When averaging is off the ignore list has no effect and the total of A stays unmarked.
    struct Case
    {
        const char* attribute;
        bool average;
    } cases[] = {{"True", true}, {"true", true}, {"t", true}, {"yes", false}, {"", false}, {"1", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        Query averaged(rawQuery("<select type='int' name='a'/>",
                                wxString("<display averagesummary='") + c.attribute +
                                    "' averagesummaryignore='A'><column title='A' value='a'/></display>"));
        const QueryTestAccess a(averaged);
        EXPECT_EQ(c.average, a.summaryAverage());
        EXPECT_EQ(c.average ? "IGNORE" : "", str(a.display()[0].summaryValue.text));
    }
}

TEST_F(QueryModel, GraphPointsAndAxes)
{
    // The second point leaves out its title and uses row_count for display, so a title is optional
    // and the built-in name resolves in graphs too.
    Query query(rawQuery("<select type='int' name='won'/>",
                         "<graph title='Winnings'><yaxis title='$' format='/0.00' max='500' min='-20'/>"
                         "<xaxis title='Hands'/><datapoint title='Won' display='won' value='won * 2'/>"
                         "<datapoint display='row_count' value='won'/></graph>"));
    const QueryTestAccess q(query);
    EXPECT_EQ("Winnings", q.graphTitle());
    EXPECT_EQ(500, q.yAxisMax());
    EXPECT_EQ(-20, q.yAxisMin());
    ASSERT_EQ(2, q.dataPoints().getCount());
    EXPECT_EQ("Won", q.dataPoints()[0].title);
    EXPECT_EQ("won * 2", q.dataPoints()[0].value);
    EXPECT_EQ("", q.dataPoints()[1].title);
    EXPECT_FALSE(q.dataPoints()[1].displayTokens.isEmpty());
}

TEST_F(QueryModel, ClearEmptiesRowValuesAndTheRangeSpan)
{
    // The grouping value has no blank after the comma and no group children. The range entry is
    // made all the same, which gives clear() a span to empty.
    Query query(rawQuery("<select type='int' name='a'/><select type='date' name='s'/><select type='date' name='e'/>"
                         "<variable type='int' name='v' value='a'/><grouping value='s,e'/>"));
    const QueryTestAccess q(query);
    q.columns()[0].variable->setValue(QE_Token("7", QE_Token::TYPE_INT));
    // The accessor hands out const references, but the query itself is not const, so casting that
    // away is defined. The test thereby plays the row reader, leaving a value, a partial summary
    // and a lower bound behind.
    const_cast<Query::column_info&>(q.columns()[0]).value = QE_Token("7", QE_Token::TYPE_INT);
    const_cast<Query::column_info&>(q.variables()[0]).summaryText = "partial";
    const_cast<Query::group_info&>(q.groups()[0]).min = "2024-01-01";
    query.clear();
    EXPECT_EQ("", str(q.columns()[0].value.text));
    // A cleared value is an empty string token, not an integer zero, so the type left by the last
    // row does not linger. The variable used by expressions is emptied as well.
    EXPECT_EQ(QE_Token::TYPE_STRING, q.columns()[0].value.type);
    EXPECT_EQ("", str(q.columns()[0].variable->getValue().text));
    EXPECT_EQ("", str(q.variables()[0].summaryText));
    EXPECT_EQ("", str(q.groups()[0].min));
    // The label marks the entry as the range span, so clear() empties the bound and keeps the
    // label.
    EXPECT_EQ("grprng", str(q.groups()[0].value));
}

TEST_F(QueryModel, SubQueryIsBuiltFromItsOwnElement)
{
    // The id contains double quotes to show that they reach the name of the subquery unchanged,
    // with "-SubQuery" added behind.
    Query query("<query id='Outer \"A\"' section='Cash Player'><sql><raw>SELECT 1</raw>"
                "<select type='int' name='one'/></sql>"
                "<subquery><sql><raw>SELECT 2</raw><select type='int' name='two'/></sql>"
                "<display><column title='Two' value='two'/></display></subquery></query>");
    const QueryTestAccess q(query);
    ASSERT_NE(nullptr, q.subQuery());
    EXPECT_EQ("Outer \"A\"-SubQuery", str(q.subQuery()->getName()));
    const QueryTestAccess sub(*q.subQuery());
    EXPECT_EQ("SELECT 2", str(sub.sql()));
    ASSERT_EQ(1, sub.display().getCount());

    // The subquery resolves names among its own columns, so the outer column "one" is unknown to
    // it. The prefix appears twice because the inner constructor adds it and the outer one wraps
    // the result again.
    EXPECT_EQ(str(kUnwrap) + str(kUnwrap) + "Unknown token encountered: one",
              failureOf("<query id='o'><sql><raw>SELECT 1</raw><select type='int' name='one'/></sql>"
                        "<subquery><sql><raw>SELECT 2</raw><select type='int' name='two'/></sql>"
                        "<display><column title='Two' value='one'/></display></subquery></query>"));
    Query without(rawQuery("<select type='int' name='a'/>"));
    EXPECT_EQ(nullptr, QueryTestAccess(without).subQuery());
}

TEST_F(QueryModel, ExpressionErrorsNameTheirQuery)
{
    LogCapture log;
    // The names and numbers in "1 2 3" all resolve, so the query builds; the missing operators are
    // found when the tokens are evaluated.
    Query query("<query id='Named Report'><sql><raw>SELECT 1</raw><select type='int' name='a'/></sql>"
                "<display><column title='Bad' value='1 2 3'/></display></query>");
    const QueryTestAccess q(query);
    const QE_Token result = q.predicate()->evaluate(q.display()[0].valueTokens, -1);
    // The error comes back as a token instead of an exception. The name of the query is found in
    // the log entry, not asked of the token.
    EXPECT_EQ(QE_Token::TYPE_ERROR, result.type);
    EXPECT_TRUE(log.has("QueryExpression (Error)", "Query: Named Report Exception: "));
}
