// The "My Reports" page with its custom report over real imported hands: the proposed
// names, the defaults of new reports, the save prompts, the preview through the hidden
// temporary report, the save rules and deletion.
#include <wx/checkbox.h>
#include <wx/hyperlink.h>

#include "Gui/Controls/vnStatList.h"
#include "ReportEditorFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Adds nothing to the shared fixture; the separate class gives these tests a suite name of their
// own.
class PgGuiReportEditor : public ReportEditorFixture
{
};

// The proposal is the lowest free number in the section of the open report, not the highest plus
// one. "Cash Player" holds 1, so 2 is proposed; "Cash Hand" holds only 2, so 1 is proposed.
TEST_F(PgGuiReportEditor, NewReportNamesCountWithinTheSectionOfTheOpenReport)
{
    store("Cash Player", "New Report 1", list({"Player", "Hands"}));
    store("Cash Hand", "New Report 2", list({"Hand #"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    // "New Report 1" is stored already, yet it is proposed: with nothing open there is no section
    // to compare names with.
    EXPECT_EQ(page->proposeName(), "New Report 1") << "with no report open every name is free";
    // The answers must be set before newReport(), which runs the wizard and returns only when it
    // is done.
    wizardAnswers(0, 0, true);
    page->newReport();
    EXPECT_EQ(proposed, "New Report 1") << "the wizard gets the proposal";
    EXPECT_EQ(dialogs, std::vector<std::string>{"Report Wizard"});

    page->loadReport("Cash Player", "New Report 1", true);
    EXPECT_EQ(page->getEditedSection(), "Cash Player");
    EXPECT_EQ(page->proposeName(), "New Report 2") << "the hand report's name does not count";
    page->loadReport("Cash Hand", "New Report 2", true);
    EXPECT_EQ(page->proposeName(), "New Report 1");
}

// One page and one settings object serve all the choices in turn, so each new report also shows
// that the order, overrides and filter of the one before were replaced.
TEST_F(PgGuiReportEditor, NewReportsTakeTheDefaultsOfTheWizardsChoice)
{
    auto* page = makeEditor("Tournament");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    rptCustomReport* report = page->getCustomReport();

    // A tournament hand report without the common statistics.
    wizardAnswers(2, 0, false, "Hands Only");
    // The answers are the kind of report, the grouping, whether to add the common statistics, and
    // the name. Kind 2 gives a hand report, and without the common statistics only "Hand #" is
    // left.
    page->newReport();
    EXPECT_EQ(page->getEditedSection(), "Tournament Hand");
    EXPECT_EQ(settings->reportSection, "Tournament Hand");
    EXPECT_EQ(strings(settings->getStats()), std::vector<std::string>{"Hand #"});
    // Asserted rather than expected because the first element is read next.
    ASSERT_EQ(settings->orderBy.getCount(), 1);
    EXPECT_EQ(settings->orderBy[0].m_stat, "Hand #");
    EXPECT_EQ(settings->orderBy[0].m_direction, "desc");
    ASSERT_EQ(settings->overrides.getCount(), 1);
    EXPECT_EQ(settings->overrides[0].m_type, "orderby");
    // The report is ordered by "Hand #", but the override replaces the sort itself with the date
    // played, newest first.
    EXPECT_EQ(settings->overrides[0].m_value, "date_played=desc");
    EXPECT_TRUE(settings->activePlayer);
    EXPECT_EQ(settings->getNameBox()->GetValue(), "Hands Only");
    EXPECT_FALSE(settings->changedFlag) << "a new report leaves the flag as it was";
    EXPECT_TRUE(report->getHands()->IsShown());
    EXPECT_FALSE(report->getGrid()->IsShown());
    fill(report->getHands());
    // The query may be null, and the empty string then makes this a failed comparison instead of a
    // crash. The list must load the temporary report, not one called "Hands Only".
    EXPECT_EQ(report->getHands()->getQuery() ? utf8(report->getHands()->getQuery()->getReport()) : std::string(),
              utf8(report->getTempName()));

    // "All Players" turns the active-player filter off; a player report keeps it.
    wizardAnswers(1, 3, true);
    page->newReport();
    EXPECT_EQ(page->getEditedSection(), "Tournament Player");
    // The kind is 1 here, for all players. The grouping answer 3 has no effect, and the first
    // statistic stays "Player".
    EXPECT_FALSE(settings->activePlayer);
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "Chips Won", "Hands"}))
        << "the grouping does not count for all players";
    // The sort override of the hand report before must not carry over to a player report.
    EXPECT_TRUE(settings->overrides.isEmpty());
    wizardAnswers(0, 1, true);
    page->newReport();
    EXPECT_TRUE(settings->activePlayer);
    // Tournaments group by "Blinds" and count "Chips Won", where cash reports have "Stake" and "My
    // Currency Won".
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Blinds", "Chips Won", "Hands"}));
    EXPECT_EQ(settings->orderBy[0].m_direction, "asc");
    EXPECT_TRUE(report->getGrid()->IsShown()) << "back from the hand list to the grid";
    EXPECT_FALSE(report->getHands()->IsShown());

    // The defaults table, row by row.
    const struct
    {
        // The columns are the kind, the grouping, cash or tournament, common statistics or not,
        // and then the expected statistics and sort direction. An unknown grouping gives no
        // statistics at all, even with the common ones requested, and "Session" has a list of its
        // own for tournaments.
        const char* type;
        const char* group;
        bool cash;
        bool common;
        std::vector<std::string> stats;
        const char* direction;
    } rows[] = {
        {"Player", "Stake", true, true, {"Stake", "My Currency Won", "Hands"}, "desc"},
        {"Player", "Session", true, false, {"Session Start"}, "desc"},
        {"Player", "Session", false, true,
         {"Tournament #", "Tournament Start", "Tournament End", "Tournament Desc", "Tournament Type", "Game Type",
          "Net Won"},
         "desc"},
        {"Player", "Date", true, false, {"Date Played"}, "desc"},
        {"Player", "Flop 2Bet Size", true, true, {"Flop 2Bet Size", "My Currency Won", "Hands"}, "asc"},
        {"Player", "Facing Action Preflop", false, false, {"Preflop Action Facing Player"}, "asc"},
        {"Player", "No Such Grouping", true, true, {}, "asc"},
        {"Hand", "", true, true,
         {"Hand #", "Marked", "Site Icon", "Date", "Stake", "My Currency Won", "Final Hand", "Hole Cards",
          "Preflop Action", "Flop Cards", "Flop Action", "Turn Card", "Turn Action", "River Card", "River Action",
          "Winner", "Winning Hand", "Game Currency Pot Size", "Game Currency Rake"},
         "desc"},
    };
    for (const auto& row : rows)
    {
        // Names the row in a failure message, since the expectations below are the same lines for
        // each row.
        SCOPED_TRACE(std::string(row.type) + "/" + row.group);
        // Both results are output parameters. Fresh variables for each row keep one row's result
        // from passing for the next.
        Array<wxString> stats;
        wxString direction;
        wpReportEditor::defaultStats(row.type, row.group, row.cash, row.common, stats, direction);
        EXPECT_EQ(strings(stats), row.stats);
        EXPECT_EQ(utf8(direction), row.direction);
    }
}

