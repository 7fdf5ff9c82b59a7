// The detection progress dialog over tournaments stored by the real PokerStars import:
// its title, one tournament per driven tick with its result line and counts, the unknown
// and failing tournaments, the cancel question answered No and Yes, a second run adding
// to the counts, and a list with no highlighted rows.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/Exception.h"
#include "Gui/Import/vnTourneyDetectOptions.h"
#include "Gui/Tournaments/TourneyDescriptionCleanup.h"
#include "Gui/Tournaments/wdTourneyDetectProgress.h"
#include "PlayersGuiKit.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

using namespace PlayersGuiKit;

namespace
{

// Drives the tournament auto-detection dialog by calling its button and timer handlers directly,
// so that the state after a single tick can be checked without waiting for a timer. The fixture
// imports the two files below and builds a list with one row per stored tournament. Rows have to
// be highlighted before the dialog is created, since it collects them on construction. "Detect"
// then starts a run, a tick handles one row, and one more tick after the last row returns the
// dialog to idle. The final test uses the same imported data to check the removal of unused
// tournament descriptions.
const char* const kTourneyFiles[] = {
    "/fpdb/tour/Stars/Flop/NLHE-USD-HUSNG-20-201003.Hero.Wins.txt",
    "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt",
};

// Leaves a list of two rows with none highlighted. The cleanup fixture further down derives from
// it to reuse the imported tournaments.
class PgGuiTourneyDetectProgress : public PlayersFixture
{
protected:
    void SetUp() override
    {
        PlayersFixture::SetUp();
        // A skip or failed assertion in the base SetUp ends that function alone, and without this
        // check the import would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "no corpus";
        CurrencyManager::m_inst.init();
        for (const char* file : kTourneyFiles)
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            ASSERT_GT(tally.stored, 0) << file;
        }
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "DetectProgress", true);
        ASSERT_TRUE(connection) << utf8(error);
        // Loaded after the import, so that the lookups include the rows the import has just
        // written.
        LookupManager::sm_inst.load(connection);
        connection.release();

        grid = new vnReportCtrl(frame, "tournaments");
        grid->allowRowHighlight(true);
        grid->allowMultiHighlight(true);
        // The order matters, because cells are addressed by position: 0 is "Id", 4 is "Site" and 5
        // is "Tourney".
        for (const char* name : {"Id", "Date", "Type", "Buy-In", "Site", "Tourney"})
            grid->addColumn(name, wxString(), 60, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_LEFT, false);
        frame->GetSizer()->Add(grid, 1, wxEXPAND);
        const std::string listed = rows("SELECT id_tourney, tourney_no FROM tourney_summary ORDER BY id_tourney");
        // The helper joins rows with "|" and cells with ",": "7,123|8,456" gives the rows "7,123"
        // and "8,456", and then id 7 with number 123.
        for (const wxString& entry : wxSplit(wxString::FromUTF8(listed), '|'))
        {
            const wxArrayString cells = wxSplit(entry, ',');
            ASSERT_EQ(cells.size(), 2u);
            addRow(cells[0], cells[1]);
        }
        ASSERT_EQ(grid->getRowCount(), 2);
        siteName = LookupManager::sm_inst.getSiteName(PokerStarsHandHistory::SITE_ID);
        // The site name is looked up after these rows were added, so addRow wrote an empty one for
        // them and it is filled in now. Rows a test adds later get it at once.
        for (int r = 0; r < grid->getRowCount(); ++r)
            grid->setDataIndex(r, 4, siteName, siteName);
        frame->Layout();
    }

    // A row of the list: the tournament id and number, labelled "#number".
    void addRow(const wxString& id, const wxString& number)
    {
        // The count before the insertion is the index of the new row: with two rows present the
        // index is 2, and addRow is given 3.
        const int row = grid->getRowCount();
        grid->addRow(row + 1);
        grid->setDataIndex(row, 0, id, id);
        grid->setDataIndex(row, 4, siteName, siteName);
        // The first text is the one shown, and the dialog's log uses it as the label; the second
        // is the bare number.
        grid->setDataIndex(row, 5, "#" + number, number);
    }

    void highlightAll()
    {
        // The last argument is false for row 0 and true for the others, so the first call starts a
        // new selection and the later ones add to it.
        for (int r = 0; r < grid->getRowCount(); ++r)
            grid->setActiveRow(r, false, r > 0);
    }

    // Ticks the dialog as its timer would until the run is through.
    static void runThrough(wdTourneyDetectProgress& dialog, int limit = 20)
    {
        // The timer is never started; it exists because a wxTimerEvent has to refer to one.
        wxTimer source;
        wxTimerEvent tick(source);
        // The limit keeps a dialog that fails to become idle from hanging the test. Three rows
        // need four ticks, well below 20.
        for (int i = 0; i < limit && dialog.state != wdTourneyDetectProgress::STATE_IDLE; ++i)
            dialog.tmrRefresh(tick);
    }

    static void press(wdTourneyDetectProgress& dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        // Calling the handler directly works even when the button is disabled, which is how a test
        // can press "Detect" during a run. An id other than ID_DETECT goes to the cancel handler.
        if (id == wdTourneyDetectProgress::ID_DETECT)
            dialog.btnAction(event);
        else
            dialog.btnCancel(event);
    }

    static std::vector<std::string> logLines(wdTourneyDetectProgress& dialog)
    {
        std::vector<std::string> lines;
        // Empty pieces, such as the one after a final line break, are dropped so that the number
        // of lines can be compared.
        for (const wxString& line : wxSplit(dialog.txtLog->GetValue(), '\n'))
            if (!line.empty())
                lines.push_back(utf8(line));
        return lines;
    }

    vnReportCtrl* grid = nullptr;
    wxString siteName;
};
} // namespace

