// The main program's HUD settings in group Hud of the main settings file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

namespace
{
// Copies the names into standard strings as UTF-8, so that one EXPECT_EQ can compare a list with
// its length and order and print both sides when they differ.
std::vector<std::string> texts(const Array<wxString>& names)
{
    std::vector<std::string> out;
    for (const wxString& name : names)
        out.push_back(name.utf8_string());
    return out;
}

// Does for numbers what texts() does for names: the result can be compared with a vector literal
// in one step.
std::vector<int> ints(const Array<int>& values)
{
    return std::vector<int>(values.begin(), values.end());
}
}

// Every test gets a fresh fixture object and so its own temporary settings folder, an empty
// m_active and m_logging at false. The hook and the caches of HudOptions are static and outlive
// that object, which is why SetUp and TearDown have to treat them by hand.
class HudOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        // The minimum hands stay in memory after their first reading. Without this reset a value
        // read by an earlier test in the same process would answer here.
        HudOptions::resetCachesForTests();
        // The lambda reads m_active at the moment of the call, so a test changes the active
        // database by plain assignment, even between two calls of databases().
        m_previousActive = HudOptions::setActiveDatabaseHook([this] { return m_active; });
    }
    void TearDown() override
    {
        // The installed lambda holds a pointer to this fixture. It must be replaced before the
        // object dies, or the next call of the hook would reach freed memory.
        HudOptions::setActiveDatabaseHook(m_previousActive);
        HudOptions::resetCachesForTests();
        // Tests that never called startLog() leave the log and the logging override as they were.
        if (m_logging)
        {
            logShutdownForTests();
            ApplicationOptions::setLoggingOverride(false);
        }
        // m_dir is destroyed after TearDown, so the settings are pointed away from its folder
        // while it still exists.
        Options::setUserDirectory(wxString());
    }

    // A log that is already open is closed first, and logging is forced on before logInit, so the
    // new log starts under the folder chosen in SetUp. The flag set at the end tells TearDown to
    // undo this. Call it before the code whose messages are to be checked.
    void startLog()
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
        m_logging = true;
    }
    // Reads the log file again from its start at every call. A second check in the same test
    // therefore has to list the messages of the first one again.
    std::vector<std::string> logged() const
    {
        std::vector<std::string> out;
        for (const wxString& text : TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "HudOptions"))
            out.push_back(text.utf8_string());
        return out;
    }

    static void configure(std::initializer_list<const char*> names)
    {
        // indexMax() is asked again for each name, because storing a name moves the end of the
        // list. With an index taken once before the loop, each name would overwrite the one
        // before.
        for (const char* name : names)
            DatabaseOptions::name(DatabaseOptions::indexMax(), name);
    }
    // Writes the two keys straight into group Import, so these tests depend on the stored text and
    // not on the setters of ImportOptions.
    static void importInto(const wxString& played, const wxString& observed)
    {
        Options::setString("Import", "PlayedHandsDatabase", played);
        Options::setString("Import", "ObservedHandsDatabase", observed);
    }

    // The whole file as text, which also shows the order of the keys and any key that should not
    // be there.
    std::string cfgBytes() const { return TestSupport::readFile(Options::getDefaultConfigFile()); }
    // The marker is a text no test stores, so getting it back means the key is missing from group
    // Hud.
    wxString stored(const char* key) const { return Options::getString("Hud", key, "<absent>"); }

    TestSupport::TempDir m_dir;
    // What the hook from SetUp answers. Empty means no active database, and databases() then adds
    // no name for it.
    wxString m_active;
    bool m_logging = false;
    HudOptions::DatabaseNameFn m_previousActive;
};

