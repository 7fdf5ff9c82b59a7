// The lookup, card, buddy, tag and currency functions over the lookup manager's caches
// filled the way the import writer and the site registry fill them, the currency
// manager's rate store and the general settings.
#include <string>

#include <gtest/gtest.h>

#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Expressions/ExpressionFixture.h"
#include "Database/Expressions/QE_FunctionServices.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"

using ExpressionTest::error;

namespace
{
LookupManager& lookups()
{
    return LookupManager::sm_inst;
}

// The cached rows every case reads, with ids that no database made by the program holds
// (its lookup tables may have been loaded before).
void fillCaches()
{
    // The lookup manager is one instance shared by the whole test program, while SetUp runs before
    // each test, so only the first run fills it.
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    LookupManager& l = lookups();
    // Limits, blinds and hands are cached separately: id 901 is a limit here and a final hand
    // further down, and each function finds its own.
    l.setLimit(901, "$0.10/$0.25 NL (6 max)", 1, "SEK", 0.1, 0.25, true, false, false, true, false, 20, false);
    l.setLimit(902, "$0.10/$0.25 NL Hi/Lo (6 max)", 2, "SEK", 0.1, 0.25, true, true, false, true, false, 21, false);
    l.setLimit(903, "$1/$2 NL", 1, "USD", 1, 2, true, false, true, false, false, 4, false);
    // Differs from 903 only in its text and in the number 8 instead of 4, yet 'nl' is true for 903
    // and false here, so that answer does not come from the true and false arguments, which are
    // the same.
    l.setLimit(904, "$1/$2 PL", 1, "USD", 1, 2, true, false, true, false, false, 8, false);
    l.setLimit(905, "$1/$2", 1, "USD", 1, 2, false, false, true, false, false, 0, false);
    // Apart from the id, only the text differs from 903. The sort values 10003 and 10001 therefore
    // show that the description itself takes part in the sort order.
    l.setLimit(906, "$1/$2 NL PL", 1, "USD", 1, 2, true, false, true, false, false, 4, false);
    // The text says 100/200 while the numbers passed are 50 and 100. 'BlindsBB' answers 100, so it
    // reads the stored number and not the text.
    l.setBlind(801, "100/200 NL Ante (6 max)", 1, 50, 100, true, false, false, true, false, 20, false);
    l.addHand(901, 7, "Two Pair", "Aces and Kings");
    // With an empty detail text the hand shows as "High Card", without the comma that joins "Two
    // Pair, Aces and Kings".
    l.addHand(902, 9, "High Card", "");
    l.addSite(100, "PS", "PokerStars", "PokerStars.com");
}

// Card ids of the texts (1 "2c" ... 52 "As").
int id(const char* card)
{
    return LookupManager::getCardIndex(card);
}
} // namespace

class QE_FunctionsLookupTest : public ExpressionTest::Fixture
{
protected:
    void SetUp() override { fillCaches(); }

    void cardImages(bool on)
    {
        // GeneralOptions keeps values it has read, so the caches are reset after the option is
        // written. Without the reset an expression could still see the earlier setting.
        Options::setBoolean("General", "UseCardImages", on);
        GeneralOptions::resetCachesForTests();
    }
};

