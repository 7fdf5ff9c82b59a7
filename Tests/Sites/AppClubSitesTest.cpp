// The nineteen app clubs as the program registers them, as one table: identities, parsers,
// Open Hand History claims, preferred seats and folder settings; the recognition of
// "PokerMaster Hand" files by club code (a site data file of the test's own) and by the
// club's own header word; XPoker's lone carriage returns; the shared options over a user
// folder of the test's own; and the automatic importers on real folders.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/HelpLinks.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/SiteOptions.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Makes a std::string that gtest can compare directly with the char literals of the tables. The
// bytes are UTF-8 whatever the locale of the machine.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Builds the array type the folder options take. Order and duplicates are kept, so what a test
// writes is what the options receive.
Array<wxString> list(const std::vector<wxString>& items)
{
    Array<wxString> out;
    for (const wxString& item : items)
        out.add(item);
    return out;
}

// The way back from list(). Order is kept too, so comparing two results also checks the order of
// the folders; a test that does not care about order has to sort first.
std::vector<std::string> strings(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(utf8(item));
    return out;
}

// Registers the sites itself, so it also works in a test without the fixture. The cast gives null
// when the id is unknown or belongs to another kind of site. The table test asserts on that, while
// other callers use the pointer at once and rely on the id being registered.
EliteHudInterface* club(int id)
{
    ProgramSites::registerAll();
    return dynamic_cast<EliteHudInterface*>(SiteInterfaceManager::sm_inst.getInterfaceFromID(id));
}

// Gives each test a user folder object of its own, because these tests write settings and read
// them back. A derived fixture must call SetUp here first and TearDown here last, so that the
// folder is there for as long as its own set-up and clean-up run.
class AppClubSites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
    }
    // Lets go of the folder here and not in the destructor, so that a derived fixture decides what
    // has to be undone before it goes.
    void TearDown() override { m_user.reset(); }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};

// One expected club. The same row drives the identity test and the importer test, so a changed
// string can fail in both.
struct Row
{
    int id;
    const char* abbr;
    // Besides being the site name, this is the ending of the settings group, as in "Site.Allin",
    // and the one spelling the Open Hand History claim accepts.
    const char* name;
    const char* display;
    // Kept apart from the site's display name because they can differ: row 3500 shows "PPPoker"
    // for the site and "PPPoker/KKPoker" for its parser.
    const char* parserDisplay;
    // Start of the importer's status lines. It is not always the site name: row 6400 has "Cop"
    // beside "COP" and row 4000 has "Pokertime" beside "PokerTime", so neither may be derived from
    // the other.
    const char* prefix;
    // Whether the club claims Open Hand History records that carry its site name. This does not
    // decide which file types its importer lists.
    bool ohh;
};

// The family as a user meets it.
const Row kClubs[] = {
    {4500, "AI", "Allin", "Allin", "Allin", "Allin", false},
    {4300, "BGO", "Bingo", "Bingo", "Bingo", "Bingo", true},
    {6400, "COP", "COP", "COP", "COP", "Cop", true},
    {4200, "FP", "FishPoker", "FishPoker", "FishPoker", "FishPoker", true},
    {4600, "IDN", "IDN", "IDN", "IDN", "IDN", false},
    {4700, "PBR", "PokerBros", "PokerBros", "PokerBros", "PokerBros", true},
    {4100, "PCM", "PokerCommunity", "PokerCommunity", "PokerCommunity", "PokerCommunity", false},
    {3700, "PKA", "PokerKingAsia", "PokerKing Asia", "PokerKing Asia", "PokerKingAsia", true},
    {2900, "PM", "PokerMaster", "HHPoker", "HHPoker", "PokerMaster", true},
    {4000, "PTM", "PokerTime", "PokerTime", "PokerTime", "Pokertime", true},
    {6500, "PKI", "Pokio", "Pokio", "Pokio", "Pokio", true},
    {3500, "PPP", "PPPoker", "PPPoker", "PPPoker/KKPoker", "PPPoker", true},
    {4400, "RLP", "RealPoker", "RealPoker", "RealPoker", "RealPoker", false},
    {3600, "RD", "RedDragon", "RedDragon", "RedDragon", "RedDragon", true},
    {7200, "SUP", "SupremaPoker", "SupremaPoker", "SupremaPoker", "SupremaPoker", true},
    {3900, "UP", "UPoker", "UPoker", "UPoker", "UPoker", true},
    {3800, "WEP", "WePoker", "WePoker", "WePoker", "WePoker", true},
    {7300, "WPP", "WePokerPlus", "WePokerPlus", "WePokerPlus", "WePokerPlus", false},
    {6600, "XPK", "XPoker", "X-Poker", "X-Poker", "XPoker", true},
};
}

