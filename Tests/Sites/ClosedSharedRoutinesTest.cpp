// What the parsers of the closed sites' old formats share, over each parser the program
// registers: how each names hold'em, the summer-time hour of the hand times under a pinned
// zone, the rebuy lines of tournaments, and the guard against the next hand's header.
#include <gtest/gtest.h>

#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Closed/ClosedHandHistory.h"
#include "Sites/Closed/CryptologicHandHistory.h"
#include "Sites/Closed/OldAPHandHistory.h"
#include "Sites/Closed/OldUBHandHistory.h"
#include "Sites/Closed/TribecaHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

using SiteTestKit::EventCase;

namespace
{
// Gives the closed-site view of a parser held through its base type, or null when the parser is of
// another class. The result is a plain pointer that owns nothing, so the smart pointer passed in
// has to outlive its use.
ClosedHandHistory* closed(const SmartPointer<HandHistory>& parser)
{
    return dynamic_cast<ClosedHandHistory*>(parser.get());
}
}

TEST(ClosedSharedRoutines, EachParserNamesHoldemItsOwnWay)
{
    struct Row
    {
        int siteId;
        const char* literal; // the one it reads
        const char* other;   // the one it does not
    };
    // The two literals of a row differ by an apostrophe alone, so matching one and refusing the
    // other shows that the parser compares the exact spelling of its own format and does not fall
    // back on a looser search.
    const Row rows[] = {{OldAPHandHistory::SITE_ID, "No Limit Holdem", "No Limit Hold'em"},
                        {OldUBHandHistory::SITE_ID, "Hold'em No Limit", "Holdem No Limit"},
                        {CryptologicHandHistory::SITE_ID, "Hold'em NL", "Holdem NL"},
                        {TribecaHandHistory::SITE_ID, "holdem no limit", "hold'em no limit"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.siteId);
        SiteInterface* site = SiteTestKit::registeredSite(row.siteId);
        ASSERT_NE(site, nullptr);
        SmartPointer<HandHistory> parser = site->getHandHistory();
        ClosedHandHistory* shared = closed(parser);
        ASSERT_NE(shared, nullptr);
        // One variable serves the four calls on purpose: the last expects " Hi" right after "
        // Hi/Lo", which shows that a suffix left by an earlier call is replaced. The capitals of
        // "OMAHA HI/LO" show that case does not matter, and the suffixes carry their own leading
        // blank.
        wxString suffix;
        EXPECT_TRUE(shared->getGameType(row.literal, suffix));
        EXPECT_EQ(suffix, "");
        EXPECT_FALSE(shared->getGameType(row.other, suffix));
        EXPECT_TRUE(shared->getGameType("OMAHA HI/LO", suffix));
        EXPECT_EQ(suffix, " Hi/Lo");
        EXPECT_TRUE(shared->getGameType("Omaha", suffix));
        EXPECT_EQ(suffix, " Hi");
    }
}

