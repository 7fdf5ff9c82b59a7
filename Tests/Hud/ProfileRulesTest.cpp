// The HUD profile selection rules in a user folder of the test's own: detection by
// priority, list order and seat masks, the rules file with its older versions and
// backups, and the changes made by the table menu and the HUD editor.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/Serialize.h"
#include "Hud/ProfileManager.h"
#include "Support/LoggedUserFolder.h"

namespace
{
using Rule = ProfileManager::HudProfile;

// After the name the arguments run in the order of their weight in priority(), the site heaviest
// and the speed lightest. A 0 leaves that property open.
Rule rule(const wxString& name, int site, int game, int limit, int seats, int players, int speed)
{
    Rule r;
    r.m_site = site;
    r.m_game = game;
    r.m_limit = limit;
    r.m_seats = seats;
    r.m_players = players;
    r.m_speed = speed;
    r.m_profile = name;
    return r;
}

Array<Rule> rules(std::initializer_list<Rule> items)
{
    Array<Rule> list;
    for (const Rule& r : items)
        list.add(r);
    return list;
}

// Keeps list order and duplicates, so a comparison also checks where a rule stands and how often a
// name occurs.
std::vector<wxString> names(const Array<Rule>& list)
{
    std::vector<wxString> out;
    for (const Rule& r : list)
        out.push_back(r.m_profile);
    return out;
}

// A rules file written item by item as the given version laid a rule out.
bool writeRulesFile(const wxString& path, uint32_t version, const std::vector<std::vector<int>>& cash,
                    const std::vector<wxString>& cashNames, const wxString& header = "VN4.HudProfiles")
{
    wxMemoryOutputStream output;
    {
        // The block ends the stream before the buffer is measured and written below.
        wxSerialize stream(output, version, header, false);
        stream.EnterObject();
        stream.WriteInt(int(cash.size()));
        for (size_t i = 0; i < cash.size(); ++i)
        {
            stream.EnterObject();
            // How many numbers a rule has depends on the version: the tests pass five for version
            // 2 and six for later ones. The name follows the numbers, and cashNames needs an entry
            // for each rule.
            for (int value : cash[i])
                stream.WriteInt(value);
            stream.WriteString(cashNames[i]);
            stream.LeaveObject();
        }
        stream.LeaveObject();
        stream.EnterObject();
        // The tournament list is written with a count of 0, so a reader falls back to the
        // tournament default.
        stream.WriteInt(0);
        stream.LeaveObject();
    }
    return wxWriteFile(path, output.GetOutputStreamBuffer()->GetBufferStart(), uint32_t(output.GetSize()));
}

// The folder is declared first, so it exists before the manager is built and outlives it.
class ProfileRules : public ::testing::Test
{
protected:
    TestSupport::LoggedUserFolder folder;
    ProfileManager manager;
};
} // namespace

TEST_F(ProfileRules, WithoutFileEveryTableGetsTheDefaultOfItsKindAndNothingIsWritten)
{
    // No load() comes before this: the first question makes the manager read its rules, as the log
    // lines checked below confirm.
    EXPECT_EQ(manager.detectProfile("Cash", 5, "Holdem", "NL", 6, 4, true), "Cash - Default");
    EXPECT_EQ(manager.detectProfile("Tournament", 5, "Omaha Hi", "PL", 9, 0, false), "Tournament - Default");
    EXPECT_FALSE(wxFileExists(ProfileManager::rulesFilePath()));
    EXPECT_EQ(names(manager.getCashProfiles()), std::vector<wxString>{"Cash - Default"});
    EXPECT_EQ(names(manager.getTrnyProfiles()), std::vector<wxString>{"Tournament - Default"});
    const std::vector<wxString> logged = folder.logged("ProfileManager");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Hud Profiles loaded."), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Profile: Cash - Default Priority: 0"), logged.end());
}