TEST_F(AppClubSites, TheNineteenClubsAsOneTable)
{
    for (const Row& row : kClubs)
    {
        // All rows share the same assertion lines, so the name is added to a failure to tell which
        // club it came from.
        SCOPED_TRACE(row.name);
        EliteHudInterface* site = club(row.id);
        // An ASSERT and not an EXPECT, since the rest of the loop body uses the pointer. One
        // unregistered club therefore ends the whole table.
        ASSERT_TRUE(site);
        EXPECT_EQ(site->getSiteID(), row.id);
        EXPECT_EQ(utf8(site->getSiteAbbr()), row.abbr);
        EXPECT_EQ(utf8(site->getSiteName()), row.name);
        EXPECT_EQ(utf8(site->getSiteDisplayName()), row.display);
        SmartPointer<HandHistory> parser = site->getHandHistory();
        ASSERT_TRUE(parser);
        EXPECT_EQ(parser->getSiteId(), row.id);
        EXPECT_EQ(utf8(parser->getSiteName()), row.name);
        EXPECT_EQ(utf8(parser->getSiteDisplayName()), row.parserDisplay);
        // The recognition test casts a parser to this type and uses the result unchecked, so it
        // leans on what is established here.
        EXPECT_TRUE(dynamic_cast<EliteHudHandHistory*>(parser.get()));
        // Open Hand History records by the exact site name only, hand or summary alike.
        EXPECT_EQ(site->supportsOpenHandHistory(row.name, SiteInterface::ohh_hand), row.ohh);
        EXPECT_EQ(site->supportsOpenHandHistory(row.name, SiteInterface::ohh_summary), row.ohh);
        // Near misses are refused in each row, whatever its ohh flag says. For the first row the
        // two names tried are "allinx" and "Allin " with a trailing space.
        EXPECT_FALSE(site->supportsOpenHandHistory(wxString(row.name).Lower() + "x", SiteInterface::ohh_hand));
        EXPECT_FALSE(site->supportsOpenHandHistory(wxString(row.name) + " ", SiteInterface::ohh_hand));
        // Imported from disk only, exported with the byte-order mark.
        EXPECT_FALSE(site->supportsAutoImport());
        EXPECT_FALSE(site->autoStartSuggestion());
        EXPECT_EQ(site->getExportEncoding(), 1);
        EXPECT_FALSE(site->hasPreferredSeating());
        // One club has seats of its own: 5 at a nine-seat table and 3 at a six-seat one. The
        // others expect 1 at both, and the sizes in the loop below give 1 for that club as well.
        const bool pp = row.id == PPPokerInterface::SITE_ID;
        EXPECT_EQ(site->preferredSeat(9), pp ? 5 : 1);
        EXPECT_EQ(site->preferredSeat(6), pp ? 3 : 1);
        for (int seats : {2, 8, 10})
            EXPECT_EQ(site->preferredSeat(seats), 1);
        // The lookup by id has to agree with the method of the site object, so a new default seat
        // must show up through both.
        EXPECT_EQ(EliteHudOptions::preferredSeat(row.id, 9), pp ? 5 : 1);
        EXPECT_EQ(utf8(EliteHudOptions::siteName(row.id)), row.name);
        EXPECT_EQ(utf8(LinkManager::getConverterLink(row.id)),
                  "https://www.velvane.com/products/VN4/converters/redirect.php?site_id=" + std::to_string(row.id));

        // The folder page stores an edited list in the club's own settings group.
        SlotContainer slots;
        // The slot container is declared before the pages, so it is destroyed after them and is
        // still alive when the signal is emitted below.
        Array<SmartPointer<vnSiteConfigContainer>> pages = site->getConfigContainers(slots);
        ASSERT_EQ(pages.getCount(), 1);
        // The folder list is expected as the first item of the only page. Putting another item
        // before it makes the cast null, and the assertion then stops the test before the emit.
        auto* folders = dynamic_cast<vnSiteConfigDirectories*>(pages[0]->items[0].get());
        ASSERT_TRUE(folders);
        // Emits by hand the signal of an edited list, so the whole path from the page to the
        // settings is run without a window. One folder "/hands/Allin" ends up stored as
        // "/hands/Allin;", each entry closed by a semicolon.
        folders->sigChanged.emit(list({"/hands/" + wxString(row.name)}));
        EXPECT_EQ(utf8(Options::getString("Site." + wxString(row.name), "HandHistoryDirectory", wxString())),
                  "/hands/" + std::string(row.name) + ";");
    }
    // The Open Hand History names that look alike are not claimed.
    EXPECT_FALSE(club(CopInterface::SITE_ID)->supportsOpenHandHistory("Cop", SiteInterface::ohh_hand));
    EXPECT_FALSE(club(PokertimeInterface::SITE_ID)->supportsOpenHandHistory("Pokertime", SiteInterface::ohh_hand));
    EXPECT_FALSE(
        club(PokerKingAsiaInterface::SITE_ID)->supportsOpenHandHistory("PokerKing Asia", SiteInterface::ohh_hand));
    // Unknown ids give 0, which stays distinct from the 1 that a known club without a special seat
    // gives.
    EXPECT_EQ(EliteHudOptions::preferredSeat(12345, 9), 0) << "no site has the id";
    EXPECT_EQ(utf8(EliteHudOptions::siteName(12345)), "");
}

