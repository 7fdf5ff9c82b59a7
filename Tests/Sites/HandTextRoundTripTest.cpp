// Real PokerStars hands through the normalised hand text and back: each hand is parsed by
// the PokerStars parser into a hand record that writes its normalised text; that text is
// read by the generic hand text reader into a second record; both records must describe
// the same hand. Our own hands first, then every PokerStars file of the corpus when
// VN_CORPUS_DIR is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/strconv.h>
#include <wx/filename.h>

#include "Core/Signals.h"
#include "Core/TextEscapes.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/GenericHandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
std::string u8(const wxString& text)
{
    return text.utf8_string();
}

wxString siteName(int id)
{
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(id);
    return site ? site->getSiteName() : wxString();
}

using hand_info = HandHistoryDatabase::hand_info;

// One hand as the first builder left it.
struct BuiltHand
{
    hand_info hand;
    HandHistoryDatabase::tourney_summary_info summary;
};

// A hand the builder turned down, with the reason it gave.
struct RejectedHand
{
    wxString number;
    wxString reason;
};

// The PokerStars parser with a builder that writes the normalised text; every hand the
// builder finished is kept with its text, every hand it turned down with its reason.
class StarsBuild
{
public:
    StarsBuild()
    {
        // Connected before the builder: slots are called newest first, so this one runs
        // after the builder's own hand end.
        m_slots.addSlot(stars.signalHandEnd.connect(new Slot_4_MemFunc<StarsBuild, double, double, bool, double>(
            &stars.signalHandEnd, this, &StarsBuild::handEnded)));
        builder.listenTo(&stars, true, false);
        // Connected after the builder, so called before its hand end: the number of the
        // hand that ends, which a retry clears.
        m_slots.addSlot(stars.signalHandEnd.connect(new Slot_4_MemFunc<StarsBuild, double, double, bool, double>(
            &stars.signalHandEnd, this, &StarsBuild::handEnding)));
    }

    void handEnding(double, double, bool, double) { m_ending = builder.hand.hand_number; }

    void handEnded(double, double, bool, double)
    {
        if (builder.failed || builder.hasError())
        {
            rejected.push_back({m_ending, builder.getError()});
            return;
        }
        if (!builder.isHandComplete())
        {
            // A hand that failed a check the site allows a retry for is read once more
            // from its own lines; that attempt ends neither complete nor turned down.
            retried.push_back(m_ending);
            return;
        }
        // The builder's all-in step (equities, side pots) is the one that closes the text;
        // while it is not built the text stops before the players, and it is closed here
        // with the empty lists that step would give a hand without all-in equities.
        if (!builder.hand.normalized_text.Contains("</Hand>"))
        {
            const wxString none[4];
            builder.xmlFinish(none, Array<wxString>(), Array<wxString>(), Array<wxString>(), wxString());
            builder.xmlHeaderPatchVars();
        }
        BuiltHand built;
        builder.copyHandInfo(built.hand);
        built.summary = builder.summary;
        // The text survives the builder's reset; the next hand must not find it.
        builder.hand.normalized_text.clear();
        hands.push_back(built);
    }

    PokerStarsHandHistory stars;
    HandHistoryDatabase builder;
    std::vector<BuiltHand> hands;
    std::vector<RejectedHand> rejected;
    std::vector<wxString> retried;

    // A hand end that is neither a result nor followed by another attempt at that hand.
    std::vector<wxString> lostHands() const
    {
        std::vector<wxString> lost;
        for (size_t i = 0; i < retried.size(); ++i)
        {
            const wxString& number = retried[i];
            const auto same = [&number](const auto& other) { return other.hand.hand_number == number; };
            const auto sameRejected = [&number](const RejectedHand& other) { return other.number == number; };
            const size_t attempts = std::count(retried.begin(), retried.end(), number);
            if (number.empty() || attempts > 2 ||
                (std::none_of(hands.begin(), hands.end(), same) &&
                 std::none_of(rejected.begin(), rejected.end(), sameRejected)))
                lost.push_back(number);
        }
        return lost;
    }

private:
    SlotContainer m_slots;
    wxString m_ending;
};

// The normalised text read back into a record of its own.
struct ReadBack
{
    explicit ReadBack(const wxString& text)
    {
        builder.listenTo(&reader, true, false);
        supported = reader.supportsHistory(wxString(), text);
        feedText(reader, text + "\n\n");
    }
    GenericHandHistory reader;
    HandHistoryDatabase builder;
    bool supported = false;
};

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

