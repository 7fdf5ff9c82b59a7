// The small sites as the program registers them: identities, parsers, feeders and the
// answers that differ from the defaults as one table; the header tests of the small
// parsers; Poker Now's Open Hand History claim; CoinPoker's preferred-seat and folder
// items storing into its settings; and PokerPlanets' importer, the one small site
// imported while playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteOptions.h"
#include "Sites/AppClubs/EliteHudHandHistory.h"
#include "Sites/Betclic/BetclicHandHistory.h"
#include "Sites/Small/AppClubSmallSites.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Sites/CoinPoker/CoinPokerDispatchHandHistory.h"
#include "Sites/CoinPoker/CoinPokerInterface.h"
#include "Sites/EvenBet/EvenBetOptions.h"
#include "Sites/Small/PokerPlanetsInterface.h"
#include "Sites/Small/SmallSiteInterfaces.h"
#include "Sites/SvenskaSpel/SvenskaSpelHandHistory.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Copies the program's own array into a standard vector, so that gtest can compare it element by
// element and print the texts when they differ.
std::vector<std::string> texts(const Array<wxString>& list)
{
    std::vector<std::string> out;
    for (const wxString& item : list)
        out.push_back(utf8(item));
    return out;
}

Array<wxString> list(const std::vector<wxString>& folders)
{
    Array<wxString> out;
    for (const wxString& folder : folders)
        out.add(folder);
    return out;
}

// Turns a missing registration into an exception, which ends the running test; callers can use the
// reference without a null check.
SiteInterface& site(int id)
{
    SiteInterface* found = SiteTestKit::registeredSite(id);
    if (!found)
        throw std::runtime_error("site not registered");
    return *found;
}

class SmallSites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user folder is made first and released last, in TearDown, so registering the sites,
        // the options and the monitor all happen while it exists.
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        ProgramSites::registerAll();
        SiteOptions::unloadForTests();
        DirectoryMonitor::inst()->init();
        // services() hands out a shared object, so a whole copy is kept before its status callback
        // is replaced. The new callback holds the fixture's address: unless TearDown put the copy
        // back, a later status message would reach a destroyed fixture.
        m_saved = AutoImporter::services();
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        AutoImporter::services() = m_saved;
        SiteOptions::unloadForTests();
        m_user.reset();
    }
    // Compares whole lines, exactly as written. Nothing empties m_lines between the steps of a
    // test, so a true answer means the line came at some point since SetUp, not necessarily in the
    // latest step.
    bool said(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
    TestSupport::TempDir m_hands;
};

