// The Standardized site: its interface answers, its feeder over real files (documents
// closed off at the end of a file, the site a file is archived under, files released
// unread) and its folder setting.
#include <algorithm>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Standardized/StandardizedHandHistory.h"
#include "Sites/Standardized/StandardizedHandHistoryFeeder.h"
#include "Sites/Standardized/StandardizedInterface.h"
#include "Sites/Standardized/StandardizedOptions.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

// Readable failure messages for texts.
static void PrintTo(const wxString& value, std::ostream* out)
{
    *out << '"' << value.utf8_string() << '"';
}

namespace
{
std::string fixture(const char* name)
{
    return TestSupport::readFile(wxString(VN_SOURCE_DIR "/Tests/Sites/Fixtures/ohh/") + name);
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A registered site that claims the hands of one network.
class ClaimingSite : public SiteInterface
{
public:
    int getSiteID() override { return 97400; }
    wxString getSiteAbbr() override { return "CL2"; }
    wxString getSiteName() override { return "Claimed Site"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool supportsOpenHandHistory(const wxString& network, ohh_support) override { return network == "ClaimedNet"; }
};

TEST(StandardizedSiteTest, InterfaceAnswers)
{
    StandardizedInterface site;
    EXPECT_EQ(site.getSiteID(), 3000);
    EXPECT_EQ(site.getSiteAbbr(), "STD");
    EXPECT_EQ(site.getSiteName(), "Standardized");
    EXPECT_EQ(site.getSiteDisplayName(), "Standardized");
    EXPECT_EQ(site.getExportEncoding(), 1);
    EXPECT_FALSE(site.autoStartSuggestion());
    EXPECT_FALSE(site.supportsAutoImport());
    EXPECT_EQ(site.getConfiguration(nullptr), nullptr);
    // It is the fallback, never a claimant.
    EXPECT_FALSE(site.supportsOpenHandHistory("Standardized", SiteInterface::ohh_hand));
    EXPECT_FALSE(site.supportsOpenHandHistory("PokerStars", SiteInterface::ohh_summary));

    SmartPointer<HandHistory> parser = site.getHandHistory();
    ASSERT_NE(dynamic_cast<StandardizedHandHistory*>(parser.get()), nullptr);
    EXPECT_EQ(parser->getSiteId(), 3000);
    EXPECT_EQ(parser->getSiteName(), "Standardized");
    SmartPointer<HandHistoryFeeder> feeder = site.getHandHistoryFeeder();
    EXPECT_NE(dynamic_cast<StandardizedHandHistoryFeeder*>(feeder.get()), nullptr);
    // Each call makes a new object.
    EXPECT_NE(site.getHandHistory().get(), parser.get());
}

// Files in a client folder, the processed folder below a temporary user folder (by site,
// not by date).
class StandardizedFeederTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            SiteInterfaceManager::sm_inst.addInterface(new ClaimingSite());
            return true;
        }();
        (void)registered;
        Options::setUserDirectory(m_dir.path());
        m_processed = m_dir.file("Processed");
        ASSERT_TRUE(wxMkdir(m_processed));
        ASSERT_TRUE(wxMkdir(m_dir.file("client")));
        Options::setString("Import", "MoveProcessedFilesDirectory", m_processed);
        Options::setBoolean("Import", "MoveProcessedFiles", true);
        Options::setBoolean("Import", "MoveProcessedFilesBySite", true);
        Options::setBoolean("Import", "MoveProcessedFilesByDate", false);
    }
    void TearDown() override { Options::setUserDirectory(wxString()); }

    // A file in the client's folder, last changed an hour ago (so the archive may remove it).
    wxString clientFile(const wxString& name, const std::string& text)
    {
        const wxString path = m_dir.file("client/" + name);
        EXPECT_TRUE(TestSupport::writeFile(path, text));
        struct utimbuf times;
        times.actime = times.modtime = time(nullptr) - 3600;
        EXPECT_EQ(::utime(path.fn_str(), &times), 0);
        return path;
    }

