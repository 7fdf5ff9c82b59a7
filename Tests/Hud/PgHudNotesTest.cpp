// The note editor's requests as the HUD manager's thread hands them over: a note saved
// into every HUD database that can be reached, and the user told once when none kept it.
#include "HudTableFixture.h"

#include "Core/CoreHooks.h"
#include "Database/Connection.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"

using namespace HudTable;

namespace
{
// Runs each note request against two configured HUD databases, one that refuses connections and
// the fixture's own. Dialogs and stored notes are captured in vectors under m_lock, so nothing
// waits for a user and the tests can compare exact text.
class PgHudNotes : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // checked here before options and hooks are changed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A second HUD database on a port nobody listens on.
        DatabaseOptions::name(1, "Gone");
        DatabaseOptions::type(1, "postgres");
        DatabaseOptions::postgresDatabase(1, "gone");
        DatabaseOptions::postgresServer(1, "127.0.0.1");
        DatabaseOptions::postgresPort(1, 1);
        DatabaseOptions::postgresUser(1, "nobody");
        Array<wxString> databases;
        // The unreachable database comes first in the list, so a save that gave up at the first
        // failed connection would not get as far as HudTable.
        databases.add("Gone");
        databases.add("HudTable");
        HudOptions::databases(databases);
        // Caption and message are joined by a line break, which is why a test can match "Note Not
        // Saved\nThe note for ..." as one string. Answering wxOK at once keeps the caller from
        // blocking.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_dialogs.push_back(request.caption + "\n" + request.message);
            return wxOK;
        });
    }
    void TearDown() override
    {
        // The hooks outlive the fixture while the installed lambdas capture this, so they have to
        // be replaced before the object is destroyed.
        TableItemNoteEditor::setNoteStore(m_previousStore);
        CoreHooks::setMessageDialog(m_previousDialog);
        DatabaseOptions::name(1, wxString());
        Fixture::TearDown();
    }

    // The fields go in as site, player, colour 3 and note text; the logged line in the first test
    // shows them read back in that order.
    static HudCommand noteSave(const wxString& player, const wxString& note)
    {
        HudCommand command(HUD_CMD_NOTE_SAVE);
        command.push(TestSite::kSiteId);
        command.push(player);
        command.push(3);
        command.push(note);
        return command;
    }
    // Returns a copy made under the lock, so a test can inspect it while the hook may still be
    // appending.
    std::vector<wxString> dialogs()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_dialogs;
    }
    // Stands in for the notes subsystem: records each store, answering with `result`.
    void storeAnswering(bool result, const wxString& error = wxString())
    {
        m_previousStore = TableItemNoteEditor::setNoteStore(
            [this, result, error](SmartPointer<Connection>& connection, int siteId, const wxString& player,
                                  int colourId, const wxString& note, wxString& out) {
                std::lock_guard<std::mutex> guard(m_lock);
                // The first field is "db" only if the connection names its database, so a record
                // such as "db|<site>|O'Neil|3|calls too much" also shows that a usable connection
                // was passed.
                m_stored.push_back(wxString::Format("%s|%d|%s|%d|%s", connection->getDatabaseName().empty() ? "" : "db",
                                                    siteId, player, colourId, note));
                out = error;
                return result;
            });
    }

    CoreHooks::MessageDialogFn m_previousDialog;
    TableItemNoteEditor::NoteStore m_previousStore;
    std::mutex m_lock;
    std::vector<wxString> m_dialogs;
    std::vector<wxString> m_stored;
};
} // namespace

TEST_F(PgHudNotes, ANoteGoesIntoEveryDatabaseThatCanBeReached)
{
    storeAnswering(true);
    EXPECT_TRUE(dispatchHudRequest(noteSave("O'Neil", "calls too much")));
    // Checked without pumping, so the store has to be called before dispatchHudRequest returns.
    ASSERT_EQ(1u, m_stored.size()) << "the unreachable database is skipped";
    EXPECT_EQ(wxString::Format("db|%d|O'Neil|3|calls too much", TestSite::kSiteId), m_stored[0]);
    EXPECT_EQ(1u, countLogged("Gone: Unable to get database connection: ", "TableItemNoteEditor"));
    EXPECT_TRUE(hasLogged(wxString::Format("Note Save: Site: %d, Player: O'Neil, ColorID: 3, Notes Len: 14",
                                           TestSite::kSiteId),
                          "TableItemNoteEditor"));
    EXPECT_TRUE(hasLogged("Note Save: Database: HudTable (O'Neil)", "TableItemNoteEditor"));
    // The condition is never true, so this pumps for the full 300 ms and gives a wrongly queued
    // dialog time to appear before the check.
    pump.until([] { return false; }, 300);
    EXPECT_TRUE(dialogs().empty()) << "one database kept it";
}

