// The Boss Media session-file feeder: the client's HISTORY records turned into the hand
// text the parser reads, line by line; a session file that grows while the client writes
// it; a file that is not UTF-8.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "Core/Log.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
// A heads-up record: Ann in seat 3 posts the small blind, Bob in seat 5 the big blind.
std::string record(const std::string& id, const std::string& attributes, const std::string& actions,
                   const std::string& results)
{
    // Actions go before the showdown and results inside it, so tests can take a record apart by
    // searching for its tags. The 123 of the SESSION attribute turns up again in the table names
    // of sit-and-go and tournament hands.
    return "<HISTORY ID=\"" + id + "\" SESSION=\"session123.xml\" TABLE=\"T\" GAME=\"GAME_THM\" " +
           "GAMETYPE=\"GAMETYPE_REAL\" " + attributes + " DATE=\"1304416467\">\n" +
           "<PLAYER NAME=\"Ann\" SEAT=\"3\" AMOUNT=\"10.00\"></PLAYER>\n"
           "<PLAYER NAME=\"Bob\" SEAT=\"5\" AMOUNT=\"20.00\"></PLAYER>\n" +
           actions + "<SHOWDOWN NAME=\"HAND_SHOWDOWN\" POT=\"2.00\" RAKE=\"0.00\">\n" + results +
           "</SHOWDOWN></HISTORY>\n";
}

const std::string kCash = "GAMEKIND=\"GAMEKIND_CASH\" TABLECURRENCY=\"USD\" LIMIT=\"NL\" STAKES=\"0.50/1.00\"";
// The amounts agree with the 0.50/1.00 stakes of the cash attributes. The small blind comes first,
// as the small-blind line does in the converted text.
const std::string kBlinds = "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Ann\" KIND=\"HAND_SB\" VALUE=\"0.50\"></ACTION>\n"
                            "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Bob\" KIND=\"HAND_BB\" VALUE=\"1.00\"></ACTION>\n";
// Ann's links 0 and 12 become Ad and Kd. Bob's link "b" is not a card number, and no "Dealt to"
// line is expected for him. The deal also brings the button line and the hole-cards header; a
// record without it gets neither.
const std::string kDeal = "<ACTION TYPE=\"HAND_DEAL\" PLAYER=\"Ann\"><CARD LINK=\"0\"></CARD>"
                          "<CARD LINK=\"12\"></CARD></ACTION>\n"
                          "<ACTION TYPE=\"HAND_DEAL\" PLAYER=\"Bob\"><CARD LINK=\"b\"></CARD></ACTION>\n";
// The winner comes first. Bob's links 13 and 51 are shown as Ac and Ks; Ann has no cards here, so
// her line ends in "mucks".
const std::string kResults = "<RESULT PLAYER=\"Bob\" WIN=\"2.00\"><CARD LINK=\"13\"></CARD><CARD LINK=\"51\"></CARD>"
                             "</RESULT>\n<RESULT PLAYER=\"Ann\" WIN=\"0.00\"></RESULT>\n";

// Converts a text in one go: a new feeder and a count of zero mean that nothing carries over from
// an earlier call. The currency lookup is set up first because the header writes codes as signs,
// such as USD as $ and CAD as C$.
std::string convert(const std::string& xml)
{
    CurrencyManager::m_inst.init();
    BossHandHistoryFeeder feeder;
    size_t consumed = 0;
    return feeder.convertSession(wxString::FromUTF8(xml), consumed).utf8_string();
}

// Returns the whole line that begins with the given text, without its line break, or an empty
// string if there is none. The search needs a line break in front, so the very first line of a
// text is not found this way.
std::string lineAfter(const std::string& text, const std::string& start)
{
    const size_t at = text.find("\r\n" + start);
    if (at == std::string::npos)
        return std::string();
    const size_t end = text.find("\r\n", at + 2);
    // With no closing line break end is npos and the length becomes huge; substr then stops at the
    // end of the text.
    return text.substr(at + 2, end - at - 2);
}
}

