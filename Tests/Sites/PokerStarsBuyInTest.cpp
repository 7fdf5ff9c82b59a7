// Tournament buy-ins as hand headers, summaries and audits write them, their currency
// marks and StarsCoin values, and the closing steps of a summary's places: the own
// player's lines and the report of the buffered places with satellite seats.
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "PokerStarsTestParser.h"

using namespace PokerStarsTest;

namespace
{
// Adds nothing to the shared fixture; it gives the tests below a name of their own.
class PokerStarsBuyInTest : public Fixture
{
};

// Written by plain functions that are handed over as callbacks, so both lists are at file level.
// The test that uses them empties them first.
std::vector<wxString> g_status;
std::vector<wxString> g_downloads;

// Puts the message type before the text, so that "1:" and "3:" messages can be told apart in one
// comparison.
void recordStatus(int type, const wxString& text)
{
    g_status.push_back(wxString::Format("%d:", type) + text);
}

// A rate store that knows euros on 2024-01-15 only.
bool knowsRate(const wxDateTime& date, const wxString& currency)
{
    return currency == "USD" || (currency == "EUR" && date.GetYear() == 2024 && date.GetMonth() == wxDateTime::Jan &&
                                 date.GetDay() == 15);
}

// Ignores the date, because whether a day has a rate is decided by knowsRate. A pair it does not
// know gives -1, which is not a usable rate.
double rate(const wxDateTime&, const wxString& from, const wxString& to)
{
    if (from == to)
        return 1.0;
    if (from == "EUR" && to == "USD")
        return 1.1;
    return -1.0;
}

// Only notes the request. No rate appears afterwards, which is how the test reaches the case where
// a download did not help.
void download(const wxDateTime& date, const wxString& currency)
{
    g_downloads.push_back(currency + date.Format(" %Y-%m-%d"));
}

// Derives the dependent fields so that a test cannot set them inconsistently: the prize flag
// follows from "wins a" in the text, and two rebuys mean a cost of 20 and 3000 chips.
PokerStarsHandHistory::buffered_place place(const char* player, int where, const char* text, double winnings = 0,
                                            int rebuys = 0)
{
    PokerStarsHandHistory::buffered_place p;
    p.player = player;
    p.place = where;
    p.place_text = text;
    p.winnings = winnings;
    p.prize_flag = wxString(text).Contains("wins a");
    p.rebuy_count = rebuys;
    p.rebuy_cost = rebuys * 10.0;
    p.rebuy_chips = rebuys * 1500;
    return p;
}
}

TEST_F(PokerStarsBuyInTest, SplitsBuyinWords)
{
    // feeBefore is the fee the parser already holds when the call is made, since some texts leave
    // it in place and others overwrite it.
    struct Case
    {
        const char* text;
        const char* separator;
        const char* feeBefore;
        const char* buyin;
        const char* fee;
        double bounty;
    };
    // With three parts the middle one is the bounty: "$4.40+$4.40+$1.20" gives buy-in $4.40,
    // bounty 4.40 and fee $1.20. A two-part text replaces an earlier fee, so "$9" becomes "€0.50".
    // StarsCoin amounts get their mark in front, and a text without a number counts as SC0.
    const Case cases[] = {
        {"$10+$1", "+", "", "$10", "$1", 0},
        {"$10+$1 USD", "+", "", "$10", "$1", 0},
        {"$4.40+$4.40+$1.20", "+", "", "$4.40", "$1.20", 4.40},
        // The first three-part fee read by the parser stays.
        {"$4.40+$4.40+$1.20", "+", "$2", "$4.40", "$2", 4.40},
        {"€5+€0.50", "+", "$9", "€5", "€0.50", 0},
        {"$10/$1", "/", "", "$10", "$1", 0},
        {"100 SC", "+", "", "SC100", "0", 0},
        {"abc SC", "+", "", "SC0", "0", 0},
        {"1000 FPP", "+", "", "$0", "$0", 0},
        {"+1000 FPP entry", "+", "$3", "+1000", "$3", 0},
        {"Freeroll", "+", "", "", "0", 0},
        {"€5 EUR", "+", "", "€5", "€0", 0},
        {"  $5 USD ", "+", "", "$5", "$0", 0},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        parser.fee = c.feeBefore;
        // A value no case expects, which shows that the call sets the bounty even when the text
        // has none.
        parser.bounty_dollars = 99;
        parser.setBuyinFee(u8(c.text), c.separator);
        EXPECT_EQ(parser.buyin, u8(c.buyin)) << c.text;
        EXPECT_EQ(parser.fee, u8(c.fee)) << c.text;
        EXPECT_NEAR(parser.bounty_dollars, c.bounty, 1e-9) << c.text;
    }
}

