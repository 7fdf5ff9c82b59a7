// The parser base: the event sequence a parser produces, the line queue, retries, error
// texts, boards and hole cards, and treat-as at the start of the action.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <wx/datetime.h>
#include <wx/filefn.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

// Failures show texts rather than their code points.
static void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.ToStdString() << '"';
}

namespace
{
// A small parser of a made-up hand format, written the way site parsers are: prefix and
// substring tests, one event per recognised line, a blank line ends the hand, a hand
// header met inside a hand is an error and is handed back to be read again.
class ToyParser : public HandHistory
{
public:
    // No test registers a site under 9901, so the site-based treat-as rule leaves parsers with
    // this id alone.
    ToyParser()
        : HandHistory(9901, "Toy", "Toy Poker")
    {
    }

    bool supportsHistory(const wxString&, const wxString& text) override { return text.StartsWith("Toy Hand #"); }

    // The base's reset empties the line queue. Pot, rake, street and flags need no clearing here,
    // because beginHand sets them before a new hand uses them.
    void reset() override
    {
        m_inHand = false;
        HandHistory::reset();
    }

    // Returns false for a line outside a hand that is no header, and true once a line was taken. A
    // header goes to beginHand, which sends onLine itself after onHandBegin; other lines of a hand
    // send onLine before they are interpreted.
    bool nextLine(wxString line) override
    {
        if (line.StartsWith("Toy Hand #"))
        {
            // m_inHand stays set on this path, so the header can begin its hand only after reset
            // has run. The parser leaves that to whoever listens to the two events, which a
            // ParseEventRecorder in its default mode does in these tests.
            if (m_inHand)
            {
                onError("Unexpected start of a new hand.");
                // The last argument makes this a direct push: it tells the listeners and queues
                // nothing here. The middle one asks for the front, so that the header is read
                // before lines already waiting.
                pushLine(line, true, true);
                return true;
            }
            beginHand(line);
            return true;
        }
        if (!m_inHand)
            return false;
        onLine(line);
        if (line.empty())
        {
            // A negative pot means no "Total pot" line was seen. The hand is then reported as an
            // error without onHandEnd, and m_inHand stays set until a reset.
            if (m_pot < 0)
                onError("Hand ended early.");
            else
            {
                // Cleared before the event is sent, so a listener that feeds a header from within
                // onHandEnd does not run into the error above.
                m_inHand = false;
                onHandEnd(m_pot, m_rake, false, 0);
            }
            return true;
        }
        readHandLine(line);
        return true;
    }

    // Retry bits as the site parsers set them from the retry count.
    static unsigned long long flagsFor(int retry)
    {
        // Retry 0 gives 0x100000200, retry 1 gives 0x100000210, and from retry 2 on just
        // 0x100000000 is left.
        unsigned long long flags = 0x100000000ULL;
        if (retry < 2)
            flags |= 0x200;
        if (retry == 1)
            flags |= 0x10;
        return flags;
    }

    // The base's state, for the tests.
    using HandHistory::m_board;
    using HandHistory::m_extraBoards;
    using HandHistory::m_game;
    using HandHistory::m_lines;

private:
    // Starts a hand from a line such as "Toy Hand #1001: 2024/03/05 18:30:00 ET". The number is
    // what stands between "#" and the first colon. The date is all that follows that colon, so the
    // colons of the time stay in it.
    void beginHand(const wxString& line)
    {
        const wxString number = wxGetBetween(line, "#", ":", 0, 0);
        const wxDateTime when = Time::LegacyParseDate(line.AfterFirst(':').Trim(false), true);
        // onRetry compares the number with the last finished hand, and its count shapes the flags.
        // The flags are stored because onActionBegin has to send the same ones later.
        m_flags = flagsFor(onRetry(number));
        m_inHand = true;
        m_street = 0;
        // Zero is a possible pot, so -1 marks that no total has been read yet.
        m_pot = -1;
        m_rake = 0;
        onHandBegin(number, when, m_flags);
        // Sent after onHandBegin so that the header counts as text of the new hand, not of the one
        // before.
        onLine(line);
    }

    // Splits the bracketed part at blanks: "*** FLOP *** [2c 7d 9h]" gives three cards.
    static Array<wxString> cards(const wxString& line)
    {
        return wxTokenize(wxGetBetweenReverse(line, "[", "]", 0, 0), " ", false);
    }

    // Takes its text by value because Trim changes the string it is called on; the caller's text
    // stays as it was.
    static double amount(wxString text) { return wxGetAsDouble(text.Trim(true).Trim(false), 0); }