TEST_F(SmallSites, IdentitiesAndAnswers)
{
    struct Row
    {
        int id;
        const char* abbr;
        const char* name;
        const char* display;
        // The objects typeid refers to last until the program ends, so keeping a reference in the
        // table is valid.
        const std::type_info& parser;
        int parserSite;
        int exportEncoding;
        bool keepSummaryText;
        bool autoImport;
        bool fileInUseCheck;
        // Whether getAutoImporter gives an object, which is a separate answer from autoImport:
        // Poker2U, Pokerrrr and PokerWorld return an importer and still say false to
        // supportsAutoImport.
        bool importer;
    };
    // The last three rows share one parser class, so for them the type check cannot notice a
    // parser made for the wrong site; the parserSite column does.
    const std::vector<Row> rows = {
        {8100, "BCL", "Betclic", "Betclic", typeid(BetclicHandHistory), 8100, 1, true, false, true, false},
        {8200, "BTR", "BetRivers", "BetRivers", typeid(BetRiversHandHistory), 8200, 0, false, false, true, false},
        {3210, "CGG", "ClubGG", "ClubGG", typeid(ClubGGHandHistory), 3210, 0, true, false, true, false},
        {5600, "CNP", "CoinPoker", "CoinPoker", typeid(CoinPokerDispatchHandHistory), 5600, 1, false, false, true, false},
        {7700, "PNC", "Poker Now", "Poker Now", typeid(PokerNowClubHandHistory), 7700, 0, false, false, true, false},
        {7150, "PPL", "PokerPlanets", "PokerPlanets", typeid(PokerPlanetsHandHistory), 7150, 1, false, true, false, true},
        {7400, "SVS", "SvenskaSpel", "SvenskaSpel", typeid(SvenskaSpelHandHistory), 7400, 1, false, false, true, false},
        {7800, "P2U", "Poker2U", "Poker2U", typeid(EliteHudHandHistory), 7800, 1, false, false, true, true},
        {7900, "PRR", "Pokerrrr", "Pokerrrr", typeid(EliteHudHandHistory), 7900, 1, false, false, true, true},
        {8000, "PWD", "PokerWorld", "PokerWorld", typeid(EliteHudHandHistory), 8000, 1, false, false, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SiteInterface& s = site(row.id);
        EXPECT_EQ(s.getSiteID(), row.id);
        EXPECT_EQ(utf8(s.getSiteAbbr()), row.abbr);
        EXPECT_EQ(utf8(s.getSiteName()), row.name);
        EXPECT_EQ(utf8(s.getSiteDisplayName()), row.display);
        SmartPointer<HandHistory> parser = s.getHandHistory();
        // An assertion, because the next lines dereference the parser. When it fails the whole
        // test ends and the remaining rows are not checked.
        ASSERT_TRUE(parser);
        // typeid looks at the real class of the object, so a subclass of the expected parser fails
        // here. The dynamic_cast on the feeder below is looser and accepts subclasses too.
        EXPECT_TRUE(typeid(*parser) == row.parser) << typeid(*parser).name();
        EXPECT_EQ(parser->getSiteId(), row.parserSite);
        // The first parser is still held while the second is made, so the two cannot share an
        // address by reuse and the comparison means what it says.
        EXPECT_NE(parser.get(), s.getHandHistory().get()) << "a new parser for every request";
        SmartPointer<HandHistoryFeeder> feeder = s.getHandHistoryFeeder();
        EXPECT_NE(dynamic_cast<HandHistoryFeederText*>(feeder.get()), nullptr);
        EXPECT_EQ(s.getExportEncoding(), row.exportEncoding);
        EXPECT_EQ(s.keepTourneySummaryText(), row.keepSummaryText);
        EXPECT_FALSE(s.autoStartSuggestion());
        EXPECT_EQ(s.supportsAutoImport(), row.autoImport);
        EXPECT_EQ(s.supportsFileInUseCheck(), row.fileInUseCheck);
        EXPECT_EQ(static_cast<bool>(s.getAutoImporter()), row.importer);
        SlotContainer slots;
        // The item comes back as a raw pointer that the test takes over. Being declared after
        // slots, it is also destroyed before it at the end of the pass.
        std::unique_ptr<vnSiteConfigPreferredSeat> seat(s.getConfigPreferredSeat(slots));
        EXPECT_EQ(static_cast<bool>(seat), row.id == 5600 || row.id == 7150);
        // The folder page and the seat item do not go together: 5600 has both, 7150 only the seat
        // item, and the three app-club-layout sites only the page.
        const bool folderPage = row.id == 5600 || row.id == 7800 || row.id == 7900 || row.id == 8000;
        EXPECT_EQ(s.getConfigContainers(slots).getCount(), folderPage ? 1 : 0);
        slots.disconnectAll();
    }
    // Svenska Spel's client store is read by the Boss Media feeder.
    EXPECT_NE(dynamic_cast<BossHandHistoryFeeder*>(site(7400).getHandHistoryFeeder().get()), nullptr);
}

TEST_F(SmallSites, HeaderTests)
{
    struct Row
    {
        const char* what;
        int id;
        std::string text;
        bool accepted;
    };
    // Upper and lower case count for each of the three text parsers. BetRivers must stand at the
    // very start, while the ClubGG and PokerPlanets headers are also found behind other text.
    const std::vector<Row> rows = {
        {"BetRivers at the start", 8200, "BetRivers Poker Hand #1: Hold'em", true},
        {"BetRivers in lower case", 8200, "betrivers poker Hand #1: Hold'em", false},
        {"BetRivers after other text", 8200, "x BetRivers Poker Hand #1", false},
        {"ClubGG anywhere", 3210, "xx Poker Hand #ring_12: Hold'em", true},
        {"ClubGG in upper case", 3210, "Poker Hand #RING_12", false},
        {"PokerPlanets anywhere", 7150, "text PokerPlanets Hand #5: Hold'em", true},
        {"PokerPlanets in lower case", 7150, "pokerplanets hand #5", false},
        {"Poker Now takes no text", 7700, "Poker Now Hand #1", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row gets a new parser, so nothing an accepted header leaves in a parser can reach
        // the next row.
        SmartPointer<HandHistory> parser = site(row.id).getHandHistory();
        EXPECT_EQ(parser->supportsHistory("", wxString::FromUTF8(row.text)), row.accepted);
    }
    // One parser is kept over both calls because the variant is state that supportsHistory sets.
    // The refusal has to come first: after an accepted header the variant is 2 and a 0 could no
    // longer be seen.
    BetRiversHandHistory betRivers;
    EXPECT_FALSE(betRivers.supportsHistory("", "no"));
    EXPECT_EQ(betRivers.getSiteVariant(), 0) << "a refusal leaves the variant";
    EXPECT_TRUE(betRivers.supportsHistory("", "BetRivers Poker Hand #1"));
    EXPECT_EQ(betRivers.getSiteVariant(), 2);

    // The network name must match exactly: another case or a missing space is enough for the claim
    // to be refused.
    SiteInterface& pokerNow = site(7700);
    EXPECT_TRUE(pokerNow.supportsOpenHandHistory("Poker Now", SiteInterface::ohh_hand));
    EXPECT_FALSE(pokerNow.supportsOpenHandHistory("poker now", SiteInterface::ohh_hand));
    EXPECT_FALSE(pokerNow.supportsOpenHandHistory("PokerNow", SiteInterface::ohh_hand));
    for (int id : {8100, 8200, 3210, 5600, 7150, 7400})
        EXPECT_FALSE(site(id).supportsOpenHandHistory("Poker Now", SiteInterface::ohh_hand)) << id;
}

TEST_F(SmallSites, CoinPokerItemsStoreTheSettings)
{
    auto& coin = dynamic_cast<CoinPokerInterface&>(site(5600));
    EXPECT_TRUE(coin.hasPreferredSeating());
    // Stored before the item is requested, so that the item has a seat to show. The table sizes
    // are 7, 4, 2, so seat 3 for four players must appear at index 1, with 0 for the sizes that
    // have none.
    CoinPokerInterface::preferredSeat(4, 3);
    SlotContainer slots;
    std::unique_ptr<vnSiteConfigPreferredSeat> item(coin.getConfigPreferredSeat(slots));
    ASSERT_TRUE(item);
    EXPECT_EQ(std::vector<int>(item->tableSizes.begin(), item->tableSizes.end()), (std::vector<int>{7, 4, 2}));
    EXPECT_EQ(std::vector<int>(item->seats.begin(), item->seats.end()), (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(texts(item->images),
              (std::vector<std::string>{"Sites/CoinPoker/PrefSeatCfg-CoinPoker-7m.png",
                                        "Sites/CoinPoker/PrefSeatCfg-CoinPoker-4m.png",
                                        "Sites/CoinPoker/PrefSeatCfg-CoinPoker-2m.png"}));
    // Sizes, seats, images and seat points run in parallel: index 0 is the seven-player table in
    // each of them, which is why its list holds seven points.
    ASSERT_EQ(item->seatPoints.getCount(), 3);
    EXPECT_EQ(item->seatPoints[0].getCount(), 7);
    EXPECT_EQ(item->seatPoints[0][0], wxPoint(226, 12));
    EXPECT_EQ(item->seatPoints[0][6], wxPoint(36, 44));
    EXPECT_EQ(item->seatPoints[1][1], wxPoint(314, 214));
    EXPECT_EQ(item->seatPoints[2][1], wxPoint(5, 120));
    EXPECT_EQ(item->seatSize, wxSize(58, 58));

    // The first argument is the index into tableSizes, not a table size. Index 0 is the
    // seven-player table, so seat 5 ends up under the key Preferred.7.
    item->setSeat(0, 5);
    EXPECT_EQ(coin.preferredSeat(7), 5);
    EXPECT_EQ(Options::getInteger("Site.CoinPoker", "Preferred.7", 0), 5);
    item->setSeat(0, 0);
    EXPECT_EQ(coin.preferredSeat(7), 0) << "seat 0 clears the stored seat";
    // Read as text because an integer read with default 0 would give 0 for a stored zero as well
    // as for a missing entry.
    EXPECT_TRUE(Options::getString("Site.CoinPoker", "Preferred.7", wxString()).empty());

    Array<SmartPointer<vnSiteConfigContainer>> pages = coin.getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 1);
    ASSERT_EQ(pages[0]->getItems().getCount(), 1);
    auto* folders = dynamic_cast<vnSiteConfigDirectories*>(pages[0]->getItems()[0].get());
    ASSERT_NE(folders, nullptr);
    EXPECT_TRUE(folders->directories.getCount() == 0);
    // Emitting the signal stands in for the user editing the list. Each folder is stored with a
    // semicolon after it, the last one included, and reading must not turn that final semicolon
    // into an extra folder.
    folders->sigChanged.emit(list({"/a/b", "/c"}));
    EXPECT_EQ(utf8(Options::getString("Site.CoinPoker", "HandHistoryDirectory", "")), "/a/b;/c;");
    EXPECT_EQ(texts(CoinPokerInterface::handHistoryDirectories()), (std::vector<std::string>{"/a/b", "/c"}));
    EXPECT_EQ(texts(folders->autoDetect()), (std::vector<std::string>{"/a/b", "/c"}));
    // A cleared list is stored as a dash, and reading it back gives no folders rather than one
    // folder named after the dash.
    folders->sigChanged.emit(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString("Site.CoinPoker", "HandHistoryDirectory", "")), "-");
    EXPECT_TRUE(CoinPokerInterface::handHistoryDirectories().getCount() == 0);
    slots.disconnectAll();
}

TEST_F(SmallSites, PokerPlanetsImporter)
{
    const int id = PokerPlanetsInterface::SITE_ID;
    wxFileName::Mkdir(m_hands.path() + "/sub", 0700, wxPATH_MKDIR_FULL);
    // Three of the four files count for the importer. The expected 3 below therefore shows two
    // things: the subfolder is searched, and d.dat is passed over.
    for (const char* name : {"a.txt", "b.ots", "sub/c.ohh", "d.dat"})
        ASSERT_TRUE(TestSupport::writeFile(m_hands.file(name), "x\n"));

    wxString error;
    // With no folder configured load fails and asks for configuration. That differs from the last
    // case of this test, where a folder is configured but cannot be monitored.
    EvenBetOptions::handHistoryDirectories(Array<wxString>(), id);
    SmartPointer<AutoImporter> importer = site(id).getAutoImporter();
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "PokerPlanets auto-importer needs to be configured.");
    EXPECT_TRUE(said("PokerPlanets: Starting auto-import."));

    TestSupport::TempDir elsewhere;
    const wxString missing = elsewhere.path() + "/missing";
    // The missing folder is put first, so the files are found only if the importer carries on to
    // the next folder after failing on one.
    EvenBetOptions::handHistoryDirectories(list({missing, m_hands.path()}), id);
    importer = site(id).getAutoImporter();
    error.clear();
    EXPECT_EQ(importer->getFileNames(error).getCount(), 3) << "getFileNames stops what it started";
    EXPECT_TRUE(said("PokerPlanets: Stopping auto-import."));

    importer = site(id).getAutoImporter();
    // load succeeds as soon as one folder can be monitored, yet still fills error for the other.
    // Callers must go by the return value, not by whether error holds text.
    ASSERT_TRUE(importer->load(error)) << utf8(error);
    EXPECT_EQ(utf8(error), "Unable to monitor PokerPlanets directory: " + utf8(missing));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 3);
    for (const auto& feeder : feeders)
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    EXPECT_TRUE(said("PokerPlanets: Loading hand history file: " + utf8(m_hands.file("a.txt"))));
    EXPECT_EQ(importer->getHandHistory()->getSiteId(), id);
    importer->stop();

    EvenBetOptions::handHistoryDirectories(list({missing}), id);
    importer = site(id).getAutoImporter();
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "PokerPlanets: No Directories to Monitor");
}
} // namespace

