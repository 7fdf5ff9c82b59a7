// PokerStars tournament summaries: one tournament written in English, Spanish and Italian,
// satellites and their seats, re-entries, players still playing, bounties hidden in the
// prize pool, play money and Canadian dollars, and the summaries that stop early.
#include <gtest/gtest.h>

#include "Sites/PokerStars/PokerStarsServices.h"
#include "PokerStarsTestParser.h"

using PokerStarsTest::u8;

namespace
{
// Gives fixed ids for the limit names, so that expected events can hold a known number: "No Limit"
// becomes the 1 in onTnySumTourneyType(1, 'Holdem'). The comparison is exact, so "Pot Limit" is
// not taken for "Limit", and an unknown text gives 0.
int tourneyTypeIds(const wxString& description)
{
    if (description == "No Limit")
        return 1;
    if (description == "Pot Limit")
        return 2;
    if (description == "Limit")
        return 3;
    return 0;
}

// One finished tournament of 100 players with a re-entry, in the client's three languages.
// Amounts of the place lines follow each language's number style.
const char kEnglish[] = "PokerStars Tournament #123456, No Limit Hold'em\n"
                        "Buy-In: $10.00/$1.00 USD\n"
                        "100 players\n"
                        "Total Prize Pool: $1000.00 USD\n"
                        "Tournament started 2013/05/26 21:00:00 CET [2013/05/26 15:00:00 ET]\n"
                        "Tournament finished 2013/05/26 18:55:18 ET\n"
                        "  1: Alice (Spain), $1,234.50 (50%)\n"
                        "  2: Bob (Italy), $200.00 (20%)\n"
                        "  3: Carol [2] (Germany), $100.00 (10%)\n"
                        "  4: Dave (Canada),\n"
                        "\n\n";

// The escapes are the UTF-8 bytes of the ordinal sign and the accented O, so this text must go
// through u8 before it is parsed. Dates are day first, and the place lines use a dot for thousands
// and a comma for decimals, while the buy-in and pool lines keep the decimal point. A space
// follows each escape and ends it; a hex digit there would be read as part of it.
const char kSpanish[] = "PokerStars Tourneo n.\xC2\xBA 123456, No Limit Hold'em\n"
                        "Entrada: $10.00/$1.00 USD\n"
                        "100 jugadores\n"
                        "Premio acumulado total: $1000.00 USD\n"
                        "Tourneo empez\xC3\x93 26/05/2013 21:00:00 CET [26/05/2013 15:00:00 ET]\n"
                        "Tourneo finaliz\xC3\x93 26/05/2013 18:55:18 ET\n"
                        "  1: Alice (Spain), $1.234,50 (50%)\n"
                        "  2: Bob (Italy), $200,00 (20%)\n"
                        "  3: Carol [2] (Germany), $100,00 (10%)\n"
                        "  4: Dave (Canada),\n"
                        "\n\n";

// Same tournament and number style as the Spanish text. The 26 in 26/05/2013 cannot be a month, so
// reading these dates month first would fail rather than give another day.
const char kItalian[] = "PokerStars Torneo #123456, No Limit Hold'em\n"
                        "Buy-in: $10.00/$1.00 USD\n"
                        "100 giocatori\n"
                        "Montepremi totale: $1000.00 USD\n"
                        "Torneo iniziato 26/05/2013 21:00:00 CET [26/05/2013 15:00:00 ET]\n"
                        "Torneo finito 26/05/2013 18:55:18 ET\n"
                        "  1: Alice (Spain), $1.234,50 (50%)\n"
                        "  2: Bob (Italy), $200,00 (20%)\n"
                        "  3: Carol [2] (Germany), $100,00 (10%)\n"
                        "  4: Dave (Canada),\n"
                        "\n\n";

// Keeps two pieces of static parser state under control: the tourney type lookup and the map of
// tournaments known from hands. Both outlive a single parser, so leftovers from one test would
// change the events of another.
class PokerStarsTourneySummaryTest : public PokerStarsTest::Fixture
{
protected:
    // The base runs first so that the currency signs are in place. The map is emptied under its
    // own mutex, as in the other places here that touch it.
    void SetUp() override
    {
        Fixture::SetUp();
        // The setter hands back the lookup it replaces, which TearDown needs to restore it.
        m_previousLookup = PokerStarsHandHistory::setTourneyTypeLookup(&tourneyTypeIds);
        std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
        PokerStarsHandHistory::sm_tourneyInfos.clear();
    }
    void TearDown() override
    {
        PokerStarsHandHistory::setTourneyTypeLookup(m_previousLookup);
        {
            // The inner scope releases the mutex before the base fixture restores the signs.
            std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
            PokerStarsHandHistory::sm_tourneyInfos.clear();
        }
        Fixture::TearDown();
    }