TEST_F(PgHudNotes, ANoteNoDatabaseKeptIsToldOnceWithEveryError)
{
    storeAnswering(false, "No player 'o'neil' found");
    EXPECT_TRUE(dispatchHudRequest(noteSave("O'Neil", "calls too much")));
    ASSERT_TRUE(pump.until([&] { return !dialogs().empty(); }));
    // Keeps pumping after the first dialog, so that a second one, say one per database, would be
    // counted.
    pump.until([] { return false; }, 300);
    ASSERT_EQ(1u, dialogs().size());
    const wxString shown = dialogs()[0];
    EXPECT_TRUE(shown.StartsWith("Note Not Saved\nThe note for O'Neil could not be saved:")) << utf8(shown);
    EXPECT_TRUE(shown.Contains("\nGone: ")) << "the unreachable database's error";
    EXPECT_TRUE(shown.Contains("\nHudTable: No player 'o'neil' found")) << utf8(shown);
    EXPECT_TRUE(hasLogged("The note for O'Neil was not saved", "TableItemNoteEditor (ERROR)"));
}

TEST_F(PgHudNotes, WithoutTheNotesStoreTheUserIsToldTheNoteIsNotKept)
{
    // An empty function takes the store's place; the old one is kept for TearDown.
    m_previousStore = TableItemNoteEditor::setNoteStore(TableItemNoteEditor::NoteStore());
    EXPECT_TRUE(dispatchHudRequest(noteSave("p1", "x")));
    ASSERT_TRUE(pump.until([&] { return !dialogs().empty(); }));
    EXPECT_TRUE(dialogs()[0].Contains("HudTable: Player notes are not available in this build"));
}

TEST_F(PgHudNotes, ABuddyMarkHasTheTablesOfThatPlayerPopulatedAgain)
{
    start();
    const wxString name = unique("Buddy");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(hand(name, "1"));
    // Waits until the hand's own round has cleared m_newHand; otherwise that flag could be
    // mistaken for the effect of the mark.
    ASSERT_TRUE(pump.until([&] {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_seats.getCount() == 3 && !table.m_newHand)
                    return true;
            return false;
        });
    }));
    std::vector<wxString> marked;
    // The lambda holds a reference to the local vector, so the previous store must be back before
    // the test returns. An ASSERT between here and that restore could leave early and skip it.
    const auto previous = TableItemNoteEditor::setBuddyStore(
        [&](const wxString& player, int, bool buddy) { marked.push_back(player + (buddy ? "+" : "-")); });
    // Clears the table's flag, sends the mark and returns the flag as the request left it: true
    // means the table is due to be populated again.
    auto mark = [&](int site, const char* player) {
        HudCommand buddy(HUD_CMD_TOGGLE_BUDDY);
        buddy.push(site);
        buddy.push(wxString(player));
        buddy.push(true);
        // Under the tables lock, so that no round takes the mark away before it is read.
        return tables([&](auto& t, auto&) {
            for (HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    table.m_newHand = false;
            EXPECT_TRUE(dispatchHudRequest(buddy));
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    return table.m_newHand;
            return false;
        });
    };
    EXPECT_FALSE(mark(TestSite::kSiteId + 1, "p2")) << "the same name on another site";
    EXPECT_TRUE(mark(TestSite::kSiteId, "p2")) << "the table populates its groups again";
    TableItemNoteEditor::setBuddyStore(previous);
    // Both marks reach the store, including the one for the other site that left the table alone,
    // so the matching site's mark is at index 1.
    ASSERT_EQ(2u, marked.size());
    EXPECT_EQ("p2+", marked[1]);
    EXPECT_TRUE(hasLogged("Player: p2  Buddy: true", "TableItemNoteEditor"));
}