TEST_F(ProfileRules, DetectionPicksTheHighestPriorityAndTheEarlierOfEqualOnes)
{
    manager.load();
    // A matching rule's priority is the sum of its weighted properties, given in the comments, and
    // the highest one wins. The list is not sorted by priority, so position decides just between
    // equals.
    manager.setCashProfiles(rules({
        rule("Cash - Any", 0, 0, 0, 0, 0, 0),
        rule("Cash - Holdem", 0, 1, 0, 0, 0, 0),           // 10000
        rule("Cash - Site 5", 5, 0, 0, 0, 0, 0),           // 500000
        rule("Cash - Short", 0, 0, 0, 2, 0, 0),            // 200
        rule("Cash - Four", 0, 0, 0, 4, 0, 0),             // 400: never a cash table's
        rule("Cash - Pot", 0, 0, 2, 0, 0, 0),              // 2000
        rule("Cash - Heads-up players", 0, 0, 0, 0, 3, 0), // 30
        rule("Cash - Fast A", 0, 0, 0, 0, 0, 2),           // 2
        rule("Cash - Fast B", 0, 0, 0, 0, 0, 2),           // 2, later
    }));
    // Holds no rule that is open for all seats. The 9-seat table below matches nothing here and
    // still gets "Tournament - Default", which is the answer when no rule fits.
    manager.setTrnyProfiles(rules({
        rule("Tournament - Short", 0, 0, 0, 2, 0, 0),
        rule("Tournament - Four", 0, 0, 0, 4, 0, 0),
        rule("Tournament - Three", 0, 0, 0, 5, 0, 0),
    }));
    struct Case
    {
        const char* type;
        int site;
        const char* game;
        const char* limit;
        int seats;
        int players;
        bool fast;
        const char* expected;
    };
    // A 4-seat pot-limit Omaha table matches Any (0), Short (200) and Pot (2000) and gets Pot. The
    // "Sit & Go" table is answered from the tournament list, but its 4 seats give Short as at a
    // cash table, where the type "Tournament" gives Four.
    const Case cases[] = {
        {"Cash", 5, "Holdem", "FL", 9, 0, false, "Cash - Site 5"},
        {"Cash", 7, "Holdem", "FL", 9, 0, false, "Cash - Holdem"},
        // A game the rules do not know is ANY and so matches every game's rule.
        {"Cash", 7, "Razz", "FL", 9, 9, false, "Cash - Holdem"},
        // No players seated matches every players rule.
        {"Cash", 7, "Omaha Hi", "FL", 9, 0, false, "Cash - Heads-up players"},
        {"Cash", 7, "Omaha Hi", "FL", 9, 9, false, "Cash - Any"},
        {"Cash", 7, "Omaha Hi", "FL", 4, 9, false, "Cash - Short"},
        {"Cash", 7, "Omaha Hi", "PL", 4, 9, false, "Cash - Pot"},
        {"Cash", 7, "Omaha Hi", "NL PL", 9, 9, false, "Cash - Any"},
        {"Cash", 7, "Omaha Hi", "FL", 9, 2, false, "Cash - Heads-up players"},
        {"Cash", 7, "Omaha Hi", "FL", 9, 9, true, "Cash - Fast A"},
        {"Tournament", 7, "Holdem", "NL", 4, 0, false, "Tournament - Four"},
        {"Tournament", 7, "Holdem", "NL", 3, 0, false, "Tournament - Three"},
        {"Tournament", 7, "Holdem", "NL", 6, 0, false, "Tournament - Short"},
        {"Tournament", 7, "Holdem", "NL", 9, 0, false, "Tournament - Default"},
        {"Sit & Go", 7, "Holdem", "NL", 4, 0, false, "Tournament - Short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " site " + std::to_string(c.site) + " " + c.game + " " + c.limit +
                     " seats " + std::to_string(c.seats) + " players " + std::to_string(c.players));
        EXPECT_EQ(manager.detectProfile(c.type, c.site, c.game, c.limit, c.seats, c.players, c.fast), c.expected);
    }
    // Both fast rules add up to 2 and beat Any with 0; the first in the list is kept.
    const std::vector<wxString> logged = folder.logged("ProfileManager");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Profile: Cash - Fast B Priority: 2"), logged.end())
        << "a later rule of equal priority is logged but not chosen";
}

