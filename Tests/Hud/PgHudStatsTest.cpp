// The statistics of a HUD table from the running controller: real PokerStars hands
// imported into the HUD's database through the import writer, a table of the test site
// seating three of their players, the profile's statistic queries queued, run on the
// query channels and their results formatted into the items the HUD program shows.
#include "HudStoredHandsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

#include "Core/FontManager.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudRequests.h"
#include "Hud/LiveStatsManager.h"
#include "Hud/WindowUpdater.h"
#include "Hud/TableItem.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

using namespace HudTable;

namespace
{
const char* const kCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";
const wxString kProfile = "Cash - Default";

// The test site under a site number that the player table can hold, so that the
// imported players can sit at its tables.
class StatsSite : public TestSite
{
public:
    static constexpr int kSiteId = 149;
    int getSiteID() override { return kSiteId; }
    wxString getSiteAbbr() override { return "T50"; }
    wxString getSiteName() override { return "HudStatsSite"; }
};

StatsSite& statsSite()
{
    static StatsSite* site = [] {
        auto* created = new StatsSite();
        SiteInterfaceManager::sm_inst.addInterface(created);
        return created;
    }();
    return *site;
}

class PgHudStats : public StoredHandsFixture
{
protected:
    void SetUp() override
    {
        setUpStoredHands(kCorpusFile, StatsSite::kSiteId);
        if (IsSkipped() || HasFatalFailure())
            return;
        statsSite().setLayout(SiteLayout{sixCentres(), 0, false});
    }

