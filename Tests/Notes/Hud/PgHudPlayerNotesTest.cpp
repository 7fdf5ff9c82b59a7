// Players' notes on the HUD's note icons, from the running table controller: real
// PokerStars hands imported into the HUD's database, a table of the test site seating
// three of their players under the default profile (whose player panel has a note icon),
// and the notes the icon is sent as the HUD program's stand-in records them.
#include "Hud/HudStoredHandsFixture.h"

#include <regex>

#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

using namespace HudTable;

namespace
{
const char* const kCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

class NotesSite : public TestSite
{
public:
    static constexpr int kSiteId = 151;
    int getSiteID() override { return kSiteId; }
    wxString getSiteAbbr() override { return "T51"; }
};

NotesSite& notesSite()
{
    static NotesSite* site = [] {
        auto* s = new NotesSite;
        SiteInterfaceManager::sm_inst.addInterface(s);
        return s;
    }();
    return *site;
}

class PgHudPlayerNotes : public StoredHandsFixture
{
protected:
    void SetUp() override
    {
        Notes::registerXmlHandler();
        setUpStoredHands(kCorpusFile, NotesSite::kSiteId);
        if (IsSkipped() || HasFatalFailure())
            return;
        notesSite().setLayout(SiteLayout{sixCentres(), 0, false});
        wxString error;
        m_connection = ConnectionManager::inst()->getConnectionWait("Main", error, "PgHudPlayerNotes", false);
        ASSERT_TRUE(m_connection) << utf8(error);
    }
    void TearDown() override
    {
        m_connection.release();
        StoredHandsFixture::TearDown();
    }

    std::vector<wxString> regulars(int count)
    {
        std::vector<wxString> names;
        for (int i = 0; i < count; ++i)
            names.push_back(wxString::FromUTF8(
                scalar("SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = "
                       "s.id_player WHERE p.player_name <> 'Hero' GROUP BY p.player_name ORDER BY count(*) DESC, "
                       "p.player_name LIMIT 1 OFFSET " +
                       std::to_string(i))));
        return names;
    }

    // The notes commands the stand-in received for the player: "rating|note" each, the
    // note as the record escapes it.
    std::vector<std::string> notesSent(const wxString& player)
    {
        std::vector<std::string> found;
        const std::regex form("^5\\|3:54\\|[0-9]+:[0-9]+\\|[0-9]+:([0-9]+)\\|[0-9]+:([^|]*)\\|[0-9]+:([^|]*)\\|[0-9]+:"
                              "(-?[0-9]+)\\|[0-9]+:([^|]*)\\|[0-9]+:([01])\\|(.*)$");
        for (const std::string& line : receivedStartingWith("5|3:54|"))
        {
            std::smatch m;
            if (std::regex_match(line, m, form) && m[2] == utf8(player))
                found.push_back(m[4].str() + "|" + m[5].str() + "|" + m[7].str());
        }
        return found;
    }
    static std::string literal(const std::string& text)
    {
        std::string out = "E'";
        for (char c : text)
        {
            if (c == '\'' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "'";
    }
    static bool anyContains(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    SmartPointer<Connection> m_connection;
};
} // namespace

// A seated player's stored note, rating and automatic notes reach his icon when his table
// is built; a note saved afterwards (on another thread, as the HUD's own saves are) is
// sent to the icon in the controller's next round. A player without a note gets rating 0
// and an empty note.
TEST_F(PgHudPlayerNotes, ASeatedPlayersNoteReachesHisIconAndASavedNoteRefreshesIt)
{
    const std::vector<wxString> names = regulars(3);
    wxString error;
    ASSERT_TRUE(NotesManager::m_inst.setPlayerNote(m_connection, NotesSite::kSiteId, names[0], 3,
                                                   "calls every river", error))
        << utf8(error);
    exec("INSERT INTO notes_auto (id_autonote, id_player, uuid_name, id_category, flg_tournament, id_gametype, note, "
         "cnt_times) SELECT 1, id_player, 'rule1', 1, false, 1, 'limps in early position', 4 FROM player WHERE "
         "player_name = " +
         literal(utf8(names[0])));

    start();
    const wxString table = unique("Notes");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(table)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = hand(table, "1", {1, 2, 3});
    h.site_id = NotesSite::kSiteId;
    for (int i = 0; i < 3; ++i)
        h.players[i].name = names[i];
    TableManager::processHand(h);

    ASSERT_TRUE(pump.until([&] { return anyContains(notesSent(names[0]), "calls every river"); }))
        << "the stored note reaches the seated player's icon";
    const std::vector<std::string> first = notesSent(names[0]);
    EXPECT_TRUE(first.back().rfind("3|", 0) == 0) << first.back();
    EXPECT_TRUE(anyContains(first, "limps in early position")) << "the automatic notes travel with the note";
    ASSERT_TRUE(pump.until([&] { return !notesSent(names[1]).empty(); }));
    EXPECT_TRUE(notesSent(names[1]).back().rfind("0||", 0) == 0) << notesSent(names[1]).back();

    // Saved on a thread of its own: the signal only marks the player.
    std::thread saver([&] {
        wxString e;
        SmartPointer<Connection> other = ConnectionManager::inst()->getConnectionWait("Main", e, "Saver", false);
        EXPECT_TRUE(other && NotesManager::m_inst.setPlayerNote(other, NotesSite::kSiteId, names[0], 6,
                                                                 "folds to any raise", e))
            << utf8(e);
    });
    saver.join();
    EXPECT_TRUE(hasLogged("Refreshing notes for Player: " + names[0]));
    ASSERT_TRUE(pump.until([&] { return anyContains(notesSent(names[0]), "folds to any raise"); }))
        << "the saved note reaches the icon in the next round";
    EXPECT_TRUE(notesSent(names[0]).back().rfind("6|", 0) == 0) << notesSent(names[0]).back();
    EXPECT_TRUE(hasLogged(wxString::Format("Update Notes: Player Data: %d:", NotesSite::kSiteId) + names[0]));
    EXPECT_FALSE(hasLogged("Player notes not available"));
}