TEST_F(PgGuiTourneyDetectProgress, DetectsOneTournamentPerTickAndCountsTheUnknownOnes)
{
    // No stored tournament has this id, so the row must end among the unknown ones. It is added
    // last, which makes its log line the last one too.
    addRow("999999", "77777777");
    highlightAll();
    Options::setBoolean("TournamentDetect", "NetAdjAllPlayers", false);

    wdTourneyDetectProgress dialog(frame, grid);
    EXPECT_TRUE(dialog.GetTitle().StartsWith("Auto-Detecting Tournaments  (v")) << utf8(dialog.GetTitle());
    EXPECT_EQ(dialog.lblStatus->GetLabel(), "Press 'Detect' when ready.");
    EXPECT_EQ(dialog.rows.getCount(), 3);
    EXPECT_EQ(dialog.gauge->GetRange(), 3);

    press(dialog, wdTourneyDetectProgress::ID_DETECT);
    EXPECT_EQ(dialog.state, wdTourneyDetectProgress::STATE_RUNNING);
    EXPECT_FALSE(dialog.cmdDetect->IsEnabled());
    // The options panel was stored when the run started.
    EXPECT_EQ(Options::getString("TournamentDetect", "DefaultMinsPerRound", "<none>"), "10");
    // "Detect" while running does nothing.
    press(dialog, wdTourneyDetectProgress::ID_DETECT);
    EXPECT_EQ(dialog.position, 0);

    wxTimer source;
    wxTimerEvent tick(source);
    dialog.tmrRefresh(tick);
    EXPECT_EQ(dialog.position, 1);
    EXPECT_EQ(dialog.gauge->GetValue(), 1);
    EXPECT_EQ(dialog.lblStatus->GetLabel(), "Detecting");
    ASSERT_EQ(logLines(dialog).size(), 1u);

    // These two ticks handle the second and third rows. The third already sets "Completed", but it
    // takes a fourth, with no row left, to return to idle and enable "Detect".
    dialog.tmrRefresh(tick);
    dialog.tmrRefresh(tick);
    EXPECT_EQ(dialog.lblStatus->GetLabel(), "Completed");
    EXPECT_EQ(dialog.cmdCancel->GetLabel(), "&Cancel") << "renamed only by the tick after the last";
    dialog.tmrRefresh(tick);
    EXPECT_EQ(dialog.state, wdTourneyDetectProgress::STATE_IDLE);
    EXPECT_EQ(dialog.cmdCancel->GetLabel(), "Close");
    EXPECT_TRUE(dialog.cmdDetect->IsEnabled());

    const std::vector<std::string> lines = logLines(dialog);
    ASSERT_GE(lines.size(), 3u);
    int detected = 0;
    for (const std::string& line : lines)
        if (line.find(" detected as ") != std::string::npos)
            ++detected;
    EXPECT_EQ(detected, dialog.detectedCount);
    // Each of the three rows falls into exactly one of the two counts, so with 0 detected there
    // must be 3 unknown.
    EXPECT_EQ(dialog.detectedCount + dialog.unknownCount, 3);
    // Each stored tournament gets the detector's own outcome: its description, or its
    // error text (the stored heads-up sit-and-gos come out uncertain).
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(lines[i].find(" detected as ") != std::string::npos ||
                    lines[i].find(" - Error: Tournament detection results uncertain") != std::string::npos)
            << lines[i];
    EXPECT_EQ(lines[0].rfind("#", 0), 0u) << "labelled by the number column's text";
    EXPECT_EQ(lines.back().rfind("#77777777 - Error: ", 0), 0u) << lines.back();
    EXPECT_EQ(utf8(dialog.lblDetected->GetLabel()), std::to_string(dialog.detectedCount));
    EXPECT_EQ(utf8(dialog.lblUnknown->GetLabel()), std::to_string(dialog.unknownCount));

    // A second run starts again at the first row and adds to the counts.
    const int firstDetected = dialog.detectedCount;
    // Both counts are kept before the second press because the dialog goes on adding to them: 0
    // and 3 would become 0 and 6. The log, in contrast, is emptied when a run starts.
    const int firstUnknown = dialog.unknownCount;
    press(dialog, wdTourneyDetectProgress::ID_DETECT);
    EXPECT_EQ(dialog.cmdCancel->GetLabel(), "&Cancel");
    EXPECT_TRUE(dialog.txtLog->GetValue().empty());
    runThrough(dialog);
    EXPECT_EQ(dialog.detectedCount, 2 * firstDetected);
    EXPECT_EQ(dialog.unknownCount, 2 * firstUnknown);
    EXPECT_EQ(logLines(dialog).size(), lines.size());
}

