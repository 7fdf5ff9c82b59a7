// The XML conversion on small fixtures: tournament headers and seat lines, currencies,
// table names, buy-ins and session numbering, play money, Double Up sizes, the rounds
// (all-in posts, action order, "DP", "Raise (NF)", hidden cards, boards run twice), the
// uncalled repair of client 17.1.7.8, the no-winner warning; and the feeder's reading of
// chunks, trailing "</session>", growing files and the last hand.
#include <gtest/gtest.h>

#include <string>

#include <wx/ffile.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerHandHistoryFeeder.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// The three UTF-8 bytes of the euro sign, spelled as escapes so the fixtures do not depend on the
// source file's encoding. Both convert() and has() decode with FromUTF8, so input and expectation
// must both stay UTF-8 byte strings.
const std::string kEuro = "\xE2\x82\xAC";

// One synthetic session. The string members are pasted into the XML unescaped, so each test
// supplies complete elements with their own line ends. The defaults cover what most tests do not
// care about.
struct Session
{
    // Session-level elements, shared by all the games of the document.
    std::string general;
    // Must be a decimal number, because document() passes it through std::stoll, which throws on
    // anything else.
    std::string code = "1001";
    // Start of the single hand. The session's own start date is a separate element in general, and
    // the two may differ.
    std::string date = "2017-07-01 12:30:45";
    std::string players;
    // May stay empty, which gives a game without any round.
    std::string rounds;
    std::string sessionCode = "77";
};

// Builds one game element. Only the hand's start date and the seats go into the inner general
// block; the rounds follow it as siblings.
std::string game(const Session& s)
{
    return "<game gamecode=\"" + s.code + "\">\n<general>\n<startdate>" + s.date + "</startdate>\n<players>\n" +
           s.players + "</players>\n</general>\n" + s.rounds + "</game>\n";
}

// Builds a whole session file. The games differ only in their code, which counts up from s.code:
// with "1001" and three games the codes are 1001, 1002 and 1003.
std::string document(const Session& s, int games = 1)
{
    // The real mode is written before s.general, so a test can add a mode element of its own that
    // comes later in the text.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<session sessioncode=\"" + s.sessionCode +
                       "\">\n<general>\n<mode>real</mode>\n" + s.general + "</general>\n";
    Session copy = s;
    for (int i = 0; i < games; ++i)
    {
        text += game(copy);
        copy.code = std::to_string(std::stoll(copy.code) + 1);
    }
    return text + "</session>\n";
}

// Tournament session with a two-part buy-in and a finishing result. It names its currency only
// through tournamentcurrency; there is no tablecurrency to disagree with it.
const std::string kTournamentGeneral = "<gametype>Holdem NL</gametype>\n<tablename>Table 3</tablename>\n"
                                       "<tournamentname>Sunday Cup</tournamentname>\n<buyin>$4.50 + $0.50</buyin>\n"
                                       "<tournamentcode>9000</tournamentcode>\n<tournamentcurrency>USD</tournamentcurrency>\n"
                                       "<nickname>Hero</nickname>\n<startdate>2017-07-01 12:00:00</startdate>\n"
                                       "<place>3</place>\n<win>$10</win>\n<rewarddrawn>$100</rewarddrawn>\n";
// Cash session: the stakes stand in the game type, and there is no tournament name, code or
// buy-in.
const std::string kCash = "<gametype>Holdem NL $0.01/$0.02</gametype>\n<tablename>Bonn, 1</tablename>\n"
                          "<tablecurrency>USD</tablecurrency>\n<nickname>Hero</nickname>\n"
                          "<startdate>2017-07-01 12:00:00</startdate>\n";
// Hero has a win above zero, so hands built from these seats have a winner and do not depend on
// the no-winner case.
const std::string kHeadsUp = "<player seat=\"3\" name=\"Hero\" chips=\"$2\" dealer=\"1\" win=\"$0.04\"/>\n"
                             "<player seat=\"8\" name=\"Villain\" chips=\"$2\" dealer=\"0\" win=\"$0\"/>\n";
