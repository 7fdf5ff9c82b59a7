// "Hero vs Villain" over real imported hands: the summary statement the statistic
// generator writes for the report's definition, as the union rewriting turns it into both
// sides of each pot (compared as text, then run on the test server), the grid's figures
// against plain SQL, and the hand list of highlighted opponents against plain SQL.
#include <map>
#include <set>

#include "Core/Settings/GuiOptions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/SqlEditVsPlayerSummary.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptVsPlayerReport.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Runs the real editor and keeps what it was given and what it gave back.
class RecordingEdit : public Query::SqlEdit
{
public:
    // Wraps the editor under test, so the query still gets the genuine rewriting while the wrapper
    // copies the text on both sides of it.
    explicit RecordingEdit(SmartPointer<Query::SqlEdit> inner) : m_inner(inner) {}
    bool needsRefix() override { return m_inner->needsRefix(); }
    wxString edit(wxString sql) override
    {
        // Both fields are overwritten at each call, so they hold the last statement edited. They
        // stay empty if the query never reaches the editor.
        input = sql;
        output = m_inner->edit(sql);
        return output;
    }
    wxString input;
    wxString output;

private:
    SmartPointer<Query::SqlEdit> m_inner;
};

// Counts matches that do not overlap, because the search resumes after the whole match: "aa" in
// "aaaa" gives 2. A failed find becomes -1 in the int, which is wxNOT_FOUND and ends the loop. The
// text searched for must not be empty, or the position would not advance.
int occurrences(const wxString& text, const wxString& what)
{
    int count = 0;
    for (int at = text.find(what); at != wxNOT_FOUND; at = text.find(what, at + what.length()))
        ++count;
    return count;
}