TEST_F(HudOptionsTest, AbsentSettingsGiveTheDefaults)
{
    EXPECT_TRUE(HudOptions::muckedCardsDisplay());
    EXPECT_EQ(HudOptions::muckedCardsLength(), 5);
    EXPECT_EQ(HudOptions::muckedCardsTranslucency(), 20);
    EXPECT_EQ(HudOptions::minHandsRequired(), 1);
    EXPECT_FALSE(HudOptions::currentLimitOnly());
    EXPECT_TRUE(HudOptions::currentBetTypeOnly());
    EXPECT_EQ(HudOptions::lastXHands(), 0);
    EXPECT_EQ(HudOptions::lastXWeeks(), 0);
    EXPECT_TRUE(HudOptions::retrieveSessionStats());
    EXPECT_EQ(HudOptions::coverOverlap(), 50);
    EXPECT_EQ(HudOptions::lowOpacityTranslucency(), 90);
    EXPECT_TRUE(HudOptions::useNoteColorOutline());
    EXPECT_EQ(HudOptions::notesMaxLines(), 10);
    EXPECT_TRUE(HudOptions::useVectorScaling());
    EXPECT_TRUE(HudOptions::useTranslucency());
    EXPECT_TRUE(HudOptions::useNewFontScaling());
    EXPECT_TRUE(HudOptions::showEquityPercentages());
    EXPECT_TRUE(HudOptions::useTableSelect());
    EXPECT_FALSE(HudOptions::copyCurrentHandToClipboard());
    EXPECT_FALSE(HudOptions::copyPreviousHandToClipboard());
    EXPECT_FALSE(HudOptions::markCurrentHand());
    EXPECT_FALSE(HudOptions::markPreviousHand());
    EXPECT_EQ(HudOptions::belowMinOppsIndicator(), "<");
    // -1 is the answer for a row in which no range was chosen; 0 would already be the first
    // candidate.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(HudOptions::getTourneyStackFilter(row), -1);

    // Stored text that is no number gives the default of the setting.
    Options::setString("Hud", "CoverOverlap", "half");
    Options::setString("Hud", "MuckedCards.Length", "5s");
    EXPECT_EQ(HudOptions::coverOverlap(), 50);
    EXPECT_EQ(HudOptions::muckedCardsLength(), 5);
}

// Every value written here differs from its default, so a setter that stored nothing or used a
// wrong key would show in the file or in the reading after it.
TEST_F(HudOptionsTest, SettersStoreTheirValuesUnderTheirKeys)
{
    HudOptions::muckedCardsDisplay(false);
    HudOptions::muckedCardsLength(8);
    HudOptions::currentLimitOnly(true);
    HudOptions::currentBetTypeOnly(false);
    HudOptions::lastXHands(500);
    HudOptions::retrieveSessionStats(false);
    HudOptions::useNoteColorOutline(false);
    HudOptions::notesMaxLines(0);
    HudOptions::useVectorScaling(false);
    HudOptions::useTranslucency(false);
    HudOptions::useNewFontScaling(false);
    HudOptions::showEquityPercentages(false);
    HudOptions::useTableSelect(false);
    HudOptions::belowMinOppsIndicator("*");
    HudOptions::setTourneyStackFilter(3, 2);
    // Comparing the full text pins three things at once: the key names, the Y/N form of booleans,
    // and that new keys are appended in the order of their first writing. The row number of a
    // stack filter is part of its key, so row 3 becomes TourneyStackFilter.3.
    EXPECT_EQ(cfgBytes(), "[Hud]\n"
                          "MuckedCards.Display=N\n"
                          "MuckedCards.Length=8\n"
                          "CurrentLimit=Y\n"
                          "CurrentBetType=N\n"
                          "LastXHands=500\n"
                          "SessionStats=N\n"
                          "UseNoteColorOutline=N\n"
                          "NotesMaxLines=0\n"
                          "VectorScaling=N\n"
                          "UseTranslucency=N\n"
                          "NewFontScaling=N\n"
                          "ShowEquityPercentages=N\n"
                          "TableSelect=N\n"
                          "BelowMinOppsIndicator=*\n"
                          "TourneyStackFilter.3=2\n");
    EXPECT_FALSE(HudOptions::muckedCardsDisplay());
    EXPECT_EQ(HudOptions::muckedCardsLength(), 8);
    EXPECT_EQ(HudOptions::lastXHands(), 500);
    // A stored 0 is a value of its own. Were it taken for a missing setting, the default 10 would
    // come back.
    EXPECT_EQ(HudOptions::notesMaxLines(), 0);
    EXPECT_EQ(HudOptions::belowMinOppsIndicator(), "*");
    EXPECT_EQ(HudOptions::getTourneyStackFilter(3), 2);
}

