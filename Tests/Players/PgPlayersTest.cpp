// The players subsystem against a tracker database: the import writer's first hero as the
// active player, the alias lookups, the Auto Rate settings, the rating and the rating run.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/QueryManager.h"
#include "Sites/StoredHandsServices.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Players/AutoRate.h"
#include "Players/AutoRateOptions.h"
#include "Players/Player.h"
#include "Players/RateThread.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteImportRun.h"

namespace
{
// Exercises active player, aliases, rating settings and rating itself on a real database. The
// first fixture gives each test a loaded Player and helpers for rows and connections. The second,
// derived from it, also imports a file of hands, so that there is something to rate. Rating tests
// store rules through AutoRate, rate one player directly or everybody through a RateThread, and
// then read the icons back from the database. The names "Main" and "Down" select a database that
// answers and one that cannot be reached.
class PgPlayers : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // The base set-up may have skipped or failed, and that ends only its own function, so it
        // is checked before Player is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        Player::inst()->load();
    }

    // A player row; returns its id.
    int addPlayer(int id, int site, const std::string& name)
    {
        // The search name is the lower-case form, which lets lookups ignore letter case. The name
        // goes into the statement as it is, so callers pass names without apostrophes.
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(tolower(c));
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, "
             "flg_tag, flg_anonymous) VALUES (" +
             std::to_string(id) + ", " + std::to_string(site) + ", '" + name + "', '" + lower + "', 0, 'f', 'f', 'f');");
        return id;
    }

    // A failed connection is recorded as a test failure, but the empty pointer is still returned
    // and the test carries on.
    SmartPointer<Connection> connection()
    {
        wxString error;
        SmartPointer<Connection> c = manager().getConnectionWait("Main", error, "PgPlayers", false);
        EXPECT_TRUE(c) << error;
        return c;
    }
};

TEST_F(PgPlayers, TheFirstHeroImportedBecomesTheActivePlayerAndIsSaved)
{
    const char* corpus = std::getenv("VN_CORPUS_DIR");
    if (!corpus)
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const wxString path = wxString(corpus) + "/fpdb/cash/Stars/Flop/NLHE-2max-USD-0.25-0.50-201005.Hitnrun.txt";
    const SiteImportRun::Tally tally = SiteImportRun::importFile(PokerStarsHandHistory::SITE_ID, path);
    EXPECT_GT(tally.stored, 0);
    wxString name;
    int site = 0;
    // The active player is checked twice: here as Player reports it, and below as the options hold
    // it, since the choice has to be saved as well.
    ASSERT_TRUE(Player::inst()->getActivePlayer(&name, &site, false, true));
    EXPECT_EQ(name, "Hero");
    EXPECT_EQ(site, PokerStarsHandHistory::SITE_ID);
    EXPECT_EQ(Options::getString("Players", "ActiveName", ""), "Hero");
    EXPECT_EQ(Options::getInteger("Players", "ActiveSiteID", 0), PokerStarsHandHistory::SITE_ID);
}

TEST_F(PgPlayers, MainAliasAndAliasedPlayers)
{
    addPlayer(10, 100, "Zed");
    addPlayer(11, 100, "Ann");
    addPlayer(12, 200, "bob");
    addPlayer(13, 100, "Cy");
    Player* player = Player::inst();
    EXPECT_EQ(player->getMainAlias(100, "ANN"), "ANN") << "no alias: the name as given";
    EXPECT_TRUE(player->getAliasedPlayers(100, "Zed").isEmpty());
    EXPECT_TRUE(player->getAliasedPlayers(100, "Nobody").isEmpty());
    wxString error;
    // Ann, bob and Cy all become aliases of Zed, id 10. Bob is on site 200, so an alias may join
    // players of different sites.
    for (const int member : {11, 12, 13})
        ASSERT_TRUE(manager().setAlias("Main", member, 10, error)) << error;
    EXPECT_EQ(player->getMainAlias(100, "Ann"), "Zed");
    EXPECT_EQ(player->getMainAlias(200, "BOB"), "Zed");
    // Bob exists only on site 200, so on site 100 nothing is found and the name comes back
    // unchanged.
    EXPECT_EQ(player->getMainAlias(100, "bob"), "bob") << "the same name on another site";
    // The main player is looked up without regard to letter case and is not part of his own list.
    const Array<Player::player_site> members = player->getAliasedPlayers(100, "zed");
    std::string listed;
    for (const Player::player_site& m : members)
        listed += (m.name + wxString::Format("@%d ", m.id_site)).ToStdString();
    EXPECT_EQ(listed, "Ann@100 bob@200 Cy@100 ");
}

