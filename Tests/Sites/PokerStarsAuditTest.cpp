// PokerStars audit files: the rows of an account statement as tournament summaries of its
// player, the pending registrations, rebuys, add-ons and knockout bounties reported by the
// empty lines at the end of the input, Italian decimals and day-first dates.
#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "PokerStarsTestParser.h"
#include "Sites/PokerStars/PokerStarsServices.h"

using PokerStarsTest::u8;

namespace
{
// Replaces the tournament type lookup for the length of a test, which fixes the first argument of
// the expected onTnySumTourneyType events: "No Limit" gives 1, "Pot Limit" gives 2, and another
// description gives 0.
int tourneyTypeIds(const wxString& description)
{
    return description == "No Limit" ? 1 : description == "Pot Limit" ? 2 : 0;
}

// Lifts protected members of the parser into public view, so that a test can call one audit step
// on its own or look at what is still pending after a run.
class AuditParser : public PokerStarsTest::Parser
{
public:
    using PokerStarsHandHistory::auditFind;
    using PokerStarsHandHistory::auditGetDate;
    using PokerStarsHandHistory::auditGetMoney;
    using PokerStarsHandHistory::auditGetTNumDesc;
    using PokerStarsHandHistory::m_auditAmountColumn;
    using PokerStarsHandHistory::m_auditBounties;
    using PokerStarsHandHistory::m_auditPlayer;
    using PokerStarsHandHistory::m_auditRebuys;
    using PokerStarsHandHistory::m_auditTMoneyColumn;
    using PokerStarsHandHistory::m_auditWMoneyColumn;
    using PokerStarsHandHistory::m_pendingRows;
    using PokerStarsHandHistory::processAuditFile;
};

// The quoted name in the title row becomes m_auditPlayer and appears as the player in the expected
// summaries.
const char kTitle[] = "Playing History Audit 'Hero' from 2016/03/01 to 2016/03/31\n";
// The rows passed to runAudit must follow this column order. An amount with a thousands comma has
// to be quoted there, or it would spill into the T Money field.
const char kColumns[] = "Date/Time,Action,Tournament,Game,Currency,Amount,T Money,W Money,Balance\n";

// Feeds the rows as a file of their own, then lets the end-of-input drain run with a cap
// on the empty lines it may queue.
std::vector<wxString> runAudit(AuditParser& parser, const wxString& rows, bool& drained)
{
    // The recorder is attached before the first call on the parser, because a finish row reports
    // its summary as soon as it is read.
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    const wxString text = wxString(kTitle) + kColumns + rows;
    EXPECT_TRUE(parser.supportsHistory("audit.csv", text));
    wxStringArray lines = wxTokenize(text, "\n", false);
    for (const wxString& line : lines)
        parser.nextLine(line);
    // This first empty line after the rows starts the drain. While something is still pending, the
    // parser queues further empty lines for itself.
    parser.nextLine(wxString());
    int guard = 0;
    // Plays the part of the reader: takes back what the parser queued and feeds it in again, with
    // a bare newline turned into an empty line. The guard turns a drain without end into a failed
    // check on drained instead of a test that hangs.
    while (parser.hasLine() && guard < 1000)
    {
        const wxString line = parser.popLine();
        parser.nextLine(line == "\n" ? wxString() : line);
        ++guard;
    }
    drained = !parser.hasLine();
    return recorder.events();
}

// Installs the tournament type lookup around each test. The setter belongs to the parser class and
// not to one parser object, so the former lookup has to be put back for tests that run later.
class PokerStarsAuditTest : public PokerStarsTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_previous = PokerStarsHandHistory::setTourneyTypeLookup(&tourneyTypeIds);
    }
    void TearDown() override
    {
        PokerStarsHandHistory::setTourneyTypeLookup(m_previous);
        Fixture::TearDown();
    }

    // Writes one event per line, each closed by a newline. A search for several lines in this text
    // therefore also proves that the events follow each other directly and in that order.
    static std::string joined(const std::vector<wxString>& events)
    {
        std::string text;
        for (const wxString& e : events)
            text += e.utf8_string() + "\n";
        return text;
    }

    PokerStarsHandHistory::TourneyTypeLookup m_previous = nullptr;
};