// The three app-club-layout small sites keep their folders under their own names, and
// their folder page stores what the user edits there.
TEST_F(SmallSites, AppClubLayoutSitesStoreTheirOwnFolders)
{
    const struct
    {
        int id;
        const char* name;
    } rows[] = {{7800, "Poker2U"}, {7900, "Pokerrrr"}, {8000, "PokerWorld"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& s = dynamic_cast<EliteHudInterface&>(site(row.id));
        EXPECT_FALSE(s.hasPreferredSeating());
        EXPECT_EQ(s.preferredSeat(6), 1);
        // The folder is never created on disk; the settings keep and return the path as plain
        // text.
        const wxString folder = m_hands.path() + "/" + row.name;
        ASSERT_TRUE(s.directoriesChangedFunction());
        // The first pair of parentheses fetches the callable and the second runs it, as the folder
        // page would after an edit.
        s.directoriesChangedFunction()(list({folder}));
        EXPECT_EQ(texts(EliteHudOptions::handHistoryDirectories(row.name)), std::vector<std::string>{utf8(folder)});
        ASSERT_TRUE(s.autoDetectFunction());
        EXPECT_EQ(texts(s.autoDetectFunction()()), std::vector<std::string>{utf8(folder)});
        // No window is offered, and the call must not add a match or a table of its own.
        Array<WindowManager::window_detail> windows, matched;
        Array<TableManager::table_detail> tables;
        HandHistoryDatabase::hand_info hand;
        hand.site_id = row.id;
        s.locateTableWindow(hand, windows, matched, tables);
        EXPECT_EQ(matched.getCount(), 0);
        EXPECT_EQ(tables.getCount(), 0);
    }
    // Each site's list is its own.
    EXPECT_NE(texts(EliteHudOptions::handHistoryDirectories("Poker2U")),
              texts(EliteHudOptions::handHistoryDirectories("PokerWorld")));
}
