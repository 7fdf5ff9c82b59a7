// The hand-history export dialog's session export on a tracker database of the test
// server: the files byte for byte (mark, separators, site folders, names made safe),
// sessions that share hand numbers, the numbering of names that repeat in one run, and
// the errors box for files that cannot be opened or written.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/textctrl.h>

#include "Database/DataMaintenanceFixture.h"
#include "Core/Json.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/DatabaseExportFiles.h"
#include "Gui/Database/wdDatabaseExport.h"
#include "Gui/Reports/vnQueryReport.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Players/Player.h"
#include "Support/GuiFixture.h"
#include "WindowMainFixture.h"

namespace
{
const int kGenericSite = 9800; // no interface registered
const int kFakeSite = 9900;

// The buffer from utf8_str() lives only until the end of the statement, so the bytes are copied
// into a std::string before it goes. Expected values can then be plain UTF-8 literals.
std::string text(const wxString& value)
{
    return std::string(value.utf8_str().data());
}

// A site that writes without a mark, with the partypoker separator, and cuts a trailing
// "Stage #" line as the MicroGame interface does.
class ExportSiteFake : public SiteInterface
{
public:
    int getSiteID() override { return kFakeSite; }
    wxString getSiteAbbr() override { return "FX"; }
    wxString getSiteName() override { return "FakeExport"; }
    // The export folder takes its name from this display name: the tests expect "Fake Export/",
    // with the space, not the "FakeExport" of getSiteName().
    wxString getSiteDisplayName() override { return "Fake Export"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    // With 0 here the exported file begins directly with the first hand; files of the generic site
    // begin with the three bytes EF BB BF.
    int getExportEncoding() override { return 0; }
    wxString getExportHandSeparator() override { return "Game #<do not remove this line!> starts.\r\n\r\n"; }
    void adjustExportHandHistory(wxString& history) override
    {
        const int at = history.Find("Stage #");
        // Only a match in the last 200 characters is cut. The cast matters: length() is unsigned,
        // so for a short text the subtraction would wrap to a huge number and nothing would be
        // cut. "Hand 200\r\nStage #9 ends" has 23 characters and the match at 10; 10 >= -177, so
        // "Hand 200\r\n" remains.
        if (at != wxNOT_FOUND && at >= static_cast<int>(history.length()) - 200)
            history.Truncate(static_cast<size_t>(at));
    }
};

// SetUp() calls this before each test, but sm_inst lasts for the whole process, so the static flag
// lets only the first call add the interface.
void registerFakeSite()
{
    static bool done = false;
    if (!done)
        SiteInterfaceManager::sm_inst.addInterface(new ExportSiteFake);
    done = true;
}
} // namespace

class PgGuiDatabaseExport : public DataMaintenanceFixture
{
public:
    // Static suite set-ups are not chained by the language: this one hides the inherited one, so
    // both have to be called by name.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        DataMaintenanceFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from this function only. TearDown() still runs after a skip, so it
        // has to cope with members that were never set.
        if (!GuiFixture::available())
            GTEST_SKIP() << "needs a display";
        DataMaintenanceFixture::SetUp();
        // A skip or fatal failure inside the base SetUp() does not stop this function. Without
        // this check the statements below would run on a database that was not prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerFakeSite();
        // Made just before the chooser is replaced, so a non-null m_boxes also tells TearDown()
        // that there is a chooser to put back.
        m_boxes = std::make_unique<WindowMainFixture::AnsweredBoxes>();
        // The lambda stands in for the folder dialog and answers with the test's own folder. It
        // captures this, so it must not stay installed after the fixture is gone; the returned
        // chooser is kept for that reason.
        m_previousChooser = wdDatabaseExport::setFolderChooser([this](wxWindow*, const wxString&, wxString& chosen) {
            chosen = m_folder.path();
            return true;
        });