TEST_F(PgPlayers, CriteriaReadFromAnEmptySettingsTable)
{
    // Cash and tournament settings have separate keys but the same defaults, so one body checks
    // both. Reads go partly by database name and partly by connection, as both overloads exist.
    for (const bool tournament : {false, true})
    {
        SmartPointer<Connection> c = connection();
        EXPECT_TRUE(AutoRateOptions::dontRateMe("Main", tournament));
        EXPECT_TRUE(AutoRateOptions::dontRateMe(c, tournament));
        EXPECT_EQ(AutoRateOptions::minHands("Main", tournament), 50);
        EXPECT_TRUE(AutoRateOptions::handsUseAll("Main", tournament));
        EXPECT_FALSE(AutoRateOptions::handsUseSince(c, tournament));
        // The default start date is midnight on the first of January of the current year, so the
        // year is compared with today's and not with a fixed number.
        const wxDateTime since = AutoRateOptions::handsUseSinceDate(c, tournament);
        ASSERT_TRUE(since.IsValid());
        EXPECT_EQ(since.GetYear(), wxDateTime::Today().GetYear());
        EXPECT_EQ(since.GetMonth(), wxDateTime::Jan);
        EXPECT_EQ(since.GetDay(), 1);
        EXPECT_EQ(since.GetHour(), 0);
        EXPECT_EQ(AutoRateOptions::playersAtTableWhich("Main", tournament), AutoRate::PAT_GTE);
        EXPECT_EQ(AutoRateOptions::playersAtTableMin(c, tournament), 2);
        EXPECT_EQ(AutoRateOptions::playersAtTableMax("Main", tournament), 2);
        EXPECT_FALSE(AutoRateOptions::autoRateAutoImport("Main", tournament));
        EXPECT_FALSE(AutoRateOptions::autoRateManualImport("Main", tournament));
        EXPECT_EQ(AutoRateOptions::iconDescription("Main", tournament, 16), "User Defined 1");
        // With nothing stored, an icon's priority is its own number: 7 gives 7. A negative icon
        // gives 0.
        EXPECT_EQ(AutoRateOptions::iconPriority("Main", tournament, 7), 7);
        EXPECT_EQ(AutoRateOptions::iconPriority("Main", tournament, -3), 0);
    }
}

