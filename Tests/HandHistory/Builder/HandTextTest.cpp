// The normalised hand text as the hand record builder writes it: whole texts compared
// byte for byte, the header, Player and table-property elements, the finishing sequence,
// and the names that must survive a trip through the writer and the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/datetime.h>

#include "Core/TextEscapes.h"
#include "HandHistory/Input/GenericHandHistory.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

// Both sides of a comparison go through UTF-8 bytes, so gtest compares byte for byte and prints a
// readable text when a case fails, whatever character type wxString uses inside.
static std::string u8(const wxString& text)
{
    return text.utf8_string();
}
// A macro rather than a function, so a failure reports the line of the case and the case can
// stream more text behind it with <<. The preprocessor splits arguments at commas that stand
// merely inside braces, so a list of expected lines has to sit inside the parentheses of
// lines(...).
#define EXPECT_TEXT(a, b) EXPECT_EQ(u8(a), u8(b))

namespace
{
// A parser that reads nothing: the cases call its events themselves, in the order a
// site parser reports a hand.
class EventSource : public HandHistory
{
public:
    // The id has to agree with WriterSite::getSiteID() and with the one id siteNameOf() knows,
    // because the expected texts carry both the number and the name looked up for it. The site
    // name in the text comes from that lookup: AnInvalidDateAndAnUnknownSite gives the parser the
    // name "Other" and still gets an empty site attribute.
    EventSource()
        : HandHistory(97400, "WriterSite", "Writer Site")
    {
    }
    bool nextLine(wxString) override { return true; }
    bool supportsHistory(const wxString&, const wxString&) override { return false; }
};

// The site of the texts, registered once so that the reader finds it by name.
class WriterSite : public SiteInterface
{
public:
    int getSiteID() override { return 97400; }
    wxString getSiteAbbr() override { return "WRS"; }
    wxString getSiteName() override { return "WriterSite"; }
    // The cases that read a text back construct their GenericHandHistory themselves, so an empty
    // pointer is enough for the parser here and for the feeder below.
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
};

// Any id but 97400 gives an empty name rather than an error. AnInvalidDateAndAnUnknownSite relies
// on that: its id 55 must come out as site="" with the number kept.
wxString siteNameOf(int id)
{
    return id == 97400 ? "WriterSite" : wxString();
}
// Ids 7 and 8 stand for a single-table and a multi-table tournament; any other id, such as the 0
// of a cash hand or of "an unknown table type", has an empty description.
wxString tableTypeDescOf(int id)
{
    return id == 7 ? "STT Turbo (9 max)" : id == 8 ? "MTT 12-Table Hyper-Turbo" : wxString();
}
// Gives the parts of a description that the Tournament element shows. Id 8 becomes "MTT 12-Table
// Hyper-Turbo", which yields 12 tables, speed H and flags B; id 7 yields one table, T and S. An
// empty description would yield 12, T and B here, yet HeaderElements expects empty attributes for
// it, so those values must not reach the text.
void tableTypeInfoOf(const wxString& description, int& tables, int& seats, wxString& speed, wxString& flags)
{
    tables = description.StartsWith("STT") ? 1 : 12;
    seats = 9;
    speed = description.Contains("Hyper") ? "H" : "T";
    flags = description.StartsWith("STT") ? "S" : "B";
}

// Puts a line break between the parts and none behind the last, which matches a finished text
// ending in "</Hand>" without one. The break depends on the text so far being non-empty, so an
// empty first part would leave no blank line.
wxString lines(const std::vector<wxString>& parts)
{
    wxString text;
    for (const wxString& part : parts)
        text << (text.empty() ? "" : "\n") << part;
    return text;
}

// Holds a writer connected to an event source. A case plays events through startHand(), appends to
// pending_text what later handlers would write, sets record fields no event has filled, and calls
// finish(); the result is then in builder.hand.normalized_text.
class HandText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gtest builds a new fixture object for each case, while the site manager is one static
        // instance. The function-local static runs its initialiser once per process, so the site
        // is not added again for the second and later cases.
        static const bool registered = [] {
            SiteInterfaceManager::sm_inst.addInterface(new WriterSite());
            return true;
        }();
        (void)registered;
        // The three lookups below replace the program's own ones, so the expected names, types and
        // speeds depend on nothing but the small functions above.
        HandHistoryDatabase::Services services;
        services.siteName = siteNameOf;
        services.tableTypeDesc = tableTypeDescOf;
        services.tourneyTableTypeInfo = tableTypeInfoOf;
        // setServices() hands back the set it replaces; it is kept so that TearDown() can put it
        // back.
        m_saved = HandHistoryDatabase::setServices(services);
        // The second argument is the text flag: with true the handlers write into pending_text,
        // with false they write nothing, as NothingIsWrittenWithoutTheTextFlag checks.
        builder.listenTo(&source, true, false);
    }
    // The services belong to the class and not to one builder, so leaving the test lookups in
    // place would change what later cases of the same process see.
    void TearDown() override { HandHistoryDatabase::setServices(m_saved); }

    // A hand's start: number, table and game, button, players, the blinds, the action.
    void startHand(const wxString& tableType, const wxString& table, const wxString& limit, const wxString& tourney,
                   int seats, const std::vector<std::pair<wxString, double>>& players, double sb, double bb)
    {
        // The constructor takes day, month, year and then the time, so this is 5 March 2024,
        // written as "2024/03/05 18:30:00" in the Hand element.
        source.onHandBegin("1001", wxDateTime(5, wxDateTime::Mar, 2024, 18, 30, 0), 0);
        source.onHandInfo("Holdem", tableType, table, limit, tourney, seats);
        // Seat 1 is the first player of the list, who also posts the small blind below; with two
        // players that is the usual heads-up order of button and small blind.
        source.onSeatButton(1);
        int seat = 1;
        // Seats are given out from 1 in list order, so players[0] sits in seat 1. The cases use
        // the same order when they reach into builder.hand.players by index.
        for (const auto& p : players)
            source.onPlayerInfo(seat++, p.first, p.second, 0, false, wxString(), 0);
        // The list must hold at least two players, since the first two are taken without a check
        // as the posters of the blinds.
        source.onBlindPostSmall(players[0].first, sb, 0);
        source.onBlindPostBig(players[1].first, bb, 0);
        // In the expected texts "<HandAction>" opens behind the blind posts. The cases append the
        // matching closing tag to pending_text themselves, so a case without it would leave the
        // element open.
        source.onActionBegin(0);
    }

    // Finishes the text without side pots or equities, then the table properties, as the
    // end of a hand does.
    void finish()
    {
        // Four side pot texts, one for each place that can show them. FinishingSequence shows the
        // first going to {sidepots_flop} and the last to {sidepots_showdown}; empty ones turn the
        // placeholders into empty attributes.
        const wxString none[4];
        // The order matters: xmlHeaderPatchVars() replaces {patch} inside hand.normalized_text,
        // which is the text that xmlFinish() leaves behind, so it has to come second.
        builder.xmlFinish(none, Array<wxString>(), Array<wxString>(), Array<wxString>(), wxString());
        builder.xmlHeaderPatchVars();
    }

    // Members are destroyed in reverse order, so the builder that listens to this source goes away
    // before the source does.
    EventSource source;
    HandHistoryDatabase builder;
    HandHistoryDatabase::Services m_saved;
};

