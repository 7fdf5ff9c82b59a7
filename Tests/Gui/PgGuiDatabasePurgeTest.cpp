// The purge dialog on a tracker database of the test server: the criteria texts of the
// Advanced page, the purges of the three pages with the rows they remove, the cache and
// finalisation steps around them, the refusal of "Observed Only" without an active
// player, and the page controls (hands panel toggle, player label).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/stattext.h>

#include "Database/DataMaintenanceFixture.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/DatabaseSelectionPages.h"
#include "Gui/Database/wdDatabasePurge.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Players/Player.h"
#include "Support/GuiFixture.h"
#include "WindowMainFixture.h"

namespace
{
// Gives the UTF-8 bytes, so expectations can be plain std::string literals and a failure prints
// readable text.
std::string text(const wxString& value)
{
    // utf8_str() yields a temporary buffer; the std::string copies it before the buffer ends with
    // the statement.
    return std::string(value.utf8_str().data());
}

SelectedBuyin buyin(double amount, const char* currency)
{
    SelectedBuyin b;
    b.amount = amount;
    b.currency = currency;
    return b;
}

// The N/A choice: the none flag alone turns it into amt_buyin=0.0, with no currency condition
// beside it.
SelectedBuyin noBuyin()
{
    SelectedBuyin b;
    b.none = true;
    return b;
}

// Keeps the order given, because the criteria write ids into their IN lists unsorted: {3, 1} must
// come out as IN (3,1).
Array<int> ids(std::initializer_list<int> list)
{
    Array<int> out;
    for (int id : list)
        out.add(id);
    return out;
}
} // namespace

// Compares the complete statement, so the order of the clauses, their spacing and their
// parentheses all count. A deliberate change to the builder's output needs the same change here.
TEST(DatabaseSelectionSql, CashCriteriaGiveTheirClausesInOrder)
{
    // WHERE 1=1 is what lets each criterion be appended with a leading AND. With no criterion it
    // stays alone and selects every session.
    const std::string base = "SELECT id_session FROM cash_table_session_summary WHERE 1=1";
    struct Case
    {
        const char* name;
        AdvancedCriteria criteria;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing chosen", AdvancedCriteria(), base});
    {
        AdvancedCriteria c;
        c.gameTypes = "2,3";
        // Mode 1 takes one day and turns it into two bounds, 00:00:00 and 23:59:59 of 7 May 2023,
        // both inclusive.
        c.dateMode = 1;
        c.date = wxDateTime(7, wxDateTime::May, 2023);
        cases.push_back({"omaha on one day", c,
                         base + " AND id_gametype in (2,3) AND (datefix_fromutc[date_start] >= '2023/05/07 00:00:00' "
                                "AND datefix_fromutc[date_start] <= '2023/05/07 23:59:59')"});
    }
    {
        AdvancedCriteria c;
        // Mode 2 has a lower bound only, so dateEnd stays unset and must leave no trace in the
        // statement.
        c.dateMode = 2;
        c.date = wxDateTime(7, wxDateTime::May, 2023);
        c.sites = ids({100});
        cases.push_back({"since a day, one site", c,
                         base + " AND (datefix_fromutc[date_start] >= '2023/05/07 00:00:00') AND (id_site IN (100))"});
    }
    {
        AdvancedCriteria c;
        // Mode 3 includes the whole end day: an end of 31 March becomes <= '2024/03/31 23:59:59',
        // not midnight at its start.
        c.dateMode = 3;
        c.date = wxDateTime(1, wxDateTime::Jan, 2024);
        c.dateEnd = wxDateTime(31, wxDateTime::Mar, 2024);
        c.sites = ids({100, 200});
        c.limits = ids({3, 1});
        cases.push_back({"between dates, two sites, two stakes", c,
                         base + " AND (datefix_fromutc[date_start] >= '2024/01/01 00:00:00' AND "
                                "datefix_fromutc[date_start] <= '2024/03/31 23:59:59') AND (id_site IN (100,200)) AND "
                                "(id_limit IN (3,1))"});
    }
    for (const Case& c : cases)
    {
        // Adds the case's name to a failure message; as the check below is an EXPECT, the
        // remaining cases still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(DatabaseSelection::cashSelectionSQL(c.criteria)), c.expected);
    }
}

TEST(DatabaseSelectionSql, TournamentCriteriaGiveBuyinsDescriptionsAndTheDetailsJoin)
{
    const std::string base = "SELECT id_tourney FROM tourney_summary WHERE 1=1";
    struct Case
    {
        const char* name;
        AdvancedCriteria criteria;
        std::string expected;
    };
    std::vector<Case> cases;
    {
        AdvancedCriteria c;
        c.buyins = {noBuyin()};
        cases.push_back({"only N/A", c, base + " AND ((amt_buyin=0.0))"});
    }
    {
        AdvancedCriteria c;
        // Buy-ins are alternatives, so they are joined by OR inside one outer pair of parentheses.
        // Without that pair a following AND clause would bind to the last buy-in alone.
        c.buyins = {noBuyin(), buyin(10, "USD")};
        cases.push_back({"N/A and an amount", c,
                         base + " AND ((amt_buyin=0.0) OR (amt_buyin=10.00 AND currency='USD'))"});
    }
    {
        AdvancedCriteria c;
        // Amounts are written with two decimals (2.5 becomes 2.50), and the quote in the currency
        // code is doubled so that it cannot end the SQL literal.
        c.buyins = {buyin(1000, "EUR"), buyin(2.5, "O'K")};
        // The column is expected with its table name, since id_table_type also exists in
        // tourney_table_type, which the details case adds to the FROM list.
        c.tableTypes = ids({4});
        cases.push_back({"two amounts, a quote in the code, one description", c,
                         base + " AND ((amt_buyin=1000.00 AND currency='EUR') OR (amt_buyin=2.50 AND "
                                "currency='O''K')) AND (tourney_summary.id_table_type IN (4))"});
    }
    {
        AdvancedCriteria c;
        c.gameTypes = "1";
        // The details text is appended as it stands and brings its own join condition. Its
        // presence must also add tourney_table_type to the FROM list, or the condition would name
        // a table the query does not have.
        c.detailsSQL = " AND (tourney_summary.id_table_type = tourney_table_type.id_table_type) AND (x)";
        cases.push_back({"details join the table types", c,
                         "SELECT id_tourney FROM tourney_summary, tourney_table_type WHERE 1=1 AND id_gametype in (1)"
                         " AND (tourney_summary.id_table_type = tourney_table_type.id_table_type) AND (x)"});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(DatabaseSelection::tourneySelectionSQL(c.criteria)), c.expected);
    }
}