TEST_F(PgPlayers, StoredCriteriaAndTheirWrites)
{
    // Each value is one the readers do not accept as written. TRUE and yes both read as false, abc
    // reads as 0 and not as the default of 50, and between in lower case falls back to the default
    // choice.
    exec("INSERT INTO settings VALUES ('ar_crit_dontrateme_cash', 'TRUE'), ('ar_crit_minhands_cash', 'abc'), "
         "('ar_crit_pat_which_cash', 'between'), ('ar_crit_handsusesince_tourney', 'yes');");
    manager().setActiveDatabaseName(wxString());
    manager().setActiveDatabaseName("Main");
    SmartPointer<Connection> c = connection();
    EXPECT_FALSE(AutoRateOptions::dontRateMe(c, false));
    EXPECT_EQ(AutoRateOptions::minHands(c, false), 0);
    EXPECT_EQ(AutoRateOptions::playersAtTableWhich(c, false), AutoRate::PAT_GTE);
    EXPECT_FALSE(AutoRateOptions::handsUseSince(c, true));

    // The writers share their names with the readers and take the new value as one more argument.
    // The result tells whether the write succeeded.
    EXPECT_TRUE(AutoRateOptions::playersAtTableWhich("Main", false, AutoRate::PAT_BETWEEN));
    EXPECT_TRUE(AutoRateOptions::minHands("Main", true, 25));
    wxDateTime day(14, wxDateTime::Mar, 2025);
    EXPECT_TRUE(AutoRateOptions::handsUseSinceDate("Main", false, day));
    // Each limit is written with a comma after it, the last one included, so 3, 7 and 12 are
    // stored as "3,7,12,".
    Array<int> limits;
    limits.add(3);
    limits.add(7);
    limits.add(12);
    EXPECT_TRUE(AutoRateOptions::limits("Main", false, limits));
    EXPECT_TRUE(AutoRateOptions::iconDescription("Main", false, 3, "Shark"));
    EXPECT_TRUE(AutoRateOptions::iconPriority("Main", false, 3, 9));
    // The raw rows are compared so that key names and spellings stay fixed. Between has its
    // capital letter here, the form that the reader recognises, and the icon description key has
    // no "ar_" in front.
    EXPECT_EQ(rows("SELECT setting_name, setting_value FROM settings WHERE setting_name IN ('ar_crit_pat_which_cash', "
                   "'ar_crit_minhands_tourney', 'ar_crit_handsusesin_dt_cash', 'ar_crit_limits_cash', "
                   "'icon_desc_cash_3', 'ar_icon_priority_cash_3') ORDER BY 1"),
              "ar_crit_handsusesin_dt_cash,2025/03/14|ar_crit_limits_cash,3,7,12,|ar_crit_minhands_tourney,25|"
              "ar_crit_pat_which_cash,Between|ar_icon_priority_cash_3,9|icon_desc_cash_3,Shark");
    EXPECT_EQ(AutoRateOptions::playersAtTableWhich("Main", false), AutoRate::PAT_BETWEEN);
    EXPECT_EQ(AutoRateOptions::iconDescription("Main", false, 3), "Shark");
    // Only the day is stored, so the time reads back as midnight.
    EXPECT_EQ(AutoRateOptions::handsUseSinceDate("Main", false).Format("%Y/%m/%d %H:%M"), "2025/03/14 00:00");
    EXPECT_TRUE(AutoRateOptions::limits("Main", false, Array<int>()));
    EXPECT_EQ(rows("SELECT count(*) FROM settings WHERE setting_name = 'ar_crit_limits_cash'"), "0")
        << "the empty text deletes the key";
}

TEST_F(PgPlayers, AFailedWriteSaysSoAndIsNotCached)
{
    // The default text is read before and after the failed write. Getting "Sad" both times shows
    // that the rejected text was not kept in memory.
    EXPECT_EQ(AutoRateOptions::iconDescription("Down", false, 4), "Sad");
    EXPECT_FALSE(AutoRateOptions::iconDescription("Down", false, 4, "Never stored"));
    EXPECT_EQ(AutoRateOptions::iconDescription("Down", false, 4), "Sad");
    EXPECT_FALSE(AutoRateOptions::minHands("Down", false, 10));
    Array<AutoRate::icon_info> rules;
    AutoRate::icon_info fishy;
    fishy.icon = 1;
    fishy.description = "Fishy";
    fishy.priority = 1;
    rules.add(fishy);
    EXPECT_FALSE(AutoRate::inst()->save("Down", false, rules));
    // The rule is saved for tournaments only, which the two loads below depend on.
    EXPECT_TRUE(AutoRate::inst()->save("Main", true, rules));
    Array<AutoRate::icon_info> back;
    AutoRate::inst()->load(connection(), true, back);
    EXPECT_EQ(back.getCount(), 1);
    // The array still holds the tournament rule from the load above. A count of 0 shows both that
    // loading replaces the contents and that cash rules are kept apart.
    AutoRate::inst()->load("Main", false, back);
    EXPECT_EQ(back.getCount(), 0);
}