// One name with a percent sign and the five characters that markup reserves. In a player name the
// percent sign is written as %25, while the table name in CashHandByteForByte keeps its bare one,
// so the two are not interchangeable in expected texts.
const wxString kAnn = "A%b&<c>'\"";
const wxString kAnnWritten = "A%25b&amp;&lt;c&gt;&apos;&quot;";
}

// A cash hand, its names holding every character the text escapes; the second player is
// called "{rake}", which the rake of the Winner element must leave alone.
TEST_F(HandText, CashHandByteForByte)
{
    // The "(6 max)" in the limit and the seat count of 6 are separate inputs: the first becomes
    // max_seats_limit in the Game element, the second the seats attribute of the Table element.
    startHand("Cash", "Table 'A' & <B> 100%", "$0.50/$1 NL (6 max)", wxString(), 6, {{kAnn, 100}, {"{rake}", 80}},
              0.5, 1);
    // What the action, end-of-action and winner handlers append.
    builder.pending_text << "<ActionEnd pot=\"1.50\" sidepots=\"{sidepots_showdown}\"/></HandAction>"
                         << "<Winner player=\"{rake}\" amount=\"1.50\" stackafter=\"80.50\"/>";
    // The Winner element above was appended as text, so no winner event has filled the record. The
    // winnings are set by hand, because it is from them that the Player element takes
    // winner="true".
    builder.hand.players[1].winnings = 1.5;
    builder.hand.players[0].is_hero = true;
    finish();

    // The stacks follow from the posts: 100 less 0.50 gives 99.50, and 80 less 1 gives 79.00. The
    // Winner element was appended without a rake and gains rake="0.00" in the finishing step,
    // while the player called "{rake}" keeps the name. The two blanks before allins are part of
    // the text.
    EXPECT_TEXT(builder.hand.normalized_text,
                lines({
                    "<Hand site=\"WriterSite\" site_id=\"97400\" date=\"2024/03/05 18:30:00\" hand_no=\"1001\" "
                    "currency=\"USD\"  allins=\"0\">",
                    "<Table name=\"Table &apos;A&apos; &amp; &lt;B&gt; 100%\" type=\"Cash\" real_money=\"true\" "
                    "seats=\"6\" button=\"1\" anon=\"false\"/>",
                    "<Game limit=\"$0.50/$1 NL (6 max)\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"0.50\" "
                    "big_blind=\"1.00\" all_in_cnt=\"0\" max_seats_limit=\"6\" />",
                    "<Player name=\"" + kAnnWritten + "\" seat=\"1\" chips=\"100.00\" position=\"0\" hero=\"true\"/>",
                    "<Player name=\"{rake}\" seat=\"2\" chips=\"80.00\" position=\"1\" winner=\"true\"/>",
                    "<Action street=\"PreFlop\" player=\"" + kAnnWritten +
                        "\" type=\"Post SB\" amount=\"0.50\" stackafter=\"99.50\" streetbet=\"0.50\"/>",
                    "<Action street=\"PreFlop\" player=\"{rake}\" type=\"Post BB\" amount=\"1.00\" "
                    "stackafter=\"79.00\" streetbet=\"1.00\"/>",
                    "<HandAction>",
                    "<ActionEnd pot=\"1.50\" sidepots=\"\"/>",
                    "</HandAction>",
                    "<Winner player=\"{rake}\" amount=\"1.50\" stackafter=\"80.50\" rake=\"0.00\"/>",
                    "<ImportFlags shouldImport=\"Y\" ignoreInHud=\"N\" ignoreSeatInSession=\"N\" "
                    "instantHud=\"00000000\" tableHwnd=\"00000000\"/>",
                    "</Hand>",
                }));
}

