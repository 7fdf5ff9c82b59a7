// The Everest session-file feeder: XML session files turned into the hand text the parser
// reads (stakes, table labels, seats, blinds, cards, actions, results), how a file is told
// to be a session file, and data that is not UTF-8.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <clocale>
#include <string>

#include "Core/Settings/Options.h"
#include "Sites/Everest/EverestHandHistoryFeeder.h"
#include "Support/TestSupport.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
// The dots in the id matter to a later row: when a hand of this session is written as a
// tournament's, "1.2.3" appears as "Tourney ID: 123".
const std::string kRing = "<SESSION time=\"1\" tableName=\"Alpha - 1\" id=\"1.2.3\" type=\"ring\" money=\"$\" "
                          "screenName=\"Ann\" game=\"hold-em\" gametype=\"no-limit\"/>\n";

// A heads-up hand between Ann (position 0, the button) and Bob; `stakes` is the HAND
// element's stakes attributes, `blinds` its BLIND elements and `actions` what follows
// the hole cards.
std::string hand(const std::string& stakes, const std::string& blinds, const std::string& actions,
                 const std::string& id = "1")
{
    // Balances are in hundredths, so 10000 is $100.00. The time is in seconds since 1970:
    // 1291155932 is 22:25:32 UTC on 2010/11/30, and the converted text shows 17:25:32, five hours
    // earlier. Hole cards come one at a time, seat by seat, and Bob's are hidden as "--", so he
    // gets no "Dealt to" line.
    return "<HAND time=\"1291155932\" id=\"" + id + "\" index=\"0\" " + stakes +
           ">\n  <SEAT position=\"0\" name=\"Ann\" balance=\"10000\"/>\n  <SEAT position=\"1\" name=\"Bob\" "
           "balance=\"20000\"/>\n  <DEALER position=\"0\"/>\n" +
           blinds +
           "  <HOLE position=\"0\">Ah</HOLE>\n  <HOLE position=\"1\">--</HOLE>\n  <HOLE position=\"0\">10d</HOLE>\n"
           "  <HOLE position=\"1\">--</HOLE>\n" +
           actions + "</HAND>\n";
}

const std::string kBlinds = "  <BLIND position=\"0\" amount=\"50\" penalty=\"0\"/>\n  <BLIND position=\"1\" "
                            "amount=\"100\" penalty=\"0\"/>\n";

// The hand with its last hole card left out.
std::string oddHoles(std::string xml)
{
    // The same line occurs twice in a hand, once for each of Bob's cards; rfind takes the second,
    // leaving three cards for two players. The text must match the one hand() writes, since
    // erase() throws when nothing is found.
    const std::string last = "  <HOLE position=\"1\">--</HOLE>\n";
    xml.erase(xml.rfind(last), last.size());
    return xml;
}

std::string convert(const std::string& xml)
{
    // A new feeder for each call keeps session data from one conversion out of the next.
    EverestHandHistoryFeeder feeder;
    return feeder.convert(wxString::FromUTF8(xml)).utf8_string();
}
}

TEST(EverestFeeder, ConvertsAHandIntoTheParsersText)
{
    // Bet amounts are what a player adds, not the total. Ann's 250 on top of her 50 blind becomes
    // "raises to $3.00", and Bob's 200 on top of his 100 equals that and is a call. On the flop an
    // amount of 0 is a check and the first 500 is a bet.
    const std::string actions = "  <BET position=\"0\" amount=\"250\"/>\n  <BET position=\"1\" amount=\"200\"/>\n"
                                "  <SWEEP rake=\"0\">600</SWEEP>\n  <COMMUNITY>2c, 3d, 10h</COMMUNITY>\n"
                                "  <BET position=\"1\" amount=\"0\"/>\n  <BET position=\"0\" amount=\"500\"/>\n"
                                "  <FOLD position=\"1\"/>\n  <PUSH position=\"0\" amount=\"500\"/>\n"
                                "  <SHOW position=\"0\">Ah, 10d</SHOW>\n  <SHOW position=\"0\">Ah, 10d</SHOW>\n"
                                "  <CHAT position=\"1\">gg / wp</CHAT>\n  <WIN position=\"0\" amount=\"600\"/>\n";
    // Seat numbers are positions plus one. The ten is written "T" in hole and shown cards but
    // stays "10h" on the board. Each SHOW element gives its own line, while the summary repeats
    // Ann's cards once, and the chat line leaves no trace.
    EXPECT_EQ(convert(kRing + hand("blinds=\"$.50/$1\"", kBlinds, actions)),
              "EverestPoker Game #1: Table Alpha - 1 - $0.50/$1 - No Limit Hold'em - 17:25:32 - 2010/11/30\n"
              "Seat 1: Ann ($100.00)\n"
              "Seat 2: Bob ($200.00)\n"
              "Ann posts the small blind of $0.50\n"
              "Bob posts the big blind of $1.00\n"
              "The button is in seat #1\n"
              "*** HOLE CARDS ***\n"
              "Dealt to Ann [Ah Td]\n"
              "Ann raises to $3.00\n"
              "Bob calls $2.00\n"
              "*** FLOP *** [2c 3d 10h]\n"
              "Bob checks\n"
              "Ann bets $5.00\n"
              "Bob folds\n"
              "Uncalled bet of $5.00 returned to Ann\n"
              "Ann shows [Ah Td]\n"
              "Ann shows [Ah Td]\n"
              "*** SUMMARY ***\n"
              "Ann shows [Ah Td]\n"
              "Ann collects $6.00\n"
              "\n");
}

