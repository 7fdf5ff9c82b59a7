// The summaries' filters read from a fake of the grid: each case names the summary, the
// rows the grid holds (first-column sort value and shown text), the highlighted rows in
// the grid's order and the filter text the details get.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Gui/Reports/rptSummaryDetails.h"
#include "Gui/Reports/rptSummaryFilters.h"

namespace
{
// Returns a copy, because the buffer from utf8_str() is a temporary that ends with the statement.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A grid of rows, each with its cells as (shown text, sort value), columns by name.
class FakeRows : public SummaryRows
{
public:
    // Cells are written as {shown, sort}. In {"SNG 9", "12"} the user sees "SNG 9" and the filter
    // can take 12 as the id.
    struct Cell
    {
        std::string shown;
        std::string sort;
    };
    // One column is enough for the summaries that filter by their first column; tests that look a
    // column up by name replace the list.
    std::vector<std::string> columns{"First"};
    std::vector<std::vector<Cell>> rows;
    // Row numbers in the order of highlighting, which need not be ascending. They are not checked
    // against the rows, so a case can name a row that does not exist.
    std::vector<int> active;

    // Builds one-column rows whose shown text equals their sort value, for the cases where the
    // difference between the two does not matter.
    static FakeRows ofSortValues(const std::vector<std::string>& values, std::vector<int> active)
    {
        FakeRows fake;
        for (const std::string& value : values)
            fake.rows.push_back({Cell{value, value}});
        fake.active = std::move(active);
        return fake;
    }

    // Keeps the order given, since the order of ids in the filter text depends on it.
    Array<int> activeRows() override
    {
        Array<int> out;
        for (int row : active)
            out.add(row);
        return out;
    }
    // The first highlighted row stands for the current one; -1 means there is none.
    int activeRow() override { return active.empty() ? -1 : active.front(); }
    // A missing cell reads as an empty string. This is what turns a highlighted row out of range
    // into the "(12,)" of the id cases.
    wxString sortValue(int row, int column) override
    {
        const Cell* cell = at(row, column);
        return cell ? wxString::FromUTF8(cell->sort) : wxString();
    }
    wxString displayText(int row, int column) override
    {
        const Cell* cell = at(row, column);
        return cell ? wxString::FromUTF8(cell->shown) : wxString();
    }
    // Counts the column names, not the cells, so a test has to keep the two in step itself.
    int columnCount() override { return static_cast<int>(columns.size()); }
    wxString columnName(int column) override
    {
        return column >= 0 && column < columnCount() ? wxString::FromUTF8(columns[column]) : wxString();
    }

private:
    // Returns null for a row or column outside the data, measuring each row by its own length. The
    // pointer is valid only until the rows are changed.
    const Cell* at(int row, int column) const
    {
        if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
            column >= static_cast<int>(rows[row].size()))
            return nullptr;
        return &rows[row][column];
    }
};

// One line of the id table: a summary, the sort values of its rows, the highlighted rows and the
// filter text they must give.
struct IdCase
{
    // Points at a spec that the report classes own; the table holds no copies.
    const SummaryFilters::Spec* spec;
    std::vector<std::string> values;
    std::vector<int> active;
    // Asks for the filter of the lower grid in summaries with two levels. The date summary, for
    // instance, filters by month on the first level and by day on the second.
    bool secondLevel;
    std::string expected;
};

// The whole of one day, from its first second to its last, whatever time of day the row's value
// carries.
const std::string kDay = "(date_played_adjusted >= '2020/01/05 00:00:00' AND date_played_adjusted <= '2020/01/05 "
                         "23:59:59')";

std::string filterOf(const SummaryFilters::Spec& spec, FakeRows& rows, bool secondLevel = false)
{
    // Writes the section and the column it was asked for into the result, so that the expected
    // text shows which definition the filter looked up.
    const auto expr = [](const wxString& section, const wxString& column) {
        return "EXPR[" + section + "." + column + "]";
    };
    // The amounts are made up on purpose: "$1" and "$10" both give 10.0, and text without a
    // leading "$" gives 0.5. A result of 10.00 or 0.50 thus shows that the reader was called.
    const auto dollars = [](const wxString& text) { return text.StartsWith("$") ? 10.0 : 0.5; };
    return utf8(SummaryFilters::forRows(spec, rows, secondLevel, expr, dollars));
}
} // namespace