class PgGuiVersusPlayer : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the frame and the database are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The page maker is shared through WindowMain::services(), so the old one is saved before
        // install() and put back in TearDown. Otherwise the replacement would stay in place for
        // later tests.
        m_previousMaker = WindowMain::services().createPage;
        ResultsPages::install();
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
        // Quotes in the name are doubled to keep it inside its SQL literal. If no player is found,
        // atoi turns the empty text into 0.
        heroId = std::atoi(scalar("SELECT id_player FROM player WHERE player_name = '" +
                                  utf8(wxReplace(hero, "'", "''")) + "'")
                               .c_str());
    }
    void TearDown() override
    {
        if (frame)
            WindowMain::services().createPage = m_previousMaker;
        ReportsFixture::TearDown();
    }
    // Builds a results page the way a button bar hosts it: made with the bar as parent, added,
    // created, selected, then laid out. The tests store the "ActiveReport" option before calling
    // this, so the page comes up with that report. The result is null when the page is not a
    // wpReportPage.
    wpReportPage* makePage(const wxString& kind)
    {
        WindowPage* made = WindowMain::services().createPage(kind, bar);
        EXPECT_NE(made, nullptr);
        bar->addPage("Results", made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        frame->Layout();
        GuiFixture::pumpEvents(100);
        return dynamic_cast<wpReportPage*>(made);
    }
    // Finds a report by its listed name, or gives null. Callers cast the result to the concrete
    // report type and assert on it, so a missing entry and one of the wrong class both fail there.
    static rptReportBase* entry(wpReportPage* page, const wxString& name)
    {
        for (const wpReportPage::report_entry_t& e : page->getReports())
            if (e.name == name)
                return e.report;
        return nullptr;
    }
    static void fill(vnQueryCtrlBase* control)
    {
        // Waits in two stages. The first lets a load or retrieve already under way finish, and the
        // second waits, with a limit of 20000, until the control reports itself loaded with
        // nothing pending. The last short pump handles events still queued.
        GuiFixture::pumpUntil([&] { return !control->isLoadPending() && !control->isRetrievePending(); });
        GuiFixture::pumpUntil([&] { return control->isLoaded() && !control->isLoadPending(); }, 20000);
        GuiFixture::pumpEvents(20);
    }
    // The summary statement of a section, run through a recording copy of the report's editor.
    RecordingEdit* runEdited(const wxString& section, const wxString& name, int site, bool& ran, wxString& error)
    {
        SmartPointer<Query> query =
            QueryManager::inst()->getQuery(section + "/_vspl_summary", error, false, false, 0);
        EXPECT_TRUE(query) << utf8(error);
        if (!query)
            return nullptr;
        // The recorder is owned by the smart pointer handed to the query, and the raw pointer is
        // kept only to read the recorded texts.
        auto* recorder = new RecordingEdit(SmartPointer<Query::SqlEdit>(new SqlEditVsPlayerSummary(Array<wxString>())));
        query->setSqlEditor(SmartPointer<Query::SqlEdit>(recorder));
        // The order matters: first the name, then the site. The name is lowered because the
        // statement compares it with player_name_search, and it is escaped because it lands inside
        // a quoted literal.
        Array<wxString> parms;
        parms.add(vnxSqlSafe(name.Lower()));
        parms.add(wxString::Format("%d", site));
        ran = query->execute(ConnectionManager::inst()->getActiveDatabase(), parms, Filter(), error);
        // Holding the query keeps the returned recorder alive after this function ends. The next
        // call replaces m_keep, so a recorder from an earlier call should not be used after it.
        m_keep = query;
        return recorder;
    }
    // Per opponent name: the hands the hero won with the opponent's result negative, and
    // those the opponent won with the hero's negative.
    std::map<std::string, std::pair<int, int>> countsBySql()
    {
        // A name found by only one of the two queries keeps 0 in the other half of its pair, since
        // the map creates pairs with both counts at zero.
        std::map<std::string, std::pair<int, int>> out;
        const std::string id = std::to_string(heroId);
        // Joins the losers' rows to pots the hero won, so one pot can count for several opponents:
        // if the hero beats two players who both lost chips, each gets 1.
        const std::string won = rows(
            "SELECT p.player_name, count(*) FROM cash_hand_summary hs JOIN cash_hand_player_statistics hps ON "
            "hps.id_hand = hs.id_hand JOIN player p ON p.id_player = hps.id_player WHERE hs.id_winner = " +
            id + " AND hps.id_player <> " + id + " AND hps.amt_won < 0 GROUP BY p.player_name");
        // Here the statistics row is the hero's own and the name comes from the winner, so a lost
        // pot counts for the winner alone, not for others who were in the hand. Hands whose
        // id_winner is not above 0 are left out.
        const std::string lost = rows(
            "SELECT p.player_name, count(*) FROM cash_hand_summary hs JOIN cash_hand_player_statistics hps ON "
            "hps.id_hand = hs.id_hand JOIN player p ON p.id_player = hs.id_winner WHERE hs.id_winner > 0 AND "
            "hs.id_winner <> " +
            id + " AND hps.id_player = " + id + " AND hps.amt_won < 0 GROUP BY p.player_name");
        // Splits text of the form "name,count|name,count" and stores each count on the won or the
        // lost side. "ann,3|bob,1" read with first set gives ann 3 and bob 1 as won.
        auto read = [&](const std::string& text, bool first) {
            size_t start = 0;
            while (start < text.size())
            {
                size_t end = text.find('|', start);
                if (end == std::string::npos)
                    end = text.size();
                const std::string row = text.substr(start, end - start);
                // Searches from the right because the count is the last field, so a comma inside a
                // player name stays part of the name.
                const size_t comma = row.rfind(',');
                if (comma != std::string::npos)
                {
                    const int n = std::atoi(row.substr(comma + 1).c_str());
                    (first ? out[row.substr(0, comma)].first : out[row.substr(0, comma)].second) = n;
                }
                start = end + 1;
            }
        };
        read(won, true);
        read(lost, false);
        return out;
    }

    vnButtonBar* bar = nullptr;
    int heroId = 0;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
    // Owner of the last query run by runEdited, and through it of the recorder the test is
    // reading.
    SmartPointer<Query> m_keep;
};
} // namespace