TEST_F(HudOptionsTest, CappedSettingsStoreAtMostTheirCap)
{
    struct Case
    {
        // Setter and getter are overloads of one name. The types of these two pointers select the
        // right one, which is why each row below can name the same function twice.
        void (*set)(int);
        int (*get)();
        const char* key;
        int value;
        const char* stored;
    };
    // The rows go above the cap, onto it and below it: 100 becomes 90 for the mucked cards, while
    // 90 stays. There is no lower limit there, as -5 is stored unchanged. Each setting has its own
    // cap: 90, 95 and 520.
    const Case cases[] = {
        {HudOptions::muckedCardsTranslucency, HudOptions::muckedCardsTranslucency, "MuckedCards.Translucency", 100, "90"},
        {HudOptions::muckedCardsTranslucency, HudOptions::muckedCardsTranslucency, "MuckedCards.Translucency", 90, "90"},
        {HudOptions::muckedCardsTranslucency, HudOptions::muckedCardsTranslucency, "MuckedCards.Translucency", -5, "-5"},
        {HudOptions::lowOpacityTranslucency, HudOptions::lowOpacityTranslucency, "LowOpacityTranslucency", 100, "95"},
        {HudOptions::lowOpacityTranslucency, HudOptions::lowOpacityTranslucency, "LowOpacityTranslucency", 40, "40"},
        {HudOptions::lastXWeeks, HudOptions::lastXWeeks, "LastXWeeks", 1000, "520"},
        {HudOptions::lastXWeeks, HudOptions::lastXWeeks, "LastXWeeks", 12, "12"},
    };
    for (const Case& c : cases)
    {
        c.set(c.value);
        // Looks at the raw text before the getter is asked, which proves that the setter itself
        // applies the cap.
        EXPECT_EQ(stored(c.key), c.stored) << c.key << " " << c.value;
        EXPECT_EQ(c.get(), std::stoi(c.stored)) << c.key << " " << c.value;
    }

    // The weeks are capped on reading as well.
    Options::setString("Hud", "LastXWeeks", "600");
    EXPECT_EQ(HudOptions::lastXWeeks(), 520);
    Options::setString("Hud", "LastXWeeks", "519");
    EXPECT_EQ(HudOptions::lastXWeeks(), 519);
}

TEST_F(HudOptionsTest, TheMinimumHandsAreReadOnce)
{
    Options::setString("Hud", "MinHands", "7");
    EXPECT_EQ(HudOptions::minHandsRequired(), 7);
    // Changes the file behind the back of HudOptions. The first call has already kept 7, so the 9
    // is not seen.
    Options::setString("Hud", "MinHands", "9");
    EXPECT_EQ(HudOptions::minHandsRequired(), 7);

    // The setter has to renew the kept value as well as the file; otherwise the getter would go on
    // answering 7.
    HudOptions::minHandsRequired(25);
    EXPECT_EQ(HudOptions::minHandsRequired(), 25);
    EXPECT_EQ(stored("MinHands"), "25");
}

