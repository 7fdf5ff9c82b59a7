// The MicroGaming feeder: the conversion of the client's XML game and summary records to
// the site's hand text as a table of cases, the game-record files read as they grow, and
// generated client stores read in batches from a private copy, their text read back by the
// registered parser into balanced hands.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/filename.h>

#include "Core/Digests.h"
#include "Database/SQLiteConnection.h"
#include "Sites/Common/StoreSnapshot.h"
#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"
#include "Sites/Common/SiteText.h"

namespace
{
using namespace SiteTestKit;
using Feeder = MicroGamingHandHistoryFeeder;
using SiteText::replaced;

// The euro sign as UTF-8 bytes, so that it can be joined with the other byte strings of the
// expected texts.
const std::string kEuro = "\xE2\x82\xAC";

// Encodes a text as base64 over UTF-16 with the low byte first, the form the records use for
// unicodetablename. 'O' (0x4F) gives the bytes 4F 00. No surrogate pairs are made, so the text
// must stay within U+FFFF.
std::string base64Utf16(const std::string& utf8)
{
    const wxString text = wxString::FromUTF8(utf8);
    Buffer bytes(static_cast<int>(text.length() * 2));
    unsigned char* b = bytes.getData();
    for (size_t i = 0; i < text.length(); ++i)
    {
        const unsigned code = static_cast<unsigned>(text[i].GetValue());
        b[2 * i] = static_cast<unsigned char>(code & 0xFF);
        b[2 * i + 1] = static_cast<unsigned char>(code >> 8);
    }
    return vnxBase64Encode(bytes).utf8_string();
}

// A game record: Ann (seat 1, dealer) posts the small blind, Bob the big blind, Ann folds
// and Bob wins the blinds. `attrs` replaces or adds game attributes, `seats` and `actions`
// the elements.
std::string game(const std::string& id, const std::string& attrs = "", const std::string& seats = "",
                 const std::string& actions = "")
{
    // A non-empty attrs is the complete attribute list: id is then not inserted, and the caller
    // must write it there. In the default list tablename is only "x", so "Oslo" in the output
    // shows that unicodetablename was preferred.
    const std::string head = attrs.empty() ? std::string("hhversion=\"2\" id=\"" + id +
                                                         "\" date=\"2012-08-10 23:38:09\" unicodetablename=\"" +
                                                         base64Utf16("Oslo") +
                                                         "\" tablename=\"x\" stakes=\"0.05|0.10\" betlimit=\"PL\" "
                                                         "tabletype=\"Cash Game\" gametype=\"Omaha\" realmoney=\"true\" "
                                                         "currencysymbol=\"rCA=\" betamount=\"10\" istournament=\"0\" "
                                                         "rake=\"0\"")
                                           : attrs;
    // The default money adds up, which the balance checks on read-back hands need: Ann goes from
    // 10.00 to 9.95, Bob from 10.00 to 10.05, and the pot of 0.15 is the 0.05 and 0.10 blinds. The
    // suits are written in short and long form on purpose; both become one letter.
    return "<Game " + head + ">\n   <Seats>\n" +
           (seats.empty() ? std::string("      <Seat num=\"1\" alias=\"Ann\" balance=\"10.00\" endbalance=\"9.95\" "
                                        "dealer=\"true\"/>\n      <Seat num=\"2\" alias=\"Bob\" balance=\"10.00\" "
                                        "endbalance=\"10.05\"/>\n")
                          : seats) +
           "   </Seats>\n   <Gameplay>\n" +
           (actions.empty() ? std::string("      <Action seq=\"1\" type=\"SmallBlind\" seat=\"1\" value=\"0.05\"/>\n"
                                          "      <Action seq=\"2\" type=\"BigBlind\" seat=\"2\" value=\"0.10\"/>\n"
                                          "      <Action seq=\"3\" type=\"DealCards\" seat=\"2\">\n"
                                          "         <Card value=\"Ace\" suit=\"s\" id=\"1\"/>\n"
                                          "         <Card value=\"10\" suit=\"Hearts\" id=\"2\"/>\n"
                                          "         <Card value=\"9\" suit=\"c\" id=\"3\"/>\n"
                                          "         <Card value=\"8\" suit=\"d\" id=\"4\"/>\n      </Action>\n"
                                          "      <Action seq=\"4\" type=\"Fold\" seat=\"1\"/>\n"
                                          "      <Action type=\"Win\">\n         <Seat num=\"2\" amount=\"0.15\" "
                                          "pot=\"0\"/>\n      </Action>\n")
                            : actions) +
           "   </Gameplay>\n</Game>\n";
}

// The complete text expected for game("7"), compared character by character. It also serves as the
// expected output of the file conversion further down.
const std::string kGameText = "** Game ID 7 Version:2 starting - 2012-08-10 23:38:09\n"
                              "** Oslo [Omaha] (0.05|0.10 PL - " + kEuro + " Cash Game) Real Money\n\n"
                              "- Ann sitting in seat 1 with " + kEuro + "10.00 at end " + kEuro + "9.95 [Dealer]\n"
                              "- Bob sitting in seat 2 with " + kEuro + "10.00 at end " + kEuro + "10.05\n\n"
                              "Ann posted the small blind - " + kEuro + "0.05\n"
                              "Bob posted the big blind - " + kEuro + "0.10\n"
                              "** Dealing card to Bob: A of s, 10 of h, 9 of c, 8 of d\n"
                              "Ann folded\nBob wins " + kEuro + "0.15 from the main pot\n\nEnd of game 7\n\n";

// Unlike the default list this one has no unicodetablename, betamount or rake. The extra part goes
// last and must begin with a space, so an offset found in gameAttrs("") holds for a longer result
// too; the cases use this to replace a value in place.
std::string gameAttrs(const std::string& extra)
{
    return "hhversion=\"2\" id=\"7\" date=\"2012-08-10 23:38:09\" tablename=\"Oslo\" stakes=\"0.05|0.10\" "
           "betlimit=\"PL\" tabletype=\"Cash Game\" gametype=\"Omaha\" realmoney=\"true\" currencysymbol=\"rCA=\" "
           "istournament=\"0\"" + extra;
}

// The text of the record's first line that begins with the prefix (without its line feed).
std::string lineOf(const wxString& text, const std::string& prefix)
{
    // The '\0' switches off the escape character of wxSplit, so a backslash in the text stays an
    // ordinary character.
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        if (line.StartsWith(wxString::FromUTF8(prefix)))
            return line.utf8_string();
    // A missing line gives this message in place of an empty text, so the failed comparison names
    // the prefix that was looked for.
    return "(no line beginning " + prefix + ")";
}
}