// Both rows carry number 222. The finish row is enough for a complete summary, and it must take
// the pending registration away, or the drain would report the same tournament a second time.
TEST_F(PokerStarsAuditTest, FinishRowIsReportedAtOnceAndItsRegistrationGoes)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events =
        runAudit(parser,
                 "2016/03/15 10:00 AM,Tourn Register,222 Knockout - 45 players Buy-In: 10.00/1.00 , NL Hold'em "
                 ",USD,-11.00,0,0,89.00\n"
                 "2016/03/15 1:00 PM,Tourn Finished,222 Knockout - 45 players Buy-In: 10.00/1.00 , NL Hold'em "
                 ",USD,\"1,234.50\",0,0,1323.50\n",
                 drained);
    EXPECT_TRUE(drained);
    EXPECT_EQ("Hero", parser.m_auditPlayer);
    // 1:00 PM ET on 15 March 2016, two days into daylight saving, is 17:00 UTC.
    const std::vector<wxString> expected = {
        "onTnySumBegin('222', false, false, true, true, true)",
        "onTnySumTourneyType(1, 'Holdem')",
        "onTnySumBuyin('$10.00', '$1.00', false)",
        "onTnySumWhen(2016-03-15 17:00:00, 2016-03-15 17:00:00)",
        "onTnySumPlace('Hero', 0, 1234.5, false, 0, true)",
        "onTnySumPlayerCount(45)",
        "onTnySumPrizePool(450)",
        "onTnySumTableTypeInfo(5, 9, 'N', 'B')",
        "onTnySumEnd()",
    };
    // The whole sequence is compared, so an extra event from the drain would fail here too. The
    // time is that of the finish row, not the 10:00 AM registration. The prize pool is 45 players
    // times the 10.00 buy-in without its fee, 450, and the 5 in the table information is 45 / 9.
    // The quoted "1,234.50" arrives as one amount, 1234.5.
    EXPECT_EQ(joined(expected), joined(events));
    EXPECT_EQ(0, parser.m_pendingRows.getCount());
}

// The unregistration finds its registration by the tournament number, 111, and removes it before
// the drain can see it. Tournament 333 uses the longer action text, which must be taken as a
// registration as well.
TEST_F(PokerStarsAuditTest, RegistrationCancelledByUnregistrationIsNeverReported)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events =
        runAudit(parser,
                 "2016/03/15 10:00 AM,Tourn Register,111 Sunday Turbo Buy-In: 10.00/1.00 , NL Hold'em ,USD,-11.00,0,0,89\n"
                 "2016/03/15 10:05 AM,Tourn Unregister,111 Sunday Turbo Buy-In: 10.00/1.00 , NL Hold'em ,USD,11.00,0,0,100\n"
                 "2016/03/15 11:00 AM,Tournament Registration,333 Sunday Turbo Buy-In: 5.00/0.50 , PL Omaha ,USD,-5.5,0,0,94\n",
                 drained);
    EXPECT_TRUE(drained);
    // Only the long-form registration is left for the drain, with its own number.
    std::vector<wxString> begins;
    for (const wxString& e : events)
        if (e.StartsWith("onTnySumBegin("))
            begins.push_back(e);
    // Has to stop the test on failure, since begins[0] and the fixed positions in events below
    // need a summary to be there.
    ASSERT_EQ(1u, begins.size());
    EXPECT_EQ("onTnySumBegin('333', false, false, true, true, true)", begins[0]);
    // The event straight after the begin: "PL Omaha" is looked up as Pot Limit, hence type 2, and
    // its game is reported as 'Omaha Hi'.
    EXPECT_EQ(joined({"onTnySumTourneyType(2, 'Omaha Hi')"}),
              joined(std::vector<wxString>(events.begin() + 1, events.begin() + 2)));
    // The title names no number of players, so the first value is 0, and "Turbo" in the title
    // gives the 'T'.
    EXPECT_EQ("onTnySumTableTypeInfo(0, 9, 'T', '')", events[events.size() - 2]);
    EXPECT_EQ("onTnySumEnd()", events.back());
}