TEST_F(HudOptionsTest, TheDefaultDatabaseListIsTheImportDatabasesAndTheActiveOne)
{
    // databases() drops names that are not configured, so each name expected below must exist
    // first.
    configure({"A", "B", "Cash", "Tour"});

    // Played and observed hands both go to A, B is active.
    importInto("A", "A");
    m_active = "B";
    // The candidates are A for played hands, A for observed hands and B as the active one; the
    // second A goes as a repetition.
    EXPECT_EQ(texts(HudOptions::databases()), (std::vector<std::string>{"A", "B"}));

    // A stored list; the active database is added and dropped again as a repetition.
    Options::setString("Hud", "Databases", "Cash\\nTour");
    m_active = "Cash";
    EXPECT_EQ(texts(HudOptions::databases()), (std::vector<std::string>{"Cash", "Tour"}));
    m_active = "B";
    // An active database that is missing from the stored list is put at its end, so the stored
    // order stays in front.
    EXPECT_EQ(texts(HudOptions::databases()), (std::vector<std::string>{"Cash", "Tour", "B"}));

    // Empty pieces and repetitions go; names compare with letter case.
    Options::setString("Hud", "Databases", "\\nTour\\n\\nTour\\nA");
    m_active.clear();
    // The stored text splits into an empty piece, Tour, an empty piece, Tour and A. The first Tour
    // keeps its place.
    EXPECT_EQ(texts(HudOptions::databases()), (std::vector<std::string>{"Tour", "A"}));
}

TEST_F(HudOptionsTest, InstalledImportHooksTakeThePlaceOfTheSettings)
{
    configure({"Played", "Seen"});
    // This name is not configured. If the settings were read in spite of the hooks, the expected
    // names would be missing from the result.
    importInto("ignored", "ignored");
    auto previousPlayed = HudOptions::setPlayedHandsDatabaseHook([] { return wxString("Played"); });
    auto previousObserved = HudOptions::setObservedHandsDatabaseHook([] { return wxString("Seen"); });
    EXPECT_EQ(texts(HudOptions::databases()), (std::vector<std::string>{"Played", "Seen"}));
    // TearDown restores just the hook for the active database, so these two static hooks are put
    // back here, or later tests would see Played and Seen.
    HudOptions::setPlayedHandsDatabaseHook(previousPlayed);
    HudOptions::setObservedHandsDatabaseHook(previousObserved);
}

TEST_F(HudOptionsTest, DatabasesThatAreNotConfiguredAreDroppedAndLogged)
{
    startLog();
    configure({"Cash"});
    // Gone stands here twice but is logged once, so repetitions go before the names are looked up.
    Options::setString("Hud", "Databases", "Gone\\nCash\\nGone");
    EXPECT_EQ(texts(HudOptions::databases()), (std::vector<std::string>{"Cash"}));
    EXPECT_EQ(logged(), (std::vector<std::string>{"Warning: Could not find database: Gone"}));

    Options::setString("Hud", "Databases", "Gone\\nLost");
    // The active database gets no special treatment: Old is not configured either, so it is warned
    // about after the names from the list.
    m_active = "Old";
    EXPECT_TRUE(HudOptions::databases().isEmpty());
    // The first line comes from the earlier call. The error follows the warnings because it is
    // written once no name has survived.
    EXPECT_EQ(logged(), (std::vector<std::string>{"Warning: Could not find database: Gone",
                                                  "Warning: Could not find database: Gone",
                                                  "Warning: Could not find database: Lost",
                                                  "Warning: Could not find database: Old",
                                                  "Error: No Valid Hud Databases Found"}));
}