TEST_F(PokerStarsBuyInTest, ReadsTheBuyinOfASummaryOrAnAudit)
{
    // known is the currency an audit caller passes in, and flags are the tournament flags after
    // the call. The three output texts keep "in" where the call leaves them alone.
    struct Case
    {
        const char* line;
        const char* known;
        bool audit;
        int fileKind;
        bool found;
        const char* buyin;
        const char* rake;
        const char* currency;
        const char* events;
        const char* flags;
    };
    // A summary line needs a separator: "10 USD" is not found and changes nothing. The three-part
    // line sends its middle amount as a bounty event and sets "B". For an audit of kind 2 the
    // separators are swapped, so "1.234,56" is returned as "1,234.56". An audit line without any
    // buy-in still returns true with all outputs untouched, so the result alone does not say that
    // they were filled.
    const Case cases[] = {
        {"Buy-In: $10/$1 USD", "", false, 0, true, "$10", "$1", "$", "", ""},
        {"Buy-In: $10/$10/$1 USD", "", false, 0, true, " $10", "$1.00", "$", "onTnySumBounty(10)", "B"},
        {"Buy-In: €5/€0.50 EUR", "", false, 0, true, "€5", "€0.50", "€", "", ""},
        {"Buy-In: £2/£0.20", "", false, 0, true, "£2", "£0.20", "£", "", ""},
        {"Buy-In: 10 USD", "", false, 0, false, "in", "in", "in", "", ""},
        {"Tournament #1, 500 FPP", "", false, 0, true, "$0", "$0", "in", "", ""},
        // Audit lines name their currency; the mark of the line is not read.
        {"Buy-In: 1.234,56/10,00", "EUR", true, 2, true, "1,234.56", "10.00", "in", "", ""},
        {"Buy-In: 5/5.5", "USD", true, 1, true, "5", ".5", "in", "", ""},
        {"no buy-in here", "USD", true, 1, true, "in", "in", "in", "", ""},
        {"Buy-In: 10 USD/1 USD", "USD", true, 1, true, "10", "1", "in", "", ""},
    };
    for (const Case& c : cases)
    {
        // A new parser for each line, since the flags stay in the parser and the "B" of one case
        // would show up in the next.
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.file_kind = c.fileKind;
        // Marks the outputs, so that a text the call did not write can be told from one it wrote
        // as empty.
        wxString buyin = "in", rake = "in", currency = "in";
        EXPECT_EQ(parser.extractBuyinRakeCurr(u8(c.line), buyin, rake, currency, c.known, c.audit), c.found) << c.line;
        EXPECT_EQ(buyin, u8(c.buyin)) << c.line;
        EXPECT_EQ(rake, u8(c.rake)) << c.line;
        EXPECT_EQ(currency, u8(c.currency)) << c.line;
        EXPECT_EQ(recorder.text(), c.events) << c.line;
        EXPECT_EQ(parser.tourney_flags, c.flags) << c.line;
    }
}

TEST_F(PokerStarsBuyInTest, GivesTheBuyinTheCurrencyOfTheLimit)
{
    {
        // A summary's places: the buy-in and fee are reported.
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.buyin = "$0";
        parser.fee = "$0";
        // Only the currency mark is taken from the limit, not its amount: the buy-in stays zero
        // and turns from "$0" into "€0". With true the result goes out as a summary event.
        parser.fixBuyinCurrency(u8("€25"), true);
        EXPECT_EQ(recorder.text(), u8("onTnySumBuyin('€0', '€0', true)"));
    }
    {
        // A hand: the limit text is rebuilt and re-sent.
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.buyin = "$0";
        // This fee has no mark at all and must still end up as "£0".
        parser.fee = "0";
        // The part before the bar is the buy-in and fee, which is rebuilt; the blinds after it
        // have to survive unchanged.
        parser.limit_text = "$0+$0|10/20 NL";
        parser.fixBuyinCurrency(u8("£1.50"), false);
        EXPECT_EQ(parser.buyin, u8("£0"));
        EXPECT_EQ(parser.fee, u8("£0"));
        EXPECT_EQ(parser.limit_text, u8("£0+£0|10/20 NL"));
        // The listener received the limit text with the old mark earlier, so one further hand
        // event has to carry the corrected one.
        ASSERT_EQ(named(recorder.events(), "onHandInfo").size(), 1u);
    }
    {
        // A limit without a known currency changes nothing.
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.buyin = "$5";
        parser.fee = "$1";
        // "25 chips" names no currency, so there is nothing to convert to: the dollar marks stay
        // and no event is sent.
        parser.fixBuyinCurrency("25 chips", true);
        EXPECT_EQ(parser.buyin, "$5");
        EXPECT_TRUE(recorder.events().empty());
    }
}