// The chips the text gives back to a player before the flop (its "returned" actions).
double returnedPreflop(const wxString& text, const wxString& name)
{
    const wxString key = "player=\"" + Xml::encode(name) + "\" type=\"returned\" amount=\"";
    double sum = 0;
    for (const wxString& line : wxSplit(text, '\n'))
    {
        const int at = line.Find(key);
        if (at == wxNOT_FOUND || !line.Lower().StartsWith("<action street=\"preflop\""))
            continue;
        double amount = 0;
        if (line.Mid(at + key.length()).BeforeFirst('"').ToCDouble(&amount))
            sum += amount;
    }
    return sum;
}

// Differences the builder is known to make between a record and its own text, by hand
// and field: tolerated, and listed each run until the builder is mended.
struct KnownDifference
{
    const char* hand;
    const char* field;
    const char* why;
};
// None at present.
const std::vector<KnownDifference> kKnownDifferences;

// The differences between the two records of one hand, as text; empty when they agree.
// Differences that are known go to tolerated instead.
wxString differences(const BuiltHand& built, const HandHistoryDatabase& back, wxString& tolerated)
{
    const hand_info& a = built.hand;
    const hand_info& b = back.hand;
    wxString out;
    auto text = [&out](const char* field, const wxString& x, const wxString& y) {
        if (x != y)
            out << field << ": '" << x << "' / '" << y << "'\n";
    };
    auto number = [&out](const char* field, double x, double y) {
        if (!near(x, y))
            out << field << ": " << x << " / " << y << "\n";
    };
    text("hand_number", a.hand_number, b.hand_number);
    if (!a.start_time.IsValid() || !b.start_time.IsValid() || !a.start_time.IsEqualTo(b.start_time))
        text("start_time", a.start_time.IsValid() ? a.start_time.FormatISOCombined(' ') : "invalid",
             b.start_time.IsValid() ? b.start_time.FormatISOCombined(' ') : "invalid");
    text("site", wxString::Format("%d", a.site_id), wxString::Format("%d", b.site_id));
    text("table_name", a.table_name, b.table_name);
    text("table_type", a.table_type, b.table_type);
    text("game", a.game, b.game);
    number("max_seats", a.max_seats, b.max_seats);
    text("tourney_number", a.tourney_number, b.tourney_number);
    if (a.table_type != "Cash")
    {
        // A buy-in the parser gave in no known form is written as its amounts, zero.
        if (!a.tourney_buyin_text.empty())
            text("tourney_buyin_text", a.tourney_buyin_text, b.tourney_buyin_text);
        number("buyin", built.summary.buyin, back.summary.buyin);
        number("fee", built.summary.fee, back.summary.fee);
        number("bounty", built.summary.bounty, back.summary.bounty);
    }
    text("currency", a.currency, b.currency);
    number("small_blind", a.small_blind, b.small_blind);
    number("big_blind", a.big_blind, b.big_blind);
    number("players", a.players.getCount(), b.players.getCount());
    for (int i = 0; i < a.players.getCount() && i < b.players.getCount(); ++i)
    {
        const HandHistoryDatabase::player_info& p = a.players[i];
        const HandHistoryDatabase::player_info& q = b.players[i];
        const wxString who = wxString::Format("player %d ", i);
        text((who + "name").c_str(), p.name, q.name);
        number((who + "seat").c_str(), p.seat, q.seat);
        number((who + "stack").c_str(), p.stack, q.stack);
        number((who + "position").c_str(), p.position, q.position);
        number((who + "blinds_posted").c_str(), p.blinds_posted, q.blinds_posted);
        number((who + "antes_posted").c_str(), p.antes_posted, q.antes_posted);
        number((who + "blind_type").c_str(), p.blind_type, q.blind_type);
        number((who + "total_put_in").c_str(), p.total_put_in, q.total_put_in);
        // Where the site's parser has the builder take a returned bet off the street
        // bet, the reader, which never does, keeps the bet as made.
        const double returned = returnedPreflop(a.normalized_text, p.name);
        if (!near(p.street_bet_preflop, q.street_bet_preflop) && returned > 0 &&
            near(p.street_bet_preflop + returned, q.street_bet_preflop))
            tolerated << "hand #" << a.hand_number << " " << who << "street_bet_preflop " << p.street_bet_preflop
                      << " / " << q.street_bet_preflop << ": the reader keeps the returned " << returned << "\n";
        else
            number((who + "street_bet_preflop").c_str(), p.street_bet_preflop, q.street_bet_preflop);
        number((who + "winnings").c_str(), p.winnings, q.winnings);
        // The text gives the dealt cards as down cards, which the reader takes; cards shown
        // at the showdown are written too but the reader leaves them, so a shown hand is
        // compared only where the reader has cards for the player.
        const wxString cards = p.pocket_cards[0] + p.pocket_cards[1];
        const wxString cardsBack = q.pocket_cards[0] + q.pocket_cards[1];
        if (p.is_hero || !cardsBack.empty())
            text((who + "cards").c_str(), cards, cardsBack);
    }
    text("board", a.board.flop1 + a.board.flop2 + a.board.flop3 + a.board.turn + a.board.river,
         b.board.flop1 + b.board.flop2 + b.board.flop3 + b.board.turn + b.board.river);
    number("rake", a.rake, b.rake);

    wxString left;
    for (const wxString& line : wxSplit(out, '\n'))
    {
        if (line.empty())
            continue;
        const KnownDifference* known = nullptr;
        for (const KnownDifference& entry : kKnownDifferences)
            if (a.hand_number == entry.hand && line.StartsWith(wxString(entry.field) + ":"))
                known = &entry;
        if (known)
            tolerated << "hand #" << a.hand_number << " " << line << ": " << known->why << "\n";
        else
            left << line << "\n";
    }
    return left;
}

class HandTextRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        HandHistoryDatabase::Services services = HandHistoryDatabase::services();
        m_saved = services;
        services.siteName = siteName;
        HandHistoryDatabase::setServices(services);
        // The signs as the program's start-up fills them.
        CurrencyManager::m_inst.init();
    }
    void TearDown() override
    {
        HandHistoryDatabase::setServices(m_saved);
    }

    // Every hand fed to the parser through both records; the number of hands compared.
    // Hands the builder turned down go to rejected as "where #number: reason"; a hand end
    // the builder neither finished nor turned down counts as a failure.
    int roundTrip(const std::function<void(HandHistory&)>& feed, const wxString& where, int& failures,
                  std::vector<wxString>& rejected)
    {
        StarsBuild build;
        feed(build.stars);
        for (const RejectedHand& hand : build.rejected)
            rejected.push_back(where + " #" + hand.number + ": " + hand.reason);
        for (const wxString& number : build.lostHands())
            if (++failures <= 10)
                ADD_FAILURE() << u8(where) << " hand #" << u8(number)
                              << ": the hand ended neither complete nor with an error, and was not read again";
        for (const BuiltHand& built : build.hands)
        {
            ReadBack back(built.hand.normalized_text);
            wxString problems;
            if (!back.supported)
                problems << "the text is not recognised\n";
            if (back.builder.hasError())
                problems << "read back with the error: " << back.builder.getError() << "\n";
            wxString tolerated;
            problems << differences(built, back.builder, tolerated);
            for (const wxString& line : wxSplit(tolerated, '\n'))
                if (!line.empty())
                    std::printf("[ known    ] %s: %s\n", u8(where).c_str(), u8(line).c_str());
            if (!problems.empty() && ++failures <= 10)
                ADD_FAILURE() << u8(where) << " hand #" << u8(built.hand.hand_number) << ":\n"
                              << u8(problems) << u8(built.hand.normalized_text);
        }
        return static_cast<int>(build.hands.size());
    }

    HandHistoryDatabase::Services m_saved;
};

// Our own hands: names holding every character the text escapes, a 6-max cash table, a
// tournament with antes and the button on an empty seat, a euro table with a dead blind
// and a straddle-free showdown, a play-money table.
const char* const kStarsHands = R"(PokerStars Hand #230000000001:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:30:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann&Co ($100 in chips)
Seat 3: Bob <B> ($80.50 in chips)
Seat 5: Cy'%25 "x" ($45 in chips)
Bob <B>: posts small blind $0.50
Cy'%25 "x": posts big blind $1
*** HOLE CARDS ***
Dealt to Ann&Co [Ah Kd]
Ann&Co: raises $2 to $3
Bob <B>: folds
Cy'%25 "x": calls $2
*** FLOP *** [2c 7d Ts]
Cy'%25 "x": checks
Ann&Co: bets $4
Cy'%25 "x": folds
Uncalled bet ($4) returned to Ann&Co
Ann&Co collected $6.25 from pot
Ann&Co: doesn't show hand
*** SUMMARY ***
Total pot $6.50 | Rake $0.25
Board [2c 7d Ts]
Seat 1: Ann&Co (button) collected ($6.25)
Seat 3: Bob <B> (small blind) folded before Flop
Seat 5: Cy'%25 "x" (big blind) folded on the Flop