    // Calls fn(table, profile query, row) for every statistic row of the named table's
    // profile queries (the statistic's name is the query's column row + 3), under the
    // tables' lock.
    template <typename Fn>
    void eachRow(const wxString& table, Fn fn)
    {
        tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& info : t)
            {
                if (info.m_tableName != table || !info.m_tableItems)
                    continue;
                for (const auto& query : info.m_tableItems->m_profileData.m_queries)
                    for (int row = 0; query && row + 3 < query->m_columns.getCount() && row < query->m_items.getCount();
                         ++row)
                        fn(info, *query, row);
            }
            return 0;
        });
    }

    // A hand of the test site's table with the players on seats 1, 2 and 3.
    static HandHistoryDatabase::hand_info seated(const wxString& table, const std::vector<wxString>& names)
    {
        HandHistoryDatabase::hand_info h = hand(table, "1", {1, 2, 3});
        h.site_id = StatsSite::kSiteId;
        for (int i = 0; i < 3; ++i)
            h.players[i].name = names[i];
        return h;
    }

    // The players with the most hands, most first.
    // The players with the most stored hands; without the hero when asked (his panel shows
    // the statistics of his own session).
    std::vector<wxString> regulars(int count, bool withHero = true)
    {
        std::vector<wxString> names;
        const std::string where = withHero ? "" : " WHERE p.player_name <> 'Hero'";
        for (int i = 0; i < count; ++i)
            names.push_back(wxString::FromUTF8(scalar(
                "SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player" +
                where + " GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1 OFFSET " +
                std::to_string(i))));
        return names;
    }
    // A player's chances to enter the pot and his voluntary entries, by plain SQL.
    std::pair<int, int> handsAndVpip(const wxString& name)
    {
        const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                                  "WHERE p.player_name = '" +
                                  utf8(wxReplace(name, "'", "''")) + "'";
        // A walk in the big blind is no chance to put money in.
        return {std::atoi(scalar("SELECT count(*)" + where +
                                 " AND NOT (s.flg_blind_b AND s.id_action_p = 0)").c_str()),
                std::atoi(scalar("SELECT count(*)" + where + " AND s.flg_vpip").c_str())};
    }

    void profileWithVpip()
    {
        LayoutManager& layouts = *LayoutManager::inst();
        wxString error;
        if (!layouts.hasProfile(kProfile))
        {
            ASSERT_TRUE(layouts.addProfile(kProfile, error)) << utf8(error);
        }
        layouts.addGroup(kProfile, "Stats", LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                         LayoutManager::SHOW_EVERYONE, wxString(), wxString(), true, wxColour(10, 20, 30), 0, 0,
                         wxString(), 0);
        Array<LayoutManager::cond_fmt> colours;
        LayoutManager::cond_fmt loose;
        loose.min = 30;
        loose.max = 100;
        loose.color = wxColour(0, 128, 255);
        colours.add(loose);
        layouts.addGroupItem(kProfile, "Stats", "VPIP", LayoutManager::ITEM_STAT,
                             FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva"), wxColour(255, 255, 255),
                             wxColour(0, 0, 0), 0, wxString(), wxNullColour, wxString(), wxNullColour, 0, wxString(),
                             LayoutManager::TIMES_OPPS_BOTH, 0, 0, true, LayoutManager::POSITION_ALL, 1, colours,
                             LayoutManager::HAS_POSITION_NA, LayoutManager::BETS_IN_POT_ANY);
    }

    // The last text the HUD program received for each item id.
    std::map<std::string, std::string> lastTexts()
    {
        std::map<std::string, std::string> texts;
        static const std::regex text("^5\\|3:47\\|7:([0-9]+)\\|10:([^|]*)\\|");
        for (const std::string& line : receivedStartingWith("5|3:47|"))
        {
            std::smatch m;
            if (std::regex_search(line, m, text))
                texts[m[1]] = m[2];
        }
        return texts;
    }
    // The VPIP item of the test's group for each seated player, by name: its id.
    std::map<wxString, std::string> vpipItems(const wxString& table)
    {
        return tables([&](auto& t, auto&) {
            std::map<wxString, std::string> items;
            for (const HudTableManager::table_info& info : t)
            {
                if (info.m_tableName != table || !info.m_tableItems)
                    continue;
                for (const auto& query : info.m_tableItems->m_profileData.m_queries)
                {
                    if (!query || query->m_showType != LayoutManager::SHOW_EVERYONE)
                        continue;
                    // The default profile's panel shows VPIP in the same query; the test's
                    // group is the one with the colour range.
                    for (int row = 0; row + 3 < query->m_columns.getCount() && row < query->m_items.getCount(); ++row)
                    {
                        if (query->m_columns[row + 3] != "VPIP")
                            continue;
                        for (const HudTableManager::seat_info& seat : info.m_seats)
                            if (seat.m_seat >= 1 && seat.m_seat <= query->m_items[row].getCount() &&
                                query->m_items[row][seat.m_seat - 1] &&
                                !query->m_items[row][seat.m_seat - 1]->getConditionalFormats().isEmpty())
                                items[seat.m_name] = std::to_string(query->m_items[row][seat.m_seat - 1]->getId());
                    }
                }
            }
            return items;
        });
    }
};
} // namespace

TEST_F(PgHudStats, ATablesProfileBecomesPrioritisedQueriesStartedOnTheirChannel)
{
    profileWithVpip();
    if (HasFatalFailure())
        return;
    const std::vector<wxString> names = regulars(3);
    start();
    const wxString name = unique("Queries");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = seated(name, names);
    TableManager::processHand(h);

    ASSERT_TRUE(pump.until([&] { return hasLogged("Retrieve: There are "); }));
    // The cache of this database is not complete: every query goes to the SLOW channel.
    // The first queries of a new table carry the unknown players' 100.
    for (const char* label : {"[EVY:LIFE:I$:63150]: ", "[EVY:LIFE:UC:63120]: "})
    {
        SCOPED_TRACE(label);
        bool queued = false;
        for (const wxString& line : m_user.logged("TableManager"))
            queued = queued || (line.StartsWith("Query [") && line.EndsWith(wxString(", ") + label + name));
        EXPECT_TRUE(queued);
    }
    EXPECT_FALSE(hasLogged("Query [", "TableManager (Error)"));
    // Started one after the other on the channel, the higher priority first.
    ASSERT_TRUE(pump.until([&] { return countLogged("Query Begin [") >= 2; }));
    std::vector<int> priorities;
    for (const wxString& line : m_user.logged("TableManager"))
        if (line.StartsWith("Query Begin ["))
        {
            EXPECT_TRUE(line.Contains("Channel: SLOW")) << utf8(line);
            priorities.push_back(wxAtoi(line.Mid(line.Find("Priority: ") + 10).BeforeFirst(',')));
        }
    ASSERT_GE(priorities.size(), 2u);
    EXPECT_GT(priorities[0], priorities[1]);
}