TEST_F(PokerStarsBuyInTest, ConvertsMoneyToStarsCoinByTheRateOfTheHandsDate)
{
    g_status.clear();
    g_downloads.clear();
    // The status callback and the rate functions are shared by the whole program, so the earlier
    // ones are kept here and put back at the end.
    const PokerStarsServices::StatusMessage previous = PokerStarsServices::setStatusMessage(recordStatus);
    PokerStarsServices::ExchangeRates rates;
    rates.hasRate = knowsRate;
    rates.getRate = rate;
    rates.downloadHistoricalRates = download;
    const PokerStarsServices::ExchangeRates before = PokerStarsServices::setExchangeRates(rates);

    Parser parser;
    // The one day on which knowsRate has euros.
    parser.hand_time = wxDateTime(15, wxDateTime::Jan, 2024, 12, 0, 0);
    // One dollar is 100 StarsCoin, so $5 gives 500. Five euros are first turned into dollars at
    // 1.1, giving 5.5, and then into 550.
    EXPECT_NEAR(parser.convertSCtoCurr("$", 5.0), 500.0, 1e-9);
    EXPECT_NEAR(parser.convertSCtoCurr(u8("€"), 5.0), 550.0, 1e-9);
    EXPECT_TRUE(g_status.empty());
    EXPECT_TRUE(g_downloads.empty());

    // A day without a rate: announced and downloaded first; still without one after it, the
    // log says the rate could not be had.
    parser.hand_time = wxDateTime(16, wxDateTime::Jan, 2024, 12, 0, 0);
    // The result is not checked, because without a rate there is no meaningful amount; the
    // messages and the download request are what counts.
    parser.convertSCtoCurr(u8("€"), 5.0);
    EXPECT_EQ(g_status, (std::vector<wxString>{"1:Downloading exchange rate information ...",
                                               wxString("3:") + CurrencyManager::kUnavailable}));
    // The request names the date of the hand, not today's, since the value has to match the day of
    // play.
    EXPECT_EQ(g_downloads, std::vector<wxString>{"EUR 2024-01-16"});

    // Only EXPECT checks are used above, so these two lines are reached even when one of them
    // fails.
    PokerStarsServices::setExchangeRates(before);
    PokerStarsServices::setStatusMessage(previous);
}

TEST_F(PokerStarsBuyInTest, ComparesMoneyTexts)
{
    EXPECT_TRUE(isZeroAmount("$0"));
    EXPECT_TRUE(isZeroAmount("0"));
    EXPECT_TRUE(isZeroAmount(u8("€0.00")));
    // An empty text is an unknown amount, not a zero one.
    EXPECT_FALSE(isZeroAmount(""));
    EXPECT_FALSE(isZeroAmount("$0.01"));

    // An empty text on either side matches whatever the other says. Otherwise the marks are
    // compared and the amounts do not matter, so "$0" fits "$0.25/$0.50" but not "€1".
    EXPECT_TRUE(isSameCurrency("", "$1"));
    EXPECT_TRUE(isSameCurrency("$1", ""));
    EXPECT_TRUE(isSameCurrency("$0", "$0.25/$0.50"));
    EXPECT_FALSE(isSameCurrency("$0", u8("€1")));
    EXPECT_FALSE(isSameCurrency("SC100", "$1"));

    // The swap works in both directions, so applying it twice gives back the first text.
    EXPECT_EQ(swapDecimalSeparators("1.234,56"), "1,234.56");
    EXPECT_EQ(swapDecimalSeparators("1,234.56"), "1.234,56");
    EXPECT_EQ(Parser::csvFix("\"a\",\"b\""), "a,b");
}

