// Which texts the PokerStars parser claims, the mode it sets for each kind of file, the
// return to the state of a fresh file, and the game of a header.
#include <atomic>

#include "Sites/PokerStars/PokerStarsServices.h"
#include "PokerStarsTestParser.h"

using namespace PokerStarsTest;

namespace
{
// The status callback is a plain function without a context argument, so what it receives is kept
// at file level. SetUp empties the vector, so one test's messages are not counted in the next.
std::vector<wxString> g_status;

void recordStatus(int type, const wxString& text)
{
    // Type and text go into one string, so a single comparison checks both: type 1 with text "x"
    // is stored as "1:x". The text is appended, not formatted, so a percent sign in it stays as it
    // is.
    g_status.push_back(wxString::Format("%d:", type) + text);
}

class PokerStarsDetectTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        g_status.clear();
        m_previous = PokerStarsServices::setStatusMessage(recordStatus);
    }
    void TearDown() override
    {
        // Without this the recorder would stay installed for tests of other fixtures in the same
        // process and go on filling g_status.
        PokerStarsServices::setStatusMessage(m_previous);
        Fixture::TearDown();
    }

    PokerStarsServices::StatusMessage m_previous = nullptr;
};
}

TEST_F(PokerStarsDetectTest, ClaimsTheTextsOfTheFamily)
{
    struct Case
    {
        const char* path;
        const char* text;
        bool claimed;
        int kind;
        int language;
    };
    // Some rows differ by one detail. Torneo is claimed and sets language 2, while Tourneo is
    // refused; the rupee sign refuses a plain hand but not a Zoom hand; the zip signature "PK"
    // counts under hands.xlsx and not under hands.txt.
    const Case cases[] = {
        {"a.txt", "PokerStars Hand #1: Hold'em No Limit ($0.01/$0.02 USD)", true, 0, 0},
        {"a.txt", "pokerstars hand #1: hold'em", true, 0, 0},
        // Rupee hands are PokerStars India's, whatever the case of the rest.
        {"a.txt", "PokerStars Hand #1: Hold'em No Limit (₹1/₹2)", false, 0, 0},
        {"a.txt", "PokerStars Zoom Hand #1: Hold'em (₹1/₹2)", true, 0, 0},
        // Other writers of the "Poker Hand #" layout: a digit must follow.
        {"a.txt", "Poker Hand #RC123: Hold'em", false, 0, 0},
        {"a.txt", "Poker Hand #123: Hold'em", true, 0, 0},
        {"a.txt", "Poker Hand # 123", false, 0, 0},
        {"a.txt", "text ending in Poker Hand #", false, 0, 0},
        {"a.txt", "pppoker hand #1\nPoker Hand #123: Hold'em", false, 0, 0},
        {"a.txt", "BetRivers Poker Hand #123: Hold'em", false, 0, 0},
        {"a.txt", "Run It Once Poker Hand #9: Omaha", false, 0, 0},
        // The header table.
        {"a.txt", "PokerStars Game #1: Tournament #2", true, 0, 0},
        {"a.txt", "PokerStars Zoom Hand #1", true, 0, 0},
        {"a.txt", "PokerStars Tournament #123, No Limit Hold'em", true, 0, 0},
        {"a.txt", "PokerStars Torneo #123, No Limit Hold'em", true, 0, 2},
        {"a.txt", "PokerStars Tourneo #123, No Limit Hold'em", false, 0, 0},
        {"a.txt", "PokerStars Home Game #12: {Club} Hold'em", true, 0, 0},
        {"a.txt", "Full Tilt Poker Game\nFull Tilt Hand #1", true, 0, 0},
        {"a.txt", "Full Tilt Tournament #1", true, 0, 0},
        {"a.txt", "Sisal Zoom Hand #1", true, 0, 0},
        {"a.txt", "Sisal Tournament #1", true, 0, 0},
        // Tournament lists: csv only by the lower-case ending.
        {"list.csv", "Tournaments played by 'Hero'", true, 5, 0},
        {"list.CSV", "Tournaments played by 'Hero'", true, 4, 0},
        {"list.htm", "<html><title>TOURNEYS: Hero</title>", true, 4, 0},
        // Audit files.
        {"audit.csv", "Playing History Audit Hero\nDate/Time,Action", true, 1, 0},
        {"audit.csv", "Playing History Audit", false, 0, 0},
        {"audit.csv", "Audit storia di gioco Hero", true, 2, 0},
        // Spreadsheet exports.
        {"hands.xlsx", "PK\x03\x04", true, 0, 0},
        {"hands.xlsx", "<html>", false, 0, 0},
        {"hands.txt", "PK\x03\x04", false, 0, 0},
        {"notes.txt", "nothing of ours", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        // No row expects 7 or 1, so supportsHistory has to write both fields itself, also when it
        // refuses the text. A field left alone would fail here.
        parser.file_kind = 7;
        parser.language = 1;
        EXPECT_EQ(parser.supportsHistory(c.path, u8(c.text)), c.claimed) << c.text;
        EXPECT_EQ(parser.file_kind, c.kind) << c.text;
        EXPECT_EQ(parser.language, c.language) << c.text;
    }
    // The vector gathers messages across the whole loop: a plain refusal, the bare "Playing
    // History Audit" row included, must stay silent.
    EXPECT_TRUE(g_status.empty());
}

TEST_F(PokerStarsDetectTest, MarksCanadianFilesAndPreparesTheListReader)
{
    // One parser takes both files in turn, so the second call shows that the Canadian mark is
    // cleared again and does not stick from the file before.
    Parser parser;
    EXPECT_TRUE(parser.supportsHistory("/hh/HH20240101 Alpha - CAD - $0.01-$0.02.txt", "PokerStars Zoom Hand #1"));
    EXPECT_TRUE(parser.cad_in_file_name);
    EXPECT_TRUE(parser.supportsHistory("/hh/HH20240101 Alpha.txt", "PokerStars Zoom Hand #1"));
    EXPECT_FALSE(parser.cad_in_file_name);

    // Leftovers of an earlier list, each different from what detection must leave behind.
    parser.list_sit_and_go = true;
    parser.list_first_pass = false;
    parser.work_lines.add("old");
    parser.list_rows.add("old");
    EXPECT_TRUE(parser.supportsHistory("list.html", "<title>TOURNEYS: Hero"));
    EXPECT_FALSE(parser.list_sit_and_go);
    EXPECT_TRUE(parser.list_first_pass);
    EXPECT_EQ(parser.work_lines.getCount(), 0);
    EXPECT_EQ(parser.list_rows.getCount(), 0);
    // Emptying is not enough: both arrays must come out with room for at least 1000 lines,
    // reserved before the first row is added.
    EXPECT_GE(parser.work_lines.getCapacity(), 1000);
    EXPECT_GE(parser.list_rows.getCapacity(), 1000);
}

TEST_F(PokerStarsDetectTest, AnAuditFileGetsTheAliasesOfItsLanguage)
{
    Parser english;
    english.audit_day_first = true;
    ASSERT_TRUE(english.supportsHistory("audit.csv", "Playing History Audit Hero"));
    EXPECT_FALSE(english.audit_day_first);
    // Three entries and the three lookups below pin the whole English table. The trailing comma
    // belongs to key and replacement, and a replacement may hold two names, as the FPP entry does.
    EXPECT_EQ(english.audit_aliases.size(), 3u);
    EXPECT_EQ(english.audit_aliases["Tourn Register,"], "Tournament Registration,");
    EXPECT_EQ(english.audit_aliases["FPP earned (Tournament),"], "Tourn FPP Reward,FPP earned (Tournament),");
    EXPECT_EQ(english.audit_aliases["Tourn Finished,"], "Tournament Won,");

    Parser italian;
    ASSERT_TRUE(italian.supportsHistory("audit.csv", "Audit storia di gioco Hero"));
    EXPECT_EQ(italian.file_kind, 2);
    EXPECT_EQ(italian.audit_aliases["Registrazione Torneo,"], "Registrazione Torneo,");
    EXPECT_EQ(italian.audit_aliases["FPP accumulati (Torneo),"], "FPP guadagnati (Zoom),");
    EXPECT_EQ(italian.audit_aliases["Torneo Vinto,"], "Torneo Won,");
}

TEST_F(PokerStarsDetectTest, RefusesAuditsInAFormItDoesNotReadWithAStatusMessage)
{
    const char* const texts[] = {"Your audit at PokerStars: see below", "<html><title>Playing History Audit</title>"};
    for (const char* text : texts)
    {
        // Cleared per text, so the count of exactly one below belongs to this call alone. The
        // count is asserted because g_status[0] needs an element.
        g_status.clear();
        Parser parser;
        EXPECT_FALSE(parser.supportsHistory("audit.htm", text)) << text;
        ASSERT_EQ(g_status.size(), 1u) << text;
        EXPECT_EQ(g_status[0], "1:Only audit files requested from the PokerStars Lobby in csv format are currently supported.");
    }
}

TEST_F(PokerStarsDetectTest, ResetReturnsToTheStateOfAFreshFile)
{
    Parser parser;
    // Every field gets a value other than the one reset must restore, so a field that reset
    // forgets shows up below.
    parser.bounty_dollars = 1;
    parser.buyin_dollars = 2;
    parser.fee_dollars = 3;
    parser.work_lines.add("row");
    parser.seat_names[3] = "Ann";
    parser.buffered_places.add(PokerStarsHandHistory::buffered_place());
    parser.summary_winners.add(PokerStarsHandHistory::collected_amount());
    parser.section = 8;
    parser.hero_place_index = 4;
    parser.pushLine("queued", false, false);

    parser.reset();
    EXPECT_EQ(parser.bounty_dollars, 0.0);
    EXPECT_EQ(parser.buyin_dollars, 0.0);
    EXPECT_EQ(parser.fee_dollars, 0.0);
    EXPECT_EQ(parser.work_lines.getCount(), 0);
    // The seat names are blanked, not removed: the array keeps its ten slots, so indexing by seat,
    // as with seat_names[3] above, still works after a reset.
    ASSERT_EQ(parser.seat_names.getCount(), 10);
    for (const wxString& name : parser.seat_names)
        EXPECT_TRUE(name.empty());
    EXPECT_EQ(parser.buffered_places.getCount(), 0);
    EXPECT_EQ(parser.summary_winners.getCount(), 0);
    EXPECT_EQ(parser.section, 1);
    EXPECT_EQ(parser.hero_place_index, -1);
    EXPECT_FALSE(parser.hasLine());
}

TEST_F(PokerStarsDetectTest, TellsTheGameOfAHeader)
{
    struct Case
    {
        const char* text;
        bool known;
        const char* game;
        const char* suffix;
    };
    // "before" and "kept" are the values put in beforehand, so a row expecting them says that the
    // call leaves the game or the suffix alone. Hold'em writes no suffix, the Omaha forms do, and
    // an unknown game touches neither.
    const Case cases[] = {
        {"No Limit Hold'em", true, "Holdem", "kept"},
        {"Pot Limit OMAHA", true, "Omaha Hi", " Hi"},
        {"Limit Omaha Hi/Lo", true, "Omaha Hi/Lo", " Hi/Lo"},
        {"All-in Poker", true, "Holdem", "kept"},
        {"5 Card Draw", false, "before", "kept"},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        parser.game = "before";
        wxString suffix = "kept";
        EXPECT_EQ(parser.getGameType(c.text, suffix), c.known) << c.text;
        EXPECT_EQ(parser.game, c.game) << c.text;
        EXPECT_EQ(suffix, c.suffix) << c.text;
    }
}