TEST_F(PgGuiTourneyDetectProgress, CancelAsksAndNoGoesOnWhileYesFinishesTheCurrentTournamentFirst)
{
    highlightAll();
    wdTourneyDetectProgress dialog(frame, grid);
    wxTimer source;
    wxTimerEvent tick(source);
    press(dialog, wdTourneyDetectProgress::ID_DETECT);

    // The answer has to be queued first, because the question is asked and answered inside press.
    answers.push_back(wxNO);
    press(dialog, wdTourneyDetectProgress::ID_CANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Confirm Cancel: Are you sure you want to cancel the Auto-Detect process?");
    EXPECT_EQ(dialog.state, wdTourneyDetectProgress::STATE_RUNNING);
    dialog.tmrRefresh(tick);
    EXPECT_EQ(dialog.position, 1);

    // Yes moves the state to cancelled, not idle. The next tick ends the run without touching the
    // second row, so position stays at 1.
    answers.push_back(wxYES);
    press(dialog, wdTourneyDetectProgress::ID_CANCEL);
    EXPECT_EQ(dialog.state, wdTourneyDetectProgress::STATE_CANCELLED);
    EXPECT_EQ(dialog.cmdCancel->GetLabel(), "Close");
    dialog.tmrRefresh(tick);
    EXPECT_EQ(dialog.position, 1) << "no further tournament after Yes";
    EXPECT_EQ(dialog.lblStatus->GetLabel(), "Cancelled");
    // The gauge jumps to its end, 2 for two rows, although one tournament was handled.
    EXPECT_EQ(dialog.gauge->GetValue(), 2);
    EXPECT_EQ(dialog.state, wdTourneyDetectProgress::STATE_IDLE);
    EXPECT_TRUE(dialog.cmdDetect->IsEnabled());
    EXPECT_EQ(logLines(dialog).size(), 1u);
}

TEST_F(PgGuiTourneyDetectProgress, NoHighlightedRowsEndAtTheFirstTickAndCloseEndsTheDialog)
{
    // Nothing was highlighted, so the dialog has no rows even though the list holds two.
    wdTourneyDetectProgress dialog(frame, grid);
    EXPECT_EQ(dialog.rows.getCount(), 0);
    press(dialog, wdTourneyDetectProgress::ID_DETECT);
    wxTimer source;
    wxTimerEvent tick(source);
    // Position 0 already equals the number of rows, so this tick ends the run at once and the
    // status text stays as it was.
    dialog.tmrRefresh(tick);
    EXPECT_EQ(dialog.state, wdTourneyDetectProgress::STATE_IDLE);
    EXPECT_EQ(dialog.cmdCancel->GetLabel(), "Close");
    EXPECT_TRUE(dialog.cmdDetect->IsEnabled());
    EXPECT_EQ(dialog.lblStatus->GetLabel(), "Press 'Detect' when ready.");
    EXPECT_TRUE(dialog.txtLog->GetValue().empty());
    EXPECT_TRUE(boxes.empty());

    // Run modally, Close ends the dialog without a question.
    wxTheApp->CallAfter([&] { press(dialog, wdTourneyDetectProgress::ID_CANCEL); });
    // ShowModal blocks until the dialog ends, so the press was queued beforehand and runs in the
    // modal event loop. In the idle state the cancel button closes the dialog instead of asking.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(boxes.empty());
}

namespace
{
// "Remove Unused Descriptions" over the imported tournaments' types and two of the test's
// own, one of which the server refuses to delete.
class PgGuiTourneyDescriptionCleanup : public PgGuiTourneyDetectProgress
{
protected:
    // Rows inserted by plain SQL do not pass through the lookup cache, so it has to be loaded
    // again before the cleanup is checked against it.
    void reloadLookups()
    {
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "Cleanup", true);
        ASSERT_TRUE(connection) << utf8(error);
        LookupManager::sm_inst.load(connection);
    }
};
} // namespace