// Action types 1 and 2 are the small and big blind posts, as the expected "Post SB" and "Post BB"
// lines show.
const std::string kBlinds = "<round no=\"0\">\n<action no=\"1\" player=\"Hero\" type=\"1\" sum=\"$0.01\"/>\n"
                            "<action no=\"2\" player=\"Villain\" type=\"2\" sum=\"$0.02\"/>\n</round>\n";

class iPokerXml : public testing::Test
{
protected:
    // The entry list and the skin time zone are reset through the classes, not through an object,
    // so a new feeder alone would not clear them. Without the reset, tournament 9000 seen in one
    // test could turn up as a second entry in the next.
    void SetUp() override
    {
        CurrencyManager::m_inst.init();
        iPokerOptions::resetSkinTimeZone();
        iPokerHandHistoryFeeder::clearTournamentEntries();
    }
    // Repeated calls within one test go through the same feeder, so what it remembers from one
    // document can affect the next. Several tests rely on this, and the order of their calls
    // matters.
    wxString convert(const std::string& text) { return feeder.parseXML(wxString::FromUTF8(text)); }
    iPokerHandHistoryFeeder feeder;
};

// Plain substring search. A "\n" inside the expected part is what pins a line's end or makes two
// lines direct neighbours.
bool has(const wxString& text, const std::string& part)
{
    return text.Contains(wxString::FromUTF8(part));
}
}

TEST_F(iPokerXml, TournamentHeaderSeatLineAndSummary)
{
    Session s;
    s.general = kTournamentGeneral;
    // Both stacks must read as 1,500: in "1.500" the dot is followed by three digits and separates
    // thousands, in "1500.00" it is followed by two and is the decimal point.
    s.players = "<player seat=\"3\" name=\"Hero\" chips=\"1.500\" dealer=\"1\" rebuy=\"2\" addon=\"1\" win=\"30\"/>\n"
                "<player seat=\"5\" name=\"Villain\" chips=\"1500.00\" dealer=\"0\" rebuy=\"12\" win=\"0\"/>\n";
    s.rounds = "<round no=\"0\">\n<action no=\"1\" player=\"Hero\" type=\"1\" sum=\"10\"/>\n"
               "<action no=\"2\" player=\"Villain\" type=\"2\" sum=\"20\"/>\n</round>\n"
               "<round no=\"1\">\n<action no=\"3\" player=\"Hero\" type=\"3\" sum=\"10\"/>\n"
               "<action no=\"4\" player=\"Villain\" type=\"4\" sum=\"0\"/>\n</round>\n";
    const wxString text = convert(document(s));
    // The header takes the hand's own start, 12:30:45, while the summary below takes the
    // session's, 12:00:00.
    EXPECT_TRUE(has(text, "GAME #1001 Texas Hold'em NL  Tournament 2017-07-01 12:30:45/GMT\n")) << text;
    EXPECT_TRUE(has(text, "Table Table 3, 9000 (Tournament: Sunday Cup Buy-In: $4.50 + $0.50)\n")) << text;
    EXPECT_TRUE(has(text, "Seat 3: Hero ($1,500.00 in chips) (REBUY)(REBUY) (ADDON) DEALER\n")) << text;
    EXPECT_TRUE(has(text, "Seat 5: Villain ($1,500.00 in chips) (REBUY)\n")) << text;
    EXPECT_TRUE(has(text, "iPoker Tournament Summary\nTournament #: 9000\nStarted: 2017/07/01 12:00:00 GMT\n")) << text;
    EXPECT_TRUE(has(text, "Buyin: $4.50\nFee: $0.50\nGame: Holdem\nTourney Type: No Limit\nPrize Pool: $100.00\n"))
        << text;
    // The line must end right after the amount, so a rebuy count appended there would break the
    // match.
    EXPECT_TRUE(has(text, "Place: 3, Player: Hero, Won: $10.00,\n")) << "rebuys seen: no count of its own\n" << text;
}

