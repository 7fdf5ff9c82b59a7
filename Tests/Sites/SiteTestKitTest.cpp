// The site test kit on the registered PokerStars site: event tables read the same through
// a one-off parse and through the site's own feeder (UTF-8 and UTF-16 files), a row's
// time zone holds while it is read, a row that does not match fails; the builder's run
// gives finished hands, refusals naming their hand, and a money judgement that sees money
// which does not add up.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteCorpusImport.h"
#include "Support/SiteTestKit.h"
#include "PokerStarsCashHand.h"

namespace
{
using namespace SiteTestKit;

constexpr int kStars = PokerStarsHandHistory::SITE_ID;

const std::string kHand = kStarsCashHand;

const std::string kRefused = "PokerStars Hand #3002: 6+ Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET\n"
                             "Table 'X' 6-max Seat #1 is the button\nSeat 1: Ann ($10 in chips)\n*** HOLE CARDS ***\n\n";

const std::string kFiveCard = "PokerStars Hand #3003: 5 Card Omaha Pot Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET\n"
                              "Table 'X' 6-max Seat #1 is the button\nSeat 1: Ann ($10 in chips)\n*** HOLE CARDS ***\n\n";

// The hand's text as a UTF-16 little-endian file with its byte-order mark.
std::string utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text)
    {
        out += c;
        out += '\0';
    }
    return out;
}

std::vector<EventCase> rows()
{
    return {
        {"a cash hand begins and ends", kHand,
         {"onHandBegin('200000000001', 2020-01-15 17:00:00, 0x100000200)", "onHandEnd(0.7, 0.03, false, 0)"}},
        {"eastern time is the same instant in any zone", kHand,
         {"onHandBegin('200000000001', 2020-01-15 17:00:00, 0x100000200)"}, {}, "Asia/Tokyo"},
        {"a clean hand gives no error", kHand, {}, {"onError", "onWarning"}},
        {"a game that is not stored is refused", kRefused, {"onError('Unsupported game type: 6+ Hold\\'em.')"}},
    };
}
}

TEST(SiteTestKit, EventTableReadsTheSameThroughTextAndTheSiteFeeder)
{
    CurrencyManager::m_inst.init();
    expectEvents(Source::parser([] { return registeredSite(kStars)->getHandHistory(); }), rows());
    expectEvents(Source::site(kStars), rows());

    // The site's feeder decodes what a plain memory feed never sees.
    EventCase wide{"a UTF-16 file", kHand, {"onHandEnd(0.7, 0.03, false, 0)"}};
    wide.bytes = utf16(kHand);
    expectEvents(Source::site(kStars), {wide});
}

TEST(SiteTestKit, RowZoneHoldsWhileTheRowIsReadAndIsPutBack)
{
    const char* before = std::getenv("TZ");
    const std::string old = before ? before : "";
    std::string seen;
    const Source source = Source::parser([&seen] {
        const char* zone = std::getenv("TZ");
        seen = zone ? zone : "";
        return registeredSite(kStars)->getHandHistory();
    });
    EventCase row{"pinned", kHand, {"onHandEnd(0.7, 0.03, false, 0)"}, {}, "Europe/Berlin"};
    expectEvents(source, {row});
    EXPECT_EQ(seen, "Europe/Berlin");
    const char* after = std::getenv("TZ");
    EXPECT_EQ(after ? after : "", old);
}

TEST(SiteTestKit, RowThatDoesNotMatchFailsAndShowsItsEvents)
{
    const Source source = Source::site(kStars);
    EXPECT_NONFATAL_FAILURE(expectEvents(source, {{"wrong pot", kHand, {"onHandEnd(0.8, 0.03, false, 0)"}}}),
                            "onHandEnd(0.7, 0.03, false, 0)");
    EXPECT_NONFATAL_FAILURE(expectEvents(source, {{"an error expected", kHand, {"onError('x')"}}}), "got:\n  all events:");
}

TEST(SiteTestKit, BuilderGivesHandsRefusalsWithTheirHandAndBalancedMoney)
{
    CurrencyManager::m_inst.init();
    for (const Source& source : {Source::site(kStars), Source::site(kStars, Feed::text)})
    {
        const Build run = build(source, kHand + "\n" + kRefused + "\n" + kHand);
        ASSERT_EQ(run.hands.size(), 2u);
        EXPECT_EQ(run.hands[0].hand_number, "200000000001");
        EXPECT_NEAR(run.hands[0].rake, 0.03, 1e-6);
        EXPECT_TRUE(run.moneyFaults().empty()) << run.moneyFaults().front();
        ASSERT_EQ(run.errors.size(), 1u);
        // The header was refused before the hand began: the hand is named by its line.
        EXPECT_EQ(run.errors[0].hand, "");
        // The file's feeder names the header's line; a memory feed counts the lines fed.
        if (source.feed == Feed::siteFeeder)
            EXPECT_EQ(run.errors[0].where, "(Line #35)");
        else
            EXPECT_EQ(run.errors[0].where.rfind("(Line #", 0), 0u) << run.errors[0].where;
        EXPECT_EQ(run.errors[0].text, "Unsupported game type: 6+ Hold'em.");
        EXPECT_TRUE(run.feedError.empty());
        EXPECT_TRUE(run.dropped.empty());
    }
    // A hand the parser turns down with a warning: no finished hand follows the warning
    // before the next hand begins.
    const Build warned = build(Source::site(kStars), kHand + "\n" + kFiveCard + "\n" + kHand + "\n" + kFiveCard);
    EXPECT_EQ(warned.hands.size(), 2u);
    EXPECT_TRUE(warned.errors.empty());
    ASSERT_EQ(warned.dropped.size(), 2u) << "the second at the end of the file";
    EXPECT_EQ(warned.dropped[0].text, "5 Card Omaha hands are not supported.");
    EXPECT_EQ(warned.dropped[0].where, "(Line #35)");
    EXPECT_EQ(warned.warnings.size(), 2u);
}

