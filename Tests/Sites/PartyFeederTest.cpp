// The partypoker feeder as the registered site hands it out: the client's ".hhf" table
// files, the blank lines that close a file's last block, the end-of-file rule while
// automatic import runs, and the lines the client glued together in LF-only files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/filefn.h>

#include "HandHistory/Input/HandHistory.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Sites/Party/PartyHandHistoryFeeder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Takes the lines the feeder hands on; reads none of them.
class LineTaker : public HandHistory
{
public:
    LineTaker() : HandHistory(PartyHandHistory::SITE_ID, "PartyGaming", "partypoker") {}
    bool nextLine(wxString line) override
    {
        lines.push_back(line.utf8_string());
        return true;
    }
    bool supportsHistory(const wxString&, const wxString&) override { return true; }
    std::vector<std::string> lines;
};

// A plain function answers the import query, so the flag it reads lies at file level, where a test
// can switch it.
bool g_autoImportRunning = false;
bool autoImportRunning()
{
    return g_autoImportRunning;
}

class PartyFeeder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The query is shared by all hand histories, so the previous one is kept and put back in
        // TearDown for the tests that follow.
        m_previousQuery = HandHistory::setAutoImportQuery(&autoImportRunning);
        g_autoImportRunning = false;
    }
    void TearDown() override { HandHistory::setAutoImportQuery(m_previousQuery); }

    SmartPointer<HandHistoryFeeder> siteFeeder()
    {
        // Going through the registered site also tests which feeder it hands out. EXPECT is used
        // because ASSERT can't leave a function that returns a value; the caller handles the null
        // pointer instead.
        SiteInterface* site = SiteTestKit::registeredSite(PartyHandHistory::SITE_ID);
        EXPECT_TRUE(site);
        return site ? site->getHandHistoryFeeder() : SmartPointer<HandHistoryFeeder>();
    }

    // Every line the site's feeder hands on for the file's bytes.
    std::vector<std::string> linesOf(const std::string& name, const std::string& bytes, bool* moves = nullptr,
                                     int* kind = nullptr)
    {
        const wxString path = m_dir.file(wxString::FromUTF8(name));
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        SmartPointer<HandHistoryFeeder> feeder = siteFeeder();
        LineTaker taker;
        if (!feeder)
            return {};
        auto* party = dynamic_cast<PartyHandHistoryFeeder*>(feeder.get());
        EXPECT_TRUE(party) << "the site hands out the partypoker feeder";
        wxString error;
        EXPECT_TRUE(feeder->loadFile(path, true, error)) << error.utf8_string();
        // What the feeder chose for the file; then the test's own files stay in place.
        if (party && moves)
            *moves = party->movesProcessed();
        // This comes after loadFile() and after the feeder's own choice has been copied to moves;
        // done earlier, it could hide that choice.
        if (party)
            party->moveProcessed(false);
        // The feeder hands on its lines in portions. Asking canProcessNow() as well ends the loop
        // when the feeder has to wait, which would otherwise spin without end.
        while (!feeder->isComplete() && feeder->canProcessNow())
            feeder->process(&taker);
        if (party && kind)
            *kind = party->getHhfKind();
        feeder->closeFile();
        return taker.lines;
    }

    TestSupport::TempDir m_dir;
    HandHistory::AutoImportQuery m_previousQuery = nullptr;
};

std::string utf16le(const std::string& ascii)
{
    // The byte order mark comes first, then the low byte of each character and a zero, so 'A'
    // becomes 41 00. This holds for ASCII input only.
    std::string out = "\xFF\xFE";
    for (char c : ascii)
    {
        out += c;
        out += '\0';
    }
    return out;
}
}

TEST_F(PartyFeeder, ARealMoneyTableFileYieldsNothingAndStays)
{
    // Both variables start with values the test does not expect, so it can't pass if linesOf()
    // returns before filling them.
    bool moves = true;
    int kind = 0;
    const std::vector<std::string> lines =
        linesOf("table.hhf", utf16le("Table Bolt (Real Money)\r\nSeat 1: Ann ( $10 )\r\n"), &moves, &kind);
    EXPECT_TRUE(lines.empty() || (lines.size() <= 2 && lines[0].empty()));
    EXPECT_EQ(kind, 1);
    // This is the check that tells: linesOf() switches moving off before it processes the file, so
    // finding the file still in place says little about the feeder's own choice.
    EXPECT_FALSE(moves);
    EXPECT_TRUE(wxFileExists(m_dir.file("table.hhf")));
}

TEST_F(PartyFeeder, AnotherTableFileIsReadAndMoved)
{
    bool moves = false;
    int kind = 0;
    const std::vector<std::string> lines =
        linesOf("table.hhf", utf16le("Table Play 12 (Play Money)\r\nSeat 1: Ann ( 10 )\r\n"), &moves, &kind);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Table Play 12 (Play Money)");
    EXPECT_EQ(lines[1], "Seat 1: Ann ( 10 )");
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(moves);
}

TEST_F(PartyFeeder, TheLastWinsLineOfAFileIsClosedByBlankLines)
{
    // Longer than one portion, so that the end is reached by a later read.
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "Seat 1: Ann ( $10 USD ) line " + std::to_string(i) + "\n";
    text += "Ann wins $1 USD\nAnn has left the table.\n";
    const std::vector<std::string> lines = linesOf("hands.txt", text);
    // The 120 filler lines, the wins line and its two blank lines make 123.
    ASSERT_GE(lines.size(), 123u);
    const auto at = std::find(lines.begin(), lines.end(), "Ann wins $1 USD");
    ASSERT_NE(at, lines.end());
    ASSERT_LT(at + 2, lines.end());
    // The blank lines stand directly after the wins line, ahead of anything handed on for the
    // player who left, so the hand's block is closed before that text.
    EXPECT_EQ(*(at + 1), "");
    EXPECT_EQ(*(at + 2), "");
}

