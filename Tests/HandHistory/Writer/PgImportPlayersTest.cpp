// Players found or created by the per-database writer, aliases, the special players and
// the heroes that become the active player or join the previous players.

#include <utility>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"

namespace
{
// Tests the ids the writer hands out for player names, and what it does with heroes. The player
// hooks replace the real active and previous players with m_active and m_previous, so a test can
// preset them before acquire() and inspect them afterwards. Some effects appear at once, such as a
// new player row or the first active player, while changes to the previous players appear only
// when the writer ends.
class PgImportPlayersTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed set-up has
        // to end here as well.
        if (IsSkipped() || HasFatalFailure())
            return;
        HandHistoryDatabaseImport::PlayerHooks hooks;
        hooks.getActivePlayer = [this](wxString& name, int& siteId) {
            name = m_active.first;
            siteId = m_active.second;
        };
        hooks.setActivePlayer = [this](const wxString& name, int siteId) {
            m_active = {name, siteId};
            ++m_activeChanges;
        };
        hooks.getPreviousPlayers = [this](Array<wxString>& names, Array<int>& siteIds) {
            // The output arrays are emptied first, so whatever the caller passed in does not mix
            // with the list.
            names = Array<wxString>();
            siteIds = Array<int>();
            for (const auto& player : m_previous)
            {
                // Names and site ids are parallel arrays: the same index in both describes one
                // player.
                names.add(player.first);
                siteIds.add(player.second);
            }
        };
        hooks.setPreviousPlayers = [this](const Array<wxString>& names, const Array<int>& siteIds, bool save) {
            m_previous.clear();
            for (int i = 0; i < names.getCount(); ++i)
                m_previous.emplace_back(names[i], siteIds[i]);
            m_saved = save;
        };
        // Returns the index in m_previous, or -1 when the player is not listed. Name and site must
        // both match, and the name is compared with its case.
        hooks.findPlayer = [this](const wxString& name, int siteId) {
            for (size_t i = 0; i < m_previous.size(); ++i)
            {
                if (m_previous[i].first == name && m_previous[i].second == siteId)
                    return static_cast<int>(i);
            }
            return -1;
        };
        m_previousHooks = HandHistoryDatabaseImport::setPlayerHooks(hooks);
    }
    void TearDown() override
    {
        // Writers end (and hand over their heroes) while the recording hooks are in place.
        ImportWriterFixture::TearDown();
        HandHistoryDatabaseImport::setPlayerHooks(m_previousHooks);
    }

    // Joins the list in order, for example "Old@100|Zed@200", so that one comparison covers names,
    // sites and sequence. An empty list gives an empty string.
    std::string previous() const
    {
        std::string out;
        for (const auto& player : m_previous)
            out += (out.empty() ? "" : "|") + utf8(player.first) + "@" + std::to_string(player.second);
        return out;
    }

    // An empty name with site 0 is the state before any player is active.
    std::pair<wxString, int> m_active{wxString(), 0};
    int m_activeChanges = 0;
    std::vector<std::pair<wxString, int>> m_previous;
    bool m_saved = false;
    HandHistoryDatabaseImport::PlayerHooks m_previousHooks;
};

TEST_F(PgImportPlayersTest, EmptyDatabaseGetsTheSpecialPlayersFirst)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The columns are named instead of using SELECT *, so the expected text does not depend on the
    // table's column order.
    const std::string columns = "SELECT id_player, id_site, player_name, player_name_search, id_player_alias, "
                                "flg_note, flg_tag, flg_autonote, flg_anonymous FROM player ";
    // Both rows exist right after acquire(), before any player is asked for. Their search names
    // keep the capitals, unlike those of ordinary players such as "ann".
    EXPECT_EQ(rows(columns + "ORDER BY id_player"),
              "-1,0,[No Low Winner],[No Low Winner],0,f,f,f,f|0,0,[Split Pot],[Split Pot],0,f,f,f,f");
    EXPECT_EQ(writer->getPlayerID("Ann", 100, false, false, true), 1);
    writer->flushExecute();
    // The anonymous flag lands in its own column, not in the one before it.
    EXPECT_EQ(rows(columns + "WHERE id_player > 0"), "1,100,Ann,ann,0,f,f,f,t");
}