// Rebuys and add-ons are money paid, so the rows hold negative amounts while the events report
// them as positive sums. They are kept apart by action: the 10.00 add-on does not enter the rebuy
// total.
TEST_F(PokerStarsAuditTest, RebuysAndAddonsAreCountedAndReportedAtTheEnd)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events =
        runAudit(parser,
                 "2016/03/16 10:00 AM,Tourn Register,444 Rebuy Night Buy-In: 10.00/1.00 , NL Hold'em ,USD,-11.00,0,0,89\n"
                 "2016/03/16 10:30 AM,Tourn Rebuy,444 Rebuy Night Buy-In: 10.00/1.00 , NL Hold'em ,USD,-30.00,0,0,59\n"
                 "2016/03/16 10:40 AM,Tourn Rebuy,444 Rebuy Night Buy-In: 10.00/1.00 , NL Hold'em ,USD,-10.00,0,0,49\n"
                 "2016/03/16 11:00 AM,Tourn Addon,444 Rebuy Night Buy-In: 10.00/1.00 , NL Hold'em ,USD,-10.00,0,0,39\n",
                 drained);
    EXPECT_TRUE(drained);
    const std::string text = joined(events);
    // The registration first (flagged as a rebuy tournament), then the rebuy summary with
    // its add-ons: three rebuys for 30 and one for 10 make four for 40.
    EXPECT_NE(std::string::npos, text.find("onTnySumTableTypeInfo(0, 9, 'N', 'R')\nonTnySumEnd()\n"));
    // The add-on has no summary of its own but shares the one of the rebuys, directly before the
    // end event.
    EXPECT_NE(std::string::npos, text.find("onTnySumRebuys('Hero', 4, 40, 0, false)\n"
                                           "onTnySumAddons('Hero', 1, 10, 0)\n"
                                           "onTnySumEnd()\n"))
        << text;
    // A rebuy row gives no start time: one onTnySumWhen, the registration's.
    int whens = 0;
    int ends = 0;
    for (const wxString& e : events)
    {
        whens += e.StartsWith("onTnySumWhen(") ? 1 : 0;
        ends += e == "onTnySumEnd()" ? 1 : 0;
    }
    EXPECT_EQ(1, whens);
    // One end closes the registration's summary and one closes the rebuy summary. A third would
    // mean that a row was reported separately.
    EXPECT_EQ(2, ends);
}

// The unit is the smallest bounty of the tournament, which can be known only when the bounty rows
// have been read. Here it is 2.50, so the amounts 2.50, 5.00 and 2.50 count as 1, 2 and 1.
TEST_F(PokerStarsAuditTest, BountiesAreCountedInUnitsOfTheSmallest)
{
    AuditParser parser;
    bool drained = false;
    const char reg[] = "2016/03/15 11:00 AM,Tourn Register,222 Knockout - 45 players Buy-In: 10.00/1.00 , NL Hold'em "
                       ",USD,-11.00,0,0,89.00\n";
    // In a bounty row the number stands alone in the tournament field and the title with the
    // buy-in moves to the game field, so the currency and amount stay in their usual columns.
    const wxString rows = wxString(reg) +
                          "2016/03/15 12:00 PM,Knockout Bounty,222,Knockout Buy-In: 10.00/1.00 ,USD,2.50,0,0,91.50\n"
                          "2016/03/15 12:30 PM,Knockout Bounty,222,Knockout Buy-In: 10.00/1.00 ,USD,5.00,0,0,96.50\n"
                          "2016/03/15 12:40 PM,Knockout Bounty,222,Knockout Buy-In: 10.00/1.00 ,USD,2.50,0,0,99.00\n"
                          "2016/03/15 1:00 PM,Tourn Finished,222 Knockout - 45 players Buy-In: 10.00/1.00 , NL Hold'em "
                          ",USD,30.00,0,0,129.00\n";
    const std::vector<wxString> events = runAudit(parser, rows, drained);
    EXPECT_TRUE(drained);
    const std::string text = joined(events);
    // The buy-in without the bounty unit, then the counts 1, 2, 1 (reported last first)
    // with the recorded finish.
    EXPECT_NE(std::string::npos, text.find("onTnySumBegin('222', false, false, true, true, true)\n"
                                           "onTnySumBuyin('$7.50', '1.00', false)\n"
                                           "onTnySumBounty(2.5)\n"
                                           "onTnySumEnd()\n"
                                           "onTnySumBegin('222', false, false, true, true, true)\n"
                                           "onTnySumPlace('Hero', 0, 30, false, 0, true)\n"
                                           "onTnySumBounties('Hero', 1, false)\n"
                                           "onTnySumBounties('Hero', 2, false)\n"
                                           "onTnySumBounties('Hero', 1, false)\n"
                                           "onTnySumEnd()\n"))
        << text;
    // Bounties left in this list would keep the drain asking for more empty lines.
    EXPECT_EQ(0, parser.m_auditBounties.getCount());
}

