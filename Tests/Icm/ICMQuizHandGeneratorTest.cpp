// The ICM quiz's made-up hands: scripted draws give exact texts for the situations a user
// would name (heads-up, the hero first to act, a preferred seat wrapping round, a covered
// hero and a hero who covers), and seeded random runs over whole parameter sets check what
// must hold for every hand. Every text goes through the PokerStars parser that the program
// registers at start.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HandHistory/Input/HandHistoryParseText.h"
#include "Icm/ICMQuiz.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// Answers the generator's draws from a script (0 once it runs out) and notes what was asked.
struct ScriptedRandom
{
    // Given out front to back, one for each call, whatever range was asked for, so a script has to
    // keep each answer below the k it will meet.
    std::vector<int> answers;
    // Holds the k of each call in order, the calls after the script's end included, so a test can
    // check what a draw was over.
    std::vector<int> asked;
    size_t next = 0;

    int operator()(int k)
    {
        asked.push_back(k);
        // The index moves only while answers are left, so it stops at answers.size() and shows how
        // much of the script was used.
        return next < answers.size() ? answers[next++] : 0;
    }
};

// Builds parameters with one hero hand and as many equal blind levels as hands are wanted. A
// preferredSeat of -1 leaves the seat open, and blinds of 0/0 are passed on as they are for the
// generator to replace.
ICMQuizParams params(int minPlayers, int maxPlayers, int seats, int preferredSeat, ICMQuiz::position_e position,
                     int entrants, int chips, int smallBlind, int bigBlind, int hands = 1)
{
    ICMQuizParams p;
    p.nMinPlayers = minPlayers;
    p.nMaxPlayers = maxPlayers;
    p.nSeats = seats;
    p.nPreferredSeat = preferredSeat;
    p.nHeroPosition = position;
    p.nEntrants = entrants;
    p.nStartingChips = chips;
    // With a single hero hand the scripts carry no draw for it, so the first number asked for
    // belongs to the next choice, such as the player count.
    p.arrHeroHands.add("AsKd");
    for (int i = 0; i < hands; ++i)
        p.arrBlindLevels.add(ICMQuizBlindLevel{smallBlind, bigBlind, 25});
    return p;
}

// Cuts the text at each CR LF. A text that closes with one gives no empty last line, and an empty
// text gives no lines. A tail without its CR LF is kept with a mark, so "a", CR LF, "b" gives "a"
// and "b<no CR LF>".
std::vector<std::string> lines(const wxString& text)
{
    std::vector<std::string> out;
    const std::string all = text.utf8_string();
    size_t start = 0;
    while (start < all.size())
    {
        const size_t end = all.find("\r\n", start);
        if (end == std::string::npos)
        {
            out.push_back(all.substr(start) + "<no CR LF>");
            break;
        }
        out.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The lines after the hole cards are dealt, up to the summary.
std::vector<std::string> actionLines(const wxString& text)
{
    const std::vector<std::string> all = lines(text);
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : all)
    {
        if (line == "*** SUMMARY ***")
            break;
        // Lines are copied before the flag is set, which keeps the "Dealt to " line itself out. A
        // text that deals no cards gives an empty list.
        if (in)
            out.push_back(line);
        if (line.rfind("Dealt to ", 0) == 0)
            in = true;
    }
    return out;
}

struct Parsed
{
    // Stays false when no site recognises the text; error is then empty too, so an empty error
    // alone doesn't mean success.
    bool ok = false;
    wxString error;
    HandHistoryDatabase::hand_info hand;
};

// The hand as the program reads it: the first registered site that recognises the text,
// with the builder's error, if any.
Parsed parse(const wxString& text)
{
    Parsed parsed;
    SmartPointer<HandHistoryDatabase> builder = vnHandHistoryParseReturnHHDB(text, true);
    if (!builder)
        return parsed;
    parsed.error = builder->getError();
    // The parse took the builder's completion mark already: a finished hand shows in its
    // number and players.
    parsed.ok = !builder->hasError() && !builder->hand.hand_number.empty() && !builder->hand.players.isEmpty();
    // Copied even when the builder reports an error, so callers check ok before they rely on the
    // hand.
    builder->copyHandInfo(parsed.hand);
    return parsed;
}

// The pointer leads into the hand's own player list and lasts only as long as that list is neither
// changed nor destroyed. A name that isn't seated gives null, which the callers rule out before
// they dereference it.
const HandHistoryDatabase::player_info* player(const HandHistoryDatabase::hand_info& hand, const wxString& name)
{
    for (const auto& p : hand.players)
        if (p.name == name)
            return &p;
    return nullptr;
}
} // namespace

