// The built-in profiles as a load of the layouts makes them: every call against a listing
// written from the design's own tables (not from the builder's data), the counts, the
// spots that are easy to get wrong, the kind of a name, building into an existing
// profile, a build that runs out of memory half way, the round trip through the layout
// file, and the statistics the design names against the shipped catalogue.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "Database/Stats/StatManagerShipped.h"
#include "Hud/LayoutManagerDefault.h"
#include "LayoutFixtures.h"

// Allocations of the thread that sets the countdown fail when it runs out, as when memory
// is exhausted; every other thread and every other time allocates as usual.
namespace
{
// Turns whole profiles into lists of text lines, one per group and one per item, so that a build,
// a written listing and a reloaded file can be compared string by string. callsOf makes the lines,
// firstDifference finds where two lists part, and the test prints both lines at that place. The
// LayoutDefault tests start from a manager that has already loaded, and most read its records
// directly. The replaced allocation operators share per-thread state with the out-of-memory test,
// which first counts the allocations of a full build and then makes one fail halfway.
thread_local long t_allocationsLeft = -1;
// Grows with each call of operator new on this thread while t_counting is set, calls that then
// fail included. The test sets it to zero before it starts counting.
thread_local long t_allocationsCounted = 0;
// Kept per thread, as the countdown is, so that allocations of other threads neither add to the
// count nor use the countdown up.
thread_local bool t_counting = false;
} // namespace