// With amounts of 0 the smallest bounty is 0 and cannot serve as a divisor. Each row must still
// count as one knockout and leave the list, so that the drain comes to an end.
TEST_F(PokerStarsAuditTest, BountiesWorthNothingCountOneEachAndTheDrainEnds)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events =
        runAudit(parser,
                 "2016/03/15 12:00 PM,Knockout Bounty,555,Knockout,USD,0,0,0,91.50\n"
                 "2016/03/15 12:30 PM,Knockout Bounty,555,Knockout,USD,0.00,0,0,96.50\n",
                 drained);
    EXPECT_TRUE(drained);
    int ones = 0;
    for (const wxString& e : events)
        ones += e == "onTnySumBounties('Hero', 1, false)" ? 1 : 0;
    EXPECT_EQ(2, ones) << joined(events);
}

// The first row has the number 0 and the second has none. Neither can be reported as a tournament,
// yet both must leave the pending rows: a row that stayed would have the drain queue empty lines
// until the guard of runAudit stops it.
TEST_F(PokerStarsAuditTest, RegistrationWithoutNumberIsDroppedByTheDrain)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events = runAudit(
        parser,
        "2016/03/15 10:00 AM,Tourn Register,0 Broken Buy-In: 1.00/0.10 , NL Hold'em ,USD,-1.10,0,0,1\n"
        "2016/03/15 10:00 AM,Tourn Register,Nameless Buy-In: 1.00/0.10 , NL Hold'em ,USD,-1.10,0,0,1\n"
        "2016/03/15 10:01 AM,Tourn Register,777 Turbo Buy-In: 1.00/0.10 , NL Hold'em ,USD,-1.10,0,0,0\n",
        drained);
    EXPECT_TRUE(drained) << "the drain kept queueing empty lines";
    EXPECT_EQ(0, parser.m_pendingRows.getCount());
    std::vector<wxString> begins;
    for (const wxString& e : events)
        if (e.StartsWith("onTnySumBegin("))
            begins.push_back(e);
    // The valid registration stands last, so this also shows that the dropped rows do not end the
    // drain before 777 is reached.
    ASSERT_EQ(1u, begins.size());
    EXPECT_EQ("onTnySumBegin('777', false, false, true, true, true)", begins[0]);
}