TEST_F(PgImportPlayersTest, NamesMatchWithoutCasePerSite)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    const int bob = writer->getPlayerID("Bob", 100, false, false, false);
    EXPECT_EQ(writer->getPlayerID("bob", 100, false, false, false), bob);
    EXPECT_EQ(writer->getPlayerID("BOB", 100, true, false, false), bob);
    // The site is part of the key, so the same name on site 200 is another player.
    const int otherSite = writer->getPlayerID("Bob", 200, false, false, false);
    EXPECT_NE(otherSite, bob);
    // The C++ literal holds one backslash. Quote and backslash must both reach the table
    // unchanged, with only the search name put in lower case.
    const int quoted = writer->getPlayerID("O'Neil \\x", 100, false, false, false);
    EXPECT_TRUE(writer->playerExists("BOB", 100));
    EXPECT_FALSE(writer->playerExists("Bob", 300));
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT id_player, id_site, player_name, player_name_search FROM player WHERE id_player > 0 "
                   "ORDER BY 1"),
              std::to_string(bob) + ",100,Bob,bob|" + std::to_string(otherSite) + ",200,Bob,bob|" +
                  std::to_string(quoted) + ",100,O'Neil \\x,o'neil \\x");
}

TEST_F(PgImportPlayersTest, AnIdIsHandedOutOnlyOnceItsRowIsStored)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The row is there as soon as the id is: no flush of the queue is needed.
    const int ann = writer->getPlayerID("Ann", 100, false, false, false);
    EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE id_player = " + std::to_string(ann)), "1");

    // A refused INSERT hands out no id and caches nothing.
    exec("ALTER TABLE player ADD CONSTRAINT refuse_test CHECK (player_name <> 'Refused')");
    // The CHECK constraint makes the server refuse the INSERT, so the caller gets kPlayerNotStored
    // and the player's name appears in playerError().
    EXPECT_EQ(writer->getPlayerID("Refused", 100, false, true, false), DatabaseVariables::kPlayerNotStored);
    EXPECT_TRUE(DatabaseVariables::playerError().Contains("Refused")) << utf8(DatabaseVariables::playerError());
    EXPECT_FALSE(writer->playerExists("Refused", 100));
    EXPECT_EQ(count("player WHERE player_name = 'Refused'"), 0);

    // Once the server takes it, the next hand that needs the player stores it once.
    exec("ALTER TABLE player DROP CONSTRAINT refuse_test");
    const int refused = writer->getPlayerID("Refused", 100, false, true, false);
    // Only a higher id is required, so the test leaves open whether the refused attempt used up a
    // number.
    EXPECT_GT(refused, ann);
    EXPECT_EQ(writer->getPlayerID("refused", 100, false, false, false), refused);
    EXPECT_EQ(count("player WHERE player_name = 'Refused'"), 1);

    // After a failure, a row that was stored although its answer was lost is taken, not
    // stored again under a new id.
    exec("ALTER TABLE player ADD CONSTRAINT refuse_test CHECK (player_name <> 'Lost')");
    EXPECT_EQ(writer->getPlayerID("Lost", 100, false, false, false), DatabaseVariables::kPlayerNotStored);
    exec("ALTER TABLE player DROP CONSTRAINT refuse_test");
    // Inserting the row directly plays the part of the INSERT whose answer was lost. Id 900 is far
    // from the writer's own counter, so getting it back proves the row was read from the table.
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, "
         "flg_tag, flg_anonymous) VALUES (900, 100, 'Lost', 'lost', 0, 'f', 'f', 'f')");
    EXPECT_EQ(writer->getPlayerID("Lost", 100, false, false, false), 900);
    EXPECT_EQ(count("player WHERE player_name_search = 'lost'"), 1);
}