TEST_F(PokerStarsBuyInTest, ReadsTheOwnPlayersClosingLines)
{
    // The index counts from zero while the text counts from one. queuesBlank tells whether the
    // parser has a further line waiting after the call.
    struct Case
    {
        const char* line;
        bool taken;
        int heroBefore;
        int heroAfter;
        bool queuesBlank;
    };
    // "3rd" gives index 2 and "12th" gives 11. A line about the own player without an ordinal is
    // still taken, but leaves the index at 5. A line about another player is refused and queues
    // nothing, so a caller can try it elsewhere.
    const Case cases[] = {
        {"You finished the tournament in 3rd place.", true, -1, 2, true},
        {"You finished the tournament in 1st place.", true, -1, 0, true},
        {"You finished the tournament in 12th place.", true, -1, 11, true},
        {"You finished in 1 place", true, 5, 5, true},
        {"You finished the tournament.", true, 5, 5, true},
        {"Ann finished in 3rd place", false, -1, -1, false},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        parser.hero_place_index = c.heroBefore;
        EXPECT_EQ(parser.summarySuffix(c.line), c.taken) << c.line;
        EXPECT_EQ(parser.hero_place_index, c.heroAfter) << c.line;
        EXPECT_EQ(parser.hasLine(), c.queuesBlank) << c.line;
    }

    // Bounties of the own player, whose place is known.
    Parser parser;
    ParseEventRecorder recorder(parser);
    parser.buffered_places.add(place("Ann", 1, ""));
    parser.buffered_places.add(place("Hero", 2, ""));
    // Points at Hero, the second buffered place. The bounty event takes its name from there,
    // because the line itself only says "You".
    parser.hero_place_index = 1;
    EXPECT_TRUE(parser.summarySuffix("You collected 3 bounties for a total of $6.00"));
    EXPECT_EQ(recorder.text(), "onTnySumBounties('Hero', 3, false)\nonTnySumEnd()");
    EXPECT_EQ(parser.tourney_flags, "B");
    // Without a known place only the flag is kept (once).
    recorder.clear();
    // -1 means that the own place is not known, so there is no name to report the bounties for.
    parser.hero_place_index = -1;
    EXPECT_TRUE(parser.summarySuffix("You collected 2 bounties"));
    EXPECT_TRUE(recorder.events().empty());
    // The flag was set by the first line already and must not become "BB".
    EXPECT_EQ(parser.tourney_flags, "B");
}

TEST_F(PokerStarsBuyInTest, ReportsBufferedPlacesWithSatelliteSeatsInFirstPlace)
{
    {
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.buffered_places.add(place("Ann", 1, "wins a Sunday Million ticket", 0, 0));
        parser.buffered_places.add(place("Ben", 2, "wins a Sunday Million ticket", 0, 2));
        parser.buffered_places.add(place("Cid", 3, "wins a Sunday Million ticket"));
        parser.buffered_places.add(place("Dee", 4, "wins a Sunday Storm ticket"));
        parser.buffered_places.add(place("Eve", 5, "", 1.5));
        // A valid index at the start, so that the later check for -1 proves the reset.
        parser.hero_place_index = 3;
        parser.flushBufferedTournamentSummaryPlaces();
        // The first winner's text is the measure. Ben and Cid hold the same ticket and move up to
        // place 1, Dee's ticket differs and keeps place 4, and Eve has money but no ticket. Ben's
        // rebuy event follows directly after his place, and players without rebuys get none.
        const std::vector<wxString> expected = {
            "onTnySumPlace('Ann', 1, 0, true, 0, false)",
            "onTnySumPlace('Ben', 1, 0, true, 0, false)",
            "onTnySumRebuys('Ben', 2, 20, 3000, false)",
            "onTnySumPlace('Cid', 1, 0, true, 0, false)",
            "onTnySumPlace('Dee', 4, 0, true, 0, false)",
            "onTnySumPlace('Eve', 5, 1.5, false, 0, false)",
        };
        EXPECT_EQ(recorder.events(), expected);
        // The buffer has to be empty afterwards, or the next summary would report these players
        // again.
        EXPECT_EQ(parser.buffered_places.getCount(), 0);
        EXPECT_EQ(parser.hero_place_index, -1);
    }
    {
        // Two records: no satellite step.
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.buffered_places.add(place("Ann", 1, "wins a ticket"));
        parser.buffered_places.add(place("Ben", 2, "wins a ticket"));
        parser.flushBufferedTournamentSummaryPlaces();
        // Same ticket as the winner, yet Ben stays at 2, because two places are too few for the
        // satellite step.
        EXPECT_EQ(named(recorder.events(), "onTnySumPlace")[1], "onTnySumPlace('Ben', 2, 0, true, 0, false)");
    }
    {
        // Only the first winner's prize counts; when it has no text nothing changes.
        Parser parser;
        ParseEventRecorder recorder(parser);
        // Ann comes first in the buffer and has no prize text. Ben shares place 1 and has a
        // ticket, but he is not used in her stead, so Cid keeps place 3.
        parser.buffered_places.add(place("Ann", 1, ""));
        parser.buffered_places.add(place("Ben", 1, "wins a ticket"));
        parser.buffered_places.add(place("Cid", 3, "wins a ticket"));
        parser.flushBufferedTournamentSummaryPlaces();
        EXPECT_EQ(named(recorder.events(), "onTnySumPlace")[2], "onTnySumPlace('Cid', 3, 0, true, 0, false)");
    }
}