TEST_F(PgGuiVersusPlayer, TheGeneratedSummaryBecomesTheUnionOfBothSidesOfEachPotAndRuns)
{
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Hero vs Villain");
    wpReportPage* page = makePage("wpCashResults");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(dynamic_cast<rptVsPlayerReport*>(entry(page, "Hero vs Villain")), nullptr);

    bool ran = false;
    wxString error;
    RecordingEdit* edit = runEdited("Cash Player", hero, PokerStarsHandHistory::SITE_ID, ran, error);
    ASSERT_NE(edit, nullptr);
    // Copies of both texts, so the checks below compare the generator's statement with the
    // rewritten one from the same run.
    const wxString in = edit->input;
    const wxString out = edit->output;
    SCOPED_TRACE(utf8(out));
    EXPECT_TRUE(ran) << utf8(error);

    ASSERT_TRUE(in.Contains(".id_player = (SELECT id_player FROM player WHERE player_name_search=E'"))
        << "the generator writes the active-player clause: " << utf8(in);
    // The rewritten comparison puts two spaces and a second bracket before the subquery, as in
    // "id_player =  ((SELECT", so this text matches only the clause as the generator wrote it.
    EXPECT_FALSE(out.Contains(".id_player = (SELECT id_player FROM")) << "the active-player clause is gone";
    EXPECT_EQ(occurrences(in, "(player.id_player = cash_hand_player_statistics.id_player)"), 1);
    // The half with the active player's rows joins player to id_winner instead, because the name
    // wanted there is the winner's. That leaves one such join in the whole union, not one per
    // half.
    EXPECT_EQ(occurrences(out, "(player.id_player = cash_hand_player_statistics.id_player)"), 1)
        << "the generator's player join is gone; the opponents' half joins its own";
    // Each half names the active player twice, once against id_winner and once against the
    // statistics row's id_player: "<>" and "=" in the first half, "=" and "<>" in the second.
    EXPECT_EQ(occurrences(out, "(SELECT id_player FROM player WHERE player_name_search=E'"), 4)
        << "the active player's id in each of the four places";

    // The halves are checked apart because they carry the same columns and differ in which are
    // zeroed. The zeros keep the column lists matching and add nothing to the outer sums.
    const int unionAt = out.Find("\n UNION \n");
    ASSERT_NE(unionAt, wxNOT_FOUND);
    const wxString first = out.Left(unionAt);
    const wxString second = out.Mid(unionAt);
    EXPECT_TRUE(first.Contains("0 as \"_vspl_cnt_won\", \n")) << "won columns are 0 on the active player's rows";
    EXPECT_FALSE(second.Contains("0 as \"_vspl_cnt_won\"")) << "and kept on the opponents' rows";
    EXPECT_TRUE(second.Contains("0 as \"_vspl_cnt_lost\", \n"));
    EXPECT_TRUE(out.StartsWith("SELECT ")) << "outer select";
    EXPECT_TRUE(out.Contains("sum(_vspl_cnt_won)"));
    EXPECT_TRUE(out.Contains("sum(_vspl_gross_lost)"));
    EXPECT_TRUE(first.Contains("(cash_hand_summary.id_winner > 0) AND (cash_hand_summary.id_winner <> ((SELECT"));
    EXPECT_TRUE(second.Contains("(cash_hand_summary.id_winner > 0) AND (cash_hand_summary.id_winner =  ((SELECT"));
    EXPECT_TRUE(second.Contains("(player.id_player = cash_hand_player_statistics.id_player) AND "));
    const int groupAt = out.Find(") AS UnionTable GROUP BY ");
    ASSERT_NE(groupAt, wxNOT_FOUND);
    const wxString tail = out.Mid(groupAt + wxStrlen(") AS UnionTable GROUP BY "));
    const int orderAt = tail.Find(" ORDER BY ");
    ASSERT_NE(orderAt, wxNOT_FOUND);
    EXPECT_TRUE(tail.Left(orderAt).Contains("UnionTable._vspl_id_player"));
    // The 10 is the length of " ORDER BY ", so this compares the text on either side of it.
    EXPECT_EQ(tail.Left(orderAt), tail.Mid(orderAt + 10)) << "grouped and ordered by the same keys";
}