TEST_F(iPokerXml, CurrencyChoiceMismatchAndTableTail)
{
    // Has to exist before the conversion, because the mismatch message is logged while the
    // document is converted.
    TestSupport::LoggedUserFolder user;
    Session s;
    // The two currency elements disagree on purpose: EURO for the tournament, USD for the table.
    // The tournament's wins, and "EURO" is normalised to EUR.
    s.general = "<gametype>Holdem NL</gametype>\n<tablename>Cup 1234567890123456</tablename>\n"
                "<tournamentname>Cup</tournamentname>\n<tablecurrency>USD</tablecurrency>\n<totalbuyin>" + kEuro +
                "5</totalbuyin>\n<buyin>" + kEuro + "4.50 + " + kEuro + "0.50</buyin>\n<nickname>Hero</nickname>\n"
                "<startdate>2017-07-01 12:00:00</startdate>\n<tournamentcurrency>EURO</tournamentcurrency>\n";
    s.players = kHeadsUp;
    s.rounds = kBlinds;
    const wxString text = convert(document(s));
    // The blinds fixture writes "$0.01", yet the output shows euros: the chosen currency decides
    // the sign, not the one on the amount.
    EXPECT_TRUE(has(text, "Post SB " + kEuro + "0.01")) << text;
    // There is no tournament code here, so the session code 77 stands in its place after the table
    // name.
    EXPECT_TRUE(has(text, "Table Cup, 77 (Tournament: Cup")) << "the 16-character tail goes\n" << text;
    const std::vector<wxString> log = user.logged("iPoker");
    // Must be an ASSERT, since the next lines index the first entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].StartsWith("tournamentcurrency mismatch:")) << log[0];
    EXPECT_TRUE(log[0].EndsWith(" using tournamentcurrency:EUR tablecurrency:USD")) << log[0];
}

TEST_F(iPokerXml, BuyInFormsAndSessionNumbering)
{
    struct Row
    {
        std::string table;
        std::string buyin;
        std::string total;
        std::string expected;
    };
    // Four sources for the buy-in. With three parts the middle one is the fee, and 0 and 10 give
    // the 10.00. With no buy-in at all the "$5" in the table name is used. A word such as "Token"
    // is no amount, so the total of $7 steps in. A single amount gets a zero fee. The closing
    // bracket in each expectation makes sure nothing follows the fee.
    const Row rows[] = {{"Twister 1", "$0 + $0.50 + $10", "", "Buy-In: $10.00 + $0.50)"},
                        {"Twister $5 SNG", "", "", "Buy-In: $5+$0)"},
                        {"Table 1", "Token", "$7", "Buy-In: $7+$0)"},
                        {"Table 1", "$10", "", "Buy-In: $10+$0)"}};
    for (const Row& row : rows)
    {
        Session s;
        s.general = "<gametype>Holdem NL</gametype>\n<tablename>" + row.table +
                    "</tablename>\n<tournamentname>T</tournamentname>\n<buyin>" + row.buyin + "</buyin>\n<totalbuyin>" +
                    row.total + "</totalbuyin>\n<tablecurrency>USD</tablecurrency>\n<tournamentcode>5</tournamentcode>\n"
                    "<startdate>2017-07-01 12:00:00</startdate>\n";
        s.players = kHeadsUp;
        s.rounds = kBlinds;
        const wxString text = convert(document(s));
        EXPECT_TRUE(has(text, row.expected)) << row.buyin << "\n" << text;
    }

    // Entry codes: the first session keeps the code, a second gets "-E2", and so does the
    // first session read again.
    Session a;
    a.general = kTournamentGeneral;
    a.players = kHeadsUp;
    a.rounds = kBlinds;
    a.sessionCode = "100";
    EXPECT_TRUE(has(convert(document(a)), "Tournament #: 9000\n"));
    Session b = a;
    b.sessionCode = "200";
    // Same tournament code under another session code, which is what makes it a second entry. The
    // session before it must have been converted first.
    const wxString second = convert(document(b));
    EXPECT_TRUE(has(second, "Tournament #: 9000-E2\n")) << second;
    EXPECT_TRUE(has(second, "Table Type: MULTIENTRY\n"));
    EXPECT_TRUE(has(convert(document(a)), "Tournament #: 9000-E2\n"));

    // Without a code: the session code; code "0" gets the feeder's generated code, the same
    // for every document.
    Session zero = a;
    zero.general.replace(zero.general.find("<tournamentcode>9000"), 20, "<tournamentcode>0</t");
    const wxString z1 = convert(document(zero));
    const wxString z2 = convert(document(zero));
    // Compares just the tournament number line of the two outputs, cut at its line end.
    EXPECT_EQ(z1.Mid(z1.find("Tournament #: ")).BeforeFirst('\n'), z2.Mid(z2.find("Tournament #: ")).BeforeFirst('\n'));
}

