// The shipped summary definitions against the filters their reports build: on a database
// of imported corpus hands (one cash file, one tournament file), the filter of each
// summary's first row returns exactly the hands that row counts.
#include <set>

#include "../Reports/ReportsFixture.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/rptSummaryDetails.h"
#include "Gui/Reports/rptSummaryFilters.h"
#include "Gui/Reports/vnQueryReport.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
const char* const kTourneyFile = "/fpdb/tour/Stars/Flop/NLHE-USD-MTT-5r-200710.txt";

// Adds one tournament file to the hands the base fixture imports, so that the tournament summaries
// have rows as well as the cash ones.
class PgGuiSummaryDefinitions : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp() only returns from that call, so it has
        // to be checked here before anything is imported.
        if (IsSkipped() || HasFatalFailure())
            return;
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + kTourneyFile);
        ASSERT_GT(tally.stored, 5);
        // The player with the most statistics rows gives the summaries the most hands to group.
        // The name breaks a tie, so repeated runs pick the same player.
        tourneyHero = wxString::FromUTF8(scalar(
            "SELECT p.player_name FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
            "GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1"));
    }

    // A null filter loads the report unfiltered. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value; after a failed load the caller still gets the
    // report.
    vnQueryReport* loaded(const wxString& definition, Filter* filter)
    {
        auto* report = place(new vnQueryReport(frame, wxID_ANY, "Definitions"));
        report->driveTicks(true);
        wxString error;
        EXPECT_TRUE(report->setQuery(definition, error, false)) << utf8(definition) << ": " << utf8(error);
        Filter none;
        EXPECT_TRUE(report->load(Array<wxString>(), filter ? *filter : none, error, true, false))
            << utf8(definition) << ": " << utf8(error);
        return report;
    }

    // Reads a count as the grid shows it: "1,234" gives 1234. Text that is not a whole number
    // gives -1, which the caller's check for a positive count then reports.
    static int number(const wxString& text)
    {
        wxString digits = vnReportCtrl::removeFmt(text);
        digits.Replace(",", "");
        long value = -1;
        return digits.ToLong(&value) ? static_cast<int>(value) : -1;
    }

    // The player's hands that the filter keeps, counted by SQL over the hand tables, the
    // filter's columns read as the hand list's section defines them.
    int handsOf(const SummaryFilters::Spec& spec, const wxString& text, const wxString& player)
    {
        // The part before the slash names the section whose columns the filter uses: "Cash
        // Hand/Hands-Expected-Value" gives "Cash Hand".
        const wxString section = wxString(spec.handsReport).BeforeFirst('/');
        // Mid(1) drops the "@" that starts a filter entry; the rest is the condition to expand
        // into SQL.
        const wxString condition = StatManager::inst()->expandColumnExpr(section, text.Mid(1), false, true);
        const bool cash = wxString(spec.section) == "Cash";
        const wxString hands = cash ? "cash_hand_summary" : "tourney_hand_summary";
        const wxString stats = cash ? "cash_hand_player_statistics" : "tourney_hand_player_statistics";
        // DISTINCT counts a hand once even if the joins return it in several rows.
        wxString sql = "SELECT count(DISTINCT " + stats + ".id_hand) FROM " + hands + ", " + stats + ", player";
        // The buy-in summary's filter names tourney_summary columns, so tournament queries need
        // that table, tied to the hands by id_tourney below.
        if (!cash)
            sql += ", tourney_summary";
        sql += " WHERE " + hands + ".id_hand = " + stats + ".id_hand AND player.id_player = " + stats +
               ".id_player AND player.player_name = '" + wxReplace(player, "'", "''") + "'";
        if (!cash)
            sql += " AND tourney_summary.id_tourney = " + stats + ".id_tourney";
        // The parentheses hold the condition together. A filter such as "(a) OR (b)" would
        // otherwise let its second half escape the joins and the player condition, because AND
        // binds tighter than OR.
        sql += " AND (" + condition + ")";
        wxString error;
        SmartPointer<Connection> connection =
            manager().getConnectionWait("Main", error, "PgGuiSummaryDefinitions", true);
        EXPECT_TRUE(connection) << utf8(error);
        if (!connection)
            return -1;
        // The connection serves only to adapt the SQL text; the count itself is run by scalar().
        sql = connection->fix(sql);
        connection.release();
        return std::atoi(scalar(utf8(sql)).c_str());
    }

    wxString tourneyHero;
};
} // namespace

TEST_F(PgGuiSummaryDefinitions, FirstRowFilterReturnsTheHandsTheRowCounts)
{
    const Array<const SummaryFilters::Spec*> all = SummaryReports::allSpecs();
    std::set<std::string> seen;
    int compared = 0;
    for (int i = 0; i < all.getCount(); ++i)
    {
        const SummaryFilters::Spec& spec = *all[i];
        // Specs that share a summary definition are compared once, through the first of them in
        // the list.
        if (!seen.insert(spec.summaryReport).second)
            continue;
        SCOPED_TRACE(spec.summaryReport);
        const bool cash = wxString(spec.section) == "Cash";
        // The player is set before the report loads, and the same name goes to handsOf(), so that
        // both counts are about one player.
        Player::inst()->setActivePlayer(cash ? hero : tourneyHero, PokerStarsHandHistory::SITE_ID);
        vnQueryReport* summary = loaded(spec.summaryReport, nullptr);
        const int handsColumn = summary->grid->findHeader("Hands");
        if (handsColumn < 0)
        {
            // A non-fatal failure lets the loop go on to the remaining summaries.
            ADD_FAILURE() << "no Hands column";
            continue;
        }
        if (summary->grid->getRowCount() == 0)
        {
            // The Omaha summaries have no row in files of hold'em hands.
            EXPECT_NE(wxString(spec.summaryReport).Find("Omaha"), wxNOT_FOUND) << "no rows";
            summary->Destroy();
            continue;
        }
        summary->grid->allowMultiHighlight(true);
        summary->grid->setActiveRow(0);
        GuiFixture::pumpEvents(5);
        GridSummaryRows rows(summary->grid);
        EXPECT_EQ(rows.activeRows().getCount(), 1);
        const wxString text = SummaryFilters::forRows(spec, rows, false);
        EXPECT_FALSE(text.empty());
        // The expected count is the number the user sees in the row, not a second query.
        const int expected = number(summary->grid->getDataIndex(0, handsColumn));
        EXPECT_GT(expected, 0) << utf8(summary->grid->getDataIndex(0, handsColumn));

        EXPECT_EQ(handsOf(spec, text, cash ? hero : tourneyHero), expected) << utf8(text);
        ++compared;
        summary->Destroy();
        GuiFixture::pumpEvents(5);
    }
    // A lower bound on the summaries really compared, so that the test cannot pass by finding them
    // empty and skipping them.
    EXPECT_GE(compared, 25);
}