TEST_F(PgHudStats, SeatedPlayersGetTheirVpipWithCountsAndColour)
{
    profileWithVpip();
    if (HasFatalFailure())
        return;
    const std::vector<wxString> names = regulars(3, false);
    start();
    const wxString name = unique("Stats");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = seated(name, names);
    TableManager::processHand(h);

    ASSERT_TRUE(pump.until([&] { return countLogged("Query End [") >= 1; }));
    std::map<wxString, std::string> items;
    ASSERT_TRUE(pump.until([&] {
        items = vpipItems(name);
        if (items.size() < 3)
            return false;
        // An item shows "-" until its statistic comes back with its counts.
        const auto texts = lastTexts();
        for (const auto& entry : items)
            if (!texts.count(entry.second) || texts.at(entry.second).find("{TO:") == std::string::npos)
                return false;
        return true;
    })) << "every seated player's VPIP item got a text";
    const auto texts = lastTexts();
    for (const wxString& player : names)
    {
        SCOPED_TRACE(utf8(player));
        const auto [hands, vpip] = handsAndVpip(player);
        ASSERT_GT(hands, 0);
        const std::string shown = texts.at(items.at(player));
        const double percent = 100.0 * vpip / hands;
        static const std::regex form("^(\\{CLR:([0-9a-f]{6})\\})?([0-9]+)\\{TO:([0-9]+)/([0-9]+)\\}$");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(shown, m, form)) << shown;
        EXPECT_NEAR(percent, std::atof(m[3].str().c_str()), 0.5 + 1e-9) << shown;
        EXPECT_EQ(std::to_string(vpip), m[4].str());
        EXPECT_EQ(std::to_string(hands), m[5].str());
        EXPECT_EQ(percent >= 30 - 0.001 ? "0080ff" : "", m[2].str()) << "the colour of the range the value is in: " << shown;
    }
    EXPECT_TRUE(hasLogged("Query Begin [")) << "queries start on a channel";
}

// The controller's rounds follow the work, not only the clock: with the pause between
// rounds an hour long, a table's first hand and its next one both get their statistics.
// A hand handed over starts a round, the round after the profile's one-round wait follows
// at once, the queries a hand queues start in the round that queued them, and a running
// query's end is looked for without the pause.
TEST_F(PgHudStats, HandsGetTheirStatisticsWithoutWaitingForTheRoundPause)
{
    profileWithVpip();
    if (HasFatalFailure())
        return;
    const std::vector<wxString> names = regulars(3, false);
    start();
    struct LongPause
    {
        int previous = HudTableManager::setRoundPause(3600 * 1000);
        ~LongPause() { HudTableManager::setRoundPause(previous); }
    } pause;
    const wxString name = unique("Paused");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    // The round under way when the pause changed ends; nothing else is due for an hour.
    const size_t rounds = countLogged("Query End [");
    ASSERT_EQ(0u, rounds);

    for (const char* number : {"1", "2"})
    {
        SCOPED_TRACE(number);
        const size_t before = countLogged("Query End [");
        HandHistoryDatabase::hand_info h = seated(name, names);
        h.hand_number = number;
        TableManager::processHand(h);
        ASSERT_TRUE(pump.until([&] { return countLogged("Query End [") > before; }, 30000));
        std::map<wxString, std::string> items;
        ASSERT_TRUE(pump.until(
            [&] {
                items = vpipItems(name);
                const auto texts = lastTexts();
                if (items.size() < 3)
                    return false;
                for (const auto& entry : items)
                    if (!texts.count(entry.second) || texts.at(entry.second).find("{TO:") == std::string::npos)
                        return false;
                return true;
            },
            30000))
            << "every seated player's VPIP item got its statistic";
    }
}