TEST(SummaryFilters, IdListsOfEverySummaryFamily)
{
    // Ids follow the order of highlighting: rows 2, 0, 1 over the values 2, 5, 9 give "(9,2,5)".
    // On a second level by date the value is cut at its first blank, so "2020/01/05 10:11:12"
    // becomes the bounds of that day. The exact text counts, down to the missing blank before "OR"
    // between two days.
    const std::vector<IdCase> cases = {
        {&rptCashSummaryLimit::spec, {"12", "15"}, {0, 1}, false, "@(id_limit in (12,15))"},
        {&rptCashSummaryLimit::spec, {"2", "5", "9"}, {2, 0, 1}, false, "@(id_limit in (9,2,5))"},
        {&rptCashStatSummaryLimit::spec, {"12"}, {0}, false, "@(id_limit in (12))"},
        {&rptCashResultsEVLimit::spec, {"12", "15"}, {0, 1}, false, "@(id_limit in (12,15))"},
        {&rptCashSummaryPosition::spec, {"1", "6"}, {1}, false, "@(val_position_type in (6))"},
        {&rptCashSummaryPositionFull::spec, {"3"}, {0}, false, "@(val_position_abs in (3))"},
        {&rptCashStatSummaryStartingHands::spec, {"3"}, {0}, false, "@(id_holecard in (3)) AND (id_gametype=1)"},
        {&rptCashSummaryStartingHands::spec, {"3"}, {0}, false, "@(id_holecard in (3)) AND (id_gametype=1)"},
        {&rptCashStatSummaryStartingHandsOmaha::spec, {"3"}, {0}, false,
         "@(id_holecard in (3)) AND (id_gametype=2 OR id_gametype=3)"},
        {&rptCashResultsEVStartingHandsOmaha::spec, {"3"}, {0}, false,
         "@(id_holecard in (3)) AND (id_gametype=2 OR id_gametype=3)"},
        {&rptCashStatSummarySessionTables::spec, {"7", "9"}, {0, 1}, false,
         "@((id_session IN (7)) OR (id_session IN (9)))"},
        {&rptCashStatSummarySessionTables::spec, {"7"}, {0}, false, "@((id_session IN (7)))"},
        {&rptCashResultsEVSessionTables::spec, {"7", "9"}, {0, 1}, false, "@(id_session in (7,9))"},
        {&rptCashSummarySessionTables::spec, {"7", "9"}, {0, 1}, false, "@(id_session in (7,9))"},
        {&rptCashSummarySession::spec, {"12,13", "20"}, {0, 1}, false,
         "@((id_session IN (12,13)) OR (id_session IN (20)))"},
        {&rptCashSummarySession::spec, {"12,13", "20"}, {1}, true, "@((id_session IN (20)))"},
        {&rptCashStatSummarySession::spec, {"4", "5"}, {0, 1}, false, "@(id_session in (4,5))"},
        {&rptCashStatSummarySession::spec, {"4", "5"}, {1}, true, "@(id_session in (5))"},
        {&rptCashStatSummaryDate::spec, {"202001", "202002"}, {0, 1}, false,
         "@(date_played_year_month in (202001,202002))"},
        {&rptCashSummaryDate::spec, {"202001"}, {0}, false, "@(date_played_year_month in (202001))"},
        {&rptCashStatSummaryDate::spec, {"2020/01/05 10:11:12"}, {0}, true, "@(" + kDay + ")"},
        {&rptCashSummaryDate::spec, {"2020/01/05 10:11:12", "2020/01/06 00:00:00"}, {0, 1}, true,
         "@(" + kDay +
             "OR (date_played_adjusted >= '2020/01/06 00:00:00' AND date_played_adjusted <= '2020/01/06 23:59:59'))"},
        // A day value without a blank, or starting with one, gives an empty date.
        {&rptCashStatSummaryDate::spec, {"20200105"}, {0}, true,
         "@((date_played_adjusted >= ' 00:00:00' AND date_played_adjusted <= ' 23:59:59'))"},
        {&rptCashStatSummaryDate::spec, {" 2020/01/05"}, {0}, true,
         "@((date_played_adjusted >= ' 00:00:00' AND date_played_adjusted <= ' 23:59:59'))"},
        {&rptCashResultsEVDate::spec, {"2020/01/05 10:11:12"}, {0}, true,
         "@((date_played >= '2020/01/05 00:00:00' AND date_played <= '2020/01/05 23:59:59'))"},
        {&rptCashResultsEVDate::spec, {"202001"}, {0}, false, "@(date_played_year_month in (202001))"},
        {&rptResultsFinalHands::specFor("Cash"), {"4", "6"}, {0, 1}, false,
         "@(id_final_hand in (SELECT id_hand_rank FROM lookup_hand_ranks WHERE id_group in(4,6)) AND "
         "flg_showdown=true)"},
        {&rptResultsFinalHands::specFor("Tournament"), {"4"}, {0}, false,
         "@(id_final_hand in (SELECT id_hand_rank FROM lookup_hand_ranks WHERE id_group in(4)) AND "
         "flg_showdown=true)"},
        {&rptStatsFacingPreflop::specFor("Tournament"), {"1", "2"}, {0, 1}, false,
         "@((EXPR[Tournament Player.val_p_action_facing]) in (1,2))"},
        {&rptStatsFacingPreflop::specFor("Cash"), {"3"}, {0}, false,
         "@((EXPR[Cash Player.val_p_action_facing]) in (3))"},
        {&rptTourneyStatSummaryTournament::spec, {"101", "102"}, {0, 1}, false, "@(id_tourney in (101,102))"},
        {&rptTourneyStatSummaryPosition::spec, {"2"}, {0}, false, "@(val_position_type in (2))"},
        {&rptTourneyStatSummaryPositionFull::spec, {"2"}, {0}, false, "@(val_position_abs in (2))"},
        {&rptTourneyStatSummaryStartingHands::spec, {"3", "4"}, {0, 1}, false, "@(id_holecard in (3,4))"},
        {&rptTourneyStatSummaryStartingHandsOmaha::spec, {"3"}, {0}, false, "@(id_holecard in (3))"},
        {&rptCashCurrencyExchangeRate::spec, {"12", "15", "20"}, {0, 1, 2}, false, "@(id_session in (12,15,20))"},
        {&rptTourneyCurrencyExchangeRate::spec, {"7"}, {0}, false, "@(id_tourney in (7))"},
        // A highlighted row out of range reads as an empty value.
        {&rptCashSummaryLimit::spec, {"12"}, {0, 5}, false, "@(id_limit in (12,))"},
    };
    for (const IdCase& c : cases)
    {
        // Fresh rows for each case, so no highlight carries over from the one before.
        FakeRows rows = FakeRows::ofSortValues(c.values, c.active);
        EXPECT_EQ(filterOf(*c.spec, rows, c.secondLevel), c.expected) << c.spec->reportName << " / "
                                                                       << c.spec->summaryReport;
    }
}