TEST(MicroGamingFeeder, GameRecordsToText)
{
    // One feeder converts all the records below, so what it keeps from one record must not show in
    // the next.
    Feeder feeder;
    EXPECT_EQ(feeder.parseXML(wxString::FromUTF8(game("7"))).utf8_string(), kGameText);

    struct Case
    {
        const char* what;
        std::string record;
        std::string prefix;   // the line looked at
        std::string expected; // that line
    };
    // The stakes say 20|40, while the case that uses these attributes posts blinds of 10 and 20.
    // The posted blinds decide, and the line must read 10|20.
    const std::string tourney = "hhversion=\"2\" id=\"8\" date=\"2012-08-10 20:00:00\" tablename=\"Final [12345]\" "
                                "stakes=\"20|40\" betlimit=\"NL\" tabletype=\"MT\" gametype=\"Texas Hold 'em\" "
                                "realmoney=\"true\" istournament=\"1\"";
    // Entities are decoded in one pass: "&amp;lt;" must end as "&lt;" and not as "<". The literal
    // with \xC3\xA9 is split before the "A" because a hex escape would take that letter in. Two
    // records are used again by index after the loop, 7 (action order) and 9 (two pots), so a new
    // case belongs at the end.
    const std::vector<Case> cases = {
        {"entities in a seat alias are decoded once", game("7", "", "<Seat num=\"1\" alias=\"A&amp;B &amp;lt;\" "
                                                               "balance=\"5\" endbalance=\"5\"/>"),
         "- A", "- A&B &lt; sitting in seat 1 with " + kEuro + "5 at end " + kEuro + "5"},
        {"a decoded quotation mark never ends a value; numeric references",
         game("7", "", "<Seat num=\"1\" alias=\"Say &quot;hi&quot; &#233;&#x41;\" balance=\"5\" endbalance=\"5\"/>"),
         "- Say", "- Say \"hi\" \xC3\xA9" "A sitting in seat 1 with " + kEuro + "5 at end " + kEuro + "5"},
        {"game attributes are decoded; a broken unicodetablename falls back to tablename",
         game("7", gameAttrs(" unicodetablename=\"#not base64!\"").replace(
                       gameAttrs("").find("tablename=\"Oslo\""), 16, "tablename=\"Rock &apos;n&apos; Roll\"")),
         "** Rock", "** Rock 'n' Roll [Omaha] (0.05|0.10 PL - " + kEuro + " Cash Game) Real Money"},
        {"a missing version is 0; play money is in dollars and \"Play\"",
         game("7", "id=\"7\" date=\"d\" tablename=\"T\" stakes=\"1|2\" betlimit=\"NL\" tabletype=\"Cash Game\" "
                   "gametype=\"Hold 'em\" realmoney=\"false\""),
         "** ", "** Game ID 7 Version:0 starting - d"},
        {"play money line", game("7", "id=\"7\" date=\"d\" tablename=\"T\" stakes=\"1|2\" betlimit=\"NL\" "
                                      "tabletype=\"Cash Game\" gametype=\"Hold 'em\" realmoney=\"false\""),
         "** T", "** T [Hold 'em] (1|2 NL - $ Cash Game) Play Money"},
        {"seats, the bad-beat mark and the pound",
         game("7", gameAttrs(" tablesize=\"6\" badbeat=\"true\"").replace(gameAttrs("").find("rCA="), 4, "owA=")),
         "** Oslo", "** Oslo [Omaha] (0.05|0.10 PL - \xC2\xA3 Cash Game seats:6 badbeat ) Real Money"},
        {"a tournament: MT is MTT, Hold 'em, brackets made parentheses, doubled stakes corrected",
         game("8", tourney, "<Seat num=\"1\" alias=\"Ann\" balance=\"1500\" endbalance=\"1490\"/>",
              "<Action seq=\"1\" type=\"SmallBlind\" seat=\"1\" value=\"10\"/><Action seq=\"2\" type=\"BigBlind\" "
              "seat=\"2\" value=\"20\"/>"),
         "** Final", "** Final (12345) [Hold 'em] (10|20 NL - MTT) Real Money"},
        {"actions by their numbers; equal numbers in record order; seats 0 and 11 have no name",
         game("7", "", "",
              "<Action seq=\"3\" type=\"Check\" seat=\"2\"/><Action seq=\"1\" type=\"Call\" seat=\"1\" value=\"1\"/>"
              "<Action seq=\"2\" type=\"Bet\" seat=\"0\" value=\"2\"/><Action seq=\"2\" type=\"Raise\" seat=\"11\" "
              "value=\"4\"/>"),
         "Ann", "Ann called - " + kEuro + "1"},
        {"a small blind after all-ins makes them antes",
         game("7", "", "",
              "<Action seq=\"1\" type=\"AllIn\" seat=\"2\" value=\"1\"/><Action seq=\"2\" type=\"SmallBlind\" "
              "seat=\"1\" value=\"0.05\"/>"),
         "Bob", "Bob posted the ante - " + kEuro + "1"},
        {"a win of two pots",
         game("7", "", "", "<Action type=\"Win\"><Seat num=\"1\" amount=\"1\" pot=\"1\"/><Seat num=\"2\" amount=\"2\" "
                           "pot=\"0\"/><Seat num=\"12\" amount=\"3\" pot=\"0\"/></Action>"),
         "Ann wins", "Ann wins " + kEuro + "1 from side pot 1"},
        {"a quick fold carries the pot of the bet amount less the rake",
         game("7", gameAttrs(" betamount=\"30\" rake=\"10\""), "",
              "<Action seq=\"1\" type=\"QuickFold\" seat=\"1\"/>"),
         "Ann", "Ann quickfolded-pot:0.50"},
        {"a fold with shown cards", game("7", "", "", "<Action seq=\"1\" type=\"FoldnShow\" seat=\"1\"><Card value=\"King\" "
                                                       "suit=\"d\"/></Action>"),
         "Ann shows", "Ann shows: K of d"},
        {"an end balance too long is the balance",
         game("7", "", "<Seat num=\"1\" alias=\"Ann\" balance=\"5\" endbalance=\"123456789012345678901\"/>"), "- Ann",
         "- Ann sitting in seat 1 with " + kEuro + "5 at end " + kEuro + "5"},
    };
    // EXPECT lets the remaining cases run after a failure, and the text of the case tells which
    // one failed. Only the first line with the prefix is compared.
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(feeder.parseXML(wxString::FromUTF8(c.record)), c.prefix), c.expected) << c.what;

    // The two-pot win writes both lines; the seat beyond ten none.
    const wxString wins = feeder.parseXML(wxString::FromUTF8(cases[9].record));
    EXPECT_TRUE(wins.Contains(wxString::FromUTF8("Bob wins " + kEuro + "2 from the main pot\n")));
    // Counts the winners by length: " wins " has six characters, so the length lost by removing
    // it, divided by 6, is the number of lines. Three seats stand in the record, and seat 12 must
    // add none.
    EXPECT_EQ(static_cast<int>(wins.length() - replaced(wins, " wins ", "").length()) / 6, 2) << wins.utf8_string();
    // Actions 1, then both 2s in record order, then 3.
    const wxString ordered = feeder.parseXML(wxString::FromUTF8(cases[7].record));
    // The record holds the numbers 3, 1, 2, 2. A sort that did not keep equal numbers in place
    // could swap the bet and the raise. Seats 0 and 11 have no name, so their lines begin with the
    // space that would follow it.
    EXPECT_TRUE(ordered.Contains(wxString::FromUTF8("Ann called - " + kEuro + "1\n bet - " + kEuro + "2\n raised - " +
                                                    kEuro + "4\nBob checked\n")))
        << ordered.utf8_string();
}

