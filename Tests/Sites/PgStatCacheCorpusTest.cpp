// The statistics cache over the corpus's PokerStars tournament and cash hands, imported
// for real: every player's total of every cached amount, summed from the cache rows, is
// the number summed from the hand rows to the last decimal, after a rebuild and after
// the schema update that brings a cache of rounded amounts to full precision.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <wx/dir.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/PostgresConnection.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "Database/Stats/StatSqlFixture.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

namespace
{
using namespace ImportStarsRun;

struct CacheTable
{
    const char* section;
    const char* table;
};
const CacheTable kTables[] = {{"Tournament Player", "tourney_cache"}, {"Cash Player", "cash_cache"}};

// A number's text without the zeros its scale adds, so that equal numbers compare equal
// as text whatever scale each side's sum took.
std::string exact(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

class PgStatCacheCorpus : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        // The program's catalogue, as the import and the schema update use it.
        StatManager::inst()->loadStats();
        wxString error;
        m_connection = manager().getConnectionWait("Main", error, "PgStatCacheCorpus", true);
        ASSERT_TRUE(m_connection) << utf8(error);
        ASSERT_TRUE(StatManager::inst()->cacheCreate(m_connection, error, true, false)) << utf8(error);

        int stored = 0;
        for (const char* folder : {"fpdb/tour/Stars", "fpdb/cash/Stars/Flop"})
        {
            wxArrayString files;
            wxDir::GetAllFiles(TestSupport::corpusDir() + "/" + folder, &files, "*.txt");
            files.Sort();
            for (const wxString& file : files)
                stored += importFile(file).stored;
        }
        ASSERT_GT(count("tourney_hand_summary"), 100) << "stored " << stored;
        ASSERT_GT(count("cash_hand_summary"), 100);
    }

    void TearDown() override
    {
        m_connection.release();
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    // The built-in cached columns of the section that hold amounts.
    static Array<wxString> amountColumns(const wxString& section)
    {
        Array<wxString> out;
        const StatManager* stats = StatManager::inst();
        for (const wxString& name : stats->getCacheableColumns(section, StatManager::COLUMNS_BUILTIN))
        {
            const StatManager::st_column* column = stats->getColumn(section, name);
            if (column && column->m_valueType == Query::VALTYPE_FLOAT)
                out.add(name);
        }
        return out;
    }

    wxString runnable(const wxString& sql) { return StatSqlSupport::runnable(*m_connection, sql); }

    // Per player (the first column), "column=value" for each of the columns after it:
    // both forms of a statement give the columns asked for in their order.
    std::map<std::string, std::string> totals(const wxString& statement, const Array<wxString>& names)
    {
        std::map<std::string, std::string> out;
        wxString error;
        SmartPointer<ResultSet> rows = m_connection->execute(statement, error, nullptr);
        EXPECT_TRUE(rows) << utf8(error) << "\n" << utf8(statement);
        if (!rows)
            return out;
        EXPECT_EQ(rows->getColumnCount(), names.getCount() + 1) << utf8(statement);
        while (rows->next())
        {
            const std::string player = utf8(rows->getString(0));
            if (player.empty())
                continue;
            std::string line;
            for (int c = 1; c < rows->getColumnCount() && c <= names.getCount(); ++c)
                line += utf8(names[c - 1]) + "=" + exact(utf8(rows->getString(c))) + " ";
            out[player] = line;
        }
        return out;
    }

    // For each cache table, the player statement over the hands against its cache form:
    // the same players with the same totals, digit for digit.
    void expectCacheTotalsAreTheHandTotals()
    {
        for (const CacheTable& cache : kTables)
        {
            SCOPED_TRACE(cache.table);
            const Array<wxString> amounts = amountColumns(cache.section);
            ASSERT_GT(amounts.getCount(), 2) << "the shipped catalogue caches no amounts";
            Array<wxString> columns;
            columns.add("str_player_name");
            for (const wxString& name : amounts)
                columns.add(name);
            Array<StatManager::st_override> overrides;
            wxString error;
            const wxString pair = StatManager::inst()->buildQuerySQL(cache.section, columns, Array<wxString>(),
                                                                     Array<wxString>(), wxString(), false, true,
                                                                     false, overrides, error, false);
            ASSERT_TRUE(pair.StartsWith("CACHE|")) << utf8(pair);
            const int split = pair.Find("|CACHE BEGIN|");
            ASSERT_NE(split, wxNOT_FOUND);
            const wxString hands = pair.Mid(6, static_cast<size_t>(split - 6));
            const wxString fromCache = pair.Mid(static_cast<size_t>(split + 13));

            const std::map<std::string, std::string> plain = totals(runnable(hands), amounts);
            ASSERT_GT(plain.size(), 20u);
            // The cache is complete: no hand lies above its watermark.
            EXPECT_TRUE(totals(runnable(wxReplace(hands, wxString("{FILTERREQ:") + cache.table + "}", "")), amounts)
                            .empty());
            const std::map<std::string, std::string> cached = totals(runnable(fromCache), amounts);
            int differing = 0;
            for (const auto& [player, line] : plain)
            {
                const auto found = cached.find(player);
                if (found == cached.end() || found->second != line)
                {
                    ++differing;
                    ADD_FAILURE() << player << "\nhands: " << line
                                  << "\ncache: " << (found == cached.end() ? "(none)" : found->second);
                    if (differing >= 3)
                        break;
                }
            }
            EXPECT_EQ(plain.size(), cached.size());
        }
    }

    wxString m_previousApp;
    SmartPointer<Connection> m_connection;
};
} // namespace