    // Feeds the whole file as the automatic import does (or the manual import with
    // wholeFile) and releases the feeder; returns the hand numbers read.
    std::vector<wxString> feed(const wxString& path, bool wholeFile, wxString* feederSite = nullptr)
    {
        StandardizedHandHistory parser;
        ParseEventRecorder recorder(parser);
        {
            StandardizedHandHistoryFeeder feeder;
            wxString error;
            EXPECT_TRUE(feeder.loadFile(path, wholeFile, error)) << error.utf8_string();
            for (int guard = 0; guard < 100000 && !feeder.isComplete() && feeder.canProcessNow(); ++guard)
                feeder.process(&parser);
            if (feederSite)
                *feederSite = feeder.getSiteName();
        }
        std::vector<wxString> numbers;
        for (const wxString& begin : recorder.eventsNamed("onHandBegin"))
            numbers.push_back(begin.AfterFirst('\'').BeforeFirst('\''));
        return numbers;
    }

    // The files below the processed folder, relative to it.
    std::vector<wxString> processedFiles() const
    {
        wxArrayString found;
        wxDir::GetAllFiles(m_processed, &found);
        std::vector<wxString> names;
        for (const wxString& file : found)
            names.push_back(file.Mid(m_processed.length() + 1));
        std::sort(names.begin(), names.end());
        return names;
    }

    TestSupport::TempDir m_dir;
    wxString m_processed;
};

TEST_F(StandardizedFeederTest, LastDocumentIsClosedOffAtTheEndOfTheFile)
{
    const std::string text = fixture("two-hands.ohh");
    ASSERT_EQ(text.back(), '}');
    const std::vector<wxString> both{"5001", "5002"};
    EXPECT_EQ(feed(clientFile("manual.ohh", text), true), both);
    EXPECT_EQ(feed(clientFile("auto.ohh", text), false), both);
}

TEST_F(StandardizedFeederTest, GrowingFileGetsItsLastDocumentClosedOff)
{
    const std::string text = fixture("two-hands.ohh");
    const size_t cut = text.find("\n\n") + 2;
    const std::string first = text.substr(0, cut);
    const std::string second = text.substr(cut);

    // The client appends a document that ends right after its closing brace, and one
    // that ends in a line feed: only the first is closed off by the feeder, the other
    // waits for the empty line that ends it.
    for (const bool lineFeed : {false, true})
    {
        SCOPED_TRACE(lineFeed ? "line feed" : "brace");
        const wxString path = clientFile(lineFeed ? "lf.ohh" : "brace.ohh", first);
        StandardizedHandHistory parser;
        ParseEventRecorder recorder(parser);
        StandardizedHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, false, error));
        while (feeder.canProcessNow())
            feeder.process(&parser);
        ASSERT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);

        ASSERT_TRUE(TestSupport::writeFile(path, first + second + (lineFeed ? "\n" : "")));
        for (int guard = 0; guard < 1000 && feeder.canProcessNow(); ++guard)
            feeder.process(&parser);
        EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), lineFeed ? 1u : 2u);
    }
}

TEST_F(StandardizedFeederTest, FilesAreArchivedUnderTheirSite)
{
    const std::string text = fixture("two-hands.ohh");
    wxString site;

    // Claimed by a registered site: that site's name, at once while feeding.
    feed(clientFile("claimed.ohh", replaced(text, "FixtureNet", "ClaimedNet")), false, &site);
    EXPECT_EQ(site, "Claimed Site");
    // Not claimed: the network named in the file.
    feed(clientFile("network.ohh", replaced(text, "FixtureNet", "PokerStars")), false);
    // No network at all: the Standardized site.
    feed(clientFile("none.ohh", replaced(text, R"("network_name": "FixtureNet",)", "")), false);
    // A crafted network name stays one folder inside the processed folder.
    feed(clientFile("crafted.ohh", replaced(text, "FixtureNet", "../../escaped")), false);

    EXPECT_EQ(processedFiles(), (std::vector<wxString>{".._.._escaped/crafted.ohh", "Claimed Site/claimed.ohh",
                                                       "PokerStars/network.ohh", "Standardized/none.ohh"}));
    // Archived files leave the client's folder; nothing was written outside.
    EXPECT_FALSE(wxFileExists(m_dir.file("client/claimed.ohh")));
    EXPECT_FALSE(wxFileExists(m_dir.file("client/crafted.ohh")));
    EXPECT_FALSE(wxDirExists(m_dir.file("escaped")));
    EXPECT_FALSE(wxDirExists(m_dir.path() + "/../escaped"));
}