    // Sends at most one event per line, trying the fixed forms first and the general "name: verb"
    // form last. That order matters: "Table: Oak" and "Seat 1: Alice" also contain a colon and a
    // blank, and would otherwise be read as players acting. A line that fits no form is dropped
    // without an error.
    void readHandLine(const wxString& line)
    {
        if (line.StartsWith("Table: "))
        {
            // Mid(7) skips "Table: ". What remains must split at the bars into exactly four parts:
            // name, game, limit and seats. Any other count is reported and sends no onHandInfo,
            // but the hand stays open.
            const wxStringArray parts = wxTokenize(line.Mid(7), "|", false);
            if (parts.getCount() != 4)
            {
                onError("Unreadable table line.");
                return;
            }
            // Named copies are needed because Trim works in place, and the blanks around the bars
            // would otherwise end up in the event.
            wxString name = parts[0], game = parts[1], limit = parts[2], seats = parts[3];
            onHandInfo(game.Trim(true).Trim(false), "Cash", name.Trim(true).Trim(false), limit.Trim(true).Trim(false),
                       "", wxGetAsInt(seats.Trim(true).Trim(false), 10, 0));
            return;
        }
        if (line.StartsWith("Seat "))
        {
            // For "Seat 3: Bob (98.50)" this reads seat 3, then the name between ": " and " (",
            // then the stack inside the parentheses.
            const int seat = wxGetAsInt(wxGetBetween(line, "Seat ", ":", 0, 0), 10, 0);
            wxString name = wxGetBetween(line, ": ", " (", 0, 0);
            onPlayerInfo(seat, name, amount(wxGetBetween(line, "(", ")", 0, 0)), 0, false, "", 0);
            return;
        }
        if (line.StartsWith("Button: "))
        {
            onSeatButton(wxGetAsInt(line.Mid(8), 10, 0));
            return;
        }
        if (line == "*** HOLE CARDS ***")
        {
            onActionBegin(m_flags);
            return;
        }
        if (line.StartsWith("Dealt to "))
        {
            onDownCards(wxGetBetween(line, "Dealt to ", " [", 0, 0), cards(line), true);
            return;
        }
        if (line.StartsWith("*** FLOP ***"))
        {
            const Array<wxString> flop = cards(line);
            // The street moves on even if the flop is not sent for want of three cards, so the
            // bets that follow are still reported as flop actions.
            m_street = 1;
            if (flop.getCount() == 3)
                onFlop(flop[0], flop[1], flop[2], 0);
            return;
        }
        if (line.StartsWith("*** TURN ***") || line.StartsWith("*** RIVER ***"))
        {
            const Array<wxString> card = cards(line);
            // Unlike the flop, a turn or river line without exactly one card is left out whole,
            // and the street does not change.
            if (card.getCount() != 1)
                return;
            if (line.StartsWith("*** TURN ***"))
            {
                m_street = 2;
                onTurn(card[0], 0);
            }
            else
            {
                m_street = 3;
                onRiver(card[0], 0);
            }
            return;
        }
        if (line == "*** SUMMARY ***")
        {
            // The summary line closes the action; the pot and winner lines are read after it.
            onActionEnd();
            return;
        }
        if (line.StartsWith("Uncalled bet ("))
        {
            // The name is whatever follows the last blank, as in "returned to Alice", so this
            // format needs names without blanks.
            onUncalledBet(line.AfterLast(' '), amount(wxGetBetween(line, "(", ")", 0, 0)), false);
            return;
        }
        if (line.StartsWith("Total pot "))
        {
            // "Total pot 6 | Rake 0.25" gives pot 6 and rake 0.25. Both are kept until the blank
            // line that ends the hand, because onHandEnd carries them and the winner lines come in
            // between.
            m_pot = amount(wxGetBetween(line, "Total pot ", " |", 0, 0));
            m_rake = amount(line.AfterLast(' '));
            return;
        }
        if (line.Contains(" collected "))
        {
            onWinner(line.BeforeFirst(' '), amount(line.AfterLast(' ')), false, false, -1);
            return;
        }
        // The text before the first ": " is the player and the rest is the verb; the offset of 2
        // skips the colon and the blank. Blinds and shown cards have events of their own, and what
        // is left goes to readAction.
        const int colon = line.Find(": ");
        if (colon == wxNOT_FOUND)
            return;
        const wxString player = line.Left(static_cast<size_t>(colon));
        const wxString verb = line.Mid(static_cast<size_t>(colon) + 2);
        if (verb.StartsWith("posts small blind "))
            onBlindPostSmall(player, amount(verb.AfterLast(' ')), 0);
        else if (verb.StartsWith("posts big blind "))
            onBlindPostBig(player, amount(verb.AfterLast(' ')), 0);
        else if (verb.StartsWith("shows "))
            onShowdown(player, cards(verb), false);
        else
            readAction(player, verb);
    }

    // Maps the verb to an action and sends it with the event of the current street. An unknown
    // verb sends nothing.
    void readAction(const wxString& player, const wxString& verb)
    {
        e_action kind = e_none;
        if (verb == "folds")
            kind = e_fold;
        else if (verb == "checks")
            kind = e_check;
        else if (verb.StartsWith("calls "))
            kind = e_call;
        else if (verb.StartsWith("bets "))
            kind = e_bet;
        else if (verb.StartsWith("raises "))
            kind = e_raise;
        else
            return;
        // The amount is the last word, so "raises 3" gives 3. A verb of one word, such as
        // "checks", has no amount and gives 0.
        const double chips = verb.Contains(" ") ? amount(verb.AfterLast(' ')) : 0;
        // The street is 0 until a flop line is met, and 3, the river, takes the default branch.
        // The recorder prints the all-ones last argument as -1.
        switch (m_street)
        {
        case 0:
            onPreflopAction(player, kind, chips, false, ~0ULL);
            break;
        case 1:
            onFlopAction(player, kind, chips, false, ~0ULL);
            break;
        case 2:
            onTurnAction(player, kind, chips, false, ~0ULL);
            break;
        default:
            onRiverAction(player, kind, chips, false, ~0ULL);
            break;
        }
    }

    bool m_inHand = false;
    int m_street = 0;
    // Stays negative until a "Total pot" line is read; the blank line that ends a hand relies on
    // this.
    double m_pot = -1;
    double m_rake = 0;
    // Flags of the current hand, computed once in beginHand and sent with both onHandBegin and
    // onActionBegin.
    unsigned long long m_flags = 0;
};

const char* const kHand = "Toy Hand #1001: 2024/03/05 18:30:00 ET\n"
                          "Table: Oak | Holdem | 0.50/1 | 6\n"
                          "Seat 1: Alice (100)\n"
                          "Seat 3: Bob (98.50)\n"
                          "Button: 1\n"
                          "Alice: posts small blind 0.50\n"
                          "Bob: posts big blind 1\n"
                          "*** HOLE CARDS ***\n"
                          "Dealt to Alice [Ah Kd]\n"
                          "Alice: raises 3\n"
                          "Bob: calls 2\n"
                          "*** FLOP *** [2c 7d 9h]\n"
                          "Bob: checks\n"
                          "Alice: bets 4\n"
                          "Bob: folds\n"
                          "Uncalled bet (4) returned to Alice\n"
                          "*** SUMMARY ***\n"
                          "Total pot 6 | Rake 0.25\n"
                          "Alice collected 5.75\n"
                          "\n";

// What kHand must produce, without the onLine events. The time is in UTC: 18:30 Eastern on 5 March
// is winter time, five hours behind, hence 23:30. onHandInfo shows the limit twice; the two differ
// only once a treat-as size was added to the first.
const char* const kHandEvents = "onHandBegin('1001', 2024-03-05 23:30:00, 0x100000200)\n"
                                "onHandInfo('Holdem', 'Cash', 'Oak', '0.50/1', '0.50/1', '', 6)\n"
                                "onPlayerInfo(1, 'Alice', 100, 0, false, '', 0)\n"
                                "onPlayerInfo(3, 'Bob', 98.5, 0, false, '', 0)\n"
                                "onSeatButton(1)\n"
                                "onBlindPostSmall('Alice', 0.5, 0)\n"
                                "onBlindPostBig('Bob', 1, 0)\n"
                                "onActionBegin(0x100000200)\n"
                                "onDownCards('Alice', [Ah Kd], true)\n"
                                "onPreflopAction('Alice', raise, 3, false, -1)\n"
                                "onPreflopAction('Bob', call, 2, false, -1)\n"
                                "onFlop('2c', '7d', '9h', 0)\n"
                                "onFlopAction('Bob', check, 0, false, -1)\n"
                                "onFlopAction('Alice', bet, 4, false, -1)\n"
                                "onFlopAction('Bob', fold, 0, false, -1)\n"
                                "onUncalledBet('Alice', 4, false)\n"
                                "onActionEnd()\n"
                                "onWinner('Alice', 5.75, false, false, -1)\n"
                                "onHandEnd(6, 0.25, false, 0)";

class HandHistoryParserTest : public ::testing::Test
{
protected:
    // The user folder has to be set before logInit, because the log is written beneath it.
    // Shutting the log down first drops one that an earlier test may have left open.
    void SetUp() override
    {
        // Settings and the log live in a temporary user folder.
        Options::setUserDirectory(m_user.path());
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
        HandHistory::databaseChange();
    }
    // Runs before the members are destroyed, so the log is shut down before the temporary folder
    // that holds it goes away.
    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
        HandHistory::databaseChange();
    }

