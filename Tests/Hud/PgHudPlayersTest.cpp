// The seated players as the HUD program sees them: in coach mode every text, tooltip and
// note icon names them "Hero" and "Villain %d" (the real name rides along only where the
// HUD files notes and buddy marks under it), and a buddy mark reaches the seat's group and
// its note icon, and goes again when the mark is taken off.
#include "HudStoredHandsFixture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/FontManager.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"
#include "Players/Player.h"
#include "Support/TestSupport.h"

using namespace HudTable;

namespace
{
const char* const kCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";
const wxString kProfile = "Cash - Default";

// The test site under a site number the player table can hold.
class PlayersSite : public TestSite
{
public:
    static constexpr int kSiteId = 148;
    int getSiteID() override { return kSiteId; }
    wxString getSiteAbbr() override { return "T48"; }
    wxString getSiteName() override { return "HudPlayersSite"; }
};

PlayersSite& playersSite()
{
    static PlayersSite* site = [] {
        auto* created = new PlayersSite();
        SiteInterfaceManager::sm_inst.addInterface(created);
        return created;
    }();
    return *site;
}

// One command the HUD program received, split at its fields ("tag:value").
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;)
    {
        const size_t bar = line.find('|', from);
        fields.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            return fields;
        from = bar + 1;
    }
}

std::string valueOf(const std::string& field)
{
    const size_t colon = field.find(':');
    return colon == std::string::npos ? field : field.substr(colon + 1);
}

// A note icon's fill: its player, coach-mode name and buddy flag.
struct NotesRecord
{
    std::string player;
    std::string coachName;
    bool buddy = false;
};

// A group's player record: the player and the flags word.
struct GroupRecord
{
    std::string player;
    unsigned long flags = 0;
};

constexpr unsigned long kHeroFlag = 0x80000000ul;
constexpr unsigned long kBuddyFlag = 0x40000000ul;

class PgHudPlayers : public StoredHandsFixture
{
protected:
    void SetUp() override
    {
        setUpStoredHands(kCorpusFile, PlayersSite::kSiteId);
        if (IsSkipped() || HasFatalFailure())
            return;
        playersSite().setLayout(SiteLayout{sixCentres(), 0, false});
        Player::inst()->loadBuddies();
    }

    bool until(const std::function<bool()>& done, int timeoutMs = 30000) { return pump.until(done, timeoutMs); }

    // A per-seat group with VPIP and a note icon.
    void profileWithNotes()
    {
        LayoutManager& layouts = *LayoutManager::inst();
        wxString error;
        if (!layouts.hasProfile(kProfile))
        {
            ASSERT_TRUE(layouts.addProfile(kProfile, error)) << utf8(error);
        }
        layouts.addGroup(kProfile, "Players", LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                         LayoutManager::SHOW_EVERYONE, wxString(), wxString(), true, wxColour(10, 20, 30), 0, 0,
                         wxString(), 0);
        const wxFont font = FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva");
        for (const auto& [name, type] : {std::pair<const char*, LayoutManager::group_item_type_e>{"VPIP", LayoutManager::ITEM_STAT},
                                         {"Note Editor", LayoutManager::ITEM_SPECIAL}})
            layouts.addGroupItem(kProfile, "Players", name, type, font, wxColour(255, 255, 255), wxColour(0, 0, 0), 0,
                                 wxString(), wxNullColour, wxString(), wxNullColour, 0, wxString(),
                                 LayoutManager::TIMES_OPPS_BOTH, 0, 0, true, LayoutManager::POSITION_ALL, 1,
                                 Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                                 LayoutManager::BETS_IN_POT_ANY);
    }

    // The three players with the most stored hands (none named "Hero"), the first the hero.
    std::vector<wxString> seatedPlayers()
    {
        std::vector<wxString> names;
        for (int i = 0; i < 3; ++i)
            names.push_back(wxString::FromUTF8(
                scalar("SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = "
                       "s.id_player WHERE p.player_name <> 'Hero' GROUP BY p.player_name ORDER BY count(*) DESC, "
                       "p.player_name LIMIT 1 OFFSET " +
                       std::to_string(i))));
        return names;
    }
    static HandHistoryDatabase::hand_info seated(const wxString& table, const wxString& number,
                                                 const std::vector<wxString>& names)
    {
        HandHistoryDatabase::hand_info h = hand(table, number, {1, 2, 3}, 1);
        h.site_id = PlayersSite::kSiteId;
        for (int i = 0; i < 3; ++i)
            h.players[i].name = names[i];
        return h;
    }