TEST_F(ProfileRules, TablesAreDescribedAsTheRulesSeeThem)
{
    const Rule cash4 = Rule::fromTable("Cash", 3, "Holdem", "PL", 4, 0, true);
    EXPECT_EQ(cash4.m_seats, 2) << "a cash table of 4 seats stays Short Handed";
    EXPECT_EQ(cash4.m_limit, 2);
    EXPECT_EQ(cash4.m_speed, 2);
    EXPECT_EQ(cash4.m_players, 0);
    EXPECT_EQ(cash4.m_profile, "Cash - Default");
    // The fast flag is set here too, yet a tournament is described with speed 0, unlike the cash
    // table above.
    const Rule trny = Rule::fromTable("Tournament", 3, "holdem", "NL PL", 2, 7, true);
    EXPECT_EQ(trny.m_game, 0) << "game names are matched exactly";
    EXPECT_EQ(trny.m_limit, 1) << "\"NL\" is sought before \"PL\"";
    EXPECT_EQ(trny.m_seats, 3);
    EXPECT_EQ(trny.m_players, 1);
    EXPECT_EQ(trny.m_speed, 0);
    // "Limit" contains neither "NL" nor "PL" and comes out as 3, the fixed limit.
    EXPECT_EQ(Rule::fromTable("Cash", 0, "Omaha Hi/Lo", "Limit", 10, 2, false).m_limit, 3);
    Rule r;
    // Outside the known games, so the name has to come back empty.
    r.m_game = 9;
    EXPECT_EQ(r.game(), "");
    r.seats("Four Handed (4)");
    EXPECT_EQ(r.m_seats, 4);
    // One decimal digit per property: 5 * 100000 + 1 * 10000 + 2 * 1000 + 3 * 100 + 2 * 10 + 1 =
    // 512321.
    EXPECT_EQ(rule("", 5, 1, 2, 3, 2, 1).priority(), 512321);
}

TEST_F(ProfileRules, AnOlderFileIsBackedUpOnceAndReadWithItsMissingItemsOpen)
{
    const wxString path = ProfileManager::rulesFilePath();
    // The file's own version is part of the backup's name, so backups of different versions do not
    // overwrite each other.
    const wxString backup = wxPathOnly(path) + "/HudProfiles.2.vn4.backup";
    // Version 2: site, game, limit, seats, speed; no players. The second rule's game and
    // the third's speed are out of range.
    ASSERT_TRUE(writeRulesFile(path, 2, {{5, 1, 1, 2, 1}, {0, 7, 0, 0, 0}, {0, 0, 0, 0, -1}, {0, 0, 3, 0, 2}},
                               {"Cash - Five", "Cash - Bad game", "Cash - Bad speed", "Cash - Fixed fast"}));
    manager.load();
    const Array<Rule> cash = manager.getCashProfiles();
    ASSERT_EQ(names(cash), (std::vector<wxString>{"Cash - Five", "Cash - Fixed fast"}));
    // The five stored numbers 5, 1, 1, 2, 1 become site, game, limit, seats and speed, and players
    // is filled with 0. The rules compare equal although the names differ, so the name is no part
    // of the comparison.
    EXPECT_TRUE(cash[0] == rule("", 5, 1, 1, 2, 0, 1));
    EXPECT_EQ(names(manager.getTrnyProfiles()), std::vector<wxString>{"Tournament - Default"});
    EXPECT_TRUE(wxFileExists(backup));
    // An invalid rule is dropped with one log line and the reading goes on with the next rule.
    EXPECT_EQ(folder.logged("ProfileManager::HudProfile::valid"),
              (std::vector<wxString>{"Invalid game: 7", "Invalid speed: -1"}));

    // The next save writes the newest version; the old version's backup is never replaced.
    ASSERT_TRUE(wxWriteFile(backup, wxString("kept")));
    Rule added = rule("", 0, 2, 0, 0, 0, 0);
    // The rule is handed over without a name and takes the one given as the first argument.
    manager.addProfile("Cash - New", "Cash", added);
    EXPECT_EQ(wxReadFile(backup), "kept");
    // Saving keeps the previous file under a second backup name, apart from the one that carries
    // the version.
    EXPECT_TRUE(wxFileExists(path + ".backup"));
    ProfileManager again;
    // Read by a new manager, so the list comes from the saved file and not from memory.
    again.load();
    EXPECT_EQ(names(again.getCashProfiles()), (std::vector<wxString>{"Cash - Five", "Cash - Fixed fast", "Cash - New"}));
    EXPECT_EQ(again.getCashProfiles()[0].m_players, 0);
    EXPECT_EQ(wxReadFile(backup), "kept");
}

