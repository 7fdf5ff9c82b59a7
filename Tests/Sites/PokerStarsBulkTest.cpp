// PokerStars tournament lists: the CSV export turned into the HTML rows, the two passes,
// the numbering of entries of a tournament played more than once, seats and tables from
// the entries, and the rows that are refused.
#include <gtest/gtest.h>

#include "PokerStarsTestParser.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace
{
// Filled by collectStatus, which is passed on as a plain function and has no object to write to,
// so the texts have to live at file level. SetUp empties the list, which keeps one test's messages
// out of the next.
std::vector<wxString> g_status;

// Drops the type number and keeps the text, because the tests here compare wording and order
// alone.
void collectStatus(int, const wxString& text)
{
    g_status.push_back(text);
}

// The using declarations make inherited members public, so a test can feed one line to
// processBulkCsvFile and look at the stored rows without running a whole list through both passes.
class BulkParser : public PokerStarsTest::Parser
{
public:
    using PokerStarsHandHistory::m_auditPlayer;
    using PokerStarsHandHistory::m_bulkColumns;
    using PokerStarsHandHistory::m_pendingRows;
    using PokerStarsHandHistory::processBulkCsvFile;
};

// The name between the quotes becomes the player of every reported place, which is why the
// expected events below say 'Hero'. The untitled list in a later test shows that nothing is
// reported without this line.
const char kTitle[] = "Tournaments played by 'Hero' (Sit & Go)\n";
// Twelve columns. A data row is measured against this count: a shorter one is filled up with empty
// cells and a longer one is refused, so the rows in the tests have to be kept in step with it.
const char kColumns[] = "Date/Time,Tourney,Name,Game,Currency,Buy-In,ReBuys,Rake,Place,Entries,Prize,Bounty Awarded\n";

class PokerStarsBulkTest : public PokerStarsTest::Fixture
{
protected:
    // The base fixture is set up first and the callback is installed last, with the one it
    // replaces kept for TearDown.
    void SetUp() override
    {
        Fixture::SetUp();
        g_status.clear();
        m_previous = PokerStarsServices::setStatusMessage(&collectStatus);
    }
    // Undoes SetUp in reverse: the callback goes back before the base fixture is taken down, so
    // later tests do not write into g_status.
    void TearDown() override
    {
        PokerStarsServices::setStatusMessage(m_previous);
        Fixture::TearDown();
    }

    // The events of a CSV list made of the title, the column row and the rows.
    static std::vector<wxString> parseList(const wxString& rows, const wxString& fileName = "list.csv")
    {
        // A new parser for each call, so tournament numbers seen in one list do not count as
        // repeats in the next.
        BulkParser parser;
        const wxString text = wxString(kTitle) + kColumns + rows + "\n\n";
        // Has to come before the text is fed, since recognising the list also sets the kind of
        // file the parser works with. The blank line at the end of the text is what ends the first
        // pass and lets the stored rows be reported.
        EXPECT_TRUE(parser.supportsHistory(fileName, text));
        ParseEventRecorder recorder(parser);
        // The two line events would appear for the raw input and bury the summary events, so they
        // are left out before feeding starts.
        recorder.skip("onLine");
        recorder.skip("onPushLine");
        feedText(parser, text);
        return recorder.events();
    }

    // Keeps the order of the events, which the numbering and refusal tests depend on when they
    // compare by index.
    static std::vector<wxString> summaries(const std::vector<wxString>& events, const char* name)
    {
        return named(events, name);
    }

    // Turns a list into one text so that a failed comparison prints it whole. Each event ends with
    // a line break, so a search for an event plus "\n" cannot match one that merely starts the
    // same way.
    static std::string joined(const std::vector<wxString>& events)
    {
        std::string text;
        for (const wxString& e : events)
            text += e.utf8_string() + "\n";
        return text;
    }

    // The callback that was active before the test, handed back in TearDown.
    PokerStarsServices::StatusMessage m_previous = nullptr;
};

TEST_F(PokerStarsBulkTest, CsvRowBecomesOneSummaryOfThePlayer)
{
    // The quoted name and the quoted prize both contain commas and must stay single cells. The
    // prize "1,015.00  " loses its comma and its trailing blanks and arrives as 1015, 3:07:35 PM
    // becomes 15:07:35, and USD puts the "$" before 5.00 and 0.50.
    const std::vector<wxString> events =
        parseList("1/23/2021 3:07:35 PM,1001,\"$5 NL Hold'em, Turbo\",NL Hold'em,USD,5.00,0,0.50,1,6,\"1,015.00  \",0\n");
    // The full sequence for one row, in order. Six entries give one table of six, "Turbo" in the
    // name gives 'T', and a rebuy cell of 0 adds no rebuy event.
    const std::vector<wxString> expected = {
        "onTnySumBegin('1001', false, false, false, true, false)",
        "onTnySumWhen(2021-01-23 15:07:35, 2021-01-23 15:07:35)",
        "onTnySumTableTypeInfo(1, 6, 'T', 'S')",
        "onTnySumTourneyType(0, 'Holdem')",
        "onTnySumBuyin('$5.00', '$0.50', false)",
        "onTnySumPlayerCount(6)",
        "onTnySumPlace('Hero', 1, 1015, false, 0, false)",
        "onTnySumEnd()",
    };
    EXPECT_EQ(joined(expected), joined(events));
}

TEST_F(PokerStarsBulkTest, CsvLinesAreTurnedIntoTheRowsTheHtmlReaderReads)
{
    BulkParser parser;
    ParseEventRecorder recorder(parser, false);
    // supportsHistory is not called here, so the state it would leave is set by hand: kind 5 is
    // the CSV list, where the HTML list further down has kind 4, and rows are stored only while
    // the first pass runs.
    parser.file_kind = 5;
    parser.list_first_pass = true;
    // Four columns are enough for the test and fix the cell count for the rows below. The blanks
    // around "Tourney" must be trimmed off.
    parser.processBulkCsvFile("Date/Time, Tourney ,Name,Game");
    ASSERT_EQ(4, parser.m_bulkColumns.getCount());
    EXPECT_EQ("Tourney", parser.m_bulkColumns[1]);
    parser.processBulkCsvFile("Tournaments played by 'Hero'");
    EXPECT_EQ("Hero", parser.m_auditPlayer);

    // A quoted cell with a comma stays one cell without its quotes; a "^" is a comma; a
    // short row is padded.
    parser.processBulkCsvFile("1/23/2021 3:07:35 PM,1001,\"Big, Game^2\",NL Hold'em Freeroll abcdef");
    // Three cells for four columns: the row is kept and gets one empty cell at its end.
    parser.processBulkCsvFile("12/31/2021 3:07:35 PM,1002,A name long enough for a data row");
    // Twenty cells for four columns. There is no telling which ones are surplus, so the row is
    // refused with an error and not stored.
    parser.processBulkCsvFile("12/31/2021 3:07:35 PM,1003,A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R");
    // Two of the three rows are stored; the count is asserted first because both are then read by
    // index.
    ASSERT_EQ(2, parser.m_pendingRows.getCount());
    EXPECT_EQ("<tr id=''><td>1/23/2021 3:07:35 PM</td><td>1001</td><td>Big, Game,2</td><td>NL Hold'em Freeroll "
              "abcdef</td></tr>",
              parser.m_pendingRows[0]);
    EXPECT_EQ("<tr id=''><td>12/31/2021 3:07:35 PM</td><td>1002</td><td>A name long enough for a data row</td>"
              "<td></td></tr>",
              parser.m_pendingRows[1]);
    ASSERT_EQ(1u, recorder.eventsNamed("onError").size());
    // The error text carries the generated row, not the CSV line. The recorder puts a backslash
    // before quotes inside a text, hence the doubled escapes.
    EXPECT_TRUE(recorder.eventsNamed("onError")[0].StartsWith("onError('htm file row mismatch:<tr id=\\'\\'><td>12/31/2021"));
    // Fewer than 51 characters: never a row, even with a date in front.
    parser.processBulkCsvFile("1/23/2021 3:07:35 PM,1004,short");
    // The line has 31 characters. The count stays at two, so it was neither stored nor padded to
    // four cells.
    EXPECT_EQ(2, parser.m_pendingRows.getCount());
}

TEST_F(PokerStarsBulkTest, RepeatedTournamentIsNumberedPerEntry)
{
    // Only the tournament number varies. Eighteen entries make two tables of nine, which the type
    // events below expect.
    const char row[] = "1/23/2021 3:07:35 PM,%s,$1 NL Hold'em,NL Hold'em,USD,1.00,0,0.10,5,18,0,0\n";
    wxString rows;
    // Another tournament stands between the first and second 2001, so the numbering cannot rely on
    // repeats being neighbours.
    for (const char* number : {"2001", "3001", "2001", "2001"})
        rows += wxString::Format(row, number);
    const std::vector<wxString> events = parseList(rows);
    const std::vector<wxString> begins = summaries(events, "onTnySumBegin");
    // The first 2001 already carries "-E1", although its repeats come later in the list. That
    // works only because all rows are collected before the first is reported; 3001 occurs once and
    // keeps its plain number.
    const std::vector<wxString> expected = {
        "onTnySumBegin('2001-E1', false, false, false, true, false)",
        "onTnySumBegin('3001', false, false, false, true, false)",
        "onTnySumBegin('2001-E2', false, false, false, true, false)",
        "onTnySumBegin('2001-E3', false, false, false, true, false)",
    };
    EXPECT_EQ(joined(expected), joined(begins));
    const std::vector<wxString> types = summaries(events, "onTnySumTableTypeInfo");
    ASSERT_EQ(4u, types.size());
    // Entries of a repeated tournament also get the flag "m" after "S", the first one included,
    // while 3001 has "S" alone.
    EXPECT_EQ("onTnySumTableTypeInfo(2, 9, 'N', 'Sm')", types[0]);
    EXPECT_EQ("onTnySumTableTypeInfo(2, 9, 'N', 'S')", types[1]);
    EXPECT_EQ("onTnySumTableTypeInfo(2, 9, 'N', 'Sm')", types[3]);
}

TEST_F(PokerStarsBulkTest, SeatsTablesSpeedAndFlagsFromEntriesAndNames)
{
    // The whole event text is compared, so each case fixes the number of tables, the seats, the
    // speed letter and the flags together.
    struct Case
    {
        const char* name;
        int entries;
        const char* tableType;
    } cases[] = {
        {"$1 NL Hold'em 2-Max", 6, "onTnySumTableTypeInfo(1, 6, 'N', 'S')"},
        {"$1 NL Hold'em 6-Max", 18, "onTnySumTableTypeInfo(3, 6, 'N', 'S')"},
        {"$1 NL Hold'em", 11, "onTnySumTableTypeInfo(0, 9, 'N', 'S')"},
        {"$1 NL Hold'em 2-Max", 4, "onTnySumTableTypeInfo(2, 2, 'N', 'S')"},
        {"$1 NL Hold'em Hyper Turbo KO", 9, "onTnySumTableTypeInfo(1, 9, 'H', 'SB')"},
        {"$1 Fifty50 +R", 10, "onTnySumTableTypeInfo(0, 9, 'N', 'SFR')"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The number 4001 is used in each case without becoming a repeat, because parseList starts
        // with a new parser; otherwise an "m" would turn up in the flags. Tables come from entries
        // divided by seats: 18 entries at six seats are 3 tables, while 11 entries do not fill
        // tables of nine and give 0. Six entries in a "2-Max" are expected as one table of six,
        // but four as two tables of two.
        const std::vector<wxString> events = parseList(wxString::Format(
            "1/23/2021 3:07:35 PM,4001,%s,NL Hold'em,USD,1.00,0,0.10,5,%d,0,0\n", c.name, c.entries));
        const std::vector<wxString> types = summaries(events, "onTnySumTableTypeInfo");
        ASSERT_EQ(1u, types.size());
        EXPECT_EQ(c.tableType, types[0]);
    }
    // "Turbo" anywhere in the row, here the game cell, sets the speed.
    const std::vector<wxString> events =
        parseList("1/23/2021 3:07:35 PM,4002,$1 Regular,NL Hold'em Turbo,USD,1.00,0,0.10,5,9,0,0\n");
    EXPECT_EQ("onTnySumTableTypeInfo(1, 9, 'T', 'S')", summaries(events, "onTnySumTableTypeInfo")[0]);
}

TEST_F(PokerStarsBulkTest, FreerollsPrizesBountiesAndRebuys)
{
    // The cells start after the tournament number: name, game, currency, buy-in, rebuys, rake,
    // place, entries, prize and bounty.
    struct Case
    {
        const char* cells;
        // Events that must be present somewhere in the result, not the complete list.
        std::vector<const char*> events;
    } cases[] = {
        // Freeroll: buy-in "0", an empty currency becomes dollars; its rebuy cell counts one.
        {"Freeroll,NL Hold'em,,Freeroll,2.00,0.00,3,100,5.00  ,0.001",
         {"onTnySumBuyin('$0', '$0.00', false)", "onTnySumPlace('Hero', 3, 5, false, 0, false)", "onTnySumRebuy(0)",
          "onTnySumRebuys('Hero', 1, 0, 0, false)"}},
        {"1000 FPP,NL Hold'em,USD,100 FPP,0,0,7,50,0,0", {"onTnySumBuyin('$0', '$0', false)"}},
        // Rebuys by price, a bounty awarded on top of the prize.
        {"$2 KO,NL Hold'em,USD,2.00,6.00,0.20,1,9,10.00,4.00",
         {"onTnySumPlace('Hero', 1, 14, false, 0, false)", "onTnySumRebuy(2)", "onTnySumRebuys('Hero', 3, 6, 0, false)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cells);
        const std::vector<wxString> events =
            parseList(wxString("1/23/2021 3:07:35 PM,5001,") + c.cells + "\n");
        const std::string text = joined(events);
        // The freeroll row has an empty currency and must still pass without an error, unlike the
        // paid tournament 6002 in the next test.
        EXPECT_TRUE(named(events, "onError").empty()) << text;
        // In the last case 6.00 of rebuys at a buy-in of 2.00 makes 3 rebuys, and the prize of
        // 10.00 plus the bounty of 4.00 gives 14.
        for (const char* e : c.events)
            EXPECT_NE(std::string::npos, text.find(std::string(e) + "\n")) << e << "\n" << text;
    }
}

TEST_F(PokerStarsBulkTest, RefusedRowsKeepTheRestOfTheList)
{
    // A missing currency is an error, and the listener answers it with a reset: the rows
    // stored before and after it are still reported, each with its own number.
    const std::vector<wxString> events =
        parseList("1/23/2021 3:07:35 PM,6001,$1 NL Hold'em,NL Hold'em,USD,1.00,0,0.10,5,9,0,0\n"
                  "1/23/2021 3:07:35 PM,6002,$1 NL Hold'em,NL Hold'em,,1.00,0,0.10,5,9,0,0\n"
                  "1/23/2021 3:07:35 PM,6003,$1 NL Badugi,Badugi,USD,1.00,0,0.10,5,9,0,0\n"
                  "1/23/2021 3:07:35 PM,6004,$1 NL Hold'em,NL Hold'em,USD,1.00,0,0.10,5,9,0,0,1,2,3\n");
    const std::vector<wxString> begins = summaries(events, "onTnySumBegin");
    // Row 6004 has fifteen cells for twelve columns and is dropped. Row 6002 is still reported
    // despite its currency error, so an error does not by itself mean a lost row.
    ASSERT_EQ(3u, begins.size()) << joined(events);
    EXPECT_EQ("onTnySumBegin('6001', false, false, false, true, false)", begins[0]);
    EXPECT_EQ("onTnySumBegin('6002', false, false, false, true, false)", begins[1]);
    EXPECT_EQ("onTnySumBegin('6003', false, false, false, true, false)", begins[2]);
    // The currency error is reported in both passes; the mismatch once.
    const std::vector<wxString> errors = named(events, "onError");
    // The order shows the passes: the currency of 6002 and the mismatch of 6004 while the rows are
    // stored, then the currency again while they are reported. A refused row is not stored and so
    // cannot fail a second time.
    ASSERT_EQ(3u, errors.size()) << joined(events);
    EXPECT_TRUE(errors[0].StartsWith("onError('Currency Error:<tr id=\\'\\'><td>1/23/2021 3:07:35 PM</td><td>6002"))
        << errors[0];
    EXPECT_TRUE(errors[1].StartsWith("onError('htm file row mismatch:"));
    EXPECT_TRUE(errors[2].StartsWith("onError('Currency Error:"));
    const std::vector<wxString> warnings = named(events, "onWarning");
    // One warning although the row goes through both passes. The unsupported game does not stop
    // the row; it is reported as 'Omaha Hi', which the last check looks for.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("onWarning('Unsupported Game Type:Badugi', false)", warnings[0]);
    EXPECT_TRUE(joined(events).find("onTnySumTourneyType(0, 'Omaha Hi')") != std::string::npos);
}

TEST_F(PokerStarsBulkTest, PassesStatusAndLinesWithoutRows)
{
    wxString rows;
    // Every row has its own number, 7000 to 7249, so none gets an entry suffix.
    for (int i = 0; i < 250; ++i)
        rows += wxString::Format("1/23/2021 3:07:35 PM,%d,$1 NL Hold'em,NL Hold'em,USD,1.00,0,0.10,5,9,0,0\n", 7000 + i);
    // An empty line between the title and the columns does not start the second pass.
    BulkParser parser;
    const wxString text = wxString(kTitle) + "\n" + kColumns + rows + "\n";
    ASSERT_TRUE(parser.supportsHistory("list.csv", text));
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    recorder.skip("onPushLine");
    feedText(parser, text);
    const std::vector<wxString> begins = recorder.eventsNamed("onTnySumBegin");
    ASSERT_EQ(250u, begins.size());
    EXPECT_EQ("onTnySumBegin('7000', false, false, false, true, false)", begins.front());
    EXPECT_EQ("onTnySumBegin('7249', false, false, false, true, false)", begins.back());
    // A status text comes after each full hundred rows. The last fifty give none, and the second
    // pass adds none of its own.
    const std::vector<wxString> expected = {"Lines Processed:100...", "Lines Processed:200..."};
    EXPECT_EQ(joined(expected), joined(g_status));

    // Without a title nothing is read.
    BulkParser untitled;
    // This recorder leaves out no events, so the empty list proves that not even a line event was
    // sent.
    ParseEventRecorder quiet(untitled);
    untitled.file_kind = 5;
    untitled.list_first_pass = true;
    feedText(untitled, wxString(kColumns) + rows + "\n\n");
    EXPECT_TRUE(quiet.events().empty());
}

TEST_F(PokerStarsBulkTest, HtmlListIsReadRowByRow)
{
    // The cells carry quoted, unquoted and missing attributes, and one heading has a line break
    // tag inside; none of that may reach the values. This list has ten columns, with neither a
    // name nor a bounty.
    const wxString text = "<title>TOURNEYS: &lt;Hero&gt;</title><h2>All Regular Tournaments played by '<b>Hero':</h2>\n"
                          "<tr>\n<th>Date/Time</th>\n<th>Tourney</th>\n<th>Game</th>\n<th>Currency</th>\n"
                          "<th>Buy-In</th>\n<th>ReBuys<br>AddOns</th>\n<th>Rake</th>\n<th>Place</th>\n"
                          "<th>Entries</th>\n<th>Prize</th>\n</tr>\n"
                          "<tr id=\"row_1\"><td align=\"right\">1/7/2008 3:07:35 AM</td><td>72971361</td>"
                          "<td>NL Hold'em</td><td align=center>USD</td><td style=x>10.00</td><td>0.00</td>"
                          "<td>1.00</td><td>2</td><td>9</td><td>27.00</td></tr>"
                          // The lobby may glue the next row onto the same line.
                          "<tr id=\"row_2\"><td>1/8/2008 3:07:35 AM</td><td>72971362</td><td>NL Hold'em</td>"
                          "<td>USD</td><td>5.00</td><td>0.00</td><td>0.50</td><td>4</td><td>9</td><td>0.00</td></tr>\n"
                          "\n\n";
    BulkParser parser;
    ASSERT_TRUE(parser.supportsHistory("list.htm", text));
    EXPECT_EQ(4, parser.file_kind);
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    recorder.skip("onPushLine");
    feedText(parser, text);
    EXPECT_EQ("Hero", parser.m_auditPlayer);
    // Two complete groups in row order, though both rows stand on one line. The title does not say
    // "Sit & Go" as the CSV title does, and the flags are empty here instead of "S".
    const std::vector<wxString> expected = {
        "onTnySumBegin('72971361', false, false, false, true, false)",
        "onTnySumWhen(2008-01-07 03:07:35, 2008-01-07 03:07:35)",
        "onTnySumTableTypeInfo(1, 9, 'N', '')",
        "onTnySumTourneyType(0, 'Holdem')",
        "onTnySumBuyin('$10.00', '$1.00', false)",
        "onTnySumPlayerCount(9)",
        "onTnySumPlace('Hero', 2, 27, false, 0, false)",
        "onTnySumEnd()",
        "onTnySumBegin('72971362', false, false, false, true, false)",
        "onTnySumWhen(2008-01-08 03:07:35, 2008-01-08 03:07:35)",
        "onTnySumTableTypeInfo(1, 9, 'N', '')",
        "onTnySumTourneyType(0, 'Holdem')",
        "onTnySumBuyin('$5.00', '$0.50', false)",
        "onTnySumPlayerCount(9)",
        "onTnySumPlace('Hero', 4, 0, false, 0, false)",
        "onTnySumEnd()",
    };
    EXPECT_EQ(joined(expected), joined(recorder.events()));
}
}