    std::vector<std::string> receivedFrom(size_t first)
    {
        std::vector<std::string> lines = receivedStartingWith("5|");
        return first < lines.size() ? std::vector<std::string>(lines.begin() + first, lines.end())
                                    : std::vector<std::string>();
    }
    // The newest note icon fill of each player, from the commands after `first`.
    std::map<std::string, NotesRecord> notesFrom(size_t first)
    {
        std::map<std::string, NotesRecord> notes;
        for (const std::string& line : receivedFrom(first))
        {
            if (line.rfind("5|3:54|", 0) != 0)
                continue;
            const std::vector<std::string> f = fieldsOf(line);
            if (f.size() < 9)
                continue;
            NotesRecord record{valueOf(f[4]), valueOf(f[5]), valueOf(f[8]) == "1"};
            notes[record.player] = record;
        }
        return notes;
    }
    // The newest player record of the groups, by player, from the commands after `first`.
    std::map<std::string, GroupRecord> groupsFrom(size_t first)
    {
        std::map<std::string, GroupRecord> groups;
        for (const std::string& line : receivedFrom(first))
        {
            if (line.rfind("5|3:51|", 0) != 0)
                continue;
            const std::vector<std::string> f = fieldsOf(line);
            if (f.size() < 5)
                continue;
            groups[valueOf(f[3])] = GroupRecord{valueOf(f[3]), std::stoul(valueOf(f[4]))};
        }
        return groups;
    }
    std::string dump()
    {
        std::string out = "\n";
        for (const auto& [p, r] : notesFrom(0))
            out += "notes " + p + " coach=" + r.coachName + "\n";
        for (const auto& [p, r] : groupsFrom(0))
            out += "group " + p + " flags=" + std::to_string(r.flags) + "\n";
        for (const wxString& line : m_user.logged("TableManager"))
            out += utf8(line) + "\n";
        return out;
    }
    size_t receivedCount() { return receivedStartingWith("5|").size(); }

    unsigned overlayOf(const wxString& name)
    {
        return tables([&](auto& t, auto&) {
            for (const HudTableManager::table_info& table : t)
                if (table.m_tableName == name && table.m_windowUpdater)
                    return table.m_windowUpdater->getId();
            return 0u;
        });
    }
    template <typename Fn>
    void withTable(const wxString& name, Fn fn)
    {
        tables([&](auto& t, auto&) {
            for (HudTableManager::table_info& table : t)
                if (table.m_tableName == name)
                    fn(table);
            return 0;
        });
    }
    void markPlayer(const wxString& table, const wxString& player)
    {
        HudCommand mark(HUD_CMD_WINDOW_UPDATER_REQUEST);
        mark.push(static_cast<unsigned char>(27));
        mark.push(overlayOf(table));
        mark.push(player);
        dispatchHudRequest(mark);
    }

    // Every seated player's note icon filled since `first`, and the villains' groups told
    // who sits there (the hero's lifetime panel shows his session, which a hand not stored
    // leaves without a row).
    bool seatsFilled(size_t first, const std::vector<wxString>& names)
    {
        const auto notes = notesFrom(first);
        const auto groups = groupsFrom(0);
        for (size_t i = 0; i < names.size(); ++i)
            if (!notes.count(utf8(names[i])) || (i > 0 && !groups.count(utf8(names[i]))))
                return false;
        return true;
    }
};
} // namespace