TEST_F(ProfileRules, FilesThatCannotBeReadLeaveTheDefaults)
{
    const wxString path = ProfileManager::rulesFilePath();
    // One file has a foreign header and the other a version above the known ones, so each is
    // refused for its own reason.
    const std::pair<const char*, uint32_t> files[] = {{"VN4.Other", 3}, {"VN4.HudProfiles", 4}};
    for (const auto& [header, version] : files)
    {
        SCOPED_TRACE(std::string(header) + " " + std::to_string(version));
        // The stored rule is for Holdem and would win with 10000 against the default's 0, so the
        // default answer proves that the file was not used.
        ASSERT_TRUE(writeRulesFile(path, version, {{0, 1, 0, 0, 0, 0}}, {"Cash - Stored"}, header));
        ProfileManager fresh;
        EXPECT_EQ(fresh.detectProfile("Cash", 1, "Holdem", "NL", 9, 9, false), "Cash - Default");
    }
}

TEST_F(ProfileRules, TheTableMenuAndTheEditorChangeOneRule)
{
    manager.load();
    // The table menu's choice twice for one kind of table: one rule, with the second name.
    manager.addProfile("Cash - First", "Cash", 2, "Holdem", "NL", 6, 0, false);
    // Five players make this another kind of table than zero players, so it adds a rule of its
    // own. The call below describes the first table again and replaces "Cash - First" in place.
    manager.addProfile("Cash - Second", "Cash", 2, "Holdem", "NL", 6, 5, false);
    manager.addProfile("Cash - Second", "Cash", 2, "Holdem", "NL", 6, 0, false);
    EXPECT_EQ(names(manager.getCashProfiles()),
              (std::vector<wxString>{"Cash - Default", "Cash - Second", "Cash - Second"}));
    EXPECT_EQ(manager.detectProfile("Cash", 2, "Holdem", "NL", 6, 0, false), "Cash - Second");

    // Limit 9 is out of range: the rule is refused, the list stays at three and an error is
    // logged.
    Rule bad = rule("", 0, 0, 9, 0, 0, 0);
    manager.addProfile("Cash - Bad", "Cash", bad);
    EXPECT_EQ(manager.getCashProfiles().getCount(), 3);
    const std::vector<wxString> errors = folder.logged("ProfileManager");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Error: Invalid Profile: Cash - Bad [Cash]"), errors.end());

    // Renames the first rule of that name and leaves the second one alone, which the next call
    // then deletes.
    manager.renameProfile("Cash - Second", "Cash - Renamed");
    EXPECT_EQ(names(manager.getCashProfiles()),
              (std::vector<wxString>{"Cash - Default", "Cash - Renamed", "Cash - Second"}));
    manager.deleteProfile("Cash - Second");
    EXPECT_EQ(names(manager.getCashProfiles()), (std::vector<wxString>{"Cash - Default", "Cash - Renamed"}));

    manager.setTrnyProfiles(rules({rule("Mine", 0, 0, 0, 0, 0, 0), rule("Mine", 0, 1, 0, 0, 0, 0)}));
    manager.renameProfile("Mine", "Yours");
    EXPECT_EQ(names(manager.getTrnyProfiles()), (std::vector<wxString>{"Yours", "Mine"}))
        << "a name of neither prefix is looked for in the tournament list";

    // The editor renames before any table asked: the rules are read first and the file follows.
    ProfileManager fresh;
    // Without reading the file first, the manager would find no such rule and could save the bare
    // defaults over the stored ones.
    fresh.renameProfile("Cash - Renamed", "Cash - Later");
    ProfileManager reread;
    EXPECT_EQ(names(reread.getCashProfiles()), (std::vector<wxString>{"Cash - Default", "Cash - Later"}));
}