TEST_F(QE_FunctionsLookupTest, LimitFunctions)
{
    // Unknown input has fixed answers: id 999 gives an empty description but the currency USD, and
    // the unknown field 'colour' hands the id back as an integer. Field names are matched without
    // regard to case, as 'SortVal' and 'sortval' show.
    const struct
    {
        const char* expression;
        std::string result;
    } cases[] = {
        {"lookup_limit_desc(901)", "$0.10/$0.25 NL (6 max)|string"},
        {"lookup_limit_desc(999)", "|string"},
        {"lookup_limit_bb(903)", "2.000000000000|double"},
        {"lookup_limit_currency(901)", "SEK|string"},
        {"lookup_limit_currency(999)", "USD|string"},
        {"lookup_limit_info(903, 'SortVal')", "10003.000000000000|double"},
        {"lookup_limit_info(904, 'sortval')", "10002.000000000000|double"},
        {"lookup_limit_info(905, 'sortval')", "10004.000000000000|double"},
        {"lookup_limit_info(906, 'sortval')", "10001.000000000000|double"},
        {"lookup_limit_info(903, 'nl')", "true|bool"},
        {"lookup_limit_info(904, 'NL')", "false|bool"},
        {"lookup_limit_info(903, 'desc')", "$1/$2 NL|string"},
        {"lookup_limit_info(903, 'colour')", "903|int"},
        {"lookup_limit_desc('x')", error("Expression: Invalid parameter passed to lookup_limit_desc: 'x'")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(result(c.expression), c.result);
    }
}

TEST_F(QE_FunctionsLookupTest, FinalHands)
{
    // A street letter in the third argument wins over the second: 'R' gives "folded river" even
    // with true. 'X' and 'N' name no street, so the hand text is shown. An id that is no cached
    // hand can still be a low hand read digit by digit: 54321 becomes 5,4,3,2,A, with 1 as the
    // ace.
    const struct
    {
        const char* expression;
        // The values for shown hands 10 and 9 fit (1000 - id) * 1000000, that is 990000000 and
        // 991000000, so a smaller id sorts higher. The same sum for -5000 is 6000000000, which is
        // past the 32-bit limit and ends at 2147483647. Hands not shown get small numbers such as
        // 4 or 2.
        const char* result;
    } cases[] = {
        {"lookup_handrank(901, true, 'R')", "{CLR:999999}(folded river)|string"},
        {"lookup_handrank(901, false, 'P')", "{CLR:999999}(folded preflop)|string"},
        {"lookup_handrank(901, true, 'X')", "Two Pair, Aces and Kings|string"},
        {"lookup_handrank(902, true, 'N')", "High Card|string"},
        {"lookup_handrank(901, false, '')", "{CLR:999999}(did not show hand)|string"},
        {"lookup_handrank(54321, true, '')", "5,4,3,2,A|string"},
        {"lookup_handrank(903, true, '')", "{CLR:999999}(no valid hand)|string"},
        {"lookup_handrankval(10, true, '')", "990000000|int"},
        {"lookup_handrankval(9, true, '')", "991000000|int"},
        {"lookup_handrankval(54321, true, '')", "-43321000|int"},
        {"lookup_handrankval(10, false, '')", "4|int"},
        {"lookup_handrankval(10, true, 'T')", "2|int"},
        // Beyond the 32-bit range the value stops at its end instead of wrapping.
        {"lookup_handrankval(-5000, true, '')", "2147483647|int"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(result(c.expression), c.result);
    }
}

TEST_F(QE_FunctionsLookupTest, CardsAndBuddies)
{
    const std::string ah = std::to_string(id("Ah"));
    const std::string kd = std::to_string(id("Kd"));
    EXPECT_EQ(result("lookup_cards(" + ah + ", " + kd + ")"),
              "{IMG:THEME_DECK:Deck/mini_Ah.png\tTHEME_DECK:Deck/mini_Kd.png}|string");
    // Card ids run from 1 to 52. The ids 0 and 53 just outside that range add no picture, but the
    // image tag itself stays.
    EXPECT_EQ(result("lookup_cards(0, 53)"), "{IMG:}|string");
    EXPECT_EQ(result("lookup_cards()"), "true|bool");
    // Each card adds two digits for its rank, ace 14 and king 13, in the order of the arguments.
    // The function does not reorder them, so swapping the cards gives 1314.
    EXPECT_EQ(result("lookup_cards_sort(" + ah + ", " + kd + ")"), "1413|int");
    EXPECT_EQ(result("lookup_cards_sort(" + kd + ", " + ah + ")"), "1314|int");
    // The ace of hearts appears twice because a deck has only four aces. Five ranks of 14 make
    // 1414141414, which still fits a 32-bit integer.
    const std::string aces = std::to_string(id("Ac")) + "," + std::to_string(id("Ad")) + "," + ah + "," +
                             std::to_string(id("As")) + "," + ah;
    EXPECT_EQ(result("lookup_cards_sort(" + aces + ")"), "1414141414|int");

    EXPECT_EQ(result("lookup_isbuddy('Hero', 100)"), "false|bool");
    // Only isBuddy is filled in, so while this set is installed no other service is available to
    // an expression.
    QE_FunctionServices services;
    services.isBuddy = [](const wxString& name, int site) { return name == "Hero" && site == 100; };
    // The services are shared state, so the earlier set is kept and put back at the end. Otherwise
    // later tests would find Hero as a buddy.
    const QE_FunctionServices previous = QE_FunctionServices::set(services);
    EXPECT_EQ(result("lookup_isbuddy('Hero', 100)"), "true|bool");
    // The name alone is not enough; the site id has to reach the service as well.
    EXPECT_EQ(result("lookup_isbuddy('Hero', 101)"), "false|bool");
    QE_FunctionServices::set(previous);
}

TEST_F(QE_FunctionsLookupTest, LookupFromId)
{
    const std::string ah = std::to_string(id("Ah"));
    const std::string as = std::to_string(id("As"));
    const std::string td = std::to_string(id("Td"));
    // Ids without an entry do not all answer alike: card 0 gives a single space, card 60 an empty
    // rank, month 13 and the unknown field 'icondesc' the id itself as an integer. Low hand 54321
    // is spelled out, 865 gives an empty text, and a text as id is an error.
    const struct
    {
        std::string expression;
        // Matters to the 'card' rows: with images off, the ace of hearts is text with a red colour
        // tag and the ace of spades is plain text.
        bool images;
        std::string result;
    } cases[] = {
        {"lookup_from_id(801, 'blindssort')", true, "999869.000000000000|double"},
        {"lookup_from_id(801, 'BlindsBB')", true, "100.000000000000|double"},
        {"lookup_from_id(801, 'blindsdesc')", true, "100/200 NL Ante (6 max)|string"},
        // No rate for the limit's currency today: the big blind stays unconverted.
        {"lookup_from_id(901, 'limitsort')", true, "2487.000000000000|double"},
        {"lookup_from_id(902, 'limitsort')", true, "2167.000000000000|double"},
        {"lookup_from_id(901, 'LimitDesc')", true, "$0.10/$0.25 NL (6 max)|string"},
        {"lookup_from_id(100, 'sitename')", true, "PokerStars|string"},
        {"lookup_from_id(100, 'sitedisplayname')", true, "PokerStars.com|string"},
        {"lookup_from_id(1, 'siteabbr')", true, "|string"},
        {"lookup_from_id(3, 'cardpair')", true, "AKo|string"},
        {"lookup_from_id(1820, 'cardquad')", true, "2222|string"},
        {"lookup_from_id(" + ah + ", 'card')", true, "{IMG:THEME_DECK:Deck/mini_Ah.png}|string"},
        {"lookup_from_id(0, 'card')", true, " |string"},
        {"lookup_from_id(" + ah + ", 'card')", false, "{CLR:AA0000}Ah|string"},
        {"lookup_from_id(" + as + ", 'card')", false, "As|string"},
        {"lookup_from_id(" + td + ", 'card_rank')", true, "10|int"},
        {"lookup_from_id(60, 'card_rank')", true, "|string"},
        {"lookup_from_id(901, 'finalhand')", true, "Two Pair, Aces and Kings|string"},
        {"lookup_from_id(0, 'finalhand')", true, "{CLR:999999}(did not show hand)|string"},
        {"lookup_from_id(7, 'finalgroup')", true, "Two Pair|string"},
        {"lookup_from_id(54321, 'finalhandlo')", true, "5,4,3,2,A|string"},
        {"lookup_from_id(0, 'finalhandlo')", true, "{CLR:999999}(no low hand shown)|string"},
        {"lookup_from_id(865, 'finalhandlo')", true, "|string"},
        {"lookup_from_id('low', 'finalhandlo')", true,
         error("Expression: Invalid parameter passed to lookup_from_id: 'low'")},
        {"lookup_from_id(12, 'month')", true, "December|string"},
        {"lookup_from_id(13, 'month')", true, "13|int"},
        {"lookup_from_id(9999, 'tourneytype')", true, "|string"},
        {"lookup_from_id(5, 'TourneyType')", true, "5|int"},
        {"lookup_from_id(5, 'icondesc')", true, "5|int"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        // Set for each row before its expression is evaluated, so no row depends on the setting
        // that the previous one left.
        cardImages(c.images);
        EXPECT_EQ(result(wxString::FromUTF8(c.expression)), c.result);
    }
}

TEST_F(QE_FunctionsLookupTest, CurrencyGlobalCurrencyAndInvalidValue)
{
    CurrencyManager::rate_info rate;
    // Dated today in UTC, so that the conversions below, which name no date, find the rate.
    rate.date = wxDateTime::Now().ToUTC();
    rate.from = "EUR";
    rate.to = "USD";
    rate.rate = 1.1;
    // The manager is shared by all tests and the rate stays in it. The limits in fillCaches use
    // SEK and USD, so a EUR rate leaves their sort values alone.
    CurrencyManager::m_inst.rateAdd(rate);

    // The 10 is read as 10.0000000001, and times 1.1 this gives 11.00000000011.
    EXPECT_EQ(result("currency(10, 'EUR', 'USD')"), "11.000000000110|double");
    // Without a stored rate the amount comes back unconverted and without an error, just as it
    // does for equal currencies.
    EXPECT_EQ(result("currency(10, 'GBP', 'USD')"), "10.000000000100|double");
    EXPECT_EQ(result("currency(10, 'USD', 'USD')"), "10.000000000100|double");
    EXPECT_EQ(result("currency(10, 'PLY', 'USD')"), "10.000000000100|double");
    EXPECT_EQ(result("currency('ten', 'EUR', 'USD')"), error("Expression: Invalid parameter passed to currency: 'ten'"));
    EXPECT_EQ(result("global_currency"), "USD|string");

    EXPECT_EQ(result("invalid_value"), "{CLR:c0c0c0}-|string");
    // The setting holds a colour, a colon and the text to show. The colour comes out in lower
    // case, without the number sign.
    Options::setString("General", "InvalidText", "#FF0000:n/a");
    GeneralOptions::resetCachesForTests();
    EXPECT_EQ(result("invalid_value"), "{CLR:ff0000}n/a|string");
}

TEST_F(QE_FunctionsLookupTest, TagImagesNeedTagsAQueryAndItsRun)
{
    // Without tags asked for, the other arguments are not even looked at.
    EXPECT_EQ(result("tag_image_list('x', 'y', false)"), "|string");
    EXPECT_EQ(result("tag_image_list(5, true, true)"), "|string"); // no query

    Query query("<query id='tags' section='Cash Player'><sql><raw><![CDATA[SELECT 1]]></raw><select type=\"int\" "
                "name=\"id_hand\" summary=\"count\"/></sql><display><column title=\"Hand\" value=\"id_hand\"/>"
                "</display></query>");
    // The predicate is given the address of the query, so the query must outlive it; being
    // declared first, it is destroyed last.
    QE_Predicate owned(&query);
    // The query has not run, so it has no connection to read the tags on.
    EXPECT_EQ(owned.evaluate(owned.parsePredicate("tag_image_list(5, true, true)", true), -1).text, "");
}