    // Reads the texts of one component back from the log file on disk.
    std::vector<wxString> logged(const wxString& component) const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

    static Array<wxString> cards(const char* text) { return wxTokenize(text, " ", false); }

    // Fixes the local zone so that the expected times do not depend on the machine. Declared
    // before the parser, it is in force for the parser's whole life.
    TestSupport::ScopedTimeZone m_zone{"America/New_York"};
    TestSupport::TempDir m_user;
    ToyParser m_parser;
};

// Feeds the sample hand twice: once to compare the event sequence without onLine, and once to look
// at the onLine events alone.
TEST_F(HandHistoryParserTest, AHandGivesTheEventsInTheOrderListenersExpect)
{
    ParseEventRecorder recorder(m_parser);
    recorder.skip("onLine");
    feedText(m_parser, kHand);
    EXPECT_EQ(std::string(kHandEvents), recorder.text().utf8_string());
    // Every line of the hand, the closing blank line included, is the hand's text.
    ParseEventRecorder lines(m_parser);
    // Puts the parser back outside any hand before the text is fed again.
    m_parser.reset();
    feedText(m_parser, kHand);
    const std::vector<wxString> texts = lines.eventsNamed("onLine");
    ASSERT_EQ(20u, texts.size());
    EXPECT_EQ("onLine('Toy Hand #1001: 2024/03/05 18:30:00 ET')", texts.front());
    EXPECT_EQ("onLine('')", texts.back());
}

TEST_F(HandHistoryParserTest, AHeaderInsideAHandIsAnErrorAndIsReadAgain)
{
    ParseEventRecorder recorder(m_parser);
    recorder.skip("onLine");
    feedText(m_parser, wxString("Toy Hand #1000: 2024/03/05 18:29:00 ET\n"
                            "Table: Oak | Holdem | 0.50/1 | 6\n") +
                       kHand);
    // The unfinished hand 1000 gets no onHandEnd. Its error names 1000 and not 1001, since the new
    // header has not been taken as a hand yet. After the push the whole of hand 1001 follows as if
    // it stood alone.
    const wxString expected = "onHandBegin('1000', 2024-03-05 23:29:00, 0x100000200)\n"
                              "onHandInfo('Holdem', 'Cash', 'Oak', '0.50/1', '0.50/1', '', 6)\n"
                              "onError('Unexpected start of a new hand. (Hand #1000)')\n"
                              "onPushLine('Toy Hand #1001: 2024/03/05 18:30:00 ET', true)\n" +
                              wxString(kHandEvents);
    EXPECT_EQ(expected.utf8_string(), recorder.text().utf8_string());
    // The header that was handed back has been read again, so nothing is left in the queue.
    EXPECT_FALSE(m_parser.hasLine());
}

TEST_F(HandHistoryParserTest, AFileFedByTheTextFeederGivesTheSameEvents)
{
    // As a client writes it: a byte-order mark, Windows line ends, a hand cut short by
    // the next header, then a complete hand without the closing blank line (the feeder
    // ends a whole file with blank lines).
    wxString text = wxString("Toy Hand #1000: 2024/03/05 18:29:00 ET\n"
                             "Table: Oak | Holdem | 0.50/1 | 6\n") +
                    kHand;
    // Takes away the blank line that closes the hand and keeps the line feed after "5.75", so the
    // file ends on a whole line.
    text.RemoveLast();
    text.Replace("\n", "\r\n");
    const wxString path = m_user.file("Toy Oak 2024-03-05.txt");
    // The three bytes in front are the UTF-8 byte-order mark. If it were left in the text, the
    // first line would not start with "Toy Hand #" and hand 1000 would be missed.
    ASSERT_TRUE(TestSupport::writeFile(path, "\xEF\xBB\xBF" + text.utf8_string()));

    ParseEventRecorder recorder(m_parser);
    recorder.skip("onLine");
    wxString error;
    ASSERT_TRUE(feedFile(m_parser, path, error)) << error;
    const wxString expected = "onHandBegin('1000', 2024-03-05 23:29:00, 0x100000200)\n"
                              "onHandInfo('Holdem', 'Cash', 'Oak', '0.50/1', '0.50/1', '', 6)\n"
                              "onError('Unexpected start of a new hand. (Hand #1000)')\n"
                              "onPushLine('Toy Hand #1001: 2024/03/05 18:30:00 ET', true)\n" +
                              wxString(kHandEvents);
    EXPECT_EQ(expected.utf8_string(), recorder.text().utf8_string());
    EXPECT_EQ("Toy Oak 2024-03-05.txt", m_parser.getFileName());
    EXPECT_TRUE(wxFileExists(path));

    // The same text from memory, as a one-off parse reads it.
    ToyParser parser;
    ParseEventRecorder fromMemory(parser);
    fromMemory.skip("onLine");
    // Feeding from memory adds no blank lines, so the one that closes the hand is supplied here.
    feedText(parser, text + "\r\n");
    EXPECT_EQ(expected.utf8_string(), fromMemory.text().utf8_string());
}