TEST(DatabaseSelectionSql, ObservedOnlyClausesEscapeTheName)
{
    // The player name goes into an E'' literal, where the quote is escaped by a backslash instead
    // of being doubled as in the currency code. The tournament query writes the site id in quotes,
    // the cash query below without them.
    EXPECT_EQ(text(DatabaseSelection::tourneyObservedOnlySQL("O'Neil", 100)),
              " AND (id_tourney NOT IN (SELECT DISTINCT id_tourney FROM tourney_results WHERE id_player=(select "
              "id_player from player where player_name=E'O\\'Neil' and id_site='100')))");
    const std::string cash = text(DatabaseSelection::cashObservedOnlySQL("O'Neil", 100));
    EXPECT_NE(cash.find("player_name=E'O\\'Neil' and id_site=100"), std::string::npos) << cash;
    // rfind with position 0 can match only at the start, so a result of 0 means the clause begins
    // with this text, including the leading AND that lets it follow WHERE 1=1.
    EXPECT_EQ(cash.rfind(" AND (id_session NOT IN (SELECT DISTINCT id_session FROM cash_hand_player_statistics", 0),
              0u);
}

class PgGuiDatabasePurge : public DataMaintenanceFixture
{
public:
    // Hides the base class's static function of the same name, so gtest calls just this one and
    // the database part has to be started from here, after the toolkit.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        DataMaintenanceFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        // Checked before the base SetUp so that a machine without a display does no database work
        // for these tests.
        if (!GuiFixture::available())
            GTEST_SKIP() << "needs a display";
        DataMaintenanceFixture::SetUp();
        // A skip or a failed ASSERT inside the base SetUp returns from that function only. Without
        // this check the statements below would run although the fixture is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The cache functions that the statistic definitions would make, recording whom
        // they were called for.
        exec("CREATE TABLE vn_cache_calls (n serial, kind text, id_player integer)");
        // Makes four functions, from update_cash_cache_player to
        // update_tourney_custom_cache_player. Each one stores its kind and its argument, and the
        // serial column n keeps the order of the calls. The $$ quoting lets the body contain
        // single quotes.
        for (const char* kind : {"cash", "cash_custom", "tourney", "tourney_custom"})
            exec(std::string("CREATE OR REPLACE FUNCTION update_") + kind +
                 "_cache_player(integer) RETURNS void LANGUAGE sql AS $$ INSERT INTO vn_cache_calls (kind, id_player) "
                 "VALUES ('" + kind + "', $1) $$");
        // Answers are looked up by the box's caption, so a changed title in the dialog needs the
        // same change here. A test can replace an answer before it clicks.
        m_boxes = std::make_unique<WindowMainFixture::AnsweredBoxes>();
        m_boxes->answers["Confirm Purge"] = wxYES;
        m_boxes->answers["Vacuum Database?"] = wxNO;
        // The player object is shared by the whole process; clearing it keeps a player set
        // elsewhere from deciding what "Observed Only" does here.
        Player::inst()->setActivePlayer(wxString(), 0);
    }
    // gtest calls this after a skipped SetUp too, so the members may still be null.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy() on a top-level window leaves the deletion to event processing. Pumping here
        // lets the dialog go while the answered boxes and the database fixture still exist.
        GuiFixture::pumpEvents(20);
        m_boxes.reset();
        if (m_log)
            Player::inst()->setActivePlayer(wxString(), 0);
        DataMaintenanceFixture::TearDown();
    }

    // Builds the dialog on first use and then returns the same one. Rows that its lists are to
    // show must therefore be inserted before the first call, as the buy-ins test does.
    wdDatabasePurge* dialog()
    {
        if (!m_dialog)
            m_dialog = new wdDatabasePurge(nullptr, "Main");
        return m_dialog;
    }

    // Runs the action to its end before returning: ProcessEvent is synchronous and the message
    // boxes are answered by m_boxes, so a test can check the database straight away.
    void click(int id)
    {
        // The event goes to the dialog's own handler and is matched by id, so no button has to be
        // visible or have the focus.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog());
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    // Highlights rows holding the ids in column 0 of the grid, as the user's clicks would.
    // The list's report is not run here (the dialog is not shown), so the test gives the
    // grid its id column and rows.
    static void highlight(vnReportCtrl* grid, const std::vector<int>& rowIds)
    {
        // The column is added just once, so a test may highlight rows again on the same grid.
        if (grid->getColumnCount() == 0)
            grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_CENTER, true);
        grid->setRowCount(static_cast<int>(rowIds.size()));
        for (size_t i = 0; i < rowIds.size(); ++i)
        {
            // The display text carries the thousands separator the report shows.
            const wxString id = wxString::Format("%d", rowIds[i]);
            // Id 1234 is shown as "1,234", while the last argument carries the plain "1234". Ids
            // below 1000 are the same in both.
            grid->setDataIndex(static_cast<int>(i), 0, rowIds[i] >= 1000 ? wxString("1,") + id.Mid(1) : id, id);
        }
        // The last argument is false for the first row and true for the later ones, so that these
        // join the selection instead of replacing it.
        for (size_t i = 0; i < rowIds.size(); ++i)
            grid->setActiveRow(static_cast<int>(i), false, i > 0);
    }

    std::vector<std::string> captions() const { return m_boxes->captions(); }

    // The players whose cache rows of the kind were brought up to date, in call order.
    std::vector<int> cacheCalls(const std::string& kind)
    {
        // Sorted by the serial column, so a comparison also checks the order of the updates and
        // would show a player updated twice.
        return ints("SELECT id_player FROM vn_cache_calls WHERE kind = '" + kind + "' ORDER BY n");
    }

    std::unique_ptr<WindowMainFixture::AnsweredBoxes> m_boxes;
    // A plain pointer because wxWidgets deletes the window after Destroy(); a smart pointer would
    // delete it a second time.
    wdDatabasePurge* m_dialog = nullptr;
};