// The hand in progress is a stored hand: the session, hero and live queries of the
// default profile run on the server through their rewriters, and the live table of the
// HUD table holds the hand.
TEST_F(PgHudStats, SessionHeroAndLiveQueriesRunForAStoredHand)
{
    HudOptions::retrieveSessionStats(true);
    const std::string handNo = scalar(
        "SELECT h.hand_no FROM cash_hand_summary h JOIN cash_hand_player_statistics s USING (id_hand) JOIN player p ON "
        "p.id_player = s.id_player WHERE p.player_name = 'Hero' AND (SELECT count(*) FROM cash_hand_player_statistics "
        "o WHERE o.id_hand = h.id_hand) >= 3 ORDER BY h.id_hand DESC LIMIT 1");
    ASSERT_FALSE(handNo.empty());
    std::vector<wxString> seated;
    for (int i = 0; i < 3; ++i)
        seated.push_back(wxString::FromUTF8(scalar(
            "SELECT p.player_name FROM cash_hand_summary h JOIN cash_hand_player_statistics s USING (id_hand) JOIN "
            "player p ON p.id_player = s.id_player WHERE h.hand_no = '" +
            handNo + "' ORDER BY (p.player_name = 'Hero') DESC, p.player_name LIMIT 1 OFFSET " + std::to_string(i))));
    ASSERT_EQ("Hero", utf8(seated[0]));
    start();
    const wxString name = unique("Session");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = hand(name, wxString::FromUTF8(handNo), {1, 2, 3}, 1);
    h.site_id = StatsSite::kSiteId;
    for (int i = 0; i < 3; ++i)
        h.players[i].name = seated[i];
    TableManager::processHand(h);

    for (const char* range : {":SESS:", ":HERO:", ":LV:"})
    {
        SCOPED_TRACE(range);
        EXPECT_TRUE(pump.until([&] {
            for (const wxString& line : m_user.logged("TableManager"))
                if (line.StartsWith("Query End [") && line.Contains(range))
                    return true;
            return false;
        }));
    }
    for (const wxString& line : m_user.logged("TableManager"))
        EXPECT_FALSE(line.StartsWith("Query Failure [")) << "every rewritten statement runs: " << utf8(line);
    bool heroSession = false;
    for (const wxString& line : m_user.logged("TableManager"))
        heroSession = heroSession || (line.StartsWith("Query End [") && line.Contains(":HERO:") &&
                                      line.Contains("Players Updated: 1,") && line.Contains("Hero ("));
    EXPECT_TRUE(heroSession) << "the hero's own statistics come from his session of the stored hand";
    LiveStatsManager* live = LiveStatsManager::inst();
    ASSERT_NE(nullptr, live);
    EXPECT_EQ("3", scalar("SELECT count(*) FROM live_cash_player")) << "the hand's players in the live table";
    HudOptions::retrieveSessionStats(false);
}

