// How the tournament results editor reads the list's texts back: the buy-in split, the
// inline tags, the currency prefix of an amount and the amounts with commas.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Tournaments/TourneyResultsText.h"

TEST(TourneyResultsText, BuyinSplitsIntoBuyinBountyAndFee)
{
    // "<kept>" marks a bounty that the split must not touch, which is the case with fewer than
    // three parts. Only the first two plus signs split, so "a+b+c+d" leaves "c+d" as the fee.
    // Spaces are kept.
    const struct
    {
        const char* text;
        const char* buyin;
        const char* bounty;
        const char* fee;
    } cases[] = {
        {"$10+$1", "$10", "<kept>", "$1"},
        {"$10+$5+$1", "$10", "$5", "$1"},
        {"a+b+c+d", "a", "b", "c+d"},
        {"$10", "", "<kept>", ""},
        {" 10 + 1 ", " 10 ", "<kept>", " 1 "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The preset texts show which outputs get written: "$10" alone has to empty the buy-in and
        // the fee.
        wxString buyin = "<old>", bounty = "<kept>", fee = "<old>";
        vnxParseBuyinBountyFee(c.text, buyin, bounty, fee);
        EXPECT_EQ(buyin, c.buyin);
        EXPECT_EQ(bounty, c.bounty);
        EXPECT_EQ(fee, c.fee);
    }
}

TEST(TourneyResultsText, StripCLRRemovesOnlyTheFirstKindOfTag)
{
    // The first complete tag is taken and each copy of that same text removed: "{A}x{A}y" becomes
    // "xy", while a different tag such as "{B}" stays. A brace without its partner changes
    // nothing.
    const struct
    {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"{CLR:FF0000}$5.00", "$5.00"}, {"{A}x{A}y", "xy"}, {"{A}x{B}y", "x{B}y"},
        {"$5.00", "$5.00"},             {"x{y", "x{y"},     {"{}a{}", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stripCLR(c.text), c.stripped) << c.text;
}

TEST(TourneyResultsText, StripCurrKeepsTheNumberAndTakesAnotherCurrencysSymbol)
{
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    // The number starts at a digit, a minus sign or a decimal point, and what stands before it is
    // taken as the currency prefix.
    const struct
    {
        wxString text;
        const char* number;
        const char* chosenAfter;
    } cases[] = {
        {"$12.50", "12.50", "USD"},  // the stored currency leaves the choice alone
        {"-5", "-5", "<chosen>"},
        {"abc", "", "<chosen>"},
        {"", "", "<chosen>"},
        {wxString::FromUTF8("\xE2\x82\xAC" "3.20"), "3.20", "EUR"},
        {".75", ".75", "<chosen>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.utf8_string());
        wxString chosen = c.text.StartsWith("$") ? "USD" : "<chosen>";
        EXPECT_EQ(stripCurr(c.text, chosen, "USD"), c.number);
        EXPECT_EQ(chosen, c.chosenAfter);
    }

    // The last prefix naming another currency wins.
    wxString chosen = "USD";
    // The euro sets the choice to EUR. The dollar after it is the stored currency and does not set
    // it back.
    stripCurr(wxString::FromUTF8("\xE2\x82\xAC" "1"), chosen, "USD");
    stripCurr("$2", chosen, "USD");
    EXPECT_EQ(chosen, "EUR");
}

TEST(TourneyResultsText, AmountsReadWithADecimalPointAndCommasDropped)
{
    // A comma is dropped, never read as a decimal sign, so "12,50" is 1250 and not 12.5. Text
    // without a number gives 0.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"12,50", 1250}, {"1,234.50", 1234.5}, {"$10.00", 10}, {"none", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        wxString chosen = "USD";
        EXPECT_NEAR(readAmount(c.text, chosen, "USD"), c.value, 1e-6) << c.text;
    }
}