// Covers two ways of having nothing to show: no definition yet, and a definition whose last
// statistic was taken away after rows had been displayed.
TEST_F(PgGuiReportEditor, AReportWithoutStatisticsClearsThePreviewAndLoadsNothing)
{
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    rptCustomReport* report = page->getCustomReport();
    // Before any definition the page's first load finds no query.
    fill(report->getGrid());
    EXPECT_EQ(utf8(report->getGrid()->getEmptyText()), rptCustomReport::kChooseText);

    wizardAnswers(0, 0, true);
    page->newReport();
    fill(report->getGrid());
    // The grid must hold rows at this point, or finding none after the clearing would prove
    // nothing.
    EXPECT_GT(report->getGrid()->grid->getRowCount(), 0) << utf8(report->getGrid()->getEmptyText());
    // Replaces the statistics behind the page's back, so reportChanged() has to follow for the
    // preview to take notice.
    page->getSettings()->setStats(Array<wxString>());
    page->reportChanged();
    fill(report->getGrid());
    EXPECT_EQ(report->getGrid()->grid->getRowCount(), 0);
    EXPECT_EQ(report->getHands()->grid->getRowCount(), 0);
}

// The preview is a real report in the statistics manager, reachable by its exact name but left out
// wherever reports are listed. The test checks both sides of that, then compares the preview's
// rows with the database.
TEST_F(PgGuiReportEditor, ThePreviewIsAHiddenTemporaryReportOfItsOwnPerPage)
{
    auto* cash = makeEditor("Cash");
    auto* tourney = makeEditor("Tournament");
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(tourney, nullptr);
    // The pages share one manager, so with a common name one page's preview would overwrite the
    // other's.
    EXPECT_NE(cash->getCustomReport()->getTempName(), tourney->getCustomReport()->getTempName());
    EXPECT_TRUE(cash->getCustomReport()->getTempName().StartsWith("_wpre_tempReport_"));
    // The prefix takes 17 characters, which leaves 8 for the part that tells the pages apart.
    EXPECT_EQ(cash->getCustomReport()->getTempName().length(), 25u);

    bar->selectPage(cash);
    GuiFixture::pumpEvents(100);
    wizardAnswers(0, 1, true);
    cash->newReport();
    rptCustomReport* report = cash->getCustomReport();
    const StatManager::st_report* temp = StatManager::inst()->getReport("Cash Player", report->getTempName());
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->m_temporary);
    EXPECT_EQ(strings(temp->m_stats), (std::vector<std::string>{"Stake", "My Currency Won", "Hands"}));
    EXPECT_EQ(utf8(report->getTempQueryName()), "Cash Player/" + utf8(report->getTempName()));
    for (cbiReportNew* reports : {cash->getReportList(), tourney->getReportList()})
        for (const std::string& entry : entries(reports))
            EXPECT_EQ(entry.find("_wpre_"), std::string::npos) << entry;
    // The exact lookup above found the report in this same section, so its absence here means that
    // the listing filters it out.
    for (const wxString& name : StatManager::inst()->getReports("Cash Player"))
        EXPECT_FALSE(name.StartsWith("_wpre_")) << utf8(name);

    // The preview's rows are those of the database: one per stake, the hands adding up.
    fill(report->getGrid());
    vnReportCtrl& cells = *report->getGrid()->grid;
    ASSERT_GT(cells.getRowCount(), 0) << utf8(report->getGrid()->getEmptyText());
    // The column is found by its header, so the check does not depend on the order of the
    // statistics.
    const int hands = cells.findHeader("Hands");
    ASSERT_GE(hands, 0);
    int sum = 0;
    for (int row = 0; row < cells.getRowCount(); ++row)
        sum += wxAtoi(wxReplace(cells.getDataIndex(row, hands), ",", ""));
    // Grouping by stake must put each hand in exactly one row. A hand lost or counted twice would
    // make the sum differ from the player's total.
    EXPECT_EQ(sum, handsAndVpip(hero).first);

    // A switch to a hand report shows the hand list in place of the grid.
    wizardAnswers(2, 0, true);
    cash->newReport();
    fill(report->getHands());
    EXPECT_TRUE(report->getHands()->IsShown());
    EXPECT_FALSE(report->getGrid()->IsShown());
    // Hiding the grid is not enough; its old rows must go too, so that they cannot reappear with
    // the next player report.
    EXPECT_EQ(report->getGrid()->grid->getRowCount(), 0) << "the grid was cleared";
    EXPECT_GT(report->getHands()->grid->getRowCount(), 0) << utf8(report->getHands()->getEmptyText());
}

