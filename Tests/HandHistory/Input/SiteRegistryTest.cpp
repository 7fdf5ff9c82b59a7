/*
 * Tests the registry of sites and the default answers of the site base class. TestSite supplies an
 * identity and leaves most other answers to SiteInterface, so lookups and defaults can be checked
 * without a real site. Sites made with new are handed to addInterface; from then on the registry
 * owns them, and the raw pointers kept in a test serve for comparison while the registry lives.
 * Lookups run by id, by position or by name, and a miss gives null for ids and names but the
 * generic site for positions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// A site with fixed identity and nothing else of its own.
class TestSite : public SiteInterface
{
public:
    TestSite(int id, const wxString& abbr, const wxString& name, const wxString& displayName = wxString())
        : m_id(id)
        , m_abbr(abbr)
        , m_name(name)
        , m_displayName(displayName)
    {
    }
    ~TestSite() override { ++destroyed; }

    int getSiteID() override { return m_id; }
    wxString getSiteAbbr() override { return m_abbr; }
    wxString getSiteName() override { return m_name; }
    wxString getSiteDisplayName() override
    {
        return m_displayName.empty() ? SiteInterface::getSiteDisplayName() : m_displayName;
    }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return true; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }

    // Counts over all tests and is never reset, so a test must compare it with an earlier reading.
    static inline int destroyed = 0;

private:
    int m_id;
    wxString m_abbr;
    wxString m_name;
    wxString m_displayName;
};

// A site whose lobby is open.
class LobbySite : public TestSite
{
public:
    LobbySite()
        : TestSite(5, "LB", "Lobby")
    {
    }
    bool isLobbyOpen() override { return true; }
};

// Global because recordAdded is installed as a plain function and has no object to write to.
std::vector<std::tuple<int, wxString, wxString, wxString>> g_added;

void recordAdded(int id, const wxString& abbr, const wxString& name, const wxString& displayName)
{
    g_added.emplace_back(id, abbr, name, displayName);
}
}

TEST(SiteRegistry, LookupByIdFallsBackToTheNetworksHundredOnce)
{
    SiteInterfaceManager registry;
    TestSite* stars = new TestSite(100, "PS", "PokerStars");
    TestSite* other = new TestSite(200, "OT", "Other");
    registry.addInterface(stars);
    registry.addInterface(other);

    // An id without its own site is rounded down to its hundred and looked up once more: 131 and
    // 199 reach 100, 250 reaches 200. 350 reaches 300, which is not registered, and the search
    // ends there. Ids 0 and 31 give null although the generic site reports id 0.
    const struct
    {
        int id;
        SiteInterface* expected;
    } cases[] = {
        {100, stars}, {131, stars}, {199, stars}, {200, other}, {250, other},
        {300, nullptr}, {350, nullptr}, {0, nullptr}, {31, nullptr}, {-131, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.getInterfaceFromID(c.id), c.expected) << c.id;

    // A skin with its own interface is found directly, not through its network.
    TestSite* skin = new TestSite(131, "SK", "Skin");
    registry.addInterface(skin);
    EXPECT_EQ(registry.getInterfaceFromID(131), skin);
    EXPECT_EQ(registry.getInterfaceFromID(132), stars);
}

TEST(SiteRegistry, PositionsKeepRegistrationOrderAndEndInTheGenericSite)
{
    SiteInterfaceManager registry;
    EXPECT_EQ(registry.getInterfaceCount(false), 0);
    EXPECT_EQ(registry.getInterfaceCount(true), 1);
    SiteInterface* generic = registry.getInterface(0);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->getSiteID(), 0);
    EXPECT_EQ(generic->getSiteAbbr(), "GEN");
    EXPECT_EQ(generic->getSiteName(), "Generic");
    EXPECT_EQ(generic->getSiteDisplayName(), "Generic");

    // Neither the ids nor the names are in sorted order, so the walk below would differ if the
    // registry sorted by either. addInterface returns the position, counted from 0.
    TestSite* first = new TestSite(300, "C", "Third");
    TestSite* second = new TestSite(100, "A", "First");
    TestSite* third = new TestSite(200, "B", "Second");
    EXPECT_EQ(registry.addInterface(first), 0);
    EXPECT_EQ(registry.addInterface(second), 1);
    EXPECT_EQ(registry.addInterface(third), 2);
    EXPECT_EQ(registry.getInterfaceCount(false), 3);
    EXPECT_EQ(registry.getInterfaceCount(true), 4);

    std::vector<SiteInterface*> walked;
    for (int i = 0; i < registry.getInterfaceCount(true); ++i)
        walked.push_back(registry.getInterface(i));
    EXPECT_EQ(walked, (std::vector<SiteInterface*>{first, second, third, generic}));
    // A position out of range gives the generic site, not null, so a caller cannot detect a wrong
    // position by a null check.
    EXPECT_EQ(registry.getInterface(-1), generic);
    EXPECT_EQ(registry.getInterface(99), generic);
    EXPECT_EQ(registry.getGenericInterface(), generic) << "created once";

    // The generic site is never found by name or id.
    EXPECT_EQ(registry.getInterface("GEN", true), nullptr);
    EXPECT_EQ(registry.getInterface("Generic", false), nullptr);
    EXPECT_EQ(registry.getInterfaceFromID(0), nullptr);
}

TEST(SiteRegistry, LookupByNameAndDisplayPrefix)
{
    SiteInterfaceManager registry;
    TestSite* stars = new TestSite(100, "PS", "PokerStars");
    TestSite* merge = new TestSite(2100, "MG", "Merge", "Merge Network");
    TestSite* zoom = new TestSite(150, "PZ", "PokerStars Zoom Pool", "PokerStars Zoom");
    registry.addInterface(stars);
    registry.addInterface(merge);
    registry.addInterface(zoom);

    // With byPrefix set, a site's display name must begin the text asked for, not the other way
    // round, so "Poker" finds nothing. "PokerStars Zoom 2" begins with the display names of both
    // stars and zoom; stars was registered first and wins, though its prefix is shorter.
    const struct
    {
        const char* name;
        bool byPrefix;
        SiteInterface* expected;
    } cases[] = {
        {"PS", false, stars},
        {"PokerStars", false, stars},
        {"Merge", false, merge},
        {"Merge Network", false, merge},
        {"MG", true, merge},
        {"merge", true, nullptr},               // case counts
        {"PokerStars Zoom", true, zoom},        // an exact display name wins over a prefix
        {"PokerStars Zoom Pool", false, zoom},  // the name
        {"PokerStars Zoom 2", true, stars},     // prefixes go in registration order
        {"PokerStars Zoom 2", false, nullptr},  // no prefixes without the flag
        {"Merge Network Skin", true, merge},
        {"Poker", true, nullptr},
        {"", true, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.getInterface(c.name, c.byPrefix), c.expected) << c.name << " " << c.byPrefix;
}

TEST(SiteRegistry, LaterRegistrationOfAnIdWinsButBothStayListed)
{
    SiteInterfaceManager registry;
    TestSite* older = new TestSite(400, "O1", "Older");
    TestSite* newer = new TestSite(400, "O2", "Newer");
    registry.addInterface(older);
    registry.addInterface(newer);
    EXPECT_EQ(registry.getInterfaceCount(false), 2);
    EXPECT_EQ(registry.getInterface(0), older);
    EXPECT_EQ(registry.getInterface(1), newer);
    // The later site took over the id, and 401 falls back to 400 and so reaches it too. Site and
    // name for one id can thus come from different registrations: 400 gives the newer site but the
    // name "Older".
    EXPECT_EQ(registry.getInterfaceFromID(400), newer);
    EXPECT_EQ(registry.getInterfaceFromID(401), newer);
    // The name by id is the first registered one's.
    EXPECT_EQ(registry.getNameFromID(400), "Older");
    EXPECT_EQ(registry.getNameFromID(999), "Unknown Site");
    EXPECT_EQ(registry.getNameFromID(401), "Unknown Site") << "no fallback for names";
}

TEST(SiteRegistry, RegistrationTellsTheLookupTablesAndTheRegistryOwnsItsSites)
{
    g_added.clear();
    // The hook is static and would stay set for later tests. The previous one is put back before
    // the first ASSERT, which could leave the test early.
    const SiteInterfaceManager::SiteAddedHook previous = SiteInterfaceManager::setSiteAddedHook(recordAdded);
    const int destroyedBefore = TestSite::destroyed;
    {
        // The inner scope destroys the registry, so that its sites are gone by the time they are
        // counted.
        SiteInterfaceManager registry;
        registry.addInterface(new TestSite(2100, "MG", "Merge", "Merge Network"));
        registry.addInterface(new TestSite(100, "PS", "PokerStars"));
        // Creates the generic site as well, which does not call the hook: two entries are
        // expected, not three.
        registry.getGenericInterface();
    }
    SiteInterfaceManager::setSiteAddedHook(previous);
    ASSERT_EQ(g_added.size(), 2u);
    EXPECT_EQ(g_added[0], std::make_tuple(2100, wxString("MG"), wxString("Merge"), wxString("Merge Network")));
    EXPECT_EQ(g_added[1], std::make_tuple(100, wxString("PS"), wxString("PokerStars"), wxString("PokerStars")));
    // The generic site is not a TestSite and so is not in this count.
    EXPECT_EQ(TestSite::destroyed - destroyedBefore, 2);
}

TEST(SiteRegistry, GenericInterfaceIsCreatedOnceWhenManyThreadsAskFirst)
{
    // The first request happens once per registry, so a fresh one in each round repeats the race.
    for (int round = 0; round < 20; ++round)
    {
        SiteInterfaceManager registry;
        std::atomic<bool> go{false};
        std::vector<SiteInterface*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < seen.size(); ++t)
        {
            threads.emplace_back([&, t] {
                while (!go.load())
                    std::this_thread::yield();
                // Odd threads ask directly, even ones through position 5, which is out of range in
                // an empty registry, so both ways to the generic site compete for its creation.
                seen[t] = t % 2 ? registry.getGenericInterface() : registry.getInterface(5);
            });
        }
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        const std::set<SiteInterface*> distinct(seen.begin(), seen.end());
        ASSERT_EQ(distinct.size(), 1u);
        EXPECT_NE(*distinct.begin(), nullptr);
        EXPECT_EQ(registry.getGenericInterface(), *distinct.begin());
    }
}

TEST(SiteInterfaceDefaults, AnswersOfTheBaseAndTheGenericSite)
{
    TestSite site(100, "PS", "PokerStars");
    EXPECT_EQ(site.getSiteDisplayName(), "PokerStars");
    EXPECT_FALSE(site.allowAutoTreatAs(false));
    EXPECT_FALSE(site.allowAutoTreatAs(true));
    EXPECT_FALSE(site.ignoreSeatNumberTreatAs(false));
    EXPECT_EQ(site.getExportEncoding(), 0);
    EXPECT_FALSE(site.supportsOpenHandHistory("PokerStars", SiteInterface::ohh_hand));
    EXPECT_EQ(site.fixGenericTourneyNum("12345", wxDateTime::Now(), 1), "12345");
    EXPECT_EQ(site.getSiteLaunchEXEName("x"), "");
    EXPECT_FALSE(site.keepTourneySummaryText());
    EXPECT_EQ(site.getActiveHero(), "");
    EXPECT_EQ(site.getExportHandSeparator(), "\r\n\r\n");
    EXPECT_TRUE(site.hasUniqueTourneyIds());
    EXPECT_TRUE(site.supportsAutoImport());
    EXPECT_TRUE(site.supportsFileInUseCheck());
    EXPECT_EQ(site.tableTypeRetainFlags(), "");
    EXPECT_TRUE(site.isSameFastFoldTable("Pool A", "Pool A"));
    EXPECT_FALSE(site.isSameFastFoldTable("Pool A", "Pool A "));
    EXPECT_FALSE(site.isSameFastFoldTable("Pool A", "pool a"));
    EXPECT_FALSE(site.ignoreStatColorConditions());
    EXPECT_FALSE(site.preImport(false));
    EXPECT_FALSE(site.postImport(false));
    EXPECT_FALSE(site.canOpenTable(1));
    SlotContainer slots;
    EXPECT_EQ(site.getConfigPreferredSeat(slots), nullptr);

    // The flags start as false and must be set to true, then enter the second call as true and
    // must be cleared, so both calls are shown to write them. Return value and flags agree: all
    // true for the plain site, all false for the one with an open lobby.
    bool replayer = false;
    bool quiz = false;
    EXPECT_TRUE(site.checkLobby(replayer, quiz));
    EXPECT_TRUE(replayer);
    EXPECT_TRUE(quiz);
    LobbySite lobby;
    EXPECT_FALSE(lobby.checkLobby(replayer, quiz));
    EXPECT_FALSE(replayer);
    EXPECT_FALSE(quiz);

    GenericInterface generic;
    EXPECT_FALSE(generic.autoStartSuggestion());
    EXPECT_FALSE(generic.supportsAutoImport());
    EXPECT_FALSE(generic.isLobbyOpen());
    EXPECT_EQ(generic.getConfiguration(nullptr), nullptr);
    EXPECT_TRUE(generic.supportsFileInUseCheck());
    SmartPointer<HandHistoryFeeder> feeder = generic.getHandHistoryFeeder();
    ASSERT_FALSE(feeder.isNull());
    EXPECT_FALSE(feeder.cast<HandHistoryFeederText>().isNull()) << "a text feeder";
    // feeder is still held here, so a second object cannot have been given the same address.
    EXPECT_FALSE(generic.getHandHistoryFeeder() == feeder) << "a new feeder for every call";
}

TEST(SiteInterfaceDefaults, ReplayerSeatMappingBySize)
{
    // For a positive size the values 1 up to the size appear once each in rising order, and zeros
    // fill the remaining entries where the array is longer: 3 seats give nine entries, with 1, 2
    // and 3 at indexes 1, 4 and 7. The sizes 0 and -3 give ten entries counted from 1.
    const struct
    {
        int seats;
        std::vector<int> mapping;
    } cases[] = {
        {2, {1, 2}},
        {3, {0, 1, 0, 0, 2, 0, 0, 3, 0}},
        {4, {1, 0, 2, 3, 0, 4}},
        {5, {1, 2, 3, 0, 4, 5}},
        {6, {1, 2, 3, 4, 5, 6}},
        {7, {1, 2, 0, 3, 4, 5, 0, 6, 7}},
        {8, {1, 2, 3, 0, 4, 5, 0, 6, 7, 8}},
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, {1}},
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases)
    {
        const Array<int> mapping = SiteInterface::defaultReplayerSeatMapping(c.seats);
        EXPECT_EQ(std::vector<int>(mapping.begin(), mapping.end()), c.mapping) << c.seats;
    }
}