PokerStars Hand #230000000002: Tournament #3500000001, $10+$1 USD Hold'em No Limit - Level II (15/30) - 2024/03/05 19:00:00 ET
Table '3500000001 1' 9-max Seat #2 is the button
Seat 1: {rake} (1500 in chips)
Seat 4: Bob (1480 in chips)
Seat 6: Cy (1520 in chips)
{rake}: posts the ante 5
Bob: posts the ante 5
Cy: posts the ante 5
Bob: posts small blind 15
Cy: posts big blind 30
*** HOLE CARDS ***
Dealt to {rake} [7c 7d]
{rake}: raises 60 to 90
Bob: folds
Cy: calls 60
*** FLOP *** [8s 9s Tc]
Cy: checks
{rake}: bets 120
Cy: calls 120
*** TURN *** [8s 9s Tc] [2h]
Cy: checks
{rake}: checks
*** RIVER *** [8s 9s Tc 2h] [3d]
Cy: bets 200
{rake}: calls 200
*** SHOW DOWN ***
Cy: shows [Ac Kc] (high card Ace)
{rake}: shows [7c 7d] (a pair of Sevens)
{rake} collected 850 from pot
*** SUMMARY ***
Total pot 850 | Rake 0
Board [8s 9s Tc 2h 3d]
Seat 1: {rake} showed [7c 7d] and won (850) with a pair of Sevens
Seat 4: Bob (small blind) folded before Flop
Seat 6: Cy (big blind) showed [Ac Kc] and lost with high card Ace



PokerStars Hand #230000000003:  Hold'em No Limit (€0.05/€0.10 EUR) - 2024/07/01 08:15:42 CET [2024/07/01 2:15:42 ET]
Table 'Ceres' 9-max Seat #9 is the button
Seat 2: Dee (€10 in chips)
Seat 5: Eve (€12.34 in chips)
Seat 7: Fay (€5 in chips)
Seat 9: Gus (€9.90 in chips)
Dee: posts small blind €0.05
Eve: posts big blind €0.10
Fay: posts small & big blinds €0.15
*** HOLE CARDS ***
Dealt to Gus [Qs Qd]
Fay: checks
Gus: raises €0.30 to €0.40
Dee: folds
Eve: folds
Fay: calls €0.30
*** FLOP *** [4h 5h 6c]
Fay: bets €4.55 and is all-in
Gus: calls €4.55
*** TURN *** [4h 5h 6c] [Kd]
*** RIVER *** [4h 5h 6c Kd] [Js]
*** SHOW DOWN ***
Fay: shows [Ah Jh] (a pair of Jacks)
Gus: shows [Qs Qd] (a pair of Queens)
Gus collected €9.65 from pot
*** SUMMARY ***
Total pot €10.10 | Rake €0.45
Board [4h 5h 6c Kd Js]
Seat 2: Dee (small blind) folded before Flop
Seat 5: Eve (big blind) folded before Flop
Seat 7: Fay showed [Ah Jh] and lost with a pair of Jacks
Seat 9: Gus (button) showed [Qs Qd] and won (€9.65) with a pair of Queens



PokerStars Hand #230000000004:  Hold'em No Limit (10/20) - 2024/03/05 18:31:00 ET
Table 'Play Table' 2-max (Play Money) Seat #1 is the button
Seat 1: Hal (2000 in chips)
Seat 2: Ivy (1000 in chips)
Hal: posts small blind 10
Ivy: posts big blind 20
*** HOLE CARDS ***
Hal: folds
Uncalled bet (10) returned to Ivy
Ivy collected 20 from pot
Ivy: doesn't show hand
*** SUMMARY ***
Total pot 20 | Rake 0
Seat 1: Hal (button) (small blind) folded before Flop
Seat 2: Ivy (big blind) collected (20)



)";
}