// The site data file of the test maps "pp1" to PPPoker (and a capital-letter key that can
// never match); the test runs in a program of its own, which reads that file first.
TEST(AppClubRecognition, PokerMasterFilesGoToTheClubOfTheirTableCode)
{
    // Made before the config directory is asked for, so that the data file below is written into
    // the test's own folder. This test has no fixture, and registration happens inside club().
    TestSupport::LoggedUserFolder user;
    // The code map sits in the group of site 2900, although the club that gains the file is
    // another one. Both parsers are checked against this one map.
    ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/Sites.json",
                                       "{\"version\": {\"number\": \"4.0.0\"}, \"site.2900\": {\"pm_to_real\": "
                                       "{\"pp1\": \"PPPoker\", \"BIG\": \"PPPoker\"}}}"));
    // The data file is read once per program; run with other tests in one program, it may
    // have been read before this test wrote its own.
    if (SiteOptions::data(2900, "pm_to_real").count("pp1") == 0)
        GTEST_SKIP() << "the site data file was read before this test (run it in a program of its own)";
    // Asks one club whether it claims a text. The file name is the same for each case, so only the
    // text can make the difference.
    const auto claims = [](int id, const std::string& text) {
        SmartPointer<HandHistory> parser = club(id)->getHandHistory();
        return parser->supportsHistory("hands.txt", wxString::FromUTF8(text));
    };
    // Stops inside the quoted table name, and each case adds the rest. With "Club_pp1_7' 6-max"
    // the table is 'Club_pp1_7', and the code looked up is the "pp1" between the underscores.
    const std::string hand = "PokerMaster Hand #1: Hold'em No Limit ($1/$2) - 2021/03/19 19:51:54 UTC\nTable '";
    // Each row gives the answer of both clubs for one text. No row expects two claims, but one
    // expects none at all: a text refused by one club does not fall to the other by default.
    const struct
    {
        const char* what;
        std::string text;
        bool pppoker;
        bool pokerMaster;
    } cases[] = {
        {"a mapped code", hand + "Club_pp1_7' 6-max\n", true, false},
        {"the code is looked up in lower case", hand + "Club_PP1_7' 6-max\n", true, false},
        {"an unknown code goes to PokerMaster", hand + "Club_zz9_7' 6-max\n", false, true},
        {"a capital-letter key never matches", hand + "Club_BIG_7' 6-max\n", false, true},
        {"no underscores", hand + "Oslo' 6-max\n", false, true},
        {"the club's own header word in any case", "pppoker Hand #1: Hold'em No Limit ($1/$2) - 2021/03/19\n", true,
         false},
        {"the club's relay header in another case", "PPPOKER.POKERMASTER Hand #1: Hold'em\n", true, false},
        {"the relay header in the exact case is decided by the table code", "PPPoker.PokerMaster Hand #1: x\n", false,
         true},
        {"the club's word beside .PokerMaster needs its tournament header",
         "PPPoker Hand #1: x\nPPPoker.pokermaster note\n", false, false},
        {"... which it has", "PPPoker Hand #1: x\nPPPoker.pokermaster note\nPPPoker Tournament #5, x\n", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The same text goes to both parsers, so a rule changed in one of them alone shows up as a
        // file claimed twice or by nobody.
        EXPECT_EQ(claims(PPPokerInterface::SITE_ID, c.text), c.pppoker);
        EXPECT_EQ(claims(PokerMasterInterface::SITE_ID, c.text), c.pokerMaster);
    }
    // The parser is kept this time, because the header word is read from it after supportsHistory
    // has run on the text. For a file claimed through its table code the word is the one standing
    // in the file, not the club's own.
    SmartPointer<HandHistory> parser = club(PPPokerInterface::SITE_ID)->getHandHistory();
    ASSERT_TRUE(parser->supportsHistory("hands.txt", wxString::FromUTF8(hand + "Club_pp1_7' 6-max\n")));
    EXPECT_EQ(utf8(dynamic_cast<EliteHudHandHistory*>(parser.get())->headerWord()), "PokerMaster");
}