// With false as its second argument the recorder writes events down and does nothing to the
// parser. The queued line survives the error, and the direct push does not reach the queue.
TEST_F(HandHistoryParserTest, ARecorderThatOnlyRecordsLeavesTheParserAlone)
{
    ParseEventRecorder recorder(m_parser, false);
    m_parser.pushLine("kept", false, false);
    m_parser.pushLine("pushed", true, true);
    m_parser.onError("failure");
    EXPECT_EQ("kept\n", m_parser.m_lines);
    EXPECT_EQ("onPushLine('pushed', true)\nonError('failure')", recorder.text().utf8_string());
}

// The queue is one string in which each line ends with a line feed, and that is why an empty line
// needs a special form.
TEST_F(HandHistoryParserTest, TheLineQueueKeepsOrderAndEmptyLines)
{
    m_parser.pushLine("a", false, false);
    EXPECT_TRUE(m_parser.hasLine());
    EXPECT_EQ("a", m_parser.popLine());
    EXPECT_FALSE(m_parser.hasLine());
    // An empty queue also gives an empty string, so callers must ask hasLine to know whether there
    // was a line.
    EXPECT_EQ("", m_parser.popLine());

    // An empty line is queued as two line feeds and comes back as "\n" twice.
    m_parser.pushLine("", false, false);
    EXPECT_EQ("\n\n", m_parser.m_lines);
    EXPECT_EQ("\n", m_parser.popLine());
    EXPECT_EQ("\n", m_parser.popLine());
    EXPECT_FALSE(m_parser.hasLine());

    // Front puts a line before those already queued; back after them.
    m_parser.pushLine("b", false, false);
    m_parser.pushLine("c", false, false);
    m_parser.pushLine("a", true, false);
    m_parser.pushLine("", true, false);
    // The empty line was put in front last, so its two line feeds stand before "a", which in turn
    // went before "b" and "c".
    EXPECT_EQ("\n\na\nb\nc\n", m_parser.m_lines);
    std::vector<wxString> popped;
    while (m_parser.hasLine())
        popped.push_back(m_parser.popLine());
    EXPECT_EQ((std::vector<wxString>{"\n", "\n", "a", "b", "c"}), popped);

    // A direct push only tells the listeners; reset empties the queue.
    ParseEventRecorder recorder(m_parser, false);
    m_parser.pushLine("x", false, true);
    EXPECT_FALSE(m_parser.hasLine());
    EXPECT_EQ("onPushLine('x', false)", recorder.text().utf8_string());
    m_parser.pushLine("y", false, false);
    m_parser.reset();
    EXPECT_FALSE(m_parser.hasLine());
}

// onRetry with a number tells how many times in a row that hand has been finished; without one it
// asks about the current hand. Beginning a hand does not raise the count, ending it does.
TEST_F(HandHistoryParserTest, RetryCountsFollowTheLastFinishedHand)
{
    const wxDateTime when(5, wxDateTime::Mar, 2024, 18, 30);
    EXPECT_EQ(0, m_parser.onRetry("7"));
    for (int round = 1; round <= 2; ++round)
    {
        m_parser.onHandBegin("7", when, 0);
        m_parser.onHandEnd(0, 0, false, 0);
        EXPECT_EQ(round, m_parser.onRetry("7"));
        EXPECT_EQ(round, m_parser.onRetry());
    }
    // Hand 8 is not the last finished one, so it starts at 0, and it stays there after onHandBegin
    // until its own onHandEnd.
    EXPECT_EQ(0, m_parser.onRetry("8"));
    m_parser.onHandBegin("8", when, 0);
    EXPECT_EQ(0, m_parser.onRetry());
    m_parser.onHandEnd(0, 0, false, 0);
    EXPECT_EQ(1, m_parser.onRetry("8"));
    // Just the last finished hand is remembered: once 8 is done, the count of 2 for hand 7 is
    // gone.
    EXPECT_EQ(0, m_parser.onRetry("7"));

    // A forced retry with count marks the current hand; without it only tells listeners.
    ParseEventRecorder recorder(m_parser);
    m_parser.onHandBegin("9", when, 0);
    m_parser.onForceRetry(false);
    EXPECT_EQ(0, m_parser.onRetry("9"));
    // Hand 9 was never ended, so the count of 1 comes from the forced retry alone.
    m_parser.onForceRetry(true);
    EXPECT_EQ(1, m_parser.onRetry("9"));
    EXPECT_EQ(2u, recorder.eventsNamed("onForceRetry").size());
    m_parser.onResetRetry();
    EXPECT_EQ(0, m_parser.onRetry());
    EXPECT_EQ(0, m_parser.onRetry(""));
}

// Reads the same hand three times. The retry counts 0, 1 and 2 pass through flagsFor and show up
// in the flags of onHandBegin.
TEST_F(HandHistoryParserTest, AHandReadAgainCarriesTheRetryFlags)
{
    ParseEventRecorder recorder(m_parser);
    feedText(m_parser, kHand);
    feedText(m_parser, kHand);
    feedText(m_parser, kHand);
    const std::vector<wxString> begins = recorder.eventsNamed("onHandBegin");
    ASSERT_EQ(3u, begins.size());
    EXPECT_TRUE(begins[0].EndsWith(", 0x100000200)"));
    EXPECT_TRUE(begins[1].EndsWith(", 0x100000210)"));
    EXPECT_TRUE(begins[2].EndsWith(", 0x100000000)"));
}

// Inside a hand onError adds the hand number, unless the text already contains it. This is a plain
// substring test: "Hand #4123" contains 123 and therefore gets no suffix. Before the first hand
// and after onHandEnd nothing is added.
TEST_F(HandHistoryParserTest, ErrorsNameTheCurrentHand)
{
    ParseEventRecorder recorder(m_parser, false);
    m_parser.onError("Before any hand.");
    m_parser.onHandBegin("123", wxDateTime(1, wxDateTime::Jan, 2024), 0);
    m_parser.onError("Bad seat line.");
    m_parser.onError("Hand 123 has no button.");
    m_parser.onError("Hand #4123");
    m_parser.onHandEnd(0, 0, false, 0);
    m_parser.onError("After the hand.");
    EXPECT_EQ(recorder.eventsNamed("onError"),
              (std::vector<wxString>{"onError('Before any hand.')", "onError('Bad seat line. (Hand #123)')",
                                     "onError('Hand 123 has no button.')", "onError('Hand #4123')",
                                     "onError('After the hand.')"}));
}

