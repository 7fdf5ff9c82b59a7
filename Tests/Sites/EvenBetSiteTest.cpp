// The EvenBet skins as the program registers them: their identities and header tests, the
// shared options (folders, detection from the client's property list in its three forms,
// preferred seats, centre points), the automatic importers' messages with each skin's own
// word, and the shared table finder reading the real options.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <plist/plist.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteOptions.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/EvenBet/EvenBetOptions.h"
#include "Sites/EvenBet/EvenBetSkins.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Converting to UTF-8 bytes lets the expectations compare against plain string literals and lets a
// failed one print readable text.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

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

// Writes a point list as "x,y" pairs joined by "|", so one string comparison checks count, order
// and values together. Points (699,257) and (93,257) give "699,257|93,257"; the bar is put in
// front of every pair but the first, and an empty list gives the empty text.
std::string points(const Array<wxPoint>& list)
{
    std::string out;
    for (const wxPoint& p : list)
        out += (out.empty() ? "" : "|") + std::to_string(p.x) + "," + std::to_string(p.y);
    return out;
}

// Looks the skin up by its id in the registry, so it depends on the registerAll() in SetUp having
// run and belongs in tests of this fixture.
SiteInterface& site(int id)
{
    SiteInterface* found = SiteTestKit::registeredSite(id);
    EXPECT_NE(found, nullptr);
    return *found;
}

const int kRA = RAPokerInterface::SITE_ID;

// The property list of a dictionary with one string, written in the binary form.
std::string binaryPlist(const std::string& key, const std::string& value)
{
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the new string node, so the single plist_free(dict) below
    // releases both. The node must not be freed on its own.
    plist_dict_set_item(dict, key.c_str(), plist_new_string(value.c_str()));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    // The length is passed because the binary form holds zero bytes; building the string from the
    // pointer alone would stop at the first of them. The bytes are copied here, so the buffer that
    // plist_to_bin allocated can be freed on the next line.
    std::string out(bytes, length);
    free(bytes);
    plist_free(dict);
    return out;
}

// Wraps the body in the header and the root element. The body goes in as it stands, without
// escaping, so a value put into it must not contain "<" or "&".
std::string xmlPlist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Each test gets its own user folder, a status hook and two temporary folders. The options, the
// site options and the importer services are shared by the whole process, so whatever SetUp
// replaces there has to be put back or unloaded in TearDown, or it would show up in the next test.
class EvenBetSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The options find a skin's settings group through the registry.
        ProgramSites::registerAll();
        // Site options that an earlier test loaded would otherwise still answer here; after
        // unloading, the next read comes from this test's own Sites.json.
        SiteOptions::unloadForTests();
        DirectoryMonitor::inst()->init();
        m_saved = AutoImporter::services();
        // The hook captures this and appends to m_lines, so it must not outlive the fixture. That
        // is why the previous services are saved just before and put back in TearDown.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        // The services go back first, which removes the hook holding a pointer to this fixture.
        // The user folder is dropped last, after the options read from it have been unloaded.
        AutoImporter::services() = m_saved;
        SiteOptions::unloadForTests();
        m_user.reset();
    }
    // Looks for a whole line that matches exactly, including the skin's word, tabs and the final
    // full stop. Order and repetition are not checked, and m_lines keeps growing until a test
    // clears it.
    bool said(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    void writeSites(const std::string& text)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on with the old file while the failure is reported.
        ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/Sites.json", text));
        // This must follow the write: the parsed options are kept in memory, and without unloading
        // them the new text would not be seen.
        SiteOptions::unloadForTests();
    }
    // Points the skin's client at a folder of the test, with Sites.json naming the key.
    wxString clientWithKey(int id, const std::string& key)
    {
        // Sites.json is replaced as a whole, so a later writeSites() without this entry takes the
        // key away again. The key decides the name of the property list: the tests pair "a.b/c"
        // with "com.a-b.c.plist", where the dot turns into a dash, the slash into a dot, and
        // "com." goes in front.
        writeSites("{\"version\": {\"number\": \"1\", \"date\": \"x\"}, \"site." + std::to_string(id) +
                   "\": {\"install\": {\"key\": \"" + key + "\"}}}");
        Options::setString("Site." + EvenBetOptions::siteName(id), "ClientFolder", m_client.path());
        // The client folder carries its own Home, and the preferences are looked for below it. The
        // path is returned so that the test can place the property list there; this helper creates
        // the folder but no list.
        const wxString folder = m_client.path() + "/Home/Library/Preferences";
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        return folder;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
    // m_client plays the client's own folder and m_hands an existing folder of hand files. Nothing
    // creates "missing" below either of them, so that name serves as the folder that does not
    // exist.
    TestSupport::TempDir m_client;
    TestSupport::TempDir m_hands;
};
}