        // Sessions 10 (player 1) and 11 (player 2) share hands 100 and 101; 11 and 12 share
        // 102; session 20 is another table's. Hand 101 has no stored text.
        cashTables();
        exec("UPDATE cash_hand_summary SET id_site = " + std::to_string(kGenericSite));
        // The slash here and the question mark in the table name below cannot stay in a file name.
        // They come out as "$0.50-$1" and "Alpha_" in the expected paths.
        exec("UPDATE cash_limit SET limit_name = '$0.50/$1' WHERE id_limit = 1");
        exec("INSERT INTO cash_table (id_table, table_name) VALUES (1, 'Alpha?')");
        // The doubled backslash reaches PostgreSQL as \n inside an E'' string, so the stored text
        // has a bare line feed. The export is expected to leave it so, while its own separators
        // use \r\n.
        exec("UPDATE cash_hand_histories SET history = 'Hand ' || id_hand || E'\\nline two'");
        exec("DELETE FROM cash_hand_histories WHERE id_hand = 101");
    }
    void TearDown() override
    {
        // The dialog has no parent that would delete it. Destroy() on a top-level window only
        // queues the deletion, and the event pumping that follows gives it a chance to happen
        // while the boxes and the chooser are still in place.
        if (m_dialog)
            m_dialog->Destroy();
        GuiFixture::pumpEvents(20);
        if (m_boxes)
            wdDatabaseExport::setFolderChooser(m_previousChooser);
        m_boxes.reset();
        DataMaintenanceFixture::TearDown();
    }

    // Created on first use, so a test can change the database before the dialog exists, and a test
    // that never asks for it opens no window.
    wdDatabaseExport* dialog()
    {
        if (!m_dialog)
            m_dialog = new wdDatabaseExport(nullptr, "Main");
        return m_dialog;
    }

    void click(int id)
    {
        // ProcessEvent() runs the handler before it returns, so a test can look at the files and
        // boxes straight after click(). No real button has to be pressed.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog());
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    // Fills the sessions grid by hand with one row per id and selects those rows, so a test picks
    // its sessions without running the report's query.
    void highlight(const std::vector<int>& rowIds)
    {
        vnReportCtrl* grid = dialog()->pages().sessions->grid;
        // The Id column is added only when the grid has none, so a repeated call does not add a
        // second one.
        if (grid->getColumnCount() == 0)
            grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_CENTER, true);
        grid->setRowCount(static_cast<int>(rowIds.size()));
        for (size_t i = 0; i < rowIds.size(); ++i)
        {
            const wxString id = wxString::Format("%d", rowIds[i]);
            grid->setDataIndex(static_cast<int>(i), 0, id, id);
        }
        // The last argument is false for the first row and true for later ones: the first starts a
        // new selection and the others join it.
        for (size_t i = 0; i < rowIds.size(); ++i)
            grid->setActiveRow(static_cast<int>(i), false, i > 0);
    }