// Goes through Cancel, No and Yes on one page. The edit made at the start stays pending through
// the first two prompts and is dropped by the third, so the steps depend on their order.
TEST_F(PgGuiReportEditor, PendingChangesAreAskedAboutBeforeAnotherReportOpens)
{
    store("Cash Player", "Alpha", list({"Player", "Hands"}));
    store("Cash Player", "Beta", list({"Player", "VPIP"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    cbiReportNew* reports = page->getReportList();
    page->loadReport("Cash Player", "Alpha", false);
    EXPECT_TRUE(asked.empty()) << "nothing was changed";
    settings->availStatSelected(settings->getStatList(), "Cash Player", "VPIP");
    EXPECT_TRUE(settings->changedFlag);

    // Cancel keeps the open report and puts it back as the list's selection.
    answers = {wxCANCEL};
    // The last argument makes the list choose "Beta", which leads to loading it and so to the
    // prompt.
    reports->reloadList("Cash Player", "Beta", true);
    EXPECT_EQ(captions(), "Save Changes?;");
    EXPECT_EQ(asked[0].message, "You have changed this report.\n\nWould you like to save your changes?");
    EXPECT_EQ(page->getEditedName(), "Alpha");
    // The list had already moved on to "Beta", so after Cancel it has to be set back to match the
    // report still open.
    EXPECT_EQ(selected(reports), "Alpha (Player)");
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "Hands", "VPIP"}));

    // The open report itself: asked, then nothing more whatever the answer.
    asked.clear();
    answers = {wxNO};
    page->loadReport("Cash Player", "Alpha", false);
    EXPECT_EQ(captions(), "Save Changes?;");
    // Even after No the edits stay, because the report asked for is already open and is not read
    // again from the store.
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "Hands", "VPIP"}));

    // No drops the changes.
    asked.clear();
    answers = {wxNO};
    reports->reloadList("Cash Player", "Beta", true);
    EXPECT_EQ(page->getEditedName(), "Beta");
    EXPECT_FALSE(settings->changedFlag);
    // The stored "Alpha" still has its two statistics, so the discarded "VPIP" was never written.
    EXPECT_EQ(strings(StatManager::inst()->getReportStats("Cash Player", "Alpha", true, false)),
              (std::vector<std::string>{"Player", "Hands"}));

    // Yes stores them first.
    settings->availStatSelected(settings->getStatList(), "Cash Player", "Hands");
    asked.clear();
    answers = {wxYES};
    page->loadReport("Cash Player", "Alpha", false);
    EXPECT_EQ(captions(), "Save Changes?;");
    // The edit belongs to "Beta" and must be stored there before "Alpha" replaces it in the
    // editor.
    EXPECT_EQ(strings(StatManager::inst()->getReportStats("Cash Player", "Beta", true, false)),
              (std::vector<std::string>{"Player", "VPIP", "Hands"}));
    EXPECT_EQ(page->getEditedName(), "Alpha");

    // Cancelling the wizard after No keeps the edits and the flag.
    settings->availStatSelected(settings->getStatList(), "Cash Player", "VPIP");
    answers = {wxNO};
    // The prompt comes first and takes the No; the wizard then ends with Cancel.
    wizardAnswers(0, 0, true, wxString(), wxID_CANCEL);
    page->newReport();
    // No does not clear the flag by itself. The edits are given up only when another report takes
    // their place, and a cancelled wizard brings none.
    EXPECT_TRUE(settings->changedFlag);
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "Hands", "VPIP"}));
    wxString message;
    wxString caption;
    answers = {wxCANCEL};
    EXPECT_FALSE(page->canClose(message, caption)) << "a cancelled prompt keeps the window";
    // The page has already asked its own question, so it hands back no further text for the window
    // to show.
    EXPECT_TRUE(message.empty());
}