TEST_F(PgHudPlayers, CoachModeShowsHeroAndVillainsAndNeverTheirNames)
{
    profileWithNotes();
    if (HasFatalFailure())
        return;
    const std::vector<wxString> names = seatedPlayers();
    start();
    const wxString name = unique("Coach");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(seated(name, "1", names));
    ASSERT_TRUE(until([&] { return seatsFilled(0, names); })) << "the table is filled under the real names" << dump();
    EXPECT_TRUE(notesFrom(0)[utf8(names[1])].coachName.empty()) << "no coach mode yet";
    // Let the first hand's queries finish before the table turns to coach mode.
    ASSERT_TRUE(until([&] { return countLogged("Query End [") >= 1; }));
    pump.until([] { return false; }, 500);

    withTable(name, [](HudTableManager::table_info& t) { t.m_coachMode = true; });
    const size_t mark = receivedCount();
    TableManager::processHand(seated(name, "2", names));
    const wxString hero = Player::getCoachModeName(names[0], true);
    EXPECT_EQ("Hero", hero);
    std::map<std::string, NotesRecord> notes;
    ASSERT_TRUE(until([&] {
        notes = notesFrom(mark);
        for (const wxString& player : names)
            if (!notes.count(utf8(player)) || notes[utf8(player)].coachName.empty())
                return false;
        return true;
    })) << "every note icon is filled again with a coach-mode name";

    EXPECT_EQ("Hero", notes[utf8(names[0])].coachName);
    std::set<std::string> villains;
    for (int i = 1; i < 3; ++i)
    {
        SCOPED_TRACE(utf8(names[i]));
        const std::string coach = notes[utf8(names[i])].coachName;
        EXPECT_EQ(utf8(Player::getCoachModeName(names[i], false)), coach) << "the process-wide number";
        villains.insert(coach);
    }
    EXPECT_EQ((std::set<std::string>{"Villain 1", "Villain 2"}), villains);

    // The statistic texts and tooltips show the coach-mode names, once the new hand's
    // statistics are back.
    ASSERT_TRUE(until([&] {
        bool sawVillain = false;
        for (const std::string& line : receivedFrom(mark))
            if (line.find("Player: Villain ") != std::string::npos)
                sawVillain = true;
        return sawVillain;
    })) << "a tooltip names a villain by his coach-mode name";
    pump.until([] { return false; }, 500);

    // The real names go only where the HUD files notes and buddy marks under them: the
    // note icon's player and the group's player. The catalogue's "Player" statistic shows
    // the name as plain text, without the identity marker coach mode rewrites, so its
    // items are left out here (see the statistic's format).
    std::set<std::string> playerStatItems;
    for (const std::string& line : receivedStartingWith("5|3:44|"))
    {
        const std::vector<std::string> f = fieldsOf(line);
        if (f.size() > 4 && f[3] == "3:4" && f[4] == "10:Player")
            playerStatItems.insert(f[2]);
    }
    for (const std::string& line : receivedFrom(mark))
    {
        std::vector<std::string> f = fieldsOf(line);
        if (f.size() > 2 && playerStatItems.count(f[2]))
            continue;
        if (line.rfind("5|3:54|", 0) == 0 && f.size() > 4)
            f.erase(f.begin() + 4);
        else if (line.rfind("5|3:51|", 0) == 0 && f.size() > 3)
            f.erase(f.begin() + 3);
        std::string shown;
        for (const std::string& field : f)
            shown += field + "|";
        for (const wxString& player : names)
            EXPECT_EQ(std::string::npos, shown.find(utf8(player))) << utf8(player) << " in " << line;
    }
}