TEST_F(iPokerXml, FreerollStacksPlayMoneyAndDoubleUp)
{
    // The same "15.00" chips on either side of a change in the format: the July session is scaled
    // by 100 to 1,500.00, the August one stays 15.00. The date under test is the session's start;
    // the hand's own date keeps its 2017 default, so it cannot be what decides.
    for (const auto& [date, chips] : std::vector<std::pair<std::string, std::string>>{
             {"2015-07-01 10:00:00", "1,500.00"}, {"2015-08-01 10:00:00", "15.00"}})
    {
        Session s;
        // Zero stakes and a table called Freeroll, with no tournament name: the output must still
        // treat it as a tournament.
        s.general = "<gametype>Holdem NL " + kEuro + "0/" + kEuro + "0</gametype>\n<tablename>Freeroll, 42</tablename>\n"
                    "<tablecurrency>EUR</tablecurrency>\n<startdate>" + date + "</startdate>\n";
        s.players = "<player seat=\"1\" name=\"A\" chips=\"15.00\"/>\n<player seat=\"2\" name=\"B\" chips=\"15.00\" win=\"1\"/>\n";
        const wxString text = convert(document(s));
        EXPECT_TRUE(has(text, "Seat 1: A (" + kEuro + chips + " in chips)")) << date << "\n" << text;
        EXPECT_TRUE(has(text, "(Tournament: Freeroll Buy-In:")) << text;
    }
    Session fun;
    // This is the second mode element in the document, after the "real" one from document(), and
    // the expectations need this later one to count.
    fun.general = kCash + "<mode>fun</mode>\n";
    fun.players = kHeadsUp;
    fun.rounds = kBlinds;
    wxString text = convert(document(fun, 2));
    // Replace returns the number of replacements, which serves here as an occurrence count; the
    // changed text is not used again.
    EXPECT_EQ(static_cast<int>(text.Replace("Table (Fun) Bonn, 1\n", "x", true)), 2) << "once per table, every game";
    // Converts the same table once more with the same feeder, so a mark stored with the name must
    // not be added twice.
    EXPECT_FALSE(has(convert(document(fun)), "(Fun) (Fun)"));

    Session up;
    up.general = "<gametype>Holdem NL</gametype>\n<tablename>Double Up, 10, x</tablename>\n"
                 "<tournamentname>Double Up</tournamentname>\n<buyin>$1 + $0.10</buyin>\n"
                 "<tablecurrency>USD</tablecurrency>\n<startdate>2017-07-01 12:00:00</startdate>\n";
    // Three seats give the "{*3}" in the table name.
    up.players = "<player seat=\"1\" name=\"A\" chips=\"100\"/>\n<player seat=\"2\" name=\"B\" chips=\"100\"/>\n"
                 "<player seat=\"3\" name=\"C\" chips=\"100\" win=\"10\"/>\n";
    EXPECT_TRUE(has(convert(document(up)), "Double Up {*3}, 10"));
    // Only two players are left, as after a knockout. The size must come from what the feeder kept
    // from the previous conversion, so these two calls cannot be swapped or given separate
    // feeders.
    up.players = "<player seat=\"1\" name=\"A\" chips=\"100\"/>\n<player seat=\"2\" name=\"B\" chips=\"100\" win=\"1\"/>\n";
    EXPECT_TRUE(has(convert(document(up)), "Double Up {*3}, 10")) << "the first game's size stays";
}