TEST(ClosedSharedRoutines, SummerTimeHourAgainstTheComputersOwn)
{
    // The correction depends on whether the computer's own zone has summer time on the date read,
    // so the zone is pinned; otherwise the expected shifts would change with the machine.
    TestSupport::ScopedTimeZone zone("America/New_York");
    struct Row
    {
        const char* what;
        const char* text;
        int shiftHours;
    };
    // The shift compares the zone word with the season in New York on that date. On 15 January New
    // York is on winter time, so EDT gives +1 and EST gives 0; on 15 July EST gives -1. CEST in
    // January also gives +1, so it is the summer zone that counts and not which one it is.
    const Row rows[] = {
        {"a summer zone in winter is read an hour later", "2008/01/15 20:34:15 EDT", 1},
        {"a winter zone in summer is read an hour earlier", "2008/07/15 20:34:15 EST", -1},
        {"a summer zone in summer stays", "2008/07/15 20:34:15 EDT", 0},
        {"a winter zone in winter stays", "2008/01/15 20:34:15 EST", 0},
        {"other summer zones count", "2008/01/15 20:34:15 CEST", 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const wxDateTime read = Time::LegacyParseDate(row.text, true);
        ASSERT_TRUE(read.IsValid());
        // The correction changes its argument in place, so it works on a copy and the difference
        // to the uncorrected time is the signed shift.
        wxDateTime corrected = read;
        ClosedHandHistory::adjustForDST(corrected, row.text);
        EXPECT_EQ((corrected - read).GetHours(), row.shiftHours);
    }
}

TEST(ClosedSharedRoutines, RebuyLines)
{
    CurrencyManager::m_inst.init();
    // The buy-in of $5 is the divisor for the rebuy counts below: $10 makes 10 / 5 = 2, 500 points
    // make 500 / 5 = 100 with money 0, and $5 makes 1. The fee of $0.50 stays out of it, as 10 /
    // 5.50 would give no whole count.
    const std::string header =
        "Game #7: Tournament (ID555), $5+$0.50 - Hold'em NL (100/200) - 2008/01/15 - 20:34:15 EST\n"
        "Table \"T 1\" Seat 2 is the button\nSeat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\n";
    // Cutting before "Seat 1:" keeps the table line, since "Seat 2 is the button" has no such
    // text. Ten new seat lines then fill the table.
    std::string fullTable = header.substr(0, header.find("Seat 1:"));
    for (int seat = 1; seat <= 10; ++seat)
        fullTable += "Seat " + std::to_string(seat) + ": P" + std::to_string(seat) + " (1500 in chips)\n";
    // The last list of a row names the kinds of event it is about. In the final row it holds
    // rebuys and actions while a warning alone is expected, so Zed may give neither. In the row
    // before, Zed takes seat 3, the lowest free one, with a stack of 0, and his fold comes ahead
    // of Ann's call.
    SiteTestKit::expectEvents(
        SiteTestKit::Source::site(CryptologicHandHistory::SITE_ID, SiteTestKit::Feed::text),
        {
            {"dollars against the buy-in give the count and the chips",
             header + "Ann re-buys and receives 1000 chips for $10\n",
             {"onTnySumRebuys('Ann', 2, 10, 1000, false)"}, {"onTnySumRebuys"}},
            {"points count no money", header + "Bob re-buys and receives 1000 chips for 500 FPPs\n",
             {"onTnySumRebuys('Bob', 100, 0, 1000, false)"}, {"onTnySumRebuys"}},
            {"a last word that is no amount counts nothing", header + "Ann re-buys and receives 1000 chips\n",
             {"onTnySumRebuys('Ann', 0, 0, 1000, false)"}, {"onTnySumRebuys"}},
            {"a player who re-buys during the betting without a seat is seated and folds",
             header + "Ann: posts small blind 100\nBob: posts big blind 200\n----- HOLE CARDS -----\n"
                      "Zed re-buys and receives 1000 chips for $5\nAnn: calls 100\n",
             {"onPlayerInfo(1, 'Ann', 1500, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 1500, 0, false, '', 0)",
              "onPlayerInfo(3, 'Zed', 0, 0, false, '', 0)", "onTnySumRebuys('Zed', 1, 5, 1000, false)",
              "onPreflopAction('Zed', fold, 0, false, -1)", "onPreflopAction('Ann', call, 100, false, -1)"},
             {"onPlayerInfo", "onTnySumRebuys", "onPreflopAction"}},
            {"with every seat taken the player is not seated at an eleventh",
             fullTable + "----- HOLE CARDS -----\nZed re-buys and receives 1000 chips for $5\n",
             {"onWarning('No free seat for the player who re-buys: Zed', false)"},
             {"onWarning", "onTnySumRebuys", "onPreflopAction"}},
        });
}

TEST(ClosedSharedRoutines, NewHeaderGuard)
{
    CryptologicHandHistory parser;
    // Without the unexpected-end flag the hand ends at an empty line, then the header is
    // read again.
    EXPECT_TRUE(parser.verifyLine("Ann: folds", false));
    // The refused header is queued behind two empty lines, and the pops below follow that order.
    // They also drain the queue, so the second half starts without leftovers.
    EXPECT_FALSE(parser.verifyLine("Game #5: x", false));
    EXPECT_EQ(parser.popLine(), "\n");
    EXPECT_EQ(parser.popLine(), "\n");
    EXPECT_EQ(parser.popLine(), "Game #5: x");
    EXPECT_FALSE(parser.hasLine());

    // With it the open hand is refused and the header read again.
    std::vector<wxString> errors;
    // Attached after the first half, so the events gathered belong to the call with the flag set.
    // Other kinds of event are filtered out below, and comparing the whole list demands exactly
    // one error.
    ParseEventRecorder recorder(parser);
    EXPECT_FALSE(parser.verifyLine("Game #6: x", true));
    for (const wxString& event : recorder.events())
        if (event.StartsWith("onError"))
            errors.push_back(event);
    EXPECT_EQ(errors, std::vector<wxString>{"onError('Encountered unexpected end of hand history.')"});
}
