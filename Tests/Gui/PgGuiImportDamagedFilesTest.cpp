// "Get Hands From Disk" on a folder of damaged copies of real PokerStars hands, made here
// from the corpus: a header whose date is cut, a lone carriage return inside a line, a NUL
// byte, a pot that does not balance, each beside intact hands. Every loss is shown in the
// import page's status log and its error list with its file and hand; every other hand is
// stored, the carriage return's hand with its text as the file holds it.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "Gui/Controls/vnReportCtrl.h"
#include "Import/ImportStatus.h"
#include "PgImportPageFixture.h"
#include "Support/TestSupport.h"

using namespace ImportPageDriver;

namespace
{
const char kCorpusFile[] = "/fpdb/cash/Stars/Flop/NLHE-FR-USD-0.01-0.02-201005.microgrind.txt";

// The hands of a PokerStars file, each from its header up to the next one (blank lines
// included), without the byte order mark.
std::vector<std::string> splitHands(std::string text)
{
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> hands;
    size_t start = text.find("PokerStars Game #");
    while (start != std::string::npos)
    {
        const size_t next = text.find("\nPokerStars Game #", start);
        hands.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start));
        start = next == std::string::npos ? next : next + 1;
    }
    return hands;
}

std::string handNumber(const std::string& hand)
{
    const size_t at = hand.find('#') + 1;
    return hand.substr(at, hand.find(':', at) - at);
}

// The hand's lines as the database keeps its text: each ended by a line feed, the blank
// ones between hands left out.
std::string storedForm(const std::string& hand)
{
    std::string stored, line;
    for (const char c : hand)
    {
        if (c != '\n')
            line += c;
        else
        {
            if (!line.empty())
                stored += line + "\n";
            line.clear();
        }
    }
    return stored;
}

// The shown lines of the status log.
std::vector<std::string> statusLines(vnImportStatus* status)
{
    std::vector<std::string> lines;
    for (wxWindow* child : status->GetChildren())
    {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
        {
            for (int i = 0; i < text->GetNumberOfLines(); ++i)
                lines.push_back(ImportManualTests::utf8(text->GetLineText(i)));
        }
    }
    return lines;
}

// A report the import must show: of a file, a hand (when one is named) and its text.
struct Report
{
    std::string file;
    std::string hand;
    std::string kind; // "Error" or "Warning"
    std::string text;
};
} // namespace

class PgGuiImportDamagedFiles : public PgGuiImportPage
{
};