TEST_F(PokerStarsAuditTest, ColumnsSkipEmptyTitlesAndMoneyReadsQuotedAmounts)
{
    // One column row and one data row each. Kind 1 is read with English number signs, kind 2 with
    // Italian ones, where the point groups thousands and the comma starts the decimals.
    struct Case
    {
        int fileKind;
        const char* columns;
        const char* row;
        // The sum of the amount, the T Money and the W Money. In the first case that is 1234.50 +
        // 1 + 2 = 1237.5, and in the third 12.5 + 3 = 15.5.
        double money;
    } cases[] = {
        // Amount, an empty title, T Money, W Money: positions 4, 5, 6.
        {1, "Date/Time,Action,Tournament,Game,Amount,,T Money,W Money", "d,k,t,g,\"1,234.50\",1,2", 1237.5},
        {2, "Data/Ora,Azione,Torneo,Gioco,Importo,,T Money,W Money", "d,k,t,g,\"1.234,50\",0,0", 1234.5},
        // Without a tournament-money column the W money still counts.
        {1, "Date/Time,Action,Tournament,Game,Amount,W Money", "d,k,t,g,12.5,3", 15.5},
        {1, "Date/Time,Action,Tournament,Game,Amount", "d,k,t,g,2.996", 2.9961},
        {1, "Date/Time,Action,Tournament,Game,Amount", "d,k,t,g,12.5", 12.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        AuditParser parser;
        // The kind is set by hand because supportsHistory is not called here, and it must be known
        // before the column titles are read.
        parser.file_kind = c.fileKind;
        parser.processAuditFile(c.columns);
        // The tolerance is narrow enough to tell 2.9961 from the 2.996 written in the row, while
        // 12.5 has to come back unchanged.
        EXPECT_NEAR(c.money, parser.auditGetMoney(c.row), 1e-6);
    }
    AuditParser parser;
    parser.file_kind = 1;
    parser.processAuditFile("Date/Time,Action,Tournament,Game,Amount,,T Money,W Money");
    // The empty title between Amount and T Money takes up no position. T Money is the seventh
    // title in the text but gets 5, and W Money gets 6, which fits data rows that have no field
    // for the empty title.
    EXPECT_EQ(4, parser.m_auditAmountColumn);
    EXPECT_EQ(5, parser.m_auditTMoneyColumn);
    EXPECT_EQ(6, parser.m_auditWMoneyColumn);

    // Money before the column row is an error and counts 0.
    AuditParser early;
    ParseEventRecorder recorder(early);
    early.file_kind = 1;
    // This parser has seen no column row, so it does not know where the amount is. It must not
    // guess a position from the data.
    EXPECT_EQ(0.0, early.auditGetMoney("d,k,t,g,12.5"));
    ASSERT_EQ(1u, recorder.eventsNamed("onError").size());
    EXPECT_EQ("onError('Audit file error. Amount not found.')", recorder.eventsNamed("onError")[0]);
}

// auditGetDate takes a whole row and reads the first field. The day is 15 throughout, which cannot
// be a month, so a date read in the wrong order cannot pass by chance.
TEST_F(PokerStarsAuditTest, DatesAreEasternAndMayBeDayFirst)
{
    AuditParser parser;
    parser.file_kind = 1;
    // Winter: 10:00 ET is 15:00 UTC.
    EXPECT_EQ("2016-02-15 15:00:00", ParseEventRecorder::formatTime(parser.auditGetDate("02/15/2016 10:00,x")));
    // From here on the first number is the day. The same moment written the other way round must
    // give the same UTC time.
    parser.audit_day_first = true;
    EXPECT_EQ("2016-02-15 15:00:00", ParseEventRecorder::formatTime(parser.auditGetDate("15/02/2016 10:00,x")));
    // Summer: daylight saving moves it back an hour; " ET" is not added twice.
    EXPECT_EQ("2016-07-15 14:00:00", ParseEventRecorder::formatTime(parser.auditGetDate("15/07/2016 10:00 ET,x")));
}

// Runs an Italian file from recognition to the finished summary. The unquoted buy-in at the end of
// the rows, "10,00/1,00", is cut into three fields by its own decimal commas, and the parser still
// has to read 10.00 and 1.00 from it.
TEST_F(PokerStarsAuditTest, ItalianFileReadsItsWordsDecimalCommasAndDayFirstDates)
{
    AuditParser parser;
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    // The fifth field, a date written day first, tells the file's date order.
    const wxString text = u8("Audit storia di gioco per 'Eroe' da 2016/03/01\n"
                             "Data/Ora,Azione,Torneo,Gioco,Inizio,Valuta,Importo,T Money,W Money,Saldo\n"
                             "15/03/2016 10:00,Registrazione Torneo,888 Turbo, NL Hold'em ,15/03/2016 10:00,EUR,"
                             "\"-11,00\",0,0,89,Buy-In: 10,00/1,00 ,\n"
                             "15/03/2016 13:00,Torneo Vinto,888 Turbo, NL Hold'em ,15/03/2016 10:00,EUR,"
                             "\"1.234,50\",0,0,1323,Buy-In: 10,00/1,00 ,\n"
                             "\n\n");
    // This call comes before the lines are fed because it settles the kind of file, which decides
    // the words and decimal signs expected later.
    ASSERT_TRUE(parser.supportsHistory("audit.csv", text));
    EXPECT_EQ(2, parser.file_kind);
    // The text ends with empty lines of its own, so no separate drain loop is needed here.
    feedText(parser, text);
    EXPECT_EQ("Eroe", parser.m_auditPlayer);
    EXPECT_TRUE(parser.audit_day_first);
    const char* const expected[] = {
        "onTnySumBegin('888', false, false, true, true, true)",
        "onTnySumTourneyType(1, 'Holdem')",
        "onTnySumBuyin('€10.00', '€1.00', false)",
        // 13:00 ET on 15 March 2016, in daylight saving: 17:00 UTC.
        "onTnySumWhen(2016-03-15 17:00:00, 2016-03-15 17:00:00)",
        "onTnySumPlace('Eroe', 0, 1234.5, false, 0, true)",
        "onTnySumPlayerCount(9)",
        "onTnySumPrizePool(90)",
        "onTnySumTableTypeInfo(0, 9, 'T', '')",
        "onTnySumEnd()",
    };
    // The expected texts contain the euro sign, so they go through u8 to be decoded as UTF-8
    // before the comparison.
    std::vector<wxString> want;
    for (const char* e : expected)
        want.push_back(u8(e));
    // The registration leaves no summary of its own here either. "1.234,50" is read as 1234.5, and
    // the prize pool of 90 is the reported 9 players times 10.00. The start date in the fifth
    // field does not reach onTnySumWhen, which carries the time of the finish row.
    EXPECT_EQ(joined(want), joined(recorder.events()));
    EXPECT_TRUE(recorder.eventsNamed("onError").empty());
}

// A detection that knows one kind of tournament. It returns 0 when it has filled the result and 1
// when it has no match, in which case the parser must rely on the description alone.
int detectSitAndGo(PokerStarsHandHistory::QuickDetectResult& result, const wxString&, int, int, double, double, double,
                   bool, const wxString&, int, int, double, const wxString& description, const wxString&,
                   const wxDateTime&, const wxString& source)
{
    if (source != "PokerStars-Audit" || !description.Contains("Known"))
        return 1;
    result.type = "SNG BOUNTY";
    result.rule = "<rule SEATS=\"6\" TABLES=\"2\">1,2";
    // Buy-in and bounty together make the 4.50 written in the row for tournament 905: 3.00 + 1.50.
    // The events must show the two parts separately.
    result.buyin = 3.0;
    result.fee = 0.3;
    result.bounty = 1.5;
    return 0;
}

// Each row is run by a parser of its own, so nothing pending or remembered passes from one kind of
// tournament to the next.
TEST_F(PokerStarsAuditTest, TournamentKindsFromTheDescriptionAndDetection)
{
    const PokerStarsHandHistory::QuickDetect previous = PokerStarsHandHistory::setQuickDetect(&detectSitAndGo);
    struct Case
    {
        const char* row;
        // Events that must occur somewhere in the run. They are searched one by one, so neither
        // their order nor further events matter.
        std::vector<const char*> events;
    } cases[] = {
        {"2016/02/15 2:00 PM,Tournament Won,903 Spin & Go Buy-In: 1.00/0.07 , NL Hold'em ,USD,6.00,0,0,7",
         {"onTnySumPlayerCount(3)", "onTnySumPrizePool(6)", "onTnySumTableTypeInfo(0, 3, 'H', 'L')", "onTnySumEnd()"}},
        {"2016/02/15 2:00 PM,Tourn Finished,904 Double or Nothing Turbo Buy-In: 5.00/0.25 , NL Hold'em ,USD,10,0,0,1",
         {"onTnySumPrizePool(50)", "onTnySumPlayerCount(10)", "onTnySumTableTypeInfo(1, 10, 'T', 'D')"}},
        {"2016/02/15 2:00 PM,Tourn Finished,905 Known HYPER-TURBO Buy-In: 4.50/0.30 , NL Hold'em ,USD,0,0,0,1",
         {"onTnySumBounty(1.5)", "onTnySumBuyin('$3.00', '$0.30', false)", "onTnySumPlayerCount(6)",
          "onTnySumPrizePool(18)", "onTnySumTableTypeInfo(2, 12, 'H', 'SB')"}},
        {"2016/02/15 2:00 PM,Tourn Finished,906 Sit&Go [180 players] Buy-In: 1.00/0.10 , NL Hold'em ,USD,0,0,0,1",
         {"onTnySumPlayerCount(180)", "onTnySumPrizePool(180)", "onTnySumTableTypeInfo(20, 9, 'N', 'S')"}},
        {"2016/02/15 2:00 PM,Tourn Finished,907 Sunday Turbo - 45 players Buy-In: 2.00/0.20 , NL Hold'em ,USD,-1,0,0,1",
         {"onTnySumPlace('Hero', 0, 0, false, 0, true)", "onTnySumPlayerCount(45)", "onTnySumPrizePool(90)",
          "onTnySumTableTypeInfo(5, 9, 'T', '')"}},
    };
    // The prize pools come about in different ways. For 903 it is the 6.00 won, not 3 x 1.00. For
    // 904 it is 10 x 5.00 = 50, for 905 the detected 6 x 3.00 = 18, and for 906 it is 180 x 1.00,
    // with 180 / 9 = 20 in the table information. For 907 the amount of -1 is reported as winnings
    // of 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        AuditParser parser;
        bool drained = false;
        const std::vector<wxString> events = runAudit(parser, wxString(c.row) + "\n", drained);
        EXPECT_TRUE(drained);
        const std::string text = joined(events);
        for (const char* e : c.events)
            EXPECT_NE(std::string::npos, text.find(std::string(e) + "\n")) << e << "\n" << text;
    }
    // Put back here and not in TearDown, so the loop above uses EXPECT checks, which let the test
    // run on to this line.
    PokerStarsHandHistory::setQuickDetect(previous);
}