// Replaces the global operator for the test program. The default array form calls this one too, so
// it is counted and can fail in the same way.
void* operator new(std::size_t size)
{
    if (t_counting)
        ++t_allocationsCounted;
    // A countdown of n lets n allocations through and fails the next: with 2 it goes to 1, then to
    // 0, and the third call throws.
    if (t_allocationsLeft == 0)
    {
        // Disarmed before the throw, so that unwinding and the test framework can allocate again.
        // One setting of the countdown gives one failure.
        t_allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (t_allocationsLeft > 0)
        --t_allocationsLeft;
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // must give a valid pointer for size 0 as well.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Has to be replaced together with operator new: the blocks come from malloc and must go back
// through free, which accepts null.
void operator delete(void* block) noexcept
{
    std::free(block);
}

// The form that compilers call when they know the size. It must release in the same way, and free
// needs no size.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace
{
using Access = LayoutManagerTestAccess;
using LM = LayoutManager;

const wxString kCash = "Cash - Default";
const wxString kTournament = "Tournament - Default";

// Escapes tabs and newlines so that each call stays on one line, as the listing is read line by
// line. It works on UTF-8 bytes; characters outside ASCII pass through unchanged because none of
// their bytes equals an escaped character.
std::string quoted(const wxString& text)
{
    std::string out = "\"";
    for (char c : std::string(text.utf8_str()))
    {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\' || c == '"')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// An unset colour prints as "none" and so stays distinct from black, which prints as
// rgba(0,0,0,255).
std::string colour(const wxColour& c)
{
    if (!c.IsOk())
        return "none";
    return "rgba(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()) +
           "," + std::to_string(c.Alpha()) + ")";
}

std::string flag(bool value)
{
    return value ? "true" : "false";
}

// Prints the stored fields without creating a wxFont, so the result does not depend on the fonts
// installed on the machine.
std::string font(const LM::font_info& f)
{
    return "font(" + std::to_string(f.pointSize) + "," + std::to_string(f.family) + "," + quoted(f.faceName) + "," +
           std::to_string(f.style) + "," + std::to_string(f.weight) + "," + (f.underlined ? "1" : "0") + ")";
}

// An empty list gives "[]". While out holds just the bracket its size is 1, so the semicolon is
// written from the second entry on.
std::string formats(const Array<LM::cond_fmt>& list)
{
    std::string out = "[";
    for (const LM::cond_fmt& each : list)
        out += (out.size() > 1 ? ";" : "") + std::to_string(each.min) + ":" + std::to_string(each.max) + ":" +
               colour(each.color);
    return out + "]";
}

// The calls that would build the profile's records again, in the arguments' order.
std::vector<std::string> callsOf(const LM::profile_info& profile)
{
    std::vector<std::string> calls;
    const std::string name = quoted(profile.name);
    // The line of a group comes before the lines of its items, both in stored order, so an item in
    // the wrong place shows as a difference even when the counts agree.
    for (const LM::group_info& g : profile.groups)
    {
        const std::string group = quoted(g.name);
        calls.push_back("addGroup(" + name + ", " + group + ", " + std::to_string(g.type) + ", " +
                        quoted(g.separator) + ", " + colour(g.separatorColor) + ", " + std::to_string(g.padding) +
                        ", " + std::to_string(g.showType) + ", " + quoted(g.popupGroup) + ", " + quoted(g.filters) +
                        ", " + flag(g.transBack) + ", " + colour(g.colorBack) + ", " +
                        std::to_string(g.translucency) + ", " + std::to_string(g.displayFlags) + ", " +
                        quoted(g.popupDesc) + ")");
        for (const LM::group_item_info& i : g.items)
            calls.push_back("addGroupItem(" + name + ", " + group + ", " + quoted(i.name) + ", " +
                            std::to_string(i.type) + ", " + font(i.font) + ", " + colour(i.colorFore) + ", " +
                            colour(i.colorBack) + ", " + std::to_string(i.decimals) + ", " + quoted(i.prefix) + ", " +
                            colour(i.prefixColor) + ", " + quoted(i.suffix) + ", " + colour(i.suffixColor) + ", " +
                            std::to_string(i.align) + ", " + quoted(i.popup) + ", " + std::to_string(i.percent) +
                            ", " + std::to_string(i.maxOpps) + ", " + std::to_string(i.minOpps) + ", " +
                            flag(i.transBack) + ", " + std::to_string(i.positionType) + ", " +
                            std::to_string(i.gridSpan) + ", " + formats(i.condFormat) + ", " +
                            std::to_string(i.hasPosition) + ", " + std::to_string(i.numBetsInPot) + ")");
    }
    return calls;
}

// Blank lines and lines that begin with # are left out. A file that cannot be opened gives an
// empty list, which the caller's check of the size catches.
std::vector<std::string> listing()
{
    std::vector<std::string> lines;
    std::ifstream file(VN_SOURCE_DIR "/Tests/Hud/LayoutDefaultCalls.txt");
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// The index of the first line that differs, or -1.
long firstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    // Runs to the end of the longer list, so a missing or extra tail counts as a difference: lists
    // of 3 and 2 lines that agree in the first two give 2. The length checks come first and keep
    // the indexing in range.
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i)
        if (i >= expected.size() || i >= actual.size() || expected[i] != actual[i])
            return long(i);
    return -1;
}

// Walks the stored records instead of asking the manager's own look-up, which can import a profile
// from a file and so change what is being checked. Null means that no record has the name.
const LM::profile_info* profileOf(LM& manager, const wxString& name)
{
    for (const LM::profile_info& profile : Access::profiles(manager))
        if (profile.name == name)
            return &profile;
    return nullptr;
}

// Gives the first group with exactly this name, or null. The pointer leads into the given profile
// and is valid no longer than that record.
const LM::group_info* groupOf(const LM::profile_info& profile, const wxString& name)
{
    for (const LM::group_info& group : profile.groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

int itemCount(const LM::profile_info& profile)
{
    int count = 0;
    for (const LM::group_info& group : profile.groups)
        count += group.items.getCount();
    return count;
}

// Keeps the stored order, so comparing the result checks the order of the groups and not just
// their presence.
std::vector<wxString> groupNames(const LM::profile_info& profile)
{
    std::vector<wxString> names;
    for (const LM::group_info& group : profile.groups)
        names.push_back(group.name);
    return names;
}

// The order matters: the two panels come first and the five popups start at index 2. The numbers
// per group and per popup in the count test are matched to these positions.
const std::vector<wxString> kGroups = {"Player Stats",    "Table Stats",     "Overview",        "Preflop Statistics",
                                       "Flop Statistics", "Turn Statistics", "River Statistics"};

// Each test gets its own folders and a freshly loaded manager, so profiles that one test adds are
// not seen by the next.
class LayoutDefault : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a load
    // that succeeded.
    void SetUp() override { ASSERT_TRUE(manager.load(false)); }

    // Throws when the profile is absent, since a reference cannot stand for "none"; the framework
    // reports the exception as a failure of that test. Tests that expect a possible absence use
    // profileOf.
    const LM::profile_info& profile(const wxString& name)
    {
        const LM::profile_info* found = profileOf(manager, name);
        if (!found)
            throw std::runtime_error("no profile " + std::string(name.utf8_str()));
        return *found;
    }

    // Declared before the manager, so the folders exist when the manager is constructed and are
    // still there when it is destroyed.
    LayoutFixtures::Folders folders;
    LM manager;
};
} // namespace

TEST_F(LayoutDefault, ALoadBuildsBothProfilesCallForCallAsListed)
{
    std::vector<std::string> actual = callsOf(profile(kCash));
    const std::vector<std::string> tournament = callsOf(profile(kTournament));
    // The listing holds the cash profile first and the tournament profile after it, so the two
    // lists are joined in that order.
    actual.insert(actual.end(), tournament.begin(), tournament.end());
    const std::vector<std::string> expected = listing();
    // 599 items and 7 groups of the cash profile plus 590 items and 7 groups of the tournament one
    // make 1203 lines. Stopping here keeps an incomplete listing from being reported as a wrong
    // build.
    ASSERT_EQ(1203u, expected.size()) << "the listing is read whole";
    const long first = firstDifference(expected, actual);
    // The differing index may lie past the end of one list, so each side is checked before it is
    // indexed and prints "nothing" when it has no such line.
    EXPECT_EQ(-1, first) << "first differing call " << first << ":\n  expected "
                         << (first >= 0 && size_t(first) < expected.size() ? expected[first] : "nothing")
                         << "\n  built    " << (first >= 0 && size_t(first) < actual.size() ? actual[first] : "nothing");
    const std::vector<wxString> logged = folders.logged("LayoutManager");
    EXPECT_EQ(0, std::count(logged.begin(), logged.end(), "Built-in HUD profiles not available"));
}

TEST_F(LayoutDefault, CountsPerProfileGroupAndPopup)
{
    // perGroup runs parallel to kGroups, while rows holds one number for each popup and therefore
    // starts at group 2.
    struct Case
    {
        wxString name;
        int total;
        std::vector<int> perGroup;
        std::vector<int> rows;
    };
    // The totals are the sums of the groups: 8 + 1 + 100 + 154 + 118 + 109 + 109 = 599. The kinds
    // differ by one Overview row of nine items, which gives 91 instead of 100 and 590 in total.
    const Case cases[] = {
        {kCash, 599, {8, 1, 100, 154, 118, 109, 109}, {10, 16, 12, 11, 11}},
        {kTournament, 590, {8, 1, 91, 154, 118, 109, 109}, {9, 16, 12, 11, 11}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name.utf8_str()));
        const LM::profile_info& p = profile(c.name);
        EXPECT_EQ(kGroups, groupNames(p));
        EXPECT_EQ(c.total, itemCount(p));
        // The comparison of names above does not stop the test, so the loop is also bounded by the
        // groups that really exist.
        for (size_t g = 0; g < kGroups.size() && g < size_t(p.groups.getCount()); ++g)
            EXPECT_EQ(c.perGroup[g], p.groups[int(g)].items.getCount()) << kGroups[g];
        for (size_t r = 0; r < c.rows.size(); ++r)
        {
            // The offset of 2 skips the two panels, which have no rows.
            const LM::group_info& popup = p.groups[int(r) + 2];
            SCOPED_TRACE(std::string(popup.name.utf8_str()));
            int lines = 0, newLines = 0, texts = 0, stats = 0;
            for (const LM::group_item_info& item : popup.items)
            {
                // Each comparison adds 0 or 1, so the four sums count the items by kind in a
                // single pass.
                lines += item.type == LM::ITEM_SPECIAL && item.name == "Horizontal Line";
                newLines += item.type == LM::ITEM_SPECIAL && item.name == "New Line";
                texts += item.type == LM::ITEM_TEXT;
                stats += item.type == LM::ITEM_STAT;
            }
            const int rows = c.rows[r];
            // For 10 rows this is 9 + 90 + 1 = 100. The four counts below add up to the same
            // number, 2 + 10 + 17 + 71, so a popup that meets them all has no room for an item of
            // another kind.
            EXPECT_EQ(9 + 9 * rows + 1, popup.items.getCount());
            EXPECT_EQ(2, lines);
            EXPECT_EQ(rows, newLines);
            EXPECT_EQ(rows + 7, texts);
            EXPECT_EQ(7 * rows + 1, stats);
            EXPECT_EQ("New Line", popup.items[popup.items.getCount() - 1].name) << "nothing after the last row";
        }
    }
}

TEST_F(LayoutDefault, PanelsPopupsAndFontsAsStored)
{
    for (const wxString& name : {kCash, kTournament})
    {
        SCOPED_TRACE(std::string(name.utf8_str()));
        const LM::profile_info& p = profile(name);
        const LM::group_info* player = groupOf(p, "Player Stats");
        const LM::group_info* table = groupOf(p, "Table Stats");
        ASSERT_TRUE(player && table);
        // One line for each popup, with the title and the popup's name separated by a tab; the
        // last line ends with a newline too.
        const wxString popups = "TTL:Overview\tPOP:Overview\nTTL:Preflop Statistics\tPOP:Preflop Statistics\n"
                                "TTL:Flop Statistics\tPOP:Flop Statistics\nTTL:Turn Statistics\tPOP:Turn "
                                "Statistics\nTTL:River Statistics\tPOP:River Statistics\n";
        EXPECT_EQ(popups, player->popupGroup);
        // The five lines have 26, 46, 40, 40 and 42 characters, tabs and newlines included, which
        // makes 194.
        EXPECT_EQ(194u, player->popupGroup.length());
        EXPECT_TRUE(table->popupGroup.empty());
        EXPECT_EQ(1, player->padding);
        EXPECT_EQ(35, player->translucency);
        EXPECT_EQ(LM::SHOW_EVERYONE, player->showType);
        EXPECT_EQ(LM::SHOW_TABLE_AVERAGES, table->showType);

        const LM::group_item_info& who = player->items[1];
        EXPECT_EQ("Player", who.name);
        EXPECT_EQ("rgba(0,168,168,255)", colour(who.colorFore));
        EXPECT_EQ(-1, who.decimals);
        const LM::group_item_info& hands = player->items[3];
        EXPECT_EQ("rgba(252,32,64,255)", colour(hands.colorFore));
        EXPECT_EQ("(", hands.prefix);
        EXPECT_EQ(")", hands.suffix);
        EXPECT_EQ("Avg Stack:", table->items[0].prefix) << "no blank after the colon";

        int factorLines = 0;
        for (const LM::group_info& group : p.groups)
        {
            // Decides which weight is expected: 400 (normal) in popups and 700 (bold) in the two
            // panels.
            const bool popup = group.showType == LM::SHOW_POPUP;
            for (int i = 0; i < group.items.getCount(); ++i)
            {
                const LM::group_item_info& item = group.items[i];
                EXPECT_EQ("Geneva", item.font.faceName) << "the face asked for, whatever is drawn";
                EXPECT_EQ(10, item.font.pointSize);
                EXPECT_EQ(popup ? 400 : 700, item.font.weight) << group.name << " " << item.name;
                // A line break with 2 decimals is told apart from the other breaks. It has to
                // follow an item whose name ends in " AF".
                if (item.name == "New Line" && item.decimals == 2)
                {
                    ++factorLines;
                    // Ends the test before index i - 1 is read if the very first item should
                    // match.
                    ASSERT_GT(i, 0);
                    EXPECT_TRUE(group.items[i - 1].name.EndsWith(" AF")) << group.name;
                    if (group.name == "Preflop Statistics")
                    {
                        EXPECT_EQ("Attempt to Steal", group.items[i + 1].name);
                    }
                }
            }
            // The padding, the translucency and the order of positions below hold for popups, not
            // for the panels.
            if (!popup)
                continue;
            SCOPED_TRACE(std::string(group.name.utf8_str()));
            EXPECT_EQ(6, group.padding);
            EXPECT_EQ(7, group.translucency);
            EXPECT_EQ("Grid: Positions", group.popupDesc);
            // Under "Total" to "BTN" of every row the positions run 0, 2, 1, 3, 4, 5, 6.
            for (int i = 0; i < group.items.getCount(); ++i)
                if (group.items[i].type == LM::ITEM_TEXT && i >= 9)
                {
                    // Texts before index 9 belong to the heading, so a text found here is the
                    // title of a row and the seven items after it are that row's cells.
                    std::vector<int> positions;
                    for (int k = 1; k <= 7; ++k)
                        positions.push_back(group.items[i + k].positionType);
                    EXPECT_EQ((std::vector<int>{0, 2, 1, 3, 4, 5, 6}), positions) << group.items[i].name;
                    EXPECT_EQ("rgba(198,255,198,255)", colour(group.items[i + 1].colorFore));
                }
        }
        // Counted over the whole profile, so a break that has lost its 2 decimals is noticed here
        // although the checks in the loop would pass it by.
        EXPECT_EQ(5, factorLines);
    }
}

TEST_F(LayoutDefault, TheKindFollowsTheExactPrefix)
{
    struct Case
    {
        wxString name;
        bool cash;
    };
    // Just the exact prefix "Cash - " gives the cash kind, even with nothing after it. Another
    // case, a missing blank after the dash, a blank in front or an empty name gives the tournament
    // kind.
    const Case cases[] = {
        {"Cash - ", true},       {"cash - Mine", false}, {"CASH - Mine", false},
        {"Cash -X", false},      {" Cash - Mine", false}, {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("'" + std::string(c.name.utf8_str()) + "'");
        manager.createDefault(c.name);
        const LM::profile_info* built = profileOf(manager, c.name);
        ASSERT_NE(nullptr, built) << "the name is stored as given, the empty one too";
        // The two kinds differ in size, so the count shows which one was built. The name of item
        // 18 below confirms it independently of the count.
        EXPECT_EQ(c.cash ? 599 : 590, itemCount(*built));
        const LM::group_info* overview = groupOf(*built, "Overview");
        ASSERT_NE(nullptr, overview);
        EXPECT_EQ(c.cash ? "My C Won" : "Chips Won", overview->items[18].name);
    }
}

TEST_F(LayoutDefault, BuildingIntoAnExistingProfileKeepsItsOwnGroupsAndAddsEachItemOnce)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Mine", error));
    // A group that the design does not have, with one item of its own, which has to survive the
    // build.
    manager.addGroup("Cash - Mine", "Mine", LM::GROUP_NORMAL, "", wxNullColour, 0, LM::SHOW_HERO_ONLY, "", "", true,
                     *wxBLACK, 0, 0, "", 0);
    manager.addGroupItem("Cash - Mine", "Mine", "VPIP", LM::ITEM_STAT, wxFont(wxFontInfo(9)), *wxWHITE, *wxBLACK, 1,
                         "", wxNullColour, "", wxNullColour, 0, "", LM::TIMES_OPPS_NONE, 0, 0, true, LM::POSITION_ALL,
                         1, Array<LM::cond_fmt>(), LM::HAS_POSITION_NA, LM::BETS_IN_POT_ANY);
    // A group with a name from the design but other parameters and no items. The build has to fill
    // it and change its showType to SHOW_POPUP without adding a second Overview.
    manager.addGroup("Cash - Mine", "Overview", LM::GROUP_NORMAL, "", wxNullColour, 0, LM::SHOW_EVERYONE, "", "",
                     true, *wxBLACK, 0, 0, "", 0);
    manager.createDefault("Cash - Mine");
    // The second build finds every group and item in place and must add nothing, neither a profile
    // nor an item.
    manager.createDefault("Cash - Mine");

    int named = 0;
    for (const LM::profile_info& p : Access::profiles(manager))
        named += p.name == "Cash - Mine";
    EXPECT_EQ(1, named);
    const LM::profile_info& mine = profile("Cash - Mine");
    // Groups that were there keep their places at the front, and the others follow in the design's
    // order.
    EXPECT_EQ((std::vector<wxString>{"Mine", "Overview", "Player Stats", "Table Stats", "Preflop Statistics",
                                     "Flop Statistics", "Turn Statistics", "River Statistics"}),
              groupNames(mine));
    EXPECT_EQ(1, groupOf(mine, "Mine")->items.getCount()) << "a group of its own keeps its items";
    EXPECT_EQ(LM::SHOW_POPUP, groupOf(mine, "Overview")->showType) << "a group of the design takes its parameters";
    // The 599 items of the design plus the one VPIP in "Mine". Items added twice by the second
    // build would raise this number.
    EXPECT_EQ(599 + 1, itemCount(mine));
}

TEST_F(LayoutDefault, ABuildThatRunsOutOfMemoryKeepsWhatItAddedAndReleasesTheLock)
{
    // How many allocations a whole build makes, to fail one in its middle.
    t_allocationsCounted = 0;
    // Counting is on just around the build, so allocations of the assertions do not enter the
    // number.
    t_counting = true;
    manager.createDefault("Cash - Counted");
    t_counting = false;
    const long whole = t_allocationsCounted;
    // Makes sure that the counter really saw the build, so that half of it lies well inside the
    // work.
    ASSERT_GT(whole, 100);

    // Half of the allocations succeed and the next one fails: out of 1001, 500 pass and number 501
    // throws.
    t_allocationsLeft = whole / 2;
    EXPECT_THROW(manager.createDefault("Cash - Half"), std::bad_alloc);
    // Disarms the countdown in case the build ended before it ran out; otherwise a later
    // allocation of the test would fail.
    t_allocationsLeft = -1;

    std::atomic<bool> locked{false};
    // The lock is tried from a second thread because a re-entrant lock would let this thread in
    // again even if the build had kept it. A lock still held would show as a join that does not
    // return.
    std::thread other([&] {
        manager.lock();
        locked = true;
        manager.unlock();
    });
    other.join();
    EXPECT_TRUE(locked) << "another thread takes the lock after the failure";

    const LM::profile_info* half = profileOf(manager, "Cash - Half");
    ASSERT_NE(nullptr, half) << "the profile added before the failure stays";
    // Both bounds are needed: above 0 shows that items added before the failure stay, below 599
    // that the build really broke off.
    EXPECT_GT(itemCount(*half), 0);
    EXPECT_LT(itemCount(*half), 599);
    EXPECT_EQ(599, itemCount(profile("Cash - Counted")));
}

TEST_F(LayoutDefault, ASaveAndLoadGiveTheSameRecordsBack)
{
    wxString error;
    ASSERT_TRUE(manager.save(error)) << error;
    // A second manager on the same folders, so its records cannot come from the memory of the
    // first one.
    LM loaded;
    ASSERT_TRUE(loaded.load(false));
    for (const wxString& name : {kCash, kTournament})
    {
        SCOPED_TRACE(std::string(name.utf8_str()));
        const LM::profile_info* back = profileOf(loaded, name);
        ASSERT_NE(nullptr, back);
        const std::vector<std::string> expected = callsOf(profile(name));
        const std::vector<std::string> actual = callsOf(*back);
        const long first = firstDifference(expected, actual);
        EXPECT_EQ(-1, first) << "first differing record " << first << ":\n  saved  "
                             << (first >= 0 && size_t(first) < expected.size() ? expected[first] : "nothing")
                             << "\n  loaded " << (first >= 0 && size_t(first) < actual.size() ? actual[first] : "nothing");
    }
}

TEST(LayoutDefaultCatalogue, EveryStatisticTheDesignNamesIsShippedInItsKindsSection)
{
    Array<StatManager::st_section> sections;
    wxString error;
    ASSERT_TRUE(ShippedCatalogue::readSource(VN_SOURCE_DIR "/Data/Stats/Source", sections, error)) << error;
    for (bool cash : {true, false})
    {
        const wxString sectionName = cash ? "Cash Player" : "Tournament Player";
        SCOPED_TRACE(std::string(sectionName.utf8_str()));
        // Points into sections, which must not change while the pointer is in use.
        const StatManager::st_section* section = nullptr;
        for (const StatManager::st_section& each : sections)
            if (each.m_name == sectionName)
                section = &each;
        ASSERT_NE(nullptr, section);
        const Array<wxString> names = BuiltinProfile::statisticNames(cash);
        // The lists differ by kind, 61 names for cash and 60 for tournament, and each is checked
        // against the section of its own kind.
        EXPECT_EQ(cash ? 61 : 60, names.getCount());
        for (const wxString& name : names)
        {
            bool found = false;
            for (const StatManager::st_stat& stat : section->m_stats)
                found = found || stat.m_name == name;
            // Does not stop at the first miss, so one run lists all names that the catalogue
            // lacks.
            EXPECT_TRUE(found) << name;
        }
    }
}
