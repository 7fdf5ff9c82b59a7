// The Full Tilt text feeder on real files: UTF-16 with a stray byte after the last
// character, and the double-spaced archive form, both read as the client's ordinary text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Database/Query/QueryHooks.h"
#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Sites/FullTilt/FullTiltHandHistoryFeeder.h"
#include "Players/Player.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

const std::string kHand =
    "Full Tilt Poker Game #77: Table Oslo - $0.05/$0.10 - No Limit Hold'em - 21:13:57 ET - 2010/01/30\n"
    "Seat 1: Ann ($10)\nSeat 2: Bob ($20)\nSeat 3: Cid ($30)\n"
    "Bob posts the small blind of $0.05\nCid posts the big blind of $0.10\nThe button is in seat #1\n"
    "*** HOLE CARDS ***\nAnn folds\nBob folds\nUncalled bet of $0.05 returned to Cid\n"
    "*** SUMMARY ***\nTotal pot $0.10 | Rake $0\nSeat 3: Cid (big blind) collected ($0.10)\n\n\n";

std::string utf16(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
    {
        out += c;
        out += '\0';
    }
    return out;
}

std::string doubleSpaced(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    return out;
}

// The hand ends and warnings of the file read through the registered site's feeder.
std::vector<std::string> endsAndMessages(const std::string& bytes)
{
    EventCase row{"file", "", {}, {}, nullptr, "hands.txt"};
    row.bytes = bytes;
    std::vector<std::string> out;
    for (const std::string& line : recordCase(Source::site(FullTiltHandHistory::SITE_ID), row))
        if (eventName(line) == "onHandEnd" || eventName(line) == "onError" || eventName(line) == "onWarning" ||
            eventName(line) == "onWinner")
            out.push_back(line);
    return out;
}
}

TEST(FullTiltFeeder, EncodingsAndArchiveSpacing)
{
    const std::vector<std::string> twoHands = {"onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)",
                                               "onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"};
    EXPECT_EQ(endsAndMessages(kHand + kHand), twoHands) << "ASCII";
    EXPECT_EQ(endsAndMessages("\xEF\xBB\xBF" + kHand + kHand), twoHands) << "UTF-8 with its mark";
    EXPECT_EQ(endsAndMessages(utf16(kHand + kHand)), twoHands) << "UTF-16";
    EXPECT_EQ(endsAndMessages(utf16(kHand + kHand) + "\n"), twoHands) << "UTF-16 with a stray byte at the end";
    EXPECT_EQ(endsAndMessages(utf16(doubleSpaced(kHand + kHand))), twoHands) << "double-spaced UTF-16";
    EXPECT_EQ(endsAndMessages(doubleSpaced(kHand + kHand)), twoHands) << "double-spaced ASCII";
}

TEST(FullTiltFeeder, HalvingOfLineFeedsAcrossChunks)
{
    size_t run = 0;
    EXPECT_EQ(FullTiltHandHistoryFeeder::halveLineFeeds("a\r\n\r\nb\n\n\n\n\n\nc\n", run), "a\nb\n\n\nc\n");
    EXPECT_EQ(run, 1u);
    // The run goes on in the next chunk: its second line feed is dropped, the third kept.
    EXPECT_EQ(FullTiltHandHistoryFeeder::halveLineFeeds("\n\nd", run), "\nd");
    EXPECT_TRUE(FullTiltHandHistoryFeeder::isDoubleSpaced("Full Tilt Poker Game #1: x\r\n\r\nSeat 1: A ($1)"));
    EXPECT_FALSE(FullTiltHandHistoryFeeder::isDoubleSpaced("Full Tilt Poker Game #1: x\nSeat 1: A ($1)\n\n"));
    EXPECT_FALSE(FullTiltHandHistoryFeeder::isDoubleSpaced("Player Account History for Ann\n\nSeat 1"));
}