// Covers what one row takes from an earlier one: the game from a registration, the fact that a
// finish was already reported, and the value of a seat from a satellite winner row.
TEST_F(PokerStarsAuditTest, FinishRowsCompletedFromTheRegistrationAndReportedOnce)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events = runAudit(
        parser,
        "2016/02/15 10:00 AM,Tourn Register,900 Sunday Buy-In: 5.00/0.50 , NL Hold'em ,USD,-5.50,0,0,1\n"
        "2016/02/15 1:00 PM,Tourn Finished,900 Sunday Buy-In: 5.00/0.50 ,,USD,10.00,0,0,11\n"
        "2016/02/15 1:05 PM,Tourn Finished,900 Sunday Buy-In: 5.00/0.50 , NL Hold'em ,USD,10.00,0,0,21\n"
        "2016/02/15 2:00 PM,Satellite Winner,901 Target Buy-In: 100.00/9.00 ,USD,0,0,0,21\n"
        "2016/02/15 2:01 PM,Satellite Won,902 Sat: Sunday Buy-In: 10.00/1.00 , NL Hold'em ,USD,0,0,0,21\n",
        drained);
    EXPECT_TRUE(drained);
    const std::string text = joined(events);
    // The empty game field takes the registration's game; the second finish row reports
    // no start time and no place.
    EXPECT_NE(std::string::npos, text.find("onTnySumBegin('900', false, false, true, true, true)\n"
                                           "onTnySumTourneyType(1, 'Holdem')\n"))
        << text;
    int whens = 0;
    int places900 = 0;
    for (const wxString& e : events)
    {
        whens += e.StartsWith("onTnySumWhen(") ? 1 : 0;
        places900 += e == "onTnySumPlace('Hero', 0, 10, false, 0, true)" ? 1 : 0;
    }
    // One time belongs to the first finish of 900 and one to the satellite 902. The second finish
    // of 900 and the winner row of 901 add none.
    EXPECT_EQ(2, whens);
    EXPECT_EQ(1, places900);
    // The seat won is worth the last satellite winner's buy-in and fee.
    EXPECT_NE(std::string::npos, text.find("onTnySumPlace('Hero', 0, 109, true, 0, true)\n")) << text;
    EXPECT_NE(std::string::npos, text.find("onTnySumTableTypeInfo(0, 9, 'N', 's')\n")) << text;
}
}