TEST_F(AppClubSites, XPokerJoinsLoneCarriageReturns)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("x.txt");
    // Real line ends are "\\r\\n"; the single "\\r" stands inside the table name. It has to vanish
    // without ending the line, so that 'Os' and 'lo' come out as 'Oslo' while the other lines stay
    // apart.
    ASSERT_TRUE(TestSupport::writeFile(path, "XPoker Hand #1: Hold'em No Limit ($1/$2) - 2021/03/19 19:51:54 UTC\r\n"
                                             "Table 'Os\rlo' 6-max Seat #1 is the button\r\n\r\n"));
    SiteInterface* site = club(XPokerInterface::SITE_ID);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    // Attached before the feed, since the events are recorded while the parser runs.
    ParseEventRecorder recorder(*parser, false);
    wxString error;
    // The text goes through the site and not straight into the parser, so whatever the site does
    // to the file on the way is part of the check.
    ASSERT_TRUE(SiteTestKit::feedThroughSite(*site, *parser, path, error)) << error;
    const std::vector<wxString> info = recorder.eventsNamed("onHandInfo");
    // Asserted before the first element is read. The recorder's full text is printed on failure,
    // to show which events came instead.
    ASSERT_EQ(info.size(), 1u) << recorder.text().utf8_string();
    EXPECT_TRUE(info[0].Contains("'Oslo'")) << info[0];
    EXPECT_EQ(parser->getSiteId(), 6600);
}