TEST_F(ProfileRules, AFailedSaveIsLoggedAndKeepsTheRulesInMemory)
{
    // This save succeeds and accounts for the single "Hud Profiles saved." line counted at the
    // end.
    manager.addProfile("Cash - Kept", "Cash", 2, "Holdem", "NL", 6, 0, false);
    const wxString path = ProfileManager::rulesFilePath();
    // A folder in the rules file's place: the new file cannot be renamed over it.
    ASSERT_TRUE(wxRemoveFile(path));
    ASSERT_TRUE(wxMkdir(path));
    // The limit differs from the first call, so this is a new rule and not a replacement.
    manager.addProfile("Cash - Lost", "Cash", 2, "Holdem", "PL", 6, 0, false);
    EXPECT_TRUE(wxDirExists(path));
    EXPECT_EQ(names(manager.getCashProfiles()),
              (std::vector<wxString>{"Cash - Default", "Cash - Kept", "Cash - Lost"}));
    const std::vector<wxString> logged = folder.logged("ProfileManager");
    // The failed save must log an error in place of a second success line, while the list in
    // memory keeps the new rule.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Hud Profiles saved."), 1);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const wxString& line) { return line.StartsWith("Error: "); }));
}

// One thread asks for a profile without pause while this one swaps the whole cash list back and
// forth; any name outside the expected three is collected as a stray.
TEST_F(ProfileRules, DetectionOnAnotherThreadSeesOneWholeListWhileTheListsAreReplaced)
{
    manager.load();
    // Two lists whose rules for the table all name the same profile, the later ones of a
    // higher priority: an answer from a list torn by a replacement names neither.
    auto listOf = [](const wxString& name, int count) {
        Array<Rule> list;
        // The games alternate between 0 and 1, so for a Holdem table the priorities alternate
        // between 0 and 10000. The lists differ in length, 40 against 7, so a swap changes the
        // size as well.
        for (int i = 0; i < count; ++i)
            list.add(rule(name, 0, i % 2, 0, 0, 0, 0));
        return list;
    };
    const Array<Rule> first = listOf("Cash - First", 40);
    const Array<Rule> second = listOf("Cash - Second", 7);
    manager.setCashProfiles(first);

    std::atomic<bool> done{false};
    std::atomic<int> detections{0};
    // Filled by the thread and read here after join(), so it needs no lock.
    std::vector<wxString> strays;
    std::thread table([&] {
        while (!done)
        {
            const wxString answer = manager.detectProfile("Cash", 2, "Holdem", "NL", 6, 0, false);
            // "Cash - Chosen" is allowed because the rule is added while the thread is still
            // asking. At most five strays are kept, so a broken run does not pile them up.
            if (answer != "Cash - First" && answer != "Cash - Second" && answer != "Cash - Chosen" &&
                strays.size() < 5)
                strays.push_back(answer);
            ++detections;
        }
    });
    // At least 2000 swaps, and more until 100 detections have finished, so the two threads overlap
    // even when the other starts late.
    for (int i = 0; i < 2000 || detections < 100; ++i)
        manager.setCashProfiles(i % 2 ? first : second);
    // The table menu's choice adds a rule of the table's own kind while tables detect.
    manager.addProfile("Cash - Chosen", "Cash", 2, "Holdem", "NL", 6, 0, false);
    done = true;
    table.join();
    EXPECT_TRUE(strays.empty()) << (strays.empty() ? wxString() : strays.front());
    // The added rule names game and limit, at least 10000 + 1000 = 11000, and so beats the 10000
    // of the list's best rules.
    EXPECT_EQ(manager.detectProfile("Cash", 2, "Holdem", "NL", 6, 0, false), "Cash - Chosen");
    // Adding a rule changed the manager's own list and not the array passed to setCashProfiles().
    EXPECT_EQ(first.getCount(), 40) << "the lists handed over stay the caller's";
    EXPECT_EQ(first[0].m_profile, "Cash - First");
}