namespace
{
// Set by the test and read by the exchange rate functions below, which are plain functions and
// cannot capture a test's variables.
double g_rate = 0.0;
int g_downloads = 0;

// Denies that a rate is known, which makes the parser ask for a download before it converts.
bool noRateKnown(const wxDateTime&, const wxString&)
{
    return false;
}
// Gives g_rate for two different currencies in either direction, so the test alone decides whether
// a rate is usable.
double fixedRate(const wxDateTime&, const wxString& from, const wxString& to)
{
    return from == to ? 1.0 : g_rate;
}
void countDownload(const wxDateTime&, const wxString&)
{
    ++g_downloads;
}

// A rate of 0.5 turns 20.00 dollars into 10.00. A rate of 0 or -1 must leave the 20.00 as it is,
// since multiplying would wipe out the winnings or make them a loss.
TEST_F(PokerStarsAuditTest, MoneyInAnotherCurrencyIsConvertedButNeverTurnedRound)
{
    PokerStarsServices::ExchangeRates rates;
    rates.hasRate = &noRateKnown;
    rates.getRate = &fixedRate;
    rates.downloadHistoricalRates = &countDownload;
    const PokerStarsServices::ExchangeRates previous = PokerStarsServices::setExchangeRates(rates);
    // Paid in dollars for a tournament whose buy-in is in euros.
    const wxString row = u8("02/15/2016 10:00,Tourn Finished,1 Buy-In: €10/€1 , NL Hold'em ,USD,20.00,0,0,1");
    struct Case
    {
        double rate;
        double money;
    } cases[] = {{0.5, 10.0}, {-1.0, 20.0}, {0.0, 20.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        g_rate = c.rate;
        // Reset for each rate, so that the check below proves exactly one download request per
        // amount read.
        g_downloads = 0;
        AuditParser parser;
        parser.file_kind = 1;
        parser.processAuditFile(kColumns);
        EXPECT_NEAR(c.money, parser.auditGetMoney(row), 1e-6);
        EXPECT_EQ(1, g_downloads);
    }
    PokerStarsServices::setExchangeRates(previous);
}
}

namespace
{
// The registration, the rebuy and the bounty all belong to Hero. If they outlived the second
// title, the drain would report them although the player is now Other.
TEST_F(PokerStarsAuditTest, SecondTitleDropsWhatIsPendingAndAnIdleEmptyRowIsNotQueued)
{
    AuditParser parser;
    bool drained = false;
    const std::vector<wxString> events = runAudit(
        parser,
        "2016/02/15 10:00 AM,Tourn Register,990 Sunday Buy-In: 1.00/0.10 , NL Hold'em ,USD,-1.10,0,0,1\n"
        "2016/02/15 10:30 AM,Tourn Rebuy,990 Sunday Buy-In: 1.00/0.10 , NL Hold'em ,USD,-1.00,0,0,0\n"
        "2016/02/15 10:40 AM,Knockout Bounty,990,Sunday,USD,0.50,0,0,0.5\n"
        "Playing History Audit 'Other' from 2016/03/01 to 2016/03/31\n",
        drained);
    EXPECT_TRUE(drained);
    EXPECT_TRUE(events.empty()) << joined(events);
    EXPECT_EQ("Other", parser.m_auditPlayer);

    // With nothing pending, an empty line must not queue another one, or a reader that feeds
    // queued lines back would never finish.
    parser.nextLine(wxString());
    EXPECT_FALSE(parser.hasLine());
}
}