TEST_F(AppClubSites, FoldersPreferredSeatsAndCentrePoints)
{
    // Stored text on the left, folders read on the right. Empty parts are dropped and the last
    // semicolon is optional: "/a;;/b;" and "/a;/b" both give "/a" and "/b". A lone "-" means no
    // folders, with or without its semicolon.
    const struct
    {
        const char* stored;
        std::vector<std::string> read;
    } reads[] = {
        {"", {}}, {"-", {}}, {"-;", {}}, {";", {}}, {"/a;;/b;", {"/a", "/b"}}, {"/a;/b", {"/a", "/b"}},
    };
    for (const auto& r : reads)
    {
        // Written straight to the settings, past the folder writer, so the reader also meets forms
        // such as ";;" that a list would not be expected to produce.
        Options::setString("Site.Allin", "HandHistoryDirectory", r.stored);
        EXPECT_EQ(strings(EliteHudOptions::handHistoryDirectories("Allin")), r.read) << r.stored;
    }
    // An empty list is stored as "-" and not as an empty string. The reads above show that both
    // come back as no folders.
    EXPECT_TRUE(EliteHudOptions::handHistoryDirectories(Array<wxString>(), "Allin"));
    EXPECT_EQ(utf8(Options::getString("Site.Allin", "HandHistoryDirectory", wxString())), "-");
    EXPECT_TRUE(EliteHudOptions::handHistoryDirectories(list({"/one"}), "Allin"));
    EXPECT_EQ(utf8(Options::getString("Site.Allin", "HandHistoryDirectory", wxString())), "/one;");
    // The club's own reader must look in the same settings group that the shared writer was given
    // by name.
    EXPECT_EQ(strings(AllinInterface::handHistoryDirectories()), std::vector<std::string>{"/one"});
    // The semicolon is the separator of the stored text, so this single entry reads back as the
    // two folders "/a" and "b". That pair is also the known state for the refused write that
    // follows.
    EXPECT_TRUE(EliteHudOptions::handHistoryDirectories(list({"/a;b"}), "Allin"));
    EXPECT_EQ(strings(EliteHudOptions::handHistoryDirectories("Allin")), (std::vector<std::string>{"/a", "b"}));
    // A list longer than the settings store keeps is refused whole, the stored one kept.
    EXPECT_FALSE(EliteHudOptions::handHistoryDirectories(list({"/" + wxString('x', 4095)}), "Allin"));
    // The refused path has 1 + 4095 = 4096 characters, 4097 with its closing semicolon. Nothing of
    // it may be stored, not even a shortened part.
    EXPECT_EQ(strings(EliteHudOptions::handHistoryDirectories("Allin")), (std::vector<std::string>{"/a", "b"}));

    // The form with a name, a table size and a seat writes the setting; the form with an id, a
    // name and a size reads it. The options are shared, so they also work for a site outside the
    // table above.
    EliteHudOptions::preferredSeat("CoinPoker", 6, 4);
    EXPECT_EQ(utf8(Options::getString("Site.CoinPoker", "Preferred.6", wxString())), "4");
    EXPECT_EQ(EliteHudOptions::preferredSeat(5600, "CoinPoker", 6), 4);
    // Seat 0 clears the choice: the stored text becomes empty, and reading it gives 0 again.
    EliteHudOptions::preferredSeat("CoinPoker", 6, 0);
    EXPECT_EQ(utf8(Options::getString("Site.CoinPoker", "Preferred.6", wxString())), "");
    EXPECT_EQ(EliteHudOptions::preferredSeat(5600, "CoinPoker", 6), 0);

    // One point is returned for each seat, all of them the same here, so nine seats give nine
    // equal points and zero seats give an empty array.
    const Array<wxPoint> nine = EliteHudOptions::centerPoints(AllinInterface::SITE_ID, 9, "default");
    ASSERT_EQ(nine.getCount(), 9);
    for (const wxPoint& p : nine)
        EXPECT_EQ(p, wxPoint(396, 282));
    EXPECT_EQ(EliteHudOptions::centerPoints(AllinInterface::SITE_ID, 0, "default").getCount(), 0);
}