TEST_F(PartyFeeder, EndOfFileBlankLinesOnlyWhileAutomaticImportIsOff)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Some line of the file number " + std::to_string(i) + "\n";
    text += "last line";
    const std::vector<std::string> off = linesOf("off.txt", text + "\n");
    ASSERT_GE(off.size(), 2u);
    EXPECT_EQ(off.back(), "");
    // The flag is switched between the two calls, and linesOf() fetches the feeder anew for each,
    // so the same text is read once under either setting.
    g_autoImportRunning = true;
    const std::vector<std::string> on = linesOf("on.txt", text + "\n");
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on.back(), "last line") << "the block stays open while the client may still write";
}

TEST_F(PartyFeeder, GluedLinesOfAnLfOnlyFileAreSplit)
{
    const std::string glued = "Blinds(10/20)There is no small blind in this hand.\n";
    // The other lines end in LF too, since the line ends decide whether glued text is split. The
    // same text with CR LF below stays in one piece.
    const std::vector<std::string> lf = linesOf("lf.txt", "First line\n" + glued + "Next\n");
    ASSERT_GE(lf.size(), 4u);
    EXPECT_EQ(lf[1], "Blinds(10/20)");
    EXPECT_EQ(lf[2], "There is no small blind in this hand.");
    EXPECT_EQ(lf[3], "Next");

    const std::vector<std::string> crlf = linesOf("crlf.txt", "First line\r\nBlinds(10/20)There is no small blind in this hand.\r\nNext\r\n");
    ASSERT_GE(crlf.size(), 3u);
    EXPECT_EQ(crlf[1], "Blinds(10/20)There is no small blind in this hand.") << "CR LF files are left as written";
}

TEST_F(PartyFeeder, MacLineRules)
{
    struct Row
    {
        std::string in;
        std::vector<std::string> out;
    };
    // A split falls right after a known sentence and trims nothing, so " Ann posts ante [5]" keeps
    // its leading blank. The first row is a replacement inside the line, not a split. A main pot
    // line without a closing full stop stays whole, and in the last row the line is left as it is
    // but gets a blank line before it.
    const std::vector<Row> rows = {
        {"NLTexas Hold'em and NLTexas", {"NL Texas Hold'em and NL Texas"}},
        {"Blinds(10/20)** Dealing down cards **", {"Blinds(10/20)", "** Dealing down cards **"}},
        {"There is no small blind.** Dealing down cards **", {"There is no small blind.", "** Dealing down cards **"}},
        {"Blinds-Antes(10/20 -5) Ann posts ante [5]", {"Blinds-Antes(10/20 -5)", " Ann posts ante [5]"}},
        {"Ann has been reconnected and has 10 seconds to act.Bob folds", {"Ann has been reconnected and has 10 seconds to act.", "Bob folds"}},
        {"Ann will be using her time bank for this hand.Bob folds", {"Ann will be using her time bank for this hand.", "Bob folds"}},
        {"Ann did not respond in timeAnn folds", {"Ann did not respond in time", "Ann folds"}},
        {"Ann could not respond in time.(disconnected)Ann folds", {"Ann could not respond in time.(disconnected)", "Ann folds"}},
        {"There will be a break in 5 minute(s)Ann folds", {"There will be a break in 5 minute(s)", "Ann folds"}},
        {"Your time bank will be activated in 6 secs. If you do not want it to be used, please act now.Ann folds",
         {"Your time bank will be activated in 6 secs. If you do not want it to be used, please act now.", "Ann folds"}},
        {"Player Ann has been moved to this tableBob folds", {"Player Ann has been moved to this table", "Bob folds"}},
        {"Ann does not show cards.Ann wins $1", {"Ann does not show cards.", "Ann wins $1"}},
        {"Ann wins $1 from the side pot 1 with a pair.Bob wins", {"Ann wins $1 from the side pot 1 with a pair.", "Bob wins"}},
        {"Ann wins $1 from the main pot with a pair.Bob wins", {"Ann wins $1 from the main pot with a pair.", "Bob wins"}},
        {"Ann wins $1 from the main pot", {"Ann wins $1 from the main pot"}},
        {"Blinds(10/20) and There is more", {"", "Blinds(10/20) and There is more"}},
    };
    for (const Row& row : rows)
    {
        const std::vector<std::string> lines = linesOf("mac.txt", "First\n" + row.in + "\nLast\n");
        // The lines between the first and the last, without the blank lines that close
        // the file's last block.
        std::vector<std::string> middle(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
        // Erasing from "Last" onward also drops the blank lines after it. If "Last" were not
        // found, the range would be empty and the comparison would show the surplus.
        const auto last = std::find(middle.begin(), middle.end(), "Last");
        middle.erase(last, middle.end());
        // Blank lines at the end are removed unless the row expects one there and removal would
        // leave too few lines. The size is at least 1 when 1 is subtracted, because empty() is
        // tested first. A blank line at the front, as in the last row, is not touched.
        while (!middle.empty() && middle.back().empty() && !(row.out.size() > middle.size() - 1 && row.out.back().empty()))
            middle.pop_back();
        EXPECT_EQ(middle, row.out) << row.in;
    }
}