TEST_F(HandTextRoundTrip, OurOwnStarsHands)
{
    int failures = 0;
    StarsBuild probe;
    feedText(probe.stars, wxString::FromUTF8(kStarsHands));
    for (const RejectedHand& hand : probe.rejected)
        ADD_FAILURE() << "hand #" << u8(hand.number) << " turned down: " << u8(hand.reason);
    EXPECT_TRUE(probe.retried.empty());
    ASSERT_EQ(probe.hands.size(), 4u) << "every hand parsed and built";

    // The names come back as the PokerStars parser read them.
    const hand_info& first = probe.hands[0].hand;
    ASSERT_EQ(first.players.getCount(), 3);
    EXPECT_EQ(u8(first.players[2].name), "Cy'%25 \"x\"");
    EXPECT_TRUE(first.normalized_text.Contains("<Player name=\"Cy&apos;%2525 &quot;x&quot;\" seat=\"5\""))
        << u8(first.normalized_text);
    EXPECT_TRUE(probe.hands[1].hand.normalized_text.Contains("<Player name=\"{rake}\" seat=\"1\""));

    std::vector<wxString> rejected;
    EXPECT_EQ(roundTrip([](HandHistory& parser) { feedText(parser, wxString::FromUTF8(kStarsHands)); }, "own hands",
                        failures, rejected),
              4);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(rejected.empty());
}

// A hand whose chips do not add up is read twice more from its own lines (the check may
// have met a hand still being written) and then turned down with the reason; those
// attempts end no hand of their own, and the hands around it are kept.
TEST_F(HandTextRoundTrip, HandThatDoesNotAddUpIsTurnedDownOnce)
{
    wxString text = wxString::FromUTF8(kStarsHands);
    const wxString euroHand = wxString::FromUTF8("Gus collected \xE2\x82\xAC""9.65 from pot");
    ASSERT_TRUE(text.Contains(euroHand));
    // The winner's line now leaves chips in the middle that nobody won and no rake took.
    text.Replace(euroHand, wxString::FromUTF8("Gus collected \xE2\x82\xAC""9.50 from pot"));
    text.Replace(wxString::FromUTF8("won (\xE2\x82\xAC""9.65)"), wxString::FromUTF8("won (\xE2\x82\xAC""9.50)"));

    StarsBuild build;
    feedText(build.stars, text);
    ASSERT_EQ(build.rejected.size(), 1u);
    EXPECT_EQ(u8(build.rejected[0].number), "230000000003");
    EXPECT_TRUE(build.rejected[0].reason.StartsWith("Invalid pot size")) << u8(build.rejected[0].reason);
    EXPECT_EQ(build.retried, (std::vector<wxString>{"230000000003", "230000000003"}));
    EXPECT_TRUE(build.lostHands().empty());
    ASSERT_EQ(build.hands.size(), 3u);
    EXPECT_EQ(u8(build.hands[0].hand.hand_number), "230000000001");
    EXPECT_EQ(u8(build.hands[1].hand.hand_number), "230000000002");
    EXPECT_EQ(u8(build.hands[2].hand.hand_number), "230000000004");
}

// Every PokerStars hand file of the corpus (summaries carry no hands).
class CorpusHandTextRoundTrip : public HandTextRoundTrip
{
};

TEST_F(CorpusHandTextRoundTrip, EveryStarsHandComesBackTheSame)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    // The corpus's list of PokerStars files with their encodings: the files of the cash
    // and tournament folders hold hands.
    const std::string list = TestSupport::readFile(corpus + "/fpdb-stars-counts.tsv");
    ASSERT_FALSE(list.empty()) << "no file list in " << u8(corpus);
    std::vector<std::pair<wxString, wxString>> files;
    for (const wxString& line : wxSplit(wxString::FromUTF8(list.data(), list.size()), '\n'))
    {
        const wxArrayString fields = wxSplit(line, '\t');
        if (fields.size() >= 2 && (fields[0].StartsWith("fpdb/cash/") || fields[0].StartsWith("fpdb/tour/")))
            files.emplace_back(fields[0], fields[1]);
    }
    ASSERT_FALSE(files.empty());

    int failures = 0;
    int compared = 0;
    // Hands the builder turns down for a fault of the hand itself are listed, not compared.
    std::vector<wxString> rejected;
    for (const auto& [name, encoding] : files)
    {
        const std::string bytes = TestSupport::readFile(corpus + "/" + name);
        wxString text = encoding == "cp1252" ? wxString(bytes.data(), wxCSConv("windows-1252"), bytes.size())
                                             : wxString::FromUTF8(bytes.data(), bytes.size());
        if (text.StartsWith(wxUniChar(0xFEFF)))
            text = text.Mid(1);
        compared += roundTrip([&text](HandHistory& parser) { feedText(parser, text + "\n\n"); },
                              wxFileName(name).GetFullName(), failures, rejected);
    }
    for (const wxString& hand : rejected)
        std::printf("[ skipped  ] %s\n", u8(hand).c_str());
    EXPECT_GT(compared, 0);
    EXPECT_EQ(failures, 0) << failures << " of " << compared << " hands came back different";
    std::printf("[ corpus   ] %d hands of %zu files through the normalised text, %zu turned down\n", compared,
                files.size(), rejected.size());
}