    // The files under the folder, relative, sorted.
    std::vector<std::string> files()
    {
        wxArrayString found;
        wxDir::GetAllFiles(m_folder.path(), &found);
        std::vector<std::string> out;
        // Cuts the folder and the slash after it, leaving names such as "Generic/x.txt".
        for (const wxString& path : found)
            out.push_back(text(path.Mid(m_folder.path().length() + 1)));
        // A directory listing has no fixed order. The sort is by byte, and a space comes before a
        // dot, so "name (2).txt" and "name - Summary.txt" both stand ahead of "name.txt" in the
        // expected lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string file(const std::string& relative) { return TestSupport::readFile(m_folder.file(relative)); }

    std::vector<std::string> captions() const { return m_boxes->captions(); }

    TestSupport::TempDir m_folder;
    std::unique_ptr<WindowMainFixture::AnsweredBoxes> m_boxes;
    wdDatabaseExport::FolderChooser m_previousChooser;
    // Null until dialog() is called. It is a raw pointer because a wxWidgets window is released
    // through Destroy(), not by a smart pointer.
    wdDatabaseExport* m_dialog = nullptr;
};

TEST_F(PgGuiDatabaseExport, ASessionFileHoldsEveryHandOfTheSessionsSharingItsHands)
{
    highlight({10});
    click(ID_SESSIONS_ACTION);

    // The name is built from table, stake and start minute: 202401101200 is 2024-01-10 12:00.
    const std::string name = "Generic/Alpha_ - $0.50-$1 - 202401101200.txt";
    EXPECT_EQ(files(), (std::vector<std::string>{name}));
    // Session 11 shares hands with 10, so its hand 102 comes too; 101 has no text.
    EXPECT_EQ(file(name), "\xEF\xBB\xBFHand 100\nline two\r\n\r\nHand 102\nline two\r\n\r\n");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Export Complete"})) << m_boxes->describe();
    ASSERT_EQ(m_boxes->asked.size(), 1u);
    EXPECT_EQ(text(m_boxes->asked[0].message), "Session export has finished.");
    EXPECT_TRUE(m_boxes->asked[0].allowOptOut);
}

TEST_F(PgGuiDatabaseExport, TheSitesSeparatorMarkAndAdjustmentAreUsed)
{
    // Only hand 200 moves to the fake site, which is enough to send the whole file of session 20
    // to that site's folder.
    exec("UPDATE cash_hand_summary SET id_site = " + std::to_string(kFakeSite) + " WHERE id_hand = 200");
    exec("UPDATE cash_limit SET limit_name = 'NL*50' WHERE id_limit = 2");
    exec("UPDATE cash_hand_histories SET history = E'Hand 200\\r\\nStage #9 ends' WHERE id_hand = 200");
    highlight({20});
    click(ID_SESSIONS_ACTION);

    const std::string name = "Fake Export/Alpha_ - NL_50 - 202401101200.txt";
    ASSERT_EQ(files(), (std::vector<std::string>{name})) << m_boxes->describe();
    // The "Stage #" line is gone but the separator is complete, so the cut is made on the hand's
    // text before the separator is added. The other order would remove the separator too.
    EXPECT_EQ(file(name), "Hand 200\r\nGame #<do not remove this line!> starts.\r\n\r\n");
}

TEST_F(PgGuiDatabaseExport, SessionsWhoseFileNamesMeetInOneRunKeepTheirOwnFiles)
{
    // Sessions 10 and 11 begin with the same hand: the same table, stake and minute.
    highlight({10, 11});
    click(ID_SESSIONS_ACTION);
    EXPECT_EQ(files(), (std::vector<std::string>{"Generic/Alpha_ - $0.50-$1 - 202401101200 (2).txt",
                                                 "Generic/Alpha_ - $0.50-$1 - 202401101200.txt"}));
    // The contents are equal because each of the two sessions draws in the other's hands. Without
    // the "(2)" the second file would have replaced the first.
    EXPECT_EQ(file("Generic/Alpha_ - $0.50-$1 - 202401101200 (2).txt"),
              file("Generic/Alpha_ - $0.50-$1 - 202401101200.txt"));
}

TEST_F(PgGuiDatabaseExport, ASessionWithoutHandsIsListedAndNoFileIsMade)
{
    // A session row with no hands linked to it. It is highlighted ahead of session 20 to show that
    // the run goes on after the failure.
    session(40, 1, 1);
    highlight({40, 20});
    click(ID_SESSIONS_ACTION);
    EXPECT_EQ(files(), (std::vector<std::string>{"Generic/Alpha_ - L2 - 202401101200.txt"}));
    ASSERT_EQ(captions(), (std::vector<std::string>{"Errors During Export"})) << m_boxes->describe();
    // One box reports the whole run: a heading, then one line per problem. Session 20 was
    // exported, yet no "finished" box follows.
    EXPECT_EQ(text(m_boxes->asked[0].message), "There were errors during the export:\n\nNo hands found.\n");
}

TEST_F(PgGuiDatabaseExport, FilesThatCannotBeOpenedOrWrittenAreNamedInTheErrorsBox)
{
    // "Generic" is a file, so nothing can be opened inside it.
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("Generic"), "in the way"));
    highlight({10});
    click(ID_SESSIONS_ACTION);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Errors During Export"})) << m_boxes->describe();
    const std::string message = text(m_boxes->asked[0].message);
    // The text after the last colon is not compared; the test asks only that the full path is
    // named.
    EXPECT_NE(message.find("Unable to open " + text(m_folder.path()) + "/Generic/Alpha_ - $0.50-$1 - 202401101200.txt: "),
              std::string::npos)
        << message;
    EXPECT_EQ(file("Generic"), "in the way");

    // A full disk: the write fails and is reported, not "finished".
    ASSERT_EQ(::unlink(m_folder.file("Generic").fn_str()), 0);
    ASSERT_EQ(::mkdir(m_folder.file("Generic").fn_str(), 0700), 0);
    // On Linux /dev/full can be opened, but writes to it fail for lack of space. The link bears
    // the exact name the export will use, so opening succeeds and only the writing fails.
    ASSERT_EQ(::symlink("/dev/full", m_folder.file("Generic/Alpha_ - $0.50-$1 - 202401101200.txt").fn_str()), 0);
    // Emptied so that captions() shows the second run alone. The row is still highlighted, and the
    // numbering starts afresh with each run, so the second click tries the plain name where the
    // link sits.
    m_boxes->asked.clear();
    click(ID_SESSIONS_ACTION);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Errors During Export"})) << m_boxes->describe();
    EXPECT_NE(text(m_boxes->asked[0].message).find("Unable to write "), std::string::npos)
        << text(m_boxes->asked[0].message);
}

