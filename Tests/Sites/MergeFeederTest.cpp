// The Merge XML feeder: which files are XML, how a growing file's records are read, and
// what text hand each game record becomes.
#include <gtest/gtest.h>

#include <string>

#include <wx/ffile.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Merge/MergeHandHistory.h"
#include "Sites/Merge/MergeHandHistoryFeeder.h"
#include "Support/TestSupport.h"

namespace
{
// The converter shortens "No Limit" to NL, so a cash record read after this line has "Holdem NL
// ($0.02/$0.04)" in its header.
const std::string kDescription = "<description type=\"Holdem\" stakes=\"No Limit ($0.02/$0.04)\"/>";

// Seats are counted from 0 in the XML and from 1 in the converted text, so seat 1 here is expected
// as "Seat 2". The balance brings its own dollar sign, while the amounts of events are bare
// numbers.
std::string player(int seat, const std::string& name, const std::string& balance, const std::string& dealtIn = "true")
{
    // The values go into the element as they are, so a name holding an ampersand has to be passed
    // in already encoded, as the test of character references does.
    return "<player seat=\"" + std::to_string(seat) + "\" nickname=\"" + name + "\" balance=\"" + balance +
           "\" dealtin=\"" + dealtIn + "\" />\n";
}

// The second argument is a seat number that refers back to a player element, not a nickname.
std::string event(const std::string& type, const std::string& who, const std::string& amount = std::string())
{
    // An empty amount leaves the attribute out, as a fold or a check needs. That differs from
    // passing "0", which the converter reads as a posting of the whole stack.
    return "<event type=\"" + type + "\" player=\"" + who + "\"" + (amount.empty() ? "" : " amount=\"" + amount + "\"") +
           "/>\n";
}

// The id decides how the converter treats the body: blinds, a street, the showdown or the end of
// the game.
std::string round(const std::string& id, const std::string& body)
{
    // The sequence is 1 in each round built here, so the order of a record's rounds rests on their
    // place in the text alone.
    return "<round id=\"" + id + "\" sequence=\"1\">\n" + body + "</round>\n";
}

// A record of a cash table "Santiago (1234)"; the rounds are given whole.
std::string record(const std::string& id, const std::string& players, const std::string& rounds,
                   const std::string& attributes = std::string(),
                   const std::string& data = "20110507|Santiago (1234)|1234|1234-1|false", const std::string& dealer = "3")
{
    // The data value has five fields parted by bars; the tests below use the second as the table
    // name, the third as the table number, the fourth as the game id and the fifth as the
    // tournament flag. Extra attributes follow gametype directly, so the caller has to start them
    // with a space.
    return "<game id=\"" + id + "\" starttime=\"20110507140723\" numholecards=\"2\" gametype=\"2\"" + attributes +
           " data=\"" + data + "\">\n<players dealer=\"" + dealer + "\">\n" + players + "</players>\n" + rounds +
           "</game>";
}

// Three players, blinds, a fold round and a winner: a plain complete record.
std::string plainRecord(const std::string& id, const std::string& firstName = "Ann")
{
    // The button is on seat 3, so the small blind falls to seat 4 and the big blind to seat 1. The
    // blinds of 0.02 and 0.04 make the 0.06 that seat 1 wins when the other two fold. Several
    // tests expect exactly these names and amounts, so a change here reaches them as well.
    return record(id, player(1, firstName, "$5.30") + player(3, "Hero", "$2.00") + player(4, "Cid", "$4.11"),
                  round("BLINDS", event("SMALL_BLIND", "4", "0.02") + event("BIG_BLIND", "1", "0.04")) +
                      round("PREFLOP", event("FOLD", "3") + event("FOLD", "4") +
                                           "<cards type=\"HOLE\" cards=\"Ac,6d\" player=\"3\" hand=\"Ace High\"/>\n") +
                      round("END_OF_FOLDED_GAME", "<winner amount=\"0.06\" uncalled=\"false\" player=\"1\"/>\n"));
}

// Converts a whole text as the first read of a file.
wxString convert(const std::string& text, const wxString& name = "hands.xml")
{
    // A new feeder for each call keeps the read position and the description of one text from
    // reaching the next. Tests that look at that state make their own feeder instead.
    MergeHandHistoryFeeder feeder;
    int64_t consumed = 0;
    return feeder.convertText(text, name, true, consumed);
}

// Splits at line feeds and keeps empty lines, including the one after a final line feed: "a\n\n"
// gives "a" and two empty strings.
std::vector<std::string> lines(const wxString& text)
{
    std::vector<std::string> out;
    // The '\0' turns off the escape character of wxSplit. With its default, a backslash before a
    // line feed would join two lines into one.
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        out.push_back(line.utf8_string());
    return out;
}

// The lines of the converted text that begin with the prefix.
std::vector<std::string> linesStarting(const wxString& text, const std::string& prefix)
{
    // Searching backwards from position 0 can match at the very start of the line only, so a
    // prefix found further inside a line does not count.
    std::vector<std::string> out;
    for (const std::string& line : lines(text))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// The cases share this fixture for its set-up alone; feeders and files are local to each test.
class MergeFeederTest : public testing::Test
{
protected:
    // The currency manager is one instance for the whole process, so it is initialised before each
    // case and no case depends on another having run first.
    void SetUp() override { CurrencyManager::m_inst.init(); }
};
}

// Either sign is enough. The first row has plain text under an upper-case XML extension and still
// counts as XML; the next two are .txt files recognised by a leading description element or XML
// declaration.
TEST_F(MergeFeederTest, TheFileNameOrTheFirstBytesMakeAFileXml)
{
    TestSupport::TempDir dir;
    const struct
    {
        const char* name;
        std::string text;
        // The expected answer of isPlainText() once the file is loaded.
        bool plain;
    } rows[] = {
        {"HANDS.XML", "MERGE_GAME #1: plain text all the same\n", false},
        {"records.txt", kDescription + "\n<game id=\"1-1\" data=\"a|b\"></game>\n", false},
        {"declared.txt", "<?xml version=\"1.0\"?>\n", false},
        {"plain.txt", "Merge Game #1 | Holdem NL ($0.02/$0.04) | 05/07/2011 14:07:23 EST\n", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const wxString path = dir.file(row.name);
        ASSERT_TRUE(TestSupport::writeFile(path, row.text));
        MergeHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error)) << error.utf8_string();
        EXPECT_EQ(feeder.isPlainText(), row.plain);
    }
}

