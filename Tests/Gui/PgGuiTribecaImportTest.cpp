// Tribeca files imported from "Get Hands From Disk" in the running page: the year question
// comes up once for the files of one import, its answer dates the stored hands, and a
// second import asks again.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/timer.h>

#include "Gui/Sites/SiteConfigPanels.h"
#include "Gui/Sites/Tribeca/WindowDialogTribecaYear.h"
#include "ImportPageDriver.h"
#include "PgImportPageFixture.h"
#include "Sites/Closed/TribecaHandHistory.h"

using namespace ImportPageDriver;

namespace
{
std::string line(const std::string& message)
{
    return "[Mar 5 20:34:15] : " + message + "\n";
}

std::string tribecaHand(const std::string& number)
{
    return "Lucky Table 12-" + number + " Holdem No Limit $0.25/$0.50\n" + line("Hand Start.") +
           line("Seat 1 : Ann has $10.00") + line("Seat 2 : Bob has $20.00") + line("Ann is the dealer.") +
           line("Ann posted small blind.") + line("Bob posted big blind.") + line("Dealing Hole Cards.") +
           line("Ann folded.") + line("Bob wins $0.75 from the pot") + "Total Pot($0.75) | Rake ($0)\n" +
           line("Hand is over.") + "\n";
}

class PgGuiTribecaImport : public PgGuiImportPage
{
};
}

TEST_F(PgGuiTribecaImport, GetHandsFromDiskAsksTheYearOncePerImport)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    // What the program installs at start: the question among the site pages.
    SiteConfigPanels::install();
    int dialogs = 0;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<WindowDialogTribecaYear*>(window))
                if (dialog->IsShown() && dialog->IsModal())
                {
                    ++dialogs;
                    dialog->yearBox()->SetValue("2007");
                    wxCommandEvent ok(wxEVT_BUTTON, WindowDialogTribecaYear::ID_OK);
                    dialog->btnOK(ok);
                    return;
                }
    });
    answer.Start(20);
    files = {write("tribeca-1.txt", tribecaHand("1001")), write("tribeca-2.txt", tribecaHand("1002"))};
    click(page->getDiskButton());
    ASSERT_TRUE(idleAgain());
    EXPECT_EQ(dialogs, 1) << "one question for the two files of the import";
    EXPECT_EQ(count("cash_hand_summary"), 2);
    // The workers read the two files at once: both wait for the one answer.
    EXPECT_EQ(scalar("SELECT string_agg(DISTINCT extract(year FROM date_played)::int::text, ',') FROM cash_hand_summary"),
              "2007");

    files = {write("tribeca-3.txt", tribecaHand("1003"))};
    click(page->getDiskButton());
    ASSERT_TRUE(idleAgain());
    EXPECT_EQ(dialogs, 2) << "a new import asks again";
    answer.Stop();
    TribecaHandHistory::setYearQuestion({});
    TribecaHandHistory::setStampSource({});
}
