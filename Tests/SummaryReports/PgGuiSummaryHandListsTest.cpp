// Every summary as the user opens it, over one imported cash file and one tournament file:
// the first row selected, the hand list below it holds exactly the hands that row counts
// (at most the 100 it shows), so no summary's filter can drop out of its hand list unseen.
#include "../Reports/ReportsFixture.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/rptSummaryDetails.h"
#include "Gui/Reports/rptSummaryFilters.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Core/Settings/GuiOptions.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
const char* const kTourneyFile = "/fpdb/tour/Stars/Flop/NLHE-USD-MTT-5r-200710.txt";

class PgGuiSummaryHandLists : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + kTourneyFile);
        ASSERT_GT(tally.stored, 5);
        tourneyHero = wxString::FromUTF8(scalar(
            "SELECT p.player_name FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
            "GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1"));
    }

    static bool loaded(vnQueryCtrlBase* control)
    {
        return GuiFixture::pumpUntil([control] { return control->isLoaded() && !control->isLoadPending(); }, 20000);
    }

    static int number(const wxString& text)
    {
        wxString digits = vnReportCtrl::removeFmt(text);
        digits.Replace(",", "");
        long value = -1;
        return digits.ToLong(&value) ? static_cast<int>(value) : -1;
    }

    wxString tourneyHero;
};
} // namespace

// With "Max Hands" the hand list holds every hand of the row, so a filter that dropped out
// shows even where the row has more than the default 100 hands; with the default, the cash
// lists hold min(hands, 100).
TEST_F(PgGuiSummaryHandLists, EachSummarysFirstRowListsExactlyItsHands)
{
    const Array<const SummaryFilters::Spec*> all = SummaryReports::allSpecs();
    int compared = 0;
    for (const int count : {-1, 100})
    {
        GuiOptions::setInteger("QueryReportHands", "ShowHandsCount", count);
        for (int i = 0; i < all.getCount(); ++i)
        {
            const SummaryFilters::Spec& spec = *all[i];
            SCOPED_TRACE(std::string(spec.section) + " " + spec.summaryReport + " count " + std::to_string(count));
            const bool cash = wxString(spec.section) == "Cash";
            // The hand limit gives way to filters on tables other than the hand statistics
            // (the tournament's id, buy-in and description), so the tournament lists are
            // held to the limit by the hand list tests, not here.
            if (count > 0 && !cash)
                continue;
            Player::inst()->setActivePlayer(cash ? hero : tourneyHero, PokerStarsHandHistory::SITE_ID);
            rptTableSummary* report = wxString(spec.handsReport) == "Cash Hand/Hands-Expected-Value"
                                          ? new rptCashResultsEVBase(frame, spec)
                                          : new rptTableSummary(frame, spec);
            report->createReports();
            place(report);
            vnQueryReport* summary = report->summaryReports[0];
            ASSERT_TRUE(loaded(summary));
            const int handsColumn = summary->grid->findHeader("Hands");
            if (handsColumn < 0 || summary->grid->getRowCount() == 0)
            {
                // Files of hold'em hands give the Omaha summaries no row.
                EXPECT_NE(wxString(spec.summaryReport).Find("Omaha"), wxNOT_FOUND)
                    << "no rows or no Hands column: " << handsColumn;
            }
            else
            {
                summary->grid->setActiveRow(0, true, false, true);
                GuiFixture::pumpEvents(20);
                ASSERT_GE(report->getDetailLoads(), 1);
                ASSERT_TRUE(loaded(report->handList()));
                const int hands = number(summary->grid->getDataIndex(0, handsColumn));
                ASSERT_GT(hands, 0);
                EXPECT_EQ(report->handList()->grid->getRowCount(), count < 0 ? hands : std::min(hands, count))
                    << utf8(report->handList()->getFilter().getFilterNames());
                ++compared;
            }
            frame->GetSizer()->Detach(report);
            report->Destroy();
            GuiFixture::pumpEvents(5);
        }
    }
    GuiOptions::setInteger("QueryReportHands", "ShowHandsCount", 100);
    EXPECT_GE(compared, 40);
}