TEST(EverestFeeder, StakesLabelsBlindsAndEnds)
{
    // The win of 150 is the sum of the two blinds in kBlinds, 50 and 100.
    const std::string fold = "  <FOLD position=\"0\"/>\n  <WIN position=\"1\" amount=\"150\"/>\n";
    struct Row
    {
        const char* what;
        std::string xml;
        std::string shows;
        std::string lacks;
    };
    // The session's mark is "kr", and the row using it writes the decimals with a comma:
    // "0,50kr/1kr" has to come out as "kr0.50/kr1", with the mark moved to the front and a point
    // for the comma.
    const std::string kr = "<SESSION tableName=\"Oslo\" id=\"9\" type=\"ring\" money=\"kr\" game=\"omaha-hi\" "
                           "gametype=\"pot-limit\"/>\n";
    const std::string noMoney = "<SESSION tableName=\"Oslo\" id=\"9\" type=\"ring\" money=\"\" game=\"hold-em\" "
                                "gametype=\"no-limit\"/>\n";
    const std::string tourney = "<SESSION tableName=\"Cup\" id=\"77.1\" type=\"tournament\" money=\"$\" "
                                "game=\"hold-em\" gametype=\"no-limit\"/>\n";
    const std::string limit = "<SESSION tableName=\"Oslo\" id=\"9\" type=\"ring\" money=\"$\" game=\"hold-em\" "
                              "gametype=\"fixed-limit\"/>\n";
    // Several rows carry a decoy in the last column. The limit row gives blinds of $9/$9 that must
    // not be used, and the row without stakes checks that no "<blinds>" marker is left in the text
    // once the posted 100 and 200 have become $1/$2. In the row without a win, Ann's 50 on top of
    // her 50 blind equals Bob's 100, so each gets $1.00 back.
    const Row rows[] = {
        {"kr stakes written behind the amounts", kr + hand("blinds=\"0,50kr/1kr\"", kBlinds, fold),
         "Table Oslo - kr0.50/kr1 - Pot Limit Omaha - ", ""},
        {"no money mark writes dollars", noMoney + hand("blinds=\"$1/$2\"", kBlinds, fold), "Seat 1: Ann ($100.00)",
         ""},
        {"no stakes: the blinds make them", kRing + hand("", "  <BLIND position=\"0\" amount=\"100\" penalty=\"0\"/>\n"
                                                           "  <BLIND position=\"1\" amount=\"200\" penalty=\"0\"/>\n",
                                                     fold),
         "Table Alpha - 1 - $1/$2 - No Limit", "<blinds>"},
        {"limit sessions read the stakes attribute", limit + hand("stakes=\"$1/$2\" blinds=\"$9/$9\"", kBlinds, fold),
         "Table Oslo - $1/$2 - Limit Hold'em", "$9"},
        {"stakes without a currency mark are a tournament's, in a ring session too",
         kRing + hand("blinds=\"50/100\"", kBlinds, fold), "EverestPoker Game #1: Tourney ID: 123, Table Alpha - 1 - 50/100 - ", ""},
        {"stakes holding PS are a ring game's, in a tournament session too",
         tourney + hand("blinds=\"10 PS/20 PS\"", kBlinds, fold), "#1: Table Cup - 10 PS/20 PS - ", "Tourney ID"},
        {"a penalty blind posts the penalty, then the amount",
         kRing + hand("blinds=\"$1/$2\"", "  <BLIND position=\"0\" amount=\"5\" penalty=\"10\"/>\n  <BLIND "
                                          "position=\"1\" amount=\"100\" penalty=\"0\"/>\n",
                      fold),
         "Ann posts the small blind of $0.10\nAnn posts $0.05\nBob posts the big blind of $1.00\n", ""},
        {"a lone blind is the big blind and its amount the level",
         kRing + hand("blinds=\"$1/$2\"", "  <BLIND position=\"1\" amount=\"100\" penalty=\"0\"/>\n",
                      "  <BET position=\"0\" amount=\"100\"/>\n" + fold),
         "Bob posts the big blind of $1.00\nThe button is in seat #1\n*** HOLE CARDS ***\nDealt to Ann [Ah Td]\nAnn calls $1.00\n",
         "small blind"},
        {"no win: every seat's put-in of the last street is returned",
         kRing + hand("blinds=\"$1/$2\"", kBlinds, "  <BET position=\"0\" amount=\"50\"/>\n"),
         "*** SUMMARY ***\nUncalled bet of $1.00 returned to Ann\nUncalled bet of $1.00 returned to Bob\n\n", "collects"},
        {"a hold'em hand with an odd number of hole cards deals nobody",
         kRing + oddHoles(hand("blinds=\"$1/$2\"", kBlinds, fold)), "*** HOLE CARDS ***\nAnn folds", "Dealt to"},
    };
    for (const Row& row : rows)
    {
        const std::string text = convert(row.xml);
        EXPECT_THAT(text, HasSubstr(row.shows)) << row.what;
        // An empty text is contained in every string, so for rows that leave the column empty the
        // negated match would fail; they skip it.
        if (!row.lacks.empty())
        {
            EXPECT_THAT(text, Not(HasSubstr(row.lacks))) << row.what;
        }
    }
}