TEST_F(PgHudPlayers, ABuddyMarkReachesHisGroupAndNoteIconAndGoesWhenTakenOff)
{
    profileWithNotes();
    if (HasFatalFailure())
        return;
    const std::vector<wxString> names = seatedPlayers();
    start();
    const wxString name = unique("Buddies");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(name)});
    ASSERT_TRUE(client.ready());
    TableManager::processHand(seated(name, "1", names));
    ASSERT_TRUE(until([&] { return seatsFilled(0, names); }));
    {
        const auto notes = notesFrom(0);
        const auto groups = groupsFrom(0);
        for (const wxString& player : names)
        {
            SCOPED_TRACE(utf8(player));
            EXPECT_FALSE(notes.at(utf8(player)).buddy);
            EXPECT_TRUE(notes.at(utf8(player)).coachName.empty()) << "no coach mode, no coach-mode name";
            if (groups.count(utf8(player)))
            {
                EXPECT_EQ(0u, groups.at(utf8(player)).flags & kBuddyFlag);
                EXPECT_EQ(player == names[0], (groups.at(utf8(player)).flags & kHeroFlag) != 0);
            }
        }
    }

    // The villain on seat 2 is marked from his group's "Buddy" entry.
    const wxString buddy = names[1];
    size_t mark = receivedCount();
    markPlayer(name, buddy);
    ASSERT_TRUE(Player::inst()->isBuddy(buddy, PlayersSite::kSiteId));
    ASSERT_TRUE(until([&] {
        const auto notes = notesFrom(mark);
        const auto groups = groupsFrom(mark);
        return notes.count(utf8(buddy)) && notes.at(utf8(buddy)).buddy && groups.count(utf8(buddy)) &&
               (groups.at(utf8(buddy)).flags & kBuddyFlag) != 0;
    })) << "the mark reaches his group and his note icon";
    for (const auto& [player, record] : notesFrom(mark))
    {
        if (player != utf8(buddy))
        {
            EXPECT_FALSE(record.buddy) << player;
        }
    }
    for (const auto& [player, record] : groupsFrom(mark))
    {
        if (player != utf8(buddy))
        {
            EXPECT_EQ(0u, record.flags & kBuddyFlag) << player;
        }
    }

    // Taken off (the name in other letter case), both lose it.
    mark = receivedCount();
    markPlayer(name, buddy.Upper());
    ASSERT_FALSE(Player::inst()->isBuddy(buddy, PlayersSite::kSiteId));
    EXPECT_TRUE(until([&] {
        const auto notes = notesFrom(mark);
        const auto groups = groupsFrom(mark);
        return notes.count(utf8(buddy)) && !notes.at(utf8(buddy)).buddy && groups.count(utf8(buddy)) &&
               (groups.at(utf8(buddy)).flags & kBuddyFlag) == 0;
    })) << "the mark leaves his group and his note icon";
}

// The replayer's coach mode comes with its hands: its HUD's note icons name the players
// "Hero" and "Villain %d", and a hand replayed with coach mode off names them again.
TEST_F(PgHudPlayers, TheReplayersCoachModeReachesItsHud)
{
    const std::vector<wxString> names = seatedPlayers();
    start();
    TestSupport::TitledWindowsProcess client({"=900x600=Playback for Coach Hand"});
    ASSERT_TRUE(client.ready());
    int replayer = 0; // the replayer window's address stands for it
    const wxString name = unique("Replayed");
    HandHistoryDatabase::hand_info h = seated(name, "4001", names);
    h.send_to_hud = true;
    HudTableManager::replayer_view view;
    view.windowId = client.ids()[0];
    view.windowSize = wxSize(900, 600);
    for (const wxPoint& p : {wxPoint(450, 120), wxPoint(800, 300), wxPoint(450, 520)})
        view.centerPoints.add(p);
    view.coachMode = true;
    HudTableManager::processReplayerHand(&replayer, h, view);
    ASSERT_TRUE(until([&] {
        const auto notes = notesFrom(0);
        for (const wxString& player : names)
            if (!notes.count(utf8(player)) || notes.at(utf8(player)).coachName.empty())
                return false;
        return true;
    })) << dump();
    const auto notes = notesFrom(0);
    EXPECT_EQ("Hero", notes.at(utf8(names[0])).coachName);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(utf8(Player::getCoachModeName(names[i], false)), notes.at(utf8(names[i])).coachName);

    const size_t mark = receivedCount();
    view.coachMode = false;
    h.hand_number = "4002";
    HudTableManager::processReplayerHand(&replayer, h, view);
    EXPECT_TRUE(until([&] {
        const auto again = notesFrom(mark);
        for (const wxString& player : names)
            if (!again.count(utf8(player)) || !again.at(utf8(player)).coachName.empty())
                return false;
        return true;
    })) << "coach mode off, the icons get no coach-mode name";
    TableManager::replayerShutdown(nullptr);
}