TEST_F(PgPlayers, RatingRefusesWhatItCannotRate)
{
    Array<wxString> players;
    Array<int> sites;
    wxString error;
    // The missing connection is reported even though there are no players to rate, so that check
    // comes before the one for empty arrays.
    EXPECT_FALSE(AutoRate::inst()->ratePlayers(SmartPointer<Connection>(), players, sites, nullptr, nullptr, false,
                                               1, error));
    EXPECT_EQ(error, "Unable to auto rate null database");
    error.clear();
    // No players is a success with no error text, not a refusal.
    EXPECT_TRUE(AutoRate::inst()->ratePlayers(connection(), players, sites, nullptr, nullptr, false, 1, error));
    EXPECT_EQ(error, "");
    // Names and sites belong together by index, so two names with one site cannot be paired and
    // the call is refused.
    players.add("Ann");
    players.add("Bob");
    sites.add(100);
    EXPECT_FALSE(AutoRate::inst()->ratePlayers(connection(), players, sites, nullptr, nullptr, false, 1, error));
    EXPECT_EQ(error, "Players array and sites array do not match sizes");
}

TEST_F(PgPlayers, ARunOverADatabaseWithoutCashSessionsRatesNothing)
{
    // The initializer is declared before the thread object so that it is destroyed after it, which
    // keeps wxWidgets initialised for the whole life of the thread.
    wxInitializer toolkit;
    RateThread run("Main", false);
    // Wait returns when the thread has ended, so the totals below are final and not a snapshot.
    run.Wait();
    wxMutexLocker lock(run.mutex);
    EXPECT_EQ(run.total, 0);
    EXPECT_EQ(run.rated, 0);
    EXPECT_TRUE(run.takeMessages().isEmpty());
    int site = 0;
    int oldIcon = 0;
    int newIcon = 0;
    wxString name;
    wxString stats;
    EXPECT_FALSE(run.getLastPlayerInfo(site, name, oldIcon, newIcon, stats));
}

TEST_F(PgPlayers, ARunOverADatabaseThatCannotBeReachedLeavesItsMessage)
{
    wxInitializer toolkit;
    RateThread run("Down", false);
    run.Wait();
    // The thread has no return value for the error, so it leaves a message that can still be taken
    // after it has ended.
    const Array<RateThread::message_info> messages = run.takeMessages();
    ASSERT_EQ(messages.getCount(), 1);
    EXPECT_EQ(messages[0].caption, "Unable to Connect to Database");
}
} // namespace

namespace
{
// Hands of the corpus imported into "Main": Hero and Player1 heads-up on PokerStars.
class PgPlayersRating : public PgPlayers
{
protected:
    void SetUp() override
    {
        PgPlayers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const char* corpus = std::getenv("VN_CORPUS_DIR");
        if (!corpus)
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        // What the program installs at start, without the network.
        StoredHandsServices::installOffline();
        // The old folder is remembered before the switch to the temporary one, because TearDown
        // has to put it back for later tests.
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        Options::setAppDirectory(m_app.path());
        StatManager::inst()->loadStats();
        {
            // The inner block drops this connection as soon as the cache has been created, before
            // the import begins.
            wxString error;
            SmartPointer<Connection> c = manager().getConnectionWait("Main", error, "PgPlayersRating", true);
            ASSERT_TRUE(c) << error;
            ASSERT_TRUE(StatManager::inst()->cacheCreate(c, error, true, false)) << error;
        }
        CurrencyManager::m_inst.init();
        const SiteImportRun::Tally tally = SiteImportRun::importFile(
            PokerStarsHandHistory::SITE_ID,
            wxString(corpus) + "/fpdb/cash/Stars/Flop/NLHE-2max-USD-0.25-0.50-201005.Hitnrun.txt");
        ASSERT_GT(tally.stored, 0);
        // The default minimum is 50 hands, which could leave a player of a short file unrated.
        // With 1, every player who has a hand qualifies.
        ASSERT_TRUE(AutoRateOptions::minHands("Main", false, 1));
    }
    // GoogleTest calls this even when SetUp skipped or failed, so the old folder may never have
    // been recorded and is restored only if it was. Queries are stopped first, while the database
    // set-up they use is still in place.
    void TearDown() override
    {
        QueryManager::inst()->stopAllQueries();
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        PgPlayers::TearDown();
    }
    wxString m_previousApp;
    TestSupport::TempDir m_app;

