// The Everleaf feeder: tournament files whose hands are each followed by a block of their
// tournament number are fed from a copy in the system's temporary folder that carries the
// number inside each hand; other files are fed as they stand, and no copy outlives the
// feeder.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/dir.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/EverleafHandHistory.h"
#include "Sites/Closed/EverleafHandHistoryFeeder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// The system's temporary folder pointed at a folder of the test while it lives.
class ScopedTempFolder
{
public:
    explicit ScopedTempFolder(const wxString& path)
    {
        const char* old = std::getenv("TMPDIR");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TMPDIR", path.utf8_str(), 1);
    }
    ~ScopedTempFolder()
    {
        if (m_had)
            setenv("TMPDIR", m_old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    bool m_had = false;
    std::string m_old;
};

int filesIn(const wxString& folder)
{
    wxArrayString files;
    return static_cast<int>(wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES));
}

std::string handBlock(const std::string& number, const std::string& eol)
{
    return "Everleaf Gaming Game #" + number + eol + "***** Hand history for game #" + number + " *****" + eol +
           "Blinds 10/20 NL Hold'em - 2011/02/18 - 06:22:21" + eol + "Table 3" + eol + "Seat 1 is the button" + eol +
           "Total number of players: 2" + eol + "Seat 1: Ann (  1500 Chips )" + eol + "Seat 2: Bob (  1500 Chips )" +
           eol + "Ann: posts small blind [ 10 Chips]" + eol + "Bob: posts big blind [ 20 Chips]" + eol +
           "** Dealing down cards **" + eol + "Ann folds" + eol + "Bob does not show cards" + eol +
           "Bob wins 30 chips from main pot";
}

// Two hands, each followed by its number block, the blocks apart by two empty lines.
std::string tournamentFile(const std::string& eol)
{
    const std::string gap = eol + eol;
    return handBlock("1", eol) + gap + "Tourney Number: 12345" + gap + handBlock("2", eol) + gap +
           "Tourney Number: 12345" + gap;
}
}

TEST(EverleafFeeder, NumberBlocksAreFoldedIntoTheirHands)
{
    const std::string crlf = "\r\n";
    bool rewritten = false;
    const wxString copy = EverleafHandHistoryFeeder::rewrite(wxString::FromUTF8(tournamentFile(crlf)), rewritten);
    EXPECT_TRUE(rewritten);
    std::string hand1 = handBlock("1", crlf);
    hand1.insert(hand1.find("***** Hand "), "Tournament #12345\r\n");
    std::string hand2 = handBlock("2", crlf);
    hand2.insert(hand2.find("***** Hand "), "Tournament #12345\r\n");
    EXPECT_EQ(copy.utf8_string(), hand1 + "\r\n\r\n\r\n" + hand2 + "\r\n\r\n\r\n");

    // Line feeds alone make one block: nothing is inserted, the text is kept as it was.
    const std::string lf = tournamentFile("\n");
    EXPECT_EQ(EverleafHandHistoryFeeder::rewrite(wxString::FromUTF8(lf), rewritten).utf8_string(), lf + "\r\n\r\n\r\n");
    EXPECT_TRUE(rewritten);

    // A block without a hand title takes no number, but its number block is still used up.
    EXPECT_EQ(EverleafHandHistoryFeeder::rewrite("no hand here\r\n\r\nTourney Number: 7\r\n\r\nlast", rewritten),
              "no hand here\r\n\r\n\r\nlast\r\n\r\n\r\n");

    // A file without number blocks is not rewritten.
    EverleafHandHistoryFeeder::rewrite(wxString::FromUTF8(handBlock("1", crlf)), rewritten);
    EXPECT_FALSE(rewritten);
}

TEST(EverleafFeeder, TournamentHandsReadTheirNumberFromTheCopyAndNoCopyIsLeft)
{
    CurrencyManager::m_inst.init();
    TestSupport::TempDir files;
    TestSupport::TempDir temp;
    ScopedTempFolder scoped(temp.path());
    const wxString path = files.file("hands.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, tournamentFile("\r\n")));

    EverleafHandHistory parser;
    std::vector<wxString> infos;
    {
        ParseEventRecorder recorder(parser);
        auto* feeder = new EverleafHandHistoryFeeder();
        feeder->moveProcessed(false);
        wxString error;
        parser.setFileName(path);
        ASSERT_TRUE(feeder->loadFile(path, true, error)) << error.utf8_string();
        EXPECT_NE(feeder->fedFileName(), path);
        EXPECT_TRUE(feeder->fedFileName().StartsWith(temp.path() + "/VN4"));
        EXPECT_EQ(filesIn(temp.path()), 1);
        while (!feeder->isComplete() && feeder->canProcessNow())
            feeder->process(&parser);
        feeder->closeFile();
        delete feeder;
        for (const wxString& line : recorder.events())
            if (line.StartsWith("onHandInfo") || line.StartsWith("onHandEnd") || line.StartsWith("onError"))
                infos.push_back(line);
    }
    EXPECT_EQ(filesIn(temp.path()), 0) << "the copy is deleted with the feeder";
    EXPECT_EQ(TestSupport::readFile(path), tournamentFile("\r\n")) << "the imported file is never changed";
    const wxString info = "onHandInfo('Holdem', 'Tournament', '12345-3', '10/20 NL', '10/20 NL', '12345', 0)";
    EXPECT_EQ(infos, (std::vector<wxString>{info, "onHandEnd(0, 0, false, 0)", info, "onHandEnd(0, 0, false, 0)"}));
}

TEST(EverleafFeeder, PlainFilesAreFedAsTheyStand)
{
    TestSupport::TempDir files;
    TestSupport::TempDir temp;
    ScopedTempFolder scoped(temp.path());
    const wxString path = files.file("cash.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, handBlock("1", "\r\n") + "\r\n\r\n"));
    {
        EverleafHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error));
        EXPECT_EQ(feeder.fedFileName(), path);
        EXPECT_EQ(filesIn(temp.path()), 0);
    }
    EXPECT_TRUE(wxFileExists(path)) << "the imported file stays";

    // A file that cannot be opened counts as fed to its end.
    EverleafHandHistoryFeeder missing;
    wxString error;
    missing.loadFile(files.file("missing.txt"), true, error);
    EXPECT_TRUE(missing.isComplete());
}

// The site the program registers hands out this feeder and parser, and nothing for
// automatic import.
TEST(EverleafSite, ImportOnlyInterface)
{
    SiteInterface* site = SiteTestKit::registeredSite(EverleafHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getSiteAbbr(), "EL");
    EXPECT_EQ(site->getSiteName(), "Everleaf");
    EXPECT_EQ(site->getSiteDisplayName(), "Everleaf");
    EXPECT_NE(dynamic_cast<EverleafHandHistoryFeeder*>(site->getHandHistoryFeeder().get()), nullptr);
    SmartPointer<HandHistory> first = site->getHandHistory();
    SmartPointer<HandHistory> second = site->getHandHistory();
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<EverleafHandHistory*>(first.get()), nullptr);
    EXPECT_FALSE(site->supportsAutoImport());
    EXPECT_FALSE(site->autoStartSuggestion());
    EXPECT_FALSE(site->getAutoImporter());
    EXPECT_EQ(site->getConfiguration(nullptr), nullptr);
    EXPECT_TRUE(site->allowAutoTreatAs(false));
    EXPECT_TRUE(site->ignoreSeatNumberTreatAs(false));
}