// File warnings travel as ordinary onWarning events and are told apart by a prefix in the text.
// onInfo sends no event and goes to the log.
TEST_F(HandHistoryParserTest, WarningsAndNotes)
{
    ParseEventRecorder recorder(m_parser);
    m_parser.onWarning("Odd stack.", true);
    m_parser.onFileWarning("Truncated file.");
    m_parser.onFileWarningNonCritical("Unknown line.");
    m_parser.onInfo("Just so you know.");
    EXPECT_EQ("onWarning('Odd stack.', true)\n"
              "onWarning('{FILE}Truncated file.', false)\n"
              "onWarning('{FILENONCRIT}Unknown line.', false)",
              recorder.text().utf8_string());
    EXPECT_EQ((std::vector<wxString>{"Just so you know."}), logged("Info"));
}

// The count and the highest seat are separate values: seats 1, 2, 5 and 6 make four players and a
// highest seat of 6. The next onHandInfo sets both back to 0.
TEST_F(HandHistoryParserTest, PlayersAreCountedPerHandInfo)
{
    m_parser.onHandInfo("Holdem", "Cash", "Oak", "1/2", "", 0);
    for (int seat : {1, 2, 5, 6})
        m_parser.onPlayerInfo(seat, "p", 10, 0, false, "", 0);
    EXPECT_EQ(4, m_parser.getPlayerCount());
    EXPECT_EQ(6, m_parser.getMaxSeat());
    m_parser.onHandInfo("Holdem", "Cash", "Oak", "1/2", "", 0);
    EXPECT_EQ(0, m_parser.getPlayerCount());
    EXPECT_EQ(0, m_parser.getMaxSeat());
}

// onHandLimit sends the whole onHandInfo again with the new limit in both places. A handle given
// as text is read as hexadecimal, so "1A2B" becomes 6699; zero and unreadable text send no event.
TEST_F(HandHistoryParserTest, SmallEventsPassTheirArgumentsOn)
{
    ParseEventRecorder recorder(m_parser);
    m_parser.onHandInfo("Omaha Hi", "Tournament", "T1", "100/200", "555", 9);
    m_parser.onHandLimit("200/400");
    m_parser.onTableHandle("0");
    m_parser.onTableHandle("not hex");
    m_parser.onTableHandle("1A2B");
    m_parser.onTableHandle(77u);
    m_parser.onTnySumPlace("Carol", 2, 12.5, false, 3, true);
    m_parser.setSiteInfo(131, "Skin", "Skin Poker");
    m_parser.onPlayerInfo(2, "Dan", 1500, 0, true, "Dan the Man", 2.5);
    m_parser.signalTableSkin.emit("Blue");
    EXPECT_EQ("onHandInfo('Omaha Hi', 'Tournament', 'T1', '100/200', '100/200', '555', 9)\n"
              "onHandInfo('Omaha Hi', 'Tournament', 'T1', '200/400', '200/400', '555', 9)\n"
              "onTableHandle(6699)\n"
              "onTableHandle(77)\n"
              "onTnySumPlace('Carol', 2, 12.5, false, 3, true)\n"
              "onSiteInfoChange(131)\n"
              "onPlayerInfo(2, 'Dan', 1500, 0, true, 'Dan the Man', 2.5)\n"
              "onTableSkin('Blue')",
              recorder.text().utf8_string());
    EXPECT_EQ(131, m_parser.getSiteId());
    EXPECT_EQ("Skin", m_parser.getSiteName());
    EXPECT_EQ("Skin Poker", m_parser.getSiteDisplayName());
}

TEST_F(HandHistoryParserTest, TheFileNameIsKeptFromTheFirstCall)
{
    m_parser.setFileName("/data/hands/Oak 2024-03-05.txt");
    m_parser.setFileName("/data/hands/other.txt");
    EXPECT_EQ("Oak 2024-03-05.txt", m_parser.getFileName());
}

// Board 0 is the main board and lives in m_board; board n is entry n - 1 of m_extraBoards. A turn
// or river may open just the next free board, which then starts with the main board's earlier
// cards.
TEST_F(HandHistoryParserTest, FurtherBoardsStartFromTheMainBoard)
{
    ParseEventRecorder recorder(m_parser);
    m_parser.onHandBegin("42", wxDateTime(1, wxDateTime::Jan, 2024), 0);
    m_parser.onFlop("2c", "7d", "9h", 0);
    m_parser.onTurn("Ts", 0);

    // Board 2 before board 1: logged, nothing sent, nothing changed.
    m_parser.onTurn("Js", 2);
    m_parser.onRiver("Qs", 3);
    EXPECT_EQ(0, m_parser.m_extraBoards.getCount());

    // Board 1's turn copies the main flop; the main board is left as it was.
    m_parser.onTurn("3s", 1);
    ASSERT_EQ(1, m_parser.m_extraBoards.getCount());
    EXPECT_EQ("[2c 7d 9h 3s]", ParseEventRecorder::formatCards(m_parser.m_extraBoards[0]));
    EXPECT_EQ("[2c 7d 9h Ts]", ParseEventRecorder::formatCards(m_parser.m_board));

    // Board 2's river copies the main turn; board 1 gets its river.
    m_parser.onRiver("4s", 1);
    m_parser.onRiver("5s", 2);
    ASSERT_EQ(2, m_parser.m_extraBoards.getCount());
    EXPECT_EQ("[2c 7d 9h 3s 4s]", ParseEventRecorder::formatCards(m_parser.m_extraBoards[0]));
    EXPECT_EQ("[2c 7d 9h Ts 5s]", ParseEventRecorder::formatCards(m_parser.m_extraBoards[1]));

    // A main turn or river given again replaces the card, never adds a sixth.
    m_parser.onRiver("6s", 0);
    m_parser.onRiver("8s", 0);
    // A second turn also drops the river, which takes the board back to four cards.
    m_parser.onTurn("Kc", 0);
    EXPECT_EQ("[2c 7d 9h Kc]", ParseEventRecorder::formatCards(m_parser.m_board));

    // A flop for any further board number appends a new board.
    m_parser.onFlop("Ac", "Ad", "Ah", 7);
    // The number 7 is passed on in the event but does not choose the place: the flop becomes the
    // third entry.
    EXPECT_EQ(3, m_parser.m_extraBoards.getCount());

    EXPECT_EQ("onHandBegin('42', 2024-01-01 00:00:00, 0)\n"
              "onFlop('2c', '7d', '9h', 0)\n"
              "onTurn('Ts', 0)\n"
              "onTurn('3s', 1)\n"
              "onRiver('4s', 1)\n"
              "onRiver('5s', 2)\n"
              "onRiver('6s', 0)\n"
              "onRiver('8s', 0)\n"
              "onTurn('Kc', 0)\n"
              "onFlop('Ac', 'Ad', 'Ah', 7)",
              recorder.text().utf8_string());
    // The log line begins with the number of the current hand, here 42.
    EXPECT_EQ((std::vector<wxString>{"42: Received a turn for a board that doesn't exist (2)",
                                     "42: Received a river for a board that doesn't exist (3)"}),
              logged("HandHistory (ERROR)"));

    // A new hand starts without boards.
    m_parser.onHandBegin("43", wxDateTime(1, wxDateTime::Jan, 2024), 0);
    EXPECT_EQ(0, m_parser.m_board.getCount());
    EXPECT_EQ(0, m_parser.m_extraBoards.getCount());
}