TEST_F(PgGuiVersusPlayer, TheGridHoldsEachOpponentsWonAndLostHandsAsPlainSqlCountsThem)
{
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Hero vs Villain");
    wpReportPage* page = makePage("wpCashResults");
    ASSERT_NE(page, nullptr);
    auto* report = dynamic_cast<rptVsPlayerReport*>(entry(page, "Hero vs Villain"));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->summaryGrid, nullptr);
    fill(report->summaryGrid);
    vnReportCtrl& grid = *report->summaryGrid->grid;
    // The row count must be above 1 for the comparison below to mean anything. The grid's own
    // empty text is printed on failure to show why nothing was loaded.
    ASSERT_GT(grid.getRowCount(), 1) << utf8(report->summaryGrid->getEmptyText());

    const std::map<std::string, std::pair<int, int>> expected = countsBySql();
    ASSERT_FALSE(expected.empty());
    std::set<std::string> seen;
    int onlyBeaten = 0;
    for (int row = 0; row < grid.getRowCount(); ++row)
    {
        // Rows are matched by name, not position, so the grid's sort order does not matter.
        const std::string name = utf8(grid.getSortDataIndex(row, 0));
        const auto found = expected.find(name);
        // Grid rows with names the SQL did not return are passed over. The test therefore proves
        // that each opponent of the SQL is in the grid, not that the grid holds no others.
        if (found == expected.end())
            continue;
        seen.insert(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(std::atoi(utf8(grid.getSortDataIndex(row, 6)).c_str()), found->second.first) << "hands won";
        EXPECT_EQ(std::atoi(utf8(grid.getSortDataIndex(row, 7)).c_str()), found->second.second) << "hands lost";
        // An opponent who won no pot from the hero has nothing in the lost column, so the net in
        // column 14 must equal the gross won in column 4. The second arguments, -1 and -2, differ
        // so that they cannot make the two sides agree by themselves.
        if (found->second.second == 0)
        {
            ++onlyBeaten;
            EXPECT_EQ(wxGetAsDouble(grid.getSortDataIndex(row, 5), -1), 0.0) << "nothing lost";
            EXPECT_NEAR(wxGetAsDouble(grid.getSortDataIndex(row, 14), -1), wxGetAsDouble(grid.getSortDataIndex(row, 4), -2),
                        1e-6)
                << "the net equals the gross won";
        }
    }
    // Only names from the SQL enter the set, and each enters once, so equal sizes mean none was
    // missed.
    EXPECT_EQ(seen.size(), expected.size()) << "every opponent of the SQL has a row";
    EXPECT_GT(onlyBeaten + static_cast<int>(seen.size()), 0);
}

TEST_F(PgGuiVersusPlayer, TheHandListOfHighlightedOpponentsHoldsTheirPotsWithTheHeroOnce)
{
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Hero vs Villain");
    wpReportPage* page = makePage("wpCashResults");
    ASSERT_NE(page, nullptr);
    auto* report = dynamic_cast<rptVsPlayerReport*>(entry(page, "Hero vs Villain"));
    ASSERT_NE(report, nullptr);
    fill(report->summaryGrid);
    vnReportCtrl& grid = *report->summaryGrid->grid;
    ASSERT_GE(grid.getRowCount(), 3);

    wxString ids;
    for (int row = 0; row < 3; ++row)
    {
        // The last argument is false for the first row and true for the next two, so the first
        // starts a new selection and the others are added to it.
        grid.setActiveRow(row, false, row > 0);
        ids += "," + grid.getSortDataIndex(row, 1);
    }
    // Called directly, so the hand list is rebuilt from the finished three-row selection before
    // fill() waits for it.
    report->summaryChanged(report->summaryGrid);
    fill(report->handList);
    // Each id was added with a comma in front, so ",7,8,9" loses its first character and becomes
    // "7,8,9" for the IN lists.
    const std::string list = utf8(ids.Mid(1));
    const std::string id = std::to_string(heroId);
    // DISTINCT matters when the hero wins a pot in which two highlighted opponents lost: the join
    // gives two rows for that hand, but the list should show it once. Pots won by a highlighted
    // opponent are matched through the hero's own row.
    const int expected = std::atoi(
        scalar("SELECT count(DISTINCT hs.id_hand) FROM cash_hand_summary hs JOIN cash_hand_player_statistics hps ON "
               "hps.id_hand = hs.id_hand WHERE hps.amt_won <> 0 AND ((hs.id_winner IN (" +
               list + ") AND hps.id_player = " + id + ") OR (hs.id_winner = " + id + " AND hps.id_player IN (" + list +
               ")))")
            .c_str());
    ASSERT_GT(expected, 0);
    EXPECT_EQ(report->handList->grid->getRowCount(), expected) << utf8(report->handList->getEmptyText());
    EXPECT_EQ(report->handFilterFor(wxString()), wxString()) << "no opponent, no filter";
}

