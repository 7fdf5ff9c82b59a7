// The Full Tilt text feeder on real files: UTF-16 with a stray byte after the last
// character, and the double-spaced archive form, both read as the client's ordinary text.
#include <gtest/gtest.h>

#include <string>

#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Sites/FullTilt/FullTiltHandHistoryFeeder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

const std::string kHand =
    "Full Tilt Poker Game #77: Table Oslo - $0.05/$0.10 - No Limit Hold'em - 21:13:57 ET - 2010/01/30\n"
    "Seat 1: Ann ($10)\nSeat 2: Bob ($20)\nSeat 3: Cid ($30)\n"
    "Bob posts the small blind of $0.05\nCid posts the big blind of $0.10\nThe button is in seat #1\n"
    "*** HOLE CARDS ***\nAnn folds\nBob folds\nUncalled bet of $0.05 returned to Cid\n"
    "*** SUMMARY ***\nTotal pot $0.10 | Rake $0\nSeat 3: Cid (big blind) collected ($0.10)\n\n\n";

std::string utf16(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
    {
        out += c;
        out += '\0';
    }
    return out;
}

std::string doubleSpaced(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    return out;
}

// The hand ends and warnings of the file read through the registered site's feeder.
std::vector<std::string> endsAndMessages(const std::string& bytes)
{
    EventCase row{"file", "", {}, {}, nullptr, "hands.txt"};
    row.bytes = bytes;
    std::vector<std::string> out;
    for (const std::string& line : recordCase(Source::site(FullTiltHandHistory::SITE_ID), row))
        if (eventName(line) == "onHandEnd" || eventName(line) == "onError" || eventName(line) == "onWarning" ||
            eventName(line) == "onWinner")
            out.push_back(line);
    return out;
}
}

TEST(FullTiltFeeder, EncodingsAndArchiveSpacing)
{
    const std::vector<std::string> twoHands = {"onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)",
                                               "onWinner('Cid', 0.1, false, false, -1)", "onHandEnd(0.1, 0, false, 0)"};
    EXPECT_EQ(endsAndMessages(kHand + kHand), twoHands) << "ASCII";
    EXPECT_EQ(endsAndMessages("\xEF\xBB\xBF" + kHand + kHand), twoHands) << "UTF-8 with its mark";
    EXPECT_EQ(endsAndMessages(utf16(kHand + kHand)), twoHands) << "UTF-16";
    EXPECT_EQ(endsAndMessages(utf16(kHand + kHand) + "\n"), twoHands) << "UTF-16 with a stray byte at the end";
    EXPECT_EQ(endsAndMessages(utf16(doubleSpaced(kHand + kHand))), twoHands) << "double-spaced UTF-16";
    EXPECT_EQ(endsAndMessages(doubleSpaced(kHand + kHand)), twoHands) << "double-spaced ASCII";
}

TEST(FullTiltFeeder, HalvingOfLineFeedsAcrossChunks)
{
    size_t run = 0;
    EXPECT_EQ(FullTiltHandHistoryFeeder::halveLineFeeds("a\r\n\r\nb\n\n\n\n\n\nc\n", run), "a\nb\n\n\nc\n");
    EXPECT_EQ(run, 1u);
    // The run goes on in the next chunk: its second line feed is dropped, the third kept.
    EXPECT_EQ(FullTiltHandHistoryFeeder::halveLineFeeds("\n\nd", run), "\nd");
    EXPECT_TRUE(FullTiltHandHistoryFeeder::isDoubleSpaced("Full Tilt Poker Game #1: x\r\n\r\nSeat 1: A ($1)"));
    EXPECT_FALSE(FullTiltHandHistoryFeeder::isDoubleSpaced("Full Tilt Poker Game #1: x\nSeat 1: A ($1)\n\n"));
    EXPECT_FALSE(FullTiltHandHistoryFeeder::isDoubleSpaced("Player Account History for Ann\n\nSeat 1"));
}