// With "Hud"/"MinHands" one above a player's hands, his items in the "Everyone" groups
// keep the text they had; the players with enough hands get their values.
TEST_F(PgHudStats, APlayerBelowTheMinimumHandsKeepsHisText)
{
    profileWithVpip();
    if (HasFatalFailure())
        return;
    const std::vector<wxString> names = regulars(3);
    const int fewest = std::min({handsAndVpip(names[0]).first, handsAndVpip(names[1]).first,
                                 handsAndVpip(names[2]).first});
    const int total = std::atoi(scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON "
                                       "p.id_player = s.id_player WHERE p.player_name = '" +
                                       utf8(names[2]) + "'").c_str());
    ASSERT_GT(fewest, 0);
    HudOptions::minHandsRequired(total + 1);
    start();
    const wxString name = unique("MinHands");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = seated(name, names);
    TableManager::processHand(h);
    std::map<wxString, wxString> shown;
    auto read = [&] {
        shown.clear();
        eachRow(name, [&](const HudTableManager::table_info& info, const auto& query, int row) {
            for (const HudTableManager::seat_info& seat : info.m_seats)
                if (query.m_columns[row + 3] == "VPIP" && seat.m_seat >= 1 &&
                    seat.m_seat <= query.m_items[row].getCount() && query.m_items[row][seat.m_seat - 1] &&
                    !query.m_items[row][seat.m_seat - 1]->getConditionalFormats().isEmpty())
                    shown[seat.m_name] = query.m_items[row][seat.m_seat - 1]->getText();
        });
        return shown.size() == 3 && shown[names[0]].Contains("{TO:");
    };
    EXPECT_TRUE(pump.until(read)) << "the regular with the most hands gets his value";
    EXPECT_TRUE(pump.until([&] { return countLogged("Query End [") >= 3 && read(); }));
    HudOptions::minHandsRequired(1);
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ(TableItemText::invalidValueText(), shown[names[2]]) << "the regular with the fewest hands";
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(utf8(names[i]));
        if (std::atoi(scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON p.id_player = "
                             "s.id_player WHERE p.player_name = '" +
                             utf8(names[i]) + "'").c_str()) > total)
        {
            EXPECT_TRUE(shown[names[i]].Contains("{TO:")) << utf8(shown[names[i]]);
        }
    }
}

// A seated player who is an alias of another gets the statistics that come back under the
// other's name: his record learns that name.
TEST_F(PgHudStats, AnAliasLearnsTheNameHisStatisticsComeBackUnder)
{
    const std::vector<wxString> names = regulars(3);
    scalar("WITH main AS (SELECT id_player FROM player WHERE player_name = '" + utf8(names[0]) +
           "'), moved AS (UPDATE player SET id_player_alias = (SELECT id_player FROM main) WHERE player_name = '" +
           utf8(names[1]) + "' RETURNING 1) SELECT count(*) FROM moved");
    start();
    const wxString name = unique("Alias");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = hand(name, "1", {1, 2});
    h.site_id = StatsSite::kSiteId;
    h.players[0].name = names[1];
    h.players[1].name = names[2];
    TableManager::processHand(h);
    ASSERT_TRUE(pump.until([&] {
        return hasLogged("lookupPlayerAlias: Player '" + names[1] + "' is aliased to '" + names[0] + "' (" +
                         wxString::Format("%d", StatsSite::kSiteId) + ")");
    }));
    EXPECT_EQ(utf8(names[0]), utf8(tables([&](auto& t, auto&) {
                  for (const HudTableManager::table_info& info : t)
                      if (info.m_tableName == name)
                          for (const HudTableManager::seat_info& seat : info.m_seats)
                              if (seat.m_name == names[1])
                                  return seat.m_secondName;
                  return wxString();
              })));
    EXPECT_TRUE(pump.until([&] {
        for (const wxString& line : m_user.logged("TableManager"))
            if (line.StartsWith("Query End [") && line.Contains(" " + names[1] + " ("))
                return true;
        return false;
    })) << "the row under the other name fills the alias's seat";
}