// Each save goes through the same page with "Mine" open until the last one renames it. After a
// refusal the test checks that the target, the open report and the pending edit are as they were.
TEST_F(PgGuiReportEditor, SavingFollowsTheRulesOnNameClashesAndProtectedReports)
{
    store("Cash Player", "Existing", list({"Player", "Hands"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    StatManager* stats = StatManager::inst();
    const wxString definitions = Options::getUserDataDirectory();

    // A new report under a free name is stored without a question and opened again.
    wizardAnswers(0, 1, true, "Mine");
    page->newReport();
    page->saveReport("Cash Player", "Mine", false);
    EXPECT_TRUE(asked.empty()) << captions();
    EXPECT_TRUE(stats->containsReport("Cash Player", "Mine"));
    EXPECT_FALSE(stats->getReportProtected("Cash Player", "Mine"));
    EXPECT_EQ(page->getEditedName(), "Mine");
    EXPECT_EQ(selected(page->getReportList()), "Mine (Player)");
    EXPECT_FALSE(settings->changedFlag);

    // A name starting with "*" is refused.
    settings->availStatSelected(settings->getStatList(), "Cash Player", "VPIP");
    page->saveReport("Cash Player", "*Star", false);
    EXPECT_EQ(captions(), "Invalid Report Name;");
    EXPECT_EQ(asked[0].message,
              "The name of your report cannot start with this character.\n\nPlease rename your report and try again.");
    EXPECT_FALSE(stats->containsReport("Cash Player", "*Star"));
    // A refused save must leave the flag set, or the user could close the page and lose the edit
    // without being asked.
    EXPECT_TRUE(settings->changedFlag);

    // Another report's name is asked about; No refuses.
    asked.clear();
    answers = {wxNO};
    page->saveReport("Cash Player", "Existing", false);
    EXPECT_EQ(captions(), "Overwrite Existing Report?;");
    EXPECT_EQ(strings(stats->getReportStats("Cash Player", "Existing", true, false)),
              (std::vector<std::string>{"Player", "Hands"}));
    EXPECT_TRUE(settings->changedFlag);
    // Saving under another name removes the old one, so a refusal has to come before that removal.
    EXPECT_TRUE(stats->containsReport("Cash Player", "Mine"));

    // A protected report's name is refused without a question to answer.
    const wxString builtIn = "Results-By-Stake-Advanced";
    // A precondition: were this report not protected, the save below would test the overwrite
    // question instead.
    ASSERT_TRUE(stats->getReportProtected("Cash Player", builtIn));
    const std::vector<std::string> before = strings(stats->getReportStats("Cash Player", builtIn, false, false));
    asked.clear();
    page->saveReport("Cash Player", builtIn, false);
    // Exactly one message, and no overwrite question before it: a protected report cannot be
    // replaced whatever the user would answer.
    EXPECT_EQ(captions(), "Rename Report;");
    EXPECT_EQ(asked[0].message, "An internal report with this name already exists.\n\nPlease choose a different name.");
    EXPECT_EQ(strings(stats->getReportStats("Cash Player", builtIn, false, false)), before);

    // Its own name asks nothing; a new free name moves the report.
    asked.clear();
    // The name exists, but it is the open report's own, so this is a plain update and not a clash.
    page->saveReport("Cash Player", "Mine", false);
    EXPECT_TRUE(asked.empty()) << captions();
    page->saveReport("Cash Player", "Renamed", false);
    EXPECT_TRUE(asked.empty()) << captions();
    // Renaming stores the report under the new name and removes the old one; without the second
    // step both would show in the list below.
    EXPECT_FALSE(stats->containsReport("Cash Player", "Mine"));
    EXPECT_TRUE(stats->containsReport("Cash Player", "Renamed"));
    EXPECT_EQ(page->getEditedName(), "Renamed");
    EXPECT_EQ(entries(page->getReportList()), (std::vector<std::string>{"Existing (Player)", "Renamed (Player)"}));

    // The definition files hold the stored reports: a fresh read finds them.
    stats->loadStats();
    EXPECT_TRUE(stats->containsReport("Cash Player", "Renamed"));
    EXPECT_FALSE(stats->containsReport("Cash Player", "Mine"));
    EXPECT_TRUE(wxFileName::DirExists(definitions));
}

// Runs the deletion twice, first refused and then confirmed. After the confirmed one the page must
// look as it did before a report was opened, with the name box disabled as at the start.
TEST_F(PgGuiReportEditor, DeletingAsksAndLeavesNoReportOpen)
{
    store("Cash Player", "Doomed", list({"Player", "Hands"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    EXPECT_FALSE(settings->getNameBox()->IsEnabled()) << "nothing is open yet";
    page->getReportList()->reloadList("Cash Player", "Doomed", true);
    EXPECT_EQ(page->getEditedName(), "Doomed");
    EXPECT_TRUE(settings->getNameBox()->IsEnabled());

    answers = {wxNO};
    page->removeReport("Cash Player", "Doomed");
    EXPECT_EQ(captions(), "Delete Report?;");
    // The text names the report, so the user can see which one is about to go.
    EXPECT_EQ(asked[0].message, "Delete Doomed\n\nOnce deleted, a report cannot be recovered.\n\nAre you certain you "
                                "want to delete this report?");
    EXPECT_TRUE(StatManager::inst()->containsReport("Cash Player", "Doomed"));

    answers = {wxYES};
    page->removeReport("Cash Player", "Doomed");
    EXPECT_FALSE(StatManager::inst()->containsReport("Cash Player", "Doomed"));
    EXPECT_EQ(page->getEditedSection(), "");
    EXPECT_FALSE(settings->getNameBox()->IsEnabled());
    EXPECT_EQ(settings->getNameBox()->GetValue(), "");
    EXPECT_TRUE(settings->getStats().isEmpty());
    // A flag left set would bring up the save prompt for a report that no longer exists.
    EXPECT_FALSE(settings->changedFlag);
    EXPECT_EQ(page->getReportList()->getCombo()->GetSelection(), -1);
    // The deleted report was the only one of the user's own, so the list ends up empty and not
    // merely without a selection.
    EXPECT_TRUE(entries(page->getReportList()).empty());
}
} // namespace