class ICMQuizHands : public ::testing::Test
{
protected:
    // GoogleTest calls this before each test of the fixture, so no test depends on another one
    // having registered the sites.
    void SetUp() override { ProgramSites::registerAll(); }
};

// Each row scripts every draw of one hand and names the texts it must give.
TEST_F(ICMQuizHands, ScriptedHandsGiveTheirExactActionsAndReturns)
{
    struct Row
    {
        const char* story;
        ICMQuizParams params;
        // In the order the generator asks: the hero hand or the seat where one has to be drawn, a
        // stack for each player but the last, then the choices of the players before the hero. A
        // stack is three big blinds plus the draw, cut down to tens, and the last player gets the
        // rest. In the wrap-round row 600 + 1400 gives the Hijack 2000, and 13500 - 2000 - 3000 -
        // 4000 - 1500 leaves the Big Blind 3000.
        std::vector<int> draws;
        std::vector<std::string> seats; // the seat lines, in the order of play
        // The Button's seat, or heads-up the Small Blind's, as there is no separate Button then.
        int buttonSeat;
        std::string heroName;
        // A raise states the whole stack, a call only what is added to the blind: the covered Big
        // Blind with 1200 calls 1000. Once the hero is in, the others fold in turn, even those who
        // had folded or moved all in before him.
        std::vector<std::string> actions; // from the first action to the last returned bet
        // Blinds and matched bets without the returned part. For the covered Big Blind that is
        // 1000 from Mid+1, 5000 - 3800 = 1200 from the Hijack, 100 from the Small Blind and 1200
        // from the hero, 3500 in all.
        int pot;
        std::string levelLine; // the part of the header with the blinds
    };
    ICMQuizParams twoHands = params(4, 4, 6, 3, ICMQuiz::POS_EARLY, 4, 1000, 0, 0);
    // A second hand makes the generator draw between the two, so this row's script opens with 1.
    // The 5 and 1234 then give stacks of 605 and 1834, cut to 600 and 1830, and the Big Blind gets
    // 4000 - 600 - 1830 - 600 = 970.
    twoHands.arrHeroHands.add("7c2d");
    // The returned bet is the largest amount put in less the next largest: 1600 - 1400 = 200
    // heads-up, 600 - 200 = 400 where only the big blind stands against the hero, 4000 - 3000 =
    // 1000 in the wrap-round row.
    const std::vector<Row> rows = {
        {"heads-up big blind: the small blind, also the button, must raise before him",
         params(2, 2, 9, -1, ICMQuiz::POS_BIG_BLIND, 2, 1500, 100, 200),
         {0, 1000},
         {"Seat 1: Small Blind (1600 in chips) ", "Seat 2: Big Blind (1400 in chips) "},
         1,
         "Big Blind",
         {"Small Blind: raises 1600", "Big Blind: calls 1200", "Small Blind: folds ",
          "Uncalled bet (200) returned to Small Blind"},
         2800,
         "Level (100/200)"},
        {"the hero acts first at 0/0 blinds: nobody before him, and he gets back all above the big blind",
         twoHands,
         {1, 5, 1234, 0},
         {"Seat 3: Cutoff (600 in chips) ", "Seat 4: Button (1830 in chips) ", "Seat 5: Small Blind (600 in chips) ",
          "Seat 6: Big Blind (970 in chips) "},
         4,
         "Cutoff",
         {"Cutoff: raises 600", "Button: folds ", "Small Blind: folds ", "Big Blind: folds ",
          "Uncalled bet (400) returned to Cutoff"},
         500,
         "Level (100/200)"},
        {"preferred seat 8 of 9: the players after the hero wrap round to seat 1; one folds, the next must raise",
         params(5, 5, 9, 8, ICMQuiz::POS_BUTTON, 9, 1500, 100, 200),
         {1400, 2400, 3400, 900, 2},
         {"Seat 6: Hijack (2000 in chips) ", "Seat 7: Cutoff (3000 in chips) ", "Seat 8: Button (4000 in chips) ",
          "Seat 9: Small Blind (1500 in chips) ", "Seat 1: Big Blind (3000 in chips) "},
         8,
         "Button",
         {"Hijack: folds ", "Cutoff: raises 3000", "Button: raises 4000", "Small Blind: folds ", "Big Blind: folds ",
          "Hijack: folds ", "Cutoff: folds ", "Uncalled bet (1000) returned to Button"},
         6300,
         "Level (100/200)"},
        {"a covered big blind: the largest of two all-ins gets back down to the hero's stack",
         params(6, 6, 6, -1, ICMQuiz::POS_BIG_BLIND, 6, 2000, 100, 200),
         {0, 400, 4400, 0, 2400, 600, 0, 1, 3, 0, 3, 2, 0, 1},
         {"Seat 1: Mid+1 (1000 in chips) ", "Seat 2: Hijack (5000 in chips) ", "Seat 3: Cutoff (600 in chips) ",
          "Seat 4: Button (3000 in chips) ", "Seat 5: Small Blind (1200 in chips) ",
          "Seat 6: Big Blind (1200 in chips) "},
         4,
         "Big Blind",
         {"Mid+1: raises 1000", "Hijack: raises 5000", "Cutoff: folds ", "Button: folds ", "Small Blind: folds ",
          "Big Blind: calls 1000", "Mid+1: folds ", "Hijack: folds ", "Cutoff: folds ", "Button: folds ",
          "Small Blind: folds ", "Uncalled bet (3800) returned to Hijack"},
         3500,
         "Level (100/200)"},
        {"a short button calls all in behind a raise; the covered small blind calls too",
         params(4, 4, 9, -1, ICMQuiz::POS_SMALL_BLIND, 4, 1500, 100, 200),
         {0, 2400, 300, 900, 1, 0, 3},
         {"Seat 1: Cutoff (3000 in chips) ", "Seat 2: Button (900 in chips) ", "Seat 3: Small Blind (1500 in chips) ",
          "Seat 4: Big Blind (600 in chips) "},
         2,
         "Small Blind",
         {"Cutoff: raises 3000", "Button: calls 900", "Small Blind: calls 1400", "Big Blind: folds ",
          "Cutoff: folds ", "Button: folds ", "Uncalled bet (1500) returned to Cutoff"},
         4100,
         "Level (100/200)"},
    };

    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        // The generator gets a lambda that refers to this object, so the draws are counted here
        // even if the callable is copied on the way.
        ScriptedRandom random{row.draws, {}};
        const wxString text =
            ICMQuizHandGenerator(row.params, [&random](int k) { return random(k); }).createHand(0);
        EXPECT_EQ(random.next, row.draws.size()) << "every scripted draw is used";
        const std::vector<std::string> all = lines(text);
        // Fatal, because the checks below index the first two lines, the seat block and the last
        // three lines.
        ASSERT_GE(all.size(), 10u);
        for (const std::string& line : all)
            EXPECT_EQ(line.find("<no CR LF>"), std::string::npos) << line;

        EXPECT_EQ(all[0].rfind("PokerStars Game #1: Tournament #1, $6.00+$0.60 USD Hold'em No Limit - ", 0), 0u)
            << all[0];
        // The row with 0/0 blinds expects 100/200 here, so the header has to show the blinds dealt
        // and not the ones passed in.
        EXPECT_NE(all[0].find(row.levelLine + " - "), std::string::npos) << all[0];
        // Only the zone at the end is compared; what stands between it and the blinds is left
        // free.
        EXPECT_EQ(all[0].substr(all[0].size() - 3), " ET");
        EXPECT_EQ(all[1], wxString::Format("Table 'Quiz' %d-max Seat #%d is the button", row.params.nSeats,
                                           row.buttonSeat)
                              .utf8_string());
        const std::vector<std::string> seats(all.begin() + 2, all.begin() + 2 + row.seats.size());
        EXPECT_EQ(seats, row.seats);

        EXPECT_EQ(actionLines(text), row.actions);
        const std::vector<std::string> tail(all.end() - 3, all.end());
        // Reads the hero's seat from the expected lines, so the rows need no field for it. The
        // number starts after the five characters of "Seat ", and stoi stops at the colon: "Seat
        // 8: Button (4000" gives 8.
        const int heroSeat = [&] {
            for (const std::string& seat : row.seats)
                if (seat.find(": " + row.heroName + " (") != std::string::npos)
                    return std::stoi(seat.substr(5));
            return -1;
        }();
        // The hero collects the whole pot because everybody else has folded by then, and his is
        // the only seat the summary names.
        EXPECT_EQ(tail, (std::vector<std::string>{"*** SUMMARY ***", "Total pot " + std::to_string(row.pot) + " | Rake 0 ",
                                                  "Seat " + std::to_string(heroSeat) + ": " + row.heroName +
                                                      " (position) collected (" + std::to_string(row.pot) + ")"}));

        const Parsed parsed = parse(text);
        ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << text;
        HandHistoryDatabase::hand_info asTheQuizReadsIt;
        // The same text also goes through vnHandHistoryParse, which fills a hand_info directly;
        // the player counts tie its result to the builder's.
        EXPECT_TRUE(vnHandHistoryParse(text, asTheQuizReadsIt, true));
        EXPECT_EQ(asTheQuizReadsIt.players.getCount(), parsed.hand.players.getCount());
        const HandHistoryDatabase::player_info* hero = player(parsed.hand, row.heroName);
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(hero->is_hero);
        EXPECT_EQ(hero->seat, heroSeat);
        EXPECT_EQ(parsed.hand.players.getCount(), static_cast<int>(row.seats.size()));
        EXPECT_EQ(parsed.hand.dealer_seat, row.buttonSeat);
    }
}