TEST_F(PgGuiDatabaseExport, CancellingTheFolderWritesNothing)
{
    // The returned chooser is ignored on purpose: m_previousChooser already holds the one
    // TearDown() must restore, and overwriting it would leave the fixture's own lambda installed.
    wdDatabaseExport::setFolderChooser([](wxWindow*, const wxString&, wxString&) { return false; });
    highlight({10});
    click(ID_SESSIONS_ACTION);
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(captions().empty());
}

TEST_F(PgGuiDatabaseExport, AdvancedExportSplitsFilesByLimitAndSite)
{
    exec("DELETE FROM cash_hand_histories");
    exec("DELETE FROM cash_hand_summary");
    // Table 1 on the generic site (250 hands), then table 2 on the fake site (3 hands), then
    // table 3 on the generic site again (2 hands).
    exec("INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
         "date_imported, id_winner, button) SELECT g, 1, CASE WHEN g < 1250 THEN 9800 WHEN g < 1253 THEN 9900 ELSE "
         "9800 END, 1, CASE WHEN g < 1250 THEN 1 WHEN g < 1253 THEN 2 ELSE 3 END, 'H' || g, '2024-01-10 "
         "12:00:00'::timestamp + g * interval '1 minute', '2024-01-10 12:00:00', 1, 1 FROM generate_series(1000, "
         "1254) g");
    // Ids 1000 to 1254 inclusive give 255 hands, each with a text, so none is left out of the
    // counts below.
    exec("INSERT INTO cash_hand_histories (id_hand, history) SELECT g, 'Hand ' || g FROM generate_series(1000, 1254) g");
    // The field says 50, but the files checked below hold 100, 100 and 50 hands: the split is made
    // at 100. ChangeValue() sets the text without sending a change event.
    dialog()->pages().cashHandsPerFile->ChangeValue("50");
    click(ID_ADVANCED_CASH_ACTION);

    const std::vector<std::string> found = files();
    // Five files: 250 hands fill two files and half of a third, and each change of site starts
    // another. Returning to the generic site opens a new file and does not reopen the third.
    ASSERT_EQ(found.size(), 5u) << m_boxes->describe();
    // The middle part of these names is not fixed by the test, so only the beginning and the end
    // are compared.
    auto ends = [](const std::string& name, const std::string& tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Sorted: the fake site's folder comes before "Generic".
    EXPECT_TRUE(ends(found[0], "_cash_00004.txt")) << found[0];
    // rfind() with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(found[0].rfind("Fake Export/Fake Export_HandsExport_", 0), 0u) << found[0];
    EXPECT_TRUE(ends(found[1], "_cash_00001.txt")) << found[1];
    EXPECT_TRUE(ends(found[2], "_cash_00002.txt")) << found[2];
    EXPECT_TRUE(ends(found[3], "_cash_00003.txt")) << found[3];
    EXPECT_TRUE(ends(found[4], "_cash_00005.txt")) << found[4];
    // Counting "Hand " gives the number of hands because neither site's separator contains that
    // text.
    auto handsIn = [this](const std::string& name) {
        const std::string bytes = file(name);
        size_t n = 0;
        for (size_t at = bytes.find("Hand "); at != std::string::npos; at = bytes.find("Hand ", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(handsIn(found[1]), 100u);
    EXPECT_EQ(handsIn(found[2]), 100u);
    EXPECT_EQ(handsIn(found[3]), 50u);
    EXPECT_EQ(handsIn(found[0]), 3u);
    EXPECT_EQ(handsIn(found[4]), 2u);
    // 16 bytes are the 3 of the mark, 9 of "Hand 1000" and 4 of the separator.
    EXPECT_EQ(file(found[1]).substr(0, 16), "\xEF\xBB\xBFHand 1000\r\n\r\n");
    // These texts have no line end of their own, so the separator follows directly; the export
    // adds no break between them.
    EXPECT_EQ(file(found[0]), "Hand 1250Game #<do not remove this line!> starts.\r\n\r\nHand 1251Game #<do not remove "
                              "this line!> starts.\r\n\r\nHand 1252Game #<do not remove this line!> starts.\r\n\r\n");
    ASSERT_EQ(captions(), (std::vector<std::string>{"Export Complete"})) << m_boxes->describe();
    EXPECT_EQ(text(m_boxes->asked[0].message), "Export Complete.\n\n255 hands exported.");
}

TEST_F(PgGuiDatabaseExport, AdvancedExportOfNothingReportsNoHands)
{
    exec("DELETE FROM cash_hand_summary");
    click(ID_ADVANCED_CASH_ACTION);
    EXPECT_TRUE(files().empty());
    ASSERT_EQ(captions(), (std::vector<std::string>{"Export Complete"}));
    // An empty advanced export still counts as complete, with a count of 0, unlike the session
    // export, which reports "No hands found." as an error.
    EXPECT_EQ(text(m_boxes->asked[0].message), "Export Complete.\n\n0 hands exported.");
}

class PgGuiTournamentExport : public PgGuiDatabaseExport
{
protected:
    void SetUp() override
    {
        PgGuiDatabaseExport::SetUp();
        // The base SetUp() may have skipped or failed, and its return does not end this function,
        // so the same check is needed again.
        if (IsSkipped() || HasFatalFailure())
            return;
        blinds(1);
        tableType(1);
        // The lookup row may exist already; the upsert fixes its text either way, since the
        // summary prints it.
        exec("INSERT INTO lookup_tourney_type (id_type, description) VALUES (0, 'No Limit') ON CONFLICT (id_type) DO "
             "UPDATE SET description = 'No Limit'");
        tourney(50, 1, 1);
        exec("UPDATE tourney_summary SET id_site = 9800, tourney_no = '777', amt_fee = 1, amt_prize_pool = 20, "
             "amt_starting_stack = 1500, cnt_players = 2, date_start = '2024-03-15 20:00:00', date_end = "
             "'2024-03-15 22:00:00' WHERE id_tourney = 50");
        tourneyHand(500, 50, 1, 1);
        tourneyHand(501, 50, 1, 2);
        // Hand 500 keeps its time and hand 501 moves one minute later, so an order by date is
        // certain to put 500 first.
        exec("UPDATE tourney_hand_summary SET date_played = date_played + (id_hand - 500) * interval '1 minute'");
        exec("UPDATE tourney_hand_histories SET history = 'Tourney hand ' || id_hand");
        tourneyRow(500, 1);
        tourneyRow(500, 2);
        result(50, 1);
        result(50, 2);
        exec("UPDATE tourney_results SET val_finish = 1, amt_won = 15 WHERE id_player = 1");
        // A finish of -1 is the edge case: the text summary prints it as place 0, the keyed
        // summary keeps -1. The rebuys and the satellite seat are set for this player only, to
        // show that the other line omits them.
        exec("UPDATE tourney_results SET val_finish = -1, amt_won = 0, cnt_rebuy = 2, flg_sat_seat = true WHERE "
             "id_player = 2");
    }

    // Adds its column without looking for an existing one, so it is meant to be called once per
    // test.
    void highlightTourney(int id)
    {
        vnReportCtrl* grid = dialog()->pages().tourneys->grid;
        grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, true);
        grid->setRowCount(1);
        const wxString text = wxString::Format("%d", id);
        grid->setDataIndex(0, 0, text, text);
        grid->setActiveRow(0, false, false);
    }
};

TEST_F(PgGuiTournamentExport, TheTournamentsPageWritesTheHandsAndTheTextSummary)
{
    highlightTourney(50);
    click(ID_TOURNEYS_ACTION);
    // The date is year, day, month: 15 March 2024 becomes 20241503.
    const std::string hands = "Generic/T#777 - $10+$1 - 20241503.txt";
    const std::string summary = "Generic/T#777 - $10+$1 - 20241503 - Summary.txt";
    ASSERT_EQ(files(), (std::vector<std::string>{summary, hands})) << m_boxes->describe();
    EXPECT_EQ(file(hands), "\xEF\xBB\xBFTourney hand 500\r\n\r\nTourney hand 501\r\n\r\n");
    // Unlike the hands file, the summary starts without a mark. The site line is empty here
    // although the folder is "Generic", and the unplaced player comes before the winner.
    EXPECT_EQ(file(summary), "Velvane 4 Tournament Summary\r\n"
                             "Site: \r\n"
                             "Game: Holdem\r\n"
                             "Tournament #: 777\r\n"
                             "Started: 2024/03/15 20:00:00\r\n"
                             "Finished: 2024/03/15 22:00:00\r\n"
                             "Buyin: $10.00\r\n"
                             "Fee: $1.00\r\n"
                             "Prize Pool: $20.00\r\n"
                             "Initial Stack: 1500\r\n"
                             "Table Type: Type 1\r\n"
                             "Tourney Type: No Limit\r\n"
                             "Players: 2\r\n\r\n"
                             "Place: 0, Player: P2, Won: $0.00, Rebuys: 2, Satellite: true,\r\n"
                             "Place: 1, Player: P1, Won: $15.00,\r\n");
    ASSERT_EQ(captions(), (std::vector<std::string>{"Export Complete"}));
    EXPECT_EQ(text(m_boxes->asked[0].message), "Tournament export has finished.\n\n1 tournament exported.");
}

TEST_F(PgGuiTournamentExport, ATournamentFileThatCannotBeOpenedIsNamedInTheErrorsBox)
{
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("Generic"), "in the way"));
    highlightTourney(50);
    click(ID_TOURNEYS_ACTION);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Errors During Export"})) << m_boxes->describe();
    const std::string message = text(m_boxes->asked[0].message);
    // Only the line about the hands file is looked for, so a further line about the summary file
    // would not fail the test.
    EXPECT_NE(message.find("Unable to open " + text(m_folder.path()) + "/Generic/T#777 - $10+$1 - 20241503.txt: "),
              std::string::npos)
        << message;
}

TEST_F(PgGuiTournamentExport, TheKeyedSummaryGoesIntoTheCallersFileWithTwoDecimals)
{
    exec("UPDATE tourney_summary SET amt_bounty = 2 WHERE id_tourney = 50");
    const wxString path = m_folder.file("list.ots");
    {
        // The inner block ends the life of the wxFFile, which closes it and flushes what was
        // written, before the file is read back below.
        wxFFile out(path, "wb");
        ASSERT_TRUE(out.IsOpened());
        EXPECT_TRUE(wdDatabaseExport::exportGenericSummary(m_connection, wxString(), 50, Array<int>(), &out, true));
        EXPECT_TRUE(out.IsOpened()); // the caller's file stays open
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"list.ots"}));
    wxJSONValue root;
    wxJSONReader reader;
    // The raw bytes are kept beside the parsed tree because parsing turns 10.00 and 10 into the
    // same number; the decimals can be checked only in the text.
    const std::string bytes = file("list.ots");
    // Parse() returns the number of errors, so 0 means the document was well formed.
    ASSERT_EQ(reader.Parse(wxString::FromUTF8(bytes), &root), 0) << bytes;
    const wxJSONValue& ots = root["ots"];
    EXPECT_EQ(text(ots["spec_version"].AsString()), "1.2.2");
    EXPECT_EQ(text(ots["tournament_number"].AsString()), "777");
    EXPECT_EQ(text(ots["start_date_utc"].AsString()), "2024-03-15T20:00:00");
    EXPECT_EQ(text(ots["type"].AsString()), "MTT");
    EXPECT_EQ(ots["initial_stack"].AsInt(), 1500);
    ASSERT_EQ(ots["tournament_finishes_and_winnings"].Size(), 2);
    // The index is written 0u because a plain 0 could also be taken as a null pointer, which makes
    // the choice between the index and key operators ambiguous.
    EXPECT_EQ(ots["tournament_finishes_and_winnings"][0u]["finish_position"].AsInt(), -1);
    // Every number member has two decimals; integers stay plain.
    for (const char* written : {"10.00", "1.00", "2.00", "20.00", "15.00", "0.00"})
        EXPECT_NE(bytes.find(written), std::string::npos) << written << "\n" << bytes;
    EXPECT_EQ(bytes.find("1500.00"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\"x-"), std::string::npos) << bytes;
}