TEST_F(iPokerXml, RoundsActionsAndBoards)
{
    Session s;
    s.general = kCash;
    // Hero's stack equals the big blind, so posting it puts him all in. Villain's board wins of
    // 0.02 each add up to his 0.04 and carry no currency sign.
    s.players = "<player seat=\"3\" name=\"Hero\" chips=\"$0.02\" dealer=\"1\" win=\"$0\"/>\n"
                "<player seat=\"8\" name=\"Villain\" chips=\"$2\" win=\"$0.04\" board1win=\"0.02\" board2win=\"0.02\"/>\n";
    // The actions are listed out of order, so the output must follow the "no" attribute: Villain's
    // post first, then Hero's. The board names are bare quoted words rather than attributes, which
    // strict XML would not allow and the reader has to accept.
    s.rounds = "<round no=\"0\">\n<action no=\"2\" player=\"Hero\" type=\"2\" sum=\"$0.02\"/>\n"
               "<action no=\"1\" player=\"Villain\" type=\"1\" sum=\"$0.01\"/>\n"
               "<action no=\"3\" player=\"Villain\" type=\"9\" sum=\"$0.01\"/>\n</round>\n"
               "<round no=\"1\">\n<cards type=\"Pocket\" player=\"Hero\">X X</cards>\n"
               "<cards type=\"Pocket\" player=\"Villain\">SA HA</cards>\n"
               "<action no=\"5\" player=\"Villain\" type=\"23\" sum=\"$0.02\"/>\n"
               "<action no=\"4\" player=\"Hero\" type=\"4\" sum=\"D P\"/>\n</round>\n"
               "<round no=\"2\">\n<cards type=\"Flop\" \"board1\">S2 S3 S4</cards>\n"
               "<cards type=\"Flop\" \"board2\">D2 D3 D4</cards>\n</round>\n";
    const wxString text = convert(document(s));
    // The hole cards line follows the big blind directly, so the type 9 action between them must
    // leave no line.
    EXPECT_TRUE(has(text, "Villain: Post SB $0.01\nHero: Post BB Allin $0.02\n*** HOLE CARDS ***\n")) << text;
    EXPECT_FALSE(has(text, "Dealt to Hero")) << "hidden cards";
    EXPECT_FALSE(has(text, "Hero: Check")) << "the DP action is skipped";
    EXPECT_TRUE(has(text, "Villain: Raise (NF) $0.02\n")) << text;
    EXPECT_FALSE(has(text, "*** FLOP *** [")) << text;
    // Each flop gets its own heading, and with no later street the summary comes straight after
    // the second.
    EXPECT_TRUE(has(text, "*** FLOP (FIRST) *** [S2 S3 S4]\n*** FLOP (SECOND) *** [D2 D3 D4]\n*** SUMMARY")) << text;
    // The amounts gain the currency sign that the attributes lack.
    EXPECT_TRUE(has(text, "Villain: wins first board $0.02\nVillain: wins second board $0.02\n")) << text;
    EXPECT_TRUE(has(text, "Villain: Shows [SA HA]\n")) << text;
}

TEST_F(iPokerXml, UncalledRepairAndNoWinner)
{
    Session s;
    s.general = kCash + "<client_version>17.1.7.8</client_version>\n";
    // Villain's $0.01 is exactly the part of his $0.02 blind that Hero's $0.01 did not match:
    // money returned, not won.
    s.players = "<player seat=\"3\" name=\"Hero\" chips=\"$2\" win=\"$0.03\"/>\n"
                "<player seat=\"8\" name=\"Villain\" chips=\"$2\" win=\"$0.01\"/>\n";
    s.rounds = kBlinds + "<round no=\"1\">\n<action no=\"3\" player=\"Hero\" type=\"0\" sum=\"$0\"/>\n</round>\n";
    const wxString repaired = convert(document(s));
    EXPECT_TRUE(has(repaired, "Uncalled:Y ")) << repaired;
    EXPECT_FALSE(has(repaired, "Villain: wins $0.01")) << repaired;
    // The pot is Hero's 0.03, which is also the two blinds together, and not the 0.04 that the win
    // attributes add up to.
    EXPECT_TRUE(has(repaired, "Total pot $0.03 ")) << repaired;

    Session none;
    none.general = kCash;
    // Neither seat has a win attribute, and the client version is left out, so only the warning is
    // at stake.
    none.players = "<player seat=\"3\" name=\"Hero\" chips=\"$2\"/>\n<player seat=\"8\" name=\"Villain\" chips=\"$2\"/>\n";
    none.rounds = kBlinds + "<round no=\"1\">\n<action no=\"3\" player=\"Hero\" type=\"3\" sum=\"$0.01\"/>\n"
                            "<action no=\"4\" player=\"Villain\" type=\"4\" sum=\"$0\"/>\n</round>\n";
    EXPECT_TRUE(has(convert(document(none)), "Warning: No winner found in hand #1001\n"));
}