// A converted PokerStars walk: a real hand in which all fold to the big blind, rewritten as
// converter programs write it, without the big blind's blind returned (the summary's pot
// and his "collected" line count the small blind's chips and his whole blind). It is
// stored as the hand it is, his uncalled blind back to him, with the money of the
// original; what does not balance that way is still turned down.
TEST_F(CorpusHandTextRoundTrip, AConvertedWalkGetsTheBigBlindsUncalledBlindBack)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const std::string bytes =
        TestSupport::readFile(corpus + "/fpdb/cash/Stars/Flop/LHE-10max-USD-1.00-2.00-200508.hero.takes.a.walk.txt");
    ASSERT_FALSE(bytes.empty());
    const wxString original = wxString::FromUTF8(bytes.data(), bytes.size());
    // As the client wrote it: the small blind's $0.50 collected, the blind's excess not.
    ASSERT_TRUE(original.Contains("Hero collected $1 from pot\n"));
    ASSERT_TRUE(original.Contains("Total pot $1 | Rake $0\n"));
    ASSERT_TRUE(original.Contains("Hero (big blind) collected ($1)\n"));
    const auto converted = [&original](const char* collected, const char* pot) {
        wxString text = original;
        text.Replace("Hero collected $1 from pot", wxString("Hero collected $") + collected + " from pot");
        text.Replace("Total pot $1 |", wxString("Total pot $") + pot + " |");
        text.Replace("Hero (big blind) collected ($1)", wxString("Hero (big blind) collected ($") + collected + ")");
        return text + "\n\n";
    };

    StarsBuild reference;
    feedText(reference.stars, original + "\n\n");
    ASSERT_EQ(reference.hands.size(), 1u);
    StarsBuild build;
    feedText(build.stars, converted("1.50", "1.50"));
    for (const RejectedHand& hand : build.rejected)
        ADD_FAILURE() << "hand #" << u8(hand.number) << " turned down: " << u8(hand.reason);
    ASSERT_EQ(build.hands.size(), 1u);
    const hand_info& want = reference.hands[0].hand;
    const hand_info& got = build.hands[0].hand;
    EXPECT_NEAR(got.pot, want.pot, 1e-9);
    EXPECT_NEAR(got.rake, want.rake, 1e-9);
    ASSERT_EQ(got.players.getCount(), want.players.getCount());
    for (int i = 0; i < got.players.getCount(); ++i)
    {
        SCOPED_TRACE(u8(got.players[i].name));
        EXPECT_NEAR(got.players[i].winnings, want.players[i].winnings, 1e-9);
        EXPECT_NEAR(got.players[i].total_put_in, want.players[i].total_put_in, 1e-9);
    }
    EXPECT_NEAR(got.players[7].winnings - got.players[7].total_put_in, 0.5, 1e-9) << "Hero wins the small blind";

    // Its normalised text reads back as the same hand.
    int failures = 0;
    std::vector<wxString> rejected;
    EXPECT_EQ(roundTrip([&converted](HandHistory& parser) { feedText(parser, converted("1.50", "1.50")); },
                        "converted walk", failures, rejected),
              1);
    EXPECT_EQ(failures, 0);

    // Amounts that the returned blind does not explain.
    for (const auto& [collected, pot] : {std::pair{"1.75", "1.75"}, std::pair{"1.50", "1"}, std::pair{"1.25", "1.25"}})
    {
        SCOPED_TRACE(std::string(collected) + " of " + pot);
        StarsBuild wrong;
        feedText(wrong.stars, converted(collected, pot));
        EXPECT_TRUE(wrong.hands.empty());
        ASSERT_EQ(wrong.rejected.size(), 1u);
        EXPECT_TRUE(wrong.rejected[0].reason.StartsWith("Invalid pot size")) << u8(wrong.rejected[0].reason);
    }
}