    void saveRules(const wxString& text)
    {
        // After the header line, each rule is one line split by tabs: icon, description, priority
        // and conditions. A condition holds a stat, an operator and two values in quotes and ends
        // with a bar, and the second value is empty for a one-sided operator.
        Array<AutoRate::icon_info> rules;
        AutoRate::inst()->loadData(text, rules);
        ASSERT_TRUE(AutoRate::inst()->save("Main", false, rules));
    }

    // Rates one player on PokerStars for cash games and limit category 1, the number that ends up
    // in id_filter. The false before it means that this is not a tournament rating.
    bool rate(const wxString& name, Array<int>& icons, Array<wxString>& stats, wxString& error)
    {
        Array<wxString> players;
        players.add(name);
        Array<int> sites;
        sites.add(PokerStarsHandHistory::SITE_ID);
        return AutoRate::inst()->ratePlayers(connection(), players, sites, &stats, &icons, false, 1, error);
    }
};

TEST_F(PgPlayersRating, PriorityOrderThenRuleSetOrderAndTheStoredIcon)
{
    // Icon 7 comes first by priority but needs at least 100000 hands, and icon 9 has no
    // conditions, which does not count as a match. Icons 4 and 5 share priority 2 and both fit, so
    // the earlier line wins. Icon 6 would fit too, but a priority of 0 keeps it out.
    saveRules("VN4 Auto Rate\tv1.0\n"
              "7\tNever\t1\t\"Hands\",\"between\",\"100000\",\"200000\"|\n"
              "9\tNo rules\t1\t\n"
              "4\tFirst of two\t2\t\"Hands\",\"between\",\"1\",\"1000\"|\n"
              "5\tSecond of two\t2\t\"Hands\",\">=\",\"1\",\"\"|\n"
              "6\tOut of range\t0\t\"Hands\",\">=\",\"1\",\"\"|\n");
    Array<int> icons;
    Array<wxString> stats;
    wxString error;
    ASSERT_TRUE(rate("Player1", icons, stats, error)) << error;
    ASSERT_EQ(icons.getCount(), 1);
    EXPECT_EQ(icons[0], 4);
    ASSERT_EQ(stats.getCount(), 1);
    EXPECT_TRUE(stats[0].StartsWith("Hands: ")) << stats[0];
    // The stats are joined by a comma and a space, and the text must not end with that separator.
    EXPECT_FALSE(stats[0].EndsWith(", "));
    const std::string id = scalar("SELECT id_player FROM player WHERE player_name = 'Player1'");
    EXPECT_EQ(rows("SELECT id_player, id_filter, val_icon FROM cash__icon"), id + ",1,4");
    // The stored icon is found under the lower-case name, so this lookup ignores letter case as
    // well.
    EXPECT_EQ(AutoRate::storedIcon(connection(), false, "player1", PokerStarsHandHistory::SITE_ID, 1), 4);

    // Rated again under other rules: the row is updated, not doubled.
    saveRules("VN4 Auto Rate\tv1.0\n8\tAll\t3\t\"Hands\",\">\",\"0\",\"\"|\n");
    // The results of the first rating are cleared so that they cannot be mistaken for those of the
    // second.
    icons = Array<int>();
    stats = Array<wxString>();
    ASSERT_TRUE(rate("Player1", icons, stats, error)) << error;
    EXPECT_EQ(rows("SELECT id_player, id_filter, val_icon FROM cash__icon"), id + ",1,8");
    EXPECT_TRUE(rows("SELECT count(*) FROM tourney__icon") == "0");
}

TEST_F(PgPlayersRating, NoIconHoldsAndTheOwnPlayerIsLeftOut)
{
    // Nobody with a hand has fewer than 1, so icon 7 cannot match and the rating moves on to icon
    // 8.
    saveRules("VN4 Auto Rate\tv1.0\n7\tNever\t1\t\"Hands\",\"<\",\"1\",\"\"|\n8\tAll\t2\t\"Hands\",\">=\",\"1\",\"\"|\n");
    Array<int> icons;
    Array<wxString> stats;
    wxString error;
    // Hero is the active player (the first hero imported) and "my_player_id" is not set.
    ASSERT_TRUE(rate("Hero", icons, stats, error)) << error;
    // Leaving the own player out is not an error: the call succeeds and simply adds no icon.
    EXPECT_TRUE(icons.isEmpty());
    // The default is true, so the own player is rated only after this has been stored as false.
    ASSERT_TRUE(AutoRateOptions::dontRateMe("Main", false, false));
    ASSERT_TRUE(rate("Hero", icons, stats, error)) << error;
    ASSERT_EQ(icons.getCount(), 1);
    EXPECT_EQ(icons[0], 8);

    // With the catch-all rule gone, nothing fits Player1. The rating still succeeds, and the icon
    // array stays empty.
    saveRules("VN4 Auto Rate\tv1.0\n7\tNever\t1\t\"Hands\",\"<\",\"1\",\"\"|\n");
    icons = Array<int>();
    ASSERT_TRUE(rate("Player1", icons, stats, error)) << error;
    EXPECT_TRUE(icons.isEmpty());
}

TEST_F(PgPlayersRating, ARunRatesEveryCashPlayerOncePerLimitCategory)
{
    saveRules("VN4 Auto Rate\tv1.0\n8\tAll\t2\t\"Hands\",\">=\",\"1\",\"\"|\n");
    // Without this, Hero would be left out and the expected totals of two players per category
    // would not hold.
    ASSERT_TRUE(AutoRateOptions::dontRateMe("Main", false, false));
    wxInitializer toolkit;
    RateThread run("Main", false);
    run.Wait();
    EXPECT_TRUE(run.takeMessages().isEmpty());
    // The number of categories is taken from the table, so the test does not depend on how many
    // there are. With 5 categories, for example, 10 ratings would be expected.
    const int categories = std::stoi(scalar("SELECT count(DISTINCT id_filter) FROM cash_limit"));
    {
        // The counters are shared with the thread, so they are read under its mutex, and the block
        // releases it before the results are fetched.
        wxMutexLocker lock(run.mutex);
        EXPECT_EQ(run.total, 2 * categories);
        EXPECT_EQ(run.rated, 2 * categories);
    }
    std::vector<std::string> results;
    int site = 0;
    // Starting at -1 makes sure that the 0 expected below was written by the run and is not just
    // the initial value.
    int oldIcon = -1;
    int newIcon = 0;
    wxString name;
    wxString stats;
    // Each call hands out one further result, in the order of rating, and false ends the loop when
    // none are left.
    while (run.getLastPlayerInfo(site, name, oldIcon, newIcon, stats))
        results.push_back((name + wxString::Format("/%d/%d", oldIcon, newIcon)).ToStdString());
    ASSERT_EQ(results.size(), static_cast<size_t>(2 * categories));
    // The old icon is 0 because neither player had been rated before, and 8 comes from the only
    // rule. The first two results are the two different players, not one player in two categories.
    EXPECT_EQ(results[0], "Hero/0/8");
    EXPECT_EQ(results[1], "Player1/0/8");
}
} // namespace