TEST_F(PgGuiImportDamagedFiles, EachLossIsShownWithItsFileAndHandAndEveryOtherHandIsStored)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const std::vector<std::string> hands = splitHands(TestSupport::readFile(corpus + kCorpusFile));
    ASSERT_GE(hands.size(), 16u);

    // Four files of four hands each; one hand of each is damaged.
    std::vector<std::string> text(4);
    for (int i = 0; i < 16; ++i)
        text[i / 4] += hands[i];
    auto damage = [&](int hand, const std::string& what, const std::string& with) {
        std::string& file = text[hand / 4];
        const size_t at = file.find(what, file.find("PokerStars Game #" + handNumber(hands[hand])));
        ASSERT_NE(at, std::string::npos) << what;
        file.replace(at, what.size(), with);
    };
    // The header cut after the date's month, as a file written up to a full disk ends.
    const std::string header = hands[1].substr(0, hands[1].find('\n'));
    damage(1, header, header.substr(0, header.find(" - ") + 3) + "2010/05/");
    // A chat line that an editor left a lone carriage return in.
    damage(5, "*** HOLE CARDS ***\n", "*** HOLE CARDS ***\nHero said, \"gl\rhf\"\n");
    // A pot a dollar larger than the chips put in: the summary's total and what the winner
    // collected changed alike (a changed total alone is read as an uncalled bet left out).
    damage(10, "Total pot $1.19 |", "Total pot $2.19 |");
    damage(10, "collected $1.14 from pot", "collected $2.14 from pot");
    damage(10, "won ($1.14)", "won ($2.14)");
    // A NUL byte inside the table line.
    damage(13, "Table '", std::string("Table \0'", 8));
    const std::vector<std::string> names = {"cut-date.txt", "carriage-return.txt", "pot.txt", "nul.txt"};
    for (int i = 0; i < 4; ++i)
        write(names[i], text[i]);
    folder = m_files.path();

    click(page->getDiskButton());
    ASSERT_TRUE(idleAgain());
    // The status log shows its lines in batches: wait for the run's last.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] {
        for (const std::string& line : statusLines(page->getImportStatus()))
            if (line.find("Import complete.") != std::string::npos)
                return true;
        return false;
    }));

    const std::string crNumber = handNumber(hands[5]);
    const size_t crAt = text[1].find("PokerStars Game #" + crNumber);
    const std::string crText = text[1].substr(crAt, text[1].find("PokerStars Game #" + handNumber(hands[6])) - crAt);
    const std::vector<Report> reports = {
        {names[0], handNumber(hands[1]), "Error", "Invalid date specified in hand history"},
        {names[2], handNumber(hands[10]), "Error", "Invalid pot size"},
        {names[3], "", "Warning", "NUL bytes were left out of the file"}, // the hand is stored
    };

    const std::vector<std::string> log = statusLines(page->getImportStatus());
    vnReportCtrl* list = page->getErrorList();
    std::string shown;
    for (const std::string& line : log)
        shown += line + "\n";
    for (int row = 0; row < list->getRowCount(); ++row)
        shown += "list: " + ImportManualTests::utf8(list->getDataIndex(row, 2)) + "\n";
    SCOPED_TRACE(shown);
    EXPECT_EQ(list->getRowCount(), static_cast<int>(reports.size()));
    for (const Report& r : reports)
    {
        SCOPED_TRACE(r.file + " #" + r.hand);
        auto matches = [&](const std::string& line) {
            return line.find(r.text) != std::string::npos && line.find(r.hand) != std::string::npos;
        };
        // In the status log: once, among the lines of its file, naming the file.
        int logged = 0;
        bool inFile = false;
        for (const std::string& line : log)
        {
            if (line.find("Import file: ") != std::string::npos)
                inFile = line.find("/" + r.file) != std::string::npos;
            else if (line.find(r.kind + ": PokerStars: ") != std::string::npos && matches(line))
            {
                ++logged;
                EXPECT_TRUE(inFile) << line;
                EXPECT_NE(line.find("file " + r.file + ")"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(logged, 1);
        // In the error list: one row naming the file and the hand.
        int rows = 0;
        for (int row = 0; row < list->getRowCount(); ++row)
        {
            const std::string message = ImportManualTests::utf8(list->getDataIndex(row, 2));
            if (!matches(message))
                continue;
            ++rows;
            EXPECT_EQ(ImportManualTests::utf8(list->getSortDataIndex(row, 0)), r.kind);
            EXPECT_NE(message.find("file " + r.file + ")"), std::string::npos) << message;
        }
        EXPECT_EQ(rows, 1);
    }
    EXPECT_NE(shown.find("Import complete. 14 hands in 4 files were imported. (2 errors, 0 duplicates)"),
              std::string::npos);

    EXPECT_EQ(count("cash_hand_summary"), 14) << "every hand but the two refused";
    for (const Report& r : reports)
    {
        if (r.kind == "Error")
        {
            EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_summary WHERE hand_no = '" + r.hand + "'"), "0");
        }
    }
    EXPECT_EQ(scalar("SELECT x.history FROM cash_hand_histories x JOIN cash_hand_summary h ON h.id_hand = x.id_hand "
                     "WHERE h.hand_no = '" + crNumber + "'"),
              storedForm(crText))
        << "the carriage return's hand reads back as the file holds it";
}