TEST_F(PgGuiVersusPlayer, TheActiveOpponentStaysActiveByNameAfterARefreshAndTheSummaryCountsOpponents)
{
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Hero vs Villain");
    wpReportPage* page = makePage("wpCashResults");
    ASSERT_NE(page, nullptr);
    auto* report = dynamic_cast<rptVsPlayerReport*>(entry(page, "Hero vs Villain"));
    ASSERT_NE(report, nullptr);
    fill(report->summaryGrid);
    vnReportCtrl& grid = *report->summaryGrid->grid;
    ASSERT_GE(grid.getRowCount(), 2);
    const int rowsBefore = grid.getRowCount();
    // Row 1 is used and not row 0, so a refresh that merely fell back to the first row would be
    // noticed by the name check.
    grid.setActiveRow(1, false, false);
    GuiFixture::pumpEvents(20);
    // The name is remembered instead of the row number, because a reload may place the same
    // opponent on another row.
    const wxString name = grid.getSortDataIndex(grid.getActiveRow(), 0);
    wxString error;
    report->summaryGrid->reload(error, false, true);
    fill(report->summaryGrid);
    // An active row must exist before its index is used to read the name below.
    ASSERT_GE(grid.getActiveRow(), 0);
    EXPECT_EQ(grid.getSortDataIndex(grid.getActiveRow(), 0), name);
    EXPECT_EQ(grid.getRowCount(), rowsBefore);
    // The summary row of the opponent column counts the opponents.
    SmartPointer<Query> query = report->summaryGrid->getQuery();
    ASSERT_TRUE(query);
    EXPECT_EQ(utf8(StatManager::inst()->getStatFormatSummary("Cash Player", "_vspl_str_player")),
              "format('{1} Opponents', format_number(str_player_name, 0, true, false))");
}

TEST_F(PgGuiVersusPlayer, BigBlindClassesTakeTheirLowerBoundAndTheNetIsWonLessWhatWasLost)
{
    auto* report = new rptVsPlayerReport(frame, "Cash", wxID_ANY, "Classes");
    auto* grid = new vnQueryReport(report, wxID_ANY, "Versus Player");
    // The report sets up its summary before any statistic is read from the shared StatManager; the
    // checks below depend on that order.
    report->createQuerySummary(grid);
    StatManager* stats = StatManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait("Main", error, "PgGuiVersusPlayer", true);
    ASSERT_TRUE(connection) << utf8(error);
    // Results of 1 big blind each: a loss of exactly 20, 49, 50, 99, 100 and 150 big
    // blinds, and one win, as rows of the player table.
    auto classify = [&](const char* column) {
        // The VALUES lists take the names of the real tables, so the statistic's expression finds
        // its columns without stored hands. The second list has a single row, so the cross join
        // keeps seven rows, and its big blind of 1.0 makes each amount a number of big blinds.
        const wxString sql = "SELECT " + stats->expandColumnExpr("Cash Player", column, false, true) +
                             " FROM (VALUES (-20.0), (-49.0), (-50.0), (-99.0), (-100.0), (-150.0), (30.0)) AS "
                             "cash_hand_player_statistics(amt_won), (VALUES (1.0)) AS cash_limit(amt_bb)";
        SmartPointer<ResultSet> rs = connection->execute(connection->fix(sql), error, nullptr);
        EXPECT_TRUE(rs) << utf8(error) << "\n" << utf8(sql);
        // A failed query or an empty result gives -1, which no count can equal, so the expectation
        // at the call fails too.
        const int value = rs && rs->next() ? rs->getInt(0) : -1;
        rs.release();
        return value;
    };
    // The rows are seen from the loser's side, so -20 is a win of 20 for the hero. The lower bound
    // belongs to the class and the upper one to the next: 49 counts here, while 50 goes to the
    // class below.
    EXPECT_EQ(classify("_vspl_bb_win_20t50"), 2) << "20 and 49";
    EXPECT_EQ(classify("_vspl_bb_win_50t100"), 2) << "50 and 99";
    EXPECT_EQ(classify("_vspl_bb_win_100p"), 2) << "100 and 150";
    // All six losses count and the 30 does not, since a positive result is no win for the hero.
    // This also equals the three classes together, 2 + 2 + 2.
    EXPECT_EQ(classify("_vspl_cnt_won"), 6);
    connection.release();
    // The formula takes the loss away when the lost figure is negative: 100 won and -30 lost give
    // 100 - 30 = 70.
    EXPECT_EQ(stats->getStatValue("Cash Player", "_vspl_net_win"), "_vspl_gross_won - (_vspl_gross_lost * -1)");
}

