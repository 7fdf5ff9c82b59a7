// RunItOnce and the converted sites as the program registers them: identities and setup
// items, the options over a user folder of the test's own (the converter's configuration
// files in a client folder of the test's own), the automatic importers on real folders,
// and the table-window searches on made-up window lists and on titled X11 windows.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/Converted/ChicoHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Sites/Converted/ConvertedAutoImporters.h"
#include "Sites/RunItOnce/RunItOnceAutoImporter.h"
#include "Sites/RunItOnce/RunItOnceHandHistory.h"
#include "Sites/RunItOnce/RunItOnceInterface.h"
#include "Sites/RunItOnce/RunItOnceOptions.h"
#include "Sites/RunItOnce/SiteWordImporter.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

Array<wxString> list(const std::vector<wxString>& items)
{
    Array<wxString> out;
    for (const wxString& item : items)
        out.add(item);
    return out;
}

std::vector<std::string> strings(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(utf8(item));
    return out;
}

// A std::vector has the equality and printing that EXPECT_EQ uses, so one check covers the order,
// the length and the values of a point list.
std::vector<wxPoint> pointsOf(const Array<wxPoint>& points)
{
    return std::vector<wxPoint>(points.begin(), points.end());
}

// Registers before the lookup, so it doesn't depend on a fixture having done it. The fixture
// registers too, so registerAll runs many times in one test and has to tolerate repeats. The
// callers only borrow the returned pointer.
SiteInterface* site(int id)
{
    ProgramSites::registerAll();
    return SiteInterfaceManager::sm_inst.getInterfaceFromID(id);
}

// Gives each test its own user folder, so options stored by one test can't be read by the next.
// The folder lives from SetUp to TearDown rather than as long as the fixture object; a derived
// fixture must call both base methods, and TearDown last.
class RunItOnceSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
    }
    void TearDown() override { m_user.reset(); }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};

// The six sites of this module: id, abbreviation, name, display name, importer patterns.
struct Identity
{
    int id;
    const char* abbr;
    const char* name;
    const char* display;
    // The word that begins the importer's status lines. It can be shorter than the display name:
    // "Chico" against "Chico Poker".
    const char* word;
    // Set for exactly the converted sites, so LoadMessagesAndTheFoldersThatCanBeWatched also uses
    // it to tell them from RunItOnce.
    bool threePatterns;
};

// Filled by position, so a new member of Identity has to keep the order used here. The tests loop
// over this table, and a row added here is run through their checks as well.
const Identity kSites[] = {
    {3100, "RIO", "RunItOnce", "RunItOnce", "RunItOnce", false},
    {5400, "ADA", "Adda52", "Adda52", "Adda52", true},
    {3400, "CHI", "Chico", "Chico Poker", "Chico", true},
    {6100, "PKB", "PokerBaazi", "PokerBaazi", "PokerBaazi", true},
    {5100, "SPA", "Spartan", "Spartan Poker", "Spartan", true},
    {7600, "VBT", "Vbet", "Vbet", "Vbet", true},
};

// The folders of a site as its importer reads them.
void storeFolders(int id, const Array<wxString>& folders)
{
    // RunItOnce has its own options class with a fixed group. The converted sites share one class,
    // which picks the group by the site name passed in.
    if (id == RunItOnceInterface::SITE_ID)
        RunItOnceOptions::handHistoryDirectories(folders);
    else
        AdvancedPokerToolsOptions::handHistoryDirectories(folders, site(id)->getSiteName());
}
}

// ---- Identity and setup items --------------------------------------------------------------