// A showdown is sent when the number of cards fits the game, two for the Holdem games and four for
// the Omaha ones. No cards at all fit either, as when a player shows nothing readable.
TEST_F(HandHistoryParserTest, ShownCardsMustFitTheGame)
{
    struct Case
    {
        const char* game;
        const char* cards;
        bool sent;
    };
    const Case cases[] = {
        {"Holdem", "Ah Kd", true},          {"Holdem", "Ah Kd Qc", false},     {"Holdem 6+", "Ah Kd", true},
        {"Omaha Hi", "Ah Kd", false},       {"Omaha Hi", "Ah Kd Qc Js", true}, {"Omaha Hi/Lo", "Ah Kd Qc Js", true},
        {"Holdem", "", true},               {"Omaha Hi", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s [%s]", c.game, c.cards).ToStdString());
        ToyParser parser;
        ParseEventRecorder recorder(parser);
        parser.onHandInfo(c.game, "Cash", "Oak", "1/2", "", 6);
        // Drops the onHandInfo event, so what is counted below comes from the showdown.
        recorder.clear();
        parser.onShowdown("Eve", cards(c.cards), false);
        EXPECT_EQ(c.sent ? 1u : 0u, recorder.events().size());
    }
}

// getHandDesc joins a player's known cards with the main board. It gives an empty text before the
// river, for an unknown player, and when the number of hole cards does not fit the game.
TEST_F(HandHistoryParserTest, KnownCardsDescribeTheMadeHand)
{
    const wxDateTime when(1, wxDateTime::Jan, 2024);
    m_parser.onHandInfo("Holdem", "Cash", "Oak", "1/2", "", 6);
    m_parser.onHandBegin("1", when, 0);
    Array<wxString> hole = cards("Ah Ad");
    m_parser.onDownCards("Alice", hole, true);
    // The parser keeps its own copy: the caller's array may change afterwards.
    hole[0] = "2c";
    m_parser.onFlop("As", "Kd", "7c", 0);
    m_parser.onTurn("2h", 0);
    EXPECT_EQ("", m_parser.getHandDesc("Alice")); // before the river
    m_parser.onRiver("9s", 0);
    wxString expected;
    // The expected text comes from the evaluator itself, so the test checks which cards are passed
    // to it and not its wording.
    Hand::handTypeHoldem(cards("Ah Ad"), cards("As Kd 7c 2h 9s"), &expected);
    // An empty text is also what getHandDesc gives on failure, so without this check the
    // comparison below could pass for the wrong reason.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, m_parser.getHandDesc("Alice"));
    EXPECT_EQ("", m_parser.getHandDesc("Nobody"));

    // A showdown replaces the known cards; Omaha needs four.
    m_parser.onShowdown("Alice", cards("Kc Ks"), false);
    Hand::handTypeHoldem(cards("Kc Ks"), cards("As Kd 7c 2h 9s"), &expected);
    EXPECT_EQ(expected, m_parser.getHandDesc("Alice"));
    // Set directly rather than through onHandInfo, so nothing but the game changes. The two kings
    // are still known but are too few for Omaha.
    m_parser.m_game = "Omaha Hi";
    EXPECT_EQ("", m_parser.getHandDesc("Alice"));
    m_parser.onShowdown("Bob", cards("Kc Ks Qd Jd"), false);
    Hand::handTypeOmaha(cards("Kc Ks Qd Jd"), cards("As Kd 7c 2h 9s"), &expected);
    EXPECT_EQ(expected, m_parser.getHandDesc("Bob"));
}

// The name holds the site number, then the checksum of player and site together: "P3-" and 32 hex
// digits make 35 characters. The same player therefore gets another name on another site.
TEST_F(HandHistoryParserTest, AnonymousNamesAreStable)
{
    const wxString name = HandHistory::generateAnonymousPlayerName(3, "Alice");
    EXPECT_EQ("P3-" + Md5::generateChecksumUTF("Alice-3"), name);
    EXPECT_EQ(35u, name.length());
    EXPECT_EQ(name, HandHistory::generateAnonymousPlayerName(3, "Alice"));
    EXPECT_NE(name, HandHistory::generateAnonymousPlayerName(4, "Alice"));
}

TEST_F(HandHistoryParserTest, ActionWords)
{
    // The position of each word is the value of its action, so the order here has to follow the
    // enumeration. Values outside 0 to 8 give "unknown".
    const char* const words[] = {"none", "fold", "check", "call", "bet", "raise", "allin", "straddle", "prev"};
    for (int kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(words[kind], HandHistory::getActionWord(kind));
    EXPECT_EQ("unknown", HandHistory::getActionWord(9));
    EXPECT_EQ("unknown", HandHistory::getActionWord(-1));
}

TEST_F(HandHistoryParserTest, TheAutomaticImportStateComesFromTheImportLayer)
{
    EXPECT_FALSE(HandHistory::isAutoImportRunning());
    // The query is shared by all parsers and not held per object, so the previous one is kept and
    // put back for the tests that follow.
    const HandHistory::AutoImportQuery old = HandHistory::setAutoImportQuery([] { return true; });
    EXPECT_TRUE(HandHistory::isAutoImportRunning());
    HandHistory::setAutoImportQuery(old);
    EXPECT_FALSE(HandHistory::isAutoImportRunning());
}

// ---- Treat-as at the start of the action --------------------------------------------------

TEST_F(HandHistoryParserTest, TreatAsMarksTheLimitOfTablesOfUnknownSize)
{
    ParseEventRecorder recorder(m_parser);
    // The arguments choose cash tables, tournament tables and whether seat numbers count, in that
    // order; here cash tables with seat numbers.
    m_parser.treatAs(true, false, true);
    const wxDateTime when(5, wxDateTime::Mar, 2024, 20, 0);

    m_parser.onHandBegin("1", when, 0);
    m_parser.onHandInfo("Holdem", "Cash", "Elm", "1/2", "", 0);
    m_parser.onPlayerInfo(1, "a", 10, 0, false, "", 0);
    m_parser.onPlayerInfo(2, "b", 10, 0, false, "", 0);
    // Two players in seats 1 and 2 at a table of size 0 give "(2 max)". The changed limit is
    // announced with a second onHandInfo before onActionBegin, while its fifth argument keeps the
    // original "1/2".
    m_parser.onActionBegin(0x4);
    EXPECT_EQ("1/2 (2 max)", m_parser.getLimit());

    // The table size is given: no treat-as. A tournament hand: the cash choice does not
    // apply.
    m_parser.onHandInfo("Holdem", "Cash", "Elm", "1/2", "", 6);
    m_parser.onPlayerInfo(1, "a", 10, 0, false, "", 0);
    m_parser.onActionBegin(0x4);
    m_parser.onHandInfo("Holdem", "Tournament", "Elm", "1/2", "77", 0);
    m_parser.onPlayerInfo(1, "a", 10, 0, false, "", 0);
    m_parser.onActionBegin(0x4);

    EXPECT_EQ("onHandBegin('1', 2024-03-05 20:00:00, 0)\n"
              "onHandInfo('Holdem', 'Cash', 'Elm', '1/2', '1/2', '', 0)\n"
              "onPlayerInfo(1, 'a', 10, 0, false, '', 0)\n"
              "onPlayerInfo(2, 'b', 10, 0, false, '', 0)\n"
              "onHandInfo('Holdem', 'Cash', 'Elm', '1/2 (2 max)', '1/2', '', 0)\n"
              "onActionBegin(0x4)\n"
              "onHandInfo('Holdem', 'Cash', 'Elm', '1/2', '1/2', '', 6)\n"
              "onPlayerInfo(1, 'a', 10, 0, false, '', 0)\n"
              "onActionBegin(0x4)\n"
              "onHandInfo('Holdem', 'Tournament', 'Elm', '1/2', '1/2', '77', 0)\n"
              "onPlayerInfo(1, 'a', 10, 0, false, '', 0)\n"
              "onActionBegin(0x4)",
              recorder.text().utf8_string());
}

// Goes through the choices made on the parser itself, without asking a site. Each hand has its own
// table name, so no result can rest on an earlier hand at the same table.
TEST_F(HandHistoryParserTest, TreatAsChoicesOfTheParser)
{
    const wxDateTime when(5, wxDateTime::Mar, 2024, 20, 0);
    // An empty tournament number makes a cash hand. The table size is always given as 0, since a
    // known size would switch treat-as off.
    auto limitAfter = [&](const wxString& table, const wxString& tourney, std::initializer_list<int> seats) {
        m_parser.onHandBegin("1", when, 0);
        m_parser.onHandInfo("Holdem", tourney.empty() ? "Cash" : "Tournament", table, "1/2", tourney, 0);
        for (int seat : seats)
            m_parser.onPlayerInfo(seat, "p", 10, 0, false, "", 0);
        m_parser.onActionBegin(0);
        return m_parser.getLimit();
    };

    // Tournament tables only.
    m_parser.treatAs(false, true, true);
    EXPECT_EQ("1/2", limitAfter("A", "", {1, 2}));
    EXPECT_EQ("1/2 (2 max)", limitAfter("B", "9", {1, 2}));
    // Seats in use: seat 7 exceeds every class; without them the count decides.
    m_parser.treatAs(true, false, true);
    EXPECT_EQ("1/2", limitAfter("C", "", {1, 7}));
    m_parser.treatAs(true, false, false);
    EXPECT_EQ("1/2 (2 max)", limitAfter("D", "", {1, 7}));
    // The allow flags.
    m_parser.treatAsAllowHU(false);
    // With two-player tables not allowed, two players fall into the next class, 6 max.
    EXPECT_EQ("1/2 (6 max)", limitAfter("E", "", {1, 2}));
    // Allows the 5 max class and refuses 6 max; two-player tables are still off from above. Three
    // players thus become 5 max, and six players fit no class and keep the plain limit.
    m_parser.treatAsAllowSH(true, false);
    EXPECT_EQ("1/2 (5 max)", limitAfter("F", "", {1, 2, 3}));
    EXPECT_EQ("1/2", limitAfter("G", "", {1, 2, 3, 4, 5, 6}));
}

// A site that lets the treat-as rule class its cash tables; the registry owns it.
class TreatAsSite : public SiteInterface
{
public:
    // Must differ from 9901, the id of ToyParser, which stands for a parser without a site.
    static constexpr int kId = 9800;
    // The static local registers the site once, however many tests ask for it. The object is never
    // deleted here because the registry owns it, and its fields outlive each test, so tests set
    // them before use.
    static TreatAsSite& get()
    {
        static TreatAsSite* site = [] {
            auto* created = new TreatAsSite;
            SiteInterfaceManager::sm_inst.addInterface(created);
            return created;
        }();
        return *site;
    }

    int getSiteID() override { return kId; }
    wxString getSiteAbbr() override { return "TAS"; }
    wxString getSiteName() override { return "TreatAsSite"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    void initFile(const wxString& path) override { files.push_back(path); }
    bool allowAutoTreatAs(bool tournament) override { return !tournament; }
    bool ignoreSeatNumberTreatAs(bool) override { return ignoreSeats; }

    // Lets a test switch the seat rule; true makes the number of players alone decide the class.
    bool ignoreSeats = false;
    // Paths received through initFile, in order. They pile up across tests until cleared.
    std::vector<wxString> files;
};

// A parser tied to a site id that can play the start of a hand in one call, for tests in which the
// site and the setting choose the treat-as mode.
class SiteParser : public ToyParser
{
public:
    explicit SiteParser(int siteId) { setSiteInfo(siteId, "TreatAsSite", "TreatAsSite"); }

    // The limit sent at the start of the action of a hand at a table of unknown size.
    wxString limitAfter(const wxString& table, const wxString& tourney, std::initializer_list<int> seats)
    {
        onHandBegin("1", wxDateTime(5, wxDateTime::Mar, 2024, 20, 0), 0);
        onHandInfo("Holdem", tourney.empty() ? "Cash" : "Tournament", table, "1/2", tourney, 0);
        for (int seat : seats)
            onPlayerInfo(seat, "p", 10, 0, false, "", 0);
        onActionBegin(0);
        return getLimit();
    }
};

// A parser settles its treat-as mode when it first reaches the start of the action and keeps it.
// Hence most checks build a new parser, while "parser" is used again to show that its mode lasts.
TEST_F(HandHistoryParserTest, TheSiteAndTheImportSettingDecideTreatAsOncePerParser)
{
    TreatAsSite& site = TreatAsSite::get();
    site.ignoreSeats = false;

    // Cash tables only, for the site and its skins; a parser without a site: never.
    SiteParser parser(TreatAsSite::kId);
    EXPECT_EQ("1/2 (2 max)", parser.limitAfter("A", "", {1, 2}));
    EXPECT_EQ("1/2", parser.limitAfter("B", "5", {1, 2}));
    EXPECT_EQ("1/2", parser.limitAfter("C", "", {1, 7}));
    // An id 31 above the site's own still leads to the same site, which is how a skin gets the
    // site's rule.
    EXPECT_EQ("1/2 (2 max)", SiteParser(TreatAsSite::kId + 31).limitAfter("D", "", {1, 2}));
    EXPECT_EQ("1/2", SiteParser(9901).limitAfter("E", "", {1, 2}));

    // The site may leave the seat numbers out.
    site.ignoreSeats = true;
    // The same seats 1 and 7 gave no class above; now just the count of two matters.
    EXPECT_EQ("1/2 (2 max)", SiteParser(TreatAsSite::kId).limitAfter("F", "", {1, 7}));
    // The site object is shared, so the switch is put back before the checks below.
    site.ignoreSeats = false;

    // With the setting off a new parser applies nothing; one that decided keeps its mode.
    Options::setBoolean("Import", "AutoTreatAs", false);
    EXPECT_EQ("1/2", SiteParser(TreatAsSite::kId).limitAfter("G", "", {1, 2}));
    EXPECT_EQ("1/2 (2 max)", parser.limitAfter("H", "", {1, 2}));
    // The parser's own choice overrides the setting; treatAsDefault hands it back.
    SiteParser chooser(TreatAsSite::kId);
    chooser.treatAs(true, true, true);
    EXPECT_EQ("1/2 (2 max)", chooser.limitAfter("I", "5", {1, 2}));
    chooser.treatAsDefault();
    // Once its own choice is withdrawn, the parser follows the setting, which is still off, and so
    // leaves the limit alone.
    EXPECT_EQ("1/2", chooser.limitAfter("J", "", {1, 2}));
}

TEST_F(HandHistoryParserTest, EachNewFileIsPassedToTheSite)
{
    TreatAsSite& site = TreatAsSite::get();
    // The site lives on between tests, so paths from earlier ones are removed first. The second
    // parser's id belongs to no site, and its file must not appear in the list.
    site.files.clear();
    SiteParser(TreatAsSite::kId).initFile("/hands/one.txt");
    SiteParser(9901).initFile("/hands/two.txt");
    EXPECT_EQ((std::vector<wxString>{"/hands/one.txt"}), site.files);
}
}

namespace
{
// Events are compared as text, so different values must not look alike: quotes, backslashes and
// control characters are escaped, and amounts, flags and times each have one fixed form.
TEST(ParseEventRecorderTest, TextFormsAreExactAndUnambiguous)
{
    EXPECT_EQ("'O\\'Brien \\\\ a\\tb\\r\\n\\x01'", ParseEventRecorder::formatText("O'Brien \\ a\tb\r\n\x01").utf8_string());
    EXPECT_EQ("''", ParseEventRecorder::formatText("").utf8_string());
    // The literal is split before the 5 because a hex escape takes in every hex digit that
    // follows, and "\xAC5" would be read as one number.
    EXPECT_EQ("'\xE2\x82\xAC" "5'", ParseEventRecorder::formatText(wxString::FromUTF8("\xE2\x82\xAC" "5")).utf8_string());

    struct Amount
    {
        double value;
        const char* text;
    };
    // Rounding noise such as 1e-10 disappears, negative zero loses its sign, and large values are
    // written without an exponent. An amount as small as 1e-7 becomes "0", while 0.125 keeps its
    // three decimals.
    const Amount amounts[] = {{0, "0"},         {-0.0, "0"},          {1.5 + 1e-10, "1.5"}, {12345.67 + 1e-10, "12345.67"},
                              {-2.25, "-2.25"}, {1e9, "1000000000"}, {0.125, "0.125"},    {1e-7, "0"}};
    for (const Amount& a : amounts)
        EXPECT_EQ(a.text, ParseEventRecorder::formatAmount(a.value).utf8_string()) << a.value;

    EXPECT_EQ("0", ParseEventRecorder::formatFlags(0).utf8_string());
    // All bits set is written as -1, while other nonzero flags are written in hex, including those
    // above 32 bits.
    EXPECT_EQ("-1", ParseEventRecorder::formatFlags(~0ULL).utf8_string());
    EXPECT_EQ("0x40000000000", ParseEventRecorder::formatFlags(0x40000000000ULL).utf8_string());

    EXPECT_EQ("invalid", ParseEventRecorder::formatTime(wxDateTime()).utf8_string());
    // Milliseconds are written here because they are not zero; the hand times in the other tests
    // end at the seconds.
    wxDateTime when(5, wxDateTime::Mar, 2024, 18, 30, 5, 250);
    EXPECT_EQ("2024-03-05 18:30:05.250", ParseEventRecorder::formatTime(when).utf8_string());
    EXPECT_EQ("[]", ParseEventRecorder::formatCards(Array<wxString>()).utf8_string());
}

TEST(ParseEventRecorderTest, SkippedEventsAndEventsByName)
{
    ToyParser parser;
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    parser.onLine("ignored");
    parser.onSeatButton(3);
    // The value 11 lies outside the known actions and is printed with its number, so such an event
    // can still be told apart.
    parser.onPreflopAction("Ann", static_cast<HandHistory::e_action>(11), 1, true, 0x2);
    parser.onSeatButton(4);
    EXPECT_EQ("onSeatButton(3)\nonPreflopAction('Ann', unknown(11), 1, true, 0x2)\nonSeatButton(4)",
              recorder.text().utf8_string());
    // Picks events by name from the recorded list and keeps their order.
    EXPECT_EQ((std::vector<wxString>{"onSeatButton(3)", "onSeatButton(4)"}), recorder.eventsNamed("onSeatButton"));
    recorder.clear();
    EXPECT_TRUE(recorder.events().empty());
}
}
