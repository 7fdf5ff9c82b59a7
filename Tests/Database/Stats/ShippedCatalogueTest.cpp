// The statistic catalogue the program ships: its committed files are what its source
// compiles to, a load gives the six sections with their categories, every name the
// program's views ask for is defined where they ask, the cached sums can live in the
// cache tables, and every column and variable is valid on a fresh database.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Stats/PgStatFixture.h"
#include "Database/Stats/StatManager.h"
#include "Database/Stats/StatManagerShipped.h"
#include "Support/TestSupport.h"

#include <wx/wxcrt.h>

namespace
{
// Converts to UTF-8 in a std::string, which googletest can compare and print in failure messages.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

wxString sourceFolder()
{
    return wxString(VN_SOURCE_DIR) + "/Data/Stats/Source";
}

// The order matters: the load test compares these with a section's categories index by index, and
// the count of 14 there must follow this list.
const char* const kCategories[] = {"Preflop", "Flop",    "Turn",    "River",         "Actions",
                                   "Bets",    "Raises",  "Calls",   "Folds",         "Results",
                                   "Game Currency", "My Currency", "Information", "Comprehensive"};

// The catalogue as the program loads it from the shipped data folder, with a user folder
// of the test's own so that no customised definitions take part.
class ShippedLoad
{
public:
    // Both folders have to be set before loadStats, which reads through them. The previous
    // application folder is saved first, because the setting is global to the process and other
    // tests share it.
    ShippedLoad()
    {
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        Options::setUserDirectory(m_user.path());
        stats.loadStats();
    }
    // Runs before the members are destroyed, so the options have stopped pointing at the temporary
    // user folder by the time m_user goes away. The user folder is reset to an empty string, not
    // to an earlier value.
    ~ShippedLoad()
    {
        Options::setUserDirectory(wxString());
        Options::setAppDirectory(m_previousApp);
    }
    StatManager stats{"Shipped"};

private:
    TestSupport::TempDir m_user;
    wxString m_previousApp;
};

// One line of the names fixture: the kind (stat, report or column), the section it is asked in,
// and the name.
struct Name
{
    std::string kind;
    std::string section;
    std::string name;
};

// The names the program's views, graphs and calls ask the catalogue for.
std::vector<Name> askedNames()
{
    std::vector<Name> names;
    const std::string text =
        TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Tests/Database/Stats/Fixtures/CatalogueNames.txt");
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text. start then becomes size + 1,
        // which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines and lines starting with '#' carry no name.
        if (line.empty() || line[0] == '#')
            continue;
        // For "stat\tCash Player\tHands" first is 4 and second is 16, so the section is the 16 - 4
        // - 1 = 11 characters from position 5. Without any tab, first + 1 wraps round to 0 and the
        // second search finds nothing either. A third tab would stay in the name.
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos)
        {
            // ASSERT macros need a function returning void, so a malformed line is recorded as a
            // failure and skipped while the remaining lines are still read.
            ADD_FAILURE() << "not kind, section and name: " << line;
            continue;
        }
        names.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return names;
}
} // namespace