namespace
{
// The active player as the program's hook gives it, for the life of the object.
class ActivePlayer
{
public:
    ActivePlayer(const wxString& name, int site)
    {
        m_previous = QueryHooks::setActivePlayer([name, site](wxString& n, int& s) {
            n = name;
            s = site;
            return !name.empty();
        });
    }
    ~ActivePlayer() { QueryHooks::setActivePlayer(m_previous); }

private:
    QueryHooks::ActivePlayerFn m_previous;
};

struct Converted
{
    std::vector<std::string> lines;  // the text the parser was given, by line
    std::vector<std::string> events; // places, ends, errors and warnings
};

// The spreadsheet text read as the manual import reads it: the parser recognises the
// text, the registered site's feeder converts it.
Converted convert(const std::string& text, int defaultTables = 0)
{
    Converted out;
    SiteInterface* site = registeredSite(FullTiltHandHistory::SITE_ID);
    EXPECT_TRUE(site);
    if (!site)
        return out;
    SmartPointer<HandHistory> parser = site->getHandHistory();
    EXPECT_TRUE(parser->supportsHistory("report.csv", wxString::FromUTF8(text)));
    SmartPointer<HandHistoryFeeder> feeder = site->getHandHistoryFeeder();
    auto* fullTilt = dynamic_cast<FullTiltHandHistoryFeeder*>(feeder.get());
    EXPECT_TRUE(fullTilt);
    if (!fullTilt)
        return out;
    fullTilt->moveProcessed(false);
    fullTilt->setDefaultTables(defaultTables);
    TestSupport::TempDir dir;
    const wxString path = dir.file("report.csv");
    EXPECT_TRUE(TestSupport::writeFile(path, text));
    ParseEventRecorder recorder(*parser);
    parser->setFileName(path);
    wxString error;
    EXPECT_TRUE(fullTilt->loadFile(path, true, error)) << error.utf8_string();
    while (!fullTilt->isComplete() && fullTilt->canProcessNow())
        fullTilt->process(parser.get());
    fullTilt->closeFile();
    for (const wxString& line : recorder.events())
    {
        const std::string event = line.utf8_string();
        const std::string name = eventName(event);
        if (name == "onLine")
            out.lines.push_back(event.substr(8, event.size() - 10));
        else if (name == "onTnySumPlace" || name == "onTnySumEnd" || name == "onError" || name == "onWarning" ||
                 name == "onTnySumBuyin" || name == "onTnySumBegin")
            out.events.push_back(event);
    }
    return out;
}

bool hasLine(const Converted& c, const std::string& line)
{
    return std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
}

const std::string kAccountHead = "Player Account History for Alice (Full Tilt)^^^\n^^^^^^^\n^^^^^Transaction^Balances\n"
                                 "Date^x^Type^Description^Game^Amount^y^z\n";

std::string accountRow(const std::string& day, const std::string& kind, const std::string& description,
                       const std::string& amount)
{
    return day + "^^" + kind + "^" + description + "^Hold'em-NL^" + amount + "^0^100\n";
}

const std::string kReportHead = "Player Tournament Report for Bob^^\n^^^^^^^^^^^^^^^^^\n"
                                "SNG^tournament key^name^start^end^game^buyin^a^addons^rebuys^b^place^prize^c^d^chips\n";

std::string reportRow(const std::string& number, const std::string& place, const std::string& prize,
                      const std::string& name = "$10 Sit & Go")
{
    return "Y^" + number + "^" + name + "^2011/01/27 14:35:00 ET^2011/01/27 15:35:00 ET^Hold'em-NL^$10+$1^^0^0^^" +
           place + "^" + prize + "^^^1500\n";
}
}

// An account history: registration, rebuy and win of one tournament become one summary
// of the owner's result; the buy-in is split by the rebuy's price; a tournament without a
// win row is written at the end of the file.
TEST(FullTiltFeeder, AccountHistoryRowsBecomeSummaries)
{
    ActivePlayer alice("Alice", FullTiltHandHistory::SITE_ID);
    const Converted c = convert(kAccountHead + accountRow("40000.5", "Tournament Registration", "$10 MTT (777)", "-11") +
                                accountRow("40000.6", "Tournament Rebuy", "Rebuy (777)", "-10") +
                                accountRow("40000.7", "Tournament Win", "Placed 2nd (777)", "55") +
                                accountRow("40001.5", "Tournament Registration", "$5 MTT (778)", "-5"));
    EXPECT_TRUE(hasLine(c, "Full Tilt Poker Tournament Summary $10 MTT (777) (777) Hold\\'em No Limit")) << joined(c.lines);
    for (const char* line : {"Buy-In: $10.00+$1.00", "Add-On: $10.00", "Rebuy: $10.00", "Alice performed 1 Rebuys",
                             "Alice performed 0 Add-On", "2: Alice, $55", "Alice finished in 2 place"})
        EXPECT_TRUE(hasLine(c, line)) << line << joined(c.lines);
    const std::vector<std::string> expected = {
        "onWarning('{FILE}Automated tournament summary xls files have limited data. For better results request emailed "
        "histories and summaries from FTP support.', false)",
        "onTnySumBegin('777', false, false, true, true, false)",
        "onTnySumBuyin('$10.00', '$1.00', false)",
        "onTnySumPlace('Alice', 2, 55, false, 0, true)",
        "onTnySumEnd()",
        "onTnySumBegin('778', false, false, true, true, false)",
        "onTnySumBuyin('$5', '$0', false)",
        "onTnySumPlace('Alice', 0, 0, false, 0, true)",
        "onTnySumEnd()",
    };
    EXPECT_EQ(c.events, expected) << joined(c.events);
}

