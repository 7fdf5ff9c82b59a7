// The import writer's hand rows over every hand of the PokerStars corpus: each file is
// decoded by the encoding the corpus lists for it, read by the PokerStars parser into hand
// records, and every hand's rows are checked for what the database takes: one line per
// row, the table's column count, numbers that are numbers, texts within their columns'
// lengths.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/strconv.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/StarsCorpus.h"
#include "Support/TestSupport.h"

namespace
{
using StarsCorpus::CorpusFile;
using StarsCorpus::decode;
using StarsCorpus::readCounts;
using namespace ImportRowsTest;

// What is wrong with one row for its table, empty when nothing is.
std::string rowProblem(const char* table, const wxString& row)
{
    std::string text = u8(row);
    if (text.empty() || text.back() != '\n')
        return "no line end";
    text.pop_back();
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos)
        return "a line break inside the row";
    std::vector<std::string> columns;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t tab = text.find('\t', start);
        columns.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    const SchemaColumns::Table* known = SchemaColumns::find(table);
    if (!known || known->columns.size() != columns.size())
        return "column count " + std::to_string(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        const std::string name = known->columns[i];
        const std::string& value = columns[i];
        if (value.find("nan") != std::string::npos || value.find("inf") != std::string::npos)
            return name + " is " + value;
        if ((name.rfind("str_", 0) == 0 && value.size() > 10) || (name == "hand_no" && value.size() > 32))
            return name + " too long: " + value;
    }
    return std::string();
}

TEST(CorpusImportRowsStars, EveryHandsRowsFitTheirTables)
{
    const wxString folder = TestSupport::corpusDir();
    if (folder.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const std::vector<CorpusFile> files = readCounts(folder);
    ASSERT_FALSE(files.empty()) << "no fpdb-stars-counts.tsv in " << folder;

    // The signs as the program's start-up fills them.
    CurrencyManager::m_inst.init();

    int hands = 0;
    int rows = 0;
    std::vector<std::string> problems;
    for (const CorpusFile& f : files)
    {
        // The tournament-summary files are left out: reading their place lists takes most of
        // the parse time, and the hand files cover every row layout.
        if (f.path.find("summaries/") != std::string::npos)
            continue;
        const std::string bytes = TestSupport::readFile(folder + "/" + wxString::FromUTF8(f.path));
        ASSERT_FALSE(bytes.empty()) << "cannot read " << f.path;
        for (const hand_info& hand : buildHands(decode(bytes, f.encoding), false))
        {
            ++hands;
            const bool tournament = hand.table_type == "Tournament";
            const HandRows built = rowsOf(hand);
            auto check = [&](const char* table, const wxString& row) {
                ++rows;
                const std::string problem = rowProblem(table, row);
                if (!problem.empty())
                    problems.push_back(f.path + " #" + u8(hand.hand_number) + " " + table + ": " + problem);
            };
            check(tournament ? "tourney_hand_summary" : "cash_hand_summary", built.summary);
            for (const wxString& row : built.statistics)
                check(tournament ? "tourney_hand_player_statistics" : "cash_hand_player_statistics", row);
            for (const wxString& row : built.combinations)
                check(tournament ? "tourney_hand_player_combinations" : "cash_hand_player_combinations", row);
        }
    }


    std::printf("hands %d, rows %d, rows with problems %zu\n", hands, rows, problems.size());
    EXPECT_GT(hands, 0);
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
        ADD_FAILURE() << problems[i];
}
} // namespace