// With nothing highlighted the result must be the empty string, not an "@" around an empty list,
// which would not be valid SQL.
TEST(SummaryFilters, NoHighlightedRowGivesTheEmptyTextForEverySummary)
{
    const Array<const SummaryFilters::Spec*> all = SummaryReports::allSpecs();
    // Pins the number of registered summaries; adding or removing one means changing this figure.
    ASSERT_EQ(all.getCount(), 36);
    // Both levels are tried on every spec, also on those that have just one.
    for (int i = 0; i < all.getCount(); ++i)
        for (bool second : {false, true})
        {
            // The grid has rows here, so the empty text comes from the missing highlight and not
            // from an empty grid.
            FakeRows rows = FakeRows::ofSortValues({"1", "2"}, {});
            EXPECT_EQ(filterOf(*all[i], rows, second), "") << all[i]->summaryReport;
        }
}

// The table type comes from the sort value of the first column and the game from that of the
// column named "Game".
TEST(SummaryFilters, TournamentDescriptionTermsTakeTheFirstGameColumn)
{
    FakeRows rows;
    rows.columns = {"Description", "Hands", "Game", "Game"};
    // For the first row this gives type 12 and game 1. The second "Game" column holds 7 and 8,
    // which must not appear in the text.
    rows.rows = {{{"SNG 9", "12"}, {"10", "10"}, {"Holdem", "1"}, {"x", "7"}},
                 {{"MTT", "14"}, {"5", "5"}, {"Omaha", "2"}, {"y", "8"}}};
    rows.active = {0, 1};
    const SummaryFilters::Spec& spec = rptTourneyStatSummaryDesc::spec;
    EXPECT_EQ(filterOf(spec, rows),
              "@((id_table_type = 12  AND id_gametype = 1) OR (id_table_type = 14  AND id_gametype = 2))");
    // "Games" is not "Game": the name has to match in full, so the game condition is left out
    // while the table type stays. The blank before the closing bracket is part of the expected
    // text.
    rows.columns = {"Description", "Hands", "Games", "Type"};
    EXPECT_EQ(filterOf(spec, rows), "@((id_table_type = 12 ) OR (id_table_type = 14 ))");
    rows.active = {1};
    EXPECT_EQ(filterOf(spec, rows), "@((id_table_type = 14 ))");
}