TEST_F(ICMQuizHands, TheHeroGetsTheCardsOfTheDrawnHandAndTheLogKeepsTheText)
{
    TestSupport::LoggedUserFolder folder;
    ICMQuizParams p = params(3, 3, 9, 1, ICMQuiz::POS_BUTTON, 9, 1500, 50, 100);
    // Drops the AsKd that params() put in, so the draw is over the three hands below and nothing
    // else.
    p.arrHeroHands = Array<wxString>();
    for (const char* hand : {"AhAd", "KcQc", "7s2h"})
        p.arrHeroHands.add(hand);
    // The 2 picks the third hand, 7s2h. The draws after it get 0, which is enough here as stacks
    // and actions aren't compared.
    ScriptedRandom random{{2}, {}};
    const wxString text = ICMQuizHandGenerator(p, [&random](int k) { return random(k); }).createHand(0);
    EXPECT_EQ(random.asked.front(), 3) << "one of the three hands is drawn";
    // The hand goes in as 7s2h, but the dealt line parts the two cards with a space; the parsed
    // hand below must show them as separate cards again.
    EXPECT_NE(text.Find("Dealt to Button [7s 2h]\r\n"), wxNOT_FOUND) << text;
    const Parsed parsed = parse(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const HandHistoryDatabase::player_info* hero = player(parsed.hand, "Button");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->pocket_cards[0], "7s");
    EXPECT_EQ(hero->pocket_cards[1], "2h");
    EXPECT_EQ(hero->seat, 1) << "the preferred seat";

    const std::vector<wxString> logged = folder.logged("vnICMTestReplayer");
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(logged.empty());
    EXPECT_TRUE(logged.back().StartsWith("PokerStars Game #1: Tournament #1, ")) << logged.back();
    std::ifstream log((Options::getLogDirectory() + "/Velvane4.log").utf8_string());
    // The extra parentheses round the first iterator keep the compiler from reading this line as a
    // function declaration.
    const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("Dealt to Button [7s 2h]"), std::string::npos);
    // This is the start of the hand's last line, so finding it shows that the log took the text to
    // its end and not only the header.
    EXPECT_NE(written.find("Seat 1: Button (position) collected ("), std::string::npos);
}