// A skin has several names that need not agree: the NineStacksInterface row displays
// "9stacksPoker" while its parser reports "9stacks". Mixing up the columns would break whichever
// part relies on the other spelling, so each is checked apart.
TEST_F(EvenBetSite, SkinIdentities)
{
    struct Row
    {
        int id;
        const char* abbr;
        const char* name;
        const char* display;
        const char* parserName; // the site name the parser is given
    };
    const std::vector<Row> rows = {
        {LatAmPokerInterface::SITE_ID, "LPN", "LatAmPokerNetwork", "LatAm Poker Network", "LatAm Poker Network"},
        {NineStacksInterface::SITE_ID, "9ST", "9stacksPoker", "9stacksPoker", "9stacks"},
        {PokerHighPokerInterface::SITE_ID, "PHP", "PokerHighPoker", "pokerhigh", "pokerhigh"},
        {PokerSaintPokerInterface::SITE_ID, "PSP", "PokerSaintPoker", "PokerSaint", "PokerSaint"},
        {RAPokerInterface::SITE_ID, "RAP", "RAPoker", "RAPoker", "RAPoker"},
        {SwCPokerInterface::SITE_ID, "SWC", "SWCPoker", "SwC Poker", "SwC Poker"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SiteInterface& skin = site(row.id);
        EXPECT_EQ(skin.getSiteID(), row.id);
        EXPECT_EQ(utf8(skin.getSiteAbbr()), row.abbr);
        EXPECT_EQ(utf8(skin.getSiteName()), row.name);
        EXPECT_EQ(utf8(skin.getSiteDisplayName()), row.display);
        // The options group is "Site." plus this name, so it has to agree with the name the
        // interface itself gives; otherwise settings would be saved under one group and read from
        // another.
        EXPECT_EQ(utf8(EvenBetOptions::siteName(row.id)), row.name);
        SmartPointer<HandHistory> parser = skin.getHandHistory();
        EXPECT_EQ(parser->getSiteId(), row.id);
        EXPECT_EQ(utf8(parser->getSiteDisplayName()), row.parserName);
        EXPECT_EQ(skin.getExportEncoding(), 1);
        EXPECT_FALSE(skin.autoStartSuggestion());
        EXPECT_FALSE(skin.supportsFileInUseCheck());
        EXPECT_NE(dynamic_cast<HandHistoryFeederText*>(skin.getHandHistoryFeeder().get()), nullptr);
        // The same word is put to every skin, and just the PokerHighPokerInterface row may accept
        // it. The second check shows that the match is on "PokerHighPoker" and not on that skin's
        // display name, "pokerhigh", which every row refuses.
        EXPECT_EQ(skin.supportsOpenHandHistory("PokerHighPoker", SiteInterface::ohh_support{}),
                  row.id == PokerHighPokerInterface::SITE_ID);
        EXPECT_FALSE(skin.supportsOpenHandHistory("pokerhigh", SiteInterface::ohh_support{}));
    }
}

// The rows pin down how strict each header match is. LatAmPokerInterface refuses its own word in
// lower case but accepts several other opening words, one of them in two spellings. The remaining
// skins are given a header in other casing than their usual one and still claim it. Loosening the
// first or tightening the others would change which skin takes a file.
TEST_F(EvenBetSite, HeaderTests)
{
    struct Row
    {
        int id;
        const char* text;
        bool claimed;
    };
    const std::vector<Row> rows = {
        {LatAmPokerInterface::SITE_ID, "LatAmPoker Hand #1: Hold'em", true},
        {LatAmPokerInterface::SITE_ID, "latampoker Hand #1: Hold'em", false},
        {LatAmPokerInterface::SITE_ID, "BetPlay Hand #1: Hold'em", true},
        {LatAmPokerInterface::SITE_ID, "bestbet360Poker Hand #1: Hold'em", true},
        {LatAmPokerInterface::SITE_ID, "JuegosvegasPoker Hand #1: Hold'em", true},
        {LatAmPokerInterface::SITE_ID, "juegosvegasPoker Hand #1: Hold'em", true},
        {LatAmPokerInterface::SITE_ID, "juegosfestivalPoker Hand #1", true},
        {LatAmPokerInterface::SITE_ID, "RAPoker Hand #1: Hold'em", false},
        {RAPokerInterface::SITE_ID, "rapoker hand #1: hold'em", true},
        {RAPokerInterface::SITE_ID, "EvenbetPoker Hand #1", false},
        {NineStacksInterface::SITE_ID, "9STACKSPOKER HAND #1", true},
        {PokerHighPokerInterface::SITE_ID, "pokerhighpoker Hand #1", true},
        {PokerSaintPokerInterface::SITE_ID, "PokerSaintPoker Hand #1", true},
        {SwCPokerInterface::SITE_ID, "swcpoker hand #1", true},
        {SwCPokerInterface::SITE_ID, "Hand #1 - Site: Seals With Clubs", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        // The file name is the same neutral "x.txt" for each row, so the answer can depend on the
        // header text alone.
        EXPECT_EQ(site(row.id).getHandHistory()->supportsHistory("x.txt", wxString::FromUTF8(row.text)), row.claimed);
    }
}

TEST_F(EvenBetSite, FolderSettings)
{
    const wxString group = "Site.RAPoker";
    // The setting is a list separated by semicolons. Empty parts are skipped on reading, so
    // "a;;b;" yields two folders, and the closing semicolon that the setter writes does not add a
    // third.
    Options::setString(group, "HandHistoryDirectory", "a;;b;");
    EXPECT_EQ(texts(EvenBetOptions::handHistoryDirectories(kRA)), (std::vector<std::string>{"a", "b"}));
    EvenBetOptions::handHistoryDirectories(Array<wxString>(), kRA);
    // An empty list is stored as "-" and not as empty text, because empty text means "detect"
    // while "-" means "no folders, and do not look for any".
    EXPECT_EQ(utf8(Options::getString(group, "HandHistoryDirectory", "?")), "-");
    EvenBetOptions::handHistoryDirectories(list({"/x/y"}), kRA);
    EXPECT_EQ(utf8(Options::getString(group, "HandHistoryDirectory", "?")), "/x/y;");

    // "-" suppresses detection even when the client names a folder; the empty text detects.
    const wxString prefs = clientWithKey(kRA, "a.b/c");
    // The list names a folder that does exist, so detection would succeed if it ran. That makes
    // the empty results for "-" and "-;" below meaningful, and the last check, with empty text
    // stored, proves that the same list is found.
    ASSERT_TRUE(TestSupport::writeFile(prefs + "/com.a-b.c.plist",
                                       xmlPlist("<dict><key>HandsHistoryDir</key><string>" + utf8(m_hands.path()) +
                                                "/</string></dict>")));
    for (const char* stored : {"-", "-;"})
    {
        Options::setString(group, "HandHistoryDirectory", stored);
        EXPECT_TRUE(texts(EvenBetOptions::handHistoryDirectories(kRA)).empty()) << stored;
    }
    Options::setString(group, "HandHistoryDirectory", "");
    EXPECT_EQ(texts(EvenBetOptions::handHistoryDirectories(kRA)), (std::vector<std::string>{utf8(m_hands.path())}));
}

// Each row overwrites the same property list file and runs detection again. A result needs three
// things: a dictionary at the top level, a string under HandsHistoryDir, and a folder that exists.
// A row that breaks one of them expects an empty list, not an error.
TEST_F(EvenBetSite, DetectionFromThePropertyList)
{
    const std::string dir = utf8(m_hands.path());
    struct Row
    {
        const char* what;
        // This holds the raw content of the file, as a std::string because the binary form
        // contains zero bytes.
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"XML, one trailing slash dropped",
         xmlPlist("<dict><key>HandsHistoryDir</key><string>" + dir + "/</string></dict>"),
         {dir}},
        {"binary form", binaryPlist("HandsHistoryDir", dir), {dir}},
        {"the old text form", "{\n  Other = 3;\n  \"HandsHistoryDir\" = \"" + dir + "\";\n}\n", {dir}},
        {"two trailing slashes lose only one: the folder text still names it",
         xmlPlist("<dict><key>HandsHistoryDir</key><string>" + dir + "//</string></dict>"),
         {dir + "/"}},
        {"a number value", xmlPlist("<dict><key>HandsHistoryDir</key><integer>4</integer></dict>"), {}},
        {"an array at the top level", xmlPlist("<array><string>" + dir + "</string></array>"), {}},
        {"a folder that does not exist",
         xmlPlist("<dict><key>HandsHistoryDir</key><string>" + dir + "/missing</string></dict>"),
         {}},
        {"not a property list", "garbage", {}},
    };
    const wxString prefs = clientWithKey(kRA, "a.b/c");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(TestSupport::writeFile(prefs + "/com.a-b.c.plist", row.bytes));
        const std::vector<std::string> found = texts(EvenBetOptions::detectHandHistoryDirectories(false, kRA));
        if (row.expected.size() == 1 && row.expected[0] == dir + "/")
        {
            // wxDir accepts the folder with its slash; the value keeps the second one.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], dir + "/");
        }
        else
            EXPECT_EQ(found, row.expected);
    }
    // No key in Sites.json, or no file: nothing.
    ASSERT_TRUE(wxRemoveFile(prefs + "/com.a-b.c.plist"));
    // The key is still set at this point, so this checks the missing file by itself.
    EXPECT_TRUE(EvenBetOptions::detectHandHistoryDirectories(false, kRA).getCount() == 0);
    writeSites("{\"version\": {\"number\": \"1\", \"date\": \"x\"}}");
    EXPECT_TRUE(EvenBetOptions::detectHandHistoryDirectories(false, kRA).getCount() == 0);
}

