// Files damaged the ways real files are, imported through the program's own manual import
// and sites onto the test server: a stray byte that is not UTF-8, a NUL byte inside a
// hand, a damaged header, control characters inside a line. Every other hand is stored,
// and each fault is reported once.

#include <algorithm>
#include <string>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
// A complete cash hand; `header` replaces its first words, `extra` is a line after the
// hole cards.
std::string cashHand(int number, const std::string& third, const std::string& extra = std::string(),
                     const std::string& header = "PokerStars Hand #")
{
    return header + std::to_string(880000 + number) +
           ":  Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET\n"
           "Table 'Aludra' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($10 in chips)\n"
           "Seat 2: Bob ($10 in chips)\n"
           "Seat 3: " + third + " ($10 in chips)\n"
           "Bob: posts small blind $0.05\n" +
           third + ": posts big blind $0.10\n"
                   "*** HOLE CARDS ***\n"
                   "Dealt to Ann [Ah Kd]\n" +
           extra +
           "Ann: raises $0.20 to $0.30\n"
           "Bob: folds\n" +
           third + ": folds\n"
                   "Uncalled bet ($0.20) returned to Ann\n"
                   "Ann collected $0.25 from pot\n"
                   "Ann: doesn't show hand\n"
                   "*** SUMMARY ***\n"
                   "Total pot $0.25 | Rake $0\n"
                   "Seat 1: Ann (button) collected ($0.25)\n"
                   "Seat 2: Bob (small blind) folded before Flop\n"
                   "Seat 3: " +
           third + " (big blind) folded before Flop\n\n\n";
}

// The line number of the first line of the text that holds `what`.
int lineOf(const std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? 0 : static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

const std::string kZoe = "Zo\xC3\xAB"; // UTF-8

class PgImportFaultyFilesTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerSites();
        ImportManual::m_inst.setImportDatabases(wxString(), wxString());
        m_recorder = std::make_unique<RunRecorder>();
    }
    void TearDown() override
    {
        if (m_recorder)
        {
            EXPECT_TRUE(waitIdle());
            m_recorder.reset();
        }
        ImportWriterFixture::TearDown();
    }
    wxString write(const wxString& name, const std::string& text)
    {
        const wxString path = m_folder.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, text));
        return path;
    }
    void importFiles(const std::vector<wxString>& paths)
    {
        Array<wxString> list;
        for (const auto& p : paths)
            list.add(p);
        ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
        ASSERT_TRUE(waitIdle());
    }
    std::vector<std::string> problems()
    {
        std::vector<std::string> out;
        for (const auto& e : m_recorder->events())
        {
            if (e.kind == Kind::ERROR_LINE || e.kind == Kind::WARNING)
                out.push_back(utf8(e.message));
        }
        return out;
    }

    TestSupport::TempDir m_folder;
    std::unique_ptr<RunRecorder> m_recorder;
};

TEST_F(PgImportFaultyFilesTest, EveryOtherHandIsStoredAndEachFaultReportedOnce)
{
    // A Windows-1252 byte in a chat line of the first hand; the later hands name a player
    // in UTF-8, which must stay UTF-8.
    std::string stray = cashHand(1, "Cy", "Bob said, \"n\xE9h \xFF\"\n");
    for (int i = 2; i <= 5; ++i)
        stray += cashHand(i, kZoe);
    // A NUL inside the second hand's table line.
    std::string nul = cashHand(11, "Cy");
    nul += cashHand(12, "Cy");
    const size_t table = nul.find("Table 'Aludra'", nul.find("880012"));
    nul.insert(table + 9, std::string(1, '\0'));
    for (int i = 13; i <= 15; ++i)
        nul += cashHand(i, "Cy");
    // The third hand's header is damaged.
    std::string damaged;
    for (int i = 21; i <= 25; ++i)
        damaged += cashHand(i, "Cy", std::string(), i == 23 ? "PokerStars Gaem #" : "PokerStars Hand #");

    importFiles({write("stray.txt", stray), write("nul.txt", nul), write("damaged.txt", damaged)});

    const std::vector<std::string> lines = problems();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    const int nulLine = lineOf(nul, std::string("Table 'Al\0udra'", 15));
    EXPECT_EQ(lines[0].rfind("NUL bytes were left out of the file (the first on line " + std::to_string(nulLine) + ")", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1], "Text outside any hand was not imported: \"PokerStars Gaem #880023:  Hold'em No Limit "
                        "($0.05/$0.10) - 2024/01/15 12:00:00 ET\" (Line #" +
                            std::to_string(lineOf(damaged, "PokerStars Gaem")) + ", file damaged.txt)");

    EXPECT_EQ(count("cash_hand_summary"), 14);
    EXPECT_NE(m_recorder->summary().find("14 hands in 3 files were imported. (0 errors, 0 duplicates)"), std::string::npos)
        << m_recorder->summary();
    // The lines around the stray byte kept their UTF-8; the NUL went and nothing else did.
    EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE player_name = E'" + kZoe + "'"), "1");
    EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE player_name LIKE 'Zo%'"), "1");
    EXPECT_EQ(scalar("SELECT count(DISTINCT table_name) FROM cash_table"), "1");
}

// Every control character inside a line of a hand (a client or an editor leaves a lone
// carriage return in a chat line): each hand is stored with its text as the file holds
// it, and none costs the others of its batch. A NUL is left out of the file as read.
TEST_F(PgImportFaultyFilesTest, ControlCharactersInsideALineAreStoredAndComeBackAsTheyWere)
{
    std::vector<int> codes;
    for (int c = 0; c < 0x20; ++c)
        codes.push_back(c);
    codes.push_back(0x7F);
    std::string file;
    std::vector<std::string> expected;
    for (const int c : codes)
    {
        const std::string hand = cashHand(100 + c, "Cy", "Bob said, \"x" + std::string(1, char(c)) + "y\"\n");
        file += hand;
        // The hand's lines as stored: each ended by a line feed, the blank ones between
        // hands not part of it.
        std::string stored, line;
        for (const char b : hand)
        {
            if (b == '\0')
                continue;
            if (b != '\n')
                line += b;
            else if (!line.empty())
                stored += line + "\n";
            if (b == '\n')
                line.clear();
        }
        expected.push_back(stored);
    }

    importFiles({write("control.txt", file)});

    EXPECT_EQ(count("cash_hand_summary"), static_cast<int>(codes.size()));
    EXPECT_NE(m_recorder->summary().find(std::to_string(codes.size()) + " hands in 1 file were imported. (0 errors, "
                                                                          "0 duplicates)"),
              std::string::npos)
        << m_recorder->summary();
    for (size_t i = 0; i < codes.size(); ++i)
    {
        SCOPED_TRACE("character " + std::to_string(codes[i]));
        EXPECT_EQ(scalar("SELECT x.history FROM cash_hand_histories x JOIN cash_hand_summary h ON h.id_hand = "
                         "x.id_hand WHERE h.hand_no = '" + std::to_string(880100 + codes[i]) + "'"),
                  expected[i]);
    }
}
} // namespace
