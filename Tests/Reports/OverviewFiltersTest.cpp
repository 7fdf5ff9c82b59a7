// The overviews' drill-down texts on a grid of fake rows: the stake, session, date and
// position conditions of the cash lists, the tournament description, buy-in (with and
// without bounty, play-money amounts, no "+"), month, date and position conditions with
// the game of the row, the missing "Buy-In" column, the last-tournaments filter read from
// the global filter's text, the framed filter message and the local filter texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Filters/Filter.h"
#include "Gui/Reports/rptOverviewFilters.h"
#include "Gui/Reports/rptSummaryFilters.h"

using namespace OverviewFilters;

namespace
{
// Checks the functions that turn a row of an overview into a filter for the level below, using
// plain tests without a window or database. A fake row supplies cells, drillText builds a text of
// the form "@condition|link", and appendLocalFilter later splits such a text into a filter and a
// message. The remaining tests cover the pieces around that path: buy-in parsing, position keys,
// the last-tournaments subquery, the framed message and the labels of the finish bars.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// One row of cells (shown text, sort value) under column titles.
class FakeRows : public SummaryRows
{
public:
    // The two texts serve different ends: the sort value usually goes into the condition and the
    // shown text into the link. A stake shown as "$0.05/$0.10 NL" with sort value "14" gives
    // id_limit=14 and a link with the stake's name.
    struct Cell
    {
        std::string shown;
        std::string sort;
    };
    // Titles and cells are matched by position but may differ in number. A cell or title past the
    // end reads as an empty string.
    std::vector<std::string> columns;
    std::vector<Cell> cells;

    FakeRows(std::vector<std::string> titles, std::vector<Cell> row)
        : columns(std::move(titles))
        , cells(std::move(row))
    {
    }
    Array<int> activeRows() override
    {
        Array<int> out;
        out.add(0);
        return out;
    }
    int activeRow() override { return 0; }
    // Row 0 is the only row, so another row number gives an empty text instead of reading a cell.
    wxString sortValue(int row, int column) override
    {
        return row == 0 && column < static_cast<int>(cells.size()) ? wxString::FromUTF8(cells[column].sort)
                                                                    : wxString();
    }
    wxString displayText(int row, int column) override
    {
        return row == 0 && column < static_cast<int>(cells.size()) ? wxString::FromUTF8(cells[column].shown)
                                                                    : wxString();
    }
    int columnCount() override { return static_cast<int>(columns.size()); }
    wxString columnName(int column) override
    {
        return column < static_cast<int>(columns.size()) ? wxString::FromUTF8(columns[column]) : wxString();
    }
};

// Serves as the money converter handed to the buy-in functions. It drops the dollar sign and reads
// the rest with a decimal point whatever the locale, so "$10.00" gives 10.
double dollars(const wxString& text)
{
    wxString digits = text;
    digits.Replace("$", "");
    double value = 0;
    digits.ToCDouble(&value);
    return value;
}
} // namespace