TEST_F(EvenBetSite, PreferredSeatsAndCentrePoints)
{
    // The three-argument overload stores a seat and the two-argument one reads it back, for one
    // skin and one table size. Seat 0 stands for no preference: it is saved as empty text, and
    // empty text reads back as 0.
    EvenBetOptions::preferredSeat(kRA, 6, 4);
    EXPECT_EQ(EvenBetOptions::preferredSeat(kRA, 6), 4);
    EvenBetOptions::preferredSeat(kRA, 6, 0);
    // Written as the empty text, not as 0.
    EXPECT_TRUE(Options::getString("Site.RAPoker", "Preferred.6", wxString()).empty());
    EXPECT_EQ(EvenBetOptions::preferredSeat(kRA, 6), 0);

    // Without an entry for the skin the built-in points are used. The number of points need not
    // equal the number of seats asked for: five seats give a list of nine points here, while two
    // seats give two.
    writeSites("{\"version\": {\"number\": \"1\", \"date\": \"x\"}}");
    EXPECT_EQ(points(EvenBetOptions::centerPoints(kRA, 5, "")),
              "586,101|696,202|696,305|576,389|405,418|224,389|94,303|115,202|213,104");
    EXPECT_EQ(points(EvenBetOptions::centerPoints(kRA, 2, "")), "699,257|93,257");
    // Points from Sites.json replace the built-in ones for that table size. The single pair
    // "10,20" for six seats comes back as one point, so the list is neither padded nor merged. The
    // entry is found by the number in "site.7000", which has to be the id held in kRA.
    writeSites("{\"version\": {\"number\": \"1\", \"date\": \"x\"}, \"site.7000\": {\"centerpoints\": {\"default\": "
               "{\"seats.6\": {\"points\": \"10,20\"}}}}}");
    EXPECT_EQ(points(EvenBetOptions::centerPoints(kRA, 6, "")), "10,20");
}