TEST_F(HandText, TournamentHandByteForByte)
{
    // The limit has two halves. What stands before the bar becomes buyin 10.00 and entry_fee 1.00
    // of the Tournament element; what stands behind it, "10/20 NL", becomes the limit of the Game
    // element and gives the blinds.
    startHand("Tournament", "T 12345 1", "$10+$1|10/20 NL", "12345", 9, {{"Ann", 1500}, {"Bob", 1500}}, 10, 20);
    // Id 7 leads through tableTypeDescOf() and tableTypeInfoOf() to the type STT, the speed T and
    // the flags S expected below.
    builder.summary.table_type_id = 7;
    builder.pending_text << "<ActionEnd pot=\"30.00\" sidepots=\"{sidepots_showdown}\"/></HandAction>";
    finish();

    // The limit names no table property, so {patch} is replaced by nothing and the blanks on both
    // sides of it remain, which is why two stand before "/>" in the Game element. No winner text
    // was appended, so there is neither a Winner element nor a rake.
    EXPECT_TEXT(builder.hand.normalized_text,
                lines({
                    "<Hand site=\"WriterSite\" site_id=\"97400\" date=\"2024/03/05 18:30:00\" hand_no=\"1001\" "
                    "currency=\"USD\"  allins=\"0\">",
                    "<Table name=\"T 12345 1\" type=\"Tournament\" real_money=\"true\" seats=\"9\" button=\"1\" "
                    "anon=\"false\"/>",
                    "<Game limit=\"10/20 NL\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"10.00\" "
                    "big_blind=\"20.00\" all_in_cnt=\"0\"  />",
                    "<Tournament number=\"12345\" buyin=\"10.00\" entry_fee=\"1.00\" bounty=\"0.00\" type=\"STT\" "
                    "speed=\"T\" flags=\"S\" />",
                    "<Player name=\"Ann\" seat=\"1\" chips=\"1500.00\" position=\"0\"/>",
                    "<Player name=\"Bob\" seat=\"2\" chips=\"1500.00\" position=\"1\"/>",
                    "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post SB\" amount=\"10.00\" "
                    "stackafter=\"1490.00\" streetbet=\"10.00\"/>",
                    "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"20.00\" "
                    "stackafter=\"1480.00\" streetbet=\"20.00\"/>",
                    "<HandAction>",
                    "<ActionEnd pot=\"30.00\" sidepots=\"\"/>",
                    "</HandAction>",
                    "<ImportFlags shouldImport=\"Y\" ignoreInHud=\"N\" ignoreSeatInSession=\"N\" "
                    "instantHud=\"00000000\" tableHwnd=\"00000000\"/>",
                    "</Hand>",
                }));
}

// The header as written while the hand is built: blinds from the limit at once, or left
// to the record's amounts; the money kind; the tournament table kinds.
TEST_F(HandText, HeaderElements)
{
    // expectedGame and expectedTable are looked for in the text as the events leave it, with
    // placeholders still open; expectedTournament in the text after patching, where an empty
    // string means that no Tournament element may be there.
    const struct
    {
        const char* name;
        const char* limit;
        const char* tableType;
        const char* tourney;
        int tableTypeId;
        const char* expectedGame;
        const char* expectedTable;
        const char* expectedTournament;
    } cases[] = {
        {"two stakes", "$0.50/$1 NL", "Cash", "", 0,
         "<Game limit=\"$0.50/$1 NL\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"0.50\" big_blind=\"1.00\" "
         "all_in_cnt=\"{all_in_cnt}\" {patch} />",
         "real_money=\"true\"", ""},
        {"three stakes leave the blinds to the record", "$1/$2/$4 PL", "Cash", "", 0,
         "<Game limit=\"$1/$2/$4 PL\" type=\"Holdem\" bet_type=\"PL\" small_blind=\"{small_blind}\" "
         "big_blind=\"{big_blind}\" all_in_cnt=\"{all_in_cnt}\" {patch} />",
         "real_money=\"true\"", ""},
        {"an ante after the big blind", "$0.10/$0.25 Ante $0.05 NL", "Cash", "", 0,
         "<Game limit=\"$0.10/$0.25 Ante $0.05 NL\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"0.10\" "
         "big_blind=\"0.25\" all_in_cnt=\"{all_in_cnt}\" {patch} />",
         "real_money=\"true\"", ""},
        {"fixed limit without its word", "$2/$4", "Cash", "", 0,
         "<Game limit=\"$2/$4\" type=\"Holdem\" bet_type=\"FL\" small_blind=\"{small_blind}\" "
         "big_blind=\"{big_blind}\" all_in_cnt=\"{all_in_cnt}\" {patch} />",
         "real_money=\"true\"", ""},
        {"play money", "PLY10/PLY20 NL", "Cash", "", 0,
         "<Game limit=\"PLY10/PLY20 NL\" type=\"Holdem\" bet_type=\"NL\" ",
         "real_money=\"false\"", ""},
        {"a bounty tournament of many tables", "$10+$5+$1|50/100 NL", "Tournament", "999", 8,
         "<Game limit=\"50/100 NL\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"50.00\" big_blind=\"100.00\" "
         "all_in_cnt=\"{all_in_cnt}\" {patch} />",
         "real_money=\"true\"",
         "<Tournament number=\"999\" buyin=\"10.00\" entry_fee=\"1.00\" bounty=\"5.00\" type=\"MTT\" speed=\"H\" "
         "flags=\"B\" />"},
        {"an unknown table type", "$10+$1|50/100 NL", "Tournament", "998", 0,
         "<Game limit=\"50/100 NL\" type=\"Holdem\" bet_type=\"NL\" small_blind=\"50.00\" big_blind=\"100.00\" "
         "all_in_cnt=\"{all_in_cnt}\" {patch} />",
         "real_money=\"true\"",
         "<Tournament number=\"998\" buyin=\"10.00\" entry_fee=\"1.00\" bounty=\"0.00\" type=\"\" speed=\"\" "
         "flags=\"\" />"},
    };
    for (const auto& c : cases)
    {
        // A writer and a source of its own for each row, so no header or record value of the row
        // before can make a search succeed.
        HandHistoryDatabase writer;
        EventSource events;
        writer.listenTo(&events, true, false);
        events.onHandBegin("7", wxDateTime(1, wxDateTime::Feb, 2024, 9, 5, 7), 0);
        events.onHandInfo("Holdem", c.tableType, "T", c.limit, c.tourney, 9);
        // The first of two stages: the text straight after the hand information, before anything
        // has been taken from the record.
        const wxString built = writer.pending_text;
        EXPECT_TRUE(built.Contains(c.expectedGame)) << c.name << "\n" << u8(built);
        EXPECT_TRUE(built.Contains(c.expectedTable)) << c.name;
        // The marker has to stand at the very end of a fresh header, since it keeps the place
        // between the header and whatever later events append.
        EXPECT_TRUE(built.EndsWith("<playerinfo>")) << c.name;

        // The table type is set after the hand information has been written, so the Tournament
        // element has to take its kind from the summary at the time of patching.
        writer.summary.table_type_id = c.tableTypeId;
        // These amounts fill the blinds where the limit left them open. For "$2/$4" the patched
        // text must therefore show 1.00 and 2.00 and not the two stakes of the limit.
        writer.hand.small_blind = 1;
        writer.hand.big_blind = 2;
        writer.xmlHeaderPatch();
        const wxString patched = writer.hand.normalized_text;
        // The first character is zero for an empty string, so this asks whether the row expects a
        // Tournament element.
        if (*c.expectedTournament)
        {
            EXPECT_TRUE(patched.Contains(wxString(c.expectedTournament) + "\n")) << c.name << "\n" << u8(patched);
        }
        else
        {
            EXPECT_FALSE(patched.Contains("<Tournament")) << c.name;
        }
        EXPECT_FALSE(patched.Contains("{small_blind}") || patched.Contains("{big_blind}")) << c.name;
        if (wxString(c.expectedGame).Contains("{small_blind}"))
        {
            EXPECT_TRUE(patched.Contains("small_blind=\"1.00\" big_blind=\"2.00\"")) << c.name;
        }
        // The comparison stops before the currency value, because the rows mix real and play
        // money.
        EXPECT_TRUE(patched.StartsWith("<Hand site=\"WriterSite\" site_id=\"97400\" date=\"2024/02/01 09:05:07\" "
                                       "hand_no=\"7\" currency=\""))
            << c.name << "\n" << u8(patched);
    }
}