TEST(BossFeeder, ConvertsARecordLineByLine)
{
    // The header shows local time, so the zone is fixed: 1304416467 is 09:54:27 UTC on 3 May 2011,
    // which is 05:54:27 in New York.
    TestSupport::ScopedTimeZone zone("America/New_York");
    // The turn action carries all four board cards, and the text sets the fourth apart from the
    // first three. Links count 13 cards to a suit beginning with the ace: 14 is 13 + 1, the 2c,
    // and 45 is 39 + 6, the 7s.
    const std::string actions = kBlinds + kDeal +
                                "<ACTION TYPE=\"ACTION_RAISE\" PLAYER=\"Ann\" VALUE=\"2.00\"></ACTION>\n"
                                "<ACTION TYPE=\"ACTION_CALL\" PLAYER=\"Bob\" VALUE=\"1.00\"></ACTION>\n"
                                "<ACTION TYPE=\"HAND_BOARD\" VALUE=\"BOARD_TURN\"><CARD LINK=\"0\"></CARD>"
                                "<CARD LINK=\"12\"></CARD><CARD LINK=\"14\"></CARD><CARD LINK=\"45\"></CARD></ACTION>\n"
                                "<ACTION TYPE=\"ACTION_ALLIN\" PLAYER=\"Ann\" VALUE=\"8.00\"></ACTION>\n"
                                "<ACTION TYPE=\"ACTION_FOLD\" PLAYER=\"Bob\"></ACTION>\n";
    const std::string text = convert(record("77", kCash, actions, kResults));
    // The text is compared whole, so line order, the \r\n line ends and the empty lines that close
    // a hand all count. A result of zero still gets its own "won" line.
    EXPECT_EQ(text, "GTech G2 Game #77: Table T - $0.50/$1.00 - No Limit Hold'em - 05:54:27 - 2011/05/03\r\n"
                    "Seat 3: Ann ($10.00)\r\n"
                    "Seat 5: Bob ($20.00)\r\n"
                    "Ann posts the small blind of $0.50\r\n"
                    "Bob posts the big blind of $1.00\r\n"
                    "Bob is the button\r\n"
                    "*** HOLE CARDS ***\r\n"
                    "Dealt to Ann [Ad Kd]\r\n"
                    "Ann raises $2.00\r\n"
                    "Bob calls $1.00\r\n"
                    "*** TURN *** [Ad Kd 2c] [7s]\r\n"
                    "Ann goes all-in with $8.00\r\n"
                    "Bob folds\r\n"
                    "*** SUMMARY ***\r\n"
                    "Total pot $2.00 | Rake $0.00\r\n"
                    "Board: [Ad Kd 2c 7s]\r\n"
                    "Bob won ($2.00), showed [Ac Ks]\r\n"
                    "Ann won ($0.00), mucks\r\n"
                    "\r\n\r\n");
}