TEST_F(EvenBetSite, PreferredSeatItemStoresPicks)
{
    SlotContainer slots;
    std::unique_ptr<vnSiteConfigPreferredSeat> item(site(kRA).getConfigPreferredSeat(slots));
    ASSERT_TRUE(item);
    std::vector<int> sizes(item->tableSizes.begin(), item->tableSizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{9, 8, 6, 2}));
    // seatPoints runs parallel to tableSizes: index 3 is the two-seat table in {9, 8, 6, 2}, so it
    // holds two points. Reordering one list without the other would offer the wrong seats.
    EXPECT_EQ(item->seatPoints[3].getCount(), 2);
    EXPECT_EQ(item->seatPoints[3][0], wxPoint(435, 120));
    // The emitted values are skin, table size and seat. A slot connected when the item was built
    // writes them to the options, which is why seat 3 can be read back for eight seats on the next
    // line.
    item->sigSiteChanged.emit(kRA, 8, 3);
    EXPECT_EQ(EvenBetOptions::preferredSeat(kRA, 8), 3);
    // Disconnected while the item is still alive: it was declared after slots and is therefore
    // destroyed before it.
    slots.disconnectAll();
}

// Each skin goes through three states: no folders set, one missing folder beside a good one, and a
// missing folder alone. The word in the messages is a name of its own; "Poker High Poker", for
// instance, is neither that skin's site name nor its display name.
TEST_F(EvenBetSite, AutoImportersSpeakWithTheSkinsWords)
{
    struct Row
    {
        int id;
        const char* word;
    };
    const std::vector<Row> rows = {
        {LatAmPokerInterface::SITE_ID, "LatAmPoker"},     {NineStacksInterface::SITE_ID, "9Stacks"},
        {PokerHighPokerInterface::SITE_ID, "Poker High Poker"}, {PokerSaintPokerInterface::SITE_ID, "Poker Saint Poker"},
        {RAPokerInterface::SITE_ID, "RAPoker"},           {SwCPokerInterface::SITE_ID, "SwCPoker"},
    };
    // Three of the four files have an extension the importer takes, and c.ohh lies in a subfolder,
    // so a count of 3 below proves both the filter and the descent into subfolders.
    for (const char* name : {"a.txt", "b.ots", "sub/c.ohh", "d.dat"})
    {
        wxFileName::Mkdir(m_hands.path() + "/sub", 0700, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(TestSupport::writeFile(m_hands.file(name), "x\n"));
    }
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.word);
        const std::string word = row.word;
        m_lines.clear();
        wxString error;
        // An empty list stores "-", so detection cannot supply a folder and the importer really
        // has none.
        EvenBetOptions::handHistoryDirectories(Array<wxString>(), row.id);
        SmartPointer<AutoImporter> importer = site(row.id).getAutoImporter();
        EXPECT_TRUE(importer->getFileNames(error).getCount() == 0);
        EXPECT_EQ(utf8(error), word + " auto-importer needs to be configured.");
        EXPECT_TRUE(said(word + ": Starting auto-import."));
        EXPECT_TRUE(said(word + ": Stopping auto-import."));
        // A run that fails for want of folders reports starting and stopping, but not the separate
        // "Auto-import Stopped." line.
        EXPECT_FALSE(said(word + ": Auto-import Stopped."));

        const wxString missing = m_client.path() + "/missing";
        EvenBetOptions::handHistoryDirectories(list({missing, m_hands.path()}), row.id);
        importer = site(row.id).getAutoImporter();
        ASSERT_TRUE(importer->load(error)) << utf8(error);
        // One usable folder is enough for load() to succeed, yet the error text is filled in to
        // name the missing one. A caller therefore has to judge by the return value and not by
        // whether the text is empty.
        EXPECT_EQ(utf8(error), "Unable to monitor " + word + " directory: " + utf8(missing));
        Array<SmartPointer<HandHistoryFeeder>> feeders;
        importer->getNewFeeders(feeders);
        EXPECT_EQ(feeders.getCount(), 3);
        for (const auto& feeder : feeders)
        {
            EXPECT_FALSE(feeder->getFileName().EndsWith(".dat"));
            // The files must stay where they are, since the next skin's pass counts the same three
            // again. The cast picks out the feeders that have this switch.
            if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
                text->moveProcessed(false);
        }
        EXPECT_TRUE(said(word + ": Loading hand history file: " + utf8(m_hands.file("a.txt"))));
        importer->stop();

        // With no usable folder left, load() fails, and the text is the general message, not the
        // one naming the folder.
        EvenBetOptions::handHistoryDirectories(list({missing}), row.id);
        importer = site(row.id).getAutoImporter();
        EXPECT_FALSE(importer->load(error));
        EXPECT_EQ(utf8(error), word + ": No Directories to Monitor");
    }
}