TEST(DatabaseExportNames, TournamentBaseNamesPutTheDayBeforeTheMonth)
{
    const wxDateTime start(3, wxDateTime::Nov, 2023, 20, 0, 0);
    // The cases fix the money format: thousands are grouped, cents appear only when the amount is
    // not whole, and a bounty stands between buy-in and fee. A bounty of 0.001 is still shown, as
    // $0, while 0.0009 is dropped. 3 November 2023 becomes 20230311.
    const struct
    {
        double buyin, bounty, fee;
        const char* expected;
    } cases[] = {
        {10, 0, 1, "T#777 - $10+$1 - 20230311"},
        {1000, 0, 50, "T#777 - $1,000+$50 - 20230311"},
        {10.5, 0, 1, "T#777 - $10.50+$1 - 20230311"},
        {10, 0.001, 1, "T#777 - $10+$0+$1 - 20230311"},
        {10, 0.0009, 1, "T#777 - $10+$1 - 20230311"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(text(wdDatabaseExport::summaryBaseName("777", c.buyin, c.bounty, c.fee, "$", start)), c.expected);
    }
}

TEST(DatabaseExportStatements, TheHandStatementFollowsTheCriteria)
{
    AdvancedCriteria cash;
    // Mode 1 means the one day given: the statement gets both a lower bound at 00:00:00 and an
    // upper bound at 23:59:59. The statements are compared as text and are not run.
    cash.dateMode = 1;
    cash.date = wxDateTime(5, wxDateTime::Mar, 2024);
    cash.sites.add(100);
    cash.sites.add(200);
    EXPECT_EQ(text(DatabaseSelection::exportHandsSQL(false, cash)),
              "SELECT id_hand, id_site FROM cash_hand_summary WHERE 1=1 AND (date_played >= "
              "datefix_toutc['2024/03/05 00:00:00'] AND date_played <= datefix_toutc['2024/03/05 23:59:59']) AND "
              "(id_site IN (100,200)) ORDER BY id_table ASC, date_played ASC, id_hand ASC;");

    AdvancedCriteria tny;
    tny.gameTypes = "1";
    // A buy-in marked none enters the list as 0.0, whereas the amount 10 is written 10.00.
    SelectedBuyin none;
    none.none = true;
    SelectedBuyin ten;
    ten.amount = 10;
    tny.buyins = {none, ten};
    EXPECT_EQ(text(DatabaseSelection::exportHandsSQL(true, tny)),
              "SELECT tourney_hand_summary.id_hand, tourney_hand_summary.id_site FROM tourney_summary, "
              "tourney_hand_summary WHERE (tourney_summary.id_tourney = tourney_hand_summary.id_tourney) AND "
              "tourney_hand_summary.id_gametype in (1) AND (tourney_summary.amt_buyin IN (0.0,10.00)) ORDER BY "
              "tourney_summary.id_tourney ASC, tourney_hand_summary.date_played ASC, tourney_hand_summary.id_hand "
              "ASC;");
    // Mode 2 gives only the lower bound, so the range is open towards later dates. For summaries
    // the bound is on the tournament's start, not on the time of a hand.
    tny.dateMode = 2;
    tny.date = wxDateTime(5, wxDateTime::Mar, 2024);
    const std::string summaries = text(DatabaseSelection::exportSummariesSQL(tny));
    EXPECT_NE(summaries.find("player.id_player = tourney_results.id_player_real  AND (tourney_summary.date_start >= "
                             "datefix_toutc['2024/03/05 00:00:00']) AND (tourney_summary.amt_buyin IN (0.0,10.00)) "
                             "ORDER BY tourney_summary.id_tourney;"),
              std::string::npos)
        << summaries;
}

TEST(DatabaseExportNames, StoredNamesBecomeOneComponent)
{
    // A slash turns into a dash, while the question mark, star and backslash turn into
    // underscores. Dots may stay once no slash is left, so "../../etc/passwd" is a single
    // component; a bare ".." would still name the parent folder and becomes "_".
    const struct
    {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"Alpha - $0.50/$1 - 202403052107", "Alpha - $0.50-$1 - 202403052107"},
        {"../../etc/passwd", "..-..-etc-passwd"},
        {"what?*", "what__"},
        {"..", "_"},
        {"back\\slash", "back_slash"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(text(DatabaseExport::safeFileName(c.stored)), c.expected);
    }
    // One object remembers the names given out in a run. The first claim gets the plain name and
    // repeats count from 2, separately for each name, so "b" is not numbered after three claims of
    // "a".
    ExportRunNames names;
    EXPECT_EQ(text(names.claim("/x", "a", ".txt")), "/x/a.txt");
    EXPECT_EQ(text(names.claim("/x", "a", ".txt")), "/x/a (2).txt");
    EXPECT_EQ(text(names.claim("/x", "a", ".txt")), "/x/a (3).txt");
    EXPECT_EQ(text(names.claim("/x", "b", ".txt")), "/x/b.txt");
}