TEST(BossFeeder, HeaderStakesTablesAndBlindOrder)
{
    struct Row
    {
        // With "GTech" in line the row checks the header; any other value picks the line that
        // begins with it. An empty expected text means that no such line may exist.
        std::string what, attributes, actions, line, expected;
    };
    const std::string sngSb = "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Ann\" KIND=\"HAND_SB\" VALUE=\"10\"></ACTION>\n";
    // Stakes of 0.00/0.00 are rebuilt from the big blind: half of 0.25 is 0.125, written as 0.13,
    // and half of 2.00 is written as 1, while the big blind keeps its posted form. The euro sign
    // is a literal of its own because a hex escape takes in all hex digits behind it, so the 0 of
    // 0.13 would become part of the last byte.
    const std::vector<Row> rows = {
        {"unknown stakes repaired from the big blind 0.25",
         "GAMEKIND=\"GAMEKIND_CASH\" TABLECURRENCY=\"EUR\" LIMIT=\"PL\" STAKES=\"0.00/0.00\"",
         "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Bob\" KIND=\"HAND_BB\" VALUE=\"0.25\"></ACTION>\n", "GTech",
         "GTech G2 Game #1: Table T - \xE2\x82\xAC" "0.13/\xE2\x82\xAC" "0.25 - Pot Limit Hold'em - 05:54:27 - 2011/05/03"},
        {"unknown stakes repaired from the big blind 2.00",
         "GAMEKIND=\"GAMEKIND_CASH\" TABLECURRENCY=\"CAD\" LIMIT=\"FL\" STAKES=\"0.00/0.00\"",
         "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Bob\" KIND=\"HAND_BB\" VALUE=\"2.00\"></ACTION>\n", "GTech",
         "GTech G2 Game #1: Table T - C$1/C$2.00 - Limit Hold'em - 05:54:27 - 2011/05/03"},
        {"a sit-and-go table", "GAMEKIND=\"GAMEKIND_SITGO\" TABLECURRENCY=\"SEK\" LIMIT=\"NL\" STAKES=\"10/20\"", sngSb,
         "GTech", "GTech G2 Game #1: Table (123), T [SNG] - kr10/kr20 - No Limit Hold'em - 05:54:27 - 2011/05/03"},
        {"a tournament table", "GAMEKIND=\"GAMEKIND_TOURNAMENT\" TABLECURRENCY=\"USD\" LIMIT=\"NL\" STAKES=\"10/20\"",
         sngSb, "GTech", "GTech G2 Game #1: Table (123), T - $10/$20 - No Limit Hold'em - 05:54:27 - 2011/05/03"},
        {"without a deal no button line and no hole-cards header", kCash, kBlinds, "*** HOLE", ""},
        {"a single held-back big blind right behind the last blind", kCash,
         kBlinds + "<ACTION TYPE=\"HAND_ANTE\" PLAYER=\"Ann\" VALUE=\"0.10\"></ACTION>\n", "Ann posts",
         "Ann posts the small blind of $0.50"},
        {"seat 4 posts before seat 5: it keeps the big blind, seat 5's becomes dead", kCash,
         "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Ann\" KIND=\"HAND_SB\" VALUE=\"0.50\"></ACTION>\n"
         "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Bob\" KIND=\"HAND_BB\" VALUE=\"1.00\"></ACTION>\n"
         "<ACTION TYPE=\"HAND_BLINDS\" PLAYER=\"Cid\" KIND=\"HAND_BB\" VALUE=\"1.00\"></ACTION>\n",
         "Ann posts", "Ann posts the small blind of $0.50"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TestSupport::ScopedTimeZone zone("America/New_York");
        std::string xml = record("1", row.attributes, row.actions, kResults);
        // The words "seat 4" and "single" in a row's name switch on the extra player and the extra
        // checks, so a renamed row has to keep them. Cid is inserted before the first action and
        // is thus listed after Ann and Bob, although his seat lies between theirs.
        if (row.what.find("seat 4") != std::string::npos)
            xml.insert(xml.find("<ACTION"), "<PLAYER NAME=\"Cid\" SEAT=\"4\" AMOUNT=\"5.00\"></PLAYER>\n");
        const std::string text = convert(xml);
        // The header is the first line and has no line break before it, so it is cut out here and
        // not looked up with lineAfter.
        if (row.line == "GTech")
            EXPECT_EQ(text.substr(0, text.find("\r\n")), row.expected);
        else
            EXPECT_EQ(lineAfter(text, row.line), row.expected) << text;
        if (row.what.find("single") != std::string::npos)
        {
            // The held-back big blind has to be written before the ante that follows it in the
            // record, or the hand text would change the order of the posts.
            EXPECT_THAT(text, HasSubstr("$0.50\r\nBob posts the big blind of $1.00\r\nAnn antes $0.10\r\n"));
        }
        if (row.what.find("seat 4") != std::string::npos)
        {
            // In the record Bob posts before Cid. Counted from the small blind in seat 3, seat 4
            // comes before seat 5, so Cid's post is written first as the big blind and Bob's 1.00
            // becomes dead.
            EXPECT_THAT(text, HasSubstr("$0.50\r\nCid posts the big blind of $1.00\r\n"
                                        "Bob posts the dead blind of $1.00\r\n"));
        }
    }
}

TEST(BossFeeder, CardsAndNames)
{
    EXPECT_EQ(BossHandHistoryFeeder::cardText(0).utf8_string(), "Ad");
    EXPECT_EQ(BossHandHistoryFeeder::cardText(12).utf8_string(), "Kd");
    EXPECT_EQ(BossHandHistoryFeeder::cardText(13).utf8_string(), "Ac");
    EXPECT_EQ(BossHandHistoryFeeder::cardText(51).utf8_string(), "Ks");
    // Valid card numbers run from 0 to 51; a number just outside either end gives an empty text.
    EXPECT_EQ(BossHandHistoryFeeder::cardText(52).utf8_string(), "");
    EXPECT_EQ(BossHandHistoryFeeder::cardText(-1).utf8_string(), "");
    // Text that was escaped twice comes out plain: &amp;lt; turns into &lt; and that into <.
    EXPECT_EQ(BossHandHistoryFeeder::decodeXmlText("A &amp;lt;B").utf8_string(), "A <B");
    EXPECT_EQ(BossHandHistoryFeeder::decodeXmlText("O&apos;Neil &gt; me").utf8_string(), "O'Neil > me");
}

TEST(BossFeeder, RecordsWithoutPlayersShowdownOrResults)
{
    const std::string good = record("1", kCash, kBlinds, kResults);
    std::string noShowdown = record("2", kCash, kBlinds, kResults);
    // Removes everything from the showdown up to the closing tag, which stays, so the record is
    // complete as an element and lacks only its showdown.
    noShowdown.erase(noShowdown.find("<SHOWDOWN"), noShowdown.find("</HISTORY>") - noShowdown.find("<SHOWDOWN"));
    const std::string noResults = record("3", kCash, kBlinds, "");
    const std::string after = record("4", kCash, kBlinds, kResults);

    // A record without results is skipped; the next is still converted.
    std::string text = convert(good + noResults + after);
    EXPECT_THAT(text, HasSubstr("Game #1:"));
    EXPECT_THAT(text, Not(HasSubstr("Game #3:")));
    EXPECT_THAT(text, HasSubstr("Game #4:"));
    // One without a showdown stops the read: those behind it are not converted.
    text = convert(good + noShowdown + after);
    EXPECT_THAT(text, HasSubstr("Game #1:"));
    EXPECT_THAT(text, Not(HasSubstr("Game #2:")));
    EXPECT_THAT(text, Not(HasSubstr("Game #4:")));
    // So does one without players.
    std::string noPlayers = good;
    // Joins the part before the first player to the part from the first action on, which leaves
    // out both player elements.
    noPlayers = noPlayers.substr(0, noPlayers.find("<PLAYER")) + noPlayers.substr(noPlayers.find("<ACTION"));
    // The first action's tag gets an unknown name too; 7 is the length of "<ACTION".
    noPlayers.replace(noPlayers.find("<ACTION"), 7, "<XCTION");
    text = convert(noPlayers + after);
    // The damaged record comes first here, so an empty result also shows that the good record
    // behind it was not reached.
    EXPECT_EQ(text, "");
}

// The client writes a session file while it plays: a read in the middle of a record leaves
// that record for the next read, which converts it whole; nothing is converted twice.
TEST(BossFeeder, AGrowingFileConvertsEachRecordOnceAndWhole)
{
    CurrencyManager::m_inst.init();
    // The same feeder and the same consumed count serve all the calls below. Each call gets the
    // file's text from its beginning, and the count alone tells the feeder which records are
    // already done.
    BossHandHistoryFeeder feeder;
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n";
    const std::string one = record("1", kCash, kBlinds, kResults);
    const std::string two = record("2", kCash, kBlinds, kResults);
    const std::string three = record("3", kCash, kBlinds, kResults);
    size_t consumed = 0;
    std::string text = feeder.convertSession(wxString::FromUTF8(head), consumed).utf8_string();
    EXPECT_EQ(text, "");
    // A file head without a record uses up nothing, so the next read starts from the beginning
    // again.
    EXPECT_EQ(consumed, 0u);

    // Cutting before the showdown leaves players and actions in place, so the third record looks
    // well begun but has no results yet.
    const size_t cut = three.find("<SHOWDOWN");
    text = feeder.convertSession(wxString::FromUTF8(head + one + two + three.substr(0, cut)), consumed).utf8_string();
    EXPECT_THAT(text, HasSubstr("Game #1:"));
    EXPECT_THAT(text, HasSubstr("Game #2:"));
    EXPECT_THAT(text, Not(HasSubstr("Game #3:")));

    text = feeder.convertSession(wxString::FromUTF8(head + one + two + three), consumed).utf8_string();
    EXPECT_THAT(text, Not(HasSubstr("Game #1:")));
    EXPECT_THAT(text, Not(HasSubstr("Game #2:")));
    EXPECT_THAT(text, HasSubstr("GTech G2 Game #3: Table T - $0.50/$1.00"));
    EXPECT_THAT(text, HasSubstr("Bob won ($2.00), showed [Ac Ks]"));

    // Reading the unchanged text once more must give nothing, because the count already lies
    // behind the last record.
    text = feeder.convertSession(wxString::FromUTF8(head + one + two + three), consumed).utf8_string();
    EXPECT_EQ(text, "");
}

// Through the file: a session file with a Latin-1 table name is read as Windows-1252,
// logged once, and its records are converted.
TEST(BossFeeder, AFileThatIsNotUtf8IsReadAsWindows1252)
{
    CurrencyManager::m_inst.init();
    TestSupport::TempDir dir;
    std::string xml = record("9", kCash, kBlinds, kResults);
    // 9 is the length of TABLE="T". The byte F6 is ö in Windows-1252, but followed by a plain
    // letter it is not valid UTF-8, so the file cannot be decoded as that.
    xml.replace(xml.find("TABLE=\"T\""), 9, "TABLE=\"G\xF6teborg\"");
    const wxString path = dir.file("session9.xml");
    ASSERT_TRUE(TestSupport::writeFile(path, xml));
    SiteInterface* site = SiteTestKit::registeredSite(BossHandHistory::SITE_ID);
    ASSERT_TRUE(site);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    // The recorder is attached before the file is fed, since it can only note events raised after
    // that.
    ParseEventRecorder recorder(*parser);
    wxString error;
    ASSERT_TRUE(SiteTestKit::feedThroughSite(*site, *parser, path, error)) << error;
    const std::vector<wxString> infos = recorder.eventsNamed("onHandInfo");
    ASSERT_FALSE(infos.empty()) << recorder.text().utf8_string();
    // C3 B6 is ö in UTF-8: the name has to reach the parser as the right character, not as a
    // replaced or lost byte.
    EXPECT_THAT(infos[0].utf8_string(), HasSubstr("'G\xC3\xB6teborg'"));
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);
}