// ---- The feeder's reading -------------------------------------------------------------------

TEST(iPokerXmlFile, ChunkEdgesInsideACharacterAndLeadingContinuationBytes)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("chunk.bin");
    // The literal is split because a hex escape takes every hex digit that follows; joined, "cd"
    // would become part of the escape.
    TestSupport::writeFile(path, std::string("ab\xC3\xA9" "cd"));
    // Binary mode keeps the position in plain bytes, which the check on Tell() needs.
    wxFFile in(path, "rb");
    // Three bytes are "a", "b" and the first half of a two-byte character. The half is given back,
    // so the next read starts at byte 2 and sees the character whole.
    EXPECT_EQ(readXmlFile(in, 3), "ab");
    EXPECT_EQ(in.Tell(), 2) << "moved back before the cut character";
    EXPECT_EQ(readXmlFile(in, 10), wxString::FromUTF8("\xC3\xA9" "cd"));

    const wxString lead = dir.file("lead.bin");
    // Two continuation bytes with no lead byte, as when reading starts in the middle of a
    // character. They are dropped and the text begins at the "x".
    TestSupport::writeFile(lead, std::string("\xA9\xA9xyz"));
    wxFFile second(lead, "rb");
    EXPECT_EQ(readXmlFile(second, 10), "xyz");
}

TEST(iPokerXmlFile, ManualImportNeverConvertsTheTrailingSessionEnd)
{
    // These tests do not use the fixture, so the currencies have to be set up here before hands
    // are converted.
    CurrencyManager::m_inst.init();
    TestSupport::TempDir dir;
    Session s;
    s.general = kCash;
    s.players = kHeadsUp;
    s.rounds = kBlinds;
    const wxString path = dir.file("session.xml");
    TestSupport::writeFile(path, document(s, 3));
    iPokerHandHistoryFeeder feeder;
    feeder.moveProcessed(false);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
    EXPECT_EQ(feeder.readMode(), 1);
    iPokerHandHistory parser;
    int hands = 0;
    // Counts finished hands. The parameter types must match the signal's, though the values are
    // ignored; the count lives outside so the test can read it after the loop.
    struct Counter
    {
        int* n;
        void end(double, double, bool, double) { ++*n; }
    } counter{&hands};
    Slot slot = parser.signalHandEnd.connect(
        new SlotT_MemFunc<Counter, double, double, bool, double>(&parser.signalHandEnd, &counter, &Counter::end));
    // Runs until the feeder is complete or has nothing it can process. The cap turns a feeder that
    // never finishes into a failed count instead of a hanging test.
    for (int i = 0; i < 10000 && !feeder.isComplete() && feeder.canProcessNow(); ++i)
        feeder.process(&parser);
    // Exactly one end per game: the closing session tag left after the third must not be handed on
    // as a fourth hand.
    EXPECT_EQ(hands, 3);
}

TEST(iPokerXmlFile, ModesAndLastHand)
{
    TestSupport::TempDir dir;
    Session s;
    s.general = kCash;
    s.players = kHeadsUp;
    s.rounds = kBlinds;
    struct Row
    {
        const char* name;
        std::string text;
        int mode;
    };
    // The mode depends on name and content: an XML extension in any of these letter cases gives 1,
    // the same document under .txt gives 2, and plain text gives 0.
    const Row rows[] = {{"Session.XML", document(s), 1}, {"a.txt", document(s), 2}, {"b.txt", "GAME #1 text\n", 0}};
    for (const Row& row : rows)
    {
        const wxString path = dir.file(row.name);
        TestSupport::writeFile(path, row.text);
        // A new feeder for each file, so no mode or position carries over from the row before.
        iPokerHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error));
        EXPECT_EQ(feeder.readMode(), row.mode) << row.name;
        if (row.mode == 1)
        {
            // Asked straight after loading, before any call to process(), so the document's single
            // game has not been consumed.
            EXPECT_FALSE(feeder.atLastHand(false)) << "a whole hand is still unread";
        }
    }
}