TEST(EverestFeeder, ResultsAndCutHands)
{
    const std::string fold = "  <FOLD position=\"0\"/>\n  <WIN position=\"1\" amount=\"150\"/>\n";
    // The money mark is empty in this session, yet the win of 150 is still written as $1.50.
    const std::string tourney = "<SESSION tableName=\"Cup\" id=\"77\" type=\"tournament\" money=\"\" game=\"hold-em\" "
                                "gametype=\"no-limit\"/>\n";
    // Places after the last hand follow its last line directly; a prize before the last
    // place of its gap is left out.
    const std::string text = convert(tourney + hand("blinds=\"10/20\"", kBlinds, fold) +
                                     "<PRIZE name=\"Zed\" place=\"3\" prize=\"$9\"/>\n<PLACE name=\"Bob\" place=\"2\"/>\n"
                                     "<PRIZE name=\"Ann\" place=\"1\" prize=\"$20.00\"/>\n");
    // A place without a prize is written with "$$0", while a prize is copied as it stands. Zed's
    // prize comes before Bob's place in the same gap, so it is left out, whereas Ann's after it is
    // kept.
    EXPECT_THAT(text, HasSubstr("Bob collects $1.50\nBob finished in place 2 and won $$0\n"
                                "Ann finished in place 1 and won $20.00\n\n"));
    EXPECT_THAT(text, Not(HasSubstr("Zed")));

    // A hand cut by the end of the data is dropped; the results before it stay.
    const std::string full = hand("blinds=\"$1/$2\"", kBlinds, fold, "5");
    // The ids 5 and 6 tell the whole hand from the cut one. The first 120 characters of the second
    // end inside its second SEAT element, long before the closing tag.
    const std::string cut = convert(kRing + full + "<PLACE name=\"Bob\" place=\"4\"/>\n" +
                                    hand("blinds=\"$1/$2\"", kBlinds, fold, "6").substr(0, 120));
    EXPECT_THAT(cut, HasSubstr("EverestPoker Game #5:"));
    EXPECT_THAT(cut, HasSubstr("Bob finished in place 4 and won $$0\n\n"));
    EXPECT_THAT(cut, Not(HasSubstr("Game #6")));

    // No blinds, or no hole cards: no text at all.
    EXPECT_THAT(convert(kRing + hand("blinds=\"$1/$2\"", "", fold)), Not(HasSubstr("Game #")));
}