// ---- The automatic importers ----------------------------------------------------------------

namespace
{
// Adds the importer's surroundings to the user folder: a running directory monitor, a folder to
// watch and a status callback that collects messages in place of the usual one.
class AppClubImporter : public AppClubSites
{
protected:
    void SetUp() override
    {
        AppClubSites::SetUp();
        // Done before a test loads an importer, because loading puts watches on folders.
        DirectoryMonitor::inst()->init();
        // Copied before the callback is replaced. The services are shared by the whole program, so
        // a test that did not put them back would change the tests after it.
        m_saved = AutoImporter::services();
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture and has to be gone before the fixture is.
        // It is put back first, while the user folder still exists.
        AutoImporter::services() = m_saved;
        AppClubSites::TearDown();
    }
    // Looks for the whole line, exact in each character, anywhere among those collected. It says
    // nothing of order or of how often the line came; tests that need that compare m_lines itself.
    bool posted(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    // Switches moveProcessed off on the text feeders while the array still reaches them, then
    // drops the references. Feeders of another type are skipped by the cast but dropped as well.
    static void release(Array<SmartPointer<HandHistoryFeeder>>& feeders)
    {
        for (const auto& feeder : feeders)
            if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
                text->moveProcessed(false);
        feeders = Array<SmartPointer<HandHistoryFeeder>>();
    }

    TestSupport::TempDir m_folder;
    AutoImporter::Services m_saved;
    // Filled by the status callback and never emptied on its own, so tests clear it before they
    // compare the exact list of a step.
    std::vector<std::string> m_lines;
};
}

TEST_F(AppClubImporter, LoadMessagesPrefixesAndSettingsNames)
{
    TestSupport::TempDir second;
    TestSupport::TempDir third;
    // A name inside an existing temporary folder that is never created, so watching it is bound to
    // fail.
    const wxString missing = second.file("gone");
    for (const Row& row : kClubs)
    {
        SCOPED_TRACE(row.name);
        const std::string prefix = row.prefix;
        EliteHudOptions::handHistoryDirectories(Array<wxString>(), row.name);
        m_lines.clear();
        {
            // The block ends the life of this importer before folders are stored and another one
            // is asked for.
            SmartPointer<AutoImporter> importer = club(row.id)->getAutoImporter();
            wxString error;
            // The start line is posted before the folders are looked at, so a failed load leaves a
            // start without a stop.
            EXPECT_FALSE(importer->load(error));
            EXPECT_EQ(utf8(error), prefix + " auto-importer needs to be configured.");
            EXPECT_EQ(m_lines, std::vector<std::string>{prefix + ": Starting auto-import."});
            m_lines.clear();
            // Listing the files starts and stops the import by itself, even with nothing
            // configured. Hence the pair of lines, where the failed load gave one.
            EXPECT_TRUE(importer->getFileNames(error).isEmpty());
            EXPECT_EQ(m_lines, (std::vector<std::string>{prefix + ": Starting auto-import.",
                                                         prefix + ": Stopping auto-import."}));
        }
        // The folders come from the group of the site name ("COP", "PokerTime").
        EliteHudOptions::handHistoryDirectories(list({m_folder.path(), missing, third.path()}), row.name);
        // The missing folder stands between two that exist, so the count of watches shows whether
        // a failure ends the loop or only skips that folder.
        SmartPointer<AutoImporter> importer = club(row.id)->getAutoImporter();
        auto* watched = dynamic_cast<EliteHudAutoImporter*>(importer.get());
        ASSERT_TRUE(watched);
        wxString error;
        // Success and an error text come together: two of three folders are watched, and the text
        // names the third. Callers cannot take a filled error as a failed load.
        EXPECT_TRUE(importer->load(error));
        EXPECT_EQ(utf8(error), "Unable to monitor " + prefix + " directory: " + utf8(missing));
        EXPECT_EQ(watched->watches().getCount(), 2);
        // A second load adds its watches to those held.
        EXPECT_TRUE(importer->load(error));
        // Two watches held and two added make four; the folders are not compared with those
        // already watched.
        EXPECT_EQ(watched->watches().getCount(), 4);
        m_lines.clear();
        // One stop drops the watches of both loads and posts a single line.
        importer->stop();
        EXPECT_EQ(m_lines, std::vector<std::string>{prefix + ": Stopping auto-import."});
        EXPECT_EQ(watched->watches().getCount(), 0);

        // With no folder left to watch the load fails, and the error is the general one in place
        // of the line that names the folder.
        EliteHudOptions::handHistoryDirectories(list({missing}), row.name);
        EXPECT_FALSE(club(row.id)->getAutoImporter()->load(error));
        EXPECT_EQ(utf8(error), prefix + ": No Directories to Monitor");
        EXPECT_EQ(club(row.id)->getAutoImporter()->getHandHistory()->getSiteId(), row.id);
    }
}

TEST_F(AppClubImporter, MasksAndTheFirstPoll)
{
    for (const char* name : {"a.txt", "b.ohh", "c.ots", "d.xml"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n"));
    // The masks do not follow the Open Hand History flag of the table. Site 2900 claims such
    // records but lists only the .txt file, while Allin does not claim them and still lists .ohh
    // and .ots. The .xml file is listed for neither.
    for (int id : {PokerMasterInterface::SITE_ID, AllinInterface::SITE_ID})
    {
        EliteHudInterface* site = club(id);
        EliteHudOptions::handHistoryDirectories(list({m_folder.path()}), site->getSiteName());
        SmartPointer<AutoImporter> importer = site->getAutoImporter();
        wxString error;
        // Sorted because the order in which a folder gives its files is not part of the check.
        std::vector<std::string> listed = strings(importer->getFileNames(error));
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> expected = {utf8(m_folder.file("a.txt"))};
        if (id != PokerMasterInterface::SITE_ID)
            expected = {utf8(m_folder.file("a.txt")), utf8(m_folder.file("b.ohh")), utf8(m_folder.file("c.ots"))};
        EXPECT_EQ(listed, expected) << utf8(site->getSiteName());
    }
}

TEST_F(AppClubImporter, FirstPollFeedsTheHundredNewestOfOneHundredFifty)
{
    const wxDateTime now = wxDateTime::Now();
    for (int i = 0; i < 150; ++i)
    {
        const wxString path = m_folder.file(wxString::Format("hand%03d.txt", i));
        ASSERT_TRUE(TestSupport::writeFile(path, "x\n"));
        // File i is 150 - i minutes old, so hand000 is 150 minutes old and hand149 one minute. No
        // two ages are equal, which makes the newest hundred exactly hand050 to hand149.
        const wxDateTime when = now - wxTimeSpan::Minutes(150 - i);
        // Sets the access and modification times and leaves the creation time alone. Without this
        // the files would all be about the same age, and which ones are newest would be left to
        // chance.
        ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
    }
    EliteHudOptions::handHistoryDirectories(list({m_folder.path()}), "Allin");
    SmartPointer<AutoImporter> importer = club(AllinInterface::SITE_ID)->getAutoImporter();
    wxString error;
    ASSERT_TRUE(importer->load(error));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    // The first poll after the load makes the choice: 150 files less the 100 taken leaves the 50
    // that the message calls old.
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 100);
    EXPECT_TRUE(posted("Allin: Monitoring 100 files, ignoring 50 old files.")) << ::testing::PrintToString(m_lines);
    EXPECT_TRUE(posted("Allin: Loading hand history file: " + utf8(m_folder.file("hand149.txt"))));
    release(feeders);
    // A fresh array, so the count belongs to the second poll alone. It must be zero for the
    // hundred already handed out as well as for the fifty left out.
    Array<SmartPointer<HandHistoryFeeder>> later;
    importer->getNewFeeders(later);
    EXPECT_EQ(later.getCount(), 0) << "the files left out are never offered";
    importer->stop();
}