// Both kinds of line end must give the same hands, while the read position has to follow the real
// number of bytes in each case.
TEST_F(MergeFeederTest, EveryRecordBecomesOneHandEndedByAnEmptyLineWhateverTheLineEnds)
{
    for (const std::string end : {"\r\n", "\n"})
    {
        SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
        const std::string first = plainRecord("1234-1");
        const std::string second = plainRecord("1234-2");
        // The last record is followed by a line end too, so the check of the position can tell the
        // end of the record from the end of the text.
        const std::string text = kDescription + end + first + end + second + end;
        MergeHandHistoryFeeder feeder;
        int64_t consumed = 0;
        const wxString hands = feeder.convertText(text, "hands.xml", true, consumed);
        EXPECT_EQ(linesStarting(hands, "Merge Game #").size(), 2u);
        // One empty line parts the hands, and the second header follows it directly. The last hand
        // closes in the same way, so hands from separate reads can be joined without a separator.
        EXPECT_NE(hands.find("*** SUMMARY ***\nAnn: wins $0.06\n\nMerge Game #1234-2"), wxString::npos) << hands;
        EXPECT_TRUE(hands.EndsWith("Ann: wins $0.06\n\n")) << hands;
        // The position stands at the end of the last record: the bytes of the file.
        EXPECT_EQ(feeder.readPosition(), static_cast<int64_t>(text.size() - end.size()));
        // The description is kept as the bare element, without the line end that follows it.
        EXPECT_EQ(feeder.description(), wxString::FromUTF8(kDescription));
    }
}