TEST_F(PgGuiDatabasePurge, SessionsPagePurgesTheHighlightedSessionsAndReportsCompletion)
{
    cashTables();
    // A table of its own that no purged session reaches.
    player(5);
    player(6);
    cashHand(300, 1, 5);
    cashRow(300, 5, 30, 1, "2024-06-01 12:00:00");
    cashRow(300, 6, 31, 1, "2024-06-01 12:00:00");
    session(30, 5, 1);
    session(31, 6, 1);
    highlight(dialog()->pages().sessions->grid, {10, 20});
    // Checks the selection before the purge, so that a highlighting problem is not mistaken for a
    // purge that removed too little.
    EXPECT_EQ(items(DatabaseSelection::selectedIds(dialog()->pages().sessions->grid, false)),
              (std::vector<int>{10, 20}));

    click(ID_SESSIONS_ACTION);

    // Sessions 10 and 20 go with their table groups (every session sharing a hand); 12,
    // left without hands, goes with the unused data.
    EXPECT_EQ(ints("SELECT id_session FROM cash_table_session_summary ORDER BY 1"), (std::vector<int>{30, 31}));
    EXPECT_EQ(ints("SELECT id_hand FROM cash_hand_summary ORDER BY 1"), (std::vector<int>{300}));
    // The two rows left are those of players 5 and 6 in hand 300.
    EXPECT_EQ(ints("SELECT count(*) FROM cash_hand_player_statistics"), (std::vector<int>{2}));
    // Player 1 sat in both groups; every affected player is updated once, in both caches.
    EXPECT_EQ(ints("SELECT id_player FROM vn_cache_calls WHERE kind = 'cash' ORDER BY id_player"),
              (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ints("SELECT count(*) FROM vn_cache_calls WHERE kind = 'cash_custom'"), (std::vector<int>{4}));
    EXPECT_TRUE(cacheCalls("tourney").empty());
    EXPECT_EQ(captions(), (std::vector<std::string>{"Confirm Purge", "Vacuum Database?", "Purge Complete"}))
        << m_boxes->describe();
    // The completion box may be suppressed by the user.
    ASSERT_EQ(m_boxes->asked.size(), 3u);
    // Indexing is allowed here because the ASSERT above stops the test unless three boxes were
    // recorded.
    EXPECT_TRUE(m_boxes->asked[2].allowOptOut);
    EXPECT_EQ(text(m_boxes->asked[0].message),
              "Once purged, the sessions cannot be restored without re-importing the original hand histories.\n\n"
              "Are you sure you want to do this?");
}

TEST_F(PgGuiDatabasePurge, NoAnswerPurgesNothing)
{
    cashTables();
    // Taken before the dialog exists, so the comparison also covers what opening it does to the
    // data.
    const std::string before = snapshot();
    // Replaces the wxYES from SetUp. The single caption expected below shows that the action ends
    // at this answer, before the vacuum question.
    m_boxes->answers["Confirm Purge"] = wxNO;
    highlight(dialog()->pages().sessions->grid, {10});
    click(ID_SESSIONS_ACTION);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Confirm Purge"}));
}

TEST_F(PgGuiDatabasePurge, TournamentsPagePurgesTheHighlightedTournaments)
{
    for (int id : {1, 2})
        player(id);
    blinds(1);
    tableType(1);
    tourney(50, 1, 1);
    tourney(51, 1, 2);
    tourneyHand(500, 50, 1, 1);
    tourneyHand(510, 51, 1, 2);
    tourneyRow(500, 1);
    // This hand row is player 2's link to tournament 50, for which the player has no result row.
    // The expected cache calls {1, 2} thus show that affected players are found through the hands.
    tourneyRow(500, 2);
    tourneyRow(510, 2);
    result(50, 1);
    result(51, 2);

    highlight(dialog()->pages().tourneys->grid, {50});
    click(ID_TOURNEYS_ACTION);

    EXPECT_EQ(ints("SELECT id_tourney FROM tourney_summary ORDER BY 1"), (std::vector<int>{51}));
    EXPECT_EQ(ints("SELECT id_hand FROM tourney_hand_summary ORDER BY 1"), (std::vector<int>{510}));
    EXPECT_EQ(ints("SELECT id_tourney FROM tourney_results ORDER BY 1"), (std::vector<int>{51}));
    EXPECT_EQ(cacheCalls("tourney"), (std::vector<int>{1, 2}));
    EXPECT_EQ(captions().back(), "Purge Complete") << m_boxes->describe();
}

TEST_F(PgGuiDatabasePurge, ObservedOnlyWithoutAnActivePlayerIsRefused)
{
    cashTables();
    const std::string before = snapshot();
    // SetValue sends no event, so the action has to read the check box itself when it runs.
    dialog()->pages().cashObserved->SetValue(true);
    click(ID_ADVANCED_CASH_ACTION);
    EXPECT_EQ(snapshot(), before);
    // The refusal is the only box: it comes before the purge is even offered for confirmation.
    EXPECT_EQ(captions(), (std::vector<std::string>{"Active Player Needed"})) << m_boxes->describe();

    dialog()->pages().tourneyObserved->SetValue(true);
    click(ID_ADVANCED_TOURNEY_ACTION);
    EXPECT_EQ(snapshot(), before);
    // The list keeps growing within a test, so 2 means that the tournament page added one box of
    // its own.
    EXPECT_EQ(captions().size(), 2u);
}

TEST_F(PgGuiDatabasePurge, AdvancedObservedOnlyKeepsEverySessionLinkedToTheActivePlayer)
{
    cashTables();
    // A table the hero never sat at: players 5 and 6 only.
    player(5);
    player(6);
    cashHand(300, 1, 5);
    cashRow(300, 5, 30, 1, "2024-06-01 12:00:00");
    cashRow(300, 6, 31, 1, "2024-06-01 12:00:00");
    session(30, 5, 1);
    session(31, 6, 1);
    // Set before the purge because name and site go into the NOT IN subquery that spares the
    // player's sessions.
    Player::inst()->setActivePlayer("P1", 100);

    dialog()->pages().cashObserved->SetValue(true);
    // Takes the other branch of the vacuum question; the purge must still end with the completion
    // box.
    m_boxes->answers["Vacuum Database?"] = wxYES;
    click(ID_ADVANCED_CASH_ACTION);

    EXPECT_EQ(ints("SELECT id_session FROM cash_table_session_summary ORDER BY 1"),
              (std::vector<int>{10, 11, 12, 20, 21}));
    EXPECT_EQ(ints("SELECT count(*) FROM cash_hand_summary WHERE id_hand = 300"), (std::vector<int>{0}));
    // Looks for the start of the logged statement, which shows that the clause was part of the
    // selection really executed.
    EXPECT_TRUE(m_log->has("wdDatabasePurge", "Executing: SELECT id_session FROM cash_table_session_summary WHERE "
                                              "1=1 AND (id_session NOT IN"));
    EXPECT_EQ(captions(), (std::vector<std::string>{"Confirm Purge", "Vacuum Database?", "Purge Complete"}))
        << m_boxes->describe();
}

TEST_F(PgGuiDatabasePurge, AdvancedPurgeWithoutCriteriaPurgesEverySession)
{
    cashTables();
    // Nothing is chosen on the page, so the selection is the bare WHERE 1=1.
    click(ID_ADVANCED_CASH_ACTION);
    EXPECT_TRUE(ints("SELECT id_session FROM cash_table_session_summary").empty());
    EXPECT_TRUE(ints("SELECT id_hand FROM cash_hand_summary").empty());
    EXPECT_EQ(captions().back(), "Purge Complete") << m_boxes->describe();
}

TEST_F(PgGuiDatabasePurge, BuyinsListKeepsAmountAndCurrencyBehindEachItem)
{
    player(1);
    tableType(1);
    tourney(60, 1, 1, "USD");
    tourney(61, 1, 1, "XYZ");
    // Tournament 60 gets an amount that needs both the thousands separator and two decimals; 61
    // keeps the 10 that appears as 10.00 below.
    exec("UPDATE tourney_summary SET amt_buyin = 1234.5 WHERE id_tourney = 60");
    wxCheckListBox* list = dialog()->pages().tourneyBuyins;
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(text(list->GetString(0)), "N/A");
    EXPECT_EQ(text(list->GetString(1)), "$1,234.50");
    EXPECT_EQ(text(list->GetString(2)), "USD10.00"); // an unknown code
    // N/A has no entry here, so the rows are one behind the list: item 2 belongs to buyinRows[1].
    ASSERT_EQ(dialog()->pages().buyinRows.size(), 2u);
    EXPECT_EQ(text(dialog()->pages().buyinRows[1].currency), "XYZ");

    // Checking the unknown-currency item purges only that tournament.
    list->Check(2);
    // The item reads USD but its row holds XYZ. A purge that went by the label would look for
    // 10.00 in USD, match neither tournament and leave 61 in place.
    click(ID_ADVANCED_TOURNEY_ACTION);
    EXPECT_EQ(ints("SELECT id_tourney FROM tourney_summary ORDER BY 1"), (std::vector<int>{60}));
}

TEST_F(PgGuiDatabasePurge, HideInformationTogglesAndThePlayerLabelFollowsThePlayer)
{
    // Without a player both the name and the text in parentheses are empty, which leaves " ()".
    EXPECT_EQ(text(dialog()->pages().playerLabel->GetLabel()), " ()");
    wxWindow* button = dialog()->FindWindow(ID_HIDE_INFORMATION);
    ASSERT_NE(button, nullptr);
    click(ID_HIDE_INFORMATION);
    // The caption names what the next click will do, so it changes to Show once the information is
    // hidden.
    EXPECT_EQ(text(button->GetLabel()), "Show Information");
    click(ID_HIDE_INFORMATION);
    EXPECT_EQ(text(button->GetLabel()), "Hide Information");

    player(1);
    // The dialog is already open, so the label has to be updated by the change of player itself;
    // no click or event pumping comes between.
    Player::inst()->setActivePlayer("P1", 100);
    const std::string label = text(dialog()->pages().playerLabel->GetLabel());
    // Checks the name and the opening parenthesis and leaves the text after them open.
    EXPECT_EQ(label.rfind("P1 (", 0), 0u) << label;
}