TEST_F(HandText, AnInvalidDateAndAnUnknownSite)
{
    HandHistoryDatabase writer;
    EventSource events;
    writer.listenTo(&events, true, false);
    // The id has to change before the hand begins, so that the header is written for site 55,
    // which siteNameOf() does not know.
    events.setSiteInfo(55, "Other", "Other");
    // A default wxDateTime is invalid; the header then says "Invalid Date" in place of a formatted
    // time.
    events.onHandBegin("8", wxDateTime(), 0);
    events.onHandInfo("Holdem", "Cash", "T", "$1/$2 NL", wxString(), 9);
    // This looks at pending_text before any patching, which is why {currency} and {allins_in_hand}
    // are still open.
    EXPECT_TRUE(writer.pending_text.StartsWith("<Hand site=\"\" site_id=\"55\" date=\"Invalid Date\" hand_no=\"8\" "
                                               "currency=\"{currency}\"  allins=\"{allins_in_hand}\"><Table "))
        << u8(writer.pending_text);
}

// A second hand-information event rewrites the header in place: one header, the marker
// still there, the elements appended after the marker kept.
TEST_F(HandText, ASecondHandInformationRewritesTheHeader)
{
    source.onHandBegin("1001", wxDateTime(5, wxDateTime::Mar, 2024, 18, 30, 0), 0);
    // The angle brackets put markup characters into the header that is about to be replaced, so
    // the rewrite has to cope with them and still leave a single Game element.
    source.onHandInfo("Holdem", "Cash", "Old", "<>/<> NL", wxString(), 6);
    // The player goes into the record and adds nothing behind the marker; the text checked at the
    // end has the starting pot directly after "<playerinfo>".
    source.onPlayerInfo(1, "Ann", 10, 0, false, wxString(), 0);
    source.onStartingPot(2.5);
    source.onHandInfo("Holdem", "Cash", "New", "$1/$2 NL", wxString(), 6);

    const wxString text = builder.pending_text;
    // Counts occurrences by searching again one character behind each find. It holds the text by
    // reference, so it must not be used after that variable is gone.
    auto count = [&text](const wxString& what) {
        int found = 0;
        for (size_t at = text.find(what); at != wxString::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    };
    // The blank in the searched text matters: without it "<Hand" would also match the start of
    // "<HandAction>".
    EXPECT_EQ(count("<Hand "), 1);
    EXPECT_EQ(count("<Table "), 1);
    EXPECT_EQ(count("<Game "), 1);
    EXPECT_EQ(count("<playerinfo>"), 1);
    EXPECT_TRUE(text.Contains("<Table name=\"New\"")) << u8(text);
    EXPECT_FALSE(text.Contains("\"Old\""));
    EXPECT_TRUE(text.EndsWith("<playerinfo><StartingPot amount=\"2.50\" />")) << u8(text);
}

// The Player element's optional attributes, in their order, and the final hands.
TEST_F(HandText, PlayerElements)
{
    // Every optional attribute is given a value, so the expected text fixes their order. The stack
    // 12.346 shows the rounding to two decimals: it is written as 12.35.
    HandHistoryDatabase::player_info everything;
    everything.name = "Ann";
    everything.seat = 4;
    everything.stack = 12.346;
    everything.position = 3;
    everything.bounty = 2.5;
    everything.winnings = 1;
    everything.is_hero = true;
    everything.anonymous = true;
    everything.display_name = "Ann & <Co>";
    everything.final_hand.text = "a pair of Aces";

    // The bounty of 0.001 and the winnings of 0.0009 are above zero and still too small to count,
    // so neither a bounty nor a winner attribute may appear.
    HandHistoryDatabase::player_info below;
    below.name = "Bob";
    below.seat = 5;
    below.bounty = 0.001;
    below.winnings = 0.0009;

    // Two final hands, the second one in the extra list. The rank 1234 must have no effect on the
    // text, because the player is written while the game is "Holdem".
    HandHistoryDatabase::player_info twice;
    twice.name = "Cy";
    twice.seat = 6;
    twice.final_hand.text = "a flush, Ace high";
    twice.final_hand.rank = 1234;
    HandHistoryDatabase::final_hand_info second;
    second.text = "two pair, Kings and Tens";
    twice.final_hands_extra.add(second);

    // Starts as a copy, which is why the seat is 6 again. The extra hands have to be emptied
    // first, or the unranked second hand of the copy would come out as finalhand2.
    HandHistoryDatabase::player_info hiLo = twice;
    hiLo.name = "Di";
    hiLo.final_hands_extra = Array<HandHistoryDatabase::final_hand_info>();
    hiLo.final_hand.text = "a straight, Six high";
    // In a high-low game the digits of the rank are the low hand from its highest card down, with
    // 1 for the ace: 86421 is written as "8642A" and 75321 as "7532A".
    hiLo.final_hand.rank = 86421;
    second.rank = 75321;
    hiLo.final_hands_extra.add(second);

    // The order of adding fixes the index that xmlPlayer() is called with below.
    builder.hand.players.add(everything);
    builder.hand.players.add(below);
    builder.hand.players.add(twice);
    builder.hand.players.add(hiLo);

    builder.hand.game = "Holdem";
    EXPECT_TEXT(builder.xmlPlayer(0), "<Player name=\"Ann\" seat=\"4\" chips=\"12.35\" position=\"3\" "
                                      "bounty=\"2.50\" winner=\"true\" hero=\"true\" anon=\"true\" "
                                      "display=\"Ann &amp; &lt;Co&gt;\" finalhand=\"a pair of Aces\"/>");
    EXPECT_TEXT(builder.xmlPlayer(1), "<Player name=\"Bob\" seat=\"5\" chips=\"0.00\" position=\"0\"/>");
    EXPECT_TEXT(builder.xmlPlayer(2), "<Player name=\"Cy\" seat=\"6\" chips=\"0.00\" position=\"0\" "
                                      "finalhand=\"a flush, Ace high\" finalhand2=\"two pair, Kings and Tens\"/>");

    // The game name alone switches to the "High: ..., Low: ..." form; the hands themselves were
    // set before.
    builder.hand.game = "Omaha Hi/Lo";
    EXPECT_TEXT(builder.xmlPlayer(3), "<Player name=\"Di\" seat=\"6\" chips=\"0.00\" position=\"0\" "
                                      "finalhand=\"High: a straight, Six high, Low: 8642A\" "
                                      "finalhand2=\"High: two pair, Kings and Tens, Low: 7532A\"/>");
    // A rank of 0 in the first hand turns the low part off for both hands: the second still has
    // the rank 75321 and is written as plain text.
    builder.hand.players[3].final_hand.rank = 0;
    EXPECT_TEXT(builder.xmlPlayer(3), "<Player name=\"Di\" seat=\"6\" chips=\"0.00\" position=\"0\" "
                                      "finalhand=\"a straight, Six high\" finalhand2=\"two pair, Kings and Tens\"/>");
}

// The table properties read out of the limit text into the record and the Game element.
TEST_F(HandText, TablePropertiesFromTheLimit)
{
    // The limit, cap, capped and jackpot columns are input for the record; the others are what
    // must come out. A "(x max)" without a number still writes max_seats_limit="0", while a limit
    // without the brackets writes no such attribute, and the cap amount comes from the record, not
    // from the word CAP.
    const struct
    {
        const char* limit;
        double cap;
        bool capped;
        double jackpot;
        const char* gameEnd;
        int maxSeats;
        bool fast;
        bool aof;
        bool sixPlus;
        double ante;
    } cases[] = {
        {"$0.50/$1 NL (6 max) FAST", 0, false, 0, "all_in_cnt=\"0\" max_seats_limit=\"6\" fast=\"Y\" />", 6, true,
         false, false, 0},
        {"$0.50/$1 NL", 0, false, 0, "all_in_cnt=\"0\"  />", 0, false, false, false, 0},
        {"$1/$2 NL FAST AOF", 0, false, 0, "all_in_cnt=\"0\" fast=\"Y\" aof=\"Y\" />", 0, true, true, false, 0},
        {"$1/$2 NL AOF", 0, false, 0, "all_in_cnt=\"0\" aof=\"Y\" />", 0, false, true, false, 0},
        {"$0.10/$0.25 NL Ante $0.05 (9 max)", 0, false, 0, "all_in_cnt=\"0\" max_seats_limit=\"9\" ante=\"0.05\" />",
         9, false, false, false, 0.05},
        {"$1/$2 NL Ante 0.25", 0, false, 0, "all_in_cnt=\"0\" ante=\"0.25\" />", 0, false, false, false, 0.25},
        {"$1/$2 NL CAP", 30, true, 0, "all_in_cnt=\"0\" cap=\"30.00\" betting_capped=\"Y\" />", 0, false, false, false,
         0},
        {"$1/$2 NL CAP", 30, false, 0, "all_in_cnt=\"0\" cap=\"30.00\" />", 0, false, false, false, 0},
        {"$1/$2 NL 6+", 0, false, 0, "all_in_cnt=\"0\" six_plus=\"Y\" />", 0, false, false, true, 0},
        {"$1/$2 NL", 0, false, 2.5, "all_in_cnt=\"0\" bbj=\"2.50\" />", 0, false, false, false, 0},
        {"$1/$2 NL (x max)", 0, false, 0, "all_in_cnt=\"0\" max_seats_limit=\"0\" />", 0, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        HandHistoryDatabase writer;
        writer.hand.limit = c.limit;
        writer.hand.cap = c.cap;
        writer.hand.betting_capped = c.capped;
        writer.hand.jackpot = c.jackpot;
        // The record starts with the opposite of what most rows expect, so a property missing from
        // the limit has to be reset and not just left alone. For "$0.50/$1 NL" the three flags
        // must end false and the 77 seats and the ante of 9 must both end at 0.
        writer.hand.fast = writer.hand.aof = writer.hand.six_plus = true;
        writer.hand.max_seats_limit = 77;
        writer.hand.ante_amount = 9;
        // The Game element says limit="x" on purpose: the properties have to come from hand.limit,
        // and everything around {patch} has to stay as it is.
        writer.hand.normalized_text = "<Game limit=\"x\" all_in_cnt=\"0\" {patch} />\n</Hand>";
        writer.xmlHeaderPatchVars();
        EXPECT_TEXT(writer.hand.normalized_text, "<Game limit=\"x\" " + wxString(c.gameEnd) + "\n</Hand>") << c.limit;
        EXPECT_EQ(writer.hand.max_seats_limit, c.maxSeats) << c.limit;
        EXPECT_EQ(writer.hand.fast, c.fast) << c.limit;
        EXPECT_EQ(writer.hand.aof, c.aof) << c.limit;
        EXPECT_EQ(writer.hand.six_plus, c.sixPlus) << c.limit;
        EXPECT_NEAR(writer.hand.ante_amount, c.ante, 1e-9) << c.limit;
    }
}

// The finishing sequence: equity texts per player, side pots, the all-in counts, the
// Showdown move, the rake on the first winner only, the embedded history, the import
// flags.
TEST_F(HandText, FinishingSequence)
{
    // Lets the finishing step add the HandHistory element from history_text; the next case leaves
    // the flag off and expects no such element.
    builder.embed_history = true;
    // The second player is named like the placeholder for Bob's equities. Filling Bob's values
    // must not touch that name, and the player's own placeholder, "{{Bobequities}equities}", has
    // to be found as a whole.
    startHand("Cash", "T", "$1/$2 NL", wxString(), 9, {{"Bob", 50}, {"{Bobequities}", 40}, {"Cy", 30}}, 1, 2);
    builder.hand.has_allin = true;
    builder.hand.players[1].total_put_in = 40; // all-in
    builder.hand.players[2].total_put_in = 31; // more than the stack: counted by the Game element only
    // Small enough to count as no rake: the Winner element shows 0.00 and the record itself is set
    // back to exactly 0.
    builder.hand.rake = 0.0004;
    builder.hand.history_text = wxString::FromUTF8("Hand #1 \xC3\xA9\\n");
    // The two identifiers are written as eight upper-case hexadecimal digits with leading zeros,
    // so 0xABC becomes 00000ABC and 0x1F2E3D becomes 001F2E3D.
    builder.hand.instant_hud_id = 0xABC;
    builder.hand.table_handle = 0x1F2E3D;
    builder.hand.should_import = false;
    builder.hand.ignore_in_hud = true;
    builder.pending_text
        << "<Cards type=\"Flop\" cards=\"2c 3c 4c\" pot=\"6.00\" sidepots=\"{sidepots_flop}\" players=\"3\" "
           "run2x=\"0\"/>"
        << "<Showdown player=\"Bob\" mucked=\"false\" cards=\"Ah Ad\" equity=\"{Bobequities}\" "
           "pot_size=\"{potsizeDATA}\" pot_eq=\"{Bobpot_eq}\" potRunIt2x_eq=\"{BobpotRunIt2x_eq}\" />"
        << "<Showdown player=\"{Bobequities}\" mucked=\"true\" cards=\"\" equity=\"{{Bobequities}equities}\" "
           "pot_size=\"{potsizeDATA}\" pot_eq=\"{{Bobequities}pot_eq}\" "
           "potRunIt2x_eq=\"{{Bobequities}potRunIt2x_eq}\" />"
        << "<ActionEnd pot=\"81.00\" sidepots=\"{sidepots_showdown}\"/></HandAction>"
        << "<Winner player=\"Bob\" amount=\"60.00\" stackafter=\"70.00\" run2x=\"0\"/>"
        << "<Winner player=\"Cy\" amount=\"21.00\" stackafter=\"20.00\"/>";

    // The text holds no turn or river element, so the second and third entries have no placeholder
    // to fill and must not show up anywhere.
    const wxString sidePots[4] = {"81.00|7,", "t,", "r,", "81.00|7,1.00|4,"};
    // Entries belong to players by index: the first to Bob, the second to "{Bobequities}". The
    // lists may be shorter than the table; potEquities has one entry, so the second player's
    // pot_eq becomes empty.
    Array<wxString> equities;
    equities.add("0.8000,0.9000");
    equities.add("0.2000");
    Array<wxString> potEquities;
    potEquities.add(" 0.8000, 0.9000, 1.0000");
    Array<wxString> secondBoard; // none for anyone
    builder.xmlFinish(sidePots, equities, potEquities, secondBoard, " 81.000000");
    builder.xmlHeaderPatchVars();

    const wxString text = builder.hand.normalized_text;
    // Both Showdown elements were appended before ActionEnd and must now stand behind it, still
    // inside HandAction. The rake goes on Bob's Winner element and not on Cy's.
    const wxString expectedTail = lines({
        "<HandAction>",
        "<Cards type=\"Flop\" cards=\"2c 3c 4c\" pot=\"6.00\" sidepots=\"81.00|7,\" players=\"3\" run2x=\"0\"/>",
        "<ActionEnd pot=\"81.00\" sidepots=\"81.00|7,1.00|4,\"/>",
        "<Showdown player=\"Bob\" mucked=\"false\" cards=\"Ah Ad\" equity=\"0.8000,0.9000\" pot_size=\" 81.000000\" "
        "pot_eq=\" 0.8000, 0.9000, 1.0000\" potRunIt2x_eq=\"\" />",
        "<Showdown player=\"{Bobequities}\" mucked=\"true\" cards=\"\" equity=\"0.2000\" pot_size=\" 81.000000\" "
        "pot_eq=\"\" potRunIt2x_eq=\"\" />",
        "</HandAction>",
        "<Winner player=\"Bob\" amount=\"60.00\" stackafter=\"70.00\" run2x=\"0\" rake=\"0.00\"/>",
        "<Winner player=\"Cy\" amount=\"21.00\" stackafter=\"20.00\"/>",
        "<HandHistory data=\"SGFuZCAjMSDDqVxu\"/>",
        "<ImportFlags shouldImport=\"N\" ignoreInHud=\"Y\" ignoreSeatInSession=\"N\" instantHud=\"00000ABC\" "
        "tableHwnd=\"001F2E3D\"/>",
        "</Hand>",
    });
    EXPECT_TRUE(text.EndsWith(expectedTail)) << u8(text);
    EXPECT_TRUE(text.StartsWith("<Hand site=\"WriterSite\" site_id=\"97400\" date=\"2024/03/05 18:30:00\" "
                                "hand_no=\"1001\" currency=\"USD\"  allins=\"1\">\n"))
        << u8(text);
    // Two players count as all in: the second put in 40 of 40, and Cy put in 31 with a stack of
    // 30.
    EXPECT_TRUE(text.Contains("all_in_cnt=\"2\"  />\n")) << u8(text);
    EXPECT_TRUE(text.Contains("<Player name=\"{Bobequities}\" seat=\"2\" chips=\"40.00\"")) << u8(text);
    // The one legitimate brace left is in the player's name, so the quoted name is taken out
    // before the search for unfilled placeholders.
    wxString withoutNames = text;
    withoutNames.Replace("\"{Bobequities}\"", "\"\"");
    EXPECT_FALSE(withoutNames.Contains("{")) << "every placeholder filled: " << u8(withoutNames);
    EXPECT_EQ(builder.hand.rake, 0.0);
    EXPECT_FALSE(text.Contains("<playerinfo>"));
}

TEST_F(HandText, WithoutTheEmbedFlagNoHistoryAndWithoutShowdownsNoMove)
{
    startHand("Cash", "T", "$1/$2 NL", wxString(), 9, {{"Ann", 50}, {"Bob", 40}}, 1, 2);
    builder.hand.history_text = "Hand #1\\n";
    // Here the Showdown element stands behind the closing tag of HandAction and the winner, so
    // there is nothing to move. The rake is added to the Winner element in front of it all the
    // same.
    builder.pending_text << "<ActionEnd pot=\"3.00\" sidepots=\"{sidepots_showdown}\"/></HandAction>"
                         << "<Winner player=\"Bob\" amount=\"3.00\" stackafter=\"41.00\"/>"
                         << "<Showdown player=\"Bob\" mucked=\"false\" cards=\"Ah Ad\" equity=\"{Bobequities}\" "
                            "pot_size=\"{potsizeDATA}\" pot_eq=\"{Bobpot_eq}\" potRunIt2x_eq=\"{BobpotRunIt2x_eq}\" />";
    builder.hand.rake = 0.15;
    finish();
    const wxString text = builder.hand.normalized_text;
    EXPECT_FALSE(text.Contains("<HandHistory"));
    EXPECT_TRUE(text.Contains("</HandAction>\n<Winner player=\"Bob\" amount=\"3.00\" stackafter=\"41.00\" "
                              "rake=\"0.15\"/>\n<Showdown player=\"Bob\""))
        << "a show after the winners stays where it is: " << u8(text);
}

// Without the text flag the handlers write nothing and the finishing step adds nothing;
// the table properties are still read into the record.
TEST_F(HandText, NothingIsWrittenWithoutTheTextFlag)
{
    // A separate builder is needed because the fixture's own one already listens with the text
    // flag set.
    HandHistoryDatabase quiet;
    EventSource events;
    quiet.listenTo(&events, false, false);
    events.onHandBegin("9", wxDateTime(5, wxDateTime::Mar, 2024, 18, 30, 0), 0);
    events.onHandInfo("Holdem", "Cash", "T", "$1/$2 NL (6 max)", wxString(), 6);
    const wxString none[4];
    quiet.xmlFinish(none, Array<wxString>(), Array<wxString>(), Array<wxString>(), wxString());
    quiet.xmlHeaderPatchVars();
    EXPECT_TRUE(quiet.pending_text.empty());
    EXPECT_TRUE(quiet.hand.normalized_text.empty());
    // The limit is read into the record even though there is no text to patch: "(6 max)" gives 6.
    EXPECT_EQ(quiet.hand.max_seats_limit, 6);
}

// Names with the characters the text escapes, and names that look like the text's own
// placeholders and markers, come back unchanged from the writer through the reader.
TEST_F(HandText, NamesSurviveTheRoundTrip)
{
    // Neighbours in this list share a hand, so eight pairs are played for each table name, and
    // every name but the first and last appears once in each seat. "%41%" looks like a percent
    // escape and would come back as "A%" if its percent signs were not escaped on the way out.
    const std::vector<wxString> names = {
        kAnn, "{rake}", "{button}", "{patch}", "{currency}", "<playerinfo>", "{sidepots_flop}", "%41%", "&amp;",
    };
    for (const wxString& table : {wxString("{seats} & {button} %25 <x>"), wxString("{rake}")})
    {
        for (size_t i = 0; i + 1 < names.size(); ++i)
        {
            HandHistoryDatabase writer;
            EventSource events;
            writer.listenTo(&events, true, false);
            events.onHandBegin("42", wxDateTime(5, wxDateTime::Mar, 2024, 18, 30, 0), 0);
            events.onHandInfo("Holdem", "Cash", table, "$1/$2 NL", wxString(), 9);
            events.onSeatButton(1);
            events.onPlayerInfo(1, names[i], 50, 0, false, wxString(), 0);
            events.onPlayerInfo(2, names[i + 1], 60, 0, false, wxString(), 0);
            events.onBlindPostSmall(names[i], 1, 0);
            events.onBlindPostBig(names[i + 1], 2, 0);
            events.onActionBegin(0);
            // This Winner element is appended by hand and not by a handler, so the name has to be
            // encoded here; a raw "<playerinfo>" or "&amp;" would otherwise be read as markup.
            writer.pending_text << "<ActionEnd pot=\"3.00\" sidepots=\"{sidepots_showdown}\"/></HandAction>"
                                << "<Winner player=\"" << Xml::encode(names[i + 1])
                                << "\" amount=\"3.00\" stackafter=\"61.00\"/>";
            writer.hand.rake = 0.1;
            const wxString none[4];
            writer.xmlFinish(none, Array<wxString>(), Array<wxString>(), Array<wxString>(), wxString());
            writer.xmlHeaderPatchVars();

            GenericHandHistory reader;
            ParseEventRecorder read(reader);
            // The events for single lines are left out of the record, so the expected list holds
            // just the events of the hand.
            read.skip("onLine");
            // An ASSERT leaves the whole test, since feeding a text that the reader does not
            // recognise would say nothing about the names.
            ASSERT_TRUE(reader.supportsHistory(wxString(), writer.hand.normalized_text));
            // The finished text ends without a line break, so the breaks are added here to
            // complete its last line.
            feedText(reader, writer.hand.normalized_text + "\n\n");
            const wxString a = ParseEventRecorder::formatText(names[i]);
            const wxString b = ParseEventRecorder::formatText(names[i + 1]);
            // The names and the table come back as they went in. The limit does not: "$1/$2 NL" is
            // reported as '$2.00 NL', so this case says nothing about the stakes surviving.
            EXPECT_TEXT(read.text(),
                        lines({
                            "onHandBegin('42', 2024-03-05 18:30:00, 0)",
                            "onSiteInfoChange(97400)",
                            "onHandInfo('Holdem', 'Cash', " + ParseEventRecorder::formatText(table) +
                                ", '$2.00 NL', '$2.00 NL', '', 9)",
                            "onPlayerInfo(1, " + a + ", 50, 0, false, '', 0)",
                            "onPlayerInfo(2, " + b + ", 60, 0, false, '', 0)",
                            "onBlindPostSmall(" + a + ", 1, 0)",
                            "onBlindPostBig(" + b + ", 2, 0)",
                            "onActionBegin(0)",
                            "onActionEnd()",
                            "onWinner(" + b + ", 3, false, false, -1)",
                            "onHandEnd(3, 0.1, false, 0)",
                        }))
                << u8(writer.hand.normalized_text);
        }
    }
}

// The hand's time goes out as local wall-clock time and comes back as the same value,
// whatever the zone.
TEST_F(HandText, TheDateSurvivesTheRoundTrip)
{
    // One zone with daylight saving time, one with a half-hour offset and UTC, so a conversion on
    // either side would show in at least one of them.
    for (const char* zone : {"America/New_York", "Asia/Kolkata", "UTC"})
    {
        // The zone has to hold for the writing and the reading alike, so the object lives for one
        // whole turn of the loop.
        TestSupport::ScopedTimeZone tz(zone);
        HandHistoryDatabase writer;
        EventSource events;
        writer.listenTo(&events, true, false);
        // Built after the zone is set, because wxDateTime takes these parts as local time. Two
        // seconds before midnight on the last day of a month, even a small shift forward would
        // change the day and the month too.
        const wxDateTime when(31, wxDateTime::Oct, 2023, 23, 59, 58);
        events.onHandBegin("43", when, 0);
        events.onHandInfo("Holdem", "Cash", "T", "$1/$2 NL", wxString(), 9);
        EXPECT_TRUE(writer.pending_text.Contains("date=\"2023/10/31 23:59:58\"")) << zone;

        GenericHandHistory reader;
        ParseEventRecorder read(reader);
        // Feeds the Hand element alone. BeforeFirst() drops the bracket it searches for, so the
        // bracket is put back together with a line break.
        feedText(reader, writer.pending_text.BeforeFirst('>') + ">\n");
        // An ASSERT, because the next line takes the first entry and there must be one.
        ASSERT_FALSE(read.eventsNamed("onHandBegin").empty()) << zone;
        EXPECT_TEXT(read.eventsNamed("onHandBegin")[0], "onHandBegin('43', 2023-10-31 23:59:58, 0)") << zone;
    }
}