// A click that opens a player's popup queues the popup's queries, which take the channels
// before the table's own and fill the popup for that player alone.
TEST_F(PgHudStats, APopupRequestQueriesThePopupsPlayer)
{
    const std::vector<wxString> names = regulars(3);
    start();
    const wxString name = unique("Popup");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = seated(name, names);
    TableManager::processHand(h);
    ASSERT_TRUE(pump.until([&] { return countLogged("Query End [") >= 1; }));
    const unsigned overlay = tables([&](auto& t, auto&) {
        for (const HudTableManager::table_info& info : t)
            if (info.m_tableName == name && info.m_windowUpdater)
                return info.m_windowUpdater->getId();
        return 0u;
    });
    HudCommand popup(HUD_CMD_WINDOW_UPDATER_REQUEST);
    popup.push(static_cast<unsigned char>(31));
    popup.push(overlay);
    popup.push(names[1]);
    EXPECT_TRUE(dispatchHudRequest(popup));
    EXPECT_TRUE(hasLogged("POPUP REQUEST: Player: " + names[1]));
    ASSERT_TRUE(pump.until([&] {
        for (const wxString& line : m_user.logged("TableManager"))
            if (line.StartsWith("Query End [") && line.Contains("[POP:LIFE:") && line.Contains("Players Updated: 1,"))
                return true;
        return false;
    })) << "the popup's lifetime query for its one player";
    bool onlyHim = true;
    for (const wxString& line : m_user.logged("TableManager"))
        if (line.StartsWith("Query End [") && line.Contains("[POP:"))
            onlyHim = onlyHim && (line.Contains("No Players Updated") || line.Contains("Players: " + names[1] + " ("));
    EXPECT_TRUE(onlyHim);
    EXPECT_TRUE(pump.until([&] {
        bool begin = false;
        bool end = false;
        for (const std::string& line : receivedStartingWith("1|"))
        {
            begin = begin || line.find("POPUP BEGIN") != std::string::npos;
            end = end || line.find("POPUP END") != std::string::npos;
        }
        return begin && end;
    })) << "the popup's pings";
}

// At the smallest stakes the built-in profile's panels show the table's big blind with
// its cents and the table's average stack in big blinds, not figures rounded away or
// never gathered.
TEST_F(PgHudStats, MicroStakesPanelsShowTheBigBlindAndTheAverageStack)
{
    const std::vector<wxString> names = regulars(3, false);
    start();
    const wxString name = unique("Micro");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = seated(name, names);
    h.limit = "$0.01/$0.02 NL (6 max)";
    h.small_blind = 0.01;
    h.big_blind = 0.02;
    // Stacks of 75, 125 and 175 big blinds: 125 on average.
    for (int i = 0; i < 3; ++i)
        h.players[i].stack = 1.5 + i;
    TableManager::processHand(h);

    // The texts the profile's items of the statistic got: one per seated player, or the
    // table's one.
    auto shown = [&](const wxString& stat) {
        std::vector<std::string> texts;
        eachRow(name, [&](const HudTableManager::table_info& info, const auto& query, int row) {
            if (query.m_columns[row + 3] != stat)
                return;
            if (query.m_showType == LayoutManager::SHOW_TABLE_AVERAGES)
            {
                if (!query.m_items[row].isEmpty() && query.m_items[row][0])
                    texts.push_back(utf8(query.m_items[row][0]->getText()));
                return;
            }
            for (const HudTableManager::seat_info& seat : info.m_seats)
                if (seat.m_seat >= 1 && seat.m_seat <= query.m_items[row].getCount() &&
                    query.m_items[row][seat.m_seat - 1])
                    texts.push_back(utf8(query.m_items[row][seat.m_seat - 1]->getText()));
        });
        return texts;
    };
    auto filled = [&](const wxString& stat, size_t count) {
        const std::vector<std::string> texts = shown(stat);
        return texts.size() == count && std::none_of(texts.begin(), texts.end(), [](const std::string& text) {
                   return text.empty() || text == utf8(TableItemText::invalidValueText());
               });
    };
    ASSERT_TRUE(pump.until([&] { return filled("Live Amt BB", 3) && filled("Live Avg Stack", 1); }))
        << "every seated player's blind and the table's average stack came";
    for (const std::string& text : shown("Live Amt BB"))
        EXPECT_EQ(text.substr(0, text.find('{')), "0.02") << text;
    EXPECT_EQ(shown("Live Avg Stack"), std::vector<std::string>{"125"});
}