// Report rows: entrants inferred from the sit-and-go payouts, the totals row ends the
// rows, and rows cut at a chunk boundary are converted whole.
TEST(FullTiltFeeder, TournamentReportRows)
{
    ActivePlayer bob("Bob", FullTiltHandHistory::SITE_ID);
    struct Case
    {
        std::string row;
        int defaultTables;
        const char* entries;
    };
    const Case cases[] = {
        {reportRow("1", "1", "$45"), 0, "9 Entries"},
        {reportRow("2", "1", "$39"), 0, "6 Entries"},
        {reportRow("3", "5", "$0"), 2, "18 Entries"},
        {reportRow("4", "5", "$0"), 0, "5 Entries"},
        {reportRow("5", "2", "$0", "$10 Heads Up Sit & Go"), 0, "2 Entries"},
    };
    for (const Case& k : cases)
    {
        const Converted c = convert(kReportHead + k.row, k.defaultTables);
        EXPECT_TRUE(hasLine(c, k.entries)) << k.row << joined(c.lines);
    }

    const Converted totals = convert(kReportHead + reportRow("6", "1", "$45") + "buyin currency^^^^^^^^^^^^0\n" +
                                     reportRow("7", "1", "$45"));
    EXPECT_EQ(std::count(totals.events.begin(), totals.events.end(), "onTnySumEnd()"), 1) << joined(totals.events);

    std::string many = kReportHead;
    for (int i = 0; i < 300; ++i)
        many += reportRow(std::to_string(100000 + i), "3", "$18");
    const Converted cut = convert(many);
    EXPECT_EQ(std::count(cut.events.begin(), cut.events.end(), "onTnySumEnd()"), 300);
    EXPECT_EQ(std::count(cut.events.begin(), cut.events.end(), "onTnySumPlace('Bob', 3, 18, false, 0, true)"), 300);
    for (const std::string& e : cut.events)
        EXPECT_EQ(e.find("onError"), std::string::npos) << e;
}

TEST(FullTiltFeeder, SpreadsheetRefusals)
{
    ActivePlayer none("", 0);
    const Converted invalid = convert("Player Tournament Report for Bob^^\nSNG^tournament key^name\n" + reportRow("1", "1", "$45"));
    EXPECT_EQ(invalid.events, std::vector<std::string>{"onError('Error: Invalid File')"});

    // Rows without a title belong to the active player, who must be a Full Tilt one.
    const Converted noOwner = convert("^^^^^^^^^^^^^^^^^\nSNG^tournament key^name\n" + reportRow("1", "1", "$45"));
    ASSERT_EQ(noOwner.events.size(), 1u) << joined(noOwner.events);
    EXPECT_NE(noOwner.events[0].find("The active player must be defined as a Full Tilt player"), std::string::npos);

    ActivePlayer bob("Bob", FullTiltHandHistory::SITE_ID);
    const Converted columns = convert(kReportHead + "Y^1^short row\n");
    ASSERT_EQ(columns.events.size(), 1u) << joined(columns.events);
    EXPECT_NE(columns.events[0].find("xls file column count error"), std::string::npos);
}

// The conversion ends its last row without a line feed: the row is converted all the same.
// An owner who is neither the active player nor known to the database joins the previous
// players, saved in the settings folder.
TEST(FullTiltFeeder, LastRowAndAnUnknownOwner)
{
    TestSupport::LoggedUserFolder user;
    ActivePlayer someone("Somebody", 100);
    std::string text = kAccountHead + accountRow("40000.5", "Tournament Registration", "$10 MTT (779)", "-11") +
                       accountRow("40000.7", "Tournament Win", "Placed 1st (779)", "40");
    text.pop_back();
    const Converted c = convert(text);
    EXPECT_NE(std::find(c.events.begin(), c.events.end(), "onTnySumPlace('Alice', 1, 40, false, 0, true)"), c.events.end())
        << joined(c.events);
    EXPECT_EQ(std::count(c.events.begin(), c.events.end(), "onTnySumEnd()"), 1) << joined(c.events);
    EXPECT_NE(Player::inst()->findPlayer("Alice", FullTiltHandHistory::SITE_ID), -1);
    Player::inst()->removePreviousPlayer("Alice", FullTiltHandHistory::SITE_ID, false);
}