TEST_F(HudOptionsTest, AListEqualToTheDefaultIsStoredEmpty)
{
    auto list = [](std::initializer_list<const char*> names) {
        Array<wxString> out;
        for (const char* name : names)
            out.add(name);
        return out;
    };

    // Makes Cash, Observed the default list that the setter compares with. No database is
    // configured in this test, so the setter stores names without checking that they exist.
    importInto("Cash", "Observed");
    HudOptions::databases(list({"Cash", "Observed"}));
    EXPECT_EQ(stored("Databases"), "<absent>");
    HudOptions::databases(list({"Cash", "Tour", "Spin"}));
    EXPECT_EQ(stored("Databases"), "Cash\\nTour\\nSpin");
    // Order counts in the comparison: the same two names turned round are no longer the default
    // and are stored.
    HudOptions::databases(list({"Observed", "Cash"}));
    EXPECT_EQ(stored("Databases"), "Observed\\nCash");

    // One import database for both kinds of hands.
    importInto("Cash", "Cash");
    HudOptions::databases(list({"Cash"}));
    // The key held the reversed list until now, so this shows that writing the default deletes an
    // existing key.
    EXPECT_EQ(stored("Databases"), "<absent>");

    // Without import databases the active database is the default.
    importInto("", "");
    m_active = "Active";
    HudOptions::databases(list({"Active"}));
    EXPECT_EQ(stored("Databases"), "<absent>");
    HudOptions::databases(list({"Other"}));
    EXPECT_EQ(stored("Databases"), "Other");
    // An empty list is handled like the default: the stored Other goes, and the next reading
    // starts from the default again.
    HudOptions::databases(Array<wxString>());
    EXPECT_EQ(stored("Databases"), "<absent>");
}

TEST_F(HudOptionsTest, PlayerRangesArePairsAndAnEmptyListIsADash)
{
    Array<int> mins;
    Array<int> maxs;
    mins.add(2);
    maxs.add(6);
    mins.add(7);
    maxs.add(10);
    HudOptions::playerRangesSet(mins, maxs);
    // Each pair is closed by a bar, the last one too, so the text ends in an empty piece which the
    // getter has to pass over.
    EXPECT_EQ(stored("PlayerRanges"), "2,6|7,10|");

    // The getter appends to what the arrays hold.
    Array<int> gotMins;
    Array<int> gotMaxs;
    // These entries stand for old content. A caller that wants just the stored ranges must pass
    // empty arrays.
    gotMins.add(-1);
    gotMaxs.add(-1);
    HudOptions::playerRangesGet(gotMins, gotMaxs);
    EXPECT_EQ(ints(gotMins), (std::vector<int>{-1, 2, 7}));
    EXPECT_EQ(ints(gotMaxs), (std::vector<int>{-1, 6, 10}));

    HudOptions::playerRangesSet(Array<int>(), Array<int>());
    // The dash keeps an emptied list apart from a missing key, unlike the refresh rates, whose key
    // is deleted.
    EXPECT_EQ(stored("PlayerRanges"), "-");
    Array<int> none;
    Array<int> none2;
    HudOptions::playerRangesGet(none, none2);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none2.isEmpty());

    // Arrays of different lengths write nothing.
    Array<int> three;
    three.add(1);
    three.add(2);
    three.add(3);
    // Two minimums against three maximums: the call is ignored as a whole and the dash from before
    // stays.
    HudOptions::playerRangesSet(mins, three);
    EXPECT_EQ(stored("PlayerRanges"), "-");

    // A piece without "," gives (0, 0); a part that is no number gives 0.
    Options::setString("Hud", "PlayerRanges", "5|3,x||4,9");
    Array<int> a;
    Array<int> b;
    HudOptions::playerRangesGet(a, b);
    // Piece by piece: "5" has no comma and gives (0, 0), "3,x" gives (3, 0), the empty piece
    // between the two bars gives nothing, and "4,9" gives (4, 9).
    EXPECT_EQ(ints(a), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(ints(b), (std::vector<int>{0, 0, 9}));
}