TEST(MicroGamingFeeder, SummariesAndBuyins)
{
    Feeder feeder;
    // With a currency sign the "PP" ending is dropped, without one a P is put before both amounts.
    // The text from the slash on is cut off, and so is the character U+0080 before the 5. The last
    // literal is split so that the hex escape does not take in the digit.
    const std::vector<std::pair<std::string, std::string>> buyins = {
        {"10+1PP", "buyin:P10+P1PP"}, {"$10+$1PP", "buyin:$10+$1"}, {"5+0.5/x", "buyin:5+0.5"}, {"\xC2\x80" "5", "buyin:5"}};
    for (const auto& row : buyins)
        EXPECT_EQ(feeder.getBuyinString(wxString::FromUTF8("<X entryrequirements=\"" + row.first + "\">")).utf8_string(),
                  row.second)
            << row.first;
    // Long suit names are cut to one small letter and "Ace" to "A", while a number stays as it is.
    EXPECT_EQ(Feeder::formatCards("<Card value=\"Ace\" suit=\"Spades\"/><Card value=\"10\" suit=\"h\"/>"), "A of s, 10 of h");
    EXPECT_EQ(Feeder::formatCards("no cards"), "");

    // The name holds an entity and a CR LF. Both must be gone in the block, where the line break
    // becomes ", " so that the name stays on one line.
    const std::string summary = "<TournamentSummary>\n<TourneyID>12345</TourneyID><Info name=\"Big &amp; Small\r\nDaily\" "
                                "entryrequirements=\"$5+$0.50\"><PlacesPaid><Place position=\"1\" prize=\"$40\"/>"
                                "<Place position=\"2\" prize=\"$10\"/></PlacesPaid></Info><Player position=\"2\" "
                                "value=\"$10\"/><GameType>NL Hold'em</GameType><Date>2012-08-10 20:00:00</Date>"
                                "</TournamentSummary>\n";
    EXPECT_EQ(feeder.parseXML(wxString::FromUTF8(summary)), "") << "a tournament never seen writes no block";
    // The state set here decides about the output, not the record: the same summary gives nothing
    // while waiting and the full block once the place is filled.
    feeder.setSummaryState("12345", Feeder::SUMMARY_STATE_WAITING_FOR_START);
    EXPECT_EQ(feeder.parseXML(wxString::FromUTF8(summary)), "") << "waiting writes no block";
    feeder.setSummaryState("12345", Feeder::SUMMARY_STATE_PLACE_FILLED);
    // The hero's place and prize come from the Player element, and the place lines from
    // PlacesPaid. Place 2 therefore appears twice, once as the hero's result and once in the prize
    // list.
    EXPECT_EQ(feeder.parseXML(wxString::FromUTF8(summary)).utf8_string(),
              "\n** TNYSUM START **[12345]\nname:\"Big & Small, Daily\" entryrequirements=\"$5+$0.50\"\n"
              "gametype:NL Hold'em\ndate:2012-08-10 20:00:00\nbuyin:$5+$0.50\nheroplace=\"2\" prize=\"$10\"\n"
              "place=\"1\" prize=\"$40\"\nplace=\"2\" prize=\"$10\"\n** TNYSUM END **\n\n");
    // The remembered buy-in follows the game id of the tournament's hands; the summary with a
    // game beside it gives the game only.
    const std::string hand = game("9", "hhversion=\"3\" id=\"9\" date=\"2012-08-10 20:01:00\" tablename=\"Final [12345]\" "
                                       "stakes=\"10|20\" betlimit=\"NL\" tabletype=\"STT\" gametype=\"Hold 'em\" "
                                       "realmoney=\"true\" istournament=\"1\"");
    const wxString both = feeder.parseXML(wxString::FromUTF8(summary + hand));
    EXPECT_EQ(lineOf(both, "** Game"), "** Game ID 9 buyin:$5+$0.50 Version:3 starting - 2012-08-10 20:01:00");
    EXPECT_FALSE(both.Contains("TNYSUM"));
}