TEST(SiteTestKit, MoneyJudgementSeesMoneyThatDoesNotAddUp)
{
    auto hand = [](double wonA, double putInA, double wonB, double putInB, double rake, double jackpot) {
        HandRecord h;
        h.rake = rake;
        h.jackpot = jackpot;
        HandHistoryDatabase::player_info a;
        a.name = "A";
        a.winnings = wonA;
        a.total_put_in = putInA;
        HandHistoryDatabase::player_info b = a;
        b.name = "B";
        b.winnings = wonB;
        b.total_put_in = putInB;
        h.players.add(a);
        h.players.add(b);
        return h;
    };
    EXPECT_EQ(judgeMoney(hand(3.85, 2, 0, 2, 0.15, 0)), "");
    EXPECT_EQ(judgeMoney(hand(3.84, 2, 0, 2, 0.15, 0.01)), "") << "jackpot taken";
    EXPECT_EQ(judgeMoney(hand(3.86, 2, 0, 2, 0.15, 0)), "") << "a cent is the site's rounding";
    EXPECT_NE(judgeMoney(hand(3.87, 2, 0, 2, 0.15, 0)), "") << "two cents are not";
    EXPECT_NE(judgeMoney(hand(3.87, 2, 0, 2, 0.15, 0), 0.001), "");
    EXPECT_NE(judgeMoney(hand(4, 2, 0, 2, 0.15, 0)), "") << "rake paid out to the winner";
    EXPECT_NE(judgeMoney(hand(3.85, 2, 0, 1, 0.15, 0)).find("B won 0.0000 put in 1.0000"), std::string::npos);
    EXPECT_EQ(judgeMoney(hand(29.6, 20, 0, 20, 10, 0), 0.5), "") << "a site rounding whole chips";
}

// The corpus test counts hands by their header lines alone and names a hand refused at its
// header by the number on that line.
TEST(SiteCorpusCount, CountsHeaderLinesAndNamesTheHandOfARefusedHeader)
{
    const std::vector<std::string> headers = {"Poker Hand #"};
    const wxString text = "Poker Hand #SD1: ShortDeck\r\nSeat 1: A\r\n\r\nRun It Once Poker Hand #2: x\n"
                          "Poker Hand #TM3: Tournament\n  Poker Hand #4 indented\nPoker Hand #OM5 - no colon";
    EXPECT_EQ(SiteCorpusImport::countHands(text, headers), 3);
    EXPECT_EQ(SiteCorpusImport::countHands("", headers), 0);
    EXPECT_EQ(SiteCorpusImport::handAtLine(text, 1, headers), "SD1");
    EXPECT_EQ(SiteCorpusImport::handAtLine(text, 5, headers), "TM3");
    EXPECT_EQ(SiteCorpusImport::handAtLine(text, 7, headers), "OM5");
    EXPECT_EQ(SiteCorpusImport::handAtLine(text, 2, headers), "") << "not a header";
    EXPECT_EQ(SiteCorpusImport::handAtLine(text, 0, headers), "");
    EXPECT_EQ(SiteCorpusImport::handAtLine(text, 99, headers), "");

    EXPECT_EQ(SiteCorpusImport::nameHand("/c/f.txt: (Line #5): Unrecognized game type: x", "/c/f.txt", text, headers),
              "/c/f.txt: #TM3 (Line #5): Unrecognized game type: x");
    EXPECT_EQ(SiteCorpusImport::nameHand("/c/f.txt: #9 (Line #5): why", "/c/f.txt", text, headers),
              "/c/f.txt: #9 (Line #5): why") << "named by the parser already";
    EXPECT_EQ(SiteCorpusImport::nameHand("/c/f.txt: (Line #2): why", "/c/f.txt", text, headers),
              "/c/f.txt: (Line #2): why") << "no header on that line: left unnamed";

    // UTF-16 with its mark, UTF-8 with its mark, and Windows-1252.
    const std::string wide = std::string("\xFF\xFE", 2) + std::string("P\0o\0k\0", 6);
    EXPECT_EQ(SiteCorpusImport::decodeFile(wide), "Pok");
    EXPECT_EQ(SiteCorpusImport::decodeFile("\xEF\xBB\xBFPoker \xE2\x82\xAC"), wxString::FromUTF8("Poker \xE2\x82\xAC"));
    EXPECT_EQ(SiteCorpusImport::decodeFile("Poker \x80"), wxString::FromUTF8("Poker \xE2\x82\xAC"));
}