// Random and Late both seat the hero by a draw over the players dealt in; the player count
// is drawn above the minimum.
TEST_F(ICMQuizHands, RandomAndLatePlaceTheHeroByADrawOverThePlayers)
{
    for (ICMQuiz::position_e position : {ICMQuiz::POS_RANDOM, ICMQuiz::POS_LATE})
    {
        SCOPED_TRACE(position);
        // n = 3 + 1 + 2 = 6 players, the hero at index 4 of 6: the small blind.
        ScriptedRandom random{{2, 4}, {}};
        const wxString text =
            ICMQuizHandGenerator(params(3, 6, 9, 5, position, 9, 1500, 100, 200), [&random](int k) {
                return random(k);
            }).createHand(0);
        // The two reads below need at least two draws to have been asked for.
        ASSERT_GE(random.asked.size(), 2u);
        EXPECT_EQ(random.asked[0], 3) << "max - min";
        EXPECT_EQ(random.asked[1], 6) << "over the six players dealt in";
        // Six players take the last six of the ten place names, so index 4 among them is name 4 +
        // 4 = 8, the Small Blind.
        EXPECT_NE(text.Find("Dealt to Small Blind ["), wxNOT_FOUND) << text;
        EXPECT_NE(text.Find("Seat 5: Small Blind ("), wxNOT_FOUND) << "in the preferred seat";
    }
}