TEST(MicroGamingFeeder, GameRecordFilesConvertOnlyWholeElements)
{
    Feeder feeder;
    wxString last;
    // One whole game is followed by the first 200 characters of a second, as when the client is
    // still writing.
    const wxString text = wxString::FromUTF8("----PRIMA.DAT----\n\n" + game("7") + game("8").substr(0, 200));
    const wxString out = feeder.xmlFileParse(text, last);
    EXPECT_EQ(out.utf8_string(), kGameText);
    // The remainder begins with the line feed that followed the first </Game>. It is handed back
    // unchanged, so that later text can be joined to it without a gap.
    EXPECT_EQ(last.utf8_string(), "\n" + game("8").substr(0, 200)) << "the half-written element waits";
    wxString none;
    // Without a single closed element all the input goes to the remainder and nothing is
    // converted.
    EXPECT_EQ(feeder.xmlFileParse("<Game ", none), "");
    EXPECT_EQ(none, "<Game ");

    // Through the registered site: a file that grows by the rest of its last element.
    TestSupport::TempDir dir;
    const wxString path = dir.file("PRIMA.txt");
    const std::string whole = "----PRIMA.DAT----\n" + game("7") + game("8");
    // The last 30 characters begin within the closing tag of the Win action, so the second game
    // also lacks its </Game> at first.
    const size_t cutAt = whole.size() - 30;
    ASSERT_TRUE(TestSupport::writeFile(path, whole.substr(0, cutAt)));
    SiteInterface* site = registeredSite(MicroGamingHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    ParseEventRecorder recorder(*parser);
    SmartPointer<HandHistoryFeeder> feederOfSite = site->getHandHistoryFeeder();
    // The test appends to the same path below, so the file must stay where it is after processing.
    dynamic_cast<HandHistoryFeederText*>(feederOfSite.get())->moveProcessed(false);
    wxString error;
    ASSERT_TRUE(feederOfSite->loadFile(path, false, error)) << error.utf8_string();
    // The mode comes from what the file holds; its name ends in .txt.
    EXPECT_EQ(dynamic_cast<Feeder*>(feederOfSite.get())->mode(), Feeder::MODE_XML);
    // Counts the finished hands over the whole recording, so the numbers add up: 1 after the first
    // pass, 2 after the second.
    auto hands = [&recorder] {
        int n = 0;
        for (const wxString& line : recorder.events())
            n += line.StartsWith("onHandEnd") ? 1 : 0;
        return n;
    };
    // The limit of 50 rounds keeps the test from hanging if the feeder goes on reporting work.
    for (int i = 0; i < 50 && feederOfSite->canProcessNow(); ++i)
        feederOfSite->process(parser.get());
    EXPECT_EQ(hands(), 1);
    {
        // The block closes the file, so the appended bytes are written out before the feeder looks
        // again.
        wxFFile out(path, "ab");
        out.Write(wxString::FromUTF8(whole.substr(cutAt)), wxConvUTF8);
    }
    // The file is not loaded a second time. The feeder must see the growth by itself and join the
    // new text to the part it kept back.
    for (int i = 0; i < 50 && feederOfSite->canProcessNow(); ++i)
        feederOfSite->process(parser.get());
    EXPECT_EQ(hands(), 2);
    feederOfSite->closeFile();
}

namespace
{
// Stops at a failed statement and shows its SQL. The ASSERT leaves this helper only, so the test
// itself goes on.
void run(SQLiteConnection& db, const wxString& sql)
{
    wxString error;
    db.execute(sql, error, nullptr);
    ASSERT_TRUE(error.empty()) << error.utf8_string() << "\n" << sql.utf8_string();
}

// Makes an SQL text literal by doubling the single quotes. Game types such as "Hold 'em" would
// otherwise end the literal early.
wxString sqlText(const std::string& text)
{
    return "'" + SiteText::replaced(wxString::FromUTF8(text), "'", "''") + "'";
}

// A client store: the hands table and a tournament table of the given name ("TournamentInfo"
// or "TournanmentInfo", with its id column named after it).
struct Store
{
    // Must stay declared before path, whose initialiser already asks dir for a file name.
    TestSupport::TempDir dir;
    wxString path;
    explicit Store(const wxString& tourneyTable = "TournamentInfo", const wxString& name = "HH.DAT")
        : path(dir.file(name))
    {
        // The connection lives only as long as the constructor, so no handle stays open on the
        // store when a feeder copies it.
        std::unique_ptr<SQLiteConnection> db = open();
        run(*db, "CREATE TABLE HandHistory (HandID INTEGER, XMLDump TEXT, TableName TEXT)");
        const wxString idColumn = tourneyTable == "TournamentInfo" ? "TournamentID" : "TournanmentID";
        // An empty name makes a store without a tournament table.
        if (!tourneyTable.empty())
            run(*db, "CREATE TABLE " + tourneyTable + " (" + idColumn +
                         " INTEGER, TournamentInfoXML TEXT, PlayerInfoXML TEXT, GameType TEXT, TournamentDate TEXT)");
    }
    // Gives a new connection on each call. The caller closes it by letting the pointer go, which
    // the tests do before they have the feeder read.
    std::unique_ptr<SQLiteConnection> open()
    {
        auto db = std::make_unique<SQLiteConnection>();
        wxString error;
        EXPECT_TRUE(db->connect(path, error, true)) << error.utf8_string();
        return db;
    }
    void addHands(int first, int count, const std::string& table = "Oslo")
    {
        std::unique_ptr<SQLiteConnection> db = open();
        // One transaction around all the rows. Without it SQLite would commit each INSERT on its
        // own, which is slow for 1200 hands.
        run(*db, "BEGIN");
        // Fills the ids from first to first + count - 1. The table argument goes into the
        // TableName column only; the record itself still says "Oslo".
        for (int id = first; id < first + count; ++id)
            run(*db, wxString::Format("INSERT INTO HandHistory VALUES (%d, ", id) + sqlText(game(std::to_string(id))) +
                         ", " + sqlText(table) + ")");
        run(*db, "COMMIT");
    }
};

// A clock whose sleeps only move its time on, far past the store's last change.
StoreSnapshot::Clock quickClock(int64_t& now, int& sleeps)
{
    StoreSnapshot::Clock clock = StoreSnapshot::Clock::real();
    // Starts an hour ahead of the real time, in milliseconds, so that a store written a moment ago
    // already looks settled.
    now = clock.now() + 3600 * 1000;
    // The functions keep references to now and sleeps. Both must outlive the feeder that gets the
    // clock, so the tests declare them before it.
    clock.now = [&now] { return now; };
    clock.sleep = [&now, &sleeps](int ms) {
        now += ms;
        ++sleeps;
    };
    return clock;
}

SmartPointer<HandHistoryFeeder> storeFeeder(const StoreSnapshot::Clock& clock)
{
    SmartPointer<HandHistoryFeeder> feeder = registeredSite(MicroGamingHandHistory::SITE_ID)->getHandHistoryFeeder();
    auto* micro = dynamic_cast<Feeder*>(feeder.get());
    // An ASSERT is not possible in a function that returns a value, hence the EXPECT and the
    // separate check before use.
    EXPECT_TRUE(micro);
    if (micro)
        micro->setClock(clock);
    return feeder;
}

// Counts occurrences that do not overlap, going on after each hit by the length of the part. The
// part must not be empty, as the search would then never move on.
int count(const wxString& text, const wxString& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++n;
    return n;
}
}

TEST(MicroGamingStore, BatchesOfFiveHundredReadBackIntoBalancedHands)
{
    Store store;
    store.addHands(1, 1200);
    // Three hands with higher ids under a fast-fold table name. They come after the normal ones,
    // so they would fall into the last batch if they were taken.
    store.addHands(5000, 3, "Blaze - Rush");
    int64_t now = 0;
    int sleeps = 0;
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(quickClock(now, sleeps));
    auto* micro = dynamic_cast<Feeder*>(feeder.get());
    ASSERT_TRUE(micro);
    wxString error;
    ASSERT_TRUE(feeder->loadFile(store.path, false, error)) << error.utf8_string();
    EXPECT_EQ(micro->mode(), Feeder::MODE_STORE);
    EXPECT_TRUE(micro->rowsPending()) << "the load read the first batch";
    EXPECT_FALSE(feeder->isComplete());
    EXPECT_EQ(feeder->getInfoProgress(), "");
    EXPECT_TRUE(wxFileName::FileExists(micro->copyPath())) << "one snapshot serves the batches of a refresh";
    std::vector<wxString> reads;
    for (int i = 0; i < 3; ++i)
        reads.push_back(micro->readMore());
    // Loading has already taken the first 500 of the 1200 hands into the feeder's buffer, so these
    // reads return the second 500 and then the last 200. With the three fast-fold hands the last
    // count would be 203.
    EXPECT_EQ(count(reads[0], "** Game ID "), 500);
    EXPECT_EQ(count(reads[1], "** Game ID "), 200);
    EXPECT_FALSE(micro->rowsPending());
    EXPECT_EQ(count(reads[1], "Blaze"), 0) << "fast-fold tables are left out";
    EXPECT_TRUE(reads[2].empty()) << "nothing new; the fast-fold hands are never tried again";
    EXPECT_FALSE(wxFileName::FileExists(micro->copyPath())) << "the copy is removed after the last batch";
    EXPECT_TRUE(feeder->atLastHand(false));
    EXPECT_FALSE(feeder->atLastHand(true));

    // The last batch read back (the kit's memory feeder is slow on long texts).
    const Build built = build(Source::site(MicroGamingHandHistory::SITE_ID, Feed::text), reads[1].utf8_string());
    EXPECT_EQ(built.hands.size(), 200u);
    EXPECT_TRUE(built.errors.empty()) << (built.errors.empty() ? "" : built.errors[0].text);
    EXPECT_TRUE(built.moneyFaults().empty()) << (built.moneyFaults().empty() ? "" : built.moneyFaults()[0]);

    // Two feeders of one store use two copies, and a destroyed feeder leaves none.
    SmartPointer<HandHistoryFeeder> other = storeFeeder(quickClock(now, sleeps));
    // The store holds more than one batch, so this feeder still has rows to fetch after loading
    // and its copy must be there.
    ASSERT_TRUE(other->loadFile(store.path, false, error));
    // The path is noted now because the feeder cannot be asked for it after the release.
    const wxString otherCopy = dynamic_cast<Feeder*>(other.get())->copyPath();
    EXPECT_NE(otherCopy, micro->copyPath());
    EXPECT_TRUE(wxFileName::FileExists(otherCopy));
    other.release();
    EXPECT_FALSE(wxFileName::FileExists(otherCopy));
}

TEST(MicroGamingStore, SummariesWaitForTheirTournamentsHands)
{
    // The table exists under two spellings, and the id column is spelt to match. The whole course
    // is run for both.
    for (const wxString table : {"TournamentInfo", "TournanmentInfo"})
    {
        SCOPED_TRACE(table.utf8_string());
        Store store(table);
        const wxString idColumn = table == "TournamentInfo" ? "TournamentID" : "TournanmentID";
        {
            std::unique_ptr<SQLiteConnection> db = store.open();
            // The columns are id, info, player info, game type and date. The date is only 'x', so
            // the real date in the summary block below can only come from a hand.
            run(*db, "INSERT INTO " + table + " VALUES (777, " +
                         sqlText("<Info name=\"Daily\" entryrequirements=\"$5+$0.50\"><PlacesPaid><Place position=\"1\" "
                                "prize=\"$40\"/></PlacesPaid></Info>") +
                         ", 'Awaiting Tournament Start', 'NL Hold''em', 'x')");
        }
        // Two cash hands, which have nothing to do with tournament 777.
        store.addHands(1, 2);
        int64_t now = 0;
        int sleeps = 0;
        SmartPointer<HandHistoryFeeder> feeder = storeFeeder(quickClock(now, sleeps));
        auto* micro = dynamic_cast<Feeder*>(feeder.get());
        wxString error;
        ASSERT_TRUE(feeder->loadFile(store.path, false, error));
        EXPECT_EQ(micro->summaryState("777"), "") << "no hand of the tournament came: withdrawn";

        // A tournament hand arrives while the tournament waits to start.
        const std::string tourneyHand =
            game("50", "hhversion=\"2\" id=\"50\" date=\"2012-08-10 20:01:00\" tablename=\"Daily [777]\" "
                       "stakes=\"10|20\" betlimit=\"NL\" tabletype=\"STT\" gametype=\"Hold 'em\" realmoney=\"true\" "
                       "istournament=\"1\"");
        {
            std::unique_ptr<SQLiteConnection> db = store.open();
            run(*db, "INSERT INTO HandHistory VALUES (50, " + sqlText(tourneyHand) + ", 'Daily')");
        }
        micro->readMore();
        // The hand has come but the player info still says that the start is awaited, so the
        // summary is kept as waiting and not withdrawn.
        EXPECT_EQ(micro->summaryState("777"), Feeder::SUMMARY_STATE_WAITING_FOR_START);

        // The results come, with the tournament's next hand: one summary block, dated by it.
        {
            std::unique_ptr<SQLiteConnection> db = store.open();
            // Replaces the waiting text with a result. Together with the hand added below, this
            // lets the next read complete the summary.
            run(*db, "UPDATE " + table + " SET PlayerInfoXML = '<Player position=\"1\" value=\"$40\"/>' WHERE " +
                         idColumn + " = 777");
            std::string next = tourneyHand;
            // id="50" is seven characters long, and only the first occurrence changes, so the copy
            // is the same hand under a new id.
            next.replace(next.find("id=\"50\""), 7, "id=\"51\"");
            run(*db, "INSERT INTO HandHistory VALUES (51, " + sqlText(next) + ", 'Daily')");
        }
        const wxString text = micro->readMore();
        EXPECT_EQ(count(text, "** TNYSUM START **[777]"), 1) << text.utf8_string();
        EXPECT_TRUE(text.Contains("date:2012-08-10 20:01:00\nbuyin:$5+$0.50\nheroplace=\"1\" prize=\"$40\"\n"));
        EXPECT_EQ(micro->summaryState("777"), Feeder::SUMMARY_STATE_PLACE_FILLED);
        {
            std::unique_ptr<SQLiteConnection> db = store.open();
            std::string later = tourneyHand;
            later.replace(later.find("id=\"50\""), 7, "id=\"52\"");
            run(*db, "INSERT INTO HandHistory VALUES (52, " + sqlText(later) + ", 'Daily')");
        }
        // A further hand of the same tournament arrives, which is when a second block could
        // appear. The state alone must hold it back.
        EXPECT_EQ(count(micro->readMore(), "TNYSUM"), 0) << "a delivered summary is never read again";
    }
}

TEST(MicroGamingStore, FailedReadEndsUntilTheStoreChanges)
{
    TestSupport::LoggedUserFolder log;
    TestSupport::TempDir dir;
    const wxString path = dir.file("broken.dat");
    {
        SQLiteConnection db;
        wxString error;
        ASSERT_TRUE(db.connect(path, error, true));
        // A valid database without the expected hands table: opening it works, and only the query
        // on it fails.
        run(db, "CREATE TABLE Other (x TEXT)");
    }
    int64_t now = 0;
    int sleeps = 0;
    StoreSnapshot::Clock clock = quickClock(now, sleeps);
    int64_t changed = 1000;
    // The change time is under the test's control. It stays at 1000 until the test moves it,
    // whatever happens to the file.
    clock.modified = [&changed](const wxString&) { return changed; };
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(clock);
    wxString error;
    // Loading succeeds although the store cannot be read. The failure shows in the log and in
    // isComplete(), not in the return value.
    ASSERT_TRUE(feeder->loadFile(path, true, error));
    // Loading may wait for the store to settle, so the sleeps up to here are the base for the
    // comparison below.
    const int afterLoad = sleeps;
    SmartPointer<HandHistory> parser = registeredSite(MicroGamingHandHistory::SITE_ID)->getHandHistory();
    for (int i = 0; i < 5 && !feeder->isComplete(); ++i)
        feeder->process(parser.get());
    EXPECT_TRUE(feeder->isComplete()) << "nothing is asked for again";
    EXPECT_EQ(sleeps, afterLoad) << "no further read, no further wait";
    const std::vector<wxString> lines = log.logged("MicroGamingHandHistoryFeeder");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().StartsWith("Unable to load hand histories from dat file: ")) << lines.back().utf8_string();
    changed = 5000;
    // Only the faked change time has moved. That alone makes the feeder count the store as
    // unfinished again.
    EXPECT_FALSE(feeder->isComplete()) << "a changed store is read again";
}