TEST_F(PgGuiTourneyDescriptionCleanup, OnlyDeletedDescriptionsLeaveTheCacheAndAreCounted)
{
    exec("INSERT INTO tourney_table_type (id_table_type, description, val_tables, val_seats, val_speed, val_flags) "
         "VALUES (901, 'Unused A', 1, 10, 'N', ''), (902, 'Unused B', 1, 10, 'N', '')");
    // The trigger raises an error when row 902 is deleted, and its WHEN clause leaves other rows
    // alone, so exactly one deletion fails.
    exec("CREATE FUNCTION keep_902() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kept'; END $$ LANGUAGE plpgsql");
    exec("CREATE TRIGGER keep_902 BEFORE DELETE ON tourney_table_type FOR EACH ROW WHEN (OLD.id_table_type = 902) "
         "EXECUTE FUNCTION keep_902()");
    reloadLookups();
    // Counted in the database instead of assuming 2, since other unused descriptions may be
    // present besides 901 and 902.
    const int unused = std::atoi(
        scalar("SELECT count(*) FROM tourney_table_type t WHERE NOT EXISTS (SELECT 1 FROM tourney_summary s WHERE "
               "s.id_table_type = t.id_table_type)")
            .c_str());
    const int used = std::atoi(scalar("SELECT count(DISTINCT id_table_type) FROM tourney_summary").c_str());
    ASSERT_GE(unused, 2);
    ASSERT_GE(used, 1);

    wxString error;
    SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "Cleanup", true);
    ASSERT_TRUE(connection);
    // With 901 and 902 as the only unused ones, unused is 2 and the result is 1: the refused
    // deletion is not counted and does not undo that of 901.
    EXPECT_EQ(TourneyDescriptionCleanup::removeUnused(connection), unused - 1);
    EXPECT_EQ(scalar("SELECT string_agg(id_table_type::text, ',') FROM tourney_table_type WHERE id_table_type > 900"),
              "902");
    EXPECT_EQ(LookupManager::sm_inst.getTableTypeDesc(902), "Unused B") << "the kept row stays in the cache";
    // What remains is every description in use plus the refused 902.
    EXPECT_EQ(LookupManager::sm_inst.getTableTypes().getCount(), used + 1);

    // Only the kept one is left unused: nothing more is removed.
    EXPECT_EQ(TourneyDescriptionCleanup::removeUnused(connection), 0);
    EXPECT_EQ(TourneyDescriptionCleanup::resultText(0), "No descriptions removed.");
    EXPECT_EQ(TourneyDescriptionCleanup::resultText(1), "1 unused description removed.");
    EXPECT_EQ(TourneyDescriptionCleanup::resultText(3), "3 unused descriptions removed.");
}