TEST_F(StandardizedFeederTest, ManualImportArchivesNothing)
{
    feed(clientFile("manual.ohh", fixture("two-hands.ohh")), true);
    EXPECT_TRUE(processedFiles().empty());
    EXPECT_TRUE(wxFileExists(m_dir.file("client/manual.ohh")));
}

TEST_F(StandardizedFeederTest, FeederReleasedUnreadLeavesItsFile)
{
    const wxString small = clientFile("small.ohh", R"({"ohh":{"network_name":"FixtureNet"}})");
    const wxString large = clientFile("large.ohh", fixture("two-hands.ohh"));
    for (const bool wholeFile : {false, true})
        for (const wxString& path : {small, large})
        {
            StandardizedHandHistoryFeeder feeder;
            wxString error;
            ASSERT_TRUE(feeder.loadFile(path, wholeFile, error));
            // Text is waiting: the feeder is not done, whatever its position.
            EXPECT_FALSE(feeder.isComplete()) << path.utf8_string();
            EXPECT_TRUE(feeder.canProcessNow());
        }
    EXPECT_TRUE(wxFileExists(small));
    EXPECT_TRUE(wxFileExists(large));
    EXPECT_TRUE(processedFiles().empty());
}

TEST_F(StandardizedFeederTest, FixSiteName)
{
    StandardizedHandHistoryFeeder feeder;
    wxString error;
    const wxString path = clientFile("net.ohh", replaced(fixture("two-hands.ohh"), "FixtureNet", "Some/Net"));
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    EXPECT_EQ(feeder.fixSiteName("Other"), "Other");
    EXPECT_EQ(feeder.fixSiteName("Standardized"), "Some_Net");

    StandardizedHandHistoryFeeder unreadable;
    ASSERT_TRUE(unreadable.loadFile(clientFile("bad.ohh", "not json at all"), true, error));
    EXPECT_EQ(unreadable.fixSiteName("Standardized"), "Standardized");
    // A strict read failing inside the reader is no failure here.
    StandardizedHandHistoryFeeder strict;
    ASSERT_TRUE(strict.loadFile(clientFile("strict.ohh", R"({"ohh":{"network_name":"N","hero_player_id":"1"}})"),
                                true, error));
    EXPECT_EQ(strict.fixSiteName("Standardized"), "Standardized");
}

TEST_F(StandardizedFeederTest, DirectorySetting)
{
    struct Case
    {
        const char* stored;
        std::vector<wxString> directories;
    };
    const Case cases[] = {
        {"", {}},
        {"-", {}},
        {"-;", {}},
        {"/a;;/b;", {"/a", "/b"}},
        {" /with blank ;", {" /with blank "}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Options::setString("Site.Standardized", "HandHistoryDirectory", c.stored);
        const Array<wxString> read = StandardizedOptions::handHistoryDirectories();
        std::vector<wxString> got;
        for (int i = 0; i < read.getCount(); ++i)
            got.push_back(read[i]);
        EXPECT_EQ(got, c.directories);
    }

    StandardizedOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString("Site.Standardized", "HandHistoryDirectory", "unset"), "-");
    Array<wxString> two;
    two.add("/x");
    two.add("/y");
    StandardizedOptions::handHistoryDirectories(two);
    EXPECT_EQ(Options::getString("Site.Standardized", "HandHistoryDirectory", "unset"), "/x;/y;");
    EXPECT_TRUE(StandardizedOptions::detectHandHistoryDirectories().isEmpty());
}
}