TEST_F(PgGuiVersusPlayer, TheTournamentFormCountsChipsAndRewritesOnTheTournamentTables)
{
    auto* report = new rptVsPlayerReport(frame, "Tournament", wxID_ANY, "T");
    auto* grid = new vnQueryReport(report, wxID_ANY, "Versus Player");
    report->createQuerySummary(grid);
    StatManager* stats = StatManager::inst();
    EXPECT_EQ(stats->getStatFormat("Tournament Player", "_vspl_gross_won"),
              "format_number(_vspl_gross_won, 0, true, false)");
    EXPECT_EQ(stats->getStatFormat("Tournament Player", "_vspl_str_player"), "ignore_formatting(str_player_name)");
    EXPECT_EQ(stats->getStatFormatSummary("Tournament Player", "_vspl_str_player"),
              "format('{1} Opponents', format_number(str_player_name, 0, true, false))");
    // The amount is summed as it stands, with no division by the blinds. A loser's -500 becomes
    // 500 and a positive result adds 0.
    EXPECT_EQ(stats->getColumnExpr("Tournament Player", "_vspl_gross_won"),
              "sum(if[tourney_hand_player_statistics.amt_won < 0, tourney_hand_player_statistics.amt_won * -1, 0])");
    // {1} stands for the table prefix and {2} for the blinds table, so one definition serves both
    // forms of the report.
    EXPECT_EQ(report->fix("{1}_hand_summary.id_winner > 0"), "tourney_hand_summary.id_winner > 0");
    EXPECT_EQ(report->fix("{1}.x / {2}.amt_bb"), "tourney.x / tourney_blinds.amt_bb");

    bool ran = false;
    wxString error;
    // The name ends in a single backslash and contains a quote. In an E'' literal either could end
    // or extend the string wrongly if left unescaped, so a successful run shows the escaping
    // holds. The player need not exist, as only the run and the text are checked.
    RecordingEdit* edit = runEdited("Tournament Player", "o'brien\\", 100, ran, error);
    ASSERT_NE(edit, nullptr);
    SCOPED_TRACE(utf8(edit->output));
    EXPECT_TRUE(ran) << "an awkward name stays inside its literal: " << utf8(error);
    EXPECT_TRUE(edit->output.Contains("(tourney_hand_summary.id_winner > 0) AND (tourney_hand_summary.id_winner <> "));
    EXPECT_TRUE(edit->output.Contains("(tourney_hand_player_statistics.id_player <> "));
    // The rewriting must take its table names from the tournament form; a leftover cash table
    // would not be in the FROM list.
    EXPECT_FALSE(edit->output.Contains("cash_hand_summary.id_winner"));
    // The generated tables end in ", player, tourney_blinds WHERE ": the conditions follow
    // the first WHERE.
    EXPECT_TRUE(edit->output.Contains("WHERE (tourney_hand_summary.id_winner > 0) AND (tourney_hand_summary.id_winner <> "));
}

