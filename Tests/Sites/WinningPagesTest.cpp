// Tournament pages saved from the Winning Poker Network's back office, read by the network's
// parser: the tournament list (one summary per row, its money groups and dates) and the
// details of one tournament (label and value pairs), with the hero of the site settings as
// the player; and a saved list imported through the site the program registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Sites/Winning/YatahayHandHistory.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteImportRun.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Returns a factory instead of a finished parser, so whoever runs the source can make a
// YatahayHandHistory with no state left from an earlier text.
Source winning()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new YatahayHandHistory()); });
}

// A header cell as a sort link that carries the name twice, once in the Sort$ argument and once as
// the link's text. A test that renames a column has to change both.
std::string column(const std::string& name)
{
    return "<th scope=\"col\"><a href=\"javascript:__doPostBack('grid','Sort$" + name + "')\">" + name + "</a></th>";
}

// One money group. The header uses it three times, for Buy In, Tourney fee and Wins, so with two
// cells before and two after, a full row has 2 + 3 * 4 + 2 = 16 cells, and the cells given to
// row() must keep that order.
std::string moneyColumns()
{
    return column("Real") + column("Comps") + column("Play") + column("TB");
}

std::string row(const std::vector<std::string>& cells, bool upper = false)
{
    std::string out = upper ? "<TR>" : "<tr>";
    for (const std::string& cell : cells)
        out += (upper ? "<TD>" : "<td>") + cell + (upper ? "</TD>" : "</td>");
    return out + (upper ? "</TR>\n" : "</tr>\n");
}

// A saved tournament list: an empty line before the grid, three rows (the second written
// in capitals and marked as an alternating row) and the totals row.
const std::string kListPage =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\">\n"
    "<html><head><link id=\"ctl00_CalendarTheme\" rel=\"stylesheet\"></head><body>\n"
    "\n"
    "<table class=\"GridStyle\" id=\"ctl00_DetailContent_MyControl_ConsoleGridView\">\n"
    "<tbody><tr class=\"GridHeader\">\n"
    "<td class=\"common-text\" colspan=\"2\"></td><td class=\"common-text\" colspan=\"4\">Buy In</td>"
    "<td class=\"common-text\" colspan=\"4\">Tourney fee</td><td class=\"common-text\" colspan=\"4\">Wins</td>"
    "<td class=\"common-text\" colspan=\"2\"></td>\n"
    "</tr><tr class=\"GridHeader\">\n" +
    column("Tourney ID") + column("Tourney  name") + moneyColumns() + moneyColumns() + moneyColumns() +
    column("Start Time") + column("End Time") + "\n</tr>" +
    row({"101", "$5 Daily", "$5.00", "0.00", "0.00", "0.00", "$0.50", "0.00", "0.00", "0.00", "$12.00", "0.00", "0.00",
         "0.00", "8/4/2016 12:25:00 PM", "8/4/2016 1:07:13 PM"}) +
    "</tr><tr class=\"GridRowAlt\">" +
    row({"102", "Play Daily", "0.00", "0.00", "5.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
         "0.00", "8/5/2016 10:00:00 AM", "8/5/2016 11:00:00 AM"},
        true) +
    row({"103", "Free", "0.00", "0.00", "0.00", "0.00", "$0.10", "0.20", "0.00", "0.00", "$1.00", "0.00", "0.00",
         "0.00", "", "8/6/2016 11:00:00 AM"}) +
    "<tr><td align=\"right\" colspan=\"2\">Total </td><td>$5.00</td></tr>\n"
    "</tbody></TABLE>\n"
    "\n"
    "</body></html>\n"
    "\n";

// The event names handed to expectEvents with the tables below. With onWarning among them and no
// warning in the expected lists, a warning counts as a difference too.
const std::vector<std::string> kSummaryEvents = {"onTnySumBegin", "onTnySumBuyin", "onTnySumWhen", "onTnySumPlace",
                                                 "onTnySumEnd",   "onWarning"};

std::string detailPair(const std::string& label, const std::string& value)
{
    return "<tr><td class=\"common-text\">" + label + "</td><td class=\"common-text\">" + value + "</td></tr>\n";
}

// The default for after leaves two empty lines behind the table; passing "\n" leaves one, which is
// how a page that stops right after its table is made.
std::string detailsPage(const std::string& pairs, const std::string& after = "\n\n")
{
    return "<!DOCTYPE html>\n<html><head><link id=\"ctl00_CalendarTheme\"></head><body>\n\n"
           "<table id=\"ctl00_DetailContent_MyControl_tbl\">\n" +
           pairs + "</table><div class=\"add_edit_table_background\"></div>\n" + after;
}

// The folder member is constructed with the fixture, before SetUp runs, so the hero name is stored
// while the test's own settings are in place.
class WinningPages : public testing::Test
{
protected:
    void SetUp() override { TruePokerOptions::setHeroName("Hero"); }
    TestSupport::LoggedUserFolder m_user;
};
}