TEST_F(HudOptionsTest, RefreshRatesAreTriplesAndBadPiecesAreSkipped)
{
    Array<int> mins;
    Array<int> maxs;
    Array<int> rates;
    // Builds the triples (0, 9, 1) and (10, 19, 2).
    for (int i = 0; i < 2; ++i)
    {
        mins.add(i * 10);
        maxs.add(i * 10 + 9);
        rates.add(i + 1);
    }
    HudOptions::refreshRatesSet(mins, maxs, rates);
    EXPECT_EQ(stored("RefreshRates"), "0,9,1|10,19,2|");

    Array<int> shorter;
    shorter.add(1);
    // One rate for two ranges: as with the player ranges, arrays of unequal length leave the
    // stored text alone.
    HudOptions::refreshRatesSet(mins, maxs, shorter);
    EXPECT_EQ(stored("RefreshRates"), "0,9,1|10,19,2|");

    // "1,2" has two parts and "6,7,8,9" has four, so both are skipped, where a bad piece of the
    // player ranges would give zeros. "x,13,14" has three parts and stays, with 0 for the x.
    Options::setString("Hud", "RefreshRates", "1,2|3,4,5|6,7,8,9|10,,11,12|x,13,14");
    Array<int> a;
    Array<int> b;
    Array<int> c;
    HudOptions::refreshRatesGet(a, b, c);
    // "10,,11,12" keeps three parts once the empty one is dropped.
    EXPECT_EQ(ints(a), (std::vector<int>{3, 10, 0}));
    EXPECT_EQ(ints(b), (std::vector<int>{4, 11, 13}));
    EXPECT_EQ(ints(c), (std::vector<int>{5, 12, 14}));

    // An empty list deletes the key.
    HudOptions::refreshRatesSet(Array<int>(), Array<int>(), Array<int>());
    EXPECT_EQ(stored("RefreshRates"), "<absent>");
}

TEST_F(HudOptionsTest, TheTournamentStackTableIsFixed)
{
    Array<HudOptions::tny_stack> rows;
    // Rows with a recognisable wrong value are put in first. Together with the second load they
    // show that the array is emptied before it is filled: still six rows, and the 99 is gone.
    HudOptions::tny_stack old;
    old.lower = 99;
    rows.add(old);
    rows.add(old);
    HudOptions::loadTourneyStackFilters(rows);
    HudOptions::loadTourneyStackFilters(rows);
    // Stops the test if the count is wrong, since the checks below index the rows directly.
    ASSERT_EQ(rows.getCount(), 6);

    EXPECT_DOUBLE_EQ(rows[0].lower, 1.00);
    EXPECT_DOUBLE_EQ(rows[0].upper, 4.99);
    ASSERT_EQ(rows[0].candidates.getCount(), 3);
    EXPECT_DOUBLE_EQ(rows[0].candidates[2].second, 15.99);
    EXPECT_DOUBLE_EQ(rows[2].candidates[0].first, 7.00);
    EXPECT_DOUBLE_EQ(rows[2].candidates[0].second, 25.99);
    EXPECT_DOUBLE_EQ(rows[4].candidates[2].first, 30.00);
    EXPECT_DOUBLE_EQ(rows[5].lower, 56.00);
    // The last row is built differently: its upper bound is -1, which is below its lower bound of
    // 56.00, and it has two candidates instead of three. Code that compares with these bounds must
    // treat -1 apart.
    EXPECT_DOUBLE_EQ(rows[5].upper, -1);
    ASSERT_EQ(rows[5].candidates.getCount(), 2);
    EXPECT_DOUBLE_EQ(rows[5].candidates[0].first, 30.00);
    EXPECT_DOUBLE_EQ(rows[5].candidates[1].second, -1);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(rows[r].candidates.getCount(), 3) << r;
}

TEST_F(HudOptionsTest, StackFiltersAreOnAsSoonAsOneRowChoosesARange)
{
    EXPECT_FALSE(HudOptions::hasTourneyStackFilters());
    // Index 0 is the first candidate and counts as a choice. A test for "greater than 0" would
    // miss it; -1 is what switches a row off.
    HudOptions::setTourneyStackFilter(5, 0);
    EXPECT_TRUE(HudOptions::hasTourneyStackFilters());
    HudOptions::setTourneyStackFilter(5, -1);
    EXPECT_FALSE(HudOptions::hasTourneyStackFilters());
    // An index beyond the row's candidates is kept as it is.
    HudOptions::setTourneyStackFilter(1, 7);
    EXPECT_EQ(HudOptions::getTourneyStackFilter(1), 7);
    EXPECT_TRUE(HudOptions::hasTourneyStackFilters());
}