// Uses no fixture, since the editor only turns one text into another and needs neither window nor
// database.
TEST(VersusPlayerSqlEdit, TheSmallestStatementOfTheGeneratorsShape)
{
    // One key column, one summed column, the active-player clause and the player join.
    const wxString sql = "SELECT (player.id_player) as \"_vspl_id_player\", (sum(if[cash_hand_player_statistics.amt_won "
                         "< 0, 1, 0])) as \"_vspl_cnt_lost\" FROM cash_hand_player_statistics, player player_real, "
                         "player WHERE (cash_hand_summary.id_winner > 0) AND (cash_hand_player_statistics.id_player = "
                         "(SELECT id_player FROM player WHERE player_name_search=E'a' AND id_site='1')) AND "
                         "(player.id_player = cash_hand_player_statistics.id_player) GROUP BY (player.id_player)";
    // The subquery is cut out of the active-player clause and wrapped in one more pair of brackets
    // wherever it is put back.
    const wxString sub = "((SELECT id_player FROM player WHERE player_name_search=E'a' AND id_site='1'))";
    const wxString sum = "(sum(if[cash_hand_player_statistics.amt_won < 0, 1, 0]))";
    // The outer select keeps the key column plain and wraps the counted one in sum(). In each half
    // the new conditions go straight after WHERE, and the statement's own "id_winner > 0" follows
    // at the end, which is why it appears twice. The second half has 0 in place of the lost sum.
    const wxString expected =
        "SELECT _vspl_id_player, sum(_vspl_cnt_lost) FROM ( \n"
        "SELECT (player.id_player) as \"_vspl_id_player\", \n" + sum + " as \"_vspl_cnt_lost\" FROM cash_hand_player_statistics, "
        "player player_real, player WHERE (cash_hand_summary.id_winner > 0) AND (cash_hand_summary.id_winner <> " +
        sub + ") AND (cash_hand_player_statistics.id_player =  " + sub +
        ") AND (player.id_player = cash_hand_summary.id_winner) AND (cash_hand_summary.id_winner > 0) GROUP BY "
        "(player.id_player)\n UNION \n"
        "SELECT (player.id_player) as \"_vspl_id_player\", \n0"
        " as \"_vspl_cnt_lost\" FROM cash_hand_player_statistics, player player_real, player WHERE "
        "(cash_hand_summary.id_winner > 0) AND (cash_hand_summary.id_winner =  " + sub +
        ") AND (cash_hand_player_statistics.id_player <> " + sub +
        ") AND (player.id_player = cash_hand_player_statistics.id_player) AND (cash_hand_summary.id_winner > 0) GROUP BY "
        "(player.id_player) \n) AS UnionTable GROUP BY UnionTable._vspl_id_player ORDER BY UnionTable._vspl_id_player";
    // The whole text is compared, so spacing and line breaks count too, including the two spaces
    // after "=".
    EXPECT_EQ(utf8(SqlEditVsPlayerSummary(Array<wxString>()).edit(sql)), utf8(expected));

    // Without the losing-players' columns and the clause: the columns stay, nothing is
    // taken out, and the conditions name no player.
    const wxString bare = "SELECT (player.id_player) as \"_vspl_id_player\" FROM cash_hand_player_statistics, player "
                          "WHERE (1=1) GROUP BY (player.id_player)";
    const wxString out = SqlEditVsPlayerSummary(Array<wxString>()).edit(bare);
    EXPECT_FALSE(out.Contains("{player}")) << utf8(out);
    // The added conditions come first and the statement's own condition is joined on behind them
    // with AND.
    EXPECT_TRUE(out.Contains(" AND (1=1) GROUP BY")) << utf8(out);
    // With no clause to take a subquery from, the player's place is filled with empty text.
    EXPECT_TRUE(out.Contains("<> )")) << "no active player to compare with: " << utf8(out);
}