TEST(MicroGamingStore, IdsAreBoundNeverSpliced)
{
    Store store;
    {
        std::unique_ptr<SQLiteConnection> db = store.open();
        // The doubled quotes store the id 1' OR '1'='1 as text, since SQLite keeps a value that is
        // no number as it is even in an INTEGER column. Pasted into a WHERE clause it would be
        // true for all rows. The record inside carries id 66, by which the hand can be told apart.
        run(*db, "INSERT INTO HandHistory VALUES ('1'' OR ''1''=''1', " + sqlText(game("66")) + ", 'Oslo')");
        run(*db, "INSERT INTO HandHistory VALUES (2, " + sqlText(game("2")) + ", 'Oslo')");
    }
    int64_t now = 0;
    int sleeps = 0;
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(quickClock(now, sleeps));
    auto* micro = dynamic_cast<Feeder*>(feeder.get());
    wxString error;
    ASSERT_TRUE(feeder->loadFile(store.path, false, error));
    // The first read went into the feeder's buffer: read its lines through a parser.
    SmartPointer<HandHistory> parser = registeredSite(MicroGamingHandHistory::SITE_ID)->getHandHistory();
    ParseEventRecorder recorder(*parser);
    for (int i = 0; i < 200 && feeder->canProcessNow() && !feeder->isComplete(); ++i)
        feeder->process(parser.get());
    // A set tells which hands came but not how often, so repeated events for one hand do not
    // matter here.
    std::set<wxString> hands;
    for (const wxString& line : recorder.events())
        if (line.StartsWith("onHandBegin('"))
            hands.insert(line.BeforeFirst(','));
    EXPECT_EQ(hands, (std::set<wxString>{"onHandBegin('2'", "onHandBegin('66'"}))
        << "the odd id finds its own row only";
    // Both rows count as read, the one with the odd id too, so nothing comes a second time.
    EXPECT_EQ(micro->readMore(), "");
}