// Seeded runs over whole parameter sets: what every hand of a quiz must show.
TEST_F(ICMQuizHands, EveryHandOfAQuizParsesAndKeepsItsRules)
{
    struct Row
    {
        const char* story;
        ICMQuizParams params;
        std::set<int> playerCounts; // every count seen, and none other
        const char* heroName;       // empty: any
    };
    // The player count is the minimum plus one plus a draw below max - min, so 4 to 6 gives 5 or
    // 6, and 9 to 10 gives only 10. The hero's name follows from the count: five players start at
    // the Hijack, nine at Early+1.
    const std::vector<Row> rows = {
        {"4 to 4 players", params(4, 4, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200, 60), {4}, ""},
        {"4 to 6 players: the minimum is not drawn", params(4, 6, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200, 60),
         {5, 6}, ""},
        {"big blind", params(2, 9, 9, -1, ICMQuiz::POS_BIG_BLIND, 9, 1500, 100, 200, 60), {3, 4, 5, 6, 7, 8, 9},
         "Big Blind"},
        {"button", params(3, 9, 9, 4, ICMQuiz::POS_BUTTON, 9, 1500, 100, 200, 60), {4, 5, 6, 7, 8, 9}, "Button"},
        {"small blind heads-up", params(2, 2, 2, -1, ICMQuiz::POS_SMALL_BLIND, 2, 1500, 100, 200, 30), {2},
         "Small Blind"},
        {"big blind heads-up", params(2, 2, 6, 2, ICMQuiz::POS_BIG_BLIND, 2, 3000, 150, 300, 30), {2}, "Big Blind"},
        {"middle, ten seats", params(9, 10, 10, -1, ICMQuiz::POS_MIDDLE, 10, 1500, 100, 200, 40), {10}, "Cutoff"},
        {"early, nine players", params(9, 9, 9, 9, ICMQuiz::POS_EARLY, 9, 1500, 100, 200, 40), {9}, "Mid+1"},
        {"early at a short table acts first", params(4, 5, 9, -1, ICMQuiz::POS_EARLY, 9, 1500, 100, 200, 40), {5},
         "Hijack"},
        {"late", params(5, 9, 9, -1, ICMQuiz::POS_LATE, 9, 1500, 100, 200, 60), {6, 7, 8, 9}, ""},
        {"0/0 blinds deal 100/200", params(6, 6, 6, -1, ICMQuiz::POS_RANDOM, 6, 1500, 0, 0, 30), {6}, ""},
        {"deep blinds: the three-big-blind floor", params(9, 9, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 400, 800, 60),
         {9}, ""},
        {"odd big blind: floors off the tens", params(5, 5, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 55, 115, 40), {5},
         ""},
    };

    // The standard fixes the numbers mt19937 gives for a seed, while the results of its
    // distribution classes may differ between libraries. With the plain remainder below, each run
    // sees the same draws, which the exact sets of player counts rely on.
    std::mt19937 engine(20261229);
    // The engine is held by reference, so the draws go on from hand to hand and from row to row
    // instead of starting over. A k of 0 would divide by zero.
    const auto random = [&engine](int k) { return static_cast<int>(engine() % static_cast<unsigned>(k)); };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        const ICMQuizParams& p = row.params;
        const ICMQuizHandGenerator generator(p, random);
        std::set<int> counts;
        // One hand for each blind level: the index picks the level, and the index plus one is the
        // game number in the header.
        for (int index = 0; index < p.arrBlindLevels.getCount(); ++index)
        {
            SCOPED_TRACE(index);
            const wxString text = generator.createHand(index);
            const Parsed parsed = parse(text);
            ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << text;
            const HandHistoryDatabase::hand_info& hand = parsed.hand;
            const int n = hand.players.getCount();
            counts.insert(n);

            // A big blind of 0 is dealt as 200 with a small blind of 100, so the rules below are
            // measured against those amounts.
            const int bigBlind = p.arrBlindLevels[index].bigBlind == 0 ? 200 : p.arrBlindLevels[index].bigBlind;
            const int smallBlind = p.arrBlindLevels[index].bigBlind == 0 ? 100 : p.arrBlindLevels[index].smallBlind;
            EXPECT_NEAR(hand.big_blind, bigBlind, 1e-6);
            EXPECT_NEAR(hand.small_blind, smallBlind, 1e-6);
            EXPECT_NE(text.Find(wxString::Format("#%d: Tournament #1", index + 1)), wxNOT_FOUND);

            // Stacks: at least three big blinds, in tens when the floor is, adding up to the
            // tournament's chips unless the floor raised the last one.
            const int floor = 3 * bigBlind;
            int sum = 0;
            std::set<int> seats;
            for (const auto& seated : hand.players)
            {
                const int stack = static_cast<int>(seated.stack);
                EXPECT_GE(stack, floor) << seated.name;
                // Blinds of 55/115 put the floor at 345, and a stack raised to it is no multiple
                // of ten, so the check is left out there.
                if (floor % 10 == 0)
                {
                    EXPECT_EQ(stack % 10, 0) << seated.name;
                }
                sum += stack;
                EXPECT_GE(seated.seat, 1);
                EXPECT_LE(seated.seat, p.nSeats);
                seats.insert(seated.seat);
            }
            // The set drops doubles, so two players in one seat would make it smaller than n.
            EXPECT_EQ(seats.size(), static_cast<size_t>(n)) << "one player per seat";
            const int chips = p.nEntrants * p.nStartingChips;
            // At 400/800 nine floors of 2400 need 21600 chips while the entrants bring 9 * 1500 =
            // 13500, so the sum can't match and the last stack has to sit on the floor.
            if (floor % 10 == 0 && sum != chips)
            {
                // The floor lifted the last stack in the order of play, the big blind's.
                const HandHistoryDatabase::player_info* last = player(hand, "Big Blind");
                ASSERT_NE(last, nullptr);
                EXPECT_EQ(static_cast<int>(last->stack), floor) << text;
                EXPECT_GT(sum, chips);
            }

            // One hero, named for his place, in the preferred seat when there is one.
            int heroes = 0;
            const HandHistoryDatabase::player_info* hero = nullptr;
            for (const auto& seated : hand.players)
                if (seated.is_hero)
                {
                    ++heroes;
                    hero = &seated;
                }
            // Fatal, because hero is dereferenced from here on and would be null if nobody were
            // marked.
            ASSERT_EQ(heroes, 1);
            if (*row.heroName)
            {
                EXPECT_EQ(hero->name, row.heroName);
            }
            if (p.nPreferredSeat != -1)
            {
                EXPECT_EQ(hero->seat, p.nPreferredSeat);
            }
            EXPECT_EQ(hero->pocket_cards[0] + hero->pocket_cards[1], "AsKd");

            // The hero moves all in; so did everybody before him who put chips in, and when
            // anybody acted before him, somebody did. The order of play is the place names'.
            const auto order = [](const wxString& name) {
                // Goes by place name and not by seat number, since seats wrap round to 1. A name
                // outside the list gives -1 and would count as acting before the hero.
                for (int i = 0; i < ICMQuiz::MAX_PLAYERS; ++i)
                    if (ICMQuizHandGenerator::placeName(i) == name)
                        return i;
                return -1;
            };
            const auto voluntary = [](const HandHistoryDatabase::player_info& seated) {
                // The street amount is net of what came back, so the returned part is added before
                // the blind is taken off. A Small Blind who raises 1600 at 100/200 and gets 200
                // back has put in 1400 + 200 - 100 = 1500 by choice.
                return seated.street_put_in_preflop + seated.returned_uncalled - seated.blinds_posted;
            };
            const auto allIn = [](const HandHistoryDatabase::player_info& seated) {
                // The same sum with the blind left in, to be held against the starting stack: 1400
                // + 200 = 1600 for that Small Blind.
                return seated.street_put_in_preflop + seated.returned_uncalled;
            };
            EXPECT_NEAR(allIn(*hero), hero->stack, 1e-6) << text;
            bool anyBefore = false;
            bool someoneIn = false;
            double pot = 0;
            for (const auto& seated : hand.players)
            {
                // Added before the skip below, as the pot also holds the blinds of the players who
                // act after the hero.
                pot += seated.street_put_in_preflop;
                if (order(seated.name) >= order(hero->name))
                    continue;
                anyBefore = true;
                // A blind alone leaves this at 0, so a Small Blind who folds in front of the hero
                // isn't expected to have his stack in.
                if (voluntary(seated) > 1e-6)
                {
                    someoneIn = true;
                    EXPECT_NEAR(allIn(seated), seated.stack, 1e-6) << seated.name << "\n" << text;
                }
            }
            if (anyBefore)
            {
                EXPECT_TRUE(someoneIn) << "the player just before the hero raises when nobody has\n" << text;
            }
            // What nobody could call came back; the rest is the pot the hero collects.
            EXPECT_NEAR(hand.pot, pot, 1e-6);
            EXPECT_NE(text.Find(wxString::Format("Total pot %.0f | Rake 0 \r\n", pot)), wxNOT_FOUND) << text;
            EXPECT_NE(text.Find(wxString::Format("Seat %d: %s (position) collected (%.0f)\r\n", hero->seat,
                                                 hero->name, pot)),
                      wxNOT_FOUND);
        }
        // Equal sets fail both on a count outside the range and on one that didn't come up in any
        // hand.
        EXPECT_EQ(counts, row.playerCounts);
    }
}