TEST(ShippedCatalogue, TheCommittedFilesAreWhatTheSourceCompilesTo)
{
    // Compiling into a temporary folder leaves the committed files untouched, so the comparison
    // below has two independent sides.
    TestSupport::TempDir out;
    wxString error;
    ASSERT_TRUE(ShippedCatalogue::compile(sourceFolder(), out.path(), error)) << u(error);
    for (const char* file : {"/Stats/StatDefinitions.vn4", "/Reports/Reports.vn4"})
    {
        SCOPED_TRACE(file);
        const std::string built = TestSupport::readFile(out.path() + file);
        // Without this check an empty result would pass against an equally empty committed file.
        ASSERT_FALSE(built.empty());
        // The comparison is wrapped in EXPECT_TRUE so that a mismatch prints the hint and not the
        // full contents of both files.
        EXPECT_TRUE(built == TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Data" + file))
            << "run the vn_stat_catalogue target and commit its output";
    }
}

TEST(ShippedCatalogue, SourceMistakesAreRefusedWithTheirFileAndLine)
{
    struct Case
    {
        // Source text with a single mistake, so the expected message cannot come from another
        // rule.
        const char* text;
        const char* error;
    } cases[] = {
        {"column x\n  expr: 1\n", "t.txt:1: a record before the first 'section' line"},
        {"section Cash Bar\n", "t.txt:1: unknown section 'Cash Bar'"},
        {"section Cash Player\ncolumn a\n  expr: 1\ncolumn a\n  expr: 2\n", "t.txt:4: 'a' is defined twice in Cash Player"},
        {"section Cash Player\ncolumn a\n  expr: 1\n  type: number\n", "t.txt:4: unknown value type 'number'"},
        {"section Cash Player\nstat s\n  value: 1\n  align: middle\n", "t.txt:4: align is left, right or center"},
        {"section Cash Player\nstat s\n  colour: red\n", "t.txt:3: unknown statistic field 'colour'"},
        {"section Cash Player\n  expr: 1\n", "t.txt:2: a field outside of a record"},
        {"section Cash Player\ncolumn a\n  + more\n", "t.txt:3: a continuation without a field before it"},
        {"section Cash Player\ncolumn a\n  type: int\n", "t.txt:3: column 'a' of Cash Player has no expr"},
        {"section Cash Player\ncolumn a\n  expr: 1; DROP TABLE player\n",
         "t.txt:3: column 'a' of Cash Player holds a ';'"},
        {"report Players\n", "t.txt:1: a report is named '<section>/<name>'"},
        {"report Cash Player/R\n  order: Hands sideways\n", "t.txt:2: order is a statistic name, then asc or desc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a section or column accepted from one text cannot turn the next
        // one into a duplicate.
        Array<StatManager::st_section> sections;
        wxString error;
        EXPECT_FALSE(ShippedCatalogue::readText(wxString::FromUTF8(c.text), "t.txt", sections, error));
        EXPECT_EQ(u(error), c.error);
    }
}

TEST(ShippedCatalogue, ARecordReadsEveryFieldAndContinuedLines)
{
    Array<StatManager::st_section> sections;
    wxString error;
    // Covers comments, a field continued with '+', repeated category lines and a report in one
    // text. cnt_b is deliberately written before cnt_a so that the name order checked below cannot
    // come from the order of the source.
    ASSERT_TRUE(ShippedCatalogue::readText("# a comment\nsection Cash Player\n"
                                           "column cnt_b\n  expr: sum(if[a, 1,\n  + 0])\n  type: int\n  cached: yes\n"
                                           "column cnt_a\n  expr: count(x)\n  group: yes\n"
                                           "stat Odd\n  value: (cnt_a / cnt_b) * 100\n  format: /%.1f\n"
                                           "  category: Preflop\n  category: Folds\n  align: right\n  width: 70\n"
                                           "report Cash Player/R\n  stat: Odd\n  order: Odd desc\n"
                                           "  override: grouping = Odd\n  active-player: no\n",
                                           "t.txt", sections, error))
        << u(error);
    // Cash Player is at index 1 although the text opens no other section, so readText places a
    // section by its fixed position and not by its order of appearance. The name is asserted
    // before anything else relies on that index.
    const StatManager::st_section& cash = sections[1];
    ASSERT_EQ(u(cash.m_name), "Cash Player");
    ASSERT_EQ(cash.m_columns.getCount(), 2);
    EXPECT_EQ(u(cash.m_columns[0].m_name), "cnt_a") << "columns are kept in name order";
    EXPECT_TRUE(cash.m_columns[0].m_groupBy);
    // The continuation is joined with one blank, its '+' and indentation removed: "sum(if[a, 1,"
    // and "0])" become "sum(if[a, 1, 0])".
    EXPECT_EQ(u(cash.m_columns[1].m_expr), "sum(if[a, 1, 0])");
    EXPECT_TRUE(cash.m_columns[1].m_cached);
    EXPECT_EQ(cash.m_columns[1].m_valueType, Query::VALTYPE_INT);
    const StatManager::st_stat& stat = cash.m_stats[0];
    EXPECT_EQ(u(stat.m_title), "Odd") << "the title defaults to the name";
    // "align: right" is stored as this number, not as the word.
    EXPECT_EQ(stat.m_align, 0x200);
    EXPECT_EQ(stat.m_width, 70);
    EXPECT_EQ(stat.m_categories.getCount(), 2);
    // Nothing in the text says built-in; records read from the source get the flag by themselves.
    EXPECT_TRUE(stat.m_builtIn);
    const StatManager::st_report& report = cash.m_reports[0];
    EXPECT_FALSE(report.m_activePlayer);
    // The text has no summary line, so this is the default, whereas active-player was switched off
    // explicitly.
    EXPECT_TRUE(report.m_summary);
    EXPECT_EQ(u(report.m_orderBy[0].m_stat), "Odd");
    EXPECT_EQ(u(report.m_orderBy[0].m_direction), "desc");
    // "grouping = Odd" is split at the equals sign into type and value, with the blanks around it
    // removed.
    EXPECT_EQ(u(report.m_overrides[0].m_type), "grouping");
    EXPECT_EQ(u(report.m_overrides[0].m_value), "Odd");
}

TEST(ShippedCatalogue, ALoadGivesTheSixSectionsWithTheirCategories)
{
    ShippedLoad load;
    const Array<StatManager::st_section> base = load.stats.getBaseSet();
    // An assertion, because the loop indexes sectionNames() with the same i.
    ASSERT_EQ(base.getCount(), 6);
    int reports = 0;
    for (int i = 0; i < base.getCount(); ++i)
    {
        const StatManager::st_section& section = base[i];
        SCOPED_TRACE(u(section.m_name));
        EXPECT_EQ(section.m_name, ShippedCatalogue::sectionNames()[i]);
        // Must hold before the inner loop, which reads 14 entries of both lists.
        ASSERT_EQ(section.m_categories.getCount(), 14);
        for (int k = 0; k < 14; ++k)
            EXPECT_EQ(u(section.m_categories[k].m_name), kCategories[k]);
        EXPECT_FALSE(section.m_stats.isEmpty());
        EXPECT_FALSE(section.m_columns.isEmpty());
        reports += section.m_reports.getCount();
        // Every statistic sits in categories that the section has.
        for (const StatManager::st_stat& stat : section.m_stats)
            for (const wxString& category : stat.m_categories)
                EXPECT_NE(std::find(std::begin(kCategories), std::end(kCategories), u(category)),
                          std::end(kCategories))
                    << u(stat.m_name) << ": " << u(category);
    }
    // A lower bound over all sections together: adding reports needs no change here, while losing
    // them fails.
    EXPECT_GE(reports, 64);
}

TEST(ShippedCatalogue, EveryNameTheProgramAsksForIsDefinedInItsSection)
{
    ShippedLoad load;
    const std::vector<Name> names = askedNames();
    // Guards against a fixture that reads as empty or cut short, with which the loop below would
    // pass after checking little or nothing.
    ASSERT_GT(names.size(), 400u);
    for (const Name& n : names)
    {
        // Puts kind, section and name into the failure message, since the expectations below print
        // only the expression that failed.
        SCOPED_TRACE(n.kind + " " + n.section + " / " + n.name);
        const wxString section = wxString::FromUTF8(n.section);
        const wxString name = wxString::FromUTF8(n.name);
        if (n.kind == "stat")
            EXPECT_TRUE(load.stats.getStat(section, name));
        else if (n.kind == "report")
            EXPECT_TRUE(load.stats.containsReport(section, name));
        else if (n.kind == "column")
            EXPECT_TRUE(load.stats.getColumn(section, name));
        else
            ADD_FAILURE() << "unknown kind";
    }
}

TEST(ShippedCatalogue, EveryStatisticOfAReportAndEveryNameAStatisticUsesExists)
{
    ShippedLoad load;
    for (const StatManager::st_section& section : load.stats.getBaseSet())
    {
        for (const StatManager::st_report& report : section.m_reports)
            for (const wxString& stat : report.m_stats)
                EXPECT_TRUE(load.stats.getStat(section.m_name, stat))
                    << u(section.m_name) << "/" << u(report.m_name) << ": " << u(stat);
        // A statistic's value names columns and variables of its own section only.
        for (const StatManager::st_stat& stat : section.m_stats)
            for (const wxString& token : tokenizeExpr(stat.m_value, false))
            {
                // Keeps plain identifiers. Empty tokens, numbers and operators do not start with a
                // letter or '_', and a token containing "(" is not a plain name; in "(cnt_a /
                // cnt_b) * 100" the names to look up are cnt_a and cnt_b.
                if (token.empty() || !(wxIsalpha(token[0].GetValue()) || token[0] == '_') || token.Contains("("))
                    continue;
                EXPECT_TRUE(load.stats.getColumn(section.m_name, token) ||
                                load.stats.getVariable(section.m_name, token))
                    << u(section.m_name) << " / " << u(stat.m_name) << ": " << u(token);
            }
    }
}

TEST(ShippedCatalogue, TheCachedSumsFitTheCacheTablesWithOneIdentifierEach)
{
    ShippedLoad load;
    for (const char* section : {"Cash Player", "Tournament Player"})
    {
        SCOPED_TRACE(section);
        // The sums every player report and HUD reads come from the cache.
        for (const char* sum : {"cnt_hands", "cnt_vpip", "cnt_pfr", "cnt_p_3bet", "cnt_p_3bet_opp", "cnt_steal_att",
                                "cnt_f_cbet", "cnt_wtsd", "cnt_wsd", "cnt_wwsf", "amt_bb_won", "cnt_f_saw"})
        {
            SCOPED_TRACE(sum);
            // Two separate conditions: the definition asks for caching, and the expression is of a
            // form the cache can hold. A sum marked as cached with an unsuitable expression passes
            // the first and fails the second.
            EXPECT_TRUE(load.stats.getColumnCached(section, sum));
            EXPECT_TRUE(load.stats.isColumnCacheable(section, sum, false));
        }
        // Maps a cache table identifier to the first column that uses it. Two statistics columns
        // with one identifier would need the same column of the cache table.
        std::map<std::string, std::string> identifiers;
        int cached = 0;
        for (const wxString& column : load.stats.getColumns(section, true))
        {
            const StatManager::st_column* record = load.stats.getColumn(section, column);
            // The record is dereferenced right below, so a name without a record has to stop the
            // test.
            ASSERT_TRUE(record);
            if (!record->m_cached)
                continue;
            ++cached;
            EXPECT_TRUE(load.stats.isColumnCacheable(section, column, false)) << u(column);
            // emplace leaves an existing entry alone, so on a collision "at" still points to the
            // earlier column and the message can name both.
            const auto [at, fresh] = identifiers.emplace(u(cacheColumnName(column)), u(column));
            EXPECT_TRUE(fresh) << u(column) << " and " << at->second << " share " << at->first;
        }
        // A floor that keeps the uniqueness check from passing over a nearly empty list.
        EXPECT_GT(cached, 100);
        // The manager's own list of cacheable columns must have as many entries as the loop
        // counted by the cached flag, so the two ways of asking agree.
        EXPECT_EQ(load.stats.getCacheableColumns(section, 1).getCount(), cached);
    }
    // The other sections are never cached.
    for (const char* section : {"Cash Hand", "Cash Sessions", "Tournament Hand", "Tournament Tournaments"})
        for (const wxString& column : load.stats.getColumns(section, true))
            EXPECT_FALSE(load.stats.getColumnCached(section, column)) << section << ": " << u(column);
}

// ---- on a fresh database -------------------------------------------------------------------

class PgShippedCatalogue : public PgStatFixture
{
protected:
    // Brings the fixture's database to the state the catalogue's expressions expect, then loads
    // the shipped definitions. The functions and live tables are created before any expression is
    // validated, since validation runs against the server.
    void SetUp() override
    {
        PgStatFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only. Without
        // this check the code below would go on with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A database as the program makes it has the day functions and the live tables
        // besides the schema.
        std::string functions =
            TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/functions.schema.postgres.sql");
        ASSERT_FALSE(functions.empty());
        // The functions script carries this placeholder where the program puts the user's setting;
        // the server cannot parse it as it stands.
        const std::string offset = "{opt:day-start-offset}";
        // The search restarts from the beginning after each replacement. It ends because "0" does
        // not contain the placeholder, so every pass leaves one fewer.
        for (size_t at = functions.find(offset); at != std::string::npos; at = functions.find(offset))
            functions.replace(at, offset.size(), "0");
        exec(functions);
        wxString error;
        SmartPointer<Connection> connection = connections().getConnection("Main", error, false);
        ASSERT_TRUE(connection) << u(error);
        ASSERT_TRUE(connection->updateLiveStats(error)) << u(error);
        // The fixture's user folder holds no customised definitions.
        m_stats.loadStats();
    }
};

TEST_F(PgShippedCatalogue, EveryColumnAndVariableIsValidOnAFreshDatabase)
{
    // Counted so that the floors at the end can tell a complete catalogue from one that loaded
    // empty, where both loops would pass without a single check.
    int columns = 0;
    int variables = 0;
    for (const StatManager::st_section& section : m_stats.getBaseSet())
    {
        for (const StatManager::st_column& column : section.m_columns)
        {
            wxString error;
            // Expectations rather than assertions: one run lists all invalid expressions, each
            // with its section, name, server message and text.
            EXPECT_TRUE(m_stats.validColumnExpr(section.m_name, column.m_expr, error))
                << u(section.m_name) << " / " << u(column.m_name) << ": " << u(error) << "\n"
                << u(column.m_expr);
            ++columns;
        }
        for (const StatManager::st_variable& variable : section.m_variables)
        {
            wxString error;
            EXPECT_TRUE(m_stats.validVariableExpr(section.m_name, variable.m_expr, &error, false))
                << u(section.m_name) << " / " << u(variable.m_name) << ": " << u(error);
            ++variables;
        }
    }
    EXPECT_GT(columns, 500);
    EXPECT_GT(variables, 10);
}

TEST_F(PgShippedCatalogue, EveryReportRunsOnAFreshDatabase)
{
    // An active-player report is run for a player by search name and site, as the
    // program fills them in.
    Array<wxString> player;
    // The two values go in as an ordered list, the name first and the site second. Neither needs
    // to exist, as a fresh database has no players.
    player.add("ann");
    player.add("100");
    int run = 0;
    for (const StatManager::st_section& section : m_stats.getBaseSet())
        for (const StatManager::st_report& report : section.m_reports)
        {
            // The open-table reports are run by the live view, which names the table.
            if (report.m_name.StartsWith("ActiveTable"))
                continue;
            SCOPED_TRACE(u(section.m_name) + "/" + u(report.m_name));
            // The query is given this fixture's manager, so the report is resolved in the
            // catalogue loaded in SetUp.
            Query query(section.m_name, report.m_name, false, 0, &m_stats);
            wxString error;
            // Reports that are not for the active player get an empty list of values, since they
            // have no place to put a name and site.
            EXPECT_TRUE(query.execute("Main", report.m_activePlayer ? player : Array<wxString>(), QueryFilter(), error))
                << u(error);
            // Even with no rows the display columns must be there, which shows that the report's
            // statistics were resolved.
            EXPECT_GT(query.getDisplayColCount(), 0);
            // Only a report without grouping has a row, its empty sums.
            int rows = 0;
            while (query.next())
                ++rows;
            // Zero rows for a grouped report and one for an ungrouped one are both right: SQL
            // aggregates over no rows still return a single row when there is no GROUP BY.
            EXPECT_LE(rows, 1);
            ++run;
        }
    // Shows that the skipped open-table reports are the exception and that the loop really ran the
    // bulk of the catalogue.
    EXPECT_GT(run, 60);
}

// Statistics named with a leading "_" carry values the views read by name: the grid gives
// them no width and the export, which leaves out untitled columns, no field.
TEST(ShippedCatalogue, HiddenKeyStatisticsHaveNoTitleAndNoWidth)
{
    ShippedLoad load;
    int hidden = 0;
    for (const StatManager::st_section& section : load.stats.getBaseSet())
        for (const StatManager::st_stat& stat : section.m_stats)
        {
            SCOPED_TRACE(u(section.m_name) + " / " + u(stat.m_name));
            if (stat.m_name.StartsWith("_"))
            {
                // The count backs the floor after the loop; if the prefix were no longer used, the
                // first branch would never be entered and its checks would prove nothing.
                ++hidden;
                EXPECT_EQ(u(stat.m_title), "");
                EXPECT_EQ(stat.m_width, 0);
            }
            else
            {
                // The opposite direction: a statistic without the prefix must be visible, so a
                // forgotten title or a zero width is caught too.
                EXPECT_FALSE(stat.m_title.empty());
                EXPECT_GT(stat.m_width, 0);
            }
        }
    EXPECT_GE(hidden, 50);

    // A title or width the source gives still wins.
    Array<StatManager::st_section> sections;
    wxString error;
    // _Plain gives neither title nor width and _Shown gives both, so the pair separates the
    // default for the prefix from an explicit value.
    ASSERT_TRUE(ShippedCatalogue::readText("section Cash Player\n"
                                           "column n\n  expr: count(cash_hand_player_statistics.id_hand)\n"
                                           "  type: int\n"
                                           "stat _Plain\n  value: n\n"
                                           "stat _Shown\n  value: n\n  title: Shown\n  width: 40\n",
                                           "hidden.txt", sections, error))
        << u(error);
    // Points into sections, which is not changed after the search, so the pointer stays valid
    // until the end of the test. The section is found by name, without relying on its position.
    const StatManager::st_section* player = nullptr;
    for (const StatManager::st_section& section : sections)
        if (section.m_name == "Cash Player")
            player = &section;
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->m_stats.getCount(), 2);
    EXPECT_EQ(u(player->m_stats[0].m_title), "");
    EXPECT_EQ(player->m_stats[0].m_width, 0);
    EXPECT_EQ(u(player->m_stats[1].m_title), "Shown");
    EXPECT_EQ(player->m_stats[1].m_width, 40);
}

// The summaries of the Results pages carry the key columns the grid's actions look up:
// the player information of "Edit Player Note", the site of the tournament look-up.
TEST(ShippedCatalogue, TheResultsSummariesCarryTheKeyColumnsTheGridLooksUp)
{
    ShippedLoad load;
    // Collects the statistic names of one report in one section. An unknown section or report
    // gives an empty set, so a renamed report shows up below as a count of 0.
    auto stats = [&](const char* section, const char* report) {
        std::set<std::string> names;
        for (const StatManager::st_section& s : load.stats.getBaseSet())
            if (s.m_name == section)
                for (const StatManager::st_report& r : s.m_reports)
                    if (r.m_name == report)
                        for (const wxString& stat : r.m_stats)
                            names.insert(u(stat));
        return names;
    };
    for (const char* section : {"Cash Player", "Tournament Player"})
    {
        SCOPED_TRACE(section);
        // Looked up in both player sections, because the grid's actions work on the cash and the
        // tournament page alike.
        const std::set<std::string> player = stats(section, "Results-Player-Summary");
        EXPECT_EQ(player.count("_PlayerInfoResults"), 1u);
        EXPECT_EQ(player.count("Player"), 1u);
        const std::set<std::string> site = stats(section, "Results-Site-Summary");
        EXPECT_EQ(site.count("Site"), 1u);
        EXPECT_EQ(site.count("Site Icon"), 1u);
    }
}

// A variable that adds up counts is summed by the summary row, so that a percentage over
// it divides the summed counts as the statistic's own expression does.
TEST(ShippedCatalogue, VariablesOverCountsAreSummedInTheSummaryRow)
{
    ShippedLoad load;
    int variables = 0;
    for (const StatManager::st_section& section : load.stats.getBaseSet())
        for (const StatManager::st_variable& variable : section.m_variables)
        {
            // Sums and differences of columns only.
            if (variable.m_expr.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789 +-") != wxString::npos)
                continue;
            ++variables;
            EXPECT_EQ(u(variable.m_summary), "sum") << u(section.m_name) << " / " << u(variable.m_name);
        }
    // If the filter above matched no variable, the test would otherwise pass without having
    // checked a summary.
    EXPECT_GT(variables, 0);
}