    // Enters what the parser would know of a tournament from its hands, keyed by the tournament
    // number. Call it before parse; the number has to be the one in the summary's first line.
    static void knowBounty(const wxString& number, double bounty, const wxString& buyin, const wxString& fee)
    {
        std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
        // A reference into the shared map, so it is used only while the lock is held. The index
        // operator makes the entry if the number is new.
        PokerStarsHandHistory::tourney_info& info = PokerStarsHandHistory::sm_tourneyInfos[number];
        info.bounty = bounty;
        info.buyin = buyin;
        info.fee = fee;
    }

    // Puts one event on a line, so that a single comparison covers content, order and count, and a
    // failure shows a line by line difference instead of two long vectors.
    static std::string joined(const std::vector<wxString>& events)
    {
        std::string text;
        for (const wxString& e : events)
            text += e.utf8_string() + "\n";
        return text;
    }

    // Matches the whole event text with its arguments, not a prefix, and says nothing about
    // position or how often the event came.
    static bool contains(const std::vector<wxString>& events, const wxString& event)
    {
        for (const wxString& e : events)
            if (e == event)
                return true;
        return false;
    }

    PokerStarsHandHistory::TourneyTypeLookup m_previousLookup = nullptr;
};

TEST_F(PokerStarsTourneySummaryTest, EnglishSummaryGivesTheWholeTournament)
{
    // The name "Carol [2]" marks two entries, so she is reported with 1 re-entry at 11, which is
    // the $10 buy-in plus the $1 fee. The table type is reported before this is known with an
    // empty last field, and again afterwards with 'E'. Dave has no amount on his line and gets a
    // prize of 0.
    const std::vector<wxString> events = parse(kEnglish);
    // 15:00 ET in May is 19:00 UTC; the finish 18:55:18 ET is 22:55:18 UTC.
    const std::vector<wxString> expected = {
        "onTnySumBegin('123456', false, false, false, true, false)",
        "onTnySumTourneyType(1, 'Holdem')",
        "onTnySumBuyin('$10.00', '$1.00', false)",
        "onTnySumPlayerCount(100)",
        "onTnySumTableTypeInfo(0, 9, 'N', '')",
        "onTnySumPrizePool(1000)",
        "onTnySumWhen(2013-05-26 19:00:00, 2013-05-26 22:55:18)",
        "onTnySumRebuy(11)",
        "onTnySumAddon(11)",
        "onTnySumRebuys('Carol', 1, 11, 0, true)",
        "onTnySumTableTypeInfo(0, 9, 'N', 'E')",
        "onTnySumForceUpdate(true)",
        "onTnySumPlace('Alice', 1, 1234.5, false, 0, false)",
        "onTnySumPlace('Bob', 2, 200, false, 0, false)",
        "onTnySumPlace('Carol', 3, 100, false, 0, false)",
        "onTnySumPlace('Dave', 4, 0, false, 0, false)",
        // The second blank line reports the places again and ends the summary.
        "onTnySumPlace('Alice', 1, 1234.5, false, 0, false)",
        "onTnySumPlace('Bob', 2, 200, false, 0, false)",
        "onTnySumPlace('Carol', 3, 100, false, 0, false)",
        "onTnySumPlace('Dave', 4, 0, false, 0, false)",
        "onTnySumEnd()",
    };
    // Joined, so a missing, extra or swapped event fails as well as a wrong value.
    EXPECT_EQ(joined(expected), joined(events));
}

TEST_F(PokerStarsTourneySummaryTest, SpanishAndItalianSummariesGiveTheSameEventsAsEnglish)
{
    // The English events are the yardstick here, and their values are pinned by the test above. A
    // change that shifts the three languages alike fails there, not here.
    const std::vector<wxString> english = parse(kEnglish);
    // Alice's "$1.234,50" has to come out as the same 1234.5 that English gives for "$1,234.50".
    EXPECT_EQ(joined(english), joined(parse(u8(kSpanish)))) << "Spanish";
    EXPECT_EQ(joined(english), joined(parse(u8(kItalian)))) << "Italian";
}

TEST_F(PokerStarsTourneySummaryTest, SummaryFilesAreClaimedWithTheirLanguage)
{
    struct Case
    {
        const char* text;
        int language;
    } cases[] = {{kEnglish, 0}, {kItalian, 2}};
    for (const Case& c : cases)
    {
        // A new parser per case, so the language found for one text cannot pass for that of the
        // next. The derived class is needed to read language and file_kind.
        PokerStarsTest::Parser parser;
        EXPECT_TRUE(parser.supportsHistory("TS20130526 T123456.txt", u8(c.text))) << c.text;
        EXPECT_EQ(c.language, parser.language) << c.text;
        EXPECT_EQ(0, parser.file_kind);
    }
}

TEST_F(PokerStarsTourneySummaryTest, PlayersStillPlayingGetPlaceZeroAndTheStartTime)
{
    // There is no finish line, so the start time is expected in both fields of onTnySumWhen.
    const std::vector<wxString> events = parse("PokerStars Tournament #77, No Limit Hold'em\n"
                                               "Buy-In: $2.00/$0.20 USD\n"
                                               "30 players\n"
                                               "Total Prize Pool: $60.00 USD\n"
                                               "Tournament started 2020/01/15 12:00:00 ET\n"
                                               "\n"
                                               "  1: Alice (Spain), still playing\n"
                                               "  2: Bob (Italy), still playing\n"
                                               "\n\n");
    const std::vector<wxString> places = named(events, "onTnySumPlace");
    // Two players, each reported twice, as in the full English summary. The 1 and 2 printed before
    // their names do not survive as places.
    ASSERT_EQ(4u, places.size());
    EXPECT_EQ("onTnySumPlace('Alice', 0, 0, false, 0, false)", places[0]);
    EXPECT_EQ("onTnySumPlace('Bob', 0, 0, false, 0, false)", places[1]);
    // January: no daylight saving, 12:00 ET is 17:00 UTC.
    EXPECT_TRUE(contains(events, "onTnySumWhen(2020-01-15 17:00:00, 2020-01-15 17:00:00)"));
    EXPECT_EQ("onTnySumEnd()", events.back());
}

TEST_F(PokerStarsTourneySummaryTest, SatelliteWinnersShareFirstPlaceAndCarryTheSeat)
{
    // The seats are named on the place lines.
    const std::vector<wxString> events =
        parse("PokerStars Tournament #406766863, No Limit Hold'em\n"
              "Super Satellite\n"
              "Buy-In: $0.50/$0.05 USD\n"
              "44 players\n"
              "$11.00 USD added to the prize pool by PokerStars\n"
              "Total Prize Pool: $33.00 USD\n"
              "Target Tournament #406766547 Buy-In: $10.00/1.00 USD\n"
              "3 tickets to the target tournament\n"
              "\n"
              "Tournament started 2011/07/26 16:30:00 ET\n"
              "Tournament finished 2011/07/26 18:26:57 ET\n"
              "  1: LitoEvo (United Kingdom),  (qualified for the target tournament)\n"
              "  2: Warwick57 (United Kingdom),  (qualified for the target tournament)\n"
              "  3: shaunylumps (United Kingdom),  (qualified for the target tournament)\n"
              "  4: No Fear325 (United Kingdom),\n"
              "\n");
    const std::vector<wxString> places = named(events, "onTnySumPlace");
    const std::vector<wxString> expected = {
        "onTnySumPlace('LitoEvo', 1, 11, true, 0, true)",
        "onTnySumPlace('Warwick57', 1, 11, true, 0, true)",
        "onTnySumPlace('shaunylumps', 1, 11, true, 0, true)",
        "onTnySumPlace('No Fear325', 4, 0, false, 0, true)",
    };
    EXPECT_EQ(joined(expected), joined(places));
}

TEST_F(PokerStarsTourneySummaryTest, SatelliteSeatsAreInferredFromAPoolOfWholeSeats)
{
    // A seat costs $10 + $1 = $11. A pool of $33 holds exactly 3 seats, so the first three players
    // are given one; $30 / $11 is about 2.7, not a whole number, so no seat is assumed.
    struct Case
    {
        const char* pool;
        bool seats;
    } cases[] = {{"$33.00", true}, {"$30.00", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pool);
        // The text is a format string for the pool, so the place lines carry no percentages; a
        // literal percent sign would have to be doubled.
        const wxString text = wxString::Format("PokerStars Tournament #555, No Limit Hold'em\n"
                                               "Buy-In: $1.00/$0.10 USD\n"
                                               "40 players\n"
                                               "Total Prize Pool: %s USD\n"
                                               "Target Tournament #556 Buy-In: $10.00/$1.00 USD\n"
                                               "Tournament started 2011/01/26 16:30:00 ET\n"
                                               "Tournament finished 2011/01/26 18:26:57 ET\n"
                                               "  1: A1 (Malta),\n"
                                               "  2: A2 (Malta),\n"
                                               "  3: A3 (Malta),\n"
                                               "  4: A4 (Malta),\n"
                                               "\n",
                                               c.pool);
        const std::vector<wxString> places = named(parse(text), "onTnySumPlace");
        ASSERT_EQ(4u, places.size());
        if (c.seats)
        {
            // A seat given by calculation has the same place, value and seat flag as a named one,
            // but the last argument stays false: the target line alone does not set the satellite
            // mark.
            EXPECT_EQ("onTnySumPlace('A1', 1, 11, true, 0, false)", places[0]);
            EXPECT_EQ("onTnySumPlace('A2', 1, 11, true, 0, false)", places[1]);
            EXPECT_EQ("onTnySumPlace('A3', 1, 11, true, 0, false)", places[2]);
            EXPECT_EQ("onTnySumPlace('A4', 4, 0, false, 0, false)", places[3]);
        }
        else
        {
            // Without seats the printed places stand and the prizes are 0.
            EXPECT_EQ("onTnySumPlace('A1', 1, 0, false, 0, false)", places[0]);
            EXPECT_EQ("onTnySumPlace('A3', 3, 0, false, 0, false)", places[2]);
        }
    }
}

TEST_F(PokerStarsTourneySummaryTest, SatelliteMarksComeFromSuperSatelliteAndStadiumSeries)
{
    // Either mark is enough alone: the first is a line of its own, the second sits at the end of
    // the prize pool line.
    const char* const marks[] = {"Super Satellite\n", "Total Prize Pool: $100.00 USD Stadium Series\n"};
    for (const char* mark : marks)
    {
        SCOPED_TRACE(mark);
        // Starts with a wxString because two plain literals cannot be added with the plus
        // operator.
        const std::vector<wxString> places = named(parse(wxString("PokerStars Tournament #9, No Limit Hold'em\n") +
                                                         "Buy-In: $5.00/$0.50 USD\n"
                                                         "20 players\n" +
                                                         mark +
                                                         "Tournament started 2011/01/26 16:30:00 ET\n"
                                                         "Tournament finished 2011/01/26 18:26:57 ET\n"
                                                         "  1: Winner (Malta), $80.00 (80%)\n"
                                                         "  2: Second (Malta), $20.00 (20%)\n"
                                                         "\n"),
                                                   "onTnySumPlace");
        ASSERT_EQ(2u, places.size());
        // The satellite mark and the seat flag are separate: with prizes in money the last
        // argument is true while the seat flag stays false and the printed places are kept.
        EXPECT_EQ("onTnySumPlace('Winner', 1, 80, false, 0, true)", places[0]);
        EXPECT_EQ("onTnySumPlace('Second', 2, 20, false, 0, true)", places[1]);
    }
}

TEST_F(PokerStarsTourneySummaryTest, BountyHiddenInThePoolIsTakenOutOfTheBuyin)
{
    // 100 players at $1 leave a pool of $75: the quarter is the bounty the hands named.
    const char text[] = "PokerStars Tournament #888, No Limit Hold'em\n"
                        "Buy-In: $1.00/$0.10 USD\n"
                        "100 players\n"
                        "Total Prize Pool: $75.00 USD\n"
                        "Tournament started 2020/01/15 12:00:00 ET\n"
                        "Tournament finished 2020/01/15 14:00:00 ET\n"
                        "  1: Alice (Spain), $30.00 (40%)\n"
                        "\n";
    // Has to come before parse. The shortfall fits the known bounty: 100 × $1.00 − $75.00 =
    // $25.00, which is 100 × $0.25, so the buy-in is reported as $0.75 and the bounty as 0.25.
    knowBounty("888", 0.25, "$1.00", "$0.10");
    std::vector<wxString> events = parse(text);
    EXPECT_TRUE(contains(events, "onTnySumBuyin('$0.75', '$0.10', false)"));
    EXPECT_TRUE(contains(events, "onTnySumBounty(0.25)"));
    EXPECT_TRUE(contains(events, "onTnySumTableTypeInfo(0, 9, 'N', 'B')"));

    // Nothing is inferred without a known bounty, nor for a fixed-price pair.
    {
        std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
        PokerStarsHandHistory::sm_tourneyInfos.clear();
    }
    // The same text with the map emptied, so the difference in events comes from the known bounty
    // alone.
    events = parse(text);
    EXPECT_TRUE(named(events, "onTnySumBounty").empty());

    // Here the pool is far short, 100 × $9.10 = $910 against $500, and the number is known, yet no
    // bounty may be reported.
    knowBounty("889", 0.25, "$9.10", "$0.90");
    events = parse("PokerStars Tournament #889, No Limit Hold'em\n"
                   "Buy-In: $9.10/$0.90 USD\n"
                   "100 players\n"
                   "Total Prize Pool: $500.00 USD\n"
                   "Tournament started 2020/01/15 12:00:00 ET\n"
                   "Tournament finished 2020/01/15 14:00:00 ET\n"
                   "  1: Alice (Spain), $300.00 (60%)\n"
                   "\n");
    EXPECT_TRUE(named(events, "onTnySumBounty").empty());
}

TEST_F(PokerStarsTourneySummaryTest, BuyinLineForms)
{
    // A null bounty leaves that event unchecked for the case. With three amounts the middle one is
    // the bounty, so $2.00/$0.50/$0.20 gives buy-in $2.00, bounty 0.5 and fee $0.20. Amounts
    // without a currency get the prefix P, CAD amounts get C$, and both the freeroll and the FPP
    // buy-in give $0.
    struct Case
    {
        const char* line;
        const char* buyin;
        const char* bounty;
    } cases[] = {
        {"Buy-In: $2.00/$0.50/$0.20 USD", "onTnySumBuyin('$2.00', '$0.20', false)", "onTnySumBounty(0.5)"},
        {"Buy-In: 1000/100", "onTnySumBuyin('P1000', 'P100', false)", nullptr},
        {"Buy-In: $5.00/$0.50 CAD", "onTnySumBuyin('C$5.00', 'C$0.50', false)", nullptr},
        {"Freeroll", "onTnySumBuyin('$0', '$0', false)", nullptr},
        {"Buy-In: 100 FPP", "onTnySumBuyin('$0', '$0', false)", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The text stops after the player count. The checks look for single events, so they do not
        // depend on what else such a short summary reports.
        const std::vector<wxString> events =
            parse(wxString("PokerStars Tournament #42, No Limit Hold'em\n") + c.line + "\n20 players\n\n");
        EXPECT_TRUE(contains(events, c.buyin));
        if (c.bounty)
        {
            EXPECT_TRUE(contains(events, c.bounty));
        }
    }
}

TEST_F(PokerStarsTourneySummaryTest, UnknownGameAndTruncatedSummaryAreReported)
{
    {
        // Built by hand instead of through parse, because the parser's section is checked after
        // the text has been fed.
        PokerStarsTest::Parser parser;
        ParseEventRecorder recorder(parser);
        recorder.skip("onLine");
        feedText(parser, "PokerStars Tournament #42, No Limit Badugi\nBuy-In: $1.00/$0.10 USD\n\n");
        EXPECT_EQ(1, parser.section);
        EXPECT_EQ(1u, recorder.eventsNamed("onWarning").size());
        // The warning quotes the summary's first line after the message, so a part of the text is
        // matched.
        EXPECT_TRUE(recorder.eventsNamed("onWarning")[0].Contains("Unrecognized game type: PokerStars Tournament #42"));
        // The buy-in line after the unknown game must not be reported, although it is well formed.
        EXPECT_TRUE(recorder.eventsNamed("onTnySumBuyin").empty());
    }
    const std::vector<wxString> events = parse("PokerStars Tournament #43, No Limit Hold'em\n"
                                               "Buy-In: $1.00/$0.10 USD\n"
                                               "Tournament started 2020/01/15 12:00:00 ET\n"
                                               "Tournament finished 2020/01/15 14:00:00 ET\n"
                                               "\n");
    // Stops here on a short list, since size() − 2 is unsigned and would wrap round to a huge
    // index.
    ASSERT_GE(events.size(), 2u);
    // Order matters: the summary is closed first and the truncation warning follows as the last
    // event. This text has start and finish times but no players, pool or places.
    EXPECT_EQ("onTnySumEnd()", events[events.size() - 2]);
    EXPECT_EQ("onWarning('Truncated summary data', false)", events.back());
}

TEST_F(PokerStarsTourneySummaryTest, OwnResultLinesAndTicketPrizes)
{
    // The pool and the first prize are a ticket name instead of an amount, there is no finish
    // line, and the player's own result follows the places after a blank line.
    const std::vector<wxString> events = parse("PokerStars Tournament #1514014357, No Limit Hold'em\n"
                                               "Buy-In: $4.70/$0.30 USD\n"
                                               "3 players\n"
                                               "Total Prize Pool: Sunday Million ticket\n"
                                               "Tournament started 2016/03/19 19:18:27 CET [2016/03/19 14:18:27 ET]\n"
                                               "\n"
                                               "  1: Bayezidur (Ukraine), Sunday Million ticket\n"
                                               "  2: inde02 (Latvia),\n"
                                               "  3: laserbeans (Canada),\n"
                                               "\n"
                                               "You finished in 2nd place (eliminated at hand #150603119814).\n"
                                               "\n");
    const std::vector<wxString> places = named(events, "onTnySumPlace");
    // At least three, because only the first reports and their order are checked.
    ASSERT_GE(places.size(), 3u);
    // The ticket winner is held back and reported last, as a seat.
    EXPECT_EQ("onTnySumPlace('inde02', 2, 0, false, 0, false)", places[0]);
    // The two players without a prize come first and keep their printed places 2 and 3.
    EXPECT_EQ("onTnySumPlace('laserbeans', 3, 0, false, 0, false)", places[1]);
    // The seat flag is true with a value of 0, as the ticket line names no amount.
    EXPECT_EQ("onTnySumPlace('Bayezidur', 1, 0, true, 0, false)", places[2]);
    // The 3 in the second field agrees with the three players of this tournament, where the
    // 100-player summary has 9.
    EXPECT_TRUE(contains(events, "onTnySumTableTypeInfo(1, 3, 'H', 'S')"));
    // The closing event is last, so the line about the player's own finish brings neither a
    // truncation warning nor a late event.
    EXPECT_EQ("onTnySumEnd()", events.back());
}
}