TEST_F(EvenBetSite, TableFinderReadsTheSkinsOptions)
{
    writeSites("{\"version\": {\"number\": \"1\", \"date\": \"x\"}}");
    EvenBetOptions::preferredSeat(kRA, 6, 2);
    HandHistoryDatabase::hand_info hand;
    hand.site_id = kRA;
    // The hand's name uses " | " where the window title has "  -  ", with two spaces on each side.
    // The finder has to translate the one into the other before comparing, and window 2 matches
    // just because of that.
    hand.table_name = "Cup | Table 3";
    hand.table_type = "Tournament";
    hand.max_seats = 6;
    Array<WindowManager::window_detail> windows;
    WindowManager::window_detail other;
    other.window_number = 1;
    other.window_title = "Lobby";
    WindowManager::window_detail table;
    table.window_number = 2;
    table.window_title = "Cup  -  Table 3";
    windows.add(other);
    windows.add(table);
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site(kRA).locateTableWindow(hand, windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    EXPECT_EQ(matched[0].window_number, 2u);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].preferred_seat, 2);
    // Six seats bring six points. They are the built-in ones, because the Sites.json written above
    // has no entry for this skin.
    EXPECT_EQ(points(tables[0].center_points), "595,101|699,257|556,391|226,390|93,257|211,103");
}