// Each of the three data rows ends in onTnySumEnd, and the totals row adds no event. A row reports
// four places, one for each Wins column whether or not it is zero, so $12.00 in the first gives 12
// and then three zeros. The printed times are month first on a 12-hour clock and come out four
// hours later: 8/4/2016 1:07:13 PM becomes 2016-08-04 17:07:13.
TEST_F(WinningPages, TheTournamentListGivesOneSummaryPerRow)
{
    // The second row has capital tags and must read like the others. Its Buy In group is 0.00,
    // 0.00, 5.00, 0.00, so the play-money column supplies the '$5.00', while its fee group of
    // zeros still gives '$0.00'.
    expectEvents(winning(),
                 {{"three rows and the totals",
                   kListPage,
                   {"onTnySumBegin('101', false, false, false, true, false)",
                    "onTnySumBuyin('$5.00', '$0.50', false)",
                    "onTnySumPlace('Hero', 0, 12, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumWhen(2016-08-04 16:25:00, 2016-08-04 17:07:13)",
                    "onTnySumEnd()",
                    // The play-money buy-in counts when the real one is 0.00.
                    "onTnySumBegin('102', false, false, false, true, false)",
                    "onTnySumBuyin('$5.00', '$0.00', false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumWhen(2016-08-05 14:00:00, 2016-08-05 15:00:00)",
                    "onTnySumEnd()",
                    // Each fee column that is not 0.00 reports the buy-in again; the empty
                    // start time ends the row's cells.
                    "onTnySumBegin('103', false, false, false, true, false)",
                    "onTnySumBuyin('$0.00', '$0.10', false)",
                    "onTnySumBuyin('$0.00', '$0.20', false)",
                    "onTnySumPlace('Hero', 0, 1, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumPlace('Hero', 0, 0, false, 0, false)",
                    "onTnySumEnd()"},
                   kSummaryEvents}});
    YatahayHandHistory parser;
    // Recognition has an effect of its own: it already sets FORMAT_HTML before a line has been
    // fed.
    ASSERT_TRUE(parser.supportsHistory("list.html", wxString::FromUTF8(kListPage)));
    EXPECT_EQ(parser.formatState(), YatahayHandHistory::FORMAT_HTML);
    feedText(parser, wxString::FromUTF8(kListPage));
    EXPECT_EQ(parser.formatState(), YatahayHandHistory::FORMAT_HTML_MAIN);
    EXPECT_EQ(parser.pageProgress(), 2);
}

TEST_F(WinningPages, ListsThatYieldNothing)
{
    std::string noId = kListPage;
    // A column name stands twice in its header cell, so one replacement would leave the identifier
    // in the other place. The search restarts from the front and ends because "Tourney No" no
    // longer contains the searched text.
    for (size_t at = noId.find("Tourney ID"); at != std::string::npos; at = noId.find("Tourney ID"))
        noId.replace(at, 10, "Tourney No");
    std::string oneRow = kListPage;
    // Cuts from the first row up to the third, which takes the second along; its capital tags
    // would not match a search in small letters. Both positions are found before erase changes the
    // string.
    oneRow.erase(oneRow.find("<tr><td>101"), oneRow.find("<tr><td>103") - oneRow.find("<tr><td>101"));
    oneRow.erase(oneRow.find("<tr><td>103"), oneRow.find("<tr><td align") - oneRow.find("<tr><td>103"));
    expectEvents(winning(), {
                                {"no identifier column", noId, {}, kSummaryEvents},
                                {"only the totals row", oneRow, {}, kSummaryEvents},
                            });
}

// The pairs take effect in page order: with Wins before Tournament Place the place is reported as
// 0, with the place first it is 2. The identifier is required, but registration time and logon
// name are not: page 556 has neither, still names Hero and has no onTnySumWhen.
TEST_F(WinningPages, TheDetailsPageGivesOneSummary)
{
    const std::string pairs = detailPair("Logon Name:", "Hero") + detailPair("Tourney ID:", "555") +
                              detailPair("Tournament  Name:", "$5   Daily") + detailPair("Wins:", "$20.00") +
                              detailPair("Tournament Place:", "3") +
                              detailPair("Tournament Registration time and date:", "8/4/2016 12:25:00 PM");
    // The one registration time serves as both start and end, shifted by four hours as in the
    // list. Winnings read with or without a dollar sign, "$20.00" as 20 and "7.50" as 7.5.
    expectEvents(winning(),
                 {
                     {"the place read after the winnings is not known to them", detailsPage(pairs),
                      {"onTnySumBegin('555', false, false, false, true, false)",
                       "onTnySumPlace('Hero', 0, 20, false, 0, false)", "onTnySumBuyin('$0', '$0', false)",
                       "onTnySumWhen(2016-08-04 16:25:00, 2016-08-04 16:25:00)", "onTnySumEnd()"},
                      kSummaryEvents},
                     {"the place first",
                      detailsPage(detailPair("Tourney ID:", "556") + detailPair("Tournament Place:", "2") +
                                  detailPair("Wins:", "7.50")),
                      {"onTnySumBegin('556', false, false, false, true, false)",
                       "onTnySumPlace('Hero', 2, 7.5, false, 0, false)", "onTnySumBuyin('$0', '$0', false)",
                       "onTnySumEnd()"},
                      kSummaryEvents},
                     {"a page that ends at its table is still read whole",
                      detailsPage(detailPair("Tourney ID:", "557") + detailPair("Wins:", "$1.00"), "\n"),
                      {"onTnySumBegin('557', false, false, false, true, false)",
                       "onTnySumPlace('Hero', 0, 1, false, 0, false)", "onTnySumBuyin('$0', '$0', false)",
                       "onTnySumEnd()"},
                      kSummaryEvents},
                     {"details without their identifier", detailsPage(detailPair("Wins:", "$1.00")), {}, kSummaryEvents},
                 });
}