TEST_F(PgStatCacheCorpus, EveryPlayersCachedAmountsAreTheirHandTotals)
{
    wxString error;
    ASSERT_TRUE(StatManager::inst()->cacheRebuild(m_connection, error, false)) << utf8(error);
    expectCacheTotalsAreTheHandTotals();
}

// A database of the previous schema version whose cache tables keep their amounts with
// two decimals (what the program made before): the update brings every amount column to
// full precision and fills the cache again.
TEST_F(PgStatCacheCorpus, TheSchemaUpdateRebuildsACacheOfRoundedAmounts)
{
    wxString error;
    for (const CacheTable& cache : kTables)
        for (const wxString& name : amountColumns(cache.section))
        {
            const std::string column = utf8(cacheColumnName(name));
            exec("ALTER TABLE " + std::string(cache.table) + " ALTER COLUMN " + column + " TYPE numeric(14,2)");
        }
    ASSERT_TRUE(StatManager::inst()->cacheRebuild(m_connection, error, false)) << utf8(error);
    const std::string rounded = "SELECT count(*) FROM information_schema.columns WHERE table_name IN "
                                "('cash_cache', 'tourney_cache') AND data_type = 'numeric' AND "
                                "numeric_precision IS NOT NULL";
    ASSERT_NE(scalar(rounded), "0");
    exec("UPDATE settings SET setting_value = '400028' WHERE setting_name = 'dbversion-vn4'");

    auto* postgres = dynamic_cast<PostgresConnection*>(m_connection.get());
    ASSERT_NE(postgres, nullptr);
    ASSERT_TRUE(postgres->update(error)) << utf8(error);
    EXPECT_EQ(scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4'"), "400030");
    EXPECT_EQ(scalar(rounded), "0");
    const auto rebuilds = [this] {
        int n = 0;
        for (const wxString& line : logged("PostgresConnection"))
            n += line.Contains("updateFrom400028: the statistics cache is rebuilt at full precision") ? 1 : 0;
        return n;
    };
    EXPECT_EQ(1, rebuilds());
    expectCacheTotalsAreTheHandTotals();

    // A database already at full precision goes through the step without a rebuild.
    exec("UPDATE settings SET setting_value = '400028' WHERE setting_name = 'dbversion-vn4'");
    ASSERT_TRUE(postgres->update(error)) << utf8(error);
    EXPECT_EQ(scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4'"), "400030");
    EXPECT_EQ(1, rebuilds());
}