// The status hook set in SetUp catches the parser's progress lines as well as the importer's.
// Exactly 1000 places are fed in to sit on the reporting boundary: the first pass counts players
// and reaches 1000, while the second goes by index from 0, so its last place has index 999 and
// reports nothing.
TEST_F(EvenBetSite, LongSummariesShowTheirProgressInTheImportStatus)
{
    std::string text = "RAPoker Tournament #900, Hold'em, No Limit\nBuy-In: $10/$1\n1000 players\n";
    for (int place = 1; place <= 1000; ++place)
        text += std::to_string(place) + ": P" + std::to_string(place) + " (X), $1.00 (0.1%)\n";
    text += "\n\n";
    SmartPointer<HandHistory> parser = site(kRA).getHandHistory();
    feedText(*parser, wxString::FromUTF8(text));
    EXPECT_TRUE(said("\t\t\t1000 players read - initial pass"));
    EXPECT_FALSE(said("\t\t\t999 players read - initial pass"));
    EXPECT_FALSE(said("\t\t\t1000 players read - updating finishes")) << "index 1000 is the 1001st place";
}

namespace
{
class GuiEvenBetWindows : public EvenBetSite
{
protected:
    // Keeps the wx library initialised for the length of each test. As a member it is constructed
    // before SetUp runs and destroyed before the members of the base fixture.
    wxInitializer m_toolkit;
};
}

// The shared finder over real titled X11 windows, with the skin's preferred seat and the
// built-in points of its options.
TEST_F(GuiEvenBetWindows, TablesFoundAmongTheListedWindows)
{
    writeSites("{\"version\": {\"number\": \"1\", \"date\": \"x\"}}");
    EvenBetOptions::preferredSeat(kRA, 2, 1);
    // "Cupboard" begins with the same letters as "Cup", so a search by the bare name would hit the
    // first window too. The name has to be compared together with what follows it, which leaves
    // the second window.
    TestSupport::TitledWindowsProcess client({"=808x585=EvenBetTable|Cupboard  -  Table 1",
                                              "=808x585=EvenBetTable|Cup  -  Table 3",
                                              "=808x585=EvenBetTable|Other  -  Table 4"});
    ASSERT_TRUE(client.ready());
    Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(windows.getCount(), 3);
    HandHistoryDatabase::hand_info hand;
    hand.site_id = kRA;
    hand.table_name = "Cup | Table 3";
    hand.table_type = "Tournament";
    hand.max_seats = 2;
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site(kRA).locateTableWindow(hand, windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    EXPECT_EQ(matched[0].window_number, client.ids()[1]);
    EXPECT_TRUE(matched[0].keep_on_retitle);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(tables[0].preferred_seat, 1);
    EXPECT_EQ(points(tables[0].center_points), "699,257|93,257");

    hand.table_name = "Nowhere";
    hand.table_type = "Cash";
    // A new list is taken so that the first search cannot influence this one.
    Array<WindowManager::window_detail> others = TestSupport::listedWindows(client.ids());
    Array<WindowManager::window_detail> none;
    Array<TableManager::table_detail> searched;
    site(kRA).locateTableWindow(hand, others, none, searched);
    EXPECT_EQ(none.getCount(), 0);
    // A search without a match still adds one entry to the tables: its title records what was
    // looked for, here the name followed by the separator "  -  ". An entry in this list is thus
    // no proof of a found window; the matched list is what tells.
    ASSERT_EQ(searched.getCount(), 1);
    EXPECT_TRUE(searched[0].window_title.StartsWith("Searched: 'Nowhere  -  '")) << utf8(searched[0].window_title);
}