TEST(OverviewDrillTexts, CashRowsGiveTheirGroupConditionAndLink)
{
    struct Case
    {
        Level level;
        FakeRows::Cell key;
        const char* expected;
    };
    // A session time row can cover several sessions, so its key "12,13" becomes an in() list,
    // while a single session is compared with "=". A date uses the part of its key before the
    // blank: "2009-11-20 00:00:00" gives "2009-11-20", which then gets the first and the last
    // second of the day. Without a blank, or with nothing in front of it, the result is empty.
    const std::vector<Case> cases = {
        {Level::Stake, {"$0.05/$0.10 NL", "14"}, "@id_limit=14|<a href=\"Filter Limit\">Stake: $0.05/$0.10 NL</a>"},
        {Level::SessionTime, {"11/20/2009", "12,13"},
         "@cash_hand_player_statistics.id_session in(12,13)|<a href=\"Filter Session\">Session: 11/20/2009</a>"},
        {Level::Session, {"20:15", "77"},
         "@cash_hand_player_statistics.id_session=77|<a href=\"Filter Session\">Session: 20:15</a>"},
        {Level::Date, {"2009-11-20", "2009-11-20 00:00:00"},
         "@date_played_adjusted>='2009-11-20 00:00:00' AND date_played_adjusted<='2009-11-20 23:59:59'"
         "|<a href=\"Filter Date\">Date: 2009-11-20</a>"},
        // A date key with nothing before a blank changes nothing.
        {Level::Date, {"x", "2009-11-20"}, ""},
        {Level::Date, {"x", " 2009-11-20"}, ""},
        // The position key of the lists (2 = SB) becomes index 0 of the chain.
        {Level::Position, {"SB", "2"},
         "@if[0=0, lookup_positions.flg_sb=true, if[0=1, lookup_positions.flg_bb=true, if[0=2, "
         "lookup_positions.flg_ep=true, if[0=3, lookup_positions.flg_mp=true, if[0=4, lookup_positions.flg_co=true, "
         "lookup_positions.flg_btn=true]]]]]|<a href=\"Filter Position\">Position: SB</a>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        FakeRows rows({"Key"}, {c.key});
        EXPECT_EQ(u(drillText(c.level, rows, 0).text), c.expected);
    }
    // A hidden key column (no title): the link names the row by its first titled column.
    FakeRows hidden({"", "Stake"}, {{"14", "14"}, {"$0.05/$0.10 NL", "$0.05/$0.10 NL"}});
    // The condition still takes 14 from the untitled column 0. Only the name in the link moves on
    // to column 1.
    EXPECT_EQ(u(drillText(Level::Stake, hidden, 0).text),
              "@id_limit=14|<a href=\"Filter Limit\">Stake: $0.05/$0.10 NL</a>");
    // Only the opening, the lower bound and the link are compared. The month's bounds are written
    // with slashes, unlike the dashes of a single day.
    FakeRows month({"Key"}, {{"2009-11", "200911"}});
    const std::string text = u(drillText(Level::Month, month, 0).text);
    EXPECT_EQ(text.substr(0, 2), "@(");
    EXPECT_NE(text.find("date_played_adjusted>='2009/11/01 00:00:00'"), std::string::npos) << text;
    EXPECT_NE(text.find("|<a href=\"Filter Date\">Month: 2009-11</a>"), std::string::npos) << text;
    // No active row: nothing.
    EXPECT_TRUE(drillText(Level::Stake, month, -1).text.empty());
}

TEST(OverviewDrillTexts, PositionKeysMapToTheChainsIndex)
{
    // Keys 1 and 2 trade places, because the chain asks for the small blind at index 0 and the big
    // blind at index 1. Keys 3 to 6 move down by one, so 3 becomes 2, the early position. Another
    // key such as 9 passes unchanged and would fall through to the chain's last branch, the
    // button.
    const std::vector<std::pair<const char*, const char*>> keys = {{"1", "1"}, {"2", "0"}, {"3", "2"}, {"4", "3"},
                                                                   {"5", "4"}, {"6", "5"}, {"9", "9"}};
    for (const auto& key : keys)
        EXPECT_EQ(u(positionIndexFromKey(key.first)), key.second) << key.first;
}

TEST(OverviewDrillTexts, BuyinTextsGiveAmountsBountyAndFee)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // With two parts the second is the fee. With three the middle one is the bounty, so
    // "$10+$5+$1" gives buy-in 10, bounty 5 and fee 1. Amounts without a dollar sign are play
    // money: they lose their thousands comma and get no decimals. A text without "+" gives empty
    // amounts, which still form a complete condition.
    const std::vector<Case> cases = {
        {"$10+$1", "@tourney_summary.amt_buyin='10.00' AND @tourney_summary.amt_fee='1.00'"},
        {"$10+$5+$1", "@tourney_summary.amt_buyin='10.00' AND @tourney_summary.amt_fee='1.00' AND "
                      "@tourney_summary.amt_bounty='5.00'"},
        {"1,000+50", "@tourney_summary.amt_buyin='1000' AND @tourney_summary.amt_fee='50'"},
        {"Freeroll", "@tourney_summary.amt_buyin='' AND @tourney_summary.amt_fee=''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u(parseBuyinFilter(c.text, dollars)), c.expected) << c.text;
}

TEST(OverviewDrillTexts, TournamentRowsAddTheirGame)
{
    // Stands for the table of tournament types, with -1 for a description it does not know.
    auto lookup = [](const wxString& description) { return description == "Sit & Go <9>" ? 7 : -1; };
    FakeRows omaha({"Tournament Type", "Game"}, {{"Sit & Go <9>", "7"}, {"Omaha Hi/Lo", "3"}});
    // The lookup gets the raw description, while the link gets the escaped one. Escaping before
    // the lookup would make it miss the type.
    EXPECT_EQ(u(drillText(Level::TourneyDesc, omaha, 0, lookup).text),
              "@tourney_summary.id_table_type=7 AND tourney_summary.id_gametype=3"
              "|<a href=\"Filter Desc\">Desc: Sit &amp; Go &lt;9&gt;</a>");
    // The id comes from the lookup and not from the sort value: the cell's key is 2, yet the
    // condition says -1. Without a "Game" column no game condition follows.
    FakeRows unknown({"Tournament Type"}, {{"MTT", "2"}});
    EXPECT_EQ(u(drillText(Level::TourneyDesc, unknown, 0, lookup).text),
              "@tourney_summary.id_table_type=-1|<a href=\"Filter Desc\">Desc: MTT</a>");

    // The link shows the dollar signs of the "Buy-In" column, not the bare "10.00+1.00" of the
    // first one. No type lookup is needed at this level, so an empty one is passed.
    FakeRows holdem({"Buy-in + Fee", "Buy-In", "Game"}, {{"10.00+1.00", ""}, {"$10.00+$1.00", ""}, {"Holdem", "1"}});
    EXPECT_EQ(u(drillText(Level::TourneyBuyin, holdem, 0, {}, dollars).text),
              "@tourney_summary.amt_buyin='10.00' AND @tourney_summary.amt_fee='1.00' AND "
              "tourney_summary.id_gametype=1|<a href=\"Filter Buyin\">Buy-in: $10.00+$1.00</a>");
    FakeRows omahaHi({"Game"}, {{"Omaha Hi", "2"}});
    // The condition starts with " AND " so that it can be appended directly to another. A game it
    // does not know, such as the one below, adds nothing.
    EXPECT_EQ(u(gameTypeCondition(omahaHi, 0)), " AND tourney_summary.id_gametype=2");
    FakeRows none({"Game"}, {{"Razz", "9"}});
    EXPECT_EQ(u(gameTypeCondition(none, 0)), "");
}

TEST(OverviewDrillTexts, ABuyinListWithoutItsBuyinColumnIsReported)
{
    FakeRows rows({"Buy-in + Fee", "Game"}, {{"10.00+1.00", ""}, {"Holdem", "1"}});
    const DrillText drill = drillText(Level::TourneyBuyin, rows, 0);
    // The flag lets a caller tell a list that lacks the column from a row that simply gives no
    // filter, since the text is empty in both cases.
    EXPECT_TRUE(drill.missingBuyin);
    EXPECT_TRUE(drill.text.empty());
}

TEST(OverviewDrillTexts, TournamentDaysCarryTheirCaption)
{
    FakeRows rows({"Date"}, {{"2009-11-20", "2009-11-20 00:00:00"}});
    // The link spells out the weekday and the date instead of the "Date:" form of the cash lists,
    // and the condition is on the tournament summary's own date.
    EXPECT_EQ(u(drillText(Level::TourneyDate, rows, 0).text),
              "@date_played_summary_adjusted>='2009-11-20 00:00:00' AND "
              "date_played_summary_adjusted<='2009-11-20 23:59:59'"
              "|<a href=\"Filter Date\">Tournaments Played on Friday, November 20, 2009</a>");
    // As with the cash dates, a key without a time part gives no filter.
    FakeRows blank({"Date"}, {{"2009-11-20", "2009-11-20"}});
    EXPECT_TRUE(drillText(Level::TourneyDate, blank, 0).text.empty());
}

TEST(OverviewLastTournaments, OnlyAPositiveNumberOfTournamentsAddsTheSubquery)
{
    const wxString player = activePlayerCondition("O'Neil", 100);
    // The quote in the name is doubled so that it stays inside the SQL string. The result is in
    // parentheses because it is used as a value in the subquery below.
    EXPECT_EQ(u(player), "(SELECT id_player FROM player WHERE player_name='O''Neil' AND id_site=100)");
    // The text ends with "|" and no link after it, so it carries a condition but no message.
    EXPECT_EQ(u(lastTournamentsFilter("Last Date / Hands Filter Last 20 Tournaments", player)),
              "@tourney_summary.id_tourney in (SELECT ts.id_tourney from tourney_results ts WHERE ts.id_player = "
              "(SELECT id_player FROM player WHERE player_name='O''Neil' AND id_site=100) ORDER BY "
              "datefix_fromutc[ts.date_start] DESC LIMIT 20)|");
    // The number goes into the LIMIT of the query, so the whole text has to match and the number
    // has to be a positive integer. Refused are extra text before, after or inside, zero, a
    // negative, a fraction, a missing number and one too large for a 32-bit integer.
    for (const char* refused :
         {"Last Date / Hands Filter Last 20) OR (1=1 Tournaments", "Last Date / Hands Filter Last 0 Tournaments",
          "Last Date / Hands Filter Last -5 Tournaments", "Last Date / Hands Filter Last  Tournaments",
          "Last Date / Hands Filter Last 2.5 Tournaments", "Last Date / Hands Filter Last 20 Tournaments AND Hero",
          "Hero AND Last Date / Hands Filter Last 20 Tournaments", "Last Date / Hands Filter Last 99999999999 Tournaments",
          ""})
        EXPECT_EQ(u(lastTournamentsFilter(refused, player)), "") << refused;
}

TEST(OverviewMessage, FramingAndLocalFilterTexts)
{
    // The message already ends in " | " and the frame adds a blank of its own, hence the two
    // blanks before the closing link.
    EXPECT_EQ(u(frameFilterMsg("<a href=\"Filter Limit\">Stake: NL10</a> | ")),
              "Some of the data on this page is filtered by <a href=\"Filter Limit\">Stake: NL10</a> |  "
              "<a href=\"Remove All\">Remove all filters and return to root</a>");
    const wxString framed = "Some of the data on this page is filtered by X";
    // A message that already starts with the opening sentence comes back unchanged, so framing it
    // twice adds nothing.
    EXPECT_EQ(u(frameFilterMsg(framed)), u(framed));

    Filter filter;
    wxString message;
    // The four calls cover the possible shapes. A text with both parts adds a filter and a
    // message, one without "|" adds neither, one with an empty condition adds only its message,
    // and an empty one does nothing. Each message added is followed by " | ".
    appendLocalFilter("@id_limit=3|<a>Stake</a>", &filter, &message);
    appendLocalFilter("@id_limit=4", &filter, &message);
    appendLocalFilter("|<a>Only</a>", &filter, &message);
    appendLocalFilter("", &filter, &message);
    EXPECT_EQ(u(message), "<a>Stake</a> | <a>Only</a> | ");
    EXPECT_TRUE(filter.hasFilter("@id_limit=3"));
    EXPECT_FALSE(filter.hasFilter("@id_limit=4"));
    Filter::info entry;
    ASSERT_TRUE(filter.getFilterInfo("@id_limit=3", entry));
    // The filter is stored under its condition, and the description repeats that same text.
    EXPECT_EQ(u(entry.description), "@id_limit=3");
    // The ampersands of the new entities are not escaped again.
    EXPECT_EQ(u(escapeHtml("A & B <c>")), "A &amp; B &lt;c&gt;");
}

TEST(OverviewFinishes, BarsCarryPlaceCountAndTruncatedPercentage)
{
    wxString text;
    int percent = -1;
    // The arguments are the place, its number of finishes and the total: 3 of 9 is 33.3, cut to
    // 33.
    ASSERT_TRUE(finishLabel(1, 3, 9, &text, &percent));
    EXPECT_EQ(percent, 33);
    EXPECT_EQ(u(text), "1\t3 finishes\n33%");
    ASSERT_TRUE(finishLabel(4, 1, 3, &text, &percent));
    EXPECT_EQ(u(text), "4\t1 finish\n33%");
    EXPECT_EQ(percent, 33);
    ASSERT_TRUE(finishLabel(2, 2, 3, &text, &percent));
    // 2 of 3 is 66.7 percent and gives 66, so the value is cut and not rounded.
    EXPECT_EQ(percent, 66);
    // A place without finishes gets no label, and neither does a total of zero, which could not be
    // divided by.
    EXPECT_FALSE(finishLabel(5, 0, 9, &text, &percent));
    EXPECT_FALSE(finishLabel(5, -1, 9, &text, &percent));
    EXPECT_FALSE(finishLabel(5, 2, 0, &text, &percent));
}