// Runs through the life of a file that is still being written: one whole record and half of
// another, a read that finds nothing to deliver, then the missing half and a read that delivers
// the second hand once.
TEST_F(MergeFeederTest, AGrowingFilesCutRecordWaitsAndIsReadOnceComplete)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("growing.xml");
    // The name has 8 characters but 11 bytes in UTF-8. A position counted in characters would fall
    // short by three for each record, and the sums below would not match.
    const std::string first = plainRecord("1234-1", "Åsa Ñoño");
    const std::string second = plainRecord("1234-2", "Åsa Ñoño");
    // Half of the record leaves its closing tag out, which is what makes it incomplete.
    const std::string cut = second.substr(0, second.size() / 2);
    ASSERT_TRUE(TestSupport::writeFile(path, kDescription + "\n" + first + "\n" + cut));

    MergeHandHistoryFeeder feeder;
    feeder.moveProcessed(false);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error));
    const int64_t afterFirst = feeder.readPosition();
    // The description, one line feed and the first record. The line feed after that record is not
    // yet passed.
    EXPECT_EQ(afterFirst, static_cast<int64_t>(kDescription.size() + 1 + first.size()));
    // Nothing new while the record is cut; the position moves to the cut record's start.
    EXPECT_TRUE(feeder.readMore().empty());
    // The one byte gained is the line feed between the records. The position must not go into the
    // cut record, or its beginning would be missing when the rest arrives.
    EXPECT_EQ(feeder.readPosition(), afterFirst + 1);

    {
        // Appending in binary mode keeps the line feeds as single bytes on Windows too. The
        // surrounding block closes the file, and so writes out its buffer, before the feeder reads
        // again.
        wxFFile file(path, "ab");
        const std::string rest = second.substr(cut.size()) + "\n";
        file.Write(rest.data(), rest.size());
    }
    const wxString more = feeder.readMore();
    // Comparing the whole list shows that the first hand is not delivered a second time.
    EXPECT_EQ(linesStarting(more, "Merge Game #"), std::vector<std::string>{
                                                       "Merge Game #1234-2 | Holdem NL ($0.02/$0.04) | 05/07/2011 "
                                                       "14:07:23 EST"});
    EXPECT_NE(more.find(wxString::FromUTF8("Seat 2: Åsa Ñoño ($5.30 in chips)")), wxString::npos) << more;
    // The read starts exactly at the record, so the warning about a missing start must not appear.
    EXPECT_EQ(more.Find("can't find start"), wxNOT_FOUND);
    // The 2 stands for the line feeds after the description and after the first record; the one
    // after the second record is again left unread.
    EXPECT_EQ(feeder.readPosition(), static_cast<int64_t>(kDescription.size() + 2 + first.size() + second.size()));
}

// A later read has to find a record near its beginning. With 25 blanks in front it gives the
// warning in place of a hand, and the position moves back by 20 bytes so that the next read begins
// earlier.
TEST_F(MergeFeederTest, AReadThatFindsNoRecordStartWarnsAndStepsBack)
{
    MergeHandHistoryFeeder feeder;
    int64_t consumed = 0;
    feeder.convertText(kDescription + "\n" + plainRecord("1234-1"), "hands.xml", true, consumed);
    // Taken after a first read of a whole record, so that there is room to step back.
    const int64_t position = feeder.readPosition();
    const wxString warning =
        feeder.convertText(std::string(25, ' ') + plainRecord("1234-2"), "hands.xml", false, consumed);
    EXPECT_EQ(warning, "Warning: can't find start of hand.\n");
    EXPECT_EQ(feeder.readPosition(), position - 20);
    // A start within 19 characters is found.
    const wxString found = feeder.convertText(std::string(19, ' ') + plainRecord("1234-2"), "hands.xml", false, consumed);
    // With 19 blanks the record begins at the twentieth character, which is still accepted. The
    // same feeder goes on working after its warning.
    EXPECT_EQ(linesStarting(found, "Merge Game #").size(), 1u);
}

// The result has the same five fields as a data attribute, with the tournament flag set in both
// examples. The name is cut at the parenthesis and keeps the blank before it, "Sunday ". Without
// parentheses the record id, 555, also serves as the table number.
TEST_F(MergeFeederTest, ARecordWithoutDataTakesItsTableFromTheFileName)
{
    EXPECT_EQ(MergeHandHistoryFeeder::dataFromFileName("/x/Sunday (123-4).xml", "123-4-77"),
              "Unused|Sunday |123|123-4-77|true");
    EXPECT_EQ(MergeHandHistoryFeeder::dataFromFileName("/x/Table.xml", "555"), "Unused|Table|555|555|true");
}