// Four files cover the ways in: an upper-case extension, session content under a .txt name, plain
// hand text that must pass through unchanged, and a session with a byte that is not UTF-8.
TEST(EverestFeeder, SessionFilesAreToldByNameOrContentAndNonUtf8IsReadAsWindows1252)
{
    TestSupport::TempDir dir;
    const std::string session = kRing + hand("blinds=\"$1/$2\"", kBlinds,
                                             "  <FOLD position=\"0\"/>\n  <WIN position=\"1\" amount=\"150\"/>\n");
    ASSERT_TRUE(TestSupport::writeFile(dir.file("a.XML"), session));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("b.txt"), session));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("c.txt"), "EverestPoker Game #9: plain text\n"));
    // A name in the client's Windows code page: one byte that is not UTF-8.
    std::string latin = session;
    // The literal is split after \xE9 because a hexadecimal escape takes in every hex digit that
    // follows, and the "b" of the name is one. The 10 is the length of name="Bob".
    latin.replace(latin.find("name=\"Bob\""), 10, "name=\"B\xE9" "b\"");
    ASSERT_TRUE(TestSupport::writeFile(dir.file("d.xml"), latin));

    auto firstLine = [](const wxString& path, bool& session) {
        EverestHandHistoryFeeder feeder;
        wxString error;
        // An EXPECT is used because ASSERT needs a function that returns nothing, and this lambda
        // returns the line.
        EXPECT_TRUE(feeder.loadFile(path, true, error)) << error;
        session = feeder.isSessionMode();
        wxString line;
        feeder.getNextLine(line);
        return line.utf8_string();
    };
    bool isSession = false;
    EXPECT_THAT(firstLine(dir.file("a.XML"), isSession), HasSubstr("EverestPoker Game #1: Table Alpha - 1"));
    EXPECT_TRUE(isSession);
    EXPECT_THAT(firstLine(dir.file("b.txt"), isSession), HasSubstr("EverestPoker Game #1:"));
    EXPECT_TRUE(isSession);
    EXPECT_EQ(firstLine(dir.file("c.txt"), isSession), "EverestPoker Game #9: plain text");
    EXPECT_FALSE(isSession);

    EverestHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(dir.file("d.xml"), true, error));
    wxString all;
    wxString line;
    while (feeder.getNextLine(line))
        all += line + "\n";
    // In Windows-1252 the byte E9 is the letter é, which is C3 A9 in UTF-8. The name has to come
    // out the same in the seat line and in the result line, or the two would look like different
    // players.
    EXPECT_THAT(all.utf8_string(), HasSubstr("Seat 2: B\xC3\xA9" "b ($200.00)"));
    EXPECT_THAT(all.utf8_string(), HasSubstr("B\xC3\xA9" "b collects $1.50"));
}

TEST(EverestFeeder, RedecodingChangesNothingInTheProgramsLocaleAndRepairsSingleByteText)
{
    const wxString euro = wxString::FromUTF8("90 \xE2\x82\xAC");
    EXPECT_EQ(EverestHandHistoryFeeder::redecodeAsUtf8(euro), euro);
    // In a single-byte locale the UTF-8 bytes of the euro sign read one by one become the
    // sign again.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text behind the returned
    // pointer.
    const std::string saved = previous ? previous : "C";
    // A call that fails leaves the locale as it was, so the skip has nothing to restore. The names
    // are tried in turn because systems differ in which one they install.
    if (!std::setlocale(LC_CTYPE, "C.ISO-8859-1") && !std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") &&
        !std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1"))
        GTEST_SKIP() << "no single-byte locale is installed";
    // Each byte becomes one character here, so the euro sign arrives as three; redecoding has to
    // join them into one again.
    const wxString asBytes("90 \xE2\x82\xAC", wxConvISO8859_1);
    EXPECT_EQ(EverestHandHistoryFeeder::redecodeAsUtf8(asBytes), euro);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // check above is an EXPECT, which lets this line run even when it fails.
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(EverestFeeder, APositionBeyondTheTableRefusesTheHand)
{
    std::string xml = kRing + hand("blinds=\"$1/$2\"", kBlinds, "  <FOLD position=\"0\"/>\n  <WIN position=\"1\" amount=\"150\"/>\n");
    // The 18 is the length of <SEAT position="1", closing quote included, so just the number
    // changes and the rest of the element stays.
    xml.replace(xml.find("<SEAT position=\"1\""), 18, "<SEAT position=\"12\"");
    const std::string text = convert(xml);
    // The whole hand gives way to one error line and a blank line. No part of it is written, not
    // even the header, and the hand's id is named so that it can be found in the session file.
    EXPECT_EQ(text, "Error: Invalid seat position in hand #1\n\n");
}
