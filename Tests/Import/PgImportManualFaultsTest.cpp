// Files of real shapes that once went wrong in a manual import, each in a temporary folder
// and imported through the program's own sites: fast-fold archive hands with a blank
// before every line, a mail saved whole, a refused hand after another file, and a
// summary read again at the end of the run naming where it came from.

#include <string>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
std::string fastFoldHand(int number)
{
    return "PokerStars Zoom Hand #" + std::to_string(770000 + number) +
           ":  Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET\n"
           "Table 'Aludra' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($10 in chips)\n"
           "Seat 2: Bob ($10 in chips)\n"
           "Seat 3: Cy ($10 in chips)\n"
           "Bob: posts small blind $0.05\n"
           "Cy: posts big blind $0.10\n"
           "*** HOLE CARDS ***\n"
           "Dealt to Ann [Ah Kd]\n"
           "Ann: raises $0.20 to $0.30\n"
           "Bob: folds\n"
           "Cy: folds\n"
           "Uncalled bet ($0.20) returned to Ann\n"
           "Ann collected $0.25 from pot\n"
           "Ann: doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot $0.25 | Rake $0\n"
           "Seat 1: Ann (button) collected ($0.25)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cy (big blind) folded before Flop\n\n\n";
}

// Every line of the text with one blank before it, as the client's fast-fold archives
// write them.
std::string indented(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += " " + line + "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// A tournament summary as PokerStars mails it: Windows-1252, quoted-printable.
const char kMailedSummary[] = "Delivered-To: someone@example.com\r\n"
                              "Date: Tue, 19 May 2020 05:35:48 -0400\r\n"
                              "From: \"PokerStars Support\" <support@example.com>\r\n"
                              "To: someone@example.com\r\n"
                              "Subject: PokerStars Tournament History Request - Last 1 tournaments\r\n"
                              "MIME-Version: 1.0\r\n"
                              "Content-Type: text/plain;\r\n charset=\"windows-1252\"\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n"
                              "\r\n"
                              "PokerStars Tournament #2892717422, No Limit Hold'em\r\n"
                              "Buy-In: $1.00/$0.10 USD\r\n"
                              "3 players\r\n"
                              "Total Prize Pool: $3.00 USD=20\r\n"
                              "Tournament started 2020/05/04 17:37:00 ET\r\n"
                              "  1: S\xE8van (France), $3.00 (100%)\r\n"
                              "  2: Bob (Germany),=20\r\n"
                              "  3: Cy (Canada),=20\r\n"
                              "\r\n"
                              "You finished in 2nd place.\r\n";

class PgImportManualFaultsTest : public ManualImportFixture
{
protected:
    std::vector<ImportManual::StatusEvent> problems()
    {
        std::vector<ImportManual::StatusEvent> out;
        for (const auto& e : m_recorder->events())
        {
            if (e.kind == Kind::ERROR_LINE || e.kind == Kind::WARNING)
                out.push_back(e);
        }
        return out;
    }
};

TEST_F(PgImportManualFaultsTest, FastFoldArchiveHandsWithALeadingBlankAreStored)
{
    importFiles({write("zoom-archive.txt", indented(fastFoldHand(1) + fastFoldHand(2) + fastFoldHand(3)))});

    for (const auto& e : problems())
        ADD_FAILURE() << utf8(e.message);
    EXPECT_EQ(count("cash_hand_summary"), 3);
    // The blank went with the line: the players are named as written.
    EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE player_name IN ('Ann', 'Bob', 'Cy')"), "3");
    EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE player_name LIKE ' %'"), "0");
}

TEST_F(PgImportManualFaultsTest, MailSavedWholeIsNamedAndCountedNotPassedOver)
{
    // Under any name: the mail's own ending is left out before any file is read.
    for (const char* name : {"Tournament History.txt", "Tournament History.eml"})
    {
        SCOPED_TRACE(name);
        // One recorder at a time: each puts back the hook it found.
        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        const wxString path = write(name, kMailedSummary);
        importFiles({path});

        const std::vector<ImportManual::StatusEvent> lines = problems();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(utf8(lines[0].message), "\tUnrecognized file format: " + std::string(name) +
                                               " (mail files and RAR archives are not read)");
        EXPECT_EQ(utf8(lines[0].hand), utf8(path));
        EXPECT_NE(m_recorder->summary().find("1 unrecognized file"), std::string::npos) << m_recorder->summary();
        EXPECT_EQ(count("tourney_summary"), 0);
    }
}

TEST_F(PgImportManualFaultsTest, ARefusedHandCarriesOnlyItsOwnFilesText)
{
    // The first file ends with text outside any hand; the second begins with a game that
    // is refused at its header.
    const wxString first = write("a.txt", fastFoldHand(10) + "Some notes the user left at the end\n");
    const wxString second =
        write("b.txt", "PokerStars Hand #770020:  6+ Hold'em No Limit ($0.50) - 2024/01/15 12:00:00 ET\n"
                       "Table 'Six' 6-max Seat #1 is the button\n\n\n" +
                           fastFoldHand(21));
    importFiles({first, second});

    const std::vector<ImportManual::StatusEvent> lines = problems();
    ASSERT_FALSE(lines.empty());
    for (const auto& e : lines)
    {
        SCOPED_TRACE(utf8(e.message));
        EXPECT_EQ(utf8(e.hand).find("Some notes"), std::string::npos) << utf8(e.hand);
        EXPECT_EQ(utf8(e.hand).find("770010"), std::string::npos) << utf8(e.hand);
    }
    EXPECT_EQ(count("cash_hand_summary"), 2);
}
} // namespace

namespace
{
std::string tourneyHand(int number)
{
    return starsTourneyHand(880000 + number, "8880001", "$1.00+$0.10 USD");
}

// What goes wrong while a stored summary is read again at the end of the run is reported
// long after its file: the line names the tournament and the file.
TEST_F(PgImportManualFaultsTest, SummaryReadAgainAtTheEndNamesItsTournamentAndFile)
{
    importFiles({write("a-hands.txt", tourneyHand(1))});
    if (count("tourney_summary") == 0)
        GTEST_SKIP() << "tournament hands are not stored in this build";
    // The text kept with the tournament has a damaged date line.
    exec("UPDATE tourney_summary SET summary = E'PokerStars Hand #880009: Tournament #8880001, $1.00+$0.10 USD "
         "Hold\\'em No Limit - Level I (10/20) - 2024/13/45 99:99:99 ET\\nTable ''8880001 1'' 9-max Seat #1 is "
         "the button\\n' WHERE tourney_no = '8880001'");
    ASSERT_EQ(scalar("SELECT count(*) FROM tourney_summary WHERE summary LIKE '%2024/13/45%'"), "1");

    m_recorder.reset();
    m_recorder = std::make_unique<RunRecorder>();
    importFiles({write("b-hands.txt", tourneyHand(2))});

    std::vector<std::string> lines;
    for (const auto& e : problems())
    {
        lines.push_back(utf8(e.message));
        // The text shown with the line is the one read again.
        EXPECT_NE(utf8(e.hand).find("2024/13/45"), std::string::npos) << utf8(e.hand);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Invalid date specified in hand history (Hand #880009) (Tournament "
                                               "#8880001, file b-hands.txt)"}));
    // The hand of the run is stored all the same.
    EXPECT_EQ(count("tourney_hand_summary"), 2);
}
} // namespace