// Buy-in and fee are cut out of the shown text: the part before the first "+" and the part after
// the last one.
TEST(SummaryFilters, BuyinTermsParseTheShownBuyinAndFee)
{
    struct Case
    {
        std::vector<std::string> shown;
        std::vector<int> active;
        std::string expected;
    };
    // "1,000+50" loses its comma and gives 1000 and 50; "10+2+1" gives 10 and 1, without the
    // middle part. A plain number is copied as written, while an amount with a currency sign goes
    // through the reader: "€3" becomes the fake's 0.50, but the "0.30" beside it stays. Several
    // rows are joined by "OR" after a single "@".
    const std::vector<Case> cases = {
        {{"1,000+50"}, {0}, "@(tourney_summary.amt_buyin=1000 AND tourney_summary.amt_fee=50)"},
        {{"10+2+1"}, {0}, "@(tourney_summary.amt_buyin=10 AND tourney_summary.amt_fee=1)"},
        // The fake reader gives 10 for a "$" text: written with two decimals.
        {{"$10+$1"}, {0}, "@(tourney_summary.amt_buyin=10.00 AND tourney_summary.amt_fee=10.00)"},
        {{"€3+0.30", "5+0.50"},
         {0, 1},
         "@(tourney_summary.amt_buyin=0.50 AND tourney_summary.amt_fee=0.30) OR "
         "(tourney_summary.amt_buyin=5 AND tourney_summary.amt_fee=0.50)"},
        // Without "+" the amounts are empty: the query fails as a query error.
        {{"Freeroll"}, {0}, "@(tourney_summary.amt_buyin= AND tourney_summary.amt_fee=)"},
    };
    for (const Case& c : cases)
    {
        FakeRows rows;
        // The sort value is "0" in each row, so an amount taken from it instead of the shown text
        // would be noticed.
        for (const std::string& shown : c.shown)
            rows.rows.push_back({FakeRows::Cell{shown, "0"}});
        rows.active = c.active;
        EXPECT_EQ(filterOf(rptTourneyStatSummaryBuyin::spec, rows), c.expected) << c.shown[0];
    }
    // With a "Game" column the term also gets the game's id, from the sort value 1 and not from
    // the shown "Holdem", inside the same brackets as the amounts.
    FakeRows game;
    game.columns = {"Buy-in", "Game"};
    game.rows = {{{"5+0.50", "5.5"}, {"Holdem", "1"}}};
    game.active = {0};
    EXPECT_EQ(filterOf(rptTourneyStatSummaryBuyin::spec, game),
              "@(tourney_summary.amt_buyin=5 AND tourney_summary.amt_fee=0.50 AND id_gametype = 1)");
}

// Leaves out the two function arguments, so forRows() uses its defaults. The fee "$1" now gives
// 1.00, where the fake reader gave 10.00.
TEST(SummaryFilters, BuyinWithTheProgramsCurrencyReader)
{
    FakeRows rows;
    rows.rows = {{{"$10+$1", "11"}}};
    rows.active = {0};
    EXPECT_EQ(utf8(SummaryFilters::forRows(rptTourneyStatSummaryBuyin::spec, rows, false)),
              "@(tourney_summary.amt_buyin=10.00 AND tourney_summary.amt_fee=1.00)");
}

TEST(SummaryFilters, DrillDownEntries)
{
    // The session entry has no brackets around the whole condition, unlike the entries from
    // forRows().
    EXPECT_EQ(utf8(SummaryFilters::drillDown(SummaryFilters::Drill::Session, "42")), "@id_session in (42)");
    // The month 202001 becomes its first and last day, January 1 to 31. There are two entries
    // separated by "|", one on the date of the hand and one on the date of the session.
    EXPECT_EQ(utf8(SummaryFilters::drillDown(SummaryFilters::Drill::Month, "202001")),
              "@(date_played_adjusted>='2020/01/01 00:00:00' AND date_played_adjusted<='2020/01/31 23:59:59')|"
              "@(date_session_played_adjusted>='2020/01/01 00:00:00' AND "
              "date_session_played_adjusted<='2020/01/31 23:59:59')");
    // A summary without a drill-down adds no entry, even when a value is given.
    EXPECT_EQ(utf8(SummaryFilters::drillDown(SummaryFilters::Drill::None, "42")), "");
    // The specs choose the kind of entry: the session summary drills down by session, the two date
    // summaries by month.
    EXPECT_EQ(rptCashSummarySession::spec.drill, SummaryFilters::Drill::Session);
    EXPECT_EQ(rptCashStatSummaryDate::spec.drill, SummaryFilters::Drill::Month);
    EXPECT_EQ(rptCashResultsEVDate::spec.drill, SummaryFilters::Drill::Month);
}