TEST(BossFeeder, ModeByTheFilesStart)
{
    TestSupport::TempDir dir;
    struct Row
    {
        const char* name;
        std::string bytes;
        int mode;
    };
    // The contents decide where there are any: a.txt is taken as records despite its name. For an
    // empty file only the name is left, so session1.xml counts as records and c.txt as plain text.
    const std::vector<Row> rows = {
        {"a.txt", "<ROOT><HISTORY ID=\"1\">", BossHandHistoryFeeder::xmlRecords},
        {"b.txt", "GTech G2 Game #1: Table T - $1/$2 - No Limit Hold'em - 10:00:00 - 2011/05/03\n",
         BossHandHistoryFeeder::plainText},
        {"session1.xml", "", BossHandHistoryFeeder::xmlRecords},
        {"c.txt", "", BossHandHistoryFeeder::plainText},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const wxString path = dir.file(row.name);
        ASSERT_TRUE(TestSupport::writeFile(path, row.bytes));
        // A new feeder for each row, so that the mode found for one file cannot pass for that of
        // the next.
        BossHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        feeder.loadFile(path, true, error);
        EXPECT_EQ(feeder.feedMode(), row.mode);
    }
}

// A file read once, whole, that ends inside its last record after the results: that
// record is converted too; a file still being written waits for its end tag.
TEST(BossFeeder, AFinishedFileCutInsideItsLastRecord)
{
    CurrencyManager::m_inst.init();
    const std::string one = record("1", kCash, kBlinds, kResults);
    std::string cut = record("2", kCash, kBlinds, kResults);
    // Drops both closing tags and leaves the results, so only the end of the record is missing.
    cut.erase(cut.find("</SHOWDOWN>"));
    BossHandHistoryFeeder feeder;
    size_t consumed = 0;
    std::string text = feeder.convertSession(wxString::FromUTF8(one + cut), consumed, false).utf8_string();
    EXPECT_THAT(text, HasSubstr("Game #1:"));
    EXPECT_THAT(text, Not(HasSubstr("Game #2:")));
    // Set back to zero so that the second call reads the first record again; otherwise it would go
    // on behind it and "Game #1:" would be missing.
    consumed = 0;
    text = feeder.convertSession(wxString::FromUTF8(one + cut), consumed, true).utf8_string();
    EXPECT_THAT(text, HasSubstr("Game #1:"));
    EXPECT_THAT(text, HasSubstr("Game #2:"));
    EXPECT_THAT(text, HasSubstr("Bob won ($2.00), showed [Ac Ks]\r\nAnn won ($0.00), mucks\r\n\r\n\r\n"));
}