TEST_F(RunItOnceSite, RegisteredWithTheirIdentitiesParsersAndFolderPages)
{
    for (const Identity& row : kSites)
    {
        SCOPED_TRACE(row.name);
        SiteInterface* s = site(row.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(utf8(s->getSiteAbbr()), row.abbr);
        EXPECT_EQ(utf8(s->getSiteName()), row.name);
        EXPECT_EQ(utf8(s->getSiteDisplayName()), row.display);
        EXPECT_EQ(s->getExportEncoding(), 1);
        EXPECT_FALSE(s->autoStartSuggestion());
        SmartPointer<HandHistory> parser = s->getHandHistory();
        ASSERT_TRUE(parser);
        EXPECT_EQ(parser->getSiteId(), row.id);
        EXPECT_TRUE(s->getHandHistoryFeeder());
        SmartPointer<AutoImporter> importer = s->getAutoImporter();
        // Only a view into the object that importer owns, so it must not be used after importer is
        // gone.
        auto* words = dynamic_cast<SiteWordImporter*>(importer.get());
        ASSERT_NE(words, nullptr);
        if (row.id == RunItOnceInterface::SITE_ID)
            EXPECT_NE(dynamic_cast<RunItOnceAutoImporter*>(importer.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<ConvertedAutoImporter*>(importer.get()), nullptr);
        EXPECT_EQ(utf8(words->texts().siteWord), row.word);
        const std::vector<std::string> patterns =
            row.threePatterns ? std::vector<std::string>{"*.txt", "*.ots", "*.ohh"} : std::vector<std::string>{"*.txt"};
        // The patterns are compared in order, not as a set.
        EXPECT_EQ(strings(words->texts().patterns), patterns);
        SlotContainer seatSlots;
        EXPECT_EQ(s->getConfigPreferredSeat(seatSlots), nullptr);

        // One page holding the folders item alone; an edited list is stored at once.
        SlotContainer slots;
        // The slot container is declared before the pages, so on leaving the loop body the pages
        // are destroyed first, while the container they were built with still exists.
        Array<SmartPointer<vnSiteConfigContainer>> pages = s->getConfigContainers(slots);
        ASSERT_EQ(pages.getCount(), 1);
        ASSERT_EQ(pages[0]->items.getCount(), 1);
        auto* folders = dynamic_cast<vnSiteConfigDirectories*>(pages[0]->items[0].get());
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(utf8(folders->message), "");
        // Emitting the signal stands in for the user editing the list. There is no separate save
        // step: the stored text is read straight back, with a ';' after every folder including the
        // last.
        folders->sigChanged.emit(list({"/hands/a", "/hands/b"}));
        EXPECT_EQ(utf8(Options::getString(wxString("Site.") + row.name, "HandHistoryDirectory", "")),
                  "/hands/a;/hands/b;");
        // Detection: none for RunItOnce, the stored list for the converted sites.
        ASSERT_NE(folders->autoDetect, nullptr);
        // For RunItOnce the result has to be empty even though two folders have just been stored,
        // which shows that its detection doesn't fall back on the stored list.
        const std::vector<std::string> detected = row.id == RunItOnceInterface::SITE_ID
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"/hands/a", "/hands/b"};
        EXPECT_EQ(strings(folders->autoDetect()), detected);
    }
    // The bare base gives nothing.
    AdvancedPokerToolsInterface bare(9999, "X", "X");
    EXPECT_FALSE(bare.getHandHistory());
    EXPECT_FALSE(bare.getAutoImporter());
    EXPECT_EQ(bare.getConfiguration(nullptr), nullptr);
    // The product pages of the four sites with one.
    EXPECT_EQ(utf8(Adda52Interface::productPage()), std::string(AdvancedPokerToolsInterface::PRODUCT_HOST) +
                                                        "/products/Adda52Converter");
    // Cuts the host off and compares the rest exactly. Without "/products" in the text, find gives
    // npos and substr throws, which also fails the test.
    EXPECT_EQ(utf8(PokerBaaziInterface::productPage()).substr(utf8(PokerBaaziInterface::productPage()).find("/products")),
              "/products/BaaziConverter");
    EXPECT_NE(utf8(SpartanInterface::productPage()).find("/products/SpartanConverter"), std::string::npos);
    EXPECT_NE(utf8(VbetInterface::productPage()).find("/products/VbetConverter"), std::string::npos);
    EXPECT_EQ(utf8(ChicoInterface::productPage()), "");
}

// ---- Options --------------------------------------------------------------------------------

TEST_F(RunItOnceSite, RunItOnceFoldersAndShiftedCentrePoints)
{
    struct Row
    {
        const char* stored;
        std::vector<std::string> folders;
    };
    // "-" stands for a list stored as empty. Empty parts are dropped, so "/a;;/b;" gives two
    // folders, and the last ';' is optional, as "/only" shows.
    const Row rows[] = {
        {"", {}}, {"-", {}}, {"-;", {}}, {"/a;;/b;", {"/a", "/b"}}, {"/only", {"/only"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.stored);
        Options::setString(RunItOnceOptions::GROUP, "HandHistoryDirectory", row.stored);
        EXPECT_EQ(strings(RunItOnceOptions::handHistoryDirectories()), row.folders);
    }
    // An empty list is written as "-" and not as an empty string; the table above shows that it
    // reads back as no folders.
    RunItOnceOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(RunItOnceOptions::GROUP, "HandHistoryDirectory", "")), "-");
    RunItOnceOptions::handHistoryDirectories(list({"/a", "/b"}));
    EXPECT_EQ(utf8(Options::getString(RunItOnceOptions::GROUP, "HandHistoryDirectory", "")), "/a;/b;");
    RunItOnceOptions::handHistoryDirectoriesReset();
    EXPECT_TRUE(RunItOnceOptions::handHistoryDirectories().isEmpty());
    EXPECT_TRUE(RunItOnceOptions::detectHandHistoryDirectories().isEmpty());

    const Array<wxPoint> six = RunItOnceOptions::centerPoints(6);
    ASSERT_EQ(six.getCount(), 6);
    EXPECT_EQ(six[0], wxPoint(751, 884));
    // A stored list with too few points for six seats is ignored as a whole. It isn't topped up
    // from the built-in points.
    Options::setString(RunItOnceOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    EXPECT_EQ(RunItOnceOptions::centerPoints(6)[0], wxPoint(751, 884)) << "five points for six seats: built in";
    // Stored points are shifted by (471, 81) when read, so "1,1" comes back as (472, 82). Three
    // points for four seats are accepted here, unlike the five for six seats above, so the count
    // check doesn't apply to every table size.
    Options::setString(RunItOnceOptions::GROUP, "CenterPoints.4", "1,1|2,2|3,3");
    EXPECT_EQ(pointsOf(RunItOnceOptions::centerPoints(4)), (std::vector<wxPoint>{{472, 82}, {473, 83}, {474, 84}}));
    // Nothing is stored for three seats and there is no built-in list to fall back on.
    EXPECT_TRUE(RunItOnceOptions::centerPoints(3).isEmpty());
    // A part that isn't exactly two numbers becomes (0, 0) without the shift. It still keeps its
    // place, so "5" and "1,2,3" give two points.
    Options::setString(RunItOnceOptions::GROUP, "CenterPoints.2", "5|1,2,3");
    EXPECT_EQ(pointsOf(RunItOnceOptions::centerPoints(2)), (std::vector<wxPoint>{{0, 0}, {0, 0}}));
    for (int seats : {2, 6, 9})
        EXPECT_EQ(RunItOnceOptions::preferredSeat(seats), 0);
}

TEST_F(RunItOnceSite, ConvertedFoldersAndCentrePoints)
{
    const wxString group = "Site.Adda52";
    // The older key ends in "Directories", the current one in "Directory". The older one is read
    // only while the current one holds nothing: "/old" shows first, "/new" hides it once stored,
    // and the reset uncovers it again.
    Options::setString(group, "HandHistoryDirectories", "/old;");
    EXPECT_EQ(strings(AdvancedPokerToolsOptions::handHistoryDirectories("Adda52")), std::vector<std::string>{"/old"});
    AdvancedPokerToolsOptions::handHistoryDirectories(list({"/new"}), "Adda52");
    EXPECT_EQ(strings(AdvancedPokerToolsOptions::handHistoryDirectories("Adda52")), std::vector<std::string>{"/new"});
    AdvancedPokerToolsOptions::handHistoryDirectoriesReset("Adda52");
    EXPECT_EQ(strings(AdvancedPokerToolsOptions::handHistoryDirectories("Adda52")), std::vector<std::string>{"/old"})
        << "after a reset the older key is read again";
    // The older key still holds "/old" at this point. The stored "-" is what keeps an
    // intentionally empty list from bringing that folder back.
    AdvancedPokerToolsOptions::handHistoryDirectories(Array<wxString>(), "Adda52");
    EXPECT_EQ(utf8(Options::getString(group, "HandHistoryDirectory", "")), "-");
    EXPECT_TRUE(AdvancedPokerToolsOptions::handHistoryDirectories("Adda52").isEmpty()) << "'-' is not empty";

    // The number of points need not equal the number of seats asked for: five seats get a list of
    // nine.
    EXPECT_EQ(AdvancedPokerToolsOptions::centerPoints(5, "Adda52").getCount(), 9);
    EXPECT_EQ(AdvancedPokerToolsOptions::centerPoints(6, "Adda52").getCount(), 6);
    EXPECT_EQ(AdvancedPokerToolsOptions::centerPoints(2, "Adda52")[0], wxPoint(862, 817));
    // The converted sites use stored points as they are, with no shift: "1,2" stays (1, 2).
    Options::setString(group, "CenterPoints.2", "1,2|3,4");
    EXPECT_EQ(pointsOf(AdvancedPokerToolsOptions::centerPoints(2, "Adda52")), (std::vector<wxPoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(AdvancedPokerToolsOptions::preferredSeat(6), 0);
}

TEST_F(RunItOnceSite, ChicoConverterOutputFolders)
{
    TestSupport::TempDir client;
    // The configuration folder is worked out from this option, so the test's own folder takes the
    // place of a real client installation.
    Options::setString("Site.Chico", "ClientFolder", client.path());
    const wxString cfg = client.path() + "/Home/AdvancedPokerTools/AdvancedChicoConverter/cfg";
    // The path is given although the folder doesn't exist yet. Only reading the output directories
    // depends on it being there, and that gives an empty list rather than an error.
    EXPECT_EQ(utf8(AdvancedPokerToolsOptions::converterConfigFolder()), utf8(cfg));
    EXPECT_TRUE(AdvancedPokerToolsOptions::converterOutputDirectories().isEmpty()) << "no folder";
    // wxPATH_MKDIR_FULL creates the missing parents too; without it the call would fail, as not
    // even "Home" exists under the temporary folder.
    ASSERT_TRUE(wxFileName::Mkdir(cfg, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    struct Row
    {
        const char* what;
        // The text of one converter's file in each of the three members; nullptr means that the
        // file doesn't exist.
        const char* beton;
        const char* sports;
        const char* tiger;
        std::vector<std::string> folders;
    };
    // Results come in the order of the files: Beton, SportsBet, Tiger. Repeats are dropped by
    // exact text, so "/out/a" and "/OUT/A" both stay. A missing or empty outDir adds nothing, and
    // neither does a file with broken JSON, even when its outDir comes before the error.
    const Row rows[] = {
        {"the same outDir once", R"({"outDir": "/out/a"})", R"({"outDir": "/out/a"})", nullptr, {"/out/a"}},
        {"case-different twice", R"({"outDir": "/out/a"})", R"({"outDir": "/OUT/A"})", nullptr, {"/out/a", "/OUT/A"}},
        {"no member, an empty member", R"({"other": "/x"})", R"({"outDir": ""})", R"({"outDir": "/t"})", {"/t"}},
        {"a JSON error", R"({"outDir": "/bad" ]]])", nullptr, nullptr, {}},
        {"a comment allowed", "// written by the converter\n{\"outDir\": \"/c\" /* out */}", nullptr, nullptr, {"/c"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::pair<const char*, const char*> files[] = {
            {"BetonConverter", row.beton}, {"SportsBetConverter", row.sports}, {"TigerConverter", row.tiger}};
        for (const auto& [name, text] : files)
        {
            const wxString path = cfg + "/" + name + ".json";
            // Files from the row before must go first. Otherwise the "/t" of the third row would
            // still be found in the fourth, which expects no folders. The result is ignored
            // because the file may not exist.
            wxRemoveFile(path);
            if (text)
            {
                ASSERT_TRUE(TestSupport::writeFile(path, text));
            }
        }
        EXPECT_EQ(strings(AdvancedPokerToolsOptions::converterOutputDirectories()), row.folders);
    }
    // The Chico list: the configured folders, then the converter's, a folder in both twice.
    ASSERT_TRUE(TestSupport::writeFile(cfg + "/BetonConverter.json", R"({"outDir": "/out/a"})"));
    wxRemoveFile(cfg + "/SportsBetConverter.json");
    wxRemoveFile(cfg + "/TigerConverter.json");
    // Repeats are dropped only among the converters' files, not between them and the configured
    // folders. "/out/a" is in both, so it appears twice.
    chicoHandHistoryDirectories(list({"/mine", "/out/a"}));
    EXPECT_EQ(strings(chicoHandHistoryDirectories()), (std::vector<std::string>{"/mine", "/out/a", "/out/a"}));
    // A file that can't be found gives an empty string, the same as a file without the member.
    EXPECT_EQ(utf8(AdvancedPokerToolsOptions::readConverterOutDir(cfg + "/missing.json")), "");
}

// ---- The automatic importers ----------------------------------------------------------------

namespace
{
// Collects the status lines that importers post, so that tests can check them. The services are
// shared by the importers and outlive a test, which is why they are saved in SetUp and put back in
// TearDown.
class RunItOnceImporter : public RunItOnceSite
{
protected:
    void SetUp() override
    {
        RunItOnceSite::SetUp();
        DirectoryMonitor::inst()->init();
        m_saved = AutoImporter::services();
        // The handler captures this fixture, so it must be replaced before the fixture is
        // destroyed. An importer posting later would otherwise write into a dead m_lines.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
    }
    void TearDown() override
    {
        // Restored before the base TearDown, so nothing reports to this fixture any more while the
        // user folder is taken down.
        AutoImporter::services() = m_saved;
        RunItOnceSite::TearDown();
    }
    // Matches a whole line anywhere in the record and ignores the other lines and their order.
    // Tests that care about the exact sequence compare m_lines itself.
    bool posted(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    // Calls moveProcessed(false) on the text feeders before letting go of them; feeders of another
    // type are skipped by the cast. The caller's array is left empty, so its references are gone
    // when the importer is stopped.
    static void release(Array<SmartPointer<HandHistoryFeeder>>& feeders)
    {
        for (const auto& feeder : feeders)
            if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
                text->moveProcessed(false);
        feeders = Array<SmartPointer<HandHistoryFeeder>>();
    }

    TestSupport::TempDir m_folder;
    AutoImporter::Services m_saved;
    // Grows over the whole test, so a test clears it just before the step whose lines it wants to
    // check.
    std::vector<std::string> m_lines;
};
}

TEST_F(RunItOnceImporter, LoadMessagesAndTheFoldersThatCanBeWatched)
{
    TestSupport::TempDir second;
    TestSupport::TempDir third;
    // A name inside a fresh temporary folder that is never created, so it is sure not to exist.
    const wxString missing = second.file("gone");
    for (const Identity& row : kSites)
    {
        SCOPED_TRACE(row.name);
        const std::string word = row.word;
        // This site adds the converters' output folders to the configured ones. A client folder
        // that doesn't exist keeps the list to what storeFolders wrote.
        if (row.id == ChicoInterface::SITE_ID)
            Options::setString("Site.Chico", "ClientFolder", m_folder.file("no-client"));

        storeFolders(row.id, Array<wxString>());
        m_lines.clear();
        {
            SmartPointer<AutoImporter> importer = site(row.id)->getAutoImporter();
            wxString error;
            EXPECT_FALSE(importer->load(error));
            EXPECT_EQ(utf8(error), word + " auto-importer needs to be configured.");
            // The starting line is posted before the folders are looked at, so it appears even
            // though the load fails.
            EXPECT_EQ(m_lines, std::vector<std::string>{word + ": Starting auto-import."});
            m_lines.clear();
            // The listing runs after a failed load and posts the stopping line itself: the record
            // was cleared just before, and the importer is still alive.
            EXPECT_TRUE(importer->getFileNames(error).isEmpty());
            EXPECT_TRUE(posted(word + ": Stopping auto-import."));
        }

        // The missing folder sits in the middle on purpose: the one after it must still be
        // watched, which gives two watches for three folders.
        storeFolders(row.id, list({m_folder.path(), missing, third.path()}));
        m_lines.clear();
        SmartPointer<AutoImporter> importer = site(row.id)->getAutoImporter();
        auto* words = dynamic_cast<SiteWordImporter*>(importer.get());
        wxString error;
        // A load succeeds if at least one folder can be watched, yet it still reports the one that
        // can't. A true result therefore doesn't mean that the error text is empty.
        EXPECT_TRUE(importer->load(error));
        EXPECT_EQ(utf8(error), "Unable to monitor " + word + " directory: " + utf8(missing));
        EXPECT_EQ(words->watches().getCount(), 2);
        m_lines.clear();
        importer->stop();
        EXPECT_EQ(m_lines, std::vector<std::string>{word + ": Stopping auto-import."});
        EXPECT_EQ(words->watches().getCount(), 0);

        // The converted sites name the load's error in their file listing.
        m_lines.clear();
        importer->getFileNames(error);
        EXPECT_EQ(posted(word + ": load error: Unable to monitor " + word + " directory: " + utf8(missing)),
                  row.threePatterns);

        // With folders configured but none that can be watched, the load fails with a different
        // message from the one for an empty list.
        storeFolders(row.id, list({missing}));
        EXPECT_FALSE(site(row.id)->getAutoImporter()->load(error));
        EXPECT_EQ(utf8(error), word + ": No Directories to Monitor");
    }
}

TEST_F(RunItOnceImporter, PatternsOfEachSiteAndTheFirstPoll)
{
    // "d.xml" fits none of the patterns and must stay out for every site; "b.ohh" and "c.ots"
    // count only for the converted ones.
    for (const char* name : {"a.txt", "b.ohh", "c.ots", "d.xml"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x\n"));
    for (const Identity& row : kSites)
    {
        SCOPED_TRACE(row.name);
        if (row.id == ChicoInterface::SITE_ID)
            Options::setString("Site.Chico", "ClientFolder", m_folder.file("no-client"));
        storeFolders(row.id, list({m_folder.path()}));
        SmartPointer<AutoImporter> importer = site(row.id)->getAutoImporter();
        wxString error;
        std::vector<std::string> listed = strings(importer->getFileNames(error));
        // The listing promises no order, so it is sorted to match the expected names, which are
        // written in alphabetical order.
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> expected = {utf8(m_folder.file("a.txt"))};
        if (row.threePatterns)
            expected = {utf8(m_folder.file("a.txt")), utf8(m_folder.file("b.ohh")), utf8(m_folder.file("c.ots"))};
        EXPECT_EQ(listed, expected);

        m_lines.clear();
        ASSERT_TRUE(importer->load(error));
        Array<SmartPointer<HandHistoryFeeder>> feeders;
        // The first poll after a load offers the files already in the folder, not just those that
        // arrive later.
        importer->getNewFeeders(feeders);
        EXPECT_EQ(static_cast<size_t>(feeders.getCount()), expected.size());
        EXPECT_TRUE(posted(std::string(row.word) + ": Found " + std::to_string(expected.size()) + " files to monitor."));
        EXPECT_TRUE(posted(std::string(row.word) + ": Loading hand history file: " + utf8(m_folder.file("a.txt"))));
        release(feeders);
        importer->stop();
        EXPECT_EQ(importer->getHandHistory()->getSiteId(), row.id);
    }
}

TEST_F(RunItOnceImporter, FirstPollFeedsTheHundredNewestOfOneHundredFifty)
{
    const wxDateTime now = wxDateTime::Now();
    for (int i = 0; i < 150; ++i)
    {
        // Three digits with leading zeros make the order by name the same as the order by number,
        // which the sorted check below relies on.
        const wxString path = m_folder.file(wxString::Format("hand%03d.txt", i));
        ASSERT_TRUE(TestSupport::writeFile(path, "x\n"));
        // One minute apart: hand000 is 150 minutes old and hand149 one minute. The hundred newest
        // are therefore hand050 to hand149. The times are set explicitly because files written
        // this quickly could share a time.
        const wxDateTime when = now - wxTimeSpan::Minutes(150 - i);
        ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
    }
    RunItOnceOptions::handHistoryDirectories(list({m_folder.path()}));
    SmartPointer<AutoImporter> importer = site(RunItOnceInterface::SITE_ID)->getAutoImporter();
    wxString error;
    ASSERT_TRUE(importer->load(error));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 100);
    EXPECT_TRUE(posted("RunItOnce: Monitoring 100 files, ignoring 50 old files.")) << ::testing::PrintToString(m_lines);
    std::vector<std::string> names;
    for (const auto& feeder : feeders)
        names.push_back(utf8(wxFileName(feeder->getFileName()).GetFullName()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.front(), "hand050.txt") << "the fifty oldest are left out";
    release(feeders);
    // A second poll with no new file gives nothing: the hundred aren't repeated and the fifty left
    // out don't move up.
    Array<SmartPointer<HandHistoryFeeder>> later;
    importer->getNewFeeders(later);
    EXPECT_EQ(later.getCount(), 0) << "the files left out are never offered";
    importer->stop();

    TestSupport::TempDir empty;
    RunItOnceOptions::handHistoryDirectories(list({empty.path()}));
    SmartPointer<AutoImporter> none = site(RunItOnceInterface::SITE_ID)->getAutoImporter();
    m_lines.clear();
    // An existing folder without files is enough for a load to succeed; the poll then reports a
    // count of zero.
    ASSERT_TRUE(none->load(error));
    Array<SmartPointer<HandHistoryFeeder>> nothing;
    none->getNewFeeders(nothing);
    EXPECT_EQ(nothing.getCount(), 0);
    EXPECT_TRUE(posted("RunItOnce: Found 0 files to monitor."));
    none->stop();
}

TEST_F(RunItOnceImporter, DestroyedWithoutStopEndsItsWatches)
{
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("a.txt"), "x\n"));
    RunItOnceOptions::handHistoryDirectories(list({m_folder.path()}));
    // Declared outside the block because the identifiers are needed after the importer has been
    // destroyed.
    Array<int> ids;
    {
        SmartPointer<AutoImporter> importer = site(RunItOnceInterface::SITE_ID)->getAutoImporter();
        wxString error;
        ASSERT_TRUE(importer->load(error));
        ids = dynamic_cast<SiteWordImporter*>(importer.get())->watches();
        ASSERT_EQ(ids.getCount(), 1);
        EXPECT_EQ(DirectoryMonitor::inst()->getAllFiles(ids[0], true).getCount(), 1);
    }
    // The file is still on disk, so an empty answer for the same identifier means that the watch
    // itself has ended, without any call to stop.
    EXPECT_EQ(DirectoryMonitor::inst()->getAllFiles(ids[0], true).getCount(), 0);
}

// ---- The table-window searches ----------------------------------------------------------

namespace
{
// Zero seats means that the hand doesn't state a table size. The finder then has only the raw
// limit text to go by, as in "$0.10 NL (7 max)", which is why that text can be set apart from the
// fixed limit.
HandHistoryDatabase::hand_info tableHand(const char* table, const char* type = "Cash", int seats = 0,
                                         const char* rawLimit = "$0.10 NL")
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = table;
    hand.table_type = type;
    hand.game = "Holdem";
    hand.limit = "$0.10 NL";
    hand.limit_raw = rawLimit;
    hand.max_seats = seats;
    return hand;
}

// Windows are numbered from 1 in list order, so 0 is free to mean no match and window n sits at
// index n - 1.
Array<WindowManager::window_detail> windowList(const std::vector<std::pair<const char*, const char*>>& windows)
{
    Array<WindowManager::window_detail> out;
    uint32_t number = 1;
    for (const auto& [owner, title] : windows)
    {
        WindowManager::window_detail window;
        window.window_number = number++;
        window.owner_name = owner;
        window.window_title = title;
        out.add(window);
    }
    return out;
}
}

TEST_F(RunItOnceSite, RunItOnceFinderOnWindowLists)
{
    const char* owner = RunItOnceInterface::WINDOW_OWNER;
    struct Row
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<std::pair<const char*, const char*>> windows;
        int matched; // window number, 0 for none
        // The layout name when a window is expected to match, otherwise the text describing the
        // failed search.
        std::string layoutOrSearch;
        int seats;
    };
    // The search text is the table name plus " - ", so "Alpha" doesn't take "Alphabet - 1/2". The
    // size comes from the hand first, then from the "max" text in the raw limit, where 7 becomes
    // 6, and is 8 when neither gives one.
    const Row rows[] = {
        {"the table name and ' - ' begin the title", tableHand("Alpha"),
         {{owner, "Alphabet - 1/2"}, {owner, "Alpha - 1/2"}}, 2, "RunItOnce - 8 max - Cash", 8},
        {"another owner's window is neither matched nor listed", tableHand("Alpha"),
         {{"Other", "Alpha - 1/2"}, {owner, "Beta - 1/2"}}, 0, "Searched: 'Alpha - ', Tables: Beta - 1/2", 0},
        {"the seen titles of a failed search", tableHand("Gamma"),
         {{owner, "Alpha - 1/2"}, {owner, "Beta - 1/2"}}, 0, "Searched: 'Gamma - ', Tables: Alpha - 1/2, Beta - 1/2", 0},
        {"'7 max' gives six seats", tableHand("Alpha", "Cash", 0, "$0.10 NL (7 max)"), {{owner, "Alpha - 1/2"}}, 1,
         "RunItOnce - 6 max - Cash", 6},
        {"'2 max' gives two", tableHand("Alpha", "Cash", 0, "$0.10 NL (2 max)"), {{owner, "Alpha - 1/2"}}, 1,
         "RunItOnce - 2 max - Cash", 2},
        {"a stated size wins", tableHand("Alpha", "Tournament", 6), {{owner, "Alpha - 1/2"}}, 1,
         "RunItOnce - 6 max - Tournament", 6},
    };
    SiteInterface* rio = site(RunItOnceInterface::SITE_ID);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows = windowList(row.windows);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        rio->locateTableWindow(row.hand, windows, matched, tables);
        // There is one table entry even when nothing matches. Its window title then carries the
        // search text and the titles of the windows that were considered.
        ASSERT_EQ(tables.getCount(), 1);
        if (row.matched == 0)
        {
            EXPECT_EQ(matched.getCount(), 0);
            EXPECT_EQ(utf8(tables[0].window_title), row.layoutOrSearch);
            continue;
        }
        ASSERT_EQ(matched.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, static_cast<uint32_t>(row.matched));
        EXPECT_EQ(utf8(tables[0].layout_names[0]), row.layoutOrSearch);
        EXPECT_EQ(tables[0].max_seats, row.seats);
        EXPECT_EQ(tables[0].reference_size, wxSize(1507, 1039));
        EXPECT_EQ(tables[0].center_points.getCount(), row.seats == 8 || row.seats == 6 || row.seats == 2 ? row.seats : 0);
        EXPECT_EQ(tables[0].preferred_seat, 0);
        // A tournament table may change its title.
        const bool tournament = row.hand.table_type == "Tournament";
        // The mark is set both in the caller's window list and in the matched copy, so both are
        // checked.
        EXPECT_EQ(windows[row.matched - 1].keep_on_retitle, tournament);
        EXPECT_EQ(matched[0].keep_on_retitle, tournament);
    }
}

TEST_F(RunItOnceSite, ConvertedSitesFindTablesWithTheirCentrePoints)
{
    for (const Identity& row : kSites)
    {
        if (row.id == RunItOnceInterface::SITE_ID)
            continue;
        SCOPED_TRACE(row.name);
        Options::setString(wxString("Site.") + row.name, "CenterPoints.2", "11,12|13,14");
        HandHistoryDatabase::hand_info hand = tableHand("Zed", "Cash", 2);
        // The five converted sites are searched with the hand's own site number filled in, which
        // the RunItOnce rows leave out.
        hand.site_id = row.id;
        // The owner "x" belongs to no site, yet the window is matched: these searches go by the
        // title, unlike the RunItOnce one.
        Array<WindowManager::window_detail> windows = windowList({{"x", "Zed - 1/2"}});
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site(row.id)->locateTableWindow(hand, windows, matched, tables);
        ASSERT_EQ(matched.getCount(), 1);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].max_seats, 2);
    }
}

namespace
{
class GuiRunItOnceWindows : public RunItOnceSite
{
protected:
    // As a member it starts wxWidgets before SetUp runs and shuts it down after TearDown, so the
    // toolkit is available for the whole test.
    wxInitializer m_toolkit;
};
}

TEST_F(GuiRunItOnceWindows, TablesFoundAmongTheListedWindows)
{
    // Each string gives a size, a window class and, after the '|', a title. The size equals the
    // reference size of the table layout. The third window differs in its class, so it must be
    // passed over whatever its title says.
    TestSupport::TitledWindowsProcess client({"=1507x1039=RunItOnceTableFrameClass|Alphabet - $0.05/$0.10",
                                              "=1507x1039=RunItOnceTableFrameClass|Alpha - $0.05/$0.10",
                                              "=1507x1039=SomethingElse|Beta - $0.05/$0.10"});
    ASSERT_TRUE(client.ready());
    const Array<WindowManager::window_detail> listed = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(listed.getCount(), 3);
    // The search takes a list it can change, as it marks the windows that may be retitled, so it
    // works on a copy.
    Array<WindowManager::window_detail> windows = listed;
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site(RunItOnceInterface::SITE_ID)->locateTableWindow(tableHand("Alpha", "Tournament"), windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    // The identifiers follow the order of the strings above, so index 1 is the "Alpha" window and
    // not "Alphabet".
    EXPECT_EQ(matched[0].window_number, client.ids()[1]);
    EXPECT_TRUE(matched[0].keep_on_retitle);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "RunItOnce - 8 max - Tournament");

    // Listed afresh, so marks left by the first search can't affect the second.
    Array<WindowManager::window_detail> others = TestSupport::listedWindows(client.ids());
    Array<WindowManager::window_detail> none;
    Array<TableManager::table_detail> searched;
    // A window titled "Beta" is open, but its class is another one. It is neither matched nor
    // named among the titles seen.
    site(RunItOnceInterface::SITE_ID)->locateTableWindow(tableHand("Beta"), others, none, searched);
    EXPECT_EQ(none.getCount(), 0);
    ASSERT_EQ(searched.getCount(), 1);
    EXPECT_EQ(utf8(searched[0].window_title),
              "Searched: 'Beta - ', Tables: Alphabet - $0.05/$0.10, Alpha - $0.05/$0.10");
}