TEST_F(ICMQuizHands, ParametersADealCannotComeFromGiveNoHand)
{
    struct Row
    {
        const char* story;
        ICMQuizParams params;
        int index;
        // False where the parameters are fine and only the index is off: check() isn't given an
        // index, so createHand has to refuse those by itself.
        bool refusedByCheck;
    };
    ICMQuizParams noHands = params(4, 4, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200);
    noHands.arrHeroHands = Array<wxString>();
    ICMQuizParams shortHand = params(4, 4, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200);
    // The good AsKd from params() stays in front, so one bad entry is enough to have the whole
    // list refused.
    shortHand.arrHeroHands.add("As");
    const std::vector<Row> rows = {
        {"no hero hands", noHands, 0, true},
        {"a hero hand of one card", shortHand, 0, true},
        {"more players than seats", params(6, 7, 6, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200), 0, true},
        {"eleven seats", params(4, 4, 11, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200), 0, true},
        {"one player", params(1, 1, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200), 0, true},
        {"no blind level for the hand", params(4, 4, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200), 1, false},
        {"a negative hand index", params(4, 4, 9, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200), -1, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        EXPECT_EQ(ICMQuizHandGenerator::check(row.params).empty(), !row.refusedByCheck);
        // An empty text stands for no hand, and createHand must give it even when the caller
        // hasn't asked check() first.
        EXPECT_TRUE(ICMQuizHandGenerator(row.params).createHand(row.index).empty());
    }
    // The widest range still passes, from 2 players up to 10 at 10 seats, just inside the one
    // player and eleven seats refused above.
    EXPECT_TRUE(ICMQuizHandGenerator::check(params(2, 10, 10, -1, ICMQuiz::POS_RANDOM, 9, 1500, 100, 200)).empty());
}

TEST_F(ICMQuizHands, ThePlaceNamesRunFromEarlyToTheBigBlind)
{
    // MAX_PLAYERS must not exceed these ten entries, as the loop indexes the vector unchecked.
    // Shorter tables use the end of the list, so heads-up leaves Small Blind and Big Blind.
    const std::vector<std::string> expected = {"Early", "Early+1", "Mid-1",  "Mid",         "Mid+1",
                                               "Hijack", "Cutoff",  "Button", "Small Blind", "Big Blind"};
    for (int i = 0; i < ICMQuiz::MAX_PLAYERS; ++i)
        EXPECT_EQ(ICMQuizHandGenerator::placeName(i).utf8_string(), expected[static_cast<size_t>(i)]);
}