TEST_F(PgImportPlayersTest, AliasesResolveUnlessTheRealRowIsAsked)
{
    // Second carries 57, the id of Main, in its alias column. The two special players are included
    // so that the writer has no need to create them.
    exec("INSERT INTO player VALUES (0, 0, '[Split Pot]', '[Split Pot]', 0, false, false, false), "
         "(-1, 0, '[No Low Winner]', '[No Low Winner]', 0, false, false, false), "
         "(57, 100, 'Main', 'main', 0, false, false, false), "
         "(60, 100, 'Second', 'second', 57, false, false, false)");
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The highest stored id is 60, so the next one is 61.
    EXPECT_EQ(writer->nextPlayerId.load(), 61);
    EXPECT_EQ(writer->getPlayerID("SECOND", 100, false, false, false), 57);
    // The third argument asks for the player's own row: true gives 60, where false follows the
    // alias to 57.
    EXPECT_EQ(writer->getPlayerID("Second", 100, true, false, false), 60);
    EXPECT_EQ(writer->getPlayerID("Main", 100, false, false, false), 57);
    // A new player is never an alias, and stored rows are not created again.
    EXPECT_EQ(writer->getPlayerID("Third", 100, false, false, false), 61);
    writer->flushExecute();
    // Four seeded rows and Third make five, so neither the special players nor the aliased ones
    // were stored twice.
    EXPECT_EQ(count("player"), 5);
}

TEST_F(PgImportPlayersTest, FirstHeroBecomesTheActivePlayerOthersJoinThePreviousPlayers)
{
    // Zed is listed already and will also turn up as a hero, which checks that a known player is
    // moved and not listed twice.
    m_previous = {{"Old", 100}, {"Zed", 200}};
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);

    // No player is active yet, so this hero takes the place at once, without waiting for the
    // writer to end.
    writer->getPlayerID("Hero", 100, false, true, false);
    EXPECT_EQ(utf8(m_active.first), "Hero");
    EXPECT_EQ(m_active.second, 100);
    // Once per player while the writer lives, whatever the case.
    writer->getPlayerID("HERO", 100, false, true, false);
    writer->getPlayerID("Hero", 100, false, true, false);
    EXPECT_EQ(m_activeChanges, 1);

    writer->getPlayerID("Zed", 200, false, true, false);
    writer->getPlayerID("Alt", 100, false, true, false);
    // The fourth argument is false here, so Villain is no hero and must not show up in the list.
    writer->getPlayerID("Villain", 100, false, false, false);
    // Nothing reaches the previous players before the writer ends.
    EXPECT_EQ(previous(), "Old@100|Zed@200");

    // Releasing the writer hands over its heroes. The expected order is what moving each one to
    // the front gives: Zed makes "Zed, Old", then Alt makes "Alt, Zed, Old". Hero is the active
    // player and stays out of the list.
    releaseHeld(writer);
    EXPECT_EQ(previous(), "Alt@100|Zed@200|Old@100");
    EXPECT_TRUE(m_saved);
    EXPECT_EQ(m_activeChanges, 1);
    EXPECT_TRUE(loggedHas("DatabaseVariables", "New hero encountered: Hero (100)"));
    EXPECT_TRUE(loggedHas("DatabaseVariables", "Setting active player: Hero (100)"));
    EXPECT_TRUE(loggedHas("DatabaseVariables", "Adding hero to list: Alt (100)"));
}

TEST_F(PgImportPlayersTest, HeroEqualToTheActivePlayerChangesNothing)
{
    // The active player is set before the writer exists, so the hero it meets is already the
    // current one.
    m_active = {"Hero", 100};
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    writer->getPlayerID("Hero", 100, false, true, false);
    releaseHeld(writer);
    EXPECT_EQ(m_activeChanges, 0);
    // The hero must not slip into the previous players either, since it is the active player.
    EXPECT_EQ(previous(), "");
}

TEST_F(PgImportPlayersTest, PreviousPlayersCountAsKnown)
{
    // Listed has no row in the player table, so a positive answer can only come from the previous
    // players. The site still counts: 200 is not a match.
    m_previous = {{"Listed", 100}};
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->playerExists("Listed", 100));
    EXPECT_FALSE(writer->playerExists("Listed", 200));
}
}