TEST_F(WinningPages, WithoutAHeroNameNothingIsRead)
{
    TruePokerOptions::setHeroName(wxString());
    for (const std::string& page : {kListPage, detailsPage(detailPair("Tourney ID:", "1") + detailPair("Wins:", "$1"))})
    {
        // A new parser and recorder for each page keep the first page's warning out of the second
        // page's list.
        SmartPointer<HandHistory> parser(new YatahayHandHistory());
        ParseEventRecorder recorder(*parser);
        ASSERT_TRUE(parser->supportsHistory("page.html", wxString::FromUTF8(page)));
        feedText(*parser, wxString::FromUTF8(page));
        EXPECT_TRUE(recorder.eventsNamed("onTnySumBegin").empty());
        const std::vector<wxString> warnings = recorder.eventsNamed("onWarning");
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings[0], "onWarning('{FILE}Html files require a valid hero name. Please check your site "
                               "configuration.', false)");
    }
}

TEST(WinningPageCells, CleanupAndMoneyCells)
{
    wxString cell = "Tourney    fee\n and  more";
    YatahayHandHistory::cleanupIE(cell);
    EXPECT_EQ(cell, "Tourney fee and more");
    std::vector<wxString> titles = {"x", "Rebuy", "Buy In", "Wins"};
    // The helper both returns a title and removes it from the caller's list, so a repeated call
    // would not meet it again. Rebuy is taken although the unknown x stands before it, and x
    // stays.
    EXPECT_EQ(YatahayHandHistory::getNextMoneyCell(titles), "Rebuy");
    EXPECT_EQ(titles, std::vector<wxString>({"x", "Buy In", "Wins"}));
    std::vector<wxString> none = {"x", "Buy in"};
    EXPECT_EQ(YatahayHandHistory::getNextMoneyCell(none), "");
    EXPECT_EQ(none.size(), 2u);
}

// A saved list imported as the program imports it.
class PgWinningPagesImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the base set-up has to be called by hand,
        // before the currencies and the hero name are added.
        ImportWriterFixture::SetUp();
        CurrencyManager::m_inst.init();
        TruePokerOptions::setHeroName("Hero");
    }
};

TEST_F(PgWinningPagesImport, TheListsTournamentsAreStoredOnce)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("Tournaments.html");
    // Every row with its start time.
    std::string page = kListPage;
    // The first empty cell in small tags is the start time of row 103; the empty header cells
    // carry attributes and do not match. The 9 is the length of the replaced cell, and 10:00:00 AM
    // is stored as 14:00:00.
    page.replace(page.find("<td></td>"), 9, "<td>8/6/2016 10:00:00 AM</td>");
    ASSERT_TRUE(TestSupport::writeFile(path, page));
    SiteImportRun::Tally tally = SiteImportRun::importFile(YatahayHandHistory::SITE_ID, path);
    EXPECT_EQ(tally.summaries, 3);
    EXPECT_EQ(tally.errors, 0);
    for (const std::string& refusal : tally.refusals)
        ADD_FAILURE() << refusal;
    for (const std::string& error : tally.errorTexts)
        ADD_FAILURE() << error;
    EXPECT_EQ(count("tourney_summary"), 3);
    // Buy-in and fee by row, the play-money buy-in where the real one is 0.00, and the times.
    EXPECT_EQ(scalar("SELECT string_agg(tourney_no || ' ' || amt_buyin || '+' || amt_fee || ' ' || date_start || ' ' || "
                     "date_end, ', ' ORDER BY tourney_no) FROM tourney_summary"),
              "101 5.00+0.50 2016-08-04 16:25:00 2016-08-04 17:07:13, 102 5.00+0.00 2016-08-05 14:00:00 2016-08-05 "
              "15:00:00, 103 0.00+0.20 2016-08-06 14:00:00 2016-08-06 15:00:00");
    // The tally of the second run is not looked at; what counts is that the same file adds no row.
    SiteImportRun::importFile(YatahayHandHistory::SITE_ID, path);
    EXPECT_EQ(count("tourney_summary"), 3);
}