TEST(MicroGamingStore, CutRecordLosesOnlyItsHand)
{
    Store store;
    store.addHands(1, 1);
    {
        std::unique_ptr<SQLiteConnection> db = store.open();
        // The record stops before the DealCards action. It has its seats and both blinds, but no
        // win and no closing tags.
        const std::string cutRecord = game("2").substr(0, game("2").find("<Action seq=\"3\""));
        run(*db, "INSERT INTO HandHistory VALUES (2, " + sqlText(cutRecord) + ", 'Oslo')");
    }
    // A whole hand after the damaged one shows that reading finds its way back at the next record.
    store.addHands(3, 1);
    int64_t now = 0;
    int sleeps = 0;
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(quickClock(now, sleeps));
    wxString error;
    ASSERT_TRUE(feeder->loadFile(store.path, false, error));
    wxString text;
    wxString line;
    auto* micro = dynamic_cast<Feeder*>(feeder.get());
    // Empties the feeder's own buffer, where the load has put the first batch. The line feeds are
    // put back because getNextLine() gives the lines without them.
    while (micro->getNextLine(line))
        text += line + "\n";
    const Build built = build(Source::site(MicroGamingHandHistory::SITE_ID, Feed::text), text.utf8_string());
    std::set<wxString> numbers;
    for (const HandRecord& hand : built.hands)
        numbers.insert(hand.hand_number);
    // Comparing the numbers and not just their count shows that the damaged hand 2 is the one left
    // out and that its blinds did not slip into a neighbour.
    EXPECT_EQ(numbers, (std::set<wxString>{"1", "3"}));
    EXPECT_TRUE(built.moneyFaults().empty());
    // The warning comes in the damaged hand, which the import names with the file.
    ASSERT_EQ(built.warnings.size(), 1u);
    EXPECT_EQ(built.warnings[0].text, "Skipping incomplete hand history.");
    EXPECT_EQ(built.warnings[0].hand, "2");
}