// Each row changes one part of the description or the record and gives the header and table line
// that must follow from it.
TEST_F(MergeFeederTest, HeaderLines)
{
    const std::string players = player(1, "Ann", "$5.30") + player(3, "Hero", "$2.00") + player(4, "Cid", "$4.11");
    // The blinds of 0.50 and 1 matter to the rows without a description, whose stakes come from
    // them: as a limit game they give $1/$2, and with the raise to 5 they give no limit at
    // $0.50/$1.
    const std::string rounds = round("BLINDS", event("SMALL_BLIND", "4", "0.50") + event("BIG_BLIND", "1", "1")) +
                               round("END_OF_GAME", "<winner amount=\"1.50\" uncalled=\"false\" player=\"1\"/>\n");
    // The flag "true" in the last data field marks the tournament. The table number 4711-2 is
    // written as 4711, without the part after the hyphen.
    const auto tournament = [&](const std::string& table, const std::string& extra = std::string()) {
        return record("4711-2", players, rounds, extra, "20110507|" + table + "|4711-2|4711-2|true");
    };
    const struct
    {
        const char* what;
        std::string text;
        // Header and table line in turn, one pair for each record. In the tournament rows the
        // buy-in comes from the table name: "$5 Turbo" gives $5+$0.50, and the knockout puts its
        // bounty between the two, $10+$5+$1.00. The freezeout has no buy-in part at all.
        std::vector<std::string> expected;
    } rows[] = {
        {"type number 35",
         "<description type=\"35\" stakes=\"$0.10/$0.25\"/>\n" + record("9-1", players, rounds),
         {"Merge Game #9-1 | Omaha H/L8 $0.10/$0.25 | 05/07/2011 14:07:23 EST", "Table Santiago (1234)"}},
        {"a tournament by its type",
         "<description type=\"Holdem Tournament\" stakes=\"No Limit Level 1\"/>\n" + tournament("$5 Turbo"),
         {"Merge Game #4711-2 (Tournament) | Holdem NL Level 1 | 05/07/2011 14:07:23 EST",
          "Table $5 Turbo, 4711 (Tournament: $5 Turbo, 4711 Buy-In: $5+$0.50)"}},
        {"Dollar Double Up", "<description type=\"Holdem Tournament\" stakes=\"x\"/>\n" + tournament("Dollar Double Up"),
         {"Merge Game #4711-2 (Tournament) | Holdem x | 05/07/2011 14:07:23 EST",
          "Table Dollar Double Up, 4711 (Tournament: Dollar Double Up, 4711 Buy-In: $1+$0.08)"}},
        {"four characters: the buyIn value",
         "<description type=\"Holdem Tournament\" stakes=\"x\"/>\n" + tournament("$.50 Turbo", " buyIn=\"0.50\""),
         {"Merge Game #4711-2 (Tournament) | Holdem x | 05/07/2011 14:07:23 EST",
          "Table $.50 Turbo, 4711 (Tournament: $.50 Turbo, 4711 Buy-In: $0.50+$0.10)"}},
        {"a freezeout", "<description type=\"Holdem Tournament\" stakes=\"x\"/>\n" + tournament("$3 Freezeout"),
         {"Merge Game #4711-2 (Tournament) | Holdem x | 05/07/2011 14:07:23 EST",
          "Table $3 Freezeout, 4711 (Tournament: $3 Freezeout, 4711)"}},
        {"knockout bounty of version 2.1",
         "<description type=\"Holdem Tournament\" stakes=\"x\"/>\n" +
             tournament("$10 Knockout", " version=\"2.1\" bounty=\"5\""),
         {"Merge Game #4711-2 (Tournament) | Holdem x | 05/07/2011 14:07:23 EST | Version:2.1",
          "Table $10 Knockout, 4711 (Tournament: $10 Knockout, 4711 Buy-In: $10+$5+$1.00)"}},
        {"a cash table gets its number", kDescription + "\n" +
                                             record("9-1", players, rounds, "", "x|Table 5|9876|9-1|false"),
         {"Merge Game #9-1 | Holdem NL ($0.02/$0.04) | 05/07/2011 14:07:23 EST", "Table Table 5 (9876)"}},
        {"stakes written with cents", "<description type=\"Holdem\" stakes=\"No Limit ($0.5/$1)\"/>\n" +
                                          record("9-1", players, rounds),
         {"Merge Game #9-1 | Holdem NL ($0.50/$1) | 05/07/2011 14:07:23 EST", "Table Santiago (1234)"}},
        {"seats", kDescription + "\n" + record("9-1", players, rounds, " seats=\"6\""),
         {"Merge Game #9-1 | Holdem NL ($0.02/$0.04) | 05/07/2011 14:07:23 EST", "Table Santiago (1234), Seats 6"}},
        {"no description: limits from the later records", record("9-1", players, rounds) + "\n" +
                                                              record("9-2", players, rounds),
         {"Merge Game #9-1 | Holdem Limit ($1/$2) | 05/07/2011 14:07:23 EST", "Table Santiago (1234)",
          "Merge Game #9-2 | Holdem Limit ($1/$2) | 05/07/2011 14:07:23 EST", "Table Santiago (1234)"}},
        {"no description: a big raise makes it no limit",
         record("9-1", players, rounds + round("PREFLOP", event("RAISE", "3", "5"))),
         {"Merge Game #9-1 | Holdem NL ($0.50/$1) | 05/07/2011 14:07:23 EST", "Table Santiago (1234)"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const wxString text = convert(row.text);
        // Headers and table lines are collected apart and then paired by index, so that a failure
        // shows them in the order of the expected lists.
        std::vector<std::string> got = linesStarting(text, "Merge Game #");
        const std::vector<std::string> tables = linesStarting(text, "Table ");
        std::vector<std::string> both;
        for (size_t i = 0; i < got.size(); ++i)
        {
            both.push_back(got[i]);
            // With fewer table lines than headers the list comes out shorter and the comparison
            // fails; the check on the index keeps that case from reading past the end.
            if (i < tables.size())
                both.push_back(tables[i]);
        }
        EXPECT_EQ(both, row.expected) << text;
    }
}

// The digits are regrouped and the hour stays as it is: 20100514183000 becomes 05/14/2010
// 18:30:00, with EST added behind it.
TEST_F(MergeFeederTest, FourteenDigitStartTimesBecomeEasternDates)
{
    std::string text = plainRecord("1234-1");
    // The replacement is as long as the text it replaces. If plainRecord() changed its start time,
    // the search would fail and replace() would throw, so the two belong together.
    text.replace(text.find("20110507140723"), 14, "20100514183000");
    EXPECT_EQ(linesStarting(convert(kDescription + "\n" + text), "Merge Game #"),
              std::vector<std::string>{"Merge Game #1234-1 | Holdem NL ($0.02/$0.04) | 05/14/2010 18:30:00 EST"});
}

// The button decides who is expected to post. With players on seats 2, 5 and 7 and the button on
// 5, the small blind is seat 7 and the big blind, going round, seat 2; an all-in from either of
// them in the blinds round is therefore written as that blind.
TEST_F(MergeFeederTest, SeatsButtonAndBlinds)
{
    // Seat 2 alone folds here, which is enough for a round after the blinds.
    const std::string foldAll = round("PREFLOP", event("FOLD", "2"));
    // The winner sits on seat 7, so this round fits the rows that have a player there; the
    // two-player rows bring their own.
    const std::string win = round("END_OF_GAME", "<winner amount=\"1\" uncalled=\"false\" player=\"7\"/>\n");
    const struct
    {
        const char* what;
        std::string text;
        // Seat lines first, then the postings in the order of the events. An empty button seat
        // passes the button back to the occupied seat before it, from 6 to 4, printed as Seat 5. A
        // small blind of 0 from seat 7 is written as that player's balance, $3.00.
        std::vector<std::string> expected;
    } rows[] = {
        {"seats 2, 5 and 7 with dealer 5",
         record("1-1", player(2, "A", "$1") + player(5, "B", "$2") + player(7, "C", "$3"),
                round("BLINDS", event("ALL_IN", "7", "0.5") + event("ALL_IN", "2", "1")) + foldAll + win, "",
                "x|T (1)|1|1-1|false", "5"),
         {"Seat 3: A ($1.00 in chips)", "Seat 6: B ($2.00 in chips) DEALER", "Seat 8: C ($3.00 in chips)",
          "C: Post SB $0.50", "A: Post BB $1.00"}},
        {"heads-up: the button posts the small blind",
         record("1-1", player(1, "A", "$1") + player(4, "B", "$2"),
                round("BLINDS", event("ALL_IN", "1", "0.5") + event("ALL_IN", "4", "1")) +
                    round("END_OF_GAME", "<winner amount=\"1\" player=\"1\"/>\n"),
                "", "x|T (1)|1|1-1|false", "1"),
         {"Seat 2: A ($1.00 in chips) DEALER", "Seat 5: B ($2.00 in chips)", "A: Post SB $0.50", "B: Post BB $1.00"}},
        {"a dealer on an empty seat",
         record("1-1", player(2, "A", "$1") + player(4, "B", "$2"),
                round("BLINDS", event("BIG_BLIND", "2", "1")) + round("END_OF_GAME", "<winner amount=\"1\" player=\"2\"/>\n"),
                "", "x|T (1)|1|1-1|false", "6"),
         {"Seat 3: A ($1.00 in chips)", "Seat 5: B ($2.00 in chips) DEALER", "A: Post BB $1.00"}},
        {"a blind not on an expected seat becomes an ante",
         record("1-1", player(2, "A", "$1") + player(5, "B", "$2") + player(7, "C", "$3"),
                round("BLINDS", event("SMALL_BLIND", "7", "0.5") + event("BIG_BLIND", "2", "1") +
                                    event("ALL_IN", "5", "0.1")) +
                    foldAll + win,
                "", "x|T (1)|1|1-1|false", "5"),
         {"Seat 3: A ($1.00 in chips)", "Seat 6: B ($2.00 in chips) DEALER", "Seat 8: C ($3.00 in chips)",
          "C: Post SB $0.50", "A: Post BB $1.00", "B: Post ANTE $0.10"}},
        {"a posting of 0 is the whole stack",
         record("1-1", player(2, "A", "$1") + player(5, "B", "$2") + player(7, "C", "$3"),
                round("BLINDS", event("SMALL_BLIND", "7", "0") + event("BIG_BLIND", "2", "1")) + foldAll + win, "",
                "x|T (1)|1|1-1|false", "5"),
         {"Seat 3: A ($1.00 in chips)", "Seat 6: B ($2.00 in chips) DEALER", "Seat 8: C ($3.00 in chips)",
          "C: Post SB $3.00", "A: Post BB $1.00"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const wxString text = convert(row.text);
        std::vector<std::string> got = linesStarting(text, "Seat ");
        // Postings begin with the player's name, so they are found by the text inside the line and
        // not by a prefix.
        for (const std::string& line : lines(text))
            if (line.find(": Post ") != std::string::npos)
                got.push_back(line);
        EXPECT_EQ(got, row.expected) << text;
    }
}

// Covers who gets a seat line: a player dealt in, a player marked as dealt out whom an event
// names, and, when that leaves a single player, the others as well.
TEST_F(MergeFeederTest, PlayersPassesAndGivingUp)
{
    // Seats 1 and 2 both post, so the rounds name seat 2 even where its element says it was not
    // dealt in. Seat 3 is named nowhere, and its incomplete element still makes the whole record
    // give no text.
    const std::string rounds = round("BLINDS", event("SMALL_BLIND", "1", "1") + event("BIG_BLIND", "2", "2")) +
                               round("END_OF_GAME", "<winner amount=\"3\" player=\"1\"/>\n");
    // A player element without "dealtin=" gives the record up.
    EXPECT_TRUE(convert(record("1-1",
                               player(1, "A", "$5") + player(2, "B", "$5") +
                                   "<player seat=\"3\" nickname=\"C\" balance=\"$5\" />\n",
                               rounds))
                    .empty());
    // A player dealt out but named in the rounds takes part.
    EXPECT_EQ(linesStarting(convert(record("1-1", player(1, "A", "$5") + player(2, "B", "$5", "false"), rounds)),
                            "Seat ")
                  .size(),
              2u);
    // Only one player dealt in and the other never named: the second pass takes both.
    EXPECT_EQ(linesStarting(convert(record("1-1", player(1, "A", "$5") + player(3, "C", "$5", "false"),
                                           round("BLINDS", event("BIG_BLIND", "1", "2")) +
                                               round("END_OF_GAME", "<winner amount=\"2\" player=\"1\"/>\n"))),
                            "Seat ")
                  .size(),
              2u);
}

// Some records have no round of their own for the first betting. The first event that is not a
// posting must then open the hole cards section, or the folds would stand among the blinds.
TEST_F(MergeFeederTest, BlindsRoundHoldingTheFirstBettingRound)
{
    const wxString text =
        convert(record("1-1", player(1, "A", "$5") + player(3, "B", "$5") + player(4, "C", "$5"),
                       round("BLINDS", event("SMALL_BLIND", "4", "1") + event("BIG_BLIND", "1", "2") +
                                           event("FOLD", "3") + event("FOLD", "4")) +
                           round("END_OF_FOLDED_GAME", "<winner amount=\"3\" player=\"1\"/>\n")));
    const std::vector<std::string> all = lines(text);
    const std::vector<std::string> expected = {"C: Post SB $1.00", "A: Post BB $2.00", "*** HOLE CARDS ***",
                                               "B: Fold",          "C: Fold",          "*** SUMMARY ***",
                                               "A: wins $3.00"};
    // The first five lines are the header, the table and three seats, so the range takes the seven
    // lines from the small blind to the winner. Another player or header line in the record would
    // move both offsets.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 5, all.begin() + 12), expected) << text;
}

// One hand taken through each street to the showdown, to check the order of the lines as well as
// their wording.
TEST_F(MergeFeederTest, BoardsShowsAndWinners)
{
    // The default button is on seat 3, which makes seat 4 the small blind and seat 1 the big
    // blind.
    const std::string players = player(1, "A", "$5") + player(3, "Hero", "$5") + player(4, "C", "$5");
    const wxString text = convert(record(
        "1-1", players,
        round("BLINDS", event("SMALL_BLIND", "4", "1") + event("BIG_BLIND", "1", "2")) +
            round("PREFLOP", event("CALL", "3", "2") + "<cards type=\"HOLE\" cards=\"Ac,6d\" player=\"3\" hand=\"x\"/>\n") +
            round("POSTFLOP", "<cards type=\"COMMUNITY\" cards=\"8h,3s,2d\"/>\n" + event("CHECK", "1")) +
            round("POSTTURN", "<cards type=\"COMMUNITY\" cards=\"8h,3s,2d,6h\"/>\n" + event("ALL_IN", "1", "3")) +
            round("POSTRIVER", "<cards type=\"COMMUNITY\" cards=\"8h,3s,2d,6h,Td\"/>\n") +
            round("SHOWDOWN", "<cards type=\"SHOWN\" cards=\"Kc,Kd\" player=\"1\"/>\n"
                              "<cards type=\"MUCKED\" cards=\"Ac,6d\" player=\"3\"/>\n") +
            round("END_OF_GAME", "<winner amount=\"0\" player=\"4\"/>\n"
                                 "<winner amount=\"1.5\" uncalled=\"true\" player=\"1\"/>\n"
                                 "<winner amount=\"9\" uncalled=\"false\" player=\"1\"/>\n")));
    // The hole cards come before the call although the record lists them after it. Turn and river
    // show the new card alone, though the record repeats the whole board. Shown and mucked hands
    // stand below the summary line, and the winner with an amount of 0 gets no line.
    const std::vector<std::string> expected = {
        "*** HOLE CARDS ***", "Dealt to Hero [Ac 6d]", "Hero: Call $2.00", "*** FLOP *** [8h 3s 2d]", "A: Check",
        "*** TURN *** [6h]", "A: Allin $3.00", "*** RIVER *** [Td]", "*** SUMMARY ***", "A: Shows [Kc Kd]",
        "Hero: Mucks [Ac 6d]", "A: wins $1.50 (uncalled)", "A: wins $9.00", ""};
    const std::vector<std::string> all = lines(text);
    const auto at = std::find(all.begin(), all.end(), "*** HOLE CARDS ***");
    ASSERT_NE(at, all.end()) << text;
    // The hand ends with an empty line, which splits into two empty strings at the end; the last
    // is dropped and the other is the final entry of the expected list.
    EXPECT_EQ(std::vector<std::string>(at, all.end() - 1), expected) << text;
}

// A record may go straight from the blinds to the turn. Its four cards are then divided into the
// first three for the flop and the last for the turn, so that a reader of the text still meets the
// streets in order.
TEST_F(MergeFeederTest, ATurnListingTheWholeBoardWritesTheFlopTheRecordLeftOut)
{
    const wxString text = convert(record(
        "1-1", player(1, "A", "$5") + player(3, "B", "$5"),
        round("BLINDS", event("SMALL_BLIND", "1", "1") + event("BIG_BLIND", "3", "2")) +
            round("POSTTURN", "<cards type=\"COMMUNITY\" cards=\"8h,3s,2d,6h\"/>\n") +
            round("END_OF_GAME", "<winner amount=\"3\" player=\"1\"/>\n")));
    EXPECT_NE(text.find("*** FLOP *** [8h 3s 2d]\n*** TURN *** [6h]\n"), wxString::npos) << text;
}

// A cancelled hand gives nothing but its warning, which the exact comparisons check. A hand whose
// big blind was posted is kept as text even without a winner and has the error line inside it.
TEST_F(MergeFeederTest, CancelledAndWinnerlessRecords)
{
    const std::string players = player(1, "A", "$5") + player(3, "B", "$5");
    // The cancelling event is written out by hand because event() puts a player attribute into
    // each element.
    EXPECT_EQ(convert(record("7-1", players,
                             round("BLINDS", event("SMALL_BLIND", "1", "1")) +
                                 round("GAME_CANCELLED", "<event type=\"GAME_CANCELLED\"/>\n"))),
              "Warning: hand #7-1 cancelled\n\n");
    // No winner and no big blind posted: cancelled as well.
    EXPECT_EQ(convert(record("7-2", players, round("BLINDS", event("SMALL_BLIND", "1", "1")))),
              "Warning: hand #7-2 cancelled\n\n");
    // No winner after a big blind: an error line in the hand.
    EXPECT_NE(convert(record("7-3", players, round("BLINDS", event("BIG_BLIND", "1", "1"))))
                  .Find("Error: No winner found in hand #7-3\n"),
              wxNOT_FOUND);
}

// The big blind comes from seat 0, which has no player element. The seat gets a made-up name and
// stack so that the posting still has an owner.
TEST_F(MergeFeederTest, ASeatMissingFromThePlayersListGetsAPlaceholder)
{
    const wxString text = convert(record(
        "1-1", player(1, "A", "$5") + player(3, "B", "$5") + player(4, "C", "$5"),
        round("BLINDS", event("SMALL_BLIND", "4", "1") + event("BIG_BLIND", "0", "2")) +
            round("END_OF_GAME", "<winner amount=\"3\" player=\"1\"/>\n")));
    // The number in the name is the printed seat, 0 + 1. The trailing UNKNOWN sets the line apart
    // from that of a real player.
    EXPECT_EQ(linesStarting(text, "Seat 1: "), std::vector<std::string>{"Seat 1: _Unknown1 ($999,999.00 in chips) UNKNOWN"});
    EXPECT_NE(text.Find("_Unknown1: Post BB $2.00"), wxNOT_FOUND);
}

// Faults of the conversion: names with character references, records that cannot be read.
TEST_F(MergeFeederTest, AttributeValuesHaveTheirCharacterReferencesDecoded)
{
    // Named, decimal and hexadecimal references are decoded: 65 is A and hexadecimal 42 is B. An
    // unknown name and a lone ampersand stay as they are, so no text is lost.
    EXPECT_EQ(MergeHandHistoryFeeder::decodeEntities("A&amp;B &lt;&gt; &quot;&apos; &#65;&#x42; &bogus; &"),
              "A&B <> \"' AB &bogus; &");
    const wxString text = convert(kDescription + "\n" + plainRecord("1234-1", "A&amp;B"));
    EXPECT_EQ(linesStarting(text, "Seat 2: "), std::vector<std::string>{"Seat 2: A&B ($5.30 in chips)"});
    // The winner's line must carry the decoded name too, or it would not match the seat line of
    // the same player.
    EXPECT_NE(text.Find("A&B: wins $0.06"), wxNOT_FOUND) << text;
}

// The two unreadable records stand between two good ones, so the test also shows that reading goes
// on after a failure.
TEST_F(MergeFeederTest, ARecordThatCannotBeReadIsNamedAndTheOthersAreDelivered)
{
    std::string badSeat = plainRecord("1234-2");
    // The 8 is the length of the text searched for. Its first match is Cid's player element; the
    // events that name seat 4 stay unchanged.
    badSeat.replace(badSeat.find("seat=\"4\""), 8, "seat=\"12\"");
    // The data value has no bar in it, so there is no table name or number to take from it.
    const std::string noFields = record("1234-3", player(1, "A", "$5") + player(3, "B", "$5"), "", "", "nofields");
    const wxString text = convert(kDescription + "\n" + plainRecord("1234-1") + "\n" + badSeat + "\n" + noFields +
                                  "\n" + plainRecord("1234-4"));
    EXPECT_EQ(linesStarting(text, "Merge Game #"),
              (std::vector<std::string>{"Merge Game #1234-1 | Holdem NL ($0.02/$0.04) | 05/07/2011 14:07:23 EST",
                                        "Merge Game #1234-4 | Holdem NL ($0.02/$0.04) | 05/07/2011 14:07:23 EST"}));
    // Each warning gives the id of the record and the reason, and they come in the order of the
    // records.
    EXPECT_EQ(linesStarting(text, "Warning: "),
              (std::vector<std::string>{"Warning: hand #1234-2 skipped: the seat \"12\" is not one digit",
                                        "Warning: hand #1234-3 skipped: its data field has no fields"}));
}
